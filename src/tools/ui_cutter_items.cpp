// The tool items of the tool dialog: one row per item id.
#include <array>

#include "tools/ui_cutter_table.hpp"

namespace {

// Filled as the tool items are written; ids without a row use UI_PARAM's.
constexpr std::array<UI_PARAM_item_row_s, 0> kRows{};

}  // namespace

const UI_PARAM_item_ops_s* UI_CUTTER_find_tool_item(int item_id) { return UI_PARAM_find_item_row(kRows, item_id); }
