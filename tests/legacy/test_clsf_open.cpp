// Opening, naming, creating and saving the current CL source file: what the
// user was shown, what reached the work area, the current name and the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/application.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/env.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/user_exits.hpp"
#include "host/loader.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf_header.hpp"
#include "legacy/ui_clsf_open.hpp"
#include "file_size_limit.hpp"
#include "sandbox.hpp"

namespace {

// The work area unit of the current CLSF. The ed routines take it by address, so it has to be an
// object and not a literal.
constexpr int kUnit = 1;

// A CLSF of CL output type `type` with one tool path.
std::string clsf_text(int type, int places = 4) {
  // Four records whose body is the same for all types; only the header line differs. The numbers
  // run 10, 20, 30, 40, already the way a save writes them, so tests can compare a saved file with
  // this text byte for byte. The coordinates keep four decimals whatever the header says.
  return "10\t$$CLSF/DECIMALS," + std::to_string(places) + ",CLTYPE," + std::to_string(type) +
         "\n20\tTOOL PATH/ROUGH,TOOL,MILL_D12\n30\tGOTO/1.0000,2.0000,3.0000\n40\tEND-OF-PATH\n";
}

// The tests queue the user's answers on ui and then call the function, which takes them in that
// order. Results are read back from four places: the messages and boxes in the transcript, the
// records and name of the work area, the current name kept by m157 and m158, and the files in the
// sandbox. The current name and the work area's name are separate, so many tests check both.
class ClsfOpenTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The boxes take their starting directory from the work part, so this also decides where they
    // open.
    host::geom::set_work_part(sandbox.path("bracket.prt"));
  }

  // Returns the full path, the form in which the current name and the work area's name are
  // compared.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = sandbox.path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Gives an empty string for a file that cannot be opened, so a comparison with expected content
  // then fails in the normal way.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Built from the stored length and not from the terminator, because an FSPEC is a counted
  // record.
  static std::string current_name() {
    FSPEC spec{};
    m157(&spec);
    return std::string(spec.text, static_cast<std::size_t>(spec.length));
  }
  static void set_current_name(const std::string& name) {
    FSPEC spec{};
    FSPEC_set(&spec, name);
    m158(&spec);
  }
  // m154 sets three values at once, so the other two are read first and passed back unchanged.
  static void set_cl_type(int type) {
    int old = 0, output = 0, feed = 0;
    m153(&old, &output, &feed);
    m154(&type, &output, &feed);
  }
  static int cl_type() {
    int type = 0, output = 0, feed = 0;
    m153(&type, &output, &feed);
    return type;
  }
  // Loads a CLSF as the current one, as an earlier open did.
  void load(const std::string& path) {
    FSPEC spec{};
    FSPEC_set(&spec, path);
    int status = 0;
    const int kind = ED_KIND_CLSF;
    ed2000(&kUnit, &spec, &kind, &status);
    // The name is made current only after a good load; a failure stops this helper before m158.
    ASSERT_EQ(status, ED_OK);
    m158(&spec);
  }
  // The texts without their line numbers, for tests that care about content and not about
  // numbering.
  static std::vector<std::string> record_texts() {
    std::vector<std::string> texts;
    for (const auto& record : host::work_area_records(kUnit)) texts.push_back(record.text);
    return texts;
  }
  // The titles of the messages shown, in order.
  std::vector<std::string> message_titles() const {
    std::vector<std::string> titles;
    for (const auto& m : ui.messages()) titles.push_back(m.title);
    return titles;
  }
  bool shown(const std::string& line) const {
    for (const auto& m : ui.messages())
      for (const auto& l : m.lines)
        if (l == line) return true;
    return false;
  }
  // Installs exit `number` answering `response` with `name` (left as it is when empty).
  static void exit_answers(int number, int response, const std::string& name, int status = 0) {
    // The exit is called long after this helper has returned, so it holds copies of all the
    // arguments.
    host::register_user_exit(number, [=](FSPEC* spec, int* r, int* s) {
      if (!name.empty()) FSPEC_set(spec, name);
      *r = response;
      *s = status;
    });
  }

  host::testing::Sandbox sandbox;
};

// ---- the open loop ------------------------------------------------------------------------------

TEST_F(ClsfOpenTest, OpenLoadsTheChosenFileAndMakesItCurrent) {
  const std::string path = write("rough.cls", clsf_text(0));
  ui.file(path);
  // True allows a new name, which the title of the box also says. With false the title is "Choose
  // CLSF to open" and a missing file is refused.
  EXPECT_TRUE(UI_CLSF_open(true));
  EXPECT_EQ(current_name(), path);
  EXPECT_EQ(host::work_area_name(kUnit), path);
  // The four records of clsf_text().
  EXPECT_EQ(record_texts().size(), 4u);
  ASSERT_EQ(ui.transcript().file_boxes.size(), 1u);
  const auto& box = ui.transcript().file_boxes[0];
  EXPECT_EQ(box.mode, BUI_FILEBOX_CLSF);
  EXPECT_EQ(box.title, "Choose CLSF to open or enter new name of CLSF");
  EXPECT_EQ(box.label, "CLSF Name");
  EXPECT_EQ(box.directory, sandbox.root().string()) << "the box starts beside the work part";
  EXPECT_EQ(box.filter, "*.cls");
  EXPECT_EQ(host::status_area_log().back(), "") << "the status area is cleared at the end";
  EXPECT_NE(std::find(host::status_area_log().begin(), host::status_area_log().end(), "Opening CLSF..."),
            host::status_area_log().end());
  EXPECT_EQ(host::graphics_window_title(), "bracket.prt - CLSF " + path);
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).directory, sandbox.root().string());

  // A second open that is cancelled must leave the result of the first in place.
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_open(true)) << "Cancel in the box";
  EXPECT_EQ(current_name(), path);
}

TEST_F(ClsfOpenTest, TheOpenBoxKeepsItsPatternForANameWithoutExtension) {
  ui.file(write("UPPER.CLS", clsf_text(0)));
  EXPECT_TRUE(UI_CLSF_open(false));
  EXPECT_EQ(current_name(), sandbox.path("UPPER.CLS")) << "either case of the extension is one";
  // The default name supplied by the exit has no extension to take a pattern from, so the second
  // box keeps "*.CLS" from the file opened before.
  exit_answers(25, 1, sandbox.path("plain"));
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_open(false));
  ASSERT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_EQ(ui.transcript().file_boxes[0].filter, "*.cls");
  EXPECT_EQ(ui.transcript().file_boxes[1].filter, "*.CLS");
}

TEST_F(ClsfOpenTest, UserExit25DecidesWhereTheNameComesFrom) {
  const std::string mine = write("exit.cls", clsf_text(0));
  const std::string other = write("other.cls", clsf_text(0));
  struct Case {
    // One answer of the exit, the user's steps after it, how many boxes they need and which file
    // ends up open.
    const char* what;
    int response;
    std::string exit_name;
    std::vector<std::string> steps;  // file paths; "ok" takes the shown name
    std::size_t boxes;
    std::string opened;
  } cases[] = {
      {"1: a default for the box", 1, mine, {"ok"}, 1, mine},
      {"2: the name itself, no box", 2, mine, {}, 0, mine},
      {"2 with a name that is rejected: the box follows", 2, sandbox.path("missing.cls"), {other}, 1, other},
      {"-1: no effect", -1, mine, {other}, 1, other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that a case cannot pass on the name the previous one left behind.
    set_current_name("");
    exit_answers(25, c.response, c.exit_name);
    for (const auto& step : c.steps) step == "ok" ? ui.ok() : ui.file(step);
    // The transcript covers the whole test, so each case counts its own boxes as a difference.
    const std::size_t boxes_before = ui.transcript().file_boxes.size();
    EXPECT_TRUE(UI_CLSF_open(false));
    EXPECT_EQ(ui.transcript().file_boxes.size() - boxes_before, c.boxes);
    EXPECT_EQ(current_name(), c.opened);
  }
  // Four cases but one message: it belongs to the missing.cls case, where the exit's name is
  // refused and the box takes over.
  EXPECT_EQ(message_titles(), std::vector<std::string>{"CLSF File"}) << "only the rejected name was reported";
}

TEST_F(ClsfOpenTest, AFailedExitIsReportedAndItsNameNotUsed) {
  const std::string path = write("rough.cls", clsf_text(0));
  // An exit that leaves a name length outside the record, and one that fails.
  host::register_user_exit(25, [](FSPEC* spec, int* response, int*) {
    // The exit reports success and asks for its name to be used, but the length lies outside the
    // record. It has to be treated as a failed exit, with the box as the way on.
    spec->length = 300;
    *response = 2;
  });
  ui.file(path);
  EXPECT_TRUE(UI_CLSF_open(false));
  EXPECT_EQ(current_name(), path) << "the box was shown";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "User Exit Failure.");

  // Here the name is well formed and the response asks for it to be used, but the negative status
  // takes precedence.
  exit_answers(25, 2, "/elsewhere/x.cls", -7);
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_open(false));
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines[0], "User Exit Failure.");
  EXPECT_EQ(current_name(), path);
}

TEST_F(ClsfOpenTest, NamesThatAreNotValidOrTooLongAreRefusedAndTheBoxShownAgain) {
  const std::string path = write("rough.cls", clsf_text(0));
  // 257 characters with the extension: an FSPEC holds it, the work area's name does not.
  const std::string long_name = "/" + std::string(252, 'n') + ".cls";
  // One slash, 252 letters and 4 characters of extension make 257. The check keeps the case at the
  // border it is meant for if the name is edited.
  ASSERT_EQ(long_name.size(), 257u);
  // 259 characters as typed, 263 once the extension is added.
  const std::string no_room_for_extension = "/" + std::string(258, 'e');  // ".cls" does not fit an FSPEC
  const std::string* refused[] = {&long_name, &no_room_for_extension};
  for (const std::string* name : refused) {
    // The first name is refused and the box comes again for the second, so each pass uses two
    // boxes.
    ui.file(*name).file(path);
    EXPECT_TRUE(UI_CLSF_open(true));
    EXPECT_EQ(current_name(), path);
  }
  ui.file(sandbox.path("dir/")).file(path);  // no file name: not valid
  EXPECT_TRUE(UI_CLSF_open(true));
  ui.file(sandbox.path("star*")).file(path);  // '*' would make the box's filter a pattern
  EXPECT_TRUE(UI_CLSF_open(true));
  int refusals = 0;
  for (const auto& m : ui.messages())
    if (m.title == "CLSF File" && m.lines == std::vector<std::string>{"The CLSF file name is not valid.", "Try again."})
      ++refusals;
  // Two overlong names, one without a file name and one with a star. Each was followed by a good
  // name, which gives the eight boxes below.
  EXPECT_EQ(refusals, 4);
  EXPECT_EQ(ui.transcript().file_boxes.size(), 8u);
  EXPECT_FALSE(std::filesystem::exists(sandbox.path("star*.cls")));
  std::error_code ignored;
  // The file name part is 256 characters, more than common file systems allow, so the plain form
  // of exists() could throw here. The form with an error code answers false.
  EXPECT_FALSE(std::filesystem::exists(long_name, ignored));
  EXPECT_EQ(host::work_area_name(kUnit), path) << "nothing was made under a cut name";
}

TEST_F(ClsfOpenTest, AMissingFileIsCreatedWithAHeaderOnlyForBclAndIso) {
  // Whether a new CLSF of this type starts with header records.
  struct Case {
    int type;
    bool header;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    set_cl_type(c.type);
    const std::string path = sandbox.path("new" + std::to_string(c.type) + ".cls");
    ui.file(sandbox.path("new" + std::to_string(c.type)));  // the extension is added
    // Only the BCL type asks for a part number, so the other types must not have an answer
    // waiting.
    if (c.type == 1) ui.text("P-100");                      // the BCL part number
    EXPECT_TRUE(UI_CLSF_open(true));
    EXPECT_EQ(host::work_area_kind(kUnit), ED_KIND_CLSF);
    EXPECT_EQ(host::work_area_name(kUnit), path);
    EXPECT_EQ(!record_texts().empty(), c.header);
    if (c.type == 2) {
      EXPECT_NE(std::find(record_texts().begin(), record_texts().end(), "$$ISO"), record_texts().end());
    }
  }
}

TEST_F(ClsfOpenTest, AMissingFileWithoutNewNamesIsRefusedAndAskedAgain) {
  const std::string path = write("rough.cls", clsf_text(0));
  // The missing name is refused and the box asks again, which is why a second file is queued.
  ui.file(sandbox.path("missing.cls")).file(path);
  EXPECT_TRUE(UI_CLSF_open(false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "CLSF File");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"The specified CLSF is not valid. Specify an existing "
                                                              "CLSF,\nor use the Output CLSF option to create a new one."});
  ASSERT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_EQ(ui.transcript().file_boxes[1].title, "Choose CLSF to open");
  EXPECT_FALSE(std::filesystem::exists(sandbox.path("missing.cls")));
  EXPECT_EQ(current_name(), path);
}

// A name that is no CLSF file but names something (a FIFO, a directory, a
// link to a device or to nothing) is refused at once with the reason, never
// opened and never taken for a new CLSF; the box comes again. The same in
// the name prompts of Specify and Save As.
TEST_F(ClsfOpenTest, ANameOfSomethingThatIsNotARegularFileIsRefusedAtOnce) {
  namespace fs = std::filesystem;
  const std::string good = write("rough.cls", clsf_text(0));
  // Opening a FIFO for reading normally blocks until someone writes to it, and /dev/zero never
  // ends. If the name were opened before its kind was checked, the test would hang instead of
  // failing.
  ASSERT_EQ(::mkfifo(sandbox.path("fifo.cls").c_str(), 0600), 0);
  fs::create_directory(sandbox.path("dir.cls"));
  fs::create_symlink("/dev/zero", sandbox.path("zero.cls"));
  // The target does not exist, so a plain existence check would take the link for a free name and
  // create a file at the other end.
  fs::create_symlink(sandbox.path("nowhere"), sandbox.path("dangling.cls"));
  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"fifo.cls", "is not a regular file (a FIFO)"},
               {"dir.cls", "is not a regular file (a directory)"},
               {"zero.cls", "is not a regular file (a device)"},
               {"dangling.cls", "is a symbolic link that leads to no file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t messages = ui.messages().size();
    const std::size_t boxes = ui.transcript().file_boxes.size();
    ui.file(sandbox.path(c.name)).file(good);
    // Called with new names allowed, the mode in which an unusable name could most easily be taken
    // for a new CLSF.
    EXPECT_TRUE(UI_CLSF_open(true));
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "CLSF File");
    EXPECT_EQ(ui.messages().back().lines,
              (std::vector<std::string>{"The CLSF \"" + sandbox.path(c.name) + "\" " + c.why + ".",
                                        "Specify a CLSF file, or a name no file has."}));
    EXPECT_EQ(ui.transcript().file_boxes.size(), boxes + 2) << "the box came again";
    EXPECT_EQ(current_name(), good) << "the name refused was not taken";
  }
  EXPECT_TRUE(fs::is_directory(sandbox.path("dir.cls")));
  EXPECT_FALSE(fs::exists(sandbox.path("nowhere"))) << "nothing was made through the link";

  // Specify (a new CLSF for CL output) and Save As refuse it too.
  ui.file(sandbox.path("fifo.cls")).cancel();
  // The refusal leads back to the box, and the queued Cancel ends it.
  EXPECT_FALSE(UI_CLSF_specify_export());
  EXPECT_EQ(ui.messages().back().lines.at(0), "The CLSF \"" + sandbox.path("fifo.cls") + "\" is not a regular file (a FIFO).");
  ui.file(sandbox.path("dir.cls")).cancel();
  // Save As has its own prompt. The refused name must not become current here either, which the
  // last check confirms.
  ui_clsf_save_as();
  EXPECT_EQ(ui.messages().back().lines.at(0),
            "The CLSF \"" + sandbox.path("dir.cls") + "\" is not a regular file (a directory).");
  EXPECT_EQ(current_name(), good);
}

// A save whose directory is gone says so, with the system's line.
TEST_F(ClsfOpenTest, ASaveIntoADirectoryThatIsGoneSaysSo) {
  namespace fs = std::filesystem;
  fs::create_directory(sandbox.path("gone"));
  const std::string path = sandbox.path("gone/rough.cls");
  std::ofstream(path) << clsf_text(0);
  load(path);
  // Removed after the load, so the records are still in the work area and only the save can fail.
  fs::remove_all(sandbox.path("gone"));
  UI_CLSF_save();
  ASSERT_EQ(ui.messages().size(), 1u) << "one box that says it all";
  EXPECT_EQ(ui.messages()[0].title, "Save CLSF");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"You have no write access to the CLSF.",
                                      "The CLSF cannot be saved as \"" + path + "\": its directory \"" +
                                          sandbox.path("gone") + "\" does not exist."}));
}

// The switch keeps the output type and the feed mode that were current,
// and the core reads the tool paths of the CLSF opened.
TEST_F(ClsfOpenTest, OpeningAFileOfAnotherClTypeSwitchesTheCurrentOne) {
  // The output type and the feed mode are given values other than 0, so a switch that reset them
  // would be noticed.
  const int cl = 0, output = 3, feed = 2;
  m154(&cl, &output, &feed);
  const int retrievals = host::clsf_retrievals();
  ui.file(write("iso.cls", clsf_text(2)));
  EXPECT_TRUE(UI_CLSF_open(false));
  // Starting at -1 shows whether m153 really filled the values.
  int type = -1, now_output = -1, now_feed = -1;
  m153(&type, &now_output, &now_feed);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(now_output, output);
  EXPECT_EQ(now_feed, feed);
  // The counter runs on from earlier work, so it is compared with the value taken before the open.
  EXPECT_EQ(host::clsf_retrievals(), retrievals + 1);
  EXPECT_EQ(host::last_clsf_retrieval().path_count, 1) << "the tool path ROUGH was read";
  EXPECT_EQ(host::last_clsf_retrieval().status, 0);
}

// A load the work area refuses is reported with the line and the reason it
// found beside its code, on the open and on specify-existing alike, and
// changes nothing.
TEST_F(ClsfOpenTest, ARefusedLoadSaysWhichLineAndWhy) {
  const std::string previous = write("previous.cls", clsf_text(0));
  // Gives the refused loads something to leave alone; its name is checked after each case.
  load(previous);
  const struct {
    const char* text;
    int code;
    const char* line;
  } cases[] = {
      {"10\t$$ long\n20\t", ED_LOAD_LINE_TOO_LONG, "Line 2: the line is longer than 2048 characters"},
      {"10\tGOTO/1,2,3\n20\t$$ \x01\n", ED_LOAD_NOT_TEXT, "Line 2: the line holds bytes that are not text"},
      {"20\t$$ A\n10\t$$ B\n", ED_LOAD_NUMBER_ORDER, "Line 2: the line number does not rise"},
      {"10\t$$ A\n20\t$$ B\n30\tGOTO/1,2\n", ED_LOAD_MISSING_VALUES,
       "Line 3: the motion record lacks values or holds one that is not a number"},
      {"10\t$$ A\n20\t$$ B", ED_LOAD_CUT_LINE, "Line 2: the last line is cut off before its end of line"},
      {"1.2.3\t$$ A\n", ED_LOAD_BAD_NUMBER, "Line 1: the line number is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = c.text;
    // The text of the first case stops after "20" and its tab. The filler added here is one
    // character longer than ED_TEXT_CHARS, the shortest text that is refused.
    if (c.code == ED_LOAD_LINE_TOO_LONG) text += std::string(ED_TEXT_CHARS + 1, 'x') + "\n";
    const std::string broken = write("broken.cls", text);
    const std::vector<std::string> shown = {c.line, "Error Code " + std::to_string(c.code)};
    ui.file(broken);
    EXPECT_FALSE(UI_CLSF_open(false));
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Error");
    EXPECT_EQ(ui.messages().back().lines, shown);
    // The two callers differ after a refused load. An open ends with false at once, while Specify
    // shows its box again and needs the Cancel.
    ui.file(broken).cancel();
    EXPECT_FALSE(UI_CLSF_specify_existing());
    EXPECT_EQ(ui.messages().back().lines, shown);
    EXPECT_EQ(current_name(), previous);
    EXPECT_EQ(host::work_area_name(kUnit), previous);
  }
}

// At the end of the user's input the BCL part-number prompt of a new CLSF
// is cancelled once: the CLSF is made with an empty part number.
TEST_F(ClsfOpenTest, TheEndOfInputInTheBclPromptEndsItOnceAndTheOpenGoesOn) {
  set_cl_type(1);
  // The input ends after the file name, so the prompt for the part number gets no answer.
  ui.file(sandbox.path("bcl")).endOfInput();
  EXPECT_TRUE(UI_CLSF_open(true));
  int prompts = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& d : ui.dialogs()) prompts += d.title == "BCL Part Number";
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(host::work_area_name(kUnit), sandbox.path("bcl.cls"));
  // The "Partno" record is there without a number, so the cancelled prompt left the header
  // complete in its other lines.
  EXPECT_EQ(record_texts(), (std::vector<std::string>{CLSF_BCL_FIRST_LINE, "Partno", "Units/Mm"}));
}

TEST_F(ClsfOpenTest, AFailedLoadIsNoOpenAndKeepsThePreviousClsf) {
  const std::string previous = write("previous.cls", clsf_text(0));
  load(previous);
  // Kept to compare the records themselves: the names alone would not show a work area that had
  // been partly overwritten.
  const std::vector<std::string> before = record_texts();
  const std::string broken = write("broken.cls", "20\tGOTO/1,2,3\n10\tEND-OF-PATH\n");  // numbers fall
  ui.file(broken);
  EXPECT_FALSE(UI_CLSF_open(false)) << "a load that failed is reported as failed";
  EXPECT_EQ(current_name(), previous);
  EXPECT_EQ(host::work_area_name(kUnit), previous);
  EXPECT_EQ(record_texts(), before);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error");
}

TEST_F(ClsfOpenTest, TheOtherCamBoxesTakeTheirDirectoriesAfterAnOpen) {
  // The directory the other boxes should end up in, with a station file and an .mdf file to find
  // there.
  const std::filesystem::path mach = sandbox.root() / "base" / "mach";
  std::filesystem::create_directories(mach);
  std::ofstream(mach / "wsd") << "station\n";
  std::ofstream(mach / "demo.mdf") << "mdf\n";
  // Points the base directory into the sandbox, so the result does not depend on the machine the
  // test runs on.
  host::env_set_overlay("ZQII_BASE_DIR", (sandbox.root() / "base").string());
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_open(true));
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_WSD).directory, mach.string()) << "set even after a cancel";
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_MDF).directory, mach.string());
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_MDF).filter, "*.mdf");
}

TEST_F(ClsfOpenTest, OpenExistingOnlyAsksTheName) {
  const std::string path = write("rough.cls", clsf_text(0));
  // A current name different from the one chosen, so that storing the choice by mistake would
  // show.
  set_current_name(write("current.cls", clsf_text(0)));
  FSPEC spec{};
  // Old content in the record, which the chosen name must replace.
  FSPEC_set(&spec, "stale");
  ui.file(path);
  EXPECT_TRUE(UI_CLSF_open_existing(&spec));
  EXPECT_STREQ(spec.text, path.c_str());
  EXPECT_EQ(current_name(), sandbox.path("current.cls")) << "neither stored";
  EXPECT_EQ(host::work_area_kind(kUnit), 0) << "nor loaded";
  EXPECT_EQ(ui.transcript().file_boxes.back().title, "Choose CLSF to open");
  // Back ends this prompt the same way as Cancel, with false.
  ui.back();
  EXPECT_FALSE(UI_CLSF_open_existing(&spec));
}

// ---- user exits 50 and 51 ----------------------------------------------------------------------

TEST_F(ClsfOpenTest, ProgramExitsHandTheCallersStatusThroughAndReportFailures) {
  using ExitFn = void (*)(const FSPEC*, int*);
  // One exit and what its caller should see. The status that goes in is 0 for all the cases.
  struct Case {
    const char* what;
    bool installed;
    int response;     // what the exit answers
    int exit_status;  // what the exit leaves in the status
    int status;       // what the caller gets back
    bool reported;
  } cases[] = {
      {"no exit: nothing done, go on", false, 0, 0, 0, false},
      {"an exit that is content", true, 0, 0, 0, false},
      {"a positive status stops the run silently", true, 0, 3, 3, false},
      {"a negative status is a failure", true, 0, -7, -7, true},
      {"a negative response with a negative status", true, -1, -2, -2, true},
      {"a negative response alone: its status 0 shows nothing", true, -1, 0, 0, false},
  };
  // Exits 50 and 51 follow the same rules, so both run through the whole table.
  for (const auto& [number, run] : {std::pair<int, ExitFn>{50, clsf_exit_output}, {51, clsf_exit_post}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(number) + ": " + c.what);
      // Removes the exit of the previous case, so that the case without one really has none.
      host::register_user_exit(number, nullptr);
      if (c.installed) {
        // The exit refers to the case in the table. That holds because it is replaced or removed
        // before the table goes out of scope.
        host::register_user_exit(number, [&c](FSPEC*, int* response, int* status) {
          *response = c.response;
          *status = c.exit_status;
        });
      }
      const std::size_t shown_before = ui.messages().size();
      FSPEC spec{};
      FSPEC_set(&spec, "/work/rough.cls");
      int status = 0;
      run(&spec, &status);
      EXPECT_EQ(status, c.status);
      // The status left behind decides, not the response: -7 is reported, 3 goes back to the
      // caller without a message, and a response of -1 with status 0 looks like success.
      if (c.reported) {
        ASSERT_EQ(ui.messages().size(), shown_before + 1);
        EXPECT_EQ(ui.messages().back().lines,
                  (std::vector<std::string>{"User Exit Failure.", "Error Code " + std::to_string(c.status)}));
      } else {
        EXPECT_EQ(ui.messages().size(), shown_before);
      }
    }
    host::register_user_exit(number, nullptr);
  }
}

TEST_F(ClsfOpenTest, ProgramExitsSeeACopyOfTheNameAndTheirOwnNumber) {
  std::vector<std::string> seen;
  std::vector<int> statuses;
  // Exit 50 rewrites the name it is given and passes; 51 is not installed.
  host::register_user_exit(50, [&](FSPEC* spec, int* response, int* status) {
    seen.emplace_back(spec->text);  // relies on the record being terminated
    statuses.push_back(*status);
    FSPEC_set(spec, "/elsewhere/other.cls");
    *response = 1;
  });
  FSPEC spec{};
  FSPEC_set(&spec, "/work/rough.cls");
  // Read up to its terminator, the record would now give "/work/rough.clsX". The exit must see the
  // name as its length gives it, without the X.
  spec.text[spec.length] = 'X';  // a record not terminated after its length
  spec.text[spec.length + 1] = '\0';
  // A value other than 0, so that passing the caller's status in and back out can be told from
  // setting it to 0.
  int status = 4;
  clsf_exit_output(&spec, &status);
  EXPECT_EQ(seen, std::vector<std::string>{"/work/rough.cls"}) << "the copy is terminated after its length";
  EXPECT_EQ(statuses, std::vector<int>{4}) << "the caller's status goes in";
  EXPECT_EQ(status, 4) << "and comes back as the exit left it";
  EXPECT_EQ(std::string(spec.text, static_cast<std::size_t>(spec.length)), "/work/rough.cls")
      << "the exit's change does not reach the caller";

  status = 0;
  clsf_exit_post(&spec, &status);
  EXPECT_EQ(seen.size(), 1u) << "exit 51 is asked for, not 50";
  EXPECT_EQ(status, 0);
  const auto& calls = host::user_exit_calls();
  // The next lines index the last two calls, so there must be at least two.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].number, 50);
  EXPECT_EQ(calls.back().number, 51);
  EXPECT_FALSE(calls.back().found);
  EXPECT_EQ(calls.back().name, "/work/rough.cls");
  EXPECT_TRUE(ui.messages().empty());
  // The exit refers to locals of this test and must not outlive them.
  host::register_user_exit(50, nullptr);
}

TEST_F(ClsfOpenTest, ProgramExitsRefuseANameCountOutsideTheRecord) {
  bool ran = false;
  for (int number : {50, 51})
    host::register_user_exit(number, [&](FSPEC*, int*, int*) { ran = true; });
  // Just below the range, just above it, and far above it.
  for (const int length : {-1, FSPEC_MAX_LENGTH + 1, 100000}) {
    SCOPED_TRACE(length);
    FSPEC spec{};
    spec.length = length;
    int status = 0;
    clsf_exit_output(&spec, &status);
    EXPECT_EQ(status, USER_EXIT_BAD_NAME) << "the program is not started";
    // Reset so that the result of exit 51 is not the one left by exit 50.
    status = 0;
    clsf_exit_post(&spec, &status);
    EXPECT_EQ(status, USER_EXIT_BAD_NAME);
  }
  EXPECT_FALSE(ran);
  // Three lengths with two exits each.
  ASSERT_EQ(ui.messages().size(), 6u);
  EXPECT_EQ(ui.messages().back().lines[0], "User Exit Failure.");

  // The longest name the record holds goes through whole.
  std::string seen;
  // Replaces exit 50 for the opposite border: the greatest length allowed must still start the
  // program.
  host::register_user_exit(50, [&](FSPEC* spec, int*, int*) { seen = spec->text; });
  FSPEC spec{};
  spec.length = FSPEC_MAX_LENGTH;
  std::memset(spec.text, 'n', FSPEC_MAX_LENGTH);
  int status = 0;
  clsf_exit_output(&spec, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, std::string(FSPEC_MAX_LENGTH, 'n'));
  // Both exits refer to locals of this test.
  for (int number : {50, 51}) host::register_user_exit(number, nullptr);
}

TEST_F(ClsfOpenTest, AProgramExitThatRaisesIsAFailure) {
  // The exception must not reach the caller; it comes back as a status and a message like other
  // failures.
  host::register_user_exit(51, [](FSPEC*, int*, int*) { throw std::runtime_error("site script broke"); });
  FSPEC spec{};
  FSPEC_set(&spec, "/work/rough.cls");
  int status = 0;
  clsf_exit_post(&spec, &status);
  EXPECT_EQ(status, USER_EXIT_FAILED);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "User Exit Failure.");
  host::register_user_exit(51, nullptr);
}

// ---- specify --------------------------------------------------------------------------------------

TEST_F(ClsfOpenTest, SpecifyExportConfirmsReplacingAnExistingFile) {
  // Content that is no CLSF record. The empty work area after the Yes shows that the file was
  // replaced and not loaded.
  const std::string existing = write("exists.cls", "old content\n");
  set_cl_type(0);
  // No: asked again; Yes: made.
  ui.file(existing).answer("&No").file(existing).answer("&Yes");
  // Two rounds in one call: No leads back to the box for the same name, and Yes then accepts it.
  EXPECT_TRUE(UI_CLSF_specify_export());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Specify CLSF");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"The CLSF you have specified already exists.", "Do you want to replace it?"}));
  EXPECT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Enter a CLSF name");
  EXPECT_EQ(current_name(), existing);
  EXPECT_EQ(host::work_area_name(kUnit), existing);
  EXPECT_TRUE(record_texts().empty()) << "a new, empty CLSF";

  const std::string fresh = sandbox.path("fresh");
  ui.file(fresh);
  EXPECT_TRUE(UI_CLSF_specify_export());
  // The extension was added to the name typed, and no question came up because the file did not
  // exist.
  EXPECT_EQ(current_name(), fresh + ".cls");
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_specify_export());
}

TEST_F(ClsfOpenTest, SpecifyExistingLoadsWithItsChecks) {
  set_cl_type(0);
  // Two files that differ only in the CL type of their header.
  const std::string sound = write("sound.cls", clsf_text(0));
  const std::string iso = write("iso.cls", clsf_text(2));
  // Missing: "does not exist", asked again; another CL type: refused and the CLSF closed.
  ui.file(sandbox.path("missing.cls")).file(iso).file(sound);
  // Three names are used up in one call: the missing one and the one of another type are each
  // reported and asked again, the third is loaded.
  EXPECT_TRUE(UI_CLSF_specify_existing());
  ASSERT_EQ(message_titles(), (std::vector<std::string>{"Specify CLSF", "CL File Type"}));
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"The CLSF you have specified does not exist.",
                                                              "Enter a different name."}));
  EXPECT_EQ(ui.messages()[1].lines, (std::vector<std::string>{"The CL file type does not match.",
                                                              "Enter a different name or change the CL file type."}));
  EXPECT_EQ(host::work_area_name(kUnit), sound);
  // This differs from UI_CLSF_open, which switches the current type to that of the file.
  EXPECT_EQ(cl_type(), 0) << "the current CL type stays";

  // The type is checked after the file has been read, so the previous CLSF is already gone when
  // the mismatch is found. Cancelling then leaves no CLSF at all.
  ui.file(iso);
  ui.cancel();
  EXPECT_FALSE(UI_CLSF_specify_existing());
  EXPECT_FALSE(CLSF_exists()) << "the mismatched file closed the CLSF";
}

TEST_F(ClsfOpenTest, SpecifyExistingOffersTheFilesDecimalPlaces) {
  // The answer given, the decimals in the file's header and the preference expected afterwards.
  struct Case {
    const char* button;  // null: nothing asked
    int file_places;
    int preference;
  } cases[] = {{"&Yes", 6, 6}, {"&No", 6, 4}, {nullptr, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_places);
    // Set again for each case, since a Yes changes the preference to 6 for those that follow.
    CP_set_clsf_decimal_place(4);
    const std::size_t shown_before = ui.messages().size();
    ui.file(write("places.cls", clsf_text(0, c.file_places)));
    if (c.button) ui.answer(c.button);
    EXPECT_TRUE(UI_CLSF_specify_existing());
    EXPECT_EQ(CP_ask_clsf_decimal_place(), c.preference);
    // With 4 decimals in the file and in the preferences there is nothing to ask.
    EXPECT_EQ(ui.messages().size() - shown_before, c.button ? 1u : 0u);
    if (c.button) {
      EXPECT_EQ(ui.messages().back().title, "CLS File");
      EXPECT_EQ(ui.messages().back().lines[0], "The CLS has different decimal places\nthan the current CAM preferences.");
    }
  }
}

// ---- save ---------------------------------------------------------------------------------------

TEST_F(ClsfOpenTest, SaveReportsWhatHappened) {
  const std::string path = write("rough.cls", clsf_text(0));
  load(path);
  // With the file gone from disk, the content read after the save can only come from the save.
  std::filesystem::remove(path);
  UI_CLSF_save();
  EXPECT_EQ(host::status_area(), "CLSF saved");
  EXPECT_EQ(read(path), clsf_text(0));
  EXPECT_TRUE(ui.messages().empty());

  // The refusal is lifted straight after the call, so that it does not reach later saves.
  host::set_clsf_write_refused(true);
  UI_CLSF_save();
  host::set_clsf_write_refused(false);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Save CLSF");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"You have no write access to the CLSF.",
                                                              "The CLSF cannot be saved as \"" + path +
                                                                  "\": it may not be written."}));

  CLSF_close();
  // The missing CLSF is reported in the general error box with its code, while missing write
  // access has a "Save CLSF" box without one.
  UI_CLSF_save();  // nothing to save: another negative status
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].title, "Error");
  EXPECT_EQ(ui.messages()[1].lines, (std::vector<std::string>{"There is no CLSF to save.",
                                                              "Error Code " + std::to_string(CLSF_SAVE_NO_CLSF)}))
      << "the code comes with its reason";
}

using host::testing::FileSizeLimit;

// The names in a directory, sorted.
std::vector<std::string> names_in(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  // A directory iterator has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// A save writes the CLSF's own file through a new file renamed over it:
// what is planted beside it is never written through, a target that is no
// regular file is refused, and a failure leaves the old file whole, says
// why, and never reads "CLSF saved". Each case in a directory of its own,
// with the CLSF named "rough.cls" there and a victim file outside it.
TEST_F(ClsfOpenTest, ASaveWritesOnlyItsOwnFileAndAFailureLeavesTheOldOneWhole) {
  namespace fs = std::filesystem;
  // The CLSF is loaded from here and saved elsewhere, so the old content of the target stays
  // different from what a save would write.
  const std::string source = write("source.cls", clsf_text(0));
  const std::string victim = write("victim.txt", "not yours\n");
  // One obstacle in the way of the save and what must be left afterwards. plant sets the obstacle
  // up; a null plant stands for the full disk, which is made by a size limit instead.
  struct Case {
    const char* what;
    void (*plant)(const fs::path& target, const std::string& victim);
    bool saved;
    const char* reason;  // in the message of a failure; "" for the access dialog
    std::vector<std::string> left;  // the directory's names afterwards
  } cases[] = {
      {"a link planted at the old temporary name",
       [](const fs::path& target, const std::string& v) { fs::create_symlink(v, target.string() + ".part"); }, true,
       "", {"rough.cls", "rough.cls.part"}},
      {"a link at the target",
       [](const fs::path& target, const std::string& v) {
         fs::remove(target);
         fs::create_symlink(v, target);
       },
       false, "\": it is a symbolic link", {"rough.cls"}},
      {"a directory at the target",
       [](const fs::path& target, const std::string&) {
         fs::remove(target);
         fs::create_directory(target);
       },
       false, "\": it is a directory", {"rough.cls"}},
      {"a read-only directory",
       [](const fs::path& target, const std::string&) {
         fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       false, "", {"rough.cls"}},
      {"a full disk", nullptr, false, "\": File too large", {"rough.cls"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path directory = sandbox.root() / ("case" + std::to_string(++number));
    fs::create_directory(directory);
    const fs::path target = directory / "rough.cls";
    std::ofstream(target) << "old\n";
    // Loaded again for each case, because the name in the work area is changed below.
    load(source);
    // The CLSF of the source, named to be saved as the target.
    ED_descriptor descriptor{};
    // ed02 fetches the descriptor and ed03 stores it again with another name, so the records stay
    // and only the place they will be saved to changes.
    int kind = 0, status = 0;
    ed02(&kUnit, &descriptor, &kind);
    // The name is a field of fixed length padded with blanks. It is blanked first and the path is
    // copied without a terminator; otherwise the end of a longer earlier name would remain.
    std::memset(descriptor.name, ' ', sizeof descriptor.name);
    std::memcpy(descriptor.name, target.c_str(), target.string().size());
    ed03(&kUnit, &descriptor, &status);
    // Planted after the load and the renaming, so that the save is the first to meet it.
    if (c.plant) c.plant(target, victim);
    const std::size_t messages = ui.messages().size();
    // The log keeps the lines of earlier cases, so a success is recognised by the count going up
    // by one.
    const std::size_t saved_before = static_cast<std::size_t>(
        std::count(host::status_area_log().begin(), host::status_area_log().end(), "CLSF saved"));
    {
      // Holds the limit for the full disk case alone. The block ends right after the save, which
      // lifts the limit before anything else writes.
      std::unique_ptr<FileSizeLimit> full;
      // Eight bytes are less than the CLSF needs, so the write breaks off part of the way through.
      if (!c.plant) full = std::make_unique<FileSizeLimit>(8);
      UI_CLSF_save();
    }
    // Gives the rights back before the directory is examined; the read-only case would otherwise
    // affect the steps that follow.
    fs::permissions(directory, fs::perms::owner_all);
    const std::size_t saved_after = static_cast<std::size_t>(
        std::count(host::status_area_log().begin(), host::status_area_log().end(), "CLSF saved"));
    EXPECT_EQ(saved_after - saved_before, c.saved ? 1u : 0u);
    EXPECT_EQ(read(victim), "not yours\n") << "nothing outside the target changed";
    EXPECT_EQ(names_in(directory), c.left) << "no temporary file is left behind";
    if (c.saved) {
      EXPECT_EQ(ui.messages().size(), messages);
      EXPECT_EQ(read(target.string()), clsf_text(0));
      EXPECT_TRUE(fs::is_symlink(target.string() + ".part")) << "the planted link is left as it was";
      continue;
    }
    ASSERT_EQ(ui.messages().size(), messages + 1);
    const auto& shown = ui.messages().back();
    // Missing write access to the directory has its own box, while the other failures come through
    // the general error with its code.
    if (*c.reason == '\0') {
      EXPECT_EQ(shown.title, "Save CLSF");
      EXPECT_EQ(shown.lines, (std::vector<std::string>{"You have no write access to the CLSF.",
                                                       "The CLSF cannot be saved as \"" + target.string() +
                                                           "\": its directory \"" + directory.string() +
                                                           "\" may not be written."}));
    } else {
      EXPECT_EQ(shown.title, "Error");
      ASSERT_EQ(shown.lines.size(), 2u);
      // The reason in the table starts with the quote that closes the file name.
      EXPECT_EQ(shown.lines[0], "Cannot write the file \"" + target.string() + c.reason);
      EXPECT_EQ(shown.lines[1], "Error Code " + std::to_string(FM_NOT_DONE));
    }
    // Links are tested first. The other checks follow a link, so they would look at the victim
    // instead of at the target itself.
    if (fs::is_symlink(target)) {
      EXPECT_EQ(fs::read_symlink(target).string(), victim) << "the link stays a link to the victim";
    } else if (fs::is_directory(target)) {
      EXPECT_TRUE(fs::is_empty(target));
    } else {
      EXPECT_EQ(read(target.string()), "old\n") << "the old file is whole";
    }
  }
}

// Save As onto the name of a planted link: a link to a file counts as a file
// that exists; a dangling one is refused by the save, which leaves the CLSF
// its old name so that a later save writes its own file.
TEST_F(ClsfOpenTest, SaveAsOntoAPlantedLinkNeverWritesThroughIt) {
  namespace fs = std::filesystem;
  const std::string path = write("rough.cls", clsf_text(0));
  load(path);
  const std::string victim = write("victim.txt", "not yours\n");
  fs::create_symlink(victim, sandbox.path("linked.cls"));
  fs::create_symlink(sandbox.path("nowhere.txt"), sandbox.path("dangling.cls"));
  // Taken before the attempts, for the comparison at the end.
  const std::string title = host::graphics_window_title();

  // The extension is added, which makes it the planted linked.cls. Its target exists, so it is
  // refused as an existing file and the box comes again for the Cancel.
  ui.file(sandbox.path("linked")).cancel();
  ui_clsf_save_as();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "The CLFS you have specified already exists.");

  ui.file(sandbox.path("dangling")).cancel();
  ui_clsf_save_as();
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines[0],
            "The CLSF \"" + sandbox.path("dangling.cls") + "\" is a symbolic link that leads to no file.");
  EXPECT_NE(host::status_area(), "CLSF saved");
  EXPECT_EQ(read(victim), "not yours\n");
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(sandbox.path("nowhere.txt"))) << "nothing was made through the link";
  EXPECT_TRUE(fs::is_symlink(sandbox.path("dangling.cls")));
  // The current name, the work area's name and the window title must agree on the old file, or a
  // later save would go to the wrong place.
  EXPECT_EQ(current_name(), path) << "the refused name was not kept";
  EXPECT_EQ(host::work_area_name(kUnit), path);
  EXPECT_EQ(host::graphics_window_title(), title) << "the window does not show the refused name";
}

TEST_F(ClsfOpenTest, QuerySaveOfANamedClsfAsksFirst) {
  const std::string path = write("rough.cls", clsf_text(0));
  load(path);
  // The file is taken away so that its return shows whether a save took place: not after No, but
  // after Yes.
  std::filesystem::remove(path);
  ui.answer("&No");
  UI_CLSF_query_save();
  EXPECT_FALSE(std::filesystem::exists(path));
  ui.answer("&Yes");
  UI_CLSF_query_save();
  EXPECT_TRUE(std::filesystem::exists(path));
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Save CLSF");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"There is an active CLSF.", "Do you want to save the CLSF?"}));
  // The CLSF has a name, so no box is needed to ask for one.
  EXPECT_TRUE(ui.transcript().file_boxes.empty());
}

TEST_F(ClsfOpenTest, QuerySaveOfAnUnnamedClsfNamesItFirst) {
  char field[ED_NAME_CHARS];
  // A field of blanks is an empty name, which gives a current CLSF that has none.
  std::memset(field, ' ', sizeof field);
  int status = 0;
  ed01(&kUnit, field, &ED_KIND_CLSF, &status);
  ASSERT_EQ(status, ED_OK);
  ASSERT_STREQ(CLSF_get_name(), "");

  // An unnamed CLSF goes to the box without the question whether to save; cancelling the box is
  // the way to decline.
  ui.cancel();
  UI_CLSF_query_save();
  EXPECT_TRUE(ui.messages().empty()) << "straight to the box; Cancel saves nothing";
  ASSERT_EQ(ui.transcript().file_boxes.size(), 1u);
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Enter a CLSF name");
  EXPECT_EQ(ui.transcript().file_boxes[0].directory, sandbox.root().string()) << "named after the work part";

  const std::string existing = write("exists.cls", "old\n");
  // Choosing an existing file brings the question about replacing it. After No the box comes again
  // and is cancelled, and the CLSF must still have no name.
  ui.file(existing).answer("&No").cancel();
  UI_CLSF_query_save();
  EXPECT_STREQ(CLSF_get_name(), "") << "the declined name was not kept";
  EXPECT_EQ(read(existing), "old\n");

  // The same refusal, followed by a free name, which is then saved without a further question.
  ui.file(existing).answer("&No").file(sandbox.path("named"));
  UI_CLSF_query_save();
  EXPECT_EQ(read(existing), "old\n") << "No kept the existing file";
  EXPECT_TRUE(std::filesystem::exists(sandbox.path("named.cls")));
  EXPECT_EQ(current_name(), sandbox.path("named.cls"));
}

TEST_F(ClsfOpenTest, ANameTheUserDidNotTakeLeavesTheClsfAsItWas) {
  const std::string path = write("rough.cls", clsf_text(0));
  load(path);
  const std::string existing = write("exists.cls", "old\n");
  // Specify export: No to replacing, then Cancel; specify existing: a
  // missing name, then Cancel.
  ui.file(existing).answer("&No").cancel();
  // The user picked an existing file and declined to replace it. Had the CLSF taken that name
  // already, the save below would overwrite the file.
  EXPECT_FALSE(UI_CLSF_specify_export());
  ui.file(sandbox.path("missing.cls")).cancel();
  EXPECT_FALSE(UI_CLSF_specify_existing());
  EXPECT_EQ(current_name(), path);
  EXPECT_STREQ(CLSF_get_name(), path.c_str());
  // The real check: the save must go to the name the CLSF had before both attempts.
  UI_CLSF_save();
  EXPECT_EQ(read(existing), "old\n") << "a later save writes the CLSF's own file";
  EXPECT_EQ(read(path), clsf_text(0));
}

TEST_F(ClsfOpenTest, SaveAsNeverOverwritesAndReportsThroughTheErrorCode) {
  const std::string path = write("rough.cls", clsf_text(0));
  load(path);
  const std::string existing = write("exists.cls", "old\n");
  // Save As has no question about replacing. An existing name is refused outright and the box asks
  // for another, here "copy".
  ui.file(existing).file(sandbox.path("copy"));
  ui_clsf_save_as();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Specify CLSF");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"The CLFS you have specified already exists.", "Enter a different name."}));
  EXPECT_EQ(read(existing), "old\n");
  EXPECT_EQ(read(sandbox.path("copy.cls")), clsf_text(0));
  EXPECT_EQ(current_name(), sandbox.path("copy.cls"));
  EXPECT_EQ(host::status_area(), "CLSF saved");
  ASSERT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_EQ(ui.transcript().file_boxes[0].title, "Enter new name for CLSF");
  EXPECT_EQ(ui.transcript().file_boxes[0].label, "Specify CLSF");

  // The refusal applies to the write itself, after the name has been accepted.
  host::set_clsf_write_refused(true);
  ui.file(sandbox.path("refused"));
  ui_clsf_save_as();
  host::set_clsf_write_refused(false);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].title, "Error") << "not the dialog of a plain save";
  EXPECT_EQ(ui.messages()[1].lines,
            (std::vector<std::string>{"The CLSF cannot be saved as \"" + sandbox.path("refused.cls") +
                                          "\": it may not be written.",
                                      "Error Code " + std::to_string(CLSF_SAVE_NO_WRITE_ACCESS)}))
      << "the code comes with its reason";

  // Back in the first box ends; after a refusal it shows the box again.
  ui.back();
  // No file was queued before this Back, so the single box ends the call.
  ui_clsf_save_as();
  ui.file(existing).back().cancel();
  ui_clsf_save_as();
  // Two boxes for the first call, one for the refused write, one for the plain Back, and three for
  // the last call: the existing file, Back, which shows the box again, and Cancel.
  EXPECT_EQ(ui.transcript().file_boxes.size(), 7u);
}

TEST_F(ClsfOpenTest, SaveAsTakesTheNameOfExit49UntilOneIsRejected) {
  load(write("rough.cls", clsf_text(0)));
  const std::string existing = write("exists.cls", "old\n");
  // An exit that keeps giving a name that exists; it fails (and so lets the
  // box show) only when asked over and over, so that a loop ends.
  int calls = 0;
  // The exit returns the same existing name each time it is asked. If Save As kept taking it, the
  // call would never end, so the exit fails after the fifth time.
  host::register_user_exit(49, [&](FSPEC* spec, int* response, int*) {
    FSPEC_set(spec, existing);
    *response = 2;
    if (++calls > 5) throw std::runtime_error("asked again and again");
  });
  ui.file(sandbox.path("mine"));
  ui_clsf_save_as();
  // Asked once in each round: the first answer is refused because the file exists, and in the
  // second round the box is shown in spite of the answer.
  EXPECT_EQ(calls, 2) << "the exit's name was rejected once, then the box was shown";
  EXPECT_EQ(read(existing), "old\n");
  EXPECT_EQ(ui.transcript().file_boxes.size(), 1u) << "the box after the exit's name was rejected";
  EXPECT_EQ(current_name(), sandbox.path("mine.cls"));

  // The rejection holds for one call only. In a new Save As the exit's name counts again, and no
  // box step is queued.
  exit_answers(49, 2, sandbox.path("site.cls"));
  ui_clsf_save_as();
  EXPECT_EQ(current_name(), sandbox.path("site.cls"));
  EXPECT_TRUE(std::filesystem::exists(sandbox.path("site.cls")));
}

TEST_F(ClsfOpenTest, SaveAsWithoutAWorkPartLeavesTheCamApplication) {
  load(write("rough.cls", clsf_text(0)));
  host::cam::set_cam_active(true);
  // Clears the part that SetUp chose. The application is set active first, so that leaving it can
  // be observed.
  host::geom::set_work_part("");
  ui_clsf_save_as();
  EXPECT_FALSE(CAM_is_active());
  EXPECT_STREQ(UI_APP_ask_current_application_name(), "ZQ_APP_GATEWAY");
  // The part is checked before anything is asked, so the user never sees the name box.
  EXPECT_TRUE(ui.transcript().file_boxes.empty());
}

}  // namespace
