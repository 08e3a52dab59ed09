#include "host/toolkit/transient.hpp"

#include "host/context.hpp"
#include "host/open_set.hpp"

namespace {

// Every row of every navigator view is held here while it lives: one flat
// table homed by address, so that rows made one after another (from a
// pool's blocks) land in neighbouring slots, and adding a row allocates
// nothing (a node-based set allocated a node per row and wrote a bucket at
// a place of its own, a trip to memory per row once the views outgrew the
// cache).
struct TransientObjects {
  host::OpenSet<const ZQS::OM::Object*, host::AddressHome> held;
};

TransientObjects& held() { return host::context().slot<TransientObjects>(); }

}  // namespace

void ZQ_TRCOL_add(ZQS::OM::Object* object) {
  if (object) held().held.insert(object);
}

void ZQ_TRCOL_remove(ZQS::OM::Object* object) {
  if (object) held().held.erase(object);
}

bool ZQ_TRCOL_contains(const ZQS::OM::Object* object) { return object && held().held.contains(object); }

int ZQ_TRCOL_count() { return static_cast<int>(held().held.size()); }
