// Boundaries of the CAM core: a ring of members in a plane. Each ring node
// carries a BND_member_s (application kind BND_MEMBER_APP_KIND). Members are
// chain items (a curve entity with its end points), point items or extended
// members that the core added itself.
#pragma once

#include "host/geom/part.hpp"
#include "host/ring.hpp"

inline constexpr int BND_MEMBER_APP_KIND = 19;

struct BND_member_s {
  tag_t entity = NULL_TAG;  // the curve or point it was made from (0 for none)
  bool extended = false;
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
};

struct BND_plane_s {
  double origin[3] = {0, 0, 0};
  double axis_u[3] = {1, 0, 0};
  double axis_v[3] = {0, 1, 0};
};

// A boundary: the ring of members and its plane. Made and freed by the core.
struct BND_boundary_s {
  RING_header_s* members = nullptr;
  BND_plane_s plane;
};

BND_boundary_s* BND_create(const BND_plane_s& plane);
void BND_delete(BND_boundary_s* boundary);

int BND_ask_count_members(const BND_boundary_s* boundary);
void BND_ask_plane(const BND_boundary_s* boundary, BND_plane_s* plane);
bool BND_ITEM_is_extended(const RING_node_s* member);
// Mid point of the member in the boundary's plane (u, v).
void BND_ITEM_ask_mid_point(const BND_boundary_s* boundary, const RING_node_s* member, double uv[2]);
tag_t BND_ITEM_ask_entity(const RING_node_s* member);
// Appends a chain item running from the start entity to `to` (a curve): the
// member takes the curve of `to`, oriented away from the start entity's
// nearer end. Null when `to` is not a curve.
RING_node_s* BND_add_chain_item(BND_boundary_s* boundary, tag_t start_entity, tag_t to);
// Appends a point item joining the previous point; null when the point is the
// same as the last member's point (a member of zero length).
RING_node_s* BND_add_point_item(BND_boundary_s* boundary, tag_t point);
// An extended member (added by the core to close gaps).
RING_node_s* BND_add_extended_item(BND_boundary_s* boundary, const double start[3], const double end[3]);
void BND_remove_member(BND_boundary_s* boundary, RING_node_s* member);
void BND_display_polygon(const BND_boundary_s* boundary);

namespace host::cam {
// How often the boundary's polygon was redrawn.
int polygon_redraws();
}  // namespace host::cam
