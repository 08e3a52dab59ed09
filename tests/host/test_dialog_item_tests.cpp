// The toolkit's per-entry tests (sensitivity test, item test of entry type
// 53) asked when the dialog is set up and after each step, an Apply that an
// OK hook answers with -5 keeping the dialog up, the default action, and
// the list box on a dialog's tree: selection, state boxes and renaming.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listbox.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"

namespace dialog_item_tests_test {

using ::testing::ElementsAre;

// A toggle "Wide", a label "Note" shown only while "Wide" is on, a button
// "Go" sensitive only while it is on; an OK hook answering -5 to Apply; a
// list box with two rows on a tree.
struct ItemTestDialog {
  int wide = 0;
  int applies = 0;
  std::vector<std::string> events;
  ZQS::ZQTL_LISTBOX_app* box = nullptr;
  MT_item_s items[7];
  ItemTestDialog() {
    MT_initialize_item(&items[0], MT_KIND_TOGGLE, "Wide");
    items[0].int_value = &wide;
    MT_initialize_item(&items[1], MT_KIND_LABEL, "Note");
    MT_initialize_item(&items[2], MT_KIND_BUTTON, "Go");
    MT_initialize_item(&items[3], MT_KIND_TREE, "");
    hook(items[4], MT_KIND_SENSITIVITY_TEST, [](DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
      return call->index == 2 ? mtAskItemInt(cb->dialog, 0) : 1;
    });
    hook(items[5], MT_KIND_ITEM_TEST, [](DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
      return call->index == 1 ? mtAskItemInt(cb->dialog, 0) : 1;
    });
    hook(items[6], MT_KIND_OK_HOOK, [](DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
      auto* self = static_cast<ItemTestDialog*>(client);
      if (call->int_value != MT_ANSWER_APPLY) return 1;
      ++self->applies;
      if (!self->box) {
        self->box = ZQS::ZQTL_LISTBOX_appFactory_Create(MT_ask_tree_control(cb->dialog, 3), "Tree Name", 4 | 16, 27,
                                                        record, self, {"plus_sc"});
        self->box->AddRow(1, "A", 1);
        self->box->AddRow(2, "B", 3);
        MT_set_default_action(cb->dialog, MT_ANSWER_OK);
      }
      return static_cast<int>(MT_ANSWER_APPLY);
    });
    items[6].dialog_client = this;
  }
  static void hook(MT_item_s& item, int kind, MT_callback_fn fn) {
    MT_initialize_item(&item, kind, "");
    item.dialog_fn = fn;
  }
  static void record(void* client, std::uint32_t key, int reason) {
    static_cast<ItemTestDialog*>(client)->events.push_back(std::to_string(key) + ":" + std::to_string(reason));
  }
  int run() {
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = mtDialogExtended("", "Tests", 7, items, &attrs);
    if (box) box->Delete();
    return answer;
  }
};

class DialogItemTestsTest : public host::testing::HostTest {};

TEST_F(DialogItemTestsTest, TestsFollowEveryStepAndApplyAnsweredMinusFiveStaysUp) {
  ItemTestDialog d;
  std::vector<bool> seen;
  auto look = [&] {
    host::DialogSession* s = host::find_open_dialog("Tests");
    seen.push_back(s->widget(1).visible);
    seen.push_back(s->widget(2).sensitive);
  };
  ui.run("look", look);
  ui.set("Wide", "on");
  ui.run("look", look);
  ui.apply();
  int default_action = 0;
  ui.run("default", [&] { default_action = MT_ask_default_action(host::find_open_dialog("Tests")); });
  ui.script("tree @3\nclick A\ncheck A\nclick B\nrename A Z");
  std::string renamed;
  ui.run("read", [&] { renamed = d.box->RowText(1); });
  ui.ok();
  EXPECT_EQ(d.run(), MT_ANSWER_OK);
  EXPECT_THAT(seen, ElementsAre(false, false, true, true));
  EXPECT_EQ(d.applies, 1) << "applied once, and the dialog stayed up";
  EXPECT_EQ(default_action, MT_ANSWER_OK);
  EXPECT_THAT(d.events, ElementsAre("1:0", "1:4", "1:1", "2:0"));
  EXPECT_EQ(renamed, "Z");
}

}  // namespace dialog_item_tests_test
