/*
 * Keeps the state of the current suboperation session and a log of the calls made on it, and walks
 * rings of suboperation records to mark them. The state sits in one SubopSession slot of the host
 * context, which the host::cam functions fill and the other functions read. Generating or
 * accepting only sets flags on the records.
 */
#include "host/cam/suboperations.hpp"

#include <string>
#include <utility>

#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"

namespace {

struct SubopSession {
  int type = SUBOP_TYPE_NONE;
  SUBOP_record_s* current = nullptr;
  SUBOP_io_s io;
  int failure = 0;
  std::vector<std::string> calls;
};
SubopSession& session() { return host::context().slot<SubopSession>(); }

void record_call(std::string what) { session().calls.push_back(std::move(what)); }

// Visits the suboperation records of a ring in list order. Nodes of another kind or without data
// are passed over, and a null ring is treated as empty.
template <class Fn>
void each(const RING_header_s* ring, Fn fn) {
  if (!ring) return;
  for (RING_node_s* node = ring->first; node; node = node->next)
    if (node->app_kind == RING_KIND_SUBOP && node->app_data) fn(*static_cast<SUBOP_record_s*>(node->app_data));
}

std::string name_of(const PARAM* operation) { return operation ? operation->name() : std::string("(none)"); }

void generate(RING_header_s* suboperations) {
  each(suboperations, [](SUBOP_record_s& s) { s.generated = true; });
}

}  // namespace

SUBOP_io_s* SUBOPGetSubopIO() { return &session().io; }
int SUBOPOpType() { return session().type; }

// A null ring, or one without suboperations, counts as fully generated, since nothing in it turns
// all to false.
bool SUBOPAllGenerated(const RING_header_s* suboperations) {
  bool all = true;
  each(suboperations, [&all](const SUBOP_record_s& s) { all = all && s.generated; });
  return all;
}

int GSSM_generate_all_subops(RING_header_s* suboperations) {
  record_call("generate all, stop word " + std::to_string(session().io.stop_each));
  // The code set by fail_subop_generation is used up by one call: after a 7 is set, the next call
  // returns 7 and marks nothing, and the one after returns 0 and marks the records.
  if (const int code = std::exchange(session().failure, 0)) return code;
  generate(suboperations);
  return 0;
}

void DCLGenerateAllSubops(RING_header_s* suboperations) {
  record_call("generate all lathe");
  generate(suboperations);
}

void SUBOP_write_op_path(PARAM* operation, RING_header_s*) { record_call("write path " + name_of(operation)); }

void SUBOP_accept_op(PARAM* operation, RING_header_s* suboperations) {
  record_call("accept " + name_of(operation));
  each(suboperations, [](SUBOP_record_s& s) { s.accepted = true; });
}

bool SUBOPCheckLoopEnd(PARAM*, SUBOP_record_s* suboperation) { return suboperation && suboperation->loop_path; }

void SUBOPDeleteLoopPath(PARAM* operation, SUBOP_record_s* suboperation) {
  record_call("delete loop path " + name_of(operation));
  if (suboperation) suboperation->loop_path = false;
}

SUBOP_record_s* SUBOPAskCurrent() { return session().current; }

void um0053(const int* code, const int* state, const int* mode, const int* flag) {
  // Null arguments are written as a dash: 3, null, 0, null is logged as um0053 3 - 0 -.
  auto text = [](const int* v) { return v ? std::to_string(*v) : std::string("-"); };
  record_call("um0053 " + text(code) + " " + text(state) + " " + text(mode) + " " + text(flag));
}

namespace host::cam {
void set_subop_session(int type, SUBOP_record_s* current) {
  session().type = type;
  session().current = current;
}
void fail_subop_generation(int code) { session().failure = code; }
const std::vector<std::string>& subop_calls() { return session().calls; }
}  // namespace host::cam
