// File names and text files of the legacy modules.
//
// A file-name record (FSPEC) is a counted text: a length and up to 260
// characters, with room for a terminator after them. The legacy routines
// take every argument by address and answer through a status word.
//
// Names are Linux paths: '/' separates directories. Trailing blanks (the
// padding of fixed fields) are not part of a name. A name longer than an
// FSPEC, or holding NUL or another control character, is invalid: it is
// refused, never cut.
//
// File types and their extensions (either case is recognised; the lower
// case is the one added):
//   49 CL source ".cls"   21 CL file ".clf"   96 ISO CL file ".iso"
//   74 BCL ".bcl"         60 ACL ".acl"       26 MDF ".mdf"
//   47 error log ".log"   55 text ".txt"      4 text of the second kind ".dat"
//   37 scratch ".tmp"     2 part ".prt"
//   2000 program and 0 no type: no extension.
// Any other type is refused with FM_BAD_TYPE.
#pragma once

#include <cstdint>
#include <string>

constexpr int FSPEC_MAX_LENGTH = 260;

// The counted file-name record.
struct FSPEC {
  std::int32_t length;
  char text[FSPEC_MAX_LENGTH + 1];
};
// Fills the record with the text cut to 259 characters and terminated (the
// names the loader hands to user functions); answers the length stored.
int FSPEC_set(FSPEC* spec, const std::string& text);

// Status words of the file routines.
enum FM_status_t : int {
  FM_OK = 0,
  FM_MISSING = 1,          // fm1500, fm1510: no such file
  FM_EMPTY = -1,           // no name (empty, or blanks only)
  FM_TOO_LONG = -2,        // longer than an FSPEC (or would become so), or a negative length
  FM_BAD_CHARACTER = -3,   // holds NUL or another control character
  FM_NO_NAME = -4,         // ends in '/': a directory, no file name
  FM_BAD_TYPE = -5,        // a file type this layer does not know
  FM_NOT_DONE = -6,        // the system refused (open, delete, make the directory)
  FM_BAD_UNIT = -7,        // no open text file of that unit, or none free
  FM_BAD_MODE = -8,        // an open mode other than 1, 2 or 3, or a read of a file open for writing
  FM_END_OF_FILE = -23,    // fm1110: no line left
  FM_LINE_TOO_LONG = -24,  // fm1110: the line did not fit the buffer
};

// Text-file open modes of fm1010 and fm1000.
enum FM_open_mode_t : int {
  FM_READ = 1,    // an existing file, for reading
  FM_WRITE = 2,   // for writing: a new file, replacing one of that name
  FM_APPEND = 3,  // for writing after what the file holds (made when missing)
};

// The current CL source file name: m157 copies it into `spec`, m158 makes
// `spec` the current one (blanks around it dropped; an empty name clears
// it; a name fm1810 refuses otherwise stores nothing). Empty until stored;
// kept per host context.
void m157(FSPEC* spec);
void m158(const FSPEC* spec);

// The graphics window's title shows the work part's file name and, when one
// is current, the CL source file's name (pp50: its work area's name, else
// the stored current name). Updating makes it again from what is current now.
void UI_update_graphics_window_title();

// Validity: FM_OK, or FM_EMPTY, FM_TOO_LONG, FM_BAD_CHARACTER, FM_NO_NAME.
void fm1810(const FSPEC* spec, int* status);
// Normalises in place: blanks around the name dropped, repeated '/' made
// one, "./" segments dropped. The type must be known (0 for none). Status
// FM_OK, or the fm1810 code / FM_BAD_TYPE with `spec` unchanged.
void fm1820(FSPEC* spec, const int* type, int* status);
// Adds the type's extension unless the name already ends with it (either
// case); types without an extension change nothing. FM_TOO_LONG when the
// result would not fit, `spec` unchanged.
void fm1830(FSPEC* spec, const int* type, int* status);
// Removes the type's extension (either case) when the name ends with it.
void fm1831(FSPEC* spec, const int* type, int* status);
// The shown name: the file name without its directory and without the
// type's extension (type 0 keeps every extension), into `shown`.
void fm1850(const FSPEC* spec, const int* type, FSPEC* shown, int* status);
// Places the file name of `spec` (its directory dropped) in the legacy
// temporary directory, which is made owner-only when missing
// (FM_NOT_DONE when it is not this user's alone).
void fm1860(FSPEC* spec, const int* type, int* status);
// Splits a name at its last '/': the directory (without the '/'; "" for a
// bare name, "/" for the root) and the file name with its extension. The
// type must be known (as for every routine that takes one).
void fm1861(const FSPEC* spec, const int* type, FSPEC* directory, FSPEC* name, int* status);
// A name that can be used: valid, and its directory exists (FM_MISSING when
// it does not).
void fm1800(const FSPEC* spec, const int* type, int* status);
// FM_OK when the file exists, FM_MISSING when it does not, else the
// fm1810 code.
void fm1500(const FSPEC* spec, const int* type, int* status);
// Deletes the file: FM_OK, FM_MISSING, FM_NOT_DONE, or the fm1810 code.
void fm1510(const FSPEC* spec, const int* type, int* status);

// Text files by unit number (1 and up, per host context; closed when the
// context ends). fm1010 opens with an FM_open_mode_t and a file type (the
// name is used as given); fm1000 is the same without a type.
void fm1010(const FSPEC* spec, const int* mode, const int* type, int* unit, int* status);
void fm1000(const FSPEC* spec, const int* mode, int* unit, int* status);
// Reads the next line (without its end of line) into `line`, which holds
// `size` characters; the text is terminated when room is left. FM_OK with
// its length; FM_END_OF_FILE when no line is left; FM_LINE_TOO_LONG when
// the line did not fit: `size` characters are given and the rest of the
// line is skipped.
void fm1110(const int* unit, char* line, const int* size, int* length, int* status);
// Writes `length` characters of `line` and an end of line.
void fm1210(const int* unit, const char* line, const int* length, int* status);
// Closes the unit; with `flag` 1 the file is deleted after closing.
void fm1400(const int* unit, const int* flag, int* status);

// Folds a terminated file name for the file system: names are
// case-sensitive here, so the name stays as it is.
void foldwn(char* text);

// Directory listings as units: fm1060 lists the files matching a pattern
// ("<directory>/<shell pattern>"; mode and type kept for the record) into a
// unit (status FM_OK, or FM_NOT_DONE when the directory cannot be read);
// CFI_read_next_directory_entry gives the next file name (without its
// directory; free it with SM_free) and 0, or 1 when none is left; fm1400
// closes the unit.
void fm1060(const FSPEC* pattern, const int* mode, const int* type, int* unit, int* status);
int CFI_read_next_directory_entry(const int* unit, char** entry);
// Moves a file to another name (mode 18; the types must be known): the
// source must be a regular file (not a link, directory or device) and the
// target none or a regular file, which is replaced in one step (a copy
// written whole and the source removed when they are on different file
// systems). FM_OK, FM_MISSING, FM_NOT_DONE, FM_BAD_MODE or a name's code.
void fm1700(const FSPEC* from, const FSPEC* to, const int* mode, const int* from_type, const int* to_type,
            int* status);

// System information by item into `text` (room for `size` characters, not
// terminated), its length into `length`: item 12 is the user's login name
// (MACH_ask_username, host/file.hpp). An unknown item, or a name that does
// not fit, gives length 0.
void fm1920(const int* item, char* text, const int* size, int* length);

namespace host {

// The legacy temporary directory of this context (where fm1860 places
// files). Until set: "cam-<user>" in the system's temporary directory.
std::string legacy_temp_directory();
// Host and test side: points it elsewhere ("" restores the default).
void set_legacy_temp_directory(const std::string& directory);

// The extension of a file type ("" for a known type without one); false for
// an unknown type.
bool legacy_file_extension(int type, std::string* extension);

// Where the graphics window's title finds the CL source file's name: the CAM
// core's CL source file registers pp50 when the host loads (the file names
// stand below it); without one, the stored current name (m157).
void set_clsf_name_source(void (*source)(FSPEC* spec));

// The graphics window's title as last updated ("" until the first update),
// and how often it was updated in this context.
const std::string& graphics_window_title();
int graphics_window_title_updates();

}  // namespace host
