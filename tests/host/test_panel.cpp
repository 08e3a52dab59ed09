// Panel dialogs: a tree list in a dialog with an OK item, check boxes told
// to the row's node, and the OK item's sensitivity and callback.
#include <gtest/gtest.h>

#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "tree_fixture.hpp"

namespace {

using host::testing::TreeTest;

class PanelTest : public TreeTest {
 protected:
  static void count_ok(TL_tree_list* list, void* data) {
    auto* self = static_cast<PanelTest*>(data);
    EXPECT_EQ(list, self->list);
    ++self->oks;
  }
  int oks = 0;
};

TEST_F(PanelTest, APanelHoldsItsListWithAnOkItemAndRunsItsCallbackOnlyWhileOkIsSensitive) {
  EXPECT_EQ(TL_ask_dialog(list), nullptr);
  EXPECT_THROW(host::tl::press_ok(list), host::UsageError);

  MT_dialog_s* dialog = TL_create_panel_dialog(list, "Operation Navigator - Details", count_ok, this);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TL_ask_dialog(list), dialog);
  EXPECT_EQ(dialog->title(), "Operation Navigator - Details");
  EXPECT_EQ(dialog->widget(TL_PANEL_OK_ITEM).kind, MT_KIND_BUTTON);
  EXPECT_FALSE(MT_is_dialog_open());  // a panel does not block the rest of the window
  EXPECT_THROW(TL_create_panel_dialog(list, "again", nullptr, nullptr), host::Error);

  host::tl::press_ok(list);
  EXPECT_EQ(oks, 1);
  mtChangeItemSensitivity(dialog, TL_PANEL_OK_ITEM, false);
  EXPECT_FALSE(host::tl::ok_sensitive(list));
  EXPECT_THROW(host::tl::press_ok(list), host::UsageError);
  EXPECT_EQ(oks, 1);
  mtChangeItemSensitivity(dialog, TL_PANEL_OK_ITEM, true);
  host::tl::press_ok(list);
  EXPECT_EQ(oks, 2);

  TL_delete_panel_dialog(list);
  EXPECT_EQ(TL_ask_dialog(list), nullptr);
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

TEST_F(PanelTest, ACheckBoxClickTellsTheNodeTheImageItShowsAndTheImageAClickLeadsTo) {
  struct Case {
    int image;
    const char* told;
    int after;
  };
  const Case cases[] = {{1, "state 1->2 A", 2}, {2, "state 2->1 A", 1}, {3, "state 3->3 A", 3}, {17, "state 17->17 A", 17}};
  TL_item_s* row = add(nullptr, "A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    log.calls.clear();
    TL_set_state_image(list, row, c.image);
    host::tl::toggle_box(list, row);
    ASSERT_EQ(log.calls, std::vector<std::string>{c.told});
    EXPECT_EQ(TL_ask_state_image(list, row), c.after);
  }
  // The node decides: one that keeps its box leaves the image as it is.
  node(row)->follows_box = false;
  TL_set_state_image(list, row, 1);
  host::tl::toggle_box(list, row);
  EXPECT_EQ(TL_ask_state_image(list, row), 1);
}

TEST_F(PanelTest, ABoxCannotBeClickedOnARowWithoutOneOrHiddenAndItsNameComesFromTheNode) {
  TL_item_s* parent = add(nullptr, "P");
  TL_item_s* child = add(parent, "C");
  TL_set_state_image(list, child, 10);
  EXPECT_THROW(host::tl::toggle_box(list, parent), host::UsageError);  // image 0: no box
  EXPECT_THROW(host::tl::toggle_box(list, child), host::UsageError);   // under a collapsed row
  EXPECT_EQ(host::tl::state_icon_name(list, child), "checkgreen");
  EXPECT_EQ(host::tl::state_icon_name(list, parent), "");
  log.calls.clear();
  TL_expand_item(list, parent, TL_EXPAND);
  host::tl::toggle_box(list, child);
  EXPECT_EQ(log.starting("state"), std::vector<std::string>{"state 10->10 C"});
}

}  // namespace
