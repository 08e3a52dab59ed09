/*
 * Walks the suboperations once in order and collects the numbers of the broken rules in a bit set,
 * so a rule broken several times is still reported once. Three values carry over from one
 * suboperation to the next: whether the drive loop is open, whether the part loop is open, and
 * which of the two is the outer one. Each suboperation is tested against the state its
 * predecessors left and only then updates it. The ring entry point copies the records, reads the
 * session, runs this pure check and shows one dialog per rule.
 */
#include "operation/ui_seqmill_check.hpp"

#include <bitset>

#include "host/legacy/common_blocks.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"

namespace {

// The position is the rule number less one: rule 8 is entry 7. Reordering the texts would give the
// wrong message to the numbers set in the checks.
constexpr const char* kRuleTexts[UI_SEQMILL_kRuleCount] = {
    "The first suboperation must be engage\nmotion or point-to-point motion",
    "The Clearance Move status in an engage or retract suboperation\nis Clearance Plane, but there is no active "
    "clearance plane.",
    "The Reference Point Position status in an engage suboperation\nis Previous Tool End, but the suboperation is the "
    "very first\none in the operation.",
    "The Reference Point Position status in an engage suboperation\nis From Point, but there is no active From Point.",
    "The Reference Point Position status in an engage suboperation\nis Start Point, but there is no active Start "
    "Point.",
    "The Reference Point Tool Axis status in an engage suboperation\nis Previous Tool Axis, but the suboperation is "
    "the very first\none in the operation.",
    "The Reference Point Tool Axis status in an engage suboperation\nis From Tool Axis, but there is no active From "
    "Tool Axis.",
    "A drive surface loop status of None or Start occurs\nin the middle of a drive surface loop.",
    "A drive surface loop status of Contin or End\noccurs outside all drive surface loops.",
    "The drive surface loop status must be None, Start, Contin, or End.",
    "A part surface loop status of None or Start occurs\nin the middle of a part surface loop.",
    "A part surface loop status of Contin or End\noccurs outside all part surface loops.",
    "The part surface loop status must be None, Start, Contin, or End.",
    "A drive surface loop status of End and a part surface loop\nstatus of Start cannot occur in the same "
    "suboperation.",
    "A part surface loop status of End and a drive surface loop\nstatus of Start cannot occur in the same "
    "suboperation.",
    "An inner drive surface loop cannot continue beyond\nthe end of the outer part surface loop.",
    "An inner part surface loop cannot continue beyond\nthe end of the outer drive surface loop.",
    "A drive surface loop has been started but not ended.",
    "A part surface loop has been started but not ended.",
};

// Tells which loop encloses the other. It stays at the outer loop while an inner one starts and
// ends, and falls back to kNone when the outer loop ends.
enum Nesting { kNone = 0, kDriveOuter = 1, kPartOuter = 2 };

// The rules of one loop, told for the drive loop and, with the other
// numbers, for the part loop: a status that may not occur inside (None,
// Start) or outside (Contin, End) an open loop, an End beside the other
// loop's Start, an End while the other loop is open inside this one's
// outer loop, and a value that is no loop status.
struct LoopRules {
  int inside, outside, unknown, end_with_start, inner_beyond_outer;
  Nesting other_outer;  // the nesting under which this loop's End cuts the other off
};
constexpr LoopRules kDriveRules{8, 9, 10, 14, 17, kDriveOuter};
constexpr LoopRules kPartRules{11, 12, 13, 15, 16, kPartOuter};

using Broken = std::bitset<UI_SEQMILL_kRuleCount + 1>;

void check_loop(int status, int other, bool open, Nesting nesting, const LoopRules& rules, Broken& broken) {
  switch (status) {
    case SUBOP_LOOP_NONE:
    case SUBOP_LOOP_START:
      if (open) broken.set(rules.inside);
      break;
    case SUBOP_LOOP_CONTIN:
    case SUBOP_LOOP_END:
      if (!open) broken.set(rules.outside);
      if (status != SUBOP_LOOP_END) break;
      if (other == SUBOP_LOOP_START) broken.set(rules.end_with_start);
      // With the drive loop outside, a drive End beside a part Contin breaks rule 17, since the
      // part loop would outlive its enclosing loop. With the part loop outside, the same pair is
      // legal: the inner drive loop simply ends first.
      if (other == SUBOP_LOOP_CONTIN && nesting == rules.other_outer) broken.set(rules.inner_beyond_outer);
      break;
    default:
      broken.set(rules.unknown);
      break;
  }
}

void check_references(const SUBOP_record_s& s, bool first, const UI_SEQMILL_session_s& session, Broken& broken) {
  // A missing clearance plane matters to engage and retract suboperations alike, while the
  // remaining tests apply to engage alone, hence the early return between them.
  const bool clearance_missing = s.clearance_move == SUBOP_CLEARANCE_PLANE && !session.clearance_plane;
  if (s.kind == SUBOP_KIND_RETRACT && clearance_missing) broken.set(2);
  if (s.kind != SUBOP_KIND_ENGAGE) return;
  if (clearance_missing) broken.set(2);
  if (first && s.reference_position == SUBOP_POSITION_PREVIOUS_END) broken.set(3);
  if (s.reference_position == SUBOP_POSITION_FROM_POINT && !session.from_point) broken.set(4);
  if (s.reference_position == SUBOP_POSITION_START_POINT && !session.start_point) broken.set(5);
  if (first && s.reference_tool_axis == SUBOP_AXIS_PREVIOUS) broken.set(6);
  // The From Tool Axis counts as active only together with an active From Point; an axis status
  // alone still breaks rule 7.
  if (s.reference_tool_axis == SUBOP_AXIS_FROM_TOOL_AXIS && !(session.from_point && session.from_tool_axis))
    broken.set(7);
}

// Gives the nesting for the next suboperation. While a loop is outermost only its own End matters,
// so the inner loop's Start and End change nothing.
Nesting next_nesting(Nesting nesting, const SUBOP_record_s& s) {
  const bool drive_start = s.drive_loop == SUBOP_LOOP_START;
  const bool part_start = s.part_loop == SUBOP_LOOP_START;
  switch (nesting) {
    case kDriveOuter: return s.drive_loop == SUBOP_LOOP_END ? kNone : nesting;
    case kPartOuter: return s.part_loop == SUBOP_LOOP_END ? kNone : nesting;
    case kNone: break;
  }
  // When both loops start in the same suboperation their order says nothing, so the record's
  // outer_loop field decides.
  if (drive_start && part_start) return s.outer_loop == SUBOP_DRIVE_LOOP_OUTER ? kDriveOuter : kPartOuter;
  if (drive_start) return kDriveOuter;
  if (part_start) return kPartOuter;
  return kNone;
}

// Contin, None and unknown statuses leave the loop as it was, so one bad value does not cause
// further errors in later suboperations.
bool next_open(bool open, int status) {
  if (status == SUBOP_LOOP_START) return true;
  if (status == SUBOP_LOOP_END) return false;
  return open;
}

}  // namespace

std::vector<int> UI_SEQMILL_broken_rules(const std::vector<SUBOP_record_s>& suboperations,
                                         const UI_SEQMILL_session_s& session) {
  Broken broken;
  bool drive_open = false;
  bool part_open = false;
  Nesting nesting = kNone;
  for (std::size_t i = 0; i < suboperations.size(); ++i) {
    const SUBOP_record_s& s = suboperations[i];
    const bool first = i == 0;
    if (first && (s.kind == SUBOP_KIND_CONTINUOUS || s.kind == SUBOP_KIND_RETRACT)) broken.set(1);
    check_references(s, first, session, broken);
    // Both loops are checked before any state moves on. Updating earlier would make a Start see
    // its own loop as open and break rule 8 or 11.
    check_loop(s.drive_loop, s.part_loop, drive_open, nesting, kDriveRules, broken);
    check_loop(s.part_loop, s.drive_loop, part_open, nesting, kPartRules, broken);
    nesting = next_nesting(nesting, s);
    drive_open = next_open(drive_open, s.drive_loop);
    part_open = next_open(part_open, s.part_loop);
  }
  // A loop still open after the last suboperation was never ended; this can be known only here.
  if (drive_open) broken.set(18);
  if (part_open) broken.set(19);
  std::vector<int> rules;
  // Counting upward gives the rule order callers rely on. Bit 0 is never set, which is why the set
  // has one bit more than there are rules.
  for (int rule = 1; rule <= UI_SEQMILL_kRuleCount; ++rule)
    if (broken.test(static_cast<std::size_t>(rule))) rules.push_back(rule);
  return rules;
}

const char* UI_SEQMILL_rule_text(int rule) {
  return rule >= 1 && rule <= UI_SEQMILL_kRuleCount ? kRuleTexts[rule - 1] : nullptr;
}

UI_SEQMILL_session_s UI_SEQMILL_ask_session() {
  UI_SEQMILL_session_s session;
  session.clearance_plane = millgp().clearance_plane.status == 1;
  session.from_point = globap().from_status == 1;
  session.start_point = globap().start_status == 1;
  session.from_tool_axis = globap().from_axis_status != 0;
  return session;
}

int UI_SEQMILL_check_suboperations(RING_header_s* suboperations) {
  std::vector<SUBOP_record_s> records;
  // Nodes of another kind or without data are skipped, so the first suboperation is the first
  // usable record, not the first node. A null ring gives an empty sequence, which breaks no rule.
  if (suboperations)
    for (RING_node_s* node = suboperations->first; node; node = node->next)
      if (node->app_kind == RING_KIND_SUBOP && node->app_data)
        records.push_back(*static_cast<const SUBOP_record_s*>(node->app_data));
  const std::vector<int> rules = UI_SEQMILL_broken_rules(records, UI_SEQMILL_ask_session());
  for (int rule : rules) mtErrorDialog("Sequential Mill Operation", {UI_SEQMILL_rule_text(rule)});
  return rules.empty() ? 0 : 1;
}
