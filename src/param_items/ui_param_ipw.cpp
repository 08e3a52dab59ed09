// In-process workpiece and collision items.
#include "param_items/ui_param_ipw.hpp"

#include <cstdio>
#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_modify.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_ref_tool.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "param_items/ui_param_item_ops.hpp"

namespace {

// Attribute numbers handed to the object's ask_int, ask_logical and ask_state calls. The value
// under kUse3dIpw is a position in kWorkpieceOptions, so 0, 1 and 2 are the values the menu knows.
constexpr int kUse3dIpw = 351;
constexpr int kUse2dIpw = 377;
constexpr int kDriveKind = 291;
constexpr int kUseHolder = 375;
constexpr int kCollisionCheck = 5550;
constexpr int kVolumeOn = 5705, kVolumeMinimum = 5706, kVolumes = 5707;
constexpr int kApplySteepAngle = 343, kSteepAngle = 366;

// Items that the in-process workpiece choice changes.
constexpr int kReferenceTool = 2026;
constexpr int kLevelItem = 3029;
constexpr int kGeometryGroup = 4089;
constexpr int kPathActions = 4127;
constexpr int kMinIpwThickness = 4171;
constexpr int kRaptoOffsetItem = 4196;
constexpr int kVerticalDistance = 4155;
// When one of these is in the dialog, workpiece_chosen writes the new choice to the object at once
// instead of waiting for the store. The tool holder item belongs here because holder_toggled reads
// the stored choice back from the object.
constexpr int kWorkpieceDependents[] = {kReferenceTool,   UI_PARAM_ITEM_STEEP_ANGLE, kLevelItem, kGeometryGroup,
                                        UI_PARAM_ITEM_USE_TOOL_HOLDER, kPathActions, kMinIpwThickness, kRaptoOffsetItem};

// These are compared with the row types of the geometry group. kIpwType shares the number 351 with
// kUse3dIpw, but one is a geometry type and the other an attribute.
constexpr int kBlankType = 3001, kIpwType = 351;  // geometry types of the group's rows
constexpr int kIpwAction = 3;                     // the path actions' in-process workpiece action

// Indexed by the menu value, so the order has to match kWorkpieceOptions.
constexpr int kWorkpiecePictures[] = {108, 109, 110};
// The position of a text is the value stored in the object, and a planar operation is offered the
// first kPlanarOptionCount entries. Reordering would therefore change what stored values mean and
// what planar operations offer.
constexpr const char* kWorkpieceOptions[] = {"##819None", "Use 3D", "Use Level Based"};
constexpr int kPlanarOptionCount = 2;

constexpr int kFixedAxisContour = 210;  // SCOPR_SUBTYPE_FIXED_AXIS
constexpr int kAreaMethod = 10, kAreaDriveType = 100, kHolderDriveType = 120;

// Totals at or below this count as no volume, which keeps UI_PARAM_cut_volume_text from dividing
// by zero.
constexpr double kNoVolume = 1e-10;

// Gives 0 for a null item and for an item without an id record, so 0 must not be used as a real id
// in a search.
int item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// A null object defines nothing, so a true result also tells the caller that the object may be
// dereferenced.
bool defines(const ZQS::PARAM* object, int attribute) {
  return object && object->ask_state(attribute) != ZQS::PARAM_STATE_NOT_DEFINED;
}

bool is_class(const ZQS::PARAM* object, int class_id) { return object && PARAM_ask_class_id(object) == class_id; }
bool is_cavity(const ZQS::PARAM* object) { return is_class(object, CAM_CLASS_PMOP_CV); }
bool is_cavity_or_zlevel(const ZQS::PARAM* object) {
  return is_cavity(object) || is_class(object, CAM_CLASS_PMOP_ZL);
}
// OPR_ask_reference_tool is reached only after the object has proved to be an operation.
bool has_reference_tool(const ZQS::PARAM* object) {
  return object && OPR_is_operation(object) && OPR_ask_reference_tool(object) != nullptr;
}

// The last occurrence of an id in the dialog's items, once built.
UI_CSTD_custom_item_s* last_built(UI_CSTD_s* dialog, int id) {
  if (!dialog || !dialog->items) return nullptr;
  // The search runs backwards and stops at the first match, so the last occurrence alone decides:
  // if it has no toolkit index yet, the result is null even when an earlier occurrence is built.
  for (int k = dialog->item_count - 1; k >= 0; --k) {
    UI_CSTD_custom_item_s* item = &dialog->items[k];
    if (item_id(item) == id) return item->first_index != UI_CSTD_kNoIndex ? item : nullptr;
  }
  return nullptr;
}

// Only asks whether the dialog's entry 49 returns something for the id; unlike last_built it makes
// no check that the item has a toolkit index.
bool has_item(UI_CSTD_s* dialog, int id) { return dialog && UI_CSTD_entry<49>(dialog)(dialog, id) != nullptr; }

// Does nothing for an item that is missing or not built, so callers may name items the dialog does
// not have. Only the item's first toolkit entry is changed.
void set_sensitive(MT_dialog_s* handle, UI_CSTD_s* dialog, int id, bool sensitive) {
  if (UI_CSTD_custom_item_s* item = last_built(dialog, id)) mtChangeItemSensitivity(handle, item->first_index, sensitive);
}

// The operation of an operation dialog; null in any other dialog.
const ZQS::PARAM* dialog_operation(UI_CSTD_s* dialog) {
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  return object && UI_OPER_is_oper_dialog(dialog) && OPR_is_operation(object) ? object : nullptr;
}

// ---- Use 3D Workpiece (4149) ----------------------------------------------------------------

int workpiece_option_count(const ZQS::PARAM* object) {
  // A null object is of no class and therefore gets the full list of three.
  return is_class(object, CAM_CLASS_PMOP_PL) ? kPlanarOptionCount : static_cast<int>(std::size(kWorkpieceOptions));
}

void* create_workpiece(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_use_3d_ipw_s, dialog);
  // The menu callbacks receive this data as their client pointer and reach the dialog through it.
  if (data) data->dialog = dialog;
  return data;
}

// A stored value that the menu does not offer (level based in a planar
// operation's two choices) shows the first option and stays as stored
// unless the user chooses.
int load_workpiece(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_use_3d_ipw_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->stored = object->ask_int(kUse3dIpw);
  // For example, a stored 2 in a planar operation meets a count of 2, so not_listed is set and the
  // menu shows choice 0, while store_workpiece still writes 2 back as long as chosen is 0.
  data->not_listed = data->stored < 0 || data->stored >= workpiece_option_count(object);
  data->choice = data->not_listed ? 0 : data->stored;
  data->chosen = 0;
  return 1;
}

int store_workpiece(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_use_3d_ipw_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // chosen matters even when the user picks the first option: choice is 0 both before and after,
  // and only this flag separates a deliberate 0 from the substitute shown for an unlisted value.
  const int value = data->not_listed && !data->chosen ? data->stored : data->choice;
  UI_PARAM_set_int_if_changed(*object, kUse3dIpw, value);
  // Level based cavity milling works from the previous operations' IPW, not from a reference tool.
  if (value == 2 && is_cavity(object) && OPR_is_operation(object)) OPR_set_reference_tool(object, nullptr);
  return 1;
}

void show_geometry_rows(MT_dialog_s* handle, UI_CSTD_custom_item_s* group, int v) {
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(group->data);
  // The rows are the entries of the item's second toolkit entry (its type palette).
  if (!data || !data->types || data->count < 2 || group->last_index < group->first_index + 1) return;
  // The row number serves both as index into types and as option number in the palette, so the two
  // must be in the same order.
  for (int row = 0; row < data->count; ++row) {
    // Choice 1 swaps the blank row for the in-process workpiece row; choices 0 and 2 show the
    // blank row and hide the other.
    if (data->types[row] == kBlankType) MT_set_option_visibility(handle, group->first_index + 1, row, v != 1);
    if (data->types[row] == kIpwType) MT_set_option_visibility(handle, group->first_index + 1, row, v == 1);
  }
}

void workpiece_picture(MT_dialog_s* handle, UI_CSTD_s* dialog, int index, int v) {
  // A value outside the table gives picture number 0 instead of reading past its end.
  const int picture = v >= 0 && v < static_cast<int>(std::size(kWorkpiecePictures)) ? kWorkpiecePictures[v] : 0;
  UI_CSTD_preview_picture(handle, dialog, index, picture);
}

int workpiece_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_use_3d_ipw_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  MT_dialog_s* handle = cb->dialog;
  UI_CSTD_s* dialog = data->dialog;
  const int v = mtAskItemInt(handle, cb->index);
  // Recorded before any early return, so that store_workpiece finds the choice even when the
  // dialog holds no dependent items or no object.
  data->choice = v;
  data->chosen = 1;
  bool any = false;
  for (int id : kWorkpieceDependents) any = any || has_item(dialog, id);
  // With no dependent item in the dialog nothing needs the new value yet, and the object stays
  // unchanged until store_workpiece runs.
  if (!any) return 1;

  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!object) return 1;
  // Written before the dependents are updated, so that later callbacks such as holder_toggled,
  // which ask the object and not the menu, see the new choice.
  UI_PARAM_set_int_if_changed(*object, kUse3dIpw, v);
  const bool cavity = is_cavity(object);
  // The reference tool is not cleared here, so this can still be true for choice 2 in cavity
  // milling; store_workpiece removes the tool when the dialog's values are stored.
  const bool reference = has_reference_tool(object);
  if (UI_CSTD_custom_item_s* group = last_built(dialog, kGeometryGroup)) show_geometry_rows(handle, group, v);
  if (UI_CSTD_custom_item_s* actions = last_built(dialog, kPathActions)) {
    // The action is shown only for choice 1, and is made sensitive as well, since being visible
    // does not by itself make an option selectable.
    MT_set_option_visibility(handle, actions->first_index, kIpwAction, v == 1);
    if (v == 1) MT_set_option_sensitivity(handle, actions->first_index, kIpwAction, true);
  }
  // Any workpiece choice above 0 enables the thickness. With choice 0 it stays enabled only in
  // cavity milling that uses the tool holder or has a reference tool.
  set_sensitive(handle, dialog, kMinIpwThickness, v > 0 || (cavity && (PMOP_ask_use_holder(object) || reference)));
  if (UI_CSTD_custom_item_s* tool = last_built(dialog, kReferenceTool))
    UI_OPER__set_ref_tool_sens(handle, nullptr, tool->first_index, v != 2);
  // Choice 2 enables the level item for every class; otherwise it takes a cavity or Z-level
  // operation that has a reference tool.
  set_sensitive(handle, dialog, kLevelItem, v == 2 || (is_cavity_or_zlevel(object) && reference));
  if (UI_CSTD_custom_item_s* steep = last_built(dialog, UI_PARAM_ITEM_STEEP_ANGLE))
    UI_PARAM__set_steep_angle_sens(handle, steep, !cavity || reference);
  if (UI_CSTD_custom_item_s* rapto = last_built(dialog, kRaptoOffsetItem)) {
    // The offset field follows its toggle as well, as it does when built.
    mtChangeItemSensitivity(handle, rapto->first_index, v != 1);
    // The item's second entry is the offset field. It needs both a choice other than 1 and a
    // toggle that is on, so leaving choice 1 does not enable the field while the toggle is off.
    mtChangeItemSensitivity(handle, rapto->first_index + 1, v != 1 && mtAskItemInt(handle, rapto->first_index) != 0);
  }
  workpiece_picture(handle, dialog, cb->index, v);
  return 1;
}

int workpiece_hover(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_use_3d_ipw_s*>(client);
  // Hovering only previews a picture; neither the item data nor the object changes.
  if (cb && cb->dialog && data) workpiece_picture(cb->dialog, data->dialog, cb->index, mtAskItemInt(cb->dialog, cb->index));
  return 1;
}

int build_workpiece(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_use_3d_ipw_s*>(item ? item->data : nullptr);
  // Returning the index unchanged tells the caller that no toolkit entry was used; every build
  // function here does the same when its data is missing.
  if (!data) return index;
  data->dialog = dialog;
  data->menu_index = index;
  const int count = workpiece_option_count(UI_PARAM_item_object(dialog));
  // Keeps the bound value inside the option list, which may be shorter than the stored value
  // allows or not loaded at all when there is no object.
  if (data->choice < 0 || data->choice >= count) data->choice = 0;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "In Process Workpiece");
  menu->options.assign(std::begin(kWorkpieceOptions), std::begin(kWorkpieceOptions) + count);
  // The menu holds a pointer into the item data, so the data has to outlive the built dialog.
  menu->int_value = &data->choice;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED}) MT_add_callback(menu, reason, workpiece_chosen, data);
  MT_add_callback(menu, MT_REASON_HOVER, workpiece_hover, data);
  return index + 1;
}

// ---- Use Tool Holder (4121) -----------------------------------------------------------------

void* create_holder(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  // The data is a bare int with no room for a dialog pointer, which is why the holder callbacks
  // get the dialog itself as client.
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int load_holder(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (value && object) *value = object->ask_logical(kUseHolder) ? 1 : 0;
  return 1;
}

int store_holder(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (value && object) UI_PARAM_set_logical_if_changed(*object, kUseHolder, *value != 0);
  return 1;
}

void holder_picture(MT_dialog_s* handle, UI_CSTD_s* dialog, int index, bool on) {
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  const ZQS::PARAM* operation = dialog_operation(dialog);
  // The drive method type is asked only of an operation in an operation dialog; in any other
  // dialog the ordinary pictures are used.
  const bool drive = defines(object, kDriveKind) && operation && SCOPR_ask_dpm_type(operation) == kHolderDriveType;
  // The first picture of each pair is for off and the next for on: 155 and 156 normally, 157 and
  // 158 for the holder drive type.
  UI_CSTD_preview_picture(handle, dialog, index, (drive ? 157 : 155) + (on ? 1 : 0));
}

int holder_hover(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && cb->dialog)
    holder_picture(cb->dialog, static_cast<UI_CSTD_s*>(client), cb->index, mtAskItemInt(cb->dialog, cb->index) != 0);
  return 1;
}

int holder_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!cb || !cb->dialog || !object) return 1;
  const int v = mtAskItemInt(cb->dialog, cb->index);
  // Written at once because UI_PARAM__bld_check_collision reads the holder setting from the
  // object, not from this toggle.
  UI_PARAM_set_logical_if_changed(*object, kUseHolder, v > 0);
  // Switching the holder off does not always disable the thickness: a cavity operation with stored
  // workpiece choice 1 keeps it, and so does one with a reference tool.
  set_sensitive(cb->dialog, dialog, kMinIpwThickness,
                v > 0 || (is_cavity(object) && (has_reference_tool(object) || object->ask_int(kUse3dIpw) > 0)));
  set_sensitive(cb->dialog, dialog, UI_PARAM_ITEM_COLLISION_CHECK, v > 0);
  holder_picture(cb->dialog, dialog, cb->index, v != 0);
  return 1;
}

int build_holder(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  if (!value) return index;
  // The heading appears only when the collision item shares the dialog, and it takes an entry of
  // its own. From index 10 the label is 10, the toggle 11 and the result 12; without the heading
  // the toggle is 10 and the result 11.
  if (has_item(dialog, UI_PARAM_ITEM_COLLISION_CHECK)) MT_initialize_item(&entries[index++], MT_KIND_LABEL, "Collision Avoidance");
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Use Tool Holder");
  toggle->int_value = value;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, holder_toggled, dialog);
  MT_add_callback(toggle, MT_REASON_HOVER, holder_hover, dialog);
  return index + 1;
}

// ---- Collision Check (4131) -----------------------------------------------------------------

// Plain collision checking, always available, unless the object knows the
// tool holder; then it checks against the IPW and needs the holder.
bool plain_collision_check(const ZQS::PARAM* object) {
  return !defines(object, kUseHolder) || CAM_is_of_class(object, CAM_CLASS_HMOP) ||
         CAM_is_of_class(object, CAM_CLASS_PMOP_FB);
}

int collision_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!cb || !cb->dialog || !dialog) return 1;
  const int v = mtAskItemInt(cb->dialog, cb->index);
  // The client is the dialog, so the item that owns this toggle is looked up by its toolkit index
  // through entry 63. Its value is kept even when there is no object to write to.
  UI_CSTD_custom_item_s* own = UI_CSTD_entry<63>(dialog)(dialog, cb->index);
  if (auto* value = static_cast<int*>(own ? own->data : nullptr)) *value = v;
  if (object) UI_PARAM_set_logical_if_changed(*object, kCollisionCheck, v != 0);
  // Asks the object again instead of using the toggle value, so the vertical distance follows what
  // is really stored and is disabled when there is no object.
  set_sensitive(cb->dialog, dialog, kVerticalDistance, object && object->ask_logical(kCollisionCheck));
  UI_CSTD_preview_picture(cb->dialog, dialog, cb->index, v != 0 ? 162 : 161);
  return 1;
}

// ---- Cut Volume (4180) ----------------------------------------------------------------------

MT_dialog_s* shown_handle(const UI_CSTD_s* dialog) {
  // The toolkit handle comes from the dialog's callback data; without it the result is null and
  // load_volume skips the label update.
  return dialog && dialog->cb_data ? dialog->cb_data->dialog : nullptr;
}

void* create_volume(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_cut_volume_s, dialog);
  if (data) data->dialog = dialog;
  return data;
}

int load_volume(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_cut_volume_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->dialog = dialog;
  // Only a stored 1 counts as on; any other number loads as off.
  data->on = object->ask_int(kVolumeOn) == 1 ? 1 : 0;
  const double minimum = defines(object, kVolumeMinimum) ? object->ask_real(kVolumeMinimum) : 0.0;
  // Brings a stored value into the range the field accepts: 130 becomes 100 and -5 becomes 0. A
  // NaN fails both comparisons and also becomes 0.
  data->minimum = minimum > 100.0 ? 100.0 : (minimum >= 0.0 ? minimum : 0.0);
  const ZQS::Pair volumes = object->ask_pair(kVolumes);
  data->removed = volumes[0];
  data->total = volumes[1];
  // The percentage counts as known only while the option is on and the object does not need
  // regenerating; otherwise the text says Unknown.
  UI_PARAM_cut_volume_text(data->on != 0 && CAM_ask_status(object) != CAM_STATUS_REGENERATE, data->removed,
                           data->total, data->text, sizeof data->text);
  MT_dialog_s* handle = shown_handle(dialog);
  // A load can also happen after the item is built, and then the visible label must be replaced.
  // label_index is set by build_volume, hence the test on first_index.
  if (handle && item->first_index != UI_CSTD_kNoIndex) mtChangeItemLabel(handle, data->label_index, data->text);
  return 1;
}

int store_volume(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_cut_volume_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // Checked before anything is written here, so a refusal leaves both attributes as they were. The
  // negated range test also refuses NaN, and unlike the steep angle there is no tolerance: 100.5
  // is refused.
  if (data->on && (!defines(object, kVolumeMinimum) || !(data->minimum >= 0.0 && data->minimum <= 100.0)))
    return UI_PARAM_refuse("Cut volume percentage must be between 0 and 100.", "Minimum Volume");
  UI_PARAM_set_int_if_changed(*object, kVolumeOn, data->on > 0 ? 1 : 0);
  // With the option off the minimum is neither checked nor written, so the object keeps its
  // earlier value.
  if (data->on) UI_PARAM_set_real_if_changed(*object, kVolumeMinimum, data->minimum);
  return 1;
}

// The label and the field change together; the toggle is left alone so that the user can switch
// the option back on.
void volume_sensitivity(MT_dialog_s* handle, const UI_PARAM_cut_volume_s* data, bool sensitive) {
  mtChangeItemSensitivity(handle, data->field_index, sensitive);
  mtChangeItemSensitivity(handle, data->label_index, sensitive);
}

int volume_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_cut_volume_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  data->on = mtAskItemInt(cb->dialog, cb->index);
  // The on state reaches the object at once, while the percentage waits for store_volume, where it
  // is checked.
  if (ZQS::PARAM* object = UI_PARAM_item_object(data->dialog)) UI_PARAM_set_int_if_changed(*object, kVolumeOn, data->on > 0 ? 1 : 0);
  volume_sensitivity(cb->dialog, data, data->on > 0);
  UI_CSTD_preview_picture(cb->dialog, data->dialog, cb->index, data->on ? 116 : 0);
  return 1;
}

int build_volume(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_cut_volume_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "");
  // Five entries are used in a fixed order. From index 20 the frame opens at 20, the toggle is 21,
  // the field 22, the label 23, the frame closes at 24 and 25 is returned. The callbacks rely on
  // these remembered indexes.
  data->toggle_index = index + 1;
  data->field_index = index + 2;
  data->label_index = index + 3;
  MT_item_s* toggle = &entries[index + 1];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Minimum Volume %");
  toggle->int_value = &data->on;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, volume_toggled, data);
  MT_item_s* field = &entries[index + 2];
  MT_initialize_item(field, MT_KIND_REAL, "");
  field->real_value = &data->minimum;
  field->has_spin = true;
  // The limits match the range that store_volume accepts.
  field->lower = 0.0;
  field->upper = 100.0;
  field->step = 5.0;
  field->sensitive = data->on != 0;
  mtVaAddExtendedAttributes(field, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, data->toggle_index}}});
  MT_item_s* label = &entries[index + 3];
  // Uses the text prepared by load_volume, so loading has to come before building.
  MT_initialize_item(label, MT_KIND_LABEL, data->text);
  label->sensitive = data->on != 0;
  MT_initialize_item(&entries[index + 4], MT_KIND_FRAME_END, "");
  return index + 5;
}

// ---- Steep Angle (4079) ---------------------------------------------------------------------

void* create_steep(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_steep_angle_s, dialog);
  if (data) data->dialog = dialog;
  return data;
}

int load_steep(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->angle = object->ask_real(kSteepAngle);
  data->apply = object->ask_int(kApplySteepAngle);
  return 1;
}

// Whether the angle applies is written first: it stays written when the angle is refused.
int store_steep(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  UI_PARAM_set_int_if_changed(*object, kApplySteepAngle, data->apply);
  // An angle that does not apply is neither checked nor written, so a bad entry cannot block the
  // store while the toggle is off.
  if (!data->apply) return 1;
  const double tol = UI_PARAM_value_tolerance();
  // Angles just outside 0 to 90 pass if they are within the tolerance, and are stored as entered,
  // not clamped. Writing the test as a negated comparison makes it refuse NaN too.
  if (!(data->angle >= -tol)) return UI_PARAM_refuse("Steep Angle must be positive");
  if (data->angle > 90.0 + tol) return UI_PARAM_refuse("Steep Angle must not be larger than 90");
  UI_PARAM_set_real_if_changed(*object, kSteepAngle, data->angle);
  return 1;
}

int steep_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  // This callback also serves hovering, when it simply reads the same toggle value again. The
  // object is not written here; that is left to store_steep.
  data->apply = mtAskItemInt(cb->dialog, cb->index);
  mtChangeItemSensitivity(cb->dialog, data->field_index, data->apply == 1);
  UI_CSTD_preview_picture(cb->dialog, data->dialog, cb->index, data->apply ? 113 : 112);
  return 1;
}

int steep_field_hover(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(client);
  if (cb && cb->dialog && data) UI_CSTD_preview_picture(cb->dialog, data->dialog, cb->index, 114);
  return 1;
}

int build_steep(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "");
  // The order is frame, toggle, field, frame end, so the item takes four entries. The field is
  // attached to the toggle by toggle_index.
  data->toggle_index = index + 1;
  data->field_index = index + 2;
  MT_item_s* toggle = &entries[index + 1];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Steep Angle");
  toggle->int_value = &data->apply;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_HOVER}) MT_add_callback(toggle, reason, steep_toggled, data);
  MT_item_s* field = &entries[index + 2];
  UI_CAM_STATUS_add_real(field, &data->angle, "", UI_PARAM_item_object(dialog), kSteepAngle, item_id(item));
  field->sensitive = data->apply == 1;
  MT_add_callback(field, MT_REASON_HOVER, steep_field_hover, data);
  mtVaAddExtendedAttributes(field, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, data->toggle_index}}});
  MT_initialize_item(&entries[index + 3], MT_KIND_FRAME_END, "");
  return index + 4;
}

// ---- Use Previous IPW (4122) ----------------------------------------------------------------

int previous_ipw_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Only the preview changes; the toggle's value sits in the item data until UI_PARAM__mfr_use_ipw
  // writes it.
  if (cb && cb->dialog)
    UI_CSTD_preview_picture(cb->dialog, static_cast<UI_CSTD_s*>(client), cb->index,
                            mtAskItemInt(cb->dialog, cb->index) != 0 ? 160 : 159);
  return 1;
}

// The 2D workpiece applies where the object knows it; for objects with a
// drive method only to fixed-axis contouring by area.
bool previous_ipw_available(UI_CSTD_s* dialog) {
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!defines(object, kDriveKind)) return defines(object, kUse2dIpw);
  // Null outside an operation dialog, so an object with a drive method gets the toggle disabled
  // there, whatever its own settings.
  const ZQS::PARAM* operation = dialog_operation(dialog);
  return operation && OPR_ask_subtype(operation) == kFixedAxisContour &&
         (SCOPR_ask_method(operation) == kAreaMethod || SCOPR_ask_dpm_type(operation) == kAreaDriveType);
}

// Each row gives an item's functions in the order create, an empty slot, load, store, build and
// act. UI_PARAM_find_ipw_item searches this table, so a new item needs a row here.
const UI_PARAM_item_row_s kRows[] = {
    {UI_PARAM_ITEM_STEEP_ANGLE, {create_steep, nullptr, load_steep, store_steep, build_steep, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_USE_TOOL_HOLDER,
     {create_holder, nullptr, load_holder, store_holder, build_holder, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_USE_PREVIOUS_IPW,
     {UI_PARAM__cre_use_ipw, nullptr, UI_PARAM__mto_use_ipw, UI_PARAM__mfr_use_ipw, UI_PARAM__bld_use_ipw,
      UI_PARAM__act_use_ipw}},
    {UI_PARAM_ITEM_COLLISION_CHECK,
     {UI_PARAM__cre_check_collision, nullptr, UI_PARAM__mto_check_collision, UI_PARAM__mfr_check_collision,
      UI_PARAM__bld_check_collision, UI_PARAM__act_check_collision}},
    {UI_PARAM_ITEM_USE_3D_IPW,
     {create_workpiece, nullptr, load_workpiece, store_workpiece, build_workpiece, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_CUT_VOLUME, {create_volume, nullptr, load_volume, store_volume, build_volume, UI_PARAM__act_generic}},
};

}  // namespace

void UI_PARAM_cut_volume_text(bool known, double removed, double total, char* text, std::size_t size) {
  if (!text || size == 0) return;
  if (!known) {
    // snprintf cuts the text to the buffer size and ends it with a null character, so a short
    // buffer shortens the label without overrunning.
    std::snprintf(text, size, "%s: Unknown", "Volume Removed");
    return;
  }
  int percent = 0;
  if (total > kNoVolume) {
    // Adding 0.5 makes the cast below round to the nearest whole number: 1 of 3 gives 33.83 and
    // shows 33, while 2 of 3 gives 67.17 and shows 67. More removed than the total shows 100, and
    // a negative share shows 0.
    const double b = removed * 100.0 / total + 0.5;
    // Whole percent; a share that rounds above 99.9 shows as all removed.
    percent = b > 99.9 ? 100 : (b > 0.0 ? static_cast<int>(b) : 0);
  }
  // The number is padded to three characters, so 5, 50 and 100 percent give texts of equal length.
  std::snprintf(text, size, "%s: %3d%%", "Volume Removed", percent);
}

const UI_PARAM_item_ops_s* UI_PARAM_find_ipw_item(int item_id) { return UI_PARAM_find_item_row(kRows, item_id); }

extern "C" {

void* UI_PARAM__cre_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int UI_PARAM__mto_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // Falls back to 0 when the attribute is not defined or there is no object, whereas the holder
  // and collision loads leave their value untouched without an object.
  if (value) *value = defines(object, kUse2dIpw) ? object->ask_int(kUse2dIpw) : 0;
  return 1;
}

int UI_PARAM__mfr_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // The same test as in the load keeps the fallback 0 from being written to an object that does
  // not know the attribute; it also rules out a null object before the dereference.
  if (value && defines(object, kUse2dIpw)) UI_PARAM_set_int_if_changed(*object, kUse2dIpw, *value);
  return 1;
}

int UI_PARAM__bld_use_ipw(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  if (!value) return index;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Use 2D Workpiece");
  toggle->int_value = value;
  // Decided once when the entry is built; the toggle's own callback does not revise it.
  toggle->sensitive = previous_ipw_available(dialog);
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_HOVER})
    MT_add_callback(toggle, reason, previous_ipw_toggled, dialog);
  return index + 1;
}

void* UI_PARAM__cre_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int UI_PARAM__mto_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (value && object) *value = object->ask_logical(kCollisionCheck) ? 1 : 0;
  return 1;
}

int UI_PARAM__mfr_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (value && object) UI_PARAM_set_logical_if_changed(*object, kCollisionCheck, *value != 0);
  return 1;
}

int UI_PARAM__bld_check_collision(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  if (!value) return index;
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // Decides both the title and the sensitivity: the plain check can always be used, the IPW check
  // only while the stored holder setting is on.
  const bool plain = plain_collision_check(object);
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, plain ? "Collision Check" : "Check for IPW Collisions");
  toggle->int_value = value;
  toggle->sensitive = plain || (object && object->ask_logical(kUseHolder));
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, collision_toggled, dialog);
  return index + 1;
}

void UI_PARAM__set_cut_vol_sens(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive) {
  auto* data = static_cast<UI_PARAM_cut_volume_s*>(item ? item->data : nullptr);
  // Before the item is built its remembered indexes do not point at real entries, so nothing may
  // be changed through them.
  if (!handle || !data || item->first_index == UI_CSTD_kNoIndex) return;
  mtChangeItemSensitivity(handle, data->toggle_index, sensitive);
  // The toggle follows the caller alone, while the field and label also need the option on. With
  // sensitive true and the option off, only the toggle can be used.
  volume_sensitivity(handle, data, sensitive && data->on != 0);
}

void UI_PARAM__set_steep_angle_sens(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive) {
  auto* data = static_cast<UI_PARAM_steep_angle_s*>(item ? item->data : nullptr);
  if (!handle || !data || item->first_index == UI_CSTD_kNoIndex) return;
  const ZQS::PARAM* object = UI_PARAM_item_object(data->dialog);
  // This reads the stored setting, while data->apply is the dialog's own. In cavity and Z-level
  // operations both must be on for the field to be enabled. The class test comes first because it
  // is false for a null object.
  const bool held_off = is_cavity_or_zlevel(object) && object->ask_int(kApplySteepAngle) == 0;
  mtChangeItemSensitivity(handle, data->toggle_index, sensitive);
  mtChangeItemSensitivity(handle, data->field_index, sensitive && data->apply == 1 && !held_off);
}

}  // extern "C"
