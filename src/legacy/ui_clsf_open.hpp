// Naming, opening, creating and saving the current CL source file (CLSF).
//
// The CLSF lives in the CAM core's work area (unit 1); the platform holds
// its current name (m157 / m158). User exit 25 may supply the name to open
// (response 1: a default for the file box; 2: the name itself, no box),
// user exit 49 the name for Save As. A name longer than the work area's
// name field is refused with "The CLSF file name is not valid." and the
// file box is shown again; it is never cut to another file's name.
#pragma once

#include "host/legacy/files.hpp"

// Opens a CLSF chosen by the user (a missing one is created when
// `allow_new`). True unless the user cancelled or the file could not be
// loaded or created; a failed load keeps the previous CLSF and name.
bool UI_CLSF_open(bool allow_new);
// Overwrites `spec` with the current name, then asks the name of an
// existing CLSF into it; neither loads it nor stores the name. False when
// cancelled.
bool UI_CLSF_open_existing(FSPEC* spec);
// Asks the name of a new CLSF for CL output (confirming the replacement of
// an existing file) and creates it. False when cancelled.
bool UI_CLSF_specify_export();
// Asks the name of an existing CLSF and loads it with its checks (CL output
// type, decimal places). False when cancelled.
bool UI_CLSF_specify_existing();
// Saves the current CLSF and tells the user how it went.
void UI_CLSF_save();
// Offers to save the current CLSF; one without a name is named first.
void UI_CLSF_query_save();
// Saves the current CLSF under a new name (never over an existing file).
void ui_clsf_save_as();

// User exits 25 (opening) and 49 (naming): the response is -1 before the
// exit runs; a failed exit ("User Exit Failure.") leaves it -1, so that
// nothing the exit left is acted upon. The name is terminated after its
// length on return.
void clsf_exit_open(FSPEC* name, int* response);
void clsf_exit_name(FSPEC* name, int* response);

// User exits 50 (CL output) and 51 (postprocessing), run before the
// converter or the postprocessor is started with `name`, the file the
// program works on. The exit sees a copy of the name (what it changes there
// does not come back) and the caller's status, which comes back as the exit
// left it: the program is started only when it comes back 0. A negative
// status or response is reported as "User Exit Failure." with the status as
// its code. A name whose length is outside the record is not handed on: the
// exit does not run and the status becomes USER_EXIT_BAD_NAME.
void clsf_exit_output(const FSPEC* name, int* status);
void clsf_exit_post(const FSPEC* name, int* status);
