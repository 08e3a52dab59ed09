// The new-operation user exit: after the CAM core made an operation, the
// site's exit 15 may inspect, change, replace or delete it. The exit runs
// inside an undo mark; afterwards the operation that stands for the new one
// is found again by name and the result goes to the core's callback list
// "operation_creation_data".
#pragma once

extern "C" {

// call_data: the core's OPR_creation_call_data_s (host/cam/operation.hpp)
// with the new operation's tag and name; reason and client data are not
// used. On return the record holds the tag of the operation standing for
// the new one (the last operation of the program root, or 0, when the exit
// deleted it), the exit's return code, and in its status word the
// user-created flag (1 when the exit succeeded and USER_CREATE_OPER is set).
// A record without tag or name is an internal error. An exit that fails
// (negative status or return code) has its changes undone and its status
// reported; the record and the callback list are still served. A standard
// exception while the exit runs or while its result is looked up undoes
// the exit, deletes the mark and is raised as the host's severe error.
void OPR_run_wjnopr(int reason, const void* call_data, void* client_data);

}  // extern "C"
