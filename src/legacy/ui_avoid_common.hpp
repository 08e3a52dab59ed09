// Helpers the avoidance menus share: the legacy menus' texts and answers,
// and the test of a defined point or plane.
#pragma once

#include <cmath>

#include "host/legacy/common_blocks.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace avoid_menu {

using namespace legacy_menu;

// A coordinate that is given: neither the legacy "undefined" value nor NaN.
inline bool coordinate_given(double value) { return !std::isnan(value) && value != LEGACY_UNDEFINED; }

// A point counts as defined when its status is not 0 and its X and Y are given.
inline bool point_defined(int status, const double point[3]) {
  return status != 0 && coordinate_given(point[0]) && coordinate_given(point[1]);
}

}  // namespace avoid_menu
