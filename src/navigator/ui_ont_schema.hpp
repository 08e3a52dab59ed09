// The object-model classes of the operation navigator (schema module
// ZQS::UI_ONT): the application, its row item, the dependency panel and its
// items, the inheritance panel and its items, the parameter-details view and
// its three columns. Each class has its class id and one attribute
// identifier per attribute, filled when the library registers the module at
// load; objects are made by the object factory with the class id.
#pragma once

#include "host/om/framework_classes.hpp"
#include "host/om/object_model.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_item.hpp"

namespace ZQS {

class UI_ONT_inheritance_panel : public Nav::NavigatorDialog {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId okIndexAttId, dialog_existsAttId, ok_availableAttId;
};

class UI_ONT_inheritance_item : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, inherited_fromAttId, tl_itemAttId, panelAttId, string_valueAttId,
      new_string_valueAttId, typeAttId, indexAttId, checkedAttId;
};

class UI_ONT_ParamDetailsView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
};

class UI_ONT_ParameterColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
};

class UI_ONT_InheritedFromColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
};

class UI_ONT_ValueColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
};

}  // namespace ZQS
