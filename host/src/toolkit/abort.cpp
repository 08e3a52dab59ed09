#include "host/toolkit/abort.hpp"

#include "host/context.hpp"

namespace {

struct AbortFlag {
  bool requested = false;
};

AbortFlag& flag() { return host::context().slot<AbortFlag>(); }

}  // namespace

void ABORT_clear_abort() { flag().requested = false; }
void ABORT_request_abort() { flag().requested = true; }
bool ABORT_ask_abort() { return flag().requested; }

bool UI_ask_user_abort() {
  const bool requested = flag().requested;
  flag().requested = false;
  return requested;
}

void host::request_user_abort(bool on) { flag().requested = on; }
