#include "sample_boundary.hpp"

#include <cmath>
#include <numbers>

#include "host/geom/part.hpp"

namespace host::testing {

using host::geom::Vec3;

namespace {
// The part's entity of that name, made when the part has none, so that
// boundaries made again share their geometry.
template <class Make>
tag_t named(const char* name, Make make) {
  tag_t tag = host::geom::find_by_name(name);
  return tag != NULL_TAG ? tag : make(name);
}
}  // namespace

ClassicBoundaryPtr make_sample_classic_boundary() {
  tag_t bottom =
      named("POCKET_BOTTOM", [](const char* n) { return host::geom::create_line({0, 0, 0}, {40, 0, 0}, n); });
  tag_t corner = named("POCKET_CORNER", [](const char* n) {
    return host::geom::create_arc({40, 10, 0}, 10, -std::numbers::pi / 2, 0, n);
  });
  tag_t edge = named("POCKET_EDGE", [](const char* n) {
    return host::geom::create_edge(host::geom::Curve::line({50, 10, 0}, {50, 30, 0}), PX_CURVE_BCURVE, n);
  });
  BND_classic_header_s header;
  header.eid = 901;
  header.geometry_type = 1;
  header.boundary_type = 0;
  header.plane_type = 0;
  header.plane_origin[2] = 5.0;
  header.material_side = 1;
  ClassicBoundaryPtr ring(BND_classic_create(header));

  APP_BND data;
  data.intol = 0.03;
  data.outtol = 0.01;
  data.stock = 0.5;
  data.cut_feed = {250.0, 1};
  data.blank_distance = 2.0;
  data.use_tolerances = data.use_stock = data.use_cut_feed = data.use_blank_distance = 1;
  BND_classic_set_app_data(ring.get(), data);

  APP_BND_MEMBER own;
  own.intol = 0.02;
  own.outtol = 0.02;
  own.stock = 0.25;
  own.cut_feed = {120.0, 2};
  own.eid = static_cast<int>(bottom);
  own.use_tolerances = own.use_stock = own.use_cut_feed = 1;
  BND_classic_add_member(ring.get(), {0.0, 1.0, static_cast<int>(bottom), 0}, &own);
  BND_classic_add_member(ring.get(), {-std::numbers::pi / 2, 0.0, static_cast<int>(corner), 1});
  BND_classic_add_member(ring.get(), {0.0, 1.0, 0, 2});
  BND_classic_add_member(ring.get(), {0.0, 1.0, static_cast<int>(edge), 0});
  return ring;
}

ClassicBoundaryPtr make_sized_classic_boundary(int members) {
  BND_classic_header_s header;
  header.eid = 902;
  ClassicBoundaryPtr ring(BND_classic_create(header));
  const double step = 2 * std::numbers::pi / (members > 0 ? members : 1);
  for (int i = 0; i < members; ++i) {
    Vec3 a{100 * std::cos(i * step), 100 * std::sin(i * step), 0};
    Vec3 b{100 * std::cos((i + 1) * step), 100 * std::sin((i + 1) * step), 0};
    tag_t line = host::geom::create_line(a, b);
    APP_BND_MEMBER own;
    own.eid = static_cast<int>(line);
    own.intol = own.outtol = 0.01;
    own.use_tolerances = 1;
    BND_classic_add_member(ring.get(), {0.0, 1.0, static_cast<int>(line), i % 3}, &own);
  }
  return ring;
}

BoundaryPtr make_sample_newer_boundary() {
  BND_plane_s plane;
  plane.origin[2] = 5.0;
  BoundaryPtr boundary(BND_create(plane));
  tag_t line = host::geom::create_line({0, 0, 5}, {30, 0, 5}, "NEW_BOTTOM");
  tag_t edge = host::geom::create_edge(host::geom::Curve::line({30, 0, 5}, {30, 20, 5}), PX_CURVE_LINE, "NEW_EDGE");
  BND_add_chain_item(boundary.get(), line, line);
  double gap_start[3] = {30, 0, 5}, gap_end[3] = {30, 0, 5};
  BND_add_extended_item(boundary.get(), gap_start, gap_end);
  BND_add_chain_item(boundary.get(), line, edge);
  return boundary;
}

}  // namespace host::testing
