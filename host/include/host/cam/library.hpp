// The CAM core's cut-method library: records in a library database, reached
// through the current CAM session's cut-method library interpreter, which
// runs queries over the database with its variables (the machine mode
// filters the records); and the host's library search-result dialog.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::cam {

// One record of the library: its texts, the first being its library reference.
struct LibraryRecord {
  std::vector<std::string> texts;
  std::string machine_mode;  // "MILL", "LATHE", "DRILL" or "ALL" (offered in every mode)
};

// The records the session's library database holds (filled by the host's tests and demo).
std::vector<LibraryRecord>& cut_method_records();
// Makes the next database access fail with a coded host error (0: no failure).
void fail_cut_method_library(int code);

}  // namespace host::cam

// Codes the library raises.
inline constexpr int LIB_kNoDatabase = 1270001;
inline constexpr int LIB_kQuerySyntax = 1270002;

struct LIB_database_s;
struct LIB_query_s;

// A query's result: one row of texts per record found.
struct LIB_result_s {
  std::vector<std::vector<std::string>> rows;
};

class LIB_interpreter_s {
 public:
  // Raises host::Error (LIB_kNoDatabase) when the database cannot be opened.
  LIB_database_s* ask_database();
  void set_variable(const std::string& name, const std::string& value);
  std::string ask_variable(const std::string& name) const;
  // Runs the query over the database with the interpreter's variables.
  std::unique_ptr<LIB_result_s> run_query(LIB_database_s* database, const LIB_query_s* query);

 private:
  std::map<std::string, std::string> variables_;
};

// The cut-method library interpreter of the current CAM session.
LIB_interpreter_s* CAM_ask_cut_method_interpreter();
// A transient query of the library's query language: "[n] == [m]" compares
// two fields of a record; raises host::Error (LIB_kQuerySyntax) otherwise.
void LIB_free_query(LIB_query_s* query);
struct LIB_query_deleter {
  void operator()(LIB_query_s* query) const { LIB_free_query(query); }
};
using LIB_query_ptr = std::unique_ptr<LIB_query_s, LIB_query_deleter>;
LIB_query_ptr LIB_create_transient_query(const char* text);

// The search-result dialog: the rows in a list with the message as cue; the
// user chooses a row (this stand-in offers one selection whatever the maximum). Answers -2 with the chosen rows
// (ascending), or the dialog's other answer with none.
int LIB_display_search_result(const LIB_result_s& result, const char* message, int max_selections,
                              std::vector<int>* chosen);

// The message of an error code of the library; `fallback` for other codes.
std::string LIB_decode_error(int code, const std::string& fallback);
