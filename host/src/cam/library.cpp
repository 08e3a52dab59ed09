#include "host/cam/library.hpp"

#include <cctype>
#include <utility>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

struct LIB_database_s {
  std::vector<host::cam::LibraryRecord>* records = nullptr;
};

struct LIB_query_s {
  int left = 0;
  int right = 0;
};

namespace {

constexpr const char* kAllModes = "ALL";

struct LibraryState {
  std::vector<host::cam::LibraryRecord> records;
  int failure = 0;
  LIB_interpreter_s interpreter;
  LIB_database_s database;
};

LibraryState& state() { return host::context().slot<LibraryState>(); }

// "[n]": the field number, or -1.
int field_of(const std::string& text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '[') return -1;
  std::size_t close = text.find(']', at);
  if (close == std::string::npos || close == at + 1) return -1;
  int n = 0;
  for (std::size_t i = at + 1; i < close; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    n = n * 10 + (text[i] - '0');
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

std::vector<LibraryRecord>& cut_method_records() { return state().records; }
void fail_cut_method_library(int code) { state().failure = code; }

}  // namespace host::cam

LIB_database_s* LIB_interpreter_s::ask_database() {
  LibraryState& s = state();
  if (s.failure) {
    int code = std::exchange(s.failure, 0);
    ERROR_raise(code, __FILE__, __LINE__, LIB_decode_error(code, "library error " + std::to_string(code)));
  }
  s.database.records = &s.records;
  return &s.database;
}

void LIB_interpreter_s::set_variable(const std::string& name, const std::string& value) { variables_[name] = value; }

std::string LIB_interpreter_s::ask_variable(const std::string& name) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? std::string() : it->second;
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

LIB_interpreter_s* CAM_ask_cut_method_interpreter() { return &state().interpreter; }

LIB_query_ptr LIB_create_transient_query(const char* text) {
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

int LIB_display_search_result(const LIB_result_s& result, const char* message, int /*max_selections*/,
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
    default: return fallback;
  }
}
