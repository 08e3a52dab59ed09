// Boundaries of the CAM core: a ring of members in a plane. Each ring node
// carries a BND_member_s (application kind BND_MEMBER_APP_KIND). Members are
// chain items (a curve entity with its end points), point items or extended
// members that the core added itself.
#pragma once

#include <utility>
#include <vector>

#include "host/geom/part.hpp"
#include "host/ring.hpp"

inline constexpr int BND_MEMBER_APP_KIND = 19;
// The list type of a boundary's members ring: code handed a ring tells a
// boundary from other rings by it.
inline constexpr int BND_RING_LIST_TYPE = 14;

struct BND_member_s {
  tag_t entity = NULL_TAG;  // the curve or point it was made from (0 for none)
  bool extended = false;
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
  // Where the member runs on its entity's curve (a line from 0 to 1, an arc by angle).
  double start_parameter = 0.0;
  double end_parameter = 1.0;
  // Geometry given with BND_ITEM__set_geometry_data: BND_ITEM_LINE or
  // BND_ITEM_ARC with a point the member passes half way; 0 when the
  // member's geometry is its entity's curve (or its straight ends).
  int geometry_type = 0;
  double through[3] = {0, 0, 0};
};

struct BND_plane_s {
  double origin[3] = {0, 0, 0};
  double axis_u[3] = {1, 0, 0};
  double axis_v[3] = {0, 1, 0};
};

// Loop types of a boundary made from a face.
enum BND_loop_type_t : int { BND_LOOP_PERIPHERAL = 1, BND_LOOP_ISLAND = 2, BND_LOOP_HOLE = 3 };

// A boundary: the ring of members and its plane. Made and freed by the core.
// The members ring's header record is the boundary itself, so code handed
// the ring reaches the boundary's own fields.
struct BND_boundary_s {
  // What a walk over many boundaries reads (the members, whether and from
  // which face it was made, open or closed) first, in one cache line; the
  // plane and the rarer settings after.
  RING_header_s* members = nullptr;
  tag_t face = NULL_TAG;  // the face a face boundary was made from
  // How it was made: from a face (with the face's loop type and what the
  // face boundary ignores), from points, or else from curves.
  bool from_face = false;
  bool from_points = false;
  bool completed = false;  // BND_complete_adding_items or BND_construct_from_points ran
  int type = 0;        // 0 closed, 1 open
  int plane_type = 1;  // 0 user-defined, 1 automatic
  int face_loop_type = 0;
  int material_side = 1;  // 1 left or inside, 2 right or outside
  BND_plane_s plane;
  int ignore_holes = 0;
  int ignore_islands = 0;
  int ignore_chamfers = 0;
  // Curves the core made from solid edges for this boundary (edge, curve);
  // deleted with the boundary.
  std::vector<std::pair<tag_t, tag_t>> edge_curves;
  // How the members show the tool position (NCGEOM__get_bnd_display_tpos_func); null: not shown.
  int (*item_display)() = nullptr;
};

// Called for each member added, with the caller's data.
using BND_member_cb_fn = int (*)(BND_boundary_s* boundary, RING_node_s* member, void* client_data);

BND_boundary_s* BND_create(const BND_plane_s& plane);
void BND_delete(BND_boundary_s* boundary);

int BND_ask_count_members(const BND_boundary_s* boundary);
void BND_ask_plane(const BND_boundary_s* boundary, BND_plane_s* plane);
bool BND_ITEM_is_extended(const RING_node_s* member);
// Mid point of the member in the boundary's plane (u, v).
void BND_ITEM_ask_mid_point(const BND_boundary_s* boundary, const RING_node_s* member, double uv[2]);
tag_t BND_ITEM_ask_entity(const RING_node_s* member);
// Appends a chain item running from the start entity to `to` (a curve): the
// member takes the curve of `to`, oriented away from the start entity's
// nearer end. Null when `to` is not a curve.
RING_node_s* BND_add_chain_item(BND_boundary_s* boundary, tag_t start_entity, tag_t to);
// Appends a point item joining the previous point; null when the point is the
// same as the last member's point (a member of zero length).
RING_node_s* BND_add_point_item(BND_boundary_s* boundary, tag_t point);
// An extended member (added by the core to close gaps).
RING_node_s* BND_add_extended_item(BND_boundary_s* boundary, const double start[3], const double end[3]);
void BND_remove_member(BND_boundary_s* boundary, RING_node_s* member);
void BND_display_polygon(const BND_boundary_s* boundary);
// The rubber-band polygon through the members' ends in a colour; colour -1
// erases it. Drawn in the temporary display under a label of the boundary.
void BND_display_polygon(const BND_boundary_s* boundary, int colour);

// A member made from a picked object: a curve or edge becomes a chain item
// (oriented from the previous member), a point a point item. The pick
// position and the view matrix (rows x, y, normal) are kept for the record.
// The callback runs for the new member. Null, and no callback, for an object
// that gives no member.
RING_node_s* BND_add_item(BND_boundary_s* boundary, tag_t entity, const double position[3], const double matrix[9],
                          BND_member_cb_fn callback, void* client_data);
// The members of a permanent boundary (a part object of entity type 14):
// each of its member curves appended as by BND_add_item, in its order.
// Answers how many members were made; 0, nothing added, when the tag names
// no permanent boundary.
inline constexpr int BND_kPermanentBoundaryType = 14;
int BND_construct_from_permanent(BND_boundary_s* boundary, tag_t permanent);
// Ends adding members: the type changes unless `type` is -1; with
// `plane_automatic` 1 the plane follows the members (through the first
// member's start, normal from the members' turn, else the xy plane),
// else it is `plane`.
void BND_complete_adding_items(BND_boundary_s* boundary, int type, int plane_automatic, const BND_plane_s* plane);
// The plane of a point boundary from its members (or `plane` when not
// automatic), the members' ends projected into it.
void BND_update_plane_and_items(BND_boundary_s* boundary, int plane_automatic, const BND_plane_s* plane);
// A point boundary closed into a polygon: a closed boundary gets a member
// from its last point back to its first.
void BND_construct_from_points(BND_boundary_s* boundary);
// The tool-position display of a boundary's members.
using BND_item_display_fn = int (*)();
void BND_set_item_display_cb(BND_boundary_s* boundary, BND_item_display_fn display);
// The display function of a tool-position code (3003-3006, 962; any other
// code the function of code 0); the function answers its code.
BND_item_display_fn NCGEOM__get_bnd_display_tpos_func(int code);
// The code the boundary's members show the tool position by; -1 when not set.
int BND_ask_item_display_code(const BND_boundary_s* boundary);
// The face a face boundary was made from; NULL_TAG for other boundaries.
tag_t BND_ask_entity(const RING_header_s* ring);
// Returns a boundary's members ring with its boundary to the core: the
// boundary is freed. Another ring is emptied.
void RING_recycle(RING_header_s* ring);
// Returns one member node of a boundary's ring to the core: its record is
// freed and the node taken out of the ring.
void RING_recycle_node(RING_header_s* ring, RING_node_s* node);
// Whether the member was made from a point (a point boundary's member).
bool BND_is_member_from_point(const RING_node_s* member);
// The rubber band of a point boundary drawn through its members up to and
// including `member` in a colour; colour -1 erases what followed it (the
// band then ends at that member's point).
void BND_display_polygon_member(const BND_boundary_s* boundary, const RING_node_s* member, int colour);
// Gives the boundary's members their colour of the part back (their
// highlight taken off).
void BND_reset_color_bnd_from_db(const BND_boundary_s* boundary);
// A face's loops as boundaries, the outer first (a face without loops of its
// own: its surface's outline). Each boundary lies in the face's plane and
// records the face and its loop type: an inner loop is an island when it
// bounds a boss standing on the face (PX_face_loop_is_island), else a hole;
// holes are left out when ignored, islands likewise. Empty for a face that
// is not planar.
std::vector<BND_boundary_s*> BND_create_face_boundaries(tag_t face, int ignore_holes, int ignore_islands,
                                                       int ignore_chamfers, int material_side);

// Queries on the boundary ring (the members ring; null or a ring that is no
// boundary's answers 0, false or nothing).
BND_boundary_s* BND_ask_boundary_of_ring(const RING_header_s* ring);
int BND_ask_count_members(const RING_header_s* ring);
bool BND_is_from_face(const RING_header_s* ring);
bool BND_is_created_from_points(const RING_header_s* ring);
int BND_ask_type(const RING_header_s* ring);
int BND_ask_plane_type(const RING_header_s* ring);
// The plane's origin (absolute) and matrix (rows: u axis, v axis, normal).
void BND_ask_plane(const RING_header_s* ring, double origin[3], double matrix[9]);
// The length of a member along its curve (an arc's by its angle, a line's
// or point member's between its ends); 0 for a null member.
double BND_ask_member_length(const RING_header_s* ring, const RING_node_s* member);
double BND_ITEM_ask_start_parameter(const RING_node_s* member);
double BND_ITEM_ask_end_parameter(const RING_node_s* member);
// The curve the boundary uses for a solid edge: made on first request and
// owned by the boundary (deleted with it; callers delete nothing). 0 when
// the entity is no solid edge or the ring no boundary.
tag_t BND__create_curve_from_edge(const RING_header_s* ring, tag_t entity);

// The end points of a member's curve, in the curve's own direction (the
// member runs backwards on it when its start parameter exceeds its end's).
struct BND_curve_data_s {
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
};
bool BND_ask_curve_data(const BND_boundary_s* boundary, const RING_node_s* member, BND_curve_data_s* data);
// The boundary sampled as a polyline into `ring` (one node per point,
// application kind CHAIN_POINT_KIND, a point of three doubles in the ring's
// pool; the ring's record names the boundary); false for a boundary without members.
inline constexpr int CHAIN_POINT_KIND = 23;
bool BND_sample(const BND_boundary_s* boundary, RING_header_s* ring);
// The turn of a sampled chain in its boundary's plane by its signed area: 1
// counter-clockwise, -1 clockwise, 0 none (fewer than three points, no area).
int CHAIN_direction_of_chain(const RING_header_s* ring);
// The colour the core draws the current boundary or member in.
inline constexpr int BND_kSystemColour = 186;
int BND_ask_system_color();
// Takes a boundary's association with a face away when the face's
// peripheral loop went (`loop_type` 0): it keeps its members and becomes a
// boundary of curves. Another loop type (2 island, 3 hole) names a loop of
// the face that went; the boundary keeps its own loop of the face.
void BND_disassociate_bnd_from_entity(BND_boundary_s* boundary, tag_t entity, int loop_type);
// Draws one member in a colour (0: the current colour) until it is drawn again.
void BND_ITEM_display(const BND_boundary_s* boundary, const RING_node_s* member, int colour);

// ---- copying a boundary member by member ---------------------------------------------------------
// The plane's coordinate system: origin, u axis, v axis, normal (12 doubles).
void BND__ask_plane_csys(const BND_boundary_s* boundary, double csys[12]);
// Sets the plane from such a coordinate system; refused (false, nothing
// changed) when the u and v axes are not unit and perpendicular.
bool BND__set_plane_csys(BND_boundary_s* boundary, const double csys[12]);
// The plane type: 0 user-defined, 1 automatic; any other value is refused.
bool BND__set_plane_type(BND_boundary_s* boundary, int plane_type);
// A member without geometry appended at the end (its geometry is set next).
RING_node_s* BND_ITEM__append_to_end(BND_boundary_s* boundary);
// Member geometry: the entity, the type (BND_ITEM_LINE, BND_ITEM_ARC) and
// three points, absolute: start, a point half way along the member, end.
inline constexpr int BND_ITEM_LINE = 3;
inline constexpr int BND_ITEM_ARC = 5;
struct BND_ITEM_geometry_s {
  tag_t entity = NULL_TAG;
  int type = BND_ITEM_LINE;
  double start[3] = {0, 0, 0};
  double through[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
};
// The member's geometry (an arc entity's member is an arc, anything else a
// line between its ends); false for a node that is no member.
bool BND_ITEM__ask_geometry_data(const RING_node_s* member, BND_ITEM_geometry_s* data);
// Sets it; refused (false, the member unchanged) for a node that is no
// member, another type, a point that is not finite, a line of no length or
// an arc whose three points lie on one line.
bool BND_ITEM__set_geometry_data(BND_boundary_s* boundary, RING_node_s* member, tag_t entity, int type,
                                 const double start[3], const double through[3], const double end[3]);
// The centre of the circle through three points; false when they lie on one line.
bool BND_circle_through(const double first[3], const double second[3], const double third[3], double centre[3]);
// The member's direction in the boundary's plane coordinates (u, v, normal),
// unit: from its start to its end (an arc: its tangent half way); 0, 0, 0
// for a member of no length.
void BND_ITEM__ask_dir_vector(const BND_boundary_s* boundary, const RING_node_s* member, double direction[3]);

namespace host::cam {
// How often the boundary's polygon was redrawn.
int polygon_redraws();
// The members drawn by BND_ITEM_display, oldest first, with their colours:
// the newest host::RecentRecords<MemberShown>::kDefaultLimit of them.
struct MemberShown {
  const RING_node_s* member = nullptr;
  int colour = 0;
};
const std::vector<MemberShown>& members_shown();
}  // namespace host::cam
