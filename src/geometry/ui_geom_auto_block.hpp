// The automatic block blank of the milling geometry dialog: the part's box
// along the operation's machine axes, enlarged on each side by an offset,
// shown as six draggable face handles and twelve edges that stay in step
// with the dialog's six side entries ("XM+", "XM-", "YM+", "YM-", "ZM+",
// "ZM-") both ways.
#pragma once

#include "geometry/ui_geom_context.hpp"
#include "host/cam/param_fwd.hpp"

struct CMEM_pool_s;
struct GIT_context_s;
namespace host {
class DialogSession;
}

// Side slots of the block's offsets, in the dialog's order.
enum UI_GEOM_side_t : int { UI_GEOM_XM_PLUS, UI_GEOM_XM_MINUS, UI_GEOM_YM_PLUS, UI_GEOM_YM_MINUS,
                            UI_GEOM_ZM_PLUS, UI_GEOM_ZM_MINUS };

// A face's drag handle: its centre, unit normal and size.
struct UI_GEOM_face_handle_s {
  double centre[3];
  double normal[3];
  double size;
};
// An edge: its two corners.
struct UI_GEOM_block_edge_s {
  double points[6];
};

struct UI_GEOM_auto_block_s {
  int owner = 0;
  int face_handles[6] = {};
  int edges[12] = {};
  double face_centres[6][3] = {};
  UI_GEOM_face_handle_s* handle_records[6] = {};
  UI_GEOM_block_edge_s* edge_records[12] = {};
  double sides[6] = {};  // by side slot
  double corners[8][3] = {};
  double machine_origin[3] = {};
  double machine_orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int dragged_face = -1;
  int last_dragged_face = -1;
  double drag_offset = 0.0;
  double face_position[3] = {};
  double normal[3] = {};
  double drag_point[3] = {};
  unsigned char busy = 0;
  CMEM_pool_s* pool = nullptr;  // where the handle and edge records are
};

// The face table: for each face its corners K, M, O, its four edges, its
// four perpendicular edges, its outward machine axis (0 X, 1 Y, 2 Z with a
// sign), its side slot and the toolkit index of its dialog entry's slot.
struct UI_GEOM_block_face_s {
  int corners[3];
  int edges[4];
  int perpendicular[4];
  int axis;
  int sign;
  int side;
  int entry_slot;
};
extern const UI_GEOM_block_face_s UI_GEOM_kBlockFaces[6];
extern const int UI_GEOM_kBlockEdges[12][2];
// The face a side slot moves.
int UI_GEOM_face_of_side(int side);

// The milling geometry dialog's context (what the block needs of it: the
// pool, the blank source, the block record, the selection's interactive
// context, the dialog while it is up and the side entries) is in
// geometry/ui_geom_context.hpp.

// Builds the box and its display for the operation with the side offsets
// the caller has put into the block; answers true.
bool UI_GEOM_auto_block_build(ZQS::PARAM* operation, CMEM_pool_s* pool, UI_GEOM_auto_block_s* block);
// Moves one face (by face index) of the displayed box outward by the
// distance (negative inward); the side offsets stay.
void UI_GEOM_auto_block_move_face(UI_GEOM_auto_block_s* block, int face, double distance);
// Removes the box's display; the record stays.
void UI_GEOM_auto_block_delete_display(UI_GEOM_s* geom);
// Makes the face handles draggable on the dialog's selection context (made when missing).
void UI_GEOM_auto_block_register_gestures(UI_GEOM_s* geom);
// The dialog's side entry of a slot took a value: the block's face follows
// (nothing while a drag writes the entry, or without a block); a negative
// value becomes 0, in the entry too.
void UI_GEOM_auto_block_side_changed(UI_GEOM_s* geom, int side, double value);
