// CL output of the current CLSF: the file boxes and their searches, the file
// messages, the ACL/BCL Generation and NC Postprocessing dialogs, the
// Postprocess command and the listing of generated files: what the user was
// shown and what reached the postprocessing parameters and the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/env.hpp"
#include "host/loader.hpp"
#include "host/process.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "sandbox.hpp"

namespace {

namespace fs = std::filesystem;

// The work-area unit that holds the loaded CLSF; ed2000 takes its address.
constexpr int kPostprocClsfUnit = 1;

// Uses the stored length instead of looking for a terminator, so trailing contents of the fixed
// text field cannot leak into a comparison.
std::string pp_text(const FSPEC& spec) { return std::string(spec.text, static_cast<std::size_t>(spec.length)); }
FSPEC pp_spec(const std::string& text) {
  FSPEC spec{};
  FSPEC_set(&spec, text);
  return spec;
}

// Base of the fixtures below. A test scripts the answers on ui, calls a box, a dialog or the whole
// command, and then compares three things: the recorded boxes and messages, the parameters in
// postproc_state() or ppcomc(), and the files in the sandbox.
class ClsfPostprocTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host::geom::set_work_part(sandbox.path("bracket.prt"));
    // Files written under a relative name land in the sandbox. The converter tests depend on this
    // when no temporary directory is set.
    fs::current_path(sandbox.root());
  }
  void TearDown() override {
    // Leaves the sandbox before its member object is destroyed, which happens after TearDown.
    fs::current_path(start_directory);
    // Checked after each test, so a dialog that pushes a help context without popping it fails
    // whichever test opened it.
    EXPECT_TRUE(host::help_stack().empty());
  }

  // Returns the full path for use in scripts and expectations. The default text serves the tests
  // in which a file merely has to exist. Subdirectories must have been made beforehand.
  std::string write(const std::string& name, const std::string& text = "x\n") {
    const std::string path = sandbox.path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Loads a CLSF of CL output type `type` as the current one.
  std::string load_clsf(const std::string& name, int type = 0) {
    // The type is written into the header record and also handed over through set_cl_type() below.
    // Tests can therefore switch the type later without loading again.
    const std::string path = write(name, "10\t$$CLSF/DECIMALS,4,CLTYPE," + std::to_string(type) +
                                             "\n20\tTOOL PATH/ROUGH,TOOL,MILL_D12\n25\tFEDRAT/250.0000,MMPM\n"
                                             "30\tGOTO/1.0000,2.0000,3.0000\n40\tEND-OF-PATH\n");
    FSPEC spec = pp_spec(path);
    int status = 0;
    const int kind = ED_KIND_CLSF;
    ed2000(&kPostprocClsfUnit, &spec, &kind, &status);
    EXPECT_EQ(status, ED_OK);
    // Loading the records and naming the current CLSF are separate steps; the boxes that accept
    // the current CLSF without a file compare against a name.
    m158(&spec);
    set_cl_type(type);
    return path;
  }
  // The output type and feed mode are handed over as 0 unless given, so a call meant for the CL
  // type alone also replaces those two.
  static void set_cl_type(int type, int output_type = 0, int feed = 0) { m154(&type, &output_type, &feed); }

  // Titles in the order shown, which lets a test check the number and sequence of messages in one
  // comparison.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages()) out.push_back(m.title);
    return out;
  }
  // Uses at(), so a box that was never opened raises an exception instead of reading past the end.
  const host::FileBoxRecord& box(std::size_t i) const { return ui.transcript().file_boxes.at(i); }
  std::vector<std::string> sandbox_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(sandbox.root())) names.push_back(e.path().string());
    // Directory iteration has no fixed order; sorting makes two snapshots comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Initialised when the fixture is constructed, before SetUp changes the directory, so it holds
  // the place to return to.
  fs::path start_directory = fs::current_path();
  host::testing::Sandbox sandbox;
};

// ---- rules and messages --------------------------------------------------------------------------

TEST_F(ClsfPostprocTest, TheExtensionRuleLooksOnlyAtTheNamePartAndNeverGrowsPastTheRecord) {
  // The name part starts after the last '/' or ']', and the extension is looked for there without
  // regard to case. A backslash is no separator, so the ".acl" in the directory of "c:\d.acl\part"
  // counts and nothing is added.
  const struct {
    std::string given, result;
    bool fits;
  } cases[] = {
      {"/d/part", "/d/part.acl", true},
      {"/d/part.ACL", "/d/part.ACL", true},
      {"/d/part.aclx", "/d/part.aclx", true},  // ".acl" followed by further text keeps its name
      {"/d.acl/part", "/d.acl/part.acl", true},
      {"[d.acl]part", "[d.acl]part.acl", true},
      {"c:\\d\\part.acl", "c:\\d\\part.acl", true},  // a backslash path is tested as a whole
      {"c:\\d.acl\\part", "c:\\d.acl\\part", true},
      {"/" + std::string(255, 'n'), "/" + std::string(255, 'n') + ".acl", true},  // 260 characters
      {"/" + std::string(256, 'n'), "/" + std::string(256, 'n'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    FSPEC spec = pp_spec(c.given);
    // With '/' and 255 letters the name has 256 characters, and ".acl" brings it to exactly 260.
    // One letter more would need 261, so the call returns false and leaves the name as given.
    EXPECT_EQ(postproc_ensure_extension(&spec, ".acl"), c.fits);
    EXPECT_EQ(pp_text(spec), c.result);
  }
}

TEST_F(ClsfPostprocTest, TheClTypeFollowsTheClsfAndTheAclBclOutputType) {
  const struct {
    // Types 0 and 2 keep their codes 21 and 96 even with output type 1. The output type matters
    // for type 1, where 1 gives 74 and 0 gives 60.
    int cl_type, output_type, code;
  } cases[] = {{0, 1, 21}, {2, 1, 96}, {1, 1, 74}, {1, 0, 60}};
  for (const auto& c : cases) {
    set_cl_type(c.cl_type);
    postproc_state()->acl_bcl_output_type = c.output_type;
    EXPECT_EQ(postproc_ask_cl_type(), c.code) << c.cl_type << " " << c.output_type;
  }
}

TEST_F(ClsfPostprocTest, FileMessagesByCodeAndReplaceQuestionsByClType) {
  // Codes 0, 2 and 99 have texts of their own; 1 and 7 share the input-file text, so an unlisted
  // number still gives a usable message.
  const struct {
    int code;
    std::string title, first, second;
  } errors[] = {
      {0, "File Not Found", "The postprocessor file you have specified does not exist.",
       "Choose a different postprocessor file."},
      {2, "File Not Found", "The MDF you have specified does not exist.", "Choose a different MDF."},
      {99, "File Name", "The file you have specified is not valid.", "Choose a different name."},
      {1, "File Not Found", "The input file you have specified does not exist.", "Choose a different input file."},
      {7, "File Not Found", "The input file you have specified does not exist.", "Choose a different input file."},
  };
  for (const auto& e : errors) postproc_file_error(&e.code);
  postproc_clsf_not_found();
  // Five coded errors and then the CLSF message, which takes no code and therefore comes last at
  // index 5.
  ASSERT_EQ(ui.messages().size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ui.messages()[i].kind, host::MessageKind::Error);
    EXPECT_EQ(ui.messages()[i].title, errors[i].title);
    EXPECT_EQ(ui.messages()[i].lines, (std::vector<std::string>{errors[i].first, errors[i].second}));
  }
  EXPECT_EQ(ui.messages()[5].title, "CLSF Not Found");
  EXPECT_EQ(ui.messages()[5].lines,
            (std::vector<std::string>{"The CLSF you have specified does not exist.", "Specify a different CLSF."}));

  const struct {
    int cl_type, output_type;
    std::string title, line;
  } replaces[] = {
      {0, 0, "CL File", "The CL file you have specified already exists."},
      {1, 1, "BCL File", "The BCL file you have specified already exists."},
      {1, 0, "ACL File", "The ACL file you have specified already exists."},
      {2, 0, "ISO File", "The ISO file you have specified already exists."},
  };
  for (const auto& r : replaces) {
    SCOPED_TRACE(r.title);
    set_cl_type(r.cl_type);
    postproc_state()->acl_bcl_output_type = r.output_type;
    for (const char* button : {"&Yes", "&No"}) {
      ui.answer(button);
      int answer = 0;
      postproc_confirm_replace(&answer);
      // Yes comes back as 2 and No as 1. The 0 set before the call would show an answer that was
      // never written.
      EXPECT_EQ(answer, std::string(button) == "&Yes" ? 2 : 1);
      const auto& m = ui.messages().back();
      EXPECT_EQ(m.kind, host::MessageKind::Warning);
      EXPECT_EQ(m.title, r.title);
      EXPECT_EQ(m.lines, (std::vector<std::string>{r.line, "Do you want to replace it?"}));
      EXPECT_EQ(m.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    }
  }
}

// ---- the boxes of the record's files -------------------------------------------------------------

TEST_F(ClsfPostprocTest, PostprocessorBoxRefusesInvalidAndMissingNamesAndShowsTheStoredNameAgain) {
  fs::create_directories(sandbox.path("posts"));
  const std::string post = write("posts/mill3.tcl");
  postproc_state()->postprocessor = pp_spec(sandbox.path("old_post"));
  // Three answers in one call: a directory without a name part, a name that does not exist, and a
  // file that does. The first two are refused and bring the box back; the third ends the call.
  ui.file(sandbox.path("posts/")).file(sandbox.path("posts/missing")).file(post);
  EXPECT_EQ(postproc_ask_postprocessor(nullptr), 1);
  ASSERT_EQ(ui.transcript().file_boxes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(box(i).mode, BUI_FILEBOX_WSD);
    EXPECT_EQ(box(i).title, "Enter name for postprocess");
    EXPECT_EQ(box(i).label, "Specify Postprocess Name");
    EXPECT_EQ(box(i).initial, sandbox.path("old_post")) << "every showing starts from the stored name";
  }
  // The directory gives one message, the missing file two: first the general error with its
  // status, then the postprocessor text.
  EXPECT_EQ(titles(), (std::vector<std::string>{"File Name", "Error", "File Not Found"}));
  EXPECT_EQ(ui.messages()[1].lines,
            (std::vector<std::string>{"The file \"" + sandbox.path("posts/missing") + "\" does not exist.", "Error Code -1"}))
      << "the missing file is reported with its reason and its status";
  EXPECT_EQ(ui.messages()[2].lines[0], "The postprocessor file you have specified does not exist.");
  EXPECT_EQ(pp_text(postproc_state()->postprocessor), post);
  EXPECT_EQ(postproc_shown_name(POSTPROC_SHOWN_POSTPROCESSOR), "mill3.tcl");
  // The directory of the accepted file becomes the default for the next box of the same kind.
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_WSD).directory, sandbox.path("posts"));

  ui.cancel();
  postproc_ask_postprocessor(nullptr);
  EXPECT_EQ(pp_text(postproc_state()->postprocessor), post) << "Cancel changes nothing";
}

TEST_F(ClsfPostprocTest, AnInputWithoutExtensionIsLookedUpAsClsThenClfThenIso) {
  // Extensions are tried in the order .cls, .clf, .iso and the first file found wins: "a" skips
  // the absent a.cls and takes a.clf before a.iso. A name that brings its extension, in either
  // case, is taken as typed.
  const struct {
    std::vector<std::string> files;
    std::string typed, stored;
  } cases[] = {
      {{"a.clf", "a.iso"}, "a", "a.clf"},
      {{"b.iso"}, "b", "b.iso"},
      {{"c.cls", "c.clf"}, "c", "c.cls"},
      {{"d.CLF"}, "d.CLF", "d.CLF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const auto& f : c.files) write(f);
    ui.file(sandbox.path(c.typed));
    postproc_ask_input_file(nullptr);
    EXPECT_EQ(pp_text(postproc_state()->input), sandbox.path(c.stored));
    EXPECT_EQ(postproc_shown_name(POSTPROC_SHOWN_INPUT), c.stored);
  }
  EXPECT_TRUE(ui.messages().empty());

  // Nothing of the name: code 1, the box again with the stored input.
  ui.file(sandbox.path("none")).file(sandbox.path("none.clf")).cancel();
  postproc_ask_input_file(nullptr);
  EXPECT_EQ(titles(), (std::vector<std::string>{"File Not Found", "File Not Found"}));
  EXPECT_EQ(ui.messages()[0].lines[0], "The input file you have specified does not exist.");
  // The refused names were not stored, so the last box still starts from d.CLF, the result of the
  // last table row.
  EXPECT_EQ(box(ui.transcript().file_boxes.size() - 1).initial, sandbox.path("d.CLF"));
  EXPECT_EQ(pp_text(postproc_state()->input), sandbox.path("d.CLF"));
  EXPECT_EQ(bui_Util_AskDFR(postproc_input_box_kind()).directory, sandbox.root().string());
}

TEST_F(ClsfPostprocTest, TheCurrentClsfIsAcceptedAsInputWithoutTheDisk) {
  const std::string clsf = load_clsf("current.cls");
  // With the file gone, the name can be accepted solely because it matches the CLSF of the
  // session. It is typed without its extension and stored with it.
  fs::remove(clsf);
  ui.file(sandbox.path("current"));
  postproc_ask_input_file(nullptr);
  EXPECT_EQ(pp_text(postproc_state()->input), clsf);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ClsfPostprocTest, MdfSearchTriesTheExtensionWithAThenAlone) {
  // The search runs from .mdfa to .mdf to the bare name, so "m1" takes m1.mdfa although m1.mdf
  // exists too.
  const struct {
    std::vector<std::string> files;
    std::string typed, stored;
  } cases[] = {
      {{"m1.mdfa", "m1.mdf"}, "m1", "m1.mdfa"},
      {{"m2.mdf"}, "m2", "m2.mdf"},
      {{"m3"}, "m3", "m3"},
  };
  for (const auto& c : cases) {
    for (const auto& f : c.files) write(f);
    ui.file(sandbox.path(c.typed));
    postproc_ask_mdf(nullptr);
    EXPECT_EQ(pp_text(postproc_state()->mdf), sandbox.path(c.stored)) << c.typed;
  }
  // None of the three forms of m4 exists, so the error appears and the box comes back, which
  // Cancel then ends.
  ui.file(sandbox.path("m4")).cancel();
  postproc_ask_mdf(nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "The MDF you have specified does not exist.");
  EXPECT_EQ(box(0).mode, BUI_FILEBOX_MDF);
  EXPECT_EQ(box(0).label, "Specify MDF Name");
}

TEST_F(ClsfPostprocTest, NcOutputAndListingBoxesTakeNamesOfFilesNotMadeYet) {
  // Output names are stored without a search for the file, unlike the input boxes, since the run
  // is what creates them.
  ui.file(sandbox.path("out.ptp")).file(sandbox.path("out.lis"));
  postproc_ask_nc_output(nullptr);
  postproc_ask_listing_file(nullptr);
  EXPECT_EQ(pp_text(postproc_state()->nc_output), sandbox.path("out.ptp"));
  EXPECT_EQ(pp_text(postproc_state()->listing_output), sandbox.path("out.lis"));
  EXPECT_EQ(postproc_shown_name(POSTPROC_SHOWN_NC_OUTPUT), "out.ptp");
  EXPECT_EQ(box(0).mode, BUI_FILEBOX_NC_OUTPUT);
  EXPECT_EQ(box(0).label, "NC Output File");
  EXPECT_EQ(box(0).title, "Enter file name for NC output");
  EXPECT_EQ(box(1).mode, BUI_FILEBOX_LISTING);
  EXPECT_EQ(box(1).label, "Listing Output File");
  EXPECT_EQ(box(1).title, "Enter file name for listing output");
  EXPECT_FALSE(fs::exists(sandbox.path("out.ptp"))) << "naming a file makes none";
  EXPECT_TRUE(ui.messages().empty());
}

// ---- boxes of CL generation --------------------------------------------------------------------------

TEST_F(ClsfPostprocTest, OutputBoxByClTypeAndMode) {
  // Each type has its own extension and box kind, so the file written for one case cannot satisfy
  // the existence check of the next.
  const struct {
    int cl_type, output_type;
    std::string title, word, extension;
    int kind;
  } cases[] = {
      {0, 0, "Specify CLF File", "CLF", ".clf", BUI_FILEBOX_CLF},
      {2, 0, "Specify ISO File", "ISO", ".iso", BUI_FILEBOX_ISO},
      {1, 1, "Specify BCL File", "BCL", ".bcl", BUI_FILEBOX_BCL},
      {1, 0, "Specify ACL File", "ACL", ".acl", BUI_FILEBOX_ACL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    set_cl_type(c.cl_type);
    postproc_state()->acl_bcl_output_type = c.output_type;
    ui.file(sandbox.path("made"));
    // The record serves as default going in and as result coming out, which is why it is set to
    // part.cls again before each call.
    FSPEC spec = pp_spec(sandbox.path("part.cls"));
    int answer = 0;
    // The last argument picks the wording and the default: 1 allows a new name, 2 asks for an
    // existing file. An accepted name answers 3, Cancel 2.
    postproc_ask_output_file(&spec, &answer, 1);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(pp_text(spec), sandbox.path("made" + c.extension)) << "the type's extension is given";
    const auto& b = ui.transcript().file_boxes.back();
    EXPECT_EQ(b.label, c.title);
    EXPECT_EQ(b.title, "Enter new or choose existing " + c.word);
    EXPECT_EQ(b.mode, c.kind);
    EXPECT_EQ(b.initial, sandbox.path("part")) << "the default loses the CLSF extension";

    // Choose existing: the default is empty unless the file of the type is there.
    ui.cancel().cancel();
    spec = pp_spec(sandbox.path("part.cls"));
    postproc_ask_output_file(&spec, &answer, 2);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(ui.transcript().file_boxes.back().title, "Choose existing " + c.word);
    EXPECT_EQ(ui.transcript().file_boxes.back().initial, "");
    // Now that the file with the type's extension exists, the same call offers its name, still
    // without the extension.
    write("part" + c.extension);
    spec = pp_spec(sandbox.path("part.cls"));
    postproc_ask_output_file(&spec, &answer, 2);
    EXPECT_EQ(ui.transcript().file_boxes.back().initial, sandbox.path("part"));
  }
}

TEST_F(ClsfPostprocTest, ClsfBoxAcceptsTheCurrentClsfOrAnExistingFile) {
  const std::string current = load_clsf("current.cls");
  // Removed so that accepting "current" proves the comparison with the loaded CLSF and not a look
  // at the disk.
  fs::remove(current);
  const std::string other = write("other.cls");
  FSPEC spec = pp_spec(current);
  int answer = 0;
  // "missing" is neither the current CLSF nor a file, so it gives one message and the box again;
  // "current" is then accepted and gets its extension back.
  ui.file(sandbox.path("missing")).file(sandbox.path("current"));
  postproc_ask_clsf(&spec, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(pp_text(spec), current) << "the current CLSF needs no file";
  EXPECT_EQ(titles(), std::vector<std::string>{"CLSF Not Found"});
  EXPECT_EQ(box(0).initial, sandbox.path("current")) << "the default loses its extension";
  EXPECT_EQ(box(0).mode, BUI_FILEBOX_CLSF);
  EXPECT_EQ(box(0).label, "Specify CLSF Name");
  EXPECT_EQ(box(0).title, "Enter existing CLSF to be used for CL generation");

  ui.file(sandbox.path("other"));
  postproc_ask_clsf(&spec, &answer);
  EXPECT_EQ(pp_text(spec), other);
  ui.cancel();
  postproc_ask_clsf(&spec, &answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(pp_text(spec), other);
}

TEST_F(ClsfPostprocTest, AclBclOutputAsksBeforeReplacingAnExistingFile) {
  set_cl_type(1);
  postproc_state()->acl_bcl_output_type = 0;
  postproc_state()->input = pp_spec(sandbox.path("part.cls"));
  write("old.acl");
  // "old" is completed to old.acl before the existence check, so the question comes although the
  // typed name has no file. No leads back to the box, and Yes stores the name.
  ui.file(sandbox.path("old")).answer("&No").file(sandbox.path("old")).answer("&Yes");
  EXPECT_EQ(postproc_ask_acl_bcl_output(), 1);
  EXPECT_EQ(pp_text(postproc_state()->acl_bcl_output), sandbox.path("old.acl"));
  EXPECT_EQ(postproc_shown_name(POSTPROC_SHOWN_ACL_BCL_OUTPUT), "old.acl");
  EXPECT_EQ(titles(), (std::vector<std::string>{"ACL File", "ACL File"}));
  EXPECT_EQ(ui.transcript().file_boxes.size(), 2u) << "No to the replace question opens the box again";

  // fresh.acl does not exist, so no question is scripted.
  ui.file(sandbox.path("fresh"));
  postproc_ask_acl_bcl_output();
  EXPECT_EQ(pp_text(postproc_state()->acl_bcl_output), sandbox.path("fresh.acl"));
  ui.cancel();
  postproc_ask_acl_bcl_output();
  EXPECT_EQ(pp_text(postproc_state()->acl_bcl_output), sandbox.path("fresh.acl")) << "Cancel changes nothing";
}

// ---- the NC Postprocessing dialog -------------------------------------------------------------------

TEST_F(ClsfPostprocTest, NcDialogOpensWithTheClsfNamesAndTheWorkPartsUnits) {
  load_clsf("bracket_op.cls");
  for (const int units : {PART_UNITS_MM, PART_UNITS_INCH}) {
    SCOPED_TRACE(units);
    host::set_part_units(units);
    // 5 stands for inches and 6 for millimetres, so the stored code contradicts the part on
    // purpose. A dialog that opened from the stored code would show the wrong unit.
    ppcomc().units_code = units == PART_UNITS_MM ? 5 : 6;  // what was stored does not count
    ui.cancel();
    postproc_command();
    const auto& d = ui.dialogs().back();
    EXPECT_EQ(d.title, "NC Postprocessing");
    EXPECT_EQ(d.cue, "Edit postprocessing parameters or postprocess");
    EXPECT_EQ(d.help_context, "UI_CAM_POSTPROC");
    // The items are addressed by position below, so the count is asserted first; adding or moving
    // an item in the dialog means going through these indexes.
    ASSERT_EQ(d.at_show.size(), 27u);
    EXPECT_EQ(d.at_show[1].label, "Not Specified");
    EXPECT_EQ(d.at_show[4].label, "bracket_op") << "the input is the CLSF without .cls";
    EXPECT_EQ(d.at_show[7].label, "Not Specified");
    EXPECT_EQ(d.at_show[11].label, "bracket_op");
    EXPECT_EQ(d.at_show[14].label, "bracket_op");
    EXPECT_EQ(d.at_show[17].value, units == PART_UNITS_MM ? "Millimeters" : "Inches");
    EXPECT_EQ(d.at_show[23].label, "List CL File");
    EXPECT_EQ(d.at_show[24].label, "Generate STD CLF");
    EXPECT_EQ(d.at_show[25].label, "Postprocess");
    EXPECT_EQ(d.at_show[10].choices, (std::vector<std::string>{"File", "Paper Tape", "None", "MDF Defined"}));
    EXPECT_EQ(d.at_show[13].choices,
              (std::vector<std::string>{"File", "Line Printer", "Terminal", "None", "MDF Defined"}));
    EXPECT_EQ(d.at_show[21].choices, (std::vector<std::string>{"Yes", "No", "MDF Defined"}));
  }
  EXPECT_EQ(acom().menu_state, 4);
  EXPECT_EQ(acom().cl_mode, 4);
  EXPECT_EQ(ppcomc().cl_type_code, 21);
  // The parameter keeps the full path without .cls, while the dialog shows the name part alone.
  EXPECT_EQ(pp_text(ppcomc().input), sandbox.path("bracket_op"));

  set_cl_type(2);
  // Without local postprocessing, item 23 is Reset instead of the CL file listing; the number of
  // items stays the same.
  host::set_postprocessing_local(false);
  ui.cancel();
  postproc_command();
  EXPECT_EQ(ui.dialogs().back().at_show[24].label, "Generate ISO CLF");
  EXPECT_EQ(ui.dialogs().back().at_show[23].label, "Reset");
  EXPECT_EQ(ppcomc().cl_type_code, 96);
  EXPECT_EQ(postproc_input_box_kind(), BUI_FILEBOX_ISO_INPUT);
}

TEST_F(ClsfPostprocTest, NcOutputAndListingChoicesGreyTheirFileButtonsAtOnce) {
  load_clsf("part.cls");
  ui.set("NC Output", "Paper Tape").set("Listing Output", "Terminal").cancel();
  postproc_command();
  const auto& d = ui.dialogs().back();
  // at_show is the state at opening and at_close the state at the end, so the pair shows that the
  // choice greyed the button within the same pass.
  EXPECT_TRUE(d.at_show[12].sensitive);
  EXPECT_TRUE(d.at_show[15].sensitive);
  EXPECT_FALSE(d.at_close[12].sensitive);
  EXPECT_FALSE(d.at_close[15].sensitive);

  // File is the one choice of the four that needs a file name, so the button stays usable for it
  // alone.
  for (const char* choice : {"None", "MDF Defined", "File"}) {
    ui.set("NC Output", choice).cancel();
    postproc_command();
    EXPECT_EQ(ui.dialogs().back().at_close[12].sensitive, std::string(choice) == "File") << choice;
  }
}

TEST_F(ClsfPostprocTest, OkStoresTheShownParametersAndCancelStoresNothing) {
  load_clsf("part.cls");
  const std::string post = write("post");
  // Taken before the dialog so that the Cancel pass can be compared with it. The same edits follow
  // again with OK, which shows that the closing answer decides and not the edits.
  const std::string before_cancel = pp_text(ppcomc().postprocessor);
  ui.press("Specify").file(post).set("Input Units", "MDF Defined").set("Format", "Column")
      .set("Commentary", "No").set("NC Output", "MDF Defined").cancel();
  postproc_command();
  EXPECT_EQ(pp_text(ppcomc().postprocessor), before_cancel);
  // Format 1 is the packed form; Column would have stored 2.
  EXPECT_EQ(ppcomc().format, 1);

  ui.press("Specify").file(post).set("Input Units", "MDF Defined").set("Format", "Column")
      .set("Commentary", "No").set("NC Output", "MDF Defined").set("Listing Output", "None").ok();
  postproc_command();
  EXPECT_EQ(ui.dialogs().back().at_close[1].label, "post");
  EXPECT_EQ(pp_text(ppcomc().postprocessor), post);
  EXPECT_EQ(pp_text(ppcomc().input), sandbox.path("part"));
  // The choice codes count from 1 in the order of the menu: MDF Defined is fourth for the NC
  // output and None is fourth for the listing, so both store 4. The units codes are 5, 6 and 7.
  EXPECT_EQ(ppcomc().units_code, 7);
  EXPECT_EQ(ppcomc().format, 2);
  EXPECT_EQ(ppcomc().commentary, 2);
  EXPECT_EQ(ppcomc().nc_output_choice, 4);
  EXPECT_EQ(ppcomc().listing_choice, 4);

  const struct {
    const char* shown;
    int code;
  } units[] = {{"Inches", 5}, {"Millimeters", 6}};
  // Both named units are picked explicitly, because the dialog opens with the unit of the work
  // part.
  for (const auto& u : units) {
    ui.set("Input Units", u.shown).ok();
    postproc_command();
    EXPECT_EQ(ppcomc().units_code, u.code);
  }
}

TEST_F(ClsfPostprocTest, AnUnchangedOkChangesNoParameterAndTouchesNoFile) {
  load_clsf("part.cls");
  ui.cancel();
  // Without this pass the comparison would show the initialisation as a change.
  postproc_command();  // the first call initialises the parameters
  // A copy by value, while "after" below is a reference to the live parameters; with two
  // references the comparisons would always hold.
  const ppcomc_s before = ppcomc();
  const auto files = sandbox_files();
  ui.ok();
  postproc_command();
  const ppcomc_s& after = ppcomc();
  // Pointers to members let one loop compare the names by text. The integer fields need a loop of
  // their own because their type differs.
  for (auto field : {&ppcomc_s::postprocessor, &ppcomc_s::input, &ppcomc_s::mdf, &ppcomc_s::nc_output,
                     &ppcomc_s::listing_output})
    EXPECT_EQ(pp_text(after.*field), pp_text(before.*field));
  for (auto field : {&ppcomc_s::nc_output_choice, &ppcomc_s::listing_choice, &ppcomc_s::format,
                     &ppcomc_s::commentary, &ppcomc_s::units_code})
    EXPECT_EQ(after.*field, before.*field);
  EXPECT_EQ(sandbox_files(), files);
}

TEST_F(ClsfPostprocTest, ResetBringsBackTheOpeningNamesAndChoices) {
  load_clsf("part.cls");
  // Reset is offered when postprocessing is not local; otherwise that place holds the CL file
  // listing.
  host::set_postprocessing_local(false);
  write("other.cls");
  // "Specify#2" is the second button of that label, the one for the input file. Reset then ends
  // the first dialog, and Cancel answers the one that follows.
  ui.press("Specify#2").file(sandbox.path("other.cls")).press("Output File").file(sandbox.path("x.ptp"))
      .set("Format", "Column").press("Reset").cancel();
  postproc_command();
  ASSERT_EQ(ui.dialogs().size(), 2u) << "Reset ends the pass and the dialog comes back";
  // The first dialog closes with the edited names still shown; the opening values appear in the
  // second.
  EXPECT_EQ(ui.dialogs()[0].at_close[4].label, "other.cls");
  EXPECT_EQ(ui.dialogs()[0].at_close[11].label, "x.ptp");
  EXPECT_EQ(ui.dialogs()[1].at_show[4].label, "part");
  EXPECT_EQ(ui.dialogs()[1].at_show[11].label, "part");
  EXPECT_EQ(ui.dialogs()[1].at_show[20].value, "Packed");
  EXPECT_EQ(pp_text(postproc_state()->input), sandbox.path("part"));
}

TEST_F(ClsfPostprocTest, EndOfInputCancelsTheDialogOnce) {
  load_clsf("part.cls");
  const ppcomc_s before = ppcomc();
  // With no answers left, the command must end after one dialog. One that came back on anything
  // but Cancel would repeat without end.
  ui.endOfInput();
  postproc_command();
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].answer, MT_ANSWER_CANCEL);
  EXPECT_EQ(pp_text(ppcomc().postprocessor), pp_text(before.postprocessor));
}

TEST_F(ClsfPostprocTest, BackAndCancelEndTheCommandWithTheirAnswers) {
  load_clsf("part.cls");
  const FSPEC empty{};
  const int one = 1, units = 6;
  // The answers are 1 for Back, 2 for Cancel and 3 for OK, here taken from the dialog function
  // directly, without the command around it.
  for (const int answer : {1, 2, 3}) {
    answer == 1 ? ui.back() : answer == 2 ? ui.cancel() : ui.ok();
    int got = 0;
    postproc_nc_dialog(&empty, &empty, &empty, &one, &empty, &one, &empty, &one, &one, &units, &got);
    EXPECT_EQ(got, answer);
  }
}

// ---- the ACL/BCL Generation dialog ------------------------------------------------------------------

TEST_F(ClsfPostprocTest, AclBclDialogOpensOnTheClsfNameAndListsOnlyAnExistingOutput) {
  load_clsf("part.cls", 1);
  // The same command opens this dialog because the CL type is 1; with types 0 and 2 it opens the
  // NC dialog.
  ui.cancel();
  postproc_command();
  const auto& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "ACL/BCL Generation");
  EXPECT_EQ(d.cue, "Edit ACL/BCL generation parameters");
  ASSERT_EQ(d.at_show.size(), 11u);
  EXPECT_EQ(d.kinds(), (std::vector<int>{12, 12, 5, 5, 10, 5, 5, 10, 6, 10, 10}));
  EXPECT_EQ(d.at_show[3].label, "part");
  EXPECT_EQ(d.at_show[6].label, "part");
  EXPECT_EQ(d.at_show[9].label, "Generate ACL");
  EXPECT_EQ(d.at_show[10].label, "List ACL");
  // No part.acl exists yet, so List ACL is greyed. Writing the file enables it in the next dialog.
  EXPECT_FALSE(d.at_show[10].sensitive);
  EXPECT_EQ(postproc_input_box_kind(), BUI_FILEBOX_CLSF);

  write("part.acl", "ACL LINE 1\nACL LINE 2\n");
  ui.press("List ACL").cancel();
  postproc_command();
  EXPECT_TRUE(ui.dialogs()[1].at_show[10].sensitive);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ACL LINE 2"), lines.end());
  // One dialog from the cancelled command, one in which List was pressed, and one after the
  // listing.
  EXPECT_EQ(ui.dialogs().size(), 3u) << "the dialog comes back after List";
}

TEST_F(ClsfPostprocTest, SwitchingToBclRelabelsAndEveryAnswerHandsTheChoicesToThePlatform) {
  load_clsf("part.cls", 1);
  ui.set("Output Type", "BCL").set("Feed Rate Output Mode", "FPM/FPR").cancel();
  postproc_command();
  const auto& d = ui.dialogs().back();
  // The labels change as soon as the type is switched, before the dialog is answered.
  EXPECT_EQ(d.at_close[9].label, "Generate BCL");
  EXPECT_EQ(d.at_close[10].label, "List BCL");
  int cl_type = 0, output_type = 0, feed = 0;
  // m153 reads back what m154 stored, so this looks at the values outside the dialog.
  m153(&cl_type, &output_type, &feed);
  EXPECT_EQ(cl_type, 1);
  EXPECT_EQ(output_type, 0) << "Cancel stores no choice of the dialog";

  ui.set("Output Type", "BCL").set("Feed Rate Output Mode", "FPM/FPR").ok();
  postproc_command();
  m153(&cl_type, &output_type, &feed);
  EXPECT_EQ(output_type, 1);
  EXPECT_EQ(feed, 1);

  write("part.bcl");
  ui.back();
  int answer = 0;
  const FSPEC input = pp_spec(sandbox.path("part"));
  // Called directly with output type 1 from above. The existence check must therefore look for
  // part.bcl, which was just written, and not for part.acl.
  postproc_acl_bcl_dialog(&input, &output_type, &feed, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(ui.dialogs().back().at_show[9].label, "Generate BCL");
  EXPECT_TRUE(ui.dialogs().back().at_show[10].sensitive) << "the BCL file of the name exists";
}

TEST_F(ClsfPostprocTest, AclBclInputSpecifyChangesTheNextPassOnly) {
  load_clsf("part.cls", 1);
  write("second.cls");
  ui.press("Specify").file(sandbox.path("second.cls")).cancel();
  postproc_command();
  // Specify ends the first pass, so the chosen name first appears when the dialog is built again.
  // The file box itself was opened by the first pass.
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].at_close[3].label, "part") << "no label is changed while the box runs";
  EXPECT_EQ(ui.dialogs()[1].at_show[3].label, "second.cls") << "the next pass shows it";
  EXPECT_EQ(pp_text(postproc_state()->input), sandbox.path("second.cls"));
  EXPECT_EQ(box(0).mode, BUI_FILEBOX_CLSF);
}

// ---- listing generated files -------------------------------------------------------------------------

TEST_F(ClsfPostprocTest, ListingUsesTheClListingForClFilesAndCopiesIsoFiles) {
  load_clsf("part.cls");
  postproc_state()->input = pp_spec(sandbox.path("part.cls"));
  write("part.clf", "CL RECORD\n");
  // OK accepts the name the box offers, which comes from the input with the extension of the type.
  ui.ok();
  postproc_list_file();
  // Type 0 goes through the CL listing, which puts a "CL FILE" heading above the records. Type 2
  // below copies the lines of the file.
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CL FILE " + sandbox.path("part.clf")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CL RECORD"), lines.end());

  set_cl_type(2);
  write("part.iso", "ISO RECORD\n");
  ui.ok();
  postproc_list_file();
  EXPECT_EQ(host::listing_lines().back(), "ISO RECORD");
  EXPECT_TRUE(fs::exists(sandbox.path("part.iso"))) << "a listed file stays";

  // The two ways of listing report a missing file differently: the copy says that it was not
  // found, the CL listing that the window could not be opened.
  ui.file(sandbox.path("gone.iso"));
  postproc_list_file();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "List File");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Could not find the file."});

  set_cl_type(0);
  ui.file(sandbox.path("gone"));
  postproc_list_file();
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"Could not open the Information window."});
}

// ---- CL generation: the converter run -----------------------------------------------------------------

// The converter of the build found through ZQII_UTIL, its copy and log in a
// temporary directory of the sandbox, the environment file's directory set.
class ClsfConvertTest : public ClsfPostprocTest {
 protected:
  void SetUp() override {
    ClsfPostprocTest::SetUp();
    fs::create_directories(sandbox.path("tmp"));
    fs::create_directories(sandbox.path("aux"));
    // The converter is looked for in several places. The two variables unset below name others of
    // them, so a setting on the machine cannot supply a different program.
    host::env_set_overlay("ZQII_UTIL", CAMHOST_PROGRAM_DIR);
    host::env_unset_overlay("ZQII_BASE_DIR");
    host::env_unset_overlay("ZQII_ROOT_DIR");
    host::env_set_overlay("ZQII_TMP_DIR", sandbox.path("tmp"));
    host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", sandbox.path("aux"));
    // The blank in the user name becomes an underscore in the names of the copy and the log, as
    // copy_path() and log_path() expect.
    host::env_set_overlay("USER", "cam user");
  }
  // Gives an empty string for a file that cannot be opened, so a comparison with expected text
  // fails instead of throwing.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string converter() { return std::string(CAMHOST_PROGRAM_DIR) + "/cls2clf"; }
  std::string copy_path() const { return sandbox.path("tmp/cam_user_tmpcl_s.cls"); }
  std::string log_path() const { return sandbox.path("tmp/cam_user_cls_err.log"); }
  // runclfgen on names, as a caller hands them.
  void generate(const std::string& output, const std::string& input, int output_type = 0, int feed = 0,
                int show_finish = 1) {
    // The records are local copies, so a caller's strings stay as they were whatever the run does
    // to them.
    FSPEC out = pp_spec(output), in = pp_spec(input);
    runclfgen(&out, &in, &output_type, &feed, show_finish);
  }
};

TEST_F(ClsfConvertTest, TheArgumentVectorFollowsTheClTypeOutputTypeAndFeedMode) {
  const std::string input = write("source.cls", "10\tTOOL PATH/P1,TOOL,T1\n20\tFEDRAT/100.0000,MMPM\n"
                                                "30\tGOTO/1.0000,2.0000,3.0000\n40\tEND-OF-PATH\n");
  // For type 1 the first option letter follows the feed mode (o for 1, u for 0) and the second the
  // output type (b for BCL, s for ACL). Types 2 and 0 use -oi and -oa, here with output type and
  // feed mode both 1.
  const struct {
    int cl_type, output_type, feed;
    std::string option;
    int code;
    std::string first_line;
  } cases[] = {
      {1, 1, 1, "-ob=", 74, "$$BCL FEEDS/FPM"}, {1, 1, 0, "-ub=", 74, "$$BCL FEEDS/CLS"},
      {1, 0, 1, "-os=", 74, "$$ACL FEEDS/FPM"}, {1, 0, 0, "-us=", 74, "$$ACL FEEDS/CLS"},
      {2, 1, 1, "-oi=", 96, "$$ISO"},           {0, 1, 1, "-oa=", 21, "$$CLF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    set_cl_type(c.cl_type);
    // Takes the two option letters, such as "ob", so each case writes a file of its own and cannot
    // pass on the result of another.
    const std::string output = sandbox.path("out" + c.option.substr(1, 2));
    generate(output, input, c.output_type, c.feed);
    ASSERT_FALSE(host::spawned_programs().empty());
    // The option and the output name form a single argument, and the input stands alone as the
    // last.
    EXPECT_EQ(host::spawned_programs().back().argv,
              (std::vector<std::string>{converter(), "-E", c.option + output, input}));
    // ACL generation also leaves 74 here, whereas postproc_ask_cl_type() gives 60 for it.
    EXPECT_EQ(ppcomc().cl_type_code, c.code);
    const std::string text = read(output);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line);
    EXPECT_EQ(text.find("FEDRAT/FPM,100.0000") != std::string::npos, c.feed == 1 && c.cl_type == 1);
  }
  EXPECT_EQ(acom().cl_mode, 4);
  ASSERT_EQ(ui.messages().size(), 6u);
  // The indexes follow the table: rows 0 and 1 are BCL, 2 and 3 ACL, 4 ISO and 5 CLF, with one
  // finish message for each run.
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Finished BCL generation."});
  EXPECT_EQ(ui.messages()[2].lines, std::vector<std::string>{"Finished ACL generation."});
  EXPECT_EQ(ui.messages()[4].lines, std::vector<std::string>{"Finished ISO generation."});
  EXPECT_EQ(ui.messages()[5].lines, std::vector<std::string>{"Finished CLF generation."});
  EXPECT_EQ(ui.messages()[5].title, "Generate CLSF");
}

TEST_F(ClsfConvertTest, TheActiveClsfIsConvertedFromACopyThatIsDeletedAfter) {
  const std::string clsf = load_clsf("active.cls");
  // The file on disk changes after the load: what the session holds is converted.
  write("active.cls", "10\tTOOL PATH/CHANGED_ON_DISK\n20\tEND-OF-PATH\n");
  // The active CLSF must be recognised both without and with its extension.
  for (const std::string& given : {sandbox.path("active"), clsf}) {
    SCOPED_TRACE(given);
    generate(sandbox.path("active.clf"), given);
    ASSERT_FALSE(host::spawned_programs().empty());
    // The converter reads the copy written from the session, not the changed file; the text checks
    // below confirm it from the output.
    EXPECT_EQ(host::spawned_programs().back().argv.back(), copy_path());
    EXPECT_FALSE(fs::exists(copy_path())) << "the copy goes after the run";
    const std::string text = read(sandbox.path("active.clf"));
    EXPECT_NE(text.find("TOOL PATH/ROUGH,TOOL,MILL_D12"), std::string::npos);
    EXPECT_EQ(text.find("CHANGED_ON_DISK"), std::string::npos);
  }
  // Another CLSF is converted from its file, named as given (the converter
  // adds the extension).
  write("other.cls", "10\tTOOL PATH/OTHER\n20\tEND-OF-PATH\n");
  generate(sandbox.path("other.clf"), sandbox.path("other"));
  EXPECT_EQ(host::spawned_programs().back().argv.back(), sandbox.path("other"));
  EXPECT_NE(read(sandbox.path("other.clf")).find("TOOL PATH/OTHER"), std::string::npos);
}

TEST_F(ClsfConvertTest, AFileInThePlaceOfTheCopyIsNeverTouchedAndNothingRuns) {
  load_clsf("active.cls");
  const std::string target = write("precious.txt", "keep me\n");
  // A link at the place of the copy, pointing to a file with known contents. Writing the copy
  // through it would destroy that file.
  fs::create_symlink(target, copy_path());
  generate(sandbox.path("active.clf"), sandbox.path("active.cls"));
  EXPECT_TRUE(host::spawned_programs().empty());
  // Deleting belongs to the run that made the copy. This run made none, so the clean-up must leave
  // the link alone.
  EXPECT_TRUE(fs::is_symlink(copy_path())) << "a copy this run did not make is not deleted";
  EXPECT_EQ(read(target), "keep me\n");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "The file " + copy_path() + " is in the way of the copy of the CLSF.");
  EXPECT_FALSE(fs::exists(sandbox.path("active.clf")));
}

TEST_F(ClsfConvertTest, UserExit50OtherThanZeroStartsNothingAndNothingIsAnnounced) {
  load_clsf("active.cls");
  // A nonzero status from the exit means refusal. The response is set to 0 to show that the status
  // alone is enough.
  host::register_user_exit(50, [](FSPEC*, int* response, int* status) {
    *response = 0;
    *status = 3;
  });
  generate(sandbox.path("active.clf"), sandbox.path("active.cls"));
  EXPECT_TRUE(host::spawned_programs().empty());
  EXPECT_TRUE(ui.messages().empty()) << "a refusal is the exit's to tell; no finish message";
  EXPECT_FALSE(fs::exists(copy_path()));
  EXPECT_FALSE(fs::exists(sandbox.path("active.clf")));
}

TEST_F(ClsfConvertTest, NamesReachTheConverterAsOneArgumentWhateverTheyHold) {
  const std::string input = write("in.cls", "10\tTOOL PATH/P\n20\tEND-OF-PATH\n");
  // Each name would be split, expanded or run as a command if it passed through a shell. Handed
  // over as an argument vector, it stays one string.
  const std::vector<std::string> names = {"with blanks.clf", "quote\"s'.clf", "semi;colon.clf",
                                          "$(touch HACKED).clf", "`touch HACKED`.clf", "-leading.clf"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    generate(sandbox.path(name), input);
    EXPECT_TRUE(fs::exists(sandbox.path(name)));
    // Four arguments for each name: program, -E, option with output, and input. A name split at a
    // blank would raise the count.
    EXPECT_EQ(host::spawned_programs().back().argv.size(), 4u);
  }
  EXPECT_FALSE(fs::exists(sandbox.path("HACKED")));
  EXPECT_FALSE(fs::exists("HACKED"));
  // A name that starts with '-' is the input itself, not an option.
  const std::string dashed = write("-dash.cls", "10\tTOOL PATH/D\n20\tEND-OF-PATH\n");
  generate(sandbox.path("dash.clf"), dashed);
  EXPECT_TRUE(fs::exists(sandbox.path("dash.clf")));
}

TEST_F(ClsfConvertTest, TheChildAloneIsToldTheEnvironmentFile) {
  const std::string input = write("in.cls", "10\tTOOL PATH/P\n20\tEND-OF-PATH\n");
  // Undefined and empty are separate cases, because a host variable that was empty must stay
  // defined and one that was undefined must not appear.
  const struct {
    const char* what;
    bool defined;
    std::string value;
  } host_values[] = {{"undefined", false, ""}, {"empty", true, ""}, {"set", true, "/site/env.dat"}};
  for (const auto& h : host_values) {
    SCOPED_TRACE(h.what);
    h.defined ? host::env_set_overlay("ZQII_ENV_FILE", h.value) : host::env_unset_overlay("ZQII_ENV_FILE");
    generate(sandbox.path("o.clf"), input);
    const auto& env = host::spawned_programs().back().environment;
    // The entry with "=" sets the variable for the child; the same name without "=", further
    // below, removes it.
    EXPECT_EQ(env, std::vector<std::string>{"ZQII_ENV_FILE=" + sandbox.path("aux") + "/wsd_env.dat"});
    const char* now = ENV_translate_variable("ZQII_ENV_FILE");
    // The host's own variable must read the same after the run, which shows that the setting went
    // to the child and not through the host's environment.
    EXPECT_EQ(now != nullptr, h.defined);
    if (now) { EXPECT_EQ(std::string(now), h.value); }
  }
  // Without a usable auxiliary directory the child gets no environment file,
  // not even the host's.
  for (const char* aux : {"", "relative/dir"}) {
    host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", aux);
    generate(sandbox.path("o.clf"), input);
    // An empty or a relative directory gives no usable path, so the variable is removed rather
    // than passed on from the host.
    EXPECT_EQ(host::spawned_programs().back().environment, std::vector<std::string>{"ZQII_ENV_FILE"}) << aux;
  }
  host::env_unset_overlay("ZQII_CAM_AUXILIARY_DIR");
  generate(sandbox.path("o.clf"), input);
  EXPECT_EQ(host::spawned_programs().back().environment, std::vector<std::string>{"ZQII_ENV_FILE"});
}

TEST_F(ClsfConvertTest, SpawnResultsAreMappedAndEveryFailureIsReported) {
  // Results from 1020001 to 1020188 become the negative of what exceeds 1020000, so 1020005 gives
  // -5. The neighbours 1020000 and 1020189 on either side, and 0, pass through unchanged.
  const struct {
    int given, reported;
  } cases[] = {{1020005, -5}, {1020001, -1}, {1020188, -188}, {1020000, 1020000}, {1020189, 1020189}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(postproc_map_spawn_result(c.given), c.reported) << c.given;

  const std::string not_a_program = write("plain.txt");
  FSPEC program = pp_spec(not_a_program);
  // The file exists but cannot be executed, which gives -13; the missing one below gives -2. Both
  // are negated system error numbers.
  EXPECT_EQ(postproc_spawn_program(&program, true), -13);
  program = pp_spec(sandbox.path("missing_program"));
  EXPECT_EQ(postproc_spawn_program(&program, true), -2);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].lines.back(), "Error Code -13");
  EXPECT_EQ(ui.messages()[1].lines.back(), "Error Code -2");
  EXPECT_TRUE(host::spawned_programs().empty());
}

TEST_F(ClsfConvertTest, ConverterWarningsAreOfferedAndTheLogAlwaysDeleted) {
  // Two faults that the converter warns about yet still converts: a move before any path, and a
  // path without its end.
  const std::string input = write("warn.cls", "10\tGOTO/1.0000,2.0000,3.0000\n20\tTOOL PATH/OPEN\n");
  for (const char* button : {"&Yes", "&No"}) {
    SCOPED_TRACE(button);
    // Without this the lines listed after Yes would still be there when the No case checks that
    // nothing was listed.
    host::clear_listing();
    ui.answer(button);
    generate(sandbox.path("warn.clf"), input);
    const auto& m = ui.messages().back();
    EXPECT_EQ(m.title, "Generate CLSF");
    EXPECT_EQ(m.lines, (std::vector<std::string>{"CLSF warnings and/or errors occured.", "Do you want to list them?"}));
    // The log goes away whether or not the user wanted to read it.
    EXPECT_FALSE(fs::exists(log_path()));
    const auto& lines = host::listing_lines();
    const bool listed =
        std::find(lines.begin(), lines.end(), "WARNING record 1: a move outside a tool path") != lines.end();
    EXPECT_EQ(listed, std::string(button) == "&Yes");
    EXPECT_TRUE(fs::exists(sandbox.path("warn.clf"))) << "warnings do not stop the conversion";
  }
  // One question for each of the two runs, so the finish message did not appear as well.
  EXPECT_EQ(ui.messages().size(), 2u) << "no finish message beside the log";

  // A CLSF the converter cannot read: its error log, and no file.
  const std::string broken = write("broken.cls", "20\tA\n10\tB\n");
  // Two messages are expected: the failed run with the converter's status, then the offer of the
  // log. The descending record numbers 20 and 10 are what make the file unreadable.
  ui.answer("OK").answer("&Yes");
  generate(sandbox.path("broken.clf"), broken);
  EXPECT_FALSE(fs::exists(sandbox.path("broken.clf")));
  EXPECT_EQ(ui.messages()[2].lines.back(), "Error Code -3") << "the converter's exit status";
  EXPECT_NE(host::listing_lines().back().find("ERROR: the CLSF " + broken + " cannot be read"), std::string::npos);
  EXPECT_EQ(ui.messages().size(), 4u);

  // Nothing to report and no finish message asked for: nothing shown.
  const std::string clean = write("clean.cls", "10\tTOOL PATH/P\n20\tEND-OF-PATH\n");
  // The last argument turns off the finish message, so a clean run adds nothing to the four
  // messages so far.
  generate(sandbox.path("clean.clf"), clean, 0, 0, 0);
  EXPECT_EQ(ui.messages().size(), 4u);
}

TEST_F(ClsfConvertTest, AMissingConverterOrAnUnusableTemporaryDirectoryRunsNothing) {
  const std::string input = write("in.cls", "10\tTOOL PATH/P\n20\tEND-OF-PATH\n");
  // The other places were unset in SetUp, so pointing this one at nothing leaves no converter to
  // find.
  host::env_set_overlay("ZQII_UTIL", sandbox.path("nowhere"));
  generate(sandbox.path("o.clf"), input);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"**cls2clf not found in: local dir, ZQII_BASE_DIR/mach, ZQII_UTIL, ZQII_ROOT_DIR"});
  host::env_set_overlay("ZQII_UTIL", CAMHOST_PROGRAM_DIR);

  write("a_file");
  // Each value fails a different check, and the message has to name the matching reason.
  const struct {
    std::string value, why;
  } cases[] = {{"relative", "it is not an absolute path"},
               {sandbox.path("missing"), "it does not exist"},
               {sandbox.path("a_file"), "it is not a directory"}};
  for (const auto& c : cases) {
    host::env_set_overlay("ZQII_TMP_DIR", c.value);
    generate(sandbox.path("o.clf"), input);
    EXPECT_EQ(ui.messages().back().lines[0],
              "The temporary directory ZQII_TMP_DIR (" + c.value + ") cannot be used: " + c.why + ".");
  }
  EXPECT_TRUE(host::spawned_programs().empty());
  EXPECT_FALSE(fs::exists(sandbox.path("o.clf")));
  // One message for the missing converter and one for each of the three directories make four.
  EXPECT_EQ(ui.messages().size(), 4u) << "no finish message after a failure";

  // Not set: copy and log in the current directory.
  host::env_unset_overlay("ZQII_TMP_DIR");
  load_clsf("active.cls");
  generate(sandbox.path("active.clf"), sandbox.path("active.cls"));
  // Without a temporary directory the copy gets a bare relative name. The current directory is the
  // sandbox root, so the check for its removal looks there.
  EXPECT_EQ(host::spawned_programs().back().argv.back(), "cam_user_tmpcl_s.cls");
  EXPECT_FALSE(fs::exists(sandbox.path("cam_user_tmpcl_s.cls")));
  EXPECT_TRUE(fs::exists(sandbox.path("active.clf")));
}

TEST_F(ClsfConvertTest, GenerateInTheNcDialogAsksTheClsfAndTheOutputAndReplacesOnlyWhenTold) {
  load_clsf("part.cls");
  write("part.clf", "OLD\n");
  // Generate: the CLSF box (the current one taken), the output box on an
  // existing file declined, then a new name.
  ui.press("Generate STD CLF").ok().ok().answer("&No").file(sandbox.path("fresh")).cancel();
  postproc_command();
  // No to the question must leave the old file as it was, although its name had already been
  // accepted in the box.
  EXPECT_EQ(read(sandbox.path("part.clf")), "OLD\n");
  EXPECT_TRUE(fs::exists(sandbox.path("fresh.clf")));
  ASSERT_GE(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "CL File");
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"Finished CLF generation."});
  // One box for the CLSF and two for the output, the second because the replacement was declined.
  EXPECT_EQ(ui.transcript().file_boxes.size(), 3u);

  ui.press("Generate STD CLF").ok().ok().answer("&Yes").cancel();
  postproc_command();
  EXPECT_NE(read(sandbox.path("part.clf")), "OLD\n");
}

TEST_F(ClsfConvertTest, GenerateInTheAclDialogUsesTheDefaultNameAndEnablesList) {
  load_clsf("part.cls", 1);
  // Generate opens no file box here: the output name shown in the dialog is used as it stands.
  ui.press("Generate ACL").press("List ACL").cancel();
  postproc_command();
  EXPECT_TRUE(fs::exists(sandbox.path("part.acl")));
  // One dialog for each answer. The first opens without an output file, the second after Generate
  // finds it, the third follows the listing.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_FALSE(ui.dialogs()[0].at_show[10].sensitive);
  EXPECT_TRUE(ui.dialogs()[1].at_show[10].sensitive) << "the output is checked again after Generate";
  EXPECT_EQ(host::listing_lines().front(), "$$ACL FEEDS/CLS");

  // The type has to be switched first, since the button carries the name Generate BCL only after
  // that.
  ui.set("Output Type", "BCL").press("Generate BCL").cancel();
  postproc_command();
  EXPECT_TRUE(fs::exists(sandbox.path("part.bcl")));
  // The first 15 characters are the whole heading; CLS in it reflects the feed mode 0 set by the
  // load.
  EXPECT_EQ(read(sandbox.path("part.bcl")).substr(0, 15), "$$BCL FEEDS/CLS");
}

// ---- the postprocessor run -----------------------------------------------------------------------------

// The sample postprocessor with the demo's 3-axis definition and handler.
class ClsfPostprocessTest : public ClsfConvertTest {
 protected:
  // Builds on the converter's environment and adds what a run needs: the definition and its
  // handler in the sandbox, the temporary directory for the copy, the active CLSF and the three
  // names in ppcomc().
  void SetUp() override {
    ClsfConvertTest::SetUp();
    const std::string demo = std::string(LEGACY_TEST_DATA_DIR) + "/../../../demo/data/output/";
    fs::copy_file(demo + "mill_3_axis.def", sandbox.path("mill_3_axis.def"));
    fs::copy_file(demo + "mill_3_axis.tcl", sandbox.path("mill_3_axis.tcl"));
    // The run refuses a temporary directory that is not the user's own, so it is made here by the
    // test and opened to its owner alone.
    fs::create_directory(sandbox.temp());
    fs::permissions(sandbox.temp(), fs::perms::owner_all);
    clsf = load_clsf("part.cls");
    // Called before the three assignments below, so nothing it stores can replace them.
    pp01();
    ppcomc().postprocessor = pp_spec(post());
    ppcomc().mdf = pp_spec(sandbox.path("mill_3_axis.def"));
    ppcomc().input = pp_spec(sandbox.path("part"));
  }
  static std::string post() { return std::string(CAMHOST_PROGRAM_DIR) + "/samplepost"; }
  // The copy for the postprocessor keeps the name of the CLSF inside the temporary directory,
  // unlike the converter's copy, whose name is built from the user.
  std::string copy() const { return sandbox.temp() + "/part.cls"; }
  std::string clsf;
};

TEST_F(ClsfPostprocessTest, PostprocessOnTheActiveClsfLeavesTheNcProgramAndListingBesideIt) {
  write(sandbox.temp() + "/../temp/part.prt", "part file");
  // The first Specify belongs to the postprocessor, the third to the MDF. Postprocess starts the
  // run, and Cancel closes the dialog that comes back.
  ui.press("Specify").file(post()).press("Specify#3").file(sandbox.path("mill_3_axis.def")).press("Postprocess").cancel();
  postproc_command();
  ASSERT_EQ(host::spawned_programs().size(), 1u);
  // The program is started without arguments, while the converter gets its names on the command
  // line.
  EXPECT_EQ(host::spawned_programs()[0].argv, std::vector<std::string>{post()}) << "no arguments";
  EXPECT_EQ(host::spawned_programs()[0].environment,
            std::vector<std::string>{"ZQII_ENV_FILE=" + sandbox.path("aux") + "/wsd_env.dat"});
  const std::string program = read(sandbox.path("part.ptp"));
  EXPECT_NE(program.find("(OPERATION ROUGH TOOL MILL_D12)"), std::string::npos);
  EXPECT_NE(program.find("G01 X1.000 Y2.000 Z3.000"), std::string::npos);
  EXPECT_NE(read(sandbox.path("part.lis")).find("(GOTO/1.0000,2.0000,3.0000)"), std::string::npos);
  EXPECT_FALSE(fs::exists(copy())) << "the copy this run made is deleted";
  // Outputs are made beside the copy and moved next to the CLSF afterwards.
  EXPECT_FALSE(fs::exists(sandbox.temp() + "/part.ptp")) << "moved, not copied";
  // A .prt file with the same base name must not be taken for an output, so it is neither moved
  // nor deleted.
  EXPECT_TRUE(fs::exists(sandbox.temp() + "/part.prt")) << "a part file stays";
  EXPECT_FALSE(fs::exists(sandbox.path("part.prt")));
  EXPECT_EQ(pp_text(ppcomc().postprocessor), post()) << "Postprocess handed the parameters over";
  // During the run the input names the temporary copy; the user's name has to be back when the run
  // ends.
  EXPECT_EQ(pp_text(ppcomc().input), sandbox.path("part")) << "the input is put back";
  EXPECT_EQ(ppcomc().cl_type_code, 21);
  EXPECT_EQ(host::legacy::display_refreshes(), 1);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ClsfPostprocessTest, ACopyAlreadyThereIsOverwrittenAfterTheMessageAndKept) {
  write(sandbox.temp() + "/part.cls", "10\tTOOL PATH/OLD\n20\tEND-OF-PATH\n");
  int status = 0;
  postproc_run(&status);
  EXPECT_EQ(status, 3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "OVERWRITING " + copy() + "  BY ACTIVE CLS");
  // The file was there before the run, so it is kept even though its contents are now those of the
  // active CLSF.
  EXPECT_TRUE(fs::exists(copy()));
  EXPECT_NE(read(copy()).find("TOOL PATH/ROUGH"), std::string::npos);
  EXPECT_TRUE(fs::exists(sandbox.path("part.ptp")));
}

// The temporary directory of the copy is the user's own: a link planted in
// its place, or a directory of another user, is refused with the reason, and
// nothing is written there or started.
TEST_F(ClsfPostprocessTest, ATemporaryDirectoryNotTheUsersOwnIsRefusedAndNothingRuns) {
  const std::string elsewhere = sandbox.path("elsewhere");
  fs::create_directory(elsewhere);
  // The function puts something else in the place of the temporary directory and returns false
  // where this machine does not permit it.
  const struct {
    const char* what;
    bool (*plant)(const std::string& temp, const std::string& elsewhere);
  } cases[] = {
      {"a link", [](const std::string& temp, const std::string& target) {
         fs::create_directory_symlink(target, temp);
         return true;
       }},
      // Only where the test may give a directory away (as the superuser).
      {"another user's", [](const std::string& temp, const std::string&) {
         fs::create_directory(temp);
         return ::chown(temp.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link from the case before as a link, without following it, so the directory it
    // points to stays.
    fs::remove_all(sandbox.temp());
    // Giving a directory away needs superuser rights; elsewhere the second case is skipped and not
    // failed.
    if (!c.plant(sandbox.temp(), elsewhere)) continue;
    const std::size_t messages = ui.messages().size();
    int status = 0;
    postproc_run(&status);
    // A refused directory still ends with status 3, so the message and the empty list of programs
    // are what show that nothing ran.
    EXPECT_EQ(status, 3);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Postprocess");
    EXPECT_EQ(ui.messages().back().lines,
              (std::vector<std::string>{"The temporary directory \"" + sandbox.temp() +
                                            "\" is not the user's own: the temporary copy of the CLSF was not made.",
                                        "The postprocessor was not started."}));
    EXPECT_TRUE(host::spawned_programs().empty());
    // Looks at the target of the link itself, since a copy written through the link would have
    // landed there.
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";
    EXPECT_TRUE(fs::is_empty(sandbox.temp()));
    EXPECT_FALSE(fs::exists(sandbox.path("part.ptp")));
    EXPECT_EQ(pp_text(ppcomc().input), sandbox.path("part")) << "the input is put back";
  }
}

TEST_F(ClsfPostprocessTest, TheSameFileTestDecidesBetweenTheCopyAndTheNamedFile) {
  // The base name is compared with regard to case and the directory is not compared, so
  // other/part.cls counts as the active CLSF. part.clsx matches as well, while part.clf is a
  // different file.
  const struct {
    std::string input;
    bool same;
  } cases[] = {{"part", true}, {"part.cls", true}, {"part.clsx", true}, {"part.clf", false},
               {"PART", false}, {"other/part.cls", true}, {"part2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Programs and messages add up over the cases, so each case measures its own increase.
    const std::size_t before = host::spawned_programs().size();
    const std::size_t messages = ui.messages().size();
    ppcomc().input = pp_spec(sandbox.path(c.input));
    int status = 0;
    postproc_run(&status);
    EXPECT_EQ(host::spawned_programs().size() - before, c.same ? 1u : 0u);
    // A name taken for the active CLSF runs on the copy and gives 3. The others are looked for on
    // disk, do not exist there, and give -1 without a run.
    EXPECT_EQ(status, c.same ? 3 : -1);
    if (!c.same) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().lines.back(), "Error Code -1") << "a missing input, no run";
    }
    EXPECT_EQ(pp_text(ppcomc().input), sandbox.path(c.input));
  }
  // A named file that exists is postprocessed itself.
  write("named.cls", "10\tTOOL PATH/NAMED\n15\tFEDRAT/100.0000,MMPM\n20\tGOTO/5.0000,6.0000,7.0000\n30\tEND-OF-PATH\n");
  ppcomc().input = pp_spec(sandbox.path("named.cls"));
  int status = 0;
  postproc_run(&status);
  // The coordinates 5, 6, 7 occur in named.cls alone, so they show that the named file was read
  // and not the active CLSF.
  EXPECT_NE(read(sandbox.path("named.ptp")).find("X5.000 Y6.000 Z7.000"), std::string::npos);
  EXPECT_EQ(read(sandbox.path("named.ptp")).find("ROUGH"), std::string::npos)
      << "what an earlier run left in the temporary directory is not moved over it";
}

TEST_F(ClsfPostprocessTest, OutputsThatAreLinksOrDirectoriesAreNotMoved) {
  const std::string target = write("elsewhere.txt", "mine\n");
  // Planted beside the copy under the CLSF's base name, so that both entries look like outputs to
  // be moved.
  fs::create_symlink(target, sandbox.temp() + "/part.lnk");
  fs::create_directory(sandbox.temp() + "/part.dir");
  ppcomc().input = pp_spec(sandbox.path("part"));
  int status = 0;
  postproc_run(&status);
  // The link stays where it is and its target keeps its text, while the regular output part.ptp
  // still moves.
  EXPECT_TRUE(fs::is_symlink(sandbox.temp() + "/part.lnk"));
  EXPECT_FALSE(fs::exists(sandbox.path("part.lnk")));
  EXPECT_FALSE(fs::exists(sandbox.path("part.dir")));
  EXPECT_EQ(read(target), "mine\n");
  EXPECT_TRUE(fs::exists(sandbox.path("part.ptp")));
  ASSERT_EQ(ui.messages().size(), 1u) << "the refused move is said (a directory is no output)";
  EXPECT_EQ(ui.messages()[0].lines[0], "The postprocessor's output " + sandbox.temp() + "/part.lnk could not be moved.");
}

TEST_F(ClsfPostprocessTest, UserExitsAndAPostprocessorNotWaitedFor) {
  // Exit 51 stands before the start of the postprocessor as exit 50 does before the converter: a
  // nonzero status refuses it.
  host::register_user_exit(51, [](FSPEC*, int* response, int* status) {
    *response = 0;
    *status = 1;
  });
  int status = 0;
  postproc_run(&status);
  EXPECT_TRUE(host::spawned_programs().empty()) << "exit 51 refused the start";
  EXPECT_EQ(host::legacy::display_refreshes(), 1) << "the display is refreshed all the same";
  EXPECT_FALSE(fs::exists(copy()));

  // A null function takes the exit away again, so the second run can start.
  host::register_user_exit(51, nullptr);
  // In this mode the run does not wait for the program. Its output cannot be moved yet, and the
  // message says where it stays.
  ppcomc().run_mode = 2;
  postproc_run(&status);
  ASSERT_EQ(host::spawned_programs().size(), 1u);
  EXPECT_TRUE(host::spawned_programs()[0].no_wait);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "The postprocessor runs on; its output stays in " + sandbox.temp() + ".");
  // Waits at most 1000 times 10 ms, about 10 seconds, so that the program has ended before the
  // sandbox it writes to is torn down.
  for (int i = 0; i < 1000 && host::programs_running() > 0; ++i) usleep(10000);
  EXPECT_EQ(host::programs_running(), 0);
}

TEST_F(ClsfPostprocessTest, AnIncompletePostprocessorNameIsReportedAndItsFailedStartSaid) {
  ppcomc().postprocessor = pp_spec("no_such_post");
  int status = 0;
  postproc_run(&status);
  EXPECT_TRUE(host::spawned_programs().empty());
  // The incomplete name is reported first with its status, then the run adds that nothing was
  // started.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].lines.back(), "Error Code -1");
  EXPECT_EQ(ui.messages()[1].title, "Postprocess");
  EXPECT_EQ(ui.messages()[1].lines.back(), "The postprocessor was not started.");
}

}  // namespace
