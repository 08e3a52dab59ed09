// Item operations of the wire-EDM parameter items, one row per item id. Each
// row is added together with its item; ids without a row are served by UI_CSTD.
#include "param_items/ui_param_item_ops.hpp"

namespace {

constexpr UI_PARAM_item_row_s kWedmItems[] = {
    {0, {}},  // placeholder row: id 0 is never an item id
};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id) { return UI_PARAM_find_item_row(kWedmItems, item_id); }
