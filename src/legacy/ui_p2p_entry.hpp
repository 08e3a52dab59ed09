// The small entry menus of a point-to-point cycle's parameter sets: each
// edits one item of the current parameter set (pt2ptt's current set) of
// pt2ptp in place. Every argument goes by address; `answer` is 1 Back,
// 2 Cancel, 3 accepted (p2p_ask_orientation also hands its choice menu's
// answer back, see below).
#pragma once

#include "host/legacy/text.hpp"

// Depth type and depth value.
void p2p_ask_depth(const C_MSG_PTR* title, int* answer);
// The countersink diameter (the depth value of the countersink cycle).
void p2p_ask_csink_diameter(const C_MSG_PTR* title, int* answer);
// Feed rate and feed unit mode (1 per minute, 2 per revolution).
void p2p_ask_feedrate(const C_MSG_PTR* title, int* answer);
// Dwell flag, unit and value. Cycle types 3 and up offer "On" without a
// value; 1 and 2 (and 2 passed for BCL and ISO sources) do not.
void p2p_ask_dwell(const C_MSG_PTR* title, const int* cycle_type, int* answer);
// Increment type, constant increment, variable increments and repeats.
void p2p_ask_increment(const C_MSG_PTR* title, int* answer);
void p2p_ask_entrance_diameter(const C_MSG_PTR* title, int* answer);
// Step values and their defined flag (fields by the CL format of clsave).
void p2p_ask_step_values(const C_MSG_PTR* title, int* answer);
// Orientation flag and value of cycle types 11 and 12: answers 1 Back,
// 2 Cancel, 3 and 4 as the choice menu gave them, 5 "None" chosen, and the
// value entry's answer after "Specify".
void p2p_ask_orientation(const int* cycle_type, int* answer);
void p2p_ask_cam_number(const C_MSG_PTR* title, int* answer);
void p2p_ask_rtrcto_distance(const C_MSG_PTR* title, int* answer);
