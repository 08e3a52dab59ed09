// The details panel beside the navigator: it follows the selection, and its
// OK is not offered while the navigator runs a modal callback statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/toolkit/panel.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_ont_details.hpp"

namespace {

using navigator_testing::ItemTest;

// Selects navigator rows through scripted clicks and reads back what the details panel lists for
// them. The constructor builds the panel, its tree manager, list and dialog, then hands the panel
// to the application, so that later selections fill or clear the very list the tests walk. The
// destructor takes the panel away from the application before it deletes the dialog and the
// object, so the application is not left with a pointer to a deleted panel.
class DetailsFollowTest : public ItemTest {
 protected:
  DetailsFollowTest() {
    host::context().setCheckingLevel(1);
    panel = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
    panel->SetTreeManager(ZQTL_create_tree_manager(panel));
    panel_list = ZQTL_create_tree_list(panel->GetTreeManager());
    ZQTL_show_tree_list(panel->GetTreeManager(), panel_list);
    TL_create_panel_dialog(panel_list, "Operation Navigator - Details", nullptr, panel);
    panel->SetOkIndex(TL_PANEL_OK_ITEM);
    panel->Initialize();
    app->SetInheritanceWindow(panel);
    app->SetPopulateSecondaryWindows(true);
  }
  ~DetailsFollowTest() override {
    app->SetInheritanceWindow(nullptr);
    TL_delete_panel_dialog(panel_list);
    OM_delete_object(panel);
  }
  int rows() const {
    int count = 0;
    for (TL_item_s* r = TL_ask_first_item(panel_list); r; r = TL_ask_next_item(panel_list, r)) ++count;
    return count;
  }

  ZQS::UI_ONT_inheritance_panel* panel = nullptr;
  TL_tree_list* panel_list = nullptr;
};

TEST_F(DetailsFollowTest, ThePanelFollowsTheLastSelectedObjectAndClearsForSeveral) {
  gestures().click(row(0, objects().cavity_mill));
  const int cavity_rows = rows();
  EXPECT_GT(cavity_rows, 0) << "the operation's inheritable parameters are listed";
  gestures().ctrlClick(row(0, objects().drilling));
  EXPECT_EQ(rows(), 0) << "two objects selected: the panel is cleared";
  // A plain click replaces the pair with one object, so the panel has something to list again.
  gestures().click(row(0, objects().floor_finish));
  EXPECT_GT(rows(), 0) << "the last selected operation's parameters are listed";
  // With population on, the same click and ctrl-click ended with an empty panel. Rows left over
  // here therefore show that neither click reached it.
  app->SetPopulateSecondaryWindows(false);
  gestures().click(row(0, objects().cavity_mill));
  gestures().ctrlClick(row(0, objects().drilling));
  EXPECT_GT(rows(), 0) << "with population off the panel keeps what it showed";
}

// The panel lists the parameters the object's class has: a cavity-milling
// operation shows the operations' and milling's values, with what it
// inherits from its method, and none of wire EDM or turning tools.
TEST_F(DetailsFollowTest, AnOperationListsOnlyTheParametersOfItsClass) {
  gestures().click(row(0, objects().cavity_mill));
  std::vector<std::string> names;
  for (TL_item_s* r = TL_ask_first_item(panel_list); r; r = TL_ask_next_item(panel_list, r))
    names.push_back(TL_ask_cell_text(panel_list, r, 0));
  // The loop over the names at the end would pass without checking anything if the list were
  // empty.
  ASSERT_FALSE(names.empty());
  const auto listed = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  EXPECT_TRUE(listed("Intol"));
  EXPECT_TRUE(listed("Stepover Percent")) << "milling's";
  EXPECT_TRUE(listed("depth_per_cut")) << "inherited from its method";
  for (const std::string& name : names) {
    // rfind with position 0 can match only at the start of the name: it gives 0 for a name that
    // begins with the prefix and npos for one that has it further in.
    EXPECT_NE(name.rfind("wedm_", 0), 0u) << name;
    EXPECT_NE(name.rfind("turn_feed_", 0), 0u) << name;
    EXPECT_NE(name.rfind("left_int_", 0), 0u) << name;
  }
}

TEST_F(DetailsFollowTest, OkIsNotOfferedWhileAModalStatementRuns) {
  gestures().click(row(0, objects().cavity_mill));
  EXPECT_FALSE(host::tl::ok_sensitive(panel_list)) << "nothing changed yet";
  host::tl::toggle_box(panel_list, TL_ask_first_item(panel_list));  // a change offers OK
  ASSERT_TRUE(host::tl::ok_sensitive(panel_list));
  // The probe is registered through a plain function pointer, so its lambda can capture nothing
  // and works through statics instead.
  static TL_tree_list* seen_list = nullptr;
  // Starting from true makes the check below fail if the probe never runs.
  static bool ok_during = true;
  seen_list = panel_list;
  UI_ONT_callback_fn probe = [](UI_ONT_s*) {
    ok_during = host::tl::ok_sensitive(seen_list);
    return 0;
  };
  UI_ONT_app_types_cb_t index[] = {UI_ONT_CB_EDIT};
  UI_ONT_register_callback(ont, &probe, index, nullptr, 1);
  UI_ONT_exec_cb_statements(app, UI_ONT_CB_EDIT, UI_ONT_CB_EDIT, UI_ONT_VALUE_COMMAND, true);
  EXPECT_FALSE(ok_during);
  EXPECT_TRUE(host::tl::ok_sensitive(panel_list)) << "offered again afterwards";
}

}  // namespace
