// Item operations of the parameter items, one row per item id. Each row is
// added together with its item; ids without a row are served by UI_CSTD.
// Families of items that share their functions keep their rows in their own
// tables (simple value items, feed items), asked after this one.
#include <algorithm>

#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_feed_items.hpp"
#include "param_items/ui_param_orient_opts.hpp"
#include "param_items/ui_param_tol_stock.hpp"
#include "param_items/ui_param_value_items.hpp"

namespace {

// Rows in ascending id order.
constexpr UI_PARAM_item_row_s kParamItems[] = {
    {0, {}},  // placeholder row: id 0 is never an item id
};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_param_item(int item_id) {
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_item_row(kParamItems, item_id)) return ops;
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_value_item(item_id)) return ops;
  // Tolerance, stock and material items; orientation and control options.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_tol_stock_item(item_id)) return ops;
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_orient_opts_item(item_id)) return ops;
  return UI_PARAM_find_feed_item(item_id);
}

const UI_PARAM_item_ops_s* UI_PARAM_find_item_row(std::span<const UI_PARAM_item_row_s> rows, int item_id) {
  if (item_id == 0) return nullptr;
  auto it =
      std::find_if(rows.begin(), rows.end(), [item_id](const UI_PARAM_item_row_s& row) { return row.id == item_id; });
  return it == rows.end() ? nullptr : &it->ops;
}
