// Deletion through the update: entities are logged for deletion, then
// deleted with or without an update of the part.
#pragma once

#include "host/geom/part.hpp"

void UPDATE_log_entity_to_delete(tag_t entity);
// Deletes the logged entities without updating the part.
void UPDATE_do_delete_no_update();
