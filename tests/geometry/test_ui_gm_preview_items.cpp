// "Preview" of the boundary-list dialog's member run through the scripted
// toolkit: the offset chain drawn with the dialog's values, the marks of
// the members with custom data by side, ignored members in the hidden
// colour, and the source boundary never changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_preview_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/custdef.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"
#include "rectangle_list_fixture.hpp"
#include "sample_dialogs.hpp"

namespace gm_preview_tests {

using host::geom::Vec3;
using host::testing::item_ids;

class GmPreview : public geometry_test::TurningRectangleFixture {
 protected:
  static GM_APP_ofs_s constant(double value) {
    GM_APP_ofs_s r{};
    r.on = 1, r.method = 1, r.mode = 1, r.value = value;
    return r;
  }
  // The chains drawn and the texts drawn since the test began.
  static std::vector<const host::cam::ChainDisplay*> chains_drawn() {
    std::vector<const host::cam::ChainDisplay*> out;
    for (const auto& d : host::cam::chain_displays())
      if (d.kind == host::cam::ChainDisplay::Kind::Chain) out.push_back(&d);
    return out;
  }
  struct Text {
    std::string text;
    int color;
  };
  static std::vector<Text> texts() {
    std::vector<Text> out;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Text) out.push_back({t.text, t.color});
    return out;
  }
  static void expect_corners(const host::cam::ChainDisplay& chain, const std::vector<Vec3>& expected) {
    ASSERT_EQ(chain.points.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(chain.points[k].x, expected[k].x, 1e-9) << k;
      EXPECT_NEAR(chain.points[k].y, expected[k].y, 1e-9) << k;
    }
  }

  ZQS::PARAM owner{"TURN", 0};
};

TEST_F(GmPreview, MembersWithCustomDataAreMarkedBySide) {
  struct Case {
    int side;
    bool stock, offset;
    std::string mark;
  };
  for (const Case& c : {Case{0, false, true, "&"}, Case{1, false, true, "*"}, Case{0, true, false, "*"},
                        Case{0, true, true, "&*"}, Case{1, true, true, "*"}}) {
    SCOPED_TRACE(std::to_string(c.side) + c.mark);
    host::geom::clear_display_log();
    DSS_TEMP_erase_temp_display();
    const GM_APP_ofs_s record = constant(1.0);
    if (c.stock) GM_APP_set_stock_data_to_item(boundary->members, member(1), &record);
    else GM_APP_delete_stock_data_on_item(member(1));
    if (c.offset) GM_APP_set_offset_data_to_item(boundary->members, member(1), &record);
    else GM_APP_delete_offset_data_on_item(member(1));
    ui.press("Edit").press("Preview").cancel().cancel();
    edit({57}, c.side, &owner);
    const std::vector<Text> shown = texts();
    ASSERT_EQ(shown.size(), 1u) << "only the member with data";
    EXPECT_EQ(shown[0].text, c.mark);
    EXPECT_EQ(shown[0].color, CP_ask_part_geom_color());
  }
}

TEST_F(GmPreview, TheChainIsOffsetByTheDialogsUnsavedValuesAndTheSourceStaysAsItWas) {
  const GM_APP_ofs_s two = constant(2.0);
  for (int k = 1; k < 4; ++k) GM_APP_set_stock_data_to_item(boundary->members, member(k), &two);
  // The first member gets 3 in the dialog only; the preview shows it, Cancel keeps nothing.
  ui.press("Edit").set("Apply Member Stock", "on").set("Distance", 3.0).press("Preview").cancel().cancel();
  edit({31, 57}, 0, &owner);
  const auto drawn = chains_drawn();
  ASSERT_EQ(drawn.size(), 1u);
  expect_corners(*drawn[0], {{-2, -3, 0}, {102, -3, 0}, {102, 42, 0}, {-2, 42, 0}, {-2, -3, 0}});
  EXPECT_EQ(drawn[0]->color, CP_ask_part_geom_color());
  EXPECT_EQ(drawn[0]->value, 5) << "width";
  GM_APP_ofs_s stored{};
  EXPECT_FALSE(GM_APP_ask_stock_data_on_item(member(0), &stored)) << "the source member has no record";
  EXPECT_EQ(BND_ask_count_members(boundary), 4);
  ASSERT_TRUE(GM_APP_ask_stock_data_on_item(member(1), &stored));
  EXPECT_TRUE(stored == two);
}

// A preview draws a copy of the boundary with its members' stock and offset
// records; the copy's records go back with the copy, on either side and
// however often the preview is asked, and the source keeps its own.
TEST_F(GmPreview, APreviewsCopyGivesBackItsMembersRecords) {
  const GM_APP_ofs_s one = constant(1.0);
  GM_APP_set_stock_data_to_item(boundary->members, member(1), &one);
  GM_APP_set_stock_data_to_item(boundary->members, member(2), &one);
  GM_APP_set_offset_data_to_item(boundary->members, member(3), &one);
  const std::size_t held = host::cam::gm_app_member_records_held();
  for (const int side : {0, 1, 0}) {
    SCOPED_TRACE(side);
    const std::size_t drawn = chains_drawn().size();
    ui.press("Edit").press("Preview").press("Preview").cancel().cancel();
    edit({57}, side, &owner);
    EXPECT_EQ(chains_drawn().size(), drawn + 2) << "both previews drawn";
    EXPECT_EQ(host::cam::gm_app_member_records_held(), held);
  }
  GM_APP_ofs_s stored{};
  EXPECT_TRUE(GM_APP_ask_stock_data_on_item(member(2), &stored) && stored == one);
  EXPECT_TRUE(GM_APP_ask_offset_data_on_item(member(3), &stored) && stored == one);
}

// The material side of a closed boundary follows the turn of its members
// (the rectangle runs counter-clockwise: the inside, side 1, on the left),
// and asking it leaves nothing in the dialog's pool: a preview asks it each
// time it draws.
TEST_F(GmPreview, TheMaterialSideLeavesNothingInTheDialogsPool) {
  ASSERT_EQ(gm->base.pool, context_pool);
  const std::size_t live = host::pool_live_allocations(context_pool);
  EXPECT_TRUE(UI_GM_material_on_left(gm, boundary));
  boundary->material_side = 2;
  EXPECT_FALSE(UI_GM_material_on_left(gm, boundary));
  EXPECT_EQ(host::pool_live_allocations(context_pool), live);
}

// A member's stock record set from another member's record (as a copy of a
// boundary does) is held once for both; setting or deleting either's later
// leaves the other reading what was set on it.
TEST_F(GmPreview, ARecordCopiedFromAMemberIsHeldOnceUntilEitherChanges) {
  const GM_APP_ofs_s one = constant(1.0), two = constant(2.0);
  GM_APP_set_stock_data_to_item(boundary->members, member(1), &one);
  const std::size_t held = host::cam::gm_app_member_records_held();
  const auto stock = [](RING_node_s* m) {
    GM_APP_ofs_s r{};
    return GM_APP_ask_stock_data_on_item(m, &r) ? r.value : -1.0;
  };
  GM_APP_set_stock_data_to_item(boundary->members, member(2), GM_APP_stock_data_of_item(member(1)));
  GM_APP_set_offset_data_to_item(boundary->members, member(3), GM_APP_stock_data_of_item(member(1)));
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held) << "one record for the three";
  GM_APP_set_stock_data_to_item(boundary->members, member(1), GM_APP_stock_data_of_item(member(1)));
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held) << "set from itself";
  GM_APP_set_stock_data_to_item(boundary->members, member(1), &two);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1);
  EXPECT_EQ(stock(member(1)), 2.0);
  EXPECT_EQ(stock(member(2)), 1.0) << "the copy keeps what was copied";
  GM_APP_ofs_s offset{};
  ASSERT_TRUE(GM_APP_ask_offset_data_on_item(member(3), &offset));
  EXPECT_TRUE(offset == one);
  GM_APP_delete_stock_data_on_item(member(2));
  EXPECT_EQ(stock(member(2)), -1.0);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1) << "member 3 still holds the first record";
  GM_APP_set_offset_data_to_item(boundary->members, member(3), &two);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1) << "set in place, held by member 3 alone";
  ASSERT_TRUE(GM_APP_ask_offset_data_on_item(member(3), &offset));
  EXPECT_TRUE(offset == two);
  EXPECT_EQ(stock(member(1)), 2.0);
  GM_APP_delete_stock_data_on_item(member(1));
  GM_APP_delete_offset_data_on_item(member(3));
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held - 1) << "every record given back";
}

TEST_F(GmPreview, AllMembersIgnoredDrawsThemHiddenAndNoChain) {
  const int ignored = 1;
  for (int k = 0; k < 4; ++k) GM_APP_set_ignore_member_per_oper_to_item(boundary->members, member(k), &ignored);
  const std::size_t shown_before = host::cam::members_shown().size();
  ui.press("Edit").press("Preview").cancel().cancel();
  edit({57}, 0, &owner);
  EXPECT_TRUE(chains_drawn().empty());
  int hidden = 0;
  const auto& shown = host::cam::members_shown();
  for (std::size_t k = shown_before; k < shown.size(); ++k) hidden += shown[k].colour == DISPLAY_ask_hidden_color();
  EXPECT_EQ(hidden, 4);
}

TEST_F(GmPreview, NothingWithoutAParameterObjectACurrentItemOrWhenTheMemberCheckRefuses) {
  ui.press("Edit").press("Preview").cancel().cancel();
  edit({57}, 0, nullptr);
  EXPECT_TRUE(chains_drawn().empty()) << "no parameter object";
  // A cut feed rate switched on at 0 is refused by the member check: nothing drawn.
  ui.press("Edit").set("Cut Feed Rate", "on").press("Preview").cancel().cancel();
  edit({18, 57}, 0, &owner);
  EXPECT_TRUE(chains_drawn().empty());
  bool refused = false;
  for (const auto& m : ui.messages())
    for (const auto& line : m.lines) refused = refused || line == "Cut Feed Rate must be positive.";
  EXPECT_TRUE(refused);
  // No current list item.
  CMEM_pool_s* own = CMEM_private_create_pool("preview none", 1024);
  UI_GM_s* none = UI_GM_create(own);
  const std::size_t temps = host::geom::temp_displays().size();
  EXPECT_EQ(UI_GM_preview_current(nullptr, none), 0);
  EXPECT_EQ(host::geom::temp_displays().size(), temps);
  UI_GM_delete(own, none);
}

// ---- ignore members ------------------------------------------------------------------------------------

TEST(GmIgnoreRun, ARunWrapsPastTheEndAndNeedsBothEnds) {
  struct Case {
    int s, e;
    std::vector<int> in;
  };
  for (const Case& c : {Case{5, 2, {1, 2, 5, 6}}, Case{3, 3, {3}}, Case{2, 4, {2, 3, 4}}, Case{0, 3, {}}, Case{3, 0, {}}}) {
    std::vector<int> got;
    for (int i = 1; i <= 6; ++i)
      if (UI_GM_in_ignore_run(i, c.s, c.e)) got.push_back(i);
    EXPECT_EQ(got, c.in) << c.s << " to " << c.e;
  }
}

class GmIgnoreMembers : public host::testing::HostTest {
 protected:
  GmIgnoreMembers() {
    // Six members round a rectangle 100 by 40, "m1" to "m6"; mid points
    // (25,0) (75,0) (100,20) (75,40) (25,40) (0,20).
    boundary = BND_create(BND_plane_s{});
    boundary->type = 0;
    static const Vec3 corners[] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 40, 0}, {50, 40, 0}, {0, 40, 0}};
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 6; ++k)
      BND_add_item(boundary, host::geom::create_line(corners[k], corners[(k + 1) % 6], "m" + std::to_string(k + 1)),
                   at, view, nullptr, nullptr);
    GM_add_bnd_to_list(list, nullptr, boundary);
    GM_APP_init_machine_data(&machine, nullptr, true);
    GM_APP_init_prev_machine_corner_data(&corner);
  }
  ~GmIgnoreMembers() override {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }
  int edit(int offset_side = 0, ZQS::PARAM* object = nullptr) {
    items = item_ids({1, 16, 59});
    turning = UI_GM_turning_mode_t{1, static_cast<unsigned char>(offset_side)};
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr,
                                     UI_GM_FILTER_CURVE, list, 5, &machine, &corner, &turning, object, "Boundaries");
  }
  // Each member's flag of a side: -1 when the member has none.
  std::vector<int> flags(bool per_oper) {
    std::vector<int> out;
    for (RING_node_s* m = boundary->members->first; m; m = m->next) {
      int value = -1;
      const bool has = per_oper ? GM_APP_ask_ignore_member_per_oper_on_item(m, &value)
                                : GM_APP_ask_ignore_member_per_geom_group_on_item(m, &value);
      out.push_back(has ? value : -1);
    }
    return out;
  }
  RING_node_s* member(int k) {
    RING_node_s* m = boundary->members->first;
    while (k-- > 0 && m) m = m->next;
    return m;
  }

  CMEM_pool_s* pool = CMEM_private_create_pool("gm ignore members", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* boundary = nullptr;
  CMEM_pool_s* context_pool = CMEM_private_create_pool("ignore context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  UI_GM_turning_mode_t turning{1, 0};
  std::vector<CAM_item_id_s> items;
};

TEST_F(GmIgnoreMembers, StartFiveEndTwoIgnoresFiveSixOneAndTwoOnTheStockSide) {
  std::string title, cue, help;
  bool corners_shown = false;
  ui.press("Ignore Members").run("chaining", [&] {
    MT_dialog_s* d = host::open_dialogs().back();
    title = d->title(), cue = d->cue(), help = d->helpContext();
    corners_shown = d->widget(host::resolve_selector(*d, "Concave Corners")).visible;
  });
  ui.pick("m5").pick("m2").ok().ok();
  EXPECT_EQ(edit(), UI_GM_ANSWER_OK);
  EXPECT_EQ(title, "Ignore Members");
  EXPECT_EQ(cue, "Chaining - Select Start and End Member");
  EXPECT_EQ(help, "UI_CAM_TURN_IGNORE_MEMBERS");
  EXPECT_TRUE(corners_shown);
  EXPECT_EQ(flags(true), (std::vector<int>{1, 1, -1, -1, 1, 1}));
  EXPECT_EQ(flags(false), (std::vector<int>(6, -1))) << "the stock side leaves the group flag alone";
}

TEST_F(GmIgnoreMembers, OneMemberConnectLinearlyOnTheOffsetSideAndApplyForAnotherRun) {
  // Apply marks one run and stays up for the next; OK marks the second.
  ui.press("Ignore Members").set("Concave Corners", "Connect linearly").pick("m3").pick("m3").apply();
  ui.set("Concave Corners", "Extend").pick("m6").pick("m6").ok().ok();
  EXPECT_EQ(edit(1), UI_GM_ANSWER_OK);
  EXPECT_EQ(flags(false), (std::vector<int>{-1, -1, 2, -1, -1, 1}));
  EXPECT_EQ(flags(true), (std::vector<int>(6, -1))) << "the offset side leaves the operation flag alone";
}

TEST_F(GmIgnoreMembers, ReinstateWritesZeroOverTheRunAndHidesConcaveCorners) {
  const int ignored = 1;
  GM_APP_set_ignore_member_per_oper_to_item(boundary->members, member(4), &ignored);
  bool corners_shown = true;
  ui.press("Ignore Members").set("kind:9", "Reinstate").run("reinstating", [&] {
    MT_dialog_s* d = host::open_dialogs().back();
    corners_shown = d->widget(host::resolve_selector(*d, "Concave Corners")).visible;
  });
  ui.pick("m4").pick("m6").ok().ok();
  EXPECT_EQ(edit(), UI_GM_ANSWER_OK);
  EXPECT_FALSE(corners_shown);
  EXPECT_EQ(flags(true), (std::vector<int>{-1, -1, -1, 0, 0, 0}));
}

TEST_F(GmIgnoreMembers, TheFirstOfEquallyNearMembersWinsAndAPointClearsTheStart) {
  // The probe's mid point (50, 0) lies 25 from the mid points of m1 and m2: m1 wins.
  host::geom::create_line({50, -10, 0}, {50, 10, 0}, "probe");
  ui.press("Ignore Members").pick("probe").pick("m2").ok().ok();
  edit();
  EXPECT_EQ(flags(true), (std::vector<int>{1, 1, -1, -1, -1, -1}));

  // A point is no line or arc: the start member goes, and OK applies nothing.
  host::geom::create_point({10, 10, 0}, "pt");
  ui.press("Ignore Members").pick("m5").set("Select Members", "1").pick("pt").set("Select Members", "2").pick("m6");
  ui.ok().ok();
  edit();
  EXPECT_EQ(flags(true), (std::vector<int>{1, 1, -1, -1, -1, -1})) << "unchanged";
}

TEST_F(GmIgnoreMembers, EndOfInputInTheChainingDialogCancelsOnceAndChangesNothing) {
  ui.press("Ignore Members").pick("m1").pick("m2").endOfInput();
  EXPECT_EQ(edit(), UI_GM_ANSWER_CANCEL);
  EXPECT_EQ(flags(true), (std::vector<int>(6, -1)));
}

TEST_F(GmIgnoreMembers, PreviewShowsTheRunIgnoredButCancelChangesNothing) {
  ZQS::PARAM object{"TURN", 0};
  const std::size_t chains_before = host::cam::chain_displays().size();
  ui.press("Ignore Members").pick("m1").pick("m2").press("Preview").cancel().ok();
  EXPECT_EQ(edit(0, &object), UI_GM_ANSWER_OK);
  EXPECT_EQ(flags(true), (std::vector<int>(6, -1)));
  const auto& shown = host::cam::chain_displays();
  ASSERT_EQ(shown.size(), chains_before + 1);
  // The two bottom members were left out: the chain runs over the top from
  // (100, 0) to (0, 0); their neighbours are parallel, so a straight bridge closes it.
  const std::vector<Vec3> expected = {{100, 0, 0}, {100, 40, 0}, {50, 40, 0}, {0, 40, 0}, {0, 0, 0}, {100, 0, 0}};
  const auto& chain = shown.back();
  ASSERT_EQ(chain.points.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(chain.points[k].x, expected[k].x, 1e-9) << k;
    EXPECT_NEAR(chain.points[k].y, expected[k].y, 1e-9) << k;
  }
}

}  // namespace gm_preview_tests
