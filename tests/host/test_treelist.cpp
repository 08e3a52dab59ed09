// Tree lists of the toolkit: rows placed and walked, nodes told of their
// rows, state words, selection calls, lazy expansion, columns and their
// order, the redraw switch, the row-operation counters, and what a caller
// that hands over a wrong row or colour gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/listbox.hpp"
#include "host/toolkit/transient.hpp"
#include "host/toolkit/treelist.hpp"
#include "tree_fixture.hpp"

namespace {

using host::testing::TestApp;
using host::testing::TestNode;
using host::testing::TreeTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TreeListTest : public TreeTest {};

std::vector<std::string> depth_first(TL_tree_list* list) {
  std::vector<std::string> out;
  for (TL_item_s* r = TL_ask_first_item(list); r; r = TL_ask_next_item(list, r))
    out.push_back(std::string(TL_ask_depth(list, r), '.') + TL_ask_cell_text(list, r, 0));
  return out;
}

// Deleting every row tells each node once, children before their parent,
// while a node told may delete other rows (with their children) and add new
// ones: those are told too, in turn, and the list ends empty.
TEST_F(TreeListTest, DeletingEveryRowTellsEachNodeOnceWhileNodesDeleteAndAddRows) {
  TL_item_s* a = add(nullptr, "A");
  TL_item_s* a1 = add(a, "A1");
  add(a, "A2");
  add(nullptr, "B");
  TL_item_s* c = add(nullptr, "C");
  add(c, "C1");
  add(nullptr, "D");
  node(a1)->on_remove = [&] {
    TL_delete_item(list, c);
    add(nullptr, "LATE");
    add(nullptr, "LAST");
  };
  log.calls.clear();
  TL_delete_all_items(list);
  EXPECT_THAT(log.starting("remove"), ElementsAre("remove A1", "remove C1", "remove C", "remove A2", "remove A",
                                                  "remove B", "remove D", "remove LATE", "remove LAST"));
  EXPECT_EQ(TL_ask_item_count(list), 0);
  EXPECT_EQ(TL_ask_first_item(list), nullptr);
  EXPECT_EQ(TL_ask_counters(list).deletes, 9);
}

TEST_F(TreeListTest, RowsGoWhereTheInsertPositionSaysAndWalksVisitThemInOrder) {
  TL_item_s* program = add(TL_ITEM_ROOT, "PROGRAM");
  TL_item_s* drill = add(program, "DRILLING");
  TL_item_s* cavity = add(program, "CAVITY_MILL", TL_ITEM_FIRST);
  add(program, "FLOOR_FINISH", cavity);
  add(nullptr, "UNUSED");
  add(drill, "SPOT");

  EXPECT_THAT(depth_first(list),
              ElementsAre("PROGRAM", ".CAVITY_MILL", ".FLOOR_FINISH", ".DRILLING", "..SPOT", "UNUSED"));
  EXPECT_EQ(TL_ask_parent(list, drill), program);
  EXPECT_EQ(TL_ask_parent(list, program), nullptr);
  EXPECT_EQ(TL_ask_last_child(list, program), drill);
  EXPECT_EQ(TL_ask_previous_sibling(list, drill), TL_ask_next_sibling(list, cavity));
  EXPECT_EQ(TL_ask_child_count(list, program), 3);
  EXPECT_EQ(TL_ask_child_count(list, nullptr), 2);
  EXPECT_EQ(TL_ask_child_position(list, drill), 2);
  // Places are numbered again after the children change.
  add(program, "FIRST", TL_ITEM_FIRST);
  EXPECT_EQ(TL_ask_child_position(list, drill), 3);
  EXPECT_EQ(TL_ask_child_position(list, cavity), 1);
  EXPECT_EQ(TL_ask_item_count(list), 7);
  EXPECT_EQ(TL_ask_counters(list).inserts, 7);
}

TEST_F(TreeListTest, NodesAreToldOfTheirRowsAndLeaveWithThemChildrenFirst) {
  TL_item_s* program = add(nullptr, "PROGRAM");
  TL_item_s* group = add(program, "GROUP");
  add(group, "OP1");
  add(program, "OP2");
  EXPECT_THAT(log.calls, ElementsAre("insert PROGRAM", "insert GROUP", "insert OP1", "insert OP2"));
  EXPECT_EQ(node(group)->HostRow(), group);
  log.calls.clear();

  TL_delete_item(list, program);
  // Each node deletes itself when told (the object model would complain of a second delete).
  EXPECT_THAT(log.calls, ElementsAre("remove OP1", "remove GROUP", "remove OP2", "remove PROGRAM"));
  EXPECT_EQ(TL_ask_item_count(list), 0);
  EXPECT_EQ(TL_ask_counters(list).deletes, 4);
  EXPECT_EQ(TL_ask_first_item(list), nullptr);
}

TEST_F(TreeListTest, ANodeDeletedWhileItHoldsARowLeavesTheRowWithoutNode) {
  TL_item_s* row = add(nullptr, "OP1");
  OM_delete_object(node(row));
  EXPECT_EQ(TL_ask_item_data(list, row), nullptr);
  TL_delete_item(list, row);  // no node left to tell
  EXPECT_THAT(log.starting("remove"), IsEmpty());
}

TEST_F(TreeListTest, StateWordChangesOnlyTheMaskedBitsAndKeepsTheSelectionInStep) {
  TL_item_s* a = add(nullptr, "A");
  TL_item_s* b = add(nullptr, "B");
  TL_set_item_state(list, b, TL_STATE_SELECTED | TL_STATE_EXPANDED, TL_STATE_SELECTED);
  TL_set_item_state(list, a, 0xFFFF, TL_STATE_SELECTED);
  EXPECT_EQ(TL_ask_item_state(list, b, 0xFFFF), unsigned{TL_STATE_SELECTED});
  EXPECT_EQ(TL_ask_first_selected_item(list), b);
  EXPECT_EQ(TL_ask_next_selected_item(list, b), a);
  EXPECT_EQ(TL_ask_selected_count(list), 2);
  // Setting bits tells no node.
  EXPECT_THAT(log.starting("selected"), IsEmpty());

  const long before = TL_ask_counters(list).state_changes;
  TL_set_item_state(list, a, TL_STATE_SELECTED, TL_STATE_SELECTED);  // no change
  EXPECT_EQ(TL_ask_counters(list).state_changes, before);
  TL_set_item_state(list, b, 0, TL_STATE_SELECTED);
  EXPECT_EQ(TL_ask_first_selected_item(list), a);
  EXPECT_EQ(TL_ask_selected_count(list), 1);
}

TEST_F(TreeListTest, StateImagesAboveFifteenAreKeptWhole) {
  TL_item_s* row = add(nullptr, "OP");
  TL_set_state_image(list, row, 17);
  EXPECT_EQ(TL_ask_state_image(list, row), 17);
  EXPECT_EQ(TL_ask_item_state(list, row, TL_STATE_IMAGE_MASK), 1u << TL_STATE_IMAGE_SHIFT);
  // Through the state word an image takes its four bits.
  TL_set_item_state(list, row, 12u << TL_STATE_IMAGE_SHIFT, TL_STATE_IMAGE_MASK);
  EXPECT_EQ(TL_ask_state_image(list, row), 12);
}

TEST_F(TreeListTest, SelectionCallsAskAndTellTheNodesOfTheRowsThatChange) {
  TL_item_s* a = add(nullptr, "A");
  TL_item_s* b = add(nullptr, "B");
  TL_item_s* c = add(nullptr, "C");
  log.calls.clear();
  TL_select_item(list, a, TL_SELECT_ADD);
  TL_select_item(list, b, TL_SELECT_ADD);
  TL_select_item(list, b, TL_SELECT_ADD);  // selected already: nobody is asked
  TL_select_item(list, c, TL_SELECT_ONLY);
  EXPECT_THAT(log.calls,
              ElementsAre("preselect+ A", "selected+@0 A", "preselect+ B", "selected+@0 B", "preselect- A",
                          "selected-@0 A", "preselect- B", "selected-@0 B", "preselect+ C", "selected+@0 C"));
  node(a)->veto_selection = true;
  TL_select_item(list, a, TL_SELECT_ADD);
  EXPECT_EQ(TL_ask_item_state(list, a, TL_STATE_SELECTED), 0u);
  EXPECT_EQ(TL_ask_selected_count(list), 1);
  // No notification: only a user's selection is one.
  EXPECT_THAT(log.starting("notify"), IsEmpty());
}

TEST_F(TreeListTest, ExpandingAsksTheNodeForItsChildrenOnlyTheFirstTime) {
  TL_item_s* group = add(nullptr, "GROUP");
  node(group)->lazy_children = {"OP1", "OP2"};
  TL_expand_item(list, group, TL_EXPAND);
  TL_expand_item(list, group, TL_COLLAPSE);
  TL_expand_item(list, group, TL_EXPAND_TOGGLE);
  EXPECT_THAT(log.starting("expand"), ElementsAre("expand GROUP"));
  EXPECT_EQ(children(group), (std::vector<std::string>{"OP1", "OP2"}));
  EXPECT_EQ(TL_ask_item_state(list, group, TL_STATE_EXPANDED | TL_STATE_CHILDREN_INSERTED),
            unsigned{TL_STATE_EXPANDED | TL_STATE_CHILDREN_INSERTED});
  EXPECT_EQ(TL_ask_counters(list).expansions, 3);
}

TEST_F(TreeListTest, ScrollingToARowExpandsItsAncestors) {
  TL_item_s* program = add(nullptr, "PROGRAM");
  TL_item_s* group = add(program, "GROUP");
  TL_item_s* op = add(group, "OP");
  TL_set_item_state(list, program, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
  TL_set_item_state(list, group, TL_STATE_CHILDREN_INSERTED, TL_STATE_CHILDREN_INSERTED);
  TL_scroll_to_cell(list, op, 0, 2);
  EXPECT_TRUE(TL_ask_item_state(list, program, TL_STATE_EXPANDED));
  EXPECT_TRUE(TL_ask_item_state(list, group, TL_STATE_EXPANDED));
  EXPECT_FALSE(TL_ask_item_state(list, op, TL_STATE_EXPANDED));
  EXPECT_EQ(TL_ask_scrolled_item(list), op);
  EXPECT_THAT(log.starting("expand"), IsEmpty());  // their children were in place
}

TEST_F(TreeListTest, AColumnInsertedInTheMiddleTakesItsPlaceAndTheCellsBehindMove) {
  const int tool = TL_insert_column(list, 0, "Tool", 4, 90);
  const int time = TL_insert_column(list, tool, "Time", 16, 80);
  TL_item_s* row = add(nullptr, "OP");
  TL_set_cell_text(list, row, tool, "MILL_D12");
  TL_set_cell_text(list, row, time, "00:01:30");
  EXPECT_EQ(TL_insert_column(list, 0, "Path", 3, 60), 1);
  EXPECT_EQ(TL_ask_column_count(list), 4);
  EXPECT_STREQ(TL_ask_cell_text(list, row, 1), "");
  EXPECT_STREQ(TL_ask_cell_text(list, row, 2), "MILL_D12");
  EXPECT_STREQ(TL_ask_cell_text(list, row, 3), "00:01:30");
  EXPECT_EQ(TL_ask_column_id(list, 3), 16);
  EXPECT_STREQ(TL_ask_column_title(list, 1), "Path");

  TL_set_column(list, 1, "Description", 1, 150);
  TL_set_column_property(list, 1, TL_COLUMN_ICON, 1);
  TL_set_column_property(list, 1, TL_COLUMN_SHOWN, 0);
  TL_set_column_property(list, 1, TL_COLUMN_FROZEN_COUNT, 2);
  EXPECT_EQ(TL_ask_column_width(list, 1), 150);
  EXPECT_EQ(TL_ask_column_property(list, 1, TL_COLUMN_ICON), 1);
  EXPECT_EQ(TL_ask_column_property(list, 1, TL_COLUMN_SHOWN), 0);
  EXPECT_EQ(TL_ask_column_property(list, -1, TL_COLUMN_FROZEN_COUNT), 2);
}

int compare_numbers(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column, void*) {
  return std::atoi(TL_ask_cell_text(list, a, column)) - std::atoi(TL_ask_cell_text(list, b, column));
}

TEST_F(TreeListTest, SortingOrdersEachRowsChildrenByTheColumnsComparison) {
  const int number = TL_insert_column(list, 0, "Tool Number", 5, 60);
  TL_item_s* machine = add(nullptr, "MACHINE");
  for (auto [name, n] : {std::pair{"T10", "10"}, {"T9", "9"}, {"T100", "100"}}) {
    TL_item_s* row = add(machine, name);
    TL_set_cell_text(list, row, number, n);
  }
  TL_sort_by_column(list, number, true);  // not sortable: nothing moves
  EXPECT_EQ(children(machine), (std::vector<std::string>{"T10", "T9", "T100"}));

  TL_set_column_property(list, number, TL_COLUMN_SORTABLE, 1);
  TL_sort_by_column(list, number, true);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"T10", "T100", "T9"}));  // cell texts
  TL_set_column_compare(list, number, compare_numbers, nullptr);
  TL_sort_by_column(list, number, true);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"T9", "T10", "T100"}));
  TL_sort_by_column(list, number, false);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"T100", "T10", "T9"}));
}

// A sort orders the children of every row at every depth: the top rows,
// rows under a row with a single child, and the children of rows that moved.
TEST_F(TreeListTest, SortingReachesEveryDepth) {
  const int key = TL_insert_column(list, 0, "Key", 5, 60);
  TL_set_column_property(list, key, TL_COLUMN_SORTABLE, 1);
  const auto keyed = [&](TL_item_s* parent, const char* name, const char* text) {
    TL_item_s* row = add(parent, name);
    TL_set_cell_text(list, row, key, text);
    return row;
  };
  TL_item_s* second = keyed(nullptr, "R2", "2");
  keyed(second, "X3", "3");
  TL_item_s* x1 = keyed(second, "X1", "1");
  keyed(x1, "W2", "2");
  keyed(x1, "W1", "1");
  TL_item_s* first = keyed(nullptr, "R1", "1");
  TL_item_s* only = keyed(first, "Y", "5");
  keyed(only, "Z2", "2");
  keyed(only, "Z1", "1");

  TL_sort_by_column(list, key, true);
  EXPECT_EQ(children(nullptr), (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(children(second), (std::vector<std::string>{"X1", "X3"}));
  EXPECT_EQ(children(x1), (std::vector<std::string>{"W1", "W2"}));
  EXPECT_EQ(children(first), (std::vector<std::string>{"Y"}));
  EXPECT_EQ(children(only), (std::vector<std::string>{"Z1", "Z2"}));
  TL_sort_by_column(list, key, false);
  EXPECT_EQ(children(nullptr), (std::vector<std::string>{"R2", "R1"}));
  EXPECT_EQ(children(second), (std::vector<std::string>{"X3", "X1"}));
  EXPECT_EQ(children(x1), (std::vector<std::string>{"W2", "W1"}));
  EXPECT_EQ(children(only), (std::vector<std::string>{"Z2", "Z1"}));
  // The walk in order sees every row once, children after their parent.
  std::vector<std::string> order;
  for (TL_item_s* r = TL_ask_first_item(list); r; r = TL_ask_next_item(list, r))
    order.push_back(TL_ask_cell_text(list, r, 0));
  EXPECT_EQ(order, (std::vector<std::string>{"R2", "X3", "X1", "W2", "W1", "R1", "Y", "Z2", "Z1"}));
}

double cell_number(TL_tree_list* list, TL_item_s* row, int column, void* data) {
  ++*static_cast<int*>(data);
  return std::atof(TL_ask_cell_text(list, row, column));
}

TEST_F(TreeListTest, AColumnOfNumbersAsksEachRowOnceASortAndKeepsEqualNumbersInTheirOrder) {
  const int diameter = TL_insert_column(list, 0, "Diameter", 5, 60);
  TL_set_column_property(list, diameter, TL_COLUMN_SORTABLE, 1);
  TL_item_s* machine = add(nullptr, "MACHINE");
  for (auto [name, n] : {std::pair{"A", "10"}, {"B", "9.5"}, {"C", "100"}, {"D", "10.0000000000001"}, {"E", "x"}})
    TL_set_cell_text(list, add(machine, name), diameter, n);
  int asked = 0;
  TL_set_column_numbers(list, diameter, cell_number, 1e-10, &asked);
  // A and D are equal within the tolerance: they keep their order both ways.
  TL_sort_by_column(list, diameter, true);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"E", "B", "A", "D", "C"}));
  EXPECT_EQ(asked, 5);
  TL_sort_by_column(list, diameter, false);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"C", "A", "D", "B", "E"}));
  EXPECT_EQ(asked, 10);
  // A compare set afterwards replaces the numbers (none: the cell texts).
  TL_set_column_compare(list, diameter, nullptr, nullptr);
  TL_sort_by_column(list, diameter, true);
  EXPECT_EQ(children(machine), (std::vector<std::string>{"A", "D", "C", "B", "E"}));
  EXPECT_EQ(asked, 10);
  EXPECT_THROW(TL_set_column_numbers(list, 7, cell_number, 0.0, &asked), host::Error);
}

// A table sorted again and again (the list then reads its rows in the
// order of their blocks, each put at the place the last sort numbered):
// rows added, deleted and moved between the sorts, and rows with children
// of their own, still come out in the column's order, equal numbers in
// their order before the sort, each row asked once a sort, the chain both
// ways and the places in step, and the moves counted.
TEST_F(TreeListTest, ATableSortedAgainAndAgainAfterRowsComeGoAndMoveIsInTheColumnsOrder) {
  const int value = TL_insert_column(list, 0, "Value", 5, 60);
  TL_set_column_property(list, value, TL_COLUMN_SORTABLE, 1);
  int asked = 0;
  TL_set_column_numbers(list, value, cell_number, 1e-9, &asked);
  struct Row {
    std::string name;
    double number = 0;
  };
  std::vector<Row> model;  // the top rows in their present order
  const auto row_named = [&](TL_item_s* parent, const std::string& name) {
    for (TL_item_s* c = TL_ask_first_child(list, parent); c; c = TL_ask_next_sibling(list, c))
      if (name == TL_ask_cell_text(list, c, 0)) return c;
    ADD_FAILURE() << "no row " << name;
    return static_cast<TL_item_s*>(nullptr);
  };
  const auto add_row = [&](TL_item_s* parent, TL_item_s* after, const std::string& name, double number) {
    TL_item_s* item = add(parent, name, after);
    TL_set_cell_text(list, item, value, std::to_string(number).c_str());
    return item;
  };
  for (int i = 0; i < 600; ++i) {
    model.push_back({"R" + std::to_string(i), static_cast<double>(i * 37 % 50)});
    add_row(nullptr, TL_ITEM_LAST, model.back().name, model.back().number);
  }
  // Three top rows with children of their own, sorted below them.
  for (const char* name : {"R5", "R300", "R599"}) {
    TL_item_s* parent = row_named(nullptr, name);
    for (int n : {9, 1, 5}) add_row(parent, TL_ITEM_LAST, "C" + std::to_string(n), n);
  }
  const auto sort_and_check = [&](bool ascending, int step) {
    SCOPED_TRACE("sort " + std::to_string(step));
    std::vector<Row> expected = model;
    std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
      return ascending ? a.number < b.number : a.number > b.number;
    });
    // Moves: the places whose row changes, among the top rows and among
    // the children of each row that has some.
    int moved = 0;
    for (std::size_t i = 0; i < model.size(); ++i) moved += model[i].name != expected[i].name;
    std::vector<TL_item_s*> parents;
    for (TL_item_s* c = TL_ask_first_child(list, nullptr); c; c = TL_ask_next_sibling(list, c))
      if (TL_ask_child_count(list, c) > 0) parents.push_back(c);
    std::vector<std::vector<std::string>> below;
    for (TL_item_s* p : parents) below.push_back(children(p));
    TL_reset_counters(list);
    asked = 0;
    TL_sort_by_column(list, value, ascending);
    model = expected;
    EXPECT_EQ(asked, TL_ask_item_count(list));
    std::vector<std::string> want;
    for (const Row& r : model) want.push_back(r.name);
    EXPECT_EQ(children(nullptr), want);
    std::vector<std::string> backwards;
    for (TL_item_s* c = TL_ask_last_child(list, nullptr); c; c = TL_ask_previous_sibling(list, c))
      backwards.insert(backwards.begin(), TL_ask_cell_text(list, c, 0));
    EXPECT_EQ(backwards, want);
    int place = 0;
    for (TL_item_s* c = TL_ask_first_child(list, nullptr); c; c = TL_ask_next_sibling(list, c))
      EXPECT_EQ(TL_ask_child_position(list, c), place++);
    for (std::size_t k = 0; k < parents.size(); ++k) {
      std::vector<std::string> sorted = below[k];
      std::sort(sorted.begin(), sorted.end());  // C1 < C5 < C9, as their numbers
      if (!ascending) std::reverse(sorted.begin(), sorted.end());
      const std::vector<std::string> now = children(parents[k]);
      EXPECT_EQ(now, sorted);
      for (std::size_t i = 0; i < now.size(); ++i) moved += now[i] != below[k][i];
    }
    EXPECT_EQ(TL_ask_counters(list).moves, moved);
  };
  sort_and_check(true, 1);
  sort_and_check(false, 2);
  sort_and_check(true, 3);

  // Every seventh top row goes (R5 among them, with its children), new rows
  // take their slots at the front, the back and after the first row, one
  // row moves near the back and a child of R300 comes to the top.
  std::vector<Row> kept;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (i % 7 == 3 || model[i].name == "R5") {
      TL_delete_item(list, row_named(nullptr, model[i].name));
      continue;
    }
    kept.push_back(model[i]);
  }
  model = kept;
  add_row(nullptr, TL_ITEM_FIRST, "NEW_FIRST", 20);
  model.insert(model.begin(), Row{"NEW_FIRST", 20});
  add_row(nullptr, TL_ITEM_LAST, "NEW_LAST", 20);
  model.push_back({"NEW_LAST", 20});
  add_row(nullptr, row_named(nullptr, model[1].name), "NEW_SECOND", 20);
  model.insert(model.begin() + 2, Row{"NEW_SECOND", 20});
  const Row mover = model[10];
  TL_move_item(list, row_named(nullptr, mover.name), nullptr, row_named(nullptr, model[model.size() - 3].name));
  model.erase(model.begin() + 10);
  model.insert(model.end() - 2, mover);
  TL_move_item(list, row_named(row_named(nullptr, "R300"), "C1"), nullptr, TL_ITEM_FIRST);
  model.insert(model.begin(), Row{"C1", 1});
  EXPECT_EQ(children(nullptr).size(), model.size());
  sort_and_check(false, 4);
  sort_and_check(true, 5);
  sort_and_check(true, 6);  // already in order: nothing moves
  EXPECT_EQ(TL_ask_counters(list).moves, 0);
}

// Rows are known by the pointers the list handed out, and only while they
// live: across many rows, deleted ones among them and new ones after.
TEST_F(TreeListTest, ARowIsKnownByItsOwnPointerWhileItLivesAndNoOtherPointerIsARow) {
  std::vector<TL_item_s*> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(add(nullptr, "OP" + std::to_string(i)));
  for (int i = 0; i < 300; i += 3) TL_delete_item(list, rows[static_cast<std::size_t>(i)]);
  EXPECT_EQ(TL_ask_item_count(list), 200);
  int known = 0;
  for (int i = 0; i < 300; ++i)
    if (TL_is_item(list, rows[static_cast<std::size_t>(i)])) known += i % 3 == 0 ? 1000 : 1;
  EXPECT_EQ(known, 200);  // every live row, no deleted one
  // The same asked from the last row back to the first (each block of rows
  // after a later one), and alternately from both ends.
  int known_backwards = 0;
  int known_alternately = 0;
  for (int i = 299; i >= 0; --i)
    if (TL_is_item(list, rows[static_cast<std::size_t>(i)])) known_backwards += i % 3 == 0 ? 1000 : 1;
  for (int i = 0; i < 150; ++i)
    for (int k : {i, 299 - i})
      if (TL_is_item(list, rows[static_cast<std::size_t>(k)])) known_alternately += k % 3 == 0 ? 1000 : 1;
  EXPECT_EQ(known_backwards, 200);
  EXPECT_EQ(known_alternately, 200);
  TL_tree_list* other = ZQTL_create_tree_list(manager);
  TL_item_s* elsewhere = TL_insert_item(other, TL_ITEM_ROOT, TL_ITEM_LAST, "ELSEWHERE", nullptr);
  EXPECT_FALSE(TL_is_item(list, elsewhere));
  EXPECT_FALSE(TL_is_item(other, rows[1]));
  EXPECT_FALSE(TL_is_item(list, reinterpret_cast<TL_item_s*>(reinterpret_cast<char*>(rows[1]) + 8)));
  EXPECT_FALSE(TL_is_item(list, reinterpret_cast<TL_item_s*>(reinterpret_cast<char*>(rows[299]) + 1)));

  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) expected.push_back("OP" + std::to_string(i));
  for (int i = 0; i < 150; ++i) {
    add(nullptr, "NEW" + std::to_string(i));
    expected.push_back("NEW" + std::to_string(i));
  }
  EXPECT_EQ(TL_ask_item_count(list), 350);
  EXPECT_EQ(depth_first(list), expected);
  TL_delete_all_items(list);
  EXPECT_EQ(TL_ask_item_count(list), 0);
  EXPECT_EQ(TL_ask_first_item(list), nullptr);
  EXPECT_TRUE(TL_is_item(other, elsewhere));
  for (TL_item_s* row : rows) EXPECT_FALSE(TL_is_item(list, row));

  // The list filled again takes the emptied places: a new row shows nothing
  // of the row that had its place before (cells, colour, icons, state).
  TL_insert_column(list, 0, "Second", 1, 50);
  std::vector<TL_item_s*> again;
  for (int i = 0; i < 3; ++i) {
    TL_item_s* row = add(nullptr, "AGAIN" + std::to_string(i));
    TL_set_cell_text(list, row, 1, "X");
    TL_set_item_color(list, row, "#ff0000");
    TL_set_item_icons(list, row, "closed", "open");
    TL_set_item_state(list, row, TL_STATE_SELECTED, TL_STATE_SELECTED);
    again.push_back(row);
  }
  TL_delete_all_items(list);
  for (TL_item_s* row : again) EXPECT_FALSE(TL_is_item(list, row));
  TL_item_s* fresh = add(nullptr, "FRESH");
  EXPECT_STREQ(TL_ask_cell_text(list, fresh, 0), "FRESH");
  EXPECT_STREQ(TL_ask_cell_text(list, fresh, 1), "");
  EXPECT_STREQ(TL_ask_item_color(list, fresh), "");
  EXPECT_STREQ(TL_ask_item_icon(list, fresh, true), "");
  EXPECT_EQ(TL_ask_item_state(list, fresh, TL_STATE_SELECTED), 0u);
  EXPECT_EQ(TL_ask_first_selected_item(list), nullptr);
  EXPECT_EQ(TL_ask_item_count(list), 1);
}

TEST_F(TreeListTest, RedrawSwitchNestsAndDrawsOnceWhenSwitchedBackOn) {
  TL_reset_counters(list);
  ZQTL_prevent_redraw(list, true);
  ZQTL_prevent_redraw(list, true);
  TL_redraw(list);
  ZQTL_prevent_redraw(list, false);
  EXPECT_TRUE(ZQTL_is_redraw_prevented(list));
  ZQTL_prevent_redraw(list, false);
  ZQTL_prevent_redraw(list, false);  // not prevented: nothing to switch on
  EXPECT_FALSE(ZQTL_is_redraw_prevented(list));
  EXPECT_EQ(TL_ask_counters(list).redraws, 1);
}

// What a refresh of a program does when its third operation moves to the
// front: one row deleted, one inserted, and no cell written for the others.
TEST_F(TreeListTest, CountersCountEachRowOperation) {
  const int tool = TL_insert_column(list, 0, "Tool", 4, 90);
  TL_item_s* program = add(nullptr, "PROGRAM");
  for (const char* name : {"OP1", "OP2", "OP3", "OP4"}) TL_set_cell_text(list, add(program, name), tool, "MILL_D12");
  TL_reset_counters(list);

  TL_item_s* third = TL_ask_next_sibling(list, TL_ask_next_sibling(list, TL_ask_first_child(list, program)));
  TL_delete_item(list, third);
  TL_item_s* moved = add(program, "OP3", TL_ITEM_FIRST);
  TL_set_cell_text(list, moved, tool, "MILL_D12");
  TL_move_item(list, moved, program, TL_ITEM_LAST);
  TL_move_item(list, moved, program, TL_ITEM_FIRST);

  const TL_counters_s counted = TL_ask_counters(list);
  EXPECT_EQ(counted.deletes, 1);
  EXPECT_EQ(counted.inserts, 1);
  EXPECT_EQ(counted.cell_writes, 1);
  EXPECT_EQ(counted.moves, 2);
  EXPECT_EQ(children(program), (std::vector<std::string>{"OP3", "OP1", "OP2", "OP4"}));
}

TEST_F(TreeListTest, InPlaceEditWaitsForTheTextOnceTheNodeAgrees) {
  TL_item_s* row = add(nullptr, "DRILL");
  EXPECT_TRUE(TL_begin_label_edit(list, row, 0));
  EXPECT_EQ(TL_ask_label_edit(list).item, row);
  EXPECT_EQ(TL_end_label_edit(list, "DRILL_2"), TL_LABEL_EDIT_DONE);
  EXPECT_STREQ(TL_ask_cell_text(list, row, 0), "DRILL");  // the application shows the new name
  EXPECT_EQ(TL_ask_label_edit(list).item, nullptr);
  EXPECT_EQ(TL_end_label_edit(list, "again"), 0);
  node(row)->editable = false;
  EXPECT_FALSE(TL_begin_label_edit(list, row, 0));
  EXPECT_THAT(log.starting("endedit"), ElementsAre("endedit DRILL_2 DRILL"));
}

// A node that makes its rows again while accepting an edit (as a details
// panel does) shows the value itself: the typed text must not land in the
// row that took the edited row's place, which a deleted row's slot gives
// the next row made (the list hands a deleted row's slot to the next row).
TEST_F(TreeListTest, AnEditAcceptedByRowsMadeAgainLeavesTheTypedTextOutOfTheirRows) {
  add(nullptr, "KEPT");
  TL_item_s* edited = add(nullptr, "DIAMETER");
  TL_item_s* remade = nullptr;
  TestNode* edited_node = node(edited);
  edited_node->deletes_itself = false;  // its callback is running when its row goes
  edited_node->edit_answer = TL_LABEL_EDIT_ACCEPTED;
  edited_node->on_end_edit = [&](const char*) {
    TL_delete_item(list, edited);
    remade = add(nullptr, "DIAMETER 12.5000000000");
  };
  ASSERT_TRUE(TL_begin_label_edit(list, edited, 0));
  EXPECT_EQ(TL_end_label_edit(list, "12.5"), TL_LABEL_EDIT_ACCEPTED);
  ASSERT_NE(remade, nullptr);
  EXPECT_STREQ(TL_ask_cell_text(list, remade, 0), "DIAMETER 12.5000000000");
  OM_delete_object(edited_node);
}

// Rows held across a node's callback are known again by more than their
// address: when a deselection deletes the row to be selected and another
// row takes its place, the newcomer is not selected in its stead.
TEST_F(TreeListTest, SelectOnlyLeavesARowThatTookTheChosenRowsPlaceAlone) {
  TL_item_s* a = add(nullptr, "A");
  TL_item_s* chosen = add(nullptr, "C");
  TL_select_item(list, a, TL_SELECT_ADD);
  TL_item_s* remade = nullptr;
  node(a)->on_selected = [&](bool selected) {
    if (selected || remade) return;
    TL_delete_item(list, chosen);
    remade = add(nullptr, "C again");
  };
  TL_select_item(list, chosen, TL_SELECT_ONLY);
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(TL_ask_item_state(list, remade, TL_STATE_SELECTED), 0u);
  EXPECT_EQ(TL_ask_selected_count(list), 0);
}

TEST_F(TreeListTest, WrongRowsColumnsAndColoursAreRefusedAndChangeNothing) {
  TL_item_s* row = add(nullptr, "OP");
  TL_tree_list* other = ZQTL_create_tree_list(manager);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"row of another list", [&] { TL_set_cell_text(other, row, 0, "x"); }},
      {"no row", [&] { TL_ask_next_item(list, nullptr); }},
      {"missing column", [&] { TL_set_cell_text(list, row, 5, "x"); }},
      {"colour without #", [&] { TL_set_item_color(list, row, "FF0000"); }},
      {"colour too short", [&] { TL_set_item_color(list, row, "#FFF"); }},
      {"colour not hex", [&] { TL_set_item_color(list, row, "#GG0000"); }},
      {"insert after a row of another parent", [&] { TL_insert_item(list, row, row, "x", nullptr); }},
      {"move below itself", [&] { TL_move_item(list, row, row, TL_ITEM_LAST); }},
      {"unknown expand code", [&] { TL_expand_item(list, row, 7); }},
      {"negative frozen count", [&] { TL_set_column_property(list, 0, TL_COLUMN_FROZEN_COUNT, -1); }},
  };
  TL_set_item_color(list, row, "#00ff00");
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), TL_ERROR_USAGE) << c.what;
    }
  }
  EXPECT_STREQ(TL_ask_item_color(list, row), "#00ff00");
  EXPECT_EQ(TL_ask_item_count(list), 1);
  EXPECT_EQ(TL_ask_child_count(list, row), 0);
  TL_delete_item(list, row);
  EXPECT_THROW(TL_ask_item_state(list, row, 0xFFFF), host::Error);  // a deleted row is gone
}

TEST_F(TreeListTest, DeletingTheApplicationClosesItsWindowAndRemovesItsRows) {
  TL_item_s* program = add(nullptr, "PROGRAM");
  add(program, "OP1");
  EXPECT_EQ(host::tl::active_tree_list(), list);
  OM_delete_object(app);
  EXPECT_THAT(log.starting("remove"), ElementsAre("remove OP1", "remove PROGRAM"));
  EXPECT_EQ(host::tl::active_tree_list(), nullptr);
}

TEST_F(TreeListTest, TheWindowTellsTheApplicationWhenItIsShownOrHidden) {
  ZQTL_show_window(manager);  // shown already
  ZQTL_hide_window(manager);
  ZQTL_hide_window(manager);
  ZQTL_show_window(manager);
  EXPECT_THAT(log.calls, ElementsAre("notify 101", "notify 100"));
  // A user acts only on a shown window.
  EXPECT_EQ(host::tl::active_tree_list(), list);
  ZQTL_hide_window(manager);
  EXPECT_EQ(host::tl::active_tree_list(), nullptr);
  EXPECT_EQ(ZQTL_ask_icon(manager, "checkgreen"), ZQTL_ask_icon(manager, "checkgreen"));
  EXPECT_NE(ZQTL_ask_icon(manager, "clock"), ZQTL_ask_icon(manager, "checkgreen"));
  EXPECT_STREQ(ZQTL_ask_icon_name(manager, ZQTL_ask_icon(manager, "clock")), "clock");
  EXPECT_EQ(ZQTL_ask_icon(manager, ""), 0);
}

TEST_F(TreeListTest, TheTransientCollectionHoldsEachObjectOnce) {
  TestNode* node = TestNode::make("OP");
  ZQ_TRCOL_add(node);
  ZQ_TRCOL_add(node);
  ZQ_TRCOL_add(app);
  ZQ_TRCOL_add(nullptr);
  EXPECT_EQ(ZQ_TRCOL_count(), 2);
  EXPECT_TRUE(ZQ_TRCOL_contains(node));
  ZQ_TRCOL_remove(node);
  ZQ_TRCOL_remove(node);
  EXPECT_FALSE(ZQ_TRCOL_contains(node));
  EXPECT_EQ(ZQ_TRCOL_count(), 1);
}

// Objects made one after another (neighbours in memory) held by the
// hundred, every other one removed again: the rest are still found, the
// removed ones are not, whatever order they went in.
TEST_F(TreeListTest, TheTransientCollectionFindsManyNeighbouringObjectsAfterRemovals) {
  const int before = ZQ_TRCOL_count();
  std::vector<TestNode*> nodes;
  for (int i = 0; i < 500; ++i) nodes.push_back(TestNode::make(("ROW" + std::to_string(i)).c_str()));
  for (TestNode* node : nodes) ZQ_TRCOL_add(node);
  ASSERT_EQ(ZQ_TRCOL_count(), before + 500);
  for (std::size_t i = nodes.size(); i-- > 0;)
    if (i % 2 == 1) ZQ_TRCOL_remove(nodes[i]);
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(ZQ_TRCOL_contains(nodes[i]), i % 2 == 0) << i;
  EXPECT_EQ(ZQ_TRCOL_count(), before + 250);
  EXPECT_FALSE(ZQ_TRCOL_contains(nullptr));
  ZQ_TRCOL_remove(nullptr);
  EXPECT_EQ(ZQ_TRCOL_count(), before + 250);
  for (std::size_t i = 0; i < nodes.size(); i += 2) ZQ_TRCOL_remove(nodes[i]);
  EXPECT_EQ(ZQ_TRCOL_count(), before);
}

// The simple tree-list application with a window of its own, deleted with
// many rows (some selected): every row's node goes with it, and neither the
// event nor the selection callback hears of the rows leaving.
TEST_F(TreeListTest, AnEasyListDeletedWithItsWindowTakesEveryNodeAlongAndTellsNothing) {
  struct Heard {
    int destroyed = 0;
    int events = 0;
    int selections = 0;
  } heard;
  ZQS::EASYTL_app* easy = ZQS::EASYTL_appFactory::Create("Rows");
  easy->AddColumn("Name", 90);
  easy->AddColumn("Value", 60);
  for (std::uint32_t key = 1; key <= 500; ++key) {
    easy->AddRow(key, ("ROW" + std::to_string(key)).c_str());
    easy->SetCellText(key, 1, "12.5000");
  }
  easy->SelectRow(250);
  for (std::uint32_t key = 100; key <= 120; ++key)
    TL_set_item_state(easy->List(), easy->FindRow(key), TL_STATE_SELECTED, TL_STATE_SELECTED);
  ASSERT_EQ(easy->RowCount(), 500);
  easy->SetEventCallback([](void* client, int, std::uint32_t) { ++static_cast<Heard*>(client)->events; }, &heard);
  easy->SetSelectionCallback([](void* client, std::uint32_t) { ++static_cast<Heard*>(client)->selections; }, &heard);
  {
    // Counts the objects deleted while the guard lives.
    struct CountDestroyed {
      explicit CountDestroyed(Heard& heard) {
        host::om_observe_cascade_destroy(
            [](const ZQS::OM::Object*, void* data) { ++static_cast<Heard*>(data)->destroyed; }, &heard);
      }
      ~CountDestroyed() { host::om_observe_cascade_destroy(nullptr, nullptr); }
    } counting(heard);
    easy->Delete();
  }
  EXPECT_EQ(heard.destroyed, 501) << "the 500 rows' nodes and the application";
  EXPECT_EQ(heard.events, 0);
  EXPECT_EQ(heard.selections, 0);
}

// The simple tree-list application and the list box find a row by its key
// (the first in the list when two share it), whoever deleted the rows.
TEST_F(TreeListTest, KeyedListsFindEachRowByItsKeyTheFirstInTheListWhenKeysRepeat) {
  ZQS::EASYTL_app* easy = ZQS::EASYTL_appFactory::Create(list, "Name", nullptr, {}, nullptr);
  TL_tree_list* box_list = ZQTL_create_tree_list(manager);
  ZQS::ZQTL_LISTBOX_app* box = ZQS::ZQTL_LISTBOX_appFactory_Create(box_list, "Name", 0, 0, nullptr, nullptr, {});
  auto check = [](auto* keyed) {
    TL_tree_list* rows = keyed->List();
    auto text_of = [&](std::uint32_t key) -> std::string {
      TL_item_s* row = keyed->FindRow(key);
      return row ? TL_ask_cell_text(rows, row, 0) : "(none)";
    };
    for (auto [key, text] : {std::pair{1u, "A"}, {2u, "B"}, {3u, "C"}, {2u, "B2"}}) keyed->AddRow(key, text);
    EXPECT_EQ(text_of(1), "A");
    EXPECT_EQ(text_of(2), "B") << "the first of two rows with one key";
    EXPECT_EQ(text_of(9), "(none)");
    TL_delete_item(rows, keyed->FindRow(2));  // deleted by the list, not the application
    EXPECT_EQ(text_of(2), "B2");
    TL_delete_all_items(rows);
    EXPECT_EQ(text_of(1), "(none)");
    EXPECT_EQ(text_of(3), "(none)");
    keyed->AddRow(3, "C");
    EXPECT_EQ(text_of(3), "C");
  };
  check(easy);
  check(box);
  easy->SetCellText(3, 0, "C3");
  EXPECT_STREQ(TL_ask_cell_text(list, easy->FindRow(3), 0), "C3");
  easy->DeleteRow(3);
  EXPECT_EQ(easy->RowCount(), 0);
  // Many keys, every third row deleted by the list: the others are still
  // found by their keys and the deleted ones are not.
  for (std::uint32_t key = 1; key <= 1000; ++key) easy->AddRow(key * 7919u, ("K" + std::to_string(key)).c_str());
  for (std::uint32_t key = 3; key <= 1000; key += 3) TL_delete_item(list, easy->FindRow(key * 7919u));
  int found = 0, wrong = 0;
  for (std::uint32_t key = 1; key <= 1000; ++key) {
    TL_item_s* row = easy->FindRow(key * 7919u);
    if (key % 3 == 0) {
      wrong += row != nullptr;
      continue;
    }
    found += row && TL_ask_cell_text(list, row, 0) == "K" + std::to_string(key);
  }
  EXPECT_EQ(found, 667);
  EXPECT_EQ(wrong, 0);
  TL_delete_all_items(list);
  // Deleted before their rows: the rows left behind tell them nothing when they go.
  easy->AddRow(4, "D");
  box->AddRow(4, "D");
  easy->Delete();
  box->Delete();
  TL_delete_all_items(list);
  TL_delete_all_items(box_list);
}

}  // namespace
