// The avoidance point menus (From, Start, Return and Gohome) through the
// scripted toolkit: what each refuses for an undefined point, what Specify,
// Omit, Reinstate, Verify and Redisplay do, the tool-axis lines, Use From
// Point and the Gohome tool-axis sub-menu, and stored values outside their
// word lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_avoid_points.hpp"
#include "host/legacy/legacy_fixture.hpp"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Runs the four avoidance point menus from scripts and compares what they leave in the global
// blocks and what they showed: dialogs, messages, cues and temporary display. A Menu value selects
// both the menu function that run calls and, through status_of and point_of, the block fields that
// belong to it. A case normally clears the block, sets the fields it needs, runs a script and then
// reads the results. The toolkit's records grow through a whole test, so run notes their sizes
// first and the readers return only what the latest run added. The scripts expect answer 1 for
// Back, 2 for Cancel and 3 for OK.
enum class Menu { From, Start, Return, Gohome };
// Used only to label the traces of failing cases.
const char* name_of(Menu m) {
  switch (m) {
    case Menu::From: return "From";
    case Menu::Start: return "Start";
    case Menu::Return: return "Return";
    case Menu::Gohome: return "Gohome";
  }
  return "";
}

// Returns a reference into the global block, so the tests use it both to set a status and to read
// what a menu left there.
int& status_of(Menu m) {
  globap_s& g = globap();
  switch (m) {
    case Menu::From: return g.from_status;
    case Menu::Start: return g.start_status;
    case Menu::Return: return g.return_status;
    case Menu::Gohome: return g.gohome_status;
  }
  // Reached only by a value outside the enumerators; a reference has to refer to something, so the
  // From status serves.
  return g.from_status;
}
double* point_of(Menu m) {
  globap_s& g = globap();
  switch (m) {
    case Menu::From: return g.from_point;
    case Menu::Start: return g.start_point;
    case Menu::Return: return g.return_point;
    case Menu::Gohome: return g.gohome_point;
  }
  return g.from_point;
}
// Writes the coordinates only. The status is left alone, which lets a case combine an active
// status with an undefined point.
void set_point(Menu m, double x, double y, double z) {
  double* p = point_of(m);
  p[0] = x;
  p[1] = y;
  p[2] = z;
}
// Copies the three values, so that they can be matched as a container and are not affected by
// later changes to the block.
std::vector<double> point_vector(const double* p) { return {p[0], p[1], p[2]}; }
globap_s& gp() { return globap(); }

class AvoidPoints : public legacy_test::LegacyTest {
 protected:
  // Both blocks are global and would otherwise carry values over from an earlier test. The loops
  // clear globap again for each case, but not millgp.
  AvoidPoints() {
    globap() = {};
    millgp() = {};
  }
  // Marks where the records of the next run begin. If four dialogs have been shown so far,
  // dialogs_ becomes 4 and dialogs()[0] is then the fifth. Since run calls this, a second run
  // hides the records of the first from the readers.
  void startCase() {
    dialogs_ = ui.dialogs().size();
    messages_ = ui.messages().size();
    picks_ = ui.picks().size();
    temps_ = host::geom::temp_displays().size();
  }
  // Runs a menu on the blocks with the script; answers its answer.
  int run(Menu m, int kind, const std::string& steps) {
    startCase();
    ui.script(steps);
    // Starts at a value that no case expects, so a menu that returns without setting its answer is
    // noticed.
    int answer = 0;
    switch (m) {
      case Menu::From: um_from_point_menu(&kind, &answer, &point_tag, &axis_tag); break;
      // This menu takes neither the kind nor an axis tag, so the kind given in a Start case has no
      // effect.
      case Menu::Start: um_start_point_menu(&answer, &point_tag); break;
      case Menu::Return: {
        // Unlike the other three, this menu gets its title, status, method and point from the
        // caller. The %C is where the status word appears, as in "Return Point - Inactive".
        const C_MSG_PTR title = legacy_test::msg("Return Point - %C");
        globap_s& g = globap();
        um3024(&kind, &title, &g.return_status, &g.return_method, g.return_point, &answer, &point_tag);
        break;
      }
      case Menu::Gohome: um_gohome_point_menu(&kind, &answer, &point_tag, &axis_tag); break;
    }
    // Every step of the script must have been used. A step left over means that the menu ended, or
    // skipped a dialog, earlier than the case expected.
    EXPECT_EQ(ui.pending(), 0u);
    return answer;
  }
  // Gives one text for each message box, with its lines joined by '|'.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (std::size_t i = messages_; i < ui.messages().size(); ++i) {
      std::string text;
      for (const auto& line : ui.messages()[i].lines) text += (text.empty() ? "" : "|") + line;
      out.push_back(text);
    }
    return out;
  }
  // The pointers refer to records that the toolkit keeps, so fetch them anew after each run
  // instead of holding them across one.
  std::vector<const host::DialogRecord*> dialogs() const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = dialogs_; i < ui.dialogs().size(); ++i) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto* d : dialogs()) out.push_back(d->title);
    return out;
  }
  // Takes the elements as they were when the dialog was shown, in order, including the line that
  // names the default, such as "Default: No".
  static std::vector<std::string> labels(const host::DialogRecord& d) {
    std::vector<std::string> out;
    for (const auto& e : d.at_show)
      if (!e.label.empty()) out.push_back(e.label);
    return out;
  }
  // The texts drawn as temporary display, and where.
  std::vector<std::string> markerTexts() const {
    std::vector<std::string> out;
    const auto& shapes = host::geom::temp_displays();
    // Starting at temps_ leaves out what earlier runs drew.
    for (std::size_t i = temps_; i < shapes.size(); ++i)
      if (shapes[i].kind == host::geom::TempDisplay::Kind::Text) out.push_back(shapes[i].text);
    return out;
  }
  // The marker symbol and its text are separate shapes, so one displayed point counts once here
  // and once in markerTexts.
  std::size_t markerCount() const {
    std::size_t n = 0;
    const auto& shapes = host::geom::temp_displays();
    for (std::size_t i = temps_; i < shapes.size(); ++i)
      if (shapes[i].kind == host::geom::TempDisplay::Kind::Markers) ++n;
    return n;
  }
  // A pick that the script cancelled is listed too, because the constructor had already shown its
  // cue.
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (std::size_t i = picks_; i < ui.picks().size(); ++i) out.push_back(ui.picks()[i].cue);
    return out;
  }

  // The menus write to these through their addresses. The values survive from one run to the next,
  // so a test that checks for NULL_TAG resets them first.
  tag_t point_tag = NULL_TAG;
  tag_t axis_tag = NULL_TAG;
  std::size_t dialogs_ = 0, messages_ = 0, picks_ = 0, temps_ = 0;
};

// A menu added to the enumeration must also be added here to be covered by the loop over all
// menus.
constexpr Menu kMenus[] = {Menu::From, Menu::Start, Menu::Return, Menu::Gohome};

// Omit, Reinstate and Verify of an undefined point: the message, nothing
// changed, no value entry. X = -939 counts as undefined even with status 1,
// and so does a NaN.
TEST_F(AvoidPoints, UndefinedPointsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int status;
    double x, y;
  };
  // Only x and y are varied; z is 3 in every case. The last case has good coordinates and is
  // refused for its status alone.
  const Case cases[] = {
      {"x undefined, status 1", 1, LEGACY_UNDEFINED, 2},
      {"y undefined, status 2", 2, 1, LEGACY_UNDEFINED},
      {"x NaN", 1, nan, 2},
      {"y NaN", 1, 1, nan},
      {"status 0", 0, 1, 2},
  };
  for (Menu m : kMenus) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name_of(m)) + ": " + c.name);
      globap() = {};
      status_of(m) = c.status;
      set_point(m, c.x, c.y, 3);
      EXPECT_EQ(run(m, 1, "entry Omit\nentry Reinstate\nentry Verify\nok"), 3);
      // An Omit that was carried out would have left 2 and a Reinstate 1, so the unchanged status
      // shows that neither took effect.
      EXPECT_EQ(status_of(m), c.status);
      EXPECT_THAT(messages(), ElementsAre("No Point Defined", "No Point Defined", "No Point Defined"));
      // One showing at the start and one after each of the three refused entries. A value entry
      // opened by Verify would add to the count.
      EXPECT_EQ(dialogs().size(), 4u) << "the menu only, four times";
    }
  }
}

// A defined point: Omit, Reinstate, and Verify in work coordinates (what is
// edited in the value entry is not taken).
TEST_F(AvoidPoints, OmitReinstateAndVerifyADefinedPoint) {
  host::geom::Wcs wcs;
  // Moving the origin 10 along X makes work and absolute coordinates differ: the point's x of 1
  // must be shown as 1 - 10 = -9.
  wcs.origin = {10, 0, 0};
  host::geom::set_work_wcs(wcs);
  struct Case {
    Menu menu;
    int kind;
    const char* verify_title;
    int verify_flags;
    std::vector<std::string> fields;  // the labels of the value entry
  };
  const std::vector<std::string> xyz = {"XC", "YC", "ZC"};
  const std::vector<std::string> with_axis = {"XC", "YC", "ZC", " I", " J", " K"};
  // Kind 2 drops the axis fields of the From and Gohome entries, while for Return it changes the
  // title of the value entry instead.
  const Case cases[] = {
      {Menu::From, 1, "From Point", 0x8000, with_axis}, {Menu::From, 2, "From Point", 0x8000, xyz},
      {Menu::Start, 1, "Start Point", 0, xyz},          {Menu::Return, 1, "Return Point", 0, xyz},
      {Menu::Return, 2, "Local Return Point", 0, xyz},  {Menu::Gohome, 1, "Gohome Point", 0x8000, with_axis},
      {Menu::Gohome, 2, "Gohome Point", 0x8000, xyz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name_of(c.menu)) + " kind " + std::to_string(c.kind));
    globap() = {};
    // Both axes are active and point along Y, so whichever menu shows axis fields must show 1 in "
    // J".
    globap().from_axis_status = globap().gohome_axis_status = 1;
    globap().from_axis[1] = globap().gohome_axis[1] = 1;
    status_of(c.menu) = 1;
    set_point(c.menu, 1, 2, 3);
    EXPECT_EQ(run(c.menu, c.kind, "entry Omit\nback"), 1);
    EXPECT_EQ(status_of(c.menu), 2);
    // The first run left status 2, which Reinstate turns back into 1. Verify then opens the value
    // entry, where XC is changed to 99 and confirmed; the point must still be 1, 2, 3 afterwards.
    EXPECT_EQ(run(c.menu, c.kind, "entry Reinstate\nentry Verify\nset XC 99\nok\nback"), 1);
    EXPECT_EQ(status_of(c.menu), 1);
    EXPECT_THAT(point_vector(point_of(c.menu)), ElementsAre(1, 2, 3)) << "the verified values are not taken";
    ASSERT_EQ(dialogs().size(), 4u);
    // The four dialogs are the menu, the menu again after Reinstate, the value entry, and the menu
    // after the entry is closed. Hence index 2.
    const host::DialogRecord& entry = *dialogs()[2];
    EXPECT_EQ(entry.title, c.verify_title);
    EXPECT_EQ(entry.menu_flags, c.verify_flags);
    std::vector<std::string> fields;
    // Keeps only the coordinate and axis labels, in the order shown, so other elements of the
    // entry do not matter to the comparison.
    for (const auto& e : entry.at_show)
      if (e.label == "XC" || e.label == "YC" || e.label == "ZC" || e.label == " I" || e.label == " J" ||
          e.label == " K")
        fields.push_back(e.label);
    EXPECT_EQ(fields, c.fields);
    EXPECT_DOUBLE_EQ(std::stod(entry.shown("XC")->value), -9.0) << "work coordinates";
    if (c.fields.size() == 6) { EXPECT_DOUBLE_EQ(std::stod(entry.shown(" J")->value), 1.0); }
    EXPECT_TRUE(messages().empty());
  }
}

// Specify: the constructor's point becomes the menu's point, status 1, its
// tag is handed back and the marker shown; the Start and Return move methods
// become 1 only from 0. A cancelled constructor changes nothing.
TEST_F(AvoidPoints, SpecifyAPoint) {
  struct Case {
    Menu menu;
    int kind;
    const char* cue;
    const char* marker;
    int method_before, method_after;
  };
  const Case cases[] = {
      {Menu::From, 1, "Specify FROM Point", " FR", 0, 0},
      // The Start label is drawn with a length of 3.
      {Menu::Start, 1, "Specify Start Point ", " St", 0, 1},
      {Menu::Start, 1, "Specify Start Point ", " St", 3, 3},
      {Menu::Return, 1, "Specify Return Point", " RT ", 0, 1},
      {Menu::Return, 2, "Specify Return Point", " LRT", 3, 3},
      {Menu::Gohome, 1, "Specify GOHOME Point", " GH", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    globap() = {};
    // Both methods start with the same value, so that a change to either one can be seen after the
    // cancelled run.
    globap().start_method = globap().return_method = c.method_before;
    set_point(c.menu, LEGACY_UNDEFINED, LEGACY_UNDEFINED, LEGACY_UNDEFINED);
    point_tag = NULL_TAG;
    // The cancel answers the point constructor, not the menu; the menu comes back and is closed by
    // the ok.
    EXPECT_EQ(run(c.menu, c.kind, "entry Specify\ncancel\nok"), 3);
    EXPECT_EQ(status_of(c.menu), 0);
    EXPECT_EQ(point_tag, NULL_TAG);
    // With 3 before, the sum must still be 6. A move method set in spite of the cancel would
    // change it.
    EXPECT_EQ(globap().start_method + globap().return_method, 2 * c.method_before);

    EXPECT_EQ(run(c.menu, c.kind, "entry Specify\npoint 4 5 6\nok"), 3);
    EXPECT_EQ(status_of(c.menu), 1);
    EXPECT_THAT(point_vector(point_of(c.menu)), ElementsAre(4, 5, 6));
    ASSERT_NE(point_tag, NULL_TAG);
    double made[3];
    // Reads the coordinates back through the tag, which shows that it names a point at the
    // specified place and is not merely set.
    ES_ask_coordinates_of_point(point_tag, made);
    EXPECT_THAT(point_vector(made), ElementsAre(4, 5, 6));
    // A single cue, because the one from the cancelled run lies before the start of this run's
    // records.
    EXPECT_THAT(cues(), ElementsAre(c.cue));
    EXPECT_THAT(markerTexts(), ElementsAre(c.marker));
    EXPECT_EQ(markerCount(), 1u);
    // For From and Gohome this picks the Return method, but the check below is made only for the
    // two menus that have a move method.
    const int method = c.menu == Menu::Start ? globap().start_method : globap().return_method;
    if (c.menu == Menu::Start || c.menu == Menu::Return) { EXPECT_EQ(method, c.method_after); }
  }
}

// Redisplay Point of the From, Start and Return menus draws without testing
// the point; the Gohome marker tells why there is none.
TEST_F(AvoidPoints, RedisplayPoint) {
  struct Case {
    Menu menu;
    int kind;
    int status;
    std::vector<std::string> markers;
    std::vector<std::string> messages;
  };
  // With status 0 the first three menus still draw. Gohome draws for 1 and 3, with a different
  // text for each, and gives a message for 0 and 4.
  const Case cases[] = {
      {Menu::From, 2, 0, {" FR"}, {}},
      {Menu::Start, 1, 0, {" St"}, {}},
      {Menu::Return, 1, 0, {" RT "}, {}},
      {Menu::Return, 2, 2, {" LRT"}, {}},
      {Menu::Gohome, 1, 1, {" GH"}, {}},
      {Menu::Gohome, 1, 3, {" FR=GH  "}, {}},
      {Menu::Gohome, 1, 0, {}, {"No Point Defined"}},
      {Menu::Gohome, 2, 4, {}, {"Gohome with No Parameters Specified"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name_of(c.menu)) + " status " + std::to_string(c.status));
    globap() = {};
    status_of(c.menu) = c.status;
    // The same good point is set in every case, so the differences between the cases come from the
    // status alone.
    set_point(c.menu, 1, 2, 3);
    EXPECT_EQ(run(c.menu, c.kind, "entry Redisplay Point\nok"), 3);
    EXPECT_EQ(markerTexts(), c.markers);
    EXPECT_EQ(markerCount(), c.markers.size());
    EXPECT_EQ(messages(), c.messages);
  }
}

// Titles, flags and help contexts; stored statuses outside the word lists
// show no word.
TEST_F(AvoidPoints, TitlesShowTheStatusWords) {
  struct Case {
    Menu menu;
    int kind;
    int status;
    const char* title;
    const char* axis_line;  // the alternate action; "" none
    int flags;
    std::vector<std::string> help;
  };
  // The Start words are padded to eight characters ("None    ", "Active  "), while the From and
  // Gohome words are not. For a status without a word, such as 7 or -1, the title stops after the
  // dash. The flag value 2 is expected exactly where a tool-axis line is, and 0x8000 for From and
  // Gohome.
  const Case cases[] = {
      {Menu::From, 1, 0, "From Point - None", "Tool Axis - Inactive", 0x8002, {"CAM_Av_Frompt", "gt151"}},
      {Menu::From, 1, 2, "From Point - Inactive", "Tool Axis - Inactive", 0x8002, {"CAM_Av_Frompt", "gt151"}},
      {Menu::From, 2, 1, "From Point - Active", "", 0x8000, {"CAM_Av_Lathe_Frompt", "gt151"}},
      {Menu::From, 1, 7, "From Point - ", "Tool Axis - Inactive", 0x8002, {"CAM_Av_Frompt", "gt151"}},
      {Menu::Start, 1, 0, "Start Point - None    ", "", 0, {"gt151"}},
      {Menu::Start, 1, 1, "Start Point - Active  ", "", 0, {"gt151"}},
      {Menu::Start, 1, -1, "Start Point - ", "", 0, {"gt151"}},
      {Menu::Return, 2, 2, "Return Point - Inactive", "", 0, {"gt151"}},
      {Menu::Return, 2, 9, "Return Point - ", "", 0, {"gt151"}},
      {Menu::Gohome, 1, 0, "Gohome - None", "Tool Axis - Inactive", 0x8002, {"CAM_Av_Gohome", "gt151"}},
      {Menu::Gohome, 2, 3, "Gohome - Use From Point", "", 0x8000, {"CAM_Lathe_Gohome", "gt151"}},
      {Menu::Gohome, 2, 4, "Gohome - With No Parameters", "", 0x8000, {"CAM_Lathe_Gohome", "gt151"}},
      {Menu::Gohome, 2, 5, "Gohome - ", "", 0x8000, {"CAM_Lathe_Gohome", "gt151"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    globap() = {};
    status_of(c.menu) = c.status;
    // Cancel is the whole script, so exactly one dialog is recorded and it shows the state as it
    // was set up.
    EXPECT_EQ(run(c.menu, c.kind, "cancel"), 2);
    ASSERT_EQ(dialogs().size(), 1u);
    const host::DialogRecord& menu = *dialogs()[0];
    EXPECT_EQ(menu.title, c.title);
    EXPECT_EQ(menu.menu_flags, c.flags);
    EXPECT_EQ(menu.help_stack, c.help);
    std::vector<std::string> items = {"Specify", "Omit", "Reinstate", "Verify", "Redisplay Point"};
    if (c.menu == Menu::Gohome) {
      items.push_back("Use From Point");
      items.push_back("Gohome with No Parameters");
    }
    for (const auto& item : items) EXPECT_THAT(labels(menu), Contains(item));
    // An empty axis_line asks for more than a missing text: no label that begins with "Tool Axis"
    // may be there at all.
    if (*c.axis_line) {
      EXPECT_THAT(labels(menu), Contains(c.axis_line));
    } else {
      EXPECT_THAT(labels(menu), Not(Contains(::testing::StartsWith("Tool Axis"))));
    }
  }
}

// The From menu: its tool-axis line turns Active once an axis is defined;
// OK gives the Gohome point the From values when Gohome uses the From point.
TEST_F(AvoidPoints, FromToolAxisAndOk) {
  globap_s& g = globap();
  g.from_status = 1;
  set_point(Menu::From, 1, 2, 3);
  // Status 3 is what makes OK copy the From values. The Gohome point starts at 7, 7, 7 so that the
  // copy can be seen.
  g.gohome_status = 3;
  set_point(Menu::Gohome, 7, 7, 7);
  // The first alt opens the axis constructor, which is cancelled; the second one gets a vector,
  // and ok then closes the menu. That shows the menu three times and asks for an axis twice.
  EXPECT_EQ(run(Menu::From, 1, "alt\ncancel\nalt\nvector 0 2 0\nok"), 3);
  EXPECT_EQ(g.from_axis_status, 1);
  // The vector is stored as it was given, with length 2, and not scaled to a unit vector.
  EXPECT_THAT(point_vector(g.from_axis), ElementsAre(0, 2, 0));
  ASSERT_NE(axis_tag, NULL_TAG);
  EXPECT_THAT(cues(), ElementsAre("Define FROM Axis", "Define FROM Axis"));
  ASSERT_EQ(dialogs().size(), 3u);
  EXPECT_THAT(labels(*dialogs()[1]), Contains("Tool Axis - Inactive")) << "a cancelled constructor changes nothing";
  EXPECT_THAT(labels(*dialogs()[2]), Contains("Tool Axis - Active"));
  EXPECT_THAT(point_vector(g.gohome_point), ElementsAre(1, 2, 3)) << "Gohome takes the From point";
  EXPECT_EQ(g.gohome_axis_status, 1);
  EXPECT_THAT(point_vector(g.gohome_axis), ElementsAre(0, 2, 0));

  // An active Gohome point of its own is kept; Back and Cancel do not give it the From values.
  g.gohome_status = 1;
  EXPECT_EQ(run(Menu::From, 1, "ok"), 3);
  g.gohome_status = 3;
  // The menu is left with Back after a new point was specified, so Gohome keeps 1, 2, 3 although
  // its status is 3 again.
  EXPECT_EQ(run(Menu::From, 1, "entry Specify\npoint 9 9 9\nback"), 1);
  EXPECT_THAT(point_vector(g.gohome_point), ElementsAre(1, 2, 3));
}

// Gohome with No Parameters: Omit clears it, Reinstate keeps it, Verify tells.
TEST_F(AvoidPoints, GohomeWithNoParameters) {
  struct Case {
    const char* steps;
    int status;
    std::vector<std::string> messages;
  };
  // The From status is 0 in all these cases, so Use From Point only gives its message and the
  // status stays 4.
  const Case cases[] = {
      {"entry Omit\nok", 0, {}},
      {"entry Reinstate\nok", 4, {}},
      {"entry Verify\nok", 4, {"Gohome with No Parameters Specified"}},
      {"entry Use From Point\nok", 4, {"No From Point Defined"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    globap() = {};
    gp().gohome_status = 4;
    // The point itself is defined, so the message from Verify comes from the status and not from
    // missing coordinates.
    set_point(Menu::Gohome, 1, 2, 3);
    EXPECT_EQ(run(Menu::Gohome, 1, c.steps), 3);
    EXPECT_EQ(gp().gohome_status, c.status);
    EXPECT_EQ(messages(), c.messages);
  }
  globap() = {};
  EXPECT_EQ(run(Menu::Gohome, 1, "entry Gohome with No Parameters\nok"), 3);
  EXPECT_EQ(gp().gohome_status, 4);
  // The first dialog was shown before the entry was chosen; the second one carries the new status
  // in its title.
  ASSERT_EQ(dialogs().size(), 2u);
  EXPECT_EQ(dialogs()[1]->title, "Gohome - With No Parameters");
}

// Use From Point: an active From point is used without asking, an inactive
// one asks, none gives the message; other From statuses give With No Parameters.
TEST_F(AvoidPoints, GohomeUsesTheFromPoint) {
  struct Case {
    const char* name;
    int kind;
    int from_status;
    const char* question;  // the answer to the question; "" none asked
    int answer;
    int gohome_status;
    bool copied;
    bool axis_copied;
    std::vector<std::string> markers;
    std::vector<std::string> messages;
  };
  // Kind 2 copies the point but not the axis. Answering No or Back to the question returns to the
  // menu with status 1 kept, while Cancel ends the Gohome menu as well, with answer 2.
  const Case cases[] = {
      {"active", 1, 1, "", 3, 3, true, true, {" FR=GH  "}, {}},
      {"active, lathe", 2, 1, "", 3, 3, true, false, {" FR=GH  "}, {}},
      {"inactive, yes", 1, 2, "entry Yes", 3, 3, true, true, {" FR=GH  "}, {}},
      {"inactive, yes, lathe", 2, 2, "entry Yes", 3, 3, true, false, {" FR=GH  "}, {}},
      {"inactive, no", 1, 2, "entry No", 3, 1, false, false, {}, {}},
      {"inactive, back", 1, 2, "back", 3, 1, false, false, {}, {}},
      {"inactive, cancel", 1, 2, "cancel", 2, 1, false, false, {}, {}},
      {"none", 1, 0, "", 3, 1, false, false, {}, {"No From Point Defined"}},
      {"outside the list", 1, 6, "", 3, 4, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    globap() = {};
    gp().from_status = c.from_status;
    set_point(Menu::From, 1, 2, 3);
    // The From axis is active while the Gohome axis status is still 0, so a Gohome axis status of
    // 1 afterwards can only come from the copy.
    gp().from_axis_status = 1;
    gp().from_axis[0] = 1;
    gp().gohome_status = 1;
    set_point(Menu::Gohome, 5, 5, 5);
    std::string steps = "entry Use From Point\n";
    if (*c.question) steps += std::string(c.question) + "\n";
    // After Cancel the menu is already closed, and an ok would stay unused and fail the check of
    // pending steps in run. The other cases come back to the menu and need the ok to leave it.
    if (c.answer == 3) steps += "ok";
    EXPECT_EQ(run(Menu::Gohome, c.kind, steps), c.answer);
    EXPECT_EQ(gp().gohome_status, c.gohome_status);
    EXPECT_THAT(point_vector(gp().gohome_point), c.copied ? ElementsAre(1, 2, 3) : ElementsAre(5, 5, 5));
    EXPECT_EQ(gp().gohome_axis_status, c.axis_copied ? 1 : 0);
    EXPECT_EQ(markerTexts(), c.markers);
    EXPECT_EQ(messages(), c.messages);
    // The menu is dialog 0, so the question it raises is dialog 1.
    if (*c.question) {
      ASSERT_GE(dialogs().size(), 2u);
      EXPECT_EQ(dialogs()[1]->title, "From Point Defined but Inactive");
      EXPECT_EQ(dialogs()[1]->cue, "Still Use From Point ?");
      EXPECT_THAT(labels(*dialogs()[1]), ElementsAre("Yes", "No", "Default: No"));
    }
  }
}

// The Gohome tool-axis sub-menu: its Back, Cancel and OK end the Gohome menu
// itself; Specify Vector and Set to None return to it.
TEST_F(AvoidPoints, GohomeToolAxisSubMenu) {
  struct Case {
    const char* steps;
    int answer;
    int axis_status;
    std::vector<double> axis;
    int menus;  // Gohome menus shown
    std::vector<std::string> cues;
  };
  // Back, Cancel and OK in the sub-menu leave a single Gohome menu on record, because they end
  // that menu too. The cases that choose an entry show it a second time and need one more step to
  // close it.
  const Case cases[] = {
      {"alt\nback", 1, 1, {0, 0, 1}, 1, {}},
      {"alt\ncancel", 2, 1, {0, 0, 1}, 1, {}},
      {"alt\nok", 3, 1, {0, 0, 1}, 1, {}},
      {"alt\nentry Set to None\nok", 3, 0, {0, 0, 1}, 2, {}},
      {"alt\nentry Specify Vector\nvector 1 0 0\nback", 1, 1, {1, 0, 0}, 2, {"Define GOHOME Axis"}},
      {"alt\nentry Specify Vector\ncancel\nok", 3, 1, {0, 0, 1}, 2, {"Define GOHOME Axis"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    globap() = {};
    gp().gohome_axis_status = 1;
    gp().gohome_axis[2] = 1;
    axis_tag = NULL_TAG;
    EXPECT_EQ(run(Menu::Gohome, 1, c.steps), c.answer);
    // Set to None changes only the status, to 0; the vector 0, 0, 1 stays in the block.
    EXPECT_EQ(gp().gohome_axis_status, c.axis_status);
    EXPECT_EQ(point_vector(gp().gohome_axis), c.axis);
    // A tag is expected only where a vector was really given. The cancelled constructor also
    // leaves one cue, so the axis has to be tested as well.
    EXPECT_EQ(axis_tag != NULL_TAG, c.cues.size() == 1 && c.axis[0] == 1);
    int menus = 0;
    // Only titles beginning with "Gohome - " are counted, which leaves out the sub-menu with its
    // different title.
    for (const auto* d : dialogs())
      if (d->title.rfind("Gohome - ", 0) == 0) ++menus;
    EXPECT_EQ(menus, c.menus);
    EXPECT_EQ(cues(), c.cues);
    // Every script begins with alt, so the sub-menu is always the second dialog.
    const host::DialogRecord& sub = *dialogs()[1];
    EXPECT_EQ(sub.title, "Select Action for GOHOME Tool Axis");
    EXPECT_THAT(labels(sub), ElementsAre("Specify Vector", "Set to None", "Default: Set to None"));
  }
}

// um3024: the tool-axis line only for operation types 100 to 299 and 450,
// its option clamped when shown and toggled by the alternate action.
TEST_F(AvoidPoints, ReturnToolAxisLine) {
  struct Case {
    int type;
    int option;
    const char* line;  // "" none
    int after_toggle;
  };
  // The types lie on both sides of each limit: 99 and 100, 299 and 300, 449 and 450. Option 5 is
  // shown as 1 and toggles to 0, and option -3 is shown as 0 and toggles to 1. Without the line
  // the option stays as it was.
  const Case cases[] = {
      {99, 0, "", 0},
      {100, 0, "Tool Axis - Retain Last", 1},
      {299, 1, "Tool Axis - MCS (0,0,1)", 0},
      {300, 1, "", 1},
      {449, 0, "", 0},
      {450, 5, "Tool Axis - MCS (0,0,1)", 0},
      {200, -3, "Tool Axis - Retain Last", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    globap() = {};
    gp().operation_type = c.type;
    millgp().return_axis_option = c.option;
    const bool with_axis = *c.line != 0;
    // The alternate action is used only where the line exists; otherwise the script just closes
    // the menu.
    EXPECT_EQ(run(Menu::Return, 1, with_axis ? "alt\nok" : "ok"), 3);
    EXPECT_EQ(millgp().return_axis_option, c.after_toggle);
    const host::DialogRecord& first = *dialogs()[0];
    EXPECT_EQ(first.title, "Return Point - None    ");
    EXPECT_EQ(first.menu_flags, with_axis ? 2 : 0);
    if (with_axis) {
      EXPECT_THAT(labels(first), Contains(c.line));
      ASSERT_EQ(dialogs().size(), 2u);
      // The second showing must already have the line for the toggled option: after 0 became 1 it
      // reads "Tool Axis - MCS (0,0,1)".
      EXPECT_THAT(labels(*dialogs()[1]),
                  Contains(c.after_toggle == 0 ? "Tool Axis - Retain Last" : "Tool Axis - MCS (0,0,1)"));
    } else {
      EXPECT_THAT(labels(first), Not(Contains(::testing::StartsWith("Tool Axis"))));
    }
  }
}

}  // namespace
