// Four-axis face boundaries of the CAM core: a face boundary collects the
// side faces of a prism (wall faces whose loops run from a top edge down
// the side lines to a bottom edge); sorted into a chain of neighbours, it
// gives an upper boundary traced along the faces' top edges and a lower one
// along their bottom edges. Beside it: what the four-axis selection asks of
// the modelling kernel (the edge of a face nearest a point, a loop's edges,
// the faces around a loop, the face nearest a point, occurrences and unit
// scale) and the wire-EDM core's creation callbacks, wire-frame processing
// and the pending CAM error code.
//
// Failures set the CAM error code (CERR_ask_error) to 997500 + n:
//   1 a face without loops (or nothing to create), 2 a face with more than
//   two neighbours among the faces, 3 faces not all connected, 4 a side line
//   that is not straight, 5 upper and lower boundaries of different member
//   counts, 6 a face without its two side lines, 7 a face without a top edge,
//   8 faces of different bodies.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"
#include "host/geom/tag_set.hpp"

inline constexpr int FBND_kErrorBase = 997500;
enum FBND_error_t : int {
  FBND_ERR_CREATION = 997501,
  FBND_ERR_TOO_MANY_ADJACENT = 997502,
  FBND_ERR_NOT_CONNECTED = 997503,
  FBND_ERR_SIDE_NOT_STRAIGHT = 997504,
  FBND_ERR_MEMBER_COUNTS = 997505,
  FBND_ERR_MISSING_SIDE_LINES = 997506,
  FBND_ERR_MISSING_TOP_EDGES = 997507,
  FBND_ERR_DIFFERENT_BODIES = 997508,
};

struct FBND_face_bnd_s;
// Run for each face appended, with the caller's data; the answer is kept for the record.
using FBND_item_cb_fn = int (*)(FBND_face_bnd_s* fbnd, tag_t face, void* client_data);
// Run for each boundary the creation makes (head) and each member it gets (item).
using FBND_head_cb_fn = int (*)(BND_boundary_s* boundary, void* client_data);
using FBND_member_cb_fn = int (*)(BND_boundary_s* boundary, RING_node_s* member, void* client_data);

// The face boundary: its faces in the order appended (sorted by
// FBND_sort_faces), its coordinate system (origin, rows of the matrix: x, y
// and the tool axis z), the cursor position the sorting and creation start
// from, and, once created, the upper and lower boundaries.
struct FBND_face_bnd_s {
  std::vector<tag_t> faces;
  host::TagSet index;                // the faces again, for look-ups
  double origin[3] = {0, 0, 0};
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double cursor[3] = {0, 0, 0};
  bool sorted = false;
  BND_boundary_s* upper = nullptr;
  BND_boundary_s* lower = nullptr;
  BND_item_display_fn item_display = nullptr;
  int item_callbacks = 0;  // item callbacks run (FBND_append_item)
};

// A new, empty face boundary in the coordinate system (a null matrix: the
// absolute axes). Freed with FBND_delete (with the upper and lower
// boundaries unless a list took them, GM_add_fbnd_to_list).
FBND_face_bnd_s* FBND_create(const double origin[3], const double matrix[9]);
void FBND_delete(FBND_face_bnd_s* fbnd);
int FBND_ask_count_items(const FBND_face_bnd_s* fbnd);
// Whether the face is one of the boundary's (an indexed look-up).
bool FBND_has_face(const FBND_face_bnd_s* fbnd, tag_t face);
// Appends a face and runs the callback for it; false, nothing appended, for
// a tag that names no face or a face the boundary holds already.
bool FBND_append_item(FBND_face_bnd_s* fbnd, tag_t face, FBND_item_cb_fn callback, void* client_data);
// Unhighlights the last face and takes it off; unhighlights every face and
// empties the boundary (any upper and lower boundary it made go too).
void FBND_deselect_last_item(FBND_face_bnd_s* fbnd);
void FBND_deselect_all_items(FBND_face_bnd_s* fbnd);
void FBND_set_cursor_position(FBND_face_bnd_s* fbnd, const double position[3]);
// The tool-position display of both boundaries (now and when they are made).
void FBND_set_item_display_cb(FBND_face_bnd_s* fbnd, BND_item_display_fn display);
// Orders the faces into a chain of neighbours (faces sharing a side line),
// from the first face on: false, with the error code set and the order
// unchanged, when the faces are of different bodies (8), one has more than
// two neighbours among them (2) or they are not all connected (3); an empty
// boundary fails with 1. The operation is kept for the record.
bool FBND_sort_faces(FBND_face_bnd_s* fbnd, const ZQS::PARAM* operation);
// The upper and lower boundaries of sorted faces: per face its top edges
// (the edges of its loops at its greatest height along the tool axis) go
// into the upper boundary and its bottom edges into the lower one, in chain
// order, each member running on from the previous one; closed when the last
// face meets the first. The head callback runs for each boundary, the
// member callback for each member. False, nothing made, the error code set,
// for unsorted faces or a face without loops (1), a face without two side
// lines (6) or with a side line that is not straight (4), without a top
// edge (7), or upper and lower boundaries of different member counts (5).
// The user's abort request (UI_ask_user_abort, asked before each face)
// raises UI_kUserAbort with nothing made.
bool FBND_create_upper_lower_bnds(FBND_face_bnd_s* fbnd, FBND_head_cb_fn head_cb, FBND_member_cb_fn member_cb,
                                  void* client_data);
// A four-axis pair item after `after` holding the face boundary's upper and
// lower boundaries (the core keeps them from now on); null, nothing added,
// for a face boundary whose boundaries were not created.
RING_node_s* GM_add_fbnd_to_list(RING_header_s* list, RING_node_s* after, FBND_face_bnd_s* fbnd);

// ---- the modelling kernel ---------------------------------------------------------------------------
// The edge of the face's loops nearest the point; NULL_TAG for a face without loops.
tag_t PX_get_close_edge_of_face(tag_t face, const double point[3]);
// The edges of the face's loop that holds the edge, in loop order; none when no loop holds it.
std::vector<tag_t> PX_face_ask_loop_edges(tag_t face, tag_t edge);
// The faces that meet the face at the loop's vertices (along the loop's
// edges), each once, in loop order; the face itself is not among them.
std::vector<tag_t> PX_face_ask_vert_adjacent_faces(tag_t face, const std::vector<tag_t>& loop_edges);
// The face of `faces` nearest the point (kernel units) and its distance;
// answers 0, or 1 with NULL_TAG for no faces.
int KI_clpten(const std::vector<tag_t>& faces, const double point[3], tag_t* closest, double* distance);
// The occurrence of `prototype` in the solid occurrence of `occurrence`: the
// part holds no assembly occurrences, so a face is its own occurrence;
// NULL_TAG for a tag that names nothing.
tag_t occ_solid_occ_of_ptag(tag_t occurrence, tag_t prototype);
// The scale factors of an object's part: kernel units to part units and part
// units to kernel units (1 and 1 unless the host sets them).
void PART_ask_ps_scale_factors(tag_t object, double* to_part, double* to_kernel);

// ---- wire-EDM creation --------------------------------------------------------------------------------
// The item callback of the four-axis selection: the face joins the face
// boundary for the operation given as client data (counted on the boundary).
int WE_bnd_add_item_app_cb(FBND_face_bnd_s* fbnd, tag_t face, void* operation);
// The creation callbacks: each new boundary gets the operation's wire-EDM
// record (WE_BND_init_app_data); each member is counted for the record.
int WE_FBND_creation_head_app_cb(BND_boundary_s* boundary, void* operation);
int WE_FBND_creation_item_app_cb(BND_boundary_s* boundary, RING_node_s* member, void* operation);
// Whether the members close up (the last member ends where the first starts).
bool WE_BND_is_closed(const BND_boundary_s* boundary);
// Sets the boundary type (0 closed, 1 open); another value is refused.
bool BND_update_type(BND_boundary_s* boundary, int type);
// The point of the member's entity at a parameter; false for a member without a curve entity.
bool BND_ask_curve_position(const RING_node_s* member, double parameter, double point[3]);
// The wire-frame processing of a completed boundary for the operation: every
// member must be a curve member; with `upper` the upper boundary (a copy of
// the members, the wire standing on them) is made and handed back. False,
// with the error code set (1), for a boundary without members, one not
// completed or one with a point or extended member.
bool WE_process_wire_frame(const ZQS::PARAM* operation, BND_boundary_s* boundary, BND_boundary_s** upper);

namespace host::cam {
// Host side: the part's unit scale (kernel units per part unit).
void set_part_kernel_scale(double kernel_per_part);
// Face boundaries alive now (made and not deleted).
int face_boundaries_alive();
// Creation callbacks run (head, member).
int fbnd_head_callbacks();
int fbnd_member_callbacks();
// Host side: the next FBND_create_upper_lower_bnds of sorted faces raises
// the core's error `code` (a failure of the core, such as its memory running
// out) before it makes anything; 0 withdraws it.
void raise_in_face_creation(int code);
}  // namespace host::cam
