/*
 * Collects deletions and changes as they are logged and plays them out together when an update
 * runs. Logging calls append to lists in the context's PendingUpdate slot; run_update then
 * deletes, passes the changes to last_updated, calls the registered steps and UPDATE_run, and
 * redraws if asked. Steps and delete handlers must be registered before the run that should call
 * them.
 */
#include "host/geom/update.hpp"

#include <vector>

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

struct PendingUpdate {
  bool locked = false;
  std::vector<tag_t> entities;  // to delete
  std::vector<host::geom::ChangedObject> changed;
  std::vector<host::geom::ChangedObject> last_updated;
  std::vector<void (*)()> steps;
  std::vector<void (*)(tag_t)> delete_handlers;
  // The objects the update rules refuse to delete: a flag by tag (tags are
  // handed out in sequence), so asking costs one read however many there are.
  std::vector<bool> kept;
  // A depth, not a flag: with one UpdateRunning inside another it goes 1, 2, 1, and the update
  // counts as in progress until the outer one ends.
  int running = 0;
  host::geom::UpdateRuns runs;
};

PendingUpdate& pending() { return host::context().slot<PendingUpdate>(); }

void (*after_update)() = nullptr;

int run_update(bool redraw) {
  {
    // Lives until the inner block closes, so this run no longer counts as in progress when
    // after_update is called.
    host::geom::UpdateRunning running;
    // Deletion goes first, so changes that a delete handler logs still join this run's list.
    UPDATE_do_delete_no_update();
    PendingUpdate& p = pending();
    // Taken before the steps run: they read the list through last_updated_objects(), and what they
    // log themselves waits in changed for the next run.
    p.last_updated = std::move(p.changed);
    p.changed.clear();
    for (void (*step)() : p.steps) step();
    ++(redraw ? p.runs.shown : p.runs.hidden);
    UPDATE_run();
    if (redraw) DSS_REFRSH_refresh_display();
  }
  // Navigators that were told of changes during the update refresh now.
  if (after_update) after_update();
  return 0;
}

}  // namespace

void host::geom::set_after_update(void (*after)()) { after_update = after; }

void UPDATE_log_entity_to_delete(tag_t entity) {
  if (entity != NULL_TAG) pending().entities.push_back(entity);
}

void UPDATE_do_delete_no_update() {
  // The queue is moved out first, so a handler may log further deletions without disturbing this
  // loop; those wait for the next call.
  std::vector<tag_t> entities = std::move(pending().entities);
  pending().entities.clear();
  for (tag_t e : entities) {
    for (void (*handler)(tag_t) : pending().delete_handlers) handler(e);
    host::geom::delete_entity(e);
  }
}

void UPDATE_log_object_changed(tag_t object, int flag) {
  if (object != NULL_TAG) pending().changed.push_back({object, flag});
}

void UPDATE_log_entity_to_update(tag_t entity) {
  if (entity != NULL_TAG) UPDATE_log_object_changed(entity, UPDATE_kEntityUpdate);
}

int UPDATE_do_update() { return run_update(true); }
bool UPDATE_is_update_in_progress() { return pending().running > 0; }

bool UPDATE_lock(bool on) {
  const bool previous = pending().locked;
  pending().locked = on;
  return previous;
}
bool UPDATE_is_locked() { return pending().locked; }
int UPDATE_do_update_hidden() { return run_update(false); }

namespace host::geom {

UpdateRunning::UpdateRunning() { ++pending().running; }
UpdateRunning::~UpdateRunning() { --pending().running; }

const std::vector<ChangedObject>& last_updated_objects() { return pending().last_updated; }

void add_delete_handler(void (*handler)(tag_t)) {
  if (handler) pending().delete_handlers.push_back(handler);
}

void add_update_step(void (*step)()) {
  if (step) pending().steps.push_back(step);
}

}  // namespace host::geom

void UPDATE_log_object_to_delete(tag_t object) { UPDATE_log_entity_to_delete(object); }

const std::vector<tag_t>& host::geom::logged_for_deletion() { return pending().entities; }

bool UPDATE_is_object_logged(tag_t object) {
  for (const host::geom::ChangedObject& c : pending().changed)
    if (c.object == object) return true;
  return false;
}

bool UPDATE_is_object_logged_to_delete(tag_t object) {
  for (tag_t e : pending().entities)
    if (e == object) return true;
  return false;
}

void UPDATE_log_object_to_update(tag_t object) { UPDATE_log_entity_to_update(object); }

namespace host::geom {
UpdateRuns update_runs() { return pending().runs; }
}  // namespace host::geom

// Answers 1 for a tag flagged in kept and 0 otherwise, which includes tags past the end of the
// table.
int UPDATE_allow_delete(tag_t object) {
  const std::vector<bool>& kept = pending().kept;
  return object < kept.size() && kept[object] ? 1 : 0;
}

void host::geom::refuse_delete(tag_t object, bool refuse) {
  std::vector<bool>& kept = pending().kept;
  if (object >= kept.size()) {
    if (!refuse) return;
    // Refusing tag 7 with a table of 3 flags grows it to 8, the new ones false.
    kept.resize(static_cast<std::size_t>(object) + 1);
  }
  kept[object] = refuse;
}

