#include "host/toolkit/transient.hpp"

#include <unordered_set>

#include "host/context.hpp"

namespace {

struct TransientObjects {
  std::unordered_set<const ZQS::OM::Object*> held;
};

TransientObjects& held() { return host::context().slot<TransientObjects>(); }

}  // namespace

void ZQ_TRCOL_add(ZQS::OM::Object* object) {
  if (object) held().held.insert(object);
}

void ZQ_TRCOL_remove(ZQS::OM::Object* object) { held().held.erase(object); }

bool ZQ_TRCOL_contains(const ZQS::OM::Object* object) { return held().held.count(object) != 0; }

int ZQ_TRCOL_count() { return static_cast<int>(held().held.size()); }
