// Verbs of background generation and of the motion listing: the processes
// of the background generation as the library's poller sees them (listener
// index, part, held, stop flag), a file operation of a kind (which holds
// or lets the processes continue), and the motions of an operation's path
// listed through the postprocessor's output chain.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/callback.hpp"
#include "host/cam/concurrent_process.hpp"
#include "host/cam/mf_chain.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "toolpath/ui_path_subop_list.hpp"

namespace demo {
namespace {

// Console verbs that show the background processes, announce a file operation to the registered
// callbacks, set the work part and list a range of an operation's motions. The process list
// doubles as a report: the file operation verb ends by printing it, so the state left by the
// callbacks is seen at once. Listing motions copies the path's motion events into a ring, points
// the legacy common blocks at the operation while UI_PATH_subop_list runs, then restores them and
// prints the logged chain of filters. Bad operands are refused before any of that shared state is
// changed.
std::string background_operations_of(const CAM_process_manager& manager, unsigned id) {
  std::string names;
  for (const CAM_process_s& p : manager.processes()) {
    if (p.id != id) continue;
    // An object that is not a PARAM adds nothing, and the separator goes in only once a name is
    // there, so two operations read "A, B".
    for (ZQS::Tag tag : p.operations)
      if (auto* op = dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag))) names += (names.empty() ? "" : ", ") + op->name();
  }
  return names;
}

void background_processes(Console& console, const std::vector<std::string>&) {
  ZQS::Cam::ConcurrentProcessManager* manager = ZQS::Cam::ConcurrentProcessManager::GetConcurrentProcessManager();
  // No manager and no processes give the same answer; the null test comes first because the second
  // test calls through the pointer.
  if (!manager || manager->GetProcesses().empty()) {
    console.out() << "no background processes\n";
    return;
  }
  for (ZQS::Cam::ConcurrentProcess* p : manager->GetProcesses()) {
    console.out() << "process " << p->GetId() << ": " << (p->GetState() == 1 ? "active" : "waiting")
                  << ", listener " << p->GetListenerIndex() << (p->GetPart() == PART_ask_work_part() ? ", of the work part" : ", of another part") << (p->IsHeld() ? ", held" : "")
                  << (p->IsComplete() ? ", complete" : "") << ": " << background_operations_of(*manager->ask_manager(), p->GetId())
                  << "\n";
  }
}

// Accepts text only if strtol consumes all of it and the result lies in low..high, both ends
// included: "12x" stops at the x and fails. The empty test is needed because strtol leaves end at
// the terminator for "" too, which would pass as 0. On failure *value is left untouched.
bool background_whole_number(const std::string& text, long low, long high, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

void background_file_operation(Console& console, const std::vector<std::string>& operands) {
  long kind = 0;
  // The kind is parsed only after the first word has matched, and both mistakes share one message.
  if ((operands[0] != "begin" && operands[0] != "end") || !background_whole_number(operands[1], 0, 100, &kind))
    return console.refuse("'fileop' takes begin or end and a kind from 0 to 100");
  const bool begin = operands[0] == "begin";
  int k = static_cast<int>(kind);
  // The callbacks get the address of the local k, which is valid only while this call runs.
  CALLBACK_call_list(
      CALLBACK_ask_reason_number(begin ? CALLBACK_ZQUI_BEGIN_FILE_OPERATION : CALLBACK_ZQUI_END_FILE_OPERATION), &k);
  console.out() << "file operation " << k << (begin ? " begins" : " ends") << "\n";
  background_processes(console, {});
}

// Returns the first operation of that name in the current setup. Other objects with the same name
// are passed over, and null means either no setup or no match.
PARAM* background_operation_named(const std::string& name) {
  if (const SETUP* setup = SETUP_ask_current_setup())
    for (PARAM* object : setup->objects())
      if (OPR_is_operation(object) && object->name() == name) return object;
  return nullptr;
}

// The part the user works on (the processes of a generation belong to it).
void background_work_part(Console& console, const std::vector<std::string>& operands) {
  if (operands[0].empty() || operands[0].size() > 200 || operands[0].find('/') != std::string::npos)
    return console.refuse("'work-part' takes a part file name without a directory");
  host::geom::set_work_part(operands[0]);
  console.out() << "work part: " << operands[0] << "\n";
}

// Lets a unique_ptr own the ring, so RING_delete runs however the listing function is left.
struct MovesRingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};

// list-moves OPERATION FROM TO [turning]: the motions FROM to TO (from 1).
void background_list_moves(Console& console, const std::vector<std::string>& operands) {
  PARAM* operation = background_operation_named(operands[0]);
  if (!operation) return console.refuse("no operation is named \"" + platform::excerpt(operands[0]) + "\"");
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return console.refuse(operation->name() + " has no tool path: generate it first");
  std::vector<MOTION_s> motions;
  // Other events are skipped, so the user's numbers count motions, not events: in motion, other,
  // motion, the third event is motion 2.
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION) continue;
    MOTION_s m;
    e->end.to(m.end);
    e->centre.to(m.arc_centre);
    e->axis.to(m.tool_axis);
    m.radius = e->radius;
    m.shape = e->motion_kind;
    m.motion_type = e->motion_type;
    motions.push_back(m);
  }
  long from = 0, to = 0;
  const long count = static_cast<long>(motions.size());
  // FROM is parsed first because it is the lower limit for TO: with 5 motions, "3 5" passes and "3
  // 2" is refused. A path without motions gives the range 1 to 0, so every number is refused and
  // the indexing below is never reached.
  if (!background_whole_number(operands[1], 1, count, &from) || !background_whole_number(operands[2], from, count, &to))
    return console.refuse("the motions are numbered 1 to " + std::to_string(count) + ", the first not after the last");
  if (operands.size() == 4 && operands[3] != "turning") return console.refuse("the fourth word can only be 'turning'");
  std::unique_ptr<RING_header_s, MovesRingDeleter> ring(RING_create_private(__FILE__, __LINE__));
  SUBOP_motion_ring_s statuses;
  ring->record = &statuses;
  std::vector<RING_node_s*> nodes;
  // The nodes are given the addresses of vector elements, so motions must not grow from here on.
  // All motions go in, not just the range, which keeps motion N at nodes[N - 1].
  for (MOTION_s& m : motions) nodes.push_back(RING_append(ring.get(), RING_KIND_OBJECT, &m));
  const int kind_before = globap().operation_type;
  const tag_t edited_before = edblkp().object;
  // The optional fourth word was checked above, so its presence alone selects 120 for turning;
  // without it the value is 220.
  globap().operation_type = operands.size() == 4 ? 120 : 220;
  edblkp().object = operation->GetTag();
  UI_PATH_subop_list(ring.get(), nodes[static_cast<std::size_t>(from - 1)], nodes[static_cast<std::size_t>(to - 1)]);
  globap().operation_type = kind_before;
  edblkp().object = edited_before;
  std::string chain;
  for (const host::cam::MfChainRecord& r : host::cam::mf_chain_log())
    chain += (chain.empty() ? "" : " > ") + r.name + (r.on ? "" : " (off)");
  // Emptied after printing, so these filters do not turn up again in the next listing.
  host::cam::mf_chain_log().clear();
  console.out() << "output chain: " << chain << "\n";
}

// The two numbers in each entry are the fewest and most operands; the handlers index operands
// without checking the size and rely on them.
const VerbArea kBackground(
    "Background generation and motion listing",
    {
        {"processes", "",
         "the background generate processes as the library's poller sees them (listener index, held or complete)",
         0, 0, background_processes},
        {"work-part", "FILE", "work on the part of that file name (processes belong to the work part)", 1, 1,
         background_work_part},
        {"fileop", "begin|end KIND", "a file operation of a kind begins or ends (processes hold or continue)", 2, 2,
         background_file_operation},
        {"list-moves", "OPERATION FROM TO [turning]",
         "list the motions FROM to TO of the operation's path through the postprocessor's milling (or turning) "
         "output chain of motion filters",
         3, 4, background_list_moves},
    },
    "  background generation is the navigator's \"Parallel Generate\"; 'wait MS' lets the poller finish\n"
    "    processes (one poll a second each); 'fileop begin 2' holds the work part's processes, 'fileop end 8'\n"
    "    lets them continue; begin holds for kinds 2, 3, 7, 12 and 13 the work part's processes, for 4 and 11\n"
    "    all; end lets them continue for kinds 1, 2, 3, 4 and 8; a finished operation's row is refreshed\n");

}  // namespace
}  // namespace demo
