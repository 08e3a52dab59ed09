// The machining-feature navigator: the tree-list application that shows the
// machining features of the user's root part in its views, keeps the main
// menubar's navigator buttons in step with its selection, answers its
// context menu and offers the feature operations of the host's menus.
//
// The host makes it through MfNavAppFactory::Create(module root); everyone
// else reaches it through UI_CAM_ask_MFN(). What the operation navigator's
// commands ask of it: Update after objects were deleted or generated, the
// view at position 1 refreshed after the create dialogs, and its details
// panel cleared before objects go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/nav/module_root.hpp"
#include "host/nav/navigator.hpp"
#include "platform/guards.hpp"

struct NAV_preview_s;
struct CMEM_pool_s;
struct SETUP;
struct UI_MFM_data_t;
struct UI_MFM_filter_setting_t;

namespace ZQS::CamUI {

class MfNavColumn;
class MfNavRegistryFilter;

// A view of the feature navigator (the navigator framework's view).
using MfNavView = Nav::NavigatorView;

// The index of a view in creation order.
enum UI_MFNAV_view_t : int {
  UI_MFNAV_FEATURE_VIEW = 0,   // "Features"
  UI_MFNAV_GROUP_VIEW = 1,     // "Groups"
  UI_MFNAV_ASSEMBLY_VIEW = 2,  // the CAM assembly view
};

// The details panel below the navigator's lists ("MFN_DP"): the attributes
// the selected features share ("Feature Details", edited in place as
// overrides), one selected PMI's details ("PMI Details") or a parameter
// object's parameters ("Param Details"); the navigator makes one of them
// active by name on every selection change (CamUI_MfNavDetails.cpp).
class MfNavDetailsPanel : public Nav::NavigatorDialog {
 public:
  static int ThisClassId;
  static OM::AttributeId m_featureTypeAttId, m_attrsAttId, m_bHideUndefinedAtributesAttId;
  using Nav::NavigatorDialog::InitCreate;
  // The dialog's own InitCreate (the panel gets its window), then rows of
  // undefined attributes hidden.
  virtual void InitCreate(DLG_cb_data_s* cb, int flags);
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  // The menu is a static table: nothing to free.
  void FreeMenu(TL_menu_entry_s* menu) override { (void)menu; }
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int id, void* data) override;
  const char* ShortName() override;
  const char* LongName() override;
  const char* Identifier() override;
  void CreateViews() override;
  // Nothing when the panel has no tree; else stops the tree redrawing and
  // empties the panel.
  virtual void Clear();
  // Writes every edited row to every selected feature.
  virtual void ApplyData();
  // The attribute list in a new array of persistent memory (the caller
  // frees it with SM_free; null for none); answers its length.
  virtual int GetAttrData(MfNavColumn*** attrs);
  // Replaces the attribute list (deleting the entries held before when
  // `delete_old`).
  virtual void SetAttrData(MfNavColumn** attrs, int count, bool delete_old);

  std::string GetFeatureType() const;
  void SetFeatureType(const std::string& type);
  bool GetHideUndefinedAttributes() const;
  void SetHideUndefinedAttributes(bool hide);
  void cascade_destroy() override;

 private:
  std::string long_name_;
};
struct MfNavDetailsPanelFactory {
  static MfNavDetailsPanel* Create(DLG_cb_data_s* cb, int flags);
};

class MfNavApp : public Nav::Navigator, public UI::IObserver {
 public:
  static int ThisClassId;
  static OM::AttributeId m_dialogDataAttId, m_currentViewAttId, m_detailsPanelAttId, m_previewDlgAttId,
      m_da1OpenAttId, m_currentFilterAttId, m_memPoolAttId, m_bShowPMIAttId, m_setupAttId,
      m_bShowFeatureDirectionAttId;

  // Life cycle: InitCreate (by the factory), Initialize, CreateViews (by the
  // framework), Close; a later Initialize starts the navigator again.
  using Nav::Navigator::InitCreate;
  void InitCreate(Nav::NavigatorModuleRoot* root) override;
  bool Initialize() override;
  void CreateViews() override;
  void Close() override;
  void Refresh() override;
  // The framework's update, then the state images of the items, then the
  // selection is put back.
  void Update() override;
  void ClearAllViews() override;
  void OnUpdateEnd() override;
  void cascade_destroy() override;

  const char* ShortName() override;
  const char* LongName() override;
  const char* Identifier() override;

  // Views in creation order; a position past them raises the object
  // model's index error.
  Nav::NavigatorView* GetView(int position) const;
  void SetCurrentView(UI_MFNAV_view_t view);
  UI_MFNAV_view_t GetCurrentView();
  // The view's columns in a new array of persistent memory (the caller
  // frees it with SM_free; null for none); answers their number. The
  // columns are the view's own (navigator columns), not details-panel entries.
  int GetColumnData(NAV_column*** columns, UI_MFNAV_view_t view);

  // Menubar sensitivity for the selection of the active view.
  virtual void HideByType(UI_MFNAV_view_t view);
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void FreeMenu(TL_menu_entry_s* menu) override;
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int id, void* item_object) override;
  bool OnNotify(int code, void* data) override;

  void OnSelectionChanging() override;
  void OnSelectionChanged() override;
  bool IsPrivateSelection(const OM::TaggedObject* object) override;
  bool OnPSCMFilter(unsigned tag) override;
  void OnObjectCreated(OM::Object* object) override;
  void OnObjectDeleted(OM::Object* object) override;
  // What the module root tells the navigator as its observer.
  void OnObjectCreated(OM::TaggedObject* object) override { OnObjectCreated(static_cast<OM::Object*>(object)); }
  void OnObjectDeleted(OM::TaggedObject* object) override { OnObjectDeleted(static_cast<OM::Object*>(object)); }

  // Filters: each gets its toggle command, named as the filter.
  void AddFilter(Nav::NavigatorFilter* filter) override;
  void RemoveFilter(Nav::NavigatorFilter* filter) override;
  // Loads the saved filters of the registry and the part, the registry
  // filters taking their "Geometry" criteria from the part.
  void LoadRuntimeFilters();
  // A new saved filter of the registry (or the part) with a copy of the
  // settings, added; null when no record can be made.
  MfNavRegistryFilter* AddRegistryFilter(const std::string& name, const std::vector<UI_MFM_filter_setting_t>& settings);
  MfNavRegistryFilter* AddPartFilter(const std::string& name, const std::vector<UI_MFM_filter_setting_t>& settings);
  // The runtime filters take the records stored in the part and the registry
  // now; the record's part filters are emptied.
  void UpdateRuntimeFilters();

  // Feature operations of the host's menus.
  virtual void DisplayInformation();
  virtual void CreateProcess();
  virtual void ShowValidFeatureGroups();
  virtual void CreateGeometryGroups();
  virtual void TagFeatures();
  // Start (true) or end events of the active view's selected features in
  // the feature group of the first selected row's parent row (the list of
  // the group's operations); true when the user accepted.
  virtual bool EditUserDefinedEvents(bool start);
  virtual void ClearPreview(DLG_cb_data_s* cb);
  // Writes the selected features to an XML file the user names ("Export
  // Machining Feature"); nothing without a user root part or on Cancel.
  virtual void OnExportFeatures();

  // Attributes.
  UI_MFM_data_t* GetDialogData() const;
  void SetDialogData(UI_MFM_data_t* data);
  MfNavDetailsPanel* GetDetailsPanel() const;
  void SetDetailsPanel(MfNavDetailsPanel* panel);
  NAV_preview_s* GetPreviewDlg() const;
  void SetPreviewDlg(NAV_preview_s* box);
  MfNavRegistryFilter* GetRuntimeFilter() const;
  CMEM_pool_s* GetMemoryPool() const;
  void SetMemoryPool(CMEM_pool_s* pool);
  SETUP* GetSetup() const;
  void SetSetup(SETUP* setup);
  bool IsDA1Open() const;
  void SetDA1Open(bool open);
  bool GetShowPMI() const;
  void SetShowPMI(bool show);
  bool GetShowFeatureDirection() const;
  // Stores the flag and shows or hides the features' direction vectors.
  void SetShowFeatureDirection(bool show);
  void SetShowFeatureDirectionImpl(bool show);

 private:
  // The working indicator from a selection's change starting to its end.
  platform::HeldGuard<platform::WorkingIndicatorOn> selection_working_;

  void logged();
  void addCommands();
  void addMcsFilters(bool observe);
  void removeMcsFilters();
  void reselect();
};

class MfNavAppFactory {
 public:
  static MfNavApp* Create(Nav::NavigatorModuleRoot* root);
};

}  // namespace ZQS::CamUI

// The navigator's client of the host's selection service: registered while
// the navigator takes part in the selection, dropped around builder dialogs.
void UI_MFNAV_pscm_register();
void UI_MFNAV_pscm_deregister();

// The CAM features library's call for features it changed: a count and as
// many tags. The navigator is told of each feature (changed, kind 0) and
// selects them all; null data, a negative count or no navigator do nothing.
struct FTR_update_navigator_data_s {
  int count = 0;
  const std::uint32_t* tags = nullptr;
};
void FTR_update_navigator(int reason, const void* data, void* client);

