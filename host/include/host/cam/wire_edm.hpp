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

#include "host/cam/object_ids.hpp"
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

// ---- values of the wire-EDM sub-dialogs -------------------------------------------------------
// Lead in and lead out, corners, cutter compensation and machine control are
// parameter attributes of the operation like the values above (written with
// undo, inherited from the groups). Lengths are in part units, angles in
// degrees. The host numbers these attributes 99xx.
inline constexpr int WEOP_ATT_LEADIN_TYPE = 9901;  // 0 direct, 1 angular, 2 circular
inline constexpr int WEOP_ATT_LEADIN_DISTANCE = 9902;
inline constexpr int WEOP_ATT_LEADIN_CUTCOM = 9903;
inline constexpr int WEOP_ATT_LEADIN_CUTCOM_ANGLE = 9904;
inline constexpr int WEOP_ATT_LEADIN_ANGLE = 9905;
inline constexpr int WEOP_ATT_LEADIN_RADIUS = 9906;
inline constexpr int WEOP_ATT_LEADIN_CIR_ANGLE = 9907;
inline constexpr int WEOP_ATT_LEADOUT_TYPE = 9911;
inline constexpr int WEOP_ATT_LEADOUT_DISTANCE = 9912;
inline constexpr int WEOP_ATT_LEADOUT_CUTCOM = 9913;
inline constexpr int WEOP_ATT_LEADOUT_CUTCOM_ANGLE = 9914;
inline constexpr int WEOP_ATT_LEADOUT_ANGLE = 9915;
inline constexpr int WEOP_ATT_LEADOUT_RADIUS = 9916;
inline constexpr int WEOP_ATT_LEADOUT_CIR_ANGLE = 9917;
inline constexpr int WEOP_ATT_LEADOUT_SAMEAS_LEADIN = 9918;
inline constexpr int WEOP_ATT_NON_TILT_LEADIN = 9919;
inline constexpr int WEOP_ATT_CORNER_CONTROL_MODE = 9921;  // 1 add arcs, 2 extend tangent, 3 English D loop
inline constexpr int WEOP_ATT_LOOP_RADIUS = 9922;
inline constexpr int WEOP_ATT_MINLOOP_ANGLE = 9923;
inline constexpr int WEOP_ATT_MAXLOOP_ANGLE = 9924;
inline constexpr int WEOP_ATT_FILLET_RADIUS = 9925;
inline constexpr int WEOP_ATT_MIN_CORNER_ANGLE = 9926;
inline constexpr int WEOP_ATT_MAX_CORNER_ANGLE = 9927;  // 0: never set
inline constexpr int WEOP_ATT_DO_FILLETING = 9928;
inline constexpr int WEOP_ATT_CUTCOM_ON_POS = 9931;   // 0 before, 1 after the lead in
inline constexpr int WEOP_ATT_CUTCOM_OFF = 9932;      // output the cutcom-off command
inline constexpr int WEOP_ATT_CUTCOM_OFF_POS = 9933;  // 0 before, 1 after the lead out
inline constexpr int WEOP_ATT_ARC_SUPPORT = 9941;
inline constexpr int WEOP_ATT_APPROACH_WITH_WIRE = 9942;
inline constexpr int WEOP_ATT_DEPART_WITH_WIRE = 9943;
// Attributes the dialogs read by number: cutter compensation (230 status,
// 1041 register, 1108 output register), stepover (270 type, 272 distance,
// 273 percentage, 274 the 29 step sizes and 275 the 29 pass counts of the
// variable stepover table), the stop distance (917) and the smooth lead
// in/out distances (972, 973).
inline constexpr int WEOP_ATT_CUTCOM = 230;
inline constexpr int WEOP_ATT_STEPOVER_TYPE = 270;
inline constexpr int WEOP_ATT_STEPOVER_DISTANCE = 272;
inline constexpr int WEOP_ATT_STEPOVER_PERCENT = 273;
inline constexpr int WEOP_ATT_STEPOVER_SIZES = 274;
inline constexpr int WEOP_ATT_STEPOVER_PASSES = 275;
inline constexpr int WEOP_kStepoverRows = 29;
inline constexpr int WEOP_ATT_STOP_DISTANCE = 917;
inline constexpr int WEOP_ATT_SMOOTH_LEADIN_DISTANCE = 972;
inline constexpr int WEOP_ATT_SMOOTH_LEADOUT_DISTANCE = 973;
inline constexpr int WEOP_ATT_CUTCOM_REGISTER = 1041;
inline constexpr int WEOP_ATT_OUTPUT_REGISTER = 1108;

// Lead in and lead out.
int WEOP__ask_leadin_type(const ZQS::PARAM* operation);
void WEOP__set_leadin_type(ZQS::PARAM* operation, int type);
double WEOP__ask_leadin_distance(const ZQS::PARAM* operation);
void WEOP__set_leadin_distance(ZQS::PARAM* operation, double value);
double WEOP__ask_leadin_cutcom(const ZQS::PARAM* operation);
void WEOP__set_leadin_cutcom(ZQS::PARAM* operation, double value);
double WEOP__ask_leadin_cutcom_angle(const ZQS::PARAM* operation);
void WEOP__set_leadin_cutcom_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_leadin_angle(const ZQS::PARAM* operation);
void WEOP__set_leadin_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_leadin_radius(const ZQS::PARAM* operation);
void WEOP__set_leadin_radius(ZQS::PARAM* operation, double value);
double WEOP__ask_leadin_cir_angle(const ZQS::PARAM* operation);
void WEOP__set_leadin_cir_angle(ZQS::PARAM* operation, double value);
int WEOP__ask_leadout_type(const ZQS::PARAM* operation);
void WEOP__set_leadout_type(ZQS::PARAM* operation, int type);
double WEOP__ask_leadout_distance(const ZQS::PARAM* operation);
void WEOP__set_leadout_distance(ZQS::PARAM* operation, double value);
double WEOP__ask_leadout_cutcom(const ZQS::PARAM* operation);
void WEOP__set_leadout_cutcom(ZQS::PARAM* operation, double value);
double WEOP__ask_leadout_cutcom_angle(const ZQS::PARAM* operation);
void WEOP__set_leadout_cutcom_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_leadout_angle(const ZQS::PARAM* operation);
void WEOP__set_leadout_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_leadout_radius(const ZQS::PARAM* operation);
void WEOP__set_leadout_radius(ZQS::PARAM* operation, double value);
double WEOP__ask_leadout_cir_angle(const ZQS::PARAM* operation);
void WEOP__set_leadout_cir_angle(ZQS::PARAM* operation, double value);
int WEOP__ask_leadout_sameas_leadin(const ZQS::PARAM* operation);
void WEOP__set_leadout_sameas_leadin(ZQS::PARAM* operation, int flag);
int WEOP__ask_non_tilt_leadin(const ZQS::PARAM* operation);
void WEOP__set_non_tilt_leadin(ZQS::PARAM* operation, bool on);

// Corners: the convex corner mode (1 to 3; the dialogs show mode - 1), the
// English D loop and the fillets.
int WEOP__ask_corner_control_mode(const ZQS::PARAM* operation);
void WEOP__set_corner_control_mode(ZQS::PARAM* operation, int mode);
double WEOP__ask_loop_radius(const ZQS::PARAM* operation);
void WEOP__set_loop_radius(ZQS::PARAM* operation, double value);
double WEOP__ask_minloop_angle(const ZQS::PARAM* operation);
void WEOP__set_minloop_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_maxloop_angle(const ZQS::PARAM* operation);
void WEOP__set_maxloop_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_fillet_radius(const ZQS::PARAM* operation);
void WEOP__set_fillet_radius(ZQS::PARAM* operation, double value);
double WEOP__ask_min_corner_angle(const ZQS::PARAM* operation);
void WEOP__set_min_corner_angle(ZQS::PARAM* operation, double value);
double WEOP__ask_max_corner_angle(const ZQS::PARAM* operation);
void WEOP__set_max_corner_angle(ZQS::PARAM* operation, double value);
int WEOP__ask_do_filleting(const ZQS::PARAM* operation);
void WEOP__set_do_filleting(ZQS::PARAM* operation, int flag);

// Cutter compensation positions (the status and registers are attributes
// 230, 1041 and 1108).
int WEOP__ask_cutcom_on_pos(const ZQS::PARAM* operation);
void WEOP__set_cutcom_on_pos(ZQS::PARAM* operation, int position);
int WEOP__ask_cutcom_off(const ZQS::PARAM* operation);
void WEOP__set_cutcom_off(ZQS::PARAM* operation, int flag);
int WEOP__ask_cutcom_off_pos(const ZQS::PARAM* operation);
void WEOP__set_cutcom_off_pos(ZQS::PARAM* operation, int position);

// Machine control: arc support (0 none, 1 arcs), approach and departure with
// the wire (flags), and the start and end of path event sets with their
// statuses: the same sets and statuses as OPR_ask_start_of_path & co.
// (host/cam/events.hpp, attributes 114 and 115).
int WEOP__ask_arc_support(const ZQS::PARAM* operation);
void WEOP__set_arc_support(ZQS::PARAM* operation, int support);
int WEOP__ask_approach_with_wire(const ZQS::PARAM* operation);
void WEOP__set_approach_with_wire(ZQS::PARAM* operation, int flag);
int WEOP__ask_depart_with_wire(const ZQS::PARAM* operation);
void WEOP__set_depart_with_wire(ZQS::PARAM* operation, int flag);
std::uint32_t WEOP__ask_start_of_path(const ZQS::PARAM* operation);
std::uint32_t WEOP__ask_end_of_path(const ZQS::PARAM* operation);
int WEOP__ask_post_start_status(const ZQS::PARAM* operation);
int WEOP__ask_post_end_status(const ZQS::PARAM* operation);

// The operation's wire-EDM kind, 0 to 8, which decides how its passes are
// counted: by default its cut type (0 to 3), else what the host set; -1 for
// another object.
int WEOP__ask_wedm_kind(const ZQS::PARAM* operation);
// The number of passes: rough plus finish passes.
int WEOP__ask_num_passes(const ZQS::PARAM* operation);

// Array attributes (274/275 of 29 values, 954/955/963 tags, 956 reals,
// 967/968 ints): the values the operation holds, at most `max` copied into
// `values`; answers how many it holds (0 for another object or attribute
// kind). Setting refuses (false, nothing written) a negative count, another
// object or kind, and more than 29 values for 274 and 275.
int WEOP__ask_real_array(const ZQS::PARAM* operation, int attribute, double* values, int max);
bool WEOP__set_real_array(ZQS::PARAM* operation, int attribute, const double* values, int count);
int WEOP__ask_int_array(const ZQS::PARAM* operation, int attribute, int* values, int max);
bool WEOP__set_int_array(ZQS::PARAM* operation, int attribute, const int* values, int count);
int WEOP__ask_tag_array(const ZQS::PARAM* operation, int attribute, std::uint32_t* values, int max);
bool WEOP__set_tag_array(ZQS::PARAM* operation, int attribute, const std::uint32_t* values, int count);

// ---- feeds of a wire-EDM method (WEDM_mthd) -------------------------------------------------
// The feed rate type (0 no direct control, 1 non cutting control, 2 full
// feed rates) and the output unit (a flag) of the method.
inline constexpr int WEOP_ATT_FEED_MODE = 9951;
inline constexpr int WEOP_ATT_OUTPUT_UNIT = 9952;
// The wire-EDM feeds are the method's feed attributes 9 to 19 (a value and
// a unit word each, host/cam/param.hpp CPARAM_feed_value).
inline constexpr int WEDM_kFirstFeedIndex = 9;
inline constexpr int WEDM_kLastFeedIndex = 19;
int WEOP__ask_feed_mode(const ZQS::PARAM* method);
void WEOP__set_feed_mode(ZQS::PARAM* method, int mode);
int WEOP__ask_output_unit(const ZQS::PARAM* method);
void WEOP__set_output_unit(ZQS::PARAM* method, int unit);
// The method's feed set (0, 338 or 350; 350 unless the host set another).
int PARAM_ask_feed_set(const ZQS::PARAM* method);
// The feed indexes the method reports (all eleven, 9 to 19, unless the host
// set others): at most `max` copied; answers how many.
int PARAM_get_feed_indices(const ZQS::PARAM* method, int* indices, int max);
// Whether the feed set makes the row (0 to 10) of the wire-EDM feed dialog
// active: set 350 every row, set 338 the rows of the non-cutting feeds (0,
// 6, 7, 9), set 0 every row; no row of another set.
bool PARAM_is_feed_index_active(int feed_set, int row);
// A feed's value and unit word; false (0 and 0) for an index outside 9-19
// or another object.
bool PARAM_ask_wedm_feed(const ZQS::PARAM* method, int feed_index, double* value, int* unit);
// Writes a feed's value and unit word, also when they are as they were (the
// method holds its own feed from then on; recorded for undo); false and
// nothing written for an index outside 9-19 or another object.
bool PARAM_map_wedm_feed(ZQS::PARAM* method, double value, int unit, int feed_index);
bool WEDM_is_method(const ZQS::PARAM* object);

namespace ZQS::CamBuilder {
// The builder behind the builder dialog "ZQS::CamUI::FeedsWedm": a copy of
// the method's type, unit and feeds that the dialog edits; Commit writes
// them into the method (only what differs). Made by
// FeedsWedmBuilderFactory::Create; the caller owns it (and logs it for
// deletion with the update that follows the dialog).
class FeedsWedmBuilder : public CamBuilder {
 public:
  explicit FeedsWedmBuilder(PARAM* method);
  ~FeedsWedmBuilder() override;
  FeedsWedmBuilder(const FeedsWedmBuilder&) = delete;
  FeedsWedmBuilder& operator=(const FeedsWedmBuilder&) = delete;
  PARAM* Method() const { return method_; }
  int feed_mode = 0;
  int output_unit = 0;
  double values[WEDM_kLastFeedIndex + 1] = {};
  int units[WEDM_kLastFeedIndex + 1] = {};
  // Writes the edited values into the method; answers 0.
  virtual int Commit();
  int Commits() const { return commits_; }

 private:
  PARAM* method_;
  int commits_ = 0;
};
class FeedsWedmBuilderFactory {
 public:
  // A new builder over the method; null for an object that is no method.
  static FeedsWedmBuilder* Create(PARAM* method);
};
}  // namespace ZQS::CamBuilder

// ---- pass lists: post commands per pass ---------------------------------------------------
// A pass list is a ring of pass records, each a post-command set at the
// start (which 1) or end (which 2) of a pass (1 and up, -1 for all passes)
// with its flag. The operation's list lives in its data object (OPR_ask_data,
// host/cam/events.hpp, the records read by we_ude_retrieve_post); a boundary
// member keeps its own in its wire-EDM data (application data 54).
struct WE_UDE_pass_s {
  int pass = 0;
  int which = 0;  // 1 start, 2 end
  std::uint32_t set = 0;
  int flag = 0;
};
struct RING_header_s;
// The data object's pass list, read into a new ring of `pool`.
RING_header_s* WE_UDE_read_pass_list(CMEM_pool_s* pool, std::uint32_t data);
// A new empty pass list in the pool.
RING_header_s* WE_UDE_create_pass_list(CMEM_pool_s* pool);
// The set of a pass (0 when none is recorded) and its flag (0 when none).
// The second argument is the core's own mode; the host does not use it.
std::uint32_t WE_UDE_ask_pass_post_set(const RING_header_s* list, int mode, int pass, int which);
int WE_UDE_ask_pass_post_set_flag(const RING_header_s* list, int mode, int pass, int which);
// Records the set of a pass (replacing the one recorded) and its flag; a
// new record is made in the list's pool when the pass has none.
void WE_UDE_add_pass_post_set(RING_header_s* list, int mode, int pass, int which, std::uint32_t set);
void WE_UDE_set_pass_post_set_flag(RING_header_s* list, int mode, int pass, int which, int flag);
// Writes the list back as the data object's pass list (replacing it; undone
// by an undo to a mark set before). Records of set 0 are not written.
void WE_UDE_update_pass_list(const RING_header_s* list, std::uint32_t data);

// The wire-EDM data of a boundary member (application data 54 of the
// member's node): its pass list of post commands.
inline constexpr int WE_MEMBER_APP_DATA_KEY = 54;
struct WE_MEMBER_app_data_s {
  RING_header_s* pass_list = nullptr;
};

// The operation memory pool: where the CAM core allocates what an operation
// routine makes (retrieved event copies among them); null by default.
void OPRSetOperationMemoryPool(CMEM_pool_s* pool);
CMEM_pool_s* OPRGetOperationMemoryPool();

// The parameter object's update request: the core brings the object's
// derived data up to date. The host counts the requests per object.
void PARAM_request_update(ZQS::PARAM* object);

// ---- the wire-EDM feature --------------------------------------------------------------------
// A feature holds the operation's lower and upper boundary rings in a
// geometry pool of its own; the operation offers ZQS::Cam::IWedmFeatureGeom
// through which a feature is attached to it and detached again.
struct WEOP_feature_s {
  CMEM_pool_s* geometry_pool = nullptr;
  std::uint32_t tag = 0;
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
// Feed builders made and not deleted yet.
int wedm_live_feed_builders();
// The operation's wire-EDM kind (0 to 8; others refused, false).
bool set_wedm_kind(const ZQS::PARAM* operation, int kind);
// The method's feed set and the feed indexes it reports.
void set_wedm_feed_set(const ZQS::PARAM* method, int feed_set);
void set_wedm_feed_indices(const ZQS::PARAM* method, std::vector<int> indices);
}  // namespace host::cam
