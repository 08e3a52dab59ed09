// Band Direction writes the WCS axis of the new direction into the band
// direction vector and the direction itself at once, before OK; Band
// Sequence stores at once; Edit Band browses and removes bands round the
// list, draws them, adds one band per two picked points and writes only
// complete pairs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <initializer_list>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_banding.hpp"
#include "platform/vector.hpp"

namespace banding_item_tests {

using param_item_test::run_items;
using ZQS::PARAM;

class BandingItems : public host::testing::HostTest {
 protected:
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"DRILLING", CAM_CLASS_PMOP_CV, &group};
};

TEST_F(BandingItems, DirectionWritesItsWcsAxisAndSequenceStoresAtOnce) {
  // A WCS turned a quarter about Z: its X axis is the absolute Y, its Y axis the absolute -X.
  const double origin[3] = {0, 0, 0};
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(origin, turned);
  ui.set("Band Direction", "Vertical");
  ui.run("vertical", [this] {
    EXPECT_EQ(oper.ask_int(5504), 1);
    EXPECT_EQ(oper.ask_point(5506), (ZQS::Point3{-1, 0, 0}));
  });
  ui.set("Band Direction", "Horizontal");
  ui.run("horizontal", [this] {
    EXPECT_EQ(oper.ask_int(5504), 0);
    EXPECT_EQ(oper.ask_point(5506), (ZQS::Point3{0, 1, 0}));
  });
  ui.set("Sequence", "Descending");
  ui.run("descending", [this] { EXPECT_EQ(oper.ask_int(5505), 1); });
  ui.ok();
  run_items(&oper, {{4136, "Band Direction"}, {4137, "Band Sequence"}});
  EXPECT_EQ(oper.ask_int(5504), 0);
  EXPECT_EQ(oper.ask_int(5505), 1);
}


class EditBand : public BandingItems {
 protected:
  EditBand() {
    for (int k = 0; k < 6; ++k) points[k] = host::geom::create_point({1.0 * k, 1.0 * k, 0.0});
  }
  std::vector<int> tags(std::initializer_list<int> which) const {
    std::vector<int> out;
    for (int k : which) out.push_back(k < 0 ? 0 : static_cast<int>(points[k]));
    return out;
  }
  tag_t points[6] = {};
};

// Move Left from the first band goes to the last; removing the last makes
// the first current; each removal is written at once; without bands the
// buttons do nothing.
TEST_F(EditBand, BrowsesAndRemovesRoundTheList) {
  oper.set_int_list(5507, tags({0, 1, 2, 3, 4, 5}));
  std::vector<std::vector<int>> written;
  auto record = [&] { written.push_back(oper.ask_int_list(5507)); };
  ui.set("kind:9", "Remove");
  ui.press("Move Left").press("Remove").run("last removed", record);
  ui.press("Move Right").press("Remove").run("second removed", record);
  ui.press("Remove").run("only band removed", record);
  ui.press("Move Left").press("Move Right").press("Remove").run("nothing left", record);
  ui.cancel();
  run_items(&oper, {{4138, "Edit Band"}});
  EXPECT_EQ(written, (std::vector<std::vector<int>>{tags({0, 1, 2, 3}), tags({0, 1}), {}, {}}));
}

TEST_F(EditBand, DrawsEveryBandAndTheCurrentOneHighlighted) {
  oper.set_int_list(5507, tags({0, 1, 2, 3}));
  int highlighted = 0;
  int lines = 0;
  ui.run("drawn", [&] {
    for (const auto& shape : host::geom::temp_displays()) {
      ++lines;
      if (shape.color == CP_ask_highlight_color()) ++highlighted;
    }
  });
  ui.cancel();
  run_items(&oper, {{4138, "Edit Band"}});
  EXPECT_EQ(lines, 6);        // two lines per band, the current band's twice
  EXPECT_EQ(highlighted, 2);  // the first band is current
}

TEST_F(EditBand, ThreePointsThenCancelMakeOneBand) {
  ui.press("Append").point(1, 1, 0).point(2, 2, 0).point(3, 3, 0).cancel();
  ui.ok();
  run_items(&oper, {{4138, "Edit Band"}});
  const std::vector<int> bands = oper.ask_int_list(5507);
  ASSERT_EQ(bands.size(), 2u);
  double at[3] = {};
  ES_ask_coordinates_of_point(static_cast<tag_t>(bands[1]), at);
  EXPECT_EQ(at[0], 2.0);
}

TEST_F(EditBand, PairsWithAZeroTagAreNotWritten) {
  oper.set_int_list(5507, tags({0, -1, 2, 3}));
  ui.ok();
  run_items(&oper, {{4138, "Edit Band"}});
  EXPECT_EQ(oper.ask_int_list(5507), tags({2, 3}));
}

// The radio box relabels the row's button and lets Remove All be used in
// Remove mode only; Remove All empties the list and writes it at once.
TEST_F(EditBand, ModeRelabelsTheRowAndRemoveAllEmptiesTheList) {
  oper.set_int_list(5507, tags({0, 1, 2, 3}));
  struct Seen {
    std::vector<std::string> row;
    bool remove_all = false;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    Seen s;
    const MT_dialog_s* handle = param_item_test::running_handle();
    for (int index = 0; index < handle->count(); ++index) {
      const auto& widget = handle->widget(index);
      if (widget.kind != MT_KIND_BUTTON_BOX) continue;
      const std::vector<std::string> options = MT_ask_option_menu_options(const_cast<MT_dialog_s*>(handle), index);
      if (options == std::vector<std::string>{"Remove All"})
        s.remove_all = widget.sensitive;
      else
        s.row = options;
    }
    seen.push_back(s);
  };
  ui.run("append at first", look);
  ui.set("kind:9", "Remove").run("remove mode", look);
  ui.press("Remove All").run("all removed", [&] { EXPECT_TRUE(oper.ask_int_list(5507).empty()); });
  ui.set("kind:9", "Append").run("append again", look);
  ui.ok();
  run_items(&oper, {{4138, "Edit Band"}});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].row, (std::vector<std::string>{"Append"}));
  EXPECT_FALSE(seen[0].remove_all);
  EXPECT_EQ(seen[1].row, (std::vector<std::string>{"Remove"}));
  EXPECT_TRUE(seen[1].remove_all);
  EXPECT_EQ(seen[2].row, (std::vector<std::string>{"Append"}));
  EXPECT_FALSE(seen[2].remove_all);
  EXPECT_TRUE(oper.ask_int_list(5507).empty());
}

// Without a stored direction vector the bands are drawn along the WCS axis
// of the band direction, and along Z for a direction that is neither (seen
// end-on from the top view: nothing drawn).
TEST_F(EditBand, WithoutAStoredVectorBandsAreDrawnAlongTheDirectionsAxis) {
  const double origin[3] = {0, 0, 0};
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // WCS X = absolute Y, WCS Y = absolute -X
  WCS_set_origin_and_orientation(origin, turned);
  struct Case {
    int direction;
    host::geom::Vec3 along;
  };
  const Case cases[] = {{0, {0, 1, 0}}, {1, {-1, 0, 0}}, {7, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    PARAM object{"BANDS", CAM_CLASS_PMOP_CV};
    object.set_int(5504, c.direction);
    object.set_int_list(5507, tags({0, 1}));
    std::vector<host::geom::Vec3> directions;
    ui.run("drawn", [&] {
      for (const auto& shape : host::geom::temp_displays()) {
        ASSERT_GE(shape.points.size(), 2u);
        const host::geom::Vec3 d = shape.points[1] - shape.points[0];
        directions.push_back(d * (1.0 / std::sqrt(platform::dot(d, d))));
      }
    });
    ui.cancel();
    run_items(&object, {{4138, "Edit Band"}});
    EXPECT_EQ(directions.empty(), c.direction == 7);
    for (const host::geom::Vec3& d : directions) {
      EXPECT_NEAR(std::fabs(platform::dot(d, c.along)), 1.0, 1e-9);
    }
  }
}

}  // namespace banding_item_tests
