#include "host/cam/pause_data.hpp"

#include "host/cam/undo.hpp"
#include "host/context.hpp"

namespace ZQS::Cam {

// The undo log forgets the writes of an object that goes away.
PauseDataObject::~PauseDataObject() {
  if (host::has_context()) UNDO_forget_owner(this);
}

void PauseDataObject::set(bool& field, bool value) {
  if (host::has_context()) UNDO_log_action(this, [&field, old = field] { field = old; });
  field = value;
}

void PauseDataObject::SetIntField(int value) {
  if (host::has_context()) UNDO_log_action(this, [this, old = int_field_] { int_field_ = old; });
  int_field_ = value;
}

PauseDataObject* PauseDataObjectFactory::Create(PARAM* object) { return new PauseDataObject(object); }

}  // namespace ZQS::Cam
