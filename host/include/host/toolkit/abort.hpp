// The user's abort request: a flag the interface sets when the user asks to
// stop a long computation (the abort key while the working indicator
// shows), which the core's loops read between steps. Commands clear it
// before they start such work, so that an old request does not stop them;
// work that stops on it raises UI_kUserAbort.
#pragma once

inline constexpr int UI_kUserAbort = 950001;

void ABORT_clear_abort();
void ABORT_request_abort();
bool ABORT_ask_abort();
// The request, taken: true once after the user asked to abort.
bool UI_ask_user_abort();

namespace host {
// Host side: the user presses (true) the abort key, or the request is withdrawn.
void request_user_abort(bool on);
}  // namespace host
