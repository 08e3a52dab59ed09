// The help context of a legacy menu: its name pushed as a counted text while
// the menu runs, popped on every way out.
#pragma once

#include <string_view>

#include "framework/ui_ccsh.hpp"
#include "host/legacy/text.hpp"
#include "platform/counted_text.hpp"

class UI_LEGACY_help_context {
 public:
  // `name` is pushed as given, blanks included (some records are padded).
  explicit UI_LEGACY_help_context(std::string_view name)
      : name_(platform::counted(name)), guard_(reinterpret_cast<const int*>(&name_)) {}

 private:
  C_MSG_PTR name_;  // the length word followed by the characters
  UI_CCSH_legacy_help_guard guard_;
};
