// Feed rates and speeds of the CAM core: the feed-rate record of a parameter
// object with its load and write-back, the feed indexes (labels, cut and
// non-cut groups, active feeds), the spindle-speed and cut-feed formulas,
// the feeds and speeds library searched by part material, tool material and
// cut method, the set-machining-data operation, and the facts of operations
// these need (type, tool, the operation a machining element stands for, and
// old-style operation data).
#pragma once

#include <string>

#include "host/cam/param.hpp"

// Feed indexes 0 to 10; index 5 is the cut feed.
constexpr int PARAM_kFeedCount = 11;
constexpr int PARAM_kCutFeed = 5;
// Feeds that may be derived from the cut feed, in the order of the record's percentages.
constexpr int PARAM_kPercentageCount = 7;
inline constexpr int PARAM_kPercentageFeeds[PARAM_kPercentageCount] = {2, 3, 1, 4, 7, 8, 9};
constexpr int PARAM_kFeedTextSize = 133;  // 132 characters and the end

// Attributes of the speeds.
constexpr int PARAM_ATT_TOOL_DIAMETER = 1000;
constexpr int PARAM_ATT_FLUTES = 1017;
constexpr int PARAM_ATT_TOOL_MATERIAL = 1018;
constexpr int PARAM_ATT_SURFACE_SPEED = 4003;
constexpr int PARAM_ATT_FEED_PER_TOOTH = 4004;
constexpr int PARAM_ATT_SPINDLE_SPEED = 4005;
constexpr int PARAM_ATT_SPINDLE_MODE = 4006;
constexpr int PARAM_ATT_SPINDLE_DIRECTION = 4007;
constexpr int PARAM_ATT_SPINDLE_MODE_SET = 4008;  // 1 once the output mode was given its start value
constexpr int PARAM_ATT_SPINDLE_SWITCH = 4009;
constexpr int PARAM_ATT_RANGE_STATUS = 4010;
constexpr int PARAM_ATT_RANGE_TEXT = 4011;
constexpr int PARAM_ATT_TEXT_STATUS = 4012;
constexpr int PARAM_ATT_TEXT = 4013;
constexpr int PARAM_ATT_CUT_UNIT = 4014;
constexpr int PARAM_ATT_NON_CUT_UNIT = 4015;
constexpr int PARAM_ATT_PART_MATERIAL = 4000;  // tag of a part-material object; its name is the material
constexpr int PARAM_ATT_CUT_METHOD = 4017;
constexpr int PARAM_ATT_OPERATION_TYPE = 4018;
constexpr int PARAM_ATT_TOOL = 4019;
constexpr int PARAM_ATT_REPRESENTED_OPERATION = 4020;
constexpr int PARAM_ATT_FIRST_PERCENTAGE = 4071;  // then one per derived feed
// Spindle speeds of turning (added to the catalogue by the feed record:
// host::cam::define_turning_attributes).
constexpr int PARAM_ATT_ENGAGE_SPEED_STATUS = 4021;
constexpr int PARAM_ATT_ENGAGE_SPEED = 4022;
constexpr int PARAM_ATT_PRESET_RPM_STATUS = 4031;
constexpr int PARAM_ATT_PRESET_RPM = 4032;
constexpr int PARAM_ATT_MAX_RPM_STATUS = 4033;
constexpr int PARAM_ATT_MAX_RPM = 4034;
constexpr int PARAM_ATT_AUTO_DIRECTION = 4035;
// Limits of turning approach and acceleration moves, and the last pass.
constexpr int PARAM_ATT_MAX_LENGTH_STATUS = 2708;
constexpr int PARAM_ATT_MAX_LENGTH = 2709;
constexpr int PARAM_ATT_APPLY_LAST_PASS = 2710;
constexpr int PARAM_ATT_MIN_LENGTH_STATUS = 2715;
constexpr int PARAM_ATT_MIN_LENGTH = 2716;

enum PARAM_feed_unit_t : int {
  PARAM_FEED_UNIT_NONE = 0,
  PARAM_FEED_UNIT_PER_MINUTE = 1,
  PARAM_FEED_UNIT_PER_REV = 2,
};

// A feed as the core passes one by value: the value and its unit
// (PARAM_feed_unit_t: 0 none, 1 per minute, 2 per revolution).
struct FEED_content_s {
  double value = 0.0;
  int unit = PARAM_FEED_UNIT_NONE;
};

enum PARAM_spindle_mode_t : int {
  PARAM_SPINDLE_MODE_RPM = 0,
  PARAM_SPINDLE_MODE_SFM = 1,
  PARAM_SPINDLE_MODE_SMM = 2,
  PARAM_SPINDLE_MODE_NONE = 3,
};

enum PARAM_spindle_direction_t : int {
  PARAM_SPINDLE_DIRECTION_NONE = 0,
  PARAM_SPINDLE_DIRECTION_CLW = 1,
  PARAM_SPINDLE_DIRECTION_CCLW = 2,
};

// The feed rates and speeds of one object.
struct PARAM_feedrate_opts_s {
  ZQS::PARAM* param = nullptr;
  double feeds[PARAM_kFeedCount] = {};
  int units[PARAM_kFeedCount] = {};
  int attributes[PARAM_kFeedCount] = {};
  int active = 0;  // bit i: feed index i is active
  int cut_unit = PARAM_FEED_UNIT_PER_MINUTE;
  int non_cut_unit = PARAM_FEED_UNIT_PER_MINUTE;
  double surface_speed = 0.0;
  double feed_per_tooth = 0.0;
  int percentages[PARAM_kPercentageCount] = {};  // of the cut feed; 0: not derived
  double spindle_speed = 0.0;
  int output_mode = PARAM_SPINDLE_MODE_RPM;
  int direction = PARAM_SPINDLE_DIRECTION_CLW;
  int spindle_switch = 0;
  int range_status = 0;
  char range_text[PARAM_kFeedTextSize] = {};
  int text_status = 0;
  char text[PARAM_kFeedTextSize] = {};
  int preset_rpm_switch = 0;  // a preset spindle speed for the start of a constant surface speed
  double preset_rpm = 0.0;
  int max_rpm_switch = 0;  // the spindle speed limit of a constant surface speed
  double max_rpm = 0.0;
};

// Fills the record from the object's attributes.
void PARAM_ask_feedrate_opts(ZQS::PARAM* param, PARAM_feedrate_opts_s* opts);
// Writes the record into its object. A value equal to the one the object has
// already is not written, so that an inherited value stays inherited.
void PARAM_set_feedrate_opts(const PARAM_feedrate_opts_s* opts);

// Feed indexes of turning: 0 to 10 are the general feeds of the record
// above; 11 to 42 are turning's own (rough, cleanup, finish and profile,
// ramp feeds) and live in the turning feed options. 13, 15, 36 and 38 are
// lengths (unit 0 a length, 1 a percentage of the tool's), not feeds.
constexpr int PARAM_kTurnFeedCount = 43;
constexpr int PARAM_kFirstTurnFeed = 11;
bool PARAM_is_feed_index_of_turn(int feed);  // 11 to 42
// The label of a feed index 0 to 42; "" outside.
const char* PARAM_ask_label_of_feed_index(int feed);
enum PARAM_feedrate_type_t : int {
  PARAM_FEEDRATE_CUT = 0,
  PARAM_FEEDRATE_NON_CUT = 1,
  PARAM_FEEDRATE_LENGTH = 2,  // a length or percentage: neither unit group sets it
};
// The feed index's type; -1 outside 0 to 42.
int PARAM_ask_feedrate_type_of_feed_index(int feed);
// The attribute of a turning feed index's value (4100 + index); -1 for the others.
int PARAM_ask_turn_feed_attribute(int feed);

// The turning feed options of an operation, loaded for the classic turning
// feeds dialog and unloaded after it (written back only when asked). The
// general options hold feeds 0 to 10; `values`, `units` and `attributes`
// hold the turning feeds (PARAM_is_feed_index_of_turn), their slots 0 to 10
// being the turning options' own, loaded as 0 and never stored.
struct PARAM_turn_feedrate_opts_s {
  PARAM_feedrate_opts_s feeds;
  double values[PARAM_kTurnFeedCount] = {};
  int units[PARAM_kTurnFeedCount] = {};
  int attributes[PARAM_kTurnFeedCount] = {};
  int engage_speed_switch = 0;  // 4021, 4022
  double engage_speed = 0.0;
  int auto_direction = 0;  // 4035: the spindle direction follows the tool
  int max_length_switch = 0;  // 2708, 2709
  double max_length = 0.0;
  int min_length_switch = 0;  // 2715, 2716
  double min_length = 0.0;
  int apply_last_pass = 0;  // 2710
  bool loaded = false;
};
void PARAM_turn_load_feedrate_opts(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts);
void PARAM_turn_unload_feedrate_opts(PARAM_turn_feedrate_opts_s* opts, bool store);

// Feed indexes.
const char* PARAM_ask_feed_label(int feed);  // empty outside 0-10
bool PARAM_feed_is_active(int active, int feed);
bool PARAM_feed_is_cut(int feed);      // 1, 2, 3, 4, 5, 8, 10
bool PARAM_feed_is_non_cut(int feed);  // 0, 6, 7, 9
// The attribute holding a feed index's feed value (rate, unit and colour):
// 9 to 19, the cut feed 17, the side-cut feed 9; -1 outside 0-10.
int PARAM_ask_feed_attribute(int feed);
int PARAM_ask_feed_of_attribute(int attribute);  // the feed index; -1 for another attribute
// The feeds an object of its class uses.
int PARAM_ask_active_feeds(const ZQS::PARAM* param);

// The spindle direction a turning operation takes when it is automatic:
// counter-clockwise while its tool's current tracking point lies on the left
// of the insert, clockwise otherwise; none without a tool.
int TOPR_eval_auto_spindle_direction(const ZQS::PARAM* operation);

// Spindle speed (rpm) from surface speed and tool diameter, in the work
// part's units: S*1000/(pi*D) metric, S*12/(pi*D) inches; 0 without a diameter.
double CAM_ask_spindle_speed(double surface_speed, double diameter);
// Cut feed from feed per tooth, flutes and spindle speed: F*Z*N per minute
// (and for feeds without a unit), F*Z per revolution.
double CAM_ask_cut_feed_rate(double feed_per_tooth, int flutes, double spindle_speed, int unit);
// The CAM core's spellings of the two formulas.
inline double PARAM_compute_spindle_speed(double surface_speed, double diameter) {
  return CAM_ask_spindle_speed(surface_speed, diameter);
}
inline double PARAM_compute_cut_feed_rate(double feed_per_tooth, int flutes, double spindle_speed, int unit) {
  return CAM_ask_cut_feed_rate(feed_per_tooth, flutes, spindle_speed, unit);
}

// Operations.
bool CAM_is_operation(const ZQS::PARAM* object);
int OPR_ask_type(const ZQS::PARAM* operation);
// The name of an operation type as the CAM core lists it: the name the host
// gave the type, else "Operation Type <number>".
std::string OPR_ask_type_name(int type);
void OPR_set_type_name(int type, std::string name);  // host side
ZQS::PARAM* OPR_ask_tool(const ZQS::PARAM* operation);
// The operation a machining-element operation stands for; null when none.
ZQS::PARAM* MEOP_ask_operation(const ZQS::PARAM* meop);
// Whether the object's class has the attribute at all (its state is not
// PARAM_STATE_NOT_DEFINED).
bool PARAM_ask_att_defined(const ZQS::PARAM* object, int index);

// Where an object's value of a tool attribute (diameter, flutes) comes from.
enum PARAM_tool_value_state_t : int {
  PARAM_TOOL_VALUE_OF_TOOL = 0,    // the object holds none: its tool's value applies
  PARAM_TOOL_VALUE_OWN = 1,        // the object holds the value
  PARAM_TOOL_VALUE_UNDEFINED = 2,  // the object's class has no such attribute
};
PARAM_tool_value_state_t PARAM_ask_tool_value_state(const ZQS::PARAM* object, int index);
// The flute count of an object: its own, else its tool's, else 0.
int PARAM_ask_flute_count(const ZQS::PARAM* object);

// Old-style operations keep their operation data apart; it is loaded on demand.
constexpr int OLDOPR_kTypeSequence = 450;  // a sequence of old-style motions
struct OLDOPR_data_s {
  int cut_moves = 1;  // the operation makes cutting moves of its own
};
bool OLDOPR_is_loaded(const ZQS::PARAM* operation);
void OLDOPR_load(ZQS::PARAM* operation);
void OLDOPR_unload(ZQS::PARAM* operation);
// The loaded data; null when the operation's data is not loaded.
const OLDOPR_data_s* OLDOPR_ask_data(const ZQS::PARAM* operation);

// The feeds and speeds library.
enum CAM_FEEDS_result_t : int {
  CAM_FEEDS_RETRIEVED = 0,
  CAM_FEEDS_NO_LIBRARY = 1,
  CAM_FEEDS_NO_PART_MATERIAL = 2,
  CAM_FEEDS_NO_TOOL_MATERIAL = 3,
  CAM_FEEDS_NO_CUT_METHOD = 4,
  CAM_FEEDS_NO_MATCH = 5,
};
// The name of the part-material object in the object's attribute 4000; ""
// when it holds none.
std::string CAM_ask_part_material_name(const ZQS::PARAM* object);
// Looks the operation's part material, tool material and cut method up and,
// when an entry matches, sets the record's surface speed, feed per tooth,
// spindle speed and the feeds 5 (cut), 2 (engage) and 3 (first cut).
int CAM_FEEDS_retrieve(ZQS::PARAM* operation, PARAM_feedrate_opts_s* opts);
// The operation's own set-machining-data: its speeds and feeds from the
// library. 0 when done, else the library's result; the operation is left
// as it was on failure.
int OPR_set_machining_data(ZQS::PARAM* operation);
// Reports a failed set-machining-data in an error dialog.
void CAM_report_machining_data_error(int code);

// The machining-data library record of an object, for its library
// interpreter. The record is the session's machining-data library's
// (ZID_arssion_ask_data_library) whose part material, tool material and
// cut method are those of the object: its part material's name (attribute
// 4000), its tool's material (1018) and its cut method (4017), each named in
// the part-material, tool-material and cut-method libraries. Its values
// become the interpreter's variables, each set to the record's text as it
// is (no text is evaluated): "surface_speed" and "feed_per_tooth" (the
// millimetre or inch column by the work part's units), and the percentages
// "engage_percent", "first_cut_percent", "retract_percent",
// "approach_percent", "stepover_percent", "return_percent",
// "departure_percent", "accelerate_percent", "decelerate_percent" and
// "profile_percent". A value the record lacks (no such column, or empty)
// leaves its variable unset. Raises host::Error: CAM_MACH_DATA_kNoMatch
// when no record matches, LIB_kNoDatabase when the session has no such
// library, or the library's own reading error.
class ZID_arssion;
class ZAD_TCL;
inline constexpr int CAM_MACH_DATA_kNoMatch = 1740011;
void CAM_MACH_DATA_load_record(const ZID_arssion* session, ZAD_TCL* interpreter, const ZQS::PARAM* object);

namespace host::cam {

struct FeedsLibraryRow {
  std::string part_material;
  std::string tool_material;
  std::string cut_method;
  double surface_speed = 0.0;
  double feed_per_tooth = 0.0;
  int engage_percent = 100;
  int first_cut_percent = 100;
};
// Host side: rows of the library (a library with rows is loaded).
void add_feeds_library_row(const FeedsLibraryRow& row);
// Host side: gives the object the work part's material object of that name
// (made when the part has none yet) in attribute 4000; "" clears it.
void set_part_material(ZQS::PARAM* object, const std::string& name);
// The work part's material object of that name, made when the part has none
// yet (answered by the part-material library's retrieve too).
ZQS::PARAM* part_material_object(const std::string& name);
// Host side: old-style operation data and how often it was loaded.
void set_oldopr_data(const ZQS::PARAM* operation, const OLDOPR_data_s& data);
int oldopr_load_count(const ZQS::PARAM* operation);
// Host side: how often turning feed options were loaded, and unloaded with
// their values stored.
int turn_feed_load_count();
int turn_feed_store_count();
// The turning feed options read from and written into their object as the
// load and unload above do, without counting (the builder's own access).
void read_turn_feedrate_opts(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts);
// The turning attributes 2708-2716 and 4021-4035 join the catalogue when
// the feed record is first used (host side: a test may add them sooner).
void define_turning_attributes();
void write_turn_feedrate_opts(const PARAM_turn_feedrate_opts_s& opts);

}  // namespace host::cam
