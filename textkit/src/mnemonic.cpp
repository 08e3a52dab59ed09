/*
 * Splits a label by hand into number and text, reading digits until the first other character.
 */
#include "textkit/mnemonic.hpp"

#include <cstddef>

namespace textkit {

Mnemonic split_mnemonic(std::string_view label) {
  Mnemonic m;
  if (label.size() < 2 || label[0] != '#' || label[1] != '#') {
    m.text = std::string(label);
    return m;
  }
  std::size_t pos = 2;
  long number = 0;
  bool overflow = false;
  while (pos < label.size() && label[pos] >= '0' && label[pos] <= '9') {
    // Tested before the multiplication, so the number never exceeds 999999. Further digits are
    // still skipped, which keeps them out of the text.
    if (number > 99999) overflow = true;  // more digits than a mnemonic number holds
    if (!overflow) number = number * 10 + (label[pos] - '0');
    ++pos;
  }
  m.number = (pos > 2 && !overflow) ? static_cast<int>(number) : -1;
  m.text = std::string(label.substr(pos));
  return m;
}

}  // namespace textkit
