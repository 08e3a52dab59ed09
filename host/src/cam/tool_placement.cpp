// The CAM core's placement services of tools: host/cam/tool_placement.hpp.
#include "host/cam/tool_placement.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "geom/vector_ops.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/context.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"

namespace {

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The facts are keyed by object tag and not by pointer, and tools, pockets and the objects asked
// for a spindle share the one map.
struct PlacementState {
  std::unordered_map<std::uint32_t, host::cam::ToolPlacementFacts> facts;
  int error_state = 0;
  int error_sets = 0;
  std::string error_text;
  host::RecentRecords<host::cam::ToolDrawing> drawings;
};

PlacementState& tool_placement_state() { return host::context().slot<PlacementState>(); }

// The reading path: it does not add an entry. A null object and one without facts both give null,
// and the callers then answer with a default such as the identity, zero or NULL_TAG. Code that
// writes goes through tool_placement_facts instead.
const host::cam::ToolPlacementFacts* find_facts(const PARAM* object) {
  if (!object) return nullptr;
  auto it = tool_placement_state().facts.find(object->GetTag());
  return it == tool_placement_state().facts.end() ? nullptr : &it->second;
}

}  // namespace

void CUTTER_init_display_param(CUTTER_display_param_t* record) {
  *record = CUTTER_display_param_t{{0, 0, 0}, {0, 0, 1}, 0, {}, 0, {1, 0}, 0};
  // Set after the aggregate, so a fresh record starts with the identity rotation whatever the line
  // above gave that member.
  std::memcpy(record->rotation, kIdentity, sizeof kIdentity);
}

// The caller ends the display with TLDSP_delete. The tool is read again at each draw, when
// tool_seen takes its name and diameter, so it has to outlive the last draw.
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
namespace {
// Declared early because TLDSP_display calls it, while its body stands further down after the
// helpers it needs. Both places are in the unnamed namespace, so they mean the same function.
void draw_outline(const TLDSP_s& display);
}  // namespace

void TLDSP_display(TLDSP_s* display) {
  // The tool's last drawing goes: it moves on, or mode 0 takes it away.
  host::geom::erase_temp_display(std::exchange(display->drawn_shape, 0));
  if (display->mode == 0) {
    display->shown = false;
    return;
  }
  display->shown = true;
  // The next id is read before and after drawing. If it was 41 and has moved, the outline took 41
  // and that is what the next call erases. If it has not moved, because the outline is missing or
  // empty, drawn_shape stays 0.
  const std::uint64_t shape = host::geom::next_temp_display_id();
  draw_outline(*display);
  if (host::geom::next_temp_display_id() != shape) display->drawn_shape = shape;
  ++display->displays;
  // Logged for each call with a mode other than 0, even when the outline had no points to draw.
  tool_placement_state().drawings.push_back(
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
  // Facts alone are not enough here: without has_spindle the identity is given. The size comes
  // from kIdentity because matrix is a pointer in this function, and its own sizeof would not
  // cover nine doubles.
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
// Pairs the operation with the delta now stored for the tool; nothing is stored here. Handing the
// result on to CUTTER_turn_set_toolTracking writes the same delta back, notes the operation and
// raises the count of handovers.
CUTTER_turn_tracking_s CUTTER_turn_eval_toolTracking(const PARAM* tool, const PARAM* operation) {
  CUTTER_turn_tracking_s tracking{operation, {0, 0, 0}};
  CUTTER__turn_compute_current_tracking_points_delta(tool, operation, tracking.delta);
  return tracking;
}
void CUTTER_turn_set_toolTracking(PARAM* tool, const CUTTER_turn_tracking_s& tracking) {
  if (!tool) return;
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  facts.tracking_evaluated_for = tracking.operation;
  std::memcpy(facts.tracking_delta, tracking.delta, sizeof facts.tracking_delta);
  ++facts.tracking_handed;
}
// Both offsets are written whatever the result, so x and y must not be null. A tool may hold
// offsets 2 and 3 and still return false, which means they are stored but not in use.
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
// The part's tag is made on the first load and reused afterwards, so repeated loads raise the
// count but return the same tag. CUTTER_Assm_AskToolMountAndTipInfoFromPart finds the tool's facts
// by this tag, so it finds nothing for a tool that has not been loaded here.
tag_t CUTTER_Assm_PartLoad(PARAM* tool) {
  if (!tool) return NULL_TAG;
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  if (!facts.has_assembly_part) return NULL_TAG;
  if (!facts.assembly_part) facts.assembly_part = host::new_tag();
  ++facts.assembly_loads;
  return facts.assembly_part;
}
tag_t CUTTER_solid_ask_model_instance(const PARAM* tool) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  return facts ? facts->model_instance : NULL_TAG;
}
void CUTTER_solid_set_model_instance(PARAM* tool, tag_t component) {
  if (tool) host::cam::tool_placement_facts(tool).model_instance = component;
}

tag_t CUTTER_load_tool_part(PARAM* tool, bool from_display_object, bool assembly, int display_option) {
  if (!tool) return NULL_TAG;
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  // The flags are noted before the solid model check, so a load that returns NULL_TAG leaves them
  // too. The display option is cut to one byte: 257 is kept as 1.
  facts.last_load_flags[0] = from_display_object ? 1 : 0;
  facts.last_load_flags[1] = assembly ? 1 : 0;
  facts.last_load_flags[2] = static_cast<unsigned char>(display_option);
  if (!facts.has_solid_model) return NULL_TAG;
  if (!facts.tool_part) facts.tool_part = host::geom::new_solid_model();
  ++facts.part_loads;
  return facts.tool_part;
}
tag_t CUTTER_solid_get_model_instance(const PARAM* tool) { return CUTTER_solid_ask_model_instance(tool); }
void CUTTER_solid_get_transform(const PARAM* tool, double transform[16]) {
  static constexpr double kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  std::memcpy(transform, facts ? facts->solid_transform : kIdentity4, sizeof kIdentity4);
}
void CUTTER_solid_init_position(PARAM* tool) {
  if (tool) ++host::cam::tool_placement_facts(tool).solid_init_positions;
}
bool CUTTER_Assm_AskToolMountAndTipInfoFromPart(tag_t part, int /*tool_type*/, double mount_point[3],
                                                double tool_axis[3], double mount_rotation[9],
                                                double tip_point[3]) {
  const host::cam::ToolPlacementFacts* found = nullptr;
  // A zero tag must not reach the search, because it would match tools whose assembly part has not
  // been made yet. The map is keyed by tool, so finding a part means going through the entries.
  if (part)
    for (const auto& [tag, facts] : tool_placement_state().facts)
      if (facts.assembly_part == part) found = &facts;
  std::memcpy(mount_rotation, found ? found->mount_rotation : kIdentity, sizeof kIdentity);
  // The mount point and tool axis are the origin and +Z whether or not the part was found, and
  // either pointer may be null. The tip point and mount rotation come from the facts, and their
  // pointers are required.
  for (int i = 0; i < 3; ++i) {
    tip_point[i] = found ? found->tip_point[i] : 0.0;
    if (mount_point) mount_point[i] = 0.0;
    if (tool_axis) tool_axis[i] = i == 2 ? 1.0 : 0.0;
  }
  return found != nullptr;
}
void CUTTER_ask_pocket_transform(const PARAM* tool, double rotation[9]) {
  const host::cam::ToolPlacementFacts* facts = find_facts(tool);
  std::memcpy(rotation, facts ? facts->pocket_rotation : kIdentity, sizeof kIdentity);
}
// The transform comes from the pocket's facts; the tool only has to be present. On false the
// caller's transform is left untouched, while a pocket without facts succeeds with the identity.
bool NCMCT_pocket_ask_tool_mount_transform(const PARAM* pocket, const PARAM* tool, double transform[16]) {
  if (!pocket || !tool || !NCMCT_is_pocket(pocket)) return false;
  const host::cam::ToolPlacementFacts* facts = find_facts(pocket);
  if (facts && facts->pocket_query_fails) return false;
  static constexpr double kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(transform, facts ? facts->pocket_mount : kIdentity4, sizeof kIdentity4);
  return true;
}
void CUTTER_prepare_display_animation(PARAM* tool, void* /*first*/, int* scratch) {
  if (scratch) *scratch = 0;
  if (tool) ++host::cam::tool_placement_facts(tool).animation_preparations;
}

namespace host::cam {
// Adds a default entry the first time an object is asked for, which is why plain queries use
// find_facts. The object is dereferenced at once, so callers check for null first. The reference
// stays good when other entries are added, since an unordered_map does not move its elements.
ToolPlacementFacts& tool_placement_facts(const PARAM* object) { return tool_placement_state().facts[object->GetTag()]; }
int error_state_sets() { return tool_placement_state().error_sets; }
const std::vector<ToolDrawing>& tool_drawings() { return tool_placement_state().drawings.kept(); }
std::size_t tool_drawing_count() { return tool_placement_state().drawings.added(); }
}  // namespace host::cam

// Matrices are stored row by row, so out[1] is a[0]*b[1] + a[1]*b[4] + a[2]*b[7]. The product is
// built in a local array first, which lets out be the same array as a or b.
void MTX3_multiply(const double a[9], const double b[9], double out[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  std::memcpy(out, r, sizeof r);
}

// Multiplies a by the transpose of b: out[1] is a[0]*b[3] + a[1]*b[4] + a[2]*b[5]. When b is a
// pure rotation its transpose is its inverse, so passing the same rotation twice gives the
// identity. Here too out may be one of the inputs.
void MTX3_multiply_t(const double a[9], const double b[9], double out[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = a[3 * i] * b[3 * j] + a[3 * i + 1] * b[3 * j + 1] + a[3 * i + 2] * b[3 * j + 2];
  std::memcpy(out, r, sizeof r);
}

// Writes x, y and z as the first three rows, with the position in elements 3, 7 and 11. The axis
// fixes z; a null axis takes the third row of the rotation instead, and one of zero length becomes
// +Z. The rotation's first row only gives the direction that x should lean towards.
void TURN_build_transform(const double rotation[9], const double position[3], const double axis[3],
                          double transform[16]) {
  using host::geom::Vec3;
  Vec3 z = axis ? Vec3::from(axis) : Vec3::from(rotation + 6);
  const double z_length = length(z);
  z = z_length > 0.0 ? z * (1.0 / z_length) : Vec3{0, 0, 1};
  Vec3 x = Vec3::from(rotation);
  // Takes out the part of x that lies along z, so the two are perpendicular even when the axis
  // disagrees with the rotation.
  x = x - z * dot(x, z);
  // Nothing is left of x when it was parallel to z. With the identity rotation and axis (1,0,0), x
  // becomes (0,0,0), and normalising it would divide by zero.
  if (length(x) < 1e-12) x = host::geom::frame_from_z(z).x;
  x = x * (1.0 / length(x));
  // In this order the frame is right-handed: z (0,0,1) and x (1,0,0) give y (0,1,0).
  const Vec3 y = cross(z, x);
  const Vec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    rows[r].to(transform + 4 * r);
    transform[4 * r + 3] = position[r];
  }
  transform[12] = transform[13] = transform[14] = 0.0;
  transform[15] = 1.0;
}

// Each call counts, even one that sets the same code again. The error text is not changed here, so
// after a direct call it still belongs to an earlier CERR__set_error_code.
void CAM_set_error_state(int code, const char* /*file*/, int /*line*/) {
  tool_placement_state().error_state = code;
  ++tool_placement_state().error_sets;
}
int CAM_ask_error_state() { return tool_placement_state().error_state; }
int CERR_ask_error() { return tool_placement_state().error_state; }
void CERR__set_error_code(int code, const char* file, int line, const char* text) {
  CAM_set_error_state(code, file, line);
  tool_placement_state().error_text = text ? text : "";
}
namespace host::cam {
const std::string& error_state_text() { return tool_placement_state().error_text; }
}  // namespace host::cam

// Makes the three rows orthonormal in place. The first row keeps its direction, the second loses
// its part along the first, and the third is replaced by their cross product, so a mirrored input
// comes out right-handed. Rows (2,0,0) and (1,1,0) become (1,0,0) and (0,1,0), with (0,0,1) as the
// third. Elements 3, 7 and 11 keep their values. Each false return comes before the first write,
// so a refused matrix is unchanged.
bool MTX4_fixup(double transform[16]) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(transform[i])) return false;
  using host::geom::Vec3;
  const Vec3 x0{transform[0], transform[1], transform[2]};
  const Vec3 y0{transform[4], transform[5], transform[6]};
  const double lx = length(x0);
  if (!(lx > 1e-10)) return false;
  const Vec3 x = x0 * (1.0 / lx);
  const Vec3 y1 = y0 - x * dot(x, y0);
  const double ly = length(y1);
  // Too short a remainder means the second row was zero or parallel to the first, which leaves no
  // plane to build the frame from.
  if (!(ly > 1e-10)) return false;
  const Vec3 y = y1 * (1.0 / ly);
  const Vec3 z = cross(x, y);
  const Vec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    transform[4 * r] = rows[r].x;
    transform[4 * r + 1] = rows[r].y;
    transform[4 * r + 2] = rows[r].z;
  }
  transform[12] = transform[13] = transform[14] = 0.0;
  transform[15] = 1.0;
  return true;
}

// ---- what the tool displays of the interface library use ---------------------

namespace {

struct ToolDisplayState {
  std::unordered_map<std::uint32_t, host::cam::ToolDisplayFacts> facts;
  std::unordered_map<tag_t, double> probe_points;
  int system_color = 6;
  int insert_color = 181;
};
ToolDisplayState& display_state() { return host::context().slot<ToolDisplayState>(); }

constexpr int kHolderDiameter = PARAM_ATT_HOLDER_DIAMETER;
constexpr int kInsertLength = 1102;
constexpr int kNoseRadius = 1037;

// The fallback covers only an attribute that is not defined. A defined zero or negative length is
// returned as it is, so callers that need a positive value clamp or test it themselves.
double length_or(const PARAM* tool, int attribute, double fallback) {
  return tool->defines(attribute) ? tool->ask_length(attribute) : fallback;
}

// The record comes from the caller's pool, so nothing here deletes it. Null means the pool gave
// none, and the shape builders pass that on.
TOOL_s* new_outline(CMEM_pool_s* pool, const PARAM* tool) {
  auto* record = host::pool_new<TOOL_s>(pool, __FILE__, __LINE__);
  if (!record) return nullptr;
  record->type = CUTTER_ask_type(tool);
  return record;
}

void add_point(TOOL_s* record, double x, double y) {
  // Points beyond the array's capacity are dropped without a signal, so a very long profile is
  // drawn without its end.
  if (record->outline_count >= TOOL_kMaxOutlinePoints) return;
  record->outline[record->outline_count][0] = x;
  record->outline[record->outline_count][1] = y;
  ++record->outline_count;
}

}  // namespace

namespace {

// What a milling tool's outline stands for: the tool's radius from its
// diameter (from the tool data of a display made from data, else the
// outline's widest point), and its holder's when the holder is shown. A
// turning insert's outline stands for itself (radius 0).
host::geom::TempDisplay::ToolSeen tool_seen(const TLDSP_s& display) {
  host::geom::TempDisplay::ToolSeen seen;
  if (!display.data.milling) return seen;
  seen.tip = host::geom::Vec3::from(display.position);
  seen.axis = host::geom::Vec3::from(display.axis);
  double diameter = 0.0;
  if (display.tool) {
    seen.name = display.tool->name();
    diameter = length_or(display.tool, CUTTER_ATT_DIAMETER, 0.0);
    if (display.has_holder) seen.holder_radius = std::max(length_or(display.tool, kHolderDiameter, 0.0), 0.0) / 2;
  } else if (display.tool_reals[0] != TOOL_kUnset) {
    // A display made from data has no tool; element 0 is where CUTTER_ask_tool_data puts the
    // diameter.
    diameter = display.tool_reals[0];
  }
  seen.radius = diameter / 2;
  // Covers a diameter that is unset, zero or negative: an outline whose widest point is at x = -6
  // gives radius 6. The outline is not tested for null because draw_outline returns before this
  // call when there is none.
  if (seen.radius <= 0.0)
    for (int i = 0; i < display.data.outline->outline_count; ++i)
      seen.radius = std::max(seen.radius, std::fabs(display.data.outline->outline[i][0]));
  return seen;
}

// The outline in the plane of the axis and a perpendicular: one side from the
// tip up, the other side back down.
void draw_outline(const TLDSP_s& display) {
  const TOOL_s* outline = display.data.outline;
  if (!outline || outline->outline_count == 0) return;
  double frame[9];
  MTX3_init_z(display.axis, frame);
  const host::geom::Vec3 side{frame[0], frame[1], frame[2]};
  const host::geom::Vec3 up = host::geom::Vec3::from(frame + 6);
  const host::geom::Vec3 at = host::geom::Vec3::from(display.position);
  std::vector<double> points;
  // Outline x runs along side and outline y along up, both starting at the display's position.
  // With the position at (0,0,5) and up along +Z, a point with y = 10 lands at height 15.
  auto push = [&](double x, double y) {
    const host::geom::Vec3 p = at + side * x + up * y;
    points.insert(points.end(), {p.x, p.y, p.z});
  };
  const int n = outline->outline_count;
  for (int i = 0; i < n; ++i) push(outline->outline[i][0], outline->outline[i][1]);
  // The second pass mirrors x and goes backwards, so the line continues from the top down the
  // other side. Four outline points become eight for a milling tool, but five for an insert, which
  // only repeats its first.
  if (display.data.milling)
    for (int i = n - 1; i >= 0; --i) push(-outline->outline[i][0], outline->outline[i][1]);
  else
    push(outline->outline[0][0], outline->outline[0][1]);  // an insert closes on itself
  DSS_TEMP_attrib_s attrib;
  attrib.color = display.color;
  host::geom::display_tool_outline(attrib, static_cast<int>(points.size() / 3), points.data(), tool_seen(display));
}

}  // namespace

// Everything starts as TOOL_kUnset, so a null tool gives two full arrays of that marker and a
// reader can tell a missing value from a real one. Only the first two integers and the first five
// reals are ever filled in.
void CUTTER_ask_tool_data(const PARAM* tool, int ints[15], double reals[15]) {
  for (int i = 0; i < 15; ++i) {
    ints[i] = static_cast<int>(TOOL_kUnset);
    reals[i] = TOOL_kUnset;
  }
  if (!tool) return;
  ints[0] = CUTTER_ask_type(tool);
  ints[1] = CUTTER_ask_subtype(tool);
  reals[0] = length_or(tool, CUTTER_ATT_DIAMETER, TOOL_kUnset);
  reals[1] = length_or(tool, 1005, TOOL_kUnset);
  reals[2] = length_or(tool, 1001, TOOL_kUnset);
  // Read with ask_real, unlike its neighbours, which are read as lengths.
  reals[3] = tool->defines(1003) ? tool->ask_real(1003) : TOOL_kUnset;
  reals[4] = length_or(tool, 1002, TOOL_kUnset);
}

// Builds a display from plain data in the layout that CUTTER_ask_tool_data fills. The values,
// position and axis are copied, so the caller's arrays may go after the call. No tool is set, and
// tool_seen then takes the diameter from the copied reals.
TLDSP_s* TLDSP_create(const int ints[15], const double reals[15], int milling, const double csys[12],
                      const double position[3], const double axis[3], const TLDSP_settings_s& settings,
                      CMEM_pool_s* /*pool*/) {
  auto* display = new TLDSP_s;
  display->data.milling = milling != 0;
  std::memcpy(display->tool_ints, ints, sizeof display->tool_ints);
  std::memcpy(display->tool_reals, reals, sizeof display->tool_reals);
  (void)csys;
  std::memcpy(display->position, position, sizeof display->position);
  std::memcpy(display->axis, axis, sizeof display->axis);
  display->color = settings.color;
  display->has_holder = settings.has_holder;
  return display;
}

// Only stores the mode; the screen changes at the next TLDSP_display, where mode 0 removes the
// drawing and any other value redraws it.
void TLDSP_set_mode(TLDSP_s* display, int mode) {
  if (display) display->mode = mode;
}
void TLDSP_set_color(TLDSP_s* display, int color) {
  if (display) display->color = color;
}

bool CUTTER_has_holder(const PARAM* tool) { return tool && length_or(tool, kHolderDiameter, 0.0) > 0.0; }

TOOL_s* CUTTER_create_mill_tool_shape(const PARAM* tool, CMEM_pool_s* pool) {
  std::vector<CUTTER_profile_segment_s> profile;
  if (!tool || CUTTER_ask_mill_tool_profile(tool, false, &profile) != 0 || profile.empty()) return nullptr;
  TOOL_s* record = new_outline(pool, tool);
  if (!record) return nullptr;
  // Each segment gives its start and the last one also its end, so three segments make four
  // points. This counts on each segment starting where the one before it ended.
  for (const auto& segment : profile) add_point(record, segment.start[0], segment.start[1]);
  add_point(record, profile.back().end[0], profile.back().end[1]);
  return record;
}

TOOL_s* CUTTER_create_turn_shape(const PARAM* tool, CMEM_pool_s* pool, int setting, int /*flag*/, int /*value*/) {
  if (!tool) return nullptr;
  TOOL_s* record = new_outline(pool, tool);
  if (!record) return nullptr;
  // The point rises at 45 degrees to the full radius and the body ends at eight radii. Diameter 10
  // gives (0,0), (5,5), (5,40) and (0,40); a tool without a diameter is drawn the same way.
  if (setting == -1) {  // a drill on the lathe: its point and body
    const double r = length_or(tool, CUTTER_ATT_DIAMETER, 10.0) / 2;
    add_point(record, 0, 0);
    add_point(record, r, r);
    add_point(record, r, 8 * r);
    add_point(record, 0, 8 * r);
    return record;
  }
  double edge = length_or(tool, kInsertLength, 0.0);
  // Without a usable insert length the edge is ten times the nose radius, which counts as at least
  // 0.4: radius 0.8 gives an edge of 8, and a missing radius gives 4.
  if (edge <= 0.0) edge = 10.0 * std::max(length_or(tool, kNoseRadius, 0.0), 0.4);
  // An 80-degree rhombus, its nose at the tip.
  const double a = 40.0 * std::numbers::pi / 180.0;
  // Half of the 80 degrees lies on each side of the y axis. An edge of 10 puts the side corners at
  // about x = 6.43 and -6.43, y = 7.66, and the far corner at y = 15.32.
  add_point(record, 0, 0);
  add_point(record, edge * std::sin(a), edge * std::cos(a));
  add_point(record, 0, 2 * edge * std::cos(a));
  add_point(record, -edge * std::sin(a), edge * std::cos(a));
  return record;
}

// A null tool is allowed and uses the entry under key 0, so all calls without a tool share one set
// of facts. Asking adds a default entry when there is none, even from the query functions below.
host::cam::ToolDisplayFacts& host::cam::tool_display_facts(const PARAM* tool) {
  return display_state().facts[tool ? tool->GetTag() : 0];
}
int CUTTER_ask_turn_shape_value(const PARAM* tool) { return host::cam::tool_display_facts(tool).turn_shape_value; }
bool CUTTER_turn_is_left_tracking_point(const PARAM* tool) {
  const host::cam::ToolDisplayFacts& facts = host::cam::tool_display_facts(tool);
  // A side stored for the current tracking point wins over the tool's general flag, which answers
  // only when that point has no entry.
  const auto side = facts.point_left.find(CUTTER_ask_current_tracking_point(tool));
  if (side != facts.point_left.end()) return side->second;
  return facts.left_tracking_point;
}
bool CUTTER_is_work_part_the_tool_part(const PARAM* tool) {
  return host::cam::tool_display_facts(tool).tool_part_is_work_part;
}
void CUTTER_cleanup_display(PARAM* tool) {
  if (tool) ++host::cam::tool_display_facts(tool).cleanups;
}

void host::cam::set_probe_trackpoint(tag_t point, double diameter) { display_state().probe_points[point] = diameter; }
// On false the caller's diameter is left as it was. A null diameter pointer turns the call into a
// test of whether the point is known.
bool CUTTER_ask_probe_trackpoint_diameter(tag_t point, double* diameter) {
  const auto& points = display_state().probe_points;
  auto it = points.find(point);
  if (it == points.end()) return false;
  if (diameter) *diameter = it->second;
  return true;
}

void host::cam::set_display_system_color(int color) { display_state().system_color = color; }
void host::cam::set_turning_insert_display_color(int color) { display_state().insert_color = color; }
int DISPLAY_ask_system_color() { return display_state().system_color; }
int CP_ask_visualize_turning_insert_display_() { return display_state().insert_color; }

// The angle is in radians and the axis need not have unit length; a zero axis gives the identity.
// The matrix turns column vectors: a quarter turn about +Z has rows (0,-1,0), (1,0,0) and (0,0,1),
// so it takes +X to +Y. The identity is written before the axis is read for the last time, so the
// axis must not lie inside the output matrix.
void MTX3_rot_about_axis(const double axis[3], double angle, double matrix[9]) {
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  std::memcpy(matrix, kIdentity, sizeof kIdentity);
  if (length == 0.0) return;
  const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  const double m[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                       t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                       t * x * z - s * y, t * y * z + s * x, t * z * z + c};
  std::memcpy(matrix, m, sizeof m);
}

void CUTTER_delete_tool(PARAM* tool) {
  if (!tool) return;
  // Must come before the deletion, because the key is read from the tool itself.
  display_state().facts.erase(tool->GetTag());
  OM_delete_object(tool);
}
