// The BCL part-number prompt and the CL pass result message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf_header.hpp"

namespace {

using Lines = std::vector<std::string>;

// Runs the part-number prompt and the pass message against scripted user input. The tests queue
// answers on ui first, then make the call, then read back the dialogs and messages that were
// recorded.
class ClsfHeader : public host::testing::HostTest {
 protected:
  void TearDown() override { EXPECT_TRUE(host::help_stack().empty()); }
  std::string askPartNumber() {
    // One char more than the field, all preset to '#'. The last one must survive the call, so a
    // write past CLSF_BCL_PART_NUMBER_MAX shows up, even a single terminator.
    char text[CLSF_BCL_PART_NUMBER_MAX + 1];
    std::fill(std::begin(text), std::end(text), '#');
    int length = -1;
    clsf_ask_bcl_part_number(&length, text);
    EXPECT_GE(length, 0);
    EXPECT_EQ(text[CLSF_BCL_PART_NUMBER_MAX], '#') << "nothing written beyond the field";
    // The result is cut by the returned length, not by a terminator. The max keeps a negative
    // length from turning into a huge size_t after the check above has already failed.
    return std::string(text, static_cast<std::size_t>(std::max(length, 0)));
  }
};

TEST_F(ClsfHeader, PartNumberDialogTakesTheTypedTextAndCannotBeLeftOtherwise) {
  ui.back().cancel().text("PN-4711");
  EXPECT_EQ(askPartNumber(), "PN-4711");
  ASSERT_EQ(ui.dialogs().size(), 3u) << "Back and Cancel show the dialog again";
  for (const auto& d : ui.dialogs()) {
    EXPECT_EQ(d.title, "BCL Part Number");
    EXPECT_EQ(d.cue, "Enter BCL part number");
    ASSERT_EQ(d.at_show.size(), 1u);
    EXPECT_EQ(d.at_show[0].value, "") << "the field starts empty";
  }
}

// When the user's input ends the prompt can be answered no more: the cancel
// it gets then is taken once, as an empty part number, never shown again.
TEST_F(ClsfHeader, PartNumberPromptAtTheEndOfInputIsCancelledOnce) {
  ui.cancel().endOfInput();
  EXPECT_EQ(askPartNumber(), "");
  EXPECT_EQ(ui.dialogs().size(), 2u) << "the user's Cancel asked again; the end of input did not";
  // A part number too long, then the end: the refusal, and one cancel more.
  ui.text(std::string(CLSF_BCL_PART_NUMBER_MAX + 1, 'P'));
  EXPECT_EQ(askPartNumber(), "");
  // The counts run on from the first prompt: 2 dialogs there, then one for the text that is
  // refused and one for the cancel at the end of input.
  EXPECT_EQ(ui.dialogs().size(), 4u);
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(ClsfHeader, PartNumberMayBeEmptyOrFillTheFieldButNotMore) {
  ui.ok();
  EXPECT_EQ(askPartNumber(), "");
  const std::string full(CLSF_BCL_PART_NUMBER_MAX, 'P');
  ui.text(full);
  EXPECT_EQ(askPartNumber(), full);
  EXPECT_TRUE(ui.messages().empty());

  // One character over the limit is refused with a message and the prompt comes back. The result
  // is the second answer, not a shortened first one.
  ui.text(full + "Q").text("SHORT");
  EXPECT_EQ(askPartNumber(), "SHORT");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, Lines{"The BCL part number can have at most 55 characters."});
}

TEST_F(ClsfHeader, PassStatusShowsTheMessageOfItsCode) {
  // Code 2 ignores the value, code 3 puts it in as a count, and codes 1 and 7 both give the
  // overflow text, with a negative value printed as it is.
  const struct {
    int code;
    int value;
    Lines lines;
  } cases[] = {
      {2, 9, {"No Passes Generated"}},
      {3, 4, {"4 Warnings Generated"}},
      {1, 12, {"File Overflow - Pun 12"}},
      {7, -1, {"File Overflow - Pun -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t before = ui.messages().size();
    const int signals = host::legacy::signals();
    const int result[2] = {c.code, 0};
    clsf_report_pass_status(result, &c.value);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().lines, c.lines);
    EXPECT_EQ(host::legacy::signals(), signals + 1);
  }
}

TEST_F(ClsfHeader, PassStatusIsSilentWhenNonInteractive) {
  acom().non_interactive = 1;
  // Code 3 would give "5 Warnings Generated" in an interactive session, so the silence comes from
  // the flag alone.
  const int result[1] = {3};
  const int value = 5;
  clsf_report_pass_status(result, &value);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(host::legacy::signals(), 0);
}

}  // namespace
