// Base classes of the host's tree-list, navigator and interop frameworks, as
// far as object-model classes of a loaded library derive from them: the
// object model knows them by name, so a library class names its base and the
// object model resolves it. Their behaviour belongs to the frameworks, and
// each framework registers its own (the tree list and the interop layer stand
// below the navigators).
#pragma once

#include "host/interop.hpp"
#include "host/nav/column.hpp"
#include "host/nav/module_root.hpp"
#include "host/nav/navigator.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/tree_app.hpp"

// Host class ids of the framework bases.
constexpr int OM_CLASS_NAV_NAVIGATOR_DIALOG = 132;
constexpr int OM_CLASS_NAV_NAVIGATOR_ITEM = 133;
constexpr int OM_CLASS_NAV_NAVIGATOR_VIEW = 134;
constexpr int OM_CLASS_NAV_NAVIGATOR_COLUMN = 135;
constexpr int OM_CLASS_NAV_COLUMN = 136;
constexpr int OM_CLASS_NAV_NAVIGATOR = 141;
constexpr int OM_CLASS_NAV_MODULE_ROOT = 280;
constexpr int OM_CLASS_NAV_COMMAND = 281;
constexpr int OM_CLASS_NAV_FREEZE_COLUMNS = 282;
constexpr int OM_CLASS_NAV_UNFREEZE_COLUMNS = 283;
constexpr int OM_CLASS_NAV_FILTER = 284;
constexpr int OM_CLASS_NAV_GROUP_LEVEL = 285;

namespace ZQS {

// ZQTL_tree_list_application and ZQTL_node (and their class ids):
// host/toolkit/tree_app.hpp; NAV_column: host/nav/column.hpp;
// INTEROP_option_handler: host/interop.hpp.

// Nav::Navigator, NavigatorDialog, NavigatorView, NavigatorItem,
// NavigatorColumn: host/nav/navigator.hpp.

}  // namespace ZQS
