// The host's readers of whole files read them through the one bounded reader:
// a file beyond the limit, a directory or a device (/dev/zero, which never
// ends) in place of the file is refused with the reader's message naming the
// reason, and nothing the reader fills is changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/cam/cycles.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/tool_pattern.hpp"
#include "host/cam/toolpath.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/image.hpp"
#include "host/registry.hpp"
#include "host/toolkit/listing.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "text_files.hpp"

namespace {
// Named, so that its helpers stay apart from other tests' in a unity build.
namespace whole_file_readers {

namespace fs = std::filesystem;

// A private directory for one test, removed with everything in it.
class Scratch {
 public:
  Scratch() : root_(host::make_private_directory("readers-")) {}
  // Uses the overload with an error code because an exception leaving a destructor would end the
  // test program. A link to /dev/zero is removed as a link; remove_all does not follow it.
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Two copies would both remove the same directory, the first while the other still used it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// What stands where the file should be.
enum class Stand { kOverLong, kDirectory, kDevZero };

// Puts `stand` at `path`: a sparse file one byte beyond `limit` (no disk
// space taken), an empty directory, or a link to /dev/zero.
void place(Stand stand, const fs::path& path, std::uintmax_t limit) {
  // Some readers look for their file in a subdirectory such as "lib" or "tools", which a fresh
  // scratch directory does not have yet.
  fs::create_directories(path.parent_path());
  switch (stand) {
    case Stand::kOverLong:
      // resize_file needs an existing file, so one byte is written first. With a limit of 64 MiB
      // the file then grows to 67108865 bytes.
      host::testing::write_text_file(path, "x");
      fs::resize_file(path, limit + 1);
      break;
    case Stand::kDirectory: fs::create_directory(path); break;
    case Stand::kDevZero: fs::create_symlink("/dev/zero", path); break;
  }
}

const char* stand_name(Stand stand) {
  switch (stand) {
    case Stand::kOverLong: return "over-long file";
    case Stand::kDirectory: return "directory";
    case Stand::kDevZero: return "/dev/zero";
  }
  // Reached for no enumerator; it gives the function a value to return on the path after the
  // switch.
  return "";
}

bool log_mentions(const host::HostContext& ctx, const std::string& text) {
  for (const auto& line : ctx.log())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The message of a reader that raises host::Error; "" when it raised none.
std::string raised(const std::function<void()>& read) {
  // Catches host::Error alone, so another kind of exception still fails the test instead of
  // passing as a message.
  try {
    read();
  } catch (const host::Error& e) {
    return e.message();
  }
  return "";
}

class WholeFileReaders : public host::testing::HostTest {};

TEST(WholeFileReader, ReadsARegularFileUpToTheLimitAndRefusesAnythingElse) {
  Scratch scratch;
  const fs::path file = scratch.root() / "ten.txt";
  host::testing::write_text_file(file, "0123456789");
  host::FileReadProblem problem;
  // The limit is inclusive: ten bytes pass with a limit of 10, and the same file is refused below
  // with a limit of 9.
  EXPECT_EQ(host::read_whole_file(file, &problem, 10), "0123456789");
  EXPECT_EQ(problem.kind, host::FileReadProblem::kNone);
  // A missing file gives no value, while an empty one gives an empty string; callers have to tell
  // the two apart by the optional, not by the length.
  EXPECT_EQ(host::read_whole_file(scratch.root() / "empty.txt", &problem), std::nullopt);
  host::testing::write_text_file(scratch.root() / "empty.txt", "");
  EXPECT_EQ(host::read_whole_file(scratch.root() / "empty.txt", &problem), "");

  // Nobody opens this pipe for writing, so a reader that simply opened it to read would block here
  // and hang the test.
  ASSERT_EQ(::mkfifo((scratch.root() / "pipe").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::uintmax_t limit;
    host::FileReadProblem::Kind kind;
    const char* text;
  };
  const Case cases[] = {
      {file, 9, host::FileReadProblem::kTooLarge, "is larger than the limit of 9 bytes"},
      {scratch.root(), 100, host::FileReadProblem::kNotRegular, "is not a regular file (a directory)"},
      {"/dev/zero", host::kMaxReadFileBytes, host::FileReadProblem::kNotRegular, "is not a regular file (a device)"},
      // A pipe with no writer: refused at once, not waited on.
      {scratch.root() / "pipe", 100, host::FileReadProblem::kNotRegular, "is not a regular file (a FIFO)"},
      {scratch.root() / "missing.txt", 100, host::FileReadProblem::kMissing, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A new problem object for each case, so that a kind or text left by the previous case cannot
    // satisfy the checks.
    host::FileReadProblem why;
    EXPECT_EQ(host::read_whole_file(c.path, &why, c.limit), std::nullopt);
    EXPECT_EQ(why.kind, c.kind);
    EXPECT_EQ(why.text, c.text);
  }
  // The default limit is stated in mebibytes.
  place(Stand::kOverLong, scratch.root() / "big.dat", host::kMaxReadFileBytes);
  host::FileReadProblem big;
  EXPECT_EQ(host::read_whole_file(scratch.root() / "big.dat", &big), std::nullopt);
  EXPECT_EQ(big.text, "is larger than the limit of 64 MiB");
  EXPECT_TRUE(big.refused());
}

// One reader: where it reads (under the scratch root), how it is run
// (answering its message), and, for a reader that fills something, whether
// that stayed as it was.
struct Reader {
  const char* name;
  // Used twice: to size the over-long file and to word the expected reason, so it must be the
  // limit the reader itself applies.
  std::uintmax_t limit;
  std::function<fs::path(const fs::path& root)> where;
  // Runs the reader and answers its outcome as one string. Readers that report a status instead of
  // a message fold the status and their outputs into that string, so one comparison covers them
  // together.
  std::function<std::string(const fs::path& file)> read;
  // Builds the string that `read` must answer. `reason` is the bounded reader's wording; entries
  // whose reader reports just a status ignore it or pick the status by it.
  std::function<std::string(const fs::path& file, const std::string& reason)> message;
  // Left null for a reader with nothing to keep; the loop tests it before calling.
  std::function<bool()> unchanged;
};

std::vector<std::string> cycle_names() {
  std::vector<std::string> out;
  ZAD_POST__ask_cycle_names(ZAD_POST_ask_session_post(), &out);
  return out;
}

TEST_F(WholeFileReaders, EachReaderRefusesWhatIsNotAFileToReadWhole) {
  // Declared before the table because several of its functions capture the session by reference,
  // and interpreters opened in one case are asked for again through it.
  ZID_arssion session;
  const std::vector<Reader> readers = {
      {"cycle definitions", host::kMaxReadFileBytes, [](const fs::path& root) { return root / "cycles.def"; },
       [](const fs::path& file) {
         // Loads one known cycle first, so that `unchanged` can tell whether the refused file
         // replaced or cleared the definitions.
         EXPECT_EQ(host::cam::load_cycle_definitions("cycle KEEP\nend\n"), "");
         return host::cam::load_cycle_definition_file(file.string());
       },
       [](const fs::path& file, const std::string& reason) {
         return "Cycle definitions: \"" + file.string() + "\" " + reason + ".";
       },
       [] { return cycle_names() == std::vector<std::string>{"KEEP"}; }},
      {"tool pattern", host::kMaxReadFileBytes, [](const fs::path& root) { return root / "pattern.ptn"; },
       [](const fs::path& file) {
         std::vector<host::PatternPoint> points;
         // Starts at -1 so that the status in the answer is known to have been written by the
         // reader.
         int status = -1;
         const bool read = host::read_tool_pattern(file.string(), &points, &status);
         return std::string(read ? "read" : "refused") + " status " + std::to_string(status) + " points " +
                std::to_string(points.size());
       },
       [](const fs::path&, const std::string&) {
         return "refused status " + std::to_string(CAM_PATTERN_NO_ACCESS) + " points 0";
       },
       nullptr},
      {"output listing", host::kMaxReadFileBytes, [](const fs::path& root) { return root / "output.lst"; },
       [](const fs::path& file) {
         // Empties the listing left by earlier cases; otherwise their lines would look like output
         // of the file refused now.
         host::clear_listing();
         const std::string message = raised([&file] { CAM_output_to_ld(file.c_str()); });
         // If anything was listed, the prefix spoils the comparison, so a reader that lists part
         // of a file before refusing it fails.
         return host::listing_lines().empty() ? message : "listed " + message;
       },
       [](const fs::path& file, const std::string& reason) { return "cannot read " + file.string() + ": it " + reason; },
       nullptr},
      {"library record file", host::kMaxReadFileBytes, [](const fs::path& root) { return root / "records.dat"; },
       [&session](const fs::path& file) {
         // Records read before stay when the next file is refused.
         LIB_interpreter_s& library = host::cam::open_library_interpreter(&session, CAM_library::part_material);
         host::testing::write_text_file(file.parent_path() / "good.dat", "MAT1 Steel\n");
         // Reads a good file first, which leaves the record MAT1 in the library. The switch to the
         // refused file then has something to lose, and `unchanged` looks for exactly that record.
         library.set_record_file((file.parent_path() / "good.dat").string());
         library.ask_database();
         library.set_record_file(file.string());
         return raised([&library] { library.ask_database(); });
       },
       [](const fs::path& file, const std::string& reason) {
         return "the record file \"" + file.string() + "\" " + reason;
       },
       [&session] {
         LIB_interpreter_s* library = CAM_ask_library_interpreter(&session, CAM_library::part_material);
         return library->ask_list_variable(LIB_kRecordsVariable) ==
                std::vector<std::vector<std::string>>{{"MAT1", "Steel"}};
       }},
      {"template part", host::kMaxReadFileBytes, [](const fs::path& root) { return root / "template.prt"; },
       [this](const fs::path& file) {
         // Both outputs start with values a refusal must not leave: the part has to come back
         // false and the load status 0.
         bool part = true;
         int load_status = 7;
         const int code = OPT_load_template_part(file.string().c_str(), &part, &load_status);
         EXPECT_FALSE(part);
         EXPECT_EQ(load_status, 0);
         EXPECT_EQ(code, OPT_TEMPLATE_NOT_READABLE);
         // The log line after where it was noted ("file:line: ").
         const std::string line = ctx().log().empty() ? std::string() : ctx().log().back();
         return line.substr(line.find(": ") + 2);
       },
       [](const fs::path& file, const std::string& reason) {
         // A directory or a device is no template part at all.
         const std::string why = reason.starts_with("is larger") ? reason : "does not exist or cannot be read";
         return "The template part " + file.string() + " " + why + ".";
       },
       nullptr},
      {"library database index", host::kMaxReadFileBytes,
       [](const fs::path& root) { return root / "lib" / "tool_database.dat"; },
       [](const fs::path& file) {
         // The reader takes a directory and a name without extension, so the parent of
         // "lib/tool_database.dat" is passed and the reader arrives at the file itself.
         return raised([&file] { host::cam::library_database_index(file.parent_path(), "tool_database"); });
       },
       [](const fs::path& file, const std::string& reason) {
         return "The library file " + file.string() + " " + reason;
       },
       nullptr},
      {"library data lines", host::kMaxReadFileBytes,
       [](const fs::path& root) { return root / "lib" / "trackpoint_database.dat"; },
       [](const fs::path& file) {
         return raised([&file] { host::cam::library_data_lines(file.parent_path(), "trackpoint_database", "T1"); });
       },
       [](const fs::path& file, const std::string& reason) {
         return "The library file " + file.string() + " " + reason;
       },
       nullptr},
      {"tool library interpreter", host::kMaxReadFileBytes,
       [](const fs::path& root) { return root / "tools" / "tool_database.dat"; },
       [&session](const fs::path& file) {
         // Each case has its own scratch directory, so the variable has to point at the new one
         // before the interpreters are opened and "init_db" looks for the database.
         host::env_set_overlay("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", file.parent_path().string());
         host::cam::open_tool_library_interpreters(&session);
         LIB_interpreter_s* tools = CAM_ask_library_interpreter(&session, CAM_library::tool);
         // A marker that a successful "init_db" would be expected to replace; it must survive the
         // refusal.
         tools->set_variable("db_records", "kept");
         return raised([tools] { tools->eval_command("init_db"); });
       },
       [](const fs::path& file, const std::string& reason) {
         // The interpreter wraps the library reader's message, adding the failed command in front
         // and a full stop at the end.
         return "the Tcl command \"init_db\" failed: The library file " + file.string() + " " + reason + ".";
       },
       [&session] {
         return CAM_ask_library_interpreter(&session, CAM_library::tool)->ask_variable("db_records") == "kept";
       }},
      {"XML document", host::xml::kMaxDocumentBytes, [](const fs::path& root) { return root / "doc.xml"; },
       [](const fs::path& file) {
         // Records whether the handler saw any element: the refusal has to come before parsing,
         // not after part of the document was handed on.
         bool called = false;
         host::xml::Handler handler;
         handler.element_start = [&called](const std::string&, const host::xml::Attributes&) {
           called = true;
           return true;
         };
         const host::xml::ReadStatus status = host::xml::parse_file(file, handler);
         EXPECT_FALSE(called);
         EXPECT_FALSE(status.ok());
         return status.message;
       },
       [](const fs::path& file, const std::string& reason) { return "\"" + file.string() + "\" " + reason; },
       nullptr},
      {"picture", host::kImageMaxFileBytes, [](const fs::path& root) { return root / "picture.tif"; },
       [](const fs::path& file) {
         // A refusal sets both sizes to 0, which the expected "0x0" shows because they start at
         // -1. The pixels stay null, so there is nothing to release.
         int width = -1;
         int height = -1;
         std::uint32_t* pixels = nullptr;
         const int status = IMG_read_tiff(file.c_str(), 64, 64, &width, &height, &pixels);
         EXPECT_EQ(pixels, nullptr);
         return "status " + std::to_string(status) + " " + std::to_string(width) + "x" + std::to_string(height);
       },
       [](const fs::path&, const std::string& reason) {
         // The picture reader has no status of its own for a directory or a device; both count as
         // not found.
         const int status = reason.starts_with("is larger") ? host::IMAGE_TOO_LARGE : host::IMAGE_NOT_FOUND;
         return "status " + std::to_string(status) + " 0x0";
       },
       nullptr},
  };
  for (const Reader& reader : readers) {
    for (const Stand stand : {Stand::kOverLong, Stand::kDirectory, Stand::kDevZero}) {
      SCOPED_TRACE(std::string(reader.name) + ", " + stand_name(stand));
      // A new directory for every case, because the same name stands in turn for a file, a
      // directory and a link, and creating the link fails where something already exists.
      Scratch scratch;
      const fs::path file = reader.where(scratch.root());
      place(stand, file, reader.limit);
      // Shifting by 20 turns bytes into mebibytes: 67108864 >> 20 is 64. This matches the reader's
      // wording as long as a limit is a whole number of mebibytes.
      const std::string reason =
          stand == Stand::kOverLong    ? "is larger than the limit of " + std::to_string(reader.limit >> 20) + " MiB"
          : stand == Stand::kDirectory ? "is not a regular file (a directory)"
                                       : "is not a regular file (a device)";
      EXPECT_EQ(reader.read(file), reader.message(file, reason));
      // Asked after the read and within the same case, while the scratch files are still there.
      if (reader.unchanged) { EXPECT_TRUE(reader.unchanged()); }
    }
  }
}

// The registry file is read when the hive is first asked, once per context:
// each case has a context of its own.
TEST_F(WholeFileReaders, TheRegistryFileIsRefusedAndTheRegistryStartsEmpty) {
  for (const Stand stand : {Stand::kOverLong, Stand::kDevZero}) {
    SCOPED_TRACE(stand_name(stand));
    Scratch scratch;
    const fs::path file = scratch.root() / host::kRegistryFileName;
    place(stand, file, host::kMaxReadFileBytes);
    host::ScopedHost fresh(ui);
    // Has to be set before the first question to the registry, since that question reads the file.
    host::env_set_overlay(host::kRegistryDirVariable, scratch.root().string());
    int number = 0;
    EXPECT_EQ(REG_ask_int("Software\\K", "a", 9, &number), REG_ERR_NO_KEY);
    // For a device the registry gives a wording of its own instead of passing on the bounded
    // reader's reason.
    const std::string reason = stand == Stand::kOverLong ? "is larger than the limit of 64 MiB"
                                                         : "cannot be read (not a regular file)";
    EXPECT_TRUE(log_mentions(*fresh, "The registry file \"" + file.string() + "\" " + reason))
        << (fresh->log().empty() ? "" : fresh->log()[0]);
    // The session's stores are never written over what stands there.
    EXPECT_FALSE(host::registry_file_writable());
    // The store itself succeeds: values are kept for the session although the file may not be
    // written.
    EXPECT_EQ(REG_store_int("Software\\K", "a", 5), 0);
    if (stand == Stand::kOverLong) { EXPECT_EQ(fs::file_size(file), host::kMaxReadFileBytes + 1); }
    // is_symlink looks at the link itself, so a regular file put in its place would be noticed
    // even if /dev/zero was untouched.
    if (stand == Stand::kDevZero) { EXPECT_TRUE(fs::is_symlink(file)); }
  }
}

}  // namespace whole_file_readers
}  // namespace
