// Messages the user may switch off: shown until the user ticks "do not show
// this message again", then answered at once without being shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks messages that a user can switch off by key. Answers are queued on the scripted ui first,
// MT_user_controlled_message takes one for each message it really shows, and a key that is
// switched off returns MT_USER_MESSAGE_NOT_SHOWN without using an answer. The tests follow that
// state through the scripted driver and the console driver, and check that malformed requests
// leave no trace.
constexpr const char* kKey = "Manufacturing_Create_Tool_No_Tools";

int no_tools() {
  return MT_user_controlled_message(kKey, MT_MESSAGE_INFORMATION, "Template Part",
                                    "Template file does not contain any tool templates.");
}

using UserMessageTest = HostTest;

TEST_F(UserMessageTest, ShownUntilTheUserSwitchesItOff) {
  // Two answers for three calls: the first is plain, the second also ticks the switch, and the
  // third call needs none.
  ui.answer("OK").suppress();
  EXPECT_EQ(no_tools(), MT_ANSWER_OK) << "answered without switching it off";
  EXPECT_EQ(no_tools(), MT_ANSWER_OK) << "switched off with this answer";
  EXPECT_TRUE(host::user_message_switched_off(kKey));
  EXPECT_EQ(no_tools(), MT_USER_MESSAGE_NOT_SHOWN) << "not shown again";

  ASSERT_EQ(ui.messages().size(), 2u);
  const auto& first = ui.messages()[0];
  EXPECT_EQ(first.title, "Template Part");
  EXPECT_THAT(first.lines, ElementsAre("Template file does not contain any tool templates."));
  EXPECT_EQ(first.suppress_key, kKey);
  EXPECT_FALSE(first.switched_off);
  EXPECT_TRUE(ui.messages()[1].switched_off);

  // Lifts the switch for this key, so the next call is displayed again and needs an answer of its
  // own.
  host::switch_user_message_on(kKey);
  ui.answer("OK");
  EXPECT_EQ(no_tools(), MT_ANSWER_OK) << "shown again once switched on";
}

TEST_F(UserMessageTest, SwitchedOffWithAnyButtonAndKeptPerKey) {
  MT_BUTTONS_t yes_no = MT_buttons({0, 1});
  // Relabelling changes only the text: the first button still answers MT_ANSWER_OK and the second
  // MT_ANSWER_CANCEL, so "No" below gives MT_ANSWER_CANCEL.
  yes_no.button[0].label = "Yes";
  yes_no.button[1].label = "No";
  auto ask = [&](const char* key) {
    return MT_user_controlled_message(key, MT_MESSAGE_WARNING, "Tool Path generate",
                                      "Warnings have been produced during tool path generation.\n"
                                      "Do you want to see these now?",
                                      &yes_no);
  };
  // "No" goes to the first call and "Yes" to the third. The second call is suppressed and takes
  // nothing from the queue, hence two recorded messages for three calls.
  ui.suppress("No").answer("Yes");
  EXPECT_EQ(ask("Manufacturing_ToolPath_Generate"), MT_ANSWER_CANCEL);
  EXPECT_EQ(ask("Manufacturing_ToolPath_Generate"), MT_USER_MESSAGE_NOT_SHOWN);
  EXPECT_EQ(ask("Manufacturing_Output_OverwriteFile"), MT_ANSWER_OK) << "another key is still shown";
  EXPECT_EQ(ui.messages().size(), 2u);
}

TEST_F(UserMessageTest, BadRequestsAreRefusedAndShowNothing) {
  MT_BUTTONS_t none;
  struct Case {
    const char* what;
    // Each request is wrapped in a function, so that it runs, and throws, inside EXPECT_THROW and
    // not while the table is built.
    std::function<int()> call;
  } cases[] = {
      {"no key", [] { return MT_user_controlled_message(nullptr, 2, "T", "text"); }},
      {"empty key", [] { return MT_user_controlled_message("", 2, "T", "text"); }},
      {"unknown type", [] { return MT_user_controlled_message("K", 5, "T", "text"); }},
      {"no button", [&] { return MT_user_controlled_message("K", 2, "T", "text", &none); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.call(), host::UsageError) << c.what;
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_FALSE(host::user_message_switched_off("K"));

  // A plain message box cannot be switched off.
  ui.suppress();
  EXPECT_THROW(mtInformationDialog("Create Tool", {"text"}), host::UsageError);
}

TEST_F(UserMessageTest, ConsoleOffersTheSwitchEvenWithOneButton) {
  // One line of input is enough: it picks the only button and ticks the switch, and the second
  // call returns without reading.
  std::istringstream in("suppress\n");
  std::ostringstream out;
  host::ConsoleDriver console(in, out, true);
  ctx().setDriver(console);
  const int first = no_tools();
  const int second = no_tools();
  // The console driver is a local object, so the context must be given the scripted driver back
  // before it goes out of scope.
  ctx().setDriver(ui);
  EXPECT_EQ(first, MT_ANSWER_OK);
  EXPECT_EQ(second, MT_USER_MESSAGE_NOT_SHOWN);
  EXPECT_THAT(out.str(), HasSubstr("[ ] Do not show this message again"));
  EXPECT_THAT(out.str(), HasSubstr("--> OK (not shown again)"));
}

}  // namespace
