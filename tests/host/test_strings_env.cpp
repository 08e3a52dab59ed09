// Strings (mnemonic prefix, translation, bounded copies), environment
// variables read once per context, and customer defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

class StringsTest : public HostTest {};

TEST_F(StringsTest, MnemonicPrefixIsSplitOff) {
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
    host::Mnemonic m = host::split_mnemonic(c.label);
    EXPECT_EQ(m.number, c.number) << c.label;
    EXPECT_EQ(m.text, c.text) << c.label;
  }
}

TEST_F(StringsTest, TranslationAppliesToTheShownLabel) {
  EXPECT_EQ(host::translate("Cut Levels"), "Cut Levels");
  host::set_translation("Cut Levels", "Niveaux de coupe");
  EXPECT_EQ(host::translate("Cut Levels"), "Niveaux de coupe");
  EXPECT_EQ(host::display_label("##47Cut Levels"), "Niveaux de coupe");
  EXPECT_EQ(host::display_label("Cut Levels"), "Niveaux de coupe");
  EXPECT_EQ(host::display_label("##47Stock"), "Stock");
  EXPECT_EQ(host::translate("cut levels"), "cut levels") << "translation keys are exact";
  {
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_EQ(host::translate("Cut Levels"), "Cut Levels") << "translations belong to their context";
  }
}

TEST_F(StringsTest, ExcerptKeepsShortTextAndCutsLongTextAtACharacter) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string text;
    std::size_t length;
    std::string expected;
  };
  const Case cases[] = {
      {"", 60, ""},
      {"Intol", 60, "Intol"},
      {sixty, 60, sixty},
      {sixty + "b", 60, sixty + "..."},
      {std::string(2'000'000, 'x'), 60, std::string(60, 'x') + "..."},
      {"abcdef", 3, "abc..."},
      {"ab\u00e9cd", 3, "ab..."},    // the two-byte e acute is not split
      {"ab\u00e9cd", 4, "ab\u00e9..."},
      {"\u20ac\u20ac", 4, "\u20ac..."},  // three-byte euro signs
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::excerpt(c.text, c.length), c.expected) << c.text.substr(0, 20) << " at " << c.length;
  }
  EXPECT_EQ(host::excerpt(sixty + "b"), sixty + "...") << "60 bytes by default";
}

TEST_F(StringsTest, BoundedCopyAlwaysTerminates) {
  struct Case {
    std::size_t size;
    const char* text;
    const char* expected;
    std::size_t copied;
  };
  const Case cases[] = {
      {8, "abc", "abc", 3}, {4, "abc", "abc", 3}, {4, "abcdef", "abc", 3}, {1, "abc", "", 0}, {8, "", "", 0},
  };
  for (const auto& c : cases) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(host::copy_bounded(buffer, c.size, c.text), c.copied) << c.text << " in " << c.size;
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
  }
  char untouched = 'x';
  EXPECT_EQ(host::copy_bounded(&untouched, 0, "abc"), 0u);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(host::copy_bounded(nullptr, 8, "abc"), 0u);
}

// Sets a process variable for the test and removes it after.
class ProcessVariable {
 public:
  ProcessVariable(const char* name, const char* value) : name_(name) { set(value); }
  ~ProcessVariable() { ::unsetenv(name_); }
  void set(const char* value) { ::setenv(name_, value, 1); }
  const char* name() const { return name_; }

 private:
  const char* name_;
};

class EnvTest : public HostTest {};

TEST_F(EnvTest, VariableIsReadOnceAndCachedPerContext) {
  ProcessVariable var("CAMUI_TEST_ENV_CACHED", "first");
  EXPECT_EQ(host::env_get(var.name()), "first");
  var.set("second");
  EXPECT_EQ(host::env_get(var.name()), "first");
  EXPECT_STREQ(ENV_translate_variable(var.name()), "first");
  {
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_EQ(host::env_get(var.name()), "second") << "a fresh context reads again";
  }
  EXPECT_EQ(host::env_get(var.name()), "first");
}

TEST_F(EnvTest, MissingVariableIsCachedAsMissing) {
  ::unsetenv("CAMUI_TEST_ENV_MISSING");
  EXPECT_EQ(host::env_get("CAMUI_TEST_ENV_MISSING"), std::nullopt);
  EXPECT_EQ(ENV_translate_variable("CAMUI_TEST_ENV_MISSING"), nullptr);
  ProcessVariable var("CAMUI_TEST_ENV_MISSING", "late");
  EXPECT_EQ(host::env_get(var.name()), std::nullopt);
  EXPECT_EQ(ENV_translate_variable(nullptr), nullptr);
}

TEST_F(EnvTest, OverlayTakesThePlaceOfTheProcessValue) {
  ProcessVariable var("CAMUI_TEST_ENV_OVERLAY", "process");
  EXPECT_EQ(host::env_get(var.name()), "process");
  host::env_set_overlay(var.name(), "overlay");
  EXPECT_EQ(host::env_get(var.name()), "overlay") << "setting an overlay replaces a cached value";
  EXPECT_STREQ(ENV_translate_variable(var.name()), "overlay");
  host::env_set_overlay("CAMUI_TEST_ENV_ONLY_OVERLAY", "");
  EXPECT_EQ(host::env_get("CAMUI_TEST_ENV_ONLY_OVERLAY"), "") << "an empty value is a value";
}

TEST_F(EnvTest, UnsetOverlayHidesTheProcessVariable) {
  ProcessVariable var("CAMUI_TEST_ENV_HIDDEN", "process");
  host::env_unset_overlay(var.name());
  EXPECT_EQ(host::env_get(var.name()), std::nullopt);
  EXPECT_EQ(ENV_translate_variable(var.name()), nullptr);
  host::env_set_overlay(var.name(), "back");
  EXPECT_STREQ(ENV_translate_variable(var.name()), "back");
}

TEST_F(EnvTest, TranslatedPointerOutlivesALaterOverlay) {
  host::env_set_overlay("CAMUI_TEST_ENV_CHANGING", "the first value, long enough for the heap");
  const char* first = ENV_translate_variable("CAMUI_TEST_ENV_CHANGING");
  host::env_set_overlay("CAMUI_TEST_ENV_CHANGING", "the second value");
  EXPECT_STREQ(ENV_translate_variable("CAMUI_TEST_ENV_CHANGING"), "the second value");
  EXPECT_STREQ(first, "the first value, long enough for the heap");
}

TEST_F(EnvTest, TranslatedPointerStaysValidWhileOtherNamesAreRead) {
  host::env_set_overlay("CAMUI_TEST_ENV_STABLE", "a value long enough to live on the heap, not inline");
  const char* stable = ENV_translate_variable("CAMUI_TEST_ENV_STABLE");
  for (int i = 0; i < 50; ++i) ENV_translate_variable(("CAMUI_TEST_ENV_OTHER_" + std::to_string(i)).c_str());
  EXPECT_STREQ(stable, "a value long enough to live on the heap, not inline");
}

class CustomerDefaultTest : public HostTest {};

TEST_F(CustomerDefaultTest, DialogPicturesAreOnByDefaultAndSettable) {
  EXPECT_TRUE(CP_ask_dialog_show_pics());
  host::set_customer_default("dialog_show_pics", 0);
  EXPECT_FALSE(CP_ask_dialog_show_pics());
  host::set_customer_default("dialog_show_pics", 1);
  EXPECT_TRUE(CP_ask_dialog_show_pics());
  host::set_customer_default("dialog_show_pics", 0);
  {
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_TRUE(CP_ask_dialog_show_pics()) << "a fresh context starts from the built-in default";
  }
}

TEST_F(CustomerDefaultTest, UnsetDefaultGivesTheCallersFallback) {
  EXPECT_EQ(host::customer_default_int("cam_rest_machining", 3), 3);
  host::set_customer_default("cam_rest_machining", 7);
  EXPECT_EQ(host::customer_default_int("cam_rest_machining", 3), 7);
  EXPECT_EQ(host::customer_default_int("cam_other", -1), -1);
}

}  // namespace
