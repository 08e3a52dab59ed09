/*
 * Draws one motion into one view, in colours and line fonts that show the property chosen by the
 * tool's visual option, and supplies the texts for options and colours. MF_debug_display_motion
 * finds the view, needs the previous motion as the start point, and then lets a MotionDrawing draw
 * points, segments and event numbers. Each case turns a property of the motion into one of the
 * tool's three colours; colour 0 suppresses the drawing. Option 10 first asks
 * MF_debug_check_motion and draws only motions that break a rule.
 */
#include <cstdio>
#include <cstring>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/temp_path_display.hpp"
#include "host/pool.hpp"

namespace {

constexpr int kDisplaySolidFont = 1;
constexpr int kDisplayDashedFont = 2;
constexpr double kEventTextSize = 0.05;

// Indexed by visual option, 0 to 10; the numbers are those of the cases in
// MF_debug_display_motion.
const char* const kVisualOptionTexts[] = {"No Visual Debugging", "Endpoint, Midpoint, Center",
                                          "Shape",               "Material Side",
                                          "Motion Type",         "Feed Rate Change",
                                          "Tolerance Change",    "Message",
                                          "On-wall Flag",        "Custom Feed Rate",
                                          "Inconsistent Motions"};

// The labels of colours 1 to 3 per visual option (null: the option has no such colour).
const char* const kDisplayColourLabels[11][3] = {
    {nullptr, nullptr, nullptr},
    {"End Point", "Midpoint", "Center"},
    {"Line Segment", "CCW Arc", "CW Arc"},
    {"Undefined", "Right", "Left"},
    {"Non-cut, non-engage", "Engage", "Cut motion"},
    {"Initial or unchanged", "Increasing", "Decreasing"},
    {"Initial or unchanged", "Increasing", "Decreasing"},
    {"False", "True", nullptr},
    {"False", "True", nullptr},
    {"False", "True", nullptr},
    {"Line Segment", "CCW Arc", "CW Arc"},
};

// Indexed by colour number. Entry 0 is "No Display", in line with the drawing methods, which do
// nothing for colour 0.
const char* const kDisplayColourNames[] = {"No Display", "Blue",   "Green",  "Cyan",     "Red",        "Magenta",
                                    "Yellow",     "White",  "Olive",  "Pink",     "Brown",      "Orange",
                                    "Purple",     "Dark Red", "Aquamarine", "Gray"};

// One motion drawn into one view.
class MotionDrawing {
 public:
  MotionDrawing(MOTION_s* motion, MF_debug_tool_t* tool, int view) : m_(motion), t_(tool), view_(view) {}

  void point(const double at[3], int colour) {
    if (colour == 0) return;
    DSS_TEMP_display_markers(t_->point_symbol, 1, at, {view_, colour, kDisplaySolidFont, 0});
    cg009();
  }

  // The segment of the motion's shape.
  void segment(int colour, int font) {
    if (colour == 0) return;
    // A shape without a case here draws nothing, whatever colour and font the caller chose.
    switch (m_->shape) {
      case MOTION_shape_line: line(colour, font); break;
      case MOTION_shape_circular_cw:
      case MOTION_shape_circular_ccw: arc(colour, font); break;
      case MOTION_shape_nurbs: MF_display_nurbs_segment(m_, view_, colour, font, 0); break;
      default: break;
    }
  }

  // Writes a text such as "E12" at the end of the motion. The 32 characters hold the letter, an
  // int of any size and the closing null.
  void eventNumber() {
    if (t_->event_number_colour == 0) return;
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", "E", t_->event_number);
    gt533(view_, text, static_cast<int>(std::strlen(text)), 1, m_->end, 7, kEventTextSize, t_->event_number_colour);
  }

 private:
  void line(int colour, int font) {
    const double* p0 = t_->previous_motion->end;
    const double points[6] = {p0[0], p0[1], p0[2], m_->end[0], m_->end[1], m_->end[2]};
    DSS_TEMP_display_polyline({view_, colour, font, 0}, 2, points);
    cg009();
  }

  void arc(int colour, int font) {
    const double* p0 = t_->previous_motion->end;
    // The direction is multiplied into the axis, so that the arc can be drawn as a positive turn:
    // a direction of -1 reverses the axis. With 0 there is no turn to draw.
    const int direction = MF__arc_direction(p0, m_->arc_centre, m_->end, m_->arc_axis);
    if (direction == 0) return;
    double axis[3];
    for (int k = 0; k < 3; ++k) axis[k] = direction * m_->arc_axis[k];
    double u0[3], u1[3], y[3];
    // The frame needs both radius directions and a y axis square to the first. If one of them
    // cannot be formed, the arc is left out.
    if (!MF__unit_direction_vector(m_->arc_centre, p0, u0) || !MF__unit_direction_vector(m_->arc_centre, m_->end, u1) ||
        !MF__unit_cross_product(axis, u0, y))
      return;
    // Frame rows: x towards the start, y, and the axis (the display takes
    // the frame's axes as rows); the centre as the frame sees it.
    const double frame[9] = {u0[0], u0[1], u0[2], y[0], y[1], y[2], axis[0], axis[1], axis[2]};
    const double* pc = m_->arc_centre;
    const double in_frame[3] = {u0[0] * pc[0] + u0[1] * pc[1] + u0[2] * pc[2], y[0] * pc[0] + y[1] * pc[1] + y[2] * pc[2],
                                axis[0] * pc[0] + axis[1] * pc[1] + axis[2] * pc[2]};
    // The display takes the centre in model coordinates: back from the frame.
    double centre[3];
    // With x (0,1,0), y (-1,0,0), axis (0,0,1) and centre (3,4,5), in_frame is (4,-3,5), and this
    // sum gives (3,4,5) again. That holds because the three rows are unit vectors square to each
    // other.
    for (int k = 0; k < 3; ++k) centre[k] = u0[k] * in_frame[0] + y[k] * in_frame[1] + axis[k] * in_frame[2];
    // The x row points at the start, so the arc begins at angle 0 and only the end angle, measured
    // about the turned axis, has to be found.
    const double end_angle = MF__angle_between_unit_vectors(u0, u1, axis);
    DSS_TEMP_display_arc_attrib({view_, colour, font, 0}, centre, frame, m_->radius, 0.0, end_angle);
    cg009();
  }

  MOTION_s* m_;
  MF_debug_tool_t* t_;
  int view_;
};

// NURBS motions share colour 2 with counter-clockwise arcs, and shapes that are not recognised
// fall to the line colour.
int display_shape_colour(const MOTION_s* m, const MF_debug_tool_t* t) {
  if (m->shape == MOTION_shape_circular_cw) return t->colour3;
  if (m->shape == MOTION_shape_circular_ccw || m->shape == MOTION_shape_nurbs) return t->colour2;
  return t->colour1;
}

// Names the same shapes as the cases in MotionDrawing::segment; a shape added there belongs here
// as well.
bool display_drawn_shape(int shape) {
  return shape == MOTION_shape_line || shape == MOTION_shape_circular_cw || shape == MOTION_shape_circular_ccw ||
         shape == MOTION_shape_nurbs;
}

// Colour and font for options 5 and 6: a change of a value against the previous motion's.
int display_change_colour(double now, double before, const MF_debug_tool_t* t) {
  // With a tolerance of 0.001, going from 100 to 150 gives colour 2, 150 to 100 colour 3, and 100
  // to 100.0005 colour 1. A zero or negative value on either side cannot be compared and counts as
  // unchanged.
  if (now <= 0 || before <= 0) return t->colour1;
  if (now - before > t->length_tolerance) return t->colour2;
  if (before - now > t->length_tolerance) return t->colour3;
  return t->colour1;
}

}  // namespace

const char* MF_debug_visual_option_text(int option) {
  if (option < 0 || option > 10) return "?";
  return kVisualOptionTexts[option];
}

const char* MF_debug_colour_label(int option, int colour) {
  if (option < 0 || option > 10 || colour < 1 || colour > 3) return "?";
  // The answer can be null for an option that lacks this colour, such as colour 3 of option 7;
  // callers must test before printing.
  return kDisplayColourLabels[option][colour - 1];
}

const char* MF_debug_colour_name(int colour) {
  if (colour < 0 || colour > 15) return "?";
  return kDisplayColourNames[colour];
}

void MF_debug_display_motion(MOTION_s* motion, MF_debug_tool_t* tool) {
  if (!motion || !tool) return;
  int* views = nullptr;
  // The list is released by SM_free below, so the wanted entry is copied out first. tool->view
  // counts from 1: view 2 of 3 is views[1].
  const int count = DSS_VIEW_ask_list_of_any_vsn(-3, &views);
  int view = 0;
  const bool enough = count >= tool->view && tool->view >= 1;
  if (enough) view = views[tool->view - 1];
  SM_free(views);
  if (!enough) {
    ERROR_assertion_failed("mf_debug", __LINE__, "%s", "number_of_views >= data->view");
    cg009();
    return;
  }
  // The first motion has no start point, so nothing is drawn for it. As on the other ways out
  // after the null test, cg009() is still called.
  if (!tool->has_previous_motion) {
    cg009();
    return;
  }
  MotionDrawing draw(motion, tool, view);
  MOTION_s* m = motion;
  const MOTION_s* before = tool->previous_motion;
  const double* p0 = before->end;
  const double* p1 = m->end;
  switch (tool->visual_option) {
    case 1: {
      draw.point(p1, tool->colour1);
      const double middle[3] = {(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, (p0[2] + p1[2]) / 2};
      if (m->shape == MOTION_shape_line) {
        draw.point(middle, tool->colour2);
      } else {
        double u[3];
        // Moves the middle of the chord out to the arc. With centre at the origin, radius 5, start
        // (5,0,0) and end (0,5,0), the middle (2.5,2.5,0) becomes about (3.54,3.54,0). On a half
        // circle the middle is the centre itself and gives no direction.
        if (MF__unit_direction_vector(m->arc_centre, middle, u)) {
          const double on_arc[3] = {m->arc_centre[0] + m->radius * u[0], m->arc_centre[1] + m->radius * u[1],
                                    m->arc_centre[2] + m->radius * u[2]};
          draw.point(on_arc, tool->colour2);
        } else if (m->shape == MOTION_shape_nurbs && tool->colour2 != 0) {
          // A NURBS without a usable direction from arc_centre has no midpoint to show, so its
          // whole segment is drawn in the midpoint colour.
          MF_display_nurbs_segment(m, view, tool->colour2, kDisplaySolidFont, 0);
        }
        draw.point(m->arc_centre, tool->colour3);
      }
      break;
    }
    case 2:
    case 10: {
      // The null buffer asks for the silent check, so drawing writes no listing. A motion that
      // passes the rules leaves the switch undrawn.
      if (tool->visual_option == 10 && MF_debug_check_motion(m, tool, nullptr, 0) == 0) break;
      draw.point(p1, tool->point_colour);
      const int colour = display_shape_colour(m, tool);
      const int font = tool->visual_option == 10 ? kDisplayDashedFont : display_drawn_shape(m->shape) ? kDisplaySolidFont : kDisplayDashedFont;
      // The event number goes with the segment: hiding a shape's colour hides its number too.
      if (colour != 0) {
        draw.segment(colour, font);
        draw.eventNumber();
      }
      break;
    }
    case 3: {
      draw.point(p1, tool->point_colour);
      const int side = m->material_side;
      // Sides 1 and 3 have colours of their own. Any other side takes colour 1, and the dashed
      // font then tells a bad value such as 2 from an undefined side 0.
      const int colour = side == 1 ? tool->colour2 : side == 3 ? tool->colour3 : tool->colour1;
      draw.segment(colour, (side == 0 || side == 1 || side == 3) ? kDisplaySolidFont : kDisplayDashedFont);
      break;
    }
    case 4: {
      // As the tool's menu labels them, colour 2 is "Engage" and colour 3
      // "Cut motion"; cut, first-cut and stepover motions are drawn in
      // colour 2 and engage motions in colour 3 all the same.
      draw.point(p1, tool->point_colour);
      const int type = m->motion_type;
      const int colour = (type == 3 || type == 5 || type == 7) ? tool->colour2 : type == 2 ? tool->colour3 : tool->colour1;
      draw.segment(colour, (type >= 0 && type <= 15) ? kDisplaySolidFont : kDisplayDashedFont);
      break;
    }
    case 5: {
      draw.point(p1, tool->point_colour);
      const double f1 = m->feed_rate, f0 = before->feed_rate;
      // A feed rate of zero or less is drawn dashed in colour 1, which keeps it apart from an
      // unchanged positive one, drawn solid in the same colour.
      if (f1 <= 0)
        draw.segment(tool->colour1, kDisplayDashedFont);
      else
        draw.segment(display_change_colour(f1, f0, tool), kDisplaySolidFont);
      break;
    }
    case 6: {
      draw.point(p1, tool->point_colour);
      const int colour = display_change_colour(m->tolerance, before->tolerance, tool);
      // Here the colour shows the change of tolerance, while the font still shows whether the feed
      // rate is positive.
      draw.segment(colour, m->feed_rate > 0 ? kDisplaySolidFont : kDisplayDashedFont);
      break;
    }
    case 7:
    case 8:
    case 9: {
      draw.point(p1, tool->point_colour);
      // The three options differ only in the yes-or-no property they read; true is drawn in colour
      // 2 and false in colour 1.
      const bool on = tool->visual_option == 7   ? m->message != 0
                      : tool->visual_option == 8 ? (m->flags & MOTION_flag_at_wall) != 0
                                                 : (m->flags & MOTION_flag_custom_feed) != 0;
      draw.segment(on ? tool->colour2 : tool->colour1, kDisplaySolidFont);
      break;
    }
    default: break;
  }
  cg009();
}
