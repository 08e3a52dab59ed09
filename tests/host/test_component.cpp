// Custom components of the toolkit: registration by GUID, the expansion of a
// component entry into its items, events, pass-on, drop-down lists and the
// selectors of a component's parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

// A counter: a state button that adds one to an integer field, and a
// drop-down list on the button that resets it.
struct Counter {
  // Event numbers in the order they arrive, so a test can check the whole sequence and not just
  // that an event came.
  std::vector<int> events;
  // The address of the caller's integer. The bind event stores it and the build event hands it to
  // the integer item, so bind has to arrive before build.
  int* storage = nullptr;
  int value_index = -1;
  // Counts the runs of the callback set on the entry itself, as opposed to the callbacks of the
  // component's own items.
  int passed_on = 0;
};
// The event handler is a plain function and finds its counter here, so the pointer must be set
// before the first component event. The fixture's constructor points it at its own member.
Counter* g_counter = nullptr;

// The callback runs for the button, so cb->index is the button's place in the dialog.
// MT_ask_component_item goes from there to item 1 of the same component, the integer field. That
// way the code needs no fixed dialog index.
int on_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  int value = MT_ask_component_item(cb->dialog, cb->index, 1);
  mtSetItemInt(cb->dialog, value, mtAskItemInt(cb->dialog, value) + 1);
  return 1;
}
// Both entries of the list share this callback. call->int_value brings the number given to the
// picked entry, so choosing Zero writes 0 into the field.
int on_reset(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtSetItemInt(cb->dialog, MT_ask_component_item(cb->dialog, cb->index, 1), call->int_value);
  return 1;
}
// Builds the list each time the button is activated and hands it to the dialog for the button's
// index. Zero is sensitive and Ten is not, which the refusal test relies on.
int on_drop(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  DYN_POP_list_s list;
  DYN_POP_init_list(&list);
  DYN_POP_add_item(&list, "&Zero", "zero_sc", true, 0, on_reset, nullptr);
  DYN_POP_add_item(&list, "&Ten", "ten_sc", false, 10, on_reset, nullptr);
  MT_set_pulldown_list(cb->dialog, cb->index, list);
  return 1;
}
// The value changes in the component's inner field, but the user of the component set a callback
// on the entry. Without this step that callback would not hear of the change.
int on_value(DLG_cb_data_s* cb, void*, MT_call_data_s* call) { return MT_pass_on_component_callback(cb, call); }

// What the return value means depends on the event: the number of items for the item count, an
// item's position for the main item, and 0 for the events that have nothing to answer.
int counter_event(MT_component_event_s* e) {
  g_counter->events.push_back(e->event);
  switch (e->event) {
    case MT_COMP_EVENT_BIND: g_counter->storage = e->entry->int_value; return 0;
    case MT_COMP_EVENT_ITEM_COUNT: return 2;
    case MT_COMP_EVENT_BUILD:
      MT_initialize_item(&e->items[0], MT_KIND_STATE_BUTTON, "Count");
      e->items[0].pixmap = "plus_sc";
      MT_add_callback(&e->items[0], MT_REASON_PRESSED, on_pressed, nullptr);
      MT_add_callback(&e->items[0], MT_REASON_ACTIVATED, on_drop, nullptr);
      MT_initialize_item(&e->items[1], MT_KIND_INTEGER, e->entry->label.c_str());
      // The field edits the caller's integer through the address kept at the bind event, so a
      // value accepted with OK ends up in the fixture's passes.
      e->items[1].int_value = g_counter->storage;
      MT_add_callback(&e->items[1], MT_REASON_VALUE_CHANGED, on_value, nullptr);
      return 0;
    // Item 1, the integer field, takes the entry's own place in the dialog, and the button comes
    // after it although it was built as item 0.
    case MT_COMP_EVENT_MAIN_ITEM: return 1;
    case MT_COMP_EVENT_SET_EDITABLE:
      // The handler starts from the last item of the dialog, so it relies on the component being
      // the last entry. With three items, count() - 1 is 2, the button, and componentItem(2, 1)
      // gives 1, the field.
      MT_set_item_editable(e->dialog, e->dialog->componentItem(e->dialog->count() - 1, 1), e->flag);
      return 0;
    default: return 0;
  }
}

// The same handler serves each event listed, and the entry with -1 ends the table.
const MT_component_event_entry_s kEvents[] = {
    {MT_COMP_EVENT_CREATE, counter_event},  {MT_COMP_EVENT_DESTROY, counter_event},
    {MT_COMP_EVENT_BIND, counter_event},    {MT_COMP_EVENT_ITEM_COUNT, counter_event},
    {MT_COMP_EVENT_BUILD, counter_event},   {MT_COMP_EVENT_MAIN_ITEM, counter_event},
    {MT_COMP_EVENT_SET_EDITABLE, counter_event}, {-1, nullptr}};
const MT_component_property_s kProperties[] = {{0, "count", "General", MT_VALUE_INTEGER, 0, 0},
                                               {-1, nullptr, nullptr, 0, 0, 0}};
constexpr const char* kGuid = "{00000000-0000-0000-0000-0000000000C1}";

// A dialog of two entries: a plain real at index 0 and the counter component at index 1. Once
// expanded, the field stays at index 1 and the button gets index 2, the numbers used in the tests
// below.
class ComponentTest : public HostTest {
 protected:
  ComponentTest() {
    g_counter = &counter;
    // Registration comes first because the type number it returns is the kind given to the second
    // entry.
    type = MT_register_component(kGuid, "COUNTER", MT_VALUE_INTEGER, kEvents, kProperties);
    MT_initialize_item(&items[0], MT_KIND_REAL, "Intol");
    items[0].real_value = &intol;
    MT_initialize_item(&items[1], type, "Passes");
    items[1].int_value = &passes;
    // The checks inside show that a passed-on event looks like one of the entry: index 1, with the
    // new value. They hold only for a typed 7, so a value written by mtSetItemInt must not get
    // here; the button test would otherwise bring 0, 1 and 2.
    MT_add_callback(&items[1], MT_REASON_VALUE_CHANGED, [](DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
      ++static_cast<Counter*>(client)->passed_on;
      EXPECT_EQ(cb->index, 1);
      EXPECT_EQ(call->int_value, 7);
      return 1;
    }, &counter);
  }
  int run() { return mtDialogExtended("", "Counter", 2, items, nullptr); }

  Counter counter;
  int type = 0;
  double intol = 0.03;
  int passes = 3;
  MT_item_s items[2];
};

TEST_F(ComponentTest, RegistrationAnswersATypePerGuid) {
  EXPECT_GE(type, MT_kFirstComponentType);
  EXPECT_EQ(MT_ask_component_type(kGuid), type);
  // A GUID that is already known answers its first type. The other name and value type are
  // ignored, as the next two checks show.
  EXPECT_EQ(MT_register_component(kGuid, "OTHER", MT_VALUE_REAL, nullptr, nullptr), type);
  EXPECT_STREQ(MT_ask_component_name(type), "COUNTER");
  EXPECT_EQ(MT_ask_component_value_type(type), MT_VALUE_INTEGER);
  EXPECT_STREQ(MT_ask_component_properties(type)[0].name, "count");
  EXPECT_EQ(MT_ask_component_type("{unknown}"), 0);
  EXPECT_FALSE(MT_is_component_type(MT_KIND_COMPONENT));
  EXPECT_TRUE(MT_is_component_type(type));
}

TEST_F(ComponentTest, EntryShowsTheMainItemAndTheOthersFollow) {
  // Starting from 3, choosing Zero writes 0 and two presses make it 2. OK then stores that 2 in
  // passes.
  ui.set("Passes:state", "Zero").press("Passes:state").press("Passes:state").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  const auto& r = ui.dialogs()[0];
  EXPECT_THAT(r.kinds(), ::testing::ElementsAre(MT_KIND_REAL, MT_KIND_INTEGER, MT_KIND_STATE_BUTTON));
  // The record keeps the value at opening apart from the one at closing, hence 3 here and 2 below.
  EXPECT_EQ(r.shown("Passes")->value, "3");
  EXPECT_EQ(r.shown("Count")->pixmap, "plus_sc");
  EXPECT_EQ(r.closed("Passes")->value, "2");
  EXPECT_EQ(passes, 2);
  // The order matters to the handler: bind supplies the storage that build uses, and the item
  // count is asked before the items are filled. Destroy comes last, after the dialog has closed.
  EXPECT_THAT(counter.events, ::testing::ElementsAre(MT_COMP_EVENT_CREATE, MT_COMP_EVENT_BIND, MT_COMP_EVENT_ITEM_COUNT,
                                                     MT_COMP_EVENT_BUILD, MT_COMP_EVENT_MAIN_ITEM,
                                                     MT_COMP_EVENT_DESTROY));
}

TEST_F(ComponentTest, InsensitiveOrMissingMenuEntriesAreRefused) {
  // Ten is in the list but insensitive, and Eleven is not in the list. Both end the run with the
  // same error.
  ui.set("Passes:state", "Ten");
  EXPECT_THROW(run(), host::UsageError);
  ui.set("Passes:state", "Eleven");
  EXPECT_THROW(run(), host::UsageError);
}

TEST_F(ComponentTest, ValueEventsArePassedOnToTheEntry) {
  ui.set("Passes", "7").cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  EXPECT_EQ(counter.passed_on, 1);
  // The callback saw the 7, yet cancel leaves the caller's integer at 3.
  EXPECT_EQ(passes, 3);
}

TEST_F(ComponentTest, ComponentRequestsAndReadOnlyFields) {
  // Works on a session directly, without a script. The indices are 0 for Intol, 1 for the field
  // and 2 for the button.
  host::DialogSession session("", "Counter", "", 2, items, MT_dialog_attrs_s{});
  EXPECT_EQ(host::resolve_selector(session, "Passes:state"), 2);
  // The component has no option part, and Intol is no component at all. Both selectors answer -1
  // and raise no error.
  EXPECT_EQ(host::resolve_selector(session, "Passes:option"), -1);
  EXPECT_EQ(host::resolve_selector(session, "Intol:state"), -1);
  EXPECT_EQ(session.componentItem(2, 1), 1);
  EXPECT_EQ(session.componentItem(0, 0), -1);
  // The request reaches the component as its set-editable event, and the handler there makes the
  // field read-only. The refused setValue shows that the whole way works.
  MT_set_component_editable(&session, 1, false);
  EXPECT_THROW(session.setValue(1, "4"), host::UsageError);
  MT_component_value_s value;
  EXPECT_FALSE(MT_ask_component_value(&session, 0, &value));
  // Asking for the list from code runs on_drop just as the user's action would, so the session
  // then holds its two entries.
  MT_popup_pulldown_list(&session, 2);
  EXPECT_EQ(session.poppedUp(), 2);
  ASSERT_EQ(session.widget(2).extras().pulldown.size(), 2u);
  EXPECT_FALSE(session.widget(2).extras().pulldown[1].sensitive);
}

TEST_F(ComponentTest, StateButtonIsShownUnderItsFieldsName) {
  ui.press("Passes:state").ok();
  run();
  const std::string& shown = ui.transcript().lines.at(0);
  EXPECT_THAT(shown, ::testing::HasSubstr("\n  @2  Passes:state  [state] Count  <plus_sc>\n")) << shown;
  EXPECT_THAT(shown, ::testing::HasSubstr("\n  @1  Passes  [int] 3\n")) << shown;
  // The state shown follows the button's tooltip once the component sets one.
  MT_item_s entries[2] = {items[0], items[1]};
  host::DialogSession session("", "Counter", "", 2, entries, MT_dialog_attrs_s{});
  session.open();
  // The tooltip replaces the label Count in the rendering, without its ampersand, while the pixmap
  // stays.
  MT_set_tooltip(&session, 2, "&Local");
  EXPECT_THAT(host::render_dialog(session), ::testing::HasSubstr("@2  Passes:state  [state] Local  <plus_sc>"));
}

}  // namespace
