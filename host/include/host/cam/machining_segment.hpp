// Machining segments of the CAM core: the members of a machining ring carry
// their machining data (MCHN_segment_t) under application-data key 74.
#pragma once

#include "host/cam/classic_boundary.hpp"

inline constexpr int APP_DATA_KEY_MACHINING_SEGMENT = 74;

// Data a segment's user set for it alone.
struct MCHN_custom_data_t {
  double intol = 0.0;
  double outtol = 0.0;
  double side_stock = 0.0;
  BND_feed_s cut_feed;
  unsigned char custom_side_stock = 0;  // non-zero: set
  unsigned char custom_cut_feed = 0;
};

struct MCHN_segment_t {
  int entity_id = 0;
  int geometry_type = 0;      // 0 undefined, 1 part, 2 blank, 3 trim, 4 check
  int source_trace_type = 0;  // 0 undefined, 1 face, 2 edge, 3 vertex, 4 contact, 5 wall, 6 cut area
  int tool_location = 0;      // 0 on, 1 tanto, 2 contact
  MCHN_custom_data_t* custom = nullptr;  // null: none
};
