// The CAM core's machining chains of a boundary and their offsetting: a
// boundary sampled into a chain (host/cam/chain.hpp) whose every vertex
// after the first ends one straight segment carrying the member it comes
// from, that member's allowance at both ends of the segment and its ignore
// state; ignored members taken out (the gap bridged by extending the
// neighbours or by a straight line); the segments moved away from the
// material by their allowances and their corners joined.
#pragma once

#include "host/cam/boundary.hpp"
#include "host/cam/chain.hpp"

inline constexpr int APP_DATA_KEY_TURN_SEGMENT = 75;
// The core's own: the blocks a chain's segment records are made in (on the chain's ring header).
inline constexpr int APP_DATA_KEY_TURN_SEGMENT_RECORDS = 76;

// What a segment (the vertex that ends it) carries under APP_DATA_KEY_TURN_SEGMENT.
struct TURN_segment_data_s {
  const RING_node_s* member = nullptr;  // the boundary member; null for a bridge the core made
  int member_index = 0;                 // its 1-based position in the boundary; 0 for a bridge
  double start_allowance = 0.0;         // distance away from the material at the segment's start
  double end_allowance = 0.0;           // and at its end
  int ignore = 0;                       // 0 kept, 1 ignored (extend the neighbours), 2 ignored (connect linearly)
};
// What the chain itself carries under the same key (on its ring header).
struct TURN_chain_data_s {
  int closed = 0;         // 1: the last vertex joins the first
  int material_left = 0;  // 1: the material lies left of the chain's direction
};

// Samples a boundary into a new chain (freed with CHAIN_delete) in the
// boundary's plane coordinates: arcs within `chord_tolerance`, at most 256
// segments each; points nearer than `point_tolerance` merged. The
// allowance of each member is what its custom data asks (below): the
// turning records and the boundary's stock and offset for a turning list,
// the plain stock and offset values otherwise; `axis` is kept as the
// chain's vector. Null for a boundary without members, a member whose
// geometry cannot be sampled, or a tolerance that is not positive.
// `closed` 1 joins the last point to the first; `geometry_type` is kept as
// the chain's first code.
RING_header_s* MCHN_sample_one_bnd(const BND_boundary_s* boundary, const double axis[3], double chord_tolerance,
                                   double point_tolerance, int turning_list, int closed, int geometry_type);
// The allowance the preview and the core give a member at a fraction of its
// length (0 start, 1 end); `turning_list` as above.
double MCHN_member_allowance(const BND_boundary_s* boundary, const RING_node_s* member, double fraction,
                             int turning_list);
// Takes the segments of ignored members out of the chain. Between the kept
// neighbours of a run of ignored segments: with ignore state 1 both are
// extended to where their lines cross (ahead of the first, behind the
// second), else (state 2, or lines that do not cross there) a straight
// bridge joins them. Answers 1 (also when every segment went: the chain is
// then empty), 0 for a ring that is no machining chain.
int CHAINN_remove_ignored_members(RING_header_s* chain);
// Hands the data of a source segment to a segment the offsetting made.
using CHAINN_assign_fn = void (*)(RING_header_s* chain, const RING_node_s* source, RING_node_s* made);
// Folds the data of a segment that goes (no length left) into the one that stays.
using CHAINN_merge_fn = void (*)(RING_header_s* chain, RING_node_s* kept, const RING_node_s* merged);
void TURN_assign_seg_to_stocked_seg(RING_header_s* chain, const RING_node_s* source, RING_node_s* made);
void TURN_merge_segment_app_data(RING_header_s* chain, RING_node_s* kept, const RING_node_s* merged);
// Offsets every segment away from the material (towards it with
// `reverse_side` not 0) by its allowances and processes the corners:
//   offset        move the segments (else they stay where they are)
//   join          join neighbouring segments at their lines' crossing
//   trim          a concave corner's overlap is cut back to the crossing
//   extend        a convex corner's gap is closed at the crossing (else by a straight line)
//   keep_closed   a closed chain's last segment joins its first
//   drop_empty    segments left of no length go (their data merged into a neighbour)
// A crossing farther than ten times the largest allowance (at least 1) from
// the original corner joins by a straight line instead. With `check_only`
// not 0 the chain is left as it is. Answers 1, or 0 for a ring that is no
// machining chain or a missing callback.
struct CHAINN_offset_flags_s {
  bool offset = true, join = true, trim = true, extend = true, keep_closed = true, drop_empty = true;
};
int CHAINN__offset_segments_and_process_corners(RING_header_s* chain, int reverse_side, int check_only,
                                                const CHAINN_offset_flags_s& flags, CHAINN_assign_fn assign,
                                                CHAINN_merge_fn merge);
// The chain's segment data of a vertex (null for the first vertex and non-chain rings).
const TURN_segment_data_s* TURN_segment_of(const RING_node_s* vertex);
const TURN_chain_data_s* TURN_chain_data_of(const RING_header_s* chain);
