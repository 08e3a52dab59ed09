// The Edit Member dialogs' stepper and the item builder it is built with, on
// the scripted toolkit: the items it adds, Previous and Next leaving the
// member through the dialog before stepping, OK closing only once the member
// was left, and the Selection Method reporting chaining.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_member_stepper.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

// What the dialog's hooks saw; `refuse` lists the leave calls (counted from 1) that refuse.
struct Seen {
  std::vector<std::string> calls;
  std::vector<int> refuse;
  int leaves = 0;
};

Seen& seen_of(void* client) { return *static_cast<Seen*>(client); }

bool leave(void* client, int direction) {
  Seen& seen = seen_of(client);
  seen.calls.push_back("leave " + std::to_string(direction));
  ++seen.leaves;
  for (int refused : seen.refuse)
    if (refused == seen.leaves) return false;
  return true;
}

int step(DLG_cb_data_s*, void* client, bool forward) {
  seen_of(client).calls.push_back(forward ? "step next" : "step previous");
  return 0;
}

void method(DLG_cb_data_s*, void* client, bool chaining) {
  seen_of(client).calls.push_back(chaining ? "chaining" : "single");
}

int pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  seen_of(client).calls.push_back("pressed");
  return 0;
}

class MemberStepperTest : public host::testing::HostTest {
 protected:
  // The stepper's items after a label and a button, as an Edit Member dialog has them.
  int run(Seen& seen) {
    UI_CAM_member_stepper stepper({&seen, leave, step, method});
    std::vector<MT_item_s> list;
    UI_CAM_item_builder items(list);
    items.add(MT_KIND_LABEL, "Custom Member Data");
    EXPECT_EQ(items.button("First Member", pressed, &seen), 1);
    EXPECT_EQ(stepper.add_method(items, "Selection Method", "Chaining", &method_value), 2);
    EXPECT_EQ(items.separator(), 3);
    stepper.add_arrows(items, "Previous", "Next");
    EXPECT_EQ(stepper.method(), 2);
    EXPECT_EQ(stepper.previous(), 4);
    EXPECT_EQ(stepper.next(), 5);
    EXPECT_EQ(stepper.add_ok(items), 6);
    EXPECT_EQ(items.next(), 7);
    return mtDialogExtended("cue", "Edit Member", static_cast<int>(list.size()), list.data(), nullptr);
  }
  int method_value = 0;
};

TEST_F(MemberStepperTest, ItemsInOrderWithTheArrowsAndTheMethodMenu) {
  Seen seen;
  ui.cancel();
  EXPECT_EQ(run(seen), MT_ANSWER_CANCEL);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.kinds(), (std::vector<int>{MT_KIND_LABEL, MT_KIND_BUTTON, MT_KIND_OPTION_MENU, MT_KIND_SEPARATOR,
                                         MT_KIND_BUTTON, MT_KIND_BUTTON, MT_KIND_OK_HOOK}));
  EXPECT_EQ(d.shown("Previous")->pixmap, "smallleftarrow");
  EXPECT_EQ(d.shown("Next")->pixmap, "smallrightarrow");
  EXPECT_EQ(d.shown("First Member")->pixmap, "");
  EXPECT_TRUE(seen.calls.empty()) << "Cancel leaves no member";
}

// Previous and Next step only once the member was left; a refusal keeps the
// dialog without a step. OK closes once the member was left, not before.
TEST_F(MemberStepperTest, StepsAndOkWaitForTheMemberToBeLeft) {
  Seen seen;
  seen.refuse = {1, 4};
  ui.press("Next").press("Next").press("Previous").press("First Member").set("Selection Method", "Chaining")
      .set("Selection Method", "Single").ok().ok();
  EXPECT_EQ(run(seen), MT_ANSWER_OK);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"leave 1", "leave 1", "step next", "leave -1", "step previous",
                                                  "pressed", "chaining", "single", "leave 0", "leave 0"}));
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

// A refused OK keeps the dialog; Cancel then closes it without leaving the member again.
TEST_F(MemberStepperTest, CancelAfterARefusedOkLeavesNothing) {
  Seen seen;
  seen.refuse = {1};
  ui.ok().cancel();
  EXPECT_EQ(run(seen), MT_ANSWER_CANCEL);
  EXPECT_EQ(seen.calls, std::vector<std::string>{"leave 0"});
}

// The builder's items: kind and label, appended in order; a hook holds its
// function and client; a finished item is pushed as it is.
TEST(ItemBuilder, AppendsInitialisedItemsAndAnswersTheirPlaces) {
  std::vector<MT_item_s> list;
  UI_CAM_item_builder items(list);
  MT_item_s& text = items.add(MT_KIND_TEXT, "Intol");
  text.sensitive = false;
  Seen seen;
  EXPECT_EQ(items.hook(MT_KIND_SHOW_HOOK, pressed, &seen), 1);
  MT_item_s made = UI_CAM_item(MT_KIND_TOGGLE, "Stock");
  made.tooltip = "kept";
  EXPECT_EQ(items.push(made), 2);
  EXPECT_EQ(items.arrow("Back", UI_CAM_kLeftArrow, pressed, &seen), 3);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].type, MT_KIND_TEXT);
  EXPECT_EQ(list[0].label, "Intol");
  EXPECT_FALSE(list[0].sensitive);
  EXPECT_EQ(list[1].type, MT_KIND_SHOW_HOOK);
  EXPECT_EQ(list[1].dialog_fn, &pressed);
  EXPECT_EQ(list[1].dialog_client, &seen);
  EXPECT_EQ(list[2].label, "Stock");
  EXPECT_EQ(list[2].tooltip, "kept");
  EXPECT_EQ(list[3].type, MT_KIND_BUTTON);
  EXPECT_EQ(list[3].pixmap, "smallleftarrow");
  ASSERT_EQ(list[3].callbacks.size(), 1u);
  EXPECT_EQ(list[3].callbacks[0].reason, MT_REASON_ACTIVATED);
  EXPECT_EQ(list[3].callbacks[0].client_data, &seen);
  EXPECT_EQ(UI_CAM_item(MT_KIND_LABEL).label, "");
}

}  // namespace
