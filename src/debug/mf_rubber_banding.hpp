// The rubber-band display filter: a machining filter that draws each motion
// passing through an MF list into every view — its centre line or arc and,
// on request, the outline a tool of a given radius sweeps in the plane
// normal to the tool axis, a circle where the outline starts and circles at
// the ends of the motions. Other libraries add it and set its data; nothing
// else in this library calls it.
#pragma once

struct CEVENT_s;
struct MOTION_s;
struct RING_header_s;
struct RING_node_s;

// The filter's record, in the MF list's pool under application-data key 140.
struct MF_rubberband_data_t {
  double number_tolerance;
  double length_tolerance;
  double radius;              // of the offset curves and the circles
  int count;                  // kept for the caller; no drawing reads it
  bool offsets;               // draw the offset curves (and one start circle)
  bool start_circle_pending;  // armed by MF_set_display_rubberband_data
  bool end_circles;           // draw a circle at the end of every drawn motion
};
inline constexpr int MF_kRubberbandDataKey = 140;

// Appends the filter to the list; null for a null list.
RING_node_s* MF_add_display_rubberband(RING_header_s* list);
// Sets the radius and switches of the list's filter and arms one start
// circle; answers 0 (changing nothing) when the list has no such filter, 1 otherwise.
int MF_set_display_rubberband_data(RING_header_s* list, double radius, int count, bool offsets, bool end_circles);
// The filter callback; answers 1.
int MF_rubberband_filter(CEVENT_s* event, RING_node_s* node);
// Draws one motion into one view.
void MF_rubberband_draw(MF_rubberband_data_t* record, int view, const MOTION_s* motion);
