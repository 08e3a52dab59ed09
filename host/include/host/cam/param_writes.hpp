// Host side, for the record: every attribute write the object model was
// asked for, in order, also one the core drops because it equals the value
// the object inherits and one that writes the value the object holds
// already. A caller can so tell that a dialog wrote nothing (an unchanged
// OK), or a write sequence (a toggle written 2 and then 0) from its end
// value. Making an attribute inherited again (PARAM::remove_own of a value
// the object holds) is recorded as a write of no value.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "host/cam/param.hpp"

struct PARAM_write_s {
  ZQS::Tag object = 0;
  int index = 0;
  ZQS::AttributeValue value;  // monostate: the attribute was made inherited again
};

// The log keeps the latest writes only (a long session does not grow it
// without end); PARAM_ask_write_count counts every write since the last clear.
inline constexpr std::size_t PARAM_kMaxLoggedWrites = 1u << 16;
const std::deque<PARAM_write_s>& PARAM_ask_writes();
std::size_t PARAM_ask_write_count();
void PARAM_clear_writes();

// The integers written to one attribute of one object, oldest first.
std::vector<int> PARAM_ask_int_writes(const ZQS::PARAM* param, int index);
