// Helpers the avoidance menus share: the legacy answers, the test of a
// defined point or plane, and the words of a status or option, which never
// index past their list.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/legacy/common_blocks.hpp"

namespace avoid_menu {

inline constexpr int kBack = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAccept = 3;
inline constexpr int kAlternate = 4;
inline constexpr int kFirstItem = 5;  // 4 + k: item k

// A coordinate that is given: neither the legacy "undefined" value nor NaN.
inline bool coordinate_given(double value) { return !std::isnan(value) && value != LEGACY_UNDEFINED; }

// A point counts as defined when its status is not 0 and its X and Y are given.
inline bool point_defined(int status, const double point[3]) {
  return status != 0 && coordinate_given(point[0]) && coordinate_given(point[1]);
}

// The word of `index` in the list; "" for an index outside it.
inline std::string word_of(std::initializer_list<std::string_view> words, int index) {
  if (index < 0 || index >= static_cast<int>(words.size())) return {};
  return std::string(words.begin()[index]);
}

inline void set_answer(int* answer, int value) {
  if (answer) *answer = value;
}

}  // namespace avoid_menu
