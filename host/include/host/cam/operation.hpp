// Operations of the CAM core as the interface library meets them before an
// edit: whether their type is available in this release, the unlinking of
// an instance from its siblings (and the preference that asks for it), and
// how a user-defined operation judges an error of its user exit.
#pragma once

#include <string>

#include "host/cam/object_ids.hpp"

// Whether the object is an operation: its class derives from the operation
// class (every operation class, inspection and turning operations included).
bool OPR_is_operation(const PARAM* object);
// Whether the operation reports itself as a type not available in this release.
bool OPR_ask_unavailable(const PARAM* operation);
void OPR_set_unavailable(PARAM* operation, bool unavailable);  // host side
// Unlinks the operation from the other instances of its operation.
void OPR_unlink_instance(PARAM* operation);
int OPR_ask_unlink_count(const PARAM* operation);  // host side, for the record

// CAM preference: unlink an instance operation when it is edited.
int CP_ask_if_unlink_instance();
void CP_set_if_unlink_instance(int on);

// Whether an error of the given code, raised by the operation's user exit,
// ends the operation's dialog (otherwise the dialog goes on).
bool UDOP_ask_error_ends_dialog(const PARAM* operation, int code);
void UDOP_set_error_ends_dialog(PARAM* operation, int code);  // host side

// The message text of an error code (translated); "Error %d" for a code without a text.
std::string ERROR_decode(int code);
void ERROR_set_code_text(int code, std::string text);  // host side
