// Walking what the boundary-list dialog edits, one piece at a time: the
// current list item ("Current Geometry", kind 1) and the current member of
// the current boundary ("Current Member", kind 15). Leaving a piece writes
// the dialog's values into it, arriving loads the piece's values into the
// dialog. The edit items that leave the list-level view (kind 2 Remove /
// Append, kinds 16 and 27 Edit / Information) live here too.
#pragma once

struct RING_header_s;
struct RING_node_s;
struct UI_GM_s;
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;
struct BND_boundary_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// Item functions of kinds 1 and 15.
void* UI_GM__cre_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_cycle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_cycle_bnd_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_cycle_bnd_member(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Another list item made current: the one left keeps the dialog's settings.
void UI_GM_cycle_to_item(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* node);
void UI_GM_commit_bnd_settings(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary);
void UI_GM_commit_4axis_settings(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* pair);
// Writes the dialog's list-level settings into the current item (a boundary or a four-axis pair).
void UI_GM_commit_current_item(MT_dialog_s* dialog, UI_GM_s* gm);
// 1 when the list-level values may be left, 0 refused (the message shown).
int UI_GM_check_list_data(MT_dialog_s* dialog, UI_GM_s* gm);

// Members: stepping (the ring walked as a circle; the last member of an
// open point boundary is never reached), committing, loading and showing.
RING_node_s* UI_GM_member_before(const BND_boundary_s* boundary, RING_node_s* member);
RING_node_s* UI_GM_member_after(const BND_boundary_s* boundary, RING_node_s* member);
void UI_GM_cycle_to_member(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member);
int UI_GM_check_member_data(MT_dialog_s* dialog, UI_GM_s* gm);
void UI_GM_commit_member_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member);
void UI_GM_load_member_data(UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member);
void UI_GM_show_member_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member);
void UI_GM_highlight_member(UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member, int colour, int mode);
void UI_GM_show_member_end_labels(UI_GM_s* gm, BND_boundary_s* boundary);
// Whether the material lies to the left of the boundary's direction: an
// open boundary's material side 1; a closed one's by its sampled turn
// (false when it cannot be sampled).
bool UI_GM_material_on_left(UI_GM_s* gm, const BND_boundary_s* boundary);
// The label the end labels "1" and "2" are drawn under (0: none shown).
int UI_GM_end_labels_label();
// Runs the model-to of a held kind.
void UI_GM_reload_item(UI_GM_s* gm, int kind);

// The error box of a refused value: titled "Invalid Parameters", one line.
void UI_GM_invalid_parameters(const char* line);

// Kinds 2, 16 and 27.
void* UI_GM__cre_edit_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_edit_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_edit_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_GM__act_edit_info(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_GM__act_wedm_edit_info(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Deletes a list item; a face boundary's removal keeps the face's other loops consistent.
void UI_GM_delete_list_item(RING_header_s* list, RING_node_s* item);
