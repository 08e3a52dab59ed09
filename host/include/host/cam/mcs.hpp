// Machine coordinate systems of the CAM processors: each object that holds an
// MCS has an origin and three axes (absolute). The processor moves the origin
// and turns the axes about one of the MCS's own axes.
#pragma once

#include "host/geom/math.hpp"

namespace ZQS {
class PARAM;
}

struct MCS_csys_s {
  host::geom::Vec3 origin;
  host::geom::Frame axes;  // rows: XM, YM, ZM
};

// Rotation choices: the axis and the sense of MCS_rotate.
enum MCS_rotation_t : int {
  MCS_ROTATE_PLUS_ZM = 0,   // XM towards YM
  MCS_ROTATE_MINUS_ZM = 1,  // YM towards XM
  MCS_ROTATE_PLUS_XM = 2,   // YM towards ZM
  MCS_ROTATE_MINUS_XM = 3,  // ZM towards YM
  MCS_ROTATE_PLUS_YM = 4,   // ZM towards XM
  MCS_ROTATE_MINUS_YM = 5,  // XM towards ZM
};

// The object's MCS; the absolute frame at the origin until it is changed.
MCS_csys_s MCS_ask_csys(const ZQS::PARAM* object);
void MCS_set_origin(ZQS::PARAM* object, const double origin[3]);
// Turns the axes by `angle` degrees about the chosen axis; an unknown choice changes nothing.
void MCS_rotate(ZQS::PARAM* object, double angle, int choice);

// The machine coordinate system that governs an object: its own for an MCS
// group or a turning orientation, else that of the nearest one above it in
// the geometry view (an operation's from its geometry group); a tool's is
// the turning orientation assigned to it. Null when there is none.
ZQS::PARAM* MCS_ask_governing_mcs(const ZQS::PARAM* object);
// Aligns the WCS with the object's governing MCS (origin and axes); answers
// false, and leaves the WCS as it is, when the object has none.
bool MCS_map_wcs_to_mcs(const ZQS::PARAM* object);

// ---------------------------------------------------------------------------
// The MCS and RCS of a coordinate-system group as coordinate systems of the
// part (host/geom/xform.hpp): tag 59 names the MCS, tag 60 the RCS, logical
// 41 ties the RCS to the MCS. The object's MCS above reads and moves the
// system of tag 59 when the object holds one.
inline constexpr int PARAM_ATT_MCS = 59;
inline constexpr int PARAM_ATT_RCS = 60;
inline constexpr int PARAM_ATT_LINK_RCS_TO_MCS = 41;

// The object's MCS becomes the system shown by MCS_update (tag 59), its
// axes and origin those of the system; nothing when none is shown.
void MCS_update_object(ZQS::PARAM* object);
// Moves the object's MCS to the origin and orientation (rows x, y, z): the
// system of tag 59 moves, or a new one is made for an object without.
void MCS_set_position(ZQS::PARAM* object, const double origin[3], const double matrix[9]);
// The object's RCS becomes the system shown by RCS_update (tag 60).
void RCS_update_object(ZQS::PARAM* object);
// Moves the object's RCS; a new system is made when the object has none of
// its own (no tag 60, or the RCS is the MCS itself), so that the MCS stays.
void RCS_set_position(ZQS::PARAM* object, const double origin[3], const double matrix[9]);
