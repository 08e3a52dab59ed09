// The coordinate-system items of an MCS group's parameter dialog: "MCS"
// (4003: the MCS and RCS moved by Dynamics, Constructor, Origin or Rotate,
// "Link RCS to MCS", "Save MCS"), "RCS" (4002: the setup's reference
// coordinate system) and "Coordinate System Purpose" (4178: local or main).
#pragma once

#include "param_items/ui_param_item_ops.hpp"

struct MANIP_options_s;
struct UI_PARAM_s;

namespace ZQS {
class PARAM;
}

// Item data of "MCS" (4003).
struct UI_PARAM_ci_mcs_data_s {
  int mcs_row;                // pressed button of the MCS row: 0 Dynamics, 1 Constructor, 2 Origin, 3 Rotate; -1 none
  int rcs_row;                // pressed button of the RCS row: 0 Dynamics, 1 Constructor; -1 none
  int link;                   // "Link RCS to MCS" (logical 41)
  MANIP_options_s* manip;     // the one manipulator record of the process
  int dynamics;               // 0 the handle moves the MCS, 1 the RCS, 2 no handle
  unsigned char mcs_moved;    // the handle moved the MCS since it was last taken over
  unsigned char rcs_moved;    // likewise the RCS
  ZQS::PARAM* object;         // the edited object
};

// Item data of "Coordinate System Purpose" (4178).
struct UI_PARAM_ci_csys_purpose_s {
  UI_PARAM_s* dialog;
  int purpose;  // 0 local, 1 main (int 66)
};

// The states and modes of the manipulator control.
enum UI_PARAM_mcs_dynamics_t : int {
  UI_PARAM_MCS_DYNAMICS_MCS = 0,   // the handle moves the MCS
  UI_PARAM_MCS_DYNAMICS_RCS = 1,   // the handle moves the RCS
  UI_PARAM_MCS_DYNAMICS_STOP = 2,  // no handle
};

extern "C" {
void* UI_PARAM__cre_mcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_mcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_mcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_mcs(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_mcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Starts the handle on the MCS (mode 0) or the RCS (mode 1), or stops it
// (mode 2), taking a moved position over into the core first. `dialog` may be
// null (no row is then shown); `flag` is handed to the handle's destruction.
void UI_PARAM__mcs_dynamics(UI_PARAM_ci_mcs_data_s* data, int mode, MT_dialog_s* dialog, bool flag);
int UI_PARAM__mcs_row_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__rcs_row_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__mcs_link_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__mcs_close_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__mcs_show_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
void UI_PARAM__mcs_moved_cb(MANIP_options_s* options, int motion);

void* UI_PARAM__cre_rcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_rcs(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_rcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

void* UI_PARAM__cre_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_csys_purpose(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__csys_purpose_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
}

// The reference system last applied by "RCS": origin, then the orientation
// in the legacy routines' form.
void UI_PARAM_ask_applied_rcs(double origin[3], double matrix[9]);
