// Tolerance, stock and material items of parameter dialogs: Tolerances
// (4037, the intol and outtol pair), Part Side & Floor Stocks (4116) and Part
// Material (4114, a record of the part-material library).
#pragma once

#include "param_items/ui_param_item_ops.hpp"

// The item operations of one of these items; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_tol_stock_item(int item_id);

// The model-to of Tolerances (4037, and the wire-EDM Tolerances 4057): the
// edited object's pair of attribute 109 into the item data (intol, outtol).
int UI_PARAM__mto_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);

// The item data of Tolerances.
struct UI_PARAM_tolerances_s {
  double intol;
  double outtol;
};

// The item data of Part Side & Floor Stocks: a value is shown only when the
// object's class defines its attribute.
struct UI_PARAM_side_floor_stocks_s {
  double side;
  double floor;
  unsigned char has_side;
  unsigned char has_floor;
};

// Longest label of the Part Material button.
inline constexpr std::size_t UI_PARAM_kMaterialLabelSize = 132;
