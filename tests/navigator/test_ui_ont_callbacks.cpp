// The navigator's callback table: registration, sensitivities, and runs of
// an entry with the handle set up for the callback and put back after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "host/callback.hpp"
#include "host/toolkit/menubar.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;

// What a callback saw of the handle while it ran.
struct Seen {
  int calls = 0;
  // The numbers start at -1 so that a callback that never ran can be told from one that was given
  // a zero.
  int reason = -1;
  int value = -1;
  int record_reason = -1;
  void* client_data = nullptr;
  bool modal = false;
  bool bracket = false;
  UI_ONT_callback_fn selection_hook = nullptr;
  // This and the next field go the other way: the test sets them to tell the callback what to
  // answer or whether to throw.
  int answer = 0;
  bool throws = false;
};
// A callback is a plain function that receives just the handle, so it finds the record of the
// running test through this pointer.
Seen* g_seen = nullptr;

// Copies the state of the handle into the record at the moment of the call, because the run puts
// the handle back before the test can look at it.
int observe(UI_ONT_s* ont) {
  Seen& s = *g_seen;
  ++s.calls;
  s.reason = ont->reason;
  s.client_data = ont->client_data;
  // Without a callback record both fields read -1, which keeps a missing record apart from one
  // that holds zeros.
  s.value = ont->callback_struct ? ont->callback_struct->value : -1;
  s.record_reason = ont->callback_struct ? ont->callback_struct->reason : -1;
  s.modal = UI_ONT_is_cam_da2_open(ont);
  s.bracket = smUIinState(SM_UI_STATE_EXCEPTION);
  s.selection_hook = ont->app->AskCBFunction(UI_ONT_CB_SELECTION);
  // Thrown after everything is recorded, so a test can still check what the callback saw when it
  // fails.
  if (s.throws) throw std::runtime_error("the command failed");
  return s.answer;
}

// Registered for its address: the test compares which function stands in the entry and does not
// need its answer.
int selection_hook(UI_ONT_s*) { return 0; }

class CallbackTest : public NavigatorTest {
 protected:
  CallbackTest() { g_seen = &seen; }
  // The record is a member and goes with the fixture, so the global pointer must not outlive it.
  ~CallbackTest() override { g_seen = nullptr; }
  // Wraps one entry into the arrays that registration expects. The assertion inside ends this
  // helper but not the test that called it.
  void Register(int index, void* data) {
    UI_ONT_callback_fn functions[] = {observe};
    UI_ONT_app_types_cb_t indices[] = {static_cast<UI_ONT_app_types_cb_t>(index)};
    void* client[] = {data};
    ASSERT_EQ(UI_ONT_register_callback(ont, functions, indices, client, 1), 0);
  }
  Seen seen;
  int own_data = 0;
};

TEST_F(CallbackTest, IndicesOutsideTheTableAreSkippedAndANullClientDataArrayRegistersNullData) {
  // One valid index is followed by two outside the table. The call still answers 0, and the valid
  // one is registered.
  UI_ONT_callback_fn functions[] = {observe, observe, observe};
  UI_ONT_app_types_cb_t indices[] = {UI_ONT_CB_EDIT, static_cast<UI_ONT_app_types_cb_t>(80),
                                     static_cast<UI_ONT_app_types_cb_t>(-1)};
  void* client[] = {&own_data, &own_data, &own_data};
  EXPECT_EQ(UI_ONT_register_callback(ont, functions, indices, client, 3), 0);
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_EDIT), &observe);
  EXPECT_EQ(app->AskCBClientData(UI_ONT_CB_EDIT), &own_data);
  // Looks through the rest of the table, so an index outside it cannot have landed in some other
  // entry.
  for (int index = 0; index < UI_ONT_kCallbacks; ++index)
    if (index != UI_ONT_CB_EDIT) { EXPECT_EQ(app->AskCBFunction(index), nullptr) << index; }
  // Without client data the entry gets none; a null function unregisters.
  EXPECT_EQ(UI_ONT_register_callback(ont, functions, indices, nullptr, 1), 0);
  EXPECT_EQ(app->AskCBClientData(UI_ONT_CB_EDIT), nullptr);
  UI_ONT_callback_fn none[] = {nullptr};
  EXPECT_EQ(UI_ONT_register_callback(ont, none, indices, nullptr, 1), 0);
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_EDIT), nullptr);
  // Nothing registered for missing arrays or a count below one.
  EXPECT_EQ(UI_ONT_register_callback(ont, nullptr, indices, client, 1), 0);
  EXPECT_EQ(UI_ONT_register_callback(ont, functions, indices, client, 0), 0);
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_EDIT), nullptr);
}

TEST_F(CallbackTest, ARunGivesTheCallbackItsReasonValueAndClientDataAndPutsTheHandleBack) {
  Register(UI_ONT_CB_INFORMATION, &own_data);
  int host_record = 0;
  // The handle gets its own client data and reason before the run, both different from what the
  // callback is given, so the checks afterwards can tell whether they were put back.
  ont->client_data = &host_record;
  ont->reason = 5;
  UI_ONT_callback_struct_s* before = ont->callback_struct;
  session.last_navigator_action = 0;
  // The arguments are the entry, the reason 7, the value and whether the run is modal. A modal run
  // marks the handle as open and holds the exception state while the callback works.
  UI_ONT_exec_cb_statements(app, UI_ONT_CB_INFORMATION, 7, UI_ONT_VALUE_COMMAND, true);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.reason, 7);
  EXPECT_EQ(seen.record_reason, 7);
  EXPECT_EQ(seen.value, UI_ONT_VALUE_COMMAND);
  EXPECT_EQ(seen.client_data, &own_data);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.bracket);
  EXPECT_EQ(ont->client_data, &host_record);
  EXPECT_EQ(ont->reason, 5);
  EXPECT_EQ(ont->callback_struct, before) << "the record ended with the run";
  EXPECT_EQ(app->AskCallbackStruct(), nullptr);
  EXPECT_FALSE(UI_ONT_is_cam_da2_open(ont));
  EXPECT_FALSE(smUIinState(SM_UI_STATE_EXCEPTION));
  EXPECT_EQ(session.last_navigator_action, 21);
  // Unlike the handle's fields, the entry's index and the active flag are not put back: they still
  // describe the last run.
  EXPECT_EQ(app->AskCBIndex(), UI_ONT_CB_INFORMATION);
  EXPECT_TRUE(app->AskCBActive());
  // Not modal: no mark, no bracket.
  UI_ONT_exec_cb_statements(app, UI_ONT_CB_INFORMATION, 7, UI_ONT_VALUE_COMMAND, false);
  EXPECT_FALSE(seen.modal);
  EXPECT_FALSE(seen.bracket);
}

TEST_F(CallbackTest, AnExceptionOfAModalCallbackPassesOnAndEverythingIsPutBack) {
  Register(UI_ONT_CB_EDIT, &own_data);
  UI_ONT_callback_fn hook[] = {selection_hook};
  UI_ONT_app_types_cb_t selection[] = {UI_ONT_CB_SELECTION};
  void* hook_data[] = {&own_data};
  UI_ONT_register_callback(ont, hook, selection, hook_data, 1);
  int dialog = 0;
  // Only the address matters, as the sign that a dialog is open. With it set, the run takes the
  // selection entry out of the table until the callback is done.
  app->SetActiveDialogData(&dialog);  // a create dialog is open
  seen.throws = true;
  int host_record = 0;
  ont->client_data = &host_record;
  session.last_navigator_action = 0;
  EXPECT_THROW(UI_ONT_exec_cb_statements(app, UI_ONT_CB_EDIT, 2, UI_ONT_VALUE_COMMAND, true), std::runtime_error);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.selection_hook, nullptr) << "the create dialog's hook is off during the run";
  EXPECT_FALSE(UI_ONT_is_cam_da2_open(ont));
  EXPECT_FALSE(smUIinState(SM_UI_STATE_EXCEPTION));
  // The function and its client data are both taken out for the run, so both have to return, even
  // when the callback leaves by an exception.
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), &selection_hook);
  EXPECT_EQ(app->AskCBClientData(UI_ONT_CB_SELECTION), &own_data);
  EXPECT_EQ(ont->client_data, &host_record);
  EXPECT_EQ(ont->callback_struct, nullptr);
  EXPECT_EQ(app->AskCallbackStruct(), nullptr);
  // The action is recorded although the command failed.
  EXPECT_EQ(session.last_navigator_action, 21);
}

TEST_F(CallbackTest, AnEmptyEntryRunsNothingButIsRecordedAndTheMenubarIsRecomputed) {
  session.last_navigator_action = 0;
  // Nothing is registered for Edit in this test, yet the action is recorded as for a real command.
  UI_ONT_exec_cb_statements(app, UI_ONT_CB_EDIT, 2, UI_ONT_VALUE_COMMAND, true);
  EXPECT_EQ(session.last_navigator_action, 21);
  app->SetCBIndex(75);
  EXPECT_EQ(UI_ONT__run_current_callback(ont), UI_ONT_ERR_NO_CALLBACK);
  app->SetCBIndex(-1);
  EXPECT_EQ(UI_ONT__run_current_callback(ont), UI_ONT_ERR_NO_CALLBACK);
  UI_ONT_exec_cb_statements(nullptr, UI_ONT_CB_EDIT, 2, UI_ONT_VALUE_COMMAND, true);  // ignored
}

TEST_F(CallbackTest, TheCallbacksAnswerIsHandedToTheCallerOfARun) {
  Register(UI_ONT_CB_LOCK, nullptr);
  seen.answer = 42;
  app->SetCBIndex(UI_ONT_CB_LOCK);
  // The current run takes just the handle, so the entry and the reason have to be set on the
  // application first.
  app->SetCBReason(32);
  EXPECT_EQ(UI_ONT__run_current_callback(ont), 42);
  EXPECT_EQ(seen.reason, 32);
}

TEST_F(CallbackTest, SensitivitiesStartOffAndAResetTurnsAllOnButPaste) {
  ZQS::UI_ONT_app* fresh = ZQS::UI_ONT_appFactory::create(&setup());
  for (int index = 0; index < UI_ONT_kCallbacks; ++index) EXPECT_FALSE(fresh->AskMenuEntrySens(index)) << index;
  OM_delete_object(fresh);
  // The fixture's navigator differs from the fresh one: here the entries are on, and Paste is the
  // exception because nothing has been cut or copied yet.
  for (int index = 0; index < UI_ONT_kCallbacks; ++index)
    EXPECT_EQ(app->AskMenuEntrySens(index), index != UI_ONT_CB_PASTE) << index;
  // The index 90 lies outside the table and is skipped without ending the loop, so Copy behind it
  // is still switched off.
  UI_ONT_app_types_cb_t entries[] = {UI_ONT_CB_CUT, static_cast<UI_ONT_app_types_cb_t>(90), UI_ONT_CB_COPY};
  UI_ONT_enable_menu_entry(ont, entries, 3, false);
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_CUT));
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_COPY));
  UI_ONT_enable_menu_entry(ont, nullptr, 3, true);  // ignored
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_CUT));
}

TEST_F(CallbackTest, TheCutMenuSwitchesCutCopyAndTheOtherViewsAgainstPaste) {
  UI_ONT_switch_view(ont, UI_ONT_GEOMETRY_VIEW);
  // False is the state with something cut: Paste comes on while Cut, Copy and the switches to the
  // other views go off. Of the four view switches 36 to 39, the geometry view's own, 38, stays on.
  UI_SETUP__enable_cut_menu(ont, false);
  std::vector<int> off;
  for (int index = 0; index < UI_ONT_kCallbacks; ++index)
    if (!app->AskMenuEntrySens(index)) off.push_back(index);
  EXPECT_THAT(off, ::testing::ElementsAre(15, 17, 36, 37, 39));
  EXPECT_TRUE(app->AskMenuEntrySens(UI_ONT_CB_PASTE));
  // True reverses it: Paste goes off, and the switches to the other views come back.
  UI_SETUP__enable_cut_menu(ont, true);
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_PASTE));
  EXPECT_TRUE(app->AskMenuEntrySens(36));
  // In the clipboard view the switches are only ever enabled.
  UI_ONT_switch_view(ont, UI_ONT_CLIPBOARD_VIEW);
  UI_SETUP__enable_cut_menu(ont, false);
  for (int index : {36, 37, 38, 39}) EXPECT_TRUE(app->AskMenuEntrySens(index)) << index;
  EXPECT_FALSE(app->AskMenuEntrySens(UI_ONT_CB_CUT));
}

TEST_F(CallbackTest, SelectingRunsEntry49AndTheNamedSelectionLists) {
  Register(UI_ONT_CB_SELECTION, &own_data);
  struct Event {
    int reason, value;
    PARAM* object;
    bool more;
  };
  // Static because the recording lambda has no captures, and cleared at once since it keeps its
  // contents between repeated runs.
  static std::vector<Event> events;
  events.clear();
  auto record = [](int, const void* data, void*) {
    const auto* e = static_cast<const UI_ONT_selection_event_s*>(data);
    events.push_back({e->callback.reason, e->callback.value, e->object, e->more_than_one});
  };
  // The named lists are looked up by name to get their numbers. Both get the same function, so
  // selections and deselections arrive in one sequence.
  CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION), record, nullptr);
  CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_DESELECTION), record, nullptr);
  const auto& o = objects();
  UI_ONT_select_single_node(ont, o.cavity_mill);
  EXPECT_EQ(seen.reason, UI_ONT_REASON_SELECT);
  EXPECT_EQ(seen.value, UI_ONT_VALUE_SELECTION);
  EXPECT_FALSE(seen.modal);
  UI_ONT_select_single_node(ont, o.drilling);
  // The entry is told apart by its reason, select or deselect, while the events of both lists
  // carry the select reason, as the loop below checks.
  UI_ONT__deselect_node(ont, o.cavity_mill);
  EXPECT_EQ(seen.reason, UI_ONT_REASON_DESELECT);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].object, o.cavity_mill);
  EXPECT_FALSE(events[0].more);
  // The flag tells the state after the change: one row gives false, the second selection true, and
  // the deselection back to one row false.
  EXPECT_TRUE(events[1].more);
  EXPECT_EQ(events[2].object, o.cavity_mill);
  EXPECT_FALSE(events[2].more) << "one row is left";
  for (const Event& e : events) {
    EXPECT_EQ(e.reason, UI_ONT_REASON_SELECT) << "both lists carry reason 83";
    EXPECT_EQ(e.value, UI_ONT_VALUE_SELECTION);
  }
}

}  // namespace
