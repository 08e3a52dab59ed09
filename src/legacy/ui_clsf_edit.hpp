// Line commands of the CLSF editor over the work file (unit 1): DELETE, MOVE,
// COPY, REPLACE TEXT (with the text replacement ed47) and RESEQUENCE. The
// command menu finds the records of the line values first: `found` holds the
// handles of START's, END's and TO's records and `values` their exact line
// numbers. Every argument goes by address, as the legacy callers pass them.
#pragma once

#include "host/cam/work_area.hpp"
#include "host/legacy/text.hpp"

// Command codes of the line commands.
enum CLSF_edit_command_t : int {
  CLSF_EDIT_DELETE = 5,
  CLSF_EDIT_REPLACE_TEXT = 7,
  CLSF_EDIT_MOVE = 9,
  CLSF_EDIT_COPY = 10,
};

// The longest search and replacement texts the prompts take.
inline constexpr int CLSF_EDIT_TEXT_FIELD = 40;

// DELETE: deletes START's record through END's record; the current line
// becomes the position's line number.
void clsf_edit_delete_lines(ED_descriptor* descriptor, double position[2], const ED_handle found[3],
                            double* current_line);

// MOVE and COPY: copies START's record through END's record after TO's
// record, numbered TO + 1, TO + 2, ... where those numbers fit (the work area
// numbers a copy whose number does not fit). MOVE then deletes the lines it
// copied and the current line becomes the last copy's; COPY leaves the
// current line at the last copy. When the work area cannot take every copy,
// the copies made are removed again, "FILE FULL" is shown and the source
// lines stay.
void clsf_edit_move_copy(ED_descriptor* descriptor, double position[2], const int* command, const ED_handle found[3],
                         const double values[3], double* current_line, double* saved_line);

// REPLACE TEXT: asks the old text ("ENTER OLD TEXT") and the new one ("ENTER
// NEW TEXT"), at most 40 characters each, and replaces old by new from
// START's record through line END (ed47). Back on the new text asks the old
// one again; Cancel, the alternate action, or an old text left empty end.
void clsf_edit_replace_text(ED_descriptor* descriptor, double position[2], const int* kind, const ED_handle found[3],
                            const double values[3], const int* menu_flags, double* current_line);

// ed47: replaces `old_text` by `new_text` in every record from `record`'s
// through the first at or beyond line `end`, keeping each line's number, and
// lists each changed line. `status` 1 when a record changed, 2 when none did
// ("TEXT NOT FOUND", not shown when acom's non-interactive flag is 1). A
// line the replacement would make longer than a record holds stays as it
// was and is reported.
void ed47(const int* unit, ED_descriptor* descriptor, double position[2], const ED_handle* record, const double* end,
          const C_MSG_PTR* old_text, const C_MSG_PTR* new_text, const int* kind, int* status);

// RESEQUENCE: asks the start number and the increment (offered from the
// resequence pair; both above 0, else "START OR INCREMENT*OUT OF RANGE" and
// the prompt again) and renumbers the whole work file. The pair, the
// position's increment, START and the current line take the new values;
// Back, Cancel and the alternate action change nothing.
void clsf_edit_resequence(ED_descriptor* descriptor, double position[2], double pair[2], double values[3],
                          double* current_line);
