// Adding, removing and finding boundary members while the user picks
// geometry for a boundary.
#pragma once

#include "host/cam/boundary.hpp"
#include "host/toolkit/selection.hpp"

struct ZQUI_selection_s;

// Called for every member added, with the caller's data.
using BND_member_added_fn = BND_member_cb_fn;

// The nearest member that is not extended, by the planar distance between
// its mapped mid point and `point`; null (distance 0) when there is none.
RING_node_s* BND_ask_nearest_member(const BND_boundary_s* boundary, int map_kind, const double point[2],
                                    double* distance);
void BND_deselect_last_item(BND_boundary_s* boundary);
void BND_deselect_all_items(BND_boundary_s* boundary);
// Appends the selected objects after the boundary's last member as chain items.
bool BND_add_selected_chain_items(const SEL_list_s* selection, BND_boundary_s* boundary,
                                  BND_member_added_fn on_added, void* user_data);
// The same over a dialog's selection record: its selected-object list.
bool BND_add_selected_chain_items(const ZQUI_selection_s* selection, BND_boundary_s* boundary,
                                  BND_member_added_fn on_added, void* user_data);
RING_node_s* BND_add_point_member(BND_boundary_s* boundary, tag_t point, BND_member_added_fn on_added,
                                  void* user_data);
// Adds constructed points until the user stops.
void BND_construct_point_members(BND_boundary_s* boundary, BND_member_added_fn on_added, void* user_data);
