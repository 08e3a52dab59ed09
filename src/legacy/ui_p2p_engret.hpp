// Engage and retract methods of point-to-point operations: an overview of the
// two methods and a method menu for each, storing into the milling parameter
// block (millgp). Every argument goes by address; the answer is 1 Back,
// 2 Cancel or 3 accepted.
#pragma once

// The overview: "Set to None" resets both methods, an item opens its method
// menu. Exported: the host's CAM menus call it.
void pti060(int* answer);

// The method menu of one group (`which` 1 engage, 2 retract) on the fields of
// that group: none (0), vector (1), vector and plane (2), tool axis and
// distance (6), point (7). Back from an input keeps the method; values the
// inputs edited in place stay edited.
void p2p_ask_engage_retract_method(const int* which, int* method, double vector[3], double* distance, double point[3],
                                   double plane[3], int* answer);
