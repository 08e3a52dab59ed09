// Display parameters of operations in the CAM core: the tool, path and
// pattern display objects and the path colours per feed, held at fixed
// parameter indexes and inherited from the groups until the operation holds
// its own; the operation's type and suppress-display setting; the feed
// indexes with their labels, the mask of active feeds and the colour index of
// each feed.
#pragma once

#include "host/cam/feeds.hpp"  // OPR_ask_type: the operation type

#include <memory>
#include <string>

#include "host/cam/param.hpp"

namespace ZQS {

class CPARAM_disp_tool : public CPARAM_subobject {
 public:
  const char* class_name() const override { return "CPARAM_disp_tool"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<CPARAM_disp_tool>(*this); }
  int mode = 0;
  int frequency = 0;
};

class CPARAM_disp_path : public CPARAM_subobject {
 public:
  const char* class_name() const override { return "CPARAM_disp_path"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<CPARAM_disp_path>(*this); }
  int paint_arrows = 0;
  int paint_feeds = 0;
  int path_display = 0;
  int display_speed = 0;
  double tool_embedded = 0.0;
  Point3 normal_axis{0.0, 0.0, 0.0};  // absolute
  int path_normal = 0;
  int paint_line_numbers = 0;
};

class CPARAM_disp_pattern : public CPARAM_subobject {
 public:
  const char* class_name() const override { return "CPARAM_disp_pattern"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<CPARAM_disp_pattern>(*this); }
  std::string file_name;
  double delta[3] = {0.0, 0.0, 0.0};
  int display = 0;
  int frequency = 0;
};

}  // namespace ZQS

// Parameter indexes of an operation's display settings: the display objects
// and the feed values (CPARAM_feed_value, one per feed index, host/cam/feeds.hpp)
// whose colours the paths are drawn in.
inline constexpr int OPR_PARAM_DISP_PATH = 5;
inline constexpr int OPR_PARAM_DISP_TOOL = 6;
inline constexpr int OPR_PARAM_DISP_PATTERN = 7;
inline constexpr int OPR_PARAM_FIRST_COLOUR = 9;
inline constexpr int OPR_PARAM_LAST_COLOUR = 19;

// The object at a parameter index as the operation sees it (its own or
// inherited); null when none is held on the way up or the operation's class
// does not define it.
std::shared_ptr<ZQS::CPARAM_subobject> OPR_ask_param(const ZQS::PARAM* operation, int param_index);
// Stores the object as the operation's own.
void OPR_set_param(ZQS::PARAM* operation, int param_index, std::shared_ptr<ZQS::CPARAM_subobject> object);
// Whether the operation inherits the parameter (holds none of its own).
bool OPR_param_is_inherited(const ZQS::PARAM* operation, int param_index);
// Whether the operation or one of its groups holds the parameter.
bool OPR_defines_param(const ZQS::PARAM* operation, int param_index);

bool OPR_ask_suppress_display(const ZQS::PARAM* operation);
void OPR_set_suppress_display(ZQS::PARAM* operation, bool suppress);

// Feeds: indexes 0 to 10, their default labels and colour indexes (the
// parameter index of the feed's value, PARAM_ask_feed_attribute).
inline constexpr int CAM_FEED_COUNT = 11;
inline constexpr int CAM_PALETTE_SIZE = 216;  // colours 1 to 216 of the part's palette
const char* CAM_ask_feed_label(int feed_index);
int CAM_ask_feed_colour_index(int feed_index);
// Bit f set: feed index f is active for the object.
int PARAM_ask_active_feeds_mask(const ZQS::PARAM* object);
bool CAM_feed_is_active(int mask, int feed_index);

// Feed names as the colour dialog shows them, by the legacy operation code:
// the surface-contouring operations (210, 211) and wire EDM (700) name some
// feeds their own way; the others use the default labels. Empty outside 0-10.
const char* PARAM_ask_default_label_of_feed_index(int feed_index);
const char* PARAM_ask_surface_contouring_label_of_feed_index(int feed_index);
const char* PARAM_ask_wedm_label_of_feed_index(int feed_index);
