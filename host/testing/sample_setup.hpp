// The sample setup that tests, benchmarks and the demo host share: a block
// part with a pocket and four holes, and a milling setup that machines it.
//
//   Program order   NC_PROGRAM: NONE, PROGRAM (CAVITY_MILL, FLOOR_FINISH, DRILLING)
//   Machining method METHOD: NONE, MILL_ROUGH (CAVITY_MILL), MILL_FINISH (FLOOR_FINISH),
//                    DRILL_METHOD (DRILLING)
//   Geometry        GEOMETRY: NONE, MCS_MILL (WORKPIECE (CAVITY_MILL, FLOOR_FINISH, DRILLING))
//   Machine tool    GENERIC_MACHINE: NONE, MILL_D12 (CAVITY_MILL, FLOOR_FINISH), DRILL_D6 (DRILLING)
//
// CAVITY_MILL is generated and complete, FLOOR_FINISH generated and edited
// and needs to be posted again, DRILLING has no path yet and needs to be
// generated. Each operation has a spindle speed (CAVITY_MILL 3000,
// FLOOR_FINISH 3500, DRILLING 1200 rpm); CAVITY_MILL has flood coolant: a
// "Coolant On" post command at the start of its path and "Coolant Off" at its
// end, both output (FLOOR_FINISH and DRILLING are the operations without
// post commands). PROGRAM, MCS_MILL, WORKPIECE and the two tools are expanded, the
// methods are not. The machine changes tools in 6 seconds and has a
// kinematics model of three components; in a SampleSession its configurator
// mounts the block as blank and part geometry (no fixture).
//
// A sized generator beside it makes setups of many operations for benchmarks.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"

namespace ZQS {
struct PATH_ude_param_s;
}  // namespace ZQS

namespace host::testing {

// The block (100 x 80 x 30 mm) with a pocket (50 x 30 x 10 mm) in its top
// and four through holes of 6 mm near its corners.
struct SamplePart {
  tag_t body = NULL_TAG;
  tag_t top = NULL_TAG;
  tag_t pocket_floor = NULL_TAG;
  std::array<tag_t, 4> pocket_walls{};
  std::array<tag_t, 4> holes{};
  // The pocket's rim as named lines (POCKET_EDGE_1 to 4, front, right,
  // back, left), for the menus that pick curves.
  std::array<tag_t, 4> pocket_edges{};
  // Geometry for boundaries: the top face's loops (its outline TOP_EDGE_1
  // to 4, then the pocket's rim); a planar pad on the bottom (PAD, 10 to
  // 40 x 10 to 70 at z 0) bounded by PAD_EDGE_1 to 4 with two round holes
  // (PAD_HOLE_EDGE_1 and 2, 6 mm at x 25, y 25 and 55); edges in two
  // separate chains along the front (RIM_EDGE_1 to 3, x 0 to 30, and
  // STEP_EDGE_1 and 2, x 60 to 80, at y 0, z 15); two drafting notes
  // (NOTE_1, NOTE_2).
  std::array<tag_t, 4> top_edges{};
  tag_t pad = NULL_TAG;
  std::array<tag_t, 4> pad_edges{};
  std::array<tag_t, 2> pad_hole_edges{};
  std::array<tag_t, 3> rim_edges{};
  std::array<tag_t, 2> step_edges{};
  std::array<tag_t, 2> notes{};
};
SamplePart make_sample_part();

// The objects of the sample setup by their role.
struct SampleObjects {
  PARAM* program = nullptr;
  PARAM* mcs_mill = nullptr;
  PARAM* workpiece = nullptr;
  PARAM* mill_rough = nullptr;
  PARAM* mill_finish = nullptr;
  PARAM* drill_method = nullptr;
  PARAM* mill_d12 = nullptr;
  PARAM* drill_d6 = nullptr;
  PARAM* cavity_mill = nullptr;
  PARAM* floor_finish = nullptr;
  PARAM* drilling = nullptr;
};
// Builds the sample's groups, tools and operations into an empty setup.
SampleObjects build_sample_setup(SETUP& setup);
// Gives the sample's operations the parameter sets and required lists the
// core keeps for them (host/cam/param_set.hpp), with the descriptions of
// their indices: what the parameter-set dumps list.
void use_sample_param_sets(const SampleObjects& objects);

// Values the sample gives its objects (tests compare against them).
inline constexpr double kSampleToolChangeSeconds = 6.0;
inline constexpr double kCavityMillMinutes = 12.5;
inline constexpr double kCavityMillCuttingMinutes = 10.0;
inline constexpr double kCavityMillLength = 3456.78;
inline constexpr double kCavityMillCuttingLength = 2890.12;
inline constexpr double kFloorFinishMinutes = 4.25;
inline constexpr double kFloorFinishCuttingMinutes = 3.5;
inline constexpr double kFloorFinishLength = 812.4;
inline constexpr double kFloorFinishCuttingLength = 640.0;

// The sample as a CAM session holds it: the part, the setup made current,
// and the setup's interface record. The setup that was current before comes
// back when it ends. Needs an installed host context.
class SampleSession {
 public:
  SampleSession();
  ~SampleSession();
  SampleSession(const SampleSession&) = delete;
  SampleSession& operator=(const SampleSession&) = delete;

  SETUP& setup() { return *setup_; }
  UI_SETUP_s& record() { return record_; }
  const SamplePart& part() const { return part_; }
  const SampleObjects& objects() const { return objects_; }

 private:
  SamplePart part_;
  std::unique_ptr<SETUP> setup_;
  SampleObjects objects_;
  UI_SETUP_s record_;
  SETUP* previous_;
};

// A setup of many operations for benchmarks: `operations` operations in
// programs of at most `per_program` each, spread in turn over `tools` tools,
// `methods` methods and `geometry_groups` workpieces under one MCS. Every
// fourth operation has no path yet; the others are generated, with times
// and lengths.
struct SizedSetupShape {
  int operations = 1000;
  int per_program = 100;
  int tools = 10;
  int methods = 3;
  int geometry_groups = 4;
};
struct SizedSetup {
  std::vector<PARAM*> programs;
  std::vector<PARAM*> methods;
  std::vector<PARAM*> geometry_groups;
  std::vector<PARAM*> tools;
  std::vector<PARAM*> operations;
};
SizedSetup build_sized_setup(SETUP& setup, const SizedSetupShape& shape);

// The sample's turning, added on request so that the milling sample stays as
// the tests that list it know it: the geometry group MCS_SPINDLE, the method
// LATHE_ROUGH, the tool OD_80_L (a diamond 80 insert in an A-style turn
// holder at 95 degrees, the insert oriented at 15) and the classic operation
// ROUGH_TURN_OD of legacy type 310 under them, last in PROGRAM.
inline constexpr int kRoughTurnLegacyType = 310;
struct SampleTurning {
  PARAM* mcs_spindle = nullptr;
  PARAM* lathe_rough = nullptr;
  PARAM* od_tool = nullptr;
  PARAM* rough_turn_od = nullptr;
};
SampleTurning add_sample_turning(SETUP& setup, const SampleObjects& objects);

// The sample wire-EDM operation: WEDM_TRIM (class WEDM_ext, cut type 0,
// cutoff on) under PROGRAM, a wire-EDM method WEDM_METHOD and WORKPIECE, no
// tool; its part boundary is the outline of the block's top face; planes at
// 0 and 30, cutoff distance 2, backburn distance 1, one rough and two finish passes, wire
// diameters 0.25, the From point on at (-20, -20, 40), no other point.
inline constexpr double kSampleWedmLowerPlane = 0.0;
inline constexpr double kSampleWedmUpperPlane = 30.0;
struct SampleWireEdm {
  PARAM* wedm_method = nullptr;
  PARAM* wedm_trim = nullptr;
};
SampleWireEdm add_sample_wire_edm(SETUP& setup, const SampleObjects& objects);

// The sample's in-process workpiece, as the part navigator's IPW folder
// shows it: an IPW record of WORKPIECE; one machining-operation record of
// FLOOR_FINISH (icon "mill_floor") whose feature set holds two modelling
// records; two of DRILLING (icon "drill"); CAVITY_MILL without a record.
struct SampleIpw {
  std::uint32_t ipw = 0;
  std::uint32_t floor_finish_record = 0;
  std::array<std::uint32_t, 2> drilling_records{};
  std::array<std::uint32_t, 2> floor_finish_members{};
};
SampleIpw add_sample_ipw(const SampleObjects& objects);

// Makes the sample postprocessor the session's active one: its user-defined
// events with labels and typed parameters ("Coolant On" with its coolant
// option, "Coolant Off", "Optional Stop", "Spindle Off", "Dwell" in
// seconds, the position events "Goto" (ten parameters), "From" and "GoHome"
// (nine), and "length_compensation" and "cutcom" with their "Overide
// operation param" toggles).
void use_sample_post();
// A typed parameter of a postprocessor's event: its label, type letter,
// whether it has a status and the postprocessor's name of it.
ZQS::PATH_ude_param_s ude_param(const char* label, char type, bool optional = false, const char* name = "");

}  // namespace host::testing
