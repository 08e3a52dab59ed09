// The insert items of turning (type 3), grooving (4) and threading (5)
// tools in the tool dialog: shape, position, dimensions, nose angle, size,
// relief angle and the reach limits. Most appear only for some insert
// shapes; a new shape rebuilds the dialog.
#pragma once

#include "framework/ui_param_item_protocol.hpp"

// The nose angle (degrees) of a turning insert shape code 0-17; 0 for others.
double UI_CUTTER_insert_nose_angle(int shape);
// The tool subtype that follows from an insert shape for a tool type.
int UI_CUTTER_insert_subtype(int tool_type, int shape);
// Whether an insert dimension item (8059-8062, 8074-8083) is built for a
// tool type and insert shape.
bool UI_CUTTER_insert_item_shown(int item_id, int tool_type, int shape);
// Whether Size offers the inscribed-circle kinds for a shape.
bool UI_CUTTER_insert_has_ic_sizes(int shape);

extern const UI_PARAM_item_ops_s UI_CUTTER_insert_shape_ops;     // 8056
extern const UI_PARAM_item_ops_s UI_CUTTER_insert_position_ops;  // 8072
extern const UI_PARAM_item_ops_s UI_CUTTER_insert_value_ops;     // 8059-8062, 8074-8083
extern const UI_PARAM_item_ops_s UI_CUTTER_nose_angle_ops;       // 8058
extern const UI_PARAM_item_ops_s UI_CUTTER_insert_size_ops;      // 8069
extern const UI_PARAM_item_ops_s UI_CUTTER_relief_angle_ops;     // 8071
extern const UI_PARAM_item_ops_s UI_CUTTER_limit_ops;            // 8063-8067
