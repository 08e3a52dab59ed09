// The console driver of the demo host: dialogs rendered as text, steps read
// from a stream, and an end of input that never leaves a modal waiting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "dialog_builder.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog_bar.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/help.hpp"
#include "toolkit/help_guard.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// A final line end adds no empty line, so "a\nb\n" gives two lines and an empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs what the test does with a console driver reading `script`.
class ConsoleDriverTest : public HostTest {
 protected:
  // Starts a new script with a new driver, whose transcript is empty. The output stream is not
  // emptied, so after a second call output() still holds the text of the first. The clear() is
  // needed because a script read to its end leaves the stream in a state in which further reads
  // fail.
  void use(const std::string& script) {
    in_.clear();
    in_.str(script);
    console_ = std::make_unique<host::ConsoleDriver>(in_, out_, true);
    // The assignment above has destroyed the previous driver, so the context is given the new one
    // at once.
    ctx().setDriver(*console_);
  }
  // Gives the context the scripted driver back before the base class cleans up and before the
  // console driver is destroyed with the fixture.
  void TearDown() override {
    ctx().setDriver(ui);
    HostTest::TearDown();
  }
  std::vector<std::string> output() const { return lines_of(out_.str()); }
  const host::Transcript& transcript() const { return console_->transcript(); }
  host::ConsoleDriver& console() { return *console_; }

  // Tolerances dialog: a real, an insensitive toggle, an option menu, a hook,
  // a separator, a button with a callback.
  struct Tolerances {
    double intol = 0.03;
    int gouge = 0;
    int method = 0;
    DialogBuilder d;
    Tolerances() {
      d.real("Intol", &intol);
      d.integer(MT_KIND_TOGGLE, "Gouge", &gouge);
      d[1].sensitive = false;
      d.options(MT_KIND_OPTION_MENU, "Method", &method, {"Zig", "Zag"});
      // The hook takes index 3 and the separator index 4 although neither is shown with a number,
      // which is why the button is rendered as @5.
      d.hook(MT_KIND_OK_HOOK, [](DLG_cb_data_s*, MT_call_data_s*) { return 1; });
      d.add(MT_KIND_SEPARATOR);
      int reset = d.add(MT_KIND_BUTTON, "Reset");
      d.on(reset, MT_REASON_ACTIVATED, [](DLG_cb_data_s*, MT_call_data_s*) { return 1; });
    }
  };

 private:
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<host::ConsoleDriver> console_;
};

TEST_F(ConsoleDriverTest, DialogIsRenderedAndWorkedFromTheInput) {
  Tolerances t;
  use("set Intol 0.5\nset Method Zag\nok\n");
  {
    // The guard has to live while the dialog is shown, because the title line prints the current
    // help context.
    host::HelpContextGuard help("UI_TOLERANCES");
    EXPECT_EQ(t.d.show("Tolerances", "Set values"), MT_ANSWER_OK);
  }
  EXPECT_DOUBLE_EQ(t.intol, 0.5);
  EXPECT_EQ(t.method, 1);
  // The expected text is complete and in order: the hook leaves no line, the separator has no
  // index, the steps are echoed after the prompt, and the last line gives the number of the OK
  // answer, -2.
  EXPECT_THAT(output(), ElementsAre("=== Tolerances ===  (Set values)  help: UI_TOLERANCES",  //
                                    "  @0  Intol  [real] 0.03",                               //
                                    "  @1  Gouge  [toggle] off  (insensitive)",                //
                                    "  @2  Method  [option] Zig",                              //
                                    "  ----",                                                 //
                                    "  @5  Reset  [button]",                                  //
                                    HasSubstr(" steps: set <entry> <value>"),                 //
                                    "> set Intol 0.5",                                        //
                                    "> set Method Zag",                                       //
                                    "> ok",                                                   //
                                    "--> Tolerances: answer -2"));
}

TEST_F(ConsoleDriverTest, PagesAreRenderedWithTheirEntries) {
  double intol = 0.03;
  int gouge = 1;
  DialogBuilder d;
  // Tab and page marks use up indices too: Intol is 2 after two begin marks, and Gouge is 5 after
  // the end of one page and the start of the next.
  d.add(MT_KIND_TAB_BEGIN);
  d.add(MT_KIND_PAGE_BEGIN, "Cutting");
  d.real("Intol", &intol);
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_PAGE_BEGIN, "More");
  d.integer(MT_KIND_TOGGLE, "Gouge", &gouge);
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_TAB_END);
  // The dialog is rendered once on opening, with Cutting in front, and again by show after the
  // page step. The expected lines come from both renderings.
  use("page More\nshow\ncancel\n");
  d.show("Paged");
  auto out = output();
  EXPECT_THAT(out, IsSupersetOf({" [Cutting] page (shown)", "    @2  Intol  [real] 0.03", " [More] page",
                                 "    @5  Gouge  [toggle] on", " [More] page (shown)", " [Cutting] page"}));
}

TEST_F(ConsoleDriverTest, MistakesAreReportedAndTheDialogWaitsOn) {
  Tolerances t;
  // Four steps fail in different ways: an unknown entry, an insensitive one, an unknown verb and a
  // missing value. The help step prints its text, and the last two steps still work, so no mistake
  // has closed the dialog.
  use("set Nope 1\nset Gouge on\njump\nset Intol\nhelp\nset Intol 0.2\nok\n");
  EXPECT_EQ(t.d.show("Tolerances"), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t.intol, 0.2);
  auto out = output();
  EXPECT_THAT(out, Contains(AllOf(HasSubstr("!! "), HasSubstr("no entry \"Nope\""))));
  EXPECT_THAT(out, Contains(AllOf(HasSubstr("!! "), HasSubstr("insensitive"))));
  EXPECT_THAT(out, Contains(AllOf(HasSubstr("unknown step 'jump'"), HasSubstr("(type help)"))));
  EXPECT_THAT(out, Contains(HasSubstr("needs an entry and a value")));
  EXPECT_THAT(out, Contains(HasSubstr("an entry is a label")));
}

TEST_F(ConsoleDriverTest, HugeInputIsQuotedOnlyByItsBeginning) {
  Tolerances t;
  // Two million digits, used in each place where a message quotes the input: a number, a verb, an
  // entry name and a choice.
  const std::string huge(2'000'000, '7');
  use("set Intol 1" + huge + "x\n" + "jump" + huge + "\n" + "set Nope" + huge + " 1\n" + "set Method Zig" + huge +
      "\n" + "ok\n");
  EXPECT_EQ(t.d.show("Tolerances"), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t.intol, 0.03);
  // A quotation keeps the first 60 characters and adds three dots. Here that is the leading 1 and
  // 59 sevens; below it is jump or Nope with 56 sevens, and Zig with 57.
  const std::string prefix = "1" + huge.substr(0, 59) + "...";
  auto out = output();
  EXPECT_THAT(out, Contains("!! \"" + prefix + "\" is not a number for \"Intol\""));
  EXPECT_THAT(out, Contains("!! unknown step 'jump" + huge.substr(0, 56) + "...' (type help)"));
  EXPECT_THAT(out, Contains(HasSubstr("has no entry \"Nope" + huge.substr(0, 56) + "...\"")));
  EXPECT_THAT(out, Contains(HasSubstr("\"Zig" + huge.substr(0, 57) + "...\" is not a choice of \"Method\"")));
  // Covers the echoed steps as well as the messages: they too must be cut, or one line would hold
  // the two million digits.
  for (const auto& line : out) EXPECT_LE(line.size(), 300u) << line.substr(0, 80);
}

TEST_F(ConsoleDriverTest, ExpectWarnsWhenAnotherModalIsShown) {
  Tolerances t;
  // One input serves both modals: the dialog reads up to ok, and the message box goes on from
  // there. In each, the first expect names what is shown and stays silent, while the second names
  // something else and only warns.
  use("expect Tolerances\nexpect \"Cavity Mill\"\nok\nexpect Replace\nexpect Delete\nYes\n");
  EXPECT_EQ(t.d.show("Tolerances"), MT_ANSWER_OK);
  EXPECT_EQ(MT_message_dialog(host::MessageKind::Warning, "Replace", {"Replace the tool?"}, {"Yes", "No"}),
            MT_ANSWER_OK);
  auto out = output();
  EXPECT_THAT(out, Contains("!! expected \"Cavity Mill\" but the dialog \"Tolerances\" is shown"));
  EXPECT_THAT(out, Contains("!! expected \"Delete\" but the message box \"Replace\" is shown"));
  EXPECT_THAT(out, Not(Contains(HasSubstr("expected \"Tolerances\""))));
  EXPECT_THAT(out, Not(Contains(HasSubstr("expected \"Replace\""))));
  EXPECT_THAT(out, Not(Contains("!! answer with one of the buttons"))) << "an expect is no answer";
}

TEST_F(ConsoleDriverTest, EndOfInputCancelsTheWaitingDialog) {
  Tolerances t;
  // The script ends without ok or cancel. The value set before that is dropped, as with a cancel,
  // so intol keeps 0.03.
  use("set Intol 0.5\n");
  EXPECT_EQ(t.d.show("Tolerances"), MT_ANSWER_CANCEL);
  EXPECT_DOUBLE_EQ(t.intol, 0.03);
  auto out = output();
  EXPECT_THAT(out, Contains("(end of input: the dialog is cancelled)"));
  EXPECT_EQ(out.back(), "--> Tolerances: answer -4");
}

TEST_F(ConsoleDriverTest, LinesAreReadAfterThePromptAndEchoedUntilTheInputEnds) {
  // An empty line is returned as an empty string and not skipped. The last line counts although no
  // line end follows it.
  use("view geometry\n\nquit");
  std::vector<std::string> read;
  for (std::string line; console().readLine(line);) read.push_back(line);
  EXPECT_THAT(read, ElementsAre("view geometry", "", "quit"));
  EXPECT_THAT(output(), ElementsAre("> view geometry", "> ", "> quit", "> ")) << "the end of input ends its prompt's line";
}

TEST_F(ConsoleDriverTest, MessageBoxesTakeAnAnswerOrTheirFirstButton) {
  struct Case {
    const char* input;
    int answer;
  };
  // Answers follow the position of the button, not its label: the first gives MT_ANSWER_OK, the
  // second MT_ANSWER_CANCEL and the third MT_ANSWER_BACK. So No answers MT_ANSWER_CANCEL, and the
  // button called Cancel answers MT_ANSWER_BACK.
  const Case cases[] = {
      {"", MT_ANSWER_OK},                      // end of input: first button
      {"No\n", MT_ANSWER_CANCEL},              // a bare button name
      {"answer cancel\n", MT_ANSWER_BACK},     // the answer verb, any case
      {"2\n", MT_ANSWER_CANCEL},               // a position
      {"Maybe\nYes\n", MT_ANSWER_OK},          // a wrong name is asked again
  };
  for (const auto& c : cases) {
    use(c.input);
    EXPECT_EQ(MT_message_dialog(host::MessageKind::Warning, "Replace", {"Replace the tool?", "It is in use."},
                                {"Yes", "No", "Cancel"}),
              c.answer)
        << "input \"" << c.input << "\"";
  }
  // Runs the refused name once more to check the text. The output of the earlier cases is still in
  // the stream, so the check asks only that these lines are among the rest.
  use("Maybe\nYes\n");
  MT_message_dialog(host::MessageKind::Warning, "Replace", {"Replace the tool?"}, {"Yes", "No"});
  EXPECT_THAT(output(), IsSupersetOf({"!! WARNING \"Replace\":", "   Replace the tool?", "   [Yes|No]",
                                      "!! answer with one of the buttons", "--> Yes"}));
}

TEST_F(ConsoleDriverTest, OneButtonMessageReadsNothing) {
  // The waiting step would be echoed if it were read. Its absence from the output shows that a box
  // with a single button answers itself and leaves the input to the next reader.
  use("ok\n");
  EXPECT_EQ(mtErrorDialog("Input Error", {"Merge Distance must be positive"}), MT_ANSWER_OK);
  EXPECT_THAT(output(), ElementsAre("!! ERROR \"Input Error\":", "   Merge Distance must be positive", "   [OK]",
                                    "--> OK"));
  EXPECT_THAT(output(), Not(Contains(HasSubstr("> ok"))));
}

TEST_F(ConsoleDriverTest, TranscriptRecordsDialogsAndMessages) {
  Tolerances t;
  // The first two steps belong to the dialog and No to the message box, where the second button
  // gives MT_ANSWER_CANCEL.
  use("set Intol 0.5\nok\nNo\n");
  t.d.show("Tolerances");
  MT_message_dialog(host::MessageKind::Information, "Next", {"Edit another?"}, {"Yes", "No"});
  ASSERT_EQ(transcript().dialogs.size(), 1u);
  const host::DialogRecord& r = transcript().dialogs[0];
  EXPECT_EQ(r.title, "Tolerances");
  EXPECT_EQ(r.answer, MT_ANSWER_OK);
  EXPECT_EQ(r.shown("Intol")->value, "0.03");
  EXPECT_EQ(r.closed("Intol")->value, "0.5");
  ASSERT_EQ(transcript().messages.size(), 1u);
  EXPECT_EQ(transcript().messages[0].title, "Next");
  EXPECT_EQ(transcript().messages[0].answer, MT_ANSWER_CANCEL);
  // The transcript differs from the console text: a whole rendered dialog is one element, as is a
  // message, and the answer line does not repeat the title.
  EXPECT_THAT(transcript().lines, ElementsAre(HasSubstr("=== Tolerances ==="), "> set Intol 0.5", "> ok",
                                              "--> answer -2", HasSubstr("Edit another?")));
}

// The status and prompt areas are printed after each step of a dialog (and
// when the console asks): what they show once the step is done, when the
// step showed something there and it is not blank.
TEST_F(ConsoleDriverTest, TheStatusAndPromptAreasArePrintedAfterTheStepThatShowedThem) {
  DialogBuilder d;
  int search = d.add(MT_KIND_BUTTON, "Search");
  int matches = 0;
  d.on(search, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    mtClearStatusArea();
    // The count makes the first press find one match and later presses none. The third and fourth
    // steps therefore write the same text, and it is printed after both: what counts is that the
    // step wrote, not that the text changed.
    mtStatusAreaImmediate(++matches == 1 ? "1 match found" : "No matches found.");
    return 1;
  });
  int name = d.add(MT_KIND_BUTTON, "Name");
  d.on(name, MT_REASON_ACTIVATED, [](DLG_cb_data_s*, MT_call_data_s*) {
    mtPromptArea("Enter new object name");
    mtPromptArea("");  // asked and answered within the step: nothing left to see
    return 1;
  });
  use("press Search\npress Name\npress Search\npress Search\nok\n");
  mtStatusAreaImmediate("Set filter options");  // before the dialog: printed before its first step
  d.show("Find");
  mtPromptArea("Enter new object name");
  // No dialog is waiting here, so the areas are asked for directly. The first call prints the
  // prompt and the second prints nothing, because nothing was written in between.
  console().showAreas();
  console().showAreas();  // nothing new
  // No status line follows the press of Name, although the area still holds the text of the
  // search. That step wrote only to the prompt, and left it blank.
  EXPECT_THAT(output(), ElementsAre(HasSubstr("=== Find ==="), "  @0  Search  [button]", "  @1  Name  [button]",
                                    HasSubstr(" steps: "), "status: Set filter options", "> press Search",
                                    "status: 1 match found", "> press Name", "> press Search",
                                    "status: No matches found.", "> press Search", "status: No matches found.", "> ok",
                                    "--> Find: answer -2", "prompt: Enter new object name"));
}

TEST_F(ConsoleDriverTest, AMessageLineWithLineEndsShowsAsSeveralIndentedLines) {
  // An empty script is enough, since a box with one button reads nothing.
  use("");
  mtWarningDialog("Rename", {"The name exceeds the maximum length.\nIt will be shortened to 30 characters or less."});
  EXPECT_THAT(output(), ElementsAre("!! WARNING \"Rename\":", "   The name exceeds the maximum length.",
                                    "   It will be shortened to 30 characters or less.", "   [OK]", "--> OK"));
}

// The message-list form frames its rows, says how many show at once, and
// answers with the button record's answers.
TEST_F(ConsoleDriverTest, AMessageListShowsItsRowsInAFrameAndAnswersByTheRecord) {
  use("Overwrite all\n");
  MT_BUTTONS_t buttons = MT_buttons({0, 2});
  // Gives the first button its own label and answer. The typed label picks it, and the call
  // returns its -5 unchanged.
  buttons.button[0] = {true, "Overwrite all", -5};
  // The line end closing this heading must not add a row: with the eleven names the list counts 12
  // lines, not 13.
  std::vector<std::string> lines{"The tool paths in these operations are locked.\n"};
  // Eleven names and the heading exceed the 10 visible rows. The console still prints them to the
  // last, and the visible rows appear only as a number in the title line.
  for (int i = 1; i <= 11; ++i) lines.push_back("OP_" + std::to_string(i));
  EXPECT_EQ(MT_message_list_dialog("Tool Path Overwrite", lines, MT_MESSAGE_INFORMATION, buttons, 10), -5);
  const std::vector<std::string> out = output();
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0], "!! INFORMATION \"Tool Path Overwrite\" (list: 12 lines, 10 rows visible):");
  EXPECT_EQ(out[1], "   | The tool paths in these operations are locked.");
  EXPECT_THAT(out, IsSupersetOf({"   | OP_11", "   [Overwrite all|Cancel]", "--> Overwrite all"}));
  ASSERT_EQ(transcript().messages.size(), 1u);
  EXPECT_EQ(transcript().messages[0].visible_rows, 10);
  EXPECT_EQ(transcript().messages[0].answer, -5);
}

// A choice that an option menu does not have is refused with the choices
// it has; an entry without a label is named by its index.
TEST_F(ConsoleDriverTest, AWrongChoiceIsRefusedWithTheChoicesOfTheEntry) {
  int type = 0;
  int method = 0;
  DialogBuilder d;
  // The mark before Drilling is not part of the choice: the entry is listed and chosen as
  // Drilling, which stores its position, 2.
  d.options(MT_KIND_OPTION_MENU, "", &type, {"All", "Cavity Mill", "##12Drilling"});
  d.options(MT_KIND_OPTION_MENU, "Method", &method, {"Zig", "Zag"});
  // The first two steps are refused and change nothing, so method stays 0. The third names the
  // unlabelled entry by its index, as the message about it does.
  use("set @0 Planar\nset Method Spiral\nset @0 Drilling\nok\n");
  EXPECT_EQ(d.show("Filter"), MT_ANSWER_OK);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(method, 0);
  EXPECT_THAT(output(), IsSupersetOf({"!! \"Planar\" is not a choice of @0 (its choices: All, Cavity Mill, Drilling)",
                                      "!! \"Spiral\" is not a choice of \"Method\" (its choices: Zig, Zag)"}));
}

}  // namespace

namespace {

// A builder dialog on the console: its class is shown, a wrong step is
// refused and waits on, ok accepts and cancel (or the end of the input)
// cancels.
TEST_F(ConsoleDriverTest, BuilderDialogsAreAnsweredWithOkOrCancel) {
  struct Case {
    const char* script;
    int answer;
  } cases[] = {
      {"ok\n", UIFW_ANSWER_OK},
      {"set Intol 2\ncancel\n", UIFW_ANSWER_CANCEL},
      {"", UIFW_ANSWER_CANCEL},
  };
  // Each case gets a new driver and so a new transcript, while the output goes on growing. That is
  // why the refusal of the set step in the second case can still be checked after the loop.
  for (const Case& c : cases) {
    use(c.script);
    EXPECT_EQ(UIFW_edit_command("ZQS::CamUI::GougeCheck", nullptr), c.answer) << c.script;
    EXPECT_THAT(output(), Contains("=== builder dialog ZQS::CamUI::GougeCheck ===  (ok | cancel)"));
    ASSERT_FALSE(transcript().builders.empty());
    EXPECT_EQ(transcript().builders.back().answer, c.answer);
  }
  EXPECT_THAT(output(), Contains("!! answer the builder dialog with ok | cancel"));
}

TEST_F(ConsoleDriverTest, ADialogBarIsWorkedBesideTheDialogThatWaits) {
  double lead = 0.0;
  MT_item_s field;
  MT_initialize_item(&field, MT_KIND_REAL, "Lead");
  field.real_value = &lead;
  MT_dialog_s* bar = MT_create_dialog_bar("Tool Position", 1, &field);
  // The prefix sends the step to the bar with that title, although the modal dialog is the one
  // waiting. The ok has no prefix and closes the dialog.
  use("in \"Tool Position\" set Lead 3.5\nok\n");
  Tolerances t;
  EXPECT_EQ(t.d.show("Tolerances"), MT_ANSWER_OK);
  // The value has reached lead although no step accepted the bar: a field of the bar takes effect
  // without an OK of its own.
  EXPECT_EQ(lead, 3.5);
  // The bar works on field and lead, which are locals of this test, so it is closed before they
  // go.
  MT_close_dialog_bar(bar);
}

// ---- a play that a typed line interrupts --------------------------------------------

// A stream over a pipe's reading end, as the demo reads a terminal.
class ConsolePipeBuffer : public std::streambuf {
 public:
  // The descriptor is only borrowed; the test that opened the pipe closes it.
  explicit ConsolePipeBuffer(int fd) : fd_(fd) {}

 protected:
  // Fetches the next chunk of at most 64 bytes, and waits in read() while the pipe is empty and
  // its writing end is open. A closed writing end gives 0 bytes, which is reported as the end of
  // the stream, as is a failed read.
  int_type underflow() override {
    const ssize_t got = ::read(fd_, chunk_.data(), chunk_.size());
    if (got <= 0) return traits_type::eof();
    setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
    // The conversion keeps a byte of value 0xFF apart from the end-of-file mark; returning the
    // plain char could confuse the two.
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  int fd_;
  std::array<char, 64> chunk_{};
};

// The work procedure of the play: it writes the status area at each call
// and, at its fifth, the user's line arrives on the pipe.
struct ConsolePlay {
  int calls = 0;
  int write_fd = -1;
  // Static, because a work procedure is a plain function that receives its object as a data
  // pointer. It returns false to stay pending, and would return true at call 100 to end the play.
  static bool step(void* data) {
    auto* play = static_cast<ConsolePlay*>(data);
    ++play->calls;
    mtStatusAreaImmediate("call " + std::to_string(play->calls));
    // Writing from inside the procedure makes the typed line arrive at a known call, so the test
    // needs no second thread and no timing.
    if (play->calls == 5) {
      const std::string line = "press Stop\n";
      EXPECT_EQ(::write(play->write_fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    return play->calls == 100;
  }
};

TEST_F(ConsoleDriverTest, WhileWorkProceduresArePendingTheyRunUntilALineIsTyped) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ConsolePipeBuffer buffer(ends[0]);
  std::istream typed(&buffer);
  std::ostringstream shown;
  host::ConsoleDriver console(typed, shown, false);
  // With the descriptor the driver can tell whether input is waiting without blocking in a read,
  // and can run work procedures until it is.
  console.setInputFd(ends[0]);
  ctx().setDriver(console);
  ConsolePlay play;
  play.write_fd = ends[1];
  const EVT_workproc_id_t id = EVT_add_workproc(ConsolePlay::step, &play);
  // A pace of 0 leaves no pause between the calls, so the test does not depend on real time.
  EVT_set_workproc_pace(0);
  std::string line;
  ASSERT_TRUE(console.readLine(line));
  EXPECT_EQ(line, "press Stop");
  EXPECT_EQ(play.calls, 5) << "the play ran until the line came, not to its end";
  EXPECT_THAT(lines_of(shown.str()), IsSupersetOf({"status: call 1", "status: call 5"}))
      << "the areas after each call";
  // Without a descriptor the driver never runs them: a script's steps are there at once.
  std::istringstream script("ok\n");
  // The procedure is still pending at this point, so the unchanged count shows that a driver
  // without a descriptor reads its line without running it.
  host::ConsoleDriver scripted(script, shown, true);
  ASSERT_TRUE(scripted.readLine(line));
  EXPECT_EQ(play.calls, 5);
  // The end of the input ends the wait too.
  ::close(ends[1]);
  EXPECT_FALSE(console.readLine(line));
  // One more call may come before the end of the input is noticed, hence a bound and not an exact
  // number.
  EXPECT_LE(play.calls, 6);
  // The procedure holds the address of play, a local, and must be gone before play is.
  EVT_remove_workproc(id);
  ::close(ends[0]);
}

TEST_F(ConsoleDriverTest, WaitRunsTheWorkProceduresAtTheirPaceWithinItsBounds) {
  int calls = 0;
  // Captures nothing, so it can serve as a plain function pointer; the count goes through the data
  // argument. It returns false and so stays pending through the cases.
  auto count = [](void* data) {
    ++*static_cast<int*>(data);
    return false;
  };
  const EVT_workproc_id_t id = EVT_add_workproc(count, &calls);
  struct Case {
    int pace;
    long long ms;
    int calls;
  };
  // A call is due after each full pace: 1050 ms at 350 gives 3, 1049 gives 2 and 349 none. A pace
  // of 0 or less counts as 1 ms here, so 40 ms give 40 calls and 7 ms give 7.
  const Case cases[] = {{350, 1050, 3}, {350, 1049, 2}, {350, 349, 0}, {0, 40, 40}, {-5, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pace " << c.pace << ", " << c.ms << " ms");
    calls = 0;
    EVT_set_workproc_pace(c.pace);
    const long long before = host::clock_now_ms();
    EXPECT_EQ(host::run_idle_for(c.ms), c.calls);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(host::clock_now_ms() - before, c.ms) << "the virtual clock moves on by the time waited";
  }
  EVT_set_workproc_pace(0);
  // Parsing accepts these steps, and the error comes when they are run, before the procedure is
  // called even once. The bounds are 1 and 600000 ms, so 0 and 600001 lie just outside.
  for (const char* bad : {"wait 0", "wait 600001", "wait soon", "wait -3"}) {
    SCOPED_TRACE(bad);
    const std::optional<host::Action> step = host::parse_action(bad, nullptr);
    ASSERT_TRUE(step.has_value());
    calls = 0;
    EXPECT_THROW(host::run_idle_step(*step), host::UsageError);
    EXPECT_EQ(calls, 0);
  }
  const std::optional<host::Action> step = host::parse_action("wait 600000", nullptr);
  ASSERT_TRUE(step.has_value());
  // Removed before the longest wait that is allowed; at pace 0 it would otherwise be called 600000
  // times.
  EVT_remove_workproc(id);
  calls = 0;
  host::run_idle_step(*step);
  EXPECT_EQ(calls, 0) << "nothing pending: the loop only lets the time pass";
}

}  // namespace
