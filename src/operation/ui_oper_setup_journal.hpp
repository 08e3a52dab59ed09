// The journalled calls of a setup: each is one method of an interface of the
// CAM core, looked up by name so that the call is written to the journal.
// The clipboard commands and the navigator's drag and drop move objects; the
// create dialogs of the navigator and of the operation dialogs make
// operations and groups.
#pragma once

#include "host/geom/part.hpp"  // tag_t

namespace ZQS::JAM {
class GroupCollectionBase;
}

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

// Method 2 of "CAM.OperationCollection": an operation of the template
// object (template, subtype) under its four parents; `new_tag` receives it.
// The core's refusals (host::Error) go on to the caller.
void UI_ONT__create_operation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                              const char* template_name, const char* subtype_name, bool name_is_default,
                              const char* name, tag_t* new_tag);

// Method 5 of "CAM.NCGroupCollection": a feature-geometry group under
// `parent` made from `count` machining features.
void UI_ONT__create_feature_geometry_group(tag_t setup, tag_t parent, int count, const tag_t* features,
                                           const char* template_name, const char* subtype_name,
                                           bool name_is_default, const char* name, tag_t* new_tag);

// The journalled group collection of that name ("CAM.NCGroupCollection",
// "CAM.InspectionGroupCollection"); an internal error when it is not offered.
ZQS::JAM::GroupCollectionBase& UI_ONT__group_collection(const char* name);
