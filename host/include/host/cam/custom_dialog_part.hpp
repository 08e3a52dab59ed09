// The part that holds the CAM session's custom dialogs: loaded beside the
// work part (PART_load, host/parts.hpp) while commands that show them run.
#pragma once

#include <string>

#include "host/geom/part.hpp"

// The custom dialog part, loaded when it is not loaded yet; `loaded_here`
// (when given) tells whether this call loaded it (the caller then unloads
// it, PART_unload). NULL_TAG and false when the session names no such part
// or its file cannot be loaded.
tag_t CAM_load_custom_dialog_part(bool* loaded_here);

namespace host::cam {
// Host side: the file of the custom dialog part ("" for none, the default).
void set_custom_dialog_part_file(std::string file);
}  // namespace host::cam
