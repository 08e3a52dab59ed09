// The host's tool library: records of tools, each with its holder, sorted
// into library classes ("MILLING", "DRILLING", ...). The library interface
// offers its three dialogs (class selection, search criteria, search result),
// and the CAM core retrieves chosen records into a machine-tool group of a
// setup: each tool goes into the first free pocket of a carrier (a turret)
// below the group, or, when the machine has no free carrier pocket there,
// among the group's own members (the generic list; a pocket that is taken
// sends it to the machine-tool root).
//
// Retrieval checks every reference and the group first: an unknown record
// raises host::Error TLIB_kUnknownEntry, a group that cannot hold tools
// TLIB_kCannotHoldTools, with a message, and nothing is made. New tools are
// recorded in the undo log (undoing to a mark set before takes them back).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

inline constexpr int TLIB_kUnknownEntry = 1275001;
inline constexpr int TLIB_kCannotHoldTools = 1275002;
inline constexpr int TLIB_kUnknownClass = 1275003;

// One record of the library.
struct TLIB_record_s {
  std::string libref;       // library reference, the record's key
  std::string class_name;   // library class
  std::string name;         // name of the tool made from it
  std::string description;  // the tool's description
  double diameter = 0.0;    // millimetres
  std::string holder;       // library reference of its holder ("" for none)
};

// What a search asks besides the class: a library reference that starts
// with the text (empty: any), and a diameter range (a bound of 0: none).
struct TLIB_criteria_s {
  std::string libref_prefix;
  double min_diameter = 0.0;
  double max_diameter = 0.0;
};

namespace host::cam {
// Host side: the records of this context's library (empty by default).
std::vector<TLIB_record_s>& tool_library_records();
}  // namespace host::cam

// The library's classes, each once, in the order first met.
std::vector<std::string> TLIB_ask_classes();
// The record of a library reference; null for none.
const TLIB_record_s* TLIB_find_record(const std::string& libref);
// The references of the class's records that meet the criteria, in library
// order. A class the library does not have raises host::Error (TLIB_kUnknownClass).
std::vector<std::string> TLIB_search(const std::string& class_name, const TLIB_criteria_s& criteria);

// The library interface's dialogs. Each answers the dialog's answer (-2 OK,
// -3 Back, -4 Cancel) and fills its output on OK only.
// "Library Class Selection": an option menu "Class" of the library's classes.
int TLIB_class_dialog(std::string* class_name);
// "Search Criteria" for a class: "Library Reference" (the prefix),
// "Minimum Diameter" and "Maximum Diameter".
int TLIB_search_dialog(const std::string& class_name, TLIB_criteria_s* criteria);
// "Search Result": the references found (with their descriptions) in the
// list "Tools", the prompt as the cue; the user chooses one or more rows.
// OK with no row chosen answers OK with an empty choice.
int TLIB_result_dialog(const std::vector<std::string>& librefs, const std::string& prompt,
                       std::vector<std::string>* chosen);

// Whether the group may take retrieved tools: a machine-tool root, head,
// turret or pocket of a setup that was not itself taken from a library.
bool TLIB_can_hold_tools(const PARAM* group);

// One retrieved tool: the tool, the group that holds it, and whether it was
// mounted in a carrier pocket.
struct TLIB_retrieved_s {
  PARAM* tool = nullptr;
  PARAM* group = nullptr;
  bool in_pocket = false;
};
// Retrieves the records into the group (see above), in the order given.
// A tool takes the record's name (the first of name_1, name_2, ... when an
// object of the setup has it), description, its holder (attributes 12 and
// 1063) and is marked as taken from a library.
std::vector<TLIB_retrieved_s> TLIB_retrieve_tools(PARAM* group, const std::vector<std::string>& librefs);

// ---- an operation's search of the tool library ------------------------------

// What an operation offers for a search of the library for tools that suit
// it: its search context (null when the operation offers no search; none
// does until the host says so).
struct TLIB_search_context_s {
  const PARAM* operation = nullptr;
};
std::unique_ptr<TLIB_search_context_s> OPR_ask_tool_library_search(const PARAM* operation);
namespace host::cam {
// Host side: whether the operation offers a library search.
void set_offers_tool_library_search(const PARAM* operation, bool offers);
}  // namespace host::cam
