// The Cut Levels dialog on a working copy: the entries it offers, typed
// range depths inserting or moving ranges, stepping through the ranges,
// deleting, the single range, the range-type warning, the depth scale,
// the range label, and Cancel restoring the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/cam/cut_levels.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "param_items/ui_clv.hpp"
#include "param_items/ui_clv_dialog.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"

namespace ui_clv_dialog_tests {

// Drives the Cut Levels dialog by script and checks both what it shows and what it does to the
// working copy. A test makes a copy of the fixture's source, queues steps on the scripted toolkit,
// and then runs the dialog, which plays them and returns -2 after OK or -3 after Cancel.
// Afterwards the test reads the range heights and types from the copy, and the entries, messages
// and status lines from the host's records. Steps must be queued before the run, and changes to
// the source must come before the copy is made. Depths are typed downward from a reference, by
// default the top level, whereas heights are absolute.
constexpr double kCaseTolerance = 0.0254;

// Holds one source object with nodes at 30, 20 and 0: range 1 runs from 30 to 20 with levels 1 to
// 3, and range 2 from 20 to 0 with levels 4 to 8. These numbers return in the labels and depths
// that the tests expect.
class CutLevelsDialog : public host::testing::HostTest {
 protected:
  CutLevelsDialog() {
    // The cases are measured against a length tolerance of a thousandth of
    // an inch in millimetres (snaps, scale limits, parameter ranges).
    host::geom::set_tolerances(kCaseTolerance, host::geom::kDefaultNumberTolerance);
    CLV_setup_s setup;
    setup.region_top = 30.0;
    setup.global_depth = 4.0;
    setup.critical_count = 1;
    setup.critical = &floor_;
    source = CLV_create(pool.get(), setup);
  }
  // Copies the source as it stands at the call, so a test that wants another region or levels type
  // changes the source first.
  UI_CLV_s* copy() { return UI_CLV_create(source, pool.get()); }
  // Walks from the top node down until no node follows, so the first value is the top level and
  // the rest are range bottoms in descending order.
  static std::vector<double> heights(CLV_s* o) {
    std::vector<double> h;
    for (RING_node_s* n = CLV_ask_top_node(o); n; n = CLV_ask_next(o, n)) h.push_back(CLV_ask_range_height(o, n));
    return h;
  }
  std::string closed(const std::string& label) const {
    const auto* e = ui.dialogs().back().closed(label);
    return e ? e->value : "<none>";
  }
  // Found by position, because the text under test is the entry's own label, which changes with
  // the current range.
  std::string range_label() const { return ui.dialogs().back().at_close[6].label; }

  platform::PoolGuard pool{"cut levels"};
  double floor_ = 20.0;
  CLV_s* source = nullptr;
};

// With one range only, the entries for the levels option and both depths per cut are left out, and
// the first two range types are greyed so that Single remains. Optimized adds a choice to the
// levels option but no entry.
TEST_F(CutLevelsDialog, TheEntriesFollowOneRangeOnlyAndTheOptimizedLevels) {
  struct Case {
    bool one_range_only, optimized;
    std::size_t entries;
    std::vector<std::string> levels;
  } cases[] = {
      {false, false, 24, {"Constant", "Only at Range Bottom"}},
      {false, true, 24, {"Constant", "Optimized", "Only at Range Bottom"}},
      {true, false, 20, {}},
  };
  for (const auto& c : cases) {
    UI_CLV_s* clv = copy();
    UI_CLV_set_one_range_only(clv, c.one_range_only);
    UI_CLV_set_allow_optimized_levels(clv, c.optimized);
    ui.cancel();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -3);
    const auto& shown = ui.dialogs().back();
    EXPECT_EQ(shown.title, "Cut Levels");
    EXPECT_EQ(shown.cue, "Specify Depth per Cut and Range Depth");
    EXPECT_EQ(shown.help_context, "UI_CAM_CLV");
    EXPECT_EQ(shown.kinds().size(), c.entries);
    const auto* levels = shown.shown("Cut Levels");
    // When the option is missing, an empty list stands in for its choices and matches the empty
    // list of the case.
    EXPECT_EQ(levels ? levels->choices : std::vector<std::string>{}, c.levels);
    EXPECT_EQ(shown.shown("Global Depth per Cut") != nullptr, !c.one_range_only);
    EXPECT_EQ(shown.shown("Local Depth per Cut") != nullptr, !c.one_range_only);
    const auto& radio = shown.at_show[1];
    EXPECT_EQ(radio.choices, (std::vector<std::string>{"Auto Generate", "User Defined", "Single"}));
    EXPECT_EQ(radio.insensitive_choices, (c.one_range_only ? std::vector<int>{0, 1} : std::vector<int>{}));
  }
  // Each run has taken its help context off the stack again.
  EXPECT_TRUE(host::help_stack().empty());
}

// With levels at range bottoms alone, a depth per cut has no effect, so both depth fields are
// greyed and the label drops its level numbers. Otherwise range 1 shows levels 1 to 3, at 26, 22
// and 20.
TEST_F(CutLevelsDialog, TheLevelsOptionGivesTheLevelsType) {
  struct Case {
    bool optimized;
    const char* choice;
    int type;
    const char* label;
  } cases[] = {
      {false, "Only at Range Bottom", CLV_LEVELS_BOTTOM_ONLY, "Range 1"},
      {true, "Only at Range Bottom", CLV_LEVELS_BOTTOM_ONLY, "Range 1"},
      {true, "Optimized", CLV_LEVELS_OPTIMIZED, "Range 1,  Levels 1 - 3"},
      {false, "Constant", CLV_LEVELS_CONSTANT, "Range 1,  Levels 1 - 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    UI_CLV_s* clv = copy();
    UI_CLV_set_allow_optimized_levels(clv, c.optimized);
    ui.set("Cut Levels", c.choice).ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, "Depths"), -2);
    const auto& shown = ui.dialogs().back();
    // A title passed in replaces the default "Cut Levels", which a null title gives.
    EXPECT_EQ(shown.title, "Depths");
    EXPECT_EQ(clv->core.levels_type, c.type);
    const bool bottom_only = c.type == CLV_LEVELS_BOTTOM_ONLY;
    EXPECT_EQ(shown.closed("Global Depth per Cut")->sensitive, !bottom_only);
    EXPECT_EQ(shown.closed("Local Depth per Cut")->sensitive, !bottom_only);
    EXPECT_EQ(range_label(), c.label);
  }
  // An optimized object shows Constant where Optimized is not offered.
  source->levels_type = CLV_LEVELS_OPTIMIZED;
  ui.cancel();
  EXPECT_EQ(UI_CLV_run_dialog(copy(), nullptr), -3);
  EXPECT_EQ(ui.dialogs().back().shown("Cut Levels")->value, "Constant");
}

// In insert mode, 15 and 25 below the top level at 30 add bottoms at 15 and 5. In edit mode, 12
// moves the bottom of range 1 from 20 to 18, and a local depth of 2 then cuts it at 28, 26, 24,
// 22, 20 and 18, which are levels 1 to 6.
TEST_F(CutLevelsDialog, TypedDepthsInsertInInsertModeAndMoveInEditMode) {
  {
    UI_CLV_s* clv = copy();
    ui.set("kind:12#1", "Insert range").set("Range Depth", "15").set("Range Depth", "25").ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 20, 15, 5, 0}));
    // Inserting a range turns the automatic ranges into user defined ones, and the radio entry
    // follows.
    EXPECT_EQ(clv->core.range_type, CLV_RANGE_USER);
    EXPECT_EQ(ui.dialogs().back().at_close[1].value, "User Defined");
    EXPECT_EQ(closed("Range Depth"), "25");
  }
  {
    UI_CLV_s* clv = copy();
    ui.set("Range Depth", "12").set("Local Depth per Cut", "2").ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 18, 0}));
    EXPECT_EQ(CLV_ask_local_depth(&clv->core, CLV_ask_next(&clv->core, CLV_ask_top_node(&clv->core))), 2.0);
    EXPECT_EQ(clv->core.range_type, CLV_RANGE_USER);
    EXPECT_EQ(range_label(), "Range 1,  Levels 1 - 6");
  }
  // Both runs ended with OK, yet the source keeps its ranges: the dialog edits the copy and does
  // not write back.
  EXPECT_EQ(heights(source), (std::vector<double>{30, 20, 0}));
}

// Downward makes range 2 current, with its top at 20 and bottom at 0. The depth shown is the
// reference height minus 0: 30, 20, 0, and -5 for the WCS origin, which lies below the range
// bottom.
TEST_F(CutLevelsDialog, MeasuredFromChangesTheDepthShownNeverTheRange) {
  const double wcs[3] = {0, 0, -5}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(wcs, identity);
  struct Case {
    const char* reference;
    const char* depth;
  } cases[] = {{"Top Level", "30"}, {"Range Top", "20"}, {"Range Bottom", "0"}, {"WCS Origin", "-5"}};
  for (const auto& c : cases) {
    UI_CLV_s* clv = copy();
    ui.press("Downward").set("Measured from", c.reference).ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    EXPECT_EQ(closed("Range Depth"), c.depth) << c.reference;
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 20, 0})) << c.reference;
    // The type stays automatic, so changing the reference does not count as an edit of the ranges.
    EXPECT_EQ(clv->core.range_type, CLV_RANGE_AUTO) << c.reference;
  }
}

// The steps go round three nodes: the top level, range 1 and range 2. The dialog opens on range 1,
// so one step up gives the top level and a second wraps to range 2, while two steps down reach the
// top level from the other side.
TEST_F(CutLevelsDialog, UpwardAndDownwardGoRound) {
  struct Case {
    std::vector<const char*> presses;
    const char* label;
  } cases[] = {
      {{}, "Range 1,  Levels 1 - 3"},
      {{"Upward"}, "Top Level"},
      {{"Upward", "Upward"}, "Range 2,  Levels 4 - 8"},
      {{"Downward", "Downward"}, "Top Level"},
      {{"Downward", "Downward", "Downward"}, "Range 1,  Levels 1 - 3"},
  };
  for (const auto& c : cases) {
    UI_CLV_s* clv = copy();
    for (const char* press : c.presses) ui.press(press);
    ui.ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    EXPECT_EQ(range_label(), c.label);
    const auto& log = host::status_area_log();
    // The log needs two lines because the range text is read from the line before the closing
    // empty one.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], c.label);
    EXPECT_EQ(log.back(), "");  // cleared as the dialog ends
  }
}

// The dialog opens on range 1, so the bottom at 20 goes first. The rebuilt user defined ranges run
// from the region top to its bottom without the critical depth at 20, unlike those of Auto
// Generate.
TEST_F(CutLevelsDialog, DeletingTheLastRangeRebuildsTheDefaults) {
  UI_CLV_s* clv = copy();
  ui.press("Delete current range");
  ui.press("Delete current range").press("Delete current range");
  ui.ok();
  EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
  // 20 went, then 0, then the top level alone: the defaults of User Defined come back.
  EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 0}));
  EXPECT_EQ(clv->core.range_type, CLV_RANGE_USER);
  // The current range must point into the rebuilt list, since the node it stood on has been
  // deleted.
  EXPECT_EQ(clv->current, CLV_ask_last_node(&clv->core));
}

// Single opens on the bottom level, so Upward selects the top. A depth of 35 puts the top at 30 -
// 35 = -5, below the bottom at 0, and the bottom is taken along to keep the range from turning
// upside down.
TEST_F(CutLevelsDialog, SingleMovesBothLevelsWhenTheTopGoesBelowTheBottom) {
  UI_CLV_s* clv = copy();
  ui.set("kind:9#1", "Single").press("Upward").set("Range Depth", "35").ok();
  EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
  EXPECT_EQ(clv->core.range_type, CLV_RANGE_SINGLE);
  EXPECT_EQ(heights(&clv->core), (std::vector<double>{-5, -5}));
  EXPECT_EQ(range_label(), "Top Level");
  const auto& shown = ui.dialogs().back();
  // A single range cannot be deleted, so the button is greyed while Single is chosen.
  EXPECT_FALSE(shown.closed("Delete current range")->sensitive);
  EXPECT_TRUE(shown.closed("Top Off Critical Depths")->sensitive);
  EXPECT_EQ(shown.at_close[9].insensitive_choices, std::vector<int>{0});

  // The bottom alone moves while it stays below the top.
  UI_CLV_s* again = copy();
  ui.set("kind:9#1", "Single").set("Range Depth", "22").ok();
  EXPECT_EQ(UI_CLV_run_dialog(again, nullptr), -2);
  // 30 - 22 = 8 is still below the top at 30, so the top stays.
  EXPECT_EQ(heights(&again->core), (std::vector<double>{30, 8}));
  EXPECT_EQ(range_label(), "Bottom Level");
}

// The source gets a user defined range at 10 first, because the warning concerns ranges that a
// return to Auto Generate would discard.
TEST_F(CutLevelsDialog, TheRangeTypeWarningIsWithdrawnUnlessOk) {
  bool changed = false;
  const double at[3] = {0, 0, 10};
  // The type is set before the insertion; user defined ranges start without the critical depth at
  // 20, so the heights become 30, 10 and 0.
  CLV_set_range_type(source, CLV_RANGE_USER);
  CLV_insert_range(source, at, CLV_DEFINED_BY_POINT, 0.0, 0, false, &changed);
  ASSERT_TRUE(changed);
  {
    UI_CLV_s* clv = copy();
    // The answer is queued behind the step that raises the warning, and the final OK closes the
    // dialog itself.
    ui.set("kind:9#1", "Auto Generate").answer("Cancel").ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    const auto& warning = ui.messages().back();
    EXPECT_EQ(warning.title, "Warning");
    EXPECT_EQ(warning.lines,
              (std::vector<std::string>{"Existing ranges will be removed", "and reset to cavity top and bottom"}));
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 10, 0}));
    // After Cancel in the warning, the radio entry goes back to the type that the ranges still
    // have.
    EXPECT_EQ(ui.dialogs().back().at_close[1].value, "User Defined");
  }
  {
    UI_CLV_s* clv = copy();
    ui.set("kind:9#1", "Auto Generate").answer("OK").ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    // Auto Generate brings back the critical depth at 20 and drops the user's range at 10.
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 20, 0}));
    EXPECT_EQ(clv->core.range_type, CLV_RANGE_AUTO);
  }
}

TEST_F(CutLevelsDialog, TheScaleSnapsToItsExactLimitsNearTheirTwoDecimalRounding) {
  source->region_top = 30.004;
  // The ranges were built for a top of 30, so they are rebuilt before the copies are made.
  CLV_rebuild_defaults(source);
  struct Case {
    bool insert;
    const char* scale;
    const char* depth;
    std::vector<double> heights;
  } cases[] = {
      // Insert range: the value only goes into Range Depth; the rounded
      // limits give the exact ones.
      {true, "30", "30.004", {30.004, 20, 0}},
      {true, "0.01", "0", {30.004, 20, 0}},
      // Edit current range: the range follows.
      {false, "12.5", "12.5", {30.004, 17.504, 0}},
  };
  for (const auto& c : cases) {
    UI_CLV_s* clv = copy();
    if (c.insert) ui.set("kind:12#1", "Insert range");
    ui.set("kind:17#1", c.scale).ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    EXPECT_EQ(closed("Range Depth"), c.depth) << c.scale;
    const auto h = heights(&clv->core);
    ASSERT_EQ(h.size(), c.heights.size()) << c.scale;
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], c.heights[i], 1e-9) << c.scale;
  }
}

// A refused value brings up a message and the field returns to the old depth. It does not keep the
// dialog open, so the OK that follows still returns -2.
TEST_F(CutLevelsDialog, ANegativeDepthPerCutIsRefusedAndChangesNothing) {
  struct Case {
    const char* field;
  } cases[] = {{"Global Depth per Cut"}, {"Local Depth per Cut"}};
  for (const auto& c : cases) {
    UI_CLV_s* clv = copy();
    ui.set(c.field, "-2").ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Depth per Cut must not be negative."});
    EXPECT_EQ(clv->core.global_depth, 4.0);
    EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 20, 0}));
    EXPECT_EQ(clv->core.range_type, CLV_RANGE_AUTO);
    // Comparing with a std::string compares the text and not the two pointers. The local depth
    // reads 0 because the range has none of its own.
    EXPECT_EQ(closed(c.field), c.field == std::string("Global Depth per Cut") ? "4" : "0");
  }
}

// Typed depths the core cannot cut: a depth per cut that splits the cut
// region into the most levels the core counts or more, and a range bottom
// far outside the region, are refused with an "Input Error"; the object
// keeps its depths and ranges and the field shows its value again.
TEST_F(CutLevelsDialog, TypedDepthsBeyondWhatTheCoreCountsAreRefused) {
  source->region_top = 30000.0;  // a depth per cut of 0.03 gives 10^6 levels
  CLV_rebuild_defaults(source);
  const std::vector<double> ranges = heights(source);
  const char* const kDepthText = "Depth per Cut gives more levels than can be cut.";
  const char* const kRangeText = "Range Depth lies too far outside the cut region.";
  // Range depths from the top level; the current range's bottom is 29980
  // down, and a bottom may lie 300000 (ten region heights) beyond the region.
  struct Case {
    // The depths translate into heights below the top at 30000: 400000 gives -370000, which is
    // 370000 under the region, and -400000 gives 430000, which is 400000 above it. Both exceed the
    // margin of 300000. A depth of 60000 gives -30000 and is taken.
    const char* field;
    const char* typed;
    const char* refusal;  // null: taken
    const char* shown;    // the field when the dialog closes
  } cases[] = {
      {"Global Depth per Cut", "0.03", kDepthText, "4"},
      {"Global Depth per Cut", "10", nullptr, "10"},
      {"Local Depth per Cut", "0.03", kDepthText, "0"},
      {"Range Depth", "400000", kRangeText, "29980"},
      {"Range Depth", "-400000", kRangeText, "29980"},
      {"Range Depth", "60000", nullptr, "60000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    UI_CLV_s* clv = copy();
    // Messages pile up over the cases, so each case compares with the count before its own run.
    const std::size_t messages = ui.messages().size();
    ui.set(c.field, c.typed).ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    if (c.refusal) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.refusal});
      EXPECT_EQ(clv->core.global_depth, 4.0);
      // The range type is checked along with the heights: a refused entry must not turn automatic
      // ranges into user defined ones.
      EXPECT_EQ(heights(&clv->core), ranges);
      EXPECT_EQ(clv->core.range_type, CLV_RANGE_AUTO);
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
    }
    EXPECT_EQ(closed(c.field), c.shown);
  }
}

// The limits are the reference height minus the region's top and bottom. From the top level they
// are 30 - 30 = 0 and 30 - 0 = 30; from the WCS origin at -5 they are -5 - 30 = -35 and -5 - 0 =
// -5.
TEST_F(CutLevelsDialog, TheScaleRunsFromTheRegionTopToItsBottomSeenFromTheReference) {
  const double wcs[3] = {0, 0, -5}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(wcs, identity);
  struct Case {
    double top, bottom;
    const char* reference;
    std::vector<const char*> accepted, refused;
  } cases[] = {
      {30, 0, "Top Level", {"30", "0"}, {"30.01", "-0.01"}},
      {30, 0, "WCS Origin", {"-35", "-5"}, {"-35.01", "-4.99"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    source->region_top = c.top;
    source->region_bottom = c.bottom;
    CLV_rebuild_defaults(source);
    for (const char* value : c.accepted) {
      // In insert mode the value goes into Range Depth without moving a range, and Cancel then
      // ends the run.
      ui.set("Measured from", c.reference).set("kind:12#1", "Insert range").set("kind:17#1", value).cancel();
      EXPECT_EQ(UI_CLV_run_dialog(copy(), nullptr), -3) << value;
    }
    for (const char* value : c.refused) {
      // No closing step is queued, since the refused value ends the run with an exception.
      ui.set("Measured from", c.reference).set("kind:17#1", value);
      EXPECT_THROW(UI_CLV_run_dialog(copy(), nullptr), host::UsageError) << value;
    }
  }
  // A region without height: the scale is greyed.
  source->region_top = source->region_bottom = 10;
  CLV_rebuild_defaults(source);
  ui.cancel();
  EXPECT_EQ(UI_CLV_run_dialog(copy(), nullptr), -3);
  EXPECT_FALSE(ui.dialogs().back().at_show[17].sensitive);
}

// The script both inserts and deletes a range before Cancel, so the ranges and their type have to
// be restored from the source.
TEST_F(CutLevelsDialog, CancelLeavesTheCopyEqualToItsSource) {
  UI_CLV_s* clv = copy();
  ui.set("kind:12#1", "Insert range").set("Range Depth", "15").press("Delete current range").cancel();
  EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -3);
  EXPECT_EQ(heights(&clv->core), heights(source));
  EXPECT_EQ(clv->core.range_type, source->range_type);
  EXPECT_EQ(clv->core.global_depth, source->global_depth);
  // The restored ranges are what remains displayed: the top level, three levels of range 1 and
  // five of range 2.
  EXPECT_EQ(host::geom::temp_displays_of_label(UI_CLV_kDisplayLabel).size(), 9u);
}

// The last line describes range 2: its bottom at 0 is 30 below the top level, and without a local
// depth the global 4 cuts it into 5 levels.
TEST_F(CutLevelsDialog, InformationListsTheObject) {
  UI_CLV_s* clv = copy();
  ui.press("Information").ok();
  EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
  const auto& lines = host::listing_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Range 2: depth 30.0000, local depth per cut 0.0000, levels 5");
  // Equal counts show that the dialog closes the listing device it opened.
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed());

  // On a device that was open already (the answer is not 1) nothing is
  // listed; the nested open is given back, the outer one stays.
  const std::size_t listed = host::listing_lines().size();
  BASE_LISTWIN_open_device();
  ui.press("Information").ok();
  EXPECT_EQ(UI_CLV_run_dialog(copy(), nullptr), -2);
  EXPECT_EQ(host::listing_lines().size(), listed);
  // The one open still outstanding is the test's own, which is closed on the next line.
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed() + 1);
  BASE_LISTWIN_close_device();
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed());
}

// Fills the dialog fields directly to reach numbers that no run would conveniently produce. The
// first level shown is the last level minus the number of levels plus 1, so 4 levels ending at 7
// read "4 - 7", and a single level reads "Level 7". In the label, numbers of six digits or more
// become asterisks so that the text keeps to its size, while the status text has room to spell
// them out.
TEST_F(CutLevelsDialog, TheRangeLabelNeverOverflows) {
  UI_CLV_s* clv = copy();
  struct Case {
    int choice, levels_type, n, k, m;
    const char* label;
    const char* status;
  } cases[] = {
      {0, 0, 0, 1, 0, "Top Level", "Top Level"},
      {0, 0, 3, 1, 7, "Range 3,  Level 7", "Range 3,  Level 7"},
      {0, 0, 3, 4, 7, "Range 3,  Levels 4 - 7", "Range 3,  Levels 4 - 7"},
      {0, 0, 3, 4, 100003, "Range 3,  Levels *****", "Range 3,  Levels 100000 - 100003"},
      {0, 0, 100000, 4, 100003, "Range *****,  Levels *****", "Range 100000,  Levels 100000 - 100003"},
      {0, 1, 3, 1, 100003, "Range *****", "Range 3"},
      {0, 1, 3, 1, 3, "Range 3", "Range 3"},
      {1, 0, 2000000000, 2000000000, 2000000000, "Range *****,  Levels *****",
       "Range 2000000000,  Levels 1 - 2000000000"},
  };
  for (const auto& c : cases) {
    clv->dialog.range_choice = c.choice;
    clv->core.levels_type = c.levels_type;
    clv->dialog.range_number = c.n;
    clv->dialog.range_levels = c.k;
    clv->dialog.range_last_level = c.m;
    // Each buffer has one character more than the text size, for the terminating null.
    char label[UI_CLV_kRangeLabelSize + 1], status[UI_CLV_kStatusSize + 1];
    UI_CLV_range_texts(clv, label, status);
    EXPECT_STREQ(label, c.label);
    EXPECT_STREQ(status, c.status);
  }
  // With a single range the label depends on which end is current. The huge numbers left over from
  // the last case do not show.
  clv->dialog.range_choice = CLV_RANGE_SINGLE;
  clv->current = clv->core.single->first;
  char label[UI_CLV_kRangeLabelSize + 1], status[UI_CLV_kStatusSize + 1];
  UI_CLV_range_texts(clv, label, status);
  EXPECT_STREQ(label, "Top Level");
  clv->current = clv->core.single->last;
  UI_CLV_range_texts(clv, label, status);
  EXPECT_STREQ(label, "Bottom Level");
}

// Each gesture runs while the dialog waits in insert mode and either adds one range or leaves the
// three as they were. The height comes from the geometry: the upright arc is centred at 14 with
// radius 5, so its centre gives 14 and its point at 90 degrees gives 19, and the two level lines
// cross at 7.
TEST_F(CutLevelsDialog, PicksAndSnapsDefineRangesAndTheRestIsIgnored) {
  using host::geom::Curve;
  using host::geom::Vec3;
  const auto part = host::testing::make_sample_part();
  const tag_t point = host::geom::create_point({3, 3, 12});
  const tag_t line = host::geom::create_line({0, 0, 28}, {0, 0, 8});
  const tag_t across = host::geom::create_line({-5, 0, 7}, {5, 0, 7});
  const tag_t along = host::geom::create_line({0, -5, 7}, {0, 5, 7});
  const tag_t upright =
      host::geom::create_edge(Curve::arc({0, 0, 14}, {1, 0, 0}, {0, 0, 1}, 5, 0, 3.14159), PX_CURVE_CIRCLE);
  // An arc whose parameter range is shorter than the tolerance: a snap inside it takes its middle.
  const tag_t sliver =
      host::geom::create_edge(Curve::arc({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 100, 0, 0.01), PX_CURVE_CIRCLE);
  const double sliver_middle = 100 * std::sin(0.005);
  auto snap = [](int type, tag_t a, Vec3 at, double angle = 0.0, tag_t b = NULL_TAG) {
    GIT_snap_data_s data;
    data.type = type;
    data.objects[0] = a;
    data.objects[1] = b;
    at.to(data.position);
    data.angle = angle;
    // The data is captured by value because the gesture runs later, inside the dialog, when the
    // locals of snap are gone.
    return [data] { EXPECT_TRUE(host::gesture_snap(data)); };
  };
  // The host takes the pick in every case, a null tag included; whether a range results is decided
  // by the dialog and checked on the heights.
  auto pick = [](tag_t tag) { return [tag] { EXPECT_TRUE(host::gesture_pick(tag)); }; };
  struct Case {
    const char* what;
    std::function<void()> gesture;
    double expected;  // the new range's height; NAN: nothing changes
  } cases[] = {
      {"pick a point", pick(point), 12},
      {"pick the pocket floor", pick(part.pocket_floor), NAN},  // a range is there already
      {"pick a wall", pick(part.pocket_walls[0]), NAN},        // refused as a range
      {"pick nothing", pick(NULL_TAG), NAN},
      {"snap to a line", snap(1, line, {0, 0, 18}), 18},
      {"snap to an existing point", snap(6, point, {3, 3, 12}), 12},
      {"snap to a centre", snap(5, upright, {}), 14},
      {"snap at an angle", snap(7, upright, {}, 90.0), 19},
      {"snap to a crossing", snap(8, across, {}, 0.0, along), 7},
      {"snap to a wall face", snap(10, part.pocket_walls[0], {35, 25, 25}), 25},
      {"snap to a sliver", snap(1, sliver, {100 * std::cos(0.002), 0, 100 * std::sin(0.002)}), sliver_middle},
      {"snap type 0", snap(0, line, {0, 0, 18}), NAN},
      {"snap type 11", snap(11, line, {0, 0, 18}), NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UI_CLV_s* clv = copy();
    ui.set("kind:12#1", "Insert range").run(c.what, c.gesture).ok();
    EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
    std::vector<double> expected{30, 20, 0};
    // NAN is unequal to itself, so a plain comparison could not recognise the cases without a new
    // range.
    if (!std::isnan(c.expected)) {
      expected.push_back(c.expected);
      // Sorted downward, since heights lists the nodes from the top.
      std::sort(expected.begin(), expected.end(), std::greater<double>());
      // The new range has become the current one and keeps the tag of the object that defined it.
      EXPECT_NE(CLV_range_of(clv->current)->tag, NULL_TAG);
      EXPECT_EQ(clv->core.range_type, CLV_RANGE_USER);
    }
    const auto h = heights(&clv->core);
    ASSERT_EQ(h.size(), expected.size());
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], expected[i], 1e-6);
  }
  // The selection context ends with the dialog, so later gestures have nothing left to act on.
  EXPECT_EQ(host::active_git_context(), nullptr);
}

// Does by script text what the previous test does in code, with objects addressed by name. The
// picks and snaps add 12, 18 and 27, the constructor adds 8, and the picked wall is refused as a
// range. The script's cancel ends the point constructor, and its ok closes the dialog.
TEST_F(CutLevelsDialog, ScriptsPickAndSnapInTheGraphicsWindow) {
  host::testing::make_sample_part();
  host::geom::create_point({3, 3, 12}, "P12");
  host::geom::create_line({0, 0, 28}, {0, 0, 8}, "UPRIGHT");
  UI_CLV_s* clv = copy();
  ui.set("kind:12#1", "Insert range")
      .script("pick P12\npick POCKET_WALL_1\nsnap 1 UPRIGHT 0 0 18\nsnap 10 POCKET_WALL_1 35 25 27\n"
              "snap constructor\npoint 0 0 8\ncancel\nok");
  EXPECT_EQ(UI_CLV_run_dialog(clv, nullptr), -2);
  EXPECT_EQ(heights(&clv->core), (std::vector<double>{30, 27, 20, 18, 12, 8, 0}));

  // An incomplete snap, two coordinates, too many numbers and an unknown name each end the run
  // with a usage error.
  for (const char* wrong : {"snap 1", "snap 1 UPRIGHT 0 0", "snap 1 UPRIGHT 0 0 1 2 3", "snap 1 NOWHERE 0 0 1"}) {
    ui.script(wrong);
    EXPECT_THROW(UI_CLV_run_dialog(copy(), nullptr), host::UsageError) << wrong;
  }
}

// Inserting keeps asking for points until Cancel, so both 12 and 8 become ranges. Editing has a
// single range to move, so one point finishes the constructor and the bottom of range 1 goes from
// 20 to 12.
TEST_F(CutLevelsDialog, ThePointConstructorStopsAfterOnePointWhenEditing) {
  bool offered = false;
  auto constructor = [&offered] {
    const host::GitContextState* state = host::active_git_context();
    // A fatal assertion returns from the function it stands in, here the lambda, which works
    // because the lambda returns nothing.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mask, 0x800004u);
    EXPECT_TRUE(state->all_faces && state->max_filter && state->snap_toolbar);
    offered = host::gesture_point_constructor();
  };
  UI_CLV_s* insert = copy();
  ui.set("kind:12#1", "Insert range").run("points", constructor).point(0, 0, 12).point(0, 0, 8).cancel().ok();
  EXPECT_EQ(UI_CLV_run_dialog(insert, nullptr), -2);
  EXPECT_TRUE(offered);
  EXPECT_EQ(heights(&insert->core), (std::vector<double>{30, 20, 12, 8, 0}));

  UI_CLV_s* edit = copy();
  // No cancel is queued after the point: the constructor has already closed, and the OK goes to
  // the dialog.
  ui.run("points", constructor).point(0, 0, 12).ok();
  EXPECT_EQ(UI_CLV_run_dialog(edit, nullptr), -2);
  EXPECT_EQ(heights(&edit->core), (std::vector<double>{30, 12, 0}));
}

// The result is the parameter's share of its range, held between 0 and 1: 3 in 2 to 6 gives (3 -
// 2) / 4 = 0.25, while -1 and 2 in 0 to 1 give 0 and 1. A range of 0.002, shorter than the
// tolerance, gives the middle 0.5 for a value inside it, and an empty range gives 0.
TEST_F(CutLevelsDialog, AParameterIsNormalisedOverItsLimits) {
  struct Case {
    double p, lo, hi, expected;
  } cases[] = {{-1, 0, 1, 0}, {0, 0, 1, 0}, {2, 0, 1, 1}, {0.25, 0, 1, 0.25}, {3, 2, 6, 0.25},
               {5.001, 5, 5.002, 0.5}, {5, 5, 5, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UI_CLV_normalise_parameter(c.p, c.lo, c.hi), c.expected) << c.p;
}

}  // namespace ui_clv_dialog_tests
