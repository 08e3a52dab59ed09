/*
 * Runs the colour dialog on a private copy of the caller's colours and writes the copy back only
 * on OK. Each active feed with a valid slot gets a picker bound to that slot of the copy, and the
 * positions of these pickers are kept so that the callback of the last row can update them while
 * the dialog is up. The items and the callback point into a local record, which therefore has to
 * outlive the dialog call.
 */
#include "operation/cui_color_disp_opts.hpp"

#include <algorithm>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/display_params.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"

static_assert(CUI_kColourArraySize == UI_PARAM_kColourArraySize,
              "the display options record holds the colours the dialog edits");

namespace {

constexpr int kShownForUnknownColour = 3;
constexpr int kSetAllStart = 1;

struct ColourDialog {
  int edited[CUI_kColourArraySize] = {};
  std::vector<int> feed_entries;  // toolkit indexes of the feed colours
  int set_all = kSetAllStart;
};

// "Set All To:" shows the chosen colour in every feed's picker; the pickers
// hand it to the colours when the dialog closes with OK.
int set_all_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<ColourDialog*>(client);
  for (int entry : d->feed_entries) mtSetItemInt(cb->dialog, entry, call->int_value);
  return 1;
}

// Any answer other than OK or Back becomes 2, so the caller's colours stay untouched.
int response_of(int answer) {
  if (answer == MT_ANSWER_OK) return 3;
  return answer == MT_ANSWER_BACK ? 1 : 2;
}

// The feed's name as the current legacy operation knows it.
const char* feed_name(int feed) {
  const int code = globap().operation_type;
  if (code == 210 || code == 211) return PARAM_ask_surface_contouring_label_of_feed_index(feed);
  if (code == 700) return PARAM_ask_wedm_label_of_feed_index(feed);
  return PARAM_ask_default_label_of_feed_index(feed);
}

MT_item_s colour_picker(const char* label, int* value) {
  MT_item_s item;
  MT_initialize_item(&item, MT_KIND_COLOR_BUTTON, label);
  item.int_value = value;
  item.lower = 0;
  // The limits match the range that passes unchanged into the edited copy, 0 to CAM_PALETTE_SIZE -
  // 1.
  item.upper = CAM_PALETTE_SIZE - 1;
  return item;
}

}  // namespace

int cui_color_disp_opts(int colours[CUI_kColourArraySize], const int* mask) {
  if (!colours) return 2;
  ColourDialog d;
  // A colour outside the palette, say -1, becomes 3 in the copy. OK copies the whole array back,
  // so the 3 then replaces the -1 even in a slot that had no picker.
  for (int i = 0; i < CUI_kColourArraySize; ++i)
    d.edited[i] = colours[i] < 0 || colours[i] >= CAM_PALETTE_SIZE ? kShownForUnknownColour : colours[i];
  std::vector<MT_item_s> items;
  items.reserve(CAM_FEED_COUNT + 2);
  // One row per active feed: its name beside the picker of its colour.
  for (int feed = 0; feed < CAM_FEED_COUNT; ++feed) {
    // Without a mask no feed gets a row, and the dialog holds just the separator and the last
    // picker.
    if (!mask || !CAM_feed_is_active(*mask, feed)) continue;
    const int slot = UI_PARAM_colour_slot_of_index(CAM_ask_feed_colour_index(feed));
    if (slot < 0) continue;
    // Taken before the push, the size is the index the new picker will have: 0 for the first feed
    // shown, 1 for the second.
    d.feed_entries.push_back(static_cast<int>(items.size()));
    items.push_back(colour_picker(feed_name(feed), &d.edited[slot]));
  }
  MT_item_s separator;
  MT_initialize_item(&separator, MT_KIND_SEPARATOR, "");
  items.push_back(std::move(separator));
  MT_item_s all = colour_picker("Set All To:", &d.set_all);
  // Colour 0 can be picked for a single feed but not for all at once.
  all.lower = 1;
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
  const int response = response_of(answer);
  if (response == 3) std::copy(d.edited, d.edited + CUI_kColourArraySize, colours);
  return response;
}
