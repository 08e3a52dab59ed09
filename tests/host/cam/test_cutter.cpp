// The CAM core's tool as the tool dialogs see it: validation codes and
// their texts, the stored customised list, the workspace and the
// tool-material library of the work part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cutter.hpp"
#include "host/geom/math.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace {

class CutterHostTest : public host::testing::HostTest {
 protected:
  ZQS::PARAM tool{"T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

struct ValidateCase {
  int type;
  double diameter;
  int flutes;
  double nose_radius;
  int code;
};

TEST_F(CutterHostTest, ValidationCodesByTypeAndTheirTexts) {
  const ValidateCase cases[] = {{1, 10.0, 2, 0.0, 0},   {1, 0.0, 2, 0.0, CUTTER_kBadDiameter},
                                {2, 5.0, 0, 0.0, CUTTER_kBadFlutes}, {3, 0.0, 0, -0.1, CUTTER_kBadNoseRadius},
                                {9, 0.0, 0, -0.1, CUTTER_kBadNoseRadius}, {3, 0.0, 0, 0.4, 0},
                                {6, 0.0, 0, -1.0, 0}, {11, 0.0, 0, -1.0, 0}};
  for (const ValidateCase& c : cases) {
    tool.tool_type = c.type;
    tool.set_real(CUTTER_ATT_DIAMETER, c.diameter);
    tool.set_int(CUTTER_ATT_FLUTES, c.flutes);
    tool.set_real(CUTTER_ATT_NOSE_RADIUS, c.nose_radius);
    EXPECT_EQ(CUTTER_validate(&tool), c.code) << c.type;
  }
  EXPECT_EQ(um025e(CUTTER_kBadFlutes), "Number of flutes must be at least one.");
  EXPECT_EQ(um025e(99), "");
  CUTTER_turn_error_message(99);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Turning Tool");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Invalid turning tool (99)."}));
}

TEST_F(CutterHostTest, StoredCustomListKeepsItsCountAndFillsWhatItHolds) {
  host::PoolGuard pool("custom list");
  CAM_items_list_s list{nullptr, -9};
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);

  CAM_item_id_s held{};
  held.id = 8003;
  CUTTER_store_custom_record(&tool, 3, {held});
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.items[0].id, 8003);
  EXPECT_EQ(list.items[2].id, 0);

  CUTTER_store_custom_record(&tool, -2, {held});
  CUTTER_ask_custom_item_list(&tool, pool.get(), &list);
  EXPECT_EQ(list.count, -2);
  EXPECT_EQ(list.items, nullptr);
}

TEST_F(CutterHostTest, WorkspaceMatchesOnceTheWcsAndTheToolShareTheFrame) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double half_turn[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  bool mirrored = true;
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, identity, &mirrored), CUTTER_WORKSPACE_NOT_APPLICABLE);
  EXPECT_FALSE(mirrored);
  CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MISMATCH, true);
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, identity, &mirrored), CUTTER_WORKSPACE_MISMATCH);
  EXPECT_TRUE(mirrored);
  // The WCS turned to the tool's workspace matches...
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, half_turn, &mirrored), CUTTER_WORKSPACE_MATCH);
  // ...and so does the tool given the WCS's orientation.
  CUTTER_set_tool_workspace(&tool, identity);
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, identity, &mirrored), CUTTER_WORKSPACE_MATCH);
  EXPECT_EQ(CUTTER_check_tool_workspace(&tool, half_turn, &mirrored), CUTTER_WORKSPACE_MISMATCH);
}

struct NoseCase {
  const char* what;
  double workspace[9];
  int tool_p[9];  // the WCS P number of tool P1-P9
};

// P numbers carried through the workspace: a half turn swaps opposite
// corners and sides, a mirror about the y axis left and right; the centre
// and numbers outside 1-9 stay; w_s undoes s_w.
TEST_F(CutterHostTest, TrackingPointNumbersFollowTheToolWorkspace) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double origin[3] = {0, 0, 0};
  WCS_set_origin_and_orientation(origin, identity);
  const NoseCase cases[] = {
      {"same frame", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"half turn", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, {3, 4, 1, 2, 7, 8, 5, 6, 9}},
      {"mirrored x", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {2, 1, 4, 3, 7, 6, 5, 8, 9}},
      {"quarter turn", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {2, 3, 4, 1, 6, 7, 8, 5, 9}},
  };
  for (const NoseCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int p = 1; p <= 9; ++p) {
      EXPECT_EQ(TURN_map_toolTP_s_w(c.workspace, p), c.tool_p[p - 1]) << "P" << p;
      EXPECT_EQ(TURN_map_toolTP_w_s(c.workspace, c.tool_p[p - 1]), p) << "P" << p;
    }
    EXPECT_EQ(TURN_map_toolTP_s_w(c.workspace, 0), 0);
    EXPECT_EQ(TURN_map_toolTP_w_s(c.workspace, 10), 10);
  }
}

// The library mark goes back with the tool's values when its change is
// undone; without a mark there is nothing to undo to.
TEST_F(CutterHostTest, TheLibraryMarkComesBackWithAnUndo) {
  CUTTER_set_external_library_mark(&tool, true);
  const UNDO_mark_t mark = UNDO_set_mark("Edit T");
  CUTTER_set_external_library_mark(&tool, false);
  CUTTER_set_external_library_mark(&tool, false);
  EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool));
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(CUTTER_ask_external_library_mark(&tool));
  CUTTER_set_external_library_mark(&tool, false);
  UNDO_delete_mark(mark);
  EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool)) << "kept once the mark is forgotten";
}

// ---- turning insert geometry and the turning workspace ------------------------------------

constexpr double kDegree = 0.01745329251994328;
// The nose angles of the insert shapes 0-17, degrees.
constexpr double kNoseAngles[] = {85, 82, 80, 100, 55, 75, 120, 55, 90, 86, 135, 108, 0, 90, 60, 35, 80, 80};

// Catalogue sizes of common inserts: cut edge length against inscribed circle.
TEST_F(CutterHostTest, CutEdgeLengthsOfKnownInsertsGiveTheirInscribedCircles) {
  struct Case {
    int shape;
    double edge;
    double ic;
  };
  const Case cases[] = {
      {14, 16.5, 9.526},   // triangle
      {13, 12.7, 12.7},    // square
      {2, 12.9, 12.704},   // diamond 80
      {3, 12.9, 12.704},   // diamond 100: the same rhombus
      {4, 15.5, 12.697},   // diamond 55
      {15, 16.6, 9.522},   // diamond 35
      {16, 8.7, 12.72},    // trigon 80
      {6, 7.33, 12.696},   // hexagon 120
      {11, 9.22, 12.69},   // pentagon 108
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const double nose = kNoseAngles[c.shape] * kDegree;
    EXPECT_NEAR(CUTTER_convert_cut_edge_length2ic(c.shape, nose, 1, c.edge), c.ic, 0.01);
    EXPECT_NEAR(CUTTER_convert_cut_edge_length2ic(c.shape, nose, 2, c.edge), c.ic / 3.175, 0.01) << "eighths of an inch";
    EXPECT_EQ(CUTTER_convert_cut_edge_length2ic(c.shape, nose, 0, c.edge), c.edge);
  }
}

TEST_F(CutterHostTest, EverySizeComesBackToItsCutEdgeLength) {
  for (int shape = 0; shape < 18; ++shape) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::to_string(shape) + " kind " + std::to_string(kind));
      const double nose = kNoseAngles[shape] * kDegree;
      const double size = CUTTER_convert_cut_edge_length2ic(shape, nose, kind, 11.0);
      EXPECT_NEAR(CUTTER_convert_ic2cut_edge_length(shape, nose, kind, size), 11.0, 1e-9);
      const bool has_circle = !(shape == 0 || shape == 1 || shape == 7 || shape == 8 || shape == 12);
      if (kind > 0) { EXPECT_EQ(size != 11.0, has_circle) << "only shapes with an inscribed circle convert"; }
    }
  }
  EXPECT_EQ(CUTTER_convert_cut_edge_length2ic(14, 0.0, 1, 5.0), 5.0) << "no insert at nose angle 0";
  EXPECT_EQ(CUTTER_convert_ic2cut_edge_length(2, 3.5, 1, 5.0), 5.0) << "nor beyond a half turn";
}

TEST(TurningAngles, NormalisingIntoOneTurn) {
  const double cases[][2] = {{-10, 350}, {370, 10}, {720, 0}, {359.9995, 0}, {0.0004, 0}, {95, 95}, {-725, 355}};
  for (const auto& c : cases) EXPECT_NEAR(TURN_g2d_normalize_angle(c[0], 360.0, 0.001), c[1], 1e-9) << c[0];
}

// A tool workspace turned half about z shifts angles by 180 degrees, a
// mirrored one reflects them; mapping back gives the angle again.
TEST_F(CutterHostTest, AnglesMapBetweenTheWcsAndTheToolWorkspace) {
  struct Case {
    const char* what;
    double workspace[9];
    double in_wcs;
    double in_workspace;
  };
  const Case cases[] = {
      {"the WCS itself", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 30, 30},
      {"half turn", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, 30, 210},
      {"quarter turn", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 30, 300},
      {"mirrored", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, 30, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(TURN_map_angle_w_s(c.workspace, c.in_wcs), c.in_workspace, 1e-9);
    EXPECT_NEAR(TURN_map_angle_s_w(c.workspace, c.in_workspace), c.in_wcs, 1e-9);
  }
  double workspace[9];
  CUTTER_ask_tool_workspace(&tool, workspace);
  EXPECT_EQ(workspace[0], 1.0) << "without a workspace of its own: the WCS";
  tool.set_real(1074, 30 * kDegree);
  EXPECT_NEAR(CUTTER_get_angle_parameter_in_wcs(&tool, 1074), 30, 1e-9);
  CUTTER_set_tool_workspace(&tool, cases[1].workspace);
  EXPECT_NEAR(CUTTER_get_angle_parameter_in_wcs(&tool, 1074), 210, 1e-9);
}

}  // namespace
