// Optimize and Resequence of the CLSF Manager: the parameter menu and its
// sub-menus over the core's CLSF control data, the core's ordering and its
// messages, and the renumbering of the records.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf_optimize.hpp"
#include "sandbox.hpp"

namespace {

// Passed to ed2000 by address, so it has to be an object rather than a literal. The records are
// read back from the same unit.
constexpr int kOptimizeTestUnit = 1;

// Three closed paths on tools T1, T1 and T2. B loads the tool A already used, which gives the
// duplicate setting something to replace; C needs another tool, which gives preselection something
// to announce. The COOLNT/OFF in each path is what the end-of-path setting may drop.
const char* const kOrderClsf =
    "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
    "20\tTOOL PATH/A,TOOL,T1\n"
    "30\tGOTO/1.0000,0.0000,0.0000\n"
    "40\tCOOLNT/OFF\n"
    "50\tEND-OF-PATH\n"
    "60\tTOOL PATH/B,TOOL,T1\n"
    "70\tLOAD/TOOL,T1\n"
    "80\tGOTO/2.0000,0.0000,0.0000\n"
    "90\tCOOLNT/OFF\n"
    "100\tEND-OF-PATH\n"
    "110\tTOOL PATH/C,TOOL,T2\n"
    "120\tGOTO/3.0000,0.0000,0.0000\n"
    "130\tCOOLNT/OFF\n"
    "140\tEND-OF-PATH\n";

// Tests script the user's answers on ui first and then call the menu, which consumes them while it
// runs. Results are read from clscon(), from the records in the work area and from the recorded
// dialogs.
class ClsfOptimizeTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host::geom::set_work_part(sandbox.path("bracket.prt"));
    // clscon() hands out shared data by reference. Zeroing it here keeps one test's settings out
    // of the next, and the first settings case relies on 0 meaning the default lines.
    clscon() = clscon_s{};
  }
  // Goes through a real file because ed2000 reads by name. A failing ASSERT here leaves load() but
  // not the test that called it, so later failures in that test may merely follow from this one.
  void load(const std::string& text = kOrderClsf) {
    const std::string path = sandbox.path("order.cls");
    std::ofstream(path, std::ios::binary) << text;
    FSPEC spec{};
    FSPEC_set(&spec, path);
    int status = 0;
    const int kind = ED_KIND_CLSF;
    ed2000(&kOptimizeTestUnit, &spec, &kind, &status);
    ASSERT_EQ(status, ED_OK);
  }
  // Leaves the record numbers out, so an expected list does not depend on how inserted records
  // were numbered.
  static std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& r : host::work_area_records(kOptimizeTestUnit)) out.push_back(r.text);
    return out;
  }
  static std::vector<int> settings() {
    const clscon_s& c = clscon();
    return {c.preselection, c.duplicates, c.end_of_path, c.verify};
  }
  std::vector<std::string> lines_of(std::size_t dialog) const {
    std::vector<std::string> out;
    // A settings line joins its name and value with " - "; the filter keeps those and drops the
    // other menu items. The labels are those at opening, before any answer was applied.
    for (const auto& e : ui.dialogs().at(dialog).at_show)
      if (e.label.find(" - ") != std::string::npos) out.push_back(e.label);
    return out;
  }
  host::testing::Sandbox sandbox;
};

TEST_F(ClsfOptimizeTest, TheMenuLinesShowTheSettingsFromTheirTemplates) {
  struct Case {
    std::vector<int> values;
    std::vector<std::string> lines;
  };
  // Values index the choices from 0, in menu order. For example {2, 2, 4, 1} is the third
  // preselection choice, the third duplicate choice, the fifth end-of-path choice and verify on.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0},
       {"TOOL PRESELECTION   - INACTIVE", "DUPLICATE TOOL CHGS - DO NOT REMOVE", "END-PATH COMMANDS   - ALL",
        "TOOL CHANGE VERIFY  - INACTIVE"}},
      {{2, 2, 4, 1},
       {"TOOL PRESELECTION   - ALL BUT FIRST", "DUPLICATE TOOL CHGS - SET/ADJUST", "END-PATH COMMANDS   - LAST TP ONLY",
        "TOOL CHANGE VERIFY  - ACTIVE"}},
      {{1, 3, 5, 0},
       {"TOOL PRESELECTION   - ALL TOOLS", "DUPLICATE TOOL CHGS - TMARK+SET/ADJ", "END-PATH COMMANDS   - NONE",
        "TOOL CHANGE VERIFY  - INACTIVE"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    clscon_s& c = clscon();
    c.preselection = cases[i].values[0];
    c.duplicates = cases[i].values[1];
    c.end_of_path = cases[i].values[2];
    c.verify = cases[i].values[3];
    // Back has to be queued before the call, since the menu runs to its end inside it; it comes
    // back as result 1.
    ui.back();
    int result = 0;
    clsf_optimize_parameters(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ui.dialogs().back().title, "CLSF CONTROL");
    EXPECT_EQ(ui.dialogs().back().cue, "OPTIMIZATION PARAMETERS");
    EXPECT_EQ(lines_of(ui.dialogs().size() - 1), cases[i].lines) << i;
  }
}

TEST_F(ClsfOptimizeTest, SubMenuItemsSetTheirValueAndOnlyOkWritesAllFour) {
  // Item k sets k - 1; the verify line flips without a sub-menu.
  ui.entry("1").entry("3").entry("2").entry("4").entry("3").entry("6").entry("4").ok();
  int result = 0;
  clsf_optimize_parameters(&result);
  // Dialogs alternate between the main menu (0, 2, 4) and the sub-menus (1, 3, 5), hence the odd
  // indexes below. Entry 3 in the first sub-menu stores 2, entry 4 in the second 3, entry 6 in the
  // third 5.
  EXPECT_EQ(result, 3);
  EXPECT_EQ(settings(), (std::vector<int>{2, 3, 5, 1}));
  EXPECT_EQ(ui.dialogs()[1].title, "TOOL PRESELECTION");
  EXPECT_EQ(ui.dialogs()[3].title, "DUPLICATE TOOL CHANGES");
  EXPECT_NE(ui.dialogs()[3].shown("REPLACE WITH TMARK AND SET/ADJUST"), nullptr);
  EXPECT_EQ(ui.dialogs()[5].title, "END-OF-TOOL-PATH COMMANDS");

  // Back in the main menu after choices keeps the old values; so does Back
  // in a sub-menu, and Cancel in either.
  for (const auto& steps : std::vector<std::function<void()>>{
           [&] { ui.entry("1").entry("1").entry("4").back(); },
           [&] { ui.entry("2").back().cancel(); },
           [&] { ui.entry("3").entry("1").cancel(); },
           [&] { ui.entry("3").cancel(); },
       }) {
    steps();
    clsf_optimize_parameters(&result);
    EXPECT_NE(result, 3);
    EXPECT_EQ(settings(), (std::vector<int>{2, 3, 5, 1}));
  }
  ui.entry("3").cancel();
  clsf_optimize_parameters(&result);
  EXPECT_EQ(result, 2) << "Cancel in a sub-menu ends the menu";
  // Verify is 1 from the first OK, so three flips run 1, 0, 1, 0, and OK stores the last.
  ui.entry("4").entry("4").entry("4").ok();
  clsf_optimize_parameters(&result);
  EXPECT_EQ(clscon().verify, 0) << "three flips";
}

TEST_F(ClsfOptimizeTest, OrderingMessages) {
  struct Case {
    const char* what;
    const char* clsf;  // null: none loaded
    const char* message;
  };
  for (const Case& c : {Case{"no CLSF", nullptr, "EDITOR WORK FILE ERROR"},
                        Case{"no path", "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n", "NO TOOL PATHS IN CLSF"},
                        Case{"an open path", "10\tTOOL PATH/A,TOOL,T1\n20\tGOTO/1,0,0\n", "MISSING END-OF-PATH"}}) {
    SCOPED_TRACE(c.what);
    // Drops the CLSF of the case before, so that the null case really has none loaded.
    CLSF_close();
    if (c.clsf) load(c.clsf);
    ui.ok();
    EXPECT_EQ(clsf_optimize(), 0);
    EXPECT_EQ(host::status_area(), c.message);
    EXPECT_TRUE(host::wf110_names().empty()) << "no file was rewritten";
  }
}

TEST_F(ClsfOptimizeTest, OrderingAppliesTheSettingsAndHandsTheFileOn) {
  load();
  clscon().duplicates = 3;
  clscon().preselection = 1;
  clscon().verify = 1;
  clscon().end_of_path = 4;
  // A nonzero start value shows that the run itself clears the word.
  clscon().word = 7;
  bool optim_pushed = false;
  // The step runs while the menu is up, the one moment at which the pushed help context can be
  // seen; after the call the stack must be empty again.
  ui.run("help", [&] {
    for (const auto& h : host::help_stack()) optim_pushed = optim_pushed || h == "UI_CAM_OPTIM";
  });
  ui.ok();
  clsf_optimize();
  EXPECT_TRUE(optim_pushed);
  EXPECT_TRUE(host::help_stack().empty()) << "balanced";
  EXPECT_EQ(clscon().word, 0);
  // A announces T2, the next different tool. B's LOAD becomes TMARK and SET/ADJUST because T1 is
  // already in place, and B gets no VERIFY. COOLNT/OFF survives in C, the last path, alone.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "$$CLSF/DECIMALS,4,CLTYPE,0", "TOOL PATH/A,TOOL,T1", "SELECT/TOOL,T2", "VERIFY/TOOL,T1",
                         "GOTO/1.0000,0.0000,0.0000", "END-OF-PATH", "TOOL PATH/B,TOOL,T1", "TMARK", "SET/ADJUST",
                         "GOTO/2.0000,0.0000,0.0000", "END-OF-PATH", "TOOL PATH/C,TOOL,T2", "VERIFY/TOOL,T2",
                         "GOTO/3.0000,0.0000,0.0000", "COOLNT/OFF", "END-OF-PATH"}));
  ASSERT_EQ(host::wf110_names().size(), 1u);
  EXPECT_NE(host::wf110_names()[0].find("order.cls"), std::string::npos);
  EXPECT_EQ(clscon().file_flag, 0) << "cleared after wf110";
  EXPECT_EQ(host::clsf_preparations().cls001, 1);
}

TEST_F(ClsfOptimizeTest, ListingTheErrorsLeadsBackToTheMenu) {
  // The path names no tool, so its GOTO is the motion that the error line complains about.
  load("10\tTOOL PATH/LOOSE\n20\tGOTO/1,0,0\n30\tEND-OF-PATH\n");
  host::clear_listing();
  ui.ok().entry("LIST ERRORS").cancel();
  clsf_optimize();
  ASSERT_GE(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "OPTIMIZATION/ORDERING COMPLETE");
  EXPECT_EQ(ui.dialogs()[2].title, "CLSF CONTROL") << "back to the parameter menu";
  EXPECT_EQ(host::listing_lines(),
            (std::vector<std::string>{"OPTIMIZATION/ORDERING ERRORS", "ORPHAN LOOSE: MOTION WITHOUT A TOOL"}));
  // The single pass of the ordering test counts 1; coming back to the menu after the list makes it
  // 2.
  EXPECT_EQ(host::clsf_preparations().cls001, 2);
}

TEST_F(ClsfOptimizeTest, ResequenceRenumbersOrSaysWhyNot) {
  struct Case {
    const char* what;
    const char* clsf;
    const char* message;
  };
  for (const Case& c : {Case{"no CLSF", nullptr, "Bad File - Ed505"},
                        Case{"no tool path", "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n", "No Tool Paths in CLSF"}}) {
    SCOPED_TRACE(c.what);
    CLSF_close();
    if (c.clsf) load(c.clsf);
    // Messages add up over the cases, so each one checks the growth by one and then the last
    // entry.
    const std::size_t before = ui.messages().size();
    clsf_resequence();
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
  }
  load("5\tTOOL PATH/A,TOOL,T1\n7\tGOTO/1,0,0\n8\tEND-OF-PATH\n");
  ui.ok();
  clsf_resequence();
  std::vector<double> numbers;
  for (const auto& r : host::work_area_records(kOptimizeTestUnit)) numbers.push_back(r.number);
  // Uneven numbers 5, 7, 8 become 10, 20, 30: the start and the step are both 10.
  EXPECT_EQ(numbers, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(ui.dialogs().back().title, "RESEQUENCE");
}

}  // namespace
