// The dialog run loop, worked through the scripted toolkit.
#include <gmock/gmock.h>

#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "sample_dialog.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using host::testing::HostTest;
using sample::DialogFixture;

// Fixture for the run loop. A test first queues the user's actions on ui, because f.run returns
// only when the dialog has been answered, and then checks three things: the recorded dialogs, the
// calls the model received, and what is left in the dialog structure. One run can record several
// dialogs, as the loop shows the dialog again after a button press or an Apply.
class RunLoop : public HostTest {
 protected:
  DialogFixture f;
  UI_CSTD_s* d() { return f.dialog; }
  const host::DialogRecord& shown(std::size_t i = 0) { return ui.dialogs().at(i); }
  // Counts over all recorded entries, including the dialog-level hooks that the loop adds after
  // the listed items.
  int count_kind(const host::DialogRecord& r, int kind) {
    auto kinds = r.kinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
};

TEST_F(RunLoop, EmptyListAnswersOkWithoutShowing) {
  std::vector<CAM_item_id_s> list;
  // No action is queued: an empty list must be answered without waiting for the user.
  EXPECT_EQ(f.run(list), MT_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(RunLoop, UnpairedScrolledWindowIsRefusedWithItsMessage) {
  auto list = sample::ids({UI_CSTD_ITEM_START_SCROLL, sample::kValue});
  // A refused list answers 0 after one message. The checks below make sure that nothing of the
  // aborted run stays behind, neither the item array nor the pushed help context.
  EXPECT_EQ(f.run(list), 0);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Scrolled Window Item");
  EXPECT_EQ(d()->items, nullptr);
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(RunLoop, ValuesLoadShowStoreAndHelpContextFromTitle) {
  // The model starts at 7 and the user types 12, so the entry's value at show proves the load and
  // the model's value afterwards proves the store.
  f.model.values[sample::kValue] = 7;
  auto list = sample::ids({sample::kValue, sample::kToggle});
  ui.set("Value", "12").set("Toggle", "on").ok();
  EXPECT_EQ(f.run(list, "Tool Path Divide"), MT_ANSWER_OK);
  const auto& r = shown();
  EXPECT_EQ(r.title, "Tool Path Divide");
  EXPECT_EQ(r.cue, "Cue");
  // With no context given, the name is made from the title: "Tool Path Divide" in capitals, with
  // underscores for the blanks, behind "UI_CAM_".
  EXPECT_EQ(r.help_context, "UI_CAM_TOOL_PATH_DIVIDE");
  EXPECT_EQ(r.shown("Value")->value, "7");
  EXPECT_EQ(r.layout_mode, 3);
  EXPECT_EQ(r.flags, MT_DLG_FLAG_STANDARD);
  EXPECT_EQ(f.model.values[sample::kValue], 12);
  EXPECT_EQ(f.model.values[sample::kToggle], 1);
  EXPECT_EQ(d()->items, nullptr) << "custom items are freed after OK";
  EXPECT_TRUE(host::help_stack().empty());
  // The dialog-level entries come last: value-changed/set-up, then OK/Apply.
  auto kinds = r.kinds();
  EXPECT_THAT(std::vector<int>(kinds.end() - 2, kinds.end()), ElementsAre(MT_KIND_SETUP_HOOK, MT_KIND_OK_HOOK));
}

TEST_F(RunLoop, NamedHelpContextIsUsedAsGiven) {
  auto list = sample::ids({sample::kValue});
  ui.ok();
  // The third argument replaces the name that would otherwise be made from the title.
  f.run(list, "Tool Path Divide", "UI_CAM_OWN_PAGE");
  EXPECT_EQ(shown().help_context, "UI_CAM_OWN_PAGE");
}

TEST_F(RunLoop, CancelKeepsTheModelAndTheCustomItems) {
  f.model.values[sample::kValue] = 7;
  auto list = sample::ids({sample::kValue});
  ui.set("Value", "99").cancel();
  EXPECT_EQ(f.run(list), MT_ANSWER_CANCEL);
  // Cancel must not store: the entry held 99 when the dialog closed, yet the model keeps its 7.
  EXPECT_EQ(f.model.values[sample::kValue], 7);
  EXPECT_NE(d()->items, nullptr) << "after Back or Cancel the items stay in the pool";
}

TEST_F(RunLoop, ButtonActivatesItsItemThenReloadsAndShowsAgain) {
  auto list = sample::ids({sample::kValue, sample::kAction});
  ui.set("Value", "3").press("Action").ok();
  EXPECT_EQ(f.run(list), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  // A button press closes the show with the button's entry index as the answer, and the loop uses
  // it to find the item to activate.
  EXPECT_EQ(shown(0).answer, shown(0).shown("Action")->index);
  EXPECT_EQ(shown(1).shown("Value")->value, "3");
  EXPECT_EQ(f.model.activations, 1);
  // The order matters. Values are stored before the activation, so that the action works with the
  // 3 just typed, and loaded again after it, so that the next show reflects whatever the action
  // changed. The last store belongs to the closing OK.
  EXPECT_THAT(f.model.calls, ElementsAre("load 9001", "store 9001", "activate 9002", "load 9001", "store 9001"));
}

TEST_F(RunLoop, RefusedStoreBlocksActivationAndReloadButOkStillCloses) {
  auto list = sample::ids({sample::kRefusing, sample::kAction});
  ui.set("Refusing", "-1").press("Action").ok();
  EXPECT_EQ(f.run(list), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(f.model.activations, 0);
  // One load and two stores: the button press tries to store and is refused, which skips both the
  // activation and the reload. The OK on the second show tries again and is refused as well, but
  // closes the dialog all the same.
  EXPECT_THAT(f.model.calls, ElementsAre("load 9005", "store 9005", "store 9005"));
  EXPECT_EQ(shown(1).shown("Refusing")->value, "-1") << "not reloaded from the model";
  // The refused value never reached the model, so it still has its initial 0.
  EXPECT_EQ(f.model.values[sample::kRefusing], 0);
}

// Toolkit callbacks are plain function pointers and cannot capture, so they reach the test's event
// list through this pointer. It refers to a local of the running test, which must set it before
// the run.
std::vector<std::string>* g_events = nullptr;

// Answers 0 on the first call, which keeps the dialog open, and 1 from the second call on. It
// counts its own events, the one just added included, so the list must start empty for each test.
int refuse_once(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  g_events->push_back("ok-check");
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  // While the dialog is up, its cb_data must refer to the same toolkit dialog that the callback
  // was given.
  EXPECT_EQ(dialog->cb_data->dialog, cb->dialog);
  return std::count(g_events->begin(), g_events->end(), "ok-check") > 1 ? 1 : 0;
}

int note_setup(DLG_cb_data_s*, void*, MT_call_data_s*) {
  g_events->push_back("setup");
  return 1;
}

// Passed to the run as its trailer. It registers callbacks through slot 66 but adds no entries, so
// it hands back the index unchanged; a larger value would claim entries that were never filled in.
int register_callbacks(UI_CSTD_s* dialog, MT_item_s*, int index) {
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, refuse_once, dialog);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, note_setup, dialog);
  return index;
}

TEST_F(RunLoop, DialogCallbacksRunOncePerShowAndAnOkCheckCanKeepTheDialogOpen) {
  std::vector<std::string> events;
  g_events = &events;
  auto list = sample::ids({sample::kValue, sample::kAction});
  // The first OK is turned down by refuse_once and the second one closes the dialog, both within a
  // single show.
  ui.ok().ok();
  EXPECT_EQ(f.run(list, "Sample", nullptr, register_callbacks), MT_ANSWER_OK);
  // One "setup" against two "ok-check" events shows that a refused OK does not set the dialog up
  // again.
  EXPECT_THAT(events, ElementsAre("setup", "ok-check", "ok-check"));
  EXPECT_EQ(shown().refusals, 1);
  EXPECT_EQ(d()->callback_list, nullptr) << "emptied after the show";
  // Valid only during the show; the loop resets it so that no stale pointer remains.
  EXPECT_EQ(d()->cb_data, nullptr);
}

TEST_F(RunLoop, PagesOnlyUseAPageSwitchEntryAndNoContainer) {
  auto list = sample::items({{UI_CSTD_ITEM_START_PAGE, "Cutting"},
                             {sample::kValue, ""},
                             {UI_CSTD_ITEM_END_PAGE, ""},
                             {UI_CSTD_ITEM_START_PAGE, "Stock"},
                             {sample::kToggle, ""},
                             {UI_CSTD_ITEM_END_PAGE, ""}});
  ui.page("Stock").ok();
  f.run(list);
  const auto& r = shown();
  EXPECT_EQ(count_kind(r, MT_KIND_TAB_BEGIN), 0);
  EXPECT_EQ(count_kind(r, MT_KIND_TAB_END), 0);
  EXPECT_EQ(count_kind(r, MT_KIND_PAGE_SWITCH_HOOK), 1);
  // Pages are known by the index of their first entry. With no container in front, the first page
  // starts at 0, its value and end take 1 and 2, and Stock starts at 3.
  EXPECT_EQ(r.active_page, 0);
  EXPECT_EQ(d()->active_page, 3) << "the page switched to is remembered";
  EXPECT_EQ(d()->has_container, 0);
}

TEST_F(RunLoop, ItemsBeforePagesGetATabContainerAndTheFirstPageIsShown) {
  auto list = sample::items({{sample::kValue, ""},
                             {UI_CSTD_ITEM_START_PAGE, "Cutting"},
                             {sample::kToggle, ""},
                             {UI_CSTD_ITEM_END_PAGE, ""},
                             {UI_CSTD_ITEM_START_PAGE, "Stock"},
                             {sample::kAction, ""},
                             {UI_CSTD_ITEM_END_PAGE, ""}});
  ui.page("Stock").press("Action").ok();
  f.run(list);
  const auto& r = shown(0);
  auto kinds = r.kinds();
  ASSERT_GE(kinds.size(), 9u);
  // The container pair encloses the pages only and leaves the leading value outside. It moves
  // every later index up by one: Value 0, container 1, Cutting 2 to 4, Stock 5 to 7, container end
  // 8.
  EXPECT_THAT(std::vector<int>(kinds.begin(), kinds.begin() + 9),
              ElementsAre(MT_KIND_INTEGER, MT_KIND_TAB_BEGIN, MT_KIND_PAGE_BEGIN, MT_KIND_TOGGLE, MT_KIND_PAGE_END,
                          MT_KIND_PAGE_BEGIN, MT_KIND_BUTTON, MT_KIND_PAGE_END, MT_KIND_TAB_END));
  // The first page starts behind the value and the container entry, hence 2 rather than 0.
  EXPECT_EQ(r.active_page, 2);
  EXPECT_EQ(count_kind(r, MT_KIND_SHOW_HOOK), 1);
  EXPECT_EQ(count_kind(r, MT_KIND_PAGE_SWITCH_HOOK), 0);
  // After the activation the dialog comes back on the page the user was on.
  ASSERT_EQ(ui.dialogs().size(), 2u);
  // Stock begins at entry 5, and that index was remembered across the activation.
  EXPECT_EQ(shown(1).active_page, 5);
  EXPECT_EQ(d()->has_container, 1);
}

TEST_F(RunLoop, GroupEditingItemsShowAsOne) {
  auto list = sample::ids({sample::kValue, UI_OPER_ITEM_SELECT_TOOL_GROUP, UI_OPER_ITEM_SELECT_GEOMETRY_GROUP});
  // Leaves with Back because the items then stay in the pool, and the last check of this test
  // reads them; after OK the array would be gone.
  ui.back();
  EXPECT_EQ(f.run(list), MT_ANSWER_BACK);
  EXPECT_EQ(list[1].id, UI_OPER_ITEM_GROUP_EDITING) << "rewritten in the caller's list";
  EXPECT_EQ(list[2].id, UI_OPER_ITEM_SELECT_GEOMETRY_GROUP);
  ASSERT_NE(shown().shown("Group Editing - Tool, Geometry, Method"), nullptr);
  EXPECT_EQ(shown().shown("Group Editing - Tool, Geometry, Method", 2), nullptr);
  // The third item is covered by the combined entry in front of it. It keeps its id but owns no
  // entry, which the index constant marks.
  EXPECT_EQ(d()->items[2].first_index, UI_CSTD_kNoIndex);
}

// Keeps a copy of the attachments of every entry when the dialog is set up.
std::vector<std::vector<MT_ext_attr_s>>* g_attachments = nullptr;
// Runs at set-up, when all entries are built. The copies are appended in entry order, so position
// i in the list belongs to entry i.
int copy_attachments(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  for (int i = 0; i < cb->dialog->count(); ++i) g_attachments->push_back(cb->dialog->item(i).ext_attrs);
  return 1;
}
int register_attachment_copy(UI_CSTD_s* dialog, MT_item_s*, int index) {
  // No client data is needed, as the callback writes through g_attachments. That pointer must be
  // set before the run.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, copy_attachments, nullptr);
  return index;
}

// Compares codes, values and order: the same attachments in another sequence do not count as
// equal.
bool same(const std::vector<MT_ext_attr_s>& got, std::vector<std::pair<int, std::vector<int>>> want) {
  if (got.size() != want.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i].code != want[i].first || got[i].values != want[i].second) return false;
  return true;
}

TEST_F(RunLoop, ThreeTogglesInAGroupAtTheTopMakeTwoRowsAndButtonsFollowTheGrid) {
  std::vector<std::vector<MT_ext_attr_s>> attachments;
  g_attachments = &attachments;
  auto list = sample::items({{UI_CSTD_ITEM_START_GROUP, ""},
                             {sample::kToggle, "A"},
                             {sample::kToggle, "B"},
                             {sample::kToggle, "C"},
                             {UI_CSTD_ITEM_END_GROUP, ""},
                             {sample::kValue, ""},
                             {UI_CSTD_ITEM_START_GROUP, ""},
                             {sample::kAction, "P1"},
                             {sample::kAction, "P2"},
                             {UI_CSTD_ITEM_END_GROUP, ""}});
  ui.ok();
  f.run(list, "Sample", nullptr, register_attachment_copy);
  // The group markers add no entries of their own, so A, B and C are entries 0 to 2, Value is 3
  // and the two buttons are 4 and 5. The size check is an assertion because the lines below index
  // into the list.
  ASSERT_GE(attachments.size(), 6u);
  // First row of a group at the top: toggles in columns 1 and 2.
  EXPECT_TRUE(same(attachments[0], {{9, {2}}}));
  EXPECT_TRUE(same(attachments[1], {{9, {1}}, {8, {2, 0}}}));
  // Third toggle starts a second row.
  EXPECT_TRUE(same(attachments[2], {{8, {1, 1}}, {9, {2}}}));
  EXPECT_TRUE(attachments[3].empty()) << "items outside groups get no attachment";
  // A group that does not start the dialog: buttons in "other rows".
  EXPECT_TRUE(same(attachments[4], {{8, {1, 3}}, {9, {2}}, {11, {}}}));
  EXPECT_TRUE(same(attachments[5], {{8, {1, 3}}, {8, {2, 4}}, {11, {}}}));
}

TEST_F(RunLoop, FourHundredAndOneEntriesAreRefusedWithTheSizeError) {
  // The label item builds as many entries as its label says: 399 labels, one value and one button
  // make 401, one more than allowed.
  auto list = sample::items({{sample::kLabels, "399"}, {sample::kValue, ""}, {sample::kAction, ""}});
  // EXPECT_THROW checks the type but discards the exception, so the inner handler looks at the
  // message first and then throws it on.
  EXPECT_THROW(
      {
        try {
          f.run(list);
        } catch (const host::Error& e) {
          EXPECT_EQ(e.message(), "The number of items on the dialog exceeds the maximum allowed.");
          throw;
        }
      },
      host::Error);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Dialog Size Error");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Total number of dialog items 401", "exceeds the maximum 400"));
  // The failed run must clean up as a finished one does: no item array and no help context may
  // remain.
  EXPECT_EQ(d()->items, nullptr);
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(RunLoop, FourHundredEntriesAreShown) {
  auto list = sample::items({{sample::kLabels, "399"}, {sample::kValue, ""}});
  ui.ok();
  EXPECT_EQ(f.run(list), MT_ANSWER_OK);
  // The limit applies to the entries from the list. The two hooks that the loop adds come on top
  // of the 400 and must not trigger the size error.
  EXPECT_EQ(shown().at_show.size(), 402u) << "400 entries and the two dialog-level entries";
}

TEST_F(RunLoop, AnItemThatBuildsFarTooManyEntriesIsRefusedBeforeTheArrayEnds) {
  // The guard runs before every step: the first item fills the dialog, the
  // later steps are only counted instead of written on.
  auto list = sample::items({{sample::kLabels, "401"}, {sample::kLabels, "100"}, {sample::kLabels, "100"}});
  EXPECT_THROW(f.run(list), host::Error);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "Total number of dialog items 601");
}

// One list entry per toolkit entry.
std::vector<CAM_item_id_s> one_entry_items(int count) {
  std::vector<CAM_item_id_s> list(static_cast<std::size_t>(count));
  // The label "1" makes each item build exactly one entry, so the list length equals the entry
  // count.
  for (auto& entry : list) UI_CSTD_set_item_id(&entry, sample::kLabels, "1");
  return list;
}

// Has to stay 0 in the size tests, since a dialog that is never shown must not fire its callbacks.
int g_trailer_checks = 0;
// Counts the call and then answers 1, the value that lets OK through.
int trailer_check(DLG_cb_data_s*, void*, MT_call_data_s*) { return ++g_trailer_checks, 1; }

// Five labels, and an OK/Apply check registered as real trailers do.
int five_entry_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, trailer_check, nullptr);
  for (int k = 0; k < 5; ++k) MT_initialize_item(&entries[index + k], MT_KIND_LABEL, "trailer");
  // The index must advance by exactly the number of entries written, because the total in the size
  // error is taken from it.
  return index + 5;
}

TEST_F(RunLoop, SizeErrorReportsTheWholeDialogWithItsTrailer) {
  struct Case {
    int items;
    const char* total;
  };
  // Each total is the number of items plus the five trailer entries. 399 items would fit alone and
  // only the trailer takes them over the limit (399 + 5 = 404); 401 and 405 are over it before the
  // trailer is reached, and it must be counted nevertheless.
  const Case cases[] = {{399, "Total number of dialog items 404"},
                        {401, "Total number of dialog items 406"},
                        {405, "Total number of dialog items 410"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto list = one_entry_items(cases[i].items);
    EXPECT_THROW(f.run(list, "Sample Dialog", nullptr, five_entry_trailer), host::Error) << cases[i].items;
    // Messages pile up over the rows, so row i must have added exactly one. A failed assertion
    // stops the test before messages()[i] is read out of range.
    ASSERT_EQ(ui.messages().size(), i + 1);
    EXPECT_EQ(ui.messages()[i].title, "Dialog Size Error");
    EXPECT_THAT(ui.messages()[i].lines, ElementsAre(cases[i].total, "exceeds the maximum 400")) << cases[i].items;
    EXPECT_EQ(d()->items, nullptr);
    EXPECT_EQ(d()->callback_list, nullptr) << "callbacks of a dialog never shown are dropped";
  }
  EXPECT_TRUE(ui.dialogs().empty());
  // The check was registered in all three runs and must not have been called in any of them.
  EXPECT_EQ(g_trailer_checks, 0);
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(RunLoop, CountingPastTheLimitIncludesLayoutEntriesAndItemsThatAllocate) {
  // Past the limit: an item that allocates in the pool and attaches a
  // callback, a page among other entries (two container entries), a toggle.
  auto list = sample::items({{sample::kLabels, "401"},
                             {sample::kPictured, "1"},
                             {UI_CSTD_ITEM_START_PAGE, "Page"},
                             {sample::kValue, ""},
                             {UI_CSTD_ITEM_END_PAGE, ""},
                             {sample::kToggle, ""}});
  EXPECT_THROW(f.run(list, "Sample Dialog", nullptr, five_entry_trailer), host::Error);
  ASSERT_EQ(ui.messages().size(), 1u);
  // 401 + 1 + container begin + page begin + 1 + page end + container end + 1, then 5.
  EXPECT_EQ(ui.messages()[0].lines[0], "Total number of dialog items 413");
  EXPECT_TRUE(ui.dialogs().empty());
  // Callbacks attached while the entries were only being counted must be dropped too, not just
  // those of entries that were built.
  EXPECT_EQ(d()->callback_list, nullptr);
}

TEST_F(RunLoop, SimpleAndDisplayOnlyDialogsReportTheirWholeCount) {
  auto list = one_entry_items(105);
  // Both kinds of dialog share the limit of 100 entries but fail differently: the simple one
  // raises host::Error after its message, while the display-only one reports it and answers OK.
  EXPECT_THROW(UI_CSTD_entry<64>(d())(d(), list.data(), 105, nullptr, "Simple", "Cue", nullptr), host::Error);
  EXPECT_EQ(UI_CSTD_entry<52>(d())(d(), list.data(), 105), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Total number of dialog items 105", "exceeds the maximum 100"));
  // The display-only dialog counts its read-only hook as well.
  EXPECT_THAT(ui.messages()[1].lines, ElementsAre("Total number of dialog items 106", "exceeds the maximum 100"));
  EXPECT_TRUE(ui.dialogs().empty());
}

// An item's Apply hook as an area registers it: the dialogs that fired it.
std::vector<void*> g_applied;
// Records the client data it receives, so that the test can tell which dialog fired the hook and
// how often.
int note_apply(DLG_cb_data_s*, void* client_data, MT_call_data_s*) {
  g_applied.push_back(client_data);
  return 1;
}

TEST_F(RunLoop, RegisteredApplyHookOfAListedItem) {
  // The registration is kept per item id and not per dialog, so it would carry over into later
  // tests. The destructor takes it back even when an assertion leaves the test early.
  struct TakeBack {
    ~TakeBack() { UI_CSTD_register_apply_hook(sample::kToggle, nullptr); }
  } take_back;
  // The list is global and may hold entries from an earlier run of this test in the same process.
  g_applied.clear();
  UI_CSTD_register_apply_hook(sample::kToggle, note_apply);
  ASSERT_EQ(UI_CSTD_ask_apply_hook(sample::kToggle), note_apply);
  EXPECT_EQ(UI_CSTD_ask_apply_hook(sample::kValue), nullptr);

  // Listed: the hook is added once and Apply fires it with the dialog.
  auto list = sample::ids({sample::kToggle, sample::kValue});
  ui.apply().ok();
  EXPECT_EQ(f.run(list), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "shown again after Apply";
  EXPECT_EQ(count_kind(shown(), MT_KIND_APPLY_HOOK), 1);
  // Exactly one element, the dialog itself: the Apply fired the hook once and the OK that followed
  // did not fire it.
  EXPECT_EQ(g_applied, std::vector<void*>{d()});

  // Not listed: no hook.
  auto plain = sample::ids({sample::kValue});
  ui.ok();
  f.run(plain);
  EXPECT_EQ(count_kind(ui.dialogs().back(), MT_KIND_APPLY_HOOK), 0);

  // Taken back: the item is listed and no hook is added.
  UI_CSTD_register_apply_hook(sample::kToggle, nullptr);
  EXPECT_EQ(UI_CSTD_ask_apply_hook(sample::kToggle), nullptr);
  ui.apply().ok();
  f.run(list);
  EXPECT_EQ(count_kind(ui.dialogs().back(), MT_KIND_APPLY_HOOK), 0);
  // The second Apply found no hook, so the count is still the one from the first run.
  EXPECT_EQ(g_applied.size(), 1u);
}

TEST_F(RunLoop, PictureLayoutWhenPicturesAreShown) {
  auto list = sample::ids({sample::kValue, UI_CSTD_ITEM_PICTURE});
  ui.ok();
  f.run(list);
  EXPECT_EQ(shown().layout_mode, 6);
  EXPECT_EQ(shown().picture_placement, 0);

  // Changed between two runs of the same list, so the setting has to be read for each run and not
  // once per dialog. The layout then drops from 6 to the plain 3.
  host::set_customer_default("dialog_show_pics", 0);
  ui.ok();
  f.run(list);
  EXPECT_EQ(shown(1).layout_mode, 3);
  EXPECT_EQ(shown(1).picture_placement, -1);
}

TEST_F(RunLoop, McsItemSetsTheGeometryFeedbackFlag) {
  auto list = sample::ids({UI_PARAM_ITEM_MCS, sample::kValue});
  ui.ok();
  f.run(list);
  // The geometry flag is added to the standard flags and does not replace them.
  EXPECT_EQ(shown().flags, MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK);
}

// The header reports through the out parameter, while its return value is the next free entry
// index as usual. Any answer other than OK is meant to end the run.
int header_refuses(UI_CSTD_s*, MT_item_s*, int index, int* answer) {
  *answer = MT_ANSWER_BACK;
  return index;
}

TEST_F(RunLoop, HeaderThatDoesNotAnswerOkEndsTheRunBeforeShowing) {
  // Static, because the dialog keeps a pointer to this table and the table must outlive it. It
  // starts from the sample's entries, and slot 80 is then overridden when begin_class_setup says
  // the table is still to be filled.
  static UI_CSTD_descriptor_s table;
  if (begin_class_setup(table, sample::descriptor()->entries, UI_CSTD_kEntries, 9001))
    set_descriptor_entry<80>(table.entries, header_refuses);
  d()->descriptor = table.entries;
  auto list = sample::ids({sample::kValue});
  // No action is queued, since the header's answer is passed on before anything is shown.
  EXPECT_EQ(f.run(list), MT_ANSWER_BACK);
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_EQ(d()->items, nullptr);
}

TEST_F(RunLoop, RebuildRunsTheOwnListAgain) {
  f.model.list = sample::ids({sample::kValue, sample::kAction});
  f.model.rebuild_on_activate = true;
  f.model.rebuilds_left = 1;
  ui.press("Action").ok();
  // Slot 51 takes no list from the caller: it asks the model for one, which is why the model is
  // given its list above.
  EXPECT_EQ(UI_CSTD_entry<51>(d())(d(), "Sample", "Cue", nullptr), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), 2u);
  // Asked for once at the start and once more for the rebuild after the activation; running the
  // old list again would leave the count at 1.
  EXPECT_EQ(std::count(f.model.calls.begin(), f.model.calls.end(), "list"), 2);
  EXPECT_EQ(f.model.activations, 1);
}

TEST_F(RunLoop, ScriptErrorsInsideTheShowAreRaisedAsHostErrorsAndCleanUp) {
  auto list = sample::ids({sample::kValue});
  // Names an entry that the dialog does not have, so the script itself fails in the middle of the
  // show. The error must reach the caller as host::Error, with the help context already popped.
  ui.set("No Such Entry", "1");
  EXPECT_THROW(f.run(list), host::Error);
  EXPECT_TRUE(host::help_stack().empty());
}

// ---- simple and display-only dialogs --------------------------------------------

TEST_F(RunLoop, SimpleDialogReloadsAfterOkAndHasNoDialogLevelEntries) {
  auto list = sample::ids({sample::kValue});
  ui.set("Value", "5").ok();
  EXPECT_EQ(UI_CSTD_entry<64>(d())(d(), list.data(), 1, nullptr, "Simple", "Cue", nullptr), MT_ANSWER_OK);
  // Only the listed item appears. The run loop would have added its set-up and OK hooks behind it.
  EXPECT_THAT(shown().kinds(), ElementsAre(MT_KIND_INTEGER));
  // Unlike the run loop, the simple dialog loads once more after storing, so its entries match the
  // model again when it returns.
  EXPECT_THAT(f.model.calls, ElementsAre("load 9001", "store 9001", "load 9001"));
}

TEST_F(RunLoop, SimpleDialogLongerThanItsEntriesIsRefused) {
  auto list = sample::items({{sample::kLabels, "60"}, {sample::kLabels, "60"}});
  EXPECT_THROW(UI_CSTD_entry<64>(d())(d(), list.data(), 2, nullptr, "Simple", "Cue", nullptr), host::Error);
  ASSERT_EQ(ui.messages().size(), 1u);
  // 60 + 60 = 120: the count goes on to the end of the list and does not stop at the limit.
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Total number of dialog items 120", "exceeds the maximum 100"));
}

TEST_F(RunLoop, DisplayOnlyDialogMakesInputsInsensitive) {
  // A value other than 0 in the model, so that the 0 shown below proves that no load took place.
  f.model.values[sample::kValue] = 4;
  auto list = sample::ids({sample::kValue, sample::kToggle});
  // The display-only dialog is left with Cancel here; the next test shows that an OK raises an
  // error.
  ui.cancel();
  EXPECT_EQ(UI_CSTD_entry<52>(d())(d(), list.data(), 2), MT_ANSWER_CANCEL);
  const auto& r = shown();
  EXPECT_EQ(r.title, " ");
  EXPECT_FALSE(r.shown("Value")->sensitive);
  EXPECT_FALSE(r.shown("Toggle")->sensitive);
  EXPECT_EQ(r.shown("Value")->value, "0") << "display-only dialogs load no values";
  EXPECT_EQ(d()->items, nullptr);
}

TEST_F(RunLoop, DisplayOnlyDialogRefusesOkAndSetting) {
  auto list = sample::ids({sample::kValue});
  ui.ok();
  // An OK during a display-only show ends in host::Error and not in an answer.
  EXPECT_THROW(UI_CSTD_entry<52>(d())(d(), list.data(), 1), host::Error);
}

TEST_F(RunLoop, DisplayOnlyDialogTooLongAnswersTheSizeErrorDialog) {
  auto list = sample::items({{sample::kLabels, "100"}, {sample::kValue, ""}});
  // 100 labels and one value exceed the 100 entries allowed. The answer is OK although no dialog
  // came up, so a caller cannot conclude from it that the list was shown.
  EXPECT_EQ(UI_CSTD_entry<52>(d())(d(), list.data(), 2), MT_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Dialog Size Error");
}

}  // namespace
