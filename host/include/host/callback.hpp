// Named callback lists of the system services: a list is known by a reason
// number (asked by name); functions are added with client data and answer a
// handle by which they are removed. Calling a list runs its functions in the
// order they were added.
//
// The host knows a fixed set of lists (below); their reason numbers are 1, 2,
// ... in that order in every context. A name the host does not know has no
// list: its reason number is 0, and nothing can be added to or called on it.
#pragma once

#include <cstddef>

using CALLBACK_function_t = void (*)(int reason, const void* call_data, void* client_data);
using CALLBACK_handle_t = void*;

// The lists of the host.
inline constexpr const char* CALLBACK_ONT_ITEM_SELECTION = "ONT item selection";
inline constexpr const char* CALLBACK_ONT_ITEM_DESELECTION = "ONT item deselection";
inline constexpr const char* CALLBACK_SETUP_PASTE = "setup_paste";
inline constexpr const char* CALLBACK_SETUP_GENERATE_TOOL_PATHS = "setup_generate_tool_paths";
inline constexpr const char* CALLBACK_OPERATION_OK_EXIT = "operation_ok_exit";
inline constexpr const char* CALLBACK_OPERATION_CREATION_DATA = "operation_creation_data";
inline constexpr const char* CALLBACK_BEGIN_FILE_OPERATION = "begin file operation";
inline constexpr const char* CALLBACK_END_FILE_OPERATION = "end file operation";
inline constexpr const char* CALLBACK_CLOSE_PART = "close part";
inline constexpr const char* CALLBACK_JOURNAL_END = "journal end";
inline constexpr const char* CALLBACK_START_SAVE_AS = "start save as";
inline constexpr const char* CALLBACK_POST_USER_UNDO = "post_user_undo";
inline constexpr const char* CALLBACK_REPLAY_TOOL_PATH = "replay_tool_path";
// Objects blanked and unblanked in the part's display (call data:
// DSS_blank_data_s, host/uicomp.hpp); the host's fixed reasons 18 and 19.
inline constexpr const char* CALLBACK_OBJECTS_HIDDEN = "objects hidden";
inline constexpr const char* CALLBACK_OBJECTS_SHOWN = "objects shown";
// The features library's set of machining features changed (features
// deleted or brought back); called from the part update. No call data.
inline constexpr const char* CALLBACK_FEATURE_OBSERVES_LESS = "Feature observes less";
// A file operation of the interface begins or ends (call data: an int, the
// kind of file operation).
inline constexpr const char* CALLBACK_ZQUI_BEGIN_FILE_OPERATION = "ZQUI: begin file operation cb";
inline constexpr const char* CALLBACK_ZQUI_END_FILE_OPERATION = "ZQUI: end file operation cb";
// Events of the assembly and of parts (call data in host/geom/occurrence.hpp).
inline constexpr const char* CALLBACK_OCC_CREATE_PART_OCC = "OCC create part occurrence";
inline constexpr const char* CALLBACK_OCC_SUPPRESS_COMP = "OCC suppress component";
inline constexpr const char* CALLBACK_OCC_UNSUPPRESS_COMP = "OCC unsuppress component";
inline constexpr const char* CALLBACK_OCC_MATING_CHANGED = "OCC mating changed";
inline constexpr const char* CALLBACK_OCC_SUPPRESS_PART_OCC = "OCC suppress part occurrence";
inline constexpr const char* CALLBACK_OCC_UNSUPPRESS_PART_OCC = "OCC unsuppress part occurrence";
inline constexpr const char* CALLBACK_OCC_CHG_COMP_DSP_STATUS = "OCC change component display status";
inline constexpr const char* CALLBACK_PART_OPEN_AS_PART = "PART open as part";
inline constexpr const char* CALLBACK_OCC_DELETE_COMP = "OCC delete component";
inline constexpr const char* CALLBACK_OCC_SUBST_COMP = "OCC substitute component";
inline constexpr const char* CALLBACK_OCC_CREATE_COMP = "OCC create component";
inline constexpr const char* CALLBACK_PART_LOAD_ANY_PART = "PART load any part";

// The reason number of a named list; 0 when the host has no list of that name.
int CALLBACK_ask_reason_number(const char* name);
// Adds a function to a list; null (nothing added) for a reason that names no
// list or a null function.
CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_function_t function, void* client_data);
// Removes one registration; an unknown or null handle is ignored.
void CALLBACK_remove_function(CALLBACK_handle_t handle);
void CALLBACK_call_list(int reason, const void* call_data);
// Registrations currently on a list.
std::size_t CALLBACK_ask_function_count(int reason);

// Functions that answer a result: the host calls them with an int and two
// pointers (its own call data) and uses what they answer. Added to a list
// like the others (null for a reason that names no list or a null function)
// and removed by their handle; CALLBACK_call_list does not run them.
using CALLBACK_result_function_t = void* (*)(int value, void* first, void* second);
CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_result_function_t function, void* client_data);

// The list that runs after the user's undo.
int ZQUI_UNDO_ask_post_user_undo_reason();

// The host's fixed reasons by their number: 18 objects hidden, 19 objects
// shown; 0 (no list) for any other number.
int ZQ_REASON_ask_reason_number(int fixed);

// The reason numbers of the assembly and part events (the lists above).
int OCC_create_part_occ_reason();
int OCC_suppress_comp_reason();
int OCC_unsuppress_comp_reason();
int OCC_mating_changed_reason();
int OCC_suppress_part_occ_reason();
int OCC_unsuppress_part_occ_reason();
int OCC_chg_comp_dsp_status_reason();
int PART_open_as_part_reason();
int OCC_delete_comp_reason();
int OCC_subst_comp_reason();
int OCC_create_comp_reason();
int PART_load_any_part_reason();

namespace host {

// Host side: gives the context a list of that name (when it has none yet)
// and answers its reason number; the next free number for a new list.
int define_callback_list(const char* name);
// Host side: the context no longer has the list; its registrations are dropped.
void remove_callback_list(const char* name);
// Host side: runs the result functions of a list in order with the
// arguments and answers the first non-null result (later functions are not
// run); null when none answers one.
void* call_result_list(int reason, int value, void* first, void* second);

}  // namespace host
