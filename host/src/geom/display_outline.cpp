#include "host/geom/display_outline.hpp"

#include <algorithm>

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {
struct OutlineState {
  std::vector<host::geom::DisplayOutline> shown;
};
OutlineState& state() { return host::context().slot<OutlineState>(); }
}  // namespace

const std::vector<host::geom::DisplayOutline>& host::geom::outlines_shown() { return state().shown; }

void DISP_show_outline(tag_t object, int colour, bool closed, const std::vector<host::geom::Vec3>& points) {
  auto& shown = state().shown;
  auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& o) { return o.object == object; });
  if (it == shown.end()) it = shown.insert(shown.end(), host::geom::DisplayOutline{object, 0, false, {}});
  it->colour = colour;
  it->closed = closed;
  it->points = points;
  DISP_show_object(object);
}

void DISP_remove_outline(tag_t object) {
  std::erase_if(state().shown, [&](const auto& o) { return o.object == object; });
  DISP_remove_object(object);
}
