// Feed rates of turning: the feeds and speeds dialog of turning operations
// and the feed-rate dialog of turning parameter sets.
#pragma once

#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/dialog.hpp"

// Edits the feed rates of a turning method's parameter set (kind 6, sub-kind
// -1). The options are loaded and unloaded only with old-style dialogs on;
// answers whether they were written back (false without old-style dialogs).
bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param);

// The turning feeds sub-dialog. Kinds: 0 roughing, 1 finishing, 2 and 3 two
// further turning operation types, 4 teach mode, 5 feeds and speeds of an
// operation, 6 feed rates of a parameter set; the sub-kind is the roughing or
// finishing operation's sub-type, else -1. With old-style dialogs (or kind 5)
// the classic dialog over the options (when given); otherwise the builder
// dialog "ZQS::CamUI::FeedsTurn" of the object through the interface
// framework. Answers -2 (OK), -3 (Cancel) or -4 (Back).
int UI_TOPR__feed_rates_subdialog(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts, int kind, int sub_kind);
// Loads the operation's turning feed options, runs the sub-dialog with kind
// 5 and sub-kind -1 and unloads the options, storing them only on OK.
void UI_PARAM_TOPR_feed_dialog(ZQS::PARAM* operation);

// The state of one run of the classic dialog (one dialog at a time).
constexpr int UI_TOPR_kNoIndex = -1;
struct UI_TOPR_feed_ctx_s {
  int kind = 0;
  int sub_kind = -1;
  PARAM_turn_feedrate_opts_s* turn = nullptr;
  PARAM_feedrate_opts_s* opts = nullptr;  // the general options of `turn`
  const char* title = "";
  const char* cue = "";
  MT_options_s feed_units{};       // by the work part's units
  MT_options_s output_modes{};
  MT_options_s directions{};
  int output_mode = UI_TOPR_kNoIndex;  // toolkit indexes of the entries
  int surface_speed = UI_TOPR_kNoIndex;
  int speed_toggle = UI_TOPR_kNoIndex;
  int speed_value = UI_TOPR_kNoIndex;
  int direction = UI_TOPR_kNoIndex;
  int range_status = UI_TOPR_kNoIndex;
  int range_text = UI_TOPR_kNoIndex;
  int text_status = UI_TOPR_kNoIndex;
  int text = UI_TOPR_kNoIndex;
  int row_end[PARAM_kFeedCount];    // toolkit index after each feed row; -1 not built
  int component[PARAM_kFeedCount];  // the row's status-item component; -1 none
  std::string range_text_value;     // storage of the two text fields
  std::string text_value;
};
