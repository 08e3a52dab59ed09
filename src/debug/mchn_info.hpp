// Listing of one machining segment's data in the information window.
#pragma once

struct RING_header_s;
struct RING_node_s;

// Lists the machining data (key 74) of a member of a machining ring. The
// caller opens and closes the listing device; the ring is not used.
void MCHN_info_segment(RING_header_s* ring, RING_node_s* node);
