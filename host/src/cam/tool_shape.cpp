/*
 * Builds a mill's basic shape from a tool's parameters and derives an outline from it.
 * CUTTER_create_mill_tool_shape reads the dimensions directly or, for a user-defined mill, walks
 * the stored segments with the TOOL_ud functions to find the widest point and the top.
 * CUTTER_ask_mill_tool_profile turns that shape into line segments, with a holder on request.
 * Setters for ball and holder parameters work on the same attributes, and counters kept in the
 * host context record solid display requests by tool tag.
 */
#include "host/cam/tool_shape.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

constexpr double kShapeTolerance = 1e-10;
constexpr int kDrillingToolType = 2;
constexpr int kUserDefinedMillType = 15;
// Parameter numbers of the user-defined profile: the segment count, then four parallel lists read
// with one entry per segment.
constexpr int kSegmentCount = 6000;
constexpr int kLineLengths = 6001;
constexpr int kStartAngles = 6002;
constexpr int kArcRadii = 6003;
constexpr int kArcSweeps = 6004;
// The profile holds at most this many segments; a larger stored count is read up to it.
constexpr int kMaxSegments = 50;
constexpr double kHalfPi = 1.5707963267948966;

// A list shorter than the segment count reads as 0 from there on, which means no line or no arc
// for that segment; k must not be negative.
double at(const std::vector<double>& values, int k) {
  return k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
}

// Widest point and top of a user-defined profile walked from the origin.
bool user_defined_extent(const PARAM& tool, double* widest, double* top) {
  // A negative count becomes 0, which leaves both extents at 0 and so reports no shape.
  const int count = std::clamp(tool.ask_int(kSegmentCount), 0, kMaxSegments);
  const std::vector<double> lengths = tool.ask_real_list(kLineLengths);
  const std::vector<double> angles = tool.ask_real_list(kStartAngles);
  const std::vector<double> radii = tool.ask_real_list(kArcRadii);
  const std::vector<double> sweeps = tool.ask_real_list(kArcSweeps);
  double point[2] = {0.0, 0.0};
  *widest = 0.0;
  *top = 0.0;
  // Each segment is a line followed by an optional arc leaving at the same angle, and starts where
  // the last one ended. Angle 0, length 0, radius 5 and sweep pi/2 end at (5,5); a second with
  // angle pi/2 and length 20 ends at (5,25), giving widest 5 and top 25.
  for (int k = 0; k < count; ++k) {
    double line_end[2];
    TOOL_ud_compute_line_end(at(angles, k), at(lengths, k), point, line_end);
    *widest = std::max(*widest, line_end[0]);
    point[0] = line_end[0];
    point[1] = line_end[1];
    const double sweep = at(sweeps, k);
    if (std::fabs(sweep) > kShapeTolerance) {
      double centre[2], arc_end[2];
      const double radius = at(radii, k);
      TOOL_ud_compute_arc_end(sweep, radius, at(angles, k), line_end, centre, arc_end);
      // The arc reaches its widest where its tangent is parallel to the centre line.
      const double from = at(angles, k), to = from + sweep;
      if ((from - kHalfPi) * (to - kHalfPi) < 0.0) *widest = std::max(*widest, centre[0] + std::fabs(radius));
      *widest = std::max(*widest, arc_end[0]);
      point[0] = arc_end[0];
      point[1] = arc_end[1];
    }
    *top = std::max(*top, point[1]);
  }
  // A profile without width or without height is no usable shape.
  return *widest > kShapeTolerance && *top > kShapeTolerance;
}

}  // namespace

// Answers 0 and hands the caller a new shape to release with TOOL_delete; on any refusal `shape`
// is null, since it is cleared before the checks.
int CUTTER_create_mill_tool_shape(const PARAM* tool, TOOL_mill_shape_s** shape) {
  if (shape) *shape = nullptr;
  if (!shape || !CUTTER_is_tool(tool) || CUTTER_is_turning_tool(tool) || CUTTER_ask_type(tool) == kDrillingToolType)
    return TOOL_kNoMillShape;
  if (CUTTER_ask_type(tool) == kUserDefinedMillType) {
    double widest = 0.0, top = 0.0;
    if (!user_defined_extent(*tool, &widest, &top)) return TOOL_kNoMillShape;
    auto* made = new TOOL_mill_shape_s;
    // The profile is measured from the centre line, so its widest point is a radius; the whole
    // height also counts as flute length.
    made->diameter = 2.0 * widest;
    made->length = top;
    made->flute_length = top;
    *shape = made;
    return 0;
  }
  const double diameter = tool->ask_real(PARAM_ATT_TOOL_DIAMETER);
  if (!(diameter > 0.0)) return TOOL_kNoMillShape;
  auto* made = new TOOL_mill_shape_s;
  made->diameter = diameter;
  made->lower_radius = tool->ask_real(PARAM_ATT_TOOL_LOWER_RADIUS);
  made->taper_angle = tool->ask_real(PARAM_ATT_TOOL_TAPER_ANGLE);
  made->tip_angle = tool->ask_real(PARAM_ATT_TOOL_TIP_ANGLE);
  made->flute_length = tool->ask_real(PARAM_ATT_TOOL_FLUTE_LENGTH);
  made->holder_diameter = tool->ask_real(PARAM_ATT_HOLDER_DIAMETER);
  made->holder_length = tool->ask_real(PARAM_ATT_HOLDER_LENGTH);
  // The diameter alone decides: a holder without a length still counts, and the profile then
  // supplies a length.
  made->has_holder = made->holder_diameter > 0.0;
  made->length = tool->ask_real(PARAM_ATT_TOOL_LENGTH);
  *shape = made;
  return 0;
}

void TOOL_delete(TOOL_mill_shape_s* shape) { delete shape; }

// Matches what CUTTER_set_ball_shape stores, with a tolerance that is absolute and not scaled to
// the tool's size.
bool TOOL_is_ball_mill(const TOOL_mill_shape_s& shape) {
  return std::fabs(shape.lower_radius - shape.diameter / 2.0) <= kShapeTolerance &&
         std::fabs(shape.taper_angle) <= kShapeTolerance && std::fabs(shape.tip_angle) <= kShapeTolerance;
}

void CUTTER_set_ball_shape(PARAM* tool) {
  // The radius is worked out once from the present diameter, so a later change of diameter needs
  // another call to keep the ball shape.
  tool->set_real(PARAM_ATT_TOOL_LOWER_RADIUS, tool->ask_real(PARAM_ATT_TOOL_DIAMETER) / 2.0);
  tool->set_real(PARAM_ATT_TOOL_TAPER_ANGLE, 0.0);
  tool->set_real(PARAM_ATT_TOOL_TIP_ANGLE, 0.0);
}

void CUTTER_set_holder(PARAM* tool, double flute_length, double holder_diameter, double holder_length) {
  tool->set_real(PARAM_ATT_TOOL_FLUTE_LENGTH, flute_length);
  tool->set_real(PARAM_ATT_HOLDER_DIAMETER, holder_diameter);
  tool->set_real(PARAM_ATT_HOLDER_LENGTH, holder_length);
}

// The outline is one half of the tool, with x as the distance from the centre line and y as the
// height above the tip. It answers 1 without touching `profile` when there is no mill shape,
// because the list is cleared only after that check.
int CUTTER_ask_mill_tool_profile(const PARAM* tool, bool with_holder, std::vector<CUTTER_profile_segment_s>* profile) {
  if (!profile) return 1;
  TOOL_mill_shape_s* made = nullptr;
  if (CUTTER_create_mill_tool_shape(tool, &made) != 0) return 1;
  // Copied so that the allocated shape can be released at once, ahead of the two exits below.
  const TOOL_mill_shape_s shape = *made;
  TOOL_delete(made);
  const double diameter = shape.diameter;
  const double r = diameter / 2;
  const double length = shape.flute_length > 0 ? shape.flute_length : 4 * diameter;
  auto line = [&](double x0, double y0, double x1, double y1, bool holder) {
    CUTTER_profile_segment_s s;
    s.start[0] = x0;
    s.start[1] = y0;
    s.end[0] = x1;
    s.end[1] = y1;
    s.holder = holder;
    profile->push_back(s);
  };
  profile->clear();
  line(0, 0, r, 0, false);
  line(r, 0, r, length, false);
  // Without the holder a closing line leads back to the centre line, three segments in all; with
  // it there are five.
  if (!with_holder) {
    line(r, length, 0, length, false);
    return 0;
  }
  // Missing holder sizes follow the tool: diameter 10 and flute length 30 give a holder radius of
  // 15 and a top at 30 + 20 = 50.
  const double holder_r = shape.has_holder ? shape.holder_diameter / 2 : 1.5 * diameter;
  const double holder_top = length + (shape.has_holder && shape.holder_length > 0 ? shape.holder_length : 2 * diameter);
  line(r, length, holder_r, length, true);
  line(holder_r, length, holder_r, holder_top, true);
  line(holder_r, holder_top, 0, holder_top, true);
  return 0;
}

namespace {

struct ToolSolidDisplays {
  std::map<ZQS::Tag, int> prepared;
  std::map<ZQS::Tag, int> registered;
};
ToolSolidDisplays& solid_displays() { return host::context().slot<ToolSolidDisplays>(); }

// Looks up with find, so asking about a tool never counted adds no entry.
int count_of(const std::map<ZQS::Tag, int>& counts, const PARAM* tool) {
  if (!tool) return 0;
  const auto it = counts.find(tool->GetTag());
  return it == counts.end() ? 0 : it->second;
}

}  // namespace

void CUTTER_prepare_solid_display(const PARAM* tool) {
  if (tool) ++solid_displays().prepared[tool->GetTag()];
}

void CUTTER_register_solid_refresh(const PARAM* tool) {
  if (tool) ++solid_displays().registered[tool->GetTag()];
}

int host::cam::tool_solid_preparations(const PARAM* tool) { return count_of(solid_displays().prepared, tool); }
int host::cam::tool_solid_refresh_registrations(const PARAM* tool) {
  return count_of(solid_displays().registered, tool);
}

// Angles are in radians from the outward x direction towards y, so pi/2 runs straight up along the
// centre line.
void TOOL_ud_compute_line_end(double angle, double length, const double start[2], double end[2]) {
  end[0] = start[0] + length * std::cos(angle);
  end[1] = start[1] + length * std::sin(angle);
}

int TOOL_ud_ask_arc_direction(double sweep) { return sweep < 0.0 ? -1 : 1; }

void TOOL_ud_compute_arc_end(double sweep, double radius, double start_angle, const double start[2],
                             double centre[2], double end[2]) {
  // The centre lies on the side the arc turns to, one radius from the start.
  const double turn = TOOL_ud_ask_arc_direction(sweep);
  // For a sweep of -pi/2 from (0,0) at angle pi/2 with radius 5, turn is -1, the centre is (5,0)
  // and the end is (5,5).
  centre[0] = start[0] - turn * radius * std::sin(start_angle);
  centre[1] = start[1] + turn * radius * std::cos(start_angle);
  const double end_angle = start_angle + sweep;
  end[0] = centre[0] + turn * radius * std::sin(end_angle);
  end[1] = centre[1] - turn * radius * std::cos(end_angle);
}
