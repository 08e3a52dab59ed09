// The answers of a message box's buttons as the toolkit numbers them.
#pragma once

namespace platform {

// The answer of the button at `position`: the first -2, the second -4, the
// third -3; -4 for any other position.
constexpr int answer_of_button(int position) {
  constexpr int kAnswers[] = {-2, -4, -3};
  return position >= 0 && position < 3 ? kAnswers[position] : -4;
}

}  // namespace platform
