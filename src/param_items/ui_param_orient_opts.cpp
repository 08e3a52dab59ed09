// Each item is a row of one table: its menu label and options, its int
// attribute, its creation-field code and whether model-from writes always or
// only a changed value. The item functions are shared by the six rows.
#include "param_items/ui_param_orient_opts.hpp"

#include <algorithm>
#include <iterator>

#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

using ZQS::PARAM;

enum class Store : unsigned char { Always, IfChanged };

struct OptionRow {
  int id;
  const char* label;
  const char* const* options;
  int option_count;
  int attribute;
  int created;  // the creation-field code (0: not set)
  Store store;
};

constexpr int kPlungeDirection = 4192;
constexpr int kCutDownPicture = 173;
constexpr int kCutUpAndDownPicture = 174;
constexpr int kCutUpAndDown = 1;

constexpr const char* kControlPoint[] = {"Tool Tip", "Tool Shoulder"};
constexpr const char* kSpindleAxis[] = {"MX", "MY"};
constexpr const char* kToolOrientation[] = {"##09LEFT", "##09RIGHT"};
constexpr const char* kCutType[] = {"Outside", "Inside"};
constexpr const char* kGrooveTrack[] = {"##53Left", "##51Right", "Center"};
constexpr const char* kPlunge[] = {"Cut Down", "Cut Up and Down"};
constexpr const char* kPlungeBitmaps[] = {"steep_down_lc", "steep_mixed_lc"};

template <std::size_t N>
constexpr int count(const char* const (&)[N]) {
  return static_cast<int>(N);
}

// Rows in ascending id order.
constexpr OptionRow kOrientRows[] = {
    {4039, "Spindle Axis", kSpindleAxis, count(kSpindleAxis), 599, 1, Store::IfChanged},
    {4040, "Tool Orientation", kToolOrientation, count(kToolOrientation), 50, 1, Store::IfChanged},
    {4041, "Cut Type", kCutType, count(kCutType), 51, 1, Store::IfChanged},
    {4042, "Groove Track", kGrooveTrack, count(kGrooveTrack), 52, 1, Store::IfChanged},
    {4163, "Tool Control Point", kControlPoint, count(kControlPoint), 5216, 0, Store::Always},
    {kPlungeDirection, "Plunge Direction", kPlunge, count(kPlunge), 427, 0, Store::Always},
};

const OptionRow* find_row(int id) {
  auto it = std::lower_bound(std::begin(kOrientRows), std::end(kOrientRows), id,
                             [](const OptionRow& row, int wanted) { return row.id < wanted; });
  return it != std::end(kOrientRows) && it->id == id ? it : nullptr;
}

const OptionRow* row_of(const UI_CSTD_custom_item_s* item) {
  return item && item->id ? find_row(item->id->id) : nullptr;
}

// The item data: the option index first, so that it reads as the item's one
// int, then what keeps a stored value that is none of the options.
struct OptionData {
  int value;
  int stored;
  unsigned char substituted;  // the stored value is none of the options: option 0 is shown
};

OptionData* option_data_of(const UI_CSTD_custom_item_s* item) {
  return static_cast<OptionData*>(item ? item->data : nullptr);
}

void* create_option(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const OptionRow* row = row_of(item);
  if (!row) return nullptr;
  item->created = row->created;
  return UI_PARAM_NEW_ITEM_DATA(OptionData, dialog);
}

int load_option(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const OptionRow* row = row_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  OptionData* data = option_data_of(item);
  if (!row || !object || !data) return 1;
  data->stored = object->ask_int(row->attribute);
  data->substituted = data->stored >= 0 && data->stored < row->option_count ? 0 : 1;
  data->value = data->substituted ? 0 : data->stored;
  return 1;
}

int store_option(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const OptionRow* row = row_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  const OptionData* data = option_data_of(item);
  if (!row || !object || !data) return 1;
  // The first option left shown for a value that is none of the options
  // keeps that value.
  const int value = data->substituted && data->value == 0 ? data->stored : data->value;
  if (row->store == Store::IfChanged && object->ask_int(row->attribute) == value) return 1;
  UI_PARAM_set_int_if_changed(*object, row->attribute, value);
  return 1;
}

int build_option(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const OptionRow* row = row_of(item);
  OptionData* data = option_data_of(item);
  if (!row || !data) return index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, row->label);
  menu.int_value = &data->value;
  menu.options.assign(row->options, row->options + row->option_count);
  if (row->id == kPlungeDirection) {
    menu.option_bitmaps.assign(std::begin(kPlungeBitmaps), std::end(kPlungeBitmaps));
    auto* preview = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_plunge_direction_s, dialog);
    *preview = {dialog, index, &data->value};
    // An option chosen comes as reason 13, or 1 where the toolkit reports
    // every value change so.
    for (int reason : {MT_REASON_HOVER, MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
      MT_add_callback(&menu, reason, UI_PARAM__plunge_direction_preview_cb, preview);
  }
  return index + 1;
}

constexpr UI_PARAM_item_ops_s kOptionOps = {create_option, nullptr,      load_option,
                                            store_option,  build_option, UI_PARAM__act_generic};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_orient_opts_item(int item_id) {
  return find_row(item_id) ? &kOptionOps : nullptr;
}

extern "C" {

int UI_PARAM__plunge_direction_preview_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* preview = static_cast<UI_PARAM_plunge_direction_s*>(client_data);
  if (!preview || !cb) return 1;
  // The chosen option comes with the call; moving onto the menu reads the
  // option it shows.
  const bool chosen = call && (call->reason == MT_REASON_VALUE_CHANGED || call->reason == MT_REASON_ACTIVATED);
  const int shown = chosen ? call->int_value : mtAskItemInt(cb->dialog, preview->toolkit_index);
  UI_CSTD_preview_picture(cb->dialog, preview->dialog, preview->toolkit_index,
                          shown == kCutUpAndDown ? kCutUpAndDownPicture : kCutDownPicture);
  return 1;
}

}  // extern "C"
