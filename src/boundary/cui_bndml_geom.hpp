// New boundaries of a part-geometry ring: Create Boundary builds them member
// by member from curves, edges, chains or points; Boundary Geometry takes
// them from permanent boundaries or planar faces and runs Create Boundary
// for curves and points.
#pragma once

#include "boundary/cui_bndml_create.hpp"
#include "host/toolkit/selection_record.hpp"

// Create Boundary: answers -2, -3 or -4 (the last answer of the dialog).
// Without a context it works on a local one. Boundaries finished during the
// run stay in the part geometry whatever the answer.
int cui_bndml_create_boundary(RING_header_s* part_geometry, int code, int kind, int purpose, int maximum, int flags,
                              CUI_BNDML_create_context_s* context, unsigned char point_construction,
                              const APP_BND_DEFAULT* defaults);
// The chained objects of the selection (those after the last member's
// entity in the selected-object list) added as members of the boundary
// under construction, the first over the chain's start parameters.
void cui_bndml_add_chain_members(CUI_BNDML_create_context_s* context, ZQUI_selection_s* selection);

// Boundary Geometry: answers -2, -3 or -4, or the answer of Create Boundary
// when that ended the run.
int cui_bndml_create_geometry(RING_header_s* part_geometry, int code, int kind, int purpose, int mode, int maximum,
                              int flags, RING_node_s* start_node, const APP_BND_DEFAULT* defaults);

// "List Boundaries" lists the part's boundaries with the legacy module's
// lister, which an area above this one registers when the library loads
// (null takes it back); without one the button lists nothing.
using CUI_BNDML_list_boundaries_fn = void (*)();
void cui_bndml_register_list_boundaries(CUI_BNDML_list_boundaries_fn lister);
// Lists them through the registered lister (nothing without one).
void cui_bndml_list_boundaries();
// The feed-unit labels of a part whose units answer `part_unit` (2 inch).
const char* const* cui_bndml_feed_unit_labels(int part_unit);
