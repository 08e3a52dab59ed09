// Item operations of the wire-EDM cut-path items (smooth leads, stop point,
// tab points, start/end, stepover), one row per item id; the wire-EDM item
// table (ui_wedm_items.cpp) hands the ids it has no row for to this one.
#include "framework/ui_param_item_protocol.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"

namespace {

constexpr UI_PARAM_item_row_s kWedmCutPathItems[] = {
    {4034,
     {UI_PARAM__cre_wedm_stend, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, UI_PARAM__bld_wedm_stend,
      UI_PARAM__act_wedm_stend}},
    {4055,
     {UI_PARAM__cre_wedm_stepover, nullptr, UI_PARAM__mto_wedm_stepover, UI_PARAM__mfr_wedm_stepover,
      UI_PARAM__bld_wedm_stepover, UI_PARAM__act_wedm_stepover}},
    {4056,
     {UI_PARAM__cre_wedm_stop_point, nullptr, UI_PARAM__mto_wedm_stop_point, UI_PARAM__mfr_wedm_stop_point,
      UI_PARAM__bld_wedm_stop_point, UI_PARAM__act_generic}},
    {4069,
     {UI_PARAM__cre_wedm_tab_points, nullptr, UI_PARAM__mto_wedm_tab_points, UI_PARAM__mfr_wedm_tab_points,
      UI_PARAM__bld_wedm_tab_points, UI_PARAM__act_wedm_tab_points}},
    {4145,
     {UI_PARAM__cre_wedm_smooth_lead_in, nullptr, UI_PARAM__mto_wedm_smooth_lead_in,
      UI_PARAM__mfr_wedm_smooth_lead_in, UI_PARAM__bld_wedm_smooth_lead_in, UI_PARAM__act_generic}},
    {4146,
     {UI_PARAM__cre_wedm_smooth_lead_out, nullptr, UI_PARAM__mto_wedm_smooth_lead_out,
      UI_PARAM__mfr_wedm_smooth_lead_out, UI_PARAM__bld_wedm_smooth_lead_out, UI_PARAM__act_generic}},
};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_cut_path_item(int item_id) {
  return UI_PARAM_find_item_row(kWedmCutPathItems, item_id);
}
