// The inspection application's commands: creating inspection objects in
// their undo marks through their builder dialogs, multi-feature paths,
// collision avoidance, the link to product manufacturing information, the
// paths and sensors a generation works on, and the DMIS set-up file of the
// selected operations.
#pragma once

#include "host/cam/object_ids.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

struct UI_ONT_s;

// Feature types of the inspection library (1 circle, 2 point, ...).
using InspectionFeatureType_e = int;
// Tolerance kinds of the inspection library (1 position, ...).
using InspectionToleranceType_e = int;

extern "C" {

// Creation commands: each is one undo step, kept on OK and taken back on
// Cancel.
void UI_INSPONT_create_feature(InspectionFeatureType_e type);
void UI_INSPONT_create_tolerance(InspectionToleranceType_e type);
void UI_INSPONT_create_measpath(PARAM* feature);
void UI_INSPONT_create_construction(PARAM* feature);
void UI_INSPONT_create_extract(PARAM* feature);
void UI_INSPONT_create_alignment();
void UI_INSPONT_create_rotate_table();
void UI_INSPONT_create_cmm_command();
void UI_INSPONT_create_sensor();

void UI_INSPONT_create_paths(PARAM* feature);
void UI_INSPONT_collision_avoidance();
void UI_INSPONT_link_to_pmi();

// Writes the DMIS set-up of the selected operations into the user's own
// directory under the temporary directory and hands the file's path back
// in `path` (allocated with malloc; the caller frees it). Nothing gathered,
// or a directory or login name that cannot be used, leaves `path` untouched.
void UI_INSPONT_setup_inspection_ops(UI_ONT_s* ont, char** path);
// The inspection operations to generate: `tags` (allocated with malloc, the
// caller frees it) and their `count`; 0 and null when there are none.
void UI_INSPONT_update_path_ops(UI_ONT_s* ont, int* count, unsigned** tags);
// Updates the sensors of the selected inspection paths.
void UI_INSPONT_update_sensor_ops(UI_ONT_s* ont);

// The journalled creation of an inspection operation alone (the create
// dialog's call in the inspection application).
void UI_INSPONT__create_operation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                                  const char* template_type, const char* template_subtype, bool name_is_default,
                                  const char* name, tag_t* new_tag);
// Hands the operation names to the collision-avoidance builder (journalled).
void UI_INSPONT__set_collision_operations(tag_t builder, int count, const char* const* names);

}  // extern "C"
