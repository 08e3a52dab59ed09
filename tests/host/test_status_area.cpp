// The status and prompt areas and the working indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace {

// Drives the status area, the prompt area and the working indicator through the toolkit calls and
// reads the outcome back through the host's accessors. The logs are compared whole, so the tests
// rely on nothing having been written before their bodies run.
class StatusAreaTest : public host::testing::HostTest {};

TEST_F(StatusAreaTest, TheStatusAreaShowsTheLastTextAndKeepsItsHistory) {
  EXPECT_EQ(host::status_area(), "");
  mtStatusAreaImmediate("Loading Cut Methods Library");
  mtStatusAreaImmediate("1 match found");
  EXPECT_EQ(host::status_area(), "1 match found");
  mtClearStatusArea();
  EXPECT_EQ(host::status_area(), "");
  UI_clear_status();
  // Both clears are logged, though the second finds the area already empty: two texts, then two
  // empty entries.
  EXPECT_EQ(host::status_area_log(),
            (std::vector<std::string>{"Loading Cut Methods Library", "1 match found", "", ""}));
  EXPECT_TRUE(UI_prompt_log().empty()) << "the prompt area is another line";
}

TEST_F(StatusAreaTest, ThePromptAreaIsItsOwnLine) {
  mtPromptArea("Enter new object name");
  UI_set_prompt("No line selected");
  UI_set_prompt(nullptr);
  EXPECT_EQ(host::prompt_area(), "");
  EXPECT_EQ(UI_prompt_log(), (std::vector<std::string>{"Enter new object name", "No line selected", ""}));
  EXPECT_TRUE(host::status_area_log().empty());
}

TEST_F(StatusAreaTest, TheWorkingIndicatorCountsEachTimeItIsShown) {
  EXPECT_FALSE(host::working_indicator());
  MT_set_working_indicator(true);
  MT_set_working_indicator(true);  // already shown
  EXPECT_TRUE(host::working_indicator());
  MT_set_working_indicator(false);
  MT_set_working_indicator(true);
  // Three calls show the indicator, but the repeated one does not count, which leaves 2.
  EXPECT_EQ(host::working_indicator_shown_count(), 2);
}

}  // namespace
