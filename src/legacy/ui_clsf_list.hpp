// Listings of a CL source or text work file in the information window: the
// record listing with macro expansion and tool-path indentation (ed40), the
// one-line listing headers of the CLSF editor and the CLSF Manager, and the
// whole-CLSF listing of the Manager's List action. Every argument of the
// legacy routines goes by address.
#pragma once

#include <string>

#include "host/cam/work_area.hpp"

// Listing expansion modes (the legacy mode bits' expansion field).
enum CLSF_expansion_t : int {
  CLSF_EXPAND_NONE = 1,
  CLSF_EXPAND_MACROS = 2,
  CLSF_EXPAND_TOOL_PATHS = 3,
  CLSF_EXPAND_BOTH = 4,  // any other stored value too
};

// The most macro files a listing holds open at once.
inline constexpr int CLSF_MACRO_NESTING = 10;

// Lists records of the unit's work file (of `kind`: 3 CL source file, 4 and
// 5 text) into the listing window. PAGE above 0: from the start of that page
// of the whole file to its end; PAGE 0 or below: from the current position
// up to the first work-file line at or beyond END. In a CL source file tool
// paths are indented, hidden or expanded and macro calls expanded from their
// macro files (opened for reading only) as the expansion mode says. The
// indentation cell is the caller's (reset to 0). A user abort, a macro file
// that cannot be read, too deep nesting or the user stopping the listing end
// it; what was listed stays.
void ed40(const int* unit, const int* kind, ED_descriptor* descriptor, double position[2], const double* end,
          const int* page, int* indentation);

// Which one-line listing header.
enum CLSF_header_t : int {
  CLSF_HEADER_EDITOR = 1,   // the CLSF editor's LIST ALL
  CLSF_HEADER_MANAGER = 2,  // the CLSF Manager's List
};
// The header line for a work file of `kind` named by the 256-character,
// blank-filled `name` field: the leading text, the file kind, the file name
// without directory and extension, two blanks and the date (10 characters).
std::string clsf_listing_header(CLSF_header_t header, int kind, const char* name);

// Writes the CLSF Manager header (with header mode 1, followed by two empty
// lines) and lists the whole work file (unit 1) with ed40; `scratch` is the
// indentation cell. Nothing is listed when the listing cannot be opened.
// `record` is not read; END is values[1].
void clsf_list_with_header(ED_descriptor* descriptor, int* scratch, double position[2], const int* header_mode,
                           const int* kind, const ED_handle* record, const double values[3]);

// Lists the whole work file (unit 1) with ed40 from its first page, under
// the one-line header `header` (a CLSF_header_t) and two empty lines; 0
// writes no header. Nothing is listed when the listing cannot be opened.
void clsf_list_under_header(int header, ED_descriptor* descriptor, int* indentation, double position[2],
                            const int* kind, const double* end);

// Lists the current CLSF (unit 1) under the CLSF Manager header: "Bad File"
// when the work file cannot be opened, "No Tool Paths in CLSF" when it has
// no records after its first one.
void clsf_list_all();
