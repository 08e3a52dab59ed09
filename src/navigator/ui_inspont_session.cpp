/*
 * Passes the undo-mark calls on to the journalled Session interface, which is looked up anew for
 * each call, so no pointer to it is kept in between.
 */
#include "navigator/ui_inspont_session.hpp"

#include "host/error.hpp"
#include "host/journal.hpp"

namespace {

ZQS::JAM::Session& session() {
  auto* found = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  // This call must not return, since the next line dereferences the pointer.
  if (!found) ERROR_internal(__FILE__, __LINE__, "the interface \"Session\" is not offered");
  return *found;
}

}  // namespace

void UI_SESSION_delete_undo_mark(int mark, const char* name, bool later) {
  session().DeleteUndoMark(mark, name, later);
}

int UI_SESSION_set_undo_mark(int visibility, const char* name) {
  int mark = 0;
  session().SetUndoMark(visibility, name, &mark);
  return mark;
}

void UI_SESSION_undo_to_mark(int mark, const char* name) { session().UndoToMark(mark, name); }
