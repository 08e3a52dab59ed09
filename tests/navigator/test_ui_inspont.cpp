// The inspection navigator's application and row classes: names, the state
// icons of its rows, and the row's remembered tolerance name under undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/registry.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "navigator/ui_inspont_columns.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/setup.hpp"
#include "navigator_fixture.hpp"
#include "sample_insp.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamUI::InspOnt;
using ZQS::CamUI::InspOntItem;
using ZQS::CamUI::InspOntItemFactory;

// The on states of the Program, Method and Tool toggles of the inspection
// application, then those of the operation navigator's four.
std::string insp_toggles() {
  // The result holds one character per toggle, '1' for on and '0' for off, with the bar copied in
  // between. "001|0000" therefore means that Tool is on and everything else is off.
  std::string out;
  for (const char* name : {"ZQ_INSPECTION_ION_PROGRAM", "ZQ_INSPECTION_ION_METHOD", "ZQ_INSPECTION_ION_TOOL", "|",
                           "ZQ_CAM_ONT_TASK", "ZQ_CAM_ONT_MTHD", "ZQ_CAM_ONT_GEOM", "ZQ_CAM_ONT_TOOL"}) {
    // The bar is no button name, so it is written out before the lookup by name below.
    if (std::string(name) == "|") {
      out += '|';
      continue;
    }
    int button = 0;
    MB_ask_button_by_name(MB_ask_main_menubar(), name, &button);
    bool on = false;
    MB_ask_toggle_state(button, &on);
    out += on ? '1' : '0';
  }
  return out;
}

// The caller owns the text that GetStateIconName returns. Holding it in a unique_ptr with this
// deleter releases it through SM_free on every pass of the loop.
struct InspSmFree {
  void operator()(char* text) const { SM_free(text); }
};

class InspOntTest : public NavigatorTest {
 protected:
  // The application comes first because the ont is asked from it, and the sample's record is
  // pointed at that ont before the setup is reset. Each test of this fixture and of InspMenuTest
  // thus starts with an open navigator.
  InspOntTest() : NavigatorTest(false) {
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
};

TEST_F(InspOntTest, TheApplicationIsAnInspectionNavigatorWithItsOwnNames) {
  EXPECT_TRUE(OM_is_object_of_class(app, InspOnt::ThisClassId));
  EXPECT_TRUE(OM_is_object_of_class(app, ZQS::UI_ONT_app::ThisClassId));
  EXPECT_STREQ(app->ShortName(), "ION");
  EXPECT_STREQ(app->Identifier(), "ION");
  EXPECT_STREQ(app->LongName(), "Inspection Navigator");
}

TEST_F(InspOntTest, RowsShowTheStateIconsOfTheInspectionNavigator) {
  struct Case {
    int state;
    const char* icon;
  };
  // State 12 gives the literal text "none", while 17, 18, 0 and 13 give an empty text. The two
  // results are different and must not be merged.
  const Case cases[] = {{10, "checkgreen"},
                        {11, "exclamationyellow"},
                        {12, "none"},
                        {15, "cam_incomplete_status"},
                        {16, "greencheck_user"},
                        {17, ""},
                        {18, ""},
                        {0, ""},
                        {13, ""}};
  InspOntItem* item = InspOntItemFactory::Create("FEATURE_1");
  ASSERT_TRUE(OM_is_object_of_class(item, InspOntItem::ThisClassId));
  EXPECT_STREQ(item->AskName(), "FEATURE_1");
  for (const Case& c : cases) {
    // EXPECT_STREQ tells a null pointer from "", so a state without an icon must still return a
    // text, if an empty one.
    const std::unique_ptr<char, InspSmFree> icon(item->GetStateIconName(c.state));
    EXPECT_STREQ(icon.get(), c.icon) << c.state;
  }
  OM_delete_object(item);
}

TEST_F(InspOntTest, TheRememberedToleranceNameIsEmptyUntilSetAndUndoGivesTheOldOneBack) {
  InspOntItem* item = InspOntItemFactory::Create("TOL_1");
  EXPECT_STREQ(item->GetOrginalStringTolName(), "");
  item->SetOrginalStringTolName("FLATNESS_1");
  // The mark lies between the two names, so undoing to it takes back only the second: FLATNESS_2
  // becomes FLATNESS_1, not the empty name the row began with.
  const UNDO_mark_t mark = UNDO_set_mark("rename");
  item->SetOrginalStringTolName("FLATNESS_2");
  EXPECT_STREQ(item->GetOrginalStringTolName(), "FLATNESS_2");
  UNDO_undo_to_mark(mark);
  EXPECT_STREQ(item->GetOrginalStringTolName(), "FLATNESS_1");
  OM_delete_object(item);
}

TEST_F(InspOntTest, EachViewHasItsTitleAndToggle) {
  struct Case {
    UI_ONT_tree_mode_t view;
    const char* title;
    const char* toggles;
  };
  // The order of the cases matters. The geometry and clipboard views expect "100" only because
  // Program Order ran just before them; with Machine in that place the toggles left behind would
  // read "001".
  const Case cases[] = {
      {UI_ONT_MACHINE_TOOL_VIEW, "Inspection Navigator - Machine", "001|0000"},
      {UI_ONT_MACHINING_METHOD_VIEW, "Inspection Navigator - Inspection Method", "010|0000"},
      {UI_ONT_PROGRAM_ORDER_VIEW, "Inspection Navigator - Program Order", "100|0000"},
      // Views without a toggle leave the toggles alone and add no suffix.
      {UI_ONT_GEOMETRY_VIEW, "Inspection Navigator", "100|0000"},
      {UI_ONT_CLIPBOARD_VIEW, "Inspection Navigator", "100|0000"},
  };
  for (const Case& c : cases) {
    UI_ONT_switch_view(ont, c.view);
    EXPECT_EQ(app->AskVisibleTree(), c.view);
    EXPECT_EQ(ZQTL_ask_shown_tree_list(app->AskTreeManager()), list(c.view));
    EXPECT_STREQ(ZQTL_ask_title(app->AskTreeManager()), c.title);
    EXPECT_EQ(insp_toggles(), c.toggles) << c.view;
  }
  // The loop ended on the clipboard view, so that is the view the ignored value must leave in
  // place.
  app->SetVisibleTree(5);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_CLIPBOARD_VIEW) << "a view above 4 is ignored";
}

TEST_F(InspOntTest, UndoingAViewSwitchShowsThePreviousViewWithItsToggle) {
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  ASSERT_EQ(insp_toggles(), "001|0000");
  const UNDO_mark_t mark = UNDO_set_mark("switch");
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  ASSERT_EQ(insp_toggles(), "100|0000");
  // One undo has to bring back everything the switch changed: the toggles, the view in the ont,
  // the application's visible tree, the shown tree list and the title. The checks below take these
  // one by one.
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(insp_toggles(), "001|0000");
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(ZQTL_ask_shown_tree_list(app->AskTreeManager()), list(UI_ONT_MACHINE_TOOL_VIEW));
  EXPECT_STREQ(ZQTL_ask_title(app->AskTreeManager()), "Inspection Navigator - Machine");
  UNDO_delete_mark(mark);
}

// The start-up scan over an inspection setup: features in program order
// are prepared until one whose data holds logical 1723 or 12070.
class InspScanTest : public NavigatorTest {
 protected:
  InspScanTest() : NavigatorTest(false) {}
  // Called by the test and not by the constructor, so that the features' logicals can be set
  // before the scan runs.
  void OpenInsp() {
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
  }
  // The features in program order.
  std::vector<ZQS::Cam::InspFeatOp*> features() {
    // The array can hold operations of other classes. Comparing the class id first is what makes
    // the static_cast below valid.
    std::vector<PARAM*> all;
    UI_ONT_build_operation_array(SETUP_ask_root(&sample.setup(), 0), &all);
    std::vector<ZQS::Cam::InspFeatOp*> out;
    for (PARAM* p : all)
      if (p->class_id() == ZQS::Cam::InspFeatOpClassId) out.push_back(static_cast<ZQS::Cam::InspFeatOp*>(p));
    return out;
  }
  // This initialiser runs after the base class is built and before the test body, so the
  // inspection objects are in the setup by the time OpenInsp is called.
  host::testing::InspectionObjects insp = host::testing::build_inspection_setup(sample.setup());
};

TEST_F(InspScanTest, FeaturesArePreparedInProgramOrderUntilOneEndsTheScan) {
  const std::vector<ZQS::Cam::InspFeatOp*> all = features();
  // Three features are the least that show the rule: one before the feature that ends the scan,
  // that feature itself, and one after it.
  ASSERT_GE(all.size(), 3u);
  for (int index : {1723, 12070}) {
    SCOPED_TRACE(index);
    // Both logicals are cleared on each pass, so that in the second pass 12070 has to end the scan
    // alone, without the 1723 set in the first.
    for (ZQS::Cam::InspFeatOp* f : all) {
      f->prepared = 0;
      f->AskData()->SetLogical(1723, false);
      f->AskData()->SetLogical(12070, false);
    }
    all[1]->AskData()->SetLogical(index, true);
    OpenInsp();
    EXPECT_EQ(all[0]->prepared, 1);
    // The count starts at 1 because the feature holding the logical is itself left unprepared,
    // like those after it.
    for (std::size_t k = 1; k < all.size(); ++k) EXPECT_EQ(all[k]->prepared, 0) << k;
    Close();
  }
  // Only 12070 on the second feature is still set here, since the loop's last pass cleared 1723.
  // With it gone nothing ends the scan, and every feature must be prepared.
  all[1]->AskData()->SetLogical(12070, false);
  for (ZQS::Cam::InspFeatOp* f : all) f->prepared = 0;
  OpenInsp();
  for (ZQS::Cam::InspFeatOp* f : all) EXPECT_EQ(f->prepared, 1);
}

// The background menu, released as the tree list releases it.
class InspMenuTest : public InspOntTest {
 protected:
  // The menu goes back to the application that built it, so the deleter carries that pointer, and
  // a Menu must be gone before its application is.
  struct MenuFree {
    ZQS::UI_ONT_app* app;
    void operator()(TL_menu_entry_s* menu) const { app->FreeMenu(menu); }
  };
  using Menu = std::unique_ptr<TL_menu_entry_s, MenuFree>;
  Menu background() { return Menu(app->GetContextMenu(list(app->AskVisibleTree()), nullptr, nullptr), {app}); }
  // The walk stops at the TL_MENU_END record, which the array must therefore have. Separators are
  // passed over whatever their id, and an id that is not found gives null.
  static const TL_menu_entry_s* entry(const TL_menu_entry_s* menu, int id) {
    for (const TL_menu_entry_s* r = menu; r->type != TL_MENU_END; ++r)
      if (r->type != TL_MENU_SEPARATOR && r->id == id) return r;
    return nullptr;
  }
  // A removed entry stays in the array with a flag set, so it can still be found by id. The id
  // must be in the menu, because the result of entry is used directly.
  static bool removed(const TL_menu_entry_s* menu, int id) { return entry(menu, id)->flags & TL_MENU_REMOVED; }
  static bool checked(const TL_menu_entry_s* menu, int id) { return entry(menu, id)->flags & TL_MENU_CHECKED; }
};

TEST_F(InspMenuTest, TheBackgroundMenuHoldsItsSeventeenRecords) {
  struct Record {
    unsigned type;
    int id;
    const char* label;
    const char* bitmap;
  };
  // Id 62475 is absent from this list because it belongs to the Configure entry inside the Columns
  // submenu.
  const Record records[] = {
      {TL_MENU_COMMAND, 62465, "Program Order View", "ont_task.bmp"},
      {TL_MENU_COMMAND, 62466, "Machine View", "ont_tool.bmp"},
      {TL_MENU_COMMAND, 62467, "Inspection Method View", "ont_mthd.bmp"},
      {TL_MENU_SEPARATOR, 0, nullptr, nullptr},
      {TL_MENU_COMMAND, 62468, "Find Object", "find_object.bmp"},
      {TL_MENU_COMMAND, 62469, "Create Filter", "filter_setting.bmp"},
      {TL_MENU_COMMAND, 62470, "Apply Filter", "filter_apply.bmp"},
      {TL_MENU_SEPARATOR, 0, nullptr, nullptr},
      {TL_MENU_COMMAND, 62471, "Expand All", "ont_expand_all.bmp"},
      {TL_MENU_COMMAND, 62472, "Collapse All", "ont_collapse_all.bmp"},
      {TL_MENU_SEPARATOR, 0, nullptr, nullptr},
      {TL_MENU_COMMAND, 62473, "Export to Browser", "ont_export_to_browser.bmp"},
      {TL_MENU_COMMAND, 62474, "Export to Spreadsheet", nullptr},
      {TL_MENU_SEPARATOR, 0, nullptr, nullptr},
      {TL_MENU_SUBMENU, 31, "Columns", nullptr},
      {TL_MENU_COMMAND, 62476, "Properties", nullptr},
      {TL_MENU_END, 0, nullptr, nullptr},
  };
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  const Menu menu = background();
  for (std::size_t k = 0; k < std::size(records); ++k) {
    SCOPED_TRACE(k);
    const Record& want = records[k];
    const TL_menu_entry_s& got = menu.get()[k];
    EXPECT_EQ(got.type, want.type);
    // Separators and the end record are compared by type alone; their other fields are not looked
    // at.
    if (want.type == TL_MENU_END || want.type == TL_MENU_SEPARATOR) continue;
    EXPECT_EQ(got.id, want.id);
    EXPECT_STREQ(got.label, want.label);
    // A null bitmap in the table matches only a null pointer, not an empty text.
    EXPECT_STREQ(got.bitmap, want.bitmap);
    EXPECT_EQ(got.flags & TL_MENU_REMOVED, 0u);
  }
  EXPECT_TRUE(checked(menu.get(), 62466)) << "the Machine view is shown";
  EXPECT_FALSE(checked(menu.get(), 62465));
  EXPECT_FALSE(checked(menu.get(), 62470)) << "no filter is active";
}

TEST_F(InspMenuTest, EntriesFollowTheirButtonsAndTheFilter) {
  // The buttons are made insensitive before the menu is built, as their state is read then. Create
  // Filter, 62469, keeps its button and shows that the others go one by one.
  for (int button : {62468, 62473, 62476}) MB_set_sensitivity(MB_ask_main_menubar(), button, false);
  app->SetFilterActivity(true);
  const Menu menu = background();
  EXPECT_TRUE(removed(menu.get(), 62468));
  EXPECT_TRUE(removed(menu.get(), 62473));
  EXPECT_TRUE(removed(menu.get(), 62476));
  EXPECT_TRUE(removed(menu.get(), 31)) << "no Columns without Properties";
  EXPECT_FALSE(removed(menu.get(), 62469));
  EXPECT_TRUE(checked(menu.get(), 62470)) << "Apply Filter is checked while the filter is active";
  EXPECT_TRUE(checked(menu.get(), 62465));
}

TEST_F(InspMenuTest, TheColumnsSubmenuTogglesColumnsButNeverTheFirst) {
  constexpr const char* kOrderKey =
      "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Order_View_Columns\\";
  // Kept as a reference, so the checks after each command below read the view's own columns.
  const std::vector<ZQS::NAV_column*>& columns = app->ViewColumns(0);
  {
    const Menu menu = background();
    const TL_menu_entry_s* sub = entry(menu.get(), 31)->submenu;
    ASSERT_NE(sub, nullptr);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      SCOPED_TRACE(k);
      // A column's id in the submenu is its index plus one, so id 1 stands for columns[0] and id 3
      // for columns[2]. The commands further down rely on this.
      EXPECT_EQ(sub[k].id, static_cast<int>(k) + 1);
      EXPECT_STREQ(sub[k].label, columns[k]->ask_title());
      EXPECT_EQ((sub[k].flags & TL_MENU_CHECKED) != 0, columns[k]->ask_shown());
      EXPECT_EQ((sub[k].flags & TL_MENU_INSENSITIVE) != 0, k == 0);
    }
    // With n columns, the separator is at index n and Configure at n + 1.
    EXPECT_EQ(sub[columns.size()].type, TL_MENU_SEPARATOR);
    EXPECT_EQ(sub[columns.size() + 1].id, 62475);
    EXPECT_STREQ(sub[columns.size() + 1].label, "Configure...");
  }
  app->OnMenuCommand(list(0), nullptr, 1, nullptr);
  EXPECT_TRUE(columns[0]->ask_shown());
  std::string text;
  // A result other than 0 means that no value was found under the key.
  EXPECT_NE(REG_ask_string(kOrderKey, "Column Headers", "", &text), 0) << "choosing the first column stores nothing";

  const bool was = columns[2]->ask_shown();
  app->OnMenuCommand(list(0), nullptr, 3, nullptr);
  EXPECT_NE(columns[2]->ask_shown(), was);
  ASSERT_EQ(REG_ask_string(kOrderKey, "Column Headers", "", &text), 0);
  const char* keyword = nullptr;
  ASSERT_TRUE(UI_INSPONT__column_keyword(columns[2]->ask_type(), &keyword));
  // The text must hold the new state, not the old one: a column that was shown is stored as its
  // keyword followed by ",Off,".
  EXPECT_THAT(text, ::testing::HasSubstr(std::string(keyword) + (was ? ",Off," : ",On,")));
  // The ids of n columns run from 1 to n, so n + 1 is the first one that matches no column.
  EXPECT_THROW(app->OnMenuCommand(list(0), nullptr, static_cast<int>(columns.size()) + 1, nullptr), host::Error);
}

TEST_F(InspMenuTest, OtherCommandsRunTheirMenubarButton) {
  // The list of activations may already hold entries, so only those added after this count are
  // compared.
  const std::size_t before = host::menubar_activations().size();
  app->OnMenuCommand(list(0), nullptr, 62469, nullptr);
  // Configure sits in the submenu, yet its command reaches the menubar in the same way as a
  // top-level entry.
  app->OnMenuCommand(list(0), nullptr, 62475, nullptr);
  EXPECT_THAT(std::vector<int>(host::menubar_activations().begin() + static_cast<long>(before),
                               host::menubar_activations().end()),
              ::testing::ElementsAre(62469, 62475));
}

}  // namespace
