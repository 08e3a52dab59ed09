// Numbers as a user types them, read one way for every value field of a
// dialog, every coordinate answered to a graphics-window request and every
// text field of the library's own.
//
// A real is written in decimal: an optional sign, digits with an optional
// point, an optional exponent ("-1.5", ".5", "2e-3"). Words such as "nan" or
// "inf" and hexadecimal floats ("0x1p3") are not numbers to a user, and a
// number beyond what a double holds ("1e400") is out of range. An integer is
// an optional sign and digits within the range of an int.
#pragma once

#include <string>
#include <string_view>

namespace textkit {

// Each answers true and sets `out`, or answers false and sets `problem` to
// the reason, worded to follow the quoted text: "is not a number", "is not
// an integer", "is out of range".
bool read_typed_real(std::string_view text, double& out, std::string& problem);
bool read_typed_int(std::string_view text, int& out, std::string& problem);

}  // namespace textkit
