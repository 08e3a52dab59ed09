// The undo log of the host. After a mark is set, the host records what
// changes: attribute changes of parameter objects, the other changes of the
// CAM core (names, the setup's structure, created and removed objects, the
// clipboard, statuses) as actions that put them back, the object model's
// attribute changes (its undo steps: each mark starts a new one), and undo
// handlers that the interface registers for changes of its own state.
// Nothing is recorded while the log is undoing.
// Undoing to a mark restores the model as it was when the mark was set and
// runs the handlers registered since, the latest first. The interface-undo
// switch (disable/enable) nests and only counts; dialogs turn it off while
// they run.
//
// There is one log and one space of mark ids. The data manager's marks
// (UNDO_ZQ_*), the CAM session's marks (host/cam/session.hpp) and the marks
// of the "Session" interface (host/journal.hpp) are all marks of this log: a
// mark set through one may be undone or deleted through another.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using UNDO_mark_t = int;
constexpr UNDO_mark_t UNDO_kNoMark = 0;

// A mark that the user's undo reaches (the undo button), or one that only
// the code that set it undoes to.
enum UNDO_visibility_t : int {
  UNDO_INVISIBLE = 0,
  UNDO_VISIBLE = 1,
};
// Answer of the mark operations for a mark that is not set.
inline constexpr int UNDO_kNoSuchMark = 1530001;
// A mark operation asked with an argument out of its range.
inline constexpr int UNDO_kBadRequest = 1530002;

// Sets a mark; answers its id (never UNDO_kNoMark). A null name is empty.
UNDO_mark_t UNDO_ZQ_set_mark(int visibility, const char* name);
// The mark operations name a mark by id or, when the id is UNDO_kNoMark, by
// name: the latest mark of that name, letter case ignored.
// Restores every change made since the mark and forgets the later marks; the
// mark stays. Answers 1 when it undid, 0 when no such mark is set.
int UNDO_ZQ_undo_to_mark(UNDO_mark_t mark, const char* name);
// Forgets the one mark, keeping the changes: those made after it belong to
// the mark before it from then on (with no mark before it they can no
// longer be undone). Later marks stay. 0 when done, else UNDO_kNoSuchMark.
int UNDO_ZQ_delete_mark(UNDO_mark_t mark, const char* name);
// Forgets the mark and every later one, keeping the changes. 0 or UNDO_kNoSuchMark.
int UNDO_ZQ_delete_to_mark(UNDO_mark_t mark, const char* name);
// Forgets every mark, keeping the changes; nothing can be undone then. Answers 0.
int UNDO_ZQ_delete_all_marks();
// The latest mark of that name (letter case ignored); UNDO_kNoMark for none.
UNDO_mark_t UNDO_ZQ_find_mark(const char* name);

// Shorter spellings of the host: a visible mark, undoing to a mark by id,
// and forgetting it with the later ones (UNDO_ZQ_delete_to_mark).
UNDO_mark_t UNDO_set_mark(const std::string& name);
void UNDO_undo_to_mark(UNDO_mark_t mark);
void UNDO_delete_mark(UNDO_mark_t mark);
int UNDO_ask_mark_count();

// Whether a change made now is recorded: a mark is set to undo to and the log
// is not undoing.
bool UNDO_is_recording();
// Records an action that undoes a change of the CAM core, made on behalf of
// `owner` (the changed object, or the setup whose structure changed). The
// action runs when the log is undone past it; it changes the model directly
// and records nothing itself.
void UNDO_log_action(const void* owner, std::function<void()> undo);
// Records `length` bytes at `address` as they are now: undoing the log past
// this point writes them back. Nothing is recorded without a mark to undo
// to, for a null address or a length of 0. The memory must outlive the
// record (process-wide slots do).
void UNDO_save_bytes(void* address, std::size_t length);
// The name of a mark still set; null for none.
const char* UNDO_ask_mark_name(UNDO_mark_t mark);
// Importance of a mark: an important mark is one that a long interactive
// command holds while it runs (the host keeps it apart from the marks the
// command's own steps set). Setting it remembers the importance found;
// restoring gives that back. 0 when done, UNDO_kNoSuchMark for a mark not
// set, UNDO_kBadRequest for a restore without a set before it.
int UNDO_ZQ_set_mark_importance(UNDO_mark_t mark);
int UNDO_ZQ_restore_mark_importance(UNDO_mark_t mark);
// 1 important, 0 not, -1 no such mark.
int UNDO_ask_mark_importance(UNDO_mark_t mark);
// The visibility of a mark still set; -1 for none.
int UNDO_ask_mark_visibility(UNDO_mark_t mark);
// Drops the actions an owner that goes away recorded.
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
// The user presses the undo button: unless it is locked, the log undoes to
// the latest visible mark and forgets it, and the callback list
// "post_user_undo" runs. False (nothing done) while the button is locked or
// when no visible mark is set.
bool UNDO_user_undo();
// Host side: who hears of the user's undo before it (pre) and after it,
// while its mark is still set. The navigator framework registers its module
// roots when the host loads (the log stands below the navigators).
using UNDO_user_undo_listener_t = void (*)(UNDO_mark_t mark, bool pre);
void UNDO_set_user_undo_listener(UNDO_user_undo_listener_t listener);

void UNDO_ZQ_disable_ui_undo();
void UNDO_ZQ_enable_ui_undo();
bool UNDO_ZQ_ask_ui_undo_enabled();

namespace host {

// The marks set, oldest first (host side, for the record).
struct UndoMark {
  UNDO_mark_t id;
  std::string name;
  int visibility;
};
std::vector<UndoMark> undo_marks();

}  // namespace host
