// Help contexts derived from dialog titles and the legacy push and pop.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "framework/ui_ccsh.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

// Checks how a dialog title becomes a help context and how legacy callers push and pop contexts.
// Conversion is tested through both the string form and the C buffer form, which must agree,
// including where long titles are cut. The legacy entries take the address of a length field with
// the text behind it, and their effect is read from the host's help stack, where each push needs
// its own pop.
class UiCcshTitleToContext : public HostTest {};

// The context through the C buffer form, which the legacy callers use.
std::string context_in_buffer(const char* title) {
  std::array<char, UI_CCSH_kContextSize> buffer{};
  // Non-zero filler makes the conversion write its own terminator. In a zeroed buffer a missing
  // one would go unnoticed.
  buffer.fill('#');
  UI_CCSH_title_to_context(title, buffer.data());
  return buffer.data();
}

TEST_F(UiCcshTitleToContext, FixedAndDerivedContexts) {
  struct Case {
    const char* title;
    const char* context;
  };
  // The first eight titles have fixed contexts. Otherwise letters are upper-cased, blanks and
  // hyphens become underscores and other characters stay, so "Cut Levels (Z)" gives
  // "UI_CAM_CUT_LEVELS_(Z)".
  const Case cases[] = {
      {"Hole Top", "UI_CAM_HM_HOLE_TOP"},
      {"Hole Axis", "UI_CAM_HM_HOLE_AXIS"},
      {"Hole Depth", "UI_CAM_HM_HOLE_DEPTH"},
      {"Accessibility Vector", "UI_CAM_HM_FEAT_ACCESS"},
      {"Feature Selection", "UI_CAM_HM_FEAT_SELECT"},
      {"Cycle Parameters", "UI_CAM_HM_CYCLE_PARAMS"},
      {"Minimizing Tool Travel", "UI_CAM_HM_OPTIM_TOOL_TRVL"},
      {"Banding", "UI_CAM_HM_OPTIM_BANDING"},
      {"Tool Path Divide", "UI_CAM_TOOL_PATH_DIVIDE"},
      {"Non-Cutting Moves", "UI_CAM_NON_CUTTING_MOVES"},
      {"hole top", "UI_CAM_HOLE_TOP"},         // exceptions match case-sensitively
      {"Hole Top ", "UI_CAM_HOLE_TOP_"},       // and the whole title only
      {"Banding 2", "UI_CAM_BANDING_2"},
      {"Cut Levels (Z)", "UI_CAM_CUT_LEVELS_(Z)"},
      {"", "UI_CAM_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(UI_CCSH_title_to_context(std::string_view(c.title)), c.context);
    EXPECT_EQ(context_in_buffer(c.title), c.context);
  }
  EXPECT_EQ(context_in_buffer(nullptr), "UI_CAM_") << "a null title acts as an empty one";
}

TEST_F(UiCcshTitleToContext, LongTitlesGiveSeventyNineCharacters) {
  std::string title;
  // Repeats a six-character pattern, so blanks, hyphens and letters all occur within the part that
  // is kept.
  for (int i = 0; i < 100; ++i) title += "ab c-d"[i % 6];
  std::string expected = "UI_CAM_";
  // The prefix takes 7 characters, so 72 of the title's 100 remain to make 79.
  for (char c : title.substr(0, 72)) expected += (c == ' ' || c == '-') ? '_' : static_cast<char>(std::toupper(c));

  EXPECT_EQ(UI_CCSH_title_to_context(title), expected);
  EXPECT_EQ(context_in_buffer(title.c_str()), expected);
  EXPECT_EQ(expected.size(), 79u);
}

TEST_F(UiCcshTitleToContext, VeryLongTitleStaysInsideTheBuffer) {
  const std::string title(500, 'q');
  // The context buffer followed by guard bytes that must stay untouched.
  std::array<char, UI_CCSH_kContextSize + 64> storage{};
  storage.fill('#');
  UI_CCSH_title_to_context(title.c_str(), storage.data());
  EXPECT_EQ(std::string(storage.data()), "UI_CAM_" + std::string(72, 'Q'));
  // Only bytes past the context size are checked. What follows the terminator inside the buffer is
  // left open.
  EXPECT_TRUE(std::all_of(storage.begin() + UI_CCSH_kContextSize, storage.end(), [](char c) { return c == '#'; }));
}

class UiCcshLegacy : public HostTest {};

TEST_F(UiCcshLegacy, PushesTheLegacyTextAndPopsIt) {
  // Twelve characters are "UI_CAM_" and the five of "PLANA", so the final "Rxxx" must not appear.
  UI_CCSH_legacy_string_s<20> name{12, "UI_CAM_PLANARxxx"};  // the length, not a terminator, ends the text
  ui_ccsh_ftn_push(&name.length);
  EXPECT_EQ(host::help_current_context(), "UI_CAM_PLANA");
  ASSERT_EQ(host::help_stack().size(), 1u);

  // The four letters fill the array and leave no room for a terminator, so the length alone has to
  // end the text.
  UI_CCSH_legacy_string_s<4> inner{4, {'T', 'O', 'O', 'L'}};
  ui_ccsh_ftn_push(&inner.length);
  EXPECT_EQ(host::help_current_context(), "TOOL");
  // Popping the inner context brings the outer one back into force.
  ui_ccsh_ftn_pop();
  EXPECT_EQ(host::help_current_context(), "UI_CAM_PLANA");
  ui_ccsh_ftn_pop();
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(UiCcshLegacy, LengthsOutsideTheBufferAreBounded) {
  UI_CCSH_legacy_string_s<400> long_name{};
  // Fills the whole text without a terminator, so only the bound on the length can stop the copy.
  std::memset(long_name.text, 'L', sizeof long_name.text);
  long_name.length = 400;
  ui_ccsh_ftn_push(&long_name.length);
  EXPECT_EQ(host::help_current_context(), std::string(UI_CCSH_kLegacyBufferSize - 1, 'L'));
  ui_ccsh_ftn_pop();

  // A negative length counts as zero: the text is ignored and an empty context is pushed.
  UI_CCSH_legacy_string_s<8> negative{-5, "ABCDEFG"};
  ui_ccsh_ftn_push(&negative.length);
  ASSERT_EQ(host::help_stack().size(), 1u);
  EXPECT_EQ(host::help_current_context(), "");
  ui_ccsh_ftn_pop();

  ui_ccsh_ftn_push(nullptr);
  // Even a null argument pushes an entry, so the caller's matching pop removes that one and not an
  // outer context.
  ASSERT_EQ(host::help_stack().size(), 1u);
  EXPECT_EQ(host::help_current_context(), "");
  ui_ccsh_ftn_pop();
  EXPECT_TRUE(host::help_stack().empty());
}

}  // namespace
