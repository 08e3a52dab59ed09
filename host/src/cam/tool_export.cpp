/*
 * Writes a tool, with its holder and tracking points, as DATA lines into the tool library
 * databases, and gives library scripts commands to query those databases. An export gathers values
 * from the tool and from the interpreter's template variables, arranges them in the column order
 * of the chosen class, and hands the resulting edits to one write call. Lookups go through an
 * index of the library directory for the work part's units. The class table, check overrides and
 * assembly library pointer share one context slot. After a definition's tool_class lines have run,
 * end_tool_class_declarations must be called, or the next definition adds to the old table.
 */
#include "host/cam/tool_export.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "host/cam/cutter.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/units.hpp"

namespace {

namespace fs = std::filesystem;
using ZQS::PARAM;

constexpr int kToolTypeSolid = 11;
constexpr int kAdjustRegister = 1040;
constexpr int kCutcomRegister = 1041;
constexpr int kZOffset = 1034;

struct ExportState {
  std::map<const PARAM*, int> checks;
  bool native = true;
  int solid_saves = 0;
  bool declaring = false;  // a definition's "tool_class" lines are being run
  std::vector<host::cam::ToolClassType> classes;
  ZQS::DBC* assembly_library = nullptr;  // CUTTER_assm_lib_set_dbc
};

ExportState& tool_export_state() { return host::context().slot<ExportState>(); }

// Returns a pointer into the shared class table, so it must not be kept across a change to that
// table. Null means that no class has the name.
const host::cam::ToolClassType* class_type(const std::string& name) {
  for (const auto& row : host::cam::tool_class_types())
    if (row.name == name) return &row;
  return nullptr;
}

// Any value other than inch maps to inch.
int other_units(int units) { return units == PART_UNITS_INCH ? PART_UNITS_MM : PART_UNITS_INCH; }

// For callers that cannot go on without a library: a missing directory raises an error here,
// whereas the query functions treat it as having no records.
fs::path work_directory() {
  fs::path dir = host::cam::tool_library_directory(PART_ask_units());
  if (dir.empty())
    ERROR_raise(LIB_kNoDirectory, __FILE__, __LINE__, "No tool library directory is set for the work part's units");
  return dir;
}

bool has_record(int units, const std::string& libref) {
  const fs::path dir = host::cam::tool_library_directory(units);
  return !dir.empty() && host::cam::tool_database_index(dir).class_of.count(libref) != 0;
}

std::string real_text(double value) { return host::cam::library_real_text(value); }

// The columns the tool supplies, in the order they are handed over.
std::vector<std::pair<std::string, std::string>> tool_columns(const PARAM& tool) {
  // An empty description or holder reference becomes a single space, so these fields are not empty
  // in the list given to the interpreter.
  return {
      {"T", std::to_string(tool.tool_type)},
      {"ST", std::to_string(tool.tool_subtype)},
      {"DESCR", tool.description.empty() ? " " : tool.description},
      {"DIA", real_text(tool.ask_length(1000))},
      {"LEN", real_text(tool.ask_length(1001))},
      {"FLEN", real_text(tool.ask_length(1002))},
      {"COR1", real_text(tool.ask_length(1005))},
      {"FN", std::to_string(tool.ask_int(1017))},
      {"HLDREF", tool.ask_string(1063).empty() ? " " : tool.ask_string(1063)},
  };
}

// Builds one line per tracking point, numbered from 1 in the order the points are returned. Every
// line carries the same reference, which is how the tool record's TPREF finds them.
std::vector<std::pair<std::string, std::string>> trackpoint_lines(const PARAM& tool, const std::string& libref) {
  std::vector<std::pair<std::string, std::string>> lines;
  int sequence = 0;
  for (const CUTTER_trackpoint_s& point : CUTTER_ask_mill_trackpoint_data(&tool)) {
    const PARAM* object = CSO_ask_object_of_tag(point.tag);
    // A tracking point's own attribute wins; otherwise the tool's value is used, also when the tag
    // yields no object. Each attribute is decided separately, so one line can mix both sources.
    auto value_of = [&](int attribute) { return object && object->has_own(attribute) ? object : &tool; };
    const std::string line = "DATA | " + libref + " | 1 | " + std::to_string(tool.tool_subtype) + " | " + point.name +
                             " | " + std::to_string(++sequence) + " | " +
                             std::to_string(value_of(kAdjustRegister)->ask_int(kAdjustRegister)) + " | 0 | " +
                             std::to_string(value_of(kCutcomRegister)->ask_int(kCutcomRegister)) + " | 0 | " +
                             real_text(tool.ask_length(1000)) + " | " + real_text(tool.ask_length(1001)) + " | " +
                             real_text(value_of(kZOffset)->ask_length(kZOffset)) + " | 0";
    lines.emplace_back("MILLING_DRILLING", line);
  }
  return lines;
}

}  // namespace

// An override stored by set_export_check is returned before the tool itself is looked at. Without
// one, a tool of type 11 that has no tracking points gives 4, and other tools give 0.
int CUTTER_ask_export_check(const PARAM* tool, int* /*status*/) {
  if (!tool) return 0;
  if (auto it = tool_export_state().checks.find(tool); it != tool_export_state().checks.end()) return it->second;
  if (tool->tool_type == kToolTypeSolid && CUTTER_ask_tracking_point_num(tool) == 0) return 4;
  return 0;
}

bool CUTTER_isNativeModeLibrary(const LIB_interpreter_s*) { return tool_export_state().native; }

void CUTTER_save_solid_model(PARAM* tool) {
  if (tool) ++tool_export_state().solid_saves;
}

// Returns 1 when the reference exists in the library of the work part's units, 2 when it exists
// only in the other units' library, and 0 otherwise. The work units are tried first, so a
// reference present in both gives 1.
int CUTTER_check_libref_stat(const LIB_interpreter_s*, const char* libref) {
  if (!libref || !*libref) return 0;
  const int units = PART_ask_units();
  if (has_record(units, libref)) return 1;
  if (has_record(other_units(units), libref)) return 2;
  return 0;
}

bool CUTTER_is_face_milling(const LIB_interpreter_s*, const char* libref) {
  if (!libref) return false;
  const fs::path dir = host::cam::tool_library_directory(PART_ask_units());
  if (dir.empty()) return false;
  const auto& index = host::cam::tool_database_index(dir);
  auto it = index.class_of.find(libref);
  // The reference leads to a class name through the index, and the name to a row of the declared
  // table. An unknown reference or an undeclared class answers false.
  const host::cam::ToolClassType* row = it == index.class_of.end() ? nullptr : class_type(it->second);
  return row && row->face_milling;
}

void CUTTER_clear_vars(LIB_interpreter_s* library) {
  if (!library) return;
  for (const char* name :
       {"libref", "class", "cutter_type", "cutter_subtype", "tool_preset_cutter", "num_classes", "class_names",
        "att_count", "tmp_aliases", "template_aliases", "template_attributes", "tool_values"})
    library->unset_variable(name);
}

void CUTTER_assm_lib_set_dbc(ZQS::DBC* library) {
  if (library) tool_export_state().assembly_library = library;
}

void CUTTER_clear_vars(ZQS::DBC* library) {
  // Only the library that is currently set is cleared, so clearing an older one leaves its
  // successor in place.
  if (library && tool_export_state().assembly_library == library) tool_export_state().assembly_library = nullptr;
}

ZQS::DBC* host::cam::assembly_library_dbc() { return tool_export_state().assembly_library; }

void CUTTER_set_library_values(const PARAM* tool, LIB_interpreter_s* library) {
  if (!tool || !library) return;
  std::vector<std::vector<std::string>> rows;
  for (auto& [column, value] : tool_columns(*tool)) rows.push_back({column, value});
  library->set_list_variable("tool_values", rows);
}

// Proposes the next free number behind the class name. If the prefix MILL_ has 12 as its highest
// number in one library and 40 in the other, the result is MILL_00041. Numbers above 99999 simply
// become wider. Nothing is reserved, so two calls without an export between them give the same
// reference.
std::string CUTTER_get_new_libref(const PARAM*, const LIB_interpreter_s*, const char* class_name) {
  const std::string prefix = std::string(class_name ? class_name : "TOOL") + "_";
  // Above the highest number of either units' library, so that the new
  // reference names no record of the other units either.
  int highest = 0;
  const int units = PART_ask_units();
  // The work directory must exist, or the call raises an error; the other units' directory may be
  // unset and is then skipped.
  for (const fs::path& dir : {work_directory(), host::cam::tool_library_directory(other_units(units))}) {
    if (dir.empty()) continue;
    const auto& index = host::cam::tool_database_index(dir);
    if (auto it = index.highest.find(prefix); it != index.highest.end()) highest = std::max(highest, it->second);
  }
  const int next = highest + 1;
  char number[16];
  std::snprintf(number, sizeof number, "%05d", next);
  return prefix + number;
}

// Reports its outcome through the three status entries; the return value is 0 even when the tool
// is refused. Null tool, class, reference or status is an internal error, while a null library
// just means no template values.
int CUTTER_export_cutter(PARAM* tool, const char* class_name, LIB_interpreter_s* library, LIB_interpreter_s*,
                         const char* libref_text, int status[3]) {
  if (!tool || !class_name || !libref_text || !status) ERROR_internal(__FILE__, __LINE__, "export without tool");
  const std::string libref = libref_text;
  status[CUTTER_EXPORT_CUTTER] = status[CUTTER_EXPORT_HOLDER] = status[CUTTER_EXPORT_TRACKPOINT] = 0;
  // These two types are refused with cutter status 2 before the library directory is needed.
  if (tool->tool_type == CUTTER_TYPE_NON_PARAMETRIC || tool->tool_type == CUTTER_TYPE_T_CUTTER_2) {
    status[CUTTER_EXPORT_CUTTER] = 2;
    return 0;
  }
  if (const CAM_name_result_t named =
          CAM_name_validate(CAM_CLASS_CUTTER, libref.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT);
      named != CAM_NAME_VALID) {
    // Name errors are shifted by 3, so they must be read back with the same offset.
    status[CUTTER_EXPORT_CUTTER] = named + 3;
    return 0;
  }
  const fs::path dir = work_directory();
  const auto& index = host::cam::tool_database_index(dir);
  auto columns = index.columns.find(class_name);
  if (columns == index.columns.end())
    ERROR_raise(LIB_kNoClass, __FILE__, __LINE__, std::string("The tool library has no class ") + class_name);

  // The tool's record: its own values, the attributes the user gave, the
  // reference and its tracking points' reference.
  std::map<std::string, std::string> values;
  // Later assignments win: template attributes replace the tool's own values, and LIBRF and TPREF
  // are set last so that no template alias can replace them.
  for (auto& [column, value] : tool_columns(*tool)) values[column] = value;
  if (library) {
    const std::vector<std::string> aliases = CUTTER_ask_library_names(*library, "template_aliases");
    const std::vector<std::string> given = CUTTER_ask_library_names(*library, "template_attributes");
    // Aliases and attributes are paired by position. If one list is longer, its surplus entries
    // are ignored.
    for (std::size_t i = 0; i < aliases.size() && i < given.size(); ++i) values[aliases[i]] = given[i];
  }
  values["LIBRF"] = libref;
  const auto trackpoints = trackpoint_lines(*tool, libref);
  values["TPREF"] = trackpoints.empty() ? " " : libref;
  // A bar or line break in a value would shift the record's columns: such a
  // value is refused before anything is written.
  for (const auto& [column, value] : values) host::cam::library_check_value(value, ("value of " + column).c_str());
  std::string line = "DATA";
  // The class decides which values are written and in what order. A column without a value gets a
  // space, which keeps later columns in position, and a value whose name is not a column of the
  // class is dropped from the line.
  for (const std::string& column : columns->second) {
    auto it = values.find(column);
    line += " | " + (it == values.end() || it->second.empty() ? std::string(" ") : it->second);
  }

  // Edits are collected here and passed on together at the end, so the tool record, holder and
  // tracking points go into one write call.
  std::vector<host::cam::LibraryDatabaseEdit> edits;
  edits.push_back({"tool_database", libref, {{class_name, line}}});
  const std::string holder = tool->ask_string(1063);
  // Stays 2 when the tool names no holder or when no edit comes back for it. An unchanged holder
  // is reported as such and adds no edit.
  status[CUTTER_EXPORT_HOLDER] = 2;
  if (!holder.empty()) {
    bool unchanged = false;
    if (auto edit = host::cam::holder_database_edit(*tool, holder, dir, &unchanged)) {
      status[CUTTER_EXPORT_HOLDER] = unchanged ? HOLDER_kUnchanged : HOLDER_kExported;
      if (!unchanged) edits.push_back(std::move(*edit));
    }
  }
  // 2 means there are no tracking points, 1 that the stored lines already match, and 0 that new
  // lines are queued for writing.
  status[CUTTER_EXPORT_TRACKPOINT] = 2;
  if (!trackpoints.empty()) {
    const std::vector<std::string> stored = host::cam::library_data_lines(dir, "trackpoint_database", libref);
    status[CUTTER_EXPORT_TRACKPOINT] = host::cam::library_lines_unchanged(stored, trackpoints) ? 1 : 0;
    if (status[CUTTER_EXPORT_TRACKPOINT] == 0) edits.push_back({"trackpoint_database", libref, trackpoints});
  }
  host::cam::write_library_databases(dir, edits);
  status[CUTTER_EXPORT_CUTTER] = 0;
  return 0;
}

// Takes the first element of each row. An empty row still yields an empty name, because dropping
// it would shift the positions by which the export pairs aliases with attributes.
std::vector<std::string> CUTTER_ask_library_names(ZAD_TCL& library, const char* variable) {
  std::vector<std::string> names;
  if (!library.has_variable(variable)) return names;
  for (const auto& row : library.ask_list_variable(variable))
    names.push_back(row.empty() ? std::string() : row.front());
  return names;
}

// Wraps each name in a row of its own, the form that CUTTER_ask_library_names reads back.
void CUTTER_set_library_names(ZAD_TCL& library, const char* variable, const std::vector<std::string>& names) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& name : names) rows.push_back({name});
  library.set_list_variable(variable, rows);
}

namespace host::cam {

void set_tool_class_types(std::vector<ToolClassType> classes) { tool_export_state().classes = std::move(classes); }

const std::vector<ToolClassType>& tool_class_types() { return tool_export_state().classes; }

void install_tool_library_commands(LIB_interpreter_s& library) {
  // The directory is looked up on every call, not at installation, so the commands follow the
  // units of the current work part. Null means no directory is set.
  auto index = []() -> const ToolDatabaseIndex* {
    const fs::path dir = tool_library_directory(PART_ask_units());
    return dir.empty() ? nullptr : &tool_database_index(dir);
  };
  library.create_command("tool_class", [](ZAD_TCL&, const std::vector<std::string>& arguments) -> std::string {
    if (arguments.size() < 3 || arguments.size() > 4)
      throw std::runtime_error("tool_class needs a name, a tool type, a subtype and maybe a kind");
    // The arguments are parsed and checked before the table is touched, so a malformed number or
    // kind throws and leaves the table as it was.
    ToolClassType row{arguments[0], std::stoi(arguments[1]), std::stoi(arguments[2]), false, false};
    if (arguments.size() == 4) {
      if (arguments[3] != "face_milling" && arguments[3] != "parting")
        throw std::runtime_error("a class kind is face_milling or parting");
      row.face_milling = arguments[3] == "face_milling";
      row.parting = arguments[3] == "parting";
    }
    // The first line of a definition empties the table and the following ones append. Lines A and
    // B, then end_tool_class_declarations, then line C leave only C.
    if (!tool_export_state().declaring) {
      tool_export_state().declaring = true;
      tool_export_state().classes.clear();
    }
    tool_export_state().classes.push_back(std::move(row));
    return {};
  });
  // Lists are handed over as list variables, each row one element.
  library.create_command("tool_classes", [](ZAD_TCL& self, const std::vector<std::string>&) -> std::string {
    // The rows go into tool_class_table, and the command's own result is their count. A class
    // without a kind has an empty fourth element.
    std::vector<std::vector<std::string>> rows;
    for (const ToolClassType& row : tool_class_types())
      rows.push_back({row.name, std::to_string(row.type), std::to_string(row.subtype),
                      row.face_milling ? "face_milling" : row.parting ? "parting" : ""});
    self.set_list_variable("tool_class_table", rows);
    return std::to_string(rows.size());
  });
  library.create_command("tool_library_classes", [index](ZAD_TCL& self, const std::vector<std::string>&) {
    std::vector<std::string> names;
    if (const ToolDatabaseIndex* found = index())
      for (const auto& entry : found->columns) names.push_back(entry.first);
    // Sorting gives scripts an order that does not depend on the index's container. Without a
    // directory the list is empty and the result is 0.
    std::sort(names.begin(), names.end());
    CUTTER_set_library_names(self, "library_classes", names);
    return std::to_string(names.size());
  });
  library.create_command("tool_record_class", [index](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("tool_record_class needs a library reference");
    const ToolDatabaseIndex* found = index();
    // No directory and an unknown reference both give an empty string, so a script cannot tell
    // them apart.
    if (!found) return std::string();
    auto it = found->class_of.find(arguments[0]);
    return it == found->class_of.end() ? std::string() : it->second;
  });
  library.create_command("tool_class_columns", [index](ZAD_TCL& self, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("tool_class_columns needs a class");
    // Columns keep the order of the index, the same one the export uses for its DATA line. An
    // unknown class gives an empty list and 0.
    std::vector<std::string> columns;
    if (const ToolDatabaseIndex* found = index())
      if (auto it = found->columns.find(arguments[0]); it != found->columns.end()) columns = it->second;
    CUTTER_set_library_names(self, "class_columns", columns);
    return std::to_string(columns.size());
  });
}

// Keeps the declared classes and only closes the definition, so that the next tool_class line
// starts a fresh table.
void end_tool_class_declarations() { tool_export_state().declaring = false; }

void set_export_check(const PARAM* tool, int code) {
  // Code 0 removes the override instead of storing 0, so the computed check applies again: a type
  // 11 tool without tracking points goes back to 4.
  if (code == 0)
    tool_export_state().checks.erase(tool);
  else
    tool_export_state().checks[tool] = code;
}

void set_native_mode_library(bool native) { tool_export_state().native = native; }

int solid_models_saved() { return tool_export_state().solid_saves; }

}  // namespace host::cam
