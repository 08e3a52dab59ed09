// The operation dialog class: its table, labels and item dispatch, the
// hooks around a run (unlink warning, display refresh, storing before OK,
// end and error clean-up, after OK), the parameter check and the id-array
// copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/ring.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_items.hpp"

namespace oper_class_test {
namespace {

using oper_testing::OperDialogTest;
using host::cam::operation_calls;

// Filters the recorded calls by kind and turns each into "tag:code", for example "57:3" for object
// 57 and code 3, so that order, object and argument are compared in one step.
std::vector<std::string> calls_of(const std::vector<host::cam::OperationCall>& calls, const std::string& what) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.what == what) out.push_back(std::to_string(c.tag) + ":" + std::to_string(c.code));
  return out;
}

// ---- the class table -------------------------------------------------------------

TEST(UiOperClass, TableCopiesParameterClassAndWritesItsOwn) {
  // The table is filled by this call, so it comes before the entries are read.
  UI_OPER_init_class();
  const DescriptorWord* t = UI_OPER_ask_descriptor()->entries;
  const DescriptorWord* param = UI_PARAM_ask_descriptor()->entries;
  EXPECT_EQ(t[0].class_number, UI_OPER_kClassNumber);
  EXPECT_TRUE(UI_OPER_ask_descriptor()->initialised);
  // Kept from the parameter class.
  for (int entry : {1, 2, 51, 55, 113, 114, 115, 116, 117, 118})
    EXPECT_EQ(t[entry].operation, param[entry].operation) << entry;
  // Written by this class.
  for (int entry : {26, 54, 62, 65, 80, 81, 82, 83, 84, 85, 86, 88, 89, 90, 119})
    EXPECT_NE(t[entry].operation, param[entry].operation) << entry;
  // These entries must be filled, while 120, 122 and 123 on the next line must stay null; code
  // that calls through the table cannot count on those three being there.
  for (int entry : {121, 125, 126, 129}) EXPECT_NE(t[entry].operation, nullptr) << entry;
  for (int entry : {120, 122, 123}) EXPECT_EQ(t[entry].operation, nullptr) << entry;
  EXPECT_EQ(descriptor_entry<54>(t)(nullptr), nullptr);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. Entry 125 answers -3 even without a dialog.
  EXPECT_EQ((descriptor_entry<125, UI_OPER_class_entries>(t)(nullptr)), -3);
  // A second set-up changes nothing.
  UI_OPER_init_class();
  EXPECT_EQ(UI_OPER_ask_descriptor()->entries[62].operation, t[62].operation);
}

// A sub-dialog in a pool of its own (the items' sub-dialogs: hole geometry,
// cycles, resequencing, wire-EDM custom data) is an object of the caller's
// class: of an operation dialog, an operation dialog over the same
// operation, with nothing of the caller's run.
TEST_F(OperDialogTest, ASubDialogOfAnOperationDialogIsAnOperationDialog) {
  CMEM_pool_s* pool = CMEM_private_create_pool("caller", 1024);
  auto* caller = UI_CSTD_new_instance<UI_OPER_s>(pool, UI_OPER_ask_descriptor()->entries, __FILE__, __LINE__);
  // The caller gets one field that the sub-dialog should take over (notify_after_ok) and one that
  // belongs to its own run (generated_in_dialog), so the checks below can tell copying from
  // starting afresh.
  caller->param.param = caller->operation = o.cavity_mill;
  caller->param.notify_after_ok = 1;
  caller->generated_in_dialog = 1;
  {
    UI_PARAM_PoolDialog sub(&caller->param, "sub-dialog");
    ASSERT_NE(sub.dialog(), nullptr);
    // The same table as the caller's, which is what makes the sub-dialog an operation dialog and
    // the UI_OPER_of conversion below valid.
    EXPECT_EQ(sub.dialog()->head.descriptor, caller->param.head.descriptor);
    // A pool apart from the caller's, so ending the sub-dialog at the closing brace does not touch
    // the caller's memory.
    EXPECT_NE(sub.dialog()->head.pool, pool);
    const UI_OPER_s* made = UI_OPER_of(&sub.dialog()->head);
    EXPECT_EQ(made->operation, o.cavity_mill);
    EXPECT_EQ(made->param.param, o.cavity_mill);
    EXPECT_EQ(made->param.notify_after_ok, 1);
    EXPECT_EQ(made->generated_in_dialog, 0) << "a run of its own";
    EXPECT_EQ(made->param.head.items, nullptr);
  }
  // A plain parameter dialog makes a parameter dialog.
  auto* plain = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  // Made from the parameter class's table and never converted to UI_OPER_s: the record is the
  // smaller type, and the sub-dialog has to follow the caller's table here as well.
  plain->param = o.cavity_mill;
  UI_PARAM_PoolDialog sub(plain, "plain sub-dialog");
  ASSERT_NE(sub.dialog(), nullptr);
  EXPECT_EQ(sub.dialog()->head.descriptor, plain->head.descriptor);
  EXPECT_EQ(sub.dialog()->param, o.cavity_mill);
  // Destroyed by hand, because the destructor would otherwise run at the end of the test, after
  // the pool holding its caller was deleted.
  sub.destroy();
  CMEM_private_delete_pool(pool);
}

TEST(UiOperClass, LabelsOfTheOperationItems) {
  const struct {
    int id;
    const char* label;
  } cases[] = {{2001, "Feed Rates"},       {2002, "Machine Control"},
               {2009, "Start Events"},     {2010, "End Events"},
               {2011, "Cut Feed"},         {2012, "Rapid Feed"},
               {2013, "Engage Feed"},      {2014, "Cutter Compensation"},
               {2015, "Cutcom Parameters"}, {2016, "Avoidance Geometry"},
               {2018, "Cutcom Register"},  {2019, "Cutcom Plane"},
               {2020, "Feeds and Speeds"}, {2021, "Edit Path Display"},
               {2022, "Path Options"},     {2023, "Tool Path Label"},
               {2024, "Group Editing - Tool, Geometry, Method"},
               {2025, "Tool Change"},      {2026, "Reference Tool"},
               {2027, "Set Machining Data"}, {2028, "Select Program Group"},
               {2029, "Select Method Group"}, {2030, "Select Tool Group"},
               {2031, "Select Geometry Group"}, {2032, "Non-Cutting Moves"},
               {2034, "Animation"},        {2036, "Tool Display Options"},
               {3021, "Motion Output Type"}, {4126, "Tool Path Parameters"},
               {4127, "Tool Path Action"}, {4201, "Drive Point"}};
  // Guards the table of cases itself: a row lost in editing would otherwise go unnoticed.
  EXPECT_EQ(std::size(cases), 31u);
  auto label = descriptor_entry<62>(UI_OPER_ask_descriptor()->entries);
  for (const auto& c : cases) {
    // Prefilled so that a label function that writes nothing is told apart from one that writes a
    // wrong text.
    char buffer[133] = "untouched";
    // The lookup is called with a null dialog, so it has to depend on the id alone for these
    // items.
    label(nullptr, c.id, buffer);
    EXPECT_STREQ(buffer, c.label) << c.id;
  }
  // Ids without a label here answer what the parameter class answers.
  auto param_label = descriptor_entry<62>(UI_PARAM_ask_descriptor()->entries);
  // Both buffers start out the same, so the comparison also holds where neither function writes a
  // label for the id.
  for (int id : {2003, 2005, 2008, 2017, 2033, 2035, 4001}) {
    char mine[133] = "untouched";
    char theirs[133] = "untouched";
    label(nullptr, id, mine);
    param_label(nullptr, id, theirs);
    EXPECT_STREQ(mine, theirs) << id;
  }
}

TEST(UiOperClass, CopyOfAnItemIdArray) {
  const int ids[] = {2001, 4127, 2024, 4127, 2010};
  // Only the first match is dropped. Removing 4127 from 2001, 4127, 2024, 4127, 2010 skips
  // position 1, keeps the one at position 3 and closes the gap, giving four ids.
  const struct {
    int remove;
    std::vector<int> expected;
  } cases[] = {
      {4127, {2001, 2024, 4127, 2010}},          // a second occurrence stays
      {2001, {4127, 2024, 4127, 2010}},          // the first entry
      {2010, {2001, 4127, 2024, 4127}},          // the last entry
      {9999, {2001, 4127, 2024, 4127, 2010}},    // absent: everything, full count
  };
  for (const auto& c : cases) {
    // Five places, as many as the input, because an absent id copies the whole array. The -1
    // values make a place that was not written visible.
    int out[5] = {-1, -1, -1, -1, -1};
    int count = -1;
    UI_OPER_copy_ci_array(ids, 5, c.remove, out, &count);
    // Asserted before the vector is built, as that reads count elements from out.
    ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.remove;
    EXPECT_EQ(std::vector<int>(out, out + count), c.expected) << c.remove;
  }
}

// ---- dispatch and single entries ----------------------------------------------------

TEST_F(OperDialogTest, DispatchMarksCreatesAndFeedsAndSpeedsBuildsNothing) {
  open(o.cavity_mill);
  auto entries = UI_OPER_ask_descriptor()->entries;
  // The custom items below keep pointers into this array, so it has to live as long as they do.
  CAM_item_id_s ids[3]{};
  UI_CSTD_set_item_id(&ids[0], 2001, "");
  UI_CSTD_set_item_id(&ids[1], 2020, "");
  UI_CSTD_set_item_id(&ids[2], 2024, "");
  UI_CSTD_custom_item_s feeds{&ids[0], -939, -939, nullptr, 0, 0};
  UI_CSTD_custom_item_s speeds{&ids[1], -939, -939, nullptr, 0, 0};
  UI_CSTD_custom_item_s group{&ids[2], -939, -939, nullptr, 0, 0};

  // Entry 82 creates an item's private data. For Feed Rates that is an int starting at 0, and the
  // item is marked as created.
  feeds.data = descriptor_entry<82>(entries)(head(), &feeds);
  ASSERT_NE(feeds.data, nullptr);
  EXPECT_EQ(*static_cast<int*>(feeds.data), 0);
  EXPECT_EQ(feeds.created, 1);

  // Feeds and Speeds gets no data, so the entries called with it afterwards have to cope with a
  // null data pointer.
  EXPECT_EQ(descriptor_entry<82>(entries)(head(), &speeds), nullptr);
  MT_item_s built[4];
  // The position goes in as 2 and comes back as 2: nothing was added to the built items, so the
  // next item would take the same place.
  EXPECT_EQ(descriptor_entry<85>(entries)(head(), built, &speeds, 2), 2);
  EXPECT_EQ(descriptor_entry<86>(entries)(head(), &speeds, 2), 0);

  // Group Editing gets a record of its own, which starts without a temporary tool dialog; one is
  // attached later in a run, as the last test does.
  group.data = descriptor_entry<82>(entries)(head(), &group);
  ASSERT_NE(group.data, nullptr);
  EXPECT_EQ(static_cast<UI_OPER_ci_group_edit_data_s*>(group.data)->tool_dialog, nullptr);
  EXPECT_EQ(descriptor_entry<83>(entries)(head(), &group), 1);
  EXPECT_EQ(descriptor_entry<84>(entries)(head(), &group), 1);
}

TEST_F(OperDialogTest, ToolSelectionIsTheWrongFunctionHere) {
  open(o.cavity_mill);
  try {
    // The argument 77 is the caller's line number, and it has to come back in the error so that
    // the report points at the caller and not at this function.
    descriptor_entry<121, UI_OPER_class_entries>(UI_OPER_ask_descriptor()->entries)(head(), 77);
    FAIL() << "entry 121 returned";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.message(), "Using wrong function to select a tool");
    EXPECT_EQ(error.line(), 77);
  }
}

TEST_F(OperDialogTest, ReplayFiltersNeedAnOperation) {
  open(nullptr);
  // The smart pointer owns the list, so it is released even when an assertion leaves the test
  // early.
  host::RingPtr list(RING_create_private(__FILE__, __LINE__));
  auto add_filters = descriptor_entry<126, UI_OPER_class_entries>(UI_OPER_ask_descriptor()->entries);
  add_filters(head(), list.get());
  // Without an operation the entry writes to the log and returns without asking for filters; it
  // does not raise.
  EXPECT_TRUE(calls_of(operation_calls(), "replay filters").empty());
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_NE(ctx().log().back().find("Missing OPR"), std::string::npos) << ctx().log().back();

  // Setting the dialog's own operation is enough for the same table entry to pass the request on,
  // with the same list.
  dialog->operation = o.cavity_mill;
  add_filters(head(), list.get());
  EXPECT_EQ(calls_of(operation_calls(), "replay filters"),
            std::vector<std::string>{std::to_string(o.cavity_mill->GetTag()) + ":0"});
}

TEST_F(OperDialogTest, ParameterCheckAnswersAndClearsTheErrorCode) {
  open(o.cavity_mill);
  auto check = descriptor_entry<129, UI_OPER_class_entries>(UI_OPER_ask_descriptor()->entries);
  // A code left by someone else. A passing check has to reset it to 0, and the recorded file shows
  // that the reset came from this class.
  UC_set_error_code(1234, "elsewhere");
  EXPECT_EQ(check(head()), 1);
  EXPECT_EQ(UC_ask_error_code(), 0);
  EXPECT_NE(UC_ask_error_code_file().find("ui_oper"), std::string::npos);

  // A refused check stops the generation and leaves the code alone; its
  // message went through the class's message function.
  o.cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 0.0);
  UC_set_error_code(1234, "elsewhere");
  ui.answer("OK");
  EXPECT_EQ(check(head()), 0);
  EXPECT_EQ(UC_ask_error_code(), 1234);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Operation Parameter Error");
}

// ---- hooks of a run ----------------------------------------------------------------

TEST_F(OperDialogTest, UnlinkWarningOnlyForSharedOperationsWithThePreference) {
  const struct {
    bool linked;
    int preference;
    const char* answer;  // nullptr: no warning
    bool unlinked;
  } cases[] = {
      {false, 1, nullptr, false},
      {true, 0, nullptr, false},
      {true, 1, "Cancel", false},
      {true, 1, "OK", true},
  };
  // Links two operations, so both count 2 instances. The cases without a link use the drilling
  // operation, which counts 1.
  OPR_link_instances({o.cavity_mill, o.floor_finish});
  for (const auto& c : cases) {
    PARAM* operation = c.linked ? o.cavity_mill : o.drilling;
    CP_set_if_unlink_instance(c.preference);
    const std::size_t messages = ui.messages().size();
    const std::size_t dialogs = ui.dialogs().size();
    open(operation, ids({1001}));
    // Queued before the cancel, since the warning comes up before the dialog does. Cancel in the
    // warning keeps the link but still opens the dialog.
    if (c.answer) ui.answer(c.answer);
    ui.cancel();
    edit();
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
    ASSERT_EQ(ui.messages().size(), messages + (c.answer ? 1 : 0)) << c.preference << c.linked;
    EXPECT_EQ(ui.dialogs().size(), dialogs + 1) << "the dialog opens in every case";
    if (c.answer) {
      const host::MessageRecord& warning = ui.messages().back();
      EXPECT_EQ(warning.title, "Unlink Warning");
      EXPECT_EQ(warning.lines, std::vector<std::string>{"CAVITY_MILL instance will be unlinked"});
      EXPECT_EQ(warning.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    }
    // Two instances remain only when the operation was linked and the warning was not answered
    // with OK: 1, 2, 2 and 1 over the four cases.
    EXPECT_EQ(OPR_ask_instance_count(operation), c.linked && !c.unlinked ? 2 : 1) << c.answer;
    // The OK case has to stay last, because the link it removes is shared by the cases before it.
    if (c.unlinked) break;  // the link is gone for good
  }
}

TEST_F(OperDialogTest, StartStoresTheOperationTypeAndBeforeShowClearsTheMenuWord) {
  open(o.drilling, ids({1001}));
  // Values the hooks must replace: -1 is overwritten with the operation's type at the start, and
  // the two menu flags are cleared before the dialog is shown.
  globap().operation_type = -1;
  globat().back = 1;
  globat().cancel = 1;
  int back_at_show = -1;
  int type_at_show = -1;
  // Sampled while the dialog is up, as the values after edit() would not show when they were set.
  // The flags were both 1, so a sum of 0 means both were cleared.
  ui.run("while the dialog is up", [&] {
    back_at_show = globat().back + globat().cancel;
    type_at_show = globap().operation_type;
  });
  ui.cancel();
  edit();
  EXPECT_EQ(back_at_show, 0);
  EXPECT_EQ(type_at_show, OPR_ask_type(o.drilling));
}

TEST_F(OperDialogTest, RefreshCallbackConsumesItsFlag) {
  open(o.cavity_mill, ids({1001}));
  int drawn_while_shown = -1;
  ui.run("while the dialog is up", [&] {
    // Cleared inside the callback, so that calls made while the dialog was starting do not enter
    // the count.
    host::cam::clear_operation_calls();
    DSS_REFRSH_refresh_display();  // nothing pending
    // Of the three refreshes just the middle one draws: the first finds the flag unset and the
    // last finds it already used up. One draw gives three requests, two for the operation and one
    // for the geometry.
    dialog->refresh_pending = 1;
    DSS_REFRSH_refresh_display();
    DSS_REFRSH_refresh_display();  // consumed already
    drawn_while_shown = static_cast<int>(operation_calls().size());
  });
  ui.cancel();
  edit();
  const std::string op = std::to_string(o.cavity_mill->GetTag()) + ":3";
  const std::string geometry = std::to_string(o.workpiece->GetTag()) + ":3";
  EXPECT_EQ(drawn_while_shown, 3);
  EXPECT_EQ(calls_of(operation_calls(), "display"), (std::vector<std::string>{op, op, geometry}));
  EXPECT_EQ(dialog->refresh_pending, 0);
  // The run is over: the callback is gone.
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
}

TEST_F(OperDialogTest, RefreshCallbackErrorsGoToTheOperationsHandler) {
  constexpr int kCode = 4711;
  // Makes the operation's display requests fail with this code. Whether the refresh then goes on
  // depends on the handler, which accepts the code in this test and not in the next.
  host::cam::fail_display_requests(o.cavity_mill, kCode);
  // Accepted by the handler: reported, the refresh goes on.
  host::cam::set_handled_error(o.cavity_mill, kCode);
  open(o.cavity_mill, ids({1001}));
  bool raised = false;
  ui.run("while the dialog is up", [&] {
    // Caught inside the callback, so an exception is noted here and does not pass through the
    // running dialog.
    dialog->refresh_pending = 1;
    try {
      DSS_REFRSH_refresh_display();
    } catch (const host::Error&) {
      raised = true;
    }
  });
  ui.cancel();
  edit();
  EXPECT_FALSE(raised);
  // One entry although the refresh makes more than one request, so the error reached the handler a
  // single time.
  EXPECT_EQ(calls_of(operation_calls(), "handle error").size(), 1u);
}

TEST_F(OperDialogTest, RefreshCallbackRaisesWhatTheHandlerRefuses) {
  constexpr int kCode = 4712;
  host::cam::fail_display_requests(o.cavity_mill, kCode);
  open(o.cavity_mill, ids({1001}));
  int code = 0;
  ui.run("while the dialog is up", [&] {
    dialog->refresh_pending = 1;
    try {
      DSS_REFRSH_refresh_display();
    } catch (const host::Error& error) {
      // The original code must arrive unchanged; 0 would mean that nothing was raised.
      code = error.code();
    }
  });
  ui.cancel();
  edit();
  EXPECT_EQ(code, kCode);
}

TEST_F(OperDialogTest, RefusedValueKeepsTheDialogOpen) {
  open(o.cavity_mill, ids({oper_testing::kCountItem}));
  state.count = 4;
  // The first OK finds -1, is refused and leaves the dialog open; the second stores 6. That is one
  // dialog with one refusal, not two dialogs.
  ui.set("Count", "-1").ok().set("Count", "6").ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].refusals, 1);
  EXPECT_EQ(state.count, 6);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages()[0].title, "Input Error");

  // Cancel ends without storing.
  UI_CSTD_entry<2>(head())(head());
  // A new dialog on the same state, which holds 6 by now. The 9 typed before Cancel must not reach
  // it.
  open(o.cavity_mill, ids({oper_testing::kCountItem}));
  ui.set("Count", "9").cancel();
  edit();
  EXPECT_EQ(state.count, 6);
}

TEST_F(OperDialogTest, ErrorCleansUpOnceAndEndAfterErrorDoesNotAgain) {
  open(o.cavity_mill);
  auto table = UI_OPER_ask_descriptor()->entries;
  int answer = 0;
  MT_item_s entries[4];
  // Runs the start hook by hand, without a dialog loop. It registers the refresh callback that the
  // clean-up has to remove.
  descriptor_entry<80>(table)(head(), entries, 0, &answer);
  ASSERT_EQ(DISP_ask_refresh_callback_count(), 1);
  host::geom::clear_display_log();

  // Called twice on purpose. The clean-up happens once, as closed is set by the first call, so
  // there is one refresh; the operation's error handler is asked on both calls.
  descriptor_entry<88>(table)(head(), 99);
  descriptor_entry<88>(table)(head(), 99);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 1);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
  EXPECT_EQ(dialog->closed, 1);
  EXPECT_EQ(calls_of(operation_calls(), "handle error").size(), 2u);
}

// ---- after OK ---------------------------------------------------------------------

TEST_F(OperDialogTest, AfterOkRegeneratesInstancesOrMarksThePath) {
  // Regeneration needs a path, the preference and a generation made in this dialog; each of the
  // first three rows but the first lacks one of these. Without a path the status is marked
  // instead, whatever the other two say.
  const struct {
    bool has_path;
    int preference;
    bool generated;
    bool regenerates;
    bool marked;
  } cases[] = {
      {true, 1, true, true, false},
      {true, 0, true, false, false},
      {true, 1, false, false, false},
      {false, 1, true, false, true},
  };
  for (const auto& c : cases) {
    host::cam::clear_operation_calls();
    OPR_edit_path_state(o.cavity_mill).has_path = c.has_path;
    CP_set_if_generate_instance(c.preference);
    open(o.cavity_mill, ids({1001}));
    // Set after open(), which makes a new dialog for the case, and before the run, since the hook
    // after OK reads it.
    dialog->generated_in_dialog = c.generated;
    ui.ok();
    EXPECT_EQ(edit(), MT_ANSWER_OK);
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
    const std::string tag = std::to_string(o.cavity_mill->GetTag());
    EXPECT_EQ(calls_of(operation_calls(), "regenerate instances").size(), c.regenerates ? 1u : 0u) << c.has_path;
    // The mark is recorded as the operation's tag with code 2; in the other cases the list has to
    // be empty.
    EXPECT_EQ(calls_of(operation_calls(), "path status"),
              c.marked ? std::vector<std::string>{tag + ":2"} : std::vector<std::string>{})
        << c.has_path;
  }
}

}  // namespace
}  // namespace oper_class_test

// ---- end of a run: the navigator's trees -------------------------------------------

#include "navigator/navigator_fixture.hpp"

namespace oper_class_test {
namespace {

// Fixture for the end hook on top of the navigator's trees. It calls the hook directly with a
// made-up item, so no dialog has to be run to report a parent change.
class OperEndTest : public navigator_testing::NavigatorTest {
 protected:
  // Ends a dialog that a test left in the member; end_with() clears the pointer itself, so the
  // dialog is not ended twice.
  ~OperEndTest() override {
    if (dialog) UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
  }
  // Runs the end hook with a Group Editing item whose data says what changed.
  void end_with(const UI_OPER_ci_group_edit_data_s& changes) {
    dialog = oper_testing::make_dialog<UI_OPER_s>(UI_OPER_ask_descriptor()->entries, objects().cavity_mill);
    UI_CSTD_s* head = &dialog->param.head;
    CAM_item_id_s id{};
    UI_CSTD_set_item_id(&id, UI_OPER_ITEM_GROUP_EDITING, "");
    // A copy, because the item holds a pointer to data the hook may change, as it does when it
    // clears tool_dialog.
    UI_OPER_ci_group_edit_data_s data = changes;
    UI_CSTD_custom_item_s item{&id, 0, 0, &data, 0, 0};
    head->items = &item;
    head->item_count = 1;
    // Entry 65 is the end hook. It finds the item through the head's list by its id, so the list
    // has to be in place before the call.
    UI_CSTD_entry<65>(head)(head, MT_ANSWER_OK);
    // The list points to locals of this function, so it is detached before entry 2 ends the
    // dialog.
    head->items = nullptr;
    head->item_count = 0;
    UI_CSTD_entry<2>(head)(head);
    dialog = nullptr;
  }
  // Text of column 0 in the object's row, which is what the tree displays and may lag behind the
  // object's name.
  std::string shown(int view, const PARAM* object) { return TL_ask_cell_text(list(view), row(view, object), 0); }

  UI_OPER_s* dialog = nullptr;
};

TEST_F(OperEndTest, TreesRefreshedOnlyAfterAParentChange) {
  using Flag = unsigned char UI_OPER_ci_group_edit_data_s::*;
  // A pointer to the flag to set, so the table names the field directly and null can stand for no
  // change.
  const struct {
    Flag changed;  // null: nothing changed
    bool refreshed;
  } cases[] = {
      {&UI_OPER_ci_group_edit_data_s::reference_tool_changed, false},
      {nullptr, false},
      {&UI_OPER_ci_group_edit_data_s::tool_changed, true},
      {&UI_OPER_ci_group_edit_data_s::program_changed, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    const std::string before = shown(CAM_VIEW_PROGRAM, objects().cavity_mill);
    const std::string renamed = "RENAMED_" + std::to_string(++round);
    objects().cavity_mill->set_name(renamed);
    // Makes the stale text certain first; without it, a later match with the new name would not
    // prove that the end hook refreshed the tree.
    ASSERT_EQ(shown(CAM_VIEW_PROGRAM, objects().cavity_mill), before) << "a rename alone refreshes nothing";
    // A known start value: a refresh leaves CAM_VIEW_METHOD here, and an untouched
    // CAM_VIEW_GEOMETRY means that no refresh ran.
    ont->view = CAM_VIEW_GEOMETRY;
    UI_OPER_ci_group_edit_data_s changes{};
    if (c.changed) changes.*c.changed = 1;
    end_with(changes);
    // The shown (program order) view is rebuilt; hidden views are only marked.
    EXPECT_EQ(shown(CAM_VIEW_PROGRAM, objects().cavity_mill), c.refreshed ? renamed : before) << round;
    EXPECT_EQ(ont->view, c.refreshed ? CAM_VIEW_METHOD : CAM_VIEW_GEOMETRY) << round;
    // Without a refresh the tree still shows the old name, so the object gets it back and both
    // agree for the next round. After a refresh the new name stays: round 3 leaves RENAMED_3,
    // which round 4 reads as its starting text.
    if (!c.refreshed) objects().cavity_mill->set_name(before);
  }
}

TEST_F(OperEndTest, EndRefreshesThePendingDisplayAndDestroysTheTemporaryToolDialog) {
  dialog = oper_testing::make_dialog<UI_OPER_s>(UI_OPER_ask_descriptor()->entries, objects().cavity_mill);
  UI_CSTD_s* head = &dialog->param.head;
  int answer = 0;
  MT_item_s entries[2];
  // The start hook registers the refresh callback, which the last check expects to be gone.
  UI_CSTD_entry<80>(head)(head, entries, 0, &answer);
  // A second dialog, on the tool, handed over through the item's data. The end hook takes over
  // ending it, so the test keeps no duty to close it.
  UI_OPER_s* tool = oper_testing::make_dialog<UI_OPER_s>(UI_OPER_ask_descriptor()->entries, objects().mill_d12);
  CAM_item_id_s id{};
  UI_CSTD_set_item_id(&id, UI_OPER_ITEM_GROUP_EDITING, "");
  UI_OPER_ci_group_edit_data_s data{};
  data.tool_dialog = &tool->param.head;
  data.tool_shown = 1;
  UI_CSTD_custom_item_s item{&id, 0, 0, &data, 0, 0};
  head->items = &item;
  head->item_count = 1;
  dialog->refresh_pending = 1;
  // Cleared after both dialogs are set up, so the single refresh counted below comes from the end
  // hook, which settles the pending one.
  host::geom::clear_display_log();
  UI_CSTD_entry<65>(head)(head, MT_ANSWER_OK);
  // Detached because the fixture's destructor ends this dialog after the local item and its data
  // are gone.
  head->items = nullptr;
  head->item_count = 0;
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 1);
  EXPECT_EQ(data.tool_dialog, nullptr);  // destroyed with its pool (the leak check would tell otherwise)
  EXPECT_EQ(dialog->closed, 1);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
}

}  // namespace
}  // namespace oper_class_test
