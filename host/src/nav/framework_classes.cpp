/*
 * Registers the navigator classes with the object model during static initialisation. A constant
 * table joins a class's id and name to the name of its base, a function that creates the object in
 * given memory and one that answers its size. A lambda that initialises a constant hands the rows
 * over one by one. The table is constexpr, so it is ready before that lambda runs.
 */
#include "host/om/framework_classes.hpp"

#include <new>

namespace {

using ZQS::OM::Object;

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// The base goes by name and not by id, so a row can refer to a class that this table does not
// hold, such as ZQS::ZQTL_node.
struct FrameworkClass {
  int id;
  const char* name;
  const char* base;
  Object* (*create)(void*);
  std::size_t (*size)();
};

constexpr const char* kMethodic = "ZQS::OM::MethodicObject";

// The rows do not stand base first: NavigatorColumn comes before its base NAV_column. Within a
// row, create and size must name the same class, or the object would be built in memory of another
// class's size.
constexpr FrameworkClass kClasses[] = {
    {OM_CLASS_NAV_NAVIGATOR, "ZQS::Nav::Navigator", "ZQS::ZQTL_tree_list_application",
     create_in_place<ZQS::Nav::Navigator>, size_of_class<ZQS::Nav::Navigator>},
    {OM_CLASS_NAV_NAVIGATOR_DIALOG, "ZQS::Nav::NavigatorDialog", "ZQS::Nav::Navigator",
     create_in_place<ZQS::Nav::NavigatorDialog>, size_of_class<ZQS::Nav::NavigatorDialog>},
    {OM_CLASS_NAV_NAVIGATOR_ITEM, "ZQS::Nav::NavigatorItem", "ZQS::ZQTL_node", create_in_place<ZQS::Nav::NavigatorItem>,
     size_of_class<ZQS::Nav::NavigatorItem>},
    {OM_CLASS_NAV_NAVIGATOR_VIEW, "ZQS::Nav::NavigatorView", kMethodic, create_in_place<ZQS::Nav::NavigatorView>,
     size_of_class<ZQS::Nav::NavigatorView>},
    {OM_CLASS_NAV_NAVIGATOR_COLUMN, "ZQS::Nav::NavigatorColumn", "ZQS::NAV_column",
     create_in_place<ZQS::Nav::NavigatorColumn>, size_of_class<ZQS::Nav::NavigatorColumn>},
    {OM_CLASS_NAV_COLUMN, "ZQS::NAV_column", kMethodic, create_in_place<ZQS::NAV_column>,
     size_of_class<ZQS::NAV_column>},
    {OM_CLASS_NAV_MODULE_ROOT, "ZQS::Nav::NavigatorModuleRoot", kMethodic,
     create_in_place<ZQS::Nav::NavigatorModuleRoot>, size_of_class<ZQS::Nav::NavigatorModuleRoot>},
    {OM_CLASS_NAV_COMMAND, "ZQS::Nav::NavigatorCommand", kMethodic, create_in_place<ZQS::Nav::NavigatorCommand>,
     size_of_class<ZQS::Nav::NavigatorCommand>},
    {OM_CLASS_NAV_FREEZE_COLUMNS, "ZQS::Nav::FreezeColumns", "ZQS::Nav::NavigatorCommand",
     create_in_place<ZQS::Nav::FreezeColumns>, size_of_class<ZQS::Nav::FreezeColumns>},
    {OM_CLASS_NAV_UNFREEZE_COLUMNS, "ZQS::Nav::UnFreezeColumns", "ZQS::Nav::NavigatorCommand",
     create_in_place<ZQS::Nav::UnFreezeColumns>, size_of_class<ZQS::Nav::UnFreezeColumns>},
    {OM_CLASS_NAV_FILTER, "ZQS::Nav::NavigatorFilter", kMethodic, create_in_place<ZQS::Nav::NavigatorFilter>,
     size_of_class<ZQS::Nav::NavigatorFilter>},
    {OM_CLASS_NAV_GROUP_LEVEL, "ZQS::Nav::NavigatorGroupLevel", kMethodic,
     create_in_place<ZQS::Nav::NavigatorGroupLevel>, size_of_class<ZQS::Nav::NavigatorGroupLevel>},
};

// Known to the object model before any library loads (the tree list and the
// interop layer register their own bases).
const bool kFrameworkClassesRegistered = [] {
  // The constant exists for the sake of this loop; a class added to the table is registered with
  // no further change.
  for (const auto& c : kClasses) OM_register_host_class(c.id, c.name, c.base, c.create, c.size);
  return true;
}();

}  // namespace
