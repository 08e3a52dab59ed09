// The engage and retract menus of milling and turning operations through the
// scripted toolkit: the entries by operation type, the entry each stored
// method opens on, every method's steps and what they store, the verify
// display of every milling method, and the turning forms kept in step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "legacy/ui_engage_retract.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

constexpr double kNear = 1e-9;

class EngageRetract : public legacy_test::LegacyTest {
 protected:
  static Lines shownLabels(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (!e.label.empty()) out.push_back(e.label);
    return out;
  }
  // The values a value entry showed, by field.
  static Lines shownValues(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (!e.value.empty()) out.push_back(e.value);
    return out;
  }
  void startCase() {
    first_dialog_ = ui.dialogs().size();
    first_pick_ = ui.picks().size();
    first_message_ = ui.messages().size();
    first_temp_ = host::geom::temp_displays().size();
  }
  std::vector<const host::DialogRecord*> dialogsTitled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = first_dialog_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == title) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  // Titles of the dialogs and cues of the picks of this case, in the order of each.
  Lines titles() const {
    Lines out;
    for (std::size_t i = first_dialog_; i < ui.dialogs().size(); ++i) out.push_back(ui.dialogs()[i].title);
    return out;
  }
  Lines cues() const {
    Lines out;
    for (std::size_t i = first_pick_; i < ui.picks().size(); ++i) out.push_back(ui.picks()[i].cue);
    return out;
  }
  Lines messages() const {
    Lines out;
    for (std::size_t i = first_message_; i < ui.messages().size(); ++i) {
      std::string all;
      for (const auto& line : ui.messages()[i].lines) all += (all.empty() ? "" : "|") + line;
      out.push_back(all);
    }
    return out;
  }
  // The temporary shapes drawn in this case.
  std::vector<host::geom::TempDisplay> shapes() const {
    const auto& all = host::geom::temp_displays();
    return {all.begin() + static_cast<std::ptrdiff_t>(first_temp_), all.end()};
  }
  std::size_t first_dialog_ = 0, first_pick_ = 0, first_message_ = 0, first_temp_ = 0;
};

millgp_move_s& mill_move(int which) { return which == 1 ? millgp().engage : millgp().retract; }
lathep_move_s& turn_move(int which) { return which == 1 ? lathep().engage : lathep().retract; }

void mill_menu(int which, int* answer) { which == 1 ? um1061(answer) : um1062(answer); }
void turn_menu(int which, int* answer) { which == 1 ? um4765(answer) : um4766(answer); }

// --- Milling: the menu.

TEST_F(EngageRetract, MillingEntriesAndDefaultByTypeAndMethod) {
  const Lines full = {"None",      "Vector Only", "Vector,Plane", "Angle,Angle,Plane", "Angle,Angle,Dist",
                      "Tool Axis", "POINT",       "Automatic"};
  struct Case {
    int type;
    int method;
    int count;  // entries shown
    const char* default_entry;
  };
  const Case cases[] = {
      {100, 0, 7, "None"},
      {100, 2, 7, "Vector,Plane"},
      {100, 3, 7, "Angle,Angle,Plane"},
      {100, 4, 7, "Angle,Angle,Dist"},
      {100, 5, 7, "None"},  // not offered: the menu opens on None
      {100, 6, 7, "Tool Axis"},
      {100, 7, 7, "POINT"},
      {100, 8, 7, "none"},  // Automatic is not offered to this type
      {110, 8, 8, "Automatic"},
      {110, 5, 8, "None"},
      {250, 7, 4, "POINT"},
      {250, 1, 4, "Vector Only"},
      {250, 3, 4, "none"},  // the fourth entry is the point there
      {250, 4, 4, "none"},
      {250, 6, 4, "none"},
      {250, 5, 4, "None"},
      {100, -1, 7, "none"},
      {110, 9, 8, "none"},
      {250, 1000, 4, "none"},
  };
  for (int which : {1, 2}) {
    const std::string point = which == 1 ? "From a Point" : "To a Point";
    const std::string alternate = which == 1 ? "Verify Engage Values" : "Verify Retract Value";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "group " << which << ", type " << c.type << ", method " << c.method);
      startCase();
      millgp() = {};
      globap().operation_type = c.type;
      mill_move(which).method = c.method;
      ui.back();
      int answer = 0;
      mill_menu(which, &answer);
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(mill_move(which).method, c.method) << "Back keeps the method";
      Lines expected(full.begin(), full.begin() + c.count);
      if (c.type == 250) expected[3] = "POINT";
      for (std::string& e : expected)
        if (e == "POINT") e = point;
      expected.push_back(alternate);
      const std::string def = c.default_entry;
      expected.push_back("Default: " + (def == "POINT" ? point : def));
      const auto menus = dialogsTitled(which == 1 ? "Engage Definition" : "Retract Definition");
      ASSERT_EQ(menus.size(), 1u);
      EXPECT_EQ(shownLabels(*menus[0]), expected);
      EXPECT_EQ(menus[0]->menu_flags, 2);
      EXPECT_THAT(menus[0]->help_stack, ElementsAre(which == 1 ? "CAM_Engagetx" : "CAM_Retractta", "gt101"));
      EXPECT_EQ(ui.pending(), 0u);
    }
  }
}

// Each entry reaches its method: the answers are normalised past the method
// that is not offered, and the short menu's fourth entry is the point.
TEST_F(EngageRetract, MillingEntriesReachTheirMethods) {
  struct Case {
    int type;
    const char* steps;
    int answer;
    int method;
  };
  const Case cases[] = {
      {100, "ok", 3, 6},
      {100, "back", 1, 6},
      {100, "cancel", 2, 6},
      {100, "entry 1", 3, 0},
      {100, "entry 6\nset Distance 4\nok", 3, 6},
      {100, "entry 7\npoint 1 2 3", 3, 7},
      {110, "entry 8", 3, 8},
      {110, "entry Automatic", 3, 8},
      {250, "entry 4\npoint 1 2 3", 3, 7},
      {250, "entry 1", 3, 0},
      {250, "entry 2\nvector 1 0 0\nset Distance 2\nok", 3, 1},
  };
  for (int which : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "group " << which << ", type " << c.type << ": " << c.steps);
      startCase();
      millgp() = {};
      globap().operation_type = c.type;
      mill_move(which).method = 6;
      mill_move(which).distance = 1;
      ui.script(c.steps);
      int answer = 0;
      mill_menu(which, &answer);
      EXPECT_EQ(answer, c.answer);
      EXPECT_EQ(mill_move(which).method, c.method);
      EXPECT_EQ(mill_move(3 - which).method, 0) << "the other group is not touched";
      EXPECT_EQ(ui.pending(), 0u);
    }
  }
}

TEST_F(EngageRetract, MillingMethodSteps) {
  struct Case {
    const char* name;
    const char* steps;
    int answer;
    int method;
    std::vector<double> vector;
    std::vector<double> angles;
    double distance;
    std::vector<double> point;
    Lines titles;  // dialogs shown after the first menu
  };
  const std::vector<double> v0 = {0, 0, 2}, a0 = {10, 20}, p0 = {4, 4, 4};
  const std::string menu = "Engage Definition";
  const Case cases[] = {
      {"vector only", "entry 2\nvector 1 0 0\nset Distance 5\nok", 3, 1, {5, 0, 0}, a0, 3, p0, {"Enter Move Distance"}},
      {"vector only, back at the direction", "entry 2\nback\nback", 1, 6, v0, a0, 3, p0, {menu}},
      {"vector only, cancel at the distance",
       "entry 2\nvector 1 0 0\ncancel",
       2,
       6,
       v0,
       a0,
       3,
       p0,
       {"Enter Move Distance"}},
      // The angles are edited in place; the plane's Back asks them again.
      {"angles and plane",
       "entry 4\nset @0 30\nset @1 40\nok\npoint 0 0 9\nvector 0 0 1",
       3,
       3,
       v0,
       {30, 40},
       3,
       {0, 0, 9},
       {"Engage Angles"}},
      {"angles, back at the plane",
       "entry 4\nset @0 30\nok\nback\nset @1 45\nok\npoint 0 0 9\nvector 0 0 1",
       3,
       3,
       v0,
       {30, 45},
       3,
       {0, 0, 9},
       {"Engage Angles", "Engage Angles"}},
      {"angles, cancel at the plane keeps them",
       "entry 4\nset @0 30\nok\ncancel",
       2,
       6,
       v0,
       {30, 20},
       3,
       p0,
       {"Engage Angles"}},
      {"angles, back", "entry 4\nset @0 30\nback\nback", 1, 6, v0, {30, 20}, 3, p0, {"Engage Angles", menu}},
      // Angle,Angle,Dist works on a copy: stored only on acceptance.
      {"angles and distance",
       "entry 5\nset @0 1\nset @1 2\nset Distance 7\nok",
       3,
       4,
       v0,
       {1, 2},
       7,
       p0,
       {"Engage Angle/Angle/Distance"}},
      {"angles and distance, back",
       "entry 5\nset @0 1\nset Distance 7\nback\nback",
       1,
       6,
       v0,
       a0,
       3,
       p0,
       {"Engage Angle/Angle/Distance", menu}},
      {"angles and distance, cancel",
       "entry 5\nset Distance 7\ncancel",
       2,
       6,
       v0,
       a0,
       3,
       p0,
       {"Engage Angle/Angle/Distance"}},
      // A tool-axis distance of 0 is asked again; what was typed stays.
      {"tool axis",
       "entry 6\nset Distance 0\nok\nset Distance 8\nok",
       3,
       6,
       v0,
       a0,
       8,
       p0,
       {"Tool Axis/Distance", "Tool Axis/Distance"}},
      {"tool axis, cancel keeps the distance",
       "entry 6\nset Distance 9\ncancel",
       2,
       6,
       v0,
       a0,
       9,
       p0,
       {"Tool Axis/Distance"}},
      {"tool axis, back", "entry 6\nback\nentry 1", 3, 0, v0, a0, 3, p0, {"Tool Axis/Distance", menu}},
      {"point, ok asks again", "entry 7\nok\npoint 1 2 3", 3, 7, v0, a0, 3, {1, 2, 3}, {}},
      {"point, back", "entry 7\nback\nok", 3, 6, v0, a0, 3, p0, {menu}},
      {"point, cancel", "entry 7\ncancel", 2, 6, v0, a0, 3, p0, {}},
      {"ok keeps the method", "ok", 3, 6, v0, a0, 3, p0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    millgp() = {};
    globap().operation_type = 100;
    millgp_move_s& move = millgp().engage;
    move.method = 6;
    move.vector[2] = 2;
    move.angle[0] = 10;
    move.angle[1] = 20;
    move.distance = 3;
    std::fill(std::begin(move.point), std::end(move.point), 4.0);
    ui.script(c.steps);
    int answer = 0;
    um1061(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_THAT(move.vector, ElementsAreArray(c.vector));
    EXPECT_THAT(move.angle, ElementsAreArray(c.angles));
    EXPECT_EQ(move.distance, c.distance);
    EXPECT_THAT(move.point, ElementsAreArray(c.point));
    Lines shown = titles();
    ASSERT_FALSE(shown.empty());
    shown.erase(shown.begin());
    EXPECT_EQ(shown, c.titles);
    EXPECT_TRUE(messages().empty());
    // A point given is marked with the group's label.
    const auto drawn = shapes();
    if (c.method == 7) {
      ASSERT_EQ(drawn.size(), 2u);
      EXPECT_EQ(drawn[0].kind, host::geom::TempDisplay::Kind::Markers);
      EXPECT_EQ(drawn[1].text, " Eng");
      EXPECT_EQ(drawn[1].scale, 0.1);
      EXPECT_EQ(drawn[1].points.at(0).y, 2.0);
    } else {
      EXPECT_TRUE(drawn.empty());
    }
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// Vector,Plane: Back from the engage plane asks the vector again, Back from
// the retract plane shows the retract menu.
TEST_F(EngageRetract, MillingVectorAndPlane) {
  struct Case {
    const char* name;
    int which;
    std::function<void(host::ScriptedDriver&)> steps;
    int answer;
    int method;
    std::vector<double> vector;
    std::vector<double> point;
    Lines cues;
    int menus;  // times the menu was shown
  };
  const auto plane_at = [](host::ScriptedDriver& s) { s.point(0, 0, 10).vector(0, 0, 1); };
  const std::vector<double> v0 = {0, 0, 1}, p0 = {4, 4, 4};
  const Case cases[] = {
      {"engage",
       1,
       [&](auto& s) {
         s.entry("3").vector(1, 0, 0);
         plane_at(s);
       },
       3,
       2,
       {1, 0, 0},
       {0, 0, 10},
       {"Engage Vector", "Engage Plane", "Specify plane normal"},
       1},
      {"engage, the vector as it was",
       1,
       [&](auto& s) {
         s.entry("3").ok();
         plane_at(s);
       },
       3,
       2,
       v0,
       {0, 0, 10},
       {"Engage Vector", "Engage Plane", "Specify plane normal"},
       1},
      {"engage, back at the plane asks the vector",
       1,
       [&](auto& s) {
         s.entry("3").vector(1, 0, 0).back().vector(0, 1, 0);
         plane_at(s);
       },
       3,
       2,
       {0, 1, 0},
       {0, 0, 10},
       {"Engage Vector", "Engage Plane", "Engage Vector", "Engage Plane", "Specify plane normal"},
       1},
      {"retract, back at the plane shows the menu",
       2,
       [&](auto& s) { s.entry("3").vector(1, 0, 0).back().ok(); },
       3,
       6,
       {1, 0, 0},
       p0,
       {"Retract Vector", "Retract Plane"},
       2},
      {"engage, cancel at the plane",
       1,
       [&](auto& s) { s.entry("3").vector(1, 0, 0).cancel(); },
       2,
       6,
       {1, 0, 0},
       p0,
       {"Engage Vector", "Engage Plane"},
       1},
      {"retract, cancel at the vector",
       2,
       [&](auto& s) { s.entry("3").cancel(); },
       2,
       6,
       v0,
       p0,
       {"Retract Vector"},
       1},
      {"retract, back at the vector",
       2,
       [&](auto& s) { s.entry("3").back().cancel(); },
       2,
       6,
       v0,
       p0,
       {"Retract Vector"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    millgp() = {};
    globap().operation_type = 100;
    millgp_move_s& move = mill_move(c.which);
    move.method = 6;
    move.vector[2] = 1;
    std::fill(std::begin(move.point), std::end(move.point), 4.0);
    c.steps(ui);
    int answer = 0;
    mill_menu(c.which, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_THAT(move.vector, ElementsAreArray(c.vector));
    EXPECT_THAT(move.point, ElementsAreArray(c.point));
    if (c.method == 2) { EXPECT_THAT(move.normal, ElementsAre(0, 0, 1)); }
    EXPECT_EQ(cues(), c.cues);
    EXPECT_EQ(dialogsTitled(c.which == 1 ? "Engage Definition" : "Retract Definition").size(),
              static_cast<std::size_t>(c.menus));
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// --- Milling: the verify display.

TEST_F(EngageRetract, VerifyShowsEachMethodInWorkCoordinates) {
  struct Case {
    int method;
    const char* title;  // after "Engage " / "Retract "
    Lines labels;
    Lines values;
    int vectors;  // drawn at the work origin
    int planes;
    bool marker;
  };
  const Case cases[] = {
      {1, "Vector-DIST", {"I", "J", "K", "Dist"}, {"0", "0.6", "0.8", "5"}, 1, 0, false},
      {2,
       "Vector-PLANE",
       {"I", "J", "K", "Dist", "XC", "YC", "ZC", "I", "J", "K"},
       {"0", "0.6", "0.8", "5", "1", "2", "3", "1", "0", "0"},
       1,
       1,
       false},
      {3,
       "Angle,Angle,Plane",
       {"Angle 1", "Angle 2", "XC", "YC", "ZC", "I", "J", "K"},
       {"15", "25", "1", "2", "3", "1", "0", "0"},
       0,
       1,
       false},
      {4, "Angle,Angle,Distance", {"Angle 1", "Angle 2", "Distance"}, {"15", "25", "7"}, 0, 0, false},
      {6, "Tool Axis", {"I", "J", "K", "Distance"}, {"0", "0", "1", "7"}, 0, 0, false},
      {7, "Point", {"XC", "YC", "ZC"}, {"1", "2", "3"}, 0, 0, true},
  };
  // The work coordinate system is moved by (10, 0, 0): absolute points
  // show 10 less in X, vectors as they are.
  host::geom::Wcs wcs;
  wcs.origin = {10, 0, 0};
  host::geom::set_work_wcs(wcs);
  for (int which : {1, 2}) {
    const std::string word = which == 1 ? "Engage" : "Retract";
    for (const Case& c : cases) {
      SCOPED_TRACE(word + " " + std::to_string(c.method));
      host::geom::clear_display_log();
      startCase();
      millgp() = {};
      millgp().tool_axis[2] = 1;
      millgp_move_s& move = mill_move(which);
      move = {c.method, {15, 25}, 7, {1, 0, 0}, {11, 2, 3}, {0, 3, 4}};
      const millgp_move_s before = move;
      // What is typed into the display goes nowhere.
      ui.set(c.labels.front(), 99).ok();
      which == 1 ? um_verify_engage() : um_verify_retract();
      const auto shown = dialogsTitled(word + " " + c.title);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shownLabels(*shown[0]), c.labels);
      EXPECT_EQ(shownValues(*shown[0]), c.values);
      EXPECT_EQ(shown[0]->menu_flags, 0);
      EXPECT_EQ(std::memcmp(&move, &before, sizeof move), 0) << "the display changes nothing";
      EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Vector), c.vectors);
      int planes = 0, texts = 0;
      for (const auto& s : shapes()) {
        if (s.kind == host::geom::TempDisplay::Kind::ClipPlanes) ++planes;
        if (s.kind == host::geom::TempDisplay::Kind::Text) {
          ++texts;
          EXPECT_EQ(s.text, which == 1 ? " Eng" : " Ret");
          EXPECT_EQ(s.points.at(0).x, 11.0) << "drawn at the absolute point";
        }
      }
      EXPECT_EQ(planes, c.planes);
      EXPECT_EQ(texts, c.marker ? 1 : 0);
      EXPECT_TRUE(messages().empty());
      EXPECT_EQ(ui.pending(), 0u);
    }
  }
}

TEST_F(EngageRetract, VerifyOfMethodsWithoutValues) {
  struct Case {
    int method;
    Lines engage;  // messages shown
    Lines retract;
  };
  const Case cases[] = {
      {8, {}, {}},  // Automatic shows nothing
      {5, {"Not Implemented"}, {"Not Implemented"}},
      {0, {"No Engage Defined"}, {"No Retract Defined"}},
      {-3, {"No Engage Defined"}, {"No Retract Defined"}},
      {42, {"No Engage Defined"}, {"No Retract Defined"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    startCase();
    millgp() = {};
    millgp().engage.method = c.method;
    millgp().retract.method = c.method;
    um_verify_engage();
    EXPECT_EQ(messages(), c.engage);
    startCase();
    um_verify_retract();
    EXPECT_EQ(messages(), c.retract);
    EXPECT_TRUE(titles().empty());
  }
}

// The menu's alternate action shows the display and then the menu again.
TEST_F(EngageRetract, VerifyFromTheMenu) {
  millgp() = {};
  globap().operation_type = 100;
  millgp().retract.method = 4;
  millgp().retract.angle[0] = 12;
  ui.alt().ok().back();
  int answer = 0;
  um1062(&answer);
  EXPECT_EQ(answer, 1);
  EXPECT_THAT(titles(), ElementsAre("Retract Definition", "Retract Angle,Angle,Distance", "Retract Definition"));
  const auto shown = dialogsTitled("Retract Angle,Angle,Distance");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_THAT(shown[0]->help_stack, ElementsAre("CAM_Retractta", "gt118"));
  EXPECT_EQ(shownValues(*shown[0]).at(0), "12");
  EXPECT_EQ(ui.pending(), 0u);
}

// --- Turning.

TEST_F(EngageRetract, TurningEntriesAndDefault) {
  struct Case {
    int method;
    const char* default_entry;
  };
  const Case cases[] = {
      {0, "None"},     {1, "Vector"}, {2, "Angle/Distance"}, {3, "None"},  {4, "POINT"},
      {5, "Circular"}, {-1, "none"},  {6, "none"},           {99, "none"},
  };
  for (int which : {1, 2}) {
    const std::string point = which == 1 ? "From a Point" : "To a Point";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "group " << which << ", method " << c.method);
      startCase();
      lathep() = {};
      turn_move(which).method = c.method;
      ui.cancel();
      int answer = 0;
      turn_menu(which, &answer);
      EXPECT_EQ(answer, 2);
      EXPECT_EQ(turn_move(which).method, c.method);
      const auto menus = dialogsTitled(which == 1 ? "Specify Engage Method" : "Specify Retract Method");
      ASSERT_EQ(menus.size(), 1u);
      const std::string def = c.default_entry;
      EXPECT_THAT(shownLabels(*menus[0]), ElementsAre("None", "Vector", "Angle/Distance", point, "Circular",
                                                      "Default: " + (def == "POINT" ? point : def)));
      EXPECT_EQ(menus[0]->menu_flags, 0);
      EXPECT_THAT(menus[0]->help_stack, ElementsAre(which == 1 ? "CAM_Engmethod" : "CAM_Dcl_Retmeth", "gt101"));
    }
  }
}

// The value steps: the vector and the angle with distance fill each other; a
// vector of no length is no move; a circular engage keeps its method
// whatever its radius, a circular retract of angle or radius 0 becomes None.
TEST_F(EngageRetract, TurningValueSteps) {
  struct Case {
    const char* name;
    int which;
    const char* steps;
    int answer;
    int method;
    std::vector<double> vector;
    double angle, distance, circular_angle, radius;
    Lines labels;  // of the value entry
    Lines shown;   // its values when it first showed
  };
  const Lines vec_e = {"ENGAGE VEC XM", "ENGAGE VEC YM"}, ang_e = {"ENGAGE ANGLE", "ENGAGE DIST"},
              circ_e = {"ENGAGE ANGLE", "Engage Radius"};
  const Lines vec_r = {"RETRACT VEC XM", "RETRACT VEC YM"}, ang_r = {"RETRACT ANGLE", "RETRACT DIST"},
              circ_r = {"RETRACT ANGLE", "Retract Radius"};
  const Case cases[] = {
      {"vector", 1, "entry 2\nset @0 3\nset @1 4\nok", 3, 1, {3, 4}, 53.13010235415598, 5, 30, 2, vec_e, {"1", "1"}},
      {"angle and distance", 1, "entry 3\nset @0 90\nset @1 2\nok", 3, 2, {0, 2}, 90, 2, 30, 2, ang_e, {"45", "6"}},
      {"circular", 1, "entry 5\nset @0 60\nset @1 3\nok", 3, 5, {1, 1}, 45, 6, 60, 3, circ_e, {"30", "2"}},
      {"a zero vector is none", 1, "entry 2\nset @0 0\nset @1 0\nok", 3, 0, {0, 0}, 0, 0, 30, 2, vec_e, {"1", "1"}},
      {"a zero distance is none", 2, "entry 3\nset @1 0\nok", 3, 0, {0, 0}, 45, 0, 30, 2, ang_r, {"45", "6"}},
      {"circular engage of radius 0 stays circular",
       1,
       "entry 5\nset @1 0\nok",
       3,
       5,
       {1, 1},
       45,
       6,
       30,
       0,
       circ_e,
       {"30", "2"}},
      {"circular retract of radius 0 is none",
       2,
       "entry 5\nset @1 0\nok",
       3,
       0,
       {1, 1},
       45,
       6,
       30,
       0,
       circ_r,
       {"30", "2"}},
      {"circular retract of angle 0 is none",
       2,
       "entry 5\nset @0 0\nok",
       3,
       0,
       {1, 1},
       45,
       6,
       0,
       2,
       circ_r,
       {"30", "2"}},
      {"circular retract", 2, "entry 5\nset @1 4\nok", 3, 5, {1, 1}, 45, 6, 30, 4, circ_r, {"30", "2"}},
      {"retract vector",
       2,
       "entry Vector\nset @0 -2\nok",
       3,
       1,
       {-2, 1},
       153.43494882292202,
       2.23606797749979,
       30,
       2,
       vec_r,
       {"1", "1"}},
      // Back shows the method menu with the step's entry as default; the
      // step edits a copy, so what was typed before Back is gone.
      {"back, then ok runs the step again",
       1,
       "entry 3\nset @0 0\nback\nok\nset @1 8\nok",
       3,
       2,
       {5.656854249492381, 5.656854249492381},
       45,
       8,
       30,
       2,
       ang_e,
       {"45", "6"}},
      {"cancel stores nothing", 2, "entry 2\nset @0 9\ncancel", 2, 4, {1, 1}, 45, 6, 30, 2, vec_r, {"1", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    lathep() = {};
    lathep_move_s& move = turn_move(c.which);
    move = {4, 45, 6, {1, 1}, 30, 2, {7, 8, 9}};
    ui.script(c.steps);
    int answer = 0;
    turn_menu(c.which, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_NEAR(move.vector[0], c.vector[0], kNear);
    EXPECT_NEAR(move.vector[1], c.vector[1], kNear);
    EXPECT_NEAR(move.angle, c.angle, kNear);
    EXPECT_NEAR(move.distance, c.distance, kNear);
    EXPECT_EQ(move.circular_angle, c.circular_angle);
    EXPECT_EQ(move.circular_radius, c.radius);
    EXPECT_THAT(move.point, ElementsAre(7, 8, 9));
    EXPECT_EQ(turn_move(3 - c.which).method, 0) << "the other group is not touched";
    const auto entries = dialogsTitled(c.which == 1 ? "Specify Engage Values" : "Specify Retract Values");
    ASSERT_FALSE(entries.empty());
    for (const auto* entry : entries) {
      EXPECT_EQ(shownLabels(*entry), c.labels);
      EXPECT_EQ(shownValues(*entry), c.shown) << "each showing starts from the stored values";
    }
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// Each engage value step has a help context of its own; the retract steps
// have none.
TEST_F(EngageRetract, TurningValueHelp) {
  struct Case {
    int which;
    const char* entry;
    Lines help;
  };
  const Case cases[] = {
      {1, "2", {"CAM_Engmethod", "Ui_CAM_Dclengvec", "gt118"}},
      {1, "3", {"CAM_Engmethod", "Ui_CAM_Dclengang", "gt118"}},
      {1, "5", {"CAM_Engmethod", "Ui_CAM_Dclengcirc", "gt118"}},
      {2, "2", {"CAM_Dcl_Retmeth", "gt118"}},
      {2, "5", {"CAM_Dcl_Retmeth", "gt118"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.which << " " << c.entry);
    startCase();
    lathep() = {};
    // The step left by Back, the menu outside it, then OK runs the step again.
    ui.entry(c.entry).back().ok().cancel();
    int answer = 0;
    turn_menu(c.which, &answer);
    EXPECT_EQ(answer, 2);
    const Lines all = titles();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(ui.dialogs()[first_dialog_ + 1].help_stack, c.help);
    EXPECT_EQ(ui.dialogs()[first_dialog_ + 2].help_stack.size(), 2u) << "the step's help is popped when left";
    EXPECT_EQ(ui.dialogs()[first_dialog_ + 3].help_stack, c.help);
  }
}

// OK on the method menu runs the entry highlighted: the stored method's, or
// the one last chosen; with none highlighted it shows the menu again.
TEST_F(EngageRetract, TurningOkRunsTheHighlightedEntry) {
  struct Case {
    const char* name;
    int method;
    const char* steps;
    int answer;
    int stored;
    Lines titles;
  };
  const std::string menu = "Specify Engage Method";
  const Case cases[] = {
      {"none stored", 0, "ok", 3, 0, {menu}},
      {"method 3 opens on None", 3, "ok", 3, 0, {menu}},
      {"circular stored", 5, "ok\nset @1 1\nok", 3, 5, {menu, "Specify Engage Values"}},
      {"the entry last chosen",
       0,
       "entry 2\nback\nok\nset @0 1\nok",
       3,
       1,
       {menu, "Specify Engage Values", menu, "Specify Engage Values"}},
      {"nothing highlighted", 7, "ok\nentry 1", 3, 0, {menu, menu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    lathep() = {};
    lathep().engage.method = c.method;
    ui.script(c.steps);
    int answer = 0;
    um4765(&answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(lathep().engage.method, c.stored);
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// The point is stored as given and marked where it lies in the machine's X-Y plane.
TEST_F(EngageRetract, TurningPoint) {
  host::geom::Wcs machine;
  machine.origin = {0, 0, 5};
  host::set_legacy_machine_frame(machine);
  struct Case {
    const char* name;
    int which;
    const char* steps;
    int answer;
    int method;
    std::vector<double> point;
  };
  const Case cases[] = {
      {"engage", 1, "entry 4\npoint 1 2 3", 3, 4, {1, 2, 3}},
      {"retract, ok asks again", 2, "entry To a Point\nok\npoint 1 2 3", 3, 4, {1, 2, 3}},
      {"back", 1, "entry 4\nback\ncancel", 2, 1, {7, 8, 9}},
      {"cancel", 2, "entry 4\ncancel", 2, 1, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    lathep() = {};
    lathep_move_s& move = turn_move(c.which);
    move.method = 1;
    move.point[0] = 7;
    move.point[1] = 8;
    move.point[2] = 9;
    ui.script(c.steps);
    int answer = 0;
    turn_menu(c.which, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(move.method, c.method);
    EXPECT_THAT(move.point, ElementsAreArray(c.point));
    const Lines point_cue = {c.which == 1 ? "Engage Point" : "Retract Point"};
    EXPECT_EQ(cues().front(), point_cue.front());
    const auto drawn = shapes();
    if (c.method == 4) {
      ASSERT_EQ(drawn.size(), 2u);
      EXPECT_EQ(drawn[0].kind, host::geom::TempDisplay::Kind::Markers);
      EXPECT_EQ(drawn[1].text, c.which == 1 ? " Eng" : " Ret");
      const auto& at = drawn[1].points.at(0);
      EXPECT_EQ(at.x, 1.0);
      EXPECT_EQ(at.y, 2.0);
      EXPECT_EQ(at.z, 5.0) << "machine Z of 0";
    } else {
      EXPECT_TRUE(drawn.empty());
    }
    EXPECT_EQ(ui.pending(), 0u);
  }
}

}  // namespace
