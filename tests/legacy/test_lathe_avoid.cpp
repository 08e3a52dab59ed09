// The lathe avoidance menu through the scripted toolkit: its lines for the
// values in the blocks (values outside their lists among them), its answers
// and the cancel flag, the move-method menus and the clearance each method
// needs, the clearance line menu and drawing, the avoidance geometry shown,
// the point menus' results written into the turning operation (and undone
// to the caller's mark), and the check of packed pass data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "legacy/ui_lathe_avoid.hpp"
#include "sample_setup.hpp"

namespace {

using host::geom::TempDisplay;
using legacy_test::msg;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

constexpr const char* kMainTitle = "Lathe Avoidance Control";
constexpr const char* kStartMenu = "Specify Start Move Method";
constexpr const char* kReturnMenu = "Specify Return Move Method";

class LatheAvoid : public legacy_test::LegacyTest {
 protected:
  LatheAvoid() : turning(host::testing::add_sample_turning(session.setup(), session.objects())) {
    edblkp().object = turning.rough_turn_od->GetTag();
    // A view that shows 100 either side of the origin across and 75 up and down.
    host::geom::View view;
    view.scale = 10.0;
    host::geom::set_active_view(view);
  }

  PARAM* operation() { return turning.rough_turn_od; }

  // The buttons and labels a dialog showed (a menu's items and its default).
  static Lines items(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON || e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }
  // The value fields of a value entry as shown: "label=value".
  static Lines fields(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_REAL) out.push_back(e.label + "=" + e.value);
    return out;
  }
  std::vector<const host::DialogRecord*> titled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (const auto& d : ui.dialogs())
      if (d.title == title) out.push_back(&d);
    return out;
  }
  // Every message shown, its lines joined with '|'.
  Lines messages() const {
    Lines out;
    for (const auto& m : ui.messages()) {
      std::string all;
      for (const auto& line : m.lines) all += (all.empty() ? "" : "|") + line;
      out.push_back(all);
    }
    return out;
  }
  // The texts drawn in the temporary display, in order.
  static Lines texts() {
    Lines out;
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == TempDisplay::Kind::Text) out.push_back(t.text);
    return out;
  }
  static std::vector<TempDisplay> shapes(TempDisplay::Kind kind) {
    std::vector<TempDisplay> out;
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == kind) out.push_back(t);
    return out;
  }

  host::testing::SampleSession session;
  host::testing::SampleTurning turning;
};

void expect_at(const host::geom::Vec3& p, double x, double y, double z) {
  EXPECT_THAT((std::vector<double>{p.x, p.y, p.z}),
              ElementsAre(DoubleNear(x, 1e-9), DoubleNear(y, 1e-9), DoubleNear(z, 1e-9)));
}

// ---------------------------------------------------------------------------
// The main menu.

TEST_F(LatheAvoid, MainMenuLinesShowDefinedWordsOrNone) {
  struct Case {
    const char* name;
    int status;          // every point and clearance status
    int gohome;          // the Gohome status
    int start_method;
    int return_method;
    int own;
    Lines lines;
  };
  const Case cases[] = {
      {"none",
       0,
       0,
       0,
       0,
       0,
       {"From Point      - None", "Start Point     - None", "Return Point    - None", "Gohome Point    - None",
        "Radial Clear    - None", "Axial Clearance - None", "Start Move      -", "Return Move     - Use Start Method"}},
      {"active, Gohome with the From point, own return method",
       1,
       3,
       1,
       8,
       1,
       {"From Point      - Active", "Start Point     - Active", "Return Point    - Active",
        "Gohome Point    - Active", "Radial Clear    - Active", "Axial Clearance - Active", "Start Move      - Direct",
        "Return Move     - Rad->Clr Ax->Direct"}},
      {"inactive, Gohome with no parameters",
       2,
       4,
       4,
       10,
       1,
       {"From Point      - Inactive", "Start Point     - Inactive", "Return Point    - Inactive",
        "Gohome Point    - Active", "Radial Clear    - Inactive", "Axial Clearance - Inactive",
        "Start Move      - Clear Rad->Direct", "Return Move     - Radial->Clear Axial"}},
      {"values outside their lists",
       7,
       -1,
       12,
       -3,
       1,
       {"From Point      -", "Start Point     -", "Return Point    -", "Gohome Point    -", "Radial Clear    -",
        "Axial Clearance -", "Start Move      -", "Return Move     -"}},
      {"a return method not its own whatever it holds",
       1,
       1,
       9,
       99,
       5,
       {"From Point      - Active", "Start Point     - Active", "Return Point    - Active",
        "Gohome Point    - Active", "Radial Clear    - Active", "Axial Clearance - Active",
        "Start Move      - Rad->Axial->RAD", "Return Move     - Use Start Method"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    globap_s& g = globap();
    g.from_status = g.start_status = g.return_status = c.status;
    g.gohome_status = c.gohome;
    lathep().radial_clearance_status = lathep().axial_clearance_status = c.status;
    g.start_method = c.start_method;
    g.return_method = c.return_method;
    g.return_method_own = c.own;
    ui.back();
    um3020();
    const host::DialogRecord& menu = lastDialog();
    EXPECT_EQ(menu.title, kMainTitle);
    EXPECT_EQ(menu.menu_flags, 0x8000);
    EXPECT_THAT(menu.help_stack, ElementsAre("CAM_Lathe_Avoidence", "gt151"));
    Lines expected = c.lines;
    expected.insert(expected.end(), {"Redisplay Avoidance Geometry", "Relocate Params - Yes", "Default: none"});
    EXPECT_EQ(items(menu), expected);
    EXPECT_EQ(globat().cancel, 0);
  }
}

// The menu leaves clearing the cancel flag to its caller: a set flag ends it
// before it shows, and every Cancel sets it.
TEST_F(LatheAvoid, CancelFlagIsReadBeforeEachShowingAndSetOnCancel) {
  globat().cancel = 1;
  um3020();
  EXPECT_TRUE(ui.dialogs().empty()) << "a set flag ends the menu at once";
  EXPECT_EQ(globat().cancel, 1);

  struct Case {
    const char* steps;
    int cancel;
    std::size_t shown;
  };
  const Case cases[] = {
      {"back", 0, 1},
      {"ok", 0, 1},
      {"cancel", 1, 1},
      // A Cancel in a sub-menu ends the main menu too.
      {"entry 7\ncancel", 1, 1},
      {"entry 8\ncancel", 1, 1},
      {"entry 5\ncancel", 1, 1},
      {"entry 6\ncancel", 1, 1},
      // Back from a sub-menu shows the main menu again.
      {"entry 7\nback\nok", 0, 2},
      {"entry 5\nback\nok", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    globat().cancel = 0;
    const std::size_t before = titled(kMainTitle).size();
    ui.script(c.steps);
    um3020();
    EXPECT_EQ(globat().cancel, c.cancel);
    EXPECT_EQ(titled(kMainTitle).size() - before, c.shown);
  }
}

TEST_F(LatheAvoid, RelocateParamsIsToggledAndStartsAtYesEachTime) {
  ui.script("entry 10\nentry 10\nentry 10\nback");
  um3020();
  Lines shown;
  for (const auto* d : titled(kMainTitle)) shown.push_back(items(*d).at(9));
  EXPECT_EQ(shown, (Lines{"Relocate Params - Yes", "Relocate Params - No", "Relocate Params - Yes",
                          "Relocate Params - No"}));
  ui.back();
  um3020();
  EXPECT_EQ(items(lastDialog()).at(9), "Relocate Params - Yes");
}

// ---------------------------------------------------------------------------
// Move methods.

TEST_F(LatheAvoid, MethodMenusOfferSevenOrTenMethodsAndUseStartMethod) {
  const Lines seven = {"Direct",       "Radial->Axial", "Axial->Radial",   "Clear Radial->Direct",
                       "Clear Axial->Direct", "Clear Radial", "Clear Axial"};
  const Lines three = {"Radial->Clear Axial->Direct", "Radial->Axial->Radial", "Radial->Clear Axial"};
  for (int extended : {0, 1}) {
    SCOPED_TRACE(extended);
    lathep().extended_methods = extended;
    globap() = {};
    globap().start_method = 2;
    globap().return_method = 3;
    globap().return_method_own = 1;
    ui.script("entry 7\nback\nentry 8\nback\nback");
    um3020();
    const auto* start = titled(kStartMenu).back();
    EXPECT_THAT(start->help_stack, ElementsAre("CAM_Lathe_Avoidence", "CAM_Av_Lathe_Start", "gt151"));
    EXPECT_EQ(start->menu_flags, 0);
    EXPECT_EQ(items(*start), (Lines{"Direct", "Radial->Axial", "Axial->Radial", "Clear Radial->Direct",
                                    "Clear Axial->Direct", "Default: Radial->Axial"}));
    const auto* ret = titled(kReturnMenu).back();
    EXPECT_THAT(ret->help_stack, ElementsAre("CAM_Lathe_Avoidence", "CAM_Av_Lathe_Return", "gt151"));
    Lines expected = seven;
    if (extended) expected.insert(expected.end(), three.begin(), three.end());
    expected.insert(expected.end(), {"Use Start Method", "Default: Axial->Radial"});
    EXPECT_EQ(items(*ret), expected);
  }
  // The start menu's shorter list is its own: the return menu still offers all.
  lathep().extended_methods = 0;
  ui.script("entry 7\nback\nentry 8\nback\nback");
  um3020();
  EXPECT_EQ(items(*titled(kReturnMenu).back()).size(), 9u);
}

TEST_F(LatheAvoid, MethodMenuDefaults) {
  struct Case {
    int extended;
    int method;
    int own;
    const char* expected;
  };
  const Case return_cases[] = {
      {0, 3, 0, "Use Start Method"}, {1, 9, 0, "Use Start Method"}, {0, 3, 1, "Axial->Radial"},
      {1, 9, 1, "Radial->Axial->Radial"},
      // Methods the list does not offer: no default.
      {0, 9, 1, "none"}, {0, 8, 1, "none"}, {0, 10, 1, "none"}, {1, 11, 1, "none"},
      {0, 0, 1, "none"}, {1, -4, 1, "none"}, {1, 40, 1, "none"},
  };
  for (const Case& c : return_cases) {
    SCOPED_TRACE(std::to_string(c.extended) + " " + std::to_string(c.method) + " " + std::to_string(c.own));
    lathep().extended_methods = c.extended;
    globap().return_method = c.method;
    globap().return_method_own = c.own;
    ui.script("entry 8\nback\nback");
    um3020();
    EXPECT_EQ(items(*titled(kReturnMenu).back()).back(), std::string("Default: ") + c.expected);
    EXPECT_EQ(globap().return_method, c.method) << "Back changes nothing";
  }
  // The start menu offers the first five methods.
  const Case start_cases[] = {
      {1, 5, 1, "Clear Axial->Direct"}, {1, 6, 1, "none"}, {1, 0, 1, "none"}, {0, -2, 1, "none"}, {1, 12, 1, "none"},
  };
  for (const Case& c : start_cases) {
    SCOPED_TRACE("start " + std::to_string(c.method));
    lathep().extended_methods = c.extended;
    globap().start_method = c.method;
    ui.script("entry 7\nback\nback");
    um3020();
    EXPECT_EQ(items(*titled(kStartMenu).back()).back(), std::string("Default: ") + c.expected);
    EXPECT_EQ(globap().start_method, c.method) << "Back changes nothing";
  }
}

// Which methods each menu takes with which clearance lines defined, and the
// word that refuses the others (the menu then asks again).
TEST_F(LatheAvoid, MethodsNeedTheirClearanceLines) {
  const char* radial = "Radial Clearance Distance Undefined";
  const char* axial = "Axial Clearance Distance Undefined";
  struct Case {
    int item;        // 7 start, 8 return (the main menu's entries)
    int method;
    int radial;      // clearance statuses
    int axial;
    const char* refused;  // null: taken
  };
  const Case cases[] = {
      {7, 1, 0, 0, nullptr}, {7, 2, 0, 0, nullptr}, {7, 3, 0, 0, nullptr}, {7, 4, 0, 1, radial},
      {7, 4, 2, 0, nullptr}, {7, 5, 1, 0, axial},   {7, 5, 0, 1, nullptr}, {8, 1, 0, 0, nullptr},
      {8, 9, 0, 0, nullptr}, {8, 4, 0, 1, radial},  {8, 6, 0, 1, radial},  {8, 6, 1, 0, nullptr},
      {8, 5, 1, 0, axial},   {8, 7, 1, 0, axial},   {8, 8, 1, 0, axial},   {8, 10, 1, 0, axial},
      {8, 10, 0, 2, nullptr},
      // A status outside the list is no line.
      {7, 4, 7, 0, radial},  {8, 7, 0, -1, axial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.method));
    lathep().extended_methods = 1;
    lathep().radial_clearance_status = c.radial;
    lathep().axial_clearance_status = c.axial;
    globap().start_method = 3;
    globap().return_method = 2;
    globap().return_method_own = 1;
    const std::size_t messages_before = ui.messages().size();
    const std::string menu = c.item == 7 ? kStartMenu : kReturnMenu;
    const std::size_t menus_before = titled(menu).size();
    const std::string choose = "entry " + std::to_string(c.item) + "\nentry " + std::to_string(c.method) + "\n";
    ui.script(choose + (c.refused ? "back\n" : "") + "back");
    um3020();
    int& method = c.item == 7 ? globap().start_method : globap().return_method;
    if (c.refused) {
      ASSERT_EQ(ui.messages().size(), messages_before + 1);
      EXPECT_EQ(messages().back(), c.refused);
      EXPECT_EQ(titled(menu).size(), menus_before + 2) << "the method menu again";
      EXPECT_EQ(method, c.item == 7 ? 3 : 2);
    } else {
      EXPECT_EQ(ui.messages().size(), messages_before);
      EXPECT_EQ(method, c.method);
    }
  }
}

// A start method chosen while the return method is not its own is the
// return method too; an own return method stays. "Use Start Method" (answer
// 12 without extended methods, 15 with them) shares the start method again.
TEST_F(LatheAvoid, OwnAndSharedReturnMethods) {
  globap().start_method = 1;
  globap().return_method = 1;
  globap().return_method_own = 0;
  ui.script("entry 7\nentry 3\nback");
  um3020();
  EXPECT_EQ(globap().start_method, 3);
  EXPECT_EQ(globap().return_method, 3);
  EXPECT_EQ(items(lastDialog()).at(6), "Start Move      - Axial->Radial");
  EXPECT_EQ(items(lastDialog()).at(7), "Return Move     - Use Start Method");

  // An own return method, then a start method that leaves it.
  ui.script("entry 8\nentry 2\nentry 7\nentry 1\nback");
  um3020();
  EXPECT_EQ(globap().return_method, 2);
  EXPECT_EQ(globap().return_method_own, 1);
  EXPECT_EQ(globap().start_method, 1);
  EXPECT_EQ(items(lastDialog()).at(7), "Return Move     - Radial->Axial");

  struct Case {
    int extended;
    int use_start_entry;
  };
  for (const Case& c : {Case{0, 8}, Case{1, 11}}) {
    SCOPED_TRACE(c.extended);
    lathep().extended_methods = c.extended;
    globap().start_method = 2;
    globap().return_method = 3;
    globap().return_method_own = 1;
    ui.script("entry 8\nentry " + std::to_string(c.use_start_entry) + "\nback");
    um3020();
    EXPECT_EQ(items(*titled(kReturnMenu).back()).at(static_cast<std::size_t>(c.use_start_entry - 1)),
              "Use Start Method");
    EXPECT_EQ(globap().return_method, 2);
    EXPECT_EQ(globap().return_method_own, 0);
    EXPECT_EQ(items(lastDialog()).at(7), "Return Move     - Use Start Method");
  }
}

// ---------------------------------------------------------------------------
// Clearance lines.

class LatheClearance : public LatheAvoid {
 protected:
  // Lines in the XY plane: along X, along Y, and slanted.
  tag_t along_x = host::geom::create_line({10, 20, 0}, {60, 20, 0}, "ALONG_X");
  tag_t along_y = host::geom::create_line({30, -5, 0}, {30, 45, 0}, "ALONG_Y");
  tag_t slanted = host::geom::create_line({0, 0, 0}, {40, 30, 0}, "SLANTED");

  void runMenu(int kind, const std::string& steps, int* answer) {
    const C_MSG_PTR title = msg(kind == 1 ? "Axial Clearance - %C" : "Radial Clearance - %C");
    ui.script(steps);
    lathep_s& l = lathep();
    um_clearance_line_menu(&kind, &title, kind == 1 ? &l.axial_clearance_status : &l.radial_clearance_status,
                           kind == 1 ? l.axial_clearance : l.radial_clearance,
                           kind == 1 ? &lathet().axial_clearance_line : &lathet().radial_clearance_line, answer);
  }
};

TEST_F(LatheClearance, ActionsOnAnUndefinedLineAreRefused) {
  for (int status : {0, 3, -2}) {
    SCOPED_TRACE(status);
    lathep().radial_clearance_status = status;
    const std::size_t before = ui.messages().size();
    int answer = -1;
    runMenu(2, "entry Omit\nentry Reinstate\nentry Verify\nentry \"Redisplay Line\"\nok", &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(lathep().radial_clearance_status, status);
    EXPECT_EQ(ui.messages().size() - before, 4u);
    EXPECT_EQ(messages().back(), "Clearance Line Not Defined");
  }
  const host::DialogRecord& menu = lastDialog();
  EXPECT_EQ(menu.title, "Radial Clearance - ") << "no word for a status outside the list";
  EXPECT_THAT(menu.help_stack, ElementsAre("CAM_Clearence", "gt151"));
  EXPECT_EQ(items(menu), (Lines{"Specify", "Omit", "Reinstate", "Verify", "Redisplay Line", "Default: none"}));
}

TEST_F(LatheClearance, OmitReinstateAndTheMenuAnswers) {
  lathep().axial_clearance_status = 1;
  int answer = -1;
  runMenu(1, "entry Omit\nentry Reinstate\nentry Omit\nback", &answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(lathep().axial_clearance_status, 2);
  Lines titles;
  for (const auto& d : ui.dialogs()) titles.push_back(d.title);
  EXPECT_EQ(titles, (Lines{"Axial Clearance - Active  ", "Axial Clearance - Inactive", "Axial Clearance - Active  ",
                           "Axial Clearance - Inactive"}));
  runMenu(1, "cancel", &answer);
  EXPECT_EQ(answer, 1);
  runMenu(1, "ok", &answer);
  EXPECT_EQ(answer, 0);
}

// A picked line is fitted when it lies as the kind needs: an axial line
// across the spindle, a radial one along it (the spindle along machine X for
// orientation 0, Y for 1). Others are refused and the selection asked again.
TEST_F(LatheClearance, SpecifyFitsLinesThatLieAsTheKindNeeds) {
  const char* perpendicular = "Line Must Be Perpendicular|To Spindle Axis";
  const char* parallel = "Line Must Be Parallel to Spindle Axis";
  struct Case {
    int kind;
    int spindle;
    const char* line;
    const char* refused;  // null: fitted
  };
  const Case cases[] = {
      {1, 0, "ALONG_Y", nullptr},      {1, 0, "ALONG_X", perpendicular}, {1, 0, "SLANTED", perpendicular},
      {1, 1, "ALONG_X", nullptr},      {1, 1, "ALONG_Y", perpendicular}, {2, 0, "ALONG_X", nullptr},
      {2, 0, "ALONG_Y", parallel},     {2, 0, "SLANTED", parallel},      {2, 1, "ALONG_Y", nullptr},
      {2, 1, "ALONG_X", parallel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.spindle) + " " + c.line);
    campe().spindle_axis = c.spindle;
    lathep() = {};
    lathet() = {};
    double* line = c.kind == 1 ? lathep().axial_clearance : lathep().radial_clearance;
    line[3] = 5.0;
    const std::size_t before = ui.messages().size();
    int answer = -1;
    const std::string pick = std::string("entry Specify\npick ") + c.line + "\n";
    runMenu(c.kind, pick + (c.refused ? "back\nok" : "ok\nok"), &answer);
    EXPECT_EQ(answer, 0);
    const tag_t picked = host::geom::find_by_name(c.line);
    EXPECT_EQ(c.kind == 1 ? lathet().axial_clearance_line : lathet().radial_clearance_line, picked);
    const int status = c.kind == 1 ? lathep().axial_clearance_status : lathep().radial_clearance_status;
    if (c.refused) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(messages().back(), c.refused);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(line[3], 5.0);
      continue;
    }
    EXPECT_EQ(ui.messages().size(), before);
    EXPECT_EQ(status, 1);
    double start[3], end[3];
    ES_ask_line_coords(picked, start, end);
    EXPECT_EQ(std::vector<double>(line, line + 3), std::vector<double>(start, start + 3));
    // The offset entry starts at 0.0, not at the stored offset.
    const host::DialogRecord& offset = *titled("Specify Offset From Clearance Line").back();
    EXPECT_EQ(fields(offset), Lines{"Offset=0"});
    EXPECT_EQ(line[3], 0.0);
  }
}

TEST_F(LatheClearance, OffsetEntryAnswers) {
  struct Case {
    const char* steps;  // after the pick
    int answer;
    int status;
    double offset;
    int picks;      // selections asked
    int drawn;      // lines drawn
  };
  const Case cases[] = {
      {"set Offset 4.5\nok\nok", 0, 1, 4.5, 1, 1},
      // The value entered is the offset whatever the answer.
      {"set Offset 2\ncancel", 1, 0, 2.0, 1, 0},
      {"set Offset 3\nback\nback\nok", 0, 0, 3.0, 2, 0},
      {"back\npick ALONG_X\nset Offset -1.5\nok\nok", 0, 1, -1.5, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    lathep() = {};
    campe().spindle_axis = 0;
    const std::size_t picks_before = ui.picks().size();
    DSS_TEMP_erase_temp_display();
    int answer = -1;
    runMenu(2, std::string("entry Specify\npick ALONG_X\n") + c.steps, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(lathep().radial_clearance_status, c.status);
    EXPECT_EQ(lathep().radial_clearance[3], c.offset);
    EXPECT_EQ(ui.picks().size() - picks_before, static_cast<std::size_t>(c.picks));
    EXPECT_EQ(shapes(TempDisplay::Kind::Line).size(), static_cast<std::size_t>(c.drawn));
  }
  const auto& pick = ui.picks().back();
  EXPECT_EQ(pick.cue, "Clearance Move*Select Line");
}

TEST_F(LatheClearance, SelectionAnswers) {
  struct Case {
    const char* steps;
    int answer;
    int picks;
  };
  const Case cases[] = {
      {"back\nok", 0, 1},
      {"cancel", 1, 1},
      // OK without a line selects again.
      {"ok\nback\nok", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::size_t before = ui.picks().size();
    int answer = -1;
    runMenu(1, std::string("entry Specify\n") + c.steps, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(ui.picks().size() - before, static_cast<std::size_t>(c.picks));
    EXPECT_EQ(lathep().axial_clearance_status, 0);
  }
}

// Verify shows the line's position along the offset direction in machine
// coordinates, the offset and their sum; what is typed there is not taken.
TEST_F(LatheClearance, VerifyShowsBaseOffsetAndActualDistance) {
  host::geom::Wcs machine;
  machine.origin = {100, 0, 0};
  host::set_legacy_machine_frame(machine);
  struct Case {
    int kind;
    int spindle;
    Lines shown;
  };
  const Case cases[] = {
      {1, 0, {"Axial Dist =-90", "Offset     =2.5", "Actual Dist=-87.5"}},
      {1, 1, {"Axial Dist =20", "Offset     =2.5", "Actual Dist=22.5"}},
      {2, 0, {"Radial Dist=20", "Offset     =2.5", "Actual Dist=22.5"}},
      {2, 1, {"Radial Dist=-90", "Offset     =2.5", "Actual Dist=-87.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.spindle));
    campe().spindle_axis = c.spindle;
    double* line = c.kind == 1 ? lathep().axial_clearance : lathep().radial_clearance;
    const double stored[4] = {10, 20, 0, 2.5};
    std::copy(stored, stored + 4, line);
    (c.kind == 1 ? lathep().axial_clearance_status : lathep().radial_clearance_status) = 2;
    int answer = -1;
    // The second field (the offset) edited, then OK.
    runMenu(c.kind, "entry Verify\nset kind:" + std::to_string(MT_KIND_REAL) + "#2 9\nok\nok", &answer);
    const auto& verify = ui.dialogs().at(ui.dialogs().size() - 2);
    EXPECT_EQ(verify.title, c.kind == 1 ? "Axial Clearance - Inactive" : "Radial Clearance - Inactive");
    EXPECT_EQ(fields(verify), c.shown);
    EXPECT_EQ(std::vector<double>(line, line + 4), std::vector<double>(stored, stored + 4));
  }
}

// The line drawn: through the stored point moved by the offset, along the
// direction the kind and the spindle give, clipped to the view, labelled at
// its middle 0.1 off along the offset direction.
TEST_F(LatheClearance, LinesAreDrawnWhereTheViewShowsThem) {
  struct Case {
    int kind;
    int spindle;
    std::vector<double> start, end, label;
    const char* text;
  };
  const double line[4] = {10, 20, 0, 5};
  const Case cases[] = {
      // Axial, spindle along X: a line along Y at x = 15.
      {1, 0, {15, -75, 0}, {15, 75, 0}, {15.1, 0, 0}, "Acl"},
      // Radial, spindle along X: a line along X at y = 25.
      {2, 0, {-100, 25, 0}, {100, 25, 0}, {0, 25.1, 0}, "Rcl"},
      {1, 1, {-100, 25, 0}, {100, 25, 0}, {0, 25.1, 0}, "Acl"},
      {2, 1, {15, -75, 0}, {15, 75, 0}, {15.1, 0, 0}, "Rcl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.spindle));
    campe().spindle_axis = c.spindle;
    DSS_TEMP_erase_temp_display();
    um_show_clearance_line(&c.kind, line);
    const auto drawn = shapes(TempDisplay::Kind::Line);
    ASSERT_EQ(drawn.size(), 1u);
    expect_at(drawn[0].points.at(0), c.start[0], c.start[1], c.start[2]);
    expect_at(drawn[0].points.at(1), c.end[0], c.end[1], c.end[2]);
    const auto labels = shapes(TempDisplay::Kind::Text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, c.text);
    EXPECT_EQ(labels[0].scale, 0.1);
    expect_at(labels[0].points.at(0), c.label[0], c.label[1], c.label[2]);
  }
  // Out of the view, or not a number: nothing drawn.
  DSS_TEMP_erase_temp_display();
  const int radial = 2;
  const double far_away[4] = {500, 500, 0, 0};
  const double undefined[4] = {NAN, 0, 0, 0};
  um_show_clearance_line(&radial, far_away);
  um_show_clearance_line(&radial, undefined);
  EXPECT_TRUE(host::geom::temp_displays().empty());
}

// "Redisplay Avoidance Geometry": the active points and clearance lines.
TEST_F(LatheClearance, RedisplayShowsTheActiveGeometry) {
  struct Case {
    int status;  // of every point and line
    int gohome;
    Lines texts;
    std::size_t markers;
    std::size_t lines;
  };
  const Case cases[] = {
      {1, 1, {" Rt", " Fr", " Gh", " St", "Rcl", "Acl"}, 4, 2},
      // With Gohome using the From point the From marker has no text.
      {1, 3, {" Rt", " Fr=Gh", " St", "Rcl", "Acl"}, 4, 2},
      {1, 4, {" Rt", " Fr", " St", "Rcl", "Acl"}, 3, 2},
      {2, 2, {}, 0, 0},
      {0, 0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.gohome));
    globap_s& g = globap();
    g.from_status = g.start_status = g.return_status = c.status;
    g.gohome_status = c.gohome;
    const double p[3] = {1, 2, 3};
    for (double* point : {g.from_point, g.start_point, g.return_point, g.gohome_point}) std::copy(p, p + 3, point);
    lathep().radial_clearance_status = lathep().axial_clearance_status = c.status;
    const double l[4] = {0, 0, 0, 1};
    std::copy(l, l + 4, lathep().radial_clearance);
    std::copy(l, l + 4, lathep().axial_clearance);
    host::geom::clear_display_log();
    const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
    DSS_TEMP_erase_temp_display();
    DSS_TEMP_display_text({}, p, "left over", 1.0);
    ui.script("entry 9\nback");
    um3020();
    EXPECT_EQ(texts(), c.texts) << "what was shown before is gone";
    EXPECT_EQ(shapes(TempDisplay::Kind::Markers).size(), c.markers);
    EXPECT_EQ(shapes(TempDisplay::Kind::Line).size(), c.lines);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes + 1);
  }
}

// ---------------------------------------------------------------------------
// The point menus' results in the operation.

// Back and OK from a point menu write its statuses and methods into the
// operation, and the caller's undo mark takes them back. Each point menu is
// answered Back; whether it shows a menu of its own or not, the Back after
// it then ends the avoidance menu or the point menu, so the avoidance menu is
// opened until the script is used up.
TEST_F(LatheAvoid, PointMenusWriteTheOperationsAttributesUndoneToTheMark) {
  globap_s& g = globap();
  g.from_status = 1;
  g.start_status = 2;
  g.start_method = 3;
  g.return_status = 1;
  g.return_method = 9;
  g.gohome_status = 4;
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "Avoidance");
  ui.script("entry 1\nback\nentry 2\nback\nentry 3\nback\nentry 4\nback\nback");
  while (ui.pending() > 0) um3020();
  struct Written {
    int index;
    int value;
  };
  const Written written[] = {{27, 1}, {47, 2}, {45, 3}, {32, 1}, {30, 9}, {34, 4}};
  for (const Written& w : written) EXPECT_EQ(operation()->ask_int(w.index), w.value) << w.index;
  EXPECT_FALSE(operation()->has_own(29)) << "no tool axis for turning";
  EXPECT_EQ(globat().cancel, 0);
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  for (const Written& w : written) EXPECT_FALSE(operation()->has_own(w.index)) << w.index;

  // Without an operation nothing is written and the menu works the same.
  edblkp().object = NULL_TAG;
  ui.script("entry 1\nback\nback");
  while (ui.pending() > 0) um3020();
  EXPECT_FALSE(operation()->has_own(27));
}

// ---------------------------------------------------------------------------
// Packed pass data.

TEST_F(LatheAvoid, PackedDataCheckMessages) {
  const double all_zero[4] = {0, 0, 0, 0};
  const double negative[4] = {2, -1, 0, 0};
  const double zero_count[4] = {0, 1.5, 0, 0};
  const double not_packed[4] = {0, 0, 3, 1};
  const double sound[4] = {2, 1.5, 1, 0.5};
  struct Case {
    const double* data;
    int type;
    int flag;
    int status;
    const char* shown;  // null: nothing
  };
  const Case cases[] = {
      {all_zero, 320, 1, 1, "Data (#Passes/Cut-DEPTH)|May Not Be All Zero"},
      {all_zero, 340, 1, 1, "Data (#Moves/Increment)|May Not Be All Zero"},
      {all_zero, 260, 1, 1, "Data Cannot Be All Zero"},
      // The all-zero rule: flag 0 lets it pass.
      {all_zero, 320, 0, 0, nullptr},
      {all_zero, 110, 0, 0, nullptr},
      {negative, 320, 0, 2, "Data (#Passes/Cut-DEPTH)|May Not Be Negative"},
      {negative, 350, 0, 2, "Data (#Moves/Increment)|May Not Be Negative"},
      {negative, 110, 0, 2, "Data Cannot Be Negative"},
      {zero_count, 320, 0, 3, "#Passes Is Zero, Cut-DEPTH Is Not"},
      {zero_count, 340, 0, 3, "#Moves Is Zero, Increment Is Not"},
      {zero_count, 210, 0, 3, "Zero Passes Not Allowed|For Specified Stepover"},
      {not_packed, 320, 0, 4, "Data (#Passes/Cut-DEPTH)|Is Not Packed"},
      {not_packed, 350, 1, 4, "Data (#Moves/Increment)|Is Not Packed"},
      {not_packed, 260, 0, 4, "Data Is Not Packed"},
      {sound, 320, 1, 0, nullptr},
      // Other types show nothing whatever the status.
      {all_zero, 300, 1, 1, nullptr},
      {negative, 300, 0, 2, nullptr},
      {zero_count, 310, 0, 3, nullptr},
      {not_packed, 0, 0, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.status));
    const std::size_t before = ui.messages().size();
    const int pairs = 2;
    int status = -1;
    um3086(c.data, &pairs, &c.type, &c.flag, &status);
    EXPECT_EQ(status, c.status);
    if (!c.shown) {
      EXPECT_EQ(ui.messages().size(), before);
      continue;
    }
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(messages().back(), c.shown);
  }
}

}  // namespace
