// The message function of the operation dialogs: what an operation's
// parameter check has to say, shown by its severity.
#pragma once

// A CAM core message is a counted text (host/legacy/text.hpp).
struct C_MSG_PTR;

// Severities the parameter check hands over.
enum UI_OPER_message_severity_t : int {
  UI_OPER_MESSAGE_ERROR = 0,
  UI_OPER_MESSAGE_NONE = 1,
  UI_OPER_MESSAGE_WARNING = -1,
  UI_OPER_MESSAGE_INFORMATION = -1111,
  UI_OPER_MESSAGE_INPUT = -1112,
};

extern "C" {

// Shows the null-terminated message array: severity 0 an error box, -1 a
// warning that asks whether to stop the process (Yes answers -2), -1111 an
// information box, -1112 the user-controlled flute-length message (answers
// 1 when the user answered -2, else 0). Severity 1, any other severity, or
// an empty (or null) array show nothing and answer -2.
int UI_OPER_disp_message(int severity, C_MSG_PTR** messages);

}  // extern "C"
