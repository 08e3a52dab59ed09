// Teach mode of turning (operation type 530): a teach-mode operation
// (CAM_CLASS_TTMOPR) holds the items the user taught it, each a parameter
// object of its own (CAM_CLASS_TTMOPR_ITEM) with the feeds and speeds of
// its step. An item does not inherit from its operation; what it needs of
// the operation (the part material, the tool, the cut method) is asked of
// the operation itself.
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"

constexpr std::int16_t CAM_CLASS_TTMOPR_ITEM = 217;

// The teach-mode operation of a teach-mode item; null for another object, and
// for an item whose operation is gone.
ZQS::PARAM* TTMOPR_item_ask_operation(const ZQS::PARAM* item);

namespace host::cam {
// Host side: the item was taught in the teach-mode operation.
void set_teach_mode_operation(const ZQS::PARAM& item, const ZQS::PARAM& operation);
}  // namespace host::cam
