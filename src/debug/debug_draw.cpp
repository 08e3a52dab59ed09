/*
 * Walks rings of vertices or chains and hands each piece to the host's display calls. DrawChains
 * goes through DrawChain, while DrawMajorRegion uses draw_projected, which adds the region's
 * projection to the chain's own vector. The walks are bounded by the ring's count as well as by a
 * null node, so a ring that closes on itself ends after one turn.
 */
#include "debug/debug_draw.hpp"

#include "host/cam/chain.hpp"
#include "host/cam/regdef.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"

namespace {

// Display codes of vertices.
constexpr int kFirstVertex = 5;
// DrawChain displays the first vertex once, so being first and being marked must fit into a single
// code.
constexpr int kMarkedFirstVertex = 6;
constexpr int kMarkedVertex = 7;
// Geometry context of the chain displays.
constexpr int kContext = 3;

constexpr int kCrossMarker = 3;

bool is_marked(const RING_node_s* vertex) {
  return APP_DATA__ask_app_data(&vertex->app_list, APP_DATA_KEY_MARKED_VERTEX) != nullptr;
}

void DrawPointMarker(int kind, const double point[3], int color) {
  if (kind == 0) return;
  DSS_TEMP_attrib_s attrib;
  attrib.color = color;
  DSS_TEMP_display_markers(kind, 1, point, attrib);
  cg009();
}

// The outer chain bounds check geometry for these code pairs (second, first).
bool bounds_check_geometry(const CHAIN_header_s& header) {
  // The codes (-1, 1) and (1, 3) qualify; (1, 1) does not, and DrawMajorRegion then gives the
  // outer chain the part color.
  return (header.code2 == -1 && header.code1 == 1) || (header.code2 == 1 && header.code1 == 3);
}

void draw_projected(RING_header_s* chain, const double* projection, void* client_data, int color) {
  // The record is read as a chain header without a test, so the caller has to pass a real chain.
  const auto* header = static_cast<const CHAIN_header_s*>(chain->record);
  CHAIN_display_projected_chain(chain, projection, header->vector, client_data, -3, color, 1, 1,
                                kContext, MCHN_get_segment_font, nullptr);
}

}  // namespace

void DrawChain(RING_header_s* chain, int color, int value) {
  // Null, or a ring that is no chain: nothing to draw.
  if (!CHAIN_is_chain(chain) || chain->count < 2 || !chain->first) return;
  const auto* header = static_cast<const CHAIN_header_s*>(chain->record);
  RING_node_s* first = chain->first;
  CHAIN_display_vertex(0, chain, first, is_marked(first) ? kMarkedFirstVertex : kFirstVertex, kContext);
  RING_node_s* vertex = first->next;
  // Each segment is asked for by the later vertex of its pair, so the walk starts at the second: 4
  // vertices give 3 requests.
  for (int i = 1; i < chain->count && vertex; ++i, vertex = vertex->next) {
    if (is_marked(vertex)) CHAIN_display_vertex(0, chain, vertex, kMarkedVertex, kContext);
    SEGMENT segment;
    if (ChainSegment(chain, vertex, &segment))
      SEGMENT_display_segment(&segment, &header->csys, 0, color, value, 1, kContext);
  }
}

void DrawChains(RING_header_s* chains, int color) {
  if (!chains) return;
  RING_node_s* node = chains->first;
  for (int i = 0; i < chains->count && node; ++i, node = node->next)
    if (RING_header_s* chain = CHAIN_of_node(node)) DrawChain(chain, color, 1);
}

void DrawPointProj(const double uv[2], const CSYS_s* csys, int color) {
  if (!uv) return;
  // A default CSYS_s serves as the absolute system when the caller gives none.
  const CSYS_s absolute;
  const CSYS_s& c = csys ? *csys : absolute;
  double point[3] = {uv[0], uv[1], 0.0};
  double placed[3];
  host::cam::chain_point(c, point).to(placed);
  DrawPointMarker(kCrossMarker, placed, color);
}

int DrawMajorRegion(TREE_s*, tree_node_s* node, void* client_data) {
  ZQS::Cam::IRegDef* region = node ? node->region : nullptr;
  // Answers 1 here too, so a node without a region does not end the walk.
  if (!region) return 1;
  RING_header_s* outer = region->GetOuterChain();
  RING_header_s* islands = region->GetIslands();
  const double* projection = region->GetProjectionData();
  if (CHAIN_is_chain(outer)) {
    const auto* header = static_cast<const CHAIN_header_s*>(outer->record);
    int color = bounds_check_geometry(*header) ? CP_ask_check_geom_color() : CP_ask_part_geom_color();
    draw_projected(outer, projection, client_data, color);
  }
  if (islands) {
    RING_node_s* island = islands->first;
    for (int i = 0; i < islands->count && island; ++i, island = island->next)
      if (RING_header_s* chain = CHAIN_of_node(island))
        draw_projected(chain, projection, client_data, CP_ask_check_geom_color());
  }
  // Comes after the drawing, so the region is already displayed when the dialog stops at it.
  if (auto* observer = ZQS::Cam::RegDefPlanarToolkit::GetRegDefPlanarDebugObserver()) {
    if (observer->show_region_ids) observer->DispRegionID(region);
    if (observer->stop_at_region && observer->stop_region_id == region->GetId())
      observer->ShowDialog("Stop at a region before process the region");
  }
  return 1;
}
