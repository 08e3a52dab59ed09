// Item operations of the wire-EDM parameter items, one row per item id. Each
// row is added together with its item; ids without a row are served by UI_CSTD.
// The rows are offered to the parameter dialog's dispatch when the library loads.
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_param_item_protocol.hpp"

// Operations of the wire-EDM items; null when the item is not there.
const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id);

namespace {

constexpr UI_PARAM_item_row_s kWedmItems[] = {
    {0, {}},  // placeholder row: id 0 is never an item id
};

const UI_CAM_load_registration wedm_items_registration{
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::WireEdm, UI_PARAM_find_wedm_item); },
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::WireEdm, nullptr); }};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id) { return UI_PARAM_find_item_row(kWedmItems, item_id); }
