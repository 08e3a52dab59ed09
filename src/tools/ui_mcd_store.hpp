// The machining-data (feeds and speeds) library store: the six libraries of
// the current CAM session that the machining-data editor works on at once
// (machining data, cut methods, tool materials, part materials, machines
// and tool machining data), read into memory, the rules every change obeys
// (library references, grouping of machining data by cut method, part
// material and tool material, duplicates, validity, guarded deletes) and
// storing all six back.
//
// One store exists at a time, for one run of the editor. Everything it
// allocates lives in one memory pool, "Edit Machining Data lib". Every data
// field is a text as the library gives it: reals with six decimals ("%.6f"),
// feed percentages as "%6d".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/cam/library_db.hpp"

struct CMEM_pool_s;

inline constexpr const char* UI_MCD_kPoolName = "Edit Machining Data lib";
inline constexpr int UI_MCD_kReals = 12;
inline constexpr int UI_MCD_kPercents = 7;
// Two real values are equal when they differ by at most this.
inline constexpr double UI_MCD_kTolerance = 1e-10;
// Option texts of the editor's filter menus are cut to this many characters.
inline constexpr std::size_t UI_MCD_kOptionLength = 149;

// Library columns of the twelve real fields (six inch/metric twins) and of
// the seven feed percentages, in field order; the variables of the
// machining-data library that give new records their percentages.
inline constexpr std::array<const char*, UI_MCD_kReals> UI_MCD_kRealKeywords = {
    "diam_in",     "diam_mm",     "length_in", "length_mm", "depthinch", "depthmm",
    "stepover_in", "stepover_mm", "speedinch", "speedmm",   "feedinch",  "feedmm"};
inline constexpr std::array<const char*, UI_MCD_kPercents> UI_MCD_kPercentKeywords = {
    "approach_pct", "engage_pct", "frstcut_pct", "stepover_pct", "retract_pct", "return_pct", "depart_pct"};
inline constexpr std::array<const char*, UI_MCD_kPercents> UI_MCD_kPercentVariables = {
    "approach_percent", "engage_percent", "first_cut_percent", "stepover_percent",
    "retract_percent",  "return_percent", "departure_percent"};
// Indices into UI_MCD_record_s::reals.
enum UI_MCD_real_t {
  UI_MCD_DIAM_IN, UI_MCD_DIAM_MM, UI_MCD_LENGTH_IN, UI_MCD_LENGTH_MM, UI_MCD_DEPTH_IN, UI_MCD_DEPTH_MM,
  UI_MCD_STEPOVER_IN, UI_MCD_STEPOVER_MM, UI_MCD_SPEED_IN, UI_MCD_SPEED_MM, UI_MCD_FEED_IN, UI_MCD_FEED_MM
};

// A machining-data record (also a tool machining-data record, whose
// reference is a tool's and need not be unique). An empty text is a field
// that holds nothing.
struct UI_MCD_record_s {
  std::string libref;
  int row = -1;  // 1-based row of its table; -1 while not shown
  std::array<std::string, UI_MCD_kReals> reals;
  std::array<std::string, UI_MCD_kPercents> percents;
  bool in_group = false;  // counted in the store's reference index
};

// The machining-data records of one cut method, tool material and part material.
struct UI_MCD_group_s {
  std::string cut_method;     // "optype"
  std::string tool_material;  // "tlmtl"
  std::string part_material;  // "ptmtl"
  std::vector<UI_MCD_record_s*> records;
};

struct UI_MCD_cut_method_s {
  std::string libref;  // "libref"
  int row = -1;
  int option_index = -1;  // in the filter's Cut Method menu; -1 for mode "LATHE"
  std::string description, mode, name;
};
struct UI_MCD_tool_material_s {
  std::string libref;  // "matno"
  int row = -1;
  std::string description, name;  // "matdesc", "matnam"
};
struct UI_MCD_part_material_s {
  std::string libref;  // "libref"
  int row = -1;
  std::string description, code, name, hardness;  // "partmat", "matcode", "matname", "hardness"
};
struct UI_MCD_machine_s {
  std::string libref;
  int row = -1;
  std::string description, type, manufacturer, controller, config_file, rigidity, part_file_path;
};

// The libraries and the result sets that hold their records while the
// editor runs, indexed by CAM_data_library.
struct UI_MCD_library_set_s {
  std::array<ZQS::DBC*, CAM_kDataLibraries> library{};
  std::array<std::unique_ptr<ZQS::RSET>, CAM_kDataLibraries> result;
  bool has_part_file_path = false;
};

// Kinds of new references.
enum UI_MCD_kind_t { UI_MCD_MACH_DATA = 0, UI_MCD_CUT_METHOD = 1, UI_MCD_TOOL_MATERIAL = 2, UI_MCD_PART_MATERIAL = 3 };

struct UI_MCD_store_s {
  CMEM_pool_s* pool = nullptr;
  int input_units = 1;   // 0 inches, 1 millimetres (from the work part)
  int filter_units = 1;  // the same meaning
  UI_MCD_library_set_s libraries;
  std::array<int, 4> counters{};    // highest number in use per kind
  std::array<int, 7> table_rows{};  // highest row handed out per table
  std::vector<UI_MCD_group_s*> groups;
  std::vector<UI_MCD_cut_method_s*> cut_methods;
  std::vector<UI_MCD_tool_material_s*> tool_materials;
  std::vector<UI_MCD_part_material_s*> part_materials;
  std::vector<UI_MCD_machine_s*> machines;
  std::vector<UI_MCD_record_s*> tool_mach_data;
  UI_MCD_cut_method_s* current_cut_method = nullptr;
  UI_MCD_tool_material_s* current_tool_material = nullptr;
  UI_MCD_part_material_s* current_part_material = nullptr;
  // What made a library unusable (each a sentence); the editor runs on no
  // store with a problem.
  std::vector<std::string> problems;
  // The editor's table selection after a guarded delete (kind 1-3 and the
  // record); none while the editor has not set it.
  void (*select_first)(int kind, void* record) = nullptr;
  // Indexes: groups by their three keys, machining-data references in groups.
  std::unordered_map<std::string, UI_MCD_group_s*> group_index;
  std::unordered_map<std::string, int> libref_index;
};

// The running store; null when none.
UI_MCD_store_s* ui_mcd_store();
// The machining-data records in the running store's groups (0 without a
// store).
std::size_t ui_mcd_group_record_count();

// Creates the pool and the empty store (the input and filter units from the
// work part: inches for an inch part). Answers 1, or 0 when the pool cannot
// be made (or a store exists already).
int ui_mcd_create_store();
// Releases the libraries' result sets, deletes the pool and ends the store.
void ui_mcd_delete_store();

// Each reads one library of the current session; false without a session,
// without the library or when it has no record. A library that cannot be
// read or lacks a required column adds a problem and loads nothing.
bool ui_mcd_load_cut_methods();
bool ui_mcd_load_tool_materials();
bool ui_mcd_load_part_materials();
bool ui_mcd_load_mach_data();
bool ui_mcd_load_machines();
bool ui_mcd_load_tool_mach_data();
// Loads the six in the editor's order; answers whether the store is usable:
// no problem and at least one cut method, tool material and part material
// (what is missing is added to the problems).
bool ui_mcd_load_all();

// Writes the six libraries back, all or nothing (host::Error when the
// libraries refuse: the update errors 1740012-1740015 of
// host/cam/machining_data_io.hpp for the library layer's and the files'
// failures); with `release` the result sets are destroyed after.
void ui_mcd_store_all(bool release);
void ui_mcd_release_libraries();

// The group's record list, created (empty, at the end) when absent.
std::vector<UI_MCD_record_s*>& ui_mcd_find_group(const std::string& cut_method, const std::string& part_material,
                                                 const std::string& tool_material);
// Appends a record to the group of the keys (created when absent).
void ui_mcd_add_to_group(UI_MCD_record_s* record, const std::string& cut_method, const std::string& part_material,
                         const std::string& tool_material);
// The next reference of a kind ("%s%05d"); the kind's counter moves to it.
std::string ui_mcd_new_libref(int kind);
// Whether no record of the kind has the reference (kind 0: all groups).
bool ui_mcd_libref_unique(const std::string& libref, int kind);
// A new machining-data record of the store's pool (with the next
// reference when asked for), reals "0.000000", percentages from the
// machining-data library's variables ("%6d", "0" when unreadable).
UI_MCD_record_s* ui_mcd_new_record(bool with_libref);
// True when the record duplicates no other record of the keys' group.
bool ui_mcd_check_duplicate(const UI_MCD_record_s& record, const std::string& cut_method,
                            const std::string& part_material, const std::string& tool_material);
// The duplicate rule of ui_mcd_check_duplicate for many records at once (an
// import): a group's records are indexed by their diameters and lengths the
// first time the group is asked, so that a check costs the same whatever
// the group's size. A record added counts as a member of its group from
// then on (before it joins the group). For as long as the store's groups
// change only through add().
class UI_MCD_duplicate_index {
 public:
  // True when the record duplicates no record of the keys' group and none added.
  bool unique(const UI_MCD_record_s& record, const std::string& cut_method, const std::string& part_material,
              const std::string& tool_material);
  void add(const UI_MCD_record_s& record, const std::string& cut_method, const std::string& part_material,
           const std::string& tool_material);

 private:
  // One of the rule's four pairings (diameter in inches or millimetres,
  // length in inches or millimetres) and the two values' buckets.
  struct Key {
    int kind;
    bool whole_diameter, whole_length;
    std::int64_t diameter, length;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  using Group = std::unordered_multimap<Key, const UI_MCD_record_s*, KeyHash>;
  Group& group(const std::string& cut_method, const std::string& part_material, const std::string& tool_material);
  static void enter(Group& into, const UI_MCD_record_s& record);
  std::unordered_map<std::string, Group> groups_;
};
// True when the first eight reals are each at least -1e-10.
bool ui_mcd_values_valid(const UI_MCD_record_s& record);
// Copies the reals and percentages.
void ui_mcd_copy_values(UI_MCD_record_s& to, const UI_MCD_record_s& from);
// Removes the record of the reference from the list and frees it; false
// when the list has none.
bool ui_mcd_delete_record(std::vector<UI_MCD_record_s*>& list, const std::string& libref);
// The group of the old cut method with the part and tool material (when
// there is one) takes the new cut method as its key; when a group of the
// new keys exists already, that one takes its records.
void ui_mcd_rekey_cut_method(const std::string& old_cut_method, const std::string& part_material,
                             const std::string& tool_material, const std::string& new_cut_method);
// Gives a record another reference (the index of references follows).
void ui_mcd_set_record_libref(UI_MCD_record_s* record, const std::string& libref);
// Frees a record that is in no list of the store (one refused by an import).
void ui_mcd_free_record(UI_MCD_record_s* record);
// Guarded deletes: 0 deleted, -1 the last of its kind or a reference the
// list does not have (nothing deleted), or the answer that stopped it.
int ui_mcd_delete_cut_method(const std::string& libref, bool select);
int ui_mcd_delete_tool_material(const std::string& libref, bool select);
int ui_mcd_delete_part_material(const std::string& libref, bool select);

// Option texts of the editor's filter menus (cut to 149 characters). The
// cut methods' option indices are numbered anew (mode "LATHE": -1, none).
std::vector<std::string> ui_mcd_cut_method_options();
std::string ui_mcd_tool_material_option(const UI_MCD_tool_material_s& material);
std::string ui_mcd_part_material_option(const UI_MCD_part_material_s& material);

// A real as the store holds it ("%.6f" of the parsed text; 0 when none).
std::string ui_mcd_real_text(const std::string& text);
// A percentage as the store holds it ("%6d" of the parsed integer).
std::string ui_mcd_percent_text(const std::string& text);
// The next row number of a table (0-6).
int ui_mcd_next_table_row(int table);
