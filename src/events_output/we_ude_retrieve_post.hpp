// "Post Command Reinitialization" of the per-pass event sets of wire-EDM
// operations.
#pragma once

#include "host/cam/param_fwd.hpp"

// Asks for a template or an operation of wire-EDM mode (4) and sets *set to
// a copy of its per-pass set of the kind, selector (1 start, 2 end) and pass
// (0 when it has none) and *found to whether one was copied. The pass kind
// is not used. Answers 1 when the user chose a source and the copy ran, 0
// when the dialog was cancelled or an undo mark could not be set.
int we_ude_retrieve_post(ZQS::PARAM* operation, int kind, unsigned* set, int* found, int selector, int pass_kind,
                         int pass);
