// The site's user exits as the legacy modules run them: by number, from the
// host's in-process table (host::register_user_exit, host/loader.hpp).
// Nothing is loaded from the environment or from a path.
//
// Common exits: 15 a new operation (its name), 25 opening a CL source file,
// 49 naming one, 50 CL output, 51 postprocessing.
#pragma once

#include "host/loader.hpp"

// Statuses that the layer itself gives.
enum USER_exit_status_t : int {
  USER_EXIT_FAILED = WJEXIT_FUNCTION_FAILED,  // the exit raised an error
  USER_EXIT_BAD_NAME = -5,                    // a name that does not fit the record
};

// ufexit(exit number, name, response, status): runs the exit with the name
// record, the response and the status as the caller holds them; the exit
// may change all three.
// - No exit of that number (the default): response 0, the status and the
//   name as the caller passed them. Response 0 means "nothing done, go on".
// - An exit that raises an error: status USER_EXIT_FAILED.
// - An exit that leaves a name length outside the record (negative, or more
//   characters than the record holds): the name as it was given, status
//   USER_EXIT_BAD_NAME. The record is always terminated after its length on
//   return.
void ufexit(const int* exit_number, FSPEC* name, int* response, int* status);

// wjexit(exit number, name, return code, status): runs the exit with a copy
// of the name (a terminated text; changes to it do not come back); the
// exit's response is the return code. Return code and status are 0 before
// the exit runs, so no exit of that number (the default) answers 0 and 0.
// A name longer than a record holds is not cut: the exit does not run and
// the status is USER_EXIT_BAD_NAME.
void wjexit(const int* exit_number, const char* name, int* return_code, int* status);
