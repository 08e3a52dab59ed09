// The coordinate-system constructors in the graphics window: the host's
// constructor of a coordinate system (origin, then X axis, then Y axis) and
// the older plane constructor that gives a plane as a coordinate system
// (origin, then normal). Both make a transform (host/geom/xform.hpp) and
// answer -2 with it, -3 Cancel or -4 Back with none. Axes that are zero or
// parallel, and a zero normal, are refused with a message and asked again.
#pragma once

#include <string>

#include "host/geom/plane.hpp"

struct UI_XFORM_options_s {
  std::string title = "CSYS";
  // The system the dialog starts from, the one it is relative to and the
  // one it shows (0: the absolute system), the kind of system asked for,
  // how many callers have set the options up, and whether the dialog may
  // offer its manipulator (1).
  tag_t initial = NULL_TAG, reference = NULL_TAG, shown = NULL_TAG;
  int type = 0;
  int setups = 0;
  int manipulator = 1;
};
void UI_XFORM_init_options(UI_XFORM_options_s* options);
// Host side: the options of the last UI_XFORM_construct.
const UI_XFORM_options_s& UI_XFORM_last_options();
int UI_XFORM_construct(const UI_XFORM_options_s* options, tag_t* xform);

// The plane's transform: its origin, its normal as the z axis.
int UI_PLANE_construct_old(const char* title, const UI_PLANE_options_s* options, tag_t* xform);
