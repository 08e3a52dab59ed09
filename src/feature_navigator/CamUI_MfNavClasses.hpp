// The object-model classes of the feature navigator besides the application
// (CamUI_MfNavApp.hpp): its module root, items, views, columns, filters,
// group levels, commands and the CAM assembly view, each made only by its
// factory. A class whose own behaviour is not built yet works as its
// framework base does.
#pragma once

#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "host/cam/features.hpp"
#include "host/nav/module_root.hpp"
#include "host/nav/navigator.hpp"

namespace ZQS::CamUI {

// Deletion routing shared by the classes that free something of their own:
// destroy goes to the class's cascade_destroy.
void MfNav_route_destroy(OM::Object* object);

class MfNavModuleRoot : public Nav::NavigatorModuleRoot {
 public:
  static int ThisClassId;
  virtual void InitCreate() {}
  void destroy() override { MfNav_route_destroy(this); }
  void cascade_destroy() override;
};

class MfNavItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static OM::AttributeId m_fbmGeomAttId, m_ncfeatAttId;
  using Nav::NavigatorItem::InitCreate;
  NCFEAT* GetNcfeat() const;
  void SetNcfeat(NCFEAT* feature);
  // The feature group (a feature geometry group of the setup) the row stands for.
  PARAM* GetFbmGeom() const;
  void SetFbmGeom(PARAM* group);
};
class MfNavPartItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
};
class MfNavPMIItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
};
class MfNavParamItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
};
class MfNavFeatureProcessItem : public MfNavParamItem {
 public:
  static int ThisClassId;
};

class MfNavFeatureDetails : public Nav::NavigatorView {
 public:
  static int ThisClassId;
};
class MfNavDetailsItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
  static OM::AttributeId m_featuresAttId, m_strEditValueAttId, m_currentValueAttId, m_originalValueAttId,
      m_attributeTypeAttId, m_valueChangedAttId, m_sameCurrentValueAttId, m_sameOriginalValueAttId;
  void destroy() override { MfNav_route_destroy(this); }
};
class MfNavColumn : public NAV_column {
 public:
  static int ThisClassId;
  static OM::AttributeId m_indexAttId, m_existAttId;
};

class MfNavFeatureView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  using Nav::NavigatorView::InitCreate;
  // The view "Features" (translated).
  virtual void InitCreate(Nav::Navigator* navigator);
  // A feature navigator item for each object.
  Nav::NavigatorItem* CreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
};
class MfNavFeatureGroupView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
  static OM::AttributeId m_itemUnusedGroupAttId;
  using Nav::NavigatorView::InitCreate;
  // The view "Groups" (translated).
  virtual void InitCreate(Nav::Navigator* navigator);
  Nav::NavigatorItem* CreateItem(OM::Object* object, Nav::NavigatorItem* parent) override;
};
class MfNavPMIDetails : public Nav::NavigatorView {
 public:
  static int ThisClassId;
};

// Columns of the views and panels, by class (behaviour with their views).
#define MFNAV_COLUMN_CLASS(Name)                \
  class Name : public Nav::NavigatorColumn {    \
   public:                                      \
    static int ThisClassId;                     \
  };
MFNAV_COLUMN_CLASS(MfNavAttributeNameColumn)
MFNAV_COLUMN_CLASS(MfNavAttributeValueColumn)
MFNAV_COLUMN_CLASS(MfNavAttributeOverriddenColumn)
MFNAV_COLUMN_CLASS(MfNavAttributeOriginalValueColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureNameColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureTypeColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureOperationStatusColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureSourceColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureAttributeOverriddenColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureAttributeColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureGroupNameColumn)
MFNAV_COLUMN_CLASS(MfNavStartUDEColumn)
MFNAV_COLUMN_CLASS(MfNavEndUDEColumn)
MFNAV_COLUMN_CLASS(MfNavMultiGroupsColumn)
MFNAV_COLUMN_CLASS(MfNavFeatureGroupOperationsColumn)
MFNAV_COLUMN_CLASS(MfNavPMIParameterColumn)
MFNAV_COLUMN_CLASS(MfNavPMIValueColumn)
MFNAV_COLUMN_CLASS(MfNavPMIExpressionColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyNameColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyFeatureNameColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyOperationNameColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyInstanceColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyMCSColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyProgramColumn)
MFNAV_COLUMN_CLASS(MfNavCamAssemblyStatusColumn)
#undef MFNAV_COLUMN_CLASS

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
class MfNavRegistryFilter : public Nav::NavigatorFilter {
 public:
  static int ThisClassId;
  static OM::AttributeId m_filterAttId, m_filterRegistryAttId;
  void destroy() override { MfNav_route_destroy(this); }
};
class MfNavPartFilter : public MfNavRegistryFilter {
 public:
  static int ThisClassId;
};

#define MFNAV_LEVEL_CLASS(Name)                   \
  class Name : public Nav::NavigatorGroupLevel {  \
   public:                                        \
    static int ThisClassId;                       \
  };
MFNAV_LEVEL_CLASS(MfNavFeatureGroupLevel)
MFNAV_LEVEL_CLASS(MfNavParamGroupLevel)
MFNAV_LEVEL_CLASS(MfNavFeatureLevel)
MFNAV_LEVEL_CLASS(MfNavPMILevel)
#undef MFNAV_LEVEL_CLASS
class MfNavPartGroupLevel : public Nav::NavigatorGroupLevel {
 public:
  static int ThisClassId;
  static OM::AttributeId m_machineComponentsAttId;
};

// Commands of the navigator (each made with no view, its button id and label).
#define MFNAV_COMMAND_CLASS(Name)               \
  class Name : public Nav::NavigatorCommand {   \
   public:                                      \
    static int ThisClassId;                     \
  };
MFNAV_COMMAND_CLASS(MfNavApproveChanges)
MFNAV_COMMAND_CLASS(MfNavDeleteFeatures)
MFNAV_COMMAND_CLASS(MfNavGroupByFeatureGroup)
MFNAV_COMMAND_CLASS(MfNavFindOperations)
MFNAV_COMMAND_CLASS(MfNavFindTools)
MFNAV_COMMAND_CLASS(MfNavGroupByNone)
MFNAV_COMMAND_CLASS(MfNavGroupByPart)
MFNAV_COMMAND_CLASS(MfNavShowPMI)
MFNAV_COMMAND_CLASS(MfNavToggleFilterCommand)
MFNAV_COMMAND_CLASS(MfNavActivateFiltersCommand)
MFNAV_COMMAND_CLASS(MfNavCreateFeatureProcess)
MFNAV_COMMAND_CLASS(MfNavApproveFeatureProcess)
MFNAV_COMMAND_CLASS(MfNavRedistributeGeometry)
MFNAV_COMMAND_CLASS(MfNavRecreateProcess)
MFNAV_COMMAND_CLASS(MfNavGenerateFeatureProcesses)
MFNAV_COMMAND_CLASS(MfNavShowFeatureDirection)
MFNAV_COMMAND_CLASS(MfNavHideUndefinedAttributes)
MFNAV_COMMAND_CLASS(MfNavEditFeatureCSYS)
MFNAV_COMMAND_CLASS(MfNavRefreshNavigator)
MFNAV_COMMAND_CLASS(MfNavShowFeatureVolume)
MFNAV_COMMAND_CLASS(MfNavTeachFeatures)
MFNAV_COMMAND_CLASS(MfNavFlipDirection)
MFNAV_COMMAND_CLASS(MfNavAutomaticCreateLinked)
MFNAV_COMMAND_CLASS(ShowCamAssemblyView)
MFNAV_COMMAND_CLASS(MfNavCamAssemFilterSetting)
MFNAV_COMMAND_CLASS(MfNavCamAssemGrouping)
MFNAV_COMMAND_CLASS(MfNavCamAssemApplyFilter)
MFNAV_COMMAND_CLASS(MfNavCamAssemUpdate)
#undef MFNAV_COMMAND_CLASS
class MfNavEditUserDefinedEvents : public Nav::NavigatorCommand {
 public:
  static int ThisClassId;
  static OM::AttributeId m_bEditStartEventsAttId;
};

class MfNavCamAssemblyView : public Nav::NavigatorView {
 public:
  static int ThisClassId;
};
class MfNavCamAssemblyItem : public Nav::NavigatorItem {
 public:
  static int ThisClassId;
};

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
struct MfNavItemFactory {
  static MfNavItem* Create(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text);
  static MfNavItem* Create(OM::TaggedObject* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent);
};
// Commands: (no view or a view, button id, label), of the class given by
// its id (deleted again when InitCreate fails).
Nav::NavigatorCommand* MfNav_create_command_of_class(int class_id, Nav::NavigatorView* view, int id,
                                                     const char* label);
template <class Command>
Command* MfNav_create_command(Nav::NavigatorView* view, int id, const char* label) {
  return static_cast<Command*>(MfNav_create_command_of_class(Command::ThisClassId, view, id, label));
}

}  // namespace ZQS::CamUI
