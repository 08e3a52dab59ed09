// Classic boundaries of the CAM core: a ring of members under a header
// record. The header record and each member record sit in the ring's header
// and nodes; their application data (APP_BND, APP_BND_MEMBER) hangs under
// key 19. A classic boundary lives in a pool of its own: deleting it frees
// the records, the application data and the ring together.
#pragma once

#include <vector>

#include "host/cam/boundary.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"

inline constexpr int APP_DATA_KEY_BOUNDARY = 19;
// The list type of a classic boundary's ring.
inline constexpr int BND_CLASSIC_RING_LIST_TYPE = 15;
// The ring data kind of a classic member record.
inline constexpr int BND_CLASSIC_MEMBER_APP_KIND = 15;

// Cut feed: a value and its unit (0 none, 1 ipm, 2 ipr).
struct BND_feed_s {
  double value = 0.0;
  int unit = 0;
};

// The core's boundary kinds.
enum GEOM_TYPE : int {
  GEOM_TYPE_PART = 1,
  GEOM_TYPE_ISLAND = 2,
  GEOM_TYPE_BLANK = 3,
  GEOM_TYPE_TRIM = 4,
  GEOM_TYPE_CHECK = 5,
};

// How a boundary is made from a face's edges.
struct BND_face_options_s {
  int ignore_holes = 0;
  int ignore_islands = 0;
  int convex_edge = 1;   // 0 on, 1 tanto
  int concave_edge = 1;  // 0 on, 1 tanto
  int ignore_chamfers = 0;
};

// The fields a walk over a part's boundaries reads of each (whether it is
// still valid, its kind) come first, next to the end of the boundary's ring
// header, which the walk reads too.
struct BND_classic_header_s {
  int removed = 0;        // 1: removed (no longer valid, not drawn)
  int geometry_type = 1;  // the kind (GEOM_TYPE)
  int eid = 0;
  int plane_type = 0;     // 0 user-defined, 1 automatic
  int boundary_type = 0;  // 0 closed, 1 open
  double plane_origin[3] = {0, 0, 0};
  double plane_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int material_side = 1;  // 1-based: 1 inside/left, 2 outside/right
  BND_face_options_s face_options;
  tag_t face = NULL_TAG;      // the face or object that made the boundary
  int face_association = 0;   // 1: the association to the face may be dropped
  int from_points = 0;        // 1: made from points
  int color = 0;              // the colour stored with the boundary (0: its kind's)
};

struct APP_BND {
  double intol = 0.0;
  double outtol = 0.0;
  double stock = 0.0;
  BND_feed_s cut_feed;
  double blank_distance = 0.0;
  // 1: set.
  int use_tolerances = 0;
  int use_stock = 0;
  int use_cut_feed = 0;
  int use_blank_distance = 0;
};

struct BND_classic_member_s {
  // An extension member holds its start and end distances here.
  double start_parameter = 0.0;
  double end_parameter = 1.0;
  int eid = 0;            // the member's entity (0 none)
  int tool_location = 0;  // 0 on, 1 tanto, 2 contact
  int extended = 0;       // 1: an extension of its neighbour (open boundaries)
  int trimmed = 0;        // 1: trimmed
  // How each end was last moved: 0 not, 1 trimmed by distance, 2 trimmed by
  // percentage, 3 extended by distance, 4 extended by percentage; the
  // distance a trim took off each end and the parameter each end had before
  // it was first trimmed.
  int start_mode = 0;
  int end_mode = 0;
  double start_trim_distance = 0.0;
  double end_trim_distance = 0.0;
  double untrimmed_start = 0.0;
  double untrimmed_end = 0.0;
};

struct APP_BND_MEMBER {
  double intol = 0.0;
  double outtol = 0.0;
  double stock = 0.0;
  BND_feed_s cut_feed;
  int eid = 0;
  // 1: set.
  int use_tolerances = 0;
  int use_stock = 0;
  int use_cut_feed = 0;
  // The member's post-command sets at its start and end (event set tags, 0
  // none) and their use flags; then where the tool stands (0 on, 1 tanto,
  // 2 contact).
  unsigned start_post_set = 0;
  unsigned end_post_set = 0;
  int use_start_post = 0;
  int use_end_post = 0;
  int tool_position = 0;
};

// The default custom data that callers hand to the boundary dialogs.
struct APP_BND_DEFAULT {
  double intol = 0.0;
  double outtol = 0.0;
  double cut_feed_value = 0.0;
  int cut_feed_unit = 0;
  double blank_distance = 0.0;
};

// Host side: makes, fills and frees classic boundaries.
RING_header_s* BND_classic_create(const BND_classic_header_s& header);
// Whether the ring is a classic boundary (its header record and members are one's).
bool BND_is_classic_boundary(const RING_header_s* ring);
// Header application data (copied into the boundary's pool).
void BND_classic_set_app_data(RING_header_s* boundary, const APP_BND& data);
// A member, with application data when `data` is given.
RING_node_s* BND_classic_add_member(RING_header_s* boundary, const BND_classic_member_s& member,
                                    const APP_BND_MEMBER* data = nullptr);
void BND_classic_delete(RING_header_s* boundary);

// The boundary drawn as temporary display: whether the display is erased
// first, four display values (by address, as the core's callers hand them)
// and the tool-position display code. Each call is recorded.
void BNDDisplayBoundary(RING_header_s* boundary, int erase, int* value1, int* value2, int* value3, int* value4,
                        int tool_position_display);
int BNDGetNumberOfMembers(const RING_header_s* boundary);
// Whether the member is an edge of a solid body whose curve the host keeps
// as a B-curve (kernel class 3005): non-zero, and a temporary curve made
// from it in `bcurve`, which the caller deletes. 0 otherwise (`bcurve` 0).
int BNDMemberIsSolidBcurveEdge(const RING_node_s* member, tag_t* bcurve);

// --- The part geometry: a ring of boundaries (each node holds a classic
// boundary ring as its data, kind BND_PART_GEOM_NODE_KIND). Deleting it
// deletes the boundaries it holds.
inline constexpr int BND_PART_GEOM_NODE_KIND = 19;
// Application-data key of the marks of a permanent save (a member left out
// of the save, a boundary already saved).
inline constexpr int BND_SAVED_MARK_KEY = 5;
RING_header_s* BND_classic_create_part_geometry();
void BND_classic_delete_part_geometry(RING_header_s* part_geometry);
// The boundary a node of the part geometry holds (null for another node).
RING_header_s* BND_boundary_of_node(const RING_node_s* node);
BND_classic_header_s* BND_classic_header(const RING_header_s* boundary);
// The boundary's application data of kind 19 (null when it has none).
APP_BND* BND_classic_app_data(const RING_header_s* boundary);
APP_BND_MEMBER* BND_classic_member_app_data(const RING_node_s* member);
BND_classic_member_s* BND_classic_member(const RING_node_s* member);

// A classic member's geometry as the core's members hold it: its entity,
// an arc entity's member an arc through the point half way along it, any
// other a line between its ends (the origin for a member without a curve),
// and whether it is an extension. False for a node that is no classic member.
bool BND_classic_ask_member_geometry_data(const RING_node_s* member, BND_ITEM_geometry_s* data, bool* extended);
// The same for a walk over many members: the part found once, by the
// reader, and each member's entity looked up once.
bool BND_classic_ask_member_geometry_data(const host::geom::PartReader& part, const RING_node_s* member,
                                          BND_ITEM_geometry_s* data, bool* extended);
// Asks memory for the lines of the member's entity that the question above
// reads, without waiting for them (a walk asks some members ahead:
// RING_walk_asking_ahead).
void BND_classic_ask_member_ahead(const host::geom::PartReader& part, const RING_node_s* member);
// Valid boundaries: classic, not removed, with at least one member.
bool BNDIsValid(const RING_header_s* boundary);
int BNDGetNumberOfValidBoundaries(const RING_header_s* part_geometry);
// A new boundary without members: face (NULL_TAG none), kind, loop type
// (1: the outer loop of a face) and a flag the core keeps.
RING_header_s* BNDCreateInitBoundaryRing(const RING_header_s* part_geometry, tag_t face, int kind, int loop_type,
                                         int flag);
// Gives the boundary application data from the defaults (stock 0, no use flags).
void BNDCreateInitBoundaryAppData(RING_header_s* boundary, const APP_BND_DEFAULT* defaults);
// Inserts the boundary after `after` (null: at the start); answers its node.
RING_node_s* BNDInsertBoundaryToPartGeom(RING_header_s* part_geometry, RING_node_s* after, RING_header_s* boundary);
// Custom values with their use flags; false without application data.
bool BNDPutBoundaryAppTolerances(RING_header_s* boundary, int use, double intol, double outtol);
bool BNDPutBoundaryAppStock(RING_header_s* boundary, int use, double stock);
bool BNDPutBoundaryAppCutFeed(RING_header_s* boundary, int use, BND_feed_s feed);
bool BNDPutBoundaryAppBlankDist(RING_header_s* boundary, int use, double distance);
bool BNDIsFromFace(const RING_header_s* boundary);
bool BNDMemberIsExtended(const RING_node_s* member);
bool BNDMemberIsTrimmed(const RING_node_s* member);
bool BNDHasExtended(const RING_header_s* boundary);
bool BNDHasTrimmed(const RING_header_s* boundary);
void BNDDelExtended(RING_header_s* boundary);
void BNDDelTrimmed(RING_header_s* boundary);
// The boundary's plane from its plane type: automatic (1) fits the plane
// through the members' end points (the given plane when they do not span
// one); user-defined (0) takes the given plane.
void BNDFindBoundaryPlane(const RING_header_s* boundary, int plane_type, const double origin[3],
                          const double matrix[9], double out_origin[3], double out_matrix[9]);
void BNDUpdateBoundaryPlane(RING_header_s* boundary, int plane_type, const double origin[3], const double matrix[9]);
// Recomputes the members' mid points and directions in the boundary's plane.
void BNDML_update_bnd_midpt_dirvec(RING_header_s* boundary);
// The boundary drawn in a colour; -1 erases it from the display.
void BNDDrawBoundary(const RING_header_s* boundary, int color);
// The boundary drawn again in the colour it was stored with.
void BNDResetColorBndFromDataBase(RING_header_s* boundary);
void BND_remove_bnd_data(RING_header_s* boundary);
void BNDRemoveFaceAssociativity(RING_header_s* boundary);
void BNDRemoveSolidFaceAssociativity(RING_header_s* part_geometry);
// Draws every valid boundary of the part geometry in its colour, `highlight`
// in the highlight colour (null: none).
void BNDDisplayPartGeometry(RING_header_s* part_geometry, const RING_header_s* highlight, int color);
// The member whose curve passes nearest the screen position (absolute x, y)
// and its distance; null when the boundary has no member with a curve.
RING_node_s* BNDFindClosestMember(const RING_header_s* boundary, const double position[3], double* distance);
// Saves the boundary as a named permanent boundary (entity type 14) of the
// part with the members the filter accepts; answers its tag.
using BND_member_filter_fn = bool (*)(const RING_node_s* member);
tag_t BNDSaveAsPermanent(const RING_header_s* boundary, const char* name, BND_member_filter_fn filter, int flag);
// The part's units for boundaries: 2 inch, 1 millimetre.
int BNDCurrentPartUnit();
// The work coordinate system's plane.
void bndwcs(double origin[3], double matrix[9]);
// Customer defaults of new boundaries.
int CCD_ask_bnd_pln_typ();
int CCD_ask_bnd_typ();
int CCD_ask_bnd_fce_hol();
int CCD_ask_bnd_fce_iln();
// The colour of the drive boundaries listed for the operation code.
int BNDML_GetBoundaryListColor(int operation_code);

// --- Members one by one.
// A member inserted before `before` (null: at the end) with copies of the
// record and, when given, of the application data in the boundary's pool.
RING_node_s* BND_classic_insert_member(RING_header_s* boundary, RING_node_s* before,
                                       const BND_classic_member_s& member, const APP_BND_MEMBER* data);
// The member's application data, made (zeroed, tool position 1) in the
// boundary's pool when it has none; null for a node that is no member.
APP_BND_MEMBER* BND_classic_member_app_data_made(RING_header_s* boundary, RING_node_s* member);
// Takes the member out of the boundary (its node is freed).
void BNDRemoveMember(RING_header_s* boundary, RING_node_s* member);
// The member's mid point and direction recomputed after its parameters
// changed (counted: boundary_member_mid_points).
void BNDUpdateMemberMidPoint(RING_node_s* member);
// Re-roots the ring: `member` becomes the first member, the order round the
// ring kept.
void BNDSetFirstMemberOfBoundary(RING_header_s* boundary, RING_node_s* member);
// Marks the boundary as trimmed at its start (1: its first member) or at its
// end (0: its last member).
void BNDCreateTrimmedMember(RING_header_s* boundary, int at_start);
// The member's start and end post-command sets dropped (tags 0, flags 0); the
// sets themselves stay (another member may share them).
void BNDRemovePostCommand(RING_node_s* member);
// `to` takes the start and end post-command sets of `from` (shared, not copied).
void BNDSharePostCommand(RING_header_s* boundary, const RING_node_s* from, RING_node_s* to);
// Answers 1 when the screen position (x, y) lies nearer the member's first
// parameter end than its second, 0 otherwise (and for a member without curve).
int BNDFindClosestEndPointsMember(const RING_header_s* boundary, const RING_node_s* member, const double position[3]);
// Member custom data, each with its use flag (the data made when missing).
void BNDPutMemberAppToolPosition(RING_header_s* boundary, RING_node_s* member, int position);
void BNDPutMemberAppTolerances(RING_header_s* boundary, RING_node_s* member, int use, double intol, double outtol);
void BNDPutMemberAppStock(RING_header_s* boundary, RING_node_s* member, int use, double stock);
void BNDPutMemberAppCutFeed(RING_header_s* boundary, RING_node_s* member, int use, BND_feed_s feed);
// Post-command set of kind 1 (start) or 2 (end).
void BNDPutMemberAppPostSet(RING_header_s* boundary, RING_node_s* member, int kind, unsigned set, int use);
// The data to every member from `start` to `end` round the ring: tool
// position always; tolerances, stock and cut feed each with its use flag,
// except that a use flag of 2 keeps that group of every member as it is.
// Post-command sets are not written (a set belongs to one member).
void BNDPutSeqMembersAppData(RING_header_s* boundary, RING_node_s* start, RING_node_s* end,
                             const APP_BND_MEMBER* data);
// Member displays: the tanto marks of a boundary cleared; the boundary
// drawn with one member, or with the members from `first` to `last`,
// highlighted. Each call is recorded (member_displays).
void BNDClearDisplayOnTantoOfBnd(const RING_header_s* boundary);
void BNDDisplayBoundaryAndMember(const RING_header_s* boundary, const RING_node_s* member, int color,
                                 int tool_position_display);
void BNDDisplayBoundaryAndSeqMember(const RING_header_s* boundary, const RING_node_s* first, const RING_node_s* last,
                                    int color, int tool_position_display);
// The tool-position display of the operation code's boundaries.
int BND_get_tool_position_display(int code);

namespace host::cam {
struct BoundaryDisplay {
  const RING_header_s* boundary = nullptr;
  int erase = 0;
  int values[4] = {0, 0, 0, 0};
  int tool_position_display = 0;
};
const std::vector<BoundaryDisplay>& boundary_displays();
// Host side: the customer defaults of new boundaries.
struct BoundaryDefaults {
  int plane_type = 1;
  int boundary_type = 0;
  int face_holes = 1;
  int face_islands = 0;
};
void set_boundary_defaults(const BoundaryDefaults& defaults);
// The part geometry as drawn: every boundary drawn (its colour; -1 erased),
// in order; the permanent boundaries saved and the members each kept.
struct PartGeometryDraw {
  const RING_header_s* boundary = nullptr;
  int color = 0;
};
const std::vector<PartGeometryDraw>& part_geometry_draws();
void clear_part_geometry_draws();
int boundary_member_updates();  // BNDML_update_bnd_midpt_dirvec calls
int boundary_member_mid_points();  // BNDUpdateMemberMidPoint calls
// One member display: the members from `first` to `last` (both the member
// for a single one; none for a tanto clearing) in a colour.
struct MemberDisplay {
  const RING_header_s* boundary = nullptr;
  const RING_node_s* first = nullptr;
  const RING_node_s* last = nullptr;
  int color = 0;
  bool clear_tanto = false;
};
const std::vector<MemberDisplay>& member_displays();
}  // namespace host::cam

// --- Building boundaries member by member (curves, edges, chains, points)
// and from permanent boundaries and faces.
// A chaining parameter not set.
inline constexpr double BND_CHAIN_PARAMETER_UNSET = -939.0;
// A member from a curve or an edge appended to the boundary with the tool
// position (its application data made): it runs over the curve's whole
// parameter range, turned so that its start meets the end of the last member
// (a lone first member is turned round when the new one meets its start).
// The pick position and view matrix are kept by the caller's record only.
// Null for an object without a curve (a point, a face, no entity).
RING_node_s* BNDAddMember(RING_header_s* boundary, tag_t object, int tool_position, const double position[3],
                          const double view_matrix[9]);
// A connect member: the object's curve alone as a temporary boundary of one
// member (a copy of `boundary`'s header), only to find a plane from it; the
// caller deletes it (BND_classic_delete). Null for an object without a curve.
RING_header_s* BNDCreateConnectMember(const RING_header_s* boundary, tag_t object);
// The parameters at which a chain from `start` towards `next` runs over
// `start`: from its end away from `next` to the end it shares with `next`
// (within the length tolerance). Both stay BND_CHAIN_PARAMETER_UNSET when
// the two share no end or either has no curve.
void BNDFindParamsStartChaining(tag_t start, tag_t next, double* start_parameter, double* end_parameter);
// A chained member: over the parameters given when both are set, else
// turned as BNDAddMember turns it. Null for an object without a curve.
RING_node_s* BNDAddChainingMember(RING_header_s* boundary, tag_t object, int tool_position, double start_parameter,
                                  double end_parameter);
// A boundary made from points: each point a corner, the members the sides of
// the polygon through them (the last side back to the first point; one
// point alone is a member of no length). The boundary is marked as made from
// points. A point equal to the last one (within the length tolerance) is
// refused: null.
RING_node_s* BNDML_add_point_member(RING_header_s* boundary, const double point[3], int tool_position);
// The last member's data removed and its node freed; for a boundary made
// from points the polygon is closed again without its last corner.
void BND_remove_member_data(RING_header_s* boundary, RING_node_s* member);
// Where two members follow each other without meeting end to end (curves
// picked crossing or short of each other), both are trimmed or extended to
// the point where their curves meet in the boundary's plane nearest the
// gap; a member never turns round nor moves an end by more than its own
// length, parallel curves stay apart, and members that meet keep their
// parameters. BNDHandleFirstLastMemberParams settles the last member's end
// and the first member's start of a closed boundary; BNDTrimBoundary every
// other pair in turn, then, on an open boundary, the first member's start
// and the last member's end trimmed by distance (mode 1): each that far
// along its curve from its untrimmed parameter (BND_classic_member_s).
void BNDHandleFirstLastMemberParams(RING_header_s* boundary);
void BNDTrimBoundary(RING_header_s* boundary);
// The members of a permanent boundary (entity type 14) appended to the ring
// (tool position tanto, turned end to end); 0, or 1 when the tag is no
// permanent boundary (nothing added).
int BNDRetrievePermanentBoundary(RING_header_s* ring, tag_t permanent);
// Contact tool positions become On.
void BND_convert_conta2on(RING_header_s* boundary);
// The boundaries of a planar face: the boundary at `node` (made for the face,
// its face options in the header) receives the outer loop; every inner loop
// becomes a boundary of the same kind inserted after it: a hole (its edges
// convex, PX_face_loop_is_island) with the material on the other side, an
// island (a boss on the face) with the material on the same side; the
// options leave out the holes (ignore holes) and the islands (ignore
// islands). An edge takes the convex edge position when the face next to it
// across the edge lies below the face's plane (or there is none), else the
// concave one. Answers the node of the last boundary made (`node` when the
// face has no inner loop made).
RING_node_s* BNDCreateBoundariesFromFace(RING_header_s* part_geometry, RING_node_s* node);
// The same with chamfers ignored: the host's faces carry no chamfers, so the
// loops are the same; each call is counted.
RING_node_s* BND_create_bndml_from_chamfer(RING_header_s* part_geometry, RING_node_s* node);

// The customer default tool position of new members (0 on, 1 tanto, 2 contact).
int CCD_ask_bnd_app_tl_pos();

namespace host::cam {
// Host side: the customer default tool position of new members (1 at start).
void set_member_tool_position_default(int position);
struct BoundaryBuildCounts {
  int chamfer_faces = 0;
};
const BoundaryBuildCounts& boundary_build_counts();
}  // namespace host::cam
