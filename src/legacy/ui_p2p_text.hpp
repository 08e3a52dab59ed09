// Texts of the point-to-point menus: the legacy menus' shared texts and
// answers, the width of the cycle menus' items and the current parameter set.
#pragma once

#include "legacy/ui_legacy_text.hpp"

namespace p2p_menu {

using namespace legacy_menu;

// Width of an item of the cycle menus' lists.
inline constexpr int kItemWidth = 37;

// An item list of the cycle menus' width.
class ItemList : public legacy_menu::ItemList {
 public:
  explicit ItemList(int slots = 0) : legacy_menu::ItemList(kItemWidth, slots) {}
};

// The current parameter set of pt2ptt as an index (0 to 4); -1 when outside 1 to 5.
int current_set_index();

}  // namespace p2p_menu
