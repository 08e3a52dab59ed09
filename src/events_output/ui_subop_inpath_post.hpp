// "In-Path Post Commands" of a sub-operation: its start and end in-path
// event sets, each with an on/off switch.
#pragma once

// Edits or retrieves the sub-operation's start and end sets (tags updated
// at once by every Retrieve and Edit) and switches them on or off (the
// flags written only on OK). Operation types 220 and 221 edit in machining
// mode 1, every other type in mode 2.
void UI_SUBOP_inpath_post(unsigned* start_set, unsigned* end_set, int* start_on, int* end_on, int operation_type);
