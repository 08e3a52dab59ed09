// The records behind the tree-list calls, shared by the tree-list module, its
// gestures and its rendering. Not part of the host's interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "host/toolkit/tree_app.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/treelist.hpp"

namespace host::tl {
struct RowLooks {
  std::string color;
  std::string icon_closed;
  std::string icon_open;
};
}  // namespace host::tl

struct TL_item_s {
  TL_item_s() = default;
  explicit TL_item_s(std::pmr::memory_resource* cell_memory) : cells(cell_memory) {}

  TL_tree_list* list = nullptr;
  TL_item_s* parent = nullptr;  // the list's root record for a top row
  TL_item_s* first_child = nullptr;
  TL_item_s* last_child = nullptr;
  TL_item_s* previous = nullptr;
  TL_item_s* next = nullptr;
  TL_item_s* selected_previous = nullptr;
  TL_item_s* selected_next = nullptr;
  int child_count = 0;
  int position = 0;                // place among the siblings, valid while the parent's places are
  bool positions_valid = true;     // as a parent: the places of the children are numbered
  bool button = false;             // shows an expand button although it has no children yet
  unsigned state = 0;
  int state_image = 0;
  ZQS::ZQTL_node* node = nullptr;
  // By column index; missing ones are empty. Made with room for the list's
  // columns from the list's pool of cell arrays (see RowStore): writing a
  // row's cells takes one array, and no allocation of the heap's per row.
  std::pmr::vector<std::string> cells;
  // The colour and icons few rows have, out of line: the records a walk
  // reads stay small and side by side.
  std::unique_ptr<host::tl::RowLooks> looks;
  // Which row this is: a deleted row's slot is taken by a later row at the
  // same address, so a row held across a node's callback is known again by
  // its address and this number together.
  std::uint64_t serial = 0;
};

namespace host::tl {

// A row held across a node's callback: its address and which row was there
// (a deleted row's slot is taken by a later row at the same address).
struct HeldRow {
  TL_item_s* row = nullptr;
  std::uint64_t serial = 0;
};
inline HeldRow hold(TL_item_s* row) { return {row, row->serial}; }

// The rows of one list, in blocks the list owns. Checking a pointer a caller
// hands in looks at the blocks' address ranges (a short array, searched by
// halving) and the slot's live mark, kept in an array of the block beside
// the slots: no hashing, and the row itself is not read. Rows made one after another lie side
// by side; a deleted row's slot is taken by a later row. When the last row
// goes the blocks stay for the rows of the next fill (a navigator deletes
// and makes its rows again on each refresh), as do the arrays of the rows'
// cells in the store's pool: refilling a list takes no memory from the
// system again. The blocks and the pool go with the list.
class RowStore {
 public:
  RowStore() = default;
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;
  ~RowStore();

  // A new row record, default-initialised, its cells in the store's pool.
  TL_item_s* add();
  // Destroys the row (one this store answered by add and holds).
  void remove(TL_item_s* row);
  // Whether the pointer is a row this store holds now.
  bool contains(const TL_item_s* row) const { return place_of(row).has_value(); }
  // Whether the held row is still there (not deleted, its slot not taken by
  // a later row meanwhile).
  bool holds(const HeldRow& held) const {
    return place_of(held.row) && held.row->serial == held.serial;
  }
  std::size_t size() const { return live_; }
  // Slots handed out at least once (live rows and deleted ones' places):
  // what a walk of every row reads.
  std::size_t slot_count() const {
    std::size_t used = 0;
    for (const Block& block : blocks_) used += block.used;
    return used;
  }
  // Calls `visit` with every row, in the order of the slots; rows a visit
  // adds or removes are seen or skipped as their slots come.
  template <class Visit>
  void for_each(Visit&& visit) {
    for (std::size_t b = 0; b < blocks_.size(); ++b)
      for (std::size_t i = 0; b < blocks_.size() && i < blocks_[b].used; ++i)
        if (blocks_[b].live[i]) visit(blocks_[b].slots[i].row);
  }

 private:
  // Room for a row, made and destroyed by the store.
  struct Slot {
    Slot() {}
    ~Slot() {}
    union {
      TL_item_s row;
    };
  };
  struct Block {
    std::unique_ptr<Slot[]> slots;
    std::unique_ptr<bool[]> live;  // by slot: a row is there
    std::size_t capacity = 0;
    std::size_t used = 0;  // slots handed out at least once
  };
  struct Range {
    std::uintptr_t first = 0;  // address of the block's first slot
    std::size_t block = 0;
  };
  struct Place {
    std::size_t block = 0;
    std::size_t index = 0;
  };
  // Where the row lies, when it is a row the store holds now.
  std::optional<Place> place_of(const TL_item_s* row) const;
  void release_all();

  // The rows' cell arrays; before the blocks, so that rows still live when
  // the store goes give their cells back to it.
  std::pmr::unsynchronized_pool_resource cells_;
  std::vector<Block> blocks_;   // in the order they were made
  std::size_t filling_ = 0;     // the first block that may have slots never handed out
  std::vector<Range> ranges_;   // by address, ascending
  // The range a row was last found in: the calls on one row, and on rows
  // made one after another, mostly look in the same block, which is then
  // found without searching the ranges.
  mutable std::size_t last_range_ = 0;
  std::vector<Place> free_;     // slots of deleted rows
  std::size_t live_ = 0;
  std::uint64_t last_serial_ = 0;
};

}  // namespace host::tl

struct TlColumn {
  std::string title;
  int id = 0;
  int width = 0;
  unsigned properties = TL_COLUMN_SHOWN;
  bool editable = false;     // attribute record: edited in place
  bool tree_column = false;  // attribute record: draws the tree
  TL_compare_fn compare = nullptr;
  TL_number_fn number = nullptr;  // orders by a number per row instead of compare
  double tolerance = 0.0;
  void* compare_data = nullptr;   // handed to compare or number
};

struct TL_tree_list {
  ZQTL_tree_manager_s* manager = nullptr;
  TL_item_s root;  // parent of the top rows; not a row itself
  host::tl::RowStore rows;
  std::vector<TlColumn> columns;
  TL_item_s* selected_first = nullptr;
  TL_item_s* selected_last = nullptr;
  int selected_count = 0;
  int frozen = 0;
  int redraw_prevented = 0;
  TL_item_s* scrolled = nullptr;
  TL_cell_t edit{nullptr, -1};
  std::uint64_t edit_serial = 0;  // the edited row's
  TL_counters_s counters;
  ZQS::ZQTL_tree_list_application* application = nullptr;  // set on the list itself, over the manager's
  ZQS::ZQTL_tree_list_application* macro_handler = nullptr;
  bool has_options = false;  // an options record was handed over
  TL_options_s options;
};

struct ZQTL_tree_manager_s {
  ZQS::ZQTL_tree_list_application* application = nullptr;
  std::vector<std::unique_ptr<TL_tree_list>> lists;
  TL_tree_list* shown = nullptr;
  bool window_shown = false;
  std::string title;
  std::vector<std::string> icons;  // handle - 1 -> name
  std::map<std::string, int> icon_handles;
};

namespace host::tl {

// The row behind a pointer given by a caller; raises TL_ERROR_USAGE when the
// list does not hold it.
TL_item_s& checked_row(const TL_tree_list* list, const TL_item_s* item);
void check_column(const TL_tree_list* list, int column);
// Changes one row's selection as the selection calls do: the node is asked
// first and told after. Answers whether the row changed.
bool change_selection(TL_tree_list* list, TL_item_s* item, int column, bool selected);
// The rows a user can see: the top rows and the children of expanded rows, in order.
std::vector<TL_item_s*> visible_rows(const TL_tree_list* list);
// The application behind a list (null when it has none).
ZQS::ZQTL_tree_list_application* application_of(const TL_tree_list* list);
// Deletes the tree managers made for the application.
void delete_managers_of(const ZQS::ZQTL_tree_list_application* application);
// Raises the tree-list usage error with the text.
[[noreturn]] void usage_error(const std::string& text);

}  // namespace host::tl
