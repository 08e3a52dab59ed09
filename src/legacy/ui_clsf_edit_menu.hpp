// The CLSF text editor's entry and command menu: the question about a CLSF
// in the work area, the choice between the user's own editor and the
// internal one, retrieving or creating a file, and the numbered menu of the
// thirteen line and file commands over the work file (unit 1).
#pragma once

#include <string>
#include <vector>

#include "host/cam/work_area.hpp"

// Error codes of the platform escape that leaves the editor.
inline constexpr int CLSF_EDIT_ESCAPE = 895007;
// The scratch buffer's size in ints (2048 bytes); its first int is the
// listing's indentation cell.
inline constexpr int CLSF_EDIT_SCRATCH_INTS = 512;

// The Edit action: the calling-command word becomes 8 and the editor runs
// with a work buffer and a scratch buffer of its own.
void clsf_edit_command();
// The editor entry over the caller's work buffer (the descriptor) and
// scratch buffer. Leaves the exit word 5 and the calling-command word 0.
void clsf_edit_start(ED_descriptor* work, int* scratch);
// The command menu. Answers 1-4 leave it: a CL source file returns, a text
// file of the second kind stores the answer in the exit word and raises the
// escape CLSF_EDIT_ESCAPE, a text file offers filing or terminating it
// (and returns once it was terminated).
void ed505(ED_descriptor* work, int* scratch);

// ed503: runs the user's own editor ($VISUAL, else $EDITOR: a program and
// its arguments split at blanks, no shell) on the file and waits for it;
// then the file is read into the work area again (kind as given). Status
// ED_OK; FM_NOT_DONE when no editor is set, it cannot be started or it
// fails; the load's status when the edited file cannot be read.
void ed503(const FSPEC* spec, const int* kind, const int* created, int* status);
// The argument vector ed503 runs: the program of the first word (a name
// with '/' as it stands, else found on $PATH), the other words, the file.
// Empty when no editor is set (`missing` empty) or its program is not found
// (`missing` names it).
std::vector<std::string> clsf_edit_editor_command(const std::string& path, std::string* missing);

// The editor choice (1 the user's own editor, 2 the internal one; 2 at
// first) and the remembered file name are kept per host context.
