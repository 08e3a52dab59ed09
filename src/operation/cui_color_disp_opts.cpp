#include "operation/cui_color_disp_opts.hpp"

#include <algorithm>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/display_params.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"

namespace {

constexpr int kShownForUnknownColour = 3;

struct ColourDialog {
  int edited[CUI_kColourArraySize] = {};
  std::vector<int> feed_entries;  // toolkit indexes of the feed colours
  int set_all = 0;
};

int set_all_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<ColourDialog*>(client);
  for (int entry : d->feed_entries) mtSetItemInt(cb->dialog, entry, call->int_value);
  return 1;
}

int response_of(int answer) {
  if (answer == MT_ANSWER_OK) return 3;
  return answer == MT_ANSWER_BACK ? 1 : 2;
}

}  // namespace

int cui_color_disp_opts(int colours[CUI_kColourArraySize], const int* mask) {
  ColourDialog d;
  for (int i = 0; i < CUI_kColourArraySize; ++i)
    d.edited[i] = colours[i] < 0 || colours[i] >= CAM_PALETTE_SIZE ? kShownForUnknownColour : colours[i];
  std::vector<MT_item_s> items;
  items.reserve(CAM_FEED_COUNT + 1);
  for (int feed = 0; feed < CAM_FEED_COUNT; ++feed) {
    if (!mask || !CAM_feed_is_active(*mask, feed)) continue;
    int slot = UI_PARAM_colour_slot_of_index(CAM_ask_feed_colour_index(feed));
    if (slot < 0) continue;
    MT_item_s item;
    MT_initialize_item(&item, MT_KIND_INTEGER, CAM_ask_feed_label(feed));
    item.int_value = &d.edited[slot];
    item.lower = 0;
    item.upper = CAM_PALETTE_SIZE - 1;
    d.feed_entries.push_back(static_cast<int>(items.size()));
    items.push_back(std::move(item));
  }
  MT_item_s all;
  MT_initialize_item(&all, MT_KIND_INTEGER, "Set All To:");
  all.int_value = &d.set_all;
  MT_add_callback(&all, MT_REASON_VALUE_CHANGED, set_all_changed, &d);
  items.push_back(std::move(all));

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = 0;
  {
    host::HelpContextGuard help("UI_CAM_DIS_COLOR");
    answer = mtDialogExtended("Specify path display colors", "Path Display Colors", static_cast<int>(items.size()),
                              items.data(), &attrs);
  }
  int response = response_of(answer);
  if (response == 3) std::copy(d.edited, d.edited + CUI_kColourArraySize, colours);
  return response;
}
