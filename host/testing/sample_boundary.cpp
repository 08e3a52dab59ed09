/*
 * Builds boundaries of known shape in the part: curves are made or looked up first, and the
 * members that have a curve then refer to it by tag. The fixed classic samples and the radial part
 * go through named(), so building them again reuses their curves, while the sized builders create
 * new unnamed lines on every call. A part geometry is assembled from completed rings, each
 * insertion being handed the node that the previous one returned.
 */
#include "sample_boundary.hpp"

#include <cmath>
#include <numbers>

#include <string>

#include "host/geom/part.hpp"
#include "host/pool.hpp"

namespace host::testing {

using host::geom::Vec3;

namespace {
// The part's entity of that name, made when the part has none, so that
// boundaries made again share their geometry.
template <class Make>
tag_t named(const char* name, Make make) {
  // A name that is found wins without a look at its geometry, so changed coordinates in a caller
  // have no effect in a part that already holds the name.
  tag_t tag = host::geom::find_by_name(name);
  return tag != NULL_TAG ? tag : make(name);
}
}  // namespace

ClassicBoundaryPtr make_sample_classic_boundary() {
  tag_t bottom =
      named("POCKET_BOTTOM", [](const char* n) { return host::geom::create_line({0, 0, 0}, {40, 0, 0}, n); });
  // Centre (40,10), radius 10, from -90 to 0 degrees: the arc starts at the bottom line's end
  // (40,0) and arrives at (50,10), where the edge begins.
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
  // The arc's range is in radians, the same angles it was created with, whereas whole lines run
  // from 0 to 1.
  BND_classic_add_member(ring.get(), {-std::numbers::pi / 2, 0.0, static_cast<int>(corner), 1});
  BND_classic_add_member(ring.get(), {0.0, 1.0, 0, 2});
  BND_classic_add_member(ring.get(), {0.0, 1.0, static_cast<int>(edge), 0});
  return ring;
}

ClassicBoundaryPtr make_sized_classic_boundary(int members) {
  BND_classic_header_s header;
  header.eid = 902;
  ClassicBoundaryPtr ring(BND_classic_create(header));
  // The fallback to 1 avoids a division by zero; with a count of zero or less the loop adds
  // nothing and the ring has no members. For 4 members the step is a quarter turn, with corners
  // (100,0), (0,100), (-100,0) and (0,-100).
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

namespace {
tag_t classic_sample_line(const char* name, const Vec3& a, const Vec3& b) {
  return named(name, [&](const char* n) { return host::geom::create_line(a, b, n); });
}

// Walks the corners from (x0,y0) along x first; the modulo leads the fourth side back to the first
// corner. Sides are named prefix1 to prefix4 and shared through named(). The ring is returned as a
// raw pointer, so the caller must place it in a part geometry or delete it.
RING_header_s* classic_rectangle_boundary(const char* prefix, double x0, double y0, double x1, double y1, double z,
                                  int kind) {
  BND_classic_header_s header;
  header.geometry_type = kind;
  header.plane_type = 1;
  header.plane_origin[2] = z;
  RING_header_s* ring = BND_classic_create(header);
  const Vec3 corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = std::string(prefix) + std::to_string(i + 1);
    tag_t line = classic_sample_line(name.c_str(), corners[i], corners[(i + 1) % 4]);
    BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(line), 1});
  }
  return ring;
}
}  // namespace

PartGeometryPtr make_sample_part_geometry() {
  PartGeometryPtr geometry(BND_classic_create_part_geometry());
  // The block's outline, taken from the top face.
  RING_header_s* block = classic_rectangle_boundary("TOP_EDGE_", 0, 0, 100, 80, 30, GEOM_TYPE_PART);
  // The face is only looked up, never made: in a part without an entity named TOP the lookup gives
  // the null tag.
  BND_classic_header(block)->face = host::geom::find_by_name("TOP");
  BND_classic_header(block)->face_association = 1;
  APP_BND data;
  data.intol = 0.03;
  data.outtol = 0.01;
  data.cut_feed = {12.5, 1};
  data.blank_distance = 1.5;
  data.use_tolerances = data.use_cut_feed = data.use_blank_distance = 1;
  BND_classic_set_app_data(block, data);
  APP_BND_MEMBER own;
  own.intol = 0.02;
  own.outtol = 0.02;
  own.stock = 0.25;
  own.use_stock = 1;
  own.tool_position = 1;
  // The helper adds its members without data, so it is attached afterwards. Each member gets its
  // own copy, allocated from the ring's pool and therefore tied to that pool's lifetime.
  for (RING_node_s* n = block->first; n; n = n->next)
    APP_DATA__set_app_data(&n->app_list, APP_DATA_KEY_BOUNDARY, HOST_POOL_NEW(APP_BND_MEMBER, block->pool, own));
  RING_node_s* node = BNDInsertBoundaryToPartGeom(geometry.get(), nullptr, block);

  // The island around the pocket, in a plane of its own.
  RING_header_s* island = classic_rectangle_boundary("ISLAND_EDGE_", 25, 25, 75, 55, 30, GEOM_TYPE_ISLAND);
  // Overrides the 1 that the rectangle helper sets, which the block's boundary keeps.
  BND_classic_header(island)->plane_type = 0;
  BND_classic_set_app_data(island, APP_BND{});
  node = BNDInsertBoundaryToPartGeom(geometry.get(), node, island);

  // An open boundary along the front: an extension, a trimmed line, an edge.
  BND_classic_header_s header;
  header.geometry_type = GEOM_TYPE_PART;
  header.boundary_type = 1;
  header.plane_origin[2] = 30;
  RING_header_s* open = BND_classic_create(header);
  BND_classic_set_app_data(open, APP_BND{});
  // Added first so that the extension lies at the start of the open path; it names no entity and
  // is described by its parameters and flag alone.
  BND_classic_member_s extension;
  extension.start_parameter = 0.0;
  extension.end_parameter = 5.0;
  extension.extended = 1;
  BND_classic_add_member(open, extension);
  // Whole lines use 0 to 1, so 0.1 to 0.9 on this line of length 100 keeps x = 10 to 90.
  BND_classic_member_s trimmed{0.1, 0.9, static_cast<int>(classic_sample_line("FRONT_LINE", {0, -10, 30}, {100, -10, 30})), 0};
  trimmed.trimmed = 1;
  BND_classic_add_member(open, trimmed);
  tag_t edge = named("FRONT_EDGE", [](const char* n) {
    return host::geom::create_edge(host::geom::Curve::line({100, -10, 30}, {100, -20, 30}), PX_CURVE_BCURVE, n);
  });
  BND_classic_add_member(open, {0.0, 1.0, static_cast<int>(edge), 2});
  BNDInsertBoundaryToPartGeom(geometry.get(), node, open);
  return geometry;
}

PartGeometryPtr make_sized_part_geometry(int boundaries, int members, int valid) {
  PartGeometryPtr geometry(BND_classic_create_part_geometry());
  RING_node_s* node = nullptr;
  const int sides = members > 0 ? members : 1;
  for (int b = 0; b < boundaries; ++b) {
    BND_classic_header_s header;
    header.geometry_type = b == 0 ? GEOM_TYPE_PART : GEOM_TYPE_ISLAND;
    // Removed boundaries come first: with 10 boundaries and 3 valid, indexes 0 to 6 are marked and
    // 7 to 9 stay. The Part boundary at index 0 is thus marked too, unless valid is at least the
    // number of boundaries.
    header.removed = b < boundaries - valid ? 1 : 0;
    RING_header_s* ring = BND_classic_create(header);
    BND_classic_set_app_data(ring, APP_BND{});
    // Lays the rings out 40 to a row at a pitch of 30, relying on integer division for the row:
    // index 41 is centred at (30,30). With radius 10, neighbouring rings do not touch.
    const double cx = 30.0 * (b % 40), cy = 30.0 * (b / 40);
    const double step = 2 * std::numbers::pi / sides;
    for (int i = 0; i < sides; ++i) {
      Vec3 a{cx + 10 * std::cos(i * step), cy + 10 * std::sin(i * step), 0};
      Vec3 c{cx + 10 * std::cos((i + 1) * step), cy + 10 * std::sin((i + 1) * step), 0};
      BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(host::geom::create_line(a, c)), 0});
    }
    node = BNDInsertBoundaryToPartGeom(geometry.get(), node, ring);
  }
  return geometry;
}

BoundaryPtr make_sample_newer_boundary() {
  BND_plane_s plane;
  plane.origin[2] = 5.0;
  BoundaryPtr boundary(BND_create(plane));
  // Created directly rather than through named(), so a second call does not reuse the first call's
  // curves despite the fixed names.
  tag_t line = host::geom::create_line({0, 0, 5}, {30, 0, 5}, "NEW_BOTTOM");
  tag_t edge = host::geom::create_edge(host::geom::Curve::line({30, 0, 5}, {30, 20, 5}), PX_CURVE_LINE, "NEW_EDGE");
  BND_add_chain_item(boundary.get(), line, line);
  // Both ends are the point where the line stops and the edge starts, so the extended item has no
  // length and must be added between the two.
  double gap_start[3] = {30, 0, 5}, gap_end[3] = {30, 0, 5};
  BND_add_extended_item(boundary.get(), gap_start, gap_end);
  BND_add_chain_item(boundary.get(), line, edge);
  return boundary;
}

// A null boundary or an empty ring gives null; a negative index skips the loop and gives the first
// member.
RING_node_s* boundary_member_at(const RING_header_s* boundary, int index) {
  RING_node_s* node = boundary ? boundary->first : nullptr;
  for (int i = 0; i < index && node; ++i) node = node->next;
  return node;
}

tag_t make_sample_radial_part() {
  named("RADIAL_CURVE_1", [](const char* n) { return host::geom::create_line({0, 0, 0}, {40, 0, 0}, n); });
  named("RADIAL_CURVE_2", [](const char* n) { return host::geom::create_line({40, 0, 0}, {40, 30, 0}, n); });
  // The two edge lines are made only when the boundary itself is missing, so they need no lookup
  // of their own. The boundary entity must exist before find() can reach it to set its members.
  return named(kSampleRadialBoundaryName, [](const char* n) {
    const tag_t first = host::geom::create_line({0, 50, 0}, {40, 50, 0}, "RADIAL_EDGE_1");
    const tag_t second = host::geom::create_line({40, 50, 0}, {40, 80, 0}, "RADIAL_EDGE_2");
    const tag_t boundary = host::geom::create_entity(14, 0, n);
    host::geom::find(boundary)->members = {first, second};
    return boundary;
  });
}

}  // namespace host::testing
