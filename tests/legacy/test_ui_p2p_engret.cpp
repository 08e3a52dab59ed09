// The point-to-point engage and retract methods through the scripted toolkit:
// the overview's words and the method menu's defaults for every stored
// method (those the milling menus leave too), "Set to None", which items are
// rebuilt, each method's input and the help contexts around them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/plane.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "legacy/ui_p2p_engret.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// pti060 opens with an overview of both groups and leads from there to a method menu for either. A
// test presets the millgp common block, queues the answers, calls pti060 and checks the block and
// the dialogs recorded since startCase. Nothing is passed in but the answer, so the block is where
// the methods and their input are found again.
class P2pEngageRetract : public legacy_test::LegacyTest {
 protected:
  static std::vector<std::string> shownLabels(const host::DialogRecord& d) {
    std::vector<std::string> out;
    for (const auto& e : d.at_show)
      if (!e.label.empty()) out.push_back(e.label);
    return out;
  }
  void startCase() { first_ = ui.dialogs().size(); }
  std::vector<const host::DialogRecord*> dialogsTitled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = first_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == title) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  // The overview's two items each time it was shown.
  std::vector<std::vector<std::string>> overviews() const {
    // The label at 0 is the engage line and the one at 1 the retract line. One row per showing
    // lets a test tell what a rebuilt overview says from what the first one said.
    std::vector<std::vector<std::string>> out;
    for (const auto* d : dialogsTitled("Specify Engage/Retract")) {
      const std::vector<std::string> labels = shownLabels(*d);
      out.push_back({labels.at(0), labels.at(1)});
    }
    return out;
  }
  std::size_t first_ = 0;
};

// Returns a reference into the common block, so a write here is what pti060 reads. Any number but
// 1 gives the retract group; with 1 and 2, group(3 - which) is the other one.
millgp_move_s& group(int which) { return which == 1 ? millgp().engage : millgp().retract; }

TEST_F(P2pEngageRetract, EveryStoredMethodIsShownSafely) {
  struct Case {
    int method;
    const char* word;            // in the overview
    const char* default_choice;  // of the method menu (the point item by group)
  };
  // The overview has words for 3, 4 and 8, but the method menu has no items for them, so its
  // default falls back to "none", as it does for 5, -1 and 99. The small "none" tells these from
  // method 0, whose default is the item "None".
  const Case cases[] = {
      {0, "None", "None"},
      {1, "Vector", "Vector"},
      {2, "Vector/Plane", "Vector/Plane"},
      {6, "Tool Axis/Dist", "Tool Axis/Distance"},
      {7, "Point", "point"},
      // Left by the milling engage menus, which store into the same fields.
      {3, "Angle,Angle,Plane", "none"},
      {4, "Angle,Angle,Dist", "none"},
      {5, "Unknown", "none"},
      {8, "Automatic", "none"},
      {-1, "Unknown", "none"},
      {99, "Unknown", "none"},
  };
  for (int which : {1, 2}) {
    // Engage carries an extra blank so that both heads are ten characters wide.
    const std::string head = which == 1 ? "Engage  - " : "Retract - ";
    const std::string point_item = which == 1 ? "From a Point" : "To a Point";
    for (const Case& c : cases) {
      SCOPED_TRACE(head + std::to_string(c.method));
      startCase();
      millgp() = {};
      group(which).method = c.method;
      group(3 - which).method = 1;
      // Opens the group's method menu, leaves it by Back and cancels the overview, which accounts
      // for the two overviews and the one menu counted below.
      ui.script("entry " + std::to_string(which) + "\nback\ncancel");
      int answer = 0;
      pti060(&answer);
      EXPECT_EQ(answer, 2);
      EXPECT_EQ(group(which).method, c.method) << "Back keeps the method";
      const auto shown = overviews();
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[0][which - 1], head + c.word);
      // 2 - which is the other group's place: 1 when engage is tested, 0 when retract is. That
      // group was set to method 1 and must read Vector whatever the tested one holds.
      EXPECT_EQ(shown[0][2 - which], which == 1 ? "Retract - Vector" : "Engage  - Vector");
      const auto menus = dialogsTitled(which == 1 ? "Specify Engage Method " : "Specify Retract Method");
      ASSERT_EQ(menus.size(), 1u);
      const std::string expected_default = std::string(c.default_choice) == "point" ? point_item : c.default_choice;
      EXPECT_THAT(shownLabels(*menus[0]), ElementsAre("None", "Vector", "Vector/Plane", "Tool Axis/Distance",
                                                      point_item, "Default: " + expected_default));
    }
  }
}

TEST_F(P2pEngageRetract, OverviewAnswersAndSetToNone) {
  struct Case {
    const char* steps;
    int answer;
    int engage;  // methods after the call
    int retract;
    std::vector<std::vector<std::string>> shown;
  };
  const std::vector<std::string> before = {"Engage  - Vector", "Retract - Tool Axis/Dist"};
  const std::vector<std::string> none = {"Engage  - None", "Retract - None"};
  // The alt step writes 0 into both groups at once and shows the overview again, and leaving by
  // Back afterwards does not bring 1 and 6 back. Cancel in a method menu ends the whole call with
  // 2, while Back there leads to a second showing of the overview.
  const Case cases[] = {
      {"ok", 3, 1, 6, {before}},
      {"back", 1, 1, 6, {before}},
      {"cancel", 2, 1, 6, {before}},
      {"alt\nok", 3, 0, 0, {before, none}},
      {"alt\nback", 1, 0, 0, {before, none}},
      {"entry 1\ncancel", 2, 1, 6, {before}},
      {"entry 2\nback\nok", 3, 1, 6, {before, before}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    startCase();
    millgp() = {};
    millgp().engage.method = 1;
    millgp().retract.method = 6;
    ui.script(c.steps);
    int answer = 0;
    pti060(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(millgp().engage.method, c.engage);
    EXPECT_EQ(millgp().retract.method, c.retract);
    EXPECT_EQ(overviews(), c.shown);
    const host::DialogRecord& first = *dialogsTitled("Specify Engage/Retract").front();
    EXPECT_THAT(first.help_stack, ElementsAre("CAM_GSSM_Engret", "gt151"));
    EXPECT_EQ(first.menu_flags, 2);
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// Accepting the engage method rebuilds both items; the retract method only
// its own. (The other group is changed behind the menu's back to tell.)
TEST_F(P2pEngageRetract, AcceptedMethodRebuildsItsItems) {
  struct Case {
    int which;
    std::vector<std::string> after;  // the overview after the method was accepted
  };
  const Case cases[] = {
      {1, {"Engage  - None", "Retract - Point"}},
      {2, {"Engage  - Vector", "Retract - None"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    startCase();
    millgp() = {};
    millgp().engage.method = 1;
    millgp().retract.method = 1;
    ui.entry(std::to_string(c.which));
    // Queued between the two entries, so it runs while the method menu is open and sets the other
    // group to 7. With engage accepted the new overview reads "Retract - Point"; with retract
    // accepted the engage line still says "Vector", though the block holds 7.
    ui.run("the other group changes", [&] { group(3 - c.which).method = 7; });
    ui.entry("None").ok();
    int answer = 0;
    pti060(&answer);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(group(c.which).method, 0);
    const auto shown = overviews();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], c.after);
  }
}

TEST_F(P2pEngageRetract, MethodInputs) {
  struct Case {
    const char* name;
    int which;
    const char* steps;  // from the method menu on, then the overview's answer
    int answer;
    int method;
    std::vector<double> vector;
    double distance;
    std::vector<double> point;
    int distance_entries;  // "Tool Axis/Distance" entries shown
  };
  const std::vector<double> v0 = {0, 0, 1}, p0 = {4, 4, 4};
  // The Vector method stores direction times distance in the vector, 1 0 0 times 5 giving {5, 0,
  // 0}, and leaves the distance field at 2. The group starts with method 6, so a 6 in the result
  // means that no other method was accepted. Leaving the Tool Axis/Distance entry by Back keeps
  // the typed 8 in the distance; the two answers after it close the menu and the overview.
  const Case cases[] = {
      {"none", 1, "entry None\nok", 3, 0, v0, 2, p0, 0},
      {"vector", 1, "entry Vector\nvector 1 0 0\nset Distance 5\nok\nok", 3, 1, {5, 0, 0}, 2, p0, 0},
      {"vector, back at the direction", 1, "entry 2\nback\nback\nok", 3, 6, v0, 2, p0, 0},
      {"vector, back at the distance, then a point",
       2,
       "entry 2\nvector 1 0 0\nset Distance 5\nback\nback\nentry 5\npoint 1 2 3\nok",
       3,
       7,
       v0,
       2,
       {1, 2, 3},
       0},
      {"vector, cancel", 1, "entry 2\ncancel", 2, 6, v0, 2, p0, 0},
      // A distance of 0 is asked again without a word.
      {"tool axis", 1, "entry 4\nset Distance 0\nok\nset Distance 3\nok\nok", 3, 6, v0, 3, p0, 2},
      {"tool axis, back", 2, "entry 4\nset Distance 8\nback\nback\nok", 3, 6, v0, 8, p0, 1},
      {"tool axis, cancel", 1, "entry 4\ncancel", 2, 6, v0, 2, p0, 1},
      {"point", 1, "entry From a Point\npoint 1 2 3\nok", 3, 7, v0, 2, {1, 2, 3}, 0},
      {"point, ok asks again", 2, "entry 5\nok\npoint 1 2 3\nok", 3, 7, v0, 2, {1, 2, 3}, 0},
      {"point, back", 1, "entry 5\nback\nback\nok", 3, 6, v0, 2, p0, 0},
      {"point, cancel", 2, "entry 5\ncancel", 2, 6, v0, 2, p0, 0},
      {"ok on the method menu shows it again", 1, "ok\nentry 1\nok", 3, 0, v0, 2, p0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    host::geom::clear_display_log();
    millgp() = {};
    millgp_move_s& move = group(c.which);
    move.method = 6;
    move.distance = 2;
    move.vector[2] = 1;
    std::fill(std::begin(move.point), std::end(move.point), 4.0);
    ui.script("entry " + std::to_string(c.which) + "\n" + c.steps);
    const std::size_t temp_before = host::geom::temp_displays().size();
    int answer = 0;
    pti060(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_THAT(move.vector, ElementsAreArray(c.vector));
    EXPECT_EQ(move.distance, c.distance);
    EXPECT_THAT(move.point, ElementsAreArray(c.point));
    EXPECT_EQ(group(3 - c.which).method, 0) << "the other group is not touched";
    const auto entries = dialogsTitled("Tool Axis/Distance");
    EXPECT_EQ(static_cast<int>(entries.size()), c.distance_entries);
    // The contexts are nested: overview, method menu, then this entry. The gt name of an outer
    // dialog is absent while an inner one is open, so each dialog has its own gt name on top.
    for (const auto* d : entries)
      EXPECT_THAT(d->help_stack, ElementsAre("CAM_GSSM_Engret", "CAM_GSSM_Enre  ", "CAM_GSSM_Tlxd", "gt118"));
    for (const auto* d : dialogsTitled(c.which == 1 ? "Specify Engage Method " : "Specify Retract Method"))
      EXPECT_THAT(d->help_stack, ElementsAre("CAM_GSSM_Engret", "CAM_GSSM_Enre  ", "gt101"));
    EXPECT_TRUE(ui.messages().empty());
    // A point given is marked with the group's text.
    const auto& shapes = host::geom::temp_displays();
    // An accepted point adds two shapes, the marker first and the group's text after it; the 3.0
    // below is the Z of the point 1 2 3 that these cases give. The size is asserted because the
    // lines after it index into the list.
    if (c.method == 7) {
      ASSERT_EQ(shapes.size(), temp_before + 2);
      EXPECT_EQ(shapes[temp_before].kind, host::geom::TempDisplay::Kind::Markers);
      EXPECT_EQ(shapes[temp_before + 1].kind, host::geom::TempDisplay::Kind::Text);
      EXPECT_EQ(shapes[temp_before + 1].text, c.which == 1 ? " Eng" : " Ret");
      EXPECT_EQ(shapes[temp_before + 1].scale, 0.1);
      EXPECT_EQ(shapes[temp_before + 1].points.at(0).z, 3.0);
    } else {
      EXPECT_EQ(shapes.size(), temp_before);
    }
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// "Vector/Plane": the vector, then the plane; Back from the plane asks the
// vector again, not the method menu.
TEST_F(P2pEngageRetract, VectorAndPlane) {
  // Plays the user's part in the plane builder: it finds the plane's entity through the tag in the
  // builder's start data and moves it to Z 10 with its normal along +Z. The null check has to come
  // first; on failure it leaves the lambda before e is used.
  const auto plane_at = [](ZQS::OM::Object* o) {
    host::geom::Entity* e = host::geom::find(static_cast<ZQS::UICOMP::InitData*>(o)->GetObject());
    ASSERT_NE(e, nullptr);
    e->point = {0, 0, 10};
    e->vector = {0, 0, 1};
  };
  struct Case {
    const char* name;
    std::function<void()> steps;
    int answer;
    int method;
    std::vector<double> vector;
    std::vector<double> point;
    std::vector<double> plane;
    int vector_asks;  // vector constructor requests
  };
  const std::vector<double> v0 = {0, 0, 1}, p0 = {4, 4, 4}, n0 = {0, 1, 0};
  // The vector is stored as soon as it is given, before the plane is asked. Cancel or Back at the
  // plane therefore leaves {1, 0, 0} in the group while method 6, the point and the normal stay as
  // they were; method 2 appears once the plane is accepted.
  const Case cases[] = {
      {"vector and plane",
       [&] { ui.entry("1").entry("Vector/Plane").vector(1, 0, 0).builder(true, plane_at).ok(); },
       3,
       2,
       {1, 0, 0},
       {0, 0, 10},
       {0, 0, 1},
       1},
      {"the vector as it was",
       [&] { ui.entry("1").entry("3").ok().builder(true, plane_at).ok(); },
       3,
       2,
       v0,
       {0, 0, 10},
       {0, 0, 1},
       1},
      {"back from the plane asks the vector again",
       [&] {
         ui.entry("1").entry("3").vector(1, 0, 0).script("builder back");
         ui.vector(0, 1, 0).builder(true, plane_at).ok();
       },
       3,
       2,
       {0, 1, 0},
       {0, 0, 10},
       {0, 0, 1},
       2},
      {"back from the plane, then from the vector",
       [&] {
         ui.entry("1").entry("3").vector(1, 0, 0).script("builder back");
         // Back at the vector leads to the method menu and the next Back to the overview, where OK
         // ends the call with the earlier method.
         ui.back().back().ok();
       },
       3,
       6,
       {1, 0, 0},
       p0,
       n0,
       2},
      {"cancel at the plane",
       [&] { ui.entry("1").entry("3").vector(1, 0, 0).builder(false); },
       2,
       6,
       {1, 0, 0},
       p0,
       n0,
       1},
      {"cancel at the vector", [&] { ui.entry("1").entry("3").cancel(); }, 2, 6, v0, p0, n0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    millgp() = {};
    millgp_move_s& move = millgp().engage;
    move.method = 6;
    move.vector[2] = 1;
    std::fill(std::begin(move.point), std::end(move.point), 4.0);
    move.normal[1] = 1;
    const std::size_t picks_before = ui.picks().size();
    c.steps();
    int answer = 0;
    pti060(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_THAT(move.vector, ElementsAreArray(c.vector));
    EXPECT_THAT(move.point, ElementsAreArray(c.point));
    EXPECT_THAT(move.normal, ElementsAreArray(c.plane));
    int vector_asks = 0;
    // Each pick since the mark has to be a vector request, so the loop counts them while checking
    // that the cue is the menu's title, trailing blank included.
    for (std::size_t i = picks_before; i < ui.picks().size(); ++i) {
      EXPECT_EQ(ui.picks()[i].cue, "Specify Engage Method ") << "the vector is asked under the menu's title";
      ++vector_asks;
    }
    EXPECT_EQ(vector_asks, c.vector_asks);
    EXPECT_EQ(ui.pending(), 0u);
  }
}

}  // namespace
