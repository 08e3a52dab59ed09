#include "param_items/ui_param_banding.hpp"

#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_item_protocol.hpp"

namespace {

using ZQS::PARAM;

constexpr int kDirectionAttribute = 5504;
constexpr int kSequenceAttribute = 5505;
constexpr int kDirectionVectorAttribute = 5506;
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

struct BandValue {
  int value;
  UI_CSTD_s* dialog;
};

BandValue* value_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<BandValue*>(item->data) : nullptr; }

void* create_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(BandValue, dialog);
  if (!data) return nullptr;
  data->dialog = dialog;
  if (item) item->created = 1;
  return data;
}

int load_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  BandValue* data = value_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->value = object->ask_int(attribute);
  return 1;
}

int store_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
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
  const int row = direction == kVertical ? 3 : 0;
  return {matrix[row], matrix[row + 1], matrix[row + 2]};
}

// The vector first, so that whatever follows the direction finds it set.
int direction_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<BandValue*>(client);
  if (!data || !call) return 1;
  data->value = call->int_value;
  PARAM* object = UI_PARAM_item_object(data->dialog);
  if (!object) return 1;
  object->set_point(kDirectionVectorAttribute, wcs_axis(data->value == kVertical ? kVertical : kHorizontal));
  object->set_int(kDirectionAttribute, data->value);
  return 1;
}

int sequence_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<BandValue*>(client);
  if (!data || !call) return 1;
  data->value = call->int_value;
  if (PARAM* object = UI_PARAM_item_object(data->dialog)) object->set_int(kSequenceAttribute, data->value);
  return 1;
}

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

void* UI_PARAM__cre_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_value(dialog, item); }
int UI_PARAM__mto_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_value(dialog, item, kDirectionAttribute);
}
int UI_PARAM__mfr_band_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_value(dialog, item, kDirectionAttribute);
}
int UI_PARAM__bld_band_dir(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_menu(entries, item, index, "Band Direction", "Horizontal", "##43Vertical", direction_changed);
}

void* UI_PARAM__cre_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_value(dialog, item); }
int UI_PARAM__mto_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_value(dialog, item, kSequenceAttribute);
}
int UI_PARAM__mfr_band_seq(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_value(dialog, item, kSequenceAttribute);
}
int UI_PARAM__bld_band_seq(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_menu(entries, item, index, "Sequence", "Ascending", "Descending", sequence_changed);
}
