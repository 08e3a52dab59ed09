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
// pti192's modes: all points, the points of the sets flagged, the axes of
// the arcs and sheet holes.
inline constexpr int PTP_DISPLAY_ALL = 1;
inline constexpr int PTP_DISPLAY_FLAGGED_SETS = 2;
inline constexpr int PTP_DISPLAY_AXES = 3;
// Entity kinds of an entry (data[1]).
inline constexpr int PTP_KIND_POINT = 2;
inline constexpr int PTP_KIND_ARC = 3;
inline constexpr int PTP_KIND_HOLE = 4;
inline constexpr int PTP_KIND_SHEET_HOLE = 5;
// Entry layout: data[0] set, data[1] kind, data[2] avoid kind, data[3] mark;
// reals[0..2] position, reals[3..5] axis, reals[6] diameter, reals[7] the
// avoid distance.
inline constexpr int PTP_DIAMETER = 6;

struct CMEM_pool_s;
struct RING_header_s;

struct PTP_ring_s;
struct PTP_node_s;

// The ring of the pool: PTP_GEOMETRY_RING, or null for any other.
PTP_ring_s* PTPGetRing(int which);
// The ring's first node (null when empty), the node after one (null after
// the last), and the number of nodes.
PTP_node_s* PTPFirstNode(const PTP_ring_s* ring);
PTP_node_s* PTPNextNode(const PTP_ring_s* ring, const PTP_node_s* node);
// The ring's last node (null when empty).
PTP_node_s* PTPLastNode(const PTP_ring_s* ring);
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

// The point-to-point pool the core keeps for callers (starts null, only kept).
CMEM_pool_s* PTP_ask_ptp_pool();
void PTP_set_ptp_pool(CMEM_pool_s* pool);
// The current geometry ring is the point list itself: its header is what
// PTP_ask_current_geom_ring answers (never null; the core's own list until a
// caller makes a ring of its own current), and every routine here edits the
// list of the current header. A header made current starts an empty list
// whose entries the core holds (the header's count follows them); the list
// ends when another header, or null for the core's own list, becomes
// current, so a caller may free its header after that.
RING_header_s* PTP_ask_current_geom_ring();
void PTP_set_current_geom_ring(RING_header_s* ring);

// An empty entry for a parameter set (outside 1 to 5: set 1).
void ptpiniholedata(const int* set, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]);
// Fill an entry from a point (kind 2, no axis) or an arc (kind 3, centre,
// the arc's normal as axis, diameter); answer 1, or 0 for another object.
int pti200(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]);
int pti201(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]);
// 1 when the object is a hole: a cylindrical face (kind 4) filled in with
// the centre of its upper end, its axis pointing out and its diameter.
int ptphole(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]);
// The entity kind of an object: 2 point, 3 arc, 4 hole, 0 anything else.
int ptpentitytype(const tag_t* tag);
// 1 when the arc counts as a hole: a full circle.
int pti205(const tag_t* tag);
// 1 when an entry of the same object at the same position is listed
// (an indexed look-up, not a scan).
int ptpsameholeselected(const tag_t* tag, const double reals[PTP_HOLE_REALS]);
// Empties the list, the omitted entries, the avoidance and the counts.
void ptpclearring();
void ptpreversering();
// Removing entries lowers their sets' counts and the number of points; the
// core keeps both, so callers do not lower them again. Deleting by index
// (1-based) remembers the entry for ptpreinsertnode; both answer 1, or 0
// when there is no such entry.
int ptpdeletelast();
int ptpdeletenode(const int* index);
// Puts the last entry deleted by index back at its place; 0 when none.
int ptpreinsertnode();
// Removes every entry after the first `keep`.
void pti165(const int* keep);
// Mode 1 clears all avoidance; mode 2 records it between the entries at two
// 1-based indices (kind and distance kept on the start entry).
void ptpsetavoid(const int* mode, const int* start, const int* end, const int* kind, const double* distance);
// Writes an entry back at a 1-based index; 0 when there is none.
int ptpupdatedata(const int* index, const tag_t* tag, const int data[PTP_HOLE_INTS],
                  const double reals[PTP_HOLE_REALS]);
// Mode 1: the mark of the entry at a 1-based index (-1 without one).
int ptptmpflag(const int* mode, const int* index);
// 1 when any entry is marked.
int ptpanypointpicked();
// 1 when two holes agree in what the toggles ask: kind and diameter, and
// lying on the same planar face. Both toggles off: 1 for any two holes.
int PTPSameKindHole(const tag_t* first, const tag_t* second, const int* type_size, const int* same_face);
// Appends the holes of a face not yet listed, with diameters within the
// limits (a negative limit: none): a cylindrical face is its own hole, a
// planar face has the holes that end on it. `added` answers how many.
void pti196(const tag_t* face, const int* set, const double* min_diameter, const double* max_diameter, int* added);

// Ordering. ptpsaveholedata keeps the order at entry; ptprestoreholedata
// puts it back (nothing without a save), for Back, Cancel, Reject and
// errors only, since after Accept the new order is to stay; ptpfreeind
// releases the prepared ordering and the saved copy.
void ptpsaveholedata();
void ptprestoreholedata();
// Result 1 when the entries' tool axes differ (an axis criterion makes
// sense), else 0; status 1.
void pti213(int* result, int* status);
// Totals of the current order: path length and the angular change of the
// tool axis in degrees between successive entries with axes.
void ptpsum();
void ptprsu(double* length, double* angle);
// Prepares an ordering: status 1, or 106 for an empty list. With a saved
// list it first puts the list back in its saved order, so a rejected order
// is undone before the next run.
void ptpind(int* status);
void ptpfreeind();
// Orders the list by shortest path. Criterion 0 or 1 by distance, 2 by tool
// axis then distance; level 0 nearest neighbour and 2-opt over 8 nearest
// neighbours (each point tries new links to its nearest ones), level 1 the
// same over 16 nearest neighbours with rounds of or-opt (runs of up to three
// points moved elsewhere). Start and end objects
// (0: free) are kept first and last; start and end axes (zero: free) put
// the entries with that axis first and last. Status 1, or: 100 start or
// 101 end object not listed, 102 or 103 no entry with that axis, 104 the
// same start and end object, 105 the same start and end axis, 106 not
// prepared or empty, 107 an entry without an axis under criterion 2, 108
// out of memory, 109 a criterion or level out of range.
void ptpshp(const int* criterion, const int* level, const tag_t* start, const tag_t* end,
            const double start_axis[3], const double end_axis[3], int* status);
// Band ordering: mode 1 horizontal bands (rows along x), 2 vertical.
void pti181(const int* mode);
// The first and last entries' objects, positions and axes.
void ptpstd(tag_t* start, tag_t* end, double start_point[3], double end_point[3], double start_axis[3],
            double end_axis[3]);
// Class of a solid object: 1 body, 2 face, 3 edge, 0 not a solid.
int pxcnvx(const tag_t* tag);
// The unit vector of v and its length (a zero vector stays zero).
void vunt3(const double v[3], double unit[3], double* length);
// The cross product a x b (`c` may be a or b).
void vcru3(const double a[3], const double b[3], double c[3]);

namespace host::cam {
// Host side: empties the current geometry ring and the per-set counts.
void ptp_clear();
}  // namespace host::cam

// RAPTO offsets of single holes, kept on the entry's node: its own offset
// and whether it has one (1; 0 it uses the operation's default). A null node
// leaves the outputs as they were and changes nothing.
void PTPGetNodeRapto(const PTP_node_s* node, double* offset, int* own);
void PTPSetNodeRapto(PTP_node_s* node, const double* offset, const int* own);
// The node's mark (its fourth hole-data int; 3 marked in the RAPTO dialog).
void PTPSetNodeMark(PTP_node_s* node, const int* mark);
