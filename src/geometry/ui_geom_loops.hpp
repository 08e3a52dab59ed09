// Hole loops of a face selected as milling geometry: the "Loops in Face
// Custom Status" dialog that marks each hole loop ignored or kept, and the
// displays of a face by its loops.
#pragma once

struct RING_header_s;
struct RING_node_s;

// The dialog over a face item's hole list: -4 at once for a missing or empty
// list; else the answer that ended it (-2, -3, -4, or 2 Previous / 3 Next
// when the face has a single loop).
int UI_GEOM_loops_in_face_dialog(RING_header_s* holes, bool editing);
// Highlights (on) or unhighlights the face as its outer edges and its kept
// hole loops; with an empty hole list, the face item itself.
void UI_GEOM_loops_display(RING_header_s* holes, bool on);
// Draws every ignored hole loop of the face in the colour.
void UI_GEOM_loops_draw_ignored(RING_header_s* holes, int colour);
// Highlights or unhighlights the edges of one hole loop.
void UI_GEOM_loop_highlight(const RING_node_s* loop, bool on);

inline constexpr int UI_GEOM_LOOPS_PREVIOUS = 2;
inline constexpr int UI_GEOM_LOOPS_NEXT = 3;
