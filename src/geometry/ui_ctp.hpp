// The "Topology" dialog: the shells the CAM core builds from a geometry
// list's faces, stepped through one by one with their faces and edges shown
// by class, their material side made consistent or reversed, and shells
// marked for removal.
#pragma once

struct RING_header_s;
namespace ZQS::Math {
struct Vector3;
}

inline constexpr int UI_CTP_ANSWER_NO_TOPOLOGY = 0;
inline constexpr int UI_CTP_ANSWER_OK = -2;
inline constexpr int UI_CTP_ANSWER_BACK = -3;
inline constexpr int UI_CTP_ANSWER_CANCEL = -4;

// The smallest tolerances the topology is built with: a distance below
// 1e-6 and an angle (degrees) below 0.1 are raised to them.
inline constexpr double UI_CTP_kMinDistance = 1e-6;
inline constexpr double UI_CTP_kMinAngle = 0.1;

// Builds the list's topology and opens "Topology" on it. Tolerances below
// the smallest are raised and written back at once; the tolerances typed
// reach the caller only with OK, as do the shells marked for removal, which
// then leave the topology and the list. Material sides unified or reversed
// stay whatever the answer. Answers -2 OK, -3 Back, -4 Cancel, or 0 (after
// "No topology for planes or points") when the list has no shell.
int UI_CTP_inspect_topology(RING_header_s* list, const ZQS::Math::Vector3& vector, double* distance_tolerance,
                            double* angle_tolerance);
