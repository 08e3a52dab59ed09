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

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/numbering.hpp"

class ZID_arssion;

inline constexpr int TLIB_kUnknownEntry = 1275001;
inline constexpr int TLIB_kCannotHoldTools = 1275002;
inline constexpr int TLIB_kUnknownClass = 1275003;
inline constexpr int TLIB_kNoInterpreter = 1275004;  // the session's library interpreter is not open
inline constexpr int TLIB_kBadDefinition = 1275005;  // a library definition that fails

// One record of the library.
struct TLIB_record_s {
  std::string libref;       // library reference, the record's key
  std::string class_name;   // library class
  std::string name;         // name of the tool made from it
  std::string description;  // the tool's description
  double diameter = 0.0;    // millimetres
  std::string holder;       // library reference of its holder ("" for none)
  bool assembly = false;    // retrieved as a tool assembly
  int units = 0;            // the library it belongs to: 0 metric, 1 inch
};

// What a search asks besides the class: a library reference that starts
// with the text (empty: any), a diameter range (a bound of 0: none) and the
// unit filter (1 the inch records, 0 the metric ones, -1 any).
struct TLIB_criteria_s {
  std::string libref_prefix;
  double min_diameter = 0.0;
  double max_diameter = 0.0;
  int unit_filter = -1;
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
// it. The operation's query text is its string attribute 5209; the session's
// library connection turns it into a query: a library class (letter case
// ignored) selects that class's records, an empty text every record. A class
// text that names the class after its ancestors ("TOOL;MILLING", as the Tool
// Class Query item writes it) selects the class it ends with. The
// operation provides two objects for the search: its search context (null
// when the operation offers no search; none does until the host says so) and
// the results of the query run in that context.
inline constexpr int TLIB_kQueryAttribute = 5209;
struct TLIB_query_s {
  std::string class_name;  // empty: every class
};
struct TLIB_search_context_s {
  const PARAM* operation = nullptr;
};
// The records found: one row per record (reference, description), and
// their references in the same order.
struct TLIB_search_results_s {
  LIB_result_s result;
  std::vector<std::string> librefs;
};
struct TLIB_connection_s;
// The session's connection to the tool library (one per context).
TLIB_connection_s* ZID_arssion_ask_tool_library();
std::unique_ptr<TLIB_query_s> TLIB_make_query(TLIB_connection_s* connection, const std::string& text);
std::unique_ptr<TLIB_search_context_s> OPR_ask_tool_library_search(const PARAM* operation);
// Null when the context is null; results without rows when nothing matched.
std::unique_ptr<TLIB_search_results_s> OPR_ask_tool_library_results(const TLIB_search_context_s* context,
                                                                    const TLIB_query_s* query);
namespace host::cam {
// Host side: whether the operation offers a library search.
void set_offers_tool_library_search(const PARAM* operation, bool offers);
// The searches run so far in this context (one per results object made).
int tool_library_searches();
}  // namespace host::cam

// The core's retrieval of one record as a tool of the machine-tool view
// (NCMCT_retrieve_tool): the tool is made among the machine root's members,
// marked as taken from the library; an unknown record raises host::Error
// (TLIB_kUnknownEntry) and makes nothing. Mounting it in the generic list
// keeps it among the root's members and notes its mount offset.
PARAM* NCMCT_retrieve_tool(PARAM* machine_root, const std::string& libref);
void NCMCT_mount_tool_to_generic(PARAM* tool, double offset);
// Whether the tool fits the pocket: above 0 when the pocket is a pocket of
// the tool's setup that holds no tool yet (its holding system is free), 0
// otherwise. The other arguments are the core's options (pass 0).
int NCMCT_check_pocket_for_tool(const PARAM* pocket, const PARAM* tool, int, int, int, double);
// Moves the tool into the pocket (the machine view); a pocket the check
// above refuses raises host::Error (TLIB_kCannotHoldTools) and moves nothing.
void NCMCT_mount_tool_to_pocket(PARAM* pocket, PARAM* tool, double offset, int);
namespace host::cam {
// The tools mounted in the generic list in this context, oldest first.
const std::vector<const PARAM*>& generic_mounts();
}  // namespace host::cam
// The library reference of a tool's first library object; "" for a tool not
// taken from the library.
std::string CUTTER_ask_library_reference(const PARAM* tool);

// Whether a new tool made for the operation must be of its current tool's
// type and subtype (the core's answer; no operation asks it until the host
// says so).
bool OPR_ask_new_tool_must_match(const PARAM* operation);
namespace host::cam {
void set_new_tool_must_match(const PARAM* operation, bool must_match);
}  // namespace host::cam

// ---- the tool, holder and tracking-point library scripts -----------------------

// The host's library procedures in the session's tool, holder and
// tracking-point interpreters, over the database files of the tool-library
// directories (units 1 from $ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR, then units 0
// from $ZQII_CAM_LIBRARY_TOOL_METRIC_DIR; a directory not set or a file not
// there holds nothing). Every interpreter has:
//   init_db  reads its database (tool_database.dat, holder_database.dat or
//            trackpoint_database.dat) of both units afresh; a file that cannot
//            be read fails it and keeps what was read before;
//   query    the records of the units in "search_units", in file order, into
//            the list variable "query_rows": one row per record, a list of
//            names and values beginning with "libref" (holders: their
//            headers; tracking points: their milling and turning records).
// A retrieval object (below) loads one library reference of the units in
// "search_units" into its interpreter's variables. Whatever the files hold
// reaches Tcl as values: a file is never evaluated.
namespace host::cam {
// Opens the session's tool, holder and tracking-point interpreters with the
// procedures above (open ones get them again); the tool interpreter also
// gets the commands with which a library definition declares its classes
// and answers the session (host/cam/tool_export.hpp).
void open_tool_library_interpreters(const ZID_arssion* session);
// Runs a tool library's definition, a Tcl file of the site, in the session's
// open tool interpreter: the classes it declares ("tool_class" lines) become
// the library's class table, and the procedures it defines are those the
// CAM session asks ("ask_class_by_type", "ask_class_type_and_subtype",
// "map_class", "ask_class", "ask_missing_aliases"). Raises host::Error:
// TLIB_kNoInterpreter without the interpreter, host::kFileError when the
// file cannot be read whole, TLIB_kBadDefinition when it fails.
void load_tool_library_definition(const ZID_arssion* session, const std::filesystem::path& file);
}  // namespace host::cam

namespace ZQS {
// A holder of the holder library loaded into the holder interpreter:
// "holder_type", "holder_subtype", "holder_num_sections",
// "holder_description", "holder_max_offset", "holder_max_diameter",
// "holder_min_diameter"; for type 1 the lists "seqno", "hld_diam",
// "hld_hgt", "hld_taper", "hld_corner" (one element per section); for type
// 2 "tool_holder_orient_angle" (degrees), "turn_holder_hand",
// "turn_holder_length", "turn_holder_width", "turn_holder_shank_line",
// "turn_holder_shank_width", "turn_shank_type", "turn_holder_style" and
// "turn_holder_insert_extension".
class HOLDER_lib {
 public:
  explicit HOLDER_lib(std::string libref) : libref_(std::move(libref)) {}
  const std::string& libref() const { return libref_; }

 private:
  std::string libref_;
};
class HOLDER_libFactory {
 public:
  // Loads the holder without making it a holder of the part. Raises
  // host::Error: TLIB_kNoInterpreter without the session's holder
  // interpreter, TLIB_kUnknownEntry when the library has no such holder.
  static std::unique_ptr<HOLDER_lib> no_retrieve(const std::string& libref);
};
namespace Cam {
// The tracking points of one library reference loaded into the
// tracking-point interpreter: "trackpoint_count", "trackpoint_type",
// "trackpoint_subtype" and one list element per point of "trackpoint_name",
// "trackpoint_seqno", "trackpoint_adjust", "trackpoint_cutcom",
// "trackpoint_diam", "trackpoint_length", "trackpoint_z_offset",
// "trackpoint_adjust_status", "trackpoint_cutcom_status",
// "trackpoint_zoff_status", "trackpoint_x_offset", "trackpoint_y_offset",
// "trackpoint_tool_angle", "trackpoint_radius", "trackpoint_radius_id",
// "trackpoint_cluster_id" (empty where a kind has no such value).
class TrackpointLib {
 public:
  explicit TrackpointLib(std::string libref) : libref_(std::move(libref)) {}
  const std::string& libref() const { return libref_; }

 private:
  std::string libref_;
};
class TrackpointLibFactory {
 public:
  // As HOLDER_libFactory::no_retrieve, for the tracking-point interpreter.
  static std::unique_ptr<TrackpointLib> no_retrieve(const std::string& libref);
};
}  // namespace Cam
}  // namespace ZQS

// ---- where a library reference sits in the machine ----------------------------

// Where a reference sits is read from the attributes PARAM_ATT_CARRIER,
// PARAM_ATT_POCKET_ID, PARAM_ATT_TOOL_PRELOADED and
// PARAM_ATT_NO_POST_PRELOADS (host/cam/object_ids.hpp).

// The core's bounded append: adds as much of `text` as keeps the cell at
// most `limit` characters (what a buffer of limit + 1 characters holds).
void NCMCT_append_string(std::string& cell, std::string_view text, std::size_t limit);

// One preload entry of the machine's postprocessor: a tool (library
// reference) the postprocessor loads into a carrier's pocket.
struct ZAD_POST_pocket_preload_s {
  std::string libref;
  std::string carrier_id;
  std::string pocket_id;
};
// The machine's postprocessor object, built from the machine-tool root.
struct NCMCT_post_s {
  virtual ~NCMCT_post_s() = default;
  virtual void destroy() { delete this; }
  std::vector<ZAD_POST_pocket_preload_s> preloads;
  // The positions of each reference's entries in `preloads`, in order, made
  // with the object (a search does not read every entry): the references are
  // numbered through one flat table, and the entries of reference number r
  // lie at `positions[first[r]]` up to `positions[first[r + 1]]` (excluded).
  // A search reads a slot, the reference's first entry and its run, not a
  // bucket, a node and a vector allocated elsewhere.
  host::Numbering reference_number;
  std::vector<std::size_t> first;
  std::vector<std::size_t> positions;
};
namespace host::cam {
// Host side: the preloads the postprocessor of this machine root lists.
void set_machine_preloads(const PARAM* machine_root, std::vector<ZAD_POST_pocket_preload_s> preloads);
// The postprocessor objects built and not yet destroyed in this context.
int live_machine_posts();
}  // namespace host::cam
// Builds the postprocessor object of the machine (null for no machine root);
// it is destroyed with its own destroy().
NCMCT_post_s* NCMCT_create_post_from_machine(const PARAM* machine_root);
// The n-th (from 1) preload entry of the reference: true and the carrier and
// pocket ids and entry written, false when there is no such entry.
bool NCMCT_search_libref_in_post(const NCMCT_post_s* post, const std::string& libref, int n, std::string* carrier_id,
                                 std::string* pocket_id, ZAD_POST_pocket_preload_s* entry);
// Whether a carrier with that id holds a pocket with that id below the root
// (the carrier and pocket written when they exist).
bool NCMCT_find_tur_pckt_by_id(const PARAM* machine_root, const std::string& carrier_id, const std::string& pocket_id,
                               const PARAM** carrier, const PARAM** pocket);
// 0 when the object (a tool taken from the library) carries the reference, 1 otherwise.
int NCMCT_check_libref_of_object(const std::string& libref, const PARAM* object);
// The machine-tool root of the current setup; null without one.
PARAM* NCMCT_find_in_current_setup();
