// The CLSF Manager: the dialog in which the user works on the tool paths of
// the current CL source file (CLSF). It lists the paths, filters them by
// visibility, name and tool, cuts, pastes, deletes, hides and shows them,
// lists and replays them, imports them as operations, and starts the
// CLSF-wide actions (resequence, optimise, edit, postprocess, replay, list,
// save, save as). The CLSF and every change to it belong to the CAM core's
// CLSF services (host/cam/clsf.hpp); the manager owns the dialog, the
// filter, the cut list and the order of the calls.
#pragma once

#include "host/cam/clsf.hpp"
#include "host/toolkit/items.hpp"

struct CMEM_pool_s;
struct RING_header_s;

// Show filter choices.
enum UI_CLSF_show_t : int {
  UI_CLSF_SHOW_ALL = 0,
  UI_CLSF_SHOW_HIDDEN = 1,
  UI_CLSF_SHOW_SHOWN = 2,
  UI_CLSF_SHOW_ORPHANS = 3,
};

// Dialog items.
enum UI_CLSF_item_t : int {
  UI_CLSF_ITEM_CONSTRUCT = 0,
  UI_CLSF_ITEM_SUSPEND = 1,  // items 2-4: the toolkit's further suspend/resume callbacks
  UI_CLSF_ITEM_EXIT = 5,
  UI_CLSF_ITEM_FILTER_LABEL = 6,
  UI_CLSF_ITEM_SHOW = 7,
  UI_CLSF_ITEM_BY_NAME = 8,
  UI_CLSF_ITEM_NAME_PATTERN = 9,
  UI_CLSF_ITEM_BY_TOOL = 10,
  UI_CLSF_ITEM_TOOL_PATTERN = 11,
  UI_CLSF_ITEM_LIST = 12,
  UI_CLSF_ITEM_SELECT_ALL = 13,
  UI_CLSF_ITEM_EDIT_ROW = 14,  // Cut, Paste, Delete
  UI_CLSF_ITEM_PATH_ACTIONS = 17,  // Hide, Show, Replay, List
  UI_CLSF_ITEM_IMPORT = 20,
  UI_CLSF_ITEM_CLSF_ACTIONS = 21,  // Resequence ... Save As
  UI_CLSF_ITEM_FULL_MACRO = 22,
  UI_CLSF_ITEM_FULL_TOOL_PATH = 23,
  UI_CLSF_ITEM_COUNT = 25,
};

// Buttons of the rows.
enum UI_CLSF_edit_choice_t : int { UI_CLSF_CUT = 0, UI_CLSF_PASTE = 1, UI_CLSF_DELETE = 2 };
enum UI_CLSF_path_choice_t : int { UI_CLSF_HIDE = 0, UI_CLSF_SHOW = 1, UI_CLSF_REPLAY = 2, UI_CLSF_LIST = 3 };
enum UI_CLSF_action_t : int {
  UI_CLSF_ACTION_RESEQUENCE = 0,
  UI_CLSF_ACTION_OPTIMIZE = 1,
  UI_CLSF_ACTION_EDIT = 2,
  UI_CLSF_ACTION_POSTPROCESS = 3,
  UI_CLSF_ACTION_REPLAY = 4,
  UI_CLSF_ACTION_LIST = 5,
  UI_CLSF_ACTION_SAVE = 6,
  UI_CLSF_ACTION_SAVE_AS = 7,
};

// The longest pattern kept (longer text typed is cut to it).
inline constexpr int UI_CLSF_PATTERN_CHARS = 132;
// The rows the list shows at once (the window kept around the selection).
inline constexpr int UI_CLSF_VISIBLE_ROWS = 7;
// The host's abort code: an action that raised it was aborted by the user.
inline constexpr int UI_CLSF_ABORT_CODE = 950001;

// The manager's context, one per process.
struct UI_CLSF_manager_s {
  int activated_item = 0;
  int choice = 0;
  CLSF_t* clsf = nullptr;
  MT_dialog_s* dialog = nullptr;
  CMEM_pool_s* pool = nullptr;
  int show_filter = UI_CLSF_SHOW_ALL;
  int by_name = 0;
  char name_pattern[UI_CLSF_PATTERN_CHARS + 1] = {};
  int by_tool = 0;
  char tool_pattern[UI_CLSF_PATTERN_CHARS + 1] = {};
  RING_header_s* paths = nullptr;
  RING_header_s* cut_paths = nullptr;
  RING_header_s* current_list = nullptr;
  int first_selected = 0;
  int selected_count = 0;
  int filtered_count = 0;
  unsigned char modified = 0;
  int list_full_macro = 1;
  int list_full_tool_path = 1;
};

// Runs the manager until the user leaves it.
void UI_CLSF_clsf_mgr();
// True from just after the opening step until the exit callback has begun.
bool UI_CLSF_ask_mgr_active();

// The manager's record (for the host's tests and the demo).
UI_CLSF_manager_s* ui_clsf_manager();
// Sets the first-use defaults once per process (host context): show All,
// both patterns "*" with their toggles off, both listing options on.
void ui_clsf_init_filters(UI_CLSF_manager_s* manager);
// The manager's filter on one path (show filter, name and tool patterns).
bool ui_clsf_path_passes_filter(void* manager, CLSF_TP_t* path);
// Gives the path list the manager's filter, as a filter on the names and
// tools the list keeps, and filters it.
void ui_clsf_filter_paths(UI_CLSF_manager_s* manager);

// Path operations; each answers whether anything changed.
bool ui_clsf_cut_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_paste_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_append_cut_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_delete_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_confirm_delete(UI_CLSF_manager_s* manager);
bool ui_clsf_hide_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_show_paths(UI_CLSF_manager_s* manager);
bool ui_clsf_list_selected(UI_CLSF_manager_s* manager);
bool ui_clsf_replay_selected(UI_CLSF_manager_s* manager);
bool ui_clsf_replay_all(UI_CLSF_manager_s* manager);
bool ui_clsf_import(UI_CLSF_manager_s* manager);

// List upkeep.
void ui_clsf_load_paths(UI_CLSF_manager_s* manager);
void ui_clsf_free_paths(UI_CLSF_manager_s* manager);
void ui_clsf_reload(UI_CLSF_manager_s* manager);
void ui_clsf_apply_filter(UI_CLSF_manager_s* manager, int editing_item);
int ui_clsf_rebuild_list(UI_CLSF_manager_s* manager);
void ui_clsf_read_selection(UI_CLSF_manager_s* manager);
void ui_clsf_position_list(UI_CLSF_manager_s* manager);
void ui_clsf_update_sensitivity(UI_CLSF_manager_s* manager);

// The CLSF action that waits for the dialog to be taken down.
void ui_clsf_run_pending_action(UI_CLSF_manager_s* manager);
// The error dialog of a failed action: 950001 "Abort"/"CLSF action
// aborted.", any other code "Internal Error"/"CLSF action failed.".
void ui_clsf_action_error(int code);
