/*
 * Compares the class schema that the library registers at run time with tables written out by
 * hand, and then uses the registered classes. The first tests match names, order, modules, bases,
 * numbers and attribute records; they only read the registration and need no fixture. The later
 * ones create objects through the object factory and exercise defaults, arrays, text and undo by
 * attribute id. Numbering is the common thread: inside most modules the tables expect attributes
 * to be numbered from 0 and classes to follow, so adding one attribute shifts later numbers and
 * several tables at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "framework/CamUI_DrillSurfaceDataObject.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_cam_interop.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_IpwNode.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopProc.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"
#include "toolpath/CamUI_ToolPathEditor.hpp"

namespace {

using ZQS::OM::ClassInfo;

// The classes the library defines today, in registration order. A registrant
// added or lost without this table changing fails the count below.
struct ExpectedClass {
  // The fully qualified name. It is the key into the map made by library_classes, and is also
  // compared with the registry entry at the same position.
  const char* name;
  // The module that does the numbering. Several classes can share one, as the IpwNode classes do,
  // and it need not carry the name of one of its classes, as with "ZQS::CamUI::MfNav".
  const char* module;
  // Kept as a name, not an id, because a base may be registered later than its subclass:
  // CstdBuilderDataObject stands before CstdDataObject in the table. It is looked up only when the
  // tests run.
  const char* base;
  // The schema base plus the class's number in its module. CstdDataObject has 18 attributes
  // numbered 0 to 17, so its class comes next as 0x80000012. Words repeat between modules and
  // identify a class only together with its module.
  unsigned class_word;
  // Counts the attributes the class declares itself. Inherited ones are left out, which is why
  // InspOnt has 0 although its base UI_ONT_app has 51.
  int attributes;
  // The address of the id and not its value: registration fills the id in at run time, and the
  // tests read it through this pointer when they need it.
  const int* class_id;
};

// The order of the rows is part of the expectation, because the first test compares position by
// position. A new class has to be inserted where its registrant runs, not appended at the end.
const ExpectedClass kExpected[] = {
    {"ZQS::CamUI::CstdBuilderDataObject", "ZQS::CamUI::CstdBuilderDataObject", "ZQS::CamUI::CstdDataObject", 0x80000002,
     2, &ZQS::CamUI::CstdBuilderDataObject::ThisClassId},
    {"ZQS::CamUI::CstdDataObject", "ZQS::CamUI::CstdDataObject", "ZQS::OM::MethodicObject", 0x80000012, 18,
     &ZQS::CamUI::CstdDataObject::ThisClassId},
    {"ZQS::CamUI::DrillSurfaceDataObject", "ZQS::CamUI::DrillSurfaceDataObject", "ZQS::OM::MethodicObject", 0x80000003,
     3, &ZQS::CamUI::DrillSurfaceDataObject::ThisClassId},
    {"ZQS::CamUI::GMCSubopTreeRoot", "ZQS::CamUI::GMCSubopTreeRoot", "ZQS::CamUI::SubopTreeRoot", 0x80000000, 0,
     &ZQS::CamUI::GMCSubopTreeRootClassId},
    {"ZQS::CamUI::InspOnt", "ZQS::CamUI::InspOnt", "ZQS::UI_ONT_app", 0x80000001, 0, &ZQS::CamUI::InspOnt::ThisClassId},
    {"ZQS::CamUI::InspOntItem", "ZQS::CamUI::InspOnt", "ZQS::UI_ONT_item", 0x80000002, 1,
     &ZQS::CamUI::InspOntItem::ThisClassId},
    {"ZQS::CamUI::IpwRules", "ZQS::CamUI::IpwNode", "ZQS::PARTNAV_rules", 0x80000001, 1,
     &ZQS::CamUI::IpwRulesClassId},
    {"ZQS::CamUI::IpwRootNode", "ZQS::CamUI::IpwNode", "ZQS::PARTNAV_root_node", 0x80000002, 0,
     &ZQS::CamUI::IpwRootNodeClassId},
    {"ZQS::CamUI::IpwNode", "ZQS::CamUI::IpwNode", "ZQS::PARTNAV_node", 0x80000003, 0, &ZQS::CamUI::IpwNodeClassId},
    {"ZQS::CamUI::MachiningOperationNode", "ZQS::CamUI::IpwNode", "ZQS::PARTNAV_node", 0x80000004, 0,
     &ZQS::CamUI::MachiningOperationNodeClassId},
    {"ZQS::CamUI::InProcessFeatureNode", "ZQS::CamUI::IpwNode", "ZQS::PARTNAV_node", 0x80000005, 0,
     &ZQS::CamUI::InProcessFeatureNodeClassId},
    // The feature navigator: its CAM assembly commands and view, its commands, then its own module.
    {"ZQS::CamUI::MfNavAutomaticCreateLinked", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000000, 0, &ZQS::CamUI::MfNavAutomaticCreateLinked::ThisClassId},
    {"ZQS::CamUI::ShowCamAssemblyView", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000001, 0, &ZQS::CamUI::ShowCamAssemblyView::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemFilterSetting", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000002, 0, &ZQS::CamUI::MfNavCamAssemFilterSetting::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemGrouping", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000003, 0, &ZQS::CamUI::MfNavCamAssemGrouping::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemApplyFilter", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000004, 0, &ZQS::CamUI::MfNavCamAssemApplyFilter::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemUpdate", "ZQS::CamUI::MfNavCamAssemblyCommands", "ZQS::Nav::NavigatorCommand", 0x80000005, 0, &ZQS::CamUI::MfNavCamAssemUpdate::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyView", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorView", 0x80000000, 0, &ZQS::CamUI::MfNavCamAssemblyView::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyItem", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorItem", 0x80000001, 0, &ZQS::CamUI::MfNavCamAssemblyItem::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyNameColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000002, 0, &ZQS::CamUI::MfNavCamAssemblyNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyFeatureNameColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000003, 0, &ZQS::CamUI::MfNavCamAssemblyFeatureNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyOperationNameColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000004, 0, &ZQS::CamUI::MfNavCamAssemblyOperationNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyInstanceColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000005, 0, &ZQS::CamUI::MfNavCamAssemblyInstanceColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyMCSColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000006, 0, &ZQS::CamUI::MfNavCamAssemblyMCSColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyProgramColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000007, 0, &ZQS::CamUI::MfNavCamAssemblyProgramColumn::ThisClassId},
    {"ZQS::CamUI::MfNavCamAssemblyStatusColumn", "ZQS::CamUI::MfNavCamAssemblyView", "ZQS::Nav::NavigatorColumn", 0x80000008, 0, &ZQS::CamUI::MfNavCamAssemblyStatusColumn::ThisClassId},
    {"ZQS::CamUI::MfNavApproveChanges", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000001, 0, &ZQS::CamUI::MfNavApproveChanges::ThisClassId},
    {"ZQS::CamUI::MfNavDeleteFeatures", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000002, 0, &ZQS::CamUI::MfNavDeleteFeatures::ThisClassId},
    {"ZQS::CamUI::MfNavGroupByFeatureGroup", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000003, 0, &ZQS::CamUI::MfNavGroupByFeatureGroup::ThisClassId},
    {"ZQS::CamUI::MfNavEditUserDefinedEvents", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000004, 1, &ZQS::CamUI::MfNavEditUserDefinedEvents::ThisClassId},
    {"ZQS::CamUI::MfNavFindOperations", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000005, 0, &ZQS::CamUI::MfNavFindOperations::ThisClassId},
    {"ZQS::CamUI::MfNavFindTools", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000006, 0, &ZQS::CamUI::MfNavFindTools::ThisClassId},
    {"ZQS::CamUI::MfNavGroupByNone", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000007, 0, &ZQS::CamUI::MfNavGroupByNone::ThisClassId},
    {"ZQS::CamUI::MfNavGroupByPart", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000008, 0, &ZQS::CamUI::MfNavGroupByPart::ThisClassId},
    {"ZQS::CamUI::MfNavShowPMI", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000009, 0, &ZQS::CamUI::MfNavShowPMI::ThisClassId},
    {"ZQS::CamUI::MfNavToggleFilterCommand", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000a, 0, &ZQS::CamUI::MfNavToggleFilterCommand::ThisClassId},
    {"ZQS::CamUI::MfNavActivateFiltersCommand", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000b, 0, &ZQS::CamUI::MfNavActivateFiltersCommand::ThisClassId},
    {"ZQS::CamUI::MfNavCreateFeatureProcess", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000c, 0, &ZQS::CamUI::MfNavCreateFeatureProcess::ThisClassId},
    {"ZQS::CamUI::MfNavApproveFeatureProcess", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000d, 0, &ZQS::CamUI::MfNavApproveFeatureProcess::ThisClassId},
    {"ZQS::CamUI::MfNavRedistributeGeometry", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000e, 0, &ZQS::CamUI::MfNavRedistributeGeometry::ThisClassId},
    {"ZQS::CamUI::MfNavRecreateProcess", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x8000000f, 0, &ZQS::CamUI::MfNavRecreateProcess::ThisClassId},
    {"ZQS::CamUI::MfNavGenerateFeatureProcesses", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000010, 0, &ZQS::CamUI::MfNavGenerateFeatureProcesses::ThisClassId},
    {"ZQS::CamUI::MfNavShowFeatureDirection", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000011, 0, &ZQS::CamUI::MfNavShowFeatureDirection::ThisClassId},
    {"ZQS::CamUI::MfNavHideUndefinedAttributes", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000012, 0, &ZQS::CamUI::MfNavHideUndefinedAttributes::ThisClassId},
    {"ZQS::CamUI::MfNavEditFeatureCSYS", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000013, 0, &ZQS::CamUI::MfNavEditFeatureCSYS::ThisClassId},
    {"ZQS::CamUI::MfNavRefreshNavigator", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000014, 0, &ZQS::CamUI::MfNavRefreshNavigator::ThisClassId},
    {"ZQS::CamUI::MfNavShowFeatureVolume", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000015, 0, &ZQS::CamUI::MfNavShowFeatureVolume::ThisClassId},
    {"ZQS::CamUI::MfNavTeachFeatures", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000016, 0, &ZQS::CamUI::MfNavTeachFeatures::ThisClassId},
    {"ZQS::CamUI::MfNavFlipDirection", "ZQS::CamUI::MfNavCommands", "ZQS::Nav::NavigatorCommand", 0x80000017, 0, &ZQS::CamUI::MfNavFlipDirection::ThisClassId},
    {"ZQS::CamUI::MfNavModuleRoot", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorModuleRoot", 0x8000001f, 0, &ZQS::CamUI::MfNavModuleRoot::ThisClassId},
    {"ZQS::CamUI::MfNavApp", "ZQS::CamUI::MfNav", "ZQS::Nav::Navigator", 0x80000020, 10, &ZQS::CamUI::MfNavApp::ThisClassId},
    {"ZQS::CamUI::MfNavItem", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorItem", 0x80000021, 2, &ZQS::CamUI::MfNavItem::ThisClassId},
    {"ZQS::CamUI::MfNavPartItem", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorItem", 0x80000022, 0, &ZQS::CamUI::MfNavPartItem::ThisClassId},
    {"ZQS::CamUI::MfNavPMIItem", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorItem", 0x80000023, 0, &ZQS::CamUI::MfNavPMIItem::ThisClassId},
    {"ZQS::CamUI::MfNavParamItem", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorItem", 0x80000024, 0, &ZQS::CamUI::MfNavParamItem::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureProcessItem", "ZQS::CamUI::MfNav", "ZQS::CamUI::MfNavParamItem", 0x80000025, 0, &ZQS::CamUI::MfNavFeatureProcessItem::ThisClassId},
    {"ZQS::CamUI::MfNavDetailsPanel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorDialog", 0x80000026, 3, &ZQS::CamUI::MfNavDetailsPanel::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureDetails", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorView", 0x80000027, 0, &ZQS::CamUI::MfNavFeatureDetails::ThisClassId},
    {"ZQS::CamUI::MfNavAttributeNameColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000028, 0, &ZQS::CamUI::MfNavAttributeNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavAttributeValueColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000029, 0, &ZQS::CamUI::MfNavAttributeValueColumn::ThisClassId},
    {"ZQS::CamUI::MfNavAttributeOverriddenColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x8000002a, 0, &ZQS::CamUI::MfNavAttributeOverriddenColumn::ThisClassId},
    {"ZQS::CamUI::MfNavAttributeOriginalValueColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x8000002b, 0, &ZQS::CamUI::MfNavAttributeOriginalValueColumn::ThisClassId},
    {"ZQS::CamUI::MfNavDetailsItem", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorItem", 0x8000002c, 8, &ZQS::CamUI::MfNavDetailsItem::ThisClassId},
    {"ZQS::CamUI::MfNavColumn", "ZQS::CamUI::MfNav", "ZQS::NAV_column", 0x8000002d, 2, &ZQS::CamUI::MfNavColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureView", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorView", 0x8000002e, 0, &ZQS::CamUI::MfNavFeatureView::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureNameColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x8000002f, 0, &ZQS::CamUI::MfNavFeatureNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureTypeColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000030, 0, &ZQS::CamUI::MfNavFeatureTypeColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureOperationStatusColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000031, 0, &ZQS::CamUI::MfNavFeatureOperationStatusColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureSourceColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000032, 0, &ZQS::CamUI::MfNavFeatureSourceColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureAttributeOverriddenColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000033, 0, &ZQS::CamUI::MfNavFeatureAttributeOverriddenColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureAttributeColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000034, 0, &ZQS::CamUI::MfNavFeatureAttributeColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureGroupView", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorView", 0x80000035, 1, &ZQS::CamUI::MfNavFeatureGroupView::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureGroupNameColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000036, 0, &ZQS::CamUI::MfNavFeatureGroupNameColumn::ThisClassId},
    {"ZQS::CamUI::MfNavStartUDEColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000037, 0, &ZQS::CamUI::MfNavStartUDEColumn::ThisClassId},
    {"ZQS::CamUI::MfNavEndUDEColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000038, 0, &ZQS::CamUI::MfNavEndUDEColumn::ThisClassId},
    {"ZQS::CamUI::MfNavMultiGroupsColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000039, 0, &ZQS::CamUI::MfNavMultiGroupsColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureGroupOperationsColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x8000003a, 0, &ZQS::CamUI::MfNavFeatureGroupOperationsColumn::ThisClassId},
    {"ZQS::CamUI::MfNavMCSFilter", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorFilter", 0x8000003b, 2, &ZQS::CamUI::MfNavMCSFilter::ThisClassId},
    {"ZQS::CamUI::MfNavBlankedFeatureFilter", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorFilter", 0x8000003c, 0, &ZQS::CamUI::MfNavBlankedFeatureFilter::ThisClassId},
    {"ZQS::CamUI::MfNavRegistryFilter", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorFilter", 0x8000003d, 2, &ZQS::CamUI::MfNavRegistryFilter::ThisClassId},
    {"ZQS::CamUI::MfNavPartFilter", "ZQS::CamUI::MfNav", "ZQS::CamUI::MfNavRegistryFilter", 0x8000003e, 0, &ZQS::CamUI::MfNavPartFilter::ThisClassId},
    {"ZQS::CamUI::MfNavPMIDetails", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorView", 0x8000003f, 0, &ZQS::CamUI::MfNavPMIDetails::ThisClassId},
    {"ZQS::CamUI::MfNavPMIParameterColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000040, 0, &ZQS::CamUI::MfNavPMIParameterColumn::ThisClassId},
    {"ZQS::CamUI::MfNavPMIValueColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000041, 0, &ZQS::CamUI::MfNavPMIValueColumn::ThisClassId},
    {"ZQS::CamUI::MfNavPMIExpressionColumn", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorColumn", 0x80000042, 0, &ZQS::CamUI::MfNavPMIExpressionColumn::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureGroupLevel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorGroupLevel", 0x80000043, 0, &ZQS::CamUI::MfNavFeatureGroupLevel::ThisClassId},
    {"ZQS::CamUI::MfNavParamGroupLevel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorGroupLevel", 0x80000044, 0, &ZQS::CamUI::MfNavParamGroupLevel::ThisClassId},
    {"ZQS::CamUI::MfNavPartGroupLevel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorGroupLevel", 0x80000045, 1, &ZQS::CamUI::MfNavPartGroupLevel::ThisClassId},
    {"ZQS::CamUI::MfNavFeatureLevel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorGroupLevel", 0x80000046, 0, &ZQS::CamUI::MfNavFeatureLevel::ThisClassId},
    {"ZQS::CamUI::MfNavPMILevel", "ZQS::CamUI::MfNav", "ZQS::Nav::NavigatorGroupLevel", 0x80000047, 0, &ZQS::CamUI::MfNavPMILevel::ThisClassId},
    {"ZQS::CamUI::MoveSubop", "ZQS::CamUI::MoveSubop", "ZQS::CamUI::Subop", 0x80000002, 2,
     &ZQS::CamUI::MoveSubopClassId},
    {"ZQS::CamUI::PathDisplay", "ZQS::CamUI::PathDisplay", "ZQS::OM::MethodicObject", 0x8000000b, 11,
     &ZQS::CamUI::PathDisplayClassId},
    {"ZQS::CamUI::SubopContainer", "ZQS::CamUI::SubopContainer", "ZQS::CamUI::Subop", 0x80000002, 2,
     &ZQS::CamUI::SubopContainerClassId},
    {"ZQS::CamUI::SubopProc", "ZQS::CamUI::SubopProc", "ZQS::OM::MethodicObject", 0x80000009, 9,
     &ZQS::CamUI::SubopProcClassId},
    {"ZQS::CamUI::SubopTreeApp", "ZQS::CamUI::SubopTreeApp", "ZQS::ZQTL_tree_list_application", 0x8000000d, 13,
     &ZQS::CamUI::SubopTreeAppClassId},
    {"ZQS::CamUI::SubopTreeItem", "ZQS::CamUI::SubopTreeItem", "ZQS::ZQTL_node", 0x80000001, 1,
     &ZQS::CamUI::SubopTreeItemClassId},
    {"ZQS::CamUI::SubopTreeRoot", "ZQS::CamUI::SubopTreeRoot", "ZQS::CamUI::Subop", 0x80000003, 3,
     &ZQS::CamUI::SubopTreeRootClassId},
    {"ZQS::CamUI::Subop", "ZQS::CamUI::Subop", "ZQS::OM::MethodicObject", 0x80000001, 1, &ZQS::CamUI::SubopClassId},
    {"ZQS::CamUI::TeachmodeSubopTreeRoot", "ZQS::CamUI::TeachmodeSubopTreeRoot", "ZQS::CamUI::SubopTreeRoot",
     0x80000000, 0, &ZQS::CamUI::TeachmodeSubopTreeRootClassId},
    {"ZQS::CamUI::MillToolDisplay", "ZQS::CamUI::MillToolDisplay", "ZQS::CamUI::ToolDisplay", 0x80000000, 0,
     &ZQS::CamUI::MillToolDisplay::ThisClassId},
    {"ZQS::CamUI::NcoptimToolPathDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::CamUI::OntToolPathDisplay",
     0x80000001, 1, &ZQS::CamUI::NcoptimToolPathDisplay::ThisClassId},
    {"ZQS::CamUI::OntToolPathDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::OM::TaggedObject", 0x80000004, 4,
     &ZQS::CamUI::OntToolPathDisplay::ThisClassId},
    {"ZQS::CamUI::ToolDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::OM::MethodicObject", 0x80000014, 20,
     &ZQS::CamUI::ToolDisplay::ThisClassId},
    {"ZQS::CamUI::TurnToolDisplay", "ZQS::CamUI::TurnToolDisplay", "ZQS::CamUI::ToolDisplay", 0x80000000, 0,
     &ZQS::CamUI::TurnToolDisplay::ThisClassId},
    {"ZQS::CamUI::ToolPathEditor", "ZQS::CamUI::ToolPathEditor", "ZQS::CamUI::SubopTreeRoot", 0x80000000, 0,
     &ZQS::CamUI::ToolPathEditorClassId},
    {"ZQS::UI_CAM_option_handler", "ZQS::UI_CAM_INTEROP", "ZQS::INTEROP_option_handler", 0x80000000, 0,
     &ZQS::UI_CAM_option_handler::ThisClassId},
    {"ZQS::UI_ONT_app", "ZQS::UI_ONT", "ZQS::ZQTL_tree_list_application", 0x8000004e, 51,
     &ZQS::UI_ONT_app::ThisClassId},
    {"ZQS::UI_ONT_item", "ZQS::UI_ONT", "ZQS::ZQTL_node", 0x8000004f, 5, &ZQS::UI_ONT_item::ThisClassId},
    {"ZQS::UI_ONT_dependency_panel", "ZQS::UI_ONT", "ZQS::ZQTL_tree_list_application", 0x80000050, 4,
     &ZQS::UI_ONT_dependency_panel::ThisClassId},
    {"ZQS::UI_ONT_dependency_item", "ZQS::UI_ONT", "ZQS::ZQTL_node", 0x80000051, 6,
     &ZQS::UI_ONT_dependency_item::ThisClassId},
    {"ZQS::UI_ONT_inheritance_panel", "ZQS::UI_ONT", "ZQS::Nav::NavigatorDialog", 0x80000052, 3,
     &ZQS::UI_ONT_inheritance_panel::ThisClassId},
    {"ZQS::UI_ONT_inheritance_item", "ZQS::UI_ONT", "ZQS::Nav::NavigatorItem", 0x80000053, 9,
     &ZQS::UI_ONT_inheritance_item::ThisClassId},
    {"ZQS::UI_ONT_ParamDetailsView", "ZQS::UI_ONT", "ZQS::Nav::NavigatorView", 0x80000054, 0,
     &ZQS::UI_ONT_ParamDetailsView::ThisClassId},
    {"ZQS::UI_ONT_ParameterColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000055, 0,
     &ZQS::UI_ONT_ParameterColumn::ThisClassId},
    {"ZQS::UI_ONT_InheritedFromColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000056, 0,
     &ZQS::UI_ONT_InheritedFromColumn::ThisClassId},
    {"ZQS::UI_ONT_ValueColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000057, 0,
     &ZQS::UI_ONT_ValueColumn::ThisClassId},
};

// Every class of the library is registered: the library's totals.
constexpr int kAllClasses = 116;
// Written out separately from the table, so that a change made to both the classes and the table
// still has to be confirmed here. The modules add up to it; "ZQS::UI_ONT" alone brings 51 + 5 + 4
// + 6 + 3 + 9 = 78.
constexpr int kAllAttributes = 202;

// Collects the registered classes by full name, leaving out those of the host and those whose
// module does not start with "ZQS::". The map holds one entry per name and is sorted by name, so
// callers cannot rely on registration order and sort the numbers themselves where order matters.
std::map<std::string, ClassInfo> library_classes() {
  std::map<std::string, ClassInfo> out;
  for (auto& info : OM_ask_registered_classes())
    if (!info.from_host && info.module.starts_with("ZQS::")) out[info.name] = info;
  return out;
}

TEST(SchemaRegistration, TheRegisteredClassesAreExactlyTheTableInFileNameOrder) {
  const auto& registered = ZQS::CamUI::Schema::library_registry().registered();
  // Fatal on purpose: the loop below uses the same index for both sequences, and a longer registry
  // would read past the end of the table.
  ASSERT_EQ(registered.size(), std::size(kExpected));
  for (std::size_t i = 0; i < registered.size(); ++i) {
    EXPECT_STREQ(registered[i]->name, kExpected[i].name) << "position " << i;
    // The slot is where the registrant keeps its class, so a null here means that the entry is
    // listed but its registration has not filled it.
    EXPECT_NE(*registered[i]->slot, nullptr) << kExpected[i].name;
  }
  // Nothing registers a library class outside the registry.
  EXPECT_EQ(library_classes().size(), std::size(kExpected));
}

TEST(SchemaRegistration, CountsReachTheLibrarysTotals) {
  int attributes = 0;
  for (const auto& [name, info] : library_classes()) attributes += static_cast<int>(info.attributes.size());
  // Adds up the attribute column of the table. The sum is compared with what is really registered,
  // and that in turn with the constant, so a mismatch shows whether the table or the total is out
  // of step.
  const int expected_attributes = std::accumulate(std::begin(kExpected), std::end(kExpected), 0,
                                                  [](int sum, const ExpectedClass& c) { return sum + c.attributes; });
  EXPECT_EQ(attributes, expected_attributes);
  EXPECT_EQ(static_cast<int>(std::size(kExpected)), kAllClasses);
  EXPECT_EQ(attributes, kAllAttributes);
}

TEST(SchemaRegistration, EachClassHasItsBaseModuleWordAndFilledId) {
  // Takes one copy of the registration for the whole loop. The lookup is by name, so this test
  // does not depend on the order of the table rows.
  const auto classes = library_classes();
  for (const auto& e : kExpected) {
    auto it = classes.find(e.name);
    // Fatal because the next line reads through the iterator. The remaining checks in the loop
    // only record failures, so one wrong row does not hide the others.
    ASSERT_NE(it, classes.end()) << e.name;
    const ClassInfo& info = it->second;
    EXPECT_EQ(info.base_name, e.base) << e.name;
    EXPECT_EQ(info.module, e.module) << e.name;
    EXPECT_EQ(info.class_word, e.class_word) << e.name;
    EXPECT_EQ(static_cast<int>(info.attributes.size()), e.attributes) << e.name;
    // The id in the registration and the one stored in the class's own static must agree, since
    // code that creates objects or tests their class uses the static.
    EXPECT_EQ(info.id, *e.class_id) << e.name;
    // An unknown name gives a negative id, -1 in the short-name test below. The check therefore
    // catches a misspelt base as well as one that was never registered, host classes included.
    EXPECT_GE(OM_ask_class_id(e.base), 0) << e.name << " has an unknown base";
  }
}

TEST(SchemaRegistration, NavigatorAndInteropClassesAreFoundByShortNameInTheirModules) {
  // The module may be given with or without the "ZQS::" prefix: "UI_ONT" and "ZQS::UI_ONT" both
  // lead to classes of the same module.
  const std::tuple<const char*, const char*, const int*> cases[] = {
      {"UI_ONT", "UI_ONT_app", &ZQS::UI_ONT_app::ThisClassId},
      {"ZQS::UI_ONT", "UI_ONT_ValueColumn", &ZQS::UI_ONT_ValueColumn::ThisClassId},
      {"UI_CAM_INTEROP", "UI_CAM_option_handler", &ZQS::UI_CAM_option_handler::ThisClassId},
  };
  for (const auto& [module, name, id] : cases) {
    // Looks the class up twice, first inside its module and then by the short name alone. Both
    // ways must end at the id that the class itself holds.
    EXPECT_EQ(OM_ask_class_id_in_module(module, name), *id) << module << " " << name;
    EXPECT_EQ(OM_ask_class_id(name), *id) << name;
  }
  // Other modules give no short names.
  EXPECT_EQ(OM_ask_class_id("InspOnt"), -1);
  // This class is registered, but only its full name finds it. A caller that uses the short name
  // gets -1 and not an exception.
  EXPECT_EQ(OM_ask_class_id("CstdDataObject"), -1);
}

TEST(SchemaRegistration, AttributeRecordsCarryNumberPlaceTypeStorageAndFlags) {
  struct Row {
    // The class that declares the attribute. Rows must name that class and not a subclass, because
    // the registered list holds only a class's own attributes.
    const char* class_name;
    const char* attribute;
    // The attribute's number in its module, written without the schema base, which is added when
    // it is compared. The value 0 appears in several rows because each of those attributes belongs
    // to a class that is numbered separately.
    unsigned number;
    // The position among the attributes of the class, which is independent of the number:
    // callback_function has number 20 but place 0, while last_selected_item has number 0 and place
    // 1.
    int place;
    // Combines the kind of value with an array length. type_word(kKindInt, 140) describes the 140
    // column ids, a missing second argument means a single value, and 65535 marks an array whose
    // length can change.
    std::int32_t type_word;
    int storage;
    int flags;
    // The class an attribute refers to, given by name. It is an empty string for attributes that
    // hold plain values, and then the reference flag is absent too.
    const char* referenced;
  };
  using namespace ZQS::OM;
  // A selection and not the full list; the complete counts are checked elsewhere. It reaches both
  // ends of UI_ONT_app, from place 0 to place 50, the last of its 51 attributes, so a shift in the
  // middle shows up at the end.
  const Row rows[] = {
      {"ZQS::UI_ONT_app", "callback_function", 20, 0, type_word(kKindFunction, 75), 1, 0, ""},
      {"ZQS::UI_ONT_app", "last_selected_item", 0, 1, type_word(kKindReference), 1, kFlagReference, "ZQS::UI_ONT_item"},
      {"ZQS::UI_ONT_app", "columns", 39, 17, type_word(kKindReference, 5), 0x800201, kFlagReference, "ZQS::NAV_column"},
      {"ZQS::UI_ONT_app", "m_registeredToolDisplayList", 48, 21, type_word(kKindReference, 65535), 0x201,
       kFlagReference, "ZQS::CamUI::ToolDisplay"},
      {"ZQS::UI_ONT_app", "column_ids", 13, 26, type_word(kKindInt, 140), 1, 0, ""},
      {"ZQS::UI_ONT_app", "m_partUsedForTree", 50, 33, type_word(kKindTag), 1, 0, ""},
      {"ZQS::UI_ONT_app", "filter_rel_str", 27, 36, type_word(kKindCharacter, 257), 1, 0, ""},
      {"ZQS::UI_ONT_app", "populate_secondary_windows", 42, 47, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::UI_ONT_app", "m_suppressMenuUpdate", 45, 50, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::UI_ONT_item", "param_obj", 52, 1, type_word(kKindReference), 0x404001, kFlagReference, "ZQS::PARAM"},
      {"ZQS::UI_ONT_dependency_item", "type", 64, 5, type_word(kKindInt), 1, 0, ""},
      {"ZQS::UI_ONT_inheritance_item", "index", 77, 7, type_word(kKindInt), 1, 0, ""},
      {"ZQS::UI_ONT_inheritance_item", "new_string_value", 75, 5, type_word(kKindString), 0x201, 0, ""},
      {"ZQS::CamUI::CstdDataObject", "m_paramObject", 0, 0, type_word(kKindReference), 1, kFlagReference, "ZQS::PARAM"},
      {"ZQS::CamUI::CstdDataObject", "m_dialogTitle", 3, 3, type_word(kKindString), 513, 0, ""},
      {"ZQS::CamUI::CstdDataObject", "m_undoEnabled", 13, 13, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::CamUI::CstdDataObject", "m_freeCustomDataFn", 17, 17, type_word(kKindFunction), 1, 0, ""},
      {"ZQS::CamUI::CstdBuilderDataObject", "m_toolDisplay", 1, 1, type_word(kKindReference), 1, kFlagReference,
       "ZQS::CamUI::ToolDisplay"},
      {"ZQS::CamUI::DrillSurfaceDataObject", "m_drillSurfaceBuilder", 1, 1, type_word(kKindReference), 1,
       kFlagReference, "ZQS::CamBuilder::DrillSurfaceBuilder"},
      {"ZQS::CamUI::DrillSurfaceDataObject", "m_paramIndex", 2, 2, type_word(kKindInt), 1, 0, ""},
      {"ZQS::CamUI::InspOntItem", "m_stringOrginalTolName", 0, 0, type_word(kKindString), 513, 0, ""},
      // The navigator's tool-path displays: the expanded path is owned by the display.
      {"ZQS::CamUI::OntToolPathDisplay", "m_oprObject", 0, 0, type_word(kKindReference), 1, kFlagReference,
       "ZQS::OPR"},
      {"ZQS::CamUI::OntToolPathDisplay", "m_expandedPath", 2, 2, type_word(kKindReference), 0x4001, kFlagReference,
       "ZQS::PATH_entity"},
      {"ZQS::CamUI::OntToolPathDisplay", "m_tempDisplayLabel", 3, 3, type_word(kKindInt), 1, 0, ""},
      {"ZQS::CamUI::NcoptimToolPathDisplay", "m_ncprgObject", 0, 0, type_word(kKindReference), 1, kFlagReference,
       "ZQS::NCOPTIM"},
      {"ZQS::CamUI::ToolDisplay", "m_transform", 4, 0, type_word(kKindReal, 16), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_toolOffset", 16, 3, type_word(kKindReal, 3), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_cutter", 0, 4, type_word(kKindReference), 1, kFlagReference, "ZQS::CUTTER"},
      {"ZQS::CamUI::ToolDisplay", "m_registeredUiCutterList", 19, 13, type_word(kKindPointer, 65535), 0x201, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_speed", 14, 17, type_word(kKindCharacter), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_isVisible", 17, 19, type_word(kKindLogical), 1, 0, ""},
  };
  const auto classes = library_classes();
  for (const auto& r : rows) {
    // at() throws for a class that is not registered, which ends the test here instead of
    // comparing against an empty entry.
    const auto& attributes = classes.at(r.class_name).attributes;
    // Searches by name, because the rows cover only some attributes and their place is itself one
    // of the values being checked.
    auto it = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.name == r.attribute; });
    ASSERT_NE(it, attributes.end()) << r.class_name << "::" << r.attribute;
    // The registered id includes the schema base and the row does not, so the two are brought
    // together here.
    EXPECT_EQ(it->schema_id, kSchemaBase + r.number) << r.attribute;
    EXPECT_EQ(it->place, r.place) << r.attribute;
    EXPECT_EQ(it->type_word, r.type_word) << r.attribute;
    EXPECT_EQ(it->storage, r.storage) << r.attribute;
    EXPECT_EQ(it->flags, r.flags) << r.attribute;
    EXPECT_EQ(it->referenced_class, r.referenced) << r.attribute;
  }
}

// The feature navigator's attribute records: number, type word (the type
// code, 0xffff above it for a variable-length array), flags word, default
// word and referenced class, in the order the classes declare them.
TEST(SchemaRegistration, FeatureNavigatorAttributesCarryNumberTypeFlagsAndReference) {
  struct Row {
    const char* class_name;
    const char* attribute;
    // Numbers do not follow the order of declaration. In MfNavApp, m_setup has number 8 and stands
    // before m_currentView with number 1, so a row's place must not be worked out from its number.
    unsigned number;
    // Built from bare type codes here, where the test above uses named kinds. The one array in the
    // table, m_attrs, takes kArrayVariable as its length.
    std::int32_t type_word;
    // Compared with the record's storage member, and the next field with its flags member. The
    // field names here differ from the member names, so match them by the checks at the end of the
    // loop.
    int flags_word;
    int default_word;
    const char* referenced;
  };
  using namespace ZQS::OM;
  // The rows of one class must stay together in declaration order, because the loop gives each row
  // the next position in its class. Every attribute of a listed class needs a row; the count after
  // the loop fails otherwise.
  const Row rows[] = {
      {"ZQS::CamUI::MfNavApp", "m_dialogData", 0, type_word(15), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_detailsPanel", 2, type_word(4), 0x800001, kFlagReference, "ZQS::CamUI::MfNavDetailsPanel"},
      {"ZQS::CamUI::MfNavApp", "m_previewDlg", 3, type_word(15), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_currentFilter", 5, type_word(4), 0x1, kFlagReference, "ZQS::CamUI::MfNavRegistryFilter"},
      {"ZQS::CamUI::MfNavApp", "m_memPool", 6, type_word(15), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_setup", 8, type_word(4), 0x1, kFlagReference, "ZQS::SETUP"},
      {"ZQS::CamUI::MfNavApp", "m_currentView", 1, type_word(3), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_da1Open", 4, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_bShowPMI", 7, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavApp", "m_bShowFeatureDirection", 9, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavItem", "m_fbmGeom", 10, type_word(4), 0x800001, kFlagReference, "ZQS::FBM_geom"},
      {"ZQS::CamUI::MfNavItem", "m_ncfeat", 11, type_word(4), 0x800001, kFlagReference, "ZQS::NCFEAT"},
      {"ZQS::CamUI::MfNavDetailsPanel", "m_featureType", 12, type_word(13), 0x201, 0, ""},
      {"ZQS::CamUI::MfNavDetailsPanel", "m_attrs", 13, type_word(4, kArrayVariable), 0x800201, kFlagReference, "ZQS::CamUI::MfNavColumn"},
      {"ZQS::CamUI::MfNavDetailsPanel", "m_bHideUndefinedAtributes", 14, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_features", 15, type_word(18), 0x800001, 0, "ZQS::OM::TaggedObject"},
      {"ZQS::CamUI::MfNavDetailsItem", "m_strEditValue", 17, type_word(16), 0x10000201, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_currentValue", 19, type_word(13), 0x201, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_originalValue", 20, type_word(13), 0x201, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_attributeType", 18, type_word(3), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_valueChanged", 16, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_sameCurrentValue", 21, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavDetailsItem", "m_sameOriginalValue", 22, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavColumn", "m_index", 24, type_word(3), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavColumn", "m_exist", 23, type_word(0), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavFeatureGroupView", "m_itemUnusedGroup", 25, type_word(4), 0x1, kFlagReference, "ZQS::Nav::NavigatorItem"},
      {"ZQS::CamUI::MfNavMCSFilter", "m_mcsFilter", 26, type_word(4), 0x800001, kFlagReference, "ZQS::MFM_filter_mcs"},
      {"ZQS::CamUI::MfNavMCSFilter", "m_navigator", 27, type_word(4), 0x1, kFlagReference, "ZQS::Nav::Navigator"},
      {"ZQS::CamUI::MfNavRegistryFilter", "m_filter", 28, type_word(15), 0x1, 0, ""},
      {"ZQS::CamUI::MfNavRegistryFilter", "m_filterRegistry", 29, type_word(16), 0x10000201, 0, ""},
      {"ZQS::CamUI::MfNavPartGroupLevel", "m_machineComponents", 30, type_word(18), 0x800001, 0, "ZQS::OM::TaggedObject"},
      {"ZQS::CamUI::MfNavEditUserDefinedEvents", "m_bEditStartEvents", 0, type_word(0), 0x1, 0, ""},
  };
  const auto classes = library_classes();
  // Counts the rows met so far for each class. After the loop it also tells how many rows each
  // class had in total.
  std::map<std::string, int> position;
  for (const auto& r : rows) {
    const auto& attributes = classes.at(r.class_name).attributes;
    // A class that is met for the first time starts at 0, since the map creates missing entries
    // with that value. The row then takes the current position and moves the counter on by one.
    const int at = position[r.class_name]++;
    // Stops before the list is read past its end, which would happen if a class had more rows than
    // registered attributes.
    ASSERT_LT(at, static_cast<int>(attributes.size())) << r.class_name;
    const auto& a = attributes[static_cast<std::size_t>(at)];
    EXPECT_EQ(a.name, r.attribute) << r.class_name << " declares its attributes in member order";
    EXPECT_EQ(a.schema_id, kSchemaBase + r.number) << r.attribute;
    EXPECT_EQ(a.type_word, r.type_word) << r.attribute;
    EXPECT_EQ(a.storage, r.flags_word) << r.attribute;
    EXPECT_EQ(a.flags, r.default_word) << r.attribute;
    EXPECT_EQ(a.referenced_class, r.referenced) << r.attribute;
  }
  // Closes the gap left by the loop: the loop proves that each row matches an attribute, and this
  // proves that no attribute is without a row. An attribute added at the end of a class is caught
  // only here.
  for (const auto& [name, count] : position)
    EXPECT_EQ(static_cast<int>(classes.at(name).attributes.size()), count) << name << " has no other attributes";
}

// Each module numbers its attributes first, then its classes, from 0 without
// gaps: "ZQS::CamUI::MfNav" 0-30 and 31-71, the commands 0 and 1-23.
TEST(SchemaRegistration, FeatureNavigatorModulesNumberAttributesThenClasses) {
  // Module, number of attributes, number of classes. For "ZQS::CamUI::MfNav" the 41 classes take
  // the numbers 31 to 71, after the 31 attributes. A module without attributes starts its classes
  // at 0, as the assembly view does with 0 to 8.
  const std::tuple<const char*, int, int> modules[] = {
      {"ZQS::CamUI::MfNav", 31, 41},
      {"ZQS::CamUI::MfNavCommands", 1, 23},
      {"ZQS::CamUI::MfNavCamAssemblyView", 0, 9},
      {"ZQS::CamUI::MfNavCamAssemblyCommands", 0, 6},
  };
  int attributes = 0;
  for (const auto& [module, attribute_count, class_count] : modules) {
    std::vector<unsigned> attribute_numbers, class_numbers;
    for (const auto& [name, info] : library_classes()) {
      // The map holds the classes of the whole library, so those of other modules are passed over.
      // Their numbers start again at 0 and would look like duplicates.
      if (info.module != module) continue;
      // Taking the schema base away leaves the plain number: 0x8000001f becomes 31 for
      // MfNavModuleRoot, the first class after the attributes.
      class_numbers.push_back(info.class_word - ZQS::OM::kSchemaBase);
      for (const auto& a : info.attributes) attribute_numbers.push_back(a.schema_id - ZQS::OM::kSchemaBase);
    }
    // The classes arrive sorted by name, which says nothing about their numbers. Sorting makes the
    // comparison with a rising sequence possible.
    std::sort(attribute_numbers.begin(), attribute_numbers.end());
    std::sort(class_numbers.begin(), class_numbers.end());
    std::vector<unsigned> expected_attributes(static_cast<std::size_t>(attribute_count));
    std::iota(expected_attributes.begin(), expected_attributes.end(), 0u);
    std::vector<unsigned> expected_classes(static_cast<std::size_t>(class_count));
    // Starts at the attribute count, because the classes continue the same sequence. Comparing
    // whole vectors catches a gap, a duplicate and a wrong count together.
    std::iota(expected_classes.begin(), expected_classes.end(), static_cast<unsigned>(attribute_count));
    EXPECT_EQ(attribute_numbers, expected_attributes) << module;
    EXPECT_EQ(class_numbers, expected_classes) << module;
    attributes += attribute_count;
  }
  // 31 + 1 + 0 + 0, the numbers from the table above. They are part of the library's total of 202.
  EXPECT_EQ(attributes, 32) << "the feature navigator adds 32 attributes to the library's";
}

// Puts attribute and class numbers into one list, so it proves that they share a sequence without
// gaps or repeats. That the classes come after the attributes is fixed by the class words in the
// main table, which start at 0x8000004e, or 78.
TEST(SchemaRegistration, NavigatorModuleNumbersAttributesThenClassesWithoutGaps) {
  std::vector<unsigned> numbers;
  for (const auto& [name, info] : library_classes()) {
    if (info.module != "ZQS::UI_ONT") continue;
    numbers.push_back(info.class_word - ZQS::OM::kSchemaBase);
    for (const auto& a : info.attributes) numbers.push_back(a.schema_id - ZQS::OM::kSchemaBase);
  }
  std::sort(numbers.begin(), numbers.end());
  // 78 attributes and 10 classes, so the numbers run from 0 to 87. Adding either kind to the
  // module means raising this length.
  std::vector<unsigned> expected(88);
  std::iota(expected.begin(), expected.end(), 0u);
  EXPECT_EQ(numbers, expected);
}

// Needed from here on because the tests create and delete real objects in the simulated host. The
// tests above only read the registration.
class SchemaObjects : public host::testing::HostTest {};

// First makes one object of each class that can be created, then uses two classes of the
// inspection navigator to show that inherited attributes work on a derived object.
TEST_F(SchemaObjects, EveryRegisteredClassCreatesAnObjectOfItsClassWithItsDefaults) {
  const auto classes = library_classes();
  for (const auto& e : kExpected) {
    // The size decides whether the factory can make an object at all. For a class without one, the
    // factory has to raise an error and must not return null.
    if (!classes.at(e.name).has_size) {
      // Registered without a size (ToolDisplay, Subop, SubopTreeRoot): only subclasses are made.
      EXPECT_THROW(ZQS::OM::ObjectFactory::CreateObject(*e.class_id, ZQS::OM::kObjectMemory), host::Error);
      // No object exists for such a class, so the checks below do not apply to it.
      continue;
    }
    ZQS::OM::Object* object = ZQS::OM::ObjectFactory::CreateObject(*e.class_id, ZQS::OM::kObjectMemory);
    // Fatal because the following lines call methods on the object.
    ASSERT_NE(object, nullptr) << e.name;
    EXPECT_EQ(object->GetClassId(), *e.class_id) << e.name;
    // Checks the inheritance on a live object: the base is looked up by name and the object must
    // count as an instance of it, not only of its own class.
    EXPECT_TRUE(OM_is_object_of_class(object, OM_ask_class_id(e.base))) << e.name;
    OM_delete_object(object);
  }
  // InspOnt declares no attributes itself, so the reads and writes below, made with the ids of
  // UI_ONT_app, all go to inherited storage.
  auto* app = ZQS::OM::ObjectFactory::CreateObject(ZQS::CamUI::InspOnt::ThisClassId, ZQS::OM::kObjectMemory);
  // Together with the next line this shows that a logical attribute can start as either value: the
  // first is true without having been set, the second false.
  EXPECT_TRUE(app->GetLogical(ZQS::UI_ONT_app::populate_secondary_windowsAttId));
  EXPECT_FALSE(app->GetLogical(ZQS::UI_ONT_app::m_doSelectionInAllViewsAttId));
  app->SetInt(ZQS::UI_ONT_app::visible_treeAttId, 3);
  EXPECT_EQ(app->GetInt(ZQS::UI_ONT_app::visible_treeAttId), 3);
  OM_delete_object(app);
  auto* item = ZQS::OM::ObjectFactory::CreateObject(ZQS::CamUI::InspOntItem::ThisClassId, ZQS::OM::kObjectMemory);
  // One string belongs to the derived class and the other to its base. Both are written before
  // either is read, so a shared storage place would show up as a wrong first value.
  item->SetString(ZQS::CamUI::InspOntItem::m_stringOrginalTolNameAttId, "TOL_1");
  item->SetString(ZQS::UI_ONT_item::nameAttId, "Probe");
  EXPECT_STREQ(item->GetString(ZQS::CamUI::InspOntItem::m_stringOrginalTolNameAttId), "TOL_1");
  EXPECT_STREQ(item->GetString(ZQS::UI_ONT_item::nameAttId), "Probe");
  OM_delete_object(item);
}

}  // namespace

namespace {

// Gives each test a fresh navigator application with empty lists and default values. Tests change
// it freely, since the next test gets another one.
class NavigatorSchema : public host::testing::HostTest {
 protected:
  // The factory returns the common base type. The cast down holds because the object was created
  // with the id of UI_ONT_app itself.
  NavigatorSchema()
      : app(static_cast<ZQS::UI_ONT_app*>(
            ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_app::ThisClassId, ZQS::OM::kObjectMemory))) {}
  // The fixture owns the application object and deletes it after the test body, so tests delete
  // only what they create themselves.
  ~NavigatorSchema() override { OM_delete_object(app); }
  ZQS::UI_ONT_app* app;
};

// Covers the rule for writing into the list of length n: an index below n replaces, n itself
// appends, and anything larger is refused because it would leave a hole.
TEST_F(NavigatorSchema, RegisteredToolDisplaysAppendAtTheEndAndRefuseAGap) {
  using ZQS::UI_ONT_app;
  // Two plain navigator items serve as entries. The test looks at positions and lengths, and needs
  // only two objects that it can tell apart.
  auto* first = ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_item::ThisClassId, ZQS::OM::kObjectMemory);
  auto* second = ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_item::ThisClassId, ZQS::OM::kObjectMemory);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 0);
  // The list is empty, so index 0 equals its length and appends. The next call does the same with
  // index 1, when the length is 1.
  app->SetRegisteredToolDisplayObj(0, first);
  app->SetRegisteredToolDisplayObj(1, second);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2);
  // Index 0 is already in use, so the entry is exchanged and the length stays at 2. From here on
  // both positions hold the second object.
  app->SetRegisteredToolDisplayObj(0, second);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2) << "replacing does not grow";
  EXPECT_EQ(app->GetReferencedObjectAt(UI_ONT_app::m_registeredToolDisplayListAttId, 0), second);
  try {
    // With a length of 2, index 2 would still append; 3 would leave position 2 unfilled. The error
    // code is checked below, so a failure for another reason does not pass as this refusal.
    app->SetRegisteredToolDisplayObj(3, first);
    ADD_FAILURE() << "an index past the end must be refused";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZQS::OM::kIndexOutOfRangeError);
  }
  // The refused call must leave the list as it was, without growing it first and failing
  // afterwards.
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2);
  // Setting a smaller number cuts the list from the end, so the entry at index 0 is still there
  // afterwards.
  app->SetNumberOfRegisteredToolDisplayObj(1);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 1);
  EXPECT_EQ(app->GetReferencedObjectAt(UI_ONT_app::m_registeredToolDisplayListAttId, 0), second);
  OM_delete_object(first);
  OM_delete_object(second);
}

TEST_F(NavigatorSchema, ArraysHaveTheirDeclaredLengthsAndRefuseSingleValueAccess) {
  using ZQS::UI_ONT_app;
  // Holds pointers to the attribute ids, so the loop reads the ids as they are at run time. The
  // lengths are the ones the attributes were declared with, and a new application already has them
  // in full.
  const std::pair<const ZQS::OM::AttributeId*, int> lengths[] = {
      {&UI_ONT_app::tree_pointersAttId, 5},    {&UI_ONT_app::callback_client_dataAttId, 75},
      {&UI_ONT_app::column_idsAttId, 140},     {&UI_ONT_app::column_availabilityAttId, 140},
      {&UI_ONT_app::menu_entry_sensAttId, 75}, {&UI_ONT_app::m_doSelectionsVisibleInViewAttId, 5},
  };
  for (const auto& [id, length] : lengths) EXPECT_EQ(app->GetArrayLength(*id), length) << id->Number();
  // This attribute is an array, and reading it as a single value is an error; it does not quietly
  // return the first element.
  EXPECT_THROW(app->GetInt(UI_ONT_app::m_frozenColumnsAttId), host::Error);
  // Only arrays declared with a variable length can be resized. The tool display list above is one
  // of those, while this array always has 5 elements.
  EXPECT_THROW(app->SetArrayLength(UI_ONT_app::tree_pointersAttId, 6), host::Error) << "fixed length";
  // Valid positions run from 0 to 139, so 140 is the first one refused. The next two lines use 139
  // to show that the last element can be written and read.
  EXPECT_THROW(app->GetIntAt(UI_ONT_app::column_idsAttId, 140), host::Error);
  app->SetIntAt(UI_ONT_app::column_idsAttId, 139, 27);
  EXPECT_EQ(app->GetIntAt(UI_ONT_app::column_idsAttId, 139), 27);
}

// Never called. The tests need just a function whose address can be stored and compared.
void some_callback(void*) {}

TEST_F(NavigatorSchema, FunctionAndCharacterArraysHoldTheirValuesWithinTheirLengths) {
  using ZQS::UI_ONT_app;
  // Uses the last of the 75 positions, where an error of one in the range check would show.
  app->SetFunctionAt(UI_ONT_app::callback_functionAttId, 74, ZQS::OM::OM_function_s{some_callback});
  EXPECT_EQ(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 74).function, &some_callback);
  // Writing one element leaves the others alone, and unset functions read as null.
  EXPECT_EQ(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 0).function, nullptr);
  EXPECT_THROW(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 75), host::Error);
  // This array has 75 elements too, so index 0 is within range and the refusal can only come from
  // the kind of value.
  EXPECT_THROW(app->GetFunctionAt(UI_ONT_app::callback_client_dataAttId, 0), host::Error) << "not a function array";
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, "CAVITY*");
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "CAVITY*");
  // Longer than the attribute can hold. Of the 300 characters the first 256 are kept, which leaves
  // room for the terminating zero, and the surplus is dropped without an error.
  const std::string long_text(300, 'A');
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, long_text.c_str());
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), std::string(256, 'A')) << "cut to 256 and the end";
  // Written over the long text on purpose: if only the new characters were stored, the remaining
  // As could still be read.
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, "X");
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "X") << "the rest of an older text is cleared";
  // A null pointer is accepted and clears the text, so callers need not test for it first.
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, nullptr);
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "");
  // The attribute is a single integer, so asking for its characters is refused instead of reading
  // it as text.
  EXPECT_THROW(app->GetCharacters(UI_ONT_app::visible_treeAttId), host::Error);
}

// Changes three kinds of storage inside one step, a single tag, one element of a fixed array and
// the length of a variable one, and expects a single undo to bring all of them back.
TEST_F(NavigatorSchema, UndoRestoresArraysAndTheTreePart) {
  using ZQS::UI_ONT_app;
  // These two values are set before the step begins, so they form the state that undo has to
  // return to. They differ from the defaults and from the later values, which makes a missed
  // restore visible.
  app->SetPartUsedForTree(41);
  app->SetLogicalAt(UI_ONT_app::needs_refreshAttId, 2, true);
  OM_undo_begin_step();
  // Saves the object's state in the open step. It has to stand after the step is opened and before
  // the first change, as undo returns to the state held at this moment.
  OM__log(app);
  app->SetPartUsedForTree(0);
  app->SetLogicalAt(UI_ONT_app::needs_refreshAttId, 2, false);
  // Grows the list from 0 to 3 entries without filling them. After the undo the length must be 0
  // again, so the length is restored and not only the contents.
  app->SetNumberOfRegisteredToolDisplayObj(3);
  OM_undo_current_step();
  EXPECT_EQ(app->GetTagValue(UI_ONT_app::m_partUsedForTreeAttId), 41u);
  EXPECT_TRUE(app->GetLogicalAt(UI_ONT_app::needs_refreshAttId, 2));
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 0);
}

}  // namespace
