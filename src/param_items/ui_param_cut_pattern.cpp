// Cut pattern and non-cutting move items.
#include "param_items/ui_param_cut_pattern.hpp"

#include <cstdio>
#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_cutmthd.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/cut_method_lib.hpp"
#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_item_ops.hpp"

namespace {

constexpr int kOpenPasses = 302;
// Values of attribute 302. The menu counts its options from 0, so load turns 2 into option 1 and
// store turns option 1 back into 2. Any stored value other than 2 loads as option 0 and is handed
// back as 1.
constexpr int kMaintain = 1, kAlternate = 2;
constexpr int kCutBetween = 5721;
constexpr int kCutMethod = 4002;
constexpr int kRaptoOn = 5223, kRaptoOffset = 5224;
constexpr int kPatternUse3dIpw = 351;
// Values of the mode attributes 240 and 250. Only 6 shows as "Tool Axis"; another mode shows as
// "Automatic", and store_move then hands back 8.
constexpr int kToolAxisMode = 6, kAutomaticMode = 8;

constexpr int kPictureMaintain = 99, kPictureAlternate = 100;
constexpr int kPictureBetweenOff = 85, kPictureBetweenOn = 86;

constexpr const char* kCutMethodLabel = "##11Cut Method";

// A null item or an item without an id gives 0, which matches no row of kMoves, so move_row can
// call this without testing its argument first.
int pattern_item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// A null object counts as not defining the attribute. Callers rely on this: once the answer is
// true they use the object without a null test of their own.
bool pattern_defines(const ZQS::PARAM* object, int attribute) {
  return object && object->ask_state(attribute) != ZQS::PARAM_STATE_NOT_DEFINED;
}

// Engage and Retract do nothing on activation: 1.
int activate_move(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return 1; }

// ---- Open Passes (4072) ---------------------------------------------------------------------

void* create_open_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_open_passes_s, dialog);
  // The callback receives just this data as its client pointer, so the dialog is kept in the head
  // for the change hook and the picture preview.
  if (data) data->head.dialog = dialog;
  return data;
}

int load_open_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_open_passes_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->option = object->ask_int(kOpenPasses) == kAlternate ? 1 : 0;
  return 1;
}

int store_open_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_open_passes_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) UI_PARAM_set_int_if_changed(*object, kOpenPasses, data->option == 1 ? kAlternate : kMaintain);
  return 1;
}

// Reasons 13 (chosen) and 10 (moved onto) alike: the hook hears the current
// value, then the picture of the direction.
int open_passes_option(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_open_passes_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  // The value is asked from the toolkit by entry index and not read from data->option, so the hook
  // and the picture do not depend on when the bound int is updated.
  const bool alternate = mtAskItemInt(cb->dialog, cb->index) == 1;
  // The hook gets the attribute's form, so menu option 1 is reported as 2 and option 0 as 1. The
  // cast from UI_CSTD_s to UI_PARAM_s holds only while the head is the first member of UI_PARAM_s.
  if (data->head.hook)
    data->head.hook(cb->dialog, reinterpret_cast<UI_PARAM_s*>(data->head.dialog), alternate ? kAlternate : kMaintain);
  UI_CSTD_preview_picture(cb->dialog, data->head.dialog, cb->index, alternate ? kPictureAlternate : kPictureMaintain);
  return 1;
}

int build_open_passes(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_open_passes_s*>(item ? item->data : nullptr);
  // A build answers the next free entry index. Without data it adds nothing and hands the index
  // back unchanged, so the item that follows takes the place.
  if (!data) return index;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "Open Passes");
  menu->options = {"Maintain cut direction", "Alternate cut direction"};
  menu->option_bitmaps = {"passes_maintain_cut", "passes_alternate_cut"};
  // The menu is bound to the int inside the item data, which load fills and store reads. The data
  // must therefore live as long as the entries.
  menu->int_value = &data->option;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED, MT_REASON_HOVER})
    MT_add_callback(menu, reason, open_passes_option, data);
  return index + 1;
}

// ---- Cut Between (4184) ---------------------------------------------------------------------

void* create_cut_between(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_cut_between_s, dialog);
  if (data) data->head.dialog = dialog;
  return data;
}

int load_cut_between(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_cut_between_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // The toggle knows only 0 and 1, so a stored 3 loads as 1, and 1 is also what store_cut_between
  // hands back for it.
  if (data && object) data->on = object->ask_int(kCutBetween) != 0 ? 1 : 0;
  return 1;
}

int store_cut_between(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_cut_between_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) UI_PARAM_set_int_if_changed(*object, kCutBetween, data->on != 0 ? 1 : 0);
  return 1;
}

// The hook hears value changes only, never a move onto the toggle.
int cut_between_toggle(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_cut_between_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  const bool on = mtAskItemInt(cb->dialog, cb->index) != 0;
  if (data->head.hook && call && call->reason == MT_REASON_VALUE_CHANGED)
    data->head.hook(cb->dialog, reinterpret_cast<UI_PARAM_s*>(data->head.dialog), on ? 1 : 0);
  // The picture follows both registered reasons, hover included; the reason test above guards just
  // the hook.
  UI_CSTD_preview_picture(cb->dialog, data->head.dialog, cb->index, on ? kPictureBetweenOn : kPictureBetweenOff);
  return 1;
}

int build_cut_between(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_cut_between_s*>(item ? item->data : nullptr);
  if (!data) return index;
  // Remembered for UI_PARAM_set_cut_between_sensitivity, which works from outside the build. A
  // rebuild at another position overwrites it, so the index belongs to the latest build.
  data->toggle_index = index;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Cut Between Levels");
  toggle->int_value = &data->on;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_HOVER}) MT_add_callback(toggle, reason, cut_between_toggle, data);
  return index + 1;
}

// ---- Cut Method (4112) ----------------------------------------------------------------------

void* create_cut_method(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(int, dialog); }

// One label for every dialog: builds never overlap.
char g_cut_method_label[UI_PARAM_kCutMethodLabelSize];

int build_cut_method(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (auto* data = static_cast<int*>(item ? item->data : nullptr)) *data = 0;
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // Tag 0 stands for no cut method, whether the attribute is undefined or holds 0. The definition
  // test comes first, so ask_tag is not called on a null object.
  const ZQS::Tag tag = pattern_defines(object, kCutMethod) ? object->ask_tag(kCutMethod) : 0;
  const ZQS::PARAM* method = tag != 0 ? CSO_ask_object_of_tag(tag) : nullptr;
  // The buffer holds 132 characters and the end. The fixed text takes 14 and the " : " 3, which
  // leaves 115 for the name; snprintf cuts a name of 120 characters by its last 5 and still ends
  // the text.
  if (method)
    std::snprintf(g_cut_method_label, sizeof g_cut_method_label, "%s : %s", kCutMethodLabel, method->name().c_str());
  else
    std::snprintf(g_cut_method_label, sizeof g_cut_method_label, "%s", kCutMethodLabel);
  // The label lies in static storage, so the text stays readable after the build returns, until
  // the next build of a Cut Method item writes over it.
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, g_cut_method_label);
  return index + 1;
}

// The user picks a record of the cut-method library; it is retrieved into
// the work part and becomes the operation's cut method. A record the part
// cannot take leaves the operation without one. The reload after the
// activation shows the new name.
int activate_cut_method(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!object) return 0;
  // No reference means nothing was chosen, and the operation keeps its present cut method. That
  // differs from a reference that cannot be retrieved, which clears it below.
  const std::optional<std::string> reference = UI_CUTMTHD_lib(object);
  if (!reference) return 0;
  ZQS::CUTMTHD_lib* library = ZQS::CUTMTHD_libFactory::no_retrieve(CONTEXT_ask_work_part());
  const ZQS::PARAM* method =
      library ? library->retrieve(CAM_ask_cut_method_interpreter(), reference->c_str(), "", 0) : nullptr;
  // A missing library and a failed retrieval both leave method null, so both write tag 0. The
  // change goes straight to the object here, which is why the item's load and store slots do
  // nothing.
  UI_PARAM_set_tag_if_changed(*object, kCutMethod, method ? method->GetTag() : 0);
  return 0;
}

// ---- Engage (4086) and Retract (4087) --------------------------------------------------------

struct MoveRow {
  int id;
  const char* text;
  // Both are attribute numbers, not values: load_move and store_move pass mode to the int calls
  // and distance to the length calls.
  int mode;
  int distance;
};
// Engage and Retract share one set of functions, and the item's id picks the row that tells them
// apart. A further move of this kind needs a row here as well as one in kCutPatternRows; without a
// row here its load, store and build do nothing.
constexpr MoveRow kMoves[] = {{UI_PARAM_ITEM_ENGAGE, "Engage", 240, 244}, {UI_PARAM_ITEM_RETRACT, "Retract", 250, 254}};

// Answers a pointer into the static table, which callers may keep, or null for an id of neither
// move.
const MoveRow* move_row(const UI_CSTD_custom_item_s* item) {
  for (const MoveRow& row : kMoves)
    if (row.id == pattern_item_id(item)) return &row;
  return nullptr;
}

void* create_move(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_engage_retract_s, dialog);
}

int load_move(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_engage_retract_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  const MoveRow* row = move_row(item);
  if (!data || !object || !row) return 1;
  data->option = object->ask_int(row->mode) == kToolAxisMode ? 1 : 0;
  data->distance = object->ask_length(row->distance);
  return 1;
}

int store_move(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_engage_retract_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  const MoveRow* row = move_row(item);
  if (!data || !object || !row) return 1;
  UI_PARAM_set_int_if_changed(*object, row->mode, data->option == 1 ? kToolAxisMode : kAutomaticMode);
  // The distance is written under "Automatic" too, although its field is greyed then, so the value
  // is not lost when the user returns to "Tool Axis".
  UI_PARAM_set_length_if_changed(*object, row->distance, data->distance);
  return 1;
}

// The distance applies only to a move along the tool axis.
int move_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_engage_retract_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  // The choice is put into the data at once, where move_field_created and store_move read it.
  data->option = mtAskItemInt(cb->dialog, cb->index);
  mtChangeItemSensitivity(cb->dialog, data->field_index, data->option == 1);
  return 1;
}

// Sets the field's first sensitivity. build_move leaves it open and move_chosen runs only on the
// user's action, so without this callback the distance would be live under "Automatic" when the
// dialog comes up.
int move_field_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_engage_retract_s*>(client);
  if (cb && cb->dialog && data) mtChangeItemSensitivity(cb->dialog, cb->index, data->option == 1);
  return 1;
}

int build_move(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_engage_retract_s*>(item ? item->data : nullptr);
  const MoveRow* row = move_row(item);
  if (!data || !row) return index;
  data->menu_index = index;
  // move_chosen hears about the menu but has to change the field, so it needs this index. Built at
  // 5, the menu is entry 5, the field entry 6, and the next item starts at 7.
  data->field_index = index + 1;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, row->text);
  menu->options = {"Automatic", "Tool Axis"};
  menu->int_value = &data->option;
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED}) MT_add_callback(menu, reason, move_chosen, data);
  MT_item_s* field = &entries[index + 1];
  UI_CAM_STATUS_add_real(field, &data->distance, "Distance", UI_PARAM_item_object(dialog), row->distance, row->id);
  MT_add_callback(field, MT_REASON_CREATED, move_field_created, data);
  return index + 2;
}

// ---- Rapto Offset (4196) --------------------------------------------------------------------

void* create_rapto(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_rapto_offset_s, dialog);
}

int load_rapto(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_rapto_offset_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->on = object->ask_int(kRaptoOn) != 0 ? 1 : 0;
  data->offset = object->ask_length(kRaptoOffset);
  return 1;
}

int store_rapto(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_rapto_offset_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  UI_PARAM_set_int_if_changed(*object, kRaptoOn, data->on == 1 ? 1 : 0);
  UI_PARAM_set_length_if_changed(*object, kRaptoOffset, data->offset);
  return 1;
}

int rapto_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_rapto_offset_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  data->on = mtAskItemInt(cb->dialog, cb->index);
  // Follows the toggle alone. While the item is greyed by attribute 351 the toggle is insensitive
  // as well, so the user cannot wake the field through it.
  mtChangeItemSensitivity(cb->dialog, data->field_index, data->on != 0);
  return 1;
}

int build_rapto(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_rapto_offset_s*>(item ? item->data : nullptr);
  if (!data) return index;
  // May be null: pattern_defines then answers false, the test below stops before ask_int, and the
  // item is built enabled. When attribute 351 is defined, the value 1 greys the item and other
  // values leave it live.
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // Greyed while the in-process workpiece is used in 3D.
  const bool enabled = !pattern_defines(object, kPatternUse3dIpw) || object->ask_int(kPatternUse3dIpw) != 1;
  data->toggle_index = index;
  data->field_index = index + 1;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Rapto Offset");
  toggle->int_value = &data->on;
  toggle->sensitive = enabled;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, rapto_toggled, data);
  MT_item_s* field = &entries[index + 1];
  UI_CAM_STATUS_add_real(field, &data->offset, "", object, kRaptoOffset, pattern_item_id(item));
  // The offset needs both conditions: with the toggle on but attribute 351 at 1, the toggle and
  // the field are both grey. The toggle's value must be loaded before the build for this to be
  // right.
  field->sensitive = data->on != 0 && enabled;
  // The field has no label of its own and is attached to the toggle, named here by its entry
  // index. An entry inserted between index and the toggle would break the pairing.
  mtVaAddExtendedAttributes(field, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, index}}});
  return index + 2;
}

// The slots are create, an unused one, load, store, build and activate. Engage and Retract have
// equal slots because their functions find the difference through move_row.
const UI_PARAM_item_row_s kCutPatternRows[] = {
    {UI_PARAM_ITEM_OPEN_PASSES,
     {create_open_passes, nullptr, load_open_passes, store_open_passes, build_open_passes, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_CUT_BETWEEN,
     {create_cut_between, nullptr, load_cut_between, store_cut_between, build_cut_between, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_CUT_METHOD,
     {create_cut_method, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, build_cut_method, activate_cut_method}},
    {UI_PARAM_ITEM_ENGAGE, {create_move, nullptr, load_move, store_move, build_move, activate_move}},
    {UI_PARAM_ITEM_RETRACT, {create_move, nullptr, load_move, store_move, build_move, activate_move}},
    {UI_PARAM_ITEM_RAPTO_OFFSET, {create_rapto, nullptr, load_rapto, store_rapto, build_rapto, UI_PARAM__act_generic}},
};

}  // namespace

// Inside this body the parameter hides the helper function of the same name.
const UI_PARAM_item_ops_s* UI_PARAM_find_cut_pattern_item(int pattern_item_id) { return UI_PARAM_find_item_row(kCutPatternRows, pattern_item_id); }

extern "C" {

int UI_PARAM_ask_cut_traverse_type(MT_dialog_s* handle, UI_PARAM_s* dialog) {
  UI_CSTD_s* head = dialog ? &dialog->head : nullptr;
  UI_CSTD_custom_item_s* item = head ? UI_CSTD_entry<49>(head)(head, UI_PARAM_ITEM_OPEN_PASSES) : nullptr;
  if (item && item->data) {
    // The menu is the item's first and only entry, so first_index is the menu itself. Without a
    // handle, or before the item is built, the toolkit cannot be asked and the item data answers.
    const int option = handle && item->first_index != UI_CSTD_kNoIndex
                           ? mtAskItemInt(handle, item->first_index)
                           : static_cast<UI_PARAM_open_passes_s*>(item->data)->option;
    return option == 1 ? kAlternate : kMaintain;
  }
  const ZQS::PARAM* object = dialog ? dialog->param : nullptr;
  // The attribute is returned as stored, already in the form 1 or 2 and needing no conversion. 0
  // is the answer when there is no dialog or no object.
  return object ? object->ask_int(kOpenPasses) : 0;
}

// Works on untyped data because UI_PARAM_hooked_item_s is the first member of both item structs.
// Data of another item, such as Engage, must not be passed: its leading ints would be overwritten.
// A null hook ends the notifications, since the callbacks test it before calling.
void UI_PARAM_set_cut_traverse_change_cb(void* item_data, UI_PARAM_change_hook_fn hook) {
  if (item_data) static_cast<UI_PARAM_hooked_item_s*>(item_data)->hook = hook;
}

void UI_PARAM_set_cut_between_change_cb(void* item_data, UI_PARAM_change_hook_fn hook) {
  UI_PARAM_set_cut_traverse_change_cb(item_data, hook);
}

PARAM_cut_between_method_t UI_PARAM_ask_cut_between_method(MT_dialog_s* handle, UI_PARAM_s* dialog) {
  UI_CSTD_s* head = dialog ? &dialog->head : nullptr;
  UI_CSTD_custom_item_s* item = head ? UI_CSTD_entry<49>(head)(head, UI_PARAM_ITEM_CUT_BETWEEN) : nullptr;
  if (item && item->data) {
    const int on = handle && item->first_index != UI_CSTD_kNoIndex
                       ? mtAskItemInt(handle, item->first_index)
                       : static_cast<UI_PARAM_cut_between_s*>(item->data)->on;
    return on != 0 ? PARAM_CUT_BETWEEN_ON : PARAM_CUT_BETWEEN_NONE;
  }
  const ZQS::PARAM* object = dialog ? dialog->param : nullptr;
  if (!pattern_defines(object, kCutBetween)) return PARAM_CUT_BETWEEN_NONE;
  // Here the stored number is cast as it is, so a 3 comes back as 3, while the toggle path answers
  // 0 or 1. Compare the result with PARAM_CUT_BETWEEN_NONE when on or off is the question.
  return static_cast<PARAM_cut_between_method_t>(object->ask_int(kCutBetween));
}

void UI_PARAM_set_cut_between_sensitivity(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive) {
  auto* data = static_cast<UI_PARAM_cut_between_s*>(item ? item->data : nullptr);
  // toggle_index means something only after a build, and first_index tells whether one has taken
  // place.
  if (handle && data && item->first_index != UI_CSTD_kNoIndex)
    mtChangeItemSensitivity(handle, data->toggle_index, sensitive);
}

}  // extern "C"
