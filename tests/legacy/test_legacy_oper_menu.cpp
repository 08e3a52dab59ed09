// The legacy operation menu on the sample's DRILLING through the scripted
// toolkit: its titles and items per edit mode and state, what Accept,
// Reject, Back and Cancel store and complete, the pre-generation check,
// generation and replay, the listing file gone on every way out, the
// display options, and what the instances are told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/display_params.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/suboperations.hpp"
#include "host/cam/toolpath.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/operation_routines.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "legacy/ui_legacy_oper_menu.hpp"
#include "sample_setup.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// Runs um0050 on the sample's drilling operation and checks the menus it shows, the codes it
// returns and the calls it makes. A test sets the common blocks, then run notes how long the
// dialog and routine logs are, queues the steps and calls um0050 once. menus, routines and
// count_of read only what was added since that point. completions and op_calls read their whole
// logs, so a test that needs one run's share takes a count first or clears the log.
constexpr int kDrillType = 100;

class LegacyOperMenu : public legacy_test::LegacyTest {
 protected:
  // The menu finds its operation through the edit block's tag and not through an argument, so
  // tests that want another object or none overwrite edblkp().object before run.
  LegacyOperMenu() {
    edblkp().object = drilling()->GetTag();
    globap().operation_type = kDrillType;
  }
  PARAM* drilling() { return session.objects().drilling; }

  struct Outcome {
    // None of the expected codes is -1, so an output that um0050 leaves unwritten is not mistaken
    // for a 0 or a 1.
    int result = -1, rejected = -1, error = -1;
  };
  Outcome run(int mode, const std::string& steps) {
    globat().edit_mode = mode;
    // Both positions must be taken before the call: they mark where this run's dialogs and routine
    // calls begin in logs that go on growing from run to run.
    dialogs_ = ui.dialogs().size();
    routines_ = host::legacy::operation_routine_calls().size();
    ui.script(steps);
    Outcome o;
    um0050(&o.result, &o.rejected, &o.error);
    // A menu that ends too early leaves steps unused, so this check also proves that the menu
    // stayed up as long as the script expected.
    EXPECT_EQ(ui.pending(), 0u);
    return o;
  }
  // The menus shown by the last run, in order (each under the menu's help context).
  std::vector<const host::DialogRecord*> menus() const {
    // The pointers refer to the records held by ui, so read them before the next run, which also
    // moves dialogs_.
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = dialogs_; i < ui.dialogs().size(); ++i) {
      const host::DialogRecord& d = ui.dialogs()[i];
      // Both conditions are needed to tell the operation menu from the dialogs it opens. The count
      // must be exactly 1: a context pushed again without being popped would drop the menu from
      // the result, and the menu counts in the tests would then fail.
      if (d.help_context == "gt101" && std::count(d.help_stack.begin(), d.help_stack.end(), "CAM_Acc_Rej") == 1)
        out.push_back(&d);
    }
    return out;
  }
  static Lines items(const host::DialogRecord& d) {
    Lines out;
    // The line naming the default item is picked up as well, which is why the expected lists end
    // in "Default: ...".
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON || e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }
  // The legacy routines called since the last run began, by name (arguments after it).
  Lines routines() const {
    const Lines& calls = host::legacy::operation_routine_calls();
    return Lines(calls.begin() + static_cast<long>(routines_), calls.end());
  }
  int count_of(const std::string& prefix) const {
    const Lines calls = routines();
    // rfind with position 0 matches only at the start of the call, so "umb000" finds "umb000
    // <tag>" whatever arguments follow.
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // Covers the whole log and not just the last run; callers compare sizes or skip the entries that
  // were there before.
  static Lines completions() {
    Lines out;
    for (const std::string& c : host::cam::subop_calls())
      if (c.rfind("um0053", 0) == 0) out.push_back(c);
    return out;
  }
  Lines op_calls() {
    Lines out;
    // Calls on other operations are left out. An entry is the call's text and its code, such as
    // "path status 1".
    for (const auto& c : host::cam::operation_calls())
      if (c.tag == drilling()->GetTag()) out.push_back(c.what + " " + std::to_string(c.code));
    return out;
  }
  std::string tag_text() { return std::to_string(drilling()->GetTag()); }

  host::testing::SampleSession session;
  std::size_t dialogs_ = 0, routines_ = 0;
};

// Each edit mode and state ended by Accept or Reject: what is stored (only
// in state 1, generation stored already in state 2), what completes the
// operation, and what the instances are told.
struct EndCase {
  // Modes 1 and 3 give the title "Planning Complete", 2 and 4 "Editing Complete". Only 1 and 2
  // store and complete on Accept; 3 and 4 accept without doing either.
  int mode;
  bool generate;  // state 2: the path was generated first
  const char* last_step;
  int rejected;
  const char* title;  // of the menu the last step answered
  const char* store;  // the store call, "" none
  // Counts the stores of the whole run. With generation and Accept it is still 1, because
  // generation has stored already and Accept does not store again.
  int stores;
  // The first number is the state, 2 after generation, and the second the edit mode: "um0053 2 1 0
  // 1" is mode 1 accepted after generating.
  const char* completion;  // um0053's arguments, "" none
  int accepted_after_generation;
};

TEST_F(LegacyOperMenu, EachModeAndStateStoresAndCompletesAsItEnds) {
  // In the row with mode 2, generation and Back, one store remains although the operation is
  // rejected: the store belongs to generation, and leaving the menu does not take it back. Without
  // generation a rejected run stores nothing.
  const EndCase cases[] = {
      {1, false, "entry Accept", 0, "Planning Complete", "umd000", 1, "um0053 1 1 0 1", 0},
      {1, true, "entry Accept", 0, "Generation Complete", "umd000", 1, "um0053 2 1 0 1", 1},
      {2, false, "entry Accept", 0, "Editing Complete", "umd002", 1, "um0053 1 2 0 1", 0},
      {2, true, "entry Accept", 0, "Generation Complete", "umd002", 1, "um0053 2 2 0 1", 1},
      {3, false, "entry Accept", 0, "Planning Complete", "", 0, "", 0},
      {4, false, "entry Accept", 0, "Editing Complete", "", 0, "", 0},
      {1, false, "entry Reject", 1, "Planning Complete", "", 0, "", 0},
      {2, true, "back", 1, "Generation Complete", "umd002", 1, "", 0},
      {2, false, "cancel", 1, "Editing Complete", "", 0, "", 0},
      {3, false, "back", 1, "Planning Complete", "", 0, "", 0},
      {4, false, "entry Reject", 1, "Editing Complete", "", 0, "", 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.generate ? " generated " : " ") + c.last_step);
    // Each case on a fresh DRILLING record and a fresh log.
    edblkp().object = drilling()->GetTag();
    // The counters of the operation run on through the table, so each case is judged by the
    // difference from here.
    const int stores_before = host::legacy::stored_blocks(drilling()->GetTag()).stores;
    const std::size_t completions_before = completions().size();
    host::cam::clear_operation_calls();
    // Zeroed so that the kDrillType expected after an accepted run can only have been put there by
    // that run.
    campe().operation_type = 0;
    // 7 is neither of the expected values 0 and 1, so a flag that um0050 leaves alone fails in
    // either kind of case.
    globat().accepted_after_generation = 7;

    const std::string steps = (c.generate ? std::string("entry Generate Tool Path\n") : "") + c.last_step;
    const Outcome o = run(c.mode, steps);

    EXPECT_EQ(o.rejected, c.rejected);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, 0);
    // The status word has to agree with the rejected output: 4 goes with a rejected end and 1 with
    // an accepted one.
    EXPECT_EQ(globat().status, c.rejected ? 4 : 1);
    ASSERT_FALSE(menus().empty());
    EXPECT_EQ(menus().back()->title, c.title);
    EXPECT_EQ(host::legacy::stored_blocks(drilling()->GetTag()).stores - stores_before, c.stores);
    Lines stores;
    // The prefix catches every routine whose name starts with umd00, so a store through the wrong
    // one is seen too. Six characters keep the name and drop the tag.
    for (const std::string& call : routines())
      if (call.rfind("umd00", 0) == 0) stores.push_back(call.substr(0, 6));
    if (*c.store) {
      EXPECT_THAT(stores, ElementsAre(c.store));
    } else {
      EXPECT_TRUE(stores.empty());
    }
    const Lines all_done = completions();
    // Skips the completions of earlier cases, which are still in the log.
    const Lines done(all_done.begin() + static_cast<long>(completions_before), all_done.end());
    if (*c.completion) {
      EXPECT_THAT(done, ElementsAre(c.completion));
    } else {
      EXPECT_TRUE(done.empty());
    }
    EXPECT_EQ(globat().accepted_after_generation, c.accepted_after_generation) << "cleared at entry";
    if (!c.rejected) { EXPECT_EQ(campe().operation_type, kDrillType) << "the legacy type goes to campe"; }
    const bool completed = *c.completion != '\0';
    EXPECT_EQ(count_of("um0253 " + tag_text()), completed ? 1 : 0);
    Lines instances = op_calls();
    // The order matters to ElementsAre: after a generation the path status is reported once the
    // instances have been updated. The log was cleared before the run, so nothing else may appear
    // in it.
    if (completed && !c.generate) { EXPECT_THAT(instances, ElementsAre("update all instances 2")); }
    if (completed && c.generate) { EXPECT_THAT(instances, ElementsAre("update all instances 2", "path status 1")); }
    if (!completed) { EXPECT_TRUE(instances.empty()); }
  }
}

TEST_F(LegacyOperMenu, MenuShowsThreeItemsBeforeGenerationAndSixAfter) {
  // Ends with Reject so that the routine list below shows what generation alone causes, without
  // the calls that completing would add.
  run(1, "entry Generate Tool Path\nentry Reject");
  const auto shown = menus();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->title, "Planning Complete");
  EXPECT_THAT(items(*shown[0]), ElementsAre("Accept", "Reject", "Generate Tool Path", "Default: Generate Tool Path"));
  EXPECT_EQ(shown[1]->title, "Generation Complete");
  EXPECT_THAT(items(*shown[1]), ElementsAre("Accept", "Reject", "Replay Tool Path", "List Tool Path",
                                            "Edit Display Options", "Verify Predrill Points", "Default: none"))
      << "no default item after generation";
  EXPECT_EQ(host::cam::operation_generations(drilling()), 1);
  // Traced: tldsp1 before the first menu, uma000 and umb000 ahead of the generation, umd000 for
  // the store, tldsp1 before the second menu and once more at the end.
  EXPECT_EQ(routines(), (Lines{"tldsp1", "uma000 " + tag_text() + " 0", "umb000 " + tag_text(),
                               "umd000 " + tag_text(), "tldsp1", "tldsp1"}))
      << "the tool display is refreshed per menu and at the end; nothing is completed after Reject";
}

TEST_F(LegacyOperMenu, FailedPreGenerationCheckShowsItsMessageAndStoresNothing) {
  host::legacy::set_pre_generation_check(1230, "Tool Not Defined");
  // No step follows Generate, so the failed check has to end the menu by itself.
  const Outcome o = run(1, "entry Generate Tool Path");
  EXPECT_EQ(o.rejected, 1);
  EXPECT_EQ(o.error, 1230);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines.at(0), "Tool Not Defined");
  EXPECT_EQ(host::cam::operation_generations(drilling()), 0);
  EXPECT_EQ(host::legacy::stored_blocks(drilling()->GetTag()).stores, 0);
  EXPECT_TRUE(completions().empty());
  EXPECT_EQ(count_of("umb000"), 0);
  EXPECT_EQ(host::status_area(), "") << "the status area was cleared";
}

// Only an operation is generated: an edit block holding no object, or a
// group, fails the pre-generation check with its message and the menu ends
// rejected; "Generation Complete" follows a generation only.
TEST_F(LegacyOperMenu, GenerateNeedsAnOperationInTheEditBlock) {
  struct Case {
    const char* what;
    tag_t object;
    bool generated;
  };
  // The last case is the counterpart that succeeds: it shows that the same steps do generate,
  // store and complete when the block holds an operation.
  const Case cases[] = {{"no object", NULL_TAG, false},
                        {"a group", session.objects().program->GetTag(), false},
                        {"an operation", drilling()->GetTag(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edblkp().object = c.object;
    // Counted on the drilling operation even when the block holds something else, so generating
    // the sample by mistake would be noticed.
    const int generations = host::cam::operation_generations(drilling());
    const host::legacy::StoredBlocks before = host::legacy::stored_blocks(c.object);
    const std::size_t messages = ui.messages().size();
    // The two failing cases script nothing after Generate, because the menu must end without
    // another answer.
    const Outcome o = run(1, c.generated ? "entry Generate Tool Path\nentry Accept" : "entry Generate Tool Path");
    Lines titles;
    for (const host::DialogRecord* menu : menus()) titles.push_back(menu->title);
    const host::legacy::StoredBlocks after = host::legacy::stored_blocks(c.object);
    if (c.generated) {
      EXPECT_EQ(titles, (Lines{"Planning Complete", "Generation Complete"}));
      EXPECT_EQ(o.rejected, 0);
      EXPECT_EQ(o.error, 0);
      EXPECT_EQ(host::cam::operation_generations(drilling()), generations + 1);
      EXPECT_EQ(after.prepared, before.prepared + 1) << "umb000 prepared the generation";
      EXPECT_EQ(after.stores, before.stores + 1);
      EXPECT_EQ(after.completions, before.completions + 1);
      continue;
    }
    EXPECT_EQ(titles, Lines{"Planning Complete"});
    EXPECT_EQ(o.rejected, 1);
    EXPECT_EQ(o.error, LEGACY_CHECK_NO_OPERATION);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().lines.at(0), "No Operation to Generate");
    EXPECT_EQ(host::cam::operation_generations(drilling()), generations);
    EXPECT_EQ(after.prepared, before.prepared);
    EXPECT_EQ(after.stores, before.stores) << "nothing stored";
    EXPECT_EQ(after.completions, before.completions) << "nothing completed";
  }
}

// Accept answers accepted only for an operation: without one it says so and
// the menu stays up, in every edit mode.
TEST_F(LegacyOperMenu, AcceptWithoutAnOperationIsRefused) {
  for (const int mode : {1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    edblkp().object = session.objects().program->GetTag();
    const std::size_t messages = ui.messages().size();
    // The Reject is needed to close the menu that stays up. Had Accept ended it, the step would be
    // left over and run would fail on its pending check.
    const Outcome o = run(mode, "entry Accept\nentry Reject");
    EXPECT_EQ(o.rejected, 1);
    EXPECT_EQ(globat().status, 4);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().lines.at(0), "No Operation to Accept");
    EXPECT_EQ(host::legacy::stored_blocks(session.objects().program->GetTag()).stores, 0);
  }
}

TEST_F(LegacyOperMenu, GenerationShowsItsStatusAndClearsAnAbortRequest) {
  // Raised before the menu opens: an old request must not stop the new generation, so the path has
  // to exist afterwards and the request has to be gone.
  ABORT_request_abort();
  run(2, "entry Generate Tool Path\nentry Accept");
  const auto& log = host::status_area_log();
  // The log is searched and not the status area itself, since the text is passing: the
  // failed-check test finds the area empty after um0050 returns.
  EXPECT_NE(std::find(log.begin(), log.end(), "Generating Tool Path"), log.end());
  EXPECT_FALSE(ABORT_ask_abort());
  EXPECT_NE(OPR_ask_tool_path(drilling()), nullptr);
}

TEST_F(LegacyOperMenu, FailedGenerationRejectsTheOperation) {
  // The failure comes from generation itself, after the pre-generation check has passed. It ends
  // the menu without another step and leaves status 4, as a Reject by the user does.
  host::cam::fail_generation(drilling(), 1085001, "No Geometry");
  const Outcome o = run(1, "entry Generate Tool Path");
  EXPECT_EQ(o.rejected, 1);
  EXPECT_EQ(globat().status, 4);
  EXPECT_TRUE(completions().empty());
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Error");
}

// Legacy types 150 to 152 end the menu once the host's generation flag is
// set; other types go on to the menu after generation.
TEST_F(LegacyOperMenu, EndingTypesFinishRightAfterGeneration) {
  struct Case {
    int type;
    int generation_flag;
    std::size_t menus;
  };
  // Both conditions are needed. 150 and 152 with the flag end after one menu, 151 without the flag
  // and 153 with it go on to a second.
  for (const Case c : {Case{150, 1, 1}, Case{152, 1, 1}, Case{151, 0, 2}, Case{153, 1, 2}}) {
    SCOPED_TRACE(c.type);
    globap().operation_type = c.type;
    globat().path_generated = c.generation_flag;
    const std::string steps = c.menus == 1 ? "entry Generate Tool Path" : "entry Generate Tool Path\nentry Accept";
    const std::size_t done = completions().size();
    const Outcome o = run(1, steps);
    EXPECT_EQ(menus().size(), c.menus);
    // The operation is completed on both paths, even where the run that ended at once answers
    // rejected.
    EXPECT_EQ(completions().size(), done + 1);
    // Ended at once the status is what the host's generation left (open
    // here), which does not count as accepted.
    EXPECT_EQ(o.rejected, c.menus == 1 ? 1 : 0);
  }
}

// The display is drawn again before the replay only when the preference asks.
TEST_F(LegacyOperMenu, ReplayRefreshesWhenAskedAndShowsTheWorkingIndicator) {
  using Kind = host::geom::DisplayRecord::Kind;
  // Indexed by the preference value, so the two runs can be compared after the loop.
  int refreshes[2] = {};
  for (const int refresh : {0, 1}) {
    SCOPED_TRACE(refresh);
    host::set_customer_default("clsf_replay_refresh", refresh);
    const int shown_before = host::working_indicator_shown_count();
    const int refreshes_before = host::geom::display_count(Kind::Refresh);
    const int motions = host::geom::display_count(Kind::Motion);
    run(1, "entry Generate Tool Path\nentry Replay Tool Path\nentry Accept");
    EXPECT_EQ(host::working_indicator_shown_count(), shown_before + 1);
    EXPECT_FALSE(host::working_indicator());
    EXPECT_GT(host::geom::display_count(Kind::Motion), motions) << "the path was replayed";
    refreshes[refresh] = host::geom::display_count(Kind::Refresh) - refreshes_before;
    // One menu before generation, one after it and one after the replay.
    EXPECT_EQ(menus().size(), 3u);
  }
  // Generation and the menus may refresh the display too, but equally in both runs. Comparing the
  // runs leaves the single refresh that the preference adds.
  EXPECT_EQ(refreshes[1], refreshes[0] + 1);
}

TEST_F(LegacyOperMenu, ListingShowsThePathAndRemovesItsFileOnEveryWayOut) {
  CAM_set_listing_texts("HEADER", "TRAILER");
  // Asked for before the run so that the test knows which path to look for once the listing is
  // over.
  const std::string file = CAM_ask_tmp_out_file();
  run(1, "entry Generate Tool Path\nentry List Tool Path\nentry Accept");
  const auto& lines = host::listing_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "HEADER"), lines.end());
  EXPECT_FALSE(std::filesystem::exists(file));

  // A file the listing did not make is refused: the error is shown, the
  // file goes all the same and the menu stays up.
  std::ofstream(file) << "someone else's\n";
  const std::size_t messages = ui.messages().size();
  // The Accept after the refused listing is used up by the menu shown again, which gives three
  // menus as in a run where the listing works.
  run(2, "entry Generate Tool Path\nentry List Tool Path\nentry Accept");
  EXPECT_EQ(ui.messages().size(), messages + 1);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the listing file is left behind";
  EXPECT_EQ(menus().size(), 3u);
}

TEST_F(LegacyOperMenu, EditDisplayOptionsReturnsWithoutRefreshingTheToolDisplay) {
  // Set to 1 so that the 0 expected below shows that the run cleared it.
  globat().path_generated = 1;
  // The operation's own display settings, which umd005 stores as the menu
  // wrote them back.
  auto tool = std::make_shared<ZQS::CPARAM_disp_tool>();
  // The four settings 1, 7, 3 and 6 all differ, so a value stored in the wrong field is noticed.
  tool->mode = 1;
  tool->frequency = 7;
  OPR_set_param(drilling(), OPR_PARAM_DISP_TOOL, tool);
  auto path = std::make_shared<ZQS::CPARAM_disp_path>();
  path->path_display = 3;
  path->display_speed = 6;
  OPR_set_param(drilling(), OPR_PARAM_DISP_PATH, path);
  const int refreshes = host::legacy::tool_display_refreshes();
  // The cancel answers the display options dialog and not the operation menu, which comes back for
  // the Accept. umd005 is still expected once, so the settings are stored even when that dialog is
  // cancelled.
  run(1, "entry Generate Tool Path\nentry Edit Display Options\ncancel\nentry Accept");
  EXPECT_EQ(globat().path_generated, 0);
  EXPECT_EQ(count_of("umd005 " + tag_text()), 1);
  const host::legacy::StoredBlocks stored = host::legacy::stored_blocks(drilling()->GetTag());
  EXPECT_EQ(stored.display_stores, 1);
  EXPECT_EQ(stored.tool_display, 1);
  EXPECT_EQ(stored.tool_display_frequency, 7);
  EXPECT_EQ(stored.path_display, 3);
  EXPECT_EQ(stored.display_speed, 6);
  EXPECT_EQ(host::legacy::tool_display_refreshes(), refreshes + 3);
  const auto shown = menus();
  // The options dialog is not among the three, since menus leaves out dialogs shown under another
  // help context.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(items(*shown[1]), items(*shown[2])) << "the same menu again";
  // One refresh before each built menu (two of three) and one at the end.
  EXPECT_EQ(count_of("tldsp1"), 3);
}

TEST_F(LegacyOperMenu, InstancesAreGeneratedWhenThePreferenceAsks) {
  // With the preference on, a generated path leads to regenerating the instances, and this call
  // stands in place of both the update and the path status.
  CP_set_if_generate_instance(1);
  run(1, "entry Generate Tool Path\nentry Accept");
  EXPECT_THAT(op_calls(), ElementsAre("regenerate instances 0"));
  // op_calls reads the whole log, so without this the second check would also find the first run's
  // entry.
  host::cam::clear_operation_calls();
  run(1, "entry Accept");
  EXPECT_THAT(op_calls(), ElementsAre("update all instances 2")) << "nothing was generated";
}

TEST_F(LegacyOperMenu, LatheThreadTypeFinishesThroughItsRoutine) {
  globap().operation_type = 450;
  mdcmt().tool_subtype = 12;
  // Accepting type 450 has to call prd30 besides the usual completion; the tool subtype 12 set
  // above must arrive as the stored motion word.
  run(1, "entry Accept");
  EXPECT_EQ(count_of("prd30"), 1);
  host::legacy::StoredBlocks stored = host::legacy::stored_blocks(drilling()->GetTag());
  EXPECT_EQ(stored.thread_finishes, 1);
  EXPECT_EQ(stored.completions, 1) << "um0253 completed the operation's record";
  EXPECT_EQ(stored.motion_word, 12);
  // The record keeps its counters from the accepted run, so values still at 1 show that Reject
  // neither finished the thread nor completed the operation again.
  run(1, "entry Reject");
  EXPECT_EQ(count_of("prd30"), 0);
  stored = host::legacy::stored_blocks(drilling()->GetTag());
  EXPECT_EQ(stored.thread_finishes, 1);
  EXPECT_EQ(stored.completions, 1);
}

// The predrill check is the edited operation's own: with several instances
// the entry only shows the menu again.
TEST_F(LegacyOperMenu, VerifyPredrillPointsRunsForAnOperationWithoutOtherInstances) {
  const std::string steps = "entry Generate Tool Path\nentry Verify Predrill Points\nentry Accept";
  run(2, steps);
  // The sample has no start hole points, so the check answers with a message, which serves here as
  // the sign that it ran.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines.at(0), "No pre-drill start hole points");
  EXPECT_EQ(menus().size(), 3u);

  // The link makes the operation one of two instances. The same steps must then add no message, so
  // the total stays at 1 while the menu is still shown three times.
  OPR_link_instances({drilling(), session.objects().cavity_mill});
  run(2, steps);
  EXPECT_EQ(ui.messages().size(), 1u) << "no check with two instances";
  EXPECT_EQ(menus().size(), 3u);
}

}  // namespace
