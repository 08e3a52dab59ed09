// Column layouts: what the registry holds for each view, how a stored layout
// is read back and repaired, the column pages' callbacks, and the background
// menu's Columns, Freeze and Unfreeze entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/nav/column.hpp"
#include "host/nav/column_page.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator_fixture.hpp"
#include "platform/translate.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The three keys belong to views 0, 3 and 2 in the order they are declared here. The layout text
// and the frozen count are separate values under the same key.
constexpr const char* kOrderKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns\\";
constexpr const char* kToolKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Tool_View_Columns\\";
constexpr const char* kGeometryKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Geometry_Views_Columns\\";

// Each test calls Open() itself, because a layout is read from the registry while the navigator
// opens. Values a test wants read back must be stored before that call.
class ColumnStoreTest : public NavigatorTest {
 protected:
  ColumnStoreTest() : NavigatorTest(false) {}
  // Keeps the view's own column order, so tests can check positions as well as contents. A column
  // whose lookup sets no keyword shows up as "?" rather than being dropped.
  std::vector<std::string> keywords(int view) {
    std::vector<std::string> out;
    for (ZQS::NAV_column* column : app->ViewColumns(view)) {
      const char* keyword = "?";
      UI_ONT__column_keyword(column->ask_type(), &keyword);
      out.push_back(keyword);
    }
    return out;
  }
  // Gives null when the view has no column of that type. The tests use the result directly, so
  // they rely on the repaired layout holding the column.
  ZQS::NAV_column* column(int view, int id) {
    for (ZQS::NAV_column* c : app->ViewColumns(view))
      if (c->ask_type() == id) return c;
    return nullptr;
  }
  // The status of the read is dropped, so a failed read shows up only as text that differs from
  // the layout a test expects.
  std::string stored(const char* key) {
    std::string text;
    REG_ask_string(key, "Column Headers", "", &text);
    return text;
  }
  // Takes the expected width from a newly initialised column, so the tests need no copy of the
  // default numbers. The view is passed along with the id, and the temporary column is deleted
  // once its width is read.
  int default_width(int id, int view) {
    ZQS::NAV_column* fresh = ZQS::NAV_columnFactory::object();
    UI_ONT__init_column(id, fresh, view);
    const int width = fresh->ask_width();
    OM_delete_object(fresh);
    return width;
  }
  const std::vector<std::string>& log() { return ctx().log(); }
};

TEST_F(ColumnStoreTest, AViewIsWrittenAsKeywordShownAndWidthPerColumnWithItsFrozenCount) {
  Open();
  ZQS::NAV_column* name = ZQS::NAV_columnFactory::object();
  UI_ONT__init_column(UI_ONT_COLUMN_NAME, name, 0);
  ZQS::NAV_column* path = ZQS::NAV_columnFactory::object();
  UI_ONT__init_column(UI_ONT_COLUMN_PATH, path, 0);
  path->set_shown(false);
  path->set_width(90);
  ZQS::NAV_column* both[] = {name, path};
  // The two columns replace the view's whole list, so the stored text has two entries. Name keeps
  // its initial state and gives "NAME,On,200", Path gives "PATH,Off,90", and a colon joins them.
  app->SetColumnData(both, 2, 0);
  app->SetFrozenColumns(0, 2);
  UI_ONT__store_view_columns(0);
  EXPECT_EQ(stored(kOrderKey), "NAME,On,200:PATH,Off,90");
  // Starts at a value that no stored count has, so a read that leaves it untouched cannot pass for
  // the expected 2.
  int frozen = -1;
  EXPECT_EQ(REG_ask_int(kOrderKey, "FrozenColumns", 0, &frozen), 0);
  EXPECT_EQ(frozen, 2);
}

TEST_F(ColumnStoreTest, StoringTakesTheWidthsTheTreeListShowsAndWritesTheFourViews) {
  Open();
  // The width changes in the tree list alone and not in the column object. Finding 321 in the
  // stored text therefore shows that storing asks the tree list first.
  TL_set_column_width(list(0), 0, 321);
  UI_ONT_store_status();
  EXPECT_THAT(stored(kOrderKey), ::testing::StartsWith("NAME,On,321:TOOLCHANGE,On,"));
  // The width set on list 0 must stay with view 0, so Name in the tool view is still written with
  // 200.
  EXPECT_THAT(stored(kToolKey), ::testing::StartsWith("NAME,On,200:CHANNEL,Off,"));
  const std::string dump = host::registry_dump();
  for (const char* key : {"Order_View_Columns", "Method_View_Columns", "Geometry_Views_Columns", "Tool_View_Columns"})
    EXPECT_THAT(dump, HasSubstr(key));
  EXPECT_THAT(dump, ::testing::Not(HasSubstr("Clipboard")));
}

TEST_F(ColumnStoreTest, AStoredLayoutIsReadBackAndRepairedWithItsLogLines) {
  struct Case {
    const char* text;
    std::vector<std::string> first_keywords;  // the first columns read
    std::vector<std::string> lines;           // log lines that must appear
  };
  // In the first text PATH cannot lead, so a default NAME goes in front and the stored NAME then
  // counts as a duplicate. The other two texts each have one bad entry in the middle: "TOOL,On"
  // has one comma instead of two, and FOO is no known keyword. PATH still follows NAME there, so
  // reading goes on past a bad entry. Columns the text lacks are added after the stored ones.
  const Case cases[] = {
      {"PATH,On,150:NAME,On,200",
       {"NAME", "PATH", "DESCRIPTION", "TOOLCHANGE"},
       {"First column from registry can't be first, inserting valid first column",
        "Found duplicate column 'NAME' in the registry, skipping",
        "Missing column entry 'TOOLCHANGE', using default in mode 0"}},
      {"NAME,On,200:TOOL,On:PATH,Off,80",
       {"NAME", "PATH", "DESCRIPTION"},
       {"Found insufficient number of commas in the registry"}},
      {"NAME,On,200:FOO,On,10:PATH,Off,80", {"NAME", "PATH"}, {"Found unexpected column title FOO in the registry"}},
  };
  for (const Case& c : cases) {
    Close();
    REG_store_string(kOrderKey, "Column Headers", c.text);
    // The log keeps growing over the cases, so the lines are cut off at this mark. Without it, a
    // line logged for an earlier case could satisfy a later one.
    const std::size_t before = log().size();
    Open();
    std::vector<std::string> lines(log().begin() + static_cast<long>(before), log().end());
    EXPECT_THAT(lines, Contains(std::string("Operation Navigator Column Headers ") + c.text)) << c.text;
    for (const std::string& line : c.lines) EXPECT_THAT(lines, Contains(line)) << c.text;
    const std::vector<std::string> read = keywords(0);
    // Must stop the test on a short list, because std::equal below walks as many entries of read
    // as there are expected keywords and does not check its end.
    ASSERT_GE(read.size(), c.first_keywords.size()) << c.text;
    EXPECT_TRUE(std::equal(c.first_keywords.begin(), c.first_keywords.end(), read.begin())) << c.text;
    // In the first case NAME and PATH make two and 26 defaults are added, which gives 28. A
    // skipped duplicate or unknown entry adds nothing to the count.
    EXPECT_EQ(read.size(), 28u) << c.text << ": every default column once";
  }
  // The repaired Name column has its own width; Path kept the stored one.
  Close();
  // The stored 300 belongs to the NAME entry that is skipped as a duplicate, so it is lost with
  // it. The inserted Name brings its default of 200.
  REG_store_string(kOrderKey, "Column Headers", "PATH,On,150:NAME,On,300");
  Open();
  EXPECT_EQ(column(0, UI_ONT_COLUMN_NAME)->ask_width(), 200);
  EXPECT_EQ(column(0, UI_ONT_COLUMN_PATH)->ask_width(), 150);
}

TEST_F(ColumnStoreTest, OnOffIsExactAndEveryStoredColumnIsSortableOutsideTheOrderedViews) {
  // Only the exact word "On" makes a column shown. TOOL is stored as hidden here, and its width
  // and sortable flag are still set.
  REG_store_string(kToolKey, "Column Headers", "NAME,On,200:PATH,on,90:TOOL,Off,95");
  Open();
  EXPECT_FALSE(column(3, UI_ONT_COLUMN_PATH)->ask_shown()) << "lower-case on reads as hidden";
  EXPECT_EQ(column(3, UI_ONT_COLUMN_TOOL)->ask_width(), 95);
  EXPECT_TRUE(column(3, UI_ONT_COLUMN_TOOL)->ask_sortable());
}

TEST_F(ColumnStoreTest, BadWidthsAndFrozenCountsGetTheirDefaultsAndAreLogged) {
  // One width is not a number, one is too large and one is negative. The repair touches the width
  // alone, so the three columns stay in the layout with their default widths.
  REG_store_string(kOrderKey, "Column Headers", "NAME,On,abc:PATH,On,20000:TOOL,On,-5");
  REG_store_int(kOrderKey, "FrozenColumns", 40);
  REG_store_int(kToolKey, "FrozenColumns", -2);
  const std::size_t before = log().size();
  Open();
  const std::vector<std::string> lines(log().begin() + static_cast<long>(before), log().end());
  EXPECT_EQ(column(0, UI_ONT_COLUMN_NAME)->ask_width(), default_width(UI_ONT_COLUMN_NAME, 0));
  EXPECT_EQ(column(0, UI_ONT_COLUMN_PATH)->ask_width(), default_width(UI_ONT_COLUMN_PATH, 0));
  EXPECT_EQ(column(0, UI_ONT_COLUMN_TOOL)->ask_width(), default_width(UI_ONT_COLUMN_TOOL, 0));
  // The quotes are part of the search text: 'TOOL' with its closing quote does not match a line
  // about 'TOOLCHANGE'.
  for (const char* keyword : {"'NAME'", "'PATH'", "'TOOL'"}) {
    const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(keyword) != std::string::npos && line.find("invalid width") != std::string::npos;
    });
    EXPECT_TRUE(logged) << keyword;
  }
  // Both counts lie outside 0 to 28, 40 above and -2 below, and both become 1 instead of being cut
  // to the nearest limit.
  EXPECT_EQ(app->GetFrozenColumns(0), 1);
  EXPECT_EQ(app->GetFrozenColumns(3), 1);
  EXPECT_THAT(lines, Contains("FrozenColumns 40 in the registry is not from 0 to 28, using 1"));
  EXPECT_THAT(lines, Contains("FrozenColumns -2 in the registry is not from 0 to 28, using 1"));
  // The repaired count must also reach the tree list, not just the navigator's own record.
  EXPECT_EQ(TL_ask_column_property(list(0), 0, TL_COLUMN_FROZEN_COUNT), 1);
}

// Every count from 0 to 28 is kept as stored; 29 is one too many.
TEST_F(ColumnStoreTest, FrozenCountsUpToTwentyEightAreKept) {
  REG_store_int(kOrderKey, "FrozenColumns", 28);
  REG_store_int(kToolKey, "FrozenColumns", 29);
  // A stored 0 means that nothing is frozen and is kept. It must not be treated like a missing
  // value, which gives 1.
  REG_store_int(kGeometryKey, "FrozenColumns", 0);
  Open();
  EXPECT_EQ(app->GetFrozenColumns(0), 28);
  EXPECT_EQ(app->GetFrozenColumns(3), 1);
  EXPECT_EQ(app->GetFrozenColumns(2), 0);
}

TEST_F(ColumnStoreTest, NoStoredFrozenCountGivesOneAndAnUnreadableLayoutKeepsTheDefaults) {
  REG_store_int(kToolKey, "Column Headers", 7);  // a value of the wrong type
  // The count is read independently of the layout, so 3 survives although the layout under the
  // same key cannot be read.
  REG_store_int(kToolKey, "FrozenColumns", 3);
  const std::size_t before = log().size();
  Open();
  const std::vector<std::string> lines(log().begin() + static_cast<long>(before), log().end());
  EXPECT_THAT(lines, Contains("Couldn't restore Operation Navigator columns from registry, error: 1555009."));
  EXPECT_EQ(keywords(3).front(), "NAME");
  EXPECT_EQ(keywords(3).size(), 28u);
  EXPECT_EQ(app->GetFrozenColumns(3), 3);
  for (int view : {0, 1, 2}) EXPECT_EQ(app->GetFrozenColumns(view), 1) << view;
  // Missing keys and values are not logged.
  for (const std::string& line : lines) {
    EXPECT_THAT(line, ::testing::Not(HasSubstr("1555007")));
    EXPECT_THAT(line, ::testing::Not(HasSubstr("1555008")));
  }
}

TEST_F(ColumnStoreTest, ColumnPagesLoadTheirViewsAndRefuseABadFirstColumnOrNoShownColumn) {
  Open();
  // Page numbers and view numbers differ: page 1 holds view 3. The return value tells whether the
  // page's view is the visible one, and the list is filled in either case.
  NAV_column_list_s machine;
  EXPECT_FALSE(UI_ONT__page_columns(1, &machine)) << "page 1 is the machine tool view, not the visible one";
  EXPECT_EQ(NAV_column_list_count(&machine), static_cast<int>(app->ViewColumns(3).size()));
  NAV_column_list_s order;
  EXPECT_TRUE(UI_ONT__page_columns(0, &order));
  // Tool first: refused, nothing changes.
  std::vector<ZQS::NAV_column*> before = app->ViewColumns(0);
  // The copy has its own order but points to the same column objects, so swapping two entries
  // leaves order itself intact for the later steps.
  NAV_column_list_s tool_first = order;
  std::swap(tool_first.columns[0], tool_first.columns[4]);
  EXPECT_EQ(UI_ONT__apply_page_columns(0, &tool_first), 0);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Inappropriate First Column");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("The column you have chosen to be the first will not distinguish components."));
  EXPECT_EQ(app->ViewColumns(0), before);
  // Every column hidden: refused.
  std::vector<bool> shown;
  for (ZQS::NAV_column* c : order.columns) {
    // set_shown changes the column object behind the list, so the old flags are saved here and put
    // back after the refusal. Otherwise the accepted choice below would still have nothing shown.
    shown.push_back(c->ask_shown());
    c->set_shown(false);
  }
  EXPECT_EQ(UI_ONT__apply_page_columns(0, &order), 0);
  EXPECT_EQ(ui.messages().back().title, "No Columns Selected");
  EXPECT_THAT(ui.messages().back().lines, ElementsAre("The navigator has to display at least one column."));
  for (std::size_t k = 0; k < shown.size(); ++k) order.columns[k]->set_shown(shown[k]);
  // A good choice is taken and drawn.
  order.columns[1]->set_shown(false);  // Toolchange
  EXPECT_EQ(UI_ONT__apply_page_columns(0, &order), 1);
  // Tree list positions count shown columns only. With Toolchange hidden, Path moves up from
  // position 2 to 1.
  EXPECT_EQ(platform::display_label(TL_ask_column_title(list(0), 1)), "Path");
  // The page switches the navigator to its view.
  UI_ONT__page_switch_view(2);
  EXPECT_EQ(app->AskVisibleTree(), UI_ONT_GEOMETRY_VIEW);
}

TEST_F(ColumnStoreTest, TheBackgroundMenuTogglesColumnsAndFreezesThemAndStoresTheLayout) {
  Open();
  UI_ONT_show(ont);
  host::tl::Gestures g(list(0));
  // The number is the column clicked. One column is frozen by default, so column 1 lies just past
  // the frozen part and is offered Freeze but not Unfreeze.
  const auto entries = g.backgroundMenu(1);
  auto shown = [&](const std::string& label) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.label == label; });
  };
  EXPECT_TRUE(shown("Program Order View"));
  EXPECT_TRUE(shown("Freeze Column"));
  EXPECT_FALSE(shown("Unfreeze Column"));
  // Picking the entry flips the column and writes the layout at once; the test makes no store call
  // before it reads the registry.
  g.backgroundMenu("Columns/Description");
  EXPECT_TRUE(column(0, UI_ONT_COLUMN_DESCRIPTION)->ask_shown());
  EXPECT_THAT(stored(kOrderKey), HasSubstr("DESCRIPTION,On,"));
  EXPECT_THAT(host::tl::render_tree_list(list(0)), HasSubstr("Description"));
  // Freezing takes in the clicked column and those before it: a click on column 2 freezes columns
  // 0, 1 and 2, so the count is 3.
  g.backgroundMenu("Freeze Column", 2);
  EXPECT_EQ(app->GetFrozenColumns(0), 3);
  int frozen = 0;
  REG_ask_int(kOrderKey, "FrozenColumns", 0, &frozen);
  EXPECT_EQ(frozen, 3);
  const auto after = g.backgroundMenu(2);
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const auto& e) { return e.label == "Unfreeze Column"; }));
  // Unfreezing clears the count to 0. It does not go back to the default of 1 or to the count
  // before the freeze.
  g.backgroundMenu("Unfreeze Column", 2);
  EXPECT_EQ(app->GetFrozenColumns(0), 0);
  // The first column stays; other commands are the menubar's.
  app->OnMenuCommand(list(0), nullptr, 1, nullptr);
  EXPECT_TRUE(column(0, UI_ONT_COLUMN_NAME)->ask_shown());
  g.backgroundMenu("Expand All");
  EXPECT_THAT(host::menubar_activations(), Contains(19553));
}

TEST_F(ColumnStoreTest, MenuEntriesOfInsensitiveButtonsAreLeftOut) {
  Open();
  UI_ONT_show(ont);
  // Button 19481 is the one behind Find Object. The menu follows the main menubar's sensitivity
  // entry by entry, so Collapse All stays.
  MB_set_sensitivity(MB_ask_main_menubar(), 19481, false);
  host::tl::Gestures g(list(0));
  const auto entries = g.backgroundMenu();
  auto shown = [&](const std::string& label) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.label == label; });
  };
  EXPECT_FALSE(shown("Find Object"));
  EXPECT_TRUE(shown("Collapse All"));
  EXPECT_FALSE(shown("Freeze Column")) << "no column clicked";
  EXPECT_TRUE(shown("Unfreeze Column")) << "one column is frozen";
}

}  // namespace
