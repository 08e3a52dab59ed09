// The CAM core's 2D simulation engine (NCHSC_*) and its verification filter
// in a motion-filter list: the workpiece is a height field over the blank
// (one material interval per column), made from a blank description and
// owned by the filter; every motion fed through the list removes material
// with the engine's tool.
#pragma once

// The blank description the 2D verification is made from.
struct MF_blank_definition_data_t {
  int type = 0;                // 0 blank geometry, 1 saved IPW, 2 part offset, 3 block, 4-6 axis-based, 7
  double frame[12] = {};       // origin, X axis, Y axis, Z axis (block)
  double offsets[6] = {};      // X+, X-, Y+, Y-, Z+, Z-
  double axis[3] = {};         // axis-based types
  double second_value = 0.0;   // axis-based types
  double third_value = 0.0;    // axis-based types
  double first_value = 0.0;    // the part offset, or the first value of the axis-based types
};
