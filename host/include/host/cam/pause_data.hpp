// The data object of the builder pause dialog ("ZQS::CamUI::Pause") that the
// foreground generation shows after a path: the four choices of the pause
// (pause after each path, refresh before each path, accept the path,
// continue) and an int field of the core's. Each write is recorded in the
// undo log, so that undoing past it brings the former value back.
#pragma once

#include "host/cam/object_ids.hpp"

namespace ZQS::Cam {

class PauseDataObject : public ZQS::OM::TaggedObject {
 public:
  explicit PauseDataObject(PARAM* object) : object_(object) {}
  ~PauseDataObject() override;
  PauseDataObject(const PauseDataObject&) = delete;
  PauseDataObject& operator=(const PauseDataObject&) = delete;

  // The operation whose path was generated.
  PARAM* GetObject() const { return object_; }
  bool GetPauseAfterEachPath() const { return pause_; }
  bool GetRefreshBeforeEachPath() const { return refresh_; }
  bool GetAcceptPath() const { return accept_; }
  bool GetContinue() const { return continue_; }
  int GetIntField() const { return int_field_; }
  void SetPauseAfterEachPath(bool value) { set(pause_, value); }
  void SetRefreshBeforeEachPath(bool value) { set(refresh_, value); }
  void SetAcceptPath(bool value) { set(accept_, value); }
  void SetContinue(bool value) { set(continue_, value); }
  void SetIntField(int value);

 private:
  void set(bool& field, bool value);
  PARAM* object_;
  bool pause_ = false;
  bool refresh_ = false;
  bool accept_ = true;
  bool continue_ = true;
  int int_field_ = 0;
};

class PauseDataObjectFactory {
 public:
  // A new data object for the operation; the caller deletes it.
  static PauseDataObject* Create(PARAM* object);
};

}  // namespace ZQS::Cam
