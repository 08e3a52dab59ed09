// Base classes of the host's tree-list, navigator and interop frameworks, as
// far as object-model classes of a loaded library derive from them: the
// object model knows them by name, so a library class names its base and the
// object model resolves it. Their behaviour belongs to the frameworks.
#pragma once

#include "host/om/object_model.hpp"

// Host class ids of the framework bases.
constexpr int OM_CLASS_ZQTL_TREE_LIST_APPLICATION = 130;
constexpr int OM_CLASS_ZQTL_NODE = 131;
constexpr int OM_CLASS_NAV_NAVIGATOR_DIALOG = 132;
constexpr int OM_CLASS_NAV_NAVIGATOR_ITEM = 133;
constexpr int OM_CLASS_NAV_NAVIGATOR_VIEW = 134;
constexpr int OM_CLASS_NAV_NAVIGATOR_COLUMN = 135;
constexpr int OM_CLASS_NAV_COLUMN = 136;
constexpr int OM_CLASS_INTEROP_OPTION_HANDLER = 137;

namespace ZQS {

class ZQTL_tree_list_application : public OM::MethodicObject {};
class ZQTL_node : public OM::MethodicObject {};
class NAV_column : public OM::MethodicObject {};
class INTEROP_option_handler : public OM::MethodicObject {};

namespace Nav {
class NavigatorDialog : public OM::MethodicObject {};
class NavigatorItem : public OM::MethodicObject {};
class NavigatorView : public OM::MethodicObject {};
class NavigatorColumn : public OM::MethodicObject {};
}  // namespace Nav

}  // namespace ZQS
