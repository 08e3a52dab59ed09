/*
 * Puts three items into a parameter dialog: two option menus, each over one int attribute, and an
 * editor for bands picked as pairs of points. For a menu, the create entry allocates a small
 * value, the `mto` entry fills it from the object, the build entry binds the menu to it, and a
 * change is written to the object at once. The band editor loads its ring when created and redraws
 * temporary lines after each change. Its Append button just ends the event loop; the points are
 * picked in the `act` entry, which writes the bands when picking ends.
 */
#include "param_items/ui_param_banding.hpp"

#include <utility>
#include <vector>

#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/displays.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"

namespace {

using ZQS::PARAM;

constexpr int kDirectionAttribute = 5504;
constexpr int kSequenceAttribute = 5505;
constexpr int kDirectionVectorAttribute = 5506;
// These values are also the positions of the options in the direction menu, whose changed value is
// stored as it comes, so the two orders must stay the same.
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

// The menu holds the address of `value`, so this data has to live as long as the entries built
// from it. `dialog` is kept because a callback receives this struct as its client and reaches the
// object through it.
struct BandValue {
  int value;
  UI_CSTD_s* dialog;
};

BandValue* value_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<BandValue*>(item->data) : nullptr; }

// Allocates the value and leaves its loading to the `mto` entry. Returns null when the allocation
// fails, and the build entry then adds no menu.
void* create_band_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(BandValue, dialog);
  if (!data) return nullptr;
  data->dialog = dialog;
  if (item) item->created = 1;
  return data;
}

int load_band_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  BandValue* data = value_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  // Without an object the value stays as it was, and the answer is still 1.
  if (data && object) data->value = object->ask_int(attribute);
  return 1;
}

// Writes the one attribute it is given. For the direction item this leaves the vector alone, which
// `direction_changed` sets.
int store_band_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  BandValue* data = value_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) object->set_int(attribute, data->value);
  return 1;
}

// The WCS axis a band direction draws along: X for horizontal bands, Y for
// vertical ones.
ZQS::Point3 wcs_axis(int direction) {
  double matrix[9];
  WCS_ask_matrix(matrix);
  // The nine numbers are read as rows of three, one axis each: a vertical band starts at 3 and
  // takes elements 3, 4 and 5, a horizontal one takes 0, 1 and 2.
  const int row = direction == kVertical ? 3 : 0;
  return {matrix[row], matrix[row + 1], matrix[row + 2]};
}

// The vector first, so that whatever follows the direction finds it set.
int direction_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<BandValue*>(client);
  if (!data || !call) return 1;
  // Set before the object is looked up, so the value follows the menu even when there is nothing
  // to write to.
  data->value = call->int_value;
  PARAM* object = UI_PARAM_item_object(data->dialog);
  if (!object) return 1;
  // A value other than vertical counts as horizontal here, whereas `band_vector` falls back to Z
  // for a direction that is neither.
  object->set_point(kDirectionVectorAttribute, wcs_axis(data->value == kVertical ? kVertical : kHorizontal));
  object->set_int(kDirectionAttribute, data->value);
  return 1;
}

// Nothing is derived from the sequence, so a single attribute is written.
int sequence_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<BandValue*>(client);
  if (!data || !call) return 1;
  data->value = call->int_value;
  if (PARAM* object = UI_PARAM_item_object(data->dialog)) object->set_int(kSequenceAttribute, data->value);
  return 1;
}

// Fills one entry and returns the index after it. Without data, or with a negative index, it
// returns the index unchanged, so the next item takes the same place.
int build_menu(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const char* label, const char* first,
               const char* second, MT_callback_fn changed) {
  BandValue* data = value_of(item);
  if (!data || index < 0) return index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, label);
  menu.options = {first, second};
  menu.int_value = &data->value;
  MT_add_callback(&menu, MT_REASON_VALUE_CHANGED, changed, data);
  return index + 1;
}

}  // namespace

void* UI_PARAM__cre_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_band_value(dialog, item); }
int UI_PARAM__mto_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_band_value(dialog, item, kDirectionAttribute);
}
int UI_PARAM__mfr_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_band_value(dialog, item, kDirectionAttribute);
}
int UI_PARAM__bld_band_dir(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_menu(entries, item, index, "Band Direction", "Horizontal", "##43Vertical", direction_changed);
}

void* UI_PARAM__cre_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_band_value(dialog, item); }
int UI_PARAM__mto_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_band_value(dialog, item, kSequenceAttribute);
}
int UI_PARAM__mfr_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_band_value(dialog, item, kSequenceAttribute);
}
int UI_PARAM__bld_band_seq(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_menu(entries, item, index, "Sequence", "Ascending", "Descending", sequence_changed);
}

// ---------------------------------------------------------------------------
// Edit Band (4138): bands as pairs of point tags in a ring in the dialog's
// pool, drawn as temporary lines through their points along the band
// direction, the current one in the highlight colour.

namespace {

constexpr int kBandsAttribute = 5507;
// The modes are the positions of the options in the radio box, which is bound directly to `mode`.
constexpr int kModeAppend = 0;
constexpr int kModeRemove = 1;
constexpr int kBandKind = 1;

struct Band {
  tag_t points[2];
};

// Once created, `current` is a node of `bands`, or null exactly when the ring is empty; inserting
// and removing both keep this. The indexes are noted while the entries are built, so that
// callbacks can relabel or grey an entry later.
struct EditBandData {
  int mode;
  UI_CSTD_s* dialog;
  RING_header_s* bands;
  RING_node_s* current;
  int radio_index;
  int row_index;
  int remove_all_index;
  int right_index;
  int left_index;
  int row_value;
  int remove_all_value;
};

EditBandData* edit_band_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<EditBandData*>(item->data) : nullptr;
}

Band* band_of(const RING_node_s* node) { return node ? static_cast<Band*>(node->app_data) : nullptr; }

// The band after (or before) a node, round the ring.
RING_node_s* next_band(const RING_header_s* ring, const RING_node_s* node) {
  // The nodes form a plain list ending in null, so the wrap is made here. With a single band the
  // result is the node itself, which `row_pressed` uses to notice that it removes the last one.
  return node == ring->last ? ring->first : node->next;
}
RING_node_s* previous_band(const RING_header_s* ring, const RING_node_s* node) {
  return node == ring->first ? ring->last : node->previous;
}

// Attribute 5506 when the object holds it; else the WCS axis of the band
// direction (X horizontal, Y vertical) and Z for any other direction.
ZQS::Point3 band_vector(const PARAM& object) {
  // A stored vector wins, so turning the WCS later does not turn the bands of an object that has
  // one.
  if (object.has_own(kDirectionVectorAttribute)) return object.ask_point(kDirectionVectorAttribute);
  const int direction = object.ask_int(kDirectionAttribute);
  if (direction == kHorizontal || direction == kVertical) return wcs_axis(direction);
  return {0.0, 0.0, 1.0};
}

// Each point gets its own line: the six numbers are the two ends of a segment through the point
// along the vector. A missing point, or a status other than 1, draws nothing.
void draw_band(const Band& band, const ZQS::Point3& vector, int color) {
  DSS_TEMP_attrib_s attrib;
  attrib.color = color;
  for (tag_t point : band.points) {
    if (point == NULL_TAG) continue;
    double at[3];
    ES_ask_coordinates_of_point(point, at);
    double segment[6];
    int status = 0;
    k0314(at, vector.data(), segment, &status);
    if (status == 1) DSS_TEMP_display_polyline(attrib, 2, segment);
  }
}

// Redraws from scratch. The erase comes before the checks, so old lines go even when there is no
// object to draw for.
void draw_bands(const EditBandData& data) {
  DSS_TEMP_erase_temp_display();
  const PARAM* object = UI_PARAM_item_object(data.dialog);
  if (!object || !data.bands) return;
  const ZQS::Point3 vector = band_vector(*object);
  for (const RING_node_s* node = data.bands->first; node; node = node->next) draw_band(*band_of(node), vector, 0);
  // The current band is drawn a second time, after the others, so that the highlight lies over its
  // ordinary line.
  if (data.current) draw_band(*band_of(data.current), vector, CP_ask_highlight_color());
}

// Only bands with both points are written: two ints per band, in list order.
void write_bands(const EditBandData& data) {
  PARAM* object = UI_PARAM_item_object(data.dialog);
  if (!object) return;
  std::vector<int> tags;
  for (const RING_node_s* node = data.bands ? data.bands->first : nullptr; node; node = node->next) {
    const Band& band = *band_of(node);
    // Leaving out the whole band keeps the list in pairs, which loading relies on: (11, 12), (13,
    // null), (15, 16) is written as 11, 12, 15, 16.
    if (band.points[0] == NULL_TAG || band.points[1] == NULL_TAG) continue;
    tags.push_back(static_cast<int>(band.points[0]));
    tags.push_back(static_cast<int>(band.points[1]));
  }
  // An empty ring writes an empty list, which is how removing the last band reaches the object.
  object->set_int_list(kBandsAttribute, std::move(tags));
}

// Puts the band right after the current one: in A B C with A current, it goes before B. With no
// current band, or the last one current, it goes to the end. The caller must make the returned
// node current.
RING_node_s* insert_band(EditBandData& data, tag_t first, tag_t second) {
  auto* band = UI_PARAM_NEW_ITEM_DATA(Band, data.dialog);
  band->points[0] = first;
  band->points[1] = second;
  RING_node_s* before = data.current && data.current != data.bands->last ? data.current->next : nullptr;
  return RING_insert_before(data.bands, before, kBandKind, band);
}

// Keeps the single row button in step with the mode and allows Remove All in Remove mode only.
void show_mode(EditBandData& data, MT_dialog_s* handle) {
  const bool remove = data.mode == kModeRemove;
  const char* label = remove ? "Remove" : "Append";
  MT_change_option_menu_options(handle, data.row_index, 1, &label);
  mtChangeItemSensitivity(handle, data.remove_all_index, remove);
}

int mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<EditBandData*>(client);
  if (!data || !cb || !call) return 1;
  data->mode = call->int_value;
  draw_bands(*data);
  show_mode(*data, cb->dialog);
  return 1;
}

int row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<EditBandData*>(client);
  if (!data || !cb) return 1;
  // Appending needs the point dialog, so this just ends the event loop with the row's index.
  if (data->mode != kModeRemove) {
    mtEndEventLoop(cb->dialog, data->row_index);
    return 1;
  }
  if (!data->current) return 1;
  RING_node_s* removed = data->current;
  // Found before the node is disconnected, while its links still hold. Removing C from A B C makes
  // A current; removing the only band leaves none.
  RING_node_s* next = next_band(data->bands, removed);
  data->current = next == removed ? nullptr : next;
  RING_disconnect_node(data->bands, removed);
  draw_bands(*data);
  write_bands(*data);
  return 1;
}

// Serves both arrows. It changes just which band is current, so it redraws but writes nothing.
template <bool Right>
int move_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* data = static_cast<EditBandData*>(client);
  if (!data || !data->current) return 1;
  data->current = Right ? next_band(data->bands, data->current) : previous_band(data->bands, data->current);
  draw_bands(*data);
  return 1;
}

int remove_all_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* data = static_cast<EditBandData*>(client);
  if (!data) return 1;
  while (data->bands->first) RING_disconnect_node(data->bands, data->bands->first);
  // Its node has left the ring and must not be used by a later move or insert.
  data->current = nullptr;
  DSS_TEMP_erase_temp_display();
  write_bands(*data);
  return 1;
}

// The build entry has already labelled the row button for the mode, so only Remove All is left to
// grey.
int dialog_set_up(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<EditBandData*>(client);
  if (!data || !cb) return 1;
  if (data->mode == kModeAppend) mtChangeItemSensitivity(cb->dialog, data->remove_all_index, false);
  return 1;
}

}  // namespace

// Loads the stored tags two by two; an odd one at the end is ignored, so five tags give two bands.
// The ring must exist before the loading, which inserts into it.
void* UI_PARAM__cre_edit_band(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(EditBandData, dialog);
  if (!data) return nullptr;
  data->dialog = dialog;
  data->bands = RING_create_in_pool_private(dialog->pool, __FILE__, __LINE__);
  if (const PARAM* object = UI_PARAM_item_object(dialog)) {
    const std::vector<int> tags = object->ask_int_list(kBandsAttribute);
    // Each band goes after the one before it: the list keeps the stored order.
    for (std::size_t k = 0; k + 1 < tags.size(); k += 2)
      data->current = insert_band(*data, static_cast<tag_t>(tags[k]), static_cast<tag_t>(tags[k + 1]));
  }
  // Loading leaves the last band current, so browsing is set back to the first.
  data->current = data->bands->first;
  draw_bands(*data);
  return data;
}

int UI_PARAM__mfr_edit_band(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (EditBandData* data = edit_band_of(item)) write_bands(*data);
  return 1;
}

// Fills eight entries in a row: separator, radio box, separator, row button, two arrows, Remove
// All and the setup hook. An entry added or dropped must also change the offsets, the range of the
// attachment loop and the returned index.
int UI_PARAM__bld_edit_band(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  EditBandData* data = edit_band_of(item);
  if (!data || index < 0) return index;
  MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
  data->radio_index = index + 1;
  MT_item_s& radio = entries[index + 1];
  MT_initialize_item(&radio, MT_KIND_RADIO, "Edit Band ");
  radio.options = {"Append", "Remove"};
  radio.int_value = &data->mode;
  MT_add_callback(&radio, MT_REASON_VALUE_CHANGED, mode_changed, data);
  MT_initialize_item(&entries[index + 2], MT_KIND_SEPARATOR, "");
  data->row_index = index + 3;
  MT_item_s& row = entries[index + 3];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {data->mode == kModeRemove ? "Remove" : "Append"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, row_pressed, data);
  data->left_index = index + 4;
  MT_item_s& left = entries[index + 4];
  MT_initialize_item(&left, MT_KIND_BUTTON, "Move Left");
  left.pixmap = "left_arrow.ubm";
  MT_add_callback(&left, MT_REASON_ACTIVATED, move_pressed<false>, data);
  data->right_index = index + 5;
  MT_item_s& right = entries[index + 5];
  MT_initialize_item(&right, MT_KIND_BUTTON, "Move Right");
  right.pixmap = "right_arrow.ubm";
  MT_add_callback(&right, MT_REASON_ACTIVATED, move_pressed<true>, data);
  data->remove_all_index = index + 6;
  MT_item_s& remove_all = entries[index + 6];
  MT_initialize_item(&remove_all, MT_KIND_BUTTON_BOX, "");
  remove_all.options = {"Remove All"};
  MT_add_callback(&remove_all, MT_REASON_ACTIVATED, remove_all_pressed, data);
  // The buttons stand in one block below the radio box.
  for (int k = 3; k <= 6; ++k)
    mtVaAddExtendedAttributes(&entries[index + k],
                              {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, data->radio_index}}});
  MT_item_s& setup = entries[index + 7];
  MT_initialize_item(&setup, MT_KIND_SETUP_HOOK, "");
  setup.dialog_fn = dialog_set_up;
  setup.dialog_client = data;
  return index + 8;
}

// Picks points until the point dialog answers something other than OK, and each second point
// completes a band. Bands are drawn as they are made but written once, after the loop: five points
// give two bands.
int UI_PARAM__act_edit_band(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int) {
  EditBandData* data = edit_band_of(item);
  if (!data) return MT_ANSWER_OK;
  draw_bands(*data);
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  options.allow_existing = true;
  options.create_smart = false;
  options.show_dialog = true;
  tag_t pair[2] = {NULL_TAG, NULL_TAG};
  int taken = 0;
  tag_t point = NULL_TAG;
  while (UI_POINT_construct(&options, &point) == UI_POINT_RESPONSE_OK) {
    // A point in this state that is not a smart object is replaced by one extracted from it, and
    // the band keeps the new tag.
    if (point != NULL_TAG && RM_ask_entity_state(point) == 3 && !SMART_is_smart_object(point))
      point = POINT_create_extracted(point, 2);
    // An OK without a point asks again and keeps a first point already taken.
    if (point == NULL_TAG) continue;
    pair[taken++] = point;
    if (taken < 2) continue;
    // Making the new band current puts the next one after it, so bands picked in one go keep their
    // order.
    data->current = insert_band(*data, pair[0], pair[1]);
    draw_bands(*data);
    taken = 0;
    pair[0] = pair[1] = NULL_TAG;
  }
  // A single point left over is dropped.
  write_bands(*data);
  return MT_ANSWER_OK;
}
