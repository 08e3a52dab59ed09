/*
 * Runs the machine export command from its early checks through the options dialog to the call
 * into a library loaded at run time. The fixture resets what the command remembers of that
 * library, queues the dialog's answer and notes the tags of the builder and data, so each test can
 * check that both are gone and the abort lock level is back. Some tests load a probe module that
 * raises a chosen code and records what it saw; others use the real library and compare the files
 * written. Loading is attempted once, so a module directory must be chosen before the first run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cam_vmde.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/vm_export.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/loader.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host_test.hpp"
#include "modules/vm_probe.hpp"
#include "sample_setup.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
using host::MessageKind;
using Mounted = ZQS::Cam::KinematicModel::Mounted;
using ZQS::CamBuilder::VmExportBuilder;

// Also the key under which the title is translated.
constexpr const char* kTitle = "Vexmor Virtual Machine";


// Each test starts as a new process would: the simulation library not yet
// loaded, modules opened from the build's module directory (or one of the
// test stand-ins of the library), the abort lock level at its default.
class VmdeExport : public host::testing::HostTest {
 protected:
  VmdeExport() { UI_CAM_vmde_forget_library(); }
  // The command's hold on the library is dropped first, then the test's own handle, which stays
  // null in tests that do not use the probe.
  ~VmdeExport() override {
    UI_CAM_vmde_forget_library();
    if (probe_handle_) LDR_unload_image(probe_handle_);
  }

  // A failed ASSERT returns from this helper alone; the calling test runs on, already marked as
  // failed.
  void use_test_modules(const char* place) {
    ASSERT_TRUE(host::set_module_directory(std::string(CAMUI_TEST_MODULE_DIR) + "/" + place));
  }
  // The test stand-in of the library, opened by the test too (the same module
  // the command opens), to tell it what to raise and read what it saw.
  VmProbe& probe() {
    // Opened on first use and kept, so later calls reach the same probe state and do not touch the
    // module directory again.
    if (!probe_handle_) {
      use_test_modules("vm_probe");
      std::string error;
      probe_handle_ = LDR_LoadModule("camvm", 17, &error);
      // Thrown because the ASSERT macros need a void function and this one returns a reference.
      if (!probe_handle_) throw std::runtime_error(error);
    }
    // The symbol is an untyped address, so the cast holds only while the module exports the
    // function with the signature of VmProbe_fn.
    return *reinterpret_cast<VmProbe_fn>(LDR_FindSymbol(probe_handle_, "camvm_probe"))();
  }

  // Answers the options dialog with OK (after setting the directory and the
  // file name when given) and notes the builder and data it showed.
  void answer_dialog(bool ok, const std::string& directory = {}, const std::string& file = {}) {
    // Directory and file are captured by value because the callback runs later, inside the export,
    // when the arguments of this function are gone.
    ui.builder(ok, [this, directory, file](ZQS::OM::Object* object) {
      auto* builder = dynamic_cast<VmExportBuilder*>(object);
      ASSERT_NE(builder, nullptr);
      // Tags are kept instead of pointers: the command deletes both objects before it returns, and
      // a tag can still be looked up then.
      builder_tag_ = builder->GetTag();
      data_tag_ = builder->GetData()->GetTag();
      if (!directory.empty()) { EXPECT_TRUE(builder->SetOutputDirectory(directory)); }
      if (!file.empty()) { EXPECT_TRUE(builder->SetFileName(file)); }
    });
  }
  void expect_cleaned_up() {
    EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel) << "the abort lock level must be restored";
    // Without a noted tag the two lookups below would prove nothing.
    ASSERT_NE(data_tag_, 0U) << "the options dialog did not run";
    EXPECT_EQ(OM_ask_object_of_tag(data_tag_), nullptr) << "the export data was not deleted";
    EXPECT_EQ(OM_ask_object_of_tag(builder_tag_), nullptr) << "the builder was not deleted";
  }
  void expect_one_message(MessageKind kind, const std::vector<std::string>& lines) {
    // Counts all messages since ui was last replaced, so a test with several runs needs a new
    // driver between them.
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].kind, kind);
    EXPECT_EQ(ui.messages()[0].title, kTitle);
    EXPECT_EQ(ui.messages()[0].lines, lines);
  }

  host::testing::SampleSession sample;
  // Just a path; nothing creates the directory here, so finding it after a run means the export
  // made it.
  fs::path out = host::temp_directory() / "export";
  // Zero until the dialog's callback has run.
  unsigned builder_tag_ = 0;
  unsigned data_tag_ = 0;

 private:
  LDR_handle_t probe_handle_ = nullptr;
};

struct TableRow {
  int code;
  const char* text;
  bool warning;
};
// The rows are in code order without gaps, so the index is the code minus 4060000: kTable[2]
// belongs to 4060002.
constexpr TableRow kTable[] = {
    {4060000, "Unknown error", false},
    {4060001, "The CamVm library is not loaded", false},
    {4060002, "No Machine defined. A machine model must be defined for the export", false},
    {4060003, "No Operation were found. At least one operation must exist", false},
    {4060004, "Failed to create directory %s", false},
    {4060005, "Failed to write output file", false},
    {4060006, "Adjust Register in Operation %s must be between 1 and 8", false},
    {4060007, "Inconsistent Tool Orientation in Operations %s and %s", false},
    {4060008, "The following tools do not have valid parameters:", true},
    {4060009, "To output zero points an MCS must be defined with a machine component attribute", true},
    {4060010, "Blank Geometry must be specified in the Machine Tool Configurator", false},
    {4060011, "Part Geometry must be specified in the Machine Tool Configurator", true},
    {4060012, "Fixture Geometry must be specified in the Machine Tool Configurator", true},
};

// Every code the loaded library raises is shown with its registered text,
// titled "Vexmor Virtual Machine", in the dialog of its kind; the error ends
// there, with the lock level restored and the data and builder deleted.
TEST_F(VmdeExport, TheLibrarysErrorsAreShownByTheTableWithEverythingRestored) {
  // Asked before the first run, so text and kind are available without the library having been
  // loaded.
  for (const TableRow& row : kTable) {
    SCOPED_TRACE(row.code);
    EXPECT_STREQ(UI_CAM_vmde_error_text(row.code), row.text);
    EXPECT_EQ(UI_CAM_vmde_error_is_warning(row.code), row.warning);
  }
  struct Raised {
    int code;
    MessageKind kind;
    std::string line;
  };
  std::vector<Raised> raised;
  // The probe raises a bare code with no names to fill in, so rows with %s are expected to show it
  // literally.
  for (const TableRow& row : kTable)
    raised.push_back({row.code, row.warning ? MessageKind::Warning : MessageKind::Error, row.text});
  raised.push_back({4064999, MessageKind::Error, "Error 4064999"});  // in the range, without a text
  // Outside the 4060000 range, yet shown and ended here like the library's own codes instead of
  // reaching the caller.
  raised.push_back({UI_kUserAbort, MessageKind::Error, "Error 950001"});
  for (const Raised& r : raised) {
    SCOPED_TRACE(r.code);
    // The first call of probe() also selects the module directory, which has to happen before the
    // command loads the library.
    probe().raise_code = r.code;
    answer_dialog(true);
    ASSERT_NO_THROW(UI_CAM_export_vmde());
    expect_one_message(r.kind, {r.line});
    // Recorded by the probe during the export; expect_cleaned_up then checks that the default
    // level is back.
    EXPECT_EQ(probe().lock_level, 0) << "the export runs at abort lock level 0";
    // The library is handed the same data object that the dialog edited.
    EXPECT_EQ(probe().data_tag, data_tag_);
    expect_cleaned_up();
    // Drops the messages shown so far, so that the next round again expects exactly one.
    ui = host::ScriptedDriver();
  }
  // One export for each code: 13 table rows and the 2 added ones make 15.
  EXPECT_EQ(probe().exports, static_cast<int>(raised.size()));
  EXPECT_EQ(ERROR_decode(4060002), kTable[2].text);
  // The first code past the table yields null and not the "Unknown error" text, which belongs to
  // 4060000 itself.
  EXPECT_EQ(UI_CAM_vmde_error_text(4060013), nullptr);
}

// Any other error goes on to the caller, a standard exception as the host's
// severe error stamped with the place; both restore and delete as well.
TEST_F(VmdeExport, OtherErrorsGoOnToTheCallerAfterRestoring) {
  // The host's own setup error must arrive with its code and severity unchanged; the standard
  // exception arrives converted, with the severe code.
  const struct {
    int raise;
    int code;
    bool severe;
  } cases[] = {{CAM_kSetupError, CAM_kSetupError, false}, {VmProbe::kStandardException, host::kSevereErrorCode, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raise);
    probe().raise_code = c.raise;
    answer_dialog(true);
    try {
      UI_CAM_export_vmde();
      ADD_FAILURE() << "the error did not reach the caller";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.severe(), c.severe);
      // Both kinds carry a source file by the time they arrive.
      EXPECT_FALSE(e.file().empty());
    }
    EXPECT_TRUE(ui.messages().empty());
    expect_cleaned_up();
  }
}

TEST_F(VmdeExport, AFailedLoadIsAttemptedOnceAndReportedEachRun) {
  use_test_modules("empty");
  ASSERT_NO_THROW(UI_CAM_export_vmde());
  // Taken after the first run, so the comparison below shows whether the second run registers
  // again.
  const int registrations = host::decoder_registration_calls();
  // The library is there now, but this process tried already.
  ASSERT_TRUE(host::set_module_directory(host::testing::module_dir()));
  // Title and text are translated when shown.
  host::set_translation(kTitle, "Machine virtuelle");
  // Set between the two runs: the first message stays in the source language and the second is
  // translated, so the registered text itself is untranslated.
  host::set_translation("The CamVm library is not loaded", "Bibliotheque absente");
  UI_CAM_export_vmde();
  EXPECT_EQ(host::decoder_registration_calls(), registrations) << "the error table is registered once";
  // Two runs, one request: the failed attempt is remembered and not repeated even though the
  // library could now be found.
  EXPECT_EQ(host::module_requests(), std::vector<std::string>{"camvm"});
  ASSERT_EQ(ui.messages().size(), 2U);
  EXPECT_EQ(ui.messages()[0].title, kTitle);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"The CamVm library is not loaded"});
  EXPECT_EQ(ui.messages()[1].title, "Machine virtuelle");
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"Bibliotheque absente"});
  for (const auto& message : ui.messages()) EXPECT_EQ(message.kind, MessageKind::Error);
  // The missing library is reported before the options dialog would open.
  EXPECT_TRUE(ui.builders().empty());
}

TEST_F(VmdeExport, ALibraryWithoutAnEntryPointCountsAsNotLoaded) {
  use_test_modules("vm_partial");
  // Two runs give two messages but one load request, just as for a module that is not found.
  for (int run = 0; run < 2; ++run) ASSERT_NO_THROW(UI_CAM_export_vmde());  // its entry points raise if used
  EXPECT_EQ(host::module_requests().size(), 1U);
  ASSERT_EQ(ui.messages().size(), 2U);
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"The CamVm library is not loaded"});
  EXPECT_TRUE(ui.builders().empty());
}

// Setups made for the checks before the dialog: with or without a machine,
// and with groups nested in the program order view.
class VmdeSetups : public VmdeExport {
 protected:
  VmdeSetups() { SETUP_set_current_setup(&setup); }
  // The setup is a member of this class and is destroyed right after this body, so the current
  // setup must point elsewhere by then. The sample belongs to the base class and is still alive.
  ~VmdeSetups() override { SETUP_set_current_setup(&sample.setup()); }
  // Returns the innermost of three nested groups, so an operation put there is found only by a
  // search that goes down all levels.
  PARAM* nested_program() {
    PARAM* outer = setup.create_group(CAM_CLASS_NCTASK, "OUTER");
    PARAM* middle = setup.create_group(CAM_CLASS_NCTASK, "MIDDLE", outer);
    return setup.create_group(CAM_CLASS_NCTASK, "INNER", middle);
  }
  // The component matters because a model without one counts as no machine; the three mountings
  // keep the geometry errors and warnings out of the way.
  void give_machine() {
    auto& machine = setup.create_kinematics();
    machine.add_component("BASE");
    machine.set_mounted_geometry(Mounted::Blank, {sample.part().body});
    machine.set_mounted_geometry(Mounted::Part, {sample.part().body});
    machine.set_mounted_geometry(Mounted::Fixture, {sample.part().top});
  }
  SETUP setup;
};

TEST_F(VmdeSetups, NoMachineModelIsReported) {
  PARAM* program = nested_program();
  // Gives the setup an operation, so the missing machine is the only thing left to report.
  setup.create_operation(CAM_CLASS_OLDOPR, "OP", program, nullptr, nullptr, nullptr);
  UI_CAM_export_vmde();           // no model at all
  setup.create_kinematics();      // a model without components
  UI_CAM_export_vmde();
  ASSERT_EQ(ui.messages().size(), 2U);
  for (const auto& message : ui.messages()) {
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_EQ(message.lines[0], "No Machine defined. A machine model must be defined for the export");
  }
  EXPECT_TRUE(ui.builders().empty());
}

TEST_F(VmdeSetups, GroupsWithoutOperationsAreReportedAndNestedOperationsAreExported) {
  give_machine();
  PARAM* inner = nested_program();
  // The program groups exist but are empty; groups alone do not count as something to export.
  UI_CAM_export_vmde();
  expect_one_message(MessageKind::Error, {"No Operation were found. At least one operation must exist"});
  EXPECT_TRUE(ui.builders().empty());

  setup.create_operation(CAM_CLASS_OLDOPR, "DEEP_OP", inner, nullptr, nullptr, nullptr);
  ui = host::ScriptedDriver();
  answer_dialog(true, out.string(), "nested.xml");
  UI_CAM_export_vmde();
  EXPECT_TRUE(ui.messages().empty());
  const std::string text = host::testing::read_text_file(out / "nested.xml");
  EXPECT_NE(text.find("<operations count=\"1\">"), std::string::npos) << text;
  // The program is the direct parent INNER, not the outermost group, and an operation created
  // without a tool gets an empty attribute.
  EXPECT_NE(text.find("<operation name=\"DEEP_OP\" program=\"INNER\" tool=\"\"/>"), std::string::npos) << text;
  expect_cleaned_up();
}

TEST_F(VmdeExport, CancelExportsNothingAndShowsNothing) {
  answer_dialog(false, out.string());
  UI_CAM_export_vmde();
  ASSERT_EQ(ui.builders().size(), 1U);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::VmExport");
  EXPECT_EQ(ui.builders()[0].answer, UIFW_ANSWER_CANCEL);
  EXPECT_TRUE(ui.messages().empty());
  // The directory was entered in the dialog before the cancel, so this shows that entering it
  // creates nothing.
  EXPECT_FALSE(fs::exists(out));
  expect_cleaned_up();

  // The same through the probe: its export never runs.
  probe().raise_code = 4060005;
  answer_dialog(false);
  UI_CAM_export_vmde();
  EXPECT_EQ(probe().exports, 0);
  EXPECT_TRUE(ui.messages().empty());
}

// The host's simulation library, for real: what it writes, and the errors it
// raises for real conditions, shown by the command.
TEST_F(VmdeExport, TheSimulationLibraryWritesTheExportOrRaisesItsErrors) {
  auto& machine = *sample.setup().kinematics();
  // An ordinary file used as a parent directory, which makes creating "sub" below it fail.
  const fs::path blocker = host::temp_directory() / "a_file";
  host::write_file_atomically(blocker, "not a directory");
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string directory;  // chosen in the dialog
    const char* file;
    // Not looked at when lines is empty, as in the first row.
    MessageKind kind;
    std::vector<std::string> lines;  // of the one message; empty: none
    // Warnings come after the file has been written, errors leave no file.
    bool written;
  };
  const std::string fixture_missing = "Fixture Geometry must be specified in the Machine Tool Configurator";
  const Case cases[] = {
      {"complete", [&] { machine.set_mounted_geometry(Mounted::Fixture, {sample.part().top}); }, out.string(),
       "complete.xml", MessageKind::Error, {}, true},
      {"no fixture: a warning after writing", [&] { machine.set_mounted_geometry(Mounted::Fixture, {}); },
       out.string(), "warned.xml", MessageKind::Warning, {fixture_missing}, true},
      {"a tool without a diameter: a warning naming it",
       [&] { sample.objects().mill_d12->set_real(PARAM_ATT_TOOL_DIAMETER, 0.0); }, out.string(), "tools.xml",
       MessageKind::Warning, {"The following tools do not have valid parameters:", "  MILL_D12"}, true},
      {"no blank", [&] { machine.set_mounted_geometry(Mounted::Blank, {}); }, out.string(), "blank.xml",
       MessageKind::Error, {"Blank Geometry must be specified in the Machine Tool Configurator"}, false},
      {"a directory that cannot be made", [] {}, (blocker / "sub").string(), "dir.xml", MessageKind::Error,
       {"Failed to create directory " + (blocker / "sub").string()}, false},
      {"a file that cannot be written", [&] { fs::create_directories(out / "taken.xml"); }, out.string(),
       "taken.xml", MessageKind::Error, {"Failed to write output file"}, false},
      {"the user stops it", [] { host::request_user_abort(true); }, out.string(), "stopped.xml",
       MessageKind::Error, {"Export stopped by the user"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui = host::ScriptedDriver();
    // All rows share one machine and one tool, so everything is made complete again before
    // prepare() spoils one thing. Otherwise the fixture removed in the second row would add its
    // warning to the third.
    machine.set_mounted_geometry(Mounted::Blank, {sample.part().body});
    machine.set_mounted_geometry(Mounted::Fixture, {sample.part().top});
    sample.objects().mill_d12->set_real(PARAM_ATT_TOOL_DIAMETER, 12.0);
    c.prepare();
    answer_dialog(true, c.directory, c.file);
    ASSERT_NO_THROW(UI_CAM_export_vmde());
    // The request outlives the export and would otherwise stop whatever runs next.
    host::request_user_abort(false);
    if (c.lines.empty()) {
      EXPECT_TRUE(ui.messages().empty());
    } else {
      expect_one_message(c.kind, c.lines);
    }
    const fs::path file = fs::path(c.directory) / c.file;
    // Asks for a regular file because in the "taken.xml" row a directory of that name exists and
    // must not count as output.
    EXPECT_EQ(fs::is_regular_file(file), c.written);
    expect_cleaned_up();
  }
  const std::string text = host::testing::read_text_file(out / "complete.xml");
  // Compared as a whole, so the order of components and operations and the indentation are part of
  // what is checked.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vm_export>\n"
            "  <machine root=\"MACHINE_BASE\">\n"
            "    <component name=\"MACHINE_BASE\"/>\n"
            "    <component name=\"SPINDLE\" parent=\"MACHINE_BASE\"/>\n"
            "    <component name=\"MILL_D12\" parent=\"SPINDLE\" object=\"MILL_D12\"/>\n"
            "  </machine>\n"
            "  <workholding blank=\"1\" part=\"1\" fixture=\"1\"/>\n"
            "  <operations count=\"3\">\n"
            "    <operation name=\"CAVITY_MILL\" program=\"PROGRAM\" tool=\"MILL_D12\"/>\n"
            "    <operation name=\"FLOOR_FINISH\" program=\"PROGRAM\" tool=\"MILL_D12\"/>\n"
            "    <operation name=\"DRILLING\" program=\"PROGRAM\" tool=\"DRILL_D6\"/>\n"
            "  </operations>\n</vm_export>\n");
}

TEST_F(VmdeExport, DefaultsComeFromTheLibraryAndNamesAreEscaped) {
  // Supplies the default directory; the dialog callback below sets none.
  host::ScopedEnv directory("ZQII_CAM_VM_EXPORT_DIR", out.string());
  // Avoids the missing-fixture warning, since the test expects no message.
  sample.setup().kinematics()->set_mounted_geometry(Mounted::Fixture, {sample.part().top});
  sample.objects().cavity_mill->set_name("A<B>&\"C'");
  ui.builder(true, [](ZQS::OM::Object* object) {
    auto* builder = dynamic_cast<VmExportBuilder*>(object);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetFileName(), "machine_export.xml");
    // The refused name must leave the default in place; the export is read from machine_export.xml
    // afterwards.
    EXPECT_FALSE(builder->SetFileName("../elsewhere.xml")) << "a file name with a directory part";
  });
  UI_CAM_export_vmde();
  EXPECT_TRUE(ui.messages().empty());
  const std::string text = host::testing::read_text_file(out / "machine_export.xml");
  // Written through the host's XML document: markup characters escaped, the
  // apostrophe left as it is inside a double-quoted value.
  EXPECT_NE(text.find("name=\"A&lt;B&gt;&amp;&quot;C'\""), std::string::npos) << text;
  // This is where "../elsewhere.xml" would have led, as the output directory lies directly below
  // the temporary one.
  EXPECT_FALSE(fs::exists(host::temp_directory() / "elsewhere.xml"));
}

}  // namespace
