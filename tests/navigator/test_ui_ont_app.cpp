// The navigator's application: a fresh navigator, views shown and undone,
// notifications, the selected non-operations, tool displays, the display of
// a selected operation, the export, the synchronized-program check, and the
// framework's entries that reach the navigator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/toolkit/transient.hpp"
#include "host/toolkit/web_browser.hpp"
#include "navigator_fixture.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "host/cam/tool_placement.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::HasSubstr;

// Finds the button by its name in the main menubar, then reads its toggle state. The answer is 1
// or 0 instead of a bool so that toggles() can string the digits together.
int toggle(const char* name) {
  int button = 0;
  MB_ask_button_by_name(MB_ask_main_menubar(), name, &button);
  bool on = false;
  MB_ask_toggle_state(button, &on);
  return on ? 1 : 0;
}

// Joins the states of the four view buttons in the order of the view numbers, so the position of
// the 1 names the view: "1000" is view 0, program order, and "0001" is view 3, the machine tool
// view. The clipboard view has no button here and reads "0000".
std::string toggles() {
  std::string out;
  for (const char* name : {"ZQ_CAM_ONT_TASK", "ZQ_CAM_ONT_MTHD", "ZQ_CAM_ONT_GEOM", "ZQ_CAM_ONT_TOOL"})
    out += std::to_string(toggle(name));
  return out;
}

class AppTest : public NavigatorTest {
 protected:
  const char* title() { return ZQTL_ask_title(app->AskTreeManager()); }
  ZQTL_tree_manager_s* manager() { return app->AskTreeManager(); }
};

TEST_F(AppTest, AFreshNavigatorStartsFromItsInitialState) {
  // Counted before the navigator is made, so that the last check can show that creating and
  // deleting it leaves the transient collection at the same size.
  const int transient = ZQ_TRCOL_count();
  // This navigator is separate from the fixture's app. The test owns it and has to delete it
  // itself.
  ZQS::UI_ONT_app* fresh = ZQS::UI_ONT_appFactory::create(&setup());
  EXPECT_TRUE(fresh->AskIsInitialized());
  EXPECT_EQ(fresh->AskFilterNameStr(), "*");
  EXPECT_EQ(fresh->AskFilterToolStr(), "*");
  EXPECT_EQ(fresh->AskFilterRelStr(), "*");
  EXPECT_EQ(fresh->AskFilterOperType(), -1);
  EXPECT_FALSE(fresh->AskFilterActivity());
  EXPECT_EQ(fresh->AskVisibleTree(), 0);
  EXPECT_EQ(fresh->AskRefreshTree(), -1);
  // Each view has its own three rings and its own list from the start. The rings are empty rather
  // than null, and the assertion ends the test before a null ring could be counted.
  for (int view = 0; view < UI_ONT_kViews; ++view) {
    for (RING_header_s* ring :
         {fresh->AskTempRing(view), fresh->AskTempSelectedRing(view), fresh->AskTempExpandedRing(view)}) {
      ASSERT_NE(ring, nullptr) << view;
      EXPECT_EQ(RING_count(ring), 0) << view;
    }
    EXPECT_NE(fresh->AskTreeList(view), nullptr) << view;
  }
  EXPECT_EQ(fresh->Ask_UI_ONT()->app, fresh);
  EXPECT_STREQ(fresh->ShortName(), "ONT");
  EXPECT_STREQ(fresh->Identifier(), "ONT");
  EXPECT_STREQ(fresh->LongName(), "Operation Navigator");
  // The navigator enters itself in the transient collection, and the deletion below has to take it
  // out again.
  EXPECT_TRUE(ZQ_TRCOL_contains(fresh));
  EXPECT_EQ(fresh->AskSelectedParamItems(5), nullptr);
  EXPECT_EQ(TL_ask_column_count(fresh->AskTreeList(UI_ONT_CLIPBOARD_VIEW)), 1) << "the clipboard shows names only";
  OM_delete_object(fresh);
  EXPECT_EQ(ZQ_TRCOL_count(), transient);
}

TEST_F(AppTest, ShowingAViewSetsItsListTitleAndToggle) {
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  // One switch has to reach several places that are kept separately: the list shown by the tree
  // manager, the title, the menubar toggles and the session's view number.
  EXPECT_EQ(ZQTL_ask_shown_tree_list(manager()), list(3));
  EXPECT_STREQ(title(), "Operation Navigator - Machine Tool");
  EXPECT_EQ(toggles(), "0001");
  EXPECT_EQ(session.current_view, 3);
  EXPECT_TRUE(TL_ask_item_state(list(3), TL_ask_first_item(list(3)), TL_STATE_EXPANDED));
  // The clipboard view lights none of the four toggles and adds no view name to the title.
  app->SetVisibleTree(UI_ONT_CLIPBOARD_VIEW);
  EXPECT_EQ(toggles(), "0000");
  EXPECT_STREQ(title(), "Operation Navigator");
  // SetVisibleTree ignores a number that is not a view, so the clipboard view set just before
  // stays visible.
  for (int bad : {7, -1}) {
    app->SetVisibleTree(bad);
    EXPECT_EQ(app->AskVisibleTree(), UI_ONT_CLIPBOARD_VIEW) << bad;
  }
  // The switch entry is stricter than SetVisibleTree: the same -1 that was ignored above throws
  // here. The visible view must still be the old one after the throw.
  EXPECT_THROW(UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(-1)), host::Error);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_CLIPBOARD_VIEW);
}

TEST_F(AppTest, AViewSwitchIsUndone) {
  // The mark has to be set before the switch, because the undo takes back what happened after it.
  const UNDO_mark_t mark = UNDO_set_mark("switch");
  UI_ONT_switch_view(ont, UI_ONT_GEOMETRY_VIEW);
  // Shows that the switch took effect. Without it the checks after the undo could pass although
  // nothing had changed.
  ASSERT_EQ(toggles(), "0010");
  UNDO_undo_to_mark(mark);
  // The view is held by the menubar, the handle, the application, the tree manager and the
  // session. The undo has to bring all of them back together, or they would disagree about which
  // view is current.
  EXPECT_EQ(toggles(), "1000");
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_EQ(ZQTL_ask_shown_tree_list(manager()), list(0));
  EXPECT_STREQ(title(), "Operation Navigator - Program Order");
  EXPECT_EQ(session.current_view, 0);
  UNDO_delete_mark(mark);
}

TEST_F(AppTest, WhileUndoingShowingAViewChangesNothing) {
  // The undo handler is a plain function pointer, so its lambda cannot capture app and reaches it
  // through this static. It is assigned separately because a static's initializer runs once, while
  // each run of the test has its own navigator.
  static ZQS::UI_ONT_app* target = nullptr;
  target = app;
  const UNDO_mark_t mark = UNDO_set_mark("during undo");
  // The handler is called from inside the undo to the mark, and there SetVisibleTree has to refuse
  // the geometry view. If it obeyed, the toggles would read "0010" afterwards.
  UNDO_ZQ_register_undo_handler([](void*) { target->SetVisibleTree(UI_ONT_GEOMETRY_VIEW); }, nullptr, nullptr);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_EQ(toggles(), "1000");
  UNDO_delete_mark(mark);
}

TEST_F(AppTest, WindowNotificationsSwitchTheCreateOperationModeAndExpandingTellsTheGroup) {
  const auto& o = objects();
  // Hiding the window enters the create operation state and showing it leaves that state. The
  // toggle of the same name runs the other way: it is off while the state is on.
  app->OnNotify(TL_NOTIFY_WINDOW_HIDDEN, nullptr);
  EXPECT_TRUE(smUIinState(SM_UI_STATE_CREATE_OPERATION));
  EXPECT_EQ(toggle("ZQ_CAM_CREATE_OPERATION"), 0);
  app->OnNotify(TL_NOTIFY_WINDOW_SHOWN, nullptr);
  EXPECT_FALSE(smUIinState(SM_UI_STATE_CREATE_OPERATION));
  EXPECT_EQ(toggle("ZQ_CAM_CREATE_OPERATION"), 1);
  // A row about to collapse: its group forgets that it is expanded.
  EXPECT_FALSE(app->OnNotify(TL_NOTIFY_EXPANDING, row(0, o.program)));
  EXPECT_FALSE(setup().expanded(o.program));
  // A user event makes the navigator the selection service's active client.
  app->OnNotify(TL_NOTIFY_USER_EVENT, list(0));
  EXPECT_EQ(host::active_selection_client(), app->GetPSCMClientID());
  // Menu updates are held back between the begin and the end notification, so the two have to come
  // as a pair. A begin without its end would leave the updates suppressed.
  app->OnNotify(TL_NOTIFY_SELECTION_BEGIN, list(0));
  EXPECT_TRUE(app->IsSuppressMenuUpdate());
  app->OnNotify(TL_NOTIFY_SELECTION_END, list(0));
  EXPECT_FALSE(app->IsSuppressMenuUpdate());
}

TEST_F(AppTest, AFinishedSelectionIsDisplayedThroughTheSetupRecordOrTheDisplayEntry) {
  const auto& o = objects();
  // Static because the callback is a lambda without captures. It is set to zero again below since
  // it keeps its value if the test is repeated in the same process.
  static int display_runs = 0;
  display_runs = 0;
  // The callback counts its own runs. The count is also its answer, which this test does not look
  // at.
  UI_ONT_callback_fn display[] = {[](UI_ONT_s*) { return ++display_runs; }};
  UI_ONT_app_types_cb_t index[] = {UI_ONT_CB_DISPLAY};
  UI_ONT_register_callback(ont, display, index, nullptr, 1);
  UI_ONT_select_single_node(ont, o.cavity_mill);
  app->OnNotify(TL_NOTIFY_SELECTION_END, list(0));
  // An operation is marked as displayed in the setup's record, and the registered display entry is
  // not called for it.
  EXPECT_TRUE(sample.record().is_displayed(o.cavity_mill));
  EXPECT_EQ(display_runs, 0);
  // A group alone is shown with its geometry: the display entry runs.
  UI_ONT__deselect_all_nodes(ont);
  // The deselection just before matters: selecting a node adds it to the selection, and with the
  // operation still selected the group would not be alone.
  UI_ONT_select_single_node(ont, o.program);
  app->OnNotify(TL_NOTIFY_SELECTION_END, list(0));
  EXPECT_EQ(display_runs, 1);
  // Two objects of which one is a group cannot both be shown: the display is refreshed.
  UI_ONT_select_single_node(ont, o.drilling);
  // Refreshes may have been counted earlier in the test, so the check compares against the count
  // taken here and expects one more.
  const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
  app->OnNotify(TL_NOTIFY_SELECTION_END, list(0));
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes + 1);
  EXPECT_FALSE(sample.record().is_displayed(o.drilling));
}

TEST_F(AppTest, ASelectionIsRepeatedInTheOtherViewsWhichRevealItWhenShown) {
  const auto& o = objects();
  UI_ONT_select_single_node(ont, o.cavity_mill);
  // The request holds for one finished selection. The end notification carries it out and clears
  // the flag, so the next selection stays in its own view unless it is asked for again.
  app->SetDoSelectionInAllViews(true);
  app->OnNotify(TL_NOTIFY_SELECTION_END, list(0));
  EXPECT_FALSE(app->IsDoSelectionInAllViews());
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.cavity_mill);
  // The selection was made in view 0. Views 1 to 3 get the same row selected, and each is marked
  // as having a selection still to be revealed when it is shown. The clipboard view is left out.
  for (int view : {1, 2, 3}) {
    EXPECT_TRUE(TL_ask_item_state(list(view), row(view, o.cavity_mill), TL_STATE_SELECTED)) << view;
    EXPECT_TRUE(app->IsSelectionsVisibleInView(view)) << view;
  }
  EXPECT_FALSE(app->IsSelectionsVisibleInView(UI_ONT_CLIPBOARD_VIEW));
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  // Showing view 1 scrolls to the selected row and uses up that view's mark, so the view is not
  // scrolled again for the same selection.
  EXPECT_EQ(TL_ask_scrolled_item(list(1)), row(1, o.cavity_mill));
  EXPECT_FALSE(app->IsSelectionsVisibleInView(1));
}

TEST_F(AppTest, SelectedNonOperationsAreKeptOncePerView) {
  const auto& o = objects();
  // Without a handle there is no view to look at, and the answer is that several objects may be
  // displayed.
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(nullptr));
  app->AddSelectedNonOprInView(0, o.cavity_mill);
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(ont)) << "operations are not kept";
  // Added twice on purpose. The tag is kept once, so the single removal below empties the view's
  // set and allows multiple display again.
  app->AddSelectedNonOprInView(0, o.program);
  app->AddSelectedNonOprInView(0, o.program);
  EXPECT_FALSE(app->IsMultipleObjectDisplayAllowed(ont));
  app->RemoveSelectedNonOprInView(0, o.program);
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(ont)) << "one removal takes the single tag away";
  // The question is answered for the handle's current view, which is 0 here. The workpiece kept
  // for view 2 does not count.
  app->AddSelectedNonOprInView(2, o.workpiece);
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(ont)) << "another view";
  app->ClearSelectedNonOprInView(2);
  // The view is set directly on the handle, without a switch, just to ask the question for view 2
  // after it was cleared. It is put back to 0 afterwards.
  ont->view = 2;
  EXPECT_TRUE(app->IsMultipleObjectDisplayAllowed(ont));
  ont->view = 0;
}

TEST_F(AppTest, RegisteredToolDisplaysLoseTheirToolAndAreDestroyedWithTheNavigator) {
  const auto& o = objects();
  // The number of display objects alive before the test makes its own. The later counts are
  // measured against it.
  const int before = ZQS::CamUI::DisplayObjectCount();
  auto* first = ZQS::CamUI::ToolDisplayFactory::Create(o.mill_d12, 1);
  first->Display();
  EXPECT_TRUE(first->IsToolVisible());
  EXPECT_TRUE(first->GetToolDspObj()->shown);
  auto* second = ZQS::CamUI::ToolDisplayFactory::Create(o.drill_d6, 0);
  // Displays can be registered through this free entry or directly on the application, and both
  // reach the same collection. The null registration is ignored, so the count is 2 and not 3.
  UI_ONT_register_tool_display_object(first);
  UI_ONT_register_tool_display_object(nullptr);
  app->RegisterToolDisplayObject(second);
  // Registering a display takes its tool away, so a display waiting for the cleanup no longer
  // refers to a cutter.
  EXPECT_EQ(first->GetCutter(), nullptr);
  EXPECT_EQ(app->GetNumberOfRegisteredToolDisplayObj(), 2);
  // The cleanup destroys the registered displays, so first and second must not be used after this
  // line.
  UI_ONT_cleanup_registered_tool_display_object();
  EXPECT_EQ(app->GetNumberOfRegisteredToolDisplayObj(), 0);
  EXPECT_EQ(ZQS::CamUI::DisplayObjectCount(), before);
  // Companion objects parked by the displays of the setup's tools go too.
  auto* tool_display = ZQS::CamUI::ToolDisplayFactory::Create(o.mill_d12, 1);
  tool_display->Setup();  // parks the first companion objects, makes new ones
  EXPECT_EQ(tool_display->GetNumberOfRegisteredTldspObj(), 1);
  // This display is not registered with the navigator. The cleanup finds it through the tool in
  // the setup, frees the companion objects parked on it and leaves the display itself alive, which
  // is why the count is one above the start.
  CUTTER_set_tool_display(o.mill_d12, tool_display);
  UI_ONT_cleanup_registered_tool_display_object();
  EXPECT_EQ(tool_display->GetNumberOfRegisteredTldspObj(), 0);
  EXPECT_EQ(tool_display->GetNumberOfRegisteredUiCutterObj(), 0);
  EXPECT_EQ(ZQS::CamUI::DisplayObjectCount(), before + 1);
  // The display must still work after the cleanup: the parked companions are gone, but the ones it
  // made in Setup are its current ones.
  tool_display->Display();
  tool_display->UnDisplay();
  EXPECT_FALSE(tool_display->IsToolVisible());
  EXPECT_FALSE(tool_display->GetToolDspObj()->shown);
  // The tool lets go of the display before the navigator takes it over. Closing the navigator
  // destroys the display, and a pointer left on the tool would then dangle.
  CUTTER_set_tool_display(o.mill_d12, nullptr);
  // A display still registered when the navigator goes is destroyed with it.
  app->RegisterToolDisplayObject(tool_display);
  // Ends the fixture's navigator early, so app must not be used below. Only the global count is
  // asked.
  Close();
  EXPECT_EQ(ZQS::CamUI::DisplayObjectCount(), before);
}

TEST_F(AppTest, ASelectedOperationShowsItsToolPathThroughItsOwnDisplay) {
  const auto& o = objects();
  OPR_generate_path(o.cavity_mill);  // a path in memory to show
  UI_ONT_display_selected_item(ont, o.cavity_mill);
  // The cast gives null both when the operation has no display and when the display is of another
  // class, so the assertion covers both cases.
  auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(o.cavity_mill));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetOprObject(), o.cavity_mill);
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  // The setup's record notes the shown path as well, apart from the geometry display that draws
  // it.
  EXPECT_TRUE(sample.record().path_displayed.contains(o.cavity_mill));
  UI_ONT_display_selected_item(ont, o.cavity_mill);
  EXPECT_EQ(OPR_ask_path_display(o.cavity_mill), display) << "made once, kept with the operation";
  // Takes the path off the screen but keeps the display object, which is still attached to the
  // operation and is deleted at the end of the test.
  display->DeleteDisplay();
  EXPECT_FALSE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  // The preference off: operations show nothing.
  CP_set_ont_display_selected_item(0);
  UI_ONT_display_selected_item(ont, o.floor_finish);
  EXPECT_EQ(OPR_ask_path_display(o.floor_finish), nullptr);
  // Detached before it is deleted, so that the operation does not keep a pointer to a deleted
  // display.
  OPR_set_path_display(o.cavity_mill, nullptr);
  OM_delete_object(display);
}

TEST_F(AppTest, TheExportIsTitledWithTheViewAndTheWorkPart) {
  // A full path is set, but the title is expected to carry just the file name, pocket_block.prt.
  host::geom::set_work_part("/parts/pocket_block.prt");
  // Runs the export, takes the last address handed to the browser, strips the file scheme to get a
  // path, and cuts the text between the title tags out of the page. The 7 is the length of the
  // opening tag.
  auto exported_title = [&] {
    UI_ONT_export_to_browser(ont);
    const std::string url = host::shown_urls().back().url;
    std::ifstream in(url.substr(std::string("file://").size()));
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    const auto start = page.find("<title>") + 7;
    return page.substr(start, page.find("</title>") - start);
  };
  EXPECT_EQ(exported_title(), "Operation Navigator - Program Order - pocket_block.prt");
  UI_ONT_switch_view(ont, UI_ONT_CLIPBOARD_VIEW);
  // The clipboard view has no title of its own in the export and uses that of the program order
  // view.
  EXPECT_EQ(exported_title(), "Operation Navigator - Program Order - pocket_block.prt") << "the clipboard view";
  UI_ONT_switch_view(ont, UI_ONT_GEOMETRY_VIEW);
  host::geom::set_work_part("");
  EXPECT_EQ(exported_title(), "Operation Navigator - Geometry");
}

TEST_F(AppTest, ASynchronizedProgramIsReportedBeforeItIsPosted) {
  const auto& o = objects();
  // The second argument chooses the wording of the dialog: 1 gives the Postprocess title and 2,
  // used below, gives Simulate. With nothing selected the answer is false, but a message is shown.
  EXPECT_FALSE(UI_ONT_is_synchronized_object_selected(ont, 1));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Postprocess");
  // This message is a single line entry with a line break inside it, while the synchronization
  // message further down consists of two entries.
  EXPECT_THAT(ui.messages()[0].lines,
              ::testing::ElementsAre("There are no operations selected\nin the Operation Navigator."));
  // An operation in the unused group: no program, no dialog.
  setup().move(o.drilling, CAM_VIEW_PROGRAM, setup().null_group(CAM_VIEW_PROGRAM));
  // The move changed the setup only. The rows have to be rebuilt before the operation can be
  // selected at its new place.
  UI_ONT_refresh_tree(ont, nullptr);
  UI_ONT_select_single_node(ont, o.drilling);
  EXPECT_FALSE(UI_ONT_is_synchronized_object_selected(ont, 2));
  // Still the one message from the empty selection, so this case answered false without a dialog.
  EXPECT_EQ(ui.messages().size(), 1u);
  // An operation of a synchronized program.
  UI_ONT__deselect_all_nodes(ont);
  // The flag is set on the program while the operation is what gets selected, so the check has to
  // go from the operation to the program above it.
  o.program->synchronized = true;
  UI_ONT_select_single_node(ont, o.cavity_mill);
  EXPECT_TRUE(UI_ONT_is_synchronized_object_selected(ont, 2));
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].title, "Simulate");
  EXPECT_THAT(ui.messages()[1].lines, ::testing::ElementsAre("You are trying to simulate a synchronized tool path.",
                                                             "You will be forwarded to the synchronization manager."));
}

TEST_F(AppTest, TheSessionsRefreshesReachTheNavigator) {
  const auto& o = objects();
  PARAM* added =
      setup().create_operation(CAM_CLASS_MILL_OPER, "CONTOUR", o.program, o.mill_rough, o.workpiece, o.mill_d12);
  UI_ZID_arssion_refresh_crt_ont();
  // The operation was created directly in the setup. Its row is there after the session's refresh
  // has reached the navigator.
  EXPECT_NE(row(0, added), nullptr);
  // After an undo with cut objects waiting, the navigator shows their view with only Paste offered.
  setup().cut(CAM_VIEW_MACHINE, {o.drill_d6});
  UI_ZID_arssion_refresh_undo();
  // The cut object is a tool, so the view that comes up is the machine tool view, although program
  // order was showing before.
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_CUT));
  EXPECT_TRUE(app->AskMenuEntrySens(UI_ONT_CB_PASTE));
  // The cut tool has no row while it waits to be pasted.
  EXPECT_EQ(row(3, o.drill_d6), nullptr);
  // What is missing is noted.
  sample.record().ont = nullptr;
  UI_ZID_arssion_refresh_crt_ont();
  EXPECT_THAT(ctx().log().back(), HasSubstr("UI_ZID_arssion_refresh_crt_ont called with no ui_ont"));
  UI_ZID_arssion_refresh_all_ont();
  EXPECT_THAT(ctx().log().back(), HasSubstr("UI_ZID_arssion_refresh_all_ont called with no current tree"));
  session.ui_setup = nullptr;
  UI_ZID_arssion_refresh_crt_ont();
  EXPECT_THAT(ctx().log().back(), HasSubstr("UI_ZID_arssion_refresh_crt_ont called with no ui_setup"));
  UI_ZID_art_session(nullptr);
  UI_ZID_arssion_refresh_crt_ont();
  EXPECT_THAT(ctx().log().back(), HasSubstr("UI_ZID_arssion_refresh_crt_ont called with no ui_session"));
  // All three links are put back, because the session and the sample are used beyond this test
  // body by the fixture.
  UI_ZID_art_session(&session);
  session.ui_setup = &sample.record();
  sample.record().ont = ont;
}

}  // namespace

namespace {

TEST_F(AppTest, RowsShowTheirClassIconExceptTheViewRootsAndStateIconsByName) {
  // This is the session's own table and not a copy, so writing to it changes the icons for whoever
  // reads it next. The three rows overwritten here are saved first.
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  const UI_CAM_ui_objects_s saved[3] = {table[0], table[1], table[2]};
  table[0] = UI_CAM_ui_objects_s{CAM_CLASS_MILL_OPER, "mill_planar", nullptr};
  table[1] = UI_CAM_ui_objects_s{CAM_CLASS_NCTASK, "program_group", nullptr};
  // The end row closes the table after two classes, so the rows behind it are not considered.
  table[2] = UI_CAM_ui_objects_s{UI_CAM_kEndRow, "", nullptr};
  const auto& o = objects();
  // The icons are set while the rows are built, so the rows have to be rebuilt after the table was
  // changed.
  UI_ONT_refresh_setup(ont, &setup());
  EXPECT_STREQ(TL_ask_item_icon(list(0), row(0, o.cavity_mill), false), "mill_planar");
  EXPECT_STREQ(TL_ask_item_icon(list(0), row(0, o.cavity_mill), true), "mill_planar");
  EXPECT_STREQ(TL_ask_item_icon(list(0), row(0, o.program), false), "program_group");
  EXPECT_STREQ(TL_ask_item_icon(list(0), row(0, setup().program_root()), false), "") << "the root keeps the default";
  // Restored before the second half of the test. The checks above are expectations, which do not
  // leave the test when they fail, so this line is still reached.
  for (int k = 0; k < 3; ++k) table[k] = saved[k];
  ZQS::UI_ONT_item* item = UI_ONT__ask_item(o.cavity_mill, list(0));
  // State numbers with their expected icon names. State 12 answers the word none as a name.
  const std::pair<int, const char*> icons[] = {{10, "checkgreen"},
                                               {11, "exclamationyellow"},
                                               {12, "none"},
                                               {15, "cam_incomplete_status"},
                                               {16, "greencheck_user"},
                                               {17, "clock"},
                                               {18, "hourglass"},
                                               {13, ""},
                                               {14, ""}};
  for (const auto& [state, name] : icons) {
    // The caller owns the returned text and frees it with SM_free, after the comparison has read
    // it.
    char* text = item->GetStateIconName(state);
    EXPECT_STREQ(text, name) << state;
    SM_free(text);
  }
}

}  // namespace

namespace {

// The objects of a ring, in its order.
std::vector<const void*> ring_objects(const RING_header_s* ring) {
  std::vector<const void*> out;
  // Follows the next pointers until null. The ring itself must not be null, since its first node
  // is read without a check.
  for (const RING_node_s* node = ring->first; node; node = node->next) out.push_back(node->app_data);
  return out;
}

// Rows indexed by object across enough objects that the index grows and
// loses entries from the middle of its runs: every row stays found by its
// object, an object with several rows answers the first in the list's order
// (or among a parent's children, the first by place), and a forgotten row is
// no longer answered.
TEST_F(AppTest, RowsAreFoundByTheirObjectAfterManyAreRememberedAndForgotten) {
  TL_tree_list* l = list(UI_ONT_MACHINING_METHOD_VIEW);
  const int view = UI_ONT_MACHINING_METHOD_VIEW;
  constexpr int kObjects = 300;
  std::vector<std::int64_t> storage(kObjects);  // distinct addresses standing for objects
  // The addresses serve as keys only and there is no PARAM behind them, so the index must not read
  // through them. The vector keeps its size, so the addresses stay the same throughout the test.
  auto object = [&](int i) { return reinterpret_cast<const PARAM*>(&storage[static_cast<std::size_t>(i)]); };
  TL_item_s* parent = TL_insert_item(l, TL_ITEM_ROOT, TL_ITEM_LAST, "parent", nullptr);
  std::vector<TL_item_s*> rows;
  for (int i = 0; i < kObjects; ++i) {
    // Row i belongs to object i and is also child number i of the parent, which the place checks
    // below rely on.
    rows.push_back(TL_insert_item(l, parent, TL_ITEM_LAST, "row", nullptr));
    app->RememberRow(l, object(i), rows.back());
  }
  // Object 0 gains a row before its first, at the top; object 1 a later one
  // among the same children and one at the top.
  TL_item_s* top_of_0 = TL_insert_item(l, TL_ITEM_ROOT, TL_ITEM_FIRST, "top", nullptr);
  // Inserted first after top_of_0 was, so it stands above it. Both stand above the parent and its
  // children.
  TL_item_s* top_of_1 = TL_insert_item(l, TL_ITEM_ROOT, TL_ITEM_FIRST, "top", nullptr);
  TL_item_s* last_of_1 = TL_insert_item(l, parent, TL_ITEM_LAST, "row", nullptr);
  app->RememberRow(l, object(0), top_of_0);
  // Object 1 gets its later row before its top one, so the order of remembering differs from the
  // order in the list. Answering the row remembered first or last among the children would fail
  // the checks below.
  app->RememberRow(l, object(1), last_of_1);
  app->RememberRow(l, object(1), top_of_1);
  app->RememberRow(l, object(1), top_of_1);  // again: still one row

  EXPECT_EQ(app->AskRowOfObject(view, object(0)), top_of_0);
  EXPECT_EQ(app->AskRowOfObject(view, object(1)), top_of_1);
  // Starts at -2, which neither lookup answers, so the checks show that both calls write the
  // place: 1 when the row is found and -1 when it is not.
  int place = -2;
  // Object 1 has two rows under this parent, at places 1 and 300. The lower place wins, and its
  // row at the top of the list is not considered because it has another parent.
  EXPECT_EQ(app->AskChildRowOfObject(view, parent, object(1), &place), rows[1]);
  EXPECT_EQ(place, 1);
  EXPECT_EQ(app->AskChildRowOfObject(view, rows[0], object(1), &place), nullptr);
  EXPECT_EQ(place, -1);
  EXPECT_EQ(app->AskRowOfObject(UI_ONT_PROGRAM_ORDER_VIEW, object(2)), nullptr) << "another view's index";

  // Every other row forgotten; the rest still answer.
  for (int i = 0; i < kObjects; i += 2) app->ForgetRow(l, rows[static_cast<std::size_t>(i)]);
  app->ForgetRow(l, top_of_1);
  app->ForgetRow(l, top_of_1);  // no longer known: nothing happens
  // Object 0 lost its row under the parent in the loop and is still found by its remaining one at
  // the top.
  EXPECT_EQ(app->AskRowOfObject(view, object(0)), top_of_0);
  EXPECT_EQ(app->AskRowOfObject(view, object(1)), rows[1]) << "the first of its remaining rows";
  // Starts at 2 because objects 0 and 1 have extra rows and were checked above. From there an odd
  // object still answers its row and an even one answers null.
  for (int i = 2; i < kObjects; ++i)
    ASSERT_EQ(app->AskRowOfObject(view, object(i)), i % 2 ? rows[static_cast<std::size_t>(i)] : nullptr) << i;

  // A row remembered for another object belongs to that object from then on.
  app->RememberRow(l, object(2), rows[3]);
  EXPECT_EQ(app->AskRowOfObject(view, object(2)), rows[3]);
  EXPECT_EQ(app->AskRowOfObject(view, object(3)), nullptr);
  app->ForgetRow(l, rows[3]);
  EXPECT_EQ(app->AskRowOfObject(view, object(2)), nullptr);

  // Many of these rows were forgotten before, which is allowed and changes nothing.
  for (int i = 0; i < kObjects; ++i) app->ForgetRow(l, rows[static_cast<std::size_t>(i)]);
  for (TL_item_s* row : {top_of_0, last_of_1}) app->ForgetRow(l, row);
  for (int i = 0; i < kObjects; ++i) ASSERT_EQ(app->AskRowOfObject(view, object(i)), nullptr) << i;
  // The rows are deleted after the index has forgotten them, so it holds no pointer to a deleted
  // row.
  TL_delete_item(l, top_of_0);
  TL_delete_item(l, top_of_1);
  TL_delete_item(l, parent);
}

// The objects remembered across a rebuild: each once in its view's ring, in
// the order remembered, taken out one at a time, and cleared per kind.
TEST_F(AppTest, RememberedObjectsAreKeptOnceAndTakenOnce) {
  using Kind = ZQS::UI_ONT_app::Remembered;
  const int view = UI_ONT_GEOMETRY_VIEW;
  constexpr int kObjects = 100;
  std::vector<std::int64_t> storage(kObjects);
  auto object = [&](int i) { return reinterpret_cast<PARAM*>(&storage[static_cast<std::size_t>(i)]); };
  // Both kinds are cleared first, because the exact counts below would be off if the navigator
  // already remembered something for this view.
  app->ClearRememberedObjects(Kind::Selected, view);
  app->ClearRememberedObjects(Kind::Expanded, view);
  for (int i = 0; i < kObjects; ++i) app->RememberObject(Kind::Selected, view, object(i));
  // Object 5 is remembered a second time and object 7 as expanded. Neither changes the selected
  // ring, which stays at 100.
  app->RememberObject(Kind::Selected, view, object(5));
  app->RememberObject(Kind::Expanded, view, object(7));
  EXPECT_EQ(RING_count(app->AskTempSelectedRing(view)), kObjects);

  // Takes the objects 0, 3, 6 up to 99, which is 34 of them. The 66 others must stay in the ring.
  for (int i = 0; i < kObjects; i += 3) ASSERT_TRUE(app->TakeRememberedObject(Kind::Selected, view, object(i))) << i;
  EXPECT_FALSE(app->TakeRememberedObject(Kind::Selected, view, object(0))) << "taken already";
  // Object 1 is still remembered for the geometry view, so the refusal here comes from the view
  // alone. It also must not remove the object, which is expected among those left.
  EXPECT_FALSE(app->TakeRememberedObject(Kind::Selected, UI_ONT_MACHINE_TOOL_VIEW, object(1))) << "another view";
  std::vector<const void*> left;
  for (int i = 0; i < kObjects; ++i)
    if (i % 3) left.push_back(object(i));
  // The remaining objects are compared in sequence, so taking some from the middle must not
  // reorder the rest.
  EXPECT_EQ(ring_objects(app->AskTempSelectedRing(view)), left);

  app->ClearRememberedObjects(Kind::Selected, view);
  EXPECT_EQ(RING_count(app->AskTempSelectedRing(view)), 0);
  // Object 1 was in the ring until the clearing, so this shows that the lookup is emptied together
  // with the ring.
  EXPECT_FALSE(app->TakeRememberedObject(Kind::Selected, view, object(1)));
  EXPECT_TRUE(app->TakeRememberedObject(Kind::Expanded, view, object(7))) << "the other kind is kept";
  EXPECT_FALSE(app->TakeRememberedObject(Kind::Expanded, view, object(7)));
}

}  // namespace
