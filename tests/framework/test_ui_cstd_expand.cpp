/*
 * Runs parameter dialogs over item lists and compares snapshots of their entries taken when a
 * dialog is shown and when it closes. Answers are queued on ui before a run, and each showing
 * takes the next index in ui.dialogs(), so the order of the runs decides which index a test reads.
 * Expand states are kept by edited object and outlast the dialogs, so tests run one object again
 * in a new dialog and use a second object as the control. The last tests work on the state lists
 * and the layout kinds directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cstd_expand.hpp"
#include "framework/ui_cstd_generic.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host_test.hpp"

namespace {

// The dialog is given a pointer to the records, so the caller has to keep the returned vector
// alive and unchanged in size during a run.
std::vector<CAM_item_id_s> list_of(std::initializer_list<std::pair<int, const char*>> entries) {
  std::vector<CAM_item_id_s> out;
  for (const auto& [id, text] : entries) {
    out.emplace_back();
    UI_CSTD_set_item_id(&out.back(), id, text);
  }
  return out;
}

// A class two steps below UI_PARAM whose set-up does nothing but the usual
// steps: it tells nobody that it is a parameter dialog.
UI_PARAM_descriptor_s g_operation_class;
UI_PARAM_descriptor_s g_mill_class;
DescriptorWord* mill_class() {
  // The order matters: the second class takes its entries from g_operation_class, which must be
  // filled by then. Both tables are globals because dialogs refer to them for as long as they
  // live.
  begin_class_setup(g_operation_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9160);
  begin_class_setup(g_mill_class, g_operation_class.entries, UI_PARAM_kEntries, 9161);
  return g_mill_class.entries;
}

class ExpandTest : public host::testing::HostTest {
 protected:
  ~ExpandTest() override {
    // Dialogs are destroyed here and not after each run, since the destructor body still has the
    // host of the base class and the edited objects at hand.
    for (UI_PARAM_s* d : made) UI_CSTD_entry<2>(&d->head)(&d->head);
  }
  // Runs a parameter dialog (of the class given, UI_PARAM by default) on `object` with the list.
  int run(ZQS::PARAM* object, std::vector<CAM_item_id_s>& list, DescriptorWord* table = nullptr) {
    // Every run gets a new pool and a new dialog, so whatever a later run shows of an earlier one
    // must come from the remembered states and not from the dialog object.
    CMEM_pool_s* pool = CMEM_private_create_pool("ExpandTest", 1024);
    if (!table) table = UI_PARAM_ask_descriptor()->entries;
    auto* d = UI_CSTD_new_instance<UI_PARAM_s>(pool, table, __FILE__, __LINE__);
    d->param = object;
    made.push_back(d);
    return UI_CSTD_entry<50>(&d->head)(&d->head, list.data(), static_cast<int>(list.size()), nullptr, "Areas",
                                       "cue", nullptr);
  }
  const host::EntrySnapshot& at_show(std::size_t dialog, const char* label) {
    const host::EntrySnapshot* e = ui.dialogs().at(dialog).shown(label);
    // Throwing makes a missing label a failed test with its name in the message, where returning a
    // reference through null would be undefined.
    if (!e) throw std::runtime_error(std::string("no entry ") + label);
    return *e;
  }
  // The closing snapshot includes the effect of buttons pressed while the dialog was up, which the
  // one from at_show cannot.
  const host::EntrySnapshot& at_close(std::size_t dialog, const char* label) {
    const host::EntrySnapshot* e = ui.dialogs().at(dialog).closed(label);
    if (!e) throw std::runtime_error(std::string("no entry ") + label);
    return *e;
  }
  std::vector<UI_PARAM_s*> made;
  ZQS::PARAM first{"FIRST", 100};
  ZQS::PARAM second{"SECOND", 100};
};

// Entries: @0 Top, @1 More, @2 Less, @3 Inside A, @4 separator, @5 Inside B, @6 Below.
std::vector<CAM_item_id_s> area_list() {
  // The start of the area builds two entries, More and Less, and its end builds none, so seven
  // records give the seven entries @0 to @6.
  return list_of({{UI_CSTD_ITEM_CENTER_LABEL, "Top"},
                  {UI_CSTD_ITEM_START_MORE_LESS, ""},
                  {UI_CSTD_ITEM_CENTER_LABEL, "Inside A"},
                  {UI_CSTD_ITEM_SEPARATOR, ""},
                  {UI_CSTD_ITEM_CENTER_LABEL, "Inside B"},
                  {UI_CSTD_ITEM_END_MORE_LESS, ""},
                  {UI_CSTD_ITEM_CENTER_LABEL, "Below"}});
}

TEST_F(ExpandTest, MoreLessAreaStartsCollapsedHangingBelowTheMoreButton) {
  auto list = area_list();
  ui.ok();
  run(&first, list);
  const auto& more = at_show(0, "More Options");
  const auto& less = at_show(0, "Less Options");
  EXPECT_EQ(more.index, 1);
  EXPECT_EQ(less.index, 2);
  EXPECT_TRUE(more.visible);
  EXPECT_FALSE(less.visible);
  EXPECT_EQ(more.attached_below, 0);  // both buttons below the nearest layout entry before them
  EXPECT_EQ(less.attached_below, 0);
  EXPECT_FALSE(at_show(0, "Inside A").visible);
  EXPECT_FALSE(at_show(0, "Inside B").visible);
  EXPECT_TRUE(at_show(0, "Below").visible);
  EXPECT_EQ(at_show(0, "Inside A").attached_below, 1);
  // While the area is collapsed, Below hangs under More at 1 and skips the hidden entries 2 to 5.
  EXPECT_EQ(at_show(0, "Below").attached_below, 1);
}

TEST_F(ExpandTest, MoreAndLessShowHideAndRelinkTheArea) {
  auto list = area_list();
  // The press is handled inside dialog 0 and only the ok closes it, so one showing gives both the
  // collapsed and the expanded picture.
  ui.press("More Options").ok();
  run(&first, list);
  EXPECT_FALSE(at_close(0, "More Options").visible);
  EXPECT_TRUE(at_close(0, "Less Options").visible);
  EXPECT_TRUE(at_close(0, "Inside A").visible);
  EXPECT_TRUE(at_close(0, "Inside B").visible);
  EXPECT_EQ(at_close(0, "Inside A").attached_below, 2);  // below Less
  EXPECT_EQ(at_close(0, "Below").attached_below, 5);     // below the area's last layout entry

  // This run is dialog 1. Pressing Less has to undo all of the expansion: visibility and the links
  // of both Inside A and Below go back to More at 1.
  ui.press("Less Options").ok();
  run(&first, list);
  EXPECT_TRUE(at_show(1, "Less Options").visible);  // expanded from the first run
  EXPECT_TRUE(at_close(1, "More Options").visible);
  EXPECT_FALSE(at_close(1, "Less Options").visible);
  EXPECT_FALSE(at_close(1, "Inside A").visible);
  EXPECT_EQ(at_close(1, "Inside A").attached_below, 1);
  EXPECT_EQ(at_close(1, "Below").attached_below, 1);
}

// The state is stored although the first dialog is cancelled. Dialog 1 then edits the same object
// and dialog 2 another one, which tells a state kept per object from one kept per list.
TEST_F(ExpandTest, AreaStateIsKeptPerObjectEvenAfterCancel) {
  auto list = area_list();
  ui.press("More Options").cancel();
  run(&first, list);
  ui.ok().ok();
  run(&first, list);
  run(&second, list);
  // Same object: comes up expanded, with the area chained below Less.
  EXPECT_FALSE(at_show(1, "More Options").visible);
  EXPECT_TRUE(at_show(1, "Less Options").visible);
  EXPECT_TRUE(at_show(1, "Inside A").visible);
  EXPECT_EQ(at_show(1, "Inside A").attached_below, 2);
  EXPECT_EQ(at_show(1, "Below").attached_below, 5);
  // Another object: the default, collapsed.
  EXPECT_TRUE(at_show(2, "More Options").visible);
  EXPECT_FALSE(at_show(2, "Inside A").visible);
}

TEST_F(ExpandTest, DerivedClassesKeepStatesPerObjectWithoutAnnouncingThemselves) {
  auto list = area_list();
  // A group is added behind the area so that one run covers both kinds of remembered state for a
  // derived class.
  list.push_back(list_of({{UI_CSTD_ITEM_START_COLLAPSIBLE, "Cut Levels"}})[0]);
  list.push_back(list_of({{UI_CSTD_ITEM_END_COLLAPSIBLE, ""}})[0]);
  ui.press("More Options").set("Cut Levels", "collapsed").cancel();
  run(&first, list, mill_class());
  ui.ok().ok();
  run(&first, list, mill_class());   // another dialog object, the same edited object
  run(&second, list, mill_class());
  EXPECT_TRUE(at_show(1, "Less Options").visible);
  EXPECT_EQ(at_show(1, "Cut Levels").value, "collapsed");
  EXPECT_TRUE(at_show(2, "More Options").visible);
  EXPECT_EQ(at_show(2, "Cut Levels").value, "expanded");
}

// With no record before the area, More is @0, Less @1 and Inside @2. More has nothing to hang
// below and reports -1, while Inside moves from 0 to 1 when the area opens.
TEST_F(ExpandTest, AreaWithoutLayoutEntryBeforeItAttachesNothingAbove) {
  auto list = list_of({{UI_CSTD_ITEM_START_MORE_LESS, ""},
                       {UI_CSTD_ITEM_CENTER_LABEL, "Inside"},
                       {UI_CSTD_ITEM_END_MORE_LESS, ""}});
  ui.press("More Options").ok();
  run(&first, list);
  EXPECT_EQ(at_show(0, "More Options").attached_below, -1);
  EXPECT_EQ(at_show(0, "Inside").attached_below, 0);
  EXPECT_EQ(at_close(0, "Inside").attached_below, 1);
}

TEST_F(ExpandTest, CollapsibleGroupStateIsRememberedPerObject) {
  auto list = list_of({{UI_CSTD_ITEM_START_COLLAPSIBLE, "Cut Levels"},
                       {UI_CSTD_ITEM_CENTER_LABEL, "Depth"},
                       {UI_CSTD_ITEM_END_COLLAPSIBLE, ""},
                       {UI_CSTD_ITEM_START_COLLAPSIBLE_2, "Engage"},
                       {UI_CSTD_ITEM_CENTER_LABEL, "Ramp"},
                       {UI_CSTD_ITEM_END_COLLAPSIBLE, ""}});
  // The two start items differ in their default, the first expanded and the second collapsed. The
  // script flips both, so each must come back in the state opposite to its default.
  ui.set("Cut Levels", "collapsed").set("Engage", "expanded").cancel();
  run(&first, list);
  EXPECT_EQ(at_show(0, "Cut Levels").value, "expanded");
  EXPECT_EQ(at_show(0, "Engage").value, "collapsed");
  EXPECT_EQ(at_show(0, "Cut Levels").kind, MT_KIND_COLLAPSIBLE_BEGIN);

  // Engage is closed in the next showing, after its opening snapshot, so dialog 1 still reports it
  // expanded and the change appears only in dialog 3.
  ui.set("Engage", "collapsed").ok().ok();
  run(&first, list);
  run(&second, list);
  EXPECT_EQ(at_show(1, "Cut Levels").value, "collapsed");  // as left after the cancelled run
  EXPECT_EQ(at_show(1, "Engage").value, "expanded");
  EXPECT_EQ(at_show(2, "Cut Levels").value, "expanded");  // another object: the defaults
  EXPECT_EQ(at_show(2, "Engage").value, "collapsed");

  ui.ok();
  run(&first, list);
  EXPECT_EQ(at_show(3, "Engage").value, "collapsed");  // closed again in the second run
}

TEST_F(ExpandTest, StateListsFindAndAppendByObjectAndIndex) {
  int a = 0, b = 0;
  // The last argument is the state given to a new record only. Once s1 is set to false, asking
  // again with true returns the same record, still false. Object, index and list together form the
  // key, and a and b serve only through their addresses.
  UI_CSTD_expand_state_s* s1 = UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, &a, 3, true);
  EXPECT_TRUE(s1->expanded);
  s1->expanded = false;
  EXPECT_EQ(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, &a, 3, true), s1);
  EXPECT_FALSE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, &a, 3, true)->expanded);
  EXPECT_NE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, &b, 3, true), s1);
  EXPECT_NE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, &a, 4, true), s1);
  // The two lists are apart.
  EXPECT_NE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_AREAS, &a, 3, true), s1);
}

TEST_F(ExpandTest, RememberedStatesBelongToTheHostSession) {
  static int key = 0;  // the same object in both sessions
  UI_CSTD_find_expand_state(UI_CSTD_EXPAND_AREAS, &key, 1, true)->expanded = false;
  {
    // The inner host is current until the end of the block. After that the outer session answers
    // again, with the false stored before it.
    host::ScopedHost fresh(ui);  // a new session (a new test, or a reload) starts without them
    EXPECT_TRUE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_AREAS, &key, 1, true)->expanded);
    EXPECT_TRUE(fresh->leakReport().empty());
  }
  EXPECT_FALSE(UI_CSTD_find_expand_state(UI_CSTD_EXPAND_AREAS, &key, 1, true)->expanded);
}

TEST_F(ExpandTest, LayoutTypesAreTheChainKinds) {
  std::vector<int> in, out;
  // All kinds from 0 to 70 are tried, so the comparison also proves that those absent from the
  // list, such as 0, 11 and 16, are not layout kinds.
  for (int kind = 0; kind <= 70; ++kind) (UI_CSTD_is_layout_type(kind) ? in : out).push_back(kind);
  EXPECT_EQ(in, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 34, 36, 37, 39, 40, 42, 43,
                                  44, 45, 47, 48, 49, 51, 55, 56, 57, 58, 59, 60, 61}));
}

}  // namespace
