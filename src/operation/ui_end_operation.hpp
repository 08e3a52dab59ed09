// The End Operation dialog of the two classic operation types that the CAM
// core builds suboperation by suboperation (Sequential Mill, Drive Curve
// Lathe): generate the path of all suboperations, show or list it, edit the
// display options, then accept, go back or cancel. Sequential Mill checks
// its suboperation sequence first.
#pragma once

#include "host/cam/suboperations.hpp"

struct RING_header_s;

// Runs the dialog over the operation of the current edit block and the
// caller's suboperations; `mode` goes to the legacy end-of-session routine
// on accept. Answers 1 Back, 2 Cancel, 3 OK. OK is only possible once the
// suboperations are accepted: when the user refuses to overwrite the path
// (or generation does not complete) in the accept step the dialog stays
// open. An error 950005 while the dialog is up is reported and ends it as
// Cancel; any other error goes on to the caller after the dialog's state
// (help context, in-end-dialog word, listing file) is put back.
int camui_end_operation(OPER_s* operation_record, RING_header_s* suboperations, int mode);

// The error that ends the dialog as Cancel.
inline constexpr int UI_END_OPER_kEndsAsCancel = 950005;
