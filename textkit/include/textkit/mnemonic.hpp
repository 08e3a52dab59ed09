// A label's "##NN" mnemonic prefix, written before the text the user sees
// ("##47Cut Levels").
#pragma once

#include <string>
#include <string_view>

namespace textkit {

// A label split into its "##NN" number and the text shown. A label without
// the prefix has number -1 and is all text; a prefix without digits, or with
// more digits than fit, still gives the text after the prefix (number -1).
struct Mnemonic {
  int number = -1;
  std::string text;
};
Mnemonic split_mnemonic(std::string_view label);

}  // namespace textkit
