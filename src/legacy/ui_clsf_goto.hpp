// GOTO insertion into the work file at the editor's insertion record: one
// tool position after another, each a point given directly, tangent to a
// curve (nearest a reference point or at its end) or tangent to two curves,
// with an optional tool axis and a feed rate written when it changes. Every
// argument goes by address.
#pragma once

#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

// Answers of the method menu to its caller.
enum CLSF_goto_answer_t : int {
  CLSF_GOTO_BACK = 1,
  CLSF_GOTO_CANCEL = 2,
  CLSF_GOTO_POINT = 3,        // a tool position (absolute) in the point argument
  CLSF_GOTO_DELETE_LAST = 4,  // take the last point back
};

// The longest tool diameter the diameter prompt takes (part units); a
// larger or a negative value is asked again.
inline constexpr double CLSF_GOTO_MAX_DIAMETER = 1.0e6;
// The largest feed rate (in size) the feed-rate prompt takes.
inline constexpr double CLSF_GOTO_MAX_FEED_RATE = 1.0e9;

// The GOTO insertion: "Tool Axis" (Yes: GOTO records with the axis), then
// the method menu point after point until it is left; Back there shows
// "Tool Axis" again. The tool in effect and the coordinate system (an MSYS
// record written before the first point when the file has none) are read
// once per run; an overflowing work file shows "CLSF Overflow".
// The records are numbered by `increment` (10 when null), as the editor's
// position gives it.
void clsf_insert_gotos(const int* unit, ED_descriptor* work, const double* increment);

// scm500: asks one tool position: the method menu "Choose Goto Generation
// Method" (or the method used last, directly), the methods' prompts, the
// feed-rate dialog and "Delete Last Goto" while `point_made` is 1. Answers
// as CLSF_goto_answer_t; a made point leaves its method in `method_state`.
// `mode` is passed on to the point constructor. Any other answer of a
// prompt raises the internal error "Unexpected result".
void scm500(int* method_state, double* diameter, const int* mode, const int* point_made, const double matrix[9],
            double point[3], int* feed_unit, double* feed_rate, int* answer);

// Selects one curve under `title` (lines, arcs, conics, splines), with the
// option "Tool Diameter - <diameter>" that asks a new diameter (0 or more).
// Answers 1 back, 2 cancel, 3 return to the method menu, 4 selected.
void goto_select_curve(const C_MSG_PTR* title, double* diameter, tag_t* curve, int* answer);
// Selects the second curve ("Select Second Curve"): 1 back, 2 cancel, 3
// return to the method menu, 4 selected.
int goto_select_second_curve(tag_t* curve);
// The feed-rate dialog "Goto Feedrate": units (IPM, IPR, MMPM, MMPR, None as
// 0) and the value. Answers 1 back, 2 cancel, 3 done.
void goto_ask_feedrate(double* feed_rate, int* feed_unit, int* answer);
