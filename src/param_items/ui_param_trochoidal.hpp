// The trochoidal path items: Trochoidal Path Width (4153), Min Width (4188)
// and Stepover (4189), which give a distance or a percentage of the tool
// (their item data, UI_PARAM_tr_path_s, and sensitivity functions are in
// ui_param_dist_pct.hpp), and Trochoidal Stepover Limit (4187). Their checks
// compare them with each other, with the path stepover and with the tool; a
// derived class may register a pocket-direction query that changes which
// checks apply.
#pragma once

#include "param_items/ui_param_dist_pct.hpp"

// Trochoidal Stepover Limit (4187).
struct UI_PARAM_tr_stepover_limit_s {
  double percent;
  int field_index;
  UI_CSTD_s* dialog;
};

// The item functions (activate is the generic activate). The three
// distance-or-percent items share theirs.
void* UI_PARAM__cre_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_tr_path(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_tr_stepover_limit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Registration of the pocket-direction query of a derived class: the item
// data of the item (as the dialog's entry 59 gives them; null does nothing)
// keep the query. Its answer 2 (or no query) makes the width items compare
// the widths with each other; another answer makes the width check only ask
// for a positive width and the minimum width accept anything; answer 1
// makes the stepover accept any value. One function serves the width and
// the minimum width.
extern "C" {
void UI_PARAM_set_tr_path_width_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query);
void UI_PARAM_set_tr_path_min_width_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query);
void UI_PARAM_set_tr_path_stepover_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query);
}
