#include "host/geom/display_outline.hpp"

#include <algorithm>
#include <unordered_map>

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {
struct OutlineState {
  std::vector<host::geom::DisplayOutline> shown;
  std::unordered_map<tag_t, std::size_t> at;  // where each object's outline is in `shown`
};
OutlineState& display_outline_state() { return host::context().slot<OutlineState>(); }
}  // namespace

const std::vector<host::geom::DisplayOutline>& host::geom::outlines_shown() { return display_outline_state().shown; }

namespace {
// The object's outline record, made on its first drawing, with the new
// colour and closure; the caller puts the points in and shows the object.
host::geom::DisplayOutline& outline_drawn(tag_t object, int colour, bool closed) {
  OutlineState& s = display_outline_state();
  auto [at, added] = s.at.emplace(object, s.shown.size());
  if (added) s.shown.push_back(host::geom::DisplayOutline{object, 0, false, {}});
  host::geom::DisplayOutline& o = s.shown[at->second];
  o.colour = colour;
  o.closed = closed;
  return o;
}
}  // namespace

void DISP_show_outline(tag_t object, int colour, bool closed, const std::vector<host::geom::Vec3>& points) {
  outline_drawn(object, colour, closed).points = points;
  DISP_show_object(object);
}

void DISP_show_outline(tag_t object, int colour, bool closed, std::vector<host::geom::Vec3>&& points) {
  outline_drawn(object, colour, closed).points.swap(points);
  DISP_show_object(object);
}

void DISP_remove_outline(tag_t object) {
  OutlineState& s = display_outline_state();
  if (s.at.erase(object) != 0) {
    std::erase_if(s.shown, [&](const auto& o) { return o.object == object; });
    for (std::size_t k = 0; k < s.shown.size(); ++k) s.at[s.shown[k].object] = k;
  }
  DISP_remove_object(object);
}
