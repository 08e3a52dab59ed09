// The CAM core's work area: the records of a CL source file (CLSF) or a text
// file that the CLSF editor back-end reads and changes, addressed by unit
// (the work file is unit 1). One set of work areas per host context.
//
// Records. A record holds one text line (at most ED_TEXT_CHARS characters)
// and a real line number. It is addressed by a handle of two ints: a slot
// and the slot's generation. A deleted record's slot is reused only under a
// new generation, so an old handle is refused, never read. The record
// deleted last (the range of the last ed35) still answers ed15 with the
// neighbours it had, until the next ed35.
//
// Order. Line numbers rise strictly through the file: the file's order is
// the order of its line numbers, kept in sorted blocks of a bounded size
// under a balanced index, so that finding a line, inserting and deleting
// cost O(log n) (and a load builds the blocks in one pass). A record
// inserted with a number that does not fit between its neighbours (0 among
// them) is numbered by the work area: its predecessor's number plus the
// position's increment when that fits, else the middle of the gap; when the
// gap is used up the records after it move up by the increment, as far as
// they must (ed33 renumbers the whole file).
//
// Descriptor. ed02 copies the work area's head, tail, current record and
// name into the caller's descriptor; the caller positions through it and
// ed03 stores it back. The head stands before the first record and the tail
// after the last; the current record is the one after which reading goes on
// and insertions go when the insertion flag (mode bit 14, menu_state.hpp)
// is set (else they go at the end of the file).
//
// Position: two doubles, the current line number and the increment given
// to inserted lines.
//
// Kinds: 3 CL source file, 4 text file, 5 text file of the second kind.
//
// The CLSF text format (the files ed2000 loads and ed2010 and CLSF_save
// write): a text file of lines, each ended by '\n' ("\r\n" is read too); a
// line is one record: its line number, one TAB, its text. A line without a
// number and TAB is numbered 10 after the line before it (the first 10).
// Numbers must rise; a line longer than ED_TEXT_CHARS, a byte that is not
// printable text (TAB inside the text is allowed), a number that does not
// rise, a motion record without its values, or a last line cut off before
// its end of line refuse the whole load: the work area and its name stay as
// they were. Record texts, in upper case as the CL language writes them:
//   $$CLSF/DECIMALS,<n>,CLTYPE,<t>   the file's settings: decimal places of
//                                    motion values (0-9) and CL output type
//                                    (0 CL, 1 BCL or ACL, 2 ISO)
//   $$BCL   Eia494 a Pri, Partno  <part number>, $$ISO, Units/Inches,
//   Units/Mm                          output headers (a file without a $$CLSF
//                                    record takes its CL output type from a
//                                    $$BCL or $$ISO header)
//   $$<text>                          comment
//   TOOL PATH/<name>[,TOOL,<tool>]    tool-path start (no tool: an orphan)
//   SUBPATH/<name>                    tool-path start of the second kind
//   END-OF-PATH                       tool-path end
//   CALL/<file name>                  call of a system macro (a macro file,
//                                    only ever opened for reading)
//   MACRO/<name> ... TERMAC           in-line macro
//   GOTO/x,y,z[,i,j,k]                move to a point (3 or 6 values)
//   GODLTA/dx,dy,dz                   move by increments
//   MSYS/ox,oy,oz,xi,xj,xk,yi,yj,yk   coordinate system (9 values)
//   FEDRAT/<value>[,<unit>]           feed rate (unit IPM, IPR, MMPM, MMPR)
//   RAPID                             next move at rapid feed
// Any other text is kept as it is (post commands, text-file lines). The
// records are read through the CL grammar (cl_grammar.hpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/legacy/files.hpp"

inline constexpr int ED_TEXT_CHARS = 2048;
inline constexpr int ED_NAME_CHARS = 256;
inline constexpr int ED_WORK_BUFFER_BYTES = 2048;

inline constexpr int ED_KIND_CLSF = 3;
inline constexpr int ED_KIND_TEXT = 4;
inline constexpr int ED_KIND_TEXT2 = 5;

// A record handle: slot and generation.
struct ED_handle {
  std::int32_t slot = 0;
  std::int32_t generation = 0;
};
inline bool operator==(const ED_handle& a, const ED_handle& b) {
  return a.slot == b.slot && a.generation == b.generation;
}

// The work-area descriptor, kept in the caller's work buffer.
struct ED_descriptor {
  ED_handle head;
  ED_handle tail;
  ED_handle current;
  char name[ED_NAME_CHARS];  // blank-filled
};
static_assert(sizeof(ED_descriptor) <= ED_WORK_BUFFER_BYTES);

// Status words.
enum ED_status_t : int {
  ED_OK = 0,
  ED_SAVED = 1,          // ed03
  ED_NONE = 2,           // ed15: no line after the record; ed17, ed18: no record
  ED_READ = 3,           // ed18: a record was read
  ED_FILE_FULL = 2,      // ed03: the work area holds as many records as it can
  ED_BAD_UNIT = -1,      // no work area of that unit
  ED_BAD_KIND = -2,      // a kind other than 3, 4, 5
  ED_BAD_HANDLE = -3,    // a handle that names no live record
  ED_BAD_TEXT = -4,      // too long, or not printable text
  ED_NO_INSERTION = -5,  // ed28, ed29 outside ed11 ... ed12
  ED_BAD_VALUES = -6,    // ed29: an unknown record kind or values that are not numbers
  ED_BAD_RANGE = -7,     // ed35: the last record comes before the first; ed33:
                         // increment not above 0
  ED_FULL = -8,          // no record can be added (numbers or slots used up)
  ED_BAD_MODE = -9,      // ed2010: a mode other than 17
  // ed2000 (a load refused, nothing changed): the file's reading status
  // (files.hpp) or one of these.
  ED_LOAD_LINE_TOO_LONG = -31,
  ED_LOAD_NOT_TEXT = -32,
  ED_LOAD_NUMBER_ORDER = -33,
  ED_LOAD_MISSING_VALUES = -34,
  ED_LOAD_CUT_LINE = -35,
  ED_LOAD_BAD_NUMBER = -36,
};

// ed01: makes an empty work area of `kind` for the unit, named by the
// blank-filled 256-character `name` field; it replaces the unit's work
// area. Status ED_OK, ED_BAD_KIND, ED_BAD_UNIT (unit not above 0).
void ed01(const int* unit, const char* name, const int* kind, int* status);
// ed02: copies the unit's descriptor into `descriptor` and answers the
// kind; 0 when the unit has no work area (2 or less: a bad file).
void ed02(const int* unit, ED_descriptor* descriptor, int* kind);
// ed03: stores the descriptor's current record and name back. ED_SAVED;
// ED_FILE_FULL when no record can be added any more; ED_BAD_UNIT, or
// ED_BAD_HANDLE when the descriptor is not this work area's.
void ed03(const int* unit, const ED_descriptor* descriptor, int* status);
// ed2000: loads a file in the CLSF text format into the unit's work area as
// `kind` (0 takes 3 for a name ending ".cls", else 4) and names it after the
// file. ED_OK, or a negative status with nothing changed.
void ed2000(const int* unit, const FSPEC* spec, const int* kind, int* status);
// ed2010: writes the unit's records to a file in the CLSF text format:
// type as files.hpp (49 adds ".cls"), mode 17 replaces the file. ED_OK, a
// files.hpp status, ED_BAD_MODE, ED_BAD_UNIT.
void ed2010(const int* unit, const FSPEC* spec, const int* type, const int* mode, int* status);

// ed06: rewinds: the head becomes current. ed07: the last record (the head
// of an empty file) becomes current. Both set the position's line number.
void ed06(const int* unit, ED_descriptor* descriptor, double* position);
void ed07(const int* unit, ED_descriptor* descriptor, double* position);
// ed08: the current record and its line number (0 for the head).
void ed08(const int* unit, const ED_descriptor* descriptor, ED_handle* record, double* number, int* status);
// ed09: positions after a record (the head included): it becomes current
// and the position takes its line number. ED_OK or ED_BAD_HANDLE.
void ed09(const int* unit, ED_descriptor* descriptor, const ED_handle* record, double* position, int* status);
// ed11 / ed12: begin and end an insertion (ed28 and ed29 insert only
// between them). ed11 while one is open, or ed12 without one, answers
// ED_NO_INSERTION and changes nothing.
void ed11(const int* unit, ED_descriptor* descriptor, int* status);
void ed12(const int* unit, ED_descriptor* descriptor, int* status);
// ed15: a record's next and previous record and its line number. The head
// and the tail are answered too (the head's previous is the head, the
// tail's next the tail), and the record deleted last (its neighbours as they
// are now). Status ED_OK when a line follows the record, ED_NONE when none
// does (its next is the tail) or the handle names nothing (next the tail,
// previous the head, number 0).
void ed15(const int* unit, const ED_handle* record, ED_handle* next, ED_handle* previous, double* number, int* status);
// ed17: reads a record: its text into `text` (room for `size` characters,
// terminated when room is left; a longer text is cut), its length and line
// number. ED_OK; ED_NONE for the head, the tail or a dead handle.
void ed17(const int* unit, const ED_handle* record, char* text, const int* size, int* length, double* number,
          int* status);
// ed18: reads the record after the current one, which becomes current; the
// position takes its number. ED_READ, or ED_NONE at the end of the file.
void ed18(const int* unit, ED_descriptor* descriptor, double* position, char* text, const int* size, int* length,
          double* number, int* status);
// ed28: inserts a line of `length` characters (see the order rules for
// `number`): after the current record when the insertion flag is set, else
// at the end. The new record becomes current and the position takes its
// number. ED_OK, ED_NO_INSERTION, ED_BAD_TEXT, ED_FULL, ED_BAD_UNIT.
void ed28(const int* unit, ED_descriptor* descriptor, double* position, const char* text, const int* length,
          const double* number, int* status);
// ed29: inserts a motion record as ed28 does, numbered by the work area:
// kind 1 GOTO (3 values), 2 GOTO (6 values), 3 GODLTA (3), 9 MSYS (9),
// written with the file's decimal places.
void ed29(const int* unit, ED_descriptor* descriptor, double* position, const int* kind, const double* values,
          int* status);
// ed35: deletes the records from `first` through `last` (file order). When
// the current record goes, the record before the range becomes current.
void ed35(const int* unit, ED_descriptor* descriptor, const ED_handle* first, const ED_handle* last, int* status);
// ed33: renumbers every record from `start` by `increment` (above 0).
void ed33(const int* unit, ED_descriptor* descriptor, double* position, const double* start, const double* increment,
          int* status);
// ed31: the first record whose line number is at or above `number`, and
// its exact number; ED_NONE (and the tail) when there is none.
void ed31(const int* unit, const double* number, ED_handle* record, double* exact, int* status);

// ed31 with a direction: -1 finds the last record whose line number is at
// or below `number` (the head, number 0 and ED_NONE when there is none);
// any other direction finds as ed31 does.
void ed31(const int* unit, const double* number, const int* direction, ED_handle* record, double* exact,
          int* status);
// ed19: the edge of the listing window around `line`: direction -1 the line
// number ED_WINDOW_LINES records before the record at or before `line` (the
// first line when fewer precede it), 1 the one ED_WINDOW_LINES records after
// it (the last line when fewer follow); 0 for a file without records.
inline constexpr int ED_WINDOW_LINES = 10;
void ed19(const int* unit, const double* line, const int* direction, double* result);
// ed13: terminates the unit's work area (its records are dropped; the file
// it was loaded from is not touched). ED_OK or ED_BAD_UNIT.
void ed13(const int* unit, int* status);
// ed2020: makes an empty work area of `kind` for unit 1, named by a new
// file's name. ED_OK; a files.hpp status when the name is not usable
// (FM_MISSING becomes FM_NOT_DONE: its directory does not exist);
// FM_NOT_DONE when a file of that name exists; ED_BAD_KIND.
void ed2020(const FSPEC* spec, const int* kind, int* status);
// ed2040: `found` 1 when the work area of unit 1 holds a CL source file.
void ed2040(int* found);

// ed220: the command class of a record text, as the editor's insertion
// routines read it (codes in ED_command_class_t).
enum ED_command_class_t : int {
  ED_COMMAND_OTHER = 0,
  ED_COMMAND_PATH_START = 1,  // TOOL PATH/
  ED_COMMAND_PATH_END = 2,    // END-OF-PATH
  ED_COMMAND_GOTO = 3,        // absolute positioning
  ED_COMMAND_MSYS = 8,        // coordinate system
  ED_COMMAND_MOVE = 9,        // a move with a sub-kind
  ED_COMMAND_SUBPATH = 11,    // SUBPATH/
  ED_COMMAND_MACRO = 12,      // MACRO/: an in-line macro's start
  // 11-13 and 1 are the starts of a block at the file's top level; this
  // back-end gives no record the class 13.
  ED_COMMAND_BLOCK_EDGE = 13,
};
void ed220(const char* text, const int* length, int* command_class);
// ed221: the absolute coordinates of a record of class 3 (a GOTO: its first
// three values). ed232: the coordinates of a move of class 9 (a GODLTA: its
// increments). Status ED_OK, or ED_BAD_VALUES (`point` untouched) when the
// text is not such a record or its values cannot be read.
void ed221(const char* text, const int* length, double point[3], int* status);
void ed232(const char* text, const int* length, double point[3], int* status);
// ed231: the sub-kind of a move of class 9: 1 an absolute move, 2 a relative
// one (GODLTA), 3 a move without position (every other text; this back-end
// writes no absolute move of class 9).
void ed231(const char* text, const int* length, int* sub_kind);
// ed234: steps `record` to the record before it and reads it: its text
// (room for `size` characters, cut as ed17 cuts), length, command class
// (ed220) and line number. ED_OK; ED_NONE (record unchanged) at the head or
// for a handle that names nothing.
void ed234(const int* unit, ED_handle* record, char* text, const int* size, int* length, int* command_class,
           double* number, int* status);
// ed252: reads a record's numbers one after another: `cursor` 0 starts
// after the command word's '/', and each call moves it past the number read
// and its comma. The text ends at `length` or at the end mark '!' (xlas with
// 33). Status ED_OK with the value; ED_NONE when no field is left;
// ED_BAD_VALUES when the next field is not a number (the cursor stays).
void ed252(const char* text, const int* length, int* cursor, double* value, int* status);
// ed262: the tool in effect at `record`: the tool named by the nearest
// "TOOL PATH/<name>,TOOL,<tool>" record at or before it, looked up in the
// current setup. `tool_type` its tool type (CUTTER_type_t) and
// `tool_data` its diameter, lower radius, length, taper angle, tip angle,
// flute length and the rest of its shape values (0 where the tool has none).
// ED_OK; ED_NONE with type 0 and zeros when no tool path names a tool before
// the record or the setup has no tool of that name.
inline constexpr int ED_TOOL_VALUES = 12;
void ed262(const int* unit, const ED_handle* record, int* tool_type, double tool_data[ED_TOOL_VALUES], int* status);
// m320: ends the insertion begun on the unit (ed12) and stores the
// descriptor back (ed03). Status 0, or 2 when the work file is full (what
// was asked last may not be in it).
void m320(const int* unit, ED_descriptor* descriptor, int* status);

// ed46: `found` 1 when the first `length` characters of `text` hold the
// `search_length` characters of `search` (an empty search finds nothing).
void ed46(const char* text, const int* length, const char* search, const int* search_length, int* found);

// ed48: replaces every occurrence of `old_text` in the first `length`
// characters of `text` by `new_text`, left to right, never inside a text
// just put in; `count` answers how many were replaced. The result must fit
// `size` characters (and a record, ED_TEXT_CHARS): otherwise nothing
// changes, `count` is 0 and the status ED_BAD_TEXT; else ED_OK. An empty
// old text replaces nothing.
void ed48(char* text, int* length, const int* size, const char* old_text, const int* old_length,
          const char* new_text, const int* new_length, int* count, int* status);

// edecpl: the decimal places of the file that holds `record` (from its
// $$CLSF record): found 1 with the places, 0 when the file states none.
void edecpl(const int* unit, const ED_handle* record, int* places, int* found);
// ed41: lists one line in the legacy listing (g512): the line number
// (blank when 0), `flag` 1 marking a tool-path line with '*', the
// indentation, the text. Status 1 when the user stopped the listing.
void ed41(const int* flag, const char* text, const int* length, const double* number, const int* indentation,
          int* status);
// ed42: classifies a record for the listing (codes in ED_class_t); for a
// macro call, with macro expansion on, the macro's file name goes to
// `macro` (room for `size` characters, terminated when room is left) and its
// length to `macro_length`. `channel` is the listing's work channel, which
// the classification does not need.
void ed42(const char* text, const int* length, const int* channel, const int* expand_macros, int* record_class,
          char* macro, const int* size, int* macro_length);

enum ED_class_t : int {
  ED_CLASS_OTHER = 0,
  ED_CLASS_PATH_START = 1,
  ED_CLASS_PATH_END = 2,
  ED_CLASS_SYSTEM_MACRO = 3,
  ED_CLASS_INLINE_MACRO = 4,
  ED_CLASS_UNDEFINED_MACRO = 5,
  ED_CLASS_MOTION = 6,  // not listed by MACRO ONLY inside a tool path
  ED_CLASS_SUBPATH_START = 7,
};

namespace host {

// The work area's records of a unit, in file order (tests, the CLSF object).
struct WorkRecord {
  ED_handle handle;
  double number = 0.0;
  std::string text;
};
std::vector<WorkRecord> work_area_records(int unit);
// Visits the unit's records in file order without copying them; the visit
// stops when `visit` answers false. The text is valid during the call.
struct WorkRecordView {
  ED_handle handle;
  double number = 0.0;
  std::string_view text;
};
void work_area_visit(int unit, const std::function<bool(const WorkRecordView&)>& visit);
int work_area_kind(int unit);          // 0: none
std::string work_area_name(int unit);  // trailing blanks dropped
std::size_t work_area_size(int unit);
// The most records each work area of this context holds (0, the start: as
// many as its slots allow); a full work area refuses insertions (ED_FULL)
// and ed03 answers ED_FILE_FULL. Tests lower it.
void set_work_area_capacity(std::size_t records);
// Drops the unit's work area (CLSF_close).
void work_area_close(int unit);
// The message of an ed2000 refusal, naming the line ("" after a load that
// worked).
std::string work_area_load_message();

// Inserts a line after a record (the head included) whatever the insertion
// flag, numbered `wanted` when that fits between its neighbours, else by the
// work area; false when the record is not the unit's or the text is refused.
bool work_area_insert_after(int unit, const ED_handle& after, const std::string& text, ED_handle* made,
                            double wanted = 0.0);

// Writes a unit's records to a file in the CLSF text format through an
// exclusive temporary file in the file's directory, renamed over it once the
// whole text is written (host/file.hpp): a symbolic link, a directory or any
// other file that is not a regular one at the name is refused, and a failure
// leaves the old file whole. ED_OK or a files.hpp status (FM_NOT_DONE when
// the file was not written, with the reason in work_area_save_message()).
int write_work_area(int unit, const std::string& path);
// Why the last write_work_area did not write its file, naming the file and
// the reason ("" after a write that worked).
std::string work_area_save_message();

}  // namespace host
