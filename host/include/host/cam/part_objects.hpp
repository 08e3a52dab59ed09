// The CAM objects of the work part by object type, as the core cycles them:
// operations (type 100) and tool-path objects. A tool-path object belongs to
// an operation; one whose operation is gone is an orphan the core deletes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/geom/part.hpp"

constexpr int CAM_OBJECT_TYPE_OPERATION = 100;
constexpr int CAM_OBJECT_TYPE_TOOL_PATH = 110;

// The next object of the type in the part after `previous` (0 starts the
// cycle); 0 at the end, for a part other than the work part, and for types
// other than the two above.
tag_t ES_cycle_entities_by_type(tag_t part, int type, tag_t previous);

// Deletes the tool-path objects whose operation no longer exists; with
// `note` each deletion is noted in the host's log. Answers how many went.
int PATH_check_and_del_orphan_path(bool note);

// Host side: a tool-path object of an operation (its tag), and whether a
// tool-path object still exists.
tag_t PATH_create_object(std::uint32_t operation);
bool PATH_object_exists(tag_t path);
