/*
 * Writes files so that a target changes from its former version to the complete new one in a
 * single rename, reads whole files under a size limit, and offers status-code helpers for file
 * types, names and directories. The writers share one path: check the target, fill a hidden
 * temporary in the same directory, flush it to disk, check again and rename. write_files_together
 * does this for a group and undoes the renames already made when one fails. Writers raise their
 * errors, read_whole_file describes its problem to the caller, and the CFI_ functions mostly
 * answer codes or empty strings. The context holds the temporary directory, the default
 * directories and the paths marked by fail_next_write.
 */
#include "host/file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "adapters.hpp"
#include "descriptor.hpp"
#include "temporary_watch.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTempDirPrefix = "camhost-";
constexpr const char* kFallbackTempBase = "/tmp";

std::string reason(int error) { return std::generic_category().message(error); }

[[noreturn]] void file_error(const std::string& what, const fs::path& path, int error) {
  ERROR_raise(kFileError, __FILE__, __LINE__, what + " \"" + path.string() + "\": " + reason(error));
}

// $TMPDIR when it names an absolute path, else /tmp.
fs::path temp_base() {
  // env_get is asked only when there is a context; otherwise the process's own variable is read,
  // so this works without one.
  std::optional<std::string> tmpdir;
  if (has_context())
    tmpdir = env_get("TMPDIR");
  else if (const char* raw = std::getenv("TMPDIR"))
    tmpdir = raw;
  if (tmpdir && fs::path(*tmpdir).is_absolute()) return *tmpdir;
  return kFallbackTempBase;
}

// The context's directory, removed when the context ends.
struct TempDirectorySlot {
  fs::path path;
  TempDirectorySlot() = default;
  TempDirectorySlot(const TempDirectorySlot&) = delete;
  TempDirectorySlot& operator=(const TempDirectorySlot&) = delete;
  // An empty path means that no directory was made. The error_code form is used because a
  // destructor must not throw, and copying is deleted so that two slots never remove the same
  // directory.
  ~TempDirectorySlot() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// Removes a temporary file unless it was renamed into place (also when
// the process is asked to end meanwhile).
class PendingFile {
 public:
  explicit PendingFile(fs::path path) : path_(std::move(path)), watch_(path_.c_str()) {}
  // The body runs before watch_ is destroyed, so the file is still watched until it has been
  // unlinked.
  ~PendingFile() {
    if (!committed_) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // From here on the destructor leaves the name alone, either because it was renamed or because a
  // caller has taken it over.
  void commit() {
    committed_ = true;
    watch_.release();
  }

 private:
  // Must stay declared before watch_, which is built from path_.c_str(); members are initialised
  // in declaration order.
  fs::path path_;
  TemporaryWatch watch_;
  bool committed_ = false;
};

using host::Descriptor;

// write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the other
// 6. `target` serves the message alone, so that the user reads the real name and not the temporary
// one.
void write_all(int fd, std::string_view contents, const fs::path& target) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      file_error("Cannot write the file", target, errno);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The process's umask, read without changing it (Linux names it in
// /proc/self/status); where that cannot be read, asked by setting it and
// setting it back at once.
mode_t process_umask() {
  // The value is octal text: "0022" is read as 022. The "e" closes the stream's descriptor if
  // another program is executed meanwhile.
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &value) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(value & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

// kNormalFileMode is a marker, not a mode to apply: a regular file already there passes on its
// bits, and a new one gets 0666 less the umask, so 022 gives 0644. Any other mode is used as
// given, whatever the umask.
fs::perms resolve_file_mode(const fs::path& path, fs::perms mode) {
  if (mode != kNormalFileMode) return mode & fs::perms::mask;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return static_cast<fs::perms>(st.st_mode & 07777);
  return static_cast<fs::perms>(0666 & ~process_umask());
}

fs::path make_private_directory(std::string_view prefix) {
  fs::path base = temp_base();
  // A slash in the prefix would place the directory somewhere other than directly in the base.
  if (prefix.find('/') != std::string_view::npos) file_error("Cannot make a temporary directory in", base, EINVAL);
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp writes the unique suffix over the X's, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) file_error("Cannot make a temporary directory in", base, errno);
  fs::path made(name.data());
  // The mode mkdtemp asks for is still subject to the umask; chmod makes it exactly 0700.
  if (::chmod(made.c_str(), S_IRWXU) != 0) {
    // Saved first, as rmdir may change errno.
    int error = errno;
    ::rmdir(made.c_str());
    file_error("Cannot make the temporary directory private", made, error);
  }
  return made;
}

// Made on first use and then the same for the rest of the context. If making it fails, the slot
// stays empty and the next call tries again.
fs::path temp_directory() {
  TempDirectorySlot& slot = context().slot<TempDirectorySlot>();
  if (slot.path.empty()) slot.path = make_private_directory(kTempDirPrefix);
  return slot.path;
}

namespace {

// Normalised paths whose next write is to fail. write_files_together and
// StreamingFileWrite::commit erase an entry when they meet it, so it fails one write and not the
// one after.
struct FailingWrites {
  std::set<std::string> paths;
};
FailingWrites& failing_writes() { return context().slot<FailingWrites>(); }

[[noreturn]] void refuse_target(const fs::path& path, const std::string& why) {
  ERROR_raise(kFileError, __FILE__, __LINE__, "Cannot write the file \"" + path.string() + "\": " + why);
}

// Refuses a target that is there but is not a regular file, or whose
// directory cannot be reached; a target not there yet is fine.
void check_target(const fs::path& path) {
  // A path such as "out/" names a directory and has no file name to write to.
  if (path.empty() || !path.has_filename()) file_error("Cannot write the file", path, EINVAL);
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and could report a regular file
  // behind it.
  if (::lstat(path.c_str(), &st) != 0) {
    // ENOENT is also what a missing directory gives; that shows when the temporary is to be made
    // there.
    if (errno == ENOENT) return;
    file_error("Cannot write the file", path, errno);
  }
  if (S_ISREG(st.st_mode)) return;
  if (S_ISLNK(st.st_mode)) refuse_target(path, "it is a symbolic link");
  if (S_ISDIR(st.st_mode)) refuse_target(path, "it is a directory");
  if (S_ISFIFO(st.st_mode)) refuse_target(path, "it is a FIFO");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) refuse_target(path, "it is a device");
  refuse_target(path, "it is not a regular file");
}

// Writes `contents` into a new exclusive temporary file beside `path`
// (a hidden name; the X's become a unique suffix), flushed to disk and
// given `mode`; answers its name. On failure nothing is left behind. Only a
// regular file is replaced: a link, a directory, a FIFO or a device at the
// name stays as it is (check_target).
std::string write_beside(const fs::path& path, std::string_view contents, fs::perms mode) {
  check_target(path);
  // The temporary must lie in the target's directory, because rename cannot cross file systems. A
  // bare "a.cls" gives the pattern "./.a.cls.XXXXXX".
  fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string temp_name = ".";
  temp_name += path.filename().string();
  temp_name += ".XXXXXX";
  std::string pattern = (directory / temp_name).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) file_error("Cannot write the file", path, errno);
  // Takes charge as soon as the file exists, so that a failure in any step below removes it.
  PendingFile pending(name.data());
  write_all(fd.get(), contents, path);
  // Set on the descriptor after creation, so the umask does not cut it, and before fsync, so that
  // it is flushed along with the contents.
  if (::fchmod(fd.get(), static_cast<mode_t>(resolve_file_mode(path, mode))) != 0)
    file_error("Cannot write the file", path, errno);
  // Must come before the rename: otherwise a crash could leave the target's name on a file whose
  // contents never reached the disk.
  if (::fsync(fd.get()) != 0) file_error("Cannot write the file", path, errno);
  // Closed by hand because close can still report a write error.
  if (fd.close() != 0) file_error("Cannot write the file", path, errno);
  // Hands the file over: the caller now has to rename or remove it.
  pending.commit();
  return name.data();
}

}  // namespace

void write_file_atomically(const fs::path& path, std::string_view contents, fs::perms mode) {
  const std::string temp = write_beside(path, contents, mode);
  // Takes over the temporary that write_beside let go, so that a refusal or a failed rename below
  // still removes it.
  PendingFile pending(temp);
  // Asked again just before the rename: something may have taken the name meanwhile.
  check_target(path);
  if (::rename(temp.c_str(), path.c_str()) != 0) file_error("Cannot write the file", path, errno);
  pending.commit();
}

namespace {

// A second link to the file at `path` under a new hidden name beside it, so
// that its version can be put back after the path was renamed over; "" when
// there is no file there.
std::string keep_former(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // One generator per thread, so that threads need no lock around it.
  static thread_local std::mt19937 names{std::random_device{}()};
  // link refuses a name that is taken, so a clash just draws another: "a.cls" may get
  // ".a.cls.kept.0012ab34". Other errors end the search at once.
  for (int attempt = 0; attempt < 64; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(names()));
    const std::string kept = (directory / ("." + path.filename().string() + ".kept" + suffix)).string();
    if (::link(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno != EEXIST) file_error("Cannot keep the former version of the file", path, errno);
  }
  file_error("Cannot keep the former version of the file", path, EEXIST);
}

}  // namespace

// Works in three passes: all new versions are written, then all former ones are linked, then the
// renames follow. No target changes before the third pass, so a full disk while writing contents
// leaves every target as it was.
void write_files_together(const std::vector<FileWrite>& files) {
  std::set<fs::path> named;
  for (const FileWrite& file : files) {
    check_target(file.path);
    // Compares spelling after normalising, so "out/./a" and "out/a" count as one. Two entries for
    // one target would overwrite each other.
    if (!named.insert(file.path.lexically_normal()).second)
      refuse_target(file.path, "it is named twice in one write");
  }
  struct Staged {
    fs::path path;
    std::string temp;  // the new version until it is renamed into place
    std::string kept;  // the former version's second link ("" when none)
    // Tells the rollback which targets have been changed and must be undone.
    bool placed = false;
    TemporaryWatch temp_watch, kept_watch;
  };
  std::vector<Staged> staged;
  // Room for all entries up front, so that adding one does not move earlier ones and their
  // watches.
  staged.reserve(files.size());
  try {
    for (const FileWrite& file : files) {
      // Added before its file is written; if write_beside raises, the entry's empty `temp` tells
      // the cleanup that there is nothing to unlink.
      staged.push_back({file.path, {}, {}, false, {}, {}});
      staged.back().temp = write_beside(file.path, file.contents, file.mode);
      staged.back().temp_watch = TemporaryWatch(staged.back().temp.c_str());
    }
    for (Staged& s : staged) {
      s.kept = keep_former(s.path);
      if (!s.kept.empty()) s.kept_watch = TemporaryWatch(s.kept.c_str());
    }
    for (Staged& s : staged) {
      // A marked path fails at its turn in the last pass, after earlier files were placed, so the
      // rollback really has work to do.
      if (has_context() && failing_writes().paths.erase(s.path.lexically_normal().string()))
        file_error("Cannot write the file", s.path, ENOSPC);
      check_target(s.path);
      if (::rename(s.temp.c_str(), s.path.c_str()) != 0) file_error("Cannot write the file", s.path, errno);
      // The temporary name no longer exists after the rename; an empty string keeps the cleanup
      // from unlinking it.
      s.temp.clear();
      s.temp_watch.release();
      s.placed = true;
    }
  } catch (...) {
    // What was put in place goes back to what it was, last first.
    for (auto s = staged.rbegin(); s != staged.rend(); ++s) {
      if (!s->placed) continue;
      // Without a former version the file was new and is removed; otherwise its second link is
      // renamed back over it. If A and B are placed and C fails, B is undone before A.
      const int undone = s->kept.empty() ? ::unlink(s->path.c_str()) : ::rename(s->kept.c_str(), s->path.c_str());
      if (undone != 0)
        ERROR_note(__FILE__, __LINE__, "The file \"" + s->path.string() + "\" could not be put back: " + reason(errno));
      else
        s->kept.clear();
    }
    for (const Staged& s : staged) {
      if (!s.temp.empty()) ::unlink(s.temp.c_str());
      if (!s.kept.empty()) ::unlink(s.kept.c_str());
    }
    throw;
  }
  // All targets are in place, so the second links are no longer needed for a way back.
  for (const Staged& s : staged)
    if (!s.kept.empty()) ::unlink(s.kept.c_str());
}

// Opens the temporary at once, so a bad target is refused before any text is produced. Nothing
// shows at `path` until commit.
StreamingFileWrite::StreamingFileWrite(const fs::path& path, fs::perms mode) : path_(path) {
  check_target(path);
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) file_error("Cannot write the file", path, errno);
  temporary_ = name.data();
  watch_ = watch_temporary(temporary_.c_str());
  if (::fchmod(fd_, static_cast<mode_t>(resolve_file_mode(path, mode))) != 0) {
    // A constructor that raises gets no destructor call, so descriptor and file are given up here;
    // errno is saved because close and unlink may change it.
    const int error = errno;
    ::close(fd_);
    ::unlink(temporary_.c_str());
    file_error("Cannot write the file", path, error);
  }
}

// Without a commit this drops what was written and leaves the target untouched. After one, fd_ is
// -1 and temporary_ is empty, so nothing is closed or unlinked.
StreamingFileWrite::~StreamingFileWrite() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  forget_temporary(watch_);
}

void StreamingFileWrite::write(std::string_view text) {
  constexpr std::size_t kBuffered = std::size_t{1} << 16;
  // A piece as large as the buffer goes straight to the file (no copy).
  if (text.size() >= kBuffered) {
    // Smaller pieces still in the buffer were written earlier and must reach the file before this
    // one.
    flush();
    write_all(fd_, text, path_);
    written_ += text.size();
    start_writeback();
    return;
  }
  buffer_.append(text);
  // Two pieces of 40,000 bytes make 80,000, past the 65,536 mark, and go out together. Before each
  // append the buffer is below the mark, and so is the piece.
  if (buffer_.size() >= kBuffered) flush();
}

// Empties the buffer into the file, not onto the disk; fsync in commit does that. written_ counts
// what the file has received, without the buffer's content.
void StreamingFileWrite::flush() {
  if (buffer_.empty()) return;
  write_all(fd_, buffer_, path_);
  written_ += buffer_.size();
  buffer_.clear();
  start_writeback();
}

void StreamingFileWrite::start_writeback() {
#if defined(SYNC_FILE_RANGE_WRITE)
  // The disk is given what is written as it goes, without waiting for it,
  // so that commit's flush to disk has less left to wait for (at tens of
  // megabytes it waited tens of milliseconds for the whole file). What
  // commit promises is unchanged; where the system cannot, commit does it all.
  constexpr std::uint64_t kWritebackBytes = std::uint64_t{4} << 20;
  // handed_ marks how far the disk has been given the file. With flushes of exactly 65,536 bytes,
  // every 64th reaches the 4 MiB.
  if (written_ - handed_ < kWritebackBytes) return;
  // A failure is passed over: handed_ stays put, and the same range is offered again with the next
  // one.
  if (::sync_file_range(fd_, static_cast<off_t>(handed_), static_cast<off_t>(written_ - handed_),
                        SYNC_FILE_RANGE_WRITE) == 0)
    handed_ = written_;
#endif
}

// A call after a successful commit returns at once, as temporary_ is empty then. If a step raises,
// temporary_ still holds the name and the destructor removes the file.
void StreamingFileWrite::commit() {
  if (temporary_.empty()) return;
  flush();
  if (has_context() && failing_writes().paths.erase(path_.lexically_normal().string()))
    file_error("Cannot write the file", path_, ENOSPC);
  if (::fsync(fd_) != 0) file_error("Cannot write the file", path_, errno);
  const int closed = ::close(fd_);
  // Cleared before the result is looked at, so that the destructor does not close the number a
  // second time, when it might already belong to another file.
  fd_ = -1;
  if (closed != 0) file_error("Cannot write the file", path_, errno);
  check_target(path_);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) file_error("Cannot write the file", path_, errno);
  temporary_.clear();
  // watch_ becomes -1 here so that the destructor does not give up the same watch again.
  forget_temporary(std::exchange(watch_, -1));
}

// Stored in the form the writers look up: "out/./a.cls" becomes "out/a.cls". Needs a context.
void fail_next_write(const fs::path& path) { failing_writes().paths.insert(path.lexically_normal().string()); }

namespace {
// What a file that is not a regular one is, in words.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a file of data";
}
}  // namespace

// Follows links, so a link to a regular file is accepted. Empty means no objection, which includes
// a path where nothing exists.
std::string regular_file_refusal(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return S_ISREG(st.st_mode) ? std::string() : std::string("is not a regular file (") + kind_of(st.st_mode) + ")";
  // Kept because the lstat below may overwrite errno, and it is needed to tell a missing file from
  // one that cannot be examined.
  const int error = errno;
  if (::lstat(path.c_str(), &st) == 0) return "is a symbolic link that leads to no file";
  if (error == ENOENT) return {};
  return "cannot be examined (" + reason(error) + ")";
}

namespace {
// A limit in words: whole mebibytes as such, anything else in bytes.
std::string size_text(std::uintmax_t bytes) {
  // 8388608 becomes "8 MiB", while 1500000, not a whole number of mebibytes, stays "1500000
  // bytes".
  if (bytes >= (std::uintmax_t{1} << 20) && bytes % (std::uintmax_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}
}  // namespace

// Answers nullopt on failure and then fills in `problem`, which may be null; on success `problem`
// is left as it was.
std::optional<std::string> read_whole_file(const fs::path& path, FileReadProblem* problem, std::uintmax_t limit) {
  FileReadProblem local;
  FileReadProblem& why = problem ? *problem : local;
  const auto fail = [&why](FileReadProblem::Kind kind, std::string text) {
    why.kind = kind;
    why.text = std::move(text);
    return std::nullopt;
  };
  const std::string too_large = "is larger than the limit of " + size_text(limit);
  // Opened first and then examined, so that what is checked is what is read;
  // O_NONBLOCK keeps a FIFO from blocking the open.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return fail(FileReadProblem::kMissing, "does not exist");
    return fail(FileReadProblem::kUnreadable, "cannot be read (" + reason(errno) + ")");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(FileReadProblem::kUnreadable, "cannot be read (" + reason(errno) + ")");
  if (!S_ISREG(st.st_mode))
    return fail(FileReadProblem::kNotRegular, std::string("is not a regular file (") + kind_of(st.st_mode) + ")");
  // Checked before the string is sized, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return fail(FileReadProblem::kTooLarge, too_large);
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  char spare[4096];
  // Reads to the end, not to the size seen: a file that grows meanwhile is
  // still held to the limit.
  for (;;) {
    // Bytes go straight into the string until it is full, then into `spare`. For a steady 10-byte
    // file the first read may take all 10, and the next, into `spare`, gets 0 and ends the loop.
    char* into = have < text.size() ? text.data() + have : spare;
    const std::size_t room = have < text.size() ? text.size() - have : sizeof spare;
    const ssize_t got = ::read(fd.get(), into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(FileReadProblem::kUnreadable, "cannot be read (" + reason(errno) + ")");
    }
    if (got == 0) break;
    if (into == spare) {
      // Tested before appending, so the string does not grow past the limit.
      if (text.size() + static_cast<std::size_t>(got) > limit) return fail(FileReadProblem::kTooLarge, too_large);
      text.append(spare, static_cast<std::size_t>(got));
      have = text.size();
    } else {
      have += static_cast<std::size_t>(got);
    }
  }
  // Cuts the unused tail when the file shrank after its size was taken.
  text.resize(have);
  return text;
}

}  // namespace host

namespace {

// `text` includes the dot. CFI_get_file_type takes the first row that fits and CFI_add_extension
// the last with its type, so a type or extension listed twice would make them disagree.
struct Extension {
  int type;
  const char* text;
};
// The one table of file types and their extensions.
constexpr Extension kExtensions[] = {
    {CFI_FILE_TYPE_PART, ".prt"},   {CFI_FILE_TYPE_DATA, ".dat"},          {CFI_FILE_TYPE_CL, ".clf"},
    {CFI_FILE_TYPE_MDF, ".mdf"},    {CFI_FILE_TYPE_SCRATCH, ".tmp"},       {CFI_FILE_TYPE_LOG, ".log"},
    {CFI_FILE_TYPE_CLSF, ".cls"},   {CFI_FILE_TYPE_TEXT, ".txt"},          {CFI_FILE_TYPE_ACL, ".acl"},
    {CFI_FILE_TYPE_BCL, ".bcl"},    {CFI_FILE_TYPE_ISO, ".iso"},           {CFI_FILE_TYPE_TCL, ".tcl"},
    {CFI_FILE_TYPE_HTML, ".html"},  {CFI_FILE_TYPE_HTM, ".htm"},           {CFI_FILE_TYPE_PREVIEW_IMAGE, ".jpg"},
    {CFI_FILE_TYPE_POSTPROCESSOR, ".pui"}};

// Default directories by number ("" for the working directory).
struct DefaultDirectories {
  std::map<int, std::string> directories;
};

bool ends_with_ignoring_case(const std::string& text, const std::string& end) {
  // Also keeps the subtraction below from wrapping round. For "PART.PRT" and ".prt" the comparison
  // starts at index 4.
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
        std::tolower(static_cast<unsigned char>(end[i])))
      return false;
  return true;
}

}  // namespace

int CFI_get_file_type(const char* path) {
  const std::string text = path ? path : "";
  // The extension belongs to the file name, not to a directory.
  if (text.empty() || text.back() == '/') return CFI_FILE_TYPE_UNKNOWN;
  // Case is ignored, so "dir/a.PRT" is a part. Something must stand before the extension: ".prt"
  // and "dir/.prt" are unknown.
  for (const Extension& e : kExtensions)
    if (ends_with_ignoring_case(text, e.text) && text.size() > std::string(e.text).size() &&
        text[text.size() - std::string(e.text).size() - 1] != '/')
      return e.type;
  return CFI_FILE_TYPE_UNKNOWN;
}

// An empty string means a type without an extension, null a type that is not in the table; callers
// must handle both.
const char* CFI_ask_type_extension(int type) {
  if (type == CFI_FILE_TYPE_UNKNOWN || type == 2000) return "";
  for (const Extension& e : kExtensions)
    if (e.type == type) return e.text;
  return nullptr;
}

int CFI_remove_extension(std::string* name, int mode) {
  if (mode != 2) return CFI_ERROR_BAD_MODE;
  if (!name) return 0;
  const std::size_t slash = name->rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name->rfind('.');
  // A dot counts only after the first character of the file name: "part.1.prt" becomes "part.1",
  // while "dir/.cache" and "a.b/file" stay whole.
  if (dot != std::string::npos && dot > start) name->erase(dot);
  return 0;
}

// Cuts only the extension that belongs to `type`, in any case of letters, and answers whether it
// did: "A.PRT" becomes "A" for a part.
bool CFI_remove_type_extension(std::string* name, int type) {
  const char* extension = CFI_ask_type_extension(type);
  if (!name || !extension || !*extension || !ends_with_ignoring_case(*name, extension)) return false;
  name->resize(name->size() - std::char_traits<char>::length(extension));
  return true;
}

// 0 means that the directory exists and 1 that it does not, the reverse of a bool. A link to a
// directory counts.
int CFI_ask_directory_exist(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 0 : 1;
}

// Failures are errno values, which CFI_get_error_text can put into words; a directory already
// there gives EEXIST. Parents are not made.
int CFI_create_directory(const char* path) {
  if (!path || !*path) return ENOENT;
  if (::mkdir(path, 0755) != 0) return errno;
  return 0;
}

std::string CFI_get_error_text(int status) {
  if (status <= 0) return {};
  char buffer[256] = {};
  // The GNU form answers the text (in the buffer or a static one).
  const char* text = strerror_r(status, buffer, sizeof buffer);
  // The library has a text even for numbers it does not know; those 13 characters mark it, and the
  // answer is empty instead.
  if (!text || std::strncmp(text, "Unknown error", 13) == 0) return {};
  return text;
}

// A number never set and one set to "" both give the working directory, looked up at each call, so
// a later change of it shows. If it cannot be found out, the answer is empty.
std::string CFI_get_default_directory(int number) {
  const auto& directories = host::context().slot<DefaultDirectories>().directories;
  if (const auto found = directories.find(number); found != directories.end() && !found->second.empty())
    return found->second;
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

void CFI_set_default_directory(int number, const char* directory) {
  host::context().slot<DefaultDirectories>().directories[number] = directory ? directory : "";
}

// Answers the bare name without the directory and creates nothing, so it tells only that the name
// was free when looked up.
std::string CFI_create_unique_filename(const char* directory, const char* prefix) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string dir = directory ? directory : "";
  const std::string stem = prefix && *prefix ? prefix : "zq";
  for (;;) {
    // Sixteen hexadecimal digits and the terminator.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    const std::string name = stem + "_" + suffix;
    struct stat st {};
    // lstat also sees a link that leads nowhere, so such a name counts as taken.
    if (::lstat((std::filesystem::path(dir) / name).c_str(), &st) != 0) return name;
  }
}

// path_size is the whole buffer, terminator included, and the buffer is changed only on success.
// "part" with ".prt" has 8 characters: a size of 9 fits, 8 is refused.
int CFI_add_extension(char* path, int path_size, int type) {
  const Extension* found = nullptr;
  for (const Extension& e : kExtensions)
    if (e.type == type) found = &e;
  if (!found) return CFI_ERROR_NO_EXTENSION;
  if (!path || path_size < 1) return CFI_ERROR_NAME_TOO_LONG;
  // strnlen stops at path_size, so a buffer without a terminator is not read past its end.
  const std::size_t length = strnlen(path, static_cast<std::size_t>(path_size));
  const std::size_t extra = std::char_traits<char>::length(found->text);
  // The terminator must fit too; an unterminated buffer is too long already.
  if (length >= static_cast<std::size_t>(path_size) || length + extra >= static_cast<std::size_t>(path_size))
    return CFI_ERROR_NAME_TOO_LONG;
  std::memcpy(path + length, found->text, extra + 1);
  return 0;
}

// The name is tried as it stands first, then in each directory of the colon-separated variable in
// order; the first regular file wins. *path is left alone when nothing is found.
int CAM_find_file(const char* name, bool messages, std::string* path) {
  if (!name || !*name || !path) return CAM_FILE_NOT_FOUND;
  std::error_code ec;
  const auto is_file = [&ec](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); };
  if (is_file(name)) {
    *path = name;
    return 0;
  }
  if (const std::optional<std::string> dirs = host::env_get("ZQII_CAM_RESOURCE_DIR")) {
    std::size_t start = 0;
    // For "a:b" the parts are 0 to 1 and 2 to 3; start then becomes 4, past the size of 3, and the
    // loop ends. Empty parts are skipped.
    while (start <= dirs->size()) {
      const std::size_t end = std::min(dirs->find(':', start), dirs->size());
      const std::string dir = dirs->substr(start, end - start);
      if (!dir.empty() && is_file(std::filesystem::path(dir) / name)) {
        *path = (std::filesystem::path(dir) / name).string();
        return 0;
      }
      start = end + 1;
    }
  }
  if (messages) ERROR_note(__FILE__, __LINE__, std::string("CAM file search: ") + name + " not found");
  return CAM_FILE_NOT_FOUND;
}

std::string CFI_ask_temporary_directory() { return host::temp_base().string(); }

int CFI_make_user_directory(const char* path) {
  if (!path || !*path) return CFI_ERROR_NOT_PRIVATE;
  // EEXIST goes on to the checks below, which decide whether what is there will do.
  if (::mkdir(path, S_IRWXU) != 0 && errno != EEXIST) return CFI_ERROR_NOT_PRIVATE;
  // Whether made now or found, it must be a real directory of this user;
  // lstat so that a planted link is seen as a link.
  struct stat st {};
  if (::lstat(path, &st) != 0) return CFI_ERROR_NOT_PRIVATE;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return CFI_ERROR_NOT_PRIVATE;
  // An own directory found with 0755 is narrowed to 0700; one that already has exactly that mode
  // is left alone.
  if ((st.st_mode & 07777) != S_IRWXU && ::chmod(path, S_IRWXU) != 0) return CFI_ERROR_NOT_PRIVATE;
  return 0;
}

std::string MACH_ask_username() {
  // USER goes before LOGNAME, and an empty value counts as not set. The account database, asked by
  // effective user, is the last resort.
  for (const char* name : {"USER", "LOGNAME"}) {
    std::optional<std::string> value = host::has_context() ? host::env_get(name) : std::nullopt;
    if (!host::has_context())
      if (const char* raw = std::getenv(name)) value = raw;
    if (value && !value->empty()) return *value;
  }
  if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_name) return account->pw_name;
  return {};
}

int CFI_split_filespec(const char* path, std::string* directory, std::string* name) {
  if (!path) return CFI_ERROR_BAD_FILESPEC;
  // The copy lets `path` point into one of the strings written at the end.
  const std::string text = path;
  const std::size_t slash = text.rfind('/');
  std::string dir, file;
  if (slash == std::string::npos) {
    file = text;
  } else {
    // The root keeps its slash: "/a.prt" gives "/" and "a.prt", while "dir/a.prt" gives "dir" and
    // "a.prt". A bare name gives an empty directory.
    dir = slash == 0 ? std::string("/") : text.substr(0, slash);
    file = text.substr(slash + 1);
  }
  if (directory) *directory = std::move(dir);
  if (name) *name = std::move(file);
  return 0;
}

// Adds a slash only where one is lacking; an empty or null directory gives the bare name. The
// result is built apart, so `directory` or `name` may point into *path.
int CFI_merge_filespec(const char* directory, const char* name, std::string* path) {
  if (!name || !*name || !path) return CFI_ERROR_BAD_FILESPEC;
  std::string joined = directory ? directory : "";
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  *path = std::move(joined);
  return 0;
}

bool CFI_is_file(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// As with CFI_ask_directory_exist, 0 means yes.
int CFI_ask_file_exist(const char* path) { return CFI_is_file(path) ? 0 : 1; }

void CFI_append_delimiter(std::string* directory) {
  if (directory && !directory->empty() && directory->back() != '/') directory->push_back('/');
}

std::vector<std::string> CFI_split_search_path(const char* search_path) {
  std::vector<std::string> parts;
  if (!search_path) return parts;
  std::string part;
  for (const char* c = search_path;; ++c) {
    // The terminator counts as a separator, so the last part is stored too. Empty parts are
    // dropped: "a::b:" gives "a" and "b".
    if (*c == ':' || *c == '\0') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (!*c) break;
      continue;
    }
    part.push_back(*c);
  }
  return parts;
}

// Judges by the mode bits of one class alone, owner before group before others: with mode 0466 the
// owner is refused although the group may write.
bool CFI_ask_write_access(const char* path) {
  struct stat st {};
  if (!path || !*path || ::stat(path, &st) != 0) return false;
  mode_t write_bit = S_IWOTH, search_bit = S_IXOTH;
  if (st.st_uid == ::geteuid()) {
    write_bit = S_IWUSR, search_bit = S_IXUSR;
  } else if (st.st_gid == ::getegid()) {
    write_bit = S_IWGRP, search_bit = S_IXGRP;
  }
  if (!(st.st_mode & write_bit)) return false;
  // Making an entry in a directory takes the search bit as well as the write bit.
  return !S_ISDIR(st.st_mode) || (st.st_mode & search_bit);
}

// *paths is replaced only when the whole directory could be read; on an error it keeps its
// content.
int CFI_list_directory(const char* directory, const char* pattern, std::vector<std::string>* paths) {
  if (!directory || !*directory || !pattern || !paths) return CFI_ERROR_BAD_FILESPEC;
  std::error_code ec;
  std::vector<std::string> found;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // Separate from `ec`, so that an entry that cannot be examined is skipped without ending the
    // loop.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = it->path().filename().string();
    // With FNM_PERIOD a leading dot must be matched by a dot, so "*" leaves out hidden files,
    // among them the writers' temporaries.
    if (::fnmatch(pattern, name.c_str(), FNM_PERIOD) == 0) found.push_back(it->path().string());
  }
  if (ec) return CFI_ERROR_BAD_FILESPEC;
  // The directory comes in no fixed order; sorting makes the answer repeatable.
  std::sort(found.begin(), found.end());
  *paths = std::move(found);
  return 0;
}
