/*
 * Drives the G buffer debugging dialog from a script and checks what it leaves behind. A test
 * queues the dialogs it expects, with their presses, typed values, screen picks and answers, and
 * then calls UI_GBUFF_debug, which plays the queue; the queue must be filled first and match the
 * order in which dialogs appear. Results are read from host-side records: the log of buffer calls,
 * the status area, item states, messages and the listing. The summary tests call DBG_gbuff_summary
 * and compare its lines with text built from the buffer's own numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "debug/processor_debug.hpp"
#include "host/cam/camfacets.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/ipw_sim_model.hpp"
#include "host/cam/processor.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace {

using host::cam::GbuffShape;

class GbuffDebugTest : public host::testing::HostTest {
 protected:
  // With input present, Display Attr first asks for a screen position, so a test that presses it
  // on the default sample must queue a point or a cancel. Tests built on this shape queue neither.
  static GbuffShape without_input() {
    GbuffShape shape;
    shape.input = false;
    return shape;
  }
  const std::vector<std::string>& calls() { return host::cam::gbuff_calls(); }
  std::string last_call() { return calls().empty() ? "" : calls().back(); }
};

std::string fmt(const char* format, double a, double b) {
  char line[256];
  std::snprintf(line, sizeof line, format, a, b);
  return line;
}

// Each companion dialog closes back into the main one, so the dialog records are 0 main, 1
// CAMFACETS, 2 main, 3 IPW, 4 main. A null buffer still gives a working dialog, with part of its
// items grey.
TEST_F(GbuffDebugTest, NullBufferMakesTheOptionsGreysItsItemsAndOpensTheOthersWithNull) {
  ui.expect("  GBUFF Debugging").press("Debug Camfacets");
  ui.expect("  CAMFACETS Debugging").ok();
  ui.expect("  GBUFF Debugging").press("Debug IPW Model");
  ui.expect("IPW MODEL Debugging").ok();
  ui.expect("  GBUFF Debugging").ok();
  EXPECT_EQ(UI_GBUFF_debug(nullptr), MT_ANSWER_OK);
  GBUFF_debug_options_s* o = GBUFF__create_debug_options();
  EXPECT_EQ(o->cell_column, -1);
  EXPECT_EQ(o->cell_row, -1);
  EXPECT_EQ(o->dialog, &UI_GBUFF_debug);
  EXPECT_NE(o->continue_question, nullptr);
  EXPECT_EQ(o->after_build + o->bypass_refinement + o->draw_refinement + o->create_perm_named_items, 0);
  const host::DialogRecord& d = ui.dialogs()[0];
  EXPECT_EQ(d.cue, "Select Debugging Options");
  ASSERT_EQ(d.at_show.size(), 36u);
  for (int i : {10, 11, 12, 13, 14, 19, 25, 26, 27, 32, 33}) EXPECT_FALSE(d.at_show[i].sensitive) << i;
  for (int i : {29, 30, 31, 35}) EXPECT_TRUE(d.at_show[i].sensitive) << i;
  ASSERT_EQ(d.at_show[10].choices.size(), 14u);
  EXPECT_EQ(d.at_show[10].choices[13], "Prismatic");
  // Having no label to be found by, this item is addressed by its position, as "@10", in the
  // scripts below.
  EXPECT_EQ(d.at_show[10].label, "");
  // The companions came up without a model: their model buttons are grey.
  EXPECT_FALSE(ui.dialogs()[1].at_show[5].sensitive);
  EXPECT_FALSE(ui.dialogs()[3].at_show[15].sensitive);
  EXPECT_FALSE(ui.dialogs()[3].at_show[18].sensitive);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(GbuffDebugTest, CompanionDialogsOpenOnTheBuffersModels) {
  auto buffer = host::cam::make_sample_gbuff();
  ZQS::CAMFACETS facets;
  host::cam::SampleIpwModel ipw(true, true);
  // The facet model is looked up in the application data of the buffer's input, while the IPW
  // model hangs on the buffer itself. The sample must therefore have input, as the default shape
  // does.
  APP_DATA__set_app_data(&buffer->get()->input->application, GBUFF_kFacetModelKey, &facets);
  buffer->get()->ipw_model = ipw.get();
  ui.expect("  GBUFF Debugging").press("Debug Camfacets");
  ui.expect("  CAMFACETS Debugging").ok();
  ui.expect("  GBUFF Debugging").press("Debug IPW Model");
  ui.expect("IPW MODEL Debugging").ok();
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_TRUE(ui.dialogs()[1].at_show[5].sensitive);
  EXPECT_TRUE(ui.dialogs()[3].at_show[15].sensitive);
  EXPECT_TRUE(ui.dialogs()[3].at_show[18].sensitive);
  EXPECT_EQ(buffer->get()->debug_options, GBUFF__create_debug_options());
}

TEST_F(GbuffDebugTest, AttributeKindGivesMaskAndStatusText) {
  struct Case {
    const char* kind;
    const char* call;
    const char* text;
  };
  // The call texts are compared as prefixes of the logged call. The trailing space in the Hang
  // Contact entry is needed for that reason: without it, mask 0x8000 would also accept the
  // 0x8000000 of Last Touch. Prismatic carries no mask because it has a drawing call of its own.
  const Case cases[] = {
      {"Default", "GBUFF__display_attr mask=0xffffffff", "Displaying all attributes"},
      {"Part", "GBUFF__display_attr mask=0x100", "Displaying part attributes"},
      {"Cut Area", "GBUFF__display_attr mask=0x80", "Displaying cut area attributes"},
      {"Edge", "GBUFF__display_attr mask=0x2", "Displaying edge attributes"},
      {"Exterior Edge", "GBUFF__display_attr mask=0x4", "Displaying exterior edge attributes"},
      {"Steep", "GBUFF__display_attr mask=0x10", "Displaying steep attributes"},
      {"Flat", "GBUFF__display_attr mask=0x20", "Displaying flat attributes"},
      {"Direction Steep", "GBUFF__display_attr mask=0x40", "Displaying directional steep attributes"},
      {"Holder", "GBUFF__display_attr mask=0x400", "Displaying holder attributes"},
      {"Hang Contact", "GBUFF__display_attr mask=0x8000 ", "Displaying hanging contact attributes"},
      {"Double Contact", "GBUFF__display_attr mask=0x1000", "Displaying double contact attributes"},
      {"Last Touch", "GBUFF__display_attr mask=0x8000000", "Displaying last touch attributes"},
      {"In-Region", "GBUFF__display_attr mask=0x80000000", "Displaying in-region attributes"},
      {"Prismatic", "GBUFF_display_buffer_prismatic", "Displaying prismatic attributes"},
  };
  GbuffShape shape = without_input();
  shape.traces = false;
  auto buffer = host::cam::make_sample_gbuff(shape);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ui.expect("  GBUFF Debugging").set("@10", c.kind).press("Display Attr");
    ui.expect("  GBUFF Debugging").ok();
    UI_GBUFF_debug(buffer->get());
    EXPECT_EQ(last_call().rfind(c.call, 0), 0u) << last_call();
    EXPECT_EQ(host::status_area(), c.text);
  }
  // With both trace stores the attributes are drawn on the traces.
  auto traced = host::cam::make_sample_gbuff(without_input());
  ui.expect("  GBUFF Debugging").set("@10", "Steep").press("Display Attr");
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(traced->get());
  EXPECT_EQ(last_call().rfind("GBUFF__display_trace_attr mask=0x10", 0), 0u);
}

// With neither attributes nor traces the kind menu is grey, and the plain buffer call draws one
// marker per vertex: 20 columns times 16 rows make 320. The status text still names part
// attributes.
TEST_F(GbuffDebugTest, HeightGridOnlyDisplaysWithMaskZero) {
  GbuffShape shape = without_input();
  shape.attrs = false;
  shape.traces = false;
  auto buffer = host::cam::make_sample_gbuff(shape);
  ui.expect("  GBUFF Debugging").press("Display Attr");
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_FALSE(ui.dialogs()[0].at_show[10].sensitive);
  EXPECT_EQ(host::status_area(), "Displaying part attributes");
  EXPECT_EQ(last_call(), "GBUFF_display_buffer markers=320");
}

// A pick at (50, 40) gives column 50 / 5.263 = 9.5, so 9, and row 40 / 5.333 = 7.5, so 7; five
// cells each way make 4-14 and 2-12. At (100, 80) the cell is 19, 15, and the upper ends 24 and 20
// are cut to the counts 20 and 16. At the origin the lower ends of -5 become 0.
TEST_F(GbuffDebugTest, PickedCellSetsAClampedWindowAndTheBoxIncludesItsEdges) {
  auto buffer = host::cam::make_sample_gbuff();
  struct Case {
    double x, y;
    const char* window;  // empty: nothing drawn
  };
  // Columns 5.263 wide (20 columns over 100), rows 5.333 (16 over 80).
  const Case cases[] = {{0.0, 0.0, "window=0-5,0-5"},
                        {100.0, 80.0, "window=14-20,10-16"},
                        {50.0, 40.0, "window=4-14,2-12"},
                        {100.5, 40.0, ""},
                        {50.0, -0.1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const std::size_t before = calls().size();
    ui.expect("  GBUFF Debugging").press("Display Attr");
    ui.point(c.x, c.y, 30.0);
    ui.expect("  GBUFF Debugging").ok();
    UI_GBUFF_debug(buffer->get());
    if (*c.window) {
      ASSERT_EQ(calls().size(), before + 1);
      EXPECT_NE(last_call().find(c.window), std::string::npos) << last_call();
    } else {
      EXPECT_EQ(calls().size(), before);
      EXPECT_EQ(host::status_area(), "No data found for this point. Check your view.");
    }
    // The window must be off again after a hit and a miss alike, so that it cannot limit a later
    // display.
    EXPECT_EQ(buffer->get()->debug_options->window_active, 0);
  }
  const auto& asked = host::screen_selections();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].cue, "Select a range of cell to display, or cancel for all");
  EXPECT_EQ(asked[0].title, "Position Selection");
  // Contacts: half width 2.
  ui.expect("  GBUFF Debugging").press("Display Contact Points");
  ui.point(50.0, 40.0, 30.0);
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_NE(last_call().find("GBUFF_display_contacts"), std::string::npos);
  // The pick is again cell 9, 7, now with two cells each way: 9 - 2 to 9 + 2 and 7 - 2 to 7 + 2.
  EXPECT_NE(last_call().find("window=7-11,5-9"), std::string::npos) << last_call();
}

// The warning needs both permanent items switched on and no picked position. It is asked at each
// press: refusing returns to the dialog without drawing, agreeing draws once, so two messages
// stand against one call.
TEST_F(GbuffDebugTest, WholeBufferAsksThePermanentGeometryWarning) {
  auto buffer = host::cam::make_sample_gbuff();
  ui.expect("  GBUFF Debugging").set("Create Perm Named Items", "on").press("Display Attr");
  ui.cancel();               // no position: the whole buffer
  ui.answer("Cancel");       // declined: nothing drawn
  ui.expect("  GBUFF Debugging").press("Display Attr");
  ui.cancel();
  ui.answer("OK");
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Permanent Geometry");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"Creation of permanent geometry on the entire gbuff is expensive. Continue?"}));
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].find("window"), std::string::npos);
}

// Unlike Display Attr, these buttons leave the dialog open. One script can therefore press several
// in a row, with the checks queued between them as callbacks that run while the dialog is up. A
// cell outside the grid means the whole buffer.
TEST_F(GbuffDebugTest, TracesAndPrismaticsOfACellOrAll) {
  auto buffer = host::cam::make_sample_gbuff(without_input());
  ui.expect("  GBUFF Debugging").press("Display Traces");
  ui.run("check", [this] {
    EXPECT_EQ(host::status_area(), "Displaying Traces");
    EXPECT_EQ(last_call().rfind("GBUFF_display_buffer markers", 0), 0u);
  });
  // Row 15 is the last of the 16 rows and still valid. The window's upper ends lie one past the
  // cell, so a single cell reads 3-4 and 15-16.
  ui.set("Cell Column", "3").set("Cell Row", "15").press("Display Traces");
  ui.run("check", [this] {
    EXPECT_EQ(host::status_area(), "Displaying Trace for cell (3, 15)");
    EXPECT_NE(last_call().find("GBUFF__display_trace_attr mask=0xffffffff"), std::string::npos);
    EXPECT_NE(last_call().find("window=3-4,15-16"), std::string::npos) << last_call();
  });
  ui.press("Display Prismatics");
  ui.run("check", [this] {
    EXPECT_EQ(host::status_area(), "Displaying Prismatic for cell (3, 15)");
    EXPECT_NE(last_call().find("GBUFF_display_buffer_prismatic"), std::string::npos);
  });
  ui.set("Cell Row", "16").press("Display Prismatics");
  ui.run("check", [] { EXPECT_EQ(host::status_area(), "Displaying Prismatics"); });
  ui.set("Cell Row", "-5").press("Gouge Check Traces");
  ui.ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_EQ(host::status_area(), "Gouge Checking Traces");
  EXPECT_EQ(last_call(), "GBUFF__gouge_check_traces gouges=0");
  // An out-of-range number is stored as typed, neither clamped nor reset to -1; the range is
  // judged when the cell is used.
  EXPECT_EQ(buffer->get()->debug_options->cell_row, -5);
}

// Item 19 follows Draw Refinement. It is grey at opening because the option is off, and grey at
// closing because the last change in the script switched the option off again.
TEST_F(GbuffDebugTest, DrawRefinementSwitchesCreatePermAtRefinement) {
  auto buffer = host::cam::make_sample_gbuff(without_input());
  ui.expect("  GBUFF Debugging").set("Draw Refinement", "on").set("Create Perm at Refinement", "on")
      .set("Draw Refinement", "off").cancel();
  UI_GBUFF_debug(buffer->get());
  EXPECT_FALSE(ui.dialogs()[0].at_show[19].sensitive);
  EXPECT_FALSE(ui.dialogs()[0].at_close[19].sensitive);
  EXPECT_EQ(buffer->get()->debug_options->draw_refinement, 0);  // bound directly: Cancel stores nothing
  GBUFF__create_debug_options()->draw_refinement = 1;
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_TRUE(ui.dialogs()[1].at_show[19].sensitive);
}

// One point is made per vertex, 320 in all, and one line per column and per row, 36 in all. Both
// counters run on through the test, so later expectations are running totals.
TEST_F(GbuffDebugTest, PermanentPointsAndGridAreLinearAndStopOnAbort) {
  auto buffer = host::cam::make_sample_gbuff(without_input());
  ui.expect("  GBUFF Debugging").press("Create Perm Points").press("Create Perm Grid").ok();
  UI_GBUFF_debug(buffer->get());
  EXPECT_EQ(host::cam::gbuff_perm_points(), 20 * 16);
  EXPECT_EQ(host::cam::gbuff_perm_lines(), 20 + 16);
  // The user's abort after the first column: the action ends quietly.
  ABORT_set_lock_level(0);
  // The request is already pending when the button is pressed and takes effect after the first
  // column, so just that column's 16 points are added.
  host::request_user_abort(true);
  ui.expect("  GBUFF Debugging").press("Create Perm Points").ok();
  EXPECT_EQ(UI_GBUFF_debug(buffer->get()), MT_ANSWER_OK);
  EXPECT_EQ(host::cam::gbuff_perm_points(), 20 * 16 + 16);
  // A grid without rows: no points, no lines.
  GbuffShape empty = without_input();
  empty.rows = 0;
  auto flat = host::cam::make_sample_gbuff(empty);
  ui.expect("  GBUFF Debugging").press("Create Perm Points").press("Create Perm Grid").ok();
  UI_GBUFF_debug(flat->get());
  EXPECT_EQ(host::cam::gbuff_perm_points(), 20 * 16 + 16);
  EXPECT_EQ(host::cam::gbuff_perm_lines(), 20 + 16);
}

// gbuff_raise_next makes the next buffer call fail with the given code. A user abort is swallowed
// and the dialog goes on to OK; the other code leaves UI_GBUFF_debug as a host::Error, so no
// closing dialog is queued for it.
TEST_F(GbuffDebugTest, AbortCodeIsDroppedOtherCodesRaised) {
  auto buffer = host::cam::make_sample_gbuff(without_input());
  host::cam::gbuff_raise_next(UI_kUserAbort);
  ui.expect("  GBUFF Debugging").set("Cell Column", "2").set("Cell Row", "2").press("Display Traces").ok();
  EXPECT_EQ(UI_GBUFF_debug(buffer->get()), MT_ANSWER_OK);
  // Choosing cell 2, 2 makes Display Traces work with a window, so this shows that the window is
  // cleared when the call fails.
  EXPECT_EQ(buffer->get()->debug_options->window_active, 0);
  host::cam::gbuff_raise_next(4711);
  ui.expect("  GBUFF Debugging").press("Display Attr");
  try {
    UI_GBUFF_debug(buffer->get());
    ADD_FAILURE() << "no error";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 4711);
  }
  EXPECT_EQ(buffer->get()->debug_options->window_active, 0);
}

TEST_F(GbuffDebugTest, UserAbortComesBackWithoutAProcessorAndAbortsOne) {
  ui.expect("  GBUFF Debugging").press("User Abort");
  ui.expect("  GBUFF Debugging").back();
  EXPECT_EQ(UI_GBUFF_debug(nullptr), MT_ANSWER_BACK);
  // From here on a processor run exists, so the same button raises UI_kUserAbort out of the dialog
  // instead of opening it again.
  host::cam::ProcessorRun run;
  ui.expect("  GBUFF Debugging").press("User Abort");
  try {
    UI_GBUFF_debug(nullptr);
    ADD_FAILURE() << "no abort";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), UI_kUserAbort);
  }
}

// ---- the summary listing --------------------------------------------------------------

std::vector<std::string> header_of(const GBUFF_s* b) {
  // Most numbers are read from the buffer, but the box line is fixed text for a sample of 100 by
  // 80 by 30. A sample of another extent needs that line changed.
  char line[4][256];
  std::snprintf(line[0], sizeof line[0], "G buffer input resolution %f, tolerance %f, actual resolution %f %f",
                b->input_resolution, b->tolerance, b->cell_x, b->cell_y);
  std::snprintf(line[1], sizeof line[1], "G buffer net size %d, net resolution %f %f", b->net_size,
                b->net_resolution_x, b->net_resolution_y);
  std::snprintf(line[2], sizeof line[2], "G buffer number if cols %d, row %d", b->columns, b->rows);
  std::snprintf(line[3], sizeof line[3], "G buffer steep angle %f, stitch tol %f", b->steep_angle,
                b->stitch_tolerance);
  return {line[0], line[1], "Box: xmin 0.000000, xmax 100.000000, ymin 0.000000, ymax 80.000000, zmin 0.000000, zmax "
                            "30.000000",
          LISTWIN_kSeparator, line[2], line[3], LISTWIN_kSeparator};
}

const std::vector<std::string> kInRegion = {"GBUFF In-Region options: Cut Area 1, Remove ext Edges 1",
                                            "                         Steep    0, Tool Holder      0"};

// The cell is passed through the shared options record and stays there after the call. Clearing
// the listing first makes the returned copy hold this summary alone.
std::vector<std::string> summary(GBUFF_s* b, int column, int row) {
  GBUFF_debug_options_s* o = GBUFF__create_debug_options();
  o->cell_column = column;
  o->cell_row = row;
  host::clear_listing();
  DBG_gbuff_summary(b, o);
  return host::listing_lines();
}

// Cell 3, 4 starts at about (15.79, 21.33) and its column edge ends at about 26.67, so the nodes
// at 21.5 and 23.0 lie on that edge. The row trace has no nodes and is listed by the cell's two
// vertices instead.
TEST_F(GbuffDebugTest, SummaryOfACellOnTheTraces) {
  auto sample = host::cam::make_sample_gbuff(without_input());
  GBUFF_s* b = sample->get();
  sample->setTraceNodes(sample->columnTrace(3, 4), {{21.5, 0x180u}, {23.0, 0x1u}});
  sample->setTraceNodes(sample->rowTrace(3, 4), {});  // a trace without nodes
  std::vector<std::string> expected = header_of(b);
  const double x3 = 3 * b->cell_x, y4 = 4 * b->cell_y, x4 = 4 * b->cell_x;
  const std::vector<std::string> dump = {
      LISTWIN_kSeparator,
      "Dump of TRACE column attribute for cell: col 3, row 4\n",
      fmt("  [  0] attr 0x00000180 at (%.4f, %.4f)", x3, 21.5),
      fmt("  [  1] attr 0x00000001 at (%.4f, %.4f)", x3, 23.0),
      "",
      "Dump of TRACE row attribute for cell: col 3, row 4\n",
      fmt("  [  0] attr 0x00000100 at (%.4f, %.4f)", x3, y4),  // no row trace: the two vertices
      fmt("  [  1] attr 0x00000100 at (%.4f, %.4f)", x4, y4),
      LISTWIN_kSeparator};
  expected.insert(expected.end(), dump.begin(), dump.end());
  expected.insert(expected.end(), kInRegion.begin(), kInRegion.end());
  EXPECT_EQ(summary(b, 3, 4), expected);
  // The last row has no column dump, the last column no row dump.
  std::vector<std::string> last_row = summary(b, 3, 15);
  EXPECT_EQ(std::count(last_row.begin(), last_row.end(), "Dump of TRACE column attribute for cell: col 3, row 15\n"), 0);
  EXPECT_EQ(std::count(last_row.begin(), last_row.end(), "Dump of TRACE row attribute for cell: col 3, row 15\n"), 1);
  // The six lines are two separators, one title, two points and the blank line, which stays even
  // where one dump is left out. With 7 header and 2 In-Region lines that makes 15.
  EXPECT_EQ(last_row.size(), header_of(b).size() + 6 + kInRegion.size());
  std::vector<std::string> last_column = summary(b, 19, 0);
  EXPECT_EQ(std::count(last_column.begin(), last_column.end(), "Dump of TRACE row attribute for cell: col 19, row 0\n"), 0);
  EXPECT_EQ(last_column.size(), header_of(b).size() + 6 + kInRegion.size());
}

// Without traces the dump reads the attribute transitions. The last number of each one counts net
// steps from the cell's vertex, so 0, 3 and 8 appear at y1 plus that many net resolutions. The row
// has no transitions set and shows its two vertices.
TEST_F(GbuffDebugTest, SummaryOfACellOnTheAttributesWalksTheTransitions) {
  GbuffShape shape = without_input();
  shape.traces = false;
  shape.in_region = false;
  auto sample = host::cam::make_sample_gbuff(shape);
  GBUFF_s* b = sample->get();
  sample->setTransitions(2, 1, 3, {{nullptr, 0x100u, 0, 0}, {nullptr, 0x180u, 0, 3}, {nullptr, 0x80u, 0, 8}});
  std::vector<std::string> expected = header_of(b);
  const double x2 = 2 * b->cell_x, y1 = b->cell_y, x3 = 3 * b->cell_x;
  const std::vector<std::string> dump = {
      LISTWIN_kSeparator,
      "Dump of Vertex ATTR: col 2, row 1\n",
      fmt("  [ -1] attr 0x00000100 at (%.4f, %.4f)", x2, y1),
      "Dump of ATTR column for cell: col 2, row 1\n",
      fmt("  [  0] attr 0x00000100 at (%.4f, %.4f)", x2, y1),
      fmt("  [  1] attr 0x00000180 at (%.4f, %.4f)", x2, y1 + 3 * b->net_resolution_y),
      fmt("  [  2] attr 0x00000080 at (%.4f, %.4f)", x2, y1 + 8 * b->net_resolution_y),
      "",
      "Dump of ATTR row for cell: col 2, row 1\n",
      fmt("  [  0] attr 0x00000100 at (%.4f, %.4f)", x2, y1),
      fmt("  [  1] attr 0x00000100 at (%.4f, %.4f)", x3, y1),
      LISTWIN_kSeparator};
  expected.insert(expected.end(), dump.begin(), dump.end());
  EXPECT_EQ(summary(b, 2, 1), expected);
}

TEST_F(GbuffDebugTest, SummaryWithoutACellIsTheHeaderAndInRegionLines) {
  auto sample = host::cam::make_sample_gbuff(without_input());
  GBUFF_s* b = sample->get();
  std::vector<std::string> expected = header_of(b);
  expected.insert(expected.end(), kInRegion.begin(), kInRegion.end());
  // The pairs are an unset cell, a column equal to the count of 20, a row equal to the count of
  // 16, and the smallest int, written as a subtraction because 2147483648 does not fit in an int.
  for (auto [column, row] : std::vector<std::pair<int, int>>{{-1, -1}, {20, 0}, {0, 16}, {0, -2147483647 - 1}})
    EXPECT_EQ(summary(b, column, row), expected) << column << " " << row;
  // In-region options all zero: no lines; a buffer with neither traces nor
  // attributes: separators only.
  GbuffShape bare = without_input();
  bare.traces = false;
  bare.attrs = false;
  auto plain = host::cam::make_sample_gbuff(bare);
  plain->get()->in_region->cut_area = 0;
  plain->get()->in_region->remove_exterior_edges = 0;
  std::vector<std::string> lines = summary(plain->get(), 1, 1);
  std::vector<std::string> plain_expected = header_of(plain->get());
  // The header already ends with a separator; the valid cell 1, 1 adds one more but no dump.
  plain_expected.push_back(LISTWIN_kSeparator);
  EXPECT_EQ(lines, plain_expected);
  // Through the dialog: typed cell values count.
  host::clear_listing();
  // The options record still holds cell 1, 1 from the call before, so the typed -1 must take
  // effect or a cell dump would appear.
  ui.expect("  GBUFF Debugging").set("Cell Column", "-1").press("Print Summary To List Win").ok();
  UI_GBUFF_debug(b);
  EXPECT_EQ(host::listing_lines(), expected);
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed());
}

}  // namespace
