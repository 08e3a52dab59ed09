// Messages, titles, the signal, the status line, error reports and
// translation of the legacy modules. Texts come as counted texts; one that
// cannot be read (a negative length, one beyond its buffer) is shown as
// "Invalid Message Text".
#pragma once

#include <string>

#include "host/legacy/text.hpp"

// A one-line message (an information box titled "Message"); '*' is shown as it stands.
void gt112(const C_MSG_PTR* message);
// The same where '*' starts the second line.
void gt112a(const C_MSG_PTR* message);
// Joins three records into a three-line title, '*' between them: the first
// record may itself hold the cue ("Title*Cue"). A join beyond the title's
// buffer, or a record that cannot be read, leaves the title unchanged.
void gt250(const C_MSG_PTR* first, const C_MSG_PTR* second, const C_MSG_PTR* third, C_MSG_PTR* title);
// The signal (the terminal bell) before a message; counted per context.
void gt231();
// Refreshes the graphics display after a program of the CAM core ran
// (the argument is kept for the record); counted per context.
void gt200(const int* argument);
// Shows a text in the status line.
void gt201(const C_MSG_PTR* text);
// gt336(2): the status line tells that the CLSF in the work area is being
// edited ("EDITING CLSF IN WORK AREA"); other values change nothing.
// s002(): the legacy menus are left: the status line is cleared.
void gt336(const int* what);
void s002();
// Reports a negative status with its code: an error box titled "Error"
// with the message (when it has one), the reason the failing routine noted
// for that status (ERROR_note_status_reason, host/last_error.hpp) unless the
// message holds it, and "Error Code <code>"; a box would never hold the code
// alone: without message and reason it says that no reason was given. A
// status of 0 or more is success and shows nothing.
void zqerr(const C_MSG_PTR* message, const int* code);
// Translates a text in place, line by line ('*' separates them); unchanged
// when the translation does not fit the buffer.
void nat100(C_MSG_PTR* text);
// The translated form of a text; a catalog label's "##<number>" mark is not
// part of what is shown ("##595None" gives the translation of "None").
std::string nat110(const char* text);
// The title of a sub-menu: its own head as the title, the caller's title
// (its first line) as the cue ("Increment*Parameter Set 2"). Unchanged when
// a part cannot be read or the result does not fit.
void fe299(const C_MSG_PTR* head, const C_MSG_PTR* caller_title, C_MSG_PTR* title);

namespace host::legacy {

// How many signals were given in this context.
int signals();
// How often gt200 refreshed the display in this context.
int display_refreshes();

}  // namespace host::legacy
