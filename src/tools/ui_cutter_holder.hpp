// The holder items of the tool dialog: the Holder button (8023), which opens
// the holder sub-dialog, its section list (8092) with the holder offset, the
// four values of a section and Add, Modify and Delete, and its holder
// library buttons.
#pragma once

#include "framework/ui_param_item_protocol.hpp"

extern const UI_PARAM_item_ops_s UI_CUTTER_holder_button_ops;  // 8023
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_sections_ops;  // 8092
// Retrieve Holder from Library (8111) and Export Holder to Library (8112):
// buttons over UI_HOLDER_retrieve_holder and UI_HOLDER_export_holder; the
// export's outcome goes to the status line.
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_retrieve_ops;  // 8111
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_export_ops;    // 8112

// The answers of the Holder button for Back and Cancel of the sub-dialog.
constexpr int UI_CUTTER_kHolderCancel = -3;
constexpr int UI_CUTTER_kHolderBack = -4;
