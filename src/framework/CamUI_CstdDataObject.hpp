// The data objects of builder dialogs: CstdDataObject carries what a builder
// dialog needs (edited object or builder, item list, title, cue, help
// context, interface class name, custom data, flags the dialog and its
// runner exchange). Created only through their factories; setters log the
// object for undo once per step before they change it.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/object_ids.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

class CstdDataObject : public ZQS::OM::MethodicObject {
 public:
  enum DialogType : int { DIALOG_TYPE_DEFAULT = 0, DIALOG_TYPE_OBJECT = 1 };
  enum UnloadFromBuilderStatus : int { UNLOAD_STATUS_DEFAULT = 0 };

  static int ThisClassId;
  static ZQS::OM::AttributeId m_paramObjectAttId, m_builderObjectAttId, m_itemListAttId, m_dialogTitleAttId,
      m_dialogCueAttId, m_helpContextAttId, m_rebuildDialogAttId, m_activeTabPageAttId,
      m_convertDialogTitleAttId, m_uiClassNameAttId, m_commitBuilderOnApplyAttId, m_inPreviewModeAttId,
      m_userExitPendingAttId, m_undoEnabledAttId, m_unloadFromBuilderDestroyAttId, m_customDataAttId,
      m_dialogTypeAttId, m_freeCustomDataFnAttId;

  ~CstdDataObject() override = default;
  void cascade_destroy() override;

  PARAM* GetParamObject() const;
  ZQS::CamBuilder::CamBuilder* GetBuilderObject() const;
  virtual CAM_items_list_s* GetItemList();
  const char* GetDialogTitle() const;
  void SetDialogTitle(const char* title);
  const char* GetDialogCue() const;
  void SetDialogCue(const char* cue);
  const char* GetHelpContext() const;
  void SetHelpContext(const char* context);
  bool IsRebuildDialog() const;
  void SetRebuildDialog(bool on);
  int GetActiveTabPage() const;
  void SetActiveTabPage(int page);
  bool CanConvertDialogTitle() const;
  void SetConvertDialogTitle(bool on);
  const char* GetUiClassName() const;
  void SetUiClassName(const char* name);
  bool CanCommitBuilderOnApply() const;
  void SetCommitBuilderOnApply(bool on);
  bool IsInPreviewMode() const;
  void SetInPreviewMode(bool on);
  bool IsUserExitPending() const;
  void SetUserExitPending(bool on);
  bool IsUndoEnabled() const;
  void SetUndoEnabled(bool on);
  UnloadFromBuilderStatus GetUnloadStatus() const;
  void SetUnloadStatus(UnloadFromBuilderStatus status);
  void* GetCustomData() const;
  void SetCustomData(void* data);
  DialogType GetDialogType() const;
  void SetDialogType(DialogType type);
  ZQS::OM::OM_function_s GetFreeCustomDataFn() const;
  void SetFreeCustomDataFn(ZQS::OM::OM_function_s function);

  void InitCreate(PARAM* param);
  void InitCreate(PARAM* param, CAM_items_list_s* items);
  void InitCreate(ZQS::CamBuilder::CamBuilder* builder);

 protected:
  // Logs the object for undo unless it is already logged in this step.
  void LogForUndo();
  void implement_destroy();
};

class CstdDataObjectFactory {
 public:
  static CstdDataObject* Create(PARAM* param);
  static CstdDataObject* Create(PARAM* param, CAM_items_list_s* items);
  static CstdDataObject* Create(ZQS::CamBuilder::CamBuilder* builder);
};

}  // namespace ZQS::CamUI
