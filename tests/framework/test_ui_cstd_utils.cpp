// Checks of customised item lists, copying and deleting item lists, centred
// layout entries and list box positioning.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"

namespace {

using host::MessageKind;
using host::testing::HostTest;

// ---- list building --------------------------------------------------------------

struct Entry {
  int id;
  // Empty by default, so that rows whose label does not matter can be written as a bare id.
  const char* label = "";
};

// Builds an item list from short rows. Each record starts zeroed and at most one character less
// than the field is copied, so a label is always terminated; tests that need an unterminated label
// overwrite the field afterwards.
std::vector<CAM_item_id_s> make_list(std::initializer_list<Entry> entries) {
  std::vector<CAM_item_id_s> list;
  for (const Entry& e : entries) {
    CAM_item_id_s item{};
    item.id = e.id;
    std::strncpy(item.label, e.label, sizeof item.label - 1);
    list.push_back(item);
  }
  return list;
}

// Short names keep the tables below readable as sequences of markers. The two kinds of collapsible
// start, SC and SC2, share the one end marker EC.
constexpr int SS = UI_CSTD_ITEM_START_SCROLL;
constexpr int ES = UI_CSTD_ITEM_END_SCROLL;
constexpr int SG = UI_CSTD_ITEM_START_GROUP;
constexpr int EG = UI_CSTD_ITEM_END_GROUP;
constexpr int SP = UI_CSTD_ITEM_START_PAGE;
constexpr int EP = UI_CSTD_ITEM_END_PAGE;
constexpr int SM = UI_CSTD_ITEM_START_MORE_LESS;
constexpr int EM = UI_CSTD_ITEM_END_MORE_LESS;
constexpr int SC = UI_CSTD_ITEM_START_COLLAPSIBLE;
constexpr int SC2 = UI_CSTD_ITEM_START_COLLAPSIBLE_2;
constexpr int EC = UI_CSTD_ITEM_END_COLLAPSIBLE;
constexpr int ALL = UI_CSTD_ITEM_ALL_PARAMETERS;
// Stands for an ordinary item in the lists: none of the pairing checks counts it as a marker.
constexpr int VAL = UI_CSTD_ITEM_INTEGER;
constexpr int MCS = UI_PARAM_ITEM_MCS;

// Every check as a plain int answer.
using Check = int (*)(const CAM_item_id_s*, int);
// Adapts a check with its own answer type to the common signature. The check is a template
// argument, so each instance is an ordinary function whose address fits into a table; a lambda
// that captured the check would not convert to a function pointer.
template <auto F>
int as_int(const CAM_item_id_s* items, int count) {
  return static_cast<int>(F(items, count));
}

constexpr Check kScroll = as_int<UI_CSTD_check_scroll_items>;
constexpr Check kGroup = as_int<UI_CSTD_check_group_items>;
constexpr Check kPage = as_int<UI_CSTD_check_page_items>;
constexpr Check kMoreLess = as_int<UI_CSTD_check_more_less_items>;
constexpr Check kMoreLessCount = as_int<UI_CSTD_check_more_less_item_count>;
constexpr Check kAllPara = as_int<UI_CSTD_check_all_para_item_count>;
// Answers a plain int already, as does the check for items between pages, so neither needs the
// adapter.
constexpr Check kNested = UI_CSTD_check_nested_items;
constexpr Check kMcsCheck = as_int<UI_CSTD_check_unallowed_item_on_page>;
constexpr Check kCollapsible = as_int<UI_CSTD_check_collapsible_group_items>;
constexpr Check kPageOutside = UI_CSTD_check_page_outside;

// ---- the system's messages ----------------------------------------------------------

struct Message {
  // Part of the expectation: some findings are errors and others are only warnings, and a change
  // from one to the other must fail the test.
  MessageKind kind;
  const char* title;
  // The whole text as one string with embedded line breaks, since the checks pass it as a single
  // message line.
  const char* text;
};

// The texts are compared character for character, line breaks and blanks included. Adjacent
// literals are joined by the compiler, so the way a text is split over source lines has no
// meaning, but each "\n" has.
const Message kScrollNoEnd{MessageKind::Error, "Scrolled Window Item",
                           "The customized dialog is missing\na corresponding \"End Scroll\" item for\na \"Start "
                           "Scroll\" item."};
const Message kScrollNoStart{MessageKind::Error, "Scrolled Window Item",
                             "The customized dialog is missing\na corresponding \"Start Scroll\" item\nfor a \"End "
                             "Scroll\" item."};
const Message kGroupNoEnd{MessageKind::Error, "Group Area Item",
                          "The customized dialog is missing\na corresponding \"End Group\" item for\na \"Start "
                          "Group\" item."};
const Message kGroupNoStart{MessageKind::Error, "Group Area Item",
                            "The customized dialog is missing\na corresponding \"Start Group\" item\nfor a \"End "
                            "Group\" item."};
const Message kPageNoEnd{MessageKind::Error, "Property Page Items",
                         "The customized dialog is missing\na corresponding \"End Page\" item for\na \"Start Page\" "
                         "item."};
const Message kPageNoStart{MessageKind::Error, "Property Page Items",
                           "The customized dialog is missing\na corresponding \"Start Page\" item\nfor a \"End Page\" "
                           "item."};
// Nested pages and a missing End Page give the same answer, 9, so only the message tells the two
// apart.
const Message kPageNested{MessageKind::Warning, "Nested Property Pages",
                          "The customized dialog contains nested\nproperty pages. This is not supported.\n\nPlease "
                          "make sure that between a pair of\n\"Start Page\" and \"End Page\" items\nno other pair of "
                          "the same type is placed."};
const Message kMoreLessNoEnd{MessageKind::Error, "More/Less Item",
                             "The customized dialog is missing\na corresponding \"End More/Less\" item for\na "
                             "\"Start More/Less\" item."};
const Message kMoreLessNoStart{MessageKind::Error, "More/Less Item",
                               "The customized dialog is missing\na corresponding \"Start More/Less\" item\nfor a "
                               "\"End More/Less\" item."};
// Shares answer 17 with the next message. This one is used once a page marker has been met in the
// list, the other when there are no pages.
const Message kMoreLessTwiceOnPage{MessageKind::Error, "More/Less Item",
                                   "The customized dialog contains more than\none \"More/Less\" item on a property "
                                   "page.\nOnly one item of this type per property page\nis supported."};
const Message kMoreLessTwice{MessageKind::Error, "More/Less Item",
                             "The customized dialog contains more than\none \"More/Less\" item. Only one item "
                             "of\nthis type per dialog is supported."};
const Message kAllParaTwice{MessageKind::Error, "All other Parameters Item",
                            "The customized dialog contains more than\none \"All other Parameters\" item. This "
                            "is\nnot supported."};
const Message kCrossed{MessageKind::Warning, "Customization Item Placement",
                       "The customized dialog contains nested grouping items like\nCollapsible Group, Group Area, "
                       "Scrolled Window or Property pages.\nThis is not supported."};
const Message kMcsMessage{MessageKind::Warning, "Customization",
                         "The customized dialog contains the MCS item\nplaced on a property page.\nThis is not "
                         "supported."};
// This message, the one for overlapping groups and the one for a missing end all go with answer
// 28. A caller that sees only the number cannot tell which of them was shown.
const Message kCgContainsPages{MessageKind::Warning, "Collapsible Group Items",
                               "The customized dialog contains collapsible groups\nthat contain other grouping "
                               "items like property pages,\nor groups. This is not supported.\n\n"};
const Message kCgOverlap{MessageKind::Warning, "Collapsible Group Items",
                         "The customized dialog contains overlapping\ncollapsible groups. This is not "
                         "supported.\n\nMake sure that between a pair of\"Start Collapsible Group\"\nand \"End "
                         "Collapsible Group\" items only completely finished\ncollapsible groups are placed."};
const Message kCgNoStart{MessageKind::Error, "Collapsible Group Items",
                         "The customized dialog is missing\na corresponding \"Start Collapsible Group\" item\nfor a "
                         "\"End Collapsible Group\" item."};
const Message kCgNoEnd{MessageKind::Error, "Collapsible Group Items",
                       "The customized dialog is missing\na corresponding \"End Collapsible Group\" item for\na "
                       "\"Start Collapsible Group\" item."};
const Message kBetweenPages{MessageKind::Warning, "Customization Item Placement",
                            "The customized dialog contains items placed\nbetween property page. This is not "
                            "supported.\n\nItems can only be placed before or after the\ncomplete set of property "
                            "pages."};

// ---- every check: answer and message ---------------------------------------------------

struct CheckCase {
  // Used as the trace text, so that a failing row can be found by name.
  const char* name;
  Check check;
  std::vector<CAM_item_id_s> list;
  // Written as a number and not as the enumerator, which pins the values themselves. Apart from
  // the check for items between pages, which answers 0 or 1, each check has its own range: 0 to 3
  // for scrolled windows, 4 to 7 for groups, 8 to 11 for pages and so on. Renumbering one of them
  // changes answers that callers compare against.
  int expected;
  std::optional<Message> message;  // none: the list passes silently
};

// One row per finding of each check. For the simple pairs a second start before the end is
// reported as a missing end and not as nesting: {SS}, {SS}, {ES}, {ES} answers 1, although the
// numbers of starts and ends agree. An end in front of its start is reported as a missing start,
// even if a start follows later, as in {ES}, {SS}, which answers 2.
std::vector<CheckCase> check_cases() {
  // The More/Less count starts afresh at page markers: an area, End Page and another area answer
  // 16, even without a Start Page. Two areas behind the last page answer 17 with the text about
  // property pages. The MCS check looks only at lists that begin with a page and stops where the
  // block of pages ends, so an MCS item on a page behind a loose item answers 25. Collapsible
  // groups may sit inside a page and inside each other, but a page inside one is refused with 28.
  return {
      // scrolled windows
      {"scroll valid", kScroll, make_list({{VAL}, {SS}, {VAL}, {ES}}), 3, {}},
      {"scroll none", kScroll, make_list({{VAL}, {SG}, {EG}}), 0, {}},
      {"scroll start without end", kScroll, make_list({{SS}, {VAL}}), 1, kScrollNoEnd},
      {"scroll end without start", kScroll, make_list({{ES}, {SS}}), 2, kScrollNoStart},
      {"scroll second start before end", kScroll, make_list({{SS}, {SS}, {ES}, {ES}}), 1, kScrollNoEnd},
      {"scroll two windows in a row", kScroll, make_list({{SS}, {ES}, {SS}, {ES}}), 3, {}},
      // groups
      {"group valid", kGroup, make_list({{SG}, {VAL}, {EG}}), 7, {}},
      {"group none", kGroup, make_list({{VAL}, {SS}, {ES}}), 4, {}},
      {"group start without end", kGroup, make_list({{SG}}), 5, kGroupNoEnd},
      {"group end without start", kGroup, make_list({{VAL}, {EG}, {SG}}), 6, kGroupNoStart},
      {"group second start before end", kGroup, make_list({{SG}, {SG}, {EG}, {EG}}), 5, kGroupNoEnd},
      // property pages
      {"pages valid", kPage, make_list({{SP}, {VAL}, {EP}, {SP}, {EP}}), 11, {}},
      {"pages none", kPage, make_list({{VAL}}), 8, {}},
      {"pages nested", kPage, make_list({{SP}, {SP}}), 9, kPageNested},
      {"page start without end", kPage, make_list({{SP}, {VAL}}), 9, kPageNoEnd},
      {"page end without start", kPage, make_list({{EP}, {SP}}), 10, kPageNoStart},
      // More/Less areas
      {"more/less valid", kMoreLess, make_list({{SM}, {VAL}, {EM}}), 15, {}},
      {"more/less none", kMoreLess, make_list({{VAL}}), 12, {}},
      {"more/less start without end", kMoreLess, make_list({{SM}}), 13, kMoreLessNoEnd},
      {"more/less end without start", kMoreLess, make_list({{EM}, {SM}}), 14, kMoreLessNoStart},
      {"more/less second start before end", kMoreLess, make_list({{SM}, {SM}, {EM}}), 13, kMoreLessNoEnd},
      // More/Less count
      {"one area in each of two pages", kMoreLessCount,
       make_list({{SP}, {SM}, {EM}, {EP}, {SP}, {SM}, {EM}, {EP}}), 16, {}},
      {"two areas in one page", kMoreLessCount, make_list({{SP}, {SM}, {EM}, {SM}, {EM}, {EP}}), 17,
       kMoreLessTwiceOnPage},
      {"two areas without pages", kMoreLessCount, make_list({{SM}, {EM}, {VAL}, {SM}, {EM}}), 17, kMoreLessTwice},
      {"area before and inside a page", kMoreLessCount, make_list({{SM}, {EM}, {SP}, {SM}, {EM}, {EP}}), 16, {}},
      {"area, End Page, area without a Start Page", kMoreLessCount, make_list({{SM}, {EM}, {EP}, {SM}, {EM}}), 16, {}},
      {"area after a page and again", kMoreLessCount,
       make_list({{SP}, {EP}, {SM}, {EM}, {SM}, {EM}}), 17, kMoreLessTwiceOnPage},
      // "All other Parameters" count
      {"one all-parameters item", kAllPara, make_list({{VAL}, {ALL}}), 19, {}},
      {"two all-parameters items", kAllPara, make_list({{ALL}, {VAL}, {ALL}}), 20, kAllParaTwice},
      // crossed grouping pairs
      {"group crossing a scrolled window", kNested, make_list({{SG}, {SS}, {EG}, {ES}}), 21, kCrossed},
      {"scrolled window inside a group", kNested, make_list({{SG}, {SS}, {ES}, {EG}}), 22, {}},
      {"collapsible group of the second kind", kNested, make_list({{SC2}, {VAL}, {EC}}), 22, {}},
      {"collapsible group inside a page", kNested, make_list({{SP}, {SC}, {EC}, {EP}}), 22, {}},
      {"collapsible group crossing a group", kNested, make_list({{SC}, {SG}, {EC}, {EG}}), 21, kCrossed},
      {"page closed while a More/Less area is open", kNested, make_list({{SP}, {SM}, {EP}}), 21, kCrossed},
      // MCS on a property page
      {"MCS on a page", kMcsCheck, make_list({{SP}, {EP}, {SP}, {MCS}, {EP}}), 24, kMcsMessage},
      {"MCS after the pages", kMcsCheck, make_list({{SP}, {VAL}, {EP}, {MCS}}), 25, {}},
      {"list not starting with a page", kMcsCheck, make_list({{VAL}, {SP}, {MCS}, {EP}}), 25, {}},
      {"MCS on an unclosed page", kMcsCheck, make_list({{SP}, {MCS}}), 24, kMcsMessage},
      {"pages not forming one block", kMcsCheck, make_list({{SP}, {EP}, {VAL}, {SP}, {MCS}, {EP}}), 25, {}},
      // collapsible groups
      {"collapsible B inside A", kCollapsible,
       make_list({{SC, "A"}, {SC2, "B"}, {EC, "B"}, {EC, "A"}}), 30, {}},
      {"collapsible A closed before B", kCollapsible,
       make_list({{SC, "A"}, {SC, "B"}, {EC, "A"}, {EC, "B"}}), 28, kCgOverlap},
      {"two collapsible groups left open", kCollapsible, make_list({{SC, "A"}, {SC, "B"}, {VAL}}), 28, kCgNoEnd},
      {"collapsible end without start", kCollapsible, make_list({{VAL}, {EC, "A"}}), 29, kCgNoStart},
      {"page inside a collapsible group", kCollapsible, make_list({{SC, "A"}, {SP}, {EP}, {EC, "A"}}), 28,
       kCgContainsPages},
      {"collapsible group inside a page", kCollapsible, make_list({{SP}, {SC, "A"}, {EC, "A"}, {EP}}), 30, {}},
      {"no collapsible groups", kCollapsible, make_list({{SP}, {EP}}), 27, {}},
      // items between pages
      {"items before and after the pages", kPageOutside, make_list({{VAL}, {SP}, {EP}, {SP}, {EP}, {VAL}}), 0, {}},
      {"item between two pages", kPageOutside, make_list({{SP}, {EP}, {VAL}, {SP}, {EP}}), 1, kBetweenPages},
      {"single entry", kPageOutside, make_list({{EP}}), 0, {}},
  };
}

// Adds nothing to the host fixture; it gives these tests a suite name of their own.
class UiCstdChecks : public HostTest {};

TEST_F(UiCstdChecks, EveryCheckAnswersItsCodeAndShowsItsMessage) {
  for (const CheckCase& c : check_cases()) {
    SCOPED_TRACE(c.name);
    // Messages collect over all rows of the table, so each row is judged by what it adds to this
    // number.
    const std::size_t before = ui.messages().size();
    EXPECT_EQ(c.check(c.list.data(), static_cast<int>(c.list.size())), c.expected);
    const auto& shown = ui.messages();
    if (!c.message) {
      EXPECT_EQ(shown.size(), before) << "a valid list shows no message";
      // Nothing is left to compare in a row without a message, and reading c.message below
      // requires one.
      continue;
    }
    // An assertion and not an expectation: without a new message, back() would give that of an
    // earlier row, or be read from an empty list.
    ASSERT_EQ(shown.size(), before + 1);
    const host::MessageRecord& m = shown.back();
    EXPECT_EQ(m.kind, c.message->kind);
    EXPECT_EQ(m.title, c.message->title);
    // Also demands that the message consists of one line entry only, with the breaks inside it.
    EXPECT_THAT(m.lines, ::testing::ElementsAre(c.message->text));
  }
}

TEST_F(UiCstdChecks, EmptyListsAnswerTheNoneOrValidCode) {
  struct EmptyCase {
    const char* name;
    Check check;
    int expected;
  };
  // The answer for an empty list depends on the check. Pairing checks have a code for "none", such
  // as 4 for groups or 8 for pages, while those that look only for a violation answer their valid
  // code, such as 16 or 22.
  const EmptyCase cases[] = {
      {"scroll", kScroll, 0},        {"group", kGroup, 4},          {"page", kPage, 8},
      {"more/less", kMoreLess, 12},  {"more/less count", kMoreLessCount, 16},
      {"all parameters", kAllPara, 19}, {"crossed", kNested, 22},   {"MCS on page", kMcsCheck, 25},
      {"collapsible", kCollapsible, 27}, {"between pages", kPageOutside, 0},
  };
  // Entries that every check would refuse; with count 0 or below they are not read.
  std::vector<CAM_item_id_s> refused = make_list({{ES}, {EG}, {EP}, {EM}, {EC}, {ALL}, {ALL}});
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.check(nullptr, 0), c.expected);
    // The count says 5 but there is nothing to read, so a check must test the pointer before it
    // enters its loop.
    EXPECT_EQ(c.check(nullptr, 5), c.expected) << "a null array is an empty list";
    EXPECT_EQ(c.check(refused.data(), 0), c.expected);
    EXPECT_EQ(c.check(refused.data(), -3), c.expected) << "a negative count is an empty list";
  }
  // Covers every call above: an empty list is no reason for a message, whichever way it is
  // expressed.
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(UiCstdChecks, CollapsibleGroupsBeyondTheRememberedStartsStillCount) {
  // Fifty more than the number of starts the check can remember, so the last ones opened are known
  // only through the depth count.
  constexpr int kDepth = UI_CSTD_kMaxOpenCollapsibleGroups + 50;
  std::vector<CAM_item_id_s> list;
  // All groups carry the same label, so any remembered start matches any end and the result
  // depends on the counting alone.
  for (int i = 0; i < kDepth; ++i) list.push_back(make_list({{SC, "G"}})[0]);
  for (int i = 0; i < kDepth; ++i) list.push_back(make_list({{EC, "G"}})[0]);
  // All ends are present, so the depth must return to 0. Losing the starts beyond the limit would
  // make the surplus ends look like ends without a start.
  EXPECT_EQ(UI_CSTD_check_collapsible_group_items(list.data(), static_cast<int>(list.size())), UI_CSTD_CG_ITEM_VALID);
  EXPECT_TRUE(ui.messages().empty());

  // One end short: the depth still knows a group is open.
  EXPECT_EQ(UI_CSTD_check_collapsible_group_items(list.data(), static_cast<int>(list.size()) - 1),
            UI_CSTD_CG_ITEM_MISSING_END);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_THAT(ui.messages().back().lines, ::testing::ElementsAre(kCgNoEnd.text));
}

TEST_F(UiCstdChecks, CollapsibleLabelsAreComparedWithinTheirFieldOnly) {
  // Labels filling all 132 characters without a terminator still match.
  std::vector<CAM_item_id_s> list = make_list({{SC}, {EC}});
  std::memset(list[0].label, 'x', sizeof list[0].label);
  std::memset(list[1].label, 'x', sizeof list[1].label);
  EXPECT_EQ(UI_CSTD_check_collapsible_group_items(list.data(), 2), UI_CSTD_CG_ITEM_VALID);
  // Only the last of the 132 characters differs now, and that has to be enough to make the labels
  // unequal. The group then counts as still open, so the answer is a missing end.
  list[1].label[sizeof list[1].label - 1] = 'y';
  EXPECT_EQ(UI_CSTD_check_collapsible_group_items(list.data(), 2), UI_CSTD_CG_ITEM_MISSING_END);
}

// ---- copying and deleting item lists -------------------------------------------------

class UiCstdItemLists : public HostTest {};

TEST_F(UiCstdItemLists, CopyDuplicatesIdsAndLabelsAndDeleteGivesEverythingBack) {
  // Owns the pool for the length of the test. The live allocation counts below refer to this pool
  // alone.
  platform::PoolGuard pool("copies");
  std::vector<CAM_item_id_s> source = make_list({{SP, "Cutting"}, {VAL, ""}, {EP, "End"}});
  std::memset(source[1].label, 'z', sizeof source[1].label);  // no terminator in the field
  CAM_items_list_s list{source.data(), 3};

  CAM_items_list_s* copy = UI_CSTD_copy_dialog_items(pool.get(), &list);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->count, 3);
  // The entries must be an array of their own; sharing the source's array would let delete free
  // memory that the copy does not own.
  ASSERT_NE(copy->items, source.data());
  EXPECT_EQ(copy->items[0].id, SP);
  EXPECT_STREQ(copy->items[0].label, "Cutting");
  EXPECT_EQ(copy->items[1].id, VAL);
  // The source field has 132 characters and no terminator. The copy keeps the first 131 and uses
  // the last place for the terminator, so it can be read as a normal string.
  EXPECT_EQ(std::string(copy->items[1].label), std::string(131, 'z')) << "cut and terminated";
  EXPECT_EQ(copy->items[2].id, EP);
  EXPECT_STREQ(copy->items[2].label, "End");

  // The copy is independent of its source.
  source[0].id = VAL;
  std::strcpy(source[0].label, "changed");
  EXPECT_EQ(copy->items[0].id, SP);
  EXPECT_STREQ(copy->items[0].label, "Cutting");

  // Shows that the copy really lives in this pool; without it, the 0 after the delete would prove
  // nothing.
  EXPECT_GT(host::pool_live_allocations(pool.get()), 0u);
  // The delete answers null, so a caller can assign the result to its pointer and is left with no
  // dangling one.
  EXPECT_EQ(UI_CSTD_delete_dialog_items(copy), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

TEST_F(UiCstdItemLists, EmptyAndMissingLists) {
  platform::PoolGuard pool("copies");
  CAM_items_list_s empty{nullptr, 0};
  CAM_items_list_s* copy = UI_CSTD_copy_dialog_items(pool.get(), &empty);
  // An empty list still gets a record, unlike a missing one, so the caller has something to delete
  // in this case as well.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->items, nullptr);
  EXPECT_EQ(copy->count, 0);
  EXPECT_EQ(UI_CSTD_delete_dialog_items(copy), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);

  CAM_items_list_s dangling_count{nullptr, 4};
  copy = UI_CSTD_copy_dialog_items(pool.get(), &dangling_count);
  ASSERT_NE(copy, nullptr);
  // The count is brought into line with the missing array. Copying the 4 would leave a record that
  // promises entries which do not exist.
  EXPECT_EQ(copy->count, 0);
  UI_CSTD_delete_dialog_items(copy);

  std::vector<CAM_item_id_s> source = make_list({{VAL}});
  CAM_items_list_s list{source.data(), 1};
  // Without a list or without a pool there is no copy, and deleting null is allowed, so the result
  // of a failed copy can be passed straight on.
  EXPECT_EQ(UI_CSTD_copy_dialog_items(pool.get(), nullptr), nullptr);
  EXPECT_EQ(UI_CSTD_copy_dialog_items(nullptr, &list), nullptr);
  EXPECT_EQ(UI_CSTD_delete_dialog_items(nullptr), nullptr);
  // Still 0, so the refused calls allocated nothing and the two earlier copies were given back in
  // full.
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

// Lists made by other code: the customised list of an object, kept in a pool
// of its own or as single blocks.
TEST_F(UiCstdItemLists, DeleteFreesListsNotMadeByCopy) {
  platform::PoolGuard pool("object lists");
  // The record and its entries are two separate allocations in the pool, and the delete is given
  // only the record. It has to release both without being told where they came from.
  auto* in_pool = HOST_POOL_NEW(CAM_items_list_s, pool.get());
  in_pool->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, pool.get(), 3);
  in_pool->count = 3;
  // A record without entries: there is only one block to give back.
  auto* empty = HOST_POOL_NEW(CAM_items_list_s, pool.get());
  EXPECT_EQ(UI_CSTD_delete_dialog_items(in_pool), nullptr);
  EXPECT_EQ(UI_CSTD_delete_dialog_items(empty), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);

  // These blocks come from the persistent allocator and belong to no pool, so the delete has to
  // give each of them back singly. It must recognise this case by itself, as the call is the same.
  auto* single = static_cast<CAM_items_list_s*>(CMEM_private_alloc_persistent(sizeof(CAM_items_list_s), __FILE__, __LINE__));
  single->items =
      static_cast<CAM_item_id_s*>(CMEM_private_alloc_persistent(2 * sizeof(CAM_item_id_s), __FILE__, __LINE__));
  single->count = 2;
  EXPECT_EQ(UI_CSTD_delete_dialog_items(single), nullptr);
  // Counts persistent blocks for the whole process and not per pool, so a block left over from the
  // record or its entries shows up here.
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

TEST_F(UiCstdItemLists, DeleteOfARecordThatNoPoolHoldsFreesNothing) {
  platform::PoolGuard pool("entries only");
  // The record is a local variable while its entries come from a pool. Freeing the entries before
  // finding out that the record cannot be freed would leave it half deleted, so the ownership of
  // the record has to be settled first.
  CAM_items_list_s on_stack{HOST_POOL_NEW_ARRAY(CAM_item_id_s, pool.get(), 2), 2};
  EXPECT_THROW(UI_CSTD_delete_dialog_items(&on_stack), host::Error);
  EXPECT_TRUE(host::pool_owns(pool.get(), on_stack.items)) << "the entries stay";
}

// ---- centred label and pixmap -----------------------------------------------------------

struct CenterCase {
  // Serves as the trace text and also as the expected title of the error message, so it must match
  // the function's name exactly.
  const char* function;
  // Both functions have the same signature, which lets one test body cover them; the table only
  // supplies what differs.
  int (*add)(UI_CSTD_s*, MT_item_s*, const char*, int);
  int kind;
};

const CenterCase kCenterCases[] = {
    {"UI_CSTD_add_center_label", UI_CSTD_add_center_label, MT_KIND_LABEL},
    {"UI_CSTD_add_center_pixmap", UI_CSTD_add_center_pixmap, MT_KIND_PIXMAP},
};

bool has_center_attribute(const MT_item_s& entry) {
  // Looks for the attribute anywhere in the list, so further attributes on the entry do not
  // disturb the test.
  return std::ranges::any_of(entry.ext_attrs, [](const MT_ext_attr_s& a) { return a.code == MT_ATTR_CENTER; });
}

class UiCstdCenterEntries : public HostTest {};

TEST_F(UiCstdCenterEntries, AddsACentredEntryAtTheIndex) {
  platform::PoolGuard pool("dialog");
  UI_CSTD_s dialog{};
  dialog.pool = pool.get();
  for (const CenterCase& c : kCenterCases) {
    SCOPED_TRACE(c.function);
    // A fresh array for each function. The entry is added at index 1, in the middle, so that a
    // write to either neighbour would be noticed.
    std::array<MT_item_s, 3> entries{};
    entries[2].label = "untouched";
    // Answers the next free index, 1 + 1 = 2, which the caller passes on to whatever it adds next.
    EXPECT_EQ(c.add(&dialog, entries.data(), "drill.bmp", 1), 2);
    const MT_item_s& entry = entries[1];
    EXPECT_EQ(entry.type, c.kind);
    // The text goes into a different field depending on the kind: a pixmap entry keeps the file
    // name in pixmap, a label entry keeps it in label.
    const std::string& shown = c.kind == MT_KIND_PIXMAP ? entry.pixmap : entry.label;
    EXPECT_EQ(shown, "drill.bmp");
    EXPECT_TRUE(has_center_attribute(entry));
    EXPECT_EQ(entries[0].type, MT_KIND_NONE);
    EXPECT_EQ(entries[2].label, "untouched");
  }
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(UiCstdCenterEntries, MissingDialogOrPoolShowsAMemoryPoolError) {
  UI_CSTD_s no_pool{};
  for (const CenterCase& c : kCenterCases) {
    // The cast gives both elements the same type. A bare nullptr beside &no_pool would leave the
    // element type of the braced list undeduced.
    for (UI_CSTD_s* dialog : {static_cast<UI_CSTD_s*>(nullptr), &no_pool}) {
      SCOPED_TRACE(std::string(c.function) + (dialog ? " without pool" : " without dialog"));
      std::array<MT_item_s, 2> entries{};
      const std::size_t before = ui.messages().size();
      // Nothing was added, so the caller can carry on building at the same place.
      EXPECT_EQ(c.add(dialog, entries.data(), "text", 1), 1) << "the index is unchanged";
      EXPECT_EQ(entries[1].type, MT_KIND_NONE);
      EXPECT_FALSE(has_center_attribute(entries[1]));
      ASSERT_EQ(ui.messages().size(), before + 1);
      const host::MessageRecord& m = ui.messages().back();
      EXPECT_EQ(m.kind, MessageKind::Error);
      // The message names the function that failed, which tells the two apart as their text is the
      // same.
      EXPECT_EQ(m.title, c.function);
      EXPECT_THAT(m.lines, ::testing::ElementsAre("Memory Pool Error"));
    }
  }
}

// ---- list box positioning ---------------------------------------------------------------

class UiLboxPositionList : public HostTest {
 protected:
  // Index of the list box among the entries. The label in front makes it 1, so code that always
  // took the first entry would fail.
  static constexpr int kList = 1;
  // Lies beyond any top row these cases can produce, the highest being 30 - 7 = 23, so finding it
  // afterwards means that the position was left alone.
  static constexpr int kUntouched = 99;

  UiLboxPositionList() {
    MT_initialize_item(&entries[0], MT_KIND_LABEL, "Tools");
    MT_initialize_item(&entries[1], MT_KIND_LIST, "Tool List");
    // Fills the list box with rows T0 to T29. The row count given to the function is a separate
    // argument, and one case passes a smaller one.
    for (int row = 0; row < 30; ++row) entries[1].options.push_back(std::string("T").append(std::to_string(row)));
  }

  // Top row after positioning a fresh list box with the given selection.
  int top_after(std::vector<int> selected, int rows, int visible) {
    MT_dialog_attrs_s attrs{};
    // A new session for each call, so no selection or scroll position carries over from one case
    // to the next.
    host::DialogSession session("cue", "Tools", "", 2, entries.data(), attrs);
    session.widgetRef(kList).list_selection = std::move(selected);
    // Set before the call, so that an untouched top row can be told from one that was computed as
    // 0.
    session.widgetRef(kList).list_top = kUntouched;
    UI_LBOX_position_list(&session, kList, rows, visible);
    return session.widget(kList).list_top;
  }

  std::array<MT_item_s, 2> entries{};
};

TEST_F(UiLboxPositionList, ScrollsTheSelectedRowsIntoView) {
  struct Case {
    const char* name;
    std::vector<int> selected;
    int rows;
    int visible;
    // Expected top row, counted from 0, or kUntouched where the list box must not be moved.
    int top;
  };
  // The expected tops agree with taking the middle of the selected span, rounded down, and going
  // up by half the view, 7 / 2 = 3. Rows 10 to 12 give 11 - 3 = 8, row 20 gives 17, and rows 10
  // and 11 give 10 - 3 = 7. The result is kept between 0 and 30 - 7 = 23: row 28 would give 25 and
  // becomes 23, row 1 would give -2 and becomes 0. A span wider than the view starts one row above
  // its first row, so 5 gives 4.
  const Case cases[] = {
      {"rows 10 to 12 of 30, 7 visible", {10, 11, 12}, 30, 7, 8},
      {"one row is centred", {20}, 30, 7, 17},
      {"two rows", {10, 11}, 30, 7, 7},
      {"span wider than the view starts one above", {5, 9, 15}, 30, 7, 4},
      {"near the end the last page is shown", {28}, 30, 7, 23},
      {"near the start the top is 0", {1}, 30, 7, 0},
      {"span wider than the view from row 0", {0, 20}, 30, 7, 0},
      {"nothing selected", {}, 30, 7, kUntouched},
      {"all rows fit", {25}, 30, 30, kUntouched},
      {"more visible than rows", {3}, 5, 7, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(top_after(c.selected, c.rows, c.visible), c.top);
  }
}

}  // namespace
