// What the CAM core's new-operation user exit reports while a create dialog
// makes an operation.
#pragma once

extern "C" {

// Callback of the core's list "operation_creation_data" (call data: the
// core's OPR_creation_call_data_s; client data: the UI_SETUP_creation_data_s
// of the running creation): copies the exit's return code and its status
// word (the user-created flag) into the record. Null call data or client
// data is ignored.
void UI_OPER_creation_data_cb(int reason, const void* call_data, void* client_data);

// The same function under the name the exit runner's callers know.
void OPR_copy_user_exit_result_cb(int reason, const void* call_data, void* client_data);

}  // extern "C"
