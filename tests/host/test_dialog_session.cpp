// The modal item dialog engine: widget values against bound storage, the
// hooks of the dialog, buttons, refused steps, option menus and pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/error.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared base for the dialog tests. User steps are queued on ui before show is called, because
// show runs the whole dialog and returns only with its answer; a test therefore observes the
// running dialog from callbacks and reads the outcome afterwards from bound variables and
// ui.dialogs().
class DialogSessionTest : public HostTest {
 protected:
  // Builds a step without queueing it, so that case tables can hold steps as data and hand them to
  // ui.then later. The empty defaults suit closing verbs such as Ok, which name no entry and carry
  // no value.
  host::Action step(host::Action::Verb verb, std::string selector = {}, std::string value = {}) {
    host::Action a;
    a.verb = verb;
    a.selector = std::move(selector);
    a.value = std::move(value);
    return a;
  }
};

// The value-changed callback runs between the edit and the close, which is the moment when widget
// and storage differ: the widget already holds 0.01 while intol is still 0.03. Only after show
// returns do both read 0.01.
TEST_F(DialogSessionTest, WidgetValuesReachStorageOnlyWhenTheDialogCloses) {
  double intol = 0.03;
  int gouge = 0;
  std::string name = "CAVITY_MILL";
  DialogBuilder d;
  int intol_index = d.real("Intol", &intol);
  d.integer(MT_KIND_TOGGLE, "Gouge Checking", &gouge);
  d.text("Name", &name);
  // Starting at -1, a number not expected below, makes the checks fail if the callback is never
  // run.
  double storage_in_callback = -1, widget_in_callback = -1, call_value = -1;
  d.on(intol_index, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s* call) {
    storage_in_callback = intol;
    widget_in_callback = mtAskItemReal(cb->dialog, cb->index);
    call_value = call->real_value;
    return 1;
  });

  ui.set("Intol", 0.01).set("Gouge Checking", "on").set("Name", "FLOOR FINISH").ok();
  EXPECT_EQ(d.show("Edit"), MT_ANSWER_OK);

  EXPECT_DOUBLE_EQ(storage_in_callback, 0.03);
  EXPECT_DOUBLE_EQ(widget_in_callback, 0.01);
  EXPECT_DOUBLE_EQ(call_value, 0.01);
  EXPECT_DOUBLE_EQ(intol, 0.01);
  EXPECT_EQ(gouge, 1);
  EXPECT_EQ(name, "FLOOR FINISH");
}

// The closing verb alone decides whether the edit from 3 to 5 reaches levels: Ok and Apply store
// 5, Back and Cancel leave 3.
TEST_F(DialogSessionTest, OnlyBackAndCancelLeaveStorageAlone) {
  struct Case {
    host::Action::Verb verb;
    int answer;
    bool stored;
  };
  const Case cases[] = {
      {host::Action::Verb::Ok, MT_ANSWER_OK, true},
      {host::Action::Verb::Apply, MT_ANSWER_APPLY, true},
      {host::Action::Verb::Back, MT_ANSWER_BACK, false},
      {host::Action::Verb::Cancel, MT_ANSWER_CANCEL, false},
  };
  for (const auto& c : cases) {
    // Storage and builder are made anew for each case; a 5 left over from the Ok case would
    // otherwise spoil the Back and Cancel cases, which expect 3.
    int levels = 3;
    DialogBuilder d;
    d.integer(MT_KIND_INTEGER, "Levels", &levels);
    ui.set("Levels", "5").then(step(c.verb));
    EXPECT_EQ(d.show("Levels"), c.answer);
    EXPECT_EQ(levels, c.stored ? 5 : 3) << "answer " << c.answer;
  }
}

// Covers the two explicit transfers: mtUpdateItemValues loads the widgets from storage, and
// MT_update_dialog_data writes the widgets to storage. Neither ends the dialog, so further steps
// can follow, and a later Cancel does not undo what was already transferred.
TEST_F(DialogSessionTest, CallbacksMoveValuesBetweenWidgetsAndStorageOnRequest) {
  double stock = 1.0;
  DialogBuilder d;
  d.real("Stock", &stock);
  int reload = d.add(MT_KIND_BUTTON, "Reload");
  d.on(reload, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    stock = 4.0;  // the model changed behind the dialog
    // Assigning stock alone does not change what the widget holds; this call replaces the typed 2
    // with 4, which is the value recorded at close.
    mtUpdateItemValues(cb->dialog);
    return 1;
  });
  int store = d.add(MT_KIND_BUTTON, "Store Now");
  d.on(store, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    MT_update_dialog_data(cb->dialog);
    return 1;
  });

  // Cancel stores nothing, so stock ends at 4 because the callback assigned it, not because of the
  // closing step.
  ui.set("Stock", 2.0).press("Reload").cancel();
  d.show("Stock");
  EXPECT_DOUBLE_EQ(stock, 4.0);
  EXPECT_EQ(ui.dialogs().back().closed("Stock")->value, "4");

  // Storage still holds 4 from the first showing. 2.5 is typed and stored by the button, then 3 is
  // typed and dropped by Cancel, which leaves 2.5.
  ui.set("Stock", 2.5).press("Store Now").set("Stock", 3.0).cancel();
  d.show("Stock");
  EXPECT_DOUBLE_EQ(stock, 2.5) << "stored on request, then the cancelled change is dropped";
}

// An OK hook that returns 0 refuses the close and the dialog goes on taking steps. The same hook
// guards Apply as well and learns from int_value which answer is being tried.
TEST_F(DialogSessionTest, RefusingOkHookKeepsTheDialogOpen) {
  double intol = 0.03;
  bool accept = false;
  std::vector<int> hook_answers;
  std::vector<double> storage_seen;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    hook_answers.push_back(call->int_value);
    // Sampling storage here fixes the order of the close: even on the accepted third try the hook
    // still sees 0.03, so the widget values are stored only after the hook has agreed.
    storage_seen.push_back(intol);
    return accept ? 1 : 0;
  });
  int allow = d.add(MT_KIND_BUTTON, "Allow");
  d.on(allow, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    accept = true;
    return 1;
  });

  // OK and Apply are refused while accept is false, which gives two refusals; pressing Allow flips
  // the flag, and the last OK closes. The typed 0.01 survives both refusals in the widget.
  ui.set("Intol", 0.01).ok().apply().press("Allow").ok();
  EXPECT_EQ(d.show("Tolerances"), MT_ANSWER_OK);
  EXPECT_THAT(hook_answers, ElementsAre(MT_ANSWER_OK, MT_ANSWER_APPLY, MT_ANSWER_OK));
  EXPECT_THAT(storage_seen, ElementsAre(0.03, 0.03, 0.03)) << "a refused close stores nothing";
  EXPECT_DOUBLE_EQ(intol, 0.01);
  EXPECT_EQ(ui.dialogs().back().refusals, 2);
  // An empty queue shows that the refused steps were used up too, and that the dialog did not
  // close before the last OK.
  EXPECT_EQ(ui.pending(), 0u);
}

// OK hooks run in the order they were added, and the first one to return 0 stops the rest. A hook
// with side effects that belong to the close can therefore sit behind the checks.
TEST_F(DialogSessionTest, OkHooksAfterARefusalDoNotRun) {
  std::vector<std::string> events;
  bool refuse = true;
  DialogBuilder d;
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back("check");
    return refuse ? 0 : 1;
  });
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back("closing");
    return 1;
  });
  int allow = d.add(MT_KIND_BUTTON, "Allow");
  d.on(allow, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    refuse = false;
    return 1;
  });
  // The first OK is refused by the check; the second passes it.
  ui.ok().press("Allow").ok();
  EXPECT_EQ(d.show("Checks"), MT_ANSWER_OK);
  // The refused OK contributes only the first "check"; the second OK runs both hooks, so "closing"
  // appears once.
  EXPECT_THAT(events, ElementsAre("check", "check", "closing"));
}

// A refused OK leaves the dialog open with its edit pending, and Cancel can still end it. Cancel
// does not ask the OK hook, which would refuse again here, but runs the close hook and drops the
// typed 0.02.
TEST_F(DialogSessionTest, CancelAfterARefusalRunsTheCloseHooksNotTheOkHooks) {
  double intol = 0.03;
  std::vector<std::string> events;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back("ok hook");
    return 0;
  });
  d.hook(MT_KIND_CLOSE_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back("close hook");
    return 1;
  });
  ui.set("Intol", 0.02).ok().cancel();
  EXPECT_EQ(d.show("Tolerances"), MT_ANSWER_CANCEL);
  EXPECT_THAT(events, ElementsAre("ok hook", "close hook"));
  EXPECT_DOUBLE_EQ(intol, 0.03);
  EXPECT_EQ(ui.dialogs().back().refusals, 1);
}

// The hooks are registered in a different order from the one expected, so the sequence must come
// from the stage of opening and not from the order of registration.
TEST_F(DialogSessionTest, OpeningFiresCreationThenShowThenSetUpOnce) {
  int levels = 1;
  double depth = 2.0;
  std::vector<std::string> events;
  // Makes a callback that logs the given text. The text is captured by copy because the parameter
  // is gone once record returns, while events is captured by reference so that the callbacks share
  // one log.
  auto record = [&](std::string what) {
    return [&events, what](DLG_cb_data_s* cb, MT_call_data_s* call) {
      // Only item creation adds the entry index. The dialog's own created hook is expected without
      // a suffix, so its call must arrive with a different reason.
      events.push_back(what + (call->reason == MT_REASON_CREATED ? "@" + std::to_string(cb->index) : ""));
      return 1;
    };
  };
  DialogBuilder d;
  d.hook(MT_KIND_SETUP_HOOK, record("setup"));
  d.hook(MT_KIND_SHOW_HOOK, record("show"));
  // Hooks take up entry indices too: set-up is 0 and show is 1, so Levels becomes 2 and Depth 3,
  // as in "created@2" and "created@3".
  int a = d.integer(MT_KIND_INTEGER, "Levels", &levels);
  int b = d.real("Depth", &depth);
  d.on(a, MT_REASON_CREATED, record("created"));
  d.on(b, MT_REASON_CREATED, record("created"));
  d.hook(MT_KIND_CREATED_HOOK, record("dialog created"));

  ui.set("Levels", "2").set("Depth", "3").ok();
  d.show("Cut Levels");
  EXPECT_THAT(events, ElementsAre("dialog created", "created@2", "created@3", "show", "setup"))
      << "value changes do not fire the set-up hooks again";
}

// A set-up hook may end the dialog before a step is asked for, and the number given to
// mtEndEventLoop becomes the result of show. No step is queued, so the dialog has to answer from
// the hook alone.
TEST_F(DialogSessionTest, EndingFromASetUpHookNeverWaitsForTheUser) {
  DialogBuilder d;
  d.add(MT_KIND_LABEL, "Nothing to edit");
  d.hook(MT_KIND_SETUP_HOOK, [](DLG_cb_data_s* cb, MT_call_data_s*) {
    mtEndEventLoop(cb->dialog, 3);
    return 1;
  });
  EXPECT_EQ(d.show("Empty"), 3);  // the queue is empty: the driver was never asked
}

// After the entry's own value-changed callback comes the dialog-wide hook, once per change.
// Hovering changes no value and so reaches only the hover callback.
TEST_F(DialogSessionTest, ValueChangedHookRunsAfterEveryValueChange) {
  double intol = 0.03;
  int gouge = 0;
  std::vector<std::string> events;
  DialogBuilder d;
  int i = d.real("Intol", &intol);
  int t = d.integer(MT_KIND_TOGGLE, "Gouge", &gouge);
  for (int index : {i, t}) {
    // The callback takes its index from cb and not from the loop variable, which no longer exists
    // when the dialog runs.
    d.on(index, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
      events.push_back("changed @" + std::to_string(cb->index));
      return 1;
    });
    d.on(index, MT_REASON_HOVER, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
      events.push_back("hover @" + std::to_string(cb->index));
      return 1;
    });
  }
  d.hook(MT_KIND_VALUE_CHANGED_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    // The dialog-wide hook is shared by the entries, so it reads which one changed from the call
    // data.
    events.push_back("change hook @" + std::to_string(call->index));
    return 1;
  });
  // Registered only to show that it stays silent: neither the value changes nor the final OK may
  // add "apply hook" to the log.
  d.hook(MT_KIND_APPLY_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back("apply hook");
    return 1;
  });
  ui.set("Intol", 0.02).press("Gouge").hover("Intol").ok();
  d.show("Tolerances");
  EXPECT_THAT(events, ElementsAre("changed @0", "change hook @0", "changed @1", "change hook @1", "hover @0"))
      << "value changes never apply the dialog";
  EXPECT_EQ(gouge, 1) << "pressing a toggle flips it";
}

// Ok and Apply both store values, but only Apply runs the apply hook, so work that must follow
// each kind of accepted close does not belong in that hook alone.
TEST_F(DialogSessionTest, ApplyHookRunsOnlyOnApply) {
  struct Case {
    host::Action::Verb verb;
    int answer;
    int apply_runs;
  };
  const Case cases[] = {
      {host::Action::Verb::Ok, MT_ANSWER_OK, 0},
      {host::Action::Verb::Apply, MT_ANSWER_APPLY, 1},
      {host::Action::Verb::Back, MT_ANSWER_BACK, 0},
      {host::Action::Verb::Cancel, MT_ANSWER_CANCEL, 0},
  };
  for (const auto& c : cases) {
    int levels = 3;
    int apply_runs = 0;
    DialogBuilder d;
    d.integer(MT_KIND_INTEGER, "Levels", &levels);
    d.hook(MT_KIND_APPLY_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
      EXPECT_EQ(call->int_value, MT_ANSWER_APPLY);
      ++apply_runs;
      return 1;
    });
    ui.set("Levels", "5").then(step(c.verb));
    EXPECT_EQ(d.show("Levels"), c.answer);
    EXPECT_EQ(apply_runs, c.apply_runs) << "answer " << c.answer;
  }
}

// The apply hook is added before the OK hook, yet it runs last: first the check, then the storing,
// then the apply hook. That is why it finds 0.5 in the widget and in storage alike.
TEST_F(DialogSessionTest, ApplyHookRunsAfterTheOkHooksAcceptedTheApply) {
  double intol = 0.03;
  bool accept = false;
  std::vector<std::string> events;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.hook(MT_KIND_APPLY_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // std::to_string prints a double with six decimals, hence 0.500000 in the expected text.
    events.push_back("apply: widget " + std::to_string(mtAskItemReal(cb->dialog, 0)) + ", storage " +
                     std::to_string(intol));
    return 0;  // not read: the Apply was accepted already
  });
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    events.push_back(accept ? "check passes" : "check refuses");
    return accept ? 1 : 0;
  });
  int allow = d.add(MT_KIND_BUTTON, "Allow");
  d.on(allow, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    accept = true;
    return 1;
  });

  // The first Apply stops at the refusing check and never reaches the apply hook; after Allow the
  // second one passes, so the apply text is logged once.
  ui.set("Intol", 0.5).apply().press("Allow").apply();
  EXPECT_EQ(d.show("Tolerances"), MT_ANSWER_APPLY);
  EXPECT_THAT(events, ElementsAre("check refuses", "check passes", "apply: widget 0.500000, storage 0.500000"))
      << "a refused Apply applies nothing; an accepted one applies once, after the checks";
  EXPECT_EQ(ui.dialogs().back().refusals, 1);
}

// An Apply hook that ends the event loop gives the dialog that answer (the
// create dialogs' Apply ends with its own code, to show the dialog again).
TEST_F(DialogSessionTest, ApplyHookThatEndsTheLoopGivesTheAnswer) {
  constexpr int kShowAgain = 10001;
  for (bool ends : {false, true}) {
    int levels = 3;
    DialogBuilder d;
    d.integer(MT_KIND_INTEGER, "Levels", &levels);
    d.hook(MT_KIND_APPLY_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
      // Ending the loop here replaces the Apply answer but does not take back the storing, so a
      // caller that gets kShowAgain must treat the values as already applied.
      if (ends) mtEndEventLoop(cb->dialog, kShowAgain);
      return 1;
    });
    ui.set("Levels", "5").apply();
    EXPECT_EQ(d.show("Levels"), ends ? kShowAgain : MT_ANSWER_APPLY);
    EXPECT_EQ(levels, 5) << "the values are applied either way";
  }
}

// A button with no activated callback closes the dialog by itself, and the answer is its entry
// index: Intol is 0, the separator 1 and Cut Method 2. Inserting an entry before the button
// therefore changes the answer.
TEST_F(DialogSessionTest, ButtonWithoutCallbackEndsWithItsIndex) {
  double intol = 0.03;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.add(MT_KIND_SEPARATOR);
  d.add(MT_KIND_BUTTON, "Cut Method");
  ui.set("Intol", 0.05).press("Cut Method");
  EXPECT_EQ(d.show("Cavity Mill"), 2);
  EXPECT_EQ(ui.dialogs().back().answer, 2);
}

// Once a button has an activated callback, pressing it no longer closes the dialog; returning 1
// simply goes on. The first press leaves it open, and the second ends it with 7 through
// mtEndEventLoop.
TEST_F(DialogSessionTest, ButtonWithCallbackEndsOnlyWhenTheCallbackSaysSo) {
  int presses = 0;
  DialogBuilder d;
  int button = d.add(MT_KIND_BUTTON, "Generate");
  d.on(button, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    if (++presses == 2) mtEndEventLoop(cb->dialog, 7);
    return 1;
  });
  d.add(MT_KIND_BUTTON, "Unused");
  // No closing step: the dialog must end by itself after the second press.
  ui.press("Generate").press("Generate");
  EXPECT_EQ(d.show("Generate"), 7);
  EXPECT_EQ(presses, 2);
}

// A step an entry cannot take is raised out of show as a UsageError whose text names the reason.
// It is not skipped, so a wrong script cannot pass unnoticed.
TEST_F(DialogSessionTest, EntriesThatCannotTakeAStepRefuseIt) {
  struct Case {
    const char* name;
    // More than one step is possible because some refusals depend on an earlier one: switching Use
    // Wall Stock off first makes Wall Stock insensitive.
    std::vector<host::Action> steps;
    const char* reason;
  };
  const Case cases[] = {
      {"insensitive entry", {step(host::Action::Verb::Set, "Stock", "1")}, "insensitive"},
      {"hidden entry", {step(host::Action::Verb::Set, "Floor Stock", "1")}, "hidden"},
      {"made insensitive by a callback",
       {step(host::Action::Verb::Set, "Use Wall Stock", "off"), step(host::Action::Verb::Set, "Wall Stock", "1")},
       "insensitive"},
      {"insensitive button", {step(host::Action::Verb::Press, "Locked")}, "insensitive"},
      {"label takes no value", {step(host::Action::Verb::Set, "Remarks", "x")}, "no value"},
      {"not a number", {step(host::Action::Verb::Set, "Wall Stock", "1.0mm")}, "not a number"},
      {"not on or off", {step(host::Action::Verb::Set, "Use Wall Stock", "maybe")}, "on or off"},
      {"no such entry", {step(host::Action::Verb::Set, "Nope", "1")}, "no entry"},
      {"value cannot be pressed", {step(host::Action::Verb::Press, "Wall Stock")}, "cannot be pressed"},
  };
  for (const auto& c : cases) {
    double stock = 0, floor_stock = 0, wall_stock = 0;
    int use_wall = 1;
    DialogBuilder d;
    d.real("Stock", &stock);
    // The indices 0 and 1 used here and below follow from the order in which Stock and Floor Stock
    // are added; entries put before them would move the flags to the wrong fields.
    d[0].sensitive = false;
    d.real("Floor Stock", &floor_stock);
    d[1].visible = false;
    int use = d.integer(MT_KIND_TOGGLE, "Use Wall Stock", &use_wall);
    int wall = d.real("Wall Stock", &wall_stock);
    d.on(use, MT_REASON_VALUE_CHANGED, [wall](DLG_cb_data_s* cb, MT_call_data_s* call) {
      // For "off" the int value is 0, so the wall entry is made insensitive; its index is captured
      // by copy when the callback is set.
      mtChangeItemSensitivity(cb->dialog, wall, call->int_value != 0);
      return 1;
    });
    d.add(MT_KIND_LABEL, "Remarks");
    d.add(MT_KIND_BUTTON, "Locked");
    d[d.count() - 1].sensitive = false;

    for (const auto& s : c.steps) ui.then(s);
    try {
      d.show("Stock");
      ADD_FAILURE() << c.name << ": the step was taken";
    } catch (const host::UsageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.name;
    }
    // The refused step must leave the queue as well, or it would be replayed in the next case.
    EXPECT_EQ(ui.pending(), 0u) << c.name;
    // The three variables start at 0 and the table tries to store nothing but 1 in them, so a sum
    // of 0 means that none was written.
    EXPECT_EQ(stock + floor_stock + wall_stock, 0.0) << c.name << ": nothing stored";
  }
}

// Typed text must be a plain decimal number from its first to its last character and must fit the
// field; otherwise show raises an error and no entry is stored. Malformed text and numbers out of
// range get different messages, which are compared in full.
TEST_F(DialogSessionTest, NumberFieldsTakeOnlyWhatTheyCanHold) {
  struct Case {
    const char* entry;
    const char* typed;
    double stored;        // when taken
    const char* refusal;  // when refused: the whole message
  };
  // Borderline spellings are split by whether a digit is present: "+.5" and "7." are taken, "." is
  // not. A value too small for a double, 1e-400, is refused as out of range instead of becoming 0.
  // For Levels, 2147483647 is the largest int and one more is refused.
  const Case cases[] = {
      {"Intol", "0.25", 0.25, nullptr},
      {"Intol", "-1.5e-3", -0.0015, nullptr},
      {"Intol", "+.5", 0.5, nullptr},
      {"Intol", "7.", 7.0, nullptr},
      {"Intol", "1.7976931348623157e308", 1.7976931348623157e308, nullptr},
      {"Intol", "nan", 0, "\"nan\" is not a number for \"Intol\""},
      {"Intol", "NaN", 0, "\"NaN\" is not a number for \"Intol\""},
      {"Intol", "-nan", 0, "\"-nan\" is not a number for \"Intol\""},
      {"Intol", "inf", 0, "\"inf\" is not a number for \"Intol\""},
      {"Intol", "+INF", 0, "\"+INF\" is not a number for \"Intol\""},
      {"Intol", "-Infinity", 0, "\"-Infinity\" is not a number for \"Intol\""},
      {"Intol", "0x1p3", 0, "\"0x1p3\" is not a number for \"Intol\""},
      {"Intol", "0X10", 0, "\"0X10\" is not a number for \"Intol\""},
      {"Intol", "1e", 0, "\"1e\" is not a number for \"Intol\""},
      {"Intol", ".", 0, "\".\" is not a number for \"Intol\""},
      {"Intol", " 1", 0, "\" 1\" is not a number for \"Intol\""},
      {"Intol", "", 0, "\"\" is not a number for \"Intol\""},
      {"Intol", "1e400", 0, "\"1e400\" is out of range for \"Intol\""},
      {"Intol", "-1e400", 0, "\"-1e400\" is out of range for \"Intol\""},
      {"Intol", "1e-400", 0, "\"1e-400\" is out of range for \"Intol\""},
      {"Levels", "-12", -12, nullptr},
      {"Levels", "+7", 7, nullptr},
      {"Levels", "2147483647", 2147483647, nullptr},
      {"Levels", "2147483648", 0, "\"2147483648\" is out of range for \"Levels\""},
      {"Levels", "1.0", 0, "\"1.0\" is not an integer for \"Levels\""},
      {"Levels", "1e3", 0, "\"1e3\" is not an integer for \"Levels\""},
      {"Levels", "0x10", 0, "\"0x10\" is not an integer for \"Levels\""},
      {"Levels", "nan", 0, "\"nan\" is not an integer for \"Levels\""},
      {"Colour", "0", 0, nullptr},
      {"Colour", "15", 15, nullptr},
      {"Colour", "16", 0, "\"16\" is out of range for \"Colour\": it takes 0 to 15"},
      {"Colour", "-1", 0, "\"-1\" is out of range for \"Colour\": it takes 0 to 15"},
  };
  for (const auto& c : cases) {
    // 99 is not a stored value in the table, so an accepted field that was left unwritten is
    // noticed as well as a refused one that was written.
    double intol = 99;
    int levels = 99, colour = 99;
    DialogBuilder d;
    d.real("Intol", &intol);
    d.integer(MT_KIND_INTEGER, "Levels", &levels);
    int bounded = d.integer(MT_KIND_INTEGER, "Colour", &colour);
    // Only Colour gets limits, and they are inclusive: 0 and 15 are taken, -1 and 16 refused. The
    // refusal also states the permitted range, which the message for Levels lacks.
    d[bounded].lower = 0;
    d[bounded].upper = 15;
    ui.set(c.entry, c.typed);
    if (c.refusal) {
      try {
        d.show("Numbers");
        ADD_FAILURE() << c.entry << " took \"" << c.typed << "\"";
      } catch (const host::UsageError& e) {
        EXPECT_STREQ(e.what(), c.refusal);
      }
      EXPECT_EQ(ui.dialogs().back().at_close.size(), 0u) << "the dialog never closed";
      EXPECT_EQ(intol + levels + colour, 3 * 99) << c.entry << " \"" << c.typed << "\": nothing stored";
      // show has already thrown, so no OK is queued; it would be left over for the next case.
      continue;
    }
    ui.ok();
    EXPECT_EQ(d.show("Numbers"), MT_ANSWER_OK);
    // The names are wrapped in std::string because comparing two const char pointers would compare
    // addresses, not text.
    const double stored = std::string(c.entry) == "Intol" ? intol : std::string(c.entry) == "Levels" ? levels : colour;
    EXPECT_DOUBLE_EQ(stored, c.stored) << c.entry << " \"" << c.typed << "\"";
  }
}

// A choice can be given by label, without regard to case, or by zero-based index. With three
// options the indices 0 to 2 are valid; 3 and -1 are refused, and "1st" is not read as 1.
TEST_F(DialogSessionTest, OptionMenuTakesALabelOrAnIndex) {
  struct Case {
    const char* value;
    int chosen;  // -1: refused
  };
  const Case cases[] = {
      {"Zig Zag", 1}, {"follow part", 2}, {"Zig", 0},    {"2", 2},   {"0", 0},
      {"3", -1},      {"-1", -1},         {"Spiral", -1}, {"1st", -1}, {"", -1},
  };
  for (const auto& c : cases) {
    int method = 1;
    DialogBuilder d;
    // The first option carries a "##12" prefix that is not part of its visible label, which is why
    // the table picks it with plain "Zig".
    d.options(MT_KIND_OPTION_MENU, "Cut Pattern", &method, {"##12Zig", "Zig Zag", "Follow Part"});
    ui.set("Cut Pattern", c.value);
    if (c.chosen < 0) {
      EXPECT_THROW(d.show("Pattern"), host::UsageError) << "\"" << c.value << "\"";
      EXPECT_EQ(method, 1);
      continue;
    }
    ui.ok();
    EXPECT_EQ(d.show("Pattern"), MT_ANSWER_OK);
    EXPECT_EQ(method, c.chosen) << "\"" << c.value << "\"";
  }
}

TEST_F(DialogSessionTest, RarelyUsedPartsOfAnEntryStartEmptyAndStayWithTheirEntry) {
  // Tooltips, pictures and switched-off choices are kept per entry: what the
  // program sets on one entry shows on it alone, an entry nothing was set on
  // reads every such part as empty, and new choices drop the old switches.
  int pattern = 0;
  DialogBuilder d;
  const int lock = d.add(MT_KIND_STATE_BUTTON, "Lock");
  d[lock].tooltip = "Locked";
  d[lock].pixmap = "lock_sc";
  const int menu = d.options(MT_KIND_OPTION_MENU, "Pattern", &pattern, {"Zig", "Zig Zag", "Follow Part"});
  const int plain = d.add(MT_KIND_LABEL, "Plain");
  const int untouched = d.add(MT_KIND_LABEL, "Untouched");
  const int change = d.add(MT_KIND_BUTTON, "Change");
  // These parts are set at run time, after the builder has given the lock its first tooltip and
  // pixmap. Changing the pixmap must leave the tooltip alone, hence "Locked unlocked_sc" further
  // down.
  d.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    MT_set_option_sensitivity(cb->dialog, menu, 1, false);
    MT_set_option_visibility(cb->dialog, menu, 2, false);
    MT_set_text_tooltip(cb->dialog, plain, "A plain line");
    MT_change_item_pixmap(cb->dialog, lock, "unlocked_sc");
    return 1;
  });
  std::vector<std::string> seen;
  d.on(change, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // The checks sit inside the button callback because the session is reached through cb->dialog
    // while the dialog is up.
    const host::DialogSession& session = *cb->dialog;
    const host::WidgetExtras& on_lock = session.widget(lock).extras();
    seen.push_back(on_lock.tooltip + " " + on_lock.pixmap);
    seen.push_back(session.widget(plain).extras().tooltip + "|" + session.widget(plain).extras().pixmap);
    // Reading the extras of an entry on which nothing was set must work and yield empty parts, so
    // callers need no check first.
    const host::WidgetExtras& none = session.widget(untouched).extras();
    EXPECT_TRUE(none.tooltip.empty() && none.pixmap.empty() && none.pulldown.empty() && none.picture_pixels.empty());
    EXPECT_TRUE(none.insensitive_options.empty() && none.hidden_options.empty() && none.selected_objects.empty());
    EXPECT_FALSE(none.balloon_shown);
    EXPECT_THAT(session.widget(menu).extras().insensitive_options, ElementsAre(1));
    EXPECT_THAT(session.widget(menu).extras().hidden_options, ElementsAre(2));
    EXPECT_TRUE(session.optionSensitive(menu, 0) && session.optionSensitive(menu, 2));
    EXPECT_FALSE(session.optionSensitive(menu, 1));
    EXPECT_FALSE(session.optionVisible(menu, 2));
    const char* fresh[] = {"Profile", "Trochoidal"};
    // Switches are kept by option index. Unless they were dropped here, the new option at index 1,
    // Trochoidal, would inherit the insensitive state of Zig Zag, although the step after this one
    // chooses it.
    MT_change_option_menu_options(cb->dialog, menu, 2, fresh);
    EXPECT_TRUE(session.optionSensitive(menu, 1));
    EXPECT_TRUE(session.widget(menu).extras().insensitive_options.empty());
    EXPECT_TRUE(session.widget(menu).extras().hidden_options.empty());
    return 1;
  });
  ui.press("Change").set("Pattern", "Trochoidal").ok();
  ASSERT_EQ(d.show("Rare Parts"), MT_ANSWER_OK);
  EXPECT_THAT(seen, ElementsAre("Locked unlocked_sc", "A plain line|"));
  EXPECT_EQ(pattern, 1);
}

// The script names several rows separated by commas and in either letter case. The query reports
// them in row order, 0 and 2, while the recorded value and the bound int follow the order of
// choosing, so DRILLING, row 2, is stored.
TEST_F(DialogSessionTest, ListTakesSeveralRows) {
  int first = -1;
  DialogBuilder d;
  int list = d.options(MT_KIND_LIST, "Operations", &first, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"});
  std::vector<int> queried;
  int rows = 0;
  d.on(list, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    MT_list_query_s* q = nullptr;
    mtQueryList(cb->dialog, cb->index, &q);
    // The query is allocated by mtQueryList and given back with mtFreeListQuery, so the rows must
    // be copied out before that call.
    queried = q->selected;
    rows = q->rows;
    mtFreeListQuery(q);
    return 1;
  });
  ui.set("Operations", "drilling, CAVITY_MILL").ok();
  d.show("Select");
  EXPECT_THAT(queried, ElementsAre(0, 2));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(ui.dialogs().back().closed("Operations")->value, "DRILLING, CAVITY_MILL");
  EXPECT_EQ(first, 2) << "the storage takes the first row chosen";
  // The picture of the dialog lists the rows (none chosen yet: the storage
  // held -1), the chosen ones marked.
  EXPECT_THAT(ui.transcript().toText(),
              HasSubstr("  @0  Operations  [list]\n      0 CAVITY_MILL\n      1 FLOOR_FINISH\n      2 DRILLING\n"));
  // The second showing starts from storage holding 1, so the picture marks FLOOR_FINISH as chosen
  // from the start.
  first = 1;
  ui.ok();
  d.show("Select");
  EXPECT_THAT(ui.transcript().toText(), HasSubstr("[list] FLOOR_FINISH\n      0 CAVITY_MILL\n    * 1 FLOOR_FINISH\n"));
}

// A page switch reports the entry index of the page, not its position among the tabs: the
// container is 0, Cutting 1, Intol 2, the page end 3 and More 4. The container's callback and the
// dialog-wide hook both receive it.
TEST_F(DialogSessionTest, PageSwitchFiresTheTabContainerAndThePageHooks) {
  double intol = 0.03;
  int gouge = 0;
  std::vector<int> tab_pages, hook_pages;
  DialogBuilder d;
  int tabs = d.add(MT_KIND_TAB_BEGIN, "");
  d.add(MT_KIND_PAGE_BEGIN, "Cutting");
  d.real("Intol", &intol);
  d.add(MT_KIND_PAGE_END);
  int more = d.add(MT_KIND_PAGE_BEGIN, "More");
  d.integer(MT_KIND_TOGGLE, "Gouge", &gouge);
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_TAB_END);
  d.on(tabs, MT_REASON_PAGE_SWITCH, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    tab_pages.push_back(call->page_index);
    return 1;
  });
  d.hook(MT_KIND_PAGE_SWITCH_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    hook_pages.push_back(call->page_index);
    return 1;
  });
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // Opening on More makes the first step, to Cutting, a move to another page. The attributes are
  // initialised first so that only this one departs from the defaults.
  attrs.active_page = more;

  // "More/Gouge" selects an entry by its page and label.
  ui.page("Cutting").page("More").set("More/Gouge", "on").ok();
  d.show("Paged", "", &attrs);
  EXPECT_THAT(tab_pages, ElementsAre(1, more));
  EXPECT_THAT(hook_pages, ElementsAre(1, more));
  EXPECT_EQ(ui.dialogs().back().active_page, more);
  EXPECT_EQ(gouge, 1);

  ui.page("Intol");
  EXPECT_THROW(d.show("Paged"), host::UsageError) << "only a page can be switched to";
}

// A switch is reported only to the container that directly holds the page. With the entries
// counted from 0, Holders is 10 and Floors 5, so the log reads "outer 10" and "inner 5"; the outer
// container hears nothing of Floors.
TEST_F(DialogSessionTest, NestedTabContainersEachFireForTheirOwnPages) {
  double stepover = 0;
  std::vector<std::string> fired;
  DialogBuilder d;
  int outer = d.add(MT_KIND_TAB_BEGIN, "");
  d.add(MT_KIND_PAGE_BEGIN, "Strategy");
  int inner = d.add(MT_KIND_TAB_BEGIN, "");
  d.add(MT_KIND_PAGE_BEGIN, "Walls");
  d.add(MT_KIND_PAGE_END);
  int floors = d.add(MT_KIND_PAGE_BEGIN, "Floors");
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_TAB_END);
  d.real("Stepover", &stepover);
  d.add(MT_KIND_PAGE_END);
  int holders = d.add(MT_KIND_PAGE_BEGIN, "Holders");
  d.add(MT_KIND_PAGE_END);
  d.add(MT_KIND_TAB_END);
  // Each callback owns a std::string copy of its name, since the loop's pair is gone by the time
  // the callback fires.
  for (auto [index, name] : {std::pair{outer, "outer"}, std::pair{inner, "inner"}})
    d.on(index, MT_REASON_PAGE_SWITCH, [&fired, name = std::string(name)](DLG_cb_data_s*, MT_call_data_s* call) {
      fired.push_back(name + " " + std::to_string(call->page_index));
      return 1;
    });

  // Stepover lies on the Strategy page but is set while Holders was the last outer page switched
  // to, so a step can reach an entry on a page that is not in front.
  ui.page("Holders").page("Floors").set("Strategy/Stepover", "40").ok();
  d.show("Nested");
  EXPECT_THAT(fired, ElementsAre("outer " + std::to_string(holders), "inner " + std::to_string(floors)));
  EXPECT_DOUBLE_EQ(stepover, 40.0);
}

// The record keeps the state at showing and at closing apart, so a label changed in between has to
// be looked up by its old name in one and its new name in the other. The "##5" and "##6" prefixes
// are not part of the names looked up.
TEST_F(DialogSessionTest, RunTimeLabelAndStateChangesShowAtClose) {
  double value = 0;
  DialogBuilder d;
  int v = d.real("##5Stock", &value);
  int rename = d.add(MT_KIND_BUTTON, "Rename");
  d.on(rename, MT_REASON_ACTIVATED, [v](DLG_cb_data_s* cb, MT_call_data_s*) {
    mtChangeItemLabel(cb->dialog, v, "##6Part Stock");
    mtChangeItemVisibility(cb->dialog, v, false);
    return 1;
  });
  ui.press("Rename").ok();
  d.show("Labels");
  const auto& record = ui.dialogs().back();
  // The lookup gives null when no entry matches; ASSERT stops the test before the next line would
  // use such a pointer.
  ASSERT_NE(record.shown("Stock"), nullptr);
  EXPECT_TRUE(record.shown("Stock")->visible);
  ASSERT_NE(record.closed("Part Stock"), nullptr);
  EXPECT_FALSE(record.closed("Part Stock")->visible);
}

// A dialog that keeps the width the user left it at, as a properties dialog
// does from one showing to the next.
TEST_F(DialogSessionTest, TheUserResizesTheDialogAndTheProgramReadsAndSetsItsWidth) {
  // Lives outside the dialog because it carries the width from one showing to the next: the OK
  // hook writes it and the set-up hook of the following showing reads it.
  int kept = 0;
  double intol = 0.03;
  DialogBuilder d;
  d.real("Intol", &intol);
  d.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    MT_set_dialog_width(cb->dialog, kept);  // 0 at first: ignored
    return 1;
  });
  d.hook(MT_KIND_OK_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // The width is read while the dialog is still there; after show returns, cb->dialog is no
    // longer at hand.
    kept = MT_ask_dialog_width(cb->dialog);
    return 1;
  });
  ui.resize("640").ok();
  d.show("Operation Navigator Properties");
  ui.ok();
  d.show("Operation Navigator Properties");
  EXPECT_EQ(ui.dialogs()[0].width_at_show, host::DialogSession::kNaturalWidth);
  EXPECT_EQ(ui.dialogs()[0].width_at_close, 640);
  EXPECT_EQ(ui.dialogs()[1].width_at_show, 640);
  // Zero, a negative width and text that is no number are each refused with an error out of show.
  for (const char* wrong : {"0", "-5", "wide"}) {
    ui.resize(wrong);
    EXPECT_THROW(d.show("Operation Navigator Properties"), host::UsageError) << wrong;
  }
}

}  // namespace

namespace {

// The samples are taken before, inside and after the inner dialog. The third is the telling one:
// when the inner dialog closes, the outer one still counts as open, so a single flag cleared on
// close would not do.
TEST_F(DialogSessionTest, ADialogCountsAsOpenFromItsCallbacksUntilItAnswersAlsoWhenNested) {
  EXPECT_FALSE(MT_is_dialog_open());
  std::vector<bool> seen;
  DialogBuilder inner;
  inner.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    seen.push_back(MT_is_dialog_open());
    return 1;
  });
  DialogBuilder outer;
  outer.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    seen.push_back(MT_is_dialog_open());
    inner.show("Inner");
    seen.push_back(MT_is_dialog_open());  // the outer dialog is still up
    return 1;
  });
  // The inner dialog is shown from the outer one's set-up hook, before the outer one asks for a
  // step, so it consumes the first OK and the outer one the second.
  ui.ok().ok();
  outer.show("Outer");
  EXPECT_THAT(seen, ElementsAre(true, true, true));
  EXPECT_FALSE(MT_is_dialog_open());
}

// The bound variable decides what a scale accepts: tied to a double it takes 37.5, tied to an int
// it takes whole numbers only. The bounds apply to either kind.
TEST_F(DialogSessionTest, ScaleBoundToARealHoldsARealWithinItsBounds) {
  double percent = 50.0;
  int speed = 3;
  DialogBuilder d;
  int real_scale = d.add(MT_KIND_SCALE, "Embedded");
  // The real is bound by hand on the added entry, while the int scale below gets its storage
  // through the integer helper.
  d[real_scale].real_value = &percent;
  d[real_scale].lower = 1.0;
  d[real_scale].upper = 100.0;
  int int_scale = d.integer(MT_KIND_SCALE, "Speed", &speed);
  d[int_scale].lower = 1;
  d[int_scale].upper = 10;
  double seen = 0;
  d.on(real_scale, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    seen = call->real_value;
    return 1;
  });
  ui.set("Embedded", "37.5").set("Speed", "7").ok();
  EXPECT_EQ(d.show("Scales"), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(percent, 37.5);
  EXPECT_DOUBLE_EQ(seen, 37.5);
  EXPECT_EQ(speed, 7);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].value, "50");
  EXPECT_EQ(ui.dialogs()[0].at_close[0].value, "37.5");

  // 100.5 is a valid real but lies above the upper bound of 100. Below, 2.5 lies within 1 to 10
  // and is refused only because Speed is an int scale.
  ui.set("Embedded", "100.5");
  EXPECT_THROW(d.show("Scales"), host::UsageError);
  ui.set("Speed", "2.5");
  EXPECT_THROW(d.show("Scales"), host::UsageError) << "an int scale takes whole steps";
  EXPECT_DOUBLE_EQ(percent, 37.5);
  EXPECT_EQ(speed, 7);
}

}  // namespace

namespace {

// With decimals set to 2 the scale works in hundredths: 2.456 becomes 2.46 before the callback
// reads it, and 2.46 is also what the record shows at close. No variable is bound; the value is
// read with MT_ask_scale_value.
TEST_F(DialogSessionTest, AScaleOfDecimalPlacesTakesRealsWithinLimitsChangedWithItsValue) {
  DialogBuilder d;
  const int scale = d.add(MT_KIND_SCALE, "Depth");
  d[scale].decimals = 2;
  double seen = -1.0;
  d.on(scale, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    seen = MT_ask_scale_value(cb->dialog, cb->index);
    return 1;
  });
  const int limits = d.add(MT_KIND_BUTTON, "Limits");
  d.on(limits, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // The value is given together with its limits; 12.345 exceeds the new maximum, so the scale
    // ends up at 10.
    mtChangeScaleValueAndLimits(cb->dialog, scale, 12.345, -2.004, 10.0);  // kept within the new limits
    return 1;
  });
  ui.press("Limits").set("Depth", "2.456").ok();
  d.show("Scale");
  EXPECT_DOUBLE_EQ(seen, 2.46);
  EXPECT_EQ(ui.dialogs().back().closed("Depth")->value, "2.46");

  // Limits is pressed first in each showing so that the new bounds are in force: 10.01 is one
  // hundredth above the upper one and -2.01 lies just below -2.004.
  for (const char* wrong : {"10.01", "-2.01", "deep"}) {
    ui.press("Limits").set("Depth", wrong);
    EXPECT_THROW(d.show("Scale"), host::UsageError) << wrong;
  }
  ui.press("Limits").ok();
  d.show("Scale");
  EXPECT_EQ(ui.dialogs().back().closed("Depth")->value, "10");
}

// What a dialog makes for itself lives exactly as long as the dialog: when
// a callback raises, the dialog still goes down (its items' destroyed
// callbacks and its destroy hook run, so a list application made when an
// item was created is deleted, and its tree entries' lists go) and the
// error reaches the caller unchanged.
TEST_F(DialogSessionTest, ADialogWhoseCallbackRaisesStillGoesDownWithWhatItMade) {
  constexpr int kRaised = 1570999;
  // Picks where the error is raised, from three different points in the dialog's life; Nowhere is
  // the control case that closes by Cancel and must tear down the same way.
  enum class Where { Button, ShowHook, ScriptStep, Nowhere };
  const struct {
    const char* what;
    Where where;
  } cases[] = {{"a button's callback", Where::Button},
               {"the show hook", Where::ShowHook},
               {"a step of the script", Where::ScriptStep},
               {"no error", Where::Nowhere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The created callback fills this pointer and the destroyed callback deletes the application
    // and clears it. A non-null value after show would mean that the teardown was skipped.
    ZQS::EASYTL_app* made = nullptr;
    std::vector<std::string> told;
    DialogBuilder d;
    const int list = d.add(MT_KIND_BUTTON_BOX, "");
    // The box itself has an empty label; the script presses its single option by name.
    d[list].options = {"Raise"};
    d.on(list, MT_REASON_CREATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
      made = ZQS::EASYTL_appFactory::Create("Rows");
      made->AddColumn("Row", 50);
      return 1;
    });
    d.on(list, MT_REASON_DESTROYED, [&](DLG_cb_data_s*, MT_call_data_s*) {
      told.push_back("destroyed");
      if (made) made->Delete();
      made = nullptr;
      return 1;
    });
    d.on(list, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) -> int {
      if (c.where == Where::Button) ERROR_raise(kRaised, __FILE__, __LINE__, "the button failed");
      return 1;
    });
    const int tree = d.add(MT_KIND_TREE, "");
    d.hook(MT_KIND_SHOW_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) -> int {
      // Gives the tree's list a column before the error can be raised, so that the dialog has a
      // list in use to take down in the show hook case too.
      TL_insert_column(MT_ask_tree_control(cb->dialog, tree), -1, "Name", 0, 100);
      if (c.where == Where::ShowHook) ERROR_raise(kRaised, __FILE__, __LINE__, "the show hook failed");
      return 1;
    });
    d.hook(MT_KIND_DESTROY_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
      told.push_back("destroy hook");
      return 1;
    });
    // The error cases queue no closing step: the raise itself must bring the dialog down. The show
    // hook case queues nothing, as it fails before a step is needed.
    if (c.where == Where::Button) ui.press("Raise");
    if (c.where == Where::ScriptStep)
      ui.run("raise", [] { ERROR_raise(kRaised, __FILE__, __LINE__, "the step failed"); });
    if (c.where == Where::Nowhere) ui.cancel();
    int raised = 0;
    try {
      // When an error is raised, show does not return and the answer is not compared; control goes
      // to the handler, which keeps the code. Only the control case checks for Cancel.
      EXPECT_EQ(d.show("Rows"), MT_ANSWER_CANCEL);
    } catch (const host::Error& error) {
      raised = error.code();
    }
    EXPECT_EQ(raised, c.where == Where::Nowhere ? 0 : kRaised);
    // The order matters as well as the presence: the item's destroyed callback runs before the
    // dialog's destroy hook, and each runs once, with or without an error.
    EXPECT_THAT(told, ElementsAre("destroyed", "destroy hook"));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(host::tl::active_tree_list(), nullptr) << "no list of the dialog is left";
    // An error must not leave the dialog counted as open, or later code asking MT_is_dialog_open
    // would be misled.
    EXPECT_FALSE(MT_is_dialog_open());
  }
}

}  // namespace
