// The row object of the operation navigator: one per CAM object shown in a
// view. The row owns its item: removing the row deletes the item.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/framework_classes.hpp"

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
  int GetIcon(TL_tree_list* list, const char* name) override;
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
};

class UI_ONT_itemFactory {
 public:
  // A new item with the name (the object's first-column text).
  static UI_ONT_item* create(const char* name);
};

}  // namespace ZQS
