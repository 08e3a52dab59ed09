// Tool-path events as tests build them: a motion to a point and a feed rate.
#pragma once

#include "host/cam/toolpath.hpp"

namespace host::testing {

inline PATH_event_s motion_event(int type, double x, double y, double z, int shape = PATH_MOTION_LINE) {
  PATH_event_s e;
  e.kind = PATH_EVENT_MOTION;
  e.motion_kind = shape;
  e.motion_type = type;
  e.end = {x, y, z};
  return e;
}

inline PATH_event_s feed_event(double value) {
  PATH_event_s e;
  e.kind = PATH_EVENT_FEED;
  e.number = 1;
  e.value = value;
  return e;
}

}  // namespace host::testing
