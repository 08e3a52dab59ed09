/*
 * Tests how the attributes an operation can inherit are listed, described as text and edited in a
 * dialog. The fixture chains an operation to a method group and that to a geometry group, so a
 * value can be the operation's own, come from either group or fall back to a default. List tests
 * check membership and order, and entry tests check the label, source, type and value text of one
 * index. Dialog tests queue the user's actions on the scripted ui first, then open the list, and
 * afterwards read the recorded dialogs and the state of the operation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param_inheritance.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_describe.hpp"
#include "host/pool.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"

namespace {

// Attribute indexes of the catalogue used here.
constexpr int kIntol = 1313, kOuttol = 1314, kPartStock = 265, kStepover = 4, kCutPattern = 6114, kPasses = 6115;
constexpr int kToolDisplay = 8, kCutFeed = 17, kRemark = 6117, kUseHolder = 6118;
constexpr int kEngageHeight = 6100, kPostText = 6101, kClearance = 6102, kFromPoint = 6103, kCutLevels = 6105;
constexpr int kLevelTypes = 6106, kCheckGeometry = 6107, kToolDiameter = 6111, kToolNumber = 6112;

// Sets tolerances two levels up, stepover one level up and two values on the operation itself.
// Part stock and the tool holder flag are set nowhere, so they stand for defaults until a test
// sets them.
class InheritanceTest : public host::testing::HostTest {
 protected:
  InheritanceTest() {
    geom.set_real(kIntol, 0.01);
    geom.set_real(kOuttol, 0.02);
    method.set_real(kStepover, 40.0);
    oper.set_int(kCutPattern, 3);
    oper.set_int(kPasses, 2);
    // Intol appears in two components so that the list has a duplicate to drop.
    oper.components = {{{kIntol, kOuttol, kPartStock, kStepover}}, {{kCutPattern, kPasses, kToolDisplay, kIntol}},
                       {{kRemark, kUseHolder}}};
  }

  // Builds the text a row is known by in the dialog: the bare name for an own value, or name, " ::
  // " and source for an inherited one, such as "Intol :: MILL_GEOM".
  std::vector<std::string> labels_of(const std::vector<int>& indexes) {
    std::vector<std::string> out;
    for (int index : indexes) {
      UI_PARAM_inheritance_entry_s entry;
      EXPECT_EQ(UI_PARAM_ask_inheritance_entry(&oper, index, &entry), 1) << index;
      out.push_back(entry.name + std::string(entry.inherited ? " :: " : "") + entry.source);
    }
    return out;
  }

  // Collects the list anew from the operation's current state and returns the dialog's answer. The
  // ui script must be queued before this call.
  int list_all() {
    std::vector<int> all = UI_PARAM_ask_inherited_attributes(&oper);
    return UI_PARAM_list(&oper, static_cast<int>(all.size()), all.data());
  }

  // Declaration order matters: members are constructed in this order, and each of the next two
  // takes the address of the one above it as its parent.
  ZQS::PARAM geom{"MILL_GEOM", CAM_CLASS_NCGRP};
  ZQS::PARAM method{"MILL_METHOD", CAM_CLASS_NCGRP, &geom};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER, &method};
};

TEST_F(InheritanceTest, ListsOwnFirstThenBySourceThenDefaultsWithoutDuplicatesOrFixedAttributes) {
  std::vector<int> list = UI_PARAM_ask_inherited_attributes(&oper);
  // Tool display and remark cannot be inherited; intol was listed twice.
  EXPECT_EQ(list, (std::vector<int>{kCutPattern, kPasses, kIntol, kOuttol, kStepover, kPartStock, kUseHolder}));
  // Sources are ordered by name, not by distance: MILL_GEOM comes before MILL_METHOD although the
  // method is the nearer parent. "Default Value" does not take part in that order, or it would
  // come ahead of both.
  EXPECT_EQ(labels_of(list), (std::vector<std::string>{"Cut Pattern", "Number of Passes", "Intol :: MILL_GEOM",
                                                       "Outtol :: MILL_GEOM", "Stepover Percent :: MILL_METHOD",
                                                       "Part Stock :: Default Value",
                                                       "Use Tool Holder :: Default Value"}));
}

// The form the navigator's details panel calls: a new array of 1000 ints
// that it frees itself, holding the same list.
TEST_F(InheritanceTest, ArrayFormHandsTheSameListToTheCallerToFree) {
  // Starts from a pointer that is neither null nor valid, so the checks can tell that the call
  // replaced it.
  int* indexes = reinterpret_cast<int*>(0x1);
  int count = -1;
  UI_PARAM_ask_inherited_attributes(&oper, &indexes, &count);
  ASSERT_NE(indexes, nullptr);
  std::unique_ptr<int, void (*)(void*)> owned(indexes, SM_free);
  EXPECT_EQ(std::vector<int>(indexes, indexes + count), UI_PARAM_ask_inherited_attributes(&oper));
  EXPECT_EQ(count, 7);
  EXPECT_EQ(indexes[UI_PARAM_kMaxAttributes - 1], 0) << "room for 1000 indexes, the rest zero";

  ZQS::PARAM bare{"BARE", CAM_CLASS_MILL_OPER};  // nothing to inherit: an empty list, still an array
  int* none = nullptr;
  UI_PARAM_ask_inherited_attributes(&bare, &none, &count);
  std::unique_ptr<int, void (*)(void*)> owned_none(none, SM_free);
  EXPECT_NE(none, nullptr);
  EXPECT_EQ(count, 0);

  // A null object differs from one with an empty list: it gives a null pointer instead of an
  // array. Both outputs start non-zero to show that they are reset.
  indexes = reinterpret_cast<int*>(0x1);
  count = 5;
  UI_PARAM_ask_inherited_attributes(nullptr, &indexes, &count);
  EXPECT_EQ(indexes, nullptr);
  EXPECT_EQ(count, 0);
}

// A plain byte comparison would put "Zeta" (Z is 90) before "alpha" (a is 97). Intol from Zeta is
// also first in the component, so the expected result needs a real reordering.
TEST_F(InheritanceTest, SortKeyIgnoresCaseOfSourceNames) {
  ZQS::PARAM upper{"Zeta", CAM_CLASS_NCGRP};
  ZQS::PARAM lower{"alpha", CAM_CLASS_NCGRP, &upper};
  ZQS::PARAM op{"OP", CAM_CLASS_MILL_OPER, &lower};
  upper.set_real(kIntol, 0.1);
  lower.set_real(kOuttol, 0.1);
  op.components = {{{kIntol, kOuttol}}};
  EXPECT_EQ(UI_PARAM_ask_inherited_attributes(&op), (std::vector<int>{kOuttol, kIntol}));
}

// The tool hangs on the fourth component. Its marker index goes ahead of the attributes taken from
// the tool's own components, and the marker's entry describes the tool as a whole, with the tool's
// name as source and its tag in decimal as value.
TEST_F(InheritanceTest, ToolOfTheFourthComponentListsItsMarkerAndItsAttributes) {
  ZQS::PARAM tool{"EM_10", CAM_CLASS_CUTTER, &method};
  tool.components = {{{kToolDiameter, kToolNumber}}};
  oper.components = {{{kCutPattern}}, {{}}, {{}}, {{}, &tool}};
  std::vector<int> list = UI_PARAM_ask_inherited_attributes(&oper);
  EXPECT_EQ(list, (std::vector<int>{kCutPattern, UI_PARAM_kToolMarker, kToolDiameter, kToolNumber}));

  UI_PARAM_inheritance_entry_s entry;
  ASSERT_EQ(UI_PARAM_ask_inheritance_entry(&oper, UI_PARAM_kToolMarker, &entry), 1);
  EXPECT_STREQ(entry.name, "Cutter");
  EXPECT_STREQ(entry.source, "EM_10");
  EXPECT_EQ(entry.inherited, 1);
  EXPECT_EQ(entry.type, CAM_ATT_TAG);
  EXPECT_EQ(std::string(entry.value), std::to_string(tool.GetTag()));
}

// With the same kind of tool on the second component, neither the marker nor the tool's diameter
// is listed.
TEST_F(InheritanceTest, ToolInAnotherPositionIsAnOrdinaryComponent) {
  ZQS::PARAM tool{"EM_10", CAM_CLASS_CUTTER, &method};
  tool.components = {{{kToolDiameter}}};
  oper.components = {{{kCutPattern}}, {{}, &tool}};
  EXPECT_EQ(UI_PARAM_ask_inherited_attributes(&oper), (std::vector<int>{kCutPattern}));
}

// One query and its expected answer; the checking level is part of the input because it changes
// the value text.
struct EntryCase {
  int index;
  int checking_level;
  int type;
  const char* value;
};

TEST_F(InheritanceTest, EntryValueTextFollowsTypeAndCheckingLevel) {
  oper.set_logical(kUseHolder, true);
  oper.set_real(kEngageHeight, 2.5);
  oper.set_string(kPostText, "COOLANT ON");
  oper.set_tag(kClearance, 77);
  oper.set_point(kFromPoint, {1.5, 2.0, 3.0});
  oper.set_int_list(kLevelTypes, {4, 5});
  oper.set_tag_list(kCheckGeometry, {12, 13});
  // Reals print with six decimals, so 0.01 becomes "0.010000". At level 0 tags read "0" and points
  // and the real list are blank; at level 1 the actual content shows. Points and lists give only
  // their first element: {1.5, 2.0, 3.0} reads "1.500000" and {4, 5} reads "4". Cut feed is not
  // set on any object here, so its 250 is the default.
  const EntryCase cases[] = {
      {kUseHolder, 0, CAM_ATT_LOGICAL, "1"},
      {kPasses, 0, CAM_ATT_SHORT, "2"},
      {kCutPattern, 0, CAM_ATT_INT, "3"},
      {kCutFeed, 0, CAM_ATT_FEED, "250.000000"},
      {kEngageHeight, 0, CAM_ATT_FLOAT, "2.500000"},
      {kIntol, 0, CAM_ATT_REAL, "0.010000"},
      {kStepover, 0, CAM_ATT_REAL_KIND, "40.000000"},
      {kPostText, 0, CAM_ATT_TEXT, "COOLANT ON"},
      {kClearance, 0, CAM_ATT_TAG, "0"},
      {kClearance, 1, CAM_ATT_TAG, "77"},
      {kFromPoint, 0, CAM_ATT_POINT, ""},
      {kFromPoint, 1, CAM_ATT_POINT, "1.500000"},
      {kCutLevels, 0, CAM_ATT_REAL_LIST, ""},
      {kCutLevels, 1, CAM_ATT_REAL_LIST, "empty list"},
      {kLevelTypes, 1, CAM_ATT_INT_LIST, "4"},
      {kCheckGeometry, 0, CAM_ATT_TAG_LIST, "0"},
      {kCheckGeometry, 1, CAM_ATT_TAG_LIST, "12"},
  };
  for (const auto& c : cases) {
    // Must be set before the query, since the text is made for the level in force at that moment.
    ctx().setCheckingLevel(c.checking_level);
    UI_PARAM_inheritance_entry_s entry;
    ASSERT_EQ(UI_PARAM_ask_inheritance_entry(&oper, c.index, &entry), 1) << c.index;
    EXPECT_EQ(entry.type, c.type) << c.index;
    EXPECT_STREQ(entry.value, c.value) << c.index << " at level " << c.checking_level;
  }
}

TEST_F(InheritanceTest, EntrySourceIsEmptyForOwnValuesAndAnswersZeroForUnlistedTypes) {
  UI_PARAM_inheritance_entry_s entry;
  ASSERT_EQ(UI_PARAM_ask_inheritance_entry(&oper, kCutPattern, &entry), 1);
  EXPECT_EQ(entry.inherited, 0);
  EXPECT_STREQ(entry.source, "");
  ASSERT_EQ(UI_PARAM_ask_inheritance_entry(&oper, kIntol, &entry), 1);
  EXPECT_STREQ(entry.source, "MILL_GEOM");
  EXPECT_EQ(UI_PARAM_ask_inheritance_entry(&oper, 10, &entry), 0) << "the path display object is not listed";
}

// A toggle that is on means the attribute inherits. Each toggle is followed directly by its value
// field, which is why the checks read index + 1.
TEST_F(InheritanceTest, DialogShowsRowsWithSourcesAndOnlyOwnTogglesEditable) {
  ui.cancel();
  EXPECT_EQ(list_all(), MT_ANSWER_CANCEL);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "CAVITY_MILL Parameter Inheritance");
  EXPECT_EQ(d.cue, "Change parameter inheritance");
  EXPECT_EQ(d.help_context, "UI_CAM_INHERITANCE_LIST");
  EXPECT_TRUE(host::help_stack().empty());
  ASSERT_EQ(d.at_show.size(), 2u * 7 + 3) << "a toggle and a value per row, the window's ends and the check";

  const auto* own = d.shown("Cut Pattern");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->value, "off");
  EXPECT_TRUE(own->sensitive);
  EXPECT_EQ(d.at_show[own->index + 1].value, "3");
  EXPECT_FALSE(d.at_show[own->index + 1].sensitive) << "values are edited only by developers";

  const auto* inherited = d.shown("Intol :: MILL_GEOM");
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->value, "on");
  EXPECT_FALSE(inherited->sensitive);
  // The dialog shows the short form "0.01", where the entry text for the same attribute is
  // "0.010000".
  EXPECT_EQ(d.at_show[inherited->index + 1].value, "0.01");
  ASSERT_NE(d.shown("Part Stock :: Default Value"), nullptr);
  EXPECT_EQ(oper.ask_state(kCutPattern), ZQS::PARAM_STATE_OWN) << "Cancel changes nothing";
}

// OK writes every row: Cut Pattern, switched on, gives up its own 3, while Number of Passes stays
// off and keeps its 2.
TEST_F(InheritanceTest, SwitchingAnOwnAttributeOnAndOkMakesItInheritAgain) {
  ui.set("Cut Pattern", "on").ok();
  EXPECT_EQ(list_all(), MT_ANSWER_OK);
  EXPECT_EQ(oper.ask_state(kCutPattern), ZQS::PARAM_STATE_INHERITED);
  EXPECT_EQ(oper.ask_state(kPasses), ZQS::PARAM_STATE_OWN);
  EXPECT_EQ(oper.ask_int(kPasses), 2) << "rows left off write their own value back unchanged";
}

// Only the toggle's final position at OK counts.
TEST_F(InheritanceTest, SwitchingOnAndOffAgainKeepsTheOwnValue) {
  ui.set("Number of Passes", "on").set("Number of Passes", "off").ok();
  list_all();
  EXPECT_EQ(oper.ask_state(kPasses), ZQS::PARAM_STATE_OWN);
  EXPECT_EQ(oper.ask_int(kPasses), 2);
}

// Apply consumes the first dialog and OK closes the second. No parent sets Cut Pattern, so once it
// inherits its label gains the default source and its toggle locks, as for other inherited rows at
// this level.
TEST_F(InheritanceTest, ApplyWritesAndShowsTheDialogAgainBuiltFromTheObject) {
  ui.set("Cut Pattern", "on").apply().ok();
  list_all();
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].shown("Cut Pattern"), nullptr);
  const auto* again = ui.dialogs()[1].shown("Cut Pattern :: Default Value");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->value, "on");
  EXPECT_FALSE(again->sensitive);
}

// Entries of the full list: @1/@2 Cut Pattern, @3/@4 Number of Passes, @5/@6 Intol, ...,
// @13/@14 Use Tool Holder.
TEST_F(InheritanceTest, DeveloperSwitchingOnShowsTheStoredValueAndKeepsInheriting) {
  // Level 1 unlocks the toggles of inherited rows such as this one.
  ctx().setCheckingLevel(1);
  // The value is typed while the toggle is off. Switching it on again puts the stored 0.01 back in
  // the field, and 0.005 is not written.
  ui.set("Intol :: MILL_GEOM", "off").set("@6", "0.005").set("Intol :: MILL_GEOM", "on").ok();
  list_all();
  EXPECT_TRUE(ui.dialogs()[0].shown("Intol :: MILL_GEOM")->sensitive);
  EXPECT_EQ(ui.dialogs()[0].at_close[6].value, "0.01");
  EXPECT_EQ(oper.ask_state(kIntol), ZQS::PARAM_STATE_INHERITED);
}

TEST_F(InheritanceTest, DeveloperSwitchingOffShowsTheUsersValueAndWritesIt) {
  ctx().setCheckingLevel(1);
  ui.set("Intol :: MILL_GEOM", "off").set("@6", "0.005").set("Intol :: MILL_GEOM", "on");
  // The second switch to off brings back the 0.005 typed earlier, and OK stores it as the
  // operation's own value.
  ui.set("Intol :: MILL_GEOM", "off").ok();
  list_all();
  EXPECT_EQ(ui.dialogs()[0].at_close[6].value, "0.005");
  EXPECT_EQ(oper.ask_state(kIntol), ZQS::PARAM_STATE_OWN);
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.005);
  // The write stays on the operation; the group that supplied the value keeps its 0.01.
  EXPECT_DOUBLE_EQ(geom.ask_real(kIntol), 0.01);
}

TEST_F(InheritanceTest, DeveloperWritesLogicalAndShortByType) {
  ctx().setCheckingLevel(1);
  // The holder row inherits, so it is switched off before its value is typed; Number of Passes is
  // already an own value. The 70000 is clamped to 32767, where cutting it to 16 bits would give
  // 4464.
  ui.set("Use Tool Holder :: Default Value", "off").set("@14", "5").set("@4", "70000").ok();
  list_all();
  EXPECT_TRUE(oper.ask_logical(kUseHolder)) << "a logical is true when above 0";
  EXPECT_EQ(oper.ask_int(kPasses), 32767) << "a short keeps to its range";
}

TEST_F(InheritanceTest, FeedAndTagValuesAreNeverEditable) {
  ctx().setCheckingLevel(1);
  // Replaces the fixture's components, leaving one inherited feed and, after the next line, one
  // own tag.
  oper.components = {{{kCutFeed, kClearance}}};
  oper.set_tag(kClearance, 77);
  ui.cancel();
  list_all();
  const auto& d = ui.dialogs()[0];
  const auto* feed = d.shown("Cut Feed :: Default Value");
  ASSERT_NE(feed, nullptr);
  EXPECT_FALSE(feed->sensitive) << "an inherited feed stays inherited";
  EXPECT_EQ(d.at_show[feed->index + 1].value, "250");
  EXPECT_FALSE(d.at_show[feed->index + 1].sensitive);
  const auto* tag = d.shown("Clearance Plane");
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->sensitive) << "an own value may always go back to inheriting";
  EXPECT_EQ(d.at_show[tag->index + 1].value, "77");
  EXPECT_FALSE(d.at_show[tag->index + 1].sensitive);
}

TEST_F(InheritanceTest, RingShowsOneDialogPerObjectThatHasAttributes) {
  ZQS::PARAM lone{"LONE", CAM_CLASS_MILL_OPER};  // no group: nothing to inherit
  // The ring is created in this pool, so the guard is declared first and outlives its use.
  platform::PoolGuard pool("InheritanceTest");
  RING_header_s* ring = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  RING_append(ring, 0, &lone);
  RING_append(ring, 0, &oper);
  // One queued answer is enough, because the object with an empty list opens no dialog and does
  // not stop the walk to the next one.
  ui.cancel();
  UI_PARAM_inheritance(ring);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "CAVITY_MILL Parameter Inheritance");
}

}  // namespace
