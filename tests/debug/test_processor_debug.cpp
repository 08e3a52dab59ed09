/*
 * Tests the debug dialogs of several machining processors against the records they edit. A table
 * per member ties dialog rows to value slots in a record, and the first test checks those tables
 * against the record layouts without opening a dialog. The other tests script the user's input
 * beforehand, open a dialog and then look at what was shown and what reached the record. For the
 * table-driven members values travel from the record into a copy, from there to the dialog, and
 * back through the copy on every answer. The dialog also stores its own entry point in the record,
 * through which the processor's stop point opens it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <algorithm>
#include <string>
#include <vector>

#include "debug/processor_debug.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/processor_debug.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"

namespace {

using namespace ZQS::Cam;
using host::cam::DebuggerKind;

// Adds nothing to HostTest, which supplies the scripted ui. The table test does without it, as it
// opens no dialog.
class ProcessorDebugTest : public host::testing::HostTest {};

int refreshes() { return host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh); }

// What a member's table has to say. Slots are numbered from 1, in real_slots too, and items
// includes the closing DBG_END row.
struct MemberCase {
  DBG_member_t member;
  const char* title;
  int items;
  int slots;
  std::size_t record_size;
  std::vector<int> real_slots;
};

// Only UncutTrace has real values, the seven slots 16 to 22. In the other tables every slot has
// the width of an int, which the empty lists state. A value added to a record needs its table row,
// the counts here and possibly real_slots changed together.
const std::vector<MemberCase> kMembers = {
    {DBG_FLOW_PASS, "FlowPass Debug", 21, 17, sizeof(FlowPassDebugger), {}},
    {DBG_TTNET, "TTNet Debug", 16, 12, sizeof(TTNetDebugger), {}},
    {DBG_UNCUT_REGION, "Uncut Region Debug", 23, 19, sizeof(UncutRegionDebugger), {}},
    {DBG_UNCUT_TRACE, "UncutTrace Debug", 29, 24, sizeof(UncutTraceDebugger), {16, 17, 18, 19, 20, 21, 22}},
    {DBG_GBUFF_TOOLKIT, "GbuffToolkit Debug", 46, 37, sizeof(GbuffToolkitDebug), {}},
    {DBG_ANALYTIC, "AnalyticProc Debug", 46, 34, sizeof(AnalyticProcDebug), {}},
};

// Every member's table against its record: positions in order, each value
// slot bound once, widths as the record holds them, all after the entry.
TEST(ProcessorDebugTables, ItemsAndSlotsMatchEachRecordsOrderAndWidths) {
  for (const MemberCase& c : kMembers) {
    SCOPED_TRACE(c.title);
    const DBG_member_s& m = DBG_ask_member(c.member);
    EXPECT_STREQ(m.title, c.title);
    ASSERT_EQ(m.item_count, c.items);
    ASSERT_EQ(m.slot_count, c.slots);
    // A multiset, so a slot bound by two rows counts as 2 and fails the check for exactly 1 below;
    // a plain set would hide the duplicate.
    std::multiset<int> bound;
    for (int i = 0; i < m.item_count; ++i) {
      const DBG_item_row_s& row = m.items[i];
      EXPECT_EQ(row.pos, i);
      const bool has_value = row.kind == DBG_GROUP || row.kind == DBG_TOGGLE || row.kind == DBG_INTEGER ||
                             row.kind == DBG_REAL;
      // Rows that only lay out the dialog or act as buttons have no positive slot. A group counts
      // as a value row because its open or closed state is kept in the record.
      EXPECT_EQ(row.slot > 0, has_value) << i;
      if (!has_value) continue;
      bound.insert(row.slot);
      // Stops the test here, because the next line uses slot - 1 as an index into the slot array.
      ASSERT_LE(row.slot, m.slot_count);
      EXPECT_EQ(m.slots[row.slot - 1].real, row.kind == DBG_REAL) << i;
    }
    for (int k = 1; k <= m.slot_count; ++k) EXPECT_EQ(bound.count(k), 1u) << "slot " << k;
    EXPECT_EQ(m.items[m.item_count - 1].kind, DBG_END);
    // Running end of the last field seen. It starts just behind the stored entry pointer, so no
    // slot may overlap that pointer.
    std::size_t end = m.entry_offset + sizeof(void*);
    for (int k = 0; k < m.slot_count; ++k) {
      const bool real = std::find(c.real_slots.begin(), c.real_slots.end(), k + 1) != c.real_slots.end();
      EXPECT_EQ(m.slots[k].real, real) << k + 1;
      // At least, not equal: alignment in front of a double or a member that is not a value may
      // leave a gap. An overlap or a slot out of order still fails.
      EXPECT_GE(m.slots[k].offset, end) << k + 1;
      end = m.slots[k].offset + (real ? sizeof(double) : sizeof(int));
    }
    EXPECT_LE(end, c.record_size);
    // "Refresh Before Display" is the refresh slot.
    bool found = false;
    // Finds the row bound to the refresh slot and checks its label. If no row is bound to it,
    // found stays false and the check fails.
    for (int i = 0; i < m.item_count; ++i)
      if (m.items[i].slot == m.refresh_slot) found = std::string(m.items[i].label) == "Refresh Before Display";
    EXPECT_TRUE(found);
  }
  // Buttons and their layout flags.
  const DBG_member_s& toolkit = DBG_ask_member(DBG_GBUFF_TOOLKIT);
  EXPECT_STREQ(toolkit.items[42].label, "Set View to GBUFF");
  EXPECT_STREQ(toolkit.items[43].label, "Do Cross-Cut");
  EXPECT_STREQ(toolkit.items[44].label, "Debug Gbuff");
  EXPECT_EQ(toolkit.items[44].layout, 1);
  EXPECT_EQ(toolkit.items[42].layout, 0);
  const DBG_member_s& analytic = DBG_ask_member(DBG_ANALYTIC);
  EXPECT_STREQ(analytic.items[26].label, "Level (0 == All)");
  EXPECT_STREQ(analytic.items[32].label, "Level (0 == All)");
  // Two rows share a label, so a label alone does not identify a value here; each must have its
  // own slot.
  EXPECT_NE(analytic.items[26].slot, analytic.items[32].slot);
  // The analytic record's own member sits between values 28 and 29, untouched.
  EXPECT_EQ(analytic.slots[28].offset, offsetof(AnalyticProcDebug, values_b));
}

// The first call makes the record, so its values are all 0 and an unchanged OK has to leave them
// so. Only the dialog entry is filled in.
TEST_F(ProcessorDebugTest, FlowPassShowsItsTableAndAnUnchangedOkChangesNothing) {
  ui.expect("FlowPass Debug").ok();
  EXPECT_EQ(UI_FLOWPASS_debug_dialog(), MT_ANSWER_OK);
  FlowPassDebugger* record = *FcutFactory::GetFlowPassDebugger();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->dialog, &UI_FLOWPASS_debug_dialog);
  for (int v : record->values) EXPECT_EQ(v, 0);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Select Debugging Options");
  const DBG_member_s& m = DBG_ask_member(DBG_FLOW_PASS);
  ASSERT_GE(d.at_show.size(), 20u);
  // The table has 21 rows, but the last is the end marker, which leaves 20 labels to compare.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(d.at_show[i].label, m.items[i].label) << i;
  EXPECT_EQ(d.at_show[0].kind, MT_KIND_COLLAPSIBLE_BEGIN);
  EXPECT_EQ(d.at_show[10].kind, MT_KIND_COLLAPSIBLE_END);
  EXPECT_EQ(d.at_show[1].kind, MT_KIND_TOGGLE);
  EXPECT_EQ(refreshes(), 0);
}

// Follows one record through OK, Cancel and Back. Each answer writes the copy back; the difference
// lies in whether the typed values reached the copy first. OK stores them, Cancel and Back do not,
// but a group being opened or closed stores them at that moment.
TEST_F(ProcessorDebugTest, ValuesAreCopiedInAndWrittenBackOnEveryEnd) {
  UncutTraceDebugger* record = FcutFactory::CreateUncutTraceDebugger();
  record->switches[0] = 1;     // group "Stop to Display UncutTrace Dialog" open
  record->switches[7] = 4;     // "Tritangency Index" (value 8)
  record->parameters[0] = 45;  // "Max Steepness Angle"
  ui.expect("UncutTrace Debug").set("Tritangency Index", "9").set("Max Steepness Angle", "60.5").ok();
  EXPECT_EQ(UI_UNCUTTRACE_debug_dialog(), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  // Shows the value from when the dialog opened, 4, although the script then typed 9.
  EXPECT_EQ(d.shown("Tritangency Index")->value, "4");
  EXPECT_EQ(d.at_show[0].value, "expanded");
  EXPECT_EQ(record->switches[7], 9);
  EXPECT_DOUBLE_EQ(record->parameters[0], 60.5);
  // Cancel: what was typed stays out, what a group's open/close stored into
  // the copy reaches the record (the group comes up closed next time).
  ui.expect("UncutTrace Debug").set("Tritangency Index", "12").set("@0", "collapsed").cancel();
  EXPECT_EQ(UI_UNCUTTRACE_debug_dialog(), MT_ANSWER_CANCEL);
  EXPECT_EQ(record->switches[0], 0);
  EXPECT_EQ(record->switches[7], 12);  // stored by the group's notification
  // No group changes this time, so the typed 3 never reaches the copy, and Back writes back the 12
  // that was already there.
  ui.expect("UncutTrace Debug").set("Tritangency Index", "3").back();
  EXPECT_EQ(UI_UNCUTTRACE_debug_dialog(), MT_ANSWER_BACK);
  EXPECT_EQ(ui.dialogs().back().at_show[0].value, "collapsed");
  EXPECT_EQ(record->switches[7], 12);
  // "Refresh Before Display": one redraw before the write-back.
  ui.expect("UncutTrace Debug").set("Refresh Before Display", "on").ok();
  UI_UNCUTTRACE_debug_dialog();
  EXPECT_EQ(refreshes(), 1);
  // The refresh toggle is itself a value of the record, so it is written back like the others and
  // stays on for the next call.
  EXPECT_EQ(record->settings[1], 1);
}

// Without a record a dialog answers Back and registers nothing, so the stop point has no entry to
// call and gives 0. Once a record can be had, the next call stores the entry and the stop point
// passes on the dialog's answer.
TEST_F(ProcessorDebugTest, FlowCutFamilyRegistersOnTheFirstCallThatGetsARecord) {
  struct Case {
    DebuggerKind kind;
    int (*dialog)();
    const char* title;
  };
  const Case cases[] = {{DebuggerKind::FlowPass, UI_FLOWPASS_debug_dialog, "FlowPass Debug"},
                        {DebuggerKind::TTNet, UI_TTNET_debug_dialog, "TTNet Debug"},
                        {DebuggerKind::UncutRegion, UI_UNCUTREG_debug_dialog, "Uncut Region Debug"},
                        {DebuggerKind::UncutTrace, UI_UNCUTTRACE_debug_dialog, "UncutTrace Debug"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::cam::set_debugger_available(c.kind, false);
    EXPECT_EQ(c.dialog(), MT_ANSWER_BACK);  // no record: nothing shown
    EXPECT_EQ(host::cam::debugger_stop(c.kind), 0);
    host::cam::set_debugger_available(c.kind, true);
    // "@1" addresses a row by its position, which lets one script serve four tables with different
    // labels.
    ui.expect(c.title).set("@1", "on").ok();
    EXPECT_EQ(c.dialog(), MT_ANSWER_OK);
    // The processor's stop point calls the stored entry and reads the values back.
    ui.expect(c.title).set("@2", "on").back();
    EXPECT_EQ(host::cam::debugger_stop(c.kind), MT_ANSWER_BACK);
  }
  FlowPassDebugger* flow = *FcutFactory::GetFlowPassDebugger();
  // Position 0 is the group and holds value 0, so the toggle at position 1 is values[1].
  EXPECT_EQ(flow->values[1], 1);
  EXPECT_EQ(flow->values[2], 0);  // Back: the typed change stayed out
  // A later call fetches the record: no new one is made.
  ui.expect("FlowPass Debug").ok();
  UI_FLOWPASS_debug_dialog();
  // Comparing the address shows that the later call went on using the same record, and the shown
  // "on" that it read its values.
  EXPECT_EQ(*FcutFactory::GetFlowPassDebugger(), flow);
  EXPECT_EQ(ui.dialogs().back().at_show[1].value, "on");
}

// A second call answered with an unchanged OK leaves every byte of the
// record as the first call left it.
TEST_F(ProcessorDebugTest, UnchangedOkChangesNoRecord) {
  struct Case {
    const char* title;
    int (*open)();
    // A function and not a pointer, because the record may not exist until the dialog has been
    // opened once.
    const void* (*record)();
    std::size_t size;
  };
  // Static, so that the captureless lambdas in the table can use it and still convert to plain
  // function pointers.
  static auto toolkit = [] { return UI_GBUFFTOOLKIT_debug_dialog(nullptr); };
  static auto analytic = [] { return ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, nullptr); };
  const Case cases[] = {
      {"FlowPass Debug", UI_FLOWPASS_debug_dialog,
       [] { return static_cast<const void*>(*FcutFactory::GetFlowPassDebugger()); }, sizeof(FlowPassDebugger)},
      {"TTNet Debug", UI_TTNET_debug_dialog, [] { return static_cast<const void*>(*FcutFactory::GetTTNetDebugger()); },
       sizeof(TTNetDebugger)},
      {"Uncut Region Debug", UI_UNCUTREG_debug_dialog,
       [] { return static_cast<const void*>(*FcutFactory::GetUncutRegionDebugger()); }, sizeof(UncutRegionDebugger)},
      {"UncutTrace Debug", UI_UNCUTTRACE_debug_dialog,
       [] { return static_cast<const void*>(*FcutFactory::GetUncutTraceDebugger()); }, sizeof(UncutTraceDebugger)},
      {"GbuffToolkit Debug", [] { return toolkit(); },
       [] { return static_cast<const void*>(GbuffToolkitDebug::GetDebugger()); }, sizeof(GbuffToolkitDebug)},
      {"AnalyticProc Debug", [] { return analytic(); },
       [] { return static_cast<const void*>(AnalyticProcDebug::GetDebugger()); }, sizeof(AnalyticProcDebug)},
      {"Flat Levels Debugging", UI_FLAT_LEVELS_debug,
       [] { return static_cast<const void*>(FLAT_LEVELS__ask_debug_ptr()); }, sizeof(FLAT_LEVELS_debug_options_s)},
      {"  GBUFF Debugging", [] { return UI_GBUFF_debug(nullptr); },
       [] { return static_cast<const void*>(GBUFF__create_debug_options()); }, sizeof(GBUFF_debug_options_s)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // This first OK switches one row on, so the bytes compared afterwards are not just those of an
    // untouched record.
    ui.expect(c.title).set("@1", "on").ok();
    EXPECT_EQ(c.open(), MT_ANSWER_OK);
    std::vector<unsigned char> before(c.size);
    // Copies the raw bytes after the first call, so the entry it may have stored is already part
    // of the reference. The comparison covers fields that have no row in the dialog as well.
    std::memcpy(before.data(), c.record(), c.size);
    ui.expect(c.title).ok();
    EXPECT_EQ(c.open(), MT_ANSWER_OK);
    EXPECT_EQ(std::memcmp(before.data(), c.record(), c.size), 0);
  }
}

// When the script runs out the dialog is cancelled, and exactly one dialog on record shows that it
// is not opened again in a loop.
TEST_F(ProcessorDebugTest, EndOfInputCancelsOnce) {
  ui.endOfInput();
  EXPECT_EQ(UI_TTNET_debug_dialog(), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

// The toolkit dialog returns Back without a debugger. With one, its buttons 42 and 43 depend on
// the debugger holding a G-buffer, while "Debug Gbuff" stays usable without one.
TEST_F(ProcessorDebugTest, ToolkitGetsItsDebuggerOnEveryCallAndGreysGbuffButtonsWithoutABuffer) {
  host::cam::set_debugger_available(DebuggerKind::GbuffToolkit, false);
  EXPECT_EQ(UI_GBUFFTOOLKIT_debug_dialog(nullptr), MT_ANSWER_BACK);
  host::cam::set_debugger_available(DebuggerKind::GbuffToolkit, true);
  // No G-buffer in the debugger: 42 and 43 insensitive; "Debug Gbuff" opens
  // the G-buffer dialog with the argument (null), then the dialog comes back.
  ui.expect("GbuffToolkit Debug").set("Stop Position Index", "5").press("Debug Gbuff");
  ui.expect("  GBUFF Debugging").ok();
  ui.expect("GbuffToolkit Debug").cancel();
  EXPECT_EQ(UI_GBUFFTOOLKIT_debug_dialog(nullptr), MT_ANSWER_CANCEL);
  const host::DialogRecord& first = ui.dialogs()[0];
  EXPECT_FALSE(first.at_show[42].sensitive);
  EXPECT_FALSE(first.at_show[43].sensitive);
  EXPECT_TRUE(first.at_show[44].sensitive);
  GbuffToolkitDebug* debugger = GbuffToolkitDebug::GetDebugger();
  EXPECT_EQ(debugger->dialog, &UI_GBUFFTOOLKIT_debug_dialog);
  // The button's answer stored the typed value into the copy; Cancel wrote it back.
  EXPECT_EQ(debugger->values[8], 5);
  // With a buffer in the debugger the two buttons are sensitive.
  auto buffer = host::cam::make_sample_gbuff();
  // The debugger gets a plain pointer. buffer keeps the ownership and has to outlive the dialog
  // call below.
  debugger->gbuff = buffer->get();
  ui.expect("GbuffToolkit Debug").ok();
  EXPECT_EQ(host::cam::debugger_stop(DebuggerKind::GbuffToolkit), MT_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().back().at_show[42].sensitive);
  EXPECT_TRUE(ui.dialogs().back().at_show[43].sensitive);
}

// Each button press closes the dialog and opens it again, so three presses and the OK need four
// expectations. The positions for a cross-cut are scripted between the press that asks for them
// and the dialog that follows.
TEST_F(ProcessorDebugTest, SetViewAndCrossCutOnTheBuffer) {
  host::cam::GbuffShape shape;
  shape.frame = true;
  auto buffer = host::cam::make_sample_gbuff(shape);
  GbuffToolkitDebug* debugger = GbuffToolkitDebug::GetDebugger();
  debugger->gbuff = buffer->get();
  // Setting the view needs a work view; without one the button leaves the view alone, as the next
  // test shows.
  host::geom::set_work_view(7);
  ui.expect("GbuffToolkit Debug").press("Set View to GBUFF");
  ui.expect("GbuffToolkit Debug").press("Do Cross-Cut");
  ui.point(10, 20, 10).point(30, 5, 10);
  ui.expect("GbuffToolkit Debug").press("Do Cross-Cut");
  ui.cancel();  // no position: no trace
  ui.expect("GbuffToolkit Debug").ok();
  EXPECT_EQ(UI_GBUFFTOOLKIT_debug_dialog(buffer->get()), MT_ANSWER_OK);
  const auto& views = host::geom::view_orientations();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].view, 7u);
  EXPECT_DOUBLE_EQ(views[0].orientation.x.y, 1.0);  // the frame's X axis (0, 1, 0)
  EXPECT_DOUBLE_EQ(views[0].orientation.y.x, -1.0);
  const auto& points = host::cam::debugger_points();
  // Two points come from the first cross-cut. The second was cancelled before it had a position
  // and leaves neither a point nor a cut.
  ASSERT_EQ(points.size(), 2u);
  // (10, 20, 10) in the frame turned 90 degrees and raised 10: (20, -10, 0).
  EXPECT_DOUBLE_EQ(points[0].point[0], 20.0);
  EXPECT_DOUBLE_EQ(points[0].point[1], -10.0);
  EXPECT_DOUBLE_EQ(points[0].point[2], 0.0);
  EXPECT_EQ(points[0].colour, 95);
  ASSERT_EQ(host::cam::debugger_cross_cuts().size(), 1u);
  // The second position (30,5,10) becomes (5,-30,0) in the same way, hence the 5.
  EXPECT_DOUBLE_EQ(host::cam::debugger_cross_cuts()[0].second[0], 5.0);
  // Each selection was seeded with the buffer's first input object.
  const auto& asked = host::screen_selections();
  // Two selections for the completed cross-cut and one for the cancelled one.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].cue, "Select two points within the current cell");
  EXPECT_EQ(asked[0].title, "Points Selection");
  EXPECT_EQ(asked[0].gesture_mask, 1u);
  EXPECT_EQ(asked[0].options_mask, 0x8000000u);
  ASSERT_EQ(asked[0].seeded.size(), 1u);
  EXPECT_EQ(asked[0].seeded[0], buffer->get()->input->objects[0].tag);
}

// A buffer without an input record has no object to seed the selection with, so the button must
// not ask for a position at all.
TEST_F(ProcessorDebugTest, CrossCutNeedsTheBuffersInputRecord) {
  host::cam::GbuffShape shape;
  shape.input = false;
  auto buffer = host::cam::make_sample_gbuff(shape);
  GbuffToolkitDebug::GetDebugger()->gbuff = buffer->get();
  ui.expect("GbuffToolkit Debug").press("Do Cross-Cut");
  ui.expect("GbuffToolkit Debug").ok();
  UI_GBUFFTOOLKIT_debug_dialog(buffer->get());
  EXPECT_TRUE(host::screen_selections().empty());
  EXPECT_TRUE(host::cam::debugger_cross_cuts().empty());
  // No work view: the view is left alone.
  ui.expect("GbuffToolkit Debug").press("Set View to GBUFF");
  ui.expect("GbuffToolkit Debug").ok();
  UI_GBUFFTOOLKIT_debug_dialog(buffer->get());
  EXPECT_TRUE(host::geom::view_orientations().empty());
}

// Options the dialog makes itself come with starting values. Only the first 1 in expected was set
// by the script; the other four 1s and the 0 were put there by the dialog.
TEST_F(ProcessorDebugTest, FlatLevelsCreatesItsOptionsOnlyWhenNoneExist) {
  ui.expect("Flat Levels Debugging").set("Stop and Mark Each Face", "on").ok();
  EXPECT_EQ(UI_FLAT_LEVELS_debug(), MT_ANSWER_OK);
  const FLAT_LEVELS_debug_options_s* options = FLAT_LEVELS__ask_debug_ptr();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->dialog, &UI_FLAT_LEVELS_debug);
  const int expected[6] = {1, 1, 0, 1, 1, 1};
  const int actual[6] = {options->stop_and_mark_each_face, options->mark_flat_face, options->display_region_start,
                         options->display_region_end, options->display_localise_start,
                         options->display_localise_end};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(actual[k], expected[k]) << k;
  const host::DialogRecord& d = ui.dialogs().back();
  ASSERT_EQ(d.at_show.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(d.at_show[i].label, DBG_kFlatLevelsItems[i].label) << i;
  EXPECT_EQ(d.at_show[3].kind, MT_KIND_SEPARATOR);
  EXPECT_EQ(d.at_show[0].kind, MT_KIND_LABEL);
  EXPECT_EQ(refreshes(), 0);
}

// Options that already exist are used as they are: no entry is stored in them and mark_flat_face
// keeps its 0, where options made by the dialog would have a 1.
TEST_F(ProcessorDebugTest, FlatLevelsLeavesTheProcessorsOptionsEntryAlone) {
  FLAT_LEVELS_debug_options_s* options = FLAT_LEVELS__create_debug_options();
  ui.expect("Flat Levels Debugging").set("Display Region End", "on").cancel();
  EXPECT_EQ(UI_FLAT_LEVELS_debug(), MT_ANSWER_CANCEL);
  EXPECT_EQ(options->dialog, nullptr);
  // Unlike the table-driven dialogs, this one has no copy that Cancel could write back.
  EXPECT_EQ(options->display_region_end, 0);  // bound directly: Cancel stores nothing
  EXPECT_EQ(options->mark_flat_face, 0);
  // Both steps are needed: dropping removes the existing options, and making the debugger
  // unavailable keeps the dialog from creating new ones.
  host::cam::drop_debugger(DebuggerKind::FlatLevels);
  host::cam::set_debugger_available(DebuggerKind::FlatLevels, false);
  EXPECT_EQ(UI_FLAT_LEVELS_debug(), MT_ANSWER_BACK);
  EXPECT_EQ(FLAT_LEVELS__ask_debug_ptr(), nullptr);
}

}  // namespace
