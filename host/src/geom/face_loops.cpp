/*
 * Answers questions about the edge loops of a face, treating the first loop as the outer boundary
 * and later ones as holes. Every query about a face first turns its tag into a face entity or
 * null; a tag that names no face gives an empty result, or true from the convexity test, which the
 * island test negates.
 */
#include "host/geom/face_loops.hpp"

#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"

namespace {
const host::geom::Entity* face_of(tag_t face) {
  const host::geom::Entity* e = host::geom::find(face);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE ? e : nullptr;
}
}  // namespace

PX_edge_lists_s PX_face_ask_hole_loops(tag_t face) {
  PX_edge_lists_s holes;
  if (const host::geom::Entity* e = face_of(face); e && e->loops.size() > 1)
    holes.lists.assign(e->loops.begin() + 1, e->loops.end());
  return holes;
}

std::vector<tag_t> PX_face_ask_periph_edges(tag_t face) {
  const host::geom::Entity* e = face_of(face);
  return e && !e->loops.empty() ? e->loops.front() : std::vector<tag_t>{};
}

bool PX_edge_is_convex(tag_t face, tag_t edge) {
  const host::geom::Entity* f = face_of(face);
  if (!f) return true;
  for (tag_t other : MODL_ask_edge_faces(edge)) {
    if (other == face) continue;
    const host::geom::Entity* o = face_of(other);
    if (!o) continue;
    const host::geom::Surface& s = o->surface;
    // The middle of the neighbour's parameter range stands for the whole neighbour: a middle 5
    // above this face's plane gives false, one 5 below gives true. The first neighbour that is a
    // face decides.
    const host::geom::Vec3 middle = s.evaluate((s.u0 + s.u1) / 2, (s.v0 + s.v1) / 2).point;
    const double height = host::geom::dot(middle - f->surface.origin, f->surface.axes.z);
    return height <= EQ_ask_length_tolerance();
  }
  return true;
}

bool PX_face_loop_is_island(tag_t face, const std::vector<tag_t>& loop) {
  return !loop.empty() && !PX_edge_is_convex(face, loop.front());
}
