// The row object of the operation navigator: one per CAM object shown in a
// view. The row owns its item: removing the row deletes the item.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/framework_classes.hpp"

struct UI_ONT_s;

namespace ZQS {

class UI_ONT_app;

class UI_ONT_item : public ZQTL_node {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId nameAttId, param_objAttId, applicationAttId, tl_itemAttId,
      m_temporarySuppressDisplayAttId;

  void cascade_destroy() override;

  // Tree-list node operations.
  bool ItemHasChildren() override;
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) override;
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* row) override;
  void OnExpand(TL_tree_list* list, TL_item_s* row) override;
  // The tree list selected (deselected) the row: the navigator follows.
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  // Double click: the row alone is selected and the Edit entry runs.
  void OnDefaultAction(TL_tree_list* list, TL_cell_t* cell) override;
  int GetIcon(TL_tree_list* list, const char* name) override;
  // The item menu as the selection allows it (a static table: nothing to
  // free); none on column 4422.
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_item_s* row, int id, void* client_data) override;
  // 0 refuses the drag. Several selected rows are asked once each per drag
  // pass; the first ask decides for the whole pass.
  int IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) override;
  // Whether the selected objects of the visible view may move onto this
  // row's object (the paste test of the clipboard commands).
  int IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  // One row dropped here: the selection moves onto this row's object; when
  // nothing moved the dragged row is selected again.
  bool OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  // Only the name (column 0) is edited in place.
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  // TL_LABEL_EDIT_DONE (the object has the name, or it had it already), or
  // TL_LABEL_EDIT_REFUSED (the name is refused: the old one stays).
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  char* GetTooltipText(TL_tree_list* list, TL_cell_t* cell) override;
  char* GetStateIconName(int state) override;

  // Own operations.
  virtual void SetParamObj(PARAM* object);
  virtual PARAM* AskParamObj();
  virtual void SetApplication(UI_ONT_app* app);
  virtual UI_ONT_app* AskApplication();
  virtual void SetTLItem(TL_item_s* row);
  virtual TL_item_s* AskTLItem();
  // The row was expanded (true) or collapsed: a group keeps it in its own flag.
  virtual void ExpandStateChanged(bool expanded);

  bool IsTemporarySuppressDisplay();
  void SetTemporarySuppressDisplay(bool suppress);
  const char* AskName();

 protected:
  friend class UI_ONT_itemFactory;
  void init_create(const char* name);

 private:
  void implement_destroy();
  void Log();
  // The application's handle; null without application.
  UI_ONT_s* Handle();
};

class UI_ONT_itemFactory {
 public:
  // A new item with the name (the object's first-column text).
  static UI_ONT_item* create(const char* name);
};

}  // namespace ZQS
