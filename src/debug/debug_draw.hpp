// Temporary drawing of the CAM processors' intermediate geometry for their
// developers: chains, rings of chains, projected points and planar regions.
#pragma once

struct RING_header_s;
struct CSYS_s;
struct TREE_s;
struct tree_node_s;

// A chain: its first vertex, the marked vertices and the segments between vertices.
void DrawChain(RING_header_s* chain, int color, int value);
// Every chain of a ring of chains.
void DrawChains(RING_header_s* chains, int color);
// The point (u, v) of a coordinate system (null: the absolute one) as a marker.
void DrawPointProj(const double uv[2], const CSYS_s* csys, int color);
// A callback of a region-tree walk: draws the node's region, its outer chain
// and islands projected, and stops at the region the processor's debug
// observer names. Answers 1: the walk goes on.
int DrawMajorRegion(TREE_s* tree, tree_node_s* node, void* client_data);
