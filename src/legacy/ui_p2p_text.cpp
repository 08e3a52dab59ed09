/*
 * Converts pt2ptt's one-based set number to a zero-based index, checking its range first.
 */
#include "legacy/ui_p2p_text.hpp"

#include "host/legacy/common_blocks.hpp"

namespace p2p_menu {

int current_set_index() {
  const int set = pt2ptt().current_set;
  return set >= 1 && set <= PT2PT_SETS ? set - 1 : -1;
}

}  // namespace p2p_menu
