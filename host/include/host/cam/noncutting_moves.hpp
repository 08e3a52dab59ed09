// Non-cutting moves of an operation as the CAM core keeps them: a tree of
// handles (HAND_s) under one master handle per operation. Below the master:
// the From and Gohome points, the clearance list (a ring whose items carry a
// clearance-geometry handle under application-data key 62), ten engage and
// retract handles (codes 2110 to 2250) and six transfers (cases 10 to 60),
// each a ring of moves: departure, intermediate traverses, end traverse and
// approach.
//
// A handle either owns its data (status 100) or takes it from another
// handle it is linked to (statuses 200 to 300); HAND_ask_data_master follows
// the links. The setters answer 1 when they stored; the three that link
// refuse (answering 0, the handle keeping its data) a link that would close
// a ring. Every change goes through the undo log: undoing to a mark set
// before it restores the tree as it was. Storing what a handle or move
// holds already changes nothing and records nothing.
#pragma once

#include <cstdint>

#include "host/cam/clearance_geometry.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/ring.hpp"

// Statuses of a handle.
enum HAND_status_t : int {
  HAND_STATUS_OWN = 100,          // the handle owns its data
  HAND_STATUS_USE_FROM = 200,     // the Gohome point uses the From point
  HAND_STATUS_DEFAULT = 210,      // linked to the Default case
  HAND_STATUS_INITIAL = 220,      // linked to Initial (engage), Final (retract); a transfer: Initial
  HAND_STATUS_FINAL = 225,        // a transfer linked to Final
  HAND_STATUS_CHECK = 230,
  HAND_STATUS_LOCAL = 240,
  HAND_STATUS_REPOSITION = 250,
  HAND_STATUS_ENGAGE = 300,       // a retract linked to the engage of its case
};

// Engage and retract handles by code; codes above 2200 are retracts.
enum NCM_engret_code_t : int {
  NCM_ENGAGE_DEFAULT = 2110,
  NCM_ENGAGE_INITIAL = 2120,
  NCM_ENGAGE_CHECK = 2130,
  NCM_ENGAGE_LOCAL = 2140,
  NCM_ENGAGE_REPOSITION = 2150,
  NCM_RETRACT_DEFAULT = 2210,
  NCM_RETRACT_FINAL = 2220,
  NCM_RETRACT_CHECK = 2230,
  NCM_RETRACT_LOCAL = 2240,
  NCM_RETRACT_REPOSITION = 2250,
};
inline constexpr int NCM_kFirstRetractCode = 2200;

enum NCM_trnsfr_case_t : int {
  NCM_TRNSFR_DEFAULT = 10,
  NCM_TRNSFR_INITIAL = 20,
  NCM_TRNSFR_FINAL = 30,
  NCM_TRNSFR_CHECK = 40,
  NCM_TRNSFR_LOCAL = 50,
  NCM_TRNSFR_REPOSITION = 60,
};

// Codes of the handles that are neither engage/retract nor transfer.
inline constexpr int NCM_kMasterCode = 1000;
inline constexpr int NCM_kFromCode = 1010;
inline constexpr int NCM_kGohomeCode = 1020;
inline constexpr int NCM_kClearanceCode = 1030;
inline constexpr int NCM_kTransferCode = 3000;  // plus the case

// The application-data key of a clearance-list item: its clearance-geometry handle.
inline constexpr int NCM_kClearanceKey = 62;
// The ring kind of a transfer's move nodes (their app_data: NCM_move_data_s).
inline constexpr int NCM_kMoveNodeKind = 63;

// Point kinds and tool-axis kinds of the From and Gohome points.
enum NCM_point_kind_t : int { NCM_POINT_NONE = 0, NCM_POINT_NO_PARAM = 10, NCM_POINT_SPECIFIED = 20 };
enum NCM_point_taxis_t : int { NCM_POINT_TAXIS_NONE = 0, NCM_POINT_TAXIS_SAME = 10, NCM_POINT_TAXIS_VECTOR = 20 };

// Engage/retract kinds, movements, directions, helical directions, radius types.
enum ENGRET_kind_t : int { ENGRET_KIND_NONE = 0, ENGRET_KIND_CLGEOM = 10, ENGRET_KIND_MANUAL = 20 };
enum ENGRET_move_type_t : int {
  ENGRET_MOVE_LINEAR = 10,
  ENGRET_MOVE_ARC_CUT = 21,
  ENGRET_MOVE_ARC_NORMAL = 22,
  ENGRET_MOVE_ARC_TAXIS = 23,
  ENGRET_MOVE_ARC_NORMAL_TAXIS = 24,
  ENGRET_MOVE_ARC_TANGENT = 25,
  ENGRET_MOVE_HELICAL = 30,
};
enum ENGRET_direction_t : int {
  ENGRET_DIRECTION_UNSET = 0,
  ENGRET_DIRECTION_AUTOMATIC = 10,
  ENGRET_DIRECTION_TAXIS = 20,
  ENGRET_DIRECTION_VECTOR = 30,
  ENGRET_DIRECTION_RELATIVE = 40,
};
enum ENGRET_helix_dir_t : int { ENGRET_HELIX_CLIMB = 0, ENGRET_HELIX_CONVENTIONAL = 10 };
enum ENGRET_radius_status_t : int { ENGRET_RADIUS_AUTOMATIC = 0, ENGRET_RADIUS_GIVEN = 1, ENGRET_RADIUS_VARIABLE = 2 };

// Gouge handling of a move; the interval or step: 0 none, below 0 the tool
// radius, above 0 the interval itself.
enum NCMOVE_gouge : int {
  NCMOVE_GOUGE_OFF = 0,
  NCMOVE_GOUGE_WARNING = 10,
  NCMOVE_GOUGE_TRUNCATE = 20,
  NCMOVE_GOUGE_DETOUR = 30,
  NCMOVE_GOUGE_AVOID = 40,
};

// Transfer moves: kinds, directions, tool axis, feed.
inline constexpr int NCM_kEndTraverseMoveType = 31;
inline constexpr int NCM_kTraverseMoveType = 30;
enum NCM_move_kind_t : int {
  NCM_MOVE_NONE = 0,
  NCM_MOVE_CLGEOM = 10,
  NCM_MOVE_MANUAL = 20,
  NCM_MOVE_END_TRAVERSE = 30,
  NCM_MOVE_AUTO_CLEARANCE = 40,
};
enum NCM_direction_t : int {
  NCM_DIRECTION_PREVIOUS_TAXIS = 10,
  NCM_DIRECTION_NEXT_TAXIS = 15,
  NCM_DIRECTION_VECTOR = 20,
  NCM_DIRECTION_NORMAL = 30,
};
enum NCM_taxis_flag_t : int { NCM_TAXIS_SAME = 10, NCM_TAXIS_VECTOR = 20 };
enum NCM_feed_t : int { NCM_FEED_DEFAULT = 10, NCM_FEED_SPECIFIED = 20 };

struct HAND_s;

struct ENGRET_angles_s {
  double azimuth = 0.0;   // radians
  double latitude = 0.0;  // radians
  friend bool operator==(const ENGRET_angles_s&, const ENGRET_angles_s&) = default;
};

struct NCM_point_data_s {
  int kind = NCM_POINT_NONE;
  unsigned char active = 0;
  HAND_s* point = nullptr;  // a clearance-geometry handle of kind point
  int taxis_kind = NCM_POINT_TAXIS_NONE;
  double taxis_vector[3] = {0.0, 0.0, 1.0};
  friend bool operator==(const NCM_point_data_s&, const NCM_point_data_s&) = default;
};

struct ENGRET_data_s {
  int kind = ENGRET_KIND_NONE;
  HAND_s* clgeom = nullptr;
  int movement = ENGRET_MOVE_LINEAR;
  int direction = ENGRET_DIRECTION_AUTOMATIC;
  ENGRET_angles_s angles;
  double vector[3] = {0.0, 0.0, 1.0};
  double distance = 0.0;  // 0 or less: automatic
  double radius = 0.0;
  int collision = NCMOVE_GOUGE_OFF;
  double interval = 0.0;
  int helix_dir = ENGRET_HELIX_CLIMB;
  double ramp_angle = 0.0;  // radians
  int radius_type = ENGRET_RADIUS_AUTOMATIC;
  double min_radius = 0.0;
  friend bool operator==(const ENGRET_data_s&, const ENGRET_data_s&) = default;
};

struct NCM_move_data_s {
  int move_type = NCM_kTraverseMoveType;
  int kind = NCM_MOVE_NONE;
  HAND_s* clgeom = nullptr;
  int direction = NCM_DIRECTION_PREVIOUS_TAXIS;
  double vector[3] = {0.0, 0.0, 1.0};
  double distance = 0.0;
  int taxis_kind = NCM_TAXIS_SAME;
  double taxis_vector[3] = {0.0, 0.0, 1.0};
  int feed_kind = NCM_FEED_DEFAULT;
  double feed = 0.0;
  int feed_unit = 1;
  std::uint32_t ude_set = 0;
  int collision = NCMOVE_GOUGE_OFF;
  double step = 0.0;
  int end_movement = 0;        // 0 standard, 1 smooth
  double max_taxis_diff = 0.0; // radians; 0: no tool control
  friend bool operator==(const NCM_move_data_s&, const NCM_move_data_s&) = default;
};

// A transfer's moves: nodes of kind NCM_kMoveNodeKind, their app_data an
// NCM_move_data_s; first the departure, last the approach.
struct NCM_transfer_data_s {
  RING_header_s* moves = nullptr;
};

struct NCM_master_data_s {
  HAND_s* from = nullptr;
  HAND_s* gohome = nullptr;
  RING_header_s* clearance = nullptr;  // null: the master keeps no clearance list
};

// A handle of the core. Code and status are read directly; the data record
// of its kind (by code) is that of HAND_ask_data_master (handle). A
// clearance-geometry handle may hold no data (has_data 0).
struct HAND_s {
  int code = 0;
  int status = HAND_STATUS_OWN;
  HAND_s* master = nullptr;  // the master of its tree (itself for the master)
  HAND_s* link = nullptr;    // the handle it takes its data from while linked
  unsigned char has_data = 1;
  NCM_master_data_s master_data;
  NCM_point_data_s point;
  ENGRET_data_s engret;
  NCM_transfer_data_s transfer;
  CLGEOM_data_s clgeom;
};

// The operation's master handle of non-cutting moves; null when it has none.
HAND_s* OPR_ask_ncm_master(const ZQS::PARAM* operation);

// The handle whose data applies: the handle itself when it owns its data,
// else the end of its links. Null for null.
HAND_s* HAND_ask_data_master(HAND_s* handle);
HAND_s* NCM_ask_engret(HAND_s* master, int code);
HAND_s* NCM_ask_trnsfr(HAND_s* master, int trnsfr_case);
int ENGRET_ask_status(const HAND_s* handle);
// The first and last move node of the transfer's data master; null without.
RING_node_s* NCM_ask_departure(HAND_s* transfer);
RING_node_s* NCM_ask_approach(HAND_s* transfer);
// A move node's data; null for a node of another kind.
NCM_move_data_s* NCM_ask_move_data(const RING_node_s* node);
// A clearance-list item's clearance-geometry handle.
HAND_s* CLGEOM_ask_list_item(const RING_node_s* node);
// A clearance-geometry handle's data; null without data.
const CLGEOM_data_s* CLGEOM_ask_data(const HAND_s* clgeom);
// The list's inherited plane (its position in the list in `index`, from 0);
// null (index -1) when the list holds none.
HAND_s* CLGEOM_ask_inherited_item(const RING_header_s* list, int* index);
// Draws the clearance geometry in the graphics window's temporary display.
void CLGEOM_display_list(const RING_header_s* list);
void CLGEOM_display_geom(const HAND_s* clgeom);

// Setters (1 stored, 0 refused). A null vector of the point keeps the one stored.
int NCM_set_point_data(HAND_s* point, int kind, int active, int taxis_kind, const double vector[3]);
int HAND_set_inherit(HAND_s* handle, HAND_s* from);
int ENGRET_set_none(HAND_s* handle);
int ENGRET_set_clgeom(HAND_s* handle, HAND_s* clgeom, int movement, double radius, int radius_type, double min_radius,
                      int direction, const ENGRET_angles_s* angles, const double vector[3], int collision,
                      double interval);
int ENGRET_set_manual(HAND_s* handle, int movement, double radius, int radius_type, double min_radius,
                      double distance, int direction, const ENGRET_angles_s* angles, const double vector[3],
                      int collision, double interval);
int ENGRET_set_clgeom_helical(HAND_s* handle, HAND_s* clgeom, double radius, int helix_dir, double ramp_angle,
                              int collision, double interval);
int ENGRET_set_manual_helical(HAND_s* handle, double distance, int radius_type, double radius, int helix_dir,
                              double ramp_angle, int collision, double interval);
int ENGRET_set_inherit(HAND_s* handle, HAND_s* from);
int NCM_set_trnsfr_master(HAND_s* transfer);
int NCM_set_trnsfr_move_none(RING_node_s* node);
int NCM_set_trnsfr_move_autoclr(RING_node_s* node, int direction, const double vector[3], double distance,
                                int taxis_kind, const double taxis_vector[3], int feed_kind, double feed, int unit,
                                int collision, double interval, double max_taxis_diff);
int NCM_set_trnsfr_move_clgeom(RING_node_s* node, HAND_s* clgeom, int end_movement, int direction,
                               const double vector[3], int taxis_kind, const double taxis_vector[3], int feed_kind,
                               double feed, int unit, int collision, double interval, double max_taxis_diff);
int NCM_set_trnsfr_move_manual(RING_node_s* node, int end_movement, int direction, const double vector[3],
                               double distance, int taxis_kind, const double taxis_vector[3], int feed_kind,
                               double feed, int unit, int collision, double interval, double max_taxis_diff);
int NCM_set_trnsfr_inherit(HAND_s* transfer, HAND_s* from);

// ---- Editing a transfer's traverses and the clearance list ---------------------
// Every change goes through the undo log like the setters above.

// A new intermediate traverse (kind none, taking no clearance) placed at the
// position of `node` in the transfer's own moves: `node` moves one place on.
// Null (nothing made) for a transfer that does not own its moves, for a node
// that is not one of its moves, and for its departure (nothing goes before it).
RING_node_s* NCM_insert_traverse(HAND_s* transfer, RING_node_s* node);
// Removes an intermediate traverse of the transfer's own moves; 1 removed,
// 0 refused (the departure, the end traverse and the approach stay).
int NCM_remove_traverse(HAND_s* transfer, RING_node_s* node);
// The transfer `to` (owning its data) takes copies of the moves of `from`
// (those of its data master); 1 copied, 0 refused.
int NCM_set_trnsfr_copy(HAND_s* from, HAND_s* to);
// The end traverse's values; 0 for a node that is not an end traverse (move type 31).
int NCM_set_end_traverse_move(RING_node_s* node, int movement, int taxis_kind, const double taxis_vector[3],
                              int feed_kind, double feed, int unit, int collision, double step,
                              double max_taxis_diff);
// The post-command set (an in-path event set's tag, 0 none) of a move.
int NCM_set_move_ude_set(RING_node_s* node, std::uint32_t set);
// A new item at the end of a master's clearance list, its clearance-geometry
// handle (application data key 62) holding no data yet; null for a list that
// belongs to no master.
RING_node_s* CLGEOM_create_item(RING_header_s* list);
// CAMGEOM_delete_item (host/cam/cam_geometry.hpp) takes an item out of a
// clearance list (through the undo log).
// The item of the list holding the clearance geometry and its position
// (1-based) in `index`; null (index 0) when the list does not hold it.
RING_node_s* CLGEOM_is_clgeom_in_list(const RING_header_s* list, const HAND_s* clgeom, int* index);
// The values of a clearance-geometry handle: taken from an entity of the part
// (a point, a plane, a spherical or a cylindrical face; 0 refused for any
// other) or given.
// A point entity of tag 0 makes the handle a point keeping its coordinates.
int CLGEOM_set_point_entity(HAND_s* clgeom, tag_t point);
int CLGEOM_set_point_data(HAND_s* clgeom, const double point[3]);
int CLGEOM_set_plane_entity(HAND_s* clgeom, tag_t plane);
int CLGEOM_set_plane_data(HAND_s* clgeom, const double origin[3], const double normal[3]);
int CLGEOM_set_sphere_entity(HAND_s* clgeom, tag_t face);
int CLGEOM_set_sphere_data(HAND_s* clgeom, const double centre[3], double radius);
int CLGEOM_set_cylndr_entity(HAND_s* clgeom, tag_t face);
int CLGEOM_set_cylndr_data(HAND_s* clgeom, const double centre[3], double radius, const double axis[3]);
// Whether a move of the tree uses the clearance geometry: an engage or
// retract owning its data, a point's geometry or a transfer move.
bool HAND_is_shared(const HAND_s* clgeom);

namespace host::ncm {

// Host side: the operation's master, made with its From and Gohome points,
// ten engage/retract handles owning no move (kind none) and six transfers of
// departure, end traverse and approach; no clearance list. An operation
// that has a master keeps it (answered again).
HAND_s* create_master(const ZQS::PARAM* operation);
// A clearance list for the master (empty), kept when it has one.
RING_header_s* create_clearance_list(HAND_s* master);
// A clearance-geometry handle appended to the master's list (made when
// absent); without `data` the handle holds none.
HAND_s* add_clearance(HAND_s* master, const CLGEOM_data_s* data);
// A clearance-geometry handle of the master's tree outside its list (the
// point geometry of From or Gohome).
HAND_s* make_clearance(HAND_s* master, const CLGEOM_data_s& data);
// Intermediate traverses inserted before the transfer's end traverse.
RING_node_s* add_traverse(HAND_s* transfer, const NCM_move_data_s& data);
// CAMGEOM_delete_item on a clearance list of a master: the item leaves it
// through the undo log; false (nothing done) for another list or a node not in it.
bool delete_clearance_item(RING_header_s* list, RING_node_s* node);
// Direct access for fixtures (no undo record).
void link(HAND_s* handle, HAND_s* from, int status);
// How many handles and move nodes the operation's tree holds.
int tree_size(const ZQS::PARAM* operation);

}  // namespace host::ncm

// ---- Engage/retract handles outside an operation's tree ---------------------------------------
// Milling geometry items and the dialog that edits them keep engage/retract
// handles of their own, made in a pool: each is the master of itself, owns
// empty data (kind none) until linked or duplicated, and is not in the undo
// log. An owner (kept for the record) says who made it.
struct CMEM_pool_s;
// A new handle of an engage/retract code (2110-2250) in the pool; null for
// another code or a null pool.
HAND_s* ENGRET_create_in_pool(CMEM_pool_s* pool, int code, const void* owner);
// Deletes a handle made in a pool (its memory goes with the pool); the
// handle must not be used again. Nothing for null.
void ENGRET_delete_in_pool(HAND_s* handle);
// Makes the handle a duplicate of `from`: the same status, link and move
// data. 0 (nothing changed) for a handle or source that is no engage/retract.
int ENGRET_set_duplicate(HAND_s* handle, const HAND_s* from);
// Links a handle made in a pool to a handle of an operation's tree: it takes
// its data from `from`, with the status of a link to that case (a local
// handle 240, reposition 250, check 230, initial or final 220). 0 (nothing
// changed) for handles that are no engage/retracts, an engage linked to a
// retract, or a link that would close a ring.
int ENGRET_set_bastard(HAND_s* handle, HAND_s* from);
// The kind of move (ENGRET_kind_t) the handle's data master holds; 0 for null.
int ENGRET_ask_master_method(const HAND_s* handle);

namespace host::ncm {
// How many handles made in pools are alive (made and not deleted).
int pooled_handles();
}  // namespace host::ncm
