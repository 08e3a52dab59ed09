// Machining geometry of parameter objects, by type: the geometry type code is
// the attribute index under which the object keeps the tags of that geometry
// (part 3000, blank 3001, check 3002, boundaries 3003-3006, floor 3007, cut
// area 3008, holes 3010, walls 3017, ...). A class offers a type when it
// defines the attribute. Geometry of a type may come from a geometry group
// above the object; the blank kind (380) says how the blank is made.
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"

// Blank kinds of int attribute 380.
enum CAM_blank_kind_t : int {
  CAM_BLANK_GEOMETRY = 1,
  CAM_BLANK_AUTO_BLOCK = 3,
  CAM_BLANK_OFFSET_FROM_PART = 4,
};
inline constexpr int CAM_ATT_BLANK_KIND = 380;
inline constexpr int CAM_ATT_BLANK_PART_OFFSET = 381;
inline constexpr int CAM_ATT_BLANK_BLOCK_OFFSETS = 382;  // six: +X, -X, +Y, -Y, +Z, -Z

// Whether the object's geometry of that type comes from a group above it
// (the object holds none of its own, an ancestor does). False for null.
bool NCGEOM_is_inherited_geom_type(const ZQS::PARAM* object, int type);
// The tag of the object's own geometry of that index (its first), 0 when
// it holds none of its own.
std::uint32_t NCGEOM_get_tag_of_geom_index(const ZQS::PARAM* object, int index);

// Whether the planar milling operation cuts with a user-defined tool. False
// for other objects.
bool PMOP_has_user_defined_tool(const ZQS::PARAM* operation);
void PMOP_set_user_defined_tool(ZQS::PARAM* operation, bool on);  // host side

// Whether the operation reports its geometry as not editable (an operation
// whose geometry another object drives). False for other objects.
bool OPR_is_geometry_not_editable(const ZQS::PARAM* operation);
void OPR_set_geometry_not_editable(ZQS::PARAM* operation, bool on);  // host side
