// The parameter items of this area as the parameter dialog's dispatch finds
// them (the item operations themselves: framework/ui_param_item_protocol.hpp),
// and what the dialog class asks of them; the area registers these with the
// framework when the library loads.
#pragma once

#include "framework/ui_param_item_protocol.hpp"

// Operations of the parameter items (ids 4000-4227 of this subsystem); null
// when the item is not there.
const UI_PARAM_item_ops_s* UI_PARAM_find_param_item(int item_id);

// Registers, per item id, which attribute the value field of Max Cut
// Traverse and of the trochoidal items stands for (the one of the object's
// stored mode), so that those fields become status items.
void UI_PARAM_register_status_attributes();

struct UI_PARAM_s;

// Refreshes the "Geometry - Offset" item (4085) for the geometry type of the
// geometry group, when the dialog holds it and it is built; nothing otherwise.
void UI_PARAM_update_geometry_offset_item(DLG_cb_data_s* cb_data, UI_PARAM_s* dialog);
