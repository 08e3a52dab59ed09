// The Tool Path Action row of operation dialogs (generate, replay, verify,
// resulting workpiece, list), its quick action on Apply, the class's
// tool-path entries and the diagnostics prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ipw_2d.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/turning_ipw.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_items.hpp"
#include "operation/ui_oper_path_actions.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_verify.hpp"

namespace oper_path_actions_test {
namespace {

using Lines = std::vector<std::string>;
// The action row has an empty label, so scripts reach it as the first entry of kind 12.
constexpr const char* kRow = "kind:12#1";

// A concrete operation dialog class, as other libraries derive one: it
// serves item 4127 through this module and can refuse its values or want a
// replay pause.
bool g_refuse_values = false;
bool g_pause_wanted = false;
// Shared by all tests of this program and filled by test_class(), so anything that varies per test
// goes through the flags above and not through the table.
UI_OPER_descriptor_s g_class;

// Decides for the five item functions below whether the row's own function or the parent's runs.
// They must all use the same test, or an item could be created by one class and loaded or stored
// by the other.
bool is_row(const UI_CSTD_custom_item_s* item) { return item->id->id == UI_PARAM_ITEM_PATH_ACTIONS; }
const DescriptorWord* parent() { return UI_OPER_ask_descriptor()->entries; }

// The parent's entry is fetched by the same number under which test_class() installs the override,
// here 82. This holds for the four functions that follow as well; a mismatch would call a function
// of another signature.
void* create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return is_row(item) ? UI_OPER__cre_path_actions(d, item) : descriptor_entry<82>(parent())(d, item);
}
int load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return is_row(item) ? UI_OPER__mto_path_actions(d, item) : descriptor_entry<83>(parent())(d, item);
}
int store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  return is_row(item) ? UI_OPER__mfr_path_actions(d, item) : descriptor_entry<84>(parent())(d, item);
}
int build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return is_row(item) ? UI_OPER__bld_path_actions(d, entries, item, index)
                      : descriptor_entry<85>(parent())(d, entries, item, index);
}
int activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  return is_row(item) ? UI_OPER__act_path_actions(d, item, answer) : descriptor_entry<86>(parent())(d, item, answer);
}
// Answering 0 without calling the parent is how a dialog refuses its values; Generate then has to
// stop before the parameter check.
int store_all(UI_CSTD_s* d) { return g_refuse_values ? 0 : descriptor_entry<57>(parent())(d); }
bool pause_wanted(UI_CSTD_s*) { return g_pause_wanted; }
// Entry 132, after each button of the row: the buttons seen, and how often
// the whole display was drawn when the last one was pressed.
std::vector<int> g_after_buttons;
int g_refreshes_at_button = -1;
int refreshes() { return host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh); }
// The button is recorded only when both the toolkit dialog and the call data are given, but the
// refresh count is taken on every call. The Verify test compares later refreshes with this count.
void after_button(UI_CSTD_s*, MT_dialog_s* toolkit, MT_call_data_s* call) {
  if (toolkit && call) g_after_buttons.push_back(call->int_value);
  g_refreshes_at_button = refreshes();
}
// The operation's own replay filter (entry 126): raises at the first event when asked to.
constexpr int kFilterFailure = 1085009;
bool g_filter_raises = false;
// Needs no return statement, because ERROR_raise leaves by an exception.
int raising_filter(CEVENT_s*, RING_node_s*) {
  ERROR_raise(kFilterFailure, __FILE__, __LINE__, "The operation's replay filter failed.");
}
// Adds nothing unless the flag is set, so the other replays run with the filters they would have
// anyway.
void add_replay_filters(UI_CSTD_s*, RING_header_s* list) {
  if (g_filter_raises) MF__add_filter(list, raising_filter);
}

// The calls that reach the visualisation object through its table (entries
// 50, 48, 2), each with its pool's name and the display refreshes so far;
// the object's own entries still run.
struct VerifyCall {
  int entry;
  std::string pool;
  const PARAM* object;  // entry 50's argument
  int refreshes;
};
std::vector<VerifyCall> g_verify_calls;
// The original table, filled by RecordVerify. The recorders call through it, since a call through
// the live table would reach themselves again.
DescriptorWord g_verify_saved[UI_VERIFY_kEntries];
// Must be called before the original entry runs: the pool's name is read from the object, which
// entry 2 destroys, and the refresh count should show the display as it was on arrival.
void note_verify(int entry, const UI_VERIFY_s* v, const PARAM* object) {
  g_verify_calls.push_back({entry, CMEM_ask_pool_name(v->pool), object, refreshes()});
}
void recording_set_object(UI_VERIFY_s* v, PARAM* object) {
  note_verify(50, v, object);
  reinterpret_cast<UI_VERIFY_set_object_fn>(g_verify_saved[50].operation)(v, object);
}
int recording_run(UI_VERIFY_s* v) {
  note_verify(48, v, nullptr);
  return reinterpret_cast<UI_VERIFY_run_fn>(g_verify_saved[48].operation)(v);
}
void recording_destroy(UI_VERIFY_s* v) {
  note_verify(2, v, nullptr);
  reinterpret_cast<UI_VERIFY_destroy_fn>(g_verify_saved[2].operation)(v);
}
// Swaps three entries of the visualisation class for recorders and puts the whole table back at
// the end of the scope, also when a check leaves the test early. Only one may live at a time: a
// second would save the recorders as the originals, and they would then call themselves without
// end.
class RecordVerify {
 public:
  RecordVerify() {
    g_verify_calls.clear();
    DescriptorWord* table = UI_VERIFY_ask_descriptor()->entries;
    std::copy(table, table + UI_VERIFY_kEntries, g_verify_saved);
    set_entry(table, 50, recording_set_object);
    set_entry(table, 48, recording_run);
    set_entry(table, 2, recording_destroy);
  }
  ~RecordVerify() {
    std::copy(g_verify_saved, g_verify_saved + UI_VERIFY_kEntries, UI_VERIFY_ask_descriptor()->entries);
  }
  // A copy would restore the table when it dies, while the first recorder is still meant to be in
  // place.
  RecordVerify(const RecordVerify&) = delete;
  RecordVerify& operator=(const RecordVerify&) = delete;

 private:
  template <class Fn>
  static void set_entry(DescriptorWord* table, int entry, Fn fn) {
    // The table stores one generic function type. Calling through it is only defined after casting
    // back to the entry's exact type, as the recorders do with the UI_VERIFY_..._fn types.
    table[entry].operation = reinterpret_cast<void (*)()>(fn);
  }
};

DescriptorWord* test_class() {
  // The overrides are written only when the set-up answers true; later calls just return the
  // finished table. Functions that are not replaced here are meant to behave as in the parent
  // table passed in.
  if (begin_class_setup(g_class, parent(), UI_OPER_kEntries, 9010)) {
    set_descriptor_entry<82>(g_class.entries, create);
    set_descriptor_entry<83>(g_class.entries, load);
    set_descriptor_entry<84>(g_class.entries, store);
    set_descriptor_entry<85>(g_class.entries, build);
    set_descriptor_entry<86>(g_class.entries, activate);
    set_descriptor_entry<57>(g_class.entries, store_all);
    set_descriptor_entry<131, UI_OPER_class_entries>(g_class.entries, pause_wanted);
    set_descriptor_entry<132, UI_OPER_class_entries>(g_class.entries, after_button);
    g_class.entries[126].operation = reinterpret_cast<void (*)()>(add_replay_filters);
  }
  return g_class.entries;
}

class PathActionsTest : public host::testing::HostTest {
 protected:
  // The flags and the button list are globals that outlive a test, so each test starts by
  // resetting them.
  PathActionsTest() {
    g_refuse_values = false;
    g_pause_wanted = false;
    g_filter_raises = false;
    g_after_buttons.clear();
    UI_CSTD_set_item_id(&items[0], UI_PARAM_ITEM_PATH_ACTIONS, "");
  }
  ~PathActionsTest() override {
    // Destroys a dialog the test left standing. A test that destroys its dialog earlier must set
    // the pointer to null, or it would be destroyed twice.
    if (dialog) UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
  }
  // Creates the dialog without showing it, for tests that call class entries directly. It
  // overwrites the dialog pointer, so an earlier dialog has to be destroyed first or nothing will
  // destroy it.
  UI_CSTD_s* make(PARAM* operation) {
    CMEM_pool_s* pool = CMEM_private_create_pool("PathActionsTest", 1024);
    dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, test_class(), __FILE__, __LINE__);
    // As the creators of derived classes do: the operation is the edited object.
    dialog->param.param = operation;
    dialog->operation = operation;
    return &dialog->param.head;
  }
  // Shows a new dialog holding just the action row and returns the answer that closed it. The
  // dialog object stays alive afterwards, so tests can read its flags; they destroy it themselves
  // before running another.
  int run(PARAM* operation) {
    UI_CSTD_s* d = make(operation);
    return UI_CSTD_entry<50>(d)(d, items, 1, nullptr, "Cavity Mill", "Specify parameters", nullptr);
  }
  // The sample's DRILLING: clean, no path yet, generates without warnings.
  PARAM* drilling() { return sample.objects().drilling; }
  PARAM* cavity() { return sample.objects().cavity_mill; }
  // Finds the action row by its kind in the snapshot taken at showing or at closing. The first
  // gives the state the dialog opened with, the second the state after the scripted buttons.
  // Without such a row it reports a failure and returns an empty entry.
  const host::EntrySnapshot& row(const host::DialogRecord& record, bool at_show = true) {
    for (const auto& e : at_show ? record.at_show : record.at_close)
      if (e.kind == MT_KIND_ICON_RADIO) return e;
    ADD_FAILURE() << "no action row";
    static host::EntrySnapshot none;
    return none;
  }

  host::testing::SampleSession sample;
  CAM_item_id_s items[1]{};
  UI_OPER_s* dialog = nullptr;
};

TEST_F(PathActionsTest, RowShowsFiveButtonsWithIcons) {
  ui.cancel();
  run(drilling());
  const host::EntrySnapshot& r = row(ui.dialogs().back());
  // This order gives the indices the other tests use: Generate 0, Replay 1, Verify 2, Display
  // Resulting IPW 3, List 4.
  EXPECT_EQ(r.choices, (Lines{"Generate", "Replay", "Verify", "Display Resulting IPW", "List"}));
  EXPECT_EQ(r.choice_bitmaps,
            (Lines{"toolpath_generate", "toolpath_replay", "toolpath_verify", "ipw_3d_out_arrow", "toolpath_list"}));
  EXPECT_EQ(r.label, "");
}

TEST_F(PathActionsTest, SensitivityByPathStatusAndWorkpieceAttributes) {
  // Without a path the buttons 1, 2 and 4 are greyed. Button 3 is hidden unless 351 is on, and
  // also when 327 is 0; an undefined 327 does not hide it. When shown, it is greyed without a path
  // or when the path must be regenerated, as in the sixth case, where Replay, Verify and List stay
  // available.
  struct Case {
    const char* what;
    bool has_path;
    int status;
    int use_3d_ipw;  // -1: the class does not define 351
    int allowed;     // -1: the class does not define 327
    std::vector<int> insensitive;
    std::vector<int> hidden;
  } cases[] = {
      {"no path, no workpiece", false, CAM_STATUS_REGENERATE, 0, 1, {1, 2, 4}, {3}},
      {"path, 351 undefined", true, CAM_STATUS_COMPLETE, -1, 1, {}, {3}},
      {"path, workpiece shown", true, CAM_STATUS_COMPLETE, 1, 1, {}, {}},
      {"path, 327 undefined", true, CAM_STATUS_COMPLETE, 1, -1, {}, {}},
      {"path, 327 off", true, CAM_STATUS_COMPLETE, 1, 0, {}, {3}},
      {"path needs regenerating", true, CAM_STATUS_REGENERATE, 1, 1, {3}, {}},
      {"no path, workpiece wanted", false, CAM_STATUS_COMPLETE, 1, 1, {1, 2, 3, 4}, {}},
  };
  int class_id = 7100;
  for (const Case& c : cases) {
    // Every case gets a class number of its own, from 7101 up, because undefining an attribute
    // applies to the class and would otherwise carry over into the following cases.
    ZQS::PARAM operation(c.what, static_cast<std::uint16_t>(++class_id));
    if (c.use_3d_ipw < 0) PARAM_class_set_undefined(class_id, 351);
    else operation.set_int(351, c.use_3d_ipw);
    if (c.allowed < 0) PARAM_class_set_undefined(class_id, 327);
    else operation.set_int(327, c.allowed);
    OPR_edit_path_state(&operation).has_path = c.has_path;
    OPR_edit_path_state(&operation).status = c.status;
    ui.cancel();
    run(&operation);
    // The dialog refers to the operation, which dies at the end of this round, so it has to go
    // first. The snapshots belong to the ui record and can still be read after that.
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
    const host::EntrySnapshot& r = row(ui.dialogs().back());
    EXPECT_EQ(r.insensitive_choices, c.insensitive) << c.what;
    EXPECT_EQ(r.hidden_choices, c.hidden) << c.what;
  }
}

TEST_F(PathActionsTest, GenerateInTheDialogMakesThePathAndUpdatesTheRow) {
  ASSERT_FALSE(OPR_has_path(drilling()));
  ui.set(kRow, "Generate").ok();
  EXPECT_EQ(run(drilling()), MT_ANSWER_OK);
  EXPECT_TRUE(OPR_has_path(drilling()));
  EXPECT_EQ(host::cam::operation_generations(drilling()), 1);
  EXPECT_TRUE(OPR_ask_release_attribute(drilling()));
  EXPECT_EQ(host::status_area(), "Generating Tool Path");
  EXPECT_TRUE(dialog->generated_in_dialog);
  EXPECT_TRUE(dialog->has_path);
  EXPECT_TRUE(UI_OPER_entry<135>(&dialog->param.head)(&dialog->param.head));
  EXPECT_EQ(OPR_ask_error_code(drilling()), 0);
  ASSERT_EQ(ui.dialogs().size(), 1u) << "generated inside the callback";
  EXPECT_EQ(g_after_buttons, std::vector<int>{0}) << "entry 132 after the button";
  // At showing there is no path, so Replay, Verify and List are greyed; at closing the same row
  // has none greyed. Generate thus updated the row in place, without the dialog being shown again.
  EXPECT_EQ(row(ui.dialogs().back()).insensitive_choices, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(row(ui.dialogs().back(), false).insensitive_choices, std::vector<int>{});
  EXPECT_EQ(row(ui.dialogs().back(), false).value, "-1") << "no button stays chosen";
}

// The parameter check is the class's own (entry 129 over the operation's
// check): a stepover of 0 is an error of the operation, a stepover above the
// tool's diameter a warning whose "Yes" stops the process.
TEST_F(PathActionsTest, RefusalsStopGenerateBeforeAnyChange) {
  struct Case {
    const char* what;
    bool refuse_values;
    double stepover;              // the operation's stepover (percent)
    const char* check_answer;     // the check's message answered so, or none shown
    const char* overwrite_answer;  // the overwrite question's answer, or none asked
  } cases[] = {
      {"a refused value stops before the check", true, 50.0, nullptr, nullptr},
      {"an error of the parameter check stops before the confirmation", false, 0.0, "OK", nullptr},
      {"a warning of the check answered Yes stops", false, 150.0, "Yes", nullptr},
      {"the overwrite confirmation cancelled", false, 50.0, nullptr, "Cancel"},
  };
  host::set_customer_default("allow_overwrite_locked_path", 1);
  for (const Case& c : cases) {
    // The path is locked in every case, so a Generate that got past the checks would ask about
    // overwriting. The first three cases queue no answer for that question, as they must stop
    // earlier.
    OPR_lock_path(cavity(), true);
    g_refuse_values = c.refuse_values;
    cavity()->set_real(PARAM_ATT_STEPOVER_PERCENT, c.stepover);
    // Generations and messages add up over the cases, so each case compares with the counts taken
    // just before it.
    const int generations = host::cam::operation_generations(cavity());
    const std::size_t messages = ui.messages().size();
    ui.set(kRow, "Generate");
    if (c.check_answer) ui.answer(c.check_answer);
    if (c.overwrite_answer) ui.answer(c.overwrite_answer);
    ui.cancel();
    run(cavity());
    EXPECT_FALSE(dialog->generated_in_dialog) << c.what;
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    EXPECT_EQ(host::cam::operation_generations(cavity()), generations) << c.what;
    // No case has both answers, so the number of new messages is either none or exactly one.
    EXPECT_EQ(ui.messages().size(), messages + (c.check_answer || c.overwrite_answer ? 1 : 0)) << c.what;
    if (c.check_answer) {
      EXPECT_EQ(ui.messages().back().title, c.stepover == 0.0 ? "Operation Parameter Error"
                                                             : "Operation Parameter Warning")
          << c.what;
    }
    // The log covers all cases so far: the status text must not have been written in any of them,
    // not merely cleared afterwards.
    EXPECT_TRUE(host::status_area_log().empty()) << c.what << ": no generation text";
    dialog = nullptr;
  }
}

// A warning of the check answered "No" lets the generation go on; entry 129
// answers the check's own 1 and clears the current error code.
TEST_F(PathActionsTest, TheParameterCheckPassesItsAnswerOn) {
  struct Case {
    double stepover;
    const char* answer;  // the warning's answer, or none shown
    int expected;
  } cases[] = {{50.0, nullptr, 1}, {150.0, "No", 1}, {150.0, "Yes", 0}, {0.0, "OK", 0}};
  // One dialog serves all cases, since entry 129 is called directly and no event loop runs.
  UI_CSTD_s* d = make(cavity());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepover);
    cavity()->set_real(PARAM_ATT_STEPOVER_PERCENT, c.stepover);
    // 77 is a marker. A passing check clears it to 0, while a refusal leaves it: with a stepover
    // of 150, "No" gives 1 and code 0, "Yes" gives 0 and code 77.
    UC_set_error_code(77, __FILE__);
    if (c.answer) ui.answer(c.answer);
    EXPECT_EQ(UI_OPER_entry<129>(d)(d), c.expected);
    EXPECT_EQ(UC_ask_error_code(), c.expected == 1 ? 0 : 77) << "a pass clears the current error code";
  }
}

TEST_F(PathActionsTest, DebugPauseOrAWantedPauseGeneratesFromTheActivation) {
  for (int way = 0; way < 2; ++way) {
    // The second way needs to start without a path again, or it would begin with the one the first
    // way made.
    OPR_delete_path(drilling());
    SC_DEBUG_set_pause(way == 0);
    g_pause_wanted = way == 1;
    const std::size_t shown = ui.dialogs().size();
    const int generations = host::cam::operation_generations(drilling());
    ui.set(kRow, "Generate").ok();
    EXPECT_EQ(run(drilling()), MT_ANSWER_OK);
    EXPECT_EQ(host::cam::operation_generations(drilling()), generations + 1) << way;
    // Generating inside the callback would leave one dialog record. Here Generate ends the event
    // loop, the path is made, and the dialog is shown a second time, which adds two; the second
    // record already opens with the row fully available.
    ASSERT_EQ(ui.dialogs().size(), shown + 2) << "the dialog shows again after the activation";
    EXPECT_EQ(row(ui.dialogs()[shown + 1]).insensitive_choices, std::vector<int>{}) << way;
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
  }
  // The pause is a global setting and would otherwise reach the tests that run later.
  SC_DEBUG_set_pause(false);
}

TEST_F(PathActionsTest, AGenerationErrorIsAWarningAndReachesTheOperation) {
  // An ordinary code is shown with its own decoded text, and the text given with the failure is
  // not used. With the syslog code it is the other way round: the given text is shown as it is.
  // The operation receives the code in both cases.
  struct Case {
    int code;
    const char* text;
    std::string shown;
  } cases[] = {
      {CAM_kToolDoesNotFit, "the tool is wider than the pocket", ERROR_decode(CAM_kToolDoesNotFit)},
      {UI_OPER_kSyslogErrorCode, "Kernel memory exhausted in step 4", "Kernel memory exhausted in step 4"},
  };
  for (const Case& c : cases) {
    host::cam::fail_generation(drilling(), c.code, c.text);
    ui.set(kRow, "Generate").answer("OK").cancel();
    run(drilling());
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.kind, host::MessageKind::Warning);
    EXPECT_EQ(m.lines, Lines{c.shown}) << c.code;
    EXPECT_EQ(OPR_ask_error_code(drilling()), c.code);
    EXPECT_FALSE(OPR_has_path(drilling()));
  }
  host::cam::fail_generation(drilling(), 0, "");
}

// Typed values that the parameter check lets through but no path can be
// made from, and the user's abort during a long generation: the core's error
// takes the generation's error road ("Warning" with the code's text, the code
// reported to the operation), nothing is generated and the dialog stays up.
TEST_F(PathActionsTest, AnUnusableStepoverOrDepthOrAnAbortGeneratesNothing) {
  struct Case {
    const char* what;
    double stepover;
    double depth;
    long abort_after;  // polls before the user's abort; -1 none
    int code;
  } cases[] = {
      {"stepover 0.001 %", 0.001, 3.0, -1, CAM_kTooManyPasses},
      {"stepover 1e-300 %", 1e-300, 3.0, -1, CAM_kTooManyPasses},
      {"depth per cut 1e-300", 50.0, 1e-300, -1, CAM_kTooManyPasses},
      {"abort during a long generation", 0.5, 3.0, 20, UI_kUserAbort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPR_delete_path(cavity());
    cavity()->set_real(PARAM_ATT_STEPOVER_PERCENT, c.stepover);
    cavity()->set_real(PARAM_ATT_DEPTH_PER_CUT, c.depth);
    // In the last case the stepover of 0.5 % is usable, but makes enough work for the generation
    // to poll 20 times and meet the abort. The other cases pass -1 and so run without one.
    host::cam::request_abort_after_polls(c.abort_after);
    ui.set(kRow, "Generate").answer("OK").cancel();
    // The queued Cancel is used only if the dialog still waits for an answer after the warning.
    // Cancel as the result therefore shows that the failed generation did not close it.
    EXPECT_EQ(run(cavity()), MT_ANSWER_CANCEL) << "the dialog stayed up";
    // The attempt counts as generated in the dialog even though it failed; only has_path tells
    // whether a path came out of it.
    EXPECT_TRUE(dialog->generated_in_dialog);
    EXPECT_FALSE(dialog->has_path);
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.lines, Lines{ERROR_decode(c.code)});
    EXPECT_EQ(OPR_ask_error_code(cavity()), c.code);
    EXPECT_EQ(OPR_ask_tool_path(cavity()), nullptr) << "nothing generated";
  }
  host::cam::request_abort_after_polls(-1);
}

TEST_F(PathActionsTest, OkAlwaysKeepsListingDiagnosticsWithoutAsking) {
  struct Step {
    const char* answer;  // nullptr: not asked
    bool listed;
  } steps[] = {{"Cancel", false}, {"OK", true}, {"OK &Always", true}, {nullptr, true}};
  // The "always" answer is remembered beyond a single call, so an earlier test could otherwise
  // suppress the first question.
  UI_OPER_reset_always_show_diagnostics_for_testing();
  for (const Step& s : steps) {
    OPR_add_diagnostic(cavity(), "Stepover larger than the tool");
    // Emptied before each step so that the check at the end tells what this step listed. Cancel
    // lists nothing, a plain OK lists once and the next step asks again, and after "OK &Always"
    // the last step lists without a question.
    host::clear_listing();
    const std::size_t messages = ui.messages().size();
    if (s.answer) ui.answer(s.answer);
    UI_OPER__display_diagnostics(cavity());
    ASSERT_EQ(ui.messages().size(), messages + (s.answer ? 1 : 0));
    if (s.answer) {
      const host::MessageRecord& m = ui.messages().back();
      EXPECT_EQ(m.title, "Tool Path generate");
      EXPECT_EQ(m.lines,
                Lines{"Warnings have been produced during tool path generation.\nDo you want to see these now?"});
      EXPECT_EQ(m.buttons, (Lines{"OK", "OK &Always", "Cancel"}));
    }
    EXPECT_EQ(!host::listing_lines().empty(), s.listed) << (s.answer ? s.answer : "not asked");
  }
  // An operation without diagnostics asks nothing.
  const std::size_t messages = ui.messages().size();
  UI_OPER__display_diagnostics(drilling());
  EXPECT_EQ(ui.messages().size(), messages);
}

// Apply's quick action replays only a path this dialog made while Generate
// has not run in it; a path the operation had before the dialog opened is
// not replayed: Apply generates.
TEST_F(PathActionsTest, QuickActionGeneratesUnlessThisDialogMadeThePath) {
  // The class's set-up registers the quick action as the row's Apply hook with the dialog framework.
  UI_OPER_init_class();
  EXPECT_EQ(UI_CSTD_ask_apply_hook(UI_PARAM_ITEM_PATH_ACTIONS), &UI_OPER__path_actions_dialog_cb);
  OPR_generate_path(cavity());
  // With recording on, a replay would show up in the event count, which is what makes the count of
  // 0 below meaningful.
  host::cam::set_mf_display_recording(true);
  // Apply with the path the operation had: generated anew, nothing replayed.
  ui.apply().cancel();
  run(cavity());
  // The first generation came from the test itself and the second from Apply. In the second dialog
  // Generate makes it three and Apply four, because a Generate run in the dialog rules out the
  // replay.
  EXPECT_EQ(host::cam::operation_generations(cavity()), 2);
  EXPECT_EQ(host::cam::mf_display_event_count(), 0);
  EXPECT_TRUE(dialog->generated_in_dialog);
  UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
  dialog = nullptr;
  // After Generate in the dialog, Apply generates again.
  ui.set(kRow, "Generate").apply().cancel();
  run(cavity());
  EXPECT_EQ(host::cam::operation_generations(cavity()), 4);
  EXPECT_TRUE(dialog->has_path);
}

TEST_F(PathActionsTest, VerifyVisualisesTheEditedObjectAfterTheEventLoop) {
  OPR_generate_path(cavity());
  // Has to exist before the dialog runs and until the checks are done; its destructor then
  // restores the class table.
  const RecordVerify record;
  // Verify ends the event loop; the visualisation comes up, is closed, and
  // the operation dialog shows again.
  ui.set(kRow, "Verify").ok().cancel();
  EXPECT_EQ(run(cavity()), MT_ANSWER_CANCEL);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Tool Path Visualization");
  EXPECT_EQ(ui.dialogs()[2].title, "Cavity Mill");
  EXPECT_EQ(g_after_buttons, std::vector<int>{UI_OPER_PATH_ACTION_VERIFY});
  ASSERT_EQ(g_verify_calls.size(), 3u);
  EXPECT_EQ((std::vector<int>{g_verify_calls[0].entry, g_verify_calls[1].entry, g_verify_calls[2].entry}),
            (std::vector<int>{50, 48, 2}))
      << "given the object, run, destroyed";
  for (const VerifyCall& call : g_verify_calls) EXPECT_EQ(call.pool, "Verify_pool") << call.entry;
  EXPECT_EQ(g_verify_calls[0].object, cavity()) << "the edited parameter object";
  // Exactly one refresh lies between the button's callback and the moment the object is handed
  // over, so the redraw comes before the visualisation gets its operation.
  EXPECT_EQ(g_verify_calls[0].refreshes, g_refreshes_at_button + 1) << "the display is drawn again first";
  EXPECT_EQ(host::cam::operation_generations(cavity()), 1) << "Verify generates nothing";
}

TEST_F(PathActionsTest, ReplayCopiesTurningValuesAndHonoursTheErrorHandler) {
  OPR_generate_path(cavity());
  // Attributes 50 to 52 become 7, 8 and 9, three different values, so a mixed-up order in the copy
  // would be noticed.
  for (int i = 0; i < 3; ++i) cavity()->set_int(50 + i, 7 + i);
  UI_CSTD_s* d = make(cavity());
  struct Case {
    int type;
    std::vector<int> replay;
  } cases[] = {{310, {7, 8, 9}}, {461, {7, 8, 9}}, {110, {0, 0, 0}}};
  for (const Case& c : cases) {
    cavity()->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    // The replay block is global and is cleared before each case. For type 110 the zeros must
    // remain, while 310 and 461 fill it from the operation.
    for (int& value : globap().replay) value = 0;
    UI_OPER_entry<133>(d)(d);
    EXPECT_EQ((std::vector<int>{globap().replay[0], globap().replay[1], globap().replay[2]}), c.replay) << c.type;
  }
  const PARAM* tool = OPR_ask_tool(cavity());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(host::cam::tool_solid_preparations(tool), 3);
  EXPECT_EQ(host::cam::tool_solid_refresh_registrations(tool), 3);
  // A filter of the operation raising: the refresh is registered again all the same.
  g_filter_raises = true;
  EXPECT_THROW(UI_OPER_entry<133>(d)(d), host::Error);
  // From here on the operation's handler accepts the filter's code, so the same failure no longer
  // leaves entry 133. Both failing replays still register the refresh, which takes the count from
  // 3 to 5.
  host::cam::set_handled_error(cavity(), kFilterFailure);
  EXPECT_NO_THROW(UI_OPER_entry<133>(d)(d));
  g_filter_raises = false;
  EXPECT_EQ(host::cam::tool_solid_refresh_registrations(tool), 5);

  // make() below overwrites the dialog pointer, so this dialog is destroyed first.
  UI_CSTD_entry<2>(d)(d);
  dialog = nullptr;

  // A path without a tool raises: reported when the handler accepts the code, raised otherwise.
  ZQS::PARAM no_tool("NO_TOOL", static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER));
  // The new operation gets its own copy of the path, so the replay gets as far as looking for a
  // tool and fails there and not for want of a path.
  OPR_set_tool_path(&no_tool, std::make_unique<CAM_tool_path>(*OPR_ask_tool_path(cavity())));
  UI_CSTD_s* other = make(&no_tool);
  EXPECT_THROW(UI_OPER_entry<133>(other)(other), host::Error);
  host::cam::set_handled_error(&no_tool, PATH_kNoTool);
  EXPECT_NO_THROW(UI_OPER_entry<133>(other)(other));
  // The handler is asked on both runs: the first time it declines and the error is raised, the
  // second time it accepts. Hence the code appears twice.
  EXPECT_EQ(host::cam::handled_error_calls(&no_tool), (std::vector<int>{PATH_kNoTool, PATH_kNoTool}));
}

TEST_F(PathActionsTest, ListShowsThePathAndRemovesItsFile) {
  ui.set(kRow, "List").cancel();
  run(cavity());
  EXPECT_FALSE(host::listing_lines().empty());
  // The listing goes through a temporary file, which must be gone once the text has been shown.
  EXPECT_FALSE(std::filesystem::exists(CAM_ask_tmp_out_file()));
}

TEST_F(PathActionsTest, AFailedListingRemovesItsFileAndSaysWhy) {
  // A stale file that this context did not write makes the listing raise.
  const std::string file = CAM_ask_tmp_out_file();
  {
    std::ofstream stale(file);
    stale << "left by someone else\n";
  }
  ui.set(kRow, "List").cancel();
  run(cavity());
  EXPECT_FALSE(std::filesystem::exists(file)) << "removed on the error path too";
  const host::MessageRecord& m = ui.messages().back();
  EXPECT_EQ(m.title, "Tool Path Listing");
  EXPECT_EQ(m.kind, host::MessageKind::Error);
  ASSERT_EQ(m.lines.size(), 3u);
  // The message has three parts: the code, the source place of the error and the code's text. The
  // place is checked by its beginning and its separator only, since the file and line may change
  // with the code that raises.
  EXPECT_EQ(m.lines[0], "Received an error " + std::to_string(host::kFileError) + " ");
  EXPECT_EQ(m.lines[1].rfind("File name: ", 0), 0u);
  EXPECT_NE(m.lines[1].find(", line number: "), std::string::npos);
  EXPECT_EQ(m.lines[2], "Error Message: " + ERROR_decode(host::kFileError));

  // The next listing works again.
  ui.set(kRow, "List").cancel();
  // run() makes a new dialog, so the one that showed the failure is destroyed first. The second
  // listing succeeds because the stale file was removed.
  UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
  dialog = nullptr;
  run(cavity());
  EXPECT_FALSE(host::listing_lines().empty());
}

TEST_F(PathActionsTest, ListingErrorLinesAreBounded) {
  // Far longer than a message line may be, to force the cut checked below.
  ERROR_set_code_text(host::kFileError, std::string(3000, 'x'));
  // Each line is translated before it is filled and cut.
  host::set_translation("Received an error %d ", std::string(200, 'r') + " %d");
  // The translation keeps the file name before the line number, matching the order in which the
  // arguments are filled in.
  host::set_translation("File name: %s, line number: %d", "Datei %s, Zeile %d");
  const std::string file = CAM_ask_tmp_out_file();
  std::ofstream(file) << "stale\n";
  ui.set(kRow, "List").cancel();
  run(cavity());
  const host::MessageRecord& m = ui.messages().back();
  ASSERT_EQ(m.lines.size(), 3u);
  // The translated line starts with 200 letters and is cut to 127 characters, so the number at its
  // end is lost.
  EXPECT_EQ(m.lines[0], std::string(127, 'r'));
  EXPECT_EQ(m.lines[1].rfind("Datei ", 0), 0u);
  // "Error Message: " has 15 characters, so the uncut line would have 3015; what remains is the
  // prefix and 2040 characters of the text.
  EXPECT_EQ(m.lines[2].size(), 2055u);
  EXPECT_EQ(m.lines[2].rfind("Error Message: xxx", 0), 0u);
}

TEST_F(PathActionsTest, UserAbortOfTheListingIsSaidPlainly) {
  // Lowered so that the abort requested next can get through to the listing.
  ABORT_set_lock_level(0);
  host::request_user_abort(true);
  ui.set(kRow, "List").cancel();
  run(cavity());
  // Restored before the checks, since the lock level is global.
  ABORT_set_lock_level(ABORT_kDefaultLockLevel);
  const host::MessageRecord& m = ui.messages().back();
  EXPECT_EQ(m.title, "Tool Path Listing");
  // An abort gets this single line instead of the three lines with code, place and text that other
  // errors get. The operation's handler is still told the abort code.
  EXPECT_EQ(m.lines, Lines{"User abort detected."});
  EXPECT_EQ(host::cam::handled_error_calls(cavity()), std::vector<int>{UI_kUserAbort});
}

TEST_F(PathActionsTest, DisplayResultingWorkpieceByButtonAndEntry) {
  // Needed for the button to be there at all: the row hides the workpiece action while 351 is off.
  cavity()->set_int(351, 1);
  ui.set(kRow, "Display Resulting IPW").cancel();
  run(cavity());
  // The same display is asked for a second time through the class entry, so the first record
  // belongs to the button and the second to entry 128; they differ in the working indicator.
  UI_OPER_entry<128>(&dialog->param.head)(&dialog->param.head);
  const auto& shown = host::cam::output_ipw_displays();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& d : shown) {
    EXPECT_EQ(d.operation, cavity()->GetTag());
    EXPECT_EQ(d.mode, 2);
  }
  EXPECT_FALSE(shown[0].working_indicator) << "the button shows it without the working indicator";
  EXPECT_TRUE(shown[1].working_indicator) << "entry 128 with it";
  EXPECT_FALSE(host::working_indicator());
}

TEST_F(PathActionsTest, DebugStatusesSendReplayAndListPastTheEventLoop) {
  struct Case {
    const char* what;
    const char* button;
    bool mf_debug;
    bool advanced_replay;
  } cases[] = {
      {"replay, motion-filter debug", "Replay", true, false},
      {"replay, advanced CL replay", "Replay", false, true},
      {"list, motion-filter debug", "List", true, false},
  };
  OPR_generate_path(cavity());
  host::cam::set_mf_display_recording(true);
  for (const Case& c : cases) {
    // Both switches are set in every case, so the one a case does not use is turned off again
    // after the case before it.
    MF_set_debug_status(c.mf_debug ? 1 : 0);
    host::set_customer_default("clsf_replay_advanced", c.advanced_replay ? 1 : 0);
    host::clear_listing();
    // Drawn events add up over the cases, so a replay is recognised by an increase. The listing
    // was emptied above and can simply be checked for content.
    const long long drawn = host::cam::mf_display_event_count();
    const std::size_t shown = ui.dialogs().size();
    ui.set(kRow, c.button).cancel();
    run(cavity());
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
    EXPECT_EQ(ui.dialogs().size(), shown + 2) << c.what << ": ended, acted, shown again";
    if (std::string(c.button) == "Replay") {
      EXPECT_GT(host::cam::mf_display_event_count(), drawn) << c.what;
    } else {
      EXPECT_FALSE(host::listing_lines().empty()) << c.what;
    }
  }
  MF_set_debug_status(0);
}

// ---- the turning workpiece as a part --------------------------------------------------

CSYS_s frame(std::array<double, 3> origin, std::array<double, 3> x, std::array<double, 3> y,
             std::array<double, 3> z) {
  // The axes are taken over as given, neither normalised nor checked, so callers pass
  // perpendicular unit vectors in absolute coordinates.
  CSYS_s f;
  for (int i = 0; i < 3; ++i) {
    f.origin[i] = origin[i];
    f.x_axis[i] = x[i];
    f.y_axis[i] = y[i];
    f.z_axis[i] = z[i];
  }
  return f;
}

using Row = std::array<double, 3>;

class TurningIpwPartTest : public host::testing::HostTest {};

TEST_F(TurningIpwPartTest, BoxExtentsInTheSpindleFrame) {
  struct Case {
    const char* what;
    CSYS_s f;
    Row lower, upper;
    Row expect_lower, expect_upper;
  } cases[] = {
      {"absolute", CSYS_s{}, {-1, -2, -3}, {4, 5, 6}, {-1, -2, -3}, {4, 5, 6}},
      {"shifted origin", frame({10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {0, 0, 0}, {20, 4, 2}, {-10, 0, 0},
       {10, 4, 2}},
      {"spindle along Z", frame({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}), {-5, -5, -40}, {5, 5, 0}, {-40, -5, -5},
       {0, 5, 5}},
      {"flat box", CSYS_s{}, {1, 1, 1}, {1, 3, 1}, {1, 1, 1}, {1, 3, 1}},
  };
  for (const Case& c : cases) {
    // Gives the box's extents measured along the frame's axes from its origin. With the origin at
    // X = 10, the range 0 to 20 becomes -10 to 10. With the frame's X along absolute Z, the box's
    // Z range of -40 to 0 becomes its X range. A box without thickness keeps equal limits.
    const UI_OPER_extents_s e = UI_OPER__box_extents_in_frame(c.lower.data(), c.upper.data(), c.f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(e.lower[i], c.expect_lower[i], 1e-9) << c.what << " lower " << i;
      EXPECT_NEAR(e.upper[i], c.expect_upper[i], 1e-9) << c.what << " upper " << i;
    }
  }
}

TEST_F(TurningIpwPartTest, OrientationFromTheSpindleFrameAndTheWorkView) {
  const CSYS_s lathe = frame({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});  // X along the spindle (absolute Z)
  struct Case {
    const char* what;
    Row normal;
    std::array<Row, 3> rows;
  } cases[] = {
      {"view in front of Y and Z: the frame's axes", {1, 1, 0}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
      {"view along the spindle: the frame's axes", {0, 0, -1}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
      {"behind Y, Z facing: rebuilt with Z", {-1, 1, 0}, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}},
      {"behind Z, Y facing: rebuilt with -Z", {1, -1, 0}, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}},
      {"behind both: rebuilt with -Y", {-1, -1, 0}, {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}}},
  };
  for (const Case& c : cases) {
    double m[9];
    // The rows of m are the part's X, Y and Z axes, and X stays along the spindle. In this frame Y
    // is absolute X and Z is absolute Y, so the first two numbers of the normal tell whether each
    // faces the view; 0 counts as facing. For {-1, 1, 0} Y faces away, so Z takes its place, and X
    // cross Z gives {-1, 0, 0} as the third row.
    UI_OPER__ipw_part_orientation(lathe, c.normal.data(), m);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[3 * r + k], c.rows[r][k], 1e-9) << c.what << " row " << r;
  }
}

class TurningIpwSaveTest : public PathActionsTest {
 protected:
  TurningIpwSaveTest() {
    turning = host::testing::add_sample_turning(sample.setup(), sample.objects());
    spindle = frame({0, 0, 100}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    host::cam::set_spindle_csys(turning.rough_turn_od, spindle);
    // The contour is given in the spindle frame, with X along the spindle. The vertex at {0, 20,
    // 0} is repeated on purpose, to see it trimmed from the part's chain.
    ipw.contour = {{0, 0, 0}, {0, 20, 0}, {0, 20, 0}, {35, 20, 0}, {35, 0, 0}};
    ipw.lower[0] = -20;
    ipw.lower[1] = -20;
    ipw.lower[2] = 40;  // 60 below the spindle origin along its axis
    ipw.upper[0] = 20;
    ipw.upper[1] = 20;
    ipw.upper[2] = 75;
    // Layer 61 and colour 42 are recognisable values that must turn up again in the component and
    // the part.
    host::geom::set_work_layer(61);
    host::cam::set_blank_geometry_color(42);
  }
  // The workpiece is handed over only here, so a test can change ipw first. Entry 130 is then
  // called directly, without an event loop.
  void save() {
    host::cam::set_turning_ipw(turning.rough_turn_od, ipw);
    UI_CSTD_s* d = make(turning.rough_turn_od);
    UI_OPER_entry<130>(d)(d);
  }
  host::testing::SampleTurning turning;
  CSYS_s spindle;
  host::cam::TurningIpw ipw;
};

TEST_F(TurningIpwSaveTest, TheContourBecomesAPartAndAComponentOfTheWorkPart) {
  save();
  ASSERT_EQ(host::cam::ipw_parts().size(), 1u);
  const host::cam::IpwPart& part = host::cam::ipw_parts().front();
  EXPECT_EQ(part.start_angle, "-270.0");
  EXPECT_EQ(part.end_angle, "0.0");
  EXPECT_EQ((Row{part.axis[0], part.axis[1], part.axis[2]}), (Row{1, 0, 0}));
  EXPECT_EQ(part.color, 42);
  // Shifted along the frame's X by the box's smallest X (-60), the repeated vertex trimmed.
  std::vector<Row> chain;
  for (const auto& v : part.chain) chain.push_back({v.x, v.y, v.z});
  // The box starts at Z 40 and the spindle's origin lies at Z 100, so its smallest X in the frame
  // is 40 - 100 = -60. Adding that moves the contour's 0 to -60 and its 35 to -25, and five
  // vertices become four.
  EXPECT_EQ(chain, (std::vector<Row>{{-60, 0, 0}, {-60, 20, 0}, {-25, 20, 0}, {-25, 0, 0}}));
  EXPECT_EQ((Row{part.chain_csys.origin[0], part.chain_csys.origin[1], part.chain_csys.origin[2]}), (Row{0, 0, 100}));
  ASSERT_EQ(host::cam::components().size(), 1u);
  const host::cam::Component& c = host::cam::components().front();
  EXPECT_EQ(c.part, part.part);
  EXPECT_EQ(c.name, part.name);
  EXPECT_FALSE(c.name.empty());
  EXPECT_EQ(c.reference_set, "");
  EXPECT_EQ(c.layer, 61);
  EXPECT_EQ((Row{c.origin[0], c.origin[1], c.origin[2]}), (Row{0, 0, 100}));
  ASSERT_EQ(host::cam::operation_ipw_parts().size(), 1u);
  EXPECT_EQ(host::cam::operation_ipw_parts().front().first, turning.rough_turn_od->GetTag());
  // The operation is linked to the component in the work part, not to the part the component
  // refers to.
  EXPECT_EQ(host::cam::operation_ipw_parts().front().second, c.component);
  EXPECT_EQ(host::cam::live_ipw_models(), 0);
  EXPECT_EQ(host::cam::ipw_model_updates(), 1) << "no grid of its own: updated up to the operation";
  EXPECT_FALSE(host::working_indicator());
}

TEST_F(TurningIpwSaveTest, NothingIsMadeWithoutGridOrContour) {
  struct Case {
    const char* what;
    bool grid_3d;
    bool has_contour;
  } cases[] = {{"no 3D grid", false, true}, {"no contour", true, false}};
  for (const Case& c : cases) {
    // Both flags are set in each case, so just one of the two conditions is lacking at a time.
    ipw.grid_3d = c.grid_3d;
    ipw.has_contour = c.has_contour;
    save();
    UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
    EXPECT_TRUE(host::cam::ipw_parts().empty()) << c.what;
    // Giving up early must still release the model that was fetched to look for the grid and
    // contour.
    EXPECT_EQ(host::cam::live_ipw_models(), 0) << c.what;
  }
}

TEST_F(TurningIpwSaveTest, NoUniqueNameIsAnInternalError) {
  host::cam::set_unique_names_possible(false);
  try {
    save();
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Could not create unique name for part"), std::string::npos) << e.what();
  }
  // The error leaves before anything is built: neither part nor component exists, the model is
  // released and the working indicator is off again.
  EXPECT_TRUE(host::cam::ipw_parts().empty());
  EXPECT_TRUE(host::cam::components().empty());
  EXPECT_EQ(host::cam::live_ipw_models(), 0);
  EXPECT_FALSE(host::working_indicator());
}

// ---- the 2D workpiece ------------------------------------------------------------------

TEST_F(PathActionsTest, TwoDWorkpieceChainsAreDrawnInTheirPlacementOrTheAbsoluteFrame) {
  CAM_ipw_s ipw;
  ipw.chains = {{{0, 0, 0}, {10, 0, 0}}, {{1, 2, 0}, {1, 5, 0}}};
  // Placements belong to the chains by position. The first chain has none and is drawn in absolute
  // coordinates; the second is shifted by 100 in X, so its points at X = 1 appear at 101.
  ipw.placements = {std::nullopt, frame({100, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})};
  OPR_set_in_process_workpiece(cavity(), ipw);
  host::set_uncut_geometry_color(42);
  UI_CSTD_s* d = make(cavity());
  UI_OPER_entry<127>(d)(d, true, false, false, false);
  ASSERT_EQ(host::temporary_chains().size(), 2u);
  struct Expect {
    std::vector<Row> points;
  } expected[] = {{{{0, 0, 0}, {10, 0, 0}}}, {{{101, 2, 0}, {101, 5, 0}}}};
  for (std::size_t i = 0; i < 2; ++i) {
    const host::TemporaryChain& c = host::temporary_chains()[i];
    std::vector<Row> points;
    for (const auto& p : c.points) points.push_back({p.x, p.y, p.z});
    EXPECT_EQ(points, expected[i].points) << i;
    EXPECT_EQ((std::vector<int>{c.color, c.mode, c.width, c.style}), (std::vector<int>{42, -3, 1, 2})) << i;
  }
  // One temporary display surrounds both chains, instead of one for each.
  EXPECT_EQ(host::temporary_displays_begun(), 1);
  EXPECT_EQ(host::temporary_displays_ended(), 1);
}

TEST_F(PathActionsTest, TwoDWorkpieceErrorsAreReportedAndTheDisplayEnded) {
  OPR_set_in_process_workpiece(cavity(), CAM_ipw_s{CAM_IPW_2D_PATH, {{{0, 0, 0}, {1, 0, 0}}}});
  // Makes fetching the chains fail after the workpiece itself has been found. The failure is a
  // global setting and is switched off right after the call.
  host::fail_workpiece_chains(PATH_kError);
  UI_CSTD_s* d = make(cavity());
  EXPECT_NO_THROW(UI_OPER_entry<127>(d)(d, false, false, false, false));
  host::fail_workpiece_chains(0);
  EXPECT_TRUE(host::temporary_chains().empty());
  EXPECT_EQ(host::temporary_displays_begun(), 1);
  // The display that was begun must be ended on the error path as well, although no chain was
  // drawn.
  EXPECT_EQ(host::temporary_displays_ended(), 1);
  const auto& log = host::context().log();
  ASSERT_FALSE(log.empty());
  // The error does not reach the caller, so the log is where it shows, with its code and the
  // source file that reported it.
  EXPECT_NE(log.back().find("error " + std::to_string(PATH_kError)), std::string::npos) << log.back();
  EXPECT_NE(log.back().find("ui_oper_path_actions.cpp"), std::string::npos) << log.back();
}

}  // namespace
}  // namespace oper_path_actions_test
