#include "host/cam/feeds.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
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
constexpr int kAllFeeds = (1 << PARAM_kFeedCount) - 1;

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
  std::map<std::string, std::unique_ptr<ZQS::PARAM>> part_materials;  // of the work part, by name
  std::map<ZQS::Tag, OLDOPR_data_s> oldopr_data;
  std::set<ZQS::Tag> oldopr_loaded;
  std::map<ZQS::Tag, int> oldopr_loads;
};

FeedsState& feeds_state() { return host::context().slot<FeedsState>(); }

ZQS::Tag tag_of(const ZQS::PARAM* object) { return object ? object->GetTag() : 0; }

ZQS::PARAM* param_of_tag(ZQS::Tag tag) {
  return tag ? dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag)) : nullptr;
}

bool class_is(const ZQS::PARAM* object, int class_id) {
  return object && OM_is_subclass(object->class_id(), class_id);
}

std::shared_ptr<ZQS::CPARAM_feed_value> feed_of(const ZQS::PARAM* object, int attribute) {
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object->ask_subobject(attribute));
}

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


void write_int(ZQS::PARAM* object, int index, int value) {
  if (object->ask_int(index) != value) object->set_int(index, value);
}

void write_real(ZQS::PARAM* object, int index, double value) {
  if (object->ask_real(index) != value) object->set_real(index, value);
}

void write_text(ZQS::PARAM* object, int index, const char* value) {
  if (object->ask_string(index) != value) object->set_string(index, value);
}

void write_feed(ZQS::PARAM* object, int attribute, double value, int unit) {
  std::shared_ptr<ZQS::CPARAM_feed_value> current = feed_of(object, attribute);
  if (current && current->value() == value && current->unit() == unit) return;
  auto changed = current ? ZQS::CPARAM_feed_valueFactory::dup(*current) : std::make_shared<ZQS::CPARAM_feed_value>();
  changed->set_value(value);
  changed->set_unit(unit);
  object->set_subobject(attribute, changed);
}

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

// ---- the record ---------------------------------------------------------------------

int PARAM_ask_feed_attribute(int feed) {
  if (feed < 0 || feed >= PARAM_kFeedCount) return -1;
  return kFeedAttributes[feed];
}

int PARAM_ask_feed_of_attribute(int attribute) {
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed)
    if (kFeedAttributes[feed] == attribute) return feed;
  return -1;
}

void PARAM_ask_feedrate_opts(ZQS::PARAM* param, PARAM_feedrate_opts_s* opts) {
  *opts = PARAM_feedrate_opts_s{};
  opts->param = param;
  if (!param) return;
  for (int i = 0; i < PARAM_kFeedCount; ++i) {
    opts->attributes[i] = PARAM_ask_feed_attribute(i);
    if (auto feed = feed_of(param, opts->attributes[i])) {
      opts->feeds[i] = feed->value();
      opts->units[i] = feed->unit();
    }
  }
  opts->active = PARAM_ask_active_feeds(param);
  opts->cut_unit = param->ask_int(PARAM_ATT_CUT_UNIT);
  opts->non_cut_unit = param->ask_int(PARAM_ATT_NON_CUT_UNIT);
  opts->surface_speed = param->ask_real(PARAM_ATT_SURFACE_SPEED);
  opts->feed_per_tooth = param->ask_real(PARAM_ATT_FEED_PER_TOOTH);
  for (int k = 0; k < PARAM_kPercentageCount; ++k) opts->percentages[k] = param->ask_int(PARAM_ATT_FIRST_PERCENTAGE + k);
  opts->spindle_speed = param->ask_real(PARAM_ATT_SPINDLE_SPEED);
  opts->output_mode = param->ask_int(PARAM_ATT_SPINDLE_MODE);
  opts->direction = param->ask_int(PARAM_ATT_SPINDLE_DIRECTION);
  opts->spindle_switch = param->ask_int(PARAM_ATT_SPINDLE_SWITCH);
  opts->range_status = param->ask_int(PARAM_ATT_RANGE_STATUS);
  host::copy_bounded(opts->range_text, sizeof opts->range_text, param->ask_string(PARAM_ATT_RANGE_TEXT));
  opts->text_status = param->ask_int(PARAM_ATT_TEXT_STATUS);
  host::copy_bounded(opts->text, sizeof opts->text, param->ask_string(PARAM_ATT_TEXT));
}

void PARAM_set_feedrate_opts(const PARAM_feedrate_opts_s* opts) {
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
}

// ---- feed indexes -------------------------------------------------------------------

const char* PARAM_ask_feed_label(int feed) {
  return feed >= 0 && feed < PARAM_kFeedCount ? kFeedLabels[feed] : "";
}

bool PARAM_feed_is_active(int active, int feed) {
  return feed >= 0 && feed < PARAM_kFeedCount && (active & (1 << feed)) != 0;
}

bool PARAM_feed_is_non_cut(int feed) { return feed == 0 || feed == 6 || feed == 7 || feed == 9; }

bool PARAM_feed_is_cut(int feed) {
  return feed >= 0 && feed < PARAM_kFeedCount && !PARAM_feed_is_non_cut(feed);
}

int PARAM_ask_active_feeds(const ZQS::PARAM* param) {
  if (!param) return 0;
  if (class_is(param, CAM_CLASS_GMCOP)) return kGenericMotionFeeds;
  if (class_is(param, CAM_CLASS_OLDOPR)) return kOldStyleFeeds;
  return kAllFeeds;
}

// ---- formulas -----------------------------------------------------------------------

double CAM_ask_spindle_speed(double surface_speed, double diameter) {
  if (diameter <= 0.0) return 0.0;
  double per_unit = PART_ask_units() == PART_UNITS_INCH ? kInchesPerFoot : kMillimetresPerMetre;
  return surface_speed * per_unit / (std::numbers::pi * diameter);
}

double CAM_ask_cut_feed_rate(double feed_per_tooth, int flutes, double spindle_speed, int unit) {
  double per_revolution = feed_per_tooth * flutes;
  return unit == PARAM_FEED_UNIT_PER_REV ? per_revolution : per_revolution * spindle_speed;
}

// ---- operations ---------------------------------------------------------------------

bool CAM_is_operation(const ZQS::PARAM* object) {
  for (int id : {CAM_CLASS_OLDOPR, CAM_CLASS_SCOPR, CAM_CLASS_GMCOP, CAM_CLASS_UDOP, CAM_CLASS_MILL_OPER,
                 CAM_CLASS_MEOP, CAM_CLASS_TTDOPR})
    if (class_is(object, id)) return true;
  return false;
}

int OPR_ask_type(const ZQS::PARAM* operation) {
  return operation ? operation->ask_int(PARAM_ATT_OPERATION_TYPE) : 0;
}

namespace {

struct OperationTypeNames {
  std::map<int, std::string> names;
};

}  // namespace

std::string OPR_ask_type_name(int type) {
  const auto& names = host::context().slot<OperationTypeNames>().names;
  auto it = names.find(type);
  return it != names.end() ? it->second : "Operation Type " + std::to_string(type);
}

void OPR_set_type_name(int type, std::string name) {
  host::context().slot<OperationTypeNames>().names[type] = std::move(name);
}

ZQS::PARAM* OPR_ask_tool(const ZQS::PARAM* operation) {
  return operation ? param_of_tag(operation->ask_tag(PARAM_ATT_TOOL)) : nullptr;
}

ZQS::PARAM* MEOP_ask_operation(const ZQS::PARAM* meop) {
  if (!class_is(meop, CAM_CLASS_MEOP)) return nullptr;
  return param_of_tag(meop->ask_tag(PARAM_ATT_REPRESENTED_OPERATION));
}

bool PARAM_ask_att_defined(const ZQS::PARAM* object, int index) {
  return object && object->ask_state(index) != ZQS::PARAM_STATE_NOT_DEFINED;
}

PARAM_tool_value_state_t PARAM_ask_tool_value_state(const ZQS::PARAM* object, int index) {
  if (!PARAM_ask_att_defined(object, index)) return PARAM_TOOL_VALUE_UNDEFINED;
  if (class_is(object, CAM_CLASS_CUTTER) || object->has_own(index)) return PARAM_TOOL_VALUE_OWN;
  return PARAM_TOOL_VALUE_OF_TOOL;
}

bool OLDOPR_is_loaded(const ZQS::PARAM* operation) { return feeds_state().oldopr_loaded.count(tag_of(operation)) != 0; }

void OLDOPR_load(ZQS::PARAM* operation) {
  if (!class_is(operation, CAM_CLASS_OLDOPR)) return;
  feeds_state().oldopr_loaded.insert(tag_of(operation));
  ++feeds_state().oldopr_loads[tag_of(operation)];
}

void OLDOPR_unload(ZQS::PARAM* operation) { feeds_state().oldopr_loaded.erase(tag_of(operation)); }

const OLDOPR_data_s* OLDOPR_ask_data(const ZQS::PARAM* operation) {
  if (!OLDOPR_is_loaded(operation)) return nullptr;
  return &feeds_state().oldopr_data[tag_of(operation)];
}

// ---- library ------------------------------------------------------------------------

std::string CAM_ask_part_material_name(const ZQS::PARAM* object) {
  if (!object || !PARAM_ask_att_defined(object, PARAM_ATT_PART_MATERIAL)) return {};
  const ZQS::PARAM* material = param_of_tag(object->ask_tag(PARAM_ATT_PART_MATERIAL));
  return material ? material->name() : std::string();
}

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
    if (row.part_material != part_material || row.tool_material != tool_material || row.cut_method != cut_method)
      continue;
    opts->surface_speed = row.surface_speed;
    opts->feed_per_tooth = row.feed_per_tooth;
    opts->spindle_speed = CAM_ask_spindle_speed(row.surface_speed, tool_value(operation, PARAM_ATT_TOOL_DIAMETER));
    double cut = CAM_ask_cut_feed_rate(row.feed_per_tooth, PARAM_ask_flute_count(operation), opts->spindle_speed,
                                       opts->units[PARAM_kCutFeed]);
    opts->feeds[PARAM_kCutFeed] = cut;
    opts->feeds[2] = cut * row.engage_percent * kPercent;
    opts->feeds[3] = cut * row.first_cut_percent * kPercent;
    return CAM_FEEDS_RETRIEVED;
  }
  return CAM_FEEDS_NO_MATCH;
}

int OPR_set_machining_data(ZQS::PARAM* operation) {
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(operation, &opts);
  int result = CAM_FEEDS_retrieve(operation, &opts);
  // The operation remembers why its machining data could not be set, for
  // OPR_report_set_mach_data_error; a success clears the reason.
  if (result != CAM_FEEDS_RETRIEVED) {
    OPR_set_mach_data_error(operation, machining_data_text(result));
    return result;
  }
  OPR_set_mach_data_error(operation, "");
  if (std::fabs(opts.spindle_speed) > 0.0) opts.spindle_switch = 1;
  PARAM_set_feedrate_opts(&opts);
  return 0;
}

void CAM_report_machining_data_error(int code) { mtErrorDialog(kMachiningDataTitle, {machining_data_text(code)}); }

// ---- host side ----------------------------------------------------------------------

namespace host::cam {

void add_feeds_library_row(const FeedsLibraryRow& row) { feeds_state().library.push_back(row); }

void set_part_material(ZQS::PARAM* object, const std::string& name) {
  if (name.empty()) {
    object->set_tag(PARAM_ATT_PART_MATERIAL, 0);
    return;
  }
  object->set_tag(PARAM_ATT_PART_MATERIAL, part_material_object(name)->GetTag());
}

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
struct TurnFeedCounts {
  int loads = 0;
  int stores = 0;
};
TurnFeedCounts& turn_feed_counts() { return host::context().slot<TurnFeedCounts>(); }
}  // namespace

void PARAM_turn_load_feedrate_opts(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts) {
  if (!operation || !opts) return;
  PARAM_ask_feedrate_opts(operation, &opts->feeds);
  opts->loaded = true;
  ++turn_feed_counts().loads;
}

void PARAM_turn_unload_feedrate_opts(PARAM_turn_feedrate_opts_s* opts, bool store) {
  if (!opts || !opts->loaded) return;
  if (store) {
    PARAM_set_feedrate_opts(&opts->feeds);
    ++turn_feed_counts().stores;
  }
  opts->loaded = false;
}

int host::cam::turn_feed_load_count() { return turn_feed_counts().loads; }
int host::cam::turn_feed_store_count() { return turn_feed_counts().stores; }
