// The dialogs of NC optimisation groups: the two class tables and item
// lists, the Tool Path Action row (generate, reject, replay, verify, list)
// with its quick action on Apply, the parameter check's messages, the
// diagnostics prompt and the "Optimization Group" sub-dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/object.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "operation/ui_ncoptim.hpp"
#include "operation/ui_oper_path_actions.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"

namespace ncoptim_test {
namespace {

using Lines = std::vector<std::string>;
// Selector the tests hand to ui.set for the action row, paired with the text of the choice to
// press, such as "Generate" or "List".
constexpr const char* kRow = "kind:12#1";

// Fixture with one traverse optimisation group holding two operations of the sample, and at most
// one open dialog on that group. Tests script the user's answers on ui first, then call run(), and
// read the result from the dialog, the group's record and the recorded dialogs and messages.
class NcoptimTest : public host::testing::HostTest {
 protected:
  NcoptimTest() {
    SETUP& setup = sample.setup();
    // The group is created under the program and the cavity mill is moved in before the floor
    // finish. The verify test counts on that order, since it expects the cavity mill's path to be
    // listed first.
    group = setup.create_group(CAM_CLASS_NCOPTIM_TRAV, "OPTIMIZE", o.program);
    setup.move(o.cavity_mill, CAM_VIEW_PROGRAM, group);
    setup.move(o.floor_finish, CAM_VIEW_PROGRAM, group);
    UI_CSTD_set_item_id(&row_item[0], UI_PARAM_ITEM_PATH_ACTIONS, "");
  }
  // Closes a dialog the test left open while the sample session still exists, because members are
  // destroyed after this body has run.
  ~NcoptimTest() override { close(); }

  // Closes the former dialog before making the next, so a head pointer kept from an earlier make()
  // or run() is stale afterwards. The new dialog gets a pool of its own and is bound to whatever
  // group points to at this moment.
  UI_CSTD_s* make() {
    close();
    CMEM_pool_s* pool = CMEM_private_create_pool("NcoptimTest", 1024);
    dialog = UI_NCOPTIM_TRAV_create(pool, group);
    return head();
  }
  UI_CSTD_s* head() { return &dialog->param.head; }
  // Ends the dialog through entry 2 of its own table and clears the pointer, so a second call,
  // such as the one from the destructor, does nothing.
  void close() {
    if (dialog) UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
  // Runs a dialog showing the Tool Path Action row alone.
  int run() {
    // A fresh dialog for each run means has_path and generated_cleanly start unset. It is not
    // closed afterwards, so tests can still read those flags when run() has returned.
    UI_CSTD_s* d = make();
    return UI_CSTD_entry<50>(d)(d, row_item, 1, nullptr, "Optimize Traverse", "Specify parameters", nullptr);
  }
  // Finds the first icon row among a dialog's recorded entries. at_show picks the state when the
  // dialog came up; passing false picks the state when it closed, after the scripted presses took
  // effect.
  const host::EntrySnapshot& row(const host::DialogRecord& record, bool at_show = true) {
    for (const auto& e : at_show ? record.at_show : record.at_close)
      if (e.kind == MT_KIND_ICON_RADIO) return e;
    ADD_FAILURE() << "no action row";
    // Static so that the returned reference stays valid after a miss; the test has already been
    // marked as failed and goes on with an empty entry.
    static host::EntrySnapshot none;
    return none;
  }
  // Looked up through the current group on each call, so a test that points group at another
  // object reads that object's counters.
  const host::cam::NcoptimRecord& record() { return host::cam::ncoptim_record(group); }
  // Flattens a list to its ids in order. A null list gives an empty vector, so a missing list
  // shows up as a failed comparison and not as a crash.
  std::vector<int> ids(CAM_items_list_s* list) {
    std::vector<int> out;
    for (int i = 0; list && i < list->count; ++i) out.push_back(list->items[i].id);
    return out;
  }
  // Counts over the whole message log, so a test takes a count beforehand and compares the
  // difference.
  std::size_t messages_titled(const std::string& title) {
    std::size_t n = 0;
    for (const auto& m : ui.messages()) n += m.title == title;
    return n;
  }

  // Must stay declared before o, whose initialiser calls sample.objects(); members are initialised
  // in the order of declaration.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  PARAM* group = nullptr;
  CAM_item_id_s row_item[1]{};
  // The open dialog, or null after close(). It is set before the dialog is run, so it is valid
  // even when the run ends with an exception.
  UI_NCOPTIM_TRAV_s* dialog = nullptr;
};

TEST_F(NcoptimTest, ClassTablesDeriveAndLabelTheirItems) {
  DescriptorWord* base = UI_NCOPTIM_ask_descriptor()->entries;
  DescriptorWord* trav = UI_NCOPTIM_TRAV_ask_descriptor()->entries;
  EXPECT_EQ(base[0].class_number, 228);
  EXPECT_EQ(trav[0].class_number, 227);
  // Together the two checks establish the chain traverse class, base class, parameter class.
  EXPECT_TRUE(host::class_derives_from(trav, base));
  EXPECT_TRUE(host::class_derives_from(base, UI_PARAM_ask_descriptor()->entries));
  const DescriptorWord* cstd = UI_CSTD_ask_descriptor()->entries;
  EXPECT_EQ(base[1].operation, cstd[1].operation) << "the object is listed as the dialog framework does";
  EXPECT_EQ(trav[1].operation, cstd[1].operation);
  UI_CSTD_s* d = make();
  EXPECT_EQ(dialog->param.param, group);
  EXPECT_EQ(d->max_items, 100);
  EXPECT_FALSE(dialog->has_path);
  EXPECT_FALSE(dialog->generated_cleanly);
  struct Case {
    int id;
    const char* label;
  } cases[] = {{4126, "Tool Path Parameters"},
               {4127, "Tool Path Action"},
               {UI_NCOPTIM_TRAV_ITEM_APPLY, "Generate Tool Path on Apply button"}};
  for (const Case& c : cases) {
    char text[UI_CSTD_kLabelSize + 1] = "";
    // The label entry returns 1 for these ids and writes into the caller's buffer, which has one
    // byte more than UI_CSTD_kLabelSize for the terminator.
    EXPECT_EQ(UI_CSTD_entry<62>(d)(d, c.id, text), 1) << c.id;
    EXPECT_STREQ(text, c.label);
  }
  // Other ids keep the parameter dialog's labels.
  char mine[UI_CSTD_kLabelSize + 1] = "";
  char params[UI_CSTD_kLabelSize + 1] = "";
  UI_CSTD_entry<62>(d)(d, 4131, mine);
  // Calls the parameter class's label function directly on the same dialog, so the comparison
  // holds whatever text that class gives id 4131.
  descriptor_entry<62>(UI_PARAM_ask_descriptor()->entries)(d, 4131, params);
  EXPECT_STREQ(mine, params);
  // A new instance in another pool copies the record with that pool.
  dialog->has_path = 1;
  // The copy lives in this pool, so the guard has to outlast the checks below. It is a separate
  // pool from the dialog's, which is what makes the pool check on the copy meaningful.
  const platform::PoolGuard other("copy", 256);
  UI_CSTD_s* copy = UI_CSTD_entry<26>(d)(d, other.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pool, other.get());
  // The cast treats the dialog head as the start of the whole record, so it holds only as long as
  // the head stays the first member.
  EXPECT_EQ(reinterpret_cast<UI_NCOPTIM_s*>(copy)->has_path, 1);
  EXPECT_EQ(UI_PARAM_of(copy)->param, group);
}

TEST_F(NcoptimTest, ItemListsByMode) {
  UI_CSTD_s* d = make();
  const std::vector<int> defaults{4125, 4131, 1000, 4127};
  EXPECT_EQ(ids(UI_CSTD_entry<113>(d)(d, UI_PARAM_LIST_AVAILABLE)),
            (std::vector<int>{4118, 4119, 4125, 4131, 4127, 4016, 4017, 4018, 4019, 4198}));
  EXPECT_EQ(ids(UI_CSTD_entry<113>(d)(d, UI_PARAM_LIST_DEFAULT)), defaults);
  // Without a stored list the customised mode falls back to the default list instead of returning
  // an empty one.
  EXPECT_EQ(ids(UI_CSTD_entry<113>(d)(d, UI_PARAM_LIST_CUSTOMISED)), defaults) << "nothing stored";
  // Once stored, the list replaces the defaults in its own order: 4131 then 4127, without 4125 and
  // 1000. The labels are filled in for the stored items too.
  host::cam::ncoptim_set_item_list(group, {4131, 4127});
  CAM_items_list_s* stored = UI_CSTD_entry<113>(d)(d, UI_PARAM_LIST_CUSTOMISED);
  EXPECT_EQ(ids(stored), (std::vector<int>{4131, 4127}));
  EXPECT_STREQ(stored->items[1].label, "Tool Path Action");
}

TEST_F(NcoptimTest, ANewDialogsRowAndItsSensitivity) {
  struct Case {
    const char* what;
    bool group_has_path;
    std::vector<int> insensitive;
  } cases[] = {{"no path yet", false, {1, 2, 3, 4}}, {"a path from before", true, {1}}};
  // Both cases use the same group, and the path given in the second stays with it, so the case
  // without a path has to come first.
  for (const Case& c : cases) {
    if (c.group_has_path) host::cam::ncoptim_give_path(group);
    ui.cancel();
    run();
    const host::EntrySnapshot& r = row(ui.dialogs().back());
    EXPECT_EQ(r.choices, (Lines{"Generate", "Reject", "Replay", "Verify", "List"}));
    EXPECT_EQ(r.choice_bitmaps,
              (Lines{"toolpath_generate", "toolpath_reject", "toolpath_replay", "toolpath_verify", "toolpath_list"}));
    // The numbers are zero-based positions in the choices above. {1, 2, 3, 4} leaves just Generate
    // open; {1} greys Reject alone, so a path from before this dialog can be replayed, verified
    // and listed but not rejected.
    EXPECT_EQ(r.insensitive_choices, c.insensitive) << c.what;
  }
}

TEST_F(NcoptimTest, GenerateThenRejectThenApplyGeneratesAgain) {
  // Generate makes the first path, Reject drops it, and Apply finds no path and generates a second
  // time: two generations, one rejection. The last generation is why the flags are set when the
  // dialog ends.
  ui.set(kRow, "Generate").set(kRow, "Reject").apply().cancel();
  run();
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_EQ(record().generations, 2) << "Generate, then Apply after Reject generates";
  EXPECT_EQ(record().rejections, 1);
  EXPECT_EQ(record().outputs, 0) << "no replay";
  EXPECT_TRUE(record().released);
  EXPECT_EQ(NCOPTIM_ask_status(group), 2);
  EXPECT_TRUE(dialog->has_path);
  EXPECT_TRUE(dialog->generated_cleanly);
  EXPECT_EQ(host::status_area(), "Generating Tool Path");
  // Read at close, since the row changes during the run. Position 0 is Generate.
  EXPECT_EQ(row(shown, false).insensitive_choices, std::vector<int>{0})
      << "after Apply the path is there: Generate waits for a change";
  EXPECT_TRUE(ui.messages().empty()) << "no overwrite question";

  // Reject alone leaves Reject greyed and Generate sensitive.
  ui.set(kRow, "Generate").set(kRow, "Reject").cancel();
  run();
  EXPECT_FALSE(dialog->has_path);
  EXPECT_FALSE(dialog->generated_cleanly);
  EXPECT_FALSE(NCOPTIM_has_path(group));
  EXPECT_EQ(row(ui.dialogs().back(), false).insensitive_choices, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(NcoptimTest, AnAcceptedGenerationFailureSetsHasPathAndApplyReplays) {
  // The failure and its acceptance are set separately: the first makes generation return the
  // error, the second makes the group's handler take it. With the first alone the error is raised,
  // as the next test shows.
  host::cam::ncoptim_fail_generation(group, CAM_kToolDoesNotFit);
  host::cam::ncoptim_accept_error(group, CAM_kToolDoesNotFit);
  host::cam::ncoptim_give_path(group);  // the members' paths stay replayable
  ui.set(kRow, "Generate").apply().cancel();
  run();
  const host::MessageRecord& m = ui.messages().front();
  EXPECT_EQ(m.title, "Processor Error");
  EXPECT_EQ(m.lines, Lines{ERROR_decode(CAM_kToolDoesNotFit)});
  // The two flags part here: has_path is set although generated_cleanly is not. Apply goes by the
  // path being there, so it replays once and the generation count stays at 1.
  EXPECT_TRUE(dialog->has_path);
  EXPECT_FALSE(dialog->generated_cleanly);
  EXPECT_EQ(record().generations, 1) << "Apply replayed instead of generating";
  EXPECT_EQ(record().outputs, 1);
  EXPECT_EQ(record().filter_additions, 1) << "the group's own filters join the replay";
}

TEST_F(NcoptimTest, AGenerationFailureTheGroupDoesNotAcceptIsRaised) {
  host::cam::ncoptim_fail_generation(group, CAM_kToolDoesNotFit);
  make();
  // Called directly instead of through run(), so the exception reaches the check without passing
  // the dialog loop. The message is shown before the error is raised.
  EXPECT_THROW(UI_NCOPTIM__generate(dialog), host::Error);
  EXPECT_EQ(ui.messages().back().title, "Processor Error");
  EXPECT_FALSE(dialog->has_path) << "nothing set after the raise";
}

TEST_F(NcoptimTest, ParameterCheckMessagesBySeverity) {
  struct Case {
    const char* what;
    int result;
    int severity;
    const char* answer;  // nullptr: no dialog
    const char* title;
    Lines lines;
    Lines buttons;
    int generations;
  } cases[] = {
      {"notes only", 1, 1, nullptr, "", {}, {}, 1},
      {"a warning the user goes on after", 1, -1, "OK", "Object Parameter Warning",
       {"Stepover too large", " ", "Tool path generated will not be reliable.", "Do you want to stop the process?"},
       {"OK", "Cancel"}, 1},
      {"an error that refuses", 0, 0, "OK", "Object Parameter Error", {"Stepover too large"}, {"OK"}, 0},
  };
  for (const Case& c : cases) {
    // A new group for each case starts with its own counters, so the expected generations are
    // plain totals. group is then redirected because run() and record() both work through it.
    PARAM* g = sample.setup().create_group(CAM_CLASS_NCOPTIM_TRAV, c.what, o.program);
    host::cam::ncoptim_set_check(g, c.result, c.severity, {{1, "Stepover too large"}});
    group = g;
    const std::size_t before = ui.messages().size();
    ui.set(kRow, "Generate");
    // An answer is queued just for the cases that open a message; in the first case it would be
    // left over for a later prompt.
    if (c.answer) ui.answer(c.answer);
    ui.cancel();
    run();
    EXPECT_EQ(record().generations, c.generations) << c.what;
    ASSERT_EQ(ui.messages().size(), before + (c.answer ? 1 : 0)) << c.what;
    if (!c.answer) continue;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, c.title);
    EXPECT_EQ(m.lines, c.lines) << c.what;
    EXPECT_EQ(m.buttons, c.buttons) << c.what;
  }
}

TEST_F(NcoptimTest, OkAlwaysInThisPromptIsSeparateFromTheOperationDialogs) {
  // The flag is read without a dialog, so it outlives the one that set it. The test needs it unset
  // at the start and leaves it set at the end.
  ASSERT_FALSE(UI_NCOPTIM_ask_always_show_diagnostics());
  // The operation dialogs' prompt ends up answered "OK &Always" (if this run
  // of the library had not done so already).
  OPR_add_diagnostic(o.drilling, "Hole too deep");
  ui.answer("OK &Always");
  UI_OPER__display_diagnostics(o.drilling);
  // Both prompts share this title, so the count is taken after the operation's prompt; one more
  // message can then only come from the group's.
  const std::size_t prompts = messages_titled("Tool Path generate");
  // This class still asks; the queued answer serves it when the operation's
  // prompt did not take it.
  if (ui.pending() == 0) ui.answer("OK &Always");
  host::cam::ncoptim_add_diagnostic(group, "Traverse shortened through the clamp");
  make();
  host::clear_listing();
  UI_NCOPTIM__generate(dialog);
  EXPECT_EQ(messages_titled("Tool Path generate"), prompts + 1) << "asked despite the operation's flag";
  EXPECT_EQ(ui.messages().back().buttons, (Lines{"OK", "OK &Always", "Cancel"}));
  EXPECT_TRUE(UI_NCOPTIM_ask_always_show_diagnostics());
  EXPECT_EQ(host::listing_lines(), Lines{"Traverse shortened through the clamp"});
  // From now on the diagnostics are listed without asking.
  host::cam::ncoptim_add_diagnostic(group, "Second warning");
  UI_NCOPTIM__generate(dialog);
  EXPECT_EQ(messages_titled("Tool Path generate"), prompts + 1);
  // Both generations write their diagnostics out; the flag drops the question, not the listing.
  EXPECT_EQ(record().diagnostic_dumps, 2);
}

TEST_F(NcoptimTest, ListingShowsTheFileAndRemovesItOnEveryWay) {
  const std::string file = CAM_ask_tmp_out_file();
  // The List button lists into the window.
  host::cam::ncoptim_give_path(group);
  host::clear_listing();
  ui.set(kRow, "List").cancel();
  run();
  EXPECT_EQ(host::listing_lines().front(), "NC optimisation group OPTIMIZE");
  EXPECT_FALSE(std::filesystem::exists(file));
  // The last two cases use the same code, 950001, and differ in the way in: the button reports it
  // as one line under "Operation Error", while the direct call reports it like a failing listing,
  // in three lines.
  struct Case {
    const char* what;
    int code;
    bool from_button;
    const char* title;
    std::size_t lines;
  } cases[] = {
      {"a failing listing from the button", CAM_kToolDoesNotFit, true, "Tool Path Listing", 3},
      {"the user's abort from the button", 950001, true, "Operation Error", 1},
      {"the user's abort through the export", 950001, false, "Tool Path Listing", 3},
  };
  for (const Case& c : cases) {
    host::cam::ncoptim_fail_listing(group, c.code);
    const std::size_t before = ui.messages().size();
    if (c.from_button) {
      ui.set(kRow, "List").cancel();
      // The cancel answer comes from the queued cancel, which shows that the failed listing had
      // not already ended the dialog.
      EXPECT_EQ(run(), MT_ANSWER_CANCEL) << c.what << ": the dialog stays open";
    } else {
      make();
      EXPECT_EQ(UI_NCOPTIM__list(dialog), 0);
    }
    ASSERT_EQ(ui.messages().size(), before + 1) << c.what;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, c.title) << c.what;
    ASSERT_EQ(m.lines.size(), c.lines) << c.what;
    if (c.lines == 1) {
      EXPECT_EQ(m.lines[0], "User abort");
    } else {
      EXPECT_EQ(m.lines[0], "Received an error " + std::to_string(c.code) + " ");
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << c.what << ": no file left behind";
  }
}

TEST_F(NcoptimTest, ReplayHonoursTheErrorHandler) {
  host::cam::ncoptim_give_path(group);
  make();
  EXPECT_EQ(UI_NCOPTIM__replay(dialog), 0);
  EXPECT_EQ(record().outputs, 1);
  host::cam::ncoptim_fail_output(group, CAM_kToolDoesNotFit);
  EXPECT_THROW(UI_NCOPTIM__replay(dialog), host::Error);
  host::cam::ncoptim_accept_error(group, CAM_kToolDoesNotFit);
  EXPECT_EQ(UI_NCOPTIM__replay(dialog), 0) << "an accepted error is reported";
  // Counts attempts, not successes: one good replay, one raised and one accepted error make 3.
  EXPECT_EQ(record().outputs, 3);
}

TEST_F(NcoptimTest, VerifyShowsTheGroupsMembers) {
  host::cam::ncoptim_give_path(group);
  auto path = std::make_unique<CAM_tool_path>();
  // Three motions along x: a rapid to 0, then cuts to 1 and 2, enough for the cavity mill to have
  // a path with lines to list.
  for (int k = 0; k < 3; ++k) {
    PATH_event_s motion;
    motion.motion_type = k == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    motion.end = {double(k), 0, 0};
    path->append(motion);
  }
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  ui.set(kRow, "Verify").ok().cancel();
  run();
  // Asserted, not expected, because the next checks index the second dialog.
  ASSERT_EQ(ui.dialogs().size(), 3u) << "the row's dialog, the visualisation, the row's dialog again";
  EXPECT_EQ(ui.dialogs()[1].title, "Tool Path Visualization");
  // The members come in the group's order: the first one's path is listed.
  const std::vector<std::string> lines = CAM_list_path_lines(*OPR_ask_tool_path(o.cavity_mill));
  const std::vector<std::string>& listed = ui.dialogs()[1].at_show[1].choices;
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), lines.front());
}

TEST_F(NcoptimTest, ADebugPauseGeneratesFromTheActivationAfterTheEventLoop) {
  // The pause is a global switch, so it is turned off again right after the run and does not reach
  // later tests.
  SC_DEBUG_set_pause(true);
  ui.set(kRow, "Generate").cancel();
  run();
  SC_DEBUG_set_pause(false);
  EXPECT_EQ(record().generations, 1);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the loop ended for the generation and the dialog came back";
  EXPECT_EQ(row(ui.dialogs()[1]).insensitive_choices, std::vector<int>{0}) << "the path is there, nothing changed";
  EXPECT_TRUE(dialog->has_path);
}

TEST_F(NcoptimTest, VerifyWithoutMemoryAndFiltersWithoutAGroupShowNothing) {
  make();
  // Armed after make(), which allocates too; otherwise the failure would hit the dialog's creation
  // and not the verification.
  host::pool_fail_next_allocation();
  EXPECT_EQ(UI_NCOPTIM__verify(dialog), 1);
  EXPECT_TRUE(ui.dialogs().empty());
  dialog->param.param = nullptr;
  // Table entries are stored under one generic function type, so the entry is cast back to its
  // real signature before the call. The null list passed below is not needed, as the missing group
  // ends the call with a log line.
  const auto add_filters = reinterpret_cast<UI_NCOPTIM_add_filters_fn>(head()->descriptor[121].operation);
  const std::size_t lines = host::context().log().size();
  add_filters(head(), nullptr);
  ASSERT_EQ(host::context().log().size(), lines + 1);
  EXPECT_NE(host::context().log().back().find("Missing NCOPTIM"), std::string::npos);
}

TEST_F(NcoptimTest, OptimizationGroupOptimisesOnApplyAndUndoesAFailure) {
  UI_CSTD_s* d = make();
  // Both runs go through the same dialog, which run() would have replaced.
  const auto run_group = [&] { return reinterpret_cast<UI_NCOPTIM_TRAV_run_fn>(d->descriptor[127].operation)(d); };
  ui.apply().cancel();
  EXPECT_EQ(run_group(), -3) << "Cancel by meaning";
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Optimization Group");
  EXPECT_EQ(shown.cue, "NCOPTIM_TRAV");
  EXPECT_EQ(NCOPTIM_trav_ask_optimise_runs(group), 1);
  const UNDO_mark_t first_mark = UNDO_ZQ_find_mark("Optimize");
  EXPECT_NE(first_mark, UNDO_kNoMark) << "the mark stays after success";

  // The second run fails after its mark is set. Its changes are taken back to that mark, so the
  // run count stays at the 1 left by the successful run, and the mark itself is deleted.
  host::cam::ncoptim_fail_optimise(group, CAM_kToolDoesNotFit);
  ui.apply();  // the raised error ends the dialog
  try {
    run_group();
    ADD_FAILURE() << "a failing optimisation is raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), CAM_kToolDoesNotFit);
  }
  EXPECT_EQ(NCOPTIM_trav_ask_optimise_runs(group), 1) << "undone to the mark";
  for (const std::string& line : host::context().leakReport())
    EXPECT_EQ(line.find("UI_NCOPTIM_TRAV_run_sub_dialog"), std::string::npos) << "the pool goes on the error's way: " << line;
  // Finding the first mark again under the same name proves both halves: the failed run's mark is
  // gone and the successful one was not deleted with it.
  EXPECT_EQ(UNDO_ZQ_find_mark("Optimize"), first_mark) << "the failed run's mark is deleted, the first stays";
}

}  // namespace
}  // namespace ncoptim_test
