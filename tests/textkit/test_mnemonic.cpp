// A label's "##NN" mnemonic prefix split from the text shown.
#include <gtest/gtest.h>

#include "textkit/mnemonic.hpp"

namespace {

TEST(Mnemonic, PrefixIsSplitOff) {
  struct Case {
    const char* label;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {"##47Cut", 47, "Cut"},
      {"##0Stock", 0, "Stock"},
      {"##Cut", -1, "Cut"},
      {"##", -1, ""},
      {"##12", 12, ""},
      {"##99999999999Cut", -1, "Cut"},  // more digits than a number holds
      {"##3 Levels", 3, " Levels"},
      {"#47Cut", -1, "#47Cut"},
      {"Cut ##47", -1, "Cut ##47"},
      {"Cut", -1, "Cut"},
      {"", -1, ""},
  };
  for (const auto& c : cases) {
    const textkit::Mnemonic m = textkit::split_mnemonic(c.label);
    EXPECT_EQ(m.number, c.number) << c.label;
    EXPECT_EQ(m.text, c.text) << c.label;
  }
}

}  // namespace
