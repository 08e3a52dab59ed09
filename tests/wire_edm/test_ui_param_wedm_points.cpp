// The avoidance point items of wire-EDM operation dialogs: statuses read and
// written, the Lead In and Lead Out items by cut type, specifying points
// (the point dialog and the smart-point picker), markers while the dialog
// is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/param_writes.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace wedm_point_tests {

using wedm_test::WedmDirect;
using wedm_test::WedmTest;

// Counts the displays of the marker kind that exist at this moment. The tests call it inside a
// dialog and after it, to see markers appear and go.
std::size_t markers_now() {
  std::size_t n = 0;
  for (const auto& t : host::geom::temp_displays())
    if (t.kind == host::geom::TempDisplay::Kind::Markers) ++n;
  return n;
}

tag_t wedm_point_at(double x, double y, double z) {
  return POINT_create_extracted(host::geom::create_point(host::geom::Vec3{x, y, z}), 2);
}

class WedmPoints : public WedmTest {};

TEST_F(WedmPoints, PointIndexesOfTheItems) {
  // The indexes do not follow the ids: 4067 and 4068 come before 4065 and 4066. Tab Points has no
  // index of its own and gives -1.
  const std::pair<int, int> rows[] = {{4063, 0}, {4064, 1}, {4067, 2}, {4068, 3}, {4065, 4}, {4066, 5}, {4069, -1}};
  for (const auto& [id, index] : rows) EXPECT_EQ(UI_WEDM_avoid_point_index(id), index) << id;
}

TEST_F(WedmPoints, StatusRoundTrip) {
  struct Case {
    int stored;
    bool point;
    const char* toggle;  // null: left as shown
    bool shown_on, shown_sensitive;
    int written;
  };
  // The toggle is on for status 1 and off but usable for 2, provided there is a point. Status 1
  // without a point, and the values 7 and -1, load as off and insensitive, and OK writes them back
  // as 0.
  const Case cases[] = {
      {0, false, nullptr, false, false, 0}, {1, true, nullptr, true, true, 1}, {2, true, nullptr, false, true, 2},
      {1, true, "off", true, true, 2},      {2, true, "on", false, true, 1},   {1, false, nullptr, false, false, 0},
      {7, true, nullptr, false, false, 0},  {-1, true, nullptr, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.toggle ? c.toggle : ""));
    op->set_int(47, c.stored);
    // Set in each round, also to null, so that the point of an earlier case does not make the
    // toggle usable.
    op->set_tag(1203, c.point ? wedm_point_at(5, 5, 30) : NULL_TAG);
    if (c.toggle) ui.set("Thread Hole", c.toggle);
    ui.ok();
    EXPECT_EQ(run({{4064, ""}}), MT_ANSWER_OK);
    const auto* toggle = last().shown("Thread Hole");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->value == "on", c.shown_on);
    EXPECT_EQ(toggle->sensitive, c.shown_sensitive);
    // The button stays usable without a point, since it is the way to get one.
    EXPECT_TRUE(last().shown("Specify")->sensitive);
    EXPECT_EQ(op->ask_int(47), c.written);
  }
}

TEST_F(WedmPoints, LeadOutAndLeadInFollowTheCutType) {
  struct Case {
    int cut_type;
    bool lead_in, lead_out;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, false}, Case{3, true, true}}) {
    SCOPED_TRACE(c.cut_type);
    op->wire_cut_type = c.cut_type;
    // 936 and 953 hold status and point of Lead Out, 935 and 952 those of Lead In. Both start as
    // on with a point, so that the cut type alone can switch them off.
    op->set_int(936, 1);
    op->set_tag(953, wedm_point_at(1, 1, 0));
    op->set_int(935, 1);
    op->set_tag(952, wedm_point_at(2, 2, 0));
    ui.ok();
    EXPECT_EQ(run({{4065, ""}, {4066, ""}}), MT_ANSWER_OK);
    const auto& shown = param_item_test::inputs(last().at_show);
    // Toggle and button of Lead In come first, then those of Lead Out, as the items are listed;
    // the indexes below depend on it.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].sensitive, c.lead_in);
    EXPECT_EQ(shown[1].sensitive, c.lead_in);
    EXPECT_EQ(shown[2].sensitive, c.lead_out);
    EXPECT_EQ(shown[3].sensitive, c.lead_out);
    EXPECT_EQ(shown[2].value == "on", c.lead_out) << "Lead Out loads off unless cut type 3";
    // Lead Out loads as off for cut types 0 to 2, and OK then writes that state, so the stored 1
    // becomes 0.
    EXPECT_EQ(op->ask_int(936), c.lead_out ? 1 : 0);
  }
}

TEST_F(WedmPoints, LeadInPickerCancelledAnswersBackAndWritesNothing) {
  op->wire_cut_type = 3;
  PARAM_clear_writes();
  ui.cancel();  // the smart-point picker
  {
    // The item is driven by hand, load before activate, because run returns the answer of the
    // whole dialog and not that of a single press.
    WedmDirect item(op, 4065);
    item.resolved.ops.load(&item.dialog->head, &item.item);
    EXPECT_EQ(item.resolved.ops.activate(&item.dialog->head, &item.item, 0), UI_CAM_kAnswerBack);
  }
  EXPECT_TRUE(PARAM_ask_writes().empty());
  // A point: status 1 and the point at once, before the dialog's OK.
  ui.press("Specify#1").point(7, 8, 9).cancel();
  EXPECT_EQ(run({{4065, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(op->ask_int(935), 1);
  double at[3] = {};
  ES_ask_coordinates_of_point(op->ask_tag(952), at);
  EXPECT_EQ((std::vector<double>{at[0], at[1], at[2]}), (std::vector<double>{7, 8, 9}));
}

TEST_F(WedmPoints, ThreadHoleSpecifiedThroughThePointDialogWithASystemDefinedAxis) {
  // The 9 is a value that cannot pass: the callback sets the count to 0 before counting, so a
  // callback that is not reached fails the check below.
  std::size_t markers_in_dialog = 0, cones = 9;
  ui.press("Specify").set("@0", "Existing Point").point(10, 20, 30).run("picked", [&] {
    markers_in_dialog = markers_now();
    cones = 0;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::ConeHeads) ++cones;
  }).ok();
  std::size_t markers_back = 0;
  // This callback belongs to the item dialog after the point dialog has closed, where one marker
  // must be left for the toggle that is now on.
  ui.run("back in the item dialog", [&] { markers_back = markers_now(); }).ok();
  EXPECT_EQ(run({{4064, ""}}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[1].title, "Thread Hole");
  EXPECT_EQ(ui.dialogs()[1].cue, "Specify thread hole");
  EXPECT_EQ(markers_in_dialog, 1u);
  EXPECT_EQ(cones, 0u) << "System Defined shows no cone head";
  EXPECT_EQ(markers_back, 1u) << "the toggle's marker";
  EXPECT_EQ(markers_now(), 0u) << "every marker gone when the dialog closes";
  EXPECT_EQ(op->ask_int(47), 1);
  EXPECT_EQ(op->ask_tag(958), NULL_TAG) << "System Defined stores axis 0";
  double at[3] = {};
  ES_ask_coordinates_of_point(op->ask_tag(1203), at);
  EXPECT_EQ((std::vector<double>{at[0], at[1], at[2]}), (std::vector<double>{10, 20, 30}));
  EXPECT_TRUE(SMART_is_smart_object(op->ask_tag(1203))) << "stored as an extracted copy";
}

TEST_F(WedmPoints, PointDialogCancelledChangesNothing) {
  PARAM_clear_writes();
  // The cancel closes the point dialog and the OK the item dialog, so even a stored item dialog
  // must not write a point that was not given.
  ui.press("Specify").cancel().ok();
  EXPECT_EQ(run({{4068, ""}}), MT_ANSWER_OK);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  EXPECT_EQ(ui.dialogs()[1].title, "Go Home Point");
}

// "Info" of the point dialog lists the cue and "Not Defined." for a point
// not yet specified; the wire axis only when the axis type is not 2.
TEST_F(WedmPoints, InfoListsTheCueAndTheWireAxisByAxisType) {
  struct Case {
    int axis_type;
    std::vector<std::string> lines;
  };
  // Type 2 lists the cue and the point alone; type 4 adds the two lines about the wire axis.
  const Case cases[] = {
      {2, {"Specify go home point", "\n    Not Defined.\n"}},
      {4, {"Specify go home point", "\n    Not Defined.\n", "Wire Axis\n", "    System Defined.\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis_type);
    ASSERT_TRUE(WEOP__set_axis_type(op, c.axis_type));
    // The listing would otherwise still hold the lines of the case before, and the whole of it is
    // compared.
    host::clear_listing();
    ui.press("Specify").press("Info").cancel().cancel();
    EXPECT_EQ(run({{4068, ""}}), MT_ANSWER_CANCEL);
    EXPECT_EQ(host::listing_lines(), c.lines);
  }
  // A refused axis type returns false and leaves the stored one, which is the 4 of the last case.
  EXPECT_FALSE(WEOP__set_axis_type(op, 5));
  EXPECT_EQ(WEOP__ask_axis_type(op), 4);
}

}  // namespace wedm_point_tests
