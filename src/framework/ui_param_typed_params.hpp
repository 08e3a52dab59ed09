// Typed parameters (of user-defined events and of drilling cycles) as
// entries of a parameter dialog: one record per parameter holds what its
// entries show and edit, the entries are built from it, and it is written
// back into the parameters. Type letters: 'b' toggle, 'd' real, 'i' integer,
// 'o' option menu, 's' text, 'p' point and 'v' vector (a label and a row
// "Select", "Display"); any other letter has no entry. A parameter with a
// status gets a toggle "<name> Status" before its value, which is sensitive
// exactly while the toggle is on.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/events.hpp"

// Texts and option texts are held in 133-character buffers, status labels
// in 140-character ones (each with its end).
inline constexpr std::size_t UI_PARAM_kTypedTextSize = 133;
inline constexpr std::size_t UI_PARAM_kTypedStatusLabelSize = 140;

struct UI_PARAM_typed_param_s {
  int param = 0;  // the parameter's index
  char type = 0;
  bool optional = false;  // has a status
  int status = 0;
  int toggle = 0;  // 'b'
  int integer = 0;  // 'i'
  double real = 0.0;  // 'd'
  std::string text;  // 's'
  std::vector<std::string> options;  // 'o'
  int option = 0;
  int option_shown = 0;         // the option shown at the build
  bool option_matched = false;  // the parameter's text is one of the options
  unsigned char pick_requested = 0;  // 'p', 'v': the user pressed Select
  unsigned tag = 0;
};

// A text as a fixed buffer of that size would hold it: cut, never beyond.
std::string UI_PARAM_typed_cut(const std::string& text, std::size_t size = UI_PARAM_kTypedTextSize);

// The record of parameter k as it is now. An option text that is none of
// the options shows the first option.
UI_PARAM_typed_param_s UI_PARAM_typed_param_record(const ZQS::PATH_ude& params, int k);

// The entries of one parameter from `index` on, bound to the record (which
// must stay where it is while the dialog is up); answers the index after them.
// The status toggle's label is cut to a buffer of `status_label_size`.
int UI_PARAM_build_typed_param(MT_item_s* entries, int item_id, const ZQS::PATH_ude_param_s& param,
                               UI_PARAM_typed_param_s& record, int index,
                               std::size_t status_label_size = UI_PARAM_kTypedStatusLabelSize);

// Writes the record back: its status when it has one, and its value, each
// only when it differs from what the parameter holds (an unchanged OK
// writes nothing). An option's text is written only when it was one of the
// options or the user chose another, so that an unknown text stays unless
// the user changes it.
void UI_PARAM_store_typed_param(ZQS::PATH_ude& params, const UI_PARAM_typed_param_s& record);

// Picks the point or direction of the first record whose Select was pressed
// and sets a picked one into the parameter at once; answers whether there
// was such a record.
bool UI_PARAM_pick_typed_param(ZQS::PATH_ude& params, std::vector<UI_PARAM_typed_param_s>& records);
