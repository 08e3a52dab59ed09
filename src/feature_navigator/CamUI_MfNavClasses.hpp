// The object-model classes of the feature navigator besides the application
// (CamUI_MfNavApp.hpp): its module root, items, views, columns, filters,
// group levels, commands and the CAM assembly view, each made only by its
// factory. A class whose own behaviour is not built yet works as its
// framework base does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/toolkit/tree_menu.hpp"

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/ui_mfnav.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/features.hpp"
#include "host/nav/module_root.hpp"
#include "host/nav/navigator.hpp"

namespace ZQS::CamUI {

// Deletion routing shared by the classes that free something of their own:
// destroy goes to the class's cascade_destroy.
void MfNav_route_destroy(OM::Object* object);

// The feature navigator's module root: it registers its handlers on the
// host's part, assembly, file and undo events and turns them into
// notifications, refreshes, closes and re-initialisations of the navigator
// "MFN" (CamUI_MfNavModuleRoot.cpp).
class MfNavModuleRoot : public Nav::NavigatorModuleRoot {
 public:
  static int ThisClassId;
  virtual void InitCreate();
  void destroy() override { MfNav_route_destroy(this); }
  void cascade_destroy() override;
  int OnPreUndo(int mark, void* data) override;
  int OnPostUndo(int mark, void* data) override;

  // Host callbacks (reason, call data, client data = the module root).
  static void OnHideObjects(int reason, const void* data, void* client);
  static void OnStructureChange(int reason, const void* data, void* client);
  static void OnCreateComponent(int reason, const void* data, void* client);
  static void OnChangeComponent(int reason, const void* data, void* client);
  static void OnChangeComponentDisplayStatus(int reason, const void* data, void* client);
  static void OnReplaceComponent(int reason, const void* data, void* client);
  static void OnDeleteComponent(int reason, const void* data, void* client);
  static void OnSubstituteComponent(int reason, const void* data, void* client);
  static void OnAddComponent(int reason, const void* data, void* client);
  static void OnBeginFileOperation(int reason, const void* data, void* client);
  static void OnEndFileOperation(int reason, const void* data, void* client);
  static void OnPartFullyLoaded(int reason, const void* data, void* client);
};

// A row of a machining feature (or the feature view's root "Features").
class MfNavItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static OM::AttributeId m_fbmGeomAttId, m_ncfeatAttId;
  void InitCreate(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text) override;
  void InitCreate(OM::Object* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent) override;
  NCFEAT* GetNcfeat() const;
  void SetNcfeat(NCFEAT* feature);
  // The feature group (a feature geometry group of the setup) the row belongs to.
  PARAM* GetFbmGeom() const;
  void SetFbmGeom(PARAM* group);

  void SetObject(OM::Object* object) override;
  bool HasObject(const OM::Object* object) override;
  std::string GetItemIcon() override;
  int GetItemState() override;
  void OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned old_state, unsigned new_state) override;
  int IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) override;
  bool CanDropItem(Nav::NavigatorItem* item) override;
  bool DropItem(Nav::NavigatorItem* item) override;
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  char* GetTooltipText(TL_tree_list* list, TL_cell_t* cell) override;
  char* GetStateIconName(int state) override;
};
// A row of a part or a part occurrence.
class MfNavPartItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  std::string GetItemIcon() override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
};
// A row of a PMI below its feature.
class MfNavPMIItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  int IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) override;
};
// A row of a parameter object: an MCS, the geometry root, the unused items.
class MfNavParamItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  std::string GetItemIcon() override;
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  bool CanDropItem(Nav::NavigatorItem* item) override;
  bool DropItem(Nav::NavigatorItem* item) override;
};
// A row of a feature group, plain or a feature-process geometry.
class MfNavFeatureProcessItem : public MfNavParamItem {
 public:
  static int ThisClassId;
  char* GetTooltipText(TL_tree_list* list, TL_cell_t* cell) override;
  char* GetStateIconName(int state) override;
  bool CanDropItem(Nav::NavigatorItem* item) override;
  bool DropItem(Nav::NavigatorItem* item) override;
  // The state code of the row (15 to 18, or -1).
  virtual int GetProcessState();
};

// The view "Feature Details" of the details panel: one row per attribute
// the selected features share, in the order and visibility of the panel's
// attribute list.
class MfNavFeatureDetails : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::InitCreate;
  // Named "Feature Details"; adds the command "Hide Undefined Values" (12203).
  virtual void InitCreate(Nav::Navigator* navigator);
  // Writes the attribute list to the registry.
  void Save() override;
  void CreateColumns() override;
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  void AddItems(const std::vector<OM::Object*>& objects) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell) override;
  void HighlightObject(OM::Object* object, bool on) override;
  void OnInitialUpdate() override;

 private:
  // The attributes of the first feature that every other feature has with
  // the same name, type and current value (first feature's order).
  void GetCommonAttributes(const std::vector<OM::Object*>& features, std::vector<Cam::IAttribute*>& out);
};
// One row of "Feature Details": an attribute the selected features share.
class MfNavDetailsItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static OM::AttributeId m_featuresAttId, m_strEditValueAttId, m_currentValueAttId, m_originalValueAttId,
      m_attributeTypeAttId, m_valueChangedAttId, m_sameCurrentValueAttId, m_sameOriginalValueAttId;
  // The features a row refers to, by tag: the rows of one selection share
  // one list rather than each holding a copy of it (a large selection times
  // every shared attribute).
  using FeatureTags = std::shared_ptr<const std::vector<std::uint32_t>>;
  static FeatureTags TagsOf(const std::vector<OM::Object*>& features);

  using Nav::NavigatorItem::InitCreate;
  virtual void InitCreate(Nav::NavigatorView* view, const std::vector<OM::Object*>& features,
                          Cam::AttributeOverride* attribute);
  void InitCreate(Nav::NavigatorView* view, FeatureTags features, Cam::AttributeOverride* attribute);
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  void destroy() override { MfNav_route_destroy(this); }
  void cascade_destroy() override;

  // The attribute the row stands for (the first feature's).
  Cam::AttributeOverride* GetAttribute() const;
  int GetFeatureCount() const;
  NCFEAT* GetFeature(int index) const;
  std::string GetEditedValue() const;
  void SetEditedValue(const std::string& text);
  bool IsValueChanged() const;
  void SetValueChanged(bool changed);

 private:
  FeatureTags features_;
};
struct MfNavDetailsItemFactory {
  static MfNavDetailsItem* Create(Nav::NavigatorView* view, const std::vector<OM::Object*>& features,
                                  Cam::AttributeOverride* attribute);
  static MfNavDetailsItem* Create(Nav::NavigatorView* view, MfNavDetailsItem::FeatureTags features,
                                  Cam::AttributeOverride* attribute);
};
// One entry of the details panel's attribute list: an attribute name (its
// titles), shown or not, its width; whether the selection has it now and
// its index (-1 for entries read from the registry).
class MfNavColumn : public NAV_column {
 public:
  static int ThisClassId;
  static OM::AttributeId m_indexAttId, m_existAttId;
  bool GetExist() const;
  void SetExist(bool exist);
  int GetIndex() const;
  void SetIndex(int index);
};
struct MfNavColumnEntryFactory {
  // An entry titled so (null: without title), with its shown flag and
  // width; may be first; not present in the selection; index -1.
  static MfNavColumn* Create(const char* title, bool shown, int width);
};

class MfNavFeatureView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::InitCreate;
  // The view "Features" (translated) and its commands.
  virtual void InitCreate(Nav::Navigator* navigator);
  Nav::NavigatorItem* CreateRootItem() override;
  void CreateObjectColumns(OM::Object* object) override;
  void CreateColumns() override;
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell) override;
  void HighlightObject(OM::Object* object, bool on) override;
};
class MfNavFeatureGroupView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  static OM::AttributeId m_itemUnusedGroupAttId;
  using Nav::NavigatorView::AddItem;
  using Nav::NavigatorView::InitCreate;
  // The view "Groups" (translated) and its commands.
  virtual void InitCreate(Nav::Navigator* navigator);
  Nav::NavigatorItem* CreateRootItem() override;
  void CreateColumns() override;
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  void AddItem(OM::Object* object) override;
  bool IsValidDropSite(Nav::NavigatorItem* source, Nav::NavigatorItem* site) override;
  void DeleteTreeItems() override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell) override;
  void HighlightObject(OM::Object* object, bool on) override;
  void OnObjectDeleted(OM::Object* object) override;
  using Nav::NavigatorView::OnObjectDeleted;
  // The row of the setup's unused-items group (null when there is none).
  Nav::NavigatorItem* GetUnusedGroupItem() const;

 private:
  void setUnusedGroupItem(Nav::NavigatorItem* item);
};
// The view "PMI Details" of the details panel: one row per detail of the
// one selected PMI (read only).
class MfNavPMIDetails : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::CreateItem;
  using Nav::NavigatorView::InitCreate;
  virtual void InitCreate(Nav::Navigator* navigator);
  // A plain row of the object without parent, with the text and the user data.
  virtual Nav::NavigatorItem* CreateItem(OM::Object* object, Nav::NavigatorItem* parent, const char* text,
                                         void* data);
  void CreateColumns() override;
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  void AddItems(const std::vector<OM::Object*>& objects) override;
  void HighlightObject(OM::Object* object, bool on) override;
  void DeleteTreeItems() override;
  // The detail type a row stands for (null for a row without one).
  const int* DetailTypeOf(Nav::NavigatorItem* item) const;

 private:
  // The detail types the PMI reported, kept while the rows use them.
  std::vector<int> types_;
  std::unordered_map<const Nav::NavigatorItem*, std::size_t> type_of_;
};

// Columns of the views and panels, by class (behaviour with their views).
#define MFNAV_COLUMN_CLASS(Name)                \
  class Name : public Nav::NavigatorColumn {    \
   public:                                      \
    static int ThisClassId;                     \
  };
#define MFNAV_CELL_COLUMN_CLASS(Name)                            \
  class Name : public Nav::NavigatorColumn {                     \
   public:                                                       \
    static int ThisClassId;                                      \
    void SetColumnItemValue(Nav::NavigatorItem* item) override;  \
  };
MFNAV_CELL_COLUMN_CLASS(MfNavAttributeNameColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavAttributeValueColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavAttributeOverriddenColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavAttributeOriginalValueColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavPMIParameterColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavPMIValueColumn)
MFNAV_CELL_COLUMN_CLASS(MfNavPMIExpressionColumn)
#undef MFNAV_CELL_COLUMN_CLASS
#undef MFNAV_COLUMN_CLASS

// The columns of the feature view and the feature-group view: each fills
// its cell of a row (SetColumnItemValue).
#define MFNAV_VIEW_COLUMN_CLASS(Name)                            \
  class Name : public Nav::NavigatorColumn {                     \
   public:                                                       \
    static int ThisClassId;                                      \
    using Nav::NavigatorColumn::InitCreate;                      \
    virtual void InitCreate(Nav::NavigatorView* view);           \
    void SetColumnItemValue(Nav::NavigatorItem* item) override;  \
  };
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureNameColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureTypeColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureOperationStatusColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureSourceColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureAttributeOverriddenColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureGroupNameColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavStartUDEColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavEndUDEColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavMultiGroupsColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavFeatureGroupOperationsColumn)
// The CAM assembly view's columns (CamUI_MfNavCamAssembly.cpp).
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyNameColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyFeatureNameColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyOperationNameColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyInstanceColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyMCSColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyProgramColumn)
MFNAV_VIEW_COLUMN_CLASS(MfNavCamAssemblyStatusColumn)
#undef MFNAV_VIEW_COLUMN_CLASS
// One column per attribute name of the shown features.
class MfNavFeatureAttributeColumn : public Nav::NavigatorColumn {
 public:
  static int ThisClassId;
  using Nav::NavigatorColumn::InitCreate;
  virtual void InitCreate(Nav::NavigatorView* view, Cam::IAttribute* attribute);
  void SetColumnItemValue(Nav::NavigatorItem* item) override;
  // The attributes of a row's object; null for an object without. Every
  // attribute cell of every row asks: a plain feature, known by its class
  // id, is answered without a search of its class tree.
  static const Cam::IFeature* FeatureOf(const OM::Object* object);
  // The order of integer and real cells: missing and empty first, then by number.
  static int CompareNumbers(TL_tree_list* list, TL_item_s* a, TL_item_s* b, int column, void* data);
};
template <class Column>
struct MfNavColumnFactory {
  static Column* Create(Nav::NavigatorView* view);
};
struct MfNavFeatureAttributeColumnFactory {
  static MfNavFeatureAttributeColumn* Create(Nav::NavigatorView* view, Cam::IAttribute* attribute);
};

// The filter of one MCS: keeps a feature that has the MCS's direction.
class MfNavMCSFilter : public Nav::NavigatorFilter {
 public:
  static int ThisClassId;
  static OM::AttributeId m_mcsFilterAttId, m_navigatorAttId;
  using Nav::NavigatorFilter::InitCreate;
  virtual void InitCreate(PARAM* mcs, Nav::Navigator* navigator);
  MFM_filter_mcs* GetMcsFilter() const;
  Nav::Navigator* GetNavigator() const;
  void SetNavigator(Nav::Navigator* navigator);
  void SetIsActive(bool active) override;
  bool DoFilterObject(OM::Object* object) override;
  void disconnect() override { cascade_disconnect(); }
  void cascade_disconnect() override;

 private:
  void implement_disconnect();
};
// "Hidden Features": drops the features the features library blanked.
class MfNavBlankedFeatureFilter : public Nav::NavigatorFilter {
 public:
  static int ThisClassId;
  using Nav::NavigatorFilter::InitCreate;
  virtual void InitCreate();
  bool DoFilterObject(OM::Object* object) override;
};
// A saved filter of the registry: keeps the features its record lets
// through. It owns its copy of the record. A filter made from a name alone
// has no record and keeps every object.
class MfNavRegistryFilter : public Nav::NavigatorFilter {
 public:
  static int ThisClassId;
  static OM::AttributeId m_filterAttId, m_filterRegistryAttId;
  using Nav::NavigatorFilter::InitCreate;
  // Named after the record, holding a copy of it.
  virtual void InitCreate(const UI_MFM_registry_filter_t& record);
  void destroy() override { MfNav_route_destroy(this); }
  // Releases the record.
  void cascade_destroy() override;
  bool DoFilterObject(OM::Object* object) override;
  // The record's saved type; none without a record.
  virtual UI_MFM_filter_saved_type_e GetType();
  UI_MFM_registry_filter_t* GetRegistryFilter() const;
  // Takes the record (made with new); the one held before is released.
  void SetRegistryFilter(UI_MFM_registry_filter_t* filter);
  std::string GetRegistryData() const;
  void SetRegistryData(const std::string& data);
};
// A saved filter of the part.
class MfNavPartFilter : public MfNavRegistryFilter {
 public:
  static int ThisClassId;
};

// The group levels of the views (each made by its factory with the view
// and a level name; traversal 2).
class MfNavFeatureLevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  Nav::NavigatorItem* DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
  std::vector<OM::Object*> GetGroupObjects(OM::Object* object) override;
};
class MfNavFeatureGroupLevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  Nav::NavigatorItem* DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
  std::vector<OM::Object*> GetGroupObjects(OM::Object* object) override;
};
class MfNavParamGroupLevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  Nav::NavigatorItem* DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
  std::vector<OM::Object*> GetGroupObjects(OM::Object* object) override;
  std::vector<OM::Object*> GetChildObjects(OM::Object* object) override;
  void OnInitialize() override;
};
class MfNavPMILevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  Nav::NavigatorItem* DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
  std::vector<OM::Object*> GetChildObjects(OM::Object* object) override;
};
class MfNavPartGroupLevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  static OM::AttributeId m_machineComponentsAttId;
  // Components nest: the level is its own parent and child.
  void InitCreate(Nav::NavigatorView* view, const char* name, int traversal) override;
  Nav::NavigatorItem* DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
  std::vector<OM::Object*> GetGroupObjects(OM::Object* object) override;
  std::vector<OM::Object*> GetChildObjects(OM::Object* object) override;
  void OnInitialize() override;

 private:
  // A part of the machine tool's model: its part is one of m_machineComponents,
  // or it is an assembly all of whose components are such parts.
  bool IsMachineComponent(std::uint32_t tag);
  bool isMachinePart(std::uint32_t part) const;
};
template <class Level>
struct MfNavLevelFactory {
  static Level* Create(Nav::NavigatorView* view, const char* name);
};

// Commands of the navigator, each made by its factory with (no view or a
// view, button id, label). A command with a view works on that view, one
// without on the view it is run with.
#define MFNAV_COMMAND_CLASS(Name)               \
  class Name : public Nav::NavigatorCommand {   \
   public:                                      \
    static int ThisClassId;                     \
  };
// The CAM assembly view's commands (CamUI_MfNavCamAssembly.cpp): each is
// set up by the framework's InitCreate and is then no global command.
class MfNavCamAssemblyCommand : public Nav::NavigatorCommand {
 public:
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
};
// "Allocate" (19621): allocates the selected groups and entries.
class MfNavAutomaticCreateLinked : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "CAM Assembly View" (19577): makes the view "CAM Assembly" active.
class ShowCamAssemblyView : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Filter Setting..." (19624): the "Filters" dialog.
class MfNavCamAssemFilterSetting : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Grouping..." (19623): the grouping dialog.
class MfNavCamAssemGrouping : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Apply Filter" (19625): the manager's filter applied or removed.
class MfNavCamAssemApplyFilter : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Update" (19622): the entries rebuilt from the root part's instances.
class MfNavCamAssemUpdate : public MfNavCamAssemblyCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};

// Teaches the feature recognition a new kind of feature in the teaching
// builder's dialog (CamUI_MfNavTeachFeatures.cpp).
class MfNavTeachFeatures : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};

// A command that shows a check mark.
class MfNavToggleCommand : public Nav::NavigatorCommand {
 public:
  bool IsToggle() override { return true; }
};
// "Hide Undefined Values" (12203) of the details panel: rows of attributes
// with neither an own value nor an override hidden or shown.
class MfNavHideUndefinedAttributes : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};

// "Approve Features" (19604): approves the selected features of status 2
// or 3 that are active; offered when the navigator's selection holds one
// (the menubar button follows the answer).
class MfNavApproveChanges : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Flip Direction" (19609): offered for an active feature that can be
// reversed; flips the active selected features that may flip now.
class MfNavFlipDirection : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Delete" (19597): deletes the selected features and feature groups under
// one undo mark, after saying which features may not go and why.
class MfNavDeleteFeatures : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool CanExecute(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
  // Takes out of `tags` every feature the part's update rules keep, tells
  // the user which and why; true when none was taken out.
  virtual bool CanDelete(std::vector<std::uint32_t>& tags);

 private:
  // Whether a knowledge-language instance refers to the object.
  virtual bool HasVXReferencers(OM::Object* object);
};
// "Show Features Only" (19612, feature view): the part level on or off.
class MfNavGroupByNone : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Show Feature Groups Only" (19613, group view): the MCS level on or off.
class MfNavGroupByFeatureGroup : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// Groups the own view's features under their parts (a new level chain).
class MfNavGroupByPart : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Show PMI" / "Hide PMI" (19614).
class MfNavShowPMI : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Show CSYS" / "Hide CSYS" (19615).
class MfNavShowFeatureDirection : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Filter <name>": one filter of the navigator on or off.
class MfNavToggleFilterCommand : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Apply Filter" (19586): the navigator's filtering on or off.
class MfNavActivateFiltersCommand : public MfNavToggleCommand {
 public:
  static int ThisClassId;
  bool IsChecked(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Refresh" (5000): offered only with ZQII_CAM_FEATURE_REFRESH_NAVIGATOR.
class MfNavRefreshNavigator : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Edit Feature CSYS..." (19616): the coordinate-system dialog for one feature.
class MfNavEditFeatureCSYS : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Show Feature Volume" (19617): made by a feature row's state box for one
// run; hides or shows the volumes of the selected features.
class MfNavShowFeatureVolume : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool CanExecute(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Find Related Operations" (19607) and "Find Related Tools" (19608):
// select the selection's operations (tools) in the operation navigator.
class MfNavFindOperations : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
class MfNavFindTools : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
}  // namespace ZQS::CamUI
namespace ZQS::Cam {
// An operation type of the CAM core (not owned here).
class OptType;
}  // namespace ZQS::Cam
namespace ZQS::CamUI {
// The operation templates the feature-process dialog uses, by template name.
using MfNavTemplateMap = std::map<std::string, Cam::OptType*>;

// "Create Feature Process" (19593): the host's feature-process dialog on
// the selected active features, with the session's template switch on
// (CamUI_MfNavFeatureProcess.cpp).
class MfNavCreateFeatureProcess : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  void InitCreate(Nav::NavigatorView* view, int id, const char* label) override;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
  // The one template map of the library (for the host's dialog); emptied
  // after every run of the dialog (the types are not owned).
  static MfNavTemplateMap* GetOperationTemplates();
  static void ResetTemplates();
};
// "Approve" (19620): approves the selected feature-process geometry groups.
class MfNavApproveFeatureProcess : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Redistribute" (19619): redistributes the selected feature-process geometry groups.
class MfNavRedistributeGeometry : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
// "Recreate" (19618): the process dialog again for the features of the
// selected groups that no longer match their process.
class MfNavRecreateProcess : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
};
#undef MFNAV_COMMAND_CLASS
// "Create Feature Process" of the group view (19594): recognises the
// part's features and makes their processes in one run without dialog,
// reporting every step in the information window and a report file.
class MfNavGenerateFeatureProcesses : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;

 private:
  // The tags of all machining features of the user's root part.
  void GetFeatures(std::vector<std::uint32_t>& list);
};
// "Start Events" / "End Events" (19599, 19600): the list of the feature
// group's operations for the selected features of that one group.
class MfNavEditUserDefinedEvents : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  bool IsAvailable(Nav::NavigatorView* view, int column) override;
  bool DoExecute(Nav::NavigatorView* view, int column) override;
  static OM::AttributeId m_bEditStartEventsAttId;
  using Nav::NavigatorCommand::InitCreate;
  virtual void InitCreate(Nav::NavigatorView* view, int id, const char* label, bool start_events);
  // Start events (true) or end events.
  bool GetEditStartEvents() const;
  void SetEditStartEvents(bool start);
};
struct MfNavEditUserDefinedEventsFactory {
  static MfNavEditUserDefinedEvents* Create(Nav::NavigatorView* view, int id, const char* label, bool start_events);
};

// The view "CAM Assembly": the current setup's feature-operation entries
// under the manager's groups (CamUI_MfNavCamAssembly.cpp).
class MfNavCamAssemblyView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::InitCreate;
  using Nav::NavigatorView::AddItem;
  // Named "CAM Assembly"; adds Allocate, Filter Setting..., Apply Filter,
  // Grouping... and Update to the navigator.
  virtual void InitCreate(Nav::Navigator* navigator);
  Nav::NavigatorItem* CreateRootItem() override;
  void CreateColumns() override;
  // Loads nothing: the rows come from the manager.
  void LoadObjects(std::vector<OM::Object*>& objects) override;
  void AddItems(const std::vector<OM::Object*>& objects) override;
  void OnObjectChanged(OM::TaggedObject* object, unsigned flags) override;
  using Nav::NavigatorView::OnObjectChanged;

 private:
  void addGroup(NavUtils::IGroupEntry* group, Nav::NavigatorItem* item);
};
// A row of the CAM assembly view: the root, a group or a feature-operation entry.
class MfNavCamAssemblyItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  using Nav::NavigatorItem::InitCreate;
  // With the view's navigator and no object.
  void InitCreate(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text) override;
  // An entry's path shown (through a display copy made once) or taken away.
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
};
struct MfNavCamAssemblyItemFactory {
  static MfNavCamAssemblyItem* Create(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text);
};
using MfNavCamAssemblyNameColumnFactory = MfNavColumnFactory<MfNavCamAssemblyNameColumn>;
using MfNavCamAssemblyStatusColumnFactory = MfNavColumnFactory<MfNavCamAssemblyStatusColumn>;
using MfNavCamAssemblyFeatureNameColumnFactory = MfNavColumnFactory<MfNavCamAssemblyFeatureNameColumn>;
using MfNavCamAssemblyOperationNameColumnFactory = MfNavColumnFactory<MfNavCamAssemblyOperationNameColumn>;
using MfNavCamAssemblyInstanceColumnFactory = MfNavColumnFactory<MfNavCamAssemblyInstanceColumn>;
using MfNavCamAssemblyMCSColumnFactory = MfNavColumnFactory<MfNavCamAssemblyMCSColumn>;
using MfNavCamAssemblyProgramColumnFactory = MfNavColumnFactory<MfNavCamAssemblyProgramColumn>;
// The current setup's feature-operation manager; null without setup or manager.
Cam::FeatureOperationManager* MfNav_assembly_manager();

// Factories of the classes the navigator makes itself.
struct MfNavModuleRootFactory {
  static MfNavModuleRoot* Create();
};
struct MfNavFeatureViewFactory {
  static MfNavFeatureView* Create(Nav::Navigator* navigator);
};
struct MfNavFeatureGroupViewFactory {
  static MfNavFeatureGroupView* Create(Nav::Navigator* navigator);
};
struct MfNavCamAssemblyViewFactory {
  static MfNavCamAssemblyView* Create(Nav::Navigator* navigator);
};
struct MfNavMCSFilterFactory {
  static MfNavMCSFilter* Create(PARAM* mcs, Nav::Navigator* navigator);
};
struct MfNavBlankedFeatureFilterFactory {
  static MfNavBlankedFeatureFilter* Create();
};
struct MfNavRegistryFilterFactory {
  static MfNavRegistryFilter* Create(const UI_MFM_registry_filter_t* record);
  // A filter without record.
  static MfNavRegistryFilter* Create(const char* name);
};
struct MfNavPartFilterFactory {
  static MfNavPartFilter* Create(const UI_MFM_registry_filter_t* record);
};
struct MfNavItemFactory {
  static MfNavItem* Create(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text);
  static MfNavItem* Create(OM::TaggedObject* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent);
};
// The factories of the part, PMI, parameter-object and feature-group rows:
// the framework's InitCreate (object, view, parent).
template <class Item>
struct MfNavObjectItemFactory {
  static Item* Create(OM::Object* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent);
};
using MfNavPartItemFactory = MfNavObjectItemFactory<MfNavPartItem>;
using MfNavPMIItemFactory = MfNavObjectItemFactory<MfNavPMIItem>;
using MfNavParamItemFactory = MfNavObjectItemFactory<MfNavParamItem>;
using MfNavFeatureProcessItemFactory = MfNavObjectItemFactory<MfNavFeatureProcessItem>;
// Commands: (no view or a view, button id, label), of the class given by
// its id (deleted again when InitCreate fails).
Nav::NavigatorCommand* MfNav_create_command_of_class(int class_id, Nav::NavigatorView* view, int id,
                                                     const char* label);
template <class Command>
Command* MfNav_create_command(Nav::NavigatorView* view, int id, const char* label) {
  return static_cast<Command*>(MfNav_create_command_of_class(Command::ThisClassId, view, id, label));
}
template <class Command>
struct MfNavCommandFactory {
  static Command* Create(Nav::NavigatorView* view, int id, const char* label) {
    return MfNav_create_command<Command>(view, id, label);
  }
};
using MfNavAutomaticCreateLinkedFactory = MfNavCommandFactory<MfNavAutomaticCreateLinked>;
using ShowCamAssemblyViewFactory = MfNavCommandFactory<ShowCamAssemblyView>;
using MfNavCamAssemFilterSettingFactory = MfNavCommandFactory<MfNavCamAssemFilterSetting>;
using MfNavCamAssemGroupingFactory = MfNavCommandFactory<MfNavCamAssemGrouping>;
using MfNavCamAssemApplyFilterFactory = MfNavCommandFactory<MfNavCamAssemApplyFilter>;
using MfNavCamAssemUpdateFactory = MfNavCommandFactory<MfNavCamAssemUpdate>;

}  // namespace ZQS::CamUI
