// A dialog that stays up beside the navigator: the user works the tree list
// while it waits, a navigator callback or a host event ends its loop from
// outside, its unmap, destroy and rebuild hooks run, and the application's
// event loop serves the steps that come after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/error.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "tree_fixture.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::TreeTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs scripted dialogs through the host toolkit and checks what ends their loops, which hooks run
// and in what order, and which dialog serves each step. The fixture builds one dialog whose hooks
// write to a shared event log and publish the dialog handle from setup until unmap, so that code
// outside the dialog can end its loop. Steps are queued before the dialog is shown, because
// showing it returns only once it has an answer. The tests then compare that answer, the log and
// the variables bound to the entries. Script lines are also parsed alone, and a console driver
// takes a turn.
MT_dialog_attrs_s modeless() {
  MT_dialog_attrs_s attrs;
  attrs.flags = MT_DLG_FLAG_MODELESS;
  return attrs;
}

// A create-like dialog: a type menu and a name, with the ready, unmap,
// destroy and rebuild hooks logged and the dialog handle kept while it is up.
class ModelessDialogTest : public TreeTest {
 protected:
  ModelessDialogTest() {
    type_menu = d.options(MT_KIND_OPTION_MENU, "Type", &type, {"mill_planar", "mill_contour", "drill"});
    d.text("Name", &name);
    // Setup comes before the scripted steps, so the handle is there when a tree list callback
    // wants it. The open state is sampled here because it tells the two kinds apart: "no" for a
    // modeless dialog, "yes" for a modal one.
    d.hook(MT_KIND_SETUP_HOOK, [this](DLG_cb_data_s* cb, MT_call_data_s*) {
      handle = cb->dialog;
      events.push_back(std::string("ready, second kind open: ") + (MT_is_dialog_open() ? "yes" : "no"));
      return 1;
    });
    // Unmap is logged before destroy, and the handle is dropped at this earlier point: non-null
    // means the dialog is still up.
    d.hook(MT_KIND_UNMAP_HOOK, [this](DLG_cb_data_s*, MT_call_data_s*) {
      events.push_back("unmap");
      handle = nullptr;
      return 1;
    });
    d.hook(MT_KIND_DESTROY_HOOK, [this](DLG_cb_data_s*, MT_call_data_s*) {
      events.push_back("destroy");
      return 1;
    });
    d.hook(MT_KIND_REBUILD_HOOK, [this](DLG_cb_data_s* cb, MT_call_data_s* call) {
      events.push_back("rebuild " + std::to_string(call->reason));
      // Reason 1 is logged and the loop goes on; another reason ends it, so "rebuild 2" makes
      // show() return 0.
      if (call->reason != 1) mtEndEventLoop(cb->dialog, 0);
      return 1;
    });
    // A braced list is evaluated left to right, so PROGRAM is added first and rows[1] is
    // CAVITY_MILL, the row the rename tests use.
    rows = {add(nullptr, "PROGRAM"), add(nullptr, "CAVITY_MILL")};
  }
  int show() {
    MT_dialog_attrs_s attrs = modeless();
    return d.show("Create Operation", "Choose type", &attrs);
  }

  DialogBuilder d;
  // Bound to the option menu as a zero-based index into its options: choosing "drill" stores 2.
  int type = 0;
  // The entry's number in the dialog, used to attach callbacks and to address the menu; the chosen
  // option is in type.
  int type_menu = 0;
  std::string name = "OPERATION";
  MT_dialog_s* handle = nullptr;
  std::vector<std::string> events;
  std::vector<TL_item_s*> rows;
};

TEST_F(ModelessDialogTest, NavigatorCallbackEndsTheDialogThatWaitsBesideIt) {
  // The navigator's rename runs a callback that ends the create dialog's
  // loop from outside, as a terminate request of the navigator does.
  node(rows[1])->on_end_edit = [this](const char*) {
    // A failed ASSERT leaves only this lambda, not the test, but it does keep a null handle from
    // mtEndEventLoop, which throws on one.
    ASSERT_NE(handle, nullptr);
    mtEndEventLoop(handle, -101);
  };
  // The click leaves the dialog waiting; the rename fires on_end_edit, whose -101 becomes the
  // result of show(). No step answers the dialog itself.
  ui.set("Name", "ROUGH").script("click PROGRAM\nrename CAVITY_MILL CAVITY_ROUGH");

  EXPECT_EQ(show(), -101);

  EXPECT_THAT(events, ElementsAre("ready, second kind open: no", "unmap", "destroy"))
      << "a modeless dialog is no dialog of the second kind, and it is taken down once";
  EXPECT_EQ(name, "ROUGH") << "an answer other than Back or Cancel stores the values";
  // The new name comes before the old one in the log line.
  EXPECT_THAT(log.starting("endedit"), ElementsAre("endedit CAVITY_ROUGH CAVITY_MILL"));
  EXPECT_EQ(TL_ask_selected_count(list), 1) << "the click beside the dialog reached the tree list";
  EXPECT_FALSE(MT_is_dialog_open());
  EXPECT_TRUE(host::open_dialogs().empty());
}

TEST_F(ModelessDialogTest, ModalDialogsCountAsSecondKindAndRunTheSameHooks) {
  ui.cancel();
  // Without attributes the same dialog is modal, so MT_is_dialog_open() is already true in the
  // setup hook.
  EXPECT_EQ(d.show("Edit CAVITY_MILL"), MT_ANSWER_CANCEL);
  EXPECT_THAT(events, ElementsAre("ready, second kind open: yes", "unmap", "destroy"));
}

TEST_F(ModelessDialogTest, CallsOnADialogThatIsGoneAreRefusedAndChangeNothing) {
  MT_dialog_s* kept = nullptr;
  d.hook(MT_KIND_SHOW_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // A second copy of the handle is needed because the fixture's own is nulled at unmap, and this
    // test wants the stale pointer.
    kept = cb->dialog;
    return 1;
  });
  ui.ok();
  ASSERT_EQ(show(), MT_ANSWER_OK);
  ASSERT_NE(kept, nullptr);
  const char* labels[] = {"a", "b"};
  struct Case {
    const char* what;
    // Holding each call in a function delays it until the try block below, so one case that fails
    // does not keep the others from running.
    std::function<void()> call;
  } cases[] = {
      {"end the loop of a gone dialog", [&] { mtEndEventLoop(kept, -3); }},
      {"end the loop of no dialog", [&] { mtEndEventLoop(nullptr, -3); }},
      {"change the options of a gone dialog", [&] { MT_change_option_menu_options(kept, type_menu, 2, labels); }},
      {"ask the options of a gone dialog", [&] { MT_ask_option_menu_options(kept, type_menu); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), MT_ERROR_USAGE) << c.what;
      EXPECT_THAT(e.message(), HasSubstr("not up")) << c.what;
    }
  }
  EXPECT_EQ(type, 0);
}

TEST_F(ModelessDialogTest, RebuildRequestReachesEveryDialogUpInnermostFirst) {
  // The create dialog opens an object dialog beside it (a modal one).
  int edit_answer = 0;
  int press = d.add(MT_KIND_BUTTON, "Edit");
  d.on(press, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    DialogBuilder edit;
    // This hook only logs, so both rebuild requests leave the edit dialog up and the scripted
    // cancel is what closes it.
    edit.hook(MT_KIND_REBUILD_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
      events.push_back("edit rebuild " + std::to_string(call->reason));
      return 1;
    });
    // The button's handler stays in this call while the edit dialog is up, so the create dialog's
    // loop cannot return before it.
    edit_answer = edit.show("Edit CAVITY_MILL");
    return 1;
  });
  // Reason 1 is passed over by the create dialog's hook; reason 2 ends its
  // loop, which takes effect once the object dialog in front of it is gone.
  ui.press("Edit").rebuild(1).rebuild(2).cancel();

  EXPECT_EQ(show(), 0);
  EXPECT_EQ(edit_answer, MT_ANSWER_CANCEL);
  // The edit dialog has a builder of its own without the fixture's hooks, hence no "ready",
  // "unmap" or "destroy" from it.
  EXPECT_THAT(events, ElementsAre("ready, second kind open: no", "edit rebuild 1", "rebuild 1", "edit rebuild 2",
                                  "rebuild 2", "unmap", "destroy"));
  EXPECT_EQ(MT_request_dialog_rebuild(2), 0) << "with no dialog up nobody is asked";
}

TEST_F(ModelessDialogTest, StepForTheDialogBehindIsDoneThereWhileTheFrontOneWaits) {
  bool second_kind_open_at_change = false;
  d.on(type_menu, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // True only because of the modal edit dialog in front; the modeless dialog alone gives false.
    second_kind_open_at_change = MT_is_dialog_open();
    // Asked for while the edit dialog still waits in front: the loop ends with 10003 once "ok" has
    // closed that one.
    mtEndEventLoop(cb->dialog, 10003);
    return 1;
  });
  int press = d.add(MT_KIND_BUTTON, "Edit");
  d.on(press, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    DialogBuilder edit;
    edit.add(MT_KIND_LABEL, "Cavity Mill");
    EXPECT_EQ(edit.show("Edit CAVITY_MILL"), MT_ANSWER_OK);
    return 1;
  });
  // The "in" prefix sends the set step to the dialog of that title; the bare "ok" goes to the one
  // in front.
  ui.press("Edit").script("in \"Create Operation\" set Type drill\nok");

  EXPECT_EQ(show(), 10003);
  EXPECT_TRUE(second_kind_open_at_change) << "the object dialog was up when the type changed";
  EXPECT_EQ(type, 2);
}

TEST_F(ModelessDialogTest, StepForADialogThatIsNotUpIsRefused) {
  ui.script("in \"Create Tool\" set Name T1");
  EXPECT_THROW(show(), host::UsageError);
  ui.cancel();
  // Had the refused step stayed at the head of the queue, this second show() would throw again
  // instead of reaching the cancel.
  EXPECT_EQ(show(), MT_ANSWER_CANCEL) << "the dialog is still usable";
}

TEST_F(ModelessDialogTest, ApplicationEventLoopServesGesturesUntilTheNextDialogStep) {
  int served = 0;
  // The first ok answers the first show(). The click, the rebuild and the host event are left for
  // the event loop, and the last two steps for the second show().
  ui.ok().script("click CAVITY_MILL\nrebuild 2")
      .run("a host event", [&] { ++served; })
      .set("Name", "NEXT")
      .ok();
  ASSERT_EQ(show(), MT_ANSWER_OK);

  UI_APP_event_loop();

  EXPECT_EQ(TL_ask_selected_count(list), 1);
  EXPECT_EQ(served, 1);
  EXPECT_EQ(ui.pending(), 2u) << "the steps for the next dialog wait for it";
  ASSERT_EQ(show(), MT_ANSWER_OK);
  EXPECT_EQ(name, "NEXT");
  UI_APP_event_loop();  // nothing left: returns at once
}

TEST(ScriptTargetTest, InPrefixNamesTheDialogAndRoundTrips) {
  struct Case {
    const char* line;
    // Empty when the line has no "in" prefix.
    const char* target;
    host::Action::Verb verb;
    // Quotes appear where a text holds a blank, as in the file path, which is given without them;
    // a single word such as Edit stays bare.
    const char* text;  // to_string
  } cases[] = {
      {"in \"Create Operation\" set Type \"Browse ...\"", "Create Operation", host::Action::Verb::Set,
       "in \"Create Operation\" set Type \"Browse ...\""},
      {"in Edit cancel", "Edit", host::Action::Verb::Cancel, "in Edit cancel"},
      {"balloon @4 FLOOR_FINISH", "", host::Action::Verb::Balloon, "balloon @4 FLOOR_FINISH"},
      {"file /parts/templates/mill planar.prt", "", host::Action::Verb::File,
       "file \"/parts/templates/mill planar.prt\""},
      {"suppress", "", host::Action::Verb::Suppress, "suppress"},
      {"rebuild 2", "", host::Action::Verb::Rebuild, "rebuild 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto action = host::parse_action(c.line, &error);
    ASSERT_TRUE(action) << c.line << ": " << error;
    EXPECT_EQ(action->target, c.target) << c.line;
    EXPECT_EQ(action->verb, c.verb) << c.line;
    EXPECT_EQ(host::to_string(*action), c.text);
    // The printed form is parsed once more, so a selector or value that quoting had altered would
    // show up here.
    auto again = host::parse_action(host::to_string(*action), &error);
    ASSERT_TRUE(again) << c.text;
    EXPECT_EQ(again->selector, action->selector) << c.text;
    EXPECT_EQ(again->value, action->value) << c.text;
  }
  // In turn: no title, no action after the title, a second prefix, an unknown verb, and a balloon
  // without its text.
  for (const char* bad : {"in", "in Edit", "in Edit in Other ok", "in Edit frobnicate", "balloon @4"}) {
    std::string error;
    EXPECT_FALSE(host::parse_action(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace

namespace {

TEST_F(ModelessDialogTest, ConsoleServesNavigatorStepsBesideTheDialog) {
  node(rows[1])->on_end_edit = [this](const char*) { mtEndEventLoop(handle, -101); };
  // No line answers the dialog; the rename's callback ends it.
  std::istringstream in("click PROGRAM\nrename CAVITY_MILL CAVITY_ROUGH\n");
  std::ostringstream out;
  host::ConsoleDriver console(in, out, true);
  ctx().setDriver(console);
  const int answer = show();
  // The console is a local of this test, so the scripted driver is put back before it goes out of
  // scope, and before the checks.
  ctx().setDriver(ui);
  EXPECT_EQ(answer, -101);
  EXPECT_THAT(out.str(), HasSubstr("--> Create Operation: answer -101"));
  EXPECT_THAT(events, ElementsAre("ready, second kind open: no", "unmap", "destroy"));
}

}  // namespace
