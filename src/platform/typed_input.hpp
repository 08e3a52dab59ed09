// Numbers a user types into the library's own text fields, read as the
// toolkit reads its value fields: by the one reader the host stand-ins share
// (textkit/typed_input.hpp, which says what a real and an integer are).
#pragma once

#include "textkit/typed_input.hpp"

namespace platform {

// Each answers true and sets `out`, or answers false and sets `problem` to
// the reason: "is not a number", "is not an integer", "is out of range".
using textkit::read_typed_int;
using textkit::read_typed_real;

}  // namespace platform
