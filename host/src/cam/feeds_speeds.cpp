/*
 * Keeps named feeds and speeds definitions and registered databases in per-context state, and
 * opens databases, queries and results on them. A caller looks up a definition's file names, has
 * the factory build a DBC from them, and makes that DBC current before creating a query. Running
 * the query yields a result whose cells are read as text. Databases, queries and results each go
 * back through their own destroy function, which lowers the matching open count in the shared log.
 */
#include "host/cam/feeds_speeds.hpp"

#include <map>
#include <utility>

#include "host/cam/machining_data_io.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

struct Database {
  std::vector<ZQS::DBC::ClassDef> classes;
  std::vector<ZQS::DBC_record_s> records;
};

struct FeedsSpeedsState {
  std::map<std::string, host::cam::FeedsSpeedsDefinition> definitions;
  // Keyed by library file and definition file together, matched as exact text.
  std::map<std::pair<std::string, std::string>, Database> databases;
  // Not owned here: this is the pointer last given to FEEDSPD_lib_set_dbc, and new queries are
  // built on it.
  ZQS::DBC* current = nullptr;
  host::cam::FeedsSpeedsLog log;
};

FeedsSpeedsState& feeds_speeds_state() { return host::context().slot<FeedsSpeedsState>(); }

}  // namespace

int CAM_feeds_speeds_definition(const char* name, std::string* library_file, std::string* definition_file,
                                std::string* table_name, int* unused_1, int* unused_2, int* has_table) {
  if (unused_1) *unused_1 = 0;
  if (unused_2) *unused_2 = 0;
  if (has_table) *has_table = 0;
  const auto& definitions = feeds_speeds_state().definitions;
  // A null name counts as unknown. The int outputs are already zeroed by then, but the string
  // outputs keep what the caller had in them.
  const auto at = name ? definitions.find(name) : definitions.end();
  if (at == definitions.end()) return 0;
  if (library_file) *library_file = at->second.library_file;
  if (definition_file) *definition_file = at->second.definition_file;
  if (table_name) *table_name = at->second.table_name;
  if (has_table) *has_table = at->second.table_name.empty() ? 0 : 1;
  return 1;
}

ZQS::DBC* ZQS::DBCFactory::object(const char* library_file, const char* definition_file) {
  if (!library_file || !definition_file) return nullptr;
  FeedsSpeedsState& state = feeds_speeds_state();
  const auto at = state.databases.find({library_file, definition_file});
  if (at == state.databases.end()) {
    // Not registered: a definition file (".def") read as data, its data
    // file the second text (host/cam/machining_data_io.hpp).
    const std::string first = library_file;
    // The length is tested first because size() - 4 would wrap for shorter text. A bare ".def" is
    // refused too, its size being exactly 4, while "a.def" passes.
    if (first.size() <= 4 || first.compare(first.size() - 4, 4, ".def") != 0) return nullptr;
    DBC* dbc = host::cam::open_definition_library(first, definition_file).release();
    ++state.log.databases_open;
    return dbc;
  }
  auto* dbc = new DBC(at->second.classes);
  dbc->set_records(at->second.records);
  ++state.log.databases_open;
  return dbc;
}

void ZQS::DBCFactory::destroy(DBC* dbc) {
  if (!dbc) return;
  --feeds_speeds_state().log.databases_open;
  host::cam::forget_definition_library(dbc);
  delete dbc;
}

void FEEDSPD_lib_set_dbc(ZQS::DBC* dbc) { feeds_speeds_state().current = dbc; }
ZQS::DBC* FEEDSPD_lib_ask_dbc() { return feeds_speeds_state().current; }

// A bad row, a null or unknown column and a stored empty value all answer an empty string, so
// callers cannot tell them apart.
std::string FEEDSPD_result_s::text(int row, const char* column) const {
  if (row < 0 || row >= row_count() || !column) return {};
  const auto& values = rows[static_cast<std::size_t>(row)].values;
  const auto at = values.find(column);
  return at == values.end() ? std::string() : at->second;
}

void FEEDSPD_result_destroy(FEEDSPD_result_s* result) {
  if (!result) return;
  --feeds_speeds_state().log.results_open;
  delete result;
}

FEEDSPD_result_s* FEEDSPD_query_s::run(const ZQS::DBC_class_s* cls) const {
  if (!dbc_) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "the query has no feeds and speeds database");
  FeedsSpeedsState& state = feeds_speeds_state();
  // Logged before the query runs, so the text stays in the log even if run_query throws;
  // results_open rises only once there is a result to hand over.
  state.log.query_texts.push_back(text_);
  auto result = std::make_unique<FEEDSPD_result_s>();
  result->rows = dbc_->run_query(cls, text_, "");
  ++state.log.results_open;
  return result.release();
}

FEEDSPD_query_s* FEEDSPD_qry_create() {
  FeedsSpeedsState& state = feeds_speeds_state();
  if (!state.current) return nullptr;
  ++state.log.queries_open;
  return new FEEDSPD_query_s(state.current);
}

void FEEDSPD_qry_destroy(FEEDSPD_query_s* query) {
  if (!query) return;
  --feeds_speeds_state().log.queries_open;
  delete query;
}

namespace host::cam {

// An empty optional removes the name, and removing an unknown name does nothing.
void set_feeds_speeds_definition(const std::string& name, std::optional<FeedsSpeedsDefinition> definition) {
  auto& definitions = feeds_speeds_state().definitions;
  if (definition)
    definitions[name] = std::move(*definition);
  else
    definitions.erase(name);
}

// Registering the same pair of files again replaces the earlier classes and records.
void register_library_database(const std::string& library_file, const std::string& definition_file,
                               std::vector<ZQS::DBC::ClassDef> classes, std::vector<ZQS::DBC_record_s> records) {
  feeds_speeds_state().databases[{library_file, definition_file}] = Database{std::move(classes), std::move(records)};
}

const FeedsSpeedsLog& feeds_speeds_log() { return feeds_speeds_state().log; }

}  // namespace host::cam
