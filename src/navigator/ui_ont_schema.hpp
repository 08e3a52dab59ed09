// The object-model classes of the operation navigator (schema module
// ZQS::UI_ONT): the application, its row item, the dependency panel and its
// items, the inheritance panel and its items, the parameter-details view and
// its three columns. Each class has its class id and one attribute
// identifier per attribute, filled when the library registers the module at
// load; objects are made by the object factory with the class id.
#pragma once

#include <cstdint>

#include "host/om/framework_classes.hpp"
#include "host/om/object_model.hpp"

namespace ZQS {

class UI_ONT_app : public ZQTL_tree_list_application {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId callback_functionAttId, last_selected_itemAttId, tree_managerAttId, tree_pointersAttId,
      ui_ont_pointerAttId, dialog_dataAttId, mem_poolAttId, temp_selected_pointerAttId, temp_expanded_pointerAttId,
      temp_ring_pointerAttId, callback_client_dataAttId, active_dialog_dataAttId, callback_structAttId,
      beginFileOpCBAttId, endFileOpCBAttId, closePartCBAttId, journalEndCBAttId, columnsAttId, dependency_windowAttId,
      inheritance_windowAttId, m_nonOperationsSelectedAttId, m_registeredToolDisplayListAttId, startSaveAsCBAttId,
      m_frozenColumnsAttId, refresh_treeAttId, visible_treeAttId, column_idsAttId, callback_reasonAttId,
      callback_indexAttId, filter_oper_typeAttId, filter_edit_typeAttId, filter_domain_typeAttId, m_nPSCMClientIDAttId,
      m_partUsedForTreeAttId, filter_name_strAttId, filter_tool_strAttId, filter_rel_strAttId, needs_refreshAttId,
      column_availabilityAttId, is_initializedAttId, callback_activeAttId, menu_entry_sensAttId, filter_by_nameAttId,
      filter_by_toolAttId, filter_by_relAttId, filter_is_activeAttId, isDA2openAttId, populate_secondary_windowsAttId,
      m_doSelectionInAllViewsAttId, m_doSelectionsVisibleInViewAttId, m_suppressMenuUpdateAttId;

  // Setters generated with the schema.
  // Sets the length of the list of registered tool displays.
  void SetNumberOfRegisteredToolDisplayObj(int count);
  // The part whose objects the trees show, held as a referenced object.
  void SetPartUsedForTree(std::uint32_t part);
  // Sets entry `index` of the registered tool displays; an index equal to the
  // length appends, a larger one raises the index error and changes nothing.
  template <class Display>
  void SetRegisteredToolDisplayObj(int index, Display* display) {
    SetRegisteredToolDisplayObject(index, display);
  }

 private:
  void SetRegisteredToolDisplayObject(int index, ZQS::OM::Object* display);
};

class UI_ONT_item : public ZQTL_node {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, param_objAttId, applicationAttId, tl_itemAttId,
      m_temporarySuppressDisplayAttId;
};

class UI_ONT_dependency_panel : public ZQTL_tree_list_application {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId treeAttId, applicationAttId, detailed_viewAttId, dialog_existsAttId;
};

class UI_ONT_dependency_item : public ZQTL_node {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, param_objAttId, applicationAttId, tl_itemAttId, panelAttId, typeAttId;
};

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
