// The "RAPTO Offset" dialog: marking holes by picks and all at once, giving
// the marked holes an offset or the default, numbering them on the screen and
// listing their offsets.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_p2p_rapto.hpp"
#include "legacy/ui_p2p_rapto_internal.hpp"
#include "p2p_fixture.hpp"
#include "sample_setup.hpp"

namespace {

using p2p_test::Lines;

// The four holes of the sample part, then a point that is no hole.
class P2PRapto : public p2p_test::P2PTest {
 protected:
  // Lists five entries and records their positions in the same order, so place n of the list is
  // positions[n - 1]. The checks here are EXPECT because a constructor cannot hold googletest's
  // fatal ASSERT macros.
  P2PRapto() {
    const host::testing::SamplePart part = host::testing::make_sample_part();
    const int set = 1;
    for (tag_t hole : part.holes) {
      int data[PTP_HOLE_INTS] = {};
      double reals[PTP_HOLE_REALS] = {};
      ptpiniholedata(&set, data, reals);
      EXPECT_EQ(ptphole(&hole, data, reals), 1);
      ptpappendnode(&hole, data, reals);
      positions.push_back({reals[0], reals[1], reals[2]});
    }
    // The fifth entry is appended without an object tag. It gives the tests an entry that the
    // same-type and same-face selections must leave out, as the marks of 3, 3, 3, 3, 0 below show.
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    ptpiniholedata(&set, data, reals);
    reals[0] = -40;
    ptpappendnode(nullptr, data, reals);
    positions.push_back({reals[0], reals[1], reals[2]});
    acom().view_scale = 1;
  }

  // One list entry as the tests compare it: its mark, whether it has an offset of its own, and
  // that offset. The defaulted equality lets whole lists be compared at once.
  struct Hole {
    int mark;
    int own;
    double offset;
    bool operator==(const Hole&) const = default;
  };
  // Reads the list afresh on each call, so it can be used both in a step while the dialog waits
  // and after it has closed. The mark comes from the last integer of the hole data, the offset and
  // its flag from the node.
  static std::vector<Hole> holes() {
    std::vector<Hole> out;
    const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      int data[PTP_HOLE_INTS] = {};
      Hole h{};
      PTPGetHoleData(n, nullptr, data, nullptr);
      PTPGetNodeRapto(n, &h.offset, &h.own);
      h.mark = data[3];
      out.push_back(h);
    }
    return out;
  }
  static std::vector<int> marks() {
    std::vector<int> out;
    for (const Hole& h : holes()) out.push_back(h.mark);
    return out;
  }
  // Gives the hole at a 1-based place an offset of its own.
  static void ownOffset(int place, double offset) {
    // The walk does not test for the end of the list, so place must lie between 1 and its length;
    // place 1 takes no step.
    const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    PTP_node_s* n = PTPFirstNode(ring);
    for (int i = 1; i < place; ++i) n = PTPNextNode(ring, n);
    const int own = 1;
    PTPSetNodeRapto(n, &offset, &own);
  }
  // Queues a pick at the recorded position of a place counted from 1. It acts when open() runs the
  // dialog, so it has to be called before that. A place outside the list throws through at().
  void pickHole(int place) {
    const auto& p = positions.at(static_cast<std::size_t>(place - 1));
    ui.point(p[0], p[1], p[2]);
  }
  // Counts points rather than shapes, so the result is right whether the markers are drawn one by
  // one or several in one shape. Style 4 keeps other markers out of the count.
  static int markers() {
    int n = 0;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Markers && t.style == 4) n += static_cast<int>(t.points.size());
    return n;
  }

  // The controls while the dialog waits: OK, Apply (navigation and item),
  // the status line.
  struct Controls {
    bool ok;
    bool apply;
    bool apply_item;
    std::string status;
    bool operator==(const Controls&) const = default;
  };
  // Queues a snapshot, taken when the script reaches this step. If the dialog is not found, the
  // ASSERT leaves just the lambda and nothing is added to seen, so the later comparison fails as
  // well.
  void noteControls() {
    ui.run("note the controls", [this] {
      host::DialogSession* d = host::find_open_dialog("RAPTO Offset");
      ASSERT_NE(d, nullptr);
      seen.push_back({d->navigationSensitive(MT_NAV_OK), d->navigationSensitive(MT_NAV_APPLY),
                      d->widget(P2P_RAPTO_APPLY).sensitive, host::status_area()});
    });
  }
  // Runs the dialog on the steps queued so far, which must end with OK, Cancel or Back. The
  // parameter is a copy, so the dialog gets the address of a local value.
  void open(double default_rapto = 3.0) { p2p_rapto_offset_dialog(&default_rapto); }

  std::vector<std::array<double, 3>> positions;
  // Grows by one for each noteControls() step, in script order; a test that opens the dialog for
  // several cases clears it first.
  std::vector<Controls> seen;
};

// The marked set goes {2}, {2, 3}, {3}, then empty. The second snapshot follows an unmarking with
// hole 3 still marked, so the controls must stay on until the last mark goes.
TEST_F(P2PRapto, PickingMarksAndPickingAgainUnmarksWithOkAndApplyFollowing) {
  pickHole(2);
  noteControls();
  pickHole(3);
  pickHole(2);
  noteControls();
  pickHole(3);
  noteControls();
  ui.cancel();
  open();
  const Controls on{true, true, true, "Pick again to deselect"}, off{false, false, false, ""};
  EXPECT_EQ(seen, (std::vector<Controls>{on, on, off}));
  EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(markers(), 0);
  const host::DialogRecord& d = lastDialog();
  EXPECT_EQ(d.title, "RAPTO Offset");
  EXPECT_EQ(d.cue, "Select Holes");
  EXPECT_EQ(d.answer, MT_ANSWER_CANCEL);
  EXPECT_EQ(host::status_area(), "");
}

TEST_F(P2PRapto, APickWithNothingListedSaysSo) {
  // Clearing is a queued step, so the dialog opens on the five entries and the pick then meets an
  // empty list.
  ui.run("the list is emptied", [] { host::cam::ptp_clear(); });
  ui.point(0, 0, 0);
  ui.cancel();
  open();
  EXPECT_EQ(messageLines(), Lines{"No hole selected, try again"});
  EXPECT_EQ(ui.messages().back().title, "RAPTO Offset");
}

TEST_F(P2PRapto, SelectAllWithAndWithoutItsToggles) {
  const struct {
    const char* name;
    int cursor_pick;  // 0: none
    bool same_type_size;
    bool same_face;
    std::vector<int> marks;
    const char* message;
  } cases[] = {
      {"neither toggle, no pick", 0, false, false, {3, 3, 3, 3, 3}, nullptr},
      {"neither toggle after a pick", 1, false, false, {3, 3, 3, 3, 3}, nullptr},
      {"same face before a pick", 0, false, true, {0, 0, 0, 0, 0}, "Cursor select a hole first!"},
      {"same type and size before a pick", 0, true, false, {0, 0, 0, 0, 0}, "Cursor select a hole first!"},
      {"same type and size", 2, true, false, {3, 3, 3, 3, 0}, nullptr},
      {"same face", 3, false, true, {3, 3, 3, 3, 0}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    // Messages pile up over the cases, so each case compares against the count at its start.
    const std::size_t messages = ui.messages().size();
    if (c.cursor_pick) pickHole(c.cursor_pick);
    if (c.same_type_size) ui.set("Of Same Type and Size", "on");
    if (c.same_face) ui.set("On Same Face", "on");
    ui.press("Select All");
    noteControls();
    ui.run("note the marks", [&] {
      EXPECT_EQ(marks(), c.marks);
      // Four markers for the sample part's holes and one more when the fifth entry is marked too:
      // 5 without toggles, 4 with one, 0 when the selection was refused.
      EXPECT_EQ(markers(), c.message ? 0 : 4 + (c.marks.back() != 0));
      // The dialog can be resized here exactly when the selection was refused and nothing is
      // marked.
      EXPECT_EQ(host::find_open_dialog("RAPTO Offset")->resizable(), c.message != nullptr);
    });
    // Deselect All unmarks everything and takes the markers away.
    ui.press("Deselect All");
    noteControls();
    ui.cancel();
    open();
    const bool marked = c.message == nullptr;
    ASSERT_EQ(seen.size(), 2u);
    if (marked) { EXPECT_EQ(seen[0], (Controls{true, true, true, "Pick again to deselect"})); }
    EXPECT_EQ(seen[1], (Controls{false, false, false, ""}));
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(markers(), 0);
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
    }
  }
}

TEST_F(P2PRapto, ApplyOkAndCancelByTheirMeaning) {
  // The second hole starts with 9.0 so that putting it back on the default is a visible change.
  ownOffset(2, 9.0);
  // Apply gives the first hole 2.5; OK with Use Default puts the second back
  // on the default; the field follows the toggle.
  pickHole(1);
  ui.set("RAPTO Offset", "2.5");
  ui.press("Apply");
  // Apply has used up the marks, so the controls are off again although the dialog stays open.
  noteControls();
  pickHole(2);
  ui.set("Use Default RAPTO", "on");
  ui.run("the offset field", [] {
    EXPECT_FALSE(host::find_open_dialog("RAPTO Offset")->widget(P2P_RAPTO_OFFSET).sensitive);
  });
  ui.ok();
  open();
  EXPECT_EQ(seen, (std::vector<Controls>{{false, false, false, ""}}));
  // An entry on the default reads back as flag 0 and offset 0.0, not as the default value of 3.0
  // passed to the dialog.
  const Hole none{0, 0, 0.0};
  EXPECT_EQ(holes(), (std::vector<Hole>{{0, 1, 2.5}, none, none, none, none}));
  EXPECT_EQ(markers(), 0);

  // The offset entered is kept for the next opening; Cancel and Back after
  // marking change no offset and leave nothing marked.
  for (const char* leave : {"cancel", "back"}) {
    SCOPED_TRACE(leave);
    pickHole(3);
    pickHole(4);
    ui.set("RAPTO Offset", "7");
    ui.script(leave);
    open();
    // The value is the one shown at opening, before the script typed 7. In the second round it
    // also proves that the 7 typed before Cancel was not kept.
    EXPECT_EQ(lastDialog().shown("RAPTO Offset")->value, "2.5");
    EXPECT_EQ(holes(), (std::vector<Hole>{{0, 1, 2.5}, none, none, none, none}));
    EXPECT_EQ(markers(), 0);
  }

  // OK with a change pending gives the marked holes the final value.
  pickHole(4);
  ui.set("RAPTO Offset", "1.25");
  ui.ok();
  open();
  // Hole 4 gets its own 1.25 although the first run ended with Use Default on, while hole 1 keeps
  // its 2.5 because it was not marked.
  EXPECT_EQ(holes(), (std::vector<Hole>{{0, 1, 2.5}, none, none, {0, 1, 1.25}, none}));
}

// The filter drops rows but does not renumber them: with "Non-Default" the second and fifth
// entries stay 2 and 5, in the listing and on the screen alike.
TEST_F(P2PRapto, ListingAndNumbersHonourTheFilterAndKeepPlaceNumbers) {
  ownOffset(2, 1.5);
  ownOffset(5, -0.25);
  const Lines head = {"RAPTO Offset Information:", LISTWIN_kSeparator, "    Hole = RAPTO Offset",
                      LISTWIN_kSeparatorDouble};
  const Lines tail = {LISTWIN_kSeparator, " default = 3.000000"};
  const struct {
    const char* filter;
    Lines rows;
    std::vector<std::string> numbers;
  } cases[] = {
      {"All",
       {"    1 =      default", "    2 = 1.500000", "    3 =      default", "    4 =      default",
        "    5 = -0.250000"},
       {"1", "2", "3", "4", "5"}},
      {"Non-Default", {"    2 = 1.500000", "    5 = -0.250000"}, {"2", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    // The listing is compared as a whole below, so lines of the previous case must be gone.
    host::clear_listing();
    pickHole(4);  // a marked hole keeps its marker through Display Holes
    ui.set("Filter", c.filter);
    ui.press("List RAPTOs");
    ui.press("Display Holes");
    ui.run("note the numbers", [&] {
      std::vector<std::string> numbers;
      for (const auto& t : host::geom::temp_displays()) {
        if (t.kind != host::geom::TempDisplay::Kind::Text) continue;
        numbers.push_back(t.text);
        EXPECT_EQ(t.color, 6);
        EXPECT_EQ(t.font, 1);
        EXPECT_EQ(t.width, 0);
        EXPECT_EQ(t.view, DSS_TEMP_VIEW_ALL);
      }
      EXPECT_EQ(numbers, c.numbers);
      // The one marker belongs to hole 4, which "Non-Default" leaves out of the numbers; marking
      // and numbering are independent.
      EXPECT_EQ(markers(), 1);
    });
    ui.cancel();
    open();
    Lines expected = head;
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(host::listing_lines(), expected);
    EXPECT_FALSE(host::listing_device_open());
  }
}

}  // namespace
