// The journalled move of objects of a setup, as the clipboard commands and
// the navigator's drag and drop call it: one journal line per move.
#pragma once

#include "host/geom/part.hpp"

extern "C" {

// Moves the objects (tags of a view 0-3) to the reference object with the
// placement, through "CAM.CAMSetup". A refusal of the setup is raised. The
// move's status is answered as the interface gives it (0 moved, 1 taken
// back); callers that do not need it ignore it.
int UI_SETUP_journal_zid_artup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                     int placement);
// The same through "CAM.InspectionSetup", used while the inspection
// application is active; answers the move's status (0 moved, 1 taken back).
int UI_SETUP_journal_inspection_setup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                            int placement);

}  // extern "C"
