// Feed rates of turning: the feeds and speeds dialog of turning operations
// and the feed-rate dialog of turning parameter sets.
#pragma once

#include <functional>
#include <optional>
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

// The state of one run of the classic dialog (one dialog at a time), in a
// pool "ui_topr_feed_subdialog" made for the run and deleted after it.
struct CMEM_pool_s;
constexpr int UI_TOPR_kNoIndex = -1;
struct UI_TOPR_feed_ctx_s {
  CMEM_pool_s* pool = nullptr;
  int kind = 0;
  int sub_kind = -1;
  PARAM_turn_feedrate_opts_s* turn = nullptr;
  PARAM_feedrate_opts_s* opts = nullptr;  // the general options of `turn`
  const char* group_titles[4] = {"Speeds", "Feeds", "##13Rough", "More"};
  const char* title = "";
  const char* cue = "";
  MT_options_s feed_units{};  // by the work part's units
  MT_options_s length_units{};
  MT_options_s output_modes{};
  MT_options_s directions{};
  int output_mode = UI_TOPR_kNoIndex;  // toolkit indexes of the entries
  int surface_speed = UI_TOPR_kNoIndex;
  int speed_toggle = UI_TOPR_kNoIndex;
  int speed_value = UI_TOPR_kNoIndex;
  int preset_toggle = UI_TOPR_kNoIndex;
  int preset_value = UI_TOPR_kNoIndex;
  int engage_toggle = UI_TOPR_kNoIndex;
  int engage_value = UI_TOPR_kNoIndex;
  int auto_direction = UI_TOPR_kNoIndex;
  int direction = UI_TOPR_kNoIndex;
  int range_status = UI_TOPR_kNoIndex;
  int range_text = UI_TOPR_kNoIndex;
  int text_status = UI_TOPR_kNoIndex;
  int text = UI_TOPR_kNoIndex;
  int max_length_toggle = UI_TOPR_kNoIndex;
  int max_length_unit = UI_TOPR_kNoIndex;
  int max_length_value = UI_TOPR_kNoIndex;
  int min_length_toggle = UI_TOPR_kNoIndex;
  int min_length_unit = UI_TOPR_kNoIndex;
  int min_length_value = UI_TOPR_kNoIndex;
  int row_end[PARAM_kTurnFeedCount];    // toolkit index after each feed row; -1 not built
  int component[PARAM_kTurnFeedCount];  // the row's status-item component; -1 none
  double profile_percent = 100.0;       // read by Reset from Table
  std::string range_text_value;         // storage of the two text fields
  std::string text_value;
};

// Reset from Table's values of the machining-data record that the library
// interpreter holds: reals "surface_speed" and "feed_per_tooth" (0 to
// UI_TOPR_kMaxLibraryValue), integer percentages "engage_percent",
// "retract_percent", "first_cut_percent" and, 100 when the library has no
// value, "accelerate_percent", "decelerate_percent", "profile_percent" (0 to
// UI_TOPR_kMaxLibraryPercent).
constexpr double UI_TOPR_kMaxLibraryValue = 1.0e9;
constexpr int UI_TOPR_kMaxLibraryPercent = 100000;
struct UI_TOPR_reset_values_s {
  double surface_speed = 0.0;
  double feed_per_tooth = 0.0;
  int engage_percent = 0;
  int retract_percent = 0;
  int first_cut_percent = 0;
  int accelerate_percent = 100;
  int decelerate_percent = 100;
  int profile_percent = 100;
};
// The library's text of a variable; nullopt when it has none.
using UI_TOPR_library_value_fn = std::function<std::optional<std::string>(const char* name)>;
// Reads the values; answers "" when every one is a number in range, else the
// message naming the first one that is not (nothing written then).
std::string UI_TOPR_read_reset_values(const UI_TOPR_library_value_fn& value_of, UI_TOPR_reset_values_s* values);
