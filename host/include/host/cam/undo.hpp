// The undo log of the host: attribute changes of parameter objects, and the
// other changes of the CAM core (names, the setup's structure) as actions
// that put them back, are recorded after a mark is set; undoing to a mark
// restores everything as it was when it was set, newest change first. The
// interface-undo switch (disable/enable) nests and only counts; dialogs turn
// it off while they run.
#pragma once

#include <functional>
#include <string>

namespace ZQS {
class PARAM;
}

using UNDO_mark_t = int;
constexpr UNDO_mark_t UNDO_kNoMark = 0;

UNDO_mark_t UNDO_set_mark(const std::string& name);
// Restores every attribute changed since the mark; the mark stays.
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
