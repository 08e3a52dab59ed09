#include "host/geom/xform.hpp"

#include <map>

#include "host/context.hpp"
#include "host/geom/math.hpp"

namespace {

struct XformState {
  std::map<tag_t, double> scales;
};

XformState& state() { return host::context().slot<XformState>(); }

}  // namespace

int XFORM_create_doubles(tag_t object, const double origin[3], const double x_axis[3], const double y_axis[3],
                         double scale, tag_t* xform) {
  using host::geom::Vec3;
  static_cast<void>(object);  // the stand-in keeps one part: the object's part is the work part
  if (xform) *xform = NULL_TAG;
  constexpr double kTolerance = 1e-12;
  const Vec3 x = host::geom::unitise(Vec3::from(x_axis), kTolerance);
  const Vec3 z = host::geom::unitise(host::geom::cross(x, Vec3::from(y_axis)), kTolerance);
  if (!(scale > 0.0) || host::geom::length(z) < 0.5) return 1;  // not made unit: parallel or null axes
  const tag_t tag = host::geom::create_entity(ENTITY_XFORM, 0);
  host::geom::Entity* e = host::geom::find(tag);
  e->point = Vec3::from(origin);
  e->vector = z;
  state().scales[tag] = scale;
  if (xform) *xform = tag;
  return 0;
}

double XFORM_ask_scale(tag_t xform) {
  if (!host::geom::exists(xform)) return 0.0;
  const auto it = state().scales.find(xform);
  return it == state().scales.end() ? 0.0 : it->second;
}
