/*
 * Finds where a round tool rests against one curve (scm501) or two (k0570); it also converts
 * points between coordinate systems, writes feed rate text to a descriptor and draws a tool as a
 * pipe. Both searches turn the caller's matrix into an orthonormal frame, bring the curves into
 * that frame and solve in its plane. With two curves, each is offset by the tool radius, the
 * offsets are intersected, and the crossing nearest the given centre wins. The status starts as
 * TOOL_POSITION_NONE, and the point is written only together with TOOL_POSITION_FOUND.
 */
#include "host/cam/tool_positions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"

namespace {

using host::geom::Frame;
using host::geom::Vec3;

constexpr double kToolPositionsPi = 3.14159265358979323846;
// Below this a length or a sine counts as zero.
constexpr double kToolPositionsTiny = 1e-9;

// The rows of a coordinate-system matrix made orthonormal (x kept, z = x
// cross y); false when they span no plane.
bool tool_positions_frame(const double matrix[9], Frame* frame) {
  const Vec3 x = Vec3::from(matrix), y = Vec3::from(matrix + 3);
  const Vec3 z = host::geom::cross(x, y);
  const double lx = host::geom::length(x), lz = host::geom::length(z);
  // Written as "not greater" so that a NaN length fails too; parallel rows give a zero z and fail
  // here as well.
  if (!(lx > kToolPositionsTiny) || !(lz > kToolPositionsTiny)) return false;
  frame->x = x * (1.0 / lx);
  frame->z = z * (1.0 / lz);
  // The second row only picks the plane and the side: rows (2,0,0) and (1,1,0) give x (1,0,0), z
  // (0,0,1) and y (0,1,0).
  frame->y = host::geom::cross(frame->z, frame->x);
  return true;
}

bool tool_positions_finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A curve seen in the construction plane (local coordinates of the frame):
// a line through `a` to `b` with its unit direction (dx, dy) in the plane, or
// a circle about `a` of `radius`, with the arc's axes and parameter range.
struct ToolPositionsCurve {
  bool circle = false;
  Vec3 a, b;
  double dx = 0.0, dy = 0.0;
  double radius = 0.0;
  Vec3 axis_x, axis_y;
  double t0 = 0.0, t1 = 0.0;

  Vec3 arc_point(double t) const { return a + axis_x * (radius * std::cos(t)) + axis_y * (radius * std::sin(t)); }
  // The height of the curve's point over (x, y) of the plane.
  double height_at(double x, double y) const {
    // Only circles parallel to the plane are accepted, so one height holds all round.
    if (circle) return a.z;
    const double span = std::hypot(b.x - a.x, b.y - a.y);
    // The fraction is not held to 0..1, so the height carries on past the ends: from (0,0,0) to
    // (10,0,5), x = 20 gives t = 2 and height 10.
    const double t = ((x - a.x) * dx + (y - a.y) * dy) / span;
    return a.z + (b.z - a.z) * t;
  }
};

// Answers a status, and `out` is fit for use only on TOOL_POSITION_FOUND: a line seen end on has
// already stored `a` and `b` by then. For a line `circle` is left as it was, so callers pass a
// fresh object.
int tool_positions_curve(tag_t tag, const Frame& frame, ToolPositionsCurve* out) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e) return TOOL_POSITION_NONE;
  // A solid's edge is treated like a free line or arc, according to the kind of its curve.
  const bool edge = e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE;
  const bool line = e->type == ENTITY_LINE || (edge && e->curve.kind == host::geom::Curve::Kind::Line);
  const bool arc = e->type == ENTITY_ARC || (edge && e->curve.kind == host::geom::Curve::Kind::Arc);
  const host::geom::Curve& c = e->curve;
  if (line) {
    out->a = frame.toLocal(c.start);
    out->b = frame.toLocal(c.end);
    const double span = std::hypot(out->b.x - out->a.x, out->b.y - out->a.y);
    if (!(span > kToolPositionsTiny)) return TOOL_POSITION_PERPENDICULAR;  // seen end on
    out->dx = (out->b.x - out->a.x) / span;
    out->dy = (out->b.y - out->a.y) / span;
    return TOOL_POSITION_FOUND;
  }
  if (!arc || !(c.radius > kToolPositionsTiny)) return TOOL_POSITION_NONE;
  const Vec3 normal = host::geom::unitise(host::geom::cross(c.axis_x, c.axis_y), 0.0);
  // The absolute value accepts an arc whose normal points against the frame's z as readily as one
  // along it.
  const double along = std::fabs(host::geom::dot(normal, frame.z));
  if (along <= kToolPositionsTiny) return TOOL_POSITION_PERPENDICULAR;
  // 1 - cos of the tilt is about half the tilt squared, so 1e-7 admits roughly 0.00045 radians, or
  // 0.026 degrees.
  if (1.0 - along > 1e-7) return TOOL_POSITION_NONE;  // tilted: it would be seen as an ellipse
  out->circle = true;
  out->a = frame.toLocal(c.centre);
  out->radius = c.radius;
  // toLocal is applied to directions here and to points above, so the mapping has to be a pure
  // rotation.
  out->axis_x = frame.toLocal(c.axis_x);
  out->axis_y = frame.toLocal(c.axis_y);
  out->t0 = c.t0;
  out->t1 = c.t1;
  return TOOL_POSITION_FOUND;
}

struct ToolPositionsPoint2 {
  double x = 0.0, y = 0.0;
};

double tool_positions_distance(ToolPositionsPoint2 p, double x, double y) { return std::hypot(p.x - x, p.y - y); }

// An offset of a curve in the plane: a line (point, unit direction) or a circle.
struct ToolPositionsOffset {
  bool circle = false;
  double px = 0.0, py = 0.0, dx = 0.0, dy = 0.0, radius = 0.0;
};

// The places a tool centre may take while touching the curve: one offset on either side, or the
// curve itself alone when r is 0.
std::vector<ToolPositionsOffset> tool_positions_offsets(const ToolPositionsCurve& c, double r) {
  if (c.circle) {
    std::vector<ToolPositionsOffset> out{{true, c.a.x, c.a.y, 0.0, 0.0, c.radius + r}};
    // The absolute value covers a tool larger than the arc: radius 5 with r = 8 gives a circle of
    // 3, where the tool surrounds the arc's circle and touches it from within.
    if (r > 0.0) out.push_back({true, c.a.x, c.a.y, 0.0, 0.0, std::fabs(c.radius - r)});
    return out;
  }
  const double nx = -c.dy, ny = c.dx;
  std::vector<ToolPositionsOffset> out{{false, c.a.x + nx * r, c.a.y + ny * r, c.dx, c.dy, 0.0}};
  if (r > 0.0) out.push_back({false, c.a.x - nx * r, c.a.y - ny * r, c.dx, c.dy, 0.0});
  return out;
}

void tool_positions_line_circle(const ToolPositionsOffset& l, const ToolPositionsOffset& c,
                                std::vector<ToolPositionsPoint2>* out) {
  // Drops the circle's centre onto the line, then steps half a chord both ways. For the x axis and
  // a circle of radius 5 about (3,4), the foot is (3,0), h2 is 25 - 16 = 9 and the points are
  // (6,0) and (0,0).
  const double s = (c.px - l.px) * l.dx + (c.py - l.py) * l.dy;
  const double fx = l.px + l.dx * s, fy = l.py + l.dy * s;
  const double h2 = c.radius * c.radius - ((c.px - fx) * (c.px - fx) + (c.py - fy) * (c.py - fy));
  // Rounding can push a tangent slightly below zero; within the tolerance it counts as touching
  // and yields the same point twice.
  if (h2 < -kToolPositionsTiny * std::max(1.0, c.radius * c.radius)) return;
  const double h = std::sqrt(std::max(0.0, h2));
  out->push_back({fx + l.dx * h, fy + l.dy * h});
  out->push_back({fx - l.dx * h, fy - l.dy * h});
}

// Where two offsets meet; offsets that coincide (parallel lines at the
// same place, equal circles about one centre) give their point nearest
// `near`.
void tool_positions_meet(const ToolPositionsOffset& p, const ToolPositionsOffset& q, ToolPositionsPoint2 near,
                         std::vector<ToolPositionsPoint2>* out) {
  if (!p.circle && !q.circle) {
    // Both directions are unit vectors, so this is the sine of the angle between the lines.
    const double det = p.dx * q.dy - p.dy * q.dx;
    if (std::fabs(det) <= kToolPositionsTiny) {
      // Distance of q's line from p's, measured along p's normal; only lines at the same place go
      // on to the projection of `near`.
      const double across = (q.px - p.px) * -p.dy + (q.py - p.py) * p.dx;
      if (std::fabs(across) > kToolPositionsTiny * std::max(1.0, std::fabs(p.px) + std::fabs(p.py))) return;
      const double s = (near.x - p.px) * p.dx + (near.y - p.py) * p.dy;
      out->push_back({p.px + p.dx * s, p.py + p.dy * s});
      return;
    }
    const double s = ((q.px - p.px) * q.dy - (q.py - p.py) * q.dx) / det;
    out->push_back({p.px + p.dx * s, p.py + p.dy * s});
    return;
  }
  if (!p.circle) return tool_positions_line_circle(p, q, out);
  if (!q.circle) return tool_positions_line_circle(q, p, out);
  const double ex = q.px - p.px, ey = q.py - p.py, d = std::hypot(ex, ey);
  if (!(d > kToolPositionsTiny)) {
    const double towards = std::hypot(near.x - p.px, near.y - p.py);
    // Equal circles need a direction from the centre to pick a point, so `near` lying on the
    // centre yields nothing.
    if (std::fabs(p.radius - q.radius) > kToolPositionsTiny * std::max(1.0, p.radius) || !(towards > 0.0)) return;
    out->push_back({p.px + (near.x - p.px) / towards * p.radius, p.py + (near.y - p.py) / towards * p.radius});
    return;
  }
  // Distance from p's centre to the common chord, along the line of centres. Two circles of radius
  // 5 about (0,0) and (6,0) give along = 3 and h = 4, hence (3,4) and (3,-4).
  const double along = (p.radius * p.radius - q.radius * q.radius + d * d) / (2.0 * d);
  const double h2 = p.radius * p.radius - along * along;
  // Negative both when the circles lie too far apart and when one lies inside the other without
  // touching.
  if (h2 < -kToolPositionsTiny * std::max(1.0, p.radius * p.radius)) return;
  const double h = std::sqrt(std::max(0.0, h2));
  const double mx = p.px + ex / d * along, my = p.py + ey / d * along;
  out->push_back({mx - ey / d * h, my + ex / d * h});
  out->push_back({mx + ey / d * h, my - ex / d * h});
}

// How far apart two curves lie in the plane (0 when they meet).
double tool_positions_gap(const ToolPositionsCurve& p, const ToolPositionsCurve& q) {
  // Lines count as endless and arcs as full circles here, just as their offsets do, so the gap
  // fits what tool_positions_meet can find.
  if (!p.circle && !q.circle) {
    if (std::fabs(p.dx * q.dy - p.dy * q.dx) > kToolPositionsTiny) return 0.0;
    return std::fabs((q.a.x - p.a.x) * -p.dy + (q.a.y - p.a.y) * p.dx);
  }
  if (p.circle != q.circle) {
    const ToolPositionsCurve& l = p.circle ? q : p;
    const ToolPositionsCurve& c = p.circle ? p : q;
    const double across = std::fabs((c.a.x - l.a.x) * -l.dy + (c.a.y - l.a.y) * l.dx);
    return std::max(0.0, across - c.radius);
  }
  const double d = std::hypot(q.a.x - p.a.x, q.a.y - p.a.y);
  if (d > p.radius + q.radius) return d - p.radius - q.radius;
  // One circle inside the other: radii 5 and 2 with centres 1 apart leave a gap of 3 - 1 = 2.
  // Circles that cross give a negative value, which becomes 0.
  const double inner = std::fabs(p.radius - q.radius) - d;
  return std::max(0.0, inner);
}

// The parameter of an arc's point nearest the angle `t`, inside its range.
double tool_positions_arc_parameter(const ToolPositionsCurve& c, double t, const Vec3& reference) {
  const double two_pi = 2.0 * kToolPositionsPi;
  // The double fmod brings the angle to less than one turn past t0, even when the difference is
  // negative: t = -pi/2 on an arc from pi to 2 pi becomes 3 pi/2.
  double inside = c.t0 + std::fmod(std::fmod(t - c.t0, two_pi) + two_pi, two_pi);
  if (inside <= c.t1) return inside;
  const auto far = [&](double u) {
    const Vec3 p = c.arc_point(u);
    return std::hypot(p.x - reference.x, p.y - reference.y);
  };
  // Outside the range the nearest point is an end, chosen by distance in the plane; a tie takes
  // the start.
  return far(c.t0) <= far(c.t1) ? c.t0 : c.t1;
}

}  // namespace

// Undone by m514 only while the matrix rows are orthonormal, because neither function normalises
// them.
void m513(const double origin[3], const double matrix[9], const double local[3], double absolute[3]) {
  const Vec3 o = Vec3::from(origin), x = Vec3::from(matrix), y = Vec3::from(matrix + 3), z = Vec3::from(matrix + 6);
  (o + x * local[0] + y * local[1] + z * local[2]).to(absolute);
}

void m514(const double origin[3], const double matrix[9], const double absolute[3], double local[3]) {
  const double relative[3] = {absolute[0] - origin[0], absolute[1] - origin[1], absolute[2] - origin[2]};
  h105(relative, matrix, local);
}

void h105(const double vector[3], const double matrix[9], double local[3]) {
  const Vec3 v = Vec3::from(vector);
  // All three products are ready before the copy, so `local` may be the same array as `vector`.
  const double out[3] = {host::geom::dot(v, Vec3::from(matrix)), host::geom::dot(v, Vec3::from(matrix + 3)),
                         host::geom::dot(v, Vec3::from(matrix + 6))};
  std::copy(out, out + 3, local);
}

void scm501(const tag_t* curve, const int* method, const double reference[3], const double* radius,
            const double matrix[9], double point[3], int* status) {
  if (!status) return;
  *status = TOOL_POSITION_NONE;
  Frame frame;
  if (!curve || !method || !reference || !radius || !matrix || !point || !tool_positions_frame(matrix, &frame)) return;
  // The negated comparison refuses a NaN radius and isfinite an infinite one; a radius of 0 is
  // allowed and puts the centre on the curve itself.
  if ((*method != 2 && *method != 3) || !(*radius >= 0.0) || !std::isfinite(*radius)) return;
  ToolPositionsCurve c;
  const int shape = tool_positions_curve(*curve, frame, &c);
  if (shape != TOOL_POSITION_FOUND) {
    *status = shape;
    return;
  }
  const Vec3 r = frame.toLocal(Vec3::from(reference));
  Vec3 foot, across;  // the curve's point and the unit normal in the plane towards the tool
  if (c.circle) {
    double t = std::atan2(host::geom::dot(r - c.a, c.axis_y), host::geom::dot(r - c.a, c.axis_x));
    t = tool_positions_arc_parameter(c, t, r);
    // Method 3 replaces the nearest point by the nearer end of the curve, even when the nearest
    // point lies between the ends.
    if (*method == 3) {
      const Vec3 p0 = c.arc_point(c.t0), p1 = c.arc_point(c.t1);
      t = std::hypot(p0.x - r.x, p0.y - r.y) <= std::hypot(p1.x - r.x, p1.y - r.y) ? c.t0 : c.t1;
    }
    foot = c.arc_point(t);
    const Vec3 out{(foot.x - c.a.x) / c.radius, (foot.y - c.a.y) / c.radius, 0.0};
    // The tool goes on the side of the reference point: for an arc of radius 10 and a tool of
    // radius 3, a reference inside puts the centre 7 from the arc's centre, one outside puts it at
    // 13.
    const bool inside = std::hypot(r.x - c.a.x, r.y - c.a.y) < c.radius;
    across = inside ? -out : out;
  } else {
    const double span = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
    double s = (r.x - c.a.x) * c.dx + (r.y - c.a.y) * c.dy;
    s = std::clamp(s, 0.0, span);
    if (*method == 3) {
      s = std::hypot(c.a.x - r.x, c.a.y - r.y) <= std::hypot(c.b.x - r.x, c.b.y - r.y) ? 0.0 : span;
    }
    // span is above zero because tool_positions_curve refuses lines seen end on. Interpolating in
    // space keeps the foot at the line's own height there.
    foot = c.a + (c.b - c.a) * (s / span);
    const Vec3 normal{-c.dy, c.dx, 0.0};
    const double side = (r.x - foot.x) * normal.x + (r.y - foot.y) * normal.y;
    // A reference exactly on the line falls to the left of its direction.
    across = side < 0.0 ? -normal : normal;
  }
  // `across` has no z, so the tool centre stays at the height of the foot.
  const Vec3 centre = frame.toGlobal(foot + across * *radius);
  if (!tool_positions_finite(centre)) return;
  centre.to(point);
  *status = TOOL_POSITION_FOUND;
}

void k0570(const tag_t* first, const tag_t* second, const double centre[3], const double* radius,
           const double matrix[9], double point[3], int* status) {
  if (!status) return;
  *status = TOOL_POSITION_NONE;
  Frame frame;
  if (!first || !second || !centre || !radius || !matrix || !point || !tool_positions_frame(matrix, &frame)) return;
  if (!(*radius >= 0.0) || !std::isfinite(*radius)) return;
  ToolPositionsCurve p, q;
  const int shape_p = tool_positions_curve(*first, frame, &p);
  const int shape_q = tool_positions_curve(*second, frame, &q);
  // Checked for both curves first, so a perpendicular second curve is reported even when the first
  // is of no usable kind.
  for (const int shape : {shape_p, shape_q}) {
    if (shape == TOOL_POSITION_PERPENDICULAR) {
      *status = shape;
      return;
    }
  }
  if (shape_p != TOOL_POSITION_FOUND || shape_q != TOOL_POSITION_FOUND) return;
  const Vec3 near = frame.toLocal(Vec3::from(centre));
  const ToolPositionsPoint2 near2{near.x, near.y};
  std::vector<ToolPositionsPoint2> candidates;
  // At most four pairs of offsets with two points each, one for every choice of sides; only the
  // distance to `centre` decides between them.
  for (const ToolPositionsOffset& a : tool_positions_offsets(p, *radius))
    for (const ToolPositionsOffset& b : tool_positions_offsets(q, *radius))
      tool_positions_meet(a, b, near2, &candidates);
  if (candidates.empty()) {
    if (tool_positions_gap(p, q) > 2.0 * *radius + kToolPositionsTiny) *status = TOOL_POSITION_TOO_SMALL;
    return;
  }
  const auto best = std::min_element(candidates.begin(), candidates.end(), [&](const auto& u, const auto& v) {
    return tool_positions_distance(u, near.x, near.y) < tool_positions_distance(v, near.x, near.y);
  });
  // The height comes from the first curve, so swapping the curves can change the point's z.
  const Vec3 found = frame.toGlobal(Vec3{best->x, best->y, p.height_at(best->x, best->y)});
  if (!tool_positions_finite(found)) return;
  found.to(point);
  *status = TOOL_POSITION_FOUND;
}

void scm505(const int* unit, ED_descriptor* descriptor, double position[2], const double* feed_rate,
            const int* feed_unit, double* last_feed_rate, int* last_feed_unit, int* written) {
  if (!written) return;
  *written = 0;
  if (!feed_rate || !feed_unit || !last_feed_rate || !last_feed_unit) return;
  if (*feed_rate == TOOL_FEED_NONE || !std::isfinite(*feed_rate)) return;
  // An unchanged rate and unit write nothing and leave `written` at 0.
  if (*feed_rate == *last_feed_rate && *feed_unit == *last_feed_unit) return;
  static constexpr const char* kUnits[] = {"", ",IPM", ",IPR", ",MMPM", ",MMPR"};
  // A unit outside 1 to 4 gives no unit word; 0.25 with unit 2 and four places gives
  // "FEDRAT/0.2500,IPR".
  const char* unit_word = *feed_unit >= 1 && *feed_unit <= 4 ? kUnits[*feed_unit] : "";
  int places = 4, found = 0;
  if (descriptor) edecpl(unit, &descriptor->current, &places, &found);
  // Without a descriptor, or when edecpl does not answer 1, four decimals are used whatever it
  // left in `places`.
  if (found != 1) places = 4;
  char text[96];
  const int length = std::snprintf(text, sizeof text, "FEDRAT/%.*f%s", places, *feed_rate, unit_word);
  // snprintf answers the length it needed, so a result that fills or exceeds the buffer was cut
  // short and is not sent.
  if (length <= 0 || length >= static_cast<int>(sizeof text)) return;
  const double number = 0.0;
  int status = 0;
  ed28(unit, descriptor, position, text, &length, &number, &status);
  // The last rate and unit change only after a successful write, so a failed one is tried again at
  // the next call.
  if (status != ED_OK) return;
  *last_feed_rate = *feed_rate;
  *last_feed_unit = *feed_unit;
  *written = 1;
}

void tool_ftn_display_at_point_old(const double point[3], const double axis[3], const int* tool_type,
                                   const double tool_data[15], const int* first_flag, const int* second_flag,
                                   const int* third_flag) {
  (void)tool_type;
  (void)first_flag;
  (void)second_flag;
  (void)third_flag;
  if (!point || !axis || !tool_data) return;
  const double diameter = std::max(tool_data[0], 0.0);
  // Without a length the pipe is five diameters long, 50 for a diameter of 10; with no diameter
  // either it is 1 long, so there is still something to draw.
  double length = tool_data[2] > 0.0 ? tool_data[2] : 5.0 * diameter;
  if (!(length > 0.0)) length = 1.0;
  DSS_TEMP_view_spec_s view;
  const int mode = 0, color = 0;
  DSS_TEMP_display_linear_pipe(view, mode, color, point, axis, length, diameter * 0.5, diameter * 0.5);
}
