// The user's abort request: a flag the interface sets when the user asks
// to stop a long computation, which the core's loops read between steps.
// Commands clear it before they start such work, so that an old request
// does not stop them.
#pragma once

void ABORT_clear_abort();
void ABORT_request_abort();
bool ABORT_ask_abort();
