// Column layouts of the inspection navigator in the registry: its keywords,
// what is written under its own key, how a stored layout is read back and
// repaired without a word in the log, and that storing and restoring never
// adds a column.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/registry.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_columns.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kIonKeys[] = {
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Order_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Method_View_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Geometry_Views_Columns\\",
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ION\\Tool_View_Columns\\",
};
constexpr const char* kOntOrderKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\ONT\\Order_View_Columns\\";

// The inspection navigator over the sample setup.
class InspColumnsTest : public NavigatorTest {
 protected:
  InspColumnsTest() : NavigatorTest(false) {}
  void OpenInsp() {
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
  void Reopen() {
    Close();
    OpenInsp();
  }
  // The ids of a view's columns in order.
  std::vector<int> ids(int view) {
    std::vector<int> out;
    for (ZQS::NAV_column* c : app->ViewColumns(view)) out.push_back(c->ask_type());
    return out;
  }
  std::vector<int> sorted_ids(int view) {
    std::vector<int> out = ids(view);
    std::sort(out.begin(), out.end());
    return out;
  }
  ZQS::NAV_column* column(int view, int id) {
    for (ZQS::NAV_column* c : app->ViewColumns(view))
      if (c->ask_type() == id) return c;
    return nullptr;
  }
  ZQS::NAV_column* made(int id, int view, bool shown, int width) {
    ZQS::NAV_column* c = ZQS::NAV_columnFactory::object();
    UI_ONT__init_column(id, c, view);
    c->set_shown(shown);
    c->set_width(width);
    return c;
  }
  // The stored text, or "<none>" when nothing is stored.
  static std::string stored(const char* key) {
    std::string text;
    if (REG_ask_string(key, "Column Headers", "", &text) != 0) return "<none>";
    return text;
  }
  std::vector<int> defaults(int view) {
    int* list = nullptr;
    int count = 0;
    UI_ONT__default_columns(view, &list, &count);
    std::vector<int> out(list, list + count);
    SM_free(list);
    return out;
  }
  // Log lines about columns or the registry written since `from`.
  std::vector<std::string> column_lines(std::size_t from) {
    std::vector<std::string> out;
    const auto& all = ctx().log();
    for (std::size_t k = from; k < all.size(); ++k)
      if (all[k].find("olumn") != std::string::npos || all[k].find("egistry") != std::string::npos)
        out.push_back(all[k]);
    return out;
  }
};

TEST_F(InspColumnsTest, KeywordsAreTheOperationNavigatorsForIds0To28AndNoneFor29) {
  for (int id = 0; id < 29; ++id) {
    SCOPED_TRACE(id);
    const char* keyword = nullptr;
    const char* ont_keyword = nullptr;
    ASSERT_TRUE(UI_INSPONT__column_keyword(id, &keyword));
    ASSERT_TRUE(UI_ONT__column_keyword(id, &ont_keyword));
    EXPECT_STREQ(keyword, ont_keyword);
    int back = -1;
    ASSERT_TRUE(UI_INSPONT__column_from_keyword(keyword, &back));
    EXPECT_EQ(back, id);
  }
  for (int id : {29, 30, -1}) {
    const char* keyword = "x";
    EXPECT_FALSE(UI_INSPONT__column_keyword(id, &keyword)) << id;
    EXPECT_EQ(keyword, nullptr) << id;
  }
  int id = -1;
  EXPECT_FALSE(UI_INSPONT__column_from_keyword("MIN TOOL LENGTH", &id));
  EXPECT_FALSE(UI_INSPONT__column_from_keyword("name", &id));
  EXPECT_THROW(UI_INSPONT__column_from_keyword(nullptr, &id), host::Error);
  EXPECT_THROW(UI_INSPONT__registry_key(4), host::Error);
}

TEST_F(InspColumnsTest, AViewIsWrittenUnderTheInspectionKeyWithAnEmptyItemForShortestToolLength) {
  struct Case {
    std::vector<int> ids;
    const char* text;
  };
  const Case cases[] = {
      {{UI_ONT_COLUMN_NAME, UI_ONT_COLUMN_PATH}, "NAME,On,200:PATH,Off,90"},
      {{UI_ONT_COLUMN_NAME, UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH, UI_ONT_COLUMN_PATH}, "NAME,On,200::PATH,Off,90"},
      {{UI_ONT_COLUMN_NAME, UI_ONT_COLUMN_PATH, UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH}, "NAME,On,200:PATH,Off,90:"},
  };
  OpenInsp();
  for (const Case& c : cases) {
    std::vector<ZQS::NAV_column*> columns;
    for (int id : c.ids)
      columns.push_back(id == UI_ONT_COLUMN_NAME ? made(id, 0, true, 200) : made(id, 0, false, 90));
    app->SetColumnData(columns.data(), static_cast<int>(columns.size()), 0);
    app->StoreStatusOfView(0);
    EXPECT_EQ(stored(kIonKeys[0]), c.text);
  }
  EXPECT_EQ(stored(kOntOrderKey), "<none>") << "the operation navigator's key is not touched";
  EXPECT_EQ(stored(kIonKeys[1]), "<none>") << "only the view asked for is written";
}

TEST_F(InspColumnsTest, StoringWritesTheFourViewsOnlyFromTheInspectionNavigator) {
  Open();  // the operation navigator
  UI_INSPONT__store_all_columns();
  for (const char* key : kIonKeys) EXPECT_EQ(stored(key), "<none>");
  Reopen();
  app->StoreStatus();
  for (const char* key : kIonKeys) EXPECT_THAT(stored(key), ::testing::StartsWith("NAME,On,200:")) << key;
  EXPECT_EQ(stored(kOntOrderKey), "<none>");
  EXPECT_THROW(UI_INSPONT__store_view_columns(4), host::Error);
}

TEST_F(InspColumnsTest, AStoredLayoutIsReadBackRepairedAndOnlyTheRawTextIsLogged) {
  struct Case {
    const char* text;
    std::vector<int> first;  // the first columns read
    std::vector<int> absent;  // ids that must not be there
  };
  const Case cases[] = {
      // Name is set up afresh in front; the later NAME item is a duplicate.
      {"PATH,On,150:NAME,On,120", {0, 3, 1, 2}, {}},
      // One comma: dropped, and the repair does not bring Tool back.
      {"NAME,On,200:TOOL,On:PATH,Off,80", {0, 3, 1}, {4}},
      // Unknown keywords, comma-less items and the empty item are dropped.
      {"NAME,On,200:FOO,On,10:JUNK::PATH,Off,80", {0, 3, 1}, {}},
      {"NAME,On,abc:MIN TOOL LENGTH,On,40", {0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Close();
    REG_store_string(kIonKeys[0], "Column Headers", c.text);
    const std::size_t before = ctx().log().size();
    OpenInsp();
    EXPECT_THAT(column_lines(before),
                ElementsAre(std::string("Inspection Operation Navigator Column Headers ") + c.text));
    const std::vector<int> read = ids(0);
    ASSERT_GE(read.size(), c.first.size());
    EXPECT_EQ(std::vector<int>(read.begin(), read.begin() + static_cast<long>(c.first.size())), c.first);
    for (int id : c.absent) EXPECT_EQ(column(0, id), nullptr) << id;
    // Every other default column once, Shortest Tool Length appended last.
    EXPECT_EQ(read.size(), defaults(0).size() - c.absent.size());
    EXPECT_EQ(read.back(), UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH);
  }
  Close();
  REG_store_string(kIonKeys[0], "Column Headers", "PATH,On,150:NAME,On,120:TOOL,on,95:GEOMETRY,On,x");
  OpenInsp();
  EXPECT_EQ(column(0, UI_ONT_COLUMN_NAME)->ask_width(), 200) << "Name set up afresh, 120 not used";
  EXPECT_TRUE(column(0, UI_ONT_COLUMN_PATH)->ask_shown());
  EXPECT_EQ(column(0, UI_ONT_COLUMN_PATH)->ask_width(), 150);
  EXPECT_FALSE(column(0, UI_ONT_COLUMN_TOOL)->ask_shown()) << "lower-case on reads as hidden";
  EXPECT_EQ(column(0, UI_ONT_COLUMN_TOOL)->ask_width(), 95);
  EXPECT_EQ(column(0, UI_ONT_COLUMN_GEOMETRY)->ask_width(), ZQS::NAV_column::kDefaultWidth) << "bad width repaired";
}

TEST_F(InspColumnsTest, AnEmptyOrMissingValueKeepsTheViewsColumns) {
  OpenInsp();
  const std::vector<int> fresh = ids(1);
  ASSERT_FALSE(fresh.empty());
  Close();
  REG_store_string(kIonKeys[1], "Column Headers", "");
  const std::size_t before = ctx().log().size();
  OpenInsp();
  EXPECT_THAT(column_lines(before), ElementsAre("Inspection Operation Navigator Column Headers "));
  EXPECT_EQ(ids(1), fresh);
  UI_INSPONT__restore_columns(nullptr);  // nothing to read into: no effect
  EXPECT_EQ(ids(1), fresh);
}

// Shortest Tool Length has no keyword: its empty item is dropped and the
// repair appends the column at the end, so only the order may change.
TEST_F(InspColumnsTest, StoringAndRestoringNeverAddsAColumn) {
  REG_store_string(kIonKeys[2], "Column Headers", "NAME,On,200:JUNK:PATH,On,150::");
  OpenInsp();
  std::vector<std::vector<int>> first(4);
  for (int view = 0; view < 4; ++view) first[static_cast<std::size_t>(view)] = sorted_ids(view);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    app->StoreStatus();
    Reopen();
    for (int view = 0; view < 4; ++view) {
      EXPECT_THAT(sorted_ids(view), ElementsAreArray(first[static_cast<std::size_t>(view)])) << view;
      EXPECT_EQ(ids(view).front(), UI_ONT_COLUMN_NAME);
    }
  }
}

}  // namespace
