// Output files of the CAM core shown to the user, and the small file
// operations of the output area: a text file the core wrote (a listing, a
// postprocessor's output) is listed in the listing window; an output file
// name is proposed for the work part; output directories are made.
#pragma once

#include <string>

// The answer of UI_ZAD_create_directory.
enum UI_ZAD_dir_t : int {
  UI_ZAD_DIR_NO_NAME = 0,  // no directory name was given (null or empty)
  UI_ZAD_DIR_EXISTS = 1,   // the directory exists already
  UI_ZAD_DIR_CREATED = 2,  // the directory was made
};

extern "C" {

// Lists the text file, found on the CAM file search path, in the listing
// window, one line of the window per line of the file (empty lines kept, a
// trailing newline dropped), and reports the count in the status area. A
// file that cannot be found or opened lists nothing; the listing device is
// opened and closed all the same.
void UI_ZAD_output_to_ld(const char* file_name);

// Proposes an output file for the work part into `buffer` (room for
// `buffer_size` bytes, terminator included): the part's file name without
// directory and extension; outside a PDM session placed in the directory
// the environment variable `variable` names, else in the part's directory.
// Answers 0, or CFI_ERROR_NAME_TOO_LONG when the name does not fit (the
// buffer then holds "" when it has room for anything).
int UI_ZAD_get_default_file(char* buffer, int buffer_size, const char* variable);

// Makes the directory `path` when it is not there. A directory that cannot
// be made raises the host's internal error naming the path, the system's
// status and its reason (at most 599 characters). `text` is not used.
UI_ZAD_dir_t UI_ZAD_create_directory(const char* path, const char* text);

}  // extern "C"

// Opens the written file in the browser; tells the user when the browser
// cannot be started.
void ui_zad_open_in_browser(const char* path);
// The file box of `kind` remembers the file's directory as its directory and
// its filter directory.
void ui_zad_remember_file_box_directory(const char* path, int kind);
// The same for a directory.
void ui_zad_remember_directory(const std::string& directory, int kind);
// The host's default directory 1 becomes the work part's directory.
void ui_zad_use_part_directory();
