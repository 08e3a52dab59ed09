/*
 * Builds three independent dialog items and moves their values between the dialog and the object
 * it edits: a toggle with a parameters button, a channel menu and an editable list of names. The
 * create functions allocate one data block per item, and the build functions hand pointers into
 * that block to the entries and callbacks, so it has to outlive the built dialog. The toggle and
 * the menu are loaded by their mto functions and written back by their mfr functions. The list
 * uses load and store hooks on its entry instead, and writes its attribute only after a change.
 */
#include "param_items/ui_param_channels.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"

namespace {

using ZQS::PARAM;

constexpr int kAutoFloorAttribute = 3024;
constexpr int kCurrentChannelAttribute = 2033;
constexpr int kChannelNamesAttribute = 2034;
constexpr int kFeatureTypesAttribute = 5226;
constexpr const char* kAutoFloorDialog = "UICOMP_auto_floor";

// ---------------------------------------------------------------------------
// Automatic Auxiliary Floor

struct AutoFloorData {
  // Bound to the toggle entry and also set by its callback; loading gives 0 or 1, and 1 is the
  // value written back as true.
  int on;
  UI_CSTD_s* dialog;
  int toggle_index;
  // Position of the button entry, -1 until the build function has placed it; the toggle callback
  // needs it to enable or disable the button.
  int button_index;
};

AutoFloorData* auto_floor_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<AutoFloorData*>(item->data) : nullptr;
}

// Takes the new state and lets the edit button follow it. The object stays as it is until
// UI_PARAM__mfr_auto_aux_floor runs.
int auto_floor_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<AutoFloorData*>(client);
  if (!data || !cb || !call) return 1;
  data->on = call->int_value;
  // Switching off may leave a floor drawn by the parameters' dialog.
  if (!data->on) DSS_refresh_display();
  mtChangeItemSensitivity(cb->dialog, data->button_index, data->on != 0);
  return 1;
}

int auto_floor_edit(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* data = static_cast<AutoFloorData*>(client);
  if (!data) return 1;
  // The object is looked up at each press, so no pointer to it has to be kept in the data block.
  PARAM* object = UI_PARAM_item_object(data->dialog);
  if (!object) return 1;
  UIFW_edit_command(kAutoFloorDialog, object);
  DSS_refresh_display();
  return 1;
}

// ---------------------------------------------------------------------------
// Channel

struct ChannelData {
  // A position in the list answered by channel_names, counted from 0, not a channel number.
  int current;
};

// A channel name as the 32-character buffers carry it.
std::string bounded_channel(const std::string& name) {
  // A 40-character name keeps its first 31 characters, which leaves one place in the buffer for
  // the terminating null; shorter names pass unchanged.
  return name.substr(0, static_cast<std::size_t>(UI_PARAM_kChannelNameMax));
}

// The names are cut just as the current name is, so that a long name still matches itself when the
// two are compared. An object that does not define the attribute gives an empty list.
std::vector<std::string> channel_names(const PARAM& object) {
  if (!object.defines(kChannelNamesAttribute)) return {};
  std::vector<std::string> names = object.ask_string_list(kChannelNamesAttribute);
  for (std::string& name : names) name = bounded_channel(name);
  return names;
}

// ---------------------------------------------------------------------------
// Feature Types

struct FeatureTypesData {
  PARAM* object;
  // Set by Check and Delete when they change the rows, cleared by loading and storing; while it is
  // 0, the store hook leaves the attribute untouched.
  int modified;
  MT_dialog_s* handle;
  // The text typed so far, at most 132 characters and the terminating null.
  char text[UI_PARAM_kFeatureTypeSize];
  int first_label_index;
  int list_index;
  int second_label_index;
  int text_index;
  int check_index;
  int delete_index;
};

// The selection is copied before the query that holds it is freed. No query counts as nothing
// selected.
std::vector<int> selected_rows(MT_dialog_s* handle, int list_index) {
  MT_list_query_s* query = nullptr;
  mtQueryList(handle, list_index, &query);
  std::vector<int> rows = query ? query->selected : std::vector<int>{};
  mtFreeListQuery(query);
  return rows;
}

// Replaces the whole list. The labels point into `rows`, so those strings must stay alive until
// the toolkit call returns.
void set_rows(MT_dialog_s* handle, int list_index, const std::vector<std::string>& rows) {
  std::vector<const char*> labels;
  labels.reserve(rows.size());
  for (const std::string& row : rows) labels.push_back(row.c_str());
  MT_change_option_menu_options(handle, list_index, static_cast<int>(labels.size()), labels.data());
}

// Delete follows the selection, Check follows the typed text. Both are read as they are now, so
// callers change the rows or the text first and refresh afterwards.
void refresh_feature_types(FeatureTypesData& data, MT_dialog_s* handle) {
  mtChangeItemSensitivity(handle, data.delete_index, !selected_rows(handle, data.list_index).empty());
  mtChangeItemSensitivity(handle, data.check_index, data.text[0] != '\0');
}

// A count of feature types in words: the one-entry message is fixed text, the
// other takes the count alone, so no typed text ever becomes a format.
void show_count(int count, const char* one, const char* many_format) {
  if (count == 1) {
    mtStatusAreaImmediate(one);
    return;
  }
  char line[UI_PARAM_kFeatureTypeSize];
  // `many_format` must hold exactly one %d: a count of 3 gives "3 feature types are selected".
  std::snprintf(line, sizeof line, many_format, count);
  mtStatusAreaImmediate(line);
}

// Fills the list from the object and clears the change mark, since rows and attribute now agree.
// If the object does not define the attribute, list and mark stay as they were.
void load_feature_types(MT_dialog_s* handle, int index, void* client) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !data->object || !data->object->defines(kFeatureTypesAttribute)) return;
  data->handle = handle;
  set_rows(handle, index, data->object->ask_string_list(kFeatureTypesAttribute));
  data->modified = 0;
}

// Writes the rows only when the user changed them; the rows stay shown, so
// that a list changed again after Apply is written whole.
void store_feature_types(MT_dialog_s* handle, int index, void* client) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !data->modified || !data->object) return;
  // The rows are read back from the list entry, because the data block keeps no copy of them.
  data->object->set_string_list(kFeatureTypesAttribute, MT_ask_option_menu_options(handle, index));
  data->modified = 0;
}

int feature_type_typed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !cb || !call) return 1;
  // Going through "%s" keeps a percent sign in the typed text literal, and text beyond 132
  // characters is cut.
  std::snprintf(data->text, sizeof data->text, "%s", call->text.c_str());
  refresh_feature_types(*data, cb->dialog);
  return 1;
}

int feature_types_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !cb) return 1;
  const int count = static_cast<int>(selected_rows(cb->dialog, data->list_index).size());
  // Clearing the selection shows no new message, but the refresh below still updates Delete.
  if (count > 0) show_count(count, "1 feature type is selected", "%d feature types are selected");
  refresh_feature_types(*data, cb->dialog);
  return 1;
}

// Adds the typed name as the last row. It works on the rows shown in the dialog; the attribute
// follows later in store_feature_types.
int feature_type_check(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !cb || data->text[0] == '\0') return 1;
  std::vector<std::string> rows = MT_ask_option_menu_options(cb->dialog, data->list_index);
  const std::string typed = data->text;
  // The comparison is exact, so "Hole" and "hole" are two types. A duplicate leaves the typed text
  // in its field and the list unmarked.
  if (std::find(rows.begin(), rows.end(), typed) != rows.end()) return 1;
  rows.push_back(typed);
  set_rows(cb->dialog, data->list_index, rows);
  char line[UI_PARAM_kFeatureTypeSize];
  // The fixed words take 24 of the 132 usable characters, so a name longer than 108 loses its end
  // in this message; its row keeps the full text.
  std::snprintf(line, sizeof line, "Feature type \"%s\" is added", typed.c_str());
  mtStatusAreaImmediate(line);
  // Emptied before the refresh, which then disables Check until something is typed again.
  data->text[0] = '\0';
  mtSetItemText(cb->dialog, data->text_index, "");
  refresh_feature_types(*data, cb->dialog);
  data->modified = 1;
  return 1;
}

int feature_type_delete(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<FeatureTypesData*>(client);
  if (!data || !cb) return 1;
  const std::vector<int> selected = selected_rows(cb->dialog, data->list_index);
  if (selected.empty()) return 1;
  std::vector<std::string> rows = MT_ask_option_menu_options(cb->dialog, data->list_index);
  std::vector<std::string> kept;
  // Rows whose position is not selected are kept in their order: from A, B, C with 0 and 2
  // selected, B remains.
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    if (std::find(selected.begin(), selected.end(), row) == selected.end()) kept.push_back(rows[row]);
  set_rows(cb->dialog, data->list_index, kept);
  show_count(static_cast<int>(selected.size()), "1 feature type is deleted", "%d feature types are deleted");
  refresh_feature_types(*data, cb->dialog);
  data->modified = 1;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------

void* UI_PARAM__cre_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(AutoFloorData, dialog);
  if (!data) return nullptr;
  // The edit callback receives just this block, so the dialog is kept here for finding the object.
  data->dialog = dialog;
  data->toggle_index = data->button_index = -1;
  return data;
}

int UI_PARAM__mto_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  AutoFloorData* data = auto_floor_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->on = object->ask_logical(kAutoFloorAttribute) ? 1 : 0;
  return 1;
}

int UI_PARAM__mfr_auto_aux_floor(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  AutoFloorData* data = auto_floor_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) object->set_logical(kAutoFloorAttribute, data->on == 1);
  return 1;
}

// Adds the toggle at `index` and the button after it and answers the next free index, so 7 gives
// 9. Without data or with a negative index nothing is added and `index` comes back unchanged.
int UI_PARAM__bld_auto_aux_floor(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  AutoFloorData* data = auto_floor_of(item);
  if (!data || index < 0) return index;
  const bool first = dialog && dialog->items == item;
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, "Automatic Auxiliary Floor");
  toggle.int_value = &data->on;
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, auto_floor_toggled, data);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Edit parameters");
  button.pixmap = "edit";
  // Taken from the state at build time; later changes reach the button through auto_floor_toggled.
  button.sensitive = data->on != 0;
  MT_add_callback(&button, MT_REASON_ACTIVATED, auto_floor_edit, data);
  // Both entries attach to the entry just before this item. The dialog's first item has no such
  // entry, and at index 0 the position index - 1 would not exist.
  if (!first && index > 0)
    for (MT_item_s* entry : {&toggle, &button})
      mtVaAddExtendedAttributes(entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, index - 1}}});
  data->toggle_index = index;
  data->button_index = index + 1;
  return index + 2;
}

void* UI_PARAM__cre_feature_types(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(FeatureTypesData, dialog);
  if (!data) return nullptr;
  data->object = UI_PARAM_item_object(dialog);
  return data;
}

// Adds six entries and records their positions for the callbacks: from index 10 the list is 11,
// the text field 13, Check 14 and Delete 15, and the answer is 16.
int UI_PARAM__bld_feature_types(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = item ? static_cast<FeatureTypesData*>(item->data) : nullptr;
  if (!data || index < 0) return index;
  data->first_label_index = index;
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Feature Types");
  data->list_index = index + 1;
  MT_item_s& list = entries[index + 1];
  MT_initialize_item(&list, MT_KIND_EDIT_LIST, "");
  // These two hooks do the work of mto and mfr functions for this item; both get the data block
  // through list_client.
  list.list_load = load_feature_types;
  list.list_store = store_feature_types;
  list.list_client = data;
  MT_add_callback(&list, MT_REASON_VALUE_CHANGED, feature_types_chosen, data);
  data->second_label_index = index + 2;
  MT_initialize_item(&entries[index + 2], MT_KIND_LABEL, "##454Type");
  data->text_index = index + 3;
  MT_item_s& field = entries[index + 3];
  MT_initialize_item(&field, MT_KIND_STRING, "");
  MT_add_callback(&field, MT_REASON_VALUE_CHANGED, feature_type_typed, data);
  data->check_index = index + 4;
  MT_item_s& check = entries[index + 4];
  MT_initialize_item(&check, MT_KIND_BUTTON, "Check");
  check.pixmap = "checkgreen";
  check.sensitive = data->text[0] != '\0';
  MT_add_callback(&check, MT_REASON_ACTIVATED, feature_type_check, data);
  data->delete_index = index + 5;
  MT_item_s& remove = entries[index + 5];
  MT_initialize_item(&remove, MT_KIND_BUTTON, "Delete");
  remove.pixmap = "delete";
  remove.sensitive = false;  // nothing is selected when the list comes up
  MT_add_callback(&remove, MT_REASON_ACTIVATED, feature_type_delete, data);
  // The two buttons stand beside the text field.
  mtVaAddExtendedAttributes(&check, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, data->text_index}}});
  mtVaAddExtendedAttributes(&remove, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, data->check_index}}});
  return index + 6;
}

extern "C" {

// Unlike the other two create functions, this one stores the block in the item itself and answers
// 1 even when there is none, so the functions below test it for null.
int UI_PARAM__cre_channels(void* dialog, UI_CSTD_custom_item_s* item) {
  if (!item) return 1;
  item->data = UI_PARAM_NEW_ITEM_DATA(ChannelData, static_cast<UI_CSTD_s*>(dialog));
  return 1;
}

int UI_PARAM__mto_channels(void* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = item ? static_cast<ChannelData*>(item->data) : nullptr;
  const PARAM* object = UI_PARAM_item_object(static_cast<UI_CSTD_s*>(dialog));
  if (!data || !object) return 1;
  const std::vector<std::string> names = channel_names(*object);
  const std::string current = bounded_channel(object->ask_string(kCurrentChannelAttribute));
  const auto it = std::find(names.begin(), names.end(), current);
  // A current name missing from the list selects position 0. If two names are equal after the cut,
  // the first one is taken.
  data->current = it == names.end() ? 0 : static_cast<int>(it - names.begin());
  return 1;
}

int UI_PARAM__mfr_channels(void* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = item ? static_cast<ChannelData*>(item->data) : nullptr;
  PARAM* object = UI_PARAM_item_object(static_cast<UI_CSTD_s*>(dialog));
  if (!data || !object) return 1;
  // The names are read again, so the position is checked against the present list. A position
  // outside it, as with an empty list, leaves the current channel unchanged.
  const std::vector<std::string> names = channel_names(*object);
  if (data->current >= 0 && data->current < static_cast<int>(names.size()))
    object->set_string(kCurrentChannelAttribute, names[static_cast<std::size_t>(data->current)]);
  return 1;
}

int UI_PARAM__bld_channels(void* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = item ? static_cast<ChannelData*>(item->data) : nullptr;
  if (!data || index < 0) return index;
  const PARAM* object = UI_PARAM_item_object(static_cast<UI_CSTD_s*>(dialog));
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Channel");
  if (object) menu.options = channel_names(*object);
  menu.int_value = &data->current;
  // With no name or a single one there is nothing to choose, so the menu is disabled.
  menu.sensitive = menu.options.size() > 1;
  return index + 1;
}

}  // extern "C"
