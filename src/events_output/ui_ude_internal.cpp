/*
 * Sorts event names into groups for the event dialogs, finds the journalled Session and wraps its
 * undo marks in a scope object. Mark gets the session from journalled_session(), sets an invisible
 * mark when built and deletes it when destroyed; the changes stay unless undo() ran or an error is
 * passing. operation_mode() reads the mode from the operation's parent in the method view.
 */
#include "events_output/ui_ude_internal.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "host/cam/object_ids.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"

namespace ui_ude {

bool is_plain_marker(const std::string& name) {
  constexpr std::array<std::string_view, 6> kPlain = {"Spindle_Marker", "From_Marker",   "Start_Marker",
                                                      "Approach_Marker", "Return_Marker", "GoHome_Marker"};
  return std::find(kPlain.begin(), kPlain.end(), name) != kPlain.end();
}

bool is_position_event(const std::string& name) { return name == "Goto" || name == "From" || name == "GoHome"; }

ZQS::JAM::Session& journalled_session() {
  auto* session = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  if (!session) ERROR_internal(__FILE__, __LINE__, "The journalled Session interface is missing");
  return *session;
}

// The number of exceptions in flight is kept so that the destructor can tell a new error from one
// already passing when the mark was set.
Mark::Mark(const char* failure) : session_(journalled_session()), exceptions_(std::uncaught_exceptions()) {
  session_.SetUndoMark(ZQS::JAM::Session::kInvisible, nullptr, &mark_);
  if (mark_ == 0 && failure) ERROR_internal(__FILE__, __LINE__, failure);
}

Mark::~Mark() {
  if (mark_ == 0) return;
  if (std::uncaught_exceptions() > exceptions_) {
    try {
      session_.UndoToMark(mark_, nullptr);
    } catch (...) {
      // The error that is passing matters more than a failed undo.
    }
  }
  try {
    session_.DeleteUndoMark(mark_, nullptr, false);
  } catch (...) {
    // The mark is gone already: nothing is left to keep.
  }
}

void Mark::undo() {
  if (mark_ == 0) return;
  try {
    // mark_ keeps its value after the undo, so the destructor still deletes the mark.
    session_.UndoToMark(mark_, nullptr);
  } catch (const host::Error&) {
    ERROR_internal(__FILE__, __LINE__, "Could not undo in post command editing");
  }
}

int operation_mode(const ZQS::PARAM* operation) {
  SETUP* setup = operation ? CAM_ask_setup_of_object(operation) : nullptr;
  return setup ? NCMTHD_ask_machining_mode(setup->parent(operation, CAM_VIEW_METHOD)) : 0;
}

}  // namespace ui_ude
