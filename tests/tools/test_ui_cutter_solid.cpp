// The solid tool of the tool dialog class (entries 121-127 and 132): the
// rotation onto an axis, the base orientation and the composition of the
// model transformation, loading and reusing the tool part's component,
// placement, animation with spin, removal and the root part, and the
// spin switch read from the environment.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/layers.hpp"
#include "host/uicomp.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace cutter_solid_test {

using host::geom::Vec3;

constexpr double kPi = 3.14159265358979323846;

// head() passes a pointer to this object off as the common dialog head, so param has to stay the
// first member and its head the first thing in param. The entries find the placement data through
// the same pointer, which is why a bare UI_PARAM_s would not do.
struct SolidCutter {
  UI_PARAM_s param;
  UI_CUTTER_placement_s placement;
  unsigned char mirrored;
};

// The matrix is stored row by row and multiplies a column vector, so column k is the image of axis
// k: with {0, -1, 0, 1, 0, 0, 0, 0, 1} the vector x goes to (m[0], m[3], m[6]) = (0, 1, 0), that
// is y.
Vec3 apply(const double m[9], const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
// Row by row as in apply(), with the translation at indices 3, 7 and 11; the bottom row is not
// read. Points are shifted too, so a direction has to be taken as the difference of two images.
Vec3 apply4(const double m[16], const Vec3& v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
          m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}
// The tolerance holds for each coordinate by itself. EXPECT is used, so a failed coordinate does
// not hide the other two, and the text in what names the table row.
void near3(const Vec3& actual, const Vec3& expected, const std::string& what, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
// A request at the position along the axis (rotation: the identity with the axis as z column).
UI_CUTTER_solid_request_s request_at(const Vec3& p, const Vec3& axis = {0, 0, 1}) {
  // The braces zero the remaining fields, so a request starts with no operation, no assembly part,
  // move_kind 0 and a zero offset; tests set just the fields they are about.
  UI_CUTTER_solid_request_s r{};
  // With an axis other than z the columns are not orthonormal: for (1, 0, 0) the first and third
  // columns are equal. Such a request is good for a direction and a position, not for a full
  // rotation, which fits axis_driven being set below.
  const double t[16] = {1, 0, axis.x, p.x, 0, 1, axis.y, p.y, 0, 0, axis.z, p.z, 0, 0, 0, 1};
  std::copy(t, t + 16, r.transformation);
  r.axis_driven = 1;
  return r;
}

// ---- the rotation onto an axis ------------------------------------------------------

TEST(SolidToolRotation, TakesTheFirstVectorOntoTheSecondAboutThePartsAxis) {
  // Makes (1, 1, 0) a unit vector in the table below, so that the fixed axis can be compared at
  // its own length.
  const double r2 = std::sqrt(0.5);
  struct Row {
    const char* what;
    Vec3 from, to;
    Vec3 fixed;  // the rotation axis (left where it is)
    bool identity;
  } rows[] = {
      {"z onto z", {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, true},
      {"within 1e-10: the identity", {0, 0, 1}, {1e-11, 0, 1}, {0, 0, 1}, true},
      {"z onto x: about y", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, false},
      {"z onto y: about -x", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, false},
      {"z onto exactly -z: about (1, 1, 0)", {0, 0, 1}, {0, 0, -1}, {r2, r2, 0}, false},
      {"-x onto x: about (-a.y, a.x, 0)", {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, false},
      {"-y onto y: about (-a.y, a.x, 0)", {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, false},
  };
  for (const Row& r : rows) {
    double from[3], to[3], m[9];
    r.from.to(from);
    r.to.to(to);
    UI_CUTTER__rotation_between(from, to, m);
    const Vec3 unit_to = platform::unitise(r.to, 1e-12);
    if (r.identity) {
      // Indices 0, 4 and 8 are the diagonal. The comparison is exact, because for parallel vectors
      // the identity itself is expected and not a rotation by a tiny angle.
      for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], i % 4 == 0 ? 1.0 : 0.0) << r.what;
      continue;
    }
    near3(apply(m, r.from), unit_to, r.what);
    // For opposite vectors, every axis perpendicular to them gives a valid half turn, so the first
    // check alone would not pin the result. For a = (-1, 0, 0) the rule (-a.y, a.x, 0) gives (0,
    // -1, 0), the same line as the y in the table. For a along z it gives the zero vector, hence
    // the separate (1, 1, 0) row.
    near3(apply(m, r.fixed), r.fixed, r.what + std::string(": the axis stays"));
  }
  // A vector that is no number gives the identity, never a broken rotation.
  const double z[3] = {0, 0, 1}, bad[3] = {NAN, 0, 1};
  double m[9];
  UI_CUTTER__rotation_between(z, bad, m);
  EXPECT_EQ(m[0], 1.0);
  EXPECT_EQ(m[4], 1.0);
}

// ---- the fixture ----------------------------------------------------------------------

class SolidToolTest : public host::testing::HostTest {
 protected:
  // The order matters: the tool and the filled entry table have to exist before make_dialog(),
  // which stores pointers to both. The spin counter is shared by all dialogs, not kept per object,
  // so it is reset here to keep one test's steps out of the next.
  SolidToolTest() {
    SETUP_set_current_setup(&setup);
    tool = setup.create_group(CAM_CLASS_CUTTER, "T1", setup.machine_root());
    tool->tool_type = 1;
    UI_CUTTER__set_placement_entries(table);
    table.entries[0].class_number = UI_CUTTER_kClassNumber;
    dialog = make_dialog();
    UI_CUTTER__reset_spin_counter();
  }
  // Entry 131 runs before the state is freed because it works on that state: it takes the
  // component away and puts the root part back. It is called for dialogs that never built a state
  // too, so the entry has to accept a null one. The current setup is cleared last, while the setup
  // itself still lives in the sample member.
  ~SolidToolTest() override {
    for (SolidCutter* d : dialogs) {
      descriptor_entry<131, UI_CUTTER_class_entries>(table.entries)(head(d));
      UI_CUTTER__free_solid_tool(head(d));
    }
    SETUP_set_current_setup(nullptr);
  }
  // Value initialisation leaves placement.solid null, which the entries take as "no state yet".
  // The owned list frees the object, while the raw pointer in dialogs lets the destructor clean up
  // even those dialogs a test has stopped using. All of them share one tool and one entry table.
  SolidCutter* make_dialog() {
    auto* d = new SolidCutter{};
    owned.emplace_back(d);
    dialogs.push_back(d);
    d->param.head.descriptor = table.entries;
    d->param.param = tool;
    return d;
  }
  static UI_CSTD_s* head(SolidCutter* d) { return reinterpret_cast<UI_CSTD_s*>(d); }
  // Calls through the table, as the host would, so the tests also cover that the right function
  // sits at number N. The receiver is whatever dialog points to at that moment; a test that
  // assigns a new dialog redirects call(), state() and shown() together.
  template <int N, class... A>
  auto call(A... args) {
    return descriptor_entry<N, UI_CUTTER_class_entries>(table.entries)(head(dialog), args...);
  }
  // Null until an entry such as 121 or 122 has run for the current dialog; tests read it after a
  // successful call.
  UI_CUTTER_solid_state_s* state() { return dialog->placement.solid; }
  // Gives null when there is no state or no instance in it. The record found is the host's own, so
  // its counters and placement can be watched across later calls.
  const host::geom::AssemblyComponent* shown() {
    return state() && state()->instance ? host::geom::find_assembly_component(state()->instance) : nullptr;
  }
  // Returns a reference, so writing through it changes what the host will report about the tool on
  // the next call. Facts persist between table rows and have to be set back where a later row
  // depends on them.
  host::cam::ToolPlacementFacts& facts() { return host::cam::tool_placement_facts(tool); }

  // Has to be declared before setup, which is a reference taken from it during member
  // initialisation.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  PARAM* tool = nullptr;
  UI_CUTTER_descriptor_s table;
  std::vector<std::unique_ptr<SolidCutter>> owned;
  std::vector<SolidCutter*> dialogs;
  SolidCutter* dialog = nullptr;
};

// ---- orientation and composition --------------------------------------------------------

TEST_F(SolidToolTest, TheBaseOrientationFollowsToolTypeTurningOperationAndPocket) {
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  // A spindle system whose rows are y, z, x: its frame (the transpose) takes x to y, y to z, z to x.
  const double spindle[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  // The images of the three axes give the whole rotation. For milling, x goes to z by -90 about y
  // and stays there under -90 about z; y stays, then goes to x; z goes to -x and then to y. That
  // is the Z, X, Y of the first row.
  struct Row {
    const char* what;
    int type;
    bool turning_operation;
    bool pocket;
    Vec3 x_to, y_to, z_to;
  } rows[] = {
      {"milling: -90 about y, then -90 about z", 1, false, false, Z, X, Y},
      {"type 11 as milling", 15, false, false, Z, X, Y},
      {"drilling: -90 about y", 2, false, false, Z, Y, -X},
      {"turning: the tool's spindle frame", 3, false, false, Y, Z, X},
      {"milling tool in a turning operation: its spindle frame", 1, true, false, Y, Z, X},
      {"drilling in a turning operation", 2, true, false, Y, Z, X},
      {"pocket mounted: the identity", 1, false, true, X, Y, Z},
      {"pocket mounted in a turning operation: the identity", 2, true, true, X, Y, Z},
  };
  SolidCutter* current = dialog;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tool->tool_type = r.type;
    // Set in every row, milling and drilling included, so these rows show that the tool type or
    // the operation selects the spindle frame, not the mere presence of a spindle.
    facts().has_spindle = true;
    std::copy(spindle, spindle + 9, facts().spindle);
    ZQS::PARAM op("OP", r.turning_operation ? CAM_CLASS_TROPR : CAM_CLASS_TTD_TURN);
    op.set_int(PARAM_ATT_OPERATION_TYPE, 600);  // lathe machining mode (2)
    host::cam::tool_placement_facts(&op).has_spindle = true;
    std::copy(spindle, spindle + 9, host::cam::tool_placement_facts(&op).spindle);
    std::unique_ptr<ZQS::PARAM> pocket;
    if (r.pocket) {
      pocket = std::make_unique<ZQS::PARAM>("P1", CAM_CLASS_NCMCT_POCKET);
      tool->set_parent(pocket.get());
      facts().has_assembly_part = true;
    }
    // A new dialog per row makes entry 132 work from an empty state instead of the one left by the
    // previous row. The fixture's dialog is put back after the loop.
    dialog = make_dialog();
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
    // The plain rows pass no operation. In the "turning" row the spindle frame can therefore come
    // from the tool's own facts only.
    request.operation = r.turning_operation || r.pocket ? &op : nullptr;
    request.axis_driven = r.pocket ? 1 : 0;
    if (r.pocket) {
      request.assembly = 1;
      request.assembly_part = CUTTER_Assm_PartLoad(tool);
    }
    ASSERT_EQ(call<132>(&request), 1);
    EXPECT_EQ(state()->pocket_mounted, r.pocket ? 1 : 0);
    near3(apply(state()->model_orientation, X), r.x_to, "x");
    near3(apply(state()->model_orientation, Y), r.y_to, "y");
    near3(apply(state()->model_orientation, Z), r.z_to, "z");
    call<131>();
    // The pocket dies at the end of this iteration, so the tool has to leave it first or its
    // parent would no longer exist. Clearing has_assembly_part keeps the pocket case out of the
    // following row.
    tool->set_parent(setup.machine_root());
    facts().has_assembly_part = false;
  }
  dialog = current;
}

TEST_F(SolidToolTest, TheModelsTipLandsOnTheRequestOrigin) {
  const double quarter_z[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double quarter_x[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  struct Row {
    // The tip is given in the coordinates of the tool part, at and axis in those of the request.
    // Mount and pocket rotations differ between rows, so the offset to the tip has to be turned
    // along with the model to come out right.
    const char* what;
    int type;
    const double* mount;
    const double* pocket;
    Vec3 tip;
    Vec3 at, axis;
  } rows[] = {
      {"milling, no mount", 1, identity, identity, {0, 0, 25}, {1, 2, 3}, {0, 0, 1}},
      {"milling, mount turned", 1, quarter_z, identity, {3, 0, 40}, {-4, 2, 9}, {1, 0, 0}},
      {"drilling with a turned pocket", 2, quarter_x, quarter_z, {0, 5, 12}, {7, 7, 7}, {0, -1, 0}},
      {"turning", 3, quarter_z, quarter_x, {2, 1, 0}, {10, 0, -3}, {0, 0, 1}},
  };
  facts().has_assembly_part = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tool->tool_type = r.type;
    std::copy(r.mount, r.mount + 9, facts().mount_rotation);
    std::copy(r.pocket, r.pocket + 9, facts().pocket_rotation);
    r.tip.to(facts().tip_point);
    UI_CUTTER_solid_request_s request = request_at(r.at, r.axis);
    // The turning row uses the request's rotation as it stands. Its axis is z, for which
    // request_at() yields the identity, a proper rotation; the tilted axes occur in axis-driven
    // rows only.
    request.axis_driven = r.type != 3;
    request.assembly = 1;
    request.assembly_part = CUTTER_Assm_PartLoad(tool);
    ASSERT_EQ(call<122>(&request), 1);
    ASSERT_NE(shown(), nullptr);
    // The component carries the tool part: its tip point lands on the request's origin.
    near3(apply4(shown()->placement, r.tip), r.at, "the tip");
    // Takes the component away so that the next row is placed from its own mount, pocket and tip
    // instead of meeting an instance that is already shown.
    call<124>();
  }
}

TEST_F(SolidToolTest, TheCompositionTakesTheOffsetForPickingAndFixesTheOrientation) {
  // The transformation is computed directly from a hand-made state, with no dialog or component
  // involved. The orientation, the tip offset and the request are chosen so that swapping any two
  // steps changes the result.
  UI_CUTTER_solid_state_s s{};
  const double quarter_z[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(quarter_z, quarter_z + 9, s.model_orientation);
  s.tip_offset[2] = 5.0;
  // The request: turned a quarter about x, at (10, 20, 30).
  const double request[16] = {1, 0, 0, 10, 0, 0, -1, 20, 0, 1, 0, 30, 0, 0, 0, 1};
  const double offset[3] = {1, 2, 3};
  // Absolute: the tip (0, 0, 5) turns to (0, -5, 0), plus (10, 20, 30) gives (10, 15, 30).
  // Picking: the offset comes off before the turn, (0, 0, 5) - (1, 2, 3) = (-1, -2, 2), which
  // turns to (-1, -2, -2), and the request's translation is left out. Fixed orientation: the
  // request's rotation is skipped but its translation is not, giving (10, 20, 35).
  struct Row {
    const char* what;
    int move_kind;
    bool identity_rotation;
    Vec3 origin_image;  // where the model's origin goes
    Vec3 x_image;       // where the model's x axis points
  } rows[] = {
      // O x = y; tip (0, 0, 5); request: y -> z, z -> -y.
      {"absolute placement", 0, false, {10, 15, 30}, {0, 0, 1}},
      {"picking: offset off, no translation", 3, false, {-1, -2, -2}, {0, 0, 1}},
      {"fixed orientation", 0, true, {10, 20, 35}, {0, 1, 0}},
  };
  for (const Row& r : rows) {
    double out[16];
    UI_CUTTER__solid_component_transform(&s, request, r.move_kind, offset, r.identity_rotation, out);
    near3(apply4(out, {0, 0, 0}), r.origin_image, r.what);
    // Subtracting the image of the origin cancels the translation, leaving the direction alone.
    near3(apply4(out, {1, 0, 0}) - apply4(out, {0, 0, 0}), r.x_image, r.what);
  }
}

// ---- loading and placing ------------------------------------------------------------------

TEST_F(SolidToolTest, ASecondPlacementWithin1e20DoesNothingUnlessForcedOrASolidTool) {
  // The limit 1e-20 applies to the squared distance: 1e-11 squared is 1e-22 and counts as
  // unchanged, 1e-9 squared is 1e-18 and counts as a move. The column more is the number of extra
  // repositions expected from the second call.
  struct Row {
    const char* what;
    int type;
    double shift;
    int force;
    int more;
  } rows[] = {
      {"unchanged", 1, 0.0, 0, 0},
      {"moved by 1e-11 (squared 1e-22)", 1, 1e-11, 0, 0},
      {"moved by 1e-9", 1, 1e-9, 0, 1},
      {"unchanged but forced", 1, 0.0, 1, 1},
      {"a type-11 tool, unchanged", 11, 0.0, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tool->tool_type = r.type;
    // A type-11 tool shows an instance that is already in the assembly, so one has to be added and
    // named in the facts before entry 122 runs.
    if (r.type == 11) {
      tag_t instance = NULL_TAG;
      const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      ASSY_add_part_to_assembly(NULL_TAG, host::geom::new_solid_model(), nullptr, "SOLID", -1, 1, identity,
                                &instance);
      facts().model_instance = instance;
    }
    UI_CUTTER_solid_request_s request = request_at({1, 2, 3});
    ASSERT_EQ(call<122>(&request), 1);
    // Taken after the first placement, so that the comparison below covers entry 123 alone.
    const int before = shown()->repositions;
    UI_CUTTER_solid_request_s again = request_at({1, 2 + r.shift, 3});
    const double none[3] = {0, 0, 0};
    call<123>(&again, 0, none, r.force);
    EXPECT_EQ(shown()->repositions, before + r.more);
    call<124>();
  }
}

// Covers the choice between loading the tool part and taking an instance of it that is already
// there, and the layer change that goes with a fresh load only.
TEST_F(SolidToolTest, ANewComponentMovesItsType45EntitiesToLayer100AndAReusedOneDoesNot) {
  const tag_t tool_part = host::geom::new_solid_model();
  facts().tool_part = tool_part;
  const tag_t marker = host::geom::create_entity(45, 0);
  const tag_t body = host::geom::create_entity(70, 0);
  host::geom::set_part_occurrence_entities(tool_part, {marker, body});
  struct Row {
    const char* what;
    bool existing;           // an instance of the tool part was there before
    bool in_machine;         // ... and belongs to the machine model
    bool reused;
    int marker_layer;
  } rows[] = {
      {"new component", false, false, false, 100},
      {"reused instance", true, false, true, 1},
      {"the machine's instance is not reused", true, true, false, 100},
  };
  ZQS::Cam::KinematicModel& machine = setup.create_kinematics();
  // The kinematic model may come with a root already; a second one is not wanted, so a component
  // is added only when there is none.
  ZQS::Cam::KinematicComponent* root = machine.root() ? machine.root() : machine.add_component("MACHINE");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tag_t existing = NULL_TAG;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (r.existing) {
      ASSY_add_part_to_assembly(NULL_TAG, tool_part, nullptr, "T1", -1, 1, identity, &existing);
      // Adding the instance to a kinematic component is what makes it the machine's, and it then
      // must not be taken over for display: moving the shown tool would move part of the machine.
      if (r.in_machine) root->AddEntity(existing);
    }
    // Every occurrence shows the part's own entities: reset the marker's layer first.
    ES_set_layer(marker, 1);
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
    ASSERT_EQ(call<122>(&request), 1);
    // Without an existing instance this compares with NULL_TAG, which a loaded component's tag
    // cannot equal, so the first row expects false as well.
    EXPECT_EQ(state()->instance == existing, r.reused);
    EXPECT_EQ(request.component_existed, r.reused ? 1 : 0);
    EXPECT_EQ(ES_ask_layer(marker), r.marker_layer);
    EXPECT_EQ(ES_ask_layer(body), 1) << "only type 45 moves";
    EXPECT_EQ(UI_CUTTER_is_machine_component(existing), r.in_machine);
    call<124>();
    // An instance left over here could be picked up by the next row and turn its "new" case into a
    // reuse. The validity check is needed because entry 124 may have removed this very instance
    // already.
    if (existing && ASSY_is_component_valid(existing)) ASSY_remove_component(existing);
  }
}

TEST_F(SolidToolTest, AnInvalidInstanceIsNotedAndNothingMoves) {
  UI_CUTTER_solid_request_s request = request_at({1, 2, 3});
  ASSERT_EQ(call<122>(&request), 1);
  const tag_t instance = state()->instance;
  // The host keeps the record of a removed component, so its counter can still be read after the
  // removal below.
  const host::geom::AssemblyComponent* component = host::geom::find_assembly_component(instance);
  const int before = component->repositions;
  ASSY_remove_component(instance);
  UI_CUTTER_solid_request_s moved = request_at({5, 5, 5});
  const double none[3] = {0, 0, 0};
  // Both a new position and force are given, so the check for an unchanged placement cannot be the
  // reason that nothing moves; the invalid tag is.
  call<123>(&moved, 0, none, 1);
  EXPECT_EQ(component->repositions, before);
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_NE(ctx().log().back().find("The Tool Instance tag is invalid."), std::string::npos);
  // Showing again finds the lost instance and loads a new component.
  ASSERT_EQ(call<122>(&moved), 1);
  EXPECT_NE(state()->instance, instance);
  EXPECT_DOUBLE_EQ(shown()->placement[3], 5.0);
}

TEST_F(SolidToolTest, NoToolPartAnswers0WithTheErrorAndTheDefaultDirectoryComesBack) {
  // A recognisable directory is set first, because loading a part switches directories on the way.
  // It has to be back after the failure as well as after the success further down.
  CFI_set_default_directory(1, "/parts/own");
  facts().has_solid_model = false;
  UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
  EXPECT_EQ(call<122>(&request), 0);
  EXPECT_EQ(host::cam::error_state_text(), "Could not load or create cutter part");
  EXPECT_EQ(CFI_get_default_directory(1), "/parts/own");
  EXPECT_TRUE(host::geom::assembly_components().empty());
  facts().has_solid_model = true;
  // The same dialog and request are used again: a failed load must not leave a state behind that
  // blocks a later one.
  ASSERT_EQ(call<122>(&request), 1);
  EXPECT_EQ(host::cam::error_state_text(), "") << "success clears the error state";
  EXPECT_EQ(CFI_get_default_directory(1), "/parts/own");
}

TEST_F(SolidToolTest, TheRootPartChangesOnceAndIsRestored) {
  const tag_t root = ASSY_ask_root_part();
  // Counting the changes catches a redundant switch that comparing the root part before and after
  // would miss. One change is expected going in and one coming back, hence +1 and +2.
  const int changes = host::geom::root_part_changes();
  EXPECT_EQ(call<121>(), 1);
  EXPECT_EQ(ASSY_ask_root_part(), facts().tool_part);
  EXPECT_EQ(call<121>(), 0) << "a state exists already";
  EXPECT_EQ(host::geom::root_part_changes(), changes + 1);
  call<131>();
  EXPECT_EQ(ASSY_ask_root_part(), root);
  EXPECT_EQ(host::geom::root_part_changes(), changes + 2);
  call<131>();
  EXPECT_EQ(host::geom::root_part_changes(), changes + 2) << "restored once";

  SolidCutter* other = make_dialog();
  facts().has_solid_model = false;
  // The inner parentheses are needed: the comma between the template arguments would otherwise
  // split the macro's argument in two.
  EXPECT_EQ((descriptor_entry<121, UI_CUTTER_class_entries>(table.entries)(head(other))), 0);
  EXPECT_NE(other->placement.solid, nullptr) << "the state stays";
  EXPECT_EQ(host::geom::root_part_changes(), changes + 2);
}

TEST_F(SolidToolTest, RemovalSuppressesSolidToolsAndRemovesOthersButNotTheMachines) {
  ZQS::Cam::KinematicModel& machine = setup.create_kinematics();
  ZQS::Cam::KinematicComponent* root = machine.root() ? machine.root() : machine.add_component("MACHINE");
  struct Row {
    const char* what;
    int type;
    int entry;  // 124 or 131
    bool machine_owns;
    // The suppressed column separates hiding from removal: a suppressed component is still valid
    // and keeps its tag in the state, so it can be shown again without loading.
    bool valid_after, suppressed, instance_kept;
  } rows[] = {
      {"124: a tool's own component is removed", 1, 124, false, false, false, false},
      {"124 removes even the machine's", 1, 124, true, false, false, false},
      {"131 spares the machine's", 1, 131, true, true, false, false},
      {"124: a solid tool is suppressed and kept", 11, 124, false, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tool->tool_type = r.type;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (r.type == 11) {
      tag_t instance = NULL_TAG;
      ASSY_add_part_to_assembly(NULL_TAG, host::geom::new_solid_model(), nullptr, "S", -1, 1, identity, &instance);
      facts().model_instance = instance;
    }
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
    ASSERT_EQ(call<122>(&request), 1);
    const tag_t component = state()->instance;
    // Ownership is given after the placement, as the component does not exist before it. Entry 122
    // has thus treated it as the tool's own, and what follows depends on the ownership check at
    // removal.
    if (r.machine_owns) root->AddEntity(component);
    EXPECT_EQ(state()->update, 1);
    if (r.entry == 124)
      call<124>();
    else
      call<131>();
    // The update flag goes back to 0 by either entry and also when the component itself is spared.
    EXPECT_EQ(state()->update, 0);
    EXPECT_EQ(ASSY_is_component_valid(component), r.valid_after);
    EXPECT_EQ(host::geom::find_assembly_component(component)->suppressed, r.suppressed);
    // After entry 131 the state no longer refers to the component even where the machine's one
    // stays valid, so sparing it does not mean keeping hold of it.
    EXPECT_EQ(state()->instance == component, r.instance_kept && r.entry == 124);
    call<131>();
  }
}

TEST_F(SolidToolTest, EntitiesMarkedForTheWorkLayerMoveThereEachInAListOfItsOwn) {
  const tag_t tool_part = host::geom::new_solid_model();
  facts().tool_part = tool_part;
  const tag_t sub = host::geom::create_entity(ENTITY_COMPONENT, 0);
  const tag_t marked = host::geom::create_entity(70, 0);
  const tag_t inner_marked = host::geom::create_entity(70, 0);
  const tag_t other_field = host::geom::create_entity(70, 0);
  const tag_t plain = host::geom::create_entity(70, 0);
  host::geom::find(marked)->set_display_field(4, 1);
  host::geom::find(inner_marked)->set_display_field(4, 1);
  // Field indices start at 0, so 4 is the fifth field. This entity has the wrong value there and
  // the right value in the field before, which catches both a test for "not zero" and an index
  // that is off by one.
  host::geom::find(other_field)->set_display_field(4, 2);
  host::geom::find(other_field)->set_display_field(3, 1);  // only the fifth field counts
  host::geom::set_part_occurrence_entities(tool_part, {marked, sub, other_field, plain});
  // The second marked entity hangs below a component entity, so it is reached only if the search
  // descends into components.
  host::geom::set_part_occurrence_entities(sub, {inner_marked});
  const int work_layer = 7;
  dsp461(&work_layer);
  // A list the caller had current stays current.
  int callers_list = 0;
  LM_open_list(&callers_list);
  LM_change_current_list(callers_list, nullptr);
  // Counted with the caller's list already open, so the number has to be the same again after each
  // placement; a higher one would mean a list was left open.
  const int lists_before = host::legacy::open_entity_lists();

  for (const bool reused : {false, true}) {
    SCOPED_TRACE(reused ? "reused instance" : "new component");
    // The entities belong to the part and are shared by its occurrences, so the first pass would
    // leave them on layer 7 and the second could pass without doing anything.
    for (tag_t e : {marked, inner_marked, other_field, plain}) ES_set_layer(e, 1);
    if (reused) {
      const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      tag_t existing = NULL_TAG;
      // Unlike the move of type 45 entities to layer 100, the move to the work layer is expected
      // for a reused instance too.
      ASSY_add_part_to_assembly(NULL_TAG, tool_part, nullptr, "T1", -1, 1, identity, &existing);
    }
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
    ASSERT_EQ(call<122>(&request), 1);
    EXPECT_EQ(request.component_existed, reused ? 1 : 0);
    EXPECT_EQ(ES_ask_layer(marked), 7);
    EXPECT_EQ(ES_ask_layer(inner_marked), 7) << "below a component too";
    EXPECT_EQ(ES_ask_layer(other_field), 1);
    EXPECT_EQ(ES_ask_layer(plain), 1);
    EXPECT_EQ(host::legacy::current_entity_list(), callers_list);
    EXPECT_EQ(host::legacy::open_entity_lists(), lists_before) << "every own list closed";
    call<124>();
  }
  LM_close_list(&callers_list);
}

TEST_F(SolidToolTest, ASpindleInTheToolPartsMachineModelHasItsSpinningGeometryBlanked) {
  struct Row {
    const char* what;
    bool model;
    // A set of bits: the last row adds the assembly kind to the showable one, and that added bit
    // alone makes the difference between the last two rows.
    int kinds;  // of the model's second component
    bool blanked;
  } rows[] = {
      {"no machine model in the tool part", false, 0, false},
      {"a model without a spindle", true, SV_KIM_KIND_SHOWABLE, false},
      {"a model with a spindle (kind 2)", true, SV_KIM_KIND_ASSEMBLY | SV_KIM_KIND_SHOWABLE, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const tag_t tool_part = host::geom::new_solid_model();
    facts().tool_part = tool_part;
    const tag_t insert = host::geom::create_entity(70, 0);
    const tag_t holder = host::geom::create_entity(70, 0);
    host::geom::set_part_occurrence_entities(tool_part, {insert, holder});
    if (r.model) {
      ZQS::Cam::KinematicModel& model = host::cam::create_machine_model_in_part(tool_part);
      ZQS::Cam::KinematicComponent* base = model.add_component("HOLDER");
      base->AddEntity(holder);
      ZQS::Cam::KinematicComponent* spindle = model.add_component("SPINDLE", base);
      spindle->SetKinds(r.kinds);
      spindle->AddEntity(insert);
    }
    const std::size_t builds = host::cam::kinematics_builds().size();
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
    ASSERT_EQ(call<122>(&request), 1);
    EXPECT_EQ(DSS_ATTR_is_blanked(insert), r.blanked);
    EXPECT_FALSE(DSS_ATTR_is_blanked(holder)) << "only the spindle's geometry";
    // Kinematics are built for the shown instance just when a spindle was found. ASSERT is used
    // since the next check takes the last element of this list.
    ASSERT_EQ(host::cam::kinematics_builds().size(), builds + (r.blanked ? 1 : 0));
    if (r.blanked) {
      EXPECT_EQ(host::cam::kinematics_builds().back().instance, state()->instance);
    }
    call<124>();
    DSS_ATTR_unblank_objects(1, &insert);
  }
}

TEST_F(SolidToolTest, TranslucencyFromThePreferenceReachesTheOccurrenceAndItsComponents) {
  const tag_t tool_part = host::geom::new_solid_model();
  facts().tool_part = tool_part;
  const tag_t sub = host::geom::create_entity(ENTITY_COMPONENT, 0);
  const tag_t inner_marker = host::geom::create_entity(45, 0);
  host::geom::set_part_occurrence_entities(tool_part, {sub});
  host::geom::set_part_occurrence_entities(sub, {inner_marker});
  // Set before the placement, because entry 122 is what applies the preference to the occurrence
  // and to the components below it.
  host::geom::set_tool_translucency(40);
  UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
  ASSERT_EQ(call<122>(&request), 1);
  EXPECT_EQ(host::geom::translucency_of(state()->occurrence), 40);
  EXPECT_EQ(host::geom::translucency_of(sub), 40);
  EXPECT_EQ(ES_ask_layer(inner_marker), 100) << "type 45 below a component moves too";
  EXPECT_FALSE(host::geom::is_occurrence_blanked(state()->occurrence));
}

// ---- animation -------------------------------------------------------------------------

// The angle (degrees) of the display transformation's turn about z.
double display_angle(const UI_CUTTER_solid_state_s* s) {
  // Elements 4 and 0 are the y and x of the image of the x axis, so a turn of 90 gives atan2(1,
  // 0). The result lies between -180 and 180, and -216 therefore shows up as 144.
  return std::atan2(s->animation_transform[4], s->animation_transform[0]) * 180.0 / kPi;
}
// Brings a difference of angles into -180 to 180, so whole turns vanish: 144 - (-216) = 360
// becomes 0.
double wrapped(double degrees) { return std::remainder(degrees, 360.0); }

TEST_F(SolidToolTest, SpinStepsBy72DegreesInTheToolsDirectionAndTurningToolsNeverSpin) {
  // The switch is read once per session, so it has to be set before the first placement can ask
  // for it.
  host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", "1");
  struct Row {
    const char* what;
    int type;
    int direction;
    // One angle per animation step. The first step uses counter 0 and so shows no turn; then the
    // angle grows by 72 until the sixth step, where 5 * 72 = 360 is back at 0. Direction 1 turns
    // negatively and direction 2 positively.
    std::vector<double> angles;
  } rows[] = {
      {"direction 1", 1, 1, {0, -72, -144, -216, -288, 0, -72}},
      {"direction 2", 1, 2, {0, 72, 144, 216, 288, 0, 72}},
      {"another direction keeps the counter", 1, 7, {0, 0, 0}},
      {"turning tool", 3, 1, {0, 0, 0}},
      {"grooving tool", 4, 2, {0, 0, 0}},
      {"type 9", 9, 1, {0, 0}},
      {"type 11", 11, 1, {0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    UI_CUTTER__reset_spin_counter();
    tool->tool_type = r.type;
    tool->set_int(1042, r.direction);
    if (r.type == 11) {
      tag_t instance = NULL_TAG;
      const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      ASSY_add_part_to_assembly(NULL_TAG, host::geom::new_solid_model(), nullptr, "S", -1, 1, identity, &instance);
      facts().model_instance = instance;
    }
    dialog = make_dialog();
    UI_CUTTER_solid_request_s request = request_at({1, 1, 0});
    ASSERT_EQ(call<122>(&request), 1);
    call<126>();
    // Recorded after entry 126 has begun the animation. From here on, entry 122 must change the
    // display transformation and leave the component's real placement alone.
    const int placements = shown()->placements;
    for (std::size_t i = 0; i < r.angles.size(); ++i) {
      UI_CUTTER_solid_request_s step = request_at({1 + double(i), 1, 0});
      ASSERT_EQ(call<122>(&step), 1);
      EXPECT_NEAR(wrapped(display_angle(state()) - r.angles[i]), 0.0, 1e-9) << "step " << i;
      // The spin turns about the start position: the tool's axis point stays on the path.
      near3(apply4(state()->animation_transform, {1, 1, 0}), {1 + double(i), 1, 0}, "on the path");
    }
    EXPECT_EQ(shown()->placements, placements) << "steps move only the display";
    call<127>();
    call<131>();
  }
  host::env_unset_overlay("ZQII_ENABLE_CUTTER_SPIN");
}

TEST_F(SolidToolTest, ADrillSpinsAboutTheSpindleAxisWhenNotAxisDriven) {
  host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", "1");
  tool->tool_type = 2;
  tool->set_int(1042, 2);
  ZQS::PARAM op("OP", CAM_CLASS_TTD_TURN);
  host::cam::ToolPlacementFacts& op_facts = host::cam::tool_placement_facts(&op);
  op_facts.has_spindle = true;
  const double spindle[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // first row: z
  std::copy(spindle, spindle + 9, op_facts.spindle);
  struct Row {
    const char* what;
    bool axis_driven;
    bool operation;
    Vec3 spin_axis;  // left in place by the second step's rotation (zero: no spin)
  } rows[] = {
      {"axis-driven: about the start axis (x)", true, true, {1, 0, 0}},
      {"in the spindle frame: about the spindle's first row", false, true, {0, 0, 1}},
      {"no operation: no spin", false, false, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    UI_CUTTER__reset_spin_counter();
    dialog = make_dialog();
    UI_CUTTER_solid_request_s request = request_at({0, 0, 0}, {1, 0, 0});
    request.axis_driven = r.axis_driven;
    request.operation = r.operation ? &op : nullptr;
    ASSERT_EQ(call<122>(&request), 1);
    call<126>();
    // The step repeats the start pose, so the movement adds no rotation of its own and whatever
    // turn is found comes from the spin.
    UI_CUTTER_solid_request_s step = request;
    ASSERT_EQ(call<122>(&step), 1);
    ASSERT_EQ(call<122>(&step), 1);  // counter 1: 72 degrees
    const double* d = state()->animation_transform;
    // The trace of a rotation by t is 1 + 2 cos t: 3 for no turn, about 1.618 for 72 degrees. It
    // says nothing about the axis, which is why the fixed axis is checked separately.
    const double trace = d[0] + d[5] + d[10];
    if (r.spin_axis.x == 0 && r.spin_axis.y == 0 && r.spin_axis.z == 0) {
      EXPECT_NEAR(trace, 3.0, 1e-12);
    } else {
      EXPECT_NEAR(trace, 1 + 2 * std::cos(72 * kPi / 180), 1e-9);
      near3(apply4(d, r.spin_axis), r.spin_axis, "the spin axis stays");
    }
    call<127>();
    call<131>();
  }
  host::env_unset_overlay("ZQII_ENABLE_CUTTER_SPIN");
}

TEST_F(SolidToolTest, EndingTheAnimationBlanksPlacesAtTheFinalPoseAndUnblanks) {
  UI_CUTTER_solid_request_s request = request_at({1, 0, 0});
  ASSERT_EQ(call<122>(&request), 1);
  const host::geom::AssemblyComponent* component = shown();
  // Ending without a beginning has to be harmless: the count stays at the 1 left by the first
  // placement.
  call<127>();
  EXPECT_EQ(component->repositions, 1) << "not animating: nothing";
  call<126>();
  EXPECT_EQ(facts().animation_preparations, 1);
  call<126>();
  EXPECT_EQ(facts().animation_preparations, 1) << "begun already";
  UI_CUTTER_solid_request_s step = request_at({8, 0, 0}, {1, 0, 0});
  ASSERT_EQ(call<122>(&step), 1);
  EXPECT_EQ(component->repositions, 1);
  EXPECT_TRUE(component->has_display_transformation);
  // Shown turned onto x about the start position and moved by (7, 0, 0).
  near3(apply4(component->display_at, {0, 0, 0}) , apply4(component->display_transformation, apply4(component->placement, {0, 0, 0})), "shown");
  // Taken just before the end, so that the single update expected below belongs to entry 127.
  const int updates = host::geom::layer_calls().work_space_updates;
  call<127>();
  EXPECT_EQ(component->repositions, 2);
  // The occurrence is blanked while its placement changes and the display transformation is
  // dropped; otherwise the tool could appear for a moment with both applied or neither.
  EXPECT_EQ(component->placed_while_blanked, 1);
  EXPECT_FALSE(host::geom::is_occurrence_blanked(component->occurrence));
  EXPECT_FALSE(component->has_display_transformation);
  near3(Vec3{component->placement[3], component->placement[7], component->placement[11]}, {8, 0, 0}, "final");
  // The tool's axis (the model's y for a milling tool's base orientation) now along x.
  near3(apply(state()->placed_rotation, {0, 0, 1}), {1, 0, 0}, "final axis");
  EXPECT_EQ(host::geom::layer_calls().work_space_updates, updates + 1);
  call<127>();
  EXPECT_EQ(component->repositions, 2) << "ended already";
}

TEST_F(SolidToolTest, OperationType1900StepsByTheRequestsOwnRotationWithoutSpin) {
  host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", "1");
  // A direction that would spin, with the switch on as well, so the operation type is left as the
  // reason for the missing spin.
  tool->set_int(1042, 1);
  ZQS::PARAM op("OP", CAM_CLASS_TTD_TURN);
  op.set_int(PARAM_ATT_OPERATION_TYPE, UI_CUTTER_kRotatedOperationType);
  UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
  request.operation = &op;
  ASSERT_EQ(call<122>(&request), 1);
  call<126>();
  // Filled by hand because request_at() keeps x and y in the first two columns, while this case
  // needs a real turn in the matrix.
  UI_CUTTER_solid_request_s step{};
  const double turned[16] = {0, -1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // 90 about z, at (2, 0, 0)
  std::copy(turned, turned + 16, step.transformation);
  ASSERT_EQ(call<122>(&step), 1);
  EXPECT_NEAR(display_angle(state()), 90.0, 1e-9);
  EXPECT_EQ(UI_CUTTER__spin_counter(), 0.0) << "no spin";
  call<127>();
  host::env_unset_overlay("ZQII_ENABLE_CUTTER_SPIN");
}

TEST_F(SolidToolTest, PickingMovesByThePositionAsDisplacement) {
  UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
  request.move_kind = 3;
  request.offset[0] = 2.0;
  ASSERT_EQ(call<122>(&request), 1);
  near3(Vec3{shown()->placement[3], shown()->placement[7], shown()->placement[11]}, {-2, 0, 0},
        "placed at the origin less the offset");
  call<126>();
  UI_CUTTER_solid_request_s step = request_at({5, 1, 0});
  step.move_kind = 3;
  ASSERT_EQ(call<122>(&step), 1);
  // The component sits at x = -2 because of the offset, so moving it to the position would mean a
  // shift by 7. For picking the position itself is the shift, and the origin goes to (5, 1, 0).
  near3(apply4(state()->animation_transform, {0, 0, 0}), {5, 1, 0}, "moved by the position");
  call<127>();
}

// ---- the spin switch ----------------------------------------------------------------------

TEST_F(SolidToolTest, OnlyExactly1TurnsSpinOnAndItIsReadOnce) {
  // The values "1 " and "01" would pass as the number 1, so they show that the text is compared
  // and not a parsed number.
  struct Row {
    std::optional<std::string> value;
    bool spin;
  } rows[] = {{"1", true}, {"1 ", false}, {"01", false}, {"yes", false}, {"0", false}, {"", false}, {std::nullopt, false}};
  for (const Row& r : rows) {
    // A new host session per row drops the value remembered from the previous one; without it all
    // rows would see the answer of the first.
    host::ScopedHost session(ui);
    host::ScopedEnv variable("ZQII_ENABLE_CUTTER_SPIN", r.value);
    EXPECT_EQ(UI_CUTTER__spin_enabled(), r.spin) << r.value.value_or("(unset)");
    // The variable is turned to the opposite within the same session, so a second read of the
    // environment would give a different answer.
    host::ScopedEnv changed("ZQII_ENABLE_CUTTER_SPIN", r.spin ? "0" : "1");
    EXPECT_EQ(UI_CUTTER__spin_enabled(), r.spin) << "read once: " << r.value.value_or("(unset)");
  }
}

TEST_F(SolidToolTest, ACopiedObjectGetsAStateOfItsOwn) {
  UI_CUTTER_solid_request_s request = request_at({0, 0, 0});
  ASSERT_EQ(call<122>(&request), 1);
  SolidCutter* copy = make_dialog();
  *copy = *dialog;
  // The plain assignment has left both objects with the same state pointer. Detaching clears the
  // copy's pointer without freeing the state, which still belongs to the original; otherwise the
  // fixture's destructor would free it twice.
  UI_CUTTER__detach_solid_tool(head(copy));
  EXPECT_EQ(copy->placement.solid, nullptr);
  ASSERT_EQ((descriptor_entry<122, UI_CUTTER_class_entries>(table.entries)(head(copy), &request)), 1);
  ASSERT_NE(copy->placement.solid, nullptr);
  EXPECT_NE(copy->placement.solid, dialog->placement.solid);
  // The two states are separate but name one component, so either dialog may find it already
  // removed by the other when the destructor runs entry 131 for both.
  EXPECT_EQ(copy->placement.solid->instance, state()->instance) << "the shown instance of the tool part is reused";
}

}  // namespace cutter_solid_test
