// The context of one milling geometry dialog (what its hooks receive): the
// caller's list and the current item, the item slots of the pass shown, the
// values the custom-data items show, the selection, the drive grid and the
// hooks. It lives in the dialog's pool for one call.
#pragma once

#include <cstdint>

#include "geometry/ui_geom.hpp"
#include "host/geom/tag_set.hpp"
#include "host/toolkit/selection_record.hpp"

struct CMEM_pool_s;
struct GIT_context_s;
struct RING_node_s;
struct UI_GEOM_auto_block_s;
struct UI_GEOM_defaults_s;
namespace host {
class DialogSession;
}

inline constexpr int UI_GEOM_kSlots = 70;
inline constexpr int UI_GEOM_kHooks = 16;
inline constexpr int UI_GEOM_kAbsent = -939;
inline constexpr int UI_GEOM_kNameLength = 31;

// What the custom-data items show (defaults while appending, the current
// item's values while editing).
struct UI_GEOM_values_s {
  int tool_position_on = 0;
  int tool_position = 1;  // 0 "On", 1 "Tanto"
  int tolerances_on = 0;
  double intol = 0.0, outtol = 0.0;
  int scallops_on = 0;
  double scallop = 0.0;
  int offset_on = 0;
  double part_offset = 0.0;
  int stock_on = 0;
  double initial_stock = 0.0, final_stock = 0.0, check_stock = 0.0, drive_stock = 0.0, clearance = 0.0;
  int feed_on = 0;
  double feed = 0.0;
  int feed_unit = 0;
  int gouge_on = 0;
  int gouge_action = 0;  // 0 Warning, 1 Skip, 2 Retract
  int loops_on = 0;
  int loops_choice = 0;  // 0 None, 1 All, 2 Some
  double block_offset = 0.0;
  double block_sides[6] = {};
  int blank_option = 0;
  bool operator==(const UI_GEOM_values_s&) const = default;
};

// One engage/retract pair (local, reposition or check): on, the choices
// the handles classify as, and the dialog's two handles.
struct UI_GEOM_engret_group_s {
  int on = 0;
  int engage_choice = 0;
  int retract_choice = 0;
  HAND_s* engage = nullptr;
  HAND_s* retract = nullptr;
};
inline constexpr int UI_GEOM_kEngretGroups = 3;  // local, reposition, check

struct UI_GEOM_s {
  char name[UI_GEOM_kNameLength + 1] = {};
  std::uint32_t current_tag = 0;
  int material_side = 0;
  int kind = 0;
  int mode = 0;
  double draft = 0.0;  // degrees
  int present[UI_GEOM_kSlots] = {};
  int index[UI_GEOM_kSlots] = {};
  int custom_shown = 0;
  ZQUI_selection_s selection;
  UI_GEOM_values_s values;
  HAND_s* owner = nullptr;
  UI_GEOM_engret_group_s groups[UI_GEOM_kEngretGroups];
  int grid[4] = {};  // row, surface in the row, rows, surfaces per row
  int drive_corners[4] = {0, 1, 2, 3};
  double drive_range[4] = {0, 0, 1, 1};
  unsigned char has_faces = 0;
  RING_header_s* list = nullptr;
  RING_node_s* current = nullptr;
  RING_header_s* holes = nullptr;  // the current face item's loops, when the list keeps hole lists
  int position = 0;
  int count = 0;
  int count_at_append = 0;
  int editing = 0;
  int colour = 0;
  UI_GEOM_hook_fn hooks[UI_GEOM_kHooks] = {};
  void* clients[UI_GEOM_kHooks] = {};
  int filter_method = 0;
  int option = 0;  // selection option: 0 Geometry, 1 Features, 2 Facets, 3 Auto Block, 4 Offset from Part
  int check_body_on = 0;
  int check_body_action = 0;
  UI_GEOM_defaults_s* defaults = nullptr;
  unsigned char refresh_registered = 0;
  CMEM_pool_s* pool = nullptr;
  ZQS::PARAM* blank_source = nullptr;
  UI_GEOM_auto_block_s* auto_block = nullptr;
  RING_header_s* const* wall_lists = nullptr;  // part and cut-area lists of the wall kind
  UI_GEOM_ctp_s* topology = nullptr;
  UI_SC_data_s collectors;
  // Beyond the record: the option mask, the vector for the topology dialog,
  // the selection's interactive context, the dialog while it is up and the
  // toolkit index of each block side entry (-1 none).
  int mask = 0;
  ZQS::Math::Vector3* vector = nullptr;
  GIT_context_s* selection_context = nullptr;
  host::DialogSession* dialog = nullptr;
  int side_entries[6] = {-1, -1, -1, -1, -1, -1};
  bool appended_bit = false;  // the last gesture appended (status line form)
  // What the current item showed when it was loaded: values left as they
  // were are not written again (an unchanged OK writes nothing).
  const RING_node_s* loaded_item = nullptr;
  UI_GEOM_values_s loaded;
  double loaded_draft = 0.0;
  int loaded_side = 0;
  // While many objects are offered at once (Select All): the list's tags.
  const host::TagSet* held_index = nullptr;
};
