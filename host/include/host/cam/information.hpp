// What the CAM core lists about an object in the information (listing)
// window: its name, class, tag and description, the group it belongs to in
// each view, and the attribute values it holds of its own.
#pragma once

#include "host/cam/param_fwd.hpp"

// Writes the object's information to the listing window (the caller opens
// and closes the listing device); nothing for null.
void PARAM_list_information(const ZQS::PARAM* object);

