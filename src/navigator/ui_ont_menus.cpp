/*
 * Holds the navigator's row menus as static tables and makes them ready to trim and show. Loading
 * the item menu links four submenu tables under their records, then the Debug table, and passes
 * the top table to the toolkit loader last. Lookup and removal work by id through one shared walk,
 * so submenu entries come within their reach once a load has linked them. Callers receive pointers
 * into the tables themselves, so a mark made for one request stays until the next load.
 */
#include "navigator/ui_ont_menus.hpp"

#include <algorithm>

#include "host/toolkit/tree_menu.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_menu_records.hpp"

namespace {

using namespace ui_ont_menu_records;

// The tables keep their flags between requests (the menu is shown from
// them), so they are not constant; labels are translated when shown.
// clang-format off
TL_menu_entry_s item_menu[] = {
    command(200, "Edit...", "ont_o_edit.bmp"),
    command(800, "##46Cut", "ont_o_cut.bmp"),
    command(802, "Copy", "ont_o_copy.bmp"),
    command(852, "Paste", "ont_o_paste.bmp"),
    command(851, "Paste Inside"),
    command(805, "Delete", "ont_o_delete.bmp"),
    command(804, "Rename", "ont_o_rename.bmp"),
    separator(),
    command(300, "Generate", "toolpath_generate.bmp"),
    command(316, "Parallel Generate", "toolpath_generate_background.bmp"),
    command(317, "Stop Parallel Generate", "toolpath_generate_stop.bmp"),
    command(301, "Replay", "toolpath_replay.bmp"),
    separator(),
    command(500, "Post Process", "ont_out_mach_data.bmp"),
    separator(),
    submenu(160, "##34Insert"),
    separator(),
    submenu(110, "Object"),
    separator(),
    submenu(120, "Tool Path"),
    separator(),
    submenu(130, "Workpiece"),
    separator(),
    command(202, "Information", "informations.bmp"),
    command(902, "Properties", "ont_o_properties.bmp"),
    submenu(99, "Debug"),
    end_of_table(),
};

// An id must be new to the whole linked tree, not just to its own table: removal marks every
// record with a matching id, while lookup keeps the first.
TL_menu_entry_s object_menu[] = {
    command(206, "Transform...", "ont_o_transform.bmp"),
    command(213, "Delete Transformation"),
    command(201, "Display", "display_object.bmp"),
    command(900, "Adopt"),
    command(908, "Approve"),
    command(912, "Unapprove"),
    command(907, "Update Suppressed Status"),
    command(904, "Alternate Groups of Operations"),
    command(903, "Feature Status..."),
    command(901, "Optimize"),
    separator(),
    command(910, "Find Related Features", "find_related_features.bmp"),
    command(913, "Teach Operations..."),
    separator(),
    command(205, "Customize..."),
    command(905, "Customize from..."),
    command(209, "Template Settings..."),
    command(207, "Switch Layer/Layout", "layer_layout_switch.bmp"),
    command(212, "Set Machining Data"),
    command(911, "Update Tool from Library", "update_tools.bmp"),
    separator(),
    command(211, "Update List..."),
    separator(),
    command(250, "Start Events..."),
    command(251, "End Events..."),
    command(252, "Feed Rates...", "feedrates.bmp"),
    end_of_table(),
};

// Edit and Delete stand in the item menu too, but under other ids (200 and 805 there, 303 and 308
// here), so removing one leaves the other.
TL_menu_entry_s tool_path_menu[] = {
    command(303, "Edit...", "toolpath_edit.bmp"),
    command(312, "Lock"),
    command(311, "Divide...", "toolpath_divide.bmp"),
    command(318, "Tilt Tool Axis...", "toolpath_tilt_tool_axis.bmp"),
    command(313, "Divide by Holder...", "toolpath_divide_holder.bmp"),
    command(308, "Delete", "toolpath_reject.bmp"),
    command(302, "List", "toolpath_list.bmp"),
    command(314, "Optimize Feed Rate", "optimize_feedrate.bmp"),
    command(305, "Verify...", "toolpath_verify.bmp"),
    command(309, "Simulate...", "machine_simulate.bmp"),
    command(304, "Gouge Check...", "gouge_check.bmp"),
    command(310, "List Gouges...", "list_gouges.bmp"),
    command(906, "Synchronize...", "synchronize_tool_path.bmp"),
    command(909, "Remove Synchronization", "synchronize_tool_path_remove.bmp"),
    command(315, "Report Shortest Tool", "report_shortest_tool.bmp"),
    command(319, "Calculate Swept Volume", "swept_tool_volume.bmp"),
    separator(),
    command(306, "Load..."),
    command(307, "Unload"),
    end_of_table(),
};

TL_menu_entry_s workpiece_menu[] = {
    command(400, "Show 2D", "workpiece_show_2d.bmp"),
    command(406, "Show Previous 2D", "workpiece_show_2d_in"),
    command(407, "Show Resulting 2D", "workpiece_show_2d_out.bmp"),
    command(403, "Show Filled 2D", "workpiece_show_2d_filled.bmp"),
    command(408, "Show Previous Filled 2D", "workpiece_show_2d_in_filled.bmp"),
    command(409, "Show Resulting Filled 2D", "workpiece_show_2d_out_filled.bmp"),
    command(401, "Show 3D", "workpiece_show_3d.bmp"),
    command(404, "Show Spinning 3D", "workpiece_show_spinning3D.bmp"),
    command(405, "Show Thickness by Color", "ipw_thickness_by_color.bmp"),
    command(402, "Save As...", "workpiece_show_saveas.bmp"),
    end_of_table(),
};

TL_menu_entry_s insert_menu[] = {
    command(700, "Operation...", "cam_new_operation.bmp"),
    command(704, "Program Group...", "cam_new_program.bmp"),
    command(701, "Tool...", "cam_new_tool.bmp"),
    command(702, "Geometry...", "cam_new_geometry.bmp"),
    command(703, "Method...", "cam_new_method.bmp"),
    end_of_table(),
};

TL_menu_entry_s debug_menu[] = {
    command(5001, "Update node", "update_arrow_blue.bmp"),
    command(5002, "Tool Path AutoQC"),
    command(5003, "Reconvert node"),
    command(5004, "Set View to Toolaxis"),
    command(5005, "Set View to MCS"),
    command(5006, "Dump Param Set"),
    command(5007, "Dump Required List"),
    end_of_table(),
};

// Ids such as 200 and 300 repeat those of the item menu, but the records are separate: a mark set
// on one menu does not show in the other.
TL_menu_entry_s dependency_item_menu[] = {
    command(200, "Edit...", "ont_o_edit.bmp"),
    separator(),
    command(300, "Generate", "toolpath_generate.bmp"),
    command(301, "Replay", "toolpath_replay.bmp"),
    separator(),
    command(202, "Information", "informations.bmp"),
    command(902, "Properties", "ont_o_properties.bmp"),
    end_of_table(),
};

struct SubmenuLink {
  int id;
  TL_menu_entry_s* table;
};
// Debug is absent because its own function links it. The order here is free: each search starts
// again at the top of the item menu.
const SubmenuLink kItemSubmenus[] = {
    {UI_ONT_MENU_OBJECT, object_menu},   {UI_ONT_MENU_TOOL_PATH, tool_path_menu},
    {UI_ONT_MENU_WORKPIECE, workpiece_menu}, {UI_ONT_MENU_INSERT, insert_menu},
};
// clang-format on

}  // namespace

TL_menu_entry_s* UI_ONT__load_item_menu() {
  for (const SubmenuLink& link : kItemSubmenus) {
    // Searches the top table alone, and by type as well as id, so a command with the same number
    // is not taken for the submenu. For id 110 it stops at item_menu[17].
    TL_menu_entry_s* record = item_menu;
    while (record->type != TL_MENU_END && !(record->type == TL_MENU_SUBMENU && record->id == link.id)) ++record;
    if (record->type == TL_MENU_END) continue;
    record->submenu = link.table;
    // The record after the submenu's is where the parent table goes on: for id 110 that is
    // item_menu[18], a separator. It exists in any case, since an end record closes the table.
    TL_menu_load(link.table, record + 1);
  }
  // Comes after the loop because the Debug record is the last entry: the walk to it passes through
  // the four submenus linked above.
  UI_ONT__attach_debug_menu(item_menu);
  ZQTL_load_and_translate_menu(item_menu);
  return item_menu;
}

void UI_ONT__attach_debug_menu(TL_menu_entry_s* menu) {
  // An end record that links nowhere ends the outermost table.
  for (TL_menu_entry_s* e = menu; e && !(e->type == TL_MENU_END && !e->submenu); e = TL_menu_next(e)) {
    if (e->type != TL_MENU_SUBMENU || e->id != UI_ONT_MENU_DEBUG) continue;
    e->submenu = debug_menu;
    TL_menu_load(debug_menu, e + 1);
    // The Debug table can lead back to one parent place, so a second record with id 99 stays
    // unlinked.
    return;
  }
}

TL_menu_entry_s* UI_ONT__load_dependency_item_menu() {
  ZQTL_load_and_translate_menu(dependency_item_menu);
  return dependency_item_menu;
}

TL_menu_entry_s* UI_ONT__find_menu_entry(TL_menu_entry_s* menu, int id) {
  TL_menu_entry_s* found = nullptr;
  UI_ONT__walk_menu(menu, [&](TL_menu_entry_s& e) {
    // Separators carry id 0 and are passed over, so they cannot answer a search for 0. The walk
    // does not stop at a hit; the test on found keeps a later one from replacing it.
    if (!found && e.type != TL_MENU_END && e.type != TL_MENU_SEPARATOR && e.id == id) found = &e;
  });
  return found;
}

void UI_ONT__remove_menu_entries(TL_menu_entry_s* menu, std::span<const int> ids) {
  UI_ONT__walk_menu(menu, [&](TL_menu_entry_s& e) {
    if (e.type == TL_MENU_END || e.type == TL_MENU_SEPARATOR) return;
    // Only a flag is added: no record moves, so links and pointers into the tables stay good. Ids
    // that match nothing are ignored.
    if (std::find(ids.begin(), ids.end(), e.id) != ids.end()) e.flags |= TL_MENU_REMOVED;
  });
}

void UI_ONT__remove_menu_entries(TL_menu_entry_s* menu, std::initializer_list<int> ids) {
  // The span refers to the list's own array without copying it, which is enough because the ids
  // are not kept after the call.
  UI_ONT__remove_menu_entries(menu, std::span<const int>(ids.begin(), ids.size()));
}
