// The hole geometry of point-to-point (hole-making) operations: an object of
// the CAM core (NC geometry type 4) that a parameter object keeps in its tag
// attribute 3010, holding the operation's holes in machining order, each
// with its object's tag and the point list's hole data (host/cam/ptp.hpp).
// The legacy routines take every argument by address, as the legacy modules
// call them.
#pragma once

#include <vector>

#include "host/cam/ptp.hpp"
#include "host/geom/part.hpp"

namespace ZQS {
class PARAM;
}

// NC geometry type of a hole list, and the attribute that holds it.
inline constexpr int NCGEOM_TYPE_HOLES = 4;
inline constexpr int PTP_HOLE_GEOMETRY_ATT = 3010;
// The key of a hole geometry's list of holes (rm503).
inline constexpr int PTP_HOLE_LIST_KEY = 338518787;

// A new, empty geometry object of an NC geometry type; only hole lists
// (type 4) are made here, any other type answers NULL_TAG.
tag_t NCGEOM_create_geom_tag_of_type(int type);
// Registers a geometry of a type with a part.
void et0103(const tag_t* part, const int* type, const tag_t* geometry);
// Appends a hole (its object and hole data) to a hole geometry; nothing for
// a tag that is no hole geometry.
void et1104(const tag_t* geometry, const tag_t* hole, const int data[PTP_HOLE_INTS],
            const double reals[PTP_HOLE_REALS]);
// Reads hole `index` (1-based); answers 1, or 0 and leaves the outputs as
// they were when there is no such hole.
int et1134(const tag_t* geometry, const int* index, tag_t* hole, int data[PTP_HOLE_INTS],
           double reals[PTP_HOLE_REALS]);
// Removes `count` holes of a geometry of a type from hole `first` (1-based)
// on; a range past the end removes what is there.
void et1199(const tag_t* geometry, const int* type, const int* first, const int* count);
// The length of a list of an object under a key: the number of holes of a
// hole geometry under PTP_HOLE_LIST_KEY, the references of an object or a
// set under the keys of pair 941 (host/cam/events.hpp), the referrers of a
// tracking point (RM_TRACKPOINT_REFERRERS, host/cam/trackpoint.hpp), 0 for
// anything else.
int rm503(const tag_t* object, const int* key);
// Deletes the hole geometry of a parameter object and clears its 3010.
void PTP_delete_hole_geom(ZQS::PARAM* param);
// Draws the holes of a hole geometry (a temporary marker at each).
void PTPOP_geom_display(tag_t geometry);

namespace host::cam {

struct HoleEntry {
  tag_t hole = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
};

// Host side: the holes of a geometry (null for a tag that is no hole
// geometry), the part it was registered with, and whether it still exists.
const std::vector<HoleEntry>* hole_geometry(tag_t geometry);
tag_t hole_geometry_part(tag_t geometry);

}  // namespace host::cam
