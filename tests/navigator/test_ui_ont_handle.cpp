// The navigator handle's functions: answers and noted messages, selection of
// the handle's view, marks, paste targets, views and expanded groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ui_cam_selection.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator_fixture.hpp"
#include "platform/guards.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Calls the functions of the navigator handle directly and checks the answer, the log lines and
// the state each leaves behind. Most of them work on the view held in ont->view, so a test
// switches views first when its object has no row in the current one. A selection also spreads
// beyond the tree, to the setup's record, the selection service and the machine model, and the
// tests follow it there. Small helpers turn rings into vectors and names, so that content and
// order are compared together.
constexpr const char* kNoNodes = "Operation Navigator: No nodes passed to UI_ONT_select_nodes.";
constexpr const char* kInvalidNode = "Operation Navigator: Invalid node passed to UI_ONT_refresh_node.";

// Keeps the order of the list, which matters to calls that stop at the first bad object. The ring
// is created in the given pool, so callers do not delete it and must not use it after the pool is
// gone.
RING_header_s* ring_of(CMEM_pool_s* pool, std::initializer_list<PARAM*> objects) {
  RING_header_s* ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  for (PARAM* object : objects) RING_append(ring, 114, object);
  return ring;
}

// A missing ring counts as an empty one. The cast holds only for rings whose nodes carry PARAM
// pointers.
std::vector<PARAM*> objects_of(RING_header_s* ring) {
  std::vector<PARAM*> out;
  for (RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next)
    out.push_back(static_cast<PARAM*>(node->app_data));
  return out;
}

std::vector<std::string> names(const std::vector<PARAM*>& objects) {
  std::vector<std::string> out;
  // A null object becomes visible text, so a wrong result is printed in the failure and does not
  // crash the test.
  for (PARAM* object : objects) out.push_back(object ? object->name() : "(null)");
  return out;
}

// Adds ways to see a selection from two sides: selected() asks the navigator for its selected
// objects, while is_selected() asks the toolkit how a single row looks.
class HandleTest : public NavigatorTest {
 protected:
  std::vector<PARAM*> selected() {
    RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
    std::vector<PARAM*> out = objects_of(ring);
    // The ring is handed back only after its objects were copied out. Callers get a plain vector
    // and have nothing to free.
    UI_ONT_free_selected_nodes_ring(ring);
    return out;
  }
  bool is_selected(int view, PARAM* object) {
    return TL_ask_item_state(list(view), row(view, object), TL_STATE_SELECTED) != 0;
  }
  // The log lines added while `action` ran.
  std::vector<std::string> noted(const std::function<void()>& action) {
    // Remembers where the log ended: with 5 lines before and 6 after, only the sixth is returned.
    // The action may add lines but must not shorten the log.
    const std::size_t before = ctx().log().size();
    action();
    return {ctx().log().begin() + static_cast<long>(before), ctx().log().end()};
  }
  platform::PoolGuard pool{"test rings"};
};

TEST_F(HandleTest, AnswersAndNotedMessagesOfTheHandleFunctions) {
  UI_ONT_s bare{};  // a handle without application
  PARAM* cavity = objects().cavity_mill;
  PARAM* tool = objects().mill_d12;  // not in the program order view
  RING_header_s* empty = ring_of(pool.get(), {});
  struct Case {
    const char* what;
    std::function<int()> call;
    int answer;
    const char* message;  // noted with the file "ui_ont", or null for none
  };
  // The pairs also fix the order of the checks. An empty ring is noted as having no nodes when
  // there is an application, but without one the same ring gets the silent "no item" answer, so
  // the application is looked at first. Asking for an object that has no row is silent too; only a
  // missing object or ring is worth a log line.
  const Case cases[] = {
      {"show without application", [&] { return UI_ONT_show(&bare); }, UI_ONT_ERR_NO_ITEM, nullptr},
      {"hide without application", [&] { return UI_ONT_hide(&bare); }, UI_ONT_ERR_NO_ITEM, nullptr},
      {"select without application", [&] { return UI_ONT_select_single_node(&bare, cavity); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"select no object", [&] { return UI_ONT_select_single_node(ont, nullptr); }, UI_ONT_ERR_NO_OBJECT, kNoNodes},
      {"select an object without item", [&] { return UI_ONT_select_single_node(ont, tool); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"select no ring", [&] { return UI_ONT_select_nodes(ont, nullptr, false); }, UI_ONT_ERR_NO_OBJECT, kNoNodes},
      {"select an empty ring", [&] { return UI_ONT_select_nodes(ont, empty, false); }, UI_ONT_ERR_NO_OBJECT, kNoNodes},
      {"select nodes without application", [&] { return UI_ONT_select_nodes(&bare, empty, false); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"reveal no object", [&] { return UI_ONT_make_node_visible(ont, nullptr); }, UI_ONT_ERR_NO_OBJECT, kNoNodes},
      {"reveal an object without item", [&] { return UI_ONT_make_node_visible(ont, tool); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"reveal without application", [&] { return UI_ONT_make_node_visible(&bare, cavity); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"refresh no node", [&] { return UI_ONT_refresh_node(ont, nullptr); }, UI_ONT_ERR_NO_OBJECT, kInvalidNode},
      {"refresh node without application", [&] { return UI_ONT_refresh_node(&bare, cavity); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"refresh tree without application", [&] { return UI_ONT_refresh_tree(&bare, nullptr); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"refresh an object without row", [&] { return UI_ONT_refresh_tree(ont, tool); }, UI_ONT_ERR_NO_ITEM, nullptr},
      {"refresh all without handle", [&] { return UI_ONT_refresh_all_trees(nullptr); }, UI_ONT_ERR_NO_ITEM, nullptr},
      {"refresh setup without application", [&] { return UI_ONT_refresh_setup(&bare, &setup()); }, UI_ONT_ERR_NO_ITEM,
       nullptr},
      {"register without application", [&] { return UI_ONT_register_callback(&bare, nullptr, nullptr, nullptr, 0); },
       UI_ONT_ERR_NO_ITEM, nullptr},
      {"run without application", [&] { return UI_ONT__run_current_callback(&bare); }, UI_ONT_ERR_NO_ITEM, nullptr},
      {"run an empty entry", [&] { return UI_ONT__run_current_callback(ont); }, UI_ONT_ERR_NO_CALLBACK, nullptr},
  };
  for (const Case& c : cases) {
    int answer = -1;
    const std::vector<std::string> lines = noted([&] { answer = c.call(); });
    EXPECT_EQ(answer, c.answer) << c.what;
    if (!c.message) {
      EXPECT_THAT(lines, ::testing::IsEmpty()) << c.what;
      continue;
    }
    // Stops the test here if nothing was noted, because the next lines read the first entry.
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_THAT(lines[0], HasSubstr(std::string("ui_ont:"))) << c.what;
    EXPECT_THAT(lines[0], HasSubstr(c.message)) << c.what;
  }
  // The two missing-ring cases are noted from lines of their own.
  const auto no_ring = noted([&] { UI_ONT_select_nodes(ont, nullptr, false); });
  const auto empty_ring = noted([&] { UI_ONT_select_nodes(ont, empty, false); });
  EXPECT_NE(no_ring.at(0), empty_ring.at(0));
}

TEST_F(HandleTest, ASetupMissingFromARefreshOrResetIsRaisedWithItsMessage) {
  // Both functions have the same signature, so one loop covers them.
  for (auto refresh : {UI_ONT_refresh_setup, UI_ONT_reset_setup}) {
    try {
      refresh(ont, nullptr);
      // Reached only when the call returns normally, which would otherwise let the test pass
      // without a single check.
      ADD_FAILURE() << "a missing setup must be raised";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), UI_ONT_ERR_INVALID_SETUP);
      EXPECT_EQ(e.message(), "Operation Navigator: Invalid setup instance specified.");
    }
  }
}

TEST_F(HandleTest, SelectingNodesDeselectsFirstAndStopsAtTheFirstObjectWithoutItem) {
  const auto& o = objects();
  ASSERT_EQ(UI_ONT_select_single_node(ont, o.drilling), 0);
  // The tool has no row in this view and stands third. Drilling was selected before the call and
  // stands fourth, so it ends up unselected only if the old selection was dropped first and the
  // walk stopped at the tool.
  RING_header_s* ring = ring_of(pool.get(), {o.cavity_mill, o.floor_finish, o.mill_d12, o.drilling});
  EXPECT_EQ(UI_ONT_select_nodes(ont, ring, false), UI_ONT_ERR_NO_ITEM);
  EXPECT_THAT(names(selected()), ElementsAre("CAVITY_MILL", "FLOOR_FINISH")) << "the two before stay selected";
  EXPECT_FALSE(is_selected(0, o.drilling));
  // An empty ring changes nothing.
  const auto before = selected();
  // The empty ring is turned down before anything is deselected, unlike a ring that fails halfway
  // through.
  EXPECT_EQ(UI_ONT_select_nodes(ont, ring_of(pool.get(), {}), false), UI_ONT_ERR_NO_OBJECT);
  EXPECT_EQ(selected(), before);
}

TEST_F(HandleTest, SelectedNodesReachTheSetupRecordTheSelectionServiceAndTheFrameworksQuery) {
  const auto& o = objects();
  // Only the cavity mill is made displayable. The program is selected along with it but must not
  // reach the selection service.
  host::geom::set_displayable(o.cavity_mill->GetTag(), 100, 110);
  RING_header_s* ring = ring_of(pool.get(), {o.cavity_mill, o.program});
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring, true), 0);
  EXPECT_THAT(names(selected()), ElementsAre("CAVITY_MILL", "PROGRAM"));
  EXPECT_THAT(names(sample.record().shown_selection), ElementsAre("CAVITY_MILL", "PROGRAM"));
  EXPECT_TRUE(PSCM_is_on_list(PSCM_LIST_SELECTED, o.cavity_mill->GetTag()));
  EXPECT_FALSE(PSCM_is_on_list(PSCM_LIST_SELECTED, o.program->GetTag())) << "not displayable";
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.program);
  EXPECT_THAT(names(UI_CAM_ask_selected_objects()), ElementsAre("CAVITY_MILL", "PROGRAM"));
  // Of the two selected objects only the operation is returned. This ring has to be released by
  // the caller, like the one for all nodes.
  RING_header_s* operations = UI_ONT_ask_selected_operations(ont);
  EXPECT_THAT(names(objects_of(operations)), ElementsAre("CAVITY_MILL"));
  UI_ONT_free_selected_nodes_ring(operations);
  // Deselecting all clears the last item and the view's non-operations.
  EXPECT_FALSE(app->IsMultipleObjectDisplayAllowed(ont)) << "a group is selected";
  UI_ONT__deselect_all_nodes(ont);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), nullptr);
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(ont));
  EXPECT_TRUE(UI_CAM_ask_selected_objects().empty());
}

TEST_F(HandleTest, SelectingATurnsItsComponentOnInTheMachineModel) {
  const auto& o = objects();
  auto* model = SETUP_ask_initial_kinematics(&setup());
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->find_component(o.mill_d12), nullptr);
  // The tool has a row in the machine tool view and none in the program order view, where
  // selecting it would fail.
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring_of(pool.get(), {o.mill_d12}), false), 0);
  EXPECT_TRUE(model->find_component(o.mill_d12)->selected());
  UI_ONT__deselect_all_nodes(ont);
  EXPECT_FALSE(model->find_component(o.mill_d12)->selected());
}

TEST_F(HandleTest, MarksChangeOnlyTheSelectedLook) {
  const auto& o = objects();
  // Marking changes the row directly. The checks below look at what a real selection would also
  // have touched.
  UI_ONT__mark_node(ont, o.floor_finish);
  EXPECT_TRUE(is_selected(0, o.floor_finish));
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), nullptr) << "no selection callbacks, no last item";
  EXPECT_EQ(sample.record().shown_selection.size(), 0u);
  UI_ONT__unmark_node(ont, o.floor_finish);
  EXPECT_FALSE(is_selected(0, o.floor_finish));
}

TEST_F(HandleTest, MakingANodeVisibleExpandsItsAncestorsAndKeepsTheirGroupsExpanded) {
  const auto& o = objects();
  // Collapses the row and clears the group's stored flag separately, so the test can show that
  // revealing a node sets both again.
  TL_expand_item(list(0), row(0, o.program), TL_COLLAPSE);
  setup().set_expanded(o.program, false);
  ASSERT_EQ(UI_ONT_make_node_visible(ont, o.drilling), 0);
  EXPECT_EQ(TL_ask_scrolled_item(list(0)), row(0, o.drilling));
  EXPECT_TRUE(TL_ask_item_state(list(0), row(0, o.program), TL_STATE_EXPANDED));
  EXPECT_TRUE(setup().expanded(o.program));
}

TEST_F(HandleTest, ThePasteTargetIsTheLastSelectedGroupOrTheParentOfTheLastSelectedObject) {
  const auto& o = objects();
  EXPECT_EQ(UI_ONT__ask_paste_target(ont), setup().program_root()) << "nothing selected: the view's root";
  // An operation cannot hold the pasted objects, so its parent group is the target.
  UI_ONT_select_single_node(ont, o.floor_finish);
  EXPECT_EQ(UI_ONT__ask_paste_target(ont), o.program);
  UI_ONT_select_single_node(ont, o.program);
  EXPECT_EQ(UI_ONT__ask_paste_target(ont), o.program);
  // The wrappers ask other views and leave the handle's view as it was.
  UI_ONT__deselect_all_nodes(ont);
  // The answer is the machine tool view's root although the handle stands on the program order
  // view.
  EXPECT_EQ(UI_ONT__ask_machine_tool_paste_target(ont), setup().machine_root());
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_EQ(UI_ONT__ask_parent_node(ont, o.cavity_mill), o.program);
  // A root has no parent, and the answer is null rather than the root itself.
  EXPECT_EQ(UI_ONT__ask_parent_node(ont, setup().program_root()), nullptr);
}

TEST_F(HandleTest, RemovingSelectedItemsTakesTheOperationsOutOfTheOtherViewsToo) {
  const auto& o = objects();
  UI_ONT_select_single_node(ont, o.floor_finish);
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  // The row must exist in the machine tool view beforehand, or its absence after the removal would
  // prove nothing.
  ASSERT_NE(row(3, o.floor_finish), nullptr);
  EXPECT_EQ(UI_ONT__remove_selected_items(ont, true), 0);
  // The selection was made in one view only, yet the operation's row has to be gone from every
  // one.
  for (int view = 0; view < UI_ONT_kViews; ++view) EXPECT_EQ(row(view, o.floor_finish), nullptr) << view;
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), nullptr);
  EXPECT_NE(row(3, o.cavity_mill), nullptr);
}

TEST_F(HandleTest, ExpandedGroupsAreCollectedAndRestored) {
  const auto& o = objects();
  RING_header_s* expanded = UI_ONT_collect_expanded_state(ont, pool.get());
  EXPECT_THAT(names(objects_of(expanded)), ElementsAre("NC_PROGRAM", "PROGRAM"));
  // The first call brings the tree to the state in the ring. The counters are reset after it, so
  // they measure only the repeated call.
  UI_ONT_restore_expanded_state(ont, expanded);
  TL_reset_counters(list(0));
  UI_ONT_restore_expanded_state(ont, expanded);
  EXPECT_EQ(TL_ask_counters(list(0)).expansions, 0) << "the ring of the same tree changes nothing";
  // A null ring means that no group is expanded, so everything is collapsed. Collecting from such
  // a tree gives null in turn, which keeps the two functions a matching pair.
  UI_ONT_restore_expanded_state(ont, nullptr);
  EXPECT_FALSE(TL_ask_item_state(list(0), row(0, setup().program_root()), TL_STATE_EXPANDED)) << "the root too";
  EXPECT_FALSE(setup().expanded(o.program));
  EXPECT_EQ(UI_ONT_collect_expanded_state(ont, pool.get()), nullptr);
  // The ring lives in the pool and was not consumed by the earlier calls, so it can be applied
  // again.
  UI_ONT_restore_expanded_state(ont, expanded);
  EXPECT_TRUE(setup().expanded(o.program));
}

TEST_F(HandleTest, ExpandAllExpandsEveryRowAndCollapseAllKeepsTheRoot) {
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  UI_ONT_do_expand_all_nodes(ont, true);
  EXPECT_THAT(render(1), HasSubstr("- MILL_ROUGH"));
  UI_ONT_do_expand_all_nodes(ont, false);
  // The first row is the root. It stays open so that the groups below it can still be seen.
  EXPECT_TRUE(TL_ask_item_state(list(1), TL_ask_first_item(list(1)), TL_STATE_EXPANDED));
  EXPECT_FALSE(TL_ask_item_state(list(1), row(1, objects().mill_rough), TL_STATE_EXPANDED));
}

TEST_F(HandleTest, TheWindowShowsHidesAndTogglesAndTheFrameworkReachesIt) {
  TL_tree_list* shown_list = list(0);
  ZQTL_tree_manager_s* manager = TL_ask_manager(shown_list);
  // Switched off first, so that the check below shows that opening the window switches it on
  // again.
  app->SetPopulateSecondaryWindows(false);
  EXPECT_EQ(UI_ONT_show(ont), 0);
  EXPECT_TRUE(ZQTL_is_window_shown(manager));
  EXPECT_TRUE(app->AskPopulateSecondaryWindows());
  UI_ONT_toggle_visibility(ont);
  EXPECT_FALSE(ZQTL_is_window_shown(manager));
  // These two calls take no handle, so they show that the framework finds the navigator's window
  // by itself.
  UI_CAM_show_navigation();
  EXPECT_TRUE(ZQTL_is_window_shown(manager));
  UI_CAM_hide_navigation();
  EXPECT_FALSE(ZQTL_is_window_shown(manager));
  UI_ONT_toggle_visibility(nullptr);  // ignored
}

TEST_F(HandleTest, TheDialogFlagsAnswerTheToolkitAndTheApplication) {
  EXPECT_FALSE(UI_ONT_is_da2_open(ont));
  EXPECT_FALSE(UI_ONT_is_cam_da2_open(ont));
  UI_ONT_set_cam_da2_open(ont, true);
  EXPECT_TRUE(UI_ONT_is_cam_da2_open(ont));
  // The flag has just been set on the real handle, so this false belongs to the null handle alone.
  EXPECT_FALSE(UI_ONT_is_cam_da2_open(nullptr));
}

TEST_F(HandleTest, TheClipboardAvailabilityFollowsTheClipboardAndTheSensitivities) {
  const auto& o = objects();
  const MB_menubar_t bar = MB_ask_main_menubar();
  auto available = [&](int button) {
    bool on = false;
    MB_ask_availability(bar, button, &on);
    return on;
  };
  // The end entry closes the array, as no length is passed. The checks below use the positions: 0
  // is Cut, 2 is Paste and 3 is Paste Inside.
  TL_menu_entry_s menu[] = {{TL_MENU_COMMAND, 0, 800, "Cut", nullptr, nullptr},
                            {TL_MENU_COMMAND, 0, 802, "Copy", nullptr, nullptr},
                            {TL_MENU_COMMAND, 0, 852, "Paste", nullptr, nullptr},
                            {TL_MENU_COMMAND, 0, 851, "Paste Inside", nullptr, nullptr},
                            {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr}};
  UI_ONT__set_clipboard_menu_availability(menu);
  EXPECT_FALSE(available(19470)) << "nothing to paste";
  EXPECT_TRUE(available(19468));
  EXPECT_EQ(menu[2].flags & TL_MENU_REMOVED, TL_MENU_REMOVED);
  EXPECT_EQ(menu[0].flags & TL_MENU_REMOVED, 0u);
  setup().copy(0, {o.drilling});
  // The first call marked entries as removed. Clearing the flags lets the next checks see only
  // what the second call sets.
  for (auto& e : menu) e.flags = 0;
  // Turning cutting off takes away buttons 19468 and 19469, while 19470 depends on what the
  // clipboard holds.
  UI_SETUP__enable_cut_menu(ont, false);
  UI_ONT__set_clipboard_menu_availability(menu);
  EXPECT_TRUE(available(19470));
  EXPECT_FALSE(available(19468));
  EXPECT_FALSE(available(19469));
  EXPECT_EQ(menu[0].flags & TL_MENU_REMOVED, TL_MENU_REMOVED);
  EXPECT_EQ(menu[3].flags & TL_MENU_REMOVED, 0u);
  UI_ONT_switch_view(ont, UI_ONT_GEOMETRY_VIEW);
  // Without a popup menu the menubar is still updated. The copied object was taken from the
  // program order view, so nothing can be pasted in the geometry view.
  UI_ONT__set_clipboard_menu_availability(nullptr);
  EXPECT_FALSE(available(19470)) << "the objects came from another view";
}

TEST_F(HandleTest, TheOperationArrayOfAProgramGoesDepthFirstThroughNestedPrograms) {
  const auto& o = objects();
  // The nested group goes in at position 1, after the cavity mill at 0 and ahead of the floor
  // finish. Drilling moves into it, so a depth-first walk meets it second, whereas a walk level by
  // level would put it last.
  PARAM* nested = setup().create_group(CAM_CLASS_NCTASK, "NESTED", o.program, 1);
  setup().move(o.drilling, CAM_VIEW_PROGRAM, nested);
  std::vector<PARAM*> operations;
  UI_ONT_build_operation_array(setup().program_root(), &operations);
  EXPECT_THAT(names(operations), ElementsAre("CAVITY_MILL", "DRILLING", "FLOOR_FINISH"));
  // Operations are appended and the array is not cleared, so a null program leaves the three from
  // before.
  UI_ONT_build_operation_array(nullptr, &operations);
  EXPECT_EQ(operations.size(), 3u);
}

}  // namespace

namespace {

TEST_F(HandleTest, TheViewSwitchEntriesLeaveOutTheCurrentView) {
  struct Case {
    int view;
    bool enable;
    std::vector<int> changed;
  };
  // The entry of view v is 36 + v, so view 1 leaves out 37. The clipboard view, 4, has no entry
  // among them: disabling there changes nothing, and enabling reaches all four.
  const Case cases[] = {{0, false, {37, 38, 39}}, {1, false, {36, 38, 39}}, {2, false, {36, 37, 39}},
                        {3, false, {36, 37, 38}}, {4, false, {}},           {4, true, {36, 37, 38, 39}}};
  for (const Case& c : cases) {
    // Every entry starts with the opposite of the wanted state, so an entry that ends up equal to
    // it must have been set by the call.
    for (int index = 36; index <= 39; ++index) app->SetMenuEntrySens(index, !c.enable);
    // Only the handle's field is changed, no tree is switched. It is put back to 0 at the end of
    // the test.
    ont->view = c.view;
    UI_ONT__enable_view_menu_entries(ont, c.enable);
    std::vector<int> changed;
    for (int index = 36; index <= 39; ++index)
      if (app->AskMenuEntrySens(index) == c.enable) changed.push_back(index);
    EXPECT_EQ(changed, c.changed) << c.view << " " << c.enable;
  }
  ont->view = 0;
}

TEST_F(HandleTest, AnOpenCreateDialogIsEndedWithItsAnswer) {
  // The dialog hook is a lambda without captures, so the application and the handle reach it
  // through statics.
  static ZQS::UI_ONT_app* target = nullptr;
  static UI_ONT_s* handle = nullptr;
  target = app;
  handle = ont;
  UI_ONT_terminate_creation_dialog(ont, true);  // no dialog open: nothing
  for (const bool done : {true, false}) {
    std::vector<MT_item_s> items(1);
    MT_initialize_item(&items[0], MT_KIND_SETUP_HOOK, "");
    // The flag travels in the client pointer itself: 1 gives a non-null pointer and 0 a null one,
    // and the hook reads it back by comparing with null. The pointer is never followed.
    items[0].dialog_client = reinterpret_cast<void*>(done ? 1 : 0);
    items[0].dialog_fn = [](DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
      // The application has to know the dialog before the call that ends it. Without an active
      // dialog that call does nothing.
      target->SetActiveDialogData(cb->dialog);
      UI_ONT_terminate_creation_dialog(handle, client != nullptr);
      return 1;
    };
    EXPECT_EQ(mtDialogExtended("", "Create Operation", 1, items.data(), nullptr), done ? -101 : MT_ANSWER_BACK);
    // The dialog has ended by now, so the application must forget it before the next pass opens
    // another.
    app->ResetActiveDialogData();
  }
}

TEST_F(HandleTest, AHighlightIsShownOnTheVisibleViewAndDroppedByARefresh) {
  const auto& o = objects();
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  // Sets the handle apart from the visible view, so the test can tell which of the two the
  // highlight uses.
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  UI_ONT_highlight_node(ont, o.floor_finish);
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW) << "the find works on the visible view";
  EXPECT_STREQ(TL_ask_item_color(list(3), row(3, o.floor_finish)), UI_ONT__ask_highlight_color());
  UI_ONT_dehighlight_node(ont, o.floor_finish);
  EXPECT_STRNE(TL_ask_item_color(list(3), row(3, o.floor_finish)), UI_ONT__ask_highlight_color());
}

TEST_F(HandleTest, ARowInsertedAloneInsertsItsMembersWhenFirstExpanded) {
  const auto& o = objects();
  TL_tree_list* l = list(0);
  // Gives the program a second row at the top level, next to the one already in the tree.
  TL_item_s* alone = UI_ONT__insert_item(ont, l, o.program, TL_ITEM_ROOT, TL_ITEM_LAST);
  ASSERT_NE(alone, nullptr);
  ZQS::UI_ONT_item* item = UI_ONT__item_of_row(l, alone);
  EXPECT_TRUE(item->ItemHasChildren());
  // The item knows that it has members although none has a row below it yet. Expanding it adds the
  // rows for all three operations.
  EXPECT_EQ(TL_ask_child_count(l, alone), 0);
  TL_expand_item(l, alone, TL_EXPAND);
  EXPECT_EQ(TL_ask_child_count(l, alone), 3);
  // The cavity mill now has two rows in this list, and looking it up still leads to the earlier
  // one.
  EXPECT_EQ(UI_ONT__ask_item(o.cavity_mill, l)->AskTLItem(), row(0, o.cavity_mill)) << "the first row wins";
  // Deletes the second row with everything under it. The index must keep its entries for the first
  // rows, or lookups would fail for operations that are still shown.
  TL_delete_item(l, alone);
  EXPECT_NE(row(0, o.cavity_mill), nullptr) << "the first rows are still indexed";
  EXPECT_FALSE(UI_ONT__item_of_row(l, row(0, o.drilling))->ItemHasChildren());
}

}  // namespace
