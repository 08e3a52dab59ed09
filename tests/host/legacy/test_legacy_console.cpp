// The legacy menus in the console, as a new user works them: the menu
// rendered with its numbers, answered by number, and a value entry that
// refuses what its field cannot hold and asks again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/legacy/menus.hpp"
#include "host/toolkit/console_driver.hpp"
#include "legacy/counted_text.hpp"
#include "legacy_fixture.hpp"

namespace {

using legacy_test::msg;
using ::testing::HasSubstr;

class LegacyConsole : public legacy_test::LegacyTest {
 protected:
  // Loads the typed lines and makes a console over the string streams the context's driver. Call
  // it before the menu, which reads its answers from that script.
  void use(const std::string& script) {
    in_.str(script);
    console_ = std::make_unique<host::ConsoleDriver>(in_, out_, false);
    ctx().setDriver(*console_);
  }
  void TearDown() override {
    // The scripted driver goes back in before the base class tears down and before console_ is
    // destroyed with the fixture.
    ctx().setDriver(ui);
    LegacyTest::TearDown();
  }
  std::string output() const { return out_.str(); }

 private:
  // Both streams stand before the console that works on them. Members are destroyed in reverse
  // order, so the streams outlive it.
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<host::ConsoleDriver> console_;
};

TEST_F(LegacyConsole, MenuRenderedWithNumbersAndAnsweredByNumber) {
  use("3\n");
  const C_MSG_PTR title = msg("Avoidance*Choose Point*Omit All");
  const C_LIST list = host::legacy::list_of("From*Start*Return*Gohome*");
  // Entry 9 lies outside the four in the list, so the last row reads Default: none. The 2 bit in
  // the flags makes Omit All appear as the alternate action.
  const int default_entry = 9, flags = 0x8002;
  int answer = 0;
  gt101(&title, &list, &default_entry, &flags, &answer);
  // Entries answer from 5, so the third one gives 5 + 3 - 1 = 7.
  EXPECT_EQ(answer, 7);
  EXPECT_THAT(output(), HasSubstr("=== Avoidance ===  (Choose Point)  help: gt101  flags: 0x8002\n"
                                  "  @0  1)  From  [button]\n  @1  2)  Start  [button]\n  @2  3)  Return  [button]\n"
                                  "  @3  4)  Gohome  [button]\n  @4  alt)  Omit All  [button]\n  @5  Default: none\n"));
}

TEST_F(LegacyConsole, RefusedNumbersAskTheEntryAgain) {
  // The first two lines are refused and the console asks again, so the third can still set 12
  // before ok closes the entry.
  use("set Count abc\nset Count 99999999999\nset Count 12\nok\n");
  const C_MSG_PTR title = msg("Repeat");
  const C_LIST labels = host::legacy::list_of("Count*");
  const int flags = 0;
  int values[1] = {1};
  int answer = 0;
  gt116(&title, &labels, &flags, &answer, values);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(values[0], 12);
  EXPECT_THAT(output(), HasSubstr("!! \"abc\" is not an integer for \"Count\""));
  EXPECT_THAT(output(), HasSubstr("!! \"99999999999\" is out of range for \"Count\""));
}

TEST_F(LegacyConsole, EndOfInputCancelsAndKeepsTheValuesShown) {
  // The script ends without a closing word. That counts as Cancel, answer 2, yet the 4 already
  // typed is written to the caller.
  use("set Depth 4\n");
  const C_MSG_PTR title = msg("Depth");
  const C_LIST labels = host::legacy::list_of("Depth*");
  const int flags = 0;
  double depth = 1;
  int answer = 0;
  gt118(&title, &labels, &flags, &answer, &depth);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(depth, 4.0);
}

}  // namespace
