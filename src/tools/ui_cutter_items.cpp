// The tool items of the tool dialog: one row per item id.
#include <array>

#include "tools/ui_cutter_form_edges.hpp"
#include "tools/ui_cutter_holder.hpp"
#include "tools/ui_cutter_table.hpp"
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
    {8052, UI_CUTTER_step_parameters_ops},
    {8085, UI_CUTTER_form_edges_ops},
    {8023, UI_CUTTER_holder_button_ops},
    {8092, UI_CUTTER_holder_sections_ops},
    {8111, UI_CUTTER_holder_retrieve_ops},
    {8112, UI_CUTTER_holder_export_ops},
};

}  // namespace

const UI_PARAM_item_ops_s* UI_CUTTER_find_tool_item(int item_id) { return UI_PARAM_find_item_row(kRows, item_id); }
