// Prisms for the four-axis face boundaries: host/testing/sample_prism.hpp.
#include "sample_prism.hpp"

#include <cmath>

#include "geom/vector_ops.hpp"
#include "host/geom/curve.hpp"
#include "sample_setup.hpp"

namespace host::testing {

namespace {

using host::geom::Curve;
using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;

tag_t prism_line(const Vec3& a, const Vec3& b, const std::string& name) {
  return host::geom::create_edge(Curve::line(a, b), PX_CURVE_LINE, name);
}

// A wall from `a` to `b` (bottom corners) up by `height`, its normal to the right of a to b.
tag_t prism_wall(const Vec3& a, const Vec3& b, double height, const std::string& name) {
  // The corners must differ, as the length divides below, and lie at the same height, so that x is
  // at right angles to up. From (0, 0, 0) to (4, 0, 0), x is +X, the normal is -Y and the face
  // spans 0 to 4 along x.
  const Vec3 along = b - a;
  const double length = host::geom::length(along);
  const Vec3 x = along * (1.0 / length);
  const Vec3 up{0, 0, 1};
  return host::geom::create_face(Surface::plane(a, Frame{x, up, host::geom::cross(x, up)}, 0, length, 0, height), name);
}

}  // namespace

// Makes the walls and a top face, but no bottom face. Heights come from bottom and top alone;
// centre.z is not used. Neighbouring faces share the same edge tags, which is what makes them
// adjacent.
SamplePrism make_sample_prism(int count, const Vec3& centre, double radius, double bottom, double top,
                              const std::string& prefix) {
  SamplePrism p;
  // Fewer than three corners enclose no area, so a smaller count quietly becomes a triangle.
  if (count < 3) count = 3;
  const double kTwoPi = 6.283185307179586;
  std::vector<Vec3> low, high;
  for (int i = 0; i < count; ++i) {
    // Corners run counter-clockwise from +X: count 4 and radius 10 give (10, 0), (0, 10), (-10, 0)
    // and (0, -10) about the centre. This order turns the wall normals outwards.
    const double a = kTwoPi * i / count;
    const Vec3 at{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0};
    low.push_back({at.x, at.y, bottom});
    high.push_back({at.x, at.y, top});
  }
  // All side lines are made before any wall, because wall i also needs the line at its far corner,
  // i + 1.
  for (int i = 0; i < count; ++i)
    p.side_lines.push_back(prism_line(low[i], high[i], prefix + "_SIDE_LINE_" + std::to_string(i + 1)));
  std::vector<tag_t> made;
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    p.bottom_edges.push_back(prism_line(low[i], low[j], prefix + "_BOTTOM_EDGE_" + std::to_string(i + 1)));
    p.top_edges.push_back(prism_line(high[i], high[j], prefix + "_TOP_EDGE_" + std::to_string(i + 1)));
    const tag_t side = prism_wall(low[i], low[j], top - bottom, prefix + "_SIDE_" + std::to_string(i + 1));
    // The loop goes bottom, far side line, top, near side line. Top edges run the same way as
    // bottom edges, so the loop gives the order of the edges, not their direction.
    host::geom::set_face_loops(side, {{p.bottom_edges[i], p.side_lines[j], p.top_edges[i], p.side_lines[i]}});
    p.sides.push_back(side);
    made.insert(made.end(), {side, p.bottom_edges[i], p.top_edges[i], p.side_lines[i]});
  }
  // The top is a square of side 4 * radius around the centre, larger than the prism: radius 10
  // gives 40 by 40.
  const double half = radius * 2;
  const Vec3 corner{centre.x - half, centre.y - half, top};
  p.top = host::geom::create_face(Surface::plane(corner, Frame{}, 0, 2 * half, 0, 2 * half), prefix + "_TOP");
  const Vec3 c[4] = {corner, corner + Vec3{2 * half, 0, 0}, corner + Vec3{2 * half, 2 * half, 0},
                     corner + Vec3{0, 2 * half, 0}};
  std::vector<tag_t> outline;
  for (int i = 0; i < 4; ++i)
    outline.push_back(prism_line(c[i], c[(i + 1) % 4], prefix + "_OUTLINE_" + std::to_string(i + 1)));
  // The square outline is the first loop and the polygon the second; reusing top_edges joins this
  // face to every wall.
  host::geom::set_face_loops(p.top, {outline, p.top_edges});
  made.push_back(p.top);
  p.body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, prefix);
  host::geom::set_body(p.body, made);
  return p;
}

namespace {
// Each inner list needs two points, the start and end of one straight edge. The surface is the
// same unit plane whatever the edges, so the loop alone tells these faces apart. An empty list
// leaves the face without loops.
tag_t faulty_face(const std::string& name, const std::vector<std::vector<Vec3>>& edges, tag_t body) {
  const tag_t face = host::geom::create_face(Surface::plane({}, Frame{}, 0, 1, 0, 1), name);
  std::vector<tag_t> loop;
  int n = 0;
  for (const auto& e : edges) loop.push_back(prism_line(e[0], e[1], name + "_EDGE_" + std::to_string(++n)));
  if (!loop.empty()) host::geom::set_face_loops(face, {loop});
  host::geom::set_body(body, {face});
  return face;
}
}  // namespace

SampleFaultyFaces make_faulty_faces(const SamplePrism& prism) {
  SampleFaultyFaces f;
  // The left side line is a half circle from the top down.
  f.curved_side = faulty_face("CURVED_SIDE", {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {5, 0, 5}}, {{5, 0, 5}, {0, 0, 5}}},
                              prism.body);
  // faulty_face makes straight edges only, so the arc is added to a copy of the loop, which is
  // then set again. With centre z 2.5 and radius 2.5 it runs from (0, 0, 5) to the origin and
  // closes the gap left by the three lines.
  std::vector<tag_t> loop = host::geom::find(f.curved_side)->loops.front();
  loop.push_back(host::geom::create_edge(Curve::arc({0, 0, 2.5}, {0, 0, 1}, {-1, 0, 0}, 2.5, 0, 3.141592653589793),
                                         PX_CURVE_CIRCLE, "CURVED_SIDE_ARC"));
  host::geom::set_face_loops(f.curved_side, {loop});
  // The top is split at x = 2, giving two upper edges over one lower edge.
  f.split_top = faulty_face("SPLIT_TOP",
                            {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 0, 4}}, {{4, 0, 4}, {2, 0, 4}}, {{2, 0, 4}, {0, 0, 4}},
                             {{0, 0, 4}, {0, 0, 0}}},
                            prism.body);
  // The right side is 4 high and the left side 2, so the top edge slopes.
  f.slanted = faulty_face("SLANTED", {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 0, 4}}, {{4, 0, 4}, {0, 0, 2}}, {{0, 0, 2}, {0, 0, 0}}},
                          prism.body);
  // Both sides meet at (2, 0, 4), which leaves no edge for a top.
  f.pointed = faulty_face("POINTED", {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {2, 0, 4}}, {{2, 0, 4}, {0, 0, 0}}}, prism.body);
  f.loopless = faulty_face("LOOPLESS", {}, prism.body);
  f.fin = host::geom::create_face(Surface::plane({}, Frame{}, 0, 1, 0, 1), "FIN");
  // Walls 1 and 2 already share this side line, so the fin becomes the third face on it.
  host::geom::set_face_loops(f.fin, {{prism.side_lines[1]}});
  host::geom::set_body(prism.body, {f.fin});
  return f;
}

// Gives the pocket walls their loops once: the first wall stands for all four, and if it is
// missing or already has loops nothing is done.
void shape_pocket_walls(const SamplePart& part) {
  const host::geom::Entity* first = host::geom::find(part.pocket_walls[0]);
  if (!first || !first->loops.empty()) return;
  Vec3 low[4], high[4];
  for (int i = 0; i < 4; ++i) {
    const host::geom::Entity* rim = host::geom::find(part.pocket_edges[static_cast<std::size_t>(i)]);
    // Each corner is the start of a rim edge, so the four rim edges must follow one another head
    // to tail. The floor corners lie 10 below, and the rim edges must exist, as they are not
    // checked.
    high[i] = rim->curve.start;
    low[i] = high[i] - Vec3{0, 0, 10};
  }
  tag_t sides[4], bottoms[4];
  for (int i = 0; i < 4; ++i) {
    sides[i] = prism_line(low[i], high[i], "POCKET_SIDE_LINE_" + std::to_string(i + 1));
    bottoms[i] = prism_line(low[i], low[(i + 1) % 4], "POCKET_BOTTOM_EDGE_" + std::to_string(i + 1));
  }
  for (int i = 0; i < 4; ++i)
    host::geom::set_face_loops(part.pocket_walls[static_cast<std::size_t>(i)],
                               {{bottoms[i], sides[(i + 1) % 4], part.pocket_edges[static_cast<std::size_t>(i)], sides[i]}});
}

// The names assume prisms made with the prefixes "PR" and "OT" and the faces of make_faulty_faces
// on the first. "PR" needs at least five sides: with four, walls 1 and 4 would share a side line
// and count as connected.
const std::vector<FaceBoundaryFailure>& face_boundary_failures() {
  static const std::vector<FaceBoundaryFailure> failures = {
      {{"LOOPLESS"}, "Failed in boundary creation"},
      {{"PR_SIDE_1", "PR_SIDE_2", "FIN", "PR_SIDE_3"}, "A face cannot have more than 2 adjacent faces"},
      {{"PR_SIDE_1", "PR_SIDE_4"}, "Not all faces are adjacently connected"},
      {{"CURVED_SIDE"}, "Side line is not straight"},
      {{"SPLIT_TOP"}, "Upper and lower boundaries do not have same number of members"},
      {{"SLANTED"}, "Missing side lines"},
      {{"POINTED"}, "Missing top edges"},
      {{"PR_SIDE_1", "OT_SIDE_1"}, "Not all faces are from same body, try to use 4 axis wireframe"},
  };
  return failures;
}

}  // namespace host::testing
