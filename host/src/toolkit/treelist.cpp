/*
 * Keeps trees of rows with columns, cells, selection, sorting and in-place editing behind a flat
 * set of functions. Managers live in a store in the host context and own their lists; a list owns
 * its rows in a block store and hangs the top-level rows below an internal root record. Nodes
 * attached to rows are called back on insertion, expansion, selection, editing and removal. Such a
 * call may add or delete rows, so the longer operations remember rows by pointer and serial and
 * check them again before going on.
 */
#include "host/toolkit/treelist.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "../asan_marks.hpp"
#include "treelist_internal.hpp"

namespace ZQS {
// Links a node and its row (the node's link is private to the framework).
struct NodeAccess {
  // A null row clears the link, which a deletion does before the row goes away.
  static void link(ZQTL_node* node, TL_item_s* row) { node->host_row_ = row; }
};
}  // namespace ZQS

namespace {

using ZQS::NodeAccess;
using host::tl::HeldRow;
using host::tl::hold;

// The managers are held by pointer, so the addresses given to callers stay good when the vector
// grows. The active pointer owns nothing and is cleared when its manager is deleted.
struct TreeStore {
  std::vector<std::unique_ptr<ZQTL_tree_manager_s>> managers;
  ZQTL_tree_manager_s* active = nullptr;  // window shown last
};

TreeStore& store() { return host::context().slot<TreeStore>(); }

// Const is cast away here so that the asking and the changing functions can share one check.
TL_tree_list& checked_list(const TL_tree_list* list) {
  if (!list) host::tl::usage_error("no tree list given");
  return const_cast<TL_tree_list&>(*list);
}

ZQTL_tree_manager_s& checked_manager(const ZQTL_tree_manager_s* manager) {
  if (!manager) host::tl::usage_error("no tree manager given");
  return const_cast<ZQTL_tree_manager_s&>(*manager);
}

// The parent record a caller names: the root for null or TL_ITEM_ROOT.
TL_item_s& parent_record(TL_tree_list& list, TL_item_s* parent) {
  // TL_ITEM_ROOT is a code and not a row of the store, so it has to be sorted out before
  // checked_row sees it.
  if (!parent || parent == TL_ITEM_ROOT) return list.root;
  return host::tl::checked_row(&list, parent);
}

// The root record stays internal: a top-level row reports null as its parent.
TL_item_s* shown_parent(const TL_tree_list& list, const TL_item_s& row) {
  return row.parent == &list.root ? nullptr : row.parent;
}

// Takes the row, with its whole subtree, out of the chain of siblings. Where a neighbour is
// missing the row stood at an end, and the parent's first or last pointer is moved instead. The
// row's own parent pointer is left as it was.
void unlink_sibling(TL_item_s& row) {
  TL_item_s& parent = *row.parent;
  (row.previous ? row.previous->next : parent.first_child) = row.next;
  (row.next ? row.next->previous : parent.last_child) = row.previous;
  row.previous = row.next = nullptr;
  --parent.child_count;
  // The siblings behind the row have moved up by one. They are not renumbered here but on the next
  // question for a position or the next sort.
  parent.positions_valid = false;
}

// Links the row under `parent` after `after` (null: at the start).
void link_after(TL_item_s& parent, TL_item_s* after, TL_item_s& row) {
  row.parent = &parent;
  row.previous = after;
  // This has to be read before the links of the neighbours are overwritten below, or the rest of
  // the chain would be lost. Putting B after A in the chain A, C gives B the next row C.
  row.next = after ? after->next : parent.first_child;
  (row.next ? row.next->previous : parent.last_child) = &row;
  (after ? after->next : parent.first_child) = &row;
  ++parent.child_count;
  parent.positions_valid = false;
}

// The sibling to insert after, from a caller's position code.
TL_item_s* place_after(TL_tree_list& list, TL_item_s& parent, TL_item_s* after) {
  // The position codes are compared first because they are not rows and would fail the membership
  // check. Null counts as the last place.
  if (after == TL_ITEM_FIRST) return nullptr;
  if (!after || after == TL_ITEM_LAST) return parent.last_child;
  TL_item_s& sibling = host::tl::checked_row(&list, after);
  if (sibling.parent != &parent) host::tl::usage_error("the row to insert after is not a child of the parent row");
  return &sibling;
}

// The row must be in the selection list. Its state bit is not touched, so a caller that keeps the
// row has to change the bit as well, as write_state does.
void unlink_selected(TL_tree_list& list, TL_item_s& row) {
  (row.selected_previous ? row.selected_previous->selected_next : list.selected_first) = row.selected_next;
  (row.selected_next ? row.selected_next->selected_previous : list.selected_last) = row.selected_previous;
  row.selected_previous = row.selected_next = nullptr;
  --list.selected_count;
}

// A newly selected row goes to the end, so a walk over the selection follows the order of
// selecting and not the order in the tree.
void link_selected(TL_tree_list& list, TL_item_s& row) {
  row.selected_previous = list.selected_last;
  row.selected_next = nullptr;
  (list.selected_last ? list.selected_last->selected_next : list.selected_first) = &row;
  list.selected_last = &row;
  ++list.selected_count;
}

// Sets the state word, keeping the selection list and the image in step.
void write_state(TL_tree_list& list, TL_item_s& row, unsigned state) {
  // An unchanged word leaves the selection list, the image and the counter alone.
  if (state == row.state) return;
  const bool was = row.state & TL_STATE_SELECTED;
  const bool is = state & TL_STATE_SELECTED;
  // The image number is taken from the word only when its image bits differ. TL_set_state_image
  // can store a number that does not fit these bits: 18 leaves 2 in the word, and a mere change of
  // selection must keep the 18.
  if ((state & TL_STATE_IMAGE_MASK) != (row.state & TL_STATE_IMAGE_MASK))
    row.state_image = static_cast<int>((state & TL_STATE_IMAGE_MASK) >> TL_STATE_IMAGE_SHIFT);
  row.state = state;
  if (was && !is) unlink_selected(list, row);
  if (!was && is) link_selected(list, row);
  ++list.counters.state_changes;
}

// Rows of a subtree, children before their parent.
void collect_post_order(TL_item_s& row, std::vector<TL_item_s*>& out) {
  // The recursion goes as deep as the tree below the row.
  for (TL_item_s* child = row.first_child; child; child = child->next) collect_post_order(*child, out);
  out.push_back(&row);
}

// The lists a deletion fills. A caller deleting many rows in turn (every
// row of a list) keeps one for all of them: no allocation per row.
struct DeleteScratch {
  std::vector<TL_item_s*> rows;
  std::vector<HeldRow> held;
};

// Collects the subtree afresh, because the callbacks in delete_row may have changed it since the
// first collection. The top row must already be unlinked from its siblings, as nothing here
// repairs their chain.
void free_subtree(TL_tree_list& list, TL_item_s& row, std::vector<TL_item_s*>& rows) {
  rows.clear();
  collect_post_order(row, rows);
  for (TL_item_s* r : rows) {
    if (r->state & TL_STATE_SELECTED) unlink_selected(list, *r);
    if (r->node) NodeAccess::link(r->node, nullptr);
    // The list keeps plain pointers to the scrolled and the edited row. They are cleared before
    // the slot is released, since a new row may take the same address.
    if (list.scrolled == r) list.scrolled = nullptr;
    if (list.edit.item == r) list.edit = TL_cell_t{nullptr, -1};
    list.rows.remove(r);
    ++list.counters.deletes;
  }
}

// Works in two phases: the nodes are told first, children before parents, and only then is the
// subtree unlinked and freed. The scratch lists are emptied here, so a caller can pass them on
// from one deletion to the next as they are.
void delete_row(TL_tree_list& list, TL_item_s& row, DeleteScratch& scratch) {
  std::vector<TL_item_s*>& rows = scratch.rows;
  std::vector<HeldRow>& held = scratch.held;
  rows.clear();
  held.clear();
  collect_post_order(row, rows);
  held.reserve(rows.size());
  for (TL_item_s* r : rows) held.push_back(hold(r));
  const HeldRow whole = hold(&row);
  // Each node is told while its row is still in place; a node may delete
  // itself (its row then holds no node) or other rows meanwhile, and rows it
  // adds may take the deleted rows' places.
  for (const HeldRow& h : held) {
    TL_item_s* r = h.row;
    // A callback for an earlier row may have deleted this one, which its serial shows even if the
    // slot was taken again.
    if (!list.rows.holds(h) || !r->node) continue;
    ZQS::ZQTL_node* node = r->node;
    // Both links are cut before the call. If the node deletes the same row from inside
    // OnRemoveFromTree, the nested deletion finds no node there and does not call it a second
    // time.
    r->node = nullptr;
    NodeAccess::link(node, nullptr);
    node->OnRemoveFromTree(&list, r);
  }
  // A callback has already deleted the top row through a nested call, so nothing is left to
  // unlink, and the reference must not be used any more.
  if (!list.rows.holds(whole)) return;
  unlink_sibling(row);
  free_subtree(list, row, rows);
}

void delete_row(TL_tree_list& list, TL_item_s& row) {
  DeleteScratch scratch;
  delete_row(list, row, scratch);
}

// The first expansion asks the node to insert the children; later ones only switch the expanded
// bit. Collapsing keeps the children and does not call the node.
void expand_row(TL_tree_list& list, TL_item_s& row, bool expand) {
  if (expand && !(row.state & TL_STATE_CHILDREN_INSERTED)) {
    const HeldRow held = hold(&row);
    if (row.node) row.node->OnExpand(&list, &row);
    if (!list.rows.holds(held)) return;
    // The bit is set after the callback, so the row still counts as unfilled while OnExpand runs.
    // As long as the bit stays set, further expansions skip that call.
    write_state(list, row, row.state | TL_STATE_CHILDREN_INSERTED);
  }
  const unsigned state = expand ? row.state | TL_STATE_EXPANDED : row.state & ~unsigned{TL_STATE_EXPANDED};
  // The row is already as wanted, perhaps because OnExpand set the bit itself, and no expansion is
  // counted.
  if (state == row.state) return;
  write_state(list, row, state);
  ++list.counters.expansions;
}

// The looks are made on first need, so a row without colour and icons carries only a null pointer.
host::tl::RowLooks& looks_of(TL_item_s& row) {
  if (!row.looks) row.looks = std::make_unique<host::tl::RowLooks>();
  return *row.looks;
}

// Takes a hash sign and six hexadecimal digits of either case: #1a2B3c passes, #fff fails on its
// length. The length is tested first because the loop relies on it. The cast keeps bytes above 127
// within the range that isxdigit accepts.
bool valid_color(const char* color) {
  if (std::strlen(color) != 7 || color[0] != '#') return false;
  for (int i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(color[i]))) return false;
  return true;
}

// The order for a column without functions of its own. Texts are compared byte by byte, so "10"
// comes before "9"; a column of figures needs a number or compare function to sort by value.
int compare_cells(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column, void*) {
  return std::strcmp(TL_ask_cell_text(list, a, column), TL_ask_cell_text(list, b, column));
}

// The children of a row as a sort reads them.
struct Children {
  std::vector<TL_item_s*> rows;                      // in their present order
  std::vector<std::pair<double, TL_item_s*>> keyed;  // by place, when the column has numbers
  std::vector<TL_item_s*> parents;                   // the children with children of their own
};

// Asks the numbers of the children (in their present order) into `keyed`.
// A number is most often read from the column's cell text, which lies three
// reads from the row (the row, its cell array, the text). A run of rows'
// texts is asked for before their numbers are: the reads of a run overlap
// instead of each number waiting on its three in turn.
void ask_numbers(TL_tree_list& list, const TlColumn& column, int index, Children& children) {
  const std::vector<TL_item_s*>& rows = children.rows;
  children.keyed.resize(rows.size());
  constexpr std::size_t kRun = 32;
  const auto cell = static_cast<std::size_t>(index);
  for (std::size_t begin = 0; begin < rows.size(); begin += kRun) {
    // The last run may be shorter: 70 rows are read as 32, 32 and 6.
    const std::size_t end = std::min(rows.size(), begin + kRun);
    for (std::size_t i = begin; i < end; ++i)
      if (cell < rows[i]->cells.size()) host::ask_line_ahead(rows[i]->cells[cell].data());
    for (std::size_t i = begin; i < end; ++i)
      children.keyed[i] = {column.number(&list, rows[i], index, column.compare_data), rows[i]};
  }
}

// The children of `parent` for a sort, and, when the column has numbers,
// their numbers. A sort leaves the chain of siblings in an order unlike that
// of the rows' blocks, so that following it reads rows scattered over the
// blocks, each read waiting on the one before. When the places are numbered
// (as a sort leaves them) and most of the list's rows are children of this
// parent (a table), the rows are read instead in the order of their blocks,
// each put at its place and asked its number as it comes. Otherwise the
// chain is followed, and the places numbered on the way.
Children gather_children(TL_tree_list& list, TL_item_s& parent, const TlColumn& column, int index) {
  const auto count = static_cast<std::size_t>(parent.child_count);
  Children children;
  constexpr std::size_t kFewestForBlocks = 256;
  // The walk over the blocks visits the rows of other parents too, so it is taken only when the
  // children make up at least half of the slots. 300 children qualify with 600 slots but not with
  // 601.
  if (parent.positions_valid && count >= kFewestForBlocks && 2 * count >= list.rows.slot_count()) {
    children.rows.assign(count, nullptr);
    if (column.number) children.keyed.resize(count);
    std::size_t found = 0;
    bool numbered = true;
    list.rows.for_each([&](TL_item_s& row) {
      // The walk cannot be stopped from in here, so after a misfit the remaining rows are just
      // passed over.
      if (row.parent != &parent || !numbered) return;
      const auto place = static_cast<std::size_t>(row.position);
      // A place outside the range or taken twice shows that the numbers do not match the chain.
      // When no such place turns up and the count of found rows is right, every place has been
      // filled exactly once.
      if (row.position < 0 || place >= count || children.rows[place]) {
        numbered = false;
        return;
      }
      children.rows[place] = &row;
      ++found;
      // The parents come in block order here and in sibling order further down. Each subtree is
      // sorted on its own, so the difference does not matter.
      if (row.first_child) children.parents.push_back(&row);
      if (column.number) children.keyed[place] = {column.number(&list, &row, index, column.compare_data), &row};
    });
    if (numbered && found == count) return children;
    // Places out of step with the chain (not expected): the chain decides.
    children = Children{};
  }
  children.rows.reserve(count);
  int place = 0;
  for (TL_item_s* c = parent.first_child; c; c = c->next) {
    c->position = place++;
    children.rows.push_back(c);
    if (c->first_child) children.parents.push_back(c);
  }
  parent.positions_valid = true;
  // A single child is not sorted: its number is not asked.
  if (column.number && children.rows.size() > 1) ask_numbers(list, column, index, children);
  return children;
}

// The children in the column's order (stable): by their numbers when the
// column has them; else by its compare or the cell texts.
std::vector<TL_item_s*> sorted_children(TL_tree_list& list, Children& children, const TlColumn& column, int index,
                                        bool ascending) {
  // Each number was asked once while gathering, so the comparisons below read only the pairs and
  // do not call the column's function again.
  if (column.number) {
    std::vector<std::pair<double, TL_item_s*>>& keyed = children.keyed;
    const double tolerance = column.tolerance;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      if (std::fabs(a.first - b.first) <= tolerance) return false;
      // Descending order turns the comparison round instead of reversing the finished list, so
      // that rows counted as equal keep their present order in both directions.
      return ascending ? a.first < b.first : a.first > b.first;
    });
    std::vector<TL_item_s*> sorted;
    sorted.reserve(keyed.size());
    for (const auto& [number, row] : keyed) sorted.push_back(row);
    return sorted;
  }
  std::vector<TL_item_s*> sorted = children.rows;
  TL_compare_fn compare = column.compare ? column.compare : compare_cells;
  std::stable_sort(sorted.begin(), sorted.end(), [&](TL_item_s* a, TL_item_s* b) {
    // The compare function answers like strcmp: below zero, zero or above zero. Zero gives false
    // both ways, which leaves the two rows as they stand.
    const int order = compare(&list, a, b, index, column.compare_data);
    return ascending ? order < 0 : order > 0;
  });
  return sorted;
}

// Sorts the children of `parent` and, below them, every row's children.
// The sorted children are relinked in one pass that only writes each row
// (its neighbours and its new place, which numbers the parent's places for
// the next sort), asking for the rows a few places ahead: they lie
// scattered over the blocks, and writing one need not wait for the one
// before.
void sort_children(TL_tree_list& list, TL_item_s& parent, const TlColumn& column, int index, bool ascending) {
  Children children = gather_children(list, parent, column, index);
  // No or one child needs no relinking, but the single child may have children of its own, which
  // are still sorted at the end.
  if (children.rows.size() > 1) {
    const std::vector<TL_item_s*> sorted = sorted_children(list, children, column, index, ascending);
    constexpr std::size_t kAhead = 16;
    const std::size_t n = sorted.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) {
        host::ask_line_ahead_for_write(&sorted[i + kAhead]->previous);
        // The place is asked for separately because it may lie on another cache line than the
        // links.
        host::ask_line_ahead_for_write(&sorted[i + kAhead]->position);
      }
      TL_item_s& row = *sorted[i];
      // Only a row that lands on another place counts as moved: turning A, B, C into A, C, B
      // counts two.
      if (&row != children.rows[i]) ++list.counters.moves;
      row.previous = i > 0 ? sorted[i - 1] : nullptr;
      row.next = i + 1 < n ? sorted[i + 1] : nullptr;
      row.position = static_cast<int>(i);
    }
    parent.first_child = sorted.front();
    parent.last_child = sorted.back();
    parent.positions_valid = true;
  }
  // A sort changes links and places but leaves the rows in their slots, so the pointers gathered
  // before the relinking still hold.
  for (TL_item_s* p : children.parents) sort_children(list, *p, column, index, ascending);
}

}  // namespace

namespace host::tl {

namespace {

// Blocks double in size from the first to the largest: 32, 64, 128 and so on up to 4096, and then
// stay at that size.
constexpr std::size_t kFirstBlockRows = 32;
constexpr std::size_t kLargestBlockRows = 4096;

}  // namespace

RowStore::~RowStore() { release_all(); }

void RowStore::release_all() {
  // Slots are given back to the sanitizer as plain memory before they are freed.
  for (Block& block : blocks_) {
    asan_mark_live(block.slots.get(), block.capacity * sizeof(Slot));
    // Slots from used onwards hold no row, and the live flags tell which of the others do. Only
    // those have an object to destroy.
    for (std::size_t i = 0; i < block.used; ++i)
      if (block.live[i]) block.slots[i].row.~TL_item_s();
  }
  // The store starts over, but the last serial runs on, so that new rows do not repeat the serials
  // of old ones. The remembered range may now lie past the end, which place_of tests for.
  blocks_.clear();
  ranges_.clear();
  free_.clear();
  filling_ = 0;
  live_ = 0;
}

// Takes the slot freed last, if there is one, and otherwise the next unused slot of the block
// being filled. Rows are built in place and a new block leaves the old ones where they are, so a
// row keeps its address for its whole life.
TL_item_s* RowStore::add() {
  Place place;
  if (!free_.empty()) {
    place = free_.back();
    free_.pop_back();
  } else {
    while (filling_ < blocks_.size() && blocks_[filling_].used == blocks_[filling_].capacity) ++filling_;
    if (filling_ == blocks_.size()) {
      Block block;
      block.capacity = blocks_.empty() ? kFirstBlockRows : std::min(2 * blocks_.back().capacity, kLargestBlockRows);
      block.slots = std::make_unique<Slot[]>(block.capacity);
      block.live = std::make_unique<bool[]>(block.capacity);
      // The ranges are kept sorted by start address, because the allocator hands out blocks in no
      // set order and place_of searches them by halving. The number stored is the index the block
      // gets when it is appended below.
      const Range range{reinterpret_cast<std::uintptr_t>(block.slots.get()), blocks_.size()};
      ranges_.insert(std::upper_bound(ranges_.begin(), ranges_.end(), range,
                                      [](const Range& a, const Range& b) { return a.first < b.first; }),
                     range);
      blocks_.push_back(std::move(block));
    }
    place = Place{filling_, blocks_[filling_].used++};
  }
  Block& block = blocks_[place.block];
  TL_item_s* row = &block.slots[place.index].row;
  // The slot may still be marked dead from an earlier row and has to be writable before the
  // constructor runs.
  asan_mark_live(row, sizeof(TL_item_s));
  new (row) TL_item_s(&cells_);
  // A fresh serial tells this row from an earlier one at the same address, which is what a held
  // row is checked by.
  row->serial = ++last_serial_;
  block.live[place.index] = true;
  ++live_;
  return row;
}

// Pointers that name no live row are ignored, so removing a row twice has no effect unless its
// slot was taken again in between.
void RowStore::remove(TL_item_s* row) {
  const std::optional<Place> place = place_of(row);
  if (!place) return;
  row->~TL_item_s();
  blocks_[place->block].live[place->index] = false;
  // A deleted row's slot reads as freed memory to the address sanitizer
  // until a new row takes it, as a freed row of its own allocation would.
  asan_mark_dead(row, sizeof(TL_item_s));
  if (--live_ == 0) {
    // Every slot is free again: the next rows fill the blocks from the start.
    for (Block& b : blocks_) b.used = 0;
    filling_ = 0;
    free_.clear();
    return;
  }
  // Reached only while other rows are alive. The slot goes to the end of the free list, where the
  // next add picks it up first.
  free_.push_back(*place);
}

// Finds the slot from the address alone and does not read the row, so it can be asked about a row
// that is already deleted. Addresses are compared as integers, since the language sets no order
// between pointers into different arrays.
std::optional<RowStore::Place> RowStore::place_of(const TL_item_s* row) const {
  const auto at = reinterpret_cast<std::uintptr_t>(row);
  const auto in_block = [this, at](const Range& range) {
    // The lower bound is tested first because the subtraction is unsigned and would wrap round for
    // a smaller address.
    return at >= range.first && at - range.first < blocks_[range.block].capacity * sizeof(Slot);
  };
  // The range that matched last is tried first, which saves the search while questions stay within
  // one block.
  if (last_range_ >= ranges_.size() || !in_block(ranges_[last_range_])) {
    // This finds the first range that starts above the address; the one before it is the only one
    // that can contain it. If there is none before, the address lies below all blocks.
    auto range = std::upper_bound(ranges_.begin(), ranges_.end(), at,
                                  [](std::uintptr_t a, const Range& r) { return a < r.first; });
    if (range == ranges_.begin()) return std::nullopt;
    --range;
    if (!in_block(*range)) return std::nullopt;
    last_range_ = static_cast<std::size_t>(range - ranges_.begin());
  }
  const Range& range = ranges_[last_range_];
  const Block& block = blocks_[range.block];
  const std::size_t index = (at - range.first) / sizeof(Slot);
  // The division also maps an address inside a slot to that slot's index, so the exact address is
  // compared too. The index test has to come first, as slots from used onwards count as empty.
  if (index >= block.used || !block.live[index] || &block.slots[index].row != row) return std::nullopt;
  return Place{range.block, index};
}

// The checks in this code go on as if their condition held, so this call must not return:
// checked_list, for one, dereferences the pointer right after its test.
void usage_error(const std::string& text) { ERROR_raise(TL_ERROR_USAGE, __FILE__, __LINE__, text); }

// Checks membership at this moment only. Code that runs callbacks in between holds the row with
// its serial as well, because a new row may take the same slot.
TL_item_s& checked_row(const TL_tree_list* list, const TL_item_s* item) {
  const TL_tree_list& l = checked_list(list);
  if (!item) usage_error("no row given");
  if (!l.rows.contains(item)) usage_error("the row is not in this tree list");
  return const_cast<TL_item_s&>(*item);
}

// Also covers the null test for the list, so functions that call this first can use the list
// directly afterwards.
void check_column(const TL_tree_list* list, int column) {
  const TL_tree_list& l = checked_list(list);
  if (column < 0 || column >= static_cast<int>(l.columns.size()))
    usage_error("the tree list has no column " + std::to_string(column));
}

// The list's own application goes before that of its manager. The result is null when neither has
// one.
ZQS::ZQTL_tree_list_application* application_of(const TL_tree_list* list) {
  if (list && list->application) return list->application;
  return list && list->manager ? list->manager->application : nullptr;
}

// Returns whether the selection was changed. The node may refuse in OnPreSelected; it hears
// OnSelected only when the state word and the selection list already agree with the new state.
bool change_selection(TL_tree_list* list, TL_item_s* item, int column, bool selected) {
  TL_item_s& row = checked_row(list, item);
  if (static_cast<bool>(row.state & TL_STATE_SELECTED) == selected) return false;
  TL_cell_t cell{item, column};
  if (row.node && !row.node->OnPreSelected(list, &cell, selected)) return false;
  // OnPreSelected may have deleted the row, and the reference would then point to a released slot.
  if (!list->rows.contains(item)) return false;
  // The word is read after the callback, so other bits that the node changed meanwhile are kept.
  const unsigned state = selected ? row.state | TL_STATE_SELECTED : row.state & ~unsigned{TL_STATE_SELECTED};
  write_state(*list, row, state);
  if (row.node) row.node->OnSelected(list, &cell, selected);
  return true;
}

std::vector<TL_item_s*> visible_rows(const TL_tree_list* list) {
  std::vector<TL_item_s*> out;
  const TL_tree_list& l = checked_list(list);
  // An expanded row leads on to its first child, another row to its next sibling or to that of the
  // nearest ancestor which has one. Climbing past a top-level row gives null and ends the walk.
  for (TL_item_s* row = l.root.first_child; row;) {
    out.push_back(row);
    if (row->first_child && (row->state & TL_STATE_EXPANDED)) {
      row = row->first_child;
      continue;
    }
    while (row && !row->next) row = row->parent == &l.root ? nullptr : row->parent;
    if (row) row = row->next;
  }
  return out;
}

// Deleting a manager runs node callbacks that may delete further managers. The pointers are
// therefore collected first and each is looked up again before its turn, as
// ZQTL_delete_tree_manager raises an error for one that is gone.
void delete_managers_of(const ZQS::ZQTL_tree_list_application* application) {
  std::vector<ZQTL_tree_manager_s*> doomed;
  for (const auto& m : store().managers)
    if (m->application == application) doomed.push_back(m.get());
  for (ZQTL_tree_manager_s* manager : doomed) {
    const auto& managers = store().managers;
    if (std::any_of(managers.begin(), managers.end(), [&](const auto& m) { return m.get() == manager; }))
      ZQTL_delete_tree_manager(manager);
  }
}

// The window shown last wins while it is still visible. Otherwise the managers are searched
// backwards, so the newest one with a visible window answers. The result is null also when that
// window has no list to show.
TL_tree_list* active_tree_list() {
  TreeStore& s = store();
  if (s.active && s.active->window_shown) return s.active->shown;
  for (auto it = s.managers.rbegin(); it != s.managers.rend(); ++it)
    if ((*it)->window_shown) return (*it)->shown;
  return nullptr;
}

}  // namespace host::tl

// Tree managers.

ZQTL_tree_manager_s* ZQTL_create_tree_manager(ZQS::ZQTL_tree_list_application* application) {
  auto manager = std::make_unique<ZQTL_tree_manager_s>();
  manager->application = application;
  store().managers.push_back(std::move(manager));
  return store().managers.back().get();
}

// Null is ignored, while an unknown manager is an error. The rows are deleted before the manager
// leaves the store, so that nodes called during the removal can still ask for their list and
// manager.
void ZQTL_delete_tree_manager(ZQTL_tree_manager_s* manager) {
  if (!manager) return;
  TreeStore& s = store();
  auto it = std::find_if(s.managers.begin(), s.managers.end(), [&](const auto& m) { return m.get() == manager; });
  if (it == s.managers.end()) host::tl::usage_error("the tree manager does not exist");
  for (auto& list : manager->lists) TL_delete_all_items(list.get());
  // The rows' nodes may have deleted managers meanwhile: look the manager up again.
  it = std::find_if(s.managers.begin(), s.managers.end(), [&](const auto& m) { return m.get() == manager; });
  if (it == s.managers.end()) return;
  // Without this, active_tree_list would read a manager that has been freed.
  if (s.active == manager) s.active = nullptr;
  s.managers.erase(it);
}

ZQS::ZQTL_tree_list_application* ZQTL_ask_application(const ZQTL_tree_manager_s* manager) {
  return checked_manager(manager).application;
}

TL_tree_list* ZQTL_create_tree_list(ZQTL_tree_manager_s* manager) {
  ZQTL_tree_manager_s& m = checked_manager(manager);
  auto list = std::make_unique<TL_tree_list>();
  list->manager = manager;
  // The root is part of the list and does not come from the row store, so its list pointer is set
  // here and not by TL_insert_item.
  list->root.list = list.get();
  m.lists.push_back(std::move(list));
  return m.lists.back().get();
}

int ZQTL_ask_tree_list_count(const ZQTL_tree_manager_s* manager) {
  return static_cast<int>(checked_manager(manager).lists.size());
}

// An index out of range gives null and no error, unlike a missing manager.
TL_tree_list* ZQTL_ask_tree_list(const ZQTL_tree_manager_s* manager, int index) {
  const auto& lists = checked_manager(manager).lists;
  return index >= 0 && index < static_cast<int>(lists.size()) ? lists[index].get() : nullptr;
}

// A null list is allowed and leaves the manager with nothing shown.
void ZQTL_show_tree_list(ZQTL_tree_manager_s* manager, TL_tree_list* list) {
  ZQTL_tree_manager_s& m = checked_manager(manager);
  if (list && list->manager != manager) host::tl::usage_error("the tree list belongs to another manager");
  m.shown = list;
  if (list) TL_redraw(list);
}

TL_tree_list* ZQTL_ask_shown_tree_list(const ZQTL_tree_manager_s* manager) { return checked_manager(manager).shown; }

// Each call makes this window the active one, but the application is told only when the window was
// hidden before. The flag is set first, so that the application already sees the new state when it
// asks.
void ZQTL_show_window(ZQTL_tree_manager_s* manager) {
  ZQTL_tree_manager_s& m = checked_manager(manager);
  store().active = manager;
  if (m.window_shown) return;
  m.window_shown = true;
  if (m.application) m.application->OnNotify(TL_NOTIFY_WINDOW_SHOWN, manager);
}

// The active pointer may go on naming this manager, because active_tree_list tests the window flag
// itself.
void ZQTL_hide_window(ZQTL_tree_manager_s* manager) {
  ZQTL_tree_manager_s& m = checked_manager(manager);
  if (!m.window_shown) return;
  m.window_shown = false;
  if (m.application) m.application->OnNotify(TL_NOTIFY_WINDOW_HIDDEN, manager);
}

bool ZQTL_is_window_shown(const ZQTL_tree_manager_s* manager) { return checked_manager(manager).window_shown; }

void ZQTL_set_title(ZQTL_tree_manager_s* manager, const char* title) {
  checked_manager(manager).title = title ? title : "";
}

const char* ZQTL_ask_title(const ZQTL_tree_manager_s* manager) { return checked_manager(manager).title.c_str(); }

int ZQTL_ask_icon(ZQTL_tree_manager_s* manager, const char* name) {
  ZQTL_tree_manager_s& m = checked_manager(manager);
  if (!name || !*name) return 0;
  // Handles count from 1, since 0 means no icon. The first name gets 1 and lies at index 0 of the
  // icons. For a known name emplace changes nothing, and the old handle is returned.
  auto [it, added] = m.icon_handles.emplace(name, static_cast<int>(m.icons.size()) + 1);
  if (added) m.icons.emplace_back(name);
  return it->second;
}

const char* ZQTL_ask_icon_name(const ZQTL_tree_manager_s* manager, int icon) {
  const ZQTL_tree_manager_s& m = checked_manager(manager);
  return icon >= 1 && icon <= static_cast<int>(m.icons.size()) ? m.icons[icon - 1].c_str() : nullptr;
}

// Calls nest: after two preventions and one release the redraw is still prevented. The last
// release counts a single redraw in place of the requests dropped by TL_redraw meanwhile, even if
// there were none. A release too many is ignored.
void ZQTL_prevent_redraw(TL_tree_list* list, bool prevent) {
  TL_tree_list& l = checked_list(list);
  if (prevent) {
    ++l.redraw_prevented;
    return;
  }
  if (l.redraw_prevented == 0) return;
  if (--l.redraw_prevented == 0) ++l.counters.redraws;
}

bool ZQTL_is_redraw_prevented(const TL_tree_list* list) { return checked_list(list).redraw_prevented > 0; }

ZQTL_tree_manager_s* TL_ask_manager(const TL_tree_list* list) { return checked_list(list).manager; }
ZQS::ZQTL_tree_list_application* TL_ask_application(const TL_tree_list* list) {
  return host::tl::application_of(&checked_list(list));
}

void TL_redraw(TL_tree_list* list) {
  TL_tree_list& l = checked_list(list);
  if (l.redraw_prevented == 0) ++l.counters.redraws;
}

TL_counters_s TL_ask_counters(const TL_tree_list* list) { return checked_list(list).counters; }
void TL_reset_counters(TL_tree_list* list) { checked_list(list).counters = TL_counters_s{}; }

// Columns.

int TL_insert_column(TL_tree_list* list, int after, const char* title, int id, int width) {
  TL_tree_list& l = checked_list(list);
  // -1 puts the new column in front of all others, and the last index puts it at the end.
  if (after < -1 || after >= static_cast<int>(l.columns.size()))
    host::tl::usage_error("the tree list has no column " + std::to_string(after) + " to insert after");
  const int index = after + 1;
  TlColumn column;
  column.title = title ? title : "";
  column.id = id;
  column.width = width;
  l.columns.insert(l.columns.begin() + index, std::move(column));
  l.rows.for_each([&](TL_item_s& row) {
    // A row may have fewer cells than the list has columns. Inserting at 1 shifts the second cell
    // of a row with two, while a row with one cell stays as it is and reads as empty there.
    if (static_cast<int>(row.cells.size()) > index) row.cells.insert(row.cells.begin() + index, std::string());
  });
  // The nodes are told in a second walk, when the cells of all rows are already in line with the
  // columns, so a node may read or write other rows as well.
  l.rows.for_each([&](TL_item_s& row) {
    if (row.node) row.node->OnInsertColumn(list, &row, index);
  });
  return index;
}

// Only title, id and width are replaced; the properties and the sort functions of the column stay.
void TL_set_column(TL_tree_list* list, int column, const char* title, int id, int width) {
  host::tl::check_column(list, column);
  TlColumn& c = list->columns[column];
  c.title = title ? title : "";
  c.id = id;
  c.width = width;
}

int TL_ask_column_count(const TL_tree_list* list) { return static_cast<int>(checked_list(list).columns.size()); }

int TL_ask_column_id(const TL_tree_list* list, int column) {
  host::tl::check_column(list, column);
  return list->columns[column].id;
}

const char* TL_ask_column_title(const TL_tree_list* list, int column) {
  host::tl::check_column(list, column);
  return list->columns[column].title.c_str();
}

int TL_ask_column_width(const TL_tree_list* list, int column) {
  host::tl::check_column(list, column);
  return list->columns[column].width;
}

void TL_set_column_width(TL_tree_list* list, int column, int width) {
  host::tl::check_column(list, column);
  list->columns[column].width = width;
}

void TL_set_column_property(TL_tree_list* list, int column, int property, int value) {
  TL_tree_list& l = checked_list(list);
  // The frozen count belongs to the whole list, so the column argument is neither checked nor used
  // for it.
  if (property == TL_COLUMN_FROZEN_COUNT) {
    if (value < 0) host::tl::usage_error("a frozen column count cannot be negative");
    l.frozen = value;
    return;
  }
  if (property != TL_COLUMN_SORTABLE && property != TL_COLUMN_SHOWN && property != TL_COLUMN_ICON)
    host::tl::usage_error("unknown column property " + std::to_string(property));
  host::tl::check_column(list, column);
  unsigned& bits = l.columns[column].properties;
  // The property is itself the bit to change, and a value other than zero sets it.
  bits = value ? bits | static_cast<unsigned>(property) : bits & ~static_cast<unsigned>(property);
}

int TL_ask_column_property(const TL_tree_list* list, int column, int property) {
  const TL_tree_list& l = checked_list(list);
  if (property == TL_COLUMN_FROZEN_COUNT) return l.frozen;
  if (property != TL_COLUMN_SORTABLE && property != TL_COLUMN_SHOWN && property != TL_COLUMN_ICON)
    host::tl::usage_error("unknown column property " + std::to_string(property));
  host::tl::check_column(list, column);
  return (l.columns[column].properties & static_cast<unsigned>(property)) ? 1 : 0;
}

void TL_set_column_compare(TL_tree_list* list, int column, TL_compare_fn compare, void* data) {
  host::tl::check_column(list, column);
  list->columns[column].compare = compare;
  // Sorting prefers the number function, so it has to go for the compare function to take effect.
  // Both share the one data pointer.
  list->columns[column].number = nullptr;
  list->columns[column].compare_data = data;
}

void TL_set_column_numbers(TL_tree_list* list, int column, TL_number_fn number, double tolerance, void* data) {
  host::tl::check_column(list, column);
  // A column is ordered by one function at a time. With a null number function it falls back to
  // comparing the cell texts.
  list->columns[column].compare = nullptr;
  list->columns[column].number = number;
  list->columns[column].tolerance = tolerance;
  list->columns[column].compare_data = data;
}

void TL_sort_by_column(TL_tree_list* list, int column, bool ascending) {
  host::tl::check_column(list, column);
  // Works on a copy, so the functions and the tolerance stay the same for the whole sort even if
  // one of the callbacks changes the columns.
  const TlColumn c = list->columns[column];
  // A column that is not sortable is passed over quietly, without an error or a redraw.
  if (!(c.properties & TL_COLUMN_SORTABLE)) return;
  sort_children(*list, list->root, c, column, ascending);
  TL_redraw(list);
}

// Rows.

TL_item_s* TL_insert_item(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, const char* text,
                          ZQS::ZQTL_node* node) {
  TL_tree_list& l = checked_list(list);
  TL_item_s& p = parent_record(l, parent);
  TL_item_s* previous = place_after(l, p, after);
  // Like the checks before it, this comes ahead of taking a slot, so a usage error leaves the list
  // unchanged.
  if (node && node->HostRow()) host::tl::usage_error("the node already holds a row");
  TL_item_s* row = l.rows.add();
  row->list = list;
  // Makes room for a cell in each column at once, and for the text in cell 0 even when the list
  // has no columns yet.
  row->cells.reserve(std::max<std::size_t>(l.columns.size(), 1));
  row->cells.emplace_back(text ? text : "");
  row->node = node;
  link_after(p, previous, *row);
  ++l.counters.inserts;
  // The node is told last, when the row is linked and counted, so that it can fill cells or insert
  // children from within the call.
  if (node) {
    NodeAccess::link(node, row);
    node->OnInsertIntoTree(list, row);
  }
  // The node may have deleted its row during OnInsertIntoTree; the caller then gets null and not a
  // stale pointer.
  return l.rows.contains(row) ? row : nullptr;
}

void TL_delete_item(TL_tree_list* list, TL_item_s* item) {
  delete_row(checked_list(list), host::tl::checked_row(list, item));
}

// The first top-level row is asked anew on each round, because a callback may have deleted or
// added siblings in the meantime.
void TL_delete_all_items(TL_tree_list* list) {
  TL_tree_list& l = checked_list(list);
  DeleteScratch scratch;
  while (l.root.first_child) delete_row(l, *l.root.first_child, scratch);
}

void TL_move_item(TL_tree_list* list, TL_item_s* item, TL_item_s* parent, TL_item_s* after) {
  TL_tree_list& l = checked_list(list);
  TL_item_s& row = host::tl::checked_row(list, item);
  TL_item_s& p = parent_record(l, parent);
  // Climbs from the new parent towards the root. Meeting the moved row on the way would close a
  // ring cut off from the tree; a row named as its own parent is caught in the first step.
  for (TL_item_s* up = &p; up && up != &l.root; up = up->parent)
    if (up == &row) host::tl::usage_error("a row cannot be moved below itself");
  if (after == item) return;
  TL_item_s* previous = place_after(l, p, after);
  unlink_sibling(row);
  link_after(p, previous, row);
  ++l.counters.moves;
}

bool TL_is_item(const TL_tree_list* list, const TL_item_s* item) { return list && item && list->rows.contains(item); }

int TL_ask_item_count(const TL_tree_list* list) { return static_cast<int>(checked_list(list).rows.size()); }

ZQS::ZQTL_node* TL_ask_item_data(const TL_tree_list* list, const TL_item_s* item) {
  return host::tl::checked_row(list, item).node;
}

// There is no list to check the row against, so the pointer must be null or name a live row.
TL_tree_list* TL_ask_list_of_item(const TL_item_s* item) { return item ? item->list : nullptr; }

// Walks.

TL_item_s* TL_ask_first_item(const TL_tree_list* list) { return checked_list(list).root.first_child; }

// Walks the whole tree with parents before children, whether rows are expanded or not. If A has
// the child B and the sibling C, the order is A, B, C. After the last row the climb reaches the
// root and gives null.
TL_item_s* TL_ask_next_item(const TL_tree_list* list, const TL_item_s* item) {
  const TL_item_s* row = &host::tl::checked_row(list, item);
  if (row->first_child) return row->first_child;
  while (row && row != &list->root) {
    if (row->next) return row->next;
    row = row->parent;
  }
  return nullptr;
}

TL_item_s* TL_ask_parent(const TL_tree_list* list, const TL_item_s* item) {
  return shown_parent(*list, host::tl::checked_row(list, item));
}

// Null asks for the top-level rows, and the last child and child count work the same way.
TL_item_s* TL_ask_first_child(const TL_tree_list* list, const TL_item_s* item) {
  return item ? host::tl::checked_row(list, item).first_child : checked_list(list).root.first_child;
}

TL_item_s* TL_ask_last_child(const TL_tree_list* list, const TL_item_s* item) {
  return item ? host::tl::checked_row(list, item).last_child : checked_list(list).root.last_child;
}

TL_item_s* TL_ask_next_sibling(const TL_tree_list* list, const TL_item_s* item) {
  return host::tl::checked_row(list, item).next;
}

TL_item_s* TL_ask_previous_sibling(const TL_tree_list* list, const TL_item_s* item) {
  return host::tl::checked_row(list, item).previous;
}

int TL_ask_child_count(const TL_tree_list* list, const TL_item_s* item) {
  return item ? host::tl::checked_row(list, item).child_count : checked_list(list).root.child_count;
}

int TL_ask_child_position(const TL_tree_list* list, const TL_item_s* item) {
  TL_item_s& row = host::tl::checked_row(list, item);
  TL_item_s& parent = *row.parent;
  // The first question after a change numbers all siblings in one pass; later ones only read the
  // stored place until the chain changes again.
  if (!parent.positions_valid) {
    int place = 0;
    for (TL_item_s* c = parent.first_child; c; c = c->next) c->position = place++;
    parent.positions_valid = true;
  }
  return row.position;
}

// The root is not counted, so a top-level row has depth 0.
int TL_ask_depth(const TL_tree_list* list, const TL_item_s* item) {
  int depth = 0;
  for (const TL_item_s* up = host::tl::checked_row(list, item).parent; up != &list->root; up = up->parent) ++depth;
  return depth;
}

// State.

unsigned TL_ask_item_state(const TL_tree_list* list, const TL_item_s* item, unsigned mask) {
  return host::tl::checked_row(list, item).state & mask;
}

// Only bits inside the mask change: binary 0110 with state 0001 and mask 0011 becomes 0101. Unlike
// change_selection and expand_row, this neither asks nor tells the node.
void TL_set_item_state(TL_tree_list* list, TL_item_s* item, unsigned state, unsigned mask) {
  TL_item_s& row = host::tl::checked_row(list, item);
  write_state(*list, row, (row.state & ~mask) | (state & mask));
}

int TL_ask_state_image(const TL_tree_list* list, const TL_item_s* item) {
  return host::tl::checked_row(list, item).state_image;
}

void TL_set_state_image(TL_tree_list* list, TL_item_s* item, int image) {
  TL_item_s& row = host::tl::checked_row(list, item);
  if (image < 0) host::tl::usage_error("a state image number cannot be negative");
  if (row.state_image == image) return;
  // The state word keeps the low four bits; the number itself is kept whole.
  const unsigned low = static_cast<unsigned>(image & 0xF) << TL_STATE_IMAGE_SHIFT;
  // The word is written directly and not through write_state, which would replace the image number
  // by the few bits kept in the word.
  row.state = (row.state & ~unsigned{TL_STATE_IMAGE_MASK}) | low;
  row.state_image = image;
  ++list->counters.state_changes;
}

void TL_expand_item(TL_tree_list* list, TL_item_s* item, int code) {
  TL_item_s& row = host::tl::checked_row(list, item);
  switch (code) {
    case TL_COLLAPSE: expand_row(*list, row, false); return;
    case TL_EXPAND: expand_row(*list, row, true); return;
    case TL_EXPAND_TOGGLE: expand_row(*list, row, !(row.state & TL_STATE_EXPANDED)); return;
    default: host::tl::usage_error("unknown expand code " + std::to_string(code));
  }
}

void TL_select_item(TL_tree_list* list, TL_item_s* item, int code) {
  host::tl::checked_row(list, item);
  switch (code) {
    case TL_SELECT_REMOVE: host::tl::change_selection(list, item, 0, false); return;
    case TL_SELECT_ADD: host::tl::change_selection(list, item, 0, true); return;
    case TL_SELECT_ONLY: {
      // The other rows are collected before any of them changes, because deselecting takes a row
      // out of the very list this loop walks.
      std::vector<host::tl::HeldRow> others;
      for (TL_item_s* r = list->selected_first; r; r = r->selected_next)
        if (r != item) others.push_back(host::tl::hold(r));
      const host::tl::HeldRow chosen = host::tl::hold(item);
      // A node told of its deselection may delete rows: only rows still held are deselected.
      for (const host::tl::HeldRow& other : others)
        if (list->rows.holds(other)) host::tl::change_selection(list, other.row, 0, false);
      // Does nothing if the row was selected already, so its node hears no second selection. Nodes
      // that refused to be deselected keep their rows selected beside it.
      if (list->rows.holds(chosen)) host::tl::change_selection(list, item, 0, true);
      return;
    }
    default: host::tl::usage_error("unknown selection code " + std::to_string(code));
  }
}

TL_item_s* TL_ask_first_selected_item(const TL_tree_list* list) { return checked_list(list).selected_first; }

// A row that is not selected has no place in the list, and this is reported as an error so that it
// is not mistaken for the end.
TL_item_s* TL_ask_next_selected_item(const TL_tree_list* list, const TL_item_s* item) {
  const TL_item_s& row = host::tl::checked_row(list, item);
  if (!(row.state & TL_STATE_SELECTED)) host::tl::usage_error("the row is not selected");
  return row.selected_next;
}

int TL_ask_selected_count(const TL_tree_list* list) { return checked_list(list).selected_count; }

void TL_scroll_to_cell(TL_tree_list* list, TL_item_s* item, int column, int /*mode*/) {
  TL_item_s& row = host::tl::checked_row(list, item);
  host::tl::check_column(list, column);
  std::vector<host::tl::HeldRow> ancestors;
  // The ancestors are collected from the inside out and expanded in reverse. For a row in B, which
  // lies in A, the list is B, A, and A is opened first.
  for (TL_item_s* up = row.parent; up != &list->root; up = up->parent) ancestors.push_back(host::tl::hold(up));
  const host::tl::HeldRow scrolled = host::tl::hold(item);
  // Expanding a row may make or delete rows: only rows still held are expanded.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (list->rows.holds(*it)) expand_row(*list, *it->row, true);
  if (list->rows.holds(scrolled)) list->scrolled = item;
}

TL_item_s* TL_ask_scrolled_item(const TL_tree_list* list) { return checked_list(list).scrolled; }

// Cells and looks.

void TL_set_cell_text(TL_tree_list* list, TL_item_s* item, int column, const char* text) {
  TL_item_s& row = host::tl::checked_row(list, item);
  host::tl::check_column(list, column);
  // Missing cells up to the column are filled in as empty: writing column 3 of a row with one cell
  // gives it four.
  if (static_cast<int>(row.cells.size()) <= column) row.cells.resize(column + 1);
  row.cells[column] = text ? text : "";
  ++list->counters.cell_writes;
}

const char* TL_ask_cell_text(const TL_tree_list* list, const TL_item_s* item, int column) {
  const TL_item_s& row = host::tl::checked_row(list, item);
  // Only a negative column is an error here. A column past the row's cells reads as empty text,
  // since rows store cells only as far as they were written.
  if (column < 0) host::tl::usage_error("the tree list has no column " + std::to_string(column));
  return column < static_cast<int>(row.cells.size()) ? row.cells[column].c_str() : "";
}

void TL_set_item_color(TL_tree_list* list, TL_item_s* item, const char* color) {
  TL_item_s& row = host::tl::checked_row(list, item);
  if (color && *color && !valid_color(color))
    host::tl::usage_error(std::string("the row colour \"") + color + "\" is not a colour like #000000");
  if (!color || !*color) {
    // Null and an empty text both remove the colour. The record itself stays, as it may still hold
    // icons.
    if (row.looks) row.looks->color.clear();
    return;
  }
  looks_of(row).color = color;
}

const char* TL_ask_item_color(const TL_tree_list* list, const TL_item_s* item) {
  const TL_item_s& row = host::tl::checked_row(list, item);
  return row.looks ? row.looks->color.c_str() : "";
}

void TL_set_item_icons(TL_tree_list* list, TL_item_s* item, const char* closed, const char* open) {
  TL_item_s& row = host::tl::checked_row(list, item);
  // A row without looks and with nothing to store is left without the record. If it has one, the
  // icons are overwritten even when both are empty.
  if (!row.looks && (!closed || !*closed) && (!open || !*open)) return;
  host::tl::RowLooks& looks = looks_of(row);
  looks.icon_closed = closed ? closed : "";
  looks.icon_open = open ? open : "";
}

const char* TL_ask_item_icon(const TL_tree_list* list, const TL_item_s* item, bool open) {
  const TL_item_s& row = host::tl::checked_row(list, item);
  if (!row.looks) return "";
  return open ? row.looks->icon_open.c_str() : row.looks->icon_closed.c_str();
}

// In-place editing.

bool TL_begin_label_edit(TL_tree_list* list, TL_item_s* item, int column) {
  TL_item_s& row = host::tl::checked_row(list, item);
  host::tl::check_column(list, column);
  // An edit still open is dropped without telling its node. Clearing it before the question also
  // means that no edit is open when the node refuses or its row goes away.
  list->edit = TL_cell_t{nullptr, -1};
  if (!row.node) return false;
  TL_cell_t cell{item, column};
  const host::tl::HeldRow edited = host::tl::hold(item);
  if (!row.node->OnBeginLabelEdit(list, &cell) || !list->rows.holds(edited)) return false;
  list->edit = cell;
  // The serial is kept beside the cell, so that TL_end_label_edit can tell the edited row from a
  // later one at the same address.
  list->edit_serial = edited.serial;
  return true;
}

TL_cell_t TL_ask_label_edit(const TL_tree_list* list) { return checked_list(list).edit; }

// Returns the node's answer, or 0 when no edit is open, the edited row is gone or it has no node.
int TL_end_label_edit(TL_tree_list* list, const char* text) {
  TL_tree_list& l = checked_list(list);
  TL_cell_t cell = l.edit;
  const host::tl::HeldRow edited{cell.item, l.edit_serial};
  // The edit is closed before the node is called, so OnEndLabelEdit may begin a new one without
  // having it cleared afterwards.
  l.edit = TL_cell_t{nullptr, -1};
  if (!cell.item || !l.rows.holds(edited)) return 0;
  ZQS::ZQTL_node* node = cell.item->node;
  if (!node) return 0;
  // The copy outlasts the callback. The caller's text may point into a cell that the node rewrites
  // while it answers.
  const std::string typed = text ? text : "";
  const int answer = node->OnEndLabelEdit(list, &cell, typed.c_str());
  // A node that made its rows again while accepting shows the value itself:
  // the typed text goes only into the row that was edited, never into a
  // later row that took its place.
  if (answer == TL_LABEL_EDIT_ACCEPTED && l.rows.holds(edited))
    TL_set_cell_text(list, cell.item, cell.column, typed.c_str());
  return answer;
}

// Closes the edit without calling the node, and the cell keeps the text it had.
void TL_cancel_label_edit(TL_tree_list* list) { checked_list(list).edit = TL_cell_t{nullptr, -1}; }
