// The rows of the tree list a dialog shows, read while the dialog waits: the
// tests of the lists with Add, Modify and Delete compare them whole.
#pragma once

#include <string>
#include <vector>

#include "host/toolkit/treelist.hpp"

namespace tools_test {

using TreeRows = std::vector<std::vector<std::string>>;

// The active tree list's rows, each its cells by column, and (when asked)
// the selected row's number from 1, 0 when none is selected. No list: no rows.
inline void read_tree_rows(TreeRows* rows, unsigned* selected = nullptr) {
  TL_tree_list* list = host::tl::active_tree_list();
  rows->clear();
  if (!list) return;
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    std::vector<std::string> cells;
    for (int c = 0; c < TL_ask_column_count(list); ++c) cells.push_back(TL_ask_cell_text(list, row, c));
    rows->push_back(cells);
  }
  if (selected) {
    TL_item_s* row = TL_ask_first_selected_item(list);
    *selected = row ? static_cast<unsigned>(TL_ask_child_position(list, row) + 1) : 0;
  }
}

}  // namespace tools_test
