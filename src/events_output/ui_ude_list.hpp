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
// The mode and value it hands the sub-dialog: by operation type 510 (mode 0,
// integer attribute 2800), 520 (1, attribute 2900), 550, 540, 530 (2, 3, 4;
// value -1); any other type mode -1, value 0.
struct UI_UDE_feed_args_s {
  int mode;
  int value;
  bool operator==(const UI_UDE_feed_args_s&) const = default;
};
UI_UDE_feed_args_s UI_UDE_popup_feed_args(const ZQS::PARAM* operation);
