/*
 * Turns attributes of a CAM object into the texts shown for it. ParamTexts and OntItemData both
 * start from object_, read an attribute, or follow a link to a tool or a parent group, and format
 * what they find. A missing object, attribute or link gives an empty text, not an error. Numbers
 * get four decimals, and unit names follow the units of the part.
 */
#include "host/cam/ont_item_data.hpp"

#include <memory>

#include "adapters.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/units.hpp"

namespace {

const char* length_unit() { return PART_ask_units() == PART_UNITS_INCH ? "in" : "mm"; }

// The unit is added only when the caller asks for it and has one: 2.5 becomes "2.5000 mm" with the
// unit and "2.5000" without.
std::string number(double value, int type, const char* unit) {
  if (type == ZQS::Cam::ONT_ITEM_DATA_WITH_UNIT && unit && *unit) return host::format("%.4f %s", value, unit);
  return host::format("%.4f", value);
}

// The value of an attribute the object has; no text when it has none.
std::string attribute_text(const PARAM* object, int index, int type, const char* unit) {
  if (!object || !object->has_attribute(index)) return {};
  return number(object->ask_real(index), type, unit);
}

// A tool or an assembly stands for itself, and an operation for the tool it uses; other objects
// give null.
const PARAM* tool_of(const PARAM* object) {
  if (CUTTER_is_tool(object) || CUTTER_is_tool_assembly(object)) return object;
  return OPR_is_operation(object) ? OPR_ask_tool(object) : nullptr;
}

// This picks a label and converts nothing, so the feed value must already be in the units of the
// part.
const char* feed_unit(int unit) {
  const bool inch = PART_ask_units() == PART_UNITS_INCH;
  switch (unit) {
    case PARAM_FEED_UNIT_PER_MINUTE:
      return inch ? "ipm" : "mmpm";
    case PARAM_FEED_UNIT_PER_REV:
      return inch ? "ipr" : "mmpr";
    default:
      return "none";
  }
}

}  // namespace

namespace ZQS::Cam {

std::string ParamTexts::AskHolderText() const {
  const PARAM* tool = tool_of(object_);
  return tool && tool->has_attribute(PARAM_ATT_HOLDER_REFERENCE) ? tool->ask_string(PARAM_ATT_HOLDER_REFERENCE)
                                                                 : std::string();
}

std::string ParamTexts::AskToolText() const {
  const PARAM* tool = OPR_is_operation(object_) ? OPR_ask_tool(object_) : nullptr;
  return tool ? tool->name() : std::string();
}

std::string ParamTexts::AskStockText() const {
  return attribute_text(object_, PARAM_ATT_PART_STOCK, ONT_ITEM_DATA_VALUE, nullptr);
}

std::string ParamTexts::AskFloorStockText() const {
  return attribute_text(object_, PARAM_ATT_FLOOR_STOCK, ONT_ITEM_DATA_VALUE, nullptr);
}

std::string ParamTexts::AskMethodText() const {
  const PARAM* method = OPR_is_operation(object_) ? CAM_ask_parent_in_view(object_, CAM_VIEW_METHOD) : nullptr;
  // The null group is a real parent object, so it has to be filtered out or its name would be
  // shown as a method.
  return method && !CAM_is_null_group(method) ? method->name() : std::string();
}

std::string ParamTexts::AskFeedText() const {
  if (!object_ || !object_->has_attribute(PARAM_ATT_CUT_FEED)) return {};
  // The cast gives null when the attribute holds another kind of subobject, and the text then
  // stays empty. A feed of 250 per minute in a metric part reads "250.0000 mmpm".
  auto feed = std::dynamic_pointer_cast<CPARAM_feed_value>(object_->ask_subobject(PARAM_ATT_CUT_FEED));
  if (!feed) return {};
  return number(feed->value(), ONT_ITEM_DATA_WITH_UNIT, feed_unit(feed->unit()));
}

std::string ParamTexts::AskMcsText() const {
  // Climbs the geometry view from the parent upwards and stops at the first match, so the nearest
  // one wins when several are nested. The object itself is not tested.
  for (const PARAM* p = CAM_ask_parent_in_view(object_, CAM_VIEW_GEOMETRY); p;
       p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (MILL_ORIENT_is_mcs(p)) return p->name();
  return {};
}

std::string OntItemData::GetDepthOfCutString(int type) const {
  return attribute_text(object_, PARAM_ATT_DEPTH_PER_CUT, type, length_unit());
}

std::string OntItemData::GetStepoverString(int type) const {
  if (!object_ || !object_->has_attribute(PARAM_ATT_STEPOVER_PERCENT)) return {};
  const double percent = object_->ask_real(PARAM_ATT_STEPOVER_PERCENT);
  if (type == ONT_ITEM_DATA_WITH_UNIT) return host::format("%.4f %% Tool Flat", percent);
  return host::format("%.4f", percent);
}

std::string OntItemData::GetSpindleSpeedString(int type) const {
  return attribute_text(object_, PARAM_ATT_SPINDLE_SPEED, type, "rpm");
}

std::string OntItemData::GetMinToolLengthString(int type) const {
  // A length of zero or less is treated as not known and gives no text instead of "0.0000".
  const double length = OPR_ask_path_state(object_).shortest_tool_length;
  return length > 0.0 ? number(length, type, length_unit()) : std::string();
}

}  // namespace ZQS::Cam
