// Boundary queries of the legacy modules about the operation being edited.
#pragma once

#include "host/geom/part.hpp"

// Whether the current operation's boundary is taken from a face: `flag` 1
// and the face's tag, else 0 and 0.
void bnd002(int* flag, tag_t* face);

namespace host {
// Host side: the face the current operation's boundary is taken from
// (NULL_TAG: none).
void set_legacy_boundary_face(tag_t face);
}  // namespace host
