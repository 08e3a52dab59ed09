// Message boxes driven by the toolkit's three-button record, and the
// message-list dialog: what the user saw, the answers of the record, and the
// records the toolkit refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace message_box_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MessageBoxTest : public host::testing::HostTest {};

TEST_F(MessageBoxTest, TheDefaultOptionsShowOneOkButtonAnsweringMinusTwo) {
  const MT_BUTTONS_t options = mtMsgBoxDefaultOptions();
  EXPECT_TRUE(options.button[0].shown);
  EXPECT_FALSE(options.button[1].shown);
  EXPECT_FALSE(options.button[2].shown);
  EXPECT_EQ(MT_message_box(MT_MESSAGE_INFORMATION, "Unadoptable Objects",
                           {"The following items have no exposed parameters:", "FLOOR_FINISH"}, options),
            MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Information);
  EXPECT_THAT(ui.messages()[0].buttons, ElementsAre("OK"));
  EXPECT_EQ(ui.messages()[0].visible_rows, 0);
}

// Each button chosen answers what the record gives it; buttons left out do
// not show, and buttons without a label show the default text.
TEST_F(MessageBoxTest, TheChosenButtonAnswersWhatTheRecordGivesIt) {
  MT_BUTTONS_t mixed = MT_buttons({0, 1, 2});
  mixed.button[0].label = "Generate remaining";
  mixed.button[1] = {true, "Overwrite all", -5};
  const MT_BUTTONS_t first_and_third = MT_buttons({0, 2});
  MT_BUTTONS_t prefixed = MT_buttons({0, 1});
  prefixed.button[0].label = "YES";
  prefixed.button[1].label = "##12NO";
  struct Case {
    const char* choice;
    const MT_BUTTONS_t* record;
    int answer;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Generate remaining", &mixed, -2, {"Generate remaining", "Overwrite all", "Cancel"}},
      {"Overwrite all", &mixed, -5, {"Generate remaining", "Overwrite all", "Cancel"}},
      {"Cancel", &mixed, -3, {"Generate remaining", "Overwrite all", "Cancel"}},
      {"OK", &first_and_third, -2, {"OK", "Cancel"}},
      {"Cancel", &first_and_third, -3, {"OK", "Cancel"}},  // the third button keeps its answer
      {"NO", &prefixed, -4, {"YES", "NO"}},  // a label's "##NN" prefix is not shown
  };
  for (const Case& c : cases) {
    ui.answer(c.choice);
    EXPECT_EQ(MT_message_box(MT_MESSAGE_WARNING, "Tool Path Overwrite", {"locked"}, *c.record), c.answer) << c.choice;
    EXPECT_EQ(ui.messages().back().buttons, c.shown) << c.choice;
    EXPECT_EQ(ui.messages().back().answer, c.answer) << c.choice;
  }
}

TEST_F(MessageBoxTest, TheListFormShowsEveryLineAndItsVisibleRows) {
  std::vector<std::string> lines{"Instance operations are only allowed in same group."};
  for (int i = 0; i < 12; ++i) lines.push_back("OP_" + std::to_string(i));
  ui.answer("Cancel");
  EXPECT_EQ(MT_message_list_dialog("Paste Instance", lines, MT_MESSAGE_INFORMATION, MT_buttons({0, 2}), 10),
            -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  const host::MessageRecord& record = ui.messages()[0];
  EXPECT_EQ(record.title, "Paste Instance");
  EXPECT_EQ(record.lines, lines);
  EXPECT_EQ(record.visible_rows, 10);
  EXPECT_THAT(ui.transcript().lines.front(), HasSubstr("\"Paste Instance\" (list: 13 lines, 10 rows):"));
  // Lines handed over (a long list is not copied) show the same way.
  std::vector<std::string> given = lines;
  ui.answer("OK");
  EXPECT_EQ(MT_message_list_dialog("Paste Instance", std::move(given), MT_MESSAGE_INFORMATION, MT_buttons({0, 2}), 4),
            -2);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].lines, lines);
  EXPECT_EQ(ui.messages()[1].visible_rows, 4);
}

TEST_F(MessageBoxTest, BadRecordsTypesAndRowCountsAreRefusedBeforeAnythingShows) {
  const MT_BUTTONS_t none{};
  EXPECT_THROW(MT_message_box(MT_MESSAGE_ERROR, "E", {"x"}, none), host::UsageError);
  EXPECT_THROW(MT_message_box(3, "E", {"x"}, mtMsgBoxDefaultOptions()), host::UsageError);
  EXPECT_THROW(MT_message_box(-1, "E", {"x"}, mtMsgBoxDefaultOptions()), host::UsageError);
  EXPECT_THROW(MT_message_list_dialog("E", {"x"}, MT_MESSAGE_ERROR, mtMsgBoxDefaultOptions(), 0), host::UsageError);
  EXPECT_THROW(MT_buttons({3}), host::UsageError);
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace message_box_test
