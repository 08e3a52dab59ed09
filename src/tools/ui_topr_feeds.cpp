#include "tools/ui_topr_feeds.hpp"

#include <vector>

#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/cam/feeds.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/uifw.hpp"

namespace {

constexpr const char* kTitle = "Feedrates";
constexpr const char* kCue = "Specify Feed rates";
constexpr const char* kHelpContext = "UI_CAM_FEEDRATES";

}  // namespace

namespace {

constexpr int kClassicMode = 5;
constexpr const char* kTurnFeedsBuilder = "ZQS::CamUI::FeedsTurn";

// The feed entries of the record's active feeds; answers the dialog's answer.
int run_feeds_dialog(PARAM_feedrate_opts_s& opts) {
  std::vector<MT_item_s> items;
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
    if (!PARAM_feed_is_active(opts.active, feed)) continue;
    items.emplace_back();
    MT_initialize_item(&items.back(), MT_KIND_REAL, PARAM_ask_feed_label(feed));
    items.back().real_value = &opts.feeds[feed];
  }
  host::HelpContextGuard help(kHelpContext);
  return mtDialogExtended(kCue, kTitle, static_cast<int>(items.size()), items.data(), nullptr);
}

}  // namespace

bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param) {
  if (!param) return false;
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(param, &opts);
  if (run_feeds_dialog(opts) != MT_ANSWER_OK) return false;
  PARAM_set_feedrate_opts(&opts);
  return true;
}

int UI_TOPR__feed_rates_subdialog(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts, int mode, int) {
  if (CAM_ask_ui_comp_run_old_style_dialogs() || mode == kClassicMode) {
    // The classic dialog edits the loaded options; without them the
    // operation's own feeds, written back only when the dialog kept them.
    if (opts && opts->loaded) return run_feeds_dialog(opts->feeds);
    if (!operation) return MT_ANSWER_CANCEL;
    PARAM_feedrate_opts_s own;
    PARAM_ask_feedrate_opts(operation, &own);
    const int answer = run_feeds_dialog(own);
    if (answer == MT_ANSWER_OK) PARAM_set_feedrate_opts(&own);
    return answer;
  }
  return UIFW_edit_command(kTurnFeedsBuilder, operation);
}

void UI_PARAM_TOPR_feed_dialog(ZQS::PARAM* operation) {
  if (!operation) return;
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(operation, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(operation, &opts, kClassicMode, -1);
  PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
}

namespace {

// The feeds dialog of the framework hands turning methods to this editor.
const UI_CAM_load_registration topr_feeds_registration{
    [] { UI_PARAM_register_turning_feeds_editor(UI_TOPR_edit_feed_rates); },
    [] { UI_PARAM_register_turning_feeds_editor(nullptr); }};

}  // namespace
