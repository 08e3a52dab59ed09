// The tool, holder, segmented-tool and tracking-point library databases:
// line-oriented text files in which "#CLASS name" opens a class, "FORMAT"
// names its columns, "DATA | v1 | v2 ..." lines are its records and
// "#END_DATA" closes it. Everything else (comments, empty lines) is carried
// along unchanged.
//
// Reading is strict: a file that cannot be read in full, a class without its
// end line or in two blocks, a data line before any format line, a format
// line without columns or a data line whose values do not match its columns
// raises ToolLibFileError naming the file and line, and nothing is changed.
// Lines are read whole, however long. Rewriting never leaves half a file:
// the new text is made complete in memory, the old file is kept as the
// backup "<name>.dat_bak", and backup and live file change together.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/file.hpp"
#include "textkit/lines.hpp"

namespace tool_lib {

// A library file that cannot be read, is malformed, or cannot be written.
class ToolLibFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- line grammar ------------------------------------------------------------

enum class LineKind { empty, data, format, end, class_start, other };
// The kind of a line (given without its line end); tested in the order
// empty, data, format, end, class.
LineKind line_kind(std::string_view line);

// The class a class line opens: the first word after "#CLASS" or "# CLASS"
// (words separated by blanks or tabs); "" when none.
std::string class_name(std::string_view line);
// The column names of a format line (empty words ignored).
std::vector<std::string> format_columns(std::string_view line);
// Whether a format line names holder dimensions (it matches "*HDIA*").
bool format_has_holder_columns(std::string_view line);
// The values of a data line: split at every '|', fields starting with
// "DATA" dropped (the keyword among them), each stripped of surrounding
// white space; an empty value is kept as a single blank " ".
std::vector<std::string> data_values(std::string_view line);
// The library reference of a data line (its first value, "" for none).
std::string data_libref(std::string_view line);
// Surrounding blanks and tabs removed.
std::string strip(std::string_view text);

// Values read as numbers; a text that is not one (or an int beyond the int
// range) raises ToolLibFileError with `where` (file and line) and the column.
int value_as_int(const std::string& value, const std::string& column, const std::string& where);
double value_as_real(const std::string& value, const std::string& column, const std::string& where);
// Positional record fields: missing or empty reads as 0.
int field_int(const std::vector<std::string>& values, std::size_t index, const std::string& where);
double field_real(const std::vector<std::string>& values, std::size_t index, const std::string& where);

// ---- records ---------------------------------------------------------------

inline constexpr double kDegreesToRadians = 0.01745329251994328;
inline constexpr double kRadiansToDegrees = 57.29577951308235;

// Holder header (first class of the holder database). Type 1 a milling
// holder made of sections, type 2 a turning holder (subtype 0 standard,
// 1 grooving).
struct HolderHeader {
  std::string libref;
  int type = 1;
  int subtype = 0;
  int sections = 0;
  double max_offset = 0.0;
  double min_diameter = 0.0;
  double max_diameter = 0.0;
  std::string description = " ";
  int units = 0;  // 0 metric, 1 inch
};
// One section of a milling holder (class MILLING_DRILLING).
struct HolderSection {
  std::string libref;
  int number = 1;
  double diameter = 0.0;
  double height = 0.0;
  double taper = 0.0;
  double corner_radius = 0.0;
  int units = 0;
};
// A turning holder row (class STD_TURNING_TOOL_HOLDER, or
// GROOVING_TOOL_HOLDER with its insert extension).
struct TurningHolderRow {
  std::string libref;
  int style = 0;
  int hand = 0;
  double length = 0.0;
  double width = 0.0;
  int shank_type = 0;
  double shank_width = 0.0;
  double shank_line = 0.0;
  double orient_angle = 0.0;  // radians
  double insert_extension = 0.0;
  int units = 0;
};
// A tracking point: kind 1 milling (class MILLING_DRILLING), 2 turning
// (class TURNING).
struct TrackPoint {
  std::string libref;
  int kind = 1;
  int subtype = 0;
  std::string name;
  int sequence = 0;
  int adjust = 0;
  int adjust_status = 0;
  int cutcom = 0;
  int cutcom_status = 0;
  double diameter = 0.0;
  double length = 0.0;
  double z_offset = 0.0;
  int z_offset_status = 0;
  double x_offset = 0.0;
  double y_offset = 0.0;
  double tool_angle = 0.0;
  double radius = 0.0;
  int radius_id = 0;
  int cluster_id = 0;
  int units = 0;
};
// A segment of a segmented tool (a step of a step drill).
struct Segment {
  double diameter = 0.0;
  double length = 0.0;
  double angle = 0.0;  // radians
};

std::string holder_header_line(const HolderHeader& header);
std::string holder_section_line(const HolderSection& section);
std::string standard_turning_line(const TurningHolderRow& row);
std::string grooving_line(const TurningHolderRow& row);
std::string segment_line(const std::string& libref, int number, const Segment& segment);
std::string track_point_line(const TrackPoint& point);

// The records of a holder database in file order (the kind of a record by
// its second value: 1 a header, else a row of the class it stands in).
struct HolderRecords {
  std::vector<HolderHeader> headers;
  std::vector<HolderSection> sections;
  std::vector<TurningHolderRow> standard_rows;
  std::vector<TurningHolderRow> grooving_rows;
};
HolderRecords read_holder_records(const std::vector<std::string>& lines, const std::string& file, int units);
// The tracking points of a tracking-point database (kinds 1 and 2; others ignored).
std::vector<TrackPoint> read_track_points(const std::vector<std::string>& lines, const std::string& file,
                                          int units);

// ---- files -----------------------------------------------------------------

// The lines of a file, without their line ends. A file that cannot be
// opened or read in full, is not a regular file or is longer than the host's
// read limit (host::kMaxReadFileBytes) raises ToolLibFileError.
std::vector<std::string> read_lines(const std::filesystem::path& path);
// Whether anything is at the path (a link, even a broken one, counts): a
// file that is present but cannot be read is then refused by its reader.
bool file_present(const std::filesystem::path& path);
// The whole text of a file (same errors), and that text split into lines
// (textkit/lines.hpp).
std::string read_text(const std::filesystem::path& path);
using textkit::split_lines;

// A column of a class, with the position of the input column it is matched
// to (-1: none).
struct Column {
  std::string name;
  int mapping = -1;
};
struct DataLine {
  std::string text;
  std::string libref;
};
struct LibraryClass {
  std::string name;
  int type = 0;
  int subtype = 0;
  std::vector<Column> columns;
  std::vector<DataLine> lines;
};
// Every class of a database stands in one block that ends with its
// "#END_DATA" line, and no class name opens two blocks; no data or end line
// stands outside a block. A rewrite regenerates a class's records at its end
// line, so a class without one would lose them and a class in two blocks
// would get them twice: such a database raises ToolLibFileError naming the
// file and line.
void check_class_blocks(const std::vector<std::string>& lines, const std::string& file);
// The classes of a tool or segmented-tool database. Checks the class blocks
// and every data line against the columns of its class (see above).
std::vector<LibraryClass> read_classes(const std::vector<std::string>& lines, const std::string& file);
LibraryClass* find_class(std::vector<LibraryClass>& classes, std::string_view name);
const LibraryClass* find_class(const std::vector<LibraryClass>& classes, std::string_view name);

// What a rewrite regenerates. `at_end` answers the lines that go before the
// end line of a class (`first_end` for the first end line of the file);
// `format`, when set, answers the line that replaces a format line.
struct RewriteHooks {
  std::function<std::vector<std::string>(const std::string& class_name, bool first_end)> at_end;
  std::function<std::string(const std::string& class_name, const std::string& line)> format;
};
// The text of the database `lines` with its data lines regenerated.
std::string rewritten_text(const std::vector<std::string>& lines, const RewriteHooks& hooks);
// What a rewrite of each database regenerates (the hooks hold on to what
// they are given):
// - a tool or segmented-tool database: each class's data lines in their
//   order; with `formats`, a class's format line becomes "FORMAT " followed
//   by each of its columns and a blank;
// - a holder database: the headers of the units at the first end line, and
//   at the end line of MILLING_DRILLING, STD_TURNING_TOOL_HOLDER and
//   GROOVING_TOOL_HOLDER the sections, standard rows and grooving rows of
//   the units;
// - a tracking-point database: the milling points of the units at the end
//   line of MILLING_DRILLING, the turning points at that of TURNING.
RewriteHooks class_rewrite_hooks(const std::vector<LibraryClass>& classes, bool formats);
RewriteHooks holder_rewrite_hooks(const HolderRecords& holders, int units);
RewriteHooks track_point_rewrite_hooks(const std::vector<TrackPoint>& points, int units);

// Rewrites the database "<base>.dat": reads it in full, checks its class
// blocks, keeps its contents as "<base>.dat_bak" and replaces it by the
// regenerated text; backup and database change together or not at all.
void rewrite_database(const std::filesystem::path& base, const RewriteHooks& hooks);
// The two writes of a rewrite: `old_text` (what "<base>.dat" held) as the
// backup "<base>.dat_bak", `new_text` as the database, both with the
// database's permissions.
std::vector<host::FileWrite> database_writes(const std::filesystem::path& base, const std::string& old_text,
                                             const std::string& new_text);
// The writes made all together (host::write_files_together); a failure
// raises ToolLibFileError naming the file, with every file as it was.
void write_together(const std::vector<host::FileWrite>& files);

}  // namespace tool_lib
