/*
 * Registers a fixed set of host classes with the object model during static initialisation. Each
 * table row pairs a class id and name with callbacks the object factory later uses to size an
 * object and build it.
 */
#include "host/om/framework_classes.hpp"

#include <new>

namespace {

using ZQS::OM::Object;

template <class T>
Object* create(void* memory) {
  // Allocates nothing: the caller supplies memory of at least size_of bytes and frees it.
  return ::new (memory) T();
}
template <class T>
std::size_t size_of() {
  return sizeof(T);
}

struct FrameworkClass {
  int id;
  const char* name;
  Object* (*create)(void*);
  std::size_t (*size)();
};

// Ids must be unique and below kFirstRegisteredClassId, and names not yet taken, or registration
// raises an error.
constexpr FrameworkClass kClasses[] = {
    {OM_CLASS_ZQTL_TREE_LIST_APPLICATION, "ZQS::ZQTL_tree_list_application", create<ZQS::ZQTL_tree_list_application>,
     size_of<ZQS::ZQTL_tree_list_application>},
    {OM_CLASS_ZQTL_NODE, "ZQS::ZQTL_node", create<ZQS::ZQTL_node>, size_of<ZQS::ZQTL_node>},
    {OM_CLASS_NAV_NAVIGATOR_DIALOG, "ZQS::Nav::NavigatorDialog", create<ZQS::Nav::NavigatorDialog>,
     size_of<ZQS::Nav::NavigatorDialog>},
    {OM_CLASS_NAV_NAVIGATOR_ITEM, "ZQS::Nav::NavigatorItem", create<ZQS::Nav::NavigatorItem>,
     size_of<ZQS::Nav::NavigatorItem>},
    {OM_CLASS_NAV_NAVIGATOR_VIEW, "ZQS::Nav::NavigatorView", create<ZQS::Nav::NavigatorView>,
     size_of<ZQS::Nav::NavigatorView>},
    {OM_CLASS_NAV_NAVIGATOR_COLUMN, "ZQS::Nav::NavigatorColumn", create<ZQS::Nav::NavigatorColumn>,
     size_of<ZQS::Nav::NavigatorColumn>},
    {OM_CLASS_NAV_COLUMN, "ZQS::NAV_column", create<ZQS::NAV_column>, size_of<ZQS::NAV_column>},
    {OM_CLASS_INTEROP_OPTION_HANDLER, "ZQS::INTEROP_option_handler", create<ZQS::INTEROP_option_handler>,
     size_of<ZQS::INTEROP_option_handler>},
};

// Known to the object model before any library loads.
const bool kRegistered = [] {
  // The registry's constructor adds this base on first use, so it exists before the first row is
  // registered.
  for (const auto& c : kClasses) OM_register_host_class(c.id, c.name, "ZQS::OM::MethodicObject", c.create, c.size);
  return true;
}();

}  // namespace
