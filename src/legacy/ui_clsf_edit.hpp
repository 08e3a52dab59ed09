// Commands of the CLSF editor over the work file (unit 1): the line commands
// that the command menu (ui_clsf_edit_menu.hpp) runs after asking their line
// values, and the file commands READ TEXT, WRITE TEXT, RESEQUENCE and
// file-or-terminate. The command menu finds the records of the line values
// first: `found` holds the handles of START's, END's and TO's records and
// `values` their exact line numbers. Every argument goes by address, as the
// legacy callers pass them.
#pragma once

#include "host/cam/work_area.hpp"
#include "host/legacy/text.hpp"

// Command codes of the line commands.
enum CLSF_edit_command_t : int {
  CLSF_EDIT_LIST_ALL = 1,
  CLSF_EDIT_LIST = 2,
  CLSF_EDIT_INSERT = 3,
  CLSF_EDIT_FIND_TEXT = 4,
  CLSF_EDIT_DELETE = 5,
  CLSF_EDIT_REPLACE_LINES = 6,
  CLSF_EDIT_REPLACE_TEXT = 7,
  CLSF_EDIT_EDIT_LINE = 8,
  CLSF_EDIT_MOVE = 9,
  CLSF_EDIT_COPY = 10,
  CLSF_EDIT_INSERT_EMPTY = 11,  // insertion into a file without records
};

// Codes of the file commands.
enum CLSF_edit_file_code_t : int {
  CLSF_EDIT_TERMINATED = -1,  // the work file was terminated
  CLSF_EDIT_READ_TEXT = 11,
  CLSF_EDIT_WRITE_TEXT = 12,
  CLSF_EDIT_RESEQUENCE = 13,
  CLSF_EDIT_FILE_OR_TERMINATE = 14,
};

// The longest record text EDIT TEXT LINE edits (its prompt's field); a
// longer record is refused with a message and left as it is.
inline constexpr int CLSF_EDIT_LINE_FIELD = 132;
// The longest file names the file prompts take.
inline constexpr int CLSF_EDIT_NAME_FIELD = 256;

// Runs the line commands 1-10 and code 11 (see CLSF_edit_command_t); the
// current line becomes the position's line number unless a command says
// otherwise. `scratch` is the listing's indentation cell.
void clsf_edit_run_command(int* scratch, ED_descriptor* descriptor, double position[2], const int* command,
                           const int* kind, ED_handle found[3], double values[3], double* current_line,
                           double* saved_line, const int* menu_flags);

// Runs the file commands 11-14 (CLSF_edit_file_code_t) under the help
// context "UI_CAM_RESEQ"; `code` becomes -1 when the work file was
// terminated.
void clsf_edit_file_command(ED_descriptor* descriptor, double position[2], int* code, double pair[2],
                            const int* kind, ED_handle found[3], double values[3], double* current_line);

// READ TEXT: "APPEND" or "INSERT" at a line, then file after file until a
// file prompt is cancelled.
void clsf_edit_read_text(const int* unit, ED_descriptor* descriptor, double position[2], double* current_line);
// Reads one file's lines in at the insertion point (inside an insertion the
// caller began). Status 0 a file read, -1 Back or no name, -2 Cancel. A file
// that cannot be opened or read, holds a line longer than a record or bytes
// that are not text, or that the work area cannot take whole is reported
// through zqerr, nothing of it is inserted and the prompt is shown again.
void clsf_edit_read_file(const int* unit, ED_descriptor* descriptor, double position[2], int* status);
// WRITE TEXT: writes the lines from the record after the current one through
// line END to a named file, whole or not at all.
void clsf_edit_write_text(const int* unit, ED_descriptor* descriptor, double position[2], const double* end,
                          const int* kind);
// Finds a line holding `search` (state 0; answers 1 and the found line, or
// 0 with state -1 after "TEXT NOT FOUND") or edits one line (state 1:
// answers 1 with the edited text in `search` and `answer` the prompt's
// answer, 0 when the prompt was left or the line cannot be edited). A found
// line is listed with the indentation 5, set in the scratch buffer's first
// int (the listing's indentation cell); `kind` does not change either way.
int clsf_edit_find_line(const int* unit, ED_descriptor* descriptor, double position[2], ED_handle* handle,
                        const double* end, C_MSG_PTR* search, const int* kind, int* scratch, int* state, int* answer,
                        double* found_line);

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
