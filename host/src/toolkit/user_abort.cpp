/*
 * Holds one abort flag in the host context; asking reads and clears it together, so one request
 * answers true once.
 */
#include "host/toolkit/user_abort.hpp"

#include <utility>

#include "host/context.hpp"

namespace {
struct AbortRequest {
  bool requested = false;
};
AbortRequest& request() { return host::context().slot<AbortRequest>(); }
}  // namespace

bool UI_ask_user_abort() { return std::exchange(request().requested, false); }

void host::request_user_abort(bool on) { request().requested = on; }
