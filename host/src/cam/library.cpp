/*
 * Loads library records, selects those in which two fields hold the same text, and lets the user
 * pick from the result. Records come from a vector in memory or from a file whose lines the
 * interpreter splits as Tcl lists; setting one source drops the other. The usual path is
 * ask_database, then a query made by transient_query, then run_query, whose rows the search dialog
 * shows. The cut method interpreter lives in the context state and starts out on the records kept
 * beside it.
 */
#include "host/cam/library.hpp"

#include <cctype>
#include <optional>
#include <sstream>
#include <utility>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/toolkit/dialog.hpp"

struct LIB_database_s {
  // Points either at a vector owned by someone else or at loaded below, so it is not to be
  // deleted.
  std::vector<host::cam::LibraryRecord>* records = nullptr;
  std::vector<host::cam::LibraryRecord> loaded;  // read from the record file
};

// Both numbers count fields from 1.
struct LIB_query_s {
  int left = 0;
  int right = 0;
};

namespace {

constexpr const char* kAllModes = "ALL";

struct LibraryState {
  std::vector<host::cam::LibraryRecord> records;
  LIB_interpreter_s interpreter;
  // The interpreter keeps the address of records, so this state must not be copied or moved.
  // Declaring records first also makes it outlive the interpreter.
  LibraryState() { interpreter.set_records(&records); }
};

LibraryState& library_state() { return host::context().slot<LibraryState>(); }

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  // A blank line has no first character to cut from, and substr would throw on npos. For "  a b "
  // the ends are 2 and 4, so 3 characters are kept.
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The records of a record file, each line parsed by the interpreter as a Tcl list.
std::vector<std::vector<std::string>> read_record_file(ZAD_TCL& interpreter, const std::string& path) {
  host::FileReadProblem problem;
  const std::optional<std::string> whole = host::read_whole_file(path, &problem);
  // A refused file brings its own reason, while other failures get the general text below. Both
  // raise the same code.
  if (problem.refused())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "the record file \"" + path + "\" " + problem.text);
  if (!whole) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "the record file \"" + path + "\" cannot be read");
  std::istringstream in(*whole);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  // Skipped blank and comment lines are counted too, so the number in an error message matches the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::string where = path + " line " + std::to_string(number) + ": ";
    std::vector<std::string> fields;
    try {
      fields = interpreter.split_list(text);
    } catch (const host::Error& e) {
      // A list syntax error is raised again under the record file code, with the path and line
      // number in front of the interpreter's message.
      ERROR_raise(LIB_kBadRecordFile, __FILE__, __LINE__, where + e.message());
    }
    if (fields.empty() || fields.front().empty())
      ERROR_raise(LIB_kBadRecordFile, __FILE__, __LINE__, where + "the record has no library reference");
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The highest field number a query may name: far more fields than any
// record has, and small enough that reading it cannot overflow.
constexpr int kMostField = 999999;

// "[n]": the field number, or -1 (also for a number above kMostField).
int field_of(const std::string& text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '[') return -1;
  std::size_t close = text.find(']', at);
  // Without a closing bracket, or with nothing between the brackets, there is no number to read.
  if (close == std::string::npos || close == at + 1) return -1;
  int n = 0;
  for (std::size_t i = at + 1; i < close; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    n = n * 10 + (text[i] - '0');
    // Tested after each digit, so n is at most 999999 before the next step and can reach no more
    // than 9999999, well inside an int.
    if (n > kMostField) return -1;
  }
  // The position passes the bracket only on success; a failed read moves it over leading spaces at
  // most.
  at = close + 1;
  return n;
}

std::string field_text(const host::cam::LibraryRecord& record, int field) {
  // A field the record lacks reads as empty text, so it equals an empty field or another one that
  // is lacking.
  if (field < 1 || field > static_cast<int>(record.texts.size())) return {};
  return record.texts[field - 1];
}

}  // namespace

namespace host::cam {

std::vector<LibraryRecord>& cut_method_records() { return library_state().records; }
void fail_cut_method_library(int code) { library_state().interpreter.fail_next_open(code); }

}  // namespace host::cam

LIB_interpreter_s::LIB_interpreter_s() : database_(std::make_unique<LIB_database_s>()) {}
LIB_interpreter_s::~LIB_interpreter_s() = default;

// The vector is borrowed, so it must stay alive as long as this interpreter may open it.
void LIB_interpreter_s::set_records(std::vector<host::cam::LibraryRecord>* records) {
  records_ = records;
  record_file_.clear();
}

void LIB_interpreter_s::set_record_file(std::string path) {
  record_file_ = std::move(path);
  records_ = nullptr;
}

LIB_database_s* LIB_interpreter_s::ask_database() {
  if (failure_) {
    // The failure is taken and reset in one step before the raise, so only the next open fails.
    int code = std::exchange(failure_, 0);
    ERROR_raise(code, __FILE__, __LINE__, LIB_decode_error(code, "library error " + std::to_string(code)));
  }
  if (records_) {
    // The database refers to the live vector, so records added later are seen without opening it
    // again.
    database_->records = records_;
    return database_.get();
  }
  if (record_file_.empty())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, LIB_decode_error(LIB_kNoDatabase, ""));
  // The records live in the interpreter; the database reads them back from there.
  set_list_variable(LIB_kRecordsVariable, read_record_file(*this, record_file_));
  // The file is read again on each open and the same database object is refilled, so do not hold
  // references to its records across opens.
  database_->loaded.clear();
  // File records carry no machine mode of their own. Tagging them with kAllModes lets them through
  // whatever mode is set.
  for (auto& texts : ask_list_variable(LIB_kRecordsVariable))
    database_->loaded.push_back({std::move(texts), kAllModes});
  database_->records = &database_->loaded;
  return database_.get();
}

std::unique_ptr<LIB_result_s> LIB_interpreter_s::run_query(LIB_database_s* database, const LIB_query_s* query) {
  auto result = std::make_unique<LIB_result_s>();
  // A missing database or query gives an empty result, not an error, so callers can always read
  // rows.
  if (!database || !database->records || !query) return result;
  std::string mode = ask_variable("machine_mode");
  for (const auto& record : *database->records) {
    // With machine_mode set to "MILL", records marked "MILL" or "ALL" stay in; an unset mode or
    // "ALL" filters nothing.
    bool in_mode = mode.empty() || mode == kAllModes || record.machine_mode == kAllModes || record.machine_mode == mode;
    if (in_mode && field_text(record, query->left) == field_text(record, query->right))
      result->rows.push_back(record.texts);
  }
  return result;
}

LIB_interpreter_s* CAM_ask_cut_method_interpreter() { return &library_state().interpreter; }

// Accepts two bracketed field numbers joined by "==". In "[2] == [5]" the first read ends at 3,
// the operator is found at 4, and the second read ends at 10, the length of the text.
LIB_query_ptr ZQS::QRY_transFactory::transient_query(const char* text) {
  std::string t = text ? text : "";
  std::size_t at = 0;
  int left = field_of(t, at);
  while (at < t.size() && t[at] == ' ') ++at;
  bool equals = t.compare(at, 2, "==") == 0;
  // This may step past the end, as for "[2]", where it goes from 3 to 5. The position is then not
  // the text length, and the query is refused below.
  at += 2;
  int right = equals ? field_of(t, at) : -1;
  while (at < t.size() && t[at] == ' ') ++at;
  if (left < 0 || right < 0 || at != t.size())
    ERROR_raise(LIB_kQuerySyntax, __FILE__, __LINE__, LIB_decode_error(LIB_kQuerySyntax, "") + ": " + t);
  return LIB_query_ptr(new LIB_query_s{left, right});
}

void LIB_free_query(LIB_query_s* query) { delete query; }

bool LIB_query_matches(const LIB_query_s* query, const std::vector<std::string>& fields) {
  if (!query) return false;
  // Follows the same rule as field_text, so a query gives the same answer here as in run_query,
  // apart from the machine mode.
  const auto field = [&](int n) { return n >= 1 && n <= static_cast<int>(fields.size()) ? fields[n - 1] : std::string(); };
  return field(query->left) == field(query->right);
}

ui_lib_table_s* UI_LIB_alloc_table(UI_LIB_pool_s* pool, int rows, int columns) {
  // Each side is capped as well as the product, since a table with zero rows would pass the
  // product test with any number of columns. The product is formed in long long so that it cannot
  // overflow.
  if (!pool || rows < 0 || columns < 0 || rows > UI_LIB_kMaxTableCells || columns > UI_LIB_kMaxTableCells ||
      static_cast<long long>(rows) * columns > UI_LIB_kMaxTableCells)
    return nullptr;
  auto table = std::make_unique<ui_lib_table_s>();
  table->headers.resize(static_cast<std::size_t>(columns));
  table->cells.assign(static_cast<std::size_t>(rows), static_cast<std::size_t>(columns));
  // The pool owns the table, so callers must not free the pointer. It stays valid when more tables
  // are added, because the pool holds them by pointer.
  pool->tables().push_back(std::move(table));
  return pool->tables().back().get();
}

int UI_LIB_write_string_to_table(ui_lib_table_s* table, int row, int column, const std::string& text) {
  // Row -1 addresses the headers and rows from 0 the cells. A position outside the table returns 1
  // and writes nothing.
  if (!table || column < 0 || static_cast<std::size_t>(column) >= table->headers.size() || row < -1 ||
      (row >= 0 && static_cast<std::size_t>(row) >= table->cells.size()))
    return 1;
  if (row == -1)
    table->headers[static_cast<std::size_t>(column)] = text;
  else
    table->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  return 0;
}

namespace {

// Carries the caller's data into the dialog hooks and the chosen rows back out.
struct ResultDialogRun {
  const UI_LIB_search_res_data_s* data = nullptr;
  std::vector<int> rows;
};

// The OK hook reads the rows chosen (the list's bound value keeps one row only).
int search_res_take_rows(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* run = static_cast<ResultDialogRun*>(client_data);
  MT_list_query_s* query = nullptr;
  // Item 0 is the result list, so this index must follow the order in which the dialog sets up its
  // items.
  if (mtQueryList(cb->dialog, 0, &query) == 0 && query) run->rows = query->selected;
  mtFreeListQuery(query);
  return 1;
}

// Choosing rows previews the first one chosen.
int search_res_preview(DLG_cb_data_s*, void* client_data, MT_call_data_s* call) {
  auto* run = static_cast<ResultDialogRun*>(client_data);
  const UI_LIB_search_res_data_s& data = *run->data;
  // The value is a row of the list, which may hold more rows than there are library references; a
  // row without one has no preview.
  if (!call || call->int_value < 0 || static_cast<std::size_t>(call->int_value) >= data.librefs.size()) return 0;
  data.preview(data.librefs[static_cast<std::size_t>(call->int_value)], data.preview_client);
  return 0;
}

}  // namespace

int UI_LIB_search_res_dialog(const UI_LIB_search_res_data_s& data, std::vector<int>* chosen) {
  if (chosen) chosen->clear();
  // The hooks receive the address of this local, so it has to live until mtDialogExtended returns.
  ResultDialogRun run;
  run.data = &data;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_LIST, data.list_label.c_str());
  const std::size_t rows = data.result ? data.result->rows.size() : 0;
  for (std::size_t r = 0; r < rows; ++r) {
    std::string line;
    // The separator goes in only once the line has text, so fields "A" and "12" give "A  12" and
    // empty leading fields add no indent.
    for (const auto& text : data.result->rows[r]) line += (line.empty() ? "" : "  ") + text;
    if (data.extra && r < data.extra->cells.size()) {
      const auto& cells = data.extra->cells[r];
      // Only filled cells are shown, each after its header. The headers must be at least as wide
      // as the row, as UI_LIB_alloc_table makes them.
      for (std::size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].empty()) line += "  " + data.extra->headers[c] + ": " + cells[c];
    }
    items[0].options.push_back(line);
  }
  if (data.preview) items[0].callbacks.push_back({MT_REASON_VALUE_CHANGED, search_res_preview, &run});
  MT_initialize_item(&items[1], MT_KIND_OK_HOOK, "");
  items[1].dialog_fn = search_res_take_rows;
  items[1].dialog_client = &run;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(data.prompt.c_str(), "Search Result", 2, items, &attrs);
  // On any other answer the caller's list stays empty, because it was cleared at the start.
  if (answer != MT_ANSWER_OK) return answer;
  if (chosen) {
    // Rows outside the result are dropped. Without multiple choice the first valid row is kept, so
    // 4 and 2 chosen in that order give just 4.
    for (int row : run.rows) {
      if (row < 0 || static_cast<std::size_t>(row) >= rows) continue;
      chosen->push_back(row);
      if (!data.multiple) break;
    }
  }
  return answer;
}

int UI_LIB_search_res_dialog(const LIB_result_s& result, const char* message, int /*max_selections*/,
                             std::vector<int>* chosen) {
  UI_LIB_search_res_data_s data;
  data.result = &result;
  data.prompt = message ? message : "";
  return UI_LIB_search_res_dialog(data, chosen);
}

// The fallback serves codes without a text of their own: for such a code 7, ask_database passes
// "library error 7" and gets it back.
std::string LIB_decode_error(int code, const std::string& fallback) {
  switch (code) {
    case LIB_kNoDatabase: return "The library database cannot be opened";
    case LIB_kQuerySyntax: return "The library query is not valid";
    case LIB_kBadRecordFile: return "The library record file is not valid";
    default: return fallback;
  }
}
