// The operation filter: the predicate over every criterion, the "Operation
// Filter" dialog driven as a user does, the order in which the views are
// rebuilt, and the dialog refused while another dialog holds the menubar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/path.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::ElementsAre;

// Checks the operation filter at two levels: the predicate alone, with criteria written straight
// into the application, and the dialog, with scripted entries and a final button. Rebuilds are
// seen indirectly: a view with a selected row runs the selection callback while it is rebuilt, and
// the callback appends the view to the vector behind g_rebuilt. A test that checks the rebuild
// order therefore calls WatchRebuilds before it opens the dialog. The fixture sets g_rebuilt when
// it is built and clears it when it is destroyed.
constexpr int kApplyFilterToggle = 19511;

// The views the refresh was rebuilding whenever selection callback 49 ran
// (a rebuild deselects the rows it keeps and selects them again).
std::vector<int>* g_rebuilt = nullptr;
// The registration takes a plain function, so the fixture's vector is reached through the global
// pointer.
int record_rebuild(UI_ONT_s* ont) {
  const int view = ont->app->AskRefreshTree();
  // Repeated reports of one view in a row become one entry, while a return to a view is noted
  // again: reports 0, 0, 1, 0 give 0, 1, 0. Negative views are skipped.
  if (g_rebuilt && view >= 0 && (g_rebuilt->empty() || g_rebuilt->back() != view)) g_rebuilt->push_back(view);
  return 0;
}

// The defaults describe a filter that lets everything through, so a case names just the criteria
// it is about. Designated initializers must follow the order of these fields.
struct Criteria {
  bool by_name = false;
  const char* name = "*";
  bool by_tool = false;
  const char* tool = "*";
  bool by_release = false;
  const char* release = "*";
  int type = -1;
  int edit = 0;
  int path = 0;
};

class FilterTest : public NavigatorTest {
 protected:
  FilterTest() { g_rebuilt = &rebuilt; }
  // The vector and the base fixture are destroyed after this body, so a selection callback that
  // runs during that teardown must find no vector to write to.
  ~FilterTest() override { g_rebuilt = nullptr; }

  // Writes all nine settings, including those left at their defaults, so nothing of an earlier
  // case stays in force.
  void Use(const Criteria& c) {
    app->SetFilterByName(c.by_name);
    app->SetFilterNameStr(c.name);
    app->SetFilterByTool(c.by_tool);
    app->SetFilterToolStr(c.tool);
    app->SetFilterByRel(c.by_release);
    app->SetFilterRelStr(c.release);
    app->SetFilterOperType(c.type);
    app->SetFilterEditType(c.edit);
    app->SetFilterDomainType(c.path);
  }

  // Selects the root row of every view, and records the views in the order
  // a rebuild reaches them.
  void WatchRebuilds() {
    UI_ONT_callback_fn functions[] = {record_rebuild};
    UI_ONT_app_types_cb_t indices[] = {UI_ONT_CB_SELECTION};
    ASSERT_EQ(UI_ONT_register_callback(ont, functions, indices, nullptr, 1), 0);
    for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
      // The selection call works on the handle's view, so each pass narrows the handle to the view
      // whose root it selects.
      ViewScope scope(ont, view);
      ASSERT_EQ(UI_ONT_select_single_node(ont, CAM_ask_tree_root(view)), 0);
    }
    // Selecting the roots can run the callback as well. The record starts empty here so that it
    // holds nothing but the rebuilds that follow.
    rebuilt.clear();
  }

  bool toggle_on() {
    bool on = false;
    EXPECT_EQ(MB_ask_toggle_state(kApplyFilterToggle, &on), 0);
    return on;
  }

  std::vector<int> rebuilt;
};

// ---------------------------------------------------------------------------
// The predicate.

TEST_F(FilterTest, ThePredicateHoldsWhenEveryCriterionThatIsOnHolds) {
  const auto& o = objects();
  // Complete but without a tool: the object that tells a tool pattern of "*" apart from stricter
  // ones.
  PARAM* no_tool =
      setup().create_operation(CAM_CLASS_MILL_OPER, "FACE_MILL", o.program, o.mill_finish, o.workpiece, nullptr);
  CAM_set_status(no_tool, CAM_STATUS_COMPLETE);
  PARAM* suspect =
      setup().create_operation(CAM_CLASS_MILL_OPER, "REST_MILL", o.program, o.mill_finish, o.workpiece, o.mill_d12);
  // The path is present and suspect at once, which lets the Generated edit status be tried on a
  // path that does not count as plainly generated.
  OPR_edit_path_state(suspect).has_path = true;
  OPR_edit_path_state(suspect).suspect = true;
  CAM_set_status(suspect, CAM_STATUS_REPOST);
  PARAM* approved =
      setup().create_operation(CAM_CLASS_MILL_OPER, "SPOT_FACE", o.program, o.mill_finish, o.workpiece, o.mill_d12);
  OPR_edit_path_state(approved).has_path = true;
  CAM_set_status(approved, CAM_STATUS_APPROVED);
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, 260);
  o.floor_finish->set_int(PARAM_ATT_OPERATION_TYPE, 263);
  ES_set_string_attribute(o.cavity_mill->GetTag(), "OWNER", "2024-05-02");
  // Only this operation gets GENERATED ON, and its OWNER differs from it. A release pattern that
  // matches from the second word on, or fails for the floor finish, thus shows which attribute is
  // read.
  ES_set_string_attribute(o.cavity_mill->GetTag(), "GENERATED ON", "2024-05-02 BY JSMITH X");
  ES_set_string_attribute(o.floor_finish->GetTag(), "OWNER", "2024-05-02 BY JSMITH");

  // The text in what is printed when a case fails, since the loop gives no other hint which row it
  // was.
  struct Case {
    const char* what;
    Criteria criteria;
    PARAM* object;
    bool passes;
  };
  // A tool pattern of exactly "*" accepts an operation without a tool, while "**" needs a tool to
  // match. A release pattern is tried on the whole value and again from the start of later words,
  // so "BY*" passes although the value begins with the date, but a pattern that begins inside a
  // word fails. The final "X" is not tried on its own, yet "?" can take it as part of a longer
  // match. An empty release text passes even without the attribute. Groups and tools pass whatever
  // the criteria say.
  const Case cases[] = {
      {"no criterion", {}, no_tool, true},
      {"tool \"*\", no tool", {.by_tool = true, .tool = "*"}, no_tool, true},
      {"tool \"*\", a tool", {.by_tool = true, .tool = "*"}, o.cavity_mill, true},
      {"tool \"MILL*\", no tool", {.by_tool = true, .tool = "MILL*"}, no_tool, false},
      {"tool \"**\", no tool", {.by_tool = true, .tool = "**"}, no_tool, false},
      {"tool \"MILL*\", mill", {.by_tool = true, .tool = "MILL*"}, o.cavity_mill, true},
      {"tool \"MILL*\", drill", {.by_tool = true, .tool = "MILL*"}, o.drilling, false},
      {"name \"CAV*\"", {.by_name = true, .name = "CAV*"}, o.cavity_mill, true},
      {"name \"CAV*\", other", {.by_name = true, .name = "CAV*"}, o.drilling, false},
      {"name, letters without case", {.by_name = true, .name = "cavity_?ill"}, o.cavity_mill, true},
      {"name \"%s[*\"", {.by_name = true, .name = "%s[*"}, o.cavity_mill, false},
      {"release, whole value", {.by_release = true, .release = "2024-05-02*"}, o.cavity_mill, true},
      {"release, from the second word", {.by_release = true, .release = "BY*"}, o.cavity_mill, true},
      {"release, from the third word", {.by_release = true, .release = "JSMITH ?"}, o.cavity_mill, true},
      {"release, within a word", {.by_release = true, .release = "SMITH*"}, o.cavity_mill, false},
      {"release, a last word of one character", {.by_release = true, .release = "X"}, o.cavity_mill, false},
      {"release, empty text", {.by_release = true, .release = ""}, o.floor_finish, true},
      {"release, no GENERATED ON", {.by_release = true, .release = "*"}, o.floor_finish, false},
      {"type 263", {.type = 263}, o.floor_finish, true},
      {"type 263, other", {.type = 263}, o.cavity_mill, false},
      {"type -1", {.type = -1}, o.cavity_mill, true},
      {"Needs to Regenerate", {.edit = 1}, o.drilling, true},
      {"Needs to Regenerate, complete", {.edit = 1}, o.cavity_mill, false},
      {"Generated: status 1, path Suspect", {.edit = 2}, suspect, true},
      {"Generated: status 0, path Generated", {.edit = 2}, o.cavity_mill, true},
      {"Generated: status 4, path Generated", {.edit = 2}, approved, true},
      {"Generated: status 1, path Edited", {.edit = 2}, o.floor_finish, false},
      {"Generated: no path", {.edit = 2}, o.drilling, false},
      {"Needs to Repost", {.edit = 3}, o.floor_finish, true},
      {"Approved", {.edit = 4}, approved, true},
      {"Complete", {.edit = 5}, o.cavity_mill, true},
      {"Complete, repost", {.edit = 5}, o.floor_finish, false},
      {"path Generated", {.path = 1}, o.cavity_mill, true},
      {"path Edited", {.path = 3}, o.floor_finish, true},
      {"path Generated, edited", {.path = 1}, o.floor_finish, false},
      {"path None", {.path = 4}, o.drilling, true},
      {"path Suspect", {.path = 5}, suspect, true},
      {"path Locked, unlocked", {.path = 9}, o.cavity_mill, false},
      {"both hold", {.by_name = true, .name = "*MILL", .by_tool = true, .tool = "MILL*"}, o.cavity_mill, true},
      {"one of two fails", {.by_name = true, .name = "*MILL", .edit = 3}, o.cavity_mill, false},
      {"a group", {.by_name = true, .name = "NOTHING", .type = 999, .edit = 4, .path = 9}, o.program, true},
      {"a tool", {.by_tool = true, .tool = "NOTHING"}, o.mill_d12, true},
  };
  for (const Case& c : cases) {
    Use(c.criteria);
    EXPECT_EQ(UI_ONT__passes_filter(app, c.object), c.passes) << c.what;
  }
  EXPECT_TRUE(UI_ONT__passes_filter(nullptr, o.cavity_mill)) << "no application, no filter";
}

// ---------------------------------------------------------------------------
// The dialog.

TEST_F(FilterTest, TheDialogShowsTheCriteriaAndCancelChangesNothing) {
  Use({.by_name = true, .name = "CAV*", .edit = 3});
  app->SetFilterActivity(true);
  // The trees are brought in line with the criteria before the counters are reset, so any later
  // count can come only from the dialog.
  UI_ONT__apply_filter_to_tree(ont);
  mtStatusAreaImmediate("before");
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) TL_reset_counters(list(view));
  // "kind:4#2" addresses the second entry of kind 4, here the tool text. The form is needed
  // because the Type and Edit Status menus have their captions in separate label entries, while
  // the Path menu carries its own and can be named directly.
  ui.set("By Tool", "on").set("kind:4#2", "DRILL*").set("kind:8#2", "All").cancel();
  UI_ONT__filter_dialog(ont);

  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Operation Filter");
  EXPECT_EQ(d.cue, "Set filter options");
  EXPECT_EQ(d.help_context, "UI_CAM_CREATE_FILTER");
  // This order gives the indexes used below: 1, 3 and 4 are the menus for type, edit status and
  // path, and 5 to 10 are the toggle and text pairs for name, tool and release.
  EXPECT_THAT(d.kinds(), ElementsAre(MT_KIND_LABEL, MT_KIND_OPTION_MENU, MT_KIND_LABEL, MT_KIND_OPTION_MENU,
                                     MT_KIND_OPTION_MENU, MT_KIND_TOGGLE, MT_KIND_TEXT, MT_KIND_TOGGLE, MT_KIND_TEXT,
                                     MT_KIND_TOGGLE, MT_KIND_TEXT, MT_KIND_APPLY_HOOK, MT_KIND_SETUP_HOOK));
  const auto& shown = d.at_show;
  EXPECT_EQ(shown[0].label, "Type");
  EXPECT_EQ(shown[1].value, "All");
  EXPECT_EQ(shown[2].label, "Edit Status");
  EXPECT_EQ(shown[3].value, "Needs to Repost");
  EXPECT_EQ(shown[4].label, "Path");
  EXPECT_EQ(shown[4].value, "All");
  EXPECT_EQ(shown[5].value, "on");
  EXPECT_EQ(shown[6].value, "CAV*");
  EXPECT_TRUE(shown[6].sensitive) << "the name text follows its toggle";
  EXPECT_EQ(shown[7].value, "off");
  EXPECT_FALSE(shown[8].sensitive);
  EXPECT_FALSE(shown[10].sensitive);
  EXPECT_TRUE(d.at_close[8].sensitive) << "switching the toggle on made its text sensitive";
  EXPECT_EQ(d.focus_at_close, 8) << "and moved the focus to it";
  EXPECT_TRUE(host::status_area().empty()) << "the status area is cleared when the dialog opens";

  // The script switched the tool criterion on and the edit status to "All". The old values must
  // survive, because Cancel drops what was entered.
  EXPECT_FALSE(app->AskFilterByTool());
  EXPECT_EQ(app->AskFilterToolStr(), "*");
  EXPECT_EQ(app->AskFilterEditType(), 3);
  EXPECT_TRUE(app->AskFilterActivity());
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    // The sum is zero only if no row was inserted or deleted and no cell was written.
    const TL_counters_s c = TL_ask_counters(list(view));
    EXPECT_EQ(c.inserts + c.deletes + c.cell_writes, 0) << "view " << view << " was not rebuilt";
  }
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL)) << "the special-dialog bracket is closed";
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(FilterTest, OkWithACriterionFiltersEveryViewInOrderAndTurnsTheToggleOn) {
  const auto& o = objects();
  WatchRebuilds();
  ASSERT_FALSE(toggle_on());
  // Typed in lower case on purpose, so that the stored text shows the conversion.
  ui.set("By Name", "on").set("kind:4#1", "cav*").ok();
  UI_ONT__filter_dialog(ont);
  EXPECT_THAT(rebuilt, ElementsAre(0, 1, 2, 3));
  EXPECT_TRUE(app->AskFilterActivity());
  EXPECT_TRUE(toggle_on());
  EXPECT_TRUE(app->AskFilterByName());
  EXPECT_EQ(app->AskFilterNameStr(), "CAV*") << "texts are stored upper-cased";
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW) << "the handle's view is put back";
  // The same operation is left under its program and under its tool, so the filter reached views
  // with different groupings.
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL"));
  EXPECT_THAT(children(3, o.mill_d12), ElementsAre("CAVITY_MILL"));
  EXPECT_EQ(row(3, o.drilling), nullptr);
  EXPECT_NE(row(3, o.drill_d6), nullptr) << "objects other than operations stay";

  // All criteria off: every view rebuilt, the Program Order view last.
  rebuilt.clear();
  // The roots are selected afresh so that each view reports its rebuild. Should the callback now
  // run twice for a selection, record_rebuild merges the repeats.
  WatchRebuilds();
  // The name toggle was the only criterion on, so switching it off leaves nothing to filter by.
  ui.set("By Name", "off").ok();
  UI_ONT__filter_dialog(ont);
  EXPECT_THAT(rebuilt, ElementsAre(1, 2, 3, 0));
  EXPECT_FALSE(app->AskFilterActivity());
  EXPECT_FALSE(toggle_on());
  EXPECT_THAT(children(0, o.program), ElementsAre("CAVITY_MILL", "FLOOR_FINISH", "DRILLING"));
  EXPECT_EQ(app->AskFilterNameStr(), "CAV*") << "a text is kept while its toggle is off";
}

TEST_F(FilterTest, ApplyStoresTheCriteriaOnce) {
  const auto& o = objects();
  WatchRebuilds();
  ui.set("kind:8#2", "Needs to Regenerate").set("Path", "None").apply();
  UI_ONT__filter_dialog(ont);
  EXPECT_EQ(ui.dialogs().back().answer, MT_ANSWER_APPLY);
  // A second round would show up as 0, 1, 2, 3, 0, 1, 2, 3, because view 0 after view 3 is noted
  // as a new entry.
  EXPECT_THAT(rebuilt, ElementsAre(0, 1, 2, 3)) << "the views are rebuilt once";
  EXPECT_EQ(app->AskFilterEditType(), 1);
  EXPECT_EQ(app->AskFilterDomainType(), 4);
  EXPECT_TRUE(app->AskFilterActivity());
  // The drilling operation is the one in the program that both needs regenerating and has no path.
  EXPECT_THAT(children(0, o.program), ElementsAre("DRILLING"));
}

TEST_F(FilterTest, TheTypeMenuOffersAllAndTheLast31TypesOfTheProgram) {
  const auto& o = objects();
  for (int type = 1; type <= 40; ++type) {
    PARAM* operation = setup().create_operation(CAM_CLASS_MILL_OPER, "OPERATION_" + std::to_string(type), o.program,
                                                o.mill_finish, o.workpiece, o.mill_d12);
    // Each operation gets a type of its own, equal to its number, so a menu entry can be traced
    // back to exactly one operation.
    operation->set_int(PARAM_ATT_OPERATION_TYPE, type);
  }
  OPR_set_type_name(10, "Zlevel Profile");
  // Visited from the last operation back, types 40 to 10 fill the 31 places;
  // the types of the first operations (1 to 9, and the sample's) are left out.
  ui.set("kind:8#1", "Operation Type 9");
  EXPECT_THROW(UI_ONT__filter_dialog(ont), host::UsageError) << "type 9 is not offered";
  // The error leaves the dialog function through an exception, and the special state must be given
  // up on that way out too.
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  EXPECT_EQ(app->AskFilterOperType(), -1);

  // The number selects a menu entry by position. With "All" at 0 and type 40 at 1, entry k holds
  // type 41 - k, so entry 31 is type 10.
  ui.set("kind:8#1", "31").ok();
  UI_ONT__filter_dialog(ont);
  EXPECT_EQ(ui.dialogs().back().at_close[1].value, "Zlevel Profile") << "entry 31 is the 31st type from the end";
  EXPECT_EQ(app->AskFilterOperType(), 10);
  EXPECT_TRUE(app->AskFilterActivity());
  EXPECT_THAT(children(0, o.program), ElementsAre("OPERATION_10"));

  // The menu opens on the type in use; "All" stores 0 and ends the filter.
  ui.set("kind:8#1", "All").ok();
  UI_ONT__filter_dialog(ont);
  EXPECT_EQ(ui.dialogs().back().at_show[1].value, "Zlevel Profile");
  // The untouched setting is -1, but choosing "All" stores 0. Code that reads the type has to
  // expect both.
  EXPECT_EQ(app->AskFilterOperType(), 0);
  EXPECT_FALSE(app->AskFilterActivity());
}

TEST_F(FilterTest, TextsLongerThan256CharactersAreCut) {
  // The star is the 301st character and falls to the cut, which leaves 256 letters and no
  // wildcard.
  const std::string long_name = std::string(300, 'c') + "*";
  // The two bytes of the accented character are bytes 256 and 257. A cut at 256 bytes would keep
  // half of it, so the text must end after the 255 letters.
  const std::string split = std::string(255, 'a') + "\xC3\xA9" + "tail";  // a character across the limit
  ui.set("By Name", "on").set("kind:4#1", long_name).set("By Tool", "on").set("kind:4#2", split).ok();
  UI_ONT__filter_dialog(ont);
  EXPECT_EQ(app->AskFilterNameStr(), std::string(256, 'C'));
  EXPECT_EQ(app->AskFilterToolStr(), std::string(255, 'A')) << "never cut inside a character";
  // Without its star the name pattern matches only a name of 256 letters, so an ordinary operation
  // no longer passes.
  EXPECT_FALSE(UI_ONT__passes_filter(app, objects().cavity_mill));
}

TEST_F(FilterTest, TheDialogIsRefusedWhileAnotherDialogHoldsTheMenubar) {
  // Either state alone is enough to refuse the dialog.
  for (const int state : {SM_UI_STATE_SPECIAL, SM_UI_STATE_EXCEPTION}) {
    smUIenterState(state);
    UI_ONT__filter_dialog(ont);
    // The state is left before the checks, so the second pass runs with its own state alone.
    smUIexitState(state);
    EXPECT_TRUE(ui.dialogs().empty()) << "state " << state;
    EXPECT_EQ(host::status_area(), "You must leave current dialog to make filter available") << "state " << state;
  }
  UI_ONT__filter_dialog(nullptr);
  EXPECT_TRUE(ui.dialogs().empty()) << "no handle, no dialog";
}

}  // namespace
