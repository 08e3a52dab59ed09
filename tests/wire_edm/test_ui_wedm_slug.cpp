// Slug Checking: the item's button by geometry, the offset distance by pass,
// option and safe distance, the warnings on a contour with a narrow neck,
// the pass labels, and the wire position and need-update switch restored on
// every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/chain.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/wire_edm_slug.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace wedm_slug_tests {

using wedm_test::WedmTest;

// A closed boundary of lines through the points (x, y) at height z, the
// material on its right (outside a counter-clockwise outline).
BND_boundary_s* polygon(const std::vector<std::pair<double, double>>& points, const ZQS::PARAM* op, double z = 0) {
  BND_boundary_s* b = BND_create(BND_plane_s{});
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto& [x0, y0] = points[k];
    // The index wraps, so the last line runs back to the first point and the outline closes
    // without repeating that point in the list.
    const auto& [x1, y1] = points[(k + 1) % points.size()];
    BND_add_item(b, host::geom::create_line({x0, y0, z}, {x1, y1, z}), nullptr, nullptr, nullptr, nullptr);
  }
  BND_plane_s plane;
  plane.origin[2] = z;
  // The plane given here carries the height z; the one used to create the boundary is a default
  // plane.
  BND_complete_adding_items(b, 0, 0, &plane);
  b->material_side = 2;
  WE_BND_init_app_data(op, b);
  return b;
}

// The left edge lies on x = 0 and the wire runs inside the outline, so the least x of an offset
// chain is the offset distance itself.
const std::vector<std::pair<double, double>> kSquare = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
// Two 10 x 10 squares joined by a neck 1 wide.
const std::vector<std::pair<double, double>> kNeck = {{0, 0},   {10, 0},  {10, 4.5}, {15, 4.5}, {15, 0},  {25, 0},
                                                      {25, 10}, {15, 10}, {15, 5.5}, {10, 5.5}, {10, 10}, {0, 10}};

// Gives the operation three passes with different stepovers, so that each sum of them can be
// recognised in the drawn offset.
class WedmSlug : public WedmTest {
 protected:
  WedmSlug() {
    // One rough and two finish passes make three, one for each row of the stepover table below.
    WEOP__set_rough_passes(op, 1);
    WEOP__set_finish_passes(op, 2);
    // The variable stepover table: 1.0 for pass 1, 0.5 for pass 2, 0.25 for pass 3.
    const double sizes[] = {1.0, 0.5, 0.25};
    const int counts[] = {1, 1, 1};
    WEOP__set_real_array(op, WEOP_ATT_STEPOVER_SIZES, sizes, 3);
    WEOP__set_int_array(op, WEOP_ATT_STEPOVER_PASSES, counts, 3);
  }
  // Puts boundaries into the operation through a temporary feature, which is deleted only after
  // WE_modify_geometry has used it. The upper ring is created even when it stays empty.
  void give(BND_boundary_s* lower, BND_boundary_s* upper = nullptr) {
    WEOP_feature_s* f = WEOP_create_feature();
    f->lower = RING_create_in_pool_private(f->geometry_pool, __FILE__, __LINE__);
    f->upper = RING_create_in_pool_private(f->geometry_pool, __FILE__, __LINE__);
    BND_add_to_list(f->lower, lower);
    if (upper) BND_add_to_list(f->upper, upper);
    WE_modify_geometry(op, f);
    WEOP_delete_feature(f);
  }
  // The least x of the chains drawn from `from` on.
  double least_x(std::size_t from) {
    // Far outside the part: if nothing was drawn, this value comes back and the comparison with
    // the offset fails.
    double x = 1e9;
    const auto& shown = host::cam::chain_displays();
    // The list of displays grows over the whole test, so chains from earlier runs are skipped.
    for (std::size_t k = from; k < shown.size(); ++k)
      for (const auto& p : shown[k].points) x = std::min(x, p.x);
    return x;
  }
};

TEST_F(WedmSlug, TheButtonNeedsLowerBoundaries) {
  // The case without geometry has to come first, because boundaries once given stay in the
  // operation.
  for (bool geometry : {false, true}) {
    SCOPED_TRACE(geometry);
    if (geometry) give(polygon(kSquare, op));
    ui.ok();
    EXPECT_EQ(run({{4144, ""}}), MT_ANSWER_OK);
    ASSERT_NE(last().shown("Slug Checking"), nullptr);
    EXPECT_EQ(last().shown("Slug Checking")->sensitive, geometry);
    EXPECT_EQ(OM_ask_pointer(op, ZQS::WEOP::geomAttId), nullptr) << "the load's feature goes with the dialog";
  }
}

TEST_F(WedmSlug, OffsetIsTheStepoverLeftPlusHalfTheWireAndHalfTheSafeDistance) {
  give(polygon(kSquare, op));
  op->set_real(WEOP_ATT_WIRE_DIAMETER, 0.2);
  struct Case {
    const char* pass;
    bool no_core;
    const char* safe;  // null: toggle off
    const char* safe_value;
    double offset;
  };
  // The table's sizes are summed from the first row for as many passes as are left: pass 1 gives
  // 1.0 + 0.5 + 0.25 = 1.75, pass 2 gives 1.0 + 0.5 = 1.5, pass 3 gives 1.0. The last row adds 0.2
  // / 2 for the wire and 0.4 / 2 for the safe distance, which makes 1.8.
  const Case cases[] = {
      {"1", false, nullptr, "0", 1.75},   // all three passes left
      {"3", false, nullptr, "0", 1.0},    // the last pass: pass 1's stepover only
      {"3", true, nullptr, "0", 1.1},     // + half the wire
      {"3", false, "on", "0.4", 1.2},     // + half the safe distance
      {"2", true, "on", "0.4", 1.5 + 0.1 + 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::size_t from = host::cam::chain_displays().size();
    ui.set("Pass Number", c.pass);
    // Set only when the case asks for it, so each run must open with the default. The fourth case
    // expects 1.2, without half the wire, right after a case that chose this option.
    if (c.no_core) ui.set("Check Option", "Check for No Core");
    if (c.safe) ui.set("Safe Distance", c.safe).set("@4", c.safe_value);
    // Display draws and leaves the dialog open, so a cancel is needed to end the run, and -3 is
    // the answer to it.
    ui.press("Display").cancel();
    EXPECT_EQ(UI_WEDM_slug_checking_dialog(op), -3);
    EXPECT_NEAR(least_x(from), c.offset, 1e-6);
  }
  // A safe distance typed and switched off again adds nothing.
  const std::size_t from = host::cam::chain_displays().size();
  // If the value still counted with the toggle off, the offset would be 1.0 + 4 / 2 = 3.0 instead
  // of 1.0.
  ui.set("Pass Number", "3").set("Safe Distance", "on").set("@4", "4").set("Safe Distance", "off");
  ui.press("Display").cancel();
  UI_WEDM_slug_checking_dialog(op);
  EXPECT_NEAR(least_x(from), 1.0, 1e-6);
}

// The offset takes the operation's corner control mode, a rounded corner
// (mode 3) as 2; the others as they are.
TEST_F(WedmSlug, TheOffsetTakesTheCornerModeWithThreeAsTwo) {
  // With both a lower and an upper boundary, one Display makes two offsets and so records two
  // modes.
  give(polygon(kSquare, op), polygon(kSquare, op, 10));
  const std::pair<int, int> modes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}};
  for (const auto& [mode, given] : modes) {
    SCOPED_TRACE(mode);
    WEOP__set_corner_control_mode(op, mode);
    // The recorded modes pile up over the loop; the count taken here marks where this run's
    // entries begin.
    const std::size_t from = host::cam::offset_corner_modes().size();
    ui.press("Display").cancel();
    UI_WEDM_slug_checking_dialog(op);
    const std::vector<int> made(host::cam::offset_corner_modes().begin() + static_cast<std::ptrdiff_t>(from),
                                host::cam::offset_corner_modes().end());
    EXPECT_EQ(made, (std::vector<int>{given, given})) << "the lower and the upper boundary";
  }
}

TEST_F(WedmSlug, WarningsLowerFirstWhenAnOffsetFallsApart) {
  struct Case {
    bool lower_neck, upper_neck;
    std::vector<std::string> lines;
  };
  // Covers both boundaries falling apart, the upper one alone, and neither.
  const Case cases[] = {
      {true, true,
       {"Offset lower boundary results in more than one region.",
        "Offset upper boundary results in more than one region."}},
      {false, true, {"Offset upper boundary results in more than one region."}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    give(polygon(c.lower_neck ? kNeck : kSquare, op), polygon(c.upper_neck ? kNeck : kSquare, op, 30));
    const std::size_t messages = ui.messages().size();
    // An offset of 1 from both sides needs more than 2 of width. The neck vanishes, while each 10
    // x 10 square keeps a region of 8 x 8, so two regions remain.
    ui.set("Pass Number", "3").press("Display").cancel();  // offset 1: the neck (1 wide) closes
    EXPECT_EQ(UI_WEDM_slug_checking_dialog(op), -3);
    if (c.lines.empty()) {
      EXPECT_EQ(ui.messages().size(), messages);
    } else {
      // Both warnings arrive as lines of one message, so the count goes up by 1 even when two
      // boundaries fail.
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Warning: Slugs might be generated");
      EXPECT_EQ(ui.messages().back().lines, c.lines);
    }
  }
}

TEST_F(WedmSlug, PassLabelsAreSizedToThePasses) {
  give(polygon(kSquare, op));
  // 10 rough and 30 finish passes give 40 choices, far more than the three rows of the stepover
  // table, so the list follows the pass counts and goes into two digits.
  WEOP__set_rough_passes(op, 10);
  WEOP__set_finish_passes(op, 30);
  ui.cancel();
  UI_WEDM_slug_checking_dialog(op);
  const auto* pass = last().shown("Pass Number");
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->choices.size(), 40u);
  EXPECT_EQ(pass->choices.front(), "1");
  EXPECT_EQ(pass->choices.back(), "40");
  EXPECT_EQ(last().title, "Slug Checking");
  // The wire diameter is shown for information and cannot be changed in this dialog.
  EXPECT_FALSE(last().shown("Wire Diameter")->sensitive);
}

TEST_F(WedmSlug, WirePositionAndNeedUpdateComeBackOnEveryWayOut) {
  give(polygon(kSquare, op));
  struct Case {
    int wire;
    bool raise;
  };
  // Covers a position the dialog has to change, the same with an exception, and one that already
  // is what the dialog needs.
  for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(std::to_string(c.wire) + (c.raise ? " raised" : ""));
    WEOP__set_wire_pos(op, c.wire);
    const int marks = host::cam::need_update_marks();
    // -1 is not a wire position, so a step that never ran would be noticed below.
    int during = -1;
    bool update_during = true;
    // This step is called while the dialog is open, the only time the temporary settings can be
    // seen. It captures by reference, which holds because the dialog runs within the same turn of
    // the loop.
    ui.run("inside", [&] {
      during = WEOP__ask_wire_pos(op);
      update_during = PARAM_ask_need_update();
      if (c.raise) throw host::Error(4711, "raised inside the dialog", __FILE__, __LINE__);
    });
    // The exception ends the dialog by itself; a cancel queued behind it would be left over for
    // the next case.
    if (!c.raise) ui.cancel();
    if (c.raise) {
      EXPECT_THROW(UI_WEDM_slug_checking_dialog(op), host::Error);
    } else {
      UI_WEDM_slug_checking_dialog(op);
    }
    EXPECT_EQ(during, 1);
    // The need-update switch is off inside the dialog only when the position really had to change,
    // from 0 to 1. With 1 already set it stays on.
    EXPECT_EQ(update_during, c.wire == 1);
    EXPECT_EQ(WEOP__ask_wire_pos(op), c.wire);
    EXPECT_TRUE(PARAM_ask_need_update());
    EXPECT_EQ(host::cam::need_update_marks(), marks) << "the run's wire-position changes mark nothing";
    // The feature loaded for the dialog is gone after an exception too, not only after a cancel.
    EXPECT_EQ(OM_ask_pointer(op, ZQS::WEOP::geomAttId), nullptr);
  }
}

}  // namespace wedm_slug_tests
