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
  std::vector<host::cam::LibraryRecord>* records = nullptr;
  std::vector<host::cam::LibraryRecord> loaded;  // read from the record file
};

struct LIB_query_s {
  int left = 0;
  int right = 0;
};

namespace {

constexpr const char* kAllModes = "ALL";

struct LibraryState {
  std::vector<host::cam::LibraryRecord> records;
  LIB_interpreter_s interpreter;
  LibraryState() { interpreter.set_records(&records); }
};

LibraryState& library_state() { return host::context().slot<LibraryState>(); }

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The records of a record file, each line parsed by the interpreter as a Tcl list.
std::vector<std::vector<std::string>> read_record_file(ZAD_TCL& interpreter, const std::string& path) {
  host::FileReadProblem problem;
  const std::optional<std::string> whole = host::read_whole_file(path, &problem);
  if (problem.refused())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "the record file \"" + path + "\" " + problem.text);
  if (!whole) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "the record file \"" + path + "\" cannot be read");
  std::istringstream in(*whole);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::string where = path + " line " + std::to_string(number) + ": ";
    std::vector<std::string> fields;
    try {
      fields = interpreter.split_list(text);
    } catch (const host::Error& e) {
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
  if (close == std::string::npos || close == at + 1) return -1;
  int n = 0;
  for (std::size_t i = at + 1; i < close; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    n = n * 10 + (text[i] - '0');
    if (n > kMostField) return -1;
  }
  at = close + 1;
  return n;
}

std::string field_text(const host::cam::LibraryRecord& record, int field) {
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
    int code = std::exchange(failure_, 0);
    ERROR_raise(code, __FILE__, __LINE__, LIB_decode_error(code, "library error " + std::to_string(code)));
  }
  if (records_) {
    database_->records = records_;
    return database_.get();
  }
  if (record_file_.empty())
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, LIB_decode_error(LIB_kNoDatabase, ""));
  // The records live in the interpreter; the database reads them back from there.
  set_list_variable(LIB_kRecordsVariable, read_record_file(*this, record_file_));
  database_->loaded.clear();
  for (auto& texts : ask_list_variable(LIB_kRecordsVariable))
    database_->loaded.push_back({std::move(texts), kAllModes});
  database_->records = &database_->loaded;
  return database_.get();
}

std::unique_ptr<LIB_result_s> LIB_interpreter_s::run_query(LIB_database_s* database, const LIB_query_s* query) {
  auto result = std::make_unique<LIB_result_s>();
  if (!database || !database->records || !query) return result;
  std::string mode = ask_variable("machine_mode");
  for (const auto& record : *database->records) {
    bool in_mode = mode.empty() || mode == kAllModes || record.machine_mode == kAllModes || record.machine_mode == mode;
    if (in_mode && field_text(record, query->left) == field_text(record, query->right))
      result->rows.push_back(record.texts);
  }
  return result;
}

LIB_interpreter_s* CAM_ask_cut_method_interpreter() { return &library_state().interpreter; }

LIB_query_ptr ZQS::QRY_transFactory::transient_query(const char* text) {
  std::string t = text ? text : "";
  std::size_t at = 0;
  int left = field_of(t, at);
  while (at < t.size() && t[at] == ' ') ++at;
  bool equals = t.compare(at, 2, "==") == 0;
  at += 2;
  int right = equals ? field_of(t, at) : -1;
  while (at < t.size() && t[at] == ' ') ++at;
  if (left < 0 || right < 0 || at != t.size())
    ERROR_raise(LIB_kQuerySyntax, __FILE__, __LINE__, LIB_decode_error(LIB_kQuerySyntax, "") + ": " + t);
  return LIB_query_ptr(new LIB_query_s{left, right});
}

void LIB_free_query(LIB_query_s* query) { delete query; }

int UI_LIB_search_res_dialog(const LIB_result_s& result, const char* message, int /*max_selections*/,
                             std::vector<int>* chosen) {
  if (chosen) chosen->clear();
  int selected = -1;
  MT_item_s list;
  MT_initialize_item(&list, MT_KIND_LIST, "Records");
  for (const auto& row : result.rows) {
    std::string line;
    for (const auto& text : row) line += (line.empty() ? "" : "  ") + text;
    list.options.push_back(line);
  }
  list.int_value = &selected;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = mtDialogExtended(message, "Search Result", 1, &list, &attrs);
  if (answer != MT_ANSWER_OK) return answer;
  if (chosen && selected >= 0) chosen->push_back(selected);
  return answer;
}

std::string LIB_decode_error(int code, const std::string& fallback) {
  switch (code) {
    case LIB_kNoDatabase: return "The library database cannot be opened";
    case LIB_kQuerySyntax: return "The library query is not valid";
    case LIB_kBadRecordFile: return "The library record file is not valid";
    default: return fallback;
  }
}
