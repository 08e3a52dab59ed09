// The CLSF editor's entry and command menu: the line-value prompts with
// their defaults and checks, the commands they run on the work file, the
// editor choice and file retrieval, and how the editor is left.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_clsf_edit.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"
#include "work_file_fixture.hpp"

namespace {

using Lines = std::vector<std::string>;
using Numbered = std::vector<std::pair<double, std::string>>;

// Each test queues its answers in ui ahead of time, then run() or a direct call plays them and the
// test compares the work file, the dialog titles and the messages with what it expects. Messages
// and dialogs pile up in ui over the whole test, so mark() remembers how many there are, and
// messageLines(), titles() and dialog() start from that point. Without a mark() they start from
// the first one.
class ClsfEditMenu : public clsf_test::WorkFileTest {
 protected:
  // The overflow test lowers the work area capacity to 2 through a host call, so the fixture puts
  // it back to 0 here rather than trusting each test to do it.
  void TearDown() override {
    host::set_work_area_capacity(0);
    clsf_test::WorkFileTest::TearDown();
  }
  // Runs the command menu on the work file; the script ends with Back.
  void run() {
    ed505(&descriptor, scratch);
  }
  // Messages and dialogs from here on.
  void mark() {
    messages_seen = ui.messages().size();
    dialogs_seen = ui.dialogs().size();
  }
  // Gives one string per message, with the lines of a message joined by "*": the two lines "NO
  // EDITOR SET" and "SET VISUAL OR EDITOR" come out as "NO EDITOR SET*SET VISUAL OR EDITOR".
  Lines messageLines() const {
    Lines out;
    for (std::size_t i = messages_seen; i < ui.messages().size(); ++i) {
      const auto& m = ui.messages()[i];
      std::string joined;
      // The separator depends on whether anything has been joined yet, so an empty line at the
      // start of a message leaves no "*" behind.
      for (const auto& l : m.lines) joined += (joined.empty() ? "" : "*") + l;
      out.push_back(joined);
    }
    return out;
  }
  Lines titles() const {
    Lines out;
    for (std::size_t i = dialogs_seen; i < ui.dialogs().size(); ++i) out.push_back(ui.dialogs()[i].title);
    return out;
  }
  // k counts from the last mark(), not from the start of the test. at() throws when fewer dialogs
  // were shown, so a wrong index ends the test instead of reading past the list.
  const host::DialogRecord& dialog(std::size_t k) const { return ui.dialogs().at(dialogs_seen + k); }

  // Kept between runs of one test; the FIND TEXT test reads cell 0 after run() to see what the
  // command left there.
  int scratch[CLSF_EDIT_SCRATCH_INTS] = {};
  std::size_t messages_seen = 0, dialogs_seen = 0;
};

const Lines kMenuSixLines = {"A", "B", "C", "D", "E", "F"};  // numbered 10 .. 60

// The value prompt's default of a field ("(no prompt)" when none was shown).
std::string clsfMenuShown(const host::DialogRecord& d, const std::string& label) {
  // shown() gives null when the dialog had no field with this label. The substitute text lets the
  // comparison fail with a readable value instead of following a null pointer.
  const host::EntrySnapshot* e = d.shown(label);
  return e ? e->value : "(no field)";
}

TEST_F(ClsfEditMenu, LineValuePromptsCheckTheirValuesAndRunTheCommand) {
  using Script = std::function<void(host::ScriptedDriver&)>;
  const Numbered six = {{10, "A"}, {20, "B"}, {30, "C"}, {40, "D"}, {50, "E"}, {60, "F"}};
  // Lines are numbered 10 to 60, and the numbers in the expected lists show how values are
  // resolved. DELETE from 25 to 45 takes the next line for each value, 30 and 50, so 30, 40 and 50
  // go. MOVE of 20 and 30 to 30 renumbers them 31 and 32, by one, so that they fit before 40.
  const struct {
    const char* what;
    Script script;
    Numbered expected;
    // Empty when the command must run, or be cancelled, without a word; the refused cases pair a
    // message with the unchanged list.
    Lines messages;
  } cases[] = {
      {"DELETE with END left at 0 deletes START alone", [](auto& s) { s.entry("DELETE").set("START", 20.0).ok(); },
       {{10, "A"}, {30, "C"}, {40, "D"}, {50, "E"}, {60, "F"}}, {}},
      {"END below START becomes START",
       [](auto& s) { s.entry("DELETE").set("START", 30.0).set("END", 20.0).ok(); },
       {{10, "A"}, {20, "B"}, {40, "D"}, {50, "E"}, {60, "F"}}, {}},
      {"a value between lines takes the next line",
       [](auto& s) { s.entry("DELETE").set("START", 25.0).set("END", 45.0).ok(); },
       {{10, "A"}, {20, "B"}, {60, "F"}}, {}},
      {"MOVE with TO equal to END is accepted",
       [](auto& s) { s.entry("MOVE").set("START", 20.0).set("END", 30.0).set("TO", 30.0).ok(); },
       {{10, "A"}, {31, "B"}, {32, "C"}, {40, "D"}, {50, "E"}, {60, "F"}}, {}},
      {"MOVE with TO equal to START is refused",
       [](auto& s) { s.entry("MOVE").set("START", 20.0).set("END", 30.0).set("TO", 20.0).ok(); }, six,
       {"INVALID LINE NUMBER"}},
      {"COPY with TO below 0 is refused",
       [](auto& s) { s.entry("COPY").set("START", 20.0).set("END", 30.0).set("TO", -1.0).ok(); }, six,
       {"INVALID LINE NUMBER"}},
      {"COPY with TO left at the current line",
       [](auto& s) { s.entry("COPY").set("START", 50.0).set("END", 60.0).ok(); },
       {{10, "A"}, {11, "E"}, {12, "F"}, {20, "B"}, {30, "C"}, {40, "D"}, {50, "E"}, {60, "F"}}, {}},
      {"a START beyond the last line selects nothing", [](auto& s) { s.entry("DELETE").set("START", 70.0).ok(); },
       six, {"NO LINE SELECTED"}},
      {"Cancel on the values changes nothing", [](auto& s) { s.entry("DELETE").set("START", 20.0).cancel(); }, six,
       {}},
  };
  // Every case builds its own file and takes its own mark, so neither the lines nor the messages
  // of one case reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make(kMenuSixLines);
    mark();
    c.script(ui);
    // The case's script covers one command only; this Back answers the menu that is shown again
    // after it, and so ends run().
    ui.back();
    run();
    EXPECT_EQ(numbered(), c.expected);
    EXPECT_EQ(messageLines(), c.messages);
    // A prompt that was expected but never shown would leave its answer in the queue, so an empty
    // queue proves that the dialogs came as scripted.
    EXPECT_EQ(ui.pending(), 0u);
  }
}

TEST_F(ClsfEditMenu, DefaultsComeFromTheCurrentLineClampedToTheFile) {
  make(kMenuSixLines);
  mark();
  // After the first line is deleted the current line is 0: the next prompt
  // offers the first line; WRITE TEXT offers the whole file; FIND TEXT and
  // EDIT TEXT LINE ask nothing in the menu.
  ui.entry("DELETE").set("START", 10.0).ok();
  // Cancelled prompts change nothing; they are opened only so that their defaults can be read from
  // the dialog records below.
  ui.entry("DELETE").cancel();
  ui.entry("WRITE TEXT").cancel();
  ui.back();
  run();
  // The menu carries the file's name as its title and comes back after each command, so the menus
  // sit at the even indexes and the value prompts at 1, 3 and 5.
  ASSERT_EQ(titles(), (Lines{"part.cls", "DELETE", "part.cls", "DELETE", "part.cls", "WRITE TEXT", "part.cls"}));
  EXPECT_EQ(clsfMenuShown(dialog(1), "START"), "10");
  EXPECT_EQ(clsfMenuShown(dialog(1), "END"), "0");
  EXPECT_EQ(dialog(1).shown("TO"), nullptr) << "DELETE asks two values";
  EXPECT_EQ(clsfMenuShown(dialog(3), "START"), "20");
  EXPECT_EQ(clsfMenuShown(dialog(5), "START"), "20");
  EXPECT_EQ(clsfMenuShown(dialog(5), "END"), "60");
  EXPECT_EQ(dialog(0).menu_flags, 0x8000) << "the first display";
  EXPECT_EQ(dialog(2).menu_flags, 0) << "after a command";
  const auto& stack = dialog(0).help_stack;
  EXPECT_NE(std::find(stack.begin(), stack.end(), "UI_CAM_CLEDIT"), stack.end());

  // A current line beyond the last line is offered as the last line.
  make(kMenuSixLines);
  int status = 0;
  const double start = 1.0, increment = 1.0;
  // Renumbers the six lines from 1 by 1, which makes the last one 6 and leaves the current line
  // beyond it.
  ed33(&unit, &descriptor, position, &start, &increment, &status);
  mark();
  ui.entry("DELETE").cancel().back();
  run();
  EXPECT_EQ(clsfMenuShown(dialog(1), "START"), "6");
}

TEST_F(ClsfEditMenu, ListOffersTheWindowAroundTheCurrentLineAndKeepsIt) {
  Lines thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("$$ L" + std::to_string(i));
  make(thirty);
  mark();
  // The listing belongs to the host and not to the fixture, so lines already in it would upset the
  // count below.
  host::clear_listing();
  ui.entry("LIST").set("START", 150.0).set("END", 170.0).ok();
  // DELETE is opened and cancelled only to see which current line LIST has left behind.
  ui.entry("DELETE").cancel().back();
  run();
  ASSERT_EQ(titles().size(), 5u);
  EXPECT_EQ(clsfMenuShown(dialog(1), "START"), "10");
  EXPECT_EQ(clsfMenuShown(dialog(1), "END"), "110") << "ten lines after the current line";
  EXPECT_EQ(clsfMenuShown(dialog(1), "PAGE"), "0");
  const Lines& listed = host::listing_lines();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], "");
  EXPECT_NE(listed[1].find("$$ L15"), std::string::npos);
  EXPECT_NE(listed[3].find("$$ L17"), std::string::npos);
  EXPECT_EQ(clsfMenuShown(dialog(3), "START"), "10") << "LIST keeps the current line";
}

TEST_F(ClsfEditMenu, AFileWithoutLinesOnlyInserts) {
  make({"$$ HEADER"});
  mark();
  // No values are scripted for DELETE or MOVE, because both must be refused before they ask for
  // any.
  ui.entry("DELETE").entry("MOVE").back();
  run();
  EXPECT_EQ(messageLines(), (Lines{"NO TOOL PATHS IN CLSF", "NO TOOL PATHS IN CLSF"}));
  // The three titles are the menu itself: at the start, after DELETE and after MOVE.
  EXPECT_EQ(titles().size(), 3u) << "no value prompt";

  // INSERT goes to the end: on a text file the typed lines follow with the
  // file's increment.
  make({"FIRST"}, ED_KIND_TEXT, "notes.txt");
  mark();
  ui.entry("INSERT").text("SECOND").text("THIRD").ok();
  // Leaving a file of kind ED_KIND_TEXT brings up the FILE/TERMINATE question, so Back alone would
  // not end the run.
  ui.back().entry("DO NOT FILE").entry("TERMINATE");
  run();
  EXPECT_EQ(host::work_area_kind(unit), 0) << "terminated";
  const Lines shown = titles();
  ASSERT_GE(shown.size(), 4u);
  // The typing prompt follows the menu directly, with no START prompt between them.
  EXPECT_EQ(shown[1], "KEY IN COMMAND");
}

TEST_F(ClsfEditMenu, TypedLinesOnATextFileAreNumberedByOneAfterStart) {
  make({"A", "B", "C"}, ED_KIND_TEXT2, "notes.dat");
  mark();
  ui.entry("INSERT").set("START", 10.0).ok().text("X").text("Y").ok();
  ui.entry("REPLACE LINES").set("START", 20.0).set("END", 30.0).ok().text("Z").ok();
  ui.back();
  // With this kind of file, leaving the menu throws. A normal return is therefore the failure, and
  // the checks after the catch read the work file, which is still open.
  try {
    run();
    ADD_FAILURE() << "the editor of a text file of the second kind leaves by the escape";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), CLSF_EDIT_ESCAPE);
  }
  const Numbered got = numbered();
  // Three lines, plus X and Y, minus B and C, plus Z makes four.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], (std::pair<double, std::string>{10, "A"}));
  EXPECT_EQ(got[1], (std::pair<double, std::string>{11, "X"}));
  EXPECT_EQ(got[2], (std::pair<double, std::string>{12, "Y"}));
  EXPECT_EQ(got[3].second, "Z") << "REPLACE LINES put Z where B and C were";
  // 1 is the value stored for Back; Cancel and OK store 2 and 3.
  EXPECT_EQ(acom().editor_exit, 1);
}

TEST_F(ClsfEditMenu, InsertAfterAToolPathBoundaryOpensAnOrphanToolPath) {
  const Lines paths = {"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH", "TOOL PATH/P2,TOOL,T1", "GOTO/4,5,6",
                       "END-OF-PATH"};
  const struct {
    const char* what;
    double start;
    Lines expected;
  } cases[] = {
      {"after END-OF-PATH", 30,
       {"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH", "TOOL PATH/ORPHAN", "RAPID", "END-OF-PATH",
        "TOOL PATH/P2,TOOL,T1", "GOTO/4,5,6", "END-OF-PATH"}},
      {"before a tool path's start", 60,
       {"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH", "TOOL PATH/P2,TOOL,T1", "GOTO/4,5,6", "END-OF-PATH",
        "TOOL PATH/ORPHAN", "RAPID", "END-OF-PATH"}},
      {"inside a tool path", 20,
       {"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "RAPID", "END-OF-PATH", "TOOL PATH/P2,TOOL,T1", "GOTO/4,5,6",
        "END-OF-PATH"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make(paths);
    ui.entry("INSERT").set("START", c.start).ok();
    // The OK ends the typing and this Back leaves the insert menu; the next Back leaves the
    // editor's own menu.
    ui.entry("Enter Command").text("RAPID").ok().back();
    ui.back();
    run();
    EXPECT_EQ(texts(), c.expected);
    // The lines are compared by text only, so this checks separately that the inserted ones were
    // given numbers that fit their places.
    EXPECT_TRUE(numbersRise());
  }
}

TEST_F(ClsfEditMenu, AppendCommandsWrapsWhatItInsertsInAnOrphanToolPath) {
  make({"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH"});
  mark();
  // Two commands are typed in one go, and they must share a single orphan path rather than get one
  // each.
  ui.entry("APPEND COMMANDS").entry("Enter Command").text("FEDRAT/10").text("GOTO/0,0,0").ok().back();
  ui.back();
  run();
  EXPECT_EQ(numbered(), (Numbered{{10, "TOOL PATH/P1,TOOL,T1"},
                                  {20, "GOTO/1,2,3"},
                                  {30, "END-OF-PATH"},
                                  {40, "TOOL PATH/ORPHAN"},
                                  {50, "FEDRAT/10"},
                                  {60, "GOTO/0,0,0"},
                                  {70, "END-OF-PATH"}}));
  const Lines shown = titles();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[1], "Insert Commands");
  EXPECT_EQ(clsfMenuShown(dialog(2), "KEY IN COMMAND"), "(no field)");
}

TEST_F(ClsfEditMenu, ABadFileShowsItsMessageAndNoMenu) {
  // With the work file closed, ed505 has nothing to edit. No answers are queued, because the menu
  // must not appear.
  host::work_area_close(unit);
  run();
  EXPECT_EQ(messageLines(), Lines{"BAD FILE - ED505"});
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(ClsfEditMenu, LeavingTheMenuByKind) {
  // A CL source file returns; a text file of the second kind stores the
  // answer and raises the escape, after saving at the end of the file.
  for (const char* step : {"back", "cancel", "ok"}) {
    SCOPED_TRACE(step);
    make(kMenuSixLines);
    // script() takes the step by its name, which lets one loop cover all three ways of leaving.
    ui.script(step);
    EXPECT_NO_THROW(run());
    make(kMenuSixLines, ED_KIND_TEXT2, "notes.dat");
    // Cleared on each pass, so that the value checked below was stored by this run and not by the
    // previous one.
    acom().editor_exit = 0;
    ui.script(step);
    // Stays 0 if nothing is thrown, so a plain return fails the comparison with CLSF_EDIT_ESCAPE.
    int code = 0;
    try {
      run();
    } catch (const host::Error& error) {
      code = error.code();
    }
    EXPECT_EQ(code, CLSF_EDIT_ESCAPE);
    const std::string answer = step;
    // The stored answer is 1 for Back, 2 for Cancel and 3 for OK.
    const int expected = answer == "back" ? 1 : answer == "cancel" ? 2 : 3;
    EXPECT_EQ(acom().editor_exit, expected);
  }
}

TEST_F(ClsfEditMenu, ATextFileIsFiledOrTerminatedOnTheWayOut) {
  host::testing::Sandbox box;
  const std::string file = box.path("notes.txt");
  make({"alpha", "beta"}, ED_KIND_TEXT, file);
  mark();
  // Not filed, not terminated: the menu again; then filed and terminated.
  ui.back().entry("DO NOT FILE").entry("DO NOT TERMINATE");
  // Cancel on the menu leads to the same FILE/TERMINATE question as Back does.
  ui.cancel().entry("FILE").entry("TERMINATE");
  run();
  // The dialog after FILE/TERMINATE, which asks about terminating, tells in its title whether the
  // text was saved. The name of the file is shown without its directory.
  EXPECT_EQ(titles(), (Lines{"notes.txt", "FILE/TERMINATE", "TEXT NOT SAVED", "notes.txt", "FILE/TERMINATE",
                             "TEXT SAVED"}));
  // Only the text is written, one line each, without the line numbers of the work file.
  EXPECT_EQ(host::testing::read_text_file(file), "alpha\nbeta\n");
  EXPECT_EQ(host::work_area_kind(unit), 0);

  // CHANGE NAME, then FILE into a directory: nothing written, "TEXT NOT SAVED".
  make({"gamma"}, ED_KIND_TEXT, file);
  std::filesystem::create_directory(box.path("dir"));
  mark();
  // After the new name is typed, FILE/TERMINATE is asked again, and FILE then goes to the
  // directory and fails.
  ui.back().entry("CHANGE NAME").text(box.path("dir")).entry("FILE").entry("TERMINATE");
  run();
  EXPECT_EQ(titles(), (Lines{"notes.txt", "FILE/TERMINATE", "ENTER FILESPEC", "FILE/TERMINATE", "TEXT NOT SAVED"}));
  ASSERT_EQ(messageLines().size(), 1u);
  EXPECT_NE(messageLines()[0].find("Error Code -6"), std::string::npos);
  // The failed filing must not fall back to the old name: the file still holds what the first half
  // of the test wrote, not "gamma".
  EXPECT_EQ(host::testing::read_text_file(file), "alpha\nbeta\n");
}

TEST_F(ClsfEditMenu, EditAskesAboutTheWorkAreaAndSetsTheCallingWords) {
  make(kMenuSixLines);
  acom().edit_kind = ED_KIND_CLSF;
  // Starts at a value that the menu never stores, so the test also fails if the step that reads it
  // does not run.
  int calling = -1;
  // The "peek" step runs its function in the middle of the script, while the menu is waiting. That
  // is the only time to see the 8 in calling_command, since it is 0 again once the command
  // returns.
  ui.entry("DO NOT SAVE FILE").run("peek", [&] { calling = acom().calling_command; }).back();
  clsf_edit_command();
  EXPECT_EQ(calling, 8);
  EXPECT_EQ(acom().calling_command, 0);
  EXPECT_EQ(acom().editor_exit, 5);
  ASSERT_GE(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].title, "CLSF IN WORK AREA");
  EXPECT_EQ(ui.dialogs()[1].title, "part.cls");

  // Direct entry runs the command menu at once.
  acom().direct_entry = 4;
  mark();
  ui.back();
  clsf_edit_command();
  EXPECT_EQ(titles(), Lines{"part.cls"});
  // Put back because acom() is shared with the editor, which would otherwise keep entering the
  // menu directly.
  acom().direct_entry = 0;
}

TEST_F(ClsfEditMenu, TheEditorChoiceAndTheLastNameAreKept) {
  host::testing::Sandbox box;
  host::testing::write_text_file(box.path("a.txt"), "one\ntwo\n");
  // With no file in the work area the entry dialog comes up, with its retrieve, create and editor
  // choices.
  host::work_area_close(unit);
  acom().edit_kind = ED_KIND_TEXT;
  mark();
  // Alt switches the editor and the dialog is shown again with the other label, which is why there
  // are two dialogs before Back takes effect.
  ui.alt().back();
  clsf_edit_command();
  ASSERT_EQ(titles().size(), 2u);
  EXPECT_EQ(dialog(0).cue, "CHOOSE OPTION");
  EXPECT_NE(dialog(0).shown("USE QY EDITOR"), nullptr);
  EXPECT_NE(dialog(1).shown("USE OS EDITOR"), nullptr);
  mark();
  ui.back();
  clsf_edit_command();
  // This is a new call of clsf_edit_command with no Alt before it, so the label can only come from
  // a choice that outlived the first call.
  EXPECT_NE(dialog(0).shown("USE OS EDITOR"), nullptr) << "the choice is kept";
  mark();
  // Switches back to the first choice, since the retrievals below are answered through the command
  // menu and not by the user's own editor.
  ui.alt().back();
  clsf_edit_command();

  // RETRIEVE: a missing file is reported and asked again, with the name
  // typed last offered.
  mark();
  ui.entry("RETRIEVE FILE").text(box.path("missing.txt")).text(box.path("a.txt"));
  ui.back().entry("DO NOT FILE").entry("TERMINATE");
  clsf_edit_command();
  const Lines shown = titles();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[1], "RETRIEVE");
  ASSERT_EQ(messageLines().size(), 1u);
  EXPECT_NE(messageLines()[0].find("Error Code"), std::string::npos);
  // The titles run: entry dialog, RETRIEVE for the missing name, RETRIEVE again, then the menu of
  // the file that was opened.
  EXPECT_EQ(shown[3], "a.txt");
  mark();
  ui.entry("RETRIEVE FILE").cancel().back();
  clsf_edit_command();
  ASSERT_GE(titles().size(), 2u);
  bool offered = false;
  // Looks through the values of all fields as they stood when the prompt appeared, so the check
  // does not depend on the label of the name field.
  for (const auto& e : dialog(1).at_show)
    if (e.value == box.path("a.txt")) offered = true;
  EXPECT_TRUE(offered) << "the last name is the default";

  // CREATE: an existing file is refused and asked again; a new name makes
  // an empty work file.
  mark();
  // a.txt exists from the start of the test, so the first name is refused and the second answers
  // the repeated prompt.
  ui.entry("CREATE NEW FILE").text(box.path("a.txt")).text(box.path("new.txt"));
  ui.back().entry("DO NOT FILE").entry("TERMINATE");
  clsf_edit_command();
  EXPECT_EQ(titles()[1], "CREATE");
  EXPECT_EQ(titles()[2], "CREATE");
  EXPECT_EQ(titles()[3], "new.txt");
  ASSERT_EQ(messageLines().size(), 1u);
}


// Listing lines holding a text.
int clsfMenuListedWith(const std::string& text) {
  // Counts listing lines, not occurrences: a line holding the text twice counts once.
  int n = 0;
  for (const auto& line : host::listing_lines())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

TEST_F(ClsfEditMenu, FindTextGoesOnAfterAMatchRepeatsAfterAMissAndTakesARange) {
  make({"GOTO/1,1,1", "$$ X", "GOTO/2,2,2", "$$ Y", "GOTO/3,3,3"});
  host::clear_listing();
  mark();
  // OK without a new text goes on after each match; past the last line
  // nothing is selected.
  ui.entry("FIND TEXT").text("GOTO").ok().ok().ok();
  ui.back();
  run();
  const Lines& listed = host::listing_lines();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_NE(listed[0].find("GOTO/1,1,1"), std::string::npos);
  EXPECT_NE(listed[1].find("GOTO/2,2,2"), std::string::npos);
  EXPECT_NE(listed[2].find("GOTO/3,3,3"), std::string::npos);
  EXPECT_EQ(scratch[0], 5) << "a found line is listed with the indentation cell at 5";
  EXPECT_EQ(messageLines(), Lines{"NO LINE SELECTED"});
  EXPECT_EQ(dialog(1).title, "FIND TEXT");
  EXPECT_EQ(dialog(1).cue, "ENTER TEXT");

  // A miss is reported, and OK searches again.
  host::clear_listing();
  mark();
  ui.entry("FIND TEXT").text("NOWHERE").ok().cancel().back();
  run();
  // One message for the typed text and one for the OK that repeats the search; Cancel then ends
  // the command without a third.
  EXPECT_EQ(messageLines(), (Lines{"TEXT NOT FOUND", "TEXT NOT FOUND"}));
  EXPECT_TRUE(host::listing_lines().empty());

  // The range: from 30 to 40 the first "$$" is line 40's.
  host::clear_listing();
  mark();
  // Alt on the text prompt opens a second dialog for the range, and its OK returns to the text
  // prompt.
  ui.entry("FIND TEXT").alt().set("START", 30.0).set("END", 40.0).ok().text("$$").cancel().back();
  run();
  EXPECT_EQ(clsfMenuListedWith("$$ Y"), 1);
  EXPECT_EQ(clsfMenuListedWith("$$ X"), 0);
  EXPECT_EQ(dialog(2).title, "FIND TEXT");
  // Left alone, the range is the whole file: 10 for the first line and 50 for the last.
  EXPECT_EQ(clsfMenuShown(dialog(2), "START"), "10");
  EXPECT_EQ(clsfMenuShown(dialog(2), "END"), "50");
  EXPECT_TRUE(messageLines().empty());
}

TEST_F(ClsfEditMenu, EditTextLineKeepsTheNumberAndRefusesWhatItsFieldCannotHold) {
  // 203 characters, well over the 132 that the edit prompt can hold.
  const std::string long_line = "$$ " + std::string(200, 'L');
  make({"GOTO/1,1,1", "GOTO/2,2,2", long_line});
  mark();
  // LINE # 0 edits line 1 (the first line); Back on the edit prompt asks the
  // line number again.
  ui.entry("EDIT TEXT LINE").set("LINE #", 0.0).ok().back();
  // No menu entry comes before this: after Back the LINE # prompt is already up again.
  ui.set("LINE #", 20.0).ok().text("GOTO/9,9,9");
  ui.back();
  run();
  EXPECT_EQ(numbered(), (Numbered{{10, "GOTO/1,1,1"}, {20, "GOTO/9,9,9"}, {30, long_line}}));
  // Menu, line number, edit prompt, line number, edit prompt; the edit prompts are therefore
  // dialogs 2 and 4.
  ASSERT_GE(titles().size(), 5u);
  EXPECT_EQ(dialog(2).title, "EDIT TEXT LINE");
  EXPECT_EQ(dialog(2).cue, "LINE NUMBER = 10");
  EXPECT_EQ(dialog(4).cue, "LINE NUMBER = 20");

  // A record longer than the prompt's 132 characters is not cut: refused.
  mark();
  ui.entry("EDIT TEXT LINE").set("LINE #", 30.0).ok().back();
  run();
  EXPECT_EQ(numbered().back().second, long_line);
  ASSERT_EQ(messageLines().size(), 1u);
  // The "*" is the mark that messageLines() puts between the two lines of the message.
  EXPECT_EQ(messageLines()[0], "LINE 30 LONGER THAN 132 CHARACTERS*NOT EDITED");
}

TEST_F(ClsfEditMenu, ReadTextReadsFileAfterFileUntilAPromptIsCancelled) {
  host::testing::Sandbox box;
  host::testing::write_text_file(box.path("a.txt"), "R1\nR2\n");
  host::testing::write_text_file(box.path("b.txt"), "R3\n");
  make({"A", "B", "C"});
  mark();
  // After each file the choice between APPEND and INSERT comes back, so APPEND is picked anew for
  // every file.
  ui.entry("READ TEXT").entry("APPEND").text(box.path("a.txt")).entry("APPEND").text(box.path("b.txt"));
  ui.entry("APPEND").cancel();
  ui.back();
  run();
  // The second file lands after the first one, at the new end of the file.
  EXPECT_EQ(texts(), (Lines{"A", "B", "C", "R1", "R2", "R3"}));
  EXPECT_TRUE(numbersRise());
  const auto& stack = dialog(1).help_stack;
  EXPECT_NE(std::find(stack.begin(), stack.end(), "UI_CAM_RESEQ"), stack.end());

  // INSERT after a line, numbered by one; the line prompt comes again.
  make({"A", "B", "C"});
  ui.entry("READ TEXT").entry("INSERT").set("START=", 20.0).ok().text(box.path("a.txt"));
  ui.set("START=", 10.0).ok().cancel();
  ui.back();
  run();
  EXPECT_EQ(numbered(), (Numbered{{10, "A"}, {20, "B"}, {21, "R1"}, {22, "R2"}, {30, "C"}}));
}

TEST_F(ClsfEditMenu, ReadTextOfABadFileReportsItAndReadsNothing) {
  host::testing::Sandbox box;
  // The first line is good text and the second is not. The whole file must be refused, so "ok" may
  // not show up in the work file.
  host::testing::write_text_file(box.path("binary.txt"), std::string("ok\n\x01\x02\x03\n"));
  // The second line is one character longer than ED_TEXT_CHARS. Again the valid line before it
  // must not be kept.
  host::testing::write_text_file(box.path("long.txt"), "short\n" + std::string(ED_TEXT_CHARS + 1, 'x') + "\n");
  std::filesystem::create_directory(box.path("dir"));
  make({"A", "B"});
  mark();
  ui.entry("READ TEXT").entry("APPEND");
  // Four names answer one prompt that is asked again after each error, so the messages come in the
  // same order as the names.
  ui.text(box.path("missing.txt")).text(box.path("dir")).text(box.path("binary.txt")).text(box.path("long.txt"));
  ui.cancel().back();
  run();
  EXPECT_EQ(texts(), (Lines{"A", "B"}));
  const Lines shown = messageLines();
  ASSERT_EQ(shown.size(), 4u);
  // The missing file and the directory are both reported with code -6.
  EXPECT_NE(shown[0].find("Error Code -6"), std::string::npos);
  EXPECT_NE(shown[1].find("Error Code -6"), std::string::npos);
  EXPECT_NE(shown[2].find("Error Code -4"), std::string::npos) << "not text";
  EXPECT_NE(shown[3].find("Error Code -24"), std::string::npos) << "a line longer than a record";
}

TEST_F(ClsfEditMenu, WriteTextWritesTheRangeWithTheTypeOfTheFile) {
  host::testing::Sandbox box;
  const struct {
    int kind;
    int calling;
    const char* written;
  } cases[] = {
      {ED_KIND_CLSF, 0, "out.cls"}, {ED_KIND_TEXT, 0, "out.txt"}, {ED_KIND_TEXT2, 0, "out.dat"},
      {ED_KIND_CLSF, 7, "out.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Two cases write out.dat. Without the removal the last one would find the file left by the
    // one before it and could pass without writing.
    std::filesystem::remove(box.path(c.written));
    // The work file is named part.cls in every case, so the ending of the written file must come
    // from the kind and from calling_command, not from the name.
    make(kMenuSixLines, c.kind, "part.cls");
    acom().calling_command = c.calling;
    ui.entry("WRITE TEXT").set("START", 20.0).set("END", 40.0).ok().text(box.path("out"));
    // Only ED_KIND_TEXT asks about filing on the way out; ED_KIND_TEXT2 throws the escape instead,
    // which the catch below accepts.
    if (c.kind == ED_KIND_TEXT) ui.back().entry("DO NOT FILE").entry("TERMINATE");
    else ui.back();
    try {
      run();
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), CLSF_EDIT_ESCAPE);
    }
    acom().calling_command = 0;
    // Both ends of the range belong to it: 20 to 40 writes three lines.
    EXPECT_EQ(host::testing::read_text_file(box.path(c.written)), "B\nC\nD\n");
  }

  // A directory or a symbolic link is refused, and the prompt asks again.
  std::filesystem::create_directory(box.path("dir.cls"));
  host::testing::write_text_file(box.path("target.cls"), "kept\n");
  std::filesystem::create_symlink(box.path("target.cls"), box.path("link.cls"));
  make(kMenuSixLines);
  mark();
  // OK accepts the whole file as the range. The names are typed without an ending, and .cls is
  // added, so they reach dir.cls and link.cls.
  ui.entry("WRITE TEXT").ok().text(box.path("dir")).text(box.path("link")).cancel().back();
  run();
  ASSERT_EQ(messageLines().size(), 2u);
  EXPECT_NE(messageLines()[0].find("directory"), std::string::npos);
  EXPECT_NE(messageLines()[1].find("symbolic link"), std::string::npos);
  // Writing through the link would have changed the file it points to.
  EXPECT_EQ(host::testing::read_text_file(box.path("target.cls")), "kept\n");
}

TEST_F(ClsfEditMenu, ListAllListsTheWholeFileUnderTheEditorsHeader) {
  make(kMenuSixLines);
  host::clear_listing();
  ui.entry("LIST ALL").back();
  run();
  const Lines& listed = host::listing_lines();
  // A header line, two empty lines and the six lines of the file.
  ASSERT_EQ(listed.size(), 9u);
  // rfind() with position 0 looks for a match at the start only, so this is a test for the
  // beginning of the line; the first 20 characters of the header are enough.
  EXPECT_EQ(listed[0].rfind(clsf_listing_header(CLSF_HEADER_EDITOR, ED_KIND_CLSF, descriptor.name).substr(0, 20), 0),
            0u);
  EXPECT_EQ(listed[1], "");
  EXPECT_EQ(listed[2], "");
  EXPECT_NE(listed[3].find("A"), std::string::npos);
  EXPECT_NE(listed[8].find("F"), std::string::npos);
}

TEST_F(ClsfEditMenu, TheFileStepSetsTheExpansionOfACLSource) {
  make(kMenuSixLines);
  double pair[2] = {10, 10}, values[3] = {10, 0, 0}, current = 10;
  ED_handle found[3] = {};
  int code = CLSF_EDIT_FILE_OR_TERMINATE, kind = ED_KIND_CLSF;
  ui.entry("MACRO ONLY");
  clsf_edit_file_command(&descriptor, position, &code, pair, &kind, found, values, &current);
  int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, mode = 0;
  // Reads back the bit field in which the file step stored the choice; the field is given by its
  // first bit and its width.
  mbtex(&first, &width, &mode);
  EXPECT_EQ(mode, CLSF_EXPAND_MACROS);
  EXPECT_EQ(code, CLSF_EDIT_FILE_OR_TERMINATE);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "EXPANSION");
}

TEST_F(ClsfEditMenu, TypedCommandsFollowTheInsertionLineByTheIncrement) {
  make({"A", "B"});
  int status = 0;
  // The start of 10 and the step of 100 leave a gap between A at 10 and B at 110, wide enough for
  // several typed lines.
  const double start = 10.0, increment = 100.0;
  ed33(&unit, &descriptor, position, &start, &increment, &status);  // 10, 110
  position[1] = 10.0;
  const ED_handle first = recordAt(10.0);
  ed09(&unit, &descriptor, &first, position, &status);
  int bit = LEGACY_INSERTION_BIT, width = 1, on = 1, off = 0;
  // The typing is called directly and not through the menu, so the test sets the insertion bit
  // itself, and clears it afterwards so that it does not stay set for the calls that follow.
  mbtin(&bit, &width, &on);
  ui.text("X").text("Y").ok();
  clsf_edit_key_in(&unit, &descriptor, position);
  mbtin(&bit, &width, &off);
  EXPECT_EQ(numbered(), (Numbered{{10, "A"}, {20, "X"}, {30, "Y"}, {110, "B"}}));
  // One prompt for X, one for Y and one that the OK closes.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[0].title, "KEY IN COMMAND");

  // The command menu takes typed commands into a CL source file only.
  make({"A"}, ED_KIND_TEXT, "notes.txt");
  mark();
  ui.entry("Enter Command");
  int menu_status = 0;
  const double step = 10.0;
  // No text is queued after "Enter Command": for a text file the command is refused with status 2
  // before anything can be typed.
  clsf_insert_commands(&menu_status, &step);
  EXPECT_EQ(menu_status, 2);
  EXPECT_EQ(messageLines(), Lines{"Bad File - M160"});
  EXPECT_EQ(titles(), Lines{"Insert Commands"});
}
TEST_F(ClsfEditMenu, TheUsersOwnEditorRunsWithoutAShellAndTheFileIsReadBack) {
  host::testing::Sandbox box;
  const std::string file = box.path("notes.txt");
  host::testing::write_text_file(file, "one\n");
  // A small editing program: appends its first argument's words to the file
  // named last ("$@" keeps a name with blanks one argument).
  const std::string editor = box.path("edit.sh");
  // The empty loop leaves the last argument in "last", which is the file to edit; $1 is the first
  // word after the program in VISUAL.
  host::testing::write_text_file(editor, "#!/bin/sh\nfor last; do :; done\necho \"added by $1\" >> \"$last\"\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  FSPEC spec{};
  FSPEC_set(&spec, file);
  const int kind = ED_KIND_TEXT, created = 0;
  // A value that is not expected from ed503, so the check shows that the status was really set.
  int status = 99;
  {
    // The setting is split at the blank into the program and one argument, "ed;itor". A shell
    // would end the command at the ";" and $1 would be just "ed".
    host::ScopedEnv visual("VISUAL", editor + " ed;itor");
    // Names a program that does not exist, so the run succeeds only if VISUAL is taken before
    // EDITOR.
    host::ScopedEnv other("EDITOR", std::string("/nonexistent"));
    ed503(&spec, &kind, &created, &status);
  }
  EXPECT_EQ(status, ED_OK);
  EXPECT_EQ(host::testing::read_text_file(file), "one\nadded by ed;itor\n") << "no shell read the ';'";
  EXPECT_EQ(texts(), (Lines{"one", "added by ed;itor"}));

  const struct {
    const char* what;
    // An empty optional stands for a variable that is not set at all, as the first case needs for
    // both.
    std::optional<std::string> visual, editor;
    std::string message;
    int status;
  } cases[] = {
      {"no editor set", std::nullopt, std::nullopt, "NO EDITOR SET*SET VISUAL OR EDITOR", FM_NOT_DONE},
      {"a missing program", std::nullopt, std::string("no-such-editor-here"),
       "EDITOR NOT FOUND*no-such-editor-here", FM_NOT_DONE},
      {"a failing program", std::string("/bin/false"), std::nullopt, "", FM_NOT_DONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mark();
    host::ScopedEnv visual("VISUAL", c.visual);
    host::ScopedEnv other("EDITOR", c.editor);
    ed503(&spec, &kind, &created, &status);
    EXPECT_EQ(status, c.status);
    // The failing program gives a status but no message from ed503 itself; the message comes from
    // the editor entry, as the last part of this test shows.
    EXPECT_EQ(messageLines(), c.message.empty() ? Lines{} : Lines{c.message});
    EXPECT_EQ(texts(), (Lines{"one", "added by ed;itor"})) << "the work area is unchanged";
  }

  // The editor entry with the user's editor chosen: a failure is reported
  // through zqerr with its status.
  host::work_area_close(unit);
  acom().edit_kind = ED_KIND_TEXT;
  // Declared in the scope of the test so that it still holds while clsf_edit_command runs the
  // editor.
  host::ScopedEnv visual("VISUAL", std::string("/bin/false"));
  mark();
  ui.alt().entry("RETRIEVE FILE").text(file);
  clsf_edit_command();
  ASSERT_EQ(messageLines().size(), 1u);
  EXPECT_EQ(messageLines()[0], "The editor \"/bin/false\" ended with the status 1; the file was not read back.*"
                               "Error Code -6");
}

// The temporary lines drawn, as start and end points.
std::vector<std::array<double, 6>> clsfMenuDrawnLines() {
  std::vector<std::array<double, 6>> out;
  for (const auto& d : host::geom::temp_displays()) {
    // Other kinds of display, and lines without exactly two points, are passed over, which also
    // keeps the two index accesses below within range.
    if (d.kind != host::geom::TempDisplay::Kind::Line || d.points.size() != 2) continue;
    out.push_back({d.points[0].x, d.points[0].y, d.points[0].z, d.points[1].x, d.points[1].y, d.points[1].z});
  }
  return out;
}

TEST_F(ClsfEditMenu, GodltaStepsFromTheToolPositionAndDrawsEachMove) {
  // After a GOTO and a relative move, in the frame of the MSYS before them.
  make({"TOOL PATH/P1,TOOL,T1", "MSYS/10,0,0,1,0,0,0,1,0", "GOTO/1,2,3", "GODLTA/0,0,1", "RAPID"});
  // The first OK makes a step of DX 1. The second prompt still holds that DX and adds DY 2, so the
  // second step is 1 in x and 2 in y. Cancel on the third prompt ends the steps.
  ui.entry("APPEND COMMANDS").entry("Godlta").set("DX", 1.0).ok().set("DY", 2.0).ok().cancel().back();
  ui.back();
  run();
  const Lines got = texts();
  // The five lines of the file, the orphan path's two lines and one GODLTA for each of the two
  // steps.
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[5], "TOOL PATH/ORPHAN");
  EXPECT_EQ(got[6].rfind("GODLTA/1", 0), 0u) << got[6];
  EXPECT_EQ(got[7].rfind("GODLTA/1", 0), 0u) << got[7];
  EXPECT_EQ(got[8], "END-OF-PATH");
  const auto lines = clsfMenuDrawnLines();
  // The GOTO to 1,2,3 and the GODLTA of 0,0,1 put the tool at (1, 2, 4), and the MSYS origin at x
  // 10 moves what is drawn to x 11. Each step starts where the one before it ended.
  ASSERT_EQ(lines.size(), 2u);
  // From (1, 2, 4) in the MSYS at x + 10 to (2, 2, 4), then to (3, 4, 4).
  EXPECT_EQ(lines[0], (std::array<double, 6>{11, 2, 4, 12, 2, 4}));
  EXPECT_EQ(lines[1], (std::array<double, 6>{12, 2, 4, 13, 4, 4}));
  // The second prompt offers the increments of the first.
  std::size_t godlta = 0;
  for (const auto& d : ui.dialogs()) {
    if (d.title != "Godlta") continue;
    if (++godlta == 2) {
      EXPECT_EQ(clsfMenuShown(d, "DX"), "1");
    }
  }
  // The third prompt is the one that was cancelled.
  EXPECT_EQ(godlta, 3u);
}

TEST_F(ClsfEditMenu, GodltaNeedsAnAbsolutePositionBeforeIt) {
  const struct {
    const char* what;
    Lines lines;
    std::string message;
    // Tells whether the Godlta prompt is reached: a missing GOTO stops the command before it,
    // while a bad MSYS is only reported and the command goes on.
    bool asked;
  } cases[] = {
      {"no GOTO before the insertion point", {"TOOL PATH/P1,TOOL,T1", "RAPID"}, "ERROR* GOTO MISSING", false},
      {"a bad MSYS: the work coordinate system", {"MSYS/1,2", "GOTO/1,2,3"}, "BAD MSYS--ED251", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make(c.lines);
    mark();
    const std::size_t before = host::work_area_size(unit);
    int bit = LEGACY_INSERTION_BIT, width = 1, on = 1, off = 0;
    mbtin(&bit, &width, &on);
    // The lines are numbered by ten, so the last of two lines is 20; the insertion point goes
    // there.
    const ED_handle last = recordAt(10.0 * static_cast<double>(c.lines.size()));
    int status = 0;
    ed09(&unit, &descriptor, &last, position, &status);
    ed03(&unit, &descriptor, &status);
    // Queued only when a prompt will take it; in the other case the answer would be left over.
    if (c.asked) ui.cancel();
    ED_descriptor local{};
    m107(&unit, &local, nullptr);
    mbtin(&bit, &width, &off);
    EXPECT_EQ(messageLines(), Lines{c.message});
    // Neither the refusal nor the cancelled prompt may add a line.
    EXPECT_EQ(host::work_area_size(unit), before);
  }
  // Line numbers within the first increment are refused.
  make({"GOTO/1,2,3"});
  double point[3] = {9, 9, 9}, line = 5.0;
  int status = 0;
  mark();
  clsf_last_tool_position(&unit, &descriptor, position, &line, point, &status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(messageLines(), Lines{"ERROR* ILLEGAL LINE NO."});
  line = 10.0;
  clsf_last_tool_position(&unit, &descriptor, position, &line, point, &status);
  EXPECT_EQ(status, 1);
  // The z of GOTO/1,2,3 has replaced the 9 the array started with.
  EXPECT_EQ(point[2], 3.0);
}

TEST_F(ClsfEditMenu, AWorkFileThatOverflowsEndsGodltaWithTheEscape) {
  make({"GOTO/1,2,3"});
  // The file already holds one record, so there is room for exactly one more.
  host::set_work_area_capacity(2);
  const ED_handle last = recordAt(10.0);
  int status = 0;
  int bit = LEGACY_INSERTION_BIT, width = 1, on = 1, off = 0;
  mbtin(&bit, &width, &on);
  ed09(&unit, &descriptor, &last, position, &status);
  ed03(&unit, &descriptor, &status);
  // The first OK inserts a step as the second record. The second OK repeats it with the values
  // kept in the prompt, and that one no longer fits.
  ui.set("DX", 1.0).ok().ok();
  ED_descriptor local{};
  int code = 0;
  try {
    m107(&unit, &local, nullptr);
  } catch (const host::Error& error) {
    code = error.code();
  }
  // Placed after the catch, so the insertion bit is cleared even though m107 ends by throwing.
  mbtin(&bit, &width, &off);
  EXPECT_EQ(code, CLSF_INSERT_OVERFLOW);
  EXPECT_EQ(messageLines(), Lines{"CLSF Overflow"});
  // The step that fitted stays in the file; only the one that overflowed is missing.
  EXPECT_EQ(host::work_area_size(unit), 2u);
}

}  // namespace
