// Turning engage and retract moves: the two forms of a straight move in the
// machine's X-Y plane, a vector (XM, YM) and an angle with a distance.
#pragma once

// Fills one form from the other. `method` 1: `values` receives the angle
// (degrees from machine X towards machine Y, 0 up to 360; 0 for a zero
// vector) and the distance (the vector's length) of `vector`. `method` 2:
// `vector` receives the move of `values` (angle, distance); a negative
// distance points the other way. Any other method, or a form that does not
// hold finite numbers, changes nothing.
void um3061(const int* method, double vector[2], double values[2]);
