// Inside the boundary dialogs: the rules Edit Boundary and the Boundary
// Geometry dialog share (custom data checks and their messages) and those
// of Edit Boundary that tests pin (titles, labels, the permanent name, the
// plane tolerance).
#pragma once

#include <string>

#include "boundary/cui_bndml_create.hpp"

// Entity type of the part's permanent boundaries.
inline constexpr int CUI_BNDML_kPermanentType = 14;

// The custom data as typed: use toggles, the texts of the values, the feed
// unit, and the texts the values were shown with (a value left as shown
// keeps its stored number).
struct CUI_BNDML_custom_text_s {
  int use_tolerances = 0, use_stock = 0, use_feed = 0, use_blank = 0;
  std::string intol, outtol, stock, feed, blank;
  int feed_unit = 0;
  std::string shown_intol, shown_outtol, shown_stock, shown_feed, shown_blank;
};
// Checks the typed values for a boundary of the kind and stores them in
// `data` (all or nothing): 0, or the first failure's code (2-11).
int cui_bndml_check_custom_data(const CUI_BNDML_custom_text_s& text, int kind, APP_BND* data);
// The message of a check's code ("" for another code).
const char* cui_bndml_custom_data_message(int code);

const char* cui_bndml_edit_title(int kind, int code);
// The second button of the row: "Remove" or "Reselect".
const char* cui_bndml_remove_label(int kind, int code);
// The number of the next permanent boundary's default name "B<n>".
int cui_bndml_next_permanent_number();
// Whether two planes agree within 1e-8 in every number.
bool cui_bndml_plane_unchanged(const double origin_a[3], const double matrix_a[9], const double origin_b[3],
                               const double matrix_b[9]);
