// Wire-EDM operations of the CAM core (class WEOP and its subclasses
// WEDM_ext, WEDM_int, WEDM_nocore and WEDM_open; their method class is
// WEDM_mthd): the operation's values the wire-EDM dialogs read and write.
//
// Every value is a parameter attribute of the operation, so it inherits
// from the operation's groups like any attribute, and every write is
// recorded in the undo log. A query of an object that is no wire-EDM
// operation answers the value's default (cut type -1); a write to one
// changes nothing.
//
// Attributes (indexes): real 901 lower plane, 902 upper plane, 903 wire
// diameter, 914 overlap distance, 915 backburn distance, 916 cutoff
// distance, 922 cutoff stock, 923 no-core stock, 345 Z-depth offset, 1000
// the wire diameter of the second item; int 905 cutoff flag, 906 backburn
// flag, 907 rough-pass flag, 908 cut direction (0 alternate, 1 clockwise,
// 2 counter-clockwise), 913 overlap flag, 930 rough passes, 931 finish
// passes, 951 ordering rule, 964 multiple cutoff/backburn flag, 966 pass
// order, 4390 axis type; the avoidance points' statuses, points and wire
// axes (27/1205/1215 from, 47/1203/958 thread hole, 32/1204/959 retract,
// 34/1206/1216 go home, 935/952 lead in, 936/953 lead out).
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param_fwd.hpp"

struct CMEM_pool_s;

inline constexpr int WEOP_ATT_LOWER_PLANE = 901;
inline constexpr int WEOP_ATT_UPPER_PLANE = 902;
inline constexpr int WEOP_ATT_WIRE_DIAMETER = 903;
inline constexpr int WEOP_ATT_CUTOFF_FLAG = 905;
inline constexpr int WEOP_ATT_BACKBURN_FLAG = 906;
inline constexpr int WEOP_ATT_ROUGHPASS_FLAG = 907;
inline constexpr int WEOP_ATT_CUT_DIRECTION = 908;
inline constexpr int WEOP_ATT_OVERLAP_FLAG = 913;
inline constexpr int WEOP_ATT_OVERLAP_DISTANCE = 914;
inline constexpr int WEOP_ATT_BACKBURN_DISTANCE = 915;
inline constexpr int WEOP_ATT_CUTOFF_DISTANCE = 916;
inline constexpr int WEOP_ATT_CUTOFF_STOCK = 922;
inline constexpr int WEOP_ATT_NOCORE_STOCK = 923;
inline constexpr int WEOP_ATT_ROUGH_PASSES = 930;
inline constexpr int WEOP_ATT_FINISH_PASSES = 931;
inline constexpr int WEOP_ATT_ORDERING_RULE = 951;
inline constexpr int WEOP_ATT_MULTIPLE_PASSES = 964;
inline constexpr int WEOP_ATT_PASS_ORDER = 966;
inline constexpr int WEOP_ATT_Z_DEPTH_OFFSET = 345;
inline constexpr int WEOP_ATT_WIRE_DIAMETER_2 = 1000;
inline constexpr int WEOP_ATT_AXIS_TYPE = 4390;

// Whether the object is a wire-EDM operation (WEOP or a subclass).
bool WEOP_is_wire_edm(const ZQS::PARAM* object);

// The cut type, 0 to 3 (-1 for another object). It is the operation's kind,
// given when the core makes it, not a value the dialogs edit.
int WEOP__ask_cut_type(const ZQS::PARAM* operation);
// The axis type of the operation's boundaries: 2 boundaries from curves, 3
// lower curves with a derived upper boundary, 4 side faces (2 when the
// operation does not define it).
int WEOP__ask_axis_type(const ZQS::PARAM* operation);
// Sets 2, 3 or 4; false (nothing kept) for any other value or object.
bool WEOP__set_axis_type(ZQS::PARAM* operation, int axis_type);

// Flags (0 off, 1 on).
int WEOP__ask_cutoff_flag(const ZQS::PARAM* operation);
void WEOP__set_cutoff_flag(ZQS::PARAM* operation, int flag);
int WEOP__ask_backburn_flag(const ZQS::PARAM* operation);
void WEOP__set_backburn_flag(ZQS::PARAM* operation, int flag);
int WEOP__ask_roughpass_flag(const ZQS::PARAM* operation);
void WEOP__set_roughpass_flag(ZQS::PARAM* operation, int flag);
int WEOP__ask_overlap_flag(const ZQS::PARAM* operation);
void WEOP__set_overlap_flag(ZQS::PARAM* operation, int flag);
// Cut direction: 0 alternate, 1 clockwise, 2 counter-clockwise.
int WEOP__ask_cut_direction(const ZQS::PARAM* operation);
void WEOP__set_cut_direction(ZQS::PARAM* operation, int direction);

// Lengths in part units.
double WEOP__ask_lower_plane(const ZQS::PARAM* operation);
void WEOP__set_lower_plane(ZQS::PARAM* operation, double value);
double WEOP__ask_upper_plane(const ZQS::PARAM* operation);
void WEOP__set_upper_plane(ZQS::PARAM* operation, double value);
double WEOP__ask_backburn_distance(const ZQS::PARAM* operation);
void WEOP__set_backburn_distance(ZQS::PARAM* operation, double value);
double WEOP__ask_cutoff_distance(const ZQS::PARAM* operation);
void WEOP__set_cutoff_distance(ZQS::PARAM* operation, double value);
double WEOP__ask_cutoff_stock(const ZQS::PARAM* operation);
void WEOP__set_cutoff_stock(ZQS::PARAM* operation, double value);
double WEOP__ask_nocore_stock(const ZQS::PARAM* operation);
void WEOP__set_nocore_stock(ZQS::PARAM* operation, double value);
double WEOP__ask_overlap_distance(const ZQS::PARAM* operation);
void WEOP__set_overlap_distance(ZQS::PARAM* operation, double value);

// Pass counts.
int WEOP__ask_finish_passes(const ZQS::PARAM* operation);
void WEOP__set_finish_passes(ZQS::PARAM* operation, int count);
int WEOP__ask_rough_passes(const ZQS::PARAM* operation);
void WEOP__set_rough_passes(ZQS::PARAM* operation, int count);

// The parameter object's update request: the core brings the object's
// derived data up to date. The host counts the requests per object.
void PARAM_request_update(ZQS::PARAM* object);

// ---- the wire-EDM feature --------------------------------------------------------------------
// A feature holds the operation's lower and upper boundary rings in a
// geometry pool of its own; the operation offers ZQS::Cam::IWedmFeatureGeom
// through which a feature is attached to it and detached again.
struct RING_header_s;
struct WEOP_feature_s {
  CMEM_pool_s* geometry_pool = nullptr;
  std::uint32_t tag = 0;
  // What the geometry store writes (host/cam/wire_edm_feature.hpp), in
  // order: the boundary list of axis types 2 and 3, the list of axis type
  // 4, the ring of first (lower) boundaries and the ring of second (upper)
  // boundaries; null until read or stored. Lists and rings are not owned.
  RING_header_s* list = nullptr;
  RING_header_s* fbnd_list = nullptr;
  RING_header_s* lower = nullptr;
  RING_header_s* upper = nullptr;
  // The side edges of the wire-frame processing (null: reset).
  std::vector<std::uint32_t>* side_edges = nullptr;
  // A pool a selection dialog made its face-boundary list and boundary in,
  // handed to the feature (WEOP_feature_keep_pool): freed with the feature's
  // geometry pool, when nothing the feature stored can refer into it.
  CMEM_pool_s* kept_pool = nullptr;
};
// A new feature with its geometry pool; WEOP_delete_feature deletes the
// pool (when not deleted already) and the feature.
WEOP_feature_s* WEOP_create_feature();
void WEOP_delete_feature(WEOP_feature_s* feature);
// Deletes the feature's geometry pool (the feature stays).
void WEOP_delete_feature_geometry_pool(WEOP_feature_s* feature);

namespace ZQS::Cam {
class IWedmFeatureGeom {
 public:
  // Attaches the feature (null detaches); one at a time.
  void SetFeature(WEOP_feature_s* feature) { feature_ = feature; }
  WEOP_feature_s* AskFeature() const { return feature_; }

 private:
  WEOP_feature_s* feature_ = nullptr;
};
// The interface of a wire-EDM operation; null for any other object.
IWedmFeatureGeom* AskWedmFeatureGeom(const ZQS::PARAM* object);
}  // namespace ZQS::Cam

struct RING_header_s;
// Reads the operation's boundaries (its part boundaries) into a boundary
// list made by GM_create_list; answers how many it added.
int WE_new_read_geom_to_list(ZQS::PARAM* operation, RING_header_s* list);

namespace host::cam {
// Host side: update requests the object was sent.
int wedm_update_requests(const ZQS::PARAM* object);
// Features that exist now (made and not deleted).
int wedm_live_features();
}  // namespace host::cam
