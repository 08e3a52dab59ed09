/*
 * Offers the three aspects of the representative hole features in a row and opens a sub-dialog to
 * map the chosen one, and handles three smaller items that load their values from the PARAM object
 * and store them back. A press of Edit or Select ends the running event loop; the activation that
 * follows reads the pressed button and the aspect from the item data they share. It runs the
 * sub-dialog under an undo mark, so an answer other than OK, or a host error, takes the changes
 * back. The smaller items follow create, model-to, build and model-from, and write an attribute
 * only when its value differs.
 */
#include "param_items/ui_param_hole_geom_dialog.hpp"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_action_row.hpp"
#include "param_items/ui_param_hole_map.hpp"
#include "platform/error.hpp"

namespace {

using ZQS::PARAM;

// The numbers serve as the radio's option index, as index into kTitles and as argument of
// UI_PARAM_ask_param_map_index, so the order must be changed in all of these together.
enum Aspect : int { kTop = 0, kAxis = 1, kDepth = 2 };

// Ids that aspect_items puts into the sub-dialogs; kModelDepth is also passed to the two offset
// fields.
constexpr int kMapTop = 4151;
constexpr int kMapAxis = 4150;
constexpr int kMapDepth = 4152;
constexpr int kAxisType = 4164;
constexpr int kDepthType = 4165;
constexpr int kModelDepth = 4166;
constexpr int kHoleAxis = 4167;
constexpr int kMaxDepth = 4168;

constexpr const char* kMarkName = "PARAM Hole Geometry";
constexpr const char* kHoleGeomPoolName = "UI_PARAM__hole_geom_dialog";

UI_PARAM_ci_hole_geometry_s* geometry_of(void* data) { return static_cast<UI_PARAM_ci_hole_geometry_s*>(data); }

// An object without feature geometry data gives an empty list, so callers treat it like one
// without features.
std::vector<unsigned int> representatives(const PARAM* object) {
  const ZQS::FBM_geom_data* geometry = FBM_ask_geom_data(object);
  return geometry ? geometry->ask_representative_features(object) : std::vector<unsigned int>{};
}

// One mapped feature is enough: with ten representative features of which only the third is
// mapped, the answer is true.
bool any_mapped(const PARAM* object, int aspect) {
  const ZQS::FBM_geom_data* geometry = FBM_ask_geom_data(object);
  if (!geometry) return false;
  const PARAM_map_index_e index = UI_PARAM_ask_param_map_index(aspect);
  for (unsigned int feature : geometry->ask_representative_features(object))
    if (geometry->ask_mapped_object(object, feature, index) != NULL_TAG) return true;
  return false;
}

// The button row follows what the features hold for the aspect: without
// representative features nothing can be done; Edit and Display need a
// mapped object, and Select then reads "Reselect".
void refresh_row(MT_dialog_s* handle, const UI_PARAM_ci_hole_geometry_s& data) {
  // row_index stays -1 until the item has been built, and there is then no row to refresh.
  if (!handle || data.row_index < 0) return;
  const PARAM* object = UI_PARAM_item_object(data.dialog);
  const bool features = !representatives(object).empty();
  const bool mapped = features && any_mapped(object, data.aspect);
  UI_PARAM_refresh_action_row(handle, data.row_index, {mapped, mapped, features, mapped});
}

// The build has no dialog handle, so the first sensitivities are set from here.
int row_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && client) refresh_row(cb->dialog, *geometry_of(client));
  return 1;
}

// The aspect is stored before the refresh because refresh_row reads it from the data: going from a
// mapped Hole Top to an unmapped Hole Depth turns Edit and Display off.
int aspect_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_ci_hole_geometry_s* data = geometry_of(client);
  if (!cb || !data || !call) return 1;
  data->aspect = call->int_value;
  refresh_row(cb->dialog, *data);
  return 1;
}

// Edit and Select end the event loop so that the item is activated; Display
// shows the mapped objects and leaves the dialog open.
int row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_ci_hole_geometry_s* data = geometry_of(client);
  if (!cb || !data || !call) return 1;
  PARAM* object = UI_PARAM_item_object(data->dialog);
  // Without representative features a press has no effect and the dialog stays open.
  if (representatives(object).empty()) return 1;
  data->pressed = call->int_value;
  if (data->pressed == UI_PARAM_ACTION_DISPLAY) {
    UI_PARAM_display_map_objects(object, UI_PARAM_ask_param_map_index(data->aspect));
    return 1;
  }
  // The loop ends at this row's index; UI_PARAM__act_hole_geometry then finds the button in
  // `pressed`.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// Forgets every representative feature's mapping of the aspect.
void reset_mappings(PARAM* object, int aspect) {
  // Every representative feature is reset for the one aspect, mapped or not; mappings of the other
  // two aspects stay.
  ZQS::FBM_geom_data* geometry = FBM_ask_geom_data(object);
  if (!geometry) return;
  const PARAM_map_index_e index = UI_PARAM_ask_param_map_index(aspect);
  for (unsigned int feature : geometry->ask_representative_features(object))
    geometry->reset_mapping(object, feature, index);
}

// The sub-dialog under its mark. Select's reset of the mappings is made
// after the mark is set, so that leaving the sub-dialog by Cancel or Back
// brings the mappings back as well.
int run_under_mark(CAM_item_id_s* items, int count, UI_PARAM_s* dialog, const char* title, int reset_aspect) {
  // Checked before the mark is set, so this early answer leaves no mark behind.
  if (!dialog) return MT_ANSWER_CANCEL;
  const int mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, kMarkName);
  // Declared outside the two functions below because the error branch has to close the same
  // dialog.
  std::unique_ptr<UI_PARAM_PoolDialog> sub;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    // -1 means no reset; 0, 1 and 2 name the aspect whose mappings go.
    if (reset_aspect >= 0) reset_mappings(dialog->param, reset_aspect);
    sub = std::make_unique<UI_PARAM_PoolDialog>(dialog, kHoleGeomPoolName);
    const int answer = sub->run(items, count, title, nullptr);
    // The mapping items highlight the feature they show and leave it highlighted when their menu
    // is destroyed, so the representative features are unhighlighted here.
    UI_PARAM_highlight_rep_features(dialog, false);
    sub->destroy();
    DSS_refresh_display();
    // Only OK keeps the changes. The mark itself is deleted on either answer, after the undo that
    // needs it.
    if (answer != MT_ANSWER_OK) UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_mark(mark, nullptr);
    return answer;
  }, [&](host::Error error) {
    // The mark is undone and deleted before the error goes on to the caller, so the error path
    // leaves no mark either.
    UI_ZID_arssion_undo_mark(mark);
    sub.reset();
    DSS_refresh_display();
    UNDO_ZQ_delete_mark(mark, nullptr);
    throw error;
  });
}

// The items of an aspect's sub-dialog; empty for an aspect that has none.
std::vector<int> aspect_items(const PARAM* object, int aspect) {
  // The order of the ids is the order of the entries in the sub-dialog.
  switch (aspect) {
    case kTop: return {kMapTop};
    case kAxis: return {kAxisType, UI_CSTD_ITEM_SEPARATOR, kMapAxis, UI_CSTD_ITEM_SEPARATOR, kHoleAxis};
    case kDepth: {
      std::vector<int> ids;
      // Only objects of this class get Use Model Depth in front: their list has six ids, 4166,
      // separator, 4165, 4152, separator, 4168, while other objects get the last four.
      if (CAM_is_of_class(object, CAM_CLASS_HMOP)) ids = {kModelDepth, UI_CSTD_ITEM_SEPARATOR};
      ids.insert(ids.end(), {kDepthType, kMapDepth, UI_CSTD_ITEM_SEPARATOR, kMaxDepth});
      return ids;
    }
    default: return {};
  }
}

// Indexed by aspect. The activation gets here only with a non-empty item list, which limits the
// index to 0 to 2.
constexpr const char* kTitles[] = {"Hole Top", "Hole Axis", "Hole Depth"};

// ---- Hole Axis, Use Model Depth, Use User Defined Tool Path ----------------------------

constexpr int kHoleAxisAttribute = 5206;
constexpr int kModelDepthAttribute = 5219;
// These two are read and written as lengths, whereas 5219 is an integer and 5228 a logical.
constexpr int kBlindOffset = 852;
constexpr int kThruOffset = 851;
constexpr int kUserDefinedPath = 5228;

// The three toolkit fields point straight into this array, so the data has to stay in place while
// the dialog runs.
struct HoleAxisData {
  double ijk[3];
};

// The entries edit `rule`, `blind` and `thru`; `shown` is only the reference that tells model-from
// whether the rule was changed.
struct ModelDepthData {
  int rule;
  int shown;  // the rule shown at load: a stored value that is no rule shows "Always" and is kept
  double blind;
  double thru;
};

// One value for every dialog that shows Use User Defined Tool Path.
int& user_defined_path_value() {
  // Static, so the address given to the toolkit stays valid after any one dialog has gone. The
  // last load decides what all of them show.
  static int value = 0;
  return value;
}

}  // namespace

void* UI_PARAM__cre_hole_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_ci_hole_geometry_s, dialog);
  // -1 marks entries that are not built yet; refresh_row relies on it.
  data->first_index = data->label_index = data->row_index = -1;
  data->dialog = dialog;
  return data;
}

// Lays out label, aspect icons and button row, and answers the first free index. If the label
// takes entry 5 and answers 6, the icons are at 6, the row is at 7 and the answer is 8.
int UI_PARAM__bld_hole_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_hole_geometry_s* data = geometry_of(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  data->first_index = data->label_index = index;
  const int next = UI_CSTD_add_center_label(dialog, entries, "Geometry", index);
  MT_item_s& aspects = entries[next];
  MT_initialize_item(&aspects, MT_KIND_ICON_RADIO, "");
  // The option order has to match Aspect, since the chosen index is stored as the aspect.
  aspects.options = {"Hole Top", "Hole Axis", "Hole Depth"};
  aspects.option_bitmaps = {"hole_top", "hole_axis", "hole_depth"};
  aspects.int_value = &data->aspect;
  MT_add_callback(&aspects, MT_REASON_VALUE_CHANGED, aspect_changed, data);
  UI_PARAM_init_action_row(entries[next + 1], &data->pressed, row_shown, row_pressed, data);
  data->row_index = next + 1;
  return next + 2;
}

int UI_PARAM__act_hole_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  // Set before any check, so the item counts as modified even if no sub-dialog opens or the user
  // cancels it.
  if (item) item->modified = 1;
  UI_PARAM_ci_hole_geometry_s* data = geometry_of(item ? item->data : nullptr);
  // Display was already served in row_pressed and needs no sub-dialog.
  if (!data || !dialog || data->pressed == UI_PARAM_ACTION_DISPLAY) return MT_ANSWER_OK;
  const std::vector<int> ids = aspect_items(UI_PARAM_item_object(dialog), data->aspect);
  if (ids.empty()) return MT_ANSWER_OK;
  std::vector<CAM_item_id_s> list(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // Sized like the label of the list entry that receives it, and empty to begin with.
    char label[sizeof(list[k].label)] = "";
    UI_PARAM_ask_label(ids[k], label);
    UI_CSTD_set_item_id(&list[k], ids[k], label);
  }
  // Select resets the mappings once, under the sub-dialog's mark.
  const int reset_aspect = data->pressed == UI_PARAM_ACTION_SELECT ? data->aspect : -1;
  // Done after reset_aspect is taken from it: a later activation without a new press then edits
  // and does not reset the mappings again.
  data->pressed = UI_PARAM_ACTION_EDIT;
  return run_under_mark(list.data(), static_cast<int>(list.size()), UI_PARAM_of(dialog), kTitles[data->aspect],
                        reset_aspect);
}

int UI_PARAM_hole_geom_dialog(CAM_item_id_s* items, int count, UI_PARAM_s* dialog, UI_CSTD_trailer_fn,
                              const char* title) {
  // -1 keeps the existing mappings; the caller's items are run as they are.
  return run_under_mark(items, count, dialog, title, -1);
}

void* UI_PARAM__cre_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(HoleAxisData, dialog);
}

int UI_PARAM__mto_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<HoleAxisData*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  const ZQS::Point3 axis = object->ask_point(kHoleAxisAttribute);
  for (int k = 0; k < 3; ++k) data->ijk[k] = axis[k];
  return 1;
}

int UI_PARAM__mfr_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<HoleAxisData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // The vector is compared and stored as a whole: with (0, 0, 1) stored, typing 1 into J writes
  // (0, 1, 1), and leaving the fields alone writes nothing.
  const ZQS::Point3 typed{data->ijk[0], data->ijk[1], data->ijk[2]};
  if (typed != object->ask_point(kHoleAxisAttribute)) object->set_point(kHoleAxisAttribute, typed);
  return 1;
}

// Takes three consecutive entries, one for each component, or none when the item has no data.
int UI_PARAM__bld_hole_axis(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<HoleAxisData*>(item ? item->data : nullptr);
  if (!data) return index;
  constexpr const char* kLabels[] = {"I", "J", "K"};
  for (int k = 0; k < 3; ++k) {
    MT_initialize_item(&entries[index + k], MT_KIND_REAL, kLabels[k]);
    entries[index + k].real_value = &data->ijk[k];
  }
  return index + 3;
}

void* UI_PARAM__cre_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(ModelDepthData, dialog);
}

int UI_PARAM__mto_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<ModelDepthData*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return MT_ANSWER_OK;
  // Only a stored 1 is "Rule". A stored 7 sets both `rule` and `shown` to 0.
  data->rule = data->shown = object->ask_int(kModelDepthAttribute) == 1 ? 1 : 0;
  data->blind = object->ask_length(kBlindOffset);
  data->thru = object->ask_length(kThruOffset);
  return MT_ANSWER_OK;
}

int UI_PARAM__mfr_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<ModelDepthData*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return MT_ANSWER_OK;
  // Compared with what was shown, not with the attribute: after a stored 7 an untouched menu
  // leaves 7 in place, while choosing "Rule" writes 1.
  if (data->rule != data->shown) object->set_int(kModelDepthAttribute, data->rule);
  // The offsets are compared with the attribute's present value, so an unchanged length is not
  // written again.
  if (UI_PARAM_differs(data->blind, object->ask_length(kBlindOffset))) object->set_length(kBlindOffset, data->blind);
  if (UI_PARAM_differs(data->thru, object->ask_length(kThruOffset))) object->set_length(kThruOffset, data->thru);
  return MT_ANSWER_OK;
}

int UI_PARAM__bld_use_model_depth(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<ModelDepthData*>(item ? item->data : nullptr);
  if (!data) return index;
  PARAM* object = UI_PARAM_item_object(dialog);
  MT_item_s& rule = entries[index];
  MT_initialize_item(&rule, MT_KIND_OPTION_MENU, "Use Model Depth");
  // The option index is the stored rule, 0 for "Always" and 1 for "Rule".
  rule.options = {"Always", "Rule"};
  rule.int_value = &data->rule;
  UI_CAM_STATUS_add_real(&entries[index + 1], &data->blind, "Blind Offset", object, kBlindOffset, kModelDepth);
  UI_CAM_STATUS_add_real(&entries[index + 2], &data->thru, "Thru Offset", object, kThruOffset, kModelDepth);
  return index + 3;
}

// Nothing is allocated; the item data is the address of the shared value, and the functions below
// therefore ignore the item.
void* UI_PARAM__cre_user_defined_path(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return &user_defined_path_value(); }

int UI_PARAM__mto_user_defined_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // Without an object the value of the previous load stays.
  if (const PARAM* object = UI_PARAM_item_object(dialog))
    user_defined_path_value() = object->ask_logical(kUserDefinedPath) ? 1 : 0;
  return MT_ANSWER_OK;
}

int UI_PARAM__mfr_user_defined_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  PARAM* object = UI_PARAM_item_object(dialog);
  // The toggle's integer is reduced to a bool first, so any value other than 0 compares as on.
  const bool on = user_defined_path_value() != 0;
  if (object && object->ask_logical(kUserDefinedPath) != on) object->set_logical(kUserDefinedPath, on);
  return MT_ANSWER_OK;
}

int UI_PARAM__bld_user_defined_path(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Use User Defined Tool Path");
  entries[index].int_value = &user_defined_path_value();
  return index + 1;
}
