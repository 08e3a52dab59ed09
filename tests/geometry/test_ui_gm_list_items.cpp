// The list-level items of the boundary-list dialog through the scripted
// toolkit: plane, boundary type and material side, Remove Last, Reselect
// All, Custom Boundary Data, axis type, Information, and the settings an
// item brings when it becomes current.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"

namespace gm_list_item_tests {

using host::testing::item_ids;

// The choices of an entry of the dialog that is up, as the program gave them
// (the transcript shows them translated).
std::vector<std::string> raw_choices(const std::string& label) {
  // Works only while a dialog is up, so the tests call it from inside a `run` step. The newest
  // open dialog is the one asked, and calling `back` with none open would be undefined.
  MT_dialog_s* dialog = host::open_dialogs().back();
  return MT_ask_option_menu_options(dialog, host::resolve_selector(*dialog, label));
}

// The button box that shows one button.
const host::EntrySnapshot* button_box(const host::DialogRecord& dialog, const std::string& button) {
  // Matches a box whose only choice is this button, so a box with several buttons is passed over.
  // The pointer leads into the dialog record and must not outlive it.
  for (const host::EntrySnapshot& e : dialog.at_show)
    if (e.choices == std::vector<std::string>{button}) return &e;
  return nullptr;
}

class GmListItems : public host::testing::HostTest {
 protected:
  // The sample part holds the named geometry that the scripts pick, such as PAD and RIM_EDGE_1, so
  // it has to exist before a dialog runs.
  GmListItems() : part(host::testing::make_sample_part()) {}
  ~GmListItems() override { CMEM_private_delete_pool(pool); }

  // Runs the selection dialog with the items of the given kinds on the fixture's list. The user's
  // steps must be queued on `ui` beforehand, since the call comes back only when the dialog has
  // ended.
  int select(std::initializer_list<int> kinds, int flags, UI_GM_default_data_s* defaults = nullptr,
             ZQS::PARAM* owner = nullptr) {
    // Kept in a local because the dialog gets only a pointer and a count, so the ids must live
    // until the call returns.
    auto items = item_ids(kinds);
    return UI_GM_select_dialog(items.data(), static_cast<int>(items.size()), flags, list, 5, nullptr, nullptr, nullptr,
                               "Boundaries", defaults, owner);
  }
  // Like `select`, but the caller passes in the context. A test can thus prepare it before the run
  // and read its fields afterwards.
  int edit(UI_GM_s* gm, std::initializer_list<int> kinds, int flags, ZQS::PARAM* owner = nullptr) {
    auto items = item_ids(kinds);
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr, flags,
                                     list, 5, nullptr, nullptr, nullptr, owner, "Boundaries");
  }

  host::testing::SamplePart part;
  CMEM_pool_s* pool = CMEM_private_create_pool("gm list items", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
};

TEST_F(GmListItems, ManualThenCancelInThePlaneDialogLeavesAutomatic) {
  // `builder(false)` is the scripted cancel of the plane dialog that choosing "Manual" brings up.
  // The final `ok` then ends the boundary dialog itself.
  ui.set("Plane", "Manual").builder(false).ok();
  EXPECT_EQ(select({0, 4, 11, 3}, UI_GM_FILTER_CURVE), UI_GM_ANSWER_OK);
  const auto& dialogs = ui.dialogs();
  ASSERT_GE(dialogs.size(), 2u);
  // The first record shows the state before the choice and the last one the state after the plane
  // dialog, so the two must be read from opposite ends.
  EXPECT_EQ(dialogs.front().shown("Plane")->choices, (std::vector<std::string>{"Manual", "Automatic"}));
  EXPECT_EQ(dialogs.front().shown("Plane")->value, "Automatic");
  EXPECT_EQ(dialogs.back().shown("Plane")->value, "Automatic") << "the cancelled plane dialog restores the mode";

  // Manual then OK: the next boundary is built in the plane given.
  ui.set("Plane", "Manual").builder(true).pick("RIM_EDGE_1").ok();
  EXPECT_EQ(select({0, 4, 11, 3}, UI_GM_FILTER_CURVE), UI_GM_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().shown("Plane")->value, "Manual");
  ASSERT_EQ(RING_count(list), 1);
  // A `plane_type` of 0 marks the boundary as built in the given plane. The picked edge is what
  // creates it, since the first run left the list empty.
  EXPECT_EQ(GM_ask_item_boundary(list->first)->plane_type, 0);
}

TEST_F(GmListItems, AnOpenCurveBoundaryReadsLeftAndRight) {
  using Choices = std::vector<std::string>;
  Choices at_build, after_update;
  // The labels have to be read while the dialog is up, so the step stores them in locals that are
  // checked after the run.
  ui.run("built", [&] { at_build = raw_choices("Material Side"); });
  ui.set("Type", "Open").run("updated", [&] { after_update = raw_choices("Material Side"); }).ok();
  EXPECT_EQ(select({0, 11, 3}, UI_GM_FILTER_CURVE), UI_GM_ANSWER_OK);
  EXPECT_EQ(at_build, (Choices{"Inside", "Outside"}));
  EXPECT_EQ(after_update, (Choices{"##50Left", "##48Right"})) << "relabelled when the type changed";
  // The transcript gives the same two choices without the prefix seen in the raw labels above.
  EXPECT_EQ(ui.dialogs().back().closed("Material Side")->choices, (Choices{"Left", "Right"}));

  // Built open on a trim list: the build's own labels, and back when closed again.
  UI_GM_default_data_s defaults;
  UI_GM_init_default_data(UI_GM_FILTER_CURVE, GM_LIST_TRIM, &defaults);
  // Boundary type 1 is open, so this run starts where the first one ended and goes the other way.
  // The first run picked nothing, so the list is still empty when its type is changed.
  defaults.boundary_type = 1;
  list->list_type = GM_LIST_TRIM;
  ui.run("built", [&] { at_build = raw_choices("Trim Side"); });
  ui.set("Type", "Closed").run("updated", [&] { after_update = raw_choices("Trim Side"); }).ok();
  EXPECT_EQ(select({0, 11, 3}, UI_GM_FILTER_CURVE, &defaults), UI_GM_ANSWER_OK);
  // On a trim list the entry is called "Trim Side", and its labels carry other prefixes than those
  // of the material side. The two sets must not be mixed up.
  EXPECT_EQ(at_build, (Choices{"##49Left", "##47Right"}));
  EXPECT_EQ(after_update, (Choices{"Inside", "Outside"}));
}

TEST_F(GmListItems, RemoveLastTakesEveryBoundaryOfTheLastFace) {
  // One pick of the face adds three boundaries, one for each of its loops. "Remove Last" undoes
  // the pick and not just the last list item, so the count goes from 3 to 0.
  ui.pick("PAD").run("three boundaries", [this] { EXPECT_EQ(RING_count(list), 3); }).press("Remove Last").ok();
  EXPECT_EQ(select({0, 6, 7, 8, 10}, UI_GM_FILTER_FACE), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name("PAD")));

  // Items of an earlier run stay: the run starts after them.
  ui.pick("PAD").ok();
  // This run leaves its three boundaries in the list for the next one to start from.
  select({0, 10}, UI_GM_FILTER_FACE);
  ASSERT_EQ(RING_count(list), 3);
  // The empty step picks nothing, so the run has no item of its own to remove.
  ui.run("nothing new", [] {}).ok();
  select({0, 10}, UI_GM_FILTER_FACE);
  ASSERT_NE(button_box(ui.dialogs().back(), "Remove Last"), nullptr);
  // The button is off although the list holds three items, because they all come from the earlier
  // run.
  EXPECT_FALSE(button_box(ui.dialogs().back(), "Remove Last")->sensitive);
  EXPECT_EQ(RING_count(list), 3);
}

TEST_F(GmListItems, RemoveLastWithThreePointsTakesTheThirdPointAndItsSegment) {
  host::geom::create_point({0, 0, 0}, "P1");
  host::geom::create_point({10, 0, 0}, "P2");
  host::geom::create_point({10, 10, 0}, "P3");
  // The filter has to be switched before the picks, since only then are the points taken as
  // corners of a boundary. Removing the third leaves P1 and P2.
  ui.set("Filter Type", "Point Boundary").pick("P1").pick("P2").pick("P3").press("Remove Last");
  // The rubber band is a temporary display, so it is looked at while the dialog is still up, right
  // after the removal.
  ui.run("the rubber band", [] {
    ASSERT_FALSE(host::geom::temp_displays().empty());
    EXPECT_EQ(host::geom::temp_displays().back().kind, host::geom::TempDisplay::Kind::Polyline);
    EXPECT_EQ(host::geom::temp_displays().back().points.size(), 2u) << "the band ends at the second point";
  });
  ui.ok();
  EXPECT_EQ(select({0, 10}, UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1) << "the boundary stayed under construction until OK";
  // Two points span one segment, so the finished boundary has one member. With the third point
  // still there it would have more.
  EXPECT_EQ(BND_ask_count_members(GM_ask_item_boundary(list->first)), 1) << "the one side of the two points left";
}

// The callback is a plain function and cannot reach the fixture, so its answer and the index it
// received pass through these globals. The test below sets both again for each case.
bool g_emptied_answer = true;
int g_emptied_index = 0;
bool list_emptied(ZQS::PARAM*, int index) {
  g_emptied_index = index;
  return g_emptied_answer;
}

TEST_F(GmListItems, ReselectAllOnFiveItems) {
  struct Case {
    const char* what;
    bool confirm;
    bool callback_answer;
    int answer;
    int left;
  };
  // The last two columns are the answer of the run and the items left. When the callback returns
  // true the run ends with the back answer. When it returns false the dialog stays up with an
  // empty list.
  const Case cases[] = {{"not confirmed", false, true, UI_GM_ANSWER_OK, 5},
                        {"confirmed, the callback keeps the dialog", true, false, UI_GM_ANSWER_OK, 0},
                        {"confirmed, the callback ends it", true, true, UI_GM_ANSWER_BACK, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (list->first) GM_delete_item(list, list->first);
    // The case text is part of each body's name, so the names differ from one case to the next.
    for (int k = 1; k <= 5; ++k)
      GM_add_body_to_list(list, list->last,
                          host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, std::string(c.what) + std::to_string(k)));
    CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
    UI_GM_s* gm = UI_GM_create(context_pool);
    gm->list_emptied = list_emptied;
    g_emptied_answer = c.callback_answer;
    g_emptied_index = 0;
    ui.press("Reselect All").answer(c.confirm ? "OK" : "Cancel");
    // An `ok` is queued only where the dialog is expected to stay up. In the third case the
    // callback ends the run, so the step would be left over.
    if (c.answer == UI_GM_ANSWER_OK) ui.ok();
    EXPECT_EQ(edit(gm, {60, 1}, UI_GM_FILTER_BODY), c.answer);
    EXPECT_EQ(RING_count(list), c.left);
    // 3000 is the index of a part list that is offered bodies only. A value still at 0 shows that
    // the callback was not called when the user cancelled.
    EXPECT_EQ(g_emptied_index, c.confirm ? 3000 : 0) << "a part list of bodies";
    if (c.confirm) {
      // The current item was one of the removed ones, so the context must not keep pointing at it.
      EXPECT_EQ(gm->current, nullptr);
      const auto& box = ui.messages().back();
      EXPECT_EQ(box.title, "Reselect All");
      EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
      EXPECT_EQ(box.lines, (std::vector<std::string>{"All selected geometry will be removed.\nDo you want to continue?"}));
    }
    UI_GM_delete(context_pool, gm);
  }
}

TEST_F(GmListItems, CustomBoundaryDataSetsBothFlagsAndTheRunAnswersItsIndex) {
  GM_add_body_to_list(list, nullptr, host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B1"));
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  // No `ok` is queued, because the button itself has to end the run.
  ui.press("Custom Boundary Data");
  const int answer = edit(gm, {1, 12}, UI_GM_FILTER_BODY);
  EXPECT_GE(answer, 0);
  // The answer is used as an index into the entries the dialog showed, which must lead back to the
  // button that was pressed.
  EXPECT_EQ(ui.dialogs().back().at_show.at(static_cast<std::size_t>(answer)).choices,
            (std::vector<std::string>{"Custom Boundary Data"}))
      << "the button's own toolkit index";
  EXPECT_EQ(gm->custom_boundary_requested, 1);
  EXPECT_EQ(gm->base.rebuild_dialog, 1);
  EXPECT_EQ(ui.dialogs().size(), 1u) << "the run left its loop";
  UI_GM_delete(context_pool, gm);
}

TEST_F(GmListItems, FourAxisHidesTheFilterAndTwoAxisShowsItAgain) {
  ui.set("Axis Type", "4-Axis").ok();
  select({29, 0, 28}, UI_GM_FILTER_CURVE);
  // `shown` gives an entry as the dialog opened and `closed` as it ended, so the pair shows that
  // the filter was hidden during the run.
  const auto& four = ui.dialogs().back();
  EXPECT_TRUE(four.shown("Filter Type")->visible);
  EXPECT_FALSE(four.closed("Filter Type")->visible);
  EXPECT_EQ(four.shown("Axis Type")->choices, (std::vector<std::string>{"2-Axis", "4-Axis"}));
  EXPECT_EQ(four.shown("Axis Type")->choice_bitmaps, (std::vector<std::string>{"wedm_two_axis", "wedm_four_axis"}));

  // Both changes are made in one run, so the filter has to come back while the dialog is still up.
  ui.set("Axis Type", "4-Axis").set("Axis Type", "2-Axis").ok();
  select({29, 0, 28}, UI_GM_FILTER_CURVE);
  EXPECT_TRUE(ui.dialogs().back().closed("Filter Type")->visible);
}

TEST_F(GmListItems, InformationListsTheCurrentItemWithoutEndingTheDialog) {
  // The face brings three boundaries and the last one becomes current, which is the item the
  // listing must describe. The `ok` after the button is needed because "Information" leaves the
  // dialog open.
  ui.pick("PAD").press("Information").ok();
  EXPECT_EQ(select({0, 9}, UI_GM_FILTER_FACE), UI_GM_ANSWER_OK);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Geometry Type = Face Boundary"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Loop Type = Hole"), lines.end()) << "the current item: the last hole";
  EXPECT_FALSE(host::listing_device_open());
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(GmListItems, AWireEdmOpenCutOfSideZeroLoadsTheSecondChoice) {
  ZQS::PARAM wedm{"WEDM", CAM_CLASS_WEDM_OPEN};
  wedm.wire_cut_type = 3;
  WEOP__set_material_side(&wedm, 0);
  BND_boundary_s* b = BND_create(BND_plane_s{});
  // The same edge is given as start and end, which makes a chain of that one edge. Type 1 then
  // marks the boundary as open.
  BND_add_chain_item(b, host::geom::find_by_name("RIM_EDGE_1"), host::geom::find_by_name("RIM_EDGE_1"));
  b->type = 1;
  GM_add_bnd_to_list(list, nullptr, b);
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  ui.ok();
  edit(gm, {3, 11}, UI_GM_FILTER_CURVE, &wedm);
  const auto* side = ui.dialogs().back().shown("Material Side");
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->choices, (std::vector<std::string>{"Left", "Right"})) << "an open cut: left and right";
  // The operation's side 0 appears as the second choice, which is index 1 in the context. On OK
  // that index is written back as 2, so the operation does not keep its 0 even though the user
  // changed nothing.
  EXPECT_EQ(side->value, "Right");
  EXPECT_EQ(gm->material_side, 1);
  EXPECT_NE(WE_BND_ask_app_data(b), nullptr) << "the boundary's wire-EDM data made on loading";
  EXPECT_EQ(WEOP__ask_material_side(&wedm), 2) << "stored back through the operation on OK";
  UI_GM_delete(context_pool, gm);
}

TEST_F(GmListItems, LoadingAnItemBringsItsSettingsAndBoundaryData) {
  BND_boundary_s* b = BND_create(BND_plane_s{});
  BND_add_chain_item(b, host::geom::find_by_name("RIM_EDGE_1"), host::geom::find_by_name("RIM_EDGE_1"));
  b->type = 1;
  // Side 2 on the boundary becomes choice index 1 in the context, as checked below.
  b->material_side = 2;
  RING_node_s* item = GM_add_bnd_to_list(list, nullptr, b);
  GM_APP_set_stock_to_list(b->members, 0.75);
  GM_APP_set_tolerances_to_list(b->members, 0.02, 0.04);
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  // The loader is called directly and no dialog runs, so the test has to attach the list itself.
  gm->list = list;
  // Switched on beforehand so that the load has something to clear, since the boundary carries no
  // cut feed. Without this line the check for "off" would not show that stale settings are reset.
  gm->working_data->cut_feed_on = 1;
  UI_GM_load_list_settings(gm, item);
  EXPECT_EQ(gm->filter_mode, UI_GM_MODE_CURVE);
  EXPECT_EQ(gm->material_side, 1);
  EXPECT_EQ(gm->boundary_type, 1);
  EXPECT_EQ(gm->plane_automatic, 1);
  EXPECT_EQ(gm->working_data->stock_on, 1);
  EXPECT_EQ(gm->working_data->stock, 0.75);
  // The second of the two tolerances given above is the outer one, hence 0.04 and not 0.02.
  EXPECT_EQ(gm->working_data->outtol, 0.04);
  EXPECT_EQ(gm->working_data->cut_feed_on, 0) << "absent: off";
  GM_APP_delete_tolerances_on_list(b->members);
  // Loading the same item again must not keep the 0.02 from the first load. With the tolerances
  // deleted the switch goes to 0 and the inner value falls back to its default.
  UI_GM_load_list_settings(gm, item);
  EXPECT_EQ(gm->working_data->tolerances_on, 0);
  EXPECT_EQ(gm->working_data->intol, 0.01) << "absent tolerances read 0.01";
  UI_GM_delete(context_pool, gm);
}

}  // namespace gm_list_item_tests
