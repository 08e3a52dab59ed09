// The classic Machine Control dialog of an operation: its motion output
// (with the NURBS fitting options), its start and end events, contact-data
// output and spindle axis where the operation allows them, Respecify Tool,
// and the operation's tool-change values.
#pragma once

#include "host/cam/param_fwd.hpp"

// Runs the dialog for the operation with the tags of its start and end
// event sets (updated in place when the user retrieves or edits events) and
// their output flags. Answers 3 OK (the flags take the toggles' values),
// 2 Cancel, 1 Back. The last argument is not used.
extern "C" int CUI_machine_control(ZQS::PARAM* operation, unsigned* start_set, int* start_on, unsigned* end_set,
                                   int* end_on, int unused);
