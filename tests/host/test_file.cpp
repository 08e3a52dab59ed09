// The host's file service: the private temporary directory of a context and
// files written through a temporary name and a rename, which fail in words
// over the file-size limit or onto a full disk and leave nothing when the
// process is asked to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "file_size_limit.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::ScratchDir;

unsigned mode_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// The mode a new file normally gets here: 0666 less the umask.
unsigned normal_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}


std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

class FileTest : public host::testing::HostTest {};

TEST_F(FileTest, TempDirectoryIsPrivateUniquePerContextAndGoesWithIt) {
  ScratchDir base;
  host::env_set_overlay("TMPDIR", base.path().string());
  const fs::path mine = host::temp_directory();
  EXPECT_EQ(host::temp_directory(), mine) << "one directory for the whole context";
  EXPECT_EQ(mine.parent_path(), base.path());
  EXPECT_TRUE(fs::is_directory(mine));
  EXPECT_EQ(mode_of(mine), 0700u);
  fs::path theirs;
  {
    host::ScopedHost other(ui);
    host::env_set_overlay("TMPDIR", base.path().string());
    theirs = host::temp_directory();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(mode_of(theirs), 0700u);
    host::write_file_atomically(theirs / "inside", "left behind?");
    fs::create_directory(theirs / "sub");
  }
  EXPECT_FALSE(fs::exists(theirs)) << "removed with its context, contents and all";
  EXPECT_TRUE(fs::is_directory(mine));
}

TEST_F(FileTest, TempDirectoryFallsBackToTmpWithoutAnAbsoluteTmpdir) {
  for (const char* tmpdir : {"", "relative/dir"}) {
    host::ScopedHost fresh(ui);
    host::env_set_overlay("TMPDIR", tmpdir);
    EXPECT_EQ(host::temp_directory().parent_path(), fs::path("/tmp")) << '"' << tmpdir << '"';
  }
  host::ScopedHost fresh(ui);
  host::env_unset_overlay("TMPDIR");
  EXPECT_EQ(host::temp_directory().parent_path(), fs::path("/tmp"));
}

TEST_F(FileTest, WriteReplacesTheFileInOneStep) {
  const fs::path dir = host::temp_directory();
  const fs::path file = dir / "registry.dat";
  host::write_file_atomically(file, "old contents\n");
  EXPECT_EQ(host::testing::read_text_file(file), "old contents\n");
  EXPECT_EQ(mode_of(file), normal_mode()) << "the normal mode unless asked otherwise";
  std::ifstream reader(file, std::ios::binary);  // a reader that opened the old file
  host::write_file_atomically(file, "new", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
  EXPECT_EQ(host::testing::read_text_file(file), "new");
  EXPECT_EQ(mode_of(file), 0644u);
  std::ostringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), "old contents\n") << "the old file was replaced, not rewritten in place";
  EXPECT_EQ(names_in(dir), std::set<std::string>{"registry.dat"}) << "no temporary file left";
  host::write_file_atomically(file, "");
  EXPECT_EQ(host::testing::read_text_file(file), "");
}

// A streamed file of many megabytes, written in small pieces and in pieces
// larger than the writer's buffer, is the old file until the commit and then
// exactly what was written, byte for byte, in the normal mode; its writing
// to disk is started as it goes, which changes nothing of that.
TEST_F(FileTest, AStreamedFileIsTheOldOneUntilItsCommitAndThenAllThatWasWritten) {
  const fs::path dir = host::temp_directory();
  const fs::path target = dir / "long.cls";
  host::testing::write_text_file(target.string(), "old\n");
  const unsigned mode = mode_of(target);
  std::string expected;
  {
    host::StreamingFileWrite out(target);
    for (int piece = 0; expected.size() < (std::size_t{10} << 20); ++piece) {
      // Lines of every length up to a few hundred bytes, and now and then a
      // piece of 200 000 bytes, which goes to the file past the buffer.
      const std::string text =
          piece % 997 == 0 ? std::string(200000, static_cast<char>('a' + piece % 26))
                           : std::to_string(piece) + std::string(static_cast<std::size_t>(piece % 300), 'x') + "\n";
      out.write(text);
      expected += text;
    }
    EXPECT_EQ(host::testing::read_text_file(target.string()), "old\n") << "nothing is in place before the commit";
    out.commit();
  }
  EXPECT_TRUE(host::testing::read_text_file(target.string()) == expected) << "the file is all that was written";
  EXPECT_EQ(mode_of(target), mode) << "a file replaced by a streamed one keeps its mode";
  EXPECT_EQ(names_in(dir), std::set<std::string>{"long.cls"}) << "no temporary file is left";
}

TEST_F(FileTest, FailedWriteLeavesNoFileAndNoTemporaryFile) {
  const fs::path dir = host::temp_directory();
  fs::create_directory(dir / "taken");  // a directory where the file should go: the rename fails
  fs::path missing = dir / "no such directory" / "export.xml";
  struct Case {
    fs::path path;
    const char* why;
  } cases[] = {{dir / "taken", "the name is a directory"}, {missing, "the directory does not exist"}};
  for (const Case& c : cases) {
    try {
      host::write_file_atomically(c.path, std::string(100000, 'x'));
      ADD_FAILURE() << c.why << ": no error";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), host::kFileError) << c.why;
      EXPECT_NE(error.message().find("Cannot write the file \"" + c.path.string() + "\": "), std::string::npos)
          << error.message();
    }
    EXPECT_EQ(names_in(dir), std::set<std::string>{"taken"}) << c.why;
    EXPECT_TRUE(names_in(dir / "taken").empty()) << c.why;
  }
  EXPECT_THROW(host::write_file_atomically(fs::path(), "x"), host::Error);
  EXPECT_THROW(host::write_file_atomically(dir / "", "x"), host::Error);
}

// A set of files is written together: every file changes, each with its
// mode, and nothing else is left beside them.
TEST_F(FileTest, FilesWrittenTogetherAllChange) {
  const fs::path dir = host::temp_directory();
  host::write_file_atomically(dir / "tools.dat", "old tools\n");
  host::write_file_atomically(dir / "tools.dat_bak", "older tools\n");
  std::ifstream reader(dir / "tools.dat", std::ios::binary);
  host::write_files_together({{dir / "copy.dat", "the copy\n"},
                              {dir / "tools.dat_bak", "old tools\n"},
                              {dir / "tools.dat", "new tools\n", fs::perms::owner_read | fs::perms::group_read}});
  EXPECT_EQ(host::testing::read_text_file(dir / "copy.dat"), "the copy\n");
  EXPECT_EQ(host::testing::read_text_file(dir / "tools.dat_bak"), "old tools\n");
  EXPECT_EQ(host::testing::read_text_file(dir / "tools.dat"), "new tools\n");
  EXPECT_EQ(mode_of(dir / "copy.dat"), normal_mode());
  EXPECT_EQ(mode_of(dir / "tools.dat"), 0440u);
  std::ostringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), "old tools\n") << "replaced by a rename, not rewritten in place";
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"copy.dat", "tools.dat", "tools.dat_bak"}));
}

// Whatever stops a set, every file is as it was afterwards: a target that
// is no regular file is refused before anything is written; a file that
// cannot be put in place takes back those already renamed (a file that was
// not there is removed again). No temporary or kept file stays, and the
// error names the file and why.
TEST_F(FileTest, FilesWrittenTogetherChangeAllOrNothing) {
  const fs::path dir = host::temp_directory();
  const fs::path a = dir / "a.dat", b = dir / "b.dat", c = dir / "c.dat", fresh = dir / "fresh.dat";
  ::mkfifo((dir / "pipe").c_str(), 0600);
  fs::create_directory(dir / "sub");
  fs::create_symlink("loop", dir / "loop");
  fs::create_symlink(a, dir / "link");
  struct Case {
    const char* what;
    std::function<void()> fault;
    fs::path target;  // written with the others; the file the error names
    std::string says;
  } cases[] = {
      {"the first fails", [&] { host::fail_next_write(a); }, fresh, "\"" + a.string() + "\": No space left on device"},
      {"a new file fails", [&] { host::fail_next_write(fresh); }, fresh,
       "\"" + fresh.string() + "\": No space left on device"},
      {"the last fails, after a new file", [&] { host::fail_next_write(c); }, fresh,
       "\"" + c.string() + "\": No space left on device"},
      {"a directory", [] {}, dir / "sub", "\"" + (dir / "sub").string() + "\": it is a directory"},
      {"a FIFO", [] {}, dir / "pipe", "\"" + (dir / "pipe").string() + "\": it is a FIFO"},
      {"a loop of links", [] {}, dir / "loop", "\"" + (dir / "loop").string() + "\": it is a symbolic link"},
      {"a link to a file", [] {}, dir / "link", "\"" + (dir / "link").string() + "\": it is a symbolic link"},
      {"a path through a loop", [] {}, dir / "loop" / "x.dat",
       "\"" + (dir / "loop" / "x.dat").string() + "\": Too many levels of symbolic links"},
      {"a file named twice", [] {}, dir / "." / "b.dat", "\"" + (dir / "." / "b.dat").string() + "\": it is named twice"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    host::write_file_atomically(a, "a\n");
    host::write_file_atomically(b, "b\n");
    host::write_file_atomically(c, "c\n");
    fs::remove(fresh);
    const std::set<std::string> before = names_in(dir);
    k.fault();
    try {
      host::write_files_together({{a, "A\n"}, {b, "B\n"}, {k.target, "T\n"}, {c, "C\n"}});
      ADD_FAILURE() << "written";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), host::kFileError);
      EXPECT_NE(error.message().find("Cannot write the file " + k.says), std::string::npos) << error.message();
    }
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(host::testing::read_text_file(a), "a\n");
    EXPECT_EQ(host::testing::read_text_file(b), "b\n");
    EXPECT_EQ(host::testing::read_text_file(c), "c\n");
    EXPECT_FALSE(fs::exists(fresh));
  }
  EXPECT_TRUE(fs::is_directory(dir / "sub") && fs::is_empty(dir / "sub"));
  EXPECT_EQ(fs::read_symlink(dir / "link"), a);
}

TEST(PrivateDirectory, ScratchDirectoriesAreUniqueAndOwnerOnly) {
  ScratchDir first, second;
  EXPECT_NE(first.path(), second.path());
  EXPECT_EQ(mode_of(first.path()), 0700u);
  EXPECT_THROW(host::make_private_directory("a/b"), host::Error);
}

TEST_F(FileTest, UserDirectoryIsTheUsersOwnOrRefused) {
  ScratchDir base;
  const fs::path made = base.path() / "made";
  ASSERT_EQ(CFI_make_user_directory(made.c_str()), 0);
  EXPECT_EQ(mode_of(made), 0700u);

  // An existing directory of the user is taken and narrowed to the owner.
  const fs::path wide = base.path() / "wide";
  fs::create_directory(wide);
  fs::permissions(wide, fs::perms::all);
  ASSERT_EQ(CFI_make_user_directory(wide.c_str()), 0);
  EXPECT_EQ(mode_of(wide), 0700u);

  // A link (even to a directory of the user's) and a plain file are refused untouched.
  const fs::path target = base.path() / "target";
  fs::create_directory(target);
  fs::permissions(target, fs::perms::owner_all | fs::perms::group_all);
  const fs::path link = base.path() / "link";
  fs::create_directory_symlink(target, link);
  const fs::path file = base.path() / "file";
  std::ofstream(file) << "x";
  for (const fs::path& refused : {link, file}) {
    SCOPED_TRACE(refused.filename().string());
    EXPECT_EQ(CFI_make_user_directory(refused.c_str()), CFI_ERROR_NOT_PRIVATE);
  }
  EXPECT_EQ(mode_of(target), 0770u);
  EXPECT_TRUE(fs::is_symlink(link));
  // Another user's directory, where the test may give one away (as the superuser).
  const fs::path theirs = base.path() / "theirs";
  fs::create_directory(theirs);
  fs::permissions(theirs, fs::perms::all);
  if (::chown(theirs.c_str(), 65534, 65534) == 0) {
    EXPECT_EQ(CFI_make_user_directory(theirs.c_str()), CFI_ERROR_NOT_PRIVATE);
    EXPECT_EQ(mode_of(theirs), 0777u) << "left as it is";
  }
  EXPECT_EQ(CFI_make_user_directory(""), CFI_ERROR_NOT_PRIVATE);
  EXPECT_EQ(CFI_make_user_directory((base.path() / "no" / "parent").c_str()), CFI_ERROR_NOT_PRIVATE);
}

TEST_F(FileTest, LoginNameComesFromUserThenLognameAndTemporaryDirectoryFromTmpdir) {
  {
    host::ScopedEnv user("USER", std::string("alice"));
    host::ScopedEnv logname("LOGNAME", std::string("bob"));
    EXPECT_EQ(MACH_ask_username(), "alice");
  }
  {
    host::ScopedEnv user("USER", std::nullopt);
    host::ScopedEnv logname("LOGNAME", std::string("bob"));
    EXPECT_EQ(MACH_ask_username(), "bob");
  }
  {
    host::ScopedEnv tmpdir("TMPDIR", std::string("/some/where"));
    EXPECT_EQ(CFI_ask_temporary_directory(), "/some/where");
  }
  host::ScopedEnv tmpdir("TMPDIR", std::string("relative"));
  EXPECT_EQ(CFI_ask_temporary_directory(), "/tmp");
}

TEST(FileSpec, SplitsAtTheLastSlashAndJoinsWithOne) {
  struct Split {
    const char* path;
    const char* directory;
    const char* name;
  };
  const std::string long_directory = "/" + std::string(300, 'd');
  const Split splits[] = {
      {"a/b/c.dat", "a/b", "c.dat"}, {"c.dat", "", "c.dat"}, {"/c", "/", "c"},
      {"a/b/", "a/b", ""},           {"", "", ""},           {"/site/../x.dat", "/site/..", "x.dat"},
  };
  for (const Split& s : splits) {
    std::string directory = "old", name = "old";
    EXPECT_EQ(CFI_split_filespec(s.path, &directory, &name), 0) << s.path;
    EXPECT_EQ(directory, s.directory) << s.path;
    EXPECT_EQ(name, s.name) << s.path;
  }
  std::string name;
  EXPECT_EQ(CFI_split_filespec((long_directory + "/f").c_str(), nullptr, &name), 0);
  EXPECT_EQ(name, "f");
  std::string kept = "kept";
  EXPECT_EQ(CFI_split_filespec(nullptr, &kept, &kept), CFI_ERROR_BAD_FILESPEC);
  EXPECT_EQ(kept, "kept");

  struct Merge {
    const char* directory;
    const char* name;
    const char* path;
  };
  const Merge merges[] = {{"/a/b", "c.dat", "/a/b/c.dat"},
                          {"/a/b/", "c.dat", "/a/b/c.dat"},
                          {"", "c.dat", "c.dat"},
                          {nullptr, "c.dat", "c.dat"},
                          {"/", "c", "/c"}};
  for (const Merge& m : merges) {
    std::string path;
    EXPECT_EQ(CFI_merge_filespec(m.directory, m.name, &path), 0) << m.name;
    EXPECT_EQ(path, m.path);
  }
  std::string path = "kept";
  EXPECT_EQ(CFI_merge_filespec(long_directory.c_str(), "f", &path), 0);
  EXPECT_EQ(path, long_directory + "/f") << "long paths are kept whole";
  path = "kept";
  EXPECT_EQ(CFI_merge_filespec("/a", "", &path), CFI_ERROR_BAD_FILESPEC);
  EXPECT_EQ(CFI_merge_filespec("/a", nullptr, &path), CFI_ERROR_BAD_FILESPEC);
  EXPECT_EQ(path, "kept");
}

TEST(FileSpec, IsFileMeansAnExistingRegularFile) {
  ScratchDir dir;
  const fs::path file = dir.path() / "f.dat";
  std::ofstream(file) << "x";
  fs::create_symlink(file, dir.path() / "link.dat");
  EXPECT_TRUE(CFI_is_file(file.c_str()));
  EXPECT_TRUE(CFI_is_file((dir.path() / "link.dat").c_str()));
  EXPECT_FALSE(CFI_is_file(dir.path().c_str()));
  EXPECT_FALSE(CFI_is_file((dir.path() / "none").c_str()));
  EXPECT_FALSE(CFI_is_file(""));
  EXPECT_FALSE(CFI_is_file(nullptr));
}

TEST(FileSpec, WriteAccessFollowsThePermissionBits) {
  ScratchDir dir;
  const fs::path file = dir.path() / "f.xml";
  std::ofstream(file) << "x";
  struct Case {
    fs::path path;
    fs::perms perms;
    bool writable;
  };
  const fs::perms r = fs::perms::owner_read, w = fs::perms::owner_write, x = fs::perms::owner_exec;
  const Case cases[] = {
      {file, r | w, true},        {file, r, false},           {dir.path(), r | w | x, true},
      {dir.path(), r | x, false}, {dir.path(), r | w, false},
  };
  for (const Case& c : cases) {
    fs::permissions(c.path, c.perms);
    EXPECT_EQ(CFI_ask_write_access(c.path.c_str()), c.writable) << c.path << " " << static_cast<int>(c.perms);
    fs::permissions(c.path, r | w | x);
  }
  EXPECT_FALSE(CFI_ask_write_access((dir.path() / "none").c_str()));
  EXPECT_FALSE(CFI_ask_write_access(nullptr));
}

TEST(FileSpec, ListingMatchesThePatternInNameOrder) {
  ScratchDir dir;
  for (const char* name : {"b.prt", "a.prt", "c.PRT", ".hidden.prt", "notes.txt", "x.prt.bak"})
    std::ofstream(dir.path() / name) << "x";
  fs::create_directory(dir.path() / "sub.prt");
  std::vector<std::string> paths;
  EXPECT_EQ(CFI_list_directory(dir.path().c_str(), "*.prt", &paths), 0);
  EXPECT_EQ(paths, (std::vector<std::string>{(dir.path() / "a.prt").string(), (dir.path() / "b.prt").string()}));
  paths = {"kept"};
  EXPECT_EQ(CFI_list_directory((dir.path() / "none").c_str(), "*.prt", &paths), CFI_ERROR_BAD_FILESPEC);
  EXPECT_EQ(paths, std::vector<std::string>{"kept"});
  EXPECT_EQ(CFI_list_directory(dir.path().c_str(), "*.txt", &paths), 0);
  EXPECT_EQ(paths.size(), 1u);
}


namespace file_limits {

using host::testing::FileSizeLimit;

// The host's start ignores the signal of the file-size limit: a write over
// the limit fails in words ("File too large") instead of ending the
// process, with the old file whole and no temporary file left; so does a
// full disk ("No space left on device"), by each writer.
TEST_F(FileTest, AWriteOverTheFileSizeLimitOrOntoAFullDiskFailsInWordsAndLeavesNothing) {
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN) << "the host's start ignores SIGXFSZ";
  const fs::path dir = host::temp_directory();
  const fs::path target = dir / "big.cls";
  const std::string big(1 << 20, 'x');
  struct Writer {
    const char* what;
    std::function<void()> write;
  };
  const Writer writers[] = {
      {"atomic", [&] { host::write_file_atomically(target, big); }},
      {"together", [&] { host::write_files_together({{target, big}}); }},
      {"streaming",
       [&] {
         host::StreamingFileWrite out(target);
         for (int i = 0; i < 4; ++i) out.write(big);
         out.commit();
       }},
  };
  for (const Writer& writer : writers) {
    // The stand-in's full disk is known to the writers that put files in
    // place by name: all but the single atomic write.
    for (const bool full_disk : {false, true}) {
      if (full_disk && std::string(writer.what) == "atomic") continue;
      SCOPED_TRACE(std::string(writer.what) + (full_disk ? ", full disk" : ", file-size limit"));
      host::testing::write_text_file(target.string(), "old\n");
      std::optional<FileSizeLimit> lowered;
      if (full_disk)
        host::fail_next_write(target);
      else
        lowered.emplace(64 * 1024);
      try {
        writer.write();
        ADD_FAILURE() << "the write worked";
      } catch (const host::Error& error) {
        EXPECT_EQ(error.code(), host::kFileError);
        EXPECT_EQ(error.message(), "Cannot write the file \"" + target.string() + "\": " +
                                       (full_disk ? "No space left on device" : "File too large"));
      }
      lowered.reset();
      EXPECT_TRUE(host::testing::read_text_file(target.string()) == "old\n") << "the old file is whole";
      EXPECT_EQ(names_in(dir), std::set<std::string>{"big.cls"}) << "no temporary file is left";
    }
  }
}

// A process asked to end while it writes (a postprocessor stopped at its
// time limit) removes the temporary files being written before it ends.
TEST_F(FileTest, AProcessAskedToEndRemovesTheTemporaryFilesItWasWriting) {
  const fs::path dir = host::temp_directory();
  const fs::path target = dir / "prog.ptp";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer's temporary file is there, and the process is asked to end.
    host::StreamingFileWrite out(target);
    out.write(std::string(1 << 17, 'x'));
    ::raise(SIGTERM);
    ::_exit(3);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the process ends as the signal would end it";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(names_in(dir).empty()) << "no temporary file is left";
}

}  // namespace file_limits

}  // namespace
