// The feeds and speeds dialog: spindle speeds and feed rates of an operation
// or a group, held in the CAM core's feed-rate record while the dialog runs
// and written back into the object on OK. Surface speed, spindle speed, feed
// per tooth and cut feed are kept consistent while the user edits one of
// them; feeds given as a percentage of the cut feed follow it.
#pragma once

#include <string>

#include "host/cam/feeds.hpp"
#include "host/toolkit/dialog.hpp"

// Opens the dialog for the object (the Feed items of the operation and
// parameter dialogs). A turning method gets the turning feed-rate editor
// instead. Answers the dialog's answer (-2 OK).
int UI_PARAM_feedrate_dialog(ZQS::PARAM* param);

// The turning feed-rate editor, which the tools area registers when the
// library loads (null unregisters): it edits the feed rates of a turning
// method, which the object takes only on OK, and answers whether they were
// written back. Without one a turning method gets the dialog above.
using UI_PARAM_turning_feeds_editor_fn = bool (*)(ZQS::PARAM* param);
void UI_PARAM_register_turning_feeds_editor(UI_PARAM_turning_feeds_editor_fn editor);

// Which parts the dialog shows.
struct UI_PARAM_feeds_layout_s {
  bool speeds = true;        // the Speeds page
  bool feeds = true;         // the Feeds page
  bool more = true;          // the More page
  bool unit_menus = true;    // unit menus of the feeds and the Set Units menus
  bool status_items = true;  // feeds and surface speed as status items
};

// Builds and runs the dialog over the record; answers -2 (OK), -3 or -4.
int UI_PARAM_feeds_speeds_dialog(ZQS::PARAM* param, PARAM_feedrate_opts_s* opts, const UI_PARAM_feeds_layout_s& layout);

// Puts a feed's unit menu (items[index - 1]) and value field (items[index])
// on one row, the value to the right of the menu, at the top of the page or
// below the entry before the menu.
void UI_PARAM_attach_feed_item_pair(MT_item_s* items, int index);

// The state of a running dialog: toolkit indexes of its fields.
constexpr int UI_PARAM_kNoIndex = -1;

struct UI_PARAM_feeds_dialog_s;

// One feed's field, handed to the callbacks of its status item.
struct UI_PARAM_feed_field_s {
  UI_PARAM_feeds_dialog_s* owner = nullptr;
  int feed = 0;
};

struct UI_PARAM_feeds_dialog_s {
  ZQS::PARAM* param = nullptr;
  PARAM_feedrate_opts_s* opts = nullptr;
  int value_index[PARAM_kFeedCount];      // value field of each feed; -1 not shown
  int component_index[PARAM_kFeedCount];  // its status item's component; -1 none
  UI_PARAM_feed_field_s fields[PARAM_kFeedCount];
  int surface_speed = UI_PARAM_kNoIndex;
  int feed_per_tooth = UI_PARAM_kNoIndex;
  int spindle_switch = UI_PARAM_kNoIndex;
  int spindle_speed = UI_PARAM_kNoIndex;
  int output_mode = UI_PARAM_kNoIndex;
  int range_status = UI_PARAM_kNoIndex;
  int range_text = UI_PARAM_kNoIndex;
  int text_status = UI_PARAM_kNoIndex;
  int text = UI_PARAM_kNoIndex;
  int direction = UI_PARAM_kNoIndex;
  std::string range_text_value;  // storage of the two text fields
  std::string text_value;
};

// Reads the dialog into the record and makes speeds and feeds consistent
// again after an entry in surface speed, feed per tooth or spindle speed.
void UI_PARAM_feeds_recompute(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state);

// The check of OK and Apply: true accepts, false keeps the dialog open with
// the focus on the refused feed.
bool UI_PARAM_feeds_check(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state);

// Surface speed S, feed per tooth F, spindle speed N and cut feed K as they
// were before the user's entry.
struct UI_PARAM_feeds_speeds_s {
  double surface_speed = 0.0;
  double feed_per_tooth = 0.0;
  double spindle_speed = 0.0;
  double cut_feed = 0.0;
};

// The arithmetic of the recompute on a record that holds the user's new
// values: answers false (record untouched) when none of S, F, N and K changed.
bool UI_PARAM_feeds_derive(const ZQS::PARAM* param, const UI_PARAM_feeds_speeds_s& before, PARAM_feedrate_opts_s* opts);
