// The sequential-mill check as a pure function over a table of sequences,
// and its reports: one error dialog per broken rule, in rule order, with the
// rule's own text, the session's state read from the legacy records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/suboperations.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "operation/ui_seqmill_check.hpp"

namespace seqmill_check_test {

using Seq = std::vector<SUBOP_record_s>;

// A suboperation of a kind with its drive and part loop statuses.
SUBOP_record_s sub(int kind, int drive = SUBOP_LOOP_NONE, int part = SUBOP_LOOP_NONE, int outer = 0) {
  // Fields without a parameter here, such as reference_position and clearance_move, keep the
  // record type's defaults. The table depends on those defaults breaking no rule, since plain
  // sub(E) rows expect an empty result even with nothing active.
  SUBOP_record_s s;
  s.kind = kind;
  s.drive_loop = drive;
  s.part_loop = part;
  s.outer_loop = outer;
  return s;
}
// Built on sub(), so both loop statuses stay None and only the reference and clearance rules can
// react. Position 0 and axis 0 serve as neutral values: the row with a plane active passes them
// and expects no broken rule.
SUBOP_record_s engage(int position, int axis, int clearance = 0) {
  SUBOP_record_s s = sub(SUBOP_KIND_ENGAGE);
  s.reference_position = position;
  s.reference_tool_axis = axis;
  s.clearance_move = clearance;
  return s;
}

constexpr int E = SUBOP_KIND_ENGAGE, C = SUBOP_KIND_CONTINUOUS, R = SUBOP_KIND_RETRACT, P = SUBOP_KIND_POINT_TO_POINT;
constexpr int None = SUBOP_LOOP_NONE, Start = SUBOP_LOOP_START, Contin = SUBOP_LOOP_CONTIN, End = SUBOP_LOOP_END;

// The four flags are filled by position. The rule 7 rows show that the second is From Point and
// the fourth From Tool Axis, so reordering the struct's members would silently change what the
// rows test.
const UI_SEQMILL_session_s kAllActive{true, true, true, true};
const UI_SEQMILL_session_s kNoneActive{};

struct Case {
  const char* what;
  Seq sequence;
  UI_SEQMILL_session_s session;
  // The complete expected result. It is compared as a vector, so a missing rule, an extra one, a
  // repeat or a different order fails the row.
  std::vector<int> rules;
};

TEST(SeqmillCheckTest, EachSequenceBreaksExactlyItsRules) {
  // sub() has no parameter for the clearance move, so it is set afterwards. In the row without a
  // plane both the engage and this retract offend, yet the expected list holds a single 2: a rule
  // is listed once, however many suboperations break it.
  SUBOP_record_s retract_clp = sub(R);
  retract_clp.clearance_move = SUBOP_CLEARANCE_PLANE;
  // The counterpart to retract_clp: the same clearance move on a path expects no rule, because
  // rule 2 looks at engages and retracts.
  SUBOP_record_s continuous_clp = sub(C);
  continuous_clp.clearance_move = SUBOP_CLEARANCE_PLANE;
  // The loop rows show how state carries along a sequence. For Start, None, End the answer is 8
  // alone: the None is reported but leaves the loop open, or the End would add 9. In the last row
  // the first suboperation gives 1, 9 and 13, the second 4, and the third opens two loops that
  // never end, 18 and 19. Rule 4 comes before 9 although its suboperation comes later, so the
  // result is ordered by rule and not by position in the sequence.
  const Case cases[] = {
      {"an empty sequence", {}, kNoneActive, {}},
      {"engage first, then a path and a retract", {sub(E), sub(C), sub(R)}, kNoneActive, {}},
      {"point-to-point may come first", {sub(P), sub(C)}, kNoneActive, {}},
      {"a path first", {sub(C), sub(R)}, kAllActive, {1}},
      {"a retract first", {sub(R)}, kAllActive, {1}},
      {"clearance plane moves without a plane", {engage(0, 0, SUBOP_CLEARANCE_PLANE), retract_clp}, kNoneActive, {2}},
      {"clearance plane moves with a plane", {engage(0, 0, SUBOP_CLEARANCE_PLANE), retract_clp}, kAllActive, {}},
      {"a path's clearance move is not judged", {sub(E), continuous_clp}, kNoneActive, {}},
      {"Previous Tool End and Previous Tool Axis first: 3 then 6",
       {engage(SUBOP_POSITION_PREVIOUS_END, SUBOP_AXIS_PREVIOUS)}, kAllActive, {3, 6}},
      {"Previous Tool End and Previous Tool Axis later",
       {sub(E), engage(SUBOP_POSITION_PREVIOUS_END, SUBOP_AXIS_PREVIOUS)}, kNoneActive, {}},
      {"From Point and Start Point without them", {engage(SUBOP_POSITION_FROM_POINT, 0), engage(SUBOP_POSITION_START_POINT, 0)},
       kNoneActive, {4, 5}},
      {"From Tool Axis without From Tool Axis", {engage(0, SUBOP_AXIS_FROM_TOOL_AXIS)}, {false, true, false, false}, {7}},
      {"From Tool Axis without From Point", {engage(0, SUBOP_AXIS_FROM_TOOL_AXIS)}, {false, false, false, true}, {7}},
      {"From Tool Axis with both", {engage(0, SUBOP_AXIS_FROM_TOOL_AXIS)}, {false, true, false, true}, {}},
      {"a drive loop started and never ended: 18 alone", {sub(E, Start), sub(C, Contin), sub(C, Contin)}, kNoneActive,
       {18}},
      {"a part loop started and never ended", {sub(E, None, Start), sub(C, None, Contin)}, kNoneActive, {19}},
      {"a drive Start inside a drive loop", {sub(E, Start), sub(C, Start), sub(C, End)}, kNoneActive, {8}},
      {"a drive None inside a drive loop", {sub(E, Start), sub(C, None), sub(C, End)}, kNoneActive, {8}},
      {"a drive Contin outside", {sub(E), sub(C, Contin)}, kNoneActive, {9}},
      {"a drive End outside", {sub(E), sub(C, End)}, kNoneActive, {9}},
      {"no drive status", {sub(E, 7)}, kNoneActive, {10}},
      {"a part Start inside a part loop", {sub(E, None, Start), sub(C, None, Start), sub(C, None, End)}, kNoneActive,
       {11}},
      {"a part Contin outside", {sub(E), sub(C, None, Contin)}, kNoneActive, {12}},
      {"no part status", {sub(E, None, -1)}, kNoneActive, {13}},
      {"drive End with part Start", {sub(E, Start), sub(C, End, Start), sub(C, None, End)}, kNoneActive, {14}},
      {"part End with drive Start", {sub(E, None, Start), sub(C, Start, End), sub(C, End)}, kNoneActive, {15}},
      {"both start, drive outer (choice 1): drive End with part Contin is 17",
       {sub(E, Start, Start, SUBOP_DRIVE_LOOP_OUTER), sub(C, Contin, Contin), sub(C, End, Contin), sub(C, None, End)},
       kNoneActive, {17}},
      {"both start, part outer (other choice): the same is fine",
       {sub(E, Start, Start, 0), sub(C, Contin, Contin), sub(C, End, Contin), sub(C, None, End)}, kNoneActive, {}},
      {"part outer: part End with drive Contin is 16",
       {sub(E, Start, Start, 0), sub(C, Contin, Contin), sub(C, Contin, End), sub(C, End)}, kNoneActive, {16}},
      {"drive started alone is outer", {sub(E, Start), sub(C, Contin, Start), sub(C, End, Contin), sub(C, None, End)},
       kNoneActive, {17}},
      {"nested properly", {sub(E, Start), sub(C, Contin, Start), sub(C, Contin, End), sub(C, End)}, kNoneActive, {}},
      {"several at once, in rule order",
       {sub(C, Contin, 5), engage(SUBOP_POSITION_FROM_POINT, 0), sub(C, Start, Start)}, kNoneActive,
       {1, 4, 9, 13, 18, 19}},
  };
  for (const Case& c : cases) {
    // All rows share the one expectation below, so the trace is what names the failing row.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UI_SEQMILL_broken_rules(c.sequence, c.session), c.rules);
  }
}

TEST(SeqmillCheckTest, RuleTextsExistForTheNineteenRulesOnly) {
  EXPECT_EQ(UI_SEQMILL_rule_text(0), nullptr);
  // The literal 20 must stay one above UI_SEQMILL_kRuleCount. If a rule were added, this line and
  // the loop below would contradict each other until it is raised.
  EXPECT_EQ(UI_SEQMILL_rule_text(20), nullptr);
  for (int rule = 1; rule <= UI_SEQMILL_kRuleCount; ++rule) EXPECT_NE(UI_SEQMILL_rule_text(rule), nullptr) << rule;
}

class SeqmillReportTest : public host::testing::HostTest {
 protected:
  // The ring is released here, so it also goes when an ASSERT leaves a test early. The body runs
  // before the members are destroyed, so records still exists while the ring is deleted.
  ~SeqmillReportTest() override { RING_delete(ring); }
  void add(SUBOP_record_s s) {
    records.push_back(s);
  }
  // Appends to the fixture's one ring without emptying it, so a second call in the same test would
  // add the records again. The records must be filled in before the call.
  RING_header_s* make_ring() {
    for (SUBOP_record_s& s : records) RING_append(ring, RING_KIND_SUBOP, &s);
    return ring;
  }
  std::vector<SUBOP_record_s> records;
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
};

// The session comes from the legacy records; each broken rule is one error
// dialog with its own text, in rule order.
TEST_F(SeqmillReportTest, EachBrokenRuleIsReportedInRuleOrderWithItsText) {
  // The first record is a path carrying a drive Contin, which breaks 1 and 9. The engage breaks 2,
  // 5 and 7, and the part Start that is never ended breaks 19. That makes six dialogs, in the
  // order 1, 2, 5, 7, 9, 19.
  records = {sub(C, Contin), engage(SUBOP_POSITION_START_POINT, SUBOP_AXIS_FROM_TOOL_AXIS, SUBOP_CLEARANCE_PLANE),
             sub(C, None, Start)};
  // From Point is active and From Tool Axis is not, so rule 7 is broken by the missing axis alone.
  globap().from_status = 1;
  globap().from_axis_status = 0;
  // The return value is a flag and not a count: six rules are broken and it is still 1.
  EXPECT_EQ(UI_SEQMILL_check_suboperations(make_ring()), 1);
  const std::vector<std::string> want = {
      "The first suboperation must be engage\nmotion or point-to-point motion",
      "The Clearance Move status in an engage or retract suboperation\nis Clearance Plane, but there is no active "
      "clearance plane.",
      "The Reference Point Position status in an engage suboperation\nis Start Point, but there is no active Start "
      "Point.",
      "The Reference Point Tool Axis status in an engage suboperation\nis From Tool Axis, but there is no active From "
      "Tool Axis.",
      "A drive surface loop status of Contin or End\noccurs outside all drive surface loops.",
      "A part surface loop has been started but not ended.",
  };
  // An ASSERT, because the loop below indexes messages() by the size of want.
  ASSERT_EQ(ui.messages().size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(ui.messages()[k].title, "Sequential Mill Operation");
    EXPECT_EQ(ui.messages()[k].kind, host::MessageKind::Error);
    // Each dialog holds one string with the line break inside it, not one string per displayed
    // line.
    EXPECT_EQ(ui.messages()[k].lines, (std::vector<std::string>{want[k]}));
  }
}

// With the clearance plane, Start Point and From Tool Axis active the same
// engage breaks nothing.
TEST_F(SeqmillReportTest, ActiveSessionValuesSatisfyTheReferences) {
  records = {engage(SUBOP_POSITION_START_POINT, SUBOP_AXIS_FROM_TOOL_AXIS, SUBOP_CLEARANCE_PLANE), sub(C)};
  // The clearance plane is kept in a different record from the other three values. From Tool Axis
  // needs both from_status and from_axis_status, which is why four fields are set for three
  // references.
  millgp().clearance_plane.status = 1;
  globap().from_status = 1;
  globap().start_status = 1;
  globap().from_axis_status = 1;
  EXPECT_EQ(UI_SEQMILL_check_suboperations(make_ring()), 0);
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace seqmill_check_test
