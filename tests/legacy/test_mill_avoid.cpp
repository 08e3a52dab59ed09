// "Mill Avoidance Control" and its plane menus through the scripted toolkit:
// what is loaded from the operation, the items shown, the attributes each
// sub-menu writes back, the plane dialogs and plane menus, Redisplay, and
// the caller's undo mark taking everything back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/cam/geometry_display.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/geom/xform.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "host/om/object_model.hpp"
#include "legacy/ui_mill_avoid.hpp"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using host::geom::Vec3;

// Runs the mill avoidance menu, um1020, and the plane menu, um_plane_menu, on operations built in
// the tests, and checks the common blocks loaded, the dialogs shown and the attributes written
// back. start notes how long the dialog, message and temporary display logs are, and the readers
// titled, messages, texts and shapes begin there. Attributes go by number: an int holds an item's
// status and a tag its point, direction or plane. Redisplay clears the temporary displays, so a
// test with older ones sets temps_ to 0 before reading.
std::vector<double> v3(const double* p) { return {p[0], p[1], p[2]}; }

class MillAvoid : public legacy_test::LegacyTest {
 protected:
  MillAvoid() {
    // The common blocks are global and keep their contents between tests, so they are emptied
    // before each one.
    globap() = {};
    millgp() = {};
  }
  // Steps queued here must end the avoidance menu as well as any sub-menu, since um1020 returns
  // only then and no step may be left over.
  void run(const std::string& steps, PARAM& op) {
    start();
    ui.script(steps);
    const tag_t tag = op.GetTag();
    um1020(&tag);
    EXPECT_EQ(ui.pending(), 0u);
  }
  // Kept apart from run for tests that queue builder callbacks and call um1020 or um_plane_menu
  // themselves. It must come before that call.
  void start() {
    dialogs_ = ui.dialogs().size();
    messages_ = ui.messages().size();
    temps_ = host::geom::temp_displays().size();
  }
  // The title has to match exactly, blanks included: the status word is padded to eight characters
  // in titles such as "Clearance Plane - Active  ", but not in "From Point - None".
  std::vector<const host::DialogRecord*> titled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = dialogs_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == title) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  static std::vector<std::string> labels(const host::DialogRecord& d) {
    std::vector<std::string> out;
    // Empty labels and the line naming the default item are dropped, so the positions in the
    // result are those of the menu's own lines.
    for (const auto& e : d.at_show)
      if (!e.label.empty() && e.label.rfind("Default: ", 0) != 0) out.push_back(e.label);
    return out;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    // Keeps the first line of a message only; at(0) throws for a message without lines.
    for (std::size_t i = messages_; i < ui.messages().size(); ++i) out.push_back(ui.messages()[i].lines.at(0));
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    const auto& shapes = host::geom::temp_displays();
    // Yields nothing when the displays have been cleared to fewer than temps_, which is why tests
    // reset temps_ after a Redisplay.
    for (std::size_t i = temps_; i < shapes.size(); ++i)
      if (shapes[i].kind == host::geom::TempDisplay::Kind::Text) out.push_back(shapes[i].text);
    return out;
  }
  std::size_t shapes(host::geom::TempDisplay::Kind kind) const {
    std::size_t n = 0;
    const auto& all = host::geom::temp_displays();
    for (std::size_t i = temps_; i < all.size(); ++i)
      if (all[i].kind == kind) ++n;
    return n;
  }
  // An operation with every avoidance item defined and active.
  void defineAll(PARAM& op) {
    // Status and tag go in pairs: 27 and 1205 From, 47 and 1203 Start, 32 and 1204 Return, 34 and
    // 1206 Gohome, 220 and 1200 clearance plane, 226 and 1201 lower limit plane. Tests switch an
    // item off by its status alone, leaving the tag in place.
    op.set_int(27, 1);
    op.set_tag(1205, host::geom::create_point({1, 1, 1}));
    op.set_int(47, 1);
    op.set_tag(1203, host::geom::create_point({2, 2, 2}));
    op.set_int(32, 1);
    op.set_tag(1204, host::geom::create_point({3, 3, 3}));
    op.set_int(34, 1);
    op.set_tag(1206, host::geom::create_point({4, 4, 4}));
    op.set_int(220, 1);
    op.set_tag(1200, host::geom::create_plane({0, 0, 50}, {0, 0, 1}));
    op.set_int(226, 1);
    op.set_tag(1201, host::geom::create_plane({0, 0, -5}, {0, 0, 1}));
  }

  // The two differ in their class, which decides whether the menu has a lower limit plane item.
  ZQS::PARAM cavity{"CAVITY_MILL", CAM_CLASS_PMOP_CV};
  ZQS::PARAM plunge{"PLUNGE_MILLING", CAM_CLASS_PMOP_VL};
  std::size_t dialogs_ = 0, messages_ = 0, temps_ = 0;
};

TEST_F(MillAvoid, LoadsTheOperationAndShowsItsItems) {
  const tag_t from = host::geom::create_point({1, 2, 3});
  const tag_t ret = host::geom::create_point({7, 7, 7});
  const tag_t gohome = host::geom::create_point({9, 9, 9});
  cavity.set_int(27, 1);
  cavity.set_tag(1205, from);
  cavity.set_int(47, 1);  // active without a point: nothing to load
  cavity.set_int(32, 2);  // inactive: its point is not loaded
  cavity.set_tag(1204, ret);
  // Gohome status 3 is shown as Active, although the word list ends at Inactive for 2, and its
  // point is loaded.
  cavity.set_int(34, 3);
  cavity.set_tag(1206, gohome);
  // 36 is the status of the Gohome axis in 1216. The From axis uses 29 with 1215.
  cavity.set_int(36, 1);
  cavity.set_tag(1216, host::geom::create_direction({}, {0, 1, 0}));
  cavity.set_tag(1215, host::geom::create_direction({}, {1, 0, 0}));
  cavity.set_int(29, 1);
  cavity.set_int(45, 3);
  cavity.set_int(30, 2);
  cavity.set_int(33, 1);
  cavity.set_int(220, 2);  // an inactive clearance plane is not loaded
  cavity.set_tag(1200, host::geom::create_plane({0, 0, 50}, {0, 0, 1}));
  // The use of the plane is loaded as option 4 even though the inactive plane itself is not.
  cavity.set_int(221, 4);
  cavity.set_int(226, 2);  // an inactive lower limit plane is
  cavity.set_tag(1201, host::geom::create_plane({0, 0, -5}, {0, 1, 0}));
  cavity.set_int(229, 2);
  globat().cancel = 1;  // cleared on entry
  globap().start_point[0] = 55;  // left by another operation
  run("ok", cavity);
  const globap_s& g = globap();
  const millgp_s& m = millgp();
  EXPECT_EQ(g.from_status, 1);
  EXPECT_THAT(v3(g.from_point), ElementsAre(1, 2, 3));
  EXPECT_EQ(g.start_status, 1);
  // The 55 is gone: a point that is not loaded is set to the undefined value, so nothing carries
  // over from the operation edited before.
  EXPECT_EQ(g.start_point[0], LEGACY_UNDEFINED);
  EXPECT_EQ(g.return_status, 2);
  EXPECT_EQ(g.return_point[0], LEGACY_UNDEFINED);
  EXPECT_EQ(g.gohome_status, 3);
  EXPECT_THAT(v3(g.gohome_point), ElementsAre(9, 9, 9));
  EXPECT_EQ(g.gohome_axis_status, 1);
  EXPECT_THAT(v3(g.gohome_axis), ElementsAre(0, 1, 0));
  EXPECT_THAT(v3(g.from_axis), ElementsAre(1, 0, 0));
  EXPECT_EQ(g.from_axis_status, 1);
  EXPECT_EQ(g.start_method, 3);
  EXPECT_EQ(g.return_method, 2);
  EXPECT_EQ(m.return_axis_option, 1);
  EXPECT_EQ(m.clearance_plane.status, 2);
  EXPECT_EQ(m.clearance_plane.point[2], LEGACY_UNDEFINED);
  EXPECT_EQ(m.clearance_plane.option, 4);
  EXPECT_EQ(m.lower_limit_plane.status, 2);
  EXPECT_THAT(v3(m.lower_limit_plane.point), ElementsAre(0, 0, -5));
  EXPECT_THAT(v3(m.lower_limit_plane.normal), ElementsAre(0, 1, 0));
  EXPECT_EQ(m.lower_limit_plane.option, 2);
  EXPECT_EQ(globat().cancel, 0) << "OK leaves the flag cleared";

  const auto menus = titled("Mill Avoidance Control");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]->menu_flags, 0x8000);
  EXPECT_THAT(menus[0]->help_stack, ElementsAre("CAM_Avoidence", "gt151"));
  EXPECT_THAT(labels(*menus[0]),
              ElementsAre("From Point          - Active", "Start Point         - Active",
                          "Return Point        - Inactive", "Gohome Point        - Active",
                          "Clearance Plane     - Inactive", "Lower Limit Plane   - Inactive",
                          "Redisplay Avoidance Geometry"));
}

// Stored statuses outside "None*Active*Inactive" show no word; nothing is
// loaded for them and Redisplay draws nothing of them.
TEST_F(MillAvoid, StatusesOutsideTheirListShowNoWord) {
  // All points and planes exist here, so whatever stays undefined below does so because of its
  // status and not for want of geometry.
  defineAll(cavity);
  for (int index : {27, 47, 32}) cavity.set_int(index, 9);
  // Below the list, where the others are above it; both sides must give a blank word.
  cavity.set_int(34, -1);
  cavity.set_int(220, 5);
  cavity.set_int(226, 3);
  // The seventh item is the redisplay, because a cavity milling menu also has the lower limit
  // plane as its sixth.
  run("entry 7\nok", cavity);
  const auto menus = titled("Mill Avoidance Control");
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_THAT(labels(*menus[0]),
              ElementsAre("From Point          -", "Start Point         -", "Return Point        -",
                          "Gohome Point        -", "Clearance Plane     -", "Lower Limit Plane   -",
                          "Redisplay Avoidance Geometry"));
  EXPECT_EQ(globap().from_point[0], LEGACY_UNDEFINED);
  EXPECT_EQ(millgp().lower_limit_plane.point[2], LEGACY_UNDEFINED);
  temps_ = 0;
  EXPECT_TRUE(texts().empty());
}

// Plunge milling has no lower limit plane item: its sixth item redisplays.
TEST_F(MillAvoid, PlungeMillingHasSixItems) {
  defineAll(plunge);
  run("entry 6\nok", plunge);
  const auto menus = titled("Mill Avoidance Control");
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_THAT(labels(*menus[0]), ElementsAre("From Point          - Active", "Start Point         - Active",
                                             "Return Point        - Active", "Gohome Point        - Active",
                                             "Clearance Plane     - Active", "Redisplay Avoidance Geometry"));
  // The lower limit plane is drawn although plunge milling offers no item for it: redisplay goes
  // by what the operation holds, not by the items shown.
  EXPECT_THAT(texts(), ElementsAre(" FR", " ST", " RT", " GH", " CLP", " LLP"));

  defineAll(cavity);
  // For cavity milling the same number opens the lower limit plane menu, so one more answer is
  // needed to come back, and nothing new is drawn.
  run("entry 6\nback\nok", cavity);
  EXPECT_EQ(titled("Lower Limit Plane - Active  ").size(), 1u);
  EXPECT_TRUE(texts().empty());
}

// Redisplay draws every active item; an inactive clearance plane is not
// drawn, an inactive lower limit plane is; Gohome at the From point draws
// the From marker without its text.
TEST_F(MillAvoid, RedisplayDrawsTheActiveItems) {
  struct Case {
    const char* name;
    std::function<void(PARAM&)> change;
    std::vector<std::string> texts;
    std::size_t planes;
  };
  const Case cases[] = {
      {"all", [](PARAM&) {}, {" FR", " ST", " RT", " GH", " CLP", " LLP"}, 2},
      {"inactive points and planes",
       [](PARAM& op) {
         // Status 2 for all six: just the lower limit plane is left, since it is loaded and drawn
         // while inactive.
         for (int index : {27, 47, 32, 34, 220, 226}) op.set_int(index, 2);
       },
       {" LLP"},
       1},
      {"gohome at the from point",
       [](PARAM& op) {
         // Status 3 is Gohome at the From point, which changes the text to " FR=GH".
         op.set_int(34, 3);
         // Status 0 removes the lower limit plane, which an inactive status of 2 would not.
         op.set_int(226, 0);
       },
       {" ST", " RT", " FR=GH", " CLP"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQS::PARAM op("CAVITY", CAM_CLASS_PMOP_CV);
    defineAll(op);
    c.change(op);
    run("entry Redisplay Avoidance Geometry\nok", op);
    temps_ = 0;  // Redisplay clears the temporary display first: all there is, it drew
    EXPECT_EQ(texts(), c.texts);
    EXPECT_EQ(shapes(host::geom::TempDisplay::Kind::ClipPlanes), c.planes);
    // Texts less planes gives the points, plus one for the From marker that has no text of its
    // own. For the three cases: 6 - 2 = 4, 1 - 1 = 0 and 4 - 1 + 1 = 4.
    const std::size_t points = c.texts.size() - c.planes + (std::string(c.name) == "gohome at the from point");
    EXPECT_EQ(shapes(host::geom::TempDisplay::Kind::Markers), points);
  }
}

struct WriteCase {
  const char* name;
  std::function<void(PARAM&)> before;
  const char* steps;
  std::vector<std::pair<int, int>> ints;  // attributes after the menu
  // Compared as set or not set, because the tag of geometry made during the run is not known
  // beforehand.
  std::vector<std::pair<int, bool>> tags;  // tag attributes: set (not 0) or 0
  int cancel;
  // 2 when the sub-menu returned to the avoidance menu, 1 when a cancel ended both or no sub-menu
  // was opened.
  int menus;  // avoidance menus shown
};

// The attributes each sub-menu writes as it returns.
TEST_F(MillAvoid, SubMenusWriteTheirAttributes) {
  const auto none = [](PARAM&) {};
  // In the steps the first ok or back after an entry ends the sub-menu and the last ok the
  // avoidance menu. From and Return write on Back too, whereas Gohome does not. Omit after Specify
  // leaves status 2 but keeps the point's tag, so the point can be reinstated later.
  const WriteCase cases[] = {
      {"from: back writes 27 and 29", none, "entry 1\nentry Specify\npoint 1 2 3\nentry Omit\nback\nok",
       {{27, 2}, {29, 0}}, {{1205, true}}, 0, 2},
      {"from: axis", none, "entry 1\nalt\nvector 0 0 1\nok\nok", {{29, 1}}, {{1215, true}}, 0, 2},
      {"from: cancel writes nothing", none, "entry 1\nentry Specify\npoint 1 2 3\ncancel", {{27, 0}},
       {{1205, false}}, 1, 1},
      {"start", none, "entry 2\nentry Specify\npoint 1 2 3\nok\nok", {{47, 1}, {45, 1}}, {{1203, true}}, 0, 2},
      {"return", [](PARAM& op) { op.set_int(30, 3); }, "entry 3\nentry Specify\npoint 1 2 3\nback\nok",
       {{32, 1}, {30, 3}, {33, 0}}, {{1204, true}}, 0, 2},
      {"gohome: specify and ok", none, "entry 4\nentry Specify\npoint 1 2 3\nok\nok", {{34, 1}},
       {{1206, true}}, 0, 2},
      {"gohome: back writes nothing",
       none,
       "entry 4\nentry Specify\npoint 1 2 3\nback\nok",
       {{34, 0}},
       {{1206, false}},
       0,
       2},
      {"gohome: back still clears the point of a gohome at the from point",
       [](PARAM& op) {
         // With status 3 the stored point and axis are cleared as the Gohome menu opens or ends,
         // even on Back, while the status itself stays 3.
         op.set_int(34, 3);
         op.set_tag(1206, host::geom::create_point({5, 5, 5}));
         op.set_tag(1216, host::geom::create_direction({}, {0, 0, 1}));
       },
       "entry 4\nback\nok",
       {{34, 3}},
       {{1206, false}, {1216, false}},
       0,
       2},
      {"gohome: with no parameters",
       [](PARAM& op) {
         // Choosing no parameters gives status 4 and clears the point, but the axis in 1216 stays.
         op.set_int(34, 1);
         op.set_tag(1206, host::geom::create_point({5, 5, 5}));
         op.set_tag(1216, host::geom::create_direction({}, {0, 0, 1}));
       },
       "entry 4\nentry Gohome with No Parameters\nok\nok",
       {{34, 4}},
       {{1206, false}, {1216, true}},
       0,
       2},
      {"gohome: cancel", none, "entry 4\ncancel", {{34, 0}}, {}, 1, 1},
      {"cancel", none, "cancel", {}, {}, 1, 1},
      {"back", none, "back", {}, {}, 0, 1},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new operation per case, so attributes written by one case cannot satisfy the next.
    ZQS::PARAM op("CAVITY", CAM_CLASS_PMOP_CV);
    c.before(op);
    run(c.steps, op);
    for (const auto& [index, value] : c.ints) EXPECT_EQ(op.ask_int(index), value) << index;
    for (const auto& [index, set] : c.tags) EXPECT_EQ(op.ask_tag(index) != NULL_TAG, set) << index;
    EXPECT_EQ(globat().cancel, c.cancel);
    EXPECT_EQ(titled("Mill Avoidance Control").size(), static_cast<std::size_t>(c.menus));
  }
}

// The clearance plane: the CAM plane dialog makes the plane; a dialog ended
// without OK logs its plane for deletion; Omit, Reinstate, use, the ZC line.
TEST_F(MillAvoid, ClearancePlaneMenu) {
  // The flag turns on the trace lines starting with "SO ", from which the tags of the planes are
  // read below.
  ctx().setDebugFlag("SO", true);
  // Traced: Omit is refused with a message, the first Specify makes a plane at Z 50, the second
  // ends in a cancelled dialog, and items 6 and 3 choose the use. That shows the menu twice as
  // None and three times as Active.
  run("entry 5\nentry Omit\nentry Specify\npoint 0 0 50\nvector 0 0 1\nbuilder ok\n"
      "entry Specify\npoint 0 0 60\nok\nbuilder cancel\nentry 6\nentry 3\nok\nok",
      cavity);
  EXPECT_THAT(messages(), ElementsAre("Plane Has Not Been Defined"));
  const tag_t plane = cavity.ask_tag(1200);
  ASSERT_NE(plane, NULL_TAG);
  EXPECT_EQ(cavity.ask_int(220), 1);
  EXPECT_EQ(cavity.ask_int(221), 3);
  double point[3];
  CAM_GEOMETRY_TYPE_ask_point(plane, point);
  // Still Z 50: the point at Z 60 belonged to the cancelled dialog and must not reach the
  // operation.
  EXPECT_THAT(v3(point), ElementsAre(0, 0, 50));
  ASSERT_FALSE(host::cam_geometry_displays().empty());
  EXPECT_EQ(host::cam_geometry_displays().back().geometry, plane);
  EXPECT_EQ(host::cam_geometry_displays().back().relative_size, 0.3);
  ASSERT_EQ(ui.builders().size(), 2u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::CamPlaneDialog");
  // The second dialog was given the first plane and made another, which it logged for deletion.
  std::vector<std::string> traces;
  for (const auto& line : ctx().log())
    if (line.rfind("SO ", 0) == 0) traces.push_back(line);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0], "SO plane tag of UICOMP_plane (um1027) is " + std::to_string(plane));
  // The tag is the number after the last blank of the trace line.
  const tag_t cancelled = static_cast<tag_t>(std::stoul(traces[1].substr(traces[1].rfind(' ') + 1)));
  EXPECT_NE(cancelled, plane);
  // Logging for deletion does not delete at once. The plane exists until the update runs, so the
  // order of these checks matters.
  EXPECT_TRUE(host::geom::exists(cancelled));
  UPDATE_do_update();
  EXPECT_FALSE(host::geom::exists(cancelled));
  EXPECT_TRUE(host::geom::exists(plane)) << "the plane in use is kept";

  const auto menus = titled("Clearance Plane - None    ");
  ASSERT_EQ(menus.size(), 2u) << "Omit of an undefined plane changes nothing";
  EXPECT_THAT(menus[0]->help_stack, ElementsAre("CAM_Avoidence", "CAM_Av_Clerplan", "gt151"));
  EXPECT_THAT(labels(*menus[0]), ElementsAre("Specify", "Omit", "Reinstate", "Verify", "Display",
                                             "Use at - Start & End"));
  const auto active = titled("Clearance Plane - Active  ");
  ASSERT_EQ(active.size(), 3u);
  EXPECT_THAT(labels(*active[0]), ElementsAre("Specify", "Omit", "Reinstate", "Verify", "Display",
                                              "Use at - Start & End", "ZC     - 50.0000"));
  // The third showing follows the choice of use 3, the value that attribute 221 holds at the end.
  EXPECT_THAT(labels(*active[2]), Contains("Use at - End Only"));
  const auto uses = titled("Define Use of Clr Planes");
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_THAT(uses[0]->help_stack, ElementsAre("CAM_Avoidence", "CAM_Av_Clerplan", "Ui_CAM_Startend", "gt151"));
  EXPECT_EQ(titled("Mill Avoidance Control").size(), 2u);
}

// A dialog ended without OK that gives back the plane the menu already
// handed back does not have that plane deleted.
TEST_F(MillAvoid, ThePlaneInUseIsNeverLoggedForDeletion) {
  // Filled by the first callback and read by the second while um1020 is running, so it has to
  // outlive the call; both lambdas hold it by reference.
  tag_t first = NULL_TAG;
  const auto init_data = [](ZQS::OM::Object* data) { return dynamic_cast<ZQS::UICOMP::InitData*>(data); };
  ui.script("entry 5\nentry Specify\npoint 0 0 50\nvector 0 0 1");
  ui.builder(true, [&](ZQS::OM::Object* data) { first = init_data(data)->GetObject(); });
  ui.script("entry Specify\nok\nok");
  // Ends the second dialog without OK and gives back the very plane the first one made. Logging it
  // without comparing tags would delete the plane that the operation uses.
  ui.builder(false, [&](ZQS::OM::Object* data) { init_data(data)->SetObject(first); });
  ui.script("ok\nok");
  start();
  const tag_t tag = cavity.GetTag();
  um1020(&tag);
  ASSERT_NE(first, NULL_TAG);
  EXPECT_EQ(cavity.ask_tag(1200), first);
  // Carries out the logged deletions, so a plane that still exists afterwards was not logged.
  UPDATE_do_update();
  EXPECT_TRUE(host::geom::exists(first));
}

// The ZC line only for a normal within 1e-10 of the work Z axis, either way;
// "None" for a point whose Z is undefined; the uses outside 1 to 5 show no word.
TEST_F(MillAvoid, PlaneLinesOfTheClearanceMenu) {
  struct Case {
    std::vector<double> normal;
    double z;
    int use;
    const char* use_line;
    const char* zc_line;  // "" none
  };
  // The line shows Z in the work coordinates, whose origin is at Z 10: 50 gives 40.0000 and 12.5
  // gives 2.5000. A tilt of 0.0001 is beyond the tolerance and drops the line, 5e-11 is within it.
  // Uses 0 and 6 lie just outside the range.
  const Case cases[] = {
      {{0, 0, 1}, 50, 1, "Use at - Start & End", "ZC     - 40.0000"},
      {{0, 0, -1}, 12.5, 5, "Use at - End, Min CL at Start", "ZC     - 2.5000"},
      {{0, 0.0001, 1}, 50, 2, "Use at - Start Only", ""},
      {{0, 5e-11, -1}, LEGACY_UNDEFINED, 0, "Use at -", "ZC     - None"},
      {{1, 0, 0}, 50, 6, "Use at -", ""},
  };
  host::geom::Wcs wcs;
  wcs.origin = {0, 0, 10};
  host::geom::set_work_wcs(wcs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use_line);
    start();
    // One ok is enough, since um_plane_menu is called directly and no avoidance menu waits behind
    // it.
    ui.script("ok");
    int status = 1, use = c.use, answer = -1;
    double point[3] = {1, 2, c.z};
    double normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
    const C_MSG_PTR title = legacy_test::msg("Clearance Plane - %C");
    const int kind = 1;
    tag_t plane = NULL_TAG;
    const tag_t op = cavity.GetTag();
    um_plane_menu(&title, &status, point, normal, &use, &kind, &answer, &op, &plane);
    EXPECT_EQ(answer, 0);
    const auto menus = titled("Clearance Plane - Active  ");
    ASSERT_EQ(menus.size(), 1u);
    // The ZC line comes last when present, so its absence does not move the other items.
    std::vector<std::string> expected = {"Specify", "Omit", "Reinstate", "Verify", "Display", c.use_line};
    if (*c.zc_line) expected.push_back(c.zc_line);
    EXPECT_EQ(labels(*menus[0]), expected);
  }
}

// A Cancel anywhere in a plane menu ends the avoidance menu with the cancel
// flag set; Back returns to it.
TEST_F(MillAvoid, CancelInsideAPlaneMenu) {
  struct Case {
    const char* steps;
    int cancel;
  };
  // A cancel has to pass through every open level, so one step ends the whole menu even from the
  // use or verify dialog. Each back leaves one level only, hence two of them and a final ok.
  const Case cases[] = {
      {"entry 5\ncancel", 1},
      {"entry 5\nentry Verify\ncancel", 1},
      {"entry 5\nentry 6\ncancel", 1},
      {"entry 6\ncancel", 1},
      {"entry 6\nentry Verify\nback\nback\nok", 0},
      {"entry 5\nentry 6\nback\nback\nok", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ZQS::PARAM op("CAVITY", CAM_CLASS_PMOP_CV);
    defineAll(op);
    run(c.steps, op);
    EXPECT_EQ(globat().cancel, c.cancel);
    EXPECT_EQ(titled("Mill Avoidance Control").size(), c.cancel ? 1u : 2u);
    EXPECT_EQ(op.ask_int(220), 1);
  }
}

// The lower limit plane: action cycling (two actions for type 450), Flip
// Normal to Plane, and the plane made through the interface plane dialog.
TEST_F(MillAvoid, LowerLimitPlaneMenu) {
  struct Case {
    int type;
    int action;
    std::vector<std::string> shown;  // the action line each time the menu shows
    int after;
  };
  // Type 450 has actions 0 and 1, type 110 has 0, 1 and 2, and the last steps on to 0. A value
  // outside the type's own list shows no word and also steps to 0: 7 goes to 0 and then 1, as does
  // 2 for type 450.
  const Case cases[] = {
      {450, 0, {"Action - Warning Only", "Action - Limit Point", "Action - Warning Only"}, 0},
      {110, 1, {"Action - Normal to Plane", "Action - Along Tool Axis", "Action - Warning Only"}, 0},
      {110, 7, {"Action -", "Action - Warning Only", "Action - Normal to Plane"}, 1},
      {450, 2, {"Action -", "Action - Warning Only", "Action - Limit Point"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.action);
    ZQS::PARAM op("CAVITY", CAM_CLASS_PMOP_CV);
    defineAll(op);
    op.set_int(229, c.action);
    globap().operation_type = c.type;
    // The first entry 6 opens the plane menu and the other two press its sixth item, so the action
    // line is seen three times.
    run("entry 6\nentry 6\nentry 6\nok\nok", op);
    std::vector<std::string> shown;
    // The action is the sixth line, so at(5) throws if the menu has fewer.
    for (const auto* d : titled("Lower Limit Plane - Active  ")) shown.push_back(labels(*d).at(5));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(op.ask_int(229), c.after);
  }

  // Flip: the normal reversed, a transform handed back as the plane, the normal shown.
  ZQS::PARAM op("CAVITY", CAM_CLASS_PMOP_CV);
  defineAll(op);
  // The count goes on from earlier runs, so the flip is judged by the difference.
  const int vectors_before = host::geom::display_count(host::geom::DisplayRecord::Kind::Vector);
  run("entry 6\nentry Flip Normal to Plane\nok\nok", op);
  const tag_t flipped = op.ask_tag(1201);
  // After a flip attribute 1201 no longer names a plane but a transform. Code that reads the
  // attribute has to cope with both types.
  ASSERT_EQ(RM_ask_entity_type(flipped), ENTITY_XFORM);
  EXPECT_EQ(XFORM_ask_scale(flipped), 1.0);
  EXPECT_THAT(v3(millgp().lower_limit_plane.normal), ElementsAre(0, 0, -1));
  EXPECT_EQ(op.ask_int(226), 1);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Vector) - vectors_before, 1)
      << "the flipped normal is shown";
  // Loading must give the same plane back from the transform: normal along -Z and the point still
  // at Z -5. The normal is compared with a tolerance because it is derived from the transform.
  run("ok", op);  // loaded again from the transform
  double normal[3];
  CAM_GEOMETRY_TYPE_ask_direction(flipped, normal);
  EXPECT_NEAR(normal[2], -1.0, 1e-12);
  EXPECT_NEAR(millgp().lower_limit_plane.normal[2], -1.0, 1e-12);
  EXPECT_EQ(millgp().lower_limit_plane.point[2], -5.0);

  // Flipping an undefined plane is refused.
  ZQS::PARAM bare("BARE", CAM_CLASS_PMOP_CV);
  run("entry 6\nentry Flip Normal to Plane\nok\nok", bare);
  // The refusal must leave no trace: no transform is made and the normal stays undefined.
  EXPECT_THAT(messages(), ElementsAre("Plane Has Not Been Defined"));
  EXPECT_EQ(bare.ask_tag(1201), NULL_TAG);
  EXPECT_EQ(millgp().lower_limit_plane.normal[2], LEGACY_UNDEFINED);

  // Specify: a plane through the WCS origin normal to its Z axis, edited in
  // the interface plane dialog; Cancel logs it for deletion.
  ui.script("entry 6\nentry Specify");
  // An OK with a callback that changes nothing, so the plane is accepted just as the menu proposed
  // it.
  ui.builder(true, [](ZQS::OM::Object*) {});
  ui.script("entry Specify");
  // The second dialog ends without OK, so the plane made for it has to go while the first stays in
  // use.
  ui.builder(false);
  ui.script("ok\nok");
  // The steps are queued already, but no dialog has been shown yet, so the log positions are still
  // right.
  start();
  const tag_t tag = bare.GetTag();
  um1020(&tag);
  EXPECT_EQ(bare.ask_int(226), 1);
  const tag_t made = bare.ask_tag(1201);
  ASSERT_EQ(RM_ask_entity_type(made), ENTITY_DATUM_PLANE);
  ASSERT_EQ(ui.builders().size(), 2u);
  EXPECT_EQ(ui.builders()[0].class_name, "UICOMP_plane_dialog");
  EXPECT_THAT(v3(millgp().lower_limit_plane.normal), ElementsAre(0, 0, 1));
  // Counted before the update: exactly one datum plane may disappear, the one of the cancelled
  // dialog.
  const std::size_t planes = host::geom::entities_of_type(ENTITY_DATUM_PLANE, 0).size();
  UPDATE_do_update();
  EXPECT_EQ(host::geom::entities_of_type(ENTITY_DATUM_PLANE, 0).size(), planes - 1);
  EXPECT_TRUE(host::geom::exists(made));
}

// Each sub-menu runs under its help context, inside the avoidance menu's.
TEST_F(MillAvoid, HelpContextsOfTheSubMenus) {
  // Item 5 is left out because the clearance plane test checks its contexts. Each sub-menu is
  // opened once and closed with ok, so each title must occur once.
  run("entry 1\nok\nentry 2\nok\nentry 3\nok\nentry 4\nok\nentry 6\nok\nok", cavity);
  struct Case {
    const char* title;
    // Outermost context first: the avoidance menu's, then the sub-menu's own, then the dialog's.
    std::vector<std::string> help;
  };
  const Case cases[] = {
      {"From Point - None", {"CAM_Avoidence", "CAM_Av_Frompt", "gt151"}},
      {"Start Point - None    ", {"CAM_Avoidence", "CAM_Av_Startpt", "gt151"}},
      {"Return Point - None    ", {"CAM_Avoidence", "CAM_Av_Retupt", "gt151"}},
      {"Gohome - None", {"CAM_Avoidence", "CAM_Av_Gohome", "gt151"}},
      {"Lower Limit Plane - None    ", {"CAM_Avoidence", "CAM_Loplan", "gt151"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto menus = titled(c.title);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->help_stack, c.help);
  }
}

// Undo to the caller's mark takes back every attribute the menus wrote.
TEST_F(MillAvoid, UndoToTheCallersMarkRestoresEveryAttribute) {
  defineAll(cavity);
  // The From axis that Gohome takes over below also has status 1, so this attribute keeps its
  // value though it is written.
  cavity.set_int(36, 1);
  cavity.set_tag(1216, host::geom::create_direction({}, {0, 1, 0}));
  const std::vector<int> ints = {27, 29, 30, 32, 33, 34, 36, 45, 47, 220, 221, 226, 229};
  const std::vector<int> tags = {1200, 1201, 1203, 1204, 1205, 1206, 1215, 1216};
  std::vector<int> int_before;
  std::vector<tag_t> tag_before;
  for (int i : ints) int_before.push_back(cavity.ask_int(i));
  // Asks first whether the attribute exists, since some tags have not been set yet; those count as
  // NULL_TAG.
  for (int i : tags) tag_before.push_back(cavity.has_attribute(i) ? cavity.ask_tag(i) : NULL_TAG);
  // Set after the preparation and before the menu, so that undoing takes back the menu's writes
  // and leaves the prepared values.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "operation dialog");
  globap().operation_type = 110;
  // The steps have to change every listed attribute but 36. One that they left alone would pass
  // the check after the undo without proving anything.
  run("entry 1\nentry Specify\npoint 1 2 3\nalt\nvector 1 0 0\nentry Omit\nok\n"
      "entry 2\nentry Specify\npoint 4 5 6\nentry Omit\nok\n"
      "entry 3\nalt\nentry Specify\npoint 7 8 9\nentry Omit\nok\n"
      "entry 4\nentry Use From Point\nentry Yes\nok\n"
      "entry 5\nentry 6\nentry 2\nentry Specify\npoint 0 0 70\nvector 0 0 1\nbuilder ok\nentry Omit\nok\n"
      "entry 6\nentry 6\nentry Flip Normal to Plane\nentry Omit\nok\nok",
      cavity);
  std::vector<int> unchanged;
  for (std::size_t k = 0; k < ints.size(); ++k)
    if (cavity.ask_int(ints[k]) == int_before[k]) unchanged.push_back(ints[k]);
  for (std::size_t k = 0; k < tags.size(); ++k)
    if (cavity.ask_tag(tags[k]) == tag_before[k]) unchanged.push_back(tags[k]);
  // Guards the test itself: an attribute added to the lists without a step that changes it appears
  // here.
  EXPECT_THAT(unchanged, ElementsAre(36)) << "the Gohome axis status is the From one, also 1";
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  // Compared by value for the ints and by tag for the geometry, so the operation must refer to its
  // original points and planes again and not to equal copies.
  for (std::size_t k = 0; k < ints.size(); ++k) EXPECT_EQ(cavity.ask_int(ints[k]), int_before[k]) << ints[k];
  for (std::size_t k = 0; k < tags.size(); ++k) EXPECT_EQ(cavity.ask_tag(tags[k]), tag_before[k]) << tags[k];
}

}  // namespace
