// Custom boundary and member data of the boundary-list dialog: the working
// copy that the custom items edit, read from the dialog and put on new
// boundaries and members through the core's application-data callbacks, the
// callbacks that take it off again, the value queries of the custom kinds and
// the listers that add it to the information listing.
#pragma once

#include <cstdint>

#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"

struct UI_GM_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// Which callbacks a dialog's kinds choose (null: none).
BND_member_cb_fn UI_GM_ask_member_app_data_cb(UI_GM_s* gm);
GM_APP_bnd_cb_fn UI_GM_ask_bnd_app_data_cb(UI_GM_s* gm);

// Member callbacks (client data: the dialog context) and boundary callbacks
// (client data: the working custom data); each answers 1.
int UI_GM_stock_member_app_data_cb(BND_boundary_s* boundary, RING_node_s* member, void* gm);
int UI_GM_offset_member_app_data_cb(BND_boundary_s* boundary, RING_node_s* member, void* gm);
int UI_GM_stock_bnd_app_data_cb(BND_boundary_s* boundary, void* data);
int UI_GM_offset_bnd_app_data_cb(BND_boundary_s* boundary, void* data);
// What each side's callbacks put on, taken off again.
int UI_GM_stock_bnd_delete_cb(BND_boundary_s* boundary);
int UI_GM_offset_bnd_delete_cb(BND_boundary_s* boundary);
int UI_GM_stock_member_delete_cb(BND_boundary_s* boundary, RING_node_s* member);
int UI_GM_offset_member_delete_cb(BND_boundary_s* boundary, RING_node_s* member);

// The dialog's current values into the working copy (members' and boundaries' kinds).
void UI_GM_read_member_items(MT_dialog_s* dialog, UI_GM_s* gm);
void UI_GM_read_bnd_items(MT_dialog_s* dialog, UI_GM_s* gm);
// Reads the boundary items and puts the working data on the boundary, with
// the wire-EDM data of a wire-EDM owner.
void UI_GM_put_bnd_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary);

// Value queries: 1 when the dialog holds the kind (values from its items),
// 0 otherwise (values of the default custom data).
int UI_GM_ask_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value);
int UI_GM_ask_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value);
int UI_GM_ask_cut_feedrate_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* rate, int* unit);
int UI_GM_ask_tolerances_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* intol, double* outtol);
int UI_GM_ask_tool_position_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* position);
int UI_GM_ask_start_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set);
int UI_GM_ask_end_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set);
int UI_GM_ask_turn_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* data);
int UI_GM_ask_turn_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* data);
int UI_GM_ask_corner_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_main_corner_data_s* corner);
int UI_GM_ask_finefinish_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data);
int UI_GM_ask_finefinish_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data);
int UI_GM_ask_finefinish_corner_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind,
                                      GM_APP_fine_finish_corner_data_s* corner);
int UI_GM_ask_ignore_finefinish_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, unsigned char* flag);
int UI_GM_ask_ignore_member_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* ignore);
// The current member's ignore state as the dialog side's "Ignore Member" shows it; 0 without that item.
int UI_GM_ask_member_ignore(MT_dialog_s* dialog, UI_GM_s* gm);

// Listers of the information listing: the boundary's and one member's custom data.
int UI_GM_bnd_info_cb(RING_header_s* boundary, void* client_data);
int UI_GM_member_info_cb(RING_header_s* boundary, RING_node_s* member, void* client_data);
