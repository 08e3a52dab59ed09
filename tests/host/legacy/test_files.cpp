/*
 * Drives the legacy fm calls through pointer arguments and checks the status and the FSPEC each
 * leaves behind. The name tests cover adding and removing extensions, validity, normalising and
 * splitting; the file tests then open, write, append, read and close text files by unit number.
 * spec_of and text_of carry names between std::string and the counted FSPEC form, and files are
 * made under the fixture's sandbox. The order of calls matters in the file tests: a unit comes
 * from an open call, serves reads or writes according to its mode, and is refused after fm1400
 * closes it. The last test ties the current name set by m158 to the graphics window title.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host_test.hpp"
#include "sandbox.hpp"

namespace {

// The record is zeroed first, so a name shorter than the array is followed by a NUL. The copy goes
// by count and therefore keeps an embedded NUL. It stops at the array size while length still
// records the whole text, so callers must pass no more than the array holds if the two are to
// agree.
FSPEC spec_of(const std::string& text) {
  FSPEC spec{};
  spec.length = static_cast<std::int32_t>(text.size());
  std::memcpy(spec.text, text.data(), std::min(text.size(), sizeof spec.text));
  return spec;
}

// Goes by the stored length and not by a terminator, so embedded NULs survive. The length must lie
// between 0 and the array size: a negative one would turn into a huge count in the cast.
std::string text_of(const FSPEC& spec) { return std::string(spec.text, static_cast<std::size_t>(spec.length)); }

// Binary mode keeps line ends as they are on disk, which lets a test compare exact bytes. A file
// that cannot be opened reads as an empty string.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LegacyFilesTest : public host::testing::HostTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
  host::testing::Sandbox sandbox;
};

TEST_F(LegacyFilesTest, ExtensionsAreAddedAndRemovedPerTypeInEitherCase) {
  struct Case {
    int type;
    const char* name;
    const char* added;    // after fm1830
    const char* removed;  // after fm1831 of the name as given
  };
  // Only an ending that belongs to the given type counts. Type 49 goes with .cls, so job.clf
  // becomes job.clf.cls, while type 21 goes with .clf and leaves job.CLF alone. An ending already
  // there keeps its letter case. Types 2000 and 0 succeed and change nothing in either direction.
  const std::vector<Case> cases = {
      {49, "job", "job.cls", "job"},
      {49, "job.cls", "job.cls", "job"},
      {49, "job.CLS", "job.CLS", "job"},
      {49, "job.clf", "job.clf.cls", "job.clf"},
      {21, "dir/job", "dir/job.clf", "dir/job"},
      {21, "job.CLF", "job.CLF", "job"},
      {96, "job.ISO", "job.ISO", "job"},
      {74, "job", "job.bcl", "job"},
      {60, "job.Acl", "job.Acl", "job"},
      {26, "mill", "mill.mdf", "mill"},
      {2, "part.PRT", "part.PRT", "part"},
      {47, "errors", "errors.log", "errors"},
      {55, "notes", "notes.txt", "notes"},
      {4, "notes", "notes.dat", "notes"},
      {37, "scratch", "scratch.tmp", "scratch"},
      {2000, "/usr/bin/post", "/usr/bin/post", "/usr/bin/post"},
      {0, "plain.cls", "plain.cls", "plain.cls"},
      {49, ".cls", ".cls.cls", ".cls"},  // a bare extension is a name, not an extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
    FSPEC spec = spec_of(c.name);
    // Preset so that the first check depends on the call really writing a status.
    int status = 99;
    fm1830(&spec, &c.type, &status);
    EXPECT_EQ(status, FM_OK);
    EXPECT_EQ(text_of(spec), c.added);
    // text_of reads by length and would not notice a lost terminator, so it is checked separately.
    EXPECT_EQ(spec.text[spec.length], '\0');
    // fm1830 edits in place, so the removal starts again from the name as given and not from the
    // extended one.
    spec = spec_of(c.name);
    fm1831(&spec, &c.type, &status);
    EXPECT_EQ(status, FM_OK);
    EXPECT_EQ(text_of(spec), c.removed);
  }
}

TEST_F(LegacyFilesTest, ValidityCodesOfNames) {
  // Built in two steps because a string made from a literal holding a NUL would end there; this
  // one keeps its size of 2.
  std::string with_nul = "ab";
  with_nul[1] = '\0';
  struct Case {
    std::string name;
    int length;  // -2: the name's own length
    int code;
  };
  // Trailing blanks are accepted, but a name of blanks alone counts as empty. The length limit is
  // tested on both sides: FSPEC_MAX_LENGTH characters pass and one more is refused. A negative
  // length gives the same code as one that is too large.
  const std::vector<Case> cases = {
      {"job.cls", -2, FM_OK},
      {"/a/b/job.cls   ", -2, FM_OK},
      {"", -2, FM_EMPTY},
      {"    ", -2, FM_EMPTY},
      {"dir/", -2, FM_NO_NAME},
      {with_nul, -2, FM_BAD_CHARACTER},
      {"a\tb", -2, FM_BAD_CHARACTER},
      {std::string(FSPEC_MAX_LENGTH, 'x'), -2, FM_OK},
      {"job", -1, FM_TOO_LONG},
      {"job", FSPEC_MAX_LENGTH + 1, FM_TOO_LONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.name.size()) + " characters, length " + std::to_string(c.length));
    FSPEC spec = spec_of(c.name);
    // The marker is -2 and not -1 because -1 is itself one of the lengths under test.
    if (c.length != -2) spec.length = c.length;
    int status = 99;
    fm1810(&spec, &status);
    EXPECT_EQ(status, c.code);
  }
}

TEST_F(LegacyFilesTest, InvalidNamesAreRefusedAndNeverCut) {
  const int cls = 49;
  int status = 0;
  // An extension that would not fit leaves the name as it was.
  FSPEC full = spec_of(std::string(FSPEC_MAX_LENGTH - 2, 'a'));
  // The name has two characters of room and .cls needs four, so the result would be two over the
  // limit. The unchanged length shows that no part of the extension was added.
  fm1830(&full, &cls, &status);
  EXPECT_EQ(status, FM_TOO_LONG);
  EXPECT_EQ(full.length, FSPEC_MAX_LENGTH - 2);
  // A name holding NUL is not shortened at the NUL.
  std::string held = "keep.cls";
  // Index 4 is the dot, so the eight characters are keep, a NUL and cls. Code that treated this as
  // a C string would see a length of 4, which the check for 8 below would catch.
  held[4] = '\0';
  FSPEC nul = spec_of(held);
  fm1831(&nul, &cls, &status);
  EXPECT_EQ(status, FM_BAD_CHARACTER);
  EXPECT_EQ(nul.length, 8);
  // An unknown type changes nothing.
  const int unknown = 12345;
  FSPEC plain = spec_of("job");
  fm1830(&plain, &unknown, &status);
  EXPECT_EQ(status, FM_BAD_TYPE);
  EXPECT_EQ(text_of(plain), "job");
  // The current name keeps the last valid one.
  FSPEC current = spec_of("first.cls");
  // m158 stores the current name and m157 reads it back. It has no status argument, so a refusal
  // shows only in the old name still being there after the two bad names that follow.
  m158(&current);
  FSPEC bad = spec_of("x");
  bad.length = FSPEC_MAX_LENGTH + 1;
  m158(&bad);
  m158(&nul);
  FSPEC read{};
  m157(&read);
  EXPECT_EQ(text_of(read), "first.cls");
  // The counted comparison above passes without a terminator; this one needs it.
  EXPECT_STREQ(read.text, "first.cls");
  // Blank differs from invalid here: an overlong name is ignored, while a blank one is taken as a
  // request to have no current name.
  const FSPEC blank = spec_of("   ");
  m158(&blank);  // clears
  m157(&read);
  EXPECT_EQ(read.length, 0);
}

TEST_F(LegacyFilesTest, NamesAreNormalisedShownAndSplit) {
  const int none = 0, cls = 49, program = 2000;
  int status = 99;
  // One name holds several things to clean: outer blanks, a leading dot step, a doubled slash and
  // a dot step in the middle. The upper-case extension must stay.
  FSPEC spec = spec_of("  ./dir//sub/./job.CLS  ");
  fm1820(&spec, &none, &status);
  EXPECT_EQ(status, FM_OK);
  EXPECT_EQ(text_of(spec), "dir/sub/job.CLS");

  struct Shown {
    const char* name;
    int type;
    const char* shown;
  };
  // The directory goes for each of these types, but the extension goes only when it matches the
  // type. In job.cls.bak the .cls is not at the end, so nothing is cut.
  for (const Shown& c : std::vector<Shown>{{"dir/sub/job.CLS", cls, "job"},
                                           {"dir/sub/job.CLS", none, "job.CLS"},
                                           {"/opt/post/gpost", program, "gpost"},
                                           {"job.cls.bak", cls, "job.cls.bak"}}) {
    SCOPED_TRACE(c.name);
    FSPEC given = spec_of(c.name), shown{};
    fm1850(&given, &c.type, &shown, &status);
    EXPECT_EQ(status, FM_OK);
    EXPECT_EQ(text_of(shown), c.shown);
  }

  struct Split {
    const char* name;
    const char* directory;
    const char* file;
  };
  // A bare name gives an empty directory and a name under the root gives a slash, so a caller can
  // tell the two apart.
  for (const Split& c :
       std::vector<Split>{{"a/b/job.cls", "a/b", "job.cls"}, {"job.cls", "", "job.cls"}, {"/job", "/", "job"}}) {
    SCOPED_TRACE(c.name);
    FSPEC given = spec_of(c.name), directory{}, file{};
    fm1861(&given, &cls, &directory, &file, &status);
    EXPECT_EQ(status, FM_OK);
    EXPECT_EQ(text_of(directory), c.directory);
    EXPECT_EQ(text_of(file), c.file);
  }
  FSPEC dir_only = spec_of("a/b/"), directory{}, file{};
  fm1861(&dir_only, &cls, &directory, &file, &status);
  EXPECT_EQ(status, FM_NO_NAME);
  // The name is valid here, so the status can come only from the type.
  const int unknown = 3;
  FSPEC fine = spec_of("a/b.cls");
  fm1861(&fine, &unknown, &directory, &file, &status);
  EXPECT_EQ(status, FM_BAD_TYPE);
}

TEST_F(LegacyFilesTest, ExistenceDeletionAndUsableNames) {
  const int cls = 49;
  const std::string path = sandbox.path("job.cls");
  FSPEC spec = spec_of(path);
  int status = 99;
  fm1500(&spec, &cls, &status);
  EXPECT_EQ(status, FM_MISSING);
  fm1510(&spec, &cls, &status);
  EXPECT_EQ(status, FM_MISSING);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before fm1500 looks for it.
  std::ofstream(path) << "PARTNO/X\n";
  fm1500(&spec, &cls, &status);
  EXPECT_EQ(status, FM_OK);
  fm1510(&spec, &cls, &status);
  EXPECT_EQ(status, FM_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A directory is not a file.
  FSPEC dir = spec_of(sandbox.root().string());
  fm1500(&dir, &cls, &status);
  EXPECT_EQ(status, FM_MISSING);
  // A null name is answered with a status, the same one as for a bad length, and is not
  // dereferenced.
  fm1500(nullptr, &cls, &status);
  EXPECT_EQ(status, FM_TOO_LONG);

  // job.cls was deleted above, so fm1800 accepts a name whose file does not exist yet. What it
  // needs is the directory: nowhere is missing and fails, while a bare name passes.
  FSPEC usable = spec_of(path), lost = spec_of(sandbox.path("nowhere/job.cls")), bare = spec_of("job.cls");
  fm1800(&usable, &cls, &status);
  EXPECT_EQ(status, FM_OK);
  fm1800(&bare, &cls, &status);
  EXPECT_EQ(status, FM_OK);
  fm1800(&lost, &cls, &status);
  EXPECT_EQ(status, FM_MISSING);
}

TEST_F(LegacyFilesTest, TheTemporaryDirectoryIsPrivateAndInTheSandbox) {
  const int cls = 49;
  FSPEC spec = spec_of("some/where/job.cls");
  int status = 99;
  fm1860(&spec, &cls, &status);
  ASSERT_EQ(status, FM_OK);
  // The directory given in the name is replaced by the temporary one; just the file part is kept.
  EXPECT_EQ(text_of(spec), sandbox.temp() + "/job.cls");
  struct stat st {};
  ASSERT_EQ(::stat(sandbox.temp().c_str(), &st), 0);
  // The mask takes in the set-id and sticky bits besides the permissions, so nothing but plain
  // owner access passes.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // Somebody else's directory (here: a link) is refused.
  std::filesystem::remove(sandbox.temp());
  std::filesystem::create_directory_symlink(sandbox.root(), sandbox.temp());
  FSPEC again = spec_of("job.cls");
  fm1860(&again, &cls, &status);
  EXPECT_EQ(status, FM_NOT_DONE);
  // On refusal the name stays as given, so a caller cannot go on with a path inside the refused
  // directory.
  EXPECT_EQ(text_of(again), "job.cls");
}

TEST_F(LegacyFilesTest, TextFilesAreWrittenAndReadToTheEndStatus) {
  const std::string path = sandbox.path("listing.txt");
  const FSPEC spec = spec_of(path);
  // The calls take their inputs by address, hence a named constant for each mode and flag. In
  // fm1400 the flag 0 keeps the file on closing and 1 deletes it.
  const int write = FM_WRITE, append = FM_APPEND, read = FM_READ, text = 55, keep = 0;
  int unit = 0, status = 99;
  fm1010(&spec, &write, &text, &unit, &status);
  ASSERT_EQ(status, FM_OK);
  for (const std::string line : {"FIRST", "", "THIRD LINE"}) {
    const int length = static_cast<int>(line.size());
    fm1210(&unit, line.data(), &length, &status);
    EXPECT_EQ(status, FM_OK);
  }
  fm1400(&unit, &keep, &status);
  EXPECT_EQ(status, FM_OK);
  fm1000(&spec, &append, &unit, &status);
  ASSERT_EQ(status, FM_OK);
  const int four = 4;
  // Four characters are counted, so LAST is written and the trailing x characters are not.
  fm1210(&unit, "LASTxxx", &four, &status);
  fm1400(&unit, &keep, &status);
  // The calls were given no newlines; each fm1210 added one, also after the empty line. Append
  // mode left the first three lines in place.
  EXPECT_EQ(read_whole(path), "FIRST\n\nTHIRD LINE\nLAST\n");

  fm1010(&spec, &read, &text, &unit, &status);
  ASSERT_EQ(status, FM_OK);
  std::vector<std::string> lines;
  std::array<char, 32> buffer{};
  const int size = static_cast<int>(buffer.size());
  int length = 0;
  for (;;) {
    fm1110(&unit, buffer.data(), &size, &length, &status);
    // An ordinary end of file leaves by this test, since its status is negative. The check after
    // the loop tells it from other negative statuses.
    if (status < 0) break;
    lines.emplace_back(buffer.data(), static_cast<std::size_t>(length));
    // The longest line has 10 characters and the buffer 32, so there is room for a terminator
    // after each line.
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '\0');
  }
  EXPECT_EQ(status, FM_END_OF_FILE);
  EXPECT_EQ(lines, (std::vector<std::string>{"FIRST", "", "THIRD LINE", "LAST"}));
  fm1110(&unit, buffer.data(), &size, &length, &status);  // still at the end
  EXPECT_EQ(status, FM_END_OF_FILE);
  fm1210(&unit, "X", &four, &status);  // a reading unit takes no lines
  EXPECT_EQ(status, FM_BAD_MODE);
  const int remove = 1;
  fm1400(&unit, &remove, &status);
  EXPECT_EQ(status, FM_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
  fm1110(&unit, buffer.data(), &size, &length, &status);  // closed
  EXPECT_EQ(status, FM_BAD_UNIT);
}

TEST_F(LegacyFilesTest, ALineLongerThanTheBufferGivesAStatusNeverAnOverrun) {
  const std::string path = sandbox.path("long.txt");
  // The lines have 16, 8 and 4 characters, which for a room of 8 means too long, exactly full and
  // shorter.
  std::ofstream(path) << "0123456789ABCDEF\nEXACTLY8\nnext\n";
  const FSPEC spec = spec_of(path);
  const int read = FM_READ, none = 0;
  int unit = 0, status = 99, length = -1;
  fm1010(&spec, &read, &none, &unit, &status);
  ASSERT_EQ(status, FM_OK);
  // Eight characters of room, then guard bytes that must stay untouched.
  std::array<char, 12> buffer;
  buffer.fill('#');
  const int size = 8;
  fm1110(&unit, buffer.data(), &size, &length, &status);
  EXPECT_EQ(status, FM_LINE_TOO_LONG);
  // The length reports the characters stored, not the 16 the line had.
  EXPECT_EQ(length, 8);
  EXPECT_EQ(std::string(buffer.data(), 12), "01234567####");
  fm1110(&unit, buffer.data(), &size, &length, &status);  // exactly full: no terminator, no status
  EXPECT_EQ(status, FM_OK);
  EXPECT_EQ(std::string(buffer.data(), 12), "EXACTLY8####");
  fm1110(&unit, buffer.data(), &size, &length, &status);  // the rest of the long line was skipped
  EXPECT_EQ(status, FM_OK);
  // With four characters in a room of eight a terminator is written, so the contents can be
  // compared as a C string.
  EXPECT_STREQ(buffer.data(), "next");
  fm1400(&unit, &none, &status);
}

TEST_F(LegacyFilesTest, OpeningFailuresLeaveNoUnit) {
  const int read = FM_READ, none = 0, bad_mode = 7;
  int unit = 0, status = 99;
  const FSPEC missing = spec_of(sandbox.path("missing.txt"));
  fm1010(&missing, &read, &none, &unit, &status);
  // A missing file gives the general failure when opened for reading, unlike fm1500, which reports
  // FM_MISSING.
  EXPECT_EQ(status, FM_NOT_DONE);
  const FSPEC directory = spec_of(sandbox.root().string());
  fm1010(&directory, &read, &none, &unit, &status);
  EXPECT_EQ(status, FM_NOT_DONE);
  // The same missing file now gives FM_BAD_MODE, so the mode is judged before the file is opened.
  fm1010(&missing, &bad_mode, &none, &unit, &status);
  EXPECT_EQ(status, FM_BAD_MODE);
  const FSPEC empty = spec_of("");
  fm1000(&empty, &read, &unit, &status);
  EXPECT_EQ(status, FM_EMPTY);
  // The unit keeps its starting 0 through all four failures, and fm1400 then refuses 0 as a unit.
  EXPECT_EQ(unit, 0);
  fm1400(&unit, &none, &status);
  EXPECT_EQ(status, FM_BAD_UNIT);
}

}  // namespace

namespace {

TEST_F(LegacyFilesTest, TheGraphicsWindowTitleShowsThePartAndTheCurrentClsf) {
  UI_update_graphics_window_title();
  EXPECT_EQ(host::graphics_window_title(), "No Part");

  host::geom::set_work_part("/parts/bracket.prt");
  const FSPEC clsf = spec_of("/cam/bracket.cls");
  m158(&clsf);
  EXPECT_EQ(host::graphics_window_title(), "No Part") << "the title changes only when updated";
  UI_update_graphics_window_title();
  // The part appears by its file name alone, the CLSF with its whole path.
  EXPECT_EQ(host::graphics_window_title(), "bracket.prt - CLSF /cam/bracket.cls");
  // Two explicit updates were made. Setting the part and the current name added none.
  EXPECT_EQ(host::graphics_window_title_updates(), 2);
}

}  // namespace
