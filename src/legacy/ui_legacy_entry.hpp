// Small legacy entries that other menus call to get numbers from the user: a
// move vector as a direction and a distance, an operation's stock values, and
// a vector by any definition. Every argument goes by address; texts are
// counted texts; the answer is 1 Back, 2 Cancel or 3 accepted.
#pragma once

#include "host/legacy/text.hpp"

// A direction (shown with the cue's text) and then a distance; on answer 3
// the vector holds the direction times the distance. `method` is the vector
// constructor's method, passed in and given back. After Back or Cancel the
// vector is as it was.
void UI_CAM_ask_move_vector_and_distance(const C_MSG_PTR* cue, int* method, double vector[3], int* answer);

// Edits stock values under the caller's title: layout 1 the floor stock, 2 the
// side stock, 3 floor stock and minimum clearance, any other all four. Values
// not shown are neither read nor written (they may be null).
void um1070(const C_MSG_PTR* title, const int* layout, double* floor_stock, double* side_stock, double* min_clearance,
            double* finish_pass, int* answer);

// The definition of a vector: line end point (method 1), two points (2),
// tangent to a curve (3), components (4), spherical coordinates (5), and by
// mode the methods the caller resolves (6, 7) or "None" (0). On answer 3 the
// method holds the choice and, for methods 1 to 5, the vector the definition.
// Back, Cancel and a definition left by Back change neither.
void um1080(const C_MSG_PTR* title, const int* mode, int* method, double vector[3], int* answer);
