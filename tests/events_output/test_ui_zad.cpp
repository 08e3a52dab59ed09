// The manufacturing output dialog through the scripted driver: what each
// kind shows, what OK and Apply write (through the setup interface or the
// caller's output function), the names of the files, the questions asked
// and the errors shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "events_output/ui_zad.hpp"
#include "events_output/ui_zad_internal.hpp"
#include "host/cam/application.hpp"
#include "host/cam/navigator_selection.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host_test.hpp"
#include "output_fixture.hpp"
#include "platform/text.hpp"
#include "sample_setup.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::OutputFixture;

// What the caller's output function received.
struct OutputCall {
  // The strings are copies, so a recorded call stays readable after the dialog has released its
  // own buffers and ring.
  std::vector<std::string> objects;
  std::string handler, definition, file;
  // The value -1 marks a setting that was not received, as 0, 1 and 2 are used as real settings.
  int units = -1, warnings = -1, review = -1;
};
// The output function is a plain function pointer and cannot carry state, so the calls are
// gathered in one static list. It outlives a test, which is why the fixture clears it.
std::vector<OutputCall>& output_calls() {
  static std::vector<OutputCall> calls;
  return calls;
}
// Matches the signature of the dialog's output function. A null ring counts as no objects, but the
// three texts must not be null because they are turned into strings.
void record_output(RING_header_s* objects, const char* handler, const char* definition, const char* file, int units,
                   int warnings, int review) {
  OutputCall call{{}, handler, definition, file, units, warnings, review};
  for (RING_node_s* node = objects ? objects->first : nullptr; node; node = node->next)
    call.objects.push_back(static_cast<ZQS::PARAM*>(node->app_data)->name());
  output_calls().push_back(call);
}
// The caller's writer of documentation.
void write_documentation(RING_header_s* objects, const char* handler, const char* definition, const char* file,
                         int units, int warnings, int review) {
  // Records the call first and then writes a real file, so that a test can check both the
  // arguments and what the dialog does with the finished output.
  record_output(objects, handler, definition, file, units, warnings, review);
  std::vector<ZQS::PARAM*> list;
  for (RING_node_s* node = objects ? objects->first : nullptr; node; node = node->next)
    list.push_back(static_cast<ZQS::PARAM*>(node->app_data));
  host::cam::write_documentation(list, handler, definition, file, units);
}
// A check that returns nonzero stops the output before the output function is called.
int refuse_output(RING_header_s*, const char*, const char*, const char*, int) { return 1; }

// Fixture that runs the dialog on a scripted user. The output fixture is built from the sample
// setup, so it is declared after it and destroyed before it.
class ZadDialog : public host::testing::HostTest {
 protected:
  // Clears what outlives a dialog, both in the code under test and in the recorded calls, so that
  // a test does not see the browsed entries of an earlier one. The navigator selection supplies
  // the objects when a caller passes no list of its own.
  ZadDialog() {
    ZID_arssion_set_current(&cam);
    ui_zad_forget_statics();
    output_calls().clear();
    host::geom::set_work_part((files.dir() / "bracket.prt").string());
    host::cam::set_navigator_selection(files.operations());
  }
  // The interpreters belong to the session, so they are closed while it is still current and
  // alive.
  ~ZadDialog() override {
    host::cam::close_session_interpreters(&cam);
    ZID_arssion_set_current(nullptr);
  }

  // Builds a fresh parameter record. It starts zeroed, so the settings not filled in here are 0
  // and the texts are empty, and a test changes just the fields it is about.
  doc_dialog_param record(const std::string& output) const {
    doc_dialog_param r{};
    platform::copy_bounded(r.template_file, sizeof r.template_file, files.template_file());
    platform::copy_bounded(r.title, sizeof r.title, "Output");
    platform::copy_bounded(r.cue, sizeof r.cue, "Choose the output");
    platform::copy_bounded(r.list_label, sizeof r.list_label, "Postprocessor");
    platform::copy_bounded(r.default_extension, sizeof r.default_extension, ".ptp");
    platform::copy_bounded(r.output_file, sizeof r.output_file, output);
    // Choosing an entry puts the base name into File Name (no output class).
    platform::copy_bounded(r.base_name, sizeof r.base_name, output);
    platform::copy_bounded(r.file_box_title, sizeof r.file_box_title, "Output File");
    platform::copy_bounded(r.file_box_cue, sizeof r.file_box_cue, "Choose the output file");
    r.file_box_kind = 30;
    platform::copy_bounded(r.toggle_label, sizeof r.toggle_label, "List Output");
    return r;
  }
  std::string in_dir(const std::string& name) const { return (files.dir() / name).string(); }
  // Runs the dialog without a check and without an object list. A preselect of -1 means that no
  // entry is preselected. The index the dialog hands back is dropped, so a test that needs it
  // calls the dialog directly.
  int run(doc_dialog_param& r, int kind, UI_ZAD_output_fn output = record_output, int preselect = -1) {
    int index = preselect;
    return UI_ZAD_create_doc_dialog(&r, nullptr, nullptr, output, nullptr, &index, kind);
  }
  // Returns the matching lines and not just a flag, so a test can also assert that a call was
  // journaled once or not at all.
  std::vector<std::string> journal_lines_with(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& line : host::journal())
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }

  ZID_arssion cam;
  host::testing::SampleSession sample;
  OutputFixture files{sample};
};

// Kind 1 is listed twice because its review entry depends on the customer default: it is hidden
// with the default off and shown with it on. Kind 3 has its own review choices, without "Post
// Defined", so there "On" is index 1 just as it is elsewhere.
TEST_F(ZadDialog, EachKindShowsItsEntries) {
  struct Case {
    int kind;
    bool review_default;
    bool units, extension, warnings, review;
    std::vector<std::string> review_choices;
    const char* help;
  };
  const Case cases[] = {
      {0, true, true, false, false, false, {"Post Defined", "On", "Off"}, "UI_CAM_OUTPUT_CLSF"},
      {1, false, true, true, true, false, {"Post Defined", "On", "Off"}, "UI_CAM_OUTPUT_POST_PROCESS"},
      {1, true, true, true, true, true, {"Post Defined", "On", "Off"}, "UI_CAM_OUTPUT_POST_PROCESS"},
      {2, true, true, true, true, true, {"Post Defined", "On", "Off"}, "UI_CAM_OUTPUT_POST_PROCESS"},
      {3, true, false, false, false, true, {"Off", "On"}, "UI_CAM_OUTPUT_SHOP_DOC"},
      {7, true, true, false, false, false, {"Post Defined", "On", "Off"}, "UI_CAM_OUTPUT_SHOP_DOC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // Set in every round, since the value of the previous case would otherwise carry over.
    host::set_customer_default("pst_dsp_review_tool", c.review_default ? 1 : 0);
    doc_dialog_param r = record(in_dir("prog"));
    ui.expect("Output").cancel();
    EXPECT_EQ(run(r, c.kind), -3) << "Cancel answers -3";
    const host::DialogRecord& shown = ui.dialogs().back();
    // Hidden entries are counted too, so the number stays 22 for each kind and an entry keeps its
    // index whether it is visible or not. The checks below and the "@" names in the scripts rely
    // on this.
    ASSERT_EQ(shown.at_show.size(), 22u);
    EXPECT_EQ(shown.help_context, c.help);
    EXPECT_EQ(shown.at_show[1].choices,
              (std::vector<std::string>{"MILL_3_AXIS", "MILL_INCH", "Shop Doc (HTML)!"}));
    EXPECT_EQ(shown.at_show[14].visible, c.units);
    EXPECT_EQ(shown.at_show[11].visible, c.extension);
    EXPECT_EQ(shown.at_show[10].visible, c.extension);
    EXPECT_EQ(shown.at_show[16].visible, c.warnings);
    EXPECT_EQ(shown.at_show[17].visible, c.review);
    EXPECT_EQ(shown.at_show[17].choices, c.review_choices);
    EXPECT_EQ(shown.at_show[3].visible, c.kind == 1 || c.kind == 2) << "browse for a postprocessor";
    EXPECT_EQ(shown.at_show[14].choices, (std::vector<std::string>{"Post Defined", "Inch", "Metric/PART"}));
    EXPECT_EQ(shown.at_show[7].value, in_dir("prog"));
  }
  EXPECT_TRUE(output_calls().empty());
}

// The result -2 stands for OK, as against -3 for Cancel. With "prog" left as it was the file is
// "prog.cls", and with "prog.txt" typed no second extension is added.
TEST_F(ZadDialog, ClsfIsNamedByItsTypeUnlessTheUserTypedAnExtension) {
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_CLSF), -2);
  EXPECT_EQ(files.read(in_dir("prog.cls")), OutputFixture::kGoldenClsf);
  EXPECT_EQ(journal_lines_with("OutputClsf").size(), 1u);
  // For this kind the record takes over the full name with its extension, unlike for a
  // postprocessor, where it keeps the bare one.
  EXPECT_STREQ(r.output_file, in_dir("prog.cls").c_str());
  EXPECT_EQ(r.selected_entry, 0);

  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", in_dir("prog.txt")).ok();
  run(r, UI_SETUP_OUTPUT_CLSF);
  EXPECT_EQ(files.read(in_dir("prog.txt")), OutputFixture::kGoldenClsf) << "a typed extension is kept";
}

// A CL source file's name: one the dialog was given and the user left as
// it was gets ".cls" even when it holds a '.'; a name the user changed keeps
// its '.'; a name the user changed without one gets ".cls".
TEST_F(ZadDialog, ClsfOfAnUnchangedNameWithADotStillGetsTheClsExtension) {
  struct Case {
    const char* given;
    const char* typed;  // null: left as given
    const char* written;
  } cases[] = {{"prog.v1", nullptr, "prog.v1.cls"}, {"prog.v1", "prog.v2", "prog.v2"}, {"prog.v1", "part", "part.cls"}};
  // The three cases write "prog.v1.cls", "prog.v2" and "part.cls", so no round meets a file of an
  // earlier one and no overwrite question has to be answered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.given);
    doc_dialog_param r = record(in_dir(c.given));
    ui.expect("Output").set("@1", "MILL_3_AXIS");
    // A null typed name leaves the field untouched. Typing the same text again would be a
    // different input from the user's side.
    if (c.typed) ui.set("@7", in_dir(c.typed));
    ui.ok();
    EXPECT_EQ(run(r, UI_SETUP_OUTPUT_CLSF), -2);
    EXPECT_EQ(files.read(in_dir(c.written)), OutputFixture::kGoldenClsf);
    EXPECT_STREQ(r.output_file, in_dir(c.written).c_str());
  }
}

TEST_F(ZadDialog, PostprocessWritesWithTheExtensionAndTheRecordKeepsTheBareName) {
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -2);
  EXPECT_EQ(ui.dialogs().back().at_close[11].value, "ptp") << "the entry's suffix filled the extension";
  EXPECT_EQ(files.read(in_dir("prog.ptp")), OutputFixture::kGoldenProgram);
  // The record keeps the name without its extension, and the extension has its own field. This
  // lets the next run start from "prog" and not from "prog.ptp".
  EXPECT_STREQ(r.output_file, in_dir("prog").c_str());
  EXPECT_STREQ(r.extension, "ptp");
  const std::vector<std::string> lines = journal_lines_with("Postprocess(");
  ASSERT_EQ(lines.size(), 1u);
  // The journal line shows the file name with the extension added, followed by the three settings
  // for units, warnings and review as the setup interface received them.
  EXPECT_NE(lines[0].find("\"MILL_3_AXIS\", \"" + in_dir("prog.ptp") + "\", 2, 2, 2)"), std::string::npos)
      << "post defined (0) arrives mapped as 2: " << lines[0];
  EXPECT_TRUE(output_calls().empty()) << "a listed postprocessor writes through the setup";

  // Again: the file is there; No writes nothing and the record still holds the bare name.
  files.write("prog.ptp", "kept\n");
  // The record is reused as the first run left it. That the question names "prog.ptp" shows the
  // extension was added once to the bare name.
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  ui.answer("No");
  run(r, UI_SETUP_OUTPUT_POSTPROCESS);
  const host::MessageRecord& asked = ui.messages().back();
  EXPECT_EQ(asked.title, "Output File");
  EXPECT_EQ(asked.suppress_key, "Manufacturing_Output_OverwriteFile");
  EXPECT_EQ(asked.lines.at(0), "A file of the same name already exists.\n\n" + in_dir("prog.ptp") +
                                   "\n\nDo you want to overwrite the file?");
  // The file was filled with other text beforehand, so finding that text again proves that "No"
  // stopped the writing, which an existence check could not.
  EXPECT_EQ(files.read(in_dir("prog.ptp")), "kept\n");
  EXPECT_STREQ(r.output_file, in_dir("prog").c_str());
}

// A browsed postprocessor is not in the template file, so it goes through the caller's function.
// There the settings arrive as the dialog holds them, without the mapping of 0 to 2 that the setup
// interface gets.
TEST_F(ZadDialog, BrowsedPostprocessorsWriteThroughTheCallerWithUnmappedSettings) {
  const fs::path posts = files.dir() / "posts";
  fs::create_directories(posts);
  files.write("posts/post1.tcl", OutputFixture::kPostHandler);
  files.write("posts/post1.def", OutputFixture::kPostDefinition);
  doc_dialog_param r = record(in_dir("prog"));
  r.units = 2;
  r.output_warnings = 1;
  // The user picks a ".pui" file that does not exist here. The handler and the definition are
  // found by putting ".tcl" and ".def" on the same base name, and those two files do exist.
  ui.expect("Output").press("@3").file((posts / "post1.pui").string()).set("@16", "No").ok();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -2);
  EXPECT_EQ(ui.dialogs().back().at_close[1].choices.back(), "post1");
  EXPECT_EQ(ui.dialogs().back().at_close[11].value, "ptp");
  ASSERT_EQ(output_calls().size(), 1u);
  const OutputCall& call = output_calls()[0];
  EXPECT_EQ(call.handler, (posts / "post1.tcl").string());
  EXPECT_EQ(call.definition, (posts / "post1.def").string());
  EXPECT_EQ(call.file, in_dir("prog.ptp"));
  EXPECT_EQ(call.units, 2);
  // The record came in with 1, but the user chose "No", which is index 2 of the list, so the
  // dialog's choice wins over the given value.
  EXPECT_EQ(call.warnings, 2);
  EXPECT_EQ(call.review, 0);
  EXPECT_EQ(call.objects, (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH"}));
  // The three template entries have indexes 0 to 2, so the first browsed one is 3.
  EXPECT_EQ(r.selected_entry, 3) << "browsed entries follow the template entries";

  // The list keeps at most 25 browsed postprocessors: a 26th is dropped.
  ui.expect("Output");
  // The list survives from the first dialog with "post1" in it. Adding "p2" to "p25" makes 25, so
  // "p26" is the one that does not fit.
  for (int i = 2; i <= 26; ++i) ui.press("@3").file((posts / ("p" + std::to_string(i) + ".pui")).string());
  ui.cancel();
  run(r, UI_SETUP_OUTPUT_POSTPROCESS);
  EXPECT_EQ(ui.dialogs().back().at_close[1].choices.size(), 3u + 25u);
  EXPECT_EQ(ui.dialogs().back().at_close[1].choices.back(), "p25");
  EXPECT_EQ(ui_zad_browsed_postprocessors().size(), 25u);
}

// Shows that for this kind the record's warnings and review values, 2 and 1, are not passed on,
// while its units value is.
TEST_F(ZadDialog, CallerKindsPassTheirSettingsAndAMissingWriterWritesNothing) {
  doc_dialog_param r = record(in_dir("prog"));
  r.units = 1;
  r.output_warnings = 2;
  r.review_tool = 1;
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  run(r, UI_SETUP_OUTPUT_POST_OBJECTS);
  ASSERT_EQ(output_calls().size(), 1u);
  EXPECT_EQ(output_calls()[0].units, 1);
  EXPECT_EQ(output_calls()[0].warnings, 0) << "kind 2 passes 0 for warnings and review";
  EXPECT_EQ(output_calls()[0].review, 0);
  EXPECT_EQ(output_calls()[0].file, in_dir("prog.ptp"));

  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  // Without an output function there is nothing to call, so the user gets an error box. The call
  // count stays at 1 from the run before.
  run(r, UI_SETUP_OUTPUT_POST_OBJECTS, nullptr);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Internal Error");
  EXPECT_EQ(output_calls().size(), 1u);
  EXPECT_FALSE(fs::exists(in_dir("prog.ptp")));
}

TEST_F(ZadDialog, TheCallersListIsUsedAndFreedAndItsCheckCanRefuse) {
  doc_dialog_param r = record(in_dir("prog"));
  // The dialog takes over the ring and frees it, so the test must neither free it nor pass it in a
  // second time. The second call gets a ring of its own.
  RING_header_s* mine = RING_create_private(__FILE__, __LINE__);
  RING_append(mine, RING_KIND_OBJECT, sample.objects().drilling);
  int index = -1;
  int enable = 1;
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  UI_ZAD_create_doc_dialog(&r, nullptr, &enable, record_output, mine, &index, UI_SETUP_OUTPUT_POST_OBJECTS);
  ASSERT_EQ(output_calls().size(), 1u);
  // The navigator selection holds CAVITY_MILL and FLOOR_FINISH, so DRILLING can only have come
  // from the caller's ring.
  EXPECT_EQ(output_calls()[0].objects, std::vector<std::string>{"DRILLING"});
  // The index went in as -1 and comes back as the position of the chosen entry.
  EXPECT_EQ(index, 0);

  RING_header_s* again = RING_create_private(__FILE__, __LINE__);
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  UI_ZAD_create_doc_dialog(&r, refuse_output, &enable, record_output, again, &index, UI_SETUP_OUTPUT_POST_OBJECTS);
  EXPECT_EQ(output_calls().size(), 1u) << "the check refused the output";
}

// The two errors end differently. An empty name closes the dialog with -2 and marks the record
// invalid, while a missing directory brings the dialog back, so the second part needs another
// answer from the user.
TEST_F(ZadDialog, AnEmptyNameOrAMissingDirectoryWritesNothing) {
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", "").ok();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -2);
  EXPECT_EQ(ui.messages().back().title, "Invalid Output file");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Output file does not exists"});
  EXPECT_EQ(r.output_file_valid, 0);
  EXPECT_TRUE(output_calls().empty());

  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", in_dir("no/such/prog")).ok();
  // Answers the message about the directory. The Cancel queued after it is for the dialog that
  // appears again, and it gives the -3.
  ui.answer("OK");
  ui.expect("Output").cancel();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -3);
  EXPECT_EQ(ui.messages().back().title, "Invalid directory");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Specified path does not exist"});
  EXPECT_TRUE(output_calls().empty());
}

// A File Name that begins with a blank (or any white space) is refused as
// an empty one is: the message, the record marked invalid, nothing written.
TEST_F(ZadDialog, AFileNameBeginningWithABlankIsRefused) {
  // The blank and the tab stand before a path that would otherwise be accepted, so the first
  // character alone causes the refusal.
  for (const std::string& typed : {std::string(" ") + in_dir("prog"), std::string("\t") + in_dir("prog")}) {
    SCOPED_TRACE(typed);
    doc_dialog_param r = record(in_dir("prog"));
    ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", typed).ok();
    EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -2);
    EXPECT_EQ(ui.messages().back().title, "Invalid Output file");
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Output file does not exists"});
    EXPECT_EQ(r.output_file_valid, 0);
    EXPECT_TRUE(output_calls().empty());
  }
}

// Apply writes at once and keeps the session with the dialog going. The later Cancel does not take
// the output back: the result is -3, but one call has been made.
TEST_F(ZadDialog, ApplyWritesAndShowsTheDialogAgain) {
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").set("@1", "MILL_3_AXIS").apply();
  ui.expect("Output").cancel();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -3);
  EXPECT_EQ(output_calls().size(), 1u);
  EXPECT_EQ(ui.dialogs().back().at_show[1].list_selection, std::vector<int>{0}) << "the entry stays selected";
}

// When postprocessors cannot be configured the user cannot pick an entry, so the caller's index
// has to decide. Here index 1 selects MILL_INCH, and both the extension and the journal must
// follow it.
TEST_F(ZadDialog, AHiddenListStillTakesThePreselectedEntry) {
  host::cam::set_postprocessor_configurable(false);
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").ok();
  run(r, UI_SETUP_OUTPUT_POSTPROCESS, record_output, 1);
  EXPECT_FALSE(ui.dialogs().back().at_show[1].visible);
  EXPECT_EQ(r.selected_entry, 1);
  EXPECT_EQ(ui.dialogs().back().at_show[11].value, "nc") << "MILL_INCH's suffix";
  EXPECT_EQ(journal_lines_with("\"MILL_INCH\"").size(), 1u);
}

// An entry whose files leave the template directory is refused with the
// entry and the file named; OK does not close the dialog as if it had
// written: it stays up, and nothing is taken over or written.
TEST_F(ZadDialog, AnUnresolvedListedEntryIsRefusedWithItsFileAndTheDialogStays) {
  // Replaces the template file with two entries that point outside its directory, one by a
  // relative path in the handler and one by an absolute path in the definition. This covers both
  // ways out and both file fields.
  files.write("templates.dat",
              "BROKEN | ../other/mill.tcl | broken.def\nSYSTEM | mill_3_axis.tcl | /etc/passwd\n"
              "MILL_3_AXIS | mill_3_axis.tcl | mill_3_axis.def\n");
  struct Case {
    const char* entry;
    std::string line;
  };
  const Case cases[] = {
      {"BROKEN", "The entry \"BROKEN\" is refused: its event handler file \"../other/mill.tcl\" lies outside the "
                 "template directory \"" + files.dir().string() + "\"."},
      {"SYSTEM", "The entry \"SYSTEM\" is refused: its definition file \"/etc/passwd\" lies outside the template "
                 "directory \"" + files.dir().string() + "\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    doc_dialog_param r = record(in_dir("prog"));
    r.output_file_valid = 1;  // even a name valid from before writes nothing
    const std::size_t messages = ui.messages().size();
    // OK and Cancel are queued for the same display, because a refused OK does not close the
    // dialog and show it anew.
    ui.expect("Output").set("@1", c.entry).set("@7", in_dir("other")).ok().cancel();
    EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -3) << "OK was refused; Cancel ended the dialog";
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Output");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{c.line, "Nothing was written."}));
    // The user had typed another name before OK. The record still holds the first one, so the
    // refusal comes before the entries are copied into it.
    EXPECT_STREQ(r.output_file, in_dir("prog").c_str()) << "nothing was taken over";
    EXPECT_TRUE(output_calls().empty());
  }
}

// A name longer than the field holds is refused, never cut to another
// name (which might exist, and be overwritten); so is one that grows too
// long with its extension, before any question is asked.
TEST_F(ZadDialog, ANameTooLongIsRefusedNeverCutToAnotherName) {
  fs::create_directories(files.dir() / "o");
  const std::string cut_to = files.write("o/abcd", "another file\n");
  // The typed path begins with the path of an existing file and is then filled up to 268
  // characters, 12 over the limit. The fill length is an unsigned difference, so the directory of
  // the fixture must have a shorter path than that.
  std::string typed = in_dir("o/abcd");
  typed.append(268 - typed.size(), 'e');
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", typed).ok().cancel();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -3);
  EXPECT_EQ(ui.messages().back().title, "Invalid Output file");
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{"The output file " + typed + " is longer than 256 characters.",
                                      "Nothing was written."}));
  EXPECT_EQ(files.read(cut_to), "another file\n");
  EXPECT_TRUE(output_calls().empty());

  // 254 characters fit the field; with ".ptp" they do not.
  std::string near = in_dir("p");
  // The name has 254 characters and ".ptp" adds 4, which gives 258 and passes the limit of 256
  // only once the extension is on.
  near.append(254 - near.size(), 'q');
  const std::size_t asked = ui.messages().size();
  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", near).ok();
  // Here the dialog has already accepted the field and closed, so the result is -2. The name that
  // was too long by itself was refused with the dialog still up and needed a Cancel.
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -2);
  ASSERT_EQ(ui.messages().size(), asked + 1) << "no question, one refusal";
  EXPECT_EQ(ui.messages().back().lines.at(0), "The output file " + near + ".ptp is longer than 256 characters.");
  EXPECT_TRUE(output_calls().empty());

  // An extension the field cannot hold is refused as well, the dialog up.
  const std::string extension(300, 'x');
  // The extension is checked like the name: 300 characters are refused whole, and the empty
  // journal shows that no postprocessing was started.
  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@11", extension).ok().cancel();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -3);
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{"The file extension " + extension + " is longer than 256 characters.",
                                      "Nothing was written."}));
  EXPECT_TRUE(journal_lines_with("Postprocess(").empty());
}

// A directory, a FIFO or a device of the output file's name is reported as
// such before any question (the overwrite question would offer to replace it).
TEST_F(ZadDialog, AnOutputFileThatIsADirectoryOrFifoIsReportedBeforeAnyQuestion) {
  fs::create_directories(files.dir() / "prog.ptp");
  // Asserted and not just expected, because without the FIFO the second case would write an
  // ordinary output and test nothing.
  ASSERT_EQ(::mkfifo(in_dir("fifo.ptp").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {{"prog", "a directory"}, {"fifo", "a FIFO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc_dialog_param r = record(in_dir(c.name));
    // Taken just before the run, so that the one message added can be told from those of the
    // earlier case. An overwrite question would make it two.
    const std::size_t asked = ui.messages().size();
    ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
    EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POST_OBJECTS), -2);
    ASSERT_EQ(ui.messages().size(), asked + 1) << "no overwrite question";
    EXPECT_EQ(ui.messages().back().title, "Invalid Output file");
    EXPECT_EQ(ui.messages().back().lines,
              (std::vector<std::string>{"The output file " + in_dir(c.name) + ".ptp is not a regular file (" + c.kind +
                                            ").",
                                        "Nothing was written."}));
    EXPECT_TRUE(output_calls().empty());
  }
  // The directory must still be there, as replacing it is what an overwrite would have tried.
  EXPECT_TRUE(fs::is_directory(in_dir("prog.ptp")));
}

// The leading entries are tested once each, the plug-in first and DMIS second. In the first list
// both go, and DMIS2 stays because it is neither at the start nor the same name. In the second
// list the plug-in is not first, so DMIS alone goes and the plug-in behind it remains.
TEST_F(ZadDialog, InspectionLeavesOutTheLeadingPluginEntries) {
  host::cam::set_inspection_application(true);
  files.write("templates.dat",
              "CMM_DMIS_PLUGIN | a.tcl | a.def\nDMIS | b.tcl | b.def\nPROBE | c.tcl | c.def\nDMIS2 | d.tcl | d.def\n");
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").cancel();
  run(r, UI_SETUP_OUTPUT_POSTPROCESS);
  EXPECT_EQ(ui.dialogs().back().at_show[1].choices, (std::vector<std::string>{"PROBE", "DMIS2"}));
  // The file is changed between two runs and the new content shows up, so the dialog has to read
  // the templates anew each time it is opened.
  files.write("templates.dat", "DMIS | b.tcl | b.def\nCMM_DMIS_PLUGIN | a.tcl | a.def\n");
  ui.expect("Output").cancel();
  run(r, UI_SETUP_OUTPUT_POSTPROCESS);
  EXPECT_EQ(ui.dialogs().back().at_show[1].choices, std::vector<std::string>{"CMM_DMIS_PLUGIN"})
      << "only an opening DMIS after the plug-in goes";
}

// No user input is queued, since the dialog must give up before it is displayed. It answers -3,
// the same as for Cancel.
TEST_F(ZadDialog, AMissingTemplateFileIsReportedAndNothingIsShown) {
  doc_dialog_param r = record(in_dir("prog"));
  platform::copy_bounded(r.template_file, sizeof r.template_file, in_dir("missing.dat"));
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -3);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Postprocess");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"ZAD cannot open template file",
                                      "The template file \"" + in_dir("missing.dat") + "\" does not exist."}));
}

// A template or handler file that is not a regular file, or too large, is
// refused with the file and the reason in the box.
TEST_F(ZadDialog, ARefusedTemplateOrHandlerFileIsNamedWithTheReason) {
  // Opening a FIFO for reading waits until someone opens it for writing. The kind of file
  // therefore has to be checked before the file is opened, or this test would hang.
  ASSERT_EQ(::mkfifo(in_dir("fifo.tcl").c_str(), 0600), 0);
  fs::create_directories(files.dir() / "dir.tcl");
  {
    std::ofstream big(in_dir("big.tcl"), std::ios::binary);
    // Seeking to the last byte of 5 MiB and writing one character gives a file of 5242880 bytes
    // without writing them all. The limit is 4 MiB, or 4194304 bytes.
    big.seekp((std::streamoff{5} << 20) - 1);
    big.put('\n');
  }
  files.write("templates.dat",
              "FIFO | fifo.tcl | mill_3_axis.def\nDIR | dir.tcl | mill_3_axis.def\nBIG | big.tcl | mill_3_axis.def\n");
  const struct {
    const char* entry;
    std::string why;
  } cases[] = {
      {"FIFO", "The event handler file \"" + in_dir("fifo.tcl") + "\" is not a regular file (a FIFO)."},
      {"DIR", "The event handler file \"" + in_dir("dir.tcl") + "\" is not a regular file (a directory)."},
      {"BIG", "The event handler file \"" + in_dir("big.tcl") + "\" is larger than the limit of 4 MiB."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    doc_dialog_param r = record(in_dir("prog"));
    ui.expect("Output").set("@1", c.entry).ok();
    run(r, UI_SETUP_OUTPUT_POST_OBJECTS);
    EXPECT_EQ(ui.messages().back().title, "Postprocess");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"ZAD cannot open template file", c.why}));
    EXPECT_TRUE(output_calls().empty());
  }
  // The template file itself.
  doc_dialog_param r = record(in_dir("prog"));
  // Uses the fixture's directory as the template file. Unlike a bad handler, this fails before
  // there is a list to show, so no user input is queued.
  platform::copy_bounded(r.template_file, sizeof r.template_file, files.dir().string());
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -3);
  EXPECT_EQ(ui.messages().back().lines.at(1),
            "The template file \"" + files.dir().string() + "\" is not a regular file (a directory).");
}

TEST_F(ZadDialog, ShopDocumentationInHtmlOpensInTheBrowser) {
  doc_dialog_param r = record(in_dir("shop"));
  r.list_output = 1;
  ui.expect("Output").set("@1", "Shop Doc (HTML)!").set("Review Tool", "On").ok();
  // The writing function is needed here, as the one that merely records would leave no file to
  // compare or to open.
  run(r, UI_SETUP_OUTPUT_SHOP_DOC, write_documentation);
  EXPECT_EQ(files.read(in_dir("shop.html")), OutputFixture::kGoldenHtml);
  ASSERT_EQ(host::shown_urls().size(), 1u);
  EXPECT_EQ(host::shown_urls()[0].url, "file://" + in_dir("shop.html"));
  ASSERT_EQ(output_calls().size(), 1u);
  // The user's "On" arrives as 1, while the warnings stay 0 because this kind does not show that
  // entry.
  EXPECT_EQ(output_calls()[0].review, 1);
  EXPECT_EQ(output_calls()[0].warnings, 0);

  // A text output is listed in the information window instead.
  host::clear_listing();
  // A new record for the second half, so that nothing of the documentation run, such as its file
  // name, is carried into the postprocessor run.
  doc_dialog_param post = record(in_dir("prog"));
  post.list_output = 1;
  ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
  run(post, UI_SETUP_OUTPUT_POSTPROCESS);
  EXPECT_EQ(host::listing_lines().front(), "%");
  // Still one address, the one from the documentation, so the postprocessor output was not opened
  // in the browser as well.
  EXPECT_EQ(host::shown_urls().size(), 1u);
}

// Only shop documentation opens an ".html" output in the browser: a CL
// source file named so is neither opened nor listed (only other extensions
// are listed).
TEST_F(ZadDialog, AnHtmlOutputOpensInTheBrowserForShopDocumentationOnly) {
  host::clear_listing();
  doc_dialog_param r = record(in_dir("prog"));
  // Listing is requested, so the empty listing below comes from the extension and not from the
  // setting.
  r.list_output = 1;
  ui.expect("Output").set("@1", "MILL_3_AXIS").set("@7", in_dir("prog.html")).ok();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_CLSF), -2);
  EXPECT_EQ(files.read(in_dir("prog.html")), OutputFixture::kGoldenClsf);
  EXPECT_TRUE(host::shown_urls().empty());
  EXPECT_TRUE(host::listing_lines().empty());
}

TEST_F(ZadDialog, ProgramNameOfTheSessionNamesTheFileUnlessThePostprocessBrowserIsSet) {
  host::cam::set_session_dbc(true, false);
  // The interpreter belongs to the session and is closed by the fixture, so the reference must not
  // be used beyond the test body.
  ZAD_TCL& tcl = host::cam::open_output_interpreter(&cam);
  tcl.set_variable("program_name", "P1000");
  tcl.set_variable("customize_output_dir", "1");
  {
    doc_dialog_param r = record(in_dir("prog"));
    ui.expect("Output").cancel();
    run(r, UI_SETUP_OUTPUT_POSTPROCESS);
    // The program name "P1000" is put in lower case and gets the default extension, and it
    // replaces the name that the record came with.
    EXPECT_EQ(ui.dialogs().back().at_show[7].value, "p1000.ptp");
    EXPECT_FALSE(ui.dialogs().back().at_show[9].visible) << "a managed name is not browsed for";
  }
  // The first dialog may have left state behind, so it is cleared before the second one. The
  // interpreter variables stay set, which leaves the environment variable as the difference
  // between the two runs.
  ui_zad_forget_statics();
  // The variable is put back when the object goes out of scope, so it does not reach later tests.
  host::ScopedEnv browser("ZQII_CAM_PTP_BROWSER", "1");
  doc_dialog_param r = record(in_dir("prog"));
  ui.expect("Output").cancel();
  run(r, UI_SETUP_OUTPUT_POSTPROCESS);
  EXPECT_EQ(ui.dialogs().back().at_show[7].value, in_dir("prog"));
}

TEST_F(ZadDialog, CustomizedOutputDirectoryChoosesTheDefaultDirectory) {
  host::cam::set_session_dbc(true, false);
  ZAD_TCL& tcl = host::cam::open_output_interpreter(&cam);
  tcl.set_variable("output_directory", "/site/programs");
  struct Case {
    const char* value;
    std::string directory;
  };
  const std::string start = "/start";
  // The value "1" leads to the fixture's directory, "2" to the interpreter's output_directory, and
  // "0" leaves the default as it was. A value that is not a number, "x", acts like "1".
  const std::vector<Case> cases = {
      {"1", files.dir().string()}, {"2", "/site/programs"}, {"0", start}, {"x", files.dir().string()}};
  for (const Case& c : cases) {
    // Reset in each round. Otherwise the "0" case would find the directory set by the case before
    // it and not the starting one.
    CFI_set_default_directory(1, start.c_str());
    tcl.set_variable("customize_output_dir", c.value);
    doc_dialog_param r = record(in_dir("prog"));
    // The same name is used four times without an overwrite question, because the recording
    // function does not create a file.
    ui.expect("Output").set("@1", "MILL_3_AXIS").ok();
    run(r, UI_SETUP_OUTPUT_POST_OBJECTS);
    EXPECT_EQ(CFI_get_default_directory(1), c.directory) << c.value;
  }
}

// A dialog that was shown again after the input ended would never finish, so the count of one
// display matters as much as the result.
TEST_F(ZadDialog, TheEndOfInputCancelsTheDialogOnceAndWritesNothing) {
  doc_dialog_param r = record(in_dir("prog"));
  ui.endOfInput();
  EXPECT_EQ(run(r, UI_SETUP_OUTPUT_POSTPROCESS), -3);
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_TRUE(output_calls().empty());
  EXPECT_TRUE(journal_lines_with("Postprocess(").empty());
}

}  // namespace
