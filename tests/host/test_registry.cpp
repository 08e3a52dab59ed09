// The user's registry hive: values by key and name, the codes of missing
// values, and the file kept under CAMHOST_REGISTRY_DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/env.hpp"
#include "host/registry.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::ScratchDir;

// Exercises the registry calls that store and ask strings, integers and raw bytes under a key path
// and a value name, first with the hive in memory and then with a file behind it. Each ask answers
// a code and fills in the caller's fallback when the value cannot be given. The directory variable
// decides where the hive lives, so it is set or removed for each context before the first registry
// call. With a file, a store writes the whole dump and a later context reads it back. A damaged or
// unreadable file is left as it is, and the session goes on in memory.
const std::string kOntKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns\\";



// Lists just the names directly inside the directory. A set makes the comparison independent of
// the order in which the file system returns them, and a leftover temporary file shows up as an
// extra name.
std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// Matches part of a line, so a test can give the telling words of a note without its paths or its
// ending.
bool log_mentions(const host::HostContext& ctx, const std::string& text) {
  for (const auto& line : ctx.log())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Without a registry directory: the hive is in memory only.
class RegistryTest : public host::testing::HostTest {
 protected:
  // The base class is constructed first, so the variable is removed in the context that the test
  // body then uses, before any registry call.
  RegistryTest() { host::env_unset_overlay(host::kRegistryDirVariable); }
};

TEST_F(RegistryTest, StoredValuesAreAnsweredByTypeAndMissingOnesGiveTheirCodes) {
  ASSERT_EQ(REG_store_string(kOntKey, "Column Headers", "NAME,On,200:PATH,On,150"), 0);
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", -3), 0);
  // The length is given because a string built from the bare literal would end at the zero byte
  // and hold just "a".
  ASSERT_EQ(REG_store_binary_string(kOntKey, "Raw", std::string("a\0b", 3)), 0);

  std::string text;
  EXPECT_EQ(REG_ask_string(kOntKey, "Column Headers", "", &text), 0);
  EXPECT_EQ(text, "NAME,On,200:PATH,On,150");
  int number = 0;
  EXPECT_EQ(REG_ask_int(kOntKey, "FrozenColumns", 7, &number), 0);
  EXPECT_EQ(number, -3);
  EXPECT_EQ(REG_ask_binary_string(kOntKey, "Raw", "", &text), 0);
  EXPECT_EQ(text, std::string("a\0b", 3));

  struct Case {
    std::string key, name;
    int code;
    const char* why;
  } cases[] = {
      {kOntKey, "Nothing", REG_ERR_NO_VALUE, "the key exists, the value does not"},
      {kOntKey + "Deeper", "Column Headers", REG_ERR_NO_KEY, "no such key"},
      {"HKEY_CURRENT_USER\\Software\\Other", "Column Headers", REG_ERR_NO_KEY, "another key"},
      {"", "Column Headers", REG_ERR_BAD_KEY, "no key path"},
      {"HKEY_CURRENT_USER\\", "Column Headers", REG_ERR_BAD_KEY, "the hive itself"},
      {"HKEY_LOCAL_MACHINE\\Software", "Column Headers", REG_ERR_BAD_KEY, "another hive"},
      {"HKEY_CURRENT_USER\\Soft\nware", "Column Headers", REG_ERR_BAD_KEY, "a control character"},
  };
  for (const Case& c : cases) {
    // Both variables are reset to something other than the fallback, so the checks prove that a
    // failed ask writes the fallback and does not merely leave the variable alone.
    text = "unchanged";
    number = 0;
    EXPECT_EQ(REG_ask_string(c.key, c.name, "default", &text), c.code) << c.why;
    EXPECT_EQ(text, "default") << c.why;
    EXPECT_EQ(REG_ask_int(c.key, c.name, 42, &number), c.code) << c.why;
    EXPECT_EQ(number, 42) << c.why;
  }
  // A store checks the key path as an ask does and refuses another hive with the same code.
  EXPECT_EQ(REG_store_int("HKEY_LOCAL_MACHINE\\Software", "x", 1), REG_ERR_BAD_KEY);

  // A value asked as another type is refused and the fallback answered.
  EXPECT_EQ(REG_ask_string(kOntKey, "FrozenColumns", "fallback", &text), REG_ERR_WRONG_TYPE);
  EXPECT_EQ(text, "fallback");
  EXPECT_EQ(REG_ask_int(kOntKey, "Column Headers", 5, &number), REG_ERR_WRONG_TYPE);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(REG_ask_string(kOntKey, "Raw", "", &text), REG_ERR_WRONG_TYPE) << "raw strings are a type of their own";
  EXPECT_EQ(REG_ask_string(kOntKey, "Column Headers", "", nullptr), 0) << "the value may be left unread";

  // A store replaces a value of any type.
  ASSERT_EQ(REG_store_string(kOntKey, "FrozenColumns", "two"), 0);
  EXPECT_EQ(REG_ask_string(kOntKey, "FrozenColumns", "", &text), 0);
  EXPECT_EQ(text, "two");
}

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreCaseAndKeepTheFirstSpelling) {
  ASSERT_EQ(REG_store_string(kOntKey, "Column Headers", "NAME,On,200"), 0);
  const std::string same_keys[] = {
      "hkey_current_user\\software\\kelvantrope solutions\\camhost\\1\\general\\ont\\order_view_columns",
      "HKCU\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns",
      "Software\\Kelvantrope Solutions\\CamHost\\1\\General\\ONT\\ORDER_VIEW_COLUMNS\\",
      "HKEY_CURRENT_USER\\\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\\\ONT\\Order_View_Columns\\\\",
  };
  // The spellings vary the case, shorten or leave out the hive name, and double or append
  // backslashes.
  for (const auto& key : same_keys) {
    for (const char* name : {"Column Headers", "column headers", "COLUMN HEADERS"}) {
      std::string text;
      EXPECT_EQ(REG_ask_string(key, name, "", &text), 0) << key << " / " << name;
      EXPECT_EQ(text, "NAME,On,200") << key << " / " << name;
    }
  }
  // The value is replaced under another spelling of its name, yet the dump below still shows
  // "Column Headers", the spelling of the first store.
  ASSERT_EQ(REG_store_string(same_keys[0], "COLUMN HEADERS", "PATH,Off,90"), 0);
  ASSERT_EQ(REG_store_int(kOntKey, "frozencolumns", 1), 0);
  EXPECT_EQ(host::registry_dump(),
            "# camhost user registry 1\n"
            "[HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\CamHost\\1\\General\\ONT\\Order_View_Columns]\n"
            "\"Column Headers\"=string:\"PATH,Off,90\"\n"
            "\"frozencolumns\"=int:1\n");
}

// Values are stored out of order on purpose: alpha comes after Zeta here but before it in the
// dump, where plain byte order would put the capital Z first. The key Software gets no line of its
// own, as no value was stored directly in it.
TEST_F(RegistryTest, DumpListsKeysAndValuesSortedIgnoringCase) {
  ASSERT_EQ(REG_store_int("Software\\b", "Zeta", 1), 0);
  // Covers each kind of escape in the dump: quote, backslash, newline, tab, and a control
  // character written as \x and two hex digits.
  ASSERT_EQ(REG_store_string("Software\\B\\c", "text", "say \"hi\"\\\n\tend\x01"), 0);
  ASSERT_EQ(REG_store_binary_string("Software\\a", "raw", std::string("\x00\xff\x10", 3)), 0);
  // The smallest int is written as a difference because 2147483648 does not fit in an int, so
  // negating that literal would not be an int expression.
  ASSERT_EQ(REG_store_int("Software\\b", "alpha", -2147483647 - 1), 0);
  EXPECT_EQ(host::registry_dump(),
            "# camhost user registry 1\n"
            "[HKEY_CURRENT_USER\\Software\\a]\n"
            "\"raw\"=binary:00ff10\n"
            "[HKEY_CURRENT_USER\\Software\\b]\n"
            "\"alpha\"=int:-2147483648\n"
            "\"Zeta\"=int:1\n"
            "[HKEY_CURRENT_USER\\Software\\B\\c]\n"
            "\"text\"=string:\"say \\\"hi\\\"\\\\\\n\\tend\\x01\"\n");
}

TEST_F(RegistryTest, WithoutTheDirectoryVariableNothingOutlivesTheContext) {
  EXPECT_FALSE(host::registry_file().has_value());
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", 4), 0);
  {
    host::ScopedHost next(ui);
    // The fixture removed the variable for the outer context, so it is removed again for this one.
    host::env_unset_overlay(host::kRegistryDirVariable);
    int number = 0;
    EXPECT_EQ(REG_ask_int(kOntKey, "FrozenColumns", 1, &number), REG_ERR_NO_KEY);
    EXPECT_EQ(number, 1);
  }
  host::ScopedHost empty_variable(ui);
  host::env_set_overlay(host::kRegistryDirVariable, "");
  EXPECT_FALSE(host::registry_file().has_value()) << "an empty variable names no directory";
}

// With a registry directory.
class RegistryFileTest : public RegistryTest {
 protected:
  // Runs after the RegistryTest constructor has removed the variable, and after scratch is
  // initialised, so ctx_dir() already has its path. The directory is named but not created, which
  // the test of the missing directory relies on.
  RegistryFileTest() { use(ctx_dir()); }
  void use(const fs::path& dir) { host::env_set_overlay(host::kRegistryDirVariable, dir.string()); }
  fs::path ctx_dir() const { return scratch.path() / "registry"; }
  fs::path file() const { return ctx_dir() / host::kRegistryFileName; }
  ScratchDir scratch;
};

TEST_F(RegistryFileTest, ValuesWrittenInOneContextAreReadInTheNext) {
  const std::string awkward = "quote \" backslash \\ newline \n tab \t bell \x07 utf-8 \xc3\xa9";
  std::string bytes;
  // All 256 byte values, including zero, newline and quote, so no byte may be lost or changed on
  // the way through the file.
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  ASSERT_EQ(REG_store_string(kOntKey, "Column Headers", awkward), 0);
  ASSERT_EQ(REG_store_binary_string(kOntKey, "Bytes", bytes), 0);
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", 2147483647), 0);
  EXPECT_EQ(host::registry_file(), file());
  EXPECT_EQ(host::testing::read_text_file(file()), host::registry_dump()) << "the file holds the dump, written after each store";

  host::ScopedHost next(ui);
  // The new context needs the directory before its first registry call, or it would answer from an
  // empty hive in memory.
  use(ctx_dir());
  std::string text;
  EXPECT_EQ(REG_ask_string(kOntKey, "column headers", "", &text), 0);
  EXPECT_EQ(text, awkward);
  EXPECT_EQ(REG_ask_binary_string(kOntKey, "BYTES", "", &text), 0);
  EXPECT_EQ(text, bytes);
  int number = 0;
  EXPECT_EQ(REG_ask_int(kOntKey, "FrozenColumns", 0, &number), 0);
  EXPECT_EQ(number, 2147483647);
  EXPECT_TRUE(host::registry_file_writable());
}

TEST_F(RegistryFileTest, EachStoreReplacesTheFileInOneStepAndLeavesNoTemporaryFile) {
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", 1), 0);
  const std::string first = host::testing::read_text_file(file());
  // An open file keeps its content on POSIX systems even when another file takes over its name.
  // The reader is opened before the second store and read after it, so it sees the old bytes only
  // if the store put a new file in place.
  std::ifstream reader(file(), std::ios::binary);  // a reader of the first file
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", 2), 0);
  std::ostringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), first) << "the file was replaced by a rename, not rewritten in place";
  EXPECT_NE(host::testing::read_text_file(file()).find("=int:2"), std::string::npos);
  EXPECT_EQ(names_in(ctx_dir()), std::set<std::string>{host::kRegistryFileName});
}

TEST_F(RegistryFileTest, AStoreThatCannotBeWrittenChangesNothing) {
  ASSERT_EQ(REG_store_string(kOntKey, "Column Headers", "NAME,On,200"), 0);
  const std::string stored = host::testing::read_text_file(file());
  // The directory goes away and a plain file takes its name: no file can be written there.
  const fs::path moved = scratch.path() / "moved";
  // The stored file moves away with its directory, so its bytes can still be compared at the end.
  fs::rename(ctx_dir(), moved);
  host::testing::write_text_file(ctx_dir(), "in the way");

  EXPECT_EQ(REG_store_string(kOntKey, "Column Headers", "PATH,On,150"), REG_ERR_WRITE);
  EXPECT_EQ(REG_store_int(kOntKey, "FrozenColumns", 3), REG_ERR_WRITE);
  // The three failing stores cover replacing a value, adding a value to an existing key and adding
  // a key. The asks below tell them apart: the old text, REG_ERR_NO_VALUE and REG_ERR_NO_KEY. A
  // store that changed memory before a failed write and did not take it back would be caught
  // there.
  EXPECT_EQ(REG_store_int(kOntKey + "New", "FrozenColumns", 3), REG_ERR_WRITE);
  std::string text;
  EXPECT_EQ(REG_ask_string(kOntKey, "Column Headers", "", &text), 0);
  EXPECT_EQ(text, "NAME,On,200") << "the value stays as stored before";
  EXPECT_EQ(REG_ask_int(kOntKey, "FrozenColumns", 0, nullptr), REG_ERR_NO_VALUE) << "no new value";
  EXPECT_EQ(REG_ask_int(kOntKey + "New", "FrozenColumns", 0, nullptr), REG_ERR_NO_KEY) << "no new key";
  EXPECT_TRUE(log_mentions(ctx(), "cannot be written")) << "the host notes why";
  EXPECT_EQ(host::testing::read_text_file(moved / host::kRegistryFileName), stored);
  EXPECT_EQ(host::testing::read_text_file(ctx_dir()), "in the way");
  // The extra parentheses are needed because the preprocessor would otherwise split the macro
  // argument at the comma inside the braces.
  EXPECT_EQ(names_in(scratch.path()), (std::set<std::string>{"moved", "registry"}));
}

TEST_F(RegistryFileTest, AMissingDirectoryIsMadeOnTheFirstStore) {
  EXPECT_FALSE(fs::exists(ctx_dir()));
  int number = 0;
  EXPECT_EQ(REG_ask_int(kOntKey, "FrozenColumns", 1, &number), REG_ERR_NO_KEY) << "no file yet: an empty hive";
  EXPECT_FALSE(fs::exists(ctx_dir())) << "asking writes nothing";
  ASSERT_EQ(REG_store_int(kOntKey, "FrozenColumns", 1), 0);
  EXPECT_TRUE(fs::is_regular_file(file()));
  // The comparison is for equality, so a single permission bit for group or others fails it. The
  // directory is 0700 and the file 0600.
  EXPECT_EQ(fs::status(ctx_dir()).permissions(), fs::perms::owner_all) << "the user's settings are private";
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A file that does not exist yet is a normal start and is not noted, unlike a damaged one.
  EXPECT_TRUE(ctx().log().empty());
}

TEST_F(RegistryFileTest, AFileWithCarriageReturnsIsRead) {
  fs::create_directories(ctx_dir());
  // If the carriage return were kept as part of the line, the number would end in a stray
  // character and be refused like the 12x row of the damaged files.
  host::testing::write_text_file(file(), "# camhost user registry 1\r\n[HKEY_CURRENT_USER\\Software\\K]\r\n\"a\"=int:7\r\n");
  int number = 0;
  EXPECT_EQ(REG_ask_int("Software\\K", "a", 0, &number), 0);
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(ctx().log().empty());
}

TEST_F(RegistryFileTest, ADamagedFileIsNotedKeptAsItIsAndTheHiveStartsEmpty) {
  const std::string header = "# camhost user registry 1\n";
  const std::string key = "[HKEY_CURRENT_USER\\Software\\K]\n";
  struct Case {
    std::string text;
    std::string noted;
  } cases[] = {
      {"", "damaged at line 1 (the file is empty)"},
      {"[HKEY_CURRENT_USER\\Software\\K]\n", "damaged at line 1 (the first line is not the registry header)"},
      {header + "\"a\"=int:1\n", "damaged at line 2 (a value before the first key)"},
      {header + key + "\"a\"=int:12x\n", "damaged at line 3 (not a whole number within the integer range)"},
      {header + key + "\"a\"=int:2147483648\n", "damaged at line 3 (not a whole number within the integer range)"},
      {header + key + "\"a\"=binary:abc\n", "damaged at line 3 (binary data needs an even number"},
      {header + key + "\"a\"=binary:zz\n", "damaged at line 3 (binary data holds a character"},
      {header + key + "\"a\"=string:\"open\n", "damaged at line 3 (a quoted text is not closed)"},
      {header + key + "\"a\"=string:\"\\q\"\n", "damaged at line 3 (unknown escape \\q)"},
      {header + key + "\"a\"=string:\"x\" more\n", "damaged at line 3 (text after the value)"},
      {header + key + "\"a\"=real:1.5\n", "damaged at line 3 (a value must be =string:, =binary: or =int:)"},
      {header + key + "\"a\"=int:1\n\"A\"=int:2\n", "damaged at line 4 (the value appears twice in its key)"},
      {header + key + "\"a\"=int:1\n" + key, "damaged at line 4 (the key appears twice)"},
      {header + "[HKEY_CURRENT_USER\\Software\\K\n", "damaged at line 2 (a key line must end with ']')"},
      {header + "[HKEY_LOCAL_MACHINE\\Software]\n", "damaged at line 2 (a key must lie in HKEY_CURRENT_USER)"},
  };
  for (const Case& c : cases) {
    host::ScopedHost fresh(ui);
    use(ctx_dir());
    fs::create_directories(ctx_dir());
    // The file is written after the context was made and is still the one that gets read, so the
    // hive is loaded no earlier than the first registry call.
    host::testing::write_text_file(file(), c.text);
    int number = 0;
    EXPECT_EQ(REG_ask_int("Software\\K", "a", 9, &number), REG_ERR_NO_KEY) << c.noted;
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(log_mentions(*fresh, c.noted)) << c.noted << "\nlog: " << (fresh->log().empty() ? "" : fresh->log()[0]);
    EXPECT_TRUE(log_mentions(*fresh, "the registry starts empty")) << c.noted;
    EXPECT_FALSE(host::registry_file_writable());
    // Stores work for the session but never replace the damaged file.
    EXPECT_EQ(REG_store_int("Software\\K", "a", 5), 0);
    EXPECT_EQ(REG_ask_int("Software\\K", "a", 9, &number), 0);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(host::testing::read_text_file(file()), c.text) << c.noted;
    EXPECT_EQ(names_in(ctx_dir()), std::set<std::string>{host::kRegistryFileName});
  }
}

TEST_F(RegistryFileTest, AnUnreadableFileIsNotedAndNotReplaced) {
  // create_directories makes the last part of the path a directory too, so the registry finds its
  // file name taken by something it cannot read as a file.
  fs::create_directories(file());  // a directory where the file should be
  EXPECT_EQ(REG_ask_string(kOntKey, "Column Headers", "", nullptr), REG_ERR_NO_KEY);
  EXPECT_TRUE(log_mentions(ctx(), "\"" + file().string() + "\" cannot be read (not a regular file)"));
  EXPECT_EQ(REG_store_int(kOntKey, "FrozenColumns", 1), 0);
  EXPECT_TRUE(fs::is_directory(file()));
  // An empty directory also shows that the store left no temporary file inside it.
  EXPECT_TRUE(fs::is_empty(file()));
}

}  // namespace
