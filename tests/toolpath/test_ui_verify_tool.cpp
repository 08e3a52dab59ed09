// Tool Path Visualization: the plunge-centre option of the workpiece (its
// variable read once), the tool offset it gives operations of type 265, and
// the tool-change question between operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/pool.hpp"
#include "navigator/navigator_fixture.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace verify_tool_test {
namespace {

class VerifyToolTest : public navigator_testing::NavigatorTest {
 protected:
  ~VerifyToolTest() override { CMEM_private_delete_pool(pool); }
  const host::testing::SampleObjects& o = sample.objects();
  CMEM_pool_s* pool = CMEM_private_create_pool("Verify_pool", 1024);
};

// ---- the option and its variable ------------------------------------------------

TEST_F(VerifyToolTest, VariableTurnsTheOptionOnOnlyForAWholeNumberOtherThanZero) {
  struct Case {
    std::optional<std::string> value;
    int option;
  };
  const Case cases[] = {
      {std::nullopt, 0}, {"1", 1},    {"7", 1},    {"-3", 1},  {"+2", 1},   {"0", 0},  {"", 0},
      {"abc", 0},        {"12abc", 0}, {" 1", 0},  {"1.5", 0}, {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    // A fresh host context per case: the variable is read once per session.
    host::ScopedHost fresh(ui);
    host::ScopedEnv variable(UI_VERIFY_kPlungeCentreVariable, c.value);
    EXPECT_EQ(UI_VERIFY_ask_tool_center_ipw(), c.option);
    EXPECT_EQ(UI_VERIFY__plunge_centre(), c.option == 1);
  }
}

TEST_F(VerifyToolTest, VariableIsReadOnceAndZeroLeavesTheOptionAsLastSet) {
  {
    host::ScopedEnv variable(UI_VERIFY_kPlungeCentreVariable, std::string("0"));
    UI_VERIFY_set_tool_center_ipw(1);
    EXPECT_EQ(UI_VERIFY_ask_tool_center_ipw(), 1);  // 0 does not turn it off
  }
  UI_VERIFY_set_tool_center_ipw(0);
  // A later change of the variable is not seen.
  host::ScopedEnv later(UI_VERIFY_kPlungeCentreVariable, std::string("1"));
  EXPECT_EQ(UI_VERIFY_ask_tool_center_ipw(), 0);
  // Setting takes any number other than 0 as on.
  UI_VERIFY_set_tool_center_ipw(5);
  EXPECT_EQ(UI_VERIFY_ask_tool_center_ipw(), 1);
  UI_VERIFY_set_tool_center_ipw(0);
  EXPECT_EQ(UI_VERIFY_ask_tool_center_ipw(), 0);
}

// ---- the tool offset of the conversion data --------------------------------------

TEST_F(VerifyToolTest, ToolOffsetIsRadiusLessWidestCutOnlyForType265WithTheOption) {
  // MILL_D12: radius 6. Tolerance minima 0.01 and 0.05: the widest cut must
  // stay below 6 - 0.03 for the tool to be offset.
  struct Case {
    const char* name;
    bool option;
    int type;
    double width;  // recorded widest cut (0: none)
    double offset;
  };
  const Case cases[] = {
      {"option off", false, 265, 2.0, 0.0},
      {"narrow cut", true, 265, 2.0, 4.0},
      {"no cut recorded", true, 265, 0.0, 6.0},
      {"just below the limit", true, 265, 5.96, 0.04},
      {"at the limit", true, 265, 5.97, 0.0},
      {"wider than the tool", true, 265, 8.0, 0.0},
      {"another type", true, 260, 2.0, 0.0},
  };
  PARAM* op = o.cavity_mill;
  ASSERT_NE(OPR_ask_tool(op), nullptr);
  ASSERT_DOUBLE_EQ(OPR_ask_tool(op)->ask_real(PARAM_ATT_TOOL_DIAMETER), 12.0);
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  ASSERT_NE(v, nullptr);
  v->current_oper = op;
  v->intol_min = 0.01;
  v->outtol_min = 0.05;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI_VERIFY_set_tool_center_ipw(c.option);
    op->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    PMOP_set_actual_max_cut_width(op, c.width);
    v->tool_offset = -1.0;  // a stale value must not survive
    v->tool_data_ready = 0;
    UI_VERIFY__fill_convert_data(v);
    EXPECT_NEAR(v->tool_offset, c.offset, 1e-9);
    EXPECT_NEAR(UI_VERIFY__convert(v)->tool_offset, c.offset, 1e-9);
    EXPECT_EQ(v->tool_data_ready, 1);
  }
  UI_VERIFY_destroy(v);
}

TEST_F(VerifyToolTest, WidestCutIsKeptPerMillingOperation) {
  PMOP_set_actual_max_cut_width(o.cavity_mill, 3.5);
  EXPECT_DOUBLE_EQ(PMOP_ask_actual_max_cut_width(o.cavity_mill), 3.5);
  EXPECT_DOUBLE_EQ(PMOP_ask_actual_max_cut_width(o.floor_finish), 0.0);
  EXPECT_DOUBLE_EQ(PMOP_ask_actual_max_cut_width(nullptr), 0.0);
  PMOP_set_actual_max_cut_width(o.cavity_mill, 0.0);
  EXPECT_DOUBLE_EQ(PMOP_ask_actual_max_cut_width(o.cavity_mill), 0.0);
}

// ---- tool change between operations ----------------------------------------------

TEST_F(VerifyToolTest, ToolChangesOnlyBetweenTwoOperationsWithDifferentTools) {
  EXPECT_FALSE(UI_VERIFY__tool_changed(o.cavity_mill, o.floor_finish));  // both MILL_D12
  EXPECT_TRUE(UI_VERIFY__tool_changed(o.floor_finish, o.drilling));      // MILL_D12 -> DRILL_D6
  EXPECT_TRUE(UI_VERIFY__tool_changed(o.drilling, o.cavity_mill));
  EXPECT_FALSE(UI_VERIFY__tool_changed(nullptr, o.drilling));
  EXPECT_FALSE(UI_VERIFY__tool_changed(o.drilling, nullptr));
}

// ---- tool axis change between operations -----------------------------------------

// A path of the given events, each an event of the kind with the axis.
std::unique_ptr<CAM_tool_path> verify_tool_path(const std::vector<std::pair<int, host::geom::Vec3>>& events) {
  auto path = std::make_unique<CAM_tool_path>();
  for (const auto& [kind, axis] : events) {
    PATH_event_s e;
    e.kind = kind;
    e.axis = axis;
    path->append(e);
  }
  return path;
}

TEST_F(VerifyToolTest, AxisChangeComparesFirstPositionedOfOneWithLastPositionedOfTheOther) {
  const host::geom::Vec3 z{0, 0, 1}, x{1, 0, 0}, tiny{0, 0, 1 + 1e-11};
  // The first operation's path: a tool-axis event (not positioned) before
  // its first motion along Z, later motions along X.
  OPR_set_tool_path(o.cavity_mill, verify_tool_path({{PATH_EVENT_TOOL_AXIS, x}, {PATH_EVENT_MOTION, z},
                                                     {PATH_EVENT_MOTION, x}}));
  struct Case {
    const char* name;
    std::vector<std::pair<int, host::geom::Vec3>> second;
    bool changed;
  };
  const Case cases[] = {
      {"last motion along Z", {{PATH_EVENT_MOTION, x}, {PATH_EVENT_MOTION, z}, {PATH_EVENT_LEVEL, x}}, false},
      {"last motion along X", {{PATH_EVENT_MOTION, z}, {PATH_EVENT_MOTION, x}}, true},
      {"a position event ends it", {{PATH_EVENT_MOTION, z}, {PATH_EVENT_POSITION, x}}, true},
      {"within 1e-20 squared", {{PATH_EVENT_MOTION, tiny}}, false},
      {"no positioned event", {{PATH_EVENT_LEVEL, x}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OPR_set_tool_path(o.floor_finish, verify_tool_path(c.second));
    EXPECT_EQ(UI_VERIFY__axis_changed(o.cavity_mill, o.floor_finish), c.changed);
  }
  EXPECT_FALSE(UI_VERIFY__axis_changed(o.cavity_mill, nullptr));
  OPR_set_tool_path(o.floor_finish, std::make_unique<CAM_tool_path>());
  EXPECT_FALSE(UI_VERIFY__axis_changed(o.cavity_mill, o.floor_finish));  // a path without events
}

// ---- status-area lines -------------------------------------------------------------

TEST_F(VerifyToolTest, StatusLineShowsThePositionInTheMcsAndTheFeedExceptForTypes700And1500) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  feed.number = 1;
  feed.value = 250.5;
  path->append(feed);
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  cut.end = {11, 22.5, 3};
  path->append(cut);
  cut.end = {1e130, 2, 3};  // a position wider than the line
  path->append(cut);
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  ZQS::PATH_entity* expanded = OPR_expand_path(o.cavity_mill, 0, 0);
  ASSERT_NE(expanded, nullptr);
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  v->current_oper = o.cavity_mill;
  UI_VERIFY__fill_convert_data(v);
  // An MCS at (1, 2, 3) turned a quarter about Z: its X is the absolute Y.
  UI_VERIFY_convert_data_s* convert = UI_VERIFY__convert(v);
  const double origin[3] = {1, 2, 3}, matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::copy(origin, origin + 3, convert->origin);
  std::copy(matrix, matrix + 9, convert->msys);
  PATH_event_s* motion = PATH_ENTITY_ask_next_event(expanded, PATH_ENTITY_ask_first_event(expanded));
  struct Case {
    int type;
    const char* line;
  };
  const Case cases[] = {
      {265, "feed = 250.500, x = 20.50, y = -10.00, z = 0.00"},
      {260, "feed = 250.500, x = 20.50, y = -10.00, z = 0.00"},
      {700, "x = 20.50, y = -10.00, z = 0.00"},
      {1500, "x = 20.50, y = -10.00, z = 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    v->current_event = motion;
    UI_VERIFY__status_line(v, expanded);
    EXPECT_EQ(host::status_area(), c.line);
  }
  // The translated template is filled with the numbers, never used as a format.
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, 265);
  host::set_translation("feed = %.3f, x = %.2f, y = %.2f, z = %.2f", "F%.3f X%.2f Y%.2f Z%.2f %n");
  UI_VERIFY__status_line(v, expanded);
  EXPECT_EQ(host::status_area(), "F250.500 X20.50 Y-10.00 Z0.00 %n");
  // A line longer than 132 characters is cut there.
  v->current_event = PATH_ENTITY_ask_last_event(expanded);
  UI_VERIFY__status_line(v, expanded);
  EXPECT_EQ(host::status_area().size(), 132u);
  EXPECT_EQ(host::status_area().rfind("F250.500 X0.00 Y-", 0), 0u);
  // No current event: the status area is left as it was.
  const std::size_t lines = host::status_area_log().size();
  v->current_event = nullptr;
  UI_VERIFY__status_line(v, expanded);
  EXPECT_EQ(host::status_area_log().size(), lines);
  UI_VERIFY_destroy(v);
  OPR_delete_path_and_link(expanded);
}

TEST_F(VerifyToolTest, OperationNameLineIsCutAt79Characters) {
  UI_VERIFY__show_operation_name("CAVITY_MILL");
  EXPECT_EQ(host::status_area(), "Current operation is CAVITY_MILL");
  const std::string long_name(200, 'N');
  UI_VERIFY__show_operation_name(long_name.c_str());
  EXPECT_EQ(host::status_area(), "Current operation is " + std::string(79 - 21, 'N'));
}

}  // namespace
}  // namespace verify_tool_test
