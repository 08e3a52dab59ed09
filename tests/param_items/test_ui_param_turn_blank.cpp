// The "Select Blank" dialog of a turning boundary object: the entries each
// blank kind shows, the checks of typed dimensions, and undo unless OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "param_items/ui_param_bnd_geom.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "platform/guards.hpp"

namespace turn_blank_tests {

using ZQS::TURN_bnd;

// Each test stores attributes on `turning`, queues the user's steps on `ui`, then calls run() and
// reads the recorded dialogs and messages. The script must be complete before run(), because the
// dialog consumes it while it is up.
class TurnBlank : public host::testing::HostTest {
 protected:
  TURN_bnd parent{"TURNING_PARENT"};
  // Takes the address of `parent`, so it must stay declared after it: members are constructed in
  // declaration order.
  TURN_bnd turning{"TURNING_BND", &parent};
  UI_PARAM_s dialog{};

  void SetUp() override { dialog.param = &turning; }
  // Passes no geometry data and no boundary list. The test that reselects boundaries needs both
  // and calls the dialog function directly.
  int run() { return UI_PARAM_turn_blank_dialog(&dialog, 0, nullptr, nullptr); }
  // Unlabelled entries are dropped. That is why the kind radio, entry 0, is missing from the
  // expected lists and is checked by index or addressed as "@0".
  std::vector<std::string> labels(const host::DialogRecord& record) const {
    std::vector<std::string> out;
    for (const auto& e : record.at_show)
      if (!e.label.empty()) out.push_back(e.label);
    return out;
  }
};

TEST_F(TurnBlank, EntriesFollowTheBlankKind) {
  struct Case {
    int kind;
    std::vector<std::string> labels;
  };
  // The same stored diameter is labelled "Diameter" for kind 0 and "Outer Diameter" for kind 1.
  // Kind 2 has an edge count in place of both diameters, and kind 6 has no dimensions at all.
  const Case cases[] = {
      {0, {"Mounting Position", "Point location", "Length", "Diameter", "Inner Diameter", "Display Blank"}},
      {1, {"Mounting Position", "Point location", "Length", "Outer Diameter", "Inner Diameter", "Display Blank"}},
      {2, {"Mounting Position", "Point location", "Length", "Number of Edges", "Display Blank"}},
      {6,
       {"Automatic Positioning", "Reference Position", "Target Position", "Flip Direction", "Display Blank"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    turning.set_int(TURN_BND_BLANK_KIND, c.kind);
    turning.set_real(TURN_BND_LENGTH, 10);
    turning.set_real(TURN_BND_DIAMETER, 5);
    turning.set_real(TURN_BND_INNER_DIAMETER, 2);
    ui.cancel();
    EXPECT_EQ(run(), MT_ANSWER_CANCEL);
    const host::DialogRecord& shown = ui.dialogs().back();
    EXPECT_EQ(shown.title, "Select Blank");
    EXPECT_EQ(shown.help_context, "UI_CAM_TURN_BLANK");
    EXPECT_EQ(labels(shown), c.labels);
    // A polygon shows as a bar in the kind radio; the other kinds as themselves.
    const std::string expected_radio = c.kind == 1 ? "Tube Stock" : c.kind == 6 ? "From Workspace" : "Bar Stock";
    EXPECT_EQ(shown.at_show[0].value, expected_radio);
  }
}

TEST_F(TurnBlank, TypedDimensionsBelowTheToleranceKeepTheDialogOpen) {
  struct Case {
    int kind;
    double length, diameter, inner;
    std::string field;
  };
  // Each row zeroes a dimension that its kind requires and expects that field to be named. The bar
  // rows also leave the inner diameter at 0, yet the single message is about the other field, so a
  // bar accepts a zero bore.
  const Case cases[] = {
      {0, 0, 5, 0, "Length:"},
      {0, 10, 0, 0, "Diameter:"},
      {1, 10, 0, 2, "Outer Diameter:"},
      {1, 10, 5, 0, "Inner Diameter:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    turning.set_int(TURN_BND_BLANK_KIND, c.kind);
    turning.set_real(TURN_BND_LENGTH, c.length);
    turning.set_real(TURN_BND_DIAMETER, c.diameter);
    turning.set_real(TURN_BND_INNER_DIAMETER, c.inner);
    // Messages accumulate over the rows, so each row counts from here.
    const std::size_t before = ui.messages().size();
    // The refused OK leaves the dialog up, so the script needs the Cancel to close it. The answer
    // is therefore CANCEL, not OK.
    ui.ok().cancel();
    EXPECT_EQ(run(), MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.messages().size(), before + 1);
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Input validation");
    const std::vector<std::string> lines = {c.field, "The entered value is outside the allowed range.", "",
                                            "Enter a value larger than zero."};
    EXPECT_EQ(m.lines, lines);
  }
}

// No length or edge count is stored here, and OK still closes the dialog without a message.
TEST_F(TurnBlank, APolygonIsNotValidated) {
  turning.set_int(TURN_BND_BLANK_KIND, 2);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(turning.ask_int(TURN_BND_BLANK_KIND), 2);
}

TEST_F(TurnBlank, OkKeepsTheChangesAndCancelUndoesThemAll) {
  turning.set_int(TURN_BND_BLANK_KIND, 0);
  turning.set_real(TURN_BND_LENGTH, 10);
  turning.set_real(TURN_BND_DIAMETER, 5);
  // A new kind is written at once and rebuilds the dialog; Cancel restores the bar.
  ui.set("@0", "Tube Stock").set("Inner Diameter", "2").cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  // Counted before the second run adds its own records: one dialog as opened for the bar and one
  // rebuilt for the tube.
  EXPECT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(turning.ask_int(TURN_BND_BLANK_KIND), 0);
  EXPECT_EQ(turning.ask_real(TURN_BND_DIAMETER), 5);

  // Cancel put back kind 0 and diameter 5, so the same steps start from the same state. OK passes
  // the checks because the tube takes over length 10 and diameter 5 from the bar and gets 2 as its
  // inner diameter.
  ui.set("@0", "Tube Stock").set("Inner Diameter", "2").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(turning.ask_int(TURN_BND_BLANK_KIND), 1);
  EXPECT_EQ(turning.ask_real(TURN_BND_INNER_DIAMETER), 2);
}

// The fallback to a bar affects only what is shown: the length appears as 0 although 10 is stored,
// so OK is refused for the length, and after Cancel the object still has kind 3.
TEST_F(TurnBlank, FromCurveWithoutBoundariesOpensAsAnEmptyBar) {
  turning.set_int(TURN_BND_BLANK_KIND, 3);
  turning.set_real(TURN_BND_LENGTH, 10);
  ui.ok().cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  const host::DialogRecord& first = ui.dialogs().front();
  EXPECT_EQ(first.at_show[0].value, "Bar Stock");
  // Only the first character is compared, so the number of decimals in the field does not matter.
  EXPECT_EQ(first.shown("Length")->value.substr(0, 1), "0");
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines.front(), "Length:");
  EXPECT_EQ(turning.ask_int(TURN_BND_BLANK_KIND), 3);
}

TEST_F(TurnBlank, AnInheritedBlankOffersNeitherBarNorTubeNorReselection) {
  platform::PoolGuard pool{"parent boundaries"};
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_BLANK);
  CAMGEOM_append_item(list, 51);
  ASSERT_EQ(NCGEOM_write_bnd_list_of_type(&parent, list, 3004), 1);
  // Kind and boundaries are set on the parent alone. `turning` has no kind of its own and reads 3
  // through inheritance, which is what restricts the choices.
  parent.set_int(TURN_BND_BLANK_KIND, 3);
  ui.cancel();
  run();
  const host::DialogRecord& inherited = ui.dialogs().back();
  EXPECT_EQ(inherited.at_show[0].insensitive_choices, (std::vector<int>{0, 1}));
  const host::EntrySnapshot& curve_box = inherited.at_show[2];
  EXPECT_EQ(curve_box.choices, (std::vector<std::string>{"Reselect", "Edit"}));
  // Index 0 is "Reselect" in the choices above, so only "Edit" can be pressed.
  EXPECT_EQ(curve_box.insensitive_choices, (std::vector<int>{0}));

  // Storing a kind on `turning` itself ends the inheritance, and the radio then offers every kind
  // again.
  turning.set_int(TURN_BND_BLANK_KIND, 0);
  turning.set_real(TURN_BND_LENGTH, 10);
  turning.set_real(TURN_BND_DIAMETER, 5);
  ui.cancel();
  run();
  EXPECT_TRUE(ui.dialogs().back().at_show[0].insensitive_choices.empty());
}

TEST_F(TurnBlank, AutomaticPositioningLeavesNothingToPick) {
  turning.set_int(TURN_BND_BLANK_KIND, 6);
  turning.set_logical(TURN_BND_AUTO_POSITIONING, true);
  ui.cancel();
  run();
  const host::DialogRecord& shown = ui.dialogs().back();
  for (const char* label : {"Reference Position", "Target Position", "Flip Direction"}) {
    SCOPED_TRACE(label);
    // The entries are greyed, not removed: shown() has to find each one for this dereference to
    // work.
    EXPECT_FALSE(shown.shown(label)->sensitive);
  }
  // The toggle stays usable, so the user can switch back to picking positions.
  EXPECT_TRUE(shown.shown("Automatic Positioning")->sensitive);
}

TEST_F(TurnBlank, InheritingResetsTheAttributesOfTheCurrentKind) {
  parent.set_int(TURN_BND_BLANK_KIND, 0);
  parent.set_real(TURN_BND_LENGTH, 40);
  turning.set_int(TURN_BND_BLANK_KIND, 1);
  turning.set_real(TURN_BND_LENGTH, 10);
  turning.set_real(TURN_BND_INNER_DIAMETER, 3);
  // Called directly, without a dialog. The kind changes from 1 to the parent's 0, and the inner
  // diameter, which was set for the tube, must lose its own value as well.
  UI_PARAM_inherit_turn_blank(&turning);
  EXPECT_EQ(turning.ask_int(TURN_BND_BLANK_KIND), 0);
  EXPECT_EQ(turning.ask_real(TURN_BND_LENGTH), 40);
  // The state is checked instead of the value because the parent was never given an inner diameter
  // to compare with.
  EXPECT_EQ(turning.ask_state(TURN_BND_INNER_DIAMETER), ZQS::PARAM_STATE_INHERITED);
}

TEST_F(TurnBlank, APickedMountingPointIsStoredShownAndKeptOnOk) {
  turning.set_int(TURN_BND_BLANK_KIND, 0);
  turning.set_real(TURN_BND_LENGTH, 10);
  turning.set_real(TURN_BND_DIAMETER, 5);
  // Taken before the first run, so the comparison at the end covers the displays of both runs.
  const int displays = turning.blank_displays();
  ui.cancel();
  run();
  // Without a point there is nothing to display.
  EXPECT_EQ(ui.dialogs().back().at_show[3].insensitive_choices, (std::vector<int>{1}));

  ui.press("Select").point(1, 2, 3).press("Display").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  const ZQS::Tag point = turning.ask_tag(TURN_BND_MOUNT_POINT);
  EXPECT_NE(point, 0u);
  EXPECT_EQ(TOPR_last_displayed_point().point, point);
  EXPECT_EQ(TOPR_last_displayed_point().label, " MountPt");
  // at_show is the state when a dialog opens. "Reselect" in the last record therefore shows that
  // the dialog was rebuilt after the pick, since the script started from "Select".
  EXPECT_EQ(ui.dialogs().back().at_show[3].choices, (std::vector<std::string>{"Reselect", "Display"}));
  EXPECT_GT(turning.blank_displays(), displays + 2);
}

// Points are picked in the lathe plane: a new point keeps the Z of the
// point it replaces (the spindle origin's without one), and Reselect offers
// the present point first.
TEST_F(TurnBlank, PickedPointsKeepTheZOfThePointTheyReplace) {
  turning.set_int(TURN_BND_BLANK_KIND, 0);
  turning.set_real(TURN_BND_LENGTH, 10);
  turning.set_real(TURN_BND_DIAMETER, 5);
  auto z_of = [](ZQS::Tag point) {
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    return xyz[2];
  };
  // There is no earlier point, so the picked Z of 3 is dropped and the stored point gets Z 0.
  ui.press("Select").point(1, 2, 3).ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  const ZQS::Tag first = turning.ask_tag(TURN_BND_MOUNT_POINT);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(z_of(first), 0.0);
  ASSERT_FALSE(ui.picks().empty());
  EXPECT_EQ(ui.picks().back().cue, "Select workpiece positioning point");

  // The point to be replaced lies at Z 5, so picking (4, 4, 9) must give Z 5, neither the picked 9
  // nor the origin's 0.
  turning.set_tag(TURN_BND_MOUNT_POINT, host::geom::create_point({0, 0, 5}));
  ui.press("Reselect").point(4, 4, 9).ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(z_of(turning.ask_tag(TURN_BND_MOUNT_POINT)), 5.0);
  // Accepting what is offered takes the present point's place.
  const ZQS::Tag present = turning.ask_tag(TURN_BND_MOUNT_POINT);
  // The first OK accepts the offered point in the pick prompt, the second closes the blank dialog.
  ui.press("Reselect").ok().ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  double xyz[3];
  ES_ask_coordinates_of_point(turning.ask_tag(TURN_BND_MOUNT_POINT), xyz);
  double was[3];
  ES_ask_coordinates_of_point(present, was);
  // Coordinates are compared, not tags, so the check holds whether the point is reused or created
  // again.
  EXPECT_EQ(xyz[0], was[0]);
  EXPECT_EQ(xyz[1], was[1]);
}

// At namespace scope because the removal callback is a plain function pointer and cannot capture a
// counter. The test resets it before use.
int removals = 0;
int count_removal(UI_PARAM_s*, int, int, UI_PARAM_ci_geometry_data_s*) { return ++removals; }

TEST_F(TurnBlank, ReselectWritesTheListBackEvenWhenTheBoundaryDialogIsCancelled) {
  platform::PoolGuard pool{"blank boundaries"};
  RING_header_s* old_list = GM_create_list(pool.get(), GM_LIST_BLANK);
  CAMGEOM_append_item(old_list, 31);
  ASSERT_EQ(NCGEOM_write_bnd_list_of_type(&turning, old_list, 3004), 1);
  turning.set_int(TURN_BND_BLANK_KIND, 3);
  // The list the dialog hands on holds two boundaries the object does not have yet.
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_BLANK);
  CAMGEOM_append_item(list, 41);
  CAMGEOM_append_item(list, 42);
  int types[] = {3004};
  int colours[] = {7};
  const char* labels[] = {"Blank Boundaries"};
  UI_PARAM_ci_geometry_data_s data{};
  // One geometry type, so each of the three arrays holds one element. `data` only points to them,
  // and they must live through both dialog calls.
  data.count = 1;
  data.types = types;
  data.colours = colours;
  data.full_labels = labels;
  data.remove = count_removal;
  removals = 0;

  // The steps reach three windows in turn: OK answers the warning, Cancel closes the boundary
  // dialog, and the last OK closes the blank dialog.
  ui.press("Reselect").answer("OK").cancel().ok();
  EXPECT_EQ(UI_PARAM_turn_blank_dialog(&dialog, 0, &data, list), MT_ANSWER_OK);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().front().title, "Reselect");
  EXPECT_EQ(ui.messages().front().lines.front(), "All selected blank geometry objects will be removed!");
  EXPECT_EQ(removals, 1);
  // The object held one boundary and the list holds two. A count of 2 means the list replaced the
  // old boundary; appending would give 3. The callback only counts, so it has no part in this.
  EXPECT_EQ(NCGEOM_ask_count_bnds_of_type(&turning, 3004), 2);
  // The boundary dialog selected with flags 14 on the list.
  const host::DialogRecord* boundaries = nullptr;
  // The boundary dialog opens from within the blank dialog, so it is looked up by its title, which
  // comes from `full_labels`, and not by its position.
  for (const host::DialogRecord& d : ui.dialogs())
    if (d.title == "Blank Boundaries") boundaries = &d;
  ASSERT_NE(boundaries, nullptr);
  ASSERT_NE(boundaries->shown("Filter Type"), nullptr);
  EXPECT_EQ(boundaries->shown("Filter Type")->choices,
            (std::vector<std::string>{"Face Boundary", "Curve Boundary", "Point Boundary"}));

  // Declining the warning leaves the boundaries as they are.
  ui.press("Reselect").answer("Cancel").ok();
  // This call passes the list built with a single boundary. Had it been written back, the count
  // would fall to 1, so the 2 below shows that declining writes nothing.
  EXPECT_EQ(UI_PARAM_turn_blank_dialog(&dialog, 0, &data, old_list), MT_ANSWER_OK);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(NCGEOM_ask_count_bnds_of_type(&turning, 3004), 2);
}

}  // namespace turn_blank_tests
