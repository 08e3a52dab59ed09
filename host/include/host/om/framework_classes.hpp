// Base classes of the host's tree-list, navigator and interop frameworks, as
// far as object-model classes of a loaded library derive from them: the
// object model knows them by name, so a library class names its base and the
// object model resolves it. Their behaviour belongs to the frameworks.
#pragma once

#include "host/nav/column.hpp"
#include "host/nav/module_root.hpp"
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
constexpr int OM_CLASS_NAV_MODULE_ROOT = 280;
constexpr int OM_CLASS_NAV_COMMAND = 281;
constexpr int OM_CLASS_NAV_FREEZE_COLUMNS = 282;
constexpr int OM_CLASS_NAV_UNFREEZE_COLUMNS = 283;
constexpr int OM_CLASS_NAV_FILTER = 284;
constexpr int OM_CLASS_NAV_GROUP_LEVEL = 285;

struct INTEROP;

namespace ZQS {

// ZQTL_tree_list_application and ZQTL_node: host/toolkit/tree_app.hpp;
// NAV_column: host/nav/column.hpp.
// An option handler of the interop layer (host/interop.hpp): made for the
// host's interop object, it is handed the start-up options once registered.
class INTEROP_option_handler : public OM::MethodicObject {
 public:
  // Reads the start-up options (AskInterop); the base reads none.
  virtual void process_options() {}
  INTEROP* AskInterop() const { return interop_; }

 protected:
  void SetInterop(INTEROP* interop) { interop_ = interop; }

 private:
  INTEROP* interop_ = nullptr;
};

// Nav::Navigator, NavigatorDialog, NavigatorView, NavigatorItem,
// NavigatorColumn: host/nav/navigator.hpp.

}  // namespace ZQS
