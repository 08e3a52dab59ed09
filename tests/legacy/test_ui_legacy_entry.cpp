// The legacy value and vector entries through the scripted toolkit: what each
// menu shows, what reaches the caller's values on every way out, and the help
// context around the stock values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/legacy/boundaries.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "legacy/ui_legacy_entry.hpp"

namespace {

using legacy_test::msg;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The toolkit's transcript keeps growing while a test runs its table of cases. A case calls
// startCase to remember where the dialogs and picks stand, queues its answers on ui, calls the
// legacy entry with its own variables and then checks those variables and what was recorded since
// the mark. The answers come first because the entry runs its menus to the end before it returns.
class LegacyEntry : public legacy_test::LegacyTest {
 protected:
  // The labels of the buttons and fields a dialog showed, in order.
  static std::vector<std::string> shownLabels(const host::DialogRecord& d) {
    std::vector<std::string> out;
    for (const auto& e : d.at_show)
      if (!e.label.empty()) out.push_back(e.label);
    return out;
  }
  // Marks where a case starts in the transcript.
  void startCase() {
    first_dialog_ = ui.dialogs().size();
    first_pick_ = ui.picks().size();
  }
  // Looks from the case's mark on and compares the whole title, so a trailing blank matters. The
  // pointers lead into ui's own records, so they are gathered after the entry has returned and not
  // kept for the next case.
  std::vector<const host::DialogRecord*> dialogsTitled(const std::string& title) const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = first_dialog_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == title) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  const host::DialogRecord& firstDialog() const { return ui.dialogs().at(first_dialog_); }
  const host::PickRecord& firstPick() const { return ui.picks().at(first_pick_); }

  std::size_t first_dialog_ = 0;
  std::size_t first_pick_ = 0;
  // Counts over the whole display log, not from a case's mark; a test that expects a number per
  // case has to clear the log first.
  static int vectorsDrawn() { return host::geom::display_count(host::geom::DisplayRecord::Kind::Vector); }
};

// --- Move vector and distance.

TEST_F(LegacyEntry, MoveVectorIsTheDirectionTimesTheDistance) {
  struct Case {
    const char* name;
    std::vector<double> incoming;
    const char* steps;
    int answer;
    std::vector<double> vector;  // after the call
    std::vector<std::string> distances_shown;
  };
  // The length of the incoming vector is the distance first offered, and the accepted result is
  // the unit direction times the distance. For {3, 0, 0} the dialog shows 3; the direction 0 0 4
  // counts as 0 0 1, so the result is {0, 0, 3} and not {0, 0, 12}. An empty last column means the
  // case left at the direction, before a distance was asked.
  const Case cases[] = {
      {"a new direction, the distance kept", {0, 0, 2}, "vector 1 0 0\nok", 3, {2, 0, 0}, {"2"}},
      {"the direction kept, a new distance", {0, 0, 2}, "ok\nset Distance 5\nok", 3, {0, 0, 5}, {"2"}},
      {"a direction of any length is a direction", {3, 0, 0}, "vector 0 0 4\nok", 3, {0, 0, 3}, {"3"}},
      {"back from the direction", {0, 0, 2}, "back", 1, {0, 0, 2}, {}},
      {"cancel at the direction", {0, 0, 2}, "cancel", 2, {0, 0, 2}, {}},
      {"cancel at the distance", {0, 0, 2}, "vector 1 0 0\nset Distance 7\ncancel", 2, {0, 0, 2}, {"2"}},
      {"back from the distance and back again",
       {0, 0, 2},
       "vector 1 0 0\nset Distance 7\nback\nback",
       1,
       {0, 0, 2},
       {"2"}},
      // Back to the direction keeps the distance last shown; the result is
      // the new direction times that distance, not a product of distances.
      {"back to a new direction",
       {0, 0, 2},
       "vector 1 0 0\nset Distance 5\nback\nvector 0 1 0\nok",
       3,
       {0, 5, 0},
       {"2", "5"}},
      {"back and the same direction", {0, 0, 2}, "ok\nset Distance 3\nback\nok\nok", 3, {0, 0, 3}, {"2", "3"}},
      // A zero-length vector: the distance starts at 0.
      {"zero-length, then a direction and a distance",
       {0, 0, 0},
       "vector 0 1 0\nset Distance 4\nok",
       3,
       {0, 4, 0},
       {"0"}},
      {"zero-length, accepted as it is", {0, 0, 0}, "vector 0 1 0\nok", 3, {0, 0, 0}, {"0"}},
  };
  // The explicit count of 21 covers 13 characters, the NUL and the 7 after it. Built from the
  // literal alone, the string would end at the NUL and the check on the cue below would prove
  // nothing.
  const C_MSG_PTR cue = msg(std::string("Engage Vector\0ignored", 21));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    double vector[3] = {c.incoming[0], c.incoming[1], c.incoming[2]};
    int method = 0, answer = 0;
    ui.script(c.steps);
    UI_CAM_ask_move_vector_and_distance(&cue, &method, vector, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_THAT(vector, ElementsAreArray(c.vector));
    std::vector<std::string> shown;
    // Each showing of the distance dialog adds the value it opened with. That is how a distance
    // kept across Back is seen: after 5 is typed and Back pressed, the second showing gives "5",
    // so the list is 2, 5.
    for (const auto* d : dialogsTitled("Enter Move Distance")) {
      EXPECT_THAT(shownLabels(*d), ElementsAre("Distance"));
      shown.push_back(d->shown("Distance")->value);
    }
    EXPECT_EQ(shown, c.distances_shown);
    ASSERT_GT(ui.picks().size(), first_pick_);
    EXPECT_EQ(firstPick().cue, "Engage Vector") << "the cue ends at its NUL";
    // A step left over could answer the next case's dialogs, so the script must be used up
    // exactly.
    EXPECT_EQ(ui.pending(), 0u);
  }
}

// --- Stock values.

TEST_F(LegacyEntry, StockValuesByLayout) {
  // The order matters: it is the order of values below, and the position of a label here picks its
  // number there.
  const std::vector<std::string> all = {"Floor Stock", "Side Stock", "Min Clear", "Finish Pass"};
  struct Case {
    int layout;
    std::vector<std::string> fields;
    std::vector<double> after;  // floor, side, clearance, finish
  };
  // Layouts 1 to 3 show a part of the fields and 4 shows all four; the numbers outside 1 to 4
  // behave as 4. A value whose field is not shown keeps its first number, as 2 and 4 do under
  // layout 3.
  const Case cases[] = {
      {1, {"Floor Stock"}, {11, 2, 3, 4}},
      {2, {"Side Stock"}, {1, 12, 3, 4}},
      {3, {"Floor Stock", "Min Clear"}, {11, 2, 13, 4}},
      {4, all, {11, 12, 13, 14}},
      {0, all, {11, 12, 13, 14}},
      {5, all, {11, 12, 13, 14}},
      {-2, all, {11, 12, 13, 14}},
  };
  const C_MSG_PTR title = msg("Cut Stock*Specify values");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    startCase();
    double values[4] = {1, 2, 3, 4};
    // Each shown field gets its value plus 10.
    for (const std::string& field : c.fields) {
      // For "Min Clear" the position is 2, so the field is set to values[2] + 10 = 13. The four
      // sums differ, so a value stored through the wrong pointer shows up.
      const auto at = std::find(all.begin(), all.end(), field) - all.begin();
      ui.set(field, values[at] + 10);
    }
    ui.ok();
    int answer = 0;
    um1070(&title, &c.layout, &values[0], &values[1], &values[2], &values[3], &answer);
    EXPECT_EQ(answer, 3);
    EXPECT_THAT(values, ElementsAreArray(c.after));
    const host::DialogRecord& d = lastDialog();
    EXPECT_EQ(d.title, "Cut Stock");
    EXPECT_EQ(shownLabels(d), c.fields);
    EXPECT_THAT(d.help_stack, ElementsAre("CAM_Flstock", "gt118"));
  }
}

TEST_F(LegacyEntry, StockValuesNotShownAreNeitherReadNorWritten) {
  // Layout 3 shows floor stock and minimum clearance only: the others may be
  // absent.
  const C_MSG_PTR title = msg("Stock");
  const int layout = 3;
  double floor_stock = 1, clearance = 3;
  int answer = 0;
  ui.set("Min Clear", 0.5).ok();
  // Side and finish are passed as null, so reading or writing either would crash the test. Floor
  // stock is left as shown and must come back as 1 through OK, while the clearance takes the typed
  // 0.5.
  um1070(&title, &layout, &floor_stock, nullptr, &clearance, nullptr, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(floor_stock, 1);
  EXPECT_EQ(clearance, 0.5);
  EXPECT_EQ(lastDialog().shown("Floor Stock")->value, "1");
}

TEST_F(LegacyEntry, StockValuesStayOnBackAndCancel) {
  const C_MSG_PTR title = msg("Stock");
  const int layout = 4;
  for (const auto& [close, expected] : std::vector<std::pair<std::string, int>>{{"back", 1}, {"cancel", 2}}) {
    SCOPED_TRACE(close);
    double values[4] = {1, 2, 3, 4};
    int answer = 0;
    // The field is changed before the menu is left, so unchanged values mean that the edit was
    // dropped and not merely that nothing was typed.
    ui.set("Side Stock", 9).script(close);
    um1070(&title, &layout, &values[0], &values[1], &values[2], &values[3], &answer);
    EXPECT_EQ(answer, expected);
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(host::help_stack().empty()) << "popped on every way out";
  }
}

// --- Vector definition.

const std::vector<std::string> kFive = {"Line End Point", "Two Points", "Tangent to Curve", "I,J,K Components",
                                        "Spherical Coords"};

// Builds the expected menu: the five definitions first, then the mode's own items, then the
// default line. The extras therefore begin at entry 6. The default's label is passed in because
// the modes with a None item show "None" for method 0 and the others show "none".
std::vector<std::string> withExtra(std::vector<std::string> extra, const std::string& default_label) {
  std::vector<std::string> out = kFive;
  out.insert(out.end(), extra.begin(), extra.end());
  out.push_back("Default: " + default_label);
  return out;
}

TEST_F(LegacyEntry, VectorDefinitionModes) {
  struct Case {
    const char* name;
    int mode;
    bool face;  // a face-milling operation in planning with a face boundary
    std::vector<std::string> shown;
    int entry;   // chosen
    int method;  // stored
  };
  // Entries count from 1, so 6 and 7 are the first and second extra. Tool Axis and the two normals
  // store their entry number, but None stores 0 whether it is entry 6 or 7. An entry of 0 makes
  // the case leave by Back. Mode 0 has the face set and still offers no extra item.
  const Case cases[] = {
      {"mode 1, normal", 1, false, withExtra({"Normal to Part Surface", "None"}, "None"), 6, 6},
      {"mode 1, none", 1, false, withExtra({"Normal to Part Surface", "None"}, "None"), 7, 0},
      {"mode 2, tool axis", 2, false, withExtra({"Tool Axis"}, "none"), 6, 6},
      {"mode 2, normal to face", 2, true, withExtra({"Tool Axis", "Normal to Face"}, "none"), 7, 7},
      {"mode 3, tool axis", 3, false, withExtra({"Tool Axis", "None"}, "None"), 6, 6},
      {"mode 3, none", 3, false, withExtra({"Tool Axis", "None"}, "None"), 7, 0},
      {"mode 4, none", 4, false, withExtra({"None"}, "None"), 6, 0},
      {"mode 0", 0, true, withExtra({}, "none"), 0, 0},
      {"mode 9", 9, false, withExtra({}, "none"), 0, 0},
  };
  const C_MSG_PTR title = msg("Tool Axis*Define vector");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    globap().operation_type = 110;
    globat().edit_mode = 1;
    // The type, the edit mode and the face live outside the call and would carry over, so each
    // case sets them again. With 110 and 1 fixed, the face tag alone decides whether mode 2 offers
    // "Normal to Face".
    host::set_legacy_boundary_face(c.face ? host::geom::create_point({0, 0, 0}) : NULL_TAG);
    int method = 0, answer = 0;
    double vector[3] = {1, 2, 3};
    if (c.entry)
      ui.entry(std::to_string(c.entry));
    else
      ui.back();
    um1080(&title, &c.mode, &method, vector, &answer);
    EXPECT_EQ(answer, c.entry ? 3 : 1);
    EXPECT_EQ(method, c.method);
    EXPECT_THAT(vector, ElementsAre(1, 2, 3)) << "the caller resolves these methods";
    EXPECT_EQ(vectorsDrawn(), 0);
    const host::DialogRecord& d = firstDialog();
    EXPECT_EQ(d.title, "Tool Axis");
    EXPECT_EQ(shownLabels(d), c.shown);
  }
}

TEST_F(LegacyEntry, NormalToFaceOnlyUnderItsCondition) {
  struct Case {
    int type;
    int edit_mode;
    bool face;
    int incoming;
    bool offered;
  };
  // With type 110, edit modes 1 and 2 go by the face: {110, 2, false, 7} is not offered the item
  // though it comes in with method 7. Edit modes 0 and 3 go by the incoming 7 instead, so a face
  // with method 0 does not help in mode 3. The type 100 rows are refused either way.
  const Case cases[] = {
      {110, 1, true, 0, true},  {110, 2, true, 0, true},   {110, 1, false, 0, false}, {110, 2, false, 7, false},
      {110, 3, true, 0, false}, {110, 3, false, 7, true},  {110, 0, false, 7, true},  {110, 4, false, 6, false},
      {100, 1, true, 0, false}, {100, 3, false, 7, false},
  };
  const C_MSG_PTR title = msg("Vector");
  const int mode = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " edit " << c.edit_mode << " face " << c.face << " in "
                                      << c.incoming);
    startCase();
    globap().operation_type = c.type;
    globat().edit_mode = c.edit_mode;
    host::set_legacy_boundary_face(c.face ? host::geom::create_point({0, 0, 0}) : NULL_TAG);
    int method = c.incoming, answer = 0;
    double vector[3] = {0, 0, 1};
    ui.cancel();
    um1080(&title, &mode, &method, vector, &answer);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(method, c.incoming);
    const std::vector<std::string> shown = shownLabels(lastDialog());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Normal to Face") != shown.end(), c.offered);
  }
}

TEST_F(LegacyEntry, VectorDefinitionsRunAndStoreTheirMethod) {
  struct Case {
    const char* name;
    int incoming;
    const char* steps;
    int answer;
    int method;
    std::vector<double> vector;
    int drawn;  // vectors shown at their base point
    const char* default_shown;
  };
  const std::vector<double> kept = {0, 0, 1};
  // The default line names the incoming method, though an incoming 7 reads "none" here. Two Points
  // stores the difference unscaled: (1, 1, 5) minus (1, 1, 0) is {0, 0, 5}. The line runs from 0
  // to 10 in X and is picked at 9, near its far end, which gives {10, 0, 0}. Tool Axis stores its
  // method but neither writes nor draws a vector.
  const Case cases[] = {
      {"two points", 0, "entry 2\npoint 1 1 0\npoint 1 1 5", 3, 2, {0, 0, 5}, 1, "none"},
      {"line end point", 4, "entry Line End Point\npick L1 9 0 0", 3, 1, {10, 0, 0}, 1, "I,J,K Components"},
      {"tangent", 6, "entry 3\nvector 0 1 0", 3, 3, {0, 1, 0}, 1, "Tool Axis"},
      {"components", 7, "entry 4\nvector 1 1 1", 3, 4, {1, 1, 1}, 1, "none"},
      {"spherical", 5, "entry 5\nvector -1 0 0", 3, 5, {-1, 0, 0}, 1, "Spherical Coords"},
      // A definition left by Back returns to the menu; nothing changes.
      {"definition back, then back", 3, "entry 4\nback\nback", 1, 3, kept, 0, "Tangent to Curve"},
      {"definition back, then tool axis", 4, "entry 2\npoint 1 1 1\nback\nentry 6", 3, 6, kept, 0, "I,J,K Components"},
      {"definition cancelled", 3, "entry 5\ncancel", 2, 3, kept, 0, "Tangent to Curve"},
      {"ok shows the menu again", 1, "ok\ncancel", 2, 1, kept, 0, "Line End Point"},
  };
  const C_MSG_PTR title = msg("Tool Axis");
  const int mode = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    host::geom::clear_display_log();
    if (host::geom::find_by_name("L1") == NULL_TAG) host::geom::create_line({0, 0, 0}, {10, 0, 0}, "L1");
    int method = c.incoming, answer = 0;
    double vector[3] = {0, 0, 1};
    ui.script(c.steps);
    um1080(&title, &mode, &method, vector, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(method, c.method);
    EXPECT_THAT(vector, ElementsAreArray(c.vector));
    EXPECT_EQ(vectorsDrawn(), c.drawn);
    EXPECT_EQ(shownLabels(firstDialog()).back(), std::string("Default: ") + c.default_shown);
    EXPECT_EQ(ui.pending(), 0u);
  }
}

}  // namespace
