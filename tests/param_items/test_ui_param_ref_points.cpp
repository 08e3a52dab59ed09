// Reference points, the clearance and lower limit planes and the smart
// object action: toggles and their buttons, points picked and shown, planes
// built (and thrown away when cancelled), and what Display, Specify and
// Info do with the references switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/clearance_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_ref_points.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace ref_points_tests {

using host::geom::TempDisplay;
using host::geom::Vec3;
using param_item_test::run_items;
using param_item_test::running_dialog;
using param_item_test::running_item;
using ZQS::PARAM;

// Ties one point item to everything the pick test checks about it. The label handed to run_items
// and the label on screen are separate fields because neither can be derived from the other:
// "##21From Point" shows as "From Point", and "GOHOME Point" shows as "Gohome Point".
struct PointRow {
  int id;
  const char* list_label;
  const char* toggle;  // as shown
  int use_attribute;
  int point_attribute;
  const char* cue;
  const char* text;  // beside a point just picked
};

// use_attribute holds the toggle as an integer and point_attribute holds the tag of the point. The
// blanks in the last column count, since the test compares the whole string: " ST " is what a pick
// draws, while Display draws " ST" for the same point.
const PointRow kPoints[] = {
    {4016, "##21From Point", "From Point", 27, 1205, "Select FROM Point", " FR"},
    {4017, "Start Point", "Start Point", 47, 1203, "Select Start Point", " ST "},
    {4018, "Return Point", "Return Point", 32, 1204, "Select Return Point", " RT "},
    {4019, "GOHOME Point", "Gohome Point", 34, 1206, "Select GOHOME Point", " GH "},
};

// Tests queue the user's steps first and then call run_items, which plays them; what was shown,
// picked or built is read back from the recorders afterwards. Those recorders keep growing during
// a test, so tests with several rounds either note a count beforehand or look at the last entry.
class RefPointsTest : public host::testing::HostTest {
 protected:
  // Counts dialogs from the start of the test, reshown ones included. An index past the end throws
  // from at(), which fails the test instead of reading a missing record.
  const host::DialogRecord& dialog(std::size_t k) { return ui.dialogs().at(k); }

  // The texts drawn in the graphics window, oldest first.
  static std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const TempDisplay& shape : host::geom::temp_displays())
      if (shape.kind == TempDisplay::Kind::Text) out.push_back(shape.text);
    return out;
  }
  // Counts what is displayed at the moment of the call, so shapes left from an earlier round count
  // too unless they were erased.
  static int shapes_of(TempDisplay::Kind kind) {
    int n = 0;
    for (const TempDisplay& shape : host::geom::temp_displays()) n += shape.kind == kind ? 1 : 0;
    return n;
  }

  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV};
};

// The four point items share one object but use different attributes, so a row that wrote to
// another row's attribute would show up as a missing point or a toggle that is already on.
TEST_F(RefPointsTest, APointIsPickedShownAndStoredThenOfferedForReselection) {
  for (const PointRow& row : kPoints) {
    SCOPED_TRACE(row.id);
    // Without this, the markers and texts of the previous row would satisfy the size check below
    // even if this row drew nothing.
    host::geom::clear_display_log();
    // A round adds two dialogs, the first showing and the one after the pick, so they are found at
    // before and before + 1.
    const std::size_t before = ui.dialogs().size();
    // The point step answers the pick that "Select" opens; the closing OK goes to the dialog when
    // it is shown again.
    ui.set(row.toggle, "on").press("Select").point(1, 2, 3).ok();
    ASSERT_EQ(run_items(&oper, {{row.id, row.list_label}}), MT_ANSWER_OK);

    // First showing: the toggle off greys "Select"; the toggle switched on
    // made it sensitive, or it could not have been pressed.
    const host::DialogRecord& first = dialog(before);
    ASSERT_EQ(param_item_test::inputs(first.at_show).size(), 2u);
    EXPECT_EQ(first.at_show[0].kind, MT_KIND_TOGGLE);
    EXPECT_EQ(first.at_show[0].label, row.toggle);
    EXPECT_EQ(first.at_show[0].value, "off");
    EXPECT_EQ(first.at_show[1].kind, MT_KIND_BUTTON);
    EXPECT_EQ(first.at_show[1].label, "Select");
    EXPECT_FALSE(first.at_show[1].sensitive);

    // Shown again after the pick: the button offers to reselect.
    const host::DialogRecord& second = dialog(before + 1);
    EXPECT_EQ(second.at_show[0].value, "on");
    EXPECT_EQ(second.at_show[1].label, "Reselect");
    EXPECT_TRUE(second.at_show[1].sensitive);

    EXPECT_EQ(ui.picks().back().cue, row.cue);
    const ZQS::Tag point = oper.ask_tag(row.point_attribute);
    // Stops here when nothing was stored, because tag 0 names no point whose coordinates could be
    // asked.
    ASSERT_NE(point, 0u);
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    EXPECT_EQ(Vec3::from(xyz).x, 1.0);
    EXPECT_EQ(Vec3::from(xyz).z, 3.0);
    EXPECT_EQ(oper.ask_int(row.use_attribute), 1);

    // A marker and the item's text at the point.
    const auto& shown = host::geom::temp_displays();
    ASSERT_GE(shown.size(), 2u);
    // The marker is drawn before its text, so the text is the last shape and the marker the one
    // before it. Swapping the two drawing calls would break these lines.
    const TempDisplay& marker = shown[shown.size() - 2];
    const TempDisplay& text = shown.back();
    EXPECT_EQ(marker.kind, TempDisplay::Kind::Markers);
    EXPECT_EQ(marker.points.at(0).y, 2.0);
    EXPECT_EQ(text.kind, TempDisplay::Kind::Text);
    EXPECT_EQ(text.text, row.text);
    // 0.125 is a power of two and held exactly in a double, so a plain equality is enough.
    EXPECT_EQ(text.scale, 0.125);
    // Leaves the object with this toggle off again; the picked point stays stored.
    oper.set_int(row.use_attribute, 0);
  }
}

// Separates two moments: the button follows the toggle while the dialog is open, and the attribute
// is looked at after OK.
TEST_F(RefPointsTest, TheToggleGreysItsButtonAtOnceAndItsValueIsStoredOnlyWhenChanged) {
  struct Case {
    std::vector<std::string> values;  // set in turn
    bool sensitive;
    int stored;
  };
  // In the second case the toggle ends where it began, so the button is grey again and the
  // attribute is still 0. The third sets "off" on a toggle that is already off, which must not
  // disturb the "on" after it.
  const Case cases[] = {{{"on"}, true, 1}, {{"on", "off"}, false, 0}, {{"off", "on"}, true, 1}};
  for (const Case& c : cases) {
    // The earlier round may have left 1 here, and the cases assume a toggle that starts off.
    oper.set_int(27, 0);
    for (const std::string& v : c.values) ui.set("From Point", v);
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{4016, "##21From Point"}}), MT_ANSWER_OK);
    // Read from the state at closing, since the state at showing was recorded before the scripted
    // changes.
    EXPECT_EQ(ui.dialogs().back().closed("Select")->sensitive, c.sensitive);
    EXPECT_EQ(oper.ask_int(27), c.stored);
  }
  // A use attribute that is on shows the toggle on; an unchanged toggle writes nothing.
  PARAM group{"MILL_GEOM", CAM_CLASS_NCGRP};
  // OK with no other step: the group had no value of its own before, so has_own would reveal even
  // a write of the same value.
  ui.ok();
  ASSERT_EQ(run_items(&group, {{4016, "##21From Point"}}), MT_ANSWER_OK);
  EXPECT_FALSE(group.has_own(27));
  // A nonzero number other than 1 also counts as on. The 5 shows as "on", and after OK the
  // attribute reads 1.
  oper.set_int(27, 5);
  ui.ok();
  ASSERT_EQ(run_items(&oper, {{4016, "##21From Point"}}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().at_show[0].value, "on");
  EXPECT_EQ(oper.ask_int(27), 1);
}

// Starts with a point stored and its toggle on, so a cancelled pick has something to lose.
TEST_F(RefPointsTest, ACancelledPickAnswersCancelAndKeepsThePoint) {
  const tag_t kept = host::geom::create_point({4, 5, 6});
  oper.set_tag(1203, kept);
  oper.set_int(47, 1);
  int answer = 0;
  // Activate is called directly from inside the running dialog because its return value cannot be
  // seen by pressing the button. The cancel step answers the pick that this call opens, and the OK
  // after it closes the dialog.
  ui.run("activate Start Point", [&] { answer = UI_PARAM__act_start(&running_dialog()->head, running_item(4017), 0); })
      .cancel()
      .ok();
  ASSERT_EQ(run_items(&oper, {{4017, "Start Point"}}), MT_ANSWER_OK);
  EXPECT_EQ(answer, MT_ANSWER_CANCEL);
  EXPECT_EQ(oper.ask_tag(1203), kept);
  // A point was there from the start, so the button offers to reselect without any pick having
  // succeeded.
  EXPECT_EQ(ui.dialogs().back().at_show[1].label, "Reselect");
  // The kept point is not drawn again either.
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

// ---- planes and the smart object action ----------------------------------------------------

const param_item_test::ItemList kAllReferences = {
    {4016, "##21From Point"},   {4017, "Start Point"},       {4018, "Return Point"}, {4019, "GOHOME Point"},
    {4020, "Clearance Plane"}, {4021, "Lower Limit Plane"}, {4023, "Smart Object Action"}};

// A point and a plane are stored while their toggles stay off, which proves that the toggle
// decides whether a reference takes part, not the presence of a tag.
TEST_F(RefPointsTest, WithNoToggleOnTheActionShowsListsAndAsksNothing) {
  oper.set_tag(1205, host::geom::create_point({1, 1, 1}));
  oper.set_tag(1200, host::geom::create_plane({0, 0, 5}, {0, 0, 1}));
  int answer = 0;
  ui.press("Display").press("Info").press("Specify");
  // The pressed buttons above show the effects; this direct call gets at the answer as well, which
  // must be OK even though there was nothing to do.
  ui.run("specify with nothing on", [&] {
    auto* data = static_cast<UI_PARAM_ci_smart_action_data_s*>(running_item(4023)->data);
    // The action is the position in the row of choices: 0 is "Display", 1 is "Specify", 2 is
    // "Info".
    data->action = 1;
    answer = UI_PARAM__act_smart_action(&running_dialog()->head, running_item(4023), data->row_index);
  });
  ui.ok();
  ASSERT_EQ(run_items(&oper, kAllReferences), MT_ANSWER_OK);
  EXPECT_EQ(answer, MT_ANSWER_OK);
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_TRUE(host::listing_lines().empty());
  EXPECT_TRUE(ui.picks().empty());
  EXPECT_TRUE(ui.builders().empty());
  // The row: a label and the three buttons.
  const auto& shown = ui.dialogs().front().at_show;
  const auto* label = ui.dialogs().front().shown("All selected items");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, MT_KIND_LABEL);
  // The row of buttons is the entry straight after its label, hence index + 1.
  EXPECT_EQ(shown.at(static_cast<std::size_t>(label->index) + 1).choices,
            (std::vector<std::string>{"Display", "Specify", "Info"}));
}

// One press of Specify walks through both references that are on: first the pick, then the plane
// dialog. Cancelling the pick must not end the walk, and the action's mark follows the outcome of
// the plane dialog.
TEST_F(RefPointsTest, SpecifyAsksTheFromPointThenBuildsTheClearancePlaneEvenAfterACancelledPick) {
  // The trace is how the test learns the tag of the new plane. In the refused case the attribute
  // stays 0, so the tag could not be read from there.
  ctx().setDebugFlag("SO", true);
  struct Case {
    bool plane_ok;
    bool modified;
  };
  // The refused case has to come first. Both rounds use the same object, and a plane stored by the
  // accepted case would make the later check for tag 0 fail.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.plane_ok);
    // 9 is neither of the expected marks, so a step that did not run cannot pass for a result.
    unsigned char modified = 9;
    const std::size_t picks = ui.picks().size(), builders = ui.builders().size();
    // The order of the answers matters: cancel goes to the point pick and builder to the plane
    // dialog that follows it.
    ui.set("From Point", "on").set("Clearance", "on").press("Specify").cancel().builder(c.plane_ok);
    // The mark belongs to an item of the running dialog, so it is copied out before OK closes that
    // dialog.
    ui.run("read the action's mark", [&] { modified = running_item(4023)->modified; }).ok();
    ASSERT_EQ(run_items(&oper, kAllReferences), MT_ANSWER_OK);

    ASSERT_EQ(ui.picks().size(), picks + 1);
    EXPECT_EQ(ui.picks().back().cue, "Select FROM Point");
    ASSERT_EQ(ui.builders().size(), builders + 1);
    EXPECT_EQ(ui.builders().back().class_name, "UICOMP_plane_dialog");
    EXPECT_EQ(modified, c.modified ? 1 : 0);
    // The cancelled pick left no point, yet the toggles below are stored as on.
    EXPECT_EQ(oper.ask_tag(1205), 0u);
    EXPECT_EQ(oper.ask_int(27), 1);
    EXPECT_EQ(oper.ask_int(220), 1);

    // The trace names the plane made for the dialog.
    ASSERT_FALSE(ctx().log().empty());
    const std::string& trace = ctx().log().back();
    // rfind with position 0 can match at the very start alone, which makes this a test of the
    // prefix.
    EXPECT_EQ(trace.rfind("SO plane tag of UICOMP_plane (ui_param_ci_clearance) is ", 0), 0u) << trace;
    // The tag is the text after the last blank: a trace ending in "is 57" gives 57.
    const tag_t plane = static_cast<tag_t>(std::stoul(trace.substr(trace.rfind(' ') + 1)));
    const auto& doomed = host::geom::logged_for_deletion();
    // An accepted plane is stored and must stay out of the deletion log. A refused one was already
    // created for the dialog, so it has to be logged for deletion and must not be stored.
    if (c.plane_ok) {
      EXPECT_EQ(oper.ask_tag(1200), plane);
      EXPECT_TRUE(std::find(doomed.begin(), doomed.end(), plane) == doomed.end());
    } else {
      EXPECT_EQ(oper.ask_tag(1200), 0u);
      EXPECT_TRUE(std::find(doomed.begin(), doomed.end(), plane) != doomed.end());
    }
    // Both rounds begin with the toggles off, so that the scripted "on" is a real change each
    // time.
    oper.set_int(27, 0);
    oper.set_int(220, 0);
  }
}

// The item is run alone, so its label is entry 0 and the row of buttons entry 1. Choice 1 is
// "Specify"; the same row on the operation has no grey choice.
TEST_F(RefPointsTest, SpecifyIsGreyForAnNcOptimisationProgram) {
  PARAM program{"PROGRAM", CAM_CLASS_NCOPTIM};
  for (PARAM* object : {&oper, &program}) {
    ui.ok();
    ASSERT_EQ(run_items(object, {{4023, "Smart Object Action"}}), MT_ANSWER_OK);
    const auto& row = ui.dialogs().back().at_show.at(1);
    EXPECT_EQ(row.insensitive_choices, object == &program ? std::vector<int>{1} : std::vector<int>{});
  }
}

// Both actions must follow the order of the items in the list and skip a reference whose toggle is
// on but whose tag is missing.
TEST_F(RefPointsTest, DisplayAndInfoShowEveryReferenceSwitchedOnInOrder) {
  oper.set_tag(1205, host::geom::create_point({1, 2, 3}));
  oper.set_tag(1203, host::geom::create_point({4, 5, 6}));
  oper.set_tag(1200, host::geom::create_plane({0, 0, 10}, {0, 0, 1}));
  // Height and normal both differ from the clearance plane, so mixing up the two planes would show
  // in the listing.
  oper.set_tag(1201, host::geom::create_plane({0, 0, -2}, {1, 0, 0}));
  // 27, 47 and 32 switch on the From, Start and Return points, 220 the clearance plane and 226 the
  // lower limit plane. The Gohome toggle, 34, stays off.
  for (int use : {27, 47, 32, 220, 226}) oper.set_int(use, 1);
  ui.press("Display").press("Info").ok();
  ASSERT_EQ(run_items(&oper, kAllReferences), MT_ANSWER_OK);

  // The Return point is switched on but there is none: nothing for it.
  EXPECT_EQ(texts(), (std::vector<std::string>{" FR", " ST", " ClP", " Llp"}));
  EXPECT_EQ(shapes_of(TempDisplay::Kind::Markers), 2);
  EXPECT_EQ(shapes_of(TempDisplay::Kind::Plane), 2);
  for (const TempDisplay& shape : host::geom::temp_displays())
    if (shape.kind == TempDisplay::Kind::Plane) { EXPECT_EQ(shape.scale, 0.3); }

  // A separator stands between entries and not after the last: four entries, three separators. A
  // plane takes two lines, its point and its normal, with no separator between them.
  const std::vector<std::string> expected = {
      "FROM pt.:  X = 1.000000  Y = 2.000000  Z = 3.000000",
      LISTWIN_kSeparatorDouble,
      "Start pt.:  X = 4.000000  Y = 5.000000  Z = 6.000000",
      LISTWIN_kSeparatorDouble,
      "Clear plane pt.:  X = 0.000000  Y = 0.000000  Z = 10.000000",
      "Clear pl norm.:  I = 0.000000  J = 0.000000  K = 1.000000",
      LISTWIN_kSeparatorDouble,
      "Lower limit pt.:  X = 0.000000  Y = 0.000000  Z = -2.000000",
      "Lower limit norm.:  I = 1.000000  J = 0.000000  K = 0.000000",
  };
  EXPECT_EQ(host::listing_lines(), expected);
  // One opening of the listing device per entry.
  EXPECT_EQ(host::listing_device_opened(), 4);
}

// The object's own plane lies at height 10 and the listed one at 50, so the height drawn and
// listed tells which of the two was used.
TEST_F(RefPointsTest, APlaneOfTheClearanceGeometryComesBeforeTheClearancePlane) {
  const tag_t own = host::geom::create_plane({0, 0, 10}, {0, 0, 1});
  const tag_t listed = host::geom::create_plane({0, 0, 50}, {0, 0, 1});
  struct Case {
    const char* what;
    ZQS::Cam::ClrgeomList list;
    double height;
  };
  // The listed plane wins when it is the first entry and really is a plane object. An entry that
  // merely carries the plane kind falls back to 10, and so does a plane in second place.
  const Case cases[] = {
      {"no list", {}, 10.0},
      {"a plane entry first", {std::make_shared<ZQS::Cam::ClrgeomPlane>(listed)}, 50.0},
      {"a kind 20 entry that is no plane", {std::make_shared<ZQS::Cam::Clrgeom>(ZQS::Cam::CLRGEOM_KIND_PLANE)}, 10.0},
      {"a plane entry after another", {std::make_shared<ZQS::Cam::Clrgeom>(7),
                                       std::make_shared<ZQS::Cam::ClrgeomPlane>(listed)}, 10.0},
  };
  oper.set_tag(1200, own);
  oper.set_int(220, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAM_set_clrgeom_list(&oper, c.list);
    // Both recorders must be emptied for each case, or the count of one plane and the look at the
    // first line would see the round before.
    host::clear_listing();
    DSS_TEMP_erase_temp_display();
    ui.press("Display").press("Info").ok();
    ASSERT_EQ(run_items(&oper, {{4020, "Clearance Plane"}, {4023, "Smart Object Action"}}), MT_ANSWER_OK);
    ASSERT_EQ(shapes_of(TempDisplay::Kind::Plane), 1);
    EXPECT_EQ(host::geom::temp_displays().front().points.at(0).z, c.height);
    ASSERT_FALSE(host::listing_lines().empty());
    // Five characters are compared: 50.0 becomes "50.000000" and is cut to "50.00", so the search
    // is for "Z = 50.00".
    EXPECT_NE(host::listing_lines().front().find("Z = " + std::to_string(c.height).substr(0, 5)), std::string::npos)
        << host::listing_lines().front();
  }
}

// Calls activate directly to see its answer and the item's mark together, once with the plane
// dialog accepted and once with it refused.
TEST_F(RefPointsTest, TheLowerLimitActivateBuildsItsPlaneAndMarksTheItem) {
  struct Case {
    bool ok;
    int answer;
    unsigned char modified;
  };
  for (const Case c : {Case{true, MT_ANSWER_OK, 1}, Case{false, MT_ANSWER_CANCEL, 0}}) {
    // The accepted round stores a plane, which would make the refused round look as if it had
    // stored one.
    oper.set_tag(1201, 0);
    int answer = 0;
    unsigned char modified = 9;
    ui.run("activate Lower Limit", [&] {
        answer = UI_PARAM__act_low_limit(&running_dialog()->head, running_item(4021), 0);
        // Read right after the call, while the item still belongs to a running dialog.
        modified = running_item(4021)->modified;
      })
        .builder(c.ok)
        .ok();
    ASSERT_EQ(run_items(&oper, {{4021, "Lower Limit Plane"}}), MT_ANSWER_OK);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(modified, c.modified);
    EXPECT_EQ(oper.ask_tag(1201) != 0, c.ok);
    // This item has a single input, where a point item shows two.
    EXPECT_EQ(param_item_test::inputs(ui.dialogs().back().at_show).size(), 1u);
  }
}

}  // namespace ref_points_tests
