// Temporary: removed when the NC optimisation groups land.
// What the path display asks of an NC optimisation program: the operation it
// optimises and the path it gives that operation.
#pragma once

#include "host/cam/object_ids.hpp"
#include "host/cam/toolpath.hpp"

// The operation the program optimises; null when none.
PARAM* NCOPTIM_ask_operation(const PARAM* program);
// Host side: the operation the program optimises (null: none).
void NCOPTIM_set_operation(PARAM* program, PARAM* operation);
// The path the program gives its operation; null when it has none in memory.
const CAM_tool_path* NCOPTIM_ask_path(const PARAM* program);
