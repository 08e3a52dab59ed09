#include "tools/ui_mcd_import.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kLibraryDefaultName = "machining_data.dat";
constexpr const char* kLibraryTitle = "Import Machining Data Library";
// The library import's answer (OK) however it went.
constexpr int kLibraryImportDone = -2;

struct McdImportState {
  std::string text_filter = "*.csv";
};
McdImportState& ui_mcd_import_state() { return host::context().slot<McdImportState>(); }

struct ImportCounts {
  int processed = 0;
  int stored = 0;
  int duplicates = 0;
  int invalid = 0;
};

std::string_view import_trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n\v\f") - begin + 1);
}

bool import_zero(double value) { return std::fabs(value) <= UI_MCD_kTolerance; }

double import_real(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::string import_real_text(double value) {
  char out[512];
  std::snprintf(out, sizeof out, "%.*f", 6, std::isfinite(value) ? value : 0.0);
  return out;
}

// The common end of every imported record: a reference of its own (unless
// the source gave it one already), then the duplicate and validity rules.
void import_record(UI_MCD_record_s* record, const std::string& cut_method, const std::string& part_material,
                   const std::string& tool_material, ImportCounts& counts) {
  if (record->libref.empty() || !ui_mcd_libref_unique(record->libref, UI_MCD_MACH_DATA))
    record->libref = ui_mcd_new_libref(UI_MCD_MACH_DATA);
  const bool unique = ui_mcd_check_duplicate(*record, cut_method, part_material, tool_material);
  const bool valid = ui_mcd_values_valid(*record);
  if (unique && valid) {
    ui_mcd_add_to_group(record, cut_method, part_material, tool_material);
    ++counts.stored;
    return;
  }
  if (!unique) ++counts.duplicates;
  if (!valid) ++counts.invalid;
  ui_mcd_free_record(record);
}

// A new record with its diameter, length and stepover twins 0 and its
// percentages 0 (the library sources).
UI_MCD_record_s* zeroed_record() {
  UI_MCD_record_s* record = ui_mcd_new_record(false);
  for (std::string& percent : record->percents) percent = ui_mcd_percent_text("0");
  return record;
}

// One line of the text file (not a comment).
void import_text_line(std::string_view line, ImportCounts& counts) {
  ++counts.processed;
  const auto fields = ui_mcd_split_text_line(line);
  if (!fields[1] || !fields[2] || !fields[3]) return;
  UI_MCD_record_s* record = ui_mcd_new_record(false);
  record->libref = fields[0].value_or("");
  for (std::size_t k = 0; k < UI_MCD_kReals; ++k)
    record->reals[k] = ui_mcd_real_text(fields[4 + k].value_or("0"));
  for (std::size_t k = 0; k < UI_MCD_kPercents; ++k)
    record->percents[k] = ui_mcd_percent_text(fields[16 + k].value_or("0"));
  ui_mcd_fill_unit_twins(record);
  import_record(record, *fields[1], *fields[2], *fields[3], counts);
}

// An open text unit, closed on every way out.
class ImportUnit {
 public:
  explicit ImportUnit(int unit) : unit_(unit) {}
  ~ImportUnit() { CFI_close_file(&unit_); }
  ImportUnit(const ImportUnit&) = delete;
  ImportUnit& operator=(const ImportUnit&) = delete;
  bool next(std::string* line) { return CFI_read_line(&unit_, line) == 0; }

 private:
  int unit_;
};

// A library object made by the factory, destroyed on every way out.
struct ImportLibraryDeleter {
  void operator()(ZQS::DBC* dbc) const { ZQS::DBCFactory::destroy(dbc); }
};

void import_refuse(const std::vector<std::string>& lines) {
  mtErrorDialog(platform::translate(kLibraryTitle), lines);
}

}  // namespace

std::array<std::optional<std::string>, UI_MCD_kTextFields> ui_mcd_split_text_line(std::string_view line) {
  std::array<std::optional<std::string>, UI_MCD_kTextFields> fields;
  std::size_t start = 0;
  for (int k = 0; k < UI_MCD_kTextFields && start <= line.size(); ++k) {
    const std::size_t comma = line.find(',', start);
    const std::string_view raw = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Nothing between two commas (or before the first) is absent; white space alone is an empty text.
    if (!raw.empty()) fields[static_cast<std::size_t>(k)] = std::string(import_trim(raw));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string& ui_mcd_text_filter() { return ui_mcd_import_state().text_filter; }

int ui_mcd_import_text_file(UI_MCD_editor_s* /*editor*/) {
  std::string& filter = ui_mcd_text_filter();
  const std::string before = filter;
  std::string path;
  const int answer = MT_create_filebox("Select data file to import.", "Import text file", &filter, &path);
  if (answer != MT_ANSWER_OK) {
    if (answer == MT_ANSWER_CANCEL) filter = before;
    return UI_CAM_answer_of_toolkit(answer);
  }
  platform::WorkingIndicatorOn working;
  return ui_mcd_import_text_path(path);
}

int ui_mcd_import_text_path(const std::string& path) {
  const int mode = FM_READ, type = 0, flags = 0;
  int unit = 0, status = 0;
  CFI_open_file_try_lower_name(path.c_str(), &mode, &type, &flags, &unit, &status);
  if (status != 0) return status;
  ImportCounts counts;
  {
    ImportUnit file(unit);
    std::string line;
    while (file.next(&line)) {
      if (!line.empty() && line.front() == '#') continue;
      import_text_line(line, counts);
    }
  }
  ui_mcd_report_import(counts.processed, counts.stored, counts.duplicates, counts.invalid);
  return 0;
}

int ui_mcd_import_feeds_speeds(UI_MCD_editor_s* /*editor*/) {
  if (!ZID_arssion_ask_current()) return 1;
  ZQS::DBC* library = FEEDSPD_lib_ask_dbc();
  if (!library) return 1;
  const std::vector<ZQS::DBC_class_s*> classes = library->classes();
  if (classes.empty()) return 1;
  LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
  const std::unique_ptr<ZQS::RSET> result = library->query(classes.front(), every.get());
  if (!result || result->ask_num_rows() == 0) return 1;
  ImportCounts counts;
  {
    platform::WorkingIndicatorOn working;
    char cell[ZQS::RSET_kCellSize];
    const auto text = [&](int row, const char* keyword) -> std::optional<std::string> {
      if (result->ask_cell(row, keyword, cell) != 0) return std::nullopt;
      return std::string(cell);
    };
    const std::pair<int, const char*> copied[] = {{UI_MCD_DEPTH_IN, "depthinch"}, {UI_MCD_DEPTH_MM, "depthmm"},
                                                  {UI_MCD_SPEED_IN, "speedinch"}, {UI_MCD_SPEED_MM, "speedmm"},
                                                  {UI_MCD_FEED_IN, "feedinch"},   {UI_MCD_FEED_MM, "feedmm"}};
    for (int row = 0; row < result->ask_num_rows(); ++row) {
      UI_MCD_record_s* record = zeroed_record();
      record->libref = ui_mcd_new_libref(UI_MCD_MACH_DATA);
      const std::string cut_method = text(row, "optype").value_or("");
      const std::string part_material = text(row, "ptmtl").value_or("");
      const std::string tool_material = text(row, "tlmtl").value_or("");
      for (const auto& [twin, keyword] : copied)
        if (std::optional<std::string> value = text(row, keyword)) record->reals[static_cast<std::size_t>(twin)] = *value;
      ++counts.processed;
      import_record(record, cut_method, part_material, tool_material, counts);
    }
  }
  ui_mcd_report_import(counts.processed, counts.stored, counts.duplicates, counts.invalid);
  return 0;
}

int ui_mcd_import_library_file(UI_MCD_editor_s* /*editor*/) {
  // The default name is the same for every box, whatever the answer before.
  std::string name = kLibraryDefaultName;
  std::string path;
  const int answer = MT_create_filebox("Select Machining Library data file to import.", kLibraryTitle, &name, &path);
  if (answer != MT_ANSWER_OK) return UI_CAM_answer_of_toolkit(answer);
  platform::WorkingIndicatorOn working;
  return ui_mcd_import_library_path(path);
}

int ui_mcd_import_library_path(const std::string& path) {
  // The definition file: the whole path without its extension, then ".def".
  std::string definition = path;
  CFI_remove_extension(&definition, 2);
  definition += ".def";
  if (!CFI_is_file(definition.c_str())) {
    import_refuse({platform::translate("The data file has no definition file beside it:"), definition});
    return kLibraryImportDone;
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> keywords;
  try {
    std::string unused, default_data;
    if (ZID_arssion* session = ZID_arssion_ask_current())
      DBC_ask_source_texts(ZID_arssion_ask_data_library(session, CAM_data_library::machining_data), &unused,
                           &default_data);
    std::unique_ptr<ZQS::DBC, ImportLibraryDeleter> library(
        ZQS::DBCFactory::object(definition.c_str(), default_data.c_str()));
    if (!library) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "The definition file " + definition + " cannot be used");
    library->set_int_variable("dat_file_override", 1);
    library->set_text_variable("dat_file_name", path);
    DBC_run_procedure(library.get(), "init_db");
    LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
    std::unique_ptr<ZQS::RSET> result = library->query(library->classes().front(), every.get());
    library->set_int_variable("dat_file_override", 0);
    library->set_text_variable("dat_file_name", "");
    keywords = result->ask_keywords();
    for (const char* required : {"libref", "optype", "ptmtl", "tlmtl"})
      if (!result->has_keyword(required)) {
        import_refuse({platform::translate_fill("The library has no column %s:", {required}), definition});
        return kLibraryImportDone;
      }
    rows = result->rows();
  } catch (const host::Error& error) {
    // What the library layer refused (a file it cannot read, a line of
    // another form): told, and the store is as it was.
    import_refuse({platform::translate("The machining data library cannot be read:"), error.message()});
    return kLibraryImportDone;
  }
  // Every row was read: the records join the store now.
  const auto column_of = [&](const char* keyword) -> int {
    for (std::size_t k = 0; k < keywords.size(); ++k)
      if (keywords[k] == keyword) return static_cast<int>(k);
    return -1;
  };
  const auto cell = [](const std::vector<std::string>& row, int column) -> std::string {
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
    return row[static_cast<std::size_t>(column)].substr(0, ZQS::RSET_kCellSize - 1);
  };
  int real_columns[UI_MCD_kReals];
  int percent_columns[UI_MCD_kPercents];
  for (int k = 0; k < UI_MCD_kReals; ++k) real_columns[k] = column_of(UI_MCD_kRealKeywords[static_cast<std::size_t>(k)]);
  for (int k = 0; k < UI_MCD_kPercents; ++k)
    percent_columns[k] = column_of(UI_MCD_kPercentKeywords[static_cast<std::size_t>(k)]);
  const int libref = column_of("libref"), optype = column_of("optype"), ptmtl = column_of("ptmtl"),
            tlmtl = column_of("tlmtl");
  ImportCounts counts;
  for (const std::vector<std::string>& row : rows) {
    UI_MCD_record_s* record = zeroed_record();
    record->libref = cell(row, libref);
    for (int k = 0; k < UI_MCD_kReals; ++k)
      if (real_columns[k] >= 0) record->reals[static_cast<std::size_t>(k)] = ui_mcd_real_text(cell(row, real_columns[k]));
    for (int k = 0; k < UI_MCD_kPercents; ++k)
      if (percent_columns[k] >= 0)
        record->percents[static_cast<std::size_t>(k)] = ui_mcd_percent_text(cell(row, percent_columns[k]));
    ++counts.processed;
    import_record(record, cell(row, optype), cell(row, ptmtl), cell(row, tlmtl), counts);
  }
  ui_mcd_report_import(counts.processed, counts.stored, counts.duplicates, counts.invalid);
  return kLibraryImportDone;
}

void ui_mcd_fill_unit_twins(UI_MCD_record_s* record) {
  if (!record) return;
  const auto fill = [&](int inch_twin, double to_metric, double to_inch) {
    std::string& inch_text = record->reals[static_cast<std::size_t>(inch_twin)];
    std::string& metric_text = record->reals[static_cast<std::size_t>(inch_twin + 1)];
    const double inch = import_real(inch_text);
    const double metric = import_real(metric_text);
    if (import_zero(metric) && !import_zero(inch)) {
      metric_text = import_real_text(inch * to_metric);
    } else if (import_zero(inch) && !import_zero(metric)) {
      inch_text = import_real_text(metric * to_inch);
    }
  };
  for (int twin : {UI_MCD_DIAM_IN, UI_MCD_LENGTH_IN, UI_MCD_DEPTH_IN, UI_MCD_STEPOVER_IN, UI_MCD_FEED_IN})
    fill(twin, 25.4, 0.03937007874015748);
  fill(UI_MCD_SPEED_IN, 0.3048, 3.280839895013123);
}

void ui_mcd_report_import(int processed, int stored, int duplicates, int invalid) {
  host::ListingDevice listing;
  // The counts are printed here; only the words are translated.
  base_ListWin_OutputPrintf("%7d %s", processed, platform::translate("records processed.").c_str());
  base_ListWin_OutputPrintf("%7d %s", stored, platform::translate("records stored in library.").c_str());
  base_ListWin_OutputPrintf("%7d %s", duplicates, platform::translate("duplicate records found.").c_str());
  base_ListWin_OutputPrintf("%7d %s", invalid, platform::translate("invalid records found.").c_str());
}
