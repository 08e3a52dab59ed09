// Confirmations of the tool-path commands: overwriting locked, edited or
// imported paths before a path is made again, and accepting the paths a
// generation made.
#pragma once

struct RING_header_s;
struct MT_BUTTONS_t;

// The entries of UI_OPMAN_show_from_list: each call answers the next entry's
// text (null after the last); `cursor` starts null and is the iterator's own.
using UI_OPMAN_list_iterator_t = const char* (*)(void* client_data, void** cursor);

// What the path is made again for; types 2 and 4 also ask about edited and
// imported paths, type 4 also checks the operations' cut patterns.
enum UI_OPER_confirm_toolpath_type_t : int {
  UI_OPER_CONFIRM_TOOLPATH_0 = 0,
  UI_OPER_CONFIRM_TOOLPATH_1 = 1,
  UI_OPER_CONFIRM_TOOLPATH_EDITED = 2,
  UI_OPER_CONFIRM_TOOLPATH_3 = 3,
  UI_OPER_CONFIRM_TOOLPATH_GENERATE = 4,
};

// Answers of the confirmation: go on with the remaining operations, go on
// overwriting every path, stop.
inline constexpr int UI_OPER_kGenerateRemaining = -2;
inline constexpr int UI_OPER_kOverwriteAll = -5;
inline constexpr int UI_OPER_kStop = -3;

extern "C" {

// Asks before the paths of the ring's operations (and NC optimisation
// programs) are overwritten. Answers 0 for a null ring, -3 for an empty one,
// -5 when no path needs asking about; else the user's answer: -2 (the asked
// operations were taken out of the ring), -5 or -3. Locked paths that the
// site does not allow to overwrite are reported and answer -3. Type 4 then
// checks the cut patterns of what remains; its cancel answers -3.
int UI_OPER_confirm_edit_toolpath(RING_header_s* ring, UI_OPER_confirm_toolpath_type_t type);

// Asks whether to accept the paths generated for the named operations (a
// ring of texts). `accept` becomes true for "Accept Paths" (-2). Answers -3
// for a null flag, -2 for a null or empty list, else the dialog's answer.
int UI_OPMAN_confirm_generated_paths(bool* accept, RING_header_s* names);

// A warning that shows the `count` message lines (translated), an empty line
// and the entries the iterator yields, at most `maximum` of them (the others
// are counted, not shown); ten entries or more scroll. Answers -2 without a
// dialog for a maximum of 0 or no entry, -3 when the lines cannot be held,
// else the answer of the button chosen (null buttons: OK alone).
int UI_OPMAN_show_from_list(const char* title, const MT_BUTTONS_t* buttons, int count, const char* const* lines,
                            int maximum, void* client_data, UI_OPMAN_list_iterator_t iterator);

}  // extern "C"
