// Numbers as a user types them, read one way for every value field of a
// dialog and every coordinate answered to a graphics-window request. Private
// to the host (its sources and its own tests); the reader is the one the
// library shares (textkit/typed_input.hpp, which says what a real and an
// integer are).
#pragma once

#include "textkit/typed_input.hpp"

namespace host {

// Each answers true and sets `out`, or answers false and sets `problem` to
// the reason: "is not a number", "is not an integer", "is out of range".
using textkit::read_typed_int;
using textkit::read_typed_real;

}  // namespace host
