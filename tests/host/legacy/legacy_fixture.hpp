// Shared fixture of the legacy-layer tests: a host context with a scripted
// driver, and after each test the help stack must be empty (every menu pops
// what it pushed on every way out).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A counted text made and read directly (cut at its buffer; an invalid
// length reads as nothing).
inline C_MSG_PTR msg(const std::string& text) {
  C_MSG_PTR out;
  out.length = static_cast<std::int32_t>(std::min(text.size(), static_cast<std::size_t>(C_MSG_CHARS)));
  std::memcpy(out.text, text.data(), static_cast<std::size_t>(out.length));
  return out;
}
inline std::string str(const C_MSG_PTR& text) {
  if (text.length < 0 || text.length > C_MSG_CHARS) return {};
  return std::string(text.text, static_cast<std::size_t>(text.length));
}

}  // namespace legacy_test
