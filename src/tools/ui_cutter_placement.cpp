// Placement of a tool in the graphics window: the entries 120-132 of the
// tool dialog class. A tool is shown as wire frame through the core's
// display object, or as a solid model that is a component of the tool's
// part, and is moved along linear and circular motions during replay.
#include "tools/ui_cutter_placement.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>

#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/cam/session.hpp"
#include "host/file.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/layers.hpp"
#include "host/pool.hpp"
#include "platform/env.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// Tools of this type can carry their own model instance: loading unsuppresses it and removal
// suppresses it, where the components of other types are deleted from the assembly.
constexpr int kSolidToolType = 11;
constexpr int kSolidModelAttribute = 2103;
constexpr int kToolSideAttribute = 51;
constexpr int kCutDirectionAttribute = 52;
constexpr int kMirroredSpindleAttribute = 599;
// Of the wire-frame modes, only this one shifts the drawn position by the tool's x and y offsets,
// and only for tools that are not milling.
constexpr int kOffsetWireFrameMode = 3;
constexpr double kStepFraction = 0.015625;  // a step is 1/64 of the view's unit length
// Compared with squared distances, so it stands for a change of 1e-10 in position or axis: a move
// of 1e-11 squares to 1e-22 and counts as no change.
constexpr double kPlacementChange = 1e-20;
constexpr double kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr const char* kSpinVariable = "ZQII_ENABLE_CUTTER_SPIN";
constexpr int kComponentEntityType = ENTITY_COMPONENT;  // 63
constexpr int kToolEntityType = 45;
constexpr int kToolEntityLayer = 100;

PARAM* tool_of(UI_CSTD_s* dialog) { return UI_PARAM_of(dialog)->param; }

// An integer the object holds (its own or inherited); `absent` when it holds none.
int int_attribute(const PARAM* object, int index, int absent) {
  // A null object also yields `absent`, so callers may pass an operation that does not exist.
  return object && object->has_attribute(index) ? object->ask_int(index) : absent;
}

// ---- 4x4 rows ----------------------------------------------------------------

Vec3 row(const double transform[16], int r) { return {transform[4 * r], transform[4 * r + 1], transform[4 * r + 2]}; }
// Only the three rotation elements of the row are written; the fourth, which holds a coordinate of
// the origin, stays as it is.
void set_row(double transform[16], int r, const Vec3& v) {
  transform[4 * r] = v.x;
  transform[4 * r + 1] = v.y;
  transform[4 * r + 2] = v.z;
}
// The matrices act on column vectors, so the translation is the fourth column, at elements 3, 7
// and 11.
Vec3 origin(const double transform[16]) { return {transform[3], transform[7], transform[11]}; }
void set_origin(double transform[16], const Vec3& o) {
  transform[3] = o.x;
  transform[7] = o.y;
  transform[11] = o.z;
}
// Negating two rows is a half turn applied after the rotation, about the axis of the third row.
// Two signs change together, so the matrix stays right-handed; the origin is untouched.
void negate_rows(double transform[16], int a, int b) {
  set_row(transform, a, -row(transform, a));
  set_row(transform, b, -row(transform, b));
}
// ---- 3x3 and 4x4 matrices (row-major, acting on column vectors) --------------

void identity3(double m[9]) { std::memcpy(m, kIdentity3, sizeof kIdentity3); }
// `out` must not be `m`: elements are read from `m` while `out` is being filled.
void transpose3(const double m[9], double out[9]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[3 * i + j] = m[3 * j + i];
}
// out = b a: apply a, then b.
void then3(const double a[9], const double b[9], double out[9]) { MTX3_multiply(b, a, out); }
Vec3 apply3(const double m[9], const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
void rotation_of(const double transform[16], double m[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[3 * r + c] = transform[4 * r + c];
}
void set_rotation(double transform[16], const double m[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) transform[4 * r + c] = m[3 * r + c];
}
// The 4x4 of a rotation and a translation (the rotation applied first).
void make4(const double rotation[9], const Vec3& translation, double out[16]) {
  std::memcpy(out, kIdentity4, sizeof kIdentity4);
  set_rotation(out, rotation);
  set_origin(out, translation);
}
// The third column is the image of the z axis, which is the tool axis of a placement.
Vec3 axis_of(const double transform[16]) { return {transform[2], transform[6], transform[10]}; }

constexpr double kAngleTolerance = 1e-10;
// Multiplied by the spin counter to give the angle; a counter of 4 gives 288 degrees, and a fifth
// step would complete the turn.
constexpr double kSpinStep = 1.2566370614359172;  // 72 degrees
constexpr int kDirectionAttribute = 1042;

// The library's one spin step counter: five steps make a turn.
double g_spin_counter = 0.0;

// ---- the solid-tool state -----------------------------------------------------

struct SpinSetting {
  // Empty until the environment has been read, so that "not read yet" differs from "read and off".
  std::optional<bool> spin;
};

// Null until `create_state` has run, and again after the state is freed or detached; callers test
// for this.
UI_CUTTER_solid_state_s* state_of(UI_CSTD_s* dialog) { return UI_CUTTER__ask_placement(dialog)->solid; }

// Allocates the state (pocket mounted 0, start axis (0, 0, 1)) from the
// request's first values, or without a request for entry 121.
UI_CUTTER_solid_state_s* create_state(UI_CSTD_s* dialog, const UI_CUTTER_solid_request_s* request) {
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  auto* state = static_cast<UI_CUTTER_solid_state_s*>(
      CMEM_private_alloc_persistent(sizeof(UI_CUTTER_solid_state_s), __FILE__, __LINE__));
  // Zeroing clears every tag and flag and puts the start and last positions at the origin. The
  // axes and matrices set below cannot stay zero, because a zero axis has no direction to rotate
  // from or to.
  std::memset(state, 0, sizeof *state);
  state->start_axis[2] = 1.0;
  state->last_axis[2] = 1.0;
  identity3(state->model_orientation);
  identity3(state->placed_rotation);
  std::memcpy(state->animation_transform, kIdentity4, sizeof kIdentity4);
  state->axis_driven = request ? request->axis_driven : 0;
  state->operation = request ? request->operation : nullptr;
  // Without the attribute the direction is 0, and `spin_rotation` then leaves the counter where it
  // is.
  state->spin_direction = int_attribute(tool_of(dialog), kDirectionAttribute, 0);
  state->spin = UI_CUTTER__spin_enabled() ? 1 : 0;
  placement->solid = state;
  return state;
}

// A tag that is not null may still name a component that has since been deleted, so the assembly
// is asked as well.
bool instance_resolves(const UI_CUTTER_solid_state_s* state) {
  return state && state->instance && ASSY_is_component_valid(state->instance);
}

// Tools of these types are not spun during animation.
bool is_turning_type(int type) { return type == 3 || type == 4 || type == 5 || type == 9; }

bool is_turning_operation(const PARAM* operation) {
  if (!operation) return false;
  const int id = operation->class_id();
  return id == CAM_CLASS_TCDOPR || id == CAM_CLASS_TROPR || id == CAM_CLASS_TFOPR || id == CAM_CLASS_TTMOPR;
}

// The spindle frame: the transpose of the operation's spindle system (the tool's without one).
void spindle_frame(const PARAM* operation, const PARAM* tool, double frame[9]) {
  double spindle[9];
  TURN_ask_spindleCS_matrix(operation ? operation : tool, spindle);
  transpose3(spindle, frame);
}

// The pocket of the machine-tool tree that holds the tool; null when none does.
const PARAM* holding_pocket(const PARAM* tool) {
  // The search starts at the tool's parent and climbs, so the nearest enclosing pocket wins; a
  // null tool finds none.
  for (const PARAM* p = tool ? tool->parent() : nullptr; p; p = p->parent())
    if (NCMCT_is_pocket(p)) return p;
  return nullptr;
}

// Step 3 of loading: the mount orientation and tip offset from the tool's
// assembly part, through its pocket when the tool is mounted in one.
void mount_from_assembly(PARAM* tool, UI_CUTTER_solid_request_s* request, UI_CUTTER_solid_state_s* state,
                         double mount[9], Vec3* tip_offset) {
  const int type = CUTTER_ask_type(tool);
  double mount_rotation[9];
  double tip[3];
  const bool milling_kind = request->axis_driven || !CUTTER_is_turning_tool(tool);
  // Without an operation the mode is 0, which cannot match the modes tested below, so the part's
  // own mount is used.
  const int mode = request->operation ? CAM_ask_machining_mode(OPR_ask_type(request->operation)) : 0;
  if (milling_kind && request->operation && (mode == 2 || mode == 5)) {
    // This is set before the pocket is looked for, so the caller's request stays axis driven even
    // when no pocket mount is found and the code goes on to the part's own mount.
    request->axis_driven = 1;
    double pocket_mount[16];
    if (const PARAM* pocket = holding_pocket(tool);
        pocket && NCMCT_pocket_ask_tool_mount_transform(pocket, tool, pocket_mount)) {
      CUTTER_Assm_AskToolMountAndTipInfoFromPart(request->assembly_part, type, nullptr, nullptr, mount_rotation,
                                                 tip);
      double pocket_rotation[9];
      double pocket_transposed[9];
      rotation_of(pocket_mount, pocket_rotation);
      transpose3(pocket_rotation, pocket_transposed);
      // The part's mount rotation comes first, then the inverse of the pocket's rotation. The tip
      // offset is the turned tip point negated, so turning the model by `mount` and adding the
      // offset brings the tip to the origin.
      then3(mount_rotation, pocket_transposed, mount);
      *tip_offset = apply3(mount, -Vec3::from(tip));
      state->pocket_mounted = 1;
      double identity[9];
      identity3(identity);
      // The pocket now determines the orientation, so the request's rotation is replaced by the
      // identity; its translation is kept.
      set_rotation(request->transformation, identity);
      return;
    }
  }
  // No pocket mounting: the part's own mount rotation and tip point.
  CUTTER_Assm_AskToolMountAndTipInfoFromPart(request->assembly_part, type, nullptr, nullptr, mount_rotation, tip);
  std::memcpy(mount, mount_rotation, sizeof mount_rotation);
  *tip_offset = apply3(mount, -Vec3::from(tip));
}

// Step 4 of loading: the base orientation by tool type, turning operation
// and pocket mounting.
void base_orientation(const PARAM* tool, const UI_CUTTER_solid_request_s& request, bool pocket_mounted,
                      double base[9]) {
  // The orientation already came from the pocket in `mount_from_assembly`; another base rotation
  // would turn the tool twice.
  if (pocket_mounted) {
    identity3(base);
    return;
  }
  // A turning operation decides before the tool type does, so even a type listed in the switch
  // below takes the spindle frame here.
  if (is_turning_operation(request.operation)) {
    spindle_frame(request.operation, tool, base);
    return;
  }
  const int type = CUTTER_ask_type(tool);
  static constexpr double kY[3] = {0, 1, 0};
  static constexpr double kZ[3] = {0, 0, 1};
  double about_y[9];
  MTX3_rot_about_axis(kY, -std::numbers::pi / 2, about_y);
  switch (type) {
    // For these types the two quarter turns together permute the axes: the model's x goes to z,
    // its y to x and its z to y. For example, x goes to z under the first turn and the second,
    // about z, leaves it there.
    case 1: case 6: case 7: case 8: case 11: case 15: {
      double about_z[9];
      MTX3_rot_about_axis(kZ, -std::numbers::pi / 2, about_z);
      then3(about_y, about_z, base);
      return;
    }
    // Only the first quarter turn applies: the model's x goes to z, its y stays and its z goes to
    // -x.
    case 2:
      std::memcpy(base, about_y, sizeof about_y);
      return;
    // Every other type is oriented by the spindle, that of the operation if there is one and
    // otherwise that of the tool.
    default:
      spindle_frame(request.operation, tool, base);
  }
}

// Moves one entity to `layer` inside an entity list of its own and a move
// list bracket; the entity list current before is current again after.
void move_entity_to_layer(tag_t entity, int layer) {
  struct OwnEntityList {
    int list = 0;
    int previous = 0;
    OwnEntityList() {
      LM_open_list(&list);
      LM_change_current_list(list, &previous);
    }
    // The previous list is made current before this one is closed, so the current list is never a
    // closed one. Being a destructor, this also runs when a layer call throws.
    ~OwnEntityList() {
      LM_change_current_list(previous, nullptr);
      LM_close_list(&list);
    }
  } own_list;
  LM_add_entity(entity);
  DSS_LAYER_begin_move_list(-1);
  DSS_LAYER_add_to_move_list(entity);
  ES_set_layer(entity, layer);
  DSS_LAYER_end_move_list();
}

// Moves the entities of the occurrence tree (through its components, entity
// type 63) that `wanted` selects to `layer`.
template <class Wanted>
void move_to_layer(tag_t occurrence, int layer, Wanted&& wanted, int depth = 0) {
  if (depth > 32) return;  // a component tree deeper than any real one: a cycle
  for (tag_t e = OCC_cycle_ents_in_part_occ(occurrence, NULL_TAG); e; e = OCC_cycle_ents_in_part_occ(occurrence, e)) {
    // Components are only descended into; `wanted` is asked about the other entities and never
    // about a component.
    if (RM_ask_entity_type(e) == kComponentEntityType)
      move_to_layer(e, layer, wanted, depth + 1);
    else if (wanted(e))
      move_entity_to_layer(e, layer);
  }
}

// Entities the part marks to be drawn on the work layer: the fifth field of
// their display record is 1.
bool drawn_on_work_layer(tag_t entity) {
  // If the display data cannot be read, the entity does not count as drawn on the work layer and
  // stays where it is.
  RM_display_data_s data{};
  return RM_ask_display_data(entity, &data) == 0 && data.fields[4] == 1;
}

// A tool part carrying a machine-tool model with a spindle (kind 2): the
// instance gets its kinematics and the spindle's spinning geometry is blanked.
void blank_spinning_geometry(tag_t tool_part, tag_t instance) {
  ZQS::Cam::KinematicModel* model = SV_MTB_find_in_part(tool_part);
  if (!model) return;
  for (ZQS::SV_KIM_component* component : model->components()) {
    // Only the first component of this kind is handled: the loop returns after it, and a model
    // without one is left unchanged.
    if (!component->IsKindOf(SV_KIM_KIND_ASSEMBLY)) continue;
    SV_KIM_create(model, instance);
    SIM_KIM_BlankSpinningGeometry(component, true);
    return;
  }
}

void set_translucency(tag_t occurrence, int translucency, int depth = 0) {
  // The same depth limit as in `move_to_layer`, so a cyclic component tree cannot recurse without
  // end.
  if (depth > 32) return;
  BASE_OBJECT_set_translucency(occurrence, translucency);
  for (tag_t e = OCC_cycle_ents_in_part_occ(occurrence, NULL_TAG); e; e = OCC_cycle_ents_in_part_occ(occurrence, e))
    if (RM_ask_entity_type(e) == kComponentEntityType) set_translucency(e, translucency, depth + 1);
}

// Loads the tool part and positions its component (entry 132, step 2).
int load_and_position(UI_CSTD_s* dialog, UI_CUTTER_solid_request_s* request) {
  // The state must exist already; `load_solid_tool` creates it before calling this.
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  PARAM* tool = tool_of(dialog);
  if (!tool) return 0;
  const int type = CUTTER_ask_type(tool);
  // A tool with its own model instance needs no mount, base or pocket calculation. Its stored
  // transform supplies the tip offset and orientation directly, and the instance is unsuppressed
  // because removal may have suppressed it.
  if (type == kSolidToolType && CUTTER_solid_get_model_instance(tool)) {
    state->instance = CUTTER_solid_get_model_instance(tool);
    state->tool_part = CUTTER_load_tool_part(tool, request->from_display_object, request->assembly,
                                             request->display_option);
    state->occurrence = ASSY_ask_part_occurrence(state->instance);
    double model[16];
    CUTTER_solid_get_transform(tool, model);
    origin(model).to(state->tip_offset);
    rotation_of(model, state->model_orientation);
    CUTTER_solid_init_position(tool);
    ASSY_unsuppress_component(state->instance);
    CERR__set_error_code(0, __FILE__, __LINE__, nullptr);
    return 1;
  }
  int target_layer = 1;
  dsp451(&target_layer);
  double mount[9];
  identity3(mount);
  Vec3 tip_offset{0, 0, 0};
  // Cleared on each load, since a reload may come with a request that has no pocket;
  // `mount_from_assembly` sets it again when one applies.
  state->pocket_mounted = 0;
  // Without an assembly part the mount stays the identity and the tip offset zero, so only the
  // pocket and base rotations count.
  if (request->assembly_part) mount_from_assembly(tool, request, state, mount, &tip_offset);
  double base[9];
  base_orientation(tool, *request, state->pocket_mounted, base);
  double pocket[9];
  CUTTER_ask_pocket_transform(tool, pocket);
  double mounted[9];
  // The orientation is built in the order mount, pocket, base. The tip offset already contains the
  // mount rotation, so only the pocket and the base are applied to it below.
  then3(mount, pocket, mounted);
  then3(mounted, base, state->model_orientation);
  apply3(base, apply3(pocket, tip_offset)).to(state->tip_offset);
  double initial[16];
  UI_CUTTER__solid_component_transform(state, request->transformation, 0, nullptr, false, initial);

  const unsigned char assembly = request->assembly && request->assembly_part ? 1 : 0;
  tag_t part = NULL_TAG;
  // When the assembly flag equals the one recorded, the part is first asked for with plain
  // arguments; the request's own arguments are used only if that gives nothing. A new state starts
  // with flag 0.
  if (assembly == state->assembly_mode) part = CUTTER_load_tool_part(tool, false, assembly, 0);
  if (!part) {
    part = CUTTER_load_tool_part(tool, request->from_display_object, request->assembly, request->display_option);
    if (!part) {
      CERR__set_error_code(0, __FILE__, __LINE__, "Could not load or create cutter part");
      return 0;
    }
    // Recorded only after a successful load with the request's arguments, so a failed load does
    // not change which path the next call takes.
    state->assembly_mode = assembly;
  }
  state->tool_part = part;
  // An instance of the part that is already in the assembly is reused instead of adding a second
  // one. Components of the machine-tool model are passed over, because the dialog must not move or
  // remove them.
  state->instance = NULL_TAG;
  if (const tag_t occurrence_part = PART_ask_occ_part_of_part(part))
    for (tag_t instance : OCC_ask_referencing_instances(occurrence_part))
      if (!UI_CUTTER_is_machine_component(instance)) state->instance = instance;  // the last one wins
  // Assumed true until the part has to be added. The flag decides below whether the tool's
  // entities go to their own layer, which happens only for a new component.
  request->component_existed = 1;
  if (!state->instance) {
    ASSY_add_part_to_assembly(NULL_TAG, part, nullptr, tool->name().c_str(), -1, 1, initial, &state->instance);
    request->component_existed = 0;
  }
  if (state->instance) {
    state->occurrence = ASSY_ask_part_occurrence(state->instance);
    if (const int translucency = CP_ask_visualize_tool_translucency(); translucency > 0)
      set_translucency(state->occurrence, translucency);
    ASSY_blank_occurrence(state->occurrence, false);
    if (!request->component_existed)
      move_to_layer(state->occurrence, kToolEntityLayer,
                    [](tag_t e) { return RM_ask_entity_type(e) == kToolEntityType; });
    // This runs after the move to the tool layer, so an entity that both passes select ends on the
    // target layer.
    move_to_layer(state->occurrence, target_layer, drawn_on_work_layer);
    blank_spinning_geometry(part, state->instance);
  }
  CERR__set_error_code(0, __FILE__, __LINE__, nullptr);
  return 1;
}

// ---- entries 121-127 and 132: the solid model -------------------------------

int open_tool_part_as_root(UI_CSTD_s* dialog) {
  // This works only on a dialog that has no solid state yet; with one it changes nothing and
  // returns 0.
  if (state_of(dialog)) return 0;
  UI_CUTTER_solid_state_s* state = create_state(dialog, nullptr);
  const tag_t part = CUTTER_load_tool_part(tool_of(dialog), false, true, 1);
  if (!part) return 0;
  state->tool_part = part;
  // The old root must be read before the change below; `remove_solid_tool` puts it back when
  // `root_part_changed` is set.
  state->saved_root_part = ASSY_ask_root_part();
  state->root_part_changed = 1;
  ASSY_change_root_part(part);
  CERR__set_error_code(0, __FILE__, __LINE__, nullptr);
  return 1;
}

int load_solid_tool(UI_CSTD_s* dialog, UI_CUTTER_solid_request_s* request) {
  if (!request) return 0;
  // The state is created once and kept by later loads, so positions and flags survive a reload of
  // the component.
  if (!state_of(dialog)) create_state(dialog, request);
  return load_and_position(dialog, request);
}

void place_solid_tool(UI_CSTD_s* dialog, const UI_CUTTER_solid_request_s* request, int move_kind,
                      const double offset[3], int force) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!state || !state->instance || !request) return;
  if (!ASSY_is_component_valid(state->instance)) {
    ERROR_note(__FILE__, __LINE__, "The Tool Instance tag is invalid.");
    return;
  }
  const int type = CUTTER_ask_type(tool_of(dialog));
  // The orientation is then given by the pocket or by the tool's own model, so an axis-driven
  // request does not have its rotation rebuilt from the axis.
  const bool fixed = state->pocket_mounted || type == kSolidToolType;
  const Vec3 position = origin(request->transformation);
  const Vec3 axis = axis_of(request->transformation);
  // A repeated placement is dropped to spare the assembly an update. Callers that must reposition
  // regardless, such as after a reload or an animation, pass `force`; tools with type 11 are
  // repositioned each time.
  if (!force && type != kSolidToolType &&
      platform::distance2(position, Vec3::from(state->last_position)) <= kPlacementChange &&
      platform::distance2(axis, Vec3::from(state->last_axis)) <= kPlacementChange)
    return;
  double placed[16];
  std::memcpy(placed, request->transformation, sizeof placed);
  // Only the axis counts for an axis-driven tool: the rotation is rebuilt as the shortest turn
  // from z to that axis, so any twist about the axis in the request is dropped.
  if (state->axis_driven && !fixed) {
    static constexpr double kZ[3] = {0, 0, 1};
    double a[3];
    axis.to(a);
    double rotation[9];
    UI_CUTTER__rotation_between(kZ, a, rotation);
    set_rotation(placed, rotation);
  }
  // Kept for `end_animation`, which composes the final pose from this rotation and the animated
  // one.
  rotation_of(placed, state->placed_rotation);
  double component[16];
  // The request's rotation is ignored only for a pocket-mounted tool that is not of type 11;
  // `fixed` alone would also cover type 11, whose rotation must still be applied.
  UI_CUTTER__solid_component_transform(state, placed, move_kind, offset, fixed && type != kSolidToolType,
                                       component);
  ASSY_unsuppress_component(state->instance);
  ASSY_reposition_component(state->instance, component);
  // `show_solid_tool` sets this flag and removal clears it, so a placement made without it does
  // not run the model update.
  if (state->update) UPDATE_do_update();
  // The request's position and axis are remembered, not the component's transform, because the
  // test above and `begin_animation` work with request values.
  position.to(state->last_position);
  axis.to(state->last_axis);
}

// The spin rotation of one animation step (false when the tool does not spin).
bool spin_rotation(UI_CSTD_s* dialog, const UI_CUTTER_solid_state_s& state, double spin[9]) {
  if (!state.spin) return false;
  const int type = CUTTER_ask_type(tool_of(dialog));
  if (is_turning_type(type) || type == kSolidToolType) return false;
  double axis[3];
  std::memcpy(axis, state.start_axis, sizeof axis);
  // A tool of type 2 that is not axis driven turns about the spindle instead of the start axis,
  // and without an operation there is no spindle to ask for.
  if (type == 2 && !state.axis_driven) {
    if (!state.operation) return false;
    double spindle[9];
    TURN_ask_spindleCS_matrix(state.operation, spindle);
    std::memcpy(axis, spindle, sizeof axis);  // its first row
  }
  // The angle uses the counter before it advances. With direction 2 successive steps give 0, 72,
  // 144, 216 and 288 degrees; the counter then reaches 5, is set back to 0 and the turn starts
  // again.
  MTX3_rot_about_axis(axis, g_spin_counter * kSpinStep, spin);
  // Any direction other than 1 or 2 gives a step of 0: the tool keeps its present angle, but the
  // function still returns true.
  const int step = state.spin_direction == 1 ? -1 : state.spin_direction == 2 ? 1 : 0;
  g_spin_counter += step;
  if (g_spin_counter < -4.0 || g_spin_counter > 4.0) g_spin_counter = 0.0;
  return true;
}

// Sets the display transformation of an animation step: R about the start
// position, then the displacement.
void set_step_display(UI_CUTTER_solid_state_s* state, const double rotation[9], const Vec3& position,
                      const Vec3& axis, int move_kind) {
  const Vec3 start = Vec3::from(state->start_position);
  // For move kind 3 the request's position is itself the displacement; otherwise it is a point.
  // Starting at x = 10 and moving to x = 15 with a half turn about z, the translation is 10 + 5 +
  // 10 = 25, and the start point maps to -10 + 25 = 15.
  const Vec3 displacement = move_kind == 3 ? position : position - start;
  // D = T(start + d) R T(-start): the rotation's translation part is start + d - R start.
  make4(rotation, start + displacement - apply3(rotation, start), state->animation_transform);
  // Only the display is transformed; the component keeps its place in the assembly until
  // `end_animation` repositions it.
  ASSY_set_display_transformation(state->instance, state->animation_transform);
  DISP_OBJ_make_display_current();
  position.to(state->last_position);
  axis.to(state->last_axis);
  // Tells `end_animation` that there is a displayed pose to make permanent.
  state->animation_transform_valid = 1;
}

void animation_step(UI_CSTD_s* dialog, const UI_CUTTER_solid_request_s* request, int move_kind) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!state || !state->animating || !state->instance || !request) return;
  const Vec3 position = origin(request->transformation);
  const Vec3 axis = axis_of(request->transformation);
  double a[3];
  axis.to(a);
  double rotation[9];
  // The turn is measured from the axis at the start of the animation, not from the previous step,
  // so rounding errors do not accumulate.
  UI_CUTTER__rotation_between(state->start_axis, a, rotation);
  double spin[9];
  if (spin_rotation(dialog, *state, spin)) {
    double turned[9];
    // The spin is about the start axis, so it must come before the turn to the new axis; in the
    // other order the tool would spin about an axis it has already left.
    then3(spin, rotation, turned);
    std::memcpy(rotation, turned, sizeof turned);
  }
  // A pocket-mounted tool only translates. The spin counter has still advanced above.
  if (state->pocket_mounted) identity3(rotation);
  set_step_display(state, rotation, position, axis, move_kind);
}

// The animation step of operations of type 1900: the request's own rotation, no spin.
void full_rotation_step(UI_CSTD_s* dialog, const UI_CUTTER_solid_request_s* request, int move_kind) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!state || !state->animating || !state->instance || !request) return;
  double rotation[9];
  if (state->pocket_mounted)
    identity3(rotation);
  else
    rotation_of(request->transformation, rotation);
  set_step_display(state, rotation, origin(request->transformation), axis_of(request->transformation), move_kind);
}

// Restores the default directory of kind 1 on every path out.
struct DefaultDirectoryGuard {
  // Saved as a string of its own, so the value survives whatever changes the directory while the
  // guard lives.
  std::string saved = CFI_get_default_directory(1);
  ~DefaultDirectoryGuard() { CFI_set_default_directory(1, saved.c_str()); }
};

int show_solid_tool(UI_CSTD_s* dialog, UI_CUTTER_solid_request_s* request) {
  if (!request) return 0;
  const DefaultDirectoryGuard directory;
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  int result = 1;
  if (!state) {
    // Entries are called through the dialog's table instead of directly, so a dialog with another
    // function in that entry gets its own loading or placing.
    result = UI_CUTTER_entry<132>(dialog)(dialog, request);
  } else if (!instance_resolves(state)) {
    // The component was removed or deleted since it was last shown; the stale tag is dropped and
    // the part is loaded again.
    state->instance = NULL_TAG;
    result = UI_CUTTER_entry<132>(dialog)(dialog, request);
  }
  if (result != 1) return result;
  // Read again because entry 132 may just have created the state.
  state = state_of(dialog);
  if (state->animating) {
    if (OPR_ask_type(state->operation) == UI_CUTTER_kRotatedOperationType)
      full_rotation_step(dialog, request, request->move_kind);
    else
      UI_CUTTER_entry<125>(dialog)(dialog, request, request->move_kind);
  } else {
    // Set before the call because entry 123 tests it to decide on the model update. The last
    // argument forces the placement, which is needed when the position is unchanged but the
    // component was reloaded or suppressed.
    state->update = 1;
    UI_CUTTER_entry<123>(dialog)(dialog, request, request->move_kind, request->offset, 1);
  }
  return 1;
}

void remove_solid(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!state) return;
  if (state->instance) {
    // A suppressed component keeps its tag, so the next show can unsuppress it. For other types
    // the tag is cleared, `instance_resolves` then fails, and the next show loads the part again.
    if (CUTTER_ask_type(tool_of(dialog)) == kSolidToolType) {
      ASSY_suppress_component(state->instance);
    } else {
      if (ASSY_is_component_valid(state->instance)) ASSY_remove_component(state->instance);
      state->instance = NULL_TAG;
    }
  }
  state->update = 0;
}

void begin_animation(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  // A second begin is ignored: the steps update the last position and axis, so copying them again
  // would replace the start pose with one from the middle of the animation.
  if (!state || !state->instance || state->animating) return;
  int scratch = 0;
  CUTTER_prepare_display_animation(tool_of(dialog), nullptr, &scratch);
  state->animating = 1;
  // The steps measure displacement and rotation from this pose, so the tool must have been placed
  // before the animation begins.
  std::memcpy(state->start_position, state->last_position, sizeof state->start_position);
  std::memcpy(state->start_axis, state->last_axis, sizeof state->start_axis);
}

void end_animation(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!instance_resolves(state) || !state->animating) return;
  state->animating = 0;
  // Without an animated pose there is nothing to transfer, and the component stays where it was
  // placed.
  if (!state->animation_transform_valid) return;
  double display[16];
  std::memcpy(display, state->animation_transform, sizeof display);
  if (!MTX4_fixup(display)) return;
  // The final animated pose as a request: the display's rotation after the
  // rotation of the placement the animation began from, at the last position.
  double display_rotation[9];
  rotation_of(display, display_rotation);
  // The other fields stay zero; `place_solid_tool` reads only the transformation of its request.
  UI_CUTTER_solid_request_s final_pose{};
  double rotation[9];
  then3(state->placed_rotation, display_rotation, rotation);
  make4(rotation, Vec3::from(state->last_position), final_pose.transformation);
  // The component is hidden while its display transformation is dropped and the component itself
  // is moved; in between it would appear at the place where the animation began.
  ASSY_blank_occurrence(state->occurrence, true);
  ASSY_set_display_transformation(state->instance, nullptr);
  static constexpr double kNoOffset[3] = {0, 0, 0};
  // The placement must be forced: the last animation step already stored this position, so an
  // unforced call could take it for unchanged and leave the component at its old place.
  UI_CUTTER_entry<123>(dialog)(dialog, &final_pose, 0, kNoOffset, 1);
  ASSY_blank_occurrence(state->occurrence, false);
  DSS_update_ws_immediate();
}

// ---- entry 120: show at a display position ----------------------------------

// Steps 2d (turning placement from the spindle system) of a solid placement.
void turning_transform(PARAM* tool, PARAM* operation, const CUTTER_display_param_t& record, int mode,
                       UI_CUTTER_solid_request_s* place) {
  double spindle[9];
  TURN_ask_spindleCS_matrix(operation ? operation : tool, spindle);
  const int type = OPR_ask_type(operation);
  if (operation && type >= UI_CUTTER_kFirstTurnOperationType && type <= UI_CUTTER_kLastTurnOperationType) {
    CUTTER_tool_data_s data{};
    CUTTER_ask_tool_data(tool, &data);
    const int side = int_attribute(operation, kToolSideAttribute, 2);
    const int direction = int_attribute(operation, kCutDirectionAttribute, 1);
    // The tool is mirrored when its own side and the operation's side attribute disagree in one of
    // these two ways. A missing attribute counts as 2, so a tool with side 0 is then not mirrored.
    place->mirror = (data.side == 0 && side == 1) || (data.side > 0 && side == 2);
    // The extra half turn applies only to a mirrored tool, for the one reversed operation type and
    // with cut direction 3; `show_solid` carries it out.
    place->half_turn = place->mirror && type == UI_CUTTER_kReversedTurnOperationType && direction == 3;
    place->mirrored_spindle = int_attribute(operation, kMirroredSpindleAttribute, 0) == 1;
  }
  double delta[3] = {0, 0, 0};
  // Without an assembly part the delta stays zero and the tool is placed directly at the record's
  // position.
  if (place->assembly_part) CUTTER__turn_compute_current_tracking_points_delta(tool, operation, delta);
  double transformation[9];
  CUTTER_ask_tool_transformation(tool, operation, transformation);
  double transposed[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) transposed[3 * i + j] = transformation[3 * j + i];
  const Vec3 d = Vec3::from(delta);
  // The delta is brought into the placement's axes by the transposed transformation, then
  // subtracted below, so that the tracking point and not the part's own reference lands on the
  // record's position.
  const Vec3 rotated_delta{platform::dot(Vec3::from(transposed), d), platform::dot(Vec3::from(transposed + 3), d),
                           platform::dot(Vec3::from(transposed + 6), d)};
  double rotation[9];
  MTX3_multiply(transposed, spindle, rotation);
  Vec3 at = Vec3::from(record.position) - rotated_delta;
  double x = 0.0;
  double y = 0.0;
  if (CUTTER_ask_xy_offsets(tool, &x, &y)) {
    Vec3 offset{x, y, 0.0};
    // In this case the tool turns about the offset point instead of the origin. With offset (2, 0,
    // 0) and a quarter turn about z the image is (0, 2, 0) and the shift (2, -2, 0), which brings
    // the turned offset point back to (2, 0, 0).
    if (mode == UI_CUTTER_kSolidAssemblyMode && CUTTER_ask_offsets_follow_rotation(tool)) {
      const Vec3 image{platform::dot(Vec3::from(rotation), offset), platform::dot(Vec3::from(rotation + 3), offset),
                       platform::dot(Vec3::from(rotation + 6), offset)};
      offset = offset - image;
    }
    at = at + offset;
  }
  std::memcpy(place->transformation, kIdentity4, sizeof kIdentity4);
  for (int r = 0; r < 3; ++r) set_row(place->transformation, r, Vec3::from(rotation + 3 * r));
  set_origin(place->transformation, at);
}

// Step 2g: the axes remapped by the display object's turning orientation.
void remap_orientation(const TLDSP_display_data_s& data, double transform[16]) {
  const TLDSP_turn_orient_s& turn = data.turn;
  Vec3 x = row(transform, 0);
  Vec3 y = row(transform, 1);
  Vec3 z = row(transform, 2);
  // A quarter turn about z. The old x row is saved first because it is overwritten before y needs
  // it.
  if (turn.orientation == 3) {
    const Vec3 old_x = x;
    x = -y;
    y = old_x;
  } else if ((turn.orientation == 1 && data.display_code != 2) || (turn.orientation == 2 && data.display_code == 2)) {
    // A half turn about x. Display code 2 exchanges the roles of orientations 1 and 2: with it
    // orientation 2 is turned, and with other codes orientation 1.
    y = -y;
    z = -z;
  }
  // A half turn about y, made after any orientation change. Like the other cases it keeps the axes
  // right-handed, so the solid is turned and not reflected.
  if (turn.flip == 2) {
    x = -x;
    z = -z;
  }
  double rows[9];
  x.to(rows);
  y.to(rows + 3);
  z.to(rows + 6);
  MTX3_multiply_t(rows, turn.matrix, rows);
  for (int r = 0; r < 3; ++r) set_row(transform, r, Vec3::from(rows + 3 * r));
}

int show_solid(UI_CSTD_s* dialog, TLDSP_s* display, const CUTTER_display_param_t& record, PARAM* operation,
               int mode) {
  PARAM* tool = tool_of(dialog);
  const TLDSP_display_data_s* data = TLDSP_ask_display_data(display);
  // Zero initialisation matters: an axis-driven placement never sets the mirror and half-turn
  // fields, which are read below.
  UI_CUTTER_solid_request_s place{};
  place.operation = operation;
  place.from_display_object = data != nullptr;
  place.display_option = static_cast<unsigned char>(data ? data->solid_value : 0);
  place.assembly = mode == UI_CUTTER_kSolidAssemblyMode;
  // In the other solid mode the assembly part stays unset, and loading then skips the mount and
  // tip offset calculation.
  if (place.assembly) place.assembly_part = CUTTER_Assm_PartLoad(tool);
  place.axis_driven = data ? data->milling : !CUTTER_is_turning_tool(tool);
  place.move_kind = 0;
  if (place.axis_driven) {
    TURN_build_transform(kIdentity3, record.position, record.axis, place.transformation);
    // For this operation type the full rotation from the record replaces the one built from the
    // axis; the position stays.
    if (OPR_ask_type(operation) == UI_CUTTER_kRotatedOperationType)
      for (int r = 0; r < 3; ++r) set_row(place.transformation, r, Vec3::from(record.rotation + 3 * r));
  } else {
    turning_transform(tool, operation, record, mode, &place);
  }
  // The three adjustments are applied in sequence to the same rows, so their order matters; the
  // origin is not touched by them.
  if (record.flip) negate_rows(place.transformation, 1, 2);  // a half turn about the placement's x axis
  if (place.mirror && place.half_turn) negate_rows(place.transformation, 0, 1);  // a half turn about z
  if (data && (data->turn.orientation > 0 || data->turn.flip > 0)) remap_orientation(*data, place.transformation);
  return UI_CUTTER_entry<122>(dialog)(dialog, &place);
}

int show_wire_frame(UI_CSTD_s* dialog, TLDSP_s* display, const CUTTER_display_param_t& record, int mode) {
  if (!display) return 0;  // nothing to draw the wire frame with: the caller falls back
  // A copy, so the offsets added below do not change the caller's record.
  double position[3] = {record.position[0], record.position[1], record.position[2]};
  double x = 0.0;
  double y = 0.0;
  if (!TLDSP_ask_display_data(display)->milling && mode == kOffsetWireFrameMode &&
      CUTTER_ask_xy_offsets(tool_of(dialog), &x, &y)) {
    position[0] += x;
    position[1] += y;
  }
  TLDSP_set_position(display, position);
  TLDSP_set_axis(display, record.axis);
  TLDSP_display(display);
  cg009();
  CAM_set_error_state(0, __FILE__, __LINE__);
  return 1;
}

int show_tool(UI_CSTD_s* dialog, TLDSP_s* display, const CUTTER_display_param_t* record, PARAM* operation) {
  PARAM* tool = tool_of(dialog);
  // There is no model to show, yet 1 is returned, so the caller takes the tool as handled and does
  // not fall back to another display.
  if (CUTTER_ask_type(tool) == kSolidToolType && !tool->has_attribute(kSolidModelAttribute)) {
    CAM_set_error_state(0, __FILE__, __LINE__);
    return 1;
  }
  if (!record) return 0;
  const int mode = UI_CUTTER__ask_placement(dialog)->display_mode;
  try {
    if (UI_CUTTER_is_solid_mode(mode)) return show_solid(dialog, display, *record, operation, mode);
    return show_wire_frame(dialog, display, *record, mode);
  } catch (const host::Error& error) {
    // Never raises: the caller falls back to the tool's own display.
    ERROR_report(error);
    return 0;
  }
}

// ---- entry 128: move along a motion -----------------------------------------

// Walks `steps` steps in chunks that end on the drawing steps (every n-th
// step of the whole replay); `at(done, drawn)` handles the end of a chunk.
template <class AtChunk>
unsigned char walk_steps(int steps, int n, int* counter, AtChunk&& at) {
  if (*counter < 0) *counter = 0;
  unsigned char result = 0;
  int done = 0;
  // The first chunk runs up to the next drawing step. With n = 4, a counter of 3 and 6 steps the
  // chunks are 1, 4 and 1: `at` is called with done 1 and 5 on drawing steps and with 6 at the
  // end, which is not one.
  int chunk = std::min(steps, n - *counter % n);
  while (done < steps) {
    if (*counter > INT_MAX - chunk) *counter %= n;  // keeps the drawing phase, never overflows
    *counter += chunk;
    done += chunk;
    // The results of the chunks are combined by bits; a nonzero result does not end the walk.
    result |= at(done, *counter % n == 0);
    // After the first full chunk the counter is a multiple of n, so a whole n leads to the next
    // drawing step. The shorter last chunk makes sure the end point of the motion is reached.
    chunk = std::min(steps - done, n);
  }
  return result;
}

struct StepOutput {
  UI_CSTD_s* dialog;
  const UI_CUTTER_motion_s& motion;
  CUTTER_display_param_t* output;

  unsigned char emit(int kind, const Vec3& point, const Vec3& axis, const double* centre, const double* arc_axis,
                     bool drawn) const {
    double p[3];
    double a[3];
    point.to(p);
    axis.to(a);
    unsigned char result = 0;
    // Without an enabled callback the result is 0, but the output is still written and the tool
    // still drawn.
    if (motion.callback && motion.callback_enabled == 1)
      result = motion.callback(motion.event, motion.pass_value, motion.pass_flag, kind, p, a, centre, arc_axis, drawn,
                               motion.callback_data);
    // The output is filled before entry 120 is called, because that entry reads the position and
    // axis from it. After the walk it holds the end of the motion.
    std::memcpy(output->position, p, sizeof p);
    std::memcpy(output->axis, a, sizeof a);
    if (drawn && motion.display_flag) UI_CUTTER_entry<120>(dialog)(dialog, motion.display, output, motion.operation);
    return result;
  }
};

unsigned char move_arc(const StepOutput& out, const double centre[3], const double arc_axis[3], double radius,
                       int n, double step_length, int* counter) {
  const UI_CUTTER_motion_s& m = out.motion;
  const Vec3 c = Vec3::from(centre);
  const Vec3 axis = Vec3::from(arc_axis);
  const Vec3 start = Vec3::from(m.start);
  const Vec3 end = Vec3::from(m.end);
  const double tolerance = EQ_ask_number_tolerance();
  // `u` points from the centre to the start and `v` a quarter turn further about the arc axis, so
  // the angle is 0 at the start point and grows in the sense of the axis.
  const Vec3 u = platform::unitise(start - c, tolerance);
  const Vec3 v = platform::unitise(platform::cross(axis, start - c), tolerance);
  const double sweep = std::atan2(platform::dot(end - c, v), platform::dot(end - c, u));
  // The product may be negative; the step count uses its magnitude, while `step_angle` keeps the
  // sign. A quarter arc of radius 10 is 15.7 long, so a step length of 0.5 gives 31 steps of about
  // 0.0507 radians.
  const int steps = UI_CUTTER__motion_steps(sweep * radius, step_length);
  const double step_angle = sweep / steps;
  const Vec3 to_start = platform::unitise(c - start, tolerance);
  const Vec3 to_end = platform::unitise(c - end, tolerance);
  // The motion kind passed to the callback is 3 when the shorter turn from start to end agrees
  // with the arc axis, otherwise 2; straight motions pass 1.
  const int kind = platform::dot(axis, platform::cross(to_start, to_end)) >= 0.0 ? 3 : 2;
  // The tool axis is held constant along an arc; the motion's end axis is not used here.
  const Vec3 tool_axis = Vec3::from(m.start_axis);
  return walk_steps(steps, n, counter, [&](int done, bool drawn) {
    const double angle = done * step_angle;
    const Vec3 point = c + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    return out.emit(kind, point, tool_axis, centre, arc_axis, drawn);
  });
}

// `v` turned by `angle` about the unit axis `k`.
Vec3 turn_about(const Vec3& v, const Vec3& k, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Rodrigues' formula: the part of `v` along `k` is kept and the rest is turned in the plane
  // across it, so `k` must have length 1.
  return v * c + platform::cross(k, v) * s + k * (platform::dot(k, v) * (1.0 - c));
}

unsigned char move_line(const StepOutput& out, int n, double step_length, int* counter) {
  const UI_CUTTER_motion_s& m = out.motion;
  const Vec3 start = Vec3::from(m.start);
  const Vec3 d = Vec3::from(m.end) - start;
  // The steps depend on the distance alone, so a motion that only turns the axis in place has
  // length 0 and is made in a single step.
  const int steps = UI_CUTTER__motion_steps(platform::length(d), step_length);
  const Vec3 start_axis = Vec3::from(m.start_axis);
  const Vec3 end_axis = Vec3::from(m.end_axis);
  const double tolerance = EQ_ask_number_tolerance();
  // Rounding can push the dot product of two unit axes slightly beyond 1, where `acos` gives no
  // number; the clamp prevents that.
  const double angle = std::acos(std::clamp(platform::dot(start_axis, end_axis), -1.0, 1.0));
  // For nearly equal axes the turn is skipped and the start axis used unchanged, so the fallback
  // normal chosen below has no effect.
  const bool turns = angle > tolerance;
  Vec3 k = platform::cross(start_axis, end_axis);
  // Opposite axes have no common normal: turn about any perpendicular.
  k = platform::length(k) > tolerance ? platform::unitise(k, tolerance) : platform::frame_from_z(start_axis).x;
  const double step_angle = angle / steps;
  return walk_steps(steps, n, counter, [&](int done, bool drawn) {
    // Each point is computed from the start and not from the previous point, so errors do not add
    // up; at the last step the fraction is exactly 1.
    const Vec3 point = start + d * (static_cast<double>(done) / steps);
    const Vec3 axis = turns ? turn_about(start_axis, k, done * step_angle) : start_axis;
    return out.emit(1, point, axis, nullptr, nullptr, drawn);
  });
}

unsigned char move_tool(UI_CSTD_s* dialog, const UI_CUTTER_motion_s* motion, CUTTER_display_param_t* output,
                        int* counter) {
  if (!motion || !output || !counter || !motion->start || !motion->end || !motion->start_axis ||
      !motion->end_axis)
    return 0;
  // The speed is limited to 1-10 and squared, so speed 1 draws every step, speed 3 every 9th and
  // speed 10 every 100th.
  const int speed = std::clamp(motion->speed, 1, 10);
  const int n = speed * speed;
  const double step_length = DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 1.0) * kStepFraction;
  const StepOutput out{dialog, *motion, output};
  double centre[3];
  double arc_axis[3];
  double radius = 0.0;
  // A motion without an event, or one whose event has no arc data, is treated as a straight line.
  if (motion->event && PATH_ask_arc_data(motion->path, motion->event, centre, arc_axis, &radius))
    return move_arc(out, centre, arc_axis, radius, n, step_length, counter);
  return move_line(out, n, step_length, counter);
}

// ---- entries 129-131: display mode and removal -----------------------------

int set_display_mode(UI_CSTD_s* dialog, int mode) {
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  const int previous = placement->display_mode;
  // An unchanged or out-of-range mode is ignored. The return value is the previous mode in either
  // case, so it does not tell whether the change was made.
  if (mode == previous || mode < 0 || mode > UI_CUTTER_kSolidAssemblyMode) return previous;
  // The solid is taken away before the mode changes, also when switching between the two solid
  // modes, so the next show can load the part the new mode needs.
  if (UI_CUTTER_is_solid_mode(previous)) UI_CUTTER_entry<124>(dialog)(dialog);
  placement->display_mode = mode;
  return previous;
}

int ask_display_mode(UI_CSTD_s* dialog) { return UI_CUTTER__ask_placement(dialog)->display_mode; }

// Entry 131: the root part put back and the solid tool taken away, sparing
// the machine-tool model's own component.
void remove_solid_tool(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_state_s* state = state_of(dialog);
  if (!state) return;
  // The original root part is restored first, so the component is removed with that assembly as
  // root and not with the tool part opened by entry 121.
  if (state->root_part_changed) {
    ASSY_change_root_part(state->saved_root_part);
    state->root_part_changed = 0;
  }
  PARAM* tool = tool_of(dialog);
  if (state->instance) {
    const tag_t instance = state->instance;
    const bool valid = ASSY_is_component_valid(instance);
    if (CUTTER_ask_type(tool) == kSolidToolType) {
      if (valid) ASSY_suppress_component(instance);
    } else {
      // A component belonging to the machine-tool model stays in the assembly; only the dialog's
      // reference to it is dropped. The tool's link to its instance is cleared as well, so it does
      // not point to a removed component.
      if (valid && !UI_CUTTER_is_machine_component(instance)) ASSY_remove_component(instance);
      if (tool) CUTTER_solid_set_model_instance(tool, NULL_TAG);
    }
    state->instance = NULL_TAG;
    state->occurrence = NULL_TAG;
  }
  state->update = 0;
  state->animating = 0;
}

}  // namespace

int UI_CUTTER__motion_steps(double length, double step_length) {
  // An unusable length or step gives one step, so callers can always divide by the result.
  if (!std::isfinite(length) || !std::isfinite(step_length) || !(step_length > 0.0)) return 1;
  // Both finite and the step positive: a quotient that is not finite overflowed.
  const double steps = std::fabs(length / step_length);
  // The cap is applied before the conversion, because converting a double beyond the range of int
  // is undefined; an overflowed quotient fails the comparison and is capped too.
  if (!(steps < UI_CUTTER_kMaxMotionSteps)) return UI_CUTTER_kMaxMotionSteps;
  // The fraction is cut off, so 31.4 gives 31 slightly longer steps, and anything shorter than one
  // step still gives 1.
  return steps < 1.0 ? 1 : static_cast<int>(steps);
}

void UI_CUTTER__free_solid_tool(UI_CSTD_s* dialog) {
  // Only the memory is released; a component in the assembly is taken away by entry 124 or 131,
  // which need the state and so must run before this.
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  SM_free(placement->solid);
  placement->solid = nullptr;
}


// The pointer is dropped without freeing, because the state belongs to the dialog the copy was
// made from; keeping it would let both free the same memory.
void UI_CUTTER__detach_solid_tool(UI_CSTD_s* copy) { UI_CUTTER__ask_placement(copy)->solid = nullptr; }

bool UI_CUTTER_is_machine_component(tag_t instance) {
  // Without a kinematic model or a machine root no instance counts as part of the machine.
  const ZQS::Cam::KinematicModel* model = NCMCT_ask_initial_kim_of_setup(SETUP_ask_current_setup());
  if (!model) return false;
  const ZQS::SV_KIM_component* root = SIM_KIM_ask_machine_root_component(model);
  return root && SIM_KIM_is_machine_component(root, instance);
}

bool UI_CUTTER__spin_enabled() {
  SpinSetting& setting = host::context().slot<SpinSetting>();
  // The variable is read once and the answer kept in the host context, so later changes to the
  // environment have no effect there. Only the exact value "1" turns the spin on.
  if (!setting.spin) {
    const std::optional<std::string> value = platform::env_get(kSpinVariable);
    setting.spin = value && *value == "1";
  }
  return *setting.spin;
}

void UI_CUTTER__rotation_between(const double from[3], const double to[3], double rotation[9]) {
  const Vec3 s = Vec3::from(from);
  const Vec3 a = Vec3::from(to);
  // Both vectors must have length 1, because their dot product is taken as the cosine of the
  // angle; the clamp absorbs rounding.
  const double c = std::clamp(platform::dot(s, a), -1.0, 1.0);
  const double angle = std::acos(c);
  if (!(angle > kAngleTolerance)) {  // also a value that is not a number
    identity3(rotation);
    return;
  }
  Vec3 k = platform::cross(s, a);
  // For opposite vectors the cross product vanishes, so another perpendicular is chosen: (-y, x,
  // 0), or (1, 1, 0) when the target lies along z. From (0, 0, 1) to (0, 0, -1) this is a half
  // turn about (1, 1, 0), which exchanges x and y.
  if (std::fabs(c + 1.0) <= kAngleTolerance)
    k = std::fabs(a.x) > kAngleTolerance || std::fabs(a.y) > kAngleTolerance ? Vec3{-a.y, a.x, 0.0}
                                                                             : Vec3{1.0, 1.0, 0.0};
  k = platform::unitise(k, kAngleTolerance);
  double axis[3];
  k.to(axis);
  MTX3_rot_about_axis(axis, angle, rotation);
}

double UI_CUTTER__spin_counter() { return g_spin_counter; }
// The counter is shared by all dialogs, so a reset makes the next spin step of any tool start at
// angle 0.
void UI_CUTTER__reset_spin_counter() { g_spin_counter = 0.0; }

void UI_CUTTER__solid_component_transform(const UI_CUTTER_solid_state_s* state, const double request[16],
                                          int move_kind, const double offset[3], bool identity_rotation,
                                          double out[16]) {
  // apply O, then translate by the tip offset (less the request offset for
  // move kind 3), then the request (no translation for move kind 3; no
  // rotation when the orientation is fixed).
  Vec3 tip = Vec3::from(state->tip_offset);
  // The offset may be null, as it is when the part is first positioned; it is then left out even
  // for move kind 3.
  if (move_kind == 3 && offset) tip = tip - Vec3::from(offset);
  double model[16];
  make4(state->model_orientation, tip, model);
  double placed[16];
  std::memcpy(placed, request, sizeof placed);
  // The translation and rotation are changed in a copy, so the caller's request stays intact.
  if (move_kind == 3) set_origin(placed, {0, 0, 0});
  if (identity_rotation) set_rotation(placed, kIdentity3);
  // The model's own transform comes first, then the placement. With tip offset (0, 0, -50) and a
  // request that only moves by (100, 0, 20), the component's origin lands at (100, 0, -30).
  MTX4_multiply(placed, model, out);
}

// The entries must be installed before a tool is shown: the functions above reach 120, 122 to 125
// and 132 through the dialog's table. Each number here has to match the one used in those calls.
void UI_CUTTER__set_placement_entries(UI_CUTTER_descriptor_s& table) {
  DescriptorWord* entries = table.entries;
  set_descriptor_entry<120, UI_CUTTER_class_entries>(entries, show_tool);
  set_descriptor_entry<121, UI_CUTTER_class_entries>(entries, open_tool_part_as_root);
  set_descriptor_entry<122, UI_CUTTER_class_entries>(entries, show_solid_tool);
  set_descriptor_entry<123, UI_CUTTER_class_entries>(entries, place_solid_tool);
  set_descriptor_entry<124, UI_CUTTER_class_entries>(entries, remove_solid);
  set_descriptor_entry<125, UI_CUTTER_class_entries>(entries, animation_step);
  set_descriptor_entry<126, UI_CUTTER_class_entries>(entries, begin_animation);
  set_descriptor_entry<127, UI_CUTTER_class_entries>(entries, end_animation);
  set_descriptor_entry<128, UI_CUTTER_class_entries>(entries, move_tool);
  set_descriptor_entry<129, UI_CUTTER_class_entries>(entries, set_display_mode);
  set_descriptor_entry<130, UI_CUTTER_class_entries>(entries, ask_display_mode);
  set_descriptor_entry<131, UI_CUTTER_class_entries>(entries, remove_solid_tool);
  set_descriptor_entry<132, UI_CUTTER_class_entries>(entries, load_solid_tool);
}
