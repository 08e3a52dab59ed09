// The work view and its orientation.
#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"

namespace {
struct WorkViewState {
  tag_t work_view = NULL_TAG;
  std::vector<host::geom::ViewOrientation> orientations;
};
WorkViewState& view_orientation_state() { return host::context().slot<WorkViewState>(); }
}  // namespace

tag_t DSS_VIEW_ask_work_view() { return view_orientation_state().work_view; }

// Logs each request, whichever view it names, and turns the active view only when the request is
// for the work view.
void base_Display_OrientView(tag_t view, const double matrix[9]) {
  host::geom::Frame frame;
  frame.x = host::geom::Vec3::from(matrix);
  frame.y = host::geom::Vec3::from(matrix + 3);
  frame.z = host::geom::Vec3::from(matrix + 6);
  view_orientation_state().orientations.push_back({view, frame});
  // The null test matters because work_view itself starts as NULL_TAG; without it a null view
  // would match and turn the active view.
  if (view == NULL_TAG || view != view_orientation_state().work_view) return;
  // Starts from a copy of the active view, so just its orientation changes; without an active view
  // a default one is used.
  host::geom::View active = host::geom::active_view() ? *host::geom::active_view() : host::geom::View{};
  active.orientation = frame;
  host::geom::set_active_view(active);
}

// A view stands for itself here: the tag comes back unchanged.
tag_t DSS_VIEW_ask_active_vseq_of_tag(tag_t view) { return view; }

void MTX3_init_z(const double z[3], double matrix[9]) {
  const host::geom::Frame frame = host::geom::frame_from_z(host::geom::Vec3::from(z));
  frame.x.to(matrix);
  frame.y.to(matrix + 3);
  frame.z.to(matrix + 6);
}

namespace host::geom {
void set_work_view(tag_t view) { view_orientation_state().work_view = view; }
const std::vector<ViewOrientation>& view_orientations() { return view_orientation_state().orientations; }
}  // namespace host::geom
