#include "navigator/ui_inspont_session.hpp"

#include "host/error.hpp"
#include "host/journal.hpp"

void UI_SESSION_delete_undo_mark(int mark, const char* name, bool later) {
  auto* session = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  if (!session) ERROR_internal(__FILE__, __LINE__, "the interface \"Session\" is not offered");
  session->DeleteUndoMark(mark, name, later);
}
