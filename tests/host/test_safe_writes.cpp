// Saving never replaces what is not a regular file: a FIFO, a symbolic link,
// a directory or a device node standing where a saved file goes is refused
// with the reason, stays as it was, and no temporary file is left beside it.
// The writers: the one atomic writer itself, a role save and the registry.
// Each case makes its own FIFO, link and node in a private directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/registry.hpp"
#include "host/toolkit/roles.hpp"
#include "host_test.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"

namespace {
namespace safe_writes {

namespace fs = std::filesystem;

enum class Stand { kFifo, kLink, kDirectory, kDevice };

struct StandCase {
  Stand stand;
  const char* name;
  const char* reason;  // the words the refusal ends with
};
constexpr StandCase kStands[] = {
    {Stand::kFifo, "FIFO", "it is a FIFO"},
    {Stand::kLink, "symbolic link", "it is a symbolic link"},
    {Stand::kDirectory, "directory", "it is a directory"},
    {Stand::kDevice, "device", "it is a device"},
};

class SafeWriteTest : public host::testing::HostTest {
 protected:
  SafeWriteTest() : dir_(host::make_private_directory("safe-writes-")) {}
  ~SafeWriteTest() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Puts the stand at `path`; false when it cannot be made here (a device
  // node needs the privilege to make one).
  bool place(Stand stand, const fs::path& path) {
    fs::create_directories(path.parent_path());
    switch (stand) {
      case Stand::kFifo: return ::mkfifo(path.c_str(), 0600) == 0;
      case Stand::kLink:
        host::testing::write_text_file(linked(), link_text_);
        fs::create_symlink(linked(), path);
        return true;
      case Stand::kDirectory: return fs::create_directory(path);
      // A node of the test's own: the null device's numbers, in the private directory.
      case Stand::kDevice: return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    return false;
  }
  // The stand is still there as it was, and nothing else is beside it.
  void expect_unchanged(Stand stand, const fs::path& path) {
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    switch (stand) {
      case Stand::kFifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
      case Stand::kLink:
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(fs::read_symlink(path), linked());
        EXPECT_EQ(host::testing::read_text_file(linked()), link_text_);
        break;
      case Stand::kDirectory: EXPECT_TRUE(S_ISDIR(st.st_mode)); break;
      case Stand::kDevice: EXPECT_TRUE(S_ISCHR(st.st_mode)); break;
    }
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{path.filename().string()}) << "no temporary file is left";
  }
  // The message of the host::Error `write` raises; nullopt when it raises none.
  static std::optional<std::string> refusal(const std::function<void()>& write) {
    try {
      write();
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), host::kFileError);
      return error.message();
    }
    return std::nullopt;
  }
  fs::path linked() const { return dir_ / "elsewhere" / "linked.txt"; }
  fs::path target(const char* case_name, const char* file) const { return dir_ / case_name / file; }

  fs::path dir_;
  std::string link_text_ = "kept\n";  // what the link's file holds
};

TEST_F(SafeWriteTest, TheAtomicWriterRefusesWhatIsNotARegularFile) {
  for (const StandCase& c : kStands) {
    SCOPED_TRACE(c.name);
    const fs::path path = target(c.name, "saved.txt");
    if (!place(c.stand, path)) {
      ASSERT_EQ(c.stand, Stand::kDevice) << "only a device node may be beyond this test's privileges";
      continue;
    }
    const std::optional<std::string> message = refusal([&] { host::write_file_atomically(path, "new contents"); });
    ASSERT_TRUE(message.has_value()) << "the write went through";
    EXPECT_EQ(*message, "Cannot write the file \"" + path.string() + "\": " + c.reason);
    expect_unchanged(c.stand, path);
  }
  // A regular file is still replaced.
  const fs::path plain = target("plain", "saved.txt");
  fs::create_directories(plain.parent_path());
  host::testing::write_text_file(plain, "old");
  host::write_file_atomically(plain, "new");
  EXPECT_EQ(host::testing::read_text_file(plain), "new");
}

TEST_F(SafeWriteTest, ARoleSaveIsRefusedAndLeavesTheStandAlone) {
  for (const StandCase& c : kStands) {
    SCOPED_TRACE(c.name);
    const fs::path path = target(c.name, "machinist.mtx");
    if (!place(c.stand, path)) continue;
    const std::optional<std::string> message = refusal([&] { host::roles::save_role(path); });
    ASSERT_TRUE(message.has_value()) << "the role was saved";
    EXPECT_NE(message->find(c.reason), std::string::npos) << *message;
    expect_unchanged(c.stand, path);
  }
}

TEST_F(SafeWriteTest, ARegistryStoreIsNotWrittenThroughAStand) {
  constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Safe\\Writes\\";
  link_text_ = "# camhost user registry 1\n";  // a hive with no keys, read through the link
  for (const StandCase& c : kStands) {
    SCOPED_TRACE(c.name);
    host::ScopedHost scope(ui);
    const fs::path directory = dir_ / (std::string("registry ") + c.name);
    const fs::path path = directory / host::kRegistryFileName;
    if (!place(c.stand, path)) continue;
    host::env_set_overlay(host::kRegistryDirVariable, directory.string());
    // A link to a readable hive is read through; a FIFO, a directory or a
    // device is refused when it is read. Either way the store never reaches it.
    REG_store_string(kKey, "Value", "stored");
    expect_unchanged(c.stand, path);
    if (c.stand == Stand::kLink) {
      bool noted = false;
      for (const std::string& line : host::context().log())
        noted = noted || line.find("cannot be written") != std::string::npos;
      EXPECT_TRUE(noted) << "the writer refused the link";
    }
  }
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Every way the host writes a file gives a new file the mode a new file
// normally gets (0666 less the umask), and a file written over keeps its mode;
// a mode the caller names is taken as it is.
TEST_F(SafeWriteTest, AWrittenFileGetsTheNormalModeAndAnOverwrittenOneKeepsItsOwn) {
  using Writer = std::function<void(const fs::path&)>;
  const std::vector<std::pair<const char*, Writer>> writers = {
      {"atomic", [](const fs::path& p) { host::write_file_atomically(p, "text\n"); }},
      {"together", [](const fs::path& p) { host::write_files_together({{p, "text\n"}}); }},
      {"streaming",
       [](const fs::path& p) {
         host::StreamingFileWrite out(p);
         out.write("text\n");
         out.commit();
       }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    const fs::path dir = dir_ / name;
    fs::create_directories(dir);
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}}) {
      const fs::path fresh = dir / ("new_" + std::to_string(mask));
      {
        host::testing::ScopedUmask umask(mask);
        write(fresh);
      }
      EXPECT_EQ(mode_of(fresh), expected) << "umask " << std::oct << mask;
    }
    const fs::path kept = dir / "kept";
    host::testing::write_text_file(kept, "old\n");
    ASSERT_EQ(::chmod(kept.c_str(), 0604), 0);
    {
      host::testing::ScopedUmask umask(077);
      write(kept);
    }
    EXPECT_EQ(mode_of(kept), 0604u) << "the file written over keeps its mode";
    EXPECT_EQ(host::testing::read_text_file(kept), "text\n");
  }
  const fs::path named = dir_ / "named";
  host::write_file_atomically(named, "x", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode_of(named), 0600u);
}

}  // namespace safe_writes
}  // namespace
