// Texts of the point-to-point cycle menus: filled formats, translated
// words, fixed-width item lists and the menu answers they share.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/legacy/text.hpp"

namespace p2p_menu {

// Legacy menu answers.
inline constexpr int kBack = 1;
inline constexpr int kCancel = 2;
inline constexpr int kOk = 3;
inline constexpr int kAlternate = 4;
// A value entry accepted with a changed field.
inline constexpr int kEntered = 5;
inline constexpr int kFirstEntry = 5;  // 4 + k: entry k

// Width of an item of the cycle menus' lists.
inline constexpr int kItemWidth = 37;

// A format filled with its arguments in order: each "%C", "%I" or "%.4F"
// (and "%W.PC") takes the next argument as it stands; "%W.PC" leaves the text
// in a field of W characters, blank-filled after it, and keeps at most P
// ("Dwell %10.10C- ..." lines up with "Dwell           - ..."); a number
// with a width right-aligns. Arguments are never read as formats.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args);
// A number as "%.4F" writes it.
std::string real4(double value);
// A word as the menus show it: translated, its "##nn" mnemonic dropped.
std::string word(std::string_view text);

C_MSG_PTR counted(std::string_view text);
std::string text_of(const C_MSG_PTR* text);  // empty when it cannot be read

// The fixed-width item list of a menu.
class ItemList {
 public:
  explicit ItemList(int slots = 0);           // `slots` blank items
  void set(int slot, std::string_view text);  // slot from 1, cut at the width
  void set_count(int count) { list_.count = count; }
  const C_LIST* get() const { return &list_; }

 private:
  C_LIST list_{};
};

// The current parameter set of pt2ptt as an index (0 to 4); -1 when outside 1 to 5.
int current_set_index();

}  // namespace p2p_menu
