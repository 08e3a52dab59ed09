// The part surface, bottom surface and floor plane dialog of classic
// operations: the plane is a face of the part (picked or typed by name), a
// plane of the host's plane constructor, a plane parallel to the WCS XY plane
// at a ZC value, or (part and bottom surface only) none.
#pragma once

#include "host/cam/param_fwd.hpp"

enum CUI_plane_kind_t : int {
  CUI_PLANE_PART_SURFACE = 0,
  CUI_PLANE_BOTTOM_SURFACE = 1,
  CUI_PLANE_FLOOR = 2,
};

// What the caller hands over and gets back as `type`: 0 none, 1 (or 3 on
// input) a face, 2 a plane (generic or at a ZC value).
enum CUI_plane_type_t : int {
  CUI_PLANE_TYPE_NONE = 0,
  CUI_PLANE_TYPE_FACE = 1,
  CUI_PLANE_TYPE_PLANE = 2,
  CUI_PLANE_TYPE_FACE_TOO = 3,
};

// Runs the dialog of the kind for the operation (whose values the
// Information button lists). The four outputs are also the inputs: the type,
// the face (or plane) tag, a point of the plane and its normal (absolute).
// On OK they are written; on Back or Cancel they stay as they were.
// Answers -2 OK, -3 Cancel, -4 Back; -3, changing nothing, for a kind outside
// 0 to 2 or a missing output.
int CUI_part_bottom_floor_dialog(ZQS::PARAM* operation, int kind, int* type, unsigned* face, double point[3],
                                 double normal[3]);
