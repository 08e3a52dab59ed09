// The Boundary Manager through the scripted driver (its buttons run the
// legacy boundary routines, the last one pressed again after every answer
// but Cancel; host notifications grey it; the help stack as found after each
// opening) and the walk along a chain of connected curves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boundary/ui_bndman.hpp"
#include "host/cam/application.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/chain_search.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host_test.hpp"

namespace ui_bndman_test {
namespace {

using host::geom::Vec3;

// The last button pressed outlives a dialog and even a test, so it is put back to 0 on both sides
// of each test. The work part is set because a part-change notification at state 0 without one
// would leave for the base environment.
class BoundaryManager : public host::testing::HostTest {
 protected:
  BoundaryManager() {
    UI_BNDMAN_set_last_button(0);
    host::geom::set_work_part("/parts/plate.prt");
  }
  ~BoundaryManager() override { UI_BNDMAN_set_last_button(0); }
  // The boundary is shown at once, so that the Hide test starts from a displayed object. The name
  // is what the scripted picks refer to.
  static tag_t boundary(const std::string& name) {
    const tag_t tag = host::legacy::create_classic_boundary(name);
    DISP_show_object(tag);
    return tag;
  }
  // The listing only grows during these tests, so a caller notes its length first and gets a copy
  // of the lines written after that.
  static std::vector<std::string> listed_since(std::size_t from) {
    const auto& lines = host::listing_lines();
    return {lines.begin() + static_cast<long>(from), lines.end()};
  }
  std::vector<std::string> titles_since(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < ui.dialogs().size(); ++i) out.push_back(ui.dialogs()[i].title);
    return out;
  }
};

TEST_F(BoundaryManager, ShowsItsButtonsUnderItsHelpContextAndCancelEndsIt) {
  // The scripted answers are queued before the manager is opened, because the opening call returns
  // only after an answer has ended the dialog.
  ui.cancel();
  UI_BNDMAN_boundry_mgr();
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Boundary Manager");
  EXPECT_EQ(d.cue, "Choose a boundary action");
  EXPECT_EQ(d.help_context, "UI_CAM_BNDMAN");
  EXPECT_TRUE(host::help_stack().empty()) << "popped once the event loop returned";
  EXPECT_FALSE(host::ui_undo_enabled()) << "the set-up switches the interface undo off";
  // Without this flag the loop would pass silently on a dialog that has no button box at all.
  bool has_row = false;
  for (const auto& e : d.at_show)
    if (e.kind == MT_KIND_BUTTON_BOX) {
      has_row = true;
      EXPECT_EQ(e.choices, (std::vector<std::string>{"Create", "Delete", "Hide", "Show", "List"}));
    }
  EXPECT_TRUE(has_row);
}

TEST_F(BoundaryManager, EachButtonRunsItsActionAndEveryOtherAnswerRerunsTheLastOne) {
  // B1 to B3 are made before the listing length is noted, so nothing written while making them can
  // count as output of the List button.
  boundary("B1");
  boundary("B2");
  const tag_t b3 = boundary("B3");
  std::size_t listed = host::listing_lines().size();
  // List, then OK and Back (no button pressed) list again; then Delete B3.
  ui.press("List").ok().back().press("Delete").pick("B3").ok().cancel();
  // The answers run in this order: List writes the list, OK and Back each write it again, Delete
  // opens a selection in which B3 is picked and OK confirms it, and Cancel closes the manager.
  // That makes three blocks of five lines.
  UI_BNDMAN_boundry_mgr();
  const std::vector<std::string> lines = listed_since(listed);
  const std::vector<std::string> once{"Boundaries", " ", "B1", "B2", "B3"};
  std::vector<std::string> thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
  EXPECT_EQ(lines, thrice);
  EXPECT_FALSE(host::geom::exists(b3)) << "Delete removed the chosen boundary";
  // The number is the button's place in the row counted from 0: Create 0, Delete 1, Hide 2.
  EXPECT_EQ(UI_BNDMAN_ask_last_button(), 1);
  EXPECT_EQ(ui.dialogs().front().title, "Boundary Manager");
  // The choice is kept for the next opening: OK runs Delete again (nothing chosen).
  listed = host::listing_lines().size();
  // No button is pressed in this run. The first OK reruns the remembered Delete, the second ends
  // its selection with nothing picked, and Cancel closes the manager. An empty listing shows that
  // List was not what ran.
  ui.ok().ok().cancel();
  UI_BNDMAN_boundry_mgr();
  EXPECT_EQ(listed_since(listed).size(), 0u);
  EXPECT_TRUE(host::geom::exists(host::geom::find_by_name("B1")));
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(BoundaryManager, DeleteSparesTheWorkCoordinateSystemAndCancelDeletesNothing) {
  const tag_t b1 = boundary("B1");
  const tag_t wcs = boundary("WCS");
  host::legacy::set_wcs_object(wcs);
  // The first Cancel belongs to the selection opened by Delete and the second to the manager
  // itself.
  ui.press("Delete").pick("B1").cancel().cancel();
  UI_BNDMAN_boundry_mgr();
  EXPECT_TRUE(host::geom::exists(b1)) << "Cancel in the selection deletes nothing";
  EXPECT_FALSE(host::geom::is_highlighted(b1));
  // Both objects are confirmed in one selection, so the work coordinate system has to be left out
  // singly while B1 beside it still goes.
  ui.press("Delete").pick("B1").pick("WCS").ok().cancel();
  UI_BNDMAN_boundry_mgr();
  EXPECT_FALSE(host::geom::exists(b1));
  EXPECT_TRUE(host::geom::exists(wcs)) << "the work coordinate system is never deleted";
  EXPECT_FALSE(host::geom::is_highlighted(wcs));
}

TEST_F(BoundaryManager, HideAndShowRunTheLegacyRoutines) {
  const tag_t b1 = boundary("B1");
  const tag_t b2 = boundary("B2");
  ui.press("Hide").pick("B1").ok().cancel();
  UI_BNDMAN_boundry_mgr();
  EXPECT_FALSE(host::geom::is_object_shown(b1));
  EXPECT_TRUE(host::geom::is_object_shown(b2));
  EXPECT_EQ(UI_BNDMAN_ask_last_button(), 2);
  // Opening the manager adds a record of its own, so the count must grow by more than one to prove
  // that a further menu was shown.
  const std::size_t before = ui.dialogs().size();
  ui.press("Show").entry("All Boundaries").cancel();
  UI_BNDMAN_boundry_mgr();
  EXPECT_TRUE(host::geom::is_object_shown(b1));
  EXPECT_GT(ui.dialogs().size(), before + 1) << "the Show menu came up";
}

TEST_F(BoundaryManager, CreateIsTheActionBeforeAnyPress) {
  boundary("B1");
  // The two lines lie on the same coordinates. That does not matter here, since they are picked by
  // name.
  for (const char* name : {"L1", "L2"}) host::geom::create_line({0, 0, 0}, {1, 0, 0}, name);
  const std::size_t dialogs = ui.dialogs().size();
  // OK without a press runs the create loop: two curves make boundary B2.
  ui.ok().script("pick L1\npick L2\nok\ncancel").cancel();
  UI_BNDMAN_boundry_mgr();
  // B1 is already taken, so the boundary made by the create loop is found under the next name, B2.
  EXPECT_NE(host::geom::find_by_name("B2"), NULL_TAG);
  const std::vector<std::string> titles = titles_since(dialogs);
  // This has to stop the test on failure, because front and back of an empty vector are undefined.
  ASSERT_GE(titles.size(), 3u);
  EXPECT_EQ(titles.front(), "Boundary Manager");
  EXPECT_EQ(titles.back(), "Boundary Manager");
}

TEST_F(BoundaryManager, ANotificationGreysTheDialogUntilItsStateIsZero) {
  struct Case {
    int kind;
    const char* what;
  };
  for (const Case c : {Case{MT_KIND_HOST_BUSY_HOOK, "busy"}, Case{MT_KIND_REBUILD_HOOK, "rebuild"},
                       Case{MT_KIND_MAP_HOOK, "map"}, Case{MT_KIND_PART_CHANGE_HOOK, "part change"}}) {
    SCOPED_TRACE(c.what);
    host::enable_ui_undo();
    std::vector<bool> sensitive;
    // The sensitivity is read while the dialog is still open, between two notifications. The
    // lambda holds a reference to a vector of this iteration, which is valid because the script is
    // used up by the opening in the same iteration.
    auto look = [&sensitive] { sensitive.push_back(host::open_dialogs().back()->dialogSensitive()); };
    const int kind = c.kind;
    ui.run("state 1", [kind] { MT_notify_dialogs(kind, 1); })
        .run("look", look)
        .run("state 0", [kind] { MT_notify_dialogs(kind, 0); })
        .run("look", look)
        .cancel();
    host::enable_ui_undo();
    UI_BNDMAN_boundry_mgr();
    // The first look comes after state 1 and finds the dialog greyed. The second comes after state
    // 0 and finds it usable again.
    EXPECT_EQ(sensitive, (std::vector<bool>{false, true}));
    EXPECT_FALSE(host::ui_undo_enabled()) << "state 0 switches the interface undo off again";
    EXPECT_TRUE(host::help_stack().empty());
  }
  EXPECT_STRNE(UI_APP_ask_current_application_name(), "ZQ_APP_GATEWAY") << "a work part is there: no return";
}

TEST_F(BoundaryManager, AnInsensitiveDialogRefusesTheUsersStep) {
  // The script sends the busy notification with no state 0 after it, so the press of List meets a
  // greyed dialog and the driver throws instead of running the action.
  ui.run("busy", [] { MT_notify_dialogs(MT_KIND_HOST_BUSY_HOOK, 1); }).press("List");
  EXPECT_THROW(UI_BNDMAN_boundry_mgr(), host::UsageError);
  EXPECT_THROW(MT_notify_dialogs(29, 0), host::Error) << "not a notification kind";
}

TEST_F(BoundaryManager, WithoutAWorkPartThePartChangeReturnsToTheBaseEnvironment) {
  // Only the part-change notification at state 0 leaves: not a busy one, not
  // one whose state is not 0.
  ui.run("part closed", [] {
      host::geom::set_work_part("");
      MT_notify_dialogs(MT_KIND_HOST_BUSY_HOOK, 0);
      MT_notify_dialogs(MT_KIND_PART_CHANGE_HOOK, 1);
    })
      .run("look", [] { EXPECT_STRNE(UI_APP_ask_current_application_name(), "ZQ_APP_GATEWAY"); })
      .run("part change done", [] { MT_notify_dialogs(MT_KIND_PART_CHANGE_HOOK, 0); })
      .cancel();
  // The part is closed first, then the two notifications that must not leave are sent and looked
  // at, and only then the one that must. In another order the look in the middle would not tell
  // them apart.
  UI_BNDMAN_boundry_mgr();
  EXPECT_STREQ(UI_APP_ask_current_application_name(), "ZQ_APP_GATEWAY");
}

TEST_F(BoundaryManager, RepeatedOpeningsLeaveTheHelpStackAsFound) {
  // With a context already on the stack, one pop too many shows up as a missing OUTER and one too
  // few as an extra entry.
  HELP_push_context("OUTER");
  for (int i = 0; i < 3; ++i) {
    ui.cancel();
    UI_BNDMAN_boundry_mgr();
    EXPECT_EQ(host::help_stack(), (std::vector<std::string>{"OUTER"}));
  }
  EXPECT_EQ(ui.dialogs().back().help_stack, (std::vector<std::string>{"OUTER", "UI_CAM_BNDMAN"}));
  // The test takes its own context off again, which leaves the stack as it was before the push.
  HELP_pop_context();
}

// ---- BND_chaining_curves -------------------------------------------------------------

struct Visit {
  tag_t curve;
  double numbers[2];
};

// The same vector is passed as context and as user data, so comparing the two pointers proves that
// the walk hands both on unchanged. The numbers are copied, so a visit does not depend on the
// walk's array afterwards. The walks in these tests go on after the 0 returned here.
int record_visit(void* context, tag_t curve, double* numbers, void* user_data) {
  auto* visits = static_cast<std::vector<Visit>*>(user_data);
  EXPECT_EQ(context, static_cast<void*>(visits));
  visits->push_back({curve, {numbers[0], numbers[1]}});
  return 0;
}

// The tolerance lives in the common block, not in the call, so every test starts from 0.01 and may
// change it between walks.
class ChainingCurves : public host::testing::HostTest {
 protected:
  ChainingCurves() { acom().chaining_tolerance = 0.01; }
  // Runs one walk and returns its curves in the order visited. The visits of an earlier walk in
  // the same test are cleared first, and those of the latest one stay readable for further checks.
  // The pick point decides from which end of the start curve the chain leaves.
  std::vector<tag_t> chain(tag_t start, tag_t end, const Vec3& pick) {
    const double p[3] = {pick.x, pick.y, pick.z};
    visits.clear();
    EXPECT_EQ(BND_chaining_curves(&visits, start, end, p, 7, 0x1100, record_visit, &visits), 1);
    std::vector<tag_t> out;
    for (const Visit& v : visits) out.push_back(v.curve);
    return out;
  }
  std::vector<Visit> visits;
};

// An open polyline (0,0)-(10,0)-(10,10)-(0,10)-(0,20), its lines drawn in
// mixed directions, and a stray line elsewhere.
std::vector<tag_t> polyline() {
  // The order here gives the indices 0 to 4 used by the tests. C2 runs from (10,10) to (10,0) and
  // C4 from (0,20) to (0,10), so a walk from C1 enters both at their end points.
  return {host::geom::create_line({0, 0, 0}, {10, 0, 0}, "C1"), host::geom::create_line({10, 10, 0}, {10, 0, 0}, "C2"),
          host::geom::create_line({10, 10, 0}, {0, 10, 0}, "C3"), host::geom::create_line({0, 20, 0}, {0, 10, 0}, "C4"),
          host::geom::create_line({50, 50, 0}, {60, 50, 0}, "STRAY")};
}

TEST_F(ChainingCurves, WalksInChainOrderWithEachCurvesNumbersAndHighlights) {
  const std::vector<tag_t> c = polyline();
  // Picked nearer C1's end: the chain leaves from that end (10,0).
  EXPECT_EQ(chain(c[0], c[3], {9, 0, 0}), (std::vector<tag_t>{c[0], c[1], c[2], c[3]}));
  // Each curve reports 0 and 1, also C2 and C4, which this walk passes against the direction they
  // were drawn in.
  for (const Visit& v : visits) {
    EXPECT_DOUBLE_EQ(v.numbers[0], 0.0);
    EXPECT_DOUBLE_EQ(v.numbers[1], 1.0);
  }
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(host::geom::is_highlighted(c[static_cast<std::size_t>(i)]));
  EXPECT_FALSE(host::geom::is_highlighted(c[4]));
  EXPECT_EQ(acom().chained_curve, c[3]) << "the last curve is the current chained curve";
  EXPECT_EQ(host::chain_search_lists_held(), 0) << "the list is freed";
  EXPECT_EQ(host::chain_search_options().back(), 7) << "the chaining option is passed on";
}

TEST_F(ChainingCurves, CasesOfStartEndAndBreaks) {
  struct Case {
    const char* what;
    int start, end;
    Vec3 pick;
    std::vector<int> expected;
  };
  // Start, end and expected curves are indices into polyline(). In the second case C4 is picked at
  // (0,11), 1 away from (0,10) and 9 from (0,20), so the walk leaves through (0,10) towards C3.
  const std::vector<Case> cases = {
      {"start equal to end: once, no search", 1, 1, {10, 5, 0}, {1}},
      {"from the far end of the polyline back to its first curve", 3, 0, {0, 11, 0}, {3, 2, 1, 0}},
      {"stops at the end curve inside the chain", 0, 2, {9, 0, 0}, {0, 1, 2}},
      {"picked nearer C1's start: nothing is connected there", 0, 3, {1, 0, 0}, {0}},
      {"an end curve never reached: the chain ends at its last curve", 0, 4, {9, 0, 0}, {0, 1, 2, 3}},
  };
  const std::vector<tag_t> c = polyline();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::size_t searches = host::chain_search_options().size();
    std::vector<tag_t> expected;
    for (int i : k.expected) expected.push_back(c[static_cast<std::size_t>(i)]);
    EXPECT_EQ(chain(c[static_cast<std::size_t>(k.start)], c[static_cast<std::size_t>(k.end)], k.pick), expected);
    // Every case expects at least the start curve, so the expected list has a last element. When
    // the end is never reached, the current chained curve is the last one walked, not the end
    // asked for.
    EXPECT_EQ(acom().chained_curve, expected.back());
    if (k.start == k.end) {
      EXPECT_EQ(host::chain_search_options().size(), searches) << "no search";
    }
  }
}

TEST_F(ChainingCurves, ANullProcedureStillHighlightsTheChain) {
  const std::vector<tag_t> c = polyline();
  const double p[3] = {9, 0, 0};
  // Context, procedure and user data are all null. The end curve is C3, so C4 must stay without a
  // highlight although it is connected.
  EXPECT_EQ(BND_chaining_curves(nullptr, c[0], c[2], p, 0, 0, nullptr, nullptr), 1);
  EXPECT_TRUE(host::geom::is_highlighted(c[2]));
  EXPECT_FALSE(host::geom::is_highlighted(c[3]));
  EXPECT_EQ(acom().chained_curve, c[2]);
}

// Each walk sees the part as it is then, whatever the walks before it built
// (a freed list's arrays are taken over by the next list loaded): curves
// added or deleted since, the curves walked before, another tolerance.
TEST_F(ChainingCurves, EachWalkSeesThePartAndToleranceAsTheyAreThen) {
  const std::vector<tag_t> c = polyline();
  const std::vector<tag_t> whole{c[0], c[1], c[2], c[3]};
  EXPECT_EQ(chain(c[0], c[3], {9, 0, 0}), whole);
  EXPECT_EQ(chain(c[0], c[3], {9, 0, 0}), whole) << "the curves walked before are not walked already";
  const tag_t on = host::geom::create_line({0, 20, 0}, {0, 30, 0}, "C5");
  EXPECT_EQ(chain(c[0], on, {9, 0, 0}), (std::vector<tag_t>{c[0], c[1], c[2], c[3], on})) << "a curve added since";
  // A gap of 0.5 between C5's end and a curve beyond it: jumped only within
  // a tolerance that reaches it.
  const tag_t beyond = host::geom::create_line({0, 30.5, 0}, {0, 40, 0}, "C6");
  // Picked nearer C4's end at (0,20): the chain leaves from there.
  EXPECT_EQ(chain(c[3], beyond, {0, 19, 0}), (std::vector<tag_t>{c[3], on})) << "the gap is wider than the tolerance";
  acom().chaining_tolerance = 1.0;
  // The gap from (0,30) to (0,30.5) is 0.5: too wide for 0.01, but within 1.0.
  EXPECT_EQ(chain(c[3], beyond, {0, 19, 0}), (std::vector<tag_t>{c[3], on, beyond})) << "a wider tolerance";
  acom().chaining_tolerance = 0.01;
  host::geom::delete_entity(c[1]);
  // Without C2 nothing starts or ends at (10,0), so the walk stops after C1 although C3, C4 and C5
  // still exist.
  EXPECT_EQ(chain(c[0], on, {9, 0, 0}), std::vector<tag_t>{c[0]}) << "a curve deleted since";
  EXPECT_EQ(host::chain_search_lists_held(), 0);
}

TEST_F(ChainingCurves, AtAForkTheStraightestContinuationIsTaken) {
  const tag_t a = host::geom::create_line({0, 0, 0}, {10, 0, 0}, "A");
  // UP is created before ON and starts at the same point. Taking the first curve found would give
  // UP, while ON goes straight on and UP turns by 90 degrees.
  const tag_t up = host::geom::create_line({10, 0, 0}, {10, 10, 0}, "UP");
  const tag_t on = host::geom::create_line({10, 0, 0}, {20, 0, 0}, "ON");
  (void)up;
  EXPECT_EQ(chain(a, on, {9, 0, 0}), (std::vector<tag_t>{a, on}));
}

}  // namespace
}  // namespace ui_bndman_test
