// The profile segments of a user-defined milling tool: the geometric checks
// and their messages, and the list with Add, Modify and Delete in the tool
// dialog, each change written to the tool at once and OK setting its length.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "tree_rows.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_udt.hpp"

namespace cutter_udt_test {
namespace {

using ZQS::PARAM;
using Rows = tools_test::TreeRows;

// Stored angles and the host's geometry use radians, while the dialog's fields and the segment
// checks take degrees.
constexpr double kRadian = 0.017453292519943285;
// The line breaks belong to the text: the message arrives as a single string, not as four lines.
// Codes 3, 4 and 5 share it.
const std::string kReversal =
    "The segment is a reversal and violates the\nforward direction restriction of the tool\n"
    "definition. The shape of the tool definition\nmust continually progress forward along the\ncenterline.";

// ---- the host's plane geometry ---------------------------------------------------------------------

TEST(UdtGeometry, LinesAndArcsInTheProfilePlane) {
  const double origin[2] = {0, 0};
  double end[2], centre[2];
  // A point is the distance from the centre line followed by the height along it. Angle 0 points
  // away from the centre line and 90 straight up, so length 10 at 90 degrees ends at (0, 10).
  TOOL_ud_compute_line_end(90 * kRadian, 10, origin, end);
  EXPECT_NEAR(end[0], 0, 1e-12);
  EXPECT_NEAR(end[1], 10, 1e-12);
  // A quarter turn to the left from straight up, radius 2: centre to the left.
  const double start[2] = {2, 13};
  // The arguments are sweep, radius and starting direction. Heading up from (2, 13), the centre
  // lies 2 to the left at (0, 13), and the quarter turn ends 2 above it at (0, 15).
  TOOL_ud_compute_arc_end(90 * kRadian, 2, 90 * kRadian, start, centre, end);
  EXPECT_NEAR(centre[0], 0, 1e-12);
  EXPECT_NEAR(centre[1], 13, 1e-12);
  EXPECT_NEAR(end[0], 0, 1e-12);
  EXPECT_NEAR(end[1], 15, 1e-12);
  // A quarter turn to the right from flat outwards.
  TOOL_ud_compute_arc_end(-90 * kRadian, 1, 180 * kRadian, start, centre, end);
  // With direction 180 the path heads toward smaller x, so its right side is up: the centre is (2,
  // 14), and a quarter turn of radius 1 ends at (1, 14).
  EXPECT_NEAR(centre[0], 2, 1e-12);
  EXPECT_NEAR(centre[1], 14, 1e-12);
  EXPECT_NEAR(end[0], 1, 1e-12);
  EXPECT_NEAR(end[1], 14, 1e-12);
  // The sign of the sweep alone gives the direction: 1 for counterclockwise and -1 for clockwise.
  EXPECT_EQ(TOOL_ud_ask_arc_direction(0.5), 1);
  EXPECT_EQ(TOOL_ud_ask_arc_direction(-0.5), -1);
}

// ---- the checks ------------------------------------------------------------------------------------

TEST(UdtChecks, SegmentAndValueChecks) {
  // The plain result is for a segment checked by itself, the chain result for one checked as part
  // of an existing chain. There a crossing of the centre line becomes 8, whether line or arc,
  // while a reversal keeps its 5.
  struct Case {
    const char* what;
    double x, y, length, angle, radius, sweep;
    int plain, chain;
  };
  // A segment is a line followed by an arc that continues its direction. Touching x = 0 is
  // allowed: from 2, radius 2 ends exactly there. From 1 the same arc ends at -1 and crosses.
  // Directions must stay within 0 to 180, so 90 + 100 and 10 - 20 are both refused. In the last
  // row the line ends at x = 0.45 and the arc near -0.025, just across.
  const Case cases[] = {
      {"L 10, A 90, no arc", 0, 0, 10, 90, 0, 0, 0, 0},
      {"flat outwards", 0, 0, 5, 0, 0, 0, 0, 0},
      {"line across the centre line", 1, 0, 3, 180, 0, 0, 6, 8},
      {"arc up to the centre line", 2, 0, 3, 90, 2, 90, 0, 0},
      {"arc turning past 180", 2, 0, 3, 90, 2, 100, 5, 5},
      {"arc turning below 0", 2, 0, 3, 10, 2, -20, 5, 5},
      {"arc across the centre line", 1, 0, 3, 90, 2, 90, 7, 8},
      {"inward clockwise arc too close", 0.5, 0, 0.1, 120, 4, -20, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double start[2] = {c.x, c.y};
    EXPECT_EQ(UI_CUTTER_udt_check_segment(start, c.length, c.angle, c.radius, c.sweep, false, nullptr), c.plain);
    EXPECT_EQ(UI_CUTTER_udt_check_segment(start, c.length, c.angle, c.radius, c.sweep, true, nullptr), c.chain);
  }
  // An empty chain, so the values are checked as its first segment.
  UI_CUTTER_udt_data_s data{};
  struct Values {
    double v[4];
    int code;
  };
  // The values are length, angle, radius and sweep. A sweep of 180 passes its own limit but is
  // still refused with 5, since 90 + 180 turns the direction to 270. An angle of 0 is accepted, -1
  // and 181 are not.
  const Values values[] = {
      {{-1, 90, 0, 0}, 1},  {{5, 90, -1, 0}, 2},   {{5, 90, 1, -181}, 4}, {{5, 181, 0, 0}, 3},
      {{5, -1, 0, 0}, 3},   {{10, 90, 0, 0}, 0},   {{5, 0, 0, 0}, 0},   {{5, 90, 1, 180}, 5},
  };
  for (const Values& v : values) EXPECT_EQ(UI_CUTTER_udt_check_values(data, 0, v.v), v.code) << v.v[0] << " " << v.v[1];
}

// One user-defined milling tool with one dialog for the whole test. Tests queue steps on ui first,
// and they take place only inside run(); whatever must be seen halfway through has to be queued as
// a step too.
class UdtTest : public host::testing::HostTest {
 protected:
  // The type is set before the dialog is created on the tool. The dialog gets the address of
  // tool_, a member that is still alive when the destructor's body hands the head to entry 2.
  UdtTest() {
    tool_.tool_type = CUTTER_TYPE_USER_MILL;
    head_ = &UI_CUTTER_create_dialog(CMEM_private_create_pool("UdtTest", 1024), &tool_)->head;
  }
  ~UdtTest() override { UI_CSTD_entry<2>(head_)(head_); }
  // The single item 8116 brings the four fields, the segment list and the button row together, so
  // no other item is listed.
  int run() {
    UI_CSTD_set_item_id(&list_[0], 8116, "UD Tool Params");
    return UI_CSTD_entry<50>(head_)(head_, list_, 1, nullptr, "Tool", "Specify tool values", nullptr);
  }
  // Only fills the four fields, with angles in degrees; nothing reaches the chain until Add or
  // Modify is pressed.
  void segment(double length, double angle, double radius = 0, double sweep = 0) {
    ui.set("(LL) Line Length", length).set("(LA) Line/Arc Start Angle", angle).set("(AR) Arc Radius", radius)
        .set("(AS) Arc Sweep", sweep);
  }
  // Queues the reading of the list for this point in the script. The rows are filled during run(),
  // so the variables passed in must still exist then.
  void note_rows(Rows* rows, unsigned* selected = nullptr) {
    ui.run("note the rows", [rows, selected] { tools_test::read_tree_rows(rows, selected); });
  }

  // Stores a chain directly in the tool, bypassing the dialog and its checks. The count goes to
  // 6000 and the values to four parallel lists, 6001 to 6004, with angle and sweep converted from
  // degrees to radians.
  void set_chain(const std::vector<std::array<double, 4>>& segments) {
    std::vector<double> l, a, r, s;
    for (const auto& seg : segments) {
      l.push_back(seg[0]);
      a.push_back(seg[1] * kRadian);
      r.push_back(seg[2]);
      s.push_back(seg[3] * kRadian);
    }
    tool_.set_int(6000, static_cast<int>(segments.size()));
    tool_.set_real_list(6001, l);
    tool_.set_real_list(6002, a);
    tool_.set_real_list(6003, r);
    tool_.set_real_list(6004, s);
  }
  // Returns a reference into the given entries, so these must outlive its use. Throwing makes a
  // dialog without a button row fail the test at once.
  const host::EntrySnapshot& buttons(const std::vector<host::EntrySnapshot>& entries) {
    for (const host::EntrySnapshot& e : entries)
      if (e.kind == MT_KIND_BUTTON_BOX) return e;
    throw std::runtime_error("no button row");
  }
  // Rounds to nine decimals, because 90 degrees turned into radians and back need not be exactly
  // 90, and the tests compare whole lists for equality.
  std::vector<double> degrees(int attribute) {
    std::vector<double> out;
    for (double v : tool_.ask_real_list(attribute)) out.push_back(std::round(v / kRadian * 1e9) / 1e9);
    return out;
  }

  PARAM tool_{"UDT", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  UI_CSTD_s* head_ = nullptr;
  CAM_item_id_s list_[1] = {};
};

TEST_F(UdtTest, EveryCodeShowsItsTitleAndMessage) {
  struct Case {
    int code;
    const char* title;
    std::string message;
  };
  // Codes 1 and 2 differ only in their titles, as do 6 and 7, so both title and text are compared.
  // The texts must match to the character, including the space at the end of the last one.
  const Case cases[] = {
      {1, "Tool Definition : Length", "Invalid parameter input."},
      {2, "Tool Definition : Radius", "Invalid parameter input."},
      {3, "Tool Definition", kReversal},
      {4, "Tool Definition", kReversal},
      {5, "Tool Definition", kReversal},
      {6, "Tool Definition : Line", "The segment crosses over the tool center line."},
      {7, "Tool Definition : Arc", "The segment crosses over the tool center line."},
      {8, "Tool Definition", "Modify/Delete causes invalid segments"},
      {9, "Tool Definition", "Maximum number of segements are 50 . No more segments can be added "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t before = ui.messages().size();
    UI_CUTTER_udt_message(c.code);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    EXPECT_EQ(ui.messages().back().buttons.size(), 1u);
  }
}

// Three segments added one by one, each written at once; list cells
// "%8.4f", Modify and Delete insensitive until the first one; OK sets the
// tool's length from the shape.
TEST_F(UdtTest, AddingSegmentsListsAndStoresThem) {
  Rows rows;
  unsigned selected = 0;
  std::vector<int> counts;
  segment(2, 0);
  ui.press("Add");
  // Runs between the first Add and the second. A count of 1 here proves that the tool is written
  // by Add itself and not by the final OK.
  ui.run("count", [&] { counts.push_back(tool_.ask_int(6000)); });
  segment(10, 90);
  ui.press("Add");
  segment(3, 90, 2, 90);
  ui.press("Add");
  note_rows(&rows, &selected);
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(counts, std::vector<int>{1}) << "written at once";
  EXPECT_EQ(rows, (Rows{{"1", "  2.0000", "  0.0000", "  0.0000", "  0.0000"},
                        {"2", " 10.0000", " 90.0000", "  0.0000", "  0.0000"},
                        {"3", "  3.0000", " 90.0000", "  2.0000", " 90.0000"}}));
  // The row just added becomes the selected one.
  EXPECT_EQ(selected, 3u);
  const host::DialogRecord& d = ui.dialogs().back();
  // The buttons are numbered from 0 for Add, so 1 and 2 are Modify and Delete, which need a
  // segment to work on.
  EXPECT_EQ(buttons(d.at_show).insensitive_choices, (std::vector<int>{1, 2})) << "no segment yet";
  EXPECT_TRUE(buttons(d.at_close).insensitive_choices.empty());
  EXPECT_EQ(tool_.ask_int(6000), 3);
  EXPECT_EQ(tool_.ask_real_list(6001), (std::vector<double>{2, 10, 3}));
  EXPECT_EQ(degrees(6002), (std::vector<double>{0, 90, 90}));
  EXPECT_EQ(tool_.ask_real_list(6003), (std::vector<double>{0, 0, 2}));
  EXPECT_EQ(degrees(6004), (std::vector<double>{0, 0, 90}));
  // The profile goes out to x = 2, up 10 and then 3 to height 13, and the arc of radius 2 closes
  // on the centre line at 13 + 2 = 15.
  EXPECT_NEAR(tool_.ask_length(1001), 15.0, 1e-9) << "the profile's top";

  // Reopened: the segments in degrees, the last one's values in the fields.
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().shown("(AS) Arc Sweep")->value, "90");
  EXPECT_EQ(ui.dialogs().back().shown("(LL) Line Length")->value, "3");
}

TEST_F(UdtTest, DeletingTheMiddleOfThreeThenAddingNumbersOneTwoThree) {
  // The chain stays valid without its middle: up 3 from x = 2, the arc then ends on the centre
  // line at (0, 5). The new segment goes straight up from there and does not cross.
  set_chain({{2, 0, 0, 0}, {10, 90, 0, 0}, {3, 90, 2, 90}});
  Rows rows;
  unsigned selected = 0;
  ui.script("click 2");
  ui.press("Delete");
  segment(1, 90);
  ui.press("Add");
  note_rows(&rows, &selected);
  // Queued after the rows are noted, so the selection recorded is still the added row 3 and not
  // this click.
  ui.script("click 2");
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[2][0], "3");
  EXPECT_EQ(rows[1][1], "  3.0000") << "the old third moved up";
  EXPECT_EQ(rows[2][1], "  1.0000");
  EXPECT_EQ(selected, 3u);
  // Row 2 clicked last: its own values in the fields.
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.closed("(LL) Line Length")->value, "3");
  EXPECT_EQ(d.closed("(AR) Arc Radius")->value, "2");
  EXPECT_EQ(tool_.ask_real_list(6001), (std::vector<double>{2, 3, 1}));
}

// A refused Add, Modify or Delete shows its message and leaves rows, list and
// tool as they were.
TEST_F(UdtTest, RefusedChangesLeaveEverythingAsItWas) {
  // The second segment heads back inwards: without the first it crosses.
  set_chain({{5, 0, 0, 0}, {4, 180, 0, 0}});
  // A copy taken before any attempt, for comparing the tool after each refused change.
  const std::vector<double> lengths = tool_.ask_real_list(6001);
  struct Case {
    const char* what;
    std::function<void()> steps;
    const char* title;
  };
  // The chain ends at x = 5 - 4 = 1, so a line of 3 inwards would reach -2. Shortening the first
  // segment to 2 puts the untouched second one at 2 - 4 = -2, and deleting the first puts it at
  // -4; the change itself is fine in both cases, but the rest of the chain is not.
  const Case cases[] = {
      {"Add across the centre line", [this] { segment(3, 180); ui.press("Add"); }, "Tool Definition : Line"},
      {"Add of a negative radius", [this] { segment(3, 90, -1, 10); ui.press("Add"); }, "Tool Definition : Radius"},
      {"Add of a sweep of -181", [this] { segment(3, 90, 1, -181); ui.press("Add"); }, "Tool Definition"},
      {"Add at 181 degrees", [this] { segment(3, 181); ui.press("Add"); }, "Tool Definition"},
      {"Modify that spoils the chain",
       [this] { ui.script("click 1"); segment(2, 0); ui.press("Modify"); }, "Tool Definition"},
      {"Delete that spoils the chain", [this] { ui.script("click 1"); ui.press("Delete"); }, "Tool Definition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows before, after;
    note_rows(&before);
    c.steps();
    note_rows(&after);
    ui.cancel();
    // With the record emptied just before the run, the check below also rules out a change that
    // was stored and then put back.
    PARAM_clear_writes();
    const std::size_t messages = ui.messages().size();
    ASSERT_EQ(run(), MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(PARAM_ask_writes().empty());
    EXPECT_EQ(tool_.ask_int(6000), 2);
    EXPECT_EQ(tool_.ask_real_list(6001), lengths);
  }
  // Each case adds exactly one message, so index 4 belongs to the fifth, the Modify. Its title is
  // shared with the reversal codes, and only the text tells them apart.
  EXPECT_EQ(ui.messages()[4].lines, std::vector<std::string>{"Modify/Delete causes invalid segments"});
}

TEST_F(UdtTest, ModifyChangesTheSelectedSegmentAndTheChainAfterIt) {
  set_chain({{2, 0, 0, 0}, {10, 90, 0, 0}, {3, 90, 2, 90}});
  ui.script("click 2");
  // Only the second segment changes. The third is kept and moves up with it, which gives a height
  // of 12 + 3 + 2 = 17.
  segment(12, 90);
  ui.press("Modify");
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(tool_.ask_real_list(6001), (std::vector<double>{2, 12, 3}));
  EXPECT_NEAR(tool_.ask_length(1001), 17.0, 1e-9);
}

// Only Add makes the chain longer: a full chain refuses Add with the
// capacity's message and still takes a Modify.
TEST_F(UdtTest, TheCapacityIsTestedOnAddOnly) {
  // Fifty lines of length 1 straight up along the centre line: valid at any count, so the capacity
  // is the only reason left to refuse the Add.
  std::vector<std::array<double, 4>> full(UI_CUTTER_kMaxSegments, {1, 90, 0, 0});
  set_chain(full);
  segment(1, 90);
  ui.press("Add");
  ui.script("click 50");
  segment(2, 90);
  ui.press("Modify");
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  // One message for both attempts: the Add was refused, and the Modify of row 50 went through
  // without a word.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"Maximum number of segements are 50 . No more segments can be added "});
  EXPECT_EQ(tool_.ask_int(6000), 50);
  EXPECT_DOUBLE_EQ(tool_.ask_real_list(6001).back(), 2.0);
}

// Stored counts outside 0-50 and lists shorter than the count load bounded.
TEST_F(UdtTest, StoredCountsLoadBounded) {
  // A count of 75 is cut to 50 and -3 is raised to 0, so a damaged tool can still be opened.
  for (int stored : {75, -3}) {
    SCOPED_TRACE(stored);
    set_chain({{1, 90, 0, 0}, {2, 90, 0, 0}});
    // Overwrites the count that set_chain stored while leaving two entries in each list, so rows 3
    // to 50 have no stored values and are shown as zeros.
    tool_.set_int(6000, stored);
    Rows rows;
    note_rows(&rows);
    ui.cancel();
    ASSERT_EQ(run(), MT_ANSWER_CANCEL);
    EXPECT_EQ(rows.size(), stored > 0 ? 50u : 0u);
    if (stored > 0) {
      EXPECT_EQ(rows.back()[1], "  0.0000") << "past the lists' end";
    }
  }
}

TEST_F(UdtTest, AnUnchangedOkWritesNothing) {
  set_chain({{2, 0, 0, 0}, {10, 90, 0, 0}, {3, 90, 2, 90}});
  // OK sets the length from the shape, which is 10 + 3 + 2 = 15 here. It is stored beforehand so
  // that an OK has nothing left to change.
  tool_.set_length(1001, 15.0);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
}

// The segment list lives exactly as long as its dialog: a callback that
// raises while the dialog is up takes the list's window with the dialog,
// and the next run makes its list afresh.
TEST_F(UdtTest, TheListGoesWithTheDialogAlsoWhenACallbackRaises) {
  // An arbitrary code that lets the test recognise its own error when it comes out of run().
  constexpr int kRaised = 1570998;
  set_chain({{2, 0, 0, 0}, {10, 90, 0, 0}});
  bool listed = false;
  // Checked from inside the showing; without it, finding no list afterwards would prove nothing,
  // since there might never have been one.
  ui.run("the list is up", [&] { listed = host::tl::active_tree_list() != nullptr; });
  // No OK or Cancel is queued, so the raised error is what ends this run.
  ui.run("raise", [] { ERROR_raise(kRaised, __FILE__, __LINE__, "a callback failed"); });
  int raised = 0;
  try {
    run();
  } catch (const host::Error& error) {
    raised = error.code();
  }
  EXPECT_EQ(raised, kRaised);
  EXPECT_TRUE(listed);
  EXPECT_EQ(host::tl::active_tree_list(), nullptr) << "the segment list went with its dialog";
  EXPECT_EQ(tool_.ask_int(6000), 2) << "the chain as it was";

  // Uses the same head again: the dialog must still work after the error, and the list is filled
  // from the tool's stored chain.
  Rows rows;
  note_rows(&rows);
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(rows, (Rows{{"1", "  2.0000", "  0.0000", "  0.0000", "  0.0000"},
                        {"2", " 10.0000", " 90.0000", "  0.0000", "  0.0000"}}));
  EXPECT_EQ(host::tl::active_tree_list(), nullptr);
}

}  // namespace
}  // namespace cutter_udt_test
