/*
 * Carries out the journaled operations on a setup: tags are resolved to objects, the work is done
 * through the setup, path, output and library services, and a line of journal text is recorded
 * last. A tag or argument that does not resolve raises an error, so such a call leaves no line.
 * Moves and pastes run inside an undo mark of their own and are taken back when the program order
 * is declined. Deletion takes two calls, one that stores a numbered list and one that uses it up.
 * Builder hooks, deletion lists, switches and review runs live in slots of the current context.
 */
#include "host/cam/setup_journal.hpp"

#include "host/cam/feature_teaching.hpp"
#include "host/cam/features.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "adapters.hpp"
#include "host/callback.hpp"
#include "host/cam/events.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_builders.hpp"
#include "host/cam/path_modify.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/process.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/update.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"

namespace {

// The constant exists for its initializer, which registers the factories while the program's
// static objects are set up. Each request for an interface makes a new instance.
const bool kSetupJournalRegistered = [] {
  host::register_builtin_journal_interface("CAM.CAMSetup", [] { return std::make_unique<ZQS::JAM::CAMSetup>(); });
  host::register_builtin_journal_interface("CAM.InspectionSetup",
                                           [] { return std::make_unique<ZQS::JAM::InspectionSetup>(); });
  host::register_builtin_journal_interface("Update", [] { return std::make_unique<ZQS::JAM::Update>(); });
  host::register_builtin_journal_interface("Builder", [] { return std::make_unique<ZQS::JAM::Builder>(); });
  return true;
}();

struct ReviewRuns {
  std::vector<host::cam::ReviewRun> runs;
};

// Being noreturn, it lets callers use the checked pointer straight after the test without a return
// of their own.
[[noreturn]] void refuse(const std::string& text) { ERROR_raise(CAM_kSetupError, __FILE__, __LINE__, text); }

SETUP& setup_of_tag(tag_t tag) {
  SETUP* setup = SETUP_ask_setup_of_tag(tag);
  if (!setup) refuse("no setup has the tag " + std::to_string(tag));
  return *setup;
}

// The dynamic cast refuses a tag that belongs to some other kind of object just as it refuses one
// without an object.
PARAM* object_of_tag(tag_t tag) {
  auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag));
  if (!object) refuse("no object of a setup has the tag " + std::to_string(tag));
  return object;
}

// Resolves the whole list before the caller changes anything, so one bad tag stops the operation
// at the start. A count of 0 is allowed with null tags and gives an empty list.
std::vector<PARAM*> objects_of_tags(int count, const tag_t* tags) {
  if (count < 0) refuse("a count of objects cannot be negative (" + std::to_string(count) + ")");
  if (count > 0 && !tags) refuse("no tags were given for " + std::to_string(count) + " objects");
  std::vector<PARAM*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) objects.push_back(object_of_tag(tags[i]));
  return objects;
}

// Tags 5 and 9 give "[5, 9]"; a count of 0 gives "[]" without reading `tags`.
std::string tag_list(int count, const tag_t* tags) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + std::to_string(tags[i]);
  return out + "]";
}

// The operations (and NC optimisation programs) of the program order view, in order.
std::unordered_map<const PARAM*, std::size_t> program_order(const SETUP& setup, std::vector<const PARAM*>& order) {
  std::vector<const PARAM*> stack{setup.program_root()};
  while (!stack.empty()) {
    const PARAM* p = stack.back();
    stack.pop_back();
    if (OPR_is_operation(p) || NCOPTIM_is_program(p)) order.push_back(p);
    const std::vector<PARAM*>& members = setup.members(p);
    // Pushed in reverse so that the first member is popped first. A root holding group G with a
    // and b, followed by c, is thus visited as G, a, b, c, and `order` receives a, b, c.
    stack.insert(stack.end(), members.rbegin(), members.rend());
  }
  std::unordered_map<const PARAM*, std::size_t> index;
  for (std::size_t i = 0; i < order.size(); ++i) index[order[i]] = i;
  return index;
}

// Asks about each placed operation that the setup's order rule objects to;
// false when an answer declined.
bool order_accepted(const SETUP& setup, int view, const std::vector<PARAM*>& placed) {
  // Only the program view has an order to judge, and without a rule there is nothing to ask.
  if (view != CAM_VIEW_PROGRAM || !setup.order_rule()) return true;
  std::vector<const PARAM*> order;
  // Built after the objects were placed, so the predecessors looked up below are those of the new
  // order.
  const auto index = program_order(setup, order);
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  for (PARAM* moved : placed) {
    auto at = index.find(moved);
    // Groups are not in the index, and the first operation has no predecessor to be compared with,
    // so neither leads to a question.
    if (at == index.end() || at->second == 0) continue;
    const PARAM* previous = order[at->second - 1];
    if (!setup.order_rule()(moved, previous)) continue;
    UI_SETUP_paste_record_s record;
    record.kind = UI_SETUP_PASTE_ORDER_QUESTION;
    record.moved_operation = moved;
    record.previous_operation = const_cast<PARAM*>(previous);
    record.answer = MT_ANSWER_CANCEL;  // nobody listening: the rule holds
    if (reason > 0) CALLBACK_call_list(reason, &record);
    // The first declined question settles it; the remaining objects are not asked about.
    if (record.answer != MT_ANSWER_OK) return false;
  }
  return true;
}

// A switch per context, on until set_paste_report turns it off.
struct PasteReport {
  bool on = true;
};

// Tells the list "setup_paste" that the objects are in place.
void report_placed(const std::vector<PARAM*>& placed) {
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  if (reason <= 0 || !host::context().slot<PasteReport>().on) return;
  // The ring belongs to this function and is only lent to the listeners through the record, which
  // is why it is deleted both after the call and when a listener throws.
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  for (PARAM* object : placed) RING_append(ring, 0, object);
  UI_SETUP_paste_record_s record;
  record.kind = UI_SETUP_PASTE_DONE;
  record.pasted = ring;
  record.reveal = placed.empty() ? nullptr : placed.front();
  try {
    CALLBACK_call_list(reason, &record);
  } catch (...) {
    RING_delete(ring);
    throw;
  }
  RING_delete(ring);
}

// A change of the setup inside a mark of its own, so that the operation can
// take it back when the user declines the order; kept, the changes join the
// caller's undo step.
template <class Change>
bool placed_in_order(SETUP& setup, int view, Change change) {
  // The mark must be set before `change` runs, since it bounds what an undo takes back.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "setup change");
  bool kept = false;
  try {
    // change() does the work and returns the objects it placed; as an argument it is finished
    // before order_accepted looks at the setup.
    kept = order_accepted(setup, view, change());
  } catch (...) {
    // A half-done change is rolled back before the error goes on. The mark is deleted after the
    // undo, which still needs it.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_mark(mark, nullptr);
    throw;
  }
  if (!kept) UNDO_ZQ_undo_to_mark(mark, nullptr);
  UNDO_ZQ_delete_mark(mark, nullptr);
  return kept;
}

std::vector<PARAM*> operations_of(const std::vector<PARAM*>& objects) { return CAM_ask_operations_of(objects); }

// Leaves the parenthesis open so that callers can add further arguments and close it. Interface
// "X", operation "Lock", setup 7 and the one tag 12 give "X.Lock(7, 1, [12]", to which Lock adds
// ", true)".
std::string call(const char* iface, const char* op, tag_t setup, int count, const tag_t* tags) {
  return std::string(iface) + "." + op + "(" + std::to_string(setup) + ", " + std::to_string(count) + ", " +
         tag_list(count, tags);
}

// Every context starts with the core's own builders (host/cam/path_modify.hpp).
struct PathBuilderState {
  host::cam::PathBuilderHooks hooks = host::cam::standard_path_builders();
};

// Without a create hook the result is 0, the value that apply_builder in turn answers with status
// 1.
tag_t create_builder(host::cam::PathBuilderKind kind, const std::vector<PARAM*>& objects) {
  auto& hooks = host::context().slot<PathBuilderState>().hooks;
  return hooks.create ? hooks.create(kind, operations_of(objects)) : 0;
}

// Status 1 means that nothing was applied, for want of a hook or a builder; otherwise the status
// is the hook's own.
int apply_builder(host::cam::PathBuilderKind kind, const std::vector<PARAM*>& objects, tag_t builder) {
  auto& hooks = host::context().slot<PathBuilderState>().hooks;
  if (!hooks.apply || builder == 0) return 1;
  return hooks.apply(kind, operations_of(objects), builder);
}

struct DeletionLists {
  std::map<int, std::vector<tag_t>> lists;
  // Counts up and is never set back, so a number already used up cannot come to mean a later list.
  int next = 1;
};
DeletionLists& deletion_lists() { return host::context().slot<DeletionLists>(); }

}  // namespace

namespace ZQS::JAM {

void SetupOperations::Cut(tag_t setup, int view, int count, const tag_t* tags) {
  SETUP& s = setup_of_tag(setup);
  s.cut(view, objects_of_tags(count, tags));
  Record(std::string(name_) + ".Cut(" + std::to_string(setup) + ", " + std::to_string(view) + ", " +
         std::to_string(count) + ", " + tag_list(count, tags) + ")");
}

// Returns 0 when the move stands and 1 when the order was declined and the move undone. The call
// is recorded in both cases, but listeners hear only of a move that stands.
int SetupOperations::Move(tag_t setup, int view, int count, const tag_t* tags, tag_t reference, int placement) {
  SETUP& s = setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  PARAM* target = object_of_tag(reference);
  const bool kept = placed_in_order(s, view, [&] {
    s.place(view, objects, target, placement);
    return objects;
  });
  if (kept) report_placed(objects);
  Record(std::string(name_) + ".Move(" + std::to_string(setup) + ", " + std::to_string(view) + ", " +
         std::to_string(count) + ", " + tag_list(count, tags) + ", " + std::to_string(reference) + ", " +
         std::to_string(placement) + ")");
  return kept ? 0 : 1;
}

void SetupOperations::Copy(tag_t setup, int view, int count, const tag_t* tags) {
  SETUP& s = setup_of_tag(setup);
  s.copy(view, objects_of_tags(count, tags));
  Record(std::string(name_) + ".Copy(" + std::to_string(setup) + ", " + std::to_string(view) + ", " +
         std::to_string(count) + ", " + tag_list(count, tags) + ")");
}

void SetupOperations::Paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference, int placement,
                            int* pasted_count, tag_t** pasted) {
  // Cleared before anything can raise or be declined, so the caller never reads a stale count or
  // pointer.
  if (pasted_count) *pasted_count = 0;
  if (pasted) *pasted = nullptr;
  SETUP& s = setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  PARAM* target = object_of_tag(reference);
  std::vector<PARAM*> copies;
  // placed_in_order passes back only whether the change was kept, so the lambda also stores the
  // new objects in `copies` for the code below.
  const bool kept = placed_in_order(s, view, [&] {
    copies = s.paste(view, objects, target, placement);
    return copies;
  });
  // After a declined paste the undo has taken the new objects back, so `copies` must not be read
  // outside this branch.
  if (kept) {
    report_placed(copies);
    if (pasted_count) *pasted_count = static_cast<int>(copies.size());
    if (pasted && !copies.empty()) {
      // The array outlives the call and is handed to the caller; it is allocated only for a
      // non-empty paste, otherwise the pointer stays null.
      auto* out = static_cast<tag_t*>(CMEM_private_alloc_persistent(copies.size() * sizeof(tag_t), __FILE__, __LINE__));
      for (std::size_t i = 0; i < copies.size(); ++i) out[i] = copies[i]->GetTag();
      *pasted = out;
    }
  }
  Record(std::string(name_) + ".Paste(" + std::to_string(setup) + ", " + std::to_string(view) + ", " +
         std::to_string(count) + ", " + tag_list(count, tags) + ", " + std::to_string(reference) + ", " +
         std::to_string(placement) + ")");
}

void SetupOperations::Approve(tag_t setup, int count, const tag_t* tags) {
  SETUP& s = setup_of_tag(setup);
  s.approve(objects_of_tags(count, tags));
  Record(std::string(name_) + ".Approve(" + std::to_string(setup) + ", " + std::to_string(count) + ", " +
         tag_list(count, tags) + ")");
}

void SetupOperations::Unapprove(tag_t setup, int count, const tag_t* tags) {
  SETUP& s = setup_of_tag(setup);
  s.unapprove(objects_of_tags(count, tags));
  Record(std::string(name_) + ".Unapprove(" + std::to_string(setup) + ", " + std::to_string(count) + ", " +
         tag_list(count, tags) + ")");
}

void SetupOperations::Generate(tag_t setup, int count, const tag_t* tags) {
  SETUP& s = setup_of_tag(setup);
  CAM_generate_tool_paths(s, objects_of_tags(count, tags));
  Record(call(name_, "Generate", setup, count, tags) + ")");
}

int SetupOperations::Replay(tag_t setup, int count, const tag_t* tags) {
  // Called for its check alone: an unknown setup tag raises before any work starts. Other
  // operations below do the same.
  setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  const int reason = CALLBACK_ask_reason_number(CALLBACK_REPLAY_TOOL_PATH);
  // Registered listeners take over the replay and get the objects as given, groups included. Only
  // when there are none are the objects expanded to operations and replayed here.
  if (reason > 0 && CALLBACK_ask_function_count(reason) > 0) {
    host::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : objects) RING_append(ring.get(), RING_KIND_OBJECT, object);
    UI_SETUP_replay_record_s record;
    record.ring = ring.get();
    CALLBACK_call_list(reason, &record);
  } else {
    for (PARAM* op : operations_of(objects)) OPR_replay_path(op);
  }
  Record(call(name_, "Replay", setup, count, tags) + ")");
  return 0;
}

void SetupOperations::DeletePaths(tag_t setup, int count, const tag_t* tags) {
  setup_of_tag(setup);
  for (PARAM* op : operations_of(objects_of_tags(count, tags))) {
    OPR_delete_path(op);
    // The status goes with the deletion: an operation whose path was removed has to be generated
    // again.
    CAM_set_status(op, CAM_STATUS_REGENERATE);
  }
  Record(call(name_, "DeletePaths", setup, count, tags) + ")");
}

// Shared by the divide, split and tilt builders. `operation` is the method name that goes into the
// journal, while `kind` selects what the hook makes; `builder` receives 0 when no hook is set.
void SetupOperations::CreatePathBuilder(int kind, const char* operation, tag_t setup, int count, const tag_t* tags,
                                        tag_t* builder) {
  setup_of_tag(setup);
  const tag_t made = create_builder(static_cast<host::cam::PathBuilderKind>(kind), objects_of_tags(count, tags));
  if (builder) *builder = made;
  Record(call(name_, operation, setup, count, tags) + ")");
}

// Counterpart of CreatePathBuilder, to be called with the same kind as the builder was made for. A
// status other than 0 is returned, not raised, and the call is still recorded.
int SetupOperations::ApplyPathBuilder(int kind, const char* operation, tag_t setup, int count, const tag_t* tags,
                                      tag_t builder) {
  setup_of_tag(setup);
  const int status =
      apply_builder(static_cast<host::cam::PathBuilderKind>(kind), objects_of_tags(count, tags), builder);
  Record(call(name_, operation, setup, count, tags) + ", " + std::to_string(builder) + ")");
  return status;
}

void SetupOperations::CreateDivideBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder) {
  CreatePathBuilder(static_cast<int>(host::cam::PathBuilderKind::Divide), "CreateDivideBuilder", setup, count, tags, builder);
}

int SetupOperations::Divide(tag_t setup, int count, const tag_t* tags, tag_t builder) {
  return ApplyPathBuilder(static_cast<int>(host::cam::PathBuilderKind::Divide), "Divide", setup, count, tags, builder);
}

void SetupOperations::CreateSplitBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder) {
  CreatePathBuilder(static_cast<int>(host::cam::PathBuilderKind::Split), "CreateSplitBuilder", setup, count, tags, builder);
}

int SetupOperations::Split(tag_t setup, int count, const tag_t* tags, tag_t builder) {
  return ApplyPathBuilder(static_cast<int>(host::cam::PathBuilderKind::Split), "Split", setup, count, tags, builder);
}

// Stores for each operation with a path the length from its lowest motion up to the part top, plus
// the clearance. With the top at 50, a lowest motion end at 20 and a clearance of 3 that is 50 -
// 20 + 3 = 33. Operations without a path keep the value they had.
void SetupOperations::ReportShortestTool(tag_t setup, int count, const tag_t* tags) {
  setup_of_tag(setup);
  for (PARAM* op : operations_of(objects_of_tags(count, tags))) {
    const CAM_tool_path* path = OPR_ask_tool_path(op);
    if (!path) continue;
    const CAM_generate_input_s input = CAM_generate_snapshot(op);
    // Starting at the part top keeps the depth from going negative: a path that stays above the
    // part yields just the clearance.
    double lowest = input.part_top;
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
      if (e->kind == PATH_EVENT_MOTION) lowest = std::min(lowest, e->end.z);
    const double length = input.part_top - lowest + input.clearance;
    OPR_path_s& state = OPR_edit_path_state(op);
    // The old length is captured before the assignment below, and the undo step asks for the path
    // state anew instead of holding on to the reference.
    UNDO_log_action(op, [op, old = state.shortest_tool_length] { OPR_edit_path_state(op).shortest_tool_length = old; });
    state.shortest_tool_length = length;
  }
  Record(call(name_, "ReportShortestTool", setup, count, tags) + ")");
}

void SetupOperations::CreateTiltBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder) {
  CreatePathBuilder(static_cast<int>(host::cam::PathBuilderKind::Tilt), "CreateTiltBuilder", setup, count, tags, builder);
}

int SetupOperations::Tilt(tag_t setup, int count, const tag_t* tags, tag_t builder) {
  return ApplyPathBuilder(static_cast<int>(host::cam::PathBuilderKind::Tilt), "Tilt", setup, count, tags, builder);
}

// Groups are expanded to their operations, and those without a path are passed over silently.
void SetupOperations::Lock(tag_t setup, int count, const tag_t* tags, bool lock) {
  setup_of_tag(setup);
  for (PARAM* op : operations_of(objects_of_tags(count, tags)))
    if (OPR_has_path(op)) OPR_lock_path(op, lock);
  Record(call(name_, "Lock", setup, count, tags) + ", " + (lock ? "true" : "false") + ")");
}

void SetupOperations::BackgroundGenerate(tag_t setup, int count, const tag_t* tags) {
  setup_of_tag(setup);
  CAM_start_process_manager().generate(operations_of(objects_of_tags(count, tags)));
  Record(call(name_, "BackgroundGenerate", setup, count, tags) + ")");
}

void SetupOperations::OutputClsf(tag_t setup, int count, const tag_t* tags, const char* name, const char* file,
                                 int units) {
  setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  // Refused before write_cl_output is called, so a missing file name writes nothing.
  if (!file || !*file) refuse("no file was given for the CL output");
  host::cam::write_cl_output(objects, file, units);
  Record(call(name_, "OutputClsf", setup, count, tags) + ", \"" + (name ? name : "") + "\", \"" + file + "\", " +
         std::to_string(units) + ")");
}

void SetupOperations::Postprocess(tag_t setup, int count, const tag_t* tags, const char* name, const char* file,
                                  int units, int warnings, int review) {
  setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  if (!file || !*file) refuse("no file was given for the postprocess");
  const std::string entry = name ? name : "";
  std::string handler, definition;
  // Held in a shared pointer because the next call works on the raw pointer to the list. A null
  // list is caught first, and a status other than 0 from the lookup counts as an unknown
  // postprocessor too.
  const std::shared_ptr<const ZAD_template_list_s> list = ZAD_ask_template_list_of_entry(entry);
  if (!list || ZAD_ask_template_data(entry.c_str(), list.get(), &handler, &definition, nullptr) != 0)
    refuse("no postprocessor \"" + entry + "\" is known");
  host::cam::write_postprocess(objects, handler, definition, file, units);
  // Runs after the output is written, and only when the caller asked for it and the environment
  // names a program. An unset or empty variable skips the step without an error.
  if (review == SETUP_REVIEW_TOOL_ON) {
    if (const std::optional<std::string> program = host::env_get("ZQII_CAM_POST_REVIEW_TOOL"); program && !program->empty()) {
      host::ChildProcess child({*program, file}, {});
      // wait() holds the call until the tool has ended. Its result is kept with the run for
      // review_runs() and does not make the postprocess fail.
      host::context().slot<ReviewRuns>().runs.push_back({*program, file, child.wait()});
    }
  }
  Record(call(name_, "Postprocess", setup, count, tags) + ", \"" + entry + "\", \"" + file + "\", " +
         std::to_string(units) + ", " + std::to_string(warnings) + ", " + std::to_string(review) + ")");
}

void InspectionSetup::Output(tag_t setup, int count, const tag_t* tags, const char* format, const char* path,
                             int units) {
  SETUP& s = setup_of_tag(setup);
  const std::vector<PARAM*> objects = objects_of_tags(count, tags);
  // The null test has to come first, since strcmp must not be given a null pointer. DMIS, spelled
  // exactly so, is the one format accepted.
  if (!format || std::strcmp(format, "DMIS") != 0)
    refuse(std::string("the inspection output has no format \"") + (format ? format : "") + "\"");
  if (!path || !*path) refuse("no file was given for the inspection output");
  // The whole text is made before the file is touched, so an error while building it leaves an
  // existing file as it was.
  const std::string text = host::cam::inspection_output_text(s, objects, units);
  // All or nothing, never through a link planted at the path; a new file
  // gets the normal mode, a file written over keeps its own.
  try {
    host::write_file_atomically(path, text);
  } catch (const host::Error& e) {
    // Turns a file error into a setup error, so that callers meet the same kind of error as for
    // the other refusals here.
    refuse("the inspection output cannot be written: " + e.message());
  }
  Record(call("CAM.InspectionSetup", "Output", setup, count, tags) + ", \"" + format + "\", \"" + path + "\", " +
         std::to_string(units) + ")");
}

// Deletes only objects that are builders; a tag of anything else is left alone, though the call is
// still recorded.
void Builder::Destroy(tag_t builder) {
  if (auto* object = dynamic_cast<ZQS::CamBuilder::CamBuilder*>(OM_ask_object_of_tag(builder)))
    OM_delete_object(object);
  Record("Builder.Destroy(" + std::to_string(builder) + ")");
}

// First step of a deletion: checks the objects and stores their tags under a new number, which
// DoUpdate takes. Nothing is deleted yet.
void Update::AddObjectsToDelete(int count, const tag_t* tags, int* list) {
  // Machining features of the part are deleted by the features library.
  std::vector<tag_t> setup_objects;
  for (int i = 0; i < count && tags; ++i)
    if (!MFM_ask_feature(tags[i])) setup_objects.push_back(tags[i]);
  if (count < 0) refuse("a count of objects cannot be negative (" + std::to_string(count) + ")");
  // All objects are checked before a number is given out, so one refused object means that no list
  // is stored.
  for (const PARAM* object : objects_of_tags(static_cast<int>(setup_objects.size()), setup_objects.data())) {
    const SETUP* setup = object->setup();
    if (!setup) refuse("\"" + object->name() + "\" is not an object of a setup");
    // An object deleted from its setup already (through the setup record) is
    // listed too; the update passes over it.
    if (setup->holds(object) && setup->is_system(object))
      refuse("\"" + object->name() + "\" is a system object and cannot be deleted");
  }
  DeletionLists& d = deletion_lists();
  const int number = d.next++;
  // The full list is kept, features included and in the caller's order. It holds tags instead of
  // pointers because an object may be gone by the time DoUpdate reaches it.
  d.lists[number] = std::vector<tag_t>(tags, tags + count);
  if (list) *list = number;
  Record("Update.AddObjectsToDelete(" + std::to_string(count) + ", " + tag_list(count, tags) + ")");
}

// Second step of a deletion: uses up the list, removes its features and objects in order, then
// runs the update once for all of them.
void Update::DoUpdate(int mark, int list) {
  DeletionLists& d = deletion_lists();
  auto it = d.lists.find(list);
  if (it == d.lists.end()) refuse("there is no list " + std::to_string(list) + " of objects to delete");
  // The list is taken out of the store before any deletion, so it works once: a second call with
  // the same number is refused, even when the first one failed.
  const std::vector<tag_t> tags = std::move(it->second);
  d.lists.erase(it);
  try {
    for (tag_t tag : tags) {
      // Features are not objects of the setup and have their own way of being deleted, so they are
      // sorted out before the lookup below.
      if (MFM_ask_feature(tag)) {
        MFM_delete_feature(tag);
        continue;
      }
      auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag));
      SETUP* setup = object ? object->setup() : nullptr;
      if (!setup || !setup->holds(object)) continue;  // went with an object deleted before it
      // Taken off the clipboard first, so that it does not go on naming an object that is about to
      // leave the setup.
      setup->clipboard_remove(object);
      setup->remove(object);
    }
  } catch (...) {
    // With a mark the caller gets back the state at that mark. With UNDO_kNoMark the deletions
    // made so far stay, and undoing them is left to the caller. The error is passed on either way,
    // and the update is not run.
    if (mark != UNDO_kNoMark) UNDO_ZQ_undo_to_mark(mark, nullptr);
    throw;
  }
  UPDATE_do_update();
  Record("Update.DoUpdate(" + std::to_string(mark) + ", " + std::to_string(list) + ")");
}

}  // namespace ZQS::JAM

// Returns the live hooks of the current context, so an assignment through the reference changes
// what the builder operations call from then on.
host::cam::PathBuilderHooks& host::cam::path_builder_hooks() { return host::context().slot<PathBuilderState>().hooks; }

const std::vector<host::cam::ReviewRun>& host::cam::review_runs() { return host::context().slot<ReviewRuns>().runs; }

void host::cam::set_paste_report(bool on) { host::context().slot<PasteReport>().on = on; }

// Expands groups to the operations and NC optimisation programs below them, depth first in the
// order given, each once. With G holding a and b, the list {G, a} gives a, b, and {b, G} gives b,
// a.
std::vector<PARAM*> CAM_ask_operations_of(const std::vector<PARAM*>& objects) {
  std::vector<PARAM*> out;
  std::vector<const PARAM*> seen;
  std::vector<PARAM*> stack(objects.rbegin(), objects.rend());
  while (!stack.empty()) {
    PARAM* p = stack.back();
    stack.pop_back();
    // An object can be reached twice, listed itself and also below a listed group; the first visit
    // decides its place in the result.
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
    seen.push_back(p);
    if (OPR_is_operation(p) || NCOPTIM_is_program(p)) {
      out.push_back(p);
      // An operation ends its branch: its own members, if it has some, are not looked at.
      continue;
    }
    const std::vector<PARAM*>& members = CAM_ask_members(p);
    stack.insert(stack.end(), members.rbegin(), members.rend());
  }
  return out;
}

// --- event-set builders ---------------------------------------------------------

namespace {

// Stored as "off" so that a fresh context, with the slot in its default state, offers the builder.
struct UdeBuilderOffer {
  bool off = false;
};

const bool kUdeSetBuilderRegistered = [] {
  OM_register_host_class(CAM_CLASS_UDE_SET_BUILDER, "ZQS::CamBuilder::UdeSet", "ZQS::CamBuilder::CamBuilder",
                         ZQS::OM::create_in_place<ZQS::CamBuilder::UdeSet>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::UdeSet>);
  return true;
}();

}  // namespace

void host::cam::set_ude_builders(bool on) { host::context().slot<UdeBuilderOffer>().off = !on; }

// Loads the builder from an existing set and remembers its tag, which is what makes a later Commit
// write back to that set. For an unknown tag the builder stays as it was.
void ZQS::CamBuilder::UdeSet::SyncBuiderToPath(unsigned tag) {
  const ZQS::UDE_set* source = UDE_set_ask(tag);
  if (!source) return;
  events = source->events();
  kind = source->kind();
  set = tag;
}

// Fills the builder passed in, not the object it is called on. The old names are cleared first, so
// repeated calls do not pile them up; an event without categories is offered in every mode.
void ZQS::CamBuilder::UdeSet::ReinitAvailableSet(UdeSet* builder, int mode, int set_kind) {
  if (!builder) return;
  builder->kind = set_kind;
  builder->available.clear();
  for (const ZAD_POST_ude_s& e : ZAD_POST_ask_udes())
    if (e.categories.empty() || std::find(e.categories.begin(), e.categories.end(), mode) != e.categories.end())
      builder->available.push_back(e.name);
}

namespace ZQS::JAM {

// Returns 0 when the builders are switched off for this context, so callers must test the tag. The
// call is recorded even then, with null options written as 0.
tag_t SetupOperations::CreateUdeSetBuilder(tag_t setup, int flag, const int* options, const void* /*unused*/) {
  setup_of_tag(setup);
  tag_t made = 0;
  if (!host::context().slot<UdeBuilderOffer>().off)
    made = ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_UDE_SET_BUILDER, ZQS::OM::kObjectMemory)->GetTag();
  Record(std::string(name_) + ".CreateUdeSetBuilder(" + std::to_string(setup) + ", " + std::to_string(flag) + ", " +
         std::to_string(options ? *options : 0) + ")");
  return made;
}

tag_t SetupOperations::CreateFeatureTeachingBuilder(tag_t setup, int flag) {
  if (!SETUP_ask_setup_of_tag(setup)) {
    // The caller shows why (ERROR_ask_fail_message).
    const std::string why = "There is no setup to teach features in.";
    host::note_fail_message(CAM_kSetupError, why);
    refuse(why);
  }
  auto* builder = static_cast<ZQS::CamBuilder::FeatureTeaching*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_FEATURE_TEACHING_BUILDER, ZQS::OM::kObjectMemory));
  // The builder keeps the setup's tag and not a pointer, so the setup has to be looked up again
  // when it is used.
  builder->setup = setup;
  Record(std::string(name_) + ".CreateFeatureTeachingBuilder(" + std::to_string(setup) + ", " + std::to_string(flag) +
         ")");
  return builder->GetTag();
}

// Makes two linked objects: the builder that holds the operations and features, and a UdeSet
// builder for the events, reached through `ude_set`. The returned tag is that of the first. A null
// array counts as empty, whatever its count says.
tag_t SetupOperations::CreateObjectsUdeSet(tag_t setup, int operation_count, const tag_t* operations, int event_end,
                                           int feature_count, const tag_t* features) {
  if (!SETUP_ask_setup_of_tag(setup)) refuse("no setup has the tag " + std::to_string(setup));
  if (operation_count < 0 || feature_count < 0) refuse("a count of objects cannot be negative");
  auto* builder = static_cast<ZQS::CamBuilder::ObjectsUdeSet*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_OBJECTS_UDE_SET_BUILDER, ZQS::OM::kObjectMemory));
  for (int i = 0; i < operation_count && operations; ++i) builder->operations.push_back(operations[i]);
  for (int i = 0; i < feature_count && features; ++i) builder->features.push_back(features[i]);
  builder->event_end = event_end;
  auto* set = static_cast<ZQS::CamBuilder::UdeSet*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_UDE_SET_BUILDER, ZQS::OM::kObjectMemory));
  builder->ude_set = set->GetTag();
  Record(std::string(name_) + ".CreateObjectsUdeSet(" + std::to_string(setup) + ", " + std::to_string(operation_count) +
         ", " + std::to_string(event_end) + ", " + std::to_string(feature_count) + ")");
  return builder->GetTag();
}

// Writes a builder's content out. For a UdeSet it returns the tag of the set written; for other
// builders the result is 0, also when an ObjectsUdeSet was committed.
tag_t Builder::Commit(tag_t builder) {
  auto* ude = dynamic_cast<ZQS::CamBuilder::UdeSet*>(OM_ask_object_of_tag(builder));
  tag_t written = 0;
  if (ude) {
    ZQS::UDE_set* target = UDE_set_ask(ude->set);
    if (!target) {
      // The new set's tag is stored in the builder, so committing again writes to the same set
      // instead of making another.
      ude->set = UDE_set_create({}, ude->kind);
      target = UDE_set_ask(ude->set);
    }
    // The set takes the builder's events in the builder's order; events it
    // held already keep their parameters.
    if (target->events() != ude->events) {
      // Empties the set but keeps its events at hand. With A and B held and the builder listing B,
      // C, A, the loop puts back B, adds a new C and puts back A; a held event that is not listed
      // stays out of the set.
      std::vector<ZQS::PATH_event_ptr> held = target->unlink(0, target->count());
      for (const std::string& name : ude->events) {
        auto same = std::find_if(held.begin(), held.end(),
                                 [&](const ZQS::PATH_event_ptr& e) { return e && e->name() == name; });
        if (same != held.end()) {
          target->append(*same);
          // A used entry becomes null, which the search above passes over. A name listed twice
          // therefore takes two different held events, or one held and one new.
          same->reset();
        } else {
          target->add_event(name);
        }
      }
    }
    written = ude->set;
  }
  if (auto* objects = dynamic_cast<ZQS::CamBuilder::ObjectsUdeSet*>(OM_ask_object_of_tag(builder)))
    host::cam::commit_objects_ude_set(*objects);
  Record("Builder.Commit(" + std::to_string(builder) + ")");
  return written;
}

}  // namespace ZQS::JAM

namespace {
// The first head below the group (depth first) with the carrier id: the
// holder of a device.
PARAM* device_holder_with_id(const SETUP& setup, PARAM* group, const std::string& id) {
  for (PARAM* member : setup.members(group)) {
    // Tools, tool assemblies and pockets are skipped together with all that lies below them, so no
    // head is looked for there.
    if (CUTTER_is_tool(member) || CUTTER_is_tool_assembly(member) || NCMCT_is_pocket(member)) continue;
    if (NCMCT_is_head(member) && member->ask_string(PARAM_ATT_CARRIER) == id) return member;
    if (PARAM* found = device_holder_with_id(setup, member, id)) return found;
  }
  return nullptr;
}
}  // namespace

// Creates a group for a device of the library under the head the record names. Returns 0 when that
// head was found and 1 when the device went directly under the machine root, which is a placement
// and not a failure.
int ZQS::JAM::SetupOperations::RetrieveDevice(tag_t setup_tag, const char* libref, tag_t* group) {
  SETUP& setup = setup_of_tag(setup_tag);
  const std::string reference = libref ? libref : "";
  const DEVICE_record_s* record = DEVICE_find_record(reference);
  if (!record) refuse("the device library has no entry \"" + reference + "\"");
  PARAM* root = setup.machine_root();
  if (!root) refuse("the setup has no machine");
  PARAM* carrier = record->holder.empty() ? nullptr : device_holder_with_id(setup, root, record->holder);
  const std::string base = record->name.empty() ? reference : record->name;
  const std::vector<PARAM*> objects = setup.objects();
  const auto taken = [&](const std::string& candidate) {
    // Only objects the setup holds block a name; others that the list may contain do not.
    return std::any_of(objects.begin(), objects.end(),
                       [&](const PARAM* o) { return setup.holds(o) && o->name() == candidate; });
  };
  std::string name = base;
  // If "VISE" and "VISE_1" are both taken, n reaches 2 and the device becomes "VISE_2".
  for (int n = 1; taken(name); ++n) name = base + "_" + std::to_string(n);
  PARAM* device = setup.create_group(CAM_CLASS_NCMCT_TURRET, name, carrier ? carrier : root);
  device->description = record->description;
  device->library_object = true;
  device->library_reference = reference;
  if (group) *group = device->GetTag();
  Record(std::string(name_) + ".RetrieveDevice(" + std::to_string(setup_tag) + ", \"" + reference + "\")");
  return carrier ? 0 : 1;
}

// Unlike RetrieveDevice, it reports the placement through `in_pocket` and has no status. An
// unknown entry or a setup without a machine is refused before the library is asked to create
// something.
void ZQS::JAM::SetupOperations::RetrieveTool(tag_t setup_tag, const char* libref, tag_t* group, bool* in_pocket) {
  SETUP& setup = setup_of_tag(setup_tag);
  const std::string reference = libref ? libref : "";
  if (!TLIB_find_record(reference)) refuse("the tool library has no entry \"" + reference + "\"");
  PARAM* root = setup.machine_root();
  if (!root) refuse("the setup has no machine");
  const std::vector<TLIB_retrieved_s> retrieved = TLIB_retrieve_tools(root, {reference});
  if (group) *group = retrieved.front().group->GetTag();
  if (in_pocket) *in_pocket = retrieved.front().in_pocket;
  Record(std::string(name_) + ".RetrieveTool(" + std::to_string(setup_tag) + ", \"" + reference + "\")");
}
