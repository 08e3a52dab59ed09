// The event list dialog "User Defined Events": the offered events on the
// left, the set's events on the right; Add/Edit, Cut, Paste, Delete and
// List. Everything done in it is undone when the user leaves with Back or
// Cancel.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

namespace ZQS {
class UDE_set;
struct ZAD_POST;
}  // namespace ZQS

// Runs the dialog over the set with the offered event names; the operation
// (may be null) owns the set. Answers -2 OK, -3 Cancel, -4 Back.
int UI_UDE_list_dialog(const std::vector<std::string>& names, const ZQS::ZAD_POST* post, ZQS::UDE_set* set,
                       const char* title, const char* cue, ZQS::PARAM* operation);

// The turning feeds sub-dialog that the spindle marker of a turning
// operation opens, with the mode and value of the operation's type.
void UI_UDE_popup_feed_dialog(ZQS::PARAM* operation);
