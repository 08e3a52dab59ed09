// Coordinate-system items: the MCS item's handle (started when the dialog
// shows, switched between MCS and RCS, stopped by the rows and by the dialog
// going away, positions taken over only then), its Constructor, Origin and
// Rotate, "Link RCS to MCS", "Save MCS"; the RCS item; Coordinate System
// Purpose greying Special Output.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/xform.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/manipulator.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_csys.hpp"
#include "sample_setup.hpp"

namespace csys_item_tests {

using param_item_test::run_items;
using param_item_test::running_handle;

// Axes parallel to the absolute ones, for tests in which the origin alone matters.
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Actions and callbacks queued on ui run later, inside run_mcs() or run_items(). Callbacks
// therefore record what they see in locals of the test, and most checks follow once the dialog has
// closed.
class CsysItems : public host::testing::HostTest {
 protected:
  // The order of these members matters: o refers into sample, and mcs_group is read through o, so
  // sample must be constructed first.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  PARAM* mcs_group = o.mcs_mill;

  int run_mcs(PARAM* object) { return run_items(object, {{4003, "MCS"}}, nullptr, "MCS"); }
  const host::DialogRecord& last() const { return ui.dialogs().back(); }
  static host::geom::Vec3 origin_of(tag_t system) {
    double origin[3], matrix[9];
    // A failed lookup gives an origin that no test expects, so it shows as a mismatch and not as a
    // plausible zero.
    if (!CSYS_ask_origin_and_matrix(system, origin, matrix)) return {-999, -999, -999};
    return host::geom::Vec3::from(origin);
  }
};

TEST_F(CsysItems, TheHandleComesUpOnTheMcsAndAMoveReachesTheCoreWhenTheDialogCloses) {
  // Kept to show that the move changes this same system and does not put a new one in its place.
  const tag_t mcs = mcs_group->ask_tag(PARAM_ATT_MCS);
  bool forced = false;
  int up = 0;
  int created = 0;
  ui.run("look at the graphics", [&] {
    forced = MCS_ask_force_display();
    up = host::manipulators_up();
    created = param_item_test::running_item(4003)->created;
  });
  ui.script("handle move 10 0 0");
  // The handle already stands at x = 10, but the core still answers 0; the new position is written
  // when the dialog closes, as the check of origin_of(mcs) shows.
  ui.run("nothing reached the core yet", [&] { EXPECT_EQ(MCS_ask_csys(mcs_group).origin.x, 0.0); });
  ui.ok();
  EXPECT_EQ(run_mcs(mcs_group), MT_ANSWER_OK);
  EXPECT_TRUE(forced) << "forced MCS display while the dialog is up";
  EXPECT_EQ(created, 5) << "the item's creation mark";
  EXPECT_EQ(up, 1);
  // Closing must undo both effects of opening: the forced display and the handle.
  EXPECT_FALSE(MCS_ask_force_display());
  EXPECT_EQ(host::manipulators_up(), 0);
  EXPECT_EQ(mcs_group->ask_tag(PARAM_ATT_MCS), mcs);
  EXPECT_EQ(origin_of(mcs).x, 10.0);
  EXPECT_EQ(last().shown("MCS")->value, "Dynamics");
  EXPECT_EQ(last().shown("MCS")->choice_bitmaps,
            (std::vector<std::string>{"csys_dynamics", "csys_2", "csys_origin", "csys_rotate"}));
  EXPECT_EQ(last().shown("RCS")->choices, (std::vector<std::string>{"Dynamics", "Constructor"}));
  EXPECT_EQ(last().shown("Save MCS")->kind, MT_KIND_BUTTON);
}

// Choosing the button of the system the handle is on switches it off. The handle starts on the
// MCS, so the first choice removes it, the second brings it back, RCS moves it over and RCS again
// removes it: 0, 1, 1, 0 handles up.
TEST_F(CsysItems, DynamicsButtonsSwitchTheHandleBetweenMcsRcsAndOff) {
  struct Seen {
    int up;
    std::string y_label;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    const MANIP_options_s* handle = running_handle()->item(4).manipulator->options;
    // The label is read while the handle is active and left out otherwise, because stopping does
    // not clear it; the transition table below expects "YR" after a stop.
    seen.push_back({host::manipulators_up(), handle->active ? handle->axis_labels[1] : ""});
  };
  ui.set("MCS", "Dynamics").run("off", look);
  ui.set("MCS", "Dynamics").run("on the MCS", look);
  ui.set("RCS", "Dynamics").run("on the RCS", look);
  ui.set("RCS", "Dynamics").run("off", look).ok();
  run_mcs(mcs_group);
  // The loop below indexes two arrays of four by the same k, so the count has to be right before
  // it starts.
  ASSERT_EQ(seen.size(), 4u);
  const int ups[] = {0, 1, 1, 0};
  const char* labels[] = {"", "YM", "YR", ""};
  for (std::size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].up, ups[k]) << k;
    EXPECT_EQ(seen[k].y_label, labels[k]) << k;
  }
  // A value of "-1" means that no button of the row is shown as chosen.
  EXPECT_EQ(last().closed("MCS")->value, "-1");
  EXPECT_EQ(last().closed("RCS")->value, "-1");
}

TEST_F(CsysItems, AGroupWithoutMcsSaysSoAndShowsNoButton) {
  // Without an MCS there is no place for either handle to start. Asking for the RCS then fails
  // too, whereas with an MCS a missing RCS starts there.
  PARAM* bare = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_BARE");
  ui.run("status", [] { EXPECT_EQ(host::status_area(), "MCS undefined. Unable to activate MCS dynamics."); });
  ui.set("RCS", "Dynamics");
  ui.run("status", [] { EXPECT_EQ(host::status_area(), "RCS undefined. Unable to activate RCS dynamics."); });
  ui.ok();
  run_mcs(bare);
  EXPECT_EQ(last().shown("MCS")->value, "-1");
  EXPECT_EQ(last().closed("RCS")->value, "-1");
  EXPECT_EQ(host::manipulators_up(), 0);
  // The refused start must not leave an RCS behind.
  EXPECT_EQ(bare->ask_tag(PARAM_ATT_RCS), NULL_TAG);
}

// The handle's states as a table of transitions, run on the item data alone
// (no dialog): the state reached, where the handle is, and what reached the core.
TEST_F(CsysItems, ManipulatorStatesFollowTheTransitionTable) {
  // The mode is 0 for the MCS, 1 for the RCS and 2 for stop. As the drag comes before the mode
  // change, it moves the handle that the previous step started.
  struct Step {
    int mode;
    double drag_z;  // a drag of the handle before the step (0: none)
  };
  struct Case {
    const char* what;
    bool has_rcs;
    std::vector<Step> steps;
    int state;
    double mcs_z, rcs_z;  // -1: no RCS
    const char* y_label;
  };
  // In the third case the handle starts on the MCS, is dragged by 3 and switches to the RCS: the
  // MCS is written with z = 3, while no RCS exists yet because that handle has not been stopped.
  // In the fifth the RCS stands at 5, the drag adds 2, and switching back to the MCS writes 7.
  const Case cases[] = {
      {"stop without a handle does nothing", false, {{2, 0}}, 2, 0, -1, ""},
      {"start on the MCS", false, {{0, 0}}, 0, 0, -1, "YM"},
      {"switching to the RCS commits a moved MCS; a missing RCS starts at it", false, {{0, 0}, {1, 3}}, 1, 3, -1,
       "YR"},
      {"stopping the RCS stores it where it was moved", false, {{1, 0}, {2, 4}}, 2, 0, 4, "YR"},
      {"switching back to the MCS commits the moved RCS", true, {{1, 0}, {0, 2}}, 0, 0, 7, "YM"},
      {"an RCS of its own is where the handle starts", true, {{1, 0}, {2, 1}}, 2, 0, 6, "YR"},
  };
  for (const Case& c : cases) {
    // Each case gets a group of its own, so no RCS is carried over from the case before.
    PARAM* group = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, c.what);
    MCS_set_position(group, std::array<double, 3>{0, 0, 0}.data(), kIdentity);
    if (c.has_rcs) RCS_set_position(group, std::array<double, 3>{0, 0, 5}.data(), kIdentity);
    MANIP_options_s manip;
    MANIP_init_options(&manip);
    manip.motion_cb[MANIP_MOTION_TRANSLATE] = UI_PARAM__mcs_moved_cb;
    UI_PARAM_ci_mcs_data_s data{0, -1, 0, &manip, UI_PARAM_MCS_DYNAMICS_STOP, 0, 0, group};
    // The item data and the handle point at each other; data needs the address of manip, so this
    // link can be set only once data exists.
    manip.owner = &data;
    for (const Step& s : c.steps) {
      if (s.drag_z != 0) {
        const double shift[3] = {0, 0, s.drag_z};
        ASSERT_TRUE(MANIP_drag(&manip, kIdentity, shift, nullptr)) << c.what;
      }
      UI_PARAM__mcs_dynamics(&data, s.mode, nullptr, false);
    }
    EXPECT_EQ(data.dynamics, c.state) << c.what;
    // Active in both running states, so a switch between MCS and RCS must leave the handle up.
    EXPECT_EQ(manip.active, c.state != 2) << c.what;
    EXPECT_EQ(MCS_ask_csys(group).origin.z, c.mcs_z) << c.what;
    const tag_t rcs = group->ask_tag(PARAM_ATT_RCS);
    EXPECT_EQ(rcs ? origin_of(rcs).z : -1.0, c.rcs_z) << c.what;
    EXPECT_EQ(manip.axis_labels[1], c.y_label) << c.what;
    // Both manip and data are locals of this loop, so a handle still running is stopped before
    // they go. For cases that already ended stopped this changes nothing, as the first case shows.
    UI_PARAM__mcs_dynamics(&data, UI_PARAM_MCS_DYNAMICS_STOP, nullptr, true);
  }
}

TEST_F(CsysItems, ConstructorOriginAndRotateStopTheHandleAndChangeTheMcsOnlyWhenAccepted) {
  struct Case {
    const char* what;
    const char* script;  // after the row's button is chosen
    double x, y, z;      // the MCS origin afterwards
    double xm_y;         // the y of the XM axis afterwards
    bool modified;       // the item marked modified by the activation
  };
  // The constructor takes an origin and then the X and Y directions, so XM becomes (0, 1, 0).
  // Rotating by 90 degrees turns XM from (1, 0, 0) to the same direction and keeps the origin. A
  // cancel after the point drops that point as well.
  const Case cases[] = {
      {"constructor", "set MCS Constructor\npoint 1 2 3\nvector 0 1 0\nvector -1 0 0", 1, 2, 3, 1, true},
      {"constructor cancelled", "set MCS Constructor\npoint 1 2 3\ncancel", 0, 0, 0, 0, false},
      {"origin", "set MCS Origin\npoint 4 0 0", 4, 0, 0, 0, true},
      {"rotate", "set MCS Rotate\nset Angle 90\nok", 0, 0, 0, 1, true},
      {"rotate cancelled", "set MCS Rotate\ncancel", 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // All cases share one group, so each starts again from the origin.
    MCS_set_position(mcs_group, std::array<double, 3>{0, 0, 0}.data(), kIdentity);
    // No real count is -1, so a callback that never ran fails the check below.
    int up_after = -1;
    bool modified = false;
    ui.script(c.script);
    ui.run("the handle is back on the MCS", [&] {
      up_after = host::manipulators_up();
      modified = param_item_test::running_item(4003)->modified != 0;
    });
    ui.ok();
    EXPECT_EQ(run_mcs(mcs_group), MT_ANSWER_OK) << c.what;
    const MCS_csys_s csys = MCS_ask_csys(mcs_group);
    // Compared with a tolerance because the axes and origin come out of floating-point
    // computation, such as the turn by 90 degrees.
    EXPECT_NEAR(csys.origin.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(csys.origin.y, c.y, 1e-9) << c.what;
    EXPECT_NEAR(csys.origin.z, c.z, 1e-9) << c.what;
    EXPECT_NEAR(csys.axes.x.y, c.xm_y, 1e-9) << c.what;
    EXPECT_EQ(up_after, 1) << c.what << ": the dialog shows again with the handle up";
    EXPECT_EQ(modified, c.modified) << c.what;
    EXPECT_EQ(host::manipulators_up(), 0) << c.what;
  }
}

TEST_F(CsysItems, LinkRcsToMcsGreysTheRcsRowAndCopiesTheMcsIntoTheRcs) {
  ui.set("Link RCS to MCS", "on");
  ui.run("the RCS row", [] { EXPECT_FALSE(running_handle()->widget(1).sensitive); });
  ui.ok();
  run_mcs(mcs_group);
  EXPECT_TRUE(mcs_group->ask_logical(PARAM_ATT_LINK_RCS_TO_MCS));
  // The linked group holds the same tag in both attributes, so the two are one system and not two
  // equal ones.
  EXPECT_EQ(mcs_group->ask_tag(PARAM_ATT_RCS), mcs_group->ask_tag(PARAM_ATT_MCS));

  // Reopened linked, the RCS row is grey from the start; switched off it is free.
  ui.set("Link RCS to MCS", "off").ok();
  run_mcs(mcs_group);
  // The dialog record keeps each row as it was on opening and as it was on closing; this pair
  // shows the row becoming free while the dialog was up.
  EXPECT_FALSE(last().shown("RCS")->sensitive);
  EXPECT_TRUE(last().closed("RCS")->sensitive);
  EXPECT_FALSE(mcs_group->ask_logical(PARAM_ATT_LINK_RCS_TO_MCS));
}

TEST_F(CsysItems, RcsDynamicsStartsAtTheMcsAndStoresANewRcsLeavingTheMcs) {
  const tag_t mcs = mcs_group->ask_tag(PARAM_ATT_MCS);
  ui.set("RCS", "Dynamics");
  // The group has no RCS, so the handle starts at the MCS origin, z = 0, and the move puts the new
  // RCS at z = 5.
  ui.script("handle move 0 0 5\nok");
  run_mcs(mcs_group);
  const tag_t rcs = mcs_group->ask_tag(PARAM_ATT_RCS);
  ASSERT_NE(rcs, NULL_TAG);
  // A separate tag is needed here: sharing the tag of the MCS would have moved the MCS too.
  EXPECT_NE(rcs, mcs);
  EXPECT_EQ(origin_of(rcs).z, 5.0);
  EXPECT_EQ(origin_of(mcs).z, 0.0);
  EXPECT_EQ(last().closed("MCS")->value, "-1") << "the MCS row shows no button";
}

TEST_F(CsysItems, RcsConstructorSetsTheRcsOnlyWhenAccepted) {
  const tag_t mcs = mcs_group->ask_tag(PARAM_ATT_MCS);
  // The point is picked before the cancel, so the check that follows proves that a half-finished
  // construction stores nothing.
  ui.set("RCS", "Constructor").script("point 0 0 8\ncancel");
  ui.run("nothing yet", [&] { EXPECT_EQ(mcs_group->ask_tag(PARAM_ATT_RCS), NULL_TAG); });
  ui.set("RCS", "Constructor").script("point 0 0 8\nvector 1 0 0\nvector 0 1 0");
  ui.run("the RCS shown", [] { EXPECT_TRUE(RCS_ask_display_shown()); });
  ui.ok();
  run_mcs(mcs_group);
  const tag_t rcs = mcs_group->ask_tag(PARAM_ATT_RCS);
  EXPECT_EQ(origin_of(rcs).z, 8.0);
  // The display must follow the system just stored.
  EXPECT_EQ(RCS_ask_displayed_system(), rcs);
  EXPECT_EQ(mcs_group->ask_tag(PARAM_ATT_MCS), mcs);
  // The first pick belongs to the cancelled attempt; its cue starts with the title of the RCS
  // row's constructor.
  EXPECT_EQ(ui.picks().front().cue, "Specify Reference Coordinate System: Specify origin");
}

TEST_F(CsysItems, SaveMcsTwiceMakesTwoSystems) {
  const double origin[3] = {1, 2, 3};
  // An origin away from zero lets the copies be told apart from a system with default values.
  MCS_set_origin(mcs_group, origin);
  const auto before = host::geom::entities_of_type(ENTITY_CSYS, 0);
  ui.press("Save MCS").press("Save MCS").ok();
  run_mcs(mcs_group);
  const auto after = host::geom::entities_of_type(ENTITY_CSYS, 0);
  // Ends the test unless exactly two systems were added, since the next line counts back from the
  // end of the list.
  ASSERT_EQ(after.size(), before.size() + 2);
  const tag_t first = after[after.size() - 2], second = after.back();
  EXPECT_NE(first, second);
  for (tag_t copy : {first, second}) {
    EXPECT_EQ(origin_of(copy).z, 3.0);
    EXPECT_TRUE(host::geom::is_object_shown(copy));
    // Each copy stands apart from the group, whose own MCS stays the one it had.
    EXPECT_NE(copy, mcs_group->ask_tag(PARAM_ATT_MCS));
  }
}

TEST_F(CsysItems, TheRcsItemSetsTheSetupsReferenceSystemAndAnswersBack) {
  struct Case {
    const char* script;
    bool applied;
  };
  // The accepted script gives a point and a plane normal. The cancelled one runs second, so it
  // must leave the system set by the first in place.
  const Case cases[] = {{"point 1 2 3\nvector 1 0 0", true}, {"cancel", false}};
  // The reference system is stored on the root of the setup's geometry, not on the group used in
  // the other tests.
  PARAM* csys_object = sample.setup().geometry_root();
  for (const Case& c : cases) {
    const tag_t before = csys_object->ask_tag(PARAM_ATT_RCS);
    const double old_x = rsyscm().origin[0];
    ui.script(c.script);
    // The answer is -4 for accept and cancel alike, so the outcome has to be read from the
    // attribute and the legacy record.
    EXPECT_EQ(UI_PARAM__act_rcs(nullptr, nullptr, 0), -4) << c.script;
    const tag_t after = csys_object->ask_tag(PARAM_ATT_RCS);
    if (!c.applied) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(rsyscm().origin[0], old_x);
      // The checks below hold for an applied system; after a cancel it is enough that nothing
      // moved.
      continue;
    }
    ASSERT_NE(after, NULL_TAG);
    EXPECT_EQ(rsyscm().origin[0], 1.0);
    EXPECT_EQ(rsyscm().origin[2], 3.0);
    // The plane's z axis is its normal (1, 0, 0): the legacy record keeps the axes as columns (z the third).
    EXPECT_NEAR(rsyscm().matrix[2], 1.0, 1e-12);
    double origin[3], matrix[9];
    // The applied system must be readable here with the same origin and axis layout as in the
    // legacy record.
    UI_PARAM_ask_applied_rcs(origin, matrix);
    EXPECT_EQ(origin[1], 2.0);
    EXPECT_NEAR(matrix[2], 1.0, 1e-12);
  }
  EXPECT_EQ(ui.picks().front().cue, "SPECIFY REFERENCE CSYS: Specify origin");
}

TEST_F(CsysItems, PurposeMainGreysSpecialOutputAndIsStored) {
  ui.set("Coordinate System Purpose", "Main");
  ui.run("special output", [] {
    // Entry 0 is the purpose menu itself, which must stay usable; entries of kind
    // MT_KIND_APPLY_HOOK and above are left out of the check.
    for (int index = 1; index < running_handle()->count(); ++index)
      if (running_handle()->widget(index).kind < MT_KIND_APPLY_HOOK) {
        EXPECT_FALSE(running_handle()->widget(index).sensitive) << index;
      }
  });
  ui.set("Coordinate System Purpose", "Local");
  ui.run("special output", [] { EXPECT_TRUE(running_handle()->widget(1).sensitive); });
  // Back to Main before OK, because the last choice is the one stored.
  ui.set("Coordinate System Purpose", "Main").ok();
  run_items(mcs_group, {{4178, "Coordinate System Purpose"}, {4179, "Special Output"}});
  // The stored number is the position in the menu: Local is 0 and Main is 1.
  EXPECT_EQ(mcs_group->ask_int(66), 1);
  EXPECT_EQ(last().shown("Coordinate System Purpose")->choices, (std::vector<std::string>{"Local", "Main"}));

  // Without Special Output the choice is only stored.
  ui.set("Coordinate System Purpose", "Local").ok();
  // Here the dialog has no Special Output entries, so the change of purpose must cope with finding
  // nothing to grey.
  run_items(mcs_group, {{4178, "Coordinate System Purpose"}});
  EXPECT_EQ(mcs_group->ask_int(66), 0);
}

}  // namespace csys_item_tests
