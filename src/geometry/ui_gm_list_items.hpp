// The list-level items of the boundary-list dialog and what they share: the
// list-level settings of a list item loaded into the context and shown, the
// explicit plane, the information listing of a list item and the geometry
// index handed to the list-emptied callback.
#pragma once

struct RING_header_s;
struct RING_node_s;
struct UI_GM_s;
struct BND_boundary_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// Lists one item of the list (a boundary with its members and their custom
// data); opens and closes the listing window around it when `open`.
void UI_GM_list_info(RING_header_s* list, RING_node_s* item, bool open);

// The geometry index of the list for the kinds of geometry the context may
// select (3000-3008), -1 when the list's type and the offered kinds name none.
int UI_GM_geometry_index(const UI_GM_s* gm, const RING_header_s* list);

struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;

// Item data of the list-level kinds: the first toolkit index, the value
// (a choice, a toggle, the pressed button) and the context.
struct UI_GM_list_item_data_s {
  int first_index;
  int value;
  UI_GM_s* gm;
};

// The item functions of the list-level kinds 3 to 12, 29 and 60.
void* UI_GM__cre_list_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_list_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_list_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_list_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Activate of the plane (kind 4): the plane dialog; 3 when a plane was given, else 2.
int UI_GM__act_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// The list-level settings of a list item into the context (and the working
// custom data), and shown in the dialog's items; select does both.
void UI_GM_load_list_settings(UI_GM_s* gm, RING_node_s* item);
void UI_GM_show_list_settings(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* item);
void UI_GM_select_list_item(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* item);
// The material-side choices as the filter mode, boundary type and owner want them.
void UI_GM_update_material_side_labels(MT_dialog_s* dialog, UI_GM_s* gm);
// The boundary's plane type and plane into the context.
void UI_GM_load_plane_of_boundary(RING_header_s* boundary, UI_GM_s* gm);
// The explicit plane of the context: origin (3) and orientation (9, rows).
bool UI_GM_ask_plane(const UI_GM_s* gm, double origin[3], double orientation[9]);
void UI_GM_set_plane(UI_GM_s* gm, const double origin[3], const double orientation[9]);
// The plane dialog on the plane given (orthonormal orientation) or on a new
// one; answers its answer, and on -2 the plane chosen (else zeros).
int UI_GM_plane_dialog(double orientation[9], double origin[3]);
