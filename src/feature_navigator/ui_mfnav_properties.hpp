// The feature navigator's properties dialogs and the details panel's
// attribute-list store: "Machining Feature Navigator Properties" (one
// column page per view), "Details Panel Properties" (the panel's attribute
// rows) and "Column Headers" under the registry key of each feature type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/nav/column_page.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS::CamUI {
class MfNavDetailsPanel;
}

// "Machining Feature Navigator Properties": the columns of "Feature View",
// "Group View" and, with the multiple-parts status 2, "CAM Assembly View";
// the undo button is locked while it runs.
void UI_MFNAV_properties();
// "Details Panel Properties" (or "Details Panel Properties - <text>", cut
// to 132 characters): which attributes the details panel shows and in
// which order; run until OK or Cancel.
void UI_MFNAV_details_properties(const char* text);
// Writes the details panel's attribute list under its feature type;
// nothing without a navigator, a panel, a feature type or an entry.
void UI_MFNAV_details_save_columns();
// Replaces the panel's attribute list with the one stored for its feature
// type (emptied when the read fails); nothing without a feature type.
void UI_MFNAV_details_load_columns(ZQS::CamUI::MfNavDetailsPanel* panel);

// The four page-driving entries of a column-properties dialog, appended in
// this order: start (the page set's start, then marked started), Apply
// (its apply once started), OK (apply, then close, once started) and Cancel
// (close once started). The page set must outlive the dialog's run.
void UI_MFNAV_add_page_driving_entries(std::vector<MT_item_s>& items, NAV_page_data_s* pages);
// The attributes every column-page dialog of the navigator runs with: the
// toolkit's defaults and the standard flag.
MT_dialog_attrs_s UI_MFNAV_column_page_attributes();
// Locks the undo button for a scope and unlocks it at the end only when it
// locked it (a lock found before stays).
class UI_MFNAV_undo_lock {
 public:
  UI_MFNAV_undo_lock();
  ~UI_MFNAV_undo_lock();
  UI_MFNAV_undo_lock(const UI_MFNAV_undo_lock&) = delete;
  UI_MFNAV_undo_lock& operator=(const UI_MFNAV_undo_lock&) = delete;

 private:
  bool locked_;
};

// One entry of "Column Headers": a title (none for an entry without a
// comma), shown or not, a width.
struct UI_MFNAV_column_header_s {
  std::string title;
  bool has_title = true;
  bool shown = false;
  int width = 0;
};
// The value of the entries: "%T,%T,%d" each (title, "On"/"Off", width),
// joined by ':'; a ':', ',' or '\' of a title is written with a '\' before it.
std::string UI_MFNAV_format_column_headers(const std::vector<UI_MFNAV_column_header_s>& entries);
// The entries of a value (the old form without escapes reads as it stands):
// split at every ':' not escaped; an empty piece is passed over; the title
// before the first ',', shown exactly when the text up to the second ',' is
// "On", the width after it (a width that is no number, negative or beyond
// the int range gives 90). A piece with one ',' is dropped and logged; one
// without a ',' is an entry without title.
std::vector<UI_MFNAV_column_header_s> UI_MFNAV_parse_column_headers(std::string_view value);
// The registry key of a feature type's attribute list.
std::string UI_MFNAV_details_key(const std::string& feature_type);
