#include "param_items/ui_param_opt_geom.hpp"

#include <unordered_set>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "param_items/ui_param_action_row.hpp"

namespace {

using ZQS::PARAM;

enum End : int { kStart = 0, kEnd = 1 };

constexpr int kStartAttribute = 5231;
constexpr int kEndAttribute = 5232;
constexpr int kLeftOut = 116;  // a member operation left out of the group's optimisation
constexpr int kSelectionScope = 12;
constexpr int kFeatureClass = 16640;
constexpr int kFilterTypes[] = {2, 5, 6};
constexpr int kBackResponse = 1;
constexpr int kCancelResponse = 2;

struct OptGeomData {
  int first_index;
  int label_index;
  int row_index;
  int pressed;
  int end;
  int candidate_count;
  unsigned int* candidates;
  UI_CSTD_s* dialog;
  unsigned int picked_start;
  unsigned int picked_end;
};

OptGeomData* opt_geom_data_of(void* data) { return static_cast<OptGeomData*>(data); }

int attribute_of(const OptGeomData& data) { return data.end == kEnd ? kEndAttribute : kStartAttribute; }

// Whether a member is left out: attribute 116 true. Where the catalogue
// keeps 116 as the member's suppression expression, a member with an
// expression is suppressed and so left out.
bool left_out(const PARAM* member) {
  switch (PARAM_ask_att_by_index(member, kLeftOut)) {
    case ZQS::PARAM_ATT_LOGICAL: return member->ask_logical(kLeftOut);
    case ZQS::PARAM_ATT_STRING: return !member->ask_string(kLeftOut).empty();
    default: return false;
  }
}

// The feature geometries the candidates come from: the object's own, else
// those of an NC optimisation object's members that take part (the
// traverse group, which holds the operations, is one too).
std::vector<const ZQS::FBM_geom_data*> candidate_sources(const PARAM* object) {
  if (const ZQS::FBM_geom_data* own = FBM_ask_geom_data(object)) return {own};
  std::vector<const ZQS::FBM_geom_data*> sources;
  if (!CAM_is_of_class(object, CAM_CLASS_NCOPTIM) && !CAM_is_of_class(object, CAM_CLASS_NCOPTIM_TRAV)) return sources;
  for (int k = 0; k < NCOPTIM_ask_member_count(object); ++k) {
    const PARAM* member = NCOPTIM_ask_member(object, k);
    if (!member || left_out(member)) continue;
    if (const ZQS::FBM_geom_data* geometry = FBM_ask_geom_data(member)) sources.push_back(geometry);
  }
  return sources;
}

void fill_candidates(UI_CSTD_s* dialog, OptGeomData& data) {
  const PARAM* object = UI_PARAM_item_object(dialog);
  std::vector<unsigned int> all;
  for (const ZQS::FBM_geom_data* geometry : candidate_sources(object))
    for (unsigned int feature : geometry->ask_features(object)) all.push_back(feature);
  data.candidate_count = static_cast<int>(all.size());
  if (all.empty()) return;
  data.candidates = static_cast<unsigned int*>(
      UI_PARAM_alloc_item_data(dialog, all.size() * sizeof(unsigned int), __FILE__, __LINE__));
  if (!data.candidates) {
    data.candidate_count = 0;
    return;
  }
  for (std::size_t k = 0; k < all.size(); ++k) data.candidates[k] = all[k];
}

// The buttons follow the attribute of the end shown: nothing without it,
// Edit and Display with a feature held, and Select reading "Reselect" then.
void refresh_row(MT_dialog_s* handle, const OptGeomData& data) {
  if (!handle || data.row_index < 0) return;
  const PARAM* object = UI_PARAM_item_object(data.dialog);
  const int attribute = attribute_of(data);
  const bool defined = object && object->defines(attribute);
  const bool held = defined && object->ask_tag(attribute) != 0;
  UI_PARAM_refresh_action_row(handle, data.row_index, {held, held, defined, held});
}

int row_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && client) refresh_row(cb->dialog, *opt_geom_data_of(client));
  return 1;
}

int end_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  OptGeomData* data = opt_geom_data_of(client);
  if (!cb || !data || !call) return 1;
  data->end = call->int_value;
  refresh_row(cb->dialog, *data);
  return 1;
}

// Edit and Select end the event loop so that the item is activated; Display
// shows the held feature and leaves the dialog open.
int row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  OptGeomData* data = opt_geom_data_of(client);
  if (!cb || !data || !call) return 1;
  data->pressed = call->int_value;
  if (data->pressed != UI_PARAM_ACTION_DISPLAY) {
    mtEndEventLoop(cb->dialog, cb->index);
    return 1;
  }
  const PARAM* object = UI_PARAM_item_object(data->dialog);
  const int attribute = attribute_of(*data);
  if (object && object->defines(attribute) && object->ask_tag(attribute) != 0)
    MFM_feature_color_display(object->ask_tag(attribute), CP_ask_part_geom_color());
  return 1;
}

// What the feature selection works with while it runs: which candidate an
// entity belongs to is one look-up per source and one in the candidate set.
struct FeatureSelection {
  OptGeomData* data;
  std::vector<const ZQS::FBM_geom_data*> sources;
  std::unordered_set<unsigned int> candidates;

  unsigned int feature_of(tag_t entity) const {
    for (const ZQS::FBM_geom_data* source : sources) {
      const unsigned int feature = source->ask_feature_of_entity(entity);
      if (feature != 0 && candidates.contains(feature)) return feature;
    }
    return 0;
  }
  unsigned int& picked() { return data->end == kEnd ? data->picked_end : data->picked_start; }
};

bool selectable(tag_t entity, void* client) { return static_cast<FeatureSelection*>(client)->feature_of(entity) != 0; }

void selected(const std::vector<tag_t>& entities, void* client) {
  auto* selection = static_cast<FeatureSelection*>(client);
  if (entities.empty()) return;
  const unsigned int feature = selection->feature_of(entities.back());
  unsigned int& picked = selection->picked();
  if (feature == picked) return;
  if (picked != 0) MFM_feature_restore_display(picked);
  picked = feature;
  if (picked != 0) MFM_feature_color_display(picked, CP_ask_part_geom_color());
}

// Lets the user pick the feature of the current end among the candidates;
// answers the selection's response and the feature picked (the one held
// until another is picked).
int select_feature(OptGeomData& data, const PARAM* object, unsigned int* result) {
  FeatureSelection selection{&data, candidate_sources(object), {}};
  selection.candidates.insert(data.candidates, data.candidates + data.candidate_count);
  data.picked_start = object->ask_tag(kStartAttribute);
  data.picked_end = object->ask_tag(kEndAttribute);
  for (unsigned int feature : selection.candidates) DSS_HILT_highlight_object(feature);
  if (selection.picked() != 0) MFM_feature_color_display(selection.picked(), CP_ask_part_geom_color());

  SEL_class_selection_s request;
  request.scope = kSelectionScope;
  request.class_id = kFeatureClass;
  request.preselection_highlight = false;
  request.filter.all_types = false;
  request.filter.all_faces = true;
  request.filter.wires = false;
  request.filter.edges = false;
  request.filter.entity_types.assign(std::begin(kFilterTypes), std::end(kFilterTypes));
  request.selectable = selectable;
  request.selected = selected;
  request.data = &selection;
  // On every way out the picked feature shows its own display again, the
  // candidates lose their highlight and the picked features are cleared.
  struct Restore {
    FeatureSelection& selection;
    ~Restore() {
      if (selection.picked() != 0) MFM_feature_restore_display(selection.picked());
      for (unsigned int feature : selection.candidates) DSS_HILT_unhighlight_object(feature);
      selection.data->picked_start = selection.data->picked_end = 0;
    }
  } restore{selection};
  const int response = SEL_select_class("Select machining feature", request, nullptr);
  *result = selection.picked();
  return response;
}

}  // namespace

void* UI_PARAM__cre_optim_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(OptGeomData, dialog);
  if (!data) return nullptr;
  data->dialog = dialog;
  data->first_index = data->label_index = data->row_index = -1;
  fill_candidates(dialog, *data);
  return data;
}

int UI_PARAM__bld_optim_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  OptGeomData* data = opt_geom_data_of(item ? item->data : nullptr);
  if (!data || index < 0) return index;
  data->dialog = dialog;
  data->first_index = data->label_index = index;
  const int next = UI_CSTD_add_center_label(dialog, entries, "Geometry", index);
  MT_item_s& ends = entries[next];
  MT_initialize_item(&ends, MT_KIND_ICON_RADIO, "");
  ends.options = {"Start Feature", "End Feature"};
  ends.option_bitmaps = {"traceline_start_point", "traceline_end_point"};
  ends.int_value = &data->end;
  MT_add_callback(&ends, MT_REASON_VALUE_CHANGED, end_changed, data);
  UI_PARAM_init_action_row(entries[next + 1], &data->pressed, row_shown, row_pressed, data);
  data->row_index = next + 1;
  return next + 2;
}

int UI_PARAM__act_optim_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  OptGeomData* data = opt_geom_data_of(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object || data->pressed == UI_PARAM_ACTION_DISPLAY) return MT_ANSWER_OK;
  const int attribute = attribute_of(*data);
  if (!object->defines(attribute)) return MT_ANSWER_OK;
  if (data->pressed == UI_PARAM_ACTION_SELECT && object->ask_tag(attribute) != 0) {
    const int answer = MT_message_box(MT_MESSAGE_WARNING, "Reselect", {"Selected feature will be removed"},
                                      MT_buttons({0, 2}));
    if (answer != MT_ANSWER_OK) return MT_ANSWER_OK;
    object->set_tag(attribute, 0);
  }
  unsigned int picked = 0;
  const int response = select_feature(*data, object, &picked);
  if (response != kBackResponse && response != kCancelResponse) object->set_tag(attribute, picked);
  if (item) item->modified = 1;
  return MT_ANSWER_OK;
}
