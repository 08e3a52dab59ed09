// The cutter-compensation items of operation dialogs: their checks, the
// status read from the toolkit, the item or the operation, and the greying
// the "Cutcom" menu drives across the dialog (Output Data included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_cutcom_items.hpp"

namespace oper_cutcom_test {
namespace {

using oper_testing::OperDialogTest;
using Lines = std::vector<std::string>;

constexpr const char* kAngleMessage = "Minimum Angle must lie in the range [-360,360].";
constexpr const char* kMoveMessage = "Minimum Move must be greater than or equal to zero.";
constexpr const char* kRegisterMessage = "Register Number must be greater than or equal to zero.";

// The members stand in the order the checks run: status, angle, move. The data struct handed to
// the check takes move before angle, so keep the two orders apart when adding a case.
struct ParamsCase {
  int status;
  double angle;
  double move;
  const char* message;  // null: accepted
};

// The limits themselves pass: 360, -360 and a move of 0 are accepted under Engage/Retract. The
// case with -360.001 and -1.0 breaks both rules and expects the angle message alone, which fixes
// the order of the checks. Wall and Inactive accept 400 or -400 together with -1 because neither
// value counts there.
TEST_F(OperDialogTest, CutcomParamsCountOnlyForEngageRetractAngleFirst) {
  const ParamsCase cases[] = {
      {UI_OPER_CUTCOM_WALL, 400.0, -1.0, nullptr},
      {UI_OPER_CUTCOM_INACTIVE, -400.0, -1.0, nullptr},
      {UI_OPER_CUTCOM_ENGAGE_RETRACT, 360.0, 0.0, nullptr},
      {UI_OPER_CUTCOM_ENGAGE_RETRACT, -360.0, 0.0, nullptr},
      {UI_OPER_CUTCOM_ENGAGE_RETRACT, -360.001, -1.0, kAngleMessage},
      {UI_OPER_CUTCOM_ENGAGE_RETRACT, 360.5, 2.0, kAngleMessage},
      {UI_OPER_CUTCOM_ENGAGE_RETRACT, 45.0, -0.001, kMoveMessage},
  };
  // Messages pile up over the cases, so this counts the refusals so far; an accepted case must
  // leave the total where it was.
  std::size_t shown = 0;
  for (const ParamsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " angle " << c.angle << " move " << c.move);
    UI_OPER_cutcom_params_data_t data{c.status, c.move, c.angle, nullptr};
    EXPECT_EQ(UI_OPER_cutcom_params_are_ok(&data), c.message ? 0 : 1);
    if (!c.message) {
      EXPECT_EQ(ui.messages().size(), shown);
      continue;
    }
    // This check is fatal because the lines below read back(), which needs a message to exist; if
    // one were missing they would compare against the refusal of an earlier case.
    ASSERT_EQ(ui.messages().size(), ++shown);
    EXPECT_EQ(ui.messages().back().title, "Input Error");
    EXPECT_EQ(ui.messages().back().lines, Lines{c.message});
  }
}

struct RegisterCase {
  int number;
  int output;
  int active;
  int expected;
};

// A negative number is refused only when output is on and the status is not Inactive. Wall counts
// as active here, unlike in the angle and move checks. Zero is a valid register.
TEST_F(OperDialogTest, CutcomRegisterCheckedOnlyWhenOutputAndActive) {
  const RegisterCase cases[] = {
      {-1, 1, UI_OPER_CUTCOM_ENGAGE_RETRACT, 0},
      {-1, 1, UI_OPER_CUTCOM_WALL, 0},
      {-1, 0, UI_OPER_CUTCOM_ENGAGE_RETRACT, 1},
      {-1, 1, UI_OPER_CUTCOM_INACTIVE, 1},
      {0, 1, UI_OPER_CUTCOM_ENGAGE_RETRACT, 1},
  };
  std::size_t shown = 0;
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "number " << c.number << " output " << c.output << " active " << c.active);
    UI_OPER_cutcom_register_data_t data{c.number, c.output, c.active};
    EXPECT_EQ(UI_OPER_cutcom_register_is_ok(&data), c.expected);
    if (c.expected == 0) {
      ASSERT_EQ(ui.messages().size(), ++shown);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, Lines{kRegisterMessage});
    }
    EXPECT_EQ(ui.messages().size(), shown);
  }
}

// What the dialog shows greyed once the menu reached a status.
struct SensCase {
  const char* choice;
  bool move_and_angle;
  bool register_toggle;
  bool register_number;  // the register toggle was switched on before
  bool plane;
  bool output_data;
  bool tracking_point;  // contact output switched on first
};

// Register Number depends on the menu as well as on its toggle: the toggle is on in all three
// cases, yet Inactive greys the number. Only Wall greys Output Contact/Tracking Data, and Tracking
// Point goes with it.
TEST_F(OperDialogTest, CutcomMenuGreysItsDependentsAtOnce) {
  const SensCase cases[] = {
      {"Inactive", false, false, false, false, true, true},
      {"Engage/Retract", true, true, true, true, true, true},
      {"Wall", false, true, true, true, false, false},
  };
  for (const SensCase& c : cases) {
    SCOPED_TRACE(c.choice);
    // Entry 2 is called on the dialog of the previous case before open replaces it; the guard
    // skips this while there is no dialog.
    if (dialog) UI_CSTD_entry<2>(head())(head());
    // Written anew on every pass, so that each case starts from the same value whatever the
    // previous dialog left in the attribute.
    o.cavity_mill->set_int(2401, 0);
    open(o.cavity_mill, ids({2014, 2015, 2018, 2019, 4143, 4177}));
    // From Engage/Retract with register output on to the status of the case.
    ui.set("kind:7#3", "1")  // Output Contact/Tracking Data
        .set("Cutcom", "Engage/Retract")
        .set("Output Register Number", "1")
        .set("Cutcom", c.choice)
        .ok();
    // Inactive with contact output on refuses "Contact Point" as tracking point.
    const bool refused = std::string(c.choice) == "Inactive";
    // The refused OK leaves the dialog up, so the script needs a Cancel after it to let edit()
    // return.
    if (refused) ui.cancel();
    const std::size_t messages_before = ui.messages().size();
    EXPECT_EQ(edit(), refused ? MT_ANSWER_CANCEL : MT_ANSWER_OK);
    EXPECT_EQ(ui.messages().size(), messages_before + (refused ? 1 : 0));
    if (refused) { EXPECT_EQ(ui.messages().back().title, "Tracking Point"); }
    const host::DialogRecord& record = ui.dialogs().back();
    ASSERT_TRUE(record.shown("Cutter Compensation"));
    // Before contact output was switched on, Tracking Point was greyed.
    ASSERT_TRUE(record.shown("Tracking Point"));
    EXPECT_FALSE(record.shown("Tracking Point")->sensitive);
    // at_close holds the entries as the dialog was left, after the script's changes. An unknown
    // label fails the test but still yields a default entry, so the remaining comparisons can run.
    const auto closed = [&](const std::string& label) {
      for (const auto& e : record.at_close)
        if (e.label == label) return e;
      ADD_FAILURE() << "no entry " << label;
      return host::EntrySnapshot{};
    };
    EXPECT_EQ(closed("Minimum Move").sensitive, c.move_and_angle);
    EXPECT_EQ(closed("Minimum Angle").sensitive, c.move_and_angle);
    EXPECT_EQ(closed("Output Register Number").sensitive, c.register_toggle);
    EXPECT_EQ(closed("Register Number").sensitive, c.register_number);
    EXPECT_EQ(closed("Output Plane").sensitive, c.plane);
    EXPECT_EQ(closed("Output Contact/Tracking Data").sensitive, c.output_data);
    EXPECT_EQ(closed("Tracking Point").sensitive, c.tracking_point);
  }
}

TEST_F(OperDialogTest, CutcomFreshItemsShowInactiveWithEverythingGreyed) {
  open(o.cavity_mill, ids({2015, 2018, 2019}));
  ui.ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  const host::DialogRecord& record = ui.dialogs().back();
  ASSERT_TRUE(record.shown("Cutcom"));
  EXPECT_EQ(record.shown("Cutcom")->choices, (std::vector<std::string>{"Inactive", "Engage/Retract", "Wall"}));
  for (const char* label :
       {"Minimum Move", "Minimum Angle", "Output Register Number", "Register Number", "Output Plane"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(record.shown(label));
    EXPECT_FALSE(record.shown(label)->sensitive);
  }
}

TEST_F(OperDialogTest, CutcomStatusComesFromTheItemElseTheOperation) {
  // Without the menu the operation's attribute decides, here for Output Data.
  for (int status : {UI_OPER_CUTCOM_WALL, UI_OPER_CUTCOM_ENGAGE_RETRACT}) {
    SCOPED_TRACE(status);
    if (dialog) UI_CSTD_entry<2>(head())(head());
    // The attribute is set before the dialog opens, since without the Cutcom item it is what the
    // status is read from.
    o.cavity_mill->set_int(UI_OPER_kCutcomStatusAttribute, status);
    open(o.cavity_mill, ids({4143}));
    EXPECT_EQ(UI_OPER_ask_cutcom_status(nullptr, head()), status);
    ui.ok();
    ASSERT_EQ(edit(), MT_ANSWER_OK);
    ASSERT_TRUE(ui.dialogs().back().shown("Output Contact/Tracking Data"));
    EXPECT_EQ(ui.dialogs().back().shown("Output Contact/Tracking Data")->sensitive, status != UI_OPER_CUTCOM_WALL);
  }
  // With the menu listed, the item's status wins over the attribute.
  UI_CSTD_entry<2>(head())(head());
  open(o.cavity_mill, ids({2015}));
  // Both questions are put from inside the script, after Wall is chosen and before OK, because the
  // toolkit dialog reached through head()->cb_data has to be up when it is asked.
  int from_item = -1, from_toolkit = -1;
  ui.set("Cutcom", "Wall")
      .run("ask the status",
           [&] {
             from_item = UI_OPER_ask_cutcom_status(nullptr, head());
             from_toolkit = UI_OPER_ask_cutcom_status(head()->cb_data->dialog, head());
           })
      .ok();
  ASSERT_EQ(edit(), MT_ANSWER_OK);
  // The loop above left Engage/Retract in the attribute on its last pass. It is still there after
  // OK, so the Wall read during the dialog can only have come from the menu.
  EXPECT_EQ(o.cavity_mill->ask_int(UI_OPER_kCutcomStatusAttribute), UI_OPER_CUTCOM_ENGAGE_RETRACT);
  EXPECT_EQ(from_item, UI_OPER_CUTCOM_WALL);
  EXPECT_EQ(from_toolkit, UI_OPER_CUTCOM_WALL);
}

}  // namespace
}  // namespace oper_cutcom_test
