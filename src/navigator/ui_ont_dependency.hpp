// The dependency panel beside the navigator: a tree list that shows the
// object last selected in the navigator as its root, with a "Children" and a
// "Parents" folder, and lets the user follow the chain by expanding nodes.
// Its nodes edit, generate, replay, list and show the properties of their
// objects; the root offers the navigator row's own menu.
#pragma once

#include <cstddef>

#include "host/cam/param_fwd.hpp"
#include "host/om/framework_classes.hpp"

struct DLG_cb_data_s;

namespace ZQS {

class UI_ONT_app;
class UI_ONT_item;
class UI_ONT_dependency_item;

// Kinds of the panel's nodes.
enum UI_ONT_dependency_kind_t : int {
  UI_ONT_DEP_PARENTS = 0,   // the "Parents" folder
  UI_ONT_DEP_CHILDREN = 1,  // the "Children" folder
  UI_ONT_DEP_PROGRAM = 2,   // program parent (of an operation or a program group)
  UI_ONT_DEP_TOOL = 3,      // tool or machine-tool parent
  UI_ONT_DEP_GEOMETRY = 4,
  UI_ONT_DEP_METHOD = 5,
  UI_ONT_DEP_ROOT = 6,     // the selected object itself
  UI_ONT_DEP_FURTHER = 7,  // added by expanding a node
};

// Commands of the panel's background menu and the node menu's entries.
enum UI_ONT_dependency_command_t : int {
  UI_ONT_DEP_EXPORT_BROWSER = 12001,
  UI_ONT_DEP_EXPORT_SPREADSHEET = 12002,
  UI_ONT_DEP_EDIT = 200,
  UI_ONT_DEP_INFORMATION = 202,
  UI_ONT_DEP_GENERATE = 300,
  UI_ONT_DEP_REPLAY = 301,
  UI_ONT_DEP_PROPERTIES = 902,
};

// Room of a node label, the terminator included.
inline constexpr std::size_t UI_ONT_kDependencyLabelSize = 60;

class UI_ONT_dependency_panel : public ZQTL_tree_list_application {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId treeAttId, applicationAttId, detailed_viewAttId, dialog_existsAttId;

  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  // 12001 and 12002 export; any other command is an internal error.
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int command, void* data) override;
  void FreeMenu(TL_menu_entry_s* menu) override;  // the menu is a static table
  const char* ShortName() override;
  const char* LongName() override;
  const char* Identifier() override;

  virtual void SetTree(TL_tree_list* list);
  virtual TL_tree_list* AskTree();
  // Takes the list of the panel's dialog: one "Name" column, the panel as
  // the list's application and macro handler; the dialog is handed over once.
  virtual void AddDialog(TL_tree_list* list, DLG_cb_data_s* cb);
  // Shows the object (null: nothing) unless it is shown already.
  virtual void PopulateTree(PARAM* object);
  virtual void Clear();
  // A node for the object under the parent node (null: none for a null object).
  virtual UI_ONT_dependency_item* CreateNode(PARAM* object, UI_ONT_dependency_item* parent, int kind);
  // Switches the detailed view and shows the same object again.
  virtual void SetDetailedView(bool detailed);
  virtual bool AskDetailedView();
  // In the detailed view: expands one more level of both folders.
  virtual void ExpandNext();

  UI_ONT_app* AskApplication();
  void SetApplication(UI_ONT_app* app);

 protected:
  friend class UI_ONT_dependency_panelFactory;
  void init_create(UI_ONT_app* app);

 private:
  void Log();
};

class UI_ONT_dependency_panelFactory {
 public:
  static UI_ONT_dependency_panel* create(UI_ONT_app* app);
};

class UI_ONT_dependency_item : public ZQTL_node {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, param_objAttId, applicationAttId, tl_itemAttId, panelAttId, typeAttId;

  void cascade_destroy() override;

  bool ItemHasChildren() override;  // false: the row's button is set on insertion
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) override;
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* row) override;
  void OnExpand(TL_tree_list* list, TL_item_s* row) override;
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  void OnDefaultAction(TL_tree_list* list, TL_cell_t* cell) override;
  int GetIcon(TL_tree_list* list, const char* name) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_item_s* row, int command, void* data) override;
  char* GetStateIconName(int state) override;

  virtual void SetParamObj(PARAM* object);
  virtual PARAM* AskParamObj();
  virtual void SetApplication(UI_ONT_app* app);
  virtual UI_ONT_app* AskApplication();
  virtual void SetTLItem(TL_item_s* row);
  virtual TL_item_s* AskTLItem();
  virtual bool IsFolderNode();
  // Shows the object's current label in the node's form (view roots "%s (Root)", cut to the label size).
  virtual void UpdateNode();

  const char* AskName();
  int AskKind();
  UI_ONT_dependency_panel* AskPanel();

 protected:
  friend class UI_ONT_dependency_itemFactory;
  void init_create(const char* name, int kind, PARAM* object, UI_ONT_dependency_panel* panel);

 private:
  void Log();
  // The navigator row of the root: the last selected item of the visible
  // view with its list and row; false when there is none.
  bool NavigatorRow(UI_ONT_item** item, TL_tree_list** list, TL_item_s** row);
};

class UI_ONT_dependency_itemFactory {
 public:
  static UI_ONT_dependency_item* create(const char* name, int kind, PARAM* object, UI_ONT_dependency_panel* panel);
};

}  // namespace ZQS

using PARAM = ZQS::PARAM;

// The node label of an object, cut to fit UI_ONT_kDependencyLabelSize - 1
// characters: the view roots "%s (Root)", the unused-items groups "Unused
// Items" in the form of their view, any other object its name.
void UI_ONT__dependency_node_label(PARAM* object, char label[ZQS::UI_ONT_kDependencyLabelSize]);
// A node made with the factory as the last child of the parent's row (the
// top without parent), of the panel's application.
ZQS::UI_ONT_dependency_item* UI_ONT__dependency_add_node(ZQS::UI_ONT_dependency_panel* panel,
                                                         ZQS::UI_ONT_dependency_item* parent, const char* label,
                                                         int kind, PARAM* object);
// A further node under `node` for each child of the object, in order.
void UI_ONT__dependency_add_children(ZQS::UI_ONT_dependency_panel* panel, ZQS::UI_ONT_dependency_item* node,
                                     PARAM* object);
