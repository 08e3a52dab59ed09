// The in-process workpiece choice in an operation dialog: the reference
// tool's buttons and the Tool Path Action row's workpiece action follow it
// while the dialog is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_ref_tool.hpp"

namespace oper_ipw_dependents_test {

using oper_testing::OperDialogTest;

// Choices in the action row count from zero (Generate, Replay, Verify, Display Resulting IPW,
// List), so the workpiece action is 3.
constexpr int kUse3d = 4149, kPathActions = 4127, kIpwAction = 3;

class IpwDependentsTest : public OperDialogTest {
 protected:
  int first_index(int id) { return UI_CSTD_entry<49>(head())(head(), id)->first_index; }
  // Returns a reference into the given vector, or to a static empty entry after a non-fatal
  // failure, so a missing index is reported and the caller's check still has something to read.
  static const host::EntrySnapshot& at(const std::vector<host::EntrySnapshot>& entries, int index) {
    static const host::EntrySnapshot none{};
    auto it = std::find_if(entries.begin(), entries.end(),
                           [index](const host::EntrySnapshot& e) { return e.index == index; });
    if (it != entries.end()) return *it;
    ADD_FAILURE() << "no entry @" << index;
    return none;
  }
  static bool hidden(const host::EntrySnapshot& row, int choice) {
    return std::count(row.hidden_choices.begin(), row.hidden_choices.end(), choice) != 0;
  }
};

TEST_F(IpwDependentsTest, ChoiceShowsTheWorkpieceActionAndGreysTheReferenceToolForLevelBased) {
  struct Case {
    const char* choice;
    bool ipw_action_shown;
    bool reference_tool;
  };
  const Case cases[] = {{"Use 3D", true, true}, {"Use Level Based", false, false}, {"None", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // None starts from 1 and the other two from 0, so the None case does not open with the value
    // the others open with.
    o.cavity_mill->set_int(351, std::string(c.choice) == "None" ? 1 : 0);
    open(o.cavity_mill, ids({kUse3d, UI_OPER_ITEM_REFERENCE_TOOL, kPathActions}));
    ui.set("In Process Workpiece", c.choice).cancel();
    edit();
    // The close snapshot holds what the choice did to the other items; the dialog itself must
    // still exist here, since first_index() asks it for the positions.
    const auto& closed = ui.dialogs().back().at_close;
    EXPECT_EQ(!hidden(at(closed, first_index(kPathActions)), kIpwAction), c.ipw_action_shown);
    const int tool = first_index(UI_OPER_ITEM_REFERENCE_TOOL);
    EXPECT_EQ(at(closed, tool + 1).sensitive, c.reference_tool);
    EXPECT_EQ(at(closed, tool + 2).sensitive, c.reference_tool);
    UI_CSTD_entry<2>(head())(head());
    // The pointer would dangle after entry 2 has destroyed the dialog, so it is cleared before the
    // next case opens one.
    dialog = nullptr;
  }
}

// With a drive method the 2D workpiece is offered only to a fixed-axis
// contour cutting by area or driven by area.
TEST_F(IpwDependentsTest, TwoDimensionalWorkpieceOnlyForAreaContouring) {
  struct Case {
    int subtype;
    int method;
    int drive_type;
    bool sensitive;
  };
  // Method 10 or drive type 100 is enough on its own for subtype 210. Subtype 0 is refused even
  // with both values, so the subtype is a condition of its own.
  const Case cases[] = {{210, 10, 0, true}, {210, 0, 100, true}, {210, 0, 0, false}, {0, 10, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.subtype) + "/" + std::to_string(c.method) + "/" + std::to_string(c.drive_type));
    o.cavity_mill->subtype = c.subtype;
    o.cavity_mill->surface_contour_method = c.method;
    o.cavity_mill->drive_method_type = c.drive_type;
    open(o.cavity_mill, ids({4122}));
    ui.cancel();
    edit();
    const auto* toggle = ui.dialogs().back().shown("Use 2D Workpiece");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->sensitive, c.sensitive);
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

}  // namespace oper_ipw_dependents_test
