#include "host/geom/update.hpp"

#include <vector>

#include "host/context.hpp"

namespace {

struct PendingDeletes {
  std::vector<tag_t> entities;
};

PendingDeletes& pending() { return host::context().slot<PendingDeletes>(); }

}  // namespace

void UPDATE_log_entity_to_delete(tag_t entity) {
  if (entity != NULL_TAG) pending().entities.push_back(entity);
}

void UPDATE_do_delete_no_update() {
  std::vector<tag_t> entities = std::move(pending().entities);
  pending().entities.clear();
  for (tag_t e : entities) host::geom::delete_entity(e);
}
