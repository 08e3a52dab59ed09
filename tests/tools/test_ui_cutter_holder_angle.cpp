// The orient and holder angles of tools in a turn holder: the relation by
// tool type, style, hand and position, and the dialog deriving one angle
// when the other, or what the relation depends on, changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_holder_angle.hpp"

namespace cutter_holder_angle_test {

using ZQS::PARAM;

constexpr double kDegree = 0.01745329251994328;

// ---- the relation ----------------------------------------------------------------------------

UI_CUTTER_holder_relation_s relation(int type, int shape, int style, int hand, int position, double nose) {
  UI_CUTTER_holder_relation_s r;
  r.tool_type = type;
  r.insert_shape = shape;
  r.style = style;
  r.hand = hand;
  r.position = position;
  r.nose_angle = nose;
  return r;
}

struct RelationCase {
  const char* what;
  UI_CUTTER_holder_relation_s r;
  double holder;
  double orient;  // orient from that holder angle
};

TEST(HolderAngleRelation, OrientFromHolderAndBack) {
  const RelationCase cases[] = {
      {"turning, style A, position 1", relation(3, 2, 0, 0, 1, 80), 95, 15},
      {"turning, style A, position 2: mirrored", relation(3, 2, 0, 0, 2, 80), 95, 95},
      {"turning, right hand at position 1: mirrored", relation(3, 2, 0, 2, 1, 80), 95, 95},
      {"turning, style B adds 15", relation(3, 2, 1, 0, 1, 80), 95, 30},
      {"turning, style J takes 3", relation(3, 4, 9, 0, 1, 55), 95, 37},
      {"turning, style I fixed at 75", relation(3, 2, 8, 0, 1, 80), 95, 20},
      {"turning, style T fixed at 60", relation(3, 2, 19, 0, 1, 80), 95, 35},
      {"turning, style O at 90", relation(3, 2, 14, 0, 1, 80), 95, 5},
      {"turning, style L takes 5", relation(3, 2, 11, 0, 1, 80), 95, 10},
      {"turning, round insert", relation(3, 12, 0, 0, 2, 0), 95, 95},
      {"threading", relation(5, 0, 0, 2, 2, 0), 95, 95},
      {"grooving 90, left, position 1", relation(4, 0, 25, 0, 1, 0), 95, 5},
      {"grooving 90, left, position 2", relation(4, 0, 25, 0, 2, 0), 95, 185},
      {"grooving 90, right, position 1", relation(4, 0, 25, 2, 1, 0), 95, 185},
      {"grooving 90, right, position 2", relation(4, 0, 25, 2, 2, 0), 95, 5},
      {"grooving 45, left, position 1", relation(4, 0, 24, 0, 1, 0), 95, 50},
      {"grooving 45, right, position 1", relation(4, 0, 24, 2, 1, 0), 95, 140},
      {"grooving 45, neutral", relation(4, 0, 24, 1, 1, 0), 95, 95},
      {"grooving 90, neutral", relation(4, 0, 25, 1, 2, 0), 95, 95},
      {"grooving user defined", relation(4, 0, 26, 0, 2, 0), 95, 185},
      {"grooving 0 degrees", relation(4, 0, 23, 0, 1, 0), 95, 95},
  };
  for (const RelationCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(UI_CUTTER_orient_from_holder(c.r, c.holder), c.orient);
    EXPECT_DOUBLE_EQ(UI_CUTTER_holder_from_orient(c.r, c.orient), c.holder);
  }
}

// Every turning holder style's constant: k in O = H - N + k (and back),
// or the fixed difference of the styles that ignore the nose angle; every
// style not listed takes 90. Turning tool, position 1, hand 0, N = 80.
TEST(HolderAngleRelation, EveryTurningStyleHasItsConstant) {
  struct Style {
    int style;
    double orient;  // from a holder angle of 95
  } styles[] = {
      {0, 15},      {6, 15},   {22, 15},      // k 0
      {1, 30},      {17, 30},                 // k 15
      {3, 60},      {18, 60},                 // k 45
      {4, 45},                                // k 30
      {7, 32.5},    {21, 32.5},               // k 17.5
      {9, 12},                                // k -3
      {11, 10},                               // k -5
      {12, 55},                               // k 40
      {13, 42},                               // k 27
      {15, 42.5},                             // k 27.5
      {8, 20},      {10, -10}, {16, 22.5},    // fixed 75, 105, 72.5
      {19, 35},     {20, 8},                  // fixed 60, 87
      {2, 5},       {5, 5},    {14, 5},       // every other style: 90
  };
  for (const Style& s : styles) {
    SCOPED_TRACE(s.style);
    const UI_CUTTER_holder_relation_s r = relation(3, 2, s.style, 0, 1, 80);
    EXPECT_DOUBLE_EQ(UI_CUTTER_orient_from_holder(r, 95), s.orient);
    EXPECT_DOUBLE_EQ(UI_CUTTER_holder_from_orient(r, s.orient), 95);
  }
}

TEST(HolderAngleRelation, StylesFollowTheShapeAndHandsTheirMenu) {
  constexpr int kL = 11, kB = 1, kA = 0, kD = 3, kH = 7, kO = 14;
  EXPECT_EQ(UI_CUTTER_style_for_shape(2, kL), kL) << "the diamond 80 menu offers L";
  EXPECT_EQ(UI_CUTTER_style_for_shape(13, kL), kB) << "the square's menu starts at B";
  EXPECT_EQ(UI_CUTTER_style_for_shape(0, kL), kA);
  EXPECT_EQ(UI_CUTTER_style_for_shape(12, kB), kA);
  EXPECT_EQ(UI_CUTTER_style_for_shape(12, UI_CUTTER_kUserDefinedStyle), UI_CUTTER_kUserDefinedStyle);
  struct Hand {
    int type, style, shape, option, hand;
  };
  const Hand hands[] = {{3, kA, 2, 1, 2},  {3, kA, 2, 0, 0}, {3, kH, 2, 0, 1}, {3, kD, 12, 0, 1},
                        {3, kD, 2, 1, 2},  {3, kO, 2, 1, 1}, {3, kO, 2, 2, 2}, {4, 25, 0, 1, 2},
                        {4, 25, 0, 0, 0}};
  for (const Hand& h : hands)
    EXPECT_EQ(UI_CUTTER_hand_of_option(h.type, h.style, h.shape, h.option), h.hand)
        << h.type << "/" << h.style << "/" << h.shape << " option " << h.option;
}

// ---- in the dialog ------------------------------------------------------------------------------

class ToolDialog {
 public:
  explicit ToolDialog(PARAM* tool)
      : head_(&UI_CUTTER_create_dialog(CMEM_private_create_pool("holder angle test", 1024), tool)->head) {}
  ~ToolDialog() { UI_CSTD_entry<2>(head_)(head_); }
  ToolDialog(const ToolDialog&) = delete;
  ToolDialog& operator=(const ToolDialog&) = delete;
  int run(const std::vector<int>& ids) {
    std::vector<CAM_item_id_s> list(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) UI_CSTD_set_item_id(&list[k], ids[k], "list label");
    return UI_CSTD_entry<50>(head_)(head_, list.data(), static_cast<int>(list.size()), nullptr, "Tool",
                                    "Specify tool values", nullptr);
  }

 private:
  UI_CSTD_s* head_;
};

class HolderAngleTest : public host::testing::HostTest {
 protected:
  // A turning tool with a diamond 80 insert in an A-style holder, left hand.
  PARAM* turning_tool(bool holder = true) {
    tools_.push_back(std::make_unique<PARAM>("TURN", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    PARAM* t = tools_.back().get();
    t->tool_type = CUTTER_TYPE_TURN;
    t->set_int(1110, 2);
    t->set_real(1113, 80 * kDegree);
    t->set_logical(1070, holder);
    t->set_int(1071, 0);
    t->set_int(1072, 0);
    t->set_int(1045, 1);
    t->set_real(1025, 10 * kDegree);
    t->set_real(1074, 10 * kDegree);
    return t;
  }
  double shown(const std::string& label) { return std::stod(ui.dialogs().back().closed(label)->value); }
  static double degrees(const PARAM* t, int attribute) { return t->ask_real(attribute) / kDegree; }

  std::vector<std::unique_ptr<PARAM>> tools_;
  const std::vector<int> items_ = {8056, 8058, 8072, 8096, 8100, 8099, 8057, 8095};
};

// H = 95 with N = 80 gives O = 15, and back; at position 2 the mirrored
// relation gives 95 both ways.
TEST_F(HolderAngleTest, TheWorkedExamplesOfATurningTool) {
  struct Case {
    const char* what;
    const char* position;
    const char* typed_item;
    const char* typed;
    const char* derived_item;
    double derived;
  };
  const Case cases[] = {
      {"holder 95 at position 1", "Topside", "(HA) Holder Angle", "95", "(OA) Orient Angle", 15},
      {"orient 15 at position 1", "Topside", "(OA) Orient Angle", "15", "(HA) Holder Angle", 95},
      {"holder 95 at position 2", "Underside", "(HA) Holder Angle", "95", "(OA) Orient Angle", 95},
      {"orient 95 at position 2", "Underside", "(OA) Orient Angle", "95", "(HA) Holder Angle", 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* t = turning_tool();
    ToolDialog dialog(t);
    ui.set("Insert Position", c.position).set(c.typed_item, c.typed).ok();
    ASSERT_EQ(dialog.run(items_), MT_ANSWER_OK);
    EXPECT_NEAR(shown(c.derived_item), c.derived, 1e-9);
    const bool orient_derived = std::string(c.derived_item) == "(OA) Orient Angle";
    EXPECT_NEAR(degrees(t, orient_derived ? 1025 : 1074), c.derived, 1e-9);
    EXPECT_NEAR(degrees(t, orient_derived ? 1074 : 1025), std::stod(c.typed), 1e-9);
  }
}

// A result below 0 is shown and stored as the same direction in one turn;
// a tool without turn holder derives nothing; a round insert keeps both
// angles equal.
TEST_F(HolderAngleTest, NormalisedResultsUseTurnHolderAndRoundInserts) {
  struct Case {
    const char* what;
    bool holder;
    int shape;
    const char* typed_holder;
    double orient;
  };
  const Case cases[] = {
      {"-10 is 350", true, 2, "70", 350},
      {"no turn holder", false, 2, "95", 10},
      {"round insert", true, 12, "30", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* t = turning_tool(c.holder);
    t->set_int(1110, c.shape);
    ToolDialog dialog(t);
    ui.set("(HA) Holder Angle", c.typed_holder).ok();
    ASSERT_EQ(dialog.run({8096, 8057, 8095}), MT_ANSWER_OK);
    EXPECT_NEAR(shown("(OA) Orient Angle"), c.orient, 1e-9);
    EXPECT_NEAR(degrees(t, 1025), c.orient, 1e-9);
  }
}

// Switching Use Turn Holder on derives the holder angle from the orient
// angle; the angles are shown in the WCS and stored in the tool's workspace.
TEST_F(HolderAngleTest, SwitchingTheHolderOnDerivesTheHolderAngleInTheToolWorkspace) {
  PARAM* t = turning_tool(false);
  t->set_real(1025, 15 * kDegree);
  const double half_turn[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  CUTTER_set_tool_workspace(t, half_turn);
  ToolDialog dialog(t);
  ui.set("Use Turn Holder", "on").ok();
  ASSERT_EQ(dialog.run({8058, 8096, 8057, 8095}), MT_ANSWER_OK);
  EXPECT_NEAR(std::stod(ui.dialogs().back().shown("(OA) Orient Angle")->value), 195, 1e-9) << "in the WCS";
  EXPECT_NEAR(shown("(HA) Holder Angle"), 275, 1e-9);
  EXPECT_NEAR(degrees(t, 1074), 95, 1e-9) << "stored in the tool's workspace";
  EXPECT_TRUE(t->ask_logical(1070));
}

// Grooving styles by hand and position: the hand and position the dialog
// shows now decide.
TEST_F(HolderAngleTest, GroovingStylesByHandAndPosition) {
  struct Case {
    int style;
    const char* hand;
    const char* position;
    double orient;
  };
  const Case cases[] = {
      {25, "Left", "Topside", 5},    {25, "Left", "Underside", 185},  {25, "Right", "Topside", 185},
      {25, "Right", "Underside", 5}, {24, "Left", "Topside", 50},     {24, "Right", "Topside", 140},
      {26, "Left", "Topside", 185},  {23, "Right", "Underside", 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + c.hand + " " + c.position);
    tools_.push_back(std::make_unique<PARAM>("GROOVE", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    PARAM* t = tools_.back().get();
    t->tool_type = CUTTER_TYPE_GROOVE;
    t->set_logical(1070, true);
    t->set_int(1071, c.style);
    t->set_int(1072, 0);
    t->set_int(1045, 1);
    ToolDialog dialog(t);
    // A hand pick ends the showing: the second showing takes the position and angle.
    ui.set("Hand", c.hand).set("Insert Position", c.position).set("(HA) Holder Angle", "95").ok();
    ASSERT_EQ(dialog.run({8072, 8096, 8099, 8057, 8095}), MT_ANSWER_OK);
    EXPECT_EQ(ui.dialogs().front().shown("Hand")->choices, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_NEAR(shown("(OA) Orient Angle"), c.orient, 1e-9);
    EXPECT_NEAR(degrees(t, 1025), c.orient, 1e-9);
    EXPECT_EQ(t->ask_int(1072), std::string(c.hand) == "Right" ? 2 : 0);
  }
}

// A new insert shape: the nose angle follows, the holder style moves to one
// the shape's holders offer (with a warning while the holder is used) and
// the holder angle is derived with the new nose angle.
TEST_F(HolderAngleTest, ANewInsertShapeMovesNoseAngleStyleAndHolderAngle) {
  PARAM* t = turning_tool();
  constexpr int kL = 11;
  t->set_int(1071, kL);
  t->set_real(1025, 15 * kDegree);
  ToolDialog dialog(t);
  ui.set("@1", "S (Square)").ok();
  ASSERT_EQ(dialog.run(items_), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Warning");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"Holder style had to be modified to match new insert type."});
  EXPECT_EQ(t->ask_int(1110), 13);
  EXPECT_EQ(t->ask_int(1071), 1) << "B, the first style square inserts have";
  EXPECT_NEAR(degrees(t, 1113), 90, 1e-9);
  EXPECT_NEAR(degrees(t, 1074), 15 + 90 - 15, 1e-9) << "style B: H = O + N - 15";
  const host::DialogRecord& again = ui.dialogs().back();
  EXPECT_EQ(again.shown("Style")->value, "B-Style");
  EXPECT_EQ(again.shown("Style")->choices.size(), 14u);
  EXPECT_EQ(again.shown("Nose Angle")->value, "90");
}

}  // namespace cutter_holder_angle_test
