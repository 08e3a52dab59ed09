/*
 * Converts a tool database file of an older format against the installed tool library. Tools whose
 * class the library has are merged into that class's lines, the rest go to a converted copy beside
 * the input, and holder dimensions in the tool lines become references to holders found or made.
 * One Conversion object carries the run: it loads the library and the companion files, walks the
 * input line by line while changing only its own records, then builds all new texts and writes
 * them in one step. SessionLibrarySource supplies the library's contents by running procedures in
 * the CAM session's interpreters and reading back their variables, so each reference must be read
 * before the next is loaded. The command at the end picks the file, settles the units and turns
 * failures into a message.
 */
#include "tools/ui_tool_lib_convert.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/math.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/message_answer.hpp"

namespace tool_lib {
namespace {

namespace fs = std::filesystem;

constexpr double kMissingStepValue = 10.939;  // what an absent step-drill value reads as
// Fits the %05ld that holder_for prints. The limit is tested before the number is raised, so 99999
// itself can still be given out.
constexpr long kMaxHolderNumber = 99999;       // a new holder's number fills five digits

bool one_of(const std::string& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Columns dropped from the converted lines (holder dimensions, old type numbers).
bool dropped_from_format(const std::string& name) { return one_of(name, {"HDIA", "HLEN", "HTAP", "ZQT", "ZQST"}); }
// Covers every name known_dropped can answer true for. This keeps a merged data line at one cell
// per target column: a column decide_class left unmapped is also skipped here.
bool dropped_from_merged_data(const std::string& name) {
  return one_of(name, {"HDIA", "HLEN", "HTAP", "SD1", "SA1", "SL1", "SD2", "SA2", "ZQT", "ZQST"});
}
// A column a class never takes over from the input.
bool known_dropped(const std::string& name, const std::string& class_name) {
  if (one_of(name, {"HDIA", "HLEN", "HTAP"})) return true;
  if (class_name == "STEP_DRILL" && one_of(name, {"SD1", "SA1", "SL1", "SD2", "SA2"})) return true;
  return class_name == "ZQ_5_PARAMETER" && one_of(name, {"ZQT", "ZQST"});
}

std::string at_line(const fs::path& file, std::size_t line) {
  return "\"" + file.string() + "\", line " + std::to_string(line + 1);
}

fs::path companion(const fs::path& input, const char* name) {
  // Joined with the platform's separator: the companions lie beside the input.
  return input.parent_path() / name;
}

struct Segmented {
  std::vector<LibraryClass> classes;
};

// Serves one run: run() moves the collected output away and nothing resets the state. The request
// and the library are held by reference and must outlive the object.
class Conversion {
 public:
  Conversion(const ConvertRequest& request, LibrarySource& library) : r_(request), library_(library) {}

  ConvertSummary run();

 private:
  // ---- holders ----
  void read_holders();
  void index_holder(std::size_t header);
  std::string holder_for(double diameter, double length, double taper);
  // ---- the input ----
  void convert_lines(const std::vector<std::string>& lines);
  void take_format(const std::string& line);
  void convert_data(const std::string& line, std::size_t number);
  void decide_class(const std::vector<std::string>& values, const std::string& where);
  std::string format_line();
  std::string data_line(const std::vector<std::string>& values) const;
  void insert_merged(std::string line, const std::string& libref);
  void place_merged_lines();
  void make_segments(const std::vector<std::string>& values, const std::string& libref, const std::string& where);
  // Knows only the names listed in take_format; any other column answers -1 even when the format
  // line has it. For a repeated name it answers the first position.
  int position(const char* name) const {
    auto found = known_.find(name);
    return found == known_.end() ? -1 : found->second;
  }
  // ---- rewrites ----
  std::string database_text(const fs::path& base, const RewriteHooks& hooks, std::string* old_text) const;

  const ConvertRequest& r_;
  LibrarySource& library_;
  ConvertSummary summary_;

  // The library's holders, then the companion's, then those made in this run. Records are only
  // appended, so the indexes kept in holder_index_ and first_section_ stay valid.
  HolderRecords holders_;
  std::unordered_set<std::string> holder_librefs_;
  // One-section milling holders of the run's units by section diameter:
  // (diameter, header index in recording order).
  std::multimap<double, std::size_t> holder_index_;
  // Library reference to the index of its first row in holders_.sections.
  std::unordered_map<std::string, std::size_t> first_section_;
  // Highest number found in the library under the run's prefix, later the last number given out.
  long holder_number_ = 0;

  std::vector<TrackPoint> track_points_;
  // References the tool library already holds, in both units; an input tool found here is dropped.
  std::unordered_set<std::string> tool_librefs_;
  std::vector<LibraryClass> tool_classes_;
  Segmented segmented_;

  // The input's current format and class.
  std::vector<Column> columns_;
  // Positions of the columns this code treats specially, rebuilt for each format line.
  std::unordered_map<std::string, int> known_;
  bool has_format_ = false;
  bool holder_columns_ = false;
  // False from a class or format line until the next data line, which settles where the tools go
  // and emits the pending format line.
  bool decided_ = false;
  // True while class_name_ is valid, whether it came from a class line or from the type lookup in
  // decide_class.
  bool class_line_seen_ = false;
  bool merged_ = false;
  std::string class_name_;
  std::string output_;
  // Lines merged into each tool-database class, in arrival order; placed
  // among the class's lines once the input is read.
  std::map<std::string, std::vector<DataLine>> merged_lines_;
};

// Makes a holder findable by holder_for. The holder's section must already be in first_section_,
// otherwise the holder is silently left out, so callers add sections first and index last.
void Conversion::index_holder(std::size_t header) {
  const HolderHeader& h = holders_.headers[header];
  if (h.type != 1 || h.sections != 1 || h.units != r_.units) return;
  auto section = first_section_.find(h.libref);
  if (section == first_section_.end()) return;
  holder_index_.emplace(holders_.sections[section->second].diameter, header);
}

void Conversion::read_holders() {
  holders_ = library_.holders();
  const std::string prefix = holder_prefix(r_.units);
  // emplace keeps the entry already there, so a holder with several sections is listed under its
  // first one.
  for (std::size_t i = 0; i < holders_.sections.size(); ++i) first_section_.emplace(holders_.sections[i].libref, i);
  for (std::size_t i = 0; i < holders_.headers.size(); ++i) {
    const HolderHeader& h = holders_.headers[i];
    holder_librefs_.insert(h.libref);
    index_holder(i);
    // Only references with the prefix of the run's units take part in the numbering. In a metric
    // run \"HLD001_00042\" counts as 42, while a reference with other text after the prefix is
    // passed over.
    if (h.libref.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = h.libref.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Leading zeros don't count towards the size: \"0000000000012\" has two significant digits and
    // passes, \"1234567890\" has ten and is refused. Without this std::stol could throw an
    // exception of its own where long has 32 bits.
    if (digits.size() > 9 && digits.find_first_not_of('0') != std::string::npos &&
        digits.size() - digits.find_first_not_of('0') > 9)
      throw ToolLibFileError("The holder \"" + h.libref + "\" of the holder library has a number beyond range.");
    long number = std::stol(digits);
    if (number >= INT_MAX)
      throw ToolLibFileError("The holder \"" + h.libref + "\" of the holder library has a number beyond range.");
    // Only the maximum matters, gaps are not reused: with 3 and 7 present the next new holder
    // starts at 8.
    if (number > holder_number_) holder_number_ = number;
  }

  // Holders beside the input that the library does not have yet.
  fs::path file = companion(r_.input, "holder_database.dat");
  if (!file_present(file)) return;
  HolderRecords extra = read_holder_records(read_lines(file), file.string(), r_.units);
  for (const HolderHeader& header : extra.headers) {
    // The library wins over the companion, and of two companion headers with one reference the
    // first wins.
    if (holder_librefs_.count(header.libref)) continue;
    holder_librefs_.insert(header.libref);
    holders_.headers.push_back(header);
    bool found_row = false;
    if (header.type == 1) {
      int taken = 0;
      for (const HolderSection& s : extra.sections) {
        // Takes no more rows than the header announces, so the section count and the rows do not
        // drift apart through surplus rows.
        if (taken >= header.sections) break;
        if (s.libref != header.libref) continue;
        // Must come before the push_back, as the current size is the index the new row is about to
        // get. For the second and later sections emplace changes nothing.
        first_section_.emplace(s.libref, holders_.sections.size());
        holders_.sections.push_back(s);
        ++taken;
      }
      summary_.holder_database_changed = true;
    } else if (header.type == 2) {
      // Subtype 0 selects the standard rows and any other subtype the grooving rows, on both the
      // reading and the receiving side. A turning holder has a single row, so the search ends at
      // the first match.
      auto& from = header.subtype == 0 ? extra.standard_rows : extra.grooving_rows;
      auto& to = header.subtype == 0 ? holders_.standard_rows : holders_.grooving_rows;
      for (const TurningHolderRow& row : from) {
        if (row.libref != header.libref) continue;
        to.push_back(row);
        found_row = true;
        break;
      }
      if (found_row) summary_.holder_database_changed = true;
    }
    // Comes after the sections were appended, because index_holder looks them up.
    index_holder(holders_.headers.size() - 1);
  }
}

// Answers the reference of a one-section holder with these dimensions. When none matches it
// records a new holder, which later tools with the same dimensions then find, so one holder serves
// them all.
std::string Conversion::holder_for(double diameter, double length, double taper) {
  const double tol = r_.length_tolerance;
  std::size_t best = SIZE_MAX;
  // The multimap is ordered by diameter, so only the tolerance band is visited: for diameter 40
  // and tolerance 0.01 that is 39.99 to 40.01.
  for (auto it = holder_index_.lower_bound(diameter - tol); it != holder_index_.end() && it->first <= diameter + tol;
       ++it) {
    const HolderHeader& h = holders_.headers[it->second];
    const HolderSection& s = holders_.sections[first_section_.at(h.libref)];
    // Among several matches the lowest header index wins, not the closest dimensions. Library
    // holders are therefore preferred to the companion's, and those to holders made in this run.
    // The taper is compared with the number tolerance, the lengths with the length tolerance.
    if (std::fabs(s.height - length) <= tol && std::fabs(s.taper - taper) <= r_.number_tolerance && it->second < best)
      best = it->second;
  }
  if (best != SIZE_MAX) return holders_.headers[best].libref;

  // The next number after the library's highest whose reference no holder
  // has yet: the companion's holders came in with references of their own.
  char libref[64];
  // With 7 as the highest library number and a companion holder numbered 00008, the first pass
  // finds 00008 taken and the second gives 00009.
  do {
    if (holder_number_ >= kMaxHolderNumber)
      throw ToolLibFileError(std::string("A new holder needs a reference beyond \"") + holder_prefix(r_.units) +
                             std::to_string(kMaxHolderNumber) + "\": no holder number of five digits is left.");
    ++holder_number_;
    std::snprintf(libref, sizeof libref, "%s%05ld", holder_prefix(r_.units), holder_number_);
  } while (holder_librefs_.count(libref));
  HolderHeader header{libref, 1, 0, 1, 0.0, 0.0, 0.0, " ", r_.units};
  holders_.headers.push_back(header);
  // The index is taken before the section is appended, and both must happen before index_holder is
  // called below.
  first_section_.emplace(header.libref, holders_.sections.size());
  holders_.sections.push_back({header.libref, 1, diameter, length, taper, 0.0, r_.units});
  holder_librefs_.insert(header.libref);
  index_holder(holders_.headers.size() - 1);
  summary_.holder_database_changed = true;
  ++summary_.holders_made;
  return header.libref;
}

// Starts a new set of columns and forgets the earlier mappings. The format line itself isn't
// copied: decide_class writes its converted form at the first data line, so a format line without
// data leaves nothing in the output.
void Conversion::take_format(const std::string& line) {
  columns_.clear();
  known_.clear();
  for (std::string& name : format_columns(line)) columns_.push_back({std::move(name), -1});
  static const char* const kKnown[] = {"LIBRF", "T",   "ST",  "ZQT",  "ZQST",   "DIA",    "HDIA",
                                       "HLEN",  "HTAP", "SD1", "SA1",  "SL1",    "SD2",    "SA2",
                                       "RIGID", "HLDREF", "TPREF", "TIPLEN", "FLEN", "PNTA"};
  for (std::size_t i = 0; i < columns_.size(); ++i)
    for (const char* name : kKnown)
      if (columns_[i].name == name && !known_.count(name)) known_.emplace(name, static_cast<int>(i));
  holder_columns_ = format_has_holder_columns(line);
  has_format_ = !columns_.empty();
  decided_ = false;
  merged_ = false;
}

// Runs at the first data line after a class or format line, because without a class line the class
// can only be found from that tool's T and ST values. It then either maps the input's columns onto
// the library's class or writes a format line to the copy.
void Conversion::decide_class(const std::vector<std::string>& values, const std::string& where) {
  decided_ = true;
  if (!class_line_seen_) {
    int t = position("T");
    int st = position("ST");
    std::optional<std::string> found;
    if (t >= 0 && st >= 0)
      found = library_.class_by_type(value_as_int(values[t], "T", where), value_as_int(values[st], "ST", where));
    if (found) class_name_ = *found;
    // A class found by type stays in force as if a class line had named it, until another class
    // line or a line of any other kind.
    class_line_seen_ = found.has_value();
  }
  // No class name, or a class the tool database lacks, gives null: these tools go to the converted
  // copy.
  LibraryClass* target = class_line_seen_ ? find_class(tool_classes_, class_name_) : nullptr;
  merged_ = target != nullptr;
  if (merged_) {
    // The class may have been mapped to an earlier format of the input; a stale mapping would
    // fetch cells from the wrong positions.
    for (Column& c : target->columns) c.mapping = -1;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      Column& in = columns_[i];
      bool matched = false;
      for (std::size_t j = 0; j < target->columns.size() && !matched; ++j) {
        if (target->columns[j].name != in.name) continue;
        target->columns[j].mapping = static_cast<int>(i);
        in.mapping = static_cast<int>(j);
        matched = true;
      }
      if (matched || known_dropped(in.name, target->name)) continue;
      // A column new to the class is appended, with the mapping set both ways. Its index is the
      // size before the push_back: in a class of 5 columns it becomes index 5.
      in.mapping = static_cast<int>(target->columns.size());
      target->columns.push_back({in.name, static_cast<int>(i)});
      // Existing lines get one empty cell for the new column, so their cell count keeps matching
      // the format line.
      for (DataLine& old : target->lines) old.text += " | ";
      // Lines merged earlier in this run still wait outside the class and need the same empty
      // cell.
      for (DataLine& old : merged_lines_[target->name]) old.text += " | ";
      summary_.tool_database_changed = true;
    }
  }
  // Called for merged classes too, although their text isn't used here: format_line also points
  // the HLDREF column at the holder cell, and data_line depends on that.
  std::string format = format_line();
  if (!merged_) output_ += format + "\n";
}

std::string Conversion::format_line() {
  std::string text = "FORMAT ";
  if (merged_) {
    LibraryClass* target = find_class(tool_classes_, class_name_);
    for (Column& c : target->columns) {
      // When the input has no HLDREF column of its own, the class's column is mapped one past the
      // input's columns, where convert_data appends the holder reference. With 12 input columns (0
      // to 11) that is index 12.
      if (holder_columns_ && c.name == "HLDREF" && c.mapping < 0) c.mapping = static_cast<int>(columns_.size());
      text += c.name + " ";
    }
    for (const Column& in : columns_)
      if (!dropped_from_format(in.name) && in.mapping < 0) text += in.name + " ";
    return text;
  }
  // For a class of its own data_line must emit cells in exactly this order: kept input columns,
  // RIGID if absent, HLDREF if there are holder columns, then TPREF. Change the two methods
  // together.
  for (const Column& in : columns_)
    if (!dropped_from_format(in.name)) text += in.name + " ";
  if (position("RIGID") < 0) text += "RIGID ";
  if (holder_columns_) text += "HLDREF ";
  return text + "TPREF ";
}

std::string Conversion::data_line(const std::vector<std::string>& values) const {
  std::string text = "DATA";
  if (merged_) {
    // A merged run always has its class in the tool database (decided when
    // the run's first data line was read).
    const LibraryClass* target = find_class(tool_classes_, class_name_);
    // Writes one cell per column of the library's class, in the class's order; a column the input
    // doesn't supply becomes an empty cell.
    for (const Column& c : target->columns)
      text += " | " + (c.mapping >= 0 && c.mapping < static_cast<int>(values.size()) ? values[c.mapping] : "");
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (!dropped_from_merged_data(columns_[i].name) && columns_[i].mapping < 0) text += " | " + values[i];
    return text;
  }
  // A class of its own keeps every column its format line names.
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (!dropped_from_format(columns_[i].name)) text += " | " + values[i];
  if (position("RIGID") < 0) text += " | ";
  // The last value is the holder reference that convert_data appended.
  if (holder_columns_) text += " | " + values.back();
  return text + " | ";
}

// Only collects the line. Placing waits until the whole input is read, since a later format may
// still add columns to the class.
void Conversion::insert_merged(std::string line, const std::string& libref) {
  merged_lines_[class_name_].push_back({std::move(line), libref});
  summary_.tool_database_changed = true;
}

// Each merged line goes before the first line whose library reference sorts
// after its own (byte order), else at the end, as if inserted one by one.
// Into a class already in order that is a stable merge of the sorted new
// lines: no line is shifted per insert.
void Conversion::place_merged_lines() {
  auto by_libref = [](const DataLine& a, const DataLine& b) { return a.libref < b.libref; };
  for (auto& [name, lines] : merged_lines_) {
    // Keys are names of classes that decide_class found in tool_classes_, so the lookup has a
    // result.
    LibraryClass* target = find_class(tool_classes_, name);
    // In the ordered case, library lines A, C and new lines C, B give A, B, C (old), C (new): on
    // equal references std::merge takes the library's line first, and stable_sort keeps new lines
    // in arrival order.
    if (std::is_sorted(target->lines.begin(), target->lines.end(), by_libref)) {
      std::stable_sort(lines.begin(), lines.end(), by_libref);
      std::vector<DataLine> all;
      all.reserve(target->lines.size() + lines.size());
      std::merge(std::make_move_iterator(target->lines.begin()), std::make_move_iterator(target->lines.end()),
                 std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()), std::back_inserter(all),
                 by_libref);
      target->lines = std::move(all);
      continue;
    }
    // The class isn't in order, so sorting would move the library's own lines. Each new line is
    // put in separately: B into C, A gives B, C, A, as C is the first line after B.
    for (DataLine& line : lines) {
      auto at = std::find_if(target->lines.begin(), target->lines.end(),
                        [&](const DataLine& old) { return old.libref > line.libref; });
      target->lines.insert(at, std::move(line));
    }
  }
  merged_lines_.clear();
}

// Derives the profile of a step drill from its old columns. DIA 10, PNTA 90, TIPLEN 0, FLEN 60,
// SD1 16, SA1 90, SL1 20, SD2 20 and SA2 90 give four segments: diameter 10 length 3 (cone), 16
// length 20, 16 length 2 (cone), 20 length 30.
void Conversion::make_segments(const std::vector<std::string>& values, const std::string& libref,
                               const std::string& where) {
  LibraryClass* segments = find_class(segmented_.classes, "STEP_DRILL");
  if (!segments) return;
  // A cell holding one blank counts as absent, like a missing column.
  auto present = [&](const char* name) {
    int at = position(name);
    return at >= 0 && values[at] != " ";
  };
  auto value = [&](const char* name) {
    return present(name) ? value_as_real(values[position(name)], name, where) : kMissingStepValue;
  };
  // The angles are full included angles in degrees, so half of one gives the slope of the cone's
  // side.
  auto half_tan = [](double degrees) { return std::tan(degrees * kDegreesToRadians / 2.0); };
  const double dia = value("DIA"), sd1 = value("SD1"), sa1 = value("SA1"), sd2 = value("SD2"), sa2 = value("SA2");
  const double tip = value("TIPLEN"), flute = value("FLEN"), point = value("PNTA");
  // Height of the point's cone: DIA 10 and PNTA 90 give 5 / tan(45) = 5. An angle near 0 would
  // divide by zero and counts as no point.
  const double t = std::fabs(point) > 1e-5 ? (dia / 2.0) / half_tan(point) : 0.0;
  // Without SL1 the first step takes what the flute length leaves above the tip and the point: 60
  // - (0 + 5) = 55.
  const double l1 = present("SL1") ? value("SL1") : flute - (tip + t);

  std::vector<Segment> made;
  // An angle of 180 is a flat shoulder without height, so no cone segment is made for it.
  if (std::fabs(sa1 - 180.0) > 1e-6) {
    // Height of the cone between the two diameters: (16 - 10) / 2 / tan(45) = 3. Segment angles
    // are stored in radians, unlike the input's.
    double h1 = std::fabs(sa1) > 1e-5 ? ((sd1 - dia) / 2.0) / half_tan(sa1) : 0.0;
    made.push_back({dia, h1, sa1 * kDegreesToRadians});
  }
  made.push_back({sd1, l1, 0.0});
  if (present("SD2")) {
    // The second step gets the flute length not used so far: 60 - 5 - 3 - 20 = 32. If its shoulder
    // is a cone, that cone's height comes off too: 32 - 2 = 30.
    double rest = flute - (tip + t);
    for (const Segment& s : made) rest -= s.length;
    if (std::fabs(sa2 - 180.0) > 1e-6) {
      double h2 = std::fabs(sa2) > 1e-5 ? ((sd2 - sd1) / 2.0) / half_tan(sa2) : 0.0;
      made.push_back({sd1, h2, sa2 * kDegreesToRadians});
      made.push_back({sd2, rest - h2, 0.0});
    } else {
      made.push_back({sd2, rest, 0.0});
    }
  }
  // Segments are numbered from 0 in the order made, from the tip upwards.
  for (std::size_t i = 0; i < made.size(); ++i)
    segments->lines.push_back({segment_line(libref, static_cast<int>(i), made[i]), libref});
  summary_.segmented_database_changed = true;
}

// The order of steps matters: known tools are dropped before a holder could be made for them, and
// the holder cell is appended before decide_class and data_line, which count on its place at the
// end.
void Conversion::convert_data(const std::string& line, std::size_t number) {
  const std::string where = at_line(r_.input, number);
  if (!has_format_) throw ToolLibFileError(where + ": a data line before any format line.");
  std::vector<std::string> values = data_values(line);
  // Later code indexes the values by column position without checking, so the counts must agree
  // exactly.
  if (values.size() != columns_.size())
    throw ToolLibFileError(where + ": the data line has " + std::to_string(values.size()) + " values for " +
                           std::to_string(columns_.size()) + " columns.");
  // The reference is the first cell, whatever name the format line gives that column.
  const std::string libref = values.front();
  if (tool_librefs_.count(libref)) {
    ++summary_.tools_dropped;
    return;
  }
  if (holder_columns_) {
    auto real = [&](const char* name) {
      int at = position(name);
      return at < 0 ? 0.0 : value_as_real(values[at], name, where);
    };
    const double dia = real("HDIA"), len = real("HLEN"), taper = real("HTAP");
    const double tol = r_.length_tolerance;
    // A diameter or length within tolerance of zero means no holder. The blank cell is still
    // appended, so the number of values doesn't depend on the tool.
    values.push_back(std::fabs(dia) > tol && std::fabs(len) > tol ? holder_for(dia, len, taper) : std::string(" "));
  }
  if (!decided_) decide_class(values, where);
  std::string converted = data_line(values);
  if (!merged_) {
    output_ += converted + "\n";
    ++summary_.tools_copied;
    return;
  }
  insert_merged(std::move(converted), libref);
  ++summary_.tools_merged;
  // Only tools merged into the library get segments; step drills that go to the converted copy do
  // not reach this line.
  if (class_name_ == "STEP_DRILL" && position("SD1") >= 0) make_segments(values, libref, where);
}

void Conversion::convert_lines(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    switch (line_kind(line)) {
      case LineKind::class_start:
        class_line_seen_ = true;
        class_name_ = class_name(line);
        // The next data line decides afresh where the new class's lines go,
        // even when no format line follows: the class merged into so far
        // is not this one.
        decided_ = false;
        merged_ = false;
        // Class lines are always copied, even when the class's tools turn out to be merged into
        // the library.
        output_ += line + "\n";
        break;
      case LineKind::format:
        take_format(line);
        if (columns_.empty()) throw ToolLibFileError(at_line(r_.input, i) + ": the format line names no columns.");
        break;
      case LineKind::data:
        convert_data(line, i);
        break;
      default:
        // Any other line ends the reach of the class name. The current decision stands, but after
        // the next format line the class must be found by type again.
        class_line_seen_ = false;
        output_ += line + "\n";
        break;
    }
  }
}

// Builds the new text of one database without writing it, and hands back the old text, which
// database_writes needs as well.
std::string Conversion::database_text(const fs::path& base, const RewriteHooks& hooks, std::string* old_text) const {
  // Appends to the whole name, so a dot within the base name is kept, which replace_extension
  // would not do.
  fs::path live = base;
  live += ".dat";
  *old_text = read_text(live);
  // The block structure is checked before any rewriting, so a damaged database stops the run while
  // all files are still untouched.
  const std::vector<std::string> lines = split_lines(*old_text);
  check_class_blocks(lines, live.string());
  return rewritten_text(lines, hooks);
}

ConvertSummary Conversion::run() {
  const std::vector<std::string> input = read_lines(r_.input);
  // A file without a class or a tool (an empty or a binary one) holds
  // nothing to convert: it is refused before any library is read.
  if (std::none_of(input.begin(), input.end(), [](const std::string& line) {
        const LineKind kind = line_kind(line);
        return kind == LineKind::class_start || kind == LineKind::data;
      }))
    throw ToolLibFileError("The file \"" + r_.input.string() + "\" holds no tool class and no tool: there is nothing to convert.");
  const fs::path tool_base = r_.library_dir / "tool_database";
  const fs::path segmented_base = r_.library_dir / "segmented_tool_database";
  const fs::path holder_base = r_.library_dir / "holder_database";
  const fs::path track_base = r_.library_dir / "trackpoint_database";

  read_holders();

  track_points_ = library_.track_points();
  std::unordered_set<std::string> track_librefs;
  for (const TrackPoint& p : track_points_) track_librefs.insert(p.libref);
  if (fs::path file = companion(r_.input, "trackpoint_database.dat"); file_present(file)) {
    for (const TrackPoint& p : read_track_points(read_lines(file), file.string(), r_.units)) {
      // The set isn't extended while the companion is read: a reference has several points, and
      // all points of a new reference must come in.
      if (track_librefs.count(p.libref)) continue;
      track_points_.push_back(p);
      summary_.track_point_database_changed = true;
    }
  }

  // Must be filled before convert_lines, which uses it to drop known tools.
  for (std::string& libref : library_.tool_librefs()) tool_librefs_.insert(std::move(libref));
  tool_classes_ = read_classes(read_lines(tool_base.string() + ".dat"), tool_base.string() + ".dat");
  for (LibraryClass& c : tool_classes_) std::tie(c.type, c.subtype) = library_.class_type_and_subtype(c.name);
  segmented_.classes = read_classes(read_lines(segmented_base.string() + ".dat"), segmented_base.string() + ".dat");
  if (fs::path file = companion(r_.input, "segmented_tool_database.dat"); file_present(file)) {
    for (const LibraryClass& extra : read_classes(read_lines(file), file.string())) {
      LibraryClass* into = find_class(segmented_.classes, extra.name);
      // A companion class that the segmented database doesn't have is left out.
      if (!into) continue;
      std::unordered_set<std::string> present, appended;
      for (const DataLine& line : into->lines) present.insert(line.libref);
      for (const DataLine& line : extra.lines) {
        // Decides by tool, not by line: a tool the class already had gets no lines from the
        // companion, while all segments of a new tool are taken, though they share one reference.
        if (present.count(line.libref) && !appended.count(line.libref)) continue;
        into->lines.push_back(line);
        appended.insert(line.libref);
        summary_.segmented_database_changed = true;
      }
    }
  }

  convert_lines(input);
  place_merged_lines();

  // Every new text is complete before the first write.
  struct Rewrite {
    fs::path base;
    std::string old_text, new_text;
  };
  std::vector<Rewrite> rewrites;
  // Called only for databases with their changed flag set, so the others are neither rewritten nor
  // backed up.
  auto rewrite = [&](const fs::path& base, const RewriteHooks& hooks) {
    Rewrite w{base, {}, {}};
    w.new_text = database_text(base, hooks, &w.old_text);
    rewrites.push_back(std::move(w));
  };
  if (summary_.tool_database_changed) rewrite(tool_base, class_rewrite_hooks(tool_classes_, true));
  if (summary_.segmented_database_changed) rewrite(segmented_base, class_rewrite_hooks(segmented_.classes, false));
  if (summary_.holder_database_changed) rewrite(holder_base, holder_rewrite_hooks(holders_, r_.units));
  if (summary_.track_point_database_changed) rewrite(track_base, track_point_rewrite_hooks(track_points_, r_.units));

  // The converted copy and every changed database with its backup change
  // together or not at all.
  std::vector<host::FileWrite> writes;
  // The converted copy is written in every successful run, even when all tools were merged or
  // dropped.
  writes.push_back({r_.output, std::move(output_)});
  for (Rewrite& w : rewrites)
    for (host::FileWrite& write : database_writes(w.base, w.old_text, w.new_text)) writes.push_back(std::move(write));
  rewrites.clear();
  write_together(writes);
  // The files are converted; a library that cannot read its new database
  // is reported with them.
  try {
    // Reloading must follow the write, as the interpreter reads the database files again. A
    // failure here is returned in the summary instead of thrown, because the caller would
    // otherwise report that nothing was converted.
    if (summary_.holder_database_changed) library_.reload_holders();
    if (summary_.track_point_database_changed) library_.reload_track_points();
  } catch (const ToolLibFileError& error) {
    summary_.reload_problem = error.what();
  }
  return summary_;
}

}  // namespace

const char* holder_prefix(int units) { return units == 1 ? "HLDI001_" : "HLD001_"; }

// Raises ToolLibFileError for problems with the data or the setup; other errors, such as those of
// the file system, pass through to the caller.
ConvertSummary convert_tool_database(const ConvertRequest& request, LibrarySource& library) {
  if (request.library_dir.empty())
    throw ToolLibFileError("The tool library directory is not set: nothing was converted.");
  return Conversion(request, library).run();
}

}  // namespace tool_lib

// ---- the libraries' databases and the command ---------------------------------

namespace tool_lib {
namespace {


// The session's interpreter of a library; raises when the session has none.
ZAD_TCL& opened(LIB_interpreter_s* interpreter, const char* what) {
  if (!interpreter)
    throw ToolLibFileError(std::string("The CAM session has no ") + what + " library open: nothing was converted.");
  return *interpreter;
}

// Turns an interpreter error into ToolLibFileError with the library's name, the one error type the
// reload in Conversion::run catches.
void run(ZAD_TCL& interpreter, const char* procedure, const char* what) {
  try {
    interpreter.eval_command(procedure);
  } catch (const host::Error& error) {
    throw ToolLibFileError(std::string("The ") + what + " library cannot be read: " + error.message());
  }
}

// The "libref" of every row of the library's query over the units.
std::vector<std::string> query_librefs(ZAD_TCL& interpreter, int units, const char* what) {
  // The query procedure takes its units from this variable and leaves its answer in query_rows, so
  // set, run and read belong together in this order.
  interpreter.set_variable("search_units", std::to_string(units));
  run(interpreter, "query", what);
  std::vector<std::string> librefs;
  try {
    for (const std::string& row : interpreter.ask_list("query_rows")) {
      const std::vector<std::string> pairs = interpreter.split_list(row);
      // A row is a flat list of names and values: \"libref A1 units 0\" gives A1 at k = 0. An odd
      // last item is ignored, and a row without a libref adds nothing.
      for (std::size_t k = 0; k + 1 < pairs.size(); k += 2)
        if (pairs[k] == "libref") {
          librefs.push_back(pairs[k + 1]);
          break;
        }
    }
  } catch (const host::Error& error) {
    throw ToolLibFileError(std::string("The ") + what + " library's query answered no rows: " + error.message());
  }
  return librefs;
}

// Loads a reference through its retrieval object, released at once (the
// interpreter keeps what it loaded).
template <typename Retrieve>
void retrieve(Retrieve retrieve_it) {
  try {
    retrieve_it();
  } catch (const host::Error& error) {
    throw ToolLibFileError(error.message());
  }
}

// An interpreter's variables read as the record's values: a missing value
// reads as 0, one that is not a number is refused naming the record.
struct Variables {
  // Reads whatever the interpreter holds at the moment, not a copy: take all values before the
  // next reference is retrieved.
  ZAD_TCL& interpreter;
  std::string record;

  std::string text(const char* name) const { return interpreter.ask_variable(name); }
  std::string text(const char* name, std::size_t k) const {
    const std::vector<std::string> list = interpreter.ask_list(name);
    // A list shorter than k answers empty text, which then reads as a missing value.
    return k < list.size() ? list[k] : std::string();
  }
  int whole(const char* name) const { return value_as_int(text(name), name, record); }
  int whole(const char* name, std::size_t k) const { return value_as_int(text(name, k), name, record); }
  double real(const char* name) const { return value_as_real(text(name), name, record); }
  double real(const char* name, std::size_t k) const { return value_as_real(text(name, k), name, record); }
};

// Null both when the session has no tool library and when that library lacks the procedure. The
// callers treat this as no answer, not as an error.
LIB_interpreter_s* tool_interpreter(const char* command) {
  LIB_interpreter_s* interpreter = CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::tool);
  return interpreter && interpreter->has_command(command) ? interpreter : nullptr;
}

}  // namespace

// The host's tool-library directories are the one place they are decided.
fs::path library_directory(int units) { return host::cam::tool_library_directory(units); }

std::vector<std::string> SessionLibrarySource::tool_librefs() {
  std::vector<std::string> librefs;
  ZAD_TCL& tool = opened(CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::tool), "tool");
  run(tool, "init_db", "tool");
  // Both units are asked, whatever the run's units are, so a reference used in either one counts
  // as taken.
  for (int units : {1, 0})
    for (std::string& libref : query_librefs(tool, units, "tool")) librefs.push_back(std::move(libref));
  return librefs;
}

std::optional<std::string> SessionLibrarySource::class_by_type(int type, int subtype) {
  LIB_interpreter_s* interpreter = tool_interpreter("ask_class_by_type");
  if (!interpreter) return std::nullopt;
  interpreter->set_variable("cutter_type", std::to_string(type));
  interpreter->set_variable("cutter_subtype", std::to_string(subtype));
  interpreter->unset_variable("class");  // no answer of an earlier question
  std::optional<std::string> found;
  try {
    interpreter->eval_command("ask_class_by_type");
    if (std::string name = interpreter->ask_variable("class"); !name.empty()) found = name;
  } catch (const host::Error&) {
    found.reset();  // no class for the type
  }
  // Reached on success and on failure alike, since the handler above doesn't rethrow; the
  // question's variables don't stay behind in the session's interpreter.
  interpreter->unset_variable("cutter_type");
  interpreter->unset_variable("cutter_subtype");
  return found;
}

std::pair<int, int> SessionLibrarySource::class_type_and_subtype(const std::string& class_name) {
  LIB_interpreter_s* interpreter = tool_interpreter("ask_class_type_and_subtype");
  if (!interpreter) return {0, 0};
  interpreter->set_variable("class", class_name);
  try {
    interpreter->eval_command("ask_class_type_and_subtype");
    // Text that isn't a number reads as 0 here, the same as the answer without a library.
    return {std::atoi(interpreter->ask_variable("class_type").c_str()),
            std::atoi(interpreter->ask_variable("class_subtype").c_str())};
  } catch (const host::Error&) {
    return {0, 0};
  }
}

HolderRecords SessionLibrarySource::holders() {
  HolderRecords all;
  ZAD_TCL& holder = opened(CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::holder), "holder");
  run(holder, "init_db", "holder");
  for (int units : {1, 0}) {
    for (const std::string& libref : query_librefs(holder, units, "holder")) {
      // Loads this holder's values into the interpreter's variables, from which the lines below
      // read.
      retrieve([&] { return ZQS::HOLDER_libFactory::no_retrieve(libref); });
      const Variables v{holder, "The holder \"" + libref + "\" of the holder library"};
      HolderHeader h{libref,
                     v.whole("holder_type"),
                     v.whole("holder_subtype"),
                     v.whole("holder_num_sections"),
                     v.real("holder_max_offset"),
                     v.real("holder_min_diameter"),
                     v.real("holder_max_diameter"),
                     v.text("holder_description"),
                     units};
      if (h.description.empty()) h.description = " ";
      all.headers.push_back(h);
      if (h.type == 1) {
        // A negative count would become a huge unsigned number, so it is raised to 0 first.
        const std::size_t count = static_cast<std::size_t>(std::max(h.sections, 0));
        // Stops at the shorter of the announced count and the seqno list, so no section is made up
        // of missing values alone.
        for (std::size_t k = 0; k < count && k < holder.ask_list("seqno").size(); ++k)
          all.sections.push_back({libref, v.whole("seqno", k), v.real("hld_diam", k), v.real("hld_hgt", k),
                                  v.real("hld_taper", k), v.real("hld_corner", k), units});
      } else if (h.type == 2 && holder.has_variable("turn_holder_style")) {
        TurningHolderRow row;
        row.libref = libref;
        row.style = v.whole("turn_holder_style");
        row.hand = v.whole("turn_holder_hand");
        row.length = v.real("turn_holder_length");
        row.width = v.real("turn_holder_width");
        row.shank_type = v.whole("turn_shank_type");
        row.shank_width = v.real("turn_holder_shank_width");
        row.shank_line = v.real("turn_holder_shank_line");
        // The interpreter holds this angle in degrees and the record in radians: 90 becomes about
        // 1.5708.
        row.orient_angle = v.real("tool_holder_orient_angle") * kDegreesToRadians;
        if (h.subtype == 1) row.insert_extension = v.real("turn_holder_insert_extension");
        row.units = units;
        (h.subtype != 0 ? all.grooving_rows : all.standard_rows).push_back(row);
      }
    }
  }
  return all;
}

std::vector<TrackPoint> SessionLibrarySource::track_points() {
  std::vector<TrackPoint> all;
  ZAD_TCL& track = opened(CAM_ask_trackpoint_interpreter(ZID_arssion_ask_current()), "tracking-point");
  run(track, "init_db", "tracking-point");
  for (int units : {1, 0}) {
    const std::vector<std::string> rows = query_librefs(track, units, "tracking-point");
    // The rows of one reference are its tracking points, all loaded with
    // it: each reference is loaded once, at its first row, whether or not
    // its rows stand together.
    std::unordered_set<std::string> loaded;
    for (const std::string& libref : rows) {
      // insert answers false in .second for a reference already loaded.
      if (!loaded.insert(libref).second) continue;
      retrieve([&] { return ZQS::Cam::TrackpointLibFactory::no_retrieve(libref); });
      const Variables v{track, "The tracking points \"" + libref + "\" of the tracking-point library"};
      // Count, type and subtype are shared by all points of the reference; the values read with k
      // below are lists with one entry per point.
      const int count = v.whole("trackpoint_count");
      const int kind = v.whole("trackpoint_type");
      const int subtype = v.whole("trackpoint_subtype");
      for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(count, 0)); ++k) {
        TrackPoint p;
        p.libref = libref;
        p.kind = kind;
        p.subtype = subtype;
        p.name = v.text("trackpoint_name", k);
        if (p.name.empty()) p.name = " ";
        p.sequence = v.whole("trackpoint_seqno", k);
        p.adjust = v.whole("trackpoint_adjust", k);
        p.cutcom = v.whole("trackpoint_cutcom", k);
        // Kind 1 fills one group of fields and any other kind the second group; the group not
        // filled keeps TrackPoint's defaults.
        if (kind == 1) {
          p.diameter = v.real("trackpoint_diam", k);
          p.length = v.real("trackpoint_length", k);
          p.z_offset = v.real("trackpoint_z_offset", k);
          p.adjust_status = v.whole("trackpoint_adjust_status", k);
          p.cutcom_status = v.whole("trackpoint_cutcom_status", k);
          p.z_offset_status = v.whole("trackpoint_zoff_status", k);
        } else {
          p.x_offset = v.real("trackpoint_x_offset", k);
          p.y_offset = v.real("trackpoint_y_offset", k);
          p.tool_angle = v.real("trackpoint_tool_angle", k);
          p.radius = v.real("trackpoint_radius", k);
          p.radius_id = v.whole("trackpoint_radius_id", k);
          p.cluster_id = v.whole("trackpoint_cluster_id", k);
        }
        p.units = units;
        all.push_back(p);
      }
    }
  }
  return all;
}

// Runs init_db again. A missing interpreter and a failing procedure both raise ToolLibFileError,
// which Conversion::run turns into reload_problem.
void SessionLibrarySource::reload_holders() {
  run(opened(CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::holder), "holder"), "init_db",
      "holder");
}

void SessionLibrarySource::reload_track_points() {
  run(opened(CAM_ask_trackpoint_interpreter(ZID_arssion_ask_current()), "tracking-point"), "init_db",
      "tracking-point");
}

}  // namespace tool_lib

namespace {

constexpr const char* kFileBoxTitle = "Convert Tool Database";
constexpr const char* kFileBoxCue = "Select tool database to convert.";
constexpr const char* kConversionTitle = "TOOL LIBRARY CONVERSION";

// The units of the file by its name: 1 inch, 0 metric; asked when the name
// tells neither. -1 when the user cancels.
int units_of(const std::filesystem::path& input) {
  // Only the file name is looked at, not its directories. English is tested first, so a name with
  // both words counts as inch.
  const std::string name = input.filename().string();
  if (l1021a_text("*english*", name.c_str(), 0) == 1) return 1;
  if (l1021a_text("*metric*", name.c_str(), 0) == 1) return 0;
  const int answer = MT_message_dialog(host::MessageKind::Information, "TOOL DATABASE CONVERT",
                                       {"Unable to determine units of library", "",
                                        "Please select units or Cancel to halt conversion"},
                                       {"Inch", "Millimeter", "Cancel"});
  if (answer == platform::answer_of_button(0)) return 1;
  if (answer == platform::answer_of_button(1)) return 0;
  // Covers the Cancel button and every other answer of the dialog.
  return -1;
}

void convert(const std::filesystem::path& input, int units) {
  tool_lib::ConvertRequest request;
  request.input = input;
  // Appended to the full name: \"tools.dat\" becomes \"tools.dat_converted\" in the same
  // directory.
  request.output = input.string() + "_converted";
  request.units = units;
  request.library_dir = tool_lib::library_directory(units);
  request.length_tolerance = EQ_ask_length_tolerance();
  request.number_tolerance = EQ_ask_number_tolerance();
  // Checked here as well as in convert_tool_database, so that the message can name the variable to
  // set, and before the question about replacing a file.
  if (request.library_dir.empty()) {
    const char* variable = units == 1 ? "ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR" : "ZQII_CAM_LIBRARY_TOOL_METRIC_DIR";
    mtErrorDialog(kConversionTitle,
                  {std::string("The tool library directory is not set ($") + variable + "): nothing was converted."});
    return;
  }
  if (tool_lib::file_present(request.output)) {
    const int answer = MT_message_dialog(host::MessageKind::Information, kConversionTitle,
                                         {"A library conversion file already exists.", "",
                                          "Do you wish to replace it or cancel the conversion?"},
                                         {"Replace", "Cancel"});
    // The old copy is replaced once the new one is complete.
    if (answer != platform::answer_of_button(0)) return;
  }
  platform::WorkingIndicatorOn working;
  // Whatever stops the conversion leaves every file as it was (its writes
  // are made all together), so the message can say so; it names the file,
  // never a place in the program.
  std::string failed;
  try {
    tool_lib::SessionLibrarySource library;
    tool_lib::ConvertSummary summary = tool_lib::convert_tool_database(request, library);
    mtStatusAreaImmediate("Tool database converted: " + std::to_string(summary.tools_copied) + " copied, " +
                          std::to_string(summary.tools_merged) + " merged, " + std::to_string(summary.tools_dropped) +
                          " already in the library.");
    if (!summary.reload_problem.empty())
      mtErrorDialog(kConversionTitle, {"The tool database was converted, but the library cannot read it again:",
                                       summary.reload_problem});
    // Only the handlers below lead on to the failure message.
    return;
  } catch (const tool_lib::ToolLibFileError& error) {
    failed = error.what();
  } catch (const host::Error& error) {
    failed = error.message();
  } catch (const std::filesystem::filesystem_error& error) {
    failed = "The file \"" + error.path1().string() + "\" cannot be used: " + error.code().message() + ".";
  }
  mtErrorDialog(kConversionTitle, {failed, "Nothing was converted."});
}

}  // namespace

void UI_CAM_convert_tool_library() {
  char path[BUI_FILEBOX_PATH_SIZE] = "";
  if (BUI_create_filebox(BUI_FILEBOX_TOOL_DATABASE, kFileBoxTitle, kFileBoxCue, path, sizeof path) == MT_ANSWER_OK &&
      path[0] != '\0') {
    const int units = units_of(path);
    // A negative value stands for no units, so the conversion isn't started.
    if (units < 0) return;  // the user halted the conversion
    convert(path, units);
  }
  UI_APP_event_loop();
}
