/*
 * Appends a run of toggle items to an array the caller owns, each bound directly to one of the
 * caller's ints, and moves the caller's index past them.
 */
#include "operation/ui_pmop_display.hpp"

#include "host/error.hpp"

namespace {

bool shows_uncut_regions(int type) { return type == 0 || type == 2 || type == 110; }

void add_toggle(MT_item_s* items, int* index, const char* label, int* value) {
  MT_item_s& item = items[(*index)++];
  MT_initialize_item(&item, MT_KIND_TOGGLE, label);
  item.int_value = value;
}

}  // namespace

int UI_PMOP_add_disp_param(MT_item_s* items, int* index, int* cut_regions, int* uncut_regions, int* pause,
                           int* refresh, int type) {
  if (!items || !index) return 1;
  add_toggle(items, index, "Display Cut Regions", cut_regions);
  // Type 2 appends four items and type 1 three, so callers must continue from the updated index.
  if (shows_uncut_regions(type)) add_toggle(items, index, "Display Uncut Regions", uncut_regions);
  add_toggle(items, index, "Pause After Display", pause);
  add_toggle(items, index, "Refresh Before Display", refresh);
  UC_set_error_code(0, __FILE__);
  return 1;
}
