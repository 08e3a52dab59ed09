// The details panel's "Column Headers" store, the properties dialogs of the
// feature navigator and its details panel, and the PMI details view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/pmi.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/expression.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using ZQS::CamUI::MfNavColumn;
using ZQS::CamUI::MfNavDetailsPanel;

// Drives the details panel, its properties dialog, the navigator's properties dialog and the PMI
// view through a scripted user interface, then compares the attribute list, the tree rows, the log
// and the registry. A test picks features with choose(), which makes the panel load the list of
// that feature type, and reads the outcome back through entries(), row_names() and logged().
// Answers for a dialog are queued on ui before the properties function is called, because that
// call runs the dialog to its end. The registry is the state that saves, loads and dialogs share,
// with one key per feature type. The parser and formatter of the stored string are tested without
// the fixture.
class DetailsDialogTest : public MfNavTest {
 protected:
  // The sample features get their attributes before Start(), and the panel is made and attached
  // afterwards, since SetDetailsPanel() needs the app.
  DetailsDialogTest() {
    host::testing::add_sample_feature_attributes(features);
    Start();
    panel = UI_MFNAV_make_details_panel(nullptr);
    app->SetDetailsPanel(panel);
  }
  // Detaches the panel before deleting it, so that the app is not left with a pointer to a dead
  // object. This runs before the base fixture's destructor.
  ~DetailsDialogTest() override {
    if (app) app->SetDetailsPanel(nullptr);
    OM_delete_object(panel);
  }
  // Drops the former selection first, so that the given tags are the whole selection.
  // OnSelectionChanged() comes last because it is the step that lets the panel react to what is
  // selected by then.
  void choose(std::initializer_list<std::uint32_t> tags) {
    app->SetActiveView(view(0));
    app->DeselectAll();
    app->SelectObjects(tags);
    app->OnSelectionChanged();
  }
  // The attribute list as "title,On|Off,width[,exists]".
  std::vector<std::string> entries() {
    // GetAttrData() hands out an array that the caller releases with SM_free(). Just the array is
    // released here, not the columns it points to.
    MfNavColumn** attrs = nullptr;
    const int count = panel->GetAttrData(&attrs);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      const char* title = attrs[i]->ask_utf_title();
      out.push_back(std::string(title ? title : "(none)") + "," + (attrs[i]->ask_shown() ? "On" : "Off") + "," +
                    std::to_string(attrs[i]->ask_width()));
    }
    SM_free(attrs);
    return out;
  }
  // Reads the text of column 0 of the rows in their shown order, so a test can check both the
  // order and that a hidden attribute has no row.
  std::vector<std::string> row_names() {
    std::vector<std::string> out;
    TL_tree_list* l = panel->FindView("Feature Details")->GetTreeList();
    for (TL_item_s* r = TL_ask_first_item(l); r; r = TL_ask_next_item(l, r)) out.push_back(TL_ask_cell_text(l, r, 0));
    return out;
  }
  static std::string key(const char* type) { return UI_MFNAV_details_key(type); }
  // Searches the whole log for a substring, so a line written earlier in the same test matches
  // too.
  bool logged(const std::string& text) {
    for (const std::string& line : host::context().log())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  MfNavDetailsPanel* panel = nullptr;
};

TEST(ColumnHeaders, ValuesReadAndWriteAsStored) {
  struct Case {
    const char* value;
    std::vector<std::string> read;  // "title|shown|width", "(none)" for no title
  };
  // Entries are split at ":" and fields at ",". The word must be exactly "On" to show a column, so
  // "on" reads as hidden. One comma drops the entry, as with "A,On", while no comma at all keeps
  // it untitled, hidden and 90 wide. A width that is no number, too large or negative becomes 90.
  // Empty entries are skipped. A backslash makes a following separator part of the title and stays
  // as it is before a "B".
  const Case cases[] = {
      {"A,On,120:B,Off,80", {"A|1|120", "B|0|80"}},
      {"A,on,120", {"A|0|120"}},
      {"A,On:B,On,5", {"B|1|5"}},
      {"Abc:B,On,5", {"(none)|0|90", "B|1|5"}},
      {"", {}},
      {"A,On,x:B,On,99999999999:C,On,-4", {"A|1|90", "B|1|90", "C|1|90"}},
      {"::A,On,1:", {"A|1|1"}},
      {"A\\:B\\,C,On,7", {"A:B,C|1|7"}},
      {"A\\B,On,7", {"A\\B|1|7"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // has_title is checked before the title is used, so an entry without a title shows up as
    // "(none)" and not as an empty string.
    for (const UI_MFNAV_column_header_s& e : UI_MFNAV_parse_column_headers(c.value))
      got.push_back((e.has_title ? e.title : std::string("(none)")) + "|" + (e.shown ? "1" : "0") + "|" +
                    std::to_string(e.width));
    EXPECT_EQ(got, c.read) << c.value;
  }
  // The third title holds both separators and ends in a backslash. Were that backslash not doubled
  // on writing, it would escape the comma after it and merge the title with the "On" field.
  const std::vector<UI_MFNAV_column_header_s> written = {{"A", true, true, 120}, {"B", true, false, 80},
                                                         {"x:y,z\\", true, true, 3}};
  const std::string value = UI_MFNAV_format_column_headers(written);
  EXPECT_EQ(value, "A,On,120:B,Off,80:x\\:y\\,z\\\\,On,3");
  const std::vector<UI_MFNAV_column_header_s> back = UI_MFNAV_parse_column_headers(value);
  // Stops here on a wrong count, because the next line indexes the third entry.
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].title, "x:y,z\\") << "escaped separators come back";
}

TEST_F(DetailsDialogTest, TheListIsStoredPerFeatureTypeAndLoadedWhenTheTypeChanges) {
  // Stored before the hole is chosen, because the list is read when the panel changes to that
  // feature type.
  REG_store_binary_string(key("HOLE"), "Column Headers", "COUNT,On,120:DIAMETER,Off,80");
  choose({features.holes[0]->GetTag()});
  EXPECT_TRUE(logged("Manufacturing Feature Navigator Details Panel Column Headers COUNT,On,120:DIAMETER,Off,80"));
  ASSERT_GE(entries().size(), 2u);
  EXPECT_EQ(entries()[0], "COUNT,On,120");
  EXPECT_EQ(entries()[1], "DIAMETER,Off,80");
  const std::vector<std::string> names = row_names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "COUNT") << "the stored order first";
  EXPECT_THAT(names, ::testing::Not(::testing::Contains("DIAMETER"))) << "hidden";
  // Saving writes every entry under the type; the pocket keeps its own list.
  panel->FindView("Feature Details");
  UI_MFNAV_details_save_columns();
  std::string stored;
  ASSERT_EQ(REG_ask_binary_string(key("HOLE"), "Column Headers", "", &stored), 0);
  // DEPTH was not in the stored string. It comes from the feature's own attributes and is added
  // behind the stored entries with the defaults On and 90. Just the start is compared, so more
  // attributes may follow.
  EXPECT_THAT(stored, ::testing::StartsWith("COUNT,On,120:DIAMETER,Off,80:DEPTH,On,90"));
  // The panel now stands for POCKET, so the next save goes to that key. Reading HOLE again
  // afterwards proves that its list was not overwritten.
  choose({features.pocket->GetTag()});
  EXPECT_EQ(panel->GetFeatureType(), "POCKET");
  EXPECT_EQ(entries(), (std::vector<std::string>{"DEPTH,On,90", "COUNT,On,90"}));
  UI_MFNAV_details_save_columns();
  std::string hole_again;
  REG_ask_binary_string(key("HOLE"), "Column Headers", "", &hole_again);
  EXPECT_EQ(hole_again, stored);
}

TEST_F(DetailsDialogTest, SavingThePanelWritesTheFeatureDetailsList) {
  choose({features.pocket->GetTag()});
  std::string stored;
  // A result other than 0 means the value could not be read, which shows that choosing a feature
  // does not store its list by itself.
  ASSERT_NE(REG_ask_binary_string(key("POCKET"), "Column Headers", "", &stored), 0) << "nothing stored yet";
  panel->Save();
  ASSERT_EQ(REG_ask_binary_string(key("POCKET"), "Column Headers", "", &stored), 0);
  EXPECT_EQ(stored, "DEPTH,On,90:COUNT,On,90");
}

TEST_F(DetailsDialogTest, AFailedReadLogsAndEmptiesTheListAndADroppedEntryIsLogged) {
  // An integer under the name makes the string read fail with the wrong-type error. The panel then
  // goes on with an empty stored list and fills it from the feature.
  REG_store_int(key("HOLE"), "Column Headers", 5);  // of another type
  choose({features.holes[0]->GetTag()});
  EXPECT_TRUE(logged("Couldn't restore Machining Feature Navigator Details Panel attributes from registry, error: " +
                     std::to_string(REG_ERR_WRONG_TYPE) + "."));
  EXPECT_EQ(row_names().front(), "DIAMETER") << "the features' own order";
  // "COUNT,On" has one comma and is dropped, while "DEPTH,Off,40" is kept. COUNT then returns from
  // the pocket's own attributes with the defaults, which puts it behind DEPTH as "COUNT,On,90".
  REG_store_binary_string(key("POCKET"), "Column Headers", "COUNT,On:DEPTH,Off,40");
  choose({features.pocket->GetTag()});
  EXPECT_TRUE(logged("Found insufficient number of commas in the registry"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"DEPTH,Off,40", "COUNT,On,90"}));
}

TEST_F(DetailsDialogTest, TheDetailsDialogTitleAndItsApplyReorderAndHide) {
  choose({features.holes[0]->GetTag()});
  struct Case {
    const char* text;
    std::string title;
  };
  // A null text and an empty one both give the bare title, without the dash.
  const Case cases[] = {{nullptr, "Details Panel Properties"},
                        {"", "Details Panel Properties"},
                        {"HOLE_1", "Details Panel Properties - HOLE_1"}};
  for (const Case& c : cases) {
    // Queues the answer for the next dialog, so it has to stand before the call that opens it.
    ui.cancel();
    UI_MFNAV_details_properties(c.text);
    EXPECT_EQ(ui.dialogs().back().title, c.title);
    EXPECT_EQ(ui.dialogs().back().cue, "Set details panel properties");
  }
  const std::string long_text(200, 'x');
  ui.cancel();
  UI_MFNAV_details_properties(long_text.c_str());
  // The bare title has 24 characters and " - " adds 3, so the 200 letters would make 227. The
  // title is cut to 132.
  EXPECT_EQ(ui.dialogs().back().title.size(), 132u);
  // OK without a change writes nothing and keeps the list.
  const std::vector<std::string> unchanged = entries();
  ui.ok();
  UI_MFNAV_details_properties(nullptr);
  std::string none;
  // The read still fails, so OK without a change left the registry untouched and did not write the
  // defaults.
  EXPECT_NE(REG_ask_binary_string(key("HOLE"), "Column Headers", "", &none), 0) << "nothing stored";
  EXPECT_EQ(entries(), unchanged);
  // DEPTH hidden and COUNT moved up once: the list, the rows and the registry follow.
  ui.set("Attributes/DEPTH", "off").set("Column", "COUNT").press("Move Up").ok();
  UI_MFNAV_details_properties(nullptr);
  // COUNT started third, behind DIAMETER and DEPTH, so one move up swaps it with DEPTH. A hidden
  // attribute keeps its place and width in the list with "Off" and loses just its row.
  std::vector<std::string> list = entries();
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "DIAMETER,On,90");
  EXPECT_EQ(list[1], "COUNT,On,90");
  EXPECT_EQ(list[2], "DEPTH,Off,90");
  EXPECT_THAT(row_names(), ::testing::Not(::testing::Contains("DEPTH")));
  std::string stored;
  REG_ask_binary_string(key("HOLE"), "Column Headers", "", &stored);
  EXPECT_THAT(stored, ::testing::StartsWith("DIAMETER,On,90:COUNT,On,90:DEPTH,Off,90"));
  // The end of input cancels the dialog once.
  ui.endOfInput();
  // Counting the dialogs shows that the end of input closes the dialog instead of opening it again
  // and again.
  const std::size_t before = ui.dialogs().size();
  UI_MFNAV_details_properties(nullptr);
  EXPECT_EQ(ui.dialogs().size(), before + 1);
}

TEST_F(DetailsDialogTest, TheNavigatorPropertiesHaveTwoOrThreePagesAndApplyTheColumnOrder) {
  for (int status : {0, 2}) {
    // The navigator has its CAM assembly view under the same status.
    MultiplePartsUtils::SetStatus(status);
    // The navigator is closed and initialized again so that its views are built under the status
    // just set.
    app->Close();
    ASSERT_TRUE(app->Initialize());
    ui.cancel();
    UI_MFNAV_properties();
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.title, "Machining Feature Navigator Properties");
    EXPECT_EQ(d.cue, "Set machining feature navigator properties");
    // Guards the loop below: without an entry labelled "View" its checks would not run at all and
    // the test would pass unnoticed.
    bool found = false;
    for (const host::EntrySnapshot& e : d.at_show)
      if (e.label == "View") {
        found = true;
        EXPECT_EQ(e.choices.size(), status == 2 ? 3u : 2u);
        if (status == 2 && e.choices.size() == 3) { EXPECT_EQ(e.choices[2], "CAM Assembly View"); }
      }
    EXPECT_TRUE(found);
  }
  app->Close();
  // Goes back to status 0, so the rest of the test runs with two views. The view pointer below is
  // fetched after this last Initialize().
  MultiplePartsUtils::SetStatus(0);
  ASSERT_TRUE(app->Initialize());
  // The feature view's second column moved up: the view's columns follow, redrawn.
  ZQS::Nav::NavigatorView* features_view = view(0);
  // The titles are copied into strings before the dialog, because the columns they are asked from
  // change places in it.
  const std::string second = features_view->GetColumn(1)->ask_title();
  const std::string first = features_view->GetColumn(0)->ask_title();
  // Clears the counts, so that the redraws found below come from the dialog and not from building
  // the view.
  TL_reset_counters(list(0));
  ui.set("Column", second).press("Move Up").ok();
  UI_MFNAV_properties();
  EXPECT_EQ(features_view->GetColumn(0)->ask_title(), second);
  EXPECT_EQ(features_view->GetColumn(1)->ask_title(), first);
  EXPECT_GT(TL_ask_counters(list(0)).redraws, 0);
  EXPECT_FALSE(UNDO_ask_undo_button_locked()) << "unlocked after the dialog";
  // OK without a change leaves the columns; the end of input cancels once.
  const std::string first_now = features_view->GetColumn(0)->ask_title();
  ui.ok();
  UI_MFNAV_properties();
  EXPECT_EQ(features_view->GetColumn(0)->ask_title(), first_now);
  // Choosing the group view on the page makes it the current view.
  ui.set("View", "Group View").cancel();
  // The dialog is cancelled, and the view still changes: the choice on the page acts at once and
  // is not held back until OK.
  UI_MFNAV_properties();
  EXPECT_EQ(app->GetCurrentView(), ZQS::CamUI::UI_MFNAV_GROUP_VIEW);
  // A lock found before the dialog is kept.
  ASSERT_TRUE(lock_undo_button());
  ui.cancel();
  UI_MFNAV_properties();
  EXPECT_TRUE(UNDO_ask_undo_button_locked());
  // Released by hand, as otherwise the lock would outlast this test.
  unlock_undo_button();
  ui.endOfInput();
  const std::size_t shown_before = ui.dialogs().size();
  UI_MFNAV_properties();
  EXPECT_EQ(ui.dialogs().size(), shown_before + 1);
  EXPECT_EQ(features_view->GetColumn(0)->ask_title(), first_now);
}

// A real cell is the text snprintf makes of the value in the column's
// number format, whatever the format and the value.
TEST_F(DetailsDialogTest, RealCellsAreWrittenAsSnprintfWritesThem) {
  const std::uint32_t pmi = host::cam::create_pmi("PMI_1");
  host::cam::add_pmi_detail(pmi, {1, 1, 0, "Tolerance", 0, 0.05, ""});
  ZQS::Nav::NavigatorView* pmi_view = panel->FindView("PMI Details");
  ASSERT_NE(pmi_view, nullptr);
  pmi_view->AddItems({OM_ask_object_of_tag(pmi)});
  TL_tree_list* l = pmi_view->GetTreeList();
  ASSERT_NE(TL_ask_first_item(l), nullptr);
  // The row's data is the navigator item, which the column needs in order to set a value. The cast
  // gives null for data of another kind.
  auto* item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(l, TL_ask_first_item(l)));
  ASSERT_NE(item, nullptr);
  ZQS::Nav::NavigatorColumn* column = pmi_view->GetColumn(1);
  // Covers signed zeros, the smallest denormal, infinities, NaN and values where "%g" changes its
  // form. With six digits 999999.5 rounds up to 1e+06, and 9.9999995e-5 rounds up to 0.0001 and so
  // leaves the exponent form.
  const double values[] = {0.0,     -0.0,   1.0,    0.1,     25.4,   -2.5,  0.5,    1e-5,    123456.0, 1234567.0,
                           1e15,    1e308,  -1e-308, 5e-324, 0.125,  2.675, 999999.5, 9.9999995e-5,
                           3.14159265358979, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // Width and precision go up to 99 here. The next test has 100 refused for either of them.
  const char* formats[] = {"%g",  "%f",    "%e",     "%.0f",  "%.g",   "%.0e", "%3.1f", "%12.3e",
                           "%10g", "%.15g", "%.17g", "%5.f", "%99.99f", "%99.99e", "%1g", "%.99g"};
  for (const char* format : formats) {
    ASSERT_TRUE(column->SetNumberFormat(format)) << format;
    for (double value : values) {
      // The longest text is 1e308 with 99 decimals: 309 digits, the point and 99 more make 409
      // characters, which fits.
      char expected[512];
      std::snprintf(expected, sizeof expected, format, value);
      column->SetItemValueDouble(item, value);
      EXPECT_STREQ(TL_ask_cell_text(l, item->GetTreeItem(), 1), expected) << format << " of " << value;
    }
  }
}

TEST_F(DetailsDialogTest, PmiDetailsShowValuesAndExpressions) {
  const std::uint32_t pmi = host::cam::create_pmi("PMI_1");
  // The four expressions differ in what the view prints: p12 has a unit, p13 has none, p14 is a
  // measurement with empty text, and p15 is a text constant that is shown without its name.
  const std::uint32_t length = host::create_expression({"p12", "25.4", true, 25.4, "", 1, false, false});
  const std::uint32_t plain = host::create_expression({"p13", "2*p12", true, 50.8, "", 0, false, false});
  const std::uint32_t measure = host::create_expression({"p14", "", true, 3.0, "", 0, false, true});
  const std::uint32_t constant = host::create_expression({"p15", "\"fine\"", false, 0.0, "fine", 0, true, false});
  // A detail with an expression tag shows the expression's value, so the 0.0 given here does not
  // appear. The later details have tag 0 and show their own real, integer or text.
  host::cam::add_pmi_detail(pmi, {1, 1, length, "Nominal", 0, 0.0, ""});
  host::cam::add_pmi_detail(pmi, {2, 1, plain, "Double", 0, 0.0, ""});
  host::cam::add_pmi_detail(pmi, {3, 1, measure, "Measured", 0, 0.0, ""});
  host::cam::add_pmi_detail(pmi, {4, 2, constant, "Finish", 0, 0.0, ""});
  host::cam::add_pmi_detail(pmi, {5, 1, 0, "Tolerance", 0, 0.05, ""});
  host::cam::add_pmi_detail(pmi, {6, 0, 0, "Count", 3, 0.0, ""});
  host::cam::add_pmi_detail(pmi, {7, 2, 0, "Note", 0, 0.0, "see drawing"});
  ZQS::Nav::NavigatorView* pmi_view = panel->FindView("PMI Details");
  ASSERT_NE(pmi_view, nullptr);
  ASSERT_EQ(pmi_view->GetNumberOfCols(), 3);
  EXPECT_STREQ(pmi_view->GetColumn(0)->ask_title(), "Parameter");
  EXPECT_STREQ(pmi_view->GetColumn(1)->ask_title(), "Value");
  EXPECT_STREQ(pmi_view->GetColumn(2)->ask_title(), "Expression");
  ZQS::Nav::NavigatorColumn* value_column = pmi_view->GetColumn(1);
  EXPECT_EQ(value_column->GetNumberFormat(), "%3.1f");
  // Only one conversion of a real is taken as a number format.
  for (const char* refused : {"%s", "%3.1f%n", "%d", "3.1f", "%100f", "%1.100f", "%%", "", "%3.1lf", "%*f", "%3.1f "})
    EXPECT_FALSE(value_column->SetNumberFormat(refused)) << refused;
  EXPECT_FALSE(value_column->SetNumberFormat(nullptr));
  EXPECT_EQ(value_column->GetNumberFormat(), "%3.1f") << "a refused format changes nothing";
  // Accepted formats do replace the current one. The second call puts "%3.1f" back.
  EXPECT_TRUE(value_column->SetNumberFormat("%12.3e"));
  EXPECT_TRUE(value_column->SetNumberFormat("%3.1f"));
  std::vector<ZQS::OM::Object*> one{OM_ask_object_of_tag(pmi)};
  pmi_view->AddItems(one);
  std::vector<std::string> shown;
  TL_tree_list* l = pmi_view->GetTreeList();
  for (TL_item_s* r = TL_ask_first_item(l); r; r = TL_ask_next_item(l, r))
    shown.push_back(std::string(TL_ask_cell_text(l, r, 0)) + " | " + TL_ask_cell_text(l, r, 1) + " | " +
                    TL_ask_cell_text(l, r, 2) + " <" + TL_ask_item_icon(l, r, false) + ">");
  // Reals from an expression get three decimals and the unit if there is one, so 25.4 reads
  // "25.400[mm]" and 50.8 reads "50.800". A real of the detail itself gets six, so 0.05 reads
  // "0.050000". None of these rows follows the column's "%3.1f".
  EXPECT_THAT(shown, ::testing::ElementsAre("Nominal | 25.400[mm] | p12=25.4 <expressions_icon>",
                                            "Double | 50.800 | p13=2*p12 <expressions_icon>",
                                            "Measured | 3.000 | p14=(Measure) <expressions_icon>",
                                            "Finish | fine | \"fine\" <expressions_icon>",
                                            "Tolerance | 0.050000 |  <pmi_dimension>", "Count | 3 |  <pmi_dimension>",
                                            "Note | see drawing |  <pmi_dimension>"));
  pmi_view->Clear();
  // Two PMI, or a smart-model instance of two, give no rows; an instance of one gives its owner's.
  const std::uint32_t other = host::cam::create_pmi("PMI_2");
  // PMI_1 has seven details, so an empty tree shows that two objects together are turned down and
  // not that there was nothing to list.
  pmi_view->AddItems({OM_ask_object_of_tag(pmi), OM_ask_object_of_tag(other)});
  EXPECT_EQ(TL_ask_first_item(l), nullptr);
  const std::uint32_t two = host::cam::create_smart_model_instance({pmi, other});
  pmi_view->AddItems({OM_ask_object_of_tag(two)});
  EXPECT_EQ(TL_ask_first_item(l), nullptr);
  const std::uint32_t single = host::cam::create_smart_model_instance({pmi});
  pmi_view->AddItems({OM_ask_object_of_tag(single)});
  EXPECT_NE(TL_ask_first_item(l), nullptr);
  pmi_view->Clear();
  // A displayable PMI stands for its owner.
  host::cam::set_pmi_displayable(other, true);
  host::cam::set_pmi_owner(other, pmi);
  // PMI_2 has no details of its own, so the row "Nominal" can come just from its owner PMI_1.
  pmi_view->AddItems({OM_ask_object_of_tag(other)});
  ASSERT_NE(TL_ask_first_item(l), nullptr);
  EXPECT_STREQ(TL_ask_cell_text(l, TL_ask_first_item(l), 0), "Nominal");
}

}  // namespace
