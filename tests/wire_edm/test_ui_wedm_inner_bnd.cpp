// Inner boundaries: the item's buttons, picking a boundary in "Create Inner
// Boundary" (the tolerance check of a pick), Edit Inner Boundary's removal of
// the last boundary, a cancelled Select, and stored custom data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/classic_boundary.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace wedm_inner_tests {

using wedm_test::WedmTest;

// Draws the geometry that the tests pick from and reads back what the dialogs stored. In each test
// that plays a script, the answers are queued on `ui` first and then consumed by `run`, so a
// script has to be complete before the run that plays it.
class WedmInner : public WedmTest {
 protected:
  WedmInner() {
    // A square of four lines, 10 x 10, at height 0, around (100, 100).
    const host::geom::Vec3 p[4] = {{100, 100, 0}, {110, 100, 0}, {110, 110, 0}, {100, 110, 0}};
    // The end index wraps, so L4 runs from p[3] = (100, 110) back to p[0] = (100, 100) and closes
    // the square. The names L1 to L4 are the ones pick_square asks for.
    for (int k = 0; k < 4; ++k) host::geom::create_line(p[k], p[(k + 1) % 4], "L" + std::to_string(k + 1));
  }
  // The operation's inner boundaries: member counts and the first member's intol.
  std::vector<int> inner_members(double* first_intol = nullptr) {
    // The boundaries are read into a ring of their own, which has to be deleted before returning;
    // only plain counts leave the method.
    RING_header_s* ring = BND_classic_create_part_geometry();
    WE_read_inner_bnd(op, ring);
    std::vector<int> counts;
    for (RING_node_s* n = ring->first; n; n = n->next) {
      RING_header_s* b = BND_boundary_of_node(n);
      counts.push_back(RING_count(b));
      // Each boundary with member data overwrites the value, so with several boundaries the last
      // one wins. Without any such data it stays as the caller set it.
      if (first_intol && b->first)
        if (const APP_BND_MEMBER* d = BND_classic_member_app_data(b->first)) *first_intol = d->intol;
    }
    BND_classic_delete_part_geometry(ring);
    return counts;
  }
  // Each pick point is the middle of its line, for example (105, 100) on L1, which runs from (100,
  // 100) to (110, 100), so no pick falls on a corner shared by two lines.
  void pick_square() { ui.pick("L1", 105, 100, 0).pick("L2", 110, 105, 0).pick("L3", 105, 110, 0).pick("L4", 100, 105, 0); }
  // Finds the row of buttons by its first choice, in the state the last dialog had when it was
  // shown. Null means no such row, so a test asserts on it before reading the choices.
  const host::EntrySnapshot* buttons() {
    for (const auto& e : last().at_show)
      if (!e.choices.empty() && e.choices[0] == "Edit") return &e;
    return nullptr;
  }
};

TEST_F(WedmInner, SelectPicksABoundaryAndRefusesAZeroIntol) {
  ui.ok();
  EXPECT_EQ(run({{4140, ""}}), MT_ANSWER_OK);
  ASSERT_NE(buttons(), nullptr);
  EXPECT_EQ(buttons()->choices, (std::vector<std::string>{"Edit", "Select", "Display"}));
  // With no inner boundary yet, Edit (0) and Display (2) have nothing to work on; Select is the
  // one button left usable.
  EXPECT_EQ(buttons()->insensitive_choices, (std::vector<int>{0, 2}));

  // Counted before the run, so that the check below sees exactly the one message the refused pick
  // adds.
  const std::size_t messages = ui.messages().size();
  ui.press("Select").expect("Create Inner Boundary").set("Tolerances", "on").set("Intol", "0").set("Outtol", "0.001");
  ui.pick("L1", 105, 100, 0);  // refused: intol 0
  ui.set("Intol", "0.001");    // the length tolerance: accepted
  // L1 is picked again with the rest, because the refused pick added no member; the boundary ends
  // with 4 members, not 5.
  pick_square();
  // The first OK accepts Create Inner Boundary, the second the dialog that holds the item.
  ui.ok();
  ui.ok();
  EXPECT_EQ(run({{4140, ""}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(ui.messages().back().title, "Invalid Parameters");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Intol must be positive"});
  // A start value that no accepted tolerance can have: if no member data were found, the
  // comparison with 0.001 would fail.
  double intol = -1;
  EXPECT_EQ(inner_members(&intol), std::vector<int>{4});
  EXPECT_DOUBLE_EQ(intol, 0.001);
  EXPECT_NE(op->ask_tag(WEOP_ATT_INNER_BND), 0u);
  EXPECT_EQ(buttons()->choices[1], "Reselect");
  EXPECT_TRUE(buttons()->insensitive_choices.empty());
}

TEST_F(WedmInner, CancelledSelectLeavesTheInnerBoundaries) {
  ui.press("Select").expect("Create Inner Boundary");
  pick_square();
  ui.ok().ok();
  run({{4140, ""}});
  // The tag itself is kept, since a boundary rewritten with equal contents could pass a check of
  // the member count alone.
  const std::uint32_t before = op->ask_tag(WEOP_ATT_INNER_BND);
  ui.press("Reselect").answer("OK").expect("Create Inner Boundary");
  // One line is picked before the cancel, so there is a half-made boundary that must not reach the
  // operation.
  ui.pick("L1", 105, 100, 0).cancel();
  ui.ok();
  run({{4140, ""}});
  EXPECT_EQ(op->ask_tag(WEOP_ATT_INNER_BND), before);
  EXPECT_EQ(inner_members(), std::vector<int>{4});
}

TEST_F(WedmInner, EditStoresStockAndRemovingTheLastWritesNone) {
  ui.press("Select").expect("Create Inner Boundary");
  pick_square();
  ui.ok().ok();
  run({{4140, ""}});
  // Edit: a stock of 0.2 stored on OK.
  ui.press("Edit").expect("Edit Inner Boundary").set("Stock", "on").set("@5", "0.2").ok();
  ui.ok();
  EXPECT_EQ(run({{4140, ""}}), MT_ANSWER_OK);
  RING_header_s* ring = BND_classic_create_part_geometry();
  WE_read_inner_bnd(op, ring);
  // Asserted because the next line reads `ring->first`, which an empty ring would not have.
  ASSERT_EQ(RING_count(ring), 1);
  const APP_BND* data = BND_classic_app_data(BND_boundary_of_node(ring->first));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->use_stock, 1);
  EXPECT_DOUBLE_EQ(data->stock, 0.2);
  BND_classic_delete_part_geometry(ring);
  // Remove the only boundary: accepted at once, none written.
  ui.press("Edit").expect("Edit Inner Boundary").press("Remove");
  // One OK is enough for the item's dialog: removing the last boundary closes Edit Inner Boundary
  // without an OK of its own.
  ui.ok();
  EXPECT_EQ(run({{4140, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(op->ask_tag(WEOP_ATT_INNER_BND), 0u);
  EXPECT_TRUE(inner_members().empty());
}

TEST_F(WedmInner, OnlyChangedValuesAreWritten) {
  ui.press("Select").expect("Create Inner Boundary");
  pick_square();
  ui.ok().ok();
  run({{4140, ""}});
  ui.press("Edit").expect("Edit Inner Boundary").set("Tolerances", "on").set("Intol", "0.01").set("Outtol", "0.02").ok();
  ui.ok();
  run({{4140, ""}});
  // Within the length tolerance (0.001) of what the boundary holds: not written.
  ui.press("Edit").expect("Edit Inner Boundary").set("Intol", "0.0105").ok();
  // The change is 0.0105 - 0.01 = 0.0005, which is below 0.001, so the stored intol must still be
  // 0.01 after both OKs.
  ui.ok();
  run({{4140, ""}});
  RING_header_s* ring = BND_classic_create_part_geometry();
  WE_read_inner_bnd(op, ring);
  const APP_BND* data = BND_classic_app_data(BND_boundary_of_node(ring->first));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->use_tolerances, 1);
  EXPECT_DOUBLE_EQ(data->intol, 0.01) << "the small change is not written";
  EXPECT_DOUBLE_EQ(data->outtol, 0.02);
  BND_classic_delete_part_geometry(ring);
}

TEST_F(WedmInner, DisplayAnswersCancelAndAnUnknownButtonIsAnInternalError) {
  ui.press("Select").expect("Create Inner Boundary");
  pick_square();
  ui.ok().ok();
  run({{4140, ""}});
  // Sets the item up without playing a dialog, so that `activate` can be called with a button
  // number chosen by the test.
  wedm_test::WedmDirect item(op, 4140);
  auto* data = static_cast<UI_WEDM_geom_s*>(item.item.data);
  ASSERT_NE(data, nullptr);
  // Buttons count from 0 in the order Edit, Select, Display, so 2 is Display.
  data->button = 2;
  EXPECT_EQ(item.resolved.ops.activate(&item.dialog->head, &item.item, 0), -3);
  EXPECT_EQ(item.item.modified, 0);
  // Past the three buttons, so no branch for a known button can take it.
  data->button = 7;
  try {
    item.resolved.ops.activate(&item.dialog->head, &item.item, 0);
    // Reached only if `activate` returns; without it a missing error would let the test pass.
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_NE(e.message().find("Incorrect type encountered."), std::string::npos) << e.message();
  }
  EXPECT_EQ(inner_members(), std::vector<int>{4}) << "nothing written";
}

}  // namespace wedm_inner_tests
