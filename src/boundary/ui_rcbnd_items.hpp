// Inside the radial boundary dialogs: the custom data rows they share (the
// Stepover toggle, type menu and value, the Tolerances toggle, Right and
// Left), their typed texts, sensitivities and the type menu's remembered
// values.
#pragma once

#include <string>
#include <vector>

#include "boundary/ui_rcbnd.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

// The rows' values as the fields hold them.
struct UI_RCBND_fields_s {
  int tolerance_flag = 0, stepover_flag = 0, stepover_index = 0;
  std::string right, left, value;
  int shown_index = 0;  // the type the value field shows

  void load(const UI_RCBND_values_s& v);
  UI_RCBND_typed_s typed() const;
};

// Toolkit indexes of the rows.
struct UI_RCBND_rows_s {
  int stepover = 0, type = 0, value = 0, tolerances = 0, right = 0, left = 0;
};

MT_item_s UI_RCBND_item(int kind, const char* label);
// Appends the six rows; the toggles call `toggled`, the type menu
// `type_changed`, each with `client`.
void UI_RCBND_add_rows(std::vector<MT_item_s>& items, void* client, UI_RCBND_fields_s& fields, UI_RCBND_rows_s& rows,
                       MT_callback_fn toggled, MT_callback_fn type_changed);
// Type menu and value follow the Stepover toggle, Right and Left the Tolerances toggle.
void UI_RCBND_row_sensitivities(MT_dialog_s* dialog, const UI_RCBND_rows_s& rows, const UI_RCBND_fields_s& fields);
// The type menu changed (UI_RCBND_switch_type on the field, then the label
// and the field shown).
void UI_RCBND_type_changed(MT_dialog_s* dialog, const UI_RCBND_rows_s& rows, UI_RCBND_fields_s& fields,
                           double remembered[UI_RCBND_kStepoverTypes], std::string* label, bool show,
                           const double* shown);
// The value label and value of the current type (the initialise callbacks).
void UI_RCBND_show_value(MT_dialog_s* dialog, const UI_RCBND_rows_s& rows, UI_RCBND_fields_s& fields,
                         std::string* label);
