// The CLSF Manager: the list of tool paths, its filters, cut, paste, delete,
// hide and show, the buttons' sensitivity, the pending actions, the errors
// and the ways out, worked through the scripted toolkit on a small CLSF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/application.hpp"
#include "host/cam/cl_display.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf.hpp"
#include "sandbox.hpp"

namespace {

// The work area unit that load() fills and that path_names() and the resequencing check read back,
// so the rows in the dialog can be compared with the records behind them. ed2000 takes its
// arguments by address, hence a named constant.
constexpr int kMgrTestUnit = 1;

// Five paths: two tools, an orphan, a hidden-to-be one and one with NURBS motion.
const char* const kSampleClsf =
    "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
    "20\tTOOL PATH/ROUGH_A,TOOL,MILL_D12\n"
    "30\tGOTO/0.0000,0.0000,0.0000\n"
    "40\tGOTO/10.0000,0.0000,0.0000\n"
    "50\tEND-OF-PATH\n"
    "60\tTOOL PATH/FINISH_B,TOOL,MILL_D6\n"
    "70\tGOTO/10.0000,10.0000,0.0000\n"
    "80\tEND-OF-PATH\n"
    "90\tTOOL PATH/PROBE_C\n"
    "100\tGOTO/0.0000,10.0000,0.0000\n"
    "110\tEND-OF-PATH\n"
    "120\tTOOL PATH/ROUGH_D,TOOL,BALL_D4\n"
    "130\tGOTO/5.0000,5.0000,0.0000\n"
    "140\tEND-OF-PATH\n"
    "150\tTOOL PATH/SURF_E,TOOL,BALL_D4\n"
    "160\tNURBS/1\n"
    "170\tEND-OF-PATH\n";

// The rows expected for kSampleClsf in file order: the name, two blanks, then the tool, or
// "Orphan" where the TOOL PATH record names none. Row selections count from 0, so "1,3" means
// FINISH_B and ROUGH_D; reordering the sample changes what every such selection picks.
const std::vector<std::string> kAllRows = {"ROUGH_A  Tool: MILL_D12", "FINISH_B  Tool: MILL_D6", "PROBE_C  Orphan",
                                           "ROUGH_D  Tool: BALL_D4", "SURF_E  Tool: BALL_D4"};

// A test first queues the user's steps and then calls UI_CLSF_clsf_mgr(), which plays them.
// Nothing queued has happened before that call, so checks on the live dialog belong inside look(),
// and locals that a step captures by reference must still exist when the manager runs. What is
// left on disk, in the logs or in the message list is checked after the call returns.
class ClsfManagerTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Each test starts with a work part. ResumingWithoutAWorkPartLeavesForTheBaseEnvironment takes
    // it away in mid-run to reach the other way out.
    host::geom::set_work_part(sandbox.path("bracket.prt"));
  }

  // Puts a CLSF in place before the manager starts: the text goes to disk, ed2000 reads it into
  // the unit and m158 makes its name the current one. Calling it again rewrites the same file and
  // loads it afresh, which is how the table-driven tests begin each case with all the paths.
  std::string load(const std::string& text = kSampleClsf) {
    path_ = sandbox.path("sample.cls");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ed2000 reads it.
    std::ofstream(path_, std::ios::binary) << text;
    FSPEC spec{};
    FSPEC_set(&spec, path_);
    int status = 0;
    const int kind = ED_KIND_CLSF;
    ed2000(&kMgrTestUnit, &spec, &kind, &status);
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // string.
    EXPECT_EQ(status, ED_OK);
    m158(&spec);
    return path_;
  }
  // Reads the file on disk, not the work area, so it shows what a save wrote. It needs an earlier
  // load(), which sets path_.
  std::string file_text() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The path names in record order, cut out of the TOOL PATH records. The prefix is 10 characters,
  // so in "TOOL PATH/ROUGH_A,TOOL,MILL_D12" the comma at 17 gives a length of 7. An orphan has no
  // comma: find returns npos, the length stays huge and substr runs to the end of the text.
  static std::vector<std::string> path_names() {
    std::vector<std::string> names;
    for (const auto& r : host::work_area_records(kMgrTestUnit))
      if (r.text.rfind("TOOL PATH/", 0) == 0) names.push_back(r.text.substr(10, r.text.find(',') - 10));
    return names;
  }
  // Looks the dialog up on each call, because the manager can be taken down and built again during
  // one run. It throws when none is up, so a step that comes at the wrong time fails with a reason
  // instead of using a null pointer.
  static host::DialogSession& manager() {
    host::DialogSession* d = host::find_open_dialog("CLSF Manager");
    if (!d) throw std::runtime_error("the CLSF Manager is not up");
    return *d;
  }
  // The rows as the user sees them, after the filters; compare path_names(), which reads the work
  // area whatever the filters hide.
  static std::vector<std::string> rows() { return manager().item(UI_CLSF_ITEM_LIST).options; }
  // Sorted so that a comparison does not depend on the order in which the toolkit holds the
  // selected positions.
  static std::vector<int> selection() {
    std::vector<int> s = manager().widget(UI_CLSF_ITEM_LIST).list_selection;
    std::sort(s.begin(), s.end());
    return s;
  }
  static bool button(int item, int choice) { return manager().optionSensitive(item, choice); }
  // The open box cancelled; the manager comes up (host events after it are
  // served while it waits, not in the event loop the open step runs).
  void open() {
    ui.cancel();
    ui.expect("CLSF Manager");
  }
  // Presses a button of a row by position (labels that an entry above shares).
  void press_button(int item, int choice) {
    // The item and choice are captured by value because the step runs after this function has
    // returned.
    ui.run("press", [item, choice] { manager().pressButton(item, choice); });
  }
  // Host code run while the manager waits.
  void look(const std::function<void()>& fn) { ui.run("look", fn); }
  // Opens the manager on the loaded CLSF (the open box cancelled), runs the
  // steps queued by `steps`, then leaves with Cancel, not saving.
  void run(const std::function<void()>& steps, bool save_query = true) {
    open();
    steps();
    ui.cancel();
    // Without a CLSF there is nothing to save and no question comes up, so such a test passes
    // false rather than queue an answer that no box would take.
    if (save_query) ui.answer("&No");
    UI_CLSF_clsf_mgr();
  }

  host::testing::Sandbox sandbox;
  std::string path_;
};

// ---- opening and the list -----------------------------------------------------------------------

TEST_F(ClsfManagerTest, WithoutAClsfTheManagerOpensOnAnEmptyListWithThePathActionsGreyed) {
  // Set from inside the step. If the step never ran, its expectations would be skipped without a
  // failure, but this flag would stay false and the check after the run would catch it.
  bool active_inside = false;
  run(
      [&] {
        look([&] {
          active_inside = UI_CLSF_ask_mgr_active();
          EXPECT_TRUE(rows().empty());
          for (int choice : {UI_CLSF_CUT, UI_CLSF_PASTE, UI_CLSF_DELETE})
            EXPECT_FALSE(button(UI_CLSF_ITEM_EDIT_ROW, choice)) << choice;
          for (int choice : {UI_CLSF_HIDE, UI_CLSF_SHOW, UI_CLSF_REPLAY, UI_CLSF_LIST})
            EXPECT_FALSE(button(UI_CLSF_ITEM_PATH_ACTIONS, choice)) << choice;
          EXPECT_EQ(manager().cue(), "Select one or more tool paths and then choose an action");
          EXPECT_EQ(manager().helpContext(), "UI_CAM_CLSF");
        });
      },
      /*save_query=*/false);
  EXPECT_TRUE(active_inside);
  EXPECT_FALSE(UI_CLSF_ask_mgr_active());
  ASSERT_EQ(ui.transcript().file_boxes.size(), 1u) << "the open box came first";
}

TEST_F(ClsfManagerTest, ThePathsAreListedWithTheLastOneSelected) {
  load();
  run([&] {
    look([&] {
      EXPECT_EQ(rows(), kAllRows);
      // Rows count from 0, so the last of the five is 4.
      EXPECT_EQ(selection(), std::vector<int>{4});
      EXPECT_EQ(ui_clsf_manager()->filtered_count, 5);
    });
  });
}

// ---- filters ----------------------------------------------------------------------------------------

TEST_F(ClsfManagerTest, FiltersShowTheRowsThatPass) {
  // One row of the table: the settings are applied in the order given, and the rows are read once
  // all of them are in place.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> sets;  // selector, value
    std::vector<std::string> rows;
  };
  // Typing a pattern switches its toggle on, so most cases set the pattern alone. The toggle is
  // named where it is the point: an empty pattern with the toggle on lets all paths through, and a
  // pattern whose toggle is off again has no effect.
  const std::vector<Case> cases = {
      {"orphans", {{"Show", "Orphans"}}, {"PROBE_C  Orphan"}},
      {"a lower-case name pattern", {{"@9", "rough*"}}, {"ROUGH_A  Tool: MILL_D12", "ROUGH_D  Tool: BALL_D4"}},
      {"a tool pattern", {{"@11", "ball*"}}, {"ROUGH_D  Tool: BALL_D4", "SURF_E  Tool: BALL_D4"}},
      {"both patterns", {{"@9", "r*"}, {"@11", "*d4"}}, {"ROUGH_D  Tool: BALL_D4"}},
      {"an empty pattern with its toggle on", {{"By Name", "on"}, {"@9", ""}}, kAllRows},
      {"a pattern switched off again", {{"@9", "rough*"}, {"By Name", "off"}}, kAllRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    // Filled during the run and compared after it, because the steps that follow put the filters
    // back and the list changes again.
    std::vector<std::string> seen;
    run([&] {
      for (const auto& [selector, value] : c.sets) ui.set(selector, value);
      look([&] { seen = rows(); });
      // The defaults of the next case again.
      ui.set("Show", "All");
      // The patterns are reset before the toggles. Typing a pattern switches its toggle on, so the
      // other order would leave both toggles on for the next case.
      ui.set("@9", "*");
      ui.set("@11", "*");
      ui.set("By Name", "off");
      ui.set("By Tool", "off");
    });
    EXPECT_EQ(seen, c.rows);
  }
}

// The predicate itself over one record whose patterns change between calls
// (written straight into the record, in either case): each call matches the
// patterns the record holds then, never those of an earlier call.
TEST_F(ClsfManagerTest, TheFilterFollowsEachChangeOfTheRecordsPatterns) {
  struct Case {
    const char* name_pattern;
    int by_name;
    const char* tool_pattern;
    int by_tool;
    const char* name;
    const char* tool;
    bool passes;
  };
  // A toggle that is off makes its pattern irrelevant: "fin*" with 0 passes ROUGH_A. A pattern
  // must match the whole name, so "r*" refuses PROBE_C although it contains an R, and "*_?" takes
  // ROUGH_D but not ROUGH_DD, which has two characters after the underscore. An empty pattern
  // passes even an empty tool.
  const std::vector<Case> cases = {
      {"rough*", 1, "*", 0, "ROUGH_A", "MILL_D12", true},
      {"fin*", 1, "*", 0, "ROUGH_A", "MILL_D12", false},
      {"fin*", 1, "*", 0, "FINISH_B", "MILL_D6", true},
      {"FIN*", 1, "*", 0, "finish_b", "MILL_D6", true},
      {"fin*", 0, "ball*", 1, "ROUGH_A", "BALL_D4", true},
      {"fin*", 0, "mill*", 1, "ROUGH_A", "BALL_D4", false},
      {"*_?", 1, "*d4", 1, "ROUGH_D", "BALL_D4", true},
      {"*_?", 1, "*d4", 1, "ROUGH_DD", "BALL_D4", false},
      {"", 1, "", 1, "ANY", "", true},
      {"r*", 1, "*", 1, "PROBE_C", "", false},
  };
  // One record and one path serve all the cases on purpose. The first two cases differ only in the
  // pattern, "rough*" then "fin*", on the same ROUGH_A, so a filter that kept the earlier pattern
  // would wrongly pass the second.
  UI_CLSF_manager_s record;
  CLSF_TP_t path;
  for (const Case& c : cases) {
    std::strcpy(record.name_pattern, c.name_pattern);
    std::strcpy(record.tool_pattern, c.tool_pattern);
    record.by_name = c.by_name;
    record.by_tool = c.by_tool;
    std::strcpy(path.name, c.name);
    std::strcpy(path.tool, c.tool);
    EXPECT_EQ(ui_clsf_path_passes_filter(&record, &path), c.passes)
        << c.name_pattern << " / " << c.tool_pattern << " on " << c.name << " / " << c.tool;
  }
}

// One typed pattern has to show up in four places: the text field, its toggle, the manager's
// record and the rows. The test then checks the limit on the pattern's length.
TEST_F(ClsfManagerTest, ATypedPatternIsUpperCasedAndSwitchesItsToggleOn) {
  load();
  run([&] {
    ui.set("@9", "fin*");
    look([&] {
      EXPECT_EQ(manager().widget(UI_CLSF_ITEM_NAME_PATTERN).text, "FIN*");
      EXPECT_EQ(manager().widget(UI_CLSF_ITEM_BY_NAME).int_value, 1);
      EXPECT_STREQ(ui_clsf_manager()->name_pattern, "FIN*");
      EXPECT_EQ(rows(), std::vector<std::string>{"FINISH_B  Tool: MILL_D6"});
    });
    ui.set("By Name", "off");
    look([&] { EXPECT_EQ(manager().focus(), UI_CLSF_ITEM_NAME_PATTERN) << "the toggle moves the focus"; });
    // An entry of 400 characters is cut to 132, not refused. The size is counted up to the
    // terminator, so this also shows that the cut pattern is still terminated.
    ui.set("@9", std::string(400, 'x'));
    look([&] { EXPECT_EQ(std::string(ui_clsf_manager()->name_pattern).size(), 132u) << "bounded"; });
    ui.set("@9", "*");
    ui.set("By Name", "off");
  });
}

// Hides two paths, looks at both sides of the filter, then shows one of them again, so that the
// mark is seen to change in both directions.
TEST_F(ClsfManagerTest, HiddenAndShownFollowHideAndShow) {
  load();
  std::vector<std::string> hidden, shown;
  run([&] {
    ui.set("@12", "0,1");
    press_button(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_HIDE);
    ui.set("Show", "Hidden");
    look([&] { hidden = rows(); });
    ui.set("Show", "Shown");
    look([&] { shown = rows(); });
    // Positions refer to the rows listed at the moment. Under "Shown" position 1 would be ROUGH_D,
    // so the full list is brought back before FINISH_B is picked by "1".
    ui.set("Show", "All");
    ui.set("@12", "1");
    press_button(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_SHOW);
    ui.set("Show", "Hidden");
    look([&] { EXPECT_EQ(rows(), std::vector<std::string>{"ROUGH_A  Tool: MILL_D12"}); });
    ui.set("Show", "All");
  });
  EXPECT_EQ(hidden, (std::vector<std::string>{"ROUGH_A  Tool: MILL_D12", "FINISH_B  Tool: MILL_D6"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"PROBE_C  Orphan", "ROUGH_D  Tool: BALL_D4", "SURF_E  Tool: BALL_D4"}));
}

// Paths the CLSF blanks after the manager read its list (through another
// object of it) show as hidden when the list is rebuilt; the others stay shown.
TEST_F(ClsfManagerTest, PathsBlankedAfterTheListWasReadShowAsHiddenOnRebuild) {
  load();
  // Walks the whole list whatever the filter lets through, and collects the names whose hidden
  // mark agrees with the flag. The mark is an int, so it is compared with 0 before it meets the
  // bool.
  const auto names_where = [](RING_header_s* list, bool hidden) {
    std::vector<std::string> out;
    for (RING_node_s* n = SLIST_get_next_in_list(list, nullptr); n; n = SLIST_get_next_in_list(list, n))
      if ((SLIST_path(n)->hidden != 0) == hidden) out.push_back(SLIST_path(n)->name);
    return out;
  };
  // Works on the manager's record without its dialog, so the test does the setup itself: default
  // filters, a pool, then the paths. It has to undo all of that at the end, since later calls of
  // ui_clsf_manager() look at the same pointers.
  UI_CLSF_manager_s* m = ui_clsf_manager();
  ui_clsf_init_filters(m);
  m->pool = CMEM_private_create_pool("blanked paths", 0);
  ui_clsf_load_paths(m);
  EXPECT_EQ(names_where(m->paths, true), std::vector<std::string>{});
  // A second object over the same CLSF with path nodes of its own. Blanking through it leaves the
  // nodes in m->paths untouched, so the marks checked below can only come from the rebuild.
  CLSF_t* other = CLSF_create_object(m->pool);
  RING_header_s* other_paths = CLSF_ask_path_list(other);
  for (RING_node_s* n = SLIST_get_next_in_list(other_paths, nullptr); n; n = SLIST_get_next_in_list(other_paths, n))
    if (std::string(SLIST_path(n)->name) == "FINISH_B" || std::string(SLIST_path(n)->name) == "SURF_E") {
      EXPECT_TRUE(CLSF_blank_path(other, SLIST_path(n)));
    }
  ui_clsf_rebuild_list(m);
  EXPECT_EQ(names_where(m->paths, true), (std::vector<std::string>{"FINISH_B", "SURF_E"}));
  EXPECT_EQ(names_where(m->paths, false), (std::vector<std::string>{"ROUGH_A", "PROBE_C", "ROUGH_D"}));
  // The second object was created from m->pool, so it goes before the pool does.
  CLSF_delete_object(other);
  ui_clsf_free_paths(m);
  CMEM_private_delete_pool(m->pool);
  // The record outlives this test; a pointer left to the deleted pool would be picked up by
  // whoever uses the record next.
  m->pool = nullptr;
}

// The list's refiltering, which matches the names and tools the list keeps,
// passes exactly the paths the manager's filter passes when asked about each
// path itself: for each show filter and pattern, after the list's order
// changed (a cut) and after a hidden mark changed in place.
TEST_F(ClsfManagerTest, RefilteringTheListPassesThePathsTheFilterPasses) {
  load();
  UI_CLSF_manager_s* m = ui_clsf_manager();
  ui_clsf_init_filters(m);
  m->pool = CMEM_private_create_pool("refiltered paths", 0);
  // No dialog is opened here, so the list that receives the cut paths has to be made by hand
  // before ui_clsf_cut_paths() is called.
  m->cut_paths = SLIST_create(m->pool);
  ui_clsf_load_paths(m);
  struct Case {
    int show;
    int by_name;
    const char* name_pattern;
    int by_tool;
    const char* tool_pattern;
  };
  // The table includes filters that list nothing: the one orphan, PROBE_C, does not match "R*",
  // and no path is hidden until the last check. "*_?" together with "*D1?" leaves ROUGH_A alone,
  // because MILL_D12 is the only tool with a D1 before its last character.
  const std::vector<Case> cases = {
      {UI_CLSF_SHOW_ALL, 0, "*", 0, "*"},          {UI_CLSF_SHOW_ALL, 1, "ROUGH*", 0, "*"},
      {UI_CLSF_SHOW_ALL, 0, "*", 1, "BALL*"},      {UI_CLSF_SHOW_ALL, 1, "*_?", 1, "*D1?"},
      {UI_CLSF_SHOW_ORPHANS, 0, "*", 0, "*"},      {UI_CLSF_SHOW_ORPHANS, 1, "R*", 0, "*"},
      {UI_CLSF_SHOW_HIDDEN, 0, "*", 0, "*"},       {UI_CLSF_SHOW_SHOWN, 1, "*A", 0, "*"},
      {UI_CLSF_SHOW_SHOWN, 0, "*", 1, "MILL*"},
  };
  // Applies each filter to the list and compares two walks of it. The comparison covers names,
  // order and the stored count. It leaves the last case's filter in the record.
  const auto check = [&](const char* when) {
    for (const Case& c : cases) {
      m->show_filter = c.show;
      m->by_name = c.by_name;
      std::strcpy(m->name_pattern, c.name_pattern);
      m->by_tool = c.by_tool;
      std::strcpy(m->tool_pattern, c.tool_pattern);
      ui_clsf_apply_filter(m, -1);
      std::vector<std::string> listed, expected;
      // SLIST_get_next steps through the paths the filter left in the list, SLIST_get_next_in_list
      // through all of them. Asking the predicate about each of the latter gives the expected
      // names independently of the refiltering.
      for (RING_node_s* n = SLIST_get_next(m->paths, nullptr); n; n = SLIST_get_next(m->paths, n))
        listed.push_back(SLIST_path(n)->name);
      for (RING_node_s* n = SLIST_get_next_in_list(m->paths, nullptr); n; n = SLIST_get_next_in_list(m->paths, n))
        if (ui_clsf_path_passes_filter(m, SLIST_path(n))) expected.push_back(SLIST_path(n)->name);
      EXPECT_EQ(listed, expected) << when << ": show " << c.show << ", " << c.name_pattern << " / " << c.tool_pattern;
      EXPECT_EQ(m->filtered_count, static_cast<int>(expected.size())) << when;
    }
  };
  check("as loaded");
  // Cut the second path: the list's order changes.
  m->show_filter = UI_CLSF_SHOW_ALL;
  // check() left the filter for shown paths with a "MILL*" tool in place. The full list is
  // restored so that the cut starts from all five paths.
  m->by_name = m->by_tool = 0;
  ui_clsf_apply_filter(m, -1);
  // Positions here count from 1, unlike the rows of the dialog, so 2 is FINISH_B.
  SLIST_set_is_selected(SLIST_get_node_by_position(m->paths, 2), true);
  ASSERT_TRUE(ui_clsf_cut_paths(m));
  check("after a cut");
  // Hide the first path: its mark changes in place.
  SLIST_clear_all_selected(m->paths);
  // ROUGH_A is still first after the cut. The selection is cleared beforehand because a cut
  // selects a row itself, and the hide would take that row along.
  SLIST_set_is_selected(m->paths->first, true);
  ASSERT_TRUE(ui_clsf_hide_paths(m));
  check("after a hide");
  ui_clsf_free_paths(m);
  // Both lists are released before the pool they were built on.
  SLIST_free(m->cut_paths);
  m->cut_paths = nullptr;
  CMEM_private_delete_pool(m->pool);
  m->pool = nullptr;
}

// ---- cut, paste, delete -------------------------------------------------------------------------------

TEST_F(ClsfManagerTest, CuttingTwoSeparatedPathsSelectsTheRowAboveAndPasteAtTheTopResequences) {
  load();
  run([&] {
    // FINISH_B and ROUGH_D, with PROBE_C between them, so the cut has to take out two separate
    // runs of records.
    ui.set("@12", "1,3");
    ui.press("Cut");
    look([&] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"ROUGH_A  Tool: MILL_D12", "PROBE_C  Orphan", "SURF_E  Tool: BALL_D4"}));
      EXPECT_EQ(selection(), std::vector<int>{0}) << "the row above the first cut";
      EXPECT_TRUE(button(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_PASTE));
      EXPECT_EQ(path_names(), (std::vector<std::string>{"ROUGH_A", "PROBE_C", "SURF_E"}));
    });
    // The cut left row 0 selected, and a paste goes after the first selected path. Only an empty
    // selection sends the paths to the top; otherwise they would land behind ROUGH_A.
    ui.set("@12", "");
    ui.press("Paste");
    look([&] {
      EXPECT_EQ(rows()[0], "FINISH_B  Tool: MILL_D6");
      EXPECT_EQ(rows()[1], "ROUGH_D  Tool: BALL_D4");
      EXPECT_EQ(selection(), (std::vector<int>{0, 1})) << "the pasted rows are selected";
      EXPECT_EQ(path_names(), (std::vector<std::string>{"FINISH_B", "ROUGH_D", "ROUGH_A", "PROBE_C", "SURF_E"}));
      const auto records = host::work_area_records(kMgrTestUnit);
      // The first record must be 10, the second 20 and so on without gaps. Whole multiples of ten
      // are exact in a double, so plain equality is enough.
      for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].number, 10.0 * (i + 1));
      EXPECT_FALSE(button(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_PASTE)) << "the cut list is empty";
      EXPECT_EQ(ui_clsf_manager()->modified, 1);
    });
  });
}

TEST_F(ClsfManagerTest, PasteGoesAfterTheFirstSelectedPath) {
  load();
  run([&] {
    ui.set("@12", "0");
    ui.press("Cut");
    // With ROUGH_A cut, the rows are FINISH_B, PROBE_C, ROUGH_D and SURF_E, so position 2 is
    // ROUGH_D and the paste lands between it and SURF_E.
    ui.set("@12", "2");
    ui.press("Paste");
    look([&] {
      EXPECT_EQ(path_names(), (std::vector<std::string>{"FINISH_B", "PROBE_C", "ROUGH_D", "ROUGH_A", "SURF_E"}));
    });
  });
}

TEST_F(ClsfManagerTest, CutPathsAreAppendedOnExitWithAWarning) {
  load();
  // Uses open() instead of run(), because run() declines the save and this test needs the file
  // written.
  open();
  ui.set("@12", "0,2");
  ui.press("Cut");
  ui.cancel();
  ui.answer("&Yes");  // save
  UI_CLSF_clsf_mgr();
  const auto log = host::status_area_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Warning: Cut paths have been appended to the CLSF"), log.end());
  EXPECT_FALSE(CLSF_exists()) << "closed";
  const std::string saved = file_text();
  // SURF_E was the last path left after the cut, so both cut paths must follow it in the saved
  // file.
  EXPECT_LT(saved.find("TOOL PATH/SURF_E"), saved.find("TOOL PATH/ROUGH_A"));
  EXPECT_LT(saved.find("TOOL PATH/ROUGH_A"), saved.find("TOOL PATH/PROBE_C")) << "in cut order at the end";
  EXPECT_NE(saved.find("10\t$$CLSF"), std::string::npos) << "resequenced from 10";
}

TEST_F(ClsfManagerTest, DeleteAsksFirstAndCancelChangesNothing) {
  load();
  run([&] {
    ui.set("@12", "1,2");
    ui.press("Delete");
    ui.answer("Cancel");
    look([&] { EXPECT_EQ(rows(), kAllRows); });
    // Nothing is selected anew here: the cancelled delete must have kept rows 1 and 2 selected for
    // the second one to work.
    ui.press("Delete");
    ui.answer("OK");
    look([&] {
      EXPECT_EQ(rows(), (std::vector<std::string>{"ROUGH_A  Tool: MILL_D12", "ROUGH_D  Tool: BALL_D4",
                                                 "SURF_E  Tool: BALL_D4"}));
      EXPECT_EQ(selection(), std::vector<int>{0});
      EXPECT_EQ(path_names(), (std::vector<std::string>{"ROUGH_A", "ROUGH_D", "SURF_E"}));
    });
  });
  // The save question at the end adds a message too, so this is a lower bound. It is an ASSERT
  // because the first element is read next.
  ASSERT_GE(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Delete Tool Paths?");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"The following tool paths will be deleted:", "", "FINISH_B", "PROBE_C"}));
  EXPECT_EQ(ui.messages()[0].visible_rows, 0) << "a plain box for fewer than ten";
}

TEST_F(ClsfManagerTest, DeletingTenPathsScrollsTheConfirmation) {
  // Twelve paths of two records each, numbered without gaps: P0 takes 20 and 30, P1 takes 40 and
  // 50, and P11 ends at 250. Twelve is above the ten at which the confirmation changes to its
  // scrolled form.
  std::string text = "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n";
  int number = 20;
  for (int i = 0; i < 12; ++i) {
    text += std::to_string(number) + "\tTOOL PATH/P" + std::to_string(i) + ",TOOL,T1\n";
    text += std::to_string(number + 10) + "\tEND-OF-PATH\n";
    number += 20;
  }
  load(text);
  run([&] {
    ui.press("Select All");
    ui.press("Delete");
    ui.answer("OK");
    look([&] { EXPECT_TRUE(rows().empty()); });
  });
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_GT(ui.messages()[0].visible_rows, 0) << "the scrolled form";
  // A heading, an empty line and the twelve names.
  EXPECT_EQ(ui.messages()[0].lines.size(), 14u);
}

// ---- sensitivity ----------------------------------------------------------------------------------------

TEST_F(ClsfManagerTest, SensitivityFollowsTheSelectionAndNurbs) {
  // The expected state of the buttons for one selection. The cut column also covers Delete, hide
  // covers Show and Replay of the paths, and resequence covers Optimize, Edit and Replay of the
  // whole CLSF.
  struct Case {
    const char* rows;
    bool cut, hide, list, resequence, clsf_list;
    const char* status;
  };
  // Row 4 is SURF_E, the path with the NURBS record: it can be cut and listed, but not hidden or
  // replayed, and the actions on the whole CLSF go grey with it. The last case shows that one such
  // path among the selected ones is enough. The first three cases also show that the status line
  // returns to a blank when no such path is selected.
  const std::vector<Case> cases = {
      {"", false, false, false, true, true, " "},
      {"0", true, true, true, true, true, " "},
      {"4", true, false, true, false, true, "Operation contains Nurbs tool path"},
      {"3,4", true, false, true, false, true, "Operation contains Nurbs tool path"},
  };
  load();
  run([&] {
    for (const Case& c : cases) {
      ui.set("@12", c.rows);
      // The case is copied because the step runs after the loop has finished.
      look([&, c] {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(button(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_CUT), c.cut);
        EXPECT_EQ(button(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_DELETE), c.cut);
        for (int b : {UI_CLSF_HIDE, UI_CLSF_SHOW, UI_CLSF_REPLAY})
          EXPECT_EQ(button(UI_CLSF_ITEM_PATH_ACTIONS, b), c.hide);
        EXPECT_EQ(button(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_LIST), c.list);
        for (int b : {UI_CLSF_ACTION_RESEQUENCE, UI_CLSF_ACTION_OPTIMIZE, UI_CLSF_ACTION_EDIT, UI_CLSF_ACTION_REPLAY})
          EXPECT_EQ(button(UI_CLSF_ITEM_CLSF_ACTIONS, b), c.resequence);
        EXPECT_EQ(button(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_LIST), c.clsf_list);
        for (int b : {UI_CLSF_ACTION_POSTPROCESS, UI_CLSF_ACTION_SAVE, UI_CLSF_ACTION_SAVE_AS})
          EXPECT_TRUE(button(UI_CLSF_ITEM_CLSF_ACTIONS, b)) << "never changed";
        EXPECT_EQ(host::status_area(), c.status);
        EXPECT_FALSE(manager().widget(UI_CLSF_ITEM_IMPORT).sensitive) << "no setup";
      });
    }
  });
}

// ---- errors and pending actions --------------------------------------------------------------------------

TEST_F(ClsfManagerTest, AnErrorInAnActionIsShownAndTheManagerStaysUp) {
  // The code the action fails with, and the box that is expected to report it.
  struct Case {
    int code;
    const char* title;
    const char* line;
  };
  for (const Case& c : {Case{950001, "Abort", "CLSF action aborted."},
                        Case{123456, "Internal Error", "CLSF action failed."}}) {
    SCOPED_TRACE(c.title);
    load();
    // The core's display fails with the code while the manager replays the CLSF.
    run([&] {
      ui.set("@12", "0");
      // The failure is armed from inside the manager, right before the replay, so that the replay
      // is the next display and takes it.
      look([&] { host::fail_next_cl_display(c.code); });
      // The second button labelled Replay, the one that acts on the whole CLSF; the first belongs
      // to the selected paths.
      ui.press("Replay#2");
      look([&] { EXPECT_EQ(rows(), kAllRows) << "reloaded"; });
    });
    bool found = false;
    // The save question and the previous case's box are in the same list, so the message is
    // searched for by title.
    for (const auto& m : ui.messages())
      if (m.title == c.title) {
        found = true;
        EXPECT_EQ(m.lines, std::vector<std::string>{c.line});
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(ClsfManagerTest, DoubleClickOpensTheEditorAfterTheDialogWentThenTheManagerAgain) {
  load();
  // Starts at a count that can never be right, so a step that did not run is noticed.
  int dialogs_up_in_editor = -1;
  open();
  // The double click leaves the manager, and the editor runs once its dialog is gone. One dialog
  // open during the editor step is therefore the editor's own. Going back from the editor brings
  // up a second manager, which has to be cancelled separately.
  ui.then(host::Action{host::Action::Verb::DoubleClick, "@12", "FINISH_B  Tool: MILL_D6"});
  // The editor's question and menu: leave at once.
  ui.run("editor", [&] { dialogs_up_in_editor = static_cast<int>(host::open_dialogs().size()); });
  ui.back();
  ui.expect("CLSF Manager");
  ui.cancel();
  ui.answer("&No");
  UI_CLSF_clsf_mgr();
  EXPECT_EQ(host::clsf_preparations().cls001, 1);
  EXPECT_EQ(host::clsf_preparations().um0001, 1);
  int managers = 0;
  for (const auto& d : ui.dialogs()) managers += d.title == "CLSF Manager" ? 1 : 0;
  EXPECT_EQ(managers, 2) << "built again after the editor";
  EXPECT_EQ(dialogs_up_in_editor, 1) << "the manager's dialog had gone";
}

TEST_F(ClsfManagerTest, ReplayAllRefreshesBetweenPathsWithThePreferenceElseReplaysAtOnce) {
  using host::geom::DisplayRecord;
  // Runs the same replay with the preference on and off. Five paths have four gaps between them,
  // hence 4 refreshes with it and none without.
  for (int refresh : {1, 0}) {
    SCOPED_TRACE(refresh);
    load();
    host::set_customer_default("clsf_replay_refresh", refresh);
    // Both logs grow across the passes, so the second pass would otherwise count the refreshes of
    // the first.
    host::geom::clear_display_log();
    host::geom::clear_view_drawings();
    run([&] {
      ui.set("@12", "0");
      ui.press("Replay#2");
    });
    EXPECT_EQ(host::geom::display_count(DisplayRecord::Kind::Refresh), refresh ? 4 : 0)
        << "between the five paths";
    EXPECT_FALSE(host::geom::view_drawings().empty());
  }
}

TEST_F(ClsfManagerTest, ListAndReplayOfTheSelectedPaths) {
  load();
  host::clear_listing();
  run([&] {
    // ROUGH_A and PROBE_C; FINISH_B between them must not show up in the listing.
    ui.set("@12", "0,2");
    press_button(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_LIST);
    press_button(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_REPLAY);
  });
  std::string all;
  for (const auto& l : host::listing_lines()) all += l + "\n";
  EXPECT_NE(all.find("TOOL PATH/ROUGH_A"), std::string::npos) << all;
  EXPECT_NE(all.find("TOOL PATH/PROBE_C"), std::string::npos) << all;
  EXPECT_EQ(all.find("FINISH_B"), std::string::npos) << all;
  int lines = 0;
  // ROUGH_A has two GOTO records and so one line between them. PROBE_C has a single GOTO and draws
  // no line, which makes the total 1.
  for (const auto& d : host::geom::view_drawings()) lines += d.kind == host::geom::ViewDrawing::Kind::Line ? 1 : 0;
  EXPECT_EQ(lines, 1) << "ROUGH_A's one move";
}

// ---- ways out -----------------------------------------------------------------------------------------

TEST_F(ClsfManagerTest, BackLeavesLikeCancelAndTheNavigatorIsRefreshed) {
  load();
  open();
  ui.back();
  ui.answer("&No");
  UI_CLSF_clsf_mgr();
  EXPECT_FALSE(CLSF_exists());
  EXPECT_FALSE(UI_CLSF_ask_mgr_active());
  // There is no session to refresh here, so the line logged by the call is the evidence that the
  // refresh was asked for.
  EXPECT_NE(ctx().log().back().find("UI_ZID_arssion_refresh_all_ont called with no ui_session"), std::string::npos);
}

TEST_F(ClsfManagerTest, InThePartProgrammingLanguageNoSaveIsOffered) {
  load();
  host::set_part_programming(true, false);
  ui.cancel();
  ui.cancel();
  // Two cancels and no answer are queued: one for the open box and one for the manager. A save
  // question would appear in the message list, which must stay empty.
  UI_CLSF_clsf_mgr();
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_FALSE(CLSF_exists());
}

TEST_F(ClsfManagerTest, TheHostShuttingTheDialogDownKeepsTheCutPathsAndFreesEverything) {
  load();
  open();
  ui.set("@12", "0");
  ui.press("Cut");
  // The host ends the dialog here, not the user, and a path is still waiting in the cut list. The
  // leaving steps must run all the same: append, ask, save and release.
  ui.run("shut down", [] { host::shut_dialog(*host::find_open_dialog("CLSF Manager")); });
  ui.answer("&Yes");
  UI_CLSF_clsf_mgr();
  EXPECT_NE(file_text().find("TOOL PATH/ROUGH_A"), std::string::npos) << "the cut path was appended and saved";
  EXPECT_EQ(ui_clsf_manager()->pool, nullptr);
  EXPECT_EQ(ui_clsf_manager()->clsf, nullptr);
}

TEST_F(ClsfManagerTest, SuspensionAppendsTheCutPathsAndResumptionReloads) {
  load();
  open();
  ui.set("@12", "0");
  ui.press("Cut");
  ui.run("suspend", [] { EXPECT_EQ(host::suspend_dialogs(0, true), 1); });
  look([&] {
    EXPECT_FALSE(manager().dialogSensitive());
    // Read from the work area while the manager is still suspended, so the path is seen to be back
    // in the CLSF before any resumption.
    EXPECT_EQ(path_names().back(), "ROUGH_A") << "appended on suspension";
  });
  ui.run("resume", [] { host::suspend_dialogs(0, false); });
  look([&] {
    EXPECT_TRUE(manager().dialogSensitive());
    // ROUGH_A was first when it was cut; finding it last shows that the list was read again from
    // the CLSF and not restored from before the suspension.
    EXPECT_EQ(rows().back(), "ROUGH_A  Tool: MILL_D12") << "reloaded";
  });
  ui.cancel();
  ui.answer("&No");
  UI_CLSF_clsf_mgr();
}

TEST_F(ClsfManagerTest, ResumingWithoutAWorkPartLeavesForTheBaseEnvironment) {
  load();
  open();
  ui.run("suspend", [] { host::suspend_dialogs(0, true); });
  // The part goes away after the suspension and before the resumption, so it is the resumption
  // that finds none.
  ui.run("no part", [] { host::geom::set_work_part(""); });
  ui.run("resume", [] { host::suspend_dialogs(0, false); });
  ui.cancel();
  ui.answer("&No");
  UI_CLSF_clsf_mgr();
  EXPECT_STREQ(UI_APP_ask_current_application_name(), "ZQ_APP_GATEWAY");
}

TEST_F(ClsfManagerTest, ListingOptionsSetTheListingMode) {
  load();
  run([&] {
    ui.set("List Full Macro", "off");
    look([&] {
      // mbtex takes addresses and reads a bit field, given by its first bit and its width, into
      // the third argument.
      int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, value = 0;
      mbtex(&first, &width, &value);
      EXPECT_EQ(value, 3) << "tool paths only";
    });
    // Switched on again so that the listing mode does not stay changed after the test.
    ui.set("List Full Macro", "on");
  });
}

}  // namespace
