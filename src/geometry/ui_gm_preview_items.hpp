// "Preview" of the boundary-list dialog (kind 57 for the current member,
// 58 for the boundary): the current boundary copied with its custom data,
// the dialog's values put on the copy, the copy offset as the CAM core
// offsets it and drawn, its members with custom data marked. And "Ignore
// Members" (kind 59): a run of members picked in a small chaining dialog,
// ignored or reinstated at once.
#pragma once

struct UI_GM_s;
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;
struct BND_boundary_s;
struct RING_node_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// ---- preview (kinds 57, 58) ----------------------------------------------------------------------

struct UI_GM_preview_item_s {
  UI_GM_s* gm;
  int index;  // the push button's toolkit index; -1 until built
};
void* UI_GM__cre_custom_preview(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_preview(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// The preview of the current list item: nothing without one (or when it
// holds no boundary); the source boundary is never changed. Answers 1
// when an offset chain was drawn.
int UI_GM_preview_current(MT_dialog_s* dialog, UI_GM_s* gm);
// Copies the source boundary with the custom data of the dialog's side into
// the copy (a boundary without members); the copy of the dialog's current
// member becomes the preview member.
void UI_GM_preview_copy_bnd(UI_GM_s* gm, BND_boundary_s* source, BND_boundary_s* copy);
// Puts the dialog's values on the copy, offsets it and draws it with its
// marks. Answers 1 when the chain was drawn, 0 when the member check, the
// parameter object, the sampling or the offsetting stopped it.
int UI_GM_preview_bnd(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* copy);
// The mark of a member of the copy: "&*", "*", "&" or "" (no custom data).
const char* UI_GM_preview_mark(UI_GM_s* gm, BND_boundary_s* copy, RING_node_s* member);

// ---- ignore members (kind 59) --------------------------------------------------------------------

struct UI_GM_ignore_run_s {
  int mode;     // 0 Ignore, 1 Reinstate
  int corners;  // 0 Extend, 1 Connect linearly
  int step;     // 0 start member, 1 end member
  int start;    // 1-based positions in the boundary; 0 none
  int end;
  MT_dialog_s* chaining;  // the chaining dialog while it is up
  MT_dialog_s* parent;    // the boundary-list dialog it was opened from
  UI_GM_s* gm;
  BND_boundary_s* boundary;  // the current list item's boundary when the item data was made
  int index;                 // the push button's toolkit index
  int steps_index, menu_index;  // in the chaining dialog
};
void* UI_GM__cre_custom_ignore_members(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_ignore_members(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Whether member i (1-based) lies in the run from s to e (wrapping past the end when e < s).
bool UI_GM_in_ignore_run(int i, int s, int e);
// The chaining dialog "Ignore Members"; answers its answer (-2 OK, -3 Back, -4 Cancel).
int UI_GM_ignore_members_dialog(MT_dialog_s* dialog, UI_GM_ignore_run_s* data);
// Writes the run's ignore value (0 Reinstate, 1 Extend, 2 Connect linearly)
// to the flag of the dialog's side of every member in the run.
void UI_GM_apply_ignore_run(UI_GM_ignore_run_s* data, BND_boundary_s* boundary);
// Redraws the list in the boundary colour and highlights the run (drive
// colour reinstating, check colour ignoring); nothing unless s and e are set.
void UI_GM_show_ignore_run(UI_GM_s* gm, BND_boundary_s* boundary, int s, int e, int reinstate);
