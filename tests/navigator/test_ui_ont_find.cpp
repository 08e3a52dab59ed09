// "Find Object" driven as a user does: the matches of the visible view, one
// highlighted at a time, Previous and Next with their sensitivity, the
// messages, long and odd patterns, and the dialog refused while another
// dialog holds the menubar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/custdef.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Rows of the view whose colour is the highlight colour, by name.
std::vector<std::string> highlighted_rows(TL_tree_list* l) {
  std::vector<std::string> names;
  // Names are gathered in the order of the rows, which lets the tests compare sequences and not
  // just sets.
  for (TL_item_s* r = TL_ask_first_item(l); r; r = TL_ask_next_item(l, r))
    if (std::string(TL_ask_item_color(l, r)) == UI_ONT__ask_highlight_color())
      names.push_back(TL_ask_cell_text(l, r, 0));
  return names;
}

// The find runs until its dialog ends, and by then the highlight is gone again. What is lit during
// the dialog can be seen only from a scripted step, so WatchHighlight gives the "Expand All"
// command a handler that records the highlighted rows, and a script fires it with kAskStep before
// the closing button.
class FindTest : public NavigatorTest {
 protected:
  // "Expand All" chosen from the background menu while the dialog is up
  // notes the highlighted rows of the visible view.
  void WatchHighlight() {
    ASSERT_EQ(UI_ONT_show(ont), 0);
    // The visible view is asked for when the command fires, not when the handler is installed, so
    // the same helper serves tests that switch views.
    host::set_menubar_command(kExpandAll, [this](int) { highlighted_when_asked = highlighted(app->AskVisibleTree()); });
  }
  // This step and kExpandAll must stand for the same menu command. If they drift apart, the step
  // no longer reaches the recording handler and the recorded list stays empty.
  static constexpr const char* kAskStep = "bgmenu \"Expand All\"";
  static constexpr int kExpandAll = 19553;

  // Thirty more operations, OP_01 to OP_30, at the end of the program.
  void AddThirty() {
    const auto& o = objects();
    for (int k = 1; k <= 30; ++k) {
      char name[8];
      // Two digits keep the names equally long: "OP_0?" then takes in OP_01 to OP_09 and nothing
      // else. Five characters and the terminator fit the buffer of eight.
      std::snprintf(name, sizeof name, "OP_%02d", k);
      setup().create_operation(CAM_CLASS_MILL_OPER, name, o.program, o.mill_finish, o.workpiece, o.mill_d12);
    }
    // The operations are created in the setup, and the refresh brings their rows into the tree.
    ASSERT_EQ(UI_ONT_refresh_tree(ont, nullptr), 0);
  }

  std::vector<std::string> highlighted(int view) { return highlighted_rows(list(view)); }

  // The names the search finds in a view, in order.
  std::vector<std::string> found(int view, const char* pattern) {
    // The ring belongs to this helper. The names are copied out before it is deleted, and the
    // returned count is checked against the number of nodes.
    RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
    const int count = UI_ONT__find_matches(ont, view, pattern, ring);
    std::vector<std::string> names;
    for (RING_node_s* n = ring->first; n; n = n->next) names.push_back(static_cast<PARAM*>(n->app_data)->name());
    RING_delete(ring);
    EXPECT_EQ(count, static_cast<int>(names.size()));
    return names;
  }

  // Reads the entry as it stood when the latest dialog closed. The label must belong to that
  // dialog, since the result is returned by reference.
  const host::EntrySnapshot& closed(const char* label) {
    const host::EntrySnapshot* entry = ui.dialogs().back().closed(label);
    EXPECT_NE(entry, nullptr) << label;
    return *entry;
  }

  std::vector<std::string> highlighted_when_asked;
};

TEST_F(FindTest, OneMatchIsHighlightedAndTheEndDropsTheHighlight) {
  const auto& o = objects();
  CP_set_ont_highlight_color(186);
  mtStatusAreaImmediate("before");
  WatchHighlight();
  // No press of Search is scripted: entering the name is enough to run the search.
  ui.set("Name", "cav*").script(kAskStep).cancel();
  EXPECT_EQ(UI_ONT__process_find(ont), 0);
  EXPECT_THAT(highlighted_when_asked, ElementsAre("CAVITY_MILL")) << "the match is highlighted while the dialog is up";

  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Find Object");
  EXPECT_EQ(d.cue, "Enter Name and Perform Search");
  EXPECT_EQ(d.help_context, "UI_CAM_FIND_NODE");
  EXPECT_THAT(d.kinds(), ElementsAre(MT_KIND_TEXT, MT_KIND_SEPARATOR, MT_KIND_BUTTON, MT_KIND_BUTTON, MT_KIND_BUTTON,
                                     MT_KIND_SETUP_HOOK));
  EXPECT_EQ(d.at_show[2].label, "Previous");
  EXPECT_EQ(d.at_show[2].pixmap, "arrowleft");
  EXPECT_EQ(d.at_show[3].label, "Next");
  EXPECT_EQ(d.at_show[3].pixmap, "arrowright");
  EXPECT_EQ(d.at_show[4].label, "Search");
  EXPECT_FALSE(d.at_show[2].sensitive) << "nothing to step through before a search";
  EXPECT_FALSE(d.at_show[3].sensitive);
  // One match leaves nothing to step to in either direction.
  EXPECT_FALSE(closed("Previous").sensitive);
  EXPECT_FALSE(closed("Next").sensitive);

  // The final clearing overwrites the status area, so the messages shown before it have to be read
  // from the log.
  const auto& log = host::status_area_log();
  EXPECT_THAT(log, Contains("1 match found"));
  EXPECT_EQ(log.back(), "") << "the status area is cleared at the end";
  EXPECT_THAT(highlighted(0), ElementsAre()) << "the match's row has its own colour again";
  EXPECT_STRNE(TL_ask_item_color(list(0), row(0, o.cavity_mill)), UI_ONT__ask_highlight_color());
  EXPECT_TRUE(host::help_stack().empty());
  // Every scripted step was used up.
  EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(FindTest, NextAndPreviousStepThroughTheMatchesOneHighlightAtATime) {
  AddThirty();
  WatchHighlight();
  ui.set("Name", "OP_*");
  // The search itself highlights the 1st match, so 20 presses lead to the 21st.
  for (int k = 0; k < 20; ++k) ui.press("Next");
  ui.script(kAskStep).cancel();
  UI_ONT__process_find(ont);
  EXPECT_THAT(highlighted_when_asked, ElementsAre("OP_21")) << "one match highlighted at a time";
  EXPECT_EQ(TL_ask_scrolled_item(list(0)), row(0, setup().find("OP_21")));
  const auto& log = host::status_area_log();
  EXPECT_THAT(log, Contains("1st of 30 matches highlighted"));
  EXPECT_THAT(log, Contains("2nd of 30 matches highlighted"));
  EXPECT_THAT(log, Contains("3rd of 30 matches highlighted"));
  EXPECT_THAT(log, Contains("4th of 30 matches highlighted"));
  EXPECT_THAT(log, Contains("21th of 30 matches highlighted")) << "the \"th\" form for every index above 3";
  EXPECT_TRUE(closed("Previous").sensitive);
  EXPECT_TRUE(closed("Next").sensitive);
  EXPECT_THAT(highlighted(0), ElementsAre()) << "each match left behind lost its highlight";

  // To the last match: Next goes insensitive and cannot be pressed.
  ui.set("Name", "OP_*");
  // 29 presses go from match 1 to match 30. The press after them finds Next insensitive, which the
  // toolkit reports as a usage error.
  for (int k = 0; k < 29; ++k) ui.press("Next");
  ui.press("Next");
  EXPECT_THROW(UI_ONT__process_find(ont), host::UsageError);
  EXPECT_EQ(host::status_area(), "") << "the end of the dialog clears the status area on every path";
  // The exception cut the dialog short, yet the highlight on OP_30 had to be taken off as well.
  EXPECT_THAT(highlighted(0), ElementsAre());

  // Back to the first: Previous goes insensitive, Next sensitive.
  ui.set("Name", "OP_*").press("Next").press("Previous").cancel();
  UI_ONT__process_find(ont);
  EXPECT_FALSE(closed("Previous").sensitive);
  EXPECT_TRUE(closed("Next").sensitive);
  // The last log entry is the empty text from the end of the dialog, so the last real message is
  // the one before it.
  EXPECT_EQ(host::status_area_log()[host::status_area_log().size() - 2], "1st of 30 matches highlighted");
}

TEST_F(FindTest, TheLastMatchLeavesNextInsensitiveAndASearchWithoutMatchesBoth) {
  AddThirty();
  ui.set("Name", "OP_0?");
  // Nine names match, so eight presses from the first end on the last.
  for (int k = 0; k < 8; ++k) ui.press("Next");
  ui.cancel();
  UI_ONT__process_find(ont);
  EXPECT_EQ(host::status_area_log()[host::status_area_log().size() - 2], "9th of 9 matches highlighted");
  EXPECT_TRUE(closed("Previous").sensitive);
  EXPECT_FALSE(closed("Next").sensitive);

  // The first name finds 30 matches and lights one of them. The second finds none, so the old
  // highlight and both arrows must go, not just the message change.
  ui.set("Name", "OP_*").set("Name", "ZZZ").press("Search").cancel();
  UI_ONT__process_find(ont);
  EXPECT_EQ(host::status_area_log()[host::status_area_log().size() - 2], "No matches found.");
  EXPECT_FALSE(closed("Previous").sensitive);
  EXPECT_FALSE(closed("Next").sensitive);
  EXPECT_THAT(highlighted(0), ElementsAre());
}

TEST_F(FindTest, TheSearchWalksOnlyTheVisibleViewDepthFirstAndHonoursTheFilter) {
  // Each tool is followed at once by the operations under it, before the next tool.
  EXPECT_THAT(found(UI_ONT_MACHINE_TOOL_VIEW, "*"), ElementsAre("GENERIC_MACHINE", "NONE", "MILL_D12", "CAVITY_MILL",
                                                                "FLOOR_FINISH", "DRILL_D6", "DRILLING"));
  EXPECT_THAT(found(UI_ONT_MACHINE_TOOL_VIEW, "MCS*"), ElementsAre()) << "the geometry is another view's";
  // The object is named NONE, but its first column shows other text. The pattern is held against
  // that text, while found() lists the object's own name.
  EXPECT_THAT(found(UI_ONT_PROGRAM_ORDER_VIEW, "unused*"), ElementsAre("NONE"))
      << "names as the first column shows them";

  // Operations the active filter hides are not found; other objects are.
  app->SetFilterByName(true);
  app->SetFilterNameStr("CAV*");
  // The criteria are switched on without rebuilding the tree, so the search has to ask the filter
  // itself and cannot rely on rows being absent.
  app->SetFilterActivity(true);
  EXPECT_THAT(found(UI_ONT_MACHINE_TOOL_VIEW, "*"),
              ElementsAre("GENERIC_MACHINE", "NONE", "MILL_D12", "CAVITY_MILL", "DRILL_D6"));

  // The dialog searches the visible view.
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  // DRILL_D6 and DRILLING both fit the pattern. The filter hides the operation DRILLING, which
  // leaves the tool as the single match.
  ui.set("Name", "DRILL*").cancel();
  UI_ONT__process_find(ont);
  EXPECT_THAT(host::status_area_log(), Contains("1 match found"));
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_TRUE(app->AskFilterActivity()) << "the find leaves the filter as it was";
}

// Rows of the clipboard view have no colours of their own: the end of the
// dialog takes the highlight away all the same.
TEST_F(FindTest, AMatchInTheClipboardViewLosesItsHighlightAtTheEnd) {
  // The visible view is switched before the dialog opens, as that is the view it searches.
  UI_ONT_switch_view(ont, UI_ONT_CLIPBOARD_VIEW);
  WatchHighlight();
  ui.set("Name", "CLIP*").script(kAskStep).cancel();
  UI_ONT__process_find(ont);
  EXPECT_THAT(highlighted_when_asked, ElementsAre("CLIPBOARD"));
  EXPECT_THAT(highlighted(UI_ONT_CLIPBOARD_VIEW), ElementsAre());
}

TEST_F(FindTest, PatternsAreCutAt256CharactersAndMatchedByTheGlobOnly) {
  // 256 stars match everything; the 257th character is cut off.
  ui.set("Name", std::string(256, '*') + "Q").cancel();
  UI_ONT__process_find(ont);
  // Had the "Q" been kept, names without a final Q would have dropped out. All six objects of the
  // view match, so it was cut.
  EXPECT_THAT(host::status_area_log(), Contains("1st of 6 matches highlighted"));
  // Each text would do something else under another reading: as a print format, a character class,
  // an escape or a regular expression. Here "*" and "?" are the only special characters, so
  // "[A-Z]*" looks for a name that starts with a bracket.
  for (const char* odd : {"%s%n%d", "[A-Z]*", "CAV\\*", "(.*)"}) {
    ui.set("Name", odd).cancel();
    UI_ONT__process_find(ont);
    EXPECT_EQ(host::status_area_log()[host::status_area_log().size() - 2], "No matches found.") << odd;
  }
}

TEST_F(FindTest, TheDialogIsRefusedWhileAnotherDialogHoldsTheMenubar) {
  for (const int state : {SM_UI_STATE_SPECIAL, SM_UI_STATE_EXCEPTION}) {
    smUIenterState(state);
    // A refusal is answered with 0 just like a completed find, so only the message and the missing
    // dialog tell them apart.
    EXPECT_EQ(UI_ONT__process_find(ont), 0);
    smUIexitState(state);
    EXPECT_TRUE(ui.dialogs().empty()) << "state " << state;
    EXPECT_EQ(host::status_area(), "You must leave current dialog to make search available") << "state " << state;
  }
  EXPECT_EQ(UI_ONT__process_find(nullptr), 0);
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace
