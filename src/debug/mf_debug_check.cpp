/*
 * Tests one motion record against a set of consistency rules, either silently up to the first
 * broken rule or with the broken rules written to the listing window. MF_debug_check_motion makes
 * a CheckRun and walks the rules, handing arcs with a previous motion to check_arc_rules and
 * contact motions to MF_debug_check_contact. A null buffer selects the silent mode: CheckRun::fail
 * answers true and the callers return at once. With a buffer, fail writes, counts and answers
 * false, so the walk goes on. A shared opened flag makes the run close the listing only if it
 * opened it.
 */
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

constexpr double kPiValue = 3.14159265358979323846;
// The contact checks use these fixed limits, not the tool's own length_tolerance and
// number_tolerance that the path checks use.
constexpr double kContactRadiusTolerance = 1e-08;
constexpr double kContactLineTolerance = 1e-07;
constexpr int kContactArcMarker = 76;
constexpr int kContactLineMarker = 55;

// The index is the motion type code, so the order must not change: the feed rules test the same
// numbers, such as 3 for "cut" and 7 for "stepover".
const char* const kMotionTypeNames[] = {"undefined-motion-type", "rapid",     "engage",   "cut",
                                        "retract",               "first-cut", "approach", "stepover",
                                        "departure",             "return",    "traversal", "side-cut",
                                        "from",                  "gohome",    "cycle",    "internal-lift"};

// One run of the checks over a motion: where its messages go and how many
// errors it found.
class CheckRun {
 public:
  // The run owns none of these pointers. opened and count must not be null, since they are written
  // without a test; a null buffer selects check-only mode.
  CheckRun(MOTION_s* motion, MF_debug_tool_t* tool, char* buffer, int size, int* opened, int* count)
      : motion_(motion), tool_(tool), buffer_(buffer), size_(size), opened_(opened), count_(count) {}

  bool checkOnly() const { return buffer_ == nullptr; }

  // A failed rule: in check-only mode answers true (stop at once); else
  // lists the message's first line, counts the error and writes the
  // assertion note (none for a null code) and answers false.
  bool fail(int line, const char* code, const char* format, ...) __attribute__((format(printf, 4, 5))) {
    // Leaves before anything is formatted or counted, so a check-only run touches neither the
    // listing nor *count_. The callers rely on the true answer to return straight away.
    if (checkOnly()) return true;
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
    ++*count_;
    // The note is extra to the listing line and depends on the checking level; the error has been
    // counted by now in either case.
    if (code && MACH__checking_level() > 0) {
      char note[MF_kDebugLineSize];
      std::snprintf(note, sizeof note, "Assertion failed: %s", code);
      ERROR_note("mf_debug", line, note);
    }
    return false;
  }
  // A further line of the message of the rule that failed last.
  void more(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    // Call it only after fail has answered false: then buffer_ is known not to be null. It adds no
    // error, so a message of several lines still counts once.
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
  }

  MOTION_s* motion() const { return motion_; }
  MF_debug_tool_t* tool() const { return tool_; }
  int event() const { return tool_->event_number; }

 private:
  void writeLine(const char* format, va_list args) {
    // The listing is opened by the first message, so a motion without errors opens no window. If
    // it is open already, *opened_ stays as it is and the run will not close a listing that
    // belongs to someone else.
    if (!MF_debug_listing_is_open()) {
      MF_debug_open_listing(true);
      MF_debug_set_listing_open(true);
      *opened_ = 1;
    }
    // A message longer than the buffer is cut to size_ - 1 characters and still ends in a null,
    // which needs size_ above 0.
    std::vsnprintf(buffer_, static_cast<std::size_t>(size_), format, args);
    base_ListWin_OutputLine(buffer_);
  }

  MOTION_s* motion_;
  MF_debug_tool_t* tool_;
  char* buffer_;
  int size_;
  int* opened_;
  int* count_;
};

double check_distance_of(const double a[3], const double b[3]) {
  return platform::length(Vec3::from(a) - Vec3::from(b));
}

// An exact comparison without tolerance: a centre of 1e-12 is not zero, while -0.0 is.
bool check_is_zero_point(const double p[3]) { return p[0] == 0.0 && p[1] == 0.0 && p[2] == 0.0; }

// Rules 9a to 9e on an arc with a previous motion; true: stop (check-only).
bool check_arc_rules(CheckRun& c) {
  MOTION_s* m = c.motion();
  MF_debug_tool_t* t = c.tool();
  // A motion stores only its end point, so the arc starts where the previous motion ended. The
  // caller must have checked that previous_motion is not null.
  const double* p0 = t->previous_motion->end;
  const double* p1 = m->end;
  const double* pc = m->arc_centre;
  const double el = t->length_tolerance, en = t->number_tolerance;
  // A full circle is reported here too, because its end falls on its start. In listing mode the
  // rules below still run after this error.
  if (check_distance_of(p1, p0) <= el &&
      c.fail(__LINE__, "DUE_TO_ARC_CHORD_LENGTH_BEING_ZERO",
             "Error in event # %d: start and end points of arc motion %p being the same.\n", c.event(),
             static_cast<void*>(m)))
    return true;
  // The sign is kept for the message: with the centre at the origin, a start at (5.002, 0, 0) and
  // radius 5 the gap is +0.002, and a start inside the radius gives a negative one.
  const double start_gap = check_distance_of(pc, p0) - m->radius;
  if (std::fabs(start_gap) > el) {
    if (c.fail(__LINE__, "DUE_TO_COMPUTED_START_RADIUS_AND_ARC_RADIUS_NOT_BEING_EQUAL",
               "Error in event # %d: radius of motion %p and its start-radius are not equal.", c.event(),
               static_cast<void*>(m)))
      return true;
    c.more("       start-radius - radius = %.12f\n", start_gap);
  }
  const double end_gap = check_distance_of(pc, p1) - m->radius;
  if (std::fabs(end_gap) > el) {
    if (c.fail(__LINE__, "DUE_TO_COMPUTED_END_RADIUS_AND_ARC_RADIUS_NOT_BEING_EQUAL",
               "Error in event # %d: radius of motion %p and its end-radius are not equal.", c.event(),
               static_cast<void*>(m)))
      return true;
    c.more("       end-radius - radius = %.12f\n", end_gap);
  }
  // 9d: the computed axis against the arc axis. A cross product shorter
  // than the tolerance stays as it is (not unit), so 9e sees its sign.
  double n[3];
  (platform::cross(Vec3::from(p0) - Vec3::from(pc), Vec3::from(p1) - Vec3::from(pc))).to(n);
  // Receives the length of the cross product, which is about radius * radius * sin(angle). It
  // falls to zero when the start and end directions are parallel or opposite, and then gives no
  // usable axis.
  double length = 0.0;
  VEC3_unitize(n, el, &length, n);
  double d = n[0] * m->arc_axis[0] + n[1] * m->arc_axis[1] + n[2] * m->arc_axis[2];
  // Turns -0.0 into +0.0, so that the message below does not print "-0.000000000000".
  if (d == 0.0) d = 0.0;
  double theta = 0.0;
  // At most one error comes from this chain, and its order matters. A half circle has opposite
  // radii and so also a zero cross product; testing for PI first gives it the more exact message.
  if (MF__angular_size_of_arc_motion(p0, m, &theta) != 0) {
    if (c.fail(__LINE__, "DUE_TO_FAILURE_OF_MF__ANGULAR_SIZE_OF_ARC_MOTION",
               "Error in event # %d: function, MF__angular_size_of_arc_motion, failed\n", c.event()))
      return true;
  } else if (std::fabs(theta - kPiValue) <= en) {
    if (c.fail(__LINE__, "DUE_TO_ARC_SIZE_BEING_PI", "Error in event # %d: angular size of arc = PI\n", c.event()))
      return true;
  } else if (length <= el) {
    if (c.fail(__LINE__, "DUE_TO_CROSS_PRODUCT_OF_START_RADIUS_AND_END_RADIUS_BEING_ZERO",
               "Error in event # %d: start_direction X end_direction = 0.0\n", c.event()))
      return true;
  } else if (std::fabs(std::fabs(d) - 1.0) > en) {
    // Only the size of d is judged here, so a computed axis that points exactly against the arc
    // axis passes. The sign is left to the next rule.
    if (c.fail(__LINE__, "DUE_TO_ARC_AXIS_AND_COMPUTED_ARC_AXIS_BEING_DIFFERENT",
               "Error in event # %d: dot product of arc axis and computed axis = %.12f\n", c.event(), d))
      return true;
  }
  // Start (1,0,0), end (0,1,0) and centre at the origin give the computed axis (0,0,1). With arc
  // axis (0,0,1) d is 1, which agrees with a counter-clockwise arc and is an error for a clockwise
  // one. A d of exactly 0 breaks neither half of the rule.
  if (((d > 0 && m->shape == MOTION_shape_circular_cw) || (d < 0 && m->shape == MOTION_shape_circular_ccw)) &&
      c.fail(__LINE__, "DUE_TO_ARC_DIRECTION_AND_COMPUTED_ARC_DIRECTION_BEING_DIFFERENT",
             "Error in event # %d: arc axis and arc direction are inconsistent.\n", c.event()))
    return true;
  return false;
}

}  // namespace

const char* MF_debug_motion_type_name(int type) {
  // Tested before the table is read, because the checks also pass in codes they have just found to
  // be out of range.
  if (type < 0 || type > 15) return "motion-type-error";
  return kMotionTypeNames[type];
}

// True when the contact point, both contact vectors, the contact centre, the radius and the
// contact shape are all exactly zero. A null motion counts as zeroed.
bool MF_debug_contact_data_is_zero(const MOTION_s* motion) {
  if (!motion) return true;
  const double values[12] = {motion->contact_point[0],      motion->contact_point[1],      motion->contact_point[2],
                             motion->contact_vectors[0][0], motion->contact_vectors[0][1], motion->contact_vectors[0][2],
                             motion->contact_vectors[1][0], motion->contact_vectors[1][1], motion->contact_vectors[1][2],
                             motion->contact_centre[0],     motion->contact_centre[1],     motion->contact_centre[2]};
  for (double v : values)
    if (v != 0.0) return false;
  // The shape is part of the test, so a motion with contact_shape 1 counts as having data even if
  // its coordinates are all zero.
  return motion->contact_radius == 0.0 && motion->contact_shape == 0;
}

void MF_debug_mark_contact_point(const MOTION_s* motion, int marker, int colour) {
  if (!motion) return;
  // Draws the marker in all views, not just in the view chosen for the tool.
  DSS_TEMP_display_markers(marker, 1, motion->contact_point, {DSS_TEMP_VIEW_ALL, colour, 1, 0});
}

// Checks the contact path that goes with an arc motion; other shapes pass untested. The answer is
// 1 only in check-only mode. With a buffer it is 0 even after errors, which the caller must read
// from *count, and a listing opened here is left for the caller to close.
int MF_debug_check_contact(MOTION_s* motion, MF_debug_tool_t* tool, char* buffer, int size, int* listing_opened,
                           int* count) {
  if (!motion || !tool) return 0;
  if (motion->shape != MOTION_shape_circular_cw && motion->shape != MOTION_shape_circular_ccw) return 0;
  // Stand in for pointers the caller left null, so that CheckRun can write through its pointers
  // without testing them.
  int unused_opened = 0, unused_count = 0;
  CheckRun c(motion, tool, buffer, size, listing_opened ? listing_opened : &unused_opened,
             count ? count : &unused_count);
  // Read before has_previous_motion is tested, so previous_motion must not be null.
  // MF_debug_check_motion makes sure of that before it calls.
  const double* q = tool->previous_motion->contact_point;
  const double* pk = motion->contact_point;
  const double* ck = motion->contact_centre;
  const double rk = motion->contact_radius;
  const char* type_name = MF_debug_motion_type_name(motion->motion_type);
  if (motion->contact_shape == 1 || motion->contact_shape == 2) {
    // For contact shapes 1 and 2 the contact path is an arc of its own: the previous contact point
    // and this one must both lie at contact_radius from contact_centre.
    const double start_gap = check_distance_of(ck, q) - rk;
    if (std::fabs(start_gap) > kContactRadiusTolerance) {
      if (c.fail(__LINE__, "DUE_TO_COMPUTED_START_RADIUS_AND_ARC_RADIUS_NOT_BEING_EQUAL",
                 "Error in event # %d: contact radius of motion %p and its start-radius are not equal.", c.event(),
                 static_cast<void*>(motion)))
        return 1;
      c.more("       start-radius - radius = %.12f", start_gap);
      c.more("       Motion Type:  %s\n", type_name);
      // Reached only in listing mode, since a check-only run has returned above; silent checks
      // therefore leave no markers on the screen.
      MF_debug_mark_contact_point(motion, kContactArcMarker, COLOR_ask_closest_color_in_displayed_part(127));
    }
    const double end_gap = check_distance_of(ck, pk) - rk;
    if (std::fabs(end_gap) > kContactRadiusTolerance) {
      if (c.fail(__LINE__, "DUE_TO_COMPUTED_END_RADIUS_AND_ARC_RADIUS_NOT_BEING_EQUAL",
                 "Error in event # %d: contact radius of motion %p and its end-radius are not equal.", c.event(),
                 static_cast<void*>(motion)))
        return 1;
      c.more("       end-radius - radius = %.12f", end_gap);
      c.more("       Motion Type:  %s\n", type_name);
      MF_debug_mark_contact_point(motion, kContactArcMarker, COLOR_ask_closest_color_in_displayed_part(127));
    }
  } else if (motion->contact_shape == 0 && tool->has_previous_motion) {
    // With contact shape 0 under an arc motion the contact point must stay where it was, as when a
    // tool swings round a corner. A gap of 0 passes and one of 0.5 is reported with its length.
    const double gap = check_distance_of(q, pk);
    if (gap > kContactLineTolerance) {
      if (c.fail(__LINE__, "DUE_TO_ARC_MOTION_AND_CONTACT_NON_ZERO_LINE",
                 "Error in event # %d: Got arc motion %p and its non-zero linear contact motion.", c.event(),
                 static_cast<void*>(motion)))
        return 1;
      c.more("       contact linear length = %.12f", gap);
      c.more("       Motion Type:  %s\n", type_name);
      MF_debug_mark_contact_point(motion, kContactLineMarker, COLOR_ask_closest_color_in_displayed_part(77));
    }
  }
  return 0;
}

// With a buffer the answer is the number of errors listed; without one it is 1 at the first broken
// rule and 0 if there is none. Missing input or an unusable buffer size also gives 0, so 0 alone
// does not prove that the rules were run.
int MF_debug_check_motion(MOTION_s* motion, MF_debug_tool_t* tool, char* buffer, int size) {
  if (!motion || !tool || !tool->previous_motion) return 0;
  if (buffer && size <= 0) return 0;
  int opened = 0, count = 0;
  CheckRun c(motion, tool, buffer, size, &opened, &count);
  MOTION_s* m = motion;
  void* const address = static_cast<void*>(m);
  const int ev = tool->event_number;
  const double en = tool->number_tolerance;
  // Used only after fail has answered true, thus in check-only mode, where no listing was opened
  // and nothing has to be closed.
  const auto stop = [&] { return 1; };
  const int shape = m->shape, side = m->material_side, type = m->motion_type;

  // The pattern for the rules below: the broken condition comes first, so fail runs only for a
  // real error, and the return is taken only in check-only mode. A new rule must keep this order.
  if ((type < 0 || type > 15) &&
      c.fail(__LINE__, "DUE_TO_UNRECOGNIZED_MOTION_TYPE", "Error in event # %d: motion type of motion %p is %d.\n",
             ev, address, type))
    return stop();
  if ((shape < 0 || shape > 7) &&
      c.fail(__LINE__, "DUE_TO_UNRECOGNIZED_MOTION_SHAPE", "Error in event # %d: shape of motion %p is %d.\n", ev,
             address, shape))
    return stop();
  if (shape == MOTION_shape_undefined &&
      c.fail(__LINE__, "DUE_TO_MOTION_SHAPE_BEING_UNDEFINED",
             "Error in event # %d: shape of motion %p is MOTION_shape_undefined.\n", ev, address))
    return stop();
  // Side 2 has its own message. The range rule below accepts 2, so the same side is not reported
  // twice.
  if (side == 2 && c.fail(__LINE__, "DUE_TO_MATERIAL_SIDE_BEING_SIDE_ON",
                          "Error in event # %d: material side of motion %p is MOTION_side_on.\n", ev, address))
    return stop();
  if ((side < 0 || side > 3) &&
      c.fail(__LINE__, "DUE_TO_UNRECOGNIZED_MATERIAL_SIDE", "Error in event # %d: material side of motion %p is %d.\n",
             ev, address, side))
    return stop();
  // Without a previous motion there is no start point, so an arc or a NURBS cannot come first. For
  // the same reason the arc rules run only in the other branch.
  if (!tool->has_previous_motion) {
    if (shape == MOTION_shape_circular_ccw &&
        c.fail(__LINE__, "DUE_TO_INITIAL_MOTION_BEING_A_CCW_ARC",
               "Error in event # %d: initial motion, motion %p, has record type, MOTION_shape_circular_ccw.\n", ev,
               address))
      return stop();
    if (shape == MOTION_shape_circular_cw &&
        c.fail(__LINE__, "DUE_TO_INITIAL_MOTION_BEING_A_CW_ARC",
               "Error in event # %d: initial motion, motion %p, has record type, MOTION_shape_circular_cw.\n", ev,
               address))
      return stop();
    if (shape == MOTION_shape_nurbs &&
        c.fail(__LINE__, "DUE_TO_INITIAL_MOTION_BEING_A_NURB",
               "Error in event # %d: initial motion, motion %p, has record type, MOTION_shape_nurbs.\n", ev, address))
      return stop();
  } else if ((shape == MOTION_shape_circular_cw || shape == MOTION_shape_circular_ccw) && check_arc_rules(c)) {
    return stop();
  }
  // A line must have its arc fields cleared to exactly zero; left-over values from an arc are an
  // error even if tiny.
  if (shape == MOTION_shape_line) {
    if (m->radius != 0.0 && c.fail(__LINE__, "DUE_TO_LINEAR_MOTION_HAVING_NON_ZERO_RADIUS",
                                   "Error in event # %d: radius of linear motion %p is %f.\n", ev, address, m->radius))
      return stop();
    if (!check_is_zero_point(m->arc_centre) &&
        c.fail(__LINE__, "DUE_TO_LINEAR_MOTION_HAVING_A_CENTER_OTHER_THAN_THE_ORIGIN",
               "Error in event # %d: center of linear motion %p is ( %f, %f, %f ).\n", ev, address, m->arc_centre[0],
               m->arc_centre[1], m->arc_centre[2]))
      return stop();
  }
  if ((shape == MOTION_shape_circular_cw || shape == MOTION_shape_circular_ccw) && m->radius <= 0.0 &&
      c.fail(__LINE__, "DUE_TO_RADIUS_OF_ARC_MOTION_NOT_BEING_POSITIVE",
             "Error in event # %d: radius of arc motion %p is %f.\n", ev, address, m->radius))
    return stop();
  // The null code keeps this to a listing line: it is counted as an error but raises no assertion
  // note.
  if (shape == MOTION_shape_nurbs && PATH_nurbs_is_interpolated(m->nurbs_id) &&
      c.fail(__LINE__, nullptr, "NURBS is interpolated - out of fitting tolerance\n"))
    return stop();
  const double tool_axis = platform::length(Vec3::from(m->tool_axis));
  // The axis must have unit length: (0, 0, 2) has magnitude 2, misses 1 by 1 and is reported.
  if (std::fabs(tool_axis - 1.0) > en &&
      c.fail(__LINE__, "DUE_TO_MAGNITUDE_OF_TOOL_AXIS_NOT_BEING_ONE",
             "Error in event # %d: magnitude of tool axis of motion %p is %f.\n", ev, address, tool_axis))
    return stop();
  const double arc_axis = platform::length(Vec3::from(m->arc_axis));
  // A zero arc axis is allowed, as for a motion that is no arc, but only if it is exactly zero. A
  // length of 0.001 is reported.
  if (arc_axis != 0.0 && std::fabs(arc_axis - 1.0) > en &&
      c.fail(__LINE__, "DUE_TO_MAGNITUDE_OF_ARC_AXIS_NOT_BEING_EITHER_ONE_OR_ZERO",
             "Error in event # %d: magnitude of normal (arc axis) of motion %p is %f.\n", ev, address, arc_axis))
    return stop();
  // Only a tolerance of exactly zero is caught here. A negative one falls to the next rule, which
  // holds for all shapes, so one motion cannot break both.
  if ((shape == MOTION_shape_circular_cw || shape == MOTION_shape_circular_ccw || shape == MOTION_shape_nurbs) &&
      m->tolerance == 0.0 &&
      c.fail(__LINE__, "DUE_TO_ARC_OR_NURB_HAVING_ZERO_TOLERANCE",
             shape == MOTION_shape_nurbs ? "Error in event # %d: tolerance of nurbs motion %p = %f\n"
                                         : "Error in event # %d: tolerance of arc motion %p = %f\n",
             ev, address, m->tolerance))
    return stop();
  if (m->tolerance < 0.0 && c.fail(__LINE__, "DUE_TO_TOLERANCE_BEING_NEGATIVE",
                                   "Error in event # %d: tolerance of motion %p = %f\n", ev, address, m->tolerance))
    return stop();
  // A feed rate of -1 is let through: -1 + 1 is 0, within the tolerance. With -5 the distance is
  // 4, and it is reported.
  if (m->feed_rate < 0.0 && std::fabs(m->feed_rate + 1.0) > en &&
      c.fail(__LINE__, "DUE_TO_NEGATIVE_FEEDRATE", "Error in event # %d: feed rate of motion %p = %f\n", ev, address,
             m->feed_rate))
    return stop();
  // Zero feed rates are judged only if the tool asks for it, and only for the four types in the
  // switch. For other types format stays null and no error is raised.
  if (tool->check_zero_feeds && m->feed_rate == 0.0) {
    const char* format = nullptr;
    const char* code = nullptr;
    switch (type) {
      case 3:
        format = "Error in event # %d: feed rate of Cut motion %p = %f\n";
        code = "DUE_TO_CUT_FEEDRATE_BEING_ZERO";
        break;
      case 5:
        format = "Error in event # %d: feed rate of First Cut motion %p = %f\n";
        code = "DUE_TO_FIRSTCUT_FEEDRATE_BEING_ZERO";
        break;
      case 7:
        format = "Error in event # %d: feed rate of Stepover motion %p = %f\n";
        code = "DUE_TO_STEPOVER_FEEDRATE_BEING_ZERO";
        break;
      case 2:
        format = "Error in event # %d: feed rate of Engage motion %p = %f\n";
        code = "DUE_TO_ENGAGE_FEEDRATE_BEING_ZERO";
        break;
      default: break;
    }
    if (format && c.fail(__LINE__, code, format, ev, address, m->feed_rate)) return stop();
  }
  // Does not depend on check_zero_feeds: a retract along an arc needs a feed rate even when the
  // other zero feeds are accepted, while a straight retract may have zero.
  if (m->feed_rate == 0.0 && type == 4 &&
      (shape == MOTION_shape_circular_cw || shape == MOTION_shape_circular_ccw) &&
      c.fail(__LINE__, "DUE_TO_CIRCULAR_RETRACT_FEEDRATE_BEING_ZERO",
             "Error in event # %d: feed rate of Circular Retract motion %p = %f\n", ev, address, m->feed_rate))
    return stop();
  if (type == 1 && side != 0 &&
      c.fail(__LINE__, "DUE_TO_RAPID_MOTION_NOT_HAVING_UNDEFINED_MATERIAL_SIDE",
             "Error in event # %d: rapid motion %p has defined material side.\n", ev, address))
    return stop();
  // The contact flag and the contact data must agree in both directions. Only when both are
  // present is the contact geometry worth checking.
  const bool contact = (m->flags & MOTION_flag_contact) != 0;
  const bool zeroed = MF_debug_contact_data_is_zero(m);
  if (!contact && !zeroed &&
      c.fail(__LINE__, "DUE_TO_NON_CONTACT_MOTION_HAVING_CONTACT_DATA",
             "Error in event # %d: Non-contact motion does not have contact data zeroed out.\n", ev))
    return stop();
  if (contact && zeroed &&
      c.fail(__LINE__, "DUE_TO_CONTACT_MOTION_NOT_HAVING_CONTACT_DATA",
             "Error in event # %d: Contact motion does not have contact data set.\n", ev))
    return stop();
  // Passes on the same opened flag and count, so contact errors enter the total and a listing
  // opened there is closed below.
  if (contact && !zeroed && MF_debug_check_contact(m, tool, buffer, size, &opened, &count) != 0) return stop();
  // Check-only runs leave here, so they never set errors_found on the tool.
  if (c.checkOnly()) return 0;
  if (opened) {
    MF_debug_close_listing(true);
    MF_debug_set_listing_open(false);
  }
  // Only set, never cleared here: once a listed motion has had an error the mark stays for later
  // motions.
  if (count != 0) tool->errors_found = 1;
  return count;
}
