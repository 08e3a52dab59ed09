/*
 * Checks which items the tool dialog offers for a tool's type and subtype as a full list (mode 0),
 * a default list (mode 1) and a customised list (mode 2). The fixture changes one tool between
 * requests and asks the same dialog through class entry 113; small helpers copy ids and labels out
 * for comparison. Tests of customised lists first store entries on the tool, and these stay in
 * force for later requests in that test. An empty, wrongly counted or badly nested stored list has
 * to lead back to the default one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_lists.hpp"

namespace {

// A null list gives an empty vector, so a missing list shows up as a wrong size instead of a
// crash.
std::vector<int> ids_of(const CAM_items_list_s* list) {
  std::vector<int> ids;
  for (int i = 0; list && i < list->count; ++i) ids.push_back(list->items[i].id);
  return ids;
}

// Answers with the first match, which matters for ids that occur more than once, such as 1000. The
// text "<absent>" keeps a missing id apart from an item that is present with an empty label.
std::string label_of(const CAM_items_list_s* list, int id) {
  for (int i = 0; list && i < list->count; ++i)
    if (list->items[i].id == id) return list->items[i].label;
  return "<absent>";
}

// The entry is zeroed first, so fields not set here hold zero; the label copy is bounded by the
// size of the label array.
CAM_item_id_s entry(int id, const char* label = "") {
  CAM_item_id_s e{};
  e.id = id;
  platform::copy_bounded(e.label, sizeof e.label, label);
  return e;
}

// A tool and a dialog object over it that owns its pool.
class CutterListsTest : public host::testing::HostTest {
 protected:
  ~CutterListsTest() override {
    // No dialog exists if the test never called list(). The body runs before the members are
    // destroyed, so the tool is still alive while entry 2 works on the dialog.
    if (dialog) UI_CSTD_entry<2>(dialog)(dialog);
  }
  // Sets the type and subtype anew for each request, while the dialog stays the one made at the
  // first call; the entry therefore has to look at the tool again each time. The tests take what
  // they need from a list before they ask for the next one, so none of them relies on an earlier
  // list staying intact.
  CAM_items_list_s* list(int type, int subtype, int mode) {
    tool.tool_type = type;
    tool.tool_subtype = subtype;
    if (!dialog) dialog = &UI_CUTTER_create_dialog(CMEM_private_create_pool("CutterListsTest", 1024), &tool)->head;
    return UI_CSTD_entry<113>(dialog)(dialog, mode);
  }

  ZQS::PARAM tool{"TOOL", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  UI_CSTD_s* dialog = nullptr;
};

// One request and what it must give: the number of items and the ids at both ends. An empty
// present or absent vector checks nothing further.
struct ListCase {
  int type, subtype, mode;
  int count, first, last;
  std::vector<int> present;  // ids that tell the list apart from its siblings
  std::vector<int> absent;
};

// Every full and default list: its length, its ends and what sets it apart.
TEST_F(CutterListsTest, FullAndDefaultListsByTypeAndSubtype) {
  // Subtypes 0 and 7 of type 1 expect what subtype 1 gives. Neighbouring rows can share length and
  // ends, as {1, 1, 0} and {1, 5, 0} do with 47 items from 8002 to 8134; there only ids such as
  // 8007 and 8125 tell them apart.
  const ListCase cases[] = {
      {1, 1, 0, 47, 8002, 8134, {8004, 8007}, {8009, 8125, 8016}},
      {1, 0, 0, 47, 8002, 8134, {8004, 8007}, {8009}},
      {1, 7, 0, 47, 8002, 8134, {8004, 8007}, {8009}},
      {1, 2, 0, 49, 8002, 8134, {8009, 8010}, {8011}},
      {1, 3, 0, 52, 8002, 8134, {8011, 8012, 8013}, {}},
      {1, 4, 0, 45, 8002, 8134, {8003}, {8004, 8007}},
      {1, 5, 0, 47, 8002, 8134, {8125}, {8007}},
      {1, 6, 0, 45, 8002, 8134, {8016}, {8004}},
      {3, 0, 0, 49, 8002, 8112, {8058, 8096, 8100}, {8105}},
      {4, 2, 0, 55, 8002, 8112, {8074, 8105}, {8058}},
      {5, 0, 0, 35, 8002, 8123, {8073, 8075}, {8096}},
      {7, 0, 0, 48, 8002, 8134, {8020, 8019}, {}},
      {8, 0, 0, 46, 8002, 8134, {8017, 8018}, {8020}},
      {9, 0, 0, 30, 8002, 8123, {8085}, {8056}},
      {11, 1, 0, 15, 8117, 4198, {8118}, {8119, 8120}},
      {11, 2, 0, 16, 8117, 8120, {8119}, {8118}},
      {15, 0, 0, 36, 8002, 8134, {8116}, {8003}},
      {1, 1, 1, 35, 8002, 8120, {1002, 1003}, {4118, 8054}},
      {1, 2, 1, 37, 8002, 8120, {8009}, {}},
      {1, 3, 1, 40, 8002, 8120, {8013}, {}},
      {1, 4, 1, 28, 8002, 8120, {}, {1002, 8004}},
      {1, 5, 1, 44, 8002, 8134, {8125, 8127}, {}},
      {1, 6, 1, 37, 8002, 8134, {8016}, {1002}},
      {3, 0, 1, 39, 1010, 8123, {8058}, {8096}},
      {4, 0, 1, 41, 1010, 8123, {8074}, {}},
      {5, 0, 1, 37, 1010, 8123, {8073}, {}},
      {7, 0, 1, 34, 8002, 8120, {8020}, {}},
      {8, 0, 1, 32, 8002, 8120, {8017}, {8020}},
      {9, 0, 1, 30, 1010, 8123, {8085}, {}},
      {11, 1, 1, 24, 1010, 8035, {8118}, {8119, 8120}},
      {11, 3, 1, 25, 1010, 8120, {8119}, {8118}},
      {15, 0, 1, 24, 8002, 8114, {8116}, {}},
      {15, 0, 7, 24, 8002, 8114, {8116}, {}},  // any other mode: the default list
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " subtype " + std::to_string(c.subtype) + " mode " +
                 std::to_string(c.mode));
    std::vector<int> ids = ids_of(list(c.type, c.subtype, c.mode));
    // Has to stop the test on a mismatch, because front() and back() below are undefined for an
    // empty vector. Rows after the failing one are then not run.
    ASSERT_EQ(static_cast<int>(ids.size()), c.count);
    EXPECT_EQ(ids.front(), c.first);
    EXPECT_EQ(ids.back(), c.last);
    for (int id : c.present) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (int id : c.absent) EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
}

TEST_F(CutterListsTest, ItemsComeInTheOrderOfTheirTable) {
  const std::vector<int> ball_mill_default = {8002, 1000, 8001, 8003, 8005, 8006, 8008, 8021, 8022, 8030, 8032,
                                              8031, 8033, 8034, 8023, 8055, 8036, 8035, 8110, 8109, 8111, 8112,
                                              8113, 8114, 8122, 8115, 8120};
  std::vector<int> ids = ids_of(list(1, 4, 1));
  // The first 1000 stands at index 1, so the search starts at index 2 to find the next one.
  // Without it the 28 items of this list become the 27 written above.
  ids.erase(std::find(ids.begin() + 2, ids.end(), 1000));  // the second separator
  EXPECT_EQ(ids, ball_mill_default);
}

TEST_F(CutterListsTest, LabelsComeFromTheClassAndSeparatorsStayEmpty) {
  CAM_items_list_s* items = list(1, 1, 0);
  EXPECT_EQ(label_of(items, 8003), "(D) Diameter");
  EXPECT_EQ(label_of(items, 8021), "Number of Flutes");
  EXPECT_EQ(label_of(items, 8134), "Max Cut Width");
  // An empty string here also proves that the separator is in the list, since label_of answers
  // "<absent>" for an id it does not find.
  EXPECT_EQ(label_of(list(1, 1, 1), 1000), "");
}

// The type-11 default list with its pages and groups, as a listing.
TEST_F(CutterListsTest, SolidToolDefaultListMatchesItsListing) {
  std::ostringstream listing;
  for (int subtype : {1, 2}) {
    const CAM_items_list_s* items = list(11, subtype, 1);
    listing << "subtype " << subtype << "\n";
    // Each item becomes a line such as 1000 "". The whole text is compared with the golden file,
    // so a change to this format needs the same change there.
    for (int i = 0; i < items->count; ++i) listing << items->items[i].id << " \"" << items->items[i].label << "\"\n";
  }
  // Located from this source file's path, so the result does not depend on the working directory.
  std::ifstream golden(std::filesystem::path(__FILE__).parent_path() / "data" / "ui_cutter_solid_tool_lists.txt");
  ASSERT_TRUE(golden) << "golden listing missing";
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(listing.str(), expected.str());
}

TEST_F(CutterListsTest, TurningPagesTakeTheirTitles) {
  const CAM_items_list_s* items = list(4, 0, 1);
  std::vector<std::string> pages;
  // Collects the page starts in list order, which checks the number of pages, their order and
  // their titles in one comparison.
  for (int i = 0; i < items->count; ++i)
    if (items->items[i].id == 1010) pages.push_back(items->items[i].label);
  EXPECT_EQ(pages, (std::vector<std::string>{"##43Tool", "Holder", "Tracking", "More"}));
  EXPECT_EQ(std::string(items->items[22].label), "##43Tool");  // the first page's end
}

TEST_F(CutterListsTest, TypesWithoutListsGiveNoneInEveryMode) {
  // One dialog serves all 18 combinations. The answer must be a null pointer, not a list without
  // items.
  for (int type : {6, 10, 12, 13, 14, 0})
    for (int mode : {0, 1, 2}) EXPECT_EQ(list(type, 0, mode), nullptr) << type << " mode " << mode;
}

TEST_F(CutterListsTest, EmptyCustomisedListGivesTheDefaultWithTitles) {
  std::vector<int> expected = ids_of(list(3, 0, 1));
  // Nothing has been stored on the tool, so mode 2 falls back to the default ids. The first label
  // shows that the page titles are filled in on this path too.
  const CAM_items_list_s* items = list(3, 0, 2);
  EXPECT_EQ(ids_of(items), expected);
  EXPECT_EQ(std::string(items->items[0].label), "##42Tool");
}

TEST_F(CutterListsTest, CustomisedListKeepsItsOrderAndTakesTodaysLabels) {
  // Pages and ordinary items are treated differently: the stored title "My Page" is kept, whereas
  // "Flutes (old)" and "old diameter" must give way to the labels of the class.
  const std::vector<CAM_item_id_s> stored = {entry(1010, "My Page"), entry(8021, "Flutes (old)"),
                                             entry(8003, "old diameter"), entry(1011, "My Page")};
  tool.set_custom_list(stored.data(), static_cast<int>(stored.size()));
  const CAM_items_list_s* items = list(1, 1, 2);
  EXPECT_EQ(ids_of(items), (std::vector<int>{1010, 8021, 8003, 1011}));
  EXPECT_EQ(std::string(items->items[0].label), "My Page");
  EXPECT_EQ(std::string(items->items[1].label), "Number of Flutes");
  EXPECT_EQ(std::string(items->items[2].label), "(D) Diameter");
}

// The expected lengths for one drill subtype: all is the mode 0 list, defaults the mode 1 list.
struct DrillCase {
  int subtype, all, defaults;
};

TEST_F(CutterListsTest, DrillListsBySubtype) {
  const DrillCase cases[] = {{0, 35, 25},  {1, 40, 29},  {2, 34, 24}, {3, 33, 23}, {4, 33, 23},
                             {5, 34, 23},  {6, 38, 27},  {7, 35, 23}, {8, 41, 30}, {9, 32, 22},
                             {10, 39, 28}, {11, 35, 25}, {12, 37, 26}};
  for (const DrillCase& c : cases) {
    EXPECT_EQ(ids_of(list(2, c.subtype, 0)).size(), static_cast<std::size_t>(c.all)) << c.subtype;
    EXPECT_EQ(ids_of(list(2, c.subtype, 1)).size(), static_cast<std::size_t>(c.defaults)) << c.subtype;
    // Without a stored list, mode 2 must repeat the default ids for each of the 13 subtypes.
    EXPECT_EQ(ids_of(list(2, c.subtype, 2)), ids_of(list(2, c.subtype, 1))) << "never customised: " << c.subtype;
  }
  // Outside 0-12: subtype 0's lists.
  for (int subtype : {13, 40, -1}) {
    // Compares the ids themselves, not just lengths: subtypes 0 and 11 both have 35 and 25 items,
    // so a size check could not tell them apart. The value -1 tests the lower bound, 13 and 40 the
    // upper one.
    EXPECT_EQ(ids_of(list(2, subtype, 0)), ids_of(list(2, 0, 0))) << subtype;
    EXPECT_EQ(ids_of(list(2, subtype, 1)), ids_of(list(2, 0, 1))) << subtype;
  }
  // The step drill's default list has no "Export Tool to Library"; a thread
  // mill's has "Form Name".
  std::vector<int> step = ids_of(list(2, 12, 1));
  EXPECT_EQ(std::find(step.begin(), step.end(), 8115), step.end());
  EXPECT_EQ(label_of(list(2, 10, 1), 8124), "Form Name");
  EXPECT_EQ(label_of(list(2, 0, 0), 4198), label_of(list(1, 1, 0), 4198));
}

TEST_F(CutterListsTest, DrillCustomisedListOfThreeIds) {
  // A stale, an empty and a differing stored label must all be replaced by the current one, while
  // the stored order stays.
  const std::vector<CAM_item_id_s> stored = {entry(8015, "stale"), entry(8003, ""), entry(8021, "Flutes")};
  tool.set_custom_list(stored.data(), 3);
  const CAM_items_list_s* items = list(2, 4, 2);
  EXPECT_EQ(ids_of(items), (std::vector<int>{8015, 8003, 8021}));
  EXPECT_EQ(std::string(items->items[0].label), "(PA) Point Angle");
  EXPECT_EQ(std::string(items->items[1].label), "(D) Diameter");
  EXPECT_EQ(std::string(items->items[2].label), "Number of Flutes");
}

// The field reported says whether the count must raise a message as well as bring the default
// list.
struct DamagedCase {
  const char* what;
  int type;
  int count;
  bool reported;
};

// A stored count the record cannot hold: reported, and the default list
// comes instead; never a read or write past what the pool holds.
TEST_F(CutterListsTest, DamagedCustomisedCountGivesTheDefaultList) {
  // Zero is an ordinary empty list and falls back silently; the negative and oversized counts are
  // damage and must be reported.
  const DamagedCase cases[] = {{"negative", 1, -4, true},   {"far too large", 1, 100000, true},
                               {"negative drill", 2, -1, true}, {"zero", 1, 0, false}};
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages pile up over the cases, so each case compares with the number before its own
    // request.
    const std::size_t messages = ui.messages().size();
    tool.tool_type = c.type;
    // Takes the count apart from the entries, which lets the record claim a number that does not
    // match the two entries given.
    CUTTER_store_custom_record(&tool, c.count, {entry(8003), entry(8021)});
    // Just one of the two requests is for mode 2, so a damaged count may add one message and no
    // more.
    EXPECT_EQ(ids_of(list(c.type, 1, 2)), ids_of(list(c.type, 1, 1)));
    ASSERT_EQ(ui.messages().size(), messages + (c.reported ? 1 : 0));
    if (c.reported) { EXPECT_EQ(ui.messages().back().title, "Customize Dialog"); }
  }
}

TEST_F(CutterListsTest, CountBeyondTheStoredEntriesLeavesEmptyEntries) {
  // A count of 4 is one the record can hold, so it is accepted without falling back. The two
  // places beyond the stored entries must come out as id 0.
  CUTTER_store_custom_record(&tool, 4, {entry(8003), entry(8021)});
  const CAM_items_list_s* items = list(1, 1, 2);
  EXPECT_EQ(ids_of(items), (std::vector<int>{8003, 8021, 0, 0}));
  EXPECT_EQ(SM_validate_all(), 0);
}

struct NestingCase {
  const char* what;
  std::vector<CAM_item_id_s> stored;
  // A null title means that the test checks for one message without fixing which title it has.
  const char* title;
};

// A stored list whose pages or groups do not pair gets the framework's
// checks: their message, and the default list instead.
TEST_F(CutterListsTest, BrokenNestingOfACustomisedListGivesTheDefaultList) {
  // Ids 1010 and 1011 open and close a page, 1004 and 1005 a group. The nested and crossed cases
  // have as many ends as starts, so counting alone would not catch them.
  const NestingCase cases[] = {
      {"page without end", {entry(1010, "P"), entry(8003), entry(8021)}, "Property Page Items"},
      {"end without page", {entry(8003), entry(1011, "P")}, "Property Page Items"},
      {"nested pages", {entry(1010, "A"), entry(1010, "B"), entry(8003), entry(1011), entry(1011)},
       "Nested Property Pages"},
      {"group without end", {entry(1004, "G"), entry(8003)}, "Group Area Item"},
      {"crossed pairs", {entry(1010, "P"), entry(1004, "G"), entry(1011), entry(1005)}, nullptr},
  };
  // Taken before anything is stored, as a plain copy that the later requests cannot change.
  const std::vector<int> expected = ids_of(list(1, 1, 1));
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.what);
    tool.set_custom_list(c.stored.data(), static_cast<int>(c.stored.size()));
    const std::size_t messages = ui.messages().size();
    EXPECT_EQ(ids_of(list(1, 1, 2)), expected);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    if (c.title) { EXPECT_EQ(ui.messages().back().title, c.title); }
  }
  // A well-paired list on the same tool and dialog must be accepted after the refusals, so a
  // refusal may leave nothing behind that blocks later lists.
  const std::vector<CAM_item_id_s> sound = {entry(1010, "P"), entry(8003), entry(1011, "P")};
  tool.set_custom_list(sound.data(), 3);
  EXPECT_EQ(ids_of(list(1, 1, 2)), (std::vector<int>{1010, 8003, 1011}));
}

}  // namespace
