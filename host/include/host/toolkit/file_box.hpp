// The toolkit's file box and the platform's open-part dialog, with the file
// checks callers make on what the user chose.
//
// The file box writes the chosen path into the caller's buffer. A path that
// does not fit the buffer (terminator included) is refused, never cut: the
// user is told and the box asks again, and the buffer keeps what it held.
//
// The open-part dialog is replaceable: an installation (a data-management
// integration, a test) installs its own with host::set_open_part_dialog.
// Without one it answers REPLACE_OPEN_PART_USE_FILE_BOX, and the caller asks
// the user through the standard file box.
#pragma once

#include <functional>
#include <string>

// Room of the path buffer that callers of the file box give it.
inline constexpr int BUI_FILEBOX_PATH_SIZE = 258;

// Shows the file box: `mode` is the caller's filter and is recorded, `path`
// holds `path_size` characters with the path shown at first and receives the
// chosen one. Answers MT_ANSWER_OK with the path, MT_ANSWER_BACK or
// MT_ANSWER_CANCEL with the buffer untouched. A null buffer or a size below 1
// raises MT_ERROR_USAGE.
int BUI_create_filebox(int mode, const char* title, const char* label, char* path, int path_size);

// The platform's directory chooser, shown through the file box of the
// driver with the mode CFI_DIRECTORY_CHOOSER_MODE: `title` and `cue` are what
// it shows, `initial` the directory it starts in ("" for none). Answers
// MT_ANSWER_OK with the chosen directory in `directory` (kept whole, however
// long), or MT_ANSWER_BACK or MT_ANSWER_CANCEL with `directory` untouched.
// A choice that is not an existing directory is refused with a message and
// the chooser asks again. A null `directory` raises MT_ERROR_USAGE.
inline constexpr int CFI_DIRECTORY_CHOOSER_MODE = 100;
int CFI_choose_directory(const char* title, const char* cue, const char* initial, std::string* directory);

// Answers of the open-part dialog.
enum REPLACE_open_part_answer_t : int {
  REPLACE_OPEN_PART_CANCEL = 1,
  REPLACE_OPEN_PART_CHOSEN = 2,        // a path was chosen
  REPLACE_OPEN_PART_CHOSEN_NEW = 3,    // a path was chosen (a part made for the purpose)
  REPLACE_OPEN_PART_USE_FILE_BOX = 4,  // not replaced: ask with the standard file box
};
// The open-part dialog of `type` (1 an existing part). With a path answer the
// path is in `path` (room for `path_size` characters); a path that does not
// fit is refused with a message and the answer is REPLACE_OPEN_PART_USE_FILE_BOX,
// so that the user can choose again. A null buffer or a size below 1 raises
// MT_ERROR_USAGE.
int REPLACE_open_part_file_dialog(const char* title, char* path, int path_size, int type);

namespace host {

// What a file box shows, and what the user gave it.
struct FileBoxRequest {
  int mode = 0;
  std::string title;
  std::string label;
  std::string initial;   // the path shown at first
  std::size_t room = 0;  // the longest path the caller's buffer takes
};
struct FileBoxReply {
  int answer = -4;  // MT_ANSWER_OK, MT_ANSWER_BACK or MT_ANSWER_CANCEL
  std::string path;
};

// The installed open-part dialog: (title, type, out path) -> answer.
using OpenPartDialog = std::function<int(const std::string& title, int type, std::string* path)>;
// Installs a replacement for this context; an empty function removes it.
void set_open_part_dialog(OpenPartDialog dialog);

}  // namespace host
