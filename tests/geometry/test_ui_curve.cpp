// Drive curves and points of the curve/point drive method through the
// scripted toolkit: picks, names, chains and points in the sample part
// become items of the drive method's list with their drive data.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/ui_curve.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/displays.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/transcript.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace curve_tests {

using host::geom::find_by_name;
using host::geom::Vec3;

// Each test gets its own sample part, pool and drive method. The script queued on ui is played
// back when a UI_CURVE entry point opens its dialogs, and the helpers below then read the outcome
// from the method's list, the message log and the temporary displays.
class DriveCurves : public host::testing::HostTest {
 protected:
  DriveCurves() : part(host::testing::make_sample_part()) {}
  ~DriveCurves() override {
    // The method was built on the pool, so it has to go first. Left to the member destructors, it
    // would be destroyed after this body, when the pool is already deleted.
    method.reset();
    CMEM_private_delete_pool(pool);
  }

  // Hands out a changeable list from a const method, which lets make_items and the tests add or
  // delete items through the same accessor that the readers use.
  RING_header_s* list() const { return DPMCV_ask_curve_list(method.get()); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // The entity found for a tag is used without a null check, so every item must still refer to a
    // live entity when this is called.
    for (const RING_node_s* n = list()->first; n; n = n->next)
      out.push_back(host::geom::find(CAMGEOM_ask_item_tag(n))->name);
    return out;
  }
  // Dereferences the drive data directly, so the item must have some. For an item that may have
  // none, ask RING_ask_node_app_data and compare with null.
  static const CUTAPP_data_s& data(const RING_node_s* n) {
    return *static_cast<const CUTAPP_data_s*>(RING_ask_node_app_data(n, CUTAPP_APP_KIND));
  }
  std::vector<int> directions() const {
    std::vector<int> out;
    for (const RING_node_s* n = list()->first; n; n = n->next) out.push_back(data(n).direction);
    return out;
  }
  std::vector<int> lifts() const {
    std::vector<int> out;
    for (const RING_node_s* n = list()->first; n; n = n->next) out.push_back(data(n).local_lift);
    return out;
  }
  // Positions count from zero, so item(2) is the third item. A position past the end gives null.
  const RING_node_s* item(int position) const {
    const RING_node_s* n = list()->first;
    for (int i = 0; i < position && n; ++i) n = n->next;
    return n;
  }
  // Filters on the title, so messages under another title, such as "Curve Name Error", are not
  // part of the result.
  std::vector<std::vector<std::string>> warnings() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& m : ui.messages())
      if (m.title == "Warning") out.push_back(m.lines);
    return out;
  }
  // The arrows of directions shown now: point and vector.
  static std::vector<std::pair<Vec3, Vec3>> arrows() {
    // One display can carry several cone heads, so its points and directions are paired by index.
    // The style test keeps out cone heads that are not direction arrows.
    std::vector<std::pair<Vec3, Vec3>> out;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::ConeHeads && t.style == LEGACY_ARROW_KIND)
        for (std::size_t i = 0; i < t.points.size(); ++i) out.emplace_back(t.points[i], t.directions[i]);
    return out;
  }
  // Turns a vector into an array, which EXPECT_EQ can compare and print.
  static std::array<double, 3> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }
  // Counts marked points, not displays: one display holding two points counts as two.
  static int markers() {
    int count = 0;
    for (const auto& t : host::geom::temp_displays())
      if (t.kind == host::geom::TempDisplay::Kind::Markers) count += static_cast<int>(t.points.size());
    return count;
  }
  // Finds an entry by index as it stood when the dialog was shown, for entries the script
  // addresses as "@1" or "@2". It returns a reference, so a missing index throws instead of giving
  // null.
  static const host::EntrySnapshot& entry(const host::DialogRecord& dialog, int index) {
    for (const auto& e : dialog.at_show)
      if (e.index == index) return e;
    throw std::runtime_error("no entry " + std::to_string(index));
  }
  // A drive list made directly: curves (kind 1) and points (kind 0) with Local Lift at End.
  void make_items(const std::vector<std::pair<std::string, bool>>& entries) {
    for (const auto& [name, lift] : entries) {
      const tag_t tag = find_by_name(name);
      RING_node_s* node = CAMGEOM_create_item(list(), tag);
      // Any entity that is not a point counts as a curve here, so names passed in must be those of
      // points or of curves and edges.
      CAMGEOM_ask_item(node)->kind = host::geom::find(tag)->type == ENTITY_POINT ? 0 : 1;
      RING_put_node_app_data(node, CUTAPP_APP_KIND, CUTAPP_create_data_pool(pool));
      // Apart from the lift, the record keeps its default values, so items made here differ from
      // one another in entity, kind and lift alone.
      UI_CURVE_data_s record;
      record.local_lift = lift;
      UI_CURVE_store_item_data(node, record, pool);
    }
  }

  host::testing::SamplePart part;
  // Declared before method, whose initializer uses it. Members are initialized in declaration
  // order, so swapping the two would hand the method an unset pointer.
  CMEM_pool_s* pool = CMEM_private_create_pool("drive curves", 1024);
  std::unique_ptr<ZQS::DPMCV> method = std::make_unique<ZQS::DPMCV>(pool);
};

// A pick is dropped if it repeats the item just before it. The second pick of RIM_EDGE_1 therefore
// adds nothing, while the one after RIM_EDGE_2 adds the same edge again as a third item.
TEST_F(DriveCurves, PicksAddCurvesOnceInARowWithTheDirectionOfTheNearerEnd) {
  // RIM_EDGE_1 runs from (0, 0, 15) to (10, 0, 15): a pick near x 9 is nearer its end.
  ui.pick("RIM_EDGE_1", 9, 0, 15).pick("RIM_EDGE_1", 9, 0, 15);
  // The callback runs at this place in the script, while the dialog is still open, so it sees one
  // arrow before the later picks add theirs.
  ui.run("arrow at the end", [] {
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_EQ(xyz(arrows()[0].first), (std::array<double, 3>{10, 0, 15}));
    // The edge is 10 long and is driven from its end at x 10 towards x 0, so the arrow is 10 / 4 =
    // 2.5 long and points along negative x.
    EXPECT_EQ(xyz(arrows()[0].second), (std::array<double, 3>{-2.5, 0, 0}))
        << "against the tangent, a quarter of the curve long";
    EXPECT_EQ(host::status_area(), "1 object selected");
  });
  ui.pick("RIM_EDGE_2", 11, 0, 15).pick("RIM_EDGE_1", 1, 0, 15).ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2", "RIM_EDGE_1"}));
  // Direction 1 means driven from the end, 0 from the start. The pick at x 9 is nearer the end at
  // 10. The pick at x 11 is nearer the start of RIM_EDGE_2, which runs from 10 to 20, and the pick
  // at x 1 is nearer the start of RIM_EDGE_1.
  EXPECT_EQ(directions(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(host::status_area(), "3 objects selected");
  const auto& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Curve/Point Selection");
  EXPECT_EQ(shown.cue, "Select curves/points");
  EXPECT_EQ(shown.shown("Geometry Type")->choices,
            (std::vector<std::string>{"Curve/Edge", "Curve/Edge Chaining", "Point"}));
  EXPECT_EQ(entry(shown, 2).choices, (std::vector<std::string>{"None", "Mmpm", "Mmpr"}));
  EXPECT_FALSE(entry(shown, 1).sensitive) << "the feed follows its toggle";
  for (const RING_node_s* n = list()->first; n; n = n->next) {
    EXPECT_EQ(CAMGEOM_ask_item(n)->kind, UI_CURVE_ITEM_CURVE);
    EXPECT_EQ(CAMGEOM_ask_item(n)->hole_status, 1);
    EXPECT_FALSE(host::geom::is_highlighted(CAMGEOM_ask_item_tag(n))) << "the list ends unhighlighted";
  }
}

// The values are set before the pick because an item takes what the dialog shows at that moment.
TEST_F(DriveCurves, NewItemsTakeTheFeedAndLiftShownWhenPicked) {
  ui.set("Custom Cut Feed Rate", "on").set("@1", "250").set("@2", "Mmpr").set("Local Lift at End", "on");
  ui.pick("STEP_EDGE_1").ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  const CUTAPP_data_s& d = data(list()->first);
  EXPECT_EQ(d.custom_feed_on, 1);
  EXPECT_EQ(d.feed, 250.0);
  // The unit is stored as the position in the choices None, Mmpm, Mmpr counted from zero, so Mmpr
  // is 2.
  EXPECT_EQ(d.feed_unit, 2);
  EXPECT_EQ(d.local_lift, 1);
}

// Two picks and three Backs: the first leaves one item, the second leaves none, and the third
// finds nothing to take away and ends the selection with the Back answer.
TEST_F(DriveCurves, BackTakesTheLastItemAwayUntilNoneIsLeftAndCancelGoesToTheDriveMethod) {
  ui.pick("RIM_EDGE_1").pick("RIM_EDGE_2").back();
  ui.run("one left", [this] {
    EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_1"}));
    EXPECT_EQ(arrows().size(), 1u) << "the arrow of the removed item is gone";
    EXPECT_EQ(host::status_area(), "1 object selected");
  });
  ui.back().back();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_BACK);
  EXPECT_EQ(RING_count(list()), 0);
  // Leaving by Back goes through the drive method's cancel handling as well, so the count rises
  // here and again for the Cancel below.
  EXPECT_EQ(method->cancels(), 1);

  // Cancel: the drive method's cancel handling takes back what this run added.
  make_items({{"STEP_EDGE_1", false}});
  ui.pick("STEP_EDGE_2").cancel();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_CANCEL);
  EXPECT_EQ(names(), (std::vector<std::string>{"STEP_EDGE_1"}));
  EXPECT_EQ(method->cancels(), 2);
}

TEST_F(DriveCurves, TypedNamesAddNamedCurves) {
  // Longer than the 248 characters the name field keeps, to show that the text is cut and not
  // refused outright.
  const std::string long_name(300, 'Q');
  // The unknown name between the two entries of STEP_EDGE_2 adds no item, so the second entry
  // still repeats the last item and is dropped.
  ui.set("Curve Name", "STEP_EDGE_2").set("Curve Name", "NO_SUCH_CURVE").set("Curve Name", "STEP_EDGE_2");
  ui.set("Curve Name", "POCKET_FLOOR");  // a face of that name makes no drive curve
  ui.set("Curve Name", long_name);
  ui.run("cut to 248", [] {
    const auto* dialog = host::find_open_dialog("Curve/Point Selection");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->widget(6).text, std::string(248, 'Q'));
  });
  // Clearing the name causes no error of its own: the three errors expected below come from the
  // unknown name, the face and the long name.
  ui.set("Curve Name", "").ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"STEP_EDGE_2"})) << "a repeat of the last is not added";
  EXPECT_EQ(directions(), (std::vector<int>{0}));
  std::vector<std::vector<std::string>> errors;
  for (const auto& m : ui.messages())
    if (m.title == "Curve Name Error") errors.push_back(m.lines);
  EXPECT_EQ(errors, (std::vector<std::vector<std::string>>(3, {"Curve not found!"})));
  EXPECT_EQ(host::prompt_area(), "Select curve/ BACK to unselect/ OK to complete selection");
}

// Needs no fixture, because the directions are worked out from end points alone. Each curve is six
// numbers, its start x, y, z and then its end x, y, z. The result holds one entry per curve, 0 for
// driven from the start and 1 for driven from the end.
TEST(DriveChainDirections, FollowWhereTheCurvesMeet) {
  // P, Q: the first curve's start and end; S, E: the second's.
  const std::array<double, 6> pq = {0, 0, 0, 10, 0, 0};
  // Take "P meets E": the first curve must finish at (0, 0, 0), its start, so it is driven from
  // its end (1). The second is entered at its own end there (1) and left at (0, 10, 0), where the
  // third starts (0). The third curve is included to show that the walk goes on from the second
  // curve's free end.
  const struct {
    const char* meeting;
    std::array<double, 6> second;
    std::array<double, 6> third;
    std::vector<int> expected;
  } cases[] = {
      {"P meets S: the first from its end", {0, 0, 0, 0, 10, 0}, {0, 10, 0, 5, 10, 0}, {1, 0, 0}},
      {"P meets E", {0, 10, 0, 0, 0, 0}, {0, 10, 0, 5, 10, 0}, {1, 1, 0}},
      {"Q meets S", {10, 0, 0, 10, 10, 0}, {5, 10, 0, 10, 10, 0}, {0, 0, 1}},
      {"Q meets E", {10, 10, 0, 10, 0, 0}, {10, 10, 0, 5, 10, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UI_CURVE_chain_directions({pq, c.second, c.third}, 1e-4), c.expected) << c.meeting;
  // With no neighbour to meet, a single curve keeps its own direction, and an empty chain gives an
  // empty answer.
  EXPECT_EQ(UI_CURVE_chain_directions({pq}, 1e-4), (std::vector<int>{0}));
  EXPECT_TRUE(UI_CURVE_chain_directions({}, 1e-4).empty());
}

// Three OKs are needed: one closes the chain, one ends the chain selection and one ends the
// selection dialog. The pocket's edges form a loop, and the walk must stop on returning to
// POCKET_EDGE_1, which gives four items and not five.
TEST_F(DriveCurves, AClosedChainIsAddedOnceWithLocalLiftOnItsLastCurve) {
  ui.set("Geometry Type", "Curve/Edge Chaining");
  ui.pick("POCKET_EDGE_1").ok();  // the chain from POCKET_EDGE_1 round the pocket
  ui.ok();                        // no further chain
  ui.ok();                        // the selection dialog again
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"POCKET_EDGE_1", "POCKET_EDGE_2", "POCKET_EDGE_3", "POCKET_EDGE_4"}));
  // Each pocket edge ends where the next one starts, so none has to be turned round.
  EXPECT_EQ(directions(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(lifts(), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(ui.dialogs().back().shown("Geometry Type")->value, "Curve/Edge") << "back to single curves";
  EXPECT_EQ(host::status_area(), "4 objects selected");
}

// A chain is added and taken away as a unit. The three rim edges stay, the face adds nothing, and
// Back removes both step edges at once. That Back also ends the chain selection, so the one OK
// after it belongs to the selection dialog.
TEST_F(DriveCurves, ChainSelectionWarnsAboutNothingChainedAndBackTakesTheLastChainAway) {
  ui.set("Geometry Type", "Curve/Edge Chaining");
  ui.pick("RIM_EDGE_3").ok();      // RIM_EDGE_3 back to RIM_EDGE_1: three curves
  ui.pick("POCKET_FLOOR");         // a face: nothing chained, warned
  ui.pick("STEP_EDGE_1").ok();     // two more
  ui.back();                       // takes those two away again, ends
  ui.ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_3", "RIM_EDGE_2", "RIM_EDGE_1"}));
  // RIM_EDGE_3 (20 to 30) meets RIM_EDGE_2 (10 to 20) at its start: both driven from their ends.
  EXPECT_EQ(directions(), (std::vector<int>{1, 1, 1}));
  // The lift goes to the last curve in driving order, here RIM_EDGE_1, where the chain ends at x
  // 0.
  EXPECT_EQ(lifts(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(warnings(), (std::vector<std::vector<std::string>>{{"No curve chain was selected."}}));
  EXPECT_EQ(arrows().size(), 3u) << "the arrows of the chain taken away are erased";
}

// A point on the place of the last item closes the point selection. The two places differ by 1e-8
// in z, which counts as the same place. The list is then left with a lone point, and the OK on the
// selection dialog brings the warning.
TEST_F(DriveCurves, PointsEndOnTheLastPlaceAndALonePointWarns) {
  ui.set("Geometry Type", "Point");
  ui.point(1, 2, 3);
  ui.point(1, 2, 3 + 1e-8);  // the same place as the last item: the selection ends
  ui.ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  ASSERT_EQ(RING_count(list()), 1);
  EXPECT_EQ(CAMGEOM_ask_item(list()->first)->kind, UI_CURVE_ITEM_POINT);
  // The second point exists as an entity before its place is compared, so it has to be deleted
  // again. The next check makes sure that the entity logged is not the one the list still uses.
  ASSERT_EQ(host::geom::logged_for_deletion().size(), 1u) << "the second point made for nothing goes";
  EXPECT_NE(host::geom::logged_for_deletion()[0], CAMGEOM_ask_item_tag(list()->first));
  EXPECT_EQ(warnings(), (std::vector<std::vector<std::string>>{
                            {"Curve Drive method does not allow only one drive point.",
                             "No cutting tool path shall be generated."}}));
}

TEST_F(DriveCurves, ALonePointIsAllowedInMode1AndBackOrCancelTakePointsAway) {
  method->setList(list(), 1);
  // Back removes the point at x 3 and ends this run of points, which returns to the selection
  // dialog with two points in the list.
  ui.set("Geometry Type", "Point").point(1, 0, 0).point(2, 0, 0).point(3, 0, 0).back();
  // Cancel in a second run removes the point at x 5, which that run added, and leaves the two
  // points of the first run. It ends the point selection and not the whole dialog, so the OK below
  // still gives the answer.
  ui.set("Geometry Type", "Point").point(5, 0, 0).cancel();
  ui.ok();
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(RING_count(list()), 2) << "Back took the last point, Cancel every point of its run";
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(markers(), 2) << "the markers of the points left";
}

// The question depends on the previous item's lift. Point 1 takes the lift unasked. Point 2
// follows a lifted point, so it asks, and Cancel leaves it at 0. Point 3 follows an unlifted point
// and takes the lift unasked. The end check then objects to the lift on point 1, and Cancel clears
// it, which leaves 0, 0, 1.
TEST_F(DriveCurves, LocalLiftOnConsecutivePointsAsksAndOnTheFirstPointWarnsAtTheEnd) {
  ui.set("Local Lift at End", "on").set("Geometry Type", "Point");
  ui.point(1, 0, 0).point(2, 0, 0).answer("Cancel");  // not set on the second
  ui.point(3, 0, 0);                                   // the previous has none: no question
  ui.point(3, 0, 0);                                   // ends
  ui.ok().answer("Cancel");                            // the end check: Cancel clears the first point's lift
  EXPECT_EQ(UI_CURVE_select_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(lifts(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(RING_count(list()), 3);
  const auto w = warnings();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], (std::vector<std::string>{"Local Lift at End has been set to the previous geometry.",
                                            "Cutting tool path shall skip this drive point if it is",
                                            "also set Local Lift at End. Are you sure to set it?", "",
                                            "Click OK for setting it or click Cancel for not setting it."}));
  EXPECT_EQ(w[1], (std::vector<std::string>{"Local Lift should not be set at the FIRST drive point,",
                                            "Otherwise, the cutting tool path shall skip this point.", "",
                                            "Click OK for setting it or click Cancel for not setting it."}));
}

TEST_F(DriveCurves, TheEndCheckWarnsAboutSkippedDrivePoints) {
  // The points get names because make_items looks its entities up by name.
  const tag_t p1 = host::geom::create_point({1, 0, 0}, "P1");
  const tag_t p2 = host::geom::create_point({2, 0, 0}, "P2");
  (void)p1, (void)p2;
  const std::vector<std::string> last = {"Local Lift has been set at the previous drive item,",
                                         "the cutting tool path shall skip the LAST drive point."};
  const std::vector<std::string> twice = {"Local Lift should not be set at two consecutive drive points.",
                                          "Otherwise, the tool path will skip the second point."};
  // The four-item case brings the message twice though it holds one pair of points. RIM_EDGE_1 and
  // P1 are neighbours with lift, and so are P1 and P2, so a lifted curve ahead of a lifted point
  // counts too.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, bool>> items;
    std::vector<std::vector<std::string>> expected;
  } cases[] = {
      {"a curve with lift before the last point", {{"RIM_EDGE_1", true}, {"P1", false}}, {last}},
      {"two points with lift in the middle", {{"RIM_EDGE_1", true}, {"P1", true}, {"P2", true}, {"RIM_EDGE_2", false}},
       {twice, twice}},
      {"lift before a curve only", {{"P1", false}, {"RIM_EDGE_1", true}, {"RIM_EDGE_2", false}}, {}},
      {"curves alone", {{"RIM_EDGE_1", true}, {"RIM_EDGE_2", true}}, {}},
  };
  for (const auto& c : cases) {
    // Empties the list but keeps its header, so make_items can fill the same list again for the
    // next case.
    CAMGEOM_delete_list(list());
    // Messages pile up over the cases, so the comparison starts at the number already logged
    // before this case.
    const std::size_t before = ui.messages().size();
    make_items(c.items);
    UI_CURVE_data_s record;
    // The check is called without a dialog and reaches the list through the method in the record,
    // so that field must be set first.
    record.method = method.get();
    UI_CURVE_check_drive_points(&record);
    std::vector<std::vector<std::string>> shown;
    for (std::size_t i = before; i < ui.messages().size(); ++i) shown.push_back(ui.messages()[i].lines);
    EXPECT_EQ(shown, c.expected) << c.what;
  }
}

// Starts with three curves without lift. The base constructor has run by then, so the pool and the
// method's list are ready for make_items.
class EditCurves : public DriveCurves {
 protected:
  EditCurves() { make_items({{"RIM_EDGE_1", false}, {"RIM_EDGE_2", false}, {"RIM_EDGE_3", false}}); }
};

// Moving to another item stores the current one, and Cancel drops just the changes made since the
// last move. The visits are 1, 2, 3, 1, 3: the first item keeps its lift and the third its feed,
// but the lift set on the last visit is lost.
TEST_F(EditCurves, NextWrapsAndCancelKeepsOnlyWhatEarlierMovesStored) {
  ui.set("Local Lift at End", "on").press("Next");  // stored into the first item
  ui.run("second", [] { EXPECT_EQ(host::status_area(), "Edit object 2 of 3"); });
  ui.press("Next");
  // The label differs from "Custom Cut Feed Rate" in the selection dialog. The script finds
  // entries by label, so each dialog needs its own spelling.
  ui.set("Custom Cut Feedrate", "on").set("@1", "99").press("Next");  // stored into the third
  ui.run("wrapped", [] { EXPECT_EQ(host::status_area(), "Edit object 1 of 3"); });
  ui.press("Previous").set("Local Lift at End", "on").cancel();  // the third again, not stored
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_CANCEL);
  EXPECT_EQ(lifts(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(data(item(2)).custom_feed_on, 1);
  EXPECT_EQ(data(item(2)).feed, 99.0);
  const auto& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Edit Curves/Points");
  EXPECT_EQ(shown.cue, "Edit curves");
  EXPECT_EQ(shown.shown("Previous")->pixmap, "smallleftarrow");
  EXPECT_EQ(shown.shown("Action Mode")->value, "Edit");
  // Compares the first two characters, so the number of decimals shown does not matter.
  EXPECT_EQ(entry(shown, 1).value.substr(0, 2), "99") << "the item's feed is shown";
  // The first and third items were visited twice, so an arrow drawn anew on each visit would give
  // five.
  EXPECT_EQ(arrows().size(), 3u) << "each item shown once keeps one arrow";
  for (const RING_node_s* n = list()->first; n; n = n->next)
    EXPECT_FALSE(host::geom::is_highlighted(CAMGEOM_ask_item_tag(n)));
}

// An unchanged OK writes nothing: items keep their drive data as it was, and
// an item that had none gets none.
TEST_F(EditCurves, AnUnchangedOkWritesNothing) {
  // Made without make_items so that it has no drive data. The loops below stop at this node,
  // because data() cannot be used on it.
  RING_node_s* bare = CAMGEOM_create_item(list(), find_by_name("STEP_EDGE_1"));
  CAMGEOM_ask_item(bare)->kind = 1;
  std::vector<CUTAPP_data_s> before;
  // Copies the records by value. A reference would show later changes and the comparison could
  // never fail.
  for (const RING_node_s* n = list()->first; n != bare; n = n->next) before.push_back(data(n));
  ui.press("Next").press("Next").press("Next").ok();  // every item shown, none changed
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(RING_ask_node_app_data(bare, CUTAPP_APP_KIND), nullptr) << "no drive data made for the bare item";
  std::size_t i = 0;
  for (const RING_node_s* n = list()->first; n != bare; n = n->next, ++i) {
    const CUTAPP_data_s& now = data(n);
    EXPECT_EQ(std::tie(now.custom_feed_on, now.feed, now.feed_unit, now.local_lift, now.flag, now.direction),
              std::tie(before[i].custom_feed_on, before[i].feed, before[i].feed_unit, before[i].local_lift,
                       before[i].flag, before[i].direction));
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2", "RIM_EDGE_3", "STEP_EDGE_1"}));
}

TEST_F(EditCurves, ChangeDirectionAndRemoveChangeItemsInPlace) {
  // The direction changes on the first item, two moves lead to the third, and removing that one
  // wraps round to the first because nothing follows it.
  ui.press("Change Direction").press("Next").press("Next").press("Remove");
  ui.run("the first after removing the last", [] { EXPECT_EQ(host::status_area(), "Edit object 1 of 2"); });
  ui.ok();
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2"}));
  EXPECT_EQ(directions(), (std::vector<int>{1, 0}));

  // Removing every item ends the dialog with the last answer.
  ui.press("Remove").press("Remove");
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), 7);
  EXPECT_EQ(RING_count(list()), 0);
}

// Choosing Append opens the selection dialog, whose OK or Cancel leads back to editing. Two picks
// make 3 + 2 = 5 items, and a cancelled append leaves the count at 5 and reports that nothing was
// added.
TEST_F(EditCurves, AppendAddsTheNewSelectionAndCountsIt) {
  ui.set("Action Mode", "Append").pick("STEP_EDGE_1").pick("STEP_EDGE_2").ok();
  ui.run("appended", [] { EXPECT_EQ(host::status_area(), "Edit object 1 of 5,  2 objects appended"); });
  ui.set("Action Mode", "Append").cancel();
  ui.run("none appended", [] { EXPECT_EQ(host::status_area(), "Edit object 1 of 5,  No object appended"); });
  ui.ok();
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_OK);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2", "RIM_EDGE_3", "STEP_EDGE_1", "STEP_EDGE_2"}));
  // Appending must leave the drive method in mode 0, since the mode affects later checks on the
  // list.
  EXPECT_EQ(DPMCV_ask_mode(method.get()), 0);
}

// Both runs end the edit dialog with the same answer, whether or not the list changed, so a caller
// has to look at the list to tell them apart. The OK in each script belongs to the selection
// dialog that Reselect All opens.
TEST_F(EditCurves, ReselectAllAnswers8AndKeepsTheOldListUnlessTheNewOneHasItems) {
  ui.press("Reselect All").ok();  // the selection ends at once: nothing new
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_RESELECTED);
  EXPECT_EQ(names(), (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2", "RIM_EDGE_3"}));

  ui.press("Reselect All").pick("STEP_EDGE_2").ok();
  EXPECT_EQ(UI_CURVE_edit_curve(method.get()), UI_CURVE_ANSWER_RESELECTED);
  EXPECT_EQ(names(), (std::vector<std::string>{"STEP_EDGE_2"}));
  EXPECT_EQ(arrows().size(), 1u) << "the arrows of the list given up are erased";
}

}  // namespace curve_tests
