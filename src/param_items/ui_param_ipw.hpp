// In-process workpiece and collision items of milling dialogs: Use 3D
// Workpiece (4149), Use Previous IPW (4122), Use Tool Holder (4121),
// Collision Check (4131), Cut Volume (4180) and Steep Angle (4079). The
// choice of the in-process workpiece greys or shows dependent items of the
// same dialog; the tool holder greys the collision check, which greys the
// vertical clearance. Their callbacks write their attribute at once, so that
// the dependent items and the core see the new value while the dialog is up.
#pragma once

#include <cstddef>

#include "framework/ui_cstd.hpp"
#include "host/toolkit/items.hpp"

struct UI_PARAM_item_ops_s;

constexpr int UI_PARAM_ITEM_USE_3D_IPW = 4149;
constexpr int UI_PARAM_ITEM_USE_PREVIOUS_IPW = 4122;
constexpr int UI_PARAM_ITEM_USE_TOOL_HOLDER = 4121;
constexpr int UI_PARAM_ITEM_COLLISION_CHECK = 4131;
constexpr int UI_PARAM_ITEM_CUT_VOLUME = 4180;
constexpr int UI_PARAM_ITEM_STEEP_ANGLE = 4079;

// Use 3D Workpiece: int 351 (0 none, 1 use 3D, 2 level based).
struct UI_PARAM_use_3d_ipw_s {
  int menu_index;
  int choice;        // the option shown
  int stored;        // int 351 as loaded
  int not_listed;    // the stored value is none of the options offered: option 0 shown instead
  int chosen;        // the user chose an option since the load
  UI_CSTD_s* dialog;
};

// Cut Volume: int 5705 on, real 5706 minimum percent, pair 5707 removed and
// total volume.
constexpr std::size_t UI_PARAM_kCutVolumeTextSize = 133;
struct UI_PARAM_cut_volume_s {
  double removed;
  double total;
  double minimum;
  int on;
  int toggle_index;
  int field_index;
  int label_index;
  UI_CSTD_s* dialog;
  char text[UI_PARAM_kCutVolumeTextSize];
};

// Steep Angle: int 343 apply, real 366 the angle in degrees.
struct UI_PARAM_steep_angle_s {
  double angle;
  int apply;
  int toggle_index;
  int field_index;
  UI_CSTD_s* dialog;
};

// The text of the Cut Volume label: "Volume Removed: Unknown" unless the
// volume is known, else the removed share of the total in whole percent.
void UI_PARAM_cut_volume_text(bool known, double removed, double total, char* text, std::size_t size);

// The operations of the items of this module; null for other ids.
const UI_PARAM_item_ops_s* UI_PARAM_find_ipw_item(int item_id);

extern "C" {
// Use Previous IPW (4122) and Collision Check (4131), for the dispatch of
// classes of other libraries.
void* UI_PARAM__cre_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_use_ipw(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_check_collision(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Cut Volume's toggle takes the flag; its field and label the flag while
// the toggle is on. Nothing for a null item.
void UI_PARAM__set_cut_vol_sens(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive);
// Steep Angle's toggle takes the flag; its field the flag while the angle
// applies (not for a cavity or z-level milling operation whose int 343 is
// 0). Nothing for a null item.
void UI_PARAM__set_steep_angle_sens(MT_dialog_s* handle, UI_CSTD_custom_item_s* item, bool sensitive);
}
