// Small pieces shared by the classic toolkit dialogs of the operation
// dialogs and by other libraries.
#pragma once

#include "host/toolkit/items.hpp"

// Ends the dialog's event loop with the index of the entry that called it;
// answers 1. Attached to push buttons whose press returns to the caller.
int CUI_end_eventloop_cb(DLG_cb_data_s* dialog, void* client_data, MT_call_data_s* value);
