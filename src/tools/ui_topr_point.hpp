// Point picking for turning: the user gives a point in the operation's
// spindle coordinate system while the operation's tool is shown there.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/selection.hpp"

// Axes of the spindle system whose coordinate a picked point keeps from the
// default point (a bit set).
enum TOPR_lock_axes_t : int {
  TOPR_LOCK_NONE = 0,
  TOPR_LOCK_X = 1,
  TOPR_LOCK_Y = 2,
  TOPR_LOCK_Z = 4,
};

// Asks for a point, offering the default first: the point `point` when given,
// else `coordinates` (spindle coordinates of the operation) when given. The
// cue is "Select Point" when none is given; null options are the picker's
// defaults. A picked point keeps the default's spindle coordinates on the
// locked axes (without a default only a Z lock holds, at the spindle
// origin's Z); a point moved by a lock is answered as a new point. While
// the user picks, the operation's tool is shown as a solid through a
// throw-away tool dialog object, following the cursor (with the locks) at
// its tracking point, and cannot itself be picked. A turning tool in a
// turning operation without any tracking point shows turning message 47
// and answers 0. Answers the point, 0 when the user picks none.
tag_t UI_TOPR_get_smart_point_visual(ZQS::PARAM* operation, int lock_axes, tag_t point, const double coordinates[3],
                                     const char* cue, const POINT_options_s* options);
