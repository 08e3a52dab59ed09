// Roles of the user interface: the role file the user loaded last.
#pragma once

// Path of the last role file, or null when the user loaded none.
const char* LAYUI_ask_last_role_filename();
void LAYUI_set_last_role_filename(const char* path);  // host side; null forgets it
