// Placement of a tool in the graphics window: the entries 120-132 of the
// tool dialog class. A tool is shown as wire frame through the core's
// display object, or as a solid model that is a component of the tool's
// part, and is moved along linear and circular motions during replay.
#include "tools/ui_cutter_placement.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"

namespace {

using host::geom::Vec3;

constexpr int kSolidToolType = 11;
constexpr int kSolidModelAttribute = 2103;
constexpr int kToolSideAttribute = 51;
constexpr int kCutDirectionAttribute = 52;
constexpr int kMirroredSpindleAttribute = 599;
constexpr int kOffsetWireFrameMode = 3;
constexpr double kStepFraction = 0.015625;  // a step is 1/64 of the view's unit length
constexpr double kPlacementChange = 1e-20;
constexpr double kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr const char* kSpinVariable = "ZQII_ENABLE_CUTTER_SPIN";

PARAM* tool_of(UI_CSTD_s* dialog) { return UI_PARAM_of(dialog)->param; }

// An integer the object holds (its own or inherited); `absent` when it holds none.
int int_attribute(const PARAM* object, int index, int absent) {
  return object && object->has_attribute(index) ? object->ask_int(index) : absent;
}

// ---- 4x4 rows ----------------------------------------------------------------

Vec3 row(const double transform[16], int r) { return {transform[4 * r], transform[4 * r + 1], transform[4 * r + 2]}; }
void set_row(double transform[16], int r, const Vec3& v) {
  transform[4 * r] = v.x;
  transform[4 * r + 1] = v.y;
  transform[4 * r + 2] = v.z;
}
Vec3 origin(const double transform[16]) { return {transform[3], transform[7], transform[11]}; }
void set_origin(double transform[16], const Vec3& o) {
  transform[3] = o.x;
  transform[7] = o.y;
  transform[11] = o.z;
}
void negate_rows(double transform[16], int a, int b) {
  set_row(transform, a, -row(transform, a));
  set_row(transform, b, -row(transform, b));
}
// A placement whose rotation rows are all finite and not null.
bool is_valid_transform(const double transform[16]) {
  for (int r = 0; r < 3; ++r) {
    const double len = length(row(transform, r));
    if (!std::isfinite(len) || len == 0.0) return false;
  }
  return std::isfinite(length(origin(transform)));
}
// The transformation with the solid's mount offset added along its own axes.
void with_offset(const UI_CUTTER_solid_tool_s& solid, const double transform[16], double out[16]) {
  std::memcpy(out, transform, sizeof(double) * 16);
  const Vec3 offset = row(transform, 0) * solid.mount_offset[0] + row(transform, 1) * solid.mount_offset[1] +
                      row(transform, 2) * solid.mount_offset[2];
  set_origin(out, origin(transform) + offset);
}

// ---- the solid-tool record --------------------------------------------------

struct SpinSetting {
  std::optional<bool> spin;
};

// Read once a session: only "1" makes solid tools spin.
bool session_spins_tools() {
  SpinSetting& setting = host::context().slot<SpinSetting>();
  if (!setting.spin) {
    const char* value = ENV_translate_variable(kSpinVariable);
    setting.spin = value && std::strcmp(value, "1") == 0;
  }
  return *setting.spin;
}

UI_CUTTER_solid_tool_s* ensure_solid(UI_CSTD_s* dialog) {
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  if (placement->solid) return placement->solid;
  auto* solid = static_cast<UI_CUTTER_solid_tool_s*>(
      CMEM_private_alloc_persistent(sizeof(UI_CUTTER_solid_tool_s), __FILE__, __LINE__));
  std::memset(solid, 0, sizeof *solid);
  std::memcpy(solid->placed_at, kIdentity4, sizeof kIdentity4);
  std::memcpy(solid->moved_to, kIdentity4, sizeof kIdentity4);
  std::memcpy(solid->animation_start, kIdentity4, sizeof kIdentity4);
  solid->spin = session_spins_tools() ? 1 : 0;
  placement->solid = solid;
  return solid;
}

bool shows_component(const UI_CUTTER_solid_tool_s* solid) {
  return solid && solid->component && ASSY_is_component_valid(solid->component);
}

// Whether the machine model of the tool's setup holds the component as its own.
bool machine_owns(const PARAM* tool, tag_t component) {
  const ZQS::Cam::KinematicModel* model = NCMCT_ask_initial_kim_of_setup(tool ? tool->setup() : nullptr);
  return SIM_KIM_is_machine_component(SIM_KIM_ask_machine_root_component(model), component);
}

// Takes the shown component away (suppressed for solid tools, whose model
// stays with the tool) and forgets it; answers whether there was one.
bool drop_component(UI_CSTD_s* dialog, bool spare_machine_components) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!solid || !solid->component) return false;
  PARAM* tool = tool_of(dialog);
  const tag_t component = solid->component;
  const bool valid = ASSY_is_component_valid(component);
  const bool solid_tool = CUTTER_ask_type(tool) == kSolidToolType;
  if (solid_tool) {
    if (valid) ASSY_suppress_component(component);
  } else if (valid && !(spare_machine_components && machine_owns(tool, component))) {
    ASSY_remove_component(component);
  }
  solid->component = NULL_TAG;
  solid->occurrence = NULL_TAG;
  solid->placed = 0;
  solid->prepared = 0;
  // A solid tool keeps its own model instance: it is shown again from it.
  if (!solid_tool && tool) CUTTER_solid_set_model_instance(tool, NULL_TAG);
  return valid;
}

// ---- entries 121-127 and 132: the solid model -------------------------------

int switch_root_part(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_tool_s* solid = ensure_solid(dialog);
  if (solid->root_switched) return 1;
  const tag_t part = CUTTER_Assm_PartLoad(tool_of(dialog));
  if (!part) return 0;
  solid->old_root = ASSY_ask_root_part();
  ASSY_set_root_part(part);
  solid->root_switched = 1;
  return 1;
}

int load_solid_model(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_tool_s* solid = ensure_solid(dialog);
  if (shows_component(solid)) return 1;
  PARAM* tool = tool_of(dialog);
  if (!tool) return 0;
  tag_t component = NULL_TAG;
  if (CUTTER_ask_type(tool) == kSolidToolType) {
    component = CUTTER_solid_ask_model_instance(tool);
    if (!ASSY_is_component_valid(component)) return 0;
    ASSY_unsuppress_component(component);
  } else {
    component = CUTTER_solid_load_model(tool, solid->assembly_part ? solid->assembly_part : ASSY_ask_root_part());
    if (!component) return 0;
    CUTTER_solid_set_model_instance(tool, component);
  }
  CUTTER_ask_mount_offset(tool, solid->mount_offset);
  double mount[16];
  with_offset(*solid, kIdentity4, mount);
  ASSY_place_component(component, mount);
  solid->component = component;
  solid->occurrence = ASSY_ask_part_occurrence(component);
  solid->placed = 0;
  solid->prepared = 0;
  if (solid->spin) ASSY_set_component_spin(component, true);
  return 1;
}

bool placement_changed(const double before[16], const double after[16]) {
  for (int i : {3, 7, 11, 8, 9, 10})  // the origin and the axis (z row)
    if (!(std::fabs(after[i] - before[i]) <= kPlacementChange)) return true;
  return false;
}

int place_solid(UI_CSTD_s* dialog, const double transform[16]) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!shows_component(solid)) return 0;
  if (solid->placed && CUTTER_ask_type(tool_of(dialog)) != kSolidToolType &&
      !placement_changed(solid->placed_at, transform))
    return 1;
  double at[16];
  with_offset(*solid, transform, at);
  ASSY_place_component(solid->component, at);
  std::memcpy(solid->placed_at, transform, sizeof solid->placed_at);
  std::memcpy(solid->moved_to, transform, sizeof solid->moved_to);
  solid->placed = 1;
  return 1;
}

int remove_component(UI_CSTD_s* dialog) { return drop_component(dialog, false) ? 1 : 0; }

int move_solid_display(UI_CSTD_s* dialog, const double transform[16]) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!shows_component(solid)) return 0;
  double at[16];
  with_offset(*solid, transform, at);
  ASSY_move_component_display(solid->component, at);
  std::memcpy(solid->moved_to, transform, sizeof solid->moved_to);
  return 1;
}

int show_solid_placement(UI_CSTD_s* dialog, const UI_CUTTER_solid_place_s* place) {
  UI_CUTTER_solid_tool_s* solid = ensure_solid(dialog);
  solid->assembly_part = place->assembly_mode ? place->assembly_part : NULL_TAG;
  if (!shows_component(solid) && UI_CUTTER_entry<132>(dialog)(dialog) != 1) return 0;
  if (!solid->placed) return UI_CUTTER_entry<123>(dialog)(dialog, place->transform);
  if (OPR_ask_type(place->operation) != UI_CUTTER_kRotatedOperationType)
    return UI_CUTTER_entry<125>(dialog)(dialog, place->transform);
  double at[16];
  with_offset(*solid, place->transform, at);
  ASSY_place_component(solid->component, at);
  std::memcpy(solid->placed_at, place->transform, sizeof solid->placed_at);
  std::memcpy(solid->moved_to, place->transform, sizeof solid->moved_to);
  return 1;
}

void prepare_animation(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!shows_component(solid) || solid->prepared) return;
  std::memcpy(solid->animation_start, solid->placed_at, sizeof solid->animation_start);
  std::memcpy(solid->moved_to, solid->placed_at, sizeof solid->moved_to);
  solid->prepared = 1;
}

void end_animation(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!solid || !solid->prepared || !shows_component(solid)) return;
  solid->prepared = 0;
  // A move to a broken transformation leaves the solid where the animation began.
  const double* reached = is_valid_transform(solid->moved_to) ? solid->moved_to : solid->animation_start;
  double at[16];
  with_offset(*solid, reached, at);
  std::memcpy(solid->placed_at, reached, sizeof solid->placed_at);
  ASSY_blank_occurrence(solid->occurrence, true);
  ASSY_place_component(solid->component, at);
  ASSY_blank_occurrence(solid->occurrence, false);
  ASSY_update_display_now();
}

// ---- entry 120: show at a display position ----------------------------------

// Steps 2d (turning placement from the spindle system) of a solid placement.
void turning_transform(PARAM* tool, PARAM* operation, const CUTTER_display_param_t& record, int mode,
                       UI_CUTTER_solid_place_s* place) {
  double spindle[9];
  TURN_ask_spindleCS_matrix(operation ? operation : tool, spindle);
  const int type = OPR_ask_type(operation);
  if (operation && type >= UI_CUTTER_kFirstTurnOperationType && type <= UI_CUTTER_kLastTurnOperationType) {
    CUTTER_tool_data_s data{};
    CUTTER_ask_tool_data(tool, &data);
    const int side = int_attribute(operation, kToolSideAttribute, 2);
    const int direction = int_attribute(operation, kCutDirectionAttribute, 1);
    place->mirror = (data.side == 0 && side == 1) || (data.side > 0 && side == 2);
    place->half_turn = place->mirror && type == UI_CUTTER_kReversedTurnOperationType && direction == 3;
    place->mirrored_spindle = int_attribute(operation, kMirroredSpindleAttribute, 0) == 1;
  }
  double delta[3] = {0, 0, 0};
  if (place->assembly_part) CUTTER__turn_compute_current_tracking_points_delta(tool, operation, delta);
  double transformation[9];
  CUTTER_ask_tool_transformation(tool, operation, transformation);
  double transposed[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) transposed[3 * i + j] = transformation[3 * j + i];
  const Vec3 d = Vec3::from(delta);
  const Vec3 rotated_delta{dot(Vec3::from(transposed), d), dot(Vec3::from(transposed + 3), d),
                           dot(Vec3::from(transposed + 6), d)};
  double rotation[9];
  MTX3_multiply(transposed, spindle, rotation);
  Vec3 at = Vec3::from(record.position) - rotated_delta;
  double x = 0.0;
  double y = 0.0;
  if (CUTTER_ask_xy_offsets(tool, &x, &y)) {
    Vec3 offset{x, y, 0.0};
    if (mode == UI_CUTTER_kSolidAssemblyMode && CUTTER_ask_offsets_follow_rotation(tool)) {
      const Vec3 image{dot(Vec3::from(rotation), offset), dot(Vec3::from(rotation + 3), offset),
                       dot(Vec3::from(rotation + 6), offset)};
      offset = offset - image;
    }
    at = at + offset;
  }
  std::memcpy(place->transform, kIdentity4, sizeof kIdentity4);
  for (int r = 0; r < 3; ++r) set_row(place->transform, r, Vec3::from(rotation + 3 * r));
  set_origin(place->transform, at);
}

// Step 2g: the axes remapped by the display object's turning orientation.
void remap_orientation(const TLDSP_display_data_s& data, double transform[16]) {
  const TLDSP_turn_orient_s& turn = data.turn;
  Vec3 x = row(transform, 0);
  Vec3 y = row(transform, 1);
  Vec3 z = row(transform, 2);
  if (turn.orientation == 3) {
    const Vec3 old_x = x;
    x = -y;
    y = old_x;
  } else if ((turn.orientation == 1 && data.display_code != 2) || (turn.orientation == 2 && data.display_code == 2)) {
    y = -y;
    z = -z;
  }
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
  UI_CUTTER_solid_place_s place{};
  place.operation = operation;
  place.has_display = data != nullptr;
  place.display_value = data ? data->solid_value : 0;
  place.assembly_mode = mode == UI_CUTTER_kSolidAssemblyMode;
  if (place.assembly_mode) place.assembly_part = CUTTER_Assm_PartLoad(tool);
  place.milling = data ? data->milling : !CUTTER_is_turning_tool(tool);
  if (place.milling) {
    TURN_build_transform(kIdentity3, record.position, record.axis, place.transform);
    if (OPR_ask_type(operation) == UI_CUTTER_kRotatedOperationType)
      for (int r = 0; r < 3; ++r) set_row(place.transform, r, Vec3::from(record.rotation + 3 * r));
  } else {
    turning_transform(tool, operation, record, mode, &place);
  }
  if (record.flip) negate_rows(place.transform, 1, 2);  // a half turn about the placement's x axis
  if (place.mirror && place.half_turn) negate_rows(place.transform, 0, 1);  // a half turn about z
  if (data && (data->turn.orientation > 0 || data->turn.flip > 0)) remap_orientation(*data, place.transform);
  return UI_CUTTER_entry<122>(dialog)(dialog, &place);
}

int show_wire_frame(UI_CSTD_s* dialog, TLDSP_s* display, const CUTTER_display_param_t& record, int mode) {
  if (!display) return 0;  // nothing to draw the wire frame with: the caller falls back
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
  int chunk = std::min(steps, n - *counter % n);
  while (done < steps) {
    if (*counter > INT_MAX - chunk) *counter %= n;  // keeps the drawing phase, never overflows
    *counter += chunk;
    done += chunk;
    result |= at(done, *counter % n == 0);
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
    if (motion.callback && motion.callback_enabled == 1)
      result = motion.callback(motion.event, motion.pass_value, motion.pass_flag, kind, p, a, centre, arc_axis, drawn,
                               motion.callback_data);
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
  const Vec3 u = host::geom::unitise(start - c, tolerance);
  const Vec3 v = host::geom::unitise(cross(axis, start - c), tolerance);
  const double sweep = std::atan2(dot(end - c, v), dot(end - c, u));
  const int steps = UI_CUTTER__motion_steps(sweep * radius, step_length);
  const double step_angle = sweep / steps;
  const Vec3 to_start = host::geom::unitise(c - start, tolerance);
  const Vec3 to_end = host::geom::unitise(c - end, tolerance);
  const int kind = dot(axis, cross(to_start, to_end)) >= 0.0 ? 3 : 2;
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
  return v * c + cross(k, v) * s + k * (dot(k, v) * (1.0 - c));
}

unsigned char move_line(const StepOutput& out, int n, double step_length, int* counter) {
  const UI_CUTTER_motion_s& m = out.motion;
  const Vec3 start = Vec3::from(m.start);
  const Vec3 d = Vec3::from(m.end) - start;
  const int steps = UI_CUTTER__motion_steps(length(d), step_length);
  const Vec3 start_axis = Vec3::from(m.start_axis);
  const Vec3 end_axis = Vec3::from(m.end_axis);
  const double tolerance = EQ_ask_number_tolerance();
  const double angle = std::acos(std::clamp(dot(start_axis, end_axis), -1.0, 1.0));
  const bool turns = angle > tolerance;
  Vec3 k = cross(start_axis, end_axis);
  // Opposite axes have no common normal: turn about any perpendicular.
  k = length(k) > tolerance ? host::geom::unitise(k, tolerance) : host::geom::frame_from_z(start_axis).x;
  const double step_angle = angle / steps;
  return walk_steps(steps, n, counter, [&](int done, bool drawn) {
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
  const int speed = std::clamp(motion->speed, 1, 10);
  const int n = speed * speed;
  const double step_length = DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 1.0) * kStepFraction;
  const StepOutput out{dialog, *motion, output};
  double centre[3];
  double arc_axis[3];
  double radius = 0.0;
  if (motion->event && PATH_ask_arc_data(motion->path, motion->event, centre, arc_axis, &radius))
    return move_arc(out, centre, arc_axis, radius, n, step_length, counter);
  return move_line(out, n, step_length, counter);
}

// ---- entries 129-131: display mode and removal -----------------------------

int set_display_mode(UI_CSTD_s* dialog, int mode) {
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  const int previous = placement->display_mode;
  if (mode == previous || mode < 0 || mode > UI_CUTTER_kSolidAssemblyMode) return previous;
  int result = previous;
  if (UI_CUTTER_is_solid_mode(previous)) result = UI_CUTTER_entry<124>(dialog)(dialog);
  placement->display_mode = mode;
  return result;
}

int ask_display_mode(UI_CSTD_s* dialog) { return UI_CUTTER__ask_placement(dialog)->display_mode; }

void remove_solid_tool(UI_CSTD_s* dialog) {
  UI_CUTTER_solid_tool_s* solid = UI_CUTTER__ask_placement(dialog)->solid;
  if (!solid) return;
  if (solid->root_switched) {
    ASSY_set_root_part(solid->old_root);
    solid->root_switched = 0;
  }
  drop_component(dialog, true);
}

}  // namespace

int UI_CUTTER__motion_steps(double length, double step_length) {
  if (!std::isfinite(length) || !std::isfinite(step_length) || !(step_length > 0.0)) return 1;
  // Both finite and the step positive: a quotient that is not finite overflowed.
  const double steps = std::fabs(length / step_length);
  if (!(steps < UI_CUTTER_kMaxMotionSteps)) return UI_CUTTER_kMaxMotionSteps;
  return steps < 1.0 ? 1 : static_cast<int>(steps);
}

void UI_CUTTER__free_solid_tool(UI_CSTD_s* dialog) {
  UI_CUTTER_placement_s* placement = UI_CUTTER__ask_placement(dialog);
  SM_free(placement->solid);
  placement->solid = nullptr;
}

UI_CUTTER_solid_tool_s* UI_CUTTER__ensure_solid_tool(UI_CSTD_s* dialog) { return ensure_solid(dialog); }

void UI_CUTTER__detach_solid_tool(UI_CSTD_s* copy) { UI_CUTTER__ask_placement(copy)->solid = nullptr; }

void UI_CUTTER__set_placement_entries(UI_CUTTER_descriptor_s& table) {
  DescriptorWord* entries = table.entries;
  set_descriptor_entry<120, UI_CUTTER_class_entries>(entries, show_tool);
  set_descriptor_entry<121, UI_CUTTER_class_entries>(entries, switch_root_part);
  set_descriptor_entry<122, UI_CUTTER_class_entries>(entries, show_solid_placement);
  set_descriptor_entry<123, UI_CUTTER_class_entries>(entries, place_solid);
  set_descriptor_entry<124, UI_CUTTER_class_entries>(entries, remove_component);
  set_descriptor_entry<125, UI_CUTTER_class_entries>(entries, move_solid_display);
  set_descriptor_entry<126, UI_CUTTER_class_entries>(entries, prepare_animation);
  set_descriptor_entry<127, UI_CUTTER_class_entries>(entries, end_animation);
  set_descriptor_entry<128, UI_CUTTER_class_entries>(entries, move_tool);
  set_descriptor_entry<129, UI_CUTTER_class_entries>(entries, set_display_mode);
  set_descriptor_entry<130, UI_CUTTER_class_entries>(entries, ask_display_mode);
  set_descriptor_entry<131, UI_CUTTER_class_entries>(entries, remove_solid_tool);
  set_descriptor_entry<132, UI_CUTTER_class_entries>(entries, load_solid_model);
}
