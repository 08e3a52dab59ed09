// Item operations of the wire-EDM parameter items, one row per item id. Each
// row is added together with its item; ids without a row are served by UI_CSTD.
// The rows are offered to the parameter dialog's dispatch when the library loads.
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "param_items/ui_param_tol_stock.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

// Operations of the wire-EDM items; null when the item is not there.
const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id);

namespace {

// Create, model-to, model-from and build of an item; its activate answers -2.
#define WEDM_ROW(id, name)                                                                                 \
  {                                                                                                        \
    id, {                                                                                                  \
      UI_PARAM__cre_wedm_##name, nullptr, UI_PARAM__mto_wedm_##name, UI_PARAM__mfr_wedm_##name,            \
          UI_PARAM__bld_wedm_##name, UI_PARAM__act_generic                                                 \
    }                                                                                                      \
  }
// A single-button item: nothing to load or store.
#define WEDM_BUTTON_ROW(id, build, activate)                                                                 \
  {                                                                                                          \
    id, {                                                                                                    \
      UI_PARAM__cre_wedm_button, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, build, activate        \
    }                                                                                                        \
  }
// The six avoid-point ids, 4063 to 4068, share one set of operations, so their rows differ in
// nothing but the id. A handler that must tell these items apart has to get that from its
// arguments, not from the row. Changing one of the functions named here changes all six items.
#define WEDM_POINT_ROW(id)                                                                                   \
  {                                                                                                          \
    id, {                                                                                                    \
      UI_PARAM__cre_wedm_avoid_points, nullptr, UI_PARAM__mto_wedm_avoid_points,                            \
          UI_PARAM__mfr_wedm_avoid_points, UI_PARAM__bld_wedm_avoid_points, UI_PARAM__act_wedm_avoid_points  \
    }                                                                                                        \
  }

// WEDM_ROW builds function names by pasting: WEDM_ROW(4024, cutoff) refers to
// UI_PARAM__cre_wedm_cutoff, UI_PARAM__mto_wedm_cutoff and so on, so a new row needs all four
// functions under that exact pattern. It also fixes the activate slot to UI_PARAM__act_generic,
// which is why items with their own activation, such as 4032 or 4144, are written out in full. So
// are 4057 and 4113, which borrow functions outside the pattern, and 4140, which loads a value but
// stores none. Being constexpr, the table is complete before the registration object below is
// constructed.
constexpr UI_PARAM_item_row_s kWedmItems[] = {
    WEDM_ROW(4024, cutoff),
    {4025,
     {UI_PARAM__cre_wedm_mach, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_wedm_mach,
      UI_PARAM__act_wedm_mach}},
    WEDM_BUTTON_ROW(4026, UI_PARAM__bld_wedm_lead, UI_PARAM__act_wedm_lead),
    WEDM_BUTTON_ROW(4027, UI_PARAM__bld_wedm_corner, UI_PARAM__act_wedm_corner),
    {4032,
     {UI_PARAM__cre_wedm_geom, nullptr, UI_PARAM__mto_wedm_geom, UI_PARAM__mfr_wedm_geom, UI_PARAM__bld_wedm_geom,
      UI_PARAM__act_wedm_geom}},
    WEDM_ROW(4035, rough),
    WEDM_ROW(4036, backburn),
    WEDM_ROW(4038, order),
    {4044,
     {UI_PARAM__cre_wedm_select_feature, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing,
      UI_PARAM__bld_wedm_select_feature, UI_PARAM__act_wedm_select_feature}},
    WEDM_BUTTON_ROW(4045, UI_PARAM__bld_wedm_custom_data, UI_PARAM__act_wedm_custom_data),
    WEDM_ROW(4047, lwrpln),
    WEDM_ROW(4048, uprpln),
    WEDM_ROW(4049, bkbrn_dst),
    WEDM_ROW(4050, cutoff_dst),
    WEDM_ROW(4051, burn_width),
    WEDM_ROW(4052, cutoff_stock),
    WEDM_ROW(4053, num_passes),
    WEDM_ROW(4054, finpass),
    {4057,
     {UI_PARAM__cre_wedm_tolerance, nullptr, UI_PARAM__mto_tolerances, UI_PARAM__mfr_wedm_tolerance,
      UI_PARAM__bld_wedm_tolerance, UI_PARAM__act_generic}},
    WEDM_ROW(4061, cut_dir),
    WEDM_ROW(4062, overlap),
    WEDM_POINT_ROW(4063),
    WEDM_POINT_ROW(4064),
    WEDM_POINT_ROW(4065),
    WEDM_POINT_ROW(4066),
    WEDM_POINT_ROW(4067),
    WEDM_POINT_ROW(4068),
    WEDM_BUTTON_ROW(4070, UI_PARAM__bld_wedm_feedrates, UI_PARAM__act_wedm_feedrates),
    WEDM_ROW(4073, nocore_stock),
    WEDM_ROW(4074, wire_diam),
    WEDM_ROW(4075, up_low_planes),
    {4113,
     {UI_PARAM__cre_z_depth_offset, nullptr, UI_PARAM__mto_z_depth_offset, UI_PARAM__mfr_z_depth_offset,
      UI_PARAM__bld_z_depth_offset, UI_PARAM__act_generic}},
    WEDM_BUTTON_ROW(4115, UI_PARAM__bld_wedm_move_ctrl, UI_PARAM__act_wedm_move_ctrl),
    WEDM_ROW(4120, mult_cutoff),
    WEDM_BUTTON_ROW(4123, UI_PARAM__bld_wedm_cutting, UI_PARAM__act_wedm_cutting),
    {4140,
     {UI_PARAM__cre_wedm_inner_bnd, nullptr, UI_PARAM__mto_wedm_inner_bnd, UI_PARAM__do_nothing,
      UI_PARAM__bld_wedm_inner_bnd, UI_PARAM__act_wedm_inner_bnd}},
    WEDM_ROW(4141, finish_passes),
    WEDM_ROW(4142, rough_passes),
    {4144,
     {UI_PARAM__cre_wedm_slug_checking, nullptr, UI_PARAM__mto_wedm_slug_checking, UI_PARAM__mfr_wedm_slug_checking,
      UI_PARAM__bld_wedm_slug_checking, UI_PARAM__act_wedm_slug_checking}},
};

#undef WEDM_ROW
#undef WEDM_BUTTON_ROW
#undef WEDM_POINT_ROW

// The first function hands the finder to the dispatch under the WireEdm owner, and the second
// replaces it with null, so that no pointer into this library stays registered after it is
// withdrawn. One finder is registered for the owner; the cut-path items therefore need no
// registration of their own and are reached through the finder's fallback.
const UI_CAM_load_registration wedm_items_registration{
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::WireEdm, UI_PARAM_find_wedm_item); },
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::WireEdm, nullptr); }};

}  // namespace

// Looks in two tables in a fixed order. Id 4024 is answered from the table above, while 4055 has
// no row there and is answered from the cut-path table. An id such as 4046, which is in neither,
// comes back as null.
const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id) {
  // This table is asked first, so an id entered in both would hide its cut-path row without any
  // message. Keep the ids of the two tables disjoint when adding an item.
  if (const UI_PARAM_item_ops_s* ops = UI_PARAM_find_item_row(kWedmItems, item_id)) return ops;
  // The result is passed on as it is, null included, so a caller has to test it before using the
  // operations.
  return UI_PARAM_find_wedm_cut_path_item(item_id);
}
