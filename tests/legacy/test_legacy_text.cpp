// What the legacy menus share: the filled formats agree with the platform's
// list builders, typed names are checked as the menus need them, and the
// messages and error reports reach the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/legacy/lists.hpp"
#include "host_test.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

using Lines = std::vector<std::string>;

class LegacyText : public host::testing::HostTest {};

// The text a platform builder leaves in one slot, trailing blanks dropped.
std::string slot_text(const C_LIST& list) {
  std::string text(list.text, static_cast<std::size_t>(list.slot_width));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A template of one placeholder filled by the library's formats and by the
// platform's builder of that placeholder gives the same text.
TEST_F(LegacyText, FilledFormatsAgreeWithThePlatformBuilders) {
  const int slot = 1, width = 60, whole = 0;
  const C_MSG_PTR integer_template = legacy_menu::counted("Parameter Set %I - Used %I");
  const int set = 4;
  C_LIST list{};
  m055(&list, &slot, &width, &integer_template, &whole, &set);
  EXPECT_EQ(legacy_menu::fill("Parameter Set %I - Used %I", {"4", "4"}), slot_text(list));

  const C_MSG_PTR real_template = legacy_menu::counted("Minimum Diameter - %.4F");
  const double diameter = 2.5;
  list = {};
  m060(&list, &slot, &width, &real_template, &whole, &diameter);
  EXPECT_EQ(legacy_menu::fill("Minimum Diameter - %.4F", {legacy_menu::real4(diameter)}), slot_text(list));

  const C_MSG_PTR text_template = legacy_menu::counted("Boundary Type  - %C");
  const C_MSG_PTR value = legacy_menu::counted("100% %I");
  list = {};
  m066(&list, &slot, &width, &text_template, &whole, &value);
  EXPECT_EQ(legacy_menu::fill("Boundary Type  - %C", {"100% %I"}), slot_text(list))
      << "a value is never read as a format";
  EXPECT_EQ(slot_text(list), "Boundary Type  - 100% %I");
}

TEST_F(LegacyText, TypedNamesAreCheckedAsTheMenusNeedThem) {
  const struct {
    std::string typed;
    bool accepted;
    std::string name;  // the name taken
    Lines message;     // the lines shown, none when empty
  } cases[] = {
      {"EDGE", true, "EDGE", {}},
      {"EDGE   ", true, "EDGE", {}},
      {"B*1", false, "B*1", {"Asterisks Not Allowed", "Reenter Boundary Name"}},
      {"*", false, "*", {"Asterisks Not Allowed", "Reenter Boundary Name"}},
      {" LEAD", false, " LEAD", {"Blanks Not Allowed", "Reenter Boundary Name"}},
      {"POCKET RIM 2", true, "POCKET_RIM_2", {"Blanks Not Allowed", "Blank Changed to Underscore"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.typed + "'");
    const std::size_t messages = ui.messages().size();
    std::string name = c.typed;
    EXPECT_EQ(legacy_menu::accept_typed_name(name, "Boundary Name"), c.accepted);
    EXPECT_EQ(name, c.name);
    if (c.message.empty()) {
      EXPECT_EQ(ui.messages().size(), messages);
    } else {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().lines, c.message);
    }
  }
}

TEST_F(LegacyText, MessagesAndReportsReachTheUser) {
  legacy_menu::show("No Points*Here");
  legacy_menu::show_two_lines("No Points*Here");
  legacy_menu::report("Line 3: the line number does not rise", -33);
  legacy_menu::report("not shown", 0);
  ASSERT_EQ(ui.messages().size(), 3u) << "a status of 0 or more reports nothing";
  EXPECT_EQ(ui.messages()[0].lines, Lines{"No Points*Here"});
  EXPECT_EQ(ui.messages()[1].lines, (Lines{"No Points", "Here"}));
  EXPECT_EQ(ui.messages()[2].title, "Error");
  EXPECT_EQ(ui.messages()[2].lines, (Lines{"Line 3: the line number does not rise", "Error Code -33"}));
}

}  // namespace
