#include "tools/ui_topr_feeds.hpp"

#include <vector>

#include "host/cam/feeds.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"

namespace {

constexpr const char* kTitle = "Feedrates";
constexpr const char* kCue = "Specify Feed rates";
constexpr const char* kHelpContext = "UI_CAM_FEEDRATES";

}  // namespace

bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param) {
  if (!param) return false;
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(param, &opts);
  std::vector<MT_item_s> items;
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
    if (!PARAM_feed_is_active(opts.active, feed)) continue;
    items.emplace_back();
    MT_initialize_item(&items.back(), MT_KIND_REAL, PARAM_ask_feed_label(feed));
    items.back().real_value = &opts.feeds[feed];
  }
  int answer = 0;
  {
    host::HelpContextGuard help(kHelpContext);
    answer = mtDialogExtended(kCue, kTitle, static_cast<int>(items.size()), items.data(), nullptr);
  }
  if (answer != MT_ANSWER_OK) return false;
  PARAM_set_feedrate_opts(&opts);
  return true;
}
