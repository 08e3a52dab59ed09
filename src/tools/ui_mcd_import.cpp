#include "tools/ui_mcd_import.hpp"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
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
#include "host/legacy/files.hpp"
#include "host/strings.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kLibraryDefaultName = "machining_data.dat";
constexpr const char* kLibraryTitle = "Import Machining Data Library";
constexpr const char* kTextTitle = "Import text file";
// The library import's answer (OK) however it went.
constexpr int kLibraryImportDone = -2;

struct McdImportState {
  std::string text_filter = "*.csv";
};
McdImportState& ui_mcd_import_state() { return host::context().slot<McdImportState>(); }

// Lines between two looks at the user's abort request and two progress texts.
constexpr int kImportPollLines = 1000;
// Refused lines listed one by one in the report; beyond them only counted.
constexpr int kListedRefusals = 20;
// The largest magnitude of a real field: six decimals on top of it still
// fit the 16 significant digits a double holds.
constexpr double kMostReal = 1e9;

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

// One import of records into the store, all or nothing: each record gets a
// reference of its own (unless the source gave it one no other record has),
// then the duplicate and validity rules; the records kept join their groups
// only when the import ends (finish), so that an aborted one changes
// nothing. Duplicates are found through an index, so that an import takes
// time in proportion to its records, whatever the size of their group.
class ImportRun {
 public:
  ImportRun() : counter_(ui_mcd_store()->counters[UI_MCD_MACH_DATA]) {}
  ~ImportRun() {
    for (Pending& p : pending_) ui_mcd_free_record(p.record);
  }
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

  ImportCounts counts;

  // Takes the record (the run owns it from here); answers why it was not
  // kept ("" when it was).
  std::string take(UI_MCD_record_s* record, const std::string& cut_method, const std::string& part_material,
                   const std::string& tool_material) {
    // A new reference is one no record has, those of this import included.
    const auto taken = [&](const std::string& libref) {
      return !ui_mcd_libref_unique(libref, UI_MCD_MACH_DATA) || references_.count(libref) != 0;
    };
    if (record->libref.empty() || taken(record->libref)) {
      do record->libref = ui_mcd_new_libref(UI_MCD_MACH_DATA);
      while (taken(record->libref));
    }
    const bool unique = duplicates_.unique(*record, cut_method, part_material, tool_material);
    const bool valid = ui_mcd_values_valid(*record);
    if (unique && valid) {
      duplicates_.add(*record, cut_method, part_material, tool_material);
      references_.insert(record->libref);
      pending_.push_back({record, cut_method, part_material, tool_material});
      ++counts.stored;
      return {};
    }
    std::string why;
    if (!unique) {
      ++counts.duplicates;
      why = platform::translate("it duplicates a record of its cut method and materials");
    }
    if (!valid) {
      ++counts.invalid;
      why += (why.empty() ? "" : "; ") + platform::translate("a diameter, length, cut depth or stepover is negative");
    }
    ui_mcd_free_record(record);
    return why;
  }
  // A record refused before it was made (its line unreadable).
  void refuse_invalid() { ++counts.invalid; }

  // The records kept join their groups.
  void finish() {
    for (Pending& p : pending_)
      ui_mcd_add_to_group(std::exchange(p.record, nullptr), p.cut_method, p.part_material, p.tool_material);
    pending_.clear();
  }
  // Nothing was imported: the references handed out are given back too.
  void abandon() {
    for (Pending& p : pending_) ui_mcd_free_record(std::exchange(p.record, nullptr));
    pending_.clear();
    ui_mcd_store()->counters[UI_MCD_MACH_DATA] = counter_;
  }

 private:
  struct Pending {
    UI_MCD_record_s* record;
    std::string cut_method, part_material, tool_material;
  };
  int counter_;
  UI_MCD_duplicate_index duplicates_;
  std::unordered_set<std::string> references_;
  std::vector<Pending> pending_;
};

// A new record with its diameter, length and stepover twins 0 and its
// percentages 0 (the library sources).
UI_MCD_record_s* zeroed_record() {
  UI_MCD_record_s* record = ui_mcd_new_record(false);
  for (std::string& percent : record->percents) percent = ui_mcd_percent_text("0");
  return record;
}

// The fields 5 to 23 of a text line, by what they hold.
constexpr std::array<const char*, UI_MCD_kReals + UI_MCD_kPercents> kTextFieldNames = {
    "tool diameter, inch",       "tool diameter, mm",      "tool length, inch",
    "tool length, mm",           "cut depth, inch",        "cut depth, mm",
    "stepover, inch",            "stepover, mm",           "surface speed, feet per minute",
    "surface speed, metres per minute", "feed per tooth, inch", "feed per tooth, mm",
    "approach feed percentage",  "engage feed percentage", "first-cut feed percentage",
    "stepover feed percentage",  "retract feed percentage", "return feed percentage",
    "departure feed percentage"};

// Why a line is not text ("" when it is): a control character (a tab
// aside) or bytes that are not UTF-8.
std::string import_not_text(std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[at]);
    std::size_t length = 0;
    if (c >= 0x20 && c < 0x7f) length = 1;
    else if (c == '\t') length = 1;
    else if (c >= 0xc2 && c <= 0xdf) length = 2;
    else if (c >= 0xe0 && c <= 0xef) length = 3;
    else if (c >= 0xf0 && c <= 0xf4) length = 4;
    bool whole = length > 0 && at + length <= line.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(line[at + k]) & 0xc0) == 0x80;
    if (!whole) {
      char text[96];
      std::snprintf(text, sizeof text, "the line is not text (the byte 0x%02x at column %zu)", c, at + 1);
      return platform::translate(text);
    }
    at += length;
  }
  return {};
}

// A field's number as the Part reads it (its leading number, as atof and
// atoi do), refused when it is not a finite decimal number in the field's
// range: "nan", "inf", "0x10", "1e400", a text without a number. An empty
// text is 0. Answers "" with the stored text, or why it was refused.
std::string import_number(const std::string& text, bool real, std::string* stored) {
  const std::string_view trimmed = import_trim(text);
  if (trimmed.empty()) {
    *stored = real ? ui_mcd_real_text("0") : ui_mcd_percent_text("0");
    return {};
  }
  std::size_t at = 0;
  if (trimmed[at] == '+' || trimmed[at] == '-') ++at;
  const auto digit = [&](std::size_t k) { return k < trimmed.size() && trimmed[k] >= '0' && trimmed[k] <= '9'; };
  const bool number = digit(at) || (real && trimmed[at] == '.' && digit(at + 1));
  const std::string quoted = "\"" + platform::excerpt(text) + "\"";
  if (!number) return quoted + " " + platform::translate("is not a decimal number");
  if (trimmed[at] == '0' && at + 1 < trimmed.size() && (trimmed[at + 1] == 'x' || trimmed[at + 1] == 'X'))
    return quoted + " " + platform::translate("is hexadecimal, not a decimal number");
  const std::string digits(trimmed);
  if (real) {
    const double value = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > kMostReal)
      return quoted + " " + platform::translate("is beyond the range of the field (10^9)");
    *stored = import_real_text(value);
    return {};
  }
  errno = 0;
  const long long value = std::strtoll(digits.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return quoted + " " + platform::translate("is beyond the range of a whole number");
  *stored = ui_mcd_percent_text(digits);
  return {};
}

// One line of the text file (not a comment): answers why its record was
// refused ("" when it was kept, or the line was skipped for a missing key).
std::string import_text_line(std::string_view line, ImportRun& run) {
  ++run.counts.processed;
  if (std::string why = import_not_text(line); !why.empty()) {
    run.refuse_invalid();
    return why;
  }
  const auto fields = ui_mcd_split_text_line(line);
  if (!fields[1] || !fields[2] || !fields[3]) return {};
  std::array<std::string, UI_MCD_kReals> reals;
  std::array<std::string, UI_MCD_kPercents> percents;
  for (std::size_t k = 0; k < kTextFieldNames.size(); ++k) {
    const bool real = k < UI_MCD_kReals;
    std::string& stored = real ? reals[k] : percents[k - UI_MCD_kReals];
    if (std::string why = import_number(fields[4 + k].value_or(""), real, &stored); !why.empty()) {
      run.refuse_invalid();
      return platform::translate_fill("field %s (%s) ", {std::to_string(k + 5), kTextFieldNames[k]}) + why;
    }
  }
  UI_MCD_record_s* record = ui_mcd_new_record(false);
  record->libref = fields[0].value_or("");
  record->reals = reals;
  record->percents = percents;
  ui_mcd_fill_unit_twins(record);
  return run.take(record, *fields[1], *fields[2], *fields[3]);
}

// The lines of a text as the file service reads them: split at '\n', a last
// line without one counts, a '\r' before the break is dropped.
std::vector<std::string_view> import_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Whether the user asked to abort (the request is taken back).
bool import_abort_requested() {
  int requested = 0;
  abtrq(&requested);
  if (requested) abtcl();
  return requested != 0;
}

// The file the file service would open: the name as given, else its file
// name in lower case when only that exists.
std::string import_file_of(const std::string& path) {
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) return path;
  std::string lower = path;
  const std::size_t base = lower.rfind('/') == std::string::npos ? 0 : lower.rfind('/') + 1;
  for (std::size_t k = base; k < lower.size(); ++k)
    lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[k])));
  if (std::filesystem::symlink_status(lower, error).type() != std::filesystem::file_type::not_found) return lower;
  return path;
}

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
  const int answer = MT_create_filebox("Select data file to import.", kTextTitle, &filter, &path);
  if (answer != MT_ANSWER_OK) {
    if (answer == MT_ANSWER_CANCEL) filter = before;
    return UI_CAM_answer_of_toolkit(answer);
  }
  platform::WorkingIndicatorOn working;
  return ui_mcd_import_text_path(path);
}

int ui_mcd_import_text_path(const std::string& path) {
  // What is not a regular file (a FIFO, a directory, a device, a link to
  // one) is refused at once with the reason, and so is a file too large.
  const std::string file = import_file_of(path);
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(file, &problem);
  if (!text) {
    mtErrorDialog(platform::translate(kTextTitle),
                  {platform::translate_fill("The file %s %s.", {file, problem.text}), platform::translate("Nothing was imported.")});
    return FM_NOT_DONE;
  }
  const std::vector<std::string_view> lines = import_lines(*text);
  ImportRun run;
  std::vector<std::string> refusals;
  int refused = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k % kImportPollLines == 0 && k > 0) {
      mtStatusAreaImmediate(platform::translate_fill("Importing line %s of %s",
                                                 {std::to_string(k + 1), std::to_string(lines.size())}));
      if (import_abort_requested()) {
        run.abandon();
        mtStatusAreaImmediate("");
        mtInformationDialog(platform::translate(kTextTitle), {platform::translate("The import was aborted; nothing was imported.")});
        return 0;
      }
    }
    const std::string_view line = lines[k];
    if (!line.empty() && line.front() == '#') continue;
    const std::string why = import_text_line(line, run);
    if (why.empty()) continue;
    if (++refused <= kListedRefusals)
      refusals.push_back(platform::translate_fill("line %s: %s", {std::to_string(k + 1), why}));
  }
  run.finish();
  if (lines.size() > kImportPollLines) mtStatusAreaImmediate("");
  if (refused > kListedRefusals)
    refusals.push_back(platform::translate_fill("... and %s more refused lines", {std::to_string(refused - kListedRefusals)}));
  ui_mcd_report_import(run.counts.processed, run.counts.stored, run.counts.duplicates, run.counts.invalid, refusals);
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
  ImportRun run;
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
      ++run.counts.processed;
      run.take(record, cut_method, part_material, tool_material);
    }
  }
  run.finish();
  ui_mcd_report_import(run.counts.processed, run.counts.stored, run.counts.duplicates, run.counts.invalid);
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
  ImportRun run;
  for (const std::vector<std::string>& row : rows) {
    UI_MCD_record_s* record = zeroed_record();
    record->libref = cell(row, libref);
    for (int k = 0; k < UI_MCD_kReals; ++k)
      if (real_columns[k] >= 0) record->reals[static_cast<std::size_t>(k)] = ui_mcd_real_text(cell(row, real_columns[k]));
    for (int k = 0; k < UI_MCD_kPercents; ++k)
      if (percent_columns[k] >= 0)
        record->percents[static_cast<std::size_t>(k)] = ui_mcd_percent_text(cell(row, percent_columns[k]));
    ++run.counts.processed;
    run.take(record, cell(row, optype), cell(row, ptmtl), cell(row, tlmtl));
  }
  run.finish();
  ui_mcd_report_import(run.counts.processed, run.counts.stored, run.counts.duplicates, run.counts.invalid);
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

void ui_mcd_report_import(int processed, int stored, int duplicates, int invalid,
                          const std::vector<std::string>& refusals) {
  platform::ListingDevice listing;
  // The counts are printed here; only the words are translated.
  base_ListWin_OutputPrintf("%7d %s", processed, platform::translate("records processed.").c_str());
  base_ListWin_OutputPrintf("%7d %s", stored, platform::translate("records stored in library.").c_str());
  base_ListWin_OutputPrintf("%7d %s", duplicates, platform::translate("duplicate records found.").c_str());
  base_ListWin_OutputPrintf("%7d %s", invalid, platform::translate("invalid records found.").c_str());
  // Why each refused line was refused, after the counts.
  if (refusals.empty()) return;
  base_ListWin_OutputPrintf("%s", platform::translate("Refused lines:").c_str());
  for (const std::string& refusal : refusals) base_ListWin_OutputPrintf("  %s", refusal.c_str());
}
