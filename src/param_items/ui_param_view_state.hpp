// Save View (item 4071): stores the work part's current layout, and on
// request its layer settings, under a name the user gives, and remembers the
// name in the edited object. The item proposes a free name, checks the
// typed one against the naming rules of layouts, never replaces a canned
// layout and asks before replacing another.
#pragma once

#include <string>

#include "framework/ui_cstd.hpp"

namespace ZQS {
class PARAM;
}

inline constexpr int UI_PARAM_kSaveViewItem = 4071;
// Layout names: at most this many characters; the text field holds 132.
inline constexpr int UI_PARAM_kLayoutNameMax = 30;
inline constexpr int UI_PARAM_kLayoutNameSize = 133;

struct UI_PARAM_view_state_s {
  std::string name;     // the layout name shown, at most 132 characters
  int save_layers = 1;  // "Save Layer Settings"
  int button = -1;      // toolkit index of "Save Layout/Layer"
};

// The name the item shows for the object: its saved layout's name, else
// "<object>_LAY<n>" with the first n whose layout the part does not hold
// (the object's name cut so that the proposal keeps within 30 characters).
std::string UI_PARAM_propose_layout_name(const ZQS::PARAM& object);

// The warning of a name-check result under "Layout Name"; empty for a valid
// name. A result the check does not know is an internal error.
std::string UI_PARAM_layout_name_message(int result);

void* UI_PARAM__cre_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_view_state(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
