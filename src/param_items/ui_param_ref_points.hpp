// Reference points and planes of the non-cutting moves: the From, Start,
// Return and Gohome point items (4016-4019), the clearance and lower limit
// plane items (4020, 4021) and the smart object action (4023), which
// displays, specifies or lists every reference switched on in the dialog.
// A toggle switches a reference on (its int "use" attribute); the point or
// plane itself is written to the object's tag attribute as soon as the user
// gives it, so that it survives the reload after every activation.
#pragma once

#include "framework/ui_cstd.hpp"

// The item data of the smart object action: the pressed button (0 Display,
// 1 Specify, 2 Info), the toggles of the reference items as they were when
// the row was pressed, and where the row is.
struct UI_PARAM_ci_smart_action_data_s {
  int action;
  int from;
  int ret;
  int start;
  int gohome;
  int clearance;
  int lower_limit;
  int row_index;
};

extern "C" {
// From, Start, Return and Gohome points.
void* UI_PARAM__cre_from(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_from(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_from(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_from(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_from(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_PARAM__cre_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_PARAM__cre_return(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_return(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_return(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_return(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_return(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_PARAM__cre_gohome(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_gohome(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_gohome(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_gohome(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_gohome(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// Clearance and lower limit planes. Asking a plane answers -2 (OK) when
// the plane builder accepted the plane, which is then the object's, and
// Cancel otherwise (the plane made for it is logged for deletion).
void* UI_PARAM__cre_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_clearance(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__specify_clearance_plane(UI_CSTD_s* dialog);
void* UI_PARAM__cre_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_low_limit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM__specify_low_limit_plane(UI_CSTD_s* dialog);

// Smart object action.
void* UI_PARAM__cre_smart_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_smart_action(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_smart_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// The action row's callbacks (client data: the owning dialog): a button
// pressed (reason 13) takes the toggles of the reference items and ends the
// event loop with the row's index; the row set up (reason 4) greys "Specify"
// for an NC optimisation program.
int UI_PARAM__smart_action_pressed_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_PARAM__smart_action_setup_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
}
