// The driver of tests: queued steps served to dialogs and message boxes, the
// transcript of what they showed, and the safety nets that stop a test from
// hanging or drifting.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adapters.hpp"
#include "dialog_builder.hpp"
#include "host/toolkit/help.hpp"
#include "toolkit/help_guard.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks that one queue of steps drives dialogs, message boxes and builder dialogs alike, and that
// what happened can be read back from records and transcript lines. A test queues its steps first
// and then opens the modal, which takes them from the front in order. Steps that do not fit raise
// UsageError, and a modal left waiting with an empty queue raises ScriptExhausted. Steps still
// queued when the fixture goes away fail the test, so each test has to use up what it queues.
// Tests that install a driver of their own put the fixture's driver back before theirs is
// destroyed.
class ScriptedDriverTest : public HostTest {};

// The fixture at work inside another test.
class FixtureProbe : public HostTest {
 public:
  using HostTest::ui;
  // TestBody is pure virtual in the gtest base class, so it needs a body before a probe can be
  // created as an ordinary local object.
  void TestBody() override {}
};

TEST(HostTestFixture, StepsLeftUnusedFailTheTestAndAreNamed) {
  // The failure is raised as the probe leaves the inner block, since no call to TearDown is made
  // for an object created by hand. The macro wants exactly one non-fatal failure containing this
  // text, so the leftover steps must be reported together and not one by one.
  EXPECT_NONFATAL_FAILURE(
      {
        FixtureProbe probe;
        probe.ui.set("Intol", "0.5").expect("Cavity Mill").ok();
      },
      "3 script step(s) left unused:\n  set Intol 0.5\n  expect \"Cavity Mill\"\n  ok");
  {
    FixtureProbe used;
    used.ui.answer("OK");
    EXPECT_EQ(mtInformationDialog("Done", {"Paths generated"}), MT_ANSWER_OK);
  }  // no failure: every step was used
}

TEST_F(ScriptedDriverTest, TranscriptRecordsWhatTheDialogShowedAndAnswered) {
  double intol = 0.03;
  int gouge = 0;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.integer(MT_KIND_TOGGLE, "Gouge Checking", &gouge);
  d[1].sensitive = false;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.layout_mode = 2;
  attrs.flags = MT_DLG_FLAG_STANDARD;

  ui.expect("CAVITY_MILL").set("Intol", 0.01).ok();
  {
    // The help context holds for the lifetime of the guard, so the dialog has to be shown inside
    // this block for its record to carry the name.
    host::HelpContextGuard help("UI_CAM_CAVITY_MILL");
    EXPECT_EQ(d.show("CAVITY_MILL", "Specify parameters", &attrs), MT_ANSWER_OK);
  }

  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& r = ui.dialogs()[0];
  EXPECT_EQ(r.title, "CAVITY_MILL");
  EXPECT_EQ(r.cue, "Specify parameters");
  EXPECT_EQ(r.help_context, "UI_CAM_CAVITY_MILL");
  EXPECT_EQ(r.layout_mode, 2);
  EXPECT_EQ(r.flags, static_cast<unsigned>(MT_DLG_FLAG_STANDARD));
  EXPECT_EQ(r.answer, MT_ANSWER_OK);
  EXPECT_EQ(r.refusals, 0);
  EXPECT_THAT(r.kinds(), ElementsAre(MT_KIND_REAL, MT_KIND_TOGGLE));
  // shown gives an entry as the dialog opened and closed gives it as the dialog ended, hence 0.03
  // against 0.01 for the same label. An unknown label gives null, so this assertion stops the test
  // before the pointer is used.
  ASSERT_NE(r.shown("Intol"), nullptr);
  EXPECT_EQ(r.shown("Intol")->value, "0.03");
  EXPECT_EQ(r.closed("Intol")->value, "0.01");
  EXPECT_EQ(r.shown("Gouge Checking")->value, "off");
  EXPECT_FALSE(r.shown("Gouge Checking")->sensitive);
  EXPECT_EQ(r.shown("Nope"), nullptr);
  // The second argument picks the n-th entry with that label; there is one Intol, so asking for
  // the second gives null.
  EXPECT_EQ(r.shown("Intol", 2), nullptr);

  // The expect step is used up without leaving a line of its own: three steps were queued, but
  // just set and ok appear between the heading and the answer.
  EXPECT_THAT(ui.transcript().lines,
              ElementsAre(HasSubstr("=== CAVITY_MILL ==="), "> set Intol 0.01", "> ok", "--> answer -2"));
  EXPECT_THAT(ui.transcript().toText(), HasSubstr("help: UI_CAM_CAVITY_MILL"));
}

TEST_F(ScriptedDriverTest, DialogOpenedFromACallbackIsServedInTurn) {
  double outer_value = 1, inner_value = 2;
  DialogBuilder inner;
  inner.real("Depth", &inner_value);
  DialogBuilder outer;
  outer.real("Stock", &outer_value);
  int more = outer.add(MT_KIND_BUTTON, "More...");
  int inner_answer = 0;
  outer.on(more, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    inner_answer = inner.show("Depth");
    return 1;
  });

  // Both dialogs draw on the same queue. The outer one takes set and press; the press runs the
  // callback, which opens the inner dialog, and that takes expect, set and ok. Once it returns,
  // the outer dialog goes on with cancel.
  ui.set("Stock", 1.5).press("More...").expect("Depth").set("Depth", 3).ok().cancel();
  EXPECT_EQ(outer.show("Stock"), MT_ANSWER_CANCEL);
  EXPECT_EQ(inner_answer, MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(inner_value, 3.0);
  // Cancel leaves the caller's variable at 1, although the record of the closed dialog below still
  // shows the edited 1.5.
  EXPECT_DOUBLE_EQ(outer_value, 1.0);
  // Records stand in the order of opening, not closing: the outer dialog closes last but is still
  // number 0.
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].title, "Stock");
  EXPECT_EQ(ui.dialogs()[0].answer, MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs()[0].closed("Stock")->value, "1.5");
  EXPECT_EQ(ui.dialogs()[1].title, "Depth");
  EXPECT_EQ(ui.dialogs()[1].answer, MT_ANSWER_OK);
}

TEST_F(ScriptedDriverTest, ScriptThatRunsOutShowsTheWaitingDialog) {
  double intol = 0.03;
  DialogBuilder d;
  d.real("Intol", &intol);
  // There is no step to close the dialog, so it is still open when the queue runs dry. The message
  // shows it with the edited 0.02, while the variable keeps 0.03 because nothing accepted the
  // edit.
  ui.set("Intol", 0.02);
  try {
    d.show("Tolerances");
    FAIL() << "the dialog did not complain";
  } catch (const host::ScriptExhausted& e) {
    EXPECT_THAT(e.what(), AllOf(HasSubstr("ran out"), HasSubstr("=== Tolerances ==="), HasSubstr("Intol"),
                                HasSubstr("0.02")));
  }
  EXPECT_DOUBLE_EQ(intol, 0.03);
}

TEST_F(ScriptedDriverTest, MessageBoxWithOneButtonAnswersItself) {
  // Nothing is queued here: with a single button there is no choice to make, so the box does not
  // count as an exhausted script.
  EXPECT_EQ(mtErrorDialog("Input Error", {"Merge Distance must be positive"}), MT_ANSWER_OK);
  EXPECT_EQ(mtWarningDialog("Warning", {"Stepover exceeds the tool diameter"}), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 2u);
  const host::MessageRecord& m = ui.messages()[0];
  EXPECT_EQ(m.kind, host::MessageKind::Error);
  EXPECT_EQ(m.title, "Input Error");
  EXPECT_THAT(m.lines, ElementsAre("Merge Distance must be positive"));
  EXPECT_THAT(m.buttons, ElementsAre("OK"));
  EXPECT_EQ(m.answer, MT_ANSWER_OK);
  EXPECT_EQ(ui.messages()[1].kind, host::MessageKind::Warning);
  EXPECT_THAT(ui.transcript().lines[0], HasSubstr("ERROR \"Input Error\""));
}

TEST_F(ScriptedDriverTest, MessageBoxWithSeveralButtonsNeedsAnAnswer) {
  const std::vector<std::string> buttons = {"Yes", "No", "Cancel"};
  auto ask = [&] { return MT_message_dialog(host::MessageKind::Warning, "Replace", {"Replace CAVITY_MILL?"}, buttons); };

  EXPECT_THROW(ask(), host::ScriptExhausted);

  // A button may be named by label in any case or by its position from 1. The returned code
  // follows the position and not the wording: "3" picks the button labelled Cancel, yet the caller
  // receives MT_ANSWER_BACK.
  ui.answer("No").answer("3").answer("yes");
  EXPECT_EQ(ask(), MT_ANSWER_CANCEL);  // the second button answers -4
  EXPECT_EQ(ask(), MT_ANSWER_BACK);    // the third -3
  EXPECT_EQ(ask(), MT_ANSWER_OK);

  ui.answer("Maybe");
  try {
    ask();
    FAIL() << "an unknown button was taken";
  } catch (const host::UsageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Maybe"));
  }
  EXPECT_EQ(ui.pending(), 0u) << "the wrong answer is used up, as a dialog uses up a step it refuses";
  // Five boxes were opened but three were answered. The one without a step and the one with an
  // unknown button leave no record, so index 1 is the box answered with "3".
  ASSERT_EQ(ui.messages().size(), 3u);
  EXPECT_EQ(ui.messages()[1].answer, MT_ANSWER_BACK);
}

TEST_F(ScriptedDriverTest, MessageBoxesAreAnsweredButNotKeptWhileRecordingIsOff) {
  const std::vector<std::string> buttons = {"Yes", "No", "Cancel"};
  auto ask = [&] { return MT_message_dialog(host::MessageKind::Warning, "Replace", {"Replace CAVITY_MILL?"}, buttons); };
  const std::size_t lines_before = ui.transcript().lines.size();

  // Turning recording off affects only what is kept. Steps are still taken from the queue and the
  // caller still gets the answer.
  ui.setRecording(false);
  ui.answer("No");
  EXPECT_EQ(ask(), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.pending(), 0u);
  EXPECT_THROW(ask(), host::ScriptExhausted) << "an unanswered box still stops the script";
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(ui.transcript().lines.size(), lines_before);

  ui.setRecording(true);
  ui.answer("Cancel");
  EXPECT_EQ(ask(), MT_ANSWER_BACK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].answer, MT_ANSWER_BACK);
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Replace CAVITY_MILL?"));
  // One answered box adds exactly one line, so the boxes shown while recording was off were not
  // saved up and added later.
  ASSERT_EQ(ui.transcript().lines.size(), lines_before + 1);
  EXPECT_THAT(ui.transcript().lines.back(), HasSubstr("WARNING \"Replace\""));
}

TEST_F(ScriptedDriverTest, AnswerQueuedForAOneButtonBoxIsUsedByIt) {
  // The box would answer itself, but a queued answer must still be consumed, or it would be left
  // over for the next modal.
  ui.answer("OK");
  EXPECT_EQ(mtInformationDialog("Done", {"Paths generated"}), MT_ANSWER_OK);
  EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(ScriptedDriverTest, ExpectGuardsTheTitleOfTheNextModal) {
  DialogBuilder d;
  d.add(MT_KIND_LABEL, "Nothing");
  ui.expect("Drilling");
  try {
    d.show("Cavity Mill");
    FAIL() << "the wrong dialog was accepted";
  } catch (const host::UsageError& e) {
    EXPECT_THAT(e.what(), AllOf(HasSubstr("Drilling"), HasSubstr("Cavity Mill")));
  }

  DialogBuilder again;
  again.add(MT_KIND_LABEL, "Nothing");
  // The context works on this very object and not on a copy, as the falling pending count shows.
  // It is a local, so the fixture's driver has to be back in place before the test ends.
  host::ScriptedDriver fresh;
  ctx().setDriver(fresh);
  fresh.expect("Cavity Mill").ok();
  EXPECT_EQ(again.show("Cavity Mill"), MT_ANSWER_OK);
  EXPECT_EQ(fresh.pending(), 0u);

  fresh.expect("Replace").answer("No");
  EXPECT_EQ(MT_message_dialog(host::MessageKind::Warning, "Replace", {"?"}, {"Yes", "No"}), MT_ANSWER_CANCEL);
  EXPECT_EQ(fresh.pending(), 0u);

  // A message box with another title does not slip past the guard.
  fresh.expect("Replace");
  // This one-button box could answer itself, yet the waiting expectation is checked first and
  // stops it.
  EXPECT_THROW(mtErrorDialog("Input Error", {"Merge Distance must be positive"}), host::UsageError);
  EXPECT_EQ(fresh.pending(), 0u) << "the wrong expectation is used up";
  ctx().setDriver(ui);
}

TEST_F(ScriptedDriverTest, StepMeantForAMessageBoxIsRefusedByADialog) {
  DialogBuilder d;
  d.add(MT_KIND_LABEL, "Nothing");
  // A dialog refuses this step without consuming it, unlike a message box given an unknown button,
  // which uses the step up.
  ui.answer("No");
  try {
    d.show("Cavity Mill");
    FAIL() << "an answer was taken by a dialog";
  } catch (const host::UsageError& e) {
    EXPECT_THAT(e.what(), AllOf(HasSubstr("answer No"), HasSubstr("=== Cavity Mill ===")));
  }
  // The answer stays for the message box it was meant for.
  EXPECT_EQ(MT_message_dialog(host::MessageKind::Warning, "Replace", {"?"}, {"Yes", "No"}), MT_ANSWER_CANCEL);
}

TEST_F(ScriptedDriverTest, RefusedHugeStepsAreQuotedOnlyByTheirBeginning) {
  const std::string huge(2'000'000, 'q');
  // The quote keeps the first 60 characters and marks the cut with three dots, so a step of two
  // million characters still gives a readable message.
  const std::string quoted = huge.substr(0, 60) + "...";
  struct Case {
    const char* name;
    std::function<void(host::ScriptedDriver&)> queue;
    std::function<void()> run;
  };
  double intol = 0.03;
  DialogBuilder d;
  d.real("Intol", &intol);
  // Queueing and running are separate because refusals come at different moments. A script line is
  // parsed while it is queued, so that case has nothing to run; the others are refused once a
  // dialog or box meets the step.
  const Case cases[] = {
      {"a value", [&](host::ScriptedDriver& s) { s.set("Intol", huge); }, [&] { d.show("Tolerances"); }},
      {"a selector", [&](host::ScriptedDriver& s) { s.set(huge, "1"); }, [&] { d.show("Tolerances"); }},
      {"an expected title", [&](host::ScriptedDriver& s) { s.expect(huge); }, [&] { d.show("Tolerances"); }},
      {"a button", [&](host::ScriptedDriver& s) { s.answer(huge); },
       [] { MT_message_dialog(host::MessageKind::Warning, "Replace", {"?"}, {"Yes", "No"}); }},
      {"a script line", [&](host::ScriptedDriver& s) { s.script(huge); }, [] {}},
  };
  for (const auto& c : cases) {
    // A new driver for each case keeps steps left behind by a refusal away from the next case and
    // from the fixture's check for unused steps.
    host::ScriptedDriver fresh;
    ctx().setDriver(fresh);
    try {
      c.queue(fresh);
      c.run();
      // FAIL would return from the test here and skip putting the fixture's driver back;
      // ADD_FAILURE notes the problem and carries on.
      ADD_FAILURE() << c.name << " was taken";
    } catch (const host::UsageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(quoted)) << c.name;
      EXPECT_LE(std::string(e.what()).size(), 1000u) << c.name;
    }
    ctx().setDriver(ui);
  }
}

TEST_F(ScriptedDriverTest, ScriptTextQueuesItsSteps) {
  double intol = 0.03;
  int gouge = 0;
  DialogBuilder d;
  d.real("Merge Distance", &intol);
  d.integer(MT_KIND_TOGGLE, "Gouge", &gouge);
  ui.script("# edit the tolerances\n"
            "expect Tolerances\n"
            "\n"
            "set \"Merge Distance\" 0.5\n"
            "press Gouge\n"
            "ok\n");
  // Of the six lines, the comment and the blank one queue nothing, which leaves four steps.
  EXPECT_EQ(ui.pending(), 4u);
  EXPECT_EQ(d.show("Tolerances"), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(intol, 0.5);
  EXPECT_EQ(gouge, 1);

  try {
    ui.script("ok\nset Intol\n");
    FAIL() << "a bad line was queued";
  } catch (const host::UsageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("line 2"));
  }
  EXPECT_EQ(ui.pending(), 0u) << "a script with a bad line queues none of its steps";
}

// A builder dialog is answered with ok, cancel or back; another word is refused.
TEST_F(ScriptedDriverTest, BuilderDialogsAnswerOkCancelOrBack) {
  const struct {
    const char* step;
    int answer;
  } cases[] = {
      {"builder ok", UIFW_ANSWER_OK}, {"builder cancel", UIFW_ANSWER_CANCEL}, {"builder back", UIFW_ANSWER_BACK}};
  for (const auto& c : cases) {
    ui.script(c.step);
    EXPECT_EQ(UIFW_edit_command("ZQS::CamUI::GougeCheck", nullptr), c.answer) << c.step;
    EXPECT_EQ(ui.builders().back().answer, c.answer);
  }
  // Queueing this word succeeds; the refusal comes only when the builder dialog opens and takes
  // the step.
  ui.script("builder later");
  EXPECT_THROW(UIFW_edit_command("ZQS::CamUI::GougeCheck", nullptr), host::UsageError);
}

}  // namespace
