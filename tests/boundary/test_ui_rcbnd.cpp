// Radial-cut drive boundaries through the scripted driver: the value check
// and stepover type mapping, the entry points' routing and reselection,
// Edit Radial Boundary (navigation, removal, remembered stepovers, plane
// propagation, planes within the length tolerance, Reselect), Edit Radial
// Member (chains, members without own data), Radial Boundary (mode flags,
// names, Remove Last Boundary) and Temporary Boundary (Cancel, Create Next,
// refused curves) and the new boundary's flags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/ui_rcbnd.hpp"
#include "host/cam/radial_boundaries.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/plane.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"

namespace ui_rcbnd_test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own pool and drive method. The stepover given to the drive method, Scallop
// 0.2, is what new boundaries and dialogs fall back on when a test sets none, and several checks
// below rely on it.
class Radial : public host::testing::HostTest {
 protected:
  Radial() : pool(CMEM_private_create_pool("radial test", 4096)), dpm(std::make_unique<ZQS::DPMRC>(pool)) {
    dpm->stepover_type = DPM_STEPOVER_SCALLOP;
    dpm->stepover_size = 0.2;
  }
  // The drive method was built on the pool, so it has to be gone before the pool is deleted. Left
  // to the members' own destruction, it would outlive the pool.
  ~Radial() override {
    dpm.reset();
    CMEM_private_delete_pool(pool);
  }
  // A finished radial boundary of lines from (x, y) along x, `members` long,
  // appended to the drive method, with its stepover value.
  RCBND_s* add_boundary(const std::string& prefix, double y, int members, double stepover = 1.0) {
    // Boundaries are built through the same create record, constructor function and member
    // callback that the dialogs use. Line i runs from 10*i to 10*(i+1) along x and is named by the
    // prefix and i+1, so "K3" lies between 20 and 30 and a pick at x = 25 hits its middle.
    UI_RCBND_create_data_s d;
    UI_RCBND_init_create_data(&d, dpm.get(), 0, 0, pool);
    RCBND_s* b = ui_rcbnd_new_boundary(&d, NULL_TAG);
    for (int i = 0; i < members; ++i) {
      const tag_t line = host::geom::create_line({10.0 * i, y, 0}, {10.0 * (i + 1), y, 0}, prefix + std::to_string(i + 1));
      EXPECT_EQ(RCBND_add_member_from_pick(b, line, nullptr, nullptr, ui_rcbnd_member_added, &d), 1);
    }
    double plane[12] = {};
    RCBND_finish(b, 1, 1, plane);
    RCBND_set_stepover_flag(b, 1);
    RCBND_set_stepover(b, DPM_STEPOVER_CONSTANT, stepover);
    DPMRC_append_rcnode(dpm.get(), b);
    return b;
  }
  // Passing null asks for the first node. The loop stops at a null node or after the stated number
  // of nodes, so it ends even if the node after the last should be the first again.
  std::vector<RCBND_s*> boundaries() const {
    std::vector<RCBND_s*> out;
    DPMRC_node_s* n = DPMRC_ask_next_rcnode(dpm.get(), nullptr);
    for (int i = 0; n && i < DPMRC_ask_number_rcnodes(dpm.get()); ++i, n = DPMRC_ask_next_rcnode(dpm.get(), n))
      out.push_back(DPMRC_ask_rcbnd(n));
    return out;
  }
  int get(UI_RCBND_func_flag_t mode) { return UI_RCBND_get_bnds(dpm.get(), mode, pool); }

  // The pool is declared before the drive method because members are initialised in the order of
  // declaration and the drive method needs the pool.
  CMEM_pool_s* pool;
  std::unique_ptr<ZQS::DPMRC> dpm;
};

// --- shared rules -------------------------------------------------------------------------

TEST(RadialRules, ValueCheckTableStopsAtTheFirstFailure) {
  // A row holds the tolerance toggle with its two texts, the stepover toggle with type index and
  // text, and the expected code, which is 0 when all is accepted. Only index 3, % of Tool, has an
  // upper limit: 100 passes, 100.5 gives 7, while 120 with index 0 passes.
  struct Case {
    int tolerances;
    const char* right;
    const char* left;
    int stepover;
    int index;
    const char* value;
    int code;
    const char* message;
  } cases[] = {
      {0, "", "", 1, 3, "100", 0, ""},
      {0, "", "", 1, 3, "100.5", 7, "Stepover must be less than or equal to 100%"},
      {0, "", "", 1, 0, "0", 6, "Stepover value must be non-negative"},
      {0, "", "", 1, 1, "-1", 6, "Stepover value must be non-negative"},
      {0, "", "", 1, 2, "abc", 6, "Stepover value must be non-negative"},
      {0, "", "", 1, 0, "120", 0, ""},  // over 100 is a % of Tool limit only
      {1, "0", "0", 0, 0, "", 5, "Both tolerances cannot be zero"},
      {1, "0", "0.1", 0, 0, "", 0, ""},
      {1, "x", "0.1", 0, 0, "", 1, "Non-numeric data has been entered for right tolerance"},
      {1, "-0.1", "x", 0, 0, "", 2, "Right tolerance must be non-negative"},
      {1, "0.1", "", 0, 0, "", 3, "Non-numeric data has been entered for left tolerance"},
      {1, "0.1", "-1", 0, 0, "", 4, "Left tolerance must be non-negative"},
      {1, "0", "0", 1, 3, "500", 5, "Both tolerances cannot be zero"},  // the first failure stops
      {0, "x", "x", 0, 0, "x", 0, ""},                                   // toggles off: nothing read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.right) + "/" + c.left + "/" + c.value);
    UI_RCBND_values_s v;
    // 7 and 9 occur as a value in no row, so finding them afterwards proves that the check did not
    // write the field.
    v.right = v.left = 7.0;
    v.stepover_value = 9.0;
    const int code = UI_RCBND_check_values({c.tolerances, c.right, c.left, c.stepover, c.index, c.value}, &v);
    EXPECT_EQ(code, c.code);
    EXPECT_STREQ(UI_RCBND_message(code), c.message);
    EXPECT_EQ(v.tolerance_flag, c.tolerances) << "the toggle is stored before the values";
    // For code 5 both texts are valid numbers, yet the right tolerance is still 7. The values are
    // thus stored only after the test for both being zero.
    if (c.code == 5 || c.code == 1) {
      EXPECT_EQ(v.right, 7.0) << "nothing of a failed part is stored";
    }
    if (c.code == 6 || c.code == 7) {
      EXPECT_EQ(v.stepover_value, 9.0);
      EXPECT_EQ(v.stepover_index, c.index) << "the type is stored before the value";
    }
    // The two accepted stepover rows, 100 and 120, must come back as the number typed.
    if (c.code == 0 && c.stepover) {
      EXPECT_EQ(v.stepover_value, std::stod(c.value));
    }
    // This is the row with 500% and both tolerances zero. It gives 5 and not 7, and the stepover
    // toggle was not even stored.
    if (c.code == 5 && c.stepover) {
      EXPECT_EQ(v.stepover_flag, 0) << "the stepover part was never reached";
    }
  }
  EXPECT_STREQ(UI_RCBND_message(UI_RCBND_kBoundaryNeeded), "Radial Drive Boundary must be Selected!");
}

class RadialMapping : public host::testing::HostTest {};

TEST_F(RadialMapping, IndexAndTypeBothWaysWithTheirFallback) {
  // The menu index counts from 0 and the stored type from 1, so index 3 stands for type 4 and
  // back.
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(UI_RCBND_type_of_index(index), index + 1);
    EXPECT_EQ(UI_RCBND_index_of_type(index + 1), index);
  }
  EXPECT_TRUE(ctx().log().empty());
  // Each direction has its own fallback for a value out of range: an index gives type 0, a type
  // gives index 3. A round trip from a bad index therefore ends at 3.
  EXPECT_EQ(UI_RCBND_type_of_index(4), 0);
  EXPECT_EQ(UI_RCBND_type_of_index(-1), 0);
  EXPECT_EQ(UI_RCBND_index_of_type(0), 3);
  EXPECT_EQ(UI_RCBND_index_of_type(5), 3);
  // The four bad calls log one line each, and the eight valid ones before them logged nothing.
  ASSERT_EQ(ctx().log().size(), 4u);
  for (const std::string& line : ctx().log()) {
    EXPECT_THAT(line, HasSubstr("Invalid radial drive stepover type"));
    EXPECT_THAT(line, HasSubstr("ui_rcbnd_shared.cpp:"));
  }
  EXPECT_STREQ(UI_RCBND_stepover_menu[0], "##139Constant");
  EXPECT_STREQ(UI_RCBND_stepover_label[0], "Distance");
  EXPECT_STREQ(UI_RCBND_stepover_label[1], "Height");
  EXPECT_STREQ(UI_RCBND_stepover_label[2], "Value");
  EXPECT_STREQ(UI_RCBND_stepover_label[3], "%");
}

// --- entry points ----------------------------------------------------------------------

TEST_F(Radial, GetBoundariesOpensTheDialogTheDriveMethodAndPartCallFor) {
  // No boundary, no permanent boundary: Temporary Boundary.
  ui.cancel();
  // The dialogs answer -2 for OK, -3 for Cancel and -4 for Back, here and in all tests below.
  EXPECT_EQ(get(UI_RCBND_kInitial), -3);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "Temporary Boundary");
  EXPECT_EQ(ui.dialogs()[0].help_context, "UI_CAM_TEMP_BOUND");
  EXPECT_EQ(ui.dialogs()[0].cue, "Radial Boundary - Select object #1");
  EXPECT_TRUE(host::help_stack().empty());
  // A permanent boundary in the part: Radial Boundary, with every mode.
  host::testing::make_sample_radial_part();
  // One answer is queued for each of the two calls that follow: Cancel for the first and Back for
  // the second.
  ui.cancel().back();
  EXPECT_EQ(get(UI_RCBND_kInitial), -3);
  EXPECT_EQ(get(UI_RCBND_kAppend), -4);
  EXPECT_EQ(ui.dialogs()[1].title, "Radial Boundary");
  EXPECT_EQ(ui.dialogs()[1].cue, "Radial Boundary - Select permanent boundary");
  EXPECT_EQ(ui.dialogs()[2].title, "Radial Boundary");
  // Boundaries in the drive method: mode 0 edits them, mode 1 appends.
  add_boundary("E", 0, 2);
  // Now that the drive method has a boundary, the same two modes part ways: the initial one edits
  // what is there, the other one still goes to the selection.
  ui.cancel().cancel();
  EXPECT_EQ(get(UI_RCBND_kInitial), -3);
  EXPECT_EQ(get(UI_RCBND_kAppend), -3);
  EXPECT_EQ(ui.dialogs()[3].title, "Edit Radial Boundary");
  EXPECT_EQ(ui.dialogs()[3].cue, "Select/Modify Boundary");
  EXPECT_EQ(ui.dialogs()[4].title, "Radial Boundary");
}

TEST_F(Radial, EditWithoutBoundariesAnswersCancelWithoutADialog) {
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -3);
  // A missing drive method is answered like an empty one. No script is queued, so no dialog may
  // open in either call.
  EXPECT_EQ(ui_rcbnd_edit_boundaries(nullptr, pool), -3);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(Radial, ReselectCancelledKeepsTheListAndOkWithABoundaryReplacesIt) {
  RCBND_s* a = add_boundary("A", 0, 2);
  RCBND_s* b = add_boundary("B", 20, 1);
  // The list object itself is remembered, because a cancelled reselection must put back this very
  // list and not a copy holding the same boundaries.
  DPMRC_list_s* list = DPMRC_ask_rcbndList(dpm.get());
  ui.cancel();
  EXPECT_EQ(UI_RCBND_reselect_bnds(dpm.get(), pool), -3);
  EXPECT_EQ(ui.dialogs().back().title, "Temporary Boundary") << "reselection selects or creates";
  EXPECT_EQ(DPMRC_ask_rcbndList(dpm.get()), list);
  EXPECT_EQ(boundaries(), (std::vector<RCBND_s*>{a, b}));
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 2);
  // OK with nothing made restores the old list too.
  ui.ok();
  // The answer is -2 although nothing was replaced, so a caller cannot conclude from OK alone that
  // the boundaries are new.
  EXPECT_EQ(UI_RCBND_reselect_bnds(dpm.get(), pool), -2);
  EXPECT_EQ(boundaries(), (std::vector<RCBND_s*>{a, b}));
  // OK with a new boundary: the old list goes.
  host::geom::create_line({0, 90, 0}, {10, 90, 0}, "NEW1");
  ui.pick("NEW1").ok();
  EXPECT_EQ(UI_RCBND_reselect_bnds(dpm.get(), pool), -2);
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  // The new boundary is recognised by its member curve. Its address proves nothing, since it may
  // be that of a boundary just freed.
  EXPECT_EQ(RCBND_ask_member_entity(boundaries()[0], RCBND_ask_first_member(boundaries()[0])),
            host::geom::find_by_name("NEW1"));
  // Both old boundaries were destroyed along with the old list, and only the new one is left.
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 1);
}

// --- Edit Radial Boundary -------------------------------------------------------------------

TEST_F(Radial, EditLayoutAndRemoveBoundaryNeedsTwo) {
  add_boundary("E", 0, 2);
  ui.cancel();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -3);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_show.size(), 28u) << "items and the selection and dialog callbacks";
  // With a single boundary in the drive method the button is greyed, so the dialog cannot empty
  // the list.
  EXPECT_FALSE(d.shown("Remove Boundary")->sensitive);
  EXPECT_FALSE(d.shown("Complete")->sensitive);
  EXPECT_EQ(d.shown("Previous")->pixmap, "smallleftarrow");
  EXPECT_EQ(d.shown("Next")->pixmap, "smallrightarrow");
  EXPECT_EQ(d.shown("Type")->value, "Open");
  EXPECT_EQ(d.shown("Plane")->value, "Automatic");
  EXPECT_EQ(d.shown("Stepover")->value, "on");
  // The value field is addressed by its position, because its label changes with the stepover
  // type. In this dialog item 9 is the type menu and item 10 the value.
  EXPECT_EQ(d.at_show[10].label, "Distance");
  EXPECT_EQ(d.at_show[10].value, "1");
  // Type 1 is Open and type 0 is Closed.
  EXPECT_EQ(RCBND_ask_type(boundaries()[0]), 1) << "Cancel wrote nothing";
  // Two boundaries: removing the current one shows the next.
  RCBND_s* second = add_boundary("F", 20, 1, 2.5);
  ui.press("Remove Boundary").ok();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  EXPECT_TRUE(ui.dialogs().back().shown("Remove Boundary")->sensitive);
  EXPECT_EQ(boundaries(), std::vector<RCBND_s*>{second});
  // After the removal the field holds the stepover of F, so the dialog has moved on to the
  // boundary that remained.
  EXPECT_EQ(ui.dialogs().back().at_close[10].value, "2.5");
}

TEST_F(Radial, PreviousOnTheFirstShowsTheLastAndValuesReachTheBoundaryLeft) {
  RCBND_s* first = add_boundary("P", 0, 1, 1.0);
  add_boundary("Q", 20, 1, 2.0);
  RCBND_s* last = add_boundary("R", 40, 1, 3.0);
  // The dialog starts on P. Previous stores 1.5 in P and goes round to R, where the type is set to
  // Closed before OK.
  ui.set("@10", "1.5").press("Previous").set("Type", "Closed").ok();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  EXPECT_EQ(RCBND_ask_stepover_value(first), 1.5) << "applied on navigation";
  EXPECT_EQ(RCBND_ask_type(last), 0) << "the type at once";
  EXPECT_EQ(ui.dialogs().back().at_close[10].value, "3");
  // The count is 1 for all three boundaries, although Q was never shown in the dialog.
  for (RCBND_s* b : boundaries()) EXPECT_EQ(b->preparations, 1);
}

TEST_F(Radial, InvalidValuesKeepTheDialogAndTheBoundary) {
  RCBND_s* b = add_boundary("V", 0, 1, 1.0);
  // 120 with % of Tool is refused on Next and 0 is refused on OK, so the dialog stays open both
  // times until Cancel ends it.
  ui.set("@9", "% of Tool").set("@10", "120").press("Next").set("@10", "0").ok().cancel();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -3);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Invalid Parameters");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Stepover must be less than or equal to 100%"});
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"Stepover value must be non-negative"});
  // The switch to % of Tool did not reach the boundary either. Type and value are written
  // together, once the values have passed the check.
  EXPECT_EQ(RCBND_ask_stepover_type(b), DPM_STEPOVER_CONSTANT);
  EXPECT_EQ(RCBND_ask_stepover_value(b), 1.0);
}

TEST(RadialRules, TypeSwitchRemembersTheFieldAndShowsTheNewTypesValue) {
  // The array is indexed like the type menu, from Constant at 0 to % of Tool at 3.
  double remembered[4] = {1.25, 0.04, 3.5, 60};
  std::string field = "1";
  // Shown (a toggle off): each type's remembered value; the old type keeps what the field held.
  EXPECT_STREQ(UI_RCBND_switch_type(remembered, 0, 1, &field, true, nullptr), "Height");
  EXPECT_EQ(field, "0.04");
  EXPECT_STREQ(UI_RCBND_switch_type(remembered, 1, 2, &field, true, nullptr), "Value");
  EXPECT_EQ(field, "3.5");
  EXPECT_STREQ(UI_RCBND_switch_type(remembered, 2, 0, &field, true, nullptr), "Distance");
  EXPECT_EQ(field, "1") << "Constant's value as the field held it, not the drive method's";
  // Not shown (a toggle on): the typed value stays, and is remembered for the old type.
  field = "0.7";
  // The 60 remembered for % of Tool is passed over here, because a value typed with the toggle on
  // must survive a change of type.
  EXPECT_STREQ(UI_RCBND_switch_type(remembered, 0, 3, &field, false, nullptr), "%");
  EXPECT_EQ(field, "0.7");
  EXPECT_EQ(remembered[0], 0.7);
  // A value given to show (the member dialog's boundary stepover) wins; text that is no number is not remembered.
  const double boundary = 4.5;
  field = "abc";
  // The switch is to Scallop, which remembers 0.04, but the field shows the 4.5 handed in. "abc"
  // cannot be read as a number, so the 60 for % of Tool is kept.
  UI_RCBND_switch_type(remembered, 3, 1, &field, true, &boundary);
  EXPECT_EQ(field, "4.5");
  EXPECT_EQ(remembered[3], 60);
}

TEST_F(Radial, EditTypeSwitchKeepsTheTypedValueWithTheToggleOn) {
  add_boundary("T", 0, 1, 1.0);
  // The value is typed before the type is changed. The field must still hold 0.7 under its new
  // label when the dialog closes.
  ui.set("@10", "0.7").set("@9", "Maximum").cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  EXPECT_EQ(ui.dialogs().back().at_close[10].value, "0.7");
  EXPECT_EQ(ui.dialogs().back().at_close[10].label, "Value");
  // With the toggle off the type menu and the value cannot be changed.
  RCBND_set_stepover_flag(boundaries()[0], 0);
  ui.cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  // The toggle was switched off in the boundary itself before this second opening, so the greying
  // is already there when the dialog is first shown.
  EXPECT_FALSE(ui.dialogs().back().at_show[9].sensitive);
  EXPECT_FALSE(ui.dialogs().back().at_show[10].sensitive);
}

TEST_F(Radial, TemporaryTypeSwitchShowsEachTypesRememberedValue) {
  dpm->stepover_min = 1.25;
  dpm->stepover_max = 3.5;
  dpm->stepover_percent = 60;
  // In this dialog item 5 is the type menu and item 6 the value. The 70 typed for % of Tool is
  // stored on leaving that type for Constant and comes back when it is chosen again, in place of
  // the drive method's 60.
  ui.set("Stepover", "1").set("@5", "Maximum").set("@5", "% of Tool").set("@6", "70").set("@5", "Constant")
      .set("@5", "% of Tool").cancel();
  ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_show[6].label, "Height") << "the drive method's type (Scallop)";
  EXPECT_EQ(d.at_show[6].value, "0.2");
  EXPECT_EQ(d.at_close[6].label, "%");
  EXPECT_EQ(d.at_close[6].value, "70") << "remembered for % of Tool";
}

TEST_F(Radial, PropagationAddsOthersOnceAndBackTakesTheLast) {
  RCBND_s* a = add_boundary("A", 0, 1);
  RCBND_s* b = add_boundary("B", 20, 1);
  RCBND_s* c = add_boundary("C", 40, 1);
  // The first three numbers are the plane's point, here 7 up in z. Plane type 0 is User-Defined
  // and 1 is Automatic.
  double user[12] = {0, 0, 7, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  RCBND_set_plane(a, 0, user);
  // Select, pick the current (nothing), B twice (once), C, Back takes C
  // out, Complete gives B the current plane.
  ui.press("Select").pick("A1", 5, 0, 0).pick("B1", 5, 20, 0).pick("B1", 5, 20, 0).pick("C1", 5, 40, 0).back()
      .press("Complete").ok();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  double plane[12];
  RCBND_ask_plane(b, plane);
  EXPECT_EQ(RCBND_ask_plane_type(b), 0);
  EXPECT_EQ(plane[2], 7);
  // C was picked like B, so only the Back that followed can explain why it still has its automatic
  // plane when Complete has run.
  EXPECT_EQ(RCBND_ask_plane_type(c), 1) << "taken out by Back";
  EXPECT_EQ(ui.dialogs().size(), 1u) << "Back while propagating keeps the dialog";
  // Back with nothing propagated ends the dialog.
  ui.back();
  // The same answer now leaves with -4, because there is no propagation left for it to undo.
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -4);
}

TEST_F(Radial, APickMakesTheNearestBoundaryCurrent) {
  add_boundary("N", 0, 3, 1.0);
  add_boundary("M", 20, 3, 2.0);
  // The pick lies at y = 19, 1 away from the M lines at y = 20 and 19 away from the N lines at y =
  // 0. The value 2 at the end is the stepover given to M.
  ui.pick("M2", 15, 19, 0).cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  EXPECT_EQ(ui.dialogs().back().at_close[10].value, "2");
}

TEST_F(Radial, APlaneMovedWithinTheLengthToleranceIsNoChange) {
  RCBND_s* b = add_boundary("U", 0, 1);
  add_boundary("W", 20, 1);
  struct Case {
    // z is the height to which the plane is moved from 0, and refresh is the number of later
    // drawings that must be refreshed.
    double z;
    int refresh;
  } cases[] = {{0.000001, 0}, {5.0, 1}};
  for (const Case& c : cases) {
    // Each case starts again from a plane at z = 0, otherwise the second move would be measured
    // from the first one's result.
    double plane[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    RCBND_set_plane(b, 0, plane);
    // The callback plays the user in the plane builder by moving the point of the entity that the
    // builder works on. The case is captured by value.
    ui.set("Plane", "User-Defined").builder(true, [c](ZQS::OM::Object* o) {
      host::geom::Entity* e = host::geom::find(static_cast<ZQS::UICOMP::InitData*>(o)->GetObject());
      e->point = {0, 0, c.z};
      e->vector = {0, 0, 1};
    });
    ui.press("Next").cancel();
    // Cleared just before the opening, so that the first recorded display belongs to this run and
    // the indices below hold.
    host::cam::clear_radial_displays();
    ui_rcbnd_edit_boundaries(dpm.get(), pool);
    double now[12];
    RCBND_ask_plane(b, now);
    // The new height is stored in both cases, even the 0.000001. Only the redrawing depends on the
    // tolerance.
    EXPECT_DOUBLE_EQ(now[2], c.z);
    // Drawn at the start (refreshed), after the plane (not), after Next
    // (refreshed only for a plane that moved), then the drive method's own display.
    const auto& shown = host::cam::radial_displays();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0].refresh, 1);
    int refreshes = 0;
    // The ten displays are three drawings of three entries and a last one for the drive method.
    // Entries 3 to 8 are thus the drawing after the plane and the one after Next.
    for (std::size_t k = 3; k < 9; ++k) refreshes += shown[k].refresh;
    EXPECT_EQ(refreshes, c.refresh) << c.z;
  }
}

TEST_F(Radial, ReselectSwapsTheNewBoundaryIntoTheCurrentNode) {
  RCBND_s* a = add_boundary("A", 0, 1);
  add_boundary("B", 20, 1);
  host::geom::create_line({0, 90, 0}, {10, 90, 0}, "SWAP1");
  // Next makes B the current boundary. The first OK ends the Temporary Boundary dialog opened by
  // Reselect and the second one ends the edit dialog.
  ui.press("Next").press("Reselect").pick("SWAP1").ok().ok();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  const std::vector<RCBND_s*> now = boundaries();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0], a);
  // The second node holds the new boundary (known by its member: the new one
  // may take the freed boundary's address).
  EXPECT_EQ(RCBND_ask_member_entity(now[1], RCBND_ask_first_member(now[1])), host::geom::find_by_name("SWAP1"));
  // B was destroyed when the new boundary took its node; otherwise three would be alive.
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 2);
  EXPECT_EQ(ui.dialogs()[1].title, "Temporary Boundary");
}

// --- Edit Radial Member ---------------------------------------------------------------------

TEST_F(Radial, MembersWithoutMembersAnswersCancelAtOnce) {
  UI_RCBND_create_data_s d;
  UI_RCBND_init_create_data(&d, dpm.get(), 0, 0, pool);
  // A boundary made without a permanent one starts with no members, and none is added here.
  RCBND_s* empty = ui_rcbnd_new_boundary(&d, NULL_TAG);
  DPMRC_append_rcnode(dpm.get(), empty);
  UI_RCBND_edit_data_s record;
  record.dpm = dpm.get();
  record.rcbnd = empty;
  // With no member to show, the routine returns before any dialog is built, so no scripted answer
  // is needed.
  EXPECT_EQ(ui_rcbnd_edit_members(&record), -3);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(Radial, AChainWithTheSameStartAndEndAppliesToEveryMember) {
  RCBND_s* b = add_boundary("K", 0, 4);
  // Picking K3 as start and as end selects the whole boundary, not K3 alone. The values are typed
  // once and written to all four members on OK. The last Cancel ends the edit dialog and does not
  // take them back.
  ui.press("Edit Members").set("@9", "Chaining").pick("K3", 25, 0, 0).pick("K3", 25, 0, 0)
      .set("Tolerances", "1").set("Right", "0.2").set("Left", "0.1").ok().cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Radial Member");
  EXPECT_EQ(ui.dialogs()[1].cue, "Select member near its mid-point");
  int members = 0;
  for (RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next, ++members) {
    EXPECT_EQ(RCBND_ask_member_tolerance_flag(b, m), 1);
    EXPECT_EQ(RCBND_ask_member_right_tolerance(b, m), 0.2);
    EXPECT_EQ(RCBND_ask_member_left_tolerance(b, m), 0.1);
  }
  // The checks in the loop would pass on an empty boundary too, so the members are counted.
  EXPECT_EQ(members, 4);
}

TEST_F(Radial, AChainFromStartToEndAppliesToThoseMembersOnly) {
  RCBND_s* b = add_boundary("L", 0, 4);
  // Start L2 and end L3 are both included, which leaves the first and the last member without the
  // override. Item 3 is the value field of the member dialog.
  ui.press("Edit Members").set("@9", "Chaining").pick("L2", 15, 0, 0).pick("L3", 25, 0, 0)
      .set("Stepover", "1").set("@3", "0.5").ok().cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  std::vector<int> flags;
  for (RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next) flags.push_back(RCBND_ask_member_stepover_flag(b, m));
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Radial, AMemberWithoutOwnDataShowsTheBoundarysAndStaysWithoutOverrides) {
  RCBND_s* b = add_boundary("O", 0, 2, 4.0);
  RCBND_set_tolerance_flag(b, 1);
  RCBND_set_tolerances(b, 0.3, 0.4);
  // Previous leaves the first member and OK leaves the last, so both have been through the
  // applying step when their flags are checked.
  ui.press("Edit Members").press("Previous").ok().cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  const host::DialogRecord& m = ui.dialogs()[1];
  EXPECT_EQ(m.at_show[3].value, "4");
  EXPECT_EQ(m.shown("Right")->value, "0.3");
  // The boundary's 0.3 is shown while the member's own toggle is off: it is a borrowed value, and
  // it must not turn into an override of the member.
  EXPECT_EQ(m.shown("Tolerances")->value, "off");
  for (RING_node_s* n = RCBND_ask_first_member(b); n; n = n->next) {
    EXPECT_EQ(RCBND_ask_member_tolerance_flag(b, n), 0);
    EXPECT_EQ(RCBND_ask_member_stepover_flag(b, n), 0);
  }
  EXPECT_EQ(m.at_close[3].value, "4") << "Previous on the first member shows the last";
}

// Next leaves a member only with its values checked and applied: refused
// values keep the member (and write nothing), Next from the last member
// goes round to the first, and OK applies the member shown.
TEST_F(Radial, MemberNextAppliesRefusesAndWrapsToTheFirst) {
  // The first Next is refused for -1 and stays on the first member. The second stores 0.2 and 0.1
  // there and shows the second member, and the third comes back to the first, where 0.3 is typed
  // before OK.
  RCBND_s* b = add_boundary("W", 0, 2);
  ui.press("Edit Members")
      .set("Tolerances", "1").set("Right", "-1").press("Next")
      .set("Right", "0.2").set("Left", "0.1").press("Next")
      .press("Next")
      .set("Left", "0.3").ok().cancel();
  ui_rcbnd_edit_boundaries(dpm.get(), pool);
  ASSERT_EQ(ui.messages().size(), 1u) << "the negative Right tolerance";
  EXPECT_EQ(ui.messages()[0].title, "Invalid Parameters");
  RING_node_s* first = RCBND_ask_first_member(b);
  RING_node_s* second = RCBND_ask_next_member(b, first);
  EXPECT_EQ(RCBND_ask_member_tolerance_flag(b, first), 1);
  EXPECT_EQ(RCBND_ask_member_right_tolerance(b, first), 0.2);
  EXPECT_EQ(RCBND_ask_member_left_tolerance(b, first), 0.3) << "Next from the second went round, OK applied";
  EXPECT_EQ(RCBND_ask_member_tolerance_flag(b, second), 0) << "the second was left without overrides";
  const host::DialogRecord& m = ui.dialogs()[1];
  EXPECT_EQ(m.title, "Edit Radial Member");
  EXPECT_EQ(m.shown("Previous")->pixmap, "smallleftarrow");
  EXPECT_EQ(m.shown("Next")->pixmap, "smallrightarrow");
}

// --- Radial Boundary and Temporary Boundary -------------------------------------------------

TEST_F(Radial, PermanentOkByModeFlag) {
  host::testing::make_sample_radial_part();
  // In the initial mode OK without any boundary brings up the message and keeps the dialog, so a
  // Cancel is needed to end it.
  ui.ok().cancel();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kInitial, pool), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Invalid Parameters");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Radial Drive Boundary must be Selected!"});
  // These two modes accept an OK with nothing selected, so one answer each is enough and no
  // further message appears.
  for (UI_RCBND_func_flag_t mode : {UI_RCBND_kAppend, UI_RCBND_kReselect}) {
    ui.ok();
    EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), mode, pool), -2) << mode;
  }
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 0);
}

TEST_F(Radial, PermanentTypedNameAddsTheBoundaryAndKeepsTheDialog) {
  host::testing::make_sample_radial_part();
  // The first OK meets an unknown name and adds nothing, and the second adds RADIAL_BND with the
  // stepover just set. That leaves the name field empty, so the third OK ends the dialog.
  ui.set("Name", "NOSUCH").ok().set("Stepover", "1").set("@7", "0.3").set("Name", "RADIAL_BND").ok().ok();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kInitial, pool), -2);
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  RCBND_s* b = boundaries()[0];
  EXPECT_EQ(RCBND_ask_number_members(b), 2);
  EXPECT_EQ(RCBND_ask_member_entity(b, RCBND_ask_first_member(b)), host::geom::find_by_name("RADIAL_EDGE_1"));
  EXPECT_EQ(RCBND_ask_stepover_flag(b), 1);
  // The 0.3 typed in item 7 replaces the drive method's 0.2, while the type, which was not
  // touched, stays Scallop.
  EXPECT_EQ(RCBND_ask_stepover_value(b), 0.3);
  EXPECT_EQ(RCBND_ask_stepover_type(b), DPM_STEPOVER_SCALLOP) << "the drive method's type";
  ASSERT_EQ(ui.dialogs().size(), 1u) << "OK with a name keeps the dialog";
  EXPECT_EQ(ui.dialogs()[0].closed("Name")->value, "") << "the name field is emptied";
  // The unknown name did not bring up a message box either.
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Radial, APermanentBoundaryWithoutMembersMakesNoRadialBoundary) {
  host::testing::make_sample_radial_part();
  host::geom::create_entity(14, 0, "EMPTY_BND");
  // The same boundary is tried both ways, by typed name and by pick, and neither may leave
  // anything in the drive method.
  ui.set("Name", "EMPTY_BND").ok().pick("EMPTY_BND").cancel();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kAppend, pool), -3);
  EXPECT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 0);
  // Counting live boundaries also catches one that was created for the attempt and then neither
  // appended nor destroyed.
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 0);
  EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name("EMPTY_BND")));
  EXPECT_FALSE(ui.dialogs().back().closed("Remove Last Boundary")->sensitive);
}

TEST_F(Radial, NamesAndPromptsAreBoundedTo133Characters) {
  host::testing::make_sample_radial_part();
  // The added letter matters. Title and separator now take 19 bytes, which leaves 113 of the 132
  // for two-byte characters: 56 of them fit, and 19 + 112 = 131. With the plain title 114 bytes
  // would be left, the text would fill them evenly and no character would be at risk.
  host::set_translation("Radial Boundary", "Radial Boundaryy");
  std::string long_text;
  for (int i = 0; i < 200; ++i) long_text += "\xc3\xa9";  // e acute, two bytes each
  host::set_translation("Select permanent boundary", long_text);
  // A name of 400 characters goes through the name field as well. It matches nothing, so nothing
  // is added and the dialog waits for Cancel.
  ui.set("Name", std::string(400, 'N')).ok().cancel();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kAppend, pool), -3);
  const std::string& cue = ui.dialogs()[0].cue;
  EXPECT_EQ(cue.size(), 131u) << "132 bytes at most, never cut inside a character";
  EXPECT_EQ(cue.substr(cue.size() - 2), "\xc3\xa9");
  EXPECT_EQ(cue.substr(0, 19), "Radial Boundaryy - ");
  EXPECT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 0);
}

TEST_F(Radial, PermanentRemoveLastNeverTakesABoundaryFromBefore) {
  host::testing::make_sample_radial_part();
  RCBND_s* before = add_boundary("X", -20, 1);
  // The pick adds a radial boundary after X, and the button takes that one off again. X was there
  // before the dialog and must survive.
  ui.pick("RADIAL_BND").press("Remove Last Boundary").ok();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kAppend, pool), -2);
  EXPECT_EQ(boundaries(), std::vector<RCBND_s*>{before});
  EXPECT_FALSE(ui.dialogs().back().shown("Remove Last Boundary")->sensitive) << "nothing added yet";
  EXPECT_FALSE(ui.dialogs().back().closed("Remove Last Boundary")->sensitive) << "nothing added is left";
  EXPECT_TRUE(ui.dialogs().back().shown("List Permanent Boundaries")->sensitive);
}

TEST_F(Radial, PermanentToTemporaryAndBackOnOneRecord) {
  host::testing::make_sample_radial_part();
  // The first OK ends Temporary Boundary with its two curves, and control goes back to Radial
  // Boundary, which the second OK ends. Both dialogs add to the same drive method.
  ui.set("Mode", "Create Temporary").pick("RADIAL_CURVE_1").pick("RADIAL_CURVE_2").ok().ok();
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kInitial, pool), -2);
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  EXPECT_EQ(RCBND_ask_number_members(boundaries()[0]), 2);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Temporary Boundary");
  EXPECT_EQ(ui.dialogs()[2].title, "Radial Boundary");
  // The mode is set back on return; if it still said Create Temporary, the dialog would contradict
  // what it is showing.
  EXPECT_EQ(ui.dialogs()[2].shown("Mode")->value, "Select Permanent");
}

TEST_F(Radial, TemporaryCancelDiscardsTheUnfinishedBoundaryOnly) {
  for (const char* n : {"T1", "T2", "T3"}) host::geom::create_line({0, 0, 0}, {10, 0, 0}, n);
  // Create Next Boundary finishes the one holding T1. T2 and T3 belong to the one begun after it,
  // which is all that Cancel may throw away.
  ui.pick("T1").press("Create Next Boundary").pick("T2").pick("T3").cancel();
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -3);
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  EXPECT_EQ(RCBND_ask_number_members(boundaries()[0]), 1);
  // The unfinished boundary was destroyed too, not just left out of the drive method.
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 1);
  EXPECT_TRUE(host::help_stack().empty());
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.at_close.size(), 19u);
  EXPECT_EQ(d.closed("Remove Last Member")->sensitive, true);
  EXPECT_EQ(d.closed("Remove Last Boundary")->sensitive, true);
}

TEST_F(Radial, TemporaryRemoveLastBoundaryAndMemberKeepWhatWasThere) {
  RCBND_s* before = add_boundary("Y", -20, 1);
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "Z1");
  host::geom::create_line({10, 0, 0}, {20, 0, 0}, "Z2");
  // Z2 is taken out as the last member, the boundary with Z1 is finished, and then it is removed
  // as the last boundary. Only Y, which was there first, may remain.
  ui.pick("Z1").pick("Z2").press("Remove Last Member").press("Create Next Boundary").press("Remove Last Boundary")
      .ok();
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -2);
  EXPECT_EQ(boundaries(), std::vector<RCBND_s*>{before});
  EXPECT_FALSE(ui.dialogs().back().shown("Remove Last Boundary")->sensitive);
  EXPECT_FALSE(ui.dialogs().back().closed("Remove Last Boundary")->sensitive) << "the one that was there stays";
  EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name("Z2"))) << "Remove Last Member lets go of Z2";
}

TEST_F(Radial, TemporaryChainingAppendsTheChainWithTheMemberValues) {
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "CH1");
  host::geom::create_line({10, 0, 0}, {10, 10, 0}, "CH2");
  host::geom::create_line({10, 10, 0}, {0, 10, 0}, "CH3");
  // CH1 is picked singly. Chaining then takes CH2 as start and CH3 as end, the first OK closes the
  // chain and the second the dialog. A left tolerance of 0 is accepted because the right one is
  // not 0.
  ui.set("Tolerances", "1").set("Right", "0.25").set("Left", "0").pick("CH1").press("Chaining").pick("CH2")
      .pick("CH3").ok().ok();
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -2);
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  RCBND_s* b = boundaries()[0];
  std::vector<std::string> names;
  for (RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next) {
    names.push_back(host::geom::find(RCBND_ask_member_entity(b, m))->name);
    EXPECT_EQ(RCBND_ask_member_tolerance_flag(b, m), 1);
    // The chained curves carry the 0.25 as well, although it was typed before Chaining interrupted
    // the dialog.
    EXPECT_EQ(RCBND_ask_member_right_tolerance(b, m), 0.25);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CH1", "CH2", "CH3"}));
  EXPECT_EQ(ui.dialogs().size(), 2u) << "Chaining ends the dialog's run and shows it again";
}

TEST_F(Radial, ReselectModeGreysCreateNext) {
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "G1");
  for (UI_RCBND_func_flag_t mode : {UI_RCBND_kAppend, UI_RCBND_kReselect}) {
    ui.pick("G1").cancel();
    ui_rcbnd_create_temporary(dpm.get(), nullptr, mode, pool);
    // A reselection replaces one boundary, so the button for starting another stays greyed there
    // even after a curve has been picked.
    EXPECT_EQ(ui.dialogs().back().closed("Create Next Boundary")->sensitive, mode != UI_RCBND_kReselect);
  }
}

TEST_F(Radial, ACurveRefusedByItsMemberValuesIsDroppedFromTheSelection) {
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "H1");
  host::geom::create_line({10, 0, 0}, {20, 0, 0}, "H2");
  // The member values are checked when a curve is picked. H1 meets 120%, which is over the limit,
  // and is refused. H2 comes after the change to 90 and is taken.
  ui.set("Stepover", "1").set("@5", "% of Tool").set("@6", "120").pick("H1").set("@6", "90").pick("H2").ok();
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -2);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Stepover must be less than or equal to 100%"});
  ASSERT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  RCBND_s* b = boundaries()[0];
  ASSERT_EQ(RCBND_ask_number_members(b), 1);
  RING_node_s* m = RCBND_ask_first_member(b);
  EXPECT_EQ(RCBND_ask_member_entity(b, m), host::geom::find_by_name("H2"));
  EXPECT_EQ(RCBND_ask_member_stepover_type(b, m), DPM_STEPOVER_PERCENT);
  EXPECT_EQ(RCBND_ask_member_stepover_value(b, m), 90);
  // A refused curve also loses its highlight, so the screen does not show it as part of the
  // boundary.
  EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name("H1")));
}

TEST_F(Radial, NewBoundaryFlagsTable) {
  const tag_t permanent = host::testing::make_sample_radial_part();
  // The first two columns switch the boundary's own values on and the next two those of its
  // members. The last one tells whether members are copied from the permanent boundary.
  struct Case {
    int tolerance, stepover, member_tolerance, member_stepover;
    bool from_permanent;
  } cases[] = {{0, 0, 0, 0, false}, {1, 0, 0, 0, false}, {0, 1, 0, 0, true}, {1, 1, 1, 1, true}, {0, 0, 1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tolerance) + std::to_string(c.stepover) + std::to_string(c.member_tolerance) +
                 std::to_string(c.member_stepover));
    UI_RCBND_create_data_s d;
    UI_RCBND_init_create_data(&d, dpm.get(), 0, 0, pool);
    // The order is tolerance toggle, right, left, stepover toggle, type index and value. Index 3
    // becomes the % of Tool type, and index 2 in the member values becomes Maximum.
    d.values = {c.tolerance, 0.5, 0.6, c.stepover, 3, 40};
    d.member_values = {c.member_tolerance, 0.7, 0.8, c.member_stepover, 2, 9};
    RCBND_s* b = ui_rcbnd_new_boundary(&d, c.from_permanent ? permanent : NULL_TAG);
    EXPECT_EQ(d.colour, 42);
    EXPECT_EQ(RCBND_ask_tolerance_flag(b), c.tolerance);
    // With the toggle off the 0.5 in the record is ignored and the drive method's 0.03 is taken.
    // The stepover type and value below follow the same rule.
    EXPECT_EQ(RCBND_ask_right_tolerance(b), c.tolerance ? 0.5 : 0.03) << "the drive method's default";
    EXPECT_EQ(RCBND_ask_stepover_flag(b), c.stepover);
    EXPECT_EQ(RCBND_ask_stepover_type(b), c.stepover ? DPM_STEPOVER_PERCENT : DPM_STEPOVER_SCALLOP);
    EXPECT_EQ(RCBND_ask_stepover_value(b), c.stepover ? 40 : 0.2);
    EXPECT_EQ(RCBND_ask_number_members(b), c.from_permanent ? 2 : 0);
    // Rows without the permanent boundary have no members, so the member checks count only for the
    // other three rows.
    for (RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next) {
      const RCBND_member_data_s* data = RCBND_ask_member_data(b, m);
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(data->app_data);
      EXPECT_EQ(data->tolerance_flag, c.member_tolerance);
      EXPECT_EQ(data->stepover_flag, c.member_stepover);
      if (c.member_stepover) {
        EXPECT_EQ(data->stepover_type, DPM_STEPOVER_MAXIMUM);
      }
      if (c.member_tolerance) {
        EXPECT_EQ(data->left, 0.8);
      }
    }
    // This boundary was never appended to the drive method, so the test has to destroy it itself.
    RCBND_destroy(b);
  }
}

// What a radial boundary holds, for comparing before and after a dialog.
std::string radial_state(const RCBND_s* b) {
  // std::to_string writes six decimals, so two states can differ beyond that and still give the
  // same text. Exact digits are compared directly in UnchangedOkKeepsEveryDigitOfTheValues.
  std::string text = std::to_string(b->type) + " " + std::to_string(b->plane_type);
  for (double v : b->plane) text += " " + std::to_string(v);
  text += " | " + std::to_string(b->tolerance_flag) + " " + std::to_string(b->right) + " " + std::to_string(b->left) +
          " " + std::to_string(b->stepover_flag) + " " + std::to_string(b->stepover_type) + " " +
          std::to_string(b->stepover_value);
  for (const RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next) {
    const RCBND_member_data_s* d = RCBND_ask_member_data(b, m);
    text += " | " + std::to_string(RCBND_ask_member_entity(b, m));
    // A member may have no data of its own. Then only its entity is written, so a dialog that
    // attached data to it would change the text.
    if (d)
      text += " " + std::to_string(d->tolerance_flag) + " " + std::to_string(d->right) + " " +
              std::to_string(d->stepover_flag) + " " + std::to_string(d->stepover_type) + " " +
              std::to_string(d->stepover_value);
  }
  return text;
}

// Values with more digits than a field shows (ten significant digits) come
// back from an untouched OK as they were.
TEST_F(Radial, UnchangedOkKeepsEveryDigitOfTheValues) {
  RCBND_s* b = add_boundary("B", 0, 2, 1.5);
  RCBND_set_tolerance_flag(b, 1);
  RCBND_set_tolerances(b, 1.0 / 3.0, 2.0 / 3.0);
  RCBND_set_stepover_flag(b, 1);
  RCBND_set_stepover(b, DPM_STEPOVER_MAXIMUM, 100.0 / 3.0);
  ui.ok();
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  EXPECT_EQ(ui.dialogs().back().shown("Right")->value, "0.3333333333");
  // Reading 0.3333333333 back from the field would give a different double than 1.0 / 3.0. Exact
  // equality therefore proves that an untouched field is not parsed into the boundary.
  EXPECT_EQ(b->right, 1.0 / 3.0);
  EXPECT_EQ(b->left, 2.0 / 3.0);
  EXPECT_EQ(b->stepover_value, 100.0 / 3.0);
}

TEST_F(Radial, UnchangedOkChangesNothing) {
  host::testing::make_sample_radial_part();
  RCBND_s* a = add_boundary("A", 0, 2, 1.5);
  RCBND_s* b = add_boundary("B", 20, 3, 2.5);
  RCBND_set_tolerance_flag(b, 1);
  RCBND_set_tolerances(b, 0.1, 0.2);
  // One member of B has its own stepover and the others have none, so the dialogs pass over both
  // kinds.
  RCBND_set_member_stepover_flag(b, RCBND_ask_first_member(b), 1);
  RCBND_set_member_stepover(b, RCBND_ask_first_member(b), DPM_STEPOVER_MAXIMUM, 0.9);
  const std::string before_a = radial_state(a), before_b = radial_state(b);
  // Edit Radial Boundary, Edit Radial Member (on B, stepping over its members), Radial Boundary, Temporary Boundary.
  ui.ok().press("Next").press("Edit Members").press("Next").press("Next").ok().ok().ok().ok();
  // The first call uses up only the first OK. The second one steps to B, opens its members, moves
  // on twice to the third of them and ends both dialogs with an OK each.
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  EXPECT_EQ(ui_rcbnd_edit_boundaries(dpm.get(), pool), -2);
  // Index 2, because the two openings of Edit Radial Boundary were recorded before it.
  EXPECT_EQ(ui.dialogs()[2].title, "Edit Radial Member");
  EXPECT_EQ(ui_rcbnd_select_permanent(dpm.get(), UI_RCBND_kAppend, pool), -2);
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -2);
  EXPECT_EQ(radial_state(a), before_a);
  EXPECT_EQ(radial_state(b), before_b);
  EXPECT_EQ(boundaries(), (std::vector<RCBND_s*>{a, b}));
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 2);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Radial, EndOfInputCancelsEachDialogOnce) {
  host::testing::make_sample_radial_part();
  add_boundary("I", 0, 1);
  // After the one press the script is at its end, and every dialog still to come is answered as
  // cancelled. A dialog that kept asking after that would never return.
  ui.press("Edit Members").endOfInput();
  EXPECT_EQ(get(UI_RCBND_kInitial), -3);
  EXPECT_EQ(get(UI_RCBND_kAppend), -3);
  EXPECT_EQ(ui_rcbnd_create_temporary(dpm.get(), nullptr, UI_RCBND_kAppend, pool), -3);
  ASSERT_EQ(ui.dialogs().size(), 5u) << "each dialog once: Edit, Member, Edit again, Radial, Temporary";
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Radial Member");
  EXPECT_EQ(DPMRC_ask_number_rcnodes(dpm.get()), 1);
  EXPECT_EQ(host::cam::radial_boundaries_alive(), 1);
}

}  // namespace
}  // namespace ui_rcbnd_test
