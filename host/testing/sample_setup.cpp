/*
 * Builds a block part with a pocket and holes, a milling setup that machines it, and a larger
 * generated setup for benchmarks. The part comes first, because the setup build looks up the hole
 * faces by name to make the drilling features. Inside a setup the groups and tools are created
 * before the operations that take them as parents, and each operation then gets its values, its
 * path if it has one, and its status. Further functions add turning, wire EDM, in-process
 * workpiece records and parameter sets to the objects the setup build returned. The session class
 * ties part and setup together and makes the setup current for as long as it lives.
 */
#include "sample_setup.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/events.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param_set.hpp"
#include "host/cam/path.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/pool.hpp"
#include "host/toolkit/selection.hpp"
#include "host/geom/curve.hpp"
#include "host/om/object_model.hpp"
#include "sample_noncutting_moves.hpp"

namespace host::testing {
namespace {

// The Max Cut Width of the workpiece: mode (1: percent of the tool's diameter),
// distance and percent.
constexpr int kMaxCutWidthMode = 429;
// Written with set_length, while the mode goes through set_int and the percent through set_real.
constexpr int kMaxCutWidth = 430;
constexpr int kMaxCutWidthPercent = 431;
constexpr int kMaxCutWidthByToolDiameter = 1;

using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;

// The block's first corner is the origin, so it fills x 0 to 100, y 0 to 80, z 0 to 30. The pad,
// the rim and step edges and the notes use literal coordinates chosen for this size, so they do
// not move when these values change.
constexpr double kLength = 100.0, kWidth = 80.0, kHeight = 30.0;
// The pocket is centred on the top, which puts it at x 25 to 75 and y 25 to 55 with its floor at z
// 20.
constexpr double kPocketLength = 50.0, kPocketWidth = 30.0, kPocketDepth = 10.0;
// The inset is measured from both neighbouring sides to the hole's axis, not to its edge.
constexpr double kHoleRadius = 3.0, kHoleInset = 10.0;
constexpr double kTwoPi = 6.283185307179586;

// Stored in tool_type by make_tool; add_sample_turning uses 3 for its own kind, so a new kind
// needs another number.
constexpr int kMillingTool = 1;
constexpr int kDrillingTool = 2;
constexpr int kDrillSubtype = 450;  // a classic point-to-point operation
// Stored in a method's machining_mode; the value between them, 2, is the turning mode in
// add_sample_turning.
constexpr int kMillMode = 1, kDrillMode = 3;
// The operation types of the sample's operations: numbers of their own, all
// positive (0 stands for "all types" where types are chosen), and outside
// the ranges to which the library's menus and dialogs give a meaning.
constexpr int kCavityMillType = 501, kFloorFinishType = 502, kDrillingType = 503;

Frame frame(const Vec3& x, const Vec3& y, const Vec3& z) { return Frame{x, y, z}; }

// Value and unit travel together in one sub-object, and each call makes a new one, so two methods
// never share a feed through this function.
void set_feed(PARAM* object, double value, int unit) {
  object->set_subobject(PARAM_ATT_CUT_FEED, std::make_shared<ZQS::CPARAM_feed_value>(value, unit));
}

// Creates the tool directly under the machine root. Every tool gets two flutes, the turning tool
// included. The caller chooses the tool number, and uniqueness is not checked here: the sample
// uses 1 and 2, its turning 3.
PARAM* make_tool(SETUP& setup, const char* name, int type, double diameter, int number, const char* description) {
  PARAM* tool = setup.create_group(CAM_CLASS_CUTTER, name, setup.machine_root());
  tool->tool_type = type;
  tool->description = description;
  tool->set_real(PARAM_ATT_TOOL_DIAMETER, diameter);
  tool->set_int(PARAM_ATT_FLUTES, 2);
  tool->set_int(PARAM_ATT_TOOL_NUMBER, number);
  return tool;
}

// A generated path with its values.
void give_path(PARAM* operation, double minutes, double cutting_minutes, double length, double cutting_length) {
  // A reference to the operation's own path state, so callers can fetch it again afterwards and
  // add gouge, collision and workpiece details. No status is set here; callers do that with
  // CAM_set_status.
  OPR_path_s& path = OPR_edit_path_state(operation);
  path.has_path = true;
  operation->set_real(PARAM_ATT_MACHINING_TIME, minutes);
  operation->set_real(PARAM_ATT_CUTTING_TIME, cutting_minutes);
  operation->set_real(PARAM_ATT_PATH_LENGTH, length);
  operation->set_real(PARAM_ATT_CUTTING_LENGTH, cutting_length);
}

// Flood coolant for the operation's path: switched on by a "Coolant On"
// post command at its start and off by "Coolant Off" at its end, both output.
void give_coolant(PARAM* operation) {
  OPR_set_start_of_path(operation, UDE_set_create({"Coolant On"}), 1);
  OPR_set_end_of_path(operation, UDE_set_create({"Coolant Off"}), 1);
}

// The closed outline of a rectangle as four edges, counter-clockwise from its first corner.
std::array<tag_t, 4> rectangle_edges(const Vec3& corner, double length, double width, const std::string& name) {
  // With corner (0, 0, 30), length 100 and width 80 the corners are (0, 0), (100, 0), (100, 80)
  // and (0, 80), all at z 30. The outline always lies flat at the corner's height.
  const Vec3 c[4] = {corner, corner + Vec3{length, 0, 0}, corner + Vec3{length, width, 0}, corner + Vec3{0, width, 0}};
  std::array<tag_t, 4> edges{};
  // The modulo closes the outline: the fourth edge runs from c[3] back to c[0]. Names count from
  // 1, so index 0 becomes TOP_EDGE_1 for the prefix "TOP_EDGE_".
  for (int i = 0; i < 4; ++i)
    edges[static_cast<std::size_t>(i)] = host::geom::create_edge(host::geom::Curve::line(c[i], c[(i + 1) % 4]),
                                                                 PX_CURVE_LINE, name + std::to_string(i + 1));
  return edges;
}

// One arc over the whole turn, so the edge ends where it starts and forms a closed loop by itself.
tag_t circle_edge(const Vec3& centre, double radius, const std::string& name) {
  return host::geom::create_edge(host::geom::Curve::arc(centre, {1, 0, 0}, {0, 1, 0}, radius, 0, kTwoPi),
                                 PX_CURVE_CIRCLE, name);
}

std::vector<tag_t> as_loop(const std::array<tag_t, 4>& edges) { return {edges.begin(), edges.end()}; }

// Needs part.top and part.pocket_edges to be filled already, since the rim lines become the top
// face's second loop. Called earlier, it would build that loop from unset tags.
void add_boundary_geometry(SamplePart& part) {
  using host::geom::create_edge;
  using host::geom::Curve;
  part.top_edges = rectangle_edges({0, 0, kHeight}, kLength, kWidth, "TOP_EDGE_");
  host::geom::set_face_loops(part.top, {as_loop(part.top_edges), as_loop(part.pocket_edges)});
  const Frame flat;
  // The face's ranges count from its origin: 0 to 30 and 0 to 60 from (10, 10, 0) give x 10 to 40
  // and y 10 to 70. The outline below repeats these numbers and must be changed with them.
  part.pad = host::geom::create_face(Surface::plane({10, 10, 0}, flat, 0, 30, 0, 60), "PAD");
  part.pad_edges = rectangle_edges({10, 10, 0}, 30, 60, "PAD_EDGE_");
  part.pad_hole_edges = {circle_edge({25, 25, 0}, kHoleRadius, "PAD_HOLE_EDGE_1"),
                         circle_edge({25, 55, 0}, kHoleRadius, "PAD_HOLE_EDGE_2")};
  // The outline comes first and each hole follows as a loop of its own, a single circular edge.
  host::geom::set_face_loops(part.pad,
                             {as_loop(part.pad_edges), {part.pad_hole_edges[0]}, {part.pad_hole_edges[1]}});
  // Each edge starts where the one before ends (x 0, 10, 20, 30), which makes the three a
  // connected chain.
  for (int i = 0; i < 3; ++i)
    part.rim_edges[static_cast<std::size_t>(i)] =
        create_edge(Curve::line({10.0 * i, 0, 15}, {10.0 * (i + 1), 0, 15}), PX_CURVE_LINE,
                    "RIM_EDGE_" + std::to_string(i + 1));
  // Runs x 60 to 70 and 70 to 80. The gap from x 30 to 60 is what keeps this chain separate from
  // the rim edges on the same line.
  for (int i = 0; i < 2; ++i)
    part.step_edges[static_cast<std::size_t>(i)] =
        create_edge(Curve::line({60.0 + 10.0 * i, 0, 15}, {70.0 + 10.0 * i, 0, 15}), PX_CURVE_LINE,
                    "STEP_EDGE_" + std::to_string(i + 1));
  // Both notes lie at the height of the top face. The depth in the second text is plain text and
  // does not follow kPocketDepth.
  part.notes = {host::geom::create_note({5, 75, kHeight}, "DEBURR ALL EDGES", "NOTE_1"),
                host::geom::create_note({60, 75, kHeight}, "POCKET DEPTH 10", "NOTE_2")};
}

}  // namespace

// Creates the named entities and returns their tags. The table of walls serves twice, for the wall
// faces and for the rim lines above them, so both keep the same order and index.
SamplePart make_sample_part() {
  using host::geom::create_entity;
  using host::geom::create_face;
  SamplePart part;
  part.body = create_entity(ENTITY_SOLID, SOLID_BODY, "BLOCK");
  const Frame flat;
  part.top = create_face(Surface::plane({0, 0, kHeight}, flat, 0, kLength, 0, kWidth), "TOP");
  // The pocket's lower first corner: ((100 - 50) / 2, (80 - 30) / 2, 30 - 10) = (25, 25, 20).
  const Vec3 pocket{(kLength - kPocketLength) / 2, (kWidth - kPocketWidth) / 2, kHeight - kPocketDepth};
  part.pocket_floor = create_face(Surface::plane(pocket, flat, 0, kPocketLength, 0, kPocketWidth), "POCKET_FLOOR");
  // The walls face into the pocket: front, right, back, left.
  const Vec3 up{0, 0, 1};
  // Each wall starts where the previous one ends, and the last ends at the first one's origin:
  // (25, 25), (75, 25), (75, 55), (25, 55). The rim lines inherit this and close into a loop, so
  // an entry cannot be changed alone.
  const struct {
    Vec3 origin, along;
    double length;
  } walls[4] = {{pocket, {1, 0, 0}, kPocketLength},
                {pocket + Vec3{kPocketLength, 0, 0}, {0, 1, 0}, kPocketWidth},
                {pocket + Vec3{kPocketLength, kPocketWidth, 0}, {-1, 0, 0}, kPocketLength},
                {pocket + Vec3{0, kPocketWidth, 0}, {0, -1, 0}, kPocketWidth}};
  for (int i = 0; i < 4; ++i) {
    // The first axis runs along the wall and the second upwards, which is why the face's ranges
    // below are the wall's length and the pocket's depth.
    const Frame axes = frame(walls[i].along, up, host::geom::cross(walls[i].along, up));
    part.pocket_walls[static_cast<std::size_t>(i)] =
        create_face(Surface::plane(walls[i].origin, axes, 0, walls[i].length, 0, kPocketDepth),
                    "POCKET_WALL_" + std::to_string(i + 1));
  }
  // Counter-clockwise from the corner at the origin: (10, 10), (90, 10), (90, 70), (10, 70). They
  // start at z 0 and the cylinders are as high as the block, so the holes go right through.
  const Vec3 centres[4] = {{kHoleInset, kHoleInset, 0},
                           {kLength - kHoleInset, kHoleInset, 0},
                           {kLength - kHoleInset, kWidth - kHoleInset, 0},
                           {kHoleInset, kWidth - kHoleInset, 0}};
  for (int i = 0; i < 4; ++i)
    part.holes[static_cast<std::size_t>(i)] = create_face(
        Surface::cylinder(centres[i], flat, kHoleRadius, 0, kTwoPi, 0, kHeight), "HOLE_" + std::to_string(i + 1));
  for (int i = 0; i < 4; ++i) {
    // Lifts the wall's foot by the pocket's depth, from z 20 to z 30, so that the line lies in the
    // top face whose hole loop it becomes. The front line runs from (25, 25, 30) to (75, 25, 30).
    const Vec3 start = walls[i].origin + Vec3{0, 0, kPocketDepth};
    part.pocket_edges[static_cast<std::size_t>(i)] = host::geom::create_line(
        start, start + walls[i].along * walls[i].length, "POCKET_EDGE_" + std::to_string(i + 1));
  }
  // Must stay last, as it uses the top face and the pocket's rim made above.
  add_boundary_geometry(part);
  return part;
}

// Creates the operations in the order in which they are machined. It also works without a part:
// the hole faces are then not found and only the drilling features are left out.
SampleObjects build_sample_setup(SETUP& setup) {
  SampleObjects o;
  setup.set_tool_change_time(kSampleToolChangeSeconds);

  o.program = setup.create_group(CAM_CLASS_NCTASK, "PROGRAM");

  o.mcs_mill = setup.create_group(CAM_CLASS_MILL_ORIENT, "MCS_MILL");
  // Its MCS: a coordinate system of the part at the absolute origin.
  const double kOrigin[3] = {0.0, 0.0, 0.0};
  // Three unit vectors in a row, x, y and z, so the coordinate system is parallel to the absolute
  // one.
  const double kAxes[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  MCS_set_position(o.mcs_mill, kOrigin, kAxes);
  // Created under MCS_MILL, so every operation placed under WORKPIECE also lies under that
  // coordinate system.
  o.workpiece = setup.create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE", o.mcs_mill);
  o.workpiece->set_int(PARAM_ATT_GEOMETRY_TYPE, CAM_GEOMETRY_TYPE_IPW);
  o.workpiece->set_tag(PARAM_ATT_IPW_OBJECT, CAM_IPW_create(CAM_IPW_UP_TO_DATE));
  o.workpiece->set_real(PARAM_ATT_PART_STOCK, 0.0);
  // A usable Max Cut Width from the start (its item refuses 0 whenever the
  // dialog stores its values): three quarters of the tool's diameter, 9 mm
  // when given as a distance.
  o.workpiece->set_int(kMaxCutWidthMode, kMaxCutWidthByToolDiameter);
  // Tied to MILL_D12: 75 percent of 12 mm is 9 mm. A change of the tool's diameter calls for a
  // change here.
  o.workpiece->set_length(kMaxCutWidth, 9.0);
  o.workpiece->set_real(kMaxCutWidthPercent, 75.0);

  // The method root holds the stocks every method starts from.
  setup.method_root()->set_real(PARAM_ATT_PART_STOCK, 0.0);
  setup.method_root()->set_real(PARAM_ATT_FLOOR_STOCK, 0.0);
  // Roughing sets stocks of its own over the root's zeros: 1.0 on the part and 0.5 on the floor,
  // left for finishing.
  o.mill_rough = setup.create_group(CAM_CLASS_NCMTHD, "MILL_ROUGH");
  o.mill_rough->machining_mode = kMillMode;
  o.mill_rough->set_real(PARAM_ATT_PART_STOCK, 1.0);
  o.mill_rough->set_real(PARAM_ATT_FLOOR_STOCK, 0.5);
  o.mill_rough->set_real(PARAM_ATT_DEPTH_PER_CUT, 3.0);
  set_feed(o.mill_rough, 1200.0, PARAM_FEED_UNIT_PER_MINUTE);
  // Sets neither stock nor depth per cut of its own, which leaves the zeros of the method root as
  // its stocks.
  o.mill_finish = setup.create_group(CAM_CLASS_NCMTHD, "MILL_FINISH");
  o.mill_finish->machining_mode = kMillMode;
  set_feed(o.mill_finish, 800.0, PARAM_FEED_UNIT_PER_MINUTE);
  o.drill_method = setup.create_group(CAM_CLASS_NCMTHD, "DRILL_METHOD");
  o.drill_method->machining_mode = kDrillMode;
  set_feed(o.drill_method, 150.0, PARAM_FEED_UNIT_PER_MINUTE);

  o.mill_d12 = make_tool(setup, "MILL_D12", kMillingTool, 12.0, 1, "Milling Tool-5 Parameters");
  o.mill_d12->set_string(PARAM_ATT_HOLDER_REFERENCE, "HLD001_00011");
  o.drill_d6 = make_tool(setup, "DRILL_D6", kDrillingTool, 6.0, 2, "Drilling Tool");

  // The parents are given in the order program, method, geometry, tool, and all four must exist by
  // now.
  o.cavity_mill =
      setup.create_operation(CAM_CLASS_MILL_OPER, "CAVITY_MILL", o.program, o.mill_rough, o.workpiece, o.mill_d12);
  o.cavity_mill->description = "Cavity Mill";
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, kCavityMillType);
  o.cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 50.0);
  o.cavity_mill->set_real(PARAM_ATT_SPINDLE_SPEED, 3000.0);
  give_coolant(o.cavity_mill);
  o.cavity_mill->set_int(PARAM_ATT_FEED_OPTIMIZED, 1);
  give_path(o.cavity_mill, kCavityMillMinutes, kCavityMillCuttingMinutes, kCavityMillLength, kCavityMillCuttingLength);
  {
    // The clean case: no gouges and a generated in-process workpiece. Fetched after give_path,
    // whose values stay as they are.
    OPR_path_s& path = OPR_edit_path_state(o.cavity_mill);
    path.gouge_status = OPR_GOUGE_NONE;
    path.has_ipw = true;
    path.ipw_state = OPR_IPW_GENERATED;
    path.shortest_tool_length = 45.0;
  }
  CAM_set_status(o.cavity_mill, CAM_STATUS_COMPLETE);
  give_owning_noncutting_moves(o.cavity_mill);

  // Shares workpiece and tool with CAVITY_MILL and differs in its method, so the tool stays the
  // same between these two and changes for DRILLING.
  o.floor_finish =
      setup.create_operation(CAM_CLASS_MILL_OPER, "FLOOR_FINISH", o.program, o.mill_finish, o.workpiece, o.mill_d12);
  o.floor_finish->description = "Floor Finish";
  o.floor_finish->set_int(PARAM_ATT_OPERATION_TYPE, kFloorFinishType);
  o.floor_finish->set_real(PARAM_ATT_STEPOVER_PERCENT, 25.0);
  o.floor_finish->set_real(PARAM_ATT_SPINDLE_SPEED, 3500.0);
  give_path(o.floor_finish, kFloorFinishMinutes, kFloorFinishCuttingMinutes, kFloorFinishLength,
            kFloorFinishCuttingLength);
  {
    // The counterpart to CAVITY_MILL's path: edited, with gouge warnings and three collisions, and
    // with a workpiece that is out of date. Between them the two operations show both sides of
    // these fields.
    OPR_path_s& path = OPR_edit_path_state(o.floor_finish);
    path.edited = true;
    path.gouge_status = OPR_GOUGE_WARNINGS;
    path.collisions = 3;
    path.has_ipw = true;
    path.ipw_state = OPR_IPW_OUT_OF_DATE;
  }
  CAM_set_status(o.floor_finish, CAM_STATUS_REPOST);

  // Gets no give_path, so it has no times or lengths, in keeping with its regenerate status below.
  o.drilling = setup.create_operation(CAM_CLASS_OLDOPR, "DRILLING", o.program, o.drill_method, o.workpiece, o.drill_d6);
  o.drilling->description = "Drilling";
  o.drilling->set_int(PARAM_ATT_OPERATION_TYPE, kDrillingType);
  o.drilling->subtype = kDrillSubtype;
  o.drilling->set_real(PARAM_ATT_SPINDLE_SPEED, 1200.0);
  CAM_set_status(o.drilling, CAM_STATUS_REGENERATE);

  // Groups the user left open; the methods are closed.
  for (PARAM* group : {o.program, o.mcs_mill, o.workpiece, o.mill_d12, o.drill_d6}) setup.set_expanded(group, true);

  // The machine: base, spindle, and the mill in the spindle.
  ZQS::Cam::KinematicModel& machine = setup.create_kinematics();
  // Each component is attached to the one passed as its parent, so the chain must be built from
  // the base outwards. The last one also carries the tool object it stands for.
  auto* base = machine.add_component("MACHINE_BASE");
  auto* spindle = machine.add_component("SPINDLE", base);
  machine.add_component("MILL_D12", spindle, o.mill_d12);

  // DRILLING machines the four holes of TOP as hole features, when the part is there.
  std::vector<tag_t> holes;
  // Counts from 1 like the names given in make_sample_part; a face that is not found is passed
  // over.
  for (int k = 1; k <= 4; ++k)
    if (const tag_t face = host::geom::find_by_name("HOLE_" + std::to_string(k))) holes.push_back(face);
  // All or nothing: with three faces found, for example, no feature is made at all.
  if (holes.size() == 4) FBM_create_hole_features(o.drilling, holes);
  return o;
}

// Members are initialised in the order the class declares them, not in the order written here. The
// part must come before the objects, whose build looks up HOLE_1 to HOLE_4, and the setup before
// the objects built into it. The former current setup is read before the body below replaces it.
// Reordering the members would break this.
SampleSession::SampleSession()
    : part_(make_sample_part()),
      setup_(std::make_unique<SETUP>()),
      objects_(build_sample_setup(*setup_)),
      previous_(SETUP_ask_current_setup()) {
  // A plain pointer; setup_ remains the owner, so a copy of the record must not be used after the
  // session ends.
  record_.setup = setup_.get();
  // The machine tool configurator mounts the block as blank and as part; the
  // sample has no fixture.
  using Mounted = ZQS::Cam::KinematicModel::Mounted;
  // The kinematics model exists because build_sample_setup created it. One body serves in both
  // roles.
  setup_->kinematics()->set_mounted_geometry(Mounted::Blank, {part_.body});
  setup_->kinematics()->set_mounted_geometry(Mounted::Part, {part_.body});
  // Done last, so that the setup becomes current only once it is complete.
  SETUP_set_current_setup(setup_.get());
}

// Runs before the members are destroyed, so the current setup is switched back while this one
// still exists. The previous setup is not owned here and has to outlive the session; nested
// sessions must therefore end in reverse order.
SampleSession::~SampleSession() {
  // If another setup has been made current in the meantime, that choice is left alone.
  if (SETUP_ask_current_setup() == setup_.get()) SETUP_set_current_setup(previous_);
}

// Every choice follows from the operation's index alone, without random numbers, so the same shape
// gives the same setup on each run.
SizedSetup build_sized_setup(SETUP& setup, const SizedSetupShape& shape) {
  // Checked before anything is created, so a refused shape leaves the setup untouched. The four
  // counts below 1 are refused because they are divisors further down; 0 operations is allowed and
  // gives groups and tools but no program.
  if (shape.operations < 0 || shape.per_program < 1 || shape.tools < 1 || shape.methods < 1 ||
      shape.geometry_groups < 1)
    throw std::invalid_argument(
        "a sized setup needs 0 or more operations and at least one program place, tool, method and geometry group");
  SizedSetup s;
  setup.set_tool_change_time(kSampleToolChangeSeconds);
  PARAM* mcs = setup.create_group(CAM_CLASS_MILL_ORIENT, "MCS");
  for (int i = 0; i < shape.geometry_groups; ++i)
    s.geometry_groups.push_back(setup.create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE_" + std::to_string(i + 1), mcs));
  for (int i = 0; i < shape.methods; ++i) {
    PARAM* method = setup.create_group(CAM_CLASS_NCMTHD, "METHOD_" + std::to_string(i + 1));
    method->machining_mode = kMillMode;
    // Gives the methods different stocks: 0 for the first, then 0.5, 1.0 and so on.
    method->set_real(PARAM_ATT_PART_STOCK, 0.5 * i);
    s.methods.push_back(method);
  }
  // Diameters start at 2 and grow by 1, numbers start at 1: TOOL_3 has diameter 4 and number 3.
  for (int i = 0; i < shape.tools; ++i)
    s.tools.push_back(make_tool(setup, ("TOOL_" + std::to_string(i + 1)).c_str(), kMillingTool, 2.0 + i, i + 1,
                                "Milling Tool-5 Parameters"));
  // Division rounded up, so that a remainder gets a program of its own: 250 operations at 100 each
  // give 349 / 100 = 3 programs, and 0 operations give 99 / 100 = 0.
  const int programs = (shape.operations + shape.per_program - 1) / shape.per_program;
  for (int i = 0; i < programs; ++i)
    s.programs.push_back(setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_" + std::to_string(i + 1)));
  s.operations.reserve(static_cast<std::size_t>(shape.operations));
  for (int i = 0; i < shape.operations; ++i) {
    // Deals the entries out in turn. With 3 methods and 4 geometry groups, i = 5 takes the third
    // method and the second group. An empty list would divide by zero, which the check at the top
    // rules out.
    const auto at = [i](const std::vector<PARAM*>& v) { return v[static_cast<std::size_t>(i) % v.size()]; };
    // Runs of a few operations share a tool, so that tools change now and then.
    PARAM* tool = s.tools[static_cast<std::size_t>(i / 3) % s.tools.size()];
    // Programs are filled one after the other: with 100 each, i = 0 to 99 go to PROGRAM_1 and i =
    // 100 starts PROGRAM_2. Tools change every third operation, so with ten tools i = 30 is back
    // at TOOL_1.
    PARAM* operation = setup.create_operation(CAM_CLASS_MILL_OPER, "OPERATION_" + std::to_string(i + 1),
                                              s.programs[static_cast<std::size_t>(i / shape.per_program)],
                                              at(s.methods), at(s.geometry_groups), tool);
    // The fourth, eighth, twelfth and so on stay without a path.
    if (i % 4 == 3) {
      CAM_set_status(operation, CAM_STATUS_REGENERATE);
    } else {
      // Varies the values in small cycles of 7 and 11. For i = 9 this gives 3.0 minutes with 2.75
      // cutting, and length 109 with 89 cutting, so the cutting share always stays below the
      // total.
      give_path(operation, 1.0 + i % 7, 0.75 + i % 7, 100.0 + i % 11, 80.0 + i % 11);
      // The first of each four is complete, the second and third need posting again.
      CAM_set_status(operation, i % 4 == 0 ? CAM_STATUS_COMPLETE : CAM_STATUS_REPOST);
    }
    s.operations.push_back(operation);
  }
  return s;
}

// The indices are described first and the sets that use them follow. To add a parameter, extend
// the table, the operation's set and its required list.
void use_sample_param_sets(const SampleObjects& o) {
  using ZQS::PARAM_item;
  // One row describes one index: its name, the type its values must have, and whether a change
  // calls for a new path or only for posting again.
  struct Index {
    int index;
    const char* name;
    int type;
    int gen_level;
  };
  constexpr Index kIndices[] = {
      {4, "stepover_percent", PARAM_type_double, PARAM_regen},
      {4005, "spindle_rpm", PARAM_type_double, PARAM_repost},
      {6113, "depth_per_cut", PARAM_type_double_length, PARAM_regen},
      {9010, "tool_axis", PARAM_type_3d, PARAM_regen},
      {9011, "cut_levels", PARAM_type_vla_length, PARAM_regen},
      {9012, "number_of_passes", PARAM_type_int, PARAM_regen},
  };
  for (const Index& i : kIndices) host::define_parameter(i.index, i.name, i.type, i.gen_level);
  // Each value has the form its index was described with: single numbers, and lists for the axis
  // and the cut levels. Stepover 50, speed 3000 and depth 3 repeat what build_sample_setup gave
  // the operation and MILL_ROUGH, and the levels 3, 6 and 9 are one such depth apart.
  host::set_param_set(o.cavity_mill, {
                                         {4, PARAM_SOURCE_USER, 50.0},
                                         {4005, PARAM_SOURCE_USER, 3000.0},
                                         {6113, PARAM_SOURCE_RULE, 3.0},
                                         {9010, PARAM_SOURCE_USER, std::vector<double>{0.0, 0.0, 1.0}},
                                         {9011, PARAM_SOURCE_CALCULATED, std::vector<double>{3.0, 6.0, 9.0}},
                                         {9012, PARAM_SOURCE_USER, 1},
                                     });
  // Names exactly the six indices of the set above.
  host::set_required_list(o.cavity_mill, {4, 4005, 6113, 9010, 9011, 9012});
  host::set_param_set(o.drilling, {{4005, PARAM_SOURCE_TOOL, 1500.0}, {9012, PARAM_SOURCE_USER, 1}});
  host::set_required_list(o.drilling, {4005, 9012});
}

// Call it after build_sample_setup, whose program it uses. Geometry group, method and tool are its
// own, so the milling groups gain no members.
SampleTurning add_sample_turning(SETUP& setup, const SampleObjects& objects) {
  constexpr int kTurningTool = 3;
  constexpr int kTurnMode = 2;
  SampleTurning t;
  t.mcs_spindle = setup.create_group(CAM_CLASS_NCGEOM, "MCS_SPINDLE");
  t.lathe_rough = setup.create_group(CAM_CLASS_NCMTHD, "LATHE_ROUGH");
  t.lathe_rough->machining_mode = kTurnMode;
  // Feed per revolution, unlike the milling and drilling methods, which feed per minute.
  set_feed(t.lathe_rough, 0.3, PARAM_FEED_UNIT_PER_REV);
  t.od_tool = make_tool(setup, "OD_80_L", kTurningTool, 0.8, 3, "Turning Tool-Standard");
  t.rough_turn_od = setup.create_operation(CAM_CLASS_OLDOPR, "ROUGH_TURN_OD", objects.program, t.lathe_rough,
                                           t.mcs_spindle, t.od_tool);
  t.rough_turn_od->description = "Rough Turn OD";
  t.rough_turn_od->subtype = kRoughTurnLegacyType;
  CAM_set_status(t.rough_turn_od, CAM_STATUS_REGENERATE);
  // OD_80_L's insert and holder: a diamond 80 insert of 12.9 cut edge
  // length on top, in a left-hand A-style turn holder at 95 degrees with the
  // insert oriented at 15 (angles in radians).
  constexpr double kRadiansPerDegree = 0.01745329251994328;
  t.od_tool->set_int(CUTTER_ATT_INSERT_SHAPE, 2);
  // The conversion turns 80 degrees into about 1.396 radians; the 95 and 15 below become about
  // 1.658 and 0.262.
  t.od_tool->set_real(1113, 80 * kRadiansPerDegree);
  t.od_tool->set_real(1114, 12.9);
  t.od_tool->set_int(1045, 1);
  t.od_tool->set_logical(1070, true);
  t.od_tool->set_int(1071, 0);
  t.od_tool->set_int(1072, 0);
  t.od_tool->set_real(1074, 95 * kRadiansPerDegree);
  t.od_tool->set_real(1025, 15 * kRadiansPerDegree);
  return t;
}

namespace {

// A position event: a comment, the point, the tool axis with its status,
// the feed rate and its unit, and for "Goto" the custom-feed flag.
std::vector<ZQS::PATH_ude_param_s> position_params(bool with_flag) {
  // The order matters, because the lines below reach entries by position: 4 is "I", 6 is "K", 7
  // the feed rate and 8 its unit. An entry inserted before these would shift the defaults onto the
  // wrong parameters.
  std::vector<ZQS::PATH_ude_param_s> params = {ude_param("Comment", 's'), ude_param("X", 'd'),
                                               ude_param("Y", 'd'),       ude_param("Z", 'd'),
                                               ude_param("I", 'd'),       ude_param("J", 'd'),
                                               ude_param("K", 'd'),       ude_param("Feed Rate", 'd'),
                                               ude_param("Feed Unit", 'o')};
  // The axis has three components but one status, carried by the first of them.
  params[4].optional = true;
  // Sets the axis's z component to 1, so the default axis has a z part without any input.
  params[6].real_value = 1.0;
  params[7].real_value = -1.0;
  params[8].options = {"None", "Per Min", "Per Rev"};
  params[8].text = "None";
  // Appended last so that the positions used above stay valid; it makes ten parameters instead of
  // nine.
  if (with_flag) params.push_back(ude_param("Custom Feed", 'i'));
  return params;
}

}  // namespace

// Fills in only what the arguments give. Callers add the default afterwards: real_value for the
// type 'd', and for 'o' the list of options with the chosen one in text.
ZQS::PATH_ude_param_s ude_param(const char* label, char type, bool optional, const char* name) {
  ZQS::PATH_ude_param_s p;
  p.label = label;
  p.type = type;
  p.optional = optional;
  p.name = name;
  return p;
}

void use_sample_post() {
  ZQS::PATH_ude_param_s coolant = ude_param("Coolant", 'o');
  // The default text must be one of the options, here and for the side below.
  coolant.options = {"FLOOD", "MIST", "THRU"};
  coolant.text = "FLOOD";
  ZQS::PATH_ude_param_s seconds = ude_param("Seconds", 'd');
  seconds.real_value = 1.0;
  ZQS::PATH_ude_param_s length_override = ude_param("Override", 'b', false, "Overide operation param");
  ZQS::PATH_ude_param_s cutcom_override = ude_param("Override", 'b', false, "Overide operation param");
  ZQS::PATH_ude_param_s side = ude_param("Side", 'o');
  side.options = {"LEFT", "RIGHT"};
  side.text = "LEFT";
  // Hands over the whole list of events in one call. "Coolant On" and "Coolant Off" are the names
  // give_coolant uses for CAVITY_MILL's commands, so renaming one here needs the same change
  // there.
  host::cam::set_active_post({
      {"Coolant On", {}, "Coolant On", {coolant}},
      {"Coolant Off", {}, "Coolant Off"},
      {"Optional Stop", {}, "Optional Stop"},
      {"Spindle Off", {}, "Spindle Off"},
      {"Dwell", {}, "Dwell", {seconds}},
      {"Goto", {}, "Goto", position_params(true)},
      {"From", {}, "From", position_params(false)},
      {"GoHome", {}, "GoHome", position_params(false)},
      {"length_compensation", {}, "Length Compensation", {length_override, ude_param("Register", 'i')}},
      {"cutcom", {}, "Cutcom", {cutcom_override, side, ude_param("Register", 'i')}},
  });
}

}  // namespace host::testing

namespace host::testing {

// Each record is created empty and then given its parameters, which tell what it stands for. Needs
// the workpiece, FLOOR_FINISH and DRILLING from build_sample_setup.
SampleIpw add_sample_ipw(const SampleObjects& objects) {
  SampleIpw s;
  s.ipw = host::cam::create_feature_record();
  auto ipw = std::make_unique<ZQS::Cam::InProcessWorkpieceParms>();
  ipw->geometry_group = objects.workpiece;
  // Ownership of the parameters passes to the record here, so they have to be filled in before.
  host::cam::set_record_parms(s.ipw, std::move(ipw));
  host::cam::set_ipw_feature(objects.workpiece, s.ipw);
  // A machining-operation record refers to its operation.
  auto operation_record = [&](PARAM* operation, const char* icon) {
    const std::uint32_t record = host::cam::create_feature_record();
    auto parms = std::make_unique<ZQS::Cam::MachiningOperationParms>();
    parms->geometry_group = objects.workpiece;
    parms->operation = operation;
    parms->icon_name = icon;
    host::cam::set_record_parms(record, std::move(parms));
    // The operation is linked twice, by pointer in the parameters and by tag in the object model.
    // Both must name the same operation.
    host::om::add_reference(record, operation->GetTag());
    return record;
  };
  s.floor_finish_record = operation_record(objects.floor_finish, "mill_floor");
  // Two separate records for one operation, so a search by operation can find more than one.
  s.drilling_records = {operation_record(objects.drilling, "drill"), operation_record(objects.drilling, "drill")};
  // These two get no parameters, which sets them apart from the machining-operation records.
  s.floor_finish_members = {host::cam::create_feature_record(), host::cam::create_feature_record()};
  host::cam::set_feature_set_members(s.floor_finish_record,
                                     {s.floor_finish_members.begin(), s.floor_finish_members.end()});
  return s;
}

// ---- the sample wire-EDM operation ---------------------------------------------------------------

SampleWireEdm add_sample_wire_edm(SETUP& setup, const SampleObjects& objects) {
  // Needs the program and workpiece from build_sample_setup. Without a part the operation is still
  // made, only without its boundary.
  SampleWireEdm w;
  w.wedm_method = setup.create_group(CAM_CLASS_WEDM_MTHD, "WEDM_METHOD");
  w.wedm_trim = setup.create_operation(CAM_CLASS_WEDM_EXT, "WEDM_TRIM", objects.program, w.wedm_method,
                                       objects.workpiece, nullptr);
  PARAM* op = w.wedm_trim;
  op->description = "Wire EDM External Trim";
  op->wire_cut_type = 0;
  WEOP__set_cutoff_flag(op, 1);
  // The two planes lie at the bottom and the top of the block, z 0 and 30; the upper one is a
  // constant of its own and does not follow kHeight.
  WEOP__set_lower_plane(op, kSampleWedmLowerPlane);
  WEOP__set_upper_plane(op, kSampleWedmUpperPlane);
  WEOP__set_cutoff_distance(op, 2.0);
  WEOP__set_backburn_distance(op, 1.0);
  WEOP__set_rough_passes(op, 1);
  WEOP__set_finish_passes(op, 2);
  op->set_real(WEOP_ATT_WIRE_DIAMETER, 0.25);
  op->set_real(WEOP_ATT_WIRE_DIAMETER_2, 0.25);
  // Stepover: 50 % of the wire diameter (code 4, % Wire).
  op->set_int(WEOP_ATT_STEPOVER_TYPE, 4);
  // Half of the 0.25 wire is a stepover of 0.125.
  op->set_real(WEOP_ATT_STEPOVER_PERCENT, 50.0);
  // The From point, on: 20 mm off the block's first corner, above it.
  op->set_int(27, 1);
  // The corner is the origin and the top lies at z 30, so the point is 20 mm away in both x and y
  // and 10 mm above the block.
  op->set_tag(1205, POINT_create_extracted(host::geom::create_point(host::geom::Vec3{-20.0, -20.0, 40.0}), 2));
  // The part boundary: the outline of the block's top face.
  if (const tag_t top = host::geom::find_by_name("TOP")) {
    // The list is built in this pool, so it must be written to the operation before the guard goes
    // out of scope at the end of the block.
    host::PoolGuard pool("sample wire-EDM boundary");
    RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
    GM_add_face_bnd_to_list(list, nullptr, top, 1, 0, 0, 1, nullptr, nullptr);
    NCGEOM_write_bnd_list_of_type(op, list, 3003);
  }
  CAM_set_status(op, CAM_STATUS_REGENERATE);
  return w;
}

}  // namespace host::testing
