// Sample boundaries for tests, benchmarks and the demo host: a classic
// boundary around a pocket (lines, an arc, a member without entity and an
// edge the host keeps as a B-curve), the same shape made larger for the
// benchmarks, and a boundary of the newer interface.
#pragma once

#include <memory>

#include "host/cam/boundary.hpp"
#include "host/cam/classic_boundary.hpp"

namespace host::testing {

struct ClassicBoundaryDeleter {
  void operator()(RING_header_s* ring) const { BND_classic_delete(ring); }
};
using ClassicBoundaryPtr = std::unique_ptr<RING_header_s, ClassicBoundaryDeleter>;

struct BoundaryDeleter {
  void operator()(BND_boundary_s* boundary) const { BND_delete(boundary); }
};
using BoundaryPtr = std::unique_ptr<BND_boundary_s, BoundaryDeleter>;

// The sample classic boundary "POCKET_BND": header data with every use flag
// set (feed in ipm), four members: a line with its own data, a quarter arc
// (tanto), a member without entity (contact) and a B-curve edge. Its
// geometry is made once per part (by name) and shared by later calls.
inline constexpr const char* kSampleBoundaryName = "POCKET_BND";
ClassicBoundaryPtr make_sample_classic_boundary();
// A closed classic boundary of `members` line members around a polygon, each
// with member data: the benchmark's boundary of n members.
ClassicBoundaryPtr make_sized_classic_boundary(int members);

struct PartGeometryDeleter {
  void operator()(RING_header_s* ring) const { BND_classic_delete_part_geometry(ring); }
};
using PartGeometryPtr = std::unique_ptr<RING_header_s, PartGeometryDeleter>;

// The sample part geometry of a boundary-based operation (code 110) over the
// block: the block's Part boundary (closed, from the top face, custom
// tolerances and feed), an Island boundary around the pocket (user-defined
// plane), and an open Part boundary along the front edge with an extension
// at its start and a trimmed member. Members have their own data on the
// first boundary. Geometry is found by name when the part has it.
PartGeometryPtr make_sample_part_geometry();
// `boundaries` closed square boundaries of `members` line members each;
// every one but the last `valid` boundaries is marked removed.
PartGeometryPtr make_sized_part_geometry(int boundaries, int members, int valid);

// A boundary of the newer interface, made from curves: a line, an extended
// member and a solid edge (a line of kernel class 3001).
BoundaryPtr make_sample_newer_boundary();

// The radial-cut sample on the part: two joined lines "RADIAL_CURVE_1"
// (0,0,0)-(40,0,0) and "RADIAL_CURVE_2" (40,0,0)-(40,30,0), and a permanent
// boundary "RADIAL_BND" (entity type 14) of the two lines "RADIAL_EDGE_1"
// (0,50,0)-(40,50,0) and "RADIAL_EDGE_2" (40,50,0)-(40,80,0). Made once per
// part (by name); answers the permanent boundary.
inline constexpr const char* kSampleRadialBoundaryName = "RADIAL_BND";
tag_t make_sample_radial_part();

// The member at `index` (from 0) of a boundary's member ring; null past its end.
RING_node_s* boundary_member_at(const RING_header_s* boundary, int index);

}  // namespace host::testing
