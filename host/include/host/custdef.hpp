// Customer defaults (CCD_: the site's settings that dialogs start from) and
// the CAM preferences (CP_: the user's settings, which the interface may
// change). Both are kept by name in the host context; a name never set
// answers its built-in value.
#pragma once

#include <string>

namespace host {

// Defaults not set in the context take the built-in value given by the caller.
int customer_default_int(const std::string& name, int fallback);
void set_customer_default(const std::string& name, int value);
// The same for defaults that hold a real value.
double customer_default_real(const std::string& name, double fallback);
void set_customer_default_real(const std::string& name, double value);

}  // namespace host

// The milling tool diameter a legacy module takes when the tool in effect is
// not a milling tool ("tl_mlg_dia", 10 by default).
void ccd_ftn_ask_tl_mlg_dia(double* diameter);

// Whether dialogs show their pictures ("dialog_show_pics", on by default).
bool CP_ask_dialog_show_pics();

// The work part's preference of decimal places in dialog boxes
// ("dialog_decimal_places"): false, with `places` untouched, while the part
// gives none (the default) or a number outside 0 to 15; a setting of -1
// takes the preference away again.
bool CP_ask_dialog_decimal_places(int* places);
void CP_set_dialog_decimal_places(int places);

// Operation navigator: what selecting shows in the graphics window.
// Display the object selected in the navigator (on by default).
int CP_ask_ont_display_selected_item();
void CP_set_ont_display_selected_item(int on);
// Display the 2D in-process workpiece of a selected turning operation (off by default).
int CP_ask_ont_display_turning_2d_workpiece();
void CP_set_ont_display_turning_2d_workpiece(int on);
// Customer defaults: show an operation's geometry when it is selected ("ont_display_operation_geometry",
// off by default); select an operation in every view when it is selected in one ("ont_select_in_all_views",
// off by default).
bool CCD_ask_ont_display_operation_geometry();
bool CCD_ask_ont_select_in_all_views();
// Machining features: the colour of their direction vectors (186 by default).
int CCD_ask_ftr_alt_direction_color();

// Operation navigator: view preferences of its properties dialog.
// Switch the navigator to the view of an object type created ("Switch View to Match Create", on by default).
int CP_ask_auto_switch_view();
void CP_set_auto_switch_view(int on);
// Create dialogs: list tools with their descriptions ("show_tool_description", customer default, off by
// default), and create feature groups in the machining feature manager (CAM preference, off by default).
bool CCD_ask_show_tool_description();
int CP_ask_cre_fea_grp_in_manu_fea_mang();
void CP_set_cre_fea_grp_in_manu_fea_mang(int on);
// Show the machine tool view condensed (off by default).
int CP_ask_ont_condensed_tool_view();
void CP_set_ont_condensed_tool_view(int on);

// Operation navigator: row colours, as colour indices of the host's palette
// (COLOR_ask_rgb). A setter refuses an index outside the palette with
// CP_ERROR_BAD_COLOR and keeps the colour it had.
constexpr int CP_ERROR_BAD_COLOR = 1;
int CP_ask_ont_toolchange_color();  // rows of operations that change the tool (blue)
int CP_set_ont_toolchange_color(int color);
int CP_ask_ont_highlight_color();  // the row found by Find Object (orange)
int CP_set_ont_highlight_color(int color);
int CP_ask_ont_suppressed_color();  // rows of suppressed operations (grey)
int CP_set_ont_suppressed_color(int color);
int CP_ask_ont_unused_color();  // rows of operations in the unused items group (purple)
int CP_set_ont_unused_color(int color);
// Colours of part and check geometry in CAM displays (green and red by default).
int CP_ask_part_geom_color();
int CP_set_part_geom_color(int color);
int CP_ask_check_geom_color();
int CP_set_check_geom_color(int color);
// The system's highlight colour.
int CP_ask_highlight_color();
// Colours of the other machining geometry types in CAM displays.
int CP_ask_blank_geom_color();
int CP_ask_trim_geom_color();
int CP_ask_drive_geom_color();
int CP_ask_cutArea_geom_color();
int CP_ask_wall_geom_color();
int CP_ask_aux_floor_geom_color();
// The geometry type the CAM core prefers for a kind of machining geometry
// (customer defaults "part_geom_type", "blank_geom_type", "check_geom_type",
// "cut_area_geom_type", "wall_geom_type", "aux_floor_geom_type"; 0 none):
// what a geometry dialog offers first.
int CP_ask_part_geom_type();
int CP_ask_blank_geom_type();
int CP_ask_check_geom_type();
int CP_ask_cutArea_geom_type();
int CP_ask_wall_geom_type();
int CP_ask_aux_floor_geom_type();

// Tool-path generation: whether locked paths may be overwritten without
// unlocking them first (customer default "allow_overwrite_locked_path", off
// by default), and whether the item dialogs are preferred where a builder
// dialog stands beside one (CAM preference "ui_comp_run_old_style_dialogs",
// off by default).
bool CCD_ask_allow_overwrite_locked_path();
bool CAM_ask_ui_comp_run_old_style_dialogs();
void CAM_set_ui_comp_run_old_style_dialogs(bool on);

// Whether loading a role switches the CAM session to the configuration the
// role names (customer default "change_config_based_on_role", on by default).
bool CCD_ask_change_config_based_on_role();

// Whether the display is drawn again before each path a replay shows
// (customer default "clsf_replay_refresh", off by default).
bool CP_ask_if_clsf_replay_refresh();
// Whether replays run through the advanced CL replay (customer default
// "clsf_replay_advanced", off by default): operation dialogs then replay
// after their event loop has ended.
bool CP_ask_if_clsf_replay_advanced();
// Whether CL replays run through the external verification (customer
// default "clsf_replay_extverify", off by default).
bool CP_ask_if_clsf_replay_extverify();

// Whether the MCS display starts visible when the CAM application updates it
// first (customer default "initial_mcs_visibility", on by default).
bool CCD_ask_initial_mcs_visibility();

// The host's preferences by name (PMAN_): integer settings of the whole
// session. "ZQ_SecondarySelectionColor" (colour index, orange by default) is
// the colour objects related to the selected one are pointed out in. A name
// the host does not know answers 0. The colours of the moves around an edit
// of a tool path: "CAM_prv_moves_col" the moves before it (grey, 130),
// "CAM_curr_moves_col" the moves being made (yellow, 211) and
// "CAM_folw_moves_col" the moves that follow (cyan, 36).
int PMAN_ask_int(const char* name);
namespace host {
// Host side: sets a preference for this context.
void set_preference_int(const std::string& name, int value);
}  // namespace host

// Parts of the companion CAD product: the part library's three import
// preferences (the user's, changed while a part loads) and the customer
// defaults behind them. Preferences: load the product manufacturing
// information ("dv_import_pmi", off by default), import only the design
// parts of an assembly ("dv_import_design_parts_only", off by default), load
// the construction geometry ("dv_import_construction_geometry", on by
// default). Customer defaults of the same meaning: "dv_default_load_pmi"
// (off), "dv_default_design_parts_only" (off), "dv_default_construction_geometry" (on).
bool PART_ask_dv_import_pmi();
void PART_set_dv_import_pmi(bool on);
bool PART_ask_dv_import_design_parts_only();
void PART_set_dv_import_design_parts_only(bool on);
bool PART_ask_dv_import_construction_geometry();
void PART_set_dv_import_construction_geometry(bool on);
bool CCD_ask_dv_load_pmi();
bool CCD_ask_dv_import_design_parts_only();
bool CCD_ask_dv_load_construction_geometry();

// Whether the postprocess dialogs offer the Review Tool option (customer
// default "pst_dsp_review_tool", off).
bool CCD_ask_pst_dsp_review_tool();

// Colours of cut-level markers: the top-off (critical depth) levels and the
// intermediate levels of an optimized levels type (customer defaults
// "top_off_level_color", cyan, and "optimized_cut_level_color", magenta).
int CP_ask_top_off_level_color();
int CP_set_top_off_level_color(int color);
int CP_ask_optimized_cut_level_color();
int CP_set_optimized_cut_level_color(int color);

// The thickness fringe plot's legend: smooth colour bands for a value of 1
// ("vis_color_legend_control", 1 by default), and the tolerance of its
// contour curves ("vis_cont_curve_tolerance", 0.01 by default).
int CCD_ask_vis_color_legend_control();
double CCD_ask_vis_cont_curve_tolerance();
