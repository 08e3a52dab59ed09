/*
 * Keeps facts about cutting tools beside the tool objects, checks tool parameters and converts
 * turning insert sizes and directions. The facts sit in CutterHost, in maps keyed by the tool's
 * tag: readers fall back to defaults when a tool has no entry, and setters create one. Directions,
 * offsets and P numbers are carried from a tool's workspace to the WCS, or back, by way of
 * absolute coordinates. A solid tool is redrawn through a refresh callback that removes itself
 * after one run.
 */
#include "host/cam/cutter.hpp"
#include "host/cam/tool_placement.hpp"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"

namespace {

// The nine matrix values are three axes stored one after another. A new frame is all zeros and
// describes no orientation until it is filled.
struct CutterFrame {
  std::array<double, 3> origin{};
  std::array<double, 9> matrix{};
};

// The defaults match what the readers answer for a tool without an entry, so creating an entry
// changes no answer by itself. The has_ flags tell whether the record or frame beside them was
// set.
struct ToolState {
  bool external_library = false;
  bool has_custom_record = false;
  int custom_count = 0;
  std::vector<CAM_item_id_s> custom_entries;
  bool has_workplane = false;
  CutterFrame workplane;
  int workspace_check = CUTTER_WORKSPACE_NOT_APPLICABLE;
  bool mirrored = false;
  bool has_workspace = false;
  CutterFrame workspace;
};

struct CutterHost {
  std::map<std::uint32_t, ToolState> tools;
  int validate_calls = 0;
  bool holder_library = true;
  std::map<std::uint32_t, int> tracking_point_display;
  std::map<std::uint32_t, std::uint32_t> current_tracking_point;
};

CutterHost& cutter_host() { return host::context().slot<CutterHost>(); }

// Looking up creates no entry, unlike state_of, so queries leave the map as it is. The pointer
// goes straight into the map and ends with its entry.
ToolState* find_state(const ZQS::PARAM* tool) {
  if (!tool) return nullptr;
  auto& tools = cutter_host().tools;
  auto at = tools.find(tool->GetTag());
  return at == tools.end() ? nullptr : &at->second;
}
ToolState& state_of(const ZQS::PARAM* tool) { return cutter_host().tools[tool->GetTag()]; }

constexpr int kInsertLength = 1102;

// A tool whose type is in neither group passes CUTTER_validate without a look at its parameters,
// unless a forced result is set.
bool is_milling_like(int type) { return type == 1 || type == 2 || type == 7 || type == 8; }
bool is_turning(int type) { return type == 3 || type == 4 || type == 5 || type == 9; }

struct CodeText {
  int code;
  const char* text;
};
constexpr CodeText kLegacyMessages[] = {
    {CUTTER_kBadDiameter, "Tool diameter must be greater than zero."},
    {CUTTER_kBadFlutes, "Number of flutes must be at least one."},
    {CUTTER_kBadNoseRadius, "Nose radius must not be negative."},
    {CUTTER_kBadLowerRadius, "Lower radius must not exceed half the tool diameter."},
    {CUTTER_kBadFluteLength, "Flute length must not exceed the tool length."},
    {CUTTER_kBadInsertLength, "Insert length must not be negative."},
};

CutterFrame wcs_now() {
  CutterFrame frame;
  WCS_ask_origin(frame.origin.data());
  WCS_ask_matrix(frame.matrix.data());
  return frame;
}

// The comparison is exact, so even a rounding difference makes CUTTER_orient_wcs_to_workplane set
// the WCS again.
bool same_frame(const CutterFrame& a, const CutterFrame& b) { return a.origin == b.origin && a.matrix == b.matrix; }

}  // namespace

// Returns the first problem found, or 0, so the order of the checks decides which message a tool
// with several problems gets. Each call is counted, also for a null tool.
int CUTTER_validate(const ZQS::PARAM* tool) {
  ++cutter_host().validate_calls;
  if (!tool) return 0;
  // A result set in the tool's display facts replaces the parameter checks altogether.
  if (const int forced = host::cam::tool_display_facts(tool).validation; forced != 0) return forced;
  const int type = tool->tool_type;
  if (is_milling_like(type)) {
    if (tool->ask_real(CUTTER_ATT_DIAMETER) <= 0.0) return CUTTER_kBadDiameter;
    if (tool->ask_int(CUTTER_ATT_FLUTES) < 1) return CUTTER_kBadFlutes;
    // The limit itself is allowed: a diameter of 10 accepts a lower radius of 5, which is a full
    // ball end.
    if (tool->ask_real(PARAM_ATT_TOOL_LOWER_RADIUS) > tool->ask_real(CUTTER_ATT_DIAMETER) / 2.0)
      return CUTTER_kBadLowerRadius;
    if (tool->ask_real(PARAM_ATT_TOOL_FLUTE_LENGTH) > tool->ask_real(PARAM_ATT_TOOL_LENGTH)) return CUTTER_kBadFluteLength;
  }
  if (is_turning(type)) {
    if (tool->ask_real(CUTTER_ATT_NOSE_RADIUS) < 0.0) return CUTTER_kBadNoseRadius;
    if (tool->ask_real(kInsertLength) < 0.0) return CUTTER_kBadInsertLength;
  }
  return 0;
}

int CUTTER_validate_calls() { return cutter_host().validate_calls; }

// An unknown code gives an empty text, which CUTTER_turn_error_message uses as its sign to build a
// general message with the number in it.
std::string um025e(int code) {
  for (const CodeText& row : kLegacyMessages)
    if (row.code == code) return row.text;
  return {};
}

void CUTTER_turn_error_message(int code) {
  std::string text = um025e(code);
  if (text.empty()) text = "Invalid turning tool (" + std::to_string(code) + ").";
  mtErrorDialog("Turning Tool", {text});
}

bool CUTTER_ask_external_library_mark(const ZQS::PARAM* tool) {
  const ToolState* state = find_state(tool);
  return state && state->external_library;
}

void CUTTER_set_external_library_mark(ZQS::PARAM* tool, bool on) {
  if (!tool) return;
  ToolState& state = state_of(tool);
  // Setting the value already held leaves no undo step behind.
  if (state.external_library == on) return;
  const std::uint32_t tag = tool->GetTag();
  // The undo step captures the tag and looks the state up when it runs, so it does not depend on
  // the reference held here.
  UNDO_log_action(tool, [tag, was = state.external_library] { cutter_host().tools[tag].external_library = was; });
  state.external_library = on;
}

bool CP_ask_tool_allow_editing_of_library_tools() { return host::customer_default_int("cam_edit_library_tool", 1) != 0; }

std::string CUTTER_ask_title_text(const ZQS::PARAM* tool) {
  static constexpr std::pair<int, const char*> kTitles[] = {
      {2, "Milling Tool-7 Parameters"}, {3, "Milling Tool-10 Parameters"}, {4, "Milling Tool-Ball Mill"},
      {5, "Milling Tool-Chamfer Mill"}, {6, "Milling Tool-Spherical Mill"}};
  const int subtype = tool ? tool->tool_subtype : 0;
  for (const auto& [number, title] : kTitles)
    if (number == subtype) return title;
  return "Milling Tool-5 Parameters";
}

// A stored custom record takes the place of the tool's own list, even when that record is empty.
void CUTTER_ask_custom_item_list(const ZQS::PARAM* tool, CMEM_pool_s* pool, CAM_items_list_s* list) {
  if (!list) return;
  *list = {nullptr, 0};
  if (!tool) return;
  const ToolState* state = find_state(tool);
  int count = 0;
  const CAM_item_id_s* held = nullptr;
  std::size_t held_count = 0;
  if (state && state->has_custom_record) {
    count = state->custom_count;
    held = state->custom_entries.data();
    held_count = state->custom_entries.size();
  } else {
    count = static_cast<int>(tool->custom_list().size());
    held = tool->custom_list().data();
    held_count = tool->custom_list().size();
  }
  list->count = count;
  if (count <= 0) return;
  auto* items = static_cast<CAM_item_id_s*>(CMEM_ALLOC(pool, sizeof(CAM_item_id_s) * static_cast<std::size_t>(count)));
  if (!items) return;
  // The count of a stored record is kept apart from its entries and can differ from them, so the
  // copy takes the smaller of the two: a count of 5 with 3 entries copies 3.
  std::memcpy(items, held, sizeof(CAM_item_id_s) * std::min<std::size_t>(held_count, static_cast<std::size_t>(count)));
  list->items = items;
}

void CUTTER_store_custom_record(ZQS::PARAM* tool, int count, std::vector<CAM_item_id_s> entries) {
  if (!tool) return;
  ToolState& state = state_of(tool);
  state.has_custom_record = true;
  state.custom_count = count;
  state.custom_entries = std::move(entries);
}

void CUTTER_set_subtype(ZQS::PARAM* tool, int subtype) {
  if (!tool || tool->tool_subtype == subtype) return;
  const int old = tool->tool_subtype;
  UNDO_log_action(tool, [tool, old] { tool->tool_subtype = old; });
  tool->tool_subtype = subtype;
}

std::string TOOL_ask_material(const ZQS::PARAM* tool) {
  return tool ? tool->ask_string(CUTTER_ATT_MATERIAL) : std::string();
}

// True means that the WCS was really moved. A tool without a workplane, or a WCS that already lies
// there, gives false.
bool CUTTER_orient_wcs_to_workplane(const ZQS::PARAM* tool) {
  const ToolState* state = find_state(tool);
  if (!state || !state->has_workplane) return false;
  if (same_frame(wcs_now(), state->workplane)) return false;
  WCS_set_origin_and_orientation(state->workplane.origin.data(), state->workplane.matrix.data());
  return true;
}

void CUTTER_set_workplane(ZQS::PARAM* tool, const double origin[3], const double matrix[9]) {
  if (!tool) return;
  ToolState& state = state_of(tool);
  state.has_workplane = true;
  std::copy(origin, origin + 3, state.workplane.origin.begin());
  std::copy(matrix, matrix + 9, state.workplane.matrix.begin());
}

// `mirrored` is filled in for every outcome, also when no check applies to the tool.
int CUTTER_check_tool_workspace(const ZQS::PARAM* tool, const double wcs[9], bool* mirrored) {
  const ToolState* state = find_state(tool);
  if (mirrored) *mirrored = state && state->mirrored;
  if (!state) return CUTTER_WORKSPACE_NOT_APPLICABLE;
  // Only a stored mismatch is looked at again: it becomes a match when the nine matrix values
  // agree with `wcs` to within 1e-9. Origins play no part.
  if (state->workspace_check != CUTTER_WORKSPACE_MISMATCH) return state->workspace_check;
  if (wcs && state->has_workspace) {
    bool same = true;
    for (int k = 0; k < 9; ++k) same = same && std::fabs(state->workspace.matrix[k] - wcs[k]) <= 1e-9;
    if (same) return CUTTER_WORKSPACE_MATCH;
  }
  return CUTTER_WORKSPACE_MISMATCH;
}

void CUTTER_set_workspace_state(ZQS::PARAM* tool, int check, bool mirrored) {
  if (!tool) return;
  ToolState& state = state_of(tool);
  state.workspace_check = check;
  state.mirrored = mirrored;
  // A frame set earlier, for instance by CUTTER_set_tool_workspace, is kept.
  if (!state.has_workspace) {
    // A tool whose workspace does not match sits in a frame of its own: the
    // WCS turned half about its z axis.
    state.has_workspace = true;
    state.workspace.matrix = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  }
}

bool ZID_arssion_does_holder_lib_exist() { return cutter_host().holder_library; }
void ZID_arssion_set_holder_lib_exists(bool exists) { cutter_host().holder_library = exists; }

void CUTTER_set_tracking_point_display(ZQS::PARAM* tool, int flag) {
  if (tool) cutter_host().tracking_point_display[tool->GetTag()] = flag;
}

// A tool without a stored flag counts as displayed and gives 1, while no tool at all gives 0.
int CUTTER_ask_tracking_point_display(const ZQS::PARAM* tool) {
  if (!tool) return 0;
  const auto& flags = cutter_host().tracking_point_display;
  auto it = flags.find(tool->GetTag());
  return it == flags.end() ? 1 : it->second;
}

std::uint32_t CUTTER_ask_current_tracking_point(const ZQS::PARAM* tool) {
  if (!tool) return 0;
  const auto& points = cutter_host().current_tracking_point;
  auto it = points.find(tool->GetTag());
  return it == points.end() ? 0 : it->second;
}

void CUTTER_set_current_tracking_point(ZQS::PARAM* tool, std::uint32_t point) {
  if (tool) cutter_host().current_tracking_point[tool->GetTag()] = point;
}

void CUTTER_display(ZQS::PARAM* tool, int /*mode*/) {
  if (!tool) return;
  DISP_show_object(tool->GetTag());
  host::cam::note_temporary_tool_shown(tool);
}

namespace {

host::cam::SolidToolDisplay& solid_display() { return host::context().slot<host::cam::SolidToolDisplay>(); }

// Runs once, after the refresh that follows the registration.
void redraw_solid_tool(void* client_data) {
  auto* tool = static_cast<ZQS::PARAM*>(client_data);
  host::cam::SolidToolDisplay& display = solid_display();
  display.redrawn.push_back(tool);
  // Removal names the same function and client data as the registration. Without it the tool would
  // be drawn again at each later refresh.
  DISP_remove_refresh_callback(&redraw_solid_tool, client_data);
  // The note is cleared only if it still names this tool, since another one may have been
  // registered in the meantime.
  if (display.registered == tool) display.registered = nullptr;
}

}  // namespace

void CUTTER_solid_init_for_display(ZQS::PARAM* tool) {
  if (!tool) return;
  host::cam::SolidToolDisplay& display = solid_display();
  // A redraw still waiting for a different tool is withdrawn, while one for the same tool stays in
  // place.
  if (display.registered && display.registered != tool) {
    DISP_remove_refresh_callback(&redraw_solid_tool, display.registered);
    display.registered = nullptr;
  }
  display.prepared.push_back(tool);
}

// Only the latest tool is remembered, so CUTTER_solid_init_for_display has to come first: it
// removes the callback of the previous tool while that tool is still known.
void CUTTER_solid_register_refresh_cb(ZQS::PARAM* tool) {
  if (!tool) return;
  host::cam::SolidToolDisplay& display = solid_display();
  DISP_add_refresh_callback(&redraw_solid_tool, tool);
  display.registered = tool;
  ++display.registrations;
}

namespace host::cam {
const SolidToolDisplay& solid_tool_display() { return solid_display(); }
}  // namespace host::cam

namespace {

constexpr int kTrackingPoints = 1060;

// Gives null when the tag leads to no object or to one of another class, and callers skip such
// points.
const ZQS::PARAM* tracking_point(std::uint32_t tag) {
  return dynamic_cast<const ZQS::PARAM*>(OM_ask_object_of_tag(tag));
}

bool point_gives(std::uint32_t tag, int attribute) {
  const ZQS::PARAM* point = tracking_point(tag);
  return point && point->has_own(attribute);
}

}  // namespace

// Counts the points that CUTTER_ask_mill_trackpoint_data returns, so the two agree even when some
// tags in the list lead to no tracking point.
int CUTTER_ask_tracking_point_num(const ZQS::PARAM* tool) {
  return static_cast<int>(CUTTER_ask_mill_trackpoint_data(tool).size());
}

std::vector<CUTTER_trackpoint_s> CUTTER_ask_mill_trackpoint_data(const ZQS::PARAM* tool) {
  std::vector<CUTTER_trackpoint_s> points;
  if (!tool || !tool->defines(kTrackingPoints)) return points;
  for (std::uint32_t tag : tool->ask_tag_list(kTrackingPoints)) {
    const ZQS::PARAM* point = tracking_point(tag);
    if (!point) continue;
    CUTTER_trackpoint_s data;
    data.tag = tag;
    data.name = point->name().substr(0, 32);
    data.offsets[0] = point->ask_length(1035);
    data.offsets[1] = point->ask_length(1036);
    points.push_back(std::move(data));
  }
  return points;
}

bool CUTTER_trackpoint_gives_z_offset(std::uint32_t point) { return point_gives(point, 1034); }
bool CUTTER_trackpoint_gives_adjust_register(std::uint32_t point) { return point_gives(point, 1040); }
bool CUTTER_trackpoint_gives_cutcom_register(std::uint32_t point) { return point_gives(point, 1041); }

// ---- turning insert geometry and the tool's turning workspace ----------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;
// The ANSI size counts the inscribed circle in eighths of an inch; lengths
// are in the part's units.
double ansi_unit() { return PART_ask_units() == PART_UNITS_INCH ? 1.0 / 8.0 : 25.4 / 8.0; }

// The two corner angles (radians) at the ends of an edge of an insert that
// has an inscribed circle; false for shapes without one.
bool edge_corners(int shape, double nose, double* first, double* second) {
  // At a nose angle of 80 degrees a rhombus has corners of 80 and 100 and a trigon 80 and 160,
  // while a regular polygon repeats its nose angle, such as 60 and 60 for a triangle.
  switch (shape) {
    case 2: case 3: case 4: case 5: case 9: case 15: case 17:  // rhombi
      *first = nose;
      *second = kPi - nose;
      break;
    case 6: case 10: case 11: case 13: case 14:  // regular polygons
      *first = nose;
      *second = nose;
      break;
    case 16:  // trigon
      *first = nose;
      *second = 4.0 * kPi / 3.0 - nose;
      break;
    default: return false;
  }
  // Near 0 the tangent in edge_per_diameter would lead to a division by almost zero, and at 180
  // degrees or more there is no corner. Such angles count as a shape without a circle.
  const auto sound = [](double angle) { return angle > 1e-9 && angle < kPi - 1e-9; };
  return sound(*first) && sound(*second);
}

// The edge length over the inscribed circle's diameter: an edge between
// corners a and b touches a circle of radius r over r (cot a/2 + cot b/2).
double edge_per_diameter(double first, double second) {
  // A square insert gives 0.5 * (1 + 1) = 1, so its edge equals the diameter; a triangle with
  // corners of 60 degrees gives about 1.732.
  return 0.5 * (1.0 / std::tan(first / 2.0) + 1.0 / std::tan(second / 2.0));
}

}  // namespace

// Kind 1 yields the diameter as a length and kind 2 counts it in ANSI units. In a metric part a
// square insert with an edge of 12.7 gives 12.7 for kind 1 and 12.7 / 3.175 = 4 for kind 2. For
// other kinds and shapes the length comes back unchanged.
double CUTTER_convert_cut_edge_length2ic(int shape, double nose_angle, int kind, double cut_edge_length) {
  double first = 0.0, second = 0.0;
  if ((kind != 1 && kind != 2) || !edge_corners(shape, nose_angle, &first, &second)) return cut_edge_length;
  const double diameter = cut_edge_length / edge_per_diameter(first, second);
  return kind == 2 ? diameter / ansi_unit() : diameter;
}

// The reverse of CUTTER_convert_cut_edge_length2ic, with the same cases passed through unchanged,
// so a size survives the way there and back apart from rounding.
double CUTTER_convert_ic2cut_edge_length(int shape, double nose_angle, int kind, double size) {
  double first = 0.0, second = 0.0;
  if ((kind != 1 && kind != 2) || !edge_corners(shape, nose_angle, &first, &second)) return size;
  const double diameter = kind == 2 ? size * ansi_unit() : size;
  return diameter * edge_per_diameter(first, second);
}

void CUTTER_ask_tool_workspace(const ZQS::PARAM* tool, double workspace[9]) {
  const ToolState* state = find_state(tool);
  if (state && state->has_workspace) {
    std::copy(state->workspace.matrix.begin(), state->workspace.matrix.end(), workspace);
    return;
  }
  // Without a workspace of its own the tool takes the current WCS, and mapping between the two
  // then leaves angles as they are.
  WCS_ask_matrix(workspace);
}

void CUTTER_set_tool_workspace(ZQS::PARAM* tool, const double workspace[9]) {
  if (!tool) return;
  ToolState& state = state_of(tool);
  state.has_workspace = true;
  std::copy(workspace, workspace + 9, state.workspace.matrix.begin());
}

// The result lies from 0 up to, but not including, the period. A period that is not positive and
// an angle that is not finite both give 0.
double TURN_g2d_normalize_angle(double angle, double period, double tolerance) {
  if (!(period > 0.0) || !std::isfinite(angle)) return 0.0;
  double result = std::fmod(angle, period);
  // fmod keeps the sign of the angle: -90 with a period of 360 stays -90 and becomes 270 here.
  if (result < 0.0) result += period;
  // Values just under the period are the same direction as 0, so rounding noise such as
  // 359.9999999999 does not show up as a full turn.
  if (result < tolerance || period - result < tolerance) return 0.0;
  return result;
}

namespace {

// The angle (degrees) of a direction given in the frame `from` measured in
// the frame `to` (rows of each matrix are its axes).
double carry_angle(const double from[9], const double to[9], double angle) {
  // The direction is built from the axes of `from` and then measured along the first two axes of
  // `to`. From a frame turned half about z into an unturned one, 30 degrees points to -150, which
  // is normalised to 210.
  const double radians = angle * kPi / 180.0;
  const double local[3] = {std::cos(radians), std::sin(radians), 0.0};
  double absolute[3] = {0.0, 0.0, 0.0};
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) absolute[k] += local[axis] * from[3 * axis + k];
  double there[2] = {0.0, 0.0};
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < 3; ++k) there[axis] += absolute[k] * to[3 * axis + k];
  return TURN_g2d_normalize_angle(std::atan2(there[1], there[0]) * 180.0 / kPi, 360.0, 1e-9);
}

// The nose positions of P1-P9 on the 3x3 figure: (x, y) with x and y in
// -1, 0, 1 (right and up positive).
constexpr int kNoseCell[9][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, 0}};

// The P number of a nose position given in the frame `from` seen in the
// frame `to`: the direction is carried across and snapped to the grid.
int carry_p_number(const double from[9], const double to[9], int p_number) {
  // A number outside P1 to P9 has no cell on the figure and is handed back as it came. Between
  // frames half a turn apart P1 at (1, 1) lands on (-1, -1), which is P3.
  if (p_number < 1 || p_number > 9) return p_number;
  const double local[2] = {static_cast<double>(kNoseCell[p_number - 1][0]),
                           static_cast<double>(kNoseCell[p_number - 1][1])};
  double absolute[3] = {0.0, 0.0, 0.0};
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < 3; ++k) absolute[k] += local[axis] * from[3 * axis + k];
  int there[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += absolute[k] * to[3 * axis + k];
    // With frames 45 degrees apart a side position has parts of about 0.707 and snaps to a corner,
    // while a corner has parts of about 1.414 and 0 and snaps to a side.
    there[axis] = v > 0.5 ? 1 : (v < -0.5 ? -1 : 0);
  }
  // The table holds all nine pairs of -1, 0 and 1, so each snapped position has a match. A
  // direction square to the plane of `to` ends at the centre, P9.
  for (int p = 0; p < 9; ++p)
    if (kNoseCell[p][0] == there[0] && kNoseCell[p][1] == there[1]) return p + 1;
  return 9;
}

// A vector of the plane given in the frame `from` seen in the frame `to`.
void carry_offset(const double from[9], const double to[9], const double offset[2], double mapped[2]) {
  // The offset is summed up completely before `mapped` is written, so both may be the same array.
  // A part along the third axis of `to` is dropped.
  double absolute[3] = {0.0, 0.0, 0.0};
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < 3; ++k) absolute[k] += offset[axis] * from[3 * axis + k];
  for (int axis = 0; axis < 2; ++axis) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += absolute[k] * to[3 * axis + k];
    mapped[axis] = v;
  }
}

}  // namespace

// From the workspace to the WCS. The WCS is read at each call, so a result holds only until the
// WCS is moved.
void TURN_map_toolOffset_s_w(const double workspace[9], const double offset[2], double mapped[2]) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  carry_offset(workspace, wcs, offset, mapped);
}

void TURN_map_toolOffset_w_s(const double workspace[9], const double offset[2], double mapped[2]) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  carry_offset(wcs, workspace, offset, mapped);
}

int TURN_map_toolTP_s_w(const double workspace[9], int p_number) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  return carry_p_number(workspace, wcs, p_number);
}

int TURN_map_toolTP_w_s(const double workspace[9], int p_number) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  return carry_p_number(wcs, workspace, p_number);
}

// Takes and returns degrees, with the result from 0 up to 360.
double TURN_map_angle_w_s(const double workspace[9], double angle) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  return carry_angle(wcs, workspace, angle);
}

double TURN_map_angle_s_w(const double workspace[9], double angle) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  return carry_angle(workspace, wcs, angle);
}

double CUTTER_get_angle_parameter_in_wcs(const ZQS::PARAM* tool, int attribute) {
  if (!tool) return 0.0;
  double workspace[9];
  CUTTER_ask_tool_workspace(tool, workspace);
  // The parameter is held in radians, while the mapping works in degrees. A stored value of pi/2
  // in a workspace turned half about the z axis of the WCS comes out as 270.
  return TURN_map_angle_s_w(workspace, tool->ask_real(attribute) * 180.0 / kPi);
}
