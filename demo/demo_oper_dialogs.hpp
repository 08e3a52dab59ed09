// The demo host's operation dialog classes, derived from UI_OPER the way
// the operation libraries derive theirs: a planar-milling class for the
// milling operations and a drilling class for the classic drilling
// operation. Their item lists hold two fields of the demo host's own and
// the operation items of the library (ids whose items are not written yet
// show nothing).
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/pool.hpp"

struct UI_PARAM_s;

namespace demo {

constexpr int kPlanarMillingDialogClass = 9110;
constexpr int kDrillingDialogClass = 9120;

// Creators for the class-to-creator table: a dialog object over the
// operation in the given pool.
UI_PARAM_s* create_planar_milling_dialog(CMEM_pool_s* pool, ZQS::PARAM* operation);
UI_PARAM_s* create_drilling_dialog(CMEM_pool_s* pool, ZQS::PARAM* operation);

}  // namespace demo
