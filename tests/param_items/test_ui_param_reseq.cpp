// Feature Resequence: the method stored at once with "Edit Parameters"
// following it, "None" not choosable on traverse objects, and the
// "Minimizing Tool Travel" and "Banding" sub-dialogs under their undo marks:
// their method items store at once, and anything but OK takes it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_reseq.hpp"

namespace reseq_item_tests {

using param_item_test::run_items;
using param_item_test::running_handle;
using ZQS::PARAM;

// The operation sits under a method group. Checks that concern the time before OK are queued as
// run steps between the user's steps, because by the time run_items returns the dialogs are
// closed.
class ReseqItems : public host::testing::HostTest {
 protected:
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // Returns the oldest dialog with that title, or null when none was shown, so callers assert on
  // the result before using it.
  const host::DialogRecord* dialog(const std::string& title) {
    for (const auto& record : ui.dialogs())
      if (record.title == title) return &record;
    return nullptr;
  }
  // Works from inside a run step, since it asks the handle of the running dialog. It takes the
  // first button box it meets as the Edit Parameters row.
  static bool edit_sensitive() {
    for (int index = 0; index < running_handle()->count(); ++index)
      if (running_handle()->widget(index).kind == MT_KIND_BUTTON_BOX) return running_handle()->widget(index).sensitive;
    // A function that returns a value cannot use the fatal assertions, so the failure is recorded
    // and false returned.
    ADD_FAILURE() << "no Edit Parameters row";
    return false;
  }
  // Declared before the operation, which keeps its address as the parent; members are destroyed in
  // reverse order, so the group outlives its child.
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"DRILLING", CAM_CLASS_PMOP_CV, &group};
};

// The method is changed twice within one dialog, and both the attribute and the button are looked
// at after each change, before the dialog ends.
TEST_F(ReseqItems, MethodIsStoredAtOnceAndEditFollowsIt) {
  ui.run("none", [] { EXPECT_FALSE(edit_sensitive()); });
  ui.set("Feature Resequence", "Banding");
  ui.run("banding", [this] {
    // The stored number is the position in the menu: "None" is 0, "Minimizing Tool Travel" 1 and
    // "Banding" 2.
    EXPECT_EQ(oper.ask_int(5500), 2);  // before OK
    EXPECT_TRUE(edit_sensitive());
  });
  ui.set("Feature Resequence", "None");
  ui.run("none again", [this] {
    EXPECT_EQ(oper.ask_int(5500), 0);
    EXPECT_FALSE(edit_sensitive());
  });
  ui.cancel();
  // The steps above were merely queued; this call plays them, including the checks inside them.
  run_items(&oper, {{4125, "Feature Resequence"}});
  EXPECT_EQ(last().shown("Feature Resequence")->choices,
            (std::vector<std::string>{"None", "Minimizing Tool Travel", "Banding"}));
  EXPECT_TRUE(last().shown("Feature Resequence")->insensitive_choices.empty());
}

// The same item on an operation has no grey choice, so it is the class of the object that makes
// the difference.
TEST_F(ReseqItems, NoneCannotBeChosenOnATraverseObject) {
  PARAM traverse{"OPTIM_TRAV", static_cast<std::uint16_t>(CAM_CLASS_NCOPTIM_TRAV)};
  // Starts from a method other than None, so the value shown is one that may be chosen, and OK
  // must leave it as it is.
  traverse.set_int(5500, 1);
  ui.ok();
  run_items(&traverse, {{4125, "Feature Resequence"}});
  EXPECT_EQ(last().shown("Feature Resequence")->insensitive_choices, (std::vector<int>{0}));
  EXPECT_EQ(traverse.ask_int(5500), 1);
}

// The travel sub-dialog's radio items write at once; its Cancel or Back
// takes those writes back, its OK keeps them.
TEST_F(ReseqItems, TravelDialogUndoesItsImmediateWritesUnlessOk) {
  // Holds the way the sub-dialog is closed and what the three attributes must read afterwards.
  struct Case {
    const char* how;
    int level, based_on, distance;
  };
  const Case cases[] = {{"ok", 1, 1, 1}, {"cancel", 0, 0, 0}, {"back", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Method 1 makes "Edit Parameters" open the travel dialog; with 2 stored the method would be
    // Banding.
    oper.set_int(5500, 1);
    // The OK round leaves three ones behind. Without this reset the cancel round would return to
    // those and not to the zeros it expects.
    for (int attribute : {5501, 5502, 5503}) oper.set_int(attribute, 0);
    const int marks = UNDO_ask_mark_count();
    ui.press("Edit Parameters").expect("Minimizing Tool Travel");
    ui.set("Method", "Advanced").set("Based On", "Tool Axis").set("Distance Method", "With Transition");
    // Runs inside the sub-dialog before it is closed, which proves the writes really happened.
    // Without it, a dialog that wrote nothing would pass the cancel and back cases.
    ui.run("stored at once", [this] {
      EXPECT_EQ(oper.ask_int(5501), 1);
      EXPECT_EQ(oper.ask_int(5502), 1);
      EXPECT_EQ(oper.ask_int(5503), 1);
    });
    if (std::string(c.how) == "ok") ui.ok();
    if (std::string(c.how) == "cancel") ui.cancel();
    if (std::string(c.how) == "back") ui.back();
    // In the OK round the values stay 1 although the calling dialog is cancelled here: that cancel
    // does not take back what the sub-dialog's OK kept.
    ui.cancel();  // the calling dialog, shown again
    run_items(&oper, {{4125, "Feature Resequence"}});
    EXPECT_EQ(oper.ask_int(5501), c.level);
    EXPECT_EQ(oper.ask_int(5502), c.based_on);
    EXPECT_EQ(oper.ask_int(5503), c.distance);
    // Checked in all three rounds, as the mark has to go both when the writes are kept and when
    // they are undone.
    EXPECT_EQ(UNDO_ask_mark_count(), marks);  // the mark went
    const host::DialogRecord* travel = dialog("Minimizing Tool Travel");
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->cue, "Resequence");
    EXPECT_EQ(travel->shown("Method")->choices, (std::vector<std::string>{"Standard", "Advanced"}));
  }
}

// The two functions are called directly for their return values: -2 for OK, -3 for Cancel and, for
// the travel dialog, -4 for Back. The starting 0 is none of these, so a call that did not happen
// is noticed.
TEST_F(ReseqItems, SubDialogsAnswerByMeaning) {
  struct Case {
    int (*run)(UI_PARAM_s*);
    const char* title;
    const char* cue;
    const char* how;
    int answer;
  };
  const Case cases[] = {
      {UI_PARAM_reseq_trav_dialog, "Minimizing Tool Travel", "Resequence", "ok", -2},
      {UI_PARAM_reseq_trav_dialog, "Minimizing Tool Travel", "Resequence", "cancel", -3},
      {UI_PARAM_reseq_trav_dialog, "Minimizing Tool Travel", "Resequence", "back", -4},
      {UI_PARAM_reseq_band_dialog, "Banding", "Banding", "ok", -2},
      {UI_PARAM_reseq_band_dialog, "Banding", "Banding", "cancel", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.how);
    int answer = 0;
    // The call blocks inside this step while its dialog takes the next steps of the script. The
    // last cancel is left for the calling dialog.
    ui.run("open", [&answer, &c] { answer = c.run(param_item_test::running_dialog()); });
    ui.expect(c.title);
    if (std::string(c.how) == "ok") ui.ok();
    if (std::string(c.how) == "cancel") ui.cancel();
    if (std::string(c.how) == "back") ui.back();
    ui.cancel();
    run_items(&oper, {{4125, "Feature Resequence"}});
    EXPECT_EQ(answer, c.answer);
    const host::DialogRecord* sub = dialog(c.title);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->cue, c.cue);
  }
}

// ---- Resequence (4132) --------------------------------------------------------------

class ApplyReseq : public ReseqItems {
 protected:
  // Three features of one face each at x = 0, 10, 30, made in the order 30, 0, 10.
  ApplyReseq() {
    // Features are added in the order x = 30, 0, 10, but at[k] is filled by position, so at[0],
    // at[1], at[2] stand for x = 0, 10, 30. The sorted order is therefore the plain order of the
    // array, and the untouched one is at[2], at[0], at[1].
    data = FBM_create_geom_data(&oper);
    const double x[] = {0, 10, 30};
    for (int k : {2, 0, 1}) {
      const tag_t face =
          host::geom::create_face(host::geom::Surface::plane({x[k], 0, 0}, host::geom::Frame{}, 0, 1, 0, 1));
      at[k] = MFM_create_feature("HOLE", "H");
      data->add_feature(at[k], {face});
    }
    oper.set_int(5500, 1);
    // This is the feature at x = 0, the one the expected order begins with.
    oper.set_tag(5231, at[0]);
  }
  ZQS::FBM_geom_data* data = nullptr;
  unsigned int at[3] = {};
};

// The new order and the message are the result of the button itself; OK just closes the dialog.
TEST_F(ApplyReseq, ThePressedButtonResequencesAtOnceAndTellsWhatItDid) {
  ui.press("Resequence").run("ordered before OK", [this] {
    // Going 0, 10, 30 covers a distance of 30, while the order of creation, 30, 0, 10, covers 40.
    // The check comes before OK to show that nothing waits for the dialog to end.
    EXPECT_EQ(data->ask_features(&oper), (std::vector<unsigned int>{at[0], at[1], at[2]}));
  });
  ui.ok();
  EXPECT_EQ(run_items(&oper, {{4132, "Resequence"}}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Resequence")->kind, MT_KIND_BUTTON);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"3 features resequenced."}));
}

// A failure shows "Feature Resequence Fail" with the code's text; a code the
// object accepts lets the dialog go on, any other is raised again.
TEST_F(ApplyReseq, AFailureIsShownAndRaisedAgainUnlessTheObjectAcceptsIt) {
  // The accepted flag decides both how the script is written and whether run_items must throw.
  struct Case {
    const char* what;
    int code;
    bool accepted;
  };
  // The three rounds share one object. The case with nothing to resequence stands last because it
  // changes the object's method to 0.
  const Case cases[] = {{"refused", 4711, false},
                        {"accepted by the test", 4712, true},
                        {"nothing to resequence", FBM_kNothingToResequence, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This code is not injected: the forced failure is switched off with 0, and setting the method
    // to None brings the condition about. It is accepted without being registered, unlike 4712.
    if (c.code == FBM_kNothingToResequence) {
      host::cam::fbm_fail_resequence(&oper, 0);
      oper.set_int(5500, 0);
    } else {
      host::cam::fbm_fail_resequence(&oper, c.code);
      if (c.accepted) host::cam::fbm_accept_resequence_error(&oper, c.code);
    }
    const std::size_t messages = ui.messages().size();
    ui.press("Resequence");
    // After a refused code the error ends the run before the dialog can take another answer, and a
    // queued OK would be left over for the next round.
    if (c.accepted) ui.ok();
    int answer = 0;
    bool raised = false;
    try {
      answer = run_items(&oper, {{4132, "Resequence"}});
    } catch (const host::Error& e) {
      raised = true;
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_EQ(raised, !c.accepted);
    if (c.accepted) { EXPECT_EQ(answer, MT_ANSWER_OK); }
    // Exactly one message per failure, whether the error is accepted or raised again.
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Feature Resequence Fail");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{ERROR_decode(c.code)}));
    // A failed attempt leaves the features in the order they were created: x = 30, 0, 10.
    EXPECT_EQ(data->ask_features(&oper), (std::vector<unsigned int>{at[2], at[0], at[1]}));
  }
}

// An error inside a sub-dialog: what its items wrote is undone, the mark
// goes (the pool too: the leak check would see it), and the error is raised again.
TEST_F(ApplyReseq, AnErrorInsideTheTravelDialogIsUndoneAndRaisedAgain) {
  host::cam::fbm_fail_resequence(&oper, 4711);
  const int marks = UNDO_ask_mark_count();
  bool raised = false;
  // The error is caught within the step, so it reaches the test from the sub-dialog's function and
  // the calling dialog can go on to its own cancel.
  ui.run("open", [&] {
    try {
      UI_PARAM_reseq_trav_dialog(param_item_test::running_dialog());
    } catch (const host::Error& e) {
      raised = e.code() == 4711;
    }
  });
  // "Advanced" is written to 5501 at once, and then the failing button ends the sub-dialog. The
  // script therefore has no closing answer for it; the cancel below belongs to the calling dialog.
  ui.expect("Minimizing Tool Travel").set("Method", "Advanced").press("Resequence");
  ui.cancel();
  run_items(&oper, {{4125, "Feature Resequence"}});
  EXPECT_TRUE(raised);
  // Back from 1 to 0, so the undo ran on the way out of the error.
  EXPECT_EQ(oper.ask_int(5501), 0);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

}  // namespace reseq_item_tests
