// The output area's file operations and the output manager queries of the
// output dialog: default files, output directories, the browser, the output
// file before a postprocess (units and suffix), the definition scanner,
// managed output paths and template names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "events_output/ui_zad_internal.hpp"
#include "events_output/ui_zad_output.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/cammat.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host_test.hpp"
#include "output_fixture.hpp"
#include "sample_setup.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a current session, a work part named bracket and a directory of output files.
// The session is a member, so the pointer registered for it is valid only as long as the fixture
// lives.
class ZadQueries : public host::testing::HostTest {
 protected:
  ZadQueries() {
    ZID_arssion_set_current(&cam);
    // The list of browsed postprocessors is shared between tests, so it is emptied before each
    // one.
    ui_zad_browsed_postprocessors().clear();
    host::geom::set_work_part((files.dir() / "bracket.prt").string());
  }
  // The order matters: the interpreters are closed while their session is still current and alive,
  // then the current pointer is cleared before cam itself is destroyed.
  ~ZadQueries() override {
    host::cam::close_session_interpreters(&cam);
    ZID_arssion_set_current(nullptr);
  }
  std::string part_directory() const { return PART_get_part_directory(CONTEXT_ask_work_part()); }

  ZID_arssion cam;
  // files is built from sample, so this declaration has to come first.
  host::testing::SampleSession sample;
  host::testing::OutputFixture files{sample};
};

// ---- file operations ------------------------------------------------------------------

TEST_F(ZadQueries, DefaultFileIsThePartNameInTheVariablesOrThePartsDirectory) {
  const std::string leaf = PART_get_os_stripped_leaf(CONTEXT_ask_work_part());
  ASSERT_FALSE(leaf.empty());
  char buffer[257];
  {
    // Removes the variable for this block, so a value set on the machine running the tests cannot
    // change the result; the part's own directory must then be used.
    host::ScopedEnv unset("ZQII_OUTPUT_DIR", std::nullopt);
    ASSERT_EQ(UI_ZAD_get_default_file(buffer, sizeof buffer, "ZQII_OUTPUT_DIR"), 0);
    std::string expected;
    CFI_merge_filespec(part_directory().c_str(), leaf.c_str(), &expected);
    EXPECT_EQ(std::string(buffer), expected);
  }
  {
    host::ScopedEnv set("ZQII_OUTPUT_DIR", "/site/output");
    ASSERT_EQ(UI_ZAD_get_default_file(buffer, sizeof buffer, "ZQII_OUTPUT_DIR"), 0);
    EXPECT_EQ(std::string(buffer), "/site/output/" + leaf);
    // Four characters cannot hold "/site/output/" and the name, so the call returns an error and
    // leaves an empty string rather than a shortened path that could name another file.
    char small[4];
    EXPECT_EQ(UI_ZAD_get_default_file(small, sizeof small, "ZQII_OUTPUT_DIR"), CFI_ERROR_NAME_TOO_LONG);
    EXPECT_STREQ(small, "") << "a name that does not fit is not cut";
    // The variable is still set here, so the bare name shows that the PDM takes precedence over
    // it.
    host::pdm::set_active(true);
    ASSERT_EQ(UI_ZAD_get_default_file(buffer, sizeof buffer, "ZQII_OUTPUT_DIR"), 0);
    EXPECT_EQ(std::string(buffer), "bracket") << "under the PDM the bare part name";
  }
}

// Null and empty names, a new directory and an existing one are told apart by the return value; a
// failure of the system is raised as an error instead. The second call on the same path shows that
// an existing directory is no failure.
TEST_F(ZadQueries, CreateDirectoryAnswersWhatItDidAndRaisesWhatFailed) {
  const fs::path made = files.dir() / "made";
  EXPECT_EQ(UI_ZAD_create_directory(nullptr, ""), UI_ZAD_DIR_NO_NAME);
  EXPECT_EQ(UI_ZAD_create_directory("", ""), UI_ZAD_DIR_NO_NAME);
  EXPECT_EQ(UI_ZAD_create_directory(made.c_str(), ""), UI_ZAD_DIR_CREATED);
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(UI_ZAD_create_directory(made.c_str(), ""), UI_ZAD_DIR_EXISTS);
  const std::string missing_parent = (files.dir() / "no" / "such").string();
  try {
    UI_ZAD_create_directory(missing_parent.c_str(), "");
    ADD_FAILURE() << "a directory without parent was made";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kInternalErrorCode);
    // Status 2 is the system's error number for a missing file or directory: only the last step of
    // a path is made, never its parents.
    EXPECT_EQ(e.message(), missing_parent + ". \n  Status: 2,  Reason: No such file or directory.");
    EXPECT_EQ(e.file(), "ui_zad");
  }
  // The 700 character name is too long for the file system and also longer than the message may
  // be, so one case covers both the failure and the cut to 599.
  const std::string long_path = (files.dir() / std::string(700, 'x')).string();
  try {
    UI_ZAD_create_directory(long_path.c_str(), "");
    ADD_FAILURE() << "a name longer than the system takes was made";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.message().size(), 599u) << "the message is held to 599 characters";
  }
}

// The same page is opened twice. The first time its path becomes a file URL; the second time the
// browser is unavailable, and the user gets a message naming the file instead of an error being
// raised.
TEST_F(ZadQueries, BrowserShowsTheFileOrTellsWhyNot) {
  const std::string page = files.write("shop.html", "<html></html>\n");
  ui_zad_open_in_browser(page.c_str());
  ASSERT_EQ(host::shown_urls().size(), 1u);
  EXPECT_EQ(host::shown_urls()[0].url, "file://" + page);
  EXPECT_EQ(host::status_area(), "Starting Browser");
  EXPECT_FALSE(host::working_indicator());
  host::set_browser_unavailable(true);
  ui_zad_open_in_browser(page.c_str());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Browser");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"Unable to start browser.", "Exported file is " + page}));
}

// Directory and filter are remembered per kind of file box, so they are read back with the same
// kind. Switching to the part directory afterwards changes the default directory.
TEST_F(ZadQueries, FileBoxRemembersTheDirectoryOfTheChosenFile) {
  ui_zad_remember_file_box_directory("/site/out/prog.cls", BUI_FILEBOX_CLSF);
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).directory, "/site/out");
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).filter, "*.cls");
  ui_zad_use_part_directory();
  EXPECT_EQ(CFI_get_default_directory(1), part_directory());
}

// ---- the output file before a run -------------------------------------------------------

TEST_F(ZadQueries, PostprocessSuffixIsAddedByTheNameItCompletes) {
  // With a directory in the name, ptp is added unless it is already the suffix: "prog." only gains
  // the letters, while "prog.txt" becomes "prog.txt.ptp". A bare name is left alone without an
  // output class; with one, it gets the suffix only if it has no extension, so "prog.txt" stays.
  struct Case {
    std::string file;
    bool output_class;
    std::string expected;
  };
  const std::string d = files.dir().string() + "/";
  const std::vector<Case> cases = {
      {d + "prog", false, d + "prog.ptp"},
      {d + "prog.ptp", false, d + "prog.ptp"},
      {d + "prog.", false, d + "prog.ptp"},
      {d + "prog.txt", false, d + "prog.txt.ptp"},
      {"prog", false, "prog"},
      {"prog", true, "prog.ptp"},
      {"prog.txt", true, "prog.txt"},
  };
  for (const Case& c : cases) {
    host::cam::set_session_dbc(false, c.output_class);
    // The call rewrites the name through the pointer, so it works on a copy and c.file stays
    // available for the failure message.
    std::string file = c.file;
    EXPECT_EQ(ui_zad_prepare_output_file(files.post_def(), files.post_tcl(), &file, "", 0, 2), MT_ANSWER_OK);
    EXPECT_EQ(file, c.expected) << c.file << (c.output_class ? " with" : " without") << " an output class";
  }
  // Kind 1 takes the dialog's extension instead.
  for (const auto& [extension, expected] : std::vector<std::pair<std::string, std::string>>{
           {"ptp", d + "prog.ptp"}, {".nc", d + "prog.nc"}, {".", d + "prog"}, {"", d + "prog"}}) {
    // The extension works with or without its dot: "ptp" and ".nc" both give one dot. A lone dot
    // or an empty extension adds nothing.
    std::string file = d + "prog";
    ui_zad_prepare_output_file(files.post_def(), files.post_tcl(), &file, extension, 0, 1);
    EXPECT_EQ(file, expected) << extension;
  }
  // Whatever scratch files the runs above needed must be gone by now.
  EXPECT_EQ(files.temporaries(), 0);
}

TEST_F(ZadQueries, UnitsQuestionComesWhenTheUnitsDifferUnlessAHandlerOfTheUnitsIsBeside) {
  // Index 2 stands for metric output, 1 for inch and 0 for post defined, which never asks. On a
  // mismatch the question is skipped only if a handler for the units lies beside and the builder
  // version is at least 8.0.0. Versions are compared by number: as text, "10.0.0" would sort
  // before "8.0.0" and be taken for older.
  struct Case {
    const char* what;
    const char* unit;     // kin_output_unit
    const char* version;  // sys_post_builder_version ("" none)
    bool sibling;         // a "<handler>__MM.tcl" beside it
    int units;            // the dialog's index
    bool asked;
  };
  const Case cases[] = {
      {"metric output, inch postprocessor", "IN", "", false, 2, true},
      {"inch output, metric postprocessor", "MM", "", false, 1, true},
      {"post defined units", "IN", "", false, 0, false},
      {"matching units", "MM", "", false, 2, false},
      {"builder 8.0.0 with a metric handler beside", "IN", "8.0.0", true, 2, false},
      {"builder 10.0.0 counts as newer", "IN", "10.0.0", true, 2, false},
      {"builder 7.9.9 is older", "IN", "7.9.9", true, 2, true},
      {"builder 8.0.0 without the handler", "IN", "8.0.0", false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string handler_text = std::string("set kin_output_unit ") + c.unit + "\nset sys_output_file_suffix nc\n";
    if (*c.version) handler_text += std::string("set sys_post_builder_version ") + c.version + "\n";
    const std::string handler = files.write("units.tcl", handler_text);
    // All cases share one directory, so a handler left by an earlier case would suppress the
    // question in a later one.
    fs::remove(files.dir() / "units__MM.tcl");
    if (c.sibling) files.write("units__MM.tcl", handler_text);
    // Messages pile up over the cases, so only the growth since this point is counted.
    const std::size_t before = ui.messages().size();
    // An answer is queued only where the question is expected.
    if (c.asked) ui.answer("No");
    std::string file = files.dir().string() + "/prog";
    const int answer = ui_zad_prepare_output_file(files.post_def(), handler, &file, "", c.units, 2);
    EXPECT_EQ(ui.messages().size() - before, c.asked ? 1u : 0u);
    if (c.asked) {
      // Declining returns -3 before the suffix is added, so the name below is still the bare one.
      EXPECT_EQ(answer, -3);
      EXPECT_EQ(file, files.dir().string() + "/prog") << "a declined output keeps its name";
      const host::MessageRecord& asked = ui.messages().back();
      EXPECT_EQ(asked.title, "Postprocess");
      EXPECT_EQ(asked.lines, (std::vector<std::string>{
                                 "The output units and the units of the postprocessor do not match.\n"
                                 "The output formats may be incorrect. You should set the units to post-defined.\n",
                                 "Do you want to continue?"}));
    } else {
      EXPECT_EQ(answer, MT_ANSWER_OK);
      // The suffix nc is the one the handler text above sets, so the handler was read although no
      // question came up.
      EXPECT_EQ(file, files.dir().string() + "/prog.nc");
    }
  }
}

TEST_F(ZadQueries, DocumentationRunsItsStartEventWhenAskedForItsSuffix) {
  // The suffix is set only inside the procedure, so it can be known only after the start event has
  // run. The global statement is needed, as otherwise the value would be local and lost on return.
  const std::string handler = files.write("doc.tcl",
                                          "proc ZAD_Start_Part_Documentation {} {\n"
                                          "  global sys_output_file_suffix; set sys_output_file_suffix htm }\n");
  std::string file = files.dir().string() + "/shop";
  EXPECT_EQ(ui_zad_prepare_output_file(files.doc_def(), handler, &file, "", 0, 3), MT_ANSWER_OK);
  EXPECT_EQ(file, files.dir().string() + "/shop.htm") << "the suffix its start event set";
}

// ---- the definition scanner -------------------------------------------------------------

TEST_F(ZadQueries, ScannerFindsSelectedViewInACompleteCycleObjectsBlock) {
  // A block counts when it opens with the command followed by white space, contains SELECTED_VIEW
  // outside quotes, and its brackets balance at the end of a line. In the last case the second
  // line brings the depth back to zero but ends with a note, so the block is not complete there;
  // the third line's extra bracket takes the depth below zero, and it never completes.
  struct Case {
    const char* what;
    const char* text;
    bool cycles;
  };
  const Case cases[] = {
      {"one line", "[ZAD_cycle_objects SELECTED_VIEW Operation]\n", true},
      {"leading blanks inside", "  [  ZAD_cycle_objects SELECTED_VIEW]\n", true},
      {"over several lines", "[ZAD_cycle_objects\n  {first}\n  SELECTED_VIEW\n  {last}]\n", true},
      {"nested brackets", "[ZAD_cycle_objects [list a b] SELECTED_VIEW [x]]\n", true},
      {"escaped brackets do not count", "[ZAD_cycle_objects \\] SELECTED_VIEW]\n", true},
      {"quoted does not count", "[ZAD_cycle_objects 'SELECTED_VIEW']\n", false},
      {"after a quoted text", "[ZAD_cycle_objects 'a b' SELECTED_VIEW]\n", true},
      {"other object list", "[ZAD_cycle_objects ALL_OPERATIONS]\n", false},
      {"another command", "[ZAD_other SELECTED_VIEW]\n", false},
      {"no blank after the command", "[ZAD_cycle_objects]\nSELECTED_VIEW\n", false},
      {"outside a block", "SELECTED_VIEW\n", false},
      {"block never closed", "[ZAD_cycle_objects SELECTED_VIEW\n", false},
      {"a later block", "[ZAD_cycle_objects ALL]\n[ZAD_cycle_objects SELECTED_VIEW]\n", true},
      {"balanced on a line not ending with the bracket: never complete",
       "[ZAD_cycle_objects [a]\n SELECTED_VIEW] # note\n ]\n", false},
  };
  for (const Case& c : cases) {
    const std::string file = files.write("scan.def", c.text);
    EXPECT_EQ(ui_zad_definition_cycles_selected_view(file), c.cycles) << c.what;
  }
  // A file that cannot be opened gives false and raises nothing.
  EXPECT_FALSE(ui_zad_definition_cycles_selected_view((files.dir() / "missing.def").string()));
}

// ---- names for the session's interpreter ------------------------------------------------

TEST_F(ZadQueries, TemplateNamesReachTheInterpreterAsWordCharacters) {
  // Each run of other characters becomes one underscore, and none is left at either end: the blank
  // and "(" in "Shop Doc (HTML)!" give a single one, while ")!" disappears. The result holds no
  // brackets or dollar signs that Tcl could act on.
  EXPECT_EQ(ui_zad_template_name_for_tcl("Shop Doc (HTML)!"), "Shop_Doc_HTML");
  EXPECT_EQ(ui_zad_template_name_for_tcl("MILL_3_AXIS"), "MILL_3_AXIS");
  EXPECT_EQ(ui_zad_template_name_for_tcl("[exec ls] $x"), "exec_ls_x");
  ui_zad_set_output_template_name("Shop Doc (HTML)!");  // without an interpreter: nothing
  // From here on the session has an interpreter, so the same call now sets the variable.
  ZAD_TCL& tcl = host::cam::open_output_interpreter(&cam);
  ui_zad_set_output_template_name("Shop Doc (HTML)!");
  EXPECT_EQ(tcl.ask_variable("output_template_name"), "Shop_Doc_HTML");
}

TEST_F(ZadQueries, ManagedOutputPathIsBuiltFromTheInterpretersVariables) {
  ZAD_TCL& tcl = host::cam::open_output_interpreter(&cam);
  const std::string root = (files.dir() / "managed").string();
  // The path code gets its root from the global root_dir that this procedure sets. The procedure
  // reads test_root only when called, so that variable can be set after the definition.
  tcl.run_host_script("proc ZAD_form_output_path {} { global root_dir; set root_dir $::test_root }");
  tcl.set_variable("test_root", root);
  tcl.set_variable("output_template_name", "MILL_3_AXIS");
  tcl.set_variable("output_root_name", "ptp");
  tcl.set_variable("program_name", "p100");
  // Outside the PDM the path is only managed when customize_output_dir is "0".
  tcl.set_variable("customize_output_dir", "1");
  std::string file = "prog";
  ui_zad_form_managed_output_path(&file);
  EXPECT_EQ(file, "prog");
  // The part directory is passed to the interpreter even when the path is not managed.
  EXPECT_EQ(tcl.ask_variable("part_directory"), part_directory());
  tcl.set_variable("customize_output_dir", "0");
  ui_zad_form_managed_output_path(&file);
  // The root and template name go before the file's own name, and the directory is created as
  // well.
  EXPECT_EQ(file, root + "/MILL_3_AXIS/prog");
  EXPECT_TRUE(fs::is_directory(root + "/MILL_3_AXIS"));
  // Under the PDM: root, root name, program name, template name.
  host::pdm::set_active(true);
  file = "prog";
  ui_zad_form_managed_output_path(&file);
  // The root name follows the root without a separator, so "managed" and "ptp" join to
  // "managedptp". The file's own name is replaced by the program name, so "prog" becomes "p100".
  EXPECT_EQ(file, root + "ptp/p100/MILL_3_AXIS/p100");
  EXPECT_TRUE(fs::is_directory(root + "ptp/p100/MILL_3_AXIS"));
  // With the root name clsf, the file box for that kind is also pointed at the new directory.
  tcl.set_variable("output_root_name", "clsf");
  file = "prog";
  ui_zad_form_managed_output_path(&file);
  EXPECT_EQ(bui_Util_AskDFR(BUI_FILEBOX_CLSF).directory, root + "clsf/p100/MILL_3_AXIS");
  // An empty step stops: the file keeps its name.
  tcl.set_variable("output_template_name", "");
  file = "prog";
  ui_zad_form_managed_output_path(&file);
  // With an empty template name no directory is put in front, and the result is the program name
  // alone.
  EXPECT_EQ(file, "p100");
}

}  // namespace
