/*
 * Connects the tool path display settings of an operation to dialog items. For an item, a load
 * step copies values from the edited object into the item's data, a build step binds toolkit
 * entries to that data, and a store step writes it back. Some settings live in display objects
 * held by the edited object, which are replaced by changed copies; others are plain int
 * attributes. Path, paint and silhouette items share one display object and write different fields
 * of it. Items also affect each other while the dialog is up: the path mode greys the silhouette
 * entries, and the tool display choice decides which pattern frequencies are accepted.
 */
#include "param_items/ui_param_display_items.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/ui_param.hpp"
#include "framework/ui_param_disp_opts.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_pattern.hpp"
#include "host/legacy/files.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_classic_util.hpp"
#include "platform/guards.hpp"

using ZQS::PARAM;

namespace {

constexpr int kToolDisplayItem = 4007;
constexpr int kSilhouetteItem = 4011;
constexpr int kAttCutRegions = 307, kAttUncutRegions = 325, kAttPause = 308, kAttRefresh = 309;

// Values the display objects keep in 16 bits.
int to_16_bits(int value) { return static_cast<std::int16_t>(value); }

// Empty when the object holds nothing there or something of another type. The load functions then
// leave the item data as it is, and store_subobject writes nothing.
template <class T>
std::shared_ptr<T> subobject(const PARAM* object, int attribute) {
  return std::dynamic_pointer_cast<T>(OPR_ask_param(object, attribute));
}

// Writes the item's values into the display object when they differ from
// it. The object is written through a copy that the edited object then
// holds as its own: a shared (inherited) object stays as it was, and the undo
// log keeps its record of the one replaced.
template <class T, class Same, class Write>
void store_subobject(PARAM* object, int attribute, Same same, Write write) {
  auto current = subobject<T>(object, attribute);
  // Equal values end here, so pressing OK without a change does not turn an inherited display
  // object into one of the object's own.
  if (!current || same(*current)) return;
  auto copy = std::static_pointer_cast<T>(current->dup());
  write(*copy);
  // The copy is handed over only once it is complete, so the edited object never holds one with
  // half of the new values.
  OPR_set_param(object, attribute, copy);
}

// The data pointer is untyped, so T must be the type that create_data was given for the same item;
// nothing checks it.
template <class T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<T*>(item->data) : nullptr;
}

template <class T>
void* create_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int created) {
  // The number passed in equals the count of entries the item's build adds, for example 2 for Tool
  // Display and 3 for Path Display. Change both together. The item must not be null here.
  item->created = created;
  return UI_PARAM_NEW_ITEM_DATA(T, dialog);
}

// --- int attributes ----------------------------------------------------------

int load_int(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  PARAM* object = UI_PARAM_item_object(dialog);
  int* value = data_of<int>(item);
  if (object && value) *value = object->ask_int(attribute);
  return 1;
}

int store_int(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  PARAM* object = UI_PARAM_item_object(dialog);
  const int* value = data_of<int>(item);
  // Unlike store_subobject this writes without comparing first, so the attribute is set on every
  // store.
  if (object && value) object->set_int(attribute, *value);
  return 1;
}

int build_toggle(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const char* label) {
  int* value = data_of<int>(item);
  // No data means no entry: the index goes back unchanged and the following item takes the place.
  if (!value) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, label);
  entries[index].int_value = value;
  return index + 1;
}

int build_icon_button(MT_item_s* entries, int index, const char* label, const char* bitmap) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, label);
  entries[index].pixmap = bitmap;
  return index + 1;
}

// The position in this list is the number kept as the tool's mode: 0 is None, 1 is 2D, 2 is 3D and
// 3 is Axis. Reordering would change the meaning of values already stored.
constexpr const char* kToolDisplayChoices[] = {"##815None", "2D", "3D", "Axis"};
// The position is the stored path mode, and kPathDisplayBitmaps runs parallel to it.
// has_silhouette depends on the order as well.
constexpr const char* kPathDisplayChoices[] = {"Solid Center", "Dashed Center", "Silhouette", "Fill",
                                               "Silhouette Fill"};
constexpr const char* kPathDisplayBitmaps[] = {
    "path_display_solid_center_sc.bmp", "path_display_dashed_center_sc.bmp", "path_display_silhouette_sc.bmp",
    "path_display_fill_sc.bmp", "path_display_silhouette_fill_sc.bmp"};
// Positions 2, 3 and 4 are Silhouette, Fill and Silhouette Fill; the two center-line modes, 0 and
// 1, answer false.
bool has_silhouette(int mode) { return mode >= 2 && mode <= 4; }

// --- Specify Pattern -----------------------------------------------------------

constexpr const char* kNotSpecified = "Not Specified";


// The working file name of the dialog and the label showing it (one Specify
// Pattern dialog at a time).
struct PatternWork {
  // Holds the full name as chosen, while the label shows only its file-name part.
  std::string name;
  int label_entry = 1;
};
// Written by pattern_filebox_cb and read again whenever the dialog's entries are rebuilt, so a
// newly chosen name is still shown after the loop restarts.
std::string g_pattern_label;

// The file box of Specify: a name that can be split becomes the working name
// and its file-name part the label; leaving the box changes nothing.
int pattern_filebox_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* work = static_cast<PatternWork*>(client);
  if (!CUI_choose_pattern_file(&work->name, UI_PARAM_kPatternNameChars, "Error", &g_pattern_label)) return 1;
  mtChangeItemLabel(cb->dialog, work->label_entry, g_pattern_label.c_str());
  // Ends the loop with the index of the "Specify" button, which is 2. The dialog function
  // recognises that answer, verifies the new name and shows the dialog again.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

}  // namespace

// --- Tool Display (4007) ----------------------------------------------------------

void* UI_PARAM__cre_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<UI_PARAM_ci_disp_tool_data_s>(dialog, item, 2);
}

int UI_PARAM__mto_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<UI_PARAM_ci_disp_tool_data_s>(item);
  auto tool = subobject<ZQS::CPARAM_disp_tool>(UI_PARAM_item_object(dialog), OPR_PARAM_DISP_TOOL);
  if (data && tool) {
    data->mode = tool->mode;
    data->frequency = tool->frequency;
  }
  return 1;
}

int UI_PARAM__mfr_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = data_of<UI_PARAM_ci_disp_tool_data_s>(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // The first function decides whether anything changed, the second writes into the copy. Both
  // must cover the same fields: one missing from the comparison would not be saved when it alone
  // changed.
  store_subobject<ZQS::CPARAM_disp_tool>(
      object, OPR_PARAM_DISP_TOOL,
      [&](const ZQS::CPARAM_disp_tool& t) { return t.mode == data->mode && t.frequency == data->frequency; },
      [&](ZQS::CPARAM_disp_tool& t) {
        t.mode = to_16_bits(data->mode);
        t.frequency = data->frequency;
      });
  return 1;
}

int UI_PARAM__bld_disp_tool(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<UI_PARAM_ci_disp_tool_data_s>(item);
  if (!data) return index;
  MT_item_s& mode = entries[index];
  MT_initialize_item(&mode, MT_KIND_OPTION_MENU, "Tool Display");
  mode.options.assign(std::begin(kToolDisplayChoices), std::end(kToolDisplayChoices));
  mode.int_value = &data->mode;
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, UI_PARAM__disp_tool_mode_cb, data);
  MT_item_s& frequency = entries[index + 1];
  MT_initialize_item(&frequency, MT_KIND_INTEGER, "Frequency");
  frequency.int_value = &data->frequency;
  // With the choice None there is no tool to space out, so the frequency starts grey. This reads
  // the loaded mode; later changes go through UI_PARAM__disp_tool_mode_cb.
  frequency.sensitive = data->mode != 0;
  data->frequency_index = index + 1;
  return index + 2;
}

int UI_PARAM__disp_tool_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  const auto* data = static_cast<const UI_PARAM_ci_disp_tool_data_s*>(client);
  // Uses the value carried by the call, which is the new choice, and not data->mode.
  if (data && cb && cb->dialog && call) mtChangeItemSensitivity(cb->dialog, data->frequency_index, call->int_value != 0);
  return 1;
}

// --- Path Display (4009) -----------------------------------------------------------

void* UI_PARAM__cre_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<UI_PARAM_ci_disp_path_data_s>(dialog, item, 3);
}

int UI_PARAM__mto_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<UI_PARAM_ci_disp_path_data_s>(item);
  auto path = subobject<ZQS::CPARAM_disp_path>(UI_PARAM_item_object(dialog), OPR_PARAM_DISP_PATH);
  if (data && path) {
    data->mode = path->path_display;
    data->speed = path->display_speed;
  }
  return 1;
}

int UI_PARAM__mfr_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = data_of<UI_PARAM_ci_disp_path_data_s>(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  store_subobject<ZQS::CPARAM_disp_path>(
      object, OPR_PARAM_DISP_PATH,
      [&](const ZQS::CPARAM_disp_path& p) { return p.path_display == data->mode && p.display_speed == data->speed; },
      [&](ZQS::CPARAM_disp_path& p) {
        p.path_display = to_16_bits(data->mode);
        p.display_speed = to_16_bits(data->speed);
      });
  return 1;
}

int UI_PARAM__bld_disp_path(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<UI_PARAM_ci_disp_path_data_s>(item);
  if (!data) return index;
  MT_item_s& mode = entries[index];
  MT_initialize_item(&mode, MT_KIND_OPTION_MENU, "Path Display");
  mode.options.assign(std::begin(kPathDisplayChoices), std::end(kPathDisplayChoices));
  mode.option_bitmaps.assign(std::begin(kPathDisplayBitmaps), std::end(kPathDisplayBitmaps));
  mode.int_value = &data->mode;
  // The client is the dialog and not the item data, because the callback has to find the entries
  // of another item.
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, UI_PARAM__disp_path_mode_cb, dialog);
  MT_item_s& speed = entries[index + 1];
  MT_initialize_item(&speed, MT_KIND_SCALE, "");
  speed.int_value = &data->speed;
  speed.lower = 1.0;
  speed.upper = 10.0;
  MT_initialize_item(&entries[index + 2], MT_KIND_LABEL, "Slow      <- Speed ->      Fast");
  return index + 3;
}

int UI_PARAM__disp_path_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (!dialog || !cb || !cb->dialog || !call) return 1;
  // Receives the position of the Silhouette item's heading. If that is 7, the loop below changes
  // entries 8 and 9 and leaves the heading as it is. When the dialog has no such item, or it is
  // not built, nothing happens.
  int first = UI_CSTD_kNoIndex;
  if (!UI_CSTD_entry<56>(dialog)(dialog, kSilhouetteItem, &first, nullptr, nullptr) || first == UI_CSTD_kNoIndex)
    return 1;
  // The percentage label and its scale; the percentage keeps its value.
  for (int offset = 1; offset <= 2; ++offset)
    mtChangeItemSensitivity(cb->dialog, first + offset, has_silhouette(call->int_value));
  return 1;
}

// --- Paint Display (4010) ----------------------------------------------------------

void* UI_PARAM__cre_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<UI_PARAM_ci_disp_paint_data_s>(dialog, item, 2);
}

int UI_PARAM__mto_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<UI_PARAM_ci_disp_paint_data_s>(item);
  auto path = subobject<ZQS::CPARAM_disp_path>(UI_PARAM_item_object(dialog), OPR_PARAM_DISP_PATH);
  if (data && path) {
    data->paint_feed = path->paint_feeds;
    data->paint_arrow = path->paint_arrows;
  }
  return 1;
}

int UI_PARAM__mfr_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = data_of<UI_PARAM_ci_disp_paint_data_s>(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // Path Display and Silhouette Display store into the same object. Since the copy is made from
  // whatever the edited object holds now, the fields written by the other two items survive in any
  // order of stores.
  store_subobject<ZQS::CPARAM_disp_path>(
      object, OPR_PARAM_DISP_PATH,
      [&](const ZQS::CPARAM_disp_path& p) {
        return p.paint_feeds == data->paint_feed && p.paint_arrows == data->paint_arrow;
      },
      [&](ZQS::CPARAM_disp_path& p) {
        p.paint_feeds = to_16_bits(data->paint_feed);
        p.paint_arrows = to_16_bits(data->paint_arrow);
      });
  return 1;
}

int UI_PARAM__bld_disp_paint(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<UI_PARAM_ci_disp_paint_data_s>(item);
  if (!data) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Paint Feed");
  entries[index].int_value = &data->paint_feed;
  MT_initialize_item(&entries[index + 1], MT_KIND_TOGGLE, "Paint Arrow");
  entries[index + 1].int_value = &data->paint_arrow;
  return index + 2;
}

// --- Silhouette Display (4011) -------------------------------------------------------

void* UI_PARAM__cre_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The item data is a bare double, the percentage itself, so the other functions of this item
  // must ask data_of for double.
  return create_data<double>(dialog, item, 3);
}

int UI_PARAM__mto_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* percent = data_of<double>(item);
  auto path = subobject<ZQS::CPARAM_disp_path>(UI_PARAM_item_object(dialog), OPR_PARAM_DISP_PATH);
  if (percent && path) *percent = path->tool_embedded;
  return 1;
}

int UI_PARAM__mfr_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* percent = data_of<double>(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!percent || !object) return 1;
  // Comparing doubles exactly is enough here: a percentage the user did not touch is the very
  // value that was loaded.
  store_subobject<ZQS::CPARAM_disp_path>(
      object, OPR_PARAM_DISP_PATH, [&](const ZQS::CPARAM_disp_path& p) { return p.tool_embedded == *percent; },
      [&](ZQS::CPARAM_disp_path& p) { p.tool_embedded = *percent; });
  return 1;
}

int UI_PARAM__bld_disp_silhou(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* percent = data_of<double>(item);
  if (!percent) return index;
  // UI_PARAM__disp_path_mode_cb counts on this layout: heading first, then the caption and the
  // scale at offsets 1 and 2. An entry put in between would make it grey the wrong ones.
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Silhouette Display Options");
  MT_initialize_item(&entries[index + 1], MT_KIND_LABEL, "% Tool Embedded in Material");
  MT_item_s& scale = entries[index + 2];
  MT_initialize_item(&scale, MT_KIND_SCALE, "");
  scale.real_value = percent;
  scale.lower = 1.0;
  scale.upper = 100.0;
  return index + 3;
}

// --- int attribute toggles (4012-4015) -----------------------------------------------

void* UI_PARAM__cre_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_data<int>(dialog, item, 1); }
// For this and the toggles that follow, the mto function loads the attribute into the item's int
// and the mfr function writes it back; apart from the attribute number and the label they work
// alike.
int UI_PARAM__mto_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_int(dialog, item, kAttCutRegions); }
int UI_PARAM__mfr_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_int(dialog, item, kAttCutRegions); }
int UI_PARAM__bld_disp_cut(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_toggle(entries, item, index, "Display Cut Regions");
}
void* UI_PARAM__cre_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<int>(dialog, item, 1);
}
int UI_PARAM__mto_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_int(dialog, item, kAttUncutRegions);
}
int UI_PARAM__mfr_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_int(dialog, item, kAttUncutRegions);
}
int UI_PARAM__bld_disp_uncut(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_toggle(entries, item, index, "Display Uncut Regions");
}
void* UI_PARAM__cre_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<int>(dialog, item, 1);
}
int UI_PARAM__mto_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_int(dialog, item, kAttPause); }
int UI_PARAM__mfr_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_int(dialog, item, kAttPause); }
int UI_PARAM__bld_disp_pause(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_toggle(entries, item, index, "Pause After Display");
}
int UI_PARAM__mto_disp_refresh(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_int(dialog, item, kAttRefresh);
}
int UI_PARAM__mfr_disp_refresh(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_int(dialog, item, kAttRefresh);
}
int UI_PARAM__bld_disp_refresh(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_toggle(entries, item, index, "Refresh Before Display");
}

// --- Display Options (4022) and Color (4001) -------------------------------------------

void* UI_PARAM__cre_disp_opts(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<int>(dialog, item, 1);
}

int UI_PARAM__bld_disp_opts(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  // The item's int remembers where its button stands; this item has no other value.
  if (int* button = data_of<int>(item)) *button = index;
  return build_icon_button(entries, index, "Display Options", "path_editdisplay");
}

int UI_PARAM__act_disp_opts(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  constexpr int kSeparator = 1000;
  CAM_item_id_s items[7] = {};
  // Four items with three separators between them make the seven rows. Path Display and Silhouette
  // Display have to share this dialog, because the path mode callback looks for the silhouette
  // entries in its own dialog.
  const std::pair<int, const char*> list[7] = {{4007, "Tool Display"}, {kSeparator, ""}, {4009, "Path Display"},
                                               {kSeparator, ""},       {4010, "Paint Display"}, {kSeparator, ""},
                                               {4011, "Silhouette Display"}};
  for (int i = 0; i < 7; ++i) UI_CSTD_set_item_id(&items[i], list[i].first, list[i].second);
  const int answer =
      UI_PARAM__run_subdialog(UI_PARAM_of(dialog), items, 7, nullptr, "Display Options", "Specify display parameters");
  // Back and Cancel leave the flag as it was, so the item counts as changed only after OK.
  if (answer == MT_ANSWER_OK && item) item->modified = 1;
  return answer;
}

void* UI_PARAM__cre_color(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_data<int>(dialog, item, 1); }

int UI_PARAM__bld_color(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_icon_button(entries, index, "Color", "color");
}

int UI_PARAM__act_color(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  // The color editor has its own response numbers: 3 becomes OK and 1 becomes Back. Other
  // responses, including failures, are treated as Cancel.
  constexpr int kResponseOk = 3, kResponseBack = 1;
  const int response = UI_PARAM_edit_color_opts(UI_PARAM_item_object(dialog));
  if (response == kResponseOk) {
    if (item) item->modified = 1;
    return MT_ANSWER_OK;
  }
  return response == kResponseBack ? MT_ANSWER_BACK : MT_ANSWER_CANCEL;
}

// --- Pattern Display (4008) ----------------------------------------------------------

void* UI_PARAM__cre_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_data<UI_PARAM_ci_disp_pattern_data_s>(dialog, item, 2);
}

int UI_PARAM__mto_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<UI_PARAM_ci_disp_pattern_data_s>(item);
  auto pattern = subobject<ZQS::CPARAM_disp_pattern>(UI_PARAM_item_object(dialog), OPR_PARAM_DISP_PATTERN);
  if (!data || !pattern) return 1;
  // A stored name longer than the item holds is shown as none, never cut.
  std::memset(data->file_name, 0, sizeof data->file_name);
  // A name of exactly UI_PARAM_kPatternNameChars characters still fits. The copy brings no
  // terminating zero; the cleared array supplies it.
  if (pattern->file_name.size() <= static_cast<std::size_t>(UI_PARAM_kPatternNameChars))
    std::memcpy(data->file_name, pattern->file_name.data(), pattern->file_name.size());
  data->frequency = pattern->frequency;
  data->display = pattern->display;
  std::copy(pattern->delta, pattern->delta + 3, data->delta);
  return 1;
}

int UI_PARAM__mfr_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = data_of<UI_PARAM_ci_disp_pattern_data_s>(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // The length search is bounded by the array, so it does not read past the end even if no zero is
  // found.
  const std::string typed(data->file_name, strnlen(data->file_name, sizeof data->file_name));
  // A stored name too long for the item was shown as none: it stays unless another is chosen.
  auto name_for = [&](const ZQS::CPARAM_disp_pattern& p) {
    return typed.empty() && p.file_name.size() > static_cast<std::size_t>(UI_PARAM_kPatternNameChars) ? p.file_name
                                                                                                         : typed;
  };
  // name_for serves the comparison as well as the write. An overlong stored name that the user
  // left alone therefore compares equal, and does not by itself cause a new display object.
  store_subobject<ZQS::CPARAM_disp_pattern>(
      object, OPR_PARAM_DISP_PATTERN,
      [&](const ZQS::CPARAM_disp_pattern& p) {
        return p.display == data->display && p.frequency == data->frequency && p.file_name == name_for(p) &&
               std::equal(data->delta, data->delta + 3, p.delta);
      },
      [&](ZQS::CPARAM_disp_pattern& p) {
        p.display = to_16_bits(data->display);
        p.frequency = data->frequency;
        p.file_name = name_for(p);
        std::copy(data->delta, data->delta + 3, p.delta);
      });
  return 1;
}

int UI_PARAM__bld_disp_pattern(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<UI_PARAM_ci_disp_pattern_data_s>(item);
  if (!data) return index;
  MT_item_s& display = entries[index];
  MT_initialize_item(&display, MT_KIND_TOGGLE, "Pattern Display");
  display.int_value = &data->display;
  // Without a file name there is no pattern to show. A stored name too long for the item counts as
  // none here too, so the toggle is grey then.
  display.sensitive = data->file_name[0] != '\0';
  MT_item_s& specify = entries[index + 1];
  MT_initialize_item(&specify, MT_KIND_BUTTON, "Specify");
  // The dialog is the client because the callback looks up two items, this one and Tool Display,
  // by their ids.
  MT_add_callback(&specify, MT_REASON_ACTIVATED, UI_PARAM__disp_pattern_specify_cb, dialog);
  data->specify_index = index + 1;
  return index + 2;
}

int UI_PARAM__disp_pattern_specify_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (!dialog || !cb || !cb->dialog) return 1;
  auto* data = static_cast<UI_PARAM_ci_disp_pattern_data_s*>(UI_CSTD_entry<59>(dialog)(dialog, 4008));
  int tool_first = UI_CSTD_kNoIndex;
  // The tool menu is asked directly, since the user may have changed it without anything being
  // stored yet. A missing or unbuilt Tool Display item counts as off, as does None at position 0.
  const bool has_tool_item = UI_CSTD_entry<56>(dialog)(dialog, kToolDisplayItem, &tool_first, nullptr, nullptr);
  if (data)
    data->tool_display_on = has_tool_item && tool_first != UI_CSTD_kNoIndex && mtAskItemInt(cb->dialog, tool_first) != 0;
  // The loop ends with the button's index, which UI_PARAM__act_disp_pattern compares with
  // specify_index to see that "Specify" was pressed.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

int UI_PARAM__act_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  auto* data = data_of<UI_PARAM_ci_disp_pattern_data_s>(item);
  // Activation for another reason opens no dialog and is answered with OK.
  if (!data || answer != data->specify_index) return MT_ANSWER_OK;
  if (UI_PARAM__specify_pattern_dialog(data) == MT_ANSWER_OK) {
    // The accepted values go into the object at once, without waiting for the outer dialog to
    // store its items.
    UI_PARAM__mfr_disp_pattern(dialog, item);
    item->modified = 1;
  }
  return MT_ANSWER_OK;
}

// Works on local copies of the name, the display switch, the frequency and the deltas. The item
// data is written in one place, after an OK that passes both the file check and the frequency
// check, so Back and Cancel leave it untouched.
int UI_PARAM__specify_pattern_dialog(UI_PARAM_ci_disp_pattern_data_s* data) {
  if (!data) return MT_ANSWER_CANCEL;
  PatternWork work;
  work.name.assign(data->file_name, strnlen(data->file_name, sizeof data->file_name));
  int display = data->display;
  int frequency = data->frequency;
  double delta[3] = {data->delta[0], data->delta[1], data->delta[2]};
  std::string last_verified = work.name;
  // Starts false, so even a name that came in unchanged is checked once before it can be accepted.
  bool verified = false;

  g_pattern_label = kNotSpecified;
  // A name that cannot be split is shown whole, and the user is told to choose the file again. An
  // empty name needs no warning and keeps the "Not Specified" label.
  if (!work.name.empty() && !CUI_pattern_file_name_part(work.name, UI_PARAM_kPatternNameChars, &g_pattern_label)) {
    g_pattern_label = work.name;
    mtWarningDialog("Warning", {"You must respecify this pattern ", "file by using button 'Specify'"});
  }

  // Lives for the whole loop, so the help context covers each showing of the dialog and ends on
  // return.
  platform::HelpContextGuard help("UI_CAM_SPEC_PATTERN");
  int answer = MT_ANSWER_CANCEL;
  while (true) {
    // The entries are made anew on each pass, which brings the current label into entry 1. The
    // values typed so far survive because they are bound to variables outside the loop.
    MT_item_s entries[8];
    MT_initialize_item(&entries[0], MT_KIND_LABEL, "Pattern File Name");
    MT_initialize_item(&entries[1], MT_KIND_LABEL, g_pattern_label.c_str());
    work.label_entry = 1;
    MT_initialize_item(&entries[2], MT_KIND_BUTTON, "Specify");
    MT_add_callback(&entries[2], MT_REASON_ACTIVATED, pattern_filebox_cb, &work);
    MT_initialize_item(&entries[3], MT_KIND_INTEGER, "Frequency");
    entries[3].int_value = &frequency;
    MT_initialize_item(&entries[4], MT_KIND_SEPARATOR, "");
    const char* const delta_labels[3] = {"X Delta", "Y Delta", "Z Delta"};
    for (int i = 0; i < 3; ++i) {
      MT_initialize_item(&entries[5 + i], MT_KIND_REAL, delta_labels[i]);
      entries[5 + i].real_value = &delta[i];
    }
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Specify Pattern", "##28Pattern", 8, entries, &attrs);
    if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) break;
    // 2 is the index of "Specify", with which the file box callback ends the loop. It goes on to
    // the check below like OK; other answers just show the dialog again.
    if (answer != MT_ANSWER_OK && answer != 2) continue;
    // A name that has passed is not checked again until it changes: after "Specify" has verified a
    // file, OK goes straight to the frequency test.
    if (!verified || work.name != last_verified) {
      const int result = cam_ver_tool_ptrn(work.name.c_str(), &display);
      if (result == CAM_PATTERN_OK) {
        // A newly chosen file that verifies is switched on for display; a name that stayed the
        // same keeps the switch the user had.
        if (work.name != last_verified) display = 1;
      } else if (result == CAM_PATTERN_NO_NAME) {
        // With no file there is nothing to display, so the switch goes off, and an empty name is
        // still accepted. That is how a pattern can be left unspecified.
        if (work.name.empty() && display == 1) display = 0;
      } else {
        // Forces another check at the next answer, even if the name is not changed, so a rejected
        // file cannot be accepted by pressing OK twice.
        verified = false;
        if (result == CAM_PATTERN_MALFORMED || result == CAM_PATTERN_NO_POINTS) display = 0;
        if (result == CAM_PATTERN_NO_ACCESS)
          mtErrorDialog("Error", {"You do not have file access to the specified pattern."});
        continue;
      }
      last_verified = work.name;
      verified = true;
    }
    // After "Specify" the work ends with the verification; the dialog comes back with the new
    // label and waits for OK.
    if (answer != MT_ANSWER_OK) continue;
    // A frequency of 0 passes only while the tool display is on: 0 with the display off is
    // refused, -1 is refused in both cases, and 5 passes in both.
    if (frequency < 0 || (frequency == 0 && !data->tool_display_on)) {
      mtErrorDialog("Error", {"Invalid Tool Pattern Frequency!", "When tool display is off,",
                              "pattern frequency should be >0"});
      // Goes back to the frequency the dialog was opened with, not to the last one typed. The name
      // and the deltas keep their edits.
      frequency = data->frequency;
      continue;
    }
    std::memset(data->file_name, 0, sizeof data->file_name);
    // The copy stops one short of the array, so the last byte stays zero from the clearing above
    // and the name remains terminated.
    std::memcpy(data->file_name, work.name.data(), std::min(work.name.size(), sizeof data->file_name - 1));
    data->display = display;
    data->frequency = frequency;
    std::copy(delta, delta + 3, data->delta);
    break;
  }
  // OK here means the item data has been replaced; the caller stores it into the object only on
  // that answer.
  return answer;
}
