// Translation as the library asks it of the platform.
#include <gtest/gtest.h>

#include "host/context.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"
#include "platform/translate.hpp"

namespace {

using host::testing::HostTest;

class TranslateTest : public HostTest {};

TEST_F(TranslateTest, InstalledTranslationsAreShownAndOtherTextsStayAsGiven) {
  EXPECT_EQ(TEXT_ask_translation("Cut Levels"), nullptr);
  EXPECT_EQ(platform::translate("Cut Levels"), "Cut Levels");
  host::set_translation("Cut Levels", "Niveaux de coupe");
  EXPECT_STREQ(TEXT_ask_translation("Cut Levels"), "Niveaux de coupe");
  EXPECT_EQ(platform::translate("Cut Levels"), "Niveaux de coupe");
  EXPECT_EQ(platform::translate("cut levels"), "cut levels") << "translation keys are exact";
  EXPECT_EQ(TEXT_ask_translation(nullptr), nullptr);
}

TEST_F(TranslateTest, TranslatedMessageIsFilledNeverReadAsAFormat) {
  host::set_translation("%d matches", "%d Treffer %n");
  EXPECT_EQ(platform::translate_fill("%d matches", {"3"}), "3 Treffer %n");
  EXPECT_EQ(platform::translate_fill("%s of %s", {"1", "4"}), "1 of 4");
}

TEST_F(TranslateTest, LabelIsShownWithoutItsMnemonicAndTranslated) {
  host::set_translation("Tool", "Werkzeug");
  struct Case {
    const char* label;
    const char* shown;
  };
  const Case cases[] = {
      {"##49Tool", "Werkzeug"},   // the prefix goes, the text is translated
      {"Tool", "Werkzeug"},       // no prefix
      {"##Tool", "Werkzeug"},     // a prefix without digits still goes
      {"##12", ""},               // a prefix and nothing after it
      {"##123456789012Tool", "Werkzeug"},  // more digits than a number holds: all of them go
      {"#49Tool", "#49Tool"},     // one '#' is no prefix: the whole text is the key
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::display_label(c.label), c.shown) << c.label;
}

}  // namespace
