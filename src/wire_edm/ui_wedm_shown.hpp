// A stored value that a wire-EDM dialog entry cannot show as it is (a code
// outside a menu's choices, a value outside the range the entry offers) is
// shown as something else in its place: the menu's first choice, a default.
// The entry writes back only when the user moved it off what it was given,
// so an OK with the entry untouched keeps the stored value.
#pragma once

namespace wedm_shown {

template <typename T>
struct Shown {
  T shown{};                 // what the entry shows when the dialog opens
  bool substituted = false;  // it shows that in place of a stored value it cannot show

  // Whether the store writes the entry's final value: always when the entry
  // showed the stored value, else only when the user changed it.
  bool writes(const T& final_value) const { return !substituted || final_value != shown; }
};

// A stored value shown as it is when `as_is`, else as `substitute`.
template <typename T>
Shown<T> shown_value(const T& stored, bool as_is, const T& substitute) {
  return as_is ? Shown<T>{stored, false} : Shown<T>{substitute, true};
}

// A stored code of a menu whose `count` choices (0 to count - 1) stand for
// the codes `first` to first + count - 1: shown as its choice when the menu
// has it, else as the first choice.
inline Shown<int> menu_choice(int stored, int count, int first = 0) {
  const bool offered = stored >= first && stored - first < count;
  return shown_value(offered ? stored - first : 0, offered, 0);
}

// The code a menu of `count` choices leaves for a stored code (choices and
// codes alike): the choice, or the stored code while the menu still shows
// the first choice in place of a code outside it.
inline int menu_code(int stored, int choice, int count) {
  return menu_choice(stored, count).writes(choice) ? choice : stored;
}

}  // namespace wedm_shown
