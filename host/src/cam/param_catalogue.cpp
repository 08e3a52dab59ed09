// The attribute catalogue of parameter objects: one row per attribute index.
// Later stand-ins add their attributes here.
#include "host/cam/param.hpp"

namespace ZQS {
namespace {

template <class T, auto V>
AttributeValue constant() {
  return T(V);
}
AttributeValue real_value(double v) { return v; }
AttributeValue no_tag() { return Tag{0}; }
AttributeValue empty_text() { return std::string(); }
AttributeValue empty_tags() { return std::vector<Tag>{}; }
// Parameters that no group holds yet.
AttributeValue none() { return std::shared_ptr<CPARAM_subobject>(); }
AttributeValue origin() { return Point3{0.0, 0.0, 0.0}; }
AttributeValue cut_feed() { return std::shared_ptr<CPARAM_subobject>(std::make_shared<CPARAM_feed_value>(250.0, 1)); }
AttributeValue path_display() { return std::shared_ptr<CPARAM_subobject>(std::make_shared<CPARAM_disp_path_c>(0)); }

const std::vector<PARAM_att_def_s> kCatalogue = {
    {1, "intol", PARAM_ATT_LENGTH, true, [] { return real_value(0.03); }},
    {2, "outol", PARAM_ATT_LENGTH, true, [] { return real_value(0.03); }},
    {3, "part_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {4, "stepover_percent", PARAM_ATT_REAL, true, [] { return real_value(50.0); }},
    {5, "cut_pattern", PARAM_ATT_INT, true, constant<int, 1>},
    {6, "steep_angle", PARAM_ATT_REAL, true, [] { return real_value(65.0); }},
    {7, "number_of_passes", PARAM_ATT_INT, true, constant<int, 1>},
    {8, "tool_display", PARAM_ATT_INT, false, constant<int, 0>},
    {9, "feed_cut", PARAM_ATT_SUBOBJECT, true, cut_feed},
    {10, "path_display", PARAM_ATT_SUBOBJECT, false, path_display},
    {11, "remark", PARAM_ATT_STRING, false, empty_text},
    {12, "use_tool_holder", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {121, "start_of_path_events", PARAM_ATT_TAG, false, no_tag},
    {122, "end_of_path_events", PARAM_ATT_TAG, false, no_tag},
    {130, "geometry_members", PARAM_ATT_TAG_LIST, false, empty_tags},
    {6100, "engage_height", PARAM_ATT_REAL, true, [] { return real_value(3.0); }},
    {6101, "post_text", PARAM_ATT_STRING, true, empty_text},
    {6102, "clearance_plane", PARAM_ATT_TAG, true, no_tag},
    {6103, "from_point", PARAM_ATT_POINT, true, origin},
    {6104, "tool_axis_vector", PARAM_ATT_POINT, true, [] { return AttributeValue(Point3{0.0, 0.0, 1.0}); }},
    {6105, "cut_levels", PARAM_ATT_REAL_LIST, true, [] { return AttributeValue(std::vector<double>{}); }},
    {6106, "level_types", PARAM_ATT_INT_LIST, true, [] { return AttributeValue(std::vector<int>{}); }},
    {6107, "check_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {6108, "return_point", PARAM_ATT_POINT, true, origin},
    {6109, "gohome_vector", PARAM_ATT_POINT, true, [] { return AttributeValue(Point3{0.0, 0.0, 1.0}); }},
    {6110, "level_depths", PARAM_ATT_REAL_LIST, true, [] { return AttributeValue(std::vector<double>{}); }},
    {6111, "tool_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(10.0); }},
    {6112, "tool_number", PARAM_ATT_INT, true, constant<int, 0>},
    {307, "process_display", PARAM_ATT_INT, true, constant<int, 0>},
    {308, "pause_after_display", PARAM_ATT_INT, true, constant<int, 0>},
    {309, "refresh_before_display", PARAM_ATT_INT, true, constant<int, 0>},
    {325, "display_ipw", PARAM_ATT_INT, true, constant<int, 0>},
    {7005, "disp_path", PARAM_ATT_SUBOBJECT, true, none},
    {7006, "disp_tool", PARAM_ATT_SUBOBJECT, true, none},
    {7007, "disp_pattern", PARAM_ATT_SUBOBJECT, true, none},
    {7009, "colour_9", PARAM_ATT_SUBOBJECT, true, none},
    {7010, "colour_10", PARAM_ATT_SUBOBJECT, true, none},
    {7011, "colour_11", PARAM_ATT_SUBOBJECT, true, none},
    {7012, "colour_12", PARAM_ATT_SUBOBJECT, true, none},
    {7013, "colour_13", PARAM_ATT_SUBOBJECT, true, none},
    {7014, "colour_14", PARAM_ATT_SUBOBJECT, true, none},
    {7015, "colour_15", PARAM_ATT_SUBOBJECT, true, none},
    {7016, "colour_16", PARAM_ATT_SUBOBJECT, true, none},
    {7017, "colour_17", PARAM_ATT_SUBOBJECT, true, none},
    {7018, "colour_18", PARAM_ATT_SUBOBJECT, true, none},
    {7019, "colour_19", PARAM_ATT_SUBOBJECT, true, none},
};

}  // namespace

const std::vector<PARAM_att_def_s>& PARAM_att_catalogue() { return kCatalogue; }

const PARAM_att_def_s* PARAM_find_att_def(int index) {
  for (const auto& def : kCatalogue)
    if (def.index == index) return &def;
  return nullptr;
}

}  // namespace ZQS
