// Listing the motions of a sub-operation: the motions between two nodes of
// its buffered motion ring go through the output chain of motion filters
// the postprocessor would use (milling or turning) into the listing window,
// so that the listing shows them as they would be output.
#pragma once

#include "host/ring.hpp"

// The listing writer keeps one line buffer of this many characters; a
// longer line is written in pieces of at most kSubopListLineMax characters.
inline constexpr int kSubopListLineBuffer = 144;
inline constexpr int kSubopListLineMax = kSubopListLineBuffer - 1;
inline constexpr const char* kSubopListStatus = "Listing Tool Path";

// Nothing happens without both nodes or the motions either carries.
void UI_PATH_subop_list(RING_header_s* motions, RING_node_s* from, RING_node_s* to);
// The listing writer of the chain: 0 starts (status area, listing window
// open and buffering), 1 writes a line, 2 ends (flush, close, status cleared).
void UI_PATH_subop_list_writer(int code, const char* text);
