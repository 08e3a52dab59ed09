// The CAM core's topology of a geometry list: its face items joined into
// shells (faces that share an edge, the same edge or edges whose ends meet
// within the distance tolerance), the faces classed by their material side
// against the shell, the edges by how their faces meet. The topology stays
// with the list until it is built again or the list is emptied.
#pragma once

#include <cstdint>
#include <vector>

struct RING_header_s;
struct RING_node_s;
struct CTP_shell_s;

// Face classes: 0 undefined (no normal, or its side cannot be told), 1 the
// material side's normal points out of the shell, 2 it points in.
inline constexpr int CTP_FACE_CLASSES = 3;
// Edge classes: 0 undefined (a degenerate edge), 1 nonmanifold (more than
// two faces), 2 open inside the shell (never made by this core), 3 exterior
// (one face), then edges of two faces: 4 inconsistent (the faces' classes
// differ), 5 complex (a face of undefined class), 6 tangent (normals within
// the angle tolerance), 7 concave, 8 convex.
inline constexpr int CTP_EDGE_CLASSES = 9;

// A piece of a face's edge over part of the edge's curve range.
struct CTP_segment_s {
  std::uint32_t edge = 0;   // the curve or edge the face's loop names
  double t0 = 0.0, t1 = 0.0;
  int side = 0;             // the face's material side (0 none, 1, 2)
  bool flip = false;        // the face runs the edge against its curve
};

// Builds the list's topology anew (items of faces only; others are left
// out) and answers the number of shells; 0 for a list without faces. A
// tolerance below 1e-6 counts as 1e-6.
int CTP_build(RING_header_s* list, double distance_tolerance);
// The list's first shell; null when it has no topology or no shell left.
CTP_shell_s* CTP_ask_first_anchor(const RING_header_s* list);
// The shell after this one in topology order; null after the last.
CTP_shell_s* CTP_ask_next_anchor(const CTP_shell_s* shell);
// The face items of the shell, in list order.
const std::vector<RING_node_s*>& CTP_ask_shell_faces(const CTP_shell_s* shell);
// The class of a face item of the shell (0 for a node the shell lacks).
int CTP_classify_face(const CTP_shell_s* shell, const RING_node_s* face);
// Counts of the shell's faces by class (CTP_FACE_CLASSES entries).
void CTP_count_fclass(const CTP_shell_s* shell, int counts[CTP_FACE_CLASSES]);
// The segments of a face's edge, from 1; false past the last.
bool CTP_ask_edge_segment(const CTP_shell_s* shell, const RING_node_s* face, std::uint32_t edge, int index,
                          CTP_segment_s* segment);
// The class of a segment of the face; the angle tolerance in radians.
int CTP_classify_edge(const CTP_shell_s* shell, const RING_node_s* face, const CTP_segment_s& segment,
                      double angle_tolerance);
// Counts of the shell's edges by class (CTP_EDGE_CLASSES entries), each
// shared edge counted once.
void CTP_count_eclass(const CTP_shell_s* shell, double angle_tolerance, int counts[CTP_EDGE_CLASSES]);
// The modelling edge of a segment; 0 when the face is bounded by a plain curve.
std::uint32_t CTP_ask_pxeid(const CTP_segment_s& segment);
// Whether the shell repeats the faces of an earlier shell (the same faces
// listed again).
bool CTP_ask_duplicate(const CTP_shell_s* shell);
// Gives every face of the shell the material side of the shell's larger
// class (faces of undefined class: the side whose normal runs with the
// vector). Answers 0; 1 when a face's side could not be decided (the
// failure stays marked until CTP_UnsetMsideUnifyFailure).
int CTP_unify_shell_mside(CTP_shell_s* shell, const double vector[3]);
// Turns the material side of every face of the shell.
int CTP_reverse_shell_mside(CTP_shell_s* shell);
bool CTP_ask_mside_unify_failure(const RING_header_s* list);
void CTP_UnsetMsideUnifyFailure(const RING_header_s* list);
// Takes the shell out of the topology and its face items out of the list.
void CTP_remove_shell(RING_header_s* list, CTP_shell_s* shell);
// Drops the list's topology.
void CTP_free(const RING_header_s* list);
// Binds the list's items to its topology again after the list changed:
// shells forget faces whose items left the list, and shells left without
// faces go. Answers the number of faces still bound.
int CAMGEOM_bind_exploded_list(RING_header_s* list);
