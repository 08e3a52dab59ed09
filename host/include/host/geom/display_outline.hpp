// Outlines in the graphics window: an object without a shape of the part's
// own (a boundary of the CAM core) drawn as the line through its points in
// a colour, until it is drawn again or taken away. Each drawing is recorded
// in the display log as the object shown.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

namespace host::geom {
struct DisplayOutline {
  tag_t object = NULL_TAG;
  int colour = 0;
  bool closed = false;  // the last point joins the first
  std::vector<Vec3> points;
};
// The outlines on the screen, in the order first drawn.
const std::vector<DisplayOutline>& outlines_shown();
}  // namespace host::geom

void DISP_show_outline(tag_t object, int colour, bool closed, const std::vector<host::geom::Vec3>& points);
// The same, taking the points without a copy: `points` is handed back
// holding the outline's previous points (empty on its first drawing), so a
// caller that draws the same outline again and again can fill that room.
void DISP_show_outline(tag_t object, int colour, bool closed, std::vector<host::geom::Vec3>&& points);
void DISP_remove_outline(tag_t object);
