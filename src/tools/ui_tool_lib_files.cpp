/*
 * Reads tool-library database text into records and turns records back into text that the same
 * readers accept. Lines are first sorted by their leading characters, then split at the bars, and
 * the numeric fields are converted with errors that name the file and line. For a rewrite, the old
 * lines are copied through while hooks supply fresh data lines for each class, so headings and
 * other lines keep their place. The block check has to come before such a rewrite, because data
 * lines are dropped from the copy and come back only at an #END_DATA line. The finished text is
 * then handed over for writing together with a backup of the old text.
 */
#include "tools/ui_tool_lib_files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace tool_lib {
namespace {

// substr shortens the count when the text is shorter than the prefix, so a short or empty text
// compares unequal instead of raising.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Runs of blanks count as one separator, and leading or trailing blanks give no empty word. A text
// of blanks only gives an empty list, which callers test for.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> result;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) result.emplace_back(text.substr(start, i - start));
  }
  return result;
}

// Takes a line number counted from one, so callers holding a vector index pass i + 1.
std::string at_line(const std::string& file, int line) { return "\"" + file + "\", line " + std::to_string(line); }

std::string real(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Puts the bar before each part, so the parts "T1" and "2" become "DATA | T1 | 2", the shape that
// data_values splits again.
std::string fields(std::initializer_list<std::string> parts) {
  std::string line = "DATA";
  for (const std::string& part : parts) line += " | " + part;
  return line;
}

std::string integer(int value) { return std::to_string(value); }
std::string f5(double value) { return real("%.5f", value); }
// An empty text is written as one space, the same value data_values returns for an empty field, so
// the record is equal after being read back.
std::string text_or_blank(const std::string& text) { return text.empty() ? " " : text; }

}  // namespace

// Matches exact prefixes at the first character, with case: a line indented by one space is
// "other" and will be copied through a rewrite rather than regenerated.
LineKind line_kind(std::string_view line) {
  if (line.empty()) return LineKind::empty;
  if (starts_with(line, "DATA")) return LineKind::data;
  if (starts_with(line, "FORMAT")) return LineKind::format;
  if (starts_with(line, "#END_DATA")) return LineKind::end;
  if (starts_with(line, "#CLASS") || starts_with(line, "# CLASS")) return LineKind::class_start;
  return LineKind::other;
}

std::string class_name(std::string_view line) {
  std::string_view rest;
  if (starts_with(line, "#CLASS")) {
    // Each branch skips the length of its own marker, six characters for "#CLASS" and seven for "#
    // CLASS". Only the first word after it is the name; the rest of the line is ignored.
    rest = line.substr(6);
  } else if (starts_with(line, "# CLASS")) {
    rest = line.substr(7);
  } else {
    return {};
  }
  std::vector<std::string> names = words(rest);
  return names.empty() ? std::string() : names.front();
}

std::vector<std::string> format_columns(std::string_view line) {
  if (!starts_with(line, "FORMAT")) return {};
  return words(line.substr(6));
}

bool format_has_holder_columns(std::string_view line) {
  return l1021a_text("*HDIA*", std::string(line).c_str(), 0) == 1;
}

std::string strip(std::string_view text) {
  std::size_t begin = 0;
  // A carriage return is removed only at the end, where a line with a two-character line ending
  // would leave one.
  std::size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && (is_blank(text[end - 1]) || text[end - 1] == '\r')) --end;
  return std::string(text.substr(begin, end - begin));
}

// Splits at the bars and leaves out the DATA marker, so index 0 is the library reference. An empty
// field is kept as one space to hold the later positions: "DATA | T1 | | 5" gives "T1", " " and
// "5". A bar at the end of the line likewise adds one last " " value, which counts when values are
// compared with columns.
std::vector<std::string> data_values(std::string_view line) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = line.find('|', start);
    std::string field = strip(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (!starts_with(field, "DATA")) values.push_back(field.empty() ? std::string(" ") : field);
    // The test comes after the field is stored, so the text behind the last bar is taken too.
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return values;
}

std::string data_libref(std::string_view line) {
  std::vector<std::string> values = data_values(line);
  return values.empty() ? std::string() : values.front();
}

// A blank value counts as 0. Otherwise the whole text has to be a decimal integer: "12" passes,
// while "12.0" and "12a" raise an error naming the column and the place.
int value_as_int(const std::string& value, const std::string& column, const std::string& where) {
  std::string text = strip(value);
  if (text.empty()) return 0;
  // strtol sets errno on overflow but does not clear it on success, so an earlier error would
  // otherwise be taken for this one.
  errno = 0;
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size())
    throw ToolLibFileError(where + ": the value \"" + platform::excerpt(text) + "\" of " + column +
                           " is not a whole number.");
  // Both tests are needed: where long is wider than int, a value such as 3000000000 converts
  // without ERANGE and only the INT_MAX comparison catches it.
  if (errno == ERANGE || number > INT_MAX || number < INT_MIN)
    throw ToolLibFileError(where + ": the value \"" + platform::excerpt(text) + "\" of " + column + " is out of range.");
  return static_cast<int>(number);
}

double value_as_real(const std::string& value, const std::string& column, const std::string& where) {
  std::string text = strip(value);
  if (text.empty()) return 0.0;
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan" and returns infinity on overflow, as for "1e999"; the finite
  // test refuses all of these.
  if (end != text.c_str() + text.size() || !std::isfinite(number))
    throw ToolLibFileError(where + ": the value \"" + platform::excerpt(text) + "\" of " + column + " is not a number.");
  return number;
}

// The index counts from zero after the DATA marker, while the message counts from one. A record
// too short to have the field yields 0, so missing trailing fields are not an error.
int field_int(const std::vector<std::string>& values, std::size_t index, const std::string& where) {
  if (index >= values.size()) return 0;
  return value_as_int(values[index], "field " + std::to_string(index + 1), where);
}

double field_real(const std::vector<std::string>& values, std::size_t index, const std::string& where) {
  if (index >= values.size()) return 0.0;
  return value_as_real(values[index], "field " + std::to_string(index + 1), where);
}

// ---- records -----------------------------------------------------------------

std::string holder_header_line(const HolderHeader& h) {
  // The "1" in the second field is what read_holder_records uses to tell a header from the rows.
  // The order of the fields has to match the indexes read there.
  return fields({h.libref, "1", integer(h.type), integer(h.subtype), integer(h.sections), f5(h.max_offset),
                 f5(h.min_diameter), f5(h.max_diameter), text_or_blank(h.description)});
}

std::string holder_section_line(const HolderSection& s) {
  return fields({s.libref, "2", integer(s.number), f5(s.diameter), f5(s.height), f5(s.taper), f5(s.corner_radius)});
}

std::string standard_turning_line(const TurningHolderRow& r) {
  // The angle is held in radians and written in degrees; read_holder_records converts it back.
  // Changing only one side would alter the angle on each rewrite.
  return fields({r.libref, "2", integer(r.style), integer(r.hand), f5(r.length), f5(r.width), integer(r.shank_type),
                 f5(r.shank_width), f5(r.shank_line), f5(r.orient_angle * kRadiansToDegrees)});
}

// A grooving row is the standard row plus one more value, which read_holder_records finds at index
// 10.
std::string grooving_line(const TurningHolderRow& r) {
  return standard_turning_line(r) + " | " + f5(r.insert_extension);
}

// The width of 8 pads short numbers, so 6.0 becomes " 6.00000" while 12.5 fills it as "12.50000".
// The last value is written as zero for each segment, as Segment supplies only the three before
// it.
std::string segment_line(const std::string& libref, int number, const Segment& s) {
  return fields({libref, "1", "1", integer(number), real("%8.5f", s.diameter), real("%8.5f", s.length),
                 real("%8.5f", s.angle), real("%8.5f", 0.0)});
}

std::string track_point_line(const TrackPoint& p) {
  // Both kinds have thirteen values and share the first six. From the seventh on the meaning
  // differs, so the order in each branch has to agree with the same branch of read_track_points.
  if (p.kind == 2) {
    return fields({p.libref, "2", integer(p.subtype), text_or_blank(p.name), integer(p.sequence), integer(p.adjust),
                   integer(p.cutcom), f5(p.x_offset), f5(p.y_offset), integer(p.radius_id), integer(p.cluster_id),
                   f5(p.tool_angle), f5(p.radius)});
  }
  return fields({p.libref, "1", integer(p.subtype), text_or_blank(p.name), integer(p.sequence), integer(p.adjust),
                 integer(p.adjust_status), integer(p.cutcom), integer(p.cutcom_status), f5(p.diameter), f5(p.length),
                 f5(p.z_offset), integer(p.z_offset_status)});
}

// Sorts data lines into four lists. A header is known by a 1 in its second field, whatever class
// it stands in, since holder_rewrite_hooks writes all headers into one class. Other rows are told
// apart by the current class, and those of a class not named here are passed over. The units come
// from the caller and are stamped on each record.
HolderRecords read_holder_records(const std::vector<std::string>& lines, const std::string& file, int units) {
  HolderRecords records;
  std::string current;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    LineKind kind = line_kind(line);
    if (kind == LineKind::class_start) current = class_name(line);
    if (kind != LineKind::data) continue;
    std::string where = at_line(file, static_cast<int>(i + 1));
    std::vector<std::string> v = data_values(line);
    // A line holding just the marker gives no values, and v[0] below would then read past the end.
    if (v.empty()) throw ToolLibFileError(where + ": the record has no library reference.");
    if (field_int(v, 1, where) == 1) {
      HolderHeader h;
      h.libref = v[0];
      h.type = field_int(v, 2, where);
      h.subtype = field_int(v, 3, where);
      h.sections = field_int(v, 4, where);
      h.max_offset = field_real(v, 5, where);
      h.min_diameter = field_real(v, 6, where);
      h.max_diameter = field_real(v, 7, where);
      // The ninth value is optional; a space stands in for it, as for an empty description.
      h.description = v.size() > 8 ? v[8] : " ";
      h.units = units;
      records.headers.push_back(h);
    } else if (current == "MILLING_DRILLING") {
      records.sections.push_back({v[0], field_int(v, 2, where), field_real(v, 3, where), field_real(v, 4, where),
                                  field_real(v, 5, where), field_real(v, 6, where), units});
    } else if (current == "STD_TURNING_TOOL_HOLDER" || current == "GROOVING_TOOL_HOLDER") {
      TurningHolderRow r;
      r.libref = v[0];
      r.style = field_int(v, 2, where);
      r.hand = field_int(v, 3, where);
      r.length = field_real(v, 4, where);
      r.width = field_real(v, 5, where);
      r.shank_type = field_int(v, 6, where);
      r.shank_width = field_real(v, 7, where);
      r.shank_line = field_real(v, 8, where);
      r.orient_angle = field_real(v, 9, where) * kDegreesToRadians;
      // A standard row normally ends before this index, and the missing field then reads as 0.
      r.insert_extension = field_real(v, 10, where);
      r.units = units;
      (current == "GROOVING_TOOL_HOLDER" ? records.grooving_rows : records.standard_rows).push_back(r);
    }
  }
  return records;
}

std::vector<TrackPoint> read_track_points(const std::vector<std::string>& lines, const std::string& file, int units) {
  std::vector<TrackPoint> points;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (line_kind(lines[i]) != LineKind::data) continue;
    std::string where = at_line(file, static_cast<int>(i + 1));
    std::vector<std::string> v = data_values(lines[i]);
    int kind = field_int(v, 1, where);
    // Also protects v[0] below: a line without values gives kind 0 and is skipped here.
    if (kind != 1 && kind != 2) continue;
    TrackPoint p;
    p.libref = v[0];
    p.kind = kind;
    p.subtype = field_int(v, 2, where);
    p.name = v.size() > 3 ? v[3] : " ";
    p.sequence = field_int(v, 4, where);
    p.adjust = field_int(v, 5, where);
    if (kind == 1) {
      p.adjust_status = field_int(v, 6, where);
      p.cutcom = field_int(v, 7, where);
      p.cutcom_status = field_int(v, 8, where);
      p.diameter = field_real(v, 9, where);
      p.length = field_real(v, 10, where);
      p.z_offset = field_real(v, 11, where);
      p.z_offset_status = field_int(v, 12, where);
    } else {
      p.cutcom = field_int(v, 6, where);
      p.x_offset = field_real(v, 7, where);
      p.y_offset = field_real(v, 8, where);
      p.radius_id = field_int(v, 9, where);
      p.cluster_id = field_int(v, 10, where);
      p.tool_angle = field_real(v, 11, where);
      p.radius = field_real(v, 12, where);
    }
    p.units = units;
    points.push_back(p);
  }
  return points;
}

// ---- files -------------------------------------------------------------------

std::string read_text(const std::filesystem::path& path) {
  // A missing file gets a fixed wording; for other failures the reader's own text goes into the
  // message.
  host::FileReadProblem problem;
  std::optional<std::string> text = host::read_whole_file(path, &problem);
  if (!text)
    throw ToolLibFileError("The library file \"" + path.string() + "\" " +
                           (problem.kind == host::FileReadProblem::kMissing ? "cannot be opened" : problem.text) + ".");
  return std::move(*text);
}

std::vector<std::string> read_lines(const std::filesystem::path& path) { return split_lines(read_text(path)); }

bool file_present(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link to a missing target counts as present. Failures
  // other than ENOENT, such as a denied directory, also count as present, so that only a name
  // known to be free is reported absent.
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

void check_class_blocks(const std::vector<std::string>& lines, const std::string& file) {
  std::map<std::string, std::size_t> opened_at;  // each class's first line
  std::string open;                              // the class whose block is open
  // Zero means that no block is open, which is free to use because line numbers here start at one.
  std::size_t open_line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = at_line(file, static_cast<int>(i + 1));
    switch (line_kind(lines[i])) {
      case LineKind::class_start: {
        if (open_line)
          throw ToolLibFileError(at_line(file, static_cast<int>(open_line)) + ": the class " + platform::excerpt(open) +
                                 " has no #END_DATA line before the next class.");
        open = class_name(lines[i]);
        open_line = i + 1;
        // emplace leaves an existing entry alone, so for a repeated class the iterator still gives
        // the line of its first appearance for the message.
        auto [first, fresh] = opened_at.emplace(open, i + 1);
        if (!fresh)
          throw ToolLibFileError(where + ": the class " + platform::excerpt(open) + " appears a second time (first at line " +
                                 std::to_string(first->second) + ").");
        break;
      }
      case LineKind::end:
        if (!open_line) throw ToolLibFileError(where + ": an #END_DATA line outside any class.");
        open_line = 0;
        break;
      case LineKind::data:
        if (!open_line) throw ToolLibFileError(where + ": a data line outside any class.");
        break;
      default:
        break;
    }
  }
  if (open_line)
    throw ToolLibFileError(at_line(file, static_cast<int>(open_line)) + ": the class " + platform::excerpt(open) +
                           " has no #END_DATA line.");
}

std::vector<LibraryClass> read_classes(const std::vector<std::string>& lines, const std::string& file) {
  std::vector<LibraryClass> classes;
  bool have_format = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string where = at_line(file, static_cast<int>(i + 1));
    switch (line_kind(line)) {
      case LineKind::class_start:
        classes.push_back({class_name(line), 0, 0, {}, {}});
        // Each class needs a format line of its own; without this reset its data would be counted
        // against an empty column list and reported with a misleading message.
        have_format = false;
        break;
      case LineKind::format: {
        if (classes.empty()) throw ToolLibFileError(where + ": a format line outside any class.");
        std::vector<std::string> names = format_columns(line);
        if (names.empty()) throw ToolLibFileError(where + ": the format line names no columns.");
        // A second format line in a class replaces the columns. Data lines already read stay, and
        // later ones are checked against the new list.
        classes.back().columns.clear();
        for (std::string& name : names) classes.back().columns.push_back({std::move(name), -1});
        have_format = true;
        break;
      }
      case LineKind::data: {
        // This also covers data before the first class, so classes.back() below has an element to
        // refer to.
        if (!have_format) throw ToolLibFileError(where + ": a data line before any format line.");
        std::vector<std::string> values = data_values(line);
        std::size_t columns = classes.back().columns.size();
        if (values.size() != columns)
          throw ToolLibFileError(where + ": the data line has " + std::to_string(values.size()) + " values for " +
                                 std::to_string(columns) + " columns.");
        // front() is valid here, as the column list is not empty and the number of values equals
        // it.
        classes.back().lines.push_back({line, values.front()});
        break;
      }
      default:
        break;
    }
  }
  // Line by line first, so that a line's own fault is named before the
  // blocks are judged.
  check_class_blocks(lines, file);
  return classes;
}

// Returns a pointer into the vector, or null when no class has the name. Adding classes to the
// vector afterwards can leave the pointer dangling.
const LibraryClass* find_class(const std::vector<LibraryClass>& classes, std::string_view name) {
  for (const LibraryClass& c : classes)
    if (c.name == name) return &c;
  return nullptr;
}

LibraryClass* find_class(std::vector<LibraryClass>& classes, std::string_view name) {
  // as_const selects the const overload; without it the function would call itself without end.
  // Casting the const away is allowed because the vector passed in is not const.
  return const_cast<LibraryClass*>(find_class(std::as_const(classes), name));
}

// Copies the lines in order, each ended by a newline, but leaves out the old data lines. What
// at_end returns is placed directly before the #END_DATA line of its class; without that hook the
// classes come out empty. A format hook replaces the format line, and without one it is copied.
std::string rewritten_text(const std::vector<std::string>& lines, const RewriteHooks& hooks) {
  std::string text;
  std::string current;
  bool first_end = true;
  for (const std::string& line : lines) {
    switch (line_kind(line)) {
      case LineKind::data:
        continue;  // regenerated at the end of the class
      case LineKind::class_start:
        current = class_name(line);
        break;
      case LineKind::format:
        if (hooks.format) {
          text += hooks.format(current, line) + "\n";
          continue;
        }
        break;
      case LineKind::end:
        if (hooks.at_end)
          for (const std::string& data : hooks.at_end(current, first_end)) text += data + "\n";
        // Cleared after the first #END_DATA of the text, so a hook can add lines that belong in
        // the file just once.
        first_end = false;
        break;
      default:
        break;
    }
    text += line + "\n";
  }
  return text;
}

// The hooks keep a reference to the classes, so the vector has to outlive them, and changes made
// to it before the rewrite are seen. A class absent from the vector keeps its format line but
// loses its data lines.
RewriteHooks class_rewrite_hooks(const std::vector<LibraryClass>& classes, bool formats) {
  RewriteHooks hooks;
  hooks.at_end = [&classes](const std::string& name, bool) {
    std::vector<std::string> lines;
    if (const LibraryClass* c = find_class(classes, name))
      for (const DataLine& line : c->lines) lines.push_back(line.text);
    return lines;
  };
  if (formats)
    hooks.format = [&classes](const std::string& name, const std::string& line) {
      const LibraryClass* c = find_class(classes, name);
      if (!c) return line;
      // The trailing space is harmless on reading, since format_columns splits at blanks.
      std::string text = "FORMAT ";
      for (const Column& column : c->columns) text += column.name + " ";
      return text;
    };
  return hooks;
}

RewriteHooks holder_rewrite_hooks(const HolderRecords& holders, int units) {
  RewriteHooks hooks;
  hooks.at_end = [&holders, units](const std::string& name, bool first_end) {
    std::vector<std::string> lines;
    // The headers of all holder classes go into the first block that ends, whatever its name, and
    // ahead of that block's own rows.
    if (first_end)
      for (const HolderHeader& h : holders.headers)
        if (h.units == units) lines.push_back(holder_header_line(h));
    if (name == "MILLING_DRILLING")
      for (const HolderSection& s : holders.sections)
        if (s.units == units) lines.push_back(holder_section_line(s));
    if (name == "STD_TURNING_TOOL_HOLDER")
      for (const TurningHolderRow& row : holders.standard_rows)
        if (row.units == units) lines.push_back(standard_turning_line(row));
    if (name == "GROOVING_TOOL_HOLDER")
      for (const TurningHolderRow& row : holders.grooving_rows)
        if (row.units == units) lines.push_back(grooving_line(row));
    return lines;
  };
  return hooks;
}

RewriteHooks track_point_rewrite_hooks(const std::vector<TrackPoint>& points, int units) {
  RewriteHooks hooks;
  hooks.at_end = [&points, units](const std::string& name, bool) {
    std::vector<std::string> lines;
    // Kind 0 matches no point obtained from read_track_points, which keeps only 1 and 2, so other
    // classes get no lines.
    const int kind = name == "MILLING_DRILLING" ? 1 : name == "TURNING" ? 2 : 0;
    for (const TrackPoint& p : points)
      if (p.kind == kind && p.units == units) lines.push_back(track_point_line(p));
    return lines;
  };
  return hooks;
}

void rewrite_database(const std::filesystem::path& base, const RewriteHooks& hooks) {
  std::filesystem::path live = base;
  // Appends to the name instead of replacing an extension, so a base such as "tool.v2" becomes
  // "tool.v2.dat".
  live += ".dat";
  std::string old_text = read_text(live);
  const std::vector<std::string> lines = split_lines(old_text);
  // Has to precede the rewrite: data in a block without #END_DATA would be dropped with no place
  // to put it back. Errors up to here, or raised by a hook, come before anything is written.
  check_class_blocks(lines, live.string());
  write_together(database_writes(base, old_text, rewritten_text(lines, hooks)));
}

std::vector<host::FileWrite> database_writes(const std::filesystem::path& base, const std::string& old_text,
                                             const std::string& new_text) {
  std::filesystem::path live = base;
  live += ".dat";
  std::filesystem::path backup = live;
  backup += "_bak";
  std::error_code ec;
  // The backup and the new file both take the permission bits of the present file; if they cannot
  // be read, the normal file mode is used instead.
  std::filesystem::perms mode = std::filesystem::symlink_status(live, ec).permissions() & std::filesystem::perms::mask;
  if (ec) mode = host::kNormalFileMode;
  return {{backup, old_text, mode}, {live, new_text, mode}};
}

void write_together(const std::vector<host::FileWrite>& files) {
  try {
    host::write_files_together(files);
  } catch (const host::Error& error) {
    // Turns the host error into the type the library code raises elsewhere, so callers need to
    // catch only one.
    throw ToolLibFileError(error.message() + ".");
  }
}

}  // namespace tool_lib
