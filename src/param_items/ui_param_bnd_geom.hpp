// Boundary and note geometry of parameter objects: the item lists handed to
// the boundary-list dialog, which geometry of a turning boundary object
// comes from its parent group, and the "Select Blank" dialog of a turning
// boundary object (ui_param_turn_blank.cpp).
#pragma once

#include "host/cam/items_list.hpp"
#include "host/cam/param_fwd.hpp"
#include "param_items/ui_param_geom_select.hpp"

// Room of the item lists composed for the boundary-list dialog.
constexpr int UI_PARAM_kBndItemCapacity = 40;

// Item kinds and markers of the boundary-list dialog's lists.
constexpr int UI_PARAM_kBndSeparator = 1000;  // its label, when given, names it
constexpr int UI_PARAM_kBndPageStart = 1010;  // opens a page titled by the label
constexpr int UI_PARAM_kBndPageEnd = 1011;

// The boundary selection's default filter flags (UI_GM_filter_t): face,
// curve or edge, point.
constexpr int UI_PARAM_kBndDefaultFilter = UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT;

// The boundary-level item list appended at `start` of `ids` (room for
// UI_PARAM_kBndItemCapacity entries; nothing is written past it): `part_list`
// when the boundary list edited is of kind 1 (part). The turning pages come
// when the object is a turning boundary object, `edit` is true and the type
// is not the blank boundary (3004). Answers the index after the last entry.
int UI_PARAM_bnd_level_items(const ZQS::PARAM* object, int filter_flags, CAM_item_id_s* ids, int start,
                             bool part_list, int type, bool edit);

// The member-level item list of the boundary edit dialog, from index 0;
// answers the count.
int UI_PARAM_bnd_member_items(const ZQS::PARAM* object, CAM_item_id_s* ids, bool part_list, int type);

// The item lists of the note dialogs: boundary level 0, 1000, 10; member
// level 2, 9, 60, 1. Answer the count.
int UI_PARAM_note_level_items(CAM_item_id_s* ids);
int UI_PARAM_note_member_items(CAM_item_id_s* ids);

extern "C" {
// Whether the geometry of `type` of a turning boundary object comes from its
// parent group: the part boundary (3003) when it or the part body is
// inherited, the blank boundary (3004) by the blank's kind (3400), any other
// type always.
bool UI_PARAM__turn_bnd_geom_is_inherited(ZQS::PARAM* object, int type);

// The working data of a turning boundary selection: the core's machine data
// with its defaults, preset to mode 5, and fresh previous corner data.
inline constexpr int UI_PARAM_kTurningMachineMode = 5;
void UI_PARAM_init_turning_machine_data(const ZQS::PARAM* object, GM_APP_machine_data_s* machine,
                                        GM_APP_prev_machine_corner_data_s* corner);
}

// ---- The boundary and note dialogs of the geometry items ----------------------------------
struct UI_PARAM_s;

extern "C" {
// The boundary-level item list of the dialog's object appended at `start`
// (kind 1 lists offer 11); answers the index after the last entry written.
int UI_GM_select_bnd_gm_items(UI_PARAM_s* dialog, int filter_flags, CAM_item_id_s* ids, int start,
                              RING_header_s* list, int type, bool edit);
// The boundary-list dialog in select or edit mode on the list (filter 0: face,
// curve or edge, point); the list is written back as the object's boundaries
// of the type whatever the dialog answered. Answer the dialog's answer; -2
// and nothing opened for a null list.
int UI_PARAM_select_bnd_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                               int filter_flags);
int UI_PARAM_edit_bnd_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                             int filter_flags);
// The same for drafting notes (filter 0: notes); the list is written back
// only when `write_back` is true.
int UI_PARAM_select_note_geom_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                                     int filter_flags, bool write_back);
int UI_PARAM_edit_note_geom_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                                   int filter_flags, bool write_back);
}

// ---- Geometry group end items of derived dialog classes ------------------------------------
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;


extern "C" {
// The create entry of a derived class's geometry group end item: the class's
// own create entry fills the group's start item data; when it keeps at least
// one type, one list per type is loaded and the milling operations installed.
// Answers the data, null when the group has none.
void* UI_PARAM_cre_and_load_geom_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
// The same with the operations of turning boundary objects.
void* UI_PARAM_tbnd_cre_and_load_bnd_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);

// The turning operations: the blank boundary (3004) through the turning
// blank dialog and the object's own blank display; other boundaries selected
// as open curves in turning mode, else as for milling.
int UI_PARAM_tbnd_select(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_tbnd_edit(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_tbnd_remove(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_tbnd_display(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_tbnd_has_geometry(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
}

// ---- The "Select Blank" dialog of a turning boundary object -------------------------------
// The blank as a bar, a tube, boundaries drawn from curves or the machine's
// workspace, written into the object as the user works and undone unless
// the dialog ends with OK.

// Runs the dialog for the blank-boundary entry `index` of the geometry data
// (`boundaries` is that entry's list). Answers -2 (OK), -3 or -4.
int UI_PARAM_turn_blank_dialog(UI_PARAM_s* dialog, int index, UI_PARAM_ci_geometry_data_s* data,
                               RING_header_s* boundaries);

// Returns the object's blank to what its parent group defines: the
// attributes of its current kind, then the kind itself.
void UI_PARAM_inherit_turn_blank(ZQS::PARAM* param);
