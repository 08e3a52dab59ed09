// The user's abort request: a flag the interface sets when the user asks to
// stop a long computation (the abort key while the working indicator
// shows), which the core's loops read between steps. Commands clear it
// before they start such work, so that an old request does not stop them;
// work that stops on it raises UI_kUserAbort.
#pragma once

inline constexpr int UI_kUserAbort = 950001;

// The abort lock level: while it is above 0 the user's abort request waits
// (work that polls it passes over it); at 0 work honours it. A context
// starts at level 1; a command that lets the user stop its work sets 0 for
// that time and restores the level it found. A negative level is ignored
// (and noted in the host's log).
inline constexpr int ABORT_kDefaultLockLevel = 1;
void ABORT_set_lock_level(int level);
int ABORT_ask_lock_level();
// One level up, one level down (never below 0).
void ABORT_increment_lock_level();
void ABORT_decrement_lock_level();
// Raises UI_kUserAbort (the request taken) when the interrupt shows now
// (ABORT_ask_flag_status); nothing otherwise.
void CERR_raise_on_abort();

// The interrupt as work sees it: 1 when the user asked to abort and the lock
// level is 0, so the work must stop now; 0 otherwise (a request made while
// the level is above 0 waits, and shows here once the level is lowered to 0).
int ABORT_ask_flag_status();

void ABORT_clear_abort();
void ABORT_request_abort();
bool ABORT_ask_abort();
// The request, taken: true once after the user asked to abort.
bool UI_ask_user_abort();

namespace host {
// Host side: the user presses (true) the abort key, or the request is withdrawn.
void request_user_abort(bool on);
// Host side: the user presses the abort key while work runs, just before
// the work asks for the `polls`-th time from now (UI_ask_user_abort); 0
// withdraws it.
void request_user_abort_at_poll(int polls);
// How often work asked for the request (UI_ask_user_abort) in this context.
int user_abort_polls();
}  // namespace host
