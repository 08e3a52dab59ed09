// Builders of the CAM core that the commands made for one dialog: their
// destruction through the journalled "Builder" interface, so that the
// journal replays it.
#pragma once

#include <cstdint>

extern "C" {

// Destroys the builder of the tag ("Builder" destroy); nothing for a tag
// that names no builder.
void CAM_destroy_builder_by_tag(std::uint32_t builder);

}  // extern "C"
