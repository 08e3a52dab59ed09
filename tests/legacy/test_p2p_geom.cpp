// The geometry menu of a point-to-point operation and the selection of its
// points: the main menu's defaults, refusals and help contexts; selecting and
// appending by pick, name, generic point and predrill file; undoing picks;
// the selectability and parameter set menus; the predrill points; and the
// sub-menus the main menu and the selection run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/work_files.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_p2p_geom.hpp"
#include "p2p_fixture.hpp"
#include "platform/ring.hpp"
#include "sample_setup.hpp"

namespace {

using p2p_test::Lines;

// These titles are matched exactly against the recorded dialogs. A selection that appends to a
// list already holding points is titled "Append Points/Arcs/Holes" instead, so counting the select
// title leaves those menus out.
constexpr const char* kP2PMainTitle = "Point-TO-POINT Geometry";
constexpr const char* kSelectTitle = "Select Points/Arcs/Holes";

// One list entry in comparable form: the set comes from the first integer of the hole data and the
// position from the first three reals. Entries made without an object, such as generic or predrill
// points, carry tag 0. The comparison of the doubles is exact, so the expected coordinates are
// whole numbers that pass through unchanged.
struct ListedEntry {
  tag_t tag;
  int set;
  double x, y, z;
  bool operator==(const ListedEntry&) const = default;
};

// Drives the menus from a script: a test first queues the user's answers on ui, then calls the
// menu routine, which consumes them in order, and finally inspects the recorded dialogs and
// messages, the list and the global blocks. Dialogs, messages, signals and temporary displays
// accumulate over a test, so table-driven cases note the sizes before the call and check only the
// difference. The blocks behind globat(), pt2ptp() and pt2ptt() are shared state, which is why the
// cases set the fields they depend on first.
class P2PGeom : public p2p_test::P2PTest {
 protected:
  // The sample part already exists here, because the default member initializers run before the
  // constructor body. The path name reappears in the main menu's cue, the point and the arc are
  // selectable by name, and the line is there to be refused as "Not a Hole".
  P2PGeom() {
    globat_set_path_name("DRILL_1");
    point = host::geom::create_point({1, 2, 3}, "P1");
    arc = host::geom::create_arc({50, 50, 0}, 4, 0, 6.283185307179586, "A1");
    line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  }

  // An entry put into the list directly, as the caller of the menu does.
  static void list_point(double x, int set) {
    // The arrays are initialised by ptpiniholedata before single fields are overwritten, so the
    // kind and x set below must come after that call. y and z are left as the initialisation made
    // them.
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    ptpiniholedata(&set, data, reals);
    data[1] = PTP_KIND_POINT;
    reals[0] = x;
    // No object stands behind this entry, so tests recognise it by its x value and not by its tag.
    const tag_t none = NULL_TAG;
    ptpappendnode(&none, data, reals);
  }

  // Reads the ring the core currently treats as the geometry list, in list order. After
  // PTP_set_current_geom_ring the same helper therefore reports the caller's ring, and after a
  // reset to null the core's own list again.
  static std::vector<ListedEntry> listed() {
    std::vector<ListedEntry> out;
    const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t tag = 0;
      int data[PTP_HOLE_INTS] = {};
      double reals[PTP_HOLE_REALS] = {};
      PTPGetHoleData(n, &tag, data, reals);
      out.push_back({tag, data[0], reals[0], reals[1], reals[2]});
    }
    return out;
  }

  // The sample part's four holes, on set 1, as the operation's caller lists them.
  void list_holes() const {
    // ptphole must report 1 for a hole before its data are appended. The assertion needs a
    // function returning void, and when it fails it leaves only this helper, not the test that
    // called it.
    const int set = 1;
    for (tag_t hole : part.holes) {
      int data[PTP_HOLE_INTS];
      double reals[PTP_HOLE_REALS];
      ptpiniholedata(&set, data, reals);
      ASSERT_EQ(ptphole(&hole, data, reals), 1);
      ptpappendnode(&hole, data, reals);
    }
  }

  // Points the list display (pti154) has drawn: markers of kind 2.
  static std::size_t point_markers() {
    // Counts points and not displays, since one marker display can hold several points. The style
    // check keeps markers drawn for other purposes out of the sum.
    std::size_t n = 0;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Markers && t.style == 2) n += t.points.size();
    return n;
  }

  // Index 0 holds the count of set 1, so three picks made with set 3 current read {0, 0, 3, 0, 0}.
  // Copying the array into a vector lets a failed comparison print all five counts.
  static std::vector<int> set_counts() {
    return std::vector<int>(std::begin(pt2ptt().set_points), std::end(pt2ptt().set_points));
  }

  // Mode 1 starts a new selection and mode 2 appends to the list. The answer is 1 for Back, 2 for
  // Cancel and 3 for a selection that was ended normally; starting from -1 exposes a call that
  // never sets it.
  int select(int mode) {
    int answer = -1;
    p2p_select_points(&mode, &answer);
    return answer;
  }

  // The dialogs titled so, in order.
  std::vector<const host::DialogRecord*> titled(const std::string& title) const {
    // The pointers refer to the records inside ui.dialogs(). Callers use them before the next menu
    // run and call this again afterwards, as a new run adds records.
    std::vector<const host::DialogRecord*> out;
    for (const auto& d : ui.dialogs())
      if (d.title == title) out.push_back(&d);
    return out;
  }

  // Returns the text after the nine characters of "Default: ". A dialog without a default button
  // still lists "Default: none", so "none" means that no button is preselected, while an empty
  // string means that the dialog has no such line at all.
  static std::string default_of(const host::DialogRecord& d) {
    for (const std::string& label : items(d))
      if (label.rfind("Default: ", 0) == 0) return label.substr(9);
    return "";
  }

  // The whole label has to match, including any value shown in it, so "Selectability - All" is not
  // found once the menu shows "Selectability - Arcs Only".
  static bool shows(const host::DialogRecord& d, const std::string& label) {
    const Lines all = items(d);
    return std::find(all.begin(), all.end(), label) != all.end();
  }

  // Writes the layout the predrill reader expects: one integer record as the header, then one
  // record of three doubles for each point. The header is written as given and is not checked
  // against the number of points, which lets a case claim more points than the file holds.
  static void write_predrill(std::vector<std::int32_t> header, const std::vector<std::vector<double>>& points) {
    int channel = 0, status = 0;
    const int any = 0, fresh = 0;
    wf101("PREDRL  ", &any, &fresh, &channel, &status);
    const int words = static_cast<int>(header.size());
    WF_write_record(&channel, header.data(), &words, &status);
    for (const auto& p : points) {
      const int three = 3;
      WF_write_doubles(&channel, p.data(), &three, &status);
    }
  }

  // The header is the first record. Without a file or records the result is empty, so a test that
  // reads a word with at() gets an exception and fails instead of reading past the end.
  static std::vector<std::int32_t> predrill_header() {
    const auto records = host::work_file_records("PREDRL  ");
    return records.empty() ? std::vector<std::int32_t>{} : records.front();
  }

  host::testing::SamplePart part = host::testing::make_sample_part();
  tag_t point = NULL_TAG, arc = NULL_TAG, line = NULL_TAG;
};

// ---------------------------------------------------------------- main menu

TEST_F(P2PGeom, MainMenuDefaultsFlagsAndAlternateAction) {
  // The default button depends on the list: "Select" while it is empty, "Planning Complete" once
  // it has a point. An active cycle, here type 4, adds 0x0002 to the menu flags along with the
  // item that displays the parameter sets.
  const struct {
    int cycle;
    int points;
    std::string expected_default;
    int flags;
  } cases[] = {{0, 0, "Select", 0x8000}, {0, 2, "Planning Complete", 0x8000}, {4, 1, "Planning Complete", 0x8002}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << ", points " << c.points);
    // The cases share one fixture, so the list is emptied first. Without this the points of the
    // previous case would change the default button of the next.
    host::cam::ptp_clear();
    for (int i = 0; i < c.points; ++i) list_point(i, 1);
    pt2ptp().cycle_type = c.cycle;
    // Both flags and the current set start with values the menu must replace. Had they started at
    // 0, 0 and 1, the checks below would pass even if pti150 never touched them.
    globat().back = globat().cancel = 1;
    pt2ptt().current_set = 4;
    // Dialogs of earlier cases stay recorded, so this index marks where the present case begins.
    const std::size_t first = ui.dialogs().size();
    ui.back();
    // Neither output can be mistaken for a result when it starts at -1. The menu is expected to
    // return 0 and 3 whatever the cycle and the number of points.
    int out1 = -1, out2 = -1;
    pti150(&out1, &out2);
    EXPECT_EQ(out1, 0);
    EXPECT_EQ(out2, 3);
    EXPECT_EQ(globat().back, 0);
    EXPECT_EQ(globat().cancel, 0) << "Back is not a cancel";
    EXPECT_EQ(pt2ptt().current_set, 1);
    ASSERT_EQ(ui.dialogs().size(), first + 1);
    const host::DialogRecord& menu = dialog(first);
    EXPECT_EQ(menu.title, kP2PMainTitle);
    EXPECT_EQ(menu.cue, "Path Name - DRILL_1");
    EXPECT_EQ(menu.menu_flags, c.flags);
    EXPECT_EQ(default_of(menu), c.expected_default);
    EXPECT_EQ(shows(menu, "Display/Verify Cycle Parameter Sets"), c.cycle > 0);
    for (const char* label : {"Select", "Append", "Omit", "Optimize", "Display Points", "Avoid", "Reverse",
                              "Arc Axis Control", "Rapto Offset", "Planning Complete"})
      EXPECT_TRUE(shows(menu, label)) << label;
    EXPECT_EQ(menu.help_stack.front(), "CAM_P2P_Geom");
  }
}

// Walks single answers through the main menu and checks what each leaves behind: the next default,
// the cancel flag, the messages and the signals. On an empty list, displaying and reversing give a
// signal with their message, while "Rapto Offset" gives the message alone.
TEST_F(P2PGeom, MainMenuAnswers) {
  edblkp().object = point;  // an edited object: the parameter set chooser shows
  const struct {
    const char* name;
    int cycle;
    int points;
    std::vector<std::string> steps;  // labels, or back, cancel, alt and the chooser's answers
    Lines titles;                    // the dialogs shown
    Lines messages;
    int signals;
    std::string last_default;  // of the main menu shown last
    int cancel;
  } cases[] = {
      {"display nothing", 0, 0, {"Display Points", "back"}, {kP2PMainTitle, kP2PMainTitle}, {"No Points to Display"}, 1,
       "Select", 0},
      {"reverse nothing", 0, 0, {"Reverse", "back"}, {kP2PMainTitle, kP2PMainTitle}, {"No Points to Reverse"}, 1,
       "Select", 0},
      {"offset nothing", 0, 0, {"Rapto Offset", "back"}, {kP2PMainTitle, kP2PMainTitle}, {"No Points to Offset"}, 0,
       "Select", 0},
      {"display", 0, 2, {"Display Points", "back"}, {kP2PMainTitle, kP2PMainTitle}, {}, 0, "Planning Complete", 0},
      {"reverse", 0, 2, {"Reverse", "back"}, {kP2PMainTitle, kP2PMainTitle}, {}, 0, "Display Points", 0},
      {"complete", 0, 2, {"Planning Complete"}, {kP2PMainTitle}, {}, 0, "Planning Complete", 0},
      {"cancel", 0, 2, {"cancel"}, {kP2PMainTitle}, {}, 0, "Planning Complete", 1},
      {"parameter sets", 4, 0, {"alt", "back", "back"}, {kP2PMainTitle, "Parameter Set", kP2PMainTitle}, {}, 0, "Select", 0},
      {"selection backed out", 0, 2, {"Select", "back", "back"}, {kP2PMainTitle, "Omit Existing Points?", kP2PMainTitle},
       {}, 0, "Planning Complete", 0},
      {"selection cancelled", 0, 2, {"Select", "cancel"}, {kP2PMainTitle, "Omit Existing Points?"}, {}, 0,
       "Planning Complete", 0},
  };
  // The default of the last main menu shows what the menu remembered. Reversing two points moves
  // it to "Display Points", whereas a selection that is backed out leaves "Planning Complete",
  // because the two listed points are still there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    // The points lie at x = 10, 20 and so on, which gives them a visible order: after "Reverse"
    // the first entry must be the one at 20.
    for (int i = 0; i < c.points; ++i) list_point(10.0 * (i + 1), 1);
    pt2ptp().cycle_type = c.cycle;
    // Baselines for the counters that keep growing from case to case; the expectations below
    // compare against these.
    const std::size_t first = ui.dialogs().size(), messages = ui.messages().size();
    const int signals = host::legacy::signals();
    const std::size_t drawn = host::geom::temp_displays().size();
    // The whole script is queued before pti150 runs, since the call does not return until the menu
    // ends. Any step that is not one of the three keywords is taken as the label of a menu entry.
    for (const std::string& step : c.steps) {
      if (step == "cancel")
        ui.cancel();
      else if (step == "back")
        ui.back();
      else if (step == "alt")
        ui.alt();
      else
        ui.entry(step);
    }
    int out1 = 0, out2 = 0;
    pti150(&out1, &out2);
    Lines titles;
    for (std::size_t i = first; i < ui.dialogs().size(); ++i) titles.push_back(dialog(i).title);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(default_of(*titled(kP2PMainTitle).back()), c.last_default);
    EXPECT_EQ(globat().cancel, c.cancel);
    EXPECT_EQ(host::legacy::signals() - signals, c.signals);
    Lines shown;
    // Only the first line of each message is compared, so further lines of a longer message would
    // go unnoticed here.
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
    // The list is shown after Display Points and after a selection not cancelled.
    const bool displayed = std::string(c.name) == "display" || std::string(c.name) == "selection backed out";
    // The list display adds one temporary display per point, and both displaying cases list two
    // points, hence 2.
    EXPECT_EQ(host::geom::temp_displays().size() - drawn, displayed ? 2u : 0u);
    EXPECT_EQ(listed().size(), static_cast<std::size_t>(c.points)) << "no answer here changes the list's size";
    if (std::string(c.name) == "reverse") { EXPECT_EQ(listed()[0].x, 20.0); }
  }
}

// Follows the help contexts through a selection. While it runs, two contexts lie on top of the
// menu's own; when the main menu returns they are gone and "gt101" lies there instead, so the
// selection must remove what it pushed.
TEST_F(P2PGeom, SelectionRunsUnderItsHelpContextAndShowsTheListAfter) {
  const std::size_t drawn = host::geom::temp_displays().size();
  ui.entry("Select").pick("HOLE_1").entry("End of Selection").back();
  int out1 = 0, out2 = 0;
  pti150(&out1, &out2);
  const auto selection = titled(kSelectTitle);
  // The selection menu appears once before the pick and again after it, because a pick does not
  // end the selection.
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection[0]->help_stack,
            (std::vector<std::string>{"CAM_P2P_Geom", "UI_CAM_PT2PTSELGEOM", "gt1052"}));
  const auto menus = titled(kP2PMainTitle);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1]->help_stack, (std::vector<std::string>{"CAM_P2P_Geom", "gt101"}));
  EXPECT_EQ(default_of(*menus[1]), "Planning Complete");
  EXPECT_EQ(host::geom::temp_displays().size() - drawn, 1u) << "the list displayed after the selection";
  // The pick is counted in set 1, the set pti150 makes current when it starts.
  EXPECT_EQ(pt2ptt().set_points[0], 1);
}

// A caller's ring made current (as the operation's geometry item does) is
// the list the menu builds; the core's own list is left alone.
TEST_F(P2PGeom, TheMenuBuildsTheCurrentRing) {
  // This entry goes to the core's own list before the switch. It has to be absent from the
  // caller's ring and present again, at x = 5, once the ring is taken away.
  list_point(5, 1);
  // The smart pointer owns the ring, while the core is only told to use it. The ring therefore has
  // to stay alive for as long as it is the current one.
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  PTP_set_current_geom_ring(ring.get());
  ui.entry("Select").name("HOLE_4").pick("P1").entry("End of Selection").entry("Planning Complete");
  int out1 = 0, out2 = 0;
  pti150(&out1, &out2);
  EXPECT_EQ(PTP_ask_current_geom_ring(), ring.get());
  EXPECT_EQ(RING_count(ring.get()), 2);
  const auto built = listed();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].tag, part.holes[3]);
  EXPECT_EQ(built[1].tag, point);
  EXPECT_TRUE(titled("Omit Existing Points?").empty()) << "the caller's ring started empty";
  // The core must let go of the ring before it is freed, or it would keep a pointer to released
  // memory. Passing null also makes its own list current again, which the last checks read.
  PTP_set_current_geom_ring(nullptr);
  ring.reset();
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(listed()[0].x, 5.0);
}

// ---------------------------------------------------------------- selection

TEST_F(P2PGeom, OmitExistingPointsOrKeepThem) {
  // Only "Yes" empties the list, and with it the set counts and the predrill used flag. "No"
  // continues to the selection with everything kept, while Back and Cancel return 1 and 2 without
  // showing the selection menu at all.
  const struct {
    const char* step;
    int answer;
    std::size_t listed;
    std::vector<int> counts;
    std::int32_t used;
    bool selection_shown;
  } cases[] = {
      {"Yes", 3, 0, {0, 0, 0, 0, 0}, 0, true},
      {"No", 3, 2, {1, 1, 0, 0, 0}, 1, true},
      {"back", 1, 2, {1, 1, 0, 0, 0}, 1, false},
      {"cancel", 2, 2, {1, 1, 0, 0, 0}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    host::cam::ptp_clear();
    list_point(1, 1);
    list_point(2, 2);
    // The third header word is the used flag. It starts at 1 so that "Yes" resetting it to 0 can
    // be told apart from the other answers leaving it alone.
    write_predrill({1, 0, 1, 0, 0}, {{5, 5, 5}});
    const std::string step = c.step;
    // Back and Cancel answer the question itself and end the call, so no "End of Selection" is
    // queued after them; it would be left over for the next case.
    if (step == "back")
      ui.back();
    else if (step == "cancel")
      ui.cancel();
    else
      ui.entry(step).entry("End of Selection");
    const std::size_t before = titled(kSelectTitle).size();
    EXPECT_EQ(select(1), c.answer);
    const auto asked = titled("Omit Existing Points?");
    ASSERT_FALSE(asked.empty());
    // The question preselects no button, so the user has to decide explicitly whether the points
    // are dropped.
    EXPECT_EQ(default_of(*asked.back()), "none");
    EXPECT_EQ(listed().size(), c.listed);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(c.listed));
    EXPECT_EQ(set_counts(), c.counts);
    EXPECT_EQ(predrill_header().at(2), c.used) << "the predrill used flag";
    EXPECT_EQ(titled(kSelectTitle).size() - before, c.selection_shown ? 1u : 0u);
  }
}

// Appending needs something to append to. With an empty list, mode 2 signals, explains itself and
// carries on as a new selection under the select title, still ending with answer 3.
TEST_F(P2PGeom, AppendToAnEmptyListSelects) {
  const int signals = host::legacy::signals();
  ui.entry("End of Selection");
  EXPECT_EQ(select(2), 3);
  EXPECT_EQ(host::legacy::signals() - signals, 1);
  EXPECT_EQ(messageLines(), (Lines{"No Points to Append to|Select New Points"}));
  EXPECT_EQ(titled(kSelectTitle).size(), 1u);
  EXPECT_TRUE(titled("Omit Existing Points?").empty());

  // Appending to a list: no question, the points are kept.
  list_point(1, 1);
  ui.pick("HOLE_1").entry("End of Selection");
  EXPECT_EQ(select(2), 3);
  EXPECT_EQ(titled("Append Points/Arcs/Holes").size(), 2u) << "before and after the pick";
  // Still one from the first call: the second call ran under the append title, so it adds nothing
  // to this count.
  EXPECT_EQ(titled(kSelectTitle).size(), 1u);
  EXPECT_TRUE(titled("Omit Existing Points?").empty());
  EXPECT_EQ(listed().size(), 2u);
  EXPECT_EQ(messageLines().size(), 1u);
}

// Back and Cancel take the last picks away first (and their sets' counts
// with them); with nothing to undo both answer Back.
TEST_F(P2PGeom, BackAndCancelUndoTheLastPicks) {
  // Picks and typed names made in a row form one group, and a single Back or Cancel removes the
  // whole group. OK closes the group, and so does running a menu item: in "ok keeps" the first
  // Back removes only A1, the second finds nothing to undo and answers 1, and HOLE_1 stays listed.
  // A refused pick adds nothing to undo, so Back leaves at once.
  const struct {
    const char* name;
    std::vector<std::string> steps;
    int answer;
    std::vector<tag_t> tags;  // listed after the first entry
    std::vector<int> counts;
  } cases[] = {
      {"end", {"pick HOLE_1", "name HOLE_2", "end"}, 3, {part.holes[0], part.holes[1]}, {1, 2, 0, 0, 0}},
      {"back undoes", {"pick HOLE_1", "name HOLE_2", "back", "back"}, 1, {}, {1, 0, 0, 0, 0}},
      {"cancel undoes", {"pick HOLE_1", "pick P1", "cancel", "cancel"}, 1, {}, {1, 0, 0, 0, 0}},
      {"ok keeps", {"pick HOLE_1", "ok", "pick A1", "back", "back"}, 1, {part.holes[0]}, {1, 1, 0, 0, 0}},
      {"item keeps", {"pick HOLE_1", "Predrill Points", "back"}, 1, {part.holes[0]}, {1, 1, 0, 0, 0}},
      {"refused pick", {"pick HOLE_1", "ok", "pick HOLE_1", "back"}, 1, {part.holes[0]}, {1, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    // This entry is in set 1 while the picks go to set 2. The counts thus show whose points were
    // removed: {1, 2, 0, 0, 0} after two kept picks, {1, 0, 0, 0, 0} after they are undone.
    list_point(7, 1);
    pt2ptt().current_set = 2;
    // The prefixes "pick " and "name " are five characters long, so substr(5) leaves the object's
    // name.
    for (const std::string& step : c.steps) {
      if (step == "back")
        ui.back();
      else if (step == "cancel")
        ui.cancel();
      else if (step == "ok")
        ui.ok();
      else if (step == "end")
        ui.entry("End of Selection");
      else if (step.rfind("pick ", 0) == 0)
        ui.pick(step.substr(5));
      else if (step.rfind("name ", 0) == 0)
        ui.name(step.substr(5));
      else
        ui.entry(step);
    }
    EXPECT_EQ(select(2), c.answer);
    std::vector<tag_t> tags;
    const auto all = listed();
    // Starts at 1 to skip the point listed before the selection, which is checked on its own by
    // its x value.
    for (std::size_t i = 1; i < all.size(); ++i) tags.push_back(all[i].tag);
    EXPECT_EQ(tags, c.tags);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].x, 7.0) << "the entry listed before is never undone";
    EXPECT_EQ(set_counts(), c.counts);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(all.size()));
    for (tag_t t : {part.holes[0], part.holes[1], point, arc})
      EXPECT_FALSE(host::geom::is_highlighted(t)) << "nothing stays highlighted after the selection";
  }
}

// Picking and typing a name lead to the same checks: an object that is no point, arc or hole is
// refused, and one already listed is refused even when it is named the other way the second time.
// A refusal does not end the selection, so the count still includes what was accepted before it.
TEST_F(P2PGeom, RefusedObjects) {
  const struct {
    std::vector<std::string> steps;  // picks ("pick X") or typed names ("name X")
    Lines messages;
    std::size_t listed;
  } cases[] = {
      {{"pick TOP"}, {"Not a Hole"}, 0},
      {{"name L1"}, {"Not a Hole"}, 0},
      {{"pick HOLE_1", "pick HOLE_1"}, {"Already Selected"}, 1},
      {{"pick A1", "name A1"}, {"Already Selected"}, 1},
      {{"name NOTHING"}, {"No Object Selected"}, 0},
      {{"name P1", "pick A1", "pick HOLE_3"}, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps.back());
    host::cam::ptp_clear();
    const std::size_t messages = ui.messages().size();
    for (const std::string& step : c.steps) {
      if (step.rfind("pick ", 0) == 0)
        ui.pick(step.substr(5));
      else
        ui.name(step.substr(5));
    }
    // The highlighting while the menu is up: refused objects are let go.
    bool top_lit = true, line_lit = true;
    // Runs at its place in the script, while the selection menu is waiting, because the
    // highlighting is gone once the selection ends. Both flags start as true, so the checks also
    // fail if this step is never reached. The captured locals outlive the step, since select() is
    // called within the same case.
    ui.run("look at the highlighting", [&] {
      top_lit = host::geom::is_highlighted(part.top);
      line_lit = host::geom::is_highlighted(line);
    });
    ui.entry("End of Selection");
    EXPECT_EQ(select(1), 3);
    Lines shown;
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(listed().size(), c.listed);
    EXPECT_FALSE(top_lit);
    EXPECT_FALSE(line_lit);
  }
}

// A typed name may be as long as an object's name (30 characters), not the
// width of its label "Name    = "; a longer one is refused and the menu
// stays up.
TEST_F(P2PGeom, TypedNamesMayBeAsLongAsObjectNames) {
  // Exactly at the limit. Adding one more Q gives 31 characters, which must be refused, while
  // these 30 must find the point at x = 7.
  const std::string name(30, 'Q');
  host::geom::create_point({7, 8, 9}, name);
  const std::size_t messages = ui.messages().size();
  ui.name(name + "Q").name(name).entry("End of Selection");
  EXPECT_EQ(select(1), 3);
  // One new message means that the first name was refused and the second accepted by the same
  // menu, which stayed open in between.
  ASSERT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(ui.messages().back().lines, Lines{"Text Too Long - At Most 30 Characters"});
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(listed()[0].x, 7.0);
}

// Checks what is stored for the three kinds of object: a point gives its own coordinates, an arc
// its centre, and all three entries take the set current at the time of the pick. The list keeps
// the order of selection, whether the object was typed or picked.
TEST_F(P2PGeom, EntriesOfPointsArcsAndHoles) {
  pt2ptt().current_set = 3;
  ui.name("P1").pick("A1").pick("HOLE_2").entry("End of Selection");
  EXPECT_EQ(select(1), 3);
  const auto all = listed();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (ListedEntry{point, 3, 1, 2, 3}));
  EXPECT_EQ(all[1], (ListedEntry{arc, 3, 50, 50, 0}));
  EXPECT_EQ(all[2].tag, part.holes[1]);
  EXPECT_EQ(all[2].set, 3);
  tag_t tag = 0;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  // The second integer of the hole data is the kind. ListedEntry does not carry it, so the ring is
  // walked again here.
  std::vector<int> kinds;
  for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
    PTPGetHoleData(n, &tag, data, reals);
    kinds.push_back(data[1]);
  }
  EXPECT_EQ(kinds, (std::vector<int>{PTP_KIND_POINT, PTP_KIND_ARC, PTP_KIND_HOLE}));
  EXPECT_EQ(set_counts(), (std::vector<int>{0, 0, 3, 0, 0}));
}

// The point constructor keeps asking until it is told to stop, and giving the last point again is
// one way to stop it. With x = 1, 2, 2 the repeated point ends the loop without being added,
// leaving {1, 2}. Back removes one point at a time, and only Cancel ends the surrounding selection
// too, yet the points already made stay listed.
TEST_F(P2PGeom, GenericPoints) {
  const struct {
    const char* name;
    std::vector<std::string> steps;  // in the point constructor
    std::vector<double> xs;          // listed after
    int selection_answer;
  } cases[] = {
      {"same point twice ends", {"1 0 0", "2 0 0", "2 0 0"}, {1, 2}, 3},
      {"ok ends", {"1 0 0", "ok"}, {1}, 3},
      {"back takes the last point", {"1 0 0", "2 0 0", "back"}, {1}, 3},
      {"back with none added", {"back"}, {}, 3},
      {"cancel ends the selection", {"1 0 0", "cancel"}, {1}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    ui.entry("Generic Point");
    for (const std::string& step : c.steps) {
      if (step == "ok") {
        ui.ok();
      } else if (step == "cancel") {
        ui.cancel();
      } else if (step == "back") {
        ui.back();
      } else {
        double x = 0, y = 0, z = 0;
        std::sscanf(step.c_str(), "%lf %lf %lf", &x, &y, &z);
        ui.point(x, y, z);
      }
    }
    // Back with points added takes one away and asks again: end there with OK.
    if (std::string(c.name) == "back takes the last point") ui.ok();
    // Cancel has already ended the selection, so an "End of Selection" queued after it would
    // remain in the script and be taken by the next case.
    if (c.selection_answer == 3) ui.entry("End of Selection");
    EXPECT_EQ(select(1), c.selection_answer);
    std::vector<double> xs;
    for (const ListedEntry& l : listed()) xs.push_back(l.x);
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(pt2ptt().point_count, static_cast<int>(c.xs.size()));
    // Index 1 is set 2. The selection is called directly here, without pti150, which would have
    // made set 1 current.
    EXPECT_EQ(pt2ptt().set_points[1], static_cast<int>(c.xs.size()));
  }
}

// Calls the constructor loop without the menu around it to see its own answers: 1 when backed out
// with no point added, 3 when ended by a repeated point, 2 when cancelled. The selection menu
// stays up on the first two and ends on the last.
TEST_F(P2PGeom, GenericPointAnswers) {
  int answer = -1;
  ui.back();
  p2p_select_generic_points(&answer);
  EXPECT_EQ(answer, 1);
  ui.point(1, 1, 1).point(1, 1, 1);
  p2p_select_generic_points(&answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(listed().size(), 1u) << "the second of two same points is not added";
  ui.cancel();
  p2p_select_generic_points(&answer);
  EXPECT_EQ(answer, 2);
}

// The alternate action of the selection menu chooses which kinds of object can be picked, and the
// choice lands in the selection mask. It lasts for one selection only: the next one starts with
// "All" again, although the mask itself can still be read after the selection has returned.
TEST_F(P2PGeom, SelectabilityAndMask) {
  // The value 11 belongs to every mask, whatever is chosen. The types are listed in ascending
  // order because the mask is sorted before it is compared.
  const struct {
    const char* choice;
    std::vector<int> mask;
  } cases[] = {
      {"Points Only", {ENTITY_POINT, 11}},
      {"Arcs Only", {ENTITY_ARC, 11}},
      {"Holes Only", {11, ENTITY_SOLID_BODY_SEL}},
      {"Points and Arcs", {ENTITY_POINT, ENTITY_ARC, 11}},
      {"All", {ENTITY_POINT, ENTITY_ARC, 11, ENTITY_SOLID_BODY_SEL}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ui.alt().entry(c.choice).entry("End of Selection");
    EXPECT_EQ(select(1), 3);
    const auto shown = titled(kSelectTitle);
    // The last two selection menus belong to this case, one before the choice and one after it.
    // Both are needed, as the first proves the reset to "All" and the second the new label.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2]->menu_flags, 0x8042);
    EXPECT_TRUE(shows(*shown[shown.size() - 2], "Selectability - All")) << "a new selection starts with All";
    EXPECT_TRUE(shows(*shown.back(), std::string("Selectability - ") + c.choice));
    std::vector<int> mask = SEL_ask_mask().types;
    std::sort(mask.begin(), mask.end());
    EXPECT_EQ(mask, c.mask);
  }
  // Back out of the selectability menu: nothing changes.
  ui.alt().back().entry("End of Selection");
  EXPECT_EQ(select(1), 3);
  EXPECT_TRUE(shows(*titled(kSelectTitle).back(), "Selectability - All"));
}

// The first menu item behaves differently with and without a cycle. With cycle type 0 it refuses
// with a message and a signal; with type 4 it opens the chooser, and the set chosen there applies
// to the picks that follow.
TEST_F(P2PGeom, SelectionItemsAndParameterSet) {
  pt2ptp().min_hole_diameter = 2.5;
  pt2ptp().max_hole_diameter = 0;
  pt2ptp().cycle_type = 0;
  pt2ptt().current_set = 1;
  const int signals = host::legacy::signals();
  // Menu entries can also be chosen by number: "1" is the cycle parameter set item. Using the
  // number avoids spelling out a label that changes with the current set.
  ui.entry("1").entry("End of Selection");
  EXPECT_EQ(select(1), 3);
  const auto first = titled(kSelectTitle);
  // The order matters, because other steps address items by position. A diameter limit is shown
  // with four decimals, and a limit of 0 is shown as "None".
  EXPECT_EQ(items(*first[0]),
            (Lines{"Cycle Parameter Set  - None", "Generic Point", "Group", "Class Selection", "All Holes on Face",
                   "Predrill Points", "Minimum Diameter - 2.5000", "Maximum Diameter - None", "End of Selection",
                   "Selectability - All", "Default: none"}));
  EXPECT_EQ(messageLines(), (Lines{"Cycle Not Active"}));
  EXPECT_EQ(host::legacy::signals() - signals, 1);

  // With a cycle: set 3 chosen, the next pick uses it.
  pt2ptp().cycle_type = 4;
  ui.entry("1").entry("Parameter Set 3").pick("HOLE_4").entry("End of Selection");
  EXPECT_EQ(select(1), 3);
  const auto chooser = titled("Choose Cycle Parameter Set");
  ASSERT_EQ(chooser.size(), 1u);
  EXPECT_EQ(chooser[0]->menu_flags, 0x8003);
  // The chooser preselects the set that is current when it opens, which is 1 here, before the
  // script moves to 3.
  EXPECT_EQ(default_of(*chooser[0]), "Parameter Set 1");
  EXPECT_TRUE(shows(*chooser[0], "Display/Verify Cycle Parameter Sets"));
  EXPECT_EQ(pt2ptt().current_set, 3);
  EXPECT_EQ(items(*titled(kSelectTitle).back()).front(), "Cycle Parameter Set  - 3");
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(listed()[0].set, 3);
  EXPECT_EQ(set_counts(), (std::vector<int>{0, 0, 1, 0, 0}));
}

// ---------------------------------------------------------------- predrill points

TEST_F(P2PGeom, PredrillPointsFromTheSelectionMenu) {
  // The first two header words together give the number of points claimed. In "header claims more"
  // that is 2 + 1 = 3 while only two records follow, and the two are appended without a refusal. A
  // header that claims no points is refused like a missing file, and the file is gone afterwards.
  const struct {
    const char* name;
    bool file;
    std::vector<std::int32_t> header;
    std::vector<std::vector<double>> points;
    std::size_t appended;
    bool refused;       // "No Points to Process"
    bool file_after;
  } cases[] = {
      {"no file", false, {}, {}, 0, true, false},
      {"empty header", true, {0, 0, 0, 0, 0}, {}, 0, true, false},
      {"header claims more", true, {2, 1, 0, 0, 0}, {{1, 1, 0}, {2, 2, 0}}, 2, false, true},
      {"all present", true, {1, 1, 0, 0, 0}, {{1, 1, 0}, {2, 2, 0}}, 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    int channel = 0, status = 0;
    // Removes the file left by an earlier case, if there is one. Otherwise "no file" would find
    // old points, and its check that no file exists afterwards would fail.
    wf142("PREDRL  ", &channel, &status);
    if (status == WF_OK) wf131(&channel, &status);
    if (c.file) write_predrill(c.header, c.points);
    const int signals = host::legacy::signals();
    const std::size_t messages = ui.messages().size();
    ui.entry("Predrill Points").entry("End of Selection");
    EXPECT_EQ(select(1), 3);
    EXPECT_EQ(listed().size(), c.appended);
    EXPECT_EQ(set_counts()[1], static_cast<int>(c.appended));
    // The size is compared first so that a refusal recorded in an earlier case is not taken for a
    // new one.
    const bool refused = ui.messages().size() > messages &&
                         ui.messages().back().lines.at(0) == "No Points to Process";
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(host::legacy::signals() - signals, c.refused ? 1 : 0);
    // Opening the file again is the test for its existence: the status is WF_OK only if it is
    // still there.
    wf142("PREDRL  ", &channel, &status);
    EXPECT_EQ(status == WF_OK, c.file_after);
    if (c.file_after) { EXPECT_EQ(predrill_header().at(2), 1) << "the used flag is set"; }
  }
  // The predrill points are the last picks: Back takes them away.
  host::cam::ptp_clear();
  write_predrill({3, 0, 0, 0, 0}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  // The three points were added by one menu item and form one group. The first Back removes them
  // all together with their counts, and the second then has nothing to undo and leaves with answer
  // 1.
  ui.entry("Predrill Points").back().back();
  EXPECT_EQ(select(1), 1);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(set_counts(), (std::vector<int>{0, 0, 0, 0, 0}));
}

// Runs the predrill reader by itself. It answers 0 when at least one point was appended and 1 when
// none was, and its entries have no object and belong to set 2. With a user present it also draws
// one marker display per point; without one it appends silently.
TEST_F(P2PGeom, Pti203) {
  const struct {
    const char* name;
    bool file;
    std::vector<std::int32_t> header;
    std::vector<std::vector<double>> points;
    int non_interactive;
    int answer;
    std::vector<ListedEntry> expected;
    std::size_t markers;
  } cases[] = {
      {"no file", false, {}, {}, 0, 1, {}, 0},
      {"no point claimed", true, {1, -1, 0, 0, 0}, {{1, 2, 3}}, 0, 1, {}, 0},
      {"points", true, {1, 1, 0, 0, 0}, {{1, 2, 3}, {4, 5, 6}}, 0, 0, {{0, 2, 1, 2, 3}, {0, 2, 4, 5, 6}}, 2},
      {"fewer than claimed", true, {5, 0, 1, 0, 0}, {{7, 8, 9}}, 0, 0, {{0, 2, 7, 8, 9}}, 1},
      {"claimed but none", true, {2, 0, 0, 0, 0}, {}, 0, 1, {}, 0},
      {"without a user", true, {1, 0, 0, 0, 0}, {{1, 1, 1}}, 1, 0, {{0, 2, 1, 1, 1}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    int channel = 0, status = 0;
    wf142("PREDRL  ", &channel, &status);
    if (status == WF_OK) wf131(&channel, &status);
    if (c.file) write_predrill(c.header, c.points);
    acom().non_interactive = c.non_interactive;
    const std::size_t drawn = host::geom::temp_displays().size();
    int answer = -1;
    pti203(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(listed(), c.expected);
    EXPECT_EQ(host::geom::temp_displays().size() - drawn, c.markers);
    // A file that claims no points is left out, since it is not marked as used. One that claims
    // points but holds none is checked, and its flag is set even though the answer is 1.
    if (c.file && std::string(c.name) != "no point claimed") {
      EXPECT_EQ(predrill_header().at(2), 1) << "the used flag is set";
    }
  }
  // The last case switches to running without a user. The flag is global, so it is put back for
  // whatever runs afterwards.
  acom().non_interactive = 0;
}

// ---------------------------------------------------------------- display and reverse

TEST_F(P2PGeom, DisplayAndReverse) {
  // Calls the two routines behind the menu items directly. On an empty list the display does
  // nothing silently, while reversing signals, gives its message and raises the back flag, which
  // the main menu would read and clear.
  const std::size_t drawn = host::geom::temp_displays().size();
  pti154();
  EXPECT_EQ(host::geom::temp_displays().size(), drawn) << "nothing to display";
  const int signals = host::legacy::signals();
  pti159();
  EXPECT_EQ(host::legacy::signals() - signals, 1);
  EXPECT_EQ(messageLines(), (Lines{"No Points to Reverse"}));
  EXPECT_EQ(globat().back, 1);

  // No main menu runs here to clear the flag, so it is reset by hand. The later check for 0 then
  // shows that a successful reverse does not raise it.
  globat().back = 0;
  for (double x : {1.0, 2.0, 3.0}) list_point(x, 1);
  pti159();
  std::vector<double> xs;
  for (const ListedEntry& l : listed()) xs.push_back(l.x);
  EXPECT_EQ(xs, (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(globat().back, 0);
  pti154();
  EXPECT_EQ(host::geom::temp_displays().size() - drawn, 3u);
}

// ---------------------------------------------------------------- the sub-menus of the main menu

// The main menu after Omit, Optimize and Avoid: a back flag left by the
// sub-menu is cleared and the menu shown again unchanged, a cancel flag ends
// it (and stays set), otherwise the default follows what was done. Omit and
// Avoid set only the back flag themselves (on an empty list); "raise cancel"
// leaves the cancel flag set while their pick waits, as a sub-menu does.
TEST_F(P2PGeom, MainMenuAfterOmitOptimizeAndAvoid) {
  // Several cases start with "Reverse" to move the default to "Display Points". That makes the
  // effect of the sub-menu visible: backing out of Optimize keeps that default, while accepting a
  // result changes it to "Planning Complete". Cancelling the pick in Omit merely ends the picking;
  // the main menu ends only when the cancel flag itself is set.
  const struct {
    const char* name;
    bool points;                     // the four holes listed at the start
    std::vector<std::string> steps;  // script lines; "raise cancel" sets the cancel flag while a pick waits
    Lines titles;                    // the dialogs shown
    Lines messages;
    std::string last_default;  // of the main menu shown last ("" when it was not shown again)
    int cancel;
    std::size_t listed;
    std::size_t repainted;  // points displayed after the sub-menu
  } cases[] = {
      {"omit, nothing listed",
       false,
       {"entry Omit", "entry \"Planning Complete\""},
       {kP2PMainTitle, kP2PMainTitle},
       {"No Points to Omit"},
       "Select",
       0,
       0,
       0},
      {"omit, one point",
       true,
       {"entry Omit", "point 10 10 30", "cancel", "entry \"Planning Complete\""},
       {kP2PMainTitle, kP2PMainTitle},
       {},
       "Display Points",
       0,
       3,
       0},
      {"omit, every point",
       true,
       {"entry Omit", "point 10 10 30", "point 90 10 30", "point 90 70 30", "point 10 70 30", "cancel", "back"},
       {kP2PMainTitle, kP2PMainTitle},
       {},
       "Select",
       0,
       0,
       0},
      {"omit, cancel flag", true, {"entry Omit", "raise cancel", "cancel"}, {kP2PMainTitle}, {}, "", 1, 4, 0},
      {"optimize backed out",
       true,
       {"entry Reverse", "entry Optimize", "back", "back"},
       {kP2PMainTitle, kP2PMainTitle, "Optimize Points", kP2PMainTitle},
       {},
       "Display Points",
       0,
       4,
       0},
      {"optimize cancelled",
       true,
       {"entry Optimize", "cancel"},
       {kP2PMainTitle, "Optimize Points"},
       {},
       "",
       1,
       4,
       0},
      {"optimize accepted",
       true,
       {"entry Reverse", "entry Optimize", "entry \"Shortest Path\"", "entry Optimize", "entry Accept", "back"},
       {kP2PMainTitle, kP2PMainTitle, "Optimize Points", "Optimization Parameters", "Optimization Result", kP2PMainTitle},
       {},
       "Planning Complete",
       0,
       4,
       4},
      {"optimize accepted without repaint",
       true,
       {"entry Reverse", "entry Optimize", "entry 4", "entry \"Shortest Path\"", "entry Optimize", "entry Accept",
        "back"},
       {kP2PMainTitle, kP2PMainTitle, "Optimize Points", "Optimize Points", "Optimization Parameters",
        "Optimization Result", kP2PMainTitle},
       {},
       "Planning Complete",
       0,
       4,
       0},
      {"avoid, nothing listed",
       false,
       {"entry Avoid", "back"},
       {kP2PMainTitle, kP2PMainTitle},
       {"No Points to Select"},
       "Select",
       0,
       0,
       0},
      {"avoid, start pick backed out",
       true,
       {"entry Reverse", "entry Avoid", "back", "back"},
       {kP2PMainTitle, kP2PMainTitle, kP2PMainTitle},
       {},
       "Planning Complete",
       0,
       4,
       0},
      {"avoid, cancel flag", true, {"entry Avoid", "raise cancel", "cancel"}, {kP2PMainTitle}, {}, "", 1, 4, 0},
  };
  acom().view_scale = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    if (c.points) list_holes();
    // Erases what earlier cases drew, because point_markers() counts every matching marker on
    // display and takes no baseline.
    DSS_TEMP_erase_temp_display();
    const std::size_t first = ui.dialogs().size(), messages = ui.messages().size();
    for (const std::string& step : c.steps) {
      if (step == "raise cancel")
        ui.run("a sub-menu reports a Cancel", [] { globat().cancel = 1; });
      else
        ui.script(step);
    }
    int out1 = 0, out2 = 0;
    pti150(&out1, &out2);
    // Steps left in the script would mean that a menu ended too early, and they would then be
    // consumed by the next case.
    EXPECT_EQ(ui.pending(), 0u) << "every step was used";
    Lines titles;
    for (std::size_t i = first; i < ui.dialogs().size(); ++i) titles.push_back(dialog(i).title);
    EXPECT_EQ(titles, c.titles);
    Lines shown;
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
    if (!c.last_default.empty()) {
      // Where a default is expected, the main menu must have been the last dialog. Otherwise the
      // check would read a default from before the sub-menu, or from another dialog altogether.
      ASSERT_EQ(dialog(ui.dialogs().size() - 1).title, kP2PMainTitle);
      EXPECT_EQ(default_of(dialog(ui.dialogs().size() - 1)), c.last_default);
    }
    EXPECT_EQ(globat().cancel, c.cancel);
    EXPECT_EQ(globat().back, 0) << "a back flag is cleared once read";
    EXPECT_EQ(listed().size(), c.listed);
    // Only an accepted optimization with repainting on draws the list, giving 4 for the four
    // holes. Choosing item 4 in the Optimize menu first switches the repainting off, and the count
    // stays 0.
    EXPECT_EQ(point_markers(), c.repainted);
  }
}

// "Rapto Offset" opens the RAPTO dialog with the default RAPTO of globap, and
// an offset given there stays on the hole; "Arc Axis Control" opens its menu.
TEST_F(P2PGeom, RaptoOffsetAndArcAxisControlOpenTheirMenus) {
  list_holes();
  // Differs from the 1.5 entered below, so the listing shows which holes use their own offset and
  // which fall back on the default.
  globap().default_rapto = 2.75;
  acom().view_scale = 1;
  host::clear_listing();
  // The position is that of the second hole, so the listing and the flags must show an own offset
  // for entry 2 alone. The second visit lists the offsets and is then cancelled, which neither
  // loses the 1.5 nor ends the main menu.
  ui.entry("Rapto Offset").point(90, 10, 30).set("RAPTO Offset", "1.5").ok();
  ui.entry("Rapto Offset").press("List RAPTOs").cancel();
  ui.entry("Arc Axis Control").back();
  ui.entry("Planning Complete");
  int out1 = 0, out2 = 0;
  pti150(&out1, &out2);
  EXPECT_EQ(ui.pending(), 0u);
  Lines titles;
  for (const auto& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles, (Lines{kP2PMainTitle, "RAPTO Offset", kP2PMainTitle, "RAPTO Offset", kP2PMainTitle,
                           "Arc and Sheet Hole Axis Control", kP2PMainTitle}));
  EXPECT_EQ(host::listing_lines(),
            (Lines{"RAPTO Offset Information:", LISTWIN_kSeparator, "    Hole = RAPTO Offset",
                   LISTWIN_kSeparatorDouble, "    1 =      default", "    2 = 1.500000", "    3 =      default",
                   "    4 =      default", LISTWIN_kSeparator, " default = 2.750000"}));
  std::vector<int> own;
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
    // The flag tells whether the node has an offset of its own. The value by itself would not, as
    // the other holes simply follow the default.
    double offset = 0;
    int flag = 0;
    PTPGetNodeRapto(n, &offset, &flag);
    own.push_back(flag);
  }
  EXPECT_EQ(own, (std::vector<int>{0, 1, 0, 0}));

  // Without points the arc axis menu reports it; the RAPTO dialog does not open.
  host::cam::ptp_clear();
  const std::size_t first = ui.dialogs().size();
  ui.entry("Arc Axis Control").entry("Rapto Offset").entry("Planning Complete");
  pti150(&out1, &out2);
  EXPECT_EQ(ui.dialogs().size() - first, 3u) << "only the main menu each time";
  const Lines all = messageLines();
  ASSERT_GE(all.size(), 2u);
  // Compares the last two messages only, since messageLines() covers the whole test.
  EXPECT_EQ(Lines(all.end() - 2, all.end()), (Lines{"No Holes Selected", "No Points to Offset"}));
}

// The items of the selection that run a sub-menu: its Back returns to the
// selection (nothing to undo there), its Cancel ends the selection with
// Cancel, points it added are counted once in the current set, and the
// diameter items show the limits as they are after it.
TEST_F(P2PGeom, SelectionItemsRunTheirSubMenus) {
  // Together with P1 this forms a group that holds points and no arcs. The same group can
  // therefore be accepted in one case and yield "No Points in Group" once only arcs are
  // selectable.
  const tag_t second_point = host::geom::create_point({4, 5, 6}, "P2");
  host::geom::create_group({point, second_point}, "G1");
  const std::vector<tag_t> holes(part.holes.begin(), part.holes.end());
  // A limit changed inside the face menu stays changed when that menu is backed out, as the 8
  // shows, but a value typed in a diameter dialog is dropped by Back. Cancel discards holes,
  // groups and classes not yet confirmed, whereas a generic point is listed as soon as it is given
  // and survives. Choosing the alternate action in a diameter dialog removes the limit, shown as
  // "None".
  const struct {
    const char* name;
    std::vector<std::string> steps;  // script lines
    double min, max;                 // limits at the start
    int answer;
    std::vector<tag_t> tags;
    std::size_t generic;  // points made by the point constructor, listed after the tags
    int selection_menus;
    std::string min_item, max_item;  // of the selection menu shown last
    Lines messages;
  } cases[] = {
      {"face holes kept",
       {"entry \"All Holes on Face\"", "pick TOP", "ok", "back"},
       0, 0, 1, holes, 0, 2, "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"face limit set then backed out",
       {"entry \"All Holes on Face\"", "entry 2", "set Diameter 8", "ok", "back", "entry \"End of Selection\""},
       0, 0, 3, {}, 0, 2, "Minimum Diameter - None", "Maximum Diameter - 8.0000", {}},
      {"face cancelled", {"entry \"All Holes on Face\"", "pick TOP", "cancel"}, 0, 0, 2, {}, 0, 1,
       "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"face beyond the limit", {"entry \"All Holes on Face\"", "pick TOP", "ok", "entry \"End of Selection\""}, 0, 5,
       3, {}, 0, 2, "Minimum Diameter - None", "Maximum Diameter - 5.0000", {"No Valid Holes on Face"}},
      {"group kept", {"entry Group", "pick G1", "ok", "back"}, 0, 0, 1, {point, second_point}, 0, 2,
       "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"group with arcs only",
       {"alt", "entry \"Arcs Only\"", "entry Group", "pick G1", "ok", "entry \"End of Selection\""},
       0, 0, 3, {}, 0, 3, "Minimum Diameter - None", "Maximum Diameter - None", {"No Points in Group"}},
      {"group cancelled", {"entry Group", "pick G1", "cancel"}, 0, 0, 2, {}, 0, 1, "Minimum Diameter - None",
       "Maximum Diameter - None", {}},
      {"class kept", {"entry \"Class Selection\"", "pick HOLE_3", "ok", "entry \"End of Selection\""}, 0, 0, 3,
       {part.holes[2]}, 0, 2, "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"class backed out", {"entry \"Class Selection\"", "back", "entry \"End of Selection\""}, 0, 0, 3, {}, 0, 2,
       "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"class cancelled", {"entry \"Class Selection\"", "cancel"}, 0, 0, 2, {}, 0, 1, "Minimum Diameter - None",
       "Maximum Diameter - None", {}},
      {"minimum set", {"entry 7", "set Diameter 2.5", "ok", "entry \"End of Selection\""}, 0, 7, 3, {}, 0, 2,
       "Minimum Diameter - 2.5000", "Maximum Diameter - 7.0000", {}},
      {"maximum set to none", {"entry 8", "alt", "entry \"End of Selection\""}, 1, 7, 3, {}, 0, 2,
       "Minimum Diameter - 1.0000", "Maximum Diameter - None", {}},
      {"minimum backed out", {"entry 7", "set Diameter 3", "back", "entry \"End of Selection\""}, 1, 0, 3, {}, 0, 2,
       "Minimum Diameter - 1.0000", "Maximum Diameter - None", {}},
      {"maximum cancelled", {"entry 8", "cancel"}, 1, 0, 2, {}, 0, 1, "Minimum Diameter - 1.0000",
       "Maximum Diameter - None", {}},
      {"generic points kept", {"entry \"Generic Point\"", "point 1 1 1", "point 1 1 1", "back"}, 0, 0, 1, {}, 1, 2,
       "Minimum Diameter - None", "Maximum Diameter - None", {}},
      {"generic point cancelled", {"entry \"Generic Point\"", "point 1 1 1", "cancel"}, 0, 0, 2, {}, 1, 1,
       "Minimum Diameter - None", "Maximum Diameter - None", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::cam::ptp_clear();
    pt2ptp().min_hole_diameter = c.min;
    pt2ptp().max_hole_diameter = c.max;
    // The points are expected in set 2, so a sub-menu that counted them in set 1, or counted them
    // twice, would show up in the set counts.
    pt2ptt().current_set = 2;
    const std::size_t before = titled(kSelectTitle).size(), messages = ui.messages().size();
    for (const std::string& step : c.steps) ui.script(step);
    EXPECT_EQ(select(1), c.answer);
    EXPECT_EQ(ui.pending(), 0u) << "every step was used";
    std::vector<tag_t> tags;
    for (const ListedEntry& e : listed()) tags.push_back(e.tag);
    // Must hold before the next line, which builds a range of c.tags.size() elements from the
    // start of tags and would run past the end if fewer were listed.
    ASSERT_EQ(tags.size(), c.tags.size() + c.generic);
    EXPECT_EQ(std::vector<tag_t>(tags.begin(), tags.begin() + static_cast<long>(c.tags.size())), c.tags);
    const int listed_now = static_cast<int>(listed().size());
    EXPECT_EQ(pt2ptt().point_count, listed_now);
    EXPECT_EQ(set_counts(), (std::vector<int>{0, listed_now, 0, 0, 0})) << "each point counted once, in set 2";
    const auto menus = titled(kSelectTitle);
    ASSERT_EQ(menus.size() - before, static_cast<std::size_t>(c.selection_menus));
    const Lines last = items(*menus.back());
    // Guards the two accesses below. Indexes 6 and 7 are the minimum and maximum diameter items,
    // the ones the script chooses as "7" and "8".
    ASSERT_GE(last.size(), 8u);
    EXPECT_EQ(last[6], c.min_item);
    EXPECT_EQ(last[7], c.max_item);
    Lines shown;
    for (std::size_t i = messages; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines.at(0));
    EXPECT_EQ(shown, c.messages);
  }
}

}  // namespace
