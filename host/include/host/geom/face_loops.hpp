// The modelling kernel's loops of a face: its peripheral edges (the outer
// loop) and its hole loops (each an edge list), as the face's loops hold
// them, in the face's order. A face without loops, or a tag that names no
// face, has neither.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

// The kernel list type of a list of edge lists.
inline constexpr int PX_LIST_OF_EDGE_LISTS = 10001;
struct PX_edge_lists_s {
  int type = PX_LIST_OF_EDGE_LISTS;
  std::vector<std::vector<tag_t>> lists;
};
PX_edge_lists_s PX_face_ask_hole_loops(tag_t face);
std::vector<tag_t> PX_face_ask_periph_edges(tag_t face);
// Whether the edge of a face is convex: the face next to it across the edge
// falls away below the face's plane (its middle no higher than the length
// tolerance above it), or there is none. A tag that names no face: convex.
bool PX_edge_is_convex(tag_t face, tag_t edge);
// Whether an inner loop of a face bounds an island (a boss standing on the
// face: its edges concave) rather than a hole or a pocket (convex, or open
// below). Judged at the loop's first edge; an empty loop is no island.
bool PX_face_loop_is_island(tag_t face, const std::vector<tag_t>& loop);
