/*
 * Builds box solids out of planar faces and line edges, and sinks pockets into them by combining
 * two boxes. The box maker numbers the eight corners by bits and walks each side's four corners,
 * asking one shared edge table for every step of the loop. The pocket maker relies on the face
 * order of the box: index 1 is the top in both boxes.
 */
#include "sample_topology.hpp"

#include <map>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/geom/curve.hpp"

namespace host::testing {

using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;

SampleBox make_sample_box(const Vec3& low, const Vec3& high, const std::string& prefix) {
  // Corner i has x from bit 0, y from bit 1, z from bit 2.
  auto corner = [&](int i) {
    return Vec3{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
  };
  SampleBox box;
  std::map<std::pair<int, int>, tag_t> edge_of;
  // Each of the 12 edges is asked for twice, by the two faces that meet there, in opposite
  // directions. The ordered key makes 2-3 and 3-2 the same edge, so it is created once.
  auto edge = [&](int a, int b) {
    const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
    tag_t& tag = edge_of[key];
    if (!tag) {
      tag = host::geom::create_edge(host::geom::Curve::line(corner(key.first), corner(key.second)), PX_CURVE_LINE);
      // The lookup above has already inserted the key, so the first edge sees size 1 and goes to
      // slot 0.
      box.edges[edge_of.size() - 1] = tag;
    }
    return tag;
  };
  struct BoxSide {
    const char* name;
    int corners[4];  // round the face, counter-clockwise seen from outside
    Vec3 x, y;       // surface axes: x cross y points out
  };
  const BoxSide sides[6] = {
      {"BOTTOM", {0, 2, 3, 1}, {0, 1, 0}, {1, 0, 0}}, {"TOP", {4, 5, 7, 6}, {1, 0, 0}, {0, 1, 0}},
      {"FRONT", {0, 1, 5, 4}, {1, 0, 0}, {0, 0, 1}},  {"BACK", {2, 6, 7, 3}, {0, 0, 1}, {1, 0, 0}},
      {"LEFT", {0, 4, 6, 2}, {0, 0, 1}, {0, 1, 0}},   {"RIGHT", {1, 3, 7, 5}, {0, 1, 0}, {0, 0, 1}},
  };
  for (int f = 0; f < 6; ++f) {
    const BoxSide& side = sides[f];
    const Vec3 origin = corner(side.corners[0]);
    const Frame axes{side.x, side.y, host::geom::cross(side.x, side.y)};
    // Corner 2 of the loop lies diagonally opposite corner 0, so its offset projected on the two
    // axes gives the face's full extents.
    const Vec3 far = corner(side.corners[2]) - origin;
    box.faces[f] = host::geom::create_face(
        Surface::plane(origin, axes, 0, host::geom::dot(far, side.x), 0, host::geom::dot(far, side.y)),
        prefix + "_" + side.name);
    std::vector<tag_t> loop;
    for (int k = 0; k < 4; ++k) loop.push_back(edge(side.corners[k], side.corners[(k + 1) % 4]));
    host::geom::set_face_loops(box.faces[f], {loop});
  }
  return box;
}

tag_t make_sample_body(const std::vector<tag_t>& faces, const std::string& name) {
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, name);
  host::geom::find(body)->members = faces;
  return body;
}

std::vector<tag_t> add_sample_pocket(const SampleBox& box, const Vec3& low, const Vec3& high,
                                     const std::string& prefix) {
  // Height and outline are copied out before new entities are made; `top` is not read after that.
  const host::geom::Entity* top = host::geom::find(box.faces[1]);
  const double rim = top->surface.origin.z;
  const std::vector<tag_t> outline = top->loops.empty() ? std::vector<tag_t>{} : top->loops.front();
  const SampleBox pocket = make_sample_box(low, {high.x, high.y, rim}, prefix);
  // Copied before its face is deleted; the same edges then bound both walls and hole.
  const std::vector<tag_t> hole = host::geom::find(pocket.faces[1])->loops.front();
  host::geom::delete_entity(pocket.faces[1]);  // open at the top
  host::geom::set_face_loops(box.faces[1], {outline, hole});
  return {pocket.faces[0], pocket.faces[2], pocket.faces[3], pocket.faces[4], pocket.faces[5]};
}

}  // namespace host::testing
