// The library layer's services for the machining-data editor
// (host/cam/machining_data_io.hpp).
#include "host/cam/machining_data_io.hpp"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "adapters.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

// What a library object opened by its definition file keeps besides itself.
struct DefinitionLibrary {
  std::string definition_file;
  std::string data_file;
  std::string first_class;
  // Only the number of names matters when data is loaded: it is the most values a record may have.
  std::vector<std::string> columns;
};

struct CuttingValues {
  double length = 0.0;
  int flutes = 0;
};

struct MachiningDataIoState {
  // Keyed by address without owning the library, so an entry must be erased when its library goes
  // away; otherwise a later library at the same address would pick up these files.
  std::map<const ZQS::DBC*, DefinitionLibrary> definitions;
  // Keyed by library reference, the same text that DBC_load_tool_record looks up.
  std::map<std::string, CuttingValues> cutting;
};
MachiningDataIoState& machining_data_io_state() { return host::context().slot<MachiningDataIoState>(); }

// Carriage returns count as blanks, so lines ending in CR LF parse like those ending in LF. Text
// of blanks alone gives an empty string.
std::string io_trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

[[noreturn]] void io_bad_line(const std::string& where, int line, const std::string& why) {
  ERROR_raise(LIB_kBadRecordFile, __FILE__, __LINE__,
              "The library file " + where + " line " + std::to_string(line) + ": " + why);
}

std::string io_read_file(const std::string& path, const char* what) {
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(path, &problem);
  // A refused read is reported first because it carries its own reason; the plain message below
  // covers a missing result without one.
  if (problem.refused()) ERROR_raise(host::kFileError, __FILE__, __LINE__, std::string("The ") + what + " " + path + " " + problem.text);
  if (!text) ERROR_raise(host::kFileError, __FILE__, __LINE__, std::string("Cannot read the ") + what + " " + path);
  return *text;
}

// The records of a data file: one row per "DATA | v1 | v2 ..." line, in the
// columns given (fewer values leave the rest empty; a final bar has no value
// after it).
std::vector<std::vector<std::string>> io_data_rows(const std::string& text, const std::string& where,
                                                   std::size_t columns) {
  std::vector<std::vector<std::string>> rows;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = io_trim(text.substr(start, end - start));
    // When the last line has no newline, end is the text size, so start moves past it and the loop
    // stops.
    start = end + 1;
    // Blank and # lines are counted too, so the number in an error message matches the line in the
    // file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // This tests only the first four characters; a line such as "DATABASE | 5" passes here and is
    // rejected below, because "BASE" stands between DATA and the first bar.
    if (line.compare(0, 4, "DATA") != 0) io_bad_line(where, number, "a line that is no \"DATA | value | value ...\" record");
    std::size_t bar = line.find('|');
    if (bar == std::string::npos || !io_trim(line.substr(4, bar - 4)).empty())
      io_bad_line(where, number, "a record line is \"DATA | value | value ...\"");
    // The row starts at full width with empty strings, so with three columns "DATA | a" gives a
    // and two empty values.
    std::vector<std::string> row(columns);
    std::size_t column = 0;
    while (bar != std::string::npos) {
      const std::size_t next = line.find('|', bar + 1);
      const std::string value = io_trim(line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
      // An empty value counts unless it is the last one: "DATA | a | | b" fills three columns with
      // the middle one empty, while "DATA | a |" fills just one.
      if (next != std::string::npos || !value.empty()) {
        if (column >= columns)
          io_bad_line(where, number, "more values than the " + std::to_string(columns) + " columns");
        row[column++] = value;
      }
      bar = next;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Accepts the file error and codes 1270000 to 1279999, the failures that store_data_libraries
// translates into update codes.
bool io_is_library_failure(int code) {
  return code == host::kFileError || (code >= 1270000 && code < 1280000);
}

}  // namespace

namespace host::cam {

// Stores all the pairs in one call and turns library failures into the editor's update codes,
// keeping the original message. A file error becomes LIB_kUpdateWriteFailed, for example, and a
// library code with no case of its own becomes LIB_kUpdateRefused.
void store_data_libraries(const std::vector<std::pair<ZQS::DBC*, const ZQS::RSET*>>& stores) {
  try {
    ZQS::DBC_store_together(stores);
  } catch (const host::Error& error) {
    // Errors of other kinds pass on unchanged, with their own code.
    if (!io_is_library_failure(error.code())) throw;
    const int code = error.code() == host::kFileError   ? LIB_kUpdateWriteFailed
                     : error.code() == LIB_kBadValue     ? LIB_kUpdateBadValue
                     : error.code() == LIB_kNoDatabase   ? LIB_kUpdateNotStorable
                                                         : LIB_kUpdateRefused;
    ERROR_raise(code, __FILE__, __LINE__, error.message());
  }
}

// Builds a library from its definition alone; the data file is just remembered here and is not
// read until DBC_run_procedure runs "init_db". The caller owns the result.
std::unique_ptr<ZQS::DBC> open_definition_library(const std::string& definition_file, const std::string& data_file) {
  const std::string text = io_read_file(definition_file, "definition file");
  std::unique_ptr<ZQS::DBC> library = read_data_library(text, definition_file);
  const std::vector<ZQS::DBC_class_s*> classes = library->classes();
  if (classes.empty())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "The definition file " + definition_file + " defines no class");
  // Records are refused here because they are to come from the data file, through set_table_rows.
  if (const auto* tables = library->tables())
    for (const ZQS::DBC::TableRows& table : *tables)
      if (!table.rows.empty())
        ERROR_raise(LIB_kBadRecordFile, __FILE__, __LINE__,
                    "The definition file " + definition_file + " holds records; they belong in the data file");
  // Just the first class is kept, so the data file's rows go to that class and follow its
  // attributes.
  DefinitionLibrary kept{definition_file, data_file, library->ask_class_name(classes.front()),
                         library->ask_attribute_names(classes.front())};
  // Registered after every check, so a refused definition file leaves no entry behind for a
  // library that is about to be destroyed.
  machining_data_io_state().definitions[library.get()] = std::move(kept);
  return library;
}

// Does nothing when the host context is already gone, since the entries live in it, or when the
// library was not opened from a definition file.
void forget_definition_library(const ZQS::DBC* dbc) {
  if (host::has_context()) machining_data_io_state().definitions.erase(dbc);
}

// A second call for the same reference replaces the earlier values.
void set_tool_cutting_values(const std::string& libref, double length, int flutes) {
  machining_data_io_state().cutting[libref] = CuttingValues{length, flutes};
}

}  // namespace host::cam

// A library opened from a definition file reports both paths; another one reports an empty
// definition and its own file as data. A null library gives two empty texts, and either output may
// be null.
void DBC_ask_source_texts(const ZQS::DBC* dbc, std::string* definition, std::string* data) {
  std::string first, second;
  if (dbc) {
    const auto& definitions = machining_data_io_state().definitions;
    const auto found = definitions.find(dbc);
    if (found != definitions.end()) {
      first = found->second.definition_file;
      second = found->second.data_file;
    } else {
      second = dbc->file();
    }
  }
  if (definition) *definition = first;
  if (data) *data = second;
}

void DBC_run_procedure(ZQS::DBC* dbc, const char* name) {
  const std::string procedure = name ? name : "";
  auto& definitions = machining_data_io_state().definitions;
  const auto found = dbc ? definitions.find(dbc) : definitions.end();
  // "init_db" is the one procedure known, and it needs a library registered by
  // open_definition_library.
  if (found == definitions.end() || procedure != "init_db")
    ERROR_raise(LIB_kNoProcedure, __FILE__, __LINE__, "The library has no procedure \"" + procedure + "\"");
  int override_flag = 0;
  std::string data_file = found->second.data_file;
  // The library's own variables can redirect the load: with dat_file_override set to 1,
  // dat_file_name replaces the remembered path.
  if (dbc->ask_int_variable("dat_file_override", &override_flag) == 0 && override_flag == 1) {
    // Cleared first so that an override without a file name ends in the error below instead of
    // quietly loading the remembered file.
    data_file.clear();
    dbc->ask_text_variable("dat_file_name", &data_file);
  }
  if (data_file.empty()) ERROR_raise(host::kFileError, __FILE__, __LINE__, "No data file is named for the library");
  const std::string text = io_read_file(data_file, "data file");
  // The rows are parsed before set_table_rows is entered, so a bad line raises while the table
  // still has its former contents.
  dbc->set_table_rows(found->second.first_class, io_data_rows(text, data_file, found->second.columns.size()));
}

void DBC_load_tool_record(ZQS::DBC* tool_database, const char* libref, const char* /*second*/) {
  if (!tool_database) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "There is no tool library");
  // Blanked before the lookup, so an unknown reference, or a tool without cutting values, does not
  // leave the previous tool's numbers in place.
  for (const char* variable : {"cutter_diameter(0)", "cutter_height(0)", "cutter_num_flutes(0)"})
    tool_database->set_text_variable(variable, "");
  const std::string reference = libref ? libref : "";
  const TLIB_record_s* record = TLIB_find_record(reference);
  if (!record)
    ERROR_raise(TLIB_kUnknownEntry, __FILE__, __LINE__, "The tool library has no record " + reference);
  // A record with units 1 has its diameter divided by 25.4, so 50.8 is passed on as 2; other
  // records pass theirs unchanged.
  tool_database->set_text_variable("cutter_diameter(0)",
                                   host::real_text(record->units == 1 ? record->diameter / 25.4 : record->diameter));
  const auto& cutting = machining_data_io_state().cutting;
  // Height and flute count come from set_tool_cutting_values, not from the record, and stay blank
  // when none were given for this reference.
  if (const auto found = cutting.find(reference); found != cutting.end()) {
    tool_database->set_text_variable("cutter_height(0)", host::real_text(found->second.length));
    tool_database->set_int_variable("cutter_num_flutes(0)", found->second.flutes);
  }
}
