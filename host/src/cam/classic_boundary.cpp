#include "host/cam/classic_boundary.hpp"

#include "host/context.hpp"
#include "host/pool.hpp"

namespace host::cam {
namespace {
struct ClassicBoundaryState {
  std::vector<BoundaryDisplay> displays;
};
ClassicBoundaryState& classic_boundary_state() { return context().slot<ClassicBoundaryState>(); }
}  // namespace

const std::vector<BoundaryDisplay>& boundary_displays() { return classic_boundary_state().displays; }

}  // namespace host::cam

RING_header_s* BND_classic_create(const BND_classic_header_s& header) {
  CMEM_pool_s* pool = CMEM_private_create_pool("classic boundary", 1024);
  RING_header_s* ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  ring->record = HOST_POOL_NEW(BND_classic_header_s, pool, header);
  ring->list_type = BND_CLASSIC_RING_LIST_TYPE;
  return ring;
}

bool BND_is_classic_boundary(const RING_header_s* ring) {
  return ring && ring->list_type == BND_CLASSIC_RING_LIST_TYPE && ring->record;
}

void BND_classic_set_app_data(RING_header_s* boundary, const APP_BND& data) {
  if (!BND_is_classic_boundary(boundary)) return;
  APP_DATA__set_app_data(&boundary->app_list, APP_DATA_KEY_BOUNDARY, HOST_POOL_NEW(APP_BND, boundary->pool, data));
}

RING_node_s* BND_classic_add_member(RING_header_s* boundary, const BND_classic_member_s& member,
                                    const APP_BND_MEMBER* data) {
  if (!BND_is_classic_boundary(boundary)) return nullptr;
  RING_node_s* node = RING_append(boundary, BND_CLASSIC_MEMBER_APP_KIND, HOST_POOL_NEW(BND_classic_member_s, boundary->pool, member));
  if (data)
    APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_BOUNDARY,
                           HOST_POOL_NEW(APP_BND_MEMBER, boundary->pool, *data));
  return node;
}

void BND_classic_delete(RING_header_s* boundary) {
  if (boundary) CMEM_private_delete_pool(boundary->pool);
}

void BNDDisplayBoundary(RING_header_s* boundary, int erase, int* value1, int* value2, int* value3, int* value4,
                        int tool_position_display) {
  host::cam::BoundaryDisplay d;
  d.boundary = boundary;
  d.erase = erase;
  int* values[4] = {value1, value2, value3, value4};
  for (int i = 0; i < 4; ++i) d.values[i] = values[i] ? *values[i] : 0;
  d.tool_position_display = tool_position_display;
  host::cam::classic_boundary_state().displays.push_back(d);
}

int BNDGetNumberOfMembers(const RING_header_s* boundary) { return RING_count(boundary); }

int BNDMemberIsSolidBcurveEdge(const RING_node_s* member, tag_t* bcurve) {
  if (bcurve) *bcurve = NULL_TAG;
  if (!member || !member->app_data || !bcurve || member->app_kind != BND_CLASSIC_MEMBER_APP_KIND) return 0;
  auto* record = static_cast<const BND_classic_member_s*>(member->app_data);
  const host::geom::Entity* e = host::geom::find(static_cast<tag_t>(record->eid));
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_EDGE || e->curve_class != PX_CURVE_BCURVE) return 0;
  // The temporary curve follows the edge's geometry.
  host::geom::Curve curve = e->curve;
  *bcurve = host::geom::create_edge(curve, PX_CURVE_BCURVE);
  host::geom::find(*bcurve)->state = ENTITY_STATE_TEMPORARY;
  return 1;
}
