// The attribute catalogue of parameter objects: one row per attribute index.
// Later stand-ins add their attributes here.
#include "host/cam/param.hpp"

#include <string>
#include <unordered_map>
#include <vector>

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
AttributeValue empty_reals() { return std::vector<double>{}; }
AttributeValue empty_ints() { return std::vector<int>{}; }
// Parameters that no group holds yet.
AttributeValue none() { return std::shared_ptr<CPARAM_subobject>(); }
AttributeValue origin() { return Point3{0.0, 0.0, 0.0}; }
AttributeValue path_display() { return std::shared_ptr<CPARAM_subobject>(std::make_shared<CPARAM_disp_path_c>(0)); }

// A feed value per feed index (host/cam/feeds.hpp): rate, unit and colour.
template <int Rate, int Unit>
AttributeValue feed() {
  return std::shared_ptr<CPARAM_subobject>(std::make_shared<CPARAM_feed_value>(static_cast<double>(Rate), Unit));
}

const std::vector<PARAM_att_def_s> kCatalogue = {
    {4, "stepover_percent", PARAM_ATT_REAL, true, [] { return real_value(50.0); }},
    // Display objects of operations (host/cam/display_params.hpp).
    {5, "disp_path", PARAM_ATT_SUBOBJECT, true, none},
    {6, "disp_tool", PARAM_ATT_SUBOBJECT, true, none},
    {7, "disp_pattern", PARAM_ATT_SUBOBJECT, true, none},
    {8, "tool_display", PARAM_ATT_INT, false, constant<int, 0>},
    // Feed values 9 to 19, one per feed index; the cut feed is 17, the side-cut feed 9.
    {9, "feed_side_cut", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {10, "feed_rapid", PARAM_ATT_SUBOBJECT, true, feed<0, 0>},
    {11, "feed_approach", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {12, "feed_engage", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {13, "feed_first_cut", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {14, "feed_stepover", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {15, "feed_traversal", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {16, "feed_retract", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {17, "feed_cut", PARAM_ATT_SUBOBJECT, true, feed<250, 1>},
    {18, "feed_return", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {19, "feed_departure", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    // Tolerances and stocks.
    {1313, "intol", PARAM_ATT_LENGTH, true, [] { return real_value(0.03); }},
    {1314, "outol", PARAM_ATT_LENGTH, true, [] { return real_value(0.03); }},
    {265, "part_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {3018, "wall_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {109, "tolerances", PARAM_ATT_PAIR, true, [] { return AttributeValue(Pair{0.03, 0.03}); }},  // intol, outtol
    // Values of the simple parameter items.
    {62, "fixture_offset", PARAM_ATT_INT, true, constant<int, 0>},
    {66, "csys_purpose", PARAM_ATT_INT, true, constant<int, 0>},
    {67, "special_output", PARAM_ATT_INT, true, constant<int, 0>},
    {259, "vertical_clearance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {267, "blank_overhang_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {340, "save_2d_ipw", PARAM_ATT_INT, true, constant<int, 0>},
    {341, "single_profile_type", PARAM_ATT_INT, true, constant<int, 0>},
    {344, "minimum_cut_length", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    // Depths of cut as the visualisation's cut-depth check reads them.
    {342, "max_cut_depth", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {312, "cut_depth_limit", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {336, "depth_per_cut", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {349, "tool_run_off", PARAM_ATT_INT, true, constant<int, 0>},
    {350, "level_to_level", PARAM_ATT_INT, true, constant<int, 0>},
    {355, "min_material_thickness", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {356, "stepover_optimize", PARAM_ATT_INT, true, constant<int, 0>},
    {366, "steep_angle", PARAM_ATT_REAL, true, [] { return real_value(65.0); }},
    {370, "merge_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {383, "cut_walls_only", PARAM_ATT_INT, true, constant<int, 0>},
    {393, "trochoidal_output_motion", PARAM_ATT_INT, true, constant<int, 0>},
    {395, "cut_area_extension", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {400, "remove_edge_traces", PARAM_ATT_INT, true, constant<int, 0>},
    {428, "retract_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {1825, "gouge_checking", PARAM_ATT_INT, true, constant<int, 0>},
    {3031, "text_depth", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5202, "clearance_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5204, "retract_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5213, "retract_on_tool_change", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5550, "collision_check", PARAM_ATT_LOGICAL, true, constant<bool, true>},
    {5766, "simplify_shapes", PARAM_ATT_INT, true, constant<int, 0>},
    // Orientation and control options: the option index.
    {50, "tool_orientation", PARAM_ATT_INT, true, constant<int, 0>},
    {51, "cut_type", PARAM_ATT_INT, true, constant<int, 0>},
    {52, "groove_track", PARAM_ATT_INT, true, constant<int, 0>},
    {427, "plunge_direction", PARAM_ATT_INT, true, constant<int, 0>},
    {599, "spindle_axis", PARAM_ATT_INT, true, constant<int, 0>},
    {5216, "tool_control_point", PARAM_ATT_INT, true, constant<int, 0>},
    // Distance-or-percent values: a mode (or switch) with a distance and a percentage of the tool.
    {429, "max_cut_width_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {430, "max_cut_width", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {431, "max_cut_width_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {432, "step_ahead_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {433, "step_ahead", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {434, "step_ahead_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {397, "max_cut_traverse", PARAM_ATT_INT, true, constant<int, 0>},
    {398, "max_cut_traverse_dist", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {399, "max_cut_traverse_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {5700, "extend_at_edges", PARAM_ATT_INT, true, constant<int, 0>},
    {5701, "extend_at_edges_dist", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5702, "extend_at_edges_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    // Trochoidal paths, and the path stepover they are checked against.
    {390, "troch_width_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {391, "troch_width", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {392, "troch_width_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {454, "troch_min_width_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {455, "troch_min_width", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {456, "troch_min_width_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {450, "troch_stepover_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {451, "troch_stepover", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {452, "troch_stepover_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {453, "troch_stepover_limit", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {300, "path_pattern", PARAM_ATT_INT, true, constant<int, 0>},  // 9: trochoidal
    {270, "stepover_type", PARAM_ATT_INT, true, constant<int, 0>},
    {272, "stepover_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {273, "stepover_tool_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {277, "stepover_limit_free", PARAM_ATT_INT, true, constant<int, 0>},
    // Invented attributes of the stand-in's own samples.
    {6114, "cut_pattern", PARAM_ATT_INT, true, constant<int, 1>},
    {6115, "number_of_passes", PARAM_ATT_INT, true, constant<int, 1>},
    {6116, "path_display", PARAM_ATT_SUBOBJECT, false, path_display},
    {6117, "remark", PARAM_ATT_STRING, false, empty_text},
    {6118, "use_tool_holder", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {6119, "reference_tool", PARAM_ATT_TAG, false, no_tag},  // host/cam/operation.hpp
    // Event sets at the start and end of the path (host/cam/events.hpp).
    {114, "start_events_machine_control", PARAM_ATT_TAG, false, no_tag},
    {115, "end_events_machine_control", PARAM_ATT_TAG, false, no_tag},
    {117, "output_load_tool", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    {1600, "start_events", PARAM_ATT_TAG, false, no_tag},
    {121, "start_of_path_events", PARAM_ATT_TAG, false, no_tag},
    {122, "end_of_path_events", PARAM_ATT_TAG, false, no_tag},
    // An operation's suppression expression (host/cam/path.hpp).
    {116, "suppression_expression", PARAM_ATT_STRING, false, empty_text},
    {130, "geometry_members", PARAM_ATT_TAG_LIST, false, empty_tags},
    // Path values (minutes and part units) and the path's lock (host/cam/path.hpp).
    {124, "machining_time", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {125, "path_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    // Surface-contour drive method kind and area cut pattern (host/cam/operation.hpp).
    {291, "drive_method_kind", PARAM_ATT_INT, false, constant<int, 0>},
    {1713, "area_cut_pattern", PARAM_ATT_INT, false, constant<int, 0>},
    // Avoidance of an operation: statuses and methods of the From, Start,
    // Return and Gohome points, the clearance and lower limit planes, and the
    // tags of the points, planes and tool axes the avoidance menus made.
    {27, "from_status", PARAM_ATT_INT, false, constant<int, 0>},
    {29, "from_tool_axis_status", PARAM_ATT_INT, false, constant<int, 0>},
    {30, "return_move_method", PARAM_ATT_INT, false, constant<int, 0>},
    {32, "return_status", PARAM_ATT_INT, false, constant<int, 0>},
    {33, "return_tool_axis_option", PARAM_ATT_INT, false, constant<int, 0>},
    {34, "gohome_status", PARAM_ATT_INT, false, constant<int, 0>},
    {36, "gohome_tool_axis_status", PARAM_ATT_INT, false, constant<int, 0>},
    {45, "start_move_method", PARAM_ATT_INT, false, constant<int, 0>},
    {47, "start_status", PARAM_ATT_INT, false, constant<int, 0>},
    {220, "clearance_plane_status", PARAM_ATT_INT, false, constant<int, 0>},
    {221, "clearance_plane_use", PARAM_ATT_INT, false, constant<int, 1>},
    {226, "lower_limit_plane_status", PARAM_ATT_INT, false, constant<int, 0>},
    {229, "lower_limit_plane_action", PARAM_ATT_INT, false, constant<int, 0>},
    {1200, "clearance_plane", PARAM_ATT_TAG, false, no_tag},
    {1201, "lower_limit_plane", PARAM_ATT_TAG, false, no_tag},
    {1203, "start_point", PARAM_ATT_TAG, false, no_tag},
    {1204, "return_point", PARAM_ATT_TAG, false, no_tag},
    {1205, "from_point", PARAM_ATT_TAG, false, no_tag},
    {1206, "gohome_point", PARAM_ATT_TAG, false, no_tag},
    {1215, "from_tool_axis", PARAM_ATT_TAG, false, no_tag},
    {1216, "gohome_tool_axis", PARAM_ATT_TAG, false, no_tag},
    // Wire-EDM points of the boundary being edited: lead-in and lead-out
    // statuses and points, the thread and retract points' wire axes.
    {935, "leadin_status", PARAM_ATT_INT, false, constant<int, 0>},
    {936, "leadout_status", PARAM_ATT_INT, false, constant<int, 0>},
    {952, "leadin_point", PARAM_ATT_TAG, false, no_tag},
    {953, "leadout_point", PARAM_ATT_TAG, false, no_tag},
    {958, "thread_tool_axis", PARAM_ATT_TAG, false, no_tag},
    {959, "retract_tool_axis", PARAM_ATT_TAG, false, no_tag},
    // Wire-EDM tabs and in-path event points, one entry per tab or event.
    {954, "tab_start_points", PARAM_ATT_TAG_LIST, false, empty_tags},
    {955, "tab_end_points", PARAM_ATT_TAG_LIST, false, empty_tags},
    {956, "tab_glue_widths", PARAM_ATT_REAL_LIST, false, empty_reals},
    {963, "tab_thread_points", PARAM_ATT_TAG_LIST, false, empty_tags},
    {967, "tab_thread_options", PARAM_ATT_INT_LIST, false, empty_ints},
    {968, "tab_methods", PARAM_ATT_INT_LIST, false, empty_ints},
    {979, "event_points", PARAM_ATT_TAG_LIST, false, empty_tags},
    {980, "event_values", PARAM_ATT_INT_LIST, false, empty_ints},
    {981, "event_sets", PARAM_ATT_TAG_LIST, false, empty_tags},
    {983, "event_options", PARAM_ATT_INT_LIST, false, empty_ints},
    {984, "event_distances", PARAM_ATT_REAL_LIST, false, empty_reals},
    // The wire-EDM boundaries' axis type: 2 two-axis, 4 four-axis.
    {4390, "wedm_axis_type", PARAM_ATT_INT, false, constant<int, 2>},
    // Wire-EDM operation values (host/cam/wire_edm.hpp): planes, distances,
    // stocks and the Z-depth offset in part units, flags, passes and options.
    {901, "wedm_lower_plane", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {902, "wedm_upper_plane", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {903, "wedm_wire_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.25); }},
    {905, "wedm_cutoff_flag", PARAM_ATT_INT, true, constant<int, 0>},
    {906, "wedm_backburn_flag", PARAM_ATT_INT, true, constant<int, 0>},
    {907, "wedm_roughpass_flag", PARAM_ATT_INT, true, constant<int, 0>},
    {908, "wedm_cut_direction", PARAM_ATT_INT, true, constant<int, 0>},
    {913, "wedm_overlap_flag", PARAM_ATT_INT, true, constant<int, 0>},
    {914, "wedm_overlap_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {915, "wedm_backburn_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {916, "wedm_cutoff_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {922, "wedm_cutoff_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {923, "wedm_nocore_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {930, "wedm_rough_passes", PARAM_ATT_INT, true, constant<int, 1>},
    {931, "wedm_finish_passes", PARAM_ATT_INT, true, constant<int, 0>},
    {951, "wedm_ordering_rule", PARAM_ATT_INT, true, constant<int, 0>},
    {964, "wedm_multiple_passes", PARAM_ATT_INT, true, constant<int, 0>},
    {966, "wedm_pass_order", PARAM_ATT_INT, true, constant<int, 0>},
    {345, "z_depth_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    // Wire-EDM stepover table, stop and smooth lead distances, and the values
    // of the sub-dialogs: leads, corners, cutter compensation, machine
    // control, and a method's feed type and output unit.
    {274, "wedm_step_sizes", PARAM_ATT_REAL_LIST, true, empty_reals},
    {275, "wedm_step_passes", PARAM_ATT_INT_LIST, true, empty_ints},
    {917, "wedm_stop_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {972, "wedm_smooth_in_dist", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {973, "wedm_smooth_out_dist", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9901, "wedm_in_type", PARAM_ATT_INT, true, constant<int, 0>},
    {9902, "wedm_in_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9903, "wedm_in_cutcom", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9904, "wedm_in_cutcom_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9905, "wedm_in_angle", PARAM_ATT_REAL, true, [] { return real_value(45.0); }},
    {9906, "wedm_in_radius", PARAM_ATT_LENGTH, true, [] { return real_value(1.0); }},
    {9907, "wedm_in_cir_angle", PARAM_ATT_REAL, true, [] { return real_value(90.0); }},
    {9911, "wedm_out_type", PARAM_ATT_INT, true, constant<int, 0>},
    {9912, "wedm_out_distance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9913, "wedm_out_cutcom", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9914, "wedm_out_cutcom_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9915, "wedm_out_angle", PARAM_ATT_REAL, true, [] { return real_value(45.0); }},
    {9916, "wedm_out_radius", PARAM_ATT_LENGTH, true, [] { return real_value(1.0); }},
    {9917, "wedm_out_cir_angle", PARAM_ATT_REAL, true, [] { return real_value(90.0); }},
    {9918, "wedm_out_same_as_in", PARAM_ATT_INT, true, constant<int, 0>},
    {9919, "wedm_non_tilt_in", PARAM_ATT_INT, true, constant<int, 0>},
    {9921, "wedm_corner_mode", PARAM_ATT_INT, true, constant<int, 1>},
    {9922, "wedm_loop_radius", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9923, "wedm_minloop_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9924, "wedm_maxloop_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9925, "wedm_fillet_radius", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {9926, "wedm_min_corner_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9927, "wedm_max_corner_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {9928, "wedm_do_filleting", PARAM_ATT_INT, true, constant<int, 0>},
    {9931, "wedm_cutcom_on_pos", PARAM_ATT_INT, true, constant<int, 0>},
    {9932, "wedm_cutcom_off", PARAM_ATT_INT, true, constant<int, 0>},
    {9933, "wedm_cutcom_off_pos", PARAM_ATT_INT, true, constant<int, 0>},
    {9941, "wedm_arc_support", PARAM_ATT_INT, true, constant<int, 0>},
    {9942, "wedm_approach_wire", PARAM_ATT_INT, true, constant<int, 0>},
    {9943, "wedm_depart_wire", PARAM_ATT_INT, true, constant<int, 0>},
    {9951, "wedm_feed_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {9952, "wedm_output_unit", PARAM_ATT_INT, true, constant<int, 0>},
    // A tool's turning orientation (host/cam/object_ids.hpp).
    {2050, "turn_orientation", PARAM_ATT_TAG, false, no_tag},
    // Divided tool paths: a parent's divided operations and a divided operation's parent.
    {126, "divided_operations", PARAM_ATT_TAG_LIST, false, empty_tags},
    {127, "divide_parent", PARAM_ATT_TAG, false, no_tag},
    {142, "cutting_time", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {143, "cutting_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {144, "lock_user", PARAM_ATT_STRING, false, empty_text},
    {145, "lock_application", PARAM_ATT_STRING, false, empty_text},
    {146, "lock_date", PARAM_ATT_INT, false, constant<int, 0>},
    {147, "lock_automatic", PARAM_ATT_INT, false, constant<int, 0>},
    {7200, "feed_rate_optimized", PARAM_ATT_INT, false, constant<int, 0>},
    {5763, "gouge_check_error", PARAM_ATT_INT, false, constant<int, 0>},
    {5764, "gouge_check_gouges", PARAM_ATT_INT, false, constant<int, 0>},
    {5765, "gouge_check_collisions", PARAM_ATT_INT, false, constant<int, 0>},
    {5766, "gouge_check_setup", PARAM_ATT_INT, false, constant<int, 0>},
    // Milling geometry: its type and its in-process workpiece object.
    {380, "geometry_type", PARAM_ATT_INT, true, constant<int, 0>},
    {7430, "ipw_object", PARAM_ATT_TAG, false, no_tag},
    // Stocks and cut depth.
    {264, "floor_stock", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {6113, "depth_per_cut", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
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
    // Tools: diameter, flutes and tool material.
    {1000, "tool_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(10.0); }},
    {1017, "number_of_flutes", PARAM_ATT_INT, false, constant<int, 2>},
    {1018, "tool_material", PARAM_ATT_STRING, false, empty_text},
    // Milling tool shape and holder (host/cam/tool_shape.hpp); an operation's motion output type.
    {1001, "tool_length", PARAM_ATT_LENGTH, false, [] { return real_value(75.0); }},
    {1002, "tool_flute_length", PARAM_ATT_LENGTH, false, [] { return real_value(50.0); }},
    {1003, "tool_taper_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1004, "tool_tip_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1005, "tool_lower_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1086, "holder_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1087, "holder_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {55, "motion_output_type", PARAM_ATT_INT, true, constant<int, 0>},
    // Tool and pocket numbers, the holder, carriers and channels of the machine tool.
    {1038, "tool_pocket_number", PARAM_ATT_INT, false, constant<int, 0>},
    {1063, "holder_library_reference", PARAM_ATT_STRING, false, empty_text},
    {2010, "carrier_id", PARAM_ATT_STRING, false, empty_text},
    {2020, "pocket_id", PARAM_ATT_STRING, false, empty_text},
    {2028, "no_post_preloads", PARAM_ATT_INT, false, constant<int, 0>},
    {2101, "tool_preloaded", PARAM_ATT_INT, false, constant<int, 0>},
    {2033, "channel", PARAM_ATT_STRING, false, empty_text},
    // Speeds of operations and groups.
    {4003, "surface_speed", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {4004, "feed_per_tooth", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {4005, "spindle_rpm", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {4006, "spindle_output_mode", PARAM_ATT_INT, true, constant<int, 0>},
    {4007, "spindle_direction", PARAM_ATT_INT, true, constant<int, 1>},
    {4008, "spindle_mode_initialised", PARAM_ATT_INT, false, constant<int, 0>},
    {4009, "spindle_rpm_status", PARAM_ATT_INT, true, constant<int, 0>},
    {4010, "spindle_range_status", PARAM_ATT_INT, true, constant<int, 0>},
    {4011, "spindle_range", PARAM_ATT_STRING, true, empty_text},
    {4012, "spindle_text_status", PARAM_ATT_INT, true, constant<int, 0>},
    {4013, "spindle_text", PARAM_ATT_STRING, true, empty_text},
    {4014, "cut_feed_unit", PARAM_ATT_INT, true, constant<int, 1>},
    {4015, "non_cut_feed_unit", PARAM_ATT_INT, true, constant<int, 1>},
    // Turning feed values 4111 to 4142, one per turning feed index 11 to 42
    // (turning's speeds and limits are added by the feed record, host/cam/feeds.hpp).
    {4111, "turn_feed_11", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4112, "turn_feed_12", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4113, "turn_feed_13", PARAM_ATT_SUBOBJECT, true, feed<0, 0>},
    {4114, "turn_feed_14", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4115, "turn_feed_15", PARAM_ATT_SUBOBJECT, true, feed<0, 0>},
    {4116, "turn_feed_16", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4117, "turn_feed_17", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4118, "turn_feed_18", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4119, "turn_feed_19", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4120, "turn_feed_20", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4121, "turn_feed_21", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4122, "turn_feed_22", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4123, "turn_feed_23", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4124, "turn_feed_24", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4125, "turn_feed_25", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4126, "turn_feed_26", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4127, "turn_feed_27", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4128, "turn_feed_28", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4129, "turn_feed_29", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4130, "turn_feed_30", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4131, "turn_feed_31", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4132, "turn_feed_32", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4133, "turn_feed_33", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4134, "turn_feed_34", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4135, "turn_feed_35", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4136, "turn_feed_36", PARAM_ATT_SUBOBJECT, true, feed<0, 0>},
    {4137, "turn_feed_37", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4138, "turn_feed_38", PARAM_ATT_SUBOBJECT, true, feed<0, 0>},
    {4139, "turn_feed_39", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4140, "turn_feed_40", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4141, "turn_feed_41", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    {4142, "turn_feed_42", PARAM_ATT_SUBOBJECT, true, feed<0, 1>},
    // Machining data: what the feeds and speeds library is searched by.
    {4000, "part_material", PARAM_ATT_TAG, true, no_tag},  // a part-material object, searched by its name
    {4017, "cut_method", PARAM_ATT_STRING, true, empty_text},
    {4018, "operation_type", PARAM_ATT_INT, false, constant<int, 0>},
    {4019, "tool", PARAM_ATT_TAG, false, no_tag},
    {4020, "represented_operation", PARAM_ATT_TAG, false, no_tag},
    // Percentages of the cut feed for feeds 2, 3, 1, 4, 7, 8 and 9 (0: not derived).
    {4071, "engage_percent", PARAM_ATT_INT, true, constant<int, 0>},
    {4072, "first_cut_percent", PARAM_ATT_INT, true, constant<int, 0>},
    {4073, "approach_percent", PARAM_ATT_INT, true, constant<int, 0>},
    {4074, "stepover_percent_of_cut", PARAM_ATT_INT, true, constant<int, 0>},
    {4075, "retract_percent", PARAM_ATT_INT, true, constant<int, 0>},
    {4076, "side_cut_percent", PARAM_ATT_INT, true, constant<int, 0>},
    {4077, "return_percent", PARAM_ATT_INT, true, constant<int, 0>},
    // Tool dimensions, angles (radians), registers and options that the tool dialog edits;
    // the tool's material object and its solid tool part.
    {1006, "tool_x_center_r1", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1007, "tool_y_center_r1", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1008, "tool_upper_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1009, "tool_x_center_r2", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1010, "tool_y_center_r2", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1011, "tool_barrel_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1012, "tool_neck_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1013, "tool_lower_radius_r1", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1014, "tool_upper_radius_r2", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1015, "tool_y_center", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1016, "tool_point_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1024, "tool_included_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1034, "tool_z_offset", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1035, "tool_x_offset", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1040, "tool_adjust_register", PARAM_ATT_INT, false, constant<int, 0>},
    {1041, "tool_cutcom_register", PARAM_ATT_INT, false, constant<int, 0>},
    {1042, "tool_direction", PARAM_ATT_INT, false, constant<int, 0>},
    {1080, "tool_x_mount", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1081, "tool_y_mount", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1082, "tool_z_mount", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1102, "insert_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1156, "holder_number", PARAM_ATT_INT, false, constant<int, 0>},
    {1176, "tool_tip_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1177, "tool_tip_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1178, "tool_bell_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1179, "tool_bell_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1181, "tool_pilot_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1182, "tool_pilot_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1184, "tool_taper_diameter_distance", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1185, "tool_pitch", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1187, "tool_form_type", PARAM_ATT_INT, false, constant<int, 0>},
    {1189, "tool_cutting_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1195, "tool_shoulder_distance", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {4001, "tool_material_object", PARAM_ATT_TAG, false, no_tag},
    {2103, "tool_solid_part", PARAM_ATT_TAG, false, no_tag},
    // What the Tool Path Action of an operation dialog reads: whether the
    // operation uses a 3D in-process workpiece and may show it (a turning
    // replay also hands on 50-52, the orientation options).
    {351, "use_3d_ipw", PARAM_ATT_INT, false, constant<int, 0>},
    {327, "ipw_display_allowed", PARAM_ATT_INT, false, constant<int, 1>},
    // Turning, grooving and threading tools: nose radius, insert shape, the
    // left and right values of grooving inserts and the angles of grooving
    // and threading inserts (radians); attributes the tool dialog removes on OK.
    {1037, "nose_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.8); }},
    {1110, "insert_shape", PARAM_ATT_INT, false, constant<int, 0>},
    {1100, "left_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1101, "right_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1030, "left_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1031, "right_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1133, "left_int_1", PARAM_ATT_INT, false, constant<int, 0>},
    {1138, "right_int_1", PARAM_ATT_INT, false, constant<int, 0>},
    {1135, "left_int_2", PARAM_ATT_INT, false, constant<int, 0>},
    {1140, "right_int_2", PARAM_ATT_INT, false, constant<int, 0>},
    {1137, "left_int_3", PARAM_ATT_INT, false, constant<int, 0>},
    {1142, "right_int_3", PARAM_ATT_INT, false, constant<int, 0>},
    {1148, "left_int_4", PARAM_ATT_INT, false, constant<int, 0>},
    {1150, "right_int_4", PARAM_ATT_INT, false, constant<int, 0>},
    {1147, "left_int_5", PARAM_ATT_INT, false, constant<int, 0>},
    {1149, "right_int_5", PARAM_ATT_INT, false, constant<int, 0>},
    {1152, "left_int_6", PARAM_ATT_INT, false, constant<int, 0>},
    {1154, "right_int_6", PARAM_ATT_INT, false, constant<int, 0>},
    {1151, "left_int_7", PARAM_ATT_INT, false, constant<int, 0>},
    {1153, "right_int_7", PARAM_ATT_INT, false, constant<int, 0>},
    {1134, "left_length_1", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1139, "right_length_1", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1136, "left_length_2", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1141, "right_length_2", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1029, "groove_insert_data", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1044, "tool_edit_data", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1175, "tool_edit_state", PARAM_ATT_INT, false, constant<int, 0>},
    // Tool data of the legacy tool editor: turning holder length, nose
    // diameter (twice the nose radius), lead angle (radians), boring radius,
    // and the heel angle of turning and threading tools (radians; the host
    // keeps the tool's material text in 1018).
    {1020, "holder_length", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1026, "nose_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1027, "lead_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1028, "boring_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1046, "heel_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    // Point-to-point operations: the hole geometry, the part and bottom
    // surfaces and the surfaces' display modes.
    {3010, "hole_geometry", PARAM_ATT_TAG, false, no_tag},
    {856, "part_surface", PARAM_ATT_TAG, false, no_tag},
    {857, "bottom_surface", PARAM_ATT_TAG, false, no_tag},
    {3011, "part_surface_display", PARAM_ATT_INT, false, constant<int, 0>},
    {3012, "bottom_surface_display", PARAM_ATT_INT, false, constant<int, 0>},
    // Machining geometry by type (host/cam/cam_geometry.hpp): the index is the
    // geometry type code; each holds the tags of the geometry of that type
    // (holes and the drilling surfaces hold one object each, above).
    {3000, "part_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3001, "blank_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3002, "check_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3003, "part_boundaries", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3004, "blank_boundaries", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3005, "check_boundaries", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3006, "trim_boundaries", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3007, "floor_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3008, "cut_area_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3017, "wall_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3020, "aux_floor_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    {3030, "text_geometry", PARAM_ATT_TAG_LIST, true, empty_tags},
    // Geometry offsets, the blank's part offset and block offsets (+X, -X,
    // +Y, -Y, +Z, -Z), automatic walls and the geometry parent rule.
    {3009, "part_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {3014, "blank_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {3015, "check_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {3016, "trim_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {381, "blank_part_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {382, "blank_block_offsets", PARAM_ATT_REAL_LIST, true,
     [] { return AttributeValue(std::vector<double>(6, 0.0)); }},
    {1786, "automatic_wall", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {5225, "geometry_parent_rule", PARAM_ATT_STRING, true, empty_text},
    // Cutter compensation and contact/tracking data output of operations.
    {230, "cutcom_status", PARAM_ATT_INT, true, constant<int, 0>},
    {2401, "output_contact", PARAM_ATT_INT, true, constant<int, 0>},
    {2402, "use_tracking", PARAM_ATT_INT, true, constant<int, 0>},
    {1061, "tracking_used", PARAM_ATT_TAG_LIST, true, empty_tags},
    // Rounded output points, the shortest-tool report and tool checks.
    {5761, "round_points", PARAM_ATT_INT, true, constant<int, 0>},
    {5762, "round_exponent", PARAM_ATT_INT, true, constant<int, 0>},
    {5708, "report_shortest", PARAM_ATT_INT, true, constant<int, 0>},
    {5709, "shortest_length", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5220, "check_flute_len", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {5221, "check_tool_len", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {5230, "check_use_query", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {1822, "allow_oversize", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {1823, "oversize_percent", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    // What an operation outputs at its tool change: the values (tool number
    // 1038, offsets 1034/1035, registers 1040/1041 and holder 1156 are the
    // tool's own rows above) and the flags saying the operation specifies them.
    // The tool's tracking points: objects holding a register 1040 and offsets 1035/1036.
    {1060, "tracking_points", PARAM_ATT_TAG_LIST, false, empty_tags},
    {1036, "tool_y_offset", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1104, "x_offset_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1105, "y_offset_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1107, "adjust_reg_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1108, "cutcom_reg_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1155, "manual_tool_chg", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {1157, "head_designation", PARAM_ATT_INT, true, constant<int, 0>},
    {1158, "tool_chg_text", PARAM_ATT_STRING, true, empty_text},
    {1159, "tool_num_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1160, "z_offset_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1161, "holder_status", PARAM_ATT_INT, true, constant<int, 0>},
    {1162, "tool_text_status", PARAM_ATT_INT, true, constant<int, 0>},
    {2764, "tool_chg_angle", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {2765, "tool_angle_status", PARAM_ATT_INT, true, constant<int, 0>},
    {2766, "tool_chg_radius", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {2767, "radius_status", PARAM_ATT_INT, true, constant<int, 0>},
    // The query an operation hands the tool library to find tools that suit it.
    {5209, "tool_library_query", PARAM_ATT_STRING, false, empty_text},
    // The display layout saved for an object: work layer, selectable and
    // visible layer masks (17 ints each), layout name and the saved views.
    // Each object's own: none is inherited.
    {3101, "view_work_layer", PARAM_ATT_INT, false, constant<int, 0>},
    {3102, "view_selectable_mask", PARAM_ATT_INT_LIST, false, [] { return AttributeValue(std::vector<int>{}); }},
    {3103, "view_visible_mask", PARAM_ATT_INT_LIST, false, [] { return AttributeValue(std::vector<int>{}); }},
    {3105, "view_layout_name", PARAM_ATT_STRING, false, empty_text},
    {3106, "view_saved_views", PARAM_ATT_TAG_LIST, false, empty_tags},
    // Tool axis of operations: its mode (0 +Z of the MCS, 1 fixed, 2 normal to
    // the part surface, 29 all axes), the fixed axis's direction, whether
    // "All Axes" is withheld, the point-to-point arc axis, and the access
    // vector with its mode.
    {280, "tool_axis_mode", PARAM_ATT_INT, false, constant<int, 0>},
    {1202, "tool_axis", PARAM_ATT_TAG, false, no_tag},
    {5229, "no_all_axes", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    {3013, "use_arc_axis", PARAM_ATT_INT, false, constant<int, 0>},
    {3025, "access_vector", PARAM_ATT_POINT, false, origin},
    {3026, "access_mode", PARAM_ATT_INT, false, constant<int, 0>},
    // Coordinate systems of MCS groups (host/cam/mcs.hpp): the MCS, the RCS
    // and whether the RCS follows the MCS; each group holds its own.
    {41, "link_rcs_to_mcs", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    {59, "mcs", PARAM_ATT_TAG, false, no_tag},
    {60, "rcs", PARAM_ATT_TAG, false, no_tag},
    // Motion output's NURBS options (host/cam/machine_control.hpp) and the
    // drive point of profile operations: the tracking point of the tool that
    // drives it (a tag list; its first entry counts).
    {56, "nurbs_join_segments", PARAM_ATT_INT, true, constant<int, 0>},
    {57, "nurbs_tolerance", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {58, "nurbs_angle_tolerance", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {1066, "drive_point", PARAM_ATT_TAG_LIST, true, empty_tags},
    // The tool library query of an object: the query object (its text and
    // sort sequence) and the units its values are written in (1 millimetres,
    // 0 inches). Each object's own.
    {5600, "tool_query", PARAM_ATT_SUBOBJECT, false, none},
    {5601, "tool_query_units", PARAM_ATT_INT, false, constant<int, 0>},
    // Feature-based hole making (host/cam/fbm_geom.hpp): the feature geometry,
    // the hole values and the hole-geometry rules.
    {5200, "fbm_geom_data", PARAM_ATT_TAG, false, no_tag},
    {5206, "hole_axis", PARAM_ATT_POINT, true, [] { return AttributeValue(Point3{0.0, 0.0, 1.0}); }},
    {5211, "hole_max_depth", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5214, "hole_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5215, "predrill_hole_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5217, "hole_axis_type", PARAM_ATT_INT, true, constant<int, 0>},
    {5218, "hole_depth_type", PARAM_ATT_INT, true, constant<int, 0>},
    {5219, "use_model_depth", PARAM_ATT_INT, true, constant<int, 0>},
    {851, "thru_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {852, "blind_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {5228, "use_user_defined_path", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    // How often a traverse-optimisation group optimised (host/cam/ncoptim.hpp).
    {9740, "optimise_runs", PARAM_ATT_INT, false, constant<int, 0>},
    // How milling operations cut and move between cuts: open passes (1
    // maintain, 2 alternate), cutting between levels, the cut method,
    // engage and retract (6 along the tool axis, 8 automatic) with their
    // distances, the Rapto offset; the 2D workpiece, the tool holder, the
    // minimum removed volume with the removed and total volume the core
    // computed, and whether the steep angle applies.
    {302, "open_passes", PARAM_ATT_INT, true, constant<int, 1>},
    {5721, "cut_between_levels", PARAM_ATT_INT, true, constant<int, 0>},
    {4002, "cut_method_object", PARAM_ATT_TAG, true, no_tag},
    {240, "engage_mode", PARAM_ATT_INT, true, constant<int, 8>},
    {244, "engage_distance", PARAM_ATT_LENGTH, true, [] { return real_value(3.0); }},
    {250, "retract_mode", PARAM_ATT_INT, true, constant<int, 8>},
    {254, "retract_move_distance", PARAM_ATT_LENGTH, true, [] { return real_value(3.0); }},
    {5223, "rapto_offset_on", PARAM_ATT_INT, true, constant<int, 0>},
    {5224, "rapto_offset", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {377, "use_2d_ipw", PARAM_ATT_INT, false, constant<int, 0>},
    {375, "ipw_use_tool_holder", PARAM_ATT_LOGICAL, true, constant<bool, false>},
    {5705, "min_volume_on", PARAM_ATT_INT, true, constant<int, 0>},
    {5706, "min_volume_percent", PARAM_ATT_REAL, true, [] { return real_value(0.0); }},
    {5707, "removed_total_volume", PARAM_ATT_PAIR, false, [] { return AttributeValue(Pair{0.0, 0.0}); }},
    {343, "apply_steep_angle", PARAM_ATT_INT, true, constant<int, 0>},
    // Feature resequencing, banding, automatic auxiliary floor, machine
    // channels and feature types of feature-based machining.
    {5500, "feature_reseq", PARAM_ATT_INT, false, constant<int, 0>},
    {5501, "reseq_level", PARAM_ATT_INT, false, constant<int, 0>},
    {5502, "reseq_based_on", PARAM_ATT_INT, false, constant<int, 0>},
    {5503, "reseq_distance", PARAM_ATT_INT, false, constant<int, 0>},
    {5231, "optim_start_feature", PARAM_ATT_TAG, false, no_tag},
    {5232, "optim_end_feature", PARAM_ATT_TAG, false, no_tag},
    {5504, "band_direction", PARAM_ATT_INT, false, constant<int, 0>},
    {5505, "band_sequence", PARAM_ATT_INT, false, constant<int, 0>},
    {5506, "band_direction_vector", PARAM_ATT_POINT, false, origin},
    {5507, "bands", PARAM_ATT_INT_LIST, false, [] { return AttributeValue(std::vector<int>{}); }},
    {3024, "auto_aux_floor", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    {2034, "channel_names", PARAM_ATT_STRING_LIST, false, [] { return AttributeValue(std::vector<std::string>{}); }},
    {5226, "feature_types", PARAM_ATT_STRING_LIST, false, [] { return AttributeValue(std::vector<std::string>{}); }},
    // The drilling cycle: the tag of the object's cycle entity (host/cam/cycles.hpp).
    {5208, "cycle_entity", PARAM_ATT_TAG, true, no_tag},
    // Library references of tools (host/cam/tool_export.hpp): the record a
    // tool was exported as or retrieved from, the record of the external
    // library it came from, the mark of its library record, and the preset
    // cutter of grooving tools (1 both sides).
    {1067, "cutter_library_reference", PARAM_ATT_STRING, false, empty_text},
    // Texts of a tool: catalog number, designation, holder and tool
    // descriptions; whether coolant runs through the tool.
    {1043, "catalog_number", PARAM_ATT_STRING, false, empty_text},
    {1180, "designation", PARAM_ATT_STRING, false, empty_text},
    {1064, "holder_description", PARAM_ATT_STRING, false, empty_text},
    {1068, "cutter_description", PARAM_ATT_STRING, false, empty_text},
    {1183, "coolant_through", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    // The profile of a user-defined milling tool: the number of segments,
    // line lengths and arc radii (lengths), start angles and arc sweeps (radians).
    {6000, "ud_segment_count", PARAM_ATT_INT, false, constant<int, 0>},
    {6001, "ud_line_lengths", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {6002, "ud_start_angles", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {6003, "ud_arc_radii", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {6004, "ud_arc_sweeps", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1085, "external_library_reference", PARAM_ATT_STRING, false, empty_text},
    {1069, "library_record_mark", PARAM_ATT_INT, false, constant<int, 0>},
    {1132, "preset_cutter", PARAM_ATT_INT, false, constant<int, 0>},
    // Turning inserts and turn holders: angles in radians, sizes and limits
    // as lengths (the cut edge length and the insert diameter read as plain
    // reals by the insert geometry), shape, relief, size kind and limit
    // switches as integers. The reach limits may come from the tool's group.
    {1019, "relief_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1021, "holder_control_width", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1022, "insert_width", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1023, "nose_width", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1025, "orient_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1032, "max_depth", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {1045, "insert_position", PARAM_ATT_INT, false, constant<int, 1>},
    {1070, "use_turn_holder", PARAM_ATT_LOGICAL, false, constant<bool, false>},
    {1071, "turn_holder_style", PARAM_ATT_INT, false, constant<int, 0>},
    {1072, "turn_holder_hand", PARAM_ATT_INT, false, constant<int, 0>},
    {1074, "turn_holder_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    // The turn holder's shank type and dimensions; a dimension never set is negative.
    {1073, "turn_holder_shank_type", PARAM_ATT_INT, false, constant<int, 0>},
    {1075, "turn_holder_length", PARAM_ATT_LENGTH, false, [] { return real_value(-1.0); }},
    {1076, "turn_holder_width", PARAM_ATT_LENGTH, false, [] { return real_value(-1.0); }},
    {1077, "turn_holder_shank_width", PARAM_ATT_LENGTH, false, [] { return real_value(-1.0); }},
    {1079, "turn_holder_shank_line", PARAM_ATT_LENGTH, false, [] { return real_value(-1.0); }},
    {1083, "turn_holder_insert_extension", PARAM_ATT_LENGTH, false, [] { return real_value(-1.0); }},
    // Insert thickness (a code 0-13 of the thickness menu and the value), the
    // tip offset, the tap holder type and the thread form method.
    {1106, "insert_thickness", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1115, "insert_thickness_code", PARAM_ATT_INT, false, constant<int, 0>},
    {1033, "tip_offset", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1051, "tap_holder_type", PARAM_ATT_INT, false, constant<int, 0>},
    {1186, "thread_form_method", PARAM_ATT_INT, false, constant<int, 0>},
    {1103, "max_depth_on", PARAM_ATT_INT, false, constant<int, 0>},
    {1111, "insert_diameter", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1112, "holder_control_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1113, "nose_angle", PARAM_ATT_REAL, false, [] { return real_value(1.3962634015954636); }},
    {1114, "cut_edge_length", PARAM_ATT_LENGTH, false, [] { return real_value(12.0); }},
    {1116, "relief_option", PARAM_ATT_INT, false, constant<int, 7>},
    // A turning tool's tracking point: its P number 1-9 in the tool's workspace.
    {1117, "tracking_point", PARAM_ATT_INT, false, constant<int, 3>},
    {1118, "max_tool_reach", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {1119, "max_tool_reach_on", PARAM_ATT_INT, false, constant<int, 0>},
    {1120, "min_boring_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {1121, "min_boring_diameter_on", PARAM_ATT_INT, false, constant<int, 0>},
    {1122, "insert_size_kind", PARAM_ATT_INT, false, constant<int, 0>},
    {1130, "groove_radius", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1131, "side_angle", PARAM_ATT_REAL, false, [] { return real_value(0.0); }},
    {1143, "min_facing_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {1144, "min_facing_diameter_on", PARAM_ATT_INT, false, constant<int, 0>},
    {1145, "max_facing_diameter", PARAM_ATT_LENGTH, true, [] { return real_value(0.0); }},
    {1146, "max_facing_diameter_on", PARAM_ATT_INT, false, constant<int, 0>},
    // Tools: the form tool's edges and the step tool's steps, parallel
    // arrays at full capacity with their counts; the holder's sections and
    // its offset from the tool.
    {1170, "form_nose_radii", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1171, "form_nose_angles", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1172, "form_edge_lengths", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1174, "form_edge_count", PARAM_ATT_INT, false, constant<int, 0>},
    {1190, "step_count", PARAM_ATT_INT, false, constant<int, 0>},
    {1191, "step_diameters", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1192, "step_lengths", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1193, "step_angles", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1194, "step_corner_radii", PARAM_ATT_REAL_LIST, false, [] { return AttributeValue(std::vector<double>{}); }},
    {1049, "holder_offset", PARAM_ATT_LENGTH, false, [] { return real_value(0.0); }},
    {1062, "holder_sections", PARAM_ATT_TAG_LIST, false, empty_tags},
};

struct AddedRow {
  std::string name;
  PARAM_att_def_s def;
};
std::unordered_map<int, AddedRow>& added_rows() {
  static std::unordered_map<int, AddedRow> rows;
  return rows;
}
std::vector<const PARAM_att_def_s*>& added_list() {
  static std::vector<const PARAM_att_def_s*> list;
  return list;
}

}  // namespace

const std::vector<PARAM_att_def_s>& PARAM_att_catalogue() { return kCatalogue; }

// Every attribute access looks its row up: an index over the catalogue.
const PARAM_att_def_s* PARAM_find_att_def(int index) {
  static const std::unordered_map<int, const PARAM_att_def_s*> rows = [] {
    std::unordered_map<int, const PARAM_att_def_s*> map;
    for (const auto& def : kCatalogue) map.emplace(def.index, &def);
    return map;
  }();
  auto it = rows.find(index);
  if (it != rows.end()) return it->second;
  const auto& added = added_rows();
  auto extra = added.find(index);
  return extra == added.end() ? nullptr : &extra->second.def;
}

void PARAM_add_att_def(const PARAM_att_def_s& def) {
  if (PARAM_find_att_def(def.index)) return;
  // Nodes of the map never move: the row and its name keep their addresses.
  auto [it, made] = added_rows().try_emplace(def.index, AddedRow{def.name ? def.name : "", def});
  it->second.def.name = it->second.name.c_str();
  if (made) added_list().push_back(&it->second.def);
}

const std::vector<const PARAM_att_def_s*>& PARAM_added_att_defs() { return added_list(); }

}  // namespace ZQS
