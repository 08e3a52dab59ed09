// The details panel: rows of an object's inheritable attributes, their
// check boxes and edits, and OK writing the rows back to the object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/om/framework_classes.hpp"
#include "host/pool.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont_details.hpp"

namespace {

// Indices of the attributes the tests read and write. kIntol is set on geom only, so oper inherits
// it; the other five are set on oper itself and start as its own values.
constexpr int kIntol = 1313, kPartStock = 265, kCutPattern = 6114, kPasses = 6115, kUseHolder = 6118, kEngageHeight = 6100;

// Each test starts with a panel already populated from oper at checking level 1, with nothing
// waiting for OK. Tests that change oper or the checking level must call PopulateTree again before
// they look at the rows.
class DetailsPanelTest : public host::testing::HostTest {
 protected:
  // Both objects get their values before PopulateTree, which comes last. The tree manager must
  // exist before the list is made from it, and the list before the dialog is created on it.
  DetailsPanelTest() {
    host::context().setCheckingLevel(1);
    geom.set_real(kIntol, 0.01);
    oper.set_int(kCutPattern, 3);
    oper.set_int(kPasses, 2);
    oper.set_logical(kUseHolder, true);
    oper.set_real(kPartStock, 1.5);
    oper.set_real(kEngageHeight, 4.0);
    // The row list names kIntol although oper holds no value for it; that gives the tests one
    // inherited row beside five own ones.
    oper.components = {{{kIntol, kPartStock, kCutPattern, kPasses, kUseHolder, kEngageHeight}}};
    panel = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
    panel->SetTreeManager(ZQTL_create_tree_manager(panel));
    list = ZQTL_create_tree_list(panel->GetTreeManager());
    ZQTL_show_tree_list(panel->GetTreeManager(), list);
    // The panel is handed over as the callback's data, so pressing OK in the dialog reaches
    // ApplyData on this very panel.
    TL_create_panel_dialog(list, "Operation Navigator - Details", apply, panel);
    panel->SetOkIndex(TL_PANEL_OK_ITEM);
    EXPECT_TRUE(panel->Initialize());
    ZQTL_show_window(panel->GetTreeManager());
    panel->PopulateTree(&oper);
  }
  // The dialog goes first because it still holds the panel pointer as callback data. geom and oper
  // are members, so they outlive this body and the panel never refers to a destroyed object.
  ~DetailsPanelTest() override {
    TL_delete_panel_dialog(list);
    OM_delete_object(panel);
  }
  static void apply(TL_tree_list*, void* data) { static_cast<ZQS::UI_ONT_inheritance_panel*>(data)->ApplyData(); }

  TL_item_s* row(const char* name) { return host::tl::find_row(list, name); }
  // Types text into column 2, Value. A completed edit only means that the row took the text: "abc"
  // passes here too, and whether it fits the attribute is settled at OK. ASSERT_EQ leaves this
  // helper only, so the calling test goes on after a failure.
  void edit(const char* name, const std::string& text) {
    host::tl::Gestures g(list);
    ASSERT_EQ(g.rename(row(name), text, 2), TL_LABEL_EDIT_DONE) << name;
  }

  // Declared before oper, whose initializer takes its address as the parent.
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
  // Filling the rows does not count as a change, so OK stays off.
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

TEST_F(DetailsPanelTest, OkWritesEachValueAsItsTypeAndRefusesWhatDoesNotFit) {
  using Value = std::variant<int, double, bool>;
  // The alternative held by stored picks the reader: int goes to ask_int, double to ask_real, bool
  // to ask_logical. Write 8.0, not 8, for a real attribute.
  struct Case {
    const char* row;
    const char* text;
    Value stored;  // what the attribute holds after OK
  };
  // For Cut Pattern, a fraction (2.5), a value one past either int limit, and text without a
  // finite number all leave the 3 in place, while 7.00000000001 is near enough to 7 to be stored.
  // Number of Passes refuses 40000 and -40000, which int could hold but 16 signed bits could not.
  // Engage Height returns 0.1 at float precision. The order of the Use Tool Holder rows matters:
  // each starts from the value the row before it left, so every one has to flip it.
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
    // Only the two integers are reset, so a refused text is compared with a known 3 or 2. The real
    // and logical attributes keep what earlier cases wrote.
    oper.set_int(kCutPattern, 3);
    oper.set_int(kPasses, 2);
    panel->PopulateTree(&oper);
    edit(c.row, c.text);
    // OK is offered even for text that will be refused, and pressing it withdraws the offer
    // whether or not a value was stored.
    EXPECT_TRUE(host::tl::ok_sensitive(list));
    host::tl::press_ok(list);
    EXPECT_FALSE(host::tl::ok_sensitive(list));
    // Any row name not listed falls through to kUseHolder, so a case for a new row needs its own
    // branch here.
    const int index = std::string(c.row) == "Cut Pattern"        ? kCutPattern
                      : std::string(c.row) == "Number of Passes" ? kPasses
                      : std::string(c.row) == "Part Stock"       ? kPartStock
                      : std::string(c.row) == "Engage Height"    ? kEngageHeight
                                                                 : kUseHolder;
    if (auto* i = std::get_if<int>(&c.stored)) { EXPECT_EQ(oper.ask_int(index), *i); }
    // The comparison allows a few units in the last place of a double. 0.1f differs from 0.1 by
    // about 1.5e-9, far more than that, so a value kept at full precision would fail.
    if (auto* d = std::get_if<double>(&c.stored)) { EXPECT_DOUBLE_EQ(oper.ask_real(index), *d); }
    if (auto* b = std::get_if<bool>(&c.stored)) { EXPECT_EQ(oper.ask_logical(index), *b); }
  }
}

TEST_F(DetailsPanelTest, ToggledBoxesInheritOrTakeTheTypedValue) {
  // An own row checked becomes inherited.
  host::tl::toggle_box(list, row("Cut Pattern"));
  EXPECT_TRUE(host::tl::ok_sensitive(list));
  host::tl::press_ok(list);
  // Checking the box and pressing OK removes the object's own value instead of copying the
  // parent's into it.
  EXPECT_FALSE(oper.has_own(kCutPattern));
  // An inherited row unchecked shows "0.0", then the typed value, written as its own.
  host::tl::toggle_box(list, row("Intol"));
  // The inherited 0.01 is not carried over as a starting value; the row shows a placeholder until
  // something is typed.
  EXPECT_STREQ(TL_ask_cell_text(list, row("Intol"), 2), "0.0");
  edit("Intol", "0.5");
  host::tl::press_ok(list);
  EXPECT_TRUE(oper.has_own(kIntol));
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.5);
}

TEST_F(DetailsPanelTest, AtCheckingLevelZeroInheritedRowsAreDimAndNothingIsEdited) {
  host::context().setCheckingLevel(0);
  // The rows from the constructor were made at level 1, so they are built again under the new
  // level.
  panel->PopulateTree(&oper);
  EXPECT_EQ(host::tl::state_icon_name(list, row("Intol")), "checkbox_dimcheck");
  host::tl::Gestures g(list);
  // A result of 0 means that the edit was refused; an accepted one gives TL_LABEL_EDIT_DONE.
  EXPECT_EQ(g.rename(row("Cut Pattern"), "9", 2), 0);
  host::tl::toggle_box(list, row("Intol"));  // a dim box does not change
  EXPECT_EQ(TL_ask_state_image(list, row("Intol")), ZQS::UI_ONT_kBoxInheritedFixed);
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

}  // namespace

namespace {

// ---- check boxes by type ------------------------------------------------------

// One row of the given type, made the way the panel makes its rows, alone in
// the panel's view.
TL_item_s* lone_row(ZQS::UI_ONT_inheritance_panel* panel, ZQS::PARAM* object, int type, bool inherited) {
  // Emptying the panel first keeps the new row the only one, which lets the caller find it as the
  // first item of the list.
  panel->Clear();
  ZQS::Nav::NavigatorView* view = panel->GetActiveView();
  auto* item = static_cast<ZQS::UI_ONT_inheritance_item*>(
      ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_inheritance_item::ThisClassId, ZQS::OM::kObjectMemory));
  const std::string name = "Attribute of type " + std::to_string(type);
  // The attribute index is kIntol whatever the type, so differences between rows come from type,
  // inherited and the checking level. An own row has an empty source name.
  item->init_create(name.c_str(), inherited ? "MILL_GEOM" : "", type, inherited, kIntol, object, view);
  item->SetStringValue("1");
  // The item must be in the view before its columns are updated and its tree row is asked for.
  view->AddItem(item);
  view->UpdateColumns(item);
  return item->AskTLItem();
}

TEST_F(DetailsPanelTest, TheBoxAndWhetherTheValueMayBeEditedFollowTheTypeAndCheckingLevel) {
  // For each type: the box of an inherited row at checking level 1 and
  // whether its value may be edited. An own row shows an empty box at every
  // level; at level 0 an inherited row is dim and no value is edited.
  struct Case {
    int type;
    int inherited_box;
    bool editable;
  };
  constexpr int red = ZQS::UI_ONT_kBoxInherited, dim = ZQS::UI_ONT_kBoxInheritedFixed;
  // Box and editing are separate properties: types 1, 7, 8 and 10 have a red box that can be
  // clicked, yet their value cannot be typed. Every type with a dim box also refuses edits.
  const Case cases[] = {
      {0, red, true},   {1, red, false},  {2, red, true},   {3, red, true},   {4, dim, false},
      {5, red, true},   {6, red, true},   {7, red, false},  {8, red, false},  {9, dim, false},
      {10, red, false}, {11, dim, false}, {12, dim, false}, {13, dim, false}, {14, dim, false},
      {15, dim, false}, {16, red, true},  {17, dim, false}, {18, dim, false}, {19, dim, false},
  };
  const std::map<int, std::string> icon = {
      {ZQS::UI_ONT_kBoxOwnValue, "checkbox_unchecked"}, {red, "checkbox_redcheck"}, {dim, "checkbox_dimcheck"}};
  for (const Case& c : cases) {
    for (int level : {0, 1, 2}) {
      host::context().setCheckingLevel(level);
      for (bool inherited : {true, false}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(level) +
                     (inherited ? " inherited" : " own"));
        TL_item_s* r = lone_row(panel, &oper, c.type, inherited);
        ASSERT_NE(r, nullptr);
        // An own row is empty at any level. An inherited one follows the table from level 1 up and
        // is dim at level 0, so type 0 goes from dim to red between levels 0 and 1.
        const int box = !inherited ? ZQS::UI_ONT_kBoxOwnValue : level >= 1 ? c.inherited_box : dim;
        EXPECT_EQ(TL_ask_state_image(list, r), box);
        EXPECT_EQ(host::tl::state_icon_name(list, r), icon.at(box));
        host::tl::Gestures g(list);
        const int edited = g.rename(r, "2", 2);
        // Whether the row is inherited plays no part here: an own row of type 4 has an empty box
        // but still refuses the edit at level 2.
        EXPECT_EQ(edited, level >= 1 && c.editable ? TL_LABEL_EDIT_DONE : 0);
        // A click on the box: an empty box becomes red, a red one empty, a dim one stays.
        host::tl::toggle_box(list, r);
        const int after = box == ZQS::UI_ONT_kBoxOwnValue ? red : box == red ? ZQS::UI_ONT_kBoxOwnValue : dim;
        EXPECT_EQ(TL_ask_state_image(list, r), after);
        // Either change is enough to offer OK. Inherited type 1 at level 1 refuses the edit, but
        // its box goes from red to empty, so OK is on; inherited type 4 changes in neither way, so
        // OK is off. This also needs lone_row to withdraw the offer left by the previous row.
        EXPECT_EQ(host::tl::ok_sensitive(list), after != box || edited == TL_LABEL_EDIT_DONE);
      }
    }
  }
  // Codes that stand for no box give an empty string rather than null, and the caller releases it
  // like any other name.
  for (int code : {0, 4, 15, -1}) {
    char* name = dynamic_cast<ZQS::UI_ONT_inheritance_item*>(TL_ask_item_data(list, TL_ask_first_item(list)))
                     ->GetStateIconName(code);
    EXPECT_STREQ(name, "") << code;
    SM_free(name);
  }
}

// ---- the view in another navigator ------------------------------------------------

TEST_F(DetailsPanelTest, TheViewInAnotherNavigatorShowsTheSameRowsButNothingCanBeEdited) {
  auto* other = static_cast<ZQS::Nav::NavigatorDialog*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_DIALOG, ZQS::OM::kObjectMemory));
  other->InitCreate(nullptr, 0);
  other->SetTreeManager(ZQTL_create_tree_manager(other));
  TL_tree_list* other_list = ZQTL_create_tree_list(other->GetTreeManager());
  ZQTL_show_tree_list(other->GetTreeManager(), other_list);
  // The selection is what tells this view which object to show. It is set, along with the tree
  // list and the active view, before OnInitialUpdate fills the rows.
  other->SetSelection({&oper});
  ZQS::UI_ONT_ParamDetailsView* view = ZQS::UI_ONT_ParamDetailsViewFactory::Create(other);
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->GetName(), "Param Details");
  view->SetTreeList(other_list);
  other->SetActiveView(view);
  view->OnInitialUpdate();

  // Joins the three cell texts and the box code of each row, so one comparison covers order, text
  // and boxes.
  auto rows_of = [](TL_tree_list* l) {
    std::vector<std::string> out;
    for (TL_item_s* r = TL_ask_first_item(l); r; r = TL_ask_next_item(l, r))
      out.push_back(std::string(TL_ask_cell_text(l, r, 0)) + "|" + TL_ask_cell_text(l, r, 1) + "|" +
                    TL_ask_cell_text(l, r, 2) + "|" + std::to_string(TL_ask_state_image(l, r)));
    return out;
  };
  ASSERT_EQ(TL_ask_column_count(other_list), 3);
  EXPECT_EQ(rows_of(other_list), rows_of(list));
  // Two empty lists would compare equal, so this makes sure that there were rows to compare.
  ASSERT_FALSE(rows_of(other_list).empty());

  host::tl::Gestures g(other_list);
  for (TL_item_s* r = TL_ask_first_item(other_list); r; r = TL_ask_next_item(other_list, r)) {
    auto* item = dynamic_cast<ZQS::UI_ONT_inheritance_item*>(TL_ask_item_data(other_list, r));
    ASSERT_NE(item, nullptr);
    // These rows belong to no panel, and each refuses the edit, even Cut Pattern, which the panel
    // accepts at this same checking level.
    EXPECT_EQ(item->AskPanel(), nullptr);
    EXPECT_EQ(g.rename(r, "9", 2), 0) << TL_ask_cell_text(other_list, r, 0);
  }
  EXPECT_EQ(oper.ask_int(kCutPattern), 3);
  // A second update of the same view keeps its three columns.
  view->CreateColumns();
  EXPECT_EQ(view->GetNumberOfCols(), 3);
  OM_delete_object(other);
}

// ---- the panel's menu --------------------------------------------------------------

std::string file_of(const std::string& url) {
  // The prefix is cut off only where it starts the text; a plain path is opened as it is. A file
  // that cannot be opened yields an empty string, which then fails the caller's content checks.
  const std::string prefix = "file://";
  std::ifstream in(url.substr(url.rfind(prefix, 0) == 0 ? prefix.size() : 0));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DetailsPanelTest, TheMenuExportsTheRowsAndAnyOtherCommandIsAnInternalError) {
  host::tl::Gestures g(list);
  std::vector<std::string> labels;
  for (const auto& e : g.backgroundMenu()) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Export to Browser", "Export to Spreadsheet"}));
  struct Case {
    const char* entry;
    const char* ending;
  };
  for (const Case& c : {Case{"Export to Browser", ".html"}, Case{"Export to Spreadsheet", ".csv"}}) {
    SCOPED_TRACE(c.entry);
    // Counting before and after shows that the command opened exactly one page, not merely that
    // some earlier one is there.
    const std::size_t before = host::shown_urls().size();
    g.backgroundMenu(c.entry);
    ASSERT_EQ(host::shown_urls().size(), before + 1);
    const std::string& url = host::shown_urls().back().url;
    EXPECT_THAT(url, ::testing::EndsWith(c.ending));
    const std::string text = file_of(url);
    EXPECT_THAT(text, ::testing::HasSubstr("Operation Navigator - Details"));
    EXPECT_THAT(text, ::testing::HasSubstr("Cut Pattern"));
    EXPECT_THAT(text, ::testing::HasSubstr("MILL_GEOM"));
  }
  for (int command : {0, 12000, 12003, 5001}) {
    const std::size_t before = host::shown_urls().size();
    try {
      panel->OnMenuCommand(list, nullptr, command, nullptr);
      // Without this line a command that raised nothing would pass unnoticed, since the checks on
      // the error sit in the catch block.
      ADD_FAILURE() << command << " raised nothing";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), host::kInternalErrorCode);
      EXPECT_THAT(e.message(), ::testing::HasSubstr(std::to_string(command)));
    }
    EXPECT_EQ(host::shown_urls().size(), before);
  }
}

// ---- OK sensitivity -----------------------------------------------------------------

TEST_F(DetailsPanelTest, OkIsOfferedOnlyWhenSomethingChanged) {
  // The user sees OK only when available and request are both true. SetOkAvailability already
  // switches the button by itself, so {true, false} goes on at the first check and off after
  // SetOkSensitivity.
  struct Case {
    bool available;  // a change is waiting for OK
    bool request;    // what the caller asks for
    bool sensitive;  // what the user sees
  };
  const Case cases[] = {
      {false, false, false},
      {false, true, false},  // nothing to apply: asking for OK does not offer it
      {true, false, false},  // held off (a command runs)
      {true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.available) + std::to_string(c.request));
    panel->SetOkAvailability(c.available);
    EXPECT_EQ(panel->IsOkAvailable(), c.available);
    EXPECT_EQ(host::tl::ok_sensitive(list), c.available);
    panel->SetOkSensitivity(c.request);
    EXPECT_EQ(host::tl::ok_sensitive(list), c.sensitive);
  }
  // An edit offers OK, a new population withdraws it.
  edit("Cut Pattern", "4");
  EXPECT_TRUE(panel->IsOkAvailable());
  panel->PopulateTree(&oper);
  EXPECT_FALSE(panel->IsOkAvailable());
  EXPECT_FALSE(host::tl::ok_sensitive(list));
  // Without a known OK item the panel leaves the dialog alone.
  panel->SetOkIndex(-1);
  // The button was off before this call and must stay off, although a change is now reported as
  // available.
  panel->SetOkAvailability(true);
  EXPECT_FALSE(host::tl::ok_sensitive(list));
}

}  // namespace

namespace {

TEST_F(DetailsPanelTest, OkLeavesRowsTheUserDidNotChangeAsTheObjectHoldsThem) {
  // The Value column shows reals to six places; writing an untouched row
  // back from that text would cut the object's value.
  oper.set_real(kPartStock, 0.0000004);
  // At six places this shows as 1.234568 and the part stock of 0.0000004 as 0.000000, so writing
  // either back from its text would be noticed.
  oper.set_real(kEngageHeight, 1.23456789);
  panel->PopulateTree(&oper);
  // Some other row has to change, otherwise OK would not be offered and the untouched rows would
  // never be put to the test.
  edit("Cut Pattern", "4");
  host::tl::press_ok(list);
  EXPECT_EQ(oper.ask_int(kCutPattern), 4);
  EXPECT_DOUBLE_EQ(oper.ask_real(kPartStock), 0.0000004);
  EXPECT_DOUBLE_EQ(oper.ask_real(kEngageHeight), 1.23456789);
  // A value typed again as shown is the user's: it is written.
  edit("Part Stock", "0.5");
  // There is no new PopulateTree since the first OK, so the same rows must take a further edit and
  // apply it.
  host::tl::press_ok(list);
  EXPECT_DOUBLE_EQ(oper.ask_real(kPartStock), 0.5);
}

}  // namespace
