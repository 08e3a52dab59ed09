// Small helpers shared by the classic toolkit dialogs of the operation
// dialogs and by other libraries: the unit-conflict prompt of a library
// entry, two toolkit callbacks, the check-and-split of a file name and the
// file dialog for geometry interface files.
//
// Answers follow the legacy convention of these dialogs: -3 Cancel, -4 Back.
#pragma once

#include <cstddef>
#include <string>

#include "host/legacy/files.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/items.hpp"

// Answers of the classic dialogs: Cancel and Back as their callers read them.
constexpr int CUI_ANSWER_CANCEL = -3;
constexpr int CUI_ANSWER_BACK = -4;

// The "Library Retrieval Options" prompt: 0 Auto Scale (or OK), 1 No Scale,
// -3 Cancel, -4 Back.
int cui_units_scale();

// Ends the dialog's event loop with the index of the entry that called it;
// answers 1. Attached to push buttons whose press returns to the caller.
int CUI_end_eventloop_cb(DLG_cb_data_s* dialog, void* client_data, MT_call_data_s* value);

// The record of CUI_toggle_sensitivity_cb: `count` entries, each listed entry
// sensitive exactly when the new value equals its listed value.
struct CUI_toggle_sensitivity_s {
  int count = 0;
  const int* indexes = nullptr;
  const int* values = nullptr;
};
// Value-changed callback over a CUI_toggle_sensitivity_s; answers 0.
int CUI_toggle_sensitivity_cb(DLG_cb_data_s* dialog, void* record, MT_call_data_s* value);

// Checks the name (fm1800, fm1500) and splits it into directory and file name
// (fm1861) without the extension of the type `mode` (fm1831). The first
// failing check stops with its status; on success the status is 0 and the
// answer is the file name's length (0 on failure). A null name: status -1.
int CUI_split_file_spec(FSPEC* path_name, FSPEC* directory, FSPEC* name, int* mode, int* status);

// The file-name part of a pattern file name (split as CUI_split_file_spec
// does with mode 2); false when the name is longer than `max_chars` or
// cannot be split.
bool CUI_pattern_file_name_part(const std::string& name, std::size_t max_chars, std::string* part);
// The pattern file box ("Pattern File"), starting at `*path`, until a name
// that can be split is chosen (a name that cannot is refused in an error box
// titled `error_title`, and the box shows again) or the box is left. Answers
// true with `*path` and its file-name `*part` set; false, changing nothing,
// when the box was left. Names are at most `max_chars` long.
bool CUI_choose_pattern_file(std::string* path, std::size_t max_chars, const char* error_title, std::string* part);

// The "Geometry Interface" file dialog: the caller's cue, the name shown at
// first taken from `path_name`. `mode` (less 100 from 100 on) says how a chosen
// name is judged: 2 an existing file that can be read, 3 a file that can be
// written, 4 and 5 a file to write that asks what to do when it exists (5
// also offers Append To It), others a usable name. `kind` 2126 shows the box
// of geometry to read. Answers 2 when the user left the box, 3 for a name
// accepted, 6 Replace It, 7 Append To It; the name is copied into `path_name` only
// when accepted.
void cui_extverify_read(const C_MSG_PTR* cue, const int* mode, const int* kind, C_MSG_PTR* path_name, int* answer);
