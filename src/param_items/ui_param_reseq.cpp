/*
 * Builds dialog items for choosing a feature resequencing method, editing its parameters and
 * running it. The method menu writes its choice to the object at once, and its "Edit Parameters"
 * row ends the event loop so that the item's activation can open the matching sub-dialog. The
 * sub-dialogs run over the caller's object inside an undo mark, because their radio boxes also
 * write straight to that object. Item data is made by the create functions, loaded from the
 * object, and then shared with the toolkit through pointers and callback client data, so it has to
 * outlive the built entries.
 */
#include "param_items/ui_param_reseq.hpp"

#include <exception>
#include <iterator>
#include <utility>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"  // ERROR_decode
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_messages.hpp"
#include "platform/error.hpp"

namespace {

using ZQS::PARAM;

// Passed to the callback boundary as the source name for errors raised while a sub-dialog runs.
constexpr const char* kReseqSourceFile = "ui_param_reseq.cpp";
// Int attribute of the object that holds the chosen method, one of the kMethod values below.
constexpr int kReseqAttribute = 5500;
constexpr int kReseqAnswerOk = -2;
// The method values double as positions in the option menu of UI_PARAM__bld_featr_reseq: position
// 1 is "Minimizing Tool Travel", which the activation matches with kMethodTravel. Reordering the
// menu means changing these as well.
constexpr int kMethodNone = 0;
constexpr int kMethodTravel = 1;
constexpr int kMethodBanding = 2;
constexpr const char* kReseqPoolName = "UI_PARAM_feature_reseqence";

// ---------------------------------------------------------------------------
// Feature Resequence (4125)

struct ReseqData {
  // The menu edits this int through a pointer, so it holds the current choice between loading and
  // storing.
  int value;
  // Entry index of the "Edit Parameters" row, -1 until the item is built. Both the greying of the
  // row and the end of the event loop rely on it.
  int row_index;
  int row_value;
  // Kept because the toolkit callbacks receive only this data, and need the dialog to reach its
  // object.
  UI_CSTD_s* dialog;
};

// The cast is unchecked: the item must carry data made by UI_PARAM__cre_featr_reseq. A null item
// gives null, which the callers test.
ReseqData* reseq_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<ReseqData*>(item->data) : nullptr; }

// True for the traverse class itself and for its subclasses; a missing object counts as not
// traverse.
bool is_traverse_object(const PARAM* object) {
  if (!object) return false;
  return object->class_id() == CAM_CLASS_NCOPTIM_TRAV || OM_is_subclass(object->class_id(), CAM_CLASS_NCOPTIM_TRAV);
}

// Stores the new method on the object without waiting for the dialog to end, then greys or enables
// the edit row. Choosing 0 greys it, since there is no sub-dialog to open; 1 or 2 enables it.
int reseq_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ReseqData*>(client);
  if (!data || !cb || !call) return 1;
  data->value = call->int_value;
  if (PARAM* object = UI_PARAM_item_object(data->dialog)) object->set_int(kReseqAttribute, data->value);
  mtChangeItemSensitivity(cb->dialog, data->row_index, data->value != kMethodNone);
  return 1;
}

// "Edit Parameters" ends the event loop with the row's index: the dialog
// stores its values and activates the item.
int edit_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ReseqData*>(client);
  if (!data || !cb) return 1;
  data->row_value = call ? call->int_value : 0;
  mtEndEventLoop(cb->dialog, data->row_index);
  return 1;
}

// A traverse object always resequences: "None" cannot be chosen there.
int reseq_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<ReseqData*>(client);
  if (!data || !cb) return 1;
  if (is_traverse_object(UI_PARAM_item_object(data->dialog)))
    MT_set_option_sensitivity(cb->dialog, cb->index, 0, false);
  return 1;
}

// ---------------------------------------------------------------------------
// The method radio boxes (4133-4135): one int stored at once on a change.

struct RadioData {
  // The radio box edits this int in place, and load_radio and store_radio copy it from and to the
  // object.
  int value;
  // Copied from the RadioRow at creation, so the load, store and change functions can serve all
  // the method items without knowing which one they handle.
  int attribute;
  UI_CSTD_s* dialog;
};

// Fixed description of one method item. The same row must be given to create_radio and
// build_radio, otherwise the label shown and the attribute written would belong to different
// items.
struct RadioRow {
  int attribute;
  const char* label;
  const char* options[2];
};

constexpr RadioRow kLevelRow{5501, "Method", {"Standard", "##29Advanced"}};
constexpr RadioRow kBasedOnRow{5502, "Based On", {"Distance", "Tool Axis"}};
constexpr RadioRow kDistanceRow{5503, "Distance Method", {"Direct", "With Transition"}};

void* create_radio(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, const RadioRow& row) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(RadioData, dialog);
  if (!data) return nullptr;
  data->attribute = row.attribute;
  data->dialog = dialog;
  if (item) item->created = 1;
  return data;
}

RadioData* radio_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<RadioData*>(item->data) : nullptr; }

// Without an object the value stays as it was, and the answer is still 1.
int load_radio(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  RadioData* data = radio_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->value = object->ask_int(data->attribute);
  return 1;
}

int store_radio(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  RadioData* data = radio_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) object->set_int(data->attribute, data->value);
  return 1;
}

// Writes the object here as well as in store_radio, so code that reads the object while the dialog
// is still open, such as the "Resequence" button, finds the new setting.
int radio_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<RadioData*>(client);
  if (!data || !call) return 1;
  data->value = call->int_value;
  if (PARAM* object = UI_PARAM_item_object(data->dialog)) object->set_int(data->attribute, data->value);
  return 1;
}

// Fills one entry and returns the next free index: 3 gives 4. With no data or a negative index
// nothing is built and the index comes back unchanged.
int build_radio(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const RadioRow& row) {
  RadioData* data = radio_of(item);
  if (!data || index < 0) return index;
  MT_item_s& radio = entries[index];
  MT_initialize_item(&radio, MT_KIND_RADIO, row.label);
  radio.options = {row.options[0], row.options[1]};
  radio.int_value = &data->value;
  MT_add_callback(&radio, MT_REASON_VALUE_CHANGED, radio_changed, data);
  return index + 1;
}

// ---------------------------------------------------------------------------
// The sub-dialogs

struct SubDialog {
  const char* mark;
  const char* title;
  const char* cue;
  CAM_item_id_s items[5];
};

// Runs one sub-dialog: a new dialog of the caller's class over its object, in
// its own pool, under a visible undo mark that takes its changes back unless
// it ends with OK.
int run_sub_dialog(UI_PARAM_s* caller, SubDialog sub) {
  // Tested before the mark is set, so this early return leaves no mark behind.
  if (!caller || !caller->param) return UI_CAM_kAnswerCancel;
  const int mark = UNDO_set_mark(sub.mark);
  int answer = kReseqAnswerOk;
  // The dialog lives only inside this lambda, so it is destroyed before the display refresh and
  // any undo below.
  platform::callback_boundary(kReseqSourceFile, __LINE__, [&] {
    UI_PARAM_PoolDialog dialog(caller, kReseqPoolName);
    answer = UI_CAM_answer_of_toolkit(dialog.run(sub.items, static_cast<int>(std::size(sub.items)), sub.title, sub.cue));
  }, [&](host::Error error) {
    // The handler throws the error on, so it must refresh the display and delete the mark itself
    // rather than rely on the lines after the boundary.
    DSS_refresh_display();
    ZID_arssion_undo_mark(mark);
    UNDO_delete_mark(mark);
    throw error;
  });
  DSS_refresh_display();
  // Any answer but OK, Back included, takes the changes back. The undo has to come before the mark
  // is deleted, as it needs the mark to return to.
  if (answer != kReseqAnswerOk) UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  return answer;
}

// The array reference fixes the size at five: a longer id list does not compile, while a shorter
// one is filled up with zeros that would be set as item ids.
SubDialog sub_dialog(const char* mark, const char* title, const char* cue, const int (&ids)[5]) {
  SubDialog sub{mark, title, cue, {}};
  for (int k = 0; k < 5; ++k) UI_CSTD_set_item_id(&sub.items[k], ids[k], nullptr);
  return sub;
}

}  // namespace

int UI_PARAM_reseq_trav_dialog(UI_PARAM_s* dialog) {
  return run_sub_dialog(
      dialog, sub_dialog("Feature Reseq", "Minimizing Tool Travel", "Resequence", {4203, 4133, 4134, 4135, 4132}));
}

int UI_PARAM_reseq_band_dialog(UI_PARAM_s* dialog) {
  return run_sub_dialog(dialog, sub_dialog("Feature Banding", "Banding", "Banding", {4136, 4137, 4138, 1000, 4132}));
}

void* UI_PARAM__cre_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(ReseqData, dialog);
  if (!data) return nullptr;
  data->dialog = dialog;
  data->row_index = -1;
  return data;
}

int UI_PARAM__mto_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  ReseqData* data = reseq_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->value = object->ask_int(kReseqAttribute);
  return 1;
}

// Repeats what reseq_chosen has already written when the menu was changed; both take the same
// value, so the order does not matter.
int UI_PARAM__mfr_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  ReseqData* data = reseq_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) object->set_int(kReseqAttribute, data->value);
  return 1;
}

// Takes two entries, the menu and the button row directly below it, so the caller's array needs
// room for both. With index 6 the menu is entry 6, the row is entry 7 and 8 is returned.
int UI_PARAM__bld_featr_reseq(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  ReseqData* data = reseq_of(item);
  if (!data || index < 0) return index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Feature Resequence");
  menu.options = {"##816None", "Minimizing Tool Travel", "Banding"};
  menu.int_value = &data->value;
  MT_add_callback(&menu, MT_REASON_VALUE_CHANGED, reseq_chosen, data);
  MT_add_callback(&menu, MT_REASON_CREATED, reseq_created, data);
  MT_item_s& row = entries[index + 1];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Edit Parameters"};
  // Sets the starting state from the loaded value; reseq_chosen keeps it in step afterwards. The
  // value must therefore be loaded before the item is built.
  row.sensitive = data->value != kMethodNone;
  MT_add_callback(&row, MT_REASON_ACTIVATED, edit_pressed, data);
  data->row_index = index + 1;
  return index + 2;
}

// Picks the sub-dialog by the stored method, not by the answer passed in, and hands back that
// sub-dialog's answer. With "None" or missing data it answers OK and opens nothing.
int UI_PARAM__act_featr_reseq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  ReseqData* data = reseq_of(item);
  if (!data) return kReseqAnswerOk;
  if (data->value == kMethodTravel) return UI_PARAM_reseq_trav_dialog(UI_PARAM_of(dialog));
  if (data->value == kMethodBanding) return UI_PARAM_reseq_band_dialog(UI_PARAM_of(dialog));
  return kReseqAnswerOk;
}

void* UI_PARAM__cre_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_radio(dialog, item, kLevelRow);
}
int UI_PARAM__mto_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_radio(dialog, item); }
int UI_PARAM__mfr_reseq_level(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_radio(dialog, item); }
int UI_PARAM__bld_reseq_level(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_radio(entries, item, index, kLevelRow);
}

void* UI_PARAM__cre_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_radio(dialog, item, kBasedOnRow);
}
int UI_PARAM__mto_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_radio(dialog, item); }
int UI_PARAM__mfr_reseq_base_on(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_radio(dialog, item); }
int UI_PARAM__bld_reseq_base_on(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_radio(entries, item, index, kBasedOnRow);
}

void* UI_PARAM__cre_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_radio(dialog, item, kDistanceRow);
}
int UI_PARAM__mto_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_radio(dialog, item); }
int UI_PARAM__mfr_reseq_dist(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_radio(dialog, item); }
int UI_PARAM__bld_reseq_dist(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_radio(entries, item, index, kDistanceRow);
}

// This item has no data of its own: the dialog itself is the client data, and the callback casts
// it back to UI_CSTD_s.
int UI_PARAM__bld_apply_reseq(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  if (!entries || index < 0) return index;
  MT_item_s& button = entries[index];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Resequence");
  MT_add_callback(&button, MT_REASON_ACTIVATED, UI_PARAM__apply_reseq_cb, dialog);
  return index + 1;
}

int UI_PARAM__apply_reseq_cb(DLG_cb_data_s*, void* dialog, MT_call_data_s*) {
  PARAM* object = UI_PARAM_item_object(static_cast<UI_CSTD_s*>(dialog));
  if (!object) return 0;
  platform::callback_boundary("ui_param_ci_apply_reseq", __LINE__, [&] {
    FBM_resequence_features(object, UI_OPER_disp_message);
  }, [&](const host::Error& error) {
    // The warning is shown for every failure that reaches this handler, before the object is asked
    // whether it accepts the code. An accepted code ends here; any other is thrown on.
    mtWarningDialog("Feature Resequence Fail", {ERROR_decode(error.code())});
    if (!FBM_resequence_accepts(object, error.code())) throw error;
  });
  return 0;
}
