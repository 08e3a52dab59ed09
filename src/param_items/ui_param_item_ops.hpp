// The item operations of parameter items, as the parameter dialog's dispatch
// finds them: one row per item id, filled by the subsystems that hold the
// items (parameter items here, wire-EDM items in wire_edm/). A null operation
// means the row has none for that role.
#pragma once

#include <span>

#include "framework/ui_cstd.hpp"

// Create of an item whose data lives in a tag attribute of the edited
// object; the dispatch row gives the attribute's index.
using UI_PARAM_create_at_fn = void* (*)(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute);

struct UI_PARAM_item_ops_s {
  DescriptorEntry<82>::type create = nullptr;
  UI_PARAM_create_at_fn create_at = nullptr;  // used instead of create where the row names an attribute
  DescriptorEntry<83>::type load = nullptr;
  DescriptorEntry<84>::type store = nullptr;
  DescriptorEntry<85>::type build = nullptr;
  DescriptorEntry<86>::type activate = nullptr;
};

struct UI_PARAM_item_row_s {
  int id;
  UI_PARAM_item_ops_s ops;
};

// The operations of the row with that id in a table of rows; null when the
// table has no such row (id 0 is never an item id).
const UI_PARAM_item_ops_s* UI_PARAM_find_item_row(std::span<const UI_PARAM_item_row_s> rows, int item_id);

// Operations of the parameter items (ids 4000-4227 of this subsystem); null
// when the item is not there.
const UI_PARAM_item_ops_s* UI_PARAM_find_param_item(int item_id);
// Operations of the wire-EDM items; null when the item is not there.
const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_item(int item_id);


// Registers, per item id, which attribute the value field of Max Cut
// Traverse and of the trochoidal items stands for (the one of the object's
// stored mode), so that those fields become status items.
void UI_PARAM_register_status_attributes();

struct UI_PARAM_s;

// Refreshes the "Geometry - Offset" item (4085) for the geometry type of the
// geometry group, when the dialog holds it and it is built; nothing otherwise.
void UI_PARAM_update_geometry_offset_item(DLG_cb_data_s* cb_data, UI_PARAM_s* dialog);
