// The dispatch rows of UI_PARAM's item entries 82-86: who serves an id and
// which roles the row answers itself.
#pragma once

#include "framework/ui_param_item_protocol.hpp"

constexpr int UI_PARAM_kNoFixedAnswer = 1 << 30;

struct UI_PARAM_dispatch_row_s {
  UI_PARAM_item_owner_t owner = UI_PARAM_item_owner_t::None;
  int load = UI_PARAM_kNoFixedAnswer;      // answer of a load that does nothing
  int store = UI_PARAM_kNoFixedAnswer;     // answer of a store that does nothing
  int activate = UI_PARAM_kNoFixedAnswer;  // answer of an activation that does nothing
  int create_attribute = 0;  // tag attribute handed to the item's create (0: none)
};

// The row of an id; owner None outside 4000-4227 and for ids without an item.
UI_PARAM_dispatch_row_s UI_PARAM_dispatch_row(int item_id);

// The operations that serve the id now: the row's own answers and the items'
// operations; every role without one (and every id whose item does not exist
// yet) is null and goes to UI_CSTD.
struct UI_PARAM_resolved_s {
  bool served = false;  // false: the whole id goes to UI_CSTD
  UI_PARAM_dispatch_row_s row;
  UI_PARAM_item_ops_s ops;
};
UI_PARAM_resolved_s UI_PARAM_resolve_item(int item_id);
// The create that entry 82 runs for a resolved id: the item's create (with
// the row's attribute where the row names one), else UI_CSTD's.
void* UI_PARAM_create_resolved(const UI_PARAM_resolved_s& resolved, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
UI_PARAM_resolved_s UI_PARAM_resolve_row(const UI_PARAM_dispatch_row_s& row, const UI_PARAM_item_ops_s* items,
                                         const UI_PARAM_item_ops_s* second);
void UI_PARAM_install_item_dispatch(DescriptorWord* table);
