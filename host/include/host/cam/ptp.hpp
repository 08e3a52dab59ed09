// The CAM core's point list of point-to-point (hole-making) operations: the
// current geometry ring of the point-to-point pool, one entry per point or
// hole in machining order. An entry holds the object's tag (0 for a point
// without an object), four ints of hole data (the first is the parameter set
// the point uses, 1 to 5; the fourth a mark) and eight doubles (the first
// three the absolute position, the next three the hole or arc axis).
//
// The per-set counts of pt2ptt (host/legacy/common_blocks.hpp) follow the
// ring: each append counts its point in the set it uses. Every argument goes
// by address, as the legacy modules call it.
#pragma once

#include "host/geom/part.hpp"

inline constexpr int PTP_HOLE_INTS = 4;
inline constexpr int PTP_HOLE_REALS = 8;
// The ring of PTPGetRing that holds the current geometry.
inline constexpr int PTP_GEOMETRY_RING = 1;
// pti192's display of the points of the sets flagged.
inline constexpr int PTP_DISPLAY_FLAGGED_SETS = 2;

struct PTP_ring_s;
struct PTP_node_s;

// The ring of the pool: PTP_GEOMETRY_RING, or null for any other.
PTP_ring_s* PTPGetRing(int which);
// The ring's first node (null when empty), the node after one (null after
// the last), and the number of nodes.
PTP_node_s* PTPFirstNode(const PTP_ring_s* ring);
PTP_node_s* PTPNextNode(const PTP_ring_s* ring, const PTP_node_s* node);
int PTPRingCount(const PTP_ring_s* ring);
// The entry of a node; a null node leaves the outputs as they were.
void PTPGetHoleData(const PTP_node_s* node, tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]);
// Appends an entry to the current geometry ring. A parameter set outside 1
// to 5 is stored as set 1.
void ptpappendnode(const tag_t* tag, const int data[PTP_HOLE_INTS], const double reals[PTP_HOLE_REALS]);
// The number of entries of the current geometry ring.
int PTP_ask_num_pts();

// Copies every value of the parameter set before the current one (pt2ptt)
// into the current set of pt2ptp; nothing for set 1 or a set outside 1 to 5.
void pti019();
// Draws the points of the ring. Mode 2: a marker at each point whose set is
// flagged in `set_flags` (five ints, non-zero: flagged). `shown` answers the
// number drawn; other modes draw nothing.
void pti192(const int* mode, const int set_flags[5], int* shown);

namespace host::cam {
// Host side: empties the current geometry ring and the per-set counts.
void ptp_clear();
}  // namespace host::cam
