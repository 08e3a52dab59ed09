// The tool items of the tool dialog: one row per item id.
#include <array>

#include "tools/ui_cutter_export.hpp"
#include "tools/ui_cutter_holder_angle.hpp"
#include "tools/ui_cutter_insert.hpp"
#include "tools/ui_cutter_form_edges.hpp"
#include "tools/ui_cutter_holder.hpp"
#include "tools/ui_cutter_table.hpp"
#include "tools/ui_cutter_text_items.hpp"
#include "tools/ui_cutter_tracking.hpp"
#include "tools/ui_cutter_udt.hpp"
#include "tools/ui_tool_trackpoints.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace {

// One row per item id; ids without a row use UI_PARAM's.
const UI_PARAM_item_row_s kRows[] = {
    {8001, UI_CUTTER_parameter_type_ops},
    {8002, UI_CUTTER_tool_bitmap_ops},
    {8003, UI_CUTTER_length_item_ops},
    {8004, UI_CUTTER_length_item_ops},
    {8005, UI_CUTTER_length_item_ops},
    {8006, UI_CUTTER_angle_item_ops},
    {8007, UI_CUTTER_angle_item_ops},
    {8008, UI_CUTTER_length_item_ops},
    {8009, UI_CUTTER_length_item_ops},
    {8010, UI_CUTTER_length_item_ops},
    {8011, UI_CUTTER_length_item_ops},
    {8012, UI_CUTTER_length_item_ops},
    {8013, UI_CUTTER_length_item_ops},
    {8014, UI_CUTTER_length_item_ops},
    {8015, UI_CUTTER_angle_item_ops},
    {8016, UI_CUTTER_length_item_ops},
    {8017, UI_CUTTER_length_item_ops},
    {8018, UI_CUTTER_length_item_ops},
    {8019, UI_CUTTER_length_item_ops},
    {8020, UI_CUTTER_length_item_ops},
    {8021, UI_CUTTER_integer_item_ops},
    {8022, UI_CUTTER_option_item_ops},
    {8028, UI_CUTTER_length_item_ops},
    {8029, UI_CUTTER_length_item_ops},
    {8030, UI_CUTTER_length_item_ops},
    {8031, UI_CUTTER_integer_item_ops},
    {8032, UI_CUTTER_integer_item_ops},
    {8033, UI_CUTTER_integer_item_ops},
    {8035, UI_CUTTER_display_tool_ops},
    {8036, UI_CUTTER_material_ops},
    {8037, UI_CUTTER_length_item_ops},
    {8038, UI_CUTTER_length_item_ops},
    {8039, UI_CUTTER_angle_item_ops},
    {8040, UI_CUTTER_angle_item_ops},
    {8041, UI_CUTTER_length_item_ops},
    {8043, UI_CUTTER_pilot_ops},
    {8046, UI_CUTTER_length_item_ops},
    {8047, UI_CUTTER_length_item_ops},
    {8048, UI_CUTTER_option_item_ops},
    {8050, UI_CUTTER_length_item_ops},
    {8051, UI_CUTTER_length_item_ops},
    {8053, UI_CUTTER_length_item_ops},
    {8090, UI_CUTTER_integer_item_ops},
    {8093, UI_CUTTER_holder_bitmap_ops},
    {8106, UI_CUTTER_length_item_ops},
    {8107, UI_CUTTER_length_item_ops},
    {8108, UI_CUTTER_length_item_ops},
    {8115, UI_CUTTER_export_tool_ops},
    // Turning inserts, their reach limits and the turn holder's angles.
    {8056, UI_CUTTER_insert_shape_ops},
    {8057, UI_CUTTER_orient_angle_ops},
    {8058, UI_CUTTER_nose_angle_ops},
    {8059, UI_CUTTER_insert_value_ops},
    {8060, UI_CUTTER_insert_value_ops},
    {8061, UI_CUTTER_insert_value_ops},
    {8062, UI_CUTTER_insert_value_ops},
    {8063, UI_CUTTER_limit_ops},
    {8064, UI_CUTTER_limit_ops},
    {8065, UI_CUTTER_limit_ops},
    {8066, UI_CUTTER_limit_ops},
    {8067, UI_CUTTER_limit_ops},
    {8069, UI_CUTTER_insert_size_ops},
    {8071, UI_CUTTER_relief_angle_ops},
    {8072, UI_CUTTER_insert_position_ops},
    {8074, UI_CUTTER_insert_value_ops},
    {8075, UI_CUTTER_insert_value_ops},
    {8076, UI_CUTTER_insert_value_ops},
    {8077, UI_CUTTER_insert_value_ops},
    {8078, UI_CUTTER_insert_value_ops},
    {8079, UI_CUTTER_insert_value_ops},
    {8081, UI_CUTTER_insert_value_ops},
    {8082, UI_CUTTER_insert_value_ops},
    {8083, UI_CUTTER_insert_value_ops},
    {8095, UI_CUTTER_holder_angle_ops},
    {8096, UI_CUTTER_use_turn_holder_ops},
    {8099, UI_CUTTER_holder_hand_ops},
    {8100, UI_CUTTER_holder_style_ops},
    {8052, UI_CUTTER_step_parameters_ops},
    {8085, UI_CUTTER_form_edges_ops},
    {8023, UI_CUTTER_holder_button_ops},
    {8092, UI_CUTTER_holder_sections_ops},
    {8111, UI_CUTTER_holder_retrieve_ops},
    {8112, UI_CUTTER_holder_export_ops},
    // Texts, library references, toggles and the small values.
    {8034, UI_CUTTER_string_item_ops},
    {8042, UI_CUTTER_string_item_ops},
    {8049, UI_CUTTER_option_item_ops},
    {8054, UI_CUTTER_toggle_item_ops},
    {8068, UI_CUTTER_length_item_ops},
    {8070, UI_CUTTER_thickness_code_ops},
    {8073, UI_CUTTER_refreshing_length_ops},
    {8080, UI_CUTTER_groove_tip_angle_ops},
    {8084, UI_CUTTER_refreshing_length_ops},
    {8089, UI_CUTTER_toggle_item_ops},
    {8091, UI_CUTTER_string_item_ops},
    {8094, UI_CUTTER_tap_holder_ops},
    {8109, UI_CUTTER_library_text_ops},
    {8110, UI_CUTTER_string_item_ops},
    {8113, UI_CUTTER_library_text_ops},
    {8114, UI_CUTTER_string_item_ops},
    // The turn holder's picture, shank type and dimensions.
    {8097, UI_CUTTER_holder_picture_ops},
    {8098, UI_CUTTER_shank_type_ops},
    {8101, UI_CUTTER_holder_dimension_ops},
    {8102, UI_CUTTER_holder_dimension_ops},
    {8103, UI_CUTTER_holder_dimension_ops},
    {8104, UI_CUTTER_holder_dimension_ops},
    {8105, UI_CUTTER_holder_dimension_ops},
    // The profile of a user-defined milling tool.
    {8116, UI_CUTTER_udt_section_ops},
    // The user-defined tracking points of milling tools.
    {8055, UI_CUTTER_trackpoint_ops},
    // The tracking-point editor of turning tools.
    {8086, UI_CUTTER_tracking_ops},
    {8087, UI_CUTTER_tracking_ops},
    {8088, UI_CUTTER_tracking_ops},
};

}  // namespace

// The lookup goes by item id alone, so tool type and subtype play no part in choosing the
// operations. Ids share rows' operations freely: 8003 and 8011 both lead to
// UI_CUTTER_length_item_ops, so a change to those operations reaches each id that names them.
// Ranges can have exceptions: 8080 lies between 8074 and 8083 but has
// UI_CUTTER_groove_tip_angle_ops, not the insert value operations. The rows are grouped by subject
// and not sorted (8056 follows 8115), so a search that relies on id order would miss some. Keep
// one row per id; a second one would make the answer depend on the search order.
const UI_PARAM_item_ops_s* UI_CUTTER_find_tool_item(int item_id) { return UI_PARAM_find_item_row(kRows, item_id); }
