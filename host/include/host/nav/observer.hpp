// Observers of the navigator framework: what a navigator or a view hears of
// the model's objects through its module root (host/nav/module_root.hpp).
#pragma once

#include <cstdint>

#include "host/om/object_model.hpp"

namespace ZQS::UI {

class IObserver {
 public:
  virtual ~IObserver() = default;
  virtual void OnObjectCreated(OM::TaggedObject* object) { (void)object; }
  virtual void OnObjectChanged(OM::TaggedObject* object) { (void)object; }
  // With what changed (flags of the notifier: 4 the display, 0x40000 the
  // geometry loaded, 0x80000 the object itself); by default the plain call.
  virtual void OnObjectChanged(OM::TaggedObject* object, unsigned flags) {
    (void)flags;
    OnObjectChanged(object);
  }
  virtual void OnObjectDeleted(OM::TaggedObject* object) { (void)object; }
};

}  // namespace ZQS::UI
