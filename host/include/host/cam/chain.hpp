// Chains of the CAM processors: a ring whose header record leads with the
// chain's coordinate system and whose nodes are its vertices (points in that
// system). A vertex the processor marked carries data under key 14. A ring
// of chains carries one chain per node (the node's data is the chain ring).
// The display routines draw temporary display and are recorded.
#pragma once

#include <vector>

#include "host/geom/math.hpp"
#include "host/ring.hpp"

inline constexpr int APP_DATA_KEY_MARKED_VERTEX = 14;
// The list type of a chain's ring.
inline constexpr int CHAIN_RING_LIST_TYPE = 16;

// A coordinate system: origin, then the X, Y and Z axes.
struct CSYS_s {
  double origin[3] = {0, 0, 0};
  double x_axis[3] = {1, 0, 0};
  double y_axis[3] = {0, 1, 0};
  double z_axis[3] = {0, 0, 1};
};

// The chain's header record: its coordinate system first, then the two
// codes that tell which geometry it bounds, and the vector from which its
// projected display starts.
struct CHAIN_header_s {
  CSYS_s csys;
  int code1 = 0;
  int code2 = 0;
  double vector[3] = {0, 0, 1};
};

struct CHAIN_vertex_s {
  double point[3] = {0, 0, 0};  // in the chain's coordinate system
};

// The straight segment from a vertex's predecessor to the vertex, in the
// chain's coordinate system.
struct SEGMENT {
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
};

// Host side: a chain in a pool of its own (freed by CHAIN_delete), its
// vertices and marks, and a ring of chains.
RING_header_s* CHAIN_create(const CHAIN_header_s& header);
// A chain in the pool (no pool of its own; deleting the pool frees it): its
// coordinate system from the header, vertices with CHAIN_add_vertex. Null
// without a pool.
RING_header_s* CHAIN_create_in_pool(CMEM_pool_s* pool, const CHAIN_header_s& header);
// Whether the ring is a chain (its header record and vertices are a chain's).
bool CHAIN_is_chain(const RING_header_s* ring);
RING_node_s* CHAIN_add_vertex(RING_header_s* chain, const double point[3], bool marked = false);
void CHAIN_delete(RING_header_s* chain);
RING_node_s* CHAIN_add_to_ring(RING_header_s* ring_of_chains, RING_header_s* chain);
// The chain a node of a ring of chains carries; null when it carries none.
inline constexpr int CHAIN_SUBRING_APP_KIND = 16;
RING_header_s* CHAIN_of_node(const RING_node_s* node);

// The segment ending at `vertex`: false when the vertex has no predecessor
// or sits on it (a segment of no length).
bool ChainSegment(const RING_header_s* chain, const RING_node_s* vertex, SEGMENT* segment);

// Draws a vertex with a display code (5 the first vertex, 6 a marked first
// vertex, 7 a marked vertex further on).
void CHAIN_display_vertex(int option, const RING_header_s* chain, const RING_node_s* vertex, int code, int context);
// Draws a segment given in the coordinate system.
void SEGMENT_display_segment(const SEGMENT* segment, const CSYS_s* csys, int option, int color, int value,
                             int width, int context);
// The font a segment is drawn in.
using CHAIN_segment_font_f = int (*)(const SEGMENT* segment, void* font_data);
int MCHN_get_segment_font(const SEGMENT* segment, void* font_data);
// Draws a chain projected along the projection data from the vector.
void CHAIN_display_projected_chain(const RING_header_s* chain, const double* projection, const double vector[3],
                                   void* client_data, int view, int color, int value1, int value2, int context,
                                   CHAIN_segment_font_f font, void* font_data);

// Draws the chain as a temporary polyline (absolute) in a style (the line
// font), colour and width; a chain with fewer than two vertices draws nothing.
void CHAIN_display_chain(const RING_header_s* chain, int style, int color, int width);

namespace host::cam {
struct ChainDisplay {
  enum class Kind { Vertex, Segment, ProjectedChain, Chain };
  Kind kind = Kind::Vertex;
  const RING_header_s* chain = nullptr;
  int code = 0;   // vertices: the display code
  int color = 0;  // segments and projected chains
  int value = 0;  // segments: the third display value
  std::vector<geom::Vec3> points;  // absolute: the vertex, or the segment's ends
  const double* projection = nullptr;
  geom::Vec3 vector;
  void* client_data = nullptr;
  int view = 0;
  bool with_font = false;
};
const std::vector<ChainDisplay>& chain_displays();
// A chain's point in absolute coordinates.
geom::Vec3 chain_point(const CSYS_s& csys, const double point[3]);
}  // namespace host::cam
