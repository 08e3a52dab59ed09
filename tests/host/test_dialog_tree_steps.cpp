// The steps that reach a dialog's tree entries: `tree <entry>` turns to the
// list of a tree entry (named by its index, or by the label or page above
// it), after which clicks, check-box clicks and in-place renames act on that
// list and reach its nodes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "tree_fixture.hpp"

namespace dialog_tree_steps_test {

using host::testing::TestNode;
using ::testing::ElementsAre;

// "Types" over a tree with a checked row A and a row B without a box;
// "Names" over a tree with a row X that can be renamed; a button.
struct TwoTrees {
  host::testing::TreeLog log;
  std::string typed;
  MT_item_s items[6];
  TwoTrees() {
    MT_initialize_item(&items[0], MT_KIND_LABEL, "Types");
    MT_initialize_item(&items[1], MT_KIND_TREE, "");
    MT_initialize_item(&items[2], MT_KIND_LABEL, "Names");
    MT_initialize_item(&items[3], MT_KIND_TREE, "");
    MT_initialize_item(&items[4], MT_KIND_BUTTON, "Go");
    MT_initialize_item(&items[5], MT_KIND_SHOW_HOOK, "");
    items[5].dialog_fn = fill;
    items[5].dialog_client = this;
  }
  static int fill(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
    auto* self = static_cast<TwoTrees*>(client);
    TL_tree_list* types = MT_ask_tree_control(cb->dialog, 1);
    TL_insert_column(types, -1, "Name", 0, 100);
    TL_item_s* a = TL_insert_item(types, TL_ITEM_ROOT, TL_ITEM_LAST, "A", TestNode::make("A"));
    TL_set_state_image(types, a, 1);
    TL_insert_item(types, TL_ITEM_ROOT, TL_ITEM_LAST, "B", TestNode::make("B"));
    TL_tree_list* names = MT_ask_tree_control(cb->dialog, 3);
    TL_insert_column(names, -1, "Tree Name", 0, 100);
    TestNode* x = TestNode::make("X");
    x->edit_answer = TL_LABEL_EDIT_ACCEPTED;
    x->on_end_edit = [self](const char* text) { self->typed = text; };
    TL_insert_item(names, TL_ITEM_ROOT, TL_ITEM_LAST, "X", x);
    host::testing::g_tree_log = &self->log;
    return 1;
  }
  int run() {
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = mtDialogExtended("", "Trees", 6, items, &attrs);
    host::testing::g_tree_log = nullptr;
    return answer;
  }
};

class DialogTreeStepTest : public host::testing::HostTest {};

TEST_F(DialogTreeStepTest, TreeTurnsToTheEntryBelowALabelAndCheckAndRenameReachItsNodes) {
  TwoTrees d;
  std::vector<std::string> seen;
  ui.script("tree Types\ncheck A\ntree Names\nrename X Y\ntree @1\nclick B");
  ui.run("read", [&] {
    TL_tree_list* types = MT_ask_tree_control(host::find_open_dialog("Trees"), 1);
    TL_tree_list* names = MT_ask_tree_control(host::find_open_dialog("Trees"), 3);
    seen.push_back(TL_ask_cell_text(names, TL_ask_first_item(names), 0));
    seen.push_back(TL_ask_cell_text(types, TL_ask_first_selected_item(types), 0));
    seen.push_back(std::to_string(TL_ask_state_image(types, TL_ask_first_item(types))));
  });
  ui.cancel();
  EXPECT_EQ(d.run(), MT_ANSWER_CANCEL);
  EXPECT_THAT(d.log.starting("state"), ElementsAre("state 1->2 A"));
  EXPECT_EQ(d.typed, "Y");
  EXPECT_THAT(seen, ElementsAre("Y", "B", "2"));
  EXPECT_EQ(host::tl::active_tree_list(), nullptr) << "the dialog's lists went with it";
}

TEST_F(DialogTreeStepTest, StepsAUserCannotMakeAreRefused) {
  struct Case {
    const char* steps;
    const char* why;
  } cases[] = {
      {"tree Go", "is not a tree"},
      {"tree Nothing", "has no entry"},
      {"tree Types\ncheck B", "has no check box"},
  };
  for (const Case& c : cases) {
    TwoTrees d;
    ui.script(c.steps);
    try {
      d.run();
      ADD_FAILURE() << c.steps << ": not refused";
    } catch (const host::UsageError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.why)) << c.steps;
    }
    host::testing::g_tree_log = nullptr;
  }
}

}  // namespace dialog_tree_steps_test
