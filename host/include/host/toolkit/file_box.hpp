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
//
// The kinds of the legacy CAM file boxes (BUI_filebox_kind_t) remember a
// directory and a filter, which the box shows; a bare file name typed into
// such a box lands in its directory.
int BUI_create_filebox(int mode, const char* title, const char* label, char* path, int path_size);

// The toolkit's file box with a filter: shows `cue` and `title`, and
// `filter` (a pattern such as "*.csv", or a default file name), which
// receives what the box returns: on OK the chosen path's filter
// (mtFileMakeFilter with the old filter as default), else the filter as it
// was. No directory is given. On OK `path` receives the chosen path (kept
// whole, however long). Answers MT_ANSWER_OK, MT_ANSWER_BACK or
// MT_ANSWER_CANCEL; a null filter or path raises MT_ERROR_USAGE.
int MT_create_filebox(const char* cue, const char* title, std::string* filter, std::string* path);

// File-box kinds with a remembered directory and filter (per host context).
// The filter of each starts as its default pattern, the directory empty.
enum BUI_filebox_kind_t : int {
  BUI_FILEBOX_MDF = 28,   // MDF files, "*.mdf"
  BUI_FILEBOX_WSD = 29,   // the work-station definition files, "*"
  BUI_FILEBOX_CLSF = 30,  // CL source files, "*.cls"
  // CL output and postprocessing.
  BUI_FILEBOX_CL_INPUT = 31,    // input of postprocessing for standard CL output, "*"
  BUI_FILEBOX_CLF = 32,         // CL files, "*.clf"
  BUI_FILEBOX_BCL = 33,         // BCL files, "*.bcl"
  BUI_FILEBOX_ISO = 34,         // ISO CL files, "*.iso"
  BUI_FILEBOX_NC_OUTPUT = 35,   // NC programs, "*"
  BUI_FILEBOX_LISTING = 36,     // postprocessor listings, "*"
  BUI_FILEBOX_ACL = 37,         // ACL files, "*.acl"
  BUI_FILEBOX_ISO_INPUT = 38,   // input of postprocessing for ISO output, "*"
  BUI_FILEBOX_PATTERN = 53,       // tool pattern files, "*.pat"
  BUI_FILEBOX_GEOMETRY_IN = 54,   // geometry interface files to read, "*"
  BUI_FILEBOX_GEOMETRY_OUT = 55,  // geometry interface files to write, "*"
  BUI_FILEBOX_TOOL_DATABASE = 56,  // tool library databases, "*.dat"
  BUI_FILEBOX_FEATURE_EXPORT = 117,  // machining features exported as XML, "*.xml"
};
// The directory and filter a kind shows.
struct BUI_filebox_place_s {
  std::string directory;  // "" for none (the current directory)
  std::string filter;     // a pattern such as "*.cls"
};
// The remembered place of a kind; empty for a mode that remembers none.
BUI_filebox_place_s bui_Util_AskDFR(int kind);
// Sets the kind's directory and filter from a filter path (a directory, '/',
// and a pattern; a bare pattern leaves no directory). Other modes are ignored.
void bui_Util_SetDFRFilterPath(int kind, const char* filter_path);
// Sets the kind's directory; its filter stays. Other modes are ignored.
void bui_Util_SetDFRDirectory(int kind, const char* directory);
// The spelling of the output dialogs: the same.
inline void bui_Util_SetDFRPath(int kind, const char* directory) { bui_Util_SetDFRDirectory(kind, directory); }
// The filter path of a name: its directory, '/', and "*" with the name's
// extension, or `default_filter` when the name has none; a name without a
// directory gives the bare pattern; an empty name gives `default_filter`.
std::string mtFileMakeFilter(const std::string& name, const std::string& default_filter);
// Splits a filter path (or a file name) at its last '/': the directory ("/"
// for the root, "" for none) and what follows it.
void mtFileSplitFilter(const std::string& filter_path, std::string* directory, std::string* pattern);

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
  std::string directory;  // the directory shown ("" for none)
  std::string filter;     // the filter shown ("" for none)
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
