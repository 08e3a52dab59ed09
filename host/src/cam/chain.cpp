#include "host/cam/chain.hpp"

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "ring_cells.hpp"

namespace host::cam {
namespace {
struct ChainState {
  std::vector<ChainDisplay> displays;
};
ChainState& chain_state() { return context().slot<ChainState>(); }
}  // namespace

const std::vector<ChainDisplay>& chain_displays() { return chain_state().displays; }

geom::Vec3 chain_point(const CSYS_s& c, const double p[3]) {
  using geom::Vec3;
  return Vec3::from(c.origin) + Vec3::from(c.x_axis) * p[0] + Vec3::from(c.y_axis) * p[1] +
         Vec3::from(c.z_axis) * p[2];
}

}  // namespace host::cam

namespace {
const CHAIN_header_s* header_of(const RING_header_s* chain) {
  return CHAIN_is_chain(chain) ? static_cast<const CHAIN_header_s*>(chain->record) : nullptr;
}
const CHAIN_vertex_s* vertex_of(const RING_header_s* chain, const RING_node_s* node) {
  return CHAIN_is_chain(chain) && node ? static_cast<const CHAIN_vertex_s*>(node->app_data) : nullptr;
}
const CSYS_s kAbsolute{};

// A chain as it is made in a pool: the ring, its header record and the home
// of its vertices (each vertex's node and point side by side, in blocks of
// the chain: a chain of many vertices, an offset or a union of long
// contours, makes no pool allocation per vertex), one block of the pool. A
// caller may still read the point of a vertex taken out of the chain (the
// offsets make the new vertices before the old ones go).
using ChainVertexHome = host::cam::KeptRecordCells<CHAIN_vertex_s>;
struct ChainRing : host::cam::RingWithCells<ChainVertexHome> {
  CHAIN_header_s chain_header;
  explicit ChainRing(const CHAIN_header_s& header) : chain_header(header) {
    record = &chain_header;
    list_type = CHAIN_RING_LIST_TYPE;
  }
};

// The vertex record of a node the chain's home made; null for a ring whose
// nodes come from elsewhere. Only the chains made here have a ring of the
// chain list type with a home (asked once per vertex: no type lookup).
CHAIN_vertex_s* cell_vertex_of(const RING_header_s* chain, RING_node_s* node) {
  if (!chain->home || chain->list_type != CHAIN_RING_LIST_TYPE) return nullptr;
  return ChainVertexHome::record_of(node);
}

}  // namespace

RING_header_s* CHAIN_create_in_pool(CMEM_pool_s* pool, const CHAIN_header_s& header) {
  if (!pool) return nullptr;
  RING_header_s* chain = HOST_POOL_NEW(ChainRing, pool, header);
  if (chain) chain->pool = pool;
  return chain;
}

RING_header_s* CHAIN_create(const CHAIN_header_s& header) {
  CMEM_pool_s* pool = CMEM_private_create_pool("chain", 1024);
  RING_header_s* chain = CHAIN_create_in_pool(pool, header);
  if (!chain) CMEM_private_delete_pool(pool);  // out of memory: no pool left behind
  return chain;
}

bool CHAIN_is_chain(const RING_header_s* ring) { return ring && ring->list_type == CHAIN_RING_LIST_TYPE && ring->record; }

RING_node_s* CHAIN_add_vertex(RING_header_s* chain, const double point[3], bool marked) {
  RING_node_s* node = RING_append(chain, 0, nullptr);
  CHAIN_vertex_s* vertex = cell_vertex_of(chain, node);
  if (!vertex) vertex = HOST_POOL_NEW(CHAIN_vertex_s, chain->pool);
  for (int i = 0; i < 3; ++i) vertex->point[i] = point[i];
  node->app_data = vertex;
  // The mark is a flag: any record under the key marks the vertex.
  if (marked) APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_MARKED_VERTEX, vertex);
  return node;
}

void CHAIN_delete(RING_header_s* chain) {
  if (chain) CMEM_private_delete_pool(chain->pool);
}

RING_node_s* CHAIN_add_to_ring(RING_header_s* ring_of_chains, RING_header_s* chain) {
  return RING_append(ring_of_chains, CHAIN_SUBRING_APP_KIND, chain);
}

RING_header_s* CHAIN_of_node(const RING_node_s* node) {
  if (!node || node->app_kind != CHAIN_SUBRING_APP_KIND) return nullptr;
  auto* chain = static_cast<RING_header_s*>(node->app_data);
  return CHAIN_is_chain(chain) ? chain : nullptr;
}

bool ChainSegment(const RING_header_s* chain, const RING_node_s* vertex, SEGMENT* segment) {
  if (!vertex || !vertex->previous || !segment) return false;
  const CHAIN_vertex_s* from = vertex_of(chain, vertex->previous);
  const CHAIN_vertex_s* to = vertex_of(chain, vertex);
  if (!from || !to) return false;
  if (host::geom::distance2(host::geom::Vec3::from(from->point), host::geom::Vec3::from(to->point)) == 0.0)
    return false;
  for (int i = 0; i < 3; ++i) {
    segment->start[i] = from->point[i];
    segment->end[i] = to->point[i];
  }
  return true;
}

void CHAIN_display_vertex(int, const RING_header_s* chain, const RING_node_s* vertex, int code, int) {
  const CHAIN_vertex_s* v = vertex_of(chain, vertex);
  if (!v) return;
  const CHAIN_header_s* header = header_of(chain);
  host::cam::ChainDisplay d;
  d.chain = chain;
  d.code = code;
  d.points.push_back(host::cam::chain_point(header ? header->csys : kAbsolute, v->point));
  host::cam::chain_state().displays.push_back(std::move(d));
}

void SEGMENT_display_segment(const SEGMENT* segment, const CSYS_s* csys, int, int color, int value, int, int) {
  if (!segment) return;
  const CSYS_s& c = csys ? *csys : kAbsolute;
  host::cam::ChainDisplay d;
  d.kind = host::cam::ChainDisplay::Kind::Segment;
  d.color = color;
  d.value = value;
  d.points = {host::cam::chain_point(c, segment->start), host::cam::chain_point(c, segment->end)};
  host::cam::chain_state().displays.push_back(std::move(d));
}

int MCHN_get_segment_font(const SEGMENT*, void*) { return 1; }

void CHAIN_display_projected_chain(const RING_header_s* chain, const double* projection, const double vector[3],
                                   void* client_data, int view, int color, int, int, int, CHAIN_segment_font_f font,
                                   void*) {
  if (!CHAIN_is_chain(chain)) return;
  host::cam::ChainDisplay d;
  d.kind = host::cam::ChainDisplay::Kind::ProjectedChain;
  d.chain = chain;
  d.color = color;
  d.projection = projection;
  if (vector) d.vector = host::geom::Vec3::from(vector);
  d.client_data = client_data;
  d.view = view;
  d.with_font = font != nullptr;
  const CHAIN_header_s* header = header_of(chain);
  for (const RING_node_s* n = chain->first; n; n = n->next)
    if (const CHAIN_vertex_s* v = vertex_of(chain, n))
      d.points.push_back(host::cam::chain_point(header ? header->csys : kAbsolute, v->point));
  host::cam::chain_state().displays.push_back(std::move(d));
}

void CHAIN_display_chain(const RING_header_s* chain, int style, int color, int width) {
  const CHAIN_header_s* header = header_of(chain);
  if (!header || RING_count(chain) < 2) return;
  host::cam::ChainDisplay shown;
  shown.kind = host::cam::ChainDisplay::Kind::Chain;
  shown.chain = chain;
  shown.color = color;
  shown.value = width;
  std::vector<double> xyz;
  for (const RING_node_s* n = chain->first; n; n = n->next) {
    const CHAIN_vertex_s* v = vertex_of(chain, n);
    if (!v) continue;
    const host::geom::Vec3 p = host::cam::chain_point(header->csys, v->point);
    shown.points.push_back(p);
    xyz.insert(xyz.end(), {p.x, p.y, p.z});
  }
  DSS_TEMP_attrib_s attrib;
  attrib.color = color;
  attrib.font = style;
  attrib.width = width;
  DSS_TEMP_display_polyline(attrib, static_cast<int>(shown.points.size()), xyz.data());
  host::cam::chain_state().displays.push_back(std::move(shown));
}
