// The navigator's details panel ("Operation Navigator - Details"): one row
// per inheritable parameter of the last selected object, in a view of three
// columns (Parameter, Inherited From, Value), with a check box per row that
// shows whether the value is inherited. In the host's checking mode the user
// toggles boxes and edits values; OK writes them back, each value evaluated
// as an expression of its type. The view and its columns also serve other
// navigators, whose rows are read-only.
#pragma once

#include <string>
#include <vector>

#include "host/om/framework_classes.hpp"

namespace ZQS {

class PARAM;
class UI_ONT_inheritance_item;

// Check-box states of a row (its state image).
constexpr int UI_ONT_kBoxOwnValue = 1;        // "checkbox_unchecked"
constexpr int UI_ONT_kBoxInherited = 2;       // "checkbox_redcheck": may be toggled
constexpr int UI_ONT_kBoxInheritedFixed = 3;  // "checkbox_dimcheck"

// Menu commands of the panel's empty area.
constexpr int UI_ONT_kExportToBrowser = 12001;
constexpr int UI_ONT_kExportToSpreadsheet = 12002;

class UI_ONT_inheritance_panel : public Nav::NavigatorDialog {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId okIndexAttId, dialog_existsAttId, ok_availableAttId;

  void InitCreate(MT_dialog_s* dialog, int flags) override;
  bool Initialize() override;
  void CreateViews() override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int command, void* data) override;
  void FreeMenu(TL_menu_entry_s*) override {}
  const char* ShortName() override { return "ONT_IP"; }
  const char* LongName() override;
  const char* Identifier() override { return "ONTIP"; }

  virtual void PopulateTree(PARAM* object);
  virtual void Clear();
  virtual void ApplyData();
  virtual void SetOkSensitivity(bool sensitive);
  virtual void SetOkAvailability(bool available);

  int AskOkIndex() const { return GetInt(okIndexAttId); }
  void SetOkIndex(int index);
  bool IsOkAvailable() const { return GetLogical(ok_availableAttId); }
  bool DialogExists() const { return GetLogical(dialog_existsAttId); }

 private:
  void Log();
  std::string long_name_;
};

class UI_ONT_inheritance_item : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, inherited_fromAttId, tl_itemAttId, panelAttId, string_valueAttId,
      new_string_valueAttId, typeAttId, indexAttId, checkedAttId;

  void init_create(const char* name, const char* inherited_from, int type, bool checked, int index, PARAM* object,
                   Nav::NavigatorView* view);

  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) override;
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* row) override;
  void OnStateChange(TL_tree_list* list, TL_item_s* row, unsigned old_state, unsigned new_state) override;
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  char* GetStateIconName(int state) override;

  virtual void SetStringValue(const char* text);
  virtual void ApplyData(int state, const char* text);
  virtual void SetParamObj(PARAM* object);
  virtual PARAM* AskParamObj();
  virtual void SetTLItem(TL_item_s* row);
  virtual TL_item_s* AskTLItem() const { return static_cast<TL_item_s*>(GetPointer(tl_itemAttId)); }

  const char* GetName() const { return GetString(nameAttId); }
  const char* GetInheritedFrom() const { return GetString(inherited_fromAttId); }
  int GetType() const { return GetInt(typeAttId); }
  int GetIndex() const { return GetInt(indexAttId); }
  bool IsChecked() const { return GetLogical(checkedAttId); }
  const char* GetStringValue() const { return GetString(string_valueAttId); }
  const char* GetNewStringValue() const { return GetString(new_string_valueAttId); }
  UI_ONT_inheritance_panel* AskPanel() const {
    return static_cast<UI_ONT_inheritance_panel*>(GetReferencedObject(panelAttId));
  }
  // The check-box state the row shows for its `checked` flag and type.
  int BoxState() const;

 private:
  void Log();
};

class UI_ONT_ParamDetailsView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::InitCreate;
  virtual void InitCreate(Nav::Navigator* navigator);
  void CreateColumns() override;
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  void AddItems(const std::vector<OM::Object*>& objects) override;
  void OnSelectItem(Nav::NavigatorItem* item, bool selected) override;
};

class UI_ONT_ParameterColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
  void SetColumnItemValue(Nav::NavigatorItem* item) override;
};

class UI_ONT_InheritedFromColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
  void SetColumnItemValue(Nav::NavigatorItem* item) override;
};

class UI_ONT_ValueColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
  void SetColumnItemValue(Nav::NavigatorItem* item) override;
};

// Factories: each makes the object of its class and initialises it.
struct UI_ONT_inheritance_panelFactory {
  static UI_ONT_inheritance_panel* Create(MT_dialog_s* dialog, int flags);
};
struct UI_ONT_ParamDetailsViewFactory {
  static UI_ONT_ParamDetailsView* Create(Nav::Navigator* navigator);
};
struct UI_ONT_ParameterColumnFactory {
  static UI_ONT_ParameterColumn* Create(Nav::NavigatorView* view);
};
struct UI_ONT_InheritedFromColumnFactory {
  static UI_ONT_InheritedFromColumn* Create(Nav::NavigatorView* view);
};
struct UI_ONT_ValueColumnFactory {
  static UI_ONT_ValueColumn* Create(Nav::NavigatorView* view);
};

// The rows of an object in the view (the panel's population and the view's
// AddItems): one per inheritable attribute that has an entry.
void UI_ONT_add_param_rows(PARAM* object, Nav::NavigatorView* view);

}  // namespace ZQS
