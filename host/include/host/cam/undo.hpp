// The undo log of the host. After a mark is set, the host records what
// changes: attribute changes of parameter objects, the other changes of the
// CAM core (names, the setup's structure) as actions that put them back, the
// object model's attribute changes (its undo steps: each mark starts a new
// one), and undo handlers that the interface registers for changes of its own
// state. Nothing is recorded while the log is undoing.
// Undoing to a mark restores the attributes as they were when it was set and
// runs the handlers registered since, the latest first. The interface-undo
// switch (disable/enable) nests and only counts; dialogs turn it off while
// they run.
#pragma once

#include <functional>
#include <string>

namespace ZQS {
class PARAM;
}

using UNDO_mark_t = int;
constexpr UNDO_mark_t UNDO_kNoMark = 0;

UNDO_mark_t UNDO_set_mark(const std::string& name);
// Restores every change made since the mark; the mark stays.
void UNDO_undo_to_mark(UNDO_mark_t mark);
// Forgets the mark (the changes stay); later marks are forgotten as well.
void UNDO_delete_mark(UNDO_mark_t mark);
int UNDO_ask_mark_count();

// Records the old state of an attribute before a change (called by PARAM).
void UNDO_log_attribute(ZQS::PARAM* param, int index);
// Records an action that undoes a change of the CAM core, made on behalf of
// `owner` (the changed object, or the setup whose structure changed). The
// action runs when the log is undone past it; it changes the model directly
// and records nothing itself.
void UNDO_log_action(const void* owner, std::function<void()> undo);
// The name of a mark still set; null for none.
const char* UNDO_ask_mark_name(UNDO_mark_t mark);
// Drops the records of an object that goes away, and the actions it owns.
void UNDO_forget_object(const ZQS::PARAM* param);
void UNDO_forget_owner(const void* owner);

// Undo handlers: `handler` runs with `data` when the changes made after this
// registration are undone. `release` (may be null) frees the data once the
// handler is no longer needed: after it ran, when its mark is forgotten with
// the changes kept, or at once when there is no mark to undo to (or the log
// is undoing). The handler must not throw.
using UNDO_handler_fn_t = void (*)(void* data);
using UNDO_release_fn_t = void (*)(void* data);
void UNDO_ZQ_register_undo_handler(UNDO_handler_fn_t handler, void* data, UNDO_release_fn_t release);
// True while the log is undoing to a mark (its handlers run meanwhile).
bool UNDO_is_backing();

// The host's undo button: while it is locked the user cannot undo. The lock
// does not nest: lock_undo_button answers true only when this call locked it
// (false when it was locked already), so that a caller unlocks only what it locked.
bool lock_undo_button();
void unlock_undo_button();
bool UNDO_ask_undo_button_locked();

void UNDO_ZQ_disable_ui_undo();
void UNDO_ZQ_enable_ui_undo();
bool UNDO_ZQ_ask_ui_undo_enabled();

namespace host {

// Keeps the interface undo off for a scope.
class UiUndoOff {
 public:
  UiUndoOff() { UNDO_ZQ_disable_ui_undo(); }
  ~UiUndoOff() { UNDO_ZQ_enable_ui_undo(); }
  UiUndoOff(const UiUndoOff&) = delete;
  UiUndoOff& operator=(const UiUndoOff&) = delete;
};

}  // namespace host
