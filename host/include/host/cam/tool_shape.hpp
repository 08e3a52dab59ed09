// The cutting shape of a milling tool and its holder, as the core's path
// builders and checks read it from the tool's attributes: diameter, lower
// (corner) radius, taper and tip angles, flute length, and the holder's
// diameter and length (a holder diameter of 0: the tool has no holder).
#pragma once

#include <vector>

#include "host/cam/object_ids.hpp"

// Tool attributes of the shape (the diameter is PARAM_ATT_TOOL_DIAMETER, 1000),
// numbered as the tool dialog's items edit them.
constexpr int PARAM_ATT_TOOL_LENGTH = 1001;
constexpr int PARAM_ATT_TOOL_FLUTE_LENGTH = 1002;
constexpr int PARAM_ATT_TOOL_TAPER_ANGLE = 1003;  // radians
constexpr int PARAM_ATT_TOOL_TIP_ANGLE = 1004;    // radians
constexpr int PARAM_ATT_TOOL_LOWER_RADIUS = 1005;
constexpr int PARAM_ATT_HOLDER_DIAMETER = 1086;
constexpr int PARAM_ATT_HOLDER_LENGTH = 1087;

struct TOOL_mill_shape_s {
  double diameter = 0.0;
  double lower_radius = 0.0;
  double taper_angle = 0.0;
  double tip_angle = 0.0;
  double flute_length = 0.0;
  bool has_holder = false;
  double holder_diameter = 0.0;
  double holder_length = 0.0;
  // The length of the tool: attribute 1001, or for a user-defined milling
  // tool the height of its profile's top.
  double length = 0.0;
};

// Makes the milling shape of the tool into `shape` (delete it with
// TOOL_delete). Answers 0, or TOOL_kNoMillShape and no shape for null, for
// an object that is no tool, for turning and drilling tools and for a
// diameter that is not positive. A user-defined milling tool (type 15) takes
// its shape from its profile segments (attributes 6000-6004): the diameter
// twice the profile's widest point, the length the height of its end; no
// shape without a segment or for a profile that makes no tool (nothing wide
// or nothing high).
constexpr int TOOL_kNoMillShape = 1850101;
int CUTTER_create_mill_tool_shape(const PARAM* tool, TOOL_mill_shape_s** shape);
void TOOL_delete(TOOL_mill_shape_s* shape);  // nothing for null

// Whether the shape is a ball: its lower radius is half its diameter and it
// has neither taper nor tip angle (each within 1e-10).
bool TOOL_is_ball_mill(const TOOL_mill_shape_s& shape);

// One segment of a tool's profile in its own plane (x: radius, y: height
// above the tip): a line, or an arc about `centre`.
struct CUTTER_profile_segment_s {
  bool arc = false;
  double start[2] = {0, 0};
  double end[2] = {0, 0};
  double centre[2] = {0, 0};
  double radius = 0.0;
  bool holder = false;  // a segment of the holder, not of the cutter
};
// The profile of a milling tool from the tip up: the flat bottom, the side up
// to the flute length (or four diameters when it has none) and the top; with
// the holder, its wider step above the flutes (the tool's holder, else one
// one and a half diameters wide and two diameters long). Answers 0, or 1 for an object
// that is not a tool with a diameter (nothing written then).
int CUTTER_ask_mill_tool_profile(const PARAM* tool, bool with_holder, std::vector<CUTTER_profile_segment_s>* profile);

// Host side: gives a tool its shape values (recorded in the undo log as
// attribute changes): a ball of the tool's diameter, and a holder.
void CUTTER_set_ball_shape(PARAM* tool);
void CUTTER_set_holder(PARAM* tool, double flute_length, double holder_diameter, double holder_length);

// The tool's solid as a replay shows it: made ready for display before the
// replay, and its display-refresh callback registered again after it (the
// replay's displays drop it). Both are counted per tool.
void CUTTER_prepare_solid_display(const PARAM* tool);
void CUTTER_register_solid_refresh(const PARAM* tool);
namespace host::cam {
int tool_solid_preparations(const PARAM* tool);
int tool_solid_refresh_registrations(const PARAM* tool);
}  // namespace host::cam

// The profile of a user-defined milling tool is a chain of segments in the
// profile plane (x: distance from the centre line, y: along it), each a line
// optionally followed by an arc tangent to it.
// The end of a line leaving `start` at `angle` (radians, from the x axis
// counter-clockwise) over `length`.
void TOOL_ud_compute_line_end(double angle, double length, const double start[2], double end[2]);
// The arc of `sweep` (radians; positive turns counter-clockwise) and
// `radius` that leaves `start` tangent to the direction `start_angle`
// (radians): its centre and end point.
void TOOL_ud_compute_arc_end(double sweep, double radius, double start_angle, const double start[2],
                             double centre[2], double end[2]);
// The turning sense of an arc: 1 counter-clockwise (a sweep of 0 or more),
// -1 clockwise.
int TOOL_ud_ask_arc_direction(double sweep);
