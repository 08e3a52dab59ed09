// The wire-EDM feature in full: the operation's wire-EDM geometry (its
// attribute 962, a tag naming a geometry record of the core: the axis type
// and the tags of the lower and upper boundaries, which the core keeps),
// read into a feature's rings and written back from them; the rings of
// boundaries; the member data (application data 54) of the boundaries'
// members; and how the core shows the boundaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/cam/wire_edm.hpp"

// The operation's wire-EDM geometry (a tag, inherited from the groups above
// when the operation holds none) and its inner boundaries (a tag, non-zero
// when the operation has some).
inline constexpr int WEOP_ATT_GEOMETRY = 962;
inline constexpr int WEOP_ATT_INNER_BND = 969;

// The node kind of a ring of boundaries (the feature's lower and upper
// rings): the node's data is a BND_boundary_s.
inline constexpr int WE_BND_RING_KIND = 3131;
// Appends the boundary to the ring; null for a null ring or boundary.
RING_node_s* BND_add_to_list(RING_header_s* ring, BND_boundary_s* boundary);
// The boundary a node of such a ring holds; null for another node.
BND_boundary_s* WE_ring_boundary(const RING_node_s* node);
// The boundary at a 1-based position; null past the end.
BND_boundary_s* WE_ring_boundary_at(const RING_header_s* ring, int position);

// Whether the feature has geometry: a ring of lower boundaries holding one or more.
bool WEOP_feature_has_geometry(const WEOP_feature_s* feature);
// Hands a pool to the feature: it is freed with the feature's geometry pool.
void WEOP_feature_keep_pool(WEOP_feature_s* feature, CMEM_pool_s* pool);

// Reads the operation's wire-EDM geometry into the feature: rings of lower
// and upper boundaries in the feature's geometry pool (none, null rings,
// when the operation has no geometry or the feature no pool). Answers the
// number of lower boundaries.
int WE_new_read_geom(const ZQS::PARAM* operation, WEOP_feature_s* feature);
// Writes the feature's rings as the operation's own wire-EDM geometry with
// the operation's axis type (a new record; the attribute's write is undone
// like any). Boundaries the core does not keep yet are kept from now on.
// False, nothing written, for an object that is no wire-EDM operation.
bool WE_modify_geometry(ZQS::PARAM* operation, const WEOP_feature_s* feature);
// The operation's geometry record: axis type and boundary tags; null when
// it has none.
struct WE_geometry_record_s {
  int axis_type = 2;
  std::vector<std::uint32_t> lower;
  std::vector<std::uint32_t> upper;
  // What the boundaries were built from: the curve boundary (its tag; 0
  // none) and the side faces of the face boundary (none: empty).
  std::uint32_t curve = 0;
  std::vector<std::uint32_t> faces;
};
const WE_geometry_record_s* WE_ask_geometry_record(const ZQS::PARAM* operation);
// The core keeps the boundary from now on (as a boundary list's are);
// answers its tag (0 for null). A boundary the wire-frame processing made is
// handed over so, so that nothing is left without an owner.
std::uint32_t WE_keep_boundary(BND_boundary_s* boundary);
// Resets (null) or sets the side edges of the wire-frame processing.
void WE_set_side_edges(WEOP_feature_s* feature, const std::vector<std::uint32_t>* edges);

// ---- the operation's single boundaries (the feature selection's view) ------------------------
// The operation's geometry memory pool: the geometry pool of the feature
// attached to it (ZQS::Cam::IWedmFeatureGeom); null when none is attached or
// the object is no wire-EDM operation.
CMEM_pool_s* WEOP__ask_geometry_memory_pool(const ZQS::PARAM* operation);
// Detaches the operation's feature and deletes it with its pools (nothing
// when none is attached).
void WEOP_release_feature(ZQS::PARAM* operation);
// The operation's lower and upper boundary: the first of its geometry
// record's (null when it has none). Setting one writes a new record with
// that boundary alone in its place (none for null), the rest of the record
// as it was, the axis type the operation's; the core keeps the boundary from
// then on. False, nothing written, for another object.
BND_boundary_s* WEOP__ask_lower_bnd(const ZQS::PARAM* operation);
BND_boundary_s* WEOP__ask_upper_bnd(const ZQS::PARAM* operation);
bool WEOP__set_lower_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary);
bool WEOP__set_upper_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary);
// The curve boundary the boundaries were built from (kept by the core as
// the lower ones are) and the side faces of the face boundary (a copy of its
// faces; null or an empty face boundary: none). Written like the boundaries.
BND_boundary_s* WEOP__ask_curve_bnd(const ZQS::PARAM* operation);
bool WEOP__set_curve_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary);
std::vector<tag_t> WEOP__ask_face_bnd(const ZQS::PARAM* operation);
struct FBND_face_bnd_s;
bool WEOP__set_face_bnd(ZQS::PARAM* operation, const FBND_face_bnd_s* faces);
// The item callback of a curve or edge added to a boundary for the
// operation given as client data: the member gets its wire-EDM member data
// (WE_init_member_app_data with the operation's axis type).
int WE_bnd_add_item_app_cb(BND_boundary_s* boundary, RING_node_s* member, void* operation);

// The boundary item tag of a boundary-list item, read from the record the
// axis type names: a boundary item's boundary object (axis types 2 and 3),
// a four-axis pair's first boundary's (axis type 4); a node of a ring of
// boundaries: its boundary's object; 0 when it has none.
std::uint32_t WE_bnd_item_tag(const RING_node_s* item, int axis_type);
// A four-axis pair item's boundaries: the record holds the second (upper)
// boundary and then the first (lower); `which` 0 the second, 1 the first.
BND_boundary_s* WE_pair_boundary(const RING_node_s* item, int which);

// The display callback of wire-EDM boundaries (their tool-position code, 962).
int WE_BND_display_cb();
// Shows the rings of lower and upper boundaries (either may be null).
void WE_BND_display(const RING_header_s* lower, const RING_header_s* upper);
// Sets the tool position (0 on, 1 tanto) of every member of the boundary.
void WE_BND_set_tool_position(BND_boundary_s* boundary, int position);

// ---- member data (application data 54 of a boundary member) -------------------------------------
// The member record is WE_MEMBER_app_data_s (host/cam/wire_edm.hpp).
// A new record in the pool with the operation's defaults: tool position the
// wire position, tolerances off at the core's default tolerance, no stock.
WE_MEMBER_app_data_s* WE_MEMBER_APP_init_data(CMEM_pool_s* pool, const ZQS::PARAM* operation);
// The member's record; null when it has none.
WE_MEMBER_app_data_s* WE_MEMBER_ask_app(const RING_node_s* member);
// Attaches a record to a member (it stays the caller's, in its pool).
void WE_MEMBER_attach_app(RING_node_s* member, WE_MEMBER_app_data_s* data);
// The member's record, made with the defaults when missing: the core keeps
// it as long as the member's boundary, not in the pool (a feature's pool
// goes before the boundaries it read); pool and axis type are kept for the
// record.
WE_MEMBER_app_data_s* WE_init_member_app_data(CMEM_pool_s* pool, RING_node_s* member, const ZQS::PARAM* operation,
                                         int axis_type);
int WE_MEMBER_ask_tool_position(const WE_MEMBER_app_data_s* data);
void WE_MEMBER_ask_tolerances(const WE_MEMBER_app_data_s* data, int* on, double* intol, double* outtol);
void WE_MEMBER_ask_stock(const WE_MEMBER_app_data_s* data, int* on, double* stock);
void WE_MEMBER_set_tool_position(WE_MEMBER_app_data_s* data, int position);
void WE_MEMBER_set_tolerances(WE_MEMBER_app_data_s* data, int on, double intol, double outtol);
void WE_MEMBER_set_stock(WE_MEMBER_app_data_s* data, int on, double stock);
// Every member from `start` to `end` (round the ring) gets a copy of the
// data (a member without a record gets one the core keeps). Nothing when
// either is not a member of the boundary.
void WE_MEMBER_set_chain_app(BND_boundary_s* boundary, RING_node_s* start, RING_node_s* end,
                             const WE_MEMBER_app_data_s* data);

namespace host::cam {
// What WE_BND_display showed, in call order: the boundaries of each ring.
struct WedmDisplay {
  std::vector<const BND_boundary_s*> lower;
  std::vector<const BND_boundary_s*> upper;
};
const std::vector<WedmDisplay>& wedm_displays();
// Geometry records alive (one per write).
int wedm_geometry_records();
}  // namespace host::cam

// A point of the operation's frame in absolute coordinates (the wire-EDM
// operations here work in the absolute frame, as WEOP__map_tool_axis does).
void WEOP__map_point(const ZQS::PARAM* operation, const double in[3], double out[3]);

// ---- inner boundaries -------------------------------------------------------------------------------
// The operation's inner boundaries: classic boundaries (host/cam/classic_boundary.hpp)
// the core keeps as one record named by attribute 969 (0: none).
struct APP_BND_DEFAULT;
// Copies of the operation's inner boundaries appended to a part geometry
// ring (BND_classic_create_part_geometry), in order; answers how many.
int WE_read_inner_bnd(const ZQS::PARAM* operation, RING_header_s* part_geometry);
// The valid boundaries of the ring become the operation's inner boundaries
// (copies; an empty ring leaves it none: 969 is 0). The attribute's write is
// undone like any. False, nothing written, for another object.
bool WE_write_inner_bnd(ZQS::PARAM* operation, const RING_header_s* part_geometry);
// The operation's default boundary data: its tolerances (attribute 109),
// no feed, no blank distance.
void WEOP_set_default_app_bnd(const ZQS::PARAM* operation, APP_BND_DEFAULT* defaults);
// The code of the operation for the boundary dialogs (its class id).
int WEOP_ask_operation_code(const ZQS::PARAM* operation);
