/*
 * Moves feeds, speeds and spindle settings between an object's attributes and plain records that a
 * caller can edit and store back. Setting machining data reads such a record, finds the first
 * library row for the part material, tool material and cut method, computes the spindle speed and
 * feeds from it and writes the record back. Turning wraps the common record with its own feed
 * indexes and limits, whose attributes must be defined before they are asked. Library rows, part
 * materials and old-style operation data share a slot of the host context. A separate path copies
 * a matching database record into interpreter variables.
 */
#include "host/cam/feeds.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/cam/operation.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"

namespace {

// The attribute of each feed index's feed value (rate, unit and colour): the
// one table of the feed-rate record and of the path colours.
constexpr int kFeedAttributes[PARAM_kFeedCount] = {10, 11, 12, 13, 14, 17, 15, 16, 9, 18, 19};
constexpr double kMillimetresPerMetre = 1000.0;
constexpr double kInchesPerFoot = 12.0;
constexpr double kPercent = 0.01;
// One bit per feed index: with eleven feeds this is 2047, bits 0 to 10.
constexpr int kAllFeeds = (1 << PARAM_kFeedCount) - 1;

// Indexed by feed, in the same order as kFeedAttributes; a change to one table has to be made in
// the other.
constexpr const char* kFeedLabels[PARAM_kFeedCount] = {
    "Rapid", "Approach", "Engage", "First Cut", "Stepover", "Cut",
    "Traversal", "Retract", "Side Cut", "Return", "Departure",
};

// Feeds of the generic-motion operation: rapid, engage, cut and retract.
constexpr int kGenericMotionFeeds = (1 << 0) | (1 << 2) | (1 << PARAM_kCutFeed) | (1 << 7);
// Old-style operations know no departure feed.
constexpr int kOldStyleFeeds = kAllFeeds & ~(1 << 10);

constexpr const char* kMachiningDataTitle = "Set Machining Data";

struct FeedsState {
  std::vector<host::cam::FeedsLibraryRow> library;
  // Owns the material objects. Operations refer to them by tag only, so an object must stay here
  // as long as a tag may be resolved.
  std::map<std::string, std::unique_ptr<ZQS::PARAM>> part_materials;  // of the work part, by name
  // Data, loaded mark and load count are kept apart: data can be set before a load, and an unload
  // removes only the mark.
  std::map<ZQS::Tag, OLDOPR_data_s> oldopr_data;
  std::set<ZQS::Tag> oldopr_loaded;
  std::map<ZQS::Tag, int> oldopr_loads;
};

FeedsState& feeds_state() { return host::context().slot<FeedsState>(); }

ZQS::Tag tag_of(const ZQS::PARAM* object) { return object ? object->GetTag() : 0; }

// Tag 0 stands for no object. An object that is not a PARAM also gives null, through the dynamic
// cast.
ZQS::PARAM* param_of_tag(ZQS::Tag tag) {
  return tag ? dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag)) : nullptr;
}

// Null when the attribute holds no subobject or one that isn't a feed value. The object itself
// must not be null.
std::shared_ptr<ZQS::CPARAM_feed_value> feed_of(const ZQS::PARAM* object, int attribute) {
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object->ask_subobject(attribute));
}

// Reads a real from the object itself or from its tool, as PARAM_ask_tool_value_state decides. An
// undefined value or a missing tool reads as 0.0, which CAM_ask_spindle_speed in turn answers with
// speed 0.
double tool_value(const ZQS::PARAM* object, int index) {
  switch (PARAM_ask_tool_value_state(object, index)) {
    case PARAM_TOOL_VALUE_OWN: return object->ask_real(index);
    case PARAM_TOOL_VALUE_OF_TOOL: {
      const ZQS::PARAM* tool = OPR_ask_tool(object);
      return tool ? tool->ask_real(index) : 0.0;
    }
    default: return 0.0;
  }
}


// This and the next writers call the setter only when the value differs, so storing an unedited
// record causes no needless writes.
void write_int(ZQS::PARAM* object, int index, int value) {
  if (object->ask_int(index) != value) object->set_int(index, value);
}

void write_real(ZQS::PARAM* object, int index, double value) {
  // The comparison is exact, with no tolerance: even the smallest edit is stored.
  if (object->ask_real(index) != value) object->set_real(index, value);
}

void write_text(ZQS::PARAM* object, int index, const char* value) {
  if (object->ask_string(index) != value) object->set_string(index, value);
}

void write_feed(ZQS::PARAM* object, int attribute, double value, int unit) {
  std::shared_ptr<ZQS::CPARAM_feed_value> current = feed_of(object, attribute);
  // Both value and unit must match to skip the write. An attribute without a feed value gets one
  // even when value and unit are 0.
  if (current && current->value() == value && current->unit() == unit) return;
  // The change is made on a duplicate and then set as the new subobject, because the current one
  // is held by shared pointer and other holders would otherwise see it change.
  auto changed = current ? ZQS::CPARAM_feed_valueFactory::dup(*current) : std::make_shared<ZQS::CPARAM_feed_value>();
  changed->set_value(value);
  changed->set_unit(unit);
  object->set_subobject(attribute, changed);
}

// One text per failure code, used both for the reason an operation remembers and for the error
// dialog, so the two agree. An unlisted code is shown by its number.
std::string machining_data_text(int code) {
  switch (code) {
    case CAM_FEEDS_NO_LIBRARY: return "No feeds and speeds library is loaded.";
    case CAM_FEEDS_NO_PART_MATERIAL: return "The operation has no part material.";
    case CAM_FEEDS_NO_TOOL_MATERIAL: return "The operation's tool has no tool material.";
    case CAM_FEEDS_NO_CUT_METHOD: return "The operation has no cut method.";
    case CAM_FEEDS_NO_MATCH: return "The feeds and speeds library has no matching entry.";
    default: return "The machining data could not be set (code " + std::to_string(code) + ").";
  }
}

}  // namespace

// ---- the turning attributes ------------------------------------------------------------

namespace {

// Integer rows need the default 0 and real or length rows 0.0, so that the default has the type of
// its attribute.
ZQS::AttributeValue turning_zero_int() { return 0; }
ZQS::AttributeValue turning_zero_real() { return 0.0; }

}  // namespace

// The speeds and limits of turning are added to the catalogue when the feed
// record is first used, not kept among its fixed rows: the fixed rows are
// the ones the attribute listings and the objects made for them go by.
void host::cam::define_turning_attributes() {
  // A local static is initialised on the first call only, so the rows are added once however many
  // callers ask; the later calls cost just a test.
  static const bool defined = [] {
    const ZQS::PARAM_att_def_s rows[] = {
        {PARAM_ATT_ENGAGE_SPEED_STATUS, "engage_rpm_status", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_ENGAGE_SPEED, "engage_rpm", ZQS::PARAM_ATT_REAL, true, turning_zero_real},
        {PARAM_ATT_PRESET_RPM_STATUS, "preset_rpm_status", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_PRESET_RPM, "preset_rpm", ZQS::PARAM_ATT_REAL, true, turning_zero_real},
        {PARAM_ATT_MAX_RPM_STATUS, "max_rpm_status", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_MAX_RPM, "max_rpm", ZQS::PARAM_ATT_REAL, true, turning_zero_real},
        {PARAM_ATT_AUTO_DIRECTION, "auto_direction", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_MAX_LENGTH_STATUS, "max_length_status", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_MAX_LENGTH, "max_length", ZQS::PARAM_ATT_LENGTH, true, turning_zero_real},
        {PARAM_ATT_APPLY_LAST_PASS, "apply_last_pass", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_MIN_LENGTH_STATUS, "min_length_status", ZQS::PARAM_ATT_INT, true, turning_zero_int},
        {PARAM_ATT_MIN_LENGTH, "min_length", ZQS::PARAM_ATT_LENGTH, true, turning_zero_real},
    };
    for (const ZQS::PARAM_att_def_s& row : rows) ZQS::PARAM_add_att_def(row);
    return true;
  }();
  (void)defined;
}

namespace {
using host::cam::define_turning_attributes;
}  // namespace

// ---- the record ---------------------------------------------------------------------

int PARAM_ask_feed_attribute(int feed) {
  // The range is tested before the table is indexed; -1 means that there is no such feed.
  if (feed < 0 || feed >= PARAM_kFeedCount) return -1;
  return kFeedAttributes[feed];
}

// The reverse of PARAM_ask_feed_attribute, by search: attribute 17 gives feed 5 and attribute 9
// gives feed 8. Turning attributes aren't in this table and give -1.
int PARAM_ask_feed_of_attribute(int attribute) {
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed)
    if (kFeedAttributes[feed] == attribute) return feed;
  return -1;
}

void PARAM_ask_feedrate_opts(ZQS::PARAM* param, PARAM_feedrate_opts_s* opts) {
  // Must come first, since the preset and maximum spindle speeds read further down belong to the
  // attributes defined here.
  define_turning_attributes();
  *opts = PARAM_feedrate_opts_s{};
  // The record remembers its object, and PARAM_set_feedrate_opts writes back to that one. For a
  // null object the rest stays at its defaults, and storing such a record does nothing.
  opts->param = param;
  if (!param) return;
  for (int i = 0; i < PARAM_kFeedCount; ++i) {
    opts->attributes[i] = PARAM_ask_feed_attribute(i);
    // A feed without a value keeps the defaults of the fresh record, but its attribute number is
    // filled in, so it can still be given a value and stored.
    if (auto feed = feed_of(param, opts->attributes[i])) {
      opts->feeds[i] = feed->value();
      opts->units[i] = feed->unit();
    }
  }
  // Derived from the class of the object; it decides which feeds are written when the record is
  // stored.
  opts->active = PARAM_ask_active_feeds(param);
  opts->cut_unit = param->ask_int(PARAM_ATT_CUT_UNIT);
  opts->non_cut_unit = param->ask_int(PARAM_ATT_NON_CUT_UNIT);
  opts->surface_speed = param->ask_real(PARAM_ATT_SURFACE_SPEED);
  opts->feed_per_tooth = param->ask_real(PARAM_ATT_FEED_PER_TOOTH);
  // The percentages lie at consecutive attribute numbers, so entry k is the first number plus k.
  // The store relies on the same layout.
  for (int k = 0; k < PARAM_kPercentageCount; ++k) opts->percentages[k] = param->ask_int(PARAM_ATT_FIRST_PERCENTAGE + k);
  opts->spindle_speed = param->ask_real(PARAM_ATT_SPINDLE_SPEED);
  opts->output_mode = param->ask_int(PARAM_ATT_SPINDLE_MODE);
  opts->direction = param->ask_int(PARAM_ATT_SPINDLE_DIRECTION);
  opts->spindle_switch = param->ask_int(PARAM_ATT_SPINDLE_SWITCH);
  opts->range_status = param->ask_int(PARAM_ATT_RANGE_STATUS);
  // The record holds fixed character arrays, so the copy is limited to the size of the array.
  host::copy_bounded(opts->range_text, sizeof opts->range_text, param->ask_string(PARAM_ATT_RANGE_TEXT));
  opts->text_status = param->ask_int(PARAM_ATT_TEXT_STATUS);
  host::copy_bounded(opts->text, sizeof opts->text, param->ask_string(PARAM_ATT_TEXT));
  opts->preset_rpm_switch = param->ask_int(PARAM_ATT_PRESET_RPM_STATUS);
  opts->preset_rpm = param->ask_real(PARAM_ATT_PRESET_RPM);
  opts->max_rpm_switch = param->ask_int(PARAM_ATT_MAX_RPM_STATUS);
  opts->max_rpm = param->ask_real(PARAM_ATT_MAX_RPM);
}

// Stores a record filled by PARAM_ask_feedrate_opts, which supplies the object, the active mask
// and the attribute numbers used here. A null record or a record without an object is ignored.
void PARAM_set_feedrate_opts(const PARAM_feedrate_opts_s* opts) {
  define_turning_attributes();
  ZQS::PARAM* param = opts ? opts->param : nullptr;
  if (!param) return;
  for (int i = 0; i < PARAM_kFeedCount; ++i)
    if (PARAM_feed_is_active(opts->active, i)) write_feed(param, opts->attributes[i], opts->feeds[i], opts->units[i]);
  write_int(param, PARAM_ATT_CUT_UNIT, opts->cut_unit);
  write_int(param, PARAM_ATT_NON_CUT_UNIT, opts->non_cut_unit);
  write_real(param, PARAM_ATT_SURFACE_SPEED, opts->surface_speed);
  write_real(param, PARAM_ATT_FEED_PER_TOOTH, opts->feed_per_tooth);
  for (int k = 0; k < PARAM_kPercentageCount; ++k) write_int(param, PARAM_ATT_FIRST_PERCENTAGE + k, opts->percentages[k]);
  write_real(param, PARAM_ATT_SPINDLE_SPEED, opts->spindle_speed);
  write_int(param, PARAM_ATT_SPINDLE_MODE, opts->output_mode);
  write_int(param, PARAM_ATT_SPINDLE_DIRECTION, opts->direction);
  write_int(param, PARAM_ATT_SPINDLE_SWITCH, opts->spindle_switch);
  write_int(param, PARAM_ATT_RANGE_STATUS, opts->range_status);
  write_text(param, PARAM_ATT_RANGE_TEXT, opts->range_text);
  write_int(param, PARAM_ATT_TEXT_STATUS, opts->text_status);
  write_text(param, PARAM_ATT_TEXT, opts->text);
  write_int(param, PARAM_ATT_PRESET_RPM_STATUS, opts->preset_rpm_switch);
  write_real(param, PARAM_ATT_PRESET_RPM, opts->preset_rpm);
  write_int(param, PARAM_ATT_MAX_RPM_STATUS, opts->max_rpm_switch);
  write_real(param, PARAM_ATT_MAX_RPM, opts->max_rpm);
}

// ---- feed indexes -------------------------------------------------------------------

namespace {

// Turning's own feed indexes 11 to 42 (index - 11).
constexpr int kTurnAttributeBase = 4100;
// The first entry belongs to feed 11. Feed 13 is entry 2, Start Length, and feed 42 is entry 31,
// Teach Retract.
constexpr const char* kTurnFeedLabels[PARAM_kTurnFeedCount - PARAM_kFirstTurnFeed] = {
    "Plunge",         "Rough Start",      "Start Length",    "Rough End",       "End Length",
    "Last Pass",      "Rough Plunge",     "Plunge Exit",     "Rough Retract",   "Profile Cut",
    "Finish Start",   "Finish End",       "Finish Corner",   "Finish Face",     "Finish Diameter",
    "Cleanup Cut",    "Cleanup Start",    "Cleanup End",     "Cleanup Corner",  "Cleanup Face",
    "Cleanup Diameter", "Ramp Cut",       "Ramp Approach",   "Ramp In",         "Ramp Out",
    "Ramp In Length", "Ramp Departure",   "Ramp Out Length", "Ramp Retract",    "Teach Cut",
    "Teach Engage",   "Teach Retract",
};

// These four indexes carry a distance instead of a rate: Start Length, End Length, Ramp In Length
// and Ramp Out Length.
bool turn_feed_is_length(int feed) { return feed == 13 || feed == 15 || feed == 36 || feed == 38; }
// The retracts, the ramp approach and the ramp departure. Both tests go by position in the label
// table, so moving a label means changing the numbers here.
bool turn_feed_is_non_cut(int feed) { return feed == 19 || feed == 33 || feed == 37 || feed == 39 || feed == 42; }

}  // namespace

bool PARAM_is_feed_index_of_turn(int feed) { return feed >= PARAM_kFirstTurnFeed && feed < PARAM_kTurnFeedCount; }

// Accepts common and turning indexes alike; one outside both ranges falls through to
// PARAM_ask_feed_label and gives an empty string.
const char* PARAM_ask_label_of_feed_index(int feed) {
  if (PARAM_is_feed_index_of_turn(feed)) return kTurnFeedLabels[feed - PARAM_kFirstTurnFeed];
  return PARAM_ask_feed_label(feed);
}

int PARAM_ask_feedrate_type_of_feed_index(int feed) {
  if (feed < 0 || feed >= PARAM_kTurnFeedCount) return -1;
  // Common feeds are settled here, and none of them is a length. For turning feeds the length test
  // follows before the split into cut and non-cut, as a length would otherwise be reported as a
  // cut feed.
  if (!PARAM_is_feed_index_of_turn(feed)) return PARAM_feed_is_non_cut(feed) ? PARAM_FEEDRATE_NON_CUT : PARAM_FEEDRATE_CUT;
  if (turn_feed_is_length(feed)) return PARAM_FEEDRATE_LENGTH;
  return turn_feed_is_non_cut(feed) ? PARAM_FEEDRATE_NON_CUT : PARAM_FEEDRATE_CUT;
}

int PARAM_ask_turn_feed_attribute(int feed) {
  // Feed 11 has attribute 4111 and feed 42 has 4142; a common feed gives -1, as its attribute
  // comes from kFeedAttributes.
  return PARAM_is_feed_index_of_turn(feed) ? kTurnAttributeBase + feed : -1;
}

int TOPR_eval_auto_spindle_direction(const ZQS::PARAM* operation) {
  define_turning_attributes();
  const ZQS::PARAM* tool = OPR_ask_tool(operation);
  // Without a tool no direction can be derived. With one, a left tracking point gives
  // counterclockwise and any other gives clockwise.
  if (!tool) return PARAM_SPINDLE_DIRECTION_NONE;
  return CUTTER_turn_is_left_tracking_point(tool) ? PARAM_SPINDLE_DIRECTION_CCLW : PARAM_SPINDLE_DIRECTION_CLW;
}

const char* PARAM_ask_feed_label(int feed) {
  return feed >= 0 && feed < PARAM_kFeedCount ? kFeedLabels[feed] : "";
}

bool PARAM_feed_is_active(int active, int feed) {
  // The range test comes before the shift, because shifting by a negative or too large count is
  // undefined in C++.
  return feed >= 0 && feed < PARAM_kFeedCount && (active & (1 << feed)) != 0;
}

// Rapid, Traversal, Retract and Return. Approach, Engage and Departure therefore count as cut
// feeds.
bool PARAM_feed_is_non_cut(int feed) { return feed == 0 || feed == 6 || feed == 7 || feed == 9; }

bool PARAM_feed_is_cut(int feed) {
  // The range has to be tested here too: PARAM_feed_is_non_cut is false for an index out of range,
  // which alone would make it a cut feed.
  return feed >= 0 && feed < PARAM_kFeedCount && !PARAM_feed_is_non_cut(feed);
}

// Gives the bit mask that PARAM_feed_is_active tests. An object of neither special class has all
// common feeds, and null has none.
int PARAM_ask_active_feeds(const ZQS::PARAM* param) {
  if (!param) return 0;
  if (CAM_is_of_class(param, CAM_CLASS_GMCOP)) return kGenericMotionFeeds;
  if (CAM_is_of_class(param, CAM_CLASS_OLDOPR)) return kOldStyleFeeds;
  return kAllFeeds;
}

// ---- formulas -----------------------------------------------------------------------

double CAM_ask_spindle_speed(double surface_speed, double diameter) {
  // Guards the division below; speed 0 also tells OPR_set_machining_data to leave the spindle
  // switch as it is.
  if (diameter <= 0.0) return 0.0;
  // Surface speed is per metre or per foot while the diameter is in millimetres or inches, so it
  // is converted first. In a metric part, speed 100 and diameter 10 give 100 * 1000 / (pi * 10),
  // about 3183 revolutions.
  double per_unit = PART_ask_units() == PART_UNITS_INCH ? kInchesPerFoot : kMillimetresPerMetre;
  return surface_speed * per_unit / (std::numbers::pi * diameter);
}

double CAM_ask_cut_feed_rate(double feed_per_tooth, int flutes, double spindle_speed, int unit) {
  // Feed per tooth times teeth gives the feed per revolution: 0.1 with 4 flutes is 0.4. For any
  // unit but per revolution it is multiplied by the spindle speed, so at 3183 revolutions the rate
  // is about 1273.
  double per_revolution = feed_per_tooth * flutes;
  return unit == PARAM_FEED_UNIT_PER_REV ? per_revolution : per_revolution * spindle_speed;
}

// ---- operations ---------------------------------------------------------------------

// CAM_is_operation is with the other class tests (object_ids.cpp).

int OPR_ask_type(const ZQS::PARAM* operation) {
  return operation ? operation->ask_int(PARAM_ATT_OPERATION_TYPE) : 0;
}

namespace {

struct OperationTypeNames {
  std::map<int, std::string> names;
};

}  // namespace

std::string OPR_ask_type_name(int type) {
  // The names sit in a slot of their own in the context. A type without a name still gets a
  // readable text, such as "Operation Type 7" for 7.
  const auto& names = host::context().slot<OperationTypeNames>().names;
  auto it = names.find(type);
  return it != names.end() ? it->second : "Operation Type " + std::to_string(type);
}

void OPR_set_type_name(int type, std::string name) {
  host::context().slot<OperationTypeNames>().names[type] = std::move(name);
}

// The operation holds its tool by tag, so the tool is looked up anew on each call; no operation,
// no tool or a tag that resolves to no PARAM gives null.
ZQS::PARAM* OPR_ask_tool(const ZQS::PARAM* operation) {
  return operation ? param_of_tag(operation->ask_tag(PARAM_ATT_TOOL)) : nullptr;
}

ZQS::PARAM* MEOP_ask_operation(const ZQS::PARAM* meop) {
  if (!CAM_is_of_class(meop, CAM_CLASS_MEOP)) return nullptr;
  return param_of_tag(meop->ask_tag(PARAM_ATT_REPRESENTED_OPERATION));
}

// False for a null object as well, so callers can use it as their null test.
bool PARAM_ask_att_defined(const ZQS::PARAM* object, int index) {
  return object && object->ask_state(index) != ZQS::PARAM_STATE_NOT_DEFINED;
}

PARAM_tool_value_state_t PARAM_ask_tool_value_state(const ZQS::PARAM* object, int index) {
  if (!PARAM_ask_att_defined(object, index)) return PARAM_TOOL_VALUE_UNDEFINED;
  // A cutter is itself the tool, so its values are its own. For other objects a value set on the
  // object goes before the one of the tool, which is used only when the object has none.
  if (CAM_is_of_class(object, CAM_CLASS_CUTTER) || object->has_own(index)) return PARAM_TOOL_VALUE_OWN;
  return PARAM_TOOL_VALUE_OF_TOOL;
}

bool OLDOPR_is_loaded(const ZQS::PARAM* operation) { return feeds_state().oldopr_loaded.count(tag_of(operation)) != 0; }

void OLDOPR_load(ZQS::PARAM* operation) {
  if (!CAM_is_of_class(operation, CAM_CLASS_OLDOPR)) return;
  feeds_state().oldopr_loaded.insert(tag_of(operation));
  // Counts each call, also when the operation is loaded already; unloading doesn't lower the
  // count.
  ++feeds_state().oldopr_loads[tag_of(operation)];
}

void OLDOPR_unload(ZQS::PARAM* operation) { feeds_state().oldopr_loaded.erase(tag_of(operation)); }

const OLDOPR_data_s* OLDOPR_ask_data(const ZQS::PARAM* operation) {
  if (!OLDOPR_is_loaded(operation)) return nullptr;
  // Indexing makes an empty entry for a loaded operation whose data was never set, so a loaded
  // operation never gets null. The pointer refers to the map's own entry and shows later calls of
  // set_oldopr_data.
  return &feeds_state().oldopr_data[tag_of(operation)];
}

// ---- library ------------------------------------------------------------------------

std::string CAM_ask_part_material_name(const ZQS::PARAM* object) {
  // The attribute is tested before its tag is read; an undefined material and a tag without an
  // object both give an empty name.
  if (!object || !PARAM_ask_att_defined(object, PARAM_ATT_PART_MATERIAL)) return {};
  const ZQS::PARAM* material = param_of_tag(object->ask_tag(PARAM_ATT_PART_MATERIAL));
  return material ? material->name() : std::string();
}

// Fills speeds and feeds in the record only; the object isn't changed. The record should already
// hold the operation's units, because the cut feed is computed in the unit found there. On any
// failure code the record is left as it was.
int CAM_FEEDS_retrieve(ZQS::PARAM* operation, PARAM_feedrate_opts_s* opts) {
  const auto& library = feeds_state().library;
  if (library.empty() || !operation || !opts) return CAM_FEEDS_NO_LIBRARY;
  std::string part_material = CAM_ask_part_material_name(operation);
  if (part_material.empty()) return CAM_FEEDS_NO_PART_MATERIAL;
  const ZQS::PARAM* tool = OPR_ask_tool(operation);
  std::string tool_material = tool ? tool->ask_string(PARAM_ATT_TOOL_MATERIAL) : std::string();
  if (tool_material.empty()) return CAM_FEEDS_NO_TOOL_MATERIAL;
  std::string cut_method = operation->ask_string(PARAM_ATT_CUT_METHOD);
  if (cut_method.empty()) return CAM_FEEDS_NO_CUT_METHOD;
  for (const auto& row : library) {
    // The three names must match exactly, including case. The search ends at the first match, so
    // among equal rows the one added first wins.
    if (row.part_material != part_material || row.tool_material != tool_material || row.cut_method != cut_method)
      continue;
    opts->surface_speed = row.surface_speed;
    opts->feed_per_tooth = row.feed_per_tooth;
    opts->spindle_speed = CAM_ask_spindle_speed(row.surface_speed, tool_value(operation, PARAM_ATT_TOOL_DIAMETER));
    // Uses the spindle speed set just above, so the order of these steps matters for a unit that
    // isn't per revolution.
    double cut = CAM_ask_cut_feed_rate(row.feed_per_tooth, PARAM_ask_flute_count(operation), opts->spindle_speed,
                                       opts->units[PARAM_kCutFeed]);
    opts->feeds[PARAM_kCutFeed] = cut;
    // Engage and first cut are percentages of the cut feed: a cut of 1200 with an engage
    // percentage of 50 gives 600. The remaining feeds keep what the record held.
    opts->feeds[2] = cut * row.engage_percent * kPercent;
    opts->feeds[3] = cut * row.first_cut_percent * kPercent;
    return CAM_FEEDS_RETRIEVED;
  }
  return CAM_FEEDS_NO_MATCH;
}

int OPR_set_machining_data(ZQS::PARAM* operation) {
  PARAM_feedrate_opts_s opts;
  // The whole record is read first, so that the store below writes back unchanged whatever the
  // library doesn't set.
  PARAM_ask_feedrate_opts(operation, &opts);
  int result = CAM_FEEDS_retrieve(operation, &opts);
  // The operation remembers why its machining data could not be set, for
  // OPR_report_set_mach_data_error; a success clears the reason.
  if (result != CAM_FEEDS_RETRIEVED) {
    // The failure path returns before the store, so the attributes of the feed record keep their
    // values.
    OPR_set_mach_data_error(operation, machining_data_text(result));
    return result;
  }
  OPR_set_mach_data_error(operation, "");
  // A speed that was found switches the spindle output on. A speed of 0 leaves the switch as it
  // was read.
  if (std::fabs(opts.spindle_speed) > 0.0) opts.spindle_switch = 1;
  PARAM_set_feedrate_opts(&opts);
  return 0;
}

void CAM_report_machining_data_error(int code) { mtErrorDialog(kMachiningDataTitle, {machining_data_text(code)}); }

// ---- host side ----------------------------------------------------------------------

namespace host::cam {

void add_feeds_library_row(const FeedsLibraryRow& row) { feeds_state().library.push_back(row); }

// An empty name clears the material by setting tag 0, which reads back as no material.
void set_part_material(ZQS::PARAM* object, const std::string& name) {
  if (name.empty()) {
    object->set_tag(PARAM_ATT_PART_MATERIAL, 0);
    return;
  }
  object->set_tag(PARAM_ATT_PART_MATERIAL, part_material_object(name)->GetTag());
}

// Makes the object at the first request for a name and returns the same one afterwards, so
// operations with equal material names share one tag. The context keeps ownership; callers must
// not delete the pointer.
ZQS::PARAM* part_material_object(const std::string& name) {
  auto& material = feeds_state().part_materials[name];
  if (!material) material = std::make_unique<ZQS::PARAM>(name, CAM_CLASS_PART_MATERIAL);
  return material.get();
}

void set_oldopr_data(const ZQS::PARAM* operation, const OLDOPR_data_s& data) {
  feeds_state().oldopr_data[tag_of(operation)] = data;
}

int oldopr_load_count(const ZQS::PARAM* operation) {
  auto it = feeds_state().oldopr_loads.find(tag_of(operation));
  return it == feeds_state().oldopr_loads.end() ? 0 : it->second;
}

}  // namespace host::cam

// The integer counterpart of tool_value: own count first, then the tool's, otherwise 0. A count of
// 0 makes the computed cut feed 0.
int PARAM_ask_flute_count(const ZQS::PARAM* object) {
  switch (PARAM_ask_tool_value_state(object, PARAM_ATT_FLUTES)) {
    case PARAM_TOOL_VALUE_OWN: return object->ask_int(PARAM_ATT_FLUTES);
    case PARAM_TOOL_VALUE_OF_TOOL: {
      const ZQS::PARAM* tool = OPR_ask_tool(object);
      return tool ? tool->ask_int(PARAM_ATT_FLUTES) : 0;
    }
    default: return 0;
  }
}

namespace {
// Counts only the loads and stores made through the load and unload pair; direct calls of the read
// and write functions aren't included.
struct TurnFeedCounts {
  int loads = 0;
  int stores = 0;
};
TurnFeedCounts& turn_feed_counts() { return host::context().slot<TurnFeedCounts>(); }
}  // namespace

void host::cam::read_turn_feedrate_opts(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts) {
  if (!operation || !opts) return;
  *opts = PARAM_turn_feedrate_opts_s{};
  // Fills the common part and records the operation in it, which is where the write function finds
  // its target.
  PARAM_ask_feedrate_opts(operation, &opts->feeds);
  for (int feed = PARAM_kFirstTurnFeed; feed < PARAM_kTurnFeedCount; ++feed) {
    // The attribute number is set even for a feed without a value, as the store takes its targets
    // from this array.
    opts->attributes[feed] = PARAM_ask_turn_feed_attribute(feed);
    if (auto value = feed_of(operation, opts->attributes[feed])) {
      opts->values[feed] = value->value();
      opts->units[feed] = value->unit();
    }
  }
  opts->engage_speed_switch = operation->ask_int(PARAM_ATT_ENGAGE_SPEED_STATUS);
  opts->engage_speed = operation->ask_real(PARAM_ATT_ENGAGE_SPEED);
  opts->auto_direction = operation->ask_int(PARAM_ATT_AUTO_DIRECTION);
  opts->max_length_switch = operation->ask_int(PARAM_ATT_MAX_LENGTH_STATUS);
  opts->max_length = operation->ask_real(PARAM_ATT_MAX_LENGTH);
  opts->min_length_switch = operation->ask_int(PARAM_ATT_MIN_LENGTH_STATUS);
  opts->min_length = operation->ask_real(PARAM_ATT_MIN_LENGTH);
  opts->apply_last_pass = operation->ask_int(PARAM_ATT_APPLY_LAST_PASS);
  // Set last, once the record is complete; unloading acts only on a record with this mark.
  opts->loaded = true;
}

void PARAM_turn_load_feedrate_opts(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts) {
  if (!operation || !opts) return;
  host::cam::read_turn_feedrate_opts(operation, opts);
  ++turn_feed_counts().loads;
}

// Ends the use of a loaded record, writing it back only when asked to. A record that isn't loaded
// is ignored, so a second unload neither stores nor counts again.
void PARAM_turn_unload_feedrate_opts(PARAM_turn_feedrate_opts_s* opts, bool store) {
  if (!opts || !opts->loaded) return;
  if (store && opts->feeds.param) {
    host::cam::write_turn_feedrate_opts(*opts);
    ++turn_feed_counts().stores;
  }
  opts->loaded = false;
}

void host::cam::write_turn_feedrate_opts(const PARAM_turn_feedrate_opts_s& options) {
  const PARAM_turn_feedrate_opts_s* opts = &options;
  ZQS::PARAM* operation = opts->feeds.param;
  if (operation) {
    // The common feeds go through the active mask, while the turning feeds in the loop below are
    // all written, whatever the mask holds.
    PARAM_set_feedrate_opts(&opts->feeds);
    for (int feed = PARAM_kFirstTurnFeed; feed < PARAM_kTurnFeedCount; ++feed)
      write_feed(operation, opts->attributes[feed], opts->values[feed], opts->units[feed]);
    write_int(operation, PARAM_ATT_ENGAGE_SPEED_STATUS, opts->engage_speed_switch);
    write_real(operation, PARAM_ATT_ENGAGE_SPEED, opts->engage_speed);
    write_int(operation, PARAM_ATT_AUTO_DIRECTION, opts->auto_direction);
    write_int(operation, PARAM_ATT_MAX_LENGTH_STATUS, opts->max_length_switch);
    write_real(operation, PARAM_ATT_MAX_LENGTH, opts->max_length);
    write_int(operation, PARAM_ATT_MIN_LENGTH_STATUS, opts->min_length_switch);
    write_real(operation, PARAM_ATT_MIN_LENGTH, opts->min_length);
    write_int(operation, PARAM_ATT_APPLY_LAST_PASS, opts->apply_last_pass);
  }
}

// ---- the machining-data record in the library interpreter -----------------------------

namespace {

// The interpreter variables of a record and the record columns they come
// from (a column of the millimetre or inch pair by the work part's units).
struct MachDataVariable {
  const char* variable;
  // Speed and feed have one column per unit system. A percentage has no unit, so both members name
  // the same column.
  const char* metric_column;
  const char* inch_column;
};
constexpr MachDataVariable kMachDataVariables[] = {
    {"surface_speed", "speedmm", "speedinch"},
    {"feed_per_tooth", "feedmm", "feedinch"},
    {"engage_percent", "engage_pct", "engage_pct"},
    {"first_cut_percent", "frstcut_pct", "frstcut_pct"},
    {"retract_percent", "retract_pct", "retract_pct"},
    {"approach_percent", "approach_pct", "approach_pct"},
    {"stepover_percent", "stepover_pct", "stepover_pct"},
    {"return_percent", "return_pct", "return_pct"},
    {"departure_percent", "depart_pct", "depart_pct"},
    {"accelerate_percent", "accel_pct", "accel_pct"},
    {"decelerate_percent", "decel_pct", "decel_pct"},
    {"profile_percent", "profile_pct", "profile_pct"},
};

// A missing column and an empty one look the same to the caller.
std::string record_value(const ZQS::DBC_record_s& record, const char* column) {
  auto it = record.values.find(column);
  return it == record.values.end() ? std::string() : it->second;
}

// The library reference of the record whose `name_column` is the name; "" for none.
std::string libref_of_name(const ZID_arssion* session, CAM_data_library library, const char* name_column,
                           const char* libref_column, const std::string& name) {
  // Objects hold materials and methods by name, but machining records refer to them by library
  // reference; this translates one into the other. A missing library, an empty name and an unknown
  // name all give an empty string, which the caller treats as no match.
  ZQS::DBC* db = ZID_arssion_ask_data_library(session, library);
  if (!db || name.empty()) return {};
  for (const ZQS::DBC_record_s& record : db->records())
    if (record_value(record, name_column) == name) return record_value(record, libref_column);
  return {};
}

}  // namespace

void CAM_MACH_DATA_load_record(const ZID_arssion* session, ZAD_TCL* interpreter, const ZQS::PARAM* object) {
  ZQS::DBC* library = ZID_arssion_ask_data_library(session, CAM_data_library::machining_data);
  if (!library || !interpreter)
    throw host::Error(LIB_kNoDatabase, "The machining data library is not available.", __FILE__, __LINE__);
  // Clears the variables before the search, so values of an earlier record can't remain when
  // nothing matches or when the new record leaves a column empty.
  for (const MachDataVariable& v : kMachDataVariables) interpreter->unset_variable(v.variable);
  const ZQS::PARAM* tool = OPR_ask_tool(object);
  const std::string part_material = libref_of_name(session, CAM_data_library::part_material, "matname", "libref",
                                                   CAM_ask_part_material_name(object));
  const std::string tool_material = libref_of_name(session, CAM_data_library::tool_material, "matnam", "matno",
                                                   tool ? tool->ask_string(PARAM_ATT_TOOL_MATERIAL) : std::string());
  const std::string cut_method = libref_of_name(session, CAM_data_library::cut_method, "name", "libref",
                                                object ? object->ask_string(PARAM_ATT_CUT_METHOD) : std::string());
  const bool inch = PART_ask_units() == PART_UNITS_INCH;
  // All three references are required. An empty one would otherwise match records whose column is
  // missing or empty, since record_value gives an empty string for those.
  if (!part_material.empty() && !tool_material.empty() && !cut_method.empty()) {
    for (const ZQS::DBC_record_s& record : library->records()) {
      if (record_value(record, "ptmtl") != part_material || record_value(record, "tlmtl") != tool_material ||
          record_value(record, "optype") != cut_method)
        continue;
      for (const MachDataVariable& v : kMachDataVariables) {
        const std::string value = record_value(record, inch ? v.inch_column : v.metric_column);
        // An empty column leaves its variable unset rather than set to an empty text, so a script
        // can tell that there is no value.
        if (!value.empty()) interpreter->set_variable(v.variable, value);
      }
      // The first matching record is used and later ones aren't looked at.
      return;
    }
  }
  // Reached when a reference is missing or no record fits; by then the variables have been
  // cleared.
  throw host::Error(CAM_MACH_DATA_kNoMatch, "No machining data matches the part material, tool material and cut method.",
                    __FILE__, __LINE__);
}

int host::cam::turn_feed_load_count() { return turn_feed_counts().loads; }
int host::cam::turn_feed_store_count() { return turn_feed_counts().stores; }
