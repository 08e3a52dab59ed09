// The feed items of parameter dialogs: Feed (4000) opens the feeds and
// speeds dialog of the edited object; Feed Side Cut (4043) edits the feed of
// side cuts with its unit.
#pragma once

#include "param_items/ui_param_item_ops.hpp"

// The item operations of a feed item; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_feed_item(int item_id);

// The item data of Feed Side Cut: the feed value's rate and unit (0 none,
// 1 per minute, 2 per revolution, the option index of its menu).
struct UI_PARAM_feed_side_cut_s {
  double value;
  int unit;
  int stored_unit;            // the unit read, kept when it is none of the options
  unsigned char substituted;  // the stored unit is none of the options: "None" is shown
};
