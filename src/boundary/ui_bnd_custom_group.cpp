/*
 * Builds the heading and tolerance rows of a boundary dialog and reads typed values back. The rows
 * point at the caller's own variables, so these must live as long as the items do. The indexes
 * handed back when the rows are added are what later switches the two fields on and off.
 */
#include "boundary/ui_bnd_custom_group.hpp"

#include "platform/text.hpp"
#include "platform/typed_input.hpp"

int UI_BND_add_custom_heading(UI_CAM_item_builder& items, const char* heading, bool open, MT_callback_fn open_fn,
                              void* client) {
  if (!open) return items.button(heading, open_fn, client);
  items.add(MT_KIND_LABEL, heading);
  return items.last();
}

UI_BND_tolerance_rows_s UI_BND_add_tolerance_rows(UI_CAM_item_builder& items, const UI_BND_tolerance_labels_s& labels,
                                                  int* use, std::string* first, std::string* second,
                                                  MT_callback_fn toggled, void* client) {
  UI_BND_tolerance_rows_s rows;
  MT_item_s& toggle = items.add(MT_KIND_TOGGLE, "Tolerances");
  toggle.int_value = use;
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, toggled, client);
  // The index is taken before the next row is added, since `last` answers for the latest item
  // only.
  rows.toggle = items.last();
  const bool on = *use != 0;
  const struct {
    const char* label;
    std::string* value;
    int* index;
  } values[] = {{labels.first, first, &rows.first}, {labels.second, second, &rows.second}};
  for (const auto& v : values) {
    MT_item_s& text = items.add(MT_KIND_TEXT, v.label);
    text.text_value = v.value;
    text.sensitive = on;
    *v.index = items.last();
  }
  return rows;
}

void UI_BND_sense_tolerance_rows(MT_dialog_s* dialog, const UI_BND_tolerance_rows_s& rows, bool on) {
  if (!dialog) return;
  // Index 0 marks a row that was not added.
  for (const int index : {rows.first, rows.second})
    if (index) mtChangeItemSensitivity(dialog, index, on);
}

bool UI_BND_read_value(const std::string& typed, double shown, double& value, std::string& problem) {
  // With 1/3 shown as 0.3333333333, unchanged text gives back 1/3 itself and not the ten-digit
  // number.
  if (typed == platform::real_text(shown)) {
    value = shown;
    return true;
  }
  return platform::read_typed_real(typed, value, problem);
}
