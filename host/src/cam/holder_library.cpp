/*
 * Connects a tool's holder sections with the holder library on disk, which is looked up in one
 * directory per unit system. Browsing goes through the session's interpreter, whose header records
 * feed one database object per context, and the functions that take a library accept only that
 * object. Writing goes through holder_database_edit, which turns the sections into a header line
 * plus one line per section and compares them with the stored lines. The membership test uses only
 * that comparison, while export also writes the edit when something differs.
 */
#include "host/cam/holder_library.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/cam/holder.hpp"
#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/units.hpp"

namespace {

namespace fs = std::filesystem;
using ZQS::PARAM;

constexpr const char* kDatabase = "holder_database";
constexpr double kDegreesPerRadian = 57.29577951308235;
// What would break a reference's data line apart.

int other_units(int units) { return units == PART_UNITS_INCH ? PART_UNITS_MM : PART_UNITS_INCH; }

// A unit system with no library directory counts as not having the reference.
bool has_record(int units, const std::string& libref) {
  const fs::path dir = host::cam::tool_library_directory(units);
  return !dir.empty() && host::cam::library_database_index(dir, kDatabase).class_of.count(libref) != 0;
}

// The description of the reference's header record (kind 1); "" for none.
std::string stored_description(const std::vector<std::string>& lines) {
  // Field 0 is the DATA keyword and field 1 the reference, which puts the kind in field 2 and the
  // description in field 9.
  for (const std::string& line : lines)
    if (host::cam::library_data_field(line, 2) == "1") return host::cam::library_data_field(line, 9);
  return {};
}

struct HolderLibraryState {
  // Owned here; callers of HOLDER_ask_lib_dbc get a borrowed pointer and must not delete it.
  std::unique_ptr<ZQS::DBC> made;
};
HolderLibraryState& holder_library_state() { return host::context().slot<HolderLibraryState>(); }

std::vector<ZQS::DBC::ClassDef> holder_classes() {
  return {{"HOLDER", "", "", {"LIBRF", "Des", "Units", "Type"}, {"LIBRF"}},
          {"MILLING_DRILLING", "HOLDER", "", {}, {}},
          {"TURNING", "HOLDER", "", {}, {}}};
}

// The holder headers of both units as the session's holder interpreter
// reads them: each data line is {units class values}; a header is a line of
// class HOLDER whose kind (the second value) is 1.
std::vector<ZQS::DBC_record_s> holder_records(const ZID_arssion* session) {
  LIB_interpreter_s* interpreter = session ? CAM_ask_library_interpreter(session, CAM_library::holder) : nullptr;
  if (!interpreter) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "The CAM session has no holder library.");
  // The command has to run before db_records is read. If the variable is not set afterwards, the
  // result is an empty list, not an error.
  interpreter->eval_command("init_db");
  std::vector<ZQS::DBC_record_s> records;
  if (!interpreter->has_variable("db_records")) return records;
  for (const std::string& line : interpreter->ask_list("db_records")) {
    const std::vector<std::string> record = interpreter->split_list(line);
    if (record.size() != 3 || record[1] != "HOLDER") continue;
    const std::vector<std::string> values = interpreter->split_list(record[2]);
    // These values lack the DATA keyword, so each index is one lower than in a data line: kind 1,
    // type 2, description 8.
    if (values.size() < 3 || values[1] != "1") continue;
    const std::string& type = values[2];
    ZQS::DBC_record_s out;
    // A header of an unknown type is kept under the base class instead of being dropped.
    out.class_name = type == "1" ? "MILLING_DRILLING" : type == "2" ? "TURNING" : "HOLDER";
    out.values["LIBRF"] = values[0];
    // A single space is how an empty description is written to the header line, so it is turned
    // back into an empty string.
    out.values["Des"] = values.size() > 8 && values[8] != " " ? values[8] : "";
    out.values["Units"] = record[0] == "1" ? "1" : "0";
    out.values["Type"] = type;
    records.push_back(std::move(out));
  }
  return records;
}

}  // namespace

ZQS::DBC* HOLDER_ask_lib_dbc() {
  // Without a current session the answer is null even if the object was made earlier, so the
  // library check then raises for whatever pointer it is given.
  if (!ZID_arssion_ask_current()) return nullptr;
  std::unique_ptr<ZQS::DBC>& made = holder_library_state().made;
  if (!made) {
    made = std::make_unique<ZQS::DBC>(holder_classes());
    // The records of the session current when they are asked.
    made->set_record_source([] { return holder_records(ZID_arssion_ask_current()); });
  }
  return made.get();
}

namespace {
// The library the holder functions are given must be the session's holder library.
void check_holder_library(const ZQS::DBC* library) {
  if (!library || library != HOLDER_ask_lib_dbc())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "The library given is not the session's holder library");
}
}  // namespace

int HOLDER_check_libref_stat(ZQS::DBC* library, const PARAM* /*tool*/, const char* libref) {
  check_holder_library(library);
  if (!libref || !*libref) return 0;
  const int units = PART_ask_units();
  // The work part's units are tried first: a reference present in both directories gives 1, and 2
  // means it exists only in the other units.
  if (has_record(units, libref)) return 1;
  if (has_record(other_units(units), libref)) return 2;
  return 0;
}

std::string HOLDER_get_new_libref(const PARAM* /*tool*/, ZQS::DBC* library) {
  check_holder_library(library);
  // Each units' index once: the loop below only looks references up.
  std::vector<const host::cam::ToolDatabaseIndex*> indexes;
  for (int units : {PART_UNITS_MM, PART_UNITS_INCH})
    if (const fs::path dir = host::cam::tool_library_directory(units); !dir.empty())
      indexes.push_back(&host::cam::library_database_index(dir, kDatabase));
  // Gaps are filled: with HLD1 and HLD3 taken the result is HLD2, and with no directory set it is
  // HLD1. Nothing is reserved, so repeated calls give the same name until a record is stored under
  // it.
  for (int n = 1;; ++n) {
    const std::string libref = "HLD" + std::to_string(n);
    if (std::none_of(indexes.begin(), indexes.end(), [&](const auto* index) { return index->class_of.count(libref); }))
      return libref;
  }
}

bool HOLDER_is_in_library(const PARAM* tool, const char* libref) {
  const fs::path dir = host::cam::tool_library_directory(PART_ask_units());
  if (!tool || !libref || dir.empty()) return false;
  bool unchanged = false;
  // A reference that is stored with different section values gives false, as does a tool without
  // sections. A reference that cannot be written raises from the edit instead.
  return host::cam::holder_database_edit(*tool, libref, dir, &unchanged) && unchanged;
}

int HOLDER_export_holder(const PARAM* tool, ZQS::DBC* library) {
  check_holder_library(library);
  if (!tool) ERROR_internal(__FILE__, __LINE__, "holder export without tool");
  const std::string libref = tool->ask_string(PARAM_ATT_HOLDER_REFERENCE);
  const CAM_name_result_t name = CAM_name_validate(CAM_CLASS_CUTTER, libref.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT);
  // A rejected name is reported as its validation result plus one, before any directory is looked
  // up.
  if (name != CAM_NAME_VALID) return name + 1;
  const fs::path dir = host::cam::tool_library_directory(PART_ask_units());
  if (dir.empty())
    ERROR_raise(LIB_kNoDirectory, __FILE__, __LINE__, "No tool library directory is set for the work part's units");
  bool unchanged = false;
  std::optional<host::cam::LibraryDatabaseEdit> edit = host::cam::holder_database_edit(*tool, libref, dir, &unchanged);
  if (!edit) ERROR_raise(HOLDER_kNoSections, __FILE__, __LINE__, "The tool has no holder sections to export");
  // Returning here leaves the database files untouched when the export would change nothing.
  if (unchanged) return HOLDER_kUnchanged;
  host::cam::write_library_databases(dir, {*edit});
  return HOLDER_kExported;
}

namespace host::cam {

std::optional<LibraryDatabaseEdit> holder_database_edit(const PARAM& tool, const std::string& libref,
                                                        const fs::path& directory, bool* unchanged) {
  std::vector<const ZQS::HOLDER_section*> sections;
  // Tags that no longer lead to a section are skipped, so the count and numbering below cover only
  // the sections found.
  for (ZQS::Tag tag : tool.ask_tag_list(HOLDER_SECTIONS_ATT))
    if (const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tag)) sections.push_back(section);
  if (sections.empty()) return std::nullopt;
  // A value beginning with "DATA" reads as the line's keyword: such a
  // reference could never be found again.
  if (libref.empty() || !library_value_writable(libref))
    ERROR_raise(HOLDER_kBadReference, __FILE__, __LINE__, "The holder reference \"" + libref + "\" cannot be written");

  // The stored lines serve twice: they supply the description, which is carried over so that
  // exporting again does not blank it, and they are what the new lines are compared with.
  const std::vector<std::string> stored = library_data_lines(directory, kDatabase, libref);
  const std::string description = stored_description(stored);
  // The early return for an empty list is what makes front() valid here.
  double smallest = sections.front()->diameter;
  double largest = smallest;
  for (const ZQS::HOLDER_section* s : sections) {
    smallest = std::min(smallest, s->diameter);
    largest = std::max(largest, s->diameter);
  }
  LibraryDatabaseEdit edit{kDatabase, libref, {}};
  // Sections of diameter 20, 32 and 25 give a header with count 3, smallest 20 and largest 32. The
  // field after the kind is the type, written as 1, which holder_records reads back as
  // MILLING_DRILLING.
  edit.lines.emplace_back("HOLDER", "DATA | " + libref + " | 1 | 1 | 0 | " + std::to_string(sections.size()) + " | " +
                                        library_real_text(tool.ask_length(HOLDER_OFFSET_ATT)) + " | " +
                                        library_real_text(smallest) + " | " + library_real_text(largest) + " | " +
                                        (description.empty() ? std::string(" ") : description));
  // Sections are numbered from 1 in the order of the tool's list, so reordering them changes the
  // lines.
  int number = 0;
  for (const ZQS::HOLDER_section* s : sections)
    edit.lines.emplace_back("MILLING_DRILLING", "DATA | " + libref + " | 2 | " + std::to_string(++number) + " | " +
                                                    library_real_text(s->diameter) + " | " +
                                                    library_real_text(s->length) + " | " +
                                                    library_real_text(s->taper_angle * kDegreesPerRadian) + " | " +
                                                    library_real_text(s->corner_radius));
  // Callers that do not need the comparison may pass null.
  if (unchanged) *unchanged = library_lines_unchanged(stored, edit.lines);
  return edit;
}

}  // namespace host::cam
