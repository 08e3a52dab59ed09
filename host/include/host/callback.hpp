// Named callback lists of the system services: a list is known by a reason
// number (asked by name); functions are added with client data and answer a
// handle by which they are removed. Calling a list runs its functions in the
// order they were added.
#pragma once

#include <cstddef>

using CALLBACK_function_t = void (*)(int reason, const void* call_data, void* client_data);
using CALLBACK_handle_t = void*;

// The reason number of a named list (the same name gives the same number).
int CALLBACK_ask_reason_number(const char* name);
CALLBACK_handle_t CALLBACK_add_function(int reason, CALLBACK_function_t function, void* client_data);
// Removes one registration; an unknown or null handle is ignored.
void CALLBACK_remove_function(CALLBACK_handle_t handle);
void CALLBACK_call_list(int reason, const void* call_data);
// Registrations currently on a list.
std::size_t CALLBACK_ask_function_count(int reason);

// The list that runs after the user's undo.
int ZQUI_UNDO_ask_post_user_undo_reason();
