// What the create dialogs of the navigator share: the state that lets a
// create dialog reopen with the user's last choices, the type list with its
// Browse entry and the browsing of a template part, the subtype lists and
// their filters, the location lists and their coupling to the navigator's
// selection, the toolkit handlers every create dialog attaches, and the
// handling of template errors. The creation record is in
// ui_setup_creation_data.hpp.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_param_util.hpp"
#include "host/toolkit/items.hpp"
#include "navigator/ui_ont.hpp"
#include "ui_setup_creation_data.hpp"

namespace ZQS {
class UI_ONT_app;
}

// Room of every name of the state: 132 characters and the terminator.
constexpr std::size_t UI_ONT_kCreateNameSize = 133;

// Answers the handlers give the dialog loops.
enum UI_ONT_creation_answer_e : int {
  UI_ONT_CREATE_APPLY = 10001,
  UI_ONT_CREATE_BROWSE = 10002,
  UI_ONT_CREATE_TYPE_CHANGED = 10003,
  UI_ONT_CREATE_REBUILD_CLOSED = 0,
  UI_ONT_CREATE_REOPEN = -101,
  UI_ONT_CREATE_OK = -2,
  UI_ONT_CREATE_CANCEL = -3,
};

// Toolkit positions of a create dialog's items (-1: not in the dialog).
struct UI_ONT_creation_positions_s {
  int type_menu = -1;
  int subtype_palette = -1;
  int name_field = -1;
  int location_menu = -1;
  int geometry_menu = -1;
  int tool_menu = -1;
  int method_menu = -1;
  int type_group = -1;
  int subtype_group = -1;
  int location_group = -1;
  int name_group = -1;
  int library_group = -1;   // tool dialog only; kept across openings
  int retrieve_button = -1;  // tool dialog only
};

// Which expanded flag a group start carries.
enum UI_ONT_creation_group_e : int {
  UI_ONT_CREATE_GROUP_TYPE = 0,
  UI_ONT_CREATE_GROUP_SUBTYPE = 1,
  UI_ONT_CREATE_GROUP_LOCATION = 2,
  UI_ONT_CREATE_GROUP_NAME = 3,
  UI_ONT_CREATE_GROUP_LIBRARY = 4,
};

// The state of one create dialog; the choices persist across openings.
struct UI_ONT_creation_state_s {
  bool reset = true;
  int template_index = -1;           // -1: the session's active template
  int subtype_index = -1;
  int previous_template_index = -1;  // restored when browsing fails
  int location_index = -1;           // program (operation) or parent group
  int geometry_index = -1;
  int tool_index = -1;
  int method_index = -1;
  char name[UI_ONT_kCreateNameSize] = {};  // empty: the core's default name
  char template_name[UI_ONT_kCreateNameSize] = {};
  char subtype_name[UI_ONT_kCreateNameSize] = {};
  char location_name[UI_ONT_kCreateNameSize] = {};
  char geometry_name[UI_ONT_kCreateNameSize] = {};
  char tool_name[UI_ONT_kCreateNameSize] = {};
  char method_name[UI_ONT_kCreateNameSize] = {};
  UI_ONT_creation_positions_s positions;
  int expanded[5] = {1, 1, 1, 1, 1};  // by UI_ONT_creation_group_e; 1 open (bound to the group starts)
  bool after_selection = false;         // placement 1 of the creation record
  bool opened_with_selection = false;   // opened from Program Order with an object
  int template_count = 0;               // the Browse entry included
  std::vector<std::string> subtype_names;
  int class_id = 0;
  UI_ONT_s* ont = nullptr;
  MT_dialog_s* dialog = nullptr;
  bool reopen = true;
  std::vector<std::string> tool_location_names;  // the names behind the tool menu
  UI_PARAM_subtype_tips_s tips;                  // the subtype palette's balloon tips
  // Set while the selection callback is registered at entry 49.
  bool selection_registered = false;
  // The object given at opening (null for none).
  PARAM* selected_object = nullptr;

  int subtype_count() const { return static_cast<int>(subtype_names.size()); }
};

// The five states: Create Operation, and the group dialogs in the order
// program, tool, geometry, method.
enum UI_ONT_group_state_e : int {
  UI_ONT_GROUP_STATE_PROGRAM = 0,
  UI_ONT_GROUP_STATE_TOOL = 1,
  UI_ONT_GROUP_STATE_GEOMETRY = 2,
  UI_ONT_GROUP_STATE_METHOD = 3,
};
UI_ONT_creation_state_s* UI_ONT__operation_creation_state();
UI_ONT_creation_state_s* UI_ONT__group_creation_state(UI_ONT_group_state_e which);
// The group state of a class (NCTASK, NCMCT, NCGEOM, NCMTHD and classes
// derived from them); null for any other class.
UI_ONT_creation_state_s* UI_ONT__group_creation_state_of_class(int class_id);
// The process-wide reset flags: true until the first opening of a dialog of
// their kind, true again after the library's unload.
bool& UI_ONT__operation_reset_flag();
bool& UI_ONT__group_reset_flag();
// At the library's unload: the states' lists are released and both flags set.
void UI_ONT__release_creation_states();
// At each opening: copies the flag into the state(s), resets, clears the flag.
void UI_ONT__open_operation_state();
void UI_ONT__open_group_states();

void UI_ONT__reset_creation_state(UI_ONT_creation_state_s* state);

// Template lists: `count` entries without the Browse entry.
void UI_ONT__add_browse_entry(int* count, char*** list);
void UI_ONT__free_template_names(char** names, int count, bool with_browse);
void UI_ONT__set_tool_location_names(UI_ONT_creation_state_s* state, std::vector<std::string> names);
int UI_ONT__strings_to_array(const std::vector<std::string>& strings, char*** array);
int UI_ONT__find_name_in_list(const char* first, const char* second, int count, const char* const* names);
int UI_ONT__find_name_in_list(const char* first, const char* second, const std::vector<std::string>& names);
bool UI_ONT__find_selected_parent(UI_ONT_s* ont, int class_id, PARAM* object, const std::vector<std::string>& names,
                                  int* index);

// The type list at a build of the dialog (file callbacks off while it is
// read): the template names with the Browse entry, the chosen template
// (the active one when none is chosen) and its name in the state. False,
// after "Template error", when there are no templates: the dialog is not shown.
bool UI_ONT__read_template_list(UI_ONT_creation_state_s* state, std::vector<std::string>* types);

// Location lists, sorted by byte-wise comparison.
std::vector<std::string> UI_ONT__location_names(PARAM* root, PARAM* template_object);
// The tool list: the names (kept as tool location names) and the texts the
// menu shows (with descriptions when the customer default asks for them).
void UI_ONT__tool_location_names(PARAM* root, PARAM* template_object, std::vector<std::string>* names,
                                 std::vector<std::string>* shown);
// The view a location list of that class serves (program, machine tool,
// geometry, method); -1 for any other class.
int UI_ONT__view_of_location_class(int class_id);
// The initial choice in a location list: sets *index and copies the chosen
// entry into `name` (UI_ONT_kCreateNameSize). Answers whether the object
// given at opening was found in the list.
bool UI_ONT__choose_initial_location(UI_ONT_creation_state_s* state, int list_class,
                                     const std::vector<std::string>& names, int* index, char* name);
// The option-menu limit: none below the int limit. Cuts a count at the limit
// and tells the status area; answers the count kept.
int UI_ONT__limit_group_list(long long count);

// Browsing.
int UI_ONT__choose_template_part_file(char* path, int path_size, const char* title, const char* label,
                                      const char* error_title, const std::vector<std::string>& error_lines);
void UI_ONT__browse_template_part(UI_ONT_creation_state_s* state);

// Template errors: whether the code was handled (its message shown, the
// template index back to 0); *answer is the dialog's answer then.
bool UI_ONT__handle_template_error(int code, UI_ONT_creation_state_s* state, int* answer);
void UI_ONT__template_error(const char* text, UI_ONT_creation_state_s* state);

// The selection callback of entry 49 off (false) and on again (true) while
// the navigator selects by itself.
void UI_ONT__enable_creation_selection_cb(ZQS::UI_ONT_app* app, bool on);

// Toolkit handlers (client data: the state; the rebuild handler's the navigator application).
int UI_ONT__creation_group_expand_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_apply_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_unmap_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_enable_file_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_rebuild_cb(DLG_cb_data_s* cb, void* app, MT_call_data_s* call);
int UI_ONT__creation_type_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_location_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_ready_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_subtype_cb(DLG_cb_data_s* cb, void* state, MT_call_data_s* call);
int UI_ONT__creation_selection_cb(UI_ONT_s* ont);

// The handler items every create dialog appends after its own, and the
// extended attributes of its group starts, type, location and subtype items
// (by the state's positions).
void UI_ONT__append_creation_handler_items(std::vector<MT_item_s>* items, UI_ONT_creation_state_s* state,
                                           ZQS::UI_ONT_app* app);
void UI_ONT__attach_creation_attributes(std::vector<MT_item_s>* items, UI_ONT_creation_state_s* state);
// Reads the dialog's values into the state (indexes and name).
void UI_ONT__store_creation_values(UI_ONT_creation_state_s* state);

// Subtype filters of the group dialogs.
std::vector<std::string> UI_ONT__filter_feature_geometry_subtypes(const char* template_name, int count,
                                                                  char** names);
void UI_ONT__filter_subtypes_by_features(std::vector<std::string>* names, UI_ONT_creation_state_s* state);
// The subtype list of a group dialog with both filters applied.
std::vector<std::string> UI_ONT__group_subtype_names(UI_ONT_creation_state_s* state);
