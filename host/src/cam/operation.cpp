/*
 * Keeps what the host knows about operations beyond their own attributes, and turns error codes
 * into texts. Marks, reasons and titled attributes live in a per-context OperationState under the
 * object's tag, while the error decoders are shared by the whole process. Many OPR_ functions add
 * an entry to a per-context call list and do little or nothing else; functions in host::cam read
 * that list and set in advance how some of those calls answer.
 */
#include "host/cam/operation.hpp"

#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adapters.hpp"
#include "host/callback.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/message.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"

namespace {

// Entries are keyed by tag and hold no object pointers, so reading them does not touch the object.
struct OperationState {
  std::set<std::uint32_t> unavailable;
  std::set<std::uint32_t> analysis_available;
  std::set<std::uint32_t> converted;
  bool curve_offset_cutting = false;
  int autoset_machining_data = 0;
  std::map<std::uint32_t, std::string> mach_data_errors;
  std::map<std::uint32_t, std::vector<std::pair<std::string, std::string>>> cam_attributes;
  std::set<std::pair<std::uint32_t, int>> ending_errors;
  std::map<int, std::string> code_texts;
  int unlink_preference = 0;
};

OperationState& operation_state() { return host::context().slot<OperationState>(); }

// A null object becomes tag 0. Lookups can then go ahead without a null check, but a setter that
// skips the check would store an entry under 0.
std::uint32_t tag_of(const PARAM* object) { return object ? object->GetTag() : 0; }

}  // namespace

bool OPR_is_operation(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_OPR); }

PARAM* OPR_ask_reference_tool(const PARAM* operation) {
  if (!OPR_is_operation(operation)) return nullptr;
  return dynamic_cast<PARAM*>(OM_ask_object_of_tag(operation->ask_tag(PARAM_ATT_REFERENCE_TOOL)));
}

// The tool is kept as a tag, with 0 for none. The attribute is written only when the tag differs,
// so setting the same tool again leaves the operation untouched.
void OPR_set_reference_tool(PARAM* operation, PARAM* tool) {
  if (!OPR_is_operation(operation)) return;
  const std::uint32_t tag = tool ? tool->GetTag() : 0;
  if (operation->ask_tag(PARAM_ATT_REFERENCE_TOOL) != tag) operation->set_tag(PARAM_ATT_REFERENCE_TOOL, tag);
}

bool OPR_ask_unavailable(const PARAM* operation) {
  return operation && operation_state().unavailable.contains(tag_of(operation));
}

void OPR_set_unavailable(PARAM* operation, bool unavailable) {
  if (!operation) return;
  if (unavailable)
    operation_state().unavailable.insert(tag_of(operation));
  else
    operation_state().unavailable.erase(tag_of(operation));
}

int CP_ask_if_unlink_instance() { return operation_state().unlink_preference; }
void CP_set_if_unlink_instance(int on) { operation_state().unlink_preference = on; }

bool UDOP_ask_error_ends_dialog(const PARAM* operation, int code) {
  return operation_state().ending_errors.contains({tag_of(operation), code});
}

void UDOP_set_error_ends_dialog(PARAM* operation, int code) { operation_state().ending_errors.insert({tag_of(operation), code}); }

// Titles stay unique within one object: a known title gets the new value in its old place, and a
// new title goes to the end.
void CAM_set_attr(std::uint32_t tag, const std::string& title, const std::string& value) {
  if (tag == 0) return;
  auto& attributes = operation_state().cam_attributes[tag];
  for (auto& [t, v] : attributes)
    if (t == title) {
      v = value;
      return;
    }
  attributes.emplace_back(title, value);
}

int CAM_ask_attr_count(std::uint32_t tag) {
  auto it = operation_state().cam_attributes.find(tag);
  return it == operation_state().cam_attributes.end() ? 0 : static_cast<int>(it->second.size());
}

// The output is optional and keeps its old content when the title is not found.
bool CAM_ask_attr(std::uint32_t tag, const std::string& title, std::string* value) {
  auto it = operation_state().cam_attributes.find(tag);
  if (it == operation_state().cam_attributes.end()) return false;
  for (const auto& [t, v] : it->second)
    if (t == title) {
      if (value) *value = v;
      return true;
    }
  return false;
}

void CAM_remove_all_attr(std::uint32_t tag) {
  auto it = operation_state().cam_attributes.find(tag);
  if (it == operation_state().cam_attributes.end()) return;
  // The list is copied into the undo step before it is erased, since the iterator is of no use
  // afterwards. Undo puts the whole list back and so replaces attributes that were set in between.
  UNDO_log_action(OM_ask_object_of_tag(tag), [tag, before = it->second] { operation_state().cam_attributes[tag] = before; });
  operation_state().cam_attributes.erase(it);
}

int CP_ask_autoset_machining_data() { return operation_state().autoset_machining_data; }
void CP_set_autoset_machining_data(int on) { operation_state().autoset_machining_data = on; }

std::string OPR_ask_mach_data_error(const PARAM* operation) {
  auto it = operation_state().mach_data_errors.find(tag_of(operation));
  return it == operation_state().mach_data_errors.end() ? std::string() : it->second;
}

// An empty reason removes the entry, so an operation without an error and one whose error was
// cleared look the same to OPR_ask_mach_data_error.
void OPR_set_mach_data_error(PARAM* operation, std::string reason) {
  if (!operation) return;
  if (reason.empty())
    operation_state().mach_data_errors.erase(tag_of(operation));
  else
    operation_state().mach_data_errors[tag_of(operation)] = std::move(reason);
}

// True means that a warning was shown. The reason is kept, so a second call shows it again until
// OPR_set_mach_data_error clears it.
bool OPR_report_set_mach_data_error(const PARAM* operation) {
  const std::string reason = OPR_ask_mach_data_error(operation);
  if (!operation || reason.empty()) return false;
  mtWarningDialog("Set Machining Data",
                  {"The machining data was not set for the operation " + operation->name() + ".", reason});
  return true;
}

// Runs the user exit first and the creation callbacks second. The callbacks are called even when
// there is no operation or library, or when the exit failed; they then find the defaults or the
// failure status in the data.
int OPR_run_wjnopr(PARAM* operation, const char* library) {
  OPR_creation_call_data_s data;
  if (operation && library && *library) {
    FSPEC spec{};
    FSPEC_set(&spec, operation->name());
    int rc = 0;
    const int result = WJEXIT_run_user_function(library, &spec, &rc, "wjnopr", nullptr, false);
    // The exit's own answer counts only if the exit ran. Otherwise the status is stored and
    // user_exit_answer keeps its default.
    if (result == WJEXIT_OK)
      data.user_exit_answer = rc;
    else
      data.user_exit_status = result;
  }
  if (const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA); reason > 0)
    CALLBACK_call_list(reason, &data);
  // Read after the callbacks have run, so an answer that one of them changes in the data is the
  // one returned.
  return data.user_exit_answer;
}

bool OPR_ask_parameters_converted(const PARAM* operation) { return operation_state().converted.contains(tag_of(operation)); }

void OPR_set_parameters_converted(PARAM* operation, bool converted) {
  if (!operation) return;
  if (converted)
    operation_state().converted.insert(tag_of(operation));
  else
    operation_state().converted.erase(tag_of(operation));
}

bool CAM_ask_curve_offset_cutting() { return operation_state().curve_offset_cutting; }
void CAM_set_curve_offset_cutting(bool enabled) { operation_state().curve_offset_cutting = enabled; }

namespace {

struct Decoder {
  int first;
  int count;
  ERROR_decoder_fn_t decode;
  // The end of the range is worked out in 64 bits, because first + count can exceed an int for a
  // range at the top. With first 100 and count 10 it covers 100 to 109, not 110.
  bool covers(int code) const { return code >= first && static_cast<long long>(code) < 1LL * first + count; }
};

// Process-wide, as the libraries that register. Never destroyed, so that a
// library's static clean-up at exit may still withdraw its registration.
struct Decoders {
  std::vector<Decoder> ranges;
  // Counts attempts to register, the refused ones included.
  int calls = 0;
};
Decoders& decoders() {
  // Created on the first call, so a registration made from a static initialiser finds the table
  // whatever the order of initialisation.
  static auto* table = new Decoders();
  return *table;
}

}  // namespace

// Asks the sources in a fixed order: a text set for this code, the core's own text, then the
// registered decoder. If none of them has a text, the result is the translated word "Error" and
// the number, such as "Error 1234".
std::string ERROR_decode(int code) {
  auto it = operation_state().code_texts.find(code);
  if (it != operation_state().code_texts.end()) return host::translate(it->second);
  if (const char* core = CAM_generate_code_text(code)) return host::translate(core);
  for (const Decoder& decoder : decoders().ranges)
    if (decoder.covers(code)) {
      if (const char* text = decoder.decode(code)) return host::translate(text);
      // Ranges do not overlap, so once one covers the code no other can, even if its decoder had
      // no text.
      break;
    }
  return host::translate("Error") + " " + std::to_string(code);
}

int ERROR_register_decoder_fn(int first_code, int count, ERROR_decoder_fn_t decoder) {
  Decoders& table = decoders();
  ++table.calls;
  // The last code of the range, in 64 bits so that the check against the int limit works:
  // 2147483647 with a count of 2 gives 2147483648 and is refused.
  const long long last = 1LL * first_code + count - 1;
  if (!decoder || count < 1 || last > std::numeric_limits<int>::max()) return ERROR_kDecoderRefused;
  // Two ranges overlap when each starts no later than the other ends. Against a registered 100 to
  // 109, a new 105 to 114 is refused and 110 to 114 is accepted. ERROR_decode depends on this.
  for (const Decoder& d : table.ranges)
    if (first_code <= 1LL * d.first + d.count - 1 && d.first <= last) return ERROR_kDecoderRefused;
  table.ranges.push_back(Decoder{first_code, count, decoder});
  return 0;
}

// A range is withdrawn by its first code, which can match at most one entry since ranges do not
// overlap. A code inside a range, or an unknown one, removes nothing.
void ERROR_unregister_decoder_fn(int first_code) {
  std::erase_if(decoders().ranges, [first_code](const Decoder& d) { return d.first == first_code; });
}

int host::decoder_registration_calls() { return decoders().calls; }

// Takes precedence over the core's text and the decoders in ERROR_decode, but only within the
// current context.
void ERROR_set_code_text(int code, std::string text) { operation_state().code_texts[code] = std::move(text); }

namespace {

// The set not_inherited holds the exceptions, so boundaries count as inherited until
// set_boundaries_inherited says otherwise.
struct OperationCalls {
  std::vector<host::cam::OperationCall> calls;
  std::map<std::pair<std::uint32_t, int>, std::vector<host::cam::SavedBoundaryCamData>> saved;
  std::set<std::pair<std::uint32_t, int>> not_inherited;
  std::set<std::pair<std::uint32_t, int>> handled;
  std::map<std::uint32_t, int> failing_displays;
};
OperationCalls& calls() { return host::context().slot<OperationCalls>(); }

// Called before the null checks of the functions below, so a call without an object is listed too,
// with tag 0.
void record_call(const PARAM* object, const char* what, int code) {
  calls().calls.push_back({tag_of(object), what, code});
}

}  // namespace

void OPR_regenerate_instances(PARAM* operation) { record_call(operation, "regenerate instances", 0); }

void OPR_update_path_status(PARAM* operation, int code) {
  record_call(operation, "path status", code);
  if (operation) CAM_set_status(operation, code);
}

// Does nothing about the error itself; the answer is true only for a pair of operation and code
// that set_handled_error entered before.
bool OPR_handle_error(PARAM* operation, int code) {
  record_call(operation, "handle error", code);
  return calls().handled.contains({tag_of(operation), code});
}

// The request is recorded before a failure is raised, so a failed request still appears in the
// call list.
void OPR_display_request(PARAM* object, int code) {
  record_call(object, "display", code);
  auto it = calls().failing_displays.find(tag_of(object));
  if (it != calls().failing_displays.end())
    ERROR_raise(it->second, __FILE__, __LINE__, "display request failed");
}

void OPR_add_replay_filters(PARAM* operation, RING_header_s* /*list*/) { record_call(operation, "replay filters", 0); }

void OPR_accept_path(PARAM* operation, int mode) { record_call(operation, "accept", mode); }
void OPR_prepare_path(PARAM* operation) { record_call(operation, "prepare path", 0); }
void OPR_end_generation(PARAM* operation, int code) { record_call(operation, "end generation", code); }
void OPR_redisplay_path(PARAM* operation) { record_call(operation, "redisplay", 0); }
void OPR_set_update_to_all_inst(PARAM* operation, int kind) { record_call(operation, "update all instances", kind); }

void OPR_set_tool(PARAM* operation, PARAM* tool) {
  record_call(operation, "set tool", 0);
  SETUP* setup = operation && tool ? CAM_ask_setup_of_object(operation) : nullptr;
  // Assigning a tool means moving the operation below it in the machine view. The move is left out
  // when the tool is already the parent, and a null tool leaves the operation where it is.
  if (setup && setup->parent(operation, CAM_VIEW_MACHINE) != tool) setup->move(operation, CAM_VIEW_MACHINE, tool);
}

namespace {
// The values are matched by position, so their order must follow the members of SavedCamData.
host::cam::SavedCamData saved_of(const GM_APP_machine_data_s& d) {
  return {d.stock_on, d.stock, d.cut_feed_on, d.cut_feed_rate, d.cut_feed_unit, d.tool_position,
          d.start_on, d.start_set, d.end_on, d.end_set};
}
}  // namespace

void OPR_CGAP_save_machine_data_if_inherit_bnds(PARAM* operation, const RING_header_s* list, int geometry_index,
                                                void* /*data*/) {
  record_call(operation, "save inherited machine data", geometry_index);
  if (!operation || !list || calls().not_inherited.contains({tag_of(operation), geometry_index})) return;
  std::vector<host::cam::SavedBoundaryCamData> saved;
  for (const RING_node_s* node = list->first; node; node = node->next) {
    const BND_boundary_s* boundary = GM_ask_item_boundary(node);
    // Nodes without a boundary are skipped, so an index into the saved list can be lower than the
    // node's place in the ring.
    if (!boundary) continue;
    host::cam::SavedBoundaryCamData entry;
    GM_APP_machine_data_s data;
    GM_APP_init_machine_data(&data, nullptr, false);
    // Folds the whole member list into one record for the boundary, while the loop below gives
    // each member a record of its own.
    GM_APP_fold_list_data(boundary->members, &data);
    entry.boundary = saved_of(data);
    for (const RING_node_s* member = boundary->members->first; member; member = member->next) {
      GM_APP_machine_data_s item;
      // Initialised anew for each member, so that values of one member do not carry over to the
      // next.
      GM_APP_init_machine_data(&item, nullptr, false);
      GM_APP_fold_item_data(member, &item);
      entry.members.push_back(saved_of(item));
    }
    saved.push_back(std::move(entry));
  }
  // Replaces the earlier snapshot for the same operation and index. A list without boundaries
  // stores an empty snapshot, which is not the same as none.
  calls().saved[{tag_of(operation), geometry_index}] = std::move(saved);
}

void PMOP_update_geometry_of_type(PARAM* operation, int geometry_index) {
  record_call(operation, "geometry update", geometry_index);
}

namespace host::cam {
const std::vector<OperationCall>& operation_calls() { return calls().calls; }
// Empties the call list only; saved data, handled errors and failing displays stay in force.
void clear_operation_calls() { calls().calls.clear(); }
// Null means that nothing was saved for this pair. The result points into the context's state, so
// its content changes with the next save for the same pair.
const std::vector<SavedBoundaryCamData>* saved_inherited_machine_data(const PARAM* operation, int geometry_index) {
  auto it = calls().saved.find({tag_of(operation), geometry_index});
  return it == calls().saved.end() ? nullptr : &it->second;
}
void set_boundaries_inherited(const PARAM* operation, int geometry_index, bool inherited) {
  if (inherited)
    calls().not_inherited.erase({tag_of(operation), geometry_index});
  else
    calls().not_inherited.insert({tag_of(operation), geometry_index});
}
void set_handled_error(PARAM* operation, int code) { calls().handled.insert({tag_of(operation), code}); }
// Gives the codes in the order of the calls. The text compared must stay the same as the one
// OPR_handle_error records.
std::vector<int> handled_error_calls(const PARAM* operation) {
  std::vector<int> out;
  for (const OperationCall& call : calls().calls)
    if (call.tag == tag_of(operation) && call.what == "handle error") out.push_back(call.code);
  return out;
}
// A code of 0 lifts the failure; another code is what OPR_display_request then raises for this
// object.
void fail_display_requests(PARAM* object, int code) {
  if (code == 0)
    calls().failing_displays.erase(tag_of(object));
  else
    calls().failing_displays[tag_of(object)] = code;
}
}  // namespace host::cam

bool OPR_ask_analysis_available(const PARAM* operation) {
  return operation && operation_state().analysis_available.contains(tag_of(operation));
}

// A cleared mark is removed and not stored as false, so an operation that was never marked reads
// the same as one that was unmarked.
void OPR_set_analysis_available(PARAM* operation, bool available) {
  if (!operation) return;
  if (available)
    operation_state().analysis_available.insert(tag_of(operation));
  else
    operation_state().analysis_available.erase(tag_of(operation));
}
