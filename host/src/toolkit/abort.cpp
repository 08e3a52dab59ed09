/*
 * Keeps the user's abort request and a lock level in the host's context. UI_ask_user_abort answers
 * and clears the request whatever the level. CERR_raise_on_abort acts only at level 0, so a
 * request made under a lock stays pending until the level drops or another call clears it.
 */
#include "host/toolkit/abort.hpp"

#include <string>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {

struct AbortFlag {
  bool requested = false;
  int lock_level = ABORT_kDefaultLockLevel;
  int polls = 0;
  int request_at_poll = 0;  // the poll before which the user presses the key; 0 none
};

AbortFlag& flag() { return host::context().slot<AbortFlag>(); }

}  // namespace

void ABORT_clear_abort() { flag().requested = false; }
void ABORT_request_abort() { flag().requested = true; }
bool ABORT_ask_abort() { return flag().requested; }

void ABORT_set_lock_level(int level) {
  if (level < 0) {
    ERROR_note(__FILE__, __LINE__, "abort lock level " + std::to_string(level) + " ignored: levels start at 0");
    return;
  }
  flag().lock_level = level;
}
int ABORT_ask_lock_level() { return flag().lock_level; }
void ABORT_increment_lock_level() { ++flag().lock_level; }
void ABORT_decrement_lock_level() {
  if (flag().lock_level > 0) --flag().lock_level;
}
void CERR_raise_on_abort() {
  if (ABORT_ask_flag_status() == 0) return;
  // Cleared before the raise, so that one request interrupts only once.
  flag().requested = false;
  ERROR_raise(UI_kUserAbort, __FILE__, __LINE__, "interrupted by the user");
}

int ABORT_ask_flag_status() { return flag().requested && flag().lock_level == 0 ? 1 : 0; }

bool UI_ask_user_abort() {
  AbortFlag& f = flag();
  if (++f.polls == f.request_at_poll) {
    f.requested = true;
    f.request_at_poll = 0;
  }
  const bool requested = f.requested;
  f.requested = false;
  return requested;
}

void host::request_user_abort(bool on) { flag().requested = on; }

void host::request_user_abort_at_poll(int polls) {
  AbortFlag& f = flag();
  // Counted from the polls already made: after 5 polls, an argument of 2 stores 7, and the second
  // poll from now answers true.
  f.request_at_poll = polls > 0 ? f.polls + polls : 0;
}

int host::user_abort_polls() { return flag().polls; }
