// Interface components that a builder dialog hands to the libraries it
// drives: a tree control and push buttons, objects of the object model
// that the libraries keep references to. Opaque to the libraries.
#pragma once

#include <functional>
#include <vector>

#include "host/om/object_model.hpp"

// Host class ids of the components.
constexpr int OM_CLASS_UICOMP_TREE_CONTROL = 356;
constexpr int OM_CLASS_UICOMP_BUTTON = 357;

namespace ZQS {

// What a component raises to its owner: the events in the order raised
// and the owner's handler, which runs for each.
class UICOMP_events {
 public:
  using Handler = std::function<void(int event)>;
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  const std::vector<int>& Raised() const { return raised_; }
  void ClearRaised() { raised_.clear(); }
  void Raise(int event) {
    raised_.push_back(event);
    if (handler_) handler_(event);
  }

 private:
  Handler handler_;
  std::vector<int> raised_;
};

class UICOMP_tree_control : public OM::MethodicObject, public UICOMP_events {};
class UICOMP_button : public OM::MethodicObject, public UICOMP_events {};

// The activation event of a component: a button pressed, a tree control's
// selection changed.
constexpr int UICOMP_EVENT_ACTIVATE = 2;

}  // namespace ZQS
