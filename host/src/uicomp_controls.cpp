/*
 * Registers the two control classes with the object model during static initialisation, giving
 * each its base class name, a function that constructs it in place and its size.
 */
#include "host/uicomp_controls.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// Known to the object model before any library loads.
const bool kUicompControlsRegistered = [] {
  OM_register_host_class(OM_CLASS_UICOMP_TREE_CONTROL, "ZQS::UICOMP_tree_control", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::UICOMP_tree_control>, size_of_class<ZQS::UICOMP_tree_control>);
  OM_register_host_class(OM_CLASS_UICOMP_BUTTON, "ZQS::UICOMP_button", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::UICOMP_button>, size_of_class<ZQS::UICOMP_button>);
  return true;
}();

}  // namespace
