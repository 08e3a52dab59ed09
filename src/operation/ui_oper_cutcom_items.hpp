// The cutter-compensation items of the operation dialog class: the
// "Cutter Compensation" button (2014), the cutcom status with its minimum
// move and angle (2015), the register output (2018) and the plane output
// (2019). Loading and storing their values is left to the operation classes
// that list them; those call the two checks before they store.
#pragma once

#include <cstdint>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

constexpr int UI_OPER_ITEM_CUTCOM_BUTTON = 2014;
constexpr int UI_OPER_ITEM_CUTCOM_PARAMS = 2015;
constexpr int UI_OPER_ITEM_CUTCOM_REGISTER = 2018;
constexpr int UI_OPER_ITEM_CUTCOM_PLANE = 2019;

// Cutcom status: the choices of the "Cutcom" menu.
enum UI_OPER_cutcom_status_t : int {
  UI_OPER_CUTCOM_INACTIVE = 0,
  UI_OPER_CUTCOM_ENGAGE_RETRACT = 1,
  UI_OPER_CUTCOM_WALL = 2,
};

// The operation's cutcom status attribute, read when the dialog lists no 2015.
constexpr int UI_OPER_kCutcomStatusAttribute = 230;

struct UI_OPER_cutcom_params_data_t {
  int status;
  double minimum_move;
  double minimum_angle;  // degrees
  UI_CSTD_s* dialog;     // stored by the build, for the menu's callback
};

struct UI_OPER_cutcom_register_data_t {
  int register_number;
  int output;          // the "Output Register Number" toggle
  int cutcom_active;   // copy of the cutcom status, 0 inactive
};

struct UI_OPER_cutcom_plane_data_t {
  int output_plane;    // the "Output Plane" toggle
  int cutcom_active;   // copy of the cutcom status, 0 inactive
};

extern "C" {

// 1 when the values may be stored; 0 after an "Input Error" message. The
// minimum move and angle count only with status Engage/Retract; the angle
// is tested first, bounds included.
int UI_OPER_cutcom_params_are_ok(UI_OPER_cutcom_params_data_t* data);
// 1 unless a negative register number would be output (output on, cutcom
// active); 0 after an "Input Error" message.
int UI_OPER_cutcom_register_is_ok(UI_OPER_cutcom_register_data_t* data);
// The current cutcom status of the dialog: the "Cutcom" menu's value from
// the toolkit when a handle is given, else the item's value, when the dialog
// lists 2015; the operation's int attribute 230 otherwise.
int UI_OPER_ask_cutcom_status(MT_dialog_s* handle, UI_CSTD_s* dialog);

}  // extern "C"

// The items of other areas whose sensitivity follows the cutcom status (the
// parameter items Output Data and Tracking Point) register their update when
// the library loads (null unregisters); the "Cutcom" menu calls it after its
// own items followed a change.
using UI_OPER_cutcom_follower_fn = void (*)(MT_dialog_s* handle, UI_CSTD_s* dialog);
void UI_OPER_register_cutcom_follower(UI_OPER_cutcom_follower_fn follower);

// Removes the attributes of the edited object that the tracking point gives
// itself: Z offset (1034, 1160), adjust register (1040, 1107), cutcom
// register (1041, 1108).
void UI_PARAM_reset_tracking_point_attributes(ZQS::PARAM* object, std::uint32_t point);

// The item functions of the four items (activate answers -2 for all of
// them; model-to and model-from are the parameter dialog's defaults).
void* UI_OPER__cre_cutcom_params(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_OPER__cre_cutcom_register(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_OPER__cre_cutcom_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_cutcom_button(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_cutcom_params(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_cutcom_register(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_cutcom_plane(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_cutcom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
