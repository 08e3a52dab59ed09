// Rows following the setup: incremental refresh counted in row operations,
// what survives a refresh, single rows, hidden views, the clipboard view,
// row colours and the state kept on every path out of a refresh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/path.hpp"
#include "host/custdef.hpp"
#include "host/nav/column.hpp"
#include "host/ring.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::ElementsAre;

class RefreshTest : public NavigatorTest {
 protected:
  bool selected(int view, const PARAM* object) {
    return TL_ask_item_state(list(view), row(view, object), TL_STATE_SELECTED) != 0;
  }
  bool expanded(int view, const PARAM* object) {
    return TL_ask_item_state(list(view), row(view, object), TL_STATE_EXPANDED) != 0;
  }
  std::string cell(int view, const PARAM* object, int column_id) {
    TL_tree_list* l = list(view);
    for (int c = 0; c < TL_ask_column_count(l); ++c)
      if (TL_ask_column_id(l, c) == column_id) return TL_ask_cell_text(l, row(view, object), c);
    return "(no column)";
  }
  static std::string value(PARAM* object, int column_id) {
    char text[UI_ONT_kCellTextSize] = {};
    UI_ONT__ask_column_value(object, column_id, false, text);
    return text;
  }
};

TEST_F(RefreshTest, MovingTheThirdOperationFirstDeletesAndInsertsOneRowAndKeepsTheOthers) {
  const auto& o = objects();
  UI_ONT_select_single_node(ont, o.cavity_mill);
  TL_item_s* cavity_row = row(0, o.cavity_mill);
  TL_item_s* floor_row = row(0, o.floor_finish);
  setup().move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
  TL_reset_counters(list(0));
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  const TL_counters_s counted = TL_ask_counters(list(0));
  EXPECT_EQ(counted.deletes, 1);
  EXPECT_EQ(counted.inserts, 1);
  EXPECT_THAT(children(0, o.program), ElementsAre("DRILLING", "CAVITY_MILL", "FLOOR_FINISH"));
  EXPECT_EQ(row(0, o.cavity_mill), cavity_row) << "rows in place are kept";
  EXPECT_EQ(row(0, o.floor_finish), floor_row);
  EXPECT_TRUE(selected(0, o.cavity_mill));
  EXPECT_TRUE(expanded(0, o.program));
  // Nothing changed since: the refresh writes no cell and moves no row.
  TL_reset_counters(list(0));
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  const TL_counters_s again = TL_ask_counters(list(0));
  EXPECT_EQ(again.cell_writes, 0);
  EXPECT_EQ(again.inserts, 0);
  EXPECT_EQ(again.deletes, 0);
}

// Each change of the program's members, refreshed: the rows in the members'
// order, and the row operations it took (a row out of order is deleted and
// inserted again at its place; the rows after it then in place are kept).
struct MembersChange {
  const char* name;
  std::function<void(const host::testing::SampleObjects&, SETUP&)> apply;
  std::vector<std::string> rows;
  int deletes, inserts;
};

using Sample = const host::testing::SampleObjects&;

// The program holds CAVITY_MILL, FLOOR_FINISH and DRILLING, in that order.
const MembersChange kMembersChanges[] = {
    {"LastToTheFront", [](Sample o, SETUP& s) { s.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0); },
     {"DRILLING", "CAVITY_MILL", "FLOOR_FINISH"}, 1, 1},
    {"LastToTheMiddle", [](Sample o, SETUP& s) { s.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 1); },
     {"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}, 1, 1},
    {"MiddleToTheFront", [](Sample o, SETUP& s) { s.move(o.floor_finish, CAM_VIEW_PROGRAM, o.program, 0); },
     {"FLOOR_FINISH", "CAVITY_MILL", "DRILLING"}, 1, 1},
    {"FirstToTheBack", [](Sample o, SETUP& s) { s.move(o.cavity_mill, CAM_VIEW_PROGRAM, o.program); },
     {"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}, 2, 2},
    {"MovedToTheSamePlace", [](Sample o, SETUP& s) { s.move(o.floor_finish, CAM_VIEW_PROGRAM, o.program, 1); },
     {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}, 0, 0},
    {"OneRemovedAnotherToTheFront",
     [](Sample o, SETUP& s) {
       s.remove(o.floor_finish);
       s.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
     },
     {"DRILLING", "CAVITY_MILL"}, 2, 1},
    {"OneAddedAtTheBackAnotherToTheFront",
     [](Sample o, SETUP& s) {
       s.create_operation(CAM_CLASS_MILL_OPER, "ZLEVEL", o.program, o.mill_rough, o.workpiece, o.mill_d12);
       s.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
     },
     {"DRILLING", "CAVITY_MILL", "FLOOR_FINISH", "ZLEVEL"}, 1, 2},
    {"FirstToAnotherProgram",  // the new program's row and its operation's row come
     [](Sample o, SETUP& s) { s.move(o.cavity_mill, CAM_VIEW_PROGRAM, s.create_group(CAM_CLASS_NCTASK, "PROGRAM_2")); },
     {"FLOOR_FINISH", "DRILLING"}, 1, 2},
};

class MembersChangeTest : public RefreshTest, public ::testing::WithParamInterface<MembersChange> {};

TEST_P(MembersChangeTest, TakesItsOwnRowOperations) {
  const MembersChange& change = GetParam();
  const auto& o = objects();
  change.apply(o, setup());
  TL_reset_counters(list(0));
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  EXPECT_EQ(children(0, o.program), change.rows);
  const TL_counters_s counted = TL_ask_counters(list(0));
  EXPECT_EQ(counted.deletes, change.deletes);
  EXPECT_EQ(counted.inserts, change.inserts);
}

INSTANTIATE_TEST_SUITE_P(Refresh, MembersChangeTest, ::testing::ValuesIn(kMembersChanges),
                         [](const ::testing::TestParamInfo<MembersChange>& test) { return test.param.name; });

// With the filter on, the row of a member it hides goes while the rows of
// the members it shows stay in place, whatever the hidden member's place.
TEST_F(RefreshTest, ARefreshRemovesTheRowsOfMembersTheFilterHides) {
  const auto& o = objects();
  app->SetFilterByName(true);
  app->SetFilterNameStr("*_*");  // CAVITY_MILL and FLOOR_FINISH, not DRILLING
  app->SetFilterActivity(true);
  setup().move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
  TL_reset_counters(list(0));
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL", "FLOOR_FINISH"));
  const TL_counters_s counted = TL_ask_counters(list(0));
  EXPECT_EQ(counted.deletes, 1);
  EXPECT_EQ(counted.inserts, 0);
  // The filter off again: the hidden member's row comes back at its place.
  app->SetFilterActivity(false);
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  EXPECT_THAT(children(0, o.program), ElementsAre("DRILLING", "CAVITY_MILL", "FLOOR_FINISH"));
}

TEST_F(RefreshTest, ExpansionAndSelectionOfARowInsertedAgainSurviveTheRefresh) {
  const auto& o = objects();
  PARAM* second = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  setup().move(o.floor_finish, CAM_VIEW_PROGRAM, second);
  UI_ONT_refresh_tree(ont, nullptr);
  TL_expand_item(list(0), row(0, second), TL_EXPAND);
  UI_ONT_select_single_node(ont, o.floor_finish);
  UI_ONT_select_single_node(ont, second);
  // PROGRAM_2 moves before PROGRAM: its row goes and comes back with its subtree.
  setup().move(second, CAM_VIEW_PROGRAM, setup().program_root(), 1);
  ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  EXPECT_THAT(children(0, setup().program_root()), ElementsAre("Unused Items", "PROGRAM_2", "PROGRAM"));
  EXPECT_TRUE(expanded(0, second));
  EXPECT_TRUE(selected(0, second));
  EXPECT_TRUE(selected(0, o.floor_finish));
  EXPECT_EQ(app->AskRefreshTree(), -1);
  EXPECT_EQ(RING_count(app->AskTempSelectedRing(0)), 0);
  EXPECT_EQ(RING_count(app->AskTempExpandedRing(0)), 0);
}

TEST_F(RefreshTest, NewAndRemovedMembersGainAndLoseTheirRows) {
  const auto& o = objects();
  PARAM* added =
      setup().create_operation(CAM_CLASS_MILL_OPER, "ZLEVEL", o.program, o.mill_rough, o.workpiece, o.mill_d12);
  setup().remove(o.floor_finish);
  ASSERT_EQ(UI_ONT_refresh_tree(ont, o.program), 0);
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL", "DRILLING", "ZLEVEL"));
  EXPECT_EQ(row(0, o.floor_finish), nullptr);
  EXPECT_NE(row(0, added), nullptr);
  EXPECT_EQ(UI_ONT__ask_item(added, list(0))->AskParamObj(), added);
  int place = -1;
  EXPECT_EQ(UI_ONT__find_child_item(list(0), row(0, o.program), o.drilling, &place), row(0, o.drilling));
  EXPECT_EQ(place, 1);
  EXPECT_EQ(UI_ONT__find_child_item(list(0), row(0, o.program), o.floor_finish, &place), nullptr);
  EXPECT_EQ(place, 2) << "the last place when there is none";
}

TEST_F(RefreshTest, ARenamedOperationIsRewrittenInEveryViewWhereItHasARow) {
  const auto& o = objects();
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  o.cavity_mill->set_name("ROUGH_POCKET");
  TL_reset_counters(list(0));
  ASSERT_EQ(UI_ONT_refresh_node(ont, o.cavity_mill), 0);
  EXPECT_EQ(cell(0, o.cavity_mill, UI_ONT_COLUMN_NAME), "ROUGH_POCKET");
  EXPECT_EQ(cell(3, o.cavity_mill, UI_ONT_COLUMN_NAME), "ROUGH_POCKET");
  EXPECT_EQ(TL_ask_counters(list(0)).inserts, 0);
  // Every cell of the row holds what the column answers.
  TL_tree_list* l = list(0);
  for (int c = 0; c < TL_ask_column_count(l); ++c)
    EXPECT_EQ(TL_ask_cell_text(l, row(0, o.cavity_mill), c), value(o.cavity_mill, TL_ask_column_id(l, c))) << c;
}

TEST_F(RefreshTest, ASingleRowRefreshRemovesTheRowOfAnObjectTheActiveFilterHides) {
  const auto& o = objects();
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  app->SetFilterByName(true);
  app->SetFilterNameStr("CAV*");
  app->SetFilterActivity(true);
  ASSERT_EQ(UI_ONT_refresh_node(ont, o.drilling), 0);
  EXPECT_EQ(row(0, o.drilling), nullptr);
  EXPECT_EQ(row(3, o.drilling), nullptr);
  ASSERT_EQ(UI_ONT_refresh_node(ont, o.cavity_mill), 0);
  EXPECT_NE(row(0, o.cavity_mill), nullptr) << "an operation that passes keeps its row";
  // A rebuild shows only what passes; groups always pass.
  UI_ONT__force_refresh_tree(ont, nullptr);
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL"));
  app->SetFilterActivity(false);
  UI_ONT_refresh_tree(ont, nullptr);
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL", "FLOOR_FINISH", "DRILLING"));
}

TEST_F(RefreshTest, AHiddenViewIsMarkedAndRebuiltOnceWhenItIsShown) {
  const auto& o = objects();
  PARAM* added = setup().create_operation(CAM_CLASS_MILL_OPER, "FACE_MILL", nullptr, o.mill_finish, nullptr, nullptr);
  TL_reset_counters(list(1));
  EXPECT_EQ(UI_ONT_refresh_specific_tree(ont, UI_ONT_MACHINING_METHOD_VIEW, nullptr), 0);
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW) << "the handle's view is put back";
  EXPECT_TRUE(app->AskNeedsRefresh(UI_ONT_MACHINING_METHOD_VIEW));
  EXPECT_EQ(TL_ask_counters(list(1)).inserts, 0) << "a hidden view is not rebuilt";
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  EXPECT_FALSE(app->AskNeedsRefresh(UI_ONT_MACHINING_METHOD_VIEW));
  EXPECT_NE(row(1, added), nullptr);
  EXPECT_EQ(ont->view, UI_ONT_MACHINING_METHOD_VIEW);
  // Showing it again only shows it.
  TL_reset_counters(list(1));
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  EXPECT_EQ(TL_ask_counters(list(1)).inserts, 0);
  EXPECT_EQ(TL_ask_counters(list(1)).deletes, 0);
}

// Refreshing all trees goes through the views in the order program order,
// geometry, machine tool, machining method. The shown view is rebuilt at
// once and the hidden ones are only marked, so the hidden views already
// marked while the shown one is being rebuilt (seen from the deselection the
// rebuild makes) are the views refreshed before it.
TEST_F(RefreshTest, RefreshAllTreesGoesThroughProgramGeometryMachineAndMethodViewsInThatOrder) {
  const auto& o = objects();
  struct Seen {
    ZQS::UI_ONT_app* app = nullptr;
    int shown = 0;
    bool rebuilding = false;
    std::vector<int> marked;
  } seen;
  seen.app = app;
  const CALLBACK_handle_t watch = CALLBACK_add_function(
      CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_DESELECTION),
      [](int, const void*, void* data) {
        auto* s = static_cast<Seen*>(data);
        if (std::exchange(s->rebuilding, true)) return;
        for (int view = 0; view < UI_ONT_kViews; ++view)
          if (view != s->shown && s->app->AskNeedsRefresh(view)) s->marked.push_back(view);
      },
      &seen);
  struct Case {
    UI_ONT_tree_mode_t shown;
    PARAM* selected;
    std::vector<int> before;
  };
  const Case cases[] = {
      {UI_ONT_PROGRAM_ORDER_VIEW, o.cavity_mill, {}},
      {UI_ONT_GEOMETRY_VIEW, o.workpiece, {UI_ONT_PROGRAM_ORDER_VIEW}},
      {UI_ONT_MACHINE_TOOL_VIEW, o.mill_d12, {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_GEOMETRY_VIEW}},
      {UI_ONT_MACHINING_METHOD_VIEW, o.mill_rough,
       {UI_ONT_PROGRAM_ORDER_VIEW, UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    UI_ONT_switch_view(ont, c.shown);
    UI_ONT_select_single_node(ont, c.selected);
    for (int view = 0; view < UI_ONT_kViews; ++view) app->SetNeedsRefresh(view, false);
    seen.shown = c.shown;
    seen.rebuilding = false;
    seen.marked.clear();
    ASSERT_EQ(UI_ONT_refresh_all_trees(ont), 0);
    ASSERT_TRUE(seen.rebuilding) << "the shown view was rebuilt";
    EXPECT_EQ(seen.marked, c.before);
    for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view)
      EXPECT_EQ(app->AskNeedsRefresh(view), view != c.shown) << "view " << view;
    EXPECT_FALSE(app->AskNeedsRefresh(UI_ONT_CLIPBOARD_VIEW)) << "the clipboard view is left alone";
    EXPECT_EQ(ont->view, c.shown);
  }
  CALLBACK_remove_function(watch);
}

TEST_F(RefreshTest, TheClipboardViewIsNeverRefreshedAndItsRowsHaveANameOnly) {
  const auto& o = objects();
  setup().copy(CAM_VIEW_PROGRAM, {o.cavity_mill});
  ASSERT_EQ(UI_ONT_refresh_setup(ont, &setup()), 0);
  TL_tree_list* clipboard = list(UI_ONT_CLIPBOARD_VIEW);
  ASSERT_NE(row(UI_ONT_CLIPBOARD_VIEW, o.cavity_mill), nullptr);
  EXPECT_EQ(TL_ask_column_count(clipboard), 1);
  EXPECT_STREQ(TL_ask_item_color(clipboard, row(UI_ONT_CLIPBOARD_VIEW, o.cavity_mill)), "");
  setup().clear_clipboard();
  TL_reset_counters(clipboard);
  EXPECT_EQ(UI_ONT_refresh_all_trees(ont), 0);
  UI_ONT_switch_view(ont, UI_ONT_CLIPBOARD_VIEW);
  EXPECT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  EXPECT_EQ(UI_ONT_refresh_node(ont, o.cavity_mill), 0);
  EXPECT_EQ(TL_ask_counters(clipboard).deletes, 0);
  EXPECT_EQ(TL_ask_counters(clipboard).cell_writes, 0);
}

TEST_F(RefreshTest, RowColoursFollowSuppressionAndTheUnusedGroup) {
  const auto& o = objects();
  OPR_edit_path_state(o.floor_finish).suppressed = true;
  UI_ONT_refresh_node(ont, o.floor_finish);
  EXPECT_STREQ(TL_ask_item_color(list(0), row(0, o.floor_finish)), UI_ONT__ask_suppressed_color());
  OPR_edit_path_state(o.floor_finish).suppressed = false;
  UI_ONT_refresh_node(ont, o.floor_finish);
  EXPECT_STREQ(TL_ask_item_color(list(0), row(0, o.floor_finish)), "#000000") << "the single-row refresh resets it";
  setup().move(o.floor_finish, CAM_VIEW_METHOD, setup().null_group(CAM_VIEW_METHOD));
  OPR_edit_path_state(o.floor_finish).suppressed = true;
  UI_ONT_refresh_node(ont, o.floor_finish);
  EXPECT_STREQ(TL_ask_item_color(list(0), row(0, o.floor_finish)), UI_ONT__ask_unused_color());
  // The colour strings follow the preferences.
  CP_set_ont_unused_color(181);
  EXPECT_STREQ(UI_ONT__ask_unused_color(), "#FF0000");
  CP_set_ont_unused_color(1);
  EXPECT_STREQ(UI_ONT__ask_unused_color(), "#000000");
}

TEST_F(RefreshTest, TheTimeCellsOfTheAncestorsFollowAChangedOperation) {
  const auto& o = objects();
  o.cavity_mill->set_real(PARAM_ATT_MACHINING_TIME, 99.0);
  UI_ONT_refresh_tree(ont, o.cavity_mill);
  for (PARAM* group : {o.program, setup().program_root()})
    EXPECT_EQ(cell(0, group, UI_ONT_COLUMN_TIME), value(group, UI_ONT_COLUMN_TIME)) << group->name();
  EXPECT_EQ(cell(0, o.cavity_mill, UI_ONT_COLUMN_TIME), value(o.cavity_mill, UI_ONT_COLUMN_TIME));
}

// Several operations changed in one pass, then again in the next: the
// groups above them show the sums of each pass (a group's Time is worked
// out once per pass, and anew in every pass).
TEST_F(RefreshTest, AncestorTimesFollowSeveralChangesPerPassAndEveryPass) {
  const auto& o = objects();
  for (double minutes : {99.0, 7.0}) {
    o.cavity_mill->set_real(PARAM_ATT_MACHINING_TIME, minutes);
    o.floor_finish->set_real(PARAM_ATT_MACHINING_TIME, minutes + 1.0);
    UI_ONT_refresh_tree(ont, setup().program_root());
    for (PARAM* object : {o.cavity_mill, o.floor_finish, o.program, setup().program_root()})
      EXPECT_EQ(cell(0, object, UI_ONT_COLUMN_TIME), value(object, UI_ONT_COLUMN_TIME))
          << object->name() << " after " << minutes;
  }
}

TEST_F(RefreshTest, AnExceptionDuringARefreshLeavesNoRefreshViewAndPutsTheHookBack) {
  const auto& o = objects();
  int dialog = 0;
  app->SetActiveDialogData(&dialog);
  UI_ONT_callback_fn hook[] = {[](UI_ONT_s*) { return 0; }};
  UI_ONT_app_types_cb_t selection[] = {UI_ONT_CB_SELECTION};
  UI_ONT_register_callback(ont, hook, selection, nullptr, 1);
  UI_ONT_select_single_node(ont, o.drilling);
  CALLBACK_add_function(
      CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_DESELECTION),
      [](int, const void*, void*) { throw std::runtime_error("the host failed"); }, nullptr);
  EXPECT_THROW(UI_ONT_refresh_tree(ont, nullptr), std::runtime_error);
  EXPECT_EQ(app->AskRefreshTree(), -1);
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), hook[0]);
  EXPECT_FALSE(app->IsSuppressMenuUpdate());
  // A refresh from an object without a row keeps no refresh view either.
  EXPECT_EQ(UI_ONT_refresh_tree(ont, o.mill_d12), UI_ONT_ERR_NO_ITEM);
  EXPECT_EQ(app->AskRefreshTree(), -1);
}

TEST_F(RefreshTest, TheStateImageFollowsTheStatus) {
  const auto& o = objects();
  EXPECT_EQ(TL_ask_state_image(list(0), row(0, o.cavity_mill)), UI_ONT_STATE_COMPLETE);
  EXPECT_EQ(TL_ask_state_image(list(0), row(0, setup().program_root())), UI_ONT_STATE_NONE);
  CAM_set_status(o.cavity_mill, CAM_STATUS_GENERATING);
  UI_ONT_refresh_node(ont, o.cavity_mill);
  EXPECT_EQ(TL_ask_state_image(list(0), row(0, o.cavity_mill)), UI_ONT_STATE_GENERATING);
  struct Case {
    int status;
    int operation;
    int program;
  };
  const Case cases[] = {{0, 10, 10}, {1, 11, 11}, {2, 12, 12}, {4, 16, 16}, {5, 17, 14}, {6, 18, 14}, {3, 14, 14}};
  for (const Case& c : cases) {
    CAM_set_status(o.drilling, c.status);
    EXPECT_EQ(UI_ONT__ask_status_state(o.drilling), c.operation) << c.status;
  }
  EXPECT_EQ(UI_ONT__ask_status_state(o.mill_d12), UI_ONT_STATE_NONE);
  CAM_set_status(o.cavity_mill, CAM_STATUS_APPROVED);
  CAM_set_status(o.floor_finish, CAM_STATUS_APPROVED);
  CAM_set_status(o.drilling, CAM_STATUS_APPROVED);
  EXPECT_EQ(UI_ONT__ask_status_state(o.program), 16);
}

}  // namespace

namespace {

// A row that stops being a tool change loses the tool-change colour: the
// colour of an updated row is written back to black when no colour applies.
TEST_F(RefreshTest, ARowThatNoLongerChangesToolTurnsBlackAgain) {
  PARAM* program = objects().program;
  // Without the Toolchange column the colour follows the tool change itself.
  for (ZQS::NAV_column* column : app->ViewColumns(0))
    if (column->ask_type() == UI_ONT_COLUMN_TOOLCHANGE) column->set_shown(false);
  app->RedrawAllTrees();
  auto color = [&] { return std::string(TL_ask_item_color(list(0), row(0, objects().floor_finish))); };
  auto plain = [](const std::string& c) { return c.empty() || c == "#000000"; };
  ASSERT_TRUE(plain(color()));
  const UNDO_mark_t mark = UNDO_set_mark("remove CAVITY_MILL");
  setup().remove(objects().cavity_mill);
  UI_ONT_refresh_tree(ont, program);
  const std::string toolchange = color();
  EXPECT_FALSE(plain(toolchange));  // FLOOR_FINISH is the program's first operation now
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  UI_ONT_refresh_tree(ont, program);
  EXPECT_TRUE(plain(color())) << color();
}

}  // namespace

namespace {

// A new operation in the shown view: its row and the rows that depend on it
// (the groups above it, whose Time sums its time and tool change; the next
// operation with a tool, whose tool change compares with it, and the groups
// above that) are brought up to date without a whole refresh, and the view
// then shows exactly what a whole refresh shows.
class NewObjectRowsTest : public RefreshTest {
 protected:
  NewObjectRowsTest() { show_every_column(); }

  // Every column kind shown in every view, so that each cell a new object
  // can change is compared.
  void show_every_column() {
    for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
      std::vector<ZQS::NAV_column*> columns = app->ViewColumns(view);
      for (int id = 0; id < UI_ONT_kColumnKinds; ++id) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [id](const ZQS::NAV_column* c) { return c->ask_type() == id; });
        if (it == columns.end()) {
          ZQS::NAV_column* column = ZQS::NAV_columnFactory::object();
          UI_ONT__init_column(id, column, view);
          columns.push_back(column);
          it = columns.end() - 1;
        }
        (*it)->set_shown(true);
      }
      app->SetColumnData(columns.data(), static_cast<int>(columns.size()), view);
    }
    UI_ONT__redraw(ont);
  }

  // Every row of the view, shown or under a collapsed row, with all its
  // cells, colour, state image and states.
  std::string dump(int view) const {
    TL_tree_list* l = list(view);
    std::string out;
    std::vector<TL_item_s*> pending;
    for (TL_item_s* top = TL_ask_first_item(l); top; top = TL_ask_next_sibling(l, top))
      pending.insert(pending.begin(), top);
    while (!pending.empty()) {
      TL_item_s* r = pending.back();
      pending.pop_back();
      out += std::string(2 * static_cast<std::size_t>(TL_ask_depth(l, r)), ' ');
      for (int c = 0; c < TL_ask_column_count(l); ++c) out += std::string(TL_ask_cell_text(l, r, c)) + "|";
      out += std::string(" color=") + TL_ask_item_color(l, r) + " image=" + std::to_string(TL_ask_state_image(l, r));
      for (int state : {TL_STATE_EXPANDED, TL_STATE_SELECTED, TL_STATE_CHILDREN_INSERTED})
        out += TL_ask_item_state(l, r, state) ? " +" : " -";
      out += "\n";
      std::vector<TL_item_s*> children;
      for (TL_item_s* child = TL_ask_first_child(l, r); child; child = TL_ask_next_sibling(l, child))
        children.push_back(child);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return out;
  }

  // A new operation with a path of its own, at `place` among the program's
  // members.
  PARAM* new_operation(PARAM* tool, int place) {
    const auto& o = objects();
    PARAM* made = setup().create_operation(CAM_CLASS_MILL_OPER, "NEW_OP", o.program, o.mill_rough, o.workpiece, tool);
    setup().move(made, CAM_VIEW_PROGRAM, o.program, place);
    OPR_edit_path_state(made).has_path = true;
    made->set_real(PARAM_ATT_MACHINING_TIME, 7.5);
    made->set_real(PARAM_ATT_CUTTING_TIME, 6.0);
    made->set_real(PARAM_ATT_PATH_LENGTH, 500.0);
    made->set_real(PARAM_ATT_CUTTING_LENGTH, 400.0);
    return made;
  }
};

TEST_F(NewObjectRowsTest, TheShownViewTakesTheNewRowAndItsDependentsAsAWholeRefreshWouldShowThem) {
  struct Case {
    const char* name;
    UI_ONT_tree_mode_t view;
    bool drill;  // the new operation's tool: the drill, else the mill
    int place;   // among CAVITY_MILL, FLOOR_FINISH, DRILLING
  } cases[] = {
      // FLOOR_FINISH, after the drill now, becomes a tool change.
      {"drill between the two mill operations", UI_ONT_PROGRAM_ORDER_VIEW, true, 1},
      // CAVITY_MILL no longer is one.
      {"mill first", UI_ONT_PROGRAM_ORDER_VIEW, false, 0},
      // FLOOR_FINISH's row lies below another tool than the new row.
      {"drill between, machine view", UI_ONT_MACHINE_TOOL_VIEW, true, 1},
      {"mill last, geometry view", UI_ONT_GEOMETRY_VIEW, false, 3},
      {"drill first, method view", UI_ONT_MACHINING_METHOD_VIEW, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UNDO_mark_t mark = UNDO_set_mark("new operation");
    UI_ONT_switch_view(ont, c.view);
    ont->view = c.view;
    PARAM* made = new_operation(c.drill ? objects().drill_d6 : objects().mill_d12, c.place);
    ASSERT_TRUE(UI_ONT__refresh_rows_of_new_object(ont, made));
    ASSERT_NE(row(c.view, made), nullptr);
    const std::string incremental = dump(c.view);
    ASSERT_EQ(UI_ONT__force_refresh_tree(ont, nullptr), 0);
    EXPECT_EQ(incremental, dump(c.view));
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view)
      UI_ONT_force_refresh_specific_tree(ont, static_cast<UI_ONT_tree_mode_t>(view), nullptr);
  }
}

// A view in another order than the program's asks each operation's tool
// change in its own order, within a pass that keeps the answers and the
// groups' sums: its Time cells (a group's adds the tool changes below it)
// are what each object shows asked on its own, outside a pass.
TEST_F(NewObjectRowsTest, ViewsInAnotherOrderShowTheToolChangesOfTheProgramOrder) {
  const auto& o = objects();
  // Program order: CAVITY_MILL, FLOOR_FINISH (same mill), DRILLING, then the
  // mill again; the method and machine views hold them in other orders.
  PARAM* made = new_operation(o.mill_d12, 3);
  UI_ONT_refresh_all_trees(ont);
  // The groups' Time cells add the tool changes below them.
  ASSERT_GT(setup().tool_change_time(), 0.0);
  ASSERT_FALSE(UI_ONT__is_tool_change(o.floor_finish, nullptr)) << "the second mill operation keeps the tool";
  ASSERT_TRUE(UI_ONT__is_tool_change(made, nullptr));
  for (UI_ONT_tree_mode_t view : {UI_ONT_MACHINING_METHOD_VIEW, UI_ONT_GEOMETRY_VIEW, UI_ONT_MACHINE_TOOL_VIEW}) {
    SCOPED_TRACE(view);
    UI_ONT_switch_view(ont, view);
    ont->view = view;
    ASSERT_EQ(UI_ONT__rebuild_view(ont, setup().root(view)), 0);
    std::vector<PARAM*> pending{setup().root(view)};
    int operations = 0;
    while (!pending.empty()) {
      PARAM* object = pending.back();
      pending.pop_back();
      for (PARAM* member : CAM_ask_members(object)) pending.push_back(member);
      if (!row(view, object)) continue;
      if (OPR_is_operation(object)) ++operations;
      EXPECT_EQ(cell(view, object, UI_ONT_COLUMN_TIME), value(object, UI_ONT_COLUMN_TIME)) << object->name();
    }
    EXPECT_EQ(operations, 4);
  }
}

// An operation made, shown and taken back by an undo that refreshed no view
// leaves a row without its object; the next operation made in its place
// takes the rows as a whole refresh would (the dead row deleted, the sums
// above it and the next operation's tool change worked out anew).
TEST_F(NewObjectRowsTest, ARowLeftByAnUndoGoesWhenTheNextNewObjectTakesItsPlace) {
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
  const UNDO_mark_t mark = UNDO_set_mark("first");
  ASSERT_TRUE(UI_ONT__refresh_rows_of_new_object(ont, new_operation(objects().drill_d6, 1)));
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  ASSERT_EQ(TL_ask_child_count(list(0), row(0, objects().program)), 4) << "the taken-back row stays until a refresh";
  PARAM* made = new_operation(objects().drill_d6, 1);
  ASSERT_TRUE(UI_ONT__refresh_rows_of_new_object(ont, made));
  EXPECT_THAT(children(0, objects().program), ElementsAre("CAVITY_MILL", "NEW_OP", "FLOOR_FINISH", "DRILLING"));
  const std::string incremental = dump(UI_ONT_PROGRAM_ORDER_VIEW);
  ASSERT_EQ(UI_ONT__force_refresh_tree(ont, nullptr), 0);
  EXPECT_EQ(incremental, dump(UI_ONT_PROGRAM_ORDER_VIEW));
}

// Where only a whole refresh will do, nothing is changed and the caller
// refreshes: a view not shown, a filtered view, a view already behind the
// model, a new group with members, an object that has a row already.
TEST_F(NewObjectRowsTest, OnlyAPlainNewObjectInTheShownViewIsTakenRowByRow) {
  enum Kind { kViewNotShown, kFiltered, kBehind, kGroupWithMembers, kObjectWithRow };
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {{"a view not shown", kViewNotShown},
               {"a filtered view", kFiltered},
               {"a view behind the model", kBehind},
               {"a group with members", kGroupWithMembers},
               {"an object with a row", kObjectWithRow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UNDO_mark_t mark = UNDO_set_mark("case");
    UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
    ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
    const std::string before = dump(UI_ONT_PROGRAM_ORDER_VIEW);
    PARAM* object = nullptr;
    switch (c.kind) {
      case kViewNotShown:
        object = new_operation(objects().mill_d12, 1);
        ont->view = UI_ONT_MACHINE_TOOL_VIEW;
        break;
      case kFiltered:
        app->SetFilterActivity(true);
        object = new_operation(objects().mill_d12, 1);
        break;
      case kBehind:
        app->SetNeedsRefresh(UI_ONT_PROGRAM_ORDER_VIEW, true);
        object = new_operation(objects().mill_d12, 1);
        break;
      case kGroupWithMembers:
        object = setup().create_group(CAM_CLASS_NCTASK, "NEW_PROGRAM", setup().program_root());
        setup().move(objects().drilling, CAM_VIEW_PROGRAM, object);
        break;
      case kObjectWithRow: object = objects().floor_finish; break;
    }
    TL_reset_counters(list(UI_ONT_PROGRAM_ORDER_VIEW));
    EXPECT_FALSE(UI_ONT__refresh_rows_of_new_object(ont, object));
    const TL_counters_s counted = TL_ask_counters(list(UI_ONT_PROGRAM_ORDER_VIEW));
    EXPECT_EQ(counted.inserts + counted.deletes + counted.cell_writes + counted.state_changes, 0);
    EXPECT_EQ(dump(UI_ONT_PROGRAM_ORDER_VIEW), before);
    app->SetFilterActivity(false);
    app->SetNeedsRefresh(UI_ONT_PROGRAM_ORDER_VIEW, false);
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    ont->view = UI_ONT_PROGRAM_ORDER_VIEW;
    UI_ONT__force_refresh_tree(ont, nullptr);
  }
}

}  // namespace
