/*
 * Draws each non-contact motion as a line or arc from the end of the host's last motion to its own
 * end, repeated for each view the host lists. The node is added with its radius at zero and its
 * switches off, so only centre curves appear until MF_set_display_rubberband_data is called.
 * Curves are drawn first, since a failed offset direction also suppresses the circles.
 */
#include "debug/mf_rubber_banding.hpp"

#include <cmath>

#include "host/cam/mf_list.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"

namespace {

constexpr double kDegreesToRadians = 0.01745329251994328;
constexpr double kFullCircle = 6.283185307179586;

struct Point {
  double v[3];
};

Point along(const double p[3], double scale, const double n[3]) {
  return {{p[0] + scale * n[0], p[1] + scale * n[1], p[2] + scale * n[2]}};
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The point in the frame whose rows are `m`.
Point in_frame(const double m[9], const double p[3]) { return {{dot(m, p), dot(m + 3, p), dot(m + 6, p)}}; }

// A full turn from angle 0 in the frame that h099 fills from the axis.
void circle(int view, const double centre[3], double radius, const double axis[3]) {
  double frame[9];
  h099(axis, frame);
  OGP_arc(view, centre, radius, 0.0, kFullCircle, frame);
}

// The centre line and, with offsets, the two offset lines. Answers whether
// the circles are to be drawn: false when the line's offset direction cannot
// be found (a zero-length line, a line not normal to the tool axis).
bool draw_line(const MF_rubberband_data_t& r, int view, const double p0[3], const MOTION_s& m) {
  OGP_line(view, p0, m.end);
  if (!r.offsets) return true;
  const double diff[3] = {p0[0] - m.end[0], p0[1] - m.end[1], p0[2] - m.end[2]};
  double d[3];
  double length = 0.0;
  if (VEC3_unitize(diff, r.length_tolerance, &length, d) != 0) return false;
  // The offset lines lie in the plane normal to the tool axis, so a line that leaves this plane
  // gets only its centre line.
  if (std::fabs(dot(d, m.tool_axis)) > r.length_tolerance) return false;
  const double* a = m.tool_axis;
  // Cross product of line direction and tool axis. For a line from (0,0,0) to (10,0,0) with axis
  // (0,0,1), d is (-1,0,0) and n becomes (0,1,0); a radius of 5 puts the offset lines at y = 5 and
  // y = -5.
  const double across[3] = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2], d[0] * a[1] - d[1] * a[0]};
  double n[3];
  if (VEC3_unitize(across, r.length_tolerance, &length, n) != 0) return false;
  for (double side : {r.radius, -r.radius}) {
    const Point from = along(p0, side, n), to = along(m.end, side, n);
    OGP_line(view, from.v, to.v);
  }
  return true;
}

void draw_arc(const MF_rubberband_data_t& r, int view, const double p0[3], const MOTION_s& m) {
  // Flipping the axis for a clockwise arc lets the code below treat both kinds as sweeps with
  // growing angle.
  const double sign = m.shape == MOTION_shape_circular_cw ? -1.0 : 1.0;
  const double axis[3] = {sign * m.arc_axis[0], sign * m.arc_axis[1], sign * m.arc_axis[2]};
  double frame[9];
  h099(axis, frame);
  // The points are only rotated, not shifted, which is enough because the angles are taken
  // relative to the centre.
  const Point start = in_frame(frame, p0), end = in_frame(frame, m.end), centre = in_frame(frame, m.arc_centre);
  const double from = h221(centre.v, start.v) * kDegreesToRadians;
  double to = h221(centre.v, end.v) * kDegreesToRadians;
  // Keeps the sweep going forwards: from 270 to 90 degrees, the end becomes 450 and the arc covers
  // 180 degrees.
  if (from > to) to += kFullCircle;
  OGP_arc(view, m.arc_centre, m.radius, from, to, frame);
  if (!r.offsets) return;
  OGP_arc(view, m.arc_centre, m.radius + r.radius, from, to, frame);
  // The inner arc exists only while the arc is larger than the tool. Radius 10 with tool radius 4
  // gives arcs at 14 and 6; radius 3 gives only the one at 7.
  if (m.radius > r.radius + r.number_tolerance) OGP_arc(view, m.arc_centre, m.radius - r.radius, from, to, frame);
}

}  // namespace

RING_node_s* MF_add_display_rubberband(RING_header_s* list) {
  if (!list) return nullptr;
  RING_node_s* node = MF__add_filter(list, MF_rubberband_filter);
  if (!node) return nullptr;
  auto* record = static_cast<MF_rubberband_data_t*>(
      CMEM_private_alloc_in_pool(list->pool, sizeof(MF_rubberband_data_t), "mf_rubber_banding", __LINE__));
  if (!record) return nullptr;
  *record = MF_rubberband_data_t{EQ_ask_number_tolerance(), EQ_ask_length_tolerance(), 0.0, 0, false, false, false};
  MF__add_data_structure(list, node, record, MF_kRubberbandDataKey);
  return node;
}

int MF_set_display_rubberband_data(RING_header_s* list, double radius, int count, bool offsets, bool end_circles) {
  RING_node_s* node = MF_node_corresponding_to_key(list, MF_kRubberbandDataKey, 1);
  if (!node) return 0;
  auto* record = static_cast<MF_rubberband_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kRubberbandDataKey));
  record->offsets = offsets;
  record->count = count;
  record->radius = radius;
  // Each call arms the circle again, so new data starts a new outline.
  record->start_circle_pending = true;
  record->end_circles = end_circles;
  return 1;
}

int MF_rubberband_filter(CEVENT_s* event, RING_node_s* node) {
  auto* record = static_cast<MF_rubberband_data_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kRubberbandDataKey));
  const auto* motion = static_cast<const MOTION_s*>(CEVENT_ask_data(event, CEVENT_TYPE_MOTION));
  if (record && event->type == CEVENT_TYPE_MOTION && motion && !(motion->flags & MOTION_flag_contact) &&
      motion->motion_type != 0 && MOTION_ask_last_motion()) {
    int* views = nullptr;
    const int count = DSS_VIEW_ask_list_of_any_vsn(-1, &views);
    for (int i = 0; i < count; ++i) MF_rubberband_draw(record, views[i], motion);
    // The host hands over the view list, which has to be released here.
    SM_free(views);
  }
  MF_output_event(event, node->next);
  return 1;
}

void MF_rubberband_draw(MF_rubberband_data_t* record, int view, const MOTION_s* motion) {
  const MOTION_s* last = MOTION_ask_last_motion();
  if (!record || !motion || !last) return;
  const MF_rubberband_data_t& r = *record;
  // With a last motion of type 0 there is no curve to draw from it, yet the end circle below is
  // still drawn.
  if (last->motion_type != 0) {
    if (motion->shape == MOTION_shape_line) {
      if (!draw_line(r, view, last->end, *motion)) return;
    } else if (motion->shape == MOTION_shape_circular_cw || motion->shape == MOTION_shape_circular_ccw) {
      draw_arc(r, view, last->end, *motion);
    } else {
      return;
    }
    // Needs the offsets as well, since the circle closes the start of the outline they form.
    if (r.offsets && record->start_circle_pending) {
      circle(view, last->end, r.radius, motion->tool_axis);
      record->start_circle_pending = false;
    }
  }
  if (r.end_circles) circle(view, motion->end, r.radius, motion->tool_axis);
}
