// The custom data group of the boundary dialogs (Create Boundary, Boundary
// Geometry, Edit Boundary, Edit Member and the radial boundary dialogs): its
// heading, and the Tolerances toggle with the two values it switches on and
// off ("Intol" and "Outtol"; the radial dialogs' "Right" and "Left").
#pragma once

#include <string>

#include "framework/ui_cam_items.hpp"
#include "host/toolkit/dialog.hpp"

// The heading of the group: while it is closed a button that opens it
// (`open_fn` with `client` when pressed), once open a label. Answers its
// index.
int UI_BND_add_custom_heading(UI_CAM_item_builder& items, const char* heading, bool open, MT_callback_fn open_fn,
                              void* client);

// The labels of the two tolerance values.
struct UI_BND_tolerance_labels_s {
  const char* first;
  const char* second;
};
inline constexpr UI_BND_tolerance_labels_s UI_BND_kInOutTolerances{"Intol", "Outtol"};
inline constexpr UI_BND_tolerance_labels_s UI_BND_kRightLeftTolerances{"##59Right", "##61Left"};

// Toolkit indexes of the Tolerances toggle and its two values; 0 for rows a
// dialog does not show (the selection always holds index 0).
struct UI_BND_tolerance_rows_s {
  int toggle = 0, first = 0, second = 0;
};

// Appends the "Tolerances" toggle bound to `use` and the two value fields
// bound to `first` and `second`, sensitive while the toggle is on; a change
// of the toggle calls `toggled` with `client`.
UI_BND_tolerance_rows_s UI_BND_add_tolerance_rows(UI_CAM_item_builder& items, const UI_BND_tolerance_labels_s& labels,
                                                  int* use, std::string* first, std::string* second,
                                                  MT_callback_fn toggled, void* client);

// A value field of the group read back: a field left showing `shown` as the
// dialogs show it (platform::real_text, ten significant digits) keeps that
// number exactly, so an untouched field does not round what it showed;
// anything else is read as typed. False (with the reason in `problem`) when
// that is not a number.
bool UI_BND_read_value(const std::string& typed, double shown, double& value, std::string& problem);

// The two values follow the toggle: sensitive while it is `on`. Nothing
// without a dialog; absent rows are passed over.
void UI_BND_sense_tolerance_rows(MT_dialog_s* dialog, const UI_BND_tolerance_rows_s& rows, bool on);
