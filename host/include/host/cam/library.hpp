// The CAM core's libraries: records in a library database, reached through a
// library interpreter (a Tcl interpreter of the output manager,
// host/tcl/zad_tcl.hpp), which runs queries over the database with its
// variables (the machine mode filters the records); the cut-method library's
// interpreter; and the host's library search-result dialog. The session's
// other library interpreters are in host/cam/session_interpreters.hpp.
//
// A library's records come either from the host (the cut-method library's
// records, filled by tests and the demo) or from a record file that the
// interpreter reads when its database is opened: one record per line,
// written as a Tcl list whose first element is the record's library
// reference; blank lines and lines starting with "#" are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/table_cells.hpp"
#include "host/tcl/zad_tcl.hpp"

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
inline constexpr int LIB_kBadRecordFile = 1270003;  // a record file line that is no record

struct LIB_database_s;
struct LIB_query_s;

// A query's result: one row of texts per record found.
struct LIB_result_s {
  std::vector<std::vector<std::string>> rows;
};

// Tcl variable of a library interpreter that holds the records read from
// its record file (a list of records, each a list of texts).
inline constexpr const char* LIB_kRecordsVariable = "library_records";

// A library interpreter: its variables (set_variable, ask_variable) are Tcl
// variables.
class LIB_interpreter_s : public ZAD_TCL {
 public:
  LIB_interpreter_s();
  ~LIB_interpreter_s() override;

  // Opens the library database. A record file is read again at each
  // opening, its records loaded into the interpreter's LIB_kRecordsVariable.
  // Raises host::Error: LIB_kNoDatabase when the database cannot be opened
  // (no records, an unreadable file), LIB_kBadRecordFile naming the file and
  // line of a line that is not a Tcl list or has no library reference.
  LIB_database_s* ask_database();
  // Runs the query over the database with the interpreter's variables.
  std::unique_ptr<LIB_result_s> run_query(LIB_database_s* database, const LIB_query_s* query);

  // Host side: where the records come from (the last call decides).
  void set_records(std::vector<host::cam::LibraryRecord>* records);  // held by the host
  void set_record_file(std::string path);
  // Host side: the next opening fails with this coded error (0: none).
  void fail_next_open(int code) { failure_ = code; }

 private:
  std::vector<host::cam::LibraryRecord>* records_ = nullptr;
  std::string record_file_;
  int failure_ = 0;
  std::unique_ptr<LIB_database_s> database_;
};

// The cut-method library interpreter of the current CAM session.
LIB_interpreter_s* CAM_ask_cut_method_interpreter();
void LIB_free_query(LIB_query_s* query);
// Whether a record's fields (the first is field [1]) satisfy the query.
bool LIB_query_matches(const LIB_query_s* query, const std::vector<std::string>& fields);
struct LIB_query_deleter {
  void operator()(LIB_query_s* query) const { LIB_free_query(query); }
};
using LIB_query_ptr = std::unique_ptr<LIB_query_s, LIB_query_deleter>;

namespace ZQS {
class QRY_trans;
class QRY_transFactory {
 public:
  // A transient query of the library's query language: "[n] == [m]"
  // compares two fields of a record ("[1] == [1]" selects every record);
  // raises host::Error (LIB_kQuerySyntax) otherwise.
  static LIB_query_ptr transient_query(const char* text);
  // A transient query of the full query language (host/cam/library_db.hpp)
  // for parsing; the context is unused (null).
  static std::unique_ptr<QRY_trans> transient_query(const char* text, const void* context);
};
}  // namespace ZQS

// A memory pool of the library interface, named, holding the tables made in
// it until it is deleted (the pool's destructor).
struct ui_lib_table_s {
  std::vector<std::string> headers;             // one per column
  UI_LIB_cells cells;                           // rows x columns
};
class UI_LIB_pool_s {
 public:
  explicit UI_LIB_pool_s(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<std::unique_ptr<ui_lib_table_s>>& tables() { return tables_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<ui_lib_table_s>> tables_;
};
// A table of empty cells in the pool (rows and columns each at most
// UI_LIB_kMaxTableCells; more, fewer than 0, or no pool: null).
inline constexpr int UI_LIB_kMaxTableCells = 1 << 20;
ui_lib_table_s* UI_LIB_alloc_table(UI_LIB_pool_s* pool, int rows, int columns);
// Writes a cell (row -1: the column's header). Answers 0, or 1 for a cell
// the table does not have (nothing written).
int UI_LIB_write_string_to_table(ui_lib_table_s* table, int row, int column, const std::string& text);

// The search-result dialog: the rows in a list (its label `list_label`)
// with the prompt as cue, each row's texts followed by its cells of the
// extra columns (a non-empty cell as "<header>: <cell>"), joined by two
// blanks. With `multiple` the user may choose several rows, else the first
// chosen counts. Choosing rows calls the preview callback with the library
// reference of the first one (`librefs`, one per row) and its client data.
using UI_LIB_preview_fn = void (*)(const std::string& libref, void* client_data);
struct UI_LIB_search_res_data_s {
  const LIB_result_s* result = nullptr;
  std::vector<std::string> librefs;
  std::string prompt;
  std::string list_label = "Records";
  bool multiple = false;
  UI_LIB_preview_fn preview = nullptr;
  void* preview_client = nullptr;
  const ui_lib_table_s* extra = nullptr;  // as many rows as the result, or none
};
// Answers -2 with the chosen rows (ascending), or the dialog's other answer
// with none.
int UI_LIB_search_res_dialog(const UI_LIB_search_res_data_s& data, std::vector<int>* chosen);
// The same for a result alone: list "Records", one row chosen.
int UI_LIB_search_res_dialog(const LIB_result_s& result, const char* message, int max_selections,
                             std::vector<int>* chosen);

// The message of an error code of the library; `fallback` for other codes.
std::string LIB_decode_error(int code, const std::string& fallback);
