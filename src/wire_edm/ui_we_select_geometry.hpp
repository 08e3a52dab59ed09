// Wire-EDM geometry selection ("WEDM Geometry", the boundary-list dialog)
// and the store of a boundary list into the operation's wire-EDM feature.
#pragma once

#include "framework/ui_param.hpp"
#include "host/cam/param_fwd.hpp"

struct RING_header_s;

// Selects the edited operation's boundaries. Answers -2 OK (the list is
// stored into the feature), -3 Cancel or -4 Back (the operation's axis type
// restored, the selection's pool freed). The feature attached to the
// operation owns the selection pool from then on.
int UI_WEDM_select_geometry_dialog(UI_PARAM_s* dialog);
// The item kinds of the selection for a cut type (separators 1000).
int UI_WEDM_select_geometry_kinds(int cut_type, int* kinds /* 9 */);
// Writes the list into the operation's feature: the lists and the rings of
// lower and upper boundaries by the operation's axis type. Answers -2. A
// feature without a geometry pool is the internal error "geometryMemoryPool
// not valid".
int UI_WEDM_store_geometry_list(RING_header_s* list, ZQS::PARAM* operation);
