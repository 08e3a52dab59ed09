// Shared fixture of the point-to-point cycle menus' tests: a legacy test
// with set 2 current, and helpers to read what the menus showed.
#pragma once

#include <string>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace p2p_test {

using legacy_test::msg;
using legacy_test::str;
using Lines = std::vector<std::string>;

class P2PTest : public legacy_test::LegacyTest {
 protected:
  P2PTest() { pt2ptt().current_set = 2; }

  // Buttons and labels a dialog showed (a menu's items, its alternate action
  // and its default).
  static Lines items(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON || e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }
  // The first line of every message shown, in order.
  Lines messageLines() const {
    Lines out;
    for (const auto& m : ui.messages()) {
      std::string all;
      for (const auto& line : m.lines) all += (all.empty() ? "" : "|") + line;
      out.push_back(all);
    }
    return out;
  }
  const host::DialogRecord& dialog(std::size_t i) const { return ui.dialogs().at(i); }
};

}  // namespace p2p_test
