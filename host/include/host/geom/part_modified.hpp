// The modification state of a part: modified (changes not saved) and the
// transient flag set by displays that change nothing worth saving.
#pragma once

#include "host/geom/part.hpp"

bool PART_ask_modified(tag_t part);
bool PART_ask_transient_mod(tag_t part);
void PART_set_transient_mod(tag_t part);
void PART_clear_transient_mod(tag_t part);

namespace host::geom {
// Host side: the part has unsaved changes (or none).
void set_part_modified(tag_t part, bool modified);
// How often the transient flag was set in this context.
int transient_mod_sets();
}  // namespace host::geom
