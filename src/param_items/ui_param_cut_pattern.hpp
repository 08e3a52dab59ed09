// How a milling operation cuts and moves between cuts: Open Passes (4072),
// Cut Between (4184), Cut Method (4112), Engage (4086), Retract (4087) and
// Rapto Offset (4196). Open Passes and Cut Between let derived operation
// classes follow the user's choice while the dialog is up (a change hook and
// a query of the current value).
#pragma once

#include <cstddef>

#include "framework/ui_cstd.hpp"
#include "host/toolkit/items.hpp"

struct UI_PARAM_item_ops_s;
struct UI_PARAM_s;

constexpr int UI_PARAM_ITEM_OPEN_PASSES = 4072;
constexpr int UI_PARAM_ITEM_CUT_BETWEEN = 4184;
constexpr int UI_PARAM_ITEM_CUT_METHOD = 4112;
constexpr int UI_PARAM_ITEM_ENGAGE = 4086;
constexpr int UI_PARAM_ITEM_RETRACT = 4087;
constexpr int UI_PARAM_ITEM_RAPTO_OFFSET = 4196;

// Called from the item's toolkit callback with the value in the form of the
// attribute (Open Passes: 1 maintain, 2 alternate; Cut Between: 0 or 1).
using UI_PARAM_change_hook_fn = void (*)(MT_dialog_s* handle, UI_PARAM_s* dialog, int value);

// The head that Open Passes and Cut Between share, so that one setter
// registers the hook of either.
struct UI_PARAM_hooked_item_s {
  UI_PARAM_change_hook_fn hook;
  UI_CSTD_s* dialog;
};

// Open Passes: int 302 (1 maintain, 2 alternate cut direction).
struct UI_PARAM_open_passes_s {
  UI_PARAM_hooked_item_s head;
  int option;  // 0 maintain, 1 alternate
};

// Cut Between: int 5721 (0 off, non-zero on).
struct UI_PARAM_cut_between_s {
  UI_PARAM_hooked_item_s head;
  int toggle_index;
  int on;
};

// Engage and Retract: the mode (6 along the tool axis, 8 automatic) and the
// distance.
struct UI_PARAM_engage_retract_s {
  int menu_index;
  int field_index;
  int option;  // 0 "Automatic", 1 "Tool Axis"
  double distance;
};

// Rapto Offset: int 5223 on, length 5224 the offset.
struct UI_PARAM_rapto_offset_s {
  int toggle_index;
  int field_index;
  int on;
  double offset;
};

// The Cut Method button's label: "##11Cut Method", or that text and the
// cut method's name joined by " : ", never longer than 132 characters.
constexpr std::size_t UI_PARAM_kCutMethodLabelSize = 133;

// How the operation cuts between levels.
enum PARAM_cut_between_method_t : int { PARAM_CUT_BETWEEN_NONE = 0, PARAM_CUT_BETWEEN_ON = 1 };

// The operations of the items of this module; null for other ids.
const UI_PARAM_item_ops_s* UI_PARAM_find_cut_pattern_item(int item_id);

extern "C" {
// The open-pass direction, 1 maintain or 2 alternate: the option menu's
// current value while the dialog shows Open Passes, the item's value while
// it is not built, else int 302 of the edited object.
int UI_PARAM_ask_cut_traverse_type(MT_dialog_s* handle, UI_PARAM_s* dialog);
// Registers the hook in the data of Open Passes or Cut Between (null data:
// nothing).
void UI_PARAM_set_cut_traverse_change_cb(void* item_data, UI_PARAM_change_hook_fn hook);
void UI_PARAM_set_cut_between_change_cb(void* item_data, UI_PARAM_change_hook_fn hook);
// Cutting between levels: the toggle's current value while the dialog shows
// Cut Between, else int 5721 (0 when the object does not define it).
PARAM_cut_between_method_t UI_PARAM_ask_cut_between_method(MT_dialog_s* handle, UI_PARAM_s* dialog);
// Sets the Cut Between toggle's sensitivity; nothing for a null item.
void UI_PARAM_set_cut_between_sensitivity(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive);
}
