// The callbacks of the wire-EDM point sub-dialog of the boundary-list dialog
// (client data: its UI_WEDM_point_dialog_s record).
#pragma once

struct DLG_cb_data_s;
struct MT_call_data_s;

// Destruction: deletes the point's marker label when there is one.
int UI_WEDM_point_dialog_unmark_cb(DLG_cb_data_s* cb, void* record, MT_call_data_s* call);
// "Info": the cue as a line, the point's coordinates (or "Not Defined."),
// then, unless the axis type is 2, the wire axis (user-defined direction or
// "System Defined.").
int UI_WEDM_point_dialog_info_cb(DLG_cb_data_s* cb, void* record, MT_call_data_s* call);
