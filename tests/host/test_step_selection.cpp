// The toolkit's step selection: the active step takes the picks, the user
// changes the step, a pick the callback refuses is taken off again, a step
// keeps at most its number of objects, and a step's filter refuses what it
// does not take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/step_selection.hpp"
#include "host_test.hpp"

namespace step_selection_tests {

using host::testing::DialogBuilder;

struct StepLog {
  std::vector<int> changed, selected;
  bool refuse = false;
  static int on_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
    static_cast<StepLog*>(client)->changed.push_back(call->int_value);
    return 1;
  }
  static int on_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
    auto* log = static_cast<StepLog*>(client);
    log->selected.push_back(call->int_value);
    if (call->int_value == 0) MT_set_active_step(cb->dialog, cb->index, 1);
    // A negative answer has the pick taken off again; 0 lets it stay.
    return log->refuse ? -1 : 0;
  }
};

class StepSelection : public host::testing::HostTest {};

TEST_F(StepSelection, PicksGoToTheActiveStepAndARefusedPickIsTakenOff) {
  const tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "A");
  host::geom::create_line({0, 1, 0}, {1, 1, 0}, "B");
  host::geom::create_point({5, 5, 0}, "P");
  StepLog log;
  DialogBuilder d;
  std::vector<MT_step_definition_s> steps(2);
  MT_init_step_filter_definition(&steps[0], "First", "Select the first", 1, "Any");
  MT_init_step_filter_definition(&steps[1], "Second", "Select lines", 1, "Lines", {ENTITY_LINE});
  const int index = d.add(MT_KIND_TOGGLE);
  MT_init_step_selection(&d[index], "Steps", "steps.ubm", steps);
  MT_add_callback(&d[index], MT_REASON_STEP_CHANGED, StepLog::on_changed, &log);
  MT_add_callback(&d[index], MT_REASON_STEP_SELECTED, StepLog::on_selected, &log);
  std::vector<tag_t> first, second;
  bool refused_point = false;
  // A goes into step 0, B into step 1, and the second A replaces B there, since the step keeps one
  // object. The block runs while the dialog is still open, so it can read the steps and pick more.
  ui.pick("A").pick("B").pick("A").run("objects", [&] {
    MT_dialog_s* dialog = host::open_dialogs().back();
    MT_steps_ask_selected_array(dialog, index, 0, &first);
    MT_steps_ask_selected_array(dialog, index, 1, &second);
    try {
      // The filter refuses by throwing, which is caught here so that the rest of the block still
      // runs.
      dialog->pickObject("P", nullptr);
    } catch (const host::UsageError&) {
      refused_point = true;
    }
    // Set only now, so that the earlier picks were kept. B pushes A out of the full step and is
    // then taken off itself; A does not come back, so the step reads empty.
    log.refuse = true;
    dialog->pickObject("B", nullptr);
    MT_steps_ask_selected_array(dialog, index, 1, &second);
  });
  ui.set("Steps", "1").ok();
  EXPECT_EQ(d.show("Stepping"), MT_ANSWER_OK);
  EXPECT_EQ(first, std::vector<tag_t>{a}) << "the program moved on to the second step after the first pick";
  EXPECT_TRUE(second.empty()) << "the refused pick of B was taken off; the step had held A only (one object)";
  EXPECT_TRUE(refused_point) << "the second step's filter takes lines only";
  // A in step 0, then B, A and the refused B in step 1. The refused B is there because on_selected
  // records before it answers; the point is not, since the filter stopped it before the callback.
  EXPECT_EQ(log.selected, (std::vector<int>{0, 1, 1, 1}));
  // The script's step "1" arrives as 0, and the move made by MT_set_active_step adds no entry.
  EXPECT_EQ(log.changed, std::vector<int>{0}) << "only the user's change of step is told";
}

// A script picks an object by its name or by its tag (a click names the
// object under the cursor); one number alone is a tag, never a place.
TEST_F(StepSelection, AScriptPicksAnObjectByNameOrByTag) {
  const tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "A");
  const tag_t b = host::geom::create_line({0, 1, 0}, {1, 1, 0}, "B");
  StepLog log;
  DialogBuilder d;
  std::vector<MT_step_definition_s> steps(2);
  MT_init_step_filter_definition(&steps[0], "First", "Select the first", 1, "Any");
  MT_init_step_filter_definition(&steps[1], "Second", "Select the second", 1, "Any");
  const int index = d.add(MT_KIND_TOGGLE);
  MT_init_step_selection(&d[index], "Steps", "steps.ubm", steps);
  MT_add_callback(&d[index], MT_REASON_STEP_SELECTED, StepLog::on_selected, &log);
  std::vector<tag_t> first, second;
  // The tag fills step 0 and the callback moves on, so the name fills step 1.
  ui.pick(std::to_string(b)).pick("A").run("objects", [&] {
    MT_dialog_s* dialog = host::open_dialogs().back();
    MT_steps_ask_selected_array(dialog, index, 0, &first);
    MT_steps_ask_selected_array(dialog, index, 1, &second);
  });
  ui.ok();
  EXPECT_EQ(d.show("Stepping"), MT_ANSWER_OK);
  EXPECT_EQ(first, std::vector<tag_t>{b}) << "picked by its tag";
  EXPECT_EQ(second, std::vector<tag_t>{a}) << "picked by its name";

  ui.pick("999999");
  EXPECT_THROW(d.show("Stepping"), host::UsageError) << "a tag of no object is refused, not read as a place";
}

}  // namespace step_selection_tests
