/*
 * Edits a boundary's member list while geometry is picked, and finds the member nearest a point.
 * Chain items and points are appended through the host's boundary calls, and the caller's callback
 * runs once for each member really added. Removal takes the highlight off a member's entity before
 * the member goes, because the entity is read from the member.
 */
#include "framework/ui_cam_bnd.hpp"

#include <algorithm>
#include <cmath>

#include "host/geom/display.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"

namespace {

// Starting value of the nearest-member search: a member this far away or farther is not found.
constexpr double kFarthestMember = 10000000.0;
constexpr int kPointScope = 3;

}  // namespace

RING_node_s* BND_ask_nearest_member(const BND_boundary_s* boundary, int map_kind, const double point[2],
                                    double* distance) {
  *distance = 0.0;
  // The count also bounds the walk below, so it ends after that many members even if the links go
  // on.
  int count = BND_ask_count_members(boundary);
  if (count <= 0) return nullptr;
  BND_plane_s plane;
  BND_ask_plane(boundary, &plane);
  RING_node_s* best = nullptr;
  double best_distance = kFarthestMember;
  int visited = 0;
  for (RING_node_s* member = boundary->members->first; member && visited < count; member = member->next, ++visited) {
    if (BND_ITEM_is_extended(member)) continue;
    double uv[2];
    BND_ITEM_ask_mid_point(boundary, member, uv);
    double absolute[3], mapped[3];
    // The mid point comes in the plane's own (u, v); origin + u * axis_u + v * axis_v makes it
    // absolute, as the mapping expects. Only the first two mapped coordinates are then compared
    // with `point`.
    for (int i = 0; i < 3; ++i) absolute[i] = plane.origin[i] + uv[0] * plane.axis_u[i] + uv[1] * plane.axis_v[i];
    map501(map_kind, absolute, mapped);
    double d = std::hypot(mapped[0] - point[0], mapped[1] - point[1]);
    if (d < best_distance) {
      best_distance = d;
      best = member;
    }
  }
  if (best) *distance = best_distance;
  return best;
}

void BND_deselect_last_item(BND_boundary_s* boundary) {
  if (BND_ask_count_members(boundary) <= 0) return;
  RING_node_s* last = boundary->members->last;
  // A member without an entity has nothing to unhighlight but is removed all the same.
  if (tag_t entity = BND_ITEM_ask_entity(last)) DISP_unhighlight(entity);
  BND_remove_member(boundary, last);
}

void BND_deselect_all_items(BND_boundary_s* boundary) {
  if (BND_ask_count_members(boundary) <= 0) return;
  DSS_ATTR_begin_series_of_changes(-1);
  // Highlights are cleared in a pass of their own, inside one series of changes; the removal that
  // follows always takes the current first member, so it never steps on from a removed one.
  for (RING_node_s* m = boundary->members->first; m; m = m->next)
    if (tag_t entity = BND_ITEM_ask_entity(m)) DISP_unhighlight(entity);
  DSS_ATTR_end_series_of_changes();
  while (boundary->members->first) BND_remove_member(boundary, boundary->members->first);
}

bool BND_add_selected_chain_items(const SEL_list_s* selection, BND_boundary_s* boundary,
                                  BND_member_added_fn on_added, void* user_data) {
  if (!selection || !boundary || selection->objects.empty()) return false;
  const auto& objects = selection->objects;
  // Entries after the one holding the last member's entity are new.
  auto next = objects.begin();
  if (BND_ask_count_members(boundary) > 0) {
    tag_t last_entity = BND_ITEM_ask_entity(boundary->members->last);
    // With A, B and C selected and B the last member's entity, only C is added. If that entity is
    // not in the selection, the whole selection counts as new.
    auto found = std::find(objects.begin(), objects.end(), last_entity);
    if (found != objects.end()) next = found + 1;
  }
  if (next == objects.end()) return false;
  // The first new entity stays the start entity for every item of this call.
  tag_t start_entity = *next;
  for (auto it = next; it != objects.end(); ++it) {
    RING_node_s* member = BND_add_chain_item(boundary, start_entity, *it);
    if (member && on_added) on_added(boundary, member, user_data);
  }
  return false;
}

bool BND_add_selected_chain_items(const ZQUI_selection_s* selection, BND_boundary_s* boundary,
                                  BND_member_added_fn on_added, void* user_data) {
  if (!selection) return false;
  SEL_list_s list;
  for (const SEL_selected_object_s& object : selection->objects) list.objects.push_back(object.tag);
  return BND_add_selected_chain_items(&list, boundary, on_added, user_data);
}

RING_node_s* BND_add_point_member(BND_boundary_s* boundary, tag_t point, BND_member_added_fn on_added,
                                  void* user_data) {
  if (!boundary || point == NULL_TAG) return nullptr;
  // A null member is taken as a repeat of the previous point: the user is told, and neither the
  // callback nor the redraw runs.
  RING_node_s* member = BND_add_point_item(boundary, point);
  if (!member) {
    mtErrorDialog("Boundary Error", {"Point cannot be selected twice in a row"});
    return nullptr;
  }
  if (on_added) on_added(boundary, member, user_data);
  BND_display_polygon(boundary);
  return member;
}

void BND_construct_point_members(BND_boundary_s* boundary, BND_member_added_fn on_added, void* user_data) {
  POINT_options_s options;
  POINT_ask_default_options(&options);
  options.first_field_flags[0] = true;
  options.first_field_flags[1] = true;
  options.repeat = true;
  const host::SelectionScopeGuard scope(kPointScope);
  while (true) {
    tag_t point = NULL_TAG;
    // Any answer but -2, or an answer without a point, ends the loop. A point refused by
    // BND_add_point_member does not, so the user can go on picking.
    if (POINT_construct(&options, &point) != -2 || point == NULL_TAG) return;
    BND_add_point_member(boundary, point, on_added, user_data);
  }
}
