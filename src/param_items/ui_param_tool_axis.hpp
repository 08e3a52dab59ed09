// Tool axis and vector items: the operation's tool axis (4139: +Z of the
// MCS, a fixed axis or all axes), the fixed tool axis itself (4078), the
// access vector shown as a cone (4200), and the tool axis of point-to-point
// operations, whose item functions other libraries put into their own
// dialog classes. Directions chosen are written to the object at once; a
// zero direction is never stored.
#pragma once

#include "framework/ui_cstd.hpp"

extern "C" {
// Tool Axis (4139).
void* UI_PARAM__cre_toolaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_toolaxis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_toolaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// An option chosen: writes the tool-axis mode at once; "Fixed Axis" ends the
// event loop so that activate asks the axis.
int UI_PARAM__toolaxis_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);

// Fixed Tool Axis (4078).
void* UI_PARAM__cre_fixed_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_fixed_axis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_fixed_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Asks the fixed tool axis with the direction constructor; answers the
// constructor's answer.
int UI_PARAM__specify_fixed_axis(UI_CSTD_s* dialog);

// Access Vector (4200).
void* UI_PARAM__cre_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_access_vector(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_access_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM__access_vector_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__access_vector_button_setup_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__access_vector_edit_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);

// Point-to-point tool axis: "+ZM Axis", "Specify Vector" or "Normal to Part
// Surface", and "Use Arc Axis". What it stores is copied into the legacy
// point-to-point records too.
void* UI_PARAM_ptpop__cre_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM_ptpop__mto_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM_ptpop__mfr_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM_ptpop__bld_tlaxis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM_ptpop__act_tlaxis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM_ptpop__tlaxis_option_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
}
