/*
 * Drives the debugging tool menu and the options dialog with scripted answers, then checks the
 * recorded dialogs, the filter list and the stored options. A test queues its answers on `ui`
 * first, calls the dialog function, and then reads `ui.dialogs()`, where at_show and at_close hold
 * the items as they stood on opening and on closing. Many items are addressed by index, so a new
 * item in a dialog shifts the numbers used here. The debug options live outside the fixture, which
 * therefore resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_debug_opts.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/processor.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "platform/mf_list.hpp"

namespace {

using namespace ZQS::Cam;

// Hands the event on unchanged. It gives the list a filter that is not a debug tool, so that
// adding and removing tools can be told apart from it.
int menu_pass(CEVENT_s* event, RING_node_s* node) { return MF_output_event(event, node->next); }

class DebugMenuTest : public host::testing::HostTest {
 protected:
  DebugMenuTest() { host::cam::reset_debug_opts(); }
  ~DebugMenuTest() override { host::cam::reset_debug_opts(); }
  platform::MfListPtr list = platform::make_mf_list();
};

TEST_F(DebugMenuTest, MenuShowsItsItemsAndAnUnchangedOkChangesNothing) {
  MF__add_filter(list.get(), menu_pass);
  ui.expect("MF Debugging Tool").ok();
  // OK is pressed with no edits and no button, so the list must still hold just the one filter
  // afterwards.
  EXPECT_EQ(MF_debug_menu(list.get()), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Debugging Tool For Machinging Filters");
  ASSERT_EQ(d.at_show.size(), 40u);
  EXPECT_EQ(d.at_show[4].label, "Inputs To MF__debug_tool:");
  // The position of a choice is the value stored in visual_option: "Shape" gives 2 and "Motion
  // Type" gives 4 in the tests below.
  EXPECT_EQ(d.at_show[5].choices.size(), 11u);
  EXPECT_EQ(d.at_show[5].choices[10], "Inconsistent Motions");
  EXPECT_EQ(d.at_show[7].choices, (std::vector<std::string>{"  +  ", "  *  ", "  X  "}));
  EXPECT_EQ(d.at_show[27].label, "MF Debug");
  EXPECT_EQ(d.at_show[27].choices, (std::vector<std::string>{"Off", "On", "Options"}));
  // Visual option 0: single blanks, items 6 to 13 insensitive; listing off: 16 to 21 insensitive.
  for (int i : {9, 10, 11}) EXPECT_EQ(d.at_show[i].label, " ");
  for (int i = 6; i <= 13; ++i) EXPECT_FALSE(d.at_show[i].sensitive) << i;
  for (int i = 16; i <= 21; ++i) EXPECT_FALSE(d.at_show[i].sensitive) << i;
  EXPECT_TRUE(d.at_show[15].sensitive);
  EXPECT_TRUE(d.at_show[23].sensitive);
  EXPECT_EQ(RING_count(list.get()), 1);
  MF_debug_settings_t saved{};
  // Loading into a zeroed block shows what the menu left behind; the colour and the last event
  // number must still be the defaults.
  MF_debug_load_settings(list.get(), &saved, true);
  EXPECT_EQ(saved.colour1, 7);
  EXPECT_EQ(saved.last_event, 20);
  EXPECT_EQ(MF_debug_menu(nullptr), -2);
}

TEST_F(DebugMenuTest, SensitivityLabelsAndFocus) {
  // "@5" picks an item by index instead of by label. Both edits are made in one showing, so the
  // items at closing reflect the two together.
  ui.expect("MF Debugging Tool").set("@5", "Motion Type").set("List Events", "on").ok();
  MF_debug_settings_t s{};
  MF_debug_load_settings(list.get(), &s, true);
  // Calls the dialog without the menu around it, so the edited settings can be read straight from
  // `s`.
  const int answer = MF_debug_menu_dialog(&s);
  EXPECT_EQ(answer, MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  // With "Motion Type" chosen, items 9 to 11 name three classes of motion; with visual option 0
  // the same items show a single blank.
  EXPECT_EQ(d.at_close[9].label, "Non-cut, non-engage");
  EXPECT_EQ(d.at_close[10].label, "Engage");
  EXPECT_EQ(d.at_close[11].label, "Cut motion");
  EXPECT_FALSE(d.at_close[12].sensitive);
  EXPECT_TRUE(d.at_close[8].sensitive);
  EXPECT_TRUE(d.at_close[16].sensitive);
  // Turning the listing on does not enable the whole block 16 to 21: item 16 becomes sensitive
  // while 18 stays insensitive.
  EXPECT_FALSE(d.at_close[18].sensitive);
  EXPECT_EQ(d.focus_at_close, 16);
  EXPECT_EQ(s.visual_option, 4);
  EXPECT_EQ(s.list_events, 1);
}

TEST_F(DebugMenuTest, ListEventsOffMovesTheFocusToOutput) {
  MF_debug_settings_t s{};
  MF_debug_load_settings(list.get(), &s, true);
  // Start with the listing on, so that switching it off in the dialog is a real change that moves
  // the focus.
  s.list_events = 1;
  s.visual_option = 8;
  ui.expect("MF Debugging Tool").set("List Events", "off").cancel();
  MF_debug_menu_dialog(&s);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.focus_at_close, 20);
  for (int i = 16; i <= 21; ++i) EXPECT_FALSE(d.at_close[i].sensitive) << i;
  EXPECT_EQ(d.at_show[11].label, "    ");
  EXPECT_FALSE(d.at_show[11].sensitive);
  EXPECT_EQ(s.list_events, 0);  // stored at once, kept on Cancel
}

TEST_F(DebugMenuTest, AddAndRemoveFromTheMenuAndFinishOnClose) {
  MF__add_filter(list.get(), menu_pass);
  // Views are reserved only from checking level 1 up; at level 0 the reservation checked at the
  // end would stay 0.
  ctx().setCheckingLevel(1);
  // The first press uses the default position 1 and puts a tool ahead of menu_pass. Position 3 is
  // then one past the two nodes and appends, and position 2 takes out the filter in between.
  ui.expect("MF Debugging Tool")
      .set("@5", "Shape")
      .press("Add MF__debug_tool To List")
      .set("MF Position #", "3")
      .press("Add MF__debug_tool To List")
      .set("MF Position #", "2")
      .press("Remove MF")
      .ok();
  EXPECT_EQ(MF_debug_menu(list.get()), MT_ANSWER_OK);
  // tool, menu_pass, tool -> the pass filter removed: tool, tool.
  ASSERT_EQ(RING_count(list.get()), 2);
  MF_debug_tool_t* first = MF_debug_ask_tool(list->first);
  MF_debug_tool_t* second = MF_debug_ask_tool(list->last);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->visual_option, 2);
  // Removing menu_pass made the two tools neighbours, so the second need not repeat the checks of
  // the first. This holds only if the tools are finished after all edits, when the menu closes.
  EXPECT_EQ(second->check_consistency, 0);
  EXPECT_EQ(second->last_tool, 1);
  EXPECT_EQ(host::cam::mf_view_reservation()[1], 1);
}

TEST_F(DebugMenuTest, TracebackAndOptionsReopenTheMenu) {
  // The traceback button and the "Options" choice each close the menu and have it shown again, so
  // the script needs three menu answers with the options dialog between the last two.
  ui.expect("MF Debugging Tool").set("@5", "Shape").set("View", "4").press("Write Traceback To Syslog");
  ui.expect("MF Debugging Tool").set("MF Debug", "Options");
  ui.expect("MF Options").set("Auto Check", "on").ok();
  ui.expect("MF Debugging Tool").cancel();
  // Taken after queuing and before the call, so that the indexes below point at the lines the menu
  // itself writes: first the note with the reason, then the traceback.
  const std::size_t log_before = ctx().log().size();
  EXPECT_EQ(MF_debug_menu(list.get()), MT_ANSWER_CANCEL);
  ASSERT_GE(ctx().log().size(), log_before + 2);
  EXPECT_NE(ctx().log()[log_before].find(": DUE_TO_CALL_TO_MF_debug_cb__traceback"), std::string::npos);
  EXPECT_EQ(ctx().log()[log_before + 1].rfind("Traceback: mf_debug:", 0), 0u);
  EXPECT_EQ(MF_ask_debug_status(), 1);
  EXPECT_EQ(MF_ask_debug_options()->auto_check, 1);
  const host::DialogRecord& last = ui.dialogs().back();
  // "Options" is not kept as a state of its own: after the options dialog the item stands at "On",
  // matching the status of 1.
  EXPECT_EQ(last.shown("MF Debug")->value, "On");
  EXPECT_EQ(last.shown("View")->value, "4");  // kept over the showings
}

TEST_F(DebugMenuTest, EndOfInputEndsTheMenuOnce) {
  // The menu reopens itself after some answers, so running out of input has to count as Cancel;
  // otherwise it would go round again. The single recorded dialog shows that it stops.
  ui.endOfInput();
  EXPECT_EQ(MF_debug_menu(list.get()), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(DebugMenuTest, NurbsDebuggingAndBuiltItem) {
  // A semicolon separates the choices picked in a multiple choice item; each one turns on its own
  // switch.
  ui.expect("MF Debugging Tool").set("@31", "Curve Creation; Deviation Check").ok();
  MF_debug_menu(list.get());
  EXPECT_TRUE(MF__ask_debug_nurbs_creation());
  EXPECT_TRUE(MF__ask_debug_nurbs_deviation());
  MT_item_s items[3];
  int value = 0;
  // Fills the item at the given index and returns the next free one, here 1 in and 2 out. The item
  // keeps the address of `value`, which must therefore outlive it.
  EXPECT_EQ(MF_build_mf_debug_item(items, 1, 2, &value), 2);
  EXPECT_EQ(items[1].label, "MF Debug");
  EXPECT_EQ(items[1].options, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(items[1].int_value, &value);
}

// The options dialog.
TEST_F(DebugMenuTest, OptionsDialogItemsResultAndObjects) {
  ui.expect("MF Options").ok();
  EXPECT_EQ(MF_debug_options_dialog(), 0);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Select mf-debug options");
  ASSERT_EQ(d.at_show.size(), 89u);
  EXPECT_EQ(d.at_show[19].label, "Threshhold Angle");
  EXPECT_EQ(d.at_show[31].label, "User Abort");
  EXPECT_EQ(d.at_show[77].label, "Show General Smooth");
  EXPECT_EQ(d.at_show[84].label, "Pause after Display");
  EXPECT_EQ(d.active_page, 0);
  ASSERT_NE(MFSplineFitFtor::DebugOpts::m_debugOptsPtr, nullptr);
  EXPECT_EQ(MFSplineFitFtor::DebugOpts::m_debugOptsPtr->dialog, &MF_debug_options_dialog);
  EXPECT_EQ(MFEmbeddedFtor::DebugOpts::m_debugOptsPtr->dialog, &MF_debug_options_dialog);
  EXPECT_EQ(MFFilletFtor::DebugOpts::m_debugOptsPtr->dialog, &MF_debug_options_dialog);
  const struct {
    const char* label;
    int result;
  } kResults[] = {{"MF__buffer", 0}, {"MF__buffer_events", 0}, {"MF__write_event_to_path", 0},
                  {"No Motion Offset", 1}, {"Debug Dialog", 1}, {"No MF Line Fitting", 1}};
  // The options are cleared on each pass, so a result comes from the one option just switched on.
  for (const auto& c : kResults) {
    SCOPED_TRACE(c.label);
    *MF_ask_debug_options() = MF_debug_options_t{};
    ui.expect("MF Options").set(c.label, "on").ok();
    EXPECT_EQ(MF_debug_options_dialog(), c.result);
  }
}

TEST_F(DebugMenuTest, OptionsShownValuesLastPageAndCancel) {
  MFSplineFitFtor::DebugOpts::m_debugOptsPtr = new MFSplineFitFtor::DebugOpts();
  // Both preset values lie below what the dialog accepts: 1e-12 is shown as 0, and 0.5 is raised
  // to the lower limit 1.
  MFSplineFitFtor::DebugOpts::m_debugOptsPtr->override_point_tolerance = 1e-12;
  MFFeatureCornerFtor::DebugOpts::m_debugOptsPtr = new MFFeatureCornerFtor::DebugOpts();
  MFFeatureCornerFtor::DebugOpts::m_debugOptsPtr->dual_contact_factor = 0.5;
  ui.expect("MF Options").page("Embedded").ok();
  MF_debug_options_dialog();
  EXPECT_EQ(ui.dialogs().back().shown("Override Pt Tol (non-zero)")->value, "0");
  EXPECT_EQ(ui.dialogs().back().shown("Dual Contact Factor (>= 1.0)")->value, "1");
  EXPECT_EQ(MFEmbeddedFtor::DebugOpts::m_debugOptsPtr->dialog, &MF_debug_options_dialog);  // created here
  ui.expect("MF Options").set("No Spline Fitting", "on").cancel();
  EXPECT_EQ(MF_debug_options_dialog(), 1);
  EXPECT_EQ(ui.dialogs().back().active_page, 57);  // reopened on "Embedded"
  EXPECT_EQ(MF_ask_debug_options()->no_spline_fitting, 1);  // Cancel writes the first page back
}

TEST_F(DebugMenuTest, ThrowingConstructorAndUserAbort) {
  // The object for spline fitting is created before the one that throws. It stays in place after
  // the failure, and no dialog is shown.
  host::cam::fail_debug_opts_construction("MFFeatureCornerFtor");
  EXPECT_THROW(MF_debug_options_dialog(), host::Error);
  EXPECT_NE(MFSplineFitFtor::DebugOpts::m_debugOptsPtr, nullptr);
  EXPECT_EQ(MFFeatureCornerFtor::DebugOpts::m_debugOptsPtr, nullptr);
  EXPECT_TRUE(ui.dialogs().empty());
  // "User Abort" inside a processor run aborts it with 950001.
  ui.expect("MF Options").set("Debug Dialog", "on").press("User Abort");
  int code = 0;
  try {
    // The run ends when the exception leaves the try block, so the second dialog below is already
    // outside any run.
    host::cam::ProcessorRun run;
    MF_debug_options_dialog();
  } catch (const host::Error& e) {
    code = e.code();
  }
  EXPECT_EQ(code, 950001);
  EXPECT_EQ(MF_ask_debug_options()->debug_dialog, 0);  // aborted before the write back
  // Outside a run the abort is noted and the dialog ends normally.
  ui.expect("MF Options").press("User Abort");
  EXPECT_EQ(MF_debug_options_dialog(), 0);
  EXPECT_EQ(ctx().log().back(), "CERR_processor_abort: no processor is running (code 950001)");
}

}  // namespace
