// Services of the setup that the other CAM core stand-ins share with it.
#pragma once

#include "host/cam/setup.hpp"

// An operation's MCS attribute (59) names the coordinate system of the MCS
// group that governs it in the geometry view, as the core keeps it (0 when
// none does): followed for the object, or for every operation below it when
// it is a geometry group, whenever the geometry view or an MCS changes under
// them. The attribute records its own undo.
void SETUP_follow_mcs(const SETUP& setup, PARAM* object);

// Keeps the setup's names in step with an object renamed from `old_name`
// (nothing for an object no setup holds).
void SETUP_note_renamed(const PARAM* object, std::string_view old_name);
