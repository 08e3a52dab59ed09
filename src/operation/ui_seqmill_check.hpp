// The consistency check of a Sequential Mill operation's suboperations:
// nineteen rules over the sequence (what may come first, the reference
// statuses of engage and retract suboperations against the session's
// active clearance plane, From Point, Start Point and From Tool Axis, and
// the nesting of drive and part surface loops).
#pragma once

#include <vector>

#include "host/cam/suboperations.hpp"

struct RING_header_s;

// What the check reads of the session.
struct UI_SEQMILL_session_s {
  bool clearance_plane = false;  // an active clearance plane
  bool from_point = false;
  bool start_point = false;
  bool from_tool_axis = false;
};

inline constexpr int UI_SEQMILL_kRuleCount = 19;

// The rules the sequence breaks, each once, in rule order (1 to 19).
std::vector<int> UI_SEQMILL_broken_rules(const std::vector<SUBOP_record_s>& suboperations,
                                         const UI_SEQMILL_session_s& session);
// The message of a rule; null outside 1 to 19.
const char* UI_SEQMILL_rule_text(int rule);
// The session's state from the legacy records (the milling record's
// clearance plane, the global record's From Point, Start Point and From
// Tool Axis).
UI_SEQMILL_session_s UI_SEQMILL_ask_session();

// Checks the ring's suboperations against the session and reports each
// broken rule in an error dialog titled "Sequential Mill Operation", in
// rule order. Answers 1 when a rule is broken, 0 otherwise.
int UI_SEQMILL_check_suboperations(RING_header_s* suboperations);
