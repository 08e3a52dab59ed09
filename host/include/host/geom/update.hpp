// The update of the part: objects logged as changed are brought up to date,
// and entities logged for deletion are deleted, when the update runs; the
// deletion can also run without an update.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

void UPDATE_log_entity_to_delete(tag_t entity);
// Deletes the logged entities without updating the part.
void UPDATE_do_delete_no_update();
// Logs an object as changed (the flag says what changed) for the next update.
void UPDATE_log_object_changed(tag_t object, int flag);
// Logs an entity to be brought up to date by the next update (listed among
// the updated objects with flag UPDATE_kEntityUpdate).
constexpr int UPDATE_kEntityUpdate = 0x100;
void UPDATE_log_entity_to_update(tag_t entity);
// Runs the update: deletes the logged entities, updates the part and the
// objects logged as changed, and draws the display again. Answers 0.
int UPDATE_do_update();
// The same without drawing the display again.
int UPDATE_do_update_hidden();
// Whether an update is running (code called meanwhile must not start one).
bool UPDATE_is_update_in_progress();
// The update lock: while it is on, the host's updates wait. Sets it and
// answers the state it had, for the caller to put back.
bool UPDATE_lock(bool on);
bool UPDATE_is_locked();

namespace host::geom {

// Host side: an update the host is running for the lifetime of the guard.
class UpdateRunning {
 public:
  UpdateRunning();
  ~UpdateRunning();
  UpdateRunning(const UpdateRunning&) = delete;
  UpdateRunning& operator=(const UpdateRunning&) = delete;
};

struct ChangedObject {
  tag_t object = NULL_TAG;
  int flag = 0;
};
// The objects the last update brought up to date, in the order they were logged.
const std::vector<ChangedObject>& last_updated_objects();

// Host side: a step every later update runs (after the deletions, before the
// part's own update), for objects of other host modules that the update
// brings up to date. Steps run in the order they were added.
void add_update_step(void (*step)());

// Host side: a handler that every deletion of a logged entity calls with its
// tag before the part's entity goes, for objects that other host modules
// keep under tags of their own (views and layouts). Handlers run in the
// order they were added.
void add_delete_handler(void (*handler)(tag_t));

// Host side: what runs once an update has ended (the navigator framework
// registers the refresh of navigators told of changes meanwhile when the
// host loads: the update stands below the navigators).
void set_after_update(void (*after)());

}  // namespace host::geom

// Logs an object of the part (any tagged entity: planes, transforms, points)
// for deletion at the next update, with the entities logged above.
void UPDATE_log_object_to_delete(tag_t object);

namespace host::geom {
// The entities logged for deletion that the next update (or deletion) will
// delete, in the order they were logged.
const std::vector<tag_t>& logged_for_deletion();
}  // namespace host::geom

// Whether an object is logged for the next update (as changed or to be
// brought up to date), or for deletion.
bool UPDATE_is_object_logged(tag_t object);
bool UPDATE_is_object_logged_to_delete(tag_t object);
// Logs an object to be brought up to date by the next update.
void UPDATE_log_object_to_update(tag_t object);

namespace host::geom {
// The updates run so far: with the display drawn again and hidden.
struct UpdateRuns {
  int shown = 0;
  int hidden = 0;
};
UpdateRuns update_runs();
}  // namespace host::geom

// Whether the part's update rules let the object be deleted: 0 allows it,
// anything else refuses (the object is still needed, e.g. referenced).
int UPDATE_allow_delete(tag_t object);
namespace host::geom {
// Host side: the rules keep the object (refuse_delete true) or let it go.
void refuse_delete(tag_t object, bool refuse);
}  // namespace host::geom

