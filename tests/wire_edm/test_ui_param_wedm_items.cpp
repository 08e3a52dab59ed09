// The wire-EDM parameter items through the scripted toolkit: the item table
// (labels, created marks, the ids routed to the parent class), the value
// checks with their messages, the flag warnings, the pass counts by cut
// type, planes, the ordering rule and Rough Operation written at once, the
// toggled second entries, tolerances and the Z-depth offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_dispatch.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_writes.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace wedm_item_tests {

using wedm_test::WedmDirect;
using wedm_test::WedmTest;

// ---- the item table ----------------------------------------------------------------------------------

TEST(WedmItemTable, LabelsMarksAndTheIdsOfTheParentClass) {
  // The mark column is used here for its sign alone: a value of 0 or more means the id must
  // resolve to a served item, and -1 would mean it must not. The number itself is compared in
  // CreateWritesTheMarkOfTheItem.
  struct Row {
    int id;
    const char* label;
    int mark;  // -1: the item is not built here yet
  };
  // Labels are no key to an item: 4025 and 4123 share "Cutting Parameters", and 4051 and 4074
  // share "Wire Diameter". The comparison is exact, so a leading "##22" or "##11" belongs to the
  // expected string.
  const Row rows[] = {
      {4024, "Cutoff Status", 1}, {4025, "Cutting Parameters", 0}, {4026, "Lead in/ Lead Out", 1},
      {4027, "Corner Control", 1}, {4032, "Geometry", 2}, {4034, "Start/End", 1},
      {4035, "Rough Operation", 2}, {4036, "Rough Pass & Backburn Status", 1}, {4038, "Ordering rule", 1},
      {4044, "Wire-EDM Feature", 11}, {4045, "Custom Data", 1}, {4047, "Lower Plane", 1},
      {4048, "Upper Plane", 1}, {4049, "Backburn Distance", 1}, {4050, "Cutoff Distance", 1},
      {4051, "Wire Diameter", 1}, {4052, "Cutoff Stock", 1}, {4053, "Total Passes", 1},
      {4054, "Rough and Finish Passes", 2}, {4055, "Stepover Parameters", 3}, {4056, "Stop Point", 3},
      {4057, "Tolerances", 3}, {4061, "Cut Direction", 2}, {4062, "Overlap", 2},
      {4063, "##22From Point", 2}, {4064, "Thread Hole Point", 2}, {4065, "Lead In Point", 2},
      {4066, "Lead Out Point", 2}, {4067, "Retract Point", 2}, {4068, "Go Home Point", 2},
      {4069, "Tab Points", 3}, {4070, "Feed Rates", 1}, {4073, "Nocore Stock", 1},
      {4074, "Wire Diameter", 1}, {4075, "Upper Lower Planes", 2}, {4113, "Z-depth Offset", 0},
      {4115, "Move Control", 1}, {4120, "Multiple Cutoff/Backburn Status", 2}, {4123, "Cutting Parameters", 1},
      {4140, "Inner Boundary", 2}, {4141, "##11Finish Passes", 1}, {4142, "Rough Passes", 1},
      {4144, "Slug Checking", 1}, {4145, "Smooth Lead In Register", 2}, {4146, "Smooth Lead Out Register", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // One char more than the label size leaves room for the terminating zero. The buffer starts
    // empty in each round, so a label from the row before cannot make a later row pass.
    char label[UI_CSTD_kLabelSize + 1] = "";
    ASSERT_TRUE(UI_PARAM_ask_label(row.id, label));
    EXPECT_STREQ(label, row.label);
    // Two owners are accepted because the tolerance item has a dispatch owner of its own. The row
    // does not say which of the two applies.
    EXPECT_EQ(UI_PARAM_dispatch_row(row.id).owner == UI_PARAM_item_owner_t::WireEdm ||
                  UI_PARAM_dispatch_row(row.id).owner == UI_PARAM_item_owner_t::Tolerances,
              true);
    // Having a dispatch row is not enough, the id must also resolve to working operations. A row
    // switched to mark -1 would turn this into a check that the item is not served.
    const UI_PARAM_resolved_s resolved = UI_PARAM_resolve_item(row.id);
    EXPECT_EQ(resolved.served, row.mark >= 0);
  }
  // These ids lie between or next to the ones in the table, but belong to the parent class. A
  // dispatch written as one number range from 4024 to 4075 would wrongly claim 4028 to 4033 and
  // 4046, which this loop catches.
  for (int parent : {4028, 4029, 4030, 4031, 4033, 4046, 4076}) {
    SCOPED_TRACE(parent);
    EXPECT_NE(UI_PARAM_dispatch_row(parent).owner, UI_PARAM_item_owner_t::WireEdm);
    EXPECT_NE(UI_PARAM_dispatch_row(parent).owner, UI_PARAM_item_owner_t::Tolerances);
  }
}

class WedmItems : public WedmTest {};

TEST_F(WedmItems, CreateWritesTheMarkOfTheItem) {
  // The marks repeat those of the table in LabelsMarksAndTheIdsOfTheParentClass for a part of its
  // ids, so a changed mark has to be edited in both places.
  const std::pair<int, int> marks[] = {{4024, 1}, {4025, 0}, {4026, 1}, {4035, 2}, {4036, 1}, {4038, 1},
                                       {4044, 11}, {4045, 1}, {4047, 1}, {4048, 1}, {4053, 1}, {4054, 2}, {4057, 3},
                                       {4061, 2}, {4062, 2}, {4063, 2}, {4066, 2}, {4070, 1}, {4073, 1},
                                       {4074, 1}, {4075, 2}, {4113, 0}, {4115, 1}, {4120, 2}, {4123, 1},
                                       {4141, 1}, {4142, 1}};
  for (const auto& [id, mark] : marks) {
    SCOPED_TRACE(id);
    // The item is created directly, without running a dialog. A new one per round keeps the mark
    // of one id from showing up under the next.
    WedmDirect item(op, id);
    ASSERT_NE(item.item.data, nullptr);
    // A mark of 0 is a valid result: 4025 and 4113 expect it although their item data exists.
    // Creation therefore has to be judged by the data pointer and not by the mark.
    EXPECT_EQ(item.item.created, mark);
  }
}

// ---- value checks ------------------------------------------------------------------------------------

TEST_F(WedmItems, TypedValuesOutsideTheChecksAreRefusedWithTheirLines) {
  // The attribute is where the item stores its value. It is used to clear the operation before the
  // run and to read the result back after an accepted one.
  struct Case {
    int id;
    const char* selector;
    const char* typed;
    int attribute;
    std::vector<std::string> lines;  // empty: accepted
  };
  // The limits are not the same for all distances. Backburn Distance accepts -0.0005 and refuses
  // -0.5, so it allows a small negative value, while Cutoff Distance refuses the same -0.0005.
  // Zero passes for the distances, the stocks, the wire diameter and Rough Passes, but not for the
  // total of Number of Passes.
  const Case cases[] = {
      {4049, "Backburn Distance", "-0.5", 915, {"Invalid backburn distance specified!", "Enter a value larger than 0.0."}},
      {4049, "Backburn Distance", "-0.0005", 915, {}},
      {4049, "Backburn Distance", "0", 915, {}},
      {4050, "Cutoff Distance", "-0.0005", 916,
       {"Invalid cutoff distance specified!", "Enter a value larger than or equal to 0.0."}},
      {4050, "Cutoff Distance", "0", 916, {}},
      {4052, "Cutoff Stock", "-1", 922, {"Invalid cutoff stock specified!", "Enter a value larger than or equal to 0.0."}},
      {4052, "Cutoff Stock", "0", 922, {}},
      {4073, "No Core Stock", "-2", 923, {"Invalid nocore stock specified!", "Enter a value larger than or equal to 0.0."}},
      {4141, "Finish Passes", "-1", 931,
       {"Number of finish passes cannot be negative!", "Enter a value larger than or equal to 0."}},
      {4142, "Rough Passes", "-1", 930,
       {"Number of rough passes cannot be negative!", "Enter a value larger than or equal to 0."}},
      {4142, "Rough Passes", "0", 930, {}},
      {4053, "Number of Passes", "0", 930, {"Invalid Number of Passes Specified!", "Enter a value larger than 0."}},
      // Two finish passes: a total of 1 would leave -1 rough passes.
      {4053, "Number of Passes", "1", 930,
       {"Number of rough passes cannot be negative!", "Enter a value larger than or equal to 0."}},
      {4074, "Wire Diameter", "-0.1", 1000, {"Invalid wire diameter specified!", "Enter a value larger than or equal to 0.0."}},
      {4074, "Wire Diameter", "0", 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.typed);
    // Clears what an earlier case stored in the same attribute, since several cases share 915,
    // 916, 922, 930 and 1000.
    op->remove_own(c.attribute);
    // The finish count has to be 2 in each round for the total-passes case to work out: a typed
    // total of 1 gives 1 - 2 = -1 rough passes and so the message of the rough pass check.
    WEOP__set_finish_passes(op, 2);
    // Must come after the two setup calls above, or their own writes could be taken for writes of
    // the dialog.
    PARAM_clear_writes();
    const std::size_t before = ui.messages().size();
    // The script is queued first and played when run opens the dialog, so it has to be complete
    // before the call below.
    ui.set(c.selector, c.typed).ok();
    // A refused value still ends in the OK answer. The refusal shows in the messages and the
    // missing writes, not in the return value.
    EXPECT_EQ(run({{c.id, ""}}), MT_ANSWER_OK);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    if (!c.lines.empty()) {
      EXPECT_TRUE(PARAM_ask_writes().empty()) << "a refused value writes nothing";
    }
    // The pass counts 930 and 931 are left out of the read-back as reals. For the others the
    // stored number must equal the typed one, so the accepted -0.0005 is kept as it is and not
    // raised to 0.
    if (c.lines.empty() && c.attribute != 930 && c.attribute != 931) {
      EXPECT_DOUBLE_EQ(op->ask_real(c.attribute), std::stod(c.typed));
    }
  }
}

// For the life of a test: the fields are status items, and Backburn
// Distance, Cutoff Distance and Cutoff Stock (915, 916, 922) of the operation
// inherit 2 from its group.
struct InheritedDistances {
  // The parent is taken once, here. It can be null, in which case nothing is set on it, so a test
  // has to check group before it relies on inherited values.
  explicit InheritedDistances(PARAM* op) : group(op->parent()) {
    UI_CAM_STATUS_register_ui_component();
    for (int attribute : kAttributes) {
      // The operation's own value has to go, because an own value would hide the 2.0 set on the
      // group below.
      op->remove_own(attribute);
      if (group) group->set_real(attribute, 2.0);
    }
  }
  // Ends the status session that the constructor's registration began, so that later tests get
  // plain fields again. Attribute values are not put back.
  ~InheritedDistances() { UI_CAM_STATUS_end_session(); }
  // A copy would end the session a second time, and the first destructor to run would end it under
  // the other object.
  InheritedDistances(const InheritedDistances&) = delete;
  InheritedDistances& operator=(const InheritedDistances&) = delete;
  static constexpr int kAttributes[] = {915, 916, 922};
  PARAM* group;
};

// A field that inherits its value writes what the user types into the
// operation at once; a value the item's check then refuses must not stay
// there, nor may the typed values of the items the run did not store.
TEST_F(WedmItems, RefusedValueTypedIntoAnInheritedFieldLeavesTheOperationAsItWas) {
  const InheritedDistances distances(op);
  ASSERT_NE(distances.group, nullptr);
  // Precondition of the whole test: if one of these attributes could not inherit, the cases below
  // would say nothing about falling back to the group.
  for (int attribute : InheritedDistances::kAttributes) ASSERT_TRUE(op->can_inherit(attribute)) << attribute;
  // own lists what the operation must hold itself after the run. An attribute not listed must be
  // inherited again and read 2.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;  // selector, value
    bool ok;
    std::vector<std::pair<int, double>> own;  // attributes the operation then holds
  };
  // The last two cases fix what a refusal does to its neighbours. With 5 then -1, the 5 is stored
  // before the store stops, so 915 stays 5 and 916 reads 2. With -1 then 4, the store stops at
  // once, so the valid 4 is not stored and 922 reads 2.
  const Case cases[] = {
      {"refused on OK", {{"Cutoff Distance", "-1"}}, true, {}},
      {"cancelled", {{"Cutoff Distance", "-1"}}, false, {}},
      {"accepted", {{"Cutoff Distance", "3"}}, true, {{916, 3.0}}},
      {"stored before the refusal", {{"Backburn Distance", "5"}, {"Cutoff Distance", "-1"}}, true, {{915, 5.0}}},
      {"not stored after the refusal", {{"Cutoff Distance", "-1"}, {"Cutoff Stock", "4"}}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The accepted case leaves 916 with its own 3, so each case has to start by making all three
    // attributes inherit again.
    for (int attribute : {915, 916, 922}) op->remove_own(attribute);
    const std::size_t before = ui.messages().size();
    for (const auto& [selector, value] : c.typed) ui.set(selector, value);
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    // The items are listed in the order in which the values are typed. That order is also the
    // store order, and it decides which values count as before or after the refusal.
    param_item_test::ItemList items;
    for (const auto& [selector, value] : c.typed)
      items.push_back({std::string(selector) == "Backburn Distance" ? 4049
                       : std::string(selector) == "Cutoff Distance" ? 4050
                                                                     : 4052,
                       ""});
    EXPECT_EQ(run(items), c.ok ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    // A refusal is derived from the case: it ended with OK, yet fewer attributes are kept than
    // were typed. "stored before the refusal" has 1 kept of 2 typed, so one message is due;
    // "accepted" has 1 of 1 and "cancelled" did not end with OK, so none is.
    const bool refused = c.ok && c.own.size() < c.typed.size();
    EXPECT_EQ(ui.messages().size() - before, refused ? 1u : 0u);
    for (int attribute : {915, 916, 922}) {
      SCOPED_TRACE(attribute);
      // 2.0 is the value of the group and stands unless the case lists an own value for this
      // attribute.
      double expected = 2.0;
      bool own = false;
      for (const auto& [a, v] : c.own)
        if (a == attribute) own = true, expected = v;
      // Checked besides the value, because an operation that had copied the 2 as its own would
      // read the same number but no longer follow its group.
      EXPECT_EQ(op->has_own(attribute), own);
      EXPECT_DOUBLE_EQ(op->ask_real(attribute), expected);
    }
  }
}

// A button pressed while a field that inherited its value holds a value its
// item refuses: the store stops there, the operation goes back to inheriting,
// and the dialog shown again shows the inherited value in that field with the
// inherited state; a local field after it keeps what was typed for the next
// store, and a field stored before the refusal keeps its new value.
TEST_F(WedmItems, RefusedValueShownAgainAsTheValueItWentBackTo) {
  const InheritedDistances distances(op);
  ASSERT_NE(distances.group, nullptr);
  // Has to follow the construction of distances, which removes the own value of 922. It makes
  // Cutoff Stock the local field of the three.
  op->set_real(922, 4.0);  // Cutoff Stock: the operation's own
  ui.set("Backburn Distance", "5").set("Cutoff Distance", "-1").set("Cutoff Stock", "6");
  // Pressing the button makes the dialog store its fields first, and that store is what meets the
  // refused -1. The cancel then closes the dialog that is shown again.
  ui.press("Corner").cancel();
  // Item 4027 is there for its Corner button. The three fields come in the order 5, -1, 6, so one
  // is stored, one refused and one not reached.
  EXPECT_EQ(run({{4049, ""}, {4050, ""}, {4052, ""}, {4027, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(lines_since(0, "Error"),
            (std::vector<std::string>{"Invalid cutoff distance specified!", "Enter a value larger than or equal to 0.0."}));
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the refused press shows the dialog again, the button's dialog not";
  // Record 0 is the dialog as first opened and record 1 the same dialog shown again after the
  // refusal.
  const host::DialogRecord& again = ui.dialogs()[1];
  struct Field {
    const char* label;
    const char* value;
    const char* tooltip;  // the field's, by its state
  };
  // Each field ends in a different way: 5 was stored and is now local, -1 was dropped for the
  // inherited 2, and 6 was not stored but stays in its field.
  for (const Field& f : {Field{"Backburn Distance", "5", "Can be inherited"},
                         Field{"Cutoff Distance", "2", "Is inherited from: WEDM_METHOD"},
                         Field{"Cutoff Stock", "6", "Can be inherited"}}) {
    SCOPED_TRACE(f.label);
    ASSERT_NE(again.shown(f.label), nullptr);
    EXPECT_EQ(again.shown(f.label)->value, f.value);
    EXPECT_EQ(again.shown(f.label)->tooltip, f.tooltip);
  }
  // The state buttons, in the fields' order: local, inherited, local.
  std::vector<std::string> states;
  // Entries with a pixmap that are not push buttons are the state buttons; the kind test keeps
  // ordinary buttons out of the list.
  for (const host::EntrySnapshot& e : again.at_show)
    if (!e.pixmap.empty() && e.kind != MT_KIND_BUTTON) states.push_back(e.label);
  EXPECT_EQ(states, (std::vector<std::string>{"&Local", "&Inherited", "&Local"}));
  EXPECT_FALSE(op->has_own(916));
  EXPECT_DOUBLE_EQ(op->ask_real(916), 2.0);
  // The field showed 6, but the operation keeps 4: the typed value lived in the dialog alone, and
  // the cancel dropped it.
  EXPECT_DOUBLE_EQ(op->ask_real(922), 4.0);
}

// The item shows the sum of both counts and stores the difference as rough passes. It opens with 1
// + 2 = 3; the typed 5 then gives 5 - 2 = 3 rough passes, and the 2 finish passes stay. The two
// threes are thus different quantities.
TEST_F(WedmItems, TotalPassesKeepsTheFinishPasses) {
  WEOP__set_finish_passes(op, 2);
  WEOP__set_rough_passes(op, 1);
  ui.set("Number of Passes", "5").ok();
  EXPECT_EQ(run({{4053, ""}}), MT_ANSWER_OK);
  ASSERT_NE(last().shown("Number of Passes"), nullptr);
  EXPECT_EQ(last().shown("Number of Passes")->value, "3");
  EXPECT_EQ(WEOP__ask_rough_passes(op), 3);
  EXPECT_EQ(WEOP__ask_finish_passes(op), 2);
}

TEST_F(WedmItems, RoughAndFinishPassesByCutType) {
  struct Case {
    int cut_type;
    const char* rough;
    const char* finish;
    std::vector<std::string> lines;
  };
  // The lowest rough count depends on the cut type. Type 1 accepts 0 and refuses -1, while types 0
  // and 3 already refuse 0, so the second line of the message changes from "larger than" to
  // "larger than or equal to".
  const Case cases[] = {
      {1, "0", "1", {}},
      {0, "0", "1", {"Invalid number of rough passes!", "Enter a value larger than 0."}},
      {3, "0", "1", {"Invalid number of rough passes!", "Enter a value larger than 0."}},
      {1, "-1", "1", {"Invalid number of rough passes!", "Enter a value larger than or equal to 0."}},
      {2, "2", "-1", {"Number of finish passes cannot be negative!", "Enter a value larger than or equal to 0."}},
      {2, "2", "4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cut_type) + " " + c.rough + " " + c.finish);
    op->wire_cut_type = c.cut_type;
    // Known start values, 1 rough and 2 finish, that differ from the typed pairs, so a refused
    // store can be told from an accepted one.
    WEOP__set_rough_passes(op, 1);
    WEOP__set_finish_passes(op, 2);
    const std::size_t before = ui.messages().size();
    ui.set("Rough Passes", c.rough).set("Finish Passes", c.finish).ok();
    EXPECT_EQ(run({{4054, ""}}), MT_ANSWER_OK);
    EXPECT_EQ(lines_since(before, "Error"), c.lines);
    // The two counts are stored together or not at all. In the case 2 and -1 the rough count is
    // valid by itself, but it stays at 1 because the finish count is refused.
    EXPECT_EQ(WEOP__ask_rough_passes(op), c.lines.empty() ? std::stoi(c.rough) : 1);
    EXPECT_EQ(WEOP__ask_finish_passes(op), c.lines.empty() ? std::stoi(c.finish) : 2);
  }
}

// ---- flags -------------------------------------------------------------------------------------------

TEST_F(WedmItems, FlagWarningsOnlyWhenTheToggleDiffersFromTheOperation) {
  // Toggled off and on again before OK: no warning, nothing written.
  PARAM_clear_writes();
  // Both settings are played in one dialog, so what OK compares with the operation is the final
  // state, which equals the stored one.
  ui.set("Cutoff", "off").set("Cutoff", "on").ok();
  EXPECT_EQ(run({{4024, ""}}), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(PARAM_ask_writes().empty());
  // Off: the warning, then the flag.
  ui.set("Cutoff", "off").ok();
  EXPECT_EQ(run({{4024, ""}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Warning");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Cutoff status has been changed.",
                                                               "Please create or delete cutoff operation accordingly."}));
  EXPECT_EQ(WEOP__ask_cutoff_flag(op), 0);

  // Rough Pass & Backburn sets both flags.
  op->wire_cut_type = 1;
  ui.set("Rough Pass & Backburn", "on").ok();
  EXPECT_EQ(run({{4036, ""}}), MT_ANSWER_OK);
  // Messages add up over the runs of a test: the first is the cutoff warning from above, the
  // second belongs to this run.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines,
            (std::vector<std::string>{"Rough pass and backburn status has been changed.",
                                      "Please create or delete rough pass and backburn operations accordingly."}));
  EXPECT_EQ(WEOP__ask_backburn_flag(op), 1);
  EXPECT_EQ(WEOP__ask_roughpass_flag(op), 1);
}

TEST_F(WedmItems, RoughOperationOffWithoutTheBackburnItemClearsBothFlagsAtOnce) {
  // Both flags start at 1, so that finding them at 0 later can be the work of the dialog alone.
  WEOP__set_roughpass_flag(op, 1);
  WEOP__set_backburn_flag(op, 1);
  // Ending with Cancel is the point of the test: the flags can then have changed only by the
  // toggle itself, not by a store on OK.
  ui.set("Rough Operation", "off").cancel();
  EXPECT_EQ(run({{4035, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(WEOP__ask_roughpass_flag(op), 0);
  EXPECT_EQ(WEOP__ask_backburn_flag(op), 0);
  // With the Backburn item: its toggle follows.
  std::string backburn;
  // The callback runs while the dialog is open, the one moment when the toggle of the other item
  // can be seen to have followed before anything closes.
  ui.set("Rough Operation", "on").run("follows", [&] {
    const auto* shown = host::open_dialogs().back();
    // The live widget is read, not a snapshot, because the toggle changes between the records
    // taken at show and at close.
    backburn = std::to_string(shown->widget(host::resolve_selector(*shown, "Rough Pass & Backburn")).int_value);
  }).cancel();
  EXPECT_EQ(run({{4035, ""}, {4036, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(backburn, "1");
  EXPECT_EQ(WEOP__ask_backburn_flag(op), 1);
}

TEST_F(WedmItems, OrderingRuleIsWrittenAtOnceWithTheUpdateRequestOfTrimClasses) {
  // A second operation of another wire-EDM class, with the same program, method and workpiece, so
  // that the class is what tells the two cases apart.
  PARAM* nocore = session.setup().create_operation(CAM_CLASS_WEDM_NOCORE, "WEDM_NOCORE", session.objects().program,
                                                   wedm.wedm_method, session.objects().workpiece, nullptr);
  struct Case {
    PARAM* operation;
    int requests;
  };
  // The rule is written for both operations, but an update request is expected for the first one
  // alone.
  for (const Case& c : {Case{op, 1}, Case{nocore, 0}}) {
    SCOPED_TRACE(c.operation->name());
    ui.set("Ordering rules", "Packed").cancel();
    // run_items is used directly because the operation changes from case to case, and run takes
    // none.
    EXPECT_EQ(param_item_test::run_items(c.operation, {{4038, ""}}), MT_ANSWER_CANCEL);
    EXPECT_EQ(c.operation->ask_int(WEOP_ATT_ORDERING_RULE), 1) << "written before OK";
    EXPECT_EQ(host::cam::wedm_update_requests(c.operation), c.requests);
  }
}

// ---- second entries, cut direction, multiple cutoff ----------------------------------------------------

TEST_F(WedmItems, OverlapAndMultipleCutoffToggleTheirSecondEntry) {
  // "@3" picks an entry by position: 0 is the overlap toggle, 1 its distance, 2 the
  // multiple-passes toggle and 3 the pass order. The positions follow from the order of the items
  // in the run call, so reordering those breaks the selector and the shown[3] checks.
  ui.set("Overlapping", "on").set("Overlap Distance", "1.5").set("Multiple Cutoff Passes", "on")
      .set("@3", "Cutoff First").set("Direction", "CCLW").ok();
  EXPECT_EQ(run({{4062, ""}, {4120, ""}, {4061, ""}}), MT_ANSWER_OK);
  const auto& shown = last().at_show;
  const auto* distance = last().shown("Overlap Distance");
  ASSERT_NE(distance, nullptr);
  EXPECT_FALSE(distance->sensitive) << "overlap off at show";
  // The same entry is compared in two snapshots: insensitive when shown, sensitive at close, so
  // the toggle must have switched it in between.
  EXPECT_TRUE(last().closed("Overlap Distance")->sensitive);
  EXPECT_FALSE(shown[3].sensitive) << "pass order off at show";
  EXPECT_EQ(shown[3].choices, (std::vector<std::string>{"Region First", "Cutoff First"}));
  EXPECT_TRUE(last().at_close[3].sensitive);
  EXPECT_EQ(last().shown("Direction")->choices, (std::vector<std::string>{"Alternate", "CLW", "CCLW"}));
  EXPECT_NE(last().shown("Pass Cut Direction"), nullptr);
  EXPECT_EQ(WEOP__ask_overlap_flag(op), 1);
  EXPECT_DOUBLE_EQ(WEOP__ask_overlap_distance(op), 1.5);
  EXPECT_EQ(op->ask_int(WEOP_ATT_MULTIPLE_PASSES), 1);
  // The stored numbers are positions in the choice lists, counted from 0: "Cutoff First" is 1 of
  // its two, and "CCLW" is 2 of its three.
  EXPECT_EQ(op->ask_int(WEOP_ATT_PASS_ORDER), 1);
  EXPECT_EQ(WEOP__ask_cut_direction(op), 2);

  // Cut type 1 changes the label of the toggle from cutoff to backburn. Both use the same stored
  // flag, so it opens as "on" from the run above.
  op->wire_cut_type = 1;
  ui.cancel();
  EXPECT_EQ(run({{4120, ""}}), MT_ANSWER_CANCEL);
  EXPECT_NE(last().shown("Multiple Backburn Passes"), nullptr);
  EXPECT_TRUE(last().shown("Multiple Backburn Passes")->value == "on");
}

// Cut types 2 and 3 (and objects that are no wire-EDM operation) report the
// internal error and show no entry; the dialog still opens.
TEST_F(WedmItems, MultipleCutoffReportsOtherCutTypes) {
  for (int cut_type : {2, 3}) {
    SCOPED_TRACE(cut_type);
    op->wire_cut_type = cut_type;
    const std::size_t logged = ctx().log().size();
    ui.ok();
    // Cutoff Distance is added so that there is an entry left to prove that the dialog opened.
    EXPECT_EQ(run({{4120, ""}, {4050, ""}}), MT_ANSWER_OK);
    // Exactly one new line is allowed, and the assertion also guards the calls of back() below
    // against an empty log.
    ASSERT_EQ(ctx().log().size(), logged + 1);
    EXPECT_NE(ctx().log().back().find("Incorrect cut type found."), std::string::npos);
    // The report names its source file, so moving it to another file means changing this text as
    // well.
    EXPECT_NE(ctx().log().back().find("ui_param_wedm_values.cpp:"), std::string::npos);
    EXPECT_EQ(last().shown("Multiple Cutoff Passes"), nullptr);
    EXPECT_NE(last().shown("Cutoff Distance"), nullptr);
  }
  ui.ok();
  EXPECT_EQ(param_item_test::run_items(session.objects().cavity_mill, {{4120, ""}}), MT_ANSWER_OK);
}

// ---- planes, wire diameter, tolerances, Z-depth offset -----------------------------------------------------

TEST_F(WedmItems, PlanesWithinTheToleranceAreUntouchedUpperLowerPlanesWritesAlways) {
  // The typed planes differ by 0.0005 and 0.0004 from the stored ones, which this test takes to be
  // at 0 and 30. Each plane item gets its own run, and the write list must be empty after both.
  PARAM_clear_writes();
  ui.set("Lower Plane", "0.0005").ok();
  EXPECT_EQ(run({{4047, ""}}), MT_ANSWER_OK);
  ui.set("Upper Plane", "30.0004").ok();
  EXPECT_EQ(run({{4048, ""}}), MT_ANSWER_OK);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  ui.ok();
  EXPECT_EQ(run({{4075, ""}}), MT_ANSWER_OK);
  ASSERT_EQ(PARAM_ask_writes().size(), 2u) << "Upper Lower Planes writes the unchanged planes";
  // The order is fixed too: upper plane first, then lower.
  EXPECT_EQ(PARAM_ask_writes()[0].index, WEOP_ATT_UPPER_PLANE);
  EXPECT_EQ(PARAM_ask_writes()[1].index, WEOP_ATT_LOWER_PLANE);
  // Both upper-plane items in one dialog: the one stored last wins.
  ui.set("Upper Plane", "10").set("Upper Plane#2", "20").ok();
  EXPECT_EQ(run({{4048, ""}, {4075, ""}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 20.0);
  // The items are swapped, so "#2" now belongs to 4048. The result is again 20, which shows that
  // the store order decides and not the kind of item.
  ui.set("Upper Plane", "10").set("Upper Plane#2", "20").ok();
  EXPECT_EQ(run({{4075, ""}, {4048, ""}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 20.0);
  ui.set("Upper Plane", "12").ok();
  EXPECT_EQ(run({{4048, ""}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 12.0);
}

TEST_F(WedmItems, TolerancesRefuseNegativesAndTwoZeros) {
  struct Case {
    const char* intol;
    const char* outtol;
    std::vector<std::string> lines;
    ZQS::Pair after;
  };
  // The cases build on each other, because the pair is not reset between them. The first stores 0
  // and 0.01, the three refused ones must leave that pair alone, and the last replaces it. A
  // single zero is accepted, two zeros are not.
  const Case cases[] = {
      {"0", "0.01", {}, {0.0, 0.01}},
      {"0", "0", {"Both intol and outtol cannot be zero"}, {0.0, 0.01}},
      {"-0.01", "0.02", {"Intol must be positive"}, {0.0, 0.01}},
      {"0.02", "-0.01", {"Outtol must be positive"}, {0.0, 0.01}},
      {"0.02", "0.04", {}, {0.02, 0.04}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.intol) + " " + c.outtol);
    const std::size_t before = ui.messages().size();
    ui.set("Intol", c.intol).set("Outtol", c.outtol).ok();
    EXPECT_EQ(run({{4057, ""}}), MT_ANSWER_OK);
    // This item reports under the title "Input Error", unlike the "Error" of the other value
    // checks.
    EXPECT_EQ(lines_since(before, "Input Error"), c.lines);
    EXPECT_EQ(op->ask_pair(109), c.after);
  }
  EXPECT_NE(last().shown("Tolerances"), nullptr);
}

TEST_F(WedmItems, ZDepthOffsetIsWrittenUncheckedAndWireDiameterToItsAttribute) {
  // The plain label finds the first Wire Diameter entry, that of 4051, and "#2" that of 4074.
  // Different values, 0.3 and 0.2, would expose the two attributes being mixed up.
  ui.set("Z-Depth Offset", "-3.5").set("Wire Diameter", "0.3").set("Wire Diameter#2", "0.2").ok();
  EXPECT_EQ(run({{4113, ""}, {4051, ""}, {4074, ""}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(op->ask_real(WEOP_ATT_Z_DEPTH_OFFSET), -3.5);
  EXPECT_DOUBLE_EQ(op->ask_real(WEOP_ATT_WIRE_DIAMETER), 0.3);
  EXPECT_DOUBLE_EQ(op->ask_real(WEOP_ATT_WIRE_DIAMETER_2), 0.2);
  EXPECT_TRUE(ui.messages().empty());
}

// ---- the whole dialog ---------------------------------------------------------------------------------

const param_item_test::ItemList kAllValueItems = {
    {4024, ""}, {4047, ""}, {4048, ""}, {4049, ""}, {4050, ""}, {4051, ""}, {4052, ""}, {4053, ""},
    {4054, ""}, {4057, ""}, {4061, ""}, {4062, ""}, {4063, ""}, {4064, ""}, {4065, ""}, {4066, ""},
    {4067, ""}, {4068, ""}, {4073, ""}, {4074, ""}, {4113, ""}, {4120, ""}, {4038, ""}, {4141, ""},
    {4142, ""}, {4026, ""}, {4027, ""}, {4070, ""}, {4045, ""}, {4115, ""}, {4123, ""}, {4025, ""}};

TEST_F(WedmItems, UnchangedOkWritesNothing) {
  // A positive count, so that Rough and Finish Passes has no reason to refuse the untouched value.
  // The writes are cleared afterwards so that this setup does not count.
  WEOP__set_rough_passes(op, 2);
  PARAM_clear_writes();
  ui.ok();
  // Upper Lower Planes (4075) is not in the list, because it writes its planes even when they are
  // unchanged and would break the check below.
  EXPECT_EQ(run(kAllValueItems), MT_ANSWER_OK);
  // The streamed text is evaluated only when the check fails, that is when the list has a first
  // element to show.
  EXPECT_TRUE(PARAM_ask_writes().empty()) << PARAM_ask_writes().front().index;
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(WedmItems, EndOfInputCancelsOnce) {
  ui.endOfInput();
  EXPECT_EQ(run(kAllValueItems), MT_ANSWER_CANCEL);
  // One dialog record means that the cancel ended the run and the dialog was not shown again to
  // ask for more input.
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(WedmItems, CornerAndLeadButtonsOpenTheirDialogsOnTheOperation) {
  PARAM_clear_writes();
  // The script serves all levels in turn: the first cancel closes the corner dialog, back leaves
  // the lead dialog, and the last cancel closes the item dialog.
  ui.press("Corner").cancel().press("Lead In/Out").back().cancel();
  EXPECT_EQ(run({{4026, ""}, {4027, ""}}), MT_ANSWER_CANCEL);
  // The five are item dialog, corner, item dialog, lead, item dialog, which puts the sub-dialogs
  // at positions 1 and 3.
  ASSERT_EQ(ui.dialogs().size(), 5u) << "the item dialog before and after each sub-dialog";
  EXPECT_EQ(ui.dialogs()[1].title, "Corner Control");
  EXPECT_EQ(ui.dialogs()[3].title, "Lead In and Lead Out");
  EXPECT_TRUE(PARAM_ask_writes().empty()) << "Cancel and Back in a sub-dialog write nothing";
  // OK in the corner dialog writes the operation.
  ui.press("Corner").ok().cancel();
  // The item dialog is cancelled after the corner dialog's OK, so the angle read below shows that
  // the sub-dialog stores by itself.
  run({{4027, ""}});
  EXPECT_EQ(WEOP__ask_max_corner_angle(op), 150.0);
}

}  // namespace wedm_item_tests
