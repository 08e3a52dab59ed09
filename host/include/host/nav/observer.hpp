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
  virtual void OnObjectDeleted(OM::TaggedObject* object) { (void)object; }
};

}  // namespace ZQS::UI
