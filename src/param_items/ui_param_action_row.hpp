// The Edit / Select / Display row of the items that hold picked geometry:
// Select reads "Reselect" while something is held, and each button is
// greyed on its own.
#pragma once

#include "host/toolkit/dialog.hpp"

// The row's buttons by position.
enum UI_PARAM_action_button : int { UI_PARAM_ACTION_EDIT = 0, UI_PARAM_ACTION_SELECT = 1, UI_PARAM_ACTION_DISPLAY = 2 };

struct UI_PARAM_action_row_state_s {
  bool reselect = false;
  bool edit = false;
  bool select = false;
  bool display = false;
};

// Makes `row` the Edit / Select / Display button box. `pressed`, when given,
// receives the position of the button pressed; `shown` runs when the row is
// created, `activated` on each press.
inline void UI_PARAM_init_action_row(MT_item_s& row, int* pressed, MT_callback_fn shown, MT_callback_fn activated,
                                     void* client) {
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Edit", "Select", "Display"};
  row.int_value = pressed;
  MT_add_callback(&row, MT_REASON_CREATED, shown, client);
  MT_add_callback(&row, MT_REASON_ACTIVATED, activated, client);
}

inline void UI_PARAM_refresh_action_row(MT_dialog_s* dialog, int row, const UI_PARAM_action_row_state_s& s) {
  const char* labels[] = {"Edit", s.reselect ? "Reselect" : "Select", "Display"};
  MT_change_option_menu_options(dialog, row, 3, labels);
  MT_set_option_sensitivity(dialog, row, UI_PARAM_ACTION_EDIT, s.edit);
  MT_set_option_sensitivity(dialog, row, UI_PARAM_ACTION_SELECT, s.select);
  MT_set_option_sensitivity(dialog, row, UI_PARAM_ACTION_DISPLAY, s.display);
}
