// Files of the host: the private temporary directory of a context and the
// one way files are written, through a temporary file and a rename, so that
// a reader never sees half a file and a failure leaves nothing behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A file or directory the host could not make or write.
constexpr int kFileError = 1560001;

// The context's own temporary directory, for every temporary file of the
// host and the library: made on first use under $TMPDIR (when it names an
// absolute path) or /tmp, with a unique name and permissions 0700 (owner
// only), and removed with everything in it when the context ends.
std::filesystem::path temp_directory();

// A new directory with permissions 0700 under $TMPDIR or /tmp, named by the
// prefix (no '/') and a unique suffix. The caller removes it.
std::filesystem::path make_private_directory(std::string_view prefix);

// The mode of a written file when the caller names none: a new file gets
// the mode a new file normally gets (0666 less the process's umask), a file
// written over keeps the mode it had. Other accounts (a DNC server reading
// NC programs, a colleague opening a report) can read what the system
// writes as they can read any other file of the user's.
inline constexpr std::filesystem::perms kNormalFileMode = std::filesystem::perms::unknown;
// The mode `mode` stands for at `path` now: kNormalFileMode resolved as
// said above, any other mode as it is.
std::filesystem::perms resolve_file_mode(const std::filesystem::path& path, std::filesystem::perms mode);

// Writes `contents` as the whole file `path`: first into a new temporary
// file in the same directory, which is flushed to disk and given the
// permissions `mode` (resolve_file_mode), then renamed over `path` in one step. Readers see the
// old file or the new one, never a part of either. Only a regular file is
// replaced: a symbolic link, a directory, a FIFO or a device at `path` is
// refused ("it is a symbolic link", "it is a directory", ...), before
// anything is written and again just before the rename. On any
// failure the old file stays as it was, the temporary file is removed, and
// host::Error kFileError is raised naming the file and the reason.
void write_file_atomically(const std::filesystem::path& path, std::string_view contents,
                           std::filesystem::perms mode = kNormalFileMode);

// One file of a set that is written together (write_files_together).
struct FileWrite {
  std::filesystem::path path;
  std::string contents;
  std::filesystem::perms mode = kNormalFileMode;
};

// Writes every file of the set, or none of them. A target that exists and
// is not a regular file (a directory, a symbolic link, a FIFO, a device) or
// whose directory cannot be reached (a loop of links, no permission) is
// refused before anything is written. Each file is then written into a new
// exclusive temporary file beside it (flushed to disk, given its mode), and
// the former version of each existing target is kept under a hidden name
// (a second link to it, no copy). Only when every temporary file is complete
// are they renamed over their targets, in the order given. When one cannot
// be put in place, the targets already replaced get their former versions
// back (a target that did not exist is removed again), every temporary and
// kept file is removed, and host::Error kFileError is raised naming the
// file and the reason. The same path may not appear twice in a set.
void write_files_together(const std::vector<FileWrite>& files);

// A file written as a stream, for output too large to hold whole: the text
// goes into a new exclusive temporary file beside `path` (the target is
// checked as write_file_atomically checks it), and commit() flushes it to
// disk and renames it over `path` in one step. Until then the old file
// stays as it was; a writer destroyed without commit() (an error, an
// abort) removes its temporary file. Failures raise host::Error
// kFileError naming the file and the reason.
class StreamingFileWrite {
 public:
  explicit StreamingFileWrite(const std::filesystem::path& path, std::filesystem::perms mode = kNormalFileMode);
  ~StreamingFileWrite();
  StreamingFileWrite(const StreamingFileWrite&) = delete;
  StreamingFileWrite& operator=(const StreamingFileWrite&) = delete;
  void write(std::string_view text);
  void commit();
  // The temporary file's name while it is written ("" after commit).
  const std::string& temporary() const { return temporary_; }

 private:
  void flush();
  void start_writeback();
  std::filesystem::path path_;
  std::string temporary_;
  int fd_ = -1;
  int watch_ = -1;  // the temporary file's watch (removed should the process be ended)
  std::string buffer_;
  std::uint64_t written_ = 0;  // bytes written to the file so far
  std::uint64_t handed_ = 0;   // of them, those whose writing to disk was started
};

// Prepares the process for the writers, once, at the host's start: the
// signal of the file-size limit (SIGXFSZ) is ignored, so that a write over
// the limit fails with EFBIG ("File too large"), which the writer reports
// like a full disk ("No space left on device"), removing its temporary
// file; and a process asked to end (SIGTERM, SIGINT, SIGHUP, where it has
// no handler of its own) first removes the temporary files being written.
void prepare_process_for_files();

// Host side: the next time write_files_together (or a streaming write)
// puts `path` in place, the write fails as on a full disk ("No space left
// on device"), once.
void fail_next_write(const std::filesystem::path& path);

// The most a whole-file reader takes in: no file the host or the library
// reads whole (definitions, records, libraries, work files) comes near it,
// and anything larger is refused rather than held in memory.
constexpr std::uintmax_t kMaxReadFileBytes = std::uintmax_t{64} << 20;  // 64 MiB

// Why a file was not read: `text` says it in words to be put after the
// file's name in the reader's message ("does not exist", "is not a regular
// file (a FIFO)", "is larger than the limit of 64 MiB", "cannot be read (...)").
struct FileReadProblem {
  enum Kind { kNone, kMissing, kUnreadable, kNotRegular, kTooLarge };
  Kind kind = kNone;
  std::string text;
  // The path was there and could be opened, but is not a file to read whole.
  bool refused() const { return kind == kNotRegular || kind == kTooLarge; }
};

// Why the path cannot be read as a file of data, in words to be put after
// its name ("is not a regular file (a FIFO)", "... (a directory)", "... (a
// device)", "is a symbolic link that leads to no file", "cannot be examined
// (...)"); "" for a regular file (links followed) and for a name with
// nothing at all there. A reader or a "new file" decision asks it first, so
// that a FIFO or a device is neither opened nor taken for a missing file.
std::string regular_file_refusal(const std::filesystem::path& path);

// Reads the whole of the regular file `path` (links followed), at most
// `limit` bytes. A path that does not exist, is not a regular file (a
// directory, a device such as /dev/zero, a pipe), cannot be read or is
// longer than `limit` answers nullopt with the reason in `problem`.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, FileReadProblem* problem,
                                           std::uintmax_t limit = kMaxReadFileBytes);

}  // namespace host

// File types known by their extension: the host's one table of them (the
// legacy file routines take theirs from it too). Either case of an
// extension is recognised; the lower case is the one added.
enum CFI_file_type_t : int {
  CFI_FILE_TYPE_UNKNOWN = 0,
  CFI_FILE_TYPE_PART = 2,             // ".prt"
  CFI_FILE_TYPE_DATA = 4,             // ".dat", text of the second kind
  CFI_FILE_TYPE_CL = 21,              // ".clf"
  CFI_FILE_TYPE_MDF = 26,             // ".mdf"
  CFI_FILE_TYPE_SCRATCH = 37,         // ".tmp"
  CFI_FILE_TYPE_LOG = 47,             // ".log"
  CFI_FILE_TYPE_CLSF = 49,            // ".cls", a CL source file
  CFI_FILE_TYPE_TEXT = 55,            // ".txt"
  CFI_FILE_TYPE_ACL = 60,             // ".acl"
  CFI_FILE_TYPE_BCL = 74,             // ".bcl"
  CFI_FILE_TYPE_ISO = 96,             // ".iso"
  CFI_FILE_TYPE_TCL = 103,            // ".tcl", an event handler of the output manager
  CFI_FILE_TYPE_HTML = 132,           // ".html", a page for the browser
  CFI_FILE_TYPE_HTM = 161,            // ".htm", the same with the short extension
  CFI_FILE_TYPE_PREVIEW_IMAGE = 162,  // ".jpg": the preview image of a part
  CFI_FILE_TYPE_POSTPROCESSOR = 170,  // ".pui", a postprocessor's settings file
};
// The extension of a file type ("" for the types without one); null for a
// type the table does not know.
const char* CFI_ask_type_extension(int type);
// A path longer than the buffer it is to go into (refused, never cut).
constexpr int CFI_ERROR_NAME_TOO_LONG = 1560002;
// A file type without an extension of its own.
constexpr int CFI_ERROR_NO_EXTENSION = 1560003;

// The type of a file by the extension of its name (the file need not exist).
int CFI_get_file_type(const char* path);
// Appends the extension of `type` to the path in `path` (room for `path_size`
// characters, terminator included). Answers 0, or CFI_ERROR_NO_EXTENSION or
// CFI_ERROR_NAME_TOO_LONG with the buffer unchanged.
int CFI_add_extension(char* path, int path_size, int type);

// Removes the type's extension from the end of the name (either case);
// answers whether it was there.
bool CFI_remove_type_extension(std::string* name, int type);
// Removes an extension from a path: mode 2 removes the last one of its file
// name (from its last '.', when that is not the name's first character:
// "/parts/plate.v2.prt" gives "/parts/plate.v2"; a '.' in a directory name
// is no extension); a name without one stays as it is. Answers 0, or
// CFI_ERROR_BAD_MODE for any other mode, the name unchanged.
constexpr int CFI_ERROR_BAD_MODE = 1560050;
int CFI_remove_extension(std::string* name, int mode);

// Directories. CFI_ask_directory_exist answers 0 when the path names an
// existing directory (links followed), 1 otherwise (null and "" too).
int CFI_ask_directory_exist(const char* path);
// Makes the directory (its parent must exist), readable and searchable by
// all and writable by its owner (0755, less the process's mask). Answers 0,
// or the system's error number (errno: EEXIST for anything already there,
// ENOENT for a missing parent, EACCES, ENOSPC, ...), with nothing made.
int CFI_create_directory(const char* path);
// The system's text for an error number CFI_create_directory answered; ""
// for a number the system has no text for.
std::string CFI_get_error_text(int status);
// The host's default directories by number (1: where output files go that
// are named without a directory). Each starts as the process's working
// directory; setting "" restores that.
std::string CFI_get_default_directory(int number);
void CFI_set_default_directory(int number, const char* directory);

// A name for a new file in the directory that no file there has yet
// ("<prefix>_<random>"); the file is not made.
std::string CFI_create_unique_filename(const char* directory, const char* prefix);

// The CAM file search: a name that names an existing file is taken as it is;
// any other is looked for in the directories of $ZQII_CAM_RESOURCE_DIR (a
// ':'-separated list), in order. Answers 0 with the path, or
// CAM_FILE_NOT_FOUND with `path` untouched; with `messages` on, a file not
// found is also noted in the host's log.
constexpr int CAM_FILE_NOT_FOUND = 1560006;
int CAM_find_file(const char* name, bool messages, std::string* path);

// The system's temporary directory, shared by every user of the machine:
// $TMPDIR when it names an absolute path, else /tmp.
std::string CFI_ask_temporary_directory();

// A directory that is not its owner's alone.
constexpr int CFI_ERROR_NOT_PRIVATE = 1560011;
// Makes the directory `path` (in an existing parent) readable, writable and
// searchable by its owner only (0700), or takes the one there when it is a
// real directory, not a symbolic link, owned by the calling user; that one
// is narrowed to 0700. Answers 0, or CFI_ERROR_NOT_PRIVATE (a link, not a
// directory, another user's, or it cannot be made) with nothing changed.
int CFI_make_user_directory(const char* path);

// The login name of the user: $USER, else $LOGNAME, else the account's name
// ("" when none is known).
std::string MACH_ask_username();

// File paths: splitting one into its directory and file name, and
// joining them again. Neither call limits the length of a path: a long one
// is kept whole.
// A path that cannot be split or joined (null, or no name).
constexpr int CFI_ERROR_BAD_FILESPEC = 1560012;
// Splits `path` at its last '/': "a/b/c.dat" gives "a/b" and "c.dat", "c.dat"
// gives "" and "c.dat", "/c" gives "/" and "c". Answers 0, or
// CFI_ERROR_BAD_FILESPEC for a null path (outputs untouched). Either output
// may be null.
int CFI_split_filespec(const char* path, std::string* directory, std::string* name);
// Joins a directory and a name with one '/' between them ("" or null
// directory: the name alone). Answers 0, or CFI_ERROR_BAD_FILESPEC for a
// null or empty name (`path` untouched).
int CFI_merge_filespec(const char* directory, const char* name, std::string* path);
// True when the path names an existing regular file (links followed).
bool CFI_is_file(const char* path);
// Whether a file of that path exists: 0 when it does (a regular file), 1
// when it does not (or the path is null or empty).
int CFI_ask_file_exist(const char* path);
// Ends a directory with the delimiter '/' unless it ends with one already
// (an empty text stays empty).
void CFI_append_delimiter(std::string* directory);
// The directories of a search path: its parts between ':', in order, empty
// parts left out.
std::vector<std::string> CFI_split_search_path(const char* search_path);

// Whether the user may write the file, or make files in the directory, as
// the permission bits of its owner, group or others give it to the user
// (the bits decide for the superuser too, so that a site's read-only files
// stay unchanged). A directory needs write and search permission. False
// for a path that does not exist.
bool CFI_ask_write_access(const char* path);

// The files of `directory` (not its subdirectories) whose names match the
// shell pattern `pattern` (such as "*.prt"), as full paths in name order,
// into `paths`. Answers 0, or CFI_ERROR_BAD_FILESPEC when the directory
// cannot be read (`paths` untouched).
int CFI_list_directory(const char* directory, const char* pattern, std::vector<std::string>* paths);

// Text files the core writes line by line (debug dumps): opened by name
// (the three host values are kept for the record), written into memory and
// put in place at close through write_file_atomically, so a failure leaves
// no half file and a link, FIFO or device at the name is never written
// through. Answers 0 and a handle, or -936 and no handle for an empty name,
// a name whose directory does not exist or a target that is not a regular
// file. Writing to a handle that is not open answers -936.
constexpr int CFI_kOpenFailed = -936;
int CFI_open_file(const char* name, int kind, int format, int access, int* handle);
int CFI_write_line(int handle, const std::string& line);
// Puts the file in place; -936 when that failed (nothing written then).
int CFI_close_file(int handle);
