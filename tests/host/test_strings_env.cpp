// Strings (glob patterns, translation, message filling, the tool databases'
// real texts), environment variables read once per context, and customer
// defaults. The plain text routines the host shares are tested in
// tests/textkit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "adapters.hpp"
#include "host/cam/library_db.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

// Checks the host's texts and settings, often through a host function and its C-style counterpart
// side by side, since both must give the same answer. Translations, cached variables and customer
// defaults belong to the current context, so several tests open a second ScopedHost to see fresh
// values. A variable is looked up in the overlay first, then in the context's cache, and last in
// the process environment.
class StringsTest : public HostTest {};

// One glob serves the text pattern match and the standard filter.
TEST_F(StringsTest, GlobPatternsMatchWholeTexts) {
  struct Case {
    const char* pattern;
    const char* text;
    // The answer expected when letter case is ignored, while with_case is the one for an exact
    // comparison. The two differ in a single row, CAV* against cavity_mill.
    bool ignoring_case;
    bool with_case;
  };
  const Case cases[] = {
      {"*", "", true, true},
      {"*", "CAVITY_MILL", true, true},
      {"", "", true, true},
      {"", "A", false, false},
      {"CAV*", "CAVITY_MILL", true, true},
      {"CAV*", "cavity_mill", true, false},
      {"*MILL", "CAVITY_MILL", true, true},
      {"*MILL", "CAVITY_MILLS", false, false},
      {"C*Y*L", "CAVITY_MILL", true, true},
      {"C?V", "CAV", true, true},
      {"C?V", "CV", false, false},
      {"?", "\xC3\xA9", true, true},                  // one two-byte character
      {"??", "\xC3\xA9", false, false},
      {"*\xC3\xA9?", "X\xC3\xA9\xC3\xA9", true, true},
      {"A*B*C", "AXXBXXBXXD", false, false},
      {"[A]", "[A]", true, true},                       // no character classes
      {"[A]", "A", false, false},
      {"%s%n", "%s%n", true, true},                     // no format characters
      {"\\*", "\\X", true, true},                     // no escapes: '\\' is itself
      {"\\*", "*", false, false},
      {"***A", "BA", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::glob_match(c.pattern, c.text, true), c.ignoring_case) << c.pattern << " / " << c.text;
    // The last argument chooses the comparison: 1 ignores letter case, 0 respects it. The standard
    // filter has no such argument and ignores case, so it is held to the same column.
    EXPECT_EQ(l1021a_text(c.pattern, c.text, 1), c.ignoring_case ? 1 : 0) << c.pattern << " / " << c.text;
    EXPECT_EQ(ZQ_STRING_standard_filter(c.pattern, c.text), c.ignoring_case) << c.pattern << " / " << c.text;
    EXPECT_EQ(l1021a_text(c.pattern, c.text, 0), c.with_case ? 1 : 0) << c.pattern << " / " << c.text;
  }
  EXPECT_EQ(l1021a_text(nullptr, nullptr, 1), 1) << "null texts count as empty";
  EXPECT_FALSE(ZQ_STRING_standard_filter("A", nullptr));
  // A long run of stars against a long text ends (no exponential backtracking).
  EXPECT_FALSE(host::glob_match(std::string(200, '*') + "B", std::string(5000, 'A'), true));
}

TEST_F(StringsTest, TranslationAppliesToTheShownLabel) {
  EXPECT_EQ(host::translate("Cut Levels"), "Cut Levels");
  host::set_translation("Cut Levels", "Niveaux de coupe");
  EXPECT_EQ(host::translate("Cut Levels"), "Niveaux de coupe");
  // The ## prefix with its number is dropped before the lookup, so this label finds the
  // translation stored under the plain text. It is dropped as well when there is no translation,
  // as with Stock.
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

TEST_F(StringsTest, MessagesAreFilledInOrderAndNeverReadAsFormats) {
  struct Case {
    const char* message;
    // The list does not own its elements: the arrays behind it live as long as cases, so a Case
    // copied out of this test would be left with a dangling list.
    std::initializer_list<std::string_view> args;
    const char* filled;
  };
  // Flags, widths and precisions are read past and not applied: %-3u filled with 9 gives a bare 9
  // without padding, and 07 keeps its zero because the caller wrote it.
  const Case cases[] = {
      {"%d Gouges and %d Toolholder Collisions found", {"5", "4"}, "5 Gouges and 4 Toolholder Collisions found"},
      {"Locked by %s in %s on %s", {"ann", "CAM", "today"}, "Locked by ann in CAM on today"},
      {"%02dh %-3u left", {"07", "9"}, "07h 9 left"},
      {"100%% of %s", {"it"}, "100% of it"},
      // Reals are formatted by the caller too: the conversion takes its text.
      {"  Radius = %f (%.3f)", {"2.500000", "2.500"}, "  Radius = 2.500000 (2.500)"},
      // The message files' conversions: %I a number, %S a text.
      {"Inspect or editing shell %I of %I %S", {"2", "5", "(duplicate)"}, "Inspect or editing shell 2 of 5 (duplicate)"},
      // A translation that asks for more, or for other conversions, than the
      // caller gives: the missing ones stay empty and the others as written.
      {"%s%s%s%n%p", {"only"}, "only%n%p"},
      {"%d%%", {}, "%"},
      {"trailing %", {}, "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::fill_message(c.message, c.args), c.filled) << c.message;
  // The translation is looked up first and then filled: 3 goes into the first %s, the other two
  // become empty, and %n stays as text. In a printf call %n would write through a pointer
  // argument.
  host::set_translation("%d matches", "%s%s%s%n Treffer");
  EXPECT_EQ(host::translate_fill("%d matches", {"3"}), "3%n Treffer");
}

// The tool databases' real texts: fixed five decimals that keep every digit
// of a large value too.
TEST_F(StringsTest, LibraryRealTextsKeepEveryDigit) {
  EXPECT_EQ(host::cam::library_real_text(2.5), "2.50000");
  // A power of two is exact in a double, so each of its decimal digits is known and can be
  // compared as text.
  EXPECT_EQ(host::cam::library_real_text(std::ldexp(1.0, 200)),
            "1606938044258990275541962092341162602522202993782792835301376.00000")
      << "2^200: 61 digits, the point and five decimals";
}

// Sets a process variable for the test and removes it after.
class ProcessVariable {
 public:
  ProcessVariable(const char* name, const char* value) : name_(name) { set(value); }
  // The variable is removed, not put back to an earlier value, so the name must be one that
  // nothing else in the process relies on.
  ~ProcessVariable() { ::unsetenv(name_); }
  // The 1 allows overwriting, without which a second call to set would leave the first value in
  // place.
  void set(const char* value) { ::setenv(name_, value, 1); }
  const char* name() const { return name_; }

 private:
  // Only the pointer is kept, and the destructor uses it, so the name must outlive this object;
  // the tests pass literals.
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
  // The process variable appears only after the first read. That read cached the absence, so the
  // context goes on answering that there is none.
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
  // Unsetting is not the same as having no overlay: it records that the name is missing, which is
  // what hides the process value. Setting an overlay later replaces that record.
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
  // The caller may hold a translated pointer across a change of the variable, so the old text must
  // be kept, neither freed nor overwritten. The value is long so that it does not fit inside the
  // string object itself, where a freed buffer could go unnoticed.
  EXPECT_STREQ(first, "the first value, long enough for the heap");
}

TEST_F(EnvTest, TranslatedPointerStaysValidWhileOtherNamesAreRead) {
  host::env_set_overlay("CAMUI_TEST_ENV_STABLE", "a value long enough to live on the heap, not inline");
  const char* stable = ENV_translate_variable("CAMUI_TEST_ENV_STABLE");
  // Many further lookups make a growing store move its entries; a pointer into an entry that moved
  // would no longer be valid.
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
  // Left at 0 in the outer context, so the true read inside cannot have been inherited from it.
  host::set_customer_default("dialog_show_pics", 0);
  {
    host::ScriptedDriver other;
    host::ScopedHost inner(other);
    EXPECT_TRUE(CP_ask_dialog_show_pics()) << "a fresh context starts from the built-in default";
  }
}

TEST_F(CustomerDefaultTest, UnsetDefaultGivesTheCallersFallback) {
  // The fallback belongs to the call and counts only while nothing is set; after the set below, 7
  // wins over the same 3.
  EXPECT_EQ(host::customer_default_int("cam_rest_machining", 3), 3);
  host::set_customer_default("cam_rest_machining", 7);
  EXPECT_EQ(host::customer_default_int("cam_rest_machining", 3), 7);
  EXPECT_EQ(host::customer_default_int("cam_other", -1), -1);
}

}  // namespace

namespace {

TEST_F(EnvTest, ScopedSettingIsUndoneOnEveryPathOutAndNeverReachesTheProcess) {
  ProcessVariable process("ZQII_CAM_BALLOON_TIP_LAYOUT", "process");
  host::env_set_overlay("ZQII_CAM_CREATE_FEATURE_PROCESS", "earlier");
  struct Case {
    const char* name;
    // An empty optional hides the name for the length of the scope, even when the process or an
    // earlier overlay has a value.
    std::optional<std::string> scoped;
    std::optional<std::string> after;  // what the host reads once the scope is gone
  } cases[] = {
      {"ZQII_CAM_BALLOON_TIP_LAYOUT", "V", "process"},      // no overlay before: the process value again
      {"ZQII_CAM_BALLOON_TIP_LAYOUT", std::nullopt, "process"},
      {"ZQII_CAM_CREATE_FEATURE_PROCESS", "1", "earlier"},  // an overlay before: that overlay again
      {"ZQII_CAM_CREATE_FEATURE_PROCESS", std::nullopt, "earlier"},
      {"ZQII_CAM_TEMPLATE_PART_METRIC_DIR", "/templates/metric", std::nullopt},
  };
  // The rows share one context, so a setting left behind by one row would also upset the next row
  // with the same name.
  for (const auto& c : cases) {
    try {
      host::ScopedEnv scoped(c.name, c.scoped);
      EXPECT_EQ(host::env_get(c.name), c.scoped) << c.name;
      // Leaving by an exception means that only the destructor of scoped can restore the setting,
      // during unwinding.
      throw std::runtime_error("leave the scope by an exception");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(host::env_get(c.name), c.after) << c.name;
  }
  // Read past the host, straight from the process: the scoped values stayed in the overlay.
  EXPECT_STREQ(std::getenv("ZQII_CAM_BALLOON_TIP_LAYOUT"), "process");
  EXPECT_EQ(std::getenv("ZQII_CAM_TEMPLATE_PART_METRIC_DIR"), nullptr);
}

TEST_F(EnvTest, HostSettingGoesToTheOverlayAndRefusesBadNames) {
  EXPECT_EQ(ENV_set_variable("ZQII_CAM_CREATE_FEATURE_PROCESS", "1"), 0);
  EXPECT_STREQ(ENV_translate_variable("ZQII_CAM_CREATE_FEATURE_PROCESS"), "1");
  EXPECT_EQ(std::getenv("ZQII_CAM_CREATE_FEATURE_PROCESS"), nullptr);
  // A null value unsets the variable and still answers 0, the code for success.
  EXPECT_EQ(ENV_set_variable("ZQII_CAM_CREATE_FEATURE_PROCESS", nullptr), 0);
  EXPECT_EQ(ENV_translate_variable("ZQII_CAM_CREATE_FEATURE_PROCESS"), nullptr);
  // An empty name or one holding '=' cannot name an environment variable; setenv refuses them too.
  // The refusal must also leave nothing stored under the name.
  for (const char* bad : {"", "A=B"}) {
    EXPECT_EQ(ENV_set_variable(bad, "x"), ENV_ERROR_BAD_NAME) << bad;
    EXPECT_EQ(host::env_get(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(ENV_set_variable(nullptr, "x"), ENV_ERROR_BAD_NAME);
}

}  // namespace
