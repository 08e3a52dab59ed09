// The simple value items of parameter dialogs: one toolkit entry bound to one
// attribute of the edited object (tolerances, stocks, distances, angles,
// toggles and option menus), served by one table of rows.
#pragma once

#include "param_items/ui_param_item_ops.hpp"

// The item operations of a simple value item; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_value_item(int item_id);

// The item data of a simple value item. The value comes first, so that the
// data read as the one int or one double of the item; the rest is the
// item's own bookkeeping.
struct UI_PARAM_value_item_s {
  union {
    double real;
    int integer;
  } value;
  int toolkit_index;   // of the item's entry, set by build
  UI_CSTD_s* dialog;   // the owning dialog, for the entry's callbacks
  int item_id;
  unsigned char absent;       // the object's class does not define the attribute: shown as 0, never written
  unsigned char substituted;  // the stored option value is none of the options: a defined choice is shown
};
