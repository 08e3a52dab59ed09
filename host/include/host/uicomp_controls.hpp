// Interface components that a builder dialog hands to the libraries it
// drives: a tree control and push buttons, objects of the object model
// that the libraries keep references to. Opaque to the libraries.
#pragma once

#include "host/om/object_model.hpp"

// Host class ids of the components.
constexpr int OM_CLASS_UICOMP_TREE_CONTROL = 356;
constexpr int OM_CLASS_UICOMP_BUTTON = 357;

namespace ZQS {

class UICOMP_tree_control : public OM::MethodicObject {};
class UICOMP_button : public OM::MethodicObject {};

}  // namespace ZQS
