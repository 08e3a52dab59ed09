#include "host/partnav.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// Known to the object model before any library loads.
const bool kPartnavRegistered = [] {
  OM_register_host_class(OM_CLASS_PARTNAV_RULES, "ZQS::PARTNAV_rules", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PARTNAV_rules>, size_of_class<ZQS::PARTNAV_rules>);
  OM_register_host_class(OM_CLASS_PARTNAV_NODE, "ZQS::PARTNAV_node", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PARTNAV_node>, size_of_class<ZQS::PARTNAV_node>);
  OM_register_host_class(OM_CLASS_PARTNAV_ROOT_NODE, "ZQS::PARTNAV_root_node", "ZQS::PARTNAV_node",
                         create_in_place<ZQS::PARTNAV_root_node>, size_of_class<ZQS::PARTNAV_root_node>);
  OM_register_host_class(OM_CLASS_PN_ROOT_OBJECT, "ZQS::PN_root_object", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PN_root_object>, size_of_class<ZQS::PN_root_object>);
  return true;
}();

}  // namespace
