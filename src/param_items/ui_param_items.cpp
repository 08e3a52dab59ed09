// Item operations of the parameter items, one row per item id. Each row is
// added together with its item; ids without a row are served by UI_CSTD.
// Families of items that share their functions keep their rows in their own
// tables (simple value items, feed items), asked after this one.
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "param_items/ui_param_banding.hpp"
#include "param_items/ui_param_channels.hpp"
#include "param_items/ui_param_class_query.hpp"
#include "param_items/ui_param_csys.hpp"
#include "param_items/ui_param_cut_pattern.hpp"
#include "param_items/ui_param_cycle.hpp"
#include "param_items/ui_param_display_items.hpp"
#include "param_items/ui_param_dist_pct.hpp"
#include "param_items/ui_param_embedded_events.hpp"
#include "param_items/ui_param_feed_items.hpp"
#include "param_items/ui_param_geom_offset.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "param_items/ui_param_hole_geom_dialog.hpp"
#include "param_items/ui_param_hole_map.hpp"
#include "param_items/ui_param_ipw.hpp"
#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_mill_geom.hpp"
#include "param_items/ui_param_opt_geom.hpp"
#include "param_items/ui_param_orient_opts.hpp"
#include "param_items/ui_param_ref_points.hpp"
#include "param_items/ui_param_reseq.hpp"
#include "param_items/ui_param_tol_stock.hpp"
#include "param_items/ui_param_tool_axis.hpp"
#include "param_items/ui_param_tool_check.hpp"
#include "param_items/ui_param_trochoidal.hpp"
#include "param_items/ui_param_value_items.hpp"
#include "param_items/ui_param_view_state.hpp"

namespace {

// Rows in ascending id order, then the rows added since.
constexpr UI_PARAM_item_row_s kParamItems[] = {
    {0, {}},  // placeholder row: id 0 is never an item id
    // Milling geometry and boundary geometry on the geometry row.
    {4059, {UI_PARAM__cre_pbct_geometry, nullptr, nullptr, nullptr, UI_PARAM__bld_geometry, UI_PARAM__act_geometry}},
    {4060, {UI_PARAM__cre_pbct_boundary, nullptr, nullptr, nullptr, UI_PARAM__bld_geometry, UI_PARAM__act_geometry}},
    // Embedded start-of-path and end-of-path events.
    {4118, {nullptr, UI_PARAM__cre_embedded_ude, nullptr, UI_PARAM__mfr_embedded_ude, UI_PARAM__bld_embedded_ude,
            UI_PARAM__act_embedded_ude}},
    {4119, {nullptr, UI_PARAM__cre_embedded_ude, nullptr, UI_PARAM__mfr_embedded_ude, UI_PARAM__bld_embedded_ude,
            UI_PARAM__act_embedded_ude}},
    // Distance-or-percent and trochoidal items.
    {4153, {UI_PARAM__cre_tr_path, nullptr, UI_PARAM__mto_tr_path, UI_PARAM__mfr_tr_path, UI_PARAM__bld_tr_path,
            UI_PARAM__act_generic}},
    {4174, {UI_PARAM__cre_extend_at_edges, nullptr, UI_PARAM__mto_extend_at_edges, UI_PARAM__mfr_extend_at_edges,
            UI_PARAM__bld_extend_at_edges, UI_PARAM__act_generic}},
    {4183, {UI_PARAM__cre_max_cut_traverse, nullptr, UI_PARAM__mto_max_cut_traverse, UI_PARAM__mfr_max_cut_traverse,
            UI_PARAM__bld_max_cut_traverse, UI_PARAM__act_generic}},
    {4187, {UI_PARAM__cre_tr_stepover_limit, nullptr, UI_PARAM__mto_tr_stepover_limit,
            UI_PARAM__mfr_tr_stepover_limit, UI_PARAM__bld_tr_stepover_limit, UI_PARAM__act_generic}},
    {4188, {UI_PARAM__cre_tr_path, nullptr, UI_PARAM__mto_tr_path, UI_PARAM__mfr_tr_path, UI_PARAM__bld_tr_path,
            UI_PARAM__act_generic}},
    {4189, {UI_PARAM__cre_tr_path, nullptr, UI_PARAM__mto_tr_path, UI_PARAM__mfr_tr_path, UI_PARAM__bld_tr_path,
            UI_PARAM__act_generic}},
    {4190, {UI_PARAM__cre_dist_pct, nullptr, UI_PARAM__mto_dist_pct, UI_PARAM__mfr_dist_pct, UI_PARAM__bld_dist_pct,
            UI_PARAM__act_generic}},
    {4191, {UI_PARAM__cre_dist_pct, nullptr, UI_PARAM__mto_dist_pct, UI_PARAM__mfr_dist_pct, UI_PARAM__bld_dist_pct,
            UI_PARAM__act_generic}},
    // Display option items and the pattern display item.
    {4001, {UI_PARAM__cre_color, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_color,
            UI_PARAM__act_color}},
    {4007, {UI_PARAM__cre_disp_tool, nullptr, UI_PARAM__mto_disp_tool, UI_PARAM__mfr_disp_tool,
            UI_PARAM__bld_disp_tool, UI_PARAM__act_generic}},
    {4008, {UI_PARAM__cre_disp_pattern, nullptr, UI_PARAM__mto_disp_pattern, UI_PARAM__mfr_disp_pattern,
            UI_PARAM__bld_disp_pattern, UI_PARAM__act_disp_pattern}},
    {4009, {UI_PARAM__cre_disp_path, nullptr, UI_PARAM__mto_disp_path, UI_PARAM__mfr_disp_path,
            UI_PARAM__bld_disp_path, UI_PARAM__act_generic}},
    {4010, {UI_PARAM__cre_disp_paint, nullptr, UI_PARAM__mto_disp_paint, UI_PARAM__mfr_disp_paint,
            UI_PARAM__bld_disp_paint, UI_PARAM__act_generic}},
    {4011, {UI_PARAM__cre_disp_silhou, nullptr, UI_PARAM__mto_disp_silhou, UI_PARAM__mfr_disp_silhou,
            UI_PARAM__bld_disp_silhou, UI_PARAM__act_generic}},
    {4012, {UI_PARAM__cre_disp_cut, nullptr, UI_PARAM__mto_disp_cut, UI_PARAM__mfr_disp_cut, UI_PARAM__bld_disp_cut,
            UI_PARAM__act_generic}},
    {4013, {UI_PARAM__cre_disp_uncut, nullptr, UI_PARAM__mto_disp_uncut, UI_PARAM__mfr_disp_uncut,
            UI_PARAM__bld_disp_uncut, UI_PARAM__act_generic}},
    {4014, {UI_PARAM__cre_disp_pause, nullptr, UI_PARAM__mto_disp_pause, UI_PARAM__mfr_disp_pause,
            UI_PARAM__bld_disp_pause, UI_PARAM__act_generic}},
    {4015, {UI_PARAM__cre_disp_pause, nullptr, UI_PARAM__mto_disp_refresh, UI_PARAM__mfr_disp_refresh,
            UI_PARAM__bld_disp_refresh, UI_PARAM__act_generic}},
    {4022, {UI_PARAM__cre_disp_opts, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_disp_opts,
            UI_PARAM__act_disp_opts}},
    // Save View: the layout and layer settings saved under a name.
    {UI_PARAM_kSaveViewItem, {UI_PARAM__cre_view_state, nullptr, UI_PARAM__mto_view_state, UI_PARAM__do_nothing,
                              UI_PARAM__bld_view_state, UI_PARAM__act_view_state}},
    // Reference points and planes, the smart object action.
    {4016, {UI_PARAM__cre_from, nullptr, UI_PARAM__mto_from, UI_PARAM__mfr_from, UI_PARAM__bld_from, UI_PARAM__act_from}},
    {4017, {UI_PARAM__cre_start, nullptr, UI_PARAM__mto_start, UI_PARAM__mfr_start, UI_PARAM__bld_start,
            UI_PARAM__act_start}},
    {4018, {UI_PARAM__cre_return, nullptr, UI_PARAM__mto_return, UI_PARAM__mfr_return, UI_PARAM__bld_return,
            UI_PARAM__act_return}},
    {4019, {UI_PARAM__cre_gohome, nullptr, UI_PARAM__mto_gohome, UI_PARAM__mfr_gohome, UI_PARAM__bld_gohome,
            UI_PARAM__act_gohome}},
    {4020, {UI_PARAM__cre_clearance, nullptr, UI_PARAM__mto_clearance, UI_PARAM__mfr_clearance,
            UI_PARAM__bld_clearance, UI_PARAM__act_generic}},
    {4021, {UI_PARAM__cre_low_limit, nullptr, UI_PARAM__mto_low_limit, UI_PARAM__mfr_low_limit,
            UI_PARAM__bld_low_limit, UI_PARAM__act_low_limit}},
    {4023, {UI_PARAM__cre_smart_action, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
            UI_PARAM__bld_smart_action, UI_PARAM__act_smart_action}},
    // Tool axis, fixed tool axis and access vector.
    {4139, {UI_PARAM__cre_toolaxis, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_toolaxis,
            UI_PARAM__act_toolaxis}},
    {4078, {UI_PARAM__cre_fixed_axis, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_fixed_axis,
            UI_PARAM__act_fixed_axis}},
    {4200, {UI_PARAM__cre_access_vector, nullptr, UI_PARAM__mto_access_vector, UI_PARAM__mfr_access_vector,
            UI_PARAM__bld_access_vector, UI_PARAM__act_access_vector}},
    // Coordinate-system items: RCS, MCS, Coordinate System Purpose.
    {4002, {UI_PARAM__cre_rcs, nullptr, nullptr, nullptr, UI_PARAM__bld_rcs, UI_PARAM__act_rcs}},
    {4003, {UI_PARAM__cre_mcs, nullptr, UI_PARAM__mto_mcs, UI_PARAM__mfr_mcs, UI_PARAM__bld_mcs, UI_PARAM__act_mcs}},
    {4178, {UI_PARAM__cre_csys_purpose, nullptr, UI_PARAM__mto_csys_purpose, UI_PARAM__mfr_csys_purpose,
            UI_PARAM__bld_csys_purpose, UI_PARAM__act_zero}},
    // Tool Class Query: the tool library class and query of the object.
    {4130, {UI_PARAM__cre_tool_class_query, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
            UI_PARAM__bld_tool_class_query, UI_PARAM__act_tool_class_query}},
    // Feature-based hole making: Hole Geometry and the hole items of its
    // sub-dialogs (their activate is the dispatch's).
    {4158, {UI_PARAM__cre_hole_geometry, nullptr, nullptr, nullptr, UI_PARAM__bld_hole_geometry,
            UI_PARAM__act_hole_geometry}},
    {4166, {UI_PARAM__cre_use_model_depth, nullptr, UI_PARAM__mto_use_model_depth, UI_PARAM__mfr_use_model_depth,
            UI_PARAM__bld_use_model_depth, nullptr}},
    {4167, {UI_PARAM__cre_hole_axis, nullptr, UI_PARAM__mto_hole_axis, UI_PARAM__mfr_hole_axis,
            UI_PARAM__bld_hole_axis, nullptr}},
    {4150, {UI_PARAM__cre_fbm_smart_vector, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
            UI_PARAM__bld_fbm_smart_vector, nullptr}},
    {4151, {UI_PARAM__cre_fbm_smart_point_top, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
            UI_PARAM__bld_fbm_smart_point, nullptr}},
    {4152, {UI_PARAM__cre_fbm_smart_point_depth, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
            UI_PARAM__bld_fbm_smart_point, nullptr}},
    {4202, {UI_PARAM__cre_user_defined_path, nullptr, UI_PARAM__mto_user_defined_path,
            UI_PARAM__mfr_user_defined_path, UI_PARAM__bld_user_defined_path, nullptr}},
    // Feature resequencing and its method items; automatic auxiliary floor
    // and feature types (the channel item is dispatched by other classes).
    {4125, {UI_PARAM__cre_featr_reseq, nullptr, UI_PARAM__mto_featr_reseq, UI_PARAM__mfr_featr_reseq,
            UI_PARAM__bld_featr_reseq, UI_PARAM__act_featr_reseq}},
    {4133, {UI_PARAM__cre_reseq_level, nullptr, UI_PARAM__mto_reseq_level, UI_PARAM__mfr_reseq_level,
            UI_PARAM__bld_reseq_level, UI_PARAM__act_generic}},
    {4134, {UI_PARAM__cre_reseq_base_on, nullptr, UI_PARAM__mto_reseq_base_on, UI_PARAM__mfr_reseq_base_on,
            UI_PARAM__bld_reseq_base_on, UI_PARAM__act_generic}},
    {4135, {UI_PARAM__cre_reseq_dist, nullptr, UI_PARAM__mto_reseq_dist, UI_PARAM__mfr_reseq_dist,
            UI_PARAM__bld_reseq_dist, UI_PARAM__act_generic}},
    {4136, {UI_PARAM__cre_band_dir, nullptr, UI_PARAM__mto_band_dir, UI_PARAM__mfr_band_dir, UI_PARAM__bld_band_dir,
            UI_PARAM__act_generic}},
    {4137, {UI_PARAM__cre_band_seq, nullptr, UI_PARAM__mto_band_seq, UI_PARAM__mfr_band_seq, UI_PARAM__bld_band_seq,
            UI_PARAM__act_generic}},
    {4138, {UI_PARAM__cre_edit_band, nullptr, UI_PARAM__do_nothing, UI_PARAM__mfr_edit_band, UI_PARAM__bld_edit_band,
            UI_PARAM__act_edit_band}},
    {4199, {UI_PARAM__cre_auto_aux_floor, nullptr, UI_PARAM__mto_auto_aux_floor, UI_PARAM__mfr_auto_aux_floor,
            UI_PARAM__bld_auto_aux_floor, UI_PARAM__act_generic}},
    {4197, {UI_PARAM__cre_feature_types, nullptr, nullptr, nullptr, UI_PARAM__bld_feature_types,
            UI_PARAM__act_generic}},
    {4157, {UI_PARAM__cre_cycle, nullptr, nullptr, UI_PARAM__mfr_cycle, UI_PARAM__bld_cycle, UI_PARAM__act_cycle}},
    {4129, {UI_PARAM__cre_cycle_list, nullptr, nullptr, nullptr, UI_PARAM__bld_cycle_list,
            UI_PARAM__act_cycle_list}},
    {4203, {UI_PARAM__cre_optim_geometry, nullptr, nullptr, nullptr, UI_PARAM__bld_optim_geometry,
            UI_PARAM__act_optim_geometry}},
    {4132, {nullptr, nullptr, nullptr, nullptr, UI_PARAM__bld_apply_reseq, UI_PARAM__act_generic}},
};

}  // namespace

// Ten lookups run in a fixed order and the first one that answers ends the search. There is no
// range test on the id, so an id nobody knows passes through all of them before the result is
// null. Nothing is stored or changed on the way, so the same id can be asked for again at any
// time. The order matters just for an id that two tables hold; for the others it decides merely
// how many lookups are made.
const UI_PARAM_item_ops_s* UI_PARAM_find_param_item(int item_id) {
  // A row here hides a row for the same id in any table asked later, and nothing reports the
  // duplicate, so look through the other finders before adding one. The rows are not sorted by id
  // as a whole, since 4191 is followed by 4001, so the lookup must not rely on order. A row counts
  // as found even when some of its functions are null: 4132 has just a build and an activate
  // function, and it still ends the search here. Whoever uses the operations has to allow for such
  // gaps.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_item_row(kParamItems, item_id)) return ops;
  // Reached when the table above has no row for the id. From here on each finder has to answer
  // null for an id it does not hold, because a non-null answer, even an empty set of operations,
  // would cut off the finders below it. Each result lives just inside its own if statement, so
  // nothing carries over from one lookup to the next.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_value_item(item_id)) return ops;
  // Tolerance, stock and material items; orientation and control options.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_tol_stock_item(item_id)) return ops;
  // The tool axis items 4139, 4078 and 4200 have rows in kParamItems and never get this far.
  // Giving one of them new operations in this finder would have no effect while its row up there
  // remains.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_orient_opts_item(item_id)) return ops;
  // Geometry selection row and groups; geometry offset and parent.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_geom_select_item(item_id)) return ops;
  // The "Geometry - Offset" item 4085 has no row in kParamItems, so its operations have to come
  // from one of the finders. The update hook in kHooks concerns the same item but takes another
  // route: the dialog class calls it directly, without a lookup by id. A change to how that item
  // is built or stores its data therefore has to be checked against both.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_geom_offset_item(item_id)) return ops;
  // Asked ahead of the in-process workpiece finder, so this one would win an id that both hold.
  // Use Tool Holder (4121) and Collision Check (4131) belong to the later finder, and this one
  // must leave them unanswered.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_tool_check_item(item_id)) return ops;
  // Cut pattern and non-cutting moves; in-process workpiece and collision items.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_cut_pattern_item(item_id)) return ops;
  // Neighbouring ids can end in different tables. 4130 and 4132 are answered by the first lookup,
  // but 4131, the collision check between them, has no row there and travels down to this finder.
  // The same goes for 4121, 4122, 4149, 4180 and 4079. These items grey or show one another within
  // a dialog, so they are best kept together behind one finder.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_ipw_item(item_id)) return ops;
  // The last lookup needs no test: its null is the answer of the whole chain and leaves the id to
  // UI_CSTD. A further finder has to go above this line, since anything placed after the return
  // would not run. Feed (4000) is an example of an id without a row in kParamItems.
  return UI_PARAM_find_feed_item(item_id);
}

namespace {

// The parameter items offer the dialog class their operations and hooks
// when the library loads.
constexpr UI_PARAM_item_hooks_s kHooks{UI_PARAM_register_status_attributes, UI_PARAM_update_geometry_offset_item};

// Constructed during the static initialization of the library, with one function that registers
// and one that takes the registration back. The order of such initialization across source files
// is not fixed by the language, so load-time code elsewhere must not count on the items being
// registered yet. kHooks is constexpr and therefore ready before this object is built, whatever
// that order is.
const UI_CAM_load_registration param_items_registration{
    [] {
      // The whole chain is registered as a single finder under one owner, so a new table joins by
      // a line in UI_PARAM_find_param_item and needs no registration of its own.
      UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::ParamItems, UI_PARAM_find_param_item);
      // This hands over the hooks without calling them; the status attributes are registered when
      // the dialog class runs the first hook. The address stays valid as long as the library is
      // loaded, because kHooks has static storage and is not a local of this function.
      UI_PARAM_register_item_hooks(&kHooks);
    },
    [] {
      // The owner has to be the same as in the registration above, or the entry made there would
      // stay. An entry left behind after the library is gone would point at code that is no longer
      // mapped.
      UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::ParamItems, nullptr);
      // The hooks are registered apart from the finder, so clearing one does not clear the other,
      // and both calls are needed. Unlike the finder, the hooks are registered without an owner,
      // so null here withdraws whatever set is registered at that moment. Anything added to the
      // registering function needs its counterpart in this one.
      UI_PARAM_register_item_hooks(nullptr);
    }};

}  // namespace
