// The file box and the replaceable open-part dialog, and the checks callers
// make on the chosen file: its type by extension, its leaf, its existence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/error.hpp"
#include "host/file.hpp"
#include "host/part_file.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture for the boxes opened through the host's scripted driver. The path member is both input
// and output: the box shows what it holds and an accepted answer overwrites it, so tests that make
// several calls refill it in between.
class FileBoxTest : public HostTest {
 protected:
  // Mode 64 is not one of the kinds with a remembered directory and filter, so a bare name typed
  // here stays bare. sizeof path counts the terminator, which leaves room for one character less.
  int choose() { return BUI_create_filebox(64, "Choose template part file", "Template part", path, sizeof path); }
  char path[BUI_FILEBOX_PATH_SIZE] = "/templates/mill_planar.prt";
};

// OK with a file step replaces the buffer, while plain OK, back and cancel leave the path that was
// shown. The path column therefore differs from the starting value in the first row alone.
TEST_F(FileBoxTest, AnswersAndWhatReachesTheBuffer) {
  struct Case {
    const char* step;
    int answer;
    const char* path;
  } cases[] = {
      {"file /templates/hole making.prt", MT_ANSWER_OK, "/templates/hole making.prt"},
      {"ok", MT_ANSWER_OK, "/templates/mill_planar.prt"},  // the path shown
      {"back", MT_ANSWER_BACK, "/templates/mill_planar.prt"},
      {"cancel", MT_ANSWER_CANCEL, "/templates/mill_planar.prt"},
  };
  for (const auto& c : cases) {
    // An accepted answer overwrites the buffer, so without this reset the later rows would start
    // from the path chosen in the first.
    std::strcpy(path, "/templates/mill_planar.prt");
    // The answer has to be queued before the call, because the box takes its step from the script
    // while choose() runs.
    ui.script(c.step);
    EXPECT_EQ(choose(), c.answer) << c.step;
    EXPECT_STREQ(path, c.path) << c.step;
  }
  // One box per row: none of the four answers made the box ask again.
  ASSERT_EQ(ui.transcript().file_boxes.size(), 4u);
  const auto& first = ui.transcript().file_boxes[0];
  EXPECT_EQ(first.title, "Choose template part file");
  EXPECT_EQ(first.label, "Template part");
  EXPECT_EQ(first.mode, 64);
}

TEST_F(FileBoxTest, PathLongerThanTheBufferIsRefusedNotCut) {
  // The buffer size is 258, so a slash and 256 letters make 257 characters, which fill it exactly
  // with the terminator. One letter more in too_long would need 259 bytes.
  const std::string fits = "/" + std::string(BUI_FILEBOX_PATH_SIZE - 2, 'a');     // 257 characters
  const std::string too_long = "/" + std::string(BUI_FILEBOX_PATH_SIZE - 1, 'b');  // 258 characters
  // Both answers are used up by a single choose() call: the long path is refused with a message,
  // then the same call opens the box again and takes the second.
  ui.file(too_long).file(fits);
  EXPECT_EQ(choose(), MT_ANSWER_OK);
  EXPECT_EQ(std::string(path), fits) << "the box asked again after the refusal";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Choose template part file");
  EXPECT_THAT(ui.messages()[0].lines[0], HasSubstr("longer than the 257 characters"));

  // Refused and then cancelled: the buffer keeps what it held.
  std::strcpy(path, "/templates/mill_planar.prt");
  // The refusal must not write a shortened path on its way, since the cancel that follows has to
  // leave the buffer as the caller filled it.
  ui.file(too_long).cancel();
  EXPECT_EQ(choose(), MT_ANSWER_CANCEL);
  EXPECT_STREQ(path, "/templates/mill_planar.prt");
}

TEST_F(FileBoxTest, NoBufferIsAUsageError) {
  for (int size : {0, -1}) {
    try {
      BUI_create_filebox(64, "t", "l", path, size);
      // Reached when the call returns instead of throwing; without it a missing error would let
      // the test pass.
      ADD_FAILURE() << size;
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), MT_ERROR_USAGE);
    }
  }
  // A null buffer is refused even though the size given with it is positive.
  EXPECT_THROW(REPLACE_open_part_file_dialog("t", nullptr, 10, 1), host::Error);
}

TEST_F(FileBoxTest, OpenPartDialogIsReplaceable) {
  // This has to come before set_open_part_dialog below: it checks the answer given while no
  // replacement is installed, which tells the caller to open the file box itself.
  EXPECT_EQ(REPLACE_open_part_file_dialog("Choose template part file", path, sizeof path, 1),
            REPLACE_OPEN_PART_USE_FILE_BOX)
      << "not replaced: the standard file box is asked for";

  // The answer column is what the replacement returns and the expected column what the caller
  // gets. They differ in the last row: its 301 characters do not fit the buffer, so the result
  // falls back to the standard file box and the path stays. On cancel the chosen text is dropped
  // although the replacement filled it in.
  struct Case {
    int answer;
    std::string chosen;
    int expected;
    const char* path;
  } cases[] = {
      {REPLACE_OPEN_PART_CHOSEN, "/pdm/mill_contour.prt", REPLACE_OPEN_PART_CHOSEN, "/pdm/mill_contour.prt"},
      {REPLACE_OPEN_PART_CHOSEN_NEW, "/pdm/new.prt", REPLACE_OPEN_PART_CHOSEN_NEW, "/pdm/new.prt"},
      {REPLACE_OPEN_PART_CANCEL, "/pdm/ignored.prt", REPLACE_OPEN_PART_CANCEL, "/templates/mill_planar.prt"},
      {REPLACE_OPEN_PART_CHOSEN, "/" + std::string(300, 'c'), REPLACE_OPEN_PART_USE_FILE_BOX,
       "/templates/mill_planar.prt"},
  };
  for (const auto& c : cases) {
    std::strcpy(path, "/templates/mill_planar.prt");
    // Starts at 0, so the check for 1 after the call also proves that the replacement was really
    // run and was handed the caller's type.
    int type_seen = 0;
    host::set_open_part_dialog([&](const std::string& title, int type, std::string* out) {
      EXPECT_EQ(title, "Choose template part file");
      type_seen = type;
      *out = c.chosen;
      return c.answer;
    });
    EXPECT_EQ(REPLACE_open_part_file_dialog("Choose template part file", path, sizeof path, 1), c.expected);
    EXPECT_EQ(type_seen, 1);
    EXPECT_STREQ(path, c.path) << c.chosen;
  }
  // Four calls and one message: the short paths and the cancelled one, which is ignored, give
  // none.
  EXPECT_EQ(ui.messages().size(), 1u) << "the long path was refused with a message";
}

TEST_F(FileBoxTest, ConsoleTakesTheFileStep) {
  // The first line is no valid answer to a file box. The console prints the hint with the accepted
  // steps and reads on, so the second line answers the same box.
  std::istringstream in("set x 1\nfile /templates/drill.prt\n");
  std::ostringstream out;
  host::ConsoleDriver console(in, out, true);
  ctx().setDriver(console);
  const int answer = choose();
  // The console driver is local to this test, so the context gets the fixture's driver back before
  // the console goes out of scope.
  ctx().setDriver(ui);
  EXPECT_EQ(answer, MT_ANSWER_OK);
  EXPECT_STREQ(path, "/templates/drill.prt");
  EXPECT_THAT(out.str(), HasSubstr("?? file box \"Choose template part file\" (Template part): /templates/mill_planar.prt"));
  EXPECT_THAT(out.str(), HasSubstr("!! answer with file <path> | ok | back | cancel"));
}

// A legacy kind remembers a directory and a filter of its own. They can be set together from a
// filter path or the directory alone, and the box then shows them and uses the directory to
// complete bare names.
TEST_F(FileBoxTest, LegacyKindsShowTheirRememberedDirectoryAndFilter) {
  // Defaults per kind; a mode that is not a legacy kind remembers nothing.
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).filter, "*.cls");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_MDF).filter, "*.mdf");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_WSD).filter, "*");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).directory, "");
  const struct {
    int kind;
    const char* filter;
  } cl_output[] = {{BUI_FILEBOX_CL_INPUT, "*"},  {BUI_FILEBOX_CLF, "*.clf"},      {BUI_FILEBOX_BCL, "*.bcl"},
                   {BUI_FILEBOX_ISO, "*.iso"},   {BUI_FILEBOX_NC_OUTPUT, "*"},   {BUI_FILEBOX_LISTING, "*"},
                   {BUI_FILEBOX_ACL, "*.acl"},   {BUI_FILEBOX_ISO_INPUT, "*"}};
  for (const auto& k : cl_output) EXPECT_EQ(bui_Util_AskDFR(k.kind).filter, k.filter) << k.kind;
  bui_Util_SetDFRDirectory(BUI_FILEBOX_ACL, "/cam/acl");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_ACL).directory, "/cam/acl");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_BCL).directory, "") << "each output kind remembers its own";
  // Mode 64 is no legacy kind: the call is accepted but stores nothing, so the filter asked for
  // next is still empty.
  bui_Util_SetDFRFilterPath(64, "/parts/*.prt");
  EXPECT_EQ(bui_Util_AskDFR(64).filter, "");

  // The filter path is split at its last slash into the directory /cam/out and the pattern *.CLS,
  // whose capitals are kept and replace the default *.cls.
  bui_Util_SetDFRFilterPath(BUI_FILEBOX_CLSF, "/cam/out/*.CLS");
  bui_Util_SetDFRDirectory(BUI_FILEBOX_MDF, "/cam/mdf");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_MDF).filter, "*.mdf") << "setting the directory keeps the filter";
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_WSD).directory, "") << "kinds are apart";

  char name[BUI_FILEBOX_PATH_SIZE] = "";
  // The bare name is joined to the remembered directory, giving /cam/out/part7.cls; the absolute
  // path of the second answer is taken as it stands.
  ui.file("part7.cls").file("/elsewhere/part8.cls");
  EXPECT_EQ(BUI_create_filebox(BUI_FILEBOX_CLSF, "Enter a CLSF name", "CLSF File", name, sizeof name),
            MT_ANSWER_OK);
  EXPECT_STREQ(name, "/cam/out/part7.cls") << "a bare name lands in the box's directory";
  EXPECT_EQ(BUI_create_filebox(BUI_FILEBOX_CLSF, "Enter a CLSF name", "CLSF File", name, sizeof name),
            MT_ANSWER_OK);
  EXPECT_STREQ(name, "/elsewhere/part8.cls");
  ASSERT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_EQ(ui.transcript().file_boxes[0].directory, "/cam/out");
  EXPECT_EQ(ui.transcript().file_boxes[0].filter, "*.CLS");

  // A box without a directory keeps a bare name as typed.
  ui.file("plain.prt");
  EXPECT_EQ(choose(), MT_ANSWER_OK);
  EXPECT_STREQ(path, "plain.prt");
}

// Makes a filter path from a file name and splits it again. The name's directory is kept and its
// leaf becomes a star with the leaf's extension: part7.nc gives *.nc, although the default is
// *.cls.
TEST(FileFilterTest, FilterPathsFromNames) {
  struct Case {
    const char* name;
    const char* filter;
    const char* directory;  // of the filter
    const char* pattern;
  } cases[] = {
      {"/cam/out/part7.cls", "/cam/out/*.cls", "/cam/out", "*.cls"},
      {"/cam/out/part7", "/cam/out/*.cls", "/cam/out", "*.cls"},  // no extension: the default
      {"part7.nc", "*.nc", "", "*.nc"},
      {"/part7.cls", "/*.cls", "/", "*.cls"},
      {"/cam/out/.hidden", "/cam/out/*.cls", "/cam/out", "*.cls"},
      {"/cam/v1.2/part", "/cam/v1.2/*.cls", "/cam/v1.2", "*.cls"},  // a dot in the directory is not an extension
      {"", "*.cls", "", "*.cls"},
  };
  for (const auto& c : cases) {
    // The second argument is the pattern used when the leaf has no extension. A leading dot does
    // not start one, so .hidden gets the default too.
    const std::string filter = mtFileMakeFilter(c.name, "*.cls");
    EXPECT_EQ(filter, c.filter) << c.name;
    std::string directory = "old", pattern = "old";
    mtFileSplitFilter(filter, &directory, &pattern);
    EXPECT_EQ(directory, c.directory) << c.name;
    EXPECT_EQ(pattern, c.pattern) << c.name;
  }
}

TEST_F(FileBoxTest, TheDirectoryChooserTakesExistingDirectoriesOnly) {
  const std::filesystem::path base = host::temp_directory();
  // Two names of 200 characters make the path longer than the 257 characters a file box buffer
  // holds, while each stays within the usual limit of 255 for one name.
  const std::filesystem::path deep = base / std::string(200, 'd') / std::string(200, 'e');
  std::filesystem::create_directories(deep);
  std::ofstream(base / "file.txt") << "x";
  std::string chosen = "untouched";
  // One call consumes all three answers: the plain file and the missing name are each refused with
  // a message and the box opens again, then the long directory is accepted.
  ui.file((base / "file.txt").string()).file((base / "missing").string()).file(deep.string());
  EXPECT_EQ(CFI_choose_directory("Choose", "Directory", base.c_str(), &chosen), MT_ANSWER_OK);
  EXPECT_EQ(chosen, deep.string()) << "a long directory is kept whole";
  ASSERT_EQ(ui.messages().size(), 2u) << "a file and a missing directory are refused";
  // The first message is about file.txt: a plain file is reported in the same words as a name that
  // is not there.
  EXPECT_EQ(ui.messages()[0].lines[0], "The directory does not exist:");
  ASSERT_EQ(ui.transcript().file_boxes.size(), 3u);
  EXPECT_EQ(ui.transcript().file_boxes[0].mode, CFI_DIRECTORY_CHOOSER_MODE);
  EXPECT_EQ(ui.transcript().file_boxes[0].label, "Directory");

  chosen = "untouched";
  ui.ok();  // takes the directory it started in
  EXPECT_EQ(CFI_choose_directory("Choose", "Directory", base.c_str(), &chosen), MT_ANSWER_OK);
  EXPECT_EQ(chosen, base.string());
  chosen = "untouched";
  // The two answers are taken in order by the two calls below, and neither may touch the result
  // string.
  ui.cancel().back();
  EXPECT_EQ(CFI_choose_directory("Choose", "Directory", "", &chosen), MT_ANSWER_CANCEL);
  EXPECT_EQ(CFI_choose_directory("Choose", "Directory", "", &chosen), MT_ANSWER_BACK);
  EXPECT_EQ(chosen, "untouched");
  EXPECT_THROW(CFI_choose_directory("Choose", "Directory", "", nullptr), host::Error);
}

// Capitals do not matter, so MILL.PRT is a part. A leaf that is just .prt has no extension, and a
// trailing slash leaves no leaf to judge. The endings html and htm are separate types.
TEST(PartFileTest, TypeByExtension) {
  struct Case {
    const char* path;
    int type;
  } cases[] = {
      {"/t/mill_planar.prt", CFI_FILE_TYPE_PART}, {"MILL.PRT", CFI_FILE_TYPE_PART},
      {"/t/notes.xyz", CFI_FILE_TYPE_UNKNOWN},    {"/t/.prt", CFI_FILE_TYPE_UNKNOWN},
      {"/t/notes.txt", CFI_FILE_TYPE_TEXT},       {"/t/prog.CLS", CFI_FILE_TYPE_CLSF},
      {"/t/shop.html", CFI_FILE_TYPE_HTML},       {"/t/shop.htm", CFI_FILE_TYPE_HTM},
      {"/t/post.tcl", CFI_FILE_TYPE_TCL},         {"/t/post.pui", CFI_FILE_TYPE_POSTPROCESSOR},
      {"/t/dir.prt/", CFI_FILE_TYPE_UNKNOWN},     {"", CFI_FILE_TYPE_UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(CFI_get_file_type(c.path), c.type) << c.path;
  EXPECT_EQ(CFI_get_file_type(nullptr), CFI_FILE_TYPE_UNKNOWN);
}

TEST(PartFileTest, ExtensionIsAddedOnlyWhenItFits) {
  char buffer[12] = "/t/drill";  // 8 characters: ".prt" makes 12 with the terminator: too long
  EXPECT_EQ(CFI_add_extension(buffer, sizeof buffer, CFI_FILE_TYPE_PART), CFI_ERROR_NAME_TOO_LONG);
  EXPECT_STREQ(buffer, "/t/drill");
  // Seven characters, four for .prt and the terminator fill the 12 bytes exactly, the longest name
  // that still takes the extension.
  std::strcpy(buffer, "/t/dril");
  EXPECT_EQ(CFI_add_extension(buffer, sizeof buffer, CFI_FILE_TYPE_PART), 0);
  EXPECT_STREQ(buffer, "/t/dril.prt");
  // The unknown type has no extension to add; this is an error of its own, and the name is left
  // alone.
  EXPECT_EQ(CFI_add_extension(buffer, sizeof buffer, CFI_FILE_TYPE_UNKNOWN), CFI_ERROR_NO_EXTENSION);
  EXPECT_STREQ(buffer, "/t/dril.prt");
  // No terminator lies within the four bytes, so there is no name to extend and the call reports
  // it as too long.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(CFI_add_extension(unterminated, sizeof unterminated, CFI_FILE_TYPE_PART), CFI_ERROR_NAME_TOO_LONG);
}

// A failed split empties both results instead of keeping the old text: /templates/ gives an empty
// directory too, although the path names one.
TEST(PartFileTest, LeafAndExistence) {
  struct Case {
    const char* path;
    int result;
    const char* directory;
    const char* leaf;
  } cases[] = {
      {"/templates/mill_planar.prt", 0, "/templates", "mill_planar.prt"},
      {"mill_planar.prt", 0, "", "mill_planar.prt"},
      {"/top.prt", 0, "/", "top.prt"},
      {"/templates/", PART_ERROR_NO_LEAF, "", ""},
      {"", PART_ERROR_NO_LEAF, "", ""},
  };
  for (const auto& c : cases) {
    std::string directory = "old", leaf = "old";
    EXPECT_EQ(PART_get_leaf(c.path, &directory, &leaf), c.result) << c.path;
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(leaf, c.leaf) << c.path;
  }

  const std::filesystem::path dir = host::make_private_directory("part_file_test");
  const std::filesystem::path part = dir / "mill_planar.prt";
  std::ofstream(part) << "part\n";
  // Named like a part on purpose, so that the check has to look at what is on the disk and not at
  // the extension.
  std::filesystem::create_directory(dir / "folder.prt");
  EXPECT_TRUE(PART_exists_on_disk(part.c_str()));
  EXPECT_FALSE(PART_exists_on_disk((dir / "missing.prt").c_str()));
  EXPECT_FALSE(PART_exists_on_disk((dir / "folder.prt").c_str())) << "a directory is not a part";
  EXPECT_FALSE(PART_exists_on_disk(""));
  EXPECT_FALSE(PART_exists_on_disk(nullptr));
  // This test has no fixture and made the directory itself, so it also has to remove it.
  std::filesystem::remove_all(dir);
}

TEST_F(FileBoxTest, PatternAndGeometryInterfaceKindsRememberTheirPlace) {
  struct Case {
    int kind;
    const char* filter;
  };
  const Case cases[] = {{BUI_FILEBOX_PATTERN, "*.pat"},
                        {BUI_FILEBOX_GEOMETRY_IN, "*"},
                        {BUI_FILEBOX_GEOMETRY_OUT, "*"},
                        {BUI_FILEBOX_TOOL_DATABASE, "*.dat"}};
  for (const Case& c : cases) {
    EXPECT_EQ(bui_Util_AskDFR(c.kind).filter, c.filter) << c.kind;
    EXPECT_EQ(bui_Util_AskDFR(c.kind).directory, "") << c.kind;
  }
  // Setting the directory leaves the default filter in place, which is why the box opened below
  // still shows *.pat.
  bui_Util_SetDFRDirectory(BUI_FILEBOX_PATTERN, "/cam/patterns");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_GEOMETRY_IN).directory, "") << "kinds are apart";
  char name[BUI_FILEBOX_PATH_SIZE] = "";
  ui.file("square.pat");
  EXPECT_EQ(BUI_create_filebox(BUI_FILEBOX_PATTERN, "Pattern File", "Choose", name, sizeof name), MT_ANSWER_OK);
  EXPECT_STREQ(name, "/cam/patterns/square.pat");
  EXPECT_EQ(ui.transcript().file_boxes[0].filter, "*.pat");
}

}  // namespace
