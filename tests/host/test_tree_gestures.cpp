// What a user does in a tree list: each gesture calls the application and
// the nodes in the order a window does, and a gesture a user could not make
// calls nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "tree_fixture.hpp"

namespace {

using host::UsageError;
using host::testing::TestNode;
using host::testing::TreeTest;
using host::tl::DragResult;
using host::tl::Gestures;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// PROGRAM (expanded) with CAVITY_MILL, FLOOR_FINISH and a collapsed GROUP
// holding DRILLING.
class TreeGestureTest : public TreeTest {
 protected:
  TreeGestureTest() {
    program = add(nullptr, "PROGRAM");
    cavity = add(program, "CAVITY_MILL");
    floor = add(program, "FLOOR_FINISH");
    group = add(program, "GROUP");
    drilling = add(group, "DRILLING");
    TL_expand_item(list, program, TL_EXPAND);
    // Building the rows logs inserts, and opening PROGRAM asks its node for children. Clearing the
    // log here lets a test compare its calls exactly; without it, the ElementsAre checks would
    // also meet the setup's entries.
    log.calls.clear();
  }
  Gestures g;
  TL_item_s* program = nullptr;
  TL_item_s* cavity = nullptr;
  TL_item_s* floor = nullptr;
  TL_item_s* group = nullptr;
  TL_item_s* drilling = nullptr;
};

TEST_F(TreeGestureTest, AClickSelectsTheRowAloneInsideASelectionTheApplicationIsToldOf) {
  // A direct selection call sends no notification, so this row enters the selection without a 304
  // or 305. The log is cleared afterwards so that what follows is the click's own doing.
  TL_select_item(list, floor, TL_SELECT_ADD);
  log.calls.clear();
  g.click(cavity, 0);
  // The order matters: 304 comes before the first change and 305 after the last, and FLOOR_FINISH
  // leaves before CAVITY_MILL enters. Each row's node is asked (preselect) before it is told
  // (selected).
  EXPECT_THAT(log.calls, ElementsAre("notify 303", "notify 304", "preselect- FLOOR_FINISH", "selected-@0 FLOOR_FINISH",
                                     "preselect+ CAVITY_MILL", "selected+@0 CAVITY_MILL", "notify 305"));
  log.calls.clear();
  g.ctrlClick(floor);
  g.ctrlClick(cavity);
  // The click left CAVITY_MILL selected alone. The first ctrl-click adds FLOOR_FINISH, the second
  // toggles CAVITY_MILL off, so one row remains and it is the first selected.
  EXPECT_THAT(log.starting("selected"), ElementsAre("selected+@0 FLOOR_FINISH", "selected-@0 CAVITY_MILL"));
  EXPECT_EQ(TL_ask_first_selected_item(list), floor);
  EXPECT_EQ(TL_ask_selected_count(list), 1);
}

TEST_F(TreeGestureTest, ADoubleClickSelectsTheRowThenRunsItsDefaultAction) {
  g.doubleClick(floor, 0);
  // Nothing was selected before, so no row is deselected. The default action runs only after 305,
  // when the selection is complete, so an application can rely on the clicked row being the
  // selected one.
  EXPECT_THAT(log.calls, ElementsAre("notify 303", "notify 304", "preselect+ FLOOR_FINISH", "selected+@0 FLOOR_FINISH",
                                     "notify 305", "default FLOOR_FINISH"));
}

TEST_F(TreeGestureTest, ExpandingTellsTheApplicationBeforeTheRowChanges) {
  // DRILLING has no child rows yet; its node makes HOLE_1 when it is asked during the first
  // expansion.
  node(drilling)->lazy_children = {"HOLE_1"};
  // Marks GROUP's children as already in place, so opening it does not ask its node. That is why
  // the expand calls below name DRILLING alone.
  TL_set_item_state(list, group, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
  // GROUP has to open first: a row under a collapsed row is out of the user's reach, and the
  // gesture on DRILLING would be refused.
  g.expand(group);
  g.expand(drilling);  // children inserted on the first expansion
  g.collapse(group);
  // The logged word is the row's state at the moment of the call. GROUP reads "collapsed" while it
  // is being opened and "expanded" while it is being closed, which shows that 302 precedes the
  // change.
  EXPECT_THAT(log.starting("notify 302"),
              ElementsAre("notify 302 GROUP collapsed", "notify 302 DRILLING collapsed", "notify 302 GROUP expanded"));
  EXPECT_THAT(log.starting("expand"), ElementsAre("expand DRILLING"));
  EXPECT_EQ(children(drilling), std::vector<std::string>{"HOLE_1"});
}

TEST_F(TreeGestureTest, GesturesAUserCannotMakeAreRefusedAndCallNothing) {
  struct Case {
    const char* what;
    std::function<void()> gesture;
    const char* says;
  };
  // The cases share one tree and lean on the fixture: PROGRAM open, GROUP closed, CAVITY_MILL
  // without children, column 0 not sortable. A refusal must leave that state alone, or a later
  // case would meet a different tree.
  const Case cases[] = {
      {"click a row under a collapsed row", [&] { g.click(drilling); }, "\"GROUP\" is collapsed"},
      {"expand a leaf", [&] { g.expand(cavity); }, "has nothing to expand"},
      {"expand an expanded row", [&] { g.expand(program); }, "is expanded already"},
      {"collapse a collapsed row", [&] { g.collapse(group); }, "is not expanded"},
      {"sort an unsortable column", [&] { g.sort(0); }, "cannot be sorted"},
      {"a column the list lacks", [&] { g.column("Tool"); }, "no column \"Tool\""},
      {"a row the list lacks", [&] { g.row("MISSING"); }, "no row \"MISSING\""},
  };
  for (const Case& c : cases) {
    log.calls.clear();
    try {
      c.gesture();
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const UsageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
    }
    EXPECT_THAT(log.starting("selected"), IsEmpty()) << c.what;
    // The prefix covers the notifications 302 to 305 at once, so a gesture that told the
    // application first and was refused afterwards would fail here.
    EXPECT_THAT(log.starting("notify 30"), IsEmpty()) << c.what;
  }
}

TEST_F(TreeGestureTest, RowsAreFoundByTextOccurrencePathAndNumber) {
  // A second row with the same text, later in tree order than the first. The plain name therefore
  // still means the row directly under PROGRAM, and "#2" means this one, although its parent is
  // collapsed: finding a row does not need it to be visible.
  add(group, "CAVITY_MILL");
  EXPECT_EQ(g.row("CAVITY_MILL"), cavity);
  EXPECT_EQ(g.row("cavity_mill"), cavity);
  EXPECT_EQ(g.row("CAVITY_MILL#2"), TL_ask_last_child(list, group));
  EXPECT_EQ(g.row("PROGRAM/GROUP/DRILLING"), drilling);
  // Numbers count from 0 down the tree: PROGRAM is @0, CAVITY_MILL @1, FLOOR_FINISH @2.
  EXPECT_EQ(g.row("@2"), floor);
  // A path must name each parent on the way. DRILLING is a child of GROUP, so leaving GROUP out
  // finds nothing.
  EXPECT_THROW(g.row("PROGRAM/DRILLING"), UsageError);
}

TL_menu_entry_s g_object_menu[] = {
    {TL_MENU_COMMAND, 0, 206, "Transform...", "ont_o_transform.bmp", nullptr},
    {TL_MENU_COMMAND, 0, 900, "Adopt", nullptr, nullptr},
    {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};
// loaded_item_menu() reaches into this array by position: entry 3 is Object and entry 4 is
// Properties. An entry added before them shifts both indexes. The array is shared by the tests, so
// flags set in one stay until the menu is loaded again.
TL_menu_entry_s g_item_menu[] = {
    {TL_MENU_COMMAND, 0, 200, "Edit...", nullptr, nullptr},    {TL_MENU_COMMAND, 0, 800, "##46Cut", nullptr, nullptr},
    {TL_MENU_SEPARATOR, 0, 0, nullptr, nullptr, nullptr},      {TL_MENU_SUBMENU, 0, 110, "Object", nullptr, nullptr},
    {TL_MENU_COMMAND, 0, 902, "Properties", nullptr, nullptr}, {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};

// The item menu with its Object submenu linked, as a library loads it.
TL_menu_entry_s* loaded_item_menu() {
  g_item_menu[3].submenu = g_object_menu;
  // Gives the submenu the entry at which a walk goes on once it is through, here Properties. The
  // walk thus runs 800, 206, 900, 902 without a stack of its own.
  TL_menu_load(g_object_menu, &g_item_menu[4]);
  ZQTL_load_and_translate_menu(g_item_menu);
  return g_item_menu;
}

TEST(TreeMenu, LoadingLinksSubmenusSoOneWalkCoversTheTreeAndClearsEveryFlag) {
  // One flag is set in each menu beforehand, so the check for zero in the loop shows that loading
  // clears the submenu as well as the top level.
  g_object_menu[1].flags = TL_MENU_REMOVED;
  g_item_menu[0].flags = TL_MENU_DEFAULT;
  std::vector<int> walked;
  for (TL_menu_entry_s* e = loaded_item_menu(); e; e = TL_menu_next(e)) {
    if (e->type == TL_MENU_COMMAND) walked.push_back(e->id);
    EXPECT_EQ(e->flags, 0u);
  }
  EXPECT_THAT(walked, ElementsAre(200, 800, 206, 900, 902));
}

TEST_F(TreeGestureTest, AContextMenuShowsItsEntriesClosesAndThenRunsTheChosenCommand) {
  EXPECT_THAT(g.contextMenu(cavity), IsEmpty());  // a node without menu shows none
  EXPECT_THROW(g.contextMenu(cavity, "Edit..."), UsageError);
  node(cavity)->menu = loaded_item_menu();
  // Flags have to be set after loading, which clears them. Set earlier, "Cut" would be back in the
  // menu and "Edit..." would not be marked as the default.
  g_item_menu[0].flags = TL_MENU_DEFAULT;
  g_item_menu[1].flags = TL_MENU_REMOVED;
  const auto shown = g.contextMenu(cavity);
  std::vector<std::string> paths;
  for (const auto& e : shown) paths.push_back(e.path);
  EXPECT_THAT(paths, ElementsAre("Edit...", "----", "Object", "Object/Transform...", "Object/Adopt", "Properties"));
  EXPECT_EQ(host::tl::render_menu(shown),
            "  Edit...  (default)\n  ----\n  Object >\n    Transform...\n    Adopt\n  Properties\n");

  log.calls.clear();
  EXPECT_EQ(g.contextMenu(cavity, "object/transform..."), 206);
  // The menu is freed before the command runs, so a command that opens a dialog or changes rows
  // does not do so with the menu still held.
  EXPECT_THAT(log.calls,
              ElementsAre("notify 303", "menu CAVITY_MILL", "freemenu CAVITY_MILL", "command 206 CAVITY_MILL"));
  // The entry's own text is enough to choose it; its path "Object/Adopt" is not needed.
  EXPECT_EQ(g.contextMenu(cavity, "Adopt"), 900);

  log.calls.clear();
  try {
    g.contextMenu(cavity, "Cut");  // removed from this menu
    ADD_FAILURE() << "a removed entry was chosen";
  } catch (const UsageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no entry \"Cut\""));
    EXPECT_THAT(e.what(), HasSubstr("Transform..."));
  }
  EXPECT_THAT(log.starting("command"), IsEmpty());
  // A choice that is refused still frees the menu, exactly once. The message lists what could have
  // been chosen.
  EXPECT_THAT(log.starting("freemenu"), ElementsAre("freemenu CAVITY_MILL"));

  // A submenu named with somewhere to show it opens it; no command runs.
  log.calls.clear();
  std::vector<host::tl::MenuEntry> submenu;
  EXPECT_EQ(g.contextMenu(cavity, "Object", 0, &submenu), 0);
  EXPECT_EQ(host::tl::render_menu(submenu), "    Transform...\n    Adopt\n");
  EXPECT_THAT(log.starting("command"), IsEmpty());
  // Without it, a submenu is no entry to choose.
  EXPECT_THROW(g.contextMenu(cavity, "Object"), UsageError);
}

TEST_F(TreeGestureTest, TheBackgroundMenuIsTheApplicationsAndKnowsTheClickedColumn) {
  TL_menu_entry_s menu[] = {
      {TL_MENU_COMMAND, TL_MENU_CHECKED, 19459, "Program Order View", nullptr, nullptr},
      {TL_MENU_COMMAND, 0, 19464, "Freeze Column", nullptr, nullptr},
      {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
  };
  app->menu = menu;
  const int path = TL_insert_column(list, 0, "##20Path", 3, 60);
  EXPECT_EQ(host::tl::render_menu(g.backgroundMenu()), "  [x] Program Order View\n  Freeze Column\n");
  log.calls.clear();
  EXPECT_EQ(g.backgroundMenu("Freeze Column", g.column("Path")), 19464);
  // The clicked column goes along both when the menu is asked for and when the command runs, so
  // "Freeze Column" knows which column is meant. The title is found without its "##20" prefix.
  EXPECT_THAT(log.calls, ElementsAre("notify 303", "app menu@" + std::to_string(path), "app freemenu",
                                     "app command 19464@" + std::to_string(path)));
}

TEST_F(TreeGestureTest, HoverShowsTheNodesTooltipForTheCell) {
  const int tool = TL_insert_column(list, 0, "Tool", 4, 90);
  node(cavity)->tooltip = "Toolchange (MILL_D12)";
  EXPECT_EQ(g.hover(cavity, tool), "Toolchange (MILL_D12)");
  EXPECT_EQ(g.hover(floor), std::nullopt);
  // The row without a tooltip is asked too. The number is the column: 1 for Tool, and 0 where the
  // gesture names none.
  EXPECT_THAT(log.starting("tooltip"), ElementsAre("tooltip@1 CAVITY_MILL", "tooltip@0 FLOOR_FINISH"));
}

TEST_F(TreeGestureTest, RenameBeginsTheEditUnlessTheApplicationBeganItAndHandsOverTheText) {
  EXPECT_EQ(g.rename(cavity, "ROUGH"), TL_LABEL_EDIT_DONE);
  ASSERT_TRUE(TL_begin_label_edit(list, floor, 0));  // as a Rename command does
  node(floor)->edit_answer = TL_LABEL_EDIT_REFUSED;
  // The edit on FLOOR_FINISH is already open, so rename only hands over the text. The log below
  // holds a single beginedit for that row; beginning again would add a second.
  EXPECT_EQ(g.rename(floor, "FINISH"), TL_LABEL_EDIT_REFUSED);
  node(group)->editable = false;
  // The node declines the edit, so there is nothing to end: the result is 0 and GROUP has no
  // endedit entry.
  EXPECT_EQ(g.rename(group, "OTHER"), 0);
  EXPECT_THAT(log.starting("beginedit"),
              ElementsAre("beginedit@0 CAVITY_MILL", "beginedit@0 FLOOR_FINISH", "beginedit@0 GROUP"));
  EXPECT_THAT(log.starting("endedit"), ElementsAre("endedit ROUGH CAVITY_MILL", "endedit FINISH FLOOR_FINISH"));
}

TEST_F(TreeGestureTest, DraggingAsksEverySelectedRowThenTheTargetAndDropsOneRowOnTheTargetNode) {
  EXPECT_EQ(g.drag(cavity, group), DragResult::Dropped);
  // CAVITY_MILL was not selected, so the drag first selects it as a click would. Only then are the
  // dragged row and the target asked, and the drop comes last.
  EXPECT_THAT(log.calls,
              ElementsAre("notify 303", "notify 304", "preselect+ CAVITY_MILL", "selected+@0 CAVITY_MILL", "notify 305",
                          "dragallowed CAVITY_MILL", "dropsite from CAVITY_MILL GROUP", "drop from CAVITY_MILL GROUP"));
}

TEST_F(TreeGestureTest, SeveralDraggedRowsGoToTheApplicationAndOneRefusalStopsThemAll) {
  g.click(cavity);
  g.ctrlClick(floor);
  log.calls.clear();
  // The dragged row already belongs to the selection, which is therefore kept: both rows travel,
  // and the application gets the drop instead of GROUP's node.
  EXPECT_EQ(g.drag(cavity, group), DragResult::Dropped);
  EXPECT_THAT(log.starting("app drop"), ElementsAre("app drop 2 onto GROUP: CAVITY_MILL FLOOR_FINISH"));

  node(cavity)->drag_allowed = 0;
  log.calls.clear();
  EXPECT_EQ(g.drag(cavity, group), DragResult::Refused);
  // Every selected row is asked, the refusing one first.
  EXPECT_THAT(log.starting("dragallowed"), ElementsAre("dragallowed CAVITY_MILL", "dragallowed FLOOR_FINISH"));
  EXPECT_THAT(log.starting("dropsite"), IsEmpty());

  node(cavity)->drag_allowed = 1;
  EXPECT_EQ(g.drag(cavity, floor), DragResult::NoDropSite);  // onto a dragged row
  node(group)->drop_site = 0;
  EXPECT_EQ(g.drag(cavity, group), DragResult::NoDropSite);
  // The log was last cleared before the refused drag, so this covers that one and both drags
  // without a drop site.
  EXPECT_THAT(log.starting("app drop"), IsEmpty());
}

TEST_F(TreeGestureTest, SortingByAColumnTitleReordersTheRows) {
  TL_set_column_property(list, 0, TL_COLUMN_SORTABLE, 1);
  // The rows were added in ascending order already, so only a descending sort can show that
  // something moved.
  g.sort(0, false);
  EXPECT_EQ(children(program), (std::vector<std::string>{"GROUP", "FLOOR_FINISH", "CAVITY_MILL"}));
}

TEST_F(TreeGestureTest, FocusChangesOfTheWindowAreToldToTheApplication) {
  g.activate();
  g.deactivate();
  EXPECT_THAT(log.calls, ElementsAre("notify 102", "notify 103"));
}

}  // namespace
