// The machining-data editor and its record dialogs: the speeds and feeds
// the record dialog computes in both unit systems, its checks, the plain
// dialogs, the seven pages' commands, the filter, Apply and OK, and a
// library update that fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "sample_tool_library.hpp"
#include "sandbox.hpp"
#include "tools/ui_mcd_editor.hpp"
#include "tools/ui_mcd_modify.hpp"
#include "tools/ui_mcd_store.hpp"

namespace mcd_editor_test {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// The scripts queued with ui.expect and the lookups through host::find_open_dialog both use these
// titles, so each must equal the dialog's own title exactly.
constexpr const char* kEditor = "Edit Machining Data Libraries";
constexpr const char* kRecord = "Edit Machining Data Record";

// Reads in binary so that two results compare byte for byte, with no line-end translation. A file
// that cannot be opened gives an empty string rather than an error.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tests share this fixture in two ways. Some call load() and then open one record dialog
// directly; others run UI_MCD_edit_mach_data, which builds and removes the store itself. Either
// way the script is queued first and plays while the dialog call blocks.
class McdEditorTest : public host::testing::HostTest {
 protected:
  McdEditorTest() {
    ZID_arssion_set_current(&session);
    host::testing::use_sample_data_libraries(dir());
    host::set_part_units(PART_UNITS_INCH);
  }
  // This body runs before the members are destroyed, so the current-session pointer is cleared
  // while session still exists. The store is deleted here for tests that called load(); after an
  // editor run there is none left, and the call is made all the same.
  ~McdEditorTest() override {
    ui_mcd_delete_store();
    ZID_arssion_set_current(nullptr);
  }
  fs::path dir() const { return sandbox.root() / "mcd"; }
  fs::path file(const char* name) const { return dir() / name; }

  // The ASSERT macros need a void function, and a fatal failure returns from load() only: the
  // calling test carries on with its next line.
  void load() {
    ASSERT_EQ(ui_mcd_create_store(), 1);
    ASSERT_TRUE(ui_mcd_load_all());
  }
  // Dereferences the global store, so it is valid only after load() and before the store is
  // deleted.
  UI_MCD_store_s& store() { return *ui_mcd_store(); }
  // Searches the groups in order and returns the record itself, not a copy, so an edit through a
  // dialog shows in the reference. A missing reference throws with its name instead of handing
  // back a null to dereference.
  UI_MCD_record_s& record(const char* libref) {
    for (UI_MCD_group_s* group : store().groups)
      for (UI_MCD_record_s* r : group->records)
        if (r->libref == libref) return *r;
    throw std::runtime_error(std::string("no record ") + libref);
  }

  // The widget of the dialog that is up, read while it waits.
  static const host::Widget& widget(const char* title, int index) {
    // The lookup succeeds only while the dialog is up, so this belongs inside a run step. Tests
    // copy the values they need into locals there and check them once the dialog call has
    // returned.
    host::DialogSession* dialog = host::find_open_dialog(title);
    if (!dialog) throw std::runtime_error(std::string("no dialog ") + title);
    return dialog->widget(index);
  }
  // Asks whether one button of the editor's widget 45 is enabled. There is no null check as in
  // widget(), so call it only while the editor is up.
  static bool command_on(int button) {
    return host::find_open_dialog(kEditor)->optionSensitive(45, button);
  }
  // Valid only inside a run step of the editor, while UI_MCD_edit_mach_data is still on the stack.
  UI_MCD_editor_s& editor() { return *ui_mcd_running_editor(); }

  host::testing::Sandbox sandbox;
  ZID_arssion session;
};

TEST(McdFormulaTest, SpindleSpeedSurfaceSpeedAndFeedsFollowTheFormulas) {
  struct Row {
    const char* what;
    double got;
    double expected;
  };
  // 12 * 300 / (pi * 0.5) is 2291.83, and 1000 * 91.44 / (pi * 12.7) is the same, so both expect
  // the rounded 2292. In the feed functions a first argument of 0 means per minute and 1 per
  // revolution: 4 * 0.002 * 2292 = 18.336 against 4 * 0.002 = 0.008. The 1e300 row overflows even
  // a double, so the bound must be applied before any conversion to int.
  const Row rows[] = {
      {"inches, 0.5 in, 300 SFM", ui_mcd_spindle_speed(12, 300, 0.5), 2292},
      {"millimetres, 12.7 mm, 91.44 SMM", ui_mcd_spindle_speed(1000, 91.44, 12.7), 2292},
      {"diameter 0 divides by nothing", ui_mcd_spindle_speed(12, 300, 0), 0},
      {"a speed beyond an int is held at its bound", ui_mcd_spindle_speed(1000, 1e300, 1e-300), INT_MAX},
      {"spindle 0 gives surface speed 0", ui_mcd_surface_speed(12, 0.5, 0), 0},
      {"4 flutes, 0.002, 2292 rpm per minute", ui_mcd_cut_feed_rate(0, 4, 0.002, 2292), 18.336},
      {"per revolution", ui_mcd_cut_feed_rate(1, 4, 0.002, 2292), 0.008},
      {"spindle 0 gives feed 0 per minute", ui_mcd_cut_feed_rate(0, 4, 0.002, 0), 0},
      {"ipr keeps 18.336 and gives 4.584", ui_mcd_feed_per_tooth(1, 4, 18.336, 2292), 4.584},
      {"per minute back", ui_mcd_feed_per_tooth(0, 4, 18.336, 2292), 0.002},
      {"no flutes: 0", ui_mcd_feed_per_tooth(0, 0, 18.336, 2292), 0},
      {"no spindle per minute: 0", ui_mcd_feed_per_tooth(0, 4, 18.336, 0), 0},
  };
  // With a tolerance of 1e-9 an unrounded spindle speed of 2291.83 would fail. The row's text goes
  // into the message because all rows fail on this same line.
  for (const Row& row : rows) EXPECT_NEAR(row.got, row.expected, 1e-9) << row.what;
}

TEST_F(McdEditorTest, TheRecordDialogComputesBothWaysAndSwitchesUnits) {
  load();
  UI_MCD_record_s& r = record("THSO_00001");
  // A copy is needed because r refers to the live record, which the dialog could change.
  const UI_MCD_record_s before = r;
  double spindle = 0, rate = 0, tooth = 0, rate_ipr = 0, diameter_mm = 0, speed_zero = 0, rate_zero = 0;
  std::string speed_label;
  std::vector<std::string> cut_units;
  // Nothing runs here: the steps are queued and play inside ui_mcd_edit_record below. Their order
  // matters, as each run step reads what the set steps before it made the dialog compute.
  ui.expect(kRecord)
      .set("Diameter", "0.5")
      .set("Surface Speed - SFM", "300")
      .run("spindle", [&] { spindle = widget(kRecord, 8).real_value; })
      .set("Number of Flutes", "4")
      .set("Feed per Tooth", "0.002")
      .run("rate", [&] { rate = widget(kRecord, 10).real_value; })
      .set("Cut Units", "ipr")
      .run("tooth", [&] {
        // Changing to ipr keeps the number in the feed rate and recomputes the feed per tooth from
        // it: 18.336 / 4 flutes = 4.584.
        tooth = widget(kRecord, 9).real_value;
        rate_ipr = widget(kRecord, 10).real_value;
      })
      .set("Input Units", "Millimeters")
      .run("metric", [&] {
        // The switch converts the value in place, 0.5 * 25.4 = 12.7, and replaces the Cut Units
        // choices with the metric pair.
        diameter_mm = widget(kRecord, 2).real_value;
        speed_label = widget(kRecord, 7).label;
        cut_units = MT_ask_option_menu_options(host::find_open_dialog(kRecord), 11);
      })
      .set("Cut Units", "mmpm")
      .set("Spindle Speed", "0")
      .run("zero", [&] {
        // Cut Units was put to mmpm first because a per-revolution rate is flutes times feed per
        // tooth and would not drop to 0 with the spindle.
        speed_zero = widget(kRecord, 7).real_value;
        rate_zero = widget(kRecord, 10).real_value;
      })
      .cancel();
  int units = 0;
  EXPECT_EQ(ui_mcd_edit_record(&r, nullptr, UI_MCD_kModeNormal, &units), UI_CAM_kAnswerCancel);
  EXPECT_EQ(spindle, 2292);
  EXPECT_NEAR(rate, 18.336, 1e-9);
  EXPECT_NEAR(tooth, 4.584, 1e-9);
  EXPECT_NEAR(rate_ipr, 18.336, 1e-9);
  EXPECT_NEAR(diameter_mm, 12.7, 1e-9);
  EXPECT_EQ(speed_label, "Surface Speed - SMM");
  EXPECT_THAT(cut_units, ElementsAre("mmpm", "mmpr"));
  EXPECT_EQ(speed_zero, 0);
  EXPECT_EQ(rate_zero, 0);
  // Cancel: nothing reached the record or the caller's units.
  EXPECT_EQ(r.reals, before.reals);
  // The dialog was in millimetres when cancelled, yet the caller's 0 for inches must survive.
  EXPECT_EQ(units, 0);
  // The label matches the units the dialog opens in.
  EXPECT_EQ(ui.dialogs()[0].at_show[7].label, "Surface Speed - SFM");
}

TEST_F(McdEditorTest, OkStoresTheTwinsAndUnitsAndCutUnitsPersists) {
  load();
  UI_MCD_record_s& r = record("THSO_00001");
  // Only the metric diameter is typed; its inch twin is derived, 10 / 25.4 = 0.393701. The
  // untouched length of 2 inches must still come out as 50.800000.
  ui.expect(kRecord).set("Input Units", "Millimeters").set("Diameter", "10").set("Cut Units", "mmpr").ok();
  int units = 0;
  EXPECT_EQ(ui_mcd_edit_record(&r, nullptr, UI_MCD_kModeNormal, &units), MT_ANSWER_OK);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(r.reals[UI_MCD_DIAM_MM], "10.000000");
  EXPECT_EQ(r.reals[UI_MCD_DIAM_IN], "0.393701");
  EXPECT_EQ(r.reals[UI_MCD_LENGTH_MM], "50.800000");
  EXPECT_EQ(r.percents[0], "   100");
  // The next dialog opens with the last Cut Units.
  ui.expect(kRecord).cancel();
  // units is now 1 from the previous OK, so this dialog opens in millimetres. Cut Units is not
  // passed in, which means the remembered value has to come from the dialog code itself.
  ui_mcd_edit_record(&r, nullptr, UI_MCD_kModeNormal, &units);
  EXPECT_EQ(ui.dialogs()[1].at_show[11].value, "mmpr");
  // An unchanged OK writes the same texts.
  const UI_MCD_record_s same = r;
  // Guards against drift between the twins. Recomputing millimetres from the rounded inch text
  // would give 0.393701 * 25.4 = 10.000005 instead of 10.000000.
  ui.expect(kRecord).ok();
  ui_mcd_edit_record(&r, nullptr, UI_MCD_kModeNormal, &units);
  EXPECT_EQ(r.reals, same.reals);
  EXPECT_EQ(r.percents, same.percents);
  EXPECT_EQ(r.libref, same.libref);
}

TEST_F(McdEditorTest, TheRecordDialogRefusesATakenReferenceAndValuesNotAboveZero) {
  load();
  UI_MCD_record_s& r = record("THSO_00001");
  // A refused OK leaves the dialog open, so one script can go through both refusals and then
  // succeed. The taken reference is refused first, then the zero cut depth, and the third OK is
  // accepted.
  ui.expect(kRecord)
      .set("Library Reference", "THSO_00002")
      .set("Diameter", "0.75")
      .ok()
      .run("restored", [&] {
        EXPECT_EQ(widget(kRecord, 0).text, "THSO_00001");
        // The diameter's change was taken by its own callback: it stays.
        EXPECT_EQ(widget(kRecord, 2).real_value, 0.75);
      })
      .set("Cut Depth", "0")
      .ok()
      .set("Cut Depth", "0.2")
      .ok();
  int units = 0;
  EXPECT_EQ(ui_mcd_edit_record(&r, nullptr, UI_MCD_kModeNormal, &units), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Input Validation");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("Library Reference:", "The value entered is not unique.", "", "Please enter a new value"));
  EXPECT_THAT(ui.messages()[1].lines,
              ElementsAre("Machining Data:", "Tool Diameter, Tool Length, Cut Depth and",
                          "Stepover values must be greater than zero.", "", "Please correct data."));
  // One refusal for each message; the last OK adds none.
  EXPECT_EQ(ui.dialogs()[0].refusals, 2);
  EXPECT_EQ(r.libref, "THSO_00001");
  EXPECT_EQ(r.reals[UI_MCD_DEPTH_IN], "0.200000");
  EXPECT_EQ(r.reals[UI_MCD_DIAM_IN], "0.750000");
}

TEST_F(McdEditorTest, ToolModeTakesTheToolsSizeAndHidesIt) {
  load();
  TLIB_record_s tool;
  tool.libref = "MILL_INCH_10";
  tool.class_name = "MILLING";
  tool.diameter = 254.0;  // millimetres: 10 in the inch library
  tool.units = 1;
  // The dialog looks the tool up by its reference, so the tool must be in the library, with its
  // cutting values, before the dialog opens.
  host::cam::tool_library_records().push_back(tool);
  host::cam::set_tool_cutting_values("MILL_INCH_10", 3.0, 4);
  // The new record is given nothing but the tool's reference, so the sizes checked at the end can
  // only have come from the tool.
  UI_MCD_record_s* r = ui_mcd_new_record(false);
  r->libref = "MILL_INCH_10";
  // Diameter and length are hidden in this mode and cannot be typed, but cut depth and stepover
  // still have to be above zero: the first OK is refused for the 0.
  ui.expect(kRecord).set("Cut Depth", "0").set("Stepover", "0.1").ok().set("Cut Depth", "0.1").ok();
  int units = 0;
  EXPECT_EQ(ui_mcd_edit_record(r, nullptr, UI_MCD_kModeTool, &units), MT_ANSWER_OK);
  const host::DialogRecord& shown = ui.dialogs()[0];
  EXPECT_FALSE(shown.at_show[2].visible);
  EXPECT_FALSE(shown.at_show[3].visible);
  EXPECT_FALSE(shown.at_show[0].editable);
  EXPECT_EQ(shown.at_show[12].value, "4");
  EXPECT_EQ(shown.refusals, 1);
  // The tool's 254.0 mm becomes 10 inches, while its cutting length of 3.0 is taken as inches and
  // stored as 76.2 mm.
  EXPECT_EQ(r->reals[UI_MCD_DIAM_IN], "10.000000");
  EXPECT_EQ(r->reals[UI_MCD_DIAM_MM], "254.000000");
  EXPECT_EQ(r->reals[UI_MCD_LENGTH_MM], "76.200000");
}

TEST_F(McdEditorTest, ThePlainDialogsCheckTheReferenceAndTheMachineDialogEditsOnlyTheRigidity) {
  load();
  // The index relies on the order of the sample library; the assertion that follows stops the test
  // if that order changes.
  UI_MCD_cut_method_s& finish = *store().cut_methods[2];
  ASSERT_EQ(finish.libref, "OPD0_00003");
  // The first OK is refused because OPD0_00001 belongs to another cut method. The reference is not
  // typed again, so the second OK can pass only if the refusal put the old one back. Name is set
  // again so that the result does not depend on whether it survived.
  ui.expect("Edit Cut Method").set("Library Reference", "OPD0_00001").set("Name", "FINE").ok()
      .set("Name", "FINE").ok();
  EXPECT_EQ(ui_mcd_edit_cut_method(&finish, nullptr), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs()[0].refusals, 1);
  EXPECT_EQ(ui.messages()[0].title, "Input Validation");
  EXPECT_EQ(finish.libref, "OPD0_00003");
  EXPECT_EQ(finish.name, "FINE");
  EXPECT_EQ(ui.dialogs()[0].cue, "Specify Cut Method Data");
  // Unchanged OK and Cancel change nothing.
  UI_MCD_part_material_s& steel = *store().part_materials[1];
  const UI_MCD_part_material_s before = steel;
  ui.expect("Edit Part Material").set("Hardness", "999").cancel();
  EXPECT_EQ(ui_mcd_edit_part_material(&steel, nullptr), UI_CAM_kAnswerCancel);
  ui.expect("Edit Part Material").ok();
  EXPECT_EQ(ui_mcd_edit_part_material(&steel, nullptr), MT_ANSWER_OK);
  // Checked after both runs: the 999 typed before Cancel must not turn up in the later OK.
  EXPECT_EQ(steel.hardness, before.hardness);
  EXPECT_EQ(steel.code, before.code);
  UI_MCD_machine_s& mill = *store().machines.front();
  const UI_MCD_machine_s machine_before = mill;
  ui.expect("Edit Machine Rigidity").set("Rigidity", "2.5").ok();
  EXPECT_EQ(ui_mcd_edit_machine(&mill, nullptr), MT_ANSWER_OK);
  const host::DialogRecord& machine = ui.dialogs().back();
  // The label is matched as the dialog spells it, so the text here has to stay the same as the
  // dialog's.
  EXPECT_NE(machine.shown("Controler"), nullptr);
  EXPECT_FALSE(machine.shown("Controler")->editable);
  EXPECT_FALSE(machine.shown("Library Reference")->editable);
  EXPECT_EQ(mill.rigidity, "2.500000");
  EXPECT_EQ(mill.controller, machine_before.controller);
  EXPECT_EQ(mill.description, machine_before.description);
}

TEST_F(McdEditorTest, PagesSetTheCommandsAndTheFilterFollowsTheTables) {
  std::vector<std::vector<bool>> states;
  // Appends one row of three button states per call, so states follows the order of the pages
  // visited below.
  const auto commands = [&] { states.push_back({command_on(0), command_on(1), command_on(2)}); };
  std::string cut_method;
  int rows = -1, cut_choice = -1;
  // The number after @ is a widget index, the same one that at_show and widget() use.
  ui.expect(kEditor)
      .run("machining data", commands)
      .page("@36")
      .run("machines", commands)
      .page("@40")
      .run("import", commands)
      .page("@19")
      .run("cut methods", commands)
      .script("tree @21\nclick OPD0_00003")
      .run("filter", [&] {
        // Clicking a row in the cut method table also moves the filter and the option menu of the
        // machining data page, although another page is showing.
        cut_method = editor().filter.cut_method;
        rows = editor().mach_rows;
        cut_choice = widget(kEditor, 7).int_value;
      })
      .cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_THAT(states[0], ElementsAre(true, true, true));
  EXPECT_THAT(states[1], ElementsAre(false, true, false));
  EXPECT_THAT(states[2], ElementsAre(false, false, false));
  EXPECT_THAT(states[3], ElementsAre(true, true, true));
  EXPECT_EQ(cut_method, "OPD0_00003");
  // The sample has no record for OPD0_00003 with the first materials. Starting rows at -1 shows
  // that this 0 was really read.
  EXPECT_EQ(rows, 0);
  // Menu positions are not store positions: OPD0_00003 is third in the store but second in the
  // menu, because OPD0_00002 has no option there.
  EXPECT_EQ(cut_choice, 1);
  const host::DialogRecord& shown = ui.dialogs()[0];
  EXPECT_EQ(shown.help_stack.back(), "UI_EDIT_MACHINING_DATA_LIBS");
  // The default filter: the first cut method with an option, the first materials.
  EXPECT_THAT(shown.at_show[7].choices,
              ElementsAre("OPD0_00001 - MILL - ROUGH", "OPD0_00003 - MILL - FINISH", "OPD0_00004 - LATHE2 - GROOVE"));
  EXPECT_EQ(ui_mcd_store(), nullptr);
}

TEST_F(McdEditorTest, InsertCopiesTheSelectedRowAndCancelOrADuplicateRemovesIt) {
  std::string shown_ref;
  double shown_diameter = 0;
  std::vector<std::string> refs;
  std::string spindle_label;
  // Clears before filling, so refs ends up holding only what the last call saw, the one after the
  // rejected Modify.
  const auto group_refs = [&] {
    refs.clear();
    for (const UI_MCD_record_s* r : *editor().current_list) refs.push_back(r->libref);
  };
  // Expectations are used up in the order the windows appear, so the editor needs a new one each
  // time a record dialog or message closes and it waits again.
  ui.expect(kEditor)
      .script("tree @14\nclick THSO_00001")
      .run("label", [&] { spindle_label = widget(kEditor, 17).label; })
      .press("Insert");
  ui.expect(kRecord)
      .run("copy", [&] {
        shown_ref = widget(kRecord, 0).text;
        shown_diameter = widget(kRecord, 2).real_value;
      })
      .cancel();
  ui.expect(kEditor).run("after cancel", group_refs).script("tree @14\nclick THSO_00001").press("Insert");
  ui.expect(kRecord).ok();  // the copy duplicates THSO_00001
  ui.expect("Insert Record");
  // No row is clicked before this Insert, so all four sizes that must be above zero are entered by
  // hand. They also keep the new record from duplicating THSO_00001.
  ui.expect(kEditor).run("after duplicate", group_refs).press("Insert");
  ui.expect(kRecord)
      .set("Diameter", "1")
      .set("Length", "3")
      .set("Cut Depth", "0.1")
      .set("Stepover", "0.1")
      .ok();
  // The earlier inserts used up THSO_00042 and THSO_00043, and a removed record's number is not
  // given out again, so the third one is THSO_00044.
  ui.expect(kEditor).script("tree @14\nclick THSO_00044").press("Modify");
  ui.expect(kRecord)
      .set("Library Reference", "THSO_00099")
      .set("Diameter", "0.5")
      .set("Length", "2")
      .ok();
  ui.expect("Modify Record");
  ui.expect(kEditor).run("after modify", group_refs).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  EXPECT_EQ(spindle_label, "Spindle Speed (RPM) - 4584");
  EXPECT_EQ(shown_ref, "THSO_00042");
  EXPECT_EQ(shown_diameter, 0.5);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Insert Record");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("This record duplicates the selection values of another record.",
                                                  "This record will be deleted."));
  EXPECT_EQ(ui.messages()[1].title, "Modify Record");
  EXPECT_THAT(ui.messages()[1].lines, ElementsAre("This record duplicates the selection values of another record.",
                                                  "The changes will be rejected."));
  // The rejected Modify gives up the duplicate sizes, but the record is expected to keep its new
  // reference. Neither the cancelled copy nor the duplicate is left in the group.
  EXPECT_THAT(refs, ElementsAre("THSO_00001", "THSO_00099"));
}

TEST_F(McdEditorTest, DeletingACutMethodRebuildsItsMenuAndTheCurrentGroup) {
  std::vector<std::string> options;
  std::string cut_method;
  // The answer step confirms the delete question. The run step then reads the menu and filter
  // before Cancel discards the store.
  ui.expect(kEditor).page("@19").script("tree @21\nclick OPD0_00001").press("Delete").answer("YES").run(
      "menu", [&] {
        options = MT_ask_option_menu_options(host::find_open_dialog(kEditor), 7);
        cut_method = editor().filter.cut_method;
      }).cancel();
  // Cancel after the delete: the libraries keep what they had.
  const std::string cut_file = file_text(file("mcd_cut_methods.dat"));
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  EXPECT_THAT(options, ElementsAre("OPD0_00003 - MILL - FINISH", "OPD0_00004 - LATHE2 - GROOVE"));
  // The filter pointed at the deleted method, so it has to move to the first option that remains.
  EXPECT_EQ(cut_method, "OPD0_00003");
  EXPECT_EQ(ui.messages()[0].title, "Delete Record");
  EXPECT_EQ(file_text(file("mcd_cut_methods.dat")), cut_file);
}

TEST_F(McdEditorTest, ApplyThenCancelKeepsTheApplyAndASecondRunOpensWithTheDefaultFilter) {
  // This choice leads to a group without records, so the inserted record takes its cut method and
  // materials from the filter and its sizes from the dialog.
  ui.expect(kEditor).set("@7", "OPD0_00003 - MILL - FINISH").press("Insert");
  ui.expect(kRecord).set("Diameter", "1").set("Length", "3").set("Cut Depth", "0.1").set("Stepover", "0.1").ok();
  // Apply writes the libraries and the editor waits again, which takes an expectation of its own
  // for the Cancel.
  ui.expect(kEditor).apply();
  ui.expect(kEditor).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  const std::string stored = file_text(file("mcd_machining_data.dat"));
  // The line shows the three filter keys followed by the diameter twins, 1 inch and 25.4 mm.
  EXPECT_NE(stored.find("THSO_00042 | OPD0_00003 | MAT0_00001 | TMC0_00001 | 1.000000 | 25.400000"), std::string::npos)
      << stored;
  std::string filter;
  ui.expect(kEditor).run("filter", [&] {
    filter = editor().filter.cut_method + " " + editor().filter.part_material + " " + editor().filter.tool_material;
  }).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  // The first run ended on OPD0_00003, so this shows that the filter is not carried over to the
  // next run.
  EXPECT_EQ(filter, "OPD0_00001 MAT0_00001 TMC0_00001");
  EXPECT_EQ(file_text(file("mcd_machining_data.dat")), stored);
}

TEST_F(McdEditorTest, AnEmptyMachineLibraryHidesMachinesAndToolDataInsertWithoutAPickCancels) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // editor reads it. It has a header but no DATA line, which makes a library with no machines.
  std::ofstream(file("none.dat"), std::ios::binary)
      << "#CLASS MACHINE\nFORMAT libref Description Type Manufacturer Control config_file rigidity\n#END_DATA\n";
  host::cam::set_data_library_file(CAM_data_library::machine, file("none.dat"));
  host::testing::use_sample_tool_library();
  // 99 is a count the library does not have, so a run step that never executed would fail the
  // check for 1.
  std::size_t records = 99;
  ui.expect(kEditor).page("@31").press("Insert");
  ui.expect("Library Class Selection").cancel();
  ui.expect(kEditor).run("records", [&] { records = ui_mcd_store()->tool_mach_data.size(); }).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  EXPECT_FALSE(ui.dialogs()[0].at_show[36].visible);
  EXPECT_EQ(records, 1u);
}

TEST_F(McdEditorTest, AFailedLibraryUpdateIsShownAfterTheCleanUp) {
  // Armed before the run because OK writes the libraries inside UI_MCD_edit_mach_data.
  host::fail_next_write(file("mcd_machining_data.dat"));
  const std::string before = file_text(file("mcd_machining_data.dat"));
  ui.expect(kEditor).ok();
  // The failed update does not change the return value, which is 0 as after a Cancel; the message
  // is the only report of it.
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  EXPECT_EQ(ui_mcd_store(), nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Library Update");
  ASSERT_EQ(ui.messages()[0].lines.size(), 3u);
  EXPECT_EQ(ui.messages()[0].lines[0], "An error occurred updating one of the library files.");
  EXPECT_EQ(ui.messages()[0].lines[1], "");
  EXPECT_FALSE(ui.messages()[0].lines[2].empty());
  // The failed write must leave the old library whole, neither cut short nor half replaced.
  EXPECT_EQ(file_text(file("mcd_machining_data.dat")), before);
  // An unchanged OK rewrites the same records.
  ui.expect(kEditor).ok();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  // The editor has deleted its store by now, so the libraries are loaded afresh to check what is
  // on disk.
  ASSERT_EQ(ui_mcd_create_store(), 1);
  ASSERT_TRUE(ui_mcd_load_all());
  EXPECT_EQ(ui_mcd_store()->groups.size(), 4u);
}

TEST_F(McdEditorTest, TheMachiningDataTableSortsNumerically) {
  // Sorted as text the diameters would run 10, 100, 9.5, which is already the file's order; as
  // numbers they run 9.5, 10, 100. The three records share the default filter's keys so that they
  // all appear in the table.
  std::ofstream(file("sorted.dat"), std::ios::binary)
      << "#CLASS M\nFORMAT libref optype ptmtl tlmtl diam_in length_in\n"
         "DATA | S_1 | OPD0_00001 | MAT0_00001 | TMC0_00001 | 10 | 1\n"
         "DATA | S_2 | OPD0_00001 | MAT0_00001 | TMC0_00001 | 100 | 1\n"
         "DATA | S_3 | OPD0_00001 | MAT0_00001 | TMC0_00001 | 9.5 | 1\n#END_DATA\n";
  host::cam::set_data_library_file(CAM_data_library::machining_data, file("sorted.dat"));
  std::vector<std::string> order;
  ui.expect(kEditor).script("tree @14\nsort Diameter").run("order", [&] {
    ZQS::EASYTL_app* app = editor().tables[0].app;
    // Keys() gives the row keys, and each is turned back into a row to read column 0, the library
    // reference.
    for (std::uint32_t key : app->Keys()) order.push_back(TL_ask_cell_text(app->List(), app->FindRow(key), 0));
  }).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  EXPECT_THAT(order, ElementsAre("S_3", "S_1", "S_2"));
}

TEST_F(McdEditorTest, AChangedCutMethodReferenceRekeysOnlyTheSavedFiltersGroup) {
  std::string filter;
  std::vector<std::string> keys;
  // OPD0_00001 is the default filter's cut method and is used by three groups of the sample, so a
  // rename could touch more than the filter's group.
  ui.expect(kEditor).page("@19").script("tree @21\nclick OPD0_00001").press("Modify");
  ui.expect("Edit Cut Method").set("Library Reference", "OPD0_00009").ok();
  ui.expect(kEditor).run("keys", [&] {
    filter = editor().filter.cut_method + " rows " + std::to_string(editor().mach_rows);
    // Groups without records are skipped, so the list holds only keys that own data.
    for (const UI_MCD_group_s* group : ui_mcd_store()->groups)
      if (!group->records.empty()) keys.push_back(group->cut_method + "/" + group->part_material + "/" + group->tool_material);
  }).cancel();
  EXPECT_EQ(UI_MCD_edit_mach_data(), 0);
  // The filter follows the new reference and still finds its one record, so the group was rekeyed
  // rather than left behind.
  EXPECT_EQ(filter, "OPD0_00009 rows 1");
  // The other groups of the old reference keep it.
  EXPECT_THAT(keys, ElementsAre("OPD0_00009/MAT0_00001/TMC0_00001", "OPD0_00001/MAT0_00001/TMC0_00002",
                                "OPD0_00003/MAT0_00002/TMC0_00002", "OPD0_00001/MAT0_00002/TMC0_00002"));
}

}  // namespace mcd_editor_test
