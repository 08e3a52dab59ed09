// Small legacy entries that the point-to-point and engage menus call: a plane
// (a point of it and its normal) and up to seven increment and repeat pairs.
// Every argument goes by address, as in the legacy menus.
#pragma once

#include "host/legacy/text.hpp"

// The most increment and repeat pairs the entry edits.
inline constexpr int LEGACY_INCREMENT_PAIRS = 7;

// Asks a plane with the plane constructor until the user accepts one, goes
// back or cancels. Answers 1 Back and 2 Cancel leave point and normal as they
// were; 3 fills point with a point of the plane and normal with its normal.
// The editor and display words and the coordinate system of acom are the
// same afterwards, whatever the constructor did to them.
void legacy_ask_plane(const C_MSG_PTR* title, double point[3], double normal[3], int* answer);

// Edits increments and repeats in one entry whose labels alternate
// "Increment", "Repeat", ... (increment count + repeat count fields; each
// count is taken within 0 to 7). Status 1 OK (increments and repeats
// written back, repeats truncated to whole numbers), 2 Back, 3 Cancel (both
// change nothing). A repeat that is not a number an int can hold is refused
// with a message and the entry is shown again.
void legacy_ask_increments(const C_MSG_PTR* title, const int* increment_count, double increments[],
                           const int* repeat_count, int repeats[], int* status);
