// The output dialog beside the operation navigator: the objects selected
// there are written, and with an output class a program group the user
// selects while the dialog is up names the output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_output/ui_zad.hpp"
#include "events_output/ui_zad_internal.hpp"
#include "host/cam/output_manager.hpp"
#include "host/strings.hpp"
#include "navigator/navigator_fixture.hpp"
#include "output_fixture.hpp"
#include "platform/text.hpp"

namespace {

// The output callback has no argument for caller data, so the names it sees are collected in this
// shared vector. It lives for the whole program, and the fixture clears it before each test.
std::vector<std::string>& written_objects() {
  static std::vector<std::string> names;
  return names;
}
// Follows the ring from first along next until null and adds each object's name in that order; a
// null ring adds nothing. The cast requires every app_data to point to a PARAM.
void record_objects(RING_header_s* objects, const char*, const char*, const char*, int, int, int) {
  for (RING_node_s* node = objects ? objects->first : nullptr; node; node = node->next)
    written_objects().push_back(static_cast<PARAM*>(node->app_data)->name());
}

class ZadNavigator : public navigator_testing::NavigatorTest {
 protected:
  // Statics of the dialog and the recorded names both outlive a test, so both are reset here.
  ZadNavigator() {
    ui_zad_forget_statics();
    written_objects().clear();
  }
  // The record starts zeroed, so fields not set below are zero or empty. Each copy is bounded by
  // the size of its own array. The output file has no extension, which lets a test see when one is
  // added.
  doc_dialog_param record() const {
    doc_dialog_param r{};
    platform::copy_bounded(r.template_file, sizeof r.template_file, files.template_file());
    platform::copy_bounded(r.title, sizeof r.title, "Output");
    platform::copy_bounded(r.default_extension, sizeof r.default_extension, ".ptp");
    platform::copy_bounded(r.output_file, sizeof r.output_file, (files.dir() / "prog").string());
    platform::copy_bounded(r.base_name, sizeof r.base_name, (files.dir() / "prog").string());
    return r;
  }
  host::testing::OutputFixture files{sample};
};

// The selection is made before the dialog opens, and OK hands it to record_objects in the order it
// was selected.
TEST_F(ZadNavigator, TheNavigatorsSelectionIsWritten) {
  select_in_view(0, {objects().floor_finish, objects().cavity_mill});
  doc_dialog_param r = record();
  int index = 0;
  ui.expect("Output").ok();
  UI_ZAD_create_doc_dialog(&r, nullptr, nullptr, record_objects, nullptr, &index, UI_SETUP_OUTPUT_POST_OBJECTS);
  EXPECT_EQ(written_objects(), (std::vector<std::string>{"FLOOR_FINISH", "CAVITY_MILL"}))
      << "as the navigator gives its selection";
}

// The same clicks run twice. Without an output class the file field keeps its path; with one,
// PROGRAM becomes "program.ptp", and the later click on CAVITY_MILL leaves that name in place.
TEST_F(ZadNavigator, SelectingAProgramGroupNamesTheFileWithAnOutputClass) {
  ASSERT_EQ(UI_ONT_show(ont), 0);
  select_in_view(0, {objects().cavity_mill});
  for (const bool output_class : {false, true}) {
    SCOPED_TRACE(output_class ? "with an output class" : "without");
    host::cam::set_session_dbc(false, output_class);
    doc_dialog_param r = record();
    int index = 0;
    ui.expect("Output");
    // The clicks are queued between the expected dialog and its cancel, so they happen while the
    // dialog is up.
    ui.script("click PROGRAM\nclick CAVITY_MILL");
    ui.cancel();
    UI_ZAD_create_doc_dialog(&r, nullptr, nullptr, record_objects, nullptr, &index, UI_SETUP_OUTPUT_POSTPROCESS);
    const std::string shown = ui.dialogs().back().at_close[7].value;
    if (output_class) {
      EXPECT_EQ(shown, "program.ptp") << "the group's name in lower case with the default extension";
      // The new name reaches the caller's record although the dialog was cancelled.
      EXPECT_STREQ(r.output_file, "program.ptp");
    } else {
      EXPECT_EQ(shown, (files.dir() / "prog").string());
    }
  }
  // The dialog took its callback back when it closed: selecting now changes nothing.
  ui.act("click PROGRAM");
}

}  // namespace
