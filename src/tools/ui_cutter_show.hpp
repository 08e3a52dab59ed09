// What dialogs of other classes use of the tool dialog class: its creator
// and showing a tool for a while through a tool dialog object made without
// a pool. Brings none of the class's entry types, so that files that use
// another class's entries can include it.
#pragma once

#include "framework/ui_param.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/cam/tool_placement.hpp"

// The creator of the session's class-to-creator table: as UI_CUTTER_create,
// and the object owns the pool it is made in (entry 2 deletes it), as every
// dialog object the creator table makes does.
UI_PARAM_s* UI_CUTTER_create_dialog(CMEM_pool_s* pool, ZQS::PARAM* tool);

// Makes a tool dialog object for the tool without a pool, sets its display
// mode and shows the tool with the record for the operation (display
// entries 129 and 120). Answers the object when it showed the tool (the
// caller destroys it with entry 2 when the display may go); null when it
// did not, the object destroyed already.
UI_CSTD_s* UI_CUTTER_show_temporary(ZQS::PARAM* tool, int mode, const CUTTER_display_param_t* record,
                                    ZQS::PARAM* operation);
