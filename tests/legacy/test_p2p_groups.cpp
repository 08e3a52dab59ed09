// Point-to-point selection by group, by class and of the holes of faces,
// and the diameter limits, through the scripted toolkit: what reaches the
// point list, the per-set counts and what the user was told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/pickers.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_p2p_groups.hpp"
#include "p2p_fixture.hpp"
#include "sample_setup.hpp"

namespace {

using ::testing::ElementsAre;
using Tags = std::vector<tag_t>;
using p2p_test::Lines;

// A full sweep in radians. An arc ending here is closed, while HALF below ends at 3.0 and so stays
// open, which is what the walk tells apart.
constexpr double kTwoPi = 6.283185307179586;

// Shared base of the cases: it reads the point list back through the toolkit's own ring calls and
// keeps baselines, so that one test can run many rows and look only at what the current row
// produced.
class P2pGroups : public p2p_test::P2PTest {
 protected:
  P2pGroups() : part(host::testing::make_sample_part()) {}

  // Walks the geometry ring from its first node, so the result is in list order and keeps repeats.
  // Comparisons with it therefore check order and duplicates as well as membership.
  static Tags listed() {
    Tags out;
    PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t t = 0;
      PTPGetHoleData(n, &t, nullptr, nullptr);
      out.push_back(t);
    }
    return out;
  }
  // The first integer stored with an entry is its set number. It has to agree with counts(), where
  // set n is found at index n - 1.
  static std::vector<int> listedSets() {
    std::vector<int> out;
    PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t t = 0;
      int data[PTP_HOLE_INTS] = {};
      PTPGetHoleData(n, &t, data, nullptr);
      out.push_back(data[0]);
    }
    return out;
  }
  static std::vector<int> counts() { return {std::begin(pt2ptt().set_points), std::end(pt2ptt().set_points)}; }
  // Appends an object the way a single pick does.
  static void listHole(tag_t hole) {
    // Set 1 keeps this entry out of set_points[1], where the picks under test are counted. A hole
    // listed here and one picked point give a point_count of 2 but a set_points[1] of 1.
    const int set = 1;
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    ptpiniholedata(&set, data, reals);
    // ASSERT_EQ leaves only this helper when it fails: nothing is appended, and the calling test
    // runs on with the failure recorded.
    ASSERT_EQ(ptphole(&hole, data, reals), 1);
    ptpappendnode(&hole, data, reals);
  }
  // Call this before scripting a row. The list is emptied, but messages and dialogs pile up over
  // the whole test, so their present sizes become the row's starting points. Diameter limits and
  // the non-interactive switch are not touched; rows that depend on them set them afterwards.
  void reset() {
    ptpclearring();
    first_message_ = ui.messages().size();
    first_dialog_ = ui.dialogs().size();
  }
  // The offset was taken from ui.messages() but is applied to messageLines(), so this relies on
  // both having one entry per message.
  Lines newMessages() const {
    Lines all = messageLines();
    return Lines(all.begin() + static_cast<long>(first_message_), all.end());
  }

  host::testing::SamplePart part;
  std::size_t first_message_ = 0;
  std::size_t first_dialog_ = 0;
};

// --- The group walk.

class P2pGroupWalk : public P2pGroups {
 protected:
  // The group is built so that each filter has something to reject: an open arc, a hole face, a
  // line, and p1 twice. p2 and the second circle can be reached only through the inner group.
  P2pGroupWalk() {
    p1 = host::geom::create_point({1, 0, 0}, "P1");
    p2 = host::geom::create_point({2, 0, 0}, "P2");
    circle = host::geom::create_arc({10, 10, 0}, 2, 0, kTwoPi, "CIRCLE");
    half = host::geom::create_arc({20, 10, 0}, 2, 0, 3.0, "HALF");
    inner_circle = host::geom::create_arc({30, 10, 0}, 1, 0, kTwoPi, "CIRCLE2");
    const tag_t line = host::geom::create_line({0, 0, 0}, {5, 0, 0}, "LINE");
    inner = host::geom::create_group({p2, inner_circle}, "INNER");
    // A hole face, a line and a repeated point are members too.
    top = host::geom::create_group({p1, circle, half, part.holes[0], line, inner, p1}, "TOP_GROUP");
  }
  int walk(tag_t group, int flags) {
    // Starts at a value that no case expects (0, 769 or 770), so a call that never writes its
    // result is noticed.
    int result = -1;
    pti166(&group, &flags, &result);
    return result;
  }
  tag_t p1, p2, circle, half, inner_circle, inner, top;
};

TEST_F(P2pGroupWalk, TakesWhatTheFlagsAllowFromNestedGroups) {
  // Each row starts from an empty list. 0x04 lets points in and 0x20 closed arcs; 0x3c is all four
  // bits together and gives p1, circle, p2, inner_circle. HALF, the hole face and the line never
  // appear, and the second p1 adds nothing.
  const struct {
    int flags;
    Tags added;
    Lines messages;
  } cases[] = {
      {0x04, {p1, p2}, {}},
      // Arcs count only with the sheet-hole bit, even when arcs are asked for.
      {0x08, {}, {"No Points in Group"}},
      {0x10, {}, {"No Points in Group"}},
      {0x20, {circle, inner_circle}, {}},
      {0x3c, {p1, circle, p2, inner_circle}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    reset();
    // With a user present the result is 0 even when nothing was found; only the message tells the
    // two apart.
    EXPECT_EQ(walk(top, c.flags), 0);
    EXPECT_EQ(listed(), c.added);
    EXPECT_EQ(newMessages(), c.messages);
    EXPECT_EQ(listedSets(), std::vector<int>(c.added.size(), 2)) << "entries of the current set";
    EXPECT_EQ(counts(), (std::vector<int>{0, static_cast<int>(c.added.size()), 0, 0, 0}));
  }
  // A point already listed is not listed again.
  reset();
  // Walking the inner group first puts p2 at the head of the list. The walk of the outer group
  // then meets p2 again and adds just p1, hence the order p2, p1.
  walk(inner, 0x04);
  walk(top, 0x04);
  EXPECT_EQ(listed(), (Tags{p2, p1}));
}

TEST_F(P2pGroupWalk, GroupsHoldingEachOtherAreWalkedOnce) {
  const tag_t a = host::geom::create_group({p1}, "A");
  const tag_t b = host::geom::create_group({p2, a}, "B");
  // The loops can be closed only once both groups exist. After this a holds p1, b and itself, and
  // b holds p2, a and itself, so a walk that did not remember its groups would never end.
  host::geom::add_group_member(a, b);
  host::geom::add_group_member(a, a);
  host::geom::add_group_member(b, b);
  reset();
  EXPECT_EQ(walk(a, 0x04), 0);
  EXPECT_EQ(listed(), (Tags{p1, p2}));
  // A point is listed once however often it is met, so the list alone would not show a repeated
  // visit. The absence of messages also shows that the repeats were not reported as groups left
  // out.
  EXPECT_THAT(newMessages(), ElementsAre());
}

// A group holding `groups` groups, each with a point when `with_points`.
TEST_F(P2pGroupWalk, NestedGroupsBeyondTheStackAreCountedAndReported) {
  // The outer group's direct members are all groups, and 514 of them get processed. With 515 one
  // is left over: 514 points are added and the count is printed right-aligned in three characters,
  // as "  1". With a user the result stays 0; without one it is 770 if points were found, while an
  // empty walk gives 769 first.
  const struct {
    int groups;
    bool with_points;
    bool without_user;
    int result;
    int added;
    Lines messages;
  } cases[] = {
      {514, true, false, 0, 514, {}},
      {515, true, false, 0, 514, {"Unprocessed Grps   1"}},
      {514 + 42, true, false, 0, 514, {"Unprocessed Grps  42"}},
      // More than three characters hold: the count stops at 999.
      {514 + 1200, true, false, 0, 514, {"Unprocessed Grps 999"}},
      {515, true, true, 770, 514, {}},
      {515, false, false, 0, 0, {"No Points in Group", "Unprocessed Grps   1"}},
      // Without a user an empty walk is 769, groups left out or not.
      {515, false, true, 769, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.groups) + (c.with_points ? " points" : " empty") + (c.without_user ? " core" : ""));
    Tags members;
    for (int i = 0; i < c.groups; ++i)
      members.push_back(host::geom::create_group(
          c.with_points ? Tags{host::geom::create_point({double(i), 1, 0})} : Tags{}));
    const tag_t wide = host::geom::create_group(members);
    reset();
    // Set for each row, because the same overflow is a message in one mode and a result code in
    // the other.
    acom().non_interactive = c.without_user ? 1 : 0;
    EXPECT_EQ(walk(wide, 0x3c), c.result);
    EXPECT_EQ(static_cast<int>(listed().size()), c.added);
    EXPECT_EQ(newMessages(), c.messages);
  }
  // The last row runs without a user, so the switch would otherwise still be on when the test
  // ends.
  acom().non_interactive = 0;
}

TEST_F(P2pGroupWalk, WithoutAUserNothingIsShown) {
  acom().non_interactive = 1;
  reset();
  // The same walk that shows "No Points in Group" to a user reports 769 here. A tag that is not a
  // group gives the same code.
  EXPECT_EQ(walk(top, 0x08), 769);
  const tag_t not_a_group = p1;
  EXPECT_EQ(walk(not_a_group, 0x3c), 769);
  EXPECT_EQ(walk(top, 0x04), 0);
  // Only the last walk added anything, so the two failed ones left the list untouched.
  EXPECT_EQ(listed(), (Tags{p1, p2}));
  EXPECT_TRUE(newMessages().empty());
  EXPECT_TRUE(ui.dialogs().empty());
}

// --- Group picks.

TEST_F(P2pGroupWalk, BackOnceRemovesTheLastGroupBackTwiceTheWholePick) {
  // Named so that the scripts can pick them. With flags 0x24 GA yields p1 and circle, and GB
  // yields p2, so the list shows which group a Back removed.
  host::geom::create_group({p1, circle}, "GA");
  host::geom::create_group({p2}, "GB");
  // Answers are 1 for Back, 2 for Cancel and 3 for OK. In the fourth row the first Back drops p2,
  // GB is picked again, and the next Back drops p2 once more instead of everything, leaving p1 and
  // circle for OK.
  const struct {
    const char* steps;
    bool listed_before;  // a hole is listed before the pick
    int answer;
    Tags after;          // besides the hole listed before
  } cases[] = {
      {"pick GA\npick GB\nok", true, 3, {p1, circle, p2}},
      {"pick GA\npick GB\nback\nok", true, 3, {p1, circle}},
      {"pick GA\npick GB\nback\nback", true, 1, {}},
      // A pick between two Backs makes the second a first one.
      {"pick GA\npick GB\nback\npick GB\nback\nok", true, 3, {p1, circle}},
      {"pick GA\ncancel", true, 2, {}},
      {"back", true, 1, {}},
      {"pick GA\nback\npick GA\nback\nback", true, 1, {}},
      // With nothing left in the list Back ends the pick at once.
      {"pick GA\nback", false, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    reset();
    // The earlier entry must survive every row, and it also keeps the list from running empty:
    // with it, a Back after one pick leaves the selection open, without it that Back ends the
    // selection.
    if (c.listed_before) listHole(part.holes[1]);
    Tags expected = c.listed_before ? Tags{part.holes[1]} : Tags{};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    gt311(&part.holes[1]);
    // A mask that admits points only. The group picks work in spite of it, so the call must put
    // its own mask in place and restore this one on each way out.
    SEL_set_mask(SEL_mask_s{{ENTITY_POINT}});
    ui.script(c.steps);
    const int flags = 0x24;
    int answer = 0;
    p2p_select_groups(&flags, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(expected.size()));
    // Counts only what the pick added, since the hole listed beforehand belongs to set 1.
    EXPECT_EQ(pt2ptt().set_points[1], static_cast<int>(c.after.size()));
    EXPECT_EQ(SEL_ask_mask().types, std::vector<int>{ENTITY_POINT}) << "the caller's mask is back";
    EXPECT_FALSE(host::geom::is_highlighted(part.holes[1])) << "the selection ends";
    ASSERT_FALSE(ui.picks().empty());
    EXPECT_EQ(ui.picks().back().cue, "Select a Group");
  }
  // Only groups can be picked.
  reset();
  ui.pick("P1");
  const int flags = 0x3c;
  int answer = 0;
  EXPECT_THROW(p2p_select_groups(&flags, &answer), host::UsageError);
  EXPECT_TRUE(listed().empty());
}

// --- Class selection.

TEST_F(P2pGroupWalk, ClassSelectionTakesPointsArcHolesAndHoles) {
  // Objects of the wrong kind can be picked but are dropped at OK: the first row loses HALF, LINE
  // and the top face. When an OK gains nothing, the user is told and asked again, so the second
  // row needs three OKs and shows two messages.
  const struct {
    const char* steps;
    int answer;
    Tags added;
    Lines messages;
  } cases[] = {
      {"pick P1\npick HALF\npick CIRCLE\npick LINE\npick HOLE_3\npick TOP\nok", 3, {p1, circle, part.holes[2]}, {}},
      {"ok\npick LINE\nok\npick P2\nok", 3, {p2}, {"No Object Selected", "No Object Selected"}},
      {"pick P1\nback", 1, {}, {}},
      {"pick LINE\nok\ncancel", 2, {}, {"No Object Selected"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    reset();
    ui.script(c.steps);
    int answer = 0;
    p2p_select_class(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(listed(), c.added);
    EXPECT_EQ(newMessages(), c.messages);
    for (tag_t t : {p1, p2, circle, half, part.holes[2], part.top})
      EXPECT_FALSE(host::geom::is_highlighted(t)) << t;
    // Starts at -1 so that the expected 0 has to be written by the call.
    int held = -1;
    b231(&held);
    EXPECT_EQ(held, 0);
  }
  // An object listed already is not added: nothing gained asks again.
  reset();
  // Names count from 1 and the array from 0: HOLE_1 is holes[0]. The pick is valid in itself, and
  // it gains nothing only because the hole is listed already.
  listHole(part.holes[0]);
  ui.script("pick HOLE_1\nok\nback");
  int answer = 0;
  p2p_select_class(&answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(listed(), Tags{part.holes[0]});
  EXPECT_EQ(newMessages(), Lines{"No Object Selected"});
}

TEST_F(P2pGroupWalk, ClassSelectionLeavesTheHeldSelectionAsItWas) {
  const int flags = 0;
  int answer = 0;
  ui.script("pick P2\nok");
  b108("Other", &flags, &answer);
  // The rest of the test means nothing unless p2 is really held now, so a failure stops here. The
  // reset that follows clears the point list, not the held selection.
  ASSERT_EQ(answer, 5);
  reset();
  ui.script("pick P1\nok");
  p2p_select_class(&answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(listed(), Tags{p1});
  tag_t held = NULL_TAG;
  b232(&held);
  EXPECT_EQ(held, p2) << "what the class selection held before comes back";
}

// --- Holes of faces and the diameter limits.

class P2pFaceHoles : public P2pGroups {
 protected:
  // Both are full cylinders that a pick of TOP finds after the four sample holes. Their diameters
  // are 10 and 3, one above and one below the limits used in the tests.
  P2pFaceHoles() {
    const host::geom::Frame flat;
    wide = host::geom::create_face(host::geom::Surface::cylinder({50, 40, 0}, flat, 5, 0, kTwoPi, 0, 30), "WIDE");
    narrow =
        host::geom::create_face(host::geom::Surface::cylinder({30, 40, 0}, flat, 1.5, 0, kTwoPi, 0, 30), "NARROW");
  }
  // The items of the face pick each time it was shown.
  std::vector<Lines> facePickItems() const {
    std::vector<Lines> out;
    for (std::size_t i = first_dialog_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == "Select Face") {
        Lines shown = items(ui.dialogs()[i]);
        out.push_back(Lines(shown.begin(), shown.begin() + 2));
      }
    return out;
  }
  tag_t wide, narrow;
};

TEST_F(P2pFaceHoles, AllHolesOfAFaceWithinTheLimits) {
  const Tags all = {part.holes[0], part.holes[1], part.holes[2], part.holes[3], wide, narrow};
  const Tags sixes = {part.holes[0], part.holes[1], part.holes[2], part.holes[3]};
  // The limits compare diameters, not radii: 5 to 8 drops WIDE at 10 and NARROW at 3, while a
  // minimum of 7 alone leaves just WIDE.
  const struct {
    double min, max;
    Tags added;
    Lines items;
  } cases[] = {
      // 0 or less is no limit, at either end.
      {0, 0, all, {"Minimum Diameter - None", "Maximum Diameter - None"}},
      {-2, -1, all, {"Minimum Diameter - None", "Maximum Diameter - None"}},
      {5, 8, sixes, {"Minimum Diameter - 5.0000", "Maximum Diameter - 8.0000"}},
      {0, 6, {part.holes[0], part.holes[1], part.holes[2], part.holes[3], narrow},
       {"Minimum Diameter - None", "Maximum Diameter - 6.0000"}},
      {7, 0, {wide}, {"Minimum Diameter - 7.0000", "Maximum Diameter - None"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " " + std::to_string(c.max));
    reset();
    pt2ptp().min_hole_diameter = c.min;
    pt2ptp().max_hole_diameter = c.max;
    ui.script("pick TOP\nok");
    int answer = 0;
    p2p_select_face_holes(&answer);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(listed(), c.added);
    EXPECT_EQ(counts(), (std::vector<int>{0, static_cast<int>(c.added.size()), 0, 0, 0}));
    // The dialog is shown twice, once for the pick of TOP and once more for the OK, with the same
    // limits both times.
    EXPECT_EQ(facePickItems(), std::vector<Lines>(2, c.items));
    for (tag_t t : c.added) EXPECT_TRUE(host::geom::is_highlighted(t)) << "listed holes are shown";
    EXPECT_FALSE(host::geom::is_highlighted(part.top));
    EXPECT_TRUE(newMessages().empty());
    EXPECT_EQ(ui.dialogs().back().menu_flags, 0x8004);
  }
}

TEST_F(P2pFaceHoles, BackAndCancelTakeTheLastFaceAway) {
  const Tags top_holes = {part.holes[0], part.holes[1], part.holes[2], part.holes[3], wide, narrow};
  // In the first row TOP also contains HOLE_2, which was listed before it; Back removes only what
  // TOP added, so holes[1] stays. After a face that added holes, Back removes them and asks again,
  // even with an empty list. After a face that added none, as WIDE once TOP is listed, a single
  // Back ends the pick with answer 1.
  const struct {
    const char* steps;
    int answer;
    Tags added;
    Lines messages;
  } cases[] = {
      {"pick HOLE_2\npick TOP\nback\nok", 3, {part.holes[1]}, {}},
      {"pick TOP\nback\nback", 1, {}, {}},
      {"pick HOLE_2\npick TOP\ncancel", 2, {part.holes[1]}, {}},
      {"pick POCKET_FLOOR\nback", 1, {}, {"No Valid Holes on Face"}},
      // The face found nothing: Back leaves the holes of the face before.
      {"pick TOP\npick WIDE\nback", 1, top_holes, {"No Valid Holes on Face"}},
      {"pick NARROW\nok", 3, {narrow}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    reset();
    ui.script(c.steps);
    int answer = 0;
    p2p_select_face_holes(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(listed(), c.added);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(c.added.size()));
    EXPECT_EQ(newMessages(), c.messages);
  }
  // Holes taken away are no longer shown.
  reset();
  // The rows above compare lists only. This run repeats the removal to check the display, with the
  // second Back ending the pick.
  ui.script("pick TOP\nback\nback");
  int answer = 0;
  p2p_select_face_holes(&answer);
  for (tag_t t : top_holes) EXPECT_FALSE(host::geom::is_highlighted(t)) << t;
}

TEST_F(P2pFaceHoles, ItemsSetTheLimitsAndAreRebuilt) {
  // Chosen so that each change matters to the result: the minimum of 4 shuts out NARROW at 3, and
  // clearing the maximum of 7 lets in WIDE at 10.
  pt2ptp().min_hole_diameter = 0;
  pt2ptp().max_hole_diameter = 7;
  reset();
  ui.script(
      "entry 1\nset Diameter 4\nok\n"  // minimum 4: both items rebuilt
      "entry 2\nalt\n"                 // maximum "Set to None"
      "entry 2\nback\n"                // nothing changes
      "pick TOP\nok");
  int answer = 0;
  p2p_select_face_holes(&answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(pt2ptp().min_hole_diameter, 4.0);
  EXPECT_EQ(pt2ptp().max_hole_diameter, 0.0);
  EXPECT_EQ(listed(), (Tags{part.holes[0], part.holes[1], part.holes[2], part.holes[3], wide}));
  // One entry per showing: at the start, after the new minimum, after the cleared maximum, after
  // the abandoned entry, and after the pick of TOP, which waits for OK.
  EXPECT_EQ(facePickItems(), (std::vector<Lines>{
                                 {"Minimum Diameter - None", "Maximum Diameter - 7.0000"},
                                 {"Minimum Diameter - 4.0000", "Maximum Diameter - 7.0000"},
                                 {"Minimum Diameter - 4.0000", "Maximum Diameter - None"},
                                 {"Minimum Diameter - 4.0000", "Maximum Diameter - None"},
                                 {"Minimum Diameter - 4.0000", "Maximum Diameter - None"},
                             }));
}

TEST_F(P2pGroups, DiameterLimitRefusesNegativeValuesAndSetsToNone) {
  // Here 1 selects the minimum and 2 the maximum. A negative entry is refused with a message and
  // the question stays open, so the second row can still store 6. Back and Cancel keep the stored
  // value even after a new one was typed, and "alt" stores 0, which means no limit.
  const struct {
    int which;
    double stored;
    const char* steps;
    int answer;
    double after;
    Lines messages;
  } cases[] = {
      {1, 2.5, "set Diameter 3\nok", 3, 3.0, {}},
      {2, 2.5, "set Diameter -1\nok\nset Diameter 6\nok", 3, 6.0, {"Diameter Cannot Be Negative"}},
      {1, 2.5, "set Diameter -1\nok\ncancel", 2, 2.5, {"Diameter Cannot Be Negative"}},
      {2, 4.0, "alt", 3, 0.0, {}},
      {1, 4.0, "set Diameter 7\nback", 1, 4.0, {}},
      {2, 4.0, "set Diameter 7\ncancel", 2, 4.0, {}},
      {1, 0.0, "ok", 3, 0.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.which) + ": " + c.steps);
    reset();
    double& limit = c.which == 1 ? pt2ptp().min_hole_diameter : pt2ptp().max_hole_diameter;
    double& other = c.which == 1 ? pt2ptp().max_hole_diameter : pt2ptp().min_hole_diameter;
    limit = c.stored;
    // No row stores 9.0, so a write to the wrong limit would show up.
    other = 9.0;
    ui.script(c.steps);
    int answer = 0;
    p2p_ask_diameter_limit(&c.which, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(limit, c.after);
    EXPECT_EQ(other, 9.0);
    EXPECT_EQ(newMessages(), c.messages);
    // The baseline from reset() is the index of the first dialog this row opened. A row with a
    // refused value may open more, but the starting value is to be seen in the first.
    const host::DialogRecord& first = dialog(first_dialog_);
    EXPECT_EQ(first.title, c.which == 1 ? "Specify Minimum Diameter" : "Specify Maximum Diameter");
    EXPECT_THAT(items(first), ElementsAre("Set to None"));
    const host::EntrySnapshot* field = first.shown("Diameter");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::stod(field->value), c.stored) << "the field starts from the stored limit";
  }
  // Neither limit: nothing is asked.
  reset();
  const int neither = 3;
  int answer = 0;
  p2p_ask_diameter_limit(&neither, &answer);
  EXPECT_EQ(answer, 1);
  // The number of dialogs is still the baseline, so the answer of 1 came without asking.
  EXPECT_EQ(ui.dialogs().size(), first_dialog_);
}

}  // namespace
