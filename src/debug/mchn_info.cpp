/*
 * Prints the machining data attached to one ring node as labelled lines in the listing window.
 * Numeric codes become words through small lookup tables, and the remaining values go to the
 * shared UI_CAM_list helpers. A node without data gets a short notice instead, and both kinds of
 * listing end with a separator.
 */
#include "debug/mchn_info.hpp"

#include "framework/ui_cam_util.hpp"
#include "host/cam/machining_segment.hpp"
#include "host/toolkit/listing.hpp"

namespace {

struct Choice {
  int value;
  const char* text;
};

// Searches by value, not by position, so a table may have gaps or any order. Code 4 gives "Check"
// for geometry but "Contact" for a source trace, and 7 gives "Unknown" in both.
template <std::size_t N>
const char* text_of(const Choice (&table)[N], int value) {
  for (const Choice& c : table)
    if (c.value == value) return c.text;
  return "Unknown";
}

constexpr Choice kGeometryTypes[] = {{0, "Undefined"}, {1, "Part"}, {2, "Blank"}, {3, "Trim"}, {4, "Check"}};
constexpr Choice kSourceTraceTypes[] = {{0, "Undefined"}, {1, "Face"}, {2, "Edge"},    {3, "Vertex"},
                                        {4, "Contact"},   {5, "Wall"}, {6, "Cut Area"}};

void MCHN_info_geometry_type(int type) { base_ListWin_OutputString("Geometry Type", text_of(kGeometryTypes, type)); }

void MCHN_info_source_trace_type(int type) {
  base_ListWin_OutputString("Source Trace Type", text_of(kSourceTraceTypes, type));
}

const char* yes_no(unsigned char flag) { return flag != 0 ? "Yes" : "No"; }

}  // namespace

// A null node prints nothing, not even the separator.
void MCHN_info_segment(RING_header_s*, RING_node_s* node) {
  if (!node) return;
  const auto* segment =
      static_cast<const MCHN_segment_t*>(APP_DATA__ask_app_data(&node->app_list, APP_DATA_KEY_MACHINING_SEGMENT));
  if (!segment) {
    base_ListWin_OutputLine("    No MCHN_segment_t application data");
    base_ListWin_OutputSep(0);
    return;
  }
  MCHN_info_geometry_type(segment->geometry_type);
  UI_CAM_list_eid(segment->entity_id);
  MCHN_info_source_trace_type(segment->source_trace_type);
  UI_CAM_list_tool_location(segment->tool_location);
  // The custom block is optional; without it the listing ends after the tool location.
  if (const MCHN_custom_data_t* custom = segment->custom) {
    // The values are listed whatever the flags say: the flags only tell
    // whether the user set them for this segment.
    UI_CAM_list_tolerances(custom->intol, custom->outtol);
    base_ListWin_OutputString("Custom Side Stock", yes_no(custom->custom_side_stock));
    UI_CAM_list_side_stock(custom->side_stock);
    base_ListWin_OutputString("Custom Cut Feedrate", yes_no(custom->custom_cut_feed));
    UI_CAM_list_feed_rate(custom->cut_feed.value, custom->cut_feed.unit);
  }
  base_ListWin_OutputSep(0);
}
