// The user's request to abort a long operation (the abort key while the
// working indicator shows). Long operations ask for it now and then and stop
// with UI_kUserAbort; asking consumes the request.
#pragma once

inline constexpr int UI_kUserAbort = 950001;

// True once after the user asked to abort.
bool UI_ask_user_abort();

namespace host {
// Host side: the user presses (true) the abort key, or the request is withdrawn.
void request_user_abort(bool on);
}  // namespace host
