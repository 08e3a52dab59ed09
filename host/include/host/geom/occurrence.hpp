// Occurrences: entities of the work part that stand for an entity (their
// prototype) of a component part. A component part may be loaded only as a
// stub, whose objects are then of the stub class.
#pragma once

#include "host/geom/part.hpp"

// The class the object model answers for an object of a part not loaded.
inline constexpr int OM_StubClassId = 999;

bool OCC_is_occurrence_p(tag_t tag);
// The occurrence's prototype; 0 for an entity that is not an occurrence.
tag_t OCC_ask_prototype_of_occ_p(tag_t occurrence);
// The class of the object with the tag: OM_StubClassId for an object of a
// part not loaded, the object model's class of an object-model object, the
// entity type of a part entity; -1 when the tag names nothing.
int OM_ask_class_of_tag(tag_t tag);

namespace host::geom {
// Host side: a new occurrence (a solid body of the work part) of the prototype.
tag_t create_occurrence(tag_t prototype);
// Host side: the prototype's part is unloaded (true) or loaded again; its
// object answers OM_StubClassId while unloaded.
void set_stub(tag_t prototype, bool stub);
}  // namespace host::geom

// The entities of a part occurrence one after the other: the one after
// `previous` (0 starts the cycle); 0 after the last, and for an occurrence
// without entities.
tag_t OCC_cycle_ents_in_part_occ(tag_t part_occurrence, tag_t previous);
namespace host::geom {
// Host side: the entities of a part occurrence, in cycle order.
void set_part_occurrence_entities(tag_t part_occurrence, std::vector<tag_t> entities);
}  // namespace host::geom
