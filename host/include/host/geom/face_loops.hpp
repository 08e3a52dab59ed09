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
