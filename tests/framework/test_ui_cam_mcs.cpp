/*
 * These tests drive the MCS origin picker and the rotation dialog with scripted user input, then
 * read back the coordinate system held by the parameter object. Each test queues its answers on
 * `ui` before the call, because the dialogs take them from that script. What was shown or picked
 * is checked afterwards through `ui.dialogs()` and `ui.picks()`, while the result is checked
 * through `MCS_ask_csys`.
 */
#include <gtest/gtest.h>

#include "framework/ui_cam_mcs.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

using host::geom::Vec3;

// Compares with a tolerance of 1e-9 because rotated axes come from floating-point arithmetic and
// need not hit 0 or 1 exactly. `what` names the vector in the failure text.
void expect_near(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

class McsTest : public host::testing::HostTest {
 protected:
  ZQS::PARAM geometry{"MCS_MILL", CAM_CLASS_NCGRP};
};

TEST_F(McsTest, IndicatedPointBecomesTheOrigin) {
  ui.point(10, 20, 30);
  EXPECT_EQ(UI_CAM_specify_mcs_origin(&geometry), -2);
  expect_near(MCS_ask_csys(&geometry).origin, {10, 20, 30}, "origin");
  ASSERT_EQ(ui.picks().size(), 1u);
  EXPECT_EQ(ui.picks()[0].cue, "Indicate new MCS origin");
}

TEST_F(McsTest, NoPointLeavesTheOriginAndAnswersMinusThree) {
  ui.back();
  EXPECT_EQ(UI_CAM_specify_mcs_origin(&geometry), -3);
  ui.cancel();
  EXPECT_EQ(UI_CAM_specify_mcs_origin(&geometry), -3);
  expect_near(MCS_ask_csys(&geometry).origin, {0, 0, 0}, "origin");
}

TEST_F(McsTest, DialogStartsAtPlusZmAndNinetyDegrees) {
  ui.ok();
  EXPECT_EQ(UI_CAM_rotate_mcs_dialog(&geometry), MT_ANSWER_OK);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "Rotate MCS about...");
  EXPECT_EQ(d.cue, "Choose axis and angle for MCS rotation");
  EXPECT_EQ(d.at_show[0].value, "+ ZM Axis:  XM --> YM");
  ASSERT_NE(d.shown("Angle"), nullptr);
  EXPECT_EQ(d.shown("Angle")->value, "90");
  MCS_csys_s csys = MCS_ask_csys(&geometry);
  expect_near(csys.axes.x, {0, 1, 0}, "XM");
  expect_near(csys.axes.y, {-1, 0, 0}, "YM");
  expect_near(csys.axes.z, {0, 0, 1}, "ZM");
}

TEST_F(McsTest, EachChoiceTurnsAboutItsAxisInItsSense) {
  struct Case {
    const char* choice;
    Vec3 x, y, z;
  };
  const Case cases[] = {
      {"+ ZM Axis:  XM --> YM", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"- ZM Axis:  YM --> XM", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"+ XM Axis:  YM --> ZM", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"- XM Axis:  ZM --> YM", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"+ YM Axis:  ZM --> XM", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"- YM Axis:  XM --> ZM", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    // A fresh object for each case starts from unrotated axes. With the fixture's `geometry` the
    // turns would add up and the second case would undo the first.
    ZQS::PARAM object{"MCS", CAM_CLASS_NCGRP};
    ui.set("@0", c.choice).set("Angle", "90").ok();
    UI_CAM_rotate_mcs_dialog(&object);
    MCS_csys_s csys = MCS_ask_csys(&object);
    expect_near(csys.axes.x, c.x, c.choice);
    expect_near(csys.axes.y, c.y, c.choice);
    expect_near(csys.axes.z, c.z, c.choice);
  }
}

TEST_F(McsTest, ApplyThenOkTurnsTwice) {
  // Apply turns by 45 degrees and brings the dialog up again, and OK turns by another 45, so XM
  // ends at {0, 1, 0}. Hence two dialog records for one call.
  ui.set("Angle", "45").apply().ok();
  EXPECT_EQ(UI_CAM_rotate_mcs_dialog(&geometry), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), 2u);
  expect_near(MCS_ask_csys(&geometry).axes.x, {0, 1, 0}, "two turns of 45 degrees");
}

TEST_F(McsTest, SecondDialogOpensWithTheAxisAndAngleUsedBefore) {
  ui.set("@0", "- XM Axis:  ZM --> YM").set("Angle", "30").ok();
  UI_CAM_rotate_mcs_dialog(&geometry);
  // Taken after the 30 degree turn, so the comparison below is with the rotated axes and not with
  // the starting ones.
  MCS_csys_s before = MCS_ask_csys(&geometry);
  ui.cancel();
  EXPECT_EQ(UI_CAM_rotate_mcs_dialog(&geometry), MT_ANSWER_CANCEL);
  const auto& second = ui.dialogs()[1];
  EXPECT_EQ(second.at_show[0].value, "- XM Axis:  ZM --> YM");
  EXPECT_EQ(second.shown("Angle")->value, "30");
  expect_near(MCS_ask_csys(&geometry).axes.y, before.axes.y, "cancel turns nothing");
}

}  // namespace
