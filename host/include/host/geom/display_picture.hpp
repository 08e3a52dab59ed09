// A picture of the graphics window: what is drawn now, seen from above
// (x to the right, y up), written as an SVG file: the tool paths shown
// (their motions as polylines, rapids dashed), the motions drawn while
// paths were replayed, the temporary displays (lines, polylines, arcs,
// markers, texts), the driver's drawings and the highlighted objects'
// names. It reads the display's records (host/geom/display.hpp) and stands
// above them with the other engines.
#pragma once

#include <string>

namespace host::geom {

// Writes the picture to `path` all or nothing: to an exclusive temporary
// beside it, then renamed over it; a link, a FIFO or a device in its place
// is refused. Answers true when written, else false with the reason.
bool write_display_picture(const std::string& path, std::string* error);

}  // namespace host::geom
