// The legacy entities behind operations and the reference sets of the part.
//
// An operation names its legacy entity by a number (OPR_ask_legacy_entity,
// 0 for none). um0815 resolves the number into the entity's record and the
// number of other entities that refer to it; et0136 gives the tag of the
// part object that stands for a record (NULL_TAG for none). A part object
// may belong to a reference set of its part (OCC_ref_set_member). Unknown
// numbers resolve to record 0 with no references.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

int OPR_ask_legacy_entity(const ZQS::PARAM* operation);
void um0815(const int* entity, int* record, int* references);
void et0136(const int* record, tag_t* tag);
bool OCC_ref_set_member(tag_t object);

namespace host::legacy {

// Host side: what the routines above answer.
void set_operation_entity(const ZQS::PARAM* operation, int entity);
void set_legacy_entity(int entity, int record, int references, tag_t object);
void add_ref_set_member(tag_t object);

}  // namespace host::legacy
