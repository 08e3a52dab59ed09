// The 2D engine's static share: the workpiece the verification filter makes
// from each blank description (and what it refuses), cutting from the
// filter's previous motion only, the static tool, the facets of each kind,
// the engine's colours and its end, and the path output through a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "path_events.hpp"
#include "sample_setup.hpp"
#include "host_test.hpp"

namespace {

class NchscTest : public host::testing::HostTest {
 protected:
  NchscTest() {
    host::PoolGuard lists("lists");
    RING_header_s* part = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(part, sample.part().body);
    NCGEOM_write_camgeom_list_of_type(sample.objects().workpiece, part, 3000);
    IPW_MODEL_geometry_box(op(), 3000, part_lower, part_upper);
  }
  ~NchscTest() override {
    MF_delete_mf_list(list);
    NCHSC_close();
  }
  PARAM* op() { return sample.objects().cavity_mill; }
  RING_node_s* verify(const MF_blank_definition_data_t& blank, int resolution = 50) {
    return MF_add_hsc_verify_with_blank_data(list, op(), nullptr, true, 0, resolution, &blank, 0.01, 0.01, false,
                                             nullptr);
  }
  // The engine's column top under (x, y); -1 without material, -2 without a workpiece.
  static double top_at(double x, double y) {
    const MKTK_model_s* model = host::cam::engine_2d_workpiece();
    if (!model) return -2.0;
    int nx = 0, ny = 0;
    double side = 0;
    MKTK_AskGrid(model, &nx, &ny, &side);
    double lower[3], upper[3];
    MKTK_AskBlankBox(model, lower, upper);
    double bottom = 0, top = 0;
    const int i = static_cast<int>((x - lower[0]) / side), j = static_cast<int>((y - lower[1]) / side);
    return MKTK_AskColumn(model, i, j, &bottom, &top) ? top : -1.0;
  }
  void move_to(double x, double y, double z) {
    MOTION_s motion;
    motion.end[0] = x, motion.end[1] = y, motion.end[2] = z;
    CEVENT_s event;
    event.type = CEVENT_TYPE_MOTION;
    event.motion = &motion;
    MF_output_to_list(list, &event);
  }

  host::testing::SampleSession sample;
  RING_header_s* list = MF_create_mf_list();
  double part_lower[3] = {0, 0, 0}, part_upper[3] = {0, 0, 0};
};

TEST_F(NchscTest, EachBlankTypeGivesItsBoxInItsFrame) {
  struct Case {
    const char* name;
    MF_blank_definition_data_t blank;
    double grow_lower[3], grow_upper[3];
  };
  MF_blank_definition_data_t own, offset, block, axis;
  offset.type = 2, offset.first_value = 5;
  block.type = 3;
  const double identity[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(identity, identity + 12, block.frame);
  const double offsets[6] = {1, 2, 3, 4, 5, 6};
  std::copy(offsets, offsets + 6, block.offsets);
  axis.type = 4, axis.first_value = 2, axis.second_value = 3, axis.third_value = 4;
  axis.axis[2] = 7;  // not a unit vector: the engine takes its direction
  const Case cases[] = {{"blank geometry (the part without one)", own, {0, 0, 0}, {0, 0, 0}},
                        {"part offset", offset, {5, 5, 5}, {5, 5, 5}},
                        {"block", block, {2, 4, 6}, {1, 3, 5}},
                        {"axis-based", axis, {2, 2, 3}, {2, 2, 4}}};
  for (const Case& c : cases) {
    ASSERT_NE(verify(c.blank), nullptr) << c.name;
    double lower[3], upper[3];
    MKTK_AskBlankBox(host::cam::engine_2d_workpiece(), lower, upper);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lower[k], part_lower[k] - c.grow_lower[k], 1e-9) << c.name << " " << k;
      EXPECT_NEAR(upper[k], part_upper[k] + c.grow_upper[k], 1e-9) << c.name << " " << k;
    }
    EXPECT_EQ(host::cam::engine_2d_calls().back(), "verify " + std::to_string(c.blank.type) + " 0 50 no-holder");
  }
  // The part joined the workpiece.
  EXPECT_TRUE(MKTK_HasPart(host::cam::engine_2d_workpiece()));
}

TEST_F(NchscTest, RefusedBlanksLeaveTheEnginesWorkpieceAsItWas) {
  MF_blank_definition_data_t own;
  ASSERT_NE(verify(own), nullptr);
  const MKTK_model_s* kept = host::cam::engine_2d_workpiece();
  MF_blank_definition_data_t saved, unknown, negative, no_volume;
  saved.type = 1;     // nothing saved for the operation
  unknown.type = 7;
  negative.type = -1;
  no_volume.type = 2, no_volume.first_value = -60;  // the 30 mm block shrinks to nothing
  for (const MF_blank_definition_data_t* blank : {&saved, &unknown, &negative, &no_volume}) {
    EXPECT_EQ(verify(*blank), nullptr) << blank->type;
    EXPECT_EQ(host::cam::engine_2d_workpiece(), kept) << blank->type;
  }
  const auto add = [](RING_header_s* to, PARAM* operation, const MF_blank_definition_data_t* blank) {
    return MF_add_hsc_verify_with_blank_data(to, operation, nullptr, true, 0, 50, blank, 0, 0, false, nullptr);
  };
  EXPECT_EQ(add(nullptr, op(), &own), nullptr);
  EXPECT_EQ(add(list, nullptr, &own), nullptr);
  EXPECT_EQ(add(list, op(), nullptr), nullptr);
  // A resolution below 1 takes the coarsest grid.
  ASSERT_NE(verify(own, 0), nullptr);
  int nx = 0, ny = 0;
  double side = 0;
  MKTK_AskGrid(host::cam::engine_2d_workpiece(), &nx, &ny, &side);
  EXPECT_EQ(nx, 1);
}

TEST_F(NchscTest, MotionsCutFromThePreviousMotionAndAClearedOneOnlyPlacesTheTool) {
  MF_blank_definition_data_t own;
  ASSERT_NE(verify(own, 100), nullptr);
  const double top = part_upper[2];
  const double x = part_lower[0] + 10, y = part_lower[1] + 10;
  // The operation's tool (12 mm) cuts: the first motion only places it.
  move_to(x, y, top - 5);
  EXPECT_NEAR(top_at(x, y), top, 1e-9);
  EXPECT_EQ(host::cam::engine_2d_cuts(), 0);
  move_to(x + 20, y, top - 5);
  EXPECT_NEAR(top_at(x + 10, y), top - 5, 1e-9);
  EXPECT_EQ(host::cam::engine_2d_cuts(), 1);
  // Cleared: the move down elsewhere does not cut on its way there.
  MF_clear_previous_motion(list->first);
  move_to(x, y + 40, top - 8);
  EXPECT_NEAR(top_at(x + 10, y + 20), top, 1e-9);
  EXPECT_NEAR(top_at(x, y + 40), top, 1e-9);
  EXPECT_EQ(host::cam::engine_2d_cuts(), 1);
  // A later filter makes a new workpiece: this list's filter no longer cuts it.
  RING_header_s* other = MF_create_mf_list();
  ASSERT_NE(MF_add_hsc_verify_with_blank_data(other, op(), nullptr, true, 0, 100, &own, 0, 0, false, nullptr), nullptr);
  move_to(x + 20, y + 40, top - 8);
  EXPECT_NEAR(top_at(x + 10, y + 40), top, 1e-9);
  MF_delete_mf_list(other);
}

TEST_F(NchscTest, StaticToolShapesAndNoToolRemovesNothing) {
  MF_blank_definition_data_t own;
  ASSERT_NE(verify(own, 100), nullptr);
  const double top = part_upper[2];
  const double x = part_lower[0] + 20, y = part_lower[1] + 20;
  // A ball of 10 mm: the column under its centre 4 mm down, 4 mm aside less.
  NCHSC_set_static_tool(10, 50, 5, 0, 0);
  EXPECT_EQ(host::cam::engine_2d_calls().back(), "static_tool 10 50 5 0 0");
  move_to(x, y, top - 4);
  move_to(x, y + 0.001, top - 4);
  EXPECT_NEAR(top_at(x, y), top - 4, 0.2);
  EXPECT_GT(top_at(x + 4, y), top - 4 + 1.0);
  // No diameter: no tool.
  NCHSC_set_static_tool(0, 50, 0, 0, 0);
  const long long cuts = host::cam::engine_2d_cuts();
  move_to(x + 40, y, top - 10);
  EXPECT_EQ(host::cam::engine_2d_cuts(), cuts);
  EXPECT_NEAR(top_at(x + 40, y), top, 1e-9);
  const double axis[3] = {0, 0, 1};
  NCHSC_set_static_tool_axis(axis);
  EXPECT_EQ(host::cam::engine_2d_calls().back(), "axis 0 0 1");
}

TEST_F(NchscTest, FacetsPerKindAndNoneWithoutAWorkpiece) {
  EXPECT_EQ(NCHSC_getQYFacet(0), NULL_TAG);
  MF_blank_definition_data_t own;
  ASSERT_NE(verify(own, 50), nullptr);
  const tag_t ipw = NCHSC_getQYFacet(0);
  ASSERT_NE(ipw, NULL_TAG);
  EXPECT_GT(FACET_ask_facet_count(ipw), 0);
  // Uncut: the block stands above the pocket's floor (excess), nothing below the part.
  EXPECT_NE(NCHSC_getQYFacet(2), NULL_TAG);
  EXPECT_EQ(NCHSC_getQYFacet(1), NULL_TAG);
  EXPECT_EQ(NCHSC_getQYFacet(3), NULL_TAG);
  EXPECT_EQ(NCHSC_getQYFacet(-1), NULL_TAG);
  // The engine's end takes the workpiece.
  NCHSC_close();
  EXPECT_EQ(host::cam::engine_2d_workpiece(), nullptr);
  EXPECT_EQ(NCHSC_getQYFacet(0), NULL_TAG);
  EXPECT_EQ(host::cam::engine_2d_calls().back(), "close");
}

TEST_F(NchscTest, ColoursAreSixHexDigitsOfElevenSlots) {
  struct Case {
    int which;
    const char* code;
    bool kept;
  } cases[] = {{1, "00FF33", true}, {11, "ffffff", true}, {0, "000000", false}, {12, "000000", false},
               {2, "00FF3", false}, {3, "00FF3G", false}, {4, "00FF330", false}, {5, nullptr, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(NCHSC_hscd_setColor(c.which, c.code), c.kept) << c.which;
    EXPECT_EQ(host::cam::engine_2d_colour(c.which), c.kept ? c.code : "") << c.which;
  }
  // The palette's codes.
  char code[7] = "xxxxxx";
  struct Colour {
    int index;
    const char* code;
  } colours[] = {{1, "000000"}, {6, "0000FF"}, {181, "FF0000"}, {216, "FFFFFF"}, {44, "333333"}};
  for (const Colour& c : colours) {
    ASSERT_TRUE(COLOR_ask_hex_color_code(c.index, code)) << c.index;
    EXPECT_STREQ(code, c.code);
  }
  EXPECT_FALSE(COLOR_ask_hex_color_code(0, code));
  EXPECT_FALSE(COLOR_ask_hex_color_code(217, code));
  EXPECT_STREQ(code, "333333");
}

TEST_F(NchscTest, OutputPathFeedsTheWholePathWithoutDisplayFromNoPreviousMotion) {
  MF_blank_definition_data_t own;
  ASSERT_NE(verify(own, 100), nullptr);
  const double top = part_upper[2];
  const double x = part_lower[0] + 10, y = part_lower[1] + 10;
  auto path = std::make_unique<CAM_tool_path>();
  path->append(host::testing::motion_event(PATH_MOTION_RAPID, x, y, top + 20));
  path->append(host::testing::motion_event(PATH_MOTION_CUT, x, y, top - 3));
  path->append(host::testing::motion_event(PATH_MOTION_CUT, x + 30, y, top - 3));
  OPR_set_tool_path(op(), std::move(path));
  // The tool was elsewhere before: the path starts where its first motion is.
  move_to(x + 60, y + 50, top - 10);
  const std::size_t displayed = host::cam::mf_display_events().size();
  MF_output_path(op(), list);
  EXPECT_EQ(host::cam::mf_display_events().size(), displayed);
  EXPECT_NEAR(top_at(x + 15, y), top - 3, 1e-9);
  EXPECT_NEAR(top_at(x + 45, y + 25), top, 1e-9);
  EXPECT_EQ(host::cam::engine_2d_cuts(), 2);
  // Nothing for an operation without a path, or no list.
  MF_output_path(sample.objects().drilling, list);
  MF_output_path(op(), nullptr);
  EXPECT_EQ(host::cam::engine_2d_cuts(), 2);
}

}  // namespace
