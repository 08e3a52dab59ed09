// The Import page of the machining-data editor: machining-data records
// added to the store from a comma-separated text file, from the session's
// feeds-and-speeds library, or from a machining-data library file with its
// definition file. Every record gets a unique reference (a new one when
// missing or taken), passes the store's duplicate and validity rules, and
// the import ends with a four-line report in the information window.
// Imported records reach the library only through the editor's OK or Apply.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ui_mcd_store.hpp"

struct UI_MCD_editor_s;

// Fields of a line of the text file.
inline constexpr int UI_MCD_kTextFields = 23;
// The fields of a line: commas separate them, white space at both ends is
// removed; nothing between two commas (or before a first comma) and a field
// missing at the end are absent, white space alone is an empty text; fields
// after the 23rd are ignored.
std::array<std::optional<std::string>, UI_MCD_kTextFields> ui_mcd_split_text_line(std::string_view line);

// File box ("Import text file", the filter starting as "*.csv" and kept
// for the process), then the import of the chosen file: the box's answer
// when it is not OK (-3 Cancel puts the filter back), else the import's.
int ui_mcd_import_text_file(UI_MCD_editor_s* editor);
// The import of a text file: 0, or the file service's code when it cannot
// be read (no report then; an error box names the file and the reason:
// missing, not a regular file such as a FIFO, a directory or a device, too
// large). The import takes time in proportion to its lines, shows its
// progress in the status area and stops at the user's abort request with
// nothing imported. A line that is not text (control characters, bytes
// that are not UTF-8), or whose number field is not a finite decimal number
// in the field's range (reals within 10^9, whole numbers within an int:
// "nan", "inf", "1e400", "0x10" and a text without a number are refused), is
// an invalid record; the report lists each refused line with the reason.
int ui_mcd_import_text_path(const std::string& path);
// The text filter of the file box.
std::string& ui_mcd_text_filter();

// The session's feeds-and-speeds library: 0 after an import, 1 when there
// is no library or it has no rows (no report).
int ui_mcd_import_feeds_speeds(UI_MCD_editor_s* editor);

// File box ("Import Machining Data Library", default name
// "machining_data.dat"), then the import of the chosen data file with its
// definition file (the same path with ".def" for its extension, whole):
// the box's answer when it is not OK, else -2.
int ui_mcd_import_library_file(UI_MCD_editor_s* editor);
// The import of a data file with its definition file; -2. A definition
// file that is missing or cannot be read, a data file that cannot be read
// and a library without the columns "libref", "optype", "ptmtl" and
// "tlmtl" are told in an error box and change nothing in the store.
int ui_mcd_import_library_path(const std::string& path);

// Fills the missing twin of each inch/metric pair from the other one.
void ui_mcd_fill_unit_twins(UI_MCD_record_s* record);

// "%7d records processed." and the three lines after it in the listing
// window; then, when there are any, "Refused lines:" and one line for each
// refusal given (the text import's "line 7: ...").
void ui_mcd_report_import(int processed, int stored, int duplicates, int invalid,
                          const std::vector<std::string>& refusals = {});
