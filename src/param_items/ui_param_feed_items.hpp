// The feed items of parameter dialogs: Feed (4000) opens the feeds and
// speeds dialog of the edited object.
#pragma once

#include "param_items/ui_param_item_ops.hpp"

// The item operations of a feed item; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_feed_item(int item_id);
