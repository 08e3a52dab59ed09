// The sections of a tool's holder: stacked truncated cones with a corner
// radius. The CAM core makes them for a tool (HOLDERFactory::object); the
// tool keeps their tags, bottom first, in its tag-list attribute 1062 and
// the holder's offset from the tool in its length attribute 1049. A section
// logged for deletion (UPDATE_log_entity_to_delete) goes at the next update,
// and its tag leaves its tool's attribute 1062.
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

inline constexpr int HOLDER_SECTIONS_ATT = 1062;
inline constexpr int HOLDER_OFFSET_ATT = 1049;

// What a section check is given: the four values of a section, the taper
// angle in degrees, and the holder offset.
struct HOLDER_section_data_s {
  double diameter;
  double length;
  double taper_angle;  // degrees
  double corner_radius;
  double offset;
};

// The codes of HOLDER_validate_section.
enum HolderSectionCode : int {
  HOLDER_SECTION_OK = 0,
  HOLDER_BAD_CORNER_RADIUS = 2,    // below zero
  HOLDER_BAD_LENGTH = 20,          // not above zero
  HOLDER_BAD_DIAMETER = 104,       // not above zero
  HOLDER_BAD_TAPER_ANGLE = 105,    // outside -90 to 90 degrees
  HOLDER_BAD_OFFSET = 106,         // below zero
  HOLDER_TAPER_TOO_SMALL = 131,    // the cone narrows below nothing over its length
};

// 0 for a valid section, else the code of the first fault in the order
// diameter, length, corner radius, taper angle, taper for the size, offset.
int HOLDER_validate_section(const HOLDER_section_data_s* data);

namespace ZQS {

class HOLDER_section : public OM::TaggedObject {
 public:
  HOLDER_section();
  ~HOLDER_section() override;
  HOLDER_section(const HOLDER_section&) = delete;
  HOLDER_section& operator=(const HOLDER_section&) = delete;

  double diameter = 0.0;
  double length = 0.0;
  double taper_angle = 0.0;  // radians
  double corner_radius = 0.0;
  PARAM* tool = nullptr;  // the tool whose holder it belongs to
};

class HOLDERFactory {
 public:
  // A new section of the tool's holder, all values 0. It is not added to
  // the tool's sections: the caller appends its tag to attribute 1062.
  static HOLDER_section* object(PARAM* tool);
};

// The live section of a tag; null for another or a deleted tag.
HOLDER_section* HOLDER_ask_section(std::uint32_t tag);

}  // namespace ZQS
