// What the event-set dialogs share: the kinds of set, the marker names, the
// undo marks of the journalled "Session" interface, an operation's
// machining mode and the one translation of a toolkit answer.
#pragma once

#include <string>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/param_fwd.hpp"

namespace ZQS::JAM {
class Session;
}

namespace ui_ude {

inline constexpr int kStartOfPath = 1;
inline constexpr int kEndOfPath = 2;
inline constexpr int kInPath = 3;
inline constexpr int kWireEdmPass = 6;

// Answers of the event dialogs, the library's numbering: -2 OK, -3 Cancel,
// -4 Back (a toolkit answer goes through UI_CAM_answer_of_toolkit).
inline constexpr int kAnswerOk = -2;
inline constexpr int kAnswerCancel = UI_CAM_kAnswerCancel;
inline constexpr int kAnswerBack = UI_CAM_kAnswerBack;
inline bool left(int answer) { return answer == kAnswerCancel || answer == kAnswerBack; }

inline constexpr const char* kToolChangeMarker = "Tool_Change_Marker";
inline constexpr const char* kSpindleMarker = "Spindle_Marker";
// Markers added and edited without a dialog of their own.
bool is_plain_marker(const std::string& name);
// "Goto", "From", "GoHome": the events of the position dialog.
bool is_position_event(const std::string& name);

ZQS::JAM::Session& journalled_session();

// An undo mark of the "Session" interface for a scope: undone on request
// (or when an error passes), ended keeping its changes on every way out.
class Mark {
 public:
  // `failure` is the internal error raised when the mark cannot be set
  // (null: the mark is then simply not set, see set()).
  explicit Mark(const char* failure);
  ~Mark();
  Mark(const Mark&) = delete;
  Mark& operator=(const Mark&) = delete;
  bool set() const { return mark_ != 0; }
  // Undoes to the mark; a failure raises "Could not undo in post command editing".
  void undo();

 private:
  ZQS::JAM::Session& session_;
  int mark_ = 0;
  int exceptions_ = 0;
};

// The machining mode of an operation: its method group's; 0 for none.
int operation_mode(const ZQS::PARAM* operation);

}  // namespace ui_ude
