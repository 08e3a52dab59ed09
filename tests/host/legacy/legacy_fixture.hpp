// Shared fixture of the legacy-layer tests: a host context with a scripted
// driver, and after each test the help stack must be empty (every menu pops
// what it pushed on every way out).
#pragma once

#include <string>

#include "host/legacy/text.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"

namespace legacy_test {

class LegacyTest : public host::testing::HostTest {
 protected:
  void TearDown() override { EXPECT_TRUE(host::help_stack().empty()) << "a menu left its help context pushed"; }

  const host::DialogRecord& lastDialog() {
    EXPECT_FALSE(ui.dialogs().empty());
    return ui.dialogs().back();
  }
};

inline C_MSG_PTR msg(const std::string& text) { return host::legacy::counted(text); }
inline std::string str(const C_MSG_PTR& text) {
  std::string out;
  host::legacy::read_counted(&text, out);
  return out;
}

}  // namespace legacy_test
