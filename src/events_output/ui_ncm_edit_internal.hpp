// What the non-cutting moves files share inside the library: the checking
// level's debug prints, angle units and the fixed values of writing.
#pragma once

#include <string>

namespace ui_ncm {

inline constexpr double kPi = 3.14159265358979323846;
// The collision interval a variable radius is stored with, by the part's units.
inline constexpr double kVariableIntervalInch = 0.05;
inline constexpr double kVariableIntervalMetric = 1.25;
// The maximum tool-axis difference shown while tool control is off (degrees).
inline constexpr double kNoToolControl = 180.0;

// Developer debug prints are written only above checking level 0.
bool debugging();
double degrees(double radians);
double radians(double degrees);
// A translated format's first two "%i" filled with the numbers in a fixed
// form (the format is never handed to printf: a translation cannot ask for
// more arguments than there are); other text is kept as it is.
std::string fill_numbers(const std::string& format, int first, int second);

}  // namespace ui_ncm
