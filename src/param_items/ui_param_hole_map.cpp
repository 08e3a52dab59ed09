/*
 * Finds, displays and highlights objects mapped to hole features, and runs the items in which the
 * user goes from feature to feature and picks a point or a vector for each. Creation collects the
 * features and the first one's mapped object, the build adds a method menu and the buttons, and
 * the setup callback starts the selection. From then on each pick goes straight into the feature
 * geometry data. All callbacks share one item data, in which feature index, feature and current
 * object must change together, because the pick filter and the button sensitivities are worked out
 * from them.
 */
#include "param_items/ui_param_hole_map.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// No feature geometry data gives an empty list, the same as no features.
std::vector<unsigned int> representative_features(const ZQS::PARAM* object) {
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(object);
  return data ? data->ask_representative_features(object) : std::vector<unsigned int>{};
}

}  // namespace

// Either output may be null. The array comes from malloc and no pointer to it is kept here, so the
// caller has to release it with free; with no features it is null and the count is 0.
void UI_PARAM_ask_representative_features(ZQS::PARAM* object, int* count, unsigned int** tags) {
  const std::vector<unsigned int> features = representative_features(object);
  if (count) *count = static_cast<int>(features.size());
  if (!tags) return;
  *tags = nullptr;
  if (features.empty()) return;
  *tags = static_cast<unsigned int*>(std::malloc(features.size() * sizeof(unsigned int)));
  if (!*tags) throw std::bad_alloc();
  std::copy(features.begin(), features.end(), *tags);
}

// The aspects 0, 1 and 2 have an index; any other number, such as 3, gives PARAM_MAP_INDEX_NONE.
PARAM_map_index_e UI_PARAM_ask_param_map_index(int aspect) {
  switch (aspect) {
    case 0: return PARAM_MAP_INDEX_TOP;
    case 1: return PARAM_MAP_INDEX_AXIS;
    case 2: return PARAM_MAP_INDEX_DEPTH;
    default: return PARAM_MAP_INDEX_NONE;
  }
}

// Features without a mapped object for this index are passed over.
void UI_PARAM_display_map_objects(ZQS::PARAM* object, PARAM_map_index_e index) {
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(object);
  if (!data) return;
  for (unsigned int feature : data->ask_representative_features(object))
    if (const tag_t mapped = data->ask_mapped_object(object, feature, index); mapped != NULL_TAG)
      SO_temp_display(mapped, -1, 0, 0);
}

// Covers the representative features only, whereas the mapping items walk through the list of
// ask_features.
void UI_PARAM_highlight_rep_features(UI_PARAM_s* dialog, bool on) {
  if (!dialog) return;
  for (unsigned int feature : representative_features(dialog->param)) {
    if (on)
      DSS_HILT_highlight_object(feature);
    else
      DSS_HILT_unhighlight_object(feature);
  }
}

// ---- the mapping items -----------------------------------------------------------------

namespace {

using Data = UI_PARAM_ci_fbm_map_data_s;

// The kinds are 0 top, 1 axis and 2 depth, the numbers of the aspects. Only kind 1 maps a vector,
// the others map a point.
constexpr int kAxisKind = 1;
// The builds pass the lengths 4 and 3 as plain numbers, so a method added here needs its count
// changed there.
constexpr int kPointMethods[] = {6, 4, 2, 3};
constexpr int kVectorMethods[] = {0, 3, 5};
constexpr const char* kPointPrompt = "Select a point from a highlighted feature";
constexpr const char* kVectorPrompt = "Select a vector from a highlighted feature";
constexpr int kMcsAttribute = 59;

Data* map_data(void* data) { return static_cast<Data*>(data); }
bool is_axis(const Data& d) { return d.kind == kAxisKind; }
const char* prompt_of(const Data& d) { return is_axis(d) ? kVectorPrompt : kPointPrompt; }
ZQS::PARAM* object_of(const Data& d) { return UI_PARAM_item_object(d.dialog); }

// Starts at the first feature with whatever is mapped to it. Without geometry data or features the
// item data is still answered, and the builds recognise that case by the feature count.
void* create_map(UI_CSTD_s* dialog, int kind) {
  Data* d = UI_PARAM_NEW_ITEM_DATA(Data, dialog);
  // reverse_index keeps its -1 in the point items, which have no such button; set_sensitivities
  // tests for it.
  d->menu_index = d->reverse_index = d->remove_index = d->left_index = d->right_index = d->next_index = -1;
  d->dialog = dialog;
  d->kind = kind;
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  d->geometry = FBM_ask_geom_data(object);
  if (!d->geometry) return d;
  const std::vector<unsigned int> features = d->geometry->ask_features(object);
  if (features.empty()) return d;
  d->features = static_cast<unsigned int*>(
      UI_PARAM_alloc_item_data(dialog, features.size() * sizeof(unsigned int), __FILE__, __LINE__));
  // Copied into memory of the dialog, because the vector ends with this function while move reads
  // the tags later.
  std::copy(features.begin(), features.end(), d->features);
  d->feature_count = static_cast<int>(features.size());
  d->feature = features.front();
  d->feature_index = 0;
  d->current = d->geometry->ask_mapped_object(object, d->feature, kind);
  return d;
}

// Only objects of the current feature can be picked.
int on_current_feature(tag_t candidate, void* data) {
  const Data* d = map_data(data);
  // The feature is read at each call, so after a move the running selection accepts objects of the
  // new feature without being started again.
  return d && d->geometry && d->feature != 0 && d->geometry->contains(d->feature, candidate) ? 1 : 0;
}

// Remove and Reverse need a mapped object, the arrows a neighbour to go to. With three features,
// index 0 allows only right, index 1 both and index 2 only left; a single feature allows neither.
void set_sensitivities(const Data& d) {
  // There is no handle before the dialog is shown or after its menu is destroyed.
  if (!d.handle) return;
  const bool mapped = d.current != NULL_TAG;
  const bool several = d.feature_count >= 2;
  mtChangeItemSensitivity(d.handle, d.remove_index, mapped);
  if (d.reverse_index >= 0) mtChangeItemSensitivity(d.handle, d.reverse_index, mapped);
  mtChangeItemSensitivity(d.handle, d.left_index, several && d.feature_index > 0);
  mtChangeItemSensitivity(d.handle, d.right_index, several && d.feature_index < d.feature_count - 1);
}

// Declared ahead because reactivate hands it to the selection and it calls reactivate itself.
void picked(tag_t made, void* data);

void reactivate(Data& d) {
  UI_SEL_deactivate(&d.frame);
  UI_SEL_activate(&d.frame, prompt_of(d), picked, &d);
}

// Every member's direction of the current feature is reversed, the
// current one included.
void reverse_directions(Data& d) {
  if (d.current == NULL_TAG || !d.geometry) return;
  // The temporary display is taken away before the flip and drawn again after it, so that the
  // screen shows the new direction.
  SO_temp_display_delete(d.current, -1, true);
  for (tag_t member : d.geometry->ask_members(object_of(d), d.feature))
    if (const tag_t direction = d.geometry->ask_member_mapped_object(member, d.kind); direction != NULL_TAG)
      DIRR_flip_direction(direction);
  SO_temp_display(d.current, -1, 0, 0);
}

// A direction along the MCS Z axis is kept as picked. Compared within the
// number tolerance: a computed +Z that misses 1.0 by rounding still counts.
bool aligned_with_mcs(const Data& d) {
  // Where no comparison is possible (no MCS, nothing mapped, no matrix, or a vector too short to
  // unitize) the answer is true, which leaves the pick unreversed.
  const ZQS::PARAM* object = object_of(d);
  const tag_t mcs = object && object->defines(kMcsAttribute) ? object->ask_tag(kMcsAttribute) : 0;
  double origin[3], matrix[9];
  if (mcs == 0 || d.current == NULL_TAG || !CSYS_ask_origin_and_matrix(mcs, origin, matrix)) return true;
  double vector[3], unit[3], length = 0.0;
  DIRR_ask_direction(d.current, vector);
  if (VEC3_unitize(vector, EQ_ask_number_tolerance(), &length, unit) != 0) return true;
  // Elements 6 to 8 of the matrix are the Z axis. With Z at (0, 0, 1), a picked (0, 0, 5) becomes
  // (0, 0, 1) and gives 1, so it is kept; (0, 0, -5) gives -1 and picked reverses it.
  const double dot = unit[0] * matrix[6] + unit[1] * matrix[7] + unit[2] * matrix[8];
  return dot >= 1.0 - EQ_ask_number_tolerance();
}

void picked(tag_t made, void* data) {
  Data* d = map_data(data);
  if (!d || !d->geometry || made == NULL_TAG) return;
  ZQS::PARAM* object = object_of(*d);
  // A feature holds one current object for the kind, so the old one leaves the display and the
  // mapping first. start_mapping is called only for a point where nothing was mapped.
  if (d->current != NULL_TAG) {
    SO_temp_display_delete(d->current, -1, true);
    d->geometry->remove_object(object, d->feature, d->kind, d->current);
  } else if (!is_axis(*d)) {
    d->geometry->start_mapping(object, d->feature, d->kind);
  }
  // Set before the steps below, since aligned_with_mcs and reverse_directions work on `current`.
  d->current = made;
  if (!is_axis(*d)) SO_temp_display(made, -1, 0, 0);
  // The mapping has to exist before a reversal, because reverse_directions finds the directions to
  // flip by asking each member for its mapped object.
  d->geometry->map_object(object, d->feature, d->kind, made);
  if (is_axis(*d)) {
    if (!aligned_with_mcs(*d)) reverse_directions(*d);
    SO_temp_display(made, -1, 0, 0);
  }
  // The selection is started afresh, so the user can pick again and replace this object.
  reactivate(*d);
  set_sensitivities(*d);
}

int show_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  Data* d = map_data(client);
  if (!cb || !d) return 1;
  DSS_HILT_highlight_object(d->feature);
  if (d->current != NULL_TAG) SO_temp_display(d->current, -1, 0, 0);
  // Stored before set_sensitivities, which does nothing without a handle.
  d->handle = cb->dialog;
  if (!is_axis(*d)) UI_POINT_set_base_mode_cb(&d->frame, -1);
  reactivate(*d);
  set_sensitivities(*d);
  return 1;
}

// The dialog goes: its selection ends with it.
int menu_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (Data* d = map_data(client)) {
    UI_SEL_deactivate(&d->frame);
    // From here on set_sensitivities leaves the destroyed dialog's entries alone.
    d->handle = nullptr;
  }
  return 1;
}

int point_method_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  Data* d = map_data(client);
  if (!cb || !d || !call) return 1;
  // The selection is stopped while the method changes and started again with the new one. If it
  // cannot be started, the event loop ends at the menu's index.
  UI_SEL_deactivate(&d->frame);
  UI_POINT_set_base_mode_cb(&d->frame, call->int_value);
  if (UI_SEL_activate(&d->frame, prompt_of(*d), picked, d) != 0) mtEndEventLoop(cb->dialog, d->menu_index);
  return 1;
}

int remove_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  Data* d = map_data(client);
  if (!d || !d->geometry) return 1;
  if (d->current != NULL_TAG) {
    SO_temp_display_delete(d->current, -1, true);
    // remove_object still needs the tag, so `current` is cleared only afterwards. The next pick
    // then counts as a first one.
    d->geometry->remove_object(object_of(*d), d->feature, d->kind, d->current);
    d->current = NULL_TAG;
  }
  set_sensitivities(*d);
  return 1;
}

int reverse_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  Data* d = map_data(client);
  if (!d) return 1;
  // Does nothing when no vector is mapped.
  reverse_directions(*d);
  set_sensitivities(*d);
  return 1;
}

// A step outside the list is refused: with three features and index 2, +1 gives 3 and nothing
// changes. Otherwise highlight and temporary display pass from the old feature to the new one.
void move(Data& d, int step) {
  const int to = d.feature_index + step;
  if (d.feature_count < 2 || to < 0 || to >= d.feature_count || !d.geometry) return;
  DSS_HILT_unhighlight_object(d.feature);
  // Must come before `current` is overwritten, as the tag of the displayed object would be lost.
  if (d.current != NULL_TAG) SO_temp_display_delete(d.current, -1, true);
  d.feature_index = to;
  d.feature = d.features[to];
  d.current = d.geometry->ask_mapped_object(object_of(d), d.feature, d.kind);
  DSS_HILT_highlight_object(d.feature);
  if (d.current != NULL_TAG) SO_temp_display(d.current, -1, 0, 0);
  set_sensitivities(d);
}

int left_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (Data* d = map_data(client)) move(*d, -1);
  return 1;
}

int right_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (Data* d = map_data(client)) move(*d, +1);
  return 1;
}

// Answers the index it was given, so that the caller can keep it for the sensitivities.
int add_button_row(MT_item_s* entries, int index, const char* label, UI_CSTD_callback_fn fn, int* value, Data* d) {
  MT_item_s& row = entries[index];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {label};
  row.int_value = value;
  MT_add_callback(&row, MT_REASON_ACTIVATED, fn, d);
  return index;
}

int add_arrow(MT_item_s* entries, int index, const char* label, const char* bitmap, UI_CSTD_callback_fn fn, Data* d) {
  MT_item_s& button = entries[index];
  MT_initialize_item(&button, MT_KIND_BUTTON, label);
  button.pixmap = bitmap;
  MT_add_callback(&button, MT_REASON_ACTIVATED, fn, d);
  return index;
}

// Remove, Move Left and Move Right from `index` on; answers the index after.
int add_walk_buttons(MT_item_s* entries, int index, Data* d) {
  // Starting at 11, Remove is at 11, the arrows are at 12 and 13, and 14 is answered.
  d->remove_index = add_button_row(entries, index, "Remove", remove_cb, &d->remove_value, d);
  d->left_index = add_arrow(entries, index + 1, "Move Left", UI_CAM_kLeftArrow, left_cb, d);
  d->right_index = add_arrow(entries, index + 2, "Move Right", UI_CAM_kRightArrow, right_cb, d);
  d->next_index = index + 3;
  return d->next_index;
}

}  // namespace

// The last argument is the kind, fixed for each item: 0 and 2 take a point, 1 takes a vector.
void* UI_PARAM__cre_fbm_smart_point_top(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return create_map(dialog, 0); }
void* UI_PARAM__cre_fbm_smart_point_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return create_map(dialog, 2); }
void* UI_PARAM__cre_fbm_smart_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return create_map(dialog, 1); }

// Takes four entries, the menu and the three walking buttons: from index 20 it answers 24. Without
// features it takes none.
int UI_PARAM__bld_fbm_smart_point(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  Data* d = map_data(item ? item->data : nullptr);
  if (!d || d->feature_count == 0) return index;
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  d->menu_index = index;
  UI_POINT_add_menu(entries, index, "Point Method", kPointMethods, 4, &options, on_current_feature, d, &d->frame);
  // A method chosen: reported as a value change, confirmed with reason 13.
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(&entries[index], reason, point_method_cb, d);
  MT_add_callback(&entries[index], MT_REASON_DESTROYED, menu_destroyed, d);
  // Highlighting and selection wait for the setup reason, because show_cb needs the dialog handle.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, show_cb, d);
  return add_walk_buttons(entries, index + 1, d);
}

// Takes five entries, one more than the point item for Reverse Direction: from index 20, Reverse
// is at 21, Remove at 22, and 25 is answered.
int UI_PARAM__bld_fbm_smart_vector(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  Data* d = map_data(item ? item->data : nullptr);
  if (!d || d->feature_count == 0) return index;
  UI_DIRR_options_s options;
  UI_DIRR_init_options(&options);
  d->menu_index = index;
  UI_DIRR_add_menu(entries, index, "Vector Method", kVectorMethods, 3, &options, on_current_feature, &d->frame);
  // The menu call takes the filter but not its data, so the item data that on_current_feature
  // reads is set separately.
  UI_DIRR_set_filter_data(&d->frame, d);
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(&entries[index], reason, UI_DIRR_option_menu_cb, &d->frame);
  MT_add_callback(&entries[index], MT_REASON_DESTROYED, menu_destroyed, d);
  d->reverse_index = add_button_row(entries, index + 1, "Reverse Direction", reverse_cb, &d->reverse_value, d);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, show_cb, d);
  return add_walk_buttons(entries, index + 2, d);
}
