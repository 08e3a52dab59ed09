/*
 * Runs two dialog items: an offset field whose value follows the geometry type currently chosen,
 * and a text field for a parent rule. The offset item keeps one slot per kind of offset and copies
 * the slot of the current type into the single visible value. Model-to fills the slots from the
 * edited object and model-from writes the changed ones back. In between, the value callback and
 * the type-change update keep slot and field in step. The current type is not stored here but read
 * each time from the data of the dialog's geometry group.
 */
#include "param_items/ui_param_geom_offset.hpp"

#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::PARAM;

constexpr int kOffsetItem = 4085;
constexpr int kParentItem = 4194;
constexpr int kFaceEnd = 4089;
constexpr int kBoundaryEnd = 4095;
constexpr int kParentRule = 5225;

constexpr int kPartOffset = 3009;
constexpr int kBlankOffset = 3014;
constexpr int kCheckOffset = 3015;
constexpr int kTrimOffset = 3016;

constexpr int kNoGroup = -1;  // the dialog holds no geometry group

bool defines(const PARAM& object, int index) { return object.ask_state(index) != ZQS::PARAM_STATE_NOT_DEFINED; }

// One offset: its attribute, the geometry types it belongs to, its slot and
// its active flag in the item data.
struct OffsetRow {
  int attribute;
  int type_a;
  int type_b;  // 0: none
  double UI_PARAM_geometry_offset_s::* slot;
  bool UI_PARAM_geometry_offset_s::* active;
};

// Create, model-to and model-from loop over these rows, so an offset is handled there by its row
// alone; slot_of maps the same types to the same slots and has to agree with it. Types 3000 and
// 3003, for example, both lead to the part offset.
constexpr OffsetRow kOffsets[] = {
    {kPartOffset, 3000, 3003, &UI_PARAM_geometry_offset_s::part, &UI_PARAM_geometry_offset_s::part_active},
    {kBlankOffset, 3001, 3004, &UI_PARAM_geometry_offset_s::blank, &UI_PARAM_geometry_offset_s::blank_active},
    {kCheckOffset, 3002, 3005, &UI_PARAM_geometry_offset_s::check, &UI_PARAM_geometry_offset_s::check_active},
    {kTrimOffset, 3006, 0, &UI_PARAM_geometry_offset_s::trim, &UI_PARAM_geometry_offset_s::trim_active},
};

UI_PARAM_geometry_offset_s* offset_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_geometry_offset_s*>(item ? item->data : nullptr);
}

// The type shown by the geometry group: the boundary group's when the dialog
// holds one, else the body/face group's; kNoGroup without a group.
int current_type(UI_CSTD_s* dialog) {
  // The boundary group wins when both groups hold types. The end items are asked because a group
  // that kept no type has no data on its end item.
  for (int end : {kBoundaryEnd, kFaceEnd}) {
    auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(UI_CSTD_entry<59>(dialog)(dialog, end));
    if (data && data->count > 0 && data->types) {
      // An out-of-range choice falls back to the first type: with count 3 and current 5, types[0]
      // is used.
      const int k = data->current >= 0 && data->current < data->count ? data->current : 0;
      return data->types[k];
    }
  }
  return kNoGroup;
}

// Returns a reference, so the same mapping serves for reading and for storing. Without a group the
// part offset is meant. A type with no offset of its own, such as 3007, lands in `other`, which no
// row of kOffsets names, so it never reaches the object.
double& slot_of(UI_PARAM_geometry_offset_s& data, int type) {
  switch (type) {
    case kNoGroup:
    case 3000:
    case 3003:
      return data.part;
    case 3001:
    case 3004:
      return data.blank;
    case 3002:
    case 3005:
      return data.check;
    case 3006:
      return data.trim;
    default:
      return data.other;
  }
}

// Stores a typed value at once under the type it was typed for. When the type changes, the update
// function overwrites `shown` with the new type's slot, so a value kept only in the field would be
// lost.
int on_offset_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_geometry_offset_s*>(client);
  if (!data || !cb || !cb->dialog || data->field == UI_CSTD_kNoIndex) return 1;
  slot_of(*data, current_type(&data->dialog->head)) = mtAskItemReal(cb->dialog, data->field);
  return 1;
}

UI_PARAM_geometry_parent_s* parent_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_geometry_parent_s*>(item ? item->data : nullptr);
}

// Cuts the rule to one less than the size constant: a rule of 140 characters keeps its first 133,
// and one of exactly 133 is left as it is.
void keep_bounded(std::string& rule) {
  if (rule.size() >= static_cast<std::size_t>(UI_PARAM_kGeometryParentSize))
    rule.resize(static_cast<std::size_t>(UI_PARAM_kGeometryParentSize - 1));
}

}  // namespace

void* UI_PARAM__cre_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_geometry_offset_s, dialog);
  if (!data) return nullptr;
  data->dialog = UI_PARAM_of(dialog);
  // No field exists until the build function stores its index; the callback and the update
  // function do nothing while this value stands.
  data->field = UI_CSTD_kNoIndex;
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!object) return data;
  // An offset is active when the object defines the offset itself and at least one of its geometry
  // types. Trim has a single type, so its second test is skipped by the 0.
  for (const OffsetRow& row : kOffsets)
    data->*row.active = defines(*object, row.attribute) &&
                        (defines(*object, row.type_a) || (row.type_b != 0 && defines(*object, row.type_b)));
  return data;
}

int UI_PARAM__mto_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_geometry_offset_s* data = offset_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  for (const OffsetRow& row : kOffsets)
    if (data->*row.active) data->*row.slot = object->ask_real(row.attribute);
  // Has to follow the loop, since it copies from the slot that the loop has just filled.
  data->shown = slot_of(*data, current_type(dialog));
  return 1;
}

// Each active offset that differs from the object's value is written (an
// unchanged one is left alone, so that an inherited offset stays inherited).
int UI_PARAM__mfr_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_geometry_offset_s* data = offset_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // The field holds the offset of the type now shown.
  slot_of(*data, current_type(dialog)) = data->shown;
  // Runs after the shown value is back in its slot, otherwise the last edit would be compared and
  // written with its old number.
  for (const OffsetRow& row : kOffsets)
    if (data->*row.active && object->ask_real(row.attribute) != data->*row.slot)
      object->set_real(row.attribute, data->*row.slot);
  return 1;
}

int UI_PARAM__bld_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_geometry_offset_s* data = offset_of(item);
  if (!data) return index;
  // The field is bound to `shown`, not to one of the slots, so that one field can serve each type.
  UI_CAM_STATUS_add_real(&entries[index], &data->shown, "Offset", UI_PARAM_item_object(dialog), kPartOffset,
                         kOffsetItem);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, on_offset_changed, data);
  // Kept for the callback and the update function, which address the field by this index.
  data->field = index;
  return index + 1;
}

// ---- Geometry Parent (4194) -------------------------------------------------------------

void* UI_PARAM__cre_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return HOST_POOL_NEW(UI_PARAM_geometry_parent_s, dialog->pool);
}

int UI_PARAM__mto_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_geometry_parent_s* data = parent_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->rule = object->ask_string(kParentRule);
  // Bounded on the way in as well as in model-from, because the text field is bound to this string
  // and typing can lengthen it again.
  keep_bounded(data->rule);
  return 1;
}

// The rule is written when it differs from the object's.
int UI_PARAM__mfr_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_geometry_parent_s* data = parent_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  keep_bounded(data->rule);
  if (object->ask_string(kParentRule) != data->rule) object->set_string(kParentRule, data->rule);
  return 1;
}

// Adds one text entry bound directly to the rule, so model-from finds the typed text there without
// a callback. Without item data the index comes back unchanged and no entry is used.
int UI_PARAM__bld_geom_parent(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_geometry_parent_s* data = parent_of(item);
  if (!data) return index;
  MT_initialize_item(&entries[index], MT_KIND_TEXT, "Geometry Parent Rule");
  entries[index].text_value = &data->rule;
  return index + 1;
}

namespace {

constexpr UI_PARAM_item_row_s kRows[] = {
    {kOffsetItem,
     {UI_PARAM__cre_offset, nullptr, UI_PARAM__mto_offset, UI_PARAM__mfr_offset, UI_PARAM__bld_offset,
      UI_PARAM__act_generic}},
    {kParentItem,
     {UI_PARAM__cre_geom_parent, nullptr, UI_PARAM__mto_geom_parent, UI_PARAM__mfr_geom_parent,
      UI_PARAM__bld_geom_parent, UI_PARAM__act_generic}},
};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_geom_offset_item(int item_id) {
  return UI_PARAM_find_item_row(kRows, item_id);
}

// Brings the field in line with a newly chosen type: value, label and sensitivity. The geometry
// item's type callback calls it after storing the new choice, which is the order it relies on, as
// it reads the type back through current_type.
void UI_PARAM_update_geometry_offset_item(DLG_cb_data_s* cb_data, UI_PARAM_s* dialog) {
  if (!cb_data || !cb_data->dialog || !dialog) return;
  UI_CSTD_s* head = &dialog->head;
  UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(head)(head, kOffsetItem);
  UI_PARAM_geometry_offset_s* data = offset_of(item);
  // Data can only come from an existing item, so `item` is not null once the first test has
  // passed.
  if (!data || data->field == UI_CSTD_kNoIndex || item->first_index == UI_CSTD_kNoIndex) return;
  const int type = current_type(head);
  data->shown = slot_of(*data, type);
  bool sensitive = false;
  std::string label = "Offset";
  // For types outside this test, such as 3001, the field still shows the slot's value but is
  // insensitive and keeps the plain label.
  if (type == kNoGroup || type == 3000 || (type >= 3003 && type <= 3006)) {
    const char* short_label = type == kNoGroup ? "Part" : nullptr;
    if (!short_label) {
      auto* group = static_cast<UI_PARAM_ci_geometry_data_s*>(UI_CSTD_entry<59>(head)(head, kBoundaryEnd));
      // Same preference as in current_type: the boundary group first, the body/face group when
      // that one is absent or empty.
      if (!group || group->count <= 0) group = static_cast<UI_PARAM_ci_geometry_data_s*>(UI_CSTD_entry<59>(head)(head, kFaceEnd));
      if (group && group->short_labels && group->current >= 0 && group->current < group->count)
        short_label = group->short_labels[group->current];
    }
    // With no group the label is made from "Part" and "Offset"; with type 3006 chosen it is made
    // from the short label "Trim". If no short label is found, the plain "Offset" stays.
    if (short_label) label = platform::display_label(short_label) + " " + platform::translate("Offset");
    sensitive = true;
  }
  platform::copy_bounded(data->label, sizeof data->label, label);
  mtChangeItemLabel(cb_data->dialog, data->field, data->label);
  mtSetItemReal(cb_data->dialog, data->field, data->shown);
  mtChangeItemSensitivity(cb_data->dialog, data->field, sensitive);
}
