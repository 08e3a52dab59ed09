// Modify Boundary Start Point / End Point through the scripted driver: the
// acceptance table and its messages, splitting a closed boundary, trimming
// and extending an open one, distance mode, the cue texts, Apply, Reset and
// Cancel, the trim-by-distance switch, and merging two pieces of one curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "boundary/cui_bndml_stpt.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"

namespace cui_bndml_stpt_test {
namespace {

using host::testing::PartGeometryPtr;

using host::testing::boundary_member_at;

// Fixture for driving the dialog: a test builds a boundary with square() or path(), queues the
// scripted answers on ui, then calls run(), which plays them. The script has to be queued before
// run(), because the dialog opens and closes inside that call.
class ModifyPoint : public host::testing::HostTest {
 protected:
  // A boundary of line members through the points (closed or open), in the
  // plane z = 0, inside a part geometry.
  RING_header_s* make(const std::vector<host::geom::Vec3>& corners, bool closed) {
    BND_classic_header_s header;
    header.boundary_type = closed ? 0 : 1;
    RING_header_s* b = BND_classic_create(header);
    BND_classic_set_app_data(b, APP_BND{});
    // An open boundary has one member fewer than corners, while a closed one needs a last line
    // back to corner 0, which the modulo below supplies. So square() gives four members from four
    // corners and path() gives two from three.
    const std::size_t n = closed ? corners.size() : corners.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
      const tag_t line = host::geom::create_line(corners[i], corners[(i + 1) % corners.size()]);
      APP_BND_MEMBER data;
      // Each member starts with post set 7, so a test can tell whether an operation removed the
      // post commands (0) or carried them over (still 7).
      data.start_post_set = 7;
      data.use_start_post = 1;
      // The member covers its whole line, parameters 0 to 1, and refers to the line by its tag
      // stored as an int. Tests that reach the curve again cast eid back to a tag.
      BND_classic_add_member(b, {0.0, 1.0, static_cast<int>(line), 1}, &data);
    }
    // A null member pointer goes in here; the dialog is later called with this same geometry and
    // boundary.
    BNDInsertBoundaryToPartGeom(geometry.get(), nullptr, b);
    return b;
  }
  RING_header_s* square() { return make({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, true); }
  RING_header_s* path() { return make({{0, 0, 0}, {40, 0, 0}, {40, 20, 0}}, false); }
  // A start of 1 moves the start point and 0 the end point. A first of 1 measures from the
  // member's start and 0 from its end, so G in the table below means that start and first are
  // equal. The call returns 0 after OK and 1 after Cancel, and it may point *member at another
  // node.
  int run(RING_header_s* b, RING_node_s** member, int start, int first) {
    return cui_bndml_modify_start_end_point(geometry.get(), b, member, 5, start, first, 0);
  }
  // Gathers the lines of all messages titled "Error" into one list; messages with other titles are
  // left out.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const host::MessageRecord& m : ui.messages())
      if (m.title == "Error") out.insert(out.end(), m.lines.begin(), m.lines.end());
    return out;
  }
  // Tests with several cases reset this at the top of each pass, so that every case works on a
  // newly built boundary.
  PartGeometryPtr geometry{BND_classic_create_part_geometry()};
};

// The limits exclude the value that would leave the trimmed member without length. For an open end
// measured from the member's start, 0 puts the end on the start and is refused, while 100 measured
// from the end does the same and is refused too.
TEST_F(ModifyPoint, AcceptanceTableAndMessages) {
  struct Case {
    bool open, extend;
    int start, first;
    const char* value;
    const char* error;  // "" accepted
  } cases[] = {
      // closed, G (measured from the end that moves): 0 <= x < 100
      {false, false, 1, 1, "0", ""},
      {false, false, 1, 1, "-1", "Invalid input, value is too small"},
      {false, false, 1, 1, "100", "Invalid input, value is too large"},
      // closed, not G: 0 < x <= 100
      {false, false, 1, 0, "0", "Invalid input, value is too small"},
      {false, false, 1, 0, "100", ""},
      {false, false, 1, 0, "101", "Invalid input, value is too large"},
      // open trim at the end, G and not G
      {true, false, 0, 0, "99", ""},
      {true, false, 0, 0, "100", "Invalid input, value is too large"},
      {true, false, 0, 1, "1", ""},
      {true, false, 0, 1, "0", "Invalid input, value is too small"},
      // open extend: G from 0, not G from 100, no upper limit
      {true, true, 0, 0, "-1", "Invalid input, value is too small"},
      {true, true, 0, 0, "0", ""},
      {true, true, 0, 1, "99", "Invalid input, value is too small"},
      {true, true, 0, 1, "100", ""},
      {true, true, 0, 1, "100000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open ? "open " : "closed ") + (c.extend ? "extend " : "") + std::to_string(c.start) +
                 std::to_string(c.first) + " " + c.value);
    geometry.reset(BND_classic_create_part_geometry());
    RING_header_s* b = c.open ? path() : square();
    // For the open path this is the last member, the one whose end is also the boundary's end, so
    // extending makes sense there.
    RING_node_s* member = boundary_member_at(b, c.open ? 1 : 0);
    // The message log keeps growing over the cases, so each one is judged by what it adds to this
    // count.
    const std::size_t before = ui.messages().size();
    if (c.extend) ui.set("@0", "Extend");
    // Apply has the value checked while the dialog stays up, and Cancel then ends the run for
    // accepted and refused values alike.
    ui.set("@2", c.value).press("Apply").cancel();
    run(b, &member, c.start, c.first);
    const std::vector<std::string> shown = errors();
    if (*c.error) {
      // This has to be an ASSERT: without a new message, back() would read the previous case's
      // message or an empty log.
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.error});
    } else {
      EXPECT_EQ(ui.messages().size(), before);
    }
  }
}

TEST_F(ModifyPoint, ClosedStartAtZeroOnlyReRoots) {
  RING_header_s* b = square();
  RING_node_s* member = boundary_member_at(b, 2);
  // Kept separately because run() may repoint member, and the test needs the node that was picked.
  RING_node_s* third = member;
  ui.set("@2", "0").ok();
  EXPECT_EQ(run(b, &member, 1, 1), 0);
  EXPECT_EQ(ui.dialogs()[0].title, "Modify Boundary Start Point");
  EXPECT_EQ(ui.dialogs()[0].at_show[2].value, "0") << "G opens at 0";
  // Starting at a member's own start needs no split: the four members stay whole and only the
  // ring's first node changes.
  EXPECT_EQ(b->count, 4);
  EXPECT_EQ(b->first, third);
  EXPECT_EQ(member, third);
  EXPECT_EQ(BND_classic_member(third)->start_parameter, 0.0);
  EXPECT_EQ(BND_classic_member(third)->end_parameter, 1.0);
}

TEST_F(ModifyPoint, ClosedSplitStartsAtTheNewPoint) {
  RING_header_s* b = square();
  RING_node_s* member = boundary_member_at(b, 1);
  RING_node_s* second = member;
  // A quarter along member 1 cuts it in two. The picked node keeps 0 to 0.25 and becomes the last
  // member, a new node takes 0.25 to 1 and becomes the first, and the count goes from 4 to 5.
  ui.set("@2", "25").ok();
  EXPECT_EQ(run(b, &member, 1, 1), 0);
  ASSERT_EQ(b->count, 5);
  // The caller's pointer has moved on to the new node, so the old one is reachable only through
  // second.
  EXPECT_EQ(b->first, member) << "the rest of the member starts the boundary";
  EXPECT_NEAR(BND_classic_member(member)->start_parameter, 0.25, 1e-12);
  EXPECT_NEAR(BND_classic_member(member)->end_parameter, 1.0, 1e-12);
  EXPECT_EQ(b->last, second);
  EXPECT_NEAR(BND_classic_member(second)->end_parameter, 0.25, 1e-12);
  EXPECT_EQ(BND_classic_member_app_data(second)->start_post_set, 0u) << "post commands of both pieces removed";
  EXPECT_EQ(BND_classic_member_app_data(member)->start_post_set, 0u);
  // Not G: measured from the member's other end, so 75 is the same point.
  geometry.reset(BND_classic_create_part_geometry());
  b = square();
  member = boundary_member_at(b, 1);
  // With first 0 the 75 counts back from the member's end: 100 - 75 = 25 % from its start, hence
  // parameter 0.25 again.
  ui.set("@2", "75").ok();
  run(b, &member, 1, 0);
  EXPECT_EQ(ui.dialogs().back().at_show[2].value, "100") << "not G opens at 100";
  EXPECT_NEAR(BND_classic_member(b->first)->start_parameter, 0.25, 1e-12);
}

// The end is cut at 40 % of the first member, x = 16 on a line of 40. The second member lies
// wholly beyond that point and is removed, which leaves one.
TEST_F(ModifyPoint, OpenTrimAtTheEndDropsLaterMembers) {
  RING_header_s* b = path();
  RING_node_s* member = boundary_member_at(b, 0);
  ui.set("@2", "40").ok();
  EXPECT_EQ(run(b, &member, 0, 1), 0);
  ASSERT_EQ(b->count, 1);
  const BND_classic_member_s* m = BND_classic_member(b->first);
  EXPECT_NEAR(m->end_parameter, 0.4, 1e-12);
  EXPECT_EQ(m->end_mode, 2) << "trimmed by percentage";
  EXPECT_NEAR(m->end_trim_distance, 24.0, 1e-9) << "60 % of 40 taken off the end";
  // The parameter from before the trim is remembered, so the distance of 24 can be related to the
  // original end.
  EXPECT_EQ(m->untrimmed_end, 1.0);
  EXPECT_EQ(m->trimmed, 1);
}

// Percentages count the member itself, so 100 is its present end and adds nothing. At 150 the
// extra 50 % of a length of 20 becomes a separate extension member 10 long.
TEST_F(ModifyPoint, ExtendingTheEnd) {
  struct Case {
    const char* value;
    int members;
    double extension;
  } cases[] = {{"100", 2, 0.0}, {"150", 3, 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    geometry.reset(BND_classic_create_part_geometry());
    RING_header_s* b = path();
    RING_node_s* member = boundary_member_at(b, 1);  // 20 long
    ui.set("@0", "Extend").set("@2", c.value).ok();
    EXPECT_EQ(run(b, &member, 0, 1), 0);
    ASSERT_EQ(b->count, c.members);
    if (c.members == 3) {
      const BND_classic_member_s* e = BND_classic_member(b->last);
      EXPECT_EQ(e->extended, 1);
      // The extension has no curve behind it, so its end parameter, checked next, is a length of
      // 10 and not a fraction between 0 and 1.
      EXPECT_EQ(e->eid, 0);
      EXPECT_NEAR(e->end_parameter, c.extension, 1e-9) << "half the member's length";
      EXPECT_EQ(e->end_mode, 4);
      EXPECT_EQ(BND_classic_member_app_data(b->last)->start_post_set, 7u) << "shares the member's post commands";
    }
  }
}

TEST_F(ModifyPoint, DistanceEqualToTheLengthIsAHundredPercent) {
  RING_header_s* b = square();
  RING_node_s* member = boundary_member_at(b, 1);
  RING_node_s* second = member;
  // Field @1 chooses the mode and @3 holds the distance, whereas the percentage goes in @2. A
  // distance of 40 on a member 40 long counts as exactly 100 %, which must pass the upper limit.
  ui.set("@1", "Distance").set("@3", "40").ok();
  EXPECT_EQ(run(b, &member, 1, 0), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(b->count, 4) << "100 % from the far end is the member's start: no split";
  EXPECT_EQ(b->first, second);
}

TEST_F(ModifyPoint, CueTexts) {
  struct Case {
    bool open;
    const char* extend;
    const char* mode;
    const char* cue;
  } cases[] = {
      {false, nullptr, nullptr, "Split closed boundary by percentage value ranged (0-100)"},
      {false, nullptr, "Distance", "Split closed boundary by distance value ranged (0.00-40.00)"},
      {true, nullptr, nullptr, "Trim open boundary by percentage value ranged (0-100)"},
      {true, nullptr, "Distance", "Trim open boundary by distance value ranged (0.00-40.00)"},
      {true, "Extend", nullptr, "Extend open boundary by percentage value ranged (100-infinity)"},
      {true, "Extend", "Distance", "Extend open boundary by distance value ranged (40.00-infinity)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    geometry.reset(BND_classic_create_part_geometry());
    RING_header_s* b = c.open ? path() : square();
    // Member 0 is 40 long in both shapes, which is where the 40.00 in the distance cues comes
    // from.
    RING_node_s* member = boundary_member_at(b, 0);
    if (c.extend) ui.set("@0", c.extend);
    if (c.mode) ui.set("@1", c.mode);
    ui.cancel();
    EXPECT_EQ(run(b, &member, 0, 1), 1);
    // The scripted changes of type and mode each alter the cue, so the last prompt logged is the
    // one for the final settings. The cue the dialog opened with is checked after the loop.
    EXPECT_EQ(UI_prompt_log().back(), c.cue);
  }
  EXPECT_EQ(ui.dialogs()[0].cue, "Split closed boundary by percentage value ranged (0-100)");
  EXPECT_EQ(ui.dialogs()[0].title, "Modify Boundary End Point");
}

// Apply changes the boundary at once and Cancel does not take it back, although run() still
// returns 1. Reset does take it back: the trimmed member is restored and the dropped second one
// returns.
TEST_F(ModifyPoint, CancelAfterApplyKeepsItAfterResetChangesNothing) {
  RING_header_s* b = path();
  RING_node_s* member = boundary_member_at(b, 0);
  ui.set("@2", "50").press("Apply").cancel();
  EXPECT_EQ(run(b, &member, 0, 1), 1);
  EXPECT_EQ(b->count, 1);
  EXPECT_NEAR(BND_classic_member(b->first)->end_parameter, 0.5, 1e-12);

  geometry.reset(BND_classic_create_part_geometry());
  b = path();
  member = boundary_member_at(b, 0);
  // A copy by value, since the pointer would show the member as it is after the run.
  const BND_classic_member_s before = *BND_classic_member(member);
  ui.set("@2", "50").press("Apply").press("Reset").cancel();
  EXPECT_EQ(run(b, &member, 0, 1), 1);
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(std::memcmp(&before, BND_classic_member(member), sizeof before), 0);
}

TEST_F(ModifyPoint, UnchangedOkAndPreviewLeaveTheBoundary) {
  RING_header_s* b = path();
  RING_node_s* member = boundary_member_at(b, 1);
  const BND_classic_member_s before = *BND_classic_member(member);
  // While the dialog is up the arrow stands at the member's first end,
  // pointing into it, and the scale's preview is drawn; both go with it.
  bool arrow = false, preview = false;
  // Field @5 is the scale. The callback runs while the dialog is still up, the only time the
  // temporary displays can be seen. Member 1 runs from (40, 0) to (40, 20), so the arrow stands at
  // (40, 0) pointing towards +y and 30 % ends at y = 6.
  ui.set("@5", "30").run("look at the display", [&] {
    for (const host::geom::TempDisplay& t : host::geom::temp_displays()) {
      if (t.kind == host::geom::TempDisplay::Kind::ConeHeads && t.points.size() == 1 && t.points[0].x == 40 &&
          t.points[0].y == 0 && t.directions[0].y > 0)
        arrow = true;
      if (t.kind == host::geom::TempDisplay::Kind::Polyline && !t.points.empty() && t.points.back().y == 6.0)
        preview = true;
    }
  });
  // Queued after the callback, so the display is inspected before the dialog closes.
  ui.cancel();
  EXPECT_EQ(run(b, &member, 0, 1), 1);
  EXPECT_TRUE(arrow);
  EXPECT_TRUE(preview) << "the member drawn up to 30 % of its 20";
  EXPECT_TRUE(host::geom::temp_displays().empty());
  EXPECT_EQ(ui.dialogs().back().at_close[2].value, "30") << "the percent field follows the scale";
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(std::memcmp(&before, BND_classic_member(member), sizeof before), 0) << "a preview applies nothing";
  // OK with the value the dialog opened with changes nothing.
  ui.ok();
  EXPECT_EQ(run(b, &member, 0, 1), 0);
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(std::memcmp(&before, BND_classic_member(member), sizeof before), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ModifyPoint, NoWorkingCopyWithoutACurve) {
  RING_header_s* b = path();
  // An eid of 0 means the member has no curve to measure along. The call then gives up with 1, the
  // same result as Cancel, before a dialog opens.
  RING_node_s* bare = BND_classic_add_member(b, {0.0, 1.0, 0, 0});
  EXPECT_EQ(run(b, &bare, 0, 1), 1);
  EXPECT_TRUE(ui.dialogs().empty());
}

// Unset and exactly "0" are the off cases; "00" is on, so the value is not judged as a number.
TEST_F(ModifyPoint, TrimByDistanceSwitch) {
  struct Case {
    const char* value;  // null: unset
    bool on;
  } cases[] = {{nullptr, false}, {"0", false}, {"00", true}, {"1", true}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    // A null in the table becomes an empty optional, which stands for the variable being unset.
    host::ScopedEnv env("ZQII_CAM_TRIM_BY_DISTANCE",
                        c.value ? std::optional<std::string>(c.value) : std::optional<std::string>());
    EXPECT_EQ(cui_bndml_trim_by_distance(), c.on);
  }
}

// With trim by distance on, a start trimmed by distance opens in distance
// mode, measured from the untrimmed start; off, in percentage mode.
TEST_F(ModifyPoint, TrimmedByDistanceOpensInDistanceMode) {
  struct Case {
    const char* value;
    const char* mode;
  } cases[] = {{"1", "Distance"}, {"0", "Percentage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    host::ScopedEnv env("ZQII_CAM_TRIM_BY_DISTANCE", std::string(c.value));
    geometry.reset(BND_classic_create_part_geometry());
    RING_header_s* b = path();
    RING_node_s* member = b->first;
    // The fields are filled in by hand to look like an earlier trim by distance: 10 off the start
    // of a 40 long line is parameter 0.25, and a start mode of 1 is what the dialog records for
    // Distance.
    BND_classic_member_s* m = BND_classic_member(member);
    m->start_parameter = 0.25;
    m->start_mode = 1;
    m->start_trim_distance = 10.0;
    m->untrimmed_start = 0.0;
    // No answers are queued, so the dialog meets the end of the script and closes as if cancelled.
    ui.endOfInput();
    EXPECT_EQ(run(b, &member, 1, 1), 1);
    EXPECT_EQ(ui.dialogs().back().at_close[1].value, c.mode);
    EXPECT_EQ(m->start_parameter, 0.25) << "end of input cancels, nothing applied";
  }
  EXPECT_EQ(ui.dialogs().size(), 2u) << "each run cancelled once";
}

// A start trimmed by distance keeps its distance from the untrimmed start
// when the boundary is trimmed again after its curve grew; a start trimmed
// by percentage keeps its parameter.
TEST_F(ModifyPoint, ATrimByDistanceKeepsItsDistanceWhenTheBoundaryIsTrimmedAgain) {
  struct Case {
    const char* mode;
    const char* field;
    const char* value;
    int recorded;
    double after;  // the start parameter once the line runs from -40 to 40
  };
  const Case cases[] = {{"Distance", "@3", "10", 1, 0.125}, {"Percentage", "@2", "25", 2, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    geometry.reset(BND_classic_create_part_geometry());
    RING_header_s* b = path();
    RING_node_s* member = b->first;
    ui.set("@1", c.mode).set(c.field, c.value).ok();
    EXPECT_EQ(run(b, &member, 1, 1), 0);
    BND_classic_member_s* m = BND_classic_member(b->first);
    ASSERT_EQ(m->start_mode, c.recorded);
    EXPECT_NEAR(m->start_parameter, 0.25, 1e-12) << "10 of the line's 40";
    EXPECT_NEAR(m->start_trim_distance, 10.0, 1e-9);
    // The line is replaced under the same tag, which doubles its length to 80 without the boundary
    // being told. Trimming again then has to work out the start: 10 / 80 = 0.125 for a distance,
    // while a percentage stays at 0.25.
    host::geom::find(static_cast<tag_t>(m->eid))->curve = host::geom::Curve::line({-40, 0, 0}, {40, 0, 0});
    BNDTrimBoundary(b);
    EXPECT_NEAR(m->start_parameter, c.after, 1e-12);
    EXPECT_NEAR(BND_classic_member(b->last)->end_parameter, 1.0, 1e-12) << "the other end stays";
  }
}

// Two neighbouring pieces of one curve become one only if the second starts at the parameter where
// the first ends and their data agree. A start of 0.5 after an end of 0.4, or a differing stock,
// keeps them apart.
TEST_F(ModifyPoint, MergeFirstLastMember) {
  const tag_t line = host::geom::create_line({0, 0, 0}, {10, 0, 0});
  struct Case {
    double second_start;
    double second_stock;
    bool merged;
  } cases[] = {{0.4, 0.0, true}, {0.4, 0.5, false}, {0.5, 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.second_start) + " " + std::to_string(c.second_stock));
    host::testing::ClassicBoundaryPtr b(BND_classic_create({}));
    APP_BND_MEMBER same;
    RING_node_s* first = BND_classic_add_member(b.get(), {0.0, 0.4, static_cast<int>(line), 1}, &same);
    // Copying first and then changing only the stock makes that the one possible difference in the
    // data.
    APP_BND_MEMBER other = same;
    other.stock = c.second_stock;
    RING_node_s* second = BND_classic_add_member(b.get(), {c.second_start, 1.0, static_cast<int>(line), 1}, &other);
    RING_node_s* member = second;
    // The member is merged into the one before it: the earlier node survives, its end grows from
    // 0.4 to 1, and the caller's pointer is moved to it because its own node is gone.
    BNDMergeFirstLastMember(b.get(), &member);
    EXPECT_EQ(b->count, c.merged ? 1 : 2);
    EXPECT_EQ(member, c.merged ? first : second);
    if (c.merged) { EXPECT_EQ(BND_classic_member(first)->end_parameter, 1.0); }
    // Nothing before the first member: nothing happens.
    RING_node_s* head = b->first;
    BNDMergeFirstLastMember(b.get(), &head);
    EXPECT_EQ(head, b->first);
  }
}

}  // namespace
}  // namespace cui_bndml_stpt_test
