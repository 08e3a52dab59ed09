// The details panel: rows of an object's inheritable attributes, their
// check boxes and edits, and OK writing the rows back to the object.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont_details.hpp"

namespace {

constexpr int kIntol = 1, kPartStock = 3, kCutPattern = 5, kPasses = 7, kUseHolder = 12, kEngageHeight = 6100;

class DetailsPanelTest : public host::testing::HostTest {
 protected:
  DetailsPanelTest() {
    host::context().setCheckingLevel(1);
    geom.set_real(kIntol, 0.01);
    oper.set_int(kCutPattern, 3);
    oper.set_int(kPasses, 2);
    oper.set_logical(kUseHolder, true);
    oper.set_real(kPartStock, 1.5);
    oper.set_real(kEngageHeight, 4.0);
    oper.components = {{{kIntol, kPartStock, kCutPattern, kPasses, kUseHolder, kEngageHeight}}};
    panel = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
    panel->SetTreeManager(ZQTL_create_tree_manager(panel));
    list = ZQTL_create_tree_list(panel->GetTreeManager());
    ZQTL_show_tree_list(panel->GetTreeManager(), list);
    TL_create_panel_dialog(list, "Operation Navigator - Details", apply, panel);
    panel->SetOkIndex(TL_PANEL_OK_ITEM);
    EXPECT_TRUE(panel->Initialize());
    ZQTL_show_window(panel->GetTreeManager());
    panel->PopulateTree(&oper);
  }
  ~DetailsPanelTest() override {
    TL_delete_panel_dialog(list);
    OM_delete_object(panel);
  }
  static void apply(TL_tree_list*, void* data) { static_cast<ZQS::UI_ONT_inheritance_panel*>(data)->ApplyData(); }

  TL_item_s* row(const char* name) { return host::tl::find_row(list, name); }
  void edit(const char* name, const std::string& text) {
    host::tl::Gestures g(list);
    ASSERT_EQ(g.rename(row(name), text, 2), TL_LABEL_EDIT_DONE) << name;
  }

  ZQS::PARAM geom{"MILL_GEOM", CAM_CLASS_NCGRP};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER, &geom};
  ZQS::UI_ONT_inheritance_panel* panel = nullptr;
  TL_tree_list* list = nullptr;
};

TEST_F(DetailsPanelTest, RowsShowEveryInheritableAttributeWithItsSourceValueAndBox) {
  ASSERT_EQ(TL_ask_column_count(list), 3);
  EXPECT_STREQ(TL_ask_column_title(list, 0), "Parameter");
  EXPECT_STREQ(TL_ask_column_title(list, 1), "Inherited From");
  EXPECT_STREQ(TL_ask_column_title(list, 2), "Value");
  TL_item_s* intol = row("Intol");
  EXPECT_STREQ(TL_ask_cell_text(list, intol, 1), "MILL_GEOM");
  EXPECT_EQ(host::tl::state_icon_name(list, intol), "checkbox_redcheck");
  EXPECT_EQ(host::tl::state_icon_name(list, row("Cut Pattern")), "checkbox_unchecked");
  EXPECT_STREQ(TL_ask_cell_text(list, row("Cut Pattern"), 2), "3");
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

TEST_F(DetailsPanelTest, OkWritesEachValueAsItsTypeAndRefusesWhatDoesNotFit) {
  using Value = std::variant<int, double, bool>;
  struct Case {
    const char* row;
    const char* text;
    Value stored;  // what the attribute holds after OK
  };
  const Case cases[] = {
      {"Cut Pattern", "2.5", 3},                {"Cut Pattern", "2147483648", 3},
      {"Cut Pattern", "-2147483649", 3},        {"Cut Pattern", "7.00000000001", 7},
      {"Cut Pattern", "-2147483648", INT_MIN},  {"Cut Pattern", "abc", 3},
      {"Cut Pattern", "1/0", 3},                {"Cut Pattern", "1e400", 3},
      {"Number of Passes", "40000", 2},         {"Number of Passes", "-40000", 2},
      {"Number of Passes", "2*(3+1)", 8},       {"Part Stock", "2*(3+1)", 8.0},
      {"Engage Height", "2*(3+1)", 8.0},        {"Engage Height", "0.1", double(0.1f)},
      {"Use Tool Holder", "0", false},          {"Use Tool Holder", "1", true},
      {"Use Tool Holder", "-3", false},         {"Use Tool Holder", "1", true},
      {"Use Tool Holder", "abc", false},        {"Use Tool Holder", "99999999999999999999", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " <- " + c.text);
    oper.set_int(kCutPattern, 3);
    oper.set_int(kPasses, 2);
    panel->PopulateTree(&oper);
    edit(c.row, c.text);
    EXPECT_TRUE(host::tl::ok_sensitive(list));
    host::tl::press_ok(list);
    EXPECT_FALSE(host::tl::ok_sensitive(list));
    const int index = std::string(c.row) == "Cut Pattern"        ? kCutPattern
                      : std::string(c.row) == "Number of Passes" ? kPasses
                      : std::string(c.row) == "Part Stock"       ? kPartStock
                      : std::string(c.row) == "Engage Height"    ? kEngageHeight
                                                                 : kUseHolder;
    if (auto* i = std::get_if<int>(&c.stored)) EXPECT_EQ(oper.ask_int(index), *i);
    if (auto* d = std::get_if<double>(&c.stored)) EXPECT_DOUBLE_EQ(oper.ask_real(index), *d);
    if (auto* b = std::get_if<bool>(&c.stored)) EXPECT_EQ(oper.ask_logical(index), *b);
  }
}

TEST_F(DetailsPanelTest, ToggledBoxesInheritOrTakeTheTypedValue) {
  // An own row checked becomes inherited.
  host::tl::toggle_box(list, row("Cut Pattern"));
  EXPECT_TRUE(host::tl::ok_sensitive(list));
  host::tl::press_ok(list);
  EXPECT_FALSE(oper.has_own(kCutPattern));
  // An inherited row unchecked shows "0.0", then the typed value, written as its own.
  host::tl::toggle_box(list, row("Intol"));
  EXPECT_STREQ(TL_ask_cell_text(list, row("Intol"), 2), "0.0");
  edit("Intol", "0.5");
  host::tl::press_ok(list);
  EXPECT_TRUE(oper.has_own(kIntol));
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.5);
}

TEST_F(DetailsPanelTest, AtCheckingLevelZeroInheritedRowsAreDimAndNothingIsEdited) {
  host::context().setCheckingLevel(0);
  panel->PopulateTree(&oper);
  EXPECT_EQ(host::tl::state_icon_name(list, row("Intol")), "checkbox_dimcheck");
  host::tl::Gestures g(list);
  EXPECT_EQ(g.rename(row("Cut Pattern"), "9", 2), 0);
  host::tl::toggle_box(list, row("Intol"));  // a dim box does not change
  EXPECT_EQ(TL_ask_state_image(list, row("Intol")), ZQS::UI_ONT_kBoxInheritedFixed);
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

}  // namespace
