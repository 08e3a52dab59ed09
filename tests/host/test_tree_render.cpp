// A tree list as text (the demo host's view of a navigator), and tree-list
// gestures as script steps served by both drivers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "dialog_builder.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_render.hpp"
#include "tree_fixture.hpp"

namespace {

using host::Action;
using host::UsageError;
using host::testing::DialogBuilder;
using host::testing::TreeTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A program view: Name, an icon column Path, Tool, and a hidden Description.
class TreeRenderTest : public TreeTest {
 protected:
  TreeRenderTest() {
    ZQTL_set_title(manager, "Operation Navigator - Program Order");
    path = TL_insert_column(list, 0, "##20Path", 3, 60);
    tool = TL_insert_column(list, path, "Tool", 4, 90);
    // Each column is inserted behind the one before, which gives Name 0, Path 1, Tool 2 and
    // Description 3. A hidden column keeps its number; only the printed view leaves it out.
    description = TL_insert_column(list, tool, "Description", 1, 90);
    TL_set_column_property(list, path, TL_COLUMN_ICON, 1);
    TL_set_column_property(list, description, TL_COLUMN_SHOWN, 0);
    program = add(nullptr, "PROGRAM");
    cavity = add(program, "CAVITY_MILL");
    TL_set_cell_text(list, cavity, path, "checkgreen");
    TL_set_cell_text(list, cavity, tool, "MILL_D12");
    TL_set_cell_text(list, cavity, description, "never shown");
    TL_set_state_image(list, cavity, 10);
    drilling = add(program, "DRILLING");
    TL_set_cell_text(list, drilling, tool, "DRILL_D6");
    TL_set_state_image(list, drilling, 17);
    TL_set_item_color(list, drilling, "#FF0000");
    group = add(program, "GROUP");
    // GROUP stays collapsed, so this row is neither printed nor open to a click, while GROUP
    // itself shows a "+".
    add(group, "HIDDEN_OP");
    TL_expand_item(list, program, TL_EXPAND);
    TL_set_item_state(list, group, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
    // Setting the state bit selects the row without asking or telling its node. Tests that start
    // with a click must therefore expect CAVITY_MILL to be deselected by it.
    TL_set_item_state(list, cavity, TL_STATE_SELECTED, TL_STATE_SELECTED);
    // The frozen count belongs to the list and not to one column, hence the -1 in place of a
    // column number.
    TL_set_column_property(list, -1, TL_COLUMN_FROZEN_COUNT, 1);
  }
  int path = 0, tool = 0, description = 0;
  TL_item_s* program = nullptr;
  TL_item_s* cavity = nullptr;
  TL_item_s* drilling = nullptr;
  TL_item_s* group = nullptr;
};

TEST_F(TreeRenderTest, TheListPrintsAsAnIndentedTreeWithItsShownColumnsAndStateImages) {
  // The first character marks a selected row, and each depth indents by two. Then comes "-" for an
  // open row, "+" for a closed one or blanks for a leaf. The state image follows the name in
  // brackets, an icon cell stands in angle brackets, and a row's colour ends its line.
  EXPECT_EQ(host::tl::render_tree_list(list),
            "=== Operation Navigator - Program Order ===  (frozen columns: 1)\n"
            "  Name                         | Path         | Tool\n"
            "  - PROGRAM                    |              |\n"
            "*     CAVITY_MILL [checkgreen] | <checkgreen> | MILL_D12\n"
            "      DRILLING [clock]         |              | DRILL_D6  {#FF0000}\n"
            "    + GROUP                    |              |\n");
}

TEST(TreeStepParse, GestureStepsParseWithTheirOperandsAndPrintBack) {
  struct Case {
    const char* line;
    Action::Verb verb;
    const char* selector;
    const char* value;
  };
  // The selector is the row or column acted on and the value is the second operand. In bgmenu,
  // which has no row, the selector is the menu entry and the value the clicked column. Each line
  // must also print back unchanged, so names are quoted only where a space requires it.
  const Case cases[] = {
      {"click CAVITY_MILL", Action::Verb::Click, "CAVITY_MILL", ""},
      {"ctrl-click \"Unused Items\"", Action::Verb::CtrlClick, "Unused Items", ""},
      {"double-click PROGRAM/DRILLING", Action::Verb::DoubleClick, "PROGRAM/DRILLING", ""},
      {"expand PROGRAM", Action::Verb::Expand, "PROGRAM", ""},
      {"collapse PROGRAM", Action::Verb::Collapse, "PROGRAM", ""},
      {"menu CAVITY_MILL", Action::Verb::Menu, "CAVITY_MILL", ""},
      {"menu CAVITY_MILL Object/Transform...", Action::Verb::Menu, "CAVITY_MILL", "Object/Transform..."},
      {"bgmenu", Action::Verb::BackgroundMenu, "", ""},
      {"bgmenu \"Freeze Column\" Tool", Action::Verb::BackgroundMenu, "Freeze Column", "Tool"},
      {"tip CAVITY_MILL Path", Action::Verb::Tip, "CAVITY_MILL", "Path"},
      {"rename CAVITY_MILL ROUGH", Action::Verb::Rename, "CAVITY_MILL", "ROUGH"},
      {"drag DRILLING GROUP", Action::Verb::Drag, "DRILLING", "GROUP"},
      {"sort Tool", Action::Verb::Sort, "Tool", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto action = host::parse_action(c.line, &error);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(action) << c.line << ": " << error;
    EXPECT_EQ(action->verb, c.verb) << c.line;
    EXPECT_EQ(action->selector, c.selector) << c.line;
    EXPECT_EQ(action->value, c.value) << c.line;
    EXPECT_EQ(host::to_string(*action), c.line) << c.line;
    EXPECT_TRUE(host::tl::is_tree_action(*action)) << c.line;
  }
  std::string error;
  // The second operand is required for rename and drag, while menu may go without one and then
  // only shows its entries.
  EXPECT_FALSE(host::parse_action("rename CAVITY_MILL", &error));
  EXPECT_THAT(error, HasSubstr("'rename' needs a row and a text"));
  EXPECT_FALSE(host::parse_action("drag CAVITY_MILL", &error));
  EXPECT_THAT(error, HasSubstr("'drag' needs a row and a target row"));
  EXPECT_FALSE(host::tl::is_tree_action(*host::parse_action("press OK", nullptr)));
}

TEST_F(TreeRenderTest, TheTestDriverActsOnTheShownListAndRecordsWhatTheUserSaw) {
  node(drilling)->tooltip = "Toolchange (DRILL_D6)";
  EXPECT_EQ(ui.act("click DRILLING"), "selected: DRILLING");
  // The rows are listed in the order they were selected, not in tree order: CAVITY_MILL stands
  // above DRILLING in the list. The click before had removed CAVITY_MILL from the fixture's
  // selection.
  EXPECT_EQ(ui.act("ctrl-click CAVITY_MILL"), "selected: DRILLING CAVITY_MILL");
  EXPECT_EQ(ui.act("tip DRILLING Tool"), "tooltip: Toolchange (DRILL_D6)");
  EXPECT_EQ(ui.act("tip CAVITY_MILL"), "no tooltip");
  // Each step leaves two lines: the step itself after "~ ", then the same text that act()
  // returned.
  EXPECT_THAT(ui.transcript().lines, ElementsAre("~ click DRILLING", "selected: DRILLING", "~ ctrl-click CAVITY_MILL",
                                                 "selected: DRILLING CAVITY_MILL", "~ tip DRILLING Tool",
                                                 "tooltip: Toolchange (DRILL_D6)", "~ tip CAVITY_MILL", "no tooltip"));
  EXPECT_THROW(ui.act("ok"), UsageError);
  // The row exists, but its parent GROUP is collapsed, so a user could not reach it.
  EXPECT_THROW(ui.act("click HIDDEN_OP"), UsageError);
}

// The double click opens a dialog; while it waits the user clicks in the list.
TEST_F(TreeRenderTest, AGestureQueuedWhileADialogWaitsIsDoneOnTheList) {
  int answer = 0;
  node(cavity)->on_command = nullptr;
  TL_menu_entry_s menu[] = {
      {TL_MENU_COMMAND, 0, 200, "Edit...", nullptr, nullptr},
      {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
  };
  node(cavity)->menu = menu;
  node(cavity)->on_command = [&](int) {
    // The dialog is given the address of this variable, so it has to outlive show(), which returns
    // only once the dialog is answered.
    double intol = 0.03;
    DialogBuilder d;
    d.real("Intol", &intol);
    answer = d.show("CAVITY_MILL");
  };
  // Queued before the menu step because that step does not return until the dialog is closed. The
  // waiting dialog takes these lines in turn, and the click among them goes to the list behind it.
  ui.script("expect CAVITY_MILL\nclick DRILLING\nset Intol 0.01\nok");
  EXPECT_EQ(ui.act("menu CAVITY_MILL Edit..."), "chose \"Edit...\" (200)");
  EXPECT_EQ(answer, MT_ANSWER_OK);
  // The fixture selected CAVITY_MILL, so DRILLING can be first only if the queued click reached
  // the list.
  EXPECT_EQ(TL_ask_first_selected_item(list), drilling);
  EXPECT_THAT(ui.transcript().lines, ::testing::Contains("~ click DRILLING"));
}

TEST_F(TreeRenderTest, TheConsoleServesGesturesAndPrintsTheTree) {
  std::istringstream in;
  std::ostringstream out;
  host::ConsoleDriver console(in, out, false);
  EXPECT_TRUE(console.treeStep("tree"));
  EXPECT_TRUE(console.treeStep("collapse PROGRAM"));
  EXPECT_TRUE(console.treeStep("tree"));
  // The result says whether the line was a tree step, not whether it succeeded. A missing row is
  // reported in the output and still returns true; "ok" returns false and is left to the caller.
  EXPECT_TRUE(console.treeStep("expand NOPE"));
  EXPECT_FALSE(console.treeStep("ok"));
  const std::string text = out.str();
  EXPECT_THAT(text, HasSubstr("*     CAVITY_MILL [checkgreen]"));
  // Widths follow the rows that are shown. With PROGRAM closed, the "<checkgreen>" cell no longer
  // widens Path, which shrinks to the four characters of its title.
  EXPECT_THAT(text, HasSubstr("  + PROGRAM |      |\n"));
  EXPECT_THAT(text, HasSubstr("!! the tree list has no row \"NOPE\""));
}

// A tooltip of several lines shows them under one another; an empty text
// is no tooltip.
TEST_F(TreeRenderTest, ATooltipShowsItsLinesUnderOneAnother) {
  node(cavity)->tooltip = "Coolant On\nDwell\nCoolant Off";
  // The further lines are indented by nine spaces, the length of "tooltip: ", so that they line up
  // with the first.
  EXPECT_EQ(ui.act("tip CAVITY_MILL"), "tooltip: Coolant On\n         Dwell\n         Coolant Off");
  node(cavity)->tooltip = "";
  EXPECT_EQ(ui.act("tip CAVITY_MILL"), "no tooltip");
}

// Renaming says what became of the name: the new one the row shows (which
// the application may have shortened), the one it keeps, or that the name
// cannot be edited.
TEST_F(TreeRenderTest, RenameSaysWhatTheRowIsCalledAfterwards) {
  // Ending an edit does not write the typed text into the row; the application does that, here
  // with a shorter name. The answer must therefore be read from the cell afterwards, not from what
  // was typed.
  node(cavity)->on_end_edit = [&](const char*) { TL_set_cell_text(list, cavity, 0, "ROUGH_SHORT"); };
  EXPECT_EQ(ui.act("rename CAVITY_MILL ROUGH_SHORTENED_NAME"), "rename done: CAVITY_MILL is now ROUGH_SHORT");
  // The edit is accepted, but nothing writes the cell for this row, so it counts as done and yet
  // the name stays.
  EXPECT_EQ(ui.act("rename DRILLING drilling"), "rename done: the name stays DRILLING");
  node(drilling)->edit_answer = TL_LABEL_EDIT_REFUSED;
  EXPECT_EQ(ui.act("rename DRILLING \"bad name\""), "rename refused: the name stays DRILLING");
  // Here no edit begins at all, which is reported differently from a typed name that the node
  // turned down.
  node(group)->editable = false;
  EXPECT_EQ(ui.act("rename GROUP OTHER"), "rename refused: the name of GROUP cannot be edited");
}

}  // namespace
