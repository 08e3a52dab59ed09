// Prisms for the four-axis face boundaries: side faces standing on a
// polygon, each bounded by a loop of its bottom edge, the side line it
// shares with the next face, its top edge and the side line it shares with
// the previous face; and a top face whose hole loop is the side faces' top
// edges. Also the sample part's pocket walls given such loops.
#pragma once

#include <string>
#include <vector>

#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

namespace host::testing {

struct SamplePrism {
  tag_t body = NULL_TAG;
  tag_t top = NULL_TAG;             // PREFIX_TOP: a square round the polygon with the top edges as its hole loop
  std::vector<tag_t> sides;         // PREFIX_SIDE_1 .. n, counter-clockwise seen from above
  std::vector<tag_t> top_edges;     // top edge i of side i
  std::vector<tag_t> bottom_edges;  // bottom edge i of side i
  std::vector<tag_t> side_lines;    // side line i at the polygon's vertex i (shared by sides i-1 and i)
};
// `count` side faces (3 or more) on a regular polygon of that radius round
// `centre` (its first vertex on +x), from height `bottom` to `top`, in one body.
SamplePrism make_sample_prism(int count, const host::geom::Vec3& centre, double radius, double bottom, double top,
                              const std::string& prefix);

// Faces a face boundary cannot be made from, each standing in the xz plane
// with one loop, in the prism's body: CURVED_SIDE (one side line an arc),
// SPLIT_TOP (two top edges, one bottom edge), SLANTED (one side line
// reaches the top), POINTED (two side lines meeting in a point on top),
// LOOPLESS (no loops) and FIN (a face on the prism's second side line, which
// gives side 2 a third neighbour).
struct SampleFaultyFaces {
  tag_t curved_side = NULL_TAG, split_top = NULL_TAG, slanted = NULL_TAG, pointed = NULL_TAG, loopless = NULL_TAG,
        fin = NULL_TAG;
};
SampleFaultyFaces make_faulty_faces(const SamplePrism& prism);

// The picks that make each failure of a face boundary, with the line the
// failure shows: over a prism "PR" of six sides with its faulty faces, and a
// second prism "OT" in another body.
struct FaceBoundaryFailure {
  std::vector<std::string> picks;
  std::string line;
};
const std::vector<FaceBoundaryFailure>& face_boundary_failures();

struct SamplePart;
// The pocket walls of the sample part get their loops: the pocket's rim
// (the top face's hole loop) as top edges, new bottom edges POCKET_BOTTOM_EDGE_1
// to 4 and side lines POCKET_SIDE_LINE_1 to 4 at the pocket's corners. Once
// per part (a second call does nothing).
void shape_pocket_walls(const SamplePart& part);

}  // namespace host::testing
