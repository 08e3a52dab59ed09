#include "param_items/ui_param_mill_geom.hpp"

#include <algorithm>
#include <vector>

#include "host/cam/param.hpp"

namespace {

constexpr int kTolerancePair = 109;
constexpr int kAngleTolerance = 268;
constexpr int kDistanceTolerance = 269;
constexpr int kBlankKind = 380;
constexpr int kPartOffset = 381;
constexpr int kBlockOffsets = 382;

constexpr int kPart = 3000;
constexpr int kBlank = 3001;
constexpr int kCheck = 3002;

constexpr int kBlankGeometry = 1;
constexpr int kAutoBlock = 3;
constexpr int kPartOffsetBlank = 4;

struct ItemType {
  int item;
  UI_PARAM_mill_geom_type_s type;
};

// The types of both items, in the order the items offer them.
constexpr ItemType kItemTypes[] = {
    {4059, {3000, "Part Geometry", UI_PARAM_COLOUR_PART}},
    {4059, {3001, "Blank Geometry", UI_PARAM_COLOUR_BLANK}},
    {4059, {3002, "Check Geometry", UI_PARAM_COLOUR_CHECK}},
    {4059, {3008, "Cut Area", UI_PARAM_COLOUR_CUT_AREA}},
    {4059, {3006, "Trim Boundary", UI_PARAM_COLOUR_TRIM}},
    {4059, {3010, "Holes", UI_PARAM_COLOUR_PART}},
    {4059, {856, "Part Surface", UI_PARAM_COLOUR_PART}},
    {4059, {857, "Bottom Surface", UI_PARAM_COLOUR_CHECK}},
    {4060, {3003, "Part Boundary", UI_PARAM_COLOUR_PART}},
    {4060, {3004, "Blank Boundary", UI_PARAM_COLOUR_BLANK}},
    {4060, {3005, "Check Boundary", UI_PARAM_COLOUR_CHECK}},
    {4060, {3006, "Trim Boundary", UI_PARAM_COLOUR_TRIM}},
    {4060, {3007, "##09Floor", UI_PARAM_COLOUR_NONE}},
};

// State 0, 1 or 3: the object has a value of the attribute (own, default or inherited).
bool has_value(const ZQS::PARAM& object, int index) {
  const auto state = object.ask_state(index);
  return state == ZQS::PARAM_STATE_OWN || state == ZQS::PARAM_STATE_OWN_DEFAULT ||
         state == ZQS::PARAM_STATE_INHERITED;
}

struct KindAndBits {
  int type, kind, bits;
};
constexpr KindAndBits kKinds[] = {
    {kPart, 0, UI_PARAM_kGeomTopologyBit | UI_PARAM_kGeomOffsetBit},
    {kBlank, 3, UI_PARAM_kGeomTopologyBit | UI_PARAM_kGeomAutoBlockBit},
    {kCheck, 2, UI_PARAM_kGeomTopologyBit},
};

}  // namespace

int UI_PARAM_mill_geom_types(const ZQS::PARAM* object, int item_id, UI_PARAM_mill_geom_type_s* out) {
  if (!object || !out) return 0;
  int count = 0;
  for (const ItemType& row : kItemTypes) {
    if (row.item != item_id || !object->defines(row.type.type)) continue;
    if (count == UI_PARAM_kMaxGeomTypes) break;
    out[count++] = row.type;
  }
  return count;
}

UI_PARAM_geom_edit_setup_s UI_PARAM_geom_edit_setup(const ZQS::PARAM* object, int type,
                                                    const UI_PARAM_auto_block_prefs_s& prefs) {
  UI_PARAM_geom_edit_setup_s setup{};
  const auto* row = std::find_if(std::begin(kKinds), std::end(kKinds), [type](const auto& k) { return k.type == type; });
  if (row != std::end(kKinds)) {
    setup.kind = row->kind;
    setup.option_bits = row->bits;
  }
  setup.tolerances[0] = setup.tolerances[1] = 0.001;
  setup.topology[0] = 0.0;
  setup.topology[1] = 6.0;
  setup.blank_kind = kBlankGeometry;
  if (!object) return setup;

  if (has_value(*object, kTolerancePair)) {
    const auto pair = object->ask_pair(kTolerancePair);
    setup.tolerances[0] = pair[0];
    setup.tolerances[1] = pair[1];
  }
  if (has_value(*object, kDistanceTolerance)) setup.topology[0] = object->ask_real(kDistanceTolerance);
  if (has_value(*object, kAngleTolerance)) setup.topology[1] = object->ask_real(kAngleTolerance);

  if (setup.kind != 3 || !has_value(*object, kBlankKind)) return setup;
  setup.blank_kind = object->ask_int(kBlankKind);
  if (setup.blank_kind != kAutoBlock && setup.blank_kind != kPartOffsetBlank) return setup;
  const std::vector<double> offsets =
      object->has_attribute(kBlockOffsets) ? object->ask_real_list(kBlockOffsets) : std::vector<double>{};
  for (int k = 0; k < 6; ++k)
    setup.block_offsets[k] = offsets.size() == 6 ? offsets[static_cast<std::size_t>(k)] : prefs.block_offsets[k];
  setup.part_offset = object->has_attribute(kPartOffset) ? object->ask_real(kPartOffset) : prefs.part_offset;
  return setup;
}

bool UI_PARAM_geom_edit_write_back(ZQS::PARAM* object, int type, const UI_PARAM_geom_edit_setup_s& answered) {
  if (!object) return false;
  if (has_value(*object, kDistanceTolerance)) object->set_real(kDistanceTolerance, answered.topology[0]);
  if (has_value(*object, kAngleTolerance)) object->set_real(kAngleTolerance, answered.topology[1]);
  if (type != kBlank) return true;
  switch (answered.blank_kind) {
    case kAutoBlock:
      object->set_int(kBlankKind, kAutoBlock);
      object->set_real_list(kBlockOffsets, std::vector<double>(answered.block_offsets, answered.block_offsets + 6));
      return false;
    case kPartOffsetBlank:
      object->set_int(kBlankKind, kPartOffsetBlank);
      object->set_real(kPartOffset, answered.part_offset);
      return false;
    default:
      object->set_int(kBlankKind, kBlankGeometry);
      return true;
  }
}

bool UI_PARAM_blank_is_derived(const ZQS::PARAM* object) {
  if (!object || !has_value(*object, kBlankKind)) return false;
  const int kind = object->ask_int(kBlankKind);
  return kind == kAutoBlock || kind == kPartOffsetBlank;
}

bool UI_PARAM_remove_derived_blank(ZQS::PARAM* object) {
  if (!object || object->ask_state(kBlankKind) != ZQS::PARAM_STATE_OWN) return false;
  const int kind = object->ask_int(kBlankKind);
  if (kind != kAutoBlock && kind != kPartOffsetBlank) return false;
  object->remove_own(kBlankKind);
  object->remove_own(kind == kAutoBlock ? kBlockOffsets : kPartOffset);
  return true;
}
