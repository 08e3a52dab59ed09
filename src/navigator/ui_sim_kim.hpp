// Selection of a machine kinematics component in the graphics window: the
// component's geometry entities (and, for an assembly, its children's) are
// selected or deselected through the selection service, and shown or
// hidden; a component's junctions are shown or hidden.
#pragma once

#include <cstdint>

#include "host/cam/kinematics.hpp"

// Selects (deselects) the component's entities. With `show` the entities of
// a showable component are also unblanked (blanked) and the children are
// left alone; without it an assembly's children follow, through every
// generation. Nothing for a null component.
void UI_SIM_KIM_select_component(ZQS::SV_KIM_component* component, bool select, bool show);
// Unblanks (blanks) the geometry of each of the component's junctions.
void UI_SIM_KIM_select_junctions(ZQS::SV_KIM_component* component, bool show);
// Reports one entity selected (deselected); false, and nothing reported,
// for an occurrence whose prototype is missing or of a part not loaded.
bool UI_SIM_KIM_select_entity(std::uint32_t entity, bool select);
