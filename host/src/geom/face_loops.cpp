#include "host/geom/face_loops.hpp"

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
