// The wire-EDM point items of the boundary-list dialog (From, Thread Hole,
// Lead In, Lead Out, Retract, Go Home), their markers and the point
// sub-dialog with its "Info" listing, through the scripted toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_wedm_points.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wedm_control_points.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "rectangle_list_fixture.hpp"
#include "sample_dialogs.hpp"

namespace gm_wedm_point_tests {

using host::testing::item_ids;

// These numbers repeat the thread, lead-in and lead-out rows that KindsAttributesAndTexts checks,
// because the tests read and write the operation directly by attribute number. A renumbered
// attribute has to be changed in both places.
constexpr int kThreadStatus = 47, kThreadPoint = 1203, kThreadAxis = 958;
constexpr int kLeadInStatus = 935, kLeadInPoint = 952, kLeadOutStatus = 936;

tag_t make_point(double x, double y, double z) {
  const double at[3] = {x, y, z};
  return POINT_create_extracted(host::geom::create_point(host::geom::Vec3{at[0], at[1], at[2]}), 2);
}

// Returns copies, so a test can still look at them after the dialog has erased its displays. To
// see what an open dialog shows, call it from a ui.run step; after the dialog closes it shows what
// was left behind.
std::vector<host::geom::TempDisplay> temp_of_kind(host::geom::TempDisplay::Kind kind) {
  std::vector<host::geom::TempDisplay> out;
  for (const auto& t : host::geom::temp_displays())
    if (t.kind == kind) out.push_back(t);
  return out;
}

// Puts an operation beside the fixture's boundary list. Cut type 3 is the starting point because
// both lead-in and lead-out are available there, so tests about other things need not set it.
class GmWedmPoints : public geometry_test::RectangleListFixture {
 protected:
  GmWedmPoints() : RectangleListFixture(10, 10) { op.wire_cut_type = 3; }
  // Runs the whole dialog and returns once it has closed, so every scripted step must be queued
  // before this call. The order of the kinds decides the order of the rows, and with it which row
  // a selector such as "Specify#2" reaches.
  int edit(std::initializer_list<int> kinds) {
    items = item_ids(kinds);
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr,
                                     UI_GM_FILTER_CURVE, list, 5, &machine, &corner, nullptr, &op, "Boundaries");
  }
  // Reads the dialog opened last, so it works only from inside a ui.run step, while at least one
  // dialog is open.
  static bool sensitive(const std::string& selector) {
    MT_dialog_s* dialog = host::open_dialogs().back();
    return dialog->widget(host::resolve_selector(*dialog, selector)).sensitive;
  }

  // Lives as long as the test, so a second edit() opens on whatever the first one stored. Several
  // tests rely on this to check reopening.
  ZQS::PARAM op{"WEDM", CAM_CLASS_WEDM_EXT};
};

// The table is not in order of kind: Go Home, kind 50, stands at index 1, before Thread Hole, kind
// 46, at index 2. Code that holds a kind must therefore go through UI_GM_wedm_point_of_kind
// instead of subtracting 45.
TEST(GmWedmPointTable, KindsAttributesAndTexts) {
  struct Row {
    int kind, status, point, axis;
    const char *label, *text;
  };
  // The axis column is 0 for Lead In and Lead Out, which have no wire axis attribute. The other
  // four kinds each have one.
  const Row rows[] = {{45, 27, 1205, 1215, "##17From", " From"},       {50, 34, 1206, 1216, "Go Home", " Gohome"},
                      {46, 47, 1203, 958, "Thread Hole", " Thread"},   {49, 32, 1204, 959, "Retract Point", " Retract"},
                      {47, 935, 952, 0, "Lead In Point", " Lead In"}, {48, 936, 953, 0, "Lead Out Point", " Lead Out"}};
  for (int k = 0; k < 6; ++k) {
    const UI_GM_wedm_point_def_s* def = UI_GM_wedm_point_def(k);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->kind, rows[k].kind);
    EXPECT_EQ(def->status_attribute, rows[k].status);
    EXPECT_EQ(def->point_attribute, rows[k].point);
    EXPECT_EQ(def->axis_attribute, rows[k].axis);
    EXPECT_STREQ(def->label, rows[k].label);
    EXPECT_STREQ(def->marker_text, rows[k].text);
    EXPECT_EQ(UI_GM_wedm_point_of_kind(rows[k].kind), k);
  }
  // Valid indices are 0 to 5, and a null definition is the answer on either side of them. Kind 51
  // is the first number past the six kinds 45 to 50 and yields -1, which the definition lookup in
  // turn answers with null.
  EXPECT_EQ(UI_GM_wedm_point_def(6), nullptr);
  EXPECT_EQ(UI_GM_wedm_point_def(-1), nullptr);
  EXPECT_EQ(UI_GM_wedm_point_of_kind(51), -1);
}

// Both items start with status 1 and a real point, so a greyed widget can only come from the cut
// type. Type 3 allows both leads, type 2 neither, and types 0 and 1 the lead-in alone.
TEST_F(GmWedmPoints, LeadInAndLeadOutFollowTheCutType) {
  const tag_t in = make_point(1, 0, 0), out = make_point(2, 0, 0);
  op.set_int(kLeadInStatus, 1);
  op.set_tag(kLeadInPoint, in);
  op.set_int(kLeadOutStatus, 1);
  op.set_tag(953, out);
  struct Case {
    int cut;
    bool in_toggle, in_button, out_toggle, out_button;
  };
  // The cases share one operation, so their order matters. Lead In must come back for type 0 after
  // type 2 greyed it out, and type 3 has to run before type 1, which leaves the Lead Out status at
  // 0.
  for (const Case& c : {Case{3, true, true, true, true}, Case{2, false, false, false, false},
                        Case{0, true, true, false, false}, Case{1, true, true, false, false}}) {
    SCOPED_TRACE(c.cut);
    op.wire_cut_type = c.cut;
    bool shown[4] = {};
    // This only queues the step; it runs inside edit() below. The array is captured by reference
    // and is therefore filled by the time edit() returns.
    ui.run("sensitivity", [&] {
       shown[0] = sensitive("Lead In Point");
       shown[1] = sensitive("Specify#1");
       shown[2] = sensitive("Lead Out Point");
       shown[3] = sensitive("Specify#2");
     }).ok();
    // Kind 47 comes before 48, which makes "Specify#1" the lead-in button and "Specify#2" the
    // lead-out button.
    EXPECT_EQ(edit({1, 47, 48}), UI_GM_ANSWER_OK);
    EXPECT_EQ(shown[0], c.in_toggle);
    EXPECT_EQ(shown[1], c.in_button);
    EXPECT_EQ(shown[2], c.out_toggle);
    EXPECT_EQ(shown[3], c.out_button);
  }
  // Lead Out read as not specified for cut type 1: stored back as 0.
  EXPECT_EQ(op.ask_int(kLeadOutStatus), 0);
  EXPECT_EQ(op.ask_tag(953), out) << "the point stays";
  EXPECT_EQ(op.ask_int(kLeadInStatus), 1);
}

// Traces the status through its three values: 1 is on, 2 is switched off with the point kept, 0 is
// not specified. Here it goes 1, 2, 1 and finally 0 when the point is taken away.
TEST_F(GmWedmPoints, ToggleOffStoresTwoAndKeepsThePointOnAgainOne) {
  const tag_t point = make_point(3, 4, 5);
  op.set_int(kThreadStatus, 1);
  op.set_tag(kThreadPoint, point);
  ui.set("Thread Hole", "off").ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(kThreadStatus), 2);
  EXPECT_EQ(op.ask_tag(kThreadPoint), point);
  bool on_shown = true;
  // Queued ahead of the "on" step, so it reads the toggle as the dialog opened it from status 2.
  // The flag starts true, so the expected false must come from this step.
  ui.run("reopened", [&] { on_shown = host::open_dialogs().back()->widget(host::resolve_selector(*host::open_dialogs().back(), "Thread Hole")).int_value != 0; });
  ui.set("Thread Hole", "on").ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(on_shown);
  EXPECT_EQ(op.ask_int(kThreadStatus), 1);
  // A status without a point is no point: not specified, stored as 0.
  op.set_tag(kThreadPoint, NULL_TAG);
  ui.ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(kThreadStatus), 0);
}

// A toggle has nothing to switch until a point exists, so it stays greyed until Specify delivers
// one. The status then becomes 1 without the toggle being touched.
TEST_F(GmWedmPoints, NeverSpecifiedCannotBeToggledSpecifySetsOne) {
  bool toggle_sensitive = true;
  ui.run("new", [&] { toggle_sensitive = sensitive("Lead In Point"); });
  // Specify, a cancelled smart point: nothing; Specify again with a point.
  ui.press("Specify").cancel();
  // For a lead-in, Specify asks for the point straight away, so the next scripted answer goes to
  // the point constructor. From and Thread Hole open the point sub-dialog first, which takes an
  // answer of its own.
  ui.press("Specify").point(7, 8, 9);
  bool after = false;
  // Checked before OK: the toggle must become available in the dialog that is still open, not just
  // when it is next opened.
  ui.run("specified", [&] { after = sensitive("Lead In Point"); }).ok();
  EXPECT_EQ(edit({1, 47}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(toggle_sensitive);
  EXPECT_TRUE(after);
  EXPECT_EQ(op.ask_int(kLeadInStatus), 1);
  // The operation stores the tag of a point object, not coordinates, so the position is read back
  // through that tag.
  const tag_t point = op.ask_tag(kLeadInPoint);
  ASSERT_NE(point, NULL_TAG);
  double at[3];
  ES_ask_coordinates_of_point(point, at);
  EXPECT_EQ(at[0], 7.0);
  EXPECT_EQ(at[2], 9.0);
}

TEST_F(GmWedmPoints, EachItemKeepsAtMostOneMarker) {
  const tag_t point = make_point(1, 1, 0);
  op.set_int(kThreadStatus, 1);
  op.set_tag(kThreadPoint, point);
  std::size_t markers_on = 0, markers_off = 0, texts = 0;
  // Switching on twice in a row is deliberate: the second "on" must replace or keep the marker
  // already drawn. Adding another would make the count below 2.
  ui.set("Thread Hole", "off").set("Thread Hole", "on").set("Thread Hole", "on");
  ui.run("on", [&] {
    markers_on = temp_of_kind(host::geom::TempDisplay::Kind::Markers).size();
    const auto t = temp_of_kind(host::geom::TempDisplay::Kind::Text);
    texts = t.size();
    if (!t.empty()) {
      EXPECT_EQ(t[0].text, " Thread");
    }
  });
  // Switching off has to erase the marker while the dialog is still open. The last check of the
  // test covers the separate case of the dialog closing.
  ui.set("Thread Hole", "off").run("off", [&] {
    markers_off = temp_of_kind(host::geom::TempDisplay::Kind::Markers).size();
  }).ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_EQ(markers_on, 1u);
  EXPECT_EQ(texts, 1u);
  EXPECT_EQ(markers_off, 0u);
  EXPECT_TRUE(temp_of_kind(host::geom::TempDisplay::Kind::Markers).empty()) << "gone with the dialog";
}

// ---- the point sub-dialog ----------------------------------------------------------------------------------

TEST_F(GmWedmPoints, SubDialogUserDefinedThenCancelledDirectionLeavesSystemDefined) {
  tag_t point = make_point(1, 2, 3), direction = NULL_TAG;
  // Choosing User Defined opens the direction constructor at once, and this cancel answers that
  // constructor. The sub-dialog stays open and takes the later steps.
  ui.set("Wire Axis", "User Defined").cancel();  // the direction constructor cancelled
  std::string axis_after;
  ui.run("again", [&] {
    MT_dialog_s* d = host::open_dialogs().back();
    // Value 0 of the option is System Defined. The option has to fall back to it, since User
    // Defined without a direction would show an axis that does not exist.
    axis_after = std::to_string(d->widget(host::resolve_selector(*d, "Wire Axis")).int_value);
  }).ok();
  EXPECT_EQ(UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_THREAD, 4, &point, &direction), MT_ANSWER_OK);
  EXPECT_EQ(direction, NULL_TAG);
  EXPECT_EQ(axis_after, "0");
}

// Compares axis type 2, where the wire axis cannot be edited, with axis type 4, where it can. The
// same point and direction are passed to both, so the differences come from the axis type.
TEST_F(GmWedmPoints, SubDialogCueTitleAxisTypeTwoAndCancel) {
  tag_t point = make_point(1, 2, 3);
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  tag_t direction = DIRR_create_doubles(NULL_TAG, origin, up, 2);
  bool axis_sensitive = true;
  // Starts at 9, a count neither half expects, so the 0 checked below must have been read from the
  // open dialog.
  std::size_t cones = 9;
  ui.run("shown", [&] {
    axis_sensitive = sensitive("Wire Axis");
    cones = temp_of_kind(host::geom::TempDisplay::Kind::ConeHeads).size();
  }).cancel();
  // The dialog receives both tags by address and may write to them, so the values are kept here to
  // prove that Cancel leaves them alone.
  const tag_t before_point = point, before_direction = direction;
  EXPECT_EQ(UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_FROM, 2, &point, &direction), MT_ANSWER_CANCEL);
  EXPECT_FALSE(axis_sensitive);
  EXPECT_EQ(cones, 0u) << "axis type 2 draws no cone";
  EXPECT_EQ(point, before_point);
  EXPECT_EQ(direction, before_direction);
  ASSERT_FALSE(ui.dialogs().empty());
  EXPECT_EQ(ui.dialogs().back().cue, "Specify from point");
  EXPECT_EQ(ui.dialogs().back().title, "From Point");

  // Four-axis with a direction: User Defined shown, the cone drawn; OK keeps both.
  ui.run("four", [&] {
    // With axis type 4 the same direction now makes the option available and draws one cone head,
    // where axis type 2 drew none.
    axis_sensitive = sensitive("Wire Axis");
    cones = temp_of_kind(host::geom::TempDisplay::Kind::ConeHeads).size();
  }).ok();
  EXPECT_EQ(UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_RETRACT, 4, &point, &direction), MT_ANSWER_OK);
  EXPECT_TRUE(axis_sensitive);
  EXPECT_EQ(cones, 1u);
  EXPECT_EQ(direction, before_direction);
  EXPECT_TRUE(temp_of_kind(host::geom::TempDisplay::Kind::Markers).empty()) << "marker deleted on close";
}

TEST_F(GmWedmPoints, InfoListsThePointAndTheWireAxis) {
  tag_t point = make_point(1.5, -2, 0), none = NULL_TAG;
  const double along[3] = {0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t direction = DIRR_create_doubles(NULL_TAG, origin, along, 2);
  // The listing collects output across dialogs, so it is cleared before each run. Each comparison
  // then sees the lines of a single Info press.
  host::clear_listing();
  ui.press("Info").ok();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_THREAD, 4, &point, &direction);
  // Each entry is one piece of text as written, with its line breaks inside, so the breaks are
  // part of what is checked. Numbers have six decimals, and the minus sign of -2 takes the place
  // of one blank, which keeps the columns aligned.
  const std::vector<std::string> user = {"Specify thread hole", "\n    X =   1.500000\n", "    Y =  -2.000000\n",
                                         "    Z =   0.000000\n\n", "Wire Axis\n", "    I =   0.000000\n",
                                         "    J =   1.000000\n", "    K =   0.000000\n\n"};
  EXPECT_EQ(host::listing_lines(), user);

  host::clear_listing();
  tag_t empty = NULL_TAG;
  // The dialog is cancelled here and in the next run, yet the lines are expected all the same:
  // Info reports what the dialog holds when pressed, whatever the final answer.
  ui.press("Info").cancel();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_GO_HOME, 4, &empty, &none);
  const std::vector<std::string> undefined = {"Specify go home point", "\n    Not Defined.\n", "Wire Axis\n",
                                              "    System Defined.\n"};
  EXPECT_EQ(host::listing_lines(), undefined);

  host::clear_listing();
  ui.press("Info").cancel();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_RETRACT, 2, &point, &direction);
  // For axis type 2 the Wire Axis part is left out altogether, even though a direction is passed
  // in.
  const std::vector<std::string> two_axis = {"Specify retract point", "\n    X =   1.500000\n", "    Y =  -2.000000\n",
                                             "    Z =   0.000000\n\n"};
  EXPECT_EQ(host::listing_lines(), two_axis);
}

TEST_F(GmWedmPoints, SpecifyFromRunsTheSubDialogAndWritesPointAndAxis) {
  const tag_t start = make_point(0, 0, 1);
  // Starting from status 2 makes the change visible: OK must turn it into 1 although the point
  // itself stays the same.
  op.set_int(27, 2);
  op.set_tag(1205, start);
  // The sub-dialog cancelled: nothing changes; then OK writes status 1.
  ui.press("Specify").cancel();
  // The first OK closes the point sub-dialog and the second closes the boundary-list dialog.
  ui.press("Specify").ok().ok();
  EXPECT_EQ(edit({1, 45}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(27), 1);
  EXPECT_EQ(op.ask_tag(1205), start);
  EXPECT_EQ(op.ask_tag(1215), NULL_TAG);
}


// A "Tab Points" row of three entries: the record's sub-items 0 to 2.
TEST_F(GmWedmPoints, TabPointsFollowCutTypeAndTabsAndKeepOneLabel) {
  const tag_t first = make_point(1, 2, 0), second = make_point(4, 5, 0);
  op.set_tag_list(954, {first, second});
  // Three tabs reported, two points stored: read to the list's end.
  host::cam::set_wedm_counts(&op, 3, 0);
  struct Case {
    int cut, tabs;
    bool row, show_edit;
    std::size_t markers;
  };
  // With cut type 3 and three tabs, the two stored points give two markers and two texts. Cut type
  // 2 greys the whole row despite its tabs, and cut type 1 with no tabs keeps the row but greys
  // both buttons.
  for (const Case& c : {Case{3, 3, true, true, 2}, Case{2, 3, false, false, 0}, Case{1, 0, true, false, 0}}) {
    SCOPED_TRACE(c.cut);
    // Each case gets a fresh record. Its label is 0 while nothing is drawn and holds the drawn
    // label otherwise, which lets the second call below avoid drawing a second set.
    UI_GM_wedm_tab_record_s record{&op, 0, c.tabs, c.cut, 0, 0};
    bool sens[3] = {};
    std::size_t markers = 0, texts = 0;
    int label_after_two = -1;
    ui.run("tabs", [&] {
       MT_dialog_s* dialog = host::open_dialogs().back();
       UI_GM_wedm_tab_points_sensitivity(dialog, &record);
       UI_GM_wedm_tab_points_sensitivity(dialog, &record);  // again: still one label
       label_after_two = record.label;
       for (int k = 0; k < 3; ++k) sens[k] = dialog->widget(k).sensitive;
       markers = temp_of_kind(host::geom::TempDisplay::Kind::Markers).size();
       const auto t = temp_of_kind(host::geom::TempDisplay::Kind::Text);
       texts = t.size();
       for (const auto& shown : t) EXPECT_EQ(shown.text, " Tab");
     }).ok();
    // The order of these items matters, because the sensitivity call addresses them by position: 0
    // is the toggle, 1 Specify and 2 Display.
    MT_item_s row[3];
    MT_initialize_item(&row[0], MT_KIND_TOGGLE, "Tab Points");
    MT_initialize_item(&row[1], MT_KIND_BUTTON, "Specify");
    MT_initialize_item(&row[2], MT_KIND_BUTTON, "Display");
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    mtDialogExtended("Tabs", "Tabs", 3, row, &attrs);
    EXPECT_EQ(sens[0], c.row);
    EXPECT_EQ(sens[1], c.show_edit);
    EXPECT_EQ(sens[2], c.show_edit);
    EXPECT_EQ(markers, c.markers);
    EXPECT_EQ(texts, c.markers);
    EXPECT_EQ(label_after_two != 0, c.show_edit);
    // The label belongs to the record, not to the dialog, so it is deleted here. Otherwise its
    // markers would be counted in the next case, which expects none.
    UI_GM_delete_temp_label(&record.label);
  }
  // Without a record (kind 51 of this dialog has none) nothing is read or drawn.
  UI_GM_wedm_tab_points_sensitivity(nullptr, nullptr);
  EXPECT_TRUE(temp_of_kind(host::geom::TempDisplay::Kind::Markers).empty());
}


// Control Points on the first boundary fills an empty object from the
// operation's tab and event attributes (lists shorter than the counts read
// to their end); on the second boundary never; OK updates the boundary (and
// for the first, the operation), Cancel nothing.
TEST_F(GmWedmPoints, ControlPointsFillTheFirstBoundaryOnlyAndUpdateOnOk) {
  BND_boundary_s* second = BND_create(BND_plane_s{});
  static const host::geom::Vec3 corners[] = {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}};
  const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The modulo closes the triangle: for k = 2 the line runs from corner 2 back to corner 0.
  for (int k = 0; k < 3; ++k)
    BND_add_item(second, host::geom::create_line(corners[k], corners[(k + 1) % 3]), at, view, nullptr, nullptr);
  GM_add_bnd_to_list(list, list->first, second);
  const tag_t s1 = make_point(1, 0, 0), s2 = make_point(2, 0, 0), e1 = make_point(1, 1, 0);
  const tag_t t1 = make_point(0, 0, 5), event = make_point(3, 3, 0);
  // The lists run in parallel, so entry k of each belongs to tab k. 954 gives the start points,
  // 955 the end points, 963 the thread points, 968 the methods, 956 the glue widths and 967 the
  // thread options.
  op.set_tag_list(954, {s1, s2});
  op.set_tag_list(955, {e1});  // shorter than the two tabs
  op.set_tag_list(963, {t1, t1});
  op.set_int_list(968, {1, 2});
  op.set_real_list(956, {0.5, 0.75});
  op.set_int_list(967, {0, 2});
  // The event lists work the same way: 979 gives the point, 981 the event set, 980 the value, 983
  // the option and 984 the distance.
  op.set_tag_list(979, {event});
  op.set_tag_list(981, {77});
  op.set_int_list(980, {3});
  op.set_int_list(983, {4});
  op.set_real_list(984, {1.5});
  // These counts, two tabs and one event, decide how many entries are created. The lengths of the
  // lists do not.
  host::cam::set_wedm_counts(&op, 2, 1);
  std::vector<ZQS::Cam::WedmCustomBndData*> seen;
  std::vector<std::size_t> tabs_seen, events_seen;
  // Called while the builder is open, so the sizes are those the builder starts with. A size of 99
  // marks data of another type, which the cast turns into null.
  auto look = [&](ZQS::OM::Object* data) {
    auto* d = dynamic_cast<ZQS::Cam::WedmCustomBndData*>(data);
    seen.push_back(d);
    tabs_seen.push_back(d ? d->TabList().size() : 99);
    events_seen.push_back(d ? d->EventList().size() : 99);
  };
  ui.press("Control Points").builder(true, look);
  // Next moves to the second boundary before its own Control Points is pressed. The false makes
  // that builder end in Cancel, and the last OK closes the boundary-list dialog.
  ui.press("Next").press("Control Points").builder(false, look).ok();
  EXPECT_EQ(edit({1, 61}), UI_GM_ANSWER_OK);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_TRUE(seen[0] && seen[1]);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(tabs_seen, (std::vector<std::size_t>{2, 0})) << "the second boundary is never filled";
  EXPECT_EQ(events_seen, (std::vector<std::size_t>{1, 0}));
  const auto& tabs = seen[0]->TabList();
  EXPECT_EQ(tabs[0]->StartPoint(), s1);
  EXPECT_EQ(tabs[0]->EndPoint(), e1);
  EXPECT_EQ(tabs[1]->StartPoint(), s2);
  EXPECT_EQ(tabs[1]->EndPoint(), 0u) << "past the end of the list: left unset";
  EXPECT_EQ(tabs[1]->TabThreadPoint(), t1);
  EXPECT_EQ(tabs[0]->tab_method, 1);
  EXPECT_EQ(tabs[1]->tab_method, 2);
  EXPECT_EQ(tabs[1]->glue_tab_width, 0.75);
  EXPECT_EQ(tabs[1]->thread_option, 2);
  // Tab 0 has an entry in all six tab lists, so six values are set and each is logged once.
  EXPECT_EQ(tabs[0]->Logged(), 6) << "logged before each change";
  const auto& events = seen[0]->EventList();
  EXPECT_EQ(events[0]->Point(), event);
  EXPECT_EQ(events[0]->UdeSet(), 77u);
  EXPECT_EQ(events[0]->value, 3);
  EXPECT_EQ(events[0]->option, 4);
  EXPECT_EQ(events[0]->distance, 1.5);
  // OK on the first: boundary and operation updated; Cancel on the second: nothing.
  EXPECT_EQ(seen[0]->BoundaryUpdates(), 1);
  EXPECT_EQ(seen[0]->OperationUpdates(), 1);
  EXPECT_EQ(seen[1]->BoundaryUpdates(), 0);
  EXPECT_EQ(seen[1]->OperationUpdates(), 0);
  // A second visit of the first boundary keeps what it holds (no refill).
  ui.press("Control Points").builder(true, look).ok();
  EXPECT_EQ(edit({1, 61}), UI_GM_ANSWER_OK);
  ASSERT_EQ(seen.size(), 3u);
  // The data object stays with its boundary after the dialog closes. The second visit finds the
  // same object, still with two tabs, and its operation count goes from 1 to 2.
  EXPECT_EQ(seen[2], seen[0]);
  EXPECT_EQ(seen[2]->TabList().size(), 2u);
  EXPECT_EQ(seen[2]->OperationUpdates(), 2);
}

TEST_F(GmWedmPoints, ControlPointsDoNothingWithoutBoundaryDataOrCurrentItem) {
  // An owner that keeps no wire-EDM boundary data: no builder dialog.
  ZQS::PARAM plain{"PLANAR", CAM_CLASS_PMOP_PM};
  // Calls the dialog directly because edit() would pass the wire-EDM operation as owner, and this
  // case needs the planar one.
  items = item_ids({1, 61});
  ui.press("Control Points").ok();
  EXPECT_EQ(UI_GM_edit_dialog_w_ui_gm(gm, items.data(), 2, nullptr, 0, nullptr, UI_GM_FILTER_CURVE, list, 5, &machine,
                                      &corner, nullptr, &plain, "Boundaries"),
            UI_GM_ANSWER_OK);
  EXPECT_TRUE(ui.builders().empty());
  UI_GM_wedm_control_points(nullptr);
  EXPECT_TRUE(ui.builders().empty());
}


// The point dialog answered OK without any point: nothing is defined (a
// status 1 would name a point that is not there).
TEST_F(GmWedmPoints, SpecifyOkWithoutAPointDefinesNothing) {
  // The first OK answers the point sub-dialog, still empty, and the second answers the
  // boundary-list dialog.
  ui.press("Specify").ok().ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(kThreadStatus), 0);
  EXPECT_EQ(op.ask_tag(kThreadPoint), NULL_TAG);
}

}  // namespace gm_wedm_point_tests
