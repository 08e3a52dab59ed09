/*
 * Searches the tool library's records, makes tools of a setup from them and finds where a library
 * reference sits in a machine. The records, and the notes about operations, mounts and preloads,
 * live in slots of the host context, so the functions share them without passing them along. A
 * dialog sequence runs from class to criteria to result and yields library references, which the
 * retrieval functions turn into tools after checking them. For pocket look-ups a post takes its
 * own copy of a machine's preloads and indexes it once, and later searches read only that post.
 */
#include "host/cam/tool_library.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

constexpr int kUseToolHolder = 6118;
constexpr int kHolderLibref = 1063;

// The texts ERROR_decode gives for the tool library's codes.
const char* tool_library_error_text(int code) {
  switch (code) {
    case TLIB_kUnknownEntry: return "The tool library has no entry of that library reference.";
    case TLIB_kCannotHoldTools: return "The group cannot hold tools from the library.";
    case TLIB_kUnknownClass: return "The tool library has no class of that name.";
    case TLIB_kNoInterpreter: return "The tool library of the session is not open.";
    case TLIB_kBadDefinition: return "A definition of the tool library cannot be run.";
    default: return nullptr;
  }
}
// The count covers the codes from TLIB_kUnknownEntry to TLIB_kBadDefinition, both included. A code
// added outside that span gets no text until the range grows with it.
const bool tool_library_decoder_registered =
    ERROR_register_decoder_fn(TLIB_kUnknownEntry, TLIB_kBadDefinition - TLIB_kUnknownEntry + 1,
                              tool_library_error_text) == 0;

struct ToolLibraryState {
  std::vector<TLIB_record_s> records;
};

ToolLibraryState& tool_library_state() { return host::context().slot<ToolLibraryState>(); }

// Being noreturn, it lets callers use a pointer straight after the test that refuses null.
[[noreturn]] void refuse(int code, const std::string& text) { ERROR_raise(code, __FILE__, __LINE__, text); }

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can have for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An empty prefix matches any reference, and a diameter bound of zero or less is no bound. Bounds
// are inclusive: 10 to 12 accepts both 10 and 12. A negative unit filter accepts both units, 0
// accepts records of units 0 and any other value those of units 1.
bool meets(const TLIB_record_s& record, const TLIB_criteria_s& criteria) {
  if (upper(record.libref).rfind(upper(criteria.libref_prefix), 0) != 0) return false;
  if (criteria.min_diameter > 0.0 && record.diameter < criteria.min_diameter) return false;
  if (criteria.max_diameter > 0.0 && record.diameter > criteria.max_diameter) return false;
  if (criteria.unit_filter >= 0 && record.units != (criteria.unit_filter == 0 ? 0 : 1)) return false;
  return true;
}

// Whether an object of the setup has the name (letter case ignored).
bool name_taken(const SETUP& setup, const std::string& name) {
  const std::string wanted = upper(name);
  // An object that is listed but no longer held by the setup does not block its name.
  for (const PARAM* object : setup.objects())
    if (setup.holds(object) && upper(object->name()) == wanted) return true;
  return false;
}

// With "MILL" and "MILL_1" taken, the answer is "MILL_2". The numbering starts at 1 and takes the
// first gap, and the loop ends because a setup has finitely many names.
std::string free_name(const SETUP& setup, const std::string& name) {
  if (!name_taken(setup, name)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + "_" + std::to_string(n);
    if (!name_taken(setup, candidate)) return candidate;
  }
}

// The first pocket below the group (the group itself included) that holds
// no tool, depth first in member order; null when there is none.
PARAM* free_pocket(const SETUP& setup, PARAM* group) {
  // A pocket is judged by itself and not searched further: a member of any kind makes it count as
  // occupied.
  if (NCMCT_is_pocket(group)) return setup.members(group).empty() ? group : nullptr;
  for (PARAM* member : setup.members(group)) {
    // Tools and assemblies are passed over so that the search does not descend into an assembly's
    // own members.
    if (CUTTER_is_tool(member) || CUTTER_is_tool_assembly(member)) continue;
    if (PARAM* pocket = free_pocket(setup, member)) return pocket;
  }
  return nullptr;
}

// A tool of the setup made from a library record under `parent`: named after
// the record (made unique in the setup), marked as the library's, with the
// record's holder to be used when it names one.
PARAM* tool_from_record(SETUP& setup, const TLIB_record_s& record, PARAM* parent) {
  // The free name is worked out before the group exists; afterwards the new tool's own name would
  // count as taken.
  PARAM* tool = setup.create_group(record.assembly ? CAM_CLASS_CUTTER_ASSM : CAM_CLASS_CUTTER,
                                   free_name(setup, record.name), parent);
  tool->description = record.description;
  // The flag and the reference belong together: CUTTER_ask_library_reference and
  // NCMCT_check_libref_of_object ignore the reference when the flag is not set.
  tool->library_object = true;
  tool->library_reference = record.libref;
  if (!record.holder.empty()) {
    tool->set_logical(kUseToolHolder, true);
    tool->set_string(kHolderLibref, record.holder);
  }
  return tool;
}

}  // namespace

namespace host::cam {
// Hands out the stored vector itself for changing. Adding or removing records can invalidate the
// pointers that TLIB_find_record has returned.
std::vector<TLIB_record_s>& tool_library_records() { return tool_library_state().records; }
}  // namespace host::cam

// Classes come in the order of their first record, each once. Names differing only in letter case
// count as different classes.
std::vector<std::string> TLIB_ask_classes() {
  std::vector<std::string> classes;
  for (const TLIB_record_s& record : tool_library_state().records)
    if (std::find(classes.begin(), classes.end(), record.class_name) == classes.end())
      classes.push_back(record.class_name);
  return classes;
}

// Compares the reference exactly, letter case included, and answers the first of duplicate
// entries. The pointer goes into the record vector and lasts only until that vector changes.
const TLIB_record_s* TLIB_find_record(const std::string& libref) {
  for (const TLIB_record_s& record : tool_library_state().records)
    if (record.libref == libref) return &record;
  return nullptr;
}

// An unknown class is refused, whereas a known class without a match gives an empty list. The
// class must match in letter case, unlike the reference prefix, which meets compares in upper
// case.
std::vector<std::string> TLIB_search(const std::string& class_name, const TLIB_criteria_s& criteria) {
  const std::vector<std::string> classes = TLIB_ask_classes();
  if (std::find(classes.begin(), classes.end(), class_name) == classes.end())
    refuse(TLIB_kUnknownClass, "The tool library has no class \"" + class_name + "\"");
  std::vector<std::string> found;
  for (const TLIB_record_s& record : tool_library_state().records)
    if (record.class_name == class_name && meets(record, criteria)) found.push_back(record.libref);
  return found;
}

int TLIB_class_dialog(std::string* class_name) {
  const std::vector<std::string> classes = TLIB_ask_classes();
  int chosen = 0;
  MT_item_s menu;
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Class");
  menu.options = classes;
  // The menu writes its choice through this pointer, so chosen and the menu item must both outlive
  // the dialog call. The preset 0 offers the first class.
  menu.int_value = &chosen;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Choose the class of tools to search", "Library Class Selection", 1, &menu, &attrs);
  if (answer == MT_ANSWER_OK && class_name) {
    // With an empty library the preset 0 is already out of range, so OK is answered as a cancel
    // and class_name stays untouched.
    if (chosen < 0 || chosen >= static_cast<int>(classes.size())) return MT_ANSWER_CANCEL;
    *class_name = classes[static_cast<std::size_t>(chosen)];
  }
  return answer;
}

int TLIB_search_dialog(const std::string& class_name, TLIB_criteria_s* criteria) {
  // The dialog edits a copy, so anything but OK leaves the caller's criteria alone. The unit
  // filter has no item here and passes through unchanged.
  TLIB_criteria_s values = criteria ? *criteria : TLIB_criteria_s{};
  MT_item_s items[3];
  MT_initialize_item(&items[0], MT_KIND_TEXT, "Library Reference");
  items[0].text_value = &values.libref_prefix;
  MT_initialize_item(&items[1], MT_KIND_REAL, "Minimum Diameter");
  items[1].real_value = &values.min_diameter;
  MT_initialize_item(&items[2], MT_KIND_REAL, "Maximum Diameter");
  items[2].real_value = &values.max_diameter;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const std::string cue = "Search criteria of class " + class_name;
  const int answer = mtDialogExtended(cue.c_str(), "Search Criteria", 3, items, &attrs);
  if (answer == MT_ANSWER_OK && criteria) *criteria = values;
  return answer;
}

namespace {

// Carries the chosen rows from the OK hook back to TLIB_result_dialog, which owns it on its stack
// while the dialog runs.
struct ResultChoice {
  std::vector<int> rows;
};

// The OK hook of the result dialog reads the rows chosen (the list's bound
// value keeps one row only).
int take_chosen_rows(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* choice = static_cast<ResultChoice*>(client_data);
  MT_list_query_s* query = nullptr;
  // Item 0 is the list in TLIB_result_dialog, so the list must stay the first item there. If the
  // query fails, the choice keeps no rows.
  if (mtQueryList(cb->dialog, 0, &query) == 0 && query) choice->rows = query->selected;
  mtFreeListQuery(query);
  return 1;
}

}  // namespace

int TLIB_result_dialog(const std::vector<std::string>& librefs, const std::string& prompt,
                       std::vector<std::string>* chosen) {
  ResultChoice choice;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_LIST, "Tools");
  // One option is added per reference, in order, even for a reference without a record. Row
  // numbers therefore index librefs directly, and skipping an entry here would shift the choices
  // after it.
  for (const std::string& libref : librefs) {
    const TLIB_record_s* record = TLIB_find_record(libref);
    items[0].options.push_back(record && !record->description.empty() ? libref + "  " + record->description : libref);
  }
  MT_initialize_item(&items[1], MT_KIND_OK_HOOK, "");
  items[1].dialog_fn = take_chosen_rows;
  items[1].dialog_client = &choice;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(prompt.c_str(), "Search Result", 2, items, &attrs);
  if (answer == MT_ANSWER_OK && chosen) {
    // The caller's list is replaced on OK only. Rows outside the list are dropped before they are
    // used as an index.
    chosen->clear();
    for (int row : choice.rows)
      if (row >= 0 && row < static_cast<int>(librefs.size())) chosen->push_back(librefs[static_cast<std::size_t>(row)]);
  }
  return answer;
}

// The group must be held by its setup and be a machine, head, turret or pocket. One that itself
// came from a library is refused.
bool TLIB_can_hold_tools(const PARAM* group) {
  const SETUP* setup = group ? group->setup() : nullptr;
  if (!setup || !setup->holds(group)) return false;
  const bool machine_group =
      NCMCT_is_machine(group) || NCMCT_is_head(group) || NCMCT_is_turret(group) || NCMCT_is_pocket(group);
  return machine_group && !NCMCT_is_library_object(group);
}

// Makes one tool per reference, in the order given; a reference named twice gives two tools with
// different names. Since all references are looked up first, one unknown reference means that no
// tool is made at all.
std::vector<TLIB_retrieved_s> TLIB_retrieve_tools(PARAM* group, const std::vector<std::string>& librefs) {
  // Everything is checked before anything is made.
  if (!TLIB_can_hold_tools(group))
    refuse(TLIB_kCannotHoldTools,
           (group ? "\"" + group->name() + "\"" : std::string("No group")) + " cannot hold tools from the library");
  std::vector<const TLIB_record_s*> records;
  for (const std::string& libref : librefs) {
    const TLIB_record_s* record = TLIB_find_record(libref);
    if (!record) refuse(TLIB_kUnknownEntry, "The tool library has no entry \"" + libref + "\"");
    records.push_back(record);
  }

  SETUP& setup = *group->setup();
  std::vector<TLIB_retrieved_s> retrieved;
  for (const TLIB_record_s* record : records) {
    // The search runs anew for each record because the tool just made fills its pocket. Three
    // tools for a turret with two empty pockets go into the first pocket, the second pocket and
    // then directly under the turret, the last one reported as not in a pocket.
    PARAM* pocket = free_pocket(setup, group);
    // An occupied pocket given as the group cannot take the tool as its parent, so the tool goes
    // under the machine root instead.
    PARAM* parent = pocket ? pocket : NCMCT_is_pocket(group) ? setup.machine_root() : group;
    retrieved.push_back({tool_from_record(setup, *record, parent), parent, pocket != nullptr});
  }
  return retrieved;
}

// ---- an operation's search of the tool library ------------------------------

struct TLIB_connection_s {};

namespace {

// The connection has no content; its address serves as the handle. Operations in offering are
// matched by pointer alone.
struct SearchState {
  TLIB_connection_s connection;
  std::vector<const PARAM*> offering;
  std::vector<const PARAM*> mounted;
  int searches = 0;
};
SearchState& search_state() { return host::context().slot<SearchState>(); }

}  // namespace

TLIB_connection_s* ZID_arssion_ask_tool_library() { return &search_state().connection; }

// Without a connection there is no query. Only the part after the last semicolon counts, in upper
// case: "Tool;Milling" becomes "MILLING". A text ending in a semicolon gives an empty class, which
// OPR_ask_tool_library_results takes as no restriction.
std::unique_ptr<TLIB_query_s> TLIB_make_query(TLIB_connection_s* connection, const std::string& text) {
  if (!connection) return nullptr;
  auto query = std::make_unique<TLIB_query_s>();
  // A class text names the class after its ancestors ("TOOL;MILLING").
  const std::size_t semi = text.rfind(';');
  query->class_name = upper(semi == std::string::npos ? text : text.substr(semi + 1));
  return query;
}

// Answers a context only for an operation registered through set_offers_tool_library_search; null
// tells the caller that the operation offers no search.
std::unique_ptr<TLIB_search_context_s> OPR_ask_tool_library_search(const PARAM* operation) {
  const auto& offering = search_state().offering;
  if (!operation || std::find(offering.begin(), offering.end(), operation) == offering.end()) return nullptr;
  auto context = std::make_unique<TLIB_search_context_s>();
  context->operation = operation;
  return context;
}

std::unique_ptr<TLIB_search_results_s> OPR_ask_tool_library_results(const TLIB_search_context_s* context,
                                                                    const TLIB_query_s* query) {
  if (!context) return nullptr;
  // Counts each search made with a context, even one that finds nothing; tool_library_searches
  // reports the number.
  ++search_state().searches;
  auto results = std::make_unique<TLIB_search_results_s>();
  for (const TLIB_record_s& record : tool_library_state().records) {
    if (query && !query->class_name.empty() && upper(record.class_name) != query->class_name) continue;
    // The row and its reference are added together, so index i in the rows and in librefs means
    // the same record.
    results->result.rows.push_back({record.libref, record.description});
    results->librefs.push_back(record.libref);
  }
  return results;
}

namespace host::cam {
void set_offers_tool_library_search(const PARAM* operation, bool offers) {
  auto& offering = search_state().offering;
  // Removing the operation first keeps it in the list at most once however often it is set, and
  // with offers false this is the whole work.
  offering.erase(std::remove(offering.begin(), offering.end(), operation), offering.end());
  if (offers) offering.push_back(operation);
}
int tool_library_searches() { return search_state().searches; }
const std::vector<const PARAM*>& generic_mounts() { return search_state().mounted; }
}  // namespace host::cam

// Places the tool directly under the machine root without looking for a free pocket, unlike
// TLIB_retrieve_tools. The reference is checked before the machine, so an unknown reference is the
// error reported when both are wrong.
PARAM* NCMCT_retrieve_tool(PARAM* machine_root, const std::string& libref) {
  const TLIB_record_s* record = TLIB_find_record(libref);
  if (!record) refuse(TLIB_kUnknownEntry, "The tool library has no entry \"" + libref + "\"");
  if (!machine_root || !machine_root->setup() || !NCMCT_is_machine(machine_root))
    refuse(TLIB_kCannotHoldTools, "No machine to retrieve the tool into");
  return tool_from_record(*machine_root->setup(), *record, machine_root);
}

// Only notes the tool for generic_mounts; the setup's tree does not change, and a null tool is
// ignored.
void NCMCT_mount_tool_to_generic(PARAM* tool, double /*offset*/) {
  if (tool) search_state().mounted.push_back(tool);
}

// Answers 1 when the pocket can take the tool and 0 otherwise. Both must be held by the same
// setup, and a tool or assembly already in the pocket blocks it, even if it is this very tool. The
// unnamed arguments have no influence.
int NCMCT_check_pocket_for_tool(const PARAM* pocket, const PARAM* tool, int, int, int, double) {
  if (!pocket || !tool || !NCMCT_is_pocket(pocket)) return 0;
  if (!CUTTER_is_tool(tool) && !CUTTER_is_tool_assembly(tool)) return 0;
  const SETUP* setup = pocket->setup();
  if (!setup || setup != tool->setup() || !setup->holds(pocket) || !setup->holds(tool)) return 0;
  for (const PARAM* member : setup->members(pocket))
    if (CUTTER_is_tool(member) || CUTTER_is_tool_assembly(member)) return 0;
  return 1;
}

void NCMCT_mount_tool_to_pocket(PARAM* pocket, PARAM* tool, double /*offset*/, int) {
  // A passed check also guarantees that the pocket has a setup, which the move below dereferences.
  if (NCMCT_check_pocket_for_tool(pocket, tool, 0, 0, 0, 0.0) <= 0)
    refuse(TLIB_kCannotHoldTools, "The tool cannot be mounted in this pocket");
  pocket->setup()->move(tool, CAM_VIEW_MACHINE, pocket);
}

std::string CUTTER_ask_library_reference(const PARAM* tool) {
  return tool && tool->library_object ? tool->library_reference : std::string();
}

namespace {
struct MatchState {
  std::vector<const PARAM*> matching;
};
MatchState& match_state() { return host::context().slot<MatchState>(); }
}  // namespace

bool OPR_ask_new_tool_must_match(const PARAM* operation) {
  const auto& matching = match_state().matching;
  return operation && std::find(matching.begin(), matching.end(), operation) != matching.end();
}

namespace host::cam {
void set_new_tool_must_match(const PARAM* operation, bool must_match) {
  auto& matching = match_state().matching;
  // Same pattern as for the offered searches: remove, then add if wanted, so an operation is
  // listed once at most.
  matching.erase(std::remove(matching.begin(), matching.end(), operation), matching.end());
  if (must_match) matching.push_back(operation);
}
}  // namespace host::cam

// ---- where a library reference sits in the machine ----------------------------

void NCMCT_append_string(std::string& cell, std::string_view text, std::size_t limit) {
  // Without this test the unsigned subtraction below would wrap when the cell is already over the
  // limit, and the text would be added uncut. With limit 8 and 5 characters present, "ABCDE" adds
  // only "ABC".
  if (cell.size() >= limit) return;
  cell.append(text.substr(0, limit - cell.size()));
}

namespace {
struct PreloadState {
  std::vector<std::pair<const PARAM*, std::vector<ZAD_POST_pocket_preload_s>>> machines;
  int live_posts = 0;
};
PreloadState& preload_state() { return host::context().slot<PreloadState>(); }

// Counts posts from construction to destruction. The destructor overrides the base's, so deleting
// a post through NCMCT_post_s lowers the count too.
struct CountedPost : NCMCT_post_s {
  CountedPost() { ++preload_state().live_posts; }
  ~CountedPost() override { --preload_state().live_posts; }
};

// The pocket with the id among the members of the carrier, depth first.
const PARAM* pocket_with_id(const SETUP& setup, const PARAM* group, const std::string& pocket_id) {
  for (const PARAM* member : setup.members(group)) {
    // The id is tested before the skip below, so a pocket is compared but never entered. Other
    // groups are searched through their members.
    if (NCMCT_is_pocket(member) && member->ask_string(PARAM_ATT_POCKET_ID) == pocket_id) return member;
    if (NCMCT_is_pocket(member) || CUTTER_is_tool(member) || CUTTER_is_tool_assembly(member)) continue;
    if (const PARAM* found = pocket_with_id(setup, member, pocket_id)) return found;
  }
  return nullptr;
}
}  // namespace

namespace host::cam {
// Replaces the machine's earlier preloads instead of adding to them. Posts already created keep
// the copy they were made with.
void set_machine_preloads(const PARAM* machine_root, std::vector<ZAD_POST_pocket_preload_s> preloads) {
  auto& machines = preload_state().machines;
  for (auto& machine : machines)
    if (machine.first == machine_root) {
      machine.second = std::move(preloads);
      return;
    }
  machines.emplace_back(machine_root, std::move(preloads));
}
int live_machine_posts() { return preload_state().live_posts; }
}  // namespace host::cam

// The caller owns the post and must delete it. Null means the argument is no machine; a machine
// without preloads still gets a post, in which no search finds anything.
NCMCT_post_s* NCMCT_create_post_from_machine(const PARAM* machine_root) {
  if (!machine_root || !NCMCT_is_machine(machine_root)) return nullptr;
  auto* post = new CountedPost;
  for (const auto& machine : preload_state().machines)
    if (machine.first == machine_root) post->preloads = machine.second;
  // Each entry's reference numbered as met (a reference's number is kept
  // with its first entry, whose text the look-up compares), then the
  // entries laid out by number, in order within each.
  const std::vector<ZAD_POST_pocket_preload_s>& preloads = post->preloads;
  std::vector<std::size_t> first_entry;  // by number
  std::vector<int> number_of(preloads.size());
  for (std::size_t k = 0; k < preloads.size(); ++k) {
    const std::string& libref = preloads[k].libref;
    const int fresh = static_cast<int>(first_entry.size());
    // The hash only narrows the search; the callback compares the texts, so two references with
    // equal hashes still get separate numbers. Getting back the fresh number means that the
    // reference is new.
    number_of[k] = post->reference_number.number(std::hash<std::string>{}(libref), fresh, [&](int r) {
      return preloads[first_entry[static_cast<std::size_t>(r)]].libref == libref;
    });
    if (number_of[k] == fresh) first_entry.push_back(k);
  }
  // Counts are stored one place ahead and then summed, so that first[r] to first[r + 1] bounds the
  // entries of number r. For references A, B, A the numbers are 0, 1, 0, the counts 0, 2, 1 and
  // the sums 0, 2, 3.
  post->first.assign(first_entry.size() + 1, 0);
  for (const int r : number_of) ++post->first[static_cast<std::size_t>(r) + 1];
  for (std::size_t r = 0; r < first_entry.size(); ++r) post->first[r + 1] += post->first[r];
  post->positions.resize(preloads.size());
  // A working copy of the starts, as first itself must stay intact for the searches. For A, B, A
  // the positions become 0, 2, 1: both entries of A in file order, then B.
  std::vector<std::size_t> next(post->first.begin(), post->first.end() - 1);
  for (std::size_t k = 0; k < preloads.size(); ++k) post->positions[next[static_cast<std::size_t>(number_of[k])]++] = k;
  return post;
}

// Finds the n-th entry of a reference, counting from 1. In a post with A, B, A, asking for A with
// n 2 gives the third preload, and n 3 gives false. The outputs are optional and are written only
// on success.
bool NCMCT_search_libref_in_post(const NCMCT_post_s* post, const std::string& libref, int n, std::string* carrier_id,
                                 std::string* pocket_id, ZAD_POST_pocket_preload_s* entry) {
  if (!post || n < 1) return false;
  const int r = post->reference_number.find(std::hash<std::string>{}(libref), [&](int number) {
    // The first position of a number is the entry that introduced it, so its text stands for the
    // whole group.
    return post->preloads[post->positions[post->first[static_cast<std::size_t>(number)]]].libref == libref;
  });
  if (r < 0) return false;
  const std::size_t begin = post->first[static_cast<std::size_t>(r)], end = post->first[static_cast<std::size_t>(r) + 1];
  if (static_cast<std::size_t>(n) > end - begin) return false;
  const ZAD_POST_pocket_preload_s& preload = post->preloads[post->positions[begin + static_cast<std::size_t>(n) - 1]];
  if (carrier_id) *carrier_id = preload.carrier_id;
  if (pocket_id) *pocket_id = preload.pocket_id;
  if (entry) *entry = preload;
  return true;
}

bool NCMCT_find_tur_pckt_by_id(const PARAM* machine_root, const std::string& carrier_id, const std::string& pocket_id,
                               const PARAM** carrier, const PARAM** pocket) {
  const SETUP* setup = machine_root ? machine_root->setup() : nullptr;
  if (!setup || !setup->holds(machine_root)) return false;
  // Every carrier of the id, depth first, until one holds the pocket.
  std::vector<const PARAM*> stack{machine_root};
  while (!stack.empty()) {
    const PARAM* group = stack.back();
    stack.pop_back();
    const auto& members = setup->members(group);
    // Members are pushed in reverse so that the stack gives them back in member order.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      const PARAM* member = *it;
      if (NCMCT_is_pocket(member) || CUTTER_is_tool(member) || CUTTER_is_tool_assembly(member)) continue;
      stack.push_back(member);
    }
    // Several turrets may carry the same id. One without the wanted pocket does not end the
    // search, as its members are already on the stack and the loop goes on.
    if (!NCMCT_is_turret(group) || group->ask_string(PARAM_ATT_CARRIER) != carrier_id) continue;
    if (const PARAM* found = pocket_with_id(*setup, group, pocket_id)) {
      if (carrier) *carrier = group;
      if (pocket) *pocket = found;
      return true;
    }
  }
  return false;
}

// Answers 0 for a match and 1 otherwise, so the result must not be read as a truth value. A null
// object or one not from the library counts as no match.
int NCMCT_check_libref_of_object(const std::string& libref, const PARAM* object) {
  return object && object->library_object && object->library_reference == libref ? 0 : 1;
}

PARAM* NCMCT_find_in_current_setup() {
  SETUP* setup = SETUP_ask_current_setup();
  return setup ? setup->machine_root() : nullptr;
}
