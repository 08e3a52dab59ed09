// Shows a tool through a temporary tool dialog object, for the items of the
// operation dialogs (kept apart from the operation dialog class: the tool
// dialog class numbers its table entries differently).
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

// Makes a tool dialog object for the tool (without a pool), sets it to the
// solid display mode and shows the tool at the WCS origin along the WCS Z
// axis for the operation. Answers the object when it shows the tool (the
// caller destroys it with its entry 2 later), null after destroying it
// when it does not.
UI_CSTD_s* UI_OPER__show_tool_temporarily(ZQS::PARAM* tool, ZQS::PARAM* operation);
