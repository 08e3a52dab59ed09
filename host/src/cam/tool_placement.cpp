// The CAM core's placement services of tools: host/cam/tool_placement.hpp.
#include "host/cam/tool_placement.hpp"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/assembly.hpp"

namespace {

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

struct PlacementState {
  std::unordered_map<std::uint32_t, host::cam::ToolPlacementFacts> facts;
  int error_state = 0;
  int error_sets = 0;
  std::vector<host::cam::ToolDrawing> drawings;
};

PlacementState& state() { return host::context().slot<PlacementState>(); }

const host::cam::ToolPlacementFacts* find_facts(const PARAM* object) {
  if (!object) return nullptr;
  auto it = state().facts.find(object->GetTag());
  return it == state().facts.end() ? nullptr : &it->second;
}

}  // namespace

void CUTTER_init_display_param(CUTTER_display_param_t* record) {
  *record = CUTTER_display_param_t{{0, 0, 0}, {0, 0, 1}, 0, {}};
  std::memcpy(record->rotation, kIdentity, sizeof kIdentity);
}

TLDSP_s* TLDSP_create(PARAM* tool) {
  auto* display = new TLDSP_s;
  display->tool = tool;
  display->data.milling = !CUTTER_is_turning_tool(tool);
  return display;
}
void TLDSP_delete(TLDSP_s* display) { delete display; }
void TLDSP_set_position(TLDSP_s* display, const double position[3]) {
  std::memcpy(display->position, position, sizeof display->position);
}
void TLDSP_set_axis(TLDSP_s* display, const double axis[3]) { std::memcpy(display->axis, axis, sizeof display->axis); }
void TLDSP_display(TLDSP_s* display) {
  ++display->displays;
  state().drawings.push_back(
      {display->tool, host::geom::Vec3::from(display->position), host::geom::Vec3::from(display->axis)});
  if (display->record) display->drawn_at.push_back(host::geom::Vec3::from(display->position));
}
const TLDSP_display_data_s* TLDSP_ask_display_data(const TLDSP_s* display) {
  return display ? &display->data : nullptr;
}

void CUTTER_ask_tool_data(const PARAM* tool, CUTTER_tool_data_s* data) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  data->side = facts ? facts->side : 0;
}
void TURN_ask_spindleCS_matrix(const PARAM* object, double matrix[9]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(object);
  std::memcpy(matrix, facts && facts->has_spindle ? facts->spindle : kIdentity, sizeof kIdentity);
}
void TURN_ask_spindleCS_origin(const PARAM* object, double origin[3]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(object);
  for (int i = 0; i < 3; ++i) origin[i] = facts ? facts->spindle_origin[i] : 0.0;
}
void CUTTER_ask_tool_transformation(const PARAM* tool, const PARAM* /*operation*/, double matrix[9]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  std::memcpy(matrix, facts ? facts->transformation : kIdentity, sizeof kIdentity);
}
void CUTTER__turn_compute_current_tracking_points_delta(const PARAM* tool, const PARAM* /*operation*/,
                                                       double delta[3]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  for (int i = 0; i < 3; ++i) delta[i] = facts ? facts->tracking_delta[i] : 0.0;
}
bool CUTTER_ask_xy_offsets(const PARAM* tool, double* x, double* y) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  *x = facts ? facts->x_offset : 0.0;
  *y = facts ? facts->y_offset : 0.0;
  return facts && facts->offsets_in_use;
}
bool CUTTER_ask_offsets_follow_rotation(const PARAM* tool) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  return facts && facts->offsets_follow_rotation;
}
tag_t CUTTER_Assm_PartLoad(PARAM* tool) {
  if (!tool) return NULL_TAG;
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  if (!facts.has_assembly_part) return NULL_TAG;
  if (!facts.assembly_part) facts.assembly_part = host::new_tag();
  ++facts.assembly_loads;
  return facts.assembly_part;
}
tag_t CUTTER_solid_load_model(PARAM* tool, tag_t part) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  if (!tool || (facts && !facts->has_solid_model)) return NULL_TAG;
  return ASSY_add_component(part, host::geom::new_solid_model());
}
tag_t CUTTER_solid_ask_model_instance(const PARAM* tool) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  return facts ? facts->model_instance : NULL_TAG;
}
void CUTTER_solid_set_model_instance(PARAM* tool, tag_t component) {
  if (tool) host::cam::tool_placement_facts(tool).model_instance = component;
}
void CUTTER_ask_mount_offset(const PARAM* tool, double offset[3]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  for (int i = 0; i < 3; ++i) offset[i] = facts ? facts->mount_offset[i] : 0.0;
}

namespace host::cam {
ToolPlacementFacts& tool_placement_facts(const PARAM* object) { return state().facts[object->GetTag()]; }
int error_state_sets() { return state().error_sets; }
const std::vector<ToolDrawing>& tool_drawings() { return state().drawings; }
}  // namespace host::cam

void MTX3_multiply(const double a[9], const double b[9], double out[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  std::memcpy(out, r, sizeof r);
}

void MTX3_multiply_t(const double a[9], const double b[9], double out[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = a[3 * i] * b[3 * j] + a[3 * i + 1] * b[3 * j + 1] + a[3 * i + 2] * b[3 * j + 2];
  std::memcpy(out, r, sizeof r);
}

void TURN_build_transform(const double rotation[9], const double position[3], const double axis[3],
                          double transform[16]) {
  using host::geom::Vec3;
  Vec3 z = axis ? Vec3::from(axis) : Vec3::from(rotation + 6);
  const double z_length = length(z);
  z = z_length > 0.0 ? z * (1.0 / z_length) : Vec3{0, 0, 1};
  Vec3 x = Vec3::from(rotation);
  x = x - z * dot(x, z);
  if (length(x) < 1e-12) x = host::geom::frame_from_z(z).x;
  x = x * (1.0 / length(x));
  const Vec3 y = cross(z, x);
  const Vec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    rows[r].to(transform + 4 * r);
    transform[4 * r + 3] = position[r];
  }
  transform[12] = transform[13] = transform[14] = 0.0;
  transform[15] = 1.0;
}

void CAM_set_error_state(int code, const char* /*file*/, int /*line*/) {
  state().error_state = code;
  ++state().error_sets;
}
int CAM_ask_error_state() { return state().error_state; }
