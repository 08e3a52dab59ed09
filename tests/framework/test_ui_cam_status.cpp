// Status items against real inheritance: a method group MILL_ROUGH, an
// operation that inherits from it and one that holds its own values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd.hpp"
#include "host/cam/param.hpp"
#include "host/env.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "component_hooks_first.hpp"
#include "host_test.hpp"

namespace {

// These ids select what a status item binds to. kIntol and kPasses carry the inheritance checks,
// kToolDisplay stands for an attribute that leaves a field plain, and kFeedCut is held as a
// subobject with a value and a unit.
constexpr int kIntol = 1313;    // length, inheritable
constexpr int kPasses = 6115;   // integer, inheritable
constexpr int kToolDisplay = 8;  // integer, not inheritable
constexpr int kFeedCut = 17;    // feed value, inheritable

// Sets up one group and two operations below it: inheriting has no values of its own and so reads
// 0.03 and 3, while own holds 0.2 and 8. A test registers the components, adds fields with real()
// or integer(), queues the user's actions on ui and calls run(). It then checks the objects, the
// storage and the record from last(). The script has to be queued before run(), which returns when
// the dialog is over.
class StatusItemTest : public host::testing::HostTest {
 protected:
  StatusItemTest() {
    group.set_real(kIntol, 0.03);
    group.set_int(kPasses, 3);
    own.set_real(kIntol, 0.2);
    own.set_int(kPasses, 8);
  }
  // Also runs after a test that has already ended its session, so ending must be possible when
  // there is none.
  ~StatusItemTest() override { UI_CAM_STATUS_end_session(); }
  // The overlay has to be set before the registration, because the session takes its inherit
  // behaviour from it at that moment. With nullptr the setting stays as it is.
  void registerComponents(const char* behaviour = nullptr) {
    if (behaviour) host::env_set_overlay("ZQII_CAM_INHERIT_BEHAVIOR", behaviour);
    UI_CAM_STATUS_register_ui_component();
  }
  // A real field over an attribute, its storage loaded from the object.
  UI_CAM_STATUS_parameter_s* real(ZQS::PARAM& p, int attribute, const char* label) {
    // The item keeps the address of its storage. A deque leaves earlier elements in place on
    // push_back, where a growing vector would move them and leave the items pointing at freed
    // memory.
    reals.push_back(p.ask_real(attribute));
    items.emplace_back();
    return UI_CAM_STATUS_add_real(&items.back(), &reals.back(), label, &p, attribute, -1);
  }
  UI_CAM_STATUS_parameter_s* integer(ZQS::PARAM& p, int attribute, const char* label) {
    ints.push_back(p.ask_int(attribute));
    items.emplace_back();
    return UI_CAM_STATUS_add_integer(&items.back(), &ints.back(), label, &p, attribute, -1);
  }
  // The dialog call needs a contiguous array, which a deque is not. The copied items still point
  // into reals and ints, so the results arrive there although the array itself is gone on return.
  int run() {
    std::vector<MT_item_s> array(items.begin(), items.end());
    return mtDialogExtended("", "Edit", static_cast<int>(array.size()), array.data(), nullptr);
  }
  // Needs at least one dialog to have come up, since back() of an empty list is undefined.
  const host::DialogRecord& last() const { return ui.dialogs().back(); }

  // Declared before the two operations because they are built with its address; members are
  // destroyed in reverse order, so the group also outlives them.
  ZQS::PARAM group{"MILL_ROUGH", 20};
  ZQS::PARAM inheriting{"ROUGH_1", 100, &group};
  ZQS::PARAM own{"ROUGH_2", 100, &group};
  std::deque<double> reals;
  std::deque<int> ints;
  std::deque<MT_item_s> items;
};

// Just the all-lower and all-upper spellings make inherited fields read-only. Mixed case, a
// trailing space, another word and an unset variable leave them editable.
TEST_F(StatusItemTest, InheritBehaviourTakesOnlyTheExactReadOnlySpellings) {
  struct Case {
    const char* value;
    int editable;
  };
  for (const Case& c : {Case{"read_only", 0}, Case{"READ_ONLY", 0}, Case{"Read_Only", 1}, Case{"read_only ", 1},
                        Case{"editable", 1}, Case{nullptr, 1}}) {
    // Gives each case a host of its own, so that registering starts from nothing. The session is
    // ended at the bottom of the loop, before this host goes away.
    host::ScopedHost fresh(ui);
    if (c.value)
      host::env_set_overlay("ZQII_CAM_INHERIT_BEHAVIOR", c.value);
    else
      host::env_unset_overlay("ZQII_CAM_INHERIT_BEHAVIOR");
    UI_CAM_STATUS_register_ui_component();
    ASSERT_NE(UI_CAM_STATUS_ask_session(), nullptr);
    EXPECT_EQ(UI_CAM_STATUS_ask_session()->inherit_editable, c.editable) << (c.value ? c.value : "(unset)");
    EXPECT_STREQ(CMEM_ask_pool_name(UI_CAM_STATUS_ask_session()->pool), "UI_CAM_STATUS_ITEM-SESSION-PERS");
    EXPECT_STREQ(MT_ask_component_name(MT_ask_component_type("{FDE79E7A-EAFB-4d66-A686-AA45BED3F271}")),
                 "UI_CAM_STATUS_TYPE_REAL");
    // The real component offers two named properties, and the third entry closes the list with id
    // -1.
    const MT_component_property_s* props = MT_ask_component_properties(MT_ask_component_type("{8086C057-C184-46c7-BCD9-21556282CE33}"));
    ASSERT_NE(props, nullptr);
    EXPECT_STREQ(props[0].name, "unit_value");
    EXPECT_STREQ(props[1].name, "unit_value_ref");
    EXPECT_EQ(props[2].id, -1);
    UI_CAM_STATUS_end_session();
    EXPECT_EQ(UI_CAM_STATUS_ask_session(), nullptr);
  }
}

// A null return means that no status component was made, yet the item is still initialised as an
// ordinary field with its label and storage. The calls go through the reasons one by one:
// attribute not inheritable, no object, no attribute found for the key, no parent, unsupported
// kind.
TEST_F(StatusItemTest, PlainFieldsWhenThereIsNothingToInherit) {
  registerComponents();
  double value = 1.5;
  MT_item_s item;
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "Tool Display", &inheriting, kToolDisplay, -1), nullptr);
  EXPECT_EQ(item.type, MT_KIND_REAL);
  EXPECT_EQ(item.label, "Tool Display");
  EXPECT_EQ(item.real_value, &value);
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "No Object", nullptr, kIntol, -1), nullptr);
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "Tool Dependent", &inheriting, -1, 4711), nullptr);
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "Group", &group, kIntol, -1), nullptr);  // no parent
  EXPECT_EQ(UI_CAM_STATUS_add_item(&item, &value, "Text", MT_KIND_TEXT, &inheriting, kIntol, -1, nullptr, nullptr),
            nullptr);
  EXPECT_THAT(ctx().log(), ::testing::Contains(::testing::HasSubstr("Attribute type not supported: 4")));
  // The contrast to the calls above: an inheritable attribute on an object with a parent gives a
  // binding, which the item carries in component_data.
  UI_CAM_STATUS_parameter_s* b = UI_CAM_STATUS_add_real(&item, &value, "Intol", &inheriting, kIntol, -1);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(UI_CAM_STATUS_is_status_component(item.type));
  EXPECT_FALSE(UI_CAM_STATUS_is_status_component(MT_KIND_REAL));
  EXPECT_FALSE(UI_CAM_STATUS_is_status_component(MT_KIND_COMPONENT));
  EXPECT_EQ(item.component_data, b);
  EXPECT_STREQ(b->label, "Intol");
}

// Attribute -1 with an object: the attribute registered for the status key
// (the item id) binds the field, found for that object; without an object or
// a registration the field stays plain.
TEST_F(StatusItemTest, AttributeMinusOneIsFoundFromTheStatusKey) {
  registerComponents();
  constexpr int kKey = 4711;
  // Passes for an object that holds its own Intol, Intol for any other.
  UI_CAM_STATUS_register_key_attribute(kKey, [](int key, const ZQS::PARAM* p) {
    // The null test has to come before has_own(). For own, which holds its Intol, this yields
    // kPasses; for inheriting it yields kIntol.
    return key == kKey && p && p->has_own(kIntol) ? kPasses : kIntol;
  });
  // Takes the registration back even when a failed ASSERT leaves the test early. On the normal
  // path it has been taken back by then, and doing so twice is harmless to the checks.
  struct Unregister {
    ~Unregister() { UI_CAM_STATUS_register_key_attribute(kKey, nullptr); }
  } unregister;
  double value = 0.0;
  MT_item_s item;
  struct Case {
    ZQS::PARAM* object;
    int expected;  // the bound attribute; 0: a plain field
  };
  const Case cases[] = {{&inheriting, kIntol}, {&own, kPasses}, {nullptr, 0}};
  for (const Case& c : cases) {
    // With own this binds an integer attribute through the call for reals. That is enough here, as
    // the binding is inspected and no dialog is run over it.
    UI_CAM_STATUS_parameter_s* b = UI_CAM_STATUS_add_real(&item, &value, "Found", c.object, -1, kKey);
    if (c.expected == 0) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(item.type, MT_KIND_REAL);
      continue;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->attribute, c.expected);
    EXPECT_EQ(b->status_key, kKey);
    EXPECT_TRUE(UI_CAM_STATUS_is_status_component(item.type));
  }
  // Another key, or the registration taken back: plain.
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "Other", &inheriting, -1, kKey + 1), nullptr);
  UI_CAM_STATUS_register_key_attribute(kKey, nullptr);
  EXPECT_EQ(UI_CAM_STATUS_add_real(&item, &value, "Gone", &inheriting, -1, kKey), nullptr);
}

// One status item expands into several widgets when the dialog comes up. An integer field takes 9,
// or 10 with a unit menu; a real with units takes 10 and an option menu 9.
TEST_F(StatusItemTest, ItemCountsOfTheThreeComponents) {
  registerComponents();
  static const char* const kUnits[] = {"mmpm", "mmpr"};
  MT_options_s units{2, kUnits, nullptr};
  struct Case {
    int type;
    bool options;
    std::size_t widgets;
  };
  for (const Case& c : {Case{MT_KIND_INTEGER, true, 10}, Case{MT_KIND_INTEGER, false, 9}, Case{MT_KIND_REAL, true, 10},
                        Case{MT_KIND_OPTION_MENU, true, 9}}) {
    int value = 1, unit = 0;
    double real_value = 1.0;
    MT_item_s item;
    // The storage must match the kind, a double for a real and an int for the others, because it
    // is passed on as an untyped pointer.
    void* storage = c.type == MT_KIND_REAL ? static_cast<void*>(&real_value) : static_cast<void*>(&value);
    ASSERT_NE(UI_CAM_STATUS_add_item(&item, storage, "Passes", c.type, &inheriting,
                                     c.type == MT_KIND_REAL ? kIntol : kPasses, -1, c.options ? &units : nullptr,
                                     c.options ? &unit : nullptr),
              nullptr);
    ui.ok();
    mtDialogExtended("", "Count", 1, &item, nullptr);
    EXPECT_EQ(last().at_show.size(), c.widgets) << c.type;
    // The value field itself comes first among the widgets and keeps the kind that was asked for.
    EXPECT_EQ(last().at_show[0].kind, c.type);
  }
  // An attribute that can no longer be inherited when the dialog comes up: one plain field.
  int value = 2;
  MT_item_s item;
  ASSERT_NE(UI_CAM_STATUS_add_integer(&item, &value, "Passes", &inheriting, kPasses, -1), nullptr);
  // The parent is removed after the item was bound but before the dialog is built. Whether the
  // value can be inherited is thus decided again at that point, and the component shrinks to a
  // single widget.
  inheriting.set_parent(nullptr);
  ui.ok();
  mtDialogExtended("", "Count", 1, &item, nullptr);
  EXPECT_EQ(last().at_show.size(), 1u);
  inheriting.set_parent(&group);
}

// Pressing the state button switches from inherited to local without going through its menu. The
// number stays at 0.03, so just the ownership, the pixmap and the tooltip tell the two states
// apart.
TEST_F(StatusItemTest, StateButtonTogglesAndAnEqualValueStaysLocal) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  ui.press("Intol:state").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  // shown() looks at the widgets as the dialog came up, closed() as they were at its end, which
  // lets one run check both sides of the switch.
  const auto& r = last();
  EXPECT_EQ(r.shown("&Inherited")->pixmap, "lock_sc");
  EXPECT_EQ(r.shown("Intol")->tooltip, "Is inherited from: MILL_ROUGH");
  EXPECT_EQ(r.closed("&Inherited")->pixmap, "unlocked_yellow_sc");
  EXPECT_EQ(r.closed("Intol")->tooltip, "Can be inherited");
  EXPECT_TRUE(inheriting.has_own(kIntol));
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.03);
  group.set_real(kIntol, 0.5);  // the operation now holds its own value
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.03);
}

// The core leaves an attribute inherited when it is given the value it
// inherits; the item's forcing write still makes that value the object's own.
TEST_F(StatusItemTest, ChoosingLocalMakesTheInheritedValueTheObjectsOwn) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  integer(inheriting, kPasses, "Passes");
  // Naming a menu entry asks for a definite state, where press() on the same button would toggle.
  ui.set("Intol:state", "Local").set("Passes:state", "Local").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_TRUE(inheriting.has_own(kIntol));
  EXPECT_TRUE(inheriting.has_own(kPasses));
  // Before this change both objects read 0.03 and 3 whether inherited or not. Moving the group to
  // 0.5 and 5 proves that the operation kept copies of its own.
  group.set_real(kIntol, 0.5);
  group.set_int(kPasses, 5);
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.03);
  EXPECT_EQ(inheriting.ask_int(kPasses), 3);
  EXPECT_EQ(last().closed("Passes")->tooltip, "Can be inherited");
}

TEST_F(StatusItemTest, GroupChangesReachOnlyTheInheritingOperation) {
  registerComponents();
  // Has to come before real(), which loads the storage from the object at the time of the call.
  group.set_real(kIntol, 0.1);
  real(inheriting, kIntol, "Intol");
  real(own, kIntol, "Intol");
  ui.ok();
  run();
  // Two fields carry the same label, so the second argument picks one by its position, counted
  // from 1: first inheriting, then own.
  EXPECT_EQ(last().shown("Intol", 1)->value, "0.1");
  EXPECT_EQ(last().shown("Intol", 2)->value, "0.2");
  EXPECT_EQ(last().shown("Intol", 2)->tooltip, "Can be inherited");
  EXPECT_FALSE(inheriting.has_own(kIntol));
}

// A typed value makes the attribute local just when it differs enough from the inherited one.
// Against 0.03, the text 0.0300009 is 0.0000009 away and stays inherited, while 0.0300011 is
// 0.0000011 away and becomes the object's own; the limit lies between the two.
TEST_F(StatusItemTest, TypingIntoAnInheritedField) {
  registerComponents();
  struct Case {
    const char* typed;
    bool becomes_own;
    double value;
  };
  for (const Case& c : {Case{"0.04", true, 0.04}, Case{"0.03", false, 0.03}, Case{"0.0300009", false, 0.03},
                        Case{"0.0300011", true, 0.0300011}}) {
    inheriting.remove_own(kIntol);
    // Items and storage are cleared together, since an item left behind would point at a removed
    // number.
    items.clear();
    reals.clear();
    real(inheriting, kIntol, "Intol");
    // The object changes as the user types; cancelling puts it back.
    std::vector<MT_item_s> array(items.begin(), items.end());
    // Driven step by step instead of through run(), so that the object can be examined between the
    // typing and the closing.
    host::DialogSession session("", "Edit", "", 1, array.data(), MT_dialog_attrs_s{});
    session.open();
    session.setValue(0, c.typed);
    EXPECT_EQ(inheriting.has_own(kIntol), c.becomes_own) << c.typed;
    EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), c.value) << c.typed;
    int button = session.componentPart(0, "state");
    EXPECT_EQ(session.widget(button).extras().pixmap, c.becomes_own ? "unlocked_yellow_sc" : "lock_sc");
    session.close(MT_ANSWER_CANCEL);
    EXPECT_FALSE(inheriting.has_own(kIntol)) << c.typed;
  }
}

// C's strtod would accept nan, -Infinity and 0x1p3, turn 1e400 into infinity and read 0.04mm as
// 0.04, so a field that relied on it alone would let these through.
TEST_F(StatusItemTest, TextThatIsNotANumberIsRefusedAndChangesNothing) {
  registerComponents();
  for (const char* typed : {"nan", "-Infinity", "0x1p3", "1e400", "0.04mm"}) {
    items.clear();
    reals.clear();
    real(inheriting, kIntol, "Intol");
    real(own, kIntol, "Intol");
    std::vector<MT_item_s> array(items.begin(), items.end());
    host::DialogSession session("", "Edit", "", 2, array.data(), MT_dialog_attrs_s{});
    session.open();
    // Field 0 is inherited and field 1 local. A refused text must not switch the first to local
    // nor disturb the second.
    for (int field : {0, 1}) {
      EXPECT_THROW(session.setValue(field, typed), host::UsageError) << typed;
      EXPECT_EQ(session.widget(session.componentPart(field, "state")).extras().pixmap,
                field == 0 ? "lock_sc" : "unlocked_yellow_sc")
          << typed;
    }
    // Closing with OK is the harder check: a value half taken over from the refused text would be
    // written to the object or the storage now.
    session.close(MT_ANSWER_OK);
    EXPECT_FALSE(inheriting.has_own(kIntol)) << typed;
    EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.03) << typed;
    EXPECT_DOUBLE_EQ(own.ask_real(kIntol), 0.2) << typed;
    EXPECT_DOUBLE_EQ(reals[0], 0.03) << typed;
    EXPECT_DOUBLE_EQ(reals[1], 0.2) << typed;
  }
}

// The typed 0.25 first goes to the operation as its own value. Choosing Inherited then drops that
// value, and the field falls back to the group's 0.03.
TEST_F(StatusItemTest, SwitchingToInheritedShowsTheInheritedValue) {
  registerComponents();
  real(own, kIntol, "Intol");
  ui.set("Intol", "0.25").set("Intol:state", "Inherited").ok();
  run();
  EXPECT_FALSE(own.has_own(kIntol));
  EXPECT_EQ(last().closed("Intol")->value, "0.03");
}

// Going back to Local restores the last local value, not the number on display.
TEST_F(StatusItemTest, RememberedLocalValueComesBackInTheNextDialog) {
  registerComponents();
  real(own, kIntol, "Intol");
  ui.set("Intol", "0.25").set("Intol:state", "Inherited").ok();
  run();
  ASSERT_FALSE(own.has_own(kIntol));
  items.clear();
  reals.clear();
  // The storage is loaded afresh and holds the inherited 0.03, so the 0.25 expected below cannot
  // come from it.
  real(own, kIntol, "Intol");
  ui.set("Intol:state", "Local").ok();
  run();
  EXPECT_TRUE(own.has_own(kIntol));
  EXPECT_DOUBLE_EQ(own.ask_real(kIntol), 0.25);
  EXPECT_EQ(last().closed("Intol")->value, "0.25");
}

// Choosing the state the field is already in is refused: the driver throws on an insensitive
// entry, which ends run() with the object unchanged.
TEST_F(StatusItemTest, MenuEntriesOfTheCurrentStateAreInsensitive) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  ui.set("Intol:state", "Inherited");
  EXPECT_THROW(run(), host::UsageError);
  EXPECT_FALSE(inheriting.has_own(kIntol));
}

// With read_only a field can be typed into after it has been made local. The same input of 0.5 is
// therefore tried twice, first directly and then after choosing Local.
TEST_F(StatusItemTest, ReadOnlyBehaviourLocksInheritedFieldsUntilLocal) {
  registerComponents("read_only");
  real(inheriting, kIntol, "Intol");
  ui.set("Intol", "0.5");
  EXPECT_THROW(run(), host::UsageError);
  EXPECT_FALSE(last().shown("Intol")->editable);
  // The exception cut the first script short. A new driver drops what is left of it along with its
  // records, so last() then refers to the second run.
  ui = host::ScriptedDriver{};
  ui.set("Intol:state", "Local").set("Intol", "0.5").ok();
  run();
  EXPECT_TRUE(last().closed("Intol")->editable);
  EXPECT_TRUE(inheriting.has_own(kIntol));
  EXPECT_EQ(reals.back(), 0.5);
}

// Cancel has to undo both directions: typing 0.07 gave the first object a value of its own, and
// the button took away the second object's 8.
TEST_F(StatusItemTest, CancelRestoresBothFields) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  integer(own, kPasses, "Passes");
  ui.set("Intol", "0.07").press("Passes:state").cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  EXPECT_FALSE(inheriting.has_own(kIntol));
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.03);
  EXPECT_TRUE(own.has_own(kPasses));
  EXPECT_EQ(own.ask_int(kPasses), 8);
}

TEST_F(StatusItemTest, ForcedWritesOfExtremeValues) {
  registerComponents();
  // Adding 1 to INT_MAX, negating INT_MIN or doubling INT_MAX / 2 + 1, which is 1073741824,
  // overflows an int. A write that calculated with the typed value would show here.
  for (int v : {INT_MAX, INT_MIN, INT_MAX / 2 + 1, -1, 0}) {
    inheriting.remove_own(kPasses);
    items.clear();
    ints.clear();
    integer(inheriting, kPasses, "Passes");
    ui.set("Passes", std::to_string(v)).ok();
    run();
    // 3 is the group's number of passes; typing just that would leave the attribute inherited.
    bool changed = v != 3;
    EXPECT_EQ(inheriting.has_own(kPasses), changed) << v;
    EXPECT_EQ(inheriting.ask_int(kPasses), changed ? v : 3) << v;
  }
  inheriting.remove_own(kIntol);
  items.clear();
  reals.clear();
  real(inheriting, kIntol, "Intol");
  // Close to the largest double, so that doubling it gives infinity.
  ui.set("Intol", "1e308").ok();
  run();
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 1e308);
}

// If the closing mark of the first dialog were shared, the second would ignore the typed 0.06 and
// the attribute would stay inherited.
TEST_F(StatusItemTest, EachDialogHasItsOwnFlags) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  ui.ok();
  run();  // its OK marks its own dialog as closing
  items.clear();
  reals.clear();
  real(inheriting, kIntol, "Intol");
  ui.set("Intol", "0.06").ok();
  run();
  EXPECT_TRUE(inheriting.has_own(kIntol));
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.06);
}

// Component callbacks, feed values with their unit, the unit property and the menu on a right click.
int record(MT_dialog_s*, void* data, MT_call_data_s*) {
  // Adds one element per call, so the size of the vector is the number of calls.
  static_cast<std::vector<int>*>(data)->push_back(static_cast<int>(static_cast<std::vector<int>*>(data)->size()));
  return 1;
}

// Changing just the unit must make the whole feed local, with its value kept at 250, and must
// leave the group's feed alone.
TEST_F(StatusItemTest, FeedValueWithUnitAndCallbacks) {
  registerComponents();
  static const char* const kUnits[] = {"mmpm", "mmpr", "none"};
  MT_options_s units{3, kUnits, nullptr};
  double feed = 250.0;  // the group's feed as the dialog shows it
  int unit = 1;
  MT_item_s entries[2];
  UI_CAM_STATUS_parameter_s* b =
      UI_CAM_STATUS_add_item(&entries[0], &feed, "Cut", MT_KIND_REAL, &inheriting, kFeedCut, -1, &units, &unit);
  ASSERT_NE(b, nullptr);
  std::vector<int> first, second, third;
  // A callback is chosen by both numbers. Those under 1 and 2 with key 0 run once for the change,
  // while the one under 2 with key 4 does not run.
  UI_CAM_STATUS_add_component_callback(b, 2, 0, record, &second);
  UI_CAM_STATUS_add_component_callback(b, 1, 0, record, &first);
  UI_CAM_STATUS_add_component_callback(b, 2, 4, record, &third);  // another key: not called
  // Three slots are taken by now, so counting from 3 fills the table exactly.
  for (int i = 3; i < UI_CAM_STATUS_kCallbackSlots; ++i) UI_CAM_STATUS_add_component_callback(b, 9, 9, record, &third);
  UI_CAM_STATUS_add_component_callback(b, 1, 0, record, &third);  // table full: dropped
  UI_CAM_STATUS_add_component_callback(nullptr, 1, 0, record, &third);
  EXPECT_EQ(b->callbacks[UI_CAM_STATUS_kCallbackSlots - 1].kind, 9);
  // A button of the dialog sets the unit through the component's property.
  MT_initialize_item(&entries[1], MT_KIND_BUTTON, "Per Rev");
  MT_add_callback(&entries[1], MT_REASON_ACTIVATED, [](DLG_cb_data_s* cb, void*, MT_call_data_s*) {
    // Addresses entry 0, the feed field, and sets its unit to index 2. No menu is touched, so this
    // checks that a property set from outside takes the same path to the object and to the unit
    // variable.
    MT_set_component_property(cb->dialog, 0, 1, MT_component_value_s{MT_VALUE_INTEGER, 2, 0.0});
    return 1;
  }, nullptr);
  ui.press("Per Rev").ok();
  mtDialogExtended("", "Feeds", 2, entries, nullptr);
  EXPECT_THAT(first, ::testing::SizeIs(1));
  EXPECT_THAT(second, ::testing::SizeIs(1));
  EXPECT_TRUE(third.empty());
  EXPECT_TRUE(inheriting.has_own(kFeedCut));
  // Both subobjects are fetched to show that they are separate. Had the unit been written into the
  // one shared by inheritance, the group would change from 1 to 2 as well.
  auto mine = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(inheriting.ask_subobject(kFeedCut));
  auto theirs = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(group.ask_subobject(kFeedCut));
  ASSERT_TRUE(mine && theirs);
  EXPECT_EQ(mine->unit(), 2);
  EXPECT_DOUBLE_EQ(mine->value(), 250.0);
  EXPECT_EQ(theirs->unit(), 1);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(unit, 2);
}

// 0x21 is 0x01 with the bit 0x20 added. Without that bit the item's own mouse callback gets the
// event and no menu opens; with it the menu opens and the callback is passed over, so the count
// stays at 1.
TEST_F(StatusItemTest, RightClickWithTheMenuFlagOpensTheStateMenu) {
  registerComponents();
  real(inheriting, kIntol, "Intol");
  std::vector<MT_item_s> array(items.begin(), items.end());
  int passed = 0;
  MT_add_callback(&array[0], MT_REASON_MOUSE, [](DLG_cb_data_s*, void* n, MT_call_data_s*) {
    ++*static_cast<int*>(n);
    return 1;
  }, &passed);
  host::DialogSession session("", "Edit", "", 1, array.data(), MT_dialog_attrs_s{});
  session.open();
  session.mouse(0, 0x01);
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(session.poppedUp(), -1);
  session.mouse(0, 0x21);
  EXPECT_EQ(passed, 1);
  int button = session.componentPart(0, "state");
  EXPECT_EQ(session.poppedUp(), button);
  ASSERT_EQ(session.widget(button).extras().pulldown.size(), 2u);
  // Local comes first and can be chosen; Inherited is the current state and cannot.
  EXPECT_TRUE(session.widget(button).extras().pulldown[0].sensitive);
  EXPECT_FALSE(session.widget(button).extras().pulldown[1].sensitive);
  session.choose(button, "Local");
  EXPECT_TRUE(inheriting.has_own(kIntol));
  session.close(MT_ANSWER_CANCEL);
  EXPECT_FALSE(inheriting.has_own(kIntol));
}

}  // namespace

namespace {

// Returning 0 from an OK hook refuses the OK and keeps the dialog open.
int refuse_ok(DLG_cb_data_s*, void*, MT_call_data_s*) { return 0; }

// A refused OK must not leave the field marked as closing, or the typing after it would be
// ignored.
TEST_F(StatusItemTest, TypingAfterARefusedOkStillSwitchesToLocal) {
  registerComponents();
  inheriting.remove_own(kIntol);
  real(inheriting, kIntol, "Intol");
  items.emplace_back();
  // The hook is an entry of the dialog array like any field, which is why it is added to items
  // before the array is copied.
  MT_initialize_item(&items.back(), MT_KIND_OK_HOOK, "");
  items.back().dialog_fn = refuse_ok;  // the dialog's own check refuses the OK
  std::vector<MT_item_s> array(items.begin(), items.end());
  host::DialogSession session("", "Edit", "", static_cast<int>(array.size()), array.data(), MT_dialog_attrs_s{});
  session.open();
  session.close(MT_ANSWER_OK);
  ASSERT_FALSE(session.ended());
  session.setValue(0, "0.05");
  EXPECT_TRUE(inheriting.has_own(kIntol)) << "value events still count while the dialog stays open";
  EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.05);
  session.close(MT_ANSWER_CANCEL);
  EXPECT_FALSE(inheriting.has_own(kIntol));
}

}  // namespace

// ---- status items in custom-item dialogs ------------------------------------------------
//
// A dialog class over one object: 9401 a real status item on intol, 9402 an
// integer status item on the number of passes, 9403 a button that opens a
// child dialog of the same class over 9402. Its OK check refuses as often as
// the test asks; the object changes only through the status items.

namespace {

enum StatusDialogItem : int { kIntolItem = 9401, kPassesItem = 9402, kOpenChild = 9403 };

// Owned by the test and shared by the parent and its child dialog, so what one of them changes
// here, the other sees.
struct StatusModel {
  ZQS::PARAM* param = nullptr;
  int refusals_left = 0;
  bool child_while_set_up = false;  // the child comes up while the parent is being set up
  std::vector<CAM_item_id_s> child_list;
};

// head has to stay the first member: the framework passes UI_CSTD_s pointers around, and
// status_model() casts them back to this type.
struct StatusDialog_s {
  UI_CSTD_s head;
  StatusModel* model;
};

StatusModel& status_model(UI_CSTD_s* d) { return *reinterpret_cast<StatusDialog_s*>(d)->model; }
UI_CSTD_s* make_status_dialog(StatusModel& model);

// Builds a child over the parent's model, runs it to its end and returns its answer. The child is
// finished before the parent's callback returns.
int run_child(UI_CSTD_s* parent) {
  StatusModel& model = status_model(parent);
  UI_CSTD_s* child = make_status_dialog(model);
  // Destroys the dialog on leaving the scope, also when the scripted driver throws out of the run.
  struct Destroy {
    UI_CSTD_s* d;
    ~Destroy() { UI_CSTD_entry<2>(d)(d); }
  } destroy{child};
  return UI_CSTD_entry<50>(child)(child, model.child_list.data(), static_cast<int>(model.child_list.size()), nullptr,
                                  "Child", "cue", nullptr);
}

int open_child(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  run_child(static_cast<UI_CSTD_s*>(client));
  return 1;
}

// Uses up one refusal per OK: with refusals_left at 1 the first OK is turned down and the second
// goes through.
int refuse_while_asked(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* model = static_cast<StatusModel*>(client);
  if (model->refusals_left <= 0) return 1;
  --model->refusals_left;
  return 0;
}

int child_at_set_up(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (!status_model(dialog).child_while_set_up) return 1;
  // Cleared before the child runs, because the child shares the model and has this same hook; left
  // set, each child would open another without end.
  status_model(dialog).child_while_set_up = false;
  run_child(dialog);
  return 1;
}

// Allocates the storage of a field in the dialog's own pool and loads it from the object. The
// pointer comes back as item->data in status_build(). The button has no value and gets null.
void* status_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  if (item->id->id == kIntolItem) return HOST_POOL_NEW(double, d->pool, status_model(d).param->ask_real(kIntol));
  if (item->id->id == kPassesItem) return HOST_POOL_NEW(int, d->pool, status_model(d).param->ask_int(kPasses));
  return nullptr;
}

// Fills the entry at index and returns the next free one. An unknown id uses no entry and returns
// index unchanged.
int status_build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  ZQS::PARAM* param = status_model(d).param;
  switch (item->id->id) {
    case kIntolItem:
      UI_CAM_STATUS_add_real(&entries[index], item->data, "Intol", param, kIntol, -1);
      return index + 1;
    case kPassesItem:
      UI_CAM_STATUS_add_integer(&entries[index], item->data, "Passes", param, kPasses, -1);
      return index + 1;
    case kOpenChild:
      MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Open Child");
      MT_add_callback(&entries[index], MT_REASON_ACTIVATED, open_child, d);
      return index + 1;
    default:
      return index;
  }
}

// Hooks the refusal and the child opening into this dialog. Both are set for parent and child
// alike, as they share the class. It adds no entries, hence the unchanged index.
int status_trailer(UI_CSTD_s* d, MT_item_s*, int index) {
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_OK_APPLY, refuse_while_asked, &status_model(d));
  UI_CSTD_entry<66>(d)(d, ZQUI_CB_REASON_SETUP, child_at_set_up, d);
  return index;
}

UI_CSTD_s* make_status_dialog(StatusModel& model) {
  // Static because the dialogs of this class share one table: the base entries with three of them
  // replaced. begin_class_setup() decides whether it still has to be filled.
  static UI_CSTD_descriptor_s table;
  if (begin_class_setup(table, UI_CSTD_ask_descriptor()->entries, UI_CSTD_kEntries, 9400)) {
    set_descriptor_entry<81>(table.entries, status_trailer);
    set_descriptor_entry<82>(table.entries, status_create);
    set_descriptor_entry<85>(table.entries, status_build);
  }
  CMEM_pool_s* pool = CMEM_private_create_pool("status dialog", 1024);
  auto* d = UI_CSTD_new_instance<StatusDialog_s>(pool, table.entries, __FILE__, __LINE__);
  // Needed before the dialog is run, since the create, build and hook functions all reach the
  // object through it.
  d->model = &model;
  return &d->head;
}

std::vector<CAM_item_id_s> status_items(std::initializer_list<int> list_ids) {
  std::vector<CAM_item_id_s> list;
  for (int id : list_ids) UI_CSTD_set_item_id(&list.emplace_back(), id, "");
  return list;
}

// Adds dialogs built from a list of item ids to the fixture. Its run() hides the one of the base
// class, which works on items instead.
class StatusDialogTest : public StatusItemTest {
 protected:
  int run(std::vector<CAM_item_id_s> list) {
    UI_CSTD_s* d = make_status_dialog(model);
    struct Destroy {
      UI_CSTD_s* d;
      ~Destroy() { UI_CSTD_entry<2>(d)(d); }
    } destroy{d};
    return UI_CSTD_entry<50>(d)(d, list.data(), static_cast<int>(list.size()), nullptr, "Parent", "cue", nullptr);
  }
  // inheriting belongs to the base class and so exists before its address is taken here. A child
  // dialog shows the passes field alone.
  StatusModel model{&inheriting, 0, false, status_items({kPassesItem})};
};

// Whatever order the toolkit runs the OK hooks in, a refused OK leaves the
// dialog's status items listening: typing into an inherited field still makes
// the value the object's own.
TEST_F(StatusDialogTest, TypingAfterARefusedOkStillCountsWhateverTheHookOrder) {
  registerComponents();
  ComponentHooksFirstDriver components_first;
  for (host::ScriptedDriver* driver : {&ui, static_cast<host::ScriptedDriver*>(&components_first)}) {
    SCOPED_TRACE(driver == &ui ? "the dialog's check first" : "component hooks first");
    ctx().setDriver(*driver);
    inheriting.remove_own(kIntol);
    model.refusals_left = 1;
    // The first OK meets the one refusal, the typing follows while the dialog is still open, and
    // the second OK closes it.
    driver->ok().set("Intol", "0.06").ok();
    EXPECT_EQ(run(status_items({kIntolItem})), MT_ANSWER_OK);
    EXPECT_EQ(driver->dialogs().back().refusals, 1);
    EXPECT_TRUE(inheriting.has_own(kIntol));
    EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.06);
  }
  // components_first ends with this test body, so the context must not keep pointing at it.
  ctx().setDriver(ui);
}

// A child dialog with status items of its own closes with OK; the parent's
// status items go on reacting to typing.
TEST_F(StatusDialogTest, ChildDialogsOkLeavesTheParentsItemsListening) {
  registerComponents();
  for (bool while_set_up : {false, true}) {
    SCOPED_TRACE(while_set_up ? "child opened while the parent is set up" : "child opened by a button");
    inheriting.remove_own(kIntol);
    inheriting.remove_own(kPasses);
    // Selects how the child opens: by the hook during the parent's set-up, or by the button, which
    // is pressed just in the other case.
    model.child_while_set_up = while_set_up;
    if (!while_set_up) ui.press("Open Child");
    ui.expect("Child").set("Passes", "5").ok();
    ui.set("Intol", "0.06").ok();
    EXPECT_EQ(run(status_items({kIntolItem, kOpenChild})), MT_ANSWER_OK);
    // The child worked on the same object as the parent, so its 5 shows up here.
    EXPECT_EQ(inheriting.ask_int(kPasses), 5);
    EXPECT_TRUE(inheriting.has_own(kIntol)) << "the parent's field still reacts";
    EXPECT_DOUBLE_EQ(inheriting.ask_real(kIntol), 0.06);
  }
}

}  // namespace
