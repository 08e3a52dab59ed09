// The checks of Tool Path Visualization: the "Gouge Check" and "IPW
// Collision Check" dialogs on their own and from the main dialog, the
// transition rule, and the collision records and their listing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/navigator_fixture.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace verify_checks_test {
namespace {

// Builds a path of one rapid to z 10 followed by the given number of cuts at z 0 and y 1, stepping
// 1 along X. checks_path(4) therefore holds five events, the last ending at (3, 1, 0), and
// checks_path(0) holds the rapid alone. The caller gets ownership; the tests hand it straight on
// to OPR_set_tool_path.
std::unique_ptr<CAM_tool_path> checks_path(int motions) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.end = {0, 0, 10};
  path->append(rapid);
  for (int k = 0; k < motions; ++k) {
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    cut.end = {double(k), 1, 0};
    path->append(cut);
  }
  return path;
}

// Gives CAVITY_MILL a path and creates one visualisation in a pool of its own. The helpers copy
// the option flags of the visualisation into plain int structs and back, so a test can set or
// compare a whole group of options in one statement.
class ChecksTest : public navigator_testing::NavigatorTest {
 protected:
  ChecksTest() {
    OPR_set_tool_path(sample.objects().cavity_mill, checks_path(4));
    v = UI_VERIFY_create(pool);
  }
  // The visualisation was created in this pool and goes with it, so nothing may use v after this
  // point.
  ~ChecksTest() override { CMEM_private_delete_pool(pool); }

  // The record of the dialog shown last. It needs at least one dialog to have run, and after a
  // further dialog it means that one, so a test that runs two dialogs has to ask again.
  const host::DialogRecord& shown() { return ui.dialogs().back(); }
  // The five options in the order of the dialog's toggles, then gouges_found, which is a result
  // and not a toggle but is cleared by OK.
  struct GougeOptions {
    int check, list, display, refresh, holder, found;
  };
  GougeOptions gouge_options() const {
    return {v->gouge_check, v->list_gouges, v->display_gouges, v->refresh_between_gouges, v->gouge_check_holder,
            v->gouges_found};
  }
  // Brace initialisers follow the declaration order: {1, 1, 0, 1, 0, 0} switches on the pause, the
  // check between operations and the axis change, and leaves the tool change and both cut-depth
  // options off. The defaulted comparison covers all six fields.
  struct CollisionOptions {
    int pause, between, tool, axis, depth, pause_depth;
    bool operator==(const CollisionOptions&) const = default;
  };
  CollisionOptions collision_options() const {
    return {v->pause_on_collision, v->check_between_opers, v->check_tool_change, v->check_axis_change,
            v->check_cut_depth, v->pause_on_cut_depth};
  }
  // Writes all six fields, so nothing left over from an earlier case can slip into the next one.
  void set_collision_options(CollisionOptions o) {
    v->pause_on_collision = o.pause;
    v->check_between_opers = o.between;
    v->check_tool_change = o.tool;
    v->check_axis_change = o.axis;
    v->check_cut_depth = o.depth;
    v->pause_on_cut_depth = o.pause_depth;
  }

  // Default member initialisers run before the constructor's body, so the pool already exists when
  // UI_VERIFY_create takes it there.
  CMEM_pool_s* pool = CMEM_private_create_pool("Checks_pool", 1024);
  UI_VERIFY_s* v = nullptr;
};

// Reduces a dialog snapshot to its toggles and separators, in order, with a separator written as
// "--". Entries of other kinds are dropped without notice, so a test that must exclude them also
// has to compare the snapshot's size.
std::vector<std::string> labels(const std::vector<host::EntrySnapshot>& entries) {
  std::vector<std::string> out;
  for (const host::EntrySnapshot& e : entries)
    if (e.kind == MT_KIND_TOGGLE || e.kind == MT_KIND_SEPARATOR) out.push_back(e.kind == MT_KIND_SEPARATOR ? "--" : e.label);
  return out;
}

// ---- Gouge Check ----------------------------------------------------------------------------

TEST_F(ChecksTest, GougeCheckShowsItsTogglesAndRefreshFollowsDisplay) {
  // One row gives the stored display option, the toggles the user changes, and whether "Refresh
  // between Gouges" should be sensitive when the dialog opens and when it closes.
  struct Case {
    const char* name;
    int display;                       // display_gouges before
    std::vector<std::pair<const char*, int>> sets;
    bool refresh_at_show, refresh_at_close;
  };
  const std::vector<Case> cases = {
      {"display off", 0, {}, false, false},
      {"display on", 1, {}, true, true},
      {"switched on", 0, {{"Display Gouges", 1}}, false, true},
      {"switched off", 1, {{"Display Gouges", 0}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v->display_gouges = static_cast<unsigned char>(c.display);
    // The input is queued before the call, because the dialog runs to its end inside the call and
    // takes its answers from this script.
    for (const auto& [label, value] : c.sets) ui.set(label, value);
    ui.cancel();
    EXPECT_EQ(UI_VERIFY__gouge_options_dialog(v), MT_ANSWER_CANCEL);
    const host::DialogRecord& d = shown();
    EXPECT_EQ(d.title, "Gouge Check");
    EXPECT_EQ(d.cue, "Specify options for gouge check");
    EXPECT_EQ(labels(d.at_show), (std::vector<std::string>{"Check for Gouges", "List Gouges when Finished",
                                                            "Display Gouges", "Refresh between Gouges",
                                                            "Check Tool and Holder"}));
    // Index 3 is "Refresh between Gouges" in the label list above. In the row "switched on" it
    // starts insensitive and is sensitive at the close, although the dialog ends in Cancel:
    // sensitivity follows the toggle on the screen, not the stored option.
    EXPECT_EQ(d.at_show[3].sensitive, c.refresh_at_show);
    EXPECT_EQ(d.at_close[3].sensitive, c.refresh_at_close);
    EXPECT_EQ(v->display_gouges, c.display) << "Cancel changes nothing";
  }
}

TEST_F(ChecksTest, GougeCheckOkStoresTheFiveOptionsAndClearsGougesFound) {
  // Both fields start at 1 and must end at 0: gouges_found because OK clears it, the refresh
  // option because its toggle is switched off. Code that merely set flags would fail here.
  v->gouges_found = 1;
  v->refresh_between_gouges = 1;
  ui.set("Check for Gouges", 1).set("List Gouges when Finished", 1).set("Display Gouges", 1)
      .set("Refresh between Gouges", 0).set("Check Tool and Holder", 1).ok();
  EXPECT_EQ(UI_VERIFY__gouge_options_dialog(v), MT_ANSWER_OK);
  const GougeOptions o = gouge_options();
  EXPECT_EQ((std::vector<int>{o.check, o.list, o.display, o.refresh, o.holder, o.found}),
            (std::vector<int>{1, 1, 1, 0, 1, 0}));
}

TEST_F(ChecksTest, GougeCheckUnchangedOkKeepsTheOptionsCancelAndEndOfInputChangeNothing) {
  v->gouge_check = 1;
  v->refresh_between_gouges = 1;
  v->gouges_found = 1;
  // The toggle is changed and then cancelled. The later checks on the list option also prove that
  // this change is not carried into the following dialogs.
  ui.set("List Gouges when Finished", 1).cancel();
  EXPECT_EQ(UI_VERIFY__gouge_options_dialog(v), MT_ANSWER_CANCEL);
  GougeOptions o = gouge_options();
  EXPECT_EQ((std::vector<int>{o.check, o.list, o.display, o.refresh, o.holder, o.found}),
            (std::vector<int>{1, 0, 0, 1, 0, 1}));
  // When the script runs out, the test asks just for an answer other than OK and for one more
  // recorded dialog, which makes two so far.
  ui.endOfInput();
  EXPECT_NE(UI_VERIFY__gouge_options_dialog(v), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), 2u) << "end of input cancels once";
  o = gouge_options();
  EXPECT_EQ(o.list, 0);
  EXPECT_EQ(o.found, 1);
  // OK without an edit writes back the same five options, yet still turns gouges_found from 1 to
  // 0. Clearing the flag depends on OK, not on a change.
  ui.ok();
  EXPECT_EQ(UI_VERIFY__gouge_options_dialog(v), MT_ANSWER_OK);
  o = gouge_options();
  EXPECT_EQ((std::vector<int>{o.check, o.list, o.display, o.refresh, o.holder, o.found}),
            (std::vector<int>{1, 0, 0, 1, 0, 0}));
}

// ---- IPW Collision Check ------------------------------------------------------------------

TEST_F(ChecksTest, CollisionCheckEntriesFollowTheCheckingLevel) {
  // The checking level decides which entries exist, and after_ok holds the options expected once
  // OK has stored them.
  struct Case {
    int level;
    std::vector<std::string> entries;
    CollisionOptions after_ok;
  };
  const std::vector<std::string> five = {"Pause on Collision", "--", "Check Between Operations",
                                         "Check on Tool Change", "Check on Tool Axis Change"};
  // The counts include separators: five is four toggles and one separator, eight adds a second
  // separator and the two cut-depth toggles.
  std::vector<std::string> eight = five;
  eight.insert(eight.end(), {"--", "Check Cut Depth", "Pause on Cut Depth Violation"});
  const std::vector<Case> cases = {
      {0, five, {1, 1, 0, 1, 0, 0}},   // both cut-depth options switched off
      {1, eight, {1, 1, 0, 1, 1, 1}},
      {2, eight, {1, 1, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ctx().setCheckingLevel(c.level);
    // Set again for each row, since OK at level 0 clears both cut-depth options and would spoil
    // the start of the next row.
    set_collision_options({1, 1, 0, 1, 1, 1});
    ui.ok();
    EXPECT_EQ(UI_VERIFY__collision_options_dialog(v), MT_ANSWER_OK);
    const host::DialogRecord& d = shown();
    EXPECT_EQ(d.title, "IPW Collision Check");
    EXPECT_EQ(d.cue, "Choose Check IPW Collision to activate collision checking");
    // labels() drops entries of other kinds, so the size is compared as well to show that the
    // dialog holds nothing else.
    EXPECT_EQ(d.at_show.size(), c.entries.size());
    EXPECT_EQ(labels(d.at_show), c.entries);
    EXPECT_EQ(collision_options(), c.after_ok);
  }
}

TEST_F(ChecksTest, CollisionCheckChangeEntriesFollowCheckBetweenOperations) {
  ctx().setCheckingLevel(1);
  // The check between operations starts off while both change options are on, so entries 3 and 4
  // open insensitive although their stored values are 1.
  set_collision_options({0, 0, 1, 1, 0, 0});
  ui.set("Check Between Operations", 1).set("Check on Tool Change", 0).set("Pause on Collision", 1)
      .set("Check Cut Depth", 1).ok();
  EXPECT_EQ(UI_VERIFY__collision_options_dialog(v), MT_ANSWER_OK);
  const host::DialogRecord& d = shown();
  // The separator takes index 1, which puts "Check Between Operations" at 2, "Check on Tool
  // Change" at 3 and "Check on Tool Axis Change" at 4.
  EXPECT_FALSE(d.at_show[3].sensitive);
  EXPECT_FALSE(d.at_show[4].sensitive);
  EXPECT_TRUE(d.at_close[3].sensitive);
  EXPECT_TRUE(d.at_close[4].sensitive);
  // The axis option keeps its 1 because the script did not touch it, and the pause on cut depth
  // stays 0 although the check itself was switched on.
  EXPECT_EQ(collision_options(), (CollisionOptions{1, 1, 0, 1, 1, 0}));

  // The second dialog opens on the options the first one stored, so the two change entries start
  // sensitive and lose that when the check between operations goes off.
  ui.set("Check Between Operations", 0).ok();
  EXPECT_EQ(UI_VERIFY__collision_options_dialog(v), MT_ANSWER_OK);
  EXPECT_TRUE(shown().at_show[3].sensitive);
  EXPECT_FALSE(shown().at_close[3].sensitive);
  EXPECT_FALSE(shown().at_close[4].sensitive);
}

TEST_F(ChecksTest, CollisionCheckCancelChangesNothing) {
  ctx().setCheckingLevel(0);
  // Both cut-depth options are on at level 0, the combination OK would clear. That makes a Cancel
  // that stores anything visible.
  const CollisionOptions before{1, 0, 1, 0, 1, 1};
  set_collision_options(before);
  ui.set("Pause on Collision", 0).set("Check Between Operations", 1).cancel();
  EXPECT_EQ(UI_VERIFY__collision_options_dialog(v), MT_ANSWER_CANCEL);
  EXPECT_EQ(collision_options(), before) << "not even the cut-depth options below level 1";
}

// ---- both from the main dialog ---------------------------------------------------------------

TEST_F(ChecksTest, CheckOptionsAndCollisionOptionsOpenFromTheMainDialog) {
  ctx().setCheckingLevel(0);
  UI_VERIFY_set_object(v, sample.objects().cavity_mill);
  // Check Options: the gouge options, then the main dialog again.
  ui.press("Check Options").set("Check for Gouges", 1).ok().ok();
  // The first OK in the script closes "Gouge Check", the second closes the main dialog that comes
  // back after it. With one OK fewer the reopened main dialog would have no answer.
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  std::vector<std::string> titles;
  for (const host::DialogRecord& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Tool Path Visualization", "Gouge Check", "Tool Path Visualization"}));
  EXPECT_EQ(v->gouge_check, 1);
}

TEST_F(ChecksTest, CancellingASubDialogEndsTheVisualisationAsACancel) {
  UI_VERIFY_set_object(v, sample.objects().cavity_mill);
  ui.press("Check Options").cancel();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  // Two dialogs, not three: the cancel given to "Gouge Check" also ends the run, so the main
  // dialog does not return. UI_VERIFY_run answers 1 here just as it does after OK, so its result
  // does not tell the two endings apart.
  EXPECT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(v->gouge_check, 0);
}

TEST_F(ChecksTest, CollisionRowOptionsOpensTheCollisionCheckFromTheMainDialog) {
  ctx().setCheckingLevel(0);
  UI_VERIFY_set_object(v, sample.objects().cavity_mill);
  v->check_collision = 1;
  // The page is chosen first because the button belongs to it. Of the two OKs, one closes "IPW
  // Collision Check" and the other the main dialog shown again.
  ui.page("3D Dynamic").press("Options").set("Pause on Collision", 1).ok().ok();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  std::vector<std::string> titles;
  for (const host::DialogRecord& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Tool Path Visualization", "IPW Collision Check", "Tool Path Visualization"}));
  EXPECT_EQ(v->pause_on_collision, 1);
}

TEST_F(ChecksTest, ListButtonWithoutRecordsWritesTheSeparatorAndTheCount) {
  DLG_cb_data_s cb;
  MT_call_data_s call;
  call.int_value = 1;
  host::clear_listing();
  // The callback is called directly, with the visualisation as its user data and int_value 1 for
  // the List button. No dialog is open and no collision was recorded, and it still has to write a
  // complete listing.
  UI_VERIFY__collision_buttons_cb(&cb, v, &call);
  EXPECT_EQ(host::listing_lines(),
            (std::vector<std::string>{"---------------------------------------------------------", "0 collisions found"}));
}

// ---- the transition rule and the records ------------------------------------------------------

TEST_F(ChecksTest, TransitionRuleAsATable) {
  // The table states one rule. Both checks must be on, and then either nothing changes, or the
  // tool changes with the tool option on, or the axis changes with the axis option on. Row {1, 1,
  // 0, 1, false, true} is not recorded: the tool changes but its option is off, and the axis
  // option does not count while the axis stays the same.
  struct Case {
    int check, between, tool_option, axis_option;
    bool same_tool, same_axis, recorded;
  };
  const std::vector<Case> cases = {
      // same tool and axis: recorded whenever the check between operations is on
      {1, 1, 0, 0, true, true, true},
      {1, 0, 1, 1, true, true, false},
      {0, 1, 1, 1, true, true, false},
      // a tool change, against its option
      {1, 1, 1, 0, false, true, true},
      {1, 1, 0, 0, false, true, false},
      {1, 1, 0, 1, false, true, false},
      // an axis change, against its option
      {1, 1, 0, 1, true, false, true},
      {1, 1, 0, 0, true, false, false},
      {1, 1, 1, 0, true, false, false},
      // both change: either option records
      {1, 1, 1, 0, false, false, true},
      {1, 1, 0, 1, false, false, true},
      {1, 1, 0, 0, false, false, false},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(k);
    v->check_collision = c.check;
    v->check_between_opers = static_cast<unsigned char>(c.between);
    v->check_tool_change = static_cast<unsigned char>(c.tool_option);
    v->check_axis_change = static_cast<unsigned char>(c.axis_option);
    EXPECT_EQ(UI_VERIFY__transition_recorded(v, c.same_tool, c.same_axis), c.recorded);
  }
}

TEST_F(ChecksTest, TransitionBetweenTwoOperationsRecordsBothNames) {
  PARAM* first = sample.objects().cavity_mill;
  PARAM* second = sample.objects().floor_finish;
  OPR_set_tool_path(second, checks_path(2));
  v->check_collision = 1;
  v->check_between_opers = 1;
  v->check_tool_change = v->check_axis_change = 1;
  UI_VERIFY__check_transition(v, first, second);
  // The second call is the same transition with the check between operations off. It must add
  // nothing, which is why the count below is 1 and not 2.
  v->check_between_opers = 0;
  UI_VERIFY__check_transition(v, first, second);
  ASSERT_NE(v->collisions, nullptr);
  ASSERT_EQ(v->collisions->count, 1);
  const auto* c = static_cast<const UI_VERIFY_collision_t*>(v->collisions->first->app_data);
  // Kind 1 marks a transition, which carries two operation names and neither an event nor an
  // operation pointer. Kind 0 marks a collision inside an operation, where both pointers are set.
  EXPECT_EQ(c->kind, 1);
  EXPECT_EQ(std::string(c->first), first->name());
  EXPECT_EQ(std::string(c->second), second->name());
  EXPECT_EQ(c->event, nullptr);
  EXPECT_EQ(c->operation, nullptr);
}

TEST_F(ChecksTest, CollisionRecordsNeedTheCheckAndAText) {
  PARAM* op = sample.objects().cavity_mill;
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  cut.end = {1, 2, 3};
  PATH_event_s marker;
  marker.kind = PATH_EVENT_LEVEL;
  v->check_collision = 0;
  // False means that the check is off. With the check on the answer is true even if nothing could
  // be recorded, so a caller cannot take true as proof of a new record.
  EXPECT_FALSE(UI_VERIFY__record_collision(v, op, nullptr, &cut));
  v->check_collision = 1;
  EXPECT_TRUE(UI_VERIFY__record_collision(v, op, nullptr, &marker)) << "no text: nothing, still true";
  // Either state is right here: the ring may not have been made yet, or it may exist and be empty.
  EXPECT_TRUE(v->collisions == nullptr || v->collisions->count == 0);
  EXPECT_TRUE(UI_VERIFY__record_collision(v, op, nullptr, &cut));
  ASSERT_EQ(v->collisions->count, 1);
  const auto* c = static_cast<const UI_VERIFY_collision_t*>(v->collisions->first->app_data);
  std::vector<std::string> lines;
  // The expected text comes from the same lister, so the test fixes which line is stored, the
  // first, without fixing its wording.
  CAM_list_event_lines(cut, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(c->kind, 0);
  EXPECT_EQ(std::string(c->first), op->name());
  EXPECT_EQ(std::string(c->second), lines.front());
  EXPECT_EQ(c->event, &cut);
  EXPECT_EQ(c->operation, op);
}

TEST_F(ChecksTest, NamesBeyond132CharactersAreCutInsideTheRecordsOwnAllocation) {
  const std::string long_name(200, 'n'), other(140, 'o');
  const UI_VERIFY_collision_t* c = UI_VERIFY__append_collision(v, 1, long_name.c_str(), other.c_str(), nullptr, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(c->first), std::string(132, 'n'));
  EXPECT_EQ(std::string(c->second), std::string(132, 'o'));
  // The texts lie directly behind the record in one block: the first at c + 1, the second 133
  // bytes later, which is 132 characters and the terminator. They live and die with the record and
  // must not be freed on their own.
  EXPECT_EQ(c->first, reinterpret_cast<const char*>(c + 1));
  EXPECT_EQ(c->second, c->first + 133);
  // A multi-byte character across the limit is not split.
  const std::string accented = std::string(131, 'a') + "\xC3\xA9" + "z";
  // The accented letter takes bytes 132 and 133. A plain cut at 132 would keep half of it, so the
  // text ends after the 131 letters before it.
  c = UI_VERIFY__append_collision(v, 1, accented.c_str(), "", nullptr, nullptr);
  EXPECT_EQ(std::string(c->first), std::string(131, 'a'));
}

TEST_F(ChecksTest, CollisionListingGoldenText) {
  UI_VERIFY__append_collision(v, 0, "CAVITY_MILL", "GOTO/1.0000,2.0000,3.0000", nullptr, nullptr);
  UI_VERIFY__append_collision(v, 1, "CAVITY_MILL", "DRILLING", nullptr, nullptr);
  host::clear_listing();
  UI_VERIFY__list_collisions(v);
  EXPECT_EQ(host::listing_lines(),
            (std::vector<std::string>{"IPW collision in operation:\nCAVITY_MILL \"GOTO/1.0000,2.0000,3.0000\"\n",
                                      "Possible IPW collision in transition from\noperation CAVITY_MILL to operation "
                                      "DRILLING\n",
                                      "---------------------------------------------------------",
                                      "2 collisions found"}));
  // The pointer is cleared along with the ring, since a deleted ring must not be appended to. The
  // next append then starts a new ring, and the count begins again at 1 for the singular wording.
  RING_delete(v->collisions);
  v->collisions = nullptr;
  UI_VERIFY__append_collision(v, 1, "A", "B", nullptr, nullptr);
  host::clear_listing();
  UI_VERIFY__list_collisions(v);
  EXPECT_EQ(host::listing_lines().back(), "1 collision found");
}

// ---- cut depth -----------------------------------------------------------------------------------

TEST_F(ChecksTest, CutDepthThresholds) {
  // A violation needs the check on, a maximum other than 0 and a depth more than 1e-5 above it.
  // With a maximum of 2, 2.00001 passes and 2.00002 does not. Zero alone switches the limit off; a
  // negative maximum is compared like a positive one, so -1 violates -2.
  struct Case {
    int check;
    double maximum, depth;
    bool violated;
  };
  const std::vector<Case> cases = {
      {1, 0.0, 100.0, false},          // no maximum: never
      {1, 2.0, 2.0 + 1e-5, false},     // the tolerance itself
      {1, 2.0, 2.0 + 2e-5, true},
      {1, 2.0, 1.0, false},
      {0, 2.0, 5.0, false},            // the check off
      {1, -2.0, -1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    v->check_cut_depth = static_cast<unsigned char>(c.check);
    v->max_cut_depth = c.maximum;
    EXPECT_EQ(UI_VERIFY__cut_depth_violated(v, c.depth), c.violated);
  }
}

TEST_F(ChecksTest, CutDepthQuestionFromThePlayerAndFromStepping) {
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  v->current_oper = sample.objects().cavity_mill;
  v->max_cut_depth = 2.0;
  v->cut_depth = 3.5;
  v->pause_on_cut_depth = 0;
  // With the pause off the call asks nothing and answers false, but it still records the
  // violation, which the count at the end relies on.
  EXPECT_FALSE(UI_VERIFY__cut_depth_exceeded(v, &cut, true));
  EXPECT_TRUE(ui.messages().empty());
  v->pause_on_cut_depth = 1;
  // The third argument tells a call from the player, true, from one while stepping, false. The
  // player gets a second button and the answer true when that button is chosen; stepping gets one
  // button and answers false.
  ui.answer("Stop &Animation");
  EXPECT_TRUE(UI_VERIFY__cut_depth_exceeded(v, &cut, true));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Visualize");
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"Maximum Cut Depth exceeded.\n3.500000 > 2.000000"}));
  EXPECT_EQ(ui.messages().back().buttons.size(), 2u);
  ui.answer("OK");
  EXPECT_FALSE(UI_VERIFY__cut_depth_exceeded(v, &cut, false));
  EXPECT_EQ(ui.messages().back().buttons.size(), 1u);
  // Each call recorded its violation.
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  ASSERT_NE(ring, nullptr);
  // The ring holds one list per operation, and each list has its own ring of violations. The three
  // calls concerned the same operation, so there is one list with three entries.
  ASSERT_EQ(ring->count, 1);
  EXPECT_EQ(static_cast<UI_VERIFY_cut_depth_list_t*>(ring->first->app_data)->violations->count, 3);
}

TEST_F(ChecksTest, CutDepthListingOverTwoOperationsGoldenText) {
  PARAM* first = sample.objects().cavity_mill;
  PARAM* second = sample.objects().floor_finish;
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  cut.end = {1, 2, 3};
  std::vector<std::string> lines;
  CAM_list_event_lines(cut, lines);
  ASSERT_FALSE(lines.empty());
  // The allowed depth comes before the actual one: here 1.5 is allowed and the depths are 2 and 3.
  for (int k = 0; k < 2; ++k) UI_VERIFY__record_cut_depth(v, first, &cut, 1.5, 2.0 + k);
  for (int k = 0; k < 3; ++k) UI_VERIFY__record_cut_depth(v, second, &cut, 0.5, 1.0);
  host::clear_listing();
  UI_VERIFY__list_cut_depth_violations(v);
  // Without an expanded path no motion record exists: "Unknown Motion Type".
  auto block = [&](int depth, double allowed) {
    // The five listing entries of one violation. std::to_string prints six decimals, so a depth of
    // 2 reads "2.000000". The closing separator carries its own newline, unlike the one in the
    // collision listing.
    return std::vector<std::string>{"Unknown Motion Type", lines.front(),
                                    "Maximum Allowed Cut Depth: " + std::to_string(allowed),
                                    "Cut Depth of Motion      : " + std::to_string(double(depth)),
                                    "---------------------------------------------------------\n"};
  };
  std::vector<std::string> expected = {"========= Beginning Cut Depth Violations for Operation " + first->name() +
                                       " ==========="};
  for (int k = 0; k < 2; ++k) {
    const auto b = block(2 + k, 1.5);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  expected.push_back("2 gouges found");
  expected.push_back("========= Beginning Cut Depth Violations for Operation " + second->name() + " ===========");
  for (int k = 0; k < 3; ++k) {
    const auto b = block(1, 0.5);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  // The count is a running total: 2 after the first operation, then 2 + 3 = 5 after the second.
  expected.push_back("5 gouges found");
  EXPECT_EQ(host::listing_lines(), expected);
}

TEST_F(ChecksTest, ViolationTextsAreCutAt239Characters) {
  PATH_event_s helper;
  helper.kind = PATH_EVENT_HELPER;
  helper.set_text(std::string(400, 'h'));
  UI_VERIFY__record_cut_depth(v, sample.objects().cavity_mill, &helper, 1, 2);
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  ASSERT_NE(ring, nullptr);
  const auto* list = static_cast<UI_VERIFY_cut_depth_list_t*>(ring->first->app_data);
  const auto* violation = static_cast<UI_VERIFY_cut_depth_violation_t*>(list->violations->first->app_data);
  // The text given is 400 characters long, so 239 is the store's limit and not the length of the
  // input.
  EXPECT_EQ(std::strlen(violation->first), 239u);
  EXPECT_EQ(violation->record, nullptr);
}

}  // namespace
}  // namespace verify_checks_test
