/*
 * Keeps one boundary face per context: set_legacy_boundary_face stores it, and bnd002 reads it
 * back with flag 0 when it is NULL_TAG.
 */
#include "host/legacy/boundaries.hpp"

#include "host/context.hpp"

namespace {

struct BoundaryFace {
  tag_t face = NULL_TAG;
};

BoundaryFace& boundary_face() { return host::context().slot<BoundaryFace>(); }

}  // namespace

void bnd002(int* flag, tag_t* face) {
  const tag_t current = boundary_face().face;
  if (flag) *flag = current != NULL_TAG ? 1 : 0;
  if (face) *face = current;
}

void host::set_legacy_boundary_face(tag_t face) { boundary_face().face = face; }
