// The output manager's debug dialog: the checks of Create Object in their
// order and messages, the object kept or replaced, variables, events and
// commands listed, the dump on standard output, and Cancel ending it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_output/ui_zad_dbg.hpp"
#include "host/cam/output_manager.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "output_fixture.hpp"
#include "sample_setup.hpp"

namespace {

// The debug object is forgotten before and after each test, so an object left by one test cannot
// make the first Create Object of the next ask whether to replace it. The destructor body runs
// before the members are destroyed, so the object goes while the session and its files still
// exist.
class ZadDebug : public host::testing::HostTest {
 protected:
  ZadDebug() { ui_zad_dbg_forget_object(); }
  ~ZadDebug() override { ui_zad_dbg_forget_object(); }
  // Keeps only messages with the error dialog's title, in the order shown, and takes the first
  // line of each; the replace question is therefore not counted. An error without any line makes
  // at(0) throw and fails the test.
  std::vector<std::string> error_lines() const {
    std::vector<std::string> out;
    for (const host::MessageRecord& m : ui.messages())
      if (m.title == "Zad Debug Error") out.push_back(m.lines.at(0));
    return out;
  }
  // Must stay above files, which is built from it: members are constructed in declaration order.
  host::testing::SampleSession sample;
  host::testing::OutputFixture files{sample};
};

// Each press comes with one more field filled, so the messages reveal the order of the checks:
// definition file, event handler, output file. Both Post and Doc stop at the missing output file.
// Since no object was ever made, Dump and Value each add the last message, which gives six in all.
TEST_F(ZadDebug, CreateObjectChecksItsFieldsInOrder) {
  ui.expect("Zad Debug")
      .press("Create Object")
      .set("Definition File", files.post_def())
      .press("Create Object")
      .set("Event Handler File", files.post_tcl())
      .set("ZAD Subclass", "Post")
      .press("Create Object")
      .set("ZAD Subclass", "Doc")
      .press("Create Object")
      .press("Dump Object to Stdout")
      .set("Value", "x")
      .cancel();
  // The whole script is queued before this call, because the dialog runs inside it and returns
  // only once it has ended.
  UI_ZAD_DBG__create_dialog();
  EXPECT_EQ(error_lines(), (std::vector<std::string>{
                               "You must have a definition file name.",
                               "You must have a event handler file name.",
                               "You must have an output file name.",
                               "You must have an output file name.",
                               "You must first create an Object.",
                               "You must first create an Object.",
                           }));
  EXPECT_EQ(ui.dialogs().back().cue, "");
  EXPECT_EQ(ui.dialogs().back().at_show.size(), 21u);
  // The modules are initialised, in this order, even though every Create Object above failed its
  // checks.
  EXPECT_EQ(host::cam::output_modules_initialised(),
            (std::vector<std::string>{"ZAD_POST", "ZAD_DOC", "ZAD_TCL", "ZAD", "DBC"}));
}

// No subclass and no output file are set, yet creation passes. The empty Value gives the only
// error. The first two listed lines come from Start_of_Program and the third is the answer of "set
// mom_operation_name", which returns the brackets and the dollar sign unchanged, so the value was
// stored without Tcl substitution.
TEST_F(ZadDebug, ADbcObjectNeedsNoOutputFileAndIsDrivenByHand) {
  host::clear_listing();
  ui.expect("Zad Debug")
      .set("Definition File", files.post_def())
      .set("Event Handler File", files.post_tcl())
      .press("Create Object")
      .set("Name", "mom_operation_name")
      .set("Value", "")
      .set("Value", "OP [1] $x")
      .set("Do Event", "Start_of_Program")
      .set("Do Event", "Nothing_Here")
      .set("Execute A TCL Command", "set mom_operation_name")
      .set("Execute A TCL Command", "set empty {}")
      .ok();
  ui.expect("Zad Debug").cancel();
  // The capture has to be ended by GetCapturedStdout; its text is dropped here because the checks
  // look at the listing only.
  testing::internal::CaptureStdout();
  UI_ZAD_DBG__create_dialog();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(error_lines(), std::vector<std::string>{"You must have a variable value."});
  EXPECT_EQ(host::listing_lines(), (std::vector<std::string>{"%", "O0001 (SAMPLE)", "OP [1] $x"}))
      << "events and commands that answer nothing list nothing";
  EXPECT_EQ(ui.dialogs().size(), 2u) << "OK shows the dialog again";
  EXPECT_EQ(ui.dialogs().back().at_show[2].value, "") << "with empty file fields";
  EXPECT_FALSE(ui_zad_dbg_has_object()) << "Cancel deletes the object";
}

// The second press meets an emptied definition field but is answered No, so no check runs and the
// first dump still finds the object. The third press is answered Yes: the object goes first, then
// the definition check fails, and the second dump has nothing to show. OK and Back each bring the
// dialog up again, which makes three dialogs with the cancelled one.
TEST_F(ZadDebug, NoKeepsTheObjectAndYesReplacesIt) {
  ui.expect("Zad Debug")
      .set("Definition File", files.post_def())
      .set("Event Handler File", files.post_tcl())
      .set("Output File Name", "out.ptp")
      .set("ZAD Subclass", "Post")
      .press("Create Object")
      .set("Definition File", "")
      .press("Create Object")
      .answer("&No")
      .press("Dump Object to Stdout")
      .press("Create Object")
      .answer("&Yes")
      .press("Dump Object to Stdout")
      .ok();
  ui.expect("Zad Debug").back();
  ui.expect("Zad Debug").cancel();
  testing::internal::CaptureStdout();
  UI_ZAD_DBG__create_dialog();
  const std::string dumped = testing::internal::GetCapturedStdout();
  EXPECT_NE(dumped.find("ZAD object: Post"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("  output file: out.ptp"), std::string::npos);
  EXPECT_EQ(error_lines(), (std::vector<std::string>{"You must have a definition file name.",
                                                     "You must first create an Object."}))
      << "No kept the object without reading the fields; Yes dropped it before the checks";
  EXPECT_EQ(ui.dialogs().size(), 3u) << "only Cancel ends it";
}

// The first handler fails on its exec line and leaves no object behind, so the second Create
// Object needs no scripted answer to a replace question. The open command then fails with the same
// code on the object that was made.
TEST_F(ZadDebug, ErrorsOfTheObjectAreShownWithTheirCodeAndTheDialogStays) {
  const std::string bad = files.write("bad.tcl", "exec ls\n");
  ui.expect("Zad Debug")
      .set("Definition File", files.post_def())
      .set("Event Handler File", bad)
      .press("Create Object")
      .set("Event Handler File", files.post_tcl())
      .press("Create Object")
      .set("Execute A TCL Command", "open /etc/passwd")
      .cancel();
  UI_ZAD_DBG__create_dialog();
  const std::vector<std::string> errors = error_lines();
  // Stops the test here when the count is wrong, since the lines below index into the vector.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("error code 1740009"), std::string::npos) << errors[0];
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(errors[0].rfind("ERROR_raise in file: ", 0), 0u);
  EXPECT_NE(errors[1].find("error code 1740009"), std::string::npos);
}

// Unlike OK, which shows the dialog again, the end of input must leave the loop; otherwise the
// call would never return.
TEST_F(ZadDebug, TheEndOfInputCancelsTheDialogOnce) {
  ui.endOfInput();
  UI_ZAD_DBG__create_dialog();
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_FALSE(ui_zad_dbg_has_object());
}

}  // namespace
