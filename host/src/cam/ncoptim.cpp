/*
 * Keeps a record of the optimisation calls made on each group and plays back outcomes set
 * beforehand; no path is computed here. The state lives in the host context, keyed by the object's
 * tag. The `ncoptim_` functions in host::cam prepare failure codes, check results and diagnostics,
 * and the `NCOPTIM_` functions act on them and count what was asked. A second map ties each
 * program to the operation it optimises.
 */
#include "host/cam/ncoptim.hpp"

#include <fstream>
#include <map>
#include <set>

#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// Until ncoptim_set_check changes it, a check gives 1 and has no messages, so the callback is not
// called.
struct Check {
  int result = 1;
  int severity = 1;
  std::vector<std::pair<int, std::string>> messages;
};

// A failure code of 0 means success; another value stays in force for every later call until it is
// set back. Diagnostics wait in `pending_diagnostics` until a generation brings them out.
struct Group {
  host::cam::NcoptimRecord record;
  bool has_path = false;
  int status = 0;
  int fail_generation = 0;
  int fail_listing = 0;
  int fail_output = 0;
  int fail_optimise = 0;
  std::set<int> accepted;
  Check check;
  std::vector<std::string> pending_diagnostics;
  std::vector<std::string> diagnostics;
  std::vector<int> item_list;
};

struct NcoptimState {
  std::map<ZQS::Tag, Group> groups;
};
NcoptimState& ncoptim_state() { return host::context().slot<NcoptimState>(); }

// Creates the entry on first use, even for a mere question, so a non-null object always yields a
// group. Map entries do not move, so the pointer stays good while other groups are added.
Group* group_of(const PARAM* object) { return object ? &ncoptim_state().groups[object->GetTag()] : nullptr; }

const host::cam::NcoptimRecord kNoRecord;

void raise_if(int code, const char* what) {
  if (code != 0) ERROR_raise(code, __FILE__, __LINE__, what);
}

}  // namespace

// Counts the run and clears the old path and diagnostics before a failure can be raised, so a
// failed run leaves neither; the pending diagnostics then wait for the next good run. A group
// without members ends without a path.
void NCOPTIM_generate(PARAM* object) {
  Group* g = group_of(object);
  if (!g) return;
  ++g->record.generations;
  g->has_path = false;
  g->diagnostics.clear();
  raise_if(g->fail_generation, "The optimisation of the group's paths failed.");
  g->has_path = !CAM_ask_members(object).empty();
  g->diagnostics = std::move(g->pending_diagnostics);
  // A vector that was moved from has no promised content, so it is emptied explicitly before new
  // entries are added.
  g->pending_diagnostics.clear();
}

void NCOPTIM_add_motion_filters(PARAM* object, RING_header_s*) {
  if (Group* g = group_of(object)) ++g->record.filter_additions;
}

// Also returns the status to 0, while diagnostics of the last generation stay readable.
void NCOPTIM_reject_path(PARAM* object) {
  Group* g = group_of(object);
  if (!g) return;
  ++g->record.rejections;
  g->has_path = false;
  g->status = 0;
}

bool NCOPTIM_has_path(const PARAM* object) { return object && group_of(object)->has_path; }

int NCOPTIM_ask_status(const PARAM* object) { return object ? group_of(object)->status : 0; }
void NCOPTIM_set_status(PARAM* object, int status) {
  if (Group* g = group_of(object)) g->status = status;
}

// The result is returned whether or not there is a callback; a null object gives 0.
int NCOPTIM_check_parameters(PARAM* object, NCOPTIM_message_cb_t callback) {
  Group* g = group_of(object);
  if (!g) return 0;
  const Check& check = g->check;
  if (callback && !check.messages.empty()) {
    std::vector<NCOPTIM_message_s> list;
    for (const auto& [number, text] : check.messages) list.push_back({number, text.c_str()});
    // An entry with a null text ends the array, as the callback gets no count. The texts point
    // into the group's own messages and the array is local, so the callback must copy what it
    // wants to keep.
    list.push_back({0, nullptr});
    callback(check.severity, list.data());
  }
  return check.result;
}

bool NCOPTIM_error_handler_accepts(const PARAM* object, int code) {
  return object && group_of(object)->accepted.count(code) > 0;
}

void NCOPTIM_list_path(const PARAM* object, const std::string& file) {
  Group* g = group_of(object);
  if (!g) return;
  std::ofstream out(file);
  out << "NC optimisation group " << object->name() << "\n";
  // A failure leaves the file written so far behind: the caller removes it.
  raise_if(g->fail_listing, "The group's path could not be listed.");
  for (const PARAM* member : CAM_ask_members(object)) out << "  member " << member->name() << "\n";
  out << (g->has_path ? "path generated" : "no path") << "\n";
  // Reached only by a complete listing, so a failed one is not counted.
  ++g->record.listings;
}

int NCOPTIM_ask_member_count(const PARAM* object) {
  return object ? static_cast<int>(CAM_ask_members(object).size()) : 0;
}

PARAM* NCOPTIM_ask_member(const PARAM* object, int index) {
  if (!object || index < 0 || index >= NCOPTIM_ask_member_count(object)) return nullptr;
  return CAM_ask_members(object)[static_cast<std::size_t>(index)];
}

void NCOPTIM_output_path(PARAM* object, RING_header_s* filters) {
  Group* g = group_of(object);
  if (!g) return;
  // Unlike a listing, an output is recorded together with its filter count before it can fail.
  ++g->record.outputs;
  g->record.last_output_filters = filters ? RING_count(filters) : 0;
  raise_if(g->fail_output, "The group's path could not be output.");
}

void NCOPTIM_set_release_attribute(PARAM* object) {
  if (Group* g = group_of(object)) g->record.released = true;
}

bool NCOPTIM_has_diagnostics(const PARAM* object) { return object && !group_of(object)->diagnostics.empty(); }

// Printing does not use the lines up: a second dump repeats them until the next generation or its
// failure clears them.
void NCOPTIM_dump_diagnostics(const PARAM* object) {
  Group* g = group_of(object);
  if (!g) return;
  ++g->record.diagnostic_dumps;
  for (const std::string& line : g->diagnostics) base_ListWin_OutputLine(line.c_str());
}

void NCOPTIM_trav_optimise(PARAM* object) {
  Group* g = group_of(object);
  if (!g) return;
  // The number of runs is kept as an attribute of the object and not in the group, and it rises
  // even when the run then fails.
  object->set_int(NCOPTIM_kAttOptimiseRuns, NCOPTIM_trav_ask_optimise_runs(object) + 1);
  raise_if(g->fail_optimise, "The traverse moves could not be optimised.");
}

int NCOPTIM_trav_ask_optimise_runs(const PARAM* object) {
  return object ? object->ask_int(NCOPTIM_kAttOptimiseRuns) : 0;
}

std::vector<int> NCOPTIM_trav_ask_item_list(const PARAM* object) {
  return object ? group_of(object)->item_list : std::vector<int>{};
}

namespace host::cam {

void ncoptim_fail_generation(PARAM* object, int code) {
  if (Group* g = group_of(object)) g->fail_generation = code;
}
void ncoptim_fail_listing(PARAM* object, int code) {
  if (Group* g = group_of(object)) g->fail_listing = code;
}
void ncoptim_fail_output(PARAM* object, int code) {
  if (Group* g = group_of(object)) g->fail_output = code;
}
void ncoptim_fail_optimise(PARAM* object, int code) {
  if (Group* g = group_of(object)) g->fail_optimise = code;
}
// Accepted codes add up; there is no call that takes one back.
void ncoptim_accept_error(PARAM* object, int code) {
  if (Group* g = group_of(object)) g->accepted.insert(code);
}
void ncoptim_set_check(PARAM* object, int result, int severity, std::vector<std::pair<int, std::string>> messages) {
  if (Group* g = group_of(object)) g->check = {result, severity, std::move(messages)};
}
// Not visible to NCOPTIM_has_diagnostics until NCOPTIM_generate has succeeded.
void ncoptim_add_diagnostic(PARAM* object, std::string text) {
  if (Group* g = group_of(object)) g->pending_diagnostics.push_back(std::move(text));
}
void ncoptim_set_item_list(PARAM* object, std::vector<int> ids) {
  if (Group* g = group_of(object)) g->item_list = std::move(ids);
}
void ncoptim_give_path(PARAM* object) {
  if (Group* g = group_of(object)) g->has_path = true;
}

// Looks the group up without creating it, unlike group_of, and answers with a shared empty record
// when there is none. Otherwise the reference is to the live record and shows later calls too.
const NcoptimRecord& ncoptim_record(const PARAM* object) {
  if (!object) return kNoRecord;
  const auto& groups = ncoptim_state().groups;
  const auto it = groups.find(object->GetTag());
  return it == groups.end() ? kNoRecord : it->second.record;
}

}  // namespace host::cam

namespace {
// Keyed by the program's address and owning neither side, so both objects must outlive their use
// here.
struct Programs {  // the operation each program optimises
  std::map<const PARAM*, PARAM*> operations;
};
Programs& programs() { return host::context().slot<Programs>(); }
}  // namespace

// Null stands alike for an object that is no program, a program never tied and one tied to null.
PARAM* NCOPTIM_ask_operation(const PARAM* program) {
  if (!NCOPTIM_is_program(program)) return nullptr;
  auto it = programs().operations.find(program);
  return it == programs().operations.end() ? nullptr : it->second;
}

void NCOPTIM_set_operation(PARAM* program, PARAM* operation) {
  if (NCOPTIM_is_program(program)) programs().operations[program] = operation;
}

// The path is that of the program itself, not of the operation tied to it.
const CAM_tool_path* NCOPTIM_ask_path(const PARAM* program) {
  return NCOPTIM_is_program(program) ? OPR_ask_tool_path(program) : nullptr;
}
