// The UI_CSTD class table, item look-ups, load/store of all items and the
// dialog callback list.
#include <gmock/gmock.h>

#include "framework/ui_cstd_generic.hpp"
#include "host_test.hpp"
#include "sample_dialog.hpp"

namespace {

using host::testing::HostTest;

class UiCstdClass : public HostTest {};

// Entry 0 holds the class's own number, and the comparison with the base table starts at 3, so
// entries 1 and 2 are free to differ; the next test exercises those two.
TEST_F(UiCstdClass, TableCopiesTheBaseClassAndIsSetUpOnce) {
  UI_CSTD_init_class();
  UI_CSTD_descriptor_s* table = UI_CSTD_ask_descriptor();
  const OBJECT_descriptor_s* base = OBJECT_ask_descriptor();
  EXPECT_EQ(table->entries[0].class_number, UI_CSTD_kClassNumber);
  EXPECT_EQ(table->initialised, 1);
  for (int i = 3; i < static_cast<int>(OBJECT_kEntries); ++i) {
    if (i == 26) continue;
    EXPECT_EQ(table->entries[i].operation, base->entries[i].operation) << "entry " << i;
  }
  EXPECT_EQ(table->entries[26].operation, nullptr);  // no copy in the base dialog class
  // These entries hold no operation in this class, so a dialog can be asked for one of them only
  // after a derived class has set it.
  for (int i : {53, 67, 79, 93, 112}) EXPECT_EQ(table->entries[i].operation, nullptr) << "entry " << i;

  // A second set-up changes nothing, even when an entry was overridden since.
  UI_CSTD_descriptor_s before = *table;
  UI_CSTD_init_class();
  EXPECT_EQ(std::memcmp(&before, table, sizeof before), 0);
}

// After entry 1 max_items is 100, entry 48 replaces it with the 250 it is given, and entry 2 ends
// the dialog, whose pointer must not be used from then on. The empty leak report is what shows
// that the pool went with it.
TEST_F(UiCstdClass, EntryOneForwardsToTheBaseClassAndDestroyDeletesThePool) {
  sample::Model model;
  UI_CSTD_s* dialog = sample::create_dialog(model);
  EXPECT_EQ(UI_CSTD_entry<1>(dialog)(dialog), 1);
  EXPECT_EQ(dialog->max_items, 100);
  UI_CSTD_entry<48>(dialog)(dialog, 250, dialog->pool);
  EXPECT_EQ(dialog->max_items, 250);
  UI_CSTD_entry<2>(dialog)(dialog);
  EXPECT_TRUE(ctx().leakReport().empty());
}

class UiCstdItems : public HostTest {
 protected:
  sample::DialogFixture f;
  // kValue stands in the list twice, so items 0 and 2 share an id and the look-ups have to show
  // which one they pick. The items keep pointers into this vector, so it must not grow or be
  // reassigned while a test uses them.
  std::vector<CAM_item_id_s> list = sample::ids({sample::kValue, sample::kToggle, sample::kValue});
  void SetUp() override {
    HostTest::SetUp();
    // gtest skips the test body when this fatal assertion fails, so the tests can index items 0 to
    // 2 without checking first.
    ASSERT_EQ(UI_CSTD_entry<87>(f.dialog)(f.dialog, list.data(), 3), 1);
  }
};

TEST_F(UiCstdItems, SetUpCreatesOneCustomItemPerListEntry) {
  ASSERT_EQ(f.dialog->item_count, 3);
  for (int i = 0; i < 3; ++i) {
    const UI_CSTD_custom_item_s& item = f.dialog->items[i];
    EXPECT_EQ(item.id, &list[i]) << "the item points into the caller's list";
    // Entry 87 creates the items without showing a dialog, so no toolkit entries exist yet and
    // both ends of the range still carry the "built nothing" mark.
    EXPECT_EQ(item.first_index, UI_CSTD_kNoIndex);
    EXPECT_EQ(item.last_index, UI_CSTD_kNoIndex);
    EXPECT_EQ(item.created, 1);
    EXPECT_NE(item.data, nullptr);
  }
  EXPECT_EQ(f.dialog->has_container, 0);
}

TEST_F(UiCstdItems, LookUpsFindTheFirstItemWithAnId) {
  UI_CSTD_s* d = f.dialog;
  EXPECT_EQ(UI_CSTD_entry<49>(d)(d, sample::kValue), &d->items[0]);
  EXPECT_EQ(UI_CSTD_entry<59>(d)(d, sample::kValue), d->items[0].data);
  // No dialog is built in this test, so the range is written by hand to give the look-ups
  // something to report.
  d->items[0].first_index = 4;
  d->items[0].last_index = 6;
  int first = 0, last = 0;
  void* data = nullptr;
  EXPECT_TRUE(UI_CSTD_entry<56>(d)(d, sample::kValue, &first, &last, &data));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 6);
  EXPECT_EQ(data, d->items[0].data);
  EXPECT_FALSE(UI_CSTD_entry<56>(d)(d, 12345, &first, &last, &data));
  EXPECT_EQ(UI_CSTD_entry<49>(d)(d, 12345), nullptr);
  EXPECT_EQ(UI_CSTD__ask_item_first_index(d, sample::kValue), 4);
  // An unknown id answers -1, which differs from the -939 an existing item holds while it has no
  // entries.
  EXPECT_EQ(UI_CSTD__ask_item_first_index(d, 12345), -1);
}

// Both ends of a range belong to the item: with first 2 and last 3, the indices 2 and 3 find item
// 1, while 0 and 4 fall outside.
TEST_F(UiCstdItems, ToolkitIndexFindsTheItemWhoseRangeHoldsIt) {
  UI_CSTD_s* d = f.dialog;
  d->items[1].first_index = 2;
  d->items[1].last_index = 3;
  EXPECT_EQ(UI_CSTD_entry<63>(d)(d, 2), &d->items[1]);
  EXPECT_EQ(UI_CSTD__ask_item_by_index(d, 3), &d->items[1]);
  // Header and trailer entries, and items that built nothing (-939), belong to no item.
  EXPECT_EQ(UI_CSTD__ask_item_by_index(d, 0), nullptr);
  EXPECT_EQ(UI_CSTD__ask_item_by_index(d, 4), nullptr);
  // Items 0 and 2 still have this mark at both ends, so a bare range comparison would match them;
  // the look-up has to rule the value out.
  EXPECT_EQ(UI_CSTD__ask_item_by_index(d, UI_CSTD_kNoIndex), nullptr);
}

// The refusing item turns down -5 and takes 5. With -5 the run stores 9001, asks 9005, answers 0
// and never reaches 9003; with 5 all three are stored in list order and the answer is 1.
TEST_F(UiCstdItems, StoreAllStopsAtTheFirstRefusal) {
  std::vector<CAM_item_id_s> refusing = sample::ids({sample::kValue, sample::kRefusing, sample::kToggle});
  UI_CSTD_s* d = f.dialog;
  // Running entry 87 again replaces the items made in SetUp, so index 1 is now the refusing item.
  ASSERT_EQ(UI_CSTD_entry<87>(d)(d, refusing.data(), 3), 1);
  *static_cast<int*>(d->items[1].data) = -5;
  // Clearing the record first keeps calls made during set-up out of the exact comparison below.
  f.model.calls.clear();
  EXPECT_EQ(UI_CSTD_entry<57>(d)(d), 0);
  EXPECT_THAT(f.model.calls, ::testing::ElementsAre("store 9001", "store 9005"));
  *static_cast<int*>(d->items[1].data) = 5;
  f.model.calls.clear();
  EXPECT_EQ(UI_CSTD_entry<57>(d)(d), 1);
  EXPECT_THAT(f.model.calls, ::testing::ElementsAre("store 9001", "store 9005", "store 9003"));
  f.model.calls.clear();
  EXPECT_EQ(UI_CSTD_entry<58>(d)(d), 1);
  EXPECT_THAT(f.model.calls, ::testing::ElementsAre("load 9001", "load 9005", "load 9003"));
}

TEST_F(UiCstdItems, ModifiedFlags) {
  UI_CSTD_s* d = f.dialog;
  EXPECT_FALSE(UI_CSTD_entry<60>(d)(d));
  // Only the last item is marked, so entry 60 has to look past two unmarked ones to answer true;
  // entry 61 then takes the mark away again.
  d->items[2].modified = 1;
  EXPECT_TRUE(UI_CSTD_entry<60>(d)(d));
  UI_CSTD_entry<61>(d)(d);
  EXPECT_FALSE(UI_CSTD_entry<60>(d)(d));
}

TEST_F(UiCstdItems, LabelsOfGenericItems) {
  struct Case {
    int id;
    const char* expected;
  };
  const Case cases[] = {{UI_CSTD_ITEM_SEPARATOR, ""},
                        {UI_CSTD_ITEM_START_SCROLL, "===  Start Scroll  ==="},
                        {UI_CSTD_ITEM_START_GROUP, "*** Start Group ***"},
                        {UI_CSTD_ITEM_ALL_PARAMETERS, "All other Parameters"},
                        {UI_CSTD_ITEM_PICTURE, " Picture"},
                        {UI_CSTD_ITEM_START_PAGE, "unchanged"},  // shows its list label: buffer untouched
                        {4711, ""}};
  for (const auto& c : cases) {
    // The buffer starts with a known text so that a label set to empty can be told from a buffer
    // that was never written.
    char label[UI_CSTD_kLabelSize] = "unchanged";
    UI_CSTD_entry<62>(f.dialog)(f.dialog, c.id, label);
    EXPECT_STREQ(label, c.expected) << c.id;
    // Derived classes reach the same labels by the exported name.
    char exported[UI_CSTD_kLabelSize] = "unchanged";
    // The return value separates the empty results: a separator has an empty label and answers 1,
    // while the unknown id 4711 also empties the buffer but answers 0. A start page answers 1 and
    // writes nothing.
    EXPECT_EQ(UI_CSTD__ask_item_label(f.dialog, c.id, exported), c.id == 4711 ? 0 : 1) << c.id;
    EXPECT_STREQ(exported, c.expected) << c.id;
  }
  EXPECT_EQ(descriptor_entry<62>(UI_CSTD_ask_descriptor()->entries), &UI_CSTD__ask_item_label)
      << "one implementation behind entry 62";
}

// ---- callback list -------------------------------------------------------------

std::vector<int>* g_order = nullptr;

// Callbacks are plain function pointers and these tests register them with null user data, so the
// tag and the answer are template arguments and the calls are recorded through g_order, which must
// point to a live vector.
template <int Tag, int Answer>
int recorder(DLG_cb_data_s*, void*, MT_call_data_s*) {
  g_order->push_back(Tag);
  return Answer;
}

class UiCstdCallbacks : public HostTest {
 protected:
  sample::DialogFixture f;
  std::vector<int> order;
  void SetUp() override {
    HostTest::SetUp();
    // Each test runs on a new fixture object with its own vector, so the global has to be pointed
    // at it again before any callback runs.
    g_order = &order;
  }
};

// A refused reason leaves the list null instead of adding a node that never matches. Accepted ones
// are appended at the tail, so the list order is the order of registration.
TEST_F(UiCstdCallbacks, OnlyOkApplyAndSetUpReasonsAreAccepted) {
  UI_CSTD_s* d = f.dialog;
  EXPECT_FALSE(UI_CSTD_entry<66>(d)(d, 5, recorder<1, 1>, nullptr));
  EXPECT_EQ(d->callback_list, nullptr);
  EXPECT_TRUE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr));
  EXPECT_TRUE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_SETUP, recorder<2, 1>, nullptr));
  ASSERT_NE(d->callback_list, nullptr);
  EXPECT_EQ(d->callback_list->reason, ZQUI_CB_REASON_OK_APPLY);
  ASSERT_NE(d->callback_list->next, nullptr);
  EXPECT_EQ(d->callback_list->next->reason, ZQUI_CB_REASON_SETUP);
  EXPECT_EQ(d->callback_list->next->next, nullptr);
}

TEST_F(UiCstdCallbacks, NodeThatCannotBeAllocatedIsNotAddedAndReportedAtCheckingLevelOne) {
  using ::testing::ElementsAre;
  using ::testing::HasSubstr;
  UI_CSTD_s* d = f.dialog;
  // The forced failure covers a single allocation, so it has to be requested again before each
  // call that should fail.
  host::pool_fail_next_allocation();
  EXPECT_FALSE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr));
  EXPECT_EQ(d->callback_list, nullptr);
  EXPECT_TRUE(ctx().log().empty()) << "no assertions at checking level 0";

  ctx().setCheckingLevel(1);
  host::pool_fail_next_allocation();
  EXPECT_FALSE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr));
  EXPECT_EQ(d->callback_list, nullptr);
  // With an empty list the failure is reported twice, once for the node pointer and once for the
  // list head that stayed null.
  EXPECT_THAT(ctx().log(), ElementsAre(AllOf(HasSubstr("*callback_l != NULL"), HasSubstr("ui_cstd.cpp:")),
                                       AllOf(HasSubstr("ui_cstd->callback_list != NULL"), HasSubstr("ui_cstd.cpp:"))));

  ASSERT_TRUE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr));
  host::pool_fail_next_allocation();
  EXPECT_FALSE(UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_SETUP, recorder<2, 1>, nullptr));
  // The log keeps growing through the test: two messages from the empty list plus one for the
  // failed append make three, so a non-empty list reports only its missing next node.
  ASSERT_EQ(ctx().log().size(), 3u);
  EXPECT_THAT(ctx().log()[2], AllOf(HasSubstr("callback->next != NULL"), HasSubstr("ui_cstd.cpp:")));
  ASSERT_NE(d->callback_list, nullptr);
  EXPECT_EQ(d->callback_list->next, nullptr) << "the list keeps its one node";
  EXPECT_EQ(UI_CSTD__execute_callbacks(d, nullptr, nullptr, ZQUI_CB_REASON_OK_APPLY), 1);
  EXPECT_THAT(order, ElementsAre(1));
}

// A refusal does not stop the run: callback 2 answers 0, callback 3 is still called, and the
// combined answer is 0. The set-up callback stays out of this run and is the only one in the next,
// which answers 1.
TEST_F(UiCstdCallbacks, ExecuteRunsEveryMatchingCallbackInOrderAndAnswersZeroIfAnyRefused) {
  UI_CSTD_s* d = f.dialog;
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr);
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_SETUP, recorder<9, 1>, nullptr);
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<2, 0>, nullptr);
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, nullptr, nullptr);  // skipped
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<3, 1>, nullptr);
  EXPECT_EQ(UI_CSTD__execute_callbacks(d, nullptr, nullptr, ZQUI_CB_REASON_OK_APPLY), 0);
  EXPECT_THAT(order, ::testing::ElementsAre(1, 2, 3));
  order.clear();
  EXPECT_EQ(UI_CSTD__execute_callbacks(d, nullptr, nullptr, ZQUI_CB_REASON_SETUP), 1);
  EXPECT_THAT(order, ::testing::ElementsAre(9));
}

TEST_F(UiCstdCallbacks, ResetEmptiesTheListAndFreesItsNodes) {
  UI_CSTD_s* d = f.dialog;
  std::size_t before = host::pool_live_allocations(d->pool);
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<1, 1>, nullptr);
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, recorder<2, 1>, nullptr);
  // Entry 91 hands its last argument back, hence the 17, and the live count returning to its
  // earlier value shows that both nodes went back to the pool.
  EXPECT_EQ(UI_CSTD_entry<91>(d)(d, nullptr, 17), 17);
  EXPECT_EQ(d->callback_list, nullptr);
  EXPECT_EQ(host::pool_live_allocations(d->pool), before);
  // With nothing registered there is nobody to refuse, so the answer is 1.
  EXPECT_EQ(UI_CSTD__execute_callbacks(d, nullptr, nullptr, ZQUI_CB_REASON_OK_APPLY), 1);
  EXPECT_TRUE(order.empty());
}

// A null dialog is tolerated at either checking level; level 1 only adds the message. At level 0
// the answer is 1, the same as for an empty list.
TEST_F(UiCstdCallbacks, ExecutingWithoutADialogIsReportedAtCheckingLevelOne) {
  EXPECT_EQ(UI_CSTD__execute_callbacks(nullptr, nullptr, nullptr, ZQUI_CB_REASON_OK_APPLY), 1);
  EXPECT_TRUE(ctx().log().empty());
  ctx().setCheckingLevel(1);
  UI_CSTD__execute_callbacks(nullptr, nullptr, nullptr, ZQUI_CB_REASON_OK_APPLY);
  ASSERT_EQ(ctx().log().size(), 1u);
  EXPECT_THAT(ctx().log()[0], ::testing::HasSubstr("ui_cstd != NULL"));
}

TEST(UiCstdRecords, ItemListEntryKeepsItsStoredLayout) {
  // The 4-byte id and the 132-character label add up to 136 with no padding, the size at which
  // stored records follow each other.
  EXPECT_EQ(sizeof(CAM_item_id_s), 136u);
  EXPECT_EQ(offsetof(CAM_item_id_s, label), 4u);
  CAM_item_id_s entry{};
  std::string longer(300, 'x');
  UI_CSTD_set_item_id(&entry, 1010, longer.c_str());
  EXPECT_EQ(entry.id, 1010);
  // The 300 characters are cut to 131, which leaves the last of the 132 places for the terminator.
  EXPECT_EQ(std::strlen(entry.label), 131u);
}

}  // namespace
