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
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"

namespace gm_wedm_point_tests {

using host::testing::item_ids;

constexpr int kThreadStatus = 47, kThreadPoint = 1203, kThreadAxis = 958;
constexpr int kLeadInStatus = 935, kLeadInPoint = 952, kLeadOutStatus = 936;

tag_t make_point(double x, double y, double z) {
  const double at[3] = {x, y, z};
  return POINT_create_extracted(host::geom::create_point(host::geom::Vec3{at[0], at[1], at[2]}), 2);
}

std::vector<host::geom::TempDisplay> temp_of_kind(host::geom::TempDisplay::Kind kind) {
  std::vector<host::geom::TempDisplay> out;
  for (const auto& t : host::geom::temp_displays())
    if (t.kind == kind) out.push_back(t);
  return out;
}

class GmWedmPoints : public host::testing::HostTest {
 protected:
  GmWedmPoints() {
    boundary = BND_create(BND_plane_s{});
    boundary->type = 0;
    static const host::geom::Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
      BND_add_item(boundary, host::geom::create_line(corners[k], corners[(k + 1) % 4]), at, view, nullptr, nullptr);
    GM_add_bnd_to_list(list, nullptr, boundary);
    GM_APP_init_machine_data(&machine, nullptr, true);
    GM_APP_init_prev_machine_corner_data(&corner);
    op.wire_cut_type = 3;
  }
  ~GmWedmPoints() override {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }
  int edit(std::initializer_list<int> kinds) {
    items = item_ids(kinds);
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr,
                                     UI_GM_FILTER_CURVE, list, 5, &machine, &corner, nullptr, &op, "Boundaries");
  }
  static bool sensitive(const std::string& selector) {
    MT_dialog_s* dialog = host::open_dialogs().back();
    return dialog->widget(host::resolve_selector(*dialog, selector)).sensitive;
  }

  CMEM_pool_s* pool = CMEM_private_create_pool("gm wedm points", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* boundary = nullptr;
  CMEM_pool_s* context_pool = CMEM_private_create_pool("wedm context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  ZQS::PARAM op{"WEDM", CAM_CLASS_WEDM_EXT};
  std::vector<CAM_item_id_s> items;
};

TEST(GmWedmPointTable, KindsAttributesAndTexts) {
  struct Row {
    int kind, status, point, axis;
    const char *label, *text;
  };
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
  EXPECT_EQ(UI_GM_wedm_point_def(6), nullptr);
  EXPECT_EQ(UI_GM_wedm_point_def(-1), nullptr);
  EXPECT_EQ(UI_GM_wedm_point_of_kind(51), -1);
}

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
  for (const Case& c : {Case{3, true, true, true, true}, Case{2, false, false, false, false},
                        Case{0, true, true, false, false}, Case{1, true, true, false, false}}) {
    SCOPED_TRACE(c.cut);
    op.wire_cut_type = c.cut;
    bool shown[4] = {};
    ui.run("sensitivity", [&] {
       shown[0] = sensitive("Lead In Point");
       shown[1] = sensitive("Specify#1");
       shown[2] = sensitive("Lead Out Point");
       shown[3] = sensitive("Specify#2");
     }).ok();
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

TEST_F(GmWedmPoints, ToggleOffStoresTwoAndKeepsThePointOnAgainOne) {
  const tag_t point = make_point(3, 4, 5);
  op.set_int(kThreadStatus, 1);
  op.set_tag(kThreadPoint, point);
  ui.set("Thread Hole", "off").ok();
  EXPECT_EQ(edit({1, 46}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(kThreadStatus), 2);
  EXPECT_EQ(op.ask_tag(kThreadPoint), point);
  bool on_shown = true;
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

TEST_F(GmWedmPoints, NeverSpecifiedCannotBeToggledSpecifySetsOne) {
  bool toggle_sensitive = true;
  ui.run("new", [&] { toggle_sensitive = sensitive("Lead In Point"); });
  // Specify, a cancelled smart point: nothing; Specify again with a point.
  ui.press("Specify").cancel();
  ui.press("Specify").point(7, 8, 9);
  bool after = false;
  ui.run("specified", [&] { after = sensitive("Lead In Point"); }).ok();
  EXPECT_EQ(edit({1, 47}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(toggle_sensitive);
  EXPECT_TRUE(after);
  EXPECT_EQ(op.ask_int(kLeadInStatus), 1);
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
  ui.set("Thread Hole", "off").set("Thread Hole", "on").set("Thread Hole", "on");
  ui.run("on", [&] {
    markers_on = temp_of_kind(host::geom::TempDisplay::Kind::Markers).size();
    const auto t = temp_of_kind(host::geom::TempDisplay::Kind::Text);
    texts = t.size();
    if (!t.empty()) EXPECT_EQ(t[0].text, " Thread");
  });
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
  ui.set("Wire Axis", "User Defined").cancel();  // the direction constructor cancelled
  std::string axis_after;
  ui.run("again", [&] {
    MT_dialog_s* d = host::open_dialogs().back();
    axis_after = std::to_string(d->widget(host::resolve_selector(*d, "Wire Axis")).int_value);
  }).ok();
  EXPECT_EQ(UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_THREAD, 4, &point, &direction), MT_ANSWER_OK);
  EXPECT_EQ(direction, NULL_TAG);
  EXPECT_EQ(axis_after, "0");
}

TEST_F(GmWedmPoints, SubDialogCueTitleAxisTypeTwoAndCancel) {
  tag_t point = make_point(1, 2, 3);
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  tag_t direction = DIRR_create_doubles(NULL_TAG, origin, up, 2);
  bool axis_sensitive = true;
  std::size_t cones = 9;
  ui.run("shown", [&] {
    axis_sensitive = sensitive("Wire Axis");
    cones = temp_of_kind(host::geom::TempDisplay::Kind::ConeHeads).size();
  }).cancel();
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
  host::clear_listing();
  ui.press("Info").ok();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_THREAD, 4, &point, &direction);
  const std::vector<std::string> user = {"Specify thread hole", "\n    X =   1.500000\n", "    Y =  -2.000000\n",
                                         "    Z =   0.000000\n\n", "Wire Axis\n", "    I =   0.000000\n",
                                         "    J =   1.000000\n", "    K =   0.000000\n\n"};
  EXPECT_EQ(host::listing_lines(), user);

  host::clear_listing();
  tag_t empty = NULL_TAG;
  ui.press("Info").cancel();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_GO_HOME, 4, &empty, &none);
  const std::vector<std::string> undefined = {"Specify go home point", "\n    Not Defined.\n", "Wire Axis\n",
                                              "    System Defined.\n"};
  EXPECT_EQ(host::listing_lines(), undefined);

  host::clear_listing();
  ui.press("Info").cancel();
  UI_GM_wedm_point_dialog(UI_GM_WEDM_POINT_RETRACT, 2, &point, &direction);
  const std::vector<std::string> two_axis = {"Specify retract point", "\n    X =   1.500000\n", "    Y =  -2.000000\n",
                                             "    Z =   0.000000\n\n"};
  EXPECT_EQ(host::listing_lines(), two_axis);
}

TEST_F(GmWedmPoints, SpecifyFromRunsTheSubDialogAndWritesPointAndAxis) {
  const tag_t start = make_point(0, 0, 1);
  op.set_int(27, 2);
  op.set_tag(1205, start);
  // The sub-dialog cancelled: nothing changes; then OK writes status 1.
  ui.press("Specify").cancel();
  ui.press("Specify").ok().ok();
  EXPECT_EQ(edit({1, 45}), UI_GM_ANSWER_OK);
  EXPECT_EQ(op.ask_int(27), 1);
  EXPECT_EQ(op.ask_tag(1205), start);
  EXPECT_EQ(op.ask_tag(1215), NULL_TAG);
}

}  // namespace gm_wedm_point_tests
