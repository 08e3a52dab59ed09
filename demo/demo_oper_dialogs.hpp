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

// The demo host's own attributes holding the cutter-compensation values the
// planar-milling dialog loads and stores (the status is the operation's
// attribute 230).
constexpr int kCutcomMinimumMoveAttribute = 9301;
constexpr int kCutcomMinimumAngleAttribute = 9302;
constexpr int kCutcomRegisterOutputAttribute = 9303;
constexpr int kCutcomRegisterAttribute = 9304;
constexpr int kCutcomPlaneOutputAttribute = 9305;
// Adds their catalogue rows (once; the dialog's creator calls it too).
void define_cutcom_attributes();

// Creators for the class-to-creator table: a dialog object over the
// operation in the given pool.
UI_PARAM_s* create_planar_milling_dialog(CMEM_pool_s* pool, ZQS::PARAM* operation);
UI_PARAM_s* create_drilling_dialog(CMEM_pool_s* pool, ZQS::PARAM* operation);

}  // namespace demo
