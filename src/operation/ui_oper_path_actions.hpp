// The tool-path entries of the operation dialog class: generating, replaying
// and listing the path, and showing the in-process workpiece, which the Tool
// Path Action item (4127) and derived classes call through the class table;
// the item itself, its quick action on Apply and the diagnostics prompt.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "host/cam/chain.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"
#include "operation/ui_oper.hpp"

// The operation classes' own entries (from 120 on).
struct UI_OPER_class_entries;

// Entries of the class table (each takes the dialog instance).
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 124, void (*)(UI_CSTD_s*));                                  // generate
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 128, void (*)(UI_CSTD_s*));                                  // resulting workpiece
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 130, void (*)(UI_CSTD_s*));                                  // turning workpiece as a part
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 131, bool (*)(UI_CSTD_s*));                                  // replay pause wanted
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 132, void (*)(UI_CSTD_s*, MT_dialog_s*, MT_call_data_s*));  // after a button
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 133, void (*)(UI_CSTD_s*));                                  // replay
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 134, void (*)(UI_CSTD_s*));                                  // list
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_OPER_class_entries, 135, bool (*)(UI_CSTD_s*));                                  // has a path

// The buttons of the Tool Path Action row, by position.
enum UI_OPER_path_action_t : int {
  UI_OPER_PATH_ACTION_NONE = -1,
  UI_OPER_PATH_ACTION_GENERATE = 0,
  UI_OPER_PATH_ACTION_REPLAY = 1,
  UI_OPER_PATH_ACTION_VERIFY = 2,
  UI_OPER_PATH_ACTION_IPW = 3,
  UI_OPER_PATH_ACTION_LIST = 4,
};

// The error whose text is in the system log rather than in the code's text.
inline constexpr int UI_OPER_kSyslogErrorCode = 975001;

// The "Tool Path generate" prompt offering to show a generation's warnings,
// skipped once the user chose "OK &Always" (kept in `*always`, a flag of the
// caller's dialogs). Answers whether to show them.
bool UI_OPER_ask_to_show_diagnostics(bool* always);

// One button of a row of path actions: its label and its picture.
struct UI_OPER_action_button_s {
  const char* label;
  const char* icon;
};
// Makes `row` the icon row of path actions over `action` (the chosen
// button), its sensitivity set when it is created and `on_choice` told of a
// choice; the dialog is both callbacks' client.
void UI_OPER_build_action_row(MT_item_s& row, const UI_OPER_action_button_s* buttons, int count, int* action,
                              UI_CSTD_s* dialog, MT_callback_fn on_created, MT_callback_fn on_choice);

// What every dialog with a row of path actions (item 4127) shares: the
// row's value (the chosen action, its item data) and its toolkit index
// (UI_CSTD_kNoIndex before it is built); and whether the core's debug
// statuses want a generation to run after the event loop (the checking
// level above 0 with the motion-filter, PMRP or chain debug status set).
int* UI_OPER_action_row_value(UI_CSTD_s* dialog);
int UI_OPER_action_row_index(UI_CSTD_s* dialog);
bool UI_OPER_debug_pause_wanted();

// Removes a listing's temporary file on every way out of the listing.
class UI_OPER_TemporaryFile {
 public:
  explicit UI_OPER_TemporaryFile(std::string name) : name_(std::move(name)) {}
  ~UI_OPER_TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(name_, ignored);
  }
  UI_OPER_TemporaryFile(const UI_OPER_TemporaryFile&) = delete;
  UI_OPER_TemporaryFile& operator=(const UI_OPER_TemporaryFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Generates the edited operation's path from the dialog, once the overwrite
// confirmation agreed: the status area tells so, an error of the generation
// is shown as a warning and reported to the operation, its diagnostics are
// offered. Answers whether the generation ran (the confirmation agreed).
bool UI_OPER__generate(UI_CSTD_s* dialog);

// The entry-134 listing of this class: the operation's path listed into the
// core's temporary file and shown in the listing window; the file is removed
// on every way out. Errors of the listing pass to the caller.
void UI_OPER__list_path(UI_CSTD_s* dialog);

// The extents of a box's eight corners (absolute lower and upper corners)
// in a frame's coordinates.
struct UI_OPER_extents_s {
  double lower[3];
  double upper[3];
};
UI_OPER_extents_s UI_OPER__box_extents_in_frame(const double lower[3], const double upper[3], const CSYS_s& frame);

// The orientation of the component that holds a turning workpiece saved as a
// part (rows: its X, Y and Z axes): the spindle frame's axes, rebuilt from its
// X axis when the work view looks at the frame from behind.
void UI_OPER__ipw_part_orientation(const CSYS_s& frame, const double view_normal[3], double matrix[9]);

// The entry-130 operation of this class: saves the operation's turning
// workpiece, revolved from its contour, as a part and adds it to the work
// part as a component. Raises the internal error "Could not create unique
// name for part" when no part name can be made.
void UI_OPER__save_turning_ipw_as_part(UI_CSTD_s* dialog);

// The tool-path visualisation that Verify opens (the operation dialog's row
// and the NC optimisation dialog): made in a pool, given the object or the
// objects, run to its end and destroyed. The tool-path area registers it
// when the library loads (null unregisters); without one Verify does nothing.
struct CMEM_pool_s;
struct UI_VERIFY_s;
struct UI_OPER_visualization_s {
  UI_VERIFY_s* (*create)(CMEM_pool_s* pool);  // null without memory
  void (*set_object)(UI_VERIFY_s* verify, ZQS::PARAM* object);
  void (*add_object)(UI_VERIFY_s* verify, ZQS::PARAM* object);
  int (*run)(UI_VERIFY_s* verify);
  void (*destroy)(UI_VERIFY_s* verify);
};
void UI_OPER_register_visualization(const UI_OPER_visualization_s* visualization);
const UI_OPER_visualization_s* UI_OPER_ask_visualization();

// For tests only: forgets an earlier "OK &Always", so that the next
// diagnostics are asked about again. The flag is process-wide by design; tests
// reset it to stay independent of the order they run in.
void UI_OPER_reset_always_show_diagnostics_for_testing();

extern "C" {

// Offers the diagnostics the operation's last generation produced: asks
// first unless "OK &Always" was answered before in this run of the library,
// then lists them in the listing window.
void UI_OPER__display_diagnostics(ZQS::PARAM* operation);

}  // extern "C"
