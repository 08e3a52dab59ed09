// The CL language as the CAM core reads it from a CL source file's records:
// the command words a record begins with, its numbers, and the records the
// readers take apart (motions, tool-path starts, tool definitions, feeds,
// the file's settings). The work area, the CLSF store, the CL display and the
// CL converter read records only through these. The record texts are in
// work_area.hpp.
//
// A record's word is the spelling it begins with ("GOTO/", "END-OF-PATH",
// "RAPID", ...), in upper case; whatever follows is the word's (a reader that
// wants the word alone, RAPID and not RAPIDLY, compares the text). Numbers are the
// fields between commas after the word's '/', blanks around them dropped: a
// sign (+ or -), digits, a point and an exponent as C++ reads them, finite.
#pragma once

#include <string>
#include <string_view>

namespace host::cl {

enum class Word : unsigned char {
  other,        // any other text: post commands, comments, text-file lines
  tool_path,    // TOOL PATH/<name>[,TOOL,<tool>]
  subpath,      // SUBPATH/<name>
  end_of_path,  // END-OF-PATH
  macro,        // MACRO/<name>: an in-line macro's start
  call,         // CALL/<file name>: a system macro
  go_to,        // GOTO/x,y,z[,i,j,k]
  go_delta,     // GODLTA/dx,dy,dz
  msys,         // MSYS/ox,oy,oz,xi,xj,xk,yi,yj,yk
  fedrat,       // FEDRAT/<value>[,<unit>] or FEDRAT/<unit>,<value>
  rapid,        // RAPID
  circle,       // CIRCLE/cx,cy,cz,i,j,k,r
  cycle_angle,  // CYCLE/ANGLE,<degrees>
  cycle,        // CYCLE/<type>,v1,...
  cutter,       // CUTTER/d[,r[,...]]
  nurbs,        // NURBS/...
  warning,      // WARNING...
  load_tool,    // LOAD/TOOL,...
  settings,     // $$CLSF/DECIMALS,<n>,CLTYPE,<t>
  bcl_header,   // $$BCL...
  iso_header,   // $$ISO...
};

// The word a record begins with (Word::other for any other text).
Word word_of(std::string_view text);
// How the word is spelt ("" for Word::other).
std::string_view spelling(Word word);
// The record's text after its word's spelling (the whole text for other).
std::string_view after_word(std::string_view text, Word word);

// A tool-path start (TOOL PATH/ or SUBPATH/).
bool is_path_start(Word word);
// A move to a point or by increments (GOTO/, GODLTA/).
bool is_move(Word word);

// The most numbers a motion record holds (MSYS).
inline constexpr int kMaxMotionValues = 9;

// One number field (blanks around it dropped; a leading '+' allowed): false
// for an empty field, another character or a number that is not finite.
bool read_number(std::string_view field, double* value);
// The comma-separated numbers of `fields`, at most `most`: false when a field
// is no number or there are more. `count` answers how many were read.
bool read_numbers(std::string_view fields, double* values, int most, int* count);
// The numbers after a record's '/' as the display reads them: up to `most`,
// a field that does not start as a number skipped (CYCLE/DRILL,...), a number
// taken as far as it reads. Answers how many were read.
int loose_numbers(std::string_view text, double* values, int most);

// A motion record: its kind as ed29 numbers them (1 GOTO of 3 values, 2 GOTO
// of 6, 3 GODLTA, 9 MSYS; 0 another record) and its values.
struct Motion {
  int kind = 0;
  int count = 0;
  double values[kMaxMotionValues] = {};
};
// Reads a record: the kind (0 for a record that is no motion), or -1 when a
// motion record lacks values, holds one that is not a number or has too many.
int read_motion(std::string_view text, Motion* motion);
// The same answer without converting the values.
int motion_kind(std::string_view text);
// What a loaded record is as a load checks it, each byte read once: the
// motion kind (as motion_kind, -1 a malformed motion; 0 for any record when
// `motions` is false) or kNotText when the text holds a byte that is not
// printable text (TAB is text).
inline constexpr int kNotText = -2;
int check_record(std::string_view text, bool motions);
// The same for a record read from a file, in one pass over its bytes: the
// record's text from `from` up to its line's end ('\n', a '\r' before it
// not the text's), its kind as check_record gives it, and where the next
// line begins. False when `end` comes first or a byte before the line's end
// is no text: the caller reads such a line on its own (check_record).
struct Scanned {
  std::string_view text;
  int kind = 0;
  const char* next = nullptr;
};
bool scan_record(const char* from, const char* end, bool motions, Scanned* record);
// Whether every byte of the text is printable text (TAB allowed).
bool is_text(std::string_view text);
// The record of a motion (kinds as read_motion) with `decimals` places; ""
// for an unknown kind or a value that is not finite.
std::string format_motion(int kind, const double* values, int decimals);

// A tool-path start's name (its first field) and tool (the field after a
// field "TOOL", trailing blanks dropped; "" for an orphan path). Both empty
// for another record.
struct PathStart {
  std::string_view name;
  std::string_view tool;
};
PathStart path_start(std::string_view text);
// The tool a "TOOL PATH/" start names: "" for an orphan path, for a start of
// the second kind (SUBPATH/, whose tool is its path's) and another record.
std::string_view path_tool(std::string_view text);

// A tool definition of a tool path, "CUTTER/d[,r[,...]]" (at most
// kMaxCutterValues numbers): its diameter d and lower radius r (0 when not
// given or not between 0 and d/2). False for another record, a diameter not
// above 0 or a field that is no number.
inline constexpr int kMaxCutterValues = 7;
bool read_cutter(std::string_view text, double* diameter, double* lower_radius);

// A feed record's value and unit (IPM, IPR, MMPM, MMPR; "" when none), in
// either order; both empty for another record.
struct Feed {
  std::string_view value;
  std::string_view unit;
};
Feed feed_of(std::string_view text);
// Whether a feed unit is one per revolution (IPR, MMPR).
bool per_revolution(std::string_view unit);

// The $$CLSF/ settings record: decimal places of motion values (0-9) and the
// CL output type (0-2), each -1 when not stated (or for another record).
struct Settings {
  int decimals = -1;
  int cl_type = -1;
};
Settings settings_of(std::string_view text);

}  // namespace host::cl
