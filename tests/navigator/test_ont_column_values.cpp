// The value and tooltip of every navigator cell over the sample setup, and
// the rules behind them: path status order, gouge texts, durations, length
// tooltips, lock and parallel-generation texts, the tool-change rule,
// machine-tool numbers, event icons, item-data texts and cut texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont_column_values.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "sample_setup.hpp"

namespace {

using host::testing::SampleObjects;

// The sample setup, with the host's class table giving tools their icons.
class ColumnValues : public host::testing::HostTest {
 protected:
  // The class table is shared by the whole process, so it is cleared before the one row this test
  // needs is written. The end row must follow the last used row, since it marks where the table
  // stops.
  ColumnValues() {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    table[0].class_id = CAM_CLASS_CUTTER;
    table[1].class_id = UI_CAM_kEndRow;
  }
  // Clears the whole table again, so the tool row does not carry over into a test that runs later
  // in the same process.
  ~ColumnValues() override {
    std::memset(UI_ZID_arssion_ask_index_att(), 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
  }

  std::string cell(PARAM* object, int column) { return value(object, column, false); }
  std::string tip(PARAM* object, int column) { return value(object, column, true); }
  // Both cell() and tip() come through here, so each text a test compares has also been checked
  // for a terminator within the cell's size.
  std::string value(PARAM* object, int column, bool tooltip) {
    char text[UI_ONT_kCellTextSize];
    // The buffer starts full of 'x' with no zero byte in it. A column that writes nothing, or
    // forgets its terminator, then fails the length check instead of passing as an empty text.
    std::memset(text, 'x', sizeof text);
    UI_ONT__ask_column_value(object, column, tooltip, text);
    // strnlen stops at the end of the buffer, so a missing terminator gives length == sizeof text
    // and a failed expectation, not a read past the array.
    const std::size_t length = strnlen(text, sizeof text);
    EXPECT_LT(length, sizeof text) << "no terminator within the cell";
    return std::string(text, length);
  }

  SETUP& setup() { return session.setup(); }
  const SampleObjects& o() { return session.objects(); }
  // The program's machining time (its cutting time where it has none).
  double program_time_sum() {
    // The sum is added to what the variable already holds, so it has to start from zero.
    double total = 0.0;
    UI_ONT__sum_tool_path_value(o().program, PARAM_ATT_MACHINING_TIME, PARAM_ATT_CUTTING_TIME, UI_ONT_SUM_TIME,
                                &total);
    return total;
  }
  PARAM* unused_program_items() { return setup().null_group(CAM_VIEW_PROGRAM); }
  // Each operation goes under MILL_ROUGH and WORKPIECE; only program and tool vary. A null program
  // puts it in the program view's group of unused objects, and a null tool makes an operation
  // without one. New operations are placed after the existing members, an order the tool-change
  // tests rely on.
  PARAM* add_operation(const char* name, PARAM* program, PARAM* tool) {
    return setup().create_operation(CAM_CLASS_MILL_OPER, name, program, o().mill_rough, o().workpiece, tool);
  }

  host::testing::SampleSession session;
};

struct CellCase {
  // A pointer to member rather than an object: the table can name its objects without a session,
  // and the running test resolves each name against its own sample setup.
  PARAM* SampleObjects::*object;
  int column;
  const char* cell;
  const char* tip;
};

constexpr auto kProgram = &SampleObjects::program;
constexpr auto kCavity = &SampleObjects::cavity_mill;
constexpr auto kFloor = &SampleObjects::floor_finish;
constexpr auto kDrilling = &SampleObjects::drilling;
constexpr auto kMill = &SampleObjects::mill_d12;
constexpr auto kDrill = &SampleObjects::drill_d6;
constexpr auto kWorkpiece = &SampleObjects::workpiece;
constexpr auto kMcs = &SampleObjects::mcs_mill;
constexpr auto kRough = &SampleObjects::mill_rough;

TEST_F(ColumnValues, EveryColumnOverTheSampleSetup) {
  const CellCase cases[] = {
      // 0 Name: the tooltip is the edit status.
      {kCavity, UI_ONT_COLUMN_NAME, "CAVITY_MILL", "Complete"},
      {kFloor, UI_ONT_COLUMN_NAME, "FLOOR_FINISH", "Repost"},
      {kProgram, UI_ONT_COLUMN_NAME, "PROGRAM", "Regenerate"},
      {kMill, UI_ONT_COLUMN_NAME, "MILL_D12", ""},
      // 1 Description
      {kCavity, UI_ONT_COLUMN_DESCRIPTION, "Cavity Mill", "Cavity Mill"},
      {kMill, UI_ONT_COLUMN_DESCRIPTION, "Milling Tool-5 Parameters", "Milling Tool-5 Parameters"},
      {kProgram, UI_ONT_COLUMN_DESCRIPTION, "", ""},
      // 2 Toolchange: the first operation and the drilling change tool.
      {kCavity, UI_ONT_COLUMN_TOOLCHANGE, "mill_tool", "Toolchange (MILL_D12)"},
      {kFloor, UI_ONT_COLUMN_TOOLCHANGE, "", ""},
      {kDrilling, UI_ONT_COLUMN_TOOLCHANGE, "drill", "Toolchange (DRILL_D6)"},
      {kProgram, UI_ONT_COLUMN_TOOLCHANGE, "", ""},
      // 3 Path
      {kCavity, UI_ONT_COLUMN_PATH, "checkgreen", "Generated"},
      {kFloor, UI_ONT_COLUMN_PATH, "edit", "Edited"},
      {kDrilling, UI_ONT_COLUMN_PATH, "delete", "None"},
      {kProgram, UI_ONT_COLUMN_PATH, "", ""},
      // 4 Tool, 5 Tool Number
      {kCavity, UI_ONT_COLUMN_TOOL, "MILL_D12", "MILL_D12"},
      {kDrilling, UI_ONT_COLUMN_TOOL, "DRILL_D6", "DRILL_D6"},
      {kMill, UI_ONT_COLUMN_TOOL, "", ""},
      {kCavity, UI_ONT_COLUMN_TOOL_NUMBER, "1", "1"},
      {kDrilling, UI_ONT_COLUMN_TOOL_NUMBER, "2", "2"},
      {kDrill, UI_ONT_COLUMN_TOOL_NUMBER, "2", "2"},
      {kProgram, UI_ONT_COLUMN_TOOL_NUMBER, "", ""},
      // 6-8 parents in the other views
      {kCavity, UI_ONT_COLUMN_GEOMETRY, "WORKPIECE", "WORKPIECE"},
      {kCavity, UI_ONT_COLUMN_METHOD, "MILL_ROUGH", "MILL_ROUGH"},
      {kDrilling, UI_ONT_COLUMN_METHOD, "DRILL_METHOD", "DRILL_METHOD"},
      {kFloor, UI_ONT_COLUMN_PROGRAM_GROUP, "PROGRAM", "PROGRAM"},
      {kWorkpiece, UI_ONT_COLUMN_GEOMETRY, "", ""},
      // 9 Edit Status
      {kCavity, UI_ONT_COLUMN_EDIT_STATUS, "Complete", "Complete"},
      {kFloor, UI_ONT_COLUMN_EDIT_STATUS, "Repost", "Repost"},
      {kDrilling, UI_ONT_COLUMN_EDIT_STATUS, "Regenerate", "Regenerate"},
      {kProgram, UI_ONT_COLUMN_EDIT_STATUS, "Regenerate", "Regenerate"},
      {kRough, UI_ONT_COLUMN_EDIT_STATUS, "", ""},
      // 10 Tool Description
      {kCavity, UI_ONT_COLUMN_TOOL_DESCRIPTION, "Milling Tool-5 Parameters", "Milling Tool-5 Parameters"},
      {kDrill, UI_ONT_COLUMN_TOOL_DESCRIPTION, "Drilling Tool", "Drilling Tool"},
      {kProgram, UI_ONT_COLUMN_TOOL_DESCRIPTION, "", ""},
      // 11 IPW
      {kCavity, UI_ONT_COLUMN_IPW, "checkgreen", "Generated"},
      {kFloor, UI_ONT_COLUMN_IPW, "clock", "Out of Date"},
      {kDrilling, UI_ONT_COLUMN_IPW, "delete", "None"},
      {kWorkpiece, UI_ONT_COLUMN_IPW, "checkgreen", "Up to Date"},
      {kMcs, UI_ONT_COLUMN_IPW, "", ""},
      // 12-14 machine tool
      {kMill, UI_ONT_COLUMN_CARRIER, "", ""},
      {kMill, UI_ONT_COLUMN_POCKET, "", ""},
      {kMill, UI_ONT_COLUMN_CHANNEL, "n/a", "n/a"},
      {kCavity, UI_ONT_COLUMN_CHANNEL, "", ""},
      {kProgram, UI_ONT_COLUMN_CHANNEL, "", ""},
      // 15 Gouge Check
      {kCavity, UI_ONT_COLUMN_GOUGE_CHECK, "checkgreen", "No Gouges"},
      {kFloor, UI_ONT_COLUMN_GOUGE_CHECK, "warning", "Checked with warnings and 3 Toolholder Collisions"},
      {kDrilling, UI_ONT_COLUMN_GOUGE_CHECK, "delete", "Not checked"},
      {kProgram, UI_ONT_COLUMN_GOUGE_CHECK, "", ""},
      // 16 Time: 12.5 minutes; the program adds two tool changes of 6 s to
      // 16.75 minutes; the mill adds one.
      {kCavity, UI_ONT_COLUMN_TIME, "00:12:30", "00h 10m 00s  Cutting\n00h 02m 30s  Non Cutting\n00h 12m 30s  Total"},
      {kProgram, UI_ONT_COLUMN_TIME, "00:16:57", "00h 13m 30s  Cutting\n00h 03m 27s  Non Cutting\n00h 16m 57s  Total"},
      {kMill, UI_ONT_COLUMN_TIME, "00:16:51", "00h 13m 30s  Cutting\n00h 03m 21s  Non Cutting\n00h 16m 51s  Total"},
      {kDrilling, UI_ONT_COLUMN_TIME, "00:00:00", "00h 00m 00s  Cutting\n00h 00m 00s  Non Cutting\n00h 00m 00s  Total"},
      // 17 Length (mm)
      {kCavity, UI_ONT_COLUMN_LENGTH, "3456.8", "2890.1 mm  Cutting\n  566.7 mm  Non Cutting\n3456.8 mm  Total"},
      {kFloor, UI_ONT_COLUMN_LENGTH, "812.4", "640.0 mm  Cutting\n172.4 mm  Non Cutting\n812.4 mm  Total"},
      {kProgram, UI_ONT_COLUMN_LENGTH, "4269.2", "3530.1 mm  Cutting\n  739.1 mm  Non Cutting\n4269.2 mm  Total"},
      // 18, 19 events
      {kCavity, UI_ONT_COLUMN_START_EVENTS, "machine_control", ""},
      {kCavity, UI_ONT_COLUMN_END_EVENTS, "machine_control", ""},
      {kFloor, UI_ONT_COLUMN_START_EVENTS, "", ""},
      // 20-26, 28, 29 item data
      {kCavity, UI_ONT_COLUMN_HOLDER, "HLD001_00011", "HLD001_00011"},
      {kDrilling, UI_ONT_COLUMN_HOLDER, "", ""},
      {kRough, UI_ONT_COLUMN_STOCK, "1.0000", "1.0000"},
      {kRough, UI_ONT_COLUMN_FLOOR_STOCK, "0.5000", "0.5000"},
      {kRough, UI_ONT_COLUMN_DEPTH_OF_CUT, "3.0000 mm", "3.0000 mm"},
      {kFloor, UI_ONT_COLUMN_STEPOVER, "25.0000 % Tool Flat", "25.0000 % Tool Flat"},
      {kCavity, UI_ONT_COLUMN_STEPOVER, "", ""},  // 50 % is the default: no setting of its own
      {kRough, UI_ONT_COLUMN_FEED, "1200.0000 mmpm", "1200.0000 mmpm"},
      {kCavity, UI_ONT_COLUMN_MCS, "MCS_MILL", "MCS_MILL"},
      {kCavity, UI_ONT_COLUMN_SPEED, "3000.0000 rpm", "3000.0000 rpm"},
      {kCavity, UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH, "45.0000 mm", "45.0000 mm"},
      {kFloor, UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH, "", ""},
      // 27 Optimize Feed: the drilling's tool may not optimise.
      {kCavity, UI_ONT_COLUMN_OPTIMIZE_FEED, "checkgreen", "Feed Rate Optimized"},
      {kFloor, UI_ONT_COLUMN_OPTIMIZE_FEED, "", "Feed Rate not Optimized"},
  };
  for (const CellCase& c : cases) {
    // Applies the member pointer to this test's sample objects, which yields the PARAM* the row
    // stands for.
    PARAM* object = o().*c.object;
    SCOPED_TRACE(testing::Message() << object->name() << " column " << c.column);
    EXPECT_EQ(cell(object, c.column), c.cell);
    EXPECT_EQ(tip(object, c.column), c.tip);
  }
}

// Only the program view's group of unused objects gets the translated caption. The method view's
// counterpart keeps its own name, NONE, although a translation of the caption is registered.
TEST_F(ColumnValues, TheUnusedItemsGroupOfTheProgramViewIsNamedAsSuch) {
  host::set_translation("Unused Items", "Nicht verwendet");
  EXPECT_EQ(cell(unused_program_items(), UI_ONT_COLUMN_NAME), "Nicht verwendet");
  EXPECT_EQ(cell(setup().null_group(CAM_VIEW_METHOD), UI_ONT_COLUMN_NAME), "NONE");
}

// Two different outcomes: a null object leaves the caller's buffer untouched, so the caller must
// have initialised it, while a real object with an unknown column number overwrites the buffer
// with an empty text.
TEST_F(ColumnValues, ANullObjectWritesNothingAndUnknownColumnsAreEmpty) {
  char text[UI_ONT_kCellTextSize] = "kept";
  UI_ONT__ask_column_value(nullptr, UI_ONT_COLUMN_NAME, false, text);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(cell(o().cavity_mill, 30), "");
  EXPECT_EQ(cell(o().cavity_mill, -1), "");
  EXPECT_EQ(UI_ONT__ask_item_data_text(nullptr, UI_ONT_COLUMN_HOLDER), "");
}

TEST_F(ColumnValues, IconColumns) {
  std::vector<int> icons;
  // Runs from one below the first column to UI_ONT_kColumnKinds itself, so numbers outside the
  // range are asked too and must not count as icon columns. A new icon column has to be added to
  // the expected list, which is compared in order.
  for (int column = -1; column <= UI_ONT_kColumnKinds; ++column)
    if (UI_ONT__is_icon_column(column)) icons.push_back(column);
  EXPECT_THAT(icons, ::testing::ElementsAre(2, 3, 11, 15, 18, 19, 27));
}

// ---- path status --------------------------------------------------------------

struct PathCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; each
  // changes only the path state it is handed.
  void (*set)(OPR_path_s&);
  // The status code does not follow the order of decision: locked is 8 and empty is 7, yet both
  // are decided before edited, which is 3.
  int code;
  const char* icon;
  const char* text;
};

// Each row sets a flag together with the one that ranks next, and the higher one must win. Read
// together, the rows fix the whole chain: no path, imported, locked, empty, edited, suspect,
// suppressed, transformed, and generated when no flag is set. For example, imported and locked
// together give code 2 and "Imported", not 8.
TEST_F(ColumnValues, PathStatusIsDecidedInItsOrder) {
  const PathCase cases[] = {
      {"no path, though imported",
       [](OPR_path_s& p) {
         p.has_path = false;
         p.imported = true;
       },
       0, "delete", "None"},
      {"imported before locked", [](OPR_path_s& p) { p.imported = p.locked = true; }, 2, "insertfromtextfile",
       "Imported"},
      {"locked before empty", [](OPR_path_s& p) { p.locked = p.empty = true; }, 8, "lock", "Locked Tool Path"},
      {"empty before edited", [](OPR_path_s& p) { p.empty = p.edited = true; }, 7, "empty_tool_path",
       "Empty Tool Path"},
      {"edited before suspect", [](OPR_path_s& p) { p.edited = p.suspect = true; }, 3, "edit", "Edited"},
      {"suspect before suppressed", [](OPR_path_s& p) { p.suspect = p.suppressed = true; }, 4, "questionmark",
       "Suspect"},
      {"suppressed before transformed", [](OPR_path_s& p) { p.suppressed = p.transformed = true; }, 5,
       "checkbox_dashed", "Suppressed"},
      {"transformed", [](OPR_path_s& p) { p.transformed = true; }, 6, "transform", "Transformed"},
      {"generated", [](OPR_path_s&) {}, 1, "checkgreen", "Generated"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh operation for each row keeps the flags of earlier rows out of this one.
    PARAM* op = add_operation("OP", o().program, o().mill_d12);
    OPR_path_s& path = OPR_edit_path_state(op);
    // Set before the row's own change, so that the first row can take the path away again; without
    // a path every other flag would be ignored.
    path.has_path = true;
    c.set(path);
    EXPECT_EQ(UI_ONT__ask_path_status(op), c.code);
    EXPECT_EQ(cell(op, UI_ONT_COLUMN_PATH), c.icon);
    EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH), c.text);
  }
}

// Edited and locked are both set here and the answer is still generated, while for an operation
// either of them would decide. Only suspect changes the result of an existing path. A program
// group and a null object have no path status and answer none.
TEST_F(ColumnValues, NcOptimisationProgramsKnowOnlyNoneSuspectAndGenerated) {
  PARAM* optim = setup().create_group(CAM_CLASS_NCOPTIM, "OPTIMIZED", o().program);
  EXPECT_EQ(UI_ONT__ask_path_status(optim), UI_ONT_PATH_NONE);
  OPR_path_s& path = OPR_edit_path_state(optim);
  path.has_path = true;
  path.edited = path.locked = true;
  EXPECT_EQ(UI_ONT__ask_path_status(optim), UI_ONT_PATH_GENERATED);
  path.suspect = true;
  EXPECT_EQ(UI_ONT__ask_path_status(optim), UI_ONT_PATH_SUSPECT);
  EXPECT_EQ(cell(optim, UI_ONT_COLUMN_PATH), "questionmark");
  EXPECT_EQ(UI_ONT__ask_path_status(o().program), UI_ONT_PATH_NONE);
  EXPECT_EQ(UI_ONT__ask_path_status(nullptr), UI_ONT_PATH_NONE);
}

// The detailed text needs user, application and date together. While one is missing or empty,
// UI_ONT__ask_locked_text gives no value and the tooltip falls back to the plain status text. The
// icon depends on the locked flag alone, so it stays "lock" throughout.
TEST_F(ColumnValues, ALockedPathShowsWhoLockedItWhenAllLockFactsAreGiven) {
  PARAM* op = o().cavity_mill;
  OPR_edit_path_state(op).locked = true;
  EXPECT_FALSE(UI_ONT__ask_locked_text(op).has_value());
  op->set_string(PARAM_ATT_LOCK_USER, "anna");
  op->set_string(PARAM_ATT_LOCK_APPLICATION, "Manufacturing");
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH), "Locked Tool Path");  // no date yet
  // Seconds since 1970: 1710374400 is midnight UTC of 14 March 2024, and the remaining 34200 s are
  // 9 h 30 min.
  op->set_int(PARAM_ATT_LOCK_DATE, 1710408600);
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH), "Locked by anna in Manufacturing on 14-Mar-2024 09:30");
  op->set_int(PARAM_ATT_LOCK_AUTOMATIC, 1);
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH),
            "Locked by anna automatically when opened in Manufacturing on 14-Mar-2024 09:30");
  // An empty user counts as missing, even though the attribute is still held and the other lock
  // facts are present.
  op->set_string(PARAM_ATT_LOCK_USER, "");
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH), "Locked Tool Path");
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_PATH), "lock");
}

TEST_F(ColumnValues, ATranslatedMessageIsFilledNeverUsedAsAFormat) {
  PARAM* op = o().cavity_mill;
  OPR_edit_path_state(op).locked = true;
  // The user name itself looks like a format. It must come out as it is, which shows that inserted
  // values are not scanned for placeholders again.
  op->set_string(PARAM_ATT_LOCK_USER, "%n%s");
  op->set_string(PARAM_ATT_LOCK_APPLICATION, "CAM");
  op->set_int(PARAM_ATT_LOCK_DATE, 1710408600);
  // Placeholders take the values by position, whatever their letter: the first %s gets the user,
  // %d the application and the next %s the date. %% becomes a single %, the two %s left over
  // become empty, and %n is copied as text. This is why the expected tooltip has three spaces
  // before its final %n.
  host::set_translation("Locked by %s in %s on %s", "%s sperrte (%d%%) in %s am %s %s %n");
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_PATH), "%n%s sperrte (CAM%) in 14-Mar-2024 09:30 am   %n");
}

// ---- edit status and parallel generation ---------------------------------------------

TEST_F(ColumnValues, OperationsGeneratedInTheBackgroundShowTheirProcess) {
  // A waiting status alone shows nothing. The text is made from the process that holds the
  // operation, so without a process manager both the Name tooltip and the Edit Status cell are
  // empty.
  PARAM* waiting = o().floor_finish;
  CAM_set_status(waiting, CAM_STATUS_WAITING);
  EXPECT_EQ(tip(waiting, UI_ONT_COLUMN_NAME), "");  // no process manager
  EXPECT_EQ(cell(waiting, UI_ONT_COLUMN_EDIT_STATUS), "");

  CAM_process_manager& manager = CAM_start_process_manager();
  // Each call starts a process of its own, numbered from 4001. The first two become active and the
  // third, 4003, stays pending, so the order of these three calls decides the expected texts.
  manager.generate({o().cavity_mill});
  manager.generate({o().drilling});  // two run at once
  manager.generate({o().floor_finish});
  EXPECT_EQ(tip(o().cavity_mill, UI_ONT_COLUMN_NAME), "Parallel Generating\nActive\nProcess ID: 4001");
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_EDIT_STATUS), "Parallel Generating\nActive\nProcess ID: 4001");
  EXPECT_EQ(cell(o().floor_finish, UI_ONT_COLUMN_EDIT_STATUS), "Parallel Generating\nPending\nProcess ID: 4003");
  // A program group does not show the text.
  EXPECT_EQ(CAM_ask_status(o().program), CAM_STATUS_REGENERATE);

  // The first process holding the operation decides, even without an id.
  manager.processes()[2].operations.push_back(o().cavity_mill->GetTag());
  // CAVITY_MILL is now held by the first and the third process. With id 0 the first one yields no
  // text, and the search does not go on to the third, which has a valid id.
  manager.processes()[0].id = 0;
  EXPECT_EQ(UI_ONT__ask_parallel_generate_text(o().cavity_mill), "");
  manager.processes()[0].id = 17;
  // A valid id is not enough either: in state 3 the process is neither shown as active nor as
  // pending, so the text stays empty. The second process is untouched, and DRILLING still shows
  // 4002.
  manager.processes()[0].state = 3;
  EXPECT_EQ(UI_ONT__ask_parallel_generate_text(o().cavity_mill), "");
  EXPECT_EQ(UI_ONT__ask_parallel_generate_text(o().drilling), "Parallel Generating\nActive\nProcess ID: 4002");
}

// A group's status follows its operations: with all three complete it is complete, and a single
// one to repost makes the group "Repost". Approved operations have no text of their own, and a
// group made only of them shows none either.
TEST_F(ColumnValues, EditStatusOfProgramGroupsAndApprovedOperations) {
  CAM_set_status(o().drilling, CAM_STATUS_COMPLETE);
  CAM_set_status(o().floor_finish, CAM_STATUS_COMPLETE);
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_EDIT_STATUS), "Complete");
  CAM_set_status(o().floor_finish, CAM_STATUS_REPOST);
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_EDIT_STATUS), "Repost");
  // All three must be approved here; an operation left at "Repost" would still decide the group's
  // text.
  for (PARAM* op : {o().cavity_mill, o().floor_finish, o().drilling}) CAM_set_status(op, CAM_STATUS_APPROVED);
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_EDIT_STATUS), "");
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_EDIT_STATUS), "");
  host::set_translation("Complete", "Fertig");
  CAM_set_status(o().cavity_mill, CAM_STATUS_COMPLETE);
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_EDIT_STATUS), "Fertig");
}

// ---- in-process workpiece and gouge check ---------------------------------------------

TEST_F(ColumnValues, InProcessWorkpieceOfTurningOperationsAndGeometry) {
  // For a turning operation the column starts from has_ipw and the edit status, whereas
  // CAVITY_MILL further down is changed through ipw_state.
  PARAM* turning =
      setup().create_operation(CAM_CLASS_TTD_TURN, "TURN", o().program, o().mill_rough, o().workpiece, o().mill_d12);
  EXPECT_EQ(cell(turning, UI_ONT_COLUMN_IPW), "delete");
  OPR_edit_path_state(turning).has_ipw = true;
  // Only the regenerate status makes the turning workpiece out of date. With the repost status set
  // next it counts as generated, because the path it came from is still valid.
  CAM_set_status(turning, CAM_STATUS_REGENERATE);
  EXPECT_EQ(tip(turning, UI_ONT_COLUMN_IPW), "Out of Date");
  CAM_set_status(turning, CAM_STATUS_REPOST);
  EXPECT_EQ(cell(turning, UI_ONT_COLUMN_IPW), "checkgreen");
  EXPECT_EQ(tip(turning, UI_ONT_COLUMN_IPW), "Generated");
  OPR_edit_path_state(o().cavity_mill).ipw_state = OPR_IPW_NONE;
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_IPW), "delete");

  // The last row uses a status outside the known ones, which must end in the "None" answer rather
  // than in an empty cell.
  struct {
    int status;
    const char* icon;
    const char* text;
  } const geometry[] = {{CAM_IPW_OUT_OF_DATE, "clock", "Out of Date"},
                        {CAM_IPW_UPDATE_FAILED, "unabletoupdate", "Unable to Update"},
                        {CAM_IPW_UNKNOWN, "questionmark", "Unknown"},
                        {9, "delete", "None"}};
  for (const auto& g : geometry) {
    // Each round creates a new workpiece object and replaces the tag, so the group always refers
    // to exactly the status under test.
    o().workpiece->set_tag(PARAM_ATT_IPW_OBJECT, CAM_IPW_create(g.status));
    EXPECT_EQ(cell(o().workpiece, UI_ONT_COLUMN_IPW), g.icon) << g.status;
    EXPECT_EQ(tip(o().workpiece, UI_ONT_COLUMN_IPW), g.text) << g.status;
  }
  // Without an in-process workpiece object the mapping is given status 0.
  PARAM* plain = setup().create_group(CAM_CLASS_MILL_GEOM, "PLAIN", o().mcs_mill);
  EXPECT_EQ(tip(plain, UI_ONT_COLUMN_IPW), "Up to Date");
}

struct GougeCase {
  // The counts are given even where the status ignores them, so the table can show which statuses
  // read them.
  int status;
  int gouges;
  int collisions;
  const char* icon;
  std::string text;
};

// The status chooses the sentence and the counts only fill it. With warnings, a count of zero is
// dropped: 2 and 0 give "2 Gouges" alone, and 0 and 0 give "no Gouges". Errors hide both counts,
// and an unknown status such as 700 reads as not checked.
TEST_F(ColumnValues, GougeCheckTexts) {
  // This text has 59 characters, more than the 49 at which the Toolchange tooltip is cut, so it
  // would lose its end under that limit.
  const std::string both = "Checked with warnings and 2 Gouges, 3 Toolholder Collisions";
  const GougeCase cases[] = {
      {OPR_GOUGE_NONE, 0, 0, "checkgreen", "No Gouges"},
      {OPR_GOUGE_COLLISIONS, 0, 4, "exclamationyellow", "4 Toolholder Collisions found"},
      {OPR_GOUGE_GOUGES, 5, 0, "exclamationyellow", "5 Gouges found"},
      {OPR_GOUGE_BOTH, 5, 4, "exclamationyellow", "5 Gouges and 4 Toolholder Collisions found"},
      // Whole, although longer than the other format texts may be.
      {OPR_GOUGE_WARNINGS, 2, 3, "warning", both},
      {OPR_GOUGE_WARNINGS, 2, 0, "warning", "Checked with warnings and 2 Gouges"},
      {OPR_GOUGE_WARNINGS, 0, 3, "warning", "Checked with warnings and 3 Toolholder Collisions"},
      {OPR_GOUGE_WARNINGS, 0, 0, "warning", "Checked with warnings and no Gouges"},
      {OPR_GOUGE_ERRORS, 1, 1, "error", "Checked with errors"},
      {OPR_GOUGE_NOT_CHECKED, 0, 0, "delete", "Not checked"},
      {700, 1, 1, "delete", "Not checked"},
  };
  PARAM* op = o().cavity_mill;
  for (const GougeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.gouges << "/" << c.collisions);
    // The same operation serves all rows, so status and both counts are written each time; a count
    // left from the row before would otherwise show up in the next text.
    OPR_path_s& path = OPR_edit_path_state(op);
    path.gouge_status = c.status;
    path.gouges = c.gouges;
    path.collisions = c.collisions;
    EXPECT_EQ(cell(op, UI_ONT_COLUMN_GOUGE_CHECK), c.icon);
    EXPECT_EQ(tip(op, UI_ONT_COLUMN_GOUGE_CHECK), c.text);
  }
  PARAM* turning =
      setup().create_operation(CAM_CLASS_TTD_TURN, "TURN", o().program, o().mill_rough, o().workpiece, o().mill_d12);
  // The same status gives a mill operation "No Gouges". For a turning operation it is not read,
  // and the column stays at "Not checked".
  OPR_edit_path_state(turning).gouge_status = OPR_GOUGE_NONE;
  EXPECT_EQ(tip(turning, UI_ONT_COLUMN_GOUGE_CHECK), "Not checked");
}

// ---- durations and lengths ---------------------------------------------------------

struct DurationCase {
  double minutes;
  const char* short_form;
  const char* long_form;
  // Whole seconds after rounding and limiting, from which both text forms are made.
  long long seconds;
};

// Rounding to whole seconds comes before the split into fields: 59.999 minutes are 3599.94 s,
// rounded to 3600, and shown as 01:00:00 rather than 00:59:60. Days appear only from 86400 s on,
// so 2000 minutes become 1 day and 560 minutes, or 1:09:20:00. Negative, infinite and NaN input
// counts as zero. The last row is limited to 1e9 minutes, which is 60000000000 s: 694444 days and
// 38400 s, or 10 h 40 min.
TEST_F(ColumnValues, Durations) {
  const DurationCase cases[] = {
      {0.0, "00:00:00", "00h 00m 00s", 0},
      {0.5, "00:00:30", "00h 00m 30s", 30},
      {1.0, "00:01:00", "00h 01m 00s", 60},
      {60.0, "01:00:00", "01h 00m 00s", 3600},
      {90.5, "01:30:30", "01h 30m 30s", 5430},
      {59.999, "01:00:00", "01h 00m 00s", 3600},
      {1439.9999, "1:00:00:00", "1d 00h 00m 00s", 86400},
      {1440.0, "1:00:00:00", "1d 00h 00m 00s", 86400},
      {2000.0, "1:09:20:00", "1d 09h 20m 00s", 120000},
      {-3.0, "00:00:00", "00h 00m 00s", 0},
      {std::numeric_limits<double>::quiet_NaN(), "00:00:00", "00h 00m 00s", 0},
      {std::numeric_limits<double>::infinity(), "00:00:00", "00h 00m 00s", 0},
      {1e12, "694444:10:40:00", "694444d 10h 40m 00s", 60000000000LL},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.minutes);
    // Starts at a value that no row expects, so a call that does not write the seconds is noticed.
    long long seconds = -1;
    EXPECT_EQ(UI_ONT__ask_time_text(c.minutes, &seconds, false), c.short_form);
    EXPECT_EQ(seconds, c.seconds);
    // The seconds are optional: a null pointer must be accepted and must not change the text.
    EXPECT_EQ(UI_ONT__ask_time_text(c.minutes, nullptr, true), c.long_form);
  }
}

TEST_F(ColumnValues, LengthTooltipInInchesLinesTheNumbersUp) {
  // Changes the unit word only. The stored lengths are shown unconverted, so the figures equal
  // those of the millimetre rows of the sample table.
  host::set_part_units(PART_UNITS_INCH);
  EXPECT_EQ(tip(o().cavity_mill, UI_ONT_COLUMN_LENGTH),
            "2890.1 inches  Cutting\n  566.7 inches  Non Cutting\n3456.8 inches  Total");
  // A cutting length longer than the total (widths 0 and -1: left aligned).
  PARAM* op = add_operation("ODD", o().program, o().mill_d12);
  // The non-cutting part is the plain difference, 5.0 - 1234.5 = -1229.5, and is shown as negative
  // rather than limited to zero.
  op->set_real(PARAM_ATT_PATH_LENGTH, 5.0);
  op->set_real(PARAM_ATT_CUTTING_LENGTH, 1234.5);
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_LENGTH), "1234.5 inches  Cutting\n-1229.5 inches  Non Cutting\n5.0 inches  Total");
  // Only the cutting length: the total falls back to it.
  op->remove_own(PARAM_ATT_PATH_LENGTH);
  // The fallback replaces a missing total only. Before the removal the cell's total was 5.0,
  // although the cutting length was larger.
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_LENGTH), "1234.5");
}

TEST_F(ColumnValues, LengthTooltipTakesTheTranslatedWordsButNeverItsFormat) {
  // The untranslated message is its own lookup key, so this text has to match the one the tooltip
  // asks for character by character; otherwise the translation is never found and the test says
  // nothing.
  const char* const catalogue = "%s%d.1f mm  Cutting%s%s%d.1f mm  Non Cutting%s%s%d.1f mm  Total";
  // Placeholders and units keep their places and only the words differ. That is what makes this
  // translation acceptable, and the three words are then taken over into the tooltip.
  host::set_translation(catalogue, "%s%d.1f mm  Schnitt%s%s%d.1f mm  Leerweg%s%s%d.1f mm  Gesamt");
  EXPECT_EQ(tip(o().floor_finish, UI_ONT_COLUMN_LENGTH), "640.0 mm  Schnitt\n172.4 mm  Leerweg\n812.4 mm  Gesamt");
  // A translation of another shape (here one that as a format would write
  // through its arguments) is not used.
  host::set_translation(catalogue, "%n%s%d.1f mm %s %n");
  // The whole translation is refused and the English words return; no part of it, not even its
  // unit, reaches the tooltip.
  EXPECT_EQ(tip(o().floor_finish, UI_ONT_COLUMN_LENGTH), "640.0 mm  Cutting\n172.4 mm  Non Cutting\n812.4 mm  Total");
}

// ---- tool changes -------------------------------------------------------------------

TEST_F(ColumnValues, ToolChangeRule) {
  char icon[UI_ONT_kCellTextSize] = "";
  // With no earlier operation to compare with, an operation that has a tool counts as a change.
  // The icon is written through the second argument, which may be null when only the answer
  // matters.
  EXPECT_TRUE(UI_ONT__is_tool_change(o().cavity_mill, icon));  // first operation
  EXPECT_STREQ(icon, "mill_tool");
  EXPECT_FALSE(UI_ONT__is_tool_change(o().floor_finish, nullptr));  // same tool
  EXPECT_TRUE(UI_ONT__is_tool_change(o().drilling, nullptr));
  // Only operations can change tool; a program group and the tool itself both answer false.
  EXPECT_FALSE(UI_ONT__is_tool_change(o().program, nullptr));
  EXPECT_FALSE(UI_ONT__is_tool_change(o().mill_d12, nullptr));

  // A suppressed operation never changes tool, and is passed over.
  OPR_edit_path_state(o().cavity_mill).suppressed = true;
  EXPECT_FALSE(UI_ONT__is_tool_change(o().cavity_mill, nullptr));
  // With CAVITY_MILL passed over, FLOOR_FINISH has no predecessor left and becomes the first
  // operation with a tool.
  EXPECT_TRUE(UI_ONT__is_tool_change(o().floor_finish, nullptr));
  // Must be undone before the next part, which expects the normal chain of operations again.
  OPR_edit_path_state(o().cavity_mill).suppressed = false;

  // An operation without a tool does not change tool and is passed over.
  PARAM* no_tool = add_operation("NO_TOOL", o().program, nullptr);
  PARAM* after = add_operation("AFTER", o().program, o().drill_d6);
  EXPECT_FALSE(UI_ONT__is_tool_change(no_tool, nullptr));
  // The direct predecessor is NO_TOOL; the search goes past it to DRILLING. Both use DRILL_D6, so
  // AFTER does not change tool.
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(after), o().drilling);
  EXPECT_FALSE(UI_ONT__is_tool_change(after, nullptr));
}

// The search follows program order across group borders in both directions: up out of a group when
// it has no earlier member, and down into the group before, from its end.
TEST_F(ColumnValues, ToolChangeAcrossProgramGroups) {
  // PROGRAM_2 (SUB (INNER), FIRST) follows PROGRAM, whose last operation drills.
  PARAM* second = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  PARAM* sub = setup().create_group(CAM_CLASS_NCTASK, "SUB", second);
  PARAM* inner = add_operation("INNER", sub, o().mill_d12);
  PARAM* first = add_operation("FIRST", second, o().mill_d12);
  // INNER is the first member of SUB, and SUB the first of PROGRAM_2. The search climbs two levels
  // and then enters PROGRAM, where DRILLING is last.
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(inner), o().drilling);
  EXPECT_TRUE(UI_ONT__is_tool_change(inner, nullptr));
  // The previous operation is found inside the program group before it.
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(first), inner);
  EXPECT_FALSE(UI_ONT__is_tool_change(first, nullptr));
  PARAM* drill_again = add_operation("DRILL_AGAIN", second, o().drill_d6);
  // The operation just before is FIRST, with the mill. That DRILL_D6 was used earlier in PROGRAM
  // does not matter; only the nearest operation with a tool is compared.
  EXPECT_TRUE(UI_ONT__is_tool_change(drill_again, nullptr));
  // Index 0 puts FIRST ahead of CAVITY_MILL. It loses its predecessor, and CAVITY_MILL, which uses
  // the same mill, stops being a tool change. Moving one operation can thus change the answer for
  // its neighbours.
  setup().move(first, CAM_VIEW_PROGRAM, o().program, 0);
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(first), nullptr);
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(o().cavity_mill), first);
  EXPECT_FALSE(UI_ONT__is_tool_change(o().cavity_mill, nullptr));
}

// The unused objects form a sequence of their own. Within it operations are compared as usual, but
// the search neither leaves the group nor enters it from the program.
TEST_F(ColumnValues, TheGroupOfUnusedObjectsEndsTheSearch) {
  PARAM* unused = add_operation("UNUSED", nullptr, o().mill_d12);
  ASSERT_EQ(CAM_ask_parent_in_view(unused, CAM_VIEW_PROGRAM), unused_program_items());
  // It uses the mill and DRILLING the drill, but the reason for the answer is that no operation
  // precedes it in its own group.
  EXPECT_TRUE(UI_ONT__is_tool_change(unused, nullptr));
  PARAM* unused_next = add_operation("UNUSED_NEXT", nullptr, o().mill_d12);
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(unused_next), unused);
  // The program's first operation does not look into the unused objects.
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(o().cavity_mill), nullptr);
  EXPECT_TRUE(UI_ONT__is_tool_change(o().cavity_mill, nullptr));
  // The root has neither a parent nor an earlier sibling, so the search ends at once with null.
  EXPECT_EQ(UI_ONT__ask_previous_operation_with_tool(setup().program_root()), nullptr);
}

// The values compared here are seconds. An operation asked directly counts its extra tool change
// events but not its own tool change, which is why CAVITY_MILL gives 0; a group counts both for
// the operations below it.
TEST_F(ColumnValues, ToolChangeTimeCountsToolChangesAndExtraToolChangeEvents) {
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 12.0);  // two changes of 6 s
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().cavity_mill), 0.0);
  // Start events: 1600 wins over 114; end events 115.
  o().floor_finish->set_tag(PARAM_ATT_START_EVENTS,
                            UDE_set_create({"Extra Tool Change", "Coolant On", "Extra Tool Change"}));
  // This set is ignored, as the other start set is present. FLOOR_FINISH therefore has two extra
  // changes at its start and one at its end: 3 x 6 s = 18 s, not 24 s.
  o().floor_finish->set_tag(PARAM_ATT_START_EVENTS_MC, UDE_set_create({"Extra Tool Change"}));
  o().floor_finish->set_tag(PARAM_ATT_END_EVENTS_MC, UDE_set_create({"Extra Tool Change"}));
  EXPECT_EQ(UI_ONT__count_extra_tool_changes(o().floor_finish, PARAM_ATT_START_EVENTS), 2);
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().floor_finish), 18.0);
  // The 12 s of the two real tool changes plus the 18 s of FLOOR_FINISH.
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 30.0);
  EXPECT_EQ(cell(o().floor_finish, UI_ONT_COLUMN_TIME), "00:04:33");  // 4.25 min + 18 s
  // Extra changes cost the same as real ones, so with a zero duration the program falls back to
  // its bare 16.75 minutes, 16:45.
  setup().set_tool_change_time(0.0);
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 0.0);
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_TIME), "00:16:45");
}

// An operation that may take its event sets and its time from its method
// (the catalogue lets no operation inherit them).
class InheritingOperation : public PARAM {
 public:
  using PARAM::PARAM;
  // Answers for the three listed attributes itself and leaves the rest to PARAM. Inheriting
  // requires a parent; an operation not yet placed under a method must say no, as there would be
  // nothing to read from.
  bool can_inherit(int index) const override {
    for (int inherited : {PARAM_ATT_START_EVENTS, PARAM_ATT_START_EVENTS_MC, PARAM_ATT_MACHINING_TIME})
      if (index == inherited) return parent() != nullptr;
    return PARAM::can_inherit(index);
  }
};

// A group's walk answers each member's event sets and time as the member
// itself does, members side by side having other inheritance parents: one
// whose method holds the events and the time, one under a method that holds
// neither, one under a method whose own method (which holds them) it cannot
// inherit through.
TEST_F(ColumnValues, AGroupsWalkReadsInheritedEventsAndTimesAsEachMemberDoes) {
  // The class of MILL_ROUGH is reused so that the new groups are methods as well and can stand
  // below it.
  const std::int16_t method_class = static_cast<std::int16_t>(o().mill_rough->class_id());
  PARAM* holding = setup().create_group(method_class, "HOLDING", o().mill_rough);
  PARAM* below_holding = setup().create_group(method_class, "BELOW_HOLDING", holding);
  PARAM* plain = setup().create_group(method_class, "PLAIN", o().mill_rough);
  // One extra tool change; "Coolant On" is in the set to show that other events are not counted.
  holding->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({"Extra Tool Change", "Coolant On"}));
  holding->set_real(PARAM_ATT_MACHINING_TIME, 3.0);
  PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "INHERITING");
  struct Member {
    PARAM* method;
    int own_start_events;  // extra tool changes in its own 114 (0: none held)
    double own_time;       // its own 124 (0: none held)
    int tool_changes;      // as the member answers on its own
    double minutes;
  };
  // The expected totals of the group are the column sums: 0 + 0 + 1 + 2 + 1 = 4 tool changes, or
  // 24 s, and 0 + 1 + 3 + 1 + 3 = 8 minutes. Neighbours differ in their method on purpose: a walk
  // that reused the inheritance parent of the member before would give other sums.
  const Member members[] = {
      {below_holding, 0, 0.0, 0, 0.0},  // cannot inherit through BELOW_HOLDING
      {plain, 0, 1.0, 0, 1.0},
      {holding, 0, 0.0, 1, 3.0},
      {plain, 2, 1.0, 2, 1.0},
      {holding, 2, 0.0, 1, 3.0},  // the inherited 1600 comes before its own 114
  };
  std::vector<PARAM*> operations;
  for (const Member& m : members) {
    // These operations are inserted in the program and method views only and are given no tool, so
    // every tool change counted below comes from an event.
    PARAM* op = setup().adopt(
        std::make_unique<InheritingOperation>("INHERITING_" + std::to_string(operations.size()), CAM_CLASS_MILL_OPER));
    setup().insert(op, CAM_VIEW_PROGRAM, program);
    setup().insert(op, CAM_VIEW_METHOD, m.method);
    // With 0 the attribute is not set at all, which differs from holding an empty set: the member
    // must really hold nothing of its own for the row to test inheritance.
    if (m.own_start_events > 0)
      op->set_tag(PARAM_ATT_START_EVENTS_MC,
                  UDE_set_create(std::vector<std::string>(static_cast<std::size_t>(m.own_start_events),
                                                          "Extra Tool Change")));
    if (m.own_time > 0.0) op->set_real(PARAM_ATT_MACHINING_TIME, m.own_time);
    operations.push_back(op);
  }
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(operations[i]), members[i].tool_changes * 6.0);
    double minutes = 0.0;
    // No fallback attribute is given, so a member without a time, held or inherited, adds nothing.
    UI_ONT__sum_tool_path_value(operations[i], PARAM_ATT_MACHINING_TIME, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME,
                                &minutes);
    EXPECT_DOUBLE_EQ(minutes, members[i].minutes);
  }
  // Four extra tool changes of 6 s and 8 minutes, in and out of a pass.
  for (const bool in_pass : {false, true}) {
    SCOPED_TRACE(in_pass);
    // The optional lets one loop body run without and with a pass. It is created afresh in each
    // round and ends with it, so kept figures cannot reach the next round or the checks after the
    // loop.
    std::optional<UI_ONT_FiguresOfPass> pass;
    if (in_pass) pass.emplace();
    EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(program), 24.0);
    double minutes = 0.0;
    UI_ONT__sum_tool_path_value(program, PARAM_ATT_MACHINING_TIME, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME, &minutes);
    EXPECT_DOUBLE_EQ(minutes, 8.0);
    // 8 minutes plus 24 s.
    EXPECT_EQ(cell(program, UI_ONT_COLUMN_TIME), "00:08:24");
  }
  // The method stops holding them: the last member's own 114 counts now.
  holding->remove_own(PARAM_ATT_START_EVENTS);
  holding->remove_own(PARAM_ATT_MACHINING_TIME);
  // Its own two changes count as soon as nothing is inherited any more: 2 x 6 s.
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(operations.back()), 12.0);
  // Still 24 s, but made up differently: the third member drops from one change to none while the
  // last rises from one to two, so 0 + 0 + 0 + 2 + 2 = 4.
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(program), 24.0);
  // Only the two members with a time of their own are left, 2 x 1.0 minutes, plus the 24 s.
  EXPECT_EQ(cell(program, UI_ONT_COLUMN_TIME), "00:02:24");
}

TEST_F(ColumnValues, SumsFallBackPerLeafAndReadOnlyValues) {
  // Starts at 1.0 to show that the result is added to the caller's variable, not stored over it.
  double total = 1.0;
  UI_ONT__sum_tool_path_value(o().program, PARAM_ATT_MACHINING_TIME, PARAM_ATT_CUTTING_TIME, UI_ONT_SUM_TIME, &total);
  EXPECT_DOUBLE_EQ(total, 1.0 + 12.5 + 4.25);
  o().drilling->set_real(PARAM_ATT_CUTTING_TIME, 2.0);  // no total: its cutting time counts
  total = 0.0;
  UI_ONT__sum_tool_path_value(o().program, PARAM_ATT_MACHINING_TIME, PARAM_ATT_CUTTING_TIME, UI_ONT_SUM_TIME, &total);
  // The fallback is chosen for each operation by itself: 12.5 and 4.25 are machining times, and
  // only DRILLING, which has none, contributes its cutting time of 2.0.
  EXPECT_DOUBLE_EQ(total, 18.75);
  total = 0.0;
  UI_ONT__sum_tool_path_value(o().program, PARAM_ATT_MACHINING_TIME, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME, &total);
  // Without a fallback attribute the same tree loses the 2.0 minutes of DRILLING.
  EXPECT_DOUBLE_EQ(total, 16.75);
  // A string attribute is not summed.
  o().cavity_mill->set_string(PARAM_ATT_CHANNEL, "1");
  total = 0.0;
  UI_ONT__sum_tool_path_value(o().cavity_mill, PARAM_ATT_CHANNEL, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME, &total);
  // The text "1" looks like a number but is not converted; an attribute of the wrong type counts
  // as absent.
  EXPECT_DOUBLE_EQ(total, 0.0);
}

TEST_F(ColumnValues, APassKeepsEachSubtreesFiguresUntilItEnds) {
  {
    // The object's lifetime is the pass: figures asked while it exists are kept, and its
    // destructor drops them. The inner braces of this test therefore decide what the later checks
    // see.
    const UI_ONT_FiguresOfPass pass;
    EXPECT_DOUBLE_EQ(program_time_sum(), 12.5 + 4.25);
    EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 12.0);
    EXPECT_TRUE(UI_ONT__is_tool_change(o().drilling, nullptr));
    // Within the pass the figures first computed are read back: a change
    // made meanwhile (which a pass must not see) shows only after it.
    o().cavity_mill->set_real(PARAM_ATT_MACHINING_TIME, 20.0);
    // DRILLING now has the same tool as FLOOR_FINISH and would no longer be a tool change if it
    // were asked afresh.
    OPR_set_tool(o().drilling, o().mill_d12);
    EXPECT_DOUBLE_EQ(program_time_sum(), 12.5 + 4.25);
    EXPECT_TRUE(UI_ONT__is_tool_change(o().drilling, nullptr));
    {
      // The end of the nested pass must not clear anything either: the sum after its block is
      // still the old 16.75.
      const UI_ONT_FiguresOfPass nested;  // keeps the outer pass's figures
      EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 12.0);
    }
    EXPECT_DOUBLE_EQ(program_time_sum(), 12.5 + 4.25);
    // Another attribute or fallback is a figure of its own.
    double cutting = 0.0;
    UI_ONT__sum_tool_path_value(o().program, PARAM_ATT_MACHINING_TIME, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME,
                                &cutting);
    // This combination was not asked before the change, so it is computed now and sees the new
    // 20.0. Old and new values can thus stand side by side in one pass, which is why the model
    // must not change during it.
    EXPECT_DOUBLE_EQ(cutting, 20.0 + 4.25);
  }
  // After the pass every figure is computed afresh.
  EXPECT_DOUBLE_EQ(program_time_sum(), 20.0 + 4.25);
  EXPECT_FALSE(UI_ONT__is_tool_change(o().drilling, nullptr));
  // Only CAVITY_MILL still changes tool, so one change of 6 s remains.
  EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 6.0);
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_TIME), "00:24:21");  // 24.25 min + one change of 6 s
}

// The Time cell sums a subtree's time and counts its tool changes in one
// walk, and keeps both for the pass as the walks of their own do.
TEST_F(ColumnValues, ATimeCellKeepsItsSubtreesSumAndToolChangesForThePass) {
  {
    const UI_ONT_FiguresOfPass pass;
    // This has to be the first question of the pass. It fills the store that the separate sum and
    // count below read from; asked after the changes, the cell would already show the new values.
    EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_TIME), "00:16:57");  // 16.75 min + two changes of 6 s
    o().cavity_mill->set_real(PARAM_ATT_MACHINING_TIME, 20.0);
    OPR_set_tool(o().drilling, o().mill_d12);
    EXPECT_DOUBLE_EQ(program_time_sum(), 12.5 + 4.25);
    // Never asked on its own before the change, so the 12 s can only come from the figures the
    // Time cell kept.
    EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(o().program), 12.0);
    EXPECT_TRUE(UI_ONT__is_tool_change(o().drilling, nullptr));
    EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_TIME), "00:16:57");
    // The operation's own cell reads its own time, which no pass keeps.
    EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_TIME), "00:20:00");
  }
  // With the pass over, the new values show: 20.0 + 4.25 minutes and the one remaining change, 24
  // min 15 s + 6 s.
  EXPECT_EQ(cell(o().program, UI_ONT_COLUMN_TIME), "00:24:21");
}

// A group's figures count the tool changes of its operations as each
// operation's own Toolchange cell decides them (its search backwards in the
// program order), in every view and whether a pass keeps them or not: over
// runs of operations with the same tool, another tool, none, a suppressed
// one, a program group in between, the unused objects, and a method whose
// members lie in another order than the program's.
class GroupToolChanges : public ColumnValues {
 protected:
  // The layout is sensitive to order, because each operation is placed after the ones added before
  // it. Along PROGRAM_2 the tools run mill, mill, drill, none, drill, mill, mill, drill
  // (suppressed), mill, drill. Since PROGRAM ends with the drill, A is a change as well, and with
  // C, E and H that makes four.
  GroupToolChanges() {
    PARAM* mill = o().mill_d12;
    PARAM* drill = o().drill_d6;
    PARAM* second = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
    second_ = second;
    add_operation("A", second, mill);
    PARAM* b = add_operation("B", second, mill);   // same tool as the member before
    PARAM* c = add_operation("C", second, drill);  // another
    add_operation("NONE", second, nullptr);        // no tool: the next one searches past it
    add_operation("D", second, drill);             // same as C, found past NONE
    PARAM* sub = setup().create_group(CAM_CLASS_NCTASK, "SUB", second);
    add_operation("E", sub, mill);
    add_operation("F", second, mill);  // after a group: the group's last operation decides
    PARAM* off = add_operation("OFF", second, drill);
    // Were it not suppressed, OFF would be a change to the drill and G one back to the mill, two
    // more than the expected four.
    OPR_edit_path_state(off).suppressed = true;
    add_operation("G", second, mill);  // passes over the suppressed one
    add_operation("H", second, drill);
    // In the group of unused objects the first operation counts because nothing precedes it, the
    // second repeats the drill and the third changes to the mill: two changes.
    add_operation("UNUSED_1", nullptr, drill);
    add_operation("UNUSED_2", nullptr, drill);
    add_operation("UNUSED_3", nullptr, mill);
    // In the method view B comes right after C: there it follows another
    // tool, in the program order the same one.
    setup().move(c, CAM_VIEW_METHOD, o().mill_rough, 0);
    // C must be moved to index 0 first, so that index 1 then lies directly behind it. The test
    // reads B back by this position.
    setup().move(b, CAM_VIEW_METHOD, o().mill_rough, 1);
    // The test refers to MILL_ROUGH by its index 5 in this list, so new groups belong at the end.
    groups_ = {setup().program_root(), o().program, second, sub, unused_program_items(), o().mill_rough,
               setup().method_root(), o().workpiece, setup().geometry_root()};
  }

  // The tool changes below a group, each operation asked on its own.
  int searched_tool_changes(PARAM* group) {
    int count = 0;
    // Groups among the members answer false for themselves and add only what the recursion finds
    // below them. Every operation is searched separately here, slower than the walk of the group
    // but independent of it.
    for (PARAM* member : CAM_ask_members(group))
      count += (UI_ONT__is_tool_change(member, nullptr) ? 1 : 0) + searched_tool_changes(member);
    return count;
  }
  std::string expected_time(PARAM* group, int changes) {
    double minutes = 0.0;
    UI_ONT__sum_tool_path_value(group, PARAM_ATT_MACHINING_TIME, PARAM_ATT_CUTTING_TIME, UI_ONT_SUM_TIME, &minutes);
    // The tool-change time is in seconds and is divided by 60 to fit the minutes. For PROGRAM this
    // gives 16.75 + 2 x 6 / 60 = 16.95 minutes, or 00:16:57. The layout adds no extra tool change
    // events, so the count of changes is all there is to add.
    return UI_ONT__ask_time_text(minutes + changes * host::testing::kSampleToolChangeSeconds / 60.0, nullptr, false);
  }

  PARAM* second_ = nullptr;
  std::vector<PARAM*> groups_;
};

TEST_F(GroupToolChanges, EveryGroupCountsWhatItsOperationsShow) {
  std::vector<int> searched;
  // Collected before any pass exists, so that the reference counts are not read from figures a
  // pass has kept.
  for (PARAM* group : groups_) searched.push_back(searched_tool_changes(group));
  // The layout is worth the check: changes are there to count, and not
  // every operation changes tool.
  EXPECT_EQ(searched_tool_changes(second_), 4);  // A, C, E and H
  // Tells the two orders apart: among the members of MILL_ROUGH, B follows C with another tool,
  // but in the program it follows A with the same one. The program order decides, even when the
  // group lies in the method view.
  EXPECT_FALSE(UI_ONT__is_tool_change(CAM_ask_members(o().mill_rough)[1], nullptr));  // B after C
  EXPECT_LT(searched[5], static_cast<int>(CAM_ask_members(o().mill_rough).size()));
  for (const bool in_pass : {false, true}) {
    SCOPED_TRACE(in_pass ? "in a pass" : "no pass");
    std::optional<UI_ONT_FiguresOfPass> pass;
    // In this round the groups share one pass, so a group met again inside a larger one may be
    // answered from kept figures and must still give the same count.
    if (in_pass) pass.emplace();
    for (std::size_t k = 0; k < groups_.size(); ++k) {
      SCOPED_TRACE(groups_[k]->name());
      // The Time cell walks once for both figures; the tool-change time walks for its count alone.
      EXPECT_EQ(cell(groups_[k], UI_ONT_COLUMN_TIME), expected_time(groups_[k], searched[k]));
      EXPECT_DOUBLE_EQ(UI_ONT__ask_tool_change_minutes(groups_[k]), searched[k] * host::testing::kSampleToolChangeSeconds);
    }
  }
}

// ---- machine tool ---------------------------------------------------------------------

TEST_F(ColumnValues, ToolNumberCarrierPocketAndChannel) {
  // Turret, pocket and tool form a chain in the machine view. Carrier and channel are held by the
  // turret only, so the cases show which columns look upwards and which read just the object
  // itself.
  PARAM* turret = setup().create_group(CAM_CLASS_NCMCT_TURRET, "TURRET", setup().machine_root());
  turret->set_string(PARAM_ATT_CARRIER, "CARRIER_1");
  turret->set_string(PARAM_ATT_CHANNEL, "CH1");
  PARAM* pocket = setup().create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_7", turret);
  pocket->set_int(PARAM_ATT_TOOL_NUMBER, 7);
  PARAM* tool = setup().create_group(CAM_CLASS_CUTTER, "T12", pocket);
  // Pocket and tool have different numbers, 7 and 12, so a column that reads the wrong one of the
  // two is noticed.
  tool->set_int(PARAM_ATT_TOOL_NUMBER, 12);
  // Stands directly below the machine root, with neither pocket nor turret above it; its carrier
  // and pocket cells have nothing to find.
  PARAM* bare_tool = setup().create_group(CAM_CLASS_CUTTER, "BARE", setup().machine_root());
  PARAM* op = add_operation("IN_POCKET", o().program, tool);
  PARAM* own = add_operation("OWN_NUMBER", o().program, tool);
  // An operation's own number goes before that of its tool, so this one shows 99 while IN_POCKET,
  // with the same tool, shows 12.
  own->set_int(PARAM_ATT_TOOL_NUMBER, 99);
  own->set_string(PARAM_ATT_CHANNEL, "2");
  PARAM* no_tool = add_operation("NO_TOOL", o().program, nullptr);
  PARAM* bare_op = add_operation("BARE_OP", o().program, bare_tool);
  PARAM* synced = setup().create_group(CAM_CLASS_NCTASK, "SYNCED");
  // The flag alone makes the group's channel cell read "Synchronized"; a group without it, such as
  // PROGRAM, shows nothing.
  synced->synchronized = true;

  // Missing numbers read differently by kind: an operation or tool without one shows "0", while a
  // pocket has an empty Tool Number cell and shows its 7 in the Pocket column. For the channel,
  // tools and pockets answer "n/a" even below a turret that has one, and an operation shows only
  // its own.
  struct {
    PARAM* object;
    int column;
    const char* text;
  } const cases[] = {
      {op, UI_ONT_COLUMN_TOOL_NUMBER, "12"},
      {own, UI_ONT_COLUMN_TOOL_NUMBER, "99"},
      {no_tool, UI_ONT_COLUMN_TOOL_NUMBER, "0"},
      {bare_op, UI_ONT_COLUMN_TOOL_NUMBER, "0"},
      {bare_tool, UI_ONT_COLUMN_TOOL_NUMBER, "0"},
      {pocket, UI_ONT_COLUMN_TOOL_NUMBER, ""},
      {no_tool, UI_ONT_COLUMN_TOOL, "---"},
      {tool, UI_ONT_COLUMN_CARRIER, "CARRIER_1"},
      {turret, UI_ONT_COLUMN_CARRIER, "CARRIER_1"},
      {pocket, UI_ONT_COLUMN_CARRIER, ""},
      {bare_tool, UI_ONT_COLUMN_CARRIER, ""},
      {op, UI_ONT_COLUMN_CARRIER, ""},
      {tool, UI_ONT_COLUMN_POCKET, "7"},
      {pocket, UI_ONT_COLUMN_POCKET, "7"},
      {bare_tool, UI_ONT_COLUMN_POCKET, ""},
      {turret, UI_ONT_COLUMN_POCKET, ""},
      {turret, UI_ONT_COLUMN_CHANNEL, "CH1"},
      {pocket, UI_ONT_COLUMN_CHANNEL, "n/a"},
      {tool, UI_ONT_COLUMN_CHANNEL, "n/a"},
      {own, UI_ONT_COLUMN_CHANNEL, "2"},
      {op, UI_ONT_COLUMN_CHANNEL, ""},
      {synced, UI_ONT_COLUMN_CHANNEL, "Synchronized"},
      {o().program, UI_ONT_COLUMN_CHANNEL, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cell(c.object, c.column), c.text) << c.object->name() << " column " << c.column;
    EXPECT_EQ(tip(c.object, c.column), c.text) << c.object->name() << " column " << c.column;
  }
  // Parents in the other views: "---" for the groups of unused objects.
  PARAM* unplaced = setup().create_operation(CAM_CLASS_MILL_OPER, "UNPLACED", nullptr, nullptr, nullptr, nullptr);
  for (int column : {UI_ONT_COLUMN_GEOMETRY, UI_ONT_COLUMN_METHOD, UI_ONT_COLUMN_PROGRAM_GROUP, UI_ONT_COLUMN_TOOL})
    EXPECT_EQ(cell(unplaced, column), "---") << column;
}

// ---- events, item data, optimised feed ----------------------------------------------------

TEST_F(ColumnValues, EventIconsNeedANonEmptyEventSet) {
  PARAM* op = o().floor_finish;
  // Having the attribute is not enough: a set without events must look the same as no set.
  op->set_tag(PARAM_ATT_START_OF_PATH_EVENTS, UDE_set_create({}));
  op->set_tag(PARAM_ATT_END_OF_PATH_EVENTS, UDE_set_create({}));
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_START_EVENTS), "");
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_END_EVENTS), "");
  // A second start attribute is enough for the icon, although the start-of-path set is still held
  // and empty. The end column keeps its own attributes and stays empty.
  op->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({"Coolant On"}));
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_START_EVENTS), "machine_control");
  EXPECT_EQ(UI_ONT__ask_start_events_icon(op), std::string("machine_control"));
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_END_EVENTS), "");
  op->set_tag(PARAM_ATT_END_OF_PATH_EVENTS, UDE_set_create({"Stop"}));
  EXPECT_EQ(cell(op, UI_ONT_COLUMN_END_EVENTS), "machine_control");
  EXPECT_EQ(tip(op, UI_ONT_COLUMN_END_EVENTS), "");
  PARAM* stray = add_operation("STRAY", o().program, o().mill_d12);
  // A tag that leads to no event set must be treated as no events, so the icon is empty.
  stray->set_tag(PARAM_ATT_START_EVENTS_MC, 999999);  // a tag of no event set
  EXPECT_STREQ(UI_ONT__ask_start_events_icon(stray), "");
  EXPECT_STREQ(UI_ONT__ask_start_events_icon(o().program), "");
}

TEST_F(ColumnValues, OptimiseFeedNeedsAToolThatMayOptimise) {
  // The flag is set to the same value that gives FLOOR_FINISH its icon below; for DRILLING the
  // tool overrules it.
  o().drilling->set_int(PARAM_ATT_FEED_OPTIMIZED, 1);
  EXPECT_EQ(cell(o().drilling, UI_ONT_COLUMN_OPTIMIZE_FEED), "");
  EXPECT_EQ(tip(o().drilling, UI_ONT_COLUMN_OPTIMIZE_FEED), "Feed Rate not Optimized");
  // Only the value 1 means optimised; another non-zero value does not.
  o().floor_finish->set_int(PARAM_ATT_FEED_OPTIMIZED, 2);
  EXPECT_EQ(cell(o().floor_finish, UI_ONT_COLUMN_OPTIMIZE_FEED), "");
  o().floor_finish->set_int(PARAM_ATT_FEED_OPTIMIZED, 1);
  EXPECT_EQ(cell(o().floor_finish, UI_ONT_COLUMN_OPTIMIZE_FEED), "checkgreen");
}

// ---- limits ------------------------------------------------------------------------------

TEST_F(ColumnValues, TextsOverACellsLimitAreCut) {
  const std::string long_name(200, 'N');
  // Renaming the tool also lengthens the Tool cell and the Toolchange tooltip of the operations
  // that use it.
  o().mill_d12->set_name(long_name);
  EXPECT_EQ(cell(o().mill_d12, UI_ONT_COLUMN_NAME), long_name.substr(0, 133));
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_TOOL), long_name.substr(0, 133));
  EXPECT_EQ(tip(o().cavity_mill, UI_ONT_COLUMN_TOOLCHANGE), ("Toolchange (" + long_name).substr(0, 49));
  o().mill_d12->set_string(PARAM_ATT_HOLDER_REFERENCE, long_name);
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_HOLDER), long_name.substr(0, 132));
  // Never inside a character: 100 two-byte characters are cut to 66.
  std::string umlauts;
  // Two bytes form one UTF-8 character here. Byte 133 would be the first half of the 67th, so the
  // cut moves back to 132 bytes.
  for (int i = 0; i < 100; ++i) umlauts += "\xC3\xA4";
  o().cavity_mill->set_name(umlauts);
  EXPECT_EQ(cell(o().cavity_mill, UI_ONT_COLUMN_NAME), umlauts.substr(0, 132));
  host::set_translation("Unused Items", std::string(80, 'U'));
  // The translated caption falls under the 49-byte limit, not under the 133 bytes of an object's
  // own name in the same column.
  EXPECT_EQ(cell(unused_program_items(), UI_ONT_COLUMN_NAME), std::string(49, 'U'));
}

}  // namespace
