// The journalled calls through which the create dialogs make operations and
// feature-geometry groups: each is one method of a collection of the CAM
// core, looked up by name so that the call is written to the journal.
#pragma once

#include "host/geom/part.hpp"  // tag_t

namespace ZQS::JAM {
class GroupCollectionBase;
}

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
