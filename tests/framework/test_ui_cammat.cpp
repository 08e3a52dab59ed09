// Material records picked from the session's Tcl-backed libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/ui_cammat.hpp"
#include "host/cam/library.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/pool.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the cutter and part material pickers through the same tests, driven by a table of what
// differs between them. A test queues the user's answer or arranges a library failure first, then
// calls the picker, which returns a reference string or null. The dialogs and messages recorded by
// the driver are then checked, and the help stack must be empty again after each call. A returned
// string belongs to the caller and is released with SM_free, which this deleter does.
struct FreeString {
  void operator()(char* text) const { SM_free(text); }
};
using Reference = std::unique_ptr<char, FreeString>;

// What differs between the two pickers.
struct Picker {
  char* (*pick)();
  // Tells the error cases which interpreter to disturb, and supplies the library name expected in
  // the message.
  CAM_library library;
  const char* help_context;
  const char* error_title;
  // The whole row as the dialog lists it. The picker returns only its first column, so "TMC0_00022
  // CARBIDE TIN  ..." gives "TMC0_00022".
  const char* shown_row;
  const char* reference;
};
const Picker kPickers[] = {
    {UI_CAMMAT_get_cutter_libref, CAM_library::tool_material, "UI_CAM_LIB_TOOLMAT_RESULT",
     "Error retrieving Tool Material", "TMC0_00022  CARBIDE TIN  TiN coated carbide", "TMC0_00022"},
    {UI_CAMMAT_get_part_libref, CAM_library::part_material, "UI_CAM_LIB_PARTMAT_RESULT",
     "Error retrieving Part Material", "MAT0_00003  STAINLESS 304  Austenitic stainless steel", "MAT0_00003"},
};

class MaterialPickerTest : public host::testing::HostTest {
 protected:
  MaterialPickerTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("cammat_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~MaterialPickerTest() override {
    ZID_arssion_set_current(nullptr);
    fs::remove_all(dir);
  }

  ZID_arssion session;
  fs::path dir;
};

TEST_F(MaterialPickerTest, TheChosenRecordsReferenceComesBackUnderItsHelpContext) {
  for (const auto& p : kPickers) {
    // The driver keeps the dialogs of earlier passes, so the check is for one more than before.
    const std::size_t before = ui.dialogs().size();
    // The answer is queued before the call because the picker returns only once its dialog has
    // ended.
    ui.set("Records", p.shown_row).ok();
    // Takes ownership at once, so the string is freed even when an ASSERT below leaves the test
    // early.
    Reference chosen(p.pick());
    ASSERT_NE(chosen, nullptr) << p.help_context;
    EXPECT_STREQ(chosen.get(), p.reference);
    ASSERT_EQ(ui.dialogs().size(), before + 1);
    const auto& d = ui.dialogs().back();
    EXPECT_EQ(d.cue, "Please select the record  you want to use");
    EXPECT_EQ(d.help_context, p.help_context);
    ASSERT_NE(d.shown("Records"), nullptr);
    // The context was in force while the dialog was up and must be popped by the time the picker
    // returns.
    EXPECT_TRUE(host::help_stack().empty());
  }
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MaterialPickerTest, CancelGivesNothingAndLeavesNoHelpContext) {
  for (const auto& p : kPickers) {
    ui.cancel();
    // A null result leaves nothing to free, so the raw pointer is compared directly.
    EXPECT_EQ(p.pick(), nullptr) << p.help_context;
    EXPECT_EQ(ui.dialogs().back().help_context, p.help_context);
    EXPECT_TRUE(host::help_stack().empty());
    ui.ok();  // OK with no record chosen
    EXPECT_EQ(p.pick(), nullptr) << p.help_context;
  }
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MaterialPickerTest, LibraryErrorsAreShownUnderEachPickersTitleAndGiveNothing) {
  const std::string broken = (dir / "broken.dat").string();
  std::ofstream(broken) << "# materials\nM1 one\nM2 {two\n";
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture. The session, library and file path
    // are passed in instead.
    void (*arrange)(ZID_arssion& session, CAM_library library, const std::string& broken);
    std::vector<std::string> lines;  // "%f" stands for the broken file's name
  };
  const Case cases[] = {
      {"broken record file",
       [](ZID_arssion& s, CAM_library library, const std::string& file) {
         host::cam::open_library_interpreter(&s, library).set_record_file(file);
       },
       {"The library record file is not valid", "%f line 3: unmatched open brace in list"}},
      {"library that fails to open",
       [](ZID_arssion& s, CAM_library library, const std::string&) {
         host::cam::open_library_interpreter(&s, library).fail_next_open(LIB_kNoDatabase);
       },
       {"The library database cannot be opened"}},
      {"no CAM session",
       [](ZID_arssion&, CAM_library, const std::string&) { ZID_arssion_set_current(nullptr); },
       {"The library database cannot be opened", "the CAM session has no %l library"}},
  };
  for (const auto& c : cases) {
    for (const auto& p : kPickers) {
      // The last case clears the current session, so it is installed again on every pass, before
      // the sample libraries are reopened and the next failure is arranged.
      ZID_arssion_set_current(&session);
      host::testing::open_sample_libraries(&session);
      c.arrange(session, p.library, broken);
      const std::size_t messages = ui.messages().size();
      EXPECT_EQ(p.pick(), nullptr) << c.what;
      EXPECT_TRUE(host::help_stack().empty()) << c.what;
      ASSERT_EQ(ui.messages().size(), messages + 1) << c.what;
      const auto& m = ui.messages().back();
      EXPECT_EQ(m.kind, host::MessageKind::Error);
      EXPECT_EQ(m.title, p.error_title) << c.what;
      // A copy, because the placeholders are filled in differently for each picker and the case's
      // own lines are used again.
      std::vector<std::string> expected = c.lines;
      for (auto& line : expected) {
        if (auto at = line.find("%f"); at != std::string::npos) line.replace(at, 2, broken);
        // "%l" becomes the library's name. Lines without a placeholder stay as they are.
        if (auto at = line.find("%l"); at != std::string::npos) line.replace(at, 2, CAM_library_name(p.library));
      }
      EXPECT_EQ(m.lines, expected) << c.what;
    }
  }
  // In all three cases the failure is reported before a record dialog is opened.
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace
