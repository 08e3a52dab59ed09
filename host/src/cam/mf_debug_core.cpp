/*
 * Holds the debug switches of the motion filters and writes filter records and events as text to
 * the listing window, beside small vector, arc and display helpers. The switches, reserved views
 * and interpolated curve ids live in the current context, so setters and askers meet only within
 * one context. The filter listers share one routine, which reads a record through a table of field
 * offsets. The arc measure builds on the unit vector and angle helpers, which refuse lengths
 * within the length tolerance.
 */
#include "host/cam/mf_debug_core.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <cstdio>
#include <set>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/mf_records.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// An id missing from the set counts as not interpolated, so the set holds only the curves marked
// as interpolated.
struct MfDebugCoreState {
  MF_debug_options_t options{};
  bool nurbs_creation = false;
  bool nurbs_deviation = false;
  int views[MF_kReservedViews] = {};
  std::set<int> interpolated;
};
MfDebugCoreState& mf_debug_core_state() { return host::context().slot<MfDebugCoreState>(); }

constexpr double kPi = 3.14159265358979323846;

using host::geom::Vec3;

// The attribute lets the compiler check the arguments of each call against its format, which a
// plain variadic function would not get.
void line_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void line_out(const char* format, ...) {
  // Text beyond 255 characters is cut off by vsnprintf, which still ends the line properly.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  base_ListWin_OutputLine(line);
}

// One parameter of a filter's record: its name, how it is written and
// where it lies in the record.
struct FilterParameter {
  const char* name;
  // The kind decides how the bytes at the offset are read, so it has to agree with the field's
  // type: Real for a double, Int for an int, Tag for a tag_t and Point for three doubles in a row.
  enum Kind { Real, Int, Tag, Point } kind;
  std::size_t offset;
};

#define MF_PARAMETER(record, field, kind, name) FilterParameter{name, FilterParameter::kind, offsetof(record, field)}

// The parameters of a filter's record as its lister writes them, after the
// listing's prefix of twelve blanks.
void list_filter_parameters(RING_node_s* node, int key, std::initializer_list<FilterParameter> parameters) {
  // The key must be the one under which a record of exactly the table's type was stored, since the
  // data comes back as an untyped pointer. A null node or one without that data lists nothing.
  const auto* data = node ? static_cast<const char*>(APP_DATA__ask_app_data(&node->app_list, key)) : nullptr;
  if (!data) return;
  constexpr const char* kPrefix = "            ";
  for (const FilterParameter& p : parameters) {
    const char* at = data + p.offset;
    switch (p.kind) {
      case FilterParameter::Real: line_out("%s%s: %f", kPrefix, p.name, *reinterpret_cast<const double*>(at)); break;
      case FilterParameter::Int: line_out("%s%s: %d", kPrefix, p.name, *reinterpret_cast<const int*>(at)); break;
      case FilterParameter::Tag: line_out("%s%s: %u", kPrefix, p.name, *reinterpret_cast<const tag_t*>(at)); break;
      case FilterParameter::Point: {
        const auto* v = reinterpret_cast<const double*>(at);
        line_out("%s%s: ( %f, %f, %f )", kPrefix, p.name, v[0], v[1], v[2]);
        break;
      }
    }
  }
}

}  // namespace

// Gives the live options and not a copy, so what is written through the pointer is seen by
// MF__debug_option_is_active at once.
MF_debug_options_t* MF_ask_debug_options() { return &mf_debug_core_state().options; }

// Option 0 asks for the dialog and 1 for the automatic check; another number counts as inactive.
bool MF__debug_option_is_active(int option) {
  const MF_debug_options_t& o = mf_debug_core_state().options;
  if (option == 0) return o.debug_dialog != 0;
  if (option == 1) return o.auto_check != 0;
  return false;
}

bool MF__ask_debug_nurbs_creation() { return mf_debug_core_state().nurbs_creation; }
void MF__set_debug_nurbs_creation(bool on) { mf_debug_core_state().nurbs_creation = on; }
bool MF__ask_debug_nurbs_deviation() { return mf_debug_core_state().nurbs_deviation; }
void MF__set_debug_nurbs_deviation(bool on) { mf_debug_core_state().nurbs_deviation = on; }

// Clears the reservations and hands out the array itself, which has MF_kReservedViews entries.
// Calling it again wipes what was reserved through the earlier pointer, while mf_view_reservation
// reads the same array without clearing it.
int* MF_debug__init_view_reservation() {
  int* views = mf_debug_core_state().views;
  std::fill(views, views + MF_kReservedViews, 0);
  return views;
}

namespace host::cam {
const int* mf_view_reservation() { return mf_debug_core_state().views; }
// Marking an id twice or clearing one that was not marked changes nothing.
void set_nurbs_interpolated(int nurbs_id, bool interpolated) {
  if (interpolated)
    mf_debug_core_state().interpolated.insert(nurbs_id);
  else
    mf_debug_core_state().interpolated.erase(nurbs_id);
}
}  // namespace host::cam

// The format sets the depth: below 1 only the number and type, at 1 also the move itself, from 2
// on also the tool axis, arc and contact data. An event that carries no motion gets the first line
// alone at whatever depth.
void MF_debug__dump_event_data(const CEVENT_s* event, int event_number, int format) {
  if (!event) return;
  line_out("Event # %d: type %d", event_number, event->type);
  const MOTION_s* m = event->type == CEVENT_TYPE_MOTION ? event->motion : nullptr;
  if (!m || format < 1) return;
  line_out("    motion type %d, shape %d, end ( %f, %f, %f ), feed rate %f", m->motion_type, m->shape, m->end[0],
           m->end[1], m->end[2], m->feed_rate);
  if (format < 2) return;
  line_out("    tool axis ( %f, %f, %f ), tolerance %f, material side %d, flags %u", m->tool_axis[0], m->tool_axis[1],
           m->tool_axis[2], m->tolerance, m->material_side, m->flags);
  line_out("    arc centre ( %f, %f, %f ), arc axis ( %f, %f, %f ), radius %f", m->arc_centre[0], m->arc_centre[1],
           m->arc_centre[2], m->arc_axis[0], m->arc_axis[1], m->arc_axis[2], m->radius);
  line_out("    contact point ( %f, %f, %f ), contact shape %d, contact radius %f", m->contact_point[0],
           m->contact_point[1], m->contact_point[2], m->contact_shape, m->contact_radius);
}

void MF__debug_mf_fillet_data(RING_node_s* node) {
  // The number is the key of the filter's record in the node's list, as in the listers below. It
  // belongs together with the record type named in the table, so the two have to be changed as a
  // pair.
  list_filter_parameters(node, 29, {MF_PARAMETER(MF_fillet_parameters_t, radius, Real, "Fillet radius"),
                                    MF_PARAMETER(MF_fillet_parameters_t, angle, Real, "Fillet angle"),
                                    MF_PARAMETER(MF_fillet_parameters_t, tolerance, Real, "Fillet tolerance"),
                                    MF_PARAMETER(MF_fillet_parameters_t, kind, Int, "Fillet kind")});
}
void MF__debug_mf_arc_fit_data(RING_node_s* node) {
  list_filter_parameters(node, 35, {MF_PARAMETER(MF_arc_fit_params_t, tolerance, Real, "Arc fit tolerance"),
                                    MF_PARAMETER(MF_arc_fit_params_t, min_radius, Real, "Minimum arc radius"),
                                    MF_PARAMETER(MF_arc_fit_params_t, max_radius, Real, "Maximum arc radius")});
}
void MF__debug_mf_line_fit_data(RING_node_s* node) {
  list_filter_parameters(node, 34, {MF_PARAMETER(MF_line_fit_params_t, tolerance, Real, "Line fit tolerance"),
                                    MF_PARAMETER(MF_line_fit_params_t, max_length, Real, "Maximum line length")});
}
void MF__debug_mf_nurbs_fit_data(RING_node_s* node) {
  list_filter_parameters(node, 111, {MF_PARAMETER(MF_nurbs_fit_params_t, tolerance, Real, "NURBS fit tolerance"),
                                     MF_PARAMETER(MF_nurbs_fit_params_t, degree, Int, "NURBS degree"),
                                     MF_PARAMETER(MF_nurbs_fit_params_t, max_points, Int, "Maximum points per NURBS")});
}
void MF__debug_mf_slowdown_data(RING_node_s* node) {
  list_filter_parameters(node, 30, {MF_PARAMETER(MF_slowdown_params_t, length, Real, "Slowdown length"),
                                    MF_PARAMETER(MF_slowdown_params_t, percent, Real, "Slowdown percent"),
                                    MF_PARAMETER(MF_slowdown_params_t, steps, Int, "Slowdown steps"),
                                    MF_PARAMETER(MF_slowdown_params_t, kind, Int, "Slowdown kind")});
}
void MF__debug_mf_cfc_data(RING_node_s* node) {
  list_filter_parameters(node, 28, {MF_PARAMETER(MF_cfc_params_t, min_radius, Real, "Minimum compensated radius"),
                                    MF_PARAMETER(MF_cfc_params_t, min_percent, Real, "Minimum feed percent"),
                                    MF_PARAMETER(MF_cfc_params_t, max_percent, Real, "Maximum feed percent")});
}
void MF__debug_mf_convert_arc_data(RING_node_s* node) {
  list_filter_parameters(node, 32, {MF_PARAMETER(MF_convert_arc_params_t, tolerance, Real, "Arc conversion tolerance"),
                                    MF_PARAMETER(MF_convert_arc_params_t, max_angle, Real, "Maximum angle per line")});
}
void MF__debug_mf_llp_data(RING_node_s* node) {
  // The point and the normal are listed as three numbers each, so both fields must stay arrays of
  // at least three doubles.
  list_filter_parameters(node, 31, {MF_PARAMETER(MF_llp_params_t, point, Point, "Plane point"),
                                    MF_PARAMETER(MF_llp_params_t, normal, Point, "Plane normal"),
                                    MF_PARAMETER(MF_llp_params_t, action, Int, "Plane action")});
}
void MF__debug_mf_wall_cutcom_data(RING_node_s* node) {
  list_filter_parameters(node, 49, {MF_PARAMETER(MF_wall_cutcom_params_t, side, Int, "Cutcom side"),
                                    MF_PARAMETER(MF_wall_cutcom_params_t, register_number, Int, "Cutcom register"),
                                    MF_PARAMETER(MF_wall_cutcom_params_t, offset, Real, "Cutcom offset")});
}
void MF__debug_mf_buffer_events_data(RING_node_s* node) {
  list_filter_parameters(node, 63, {MF_PARAMETER(MF_buffer_events_params_t, capacity, Int, "Buffer capacity"),
                                    MF_PARAMETER(MF_buffer_events_params_t, count, Int, "Events buffered")});
}
void MF__debug_mf_pre_post_data(RING_node_s* node) {
  list_filter_parameters(node, 64, {MF_PARAMETER(MF_pre_post_params_t, pre_path, Int, "Pre path"),
                                    MF_PARAMETER(MF_pre_post_params_t, post_path, Int, "Post path")});
}
void MF__debug_mf_path_events_data(RING_node_s* node) {
  list_filter_parameters(node, 94, {MF_PARAMETER(MF_path_events_params_t, operation, Tag, "Operation tag"),
                                    MF_PARAMETER(MF_path_events_params_t, events_written, Int, "Events written")});
}

#undef MF_PARAMETER

bool PATH_nurbs_is_interpolated(int nurbs_id) { return mf_debug_core_state().interpolated.count(nurbs_id) != 0; }

// Gives the direction from the first point to the second. From 1, 0, 0 to 1, 4, 0 the length is 4
// and the result 0, 1, 0. Points no further apart than the tolerance answer false and leave the
// result unwritten.
bool MF__unit_direction_vector(const double from[3], const double to[3], double unit[3]) {
  const Vec3 d = Vec3::from(to) - Vec3::from(from);
  const double len = host::geom::length(d);
  // Written as a negated comparison so that a length that is not a number is refused as well.
  if (!(len > EQ_ask_length_tolerance())) return false;
  (d * (1.0 / len)).to(unit);
  return true;
}

// Fails for parallel vectors, whose product has no length, and also for short or nearly parallel
// ones whose product stays within the tolerance. Exchanging the two vectors reverses the result.
bool MF__unit_cross_product(const double a[3], const double b[3], double unit[3]) {
  const Vec3 c = host::geom::cross(Vec3::from(a), Vec3::from(b));
  const double len = host::geom::length(c);
  if (!(len > EQ_ask_length_tolerance())) return false;
  (c * (1.0 / len)).to(unit);
  return true;
}

// The turn from the first vector to the second, counter-clockwise about the axis, in radians from
// 0 up to a full turn. Both vectors should lie in the plane across the axis, because only the part
// of their product along the axis counts. The axis itself need not have unit length.
double MF__angle_between_unit_vectors(const double u0[3], const double u1[3], const double axis[3]) {
  const Vec3 a = Vec3::from(u0), b = Vec3::from(u1);
  const Vec3 n = host::geom::unitise(Vec3::from(axis), 0.0);
  const double sine = host::geom::dot(host::geom::cross(a, b), n);
  const double cosine = std::clamp(host::geom::dot(a, b), -1.0, 1.0);
  double angle = std::atan2(sine, cosine);
  // The arc tangent answers between minus and plus half a turn. From 1, 0, 0 to 0, -1, 0 about z
  // the sine is -1 and the cosine 0, which gives -pi/2 and after this step 3 pi/2.
  if (angle < 0) angle += 2 * kPi;
  return angle;
}

// Answers 0 with the angle written, or 1 with it untouched: for a null argument, a shape other
// than the two circular ones, an arc axis without length, or a start or end that lies on the
// centre. Helical arcs are refused too.
int MF__angular_size_of_arc_motion(const double start[3], const MOTION_s* motion, double* angle) {
  if (!start || !motion || !angle) return 1;
  if (motion->shape != MOTION_shape_circular_cw && motion->shape != MOTION_shape_circular_ccw) return 1;
  double u0[3], u1[3];
  const double tol = EQ_ask_length_tolerance();
  // Without an axis there is no side from which to call a turn counter-clockwise, so this is
  // settled before the angle is taken.
  if (host::geom::length(Vec3::from(motion->arc_axis)) <= tol) return 1;
  if (!MF__unit_direction_vector(motion->arc_centre, start, u0) ||
      !MF__unit_direction_vector(motion->arc_centre, motion->end, u1))
    return 1;
  double ccw = MF__angle_between_unit_vectors(u0, u1, motion->arc_axis);
  // A clockwise arc covers the rest of the circle: a quarter turn counter-clockwise, pi/2, becomes
  // 3 pi/2. A zero angle stays zero, so an arc that ends in the direction where it starts measures
  // 0 in both senses.
  if (motion->shape == MOTION_shape_circular_cw && ccw > 0) ccw = 2 * kPi - ccw;
  *angle = ccw;
  return 0;
}

// The sense of the shorter way from start to end about the axis: 1 for counter-clockwise, -1 for
// clockwise, and 0 when the axis, or an arm from the centre, is too short to tell.
int MF__arc_direction(const double start[3], const double centre[3], const double end[3], const double axis[3]) {
  const double tol = EQ_ask_length_tolerance();
  const Vec3 a = Vec3::from(axis);
  if (host::geom::length(a) <= tol) return 0;
  const Vec3 s = Vec3::from(start) - Vec3::from(centre), e = Vec3::from(end) - Vec3::from(centre);
  if (host::geom::length(s) <= tol || host::geom::length(e) <= tol) return 0;
  const double turn = host::geom::dot(host::geom::cross(s, e), a);
  // From 1, 0, 0 to 0, 1, 0 about z the turn is 1 and the answer 1; to 0, -1, 0 it is -1. Arms in
  // one line give a turn of exactly 0 and count as counter-clockwise.
  return turn < 0 ? -1 : 1;
}

void MF_display_nurbs_segment(const MOTION_s* motion, int view, int color, int font, int) {
  if (!motion) return;
  // Draws the straight chord from start to end as a polyline of two points; the curve between them
  // is not followed.
  const double points[6] = {motion->start[0], motion->start[1], motion->start[2],
                            motion->end[0],   motion->end[1],   motion->end[2]};
  DSS_TEMP_display_polyline({view, color, font, 0}, 2, points);
}

void gt533(int view, const char* text, int length, int, const double point[3], int, double size, int color) {
  // A negative length has to go here, because converted to an unsigned size below it would become
  // huge and no longer limit the text.
  if (!text || !point || length < 0) return;
  // The text ends at the given length or at its terminating zero, whichever comes first, so a
  // length beyond the end of the string reads nothing past it.
  DSS_TEMP_display_text({view, color, 1, 0}, point, std::string(text, std::min<std::size_t>(length, std::strlen(text))),
                        size);
}

int COLOR_ask_closest_color_in_displayed_part(int color) {
  // A number already in the palette's range is an index and stays as it is; only numbers outside
  // it are looked up as names.
  if (color >= COLOR_kFirst && color <= COLOR_kLast) return color;
  struct Named {
    int name;
    int rgb[3];
  };
  static constexpr Named kNamed[] = {{COLOR_NAME_MAGENTA, {255, 0, 255}}, {COLOR_NAME_RED, {255, 0, 0}},
                                     {COLOR_NAME_CYAN, {0, 255, 255}},    {COLOR_NAME_GREEN, {0, 255, 0}},
                                     {COLOR_NAME_BLUE, {0, 0, 255}},      {COLOR_NAME_ORANGE, {255, 153, 0}},
                                     {COLOR_NAME_YELLOW, {255, 255, 0}}};
  for (const Named& named : kNamed) {
    if (named.name != color) continue;
    int best = COLOR_kFirst;
    // Negative until the first colour has been measured, so that one is taken whatever its
    // distance. Later only a strictly smaller distance wins, which leaves the lowest index among
    // equals.
    long best_distance = -1;
    for (int index = COLOR_kFirst; index <= COLOR_kLast; ++index) {
      int rgb[3];
      COLOR_ask_rgb(index, rgb);
      long distance = 0;
      // The sum of the squared differences in red, green and blue. For orange, 255, 153, 0, a
      // palette colour of 255, 128, 0 is 625 away and yellow 10404, so the former is chosen.
      for (int c = 0; c < 3; ++c) distance += long(rgb[c] - named.rgb[c]) * (rgb[c] - named.rgb[c]);
      if (best_distance < 0 || distance < best_distance) best = index, best_distance = distance;
    }
    return best;
  }
  // Neither an index nor a known name: the number lies outside the range, so it becomes the first
  // index or the last, whichever is nearer.
  return std::clamp(color, COLOR_kFirst, COLOR_kLast);
}
