// The insert items of turning, grooving and threading tools in the tool
// dialog, run through the scripted driver: a new shape and what it rebuilds,
// the nose angle, the mirrored insert position, the dimensions each shape
// shows, Size by cut edge or inscribed circle, the relief angle and the
// reach limits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_set.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_insert.hpp"

namespace cutter_insert_test {

using ZQS::PARAM;

constexpr double kDegree = 0.01745329251994328;

// A tool dialog object over the tool, destroyed on every way out; runs a
// given list of items (again while an item ends a pass).
class ToolDialog {
 public:
  explicit ToolDialog(PARAM* tool)
      : head_(&UI_CUTTER_create_dialog(CMEM_private_create_pool("insert items test", 1024), tool)->head) {}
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

class InsertItemTest : public host::testing::HostTest {
 protected:
  PARAM* tool(int type, int shape, int subtype = 1) {
    tools_.push_back(std::make_unique<PARAM>("TURN", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    PARAM* t = tools_.back().get();
    t->tool_type = type;
    t->tool_subtype = subtype;
    t->set_int(1110, shape);
    return t;
  }
  std::set<std::string> labels(const host::DialogRecord& d) {
    std::set<std::string> shown;
    for (const host::EntrySnapshot& e : d.at_show)
      if (!e.label.empty()) shown.insert(e.label);
    return shown;
  }

  std::vector<std::unique_ptr<PARAM>> tools_;
};

// Choosing "R (Round)" ends the showing; the tool takes nose angle 0 and
// subtype 2, and the dialog comes again without Nose Angle, Nose Radius and
// Size but with the holder control items.
TEST_F(InsertItemTest, ChoosingRoundRebuildsTheDialogForARoundInsert) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 2);
  t->set_real(1113, 80 * kDegree);
  ToolDialog dialog(t);
  ui.set("@1", "R (Round)").ok();
  ASSERT_EQ(dialog.run({8056, 8058, 8059, 8069, 8060, 8061, 8062}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the choice ended the first showing";
  const host::DialogRecord& before = ui.dialogs()[0];
  const host::DialogRecord& after = ui.dialogs()[1];
  EXPECT_EQ(before.at_show[0].label, "ISO Insert Shape");
  EXPECT_EQ(before.at_show[1].choices.size(), 18u);
  EXPECT_EQ(before.at_close[2].value, "0") << "the nose angle shown follows the shape at once";
  EXPECT_EQ(t->ask_int(1110), 12);
  EXPECT_EQ(CUTTER_ask_subtype(t), 2);
  EXPECT_EQ(t->ask_real(1113), 0.0);
  for (const char* label : {"Nose Angle", "(R) Nose Radius", "Size"}) {
    EXPECT_NE(before.shown(label), nullptr) << label;
    EXPECT_EQ(after.shown(label), nullptr) << label;
  }
  for (const char* label : {"(D) Diameter", "(HA) Holder Control Angle", "(HW) Holder Control Width"}) {
    EXPECT_EQ(before.shown(label), nullptr) << label;
    EXPECT_NE(after.shown(label), nullptr) << label;
  }
  EXPECT_EQ(after.at_show[1].value, "R (Round)");
}

TEST_F(InsertItemTest, ShapesSetTheSubtypeOfTheirToolType) {
  struct Case {
    int type;
    int shape;
    int subtype;
  };
  const Case cases[] = {{4, 0, 1}, {4, 1, 3}, {4, 2, 2}, {4, 3, 4}, {5, 0, 1}, {5, 1, 4},
                        {3, 12, 2}, {3, 0, 1}, {3, 17, 1}, {9, 12, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(UI_CUTTER_insert_subtype(c.type, c.shape), c.subtype) << c.type << "/" << c.shape;
  }
  // Through the dialog: a grooving tool's menu and the subtype its choice stores.
  PARAM* t = tool(CUTTER_TYPE_GROOVE, 0);
  ToolDialog dialog(t);
  ui.set("@1", "Ring Type Joint").ok();
  ASSERT_EQ(dialog.run({8056}), MT_ANSWER_OK);
  const host::DialogRecord& first = ui.dialogs().front();
  EXPECT_EQ(first.at_show[0].label, "Insert Shape");
  EXPECT_EQ(first.at_show[1].choices,
            (std::vector<std::string>{"Standard", "Full Nose Radius", "Ring Type Joint", "User Defined"}));
  EXPECT_EQ(t->ask_int(1110), 2);
  EXPECT_EQ(CUTTER_ask_subtype(t), 2);
}

// A triangle shows 60 whatever the tool holds; only a user-defined insert
// lets the user type its angle.
TEST_F(InsertItemTest, NoseAngleOfATriangleIsSixtyAndOnlyUserDefinedIsEditable) {
  struct Case {
    int type;
    int shape;
    const char* shown;
    bool sensitive;
  };
  const Case cases[] = {{3, 14, "60", false}, {3, 17, "45", true}, {3, 2, "45", false}, {4, 14, "45", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.shape));
    PARAM* t = tool(c.type, c.shape);
    t->set_real(1113, 45 * kDegree);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({8058}), MT_ANSWER_OK);
    const host::EntrySnapshot* nose = ui.dialogs().back().shown("Nose Angle");
    ASSERT_NE(nose, nullptr);
    EXPECT_EQ(nose->value, c.shown);
    EXPECT_EQ(nose->sensitive, c.sensitive);
  }
}

// The dialog of a mirrored tool shows the position the user sees.
TEST_F(InsertItemTest, InsertPositionOfAMirroredToolIsStoredTheOtherWayRound) {
  struct Case {
    bool mirrored;
    const char* chosen;
    int stored;
  };
  const Case cases[] = {{true, "Topside", 2}, {true, "Underside", 1}, {false, "Topside", 1}, {false, "Underside", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mirrored ? "mirrored " : "") + c.chosen);
    PARAM* t = tool(CUTTER_TYPE_GROOVE, 0);
    t->set_int(1045, 3 - c.stored);
    CUTTER_set_workspace_state(t, CUTTER_WORKSPACE_MATCH, c.mirrored);
    ToolDialog dialog(t);
    ui.set("Insert Position", c.chosen).ok();
    ASSERT_EQ(dialog.run({8072}), MT_ANSWER_OK);
    const host::EntrySnapshot* position = ui.dialogs().back().shown("Insert Position");
    EXPECT_NE(position->value, c.chosen) << "shown as stored before the choice";
    EXPECT_EQ(position->choice_bitmaps, (std::vector<std::string>{"clw", "cclw"}));
    EXPECT_EQ(t->ask_int(1045), c.stored);
  }
}

// A mirrored grooving tool shows left and right exchanged as its subtype
// says; a new shape that changes the subtype gives them back to the sides
// they were taken from.
TEST_F(InsertItemTest, ANewShapeOfAMirroredGroovingToolKeepsItsLeftAndRight) {
  PARAM* t = tool(CUTTER_TYPE_GROOVE, 0, 1);
  t->set_real(1100, 0.25);
  t->set_real(1101, 0.5);
  t->set_real(1030, 1.25);
  t->set_real(1031, 2.5);
  CUTTER_set_workspace_state(t, CUTTER_WORKSPACE_MATCH, true);
  ToolDialog dialog(t);
  ui.set("@1", "User Defined").ok();
  ASSERT_EQ(dialog.run({8056}), MT_ANSWER_OK);
  EXPECT_EQ(CUTTER_ask_subtype(t), 4);
  EXPECT_EQ(t->ask_real(1100), 0.25);
  EXPECT_EQ(t->ask_real(1101), 0.5);
  EXPECT_EQ(t->ask_real(1030), 1.25);
  EXPECT_EQ(t->ask_real(1031), 2.5);
}

// Which dimensions each tool type and shape shows.
TEST_F(InsertItemTest, EachShapeShowsItsOwnDimensions) {
  const std::vector<int> ids = {8059, 8060, 8061, 8062, 8074, 8075, 8076, 8077, 8078, 8079, 8081, 8082, 8083};
  struct Case {
    int type;
    int shape;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {3, 2, {"(R) Nose Radius", "Insert Width"}},
      {3, 12,
       {"(D) Diameter", "(HA) Holder Control Angle", "(HW) Holder Control Width", "(IW) Insert Width",
        "Insert Width"}},
      {4, 0, {"(IW) Insert Width", "Insert Width", "(R) Radius", "(SA) Side Angle"}},
      {4, 1, {"(IW) Insert Width", "Insert Width", "(SA) Side Angle"}},
      {4, 2, {"Insert Width", "(NW) Nose Width", "(LA) Left Angle", "(RA) Right Angle"}},
      {4, 3,
       {"(IW) Insert Width", "Insert Width", "(LR) Left Radius", "(RR) Right Radius", "(LA) Left Angle",
        "(RA) Right Angle"}},
      {5, 0,
       {"(R) Nose Radius", "(IW) Insert Width", "Insert Width", "(R) Radius", "(SA) Side Angle", "(LA) Left Angle",
        "(RA) Right Angle"}},
      {5, 1,
       {"(IW) Insert Width", "Insert Width", "(SA) Side Angle", "(NW) Nose Width", "(LA) Left Angle",
        "(RA) Right Angle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.shape));
    PARAM* t = tool(c.type, c.shape);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run(ids), MT_ANSWER_OK);
    EXPECT_EQ(labels(ui.dialogs().back()), c.shown);
  }
}

// Angles are shown in degrees and stored in radians; the nose radius is a
// plain real.
TEST_F(InsertItemTest, DimensionsWriteTheirAttributes) {
  PARAM* t = tool(CUTTER_TYPE_GROOVE, 3);
  ToolDialog dialog(t);
  ui.set("(LA) Left Angle", "7.5").set("(LR) Left Radius", "0.4").set("Insert Width", "3").ok();
  ASSERT_EQ(dialog.run({8077, 8082, 8075}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t->ask_real(1100), 7.5 * kDegree);
  EXPECT_EQ(t->ask_real(1030), 0.4);
  EXPECT_EQ(t->ask_length(1022), 3.0);
}

// The round insert's holder control items read and write as the core
// describes each attribute (16 a length, 6 a real, an undescribed one a
// real); the control angle is shown in degrees.
TEST_F(InsertItemTest, HolderControlItemsFollowTheAttributeType) {
  host::define_parameter(1111, "insert_diameter", PARAM_type_double_length, 0);
  host::define_parameter(1112, "holder_control_angle", PARAM_type_double, 0);
  PARAM* t = tool(CUTTER_TYPE_TURN, 12);
  t->set_real(1111, 25.4);
  t->set_real(1112, 0.5);
  t->set_real(1021, 3.5);
  ToolDialog dialog(t);
  ui.set("(D) Diameter", "20").set("(HA) Holder Control Angle", "30").set("(HW) Holder Control Width", "4").ok();
  ASSERT_EQ(dialog.run({8060, 8061, 8062}), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.shown("(D) Diameter")->value, "25.4");
  EXPECT_NEAR(std::stod(d.shown("(HA) Holder Control Angle")->value), 0.5 * 57.29577951308235, 1e-6);
  EXPECT_EQ(d.shown("(HW) Holder Control Width")->value, "3.5");
  EXPECT_EQ(t->ask_length(1111), 20.0);
  EXPECT_DOUBLE_EQ(t->ask_real(1112), 30 * kDegree);
  EXPECT_EQ(t->ask_real(1021), 4.0);
}

// Parallelograms and the rectangle are sized by cut edge only.
TEST_F(InsertItemTest, SizeOffersTheInscribedCircleOnlyWhereTheShapeHasOne) {
  for (int shape = 0; shape < 18; ++shape) {
    SCOPED_TRACE(shape);
    PARAM* t = tool(CUTTER_TYPE_TURN, shape);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({8069}), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().back();
    if (shape == 12) {
      EXPECT_EQ(d.shown("Size"), nullptr) << "a round insert has no size";
      continue;
    }
    ASSERT_GE(d.at_show.size(), 3u);
    EXPECT_EQ(d.at_show[0].label, "Size");
    const bool cut_edge_only = shape == 0 || shape == 1 || shape == 7 || shape == 8;
    const std::vector<std::string> kinds =
        cut_edge_only ? std::vector<std::string>{"Cut Edge Length"}
                      : std::vector<std::string>{"Cut Edge Length", "Inscr. Circle (I.C.)", "I.C. ANSI"};
    EXPECT_EQ(d.at_show[1].choices, kinds);
  }
}

// The size is shown as the kind says and stored as the cut edge length.
TEST_F(InsertItemTest, SizeShowsTheInscribedCircleAndStoresTheCutEdge) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 14);
  t->set_real(1113, 60 * kDegree);
  t->set_int(1122, 1);
  t->set_real(1114, 16.5);
  {
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({8069}), MT_ANSWER_OK);
  }
  EXPECT_NEAR(std::stod(ui.dialogs().back().at_show[2].value), 16.5 / std::sqrt(3.0), 1e-6);
  EXPECT_NEAR(t->ask_real(1114), 16.5, 1e-9) << "an unchanged OK keeps the cut edge";
  ToolDialog dialog(t);
  ui.set("@1", "I.C. ANSI").set("@2", "4").ok();
  ASSERT_EQ(dialog.run({8069}), MT_ANSWER_OK);
  EXPECT_EQ(t->ask_int(1122), 2);
  EXPECT_NEAR(t->ask_real(1114), 12.7 * std::sqrt(3.0), 1e-9) << "ANSI 4 is half an inch";
}

// A stored size kind the shape does not offer shows the cut edge length and
// an unchanged OK keeps it.
TEST_F(InsertItemTest, ASizeKindTheShapeLacksShowsTheCutEdge) {
  struct Case {
    int shape;
    int kind;
  };
  const Case cases[] = {{0, 1}, {7, 2}, {14, 5}, {14, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + " kind " + std::to_string(c.kind));
    PARAM* t = tool(CUTTER_TYPE_TURN, c.shape);
    t->set_real(1113, UI_CUTTER_insert_nose_angle(c.shape) * kDegree);
    t->set_int(1122, c.kind);
    t->set_real(1114, 16.5);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({8069}), MT_ANSWER_OK);
    EXPECT_EQ(ui.dialogs().back().at_show[1].value, "Cut Edge Length");
    EXPECT_EQ(ui.dialogs().back().at_show[2].value, "16.5");
    EXPECT_EQ(t->ask_real(1114), 16.5);
    EXPECT_EQ(t->ask_int(1122), 0);
  }
}

// A named relief option writes its angle and locks the field; "O (other)"
// opens it for the user's angle.
TEST_F(InsertItemTest, ReliefOptionsWriteTheirAngleAndLockTheField) {
  struct Case {
    const char* option;
    const char* typed;  // into the angle field afterwards, when it is open
    int stored_option;
    double degrees;
    bool open;
  };
  const Case cases[] = {{"N (0)", nullptr, 7, 0, false},
                        {"D (15)", nullptr, 3, 15, false},
                        {"O (other)", "12.5", 9, 12.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    PARAM* t = tool(CUTTER_TYPE_TURN, 2);
    t->set_int(1116, 9);
    t->set_real(1019, 8 * kDegree);
    ToolDialog dialog(t);
    ui.set("@1", c.option);
    if (c.typed) ui.set("@2", c.typed);
    ui.ok();
    ASSERT_EQ(dialog.run({8071}), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.at_show[0].label, "Relief Angle");
    EXPECT_EQ(d.at_show[1].choices.size(), 10u);
    EXPECT_TRUE(d.at_show[2].sensitive) << "open while the option is O (other)";
    EXPECT_EQ(d.at_close[2].sensitive, c.open);
    EXPECT_EQ(t->ask_int(1116), c.stored_option);
    EXPECT_NEAR(t->ask_real(1019), c.degrees * kDegree, 1e-12);
  }
}

// The toggle opens its value; a value equal to the one the tool inherits
// from its group becomes the tool's own.
TEST_F(InsertItemTest, LimitsOpenTheirValueAndWriteItEvenWhenUnchanged) {
  struct Case {
    int id;
    const char* label;
    int toggle;
    int value;
  };
  const Case cases[] = {{8063, "Max Depth", 1103, 1032},
                        {8064, "Max Tool Reach", 1119, 1118},
                        {8065, "Min Boring Dia", 1121, 1120},
                        {8066, "Min Facing Dia", 1144, 1143},
                        {8067, "Max Facing Dia", 1146, 1145}};
  PARAM group("GROUP", static_cast<std::uint16_t>(CAM_CLASS_CUTTER));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    group.set_length(c.value, 5.0);
    PARAM* t = tool(CUTTER_TYPE_TURN, 2);
    t->set_parent(&group);
    ASSERT_FALSE(t->has_own(c.value));
    ToolDialog dialog(t);
    ui.set(c.label, "on").ok();
    ASSERT_EQ(dialog.run({c.id}), MT_ANSWER_OK);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.at_show[1].label, " ");
    EXPECT_FALSE(d.at_show[1].sensitive);
    EXPECT_TRUE(d.at_close[1].sensitive);
    EXPECT_EQ(d.focus_at_close, 1);
    EXPECT_EQ(t->ask_int(c.toggle), 1);
    EXPECT_TRUE(t->has_own(c.value)) << "written although equal to the inherited value";
    EXPECT_EQ(t->ask_length(c.value), 5.0);
  }
  for (auto& t : tools_) t->set_parent(nullptr);
}

// Back and Cancel leave the tool as it was and answer as the toolkit does.
TEST_F(InsertItemTest, BackAndCancelStoreNothing) {
  struct Case {
    const char* what;
    bool cancel;
    int answer;
  };
  const Case cases[] = {{"Cancel", true, MT_ANSWER_CANCEL}, {"Back", false, MT_ANSWER_BACK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* t = tool(CUTTER_TYPE_TURN, 2);
    t->set_real(1037, 0.8);
    ToolDialog dialog(t);
    ui.set("(R) Nose Radius", "1.2").set("Insert Position", "Underside");
    if (c.cancel)
      ui.cancel();
    else
      ui.back();
    EXPECT_EQ(dialog.run({8059, 8072}), c.answer);
    EXPECT_EQ(t->ask_real(1037), 0.8);
    EXPECT_EQ(t->ask_int(1045), 1);
  }
}

}  // namespace cutter_insert_test
