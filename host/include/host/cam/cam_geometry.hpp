// Machining geometry of parameter objects, by type: the geometry type code is
// the attribute index under which the object keeps the tags of that geometry
// (part 3000, blank 3001, check 3002, boundaries 3003-3006, floor 3007, cut
// area 3008, holes 3010, walls 3017, ...). A class offers a type when it
// defines the attribute. Geometry of a type may come from a geometry group
// above the object; the blank kind (380) says how the blank is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/gm_app_data.hpp"
#include "host/cam/param_fwd.hpp"

// Blank kinds of int attribute 380.
enum CAM_blank_kind_t : int {
  CAM_BLANK_GEOMETRY = 1,
  CAM_BLANK_AUTO_BLOCK = 3,
  CAM_BLANK_OFFSET_FROM_PART = 4,
};
inline constexpr int CAM_ATT_BLANK_KIND = 380;
inline constexpr int CAM_ATT_BLANK_PART_OFFSET = 381;
inline constexpr int CAM_ATT_BLANK_BLOCK_OFFSETS = 382;  // six: +X, -X, +Y, -Y, +Z, -Z

// Whether the object's geometry of that type comes from a group above it
// (the object holds none of its own, an ancestor does). False for null.
bool NCGEOM_is_inherited_geom_type(const ZQS::PARAM* object, int type);
// The tag of the object's own geometry of that index (its first), 0 when
// it holds none of its own.
std::uint32_t NCGEOM_get_tag_of_geom_index(const ZQS::PARAM* object, int index);

// Whether the planar milling operation cuts with a user-defined tool. False
// for other objects.
bool PMOP_has_user_defined_tool(const ZQS::PARAM* operation);
void PMOP_set_user_defined_tool(ZQS::PARAM* operation, bool on);  // host side
// The widest cut the operation's generated path takes; 0 for an operation
// without one recorded (nothing generated, or no cut width to speak of).
double PMOP_ask_actual_max_cut_width(const ZQS::PARAM* operation);
// Host side: what the generator recorded; a width of 0 or less forgets it.
void PMOP_set_actual_max_cut_width(ZQS::PARAM* operation, double width);

// Whether the operation reports its geometry as not editable (an operation
// whose geometry another object drives). False for other objects.
bool OPR_is_geometry_not_editable(const ZQS::PARAM* operation);
void OPR_set_geometry_not_editable(ZQS::PARAM* operation, bool on);  // host side

// ---- Geometry lists -----------------------------------------------------------------------
// A geometry list is a ring whose nodes each name one geometry object by its
// tag (node kind CAMGEOM_ITEM_KIND; the tag is the node's application data,
// an integer, not a pointer). CAM geometry lists hold bodies and faces
// (part, blank, check, cut area, walls ...); boundary lists (GM_*) hold
// boundaries and drafting notes, their kind in the ring's list type
// (1 part, 2 blank, 3 check, 4 trim).
struct RING_header_s;
struct RING_node_s;
struct CMEM_pool_s;

inline constexpr int CAMGEOM_ITEM_KIND = 3116;
enum GM_list_kind_t : int { GM_LIST_PART = 1, GM_LIST_BLANK = 2, GM_LIST_CHECK = 3, GM_LIST_TRIM = 4 };
// The list types a boundary list may have: 0 other, the four kinds above, and 5 and 6.
using GM_type_t = int;
inline constexpr int GM_LIST_TYPE_5 = 5;
inline constexpr int GM_LIST_TYPE_6 = 6;

// A CAM geometry list in the pool (the item pool is where its items would
// go; both may be the same).
RING_header_s* CAMGEOM_create_list_in_pool(CMEM_pool_s* pool, CMEM_pool_s* item_pool);
// Marks the list as a customised one. Flag CAMGEOM_LIST_KEEPS_HOLES makes it
// keep hole lists for its face items (CAMGEOM_set_list_keeps_holes), as the
// lists of the milling libraries' part and check geometry do; other flags
// are kept for the record.
inline constexpr int CAMGEOM_LIST_KEEPS_HOLES = 1;
void CAMGEOM_init_list_custom(RING_header_s* list, bool custom, int flags);
// Empties the list; the ring itself goes with its pool.
void CAMGEOM_delete_list(RING_header_s* list);
RING_node_s* CAMGEOM_append_item(RING_header_s* list, std::uint32_t tag);
// The tag a node of a geometry list names; 0 for a node of another kind.
std::uint32_t CAMGEOM_ask_item_tag(const RING_node_s* node);

// Items with a record of their own (drive curves and points, faces of a
// milling geometry list): the node names its object as CAMGEOM_append_item
// does and carries the item record (kind CAMGEOM_ITEM_KIND in the node's
// application data) in the list's pool, and application data of other
// kinds beside it (RING_put_node_app_data: drive data under 57).
struct CAMGEOM_item_s {
  int kind = 0;           // 0 point, 1 curve or edge, 5 a curve the core delivers (as 1), 70 face, ...
  int init_option = 0;    // how the item was set up (kept for the record)
  int hole_status = 0;
  int material_side = 0;
};
// A new item naming the tag at the end of the list; null for a null list or a zero tag.
RING_node_s* CAMGEOM_create_item(RING_header_s* list, std::uint32_t tag);
void CAMGEOM_init_item(RING_node_s* node, int option, int hole_status, int material_side);
// The item record of a node; null for a node made without one.
CAMGEOM_item_s* CAMGEOM_ask_item(const RING_node_s* node);
// Takes the item out of the list (its record and data go with the list's pool).
void CAMGEOM_delete_item(RING_header_s* list, RING_node_s* node);
// Whether an item of the list names the tag: the position (from 0) of its
// first such item in `position` (may be null).
bool CAMGEOM_is_eid_in_list(const RING_header_s* list, std::uint32_t tag, int* position);
// The hole list of a face item: a ring in the list's pool, made on first ask
// from the face's hole loops (none for an item that is no face, or a face
// without holes: an empty ring), kept with the item. Its header record is the
// face item; each node a loop (kind CAMGEOM_HOLE_LOOP_KIND) with the edge
// that identifies it (the loop's first edge), its custom status (0 kept, 1
// ignored) and the face item. Null for a node without an item record.
inline constexpr int CAMGEOM_HOLE_LOOP_KIND = 3118;
struct CAMGEOM_hole_loop_s {
  std::uint32_t entity = 0;
  int status = 0;
  RING_node_s* face_item = nullptr;
};
RING_header_s* CAMGEOM_ask_solid_hole(RING_node_s* face_item);
CAMGEOM_hole_loop_s* CAMGEOM_ask_hole_loop(const RING_node_s* loop_node);
// The type of a milling geometry list: 1 geometry, 2 features, 0 not yet
// known (an empty list). The first item created in a list of type 0 gives
// it its type; a list read from an object without one is geometry.
enum CAMGEOM_list_type_t : int { CAMGEOM_LIST_GEOMETRY = 1, CAMGEOM_LIST_FEATURES = 2 };
void CAMGEOM_set_list_type(RING_header_s* list, int type);
int CAMGEOM_ask_list_type(const RING_header_s* list);
// Whether the list keeps hole lists for its face items (the core's list
// flag; off for a new list). Setting needs a list in a pool.
void CAMGEOM_set_list_keeps_holes(RING_header_s* list, bool on);
bool CAMGEOM_ask_list_keeps_holes(const RING_header_s* list);
// The status of the hole list's loop identified by the edge; -1 when none is.
int CAMGEOM_ask_solid_hole_status(const RING_header_s* hole_list, std::uint32_t edge);
// The custom-data record of a milling geometry item (application data 57,
// the core's CUTAPP_data_s, host/cam/drive_method.hpp): made in the list's
// pool when missing and given the values; the flag is kept. Null for an
// item of no pooled list or a tag that is not the item's.
struct CUTAPP_data_s;
CUTAPP_data_s* CAMGEOM_init_item_cutapp(RING_header_s* list, RING_node_s* item, int flag, std::uint32_t tag,
                                        const CUTAPP_data_s& values);
// The item's record; null when it has none.
CUTAPP_data_s* CAMGEOM_ask_item_cutapp(const RING_node_s* item);
// The drive range of a drive surface item (application data 27: four
// doubles in the list's pool, made when missing).
inline constexpr int CAMGEOM_DRIVE_RANGE_KIND = 27;
void CAMGEOM_set_item_drive_range(RING_header_s* list, RING_node_s* item, const double range[4]);
// The item record made for an item read without one (CAMGEOM_append_item),
// then set up as CAMGEOM_init_item does (its kind the object's entity
// type): false for a list without a pool or a tag that names no object.
bool CAMGEOM_init_item(RING_header_s* list, RING_node_s* node, std::uint32_t tag, double tolerance, int hole_status,
                       int material_side);
// Expanding a body item into its faces: whether the item can be expanded (it
// names a solid body with faces), and the expansion: one new item per face
// after the item (the item itself stays for the caller to delete). Answers
// the number of items made; 0 for an item that cannot be expanded.
bool CAMGEOM_is_item_valid_for_exp(const RING_node_s* item);
int CAMGEOM_expand_item(RING_header_s* list, RING_node_s* item);
// The list's time stamp: renewed whenever what the core computed from it
// goes stale (0 until first renewed).
void CAMGEOM_new_list_time_stamp(RING_header_s* list);
long CAMGEOM_ask_list_time_stamp(const RING_header_s* list);
// The list's body gouge check: on and the action (1 Warning, 2 Skip, 3 Retract).
void CAMGEOM_set_list_body_gck(RING_header_s* list, int on, int action);
void CAMGEOM_ask_list_body_gck(const RING_header_s* list, int* on, int* action);
// Shows one object in a colour (mode 2 temporarily); recorded as GM_display_list records.
void CAMGEOM_display_entity(std::uint32_t entity, int colour, int mode);

// The extent of the list's objects along the Z axis of a coordinate system
// (origin, orientation rows x, y, z): the highest and lowest heights of
// their points (a body's faces, faces over their parameter box, curves
// along their range). `option` and `flag` are kept for the record. Answers
// 0; 1 (and 0 and 0) when the list holds nothing measurable.
int CAMGEOM_find_list_maxmin_z(const RING_header_s* list, const double origin[3], const double orientation[9],
                               int option, bool flag, double* max_z, double* min_z);
// The same along several directions at once (`count` of them, three
// numbers each), in one pass over the list's objects: max[k] and min[k]
// along directions[3k..3k+2]. Answers 0; 1 (and 0s) when nothing is measurable.
int CAMGEOM_find_list_extents(const RING_header_s* list, const double origin[3], int count, const double* directions,
                              double* max, double* min);
// The same over the objects of the tags, in their order, without a list (a
// caller that only measures makes no item per object).
int CAMGEOM_find_tags_extents(const std::vector<std::uint32_t>& tags, const double origin[3], int count,
                              const double* directions, double* max, double* min);
// Highlights (on) or unhighlights the object of one item, of every item.
void CAMGEOM_highlight_item(const RING_node_s* node, bool on);
void CAMGEOM_highlight_list(const RING_header_s* list, bool on);

// The object's geometry of a type (its own, else what it inherits) appended
// to the list; answers the number appended. Nothing for a type the object
// does not define.
int NCGEOM_read_camgeom_list_wo_app(const ZQS::PARAM* object, RING_header_s* list, int type);
// The tags that call appends, in the same order, without a list.
std::vector<std::uint32_t> NCGEOM_ask_camgeom_tags_wo_app(const ZQS::PARAM* object, int type);
// The same, and when the object has none of the type: the geometry of the
// nearest group above it in the geometry view that holds its own (an
// operation's blank and part come from its geometry group).
int NCGEOM_read_geometry_of_groups(const ZQS::PARAM* object, RING_header_s* list, int type);
// The group above the object in the geometry view that holds the type's
// geometry of its own (the object itself when it holds its own, or inherits
// it); null when none does.
ZQS::PARAM* NCGEOM_ask_geometry_holder(const ZQS::PARAM* object, int type);
// Makes the list's objects the object's own geometry of the type (an empty
// list leaves it none of its own), with the items' custom data and the
// statuses of the loops in their faces' hole lists; answers the number
// written, -1 when the object does not define the type.
int NCGEOM_write_camgeom_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type);
// The object's own geometry of the type appended to the list with its
// application data as it was written: each item's record and custom data
// and, in a list that keeps hole lists, the statuses of its face's loops.
// Answers the number appended; nothing for a type the object does not define.
int NCGEOM_read_camgeom_list(const ZQS::PARAM* object, RING_header_s* list, int type);
// The loops of a face item (each named by its first edge) that were written
// ignored (status 1) with the object's geometry of the type, in the face's order.
std::vector<std::uint32_t> NCGEOM_ask_item_ignored_loops(const ZQS::PARAM* object, int type, std::uint32_t tag);
// The walls of a part for its cut area: every face of the part list (a
// body's faces) that is steep (its normal at the centre of its parameter
// square within the angle tolerance, radians, of horizontal) and touches the
// cut area (its corner box comes within the distance tolerance of a cut-area
// face's), appended to `walls` (a pooled list) in part order once each.
// Answers the number appended. Each part face is tested against each
// cut-area face: the cut area is a handful of floors.
int WGEOM_compute_wall(const RING_header_s* part, const RING_header_s* cut_area, double distance, double angle,
                       RING_header_s* walls);
// The drive surface grid of a list: each surface item carries its row and
// its surface number in the row in its custom data. Building the grid with
// a new item: it fits when its face's box comes within the chaining
// tolerance of the box of the surface before it in its row (for the first
// surface of a row: the first surface of the row before); a surface without
// such a neighbour, or with no custom data, fits. A surface that does not
// fit is put first in the list, out of the grid's order, for the caller to
// put back or delete. Answers 1 when it fits, 0 when not.
int DPMSA_build_grid(RING_header_s* list, RING_node_s* item, double tolerance);
// Takes a drive surface item out of the list (as CAMGEOM_delete_item).
void SGRID_drive_list_delete_item(RING_header_s* list, RING_node_s* item);
// The custom data (CAMGEOM_init_item_cutapp) of the item naming the tag
// that the object's geometry of the type carried when it was last written;
// null when it carried none.
struct CUTAPP_data_s;
const CUTAPP_data_s* NCGEOM_ask_item_custom_data(const ZQS::PARAM* object, int type, std::uint32_t tag);
// Drops the object's own geometry of the type (inherited geometry stays).
void NCGEOM_delete_geom_of_type(ZQS::PARAM* object, int type);

// A boundary list of a kind (1-6; 0 a list of no geometry kind) in the pool;
// null for another kind.
RING_header_s* GM_create_list(CMEM_pool_s* pool, int kind);
// Whether the ring was made by GM_create_list.
bool GM_is_boundary_list(const RING_header_s* list);
bool GM_list_has_items(const RING_header_s* list);
// Boundaries of the object by type (3003-3006, text 3030), as for geometry lists.
int NCGEOM_read_all_bnds_of_type(const ZQS::PARAM* object, RING_header_s* list, int type);
int NCGEOM_write_bnd_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type);
// The number of boundaries of the type the object has (own or inherited).
int NCGEOM_ask_count_bnds_of_type(const ZQS::PARAM* object, int type);

// The floor plane of the object (geometry type 3007): its own, else the one
// it inherits; 0 when there is none. Writing 0 leaves it none of its own.
std::uint32_t NCGEOM_read_floor(const ZQS::PARAM* object);
void NCGEOM_write_floor(ZQS::PARAM* object, std::uint32_t plane);
// A floor kept as a transform (ENTITY_XFORM, host/geom/xform.hpp) made a
// plane: through the transform's origin, normal along its z axis. Answers 0
// for a tag that names no transform.
std::uint32_t CAM_GEOMETRY_TYPE_create_plane_from_xform(std::uint32_t xform);
// A plane made from scratch: the work coordinate system's XY plane.
std::uint32_t CAM_GEOMETRY_TYPE_create_plane();
// A plane through the point, normal along the direction (0 for a zero direction).
std::uint32_t CAM_GEOMETRY_TYPE_create_plane_from_point_and_direction(const double point[3], const double direction[3]);

// The CAM core's preferences for showing an automatic block: the block's
// offsets from the part along each axis and the offset of a blank made from
// the part (all 0 until set).
double CP_ask_visualize_auto_block_xc_plus_offset();
double CP_ask_visualize_auto_block_xc_minus_offset();
double CP_ask_visualize_auto_block_yc_plus_offset();
double CP_ask_visualize_auto_block_yc_minus_offset();
double CP_ask_visualize_auto_block_zc_plus_offset();
double CP_ask_visualize_auto_block_zc_minus_offset();
double CP_ask_visualize_part_offset();
// Host side: sets them (+X, -X, +Y, -Y, +Z, -Z and the part offset).
void CP_set_visualize_auto_block(const double offsets[6], double part_offset);

// Showing geometry of an object in the graphics window: boundary lists,
// drafting notes, the floor, the automatic block, the objects of a geometry
// list in a colour. Mode 2 highlights temporarily.
void GM_display_list(const RING_header_s* list, int colour, int mode);
void GM_display_all_draft_note_items(const RING_header_s* list, int colour, int mode);
void NCGEOM_display_floor(const ZQS::PARAM* object, int mode);
void NCGEOM_display_auto_block(const ZQS::PARAM* object, int colour);
void CAMGEOM_change_list_color(const RING_header_s* list, int mode, int colour);
// One item of a list in a colour (mode 2) or back to normal (mode 3).
void CAMGEOM_change_item_color(const RING_node_s* node, int mode, int colour);
// The colour the automatic block is shown in.
int CP_ask_visualize_auto_block_color();

namespace host {
// What the calls above showed, in call order: the call, how many objects
// (list entries, or 1 for the floor and block), colour and mode.
struct GeometryShown {
  std::string call;
  int objects = 0;
  int colour = 0;
  int mode = 0;
};
const std::vector<GeometryShown>& geometry_shown();
}  // namespace host

// The CAM core's geometry dump of an object (debug flag "cam_dump"): one log
// line for the object, then one per geometry type it defines with the number
// of objects and whether they are its own.
void NCGEOM_debug_info_geom(const ZQS::PARAM* object);

// Drafting notes of the object by type (text 3030), kept as its boundaries are.
int NCGEOM_read_note_list_of_type(const ZQS::PARAM* object, RING_header_s* list, int type);
int NCGEOM_write_note_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type);

// ---- Boundaries of boundary lists and their machine data ------------------------------------
// A boundary list names CAM boundary objects by tag: each is a boundary of
// members (host/cam/boundary.hpp) with the machine data the core keeps for
// the boundary and for each of its members. Writing a boundary list back
// into an object keeps, beside the tags, the machine data of every boundary
// and member it holds.
struct BND_boundary_s;
struct BND_plane_s;

// Machine data of a boundary or a member: the core's custom-data records.
// A new boundary object in the plane with that machine data (its members,
// added with the BND_* calls, take the boundary's data when first written).
std::uint32_t GM_create_boundary(const BND_plane_s& plane, const GM_APP_machine_data_s& data);
// The boundary of a tag; null for a tag that names none.
BND_boundary_s* GM_ask_boundary(std::uint32_t tag);
// The tag of the boundary object the core keeps for a boundary; 0 for one it does not keep.
std::uint32_t GM_ask_boundary_tag(const BND_boundary_s* boundary);
// The machine data of a boundary (member -1) or of its member at a 0-based
// position; null for a tag that names no boundary or a member it has not.
GM_APP_machine_data_s* GM_APP_ask_machine_data(std::uint32_t tag, int member);
// Puts machine data on a boundary the core keeps (one in a list); false,
// and nothing kept, for a boundary the core does not keep yet.
bool GM_APP_set_boundary_machine_data(const BND_boundary_s* boundary, const GM_APP_machine_data_s& data);
// Whether a node of a boundary list is a boundary item (a tag that names no
// boundary object keeps no machine data).
bool GM_item_of_list_is_bnd(const RING_node_s* node);

// ---- Items of boundary lists ------------------------------------------------------------------
// Each node of a boundary list carries a GM_item_s (node kind GM_ITEM_KIND)
// in the list's pool: the entity it was made from and its type. A boundary
// item's sub-ring is the boundary's members ring (whose record is the
// BND_boundary_s); a four-axis pair's sub-ring record holds its two
// boundaries. Boundaries put into a list become boundary objects of the core
// (a tag, kept by the core from then on), which is what a list written back
// into an object names.
inline constexpr int GM_ITEM_KIND = 3117;
enum GM_item_type_t : int {
  GM_ITEM_BODY = 1,
  GM_ITEM_BOUNDARY = 2,
  GM_ITEM_NOTE = 3,
  GM_ITEM_FOUR_AXIS_PAIR = 4,
};
struct GM_item_s {
  std::uint32_t entity = 0;        // body, note, or the face a face boundary was made from
  int type = 0;                    // GM_item_type_t
  RING_header_s* sub_ring = nullptr;
  std::uint32_t object = 0;        // the boundary object of a boundary item
};
struct GM_four_axis_pair_s {
  BND_boundary_s* boundaries[2] = {nullptr, nullptr};
  std::vector<std::uint32_t> faces;  // the side faces it was made from, in order
};
// The item of a node; null for a node of no boundary list.
GM_item_s* GM_ask_item(const RING_node_s* node);
// The boundary of a boundary item; null for other items.
BND_boundary_s* GM_ask_item_boundary(const RING_node_s* node);
// Asks memory ahead for what a walk over a boundary list reads of the
// node's boundary (its members ring's header and its first fields: whether
// and from which face it was made), so that a walk in list order that calls
// it for a node some places ahead finds them read when it gets there.
void GM_ask_item_ahead(const RING_node_s* node);
// New items after `after` (null: first in the list); each answers the new
// node, null for a zero tag or a null list.
RING_node_s* GM_add_body_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t body);
RING_node_s* GM_add_note_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t note);
// A boundary (made with BND_create; the core keeps it from now on).
RING_node_s* GM_add_bnd_to_list(RING_header_s* list, RING_node_s* after, BND_boundary_s* boundary);
// The boundary application-data callback: run for each new boundary with the caller's data.
using GM_APP_bnd_cb_fn = int (*)(BND_boundary_s* boundary, void* client_data);
// One boundary per loop of a planar face (BND_create_face_boundaries), in
// loop order after `after`, with the ignore flags and material side (counted
// from 1); the callback runs for each. Answers the last item added, null when
// none was (a face that is not planar, or a zero tag).
RING_node_s* GM_add_face_bnd_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t face, int ignore_holes,
                                     int ignore_islands, int ignore_chamfers, int material_side,
                                     GM_APP_bnd_cb_fn callback, void* client_data);
// An item named by tag at the end of the list, as lists read from objects
// give them: a drafting note's tag makes a note item, a solid body's a body
// item, any other a boundary item (with the boundary object's members as
// its sub-ring; none for a tag that names no boundary object, which is kept
// by tag alone). CAMGEOM_append_item on a boundary list comes here.
RING_node_s* GM_append_tag_item(RING_header_s* list, std::uint32_t tag);
// The core lets go of the boundary objects of a temporary list's boundary
// items (a list that is deleted with its pool): each boundary is freed, its
// tag names nothing from then on and the item keeps no sub-ring.
void GM_delete_list_boundaries(RING_header_s* list);
// Takes the item out of the list (a boundary object stays with the core).
void GM_delete_item(RING_header_s* list, RING_node_s* item);
// The item before and after one of the list; the list is walked as a ring
// (the first item's previous is the last). Null for a null item or list.
RING_node_s* GM_ask_previous_item(const RING_header_s* list, const RING_node_s* item);
RING_node_s* GM_ask_next_item(const RING_header_s* list, const RING_node_s* item);
// The number of items of a type (GM_item_type_t) in the list.
int GM_ask_count_of_type_in_list(const RING_header_s* list, int type);
// Shows one item in a colour (mode 2 highlights temporarily); recorded as GM_display_list records.
void GM_display_item(const RING_node_s* item, int colour, int mode);

// What the writers are handed: the object written, a flag the core reads
// (false here) and the geometry type.
struct NCGEOM_write_context_s {
  ZQS::PARAM* object = nullptr;
  bool flag = false;
  int type = 0;
};
using NCGEOM_item_filter_fn = bool (*)(const RING_node_s* node);
using NCGEOM_list_writer_fn = void (*)(const RING_header_s* list, void* context);
using NCGEOM_item_writer_fn = void (*)(const RING_node_s* node, void* context);
// Writes the boundaries of the list that pass the filter as the object's own
// of the type, then the list's machine data (the list writer, once) and each
// boundary's (the item writer, per boundary, in list order). Answers the
// number written, -1 when the object does not define the type.
int NCGEOM_write_bnd_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type,
                                  NCGEOM_item_filter_fn filter, NCGEOM_list_writer_fn list_writer,
                                  NCGEOM_item_writer_fn item_writer, void* context);
// The core's writers of machine data: the list writer starts the object's
// machine data of the type afresh; the item writer keeps the boundary's data
// and one record per member (a member without data of its own takes the
// boundary's). Both take a NCGEOM_write_context_s.
void GM_APP_write_list_machine_data(const RING_header_s* list, void* context);
void GM_APP_write_item_machine_data(const RING_node_s* node, void* context);

// The machine data an object keeps of its boundaries of a type, in order.
struct NCGEOM_bnd_machine_data_s {
  std::uint32_t boundary = 0;
  GM_APP_machine_data_s data;
  std::vector<GM_APP_machine_data_s> members;
};
// Null when the object keeps none for the type.
const std::vector<NCGEOM_bnd_machine_data_s>* NCGEOM_ask_bnd_machine_data(const ZQS::PARAM* object, int type);
// The box of one geometry item of a list, aligned with the item's own
// axes (a face's surface frame; the world axes for curves and points):
// its centre, its three axes (rows of `axes`) and its half sizes along
// them. A solid body's box holds every face of the part. `option` is kept
// for the record (0: the item as it is). Answers 0; 1, and a zero box at the
// origin, for a node that names no geometry.
int CAMGEOM_calc_non_aligned_box(const RING_node_s* node, int option, double centre[3], double axes[9],
                                 double half_sizes[3]);

// Evaluation of the faces and curves that geometry items name. A face at
// (s, t) over the unit square of its parameter box: the point and the unit
// normal of its surface (x cross y of the surface frame at that point).
// False for a tag that names no face.
bool CAMGEOM_eval_surf(std::uint32_t face, double s, double t, double point[3], double normal[3]);
// A curve or edge at its own parameter: the point and the derivative. The
// range of its parameter in `range` (may be null). False for a tag that
// names no curve.
bool CAMGEOM_eval_curve(std::uint32_t curve, double parameter, double point[3], double tangent[3],
                        double range[2]);
// The edges of a face's loops, the outer loop first; none for a face
// bounded by its surface's outline or a tag that names no face.
std::vector<std::uint32_t> CAMGEOM_ask_edges(std::uint32_t face);
