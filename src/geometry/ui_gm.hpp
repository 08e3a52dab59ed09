// The boundary-list dialog as its callers open it: a select run that adds
// picked bodies, faces (one boundary per loop), curves, edges, points and
// drafting notes to a GM list of the CAM core, an edit run that walks the
// list's items, and their defaults. The list is changed in place while the
// dialog runs; the caller writes it back itself whatever the answer.
#pragma once

#include "host/cam/items_list.hpp"
#include "host/cam/param_fwd.hpp"

struct RING_header_s;
struct RING_node_s;
struct GM_APP_machine_data_s;
struct GM_APP_prev_machine_corner_data_s;
struct UI_GM_s;
struct CMEM_pool_s;

// Selection-filter flags: the kinds of geometry a run may select.
enum UI_GM_filter_t : int {
  UI_GM_FILTER_BODY = 0x1,
  UI_GM_FILTER_FACE = 0x2,
  UI_GM_FILTER_CURVE = 0x4,
  UI_GM_FILTER_POINT = 0x8,
  UI_GM_FILTER_NOTE = 0x10,
};

// Answers of the runs.
inline constexpr int UI_GM_ANSWER_OK = -2;
inline constexpr int UI_GM_ANSWER_BACK = -3;
inline constexpr int UI_GM_ANSWER_CANCEL = -4;

// The list-level settings a run starts from.
struct UI_GM_default_data_s {
  int filter_mode;      // -1 none, 0 body, 1 face, 2 curve/edge, 3 point, 4 drafting note
  int ignore_holes;     // 0/1
  int ignore_islands;   // 0/1
  int ignore_chamfers;  // 0/1
  int material_side;    // 0 first choice, 1 second
  int plane_automatic;  // 1 automatic, 0 the plane below
  double plane_orientation[9];
  double plane_origin[3];
  int boundary_type;  // 0 closed, 1 open
  int axis_type;      // 0 two-axis, 1 four-axis
};

// The two bytes a turning caller passes (null: not a turning run).
struct UI_GM_turning_mode_t {
  unsigned char turning_list;  // the list is a turning boundary list
  unsigned char offset_side;   // the corner items edit the offset side (1) or the stock side (0)
};

extern "C" {
// Fills the defaults for the flags and the list type (GM_type_t): the
// filter mode of the first flag offered of body, note, face, curve/edge,
// point; islands ignored for part and check lists, holes for the others;
// plane automatic, taken from the work coordinate system.
void UI_GM_init_default_data(int flags, int list_type, UI_GM_default_data_s* data);

// The select run. The caller's machine and previous-corner data are copied,
// never written. Answers -2 OK, -3 Back, -4 Cancel (or the toolkit index of
// the button that ended the dialog to be rebuilt); -2 at once for a null list.
int UI_GM_select_dialog(CAM_item_id_s* items, int count, int flags, RING_header_s* list, int colour,
                        GM_APP_machine_data_s* machine_data, GM_APP_prev_machine_corner_data_s* corner_data,
                        UI_GM_turning_mode_t* turning, const char* name, UI_GM_default_data_s* defaults,
                        ZQS::PARAM* owner);
// The edit run; the member items are the full list a select run would get
// (the Append and Edit Member sub-dialogs take their parts of it).
int UI_GM_edit_dialog(CAM_item_id_s* items, int count, CAM_item_id_s* member_items, int member_count,
                      UI_GM_default_data_s* defaults, int flags, RING_header_s* list, int colour,
                      GM_APP_machine_data_s* machine_data, GM_APP_prev_machine_corner_data_s* corner_data,
                      UI_GM_turning_mode_t* turning, ZQS::PARAM* owner, const char* name);
// The edit run on a caller's context (kept alive; null: a context of its own).
int UI_GM_edit_dialog_w_ui_gm(UI_GM_s* gm, CAM_item_id_s* items, int count, CAM_item_id_s* member_items,
                              int member_count, UI_GM_default_data_s* defaults, int flags, RING_header_s* list,
                              int colour, GM_APP_machine_data_s* machine_data,
                              GM_APP_prev_machine_corner_data_s* corner_data, UI_GM_turning_mode_t* turning,
                              ZQS::PARAM* owner, const char* name);

// A context in the caller's pool, and its release (the pool too when given).
UI_GM_s* UI_GM_create(CMEM_pool_s* pool);
void UI_GM_delete(CMEM_pool_s* pool, UI_GM_s* gm);
}

// The wire-EDM dialogs bring an operation's wire-EDM boundary data in step
// with a boundary list; they register how (the dialog does nothing of the
// kind until then).
using UI_GM_wedm_sync_fn = void (*)(RING_header_s* list, ZQS::PARAM* owner);
void UI_GM_register_wedm_sync(UI_GM_wedm_sync_fn sync);
// Runs the registered synchronisation (nothing when none is registered).
void UI_GM_wedm_sync_list(RING_header_s* list, ZQS::PARAM* owner);

// The wire-EDM member dialog of one list item ("Edit" of kind 27); the
// wire-EDM dialogs register it.
using UI_GM_wedm_edit_fn = int (*)(ZQS::PARAM* owner, RING_node_s* item);
void UI_GM_register_wedm_edit(UI_GM_wedm_edit_fn edit);

// The retrieval of a post-command set ("Retrieve" of the start-up and
// end-of-path command items): the user-defined events area registers its
// retrieval (until then Retrieve retrieves nothing).
using UI_GM_retrieve_udes_fn = bool (*)(ZQS::PARAM* object, int mode, int which, unsigned* set, int* on);
void UI_GM_register_retrieve_udes(UI_GM_retrieve_udes_fn retrieve);
