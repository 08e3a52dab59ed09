// Base classes of the host's tree-list, navigator and interop frameworks, as
// far as object-model classes of a loaded library derive from them: the
// object model knows them by name, so a library class names its base and the
// object model resolves it. Their behaviour belongs to the frameworks.
#pragma once

#include "host/nav/column.hpp"
#include "host/nav/navigator.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/tree_app.hpp"

// Host class ids of the framework bases.
constexpr int OM_CLASS_ZQTL_TREE_LIST_APPLICATION = 130;
constexpr int OM_CLASS_ZQTL_NODE = 131;
constexpr int OM_CLASS_NAV_NAVIGATOR_DIALOG = 132;
constexpr int OM_CLASS_NAV_NAVIGATOR_ITEM = 133;
constexpr int OM_CLASS_NAV_NAVIGATOR_VIEW = 134;
constexpr int OM_CLASS_NAV_NAVIGATOR_COLUMN = 135;
constexpr int OM_CLASS_NAV_COLUMN = 136;
constexpr int OM_CLASS_INTEROP_OPTION_HANDLER = 137;
constexpr int OM_CLASS_TL_TREE_LIST_APPLICATION = 138;
constexpr int OM_CLASS_TL_TREE_LIST_ITEM = 139;
constexpr int OM_CLASS_NAV_NAVIGATOR = 141;

namespace ZQS {

// ZQTL_tree_list_application and ZQTL_node: host/toolkit/tree_app.hpp;
// NAV_column: host/nav/column.hpp.
class INTEROP_option_handler : public OM::MethodicObject {};

// Nav::Navigator, NavigatorDialog, NavigatorView, NavigatorItem,
// NavigatorColumn: host/nav/navigator.hpp.

}  // namespace ZQS
