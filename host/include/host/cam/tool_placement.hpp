// What the CAM core offers for placing a tool in the graphics window: the
// tool display record, the wire-frame display object of a tool (TLDSP_s),
// the tool's facts that a placement reads (tool data side, spindle system,
// tool transformation in an operation, tracking-point delta, X and Y
// offsets), the tool's solid model and assembly part, the 3x3 and 4x4
// matrix helpers of turning placements, and the CAM error state.
//
// 3x3 matrices are 9 doubles, rows x, y, z. 4x4 transformations are laid
// out as in host/geom/assembly.hpp.
#pragma once

#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

// ---- the tool display record ------------------------------------------------

struct CUTTER_display_param_t {
  double position[3];
  double axis[3];
  unsigned char flip;   // the tool is shown turned upside down
  double rotation[9];   // rows x, y, z; read for operations of type 1900
};
// Position 0, axis (0, 0, 1), no flip, identity rotation.
void CUTTER_init_display_param(CUTTER_display_param_t* record);

// ---- the wire-frame display object ------------------------------------------

// The turning orientation record of a display object: orientation code,
// flip code and the orientation's 3x3 matrix.
struct TLDSP_turn_orient_s {
  int orientation = 0;
  int flip = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
struct TLDSP_display_data_s {
  bool milling = true;
  int display_code = 0;  // the display's own code (2: shown from the other side)
  TLDSP_turn_orient_s turn;
  int solid_value = 0;   // handed on to the solid placement
};
struct TLDSP_s {
  PARAM* tool = nullptr;
  double position[3] = {0, 0, 0};
  double axis[3] = {0, 0, 1};
  TLDSP_display_data_s data;
  long long displays = 0;                  // how often the tool was drawn
  std::vector<host::geom::Vec3> drawn_at;  // where, while recording is on
  bool record = true;
};
// Host side: a display object of the tool (delete it with TLDSP_delete).
TLDSP_s* TLDSP_create(PARAM* tool);
void TLDSP_delete(TLDSP_s* display);
void TLDSP_set_position(TLDSP_s* display, const double position[3]);
void TLDSP_set_axis(TLDSP_s* display, const double axis[3]);
// Draws the tool at the display object's position along its axis.
void TLDSP_display(TLDSP_s* display);
const TLDSP_display_data_s* TLDSP_ask_display_data(const TLDSP_s* display);

// ---- facts of a tool ----------------------------------------------------------

struct CUTTER_tool_data_s {
  int side = 0;  // the side of a turning tool's cutting edge
};
void CUTTER_ask_tool_data(const PARAM* tool, CUTTER_tool_data_s* data);
// The spindle coordinate system of an operation or tool (identity when none was given).
void TURN_ask_spindleCS_matrix(const PARAM* object, double matrix[9]);
// Its origin, absolute (0, 0, 0 when none was given, and for null).
void TURN_ask_spindleCS_origin(const PARAM* object, double origin[3]);
// The tool's transformation in the operation (identity when none was given).
void CUTTER_ask_tool_transformation(const PARAM* tool, const PARAM* operation, double matrix[9]);
// The delta of the tool's current tracking point in the operation (0 when none was given).
void CUTTER__turn_compute_current_tracking_points_delta(const PARAM* tool, const PARAM* operation,
                                                       double delta[3]);
// Whether the tool has X and Y offsets in use, and their values.
bool CUTTER_ask_xy_offsets(const PARAM* tool, double* x, double* y);
// Whether the solid placement corrects the offsets by the placement's rotation.
bool CUTTER_ask_offsets_follow_rotation(const PARAM* tool);
// The tool's assembly part, loaded on first call; 0 when the tool has none.
tag_t CUTTER_Assm_PartLoad(PARAM* tool);
// Loads the tool's solid model as a component of `part`; answers the
// component, 0 when the tool has no solid model.
tag_t CUTTER_solid_load_model(PARAM* tool, tag_t part);
// The component of the tool's solid model in the part (0 for none).
tag_t CUTTER_solid_ask_model_instance(const PARAM* tool);
void CUTTER_solid_set_model_instance(PARAM* tool, tag_t component);
// The offset from the tool's tip to its mount point, along the tool.
void CUTTER_ask_mount_offset(const PARAM* tool, double offset[3]);

namespace host::cam {
// Host side: what the queries above answer for one tool.
struct ToolPlacementFacts {
  int side = 0;
  bool has_spindle = false;
  double spindle[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double transformation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double tracking_delta[3] = {0, 0, 0};
  bool offsets_in_use = false;
  double x_offset = 0.0;
  double y_offset = 0.0;
  bool offsets_follow_rotation = false;
  bool has_assembly_part = false;
  tag_t assembly_part = NULL_TAG;  // made by the first CUTTER_Assm_PartLoad
  int assembly_loads = 0;
  bool has_solid_model = true;
  tag_t model_instance = NULL_TAG;
  double mount_offset[3] = {0, 0, 0};
  double spindle_origin[3] = {0, 0, 0};
};
// The facts of the object (tool, or operation for its spindle system), made on first use.
ToolPlacementFacts& tool_placement_facts(const PARAM* object);
// Host side: every drawing of a tool by a display object (TLDSP_display), in
// order: the temporary tool displays of the graphics window.
struct ToolDrawing {
  const PARAM* tool;
  host::geom::Vec3 position;
  host::geom::Vec3 axis;
};
const std::vector<ToolDrawing>& tool_drawings();
}  // namespace host::cam

// ---- matrices -------------------------------------------------------------------

// out = a x b (out may be a or b).
void MTX3_multiply(const double a[9], const double b[9], double out[9]);
// out = a x transpose(b) (out may be a or b).
void MTX3_multiply_t(const double a[9], const double b[9], double out[9]);
// The 4x4 of a placement: z row the axis (made unit; the rotation's z row
// when the axis is null), x row the rotation's x row made perpendicular to
// it (another perpendicular when they are parallel), y = z x x; the origin
// the position.
void TURN_build_transform(const double rotation[9], const double position[3], const double axis[3],
                          double transform[16]);

// ---- the CAM error state ------------------------------------------------------

// The core's error state: the last code set, with the source file and line that set it.
void CAM_set_error_state(int code, const char* file, int line);
int CAM_ask_error_state();
namespace host::cam {
int error_state_sets();
}  // namespace host::cam
