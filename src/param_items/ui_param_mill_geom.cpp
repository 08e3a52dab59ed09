/*
 * Works out which milling geometry types a dialog item offers for a parameter object, builds the
 * lists behind them, and routes select, edit, remove, display and has-geometry requests by type
 * number. Creating an item filters a fixed table by what the object defines, fills parallel type,
 * colour and label arrays, then loads the lists; the installed operations later reach a list
 * through its index in those arrays. Dialogs work on the lists in memory, and the object catches
 * up when a list or value is written back. A blank may instead be described by numbers on the
 * object, so blank code has to consider both the list and the blank kind.
 */
#include "param_items/ui_param_mill_geom.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/xform.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/uifw.hpp"
#include "param_items/ui_param_bnd_geom.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "param_items/ui_param_ptp_geom.hpp"

namespace {

// Attribute numbers on the parameter object. The accessor must fit the number: 109 is read as a
// pair, 268, 269 and 381 as reals, 380 as an integer and 382 as a list of reals.
constexpr int kTolerancePair = 109;
constexpr int kAngleTolerance = 268;
constexpr int kDistanceTolerance = 269;
constexpr int kBlankKind = 380;
constexpr int kPartOffset = 381;
constexpr int kBlockOffsets = 382;

// Body geometry types. The same numbers serve as the type in the item table, as keys of the kind
// tables and as the type passed to the list read and write calls.
constexpr int kPart = 3000;
constexpr int kBlank = 3001;
constexpr int kCheck = 3002;

// Values of attribute 380. Kinds 3 and 4 derive the blank from numbers in 382 or 381; any other
// value is treated as a blank made of selected geometry.
constexpr int kBlankGeometry = 1;
constexpr int kAutoBlock = 3;
constexpr int kPartOffsetBlank = 4;

// One row per item and type, so a type offered by both items, such as 3006, has two rows.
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
  // An inherited value counts as a value here. Code that may touch only what the object itself
  // holds has to compare with PARAM_STATE_OWN instead, as UI_PARAM_remove_derived_blank does.
  const auto state = object.ask_state(index);
  return state == ZQS::PARAM_STATE_OWN || state == ZQS::PARAM_STATE_OWN_DEFAULT ||
         state == ZQS::PARAM_STATE_INHERITED;
}

// Dialog kind and option bits for a body type. A type without a row keeps the zeros of a fresh
// setup, which means kind 0 (part) and no options.
struct KindAndBits {
  int type, kind, bits;
};
constexpr KindAndBits kKinds[] = {
    {kPart, 0, UI_PARAM_kGeomTopologyBit | UI_PARAM_kGeomOffsetBit},
    {kBlank, 3, UI_PARAM_kGeomTopologyBit | UI_PARAM_kGeomAutoBlockBit},
    {kCheck, 2, UI_PARAM_kGeomTopologyBit},
};

}  // namespace

// Copies matching table rows in table order, so the position in the output becomes the type index
// used by the item's operations. For item 4060 on an object defining just 3004 and 3007 the result
// is 2, with 3004 at index 0 and 3007 at index 1.
int UI_PARAM_mill_geom_types(const ZQS::PARAM* object, int item_id, UI_PARAM_mill_geom_type_s* out) {
  if (!object || !out) return 0;
  int count = 0;
  for (const ItemType& row : kItemTypes) {
    if (row.item != item_id || !object->defines(row.type.type)) continue;
    // Tested before the write, so a caller's array of UI_PARAM_kMaxGeomTypes cannot overflow. The
    // table now has 8 rows for 4059 and 5 for 4060, below the limit of 12; a longer table would be
    // cut off here.
    if (count == UI_PARAM_kMaxGeomTypes) break;
    out[count++] = row.type;
  }
  return count;
}

// Fills in defaults first and then overlays what the object holds, so each early return leaves a
// complete setup. The zero initialisation matters: block offsets and part offset stay 0 unless the
// blank is a derived one.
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

  // Kind 3 comes only from the blank row, so part, check and unlisted types stop here with blank
  // kind 1 and zero offsets. A blank whose kind has no value does the same.
  if (setup.kind != 3 || !has_value(*object, kBlankKind)) return setup;
  setup.blank_kind = object->ask_int(kBlankKind);
  if (setup.blank_kind != kAutoBlock && setup.blank_kind != kPartOffsetBlank) return setup;
  // An absent attribute gives an empty list, which the size test below turns into the preferences.
  const std::vector<double> offsets =
      object->has_attribute(kBlockOffsets) ? object->ask_real_list(kBlockOffsets) : std::vector<double>{};
  // The stored offsets are taken as a whole or not at all: a list of 5 values is ignored and all
  // six sides come from the preferences, so stored and preferred sides are never mixed.
  for (int k = 0; k < 6; ++k)
    setup.block_offsets[k] = offsets.size() == 6 ? offsets[static_cast<std::size_t>(k)] : prefs.block_offsets[k];
  setup.part_offset = object->has_attribute(kPartOffset) ? object->ask_real(kPartOffset) : prefs.part_offset;
  return setup;
}

// Stores the answered numbers and tells the caller whether the geometry list must be written too.
// A null object answers false, which also keeps the caller from writing a list to it.
bool UI_PARAM_geom_edit_write_back(ZQS::PARAM* object, int type, const UI_PARAM_geom_edit_setup_s& answered) {
  if (!object) return false;
  // The test accepts inherited and default values as well, so the set call is also made on an
  // object that merely inherits the tolerance. An object without any value gets none.
  if (has_value(*object, kDistanceTolerance)) object->set_real(kDistanceTolerance, answered.topology[0]);
  if (has_value(*object, kAngleTolerance)) object->set_real(kAngleTolerance, answered.topology[1]);
  if (type != kBlank) return true;
  // Each derived kind is stored together with its own numbers and answers false, since no list
  // describes such a blank. The offsets of the other kind are left as they are.
  switch (answered.blank_kind) {
    case kAutoBlock:
      object->set_int(kBlankKind, kAutoBlock);
      object->set_real_list(kBlockOffsets, std::vector<double>(answered.block_offsets, answered.block_offsets + 6));
      return false;
    case kPartOffsetBlank:
      object->set_int(kBlankKind, kPartOffsetBlank);
      object->set_real(kPartOffset, answered.part_offset);
      return false;
    // Any answer other than 3 or 4 is stored as 1; an answered kind of 0, for instance, becomes 1
    // and the list is written.
    default:
      object->set_int(kBlankKind, kBlankGeometry);
      return true;
  }
}

// Accepts a null object, so the has-geometry check can call it without testing first. An inherited
// blank kind counts here.
bool UI_PARAM_blank_is_derived(const ZQS::PARAM* object) {
  if (!object || !has_value(*object, kBlankKind)) return false;
  const int kind = object->ask_int(kBlankKind);
  return kind == kAutoBlock || kind == kPartOffsetBlank;
}

bool UI_PARAM_remove_derived_blank(ZQS::PARAM* object) {
  // Only a kind the object owns can be removed from it. With an inherited kind the answer is false
  // and the caller goes on to the ordinary list removal.
  if (!object || object->ask_state(kBlankKind) != ZQS::PARAM_STATE_OWN) return false;
  // Read before the removal below, because the kind decides which offsets go with it: 3 takes 382
  // away, 4 takes 381.
  const int kind = object->ask_int(kBlankKind);
  if (kind != kAutoBlock && kind != kPartOffsetBlank) return false;
  object->remove_own(kBlankKind);
  object->remove_own(kind == kAutoBlock ? kBlockOffsets : kPartOffset);
  return true;
}

namespace {

constexpr int kCutArea = 3008;
constexpr int kWall = 3017;
// Answer for "no dialog result". Besides a missing list it is returned for types whose dialogs
// report no answer, such as floor and holes, and by remove and display.
constexpr int kNoDialog = -2;
constexpr int kPlaneThroughPointNormal = 2;
constexpr const char* kPlaneDialog = "UICOMP_plane_dialog";

// Lets callers pass a null dialog; they then test the object alone.
ZQS::PARAM* object_of(UI_PARAM_s* dialog) { return dialog ? dialog->param : nullptr; }

// Kinds for the dialog without application data. Types without a row are opened as part geometry.
struct WithoutAppKind {
  int type, kind;
};
constexpr WithoutAppKind kWithoutAppKinds[] = {
    {kBlank, UI_GEOM_KIND_BLANK}, {kCheck, UI_GEOM_KIND_CHECK}, {kCutArea, UI_GEOM_KIND_CUT_AREA}, {kWall, UI_GEOM_KIND_WALL}};

// The item's list of a type, null when the item does not offer it.
RING_header_s* list_of_type(const UI_PARAM_ci_geometry_data_s& data, int type) {
  // Null covers both an item without lists and a type that is not offered, so callers can hand the
  // result on as an optional list.
  if (!data.types || !data.lists) return nullptr;
  for (int k = 0; k < data.count; ++k)
    if (data.types[k] == type) return data.lists[k];
  return nullptr;
}

// Runs the plane dialog on the plane; answers its answer.
int run_plane_dialog(tag_t plane) {
  // Shared by selecting and editing a floor. It leaves the plane's ownership with the caller, who
  // decides from the answer whether to keep or delete it.
  UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  // The dialog gets just the raw pointer, so this owner has to stay in scope until
  // UIFW_edit_command has returned.
  const OM_owned_ptr<ZQS::OM::Object> data(ZQS::UICOMP::InitDataFactory::Create(plane));
  const int answer = UIFW_edit_command(kPlaneDialog, data.get());
  if (host::context().debugFlag("SO")) {
    char line[64];
    std::snprintf(line, sizeof line, "SO floor plane tag is %d", static_cast<int>(plane));
    host::context().appendLog(line);
  }
  return answer;
}

}  // namespace

int UI_PARAM_edit_camgeom_wo_app(UI_PARAM_s* dialog, RING_header_s* list, int type) {
  if (!list) return kNoDialog;
  const auto* row = std::find_if(std::begin(kWithoutAppKinds), std::end(kWithoutAppKinds),
                                 [type](const auto& k) { return k.type == type; });
  // The fallback makes an unknown type edit as part geometry, while the write below still files
  // the list under the type that was passed in.
  const int kind = row != std::end(kWithoutAppKinds) ? row->kind : UI_GEOM_KIND_PART;
  const int answer = UI_GEOM_edit_without_app_data(list, static_cast<ui_geom_type>(kind));
  // The dialog edits the list in place; writing it back keeps the object
  // and the list shown alike.
  if (ZQS::PARAM* object = object_of(dialog)) NCGEOM_write_camgeom_list_of_type(object, list, type);
  return answer;
}

int UI_PARAM_pbct_edit_wall(UI_PARAM_s* dialog, int type_index, UI_PARAM_ci_geometry_data_s* data) {
  // The index is checked before the array is read. The type array may be missing, in which case
  // the write at the end falls back to 3017.
  if (!data || !data->lists || type_index < 0 || type_index >= data->count) return kNoDialog;
  RING_header_s* walls = data->lists[type_index];
  if (!walls) return kNoDialog;
  ZQS::PARAM* object = object_of(dialog);
  UI_GEOM_cavity_data_s block{};
  block.intol = block.outtol = 0.001;
  // Starts from distance 0 and angle 6, the same defaults as UI_PARAM_geom_edit_setup, and
  // overrides each one separately. The structure is local, so changes the dialog makes to it end
  // with this call.
  UI_GEOM_ctp_s topology{0.0, 6.0};
  if (object && has_value(*object, kDistanceTolerance)) topology.distance = object->ask_real(kDistanceTolerance);
  if (object && has_value(*object, kAngleTolerance)) topology.angle = object->ask_real(kAngleTolerance);
  ZQS::Math::Vector3 vector{0.0, 0.0, 1.0};
  // The part and cut-area lists are looked up by type because their index depends on what the
  // object defines. Only the wall list is written back afterwards.
  const int answer = UI_GEOM_edit_wall_geom(walls, list_of_type(*data, kPart), list_of_type(*data, kCutArea), 2,
                                            &block, &topology, &vector, nullptr);
  if (object) NCGEOM_write_camgeom_list_of_type(object, walls, data->types ? data->types[type_index] : kWall);
  return answer;
}

std::uint32_t UI_PARAM_select_floor(UI_PARAM_s* dialog) {
  ZQS::PARAM* object = object_of(dialog);
  if (!object) return 0;
  auto* planes =
      dynamic_cast<ZQS::JAM::PlaneCollection*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("PlaneCollection"));
  // Leaving here keeps the present floor, unlike a cancelled dialog, which clears it further down.
  if (!planes) return 0;
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  options.method = kPlaneThroughPointNormal;
  WCS_ask_origin(options.origin);
  double wcs[9];
  WCS_ask_matrix(wcs);
  // Elements 6 to 8 of the nine matrix values are the Z axis of the work coordinate system, which
  // becomes the plane's normal.
  std::copy(wcs + 6, wcs + 9, options.normal);
  const tag_t plane = planes->CreatePlane(options);
  if (run_plane_dialog(plane) == UIFW_ANSWER_OK) {
    NCGEOM_write_floor(object, plane);
    return plane;
  }
  // The plane was made for this selection only.
  OBJ_delete(plane);
  NCGEOM_write_floor(object, 0);
  return 0;
}

// The floor is either a plane, edited directly, or a transform, edited through a temporary plane.
// The transform is kept until the dialog is confirmed, so cancelling leaves the object's floor
// intact.
void UI_PARAM_edit_floor(UI_PARAM_s* dialog) {
  ZQS::PARAM* object = object_of(dialog);
  if (!object) return;
  DSS_REFRSH_refresh_display();
  const tag_t floor = NCGEOM_read_floor(object);
  if (floor == NULL_TAG) return;
  // A floor kept as a transform is edited as the plane it stands for.
  int type = 0, subtype = 0;
  // The type counts only if the query returned 0. If it fails, the floor is handled as a plane and
  // is therefore never deleted here.
  const bool transform = RM_ask_entity_type_and_subtype(floor, &type, &subtype) == 0 && type == ENTITY_XFORM;
  const tag_t plane = transform ? CAM_GEOMETRY_TYPE_create_plane_from_xform(floor) : floor;
  if (plane == NULL_TAG) return;
  if (run_plane_dialog(plane) != UIFW_ANSWER_OK) {
    // Cancel changes nothing: the plane made from the transform goes again.
    if (transform) OBJ_delete(plane);
    return;
  }
  // Once confirmed, the new plane replaces the transform, and the write below makes the object
  // refer to the plane instead of the deleted entity.
  if (transform) OBJ_delete(floor);
  NCGEOM_write_floor(object, plane);
}

namespace {

constexpr int kFloor = 3007;
constexpr int kHoles = 3010;
constexpr int kText = 3030;
constexpr int kPartSurface = 856;
constexpr int kBottomSurface = 857;

bool is_boundary(int type) { return type >= 3003 && type <= 3006; }
// Relies on the list kinds following GM_LIST_PART in the same order as the types: 3005 gives
// GM_LIST_PART + 2.
int boundary_kind(int type) { return type - 3003 + GM_LIST_PART; }  // 3003 part ... 3006 trim
// The part surface pairs with attribute 3011. Anything else yields 3012, so call it for the two
// surface types only.
int surface_attribute(int type) { return type == kPartSurface ? 3011 : 3012; }

// Null means a bad index, absent lists or a type that keeps no list, such as the floor. Callers
// must test the result before counting or deleting.
RING_header_s* slot(UI_PARAM_ci_geometry_data_s* data, int index) {
  return data && data->lists && index >= 0 && index < data->count ? data->lists[index] : nullptr;
}
// Falls back to an empty string so the dialogs get a valid pointer. The const_cast is there for
// their parameter type; the labels point to string literals and must not be written to.
char* name_of(UI_PARAM_ci_geometry_data_s* data, int index) {
  return const_cast<char*>(data && data->full_labels && index >= 0 && index < data->count && data->full_labels[index]
                               ? data->full_labels[index]
                               : "");
}
int colour_of(UI_PARAM_ci_geometry_data_s* data, int index) {
  return data && data->colours && index >= 0 && index < data->count ? data->colours[index] : 0;
}

// A new list of the type in the pool, read from the object; null for the floor.
RING_header_s* new_list(CMEM_pool_s* pool, const ZQS::PARAM* object, int type) {
  // The three kinds of list made below differ in how they are created and read, and
  // remove_geometry must pick the matching way to delete them. A null object gives an empty list,
  // which is how a removed one is replaced.
  if (type == kFloor) return nullptr;
  if (type == kText) {
    RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
    if (object && list) NCGEOM_read_note_list_of_type(object, list, type);
    return list;
  }
  if (is_boundary(type)) {
    RING_header_s* list = GM_create_list(pool, boundary_kind(type));
    if (object && list) NCGEOM_read_all_bnds_of_type(object, list, type);
    return list;
  }
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool, pool);
  CAMGEOM_init_list_custom(list, true, 0);
  if (object && list) NCGEOM_read_camgeom_list_wo_app(object, list, type);
  return list;
}

// A geometry list goes with the object-model object it carries as
// application data (kind 114), released first so that nothing keeps it.
void delete_geometry_list(RING_header_s* list) {
  if (auto* carried = static_cast<ZQS::OM::Object*>(APP_DATA__ask_app_data(&list->app_list, RING_KIND_OBJECT))) {
    APP_DATA__set_app_data(&list->app_list, RING_KIND_OBJECT, nullptr);
    OM_delete_object(carried);
  }
  // Comes last, because the application data above is reached through the list itself.
  CAMGEOM_delete_list(list);
}

void dump_geometry(const ZQS::PARAM* object) {
  // Costs nothing but a flag test unless cam_dump is set.
  if (object && RDEBUG_ask_flag("cam_dump")) NCGEOM_debug_info_geom(object);
}

CMEM_pool_s* pool_of(UI_PARAM_s* dialog) { return dialog ? dialog->head.pool : nullptr; }

// Body geometry with the dialog's options (part, blank, check and the other body types).
int edit_with_options(UI_PARAM_s* dialog, RING_header_s* list, int type) {
  // Collects numbers from the object and preferences into a setup, copies them into the dialog's
  // structures, runs the dialog, and copies them back for UI_PARAM_geom_edit_write_back.
  if (!list) return kNoDialog;
  ZQS::PARAM* object = object_of(dialog);
  // Order matters: plus before minus for X, Y and Z, matching the six values of attribute 382.
  // These are used just where the object holds no usable offsets.
  const UI_PARAM_auto_block_prefs_s prefs{
      {CP_ask_visualize_auto_block_xc_plus_offset(), CP_ask_visualize_auto_block_xc_minus_offset(),
       CP_ask_visualize_auto_block_yc_plus_offset(), CP_ask_visualize_auto_block_yc_minus_offset(),
       CP_ask_visualize_auto_block_zc_plus_offset(), CP_ask_visualize_auto_block_zc_minus_offset()},
      CP_ask_visualize_part_offset()};
  UI_PARAM_geom_edit_setup_s setup = UI_PARAM_geom_edit_setup(object, type, prefs);
  UI_GEOM_cavity_data_s block{};
  block.intol = setup.tolerances[0];
  block.outtol = setup.tolerances[1];
  block.blank_option = setup.blank_kind;
  block.block_offset = setup.part_offset;
  std::copy(setup.block_offsets, setup.block_offsets + 6, block.block_sides);
  block.blank_source = object;
  UI_GEOM_ctp_s topology{setup.topology[0], setup.topology[1]};
  ZQS::Math::Vector3 vector{0.0, 0.0, 1.0};
  const int answer = UI_GEOM_edit_with_cust_options(list, static_cast<ui_geom_type>(setup.kind), &block, &topology,
                                                    2, &vector, setup.option_bits);
  // The dialog changes block and topology, not setup, so its changes have to be copied back before
  // the write. Both tolerances of the pair 109 are left out because they are not written back.
  setup.topology[0] = topology.distance;
  setup.topology[1] = topology.angle;
  setup.blank_kind = block.blank_option;
  setup.part_offset = block.block_offset;
  std::copy(block.block_sides, block.block_sides + 6, setup.block_offsets);
  // The dialog's answer is not consulted here. The list is written unless the blank is derived or
  // there is no object.
  if (UI_PARAM_geom_edit_write_back(object, type, setup)) NCGEOM_write_camgeom_list_of_type(object, list, type);
  return answer;
}

// Select and edit differ only for boundaries, text, the floor and holes.
int open_dialog(UI_PARAM_s* dialog, int index, int type, UI_PARAM_ci_geometry_data_s* data, bool select) {
  // Boundaries are handled before the switch because they form a range of four types. The list may
  // be null here, and the default path tests for that itself.
  ZQS::PARAM* object = object_of(dialog);
  RING_header_s* list = slot(data, index);
  if (is_boundary(type))
    return (select ? UI_PARAM_select_bnd_dialog : UI_PARAM_edit_bnd_dialog)(dialog, list, type, colour_of(data, index),
                                                                            name_of(data, index), 0);
  switch (type) {
    case kFloor:
      if (select) UI_PARAM_select_floor(dialog);
      return kNoDialog;
    case kHoles:
      if (object) (select ? UI_PARAM_ptpop_geom_select : UI_PARAM_ptpop_geom_edit)(object);
      return kNoDialog;
    case kPartSurface:
    case kBottomSurface:
      if (object) UI_PARAM_ptpop_surface_edit(object, nullptr, type, surface_attribute(type));
      return kNoDialog;
    case kText:
      return (select ? UI_PARAM_select_note_geom_dialog : UI_PARAM_edit_note_geom_dialog)(
          dialog, list, type, colour_of(data, index), name_of(data, index), UI_GM_FILTER_NOTE, true);
    // Cut areas and walls have their own dialogs, so edit_with_options receives the remaining body
    // types, such as part, blank and check.
    case kCutArea: return UI_PARAM_edit_camgeom_wo_app(dialog, list, type);
    case kWall: return UI_PARAM_pbct_edit_wall(dialog, index, data);
    default: return edit_with_options(dialog, list, type);
  }
}

}  // namespace

// Needs count and types to be filled in already, as the lists are built from them in the same
// order.
bool UI_PARAM_pbct_load_lists(UI_CSTD_s* dialog, UI_PARAM_ci_geometry_data_s* data) {
  if (!dialog || !data || data->count <= 0 || !data->types) return false;
  // The slot count is fixed at UI_PARAM_kMaxGeometryTypes whatever the number of types, which is
  // why the loop below is bounded by both.
  data->lists = static_cast<RING_header_s**>(
      UI_PARAM_alloc_item_data(dialog, sizeof(RING_header_s*) * UI_PARAM_kMaxGeometryTypes, __FILE__, __LINE__));
  if (!data->lists) return false;
  data->current = 0;
  // These replace the operations on the item data, so later requests from the row reach the
  // functions in this code with the type index and type number.
  data->select = UI_PARAM_pbct_select;
  data->remove = UI_PARAM_pbct_remove;
  data->edit = UI_PARAM_pbct_edit;
  data->display = UI_PARAM_pbct_display;
  data->has_geometry = UI_PARAM_pbct_has_geometry;
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  for (int k = 0; k < data->count && k < UI_PARAM_kMaxGeometryTypes; ++k)
    data->lists[k] = new_list(dialog->pool, object, data->types[k]);
  dump_geometry(object);
  return true;
}

namespace {

void* create_pbct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int item_id) {
  UI_PARAM_mill_geom_type_s offered[UI_PARAM_kMaxGeomTypes];
  const int count = UI_PARAM_mill_geom_types(UI_PARAM_item_object(dialog), item_id, offered);
  // Checked before anything is allocated, so an object defining none of the item's types gets no
  // item data at all.
  if (count == 0) return nullptr;
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(UI_PARAM__cre_geometry(dialog, item));
  if (!data) return nullptr;
  // Allocates through the dialog, like the list array, so there is no release on the failure paths
  // below.
  auto array = [dialog](std::size_t size) { return UI_PARAM_alloc_item_data(dialog, size, __FILE__, __LINE__); };
  data->types = static_cast<int*>(array(sizeof(int) * static_cast<std::size_t>(count)));
  data->colours = static_cast<int*>(array(sizeof(int) * static_cast<std::size_t>(count)));
  data->full_labels = static_cast<const char**>(array(sizeof(const char*) * static_cast<std::size_t>(count)));
  if (!data->types || !data->colours || !data->full_labels) return nullptr;
  for (int k = 0; k < count; ++k) {
    data->types[k] = offered[k].type;
    data->colours[k] = UI_PARAM_geometry_type_colour(offered[k].type);
    // Stores the pointer without copying; this works because the labels are string literals that
    // outlive the dialog.
    data->full_labels[k] = offered[k].full_label;
  }
  // Must be set before the load, which refuses a count of 0 and uses it to decide how many lists
  // to build.
  data->count = count;
  return UI_PARAM_pbct_load_lists(dialog, data) ? data : nullptr;
}

}  // namespace

void* UI_PARAM__cre_pbct_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_pbct(dialog, item, 4059);
}
void* UI_PARAM__cre_pbct_boundary(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_pbct(dialog, item, 4060);
}

int UI_PARAM_pbct_select(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  return open_dialog(dialog, type_index, type, data, true);
}

int UI_PARAM_pbct_edit(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  return open_dialog(dialog, type_index, type, data, false);
}

namespace {
void remove_geometry(ZQS::PARAM* object, UI_PARAM_s* dialog, int type_index, int type,
                     UI_PARAM_ci_geometry_data_s* data) {
  // Asked before anything is removed. Inherited geometry is not deleted through this object: its
  // list is emptied, but the object-side delete at the end is skipped.
  const bool inherited = NCGEOM_is_inherited_geom_type(object, type);
  switch (type) {
    case kFloor:
      if (!inherited) NCGEOM_write_floor(object, 0);
      return;
    case kHoles: PTP_delete_hole_geom(object); return;
    case kPartSurface:
    case kBottomSurface: UI_PARAM_ptpop_delete_item(object, type); return;
    default: break;
  }
  // A blank defined by the object's own kind is undone by clearing its numbers, so any geometry in
  // the list survives and counts again. A blank of selected geometry, or with an inherited kind,
  // continues below.
  if (type == kBlank && UI_PARAM_remove_derived_blank(object)) return;  // the list stays
  if (RING_header_s* old = slot(data, type_index)) {
    if (is_boundary(type) || type == kText)
      CAMGEOM_delete_list(old);  // boundary lists carry no object
    else
      delete_geometry_list(old);
  }
  // The old pointer is dead once its list is deleted, so the slot gets a fresh one. Passing a null
  // object keeps it empty instead of reading the same geometry back in.
  if (data && data->lists && type_index >= 0 && type_index < data->count)
    data->lists[type_index] = new_list(pool_of(dialog), nullptr, type);
  if (!inherited) NCGEOM_delete_geom_of_type(object, type);
}
}  // namespace

int UI_PARAM_pbct_remove(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  // Without an object nothing is removed, not even the list, so the two cannot drift apart.
  ZQS::PARAM* object = object_of(dialog);
  if (!object) return kNoDialog;
  remove_geometry(object, dialog, type_index, type, data);
  dump_geometry(object);
  return kNoDialog;
}

int UI_PARAM_pbct_has_geometry(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  ZQS::PARAM* object = object_of(dialog);
  switch (type) {
    // Floor, holes and surfaces are asked of the object because they have no count in the item's
    // lists. A missing object means no geometry.
    case kFloor: return object && NCGEOM_read_floor(object) != 0;
    case kHoles:
    case kPartSurface:
    case kBottomSurface: return object && UI_PARAM_ptpop_geom_exists(object, type) != 0;
    default: break;
  }
  RING_header_s* list = slot(data, type_index);
  const bool listed = list && RING_count(list) > 0;
  // A derived blank counts even with an empty list, so an automatic block with 0 listed entries
  // still answers 1.
  if (type == kBlank) return listed || UI_PARAM_blank_is_derived(object);
  return listed;
}

int UI_PARAM_pbct_display(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  constexpr int kHighlight = 2;
  ZQS::PARAM* object = object_of(dialog);
  RING_header_s* list = slot(data, type_index);
  const int colour = colour_of(data, type_index);
  // Boundary lists go to the display call without a null test here, while body lists are tested
  // and counted first.
  if (is_boundary(type)) {
    GM_display_list(list, colour, kHighlight);
    return kNoDialog;
  }
  switch (type) {
    case kText: GM_display_all_draft_note_items(list, colour, kHighlight); return kNoDialog;
    case kFloor:
      if (object) NCGEOM_display_floor(object, kHighlight);
      return kNoDialog;
    case kHoles:
      // The attribute must be defined before its tag is read; otherwise nothing is shown.
      if (object && object->defines(kHoles)) UI_PARAM_ptpop_geom_display(object->ask_tag(kHoles));
      return kNoDialog;
    case kPartSurface:
    case kBottomSurface:
      // Both the surface and its companion attribute are needed: 856 is shown with the value of
      // 3011, 857 with that of 3012.
      if (object && object->defines(type) && object->defines(surface_attribute(type)))
        UI_PARAM_ptpop_surface_display(object->ask_tag(type), object->ask_int(surface_attribute(type)));
      return kNoDialog;
    default: break;
  }
  // Only an automatic block is drawn from its numbers. A blank offset from the part (kind 4) goes
  // on to the list below and shows whatever that holds.
  if (type == kBlank && object && has_value(*object, kBlankKind) && object->ask_int(kBlankKind) == kAutoBlock) {
    NCGEOM_display_auto_block(object, CP_ask_visualize_auto_block_color());
    return kNoDialog;
  }
  // An empty or missing list leaves the display unchanged.
  if (list && RING_count(list) > 0) CAMGEOM_change_list_color(list, kHighlight, colour);
  return kNoDialog;
}
