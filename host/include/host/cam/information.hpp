// What the CAM core lists about an object in the information (listing)
// window: its name, class, tag and description, the group it belongs to in
// each view, and the attribute values it holds of its own.
#pragma once

#include "host/cam/param_fwd.hpp"

// Writes the object's information to the listing window (the caller opens
// and closes the listing device); nothing for null.
void PARAM_list_information(const ZQS::PARAM* object);

// One line for a point or a vector: the label, then "X = x  Y = y  Z = z"
// (point) or "I = i  J = j  K = k" (vector), each "%.6f". The caller opens
// and closes the listing device.
void PARAM_dump_point(const char* label, const double point[3]);
void PARAM_dump_vector(const char* label, const double vector[3]);
