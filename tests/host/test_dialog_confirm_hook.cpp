// The classic dialogs' confirmation entry (it guards Cancel alone), the
// answer the close and cancel hooks are given, and a selector naming a
// label that holds a slash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;

class ConfirmHookTest : public HostTest {};

// A refused confirmation keeps the dialog up and runs no close or cancel
// hook; OK and Back never ask it; the hooks are told Back from Cancel.
TEST_F(ConfirmHookTest, TheConfirmationGuardsCancelOnly) {
  int confirm_answer = 0;
  int asked = 0;
  std::vector<int> cancel_hook_answers;
  DialogBuilder d;
  d.hook(MT_KIND_CONFIRM_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    ++asked;
    EXPECT_EQ(call->int_value, MT_ANSWER_CANCEL);
    return confirm_answer;
  });
  d.hook(MT_KIND_CANCEL_HOOK, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    cancel_hook_answers.push_back(call->int_value);
    return 1;
  });
  ui.cancel().run("still up", [&] {
    EXPECT_NE(host::find_open_dialog("Guarded"), nullptr);
    confirm_answer = 1;
  });
  ui.cancel();
  EXPECT_EQ(d.show("Guarded"), MT_ANSWER_CANCEL);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(cancel_hook_answers, (std::vector<int>{MT_ANSWER_CANCEL}));

  confirm_answer = 0;
  ui.back();
  EXPECT_EQ(d.show("Guarded"), MT_ANSWER_BACK);
  ui.ok();
  EXPECT_EQ(d.show("Guarded"), MT_ANSWER_OK);
  EXPECT_EQ(asked, 2) << "Back and OK are not confirmed";
  EXPECT_EQ(cancel_hook_answers, (std::vector<int>{MT_ANSWER_CANCEL, MT_ANSWER_BACK}));
}

// "Page/Label" names an entry of a page; when no page has that title the
// whole text is the label.
TEST_F(ConfirmHookTest, ASelectorWithASlashNamesAPageOrElseTheWholeLabel) {
  DialogBuilder d;
  d.add(MT_KIND_BUTTON, "Save Layout/Layer");
  ui.press("Save Layout/Layer");
  EXPECT_EQ(d.show("Slash"), 0);
  ui.press("Missing/Layer");
  EXPECT_THROW(d.show("Slash"), host::UsageError);
}

}  // namespace
