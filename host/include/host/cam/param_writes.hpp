// Host side, for the record: every integer written to an attribute of a
// parameter object, in order, so that a caller can tell a write sequence
// (a toggle written 2 and then 0) from its end value.
#pragma once

#include <vector>

#include "host/cam/param_fwd.hpp"

std::vector<int> PARAM_ask_int_writes(const ZQS::PARAM* param, int index);
