// The feature navigator's classes besides the application: class ids,
// attribute ids, factories, the module root, the views' names, the items'
// feature references, the MCS and hidden-features filters.
#include "feature_navigator/CamUI_MfNavClasses.hpp"

#include <cmath>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/om/framework_classes.hpp"
#include "host/strings.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

// Class ids (filled by the object model) and attribute ids.
int MfNavModuleRoot::ThisClassId = 0;
int MfNavApp::ThisClassId = 0;
// Each attribute id is the key under which the accessors read and write one value of an object, as
// GetReferencedObject(m_ncfeatAttId) does further down. An attribute added to a class in the
// header needs its definition in this block too, or the program does not link.
OM::AttributeId MfNavApp::m_dialogDataAttId, MfNavApp::m_currentViewAttId, MfNavApp::m_detailsPanelAttId,
    MfNavApp::m_previewDlgAttId, MfNavApp::m_da1OpenAttId, MfNavApp::m_currentFilterAttId, MfNavApp::m_memPoolAttId,
    MfNavApp::m_bShowPMIAttId, MfNavApp::m_setupAttId, MfNavApp::m_bShowFeatureDirectionAttId;
int MfNavItem::ThisClassId = 0;
OM::AttributeId MfNavItem::m_fbmGeomAttId, MfNavItem::m_ncfeatAttId;
int MfNavPartItem::ThisClassId = 0;
int MfNavPMIItem::ThisClassId = 0;
int MfNavParamItem::ThisClassId = 0;
int MfNavFeatureProcessItem::ThisClassId = 0;
int MfNavDetailsPanel::ThisClassId = 0;
OM::AttributeId MfNavDetailsPanel::m_featureTypeAttId, MfNavDetailsPanel::m_attrsAttId,
    MfNavDetailsPanel::m_bHideUndefinedAtributesAttId;
int MfNavFeatureDetails::ThisClassId = 0;
int MfNavDetailsItem::ThisClassId = 0;
OM::AttributeId MfNavDetailsItem::m_featuresAttId, MfNavDetailsItem::m_strEditValueAttId,
    MfNavDetailsItem::m_currentValueAttId, MfNavDetailsItem::m_originalValueAttId,
    MfNavDetailsItem::m_attributeTypeAttId, MfNavDetailsItem::m_valueChangedAttId,
    MfNavDetailsItem::m_sameCurrentValueAttId, MfNavDetailsItem::m_sameOriginalValueAttId;
int MfNavColumn::ThisClassId = 0;
OM::AttributeId MfNavColumn::m_indexAttId, MfNavColumn::m_existAttId;
int MfNavFeatureView::ThisClassId = 0;
int MfNavFeatureGroupView::ThisClassId = 0;
OM::AttributeId MfNavFeatureGroupView::m_itemUnusedGroupAttId;
int MfNavPMIDetails::ThisClassId = 0;
int MfNavMCSFilter::ThisClassId = 0;
// Two references of the MCS filter: the filter object that knows the direction, which the
// disconnect deletes, and the navigator, which it only uses and leaves alone.
OM::AttributeId MfNavMCSFilter::m_mcsFilterAttId, MfNavMCSFilter::m_navigatorAttId;
int MfNavBlankedFeatureFilter::ThisClassId = 0;
int MfNavRegistryFilter::ThisClassId = 0;
OM::AttributeId MfNavRegistryFilter::m_filterAttId, MfNavRegistryFilter::m_filterRegistryAttId;
int MfNavPartFilter::ThisClassId = 0;
int MfNavPartGroupLevel::ThisClassId = 0;
OM::AttributeId MfNavPartGroupLevel::m_machineComponentsAttId;
int MfNavEditUserDefinedEvents::ThisClassId = 0;
OM::AttributeId MfNavEditUserDefinedEvents::m_bEditStartEventsAttId;
int MfNavCamAssemblyView::ThisClassId = 0;
int MfNavCamAssemblyItem::ThisClassId = 0;

// Defines the class id and nothing else, so a class that also has attribute ids needs those
// defined separately. MfNavToggleCommand and MfNavCamAssemblyCommand are left out because they
// declare no ThisClassId of their own; only the commands derived from them do.
#define MFNAV_CLASS_ID(Name) int Name::ThisClassId = 0;
MFNAV_CLASS_ID(MfNavAttributeNameColumn)
MFNAV_CLASS_ID(MfNavAttributeValueColumn)
MFNAV_CLASS_ID(MfNavAttributeOverriddenColumn)
MFNAV_CLASS_ID(MfNavAttributeOriginalValueColumn)
MFNAV_CLASS_ID(MfNavFeatureNameColumn)
MFNAV_CLASS_ID(MfNavFeatureTypeColumn)
MFNAV_CLASS_ID(MfNavFeatureOperationStatusColumn)
MFNAV_CLASS_ID(MfNavFeatureSourceColumn)
MFNAV_CLASS_ID(MfNavFeatureAttributeOverriddenColumn)
MFNAV_CLASS_ID(MfNavFeatureAttributeColumn)
MFNAV_CLASS_ID(MfNavFeatureGroupNameColumn)
MFNAV_CLASS_ID(MfNavStartUDEColumn)
MFNAV_CLASS_ID(MfNavEndUDEColumn)
MFNAV_CLASS_ID(MfNavMultiGroupsColumn)
MFNAV_CLASS_ID(MfNavFeatureGroupOperationsColumn)
MFNAV_CLASS_ID(MfNavPMIParameterColumn)
MFNAV_CLASS_ID(MfNavPMIValueColumn)
MFNAV_CLASS_ID(MfNavPMIExpressionColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyNameColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyFeatureNameColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyOperationNameColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyInstanceColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyMCSColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyProgramColumn)
MFNAV_CLASS_ID(MfNavCamAssemblyStatusColumn)
MFNAV_CLASS_ID(MfNavFeatureGroupLevel)
MFNAV_CLASS_ID(MfNavParamGroupLevel)
MFNAV_CLASS_ID(MfNavFeatureLevel)
MFNAV_CLASS_ID(MfNavPMILevel)
MFNAV_CLASS_ID(MfNavApproveChanges)
MFNAV_CLASS_ID(MfNavDeleteFeatures)
MFNAV_CLASS_ID(MfNavGroupByFeatureGroup)
MFNAV_CLASS_ID(MfNavFindOperations)
MFNAV_CLASS_ID(MfNavFindTools)
MFNAV_CLASS_ID(MfNavGroupByNone)
MFNAV_CLASS_ID(MfNavGroupByPart)
MFNAV_CLASS_ID(MfNavShowPMI)
MFNAV_CLASS_ID(MfNavToggleFilterCommand)
MFNAV_CLASS_ID(MfNavActivateFiltersCommand)
MFNAV_CLASS_ID(MfNavCreateFeatureProcess)
MFNAV_CLASS_ID(MfNavApproveFeatureProcess)
MFNAV_CLASS_ID(MfNavRedistributeGeometry)
MFNAV_CLASS_ID(MfNavRecreateProcess)
MFNAV_CLASS_ID(MfNavGenerateFeatureProcesses)
MFNAV_CLASS_ID(MfNavShowFeatureDirection)
MFNAV_CLASS_ID(MfNavHideUndefinedAttributes)
MFNAV_CLASS_ID(MfNavEditFeatureCSYS)
MFNAV_CLASS_ID(MfNavRefreshNavigator)
MFNAV_CLASS_ID(MfNavShowFeatureVolume)
MFNAV_CLASS_ID(MfNavTeachFeatures)
MFNAV_CLASS_ID(MfNavFlipDirection)
MFNAV_CLASS_ID(MfNavAutomaticCreateLinked)
MFNAV_CLASS_ID(ShowCamAssemblyView)
MFNAV_CLASS_ID(MfNavCamAssemFilterSetting)
MFNAV_CLASS_ID(MfNavCamAssemGrouping)
MFNAV_CLASS_ID(MfNavCamAssemApplyFilter)
MFNAV_CLASS_ID(MfNavCamAssemUpdate)
#undef MFNAV_CLASS_ID

void MfNav_route_destroy(OM::Object* object) { object->cascade_destroy(); }

namespace {
// A new object of the class, initialised by `init` (deleted again when that fails).
template <class T, class Init>
T* make_initialised(Init init) {
  // ThisClassId is read when the object is made, not when the program starts, so the object model
  // must have filled it in by then; until that happens it is still 0.
  return UI_CAM_create_initialised<T>(T::ThisClassId, init);
}
}  // namespace

// The class is chosen at run time by its id, so one function serves both the command templates of
// the header and the framework's own commands. The header casts the result to its Command type
// without a check; that holds only because it passes the ThisClassId of the same class.
Nav::NavigatorCommand* MfNav_create_command_of_class(int class_id, Nav::NavigatorView* view, int id,
                                                     const char* label) {
  // InitCreate is virtual: although called through the base pointer, the override of a class such
  // as MfNavDeleteFeatures is the one that runs.
  return UI_CAM_create_initialised<Nav::NavigatorCommand>(
      class_id, [&](Nav::NavigatorCommand* command) { command->InitCreate(view, id, label); });
}

Nav::NavigatorCommand* MfNav_make_framework_command(bool freeze, int id, const char* label) {
  // These two classes belong to the framework, so their ids are host constants instead of a
  // ThisClassId. With freeze true the freeze command is made, with false its counterpart; the null
  // view ties neither to a particular view.
  return MfNav_create_command_of_class(freeze ? OM_CLASS_NAV_FREEZE_COLUMNS : OM_CLASS_NAV_UNFREEZE_COLUMNS, nullptr,
                                       id, label);
}

// ---------------------------------------------------------------------------

MfNavModuleRoot* MfNavModuleRootFactory::Create() {
  return make_initialised<MfNavModuleRoot>([](MfNavModuleRoot* root) { root->InitCreate(); });
}


// The three view factories work alike: the navigator is handed to the view's own InitCreate, the
// overload that takes a navigator.
MfNavFeatureView* MfNavFeatureViewFactory::Create(Nav::Navigator* navigator) {
  return make_initialised<MfNavFeatureView>([navigator](MfNavFeatureView* v) { v->InitCreate(navigator); });
}
MfNavFeatureGroupView* MfNavFeatureGroupViewFactory::Create(Nav::Navigator* navigator) {
  return make_initialised<MfNavFeatureGroupView>([navigator](MfNavFeatureGroupView* v) { v->InitCreate(navigator); });
}
MfNavCamAssemblyView* MfNavCamAssemblyViewFactory::Create(Nav::Navigator* navigator) {
  return make_initialised<MfNavCamAssemblyView>([navigator](MfNavCamAssemblyView* v) { v->InitCreate(navigator); });
}
MfNavCamAssemblyItem* MfNavCamAssemblyItemFactory::Create(Nav::NavigatorView* view, Nav::NavigatorItem* parent,
                                                          const char* text) {
  return make_initialised<MfNavCamAssemblyItem>(
      [&](MfNavCamAssemblyItem* item) { item->InitCreate(view, parent, text); });
}

// The cast gives null both when no feature is set and when the referenced object is of another
// class, so callers must check the result.
NCFEAT* MfNavItem::GetNcfeat() const { return dynamic_cast<NCFEAT*>(GetReferencedObject(m_ncfeatAttId)); }
void MfNavItem::SetNcfeat(NCFEAT* feature) {
  // The object is logged before its attribute is written, and only if it is not logged yet. The
  // setters below keep the same order; a new one should as well.
  if (!IsLogged()) OM__log(this);
  SetReferencedObject(m_ncfeatAttId, feature);
}
PARAM* MfNavItem::GetFbmGeom() const { return dynamic_cast<PARAM*>(GetReferencedObject(m_fbmGeomAttId)); }
void MfNavItem::SetFbmGeom(PARAM* group) {
  if (!IsLogged()) OM__log(this);
  SetReferencedObject(m_fbmGeomAttId, group);
}

bool MfNavEditUserDefinedEvents::GetEditStartEvents() const { return GetLogical(m_bEditStartEventsAttId); }
// The flag tells the two uses of this one command class apart: true for start events, false for
// end events.
void MfNavEditUserDefinedEvents::SetEditStartEvents(bool start) {
  if (!IsLogged()) OM__log(this);
  SetLogical(m_bEditStartEventsAttId, start);
}

// ---------------------------------------------------------------------------
// Filters.

MfNavMCSFilter* MfNavMCSFilterFactory::Create(PARAM* mcs, Nav::Navigator* navigator) {
  return make_initialised<MfNavMCSFilter>([&](MfNavMCSFilter* f) { f->InitCreate(mcs, navigator); });
}

// Sets the name first, then the navigator, then the object that holds the MCS's direction. Should
// execution go on after the assertion with a null MCS, the name is empty and the tag 0.
void MfNavMCSFilter::InitCreate(PARAM* mcs, Nav::Navigator* navigator) {
  HOST_ASSERT_TEXT(mcs != nullptr, "pMCS != NULL");
  Nav::NavigatorFilter::InitCreate(mcs ? mcs->name().c_str() : "");
  SetNavigator(navigator);
  if (!IsLogged()) OM__log(this);
  OM::Object* root = navigator ? navigator->GetModuleRoot() : nullptr;
  // The filter object is made with the navigator's module root, or with null when there is no
  // navigator. From here on this filter answers for it: implement_disconnect deletes it.
  SetReferencedObject(m_mcsFilterAttId, MFM_filter_mcsFactory::object(root, mcs ? mcs->GetTag() : 0));
}

MFM_filter_mcs* MfNavMCSFilter::GetMcsFilter() const {
  return dynamic_cast<MFM_filter_mcs*>(GetReferencedObject(m_mcsFilterAttId));
}
Nav::Navigator* MfNavMCSFilter::GetNavigator() const {
  return dynamic_cast<Nav::Navigator*>(GetReferencedObject(m_navigatorAttId));
}
void MfNavMCSFilter::SetNavigator(Nav::Navigator* navigator) {
  if (!IsLogged()) OM__log(this);
  SetReferencedObject(m_navigatorAttId, navigator);
}

// Without a navigator the call ends before the base class is told, so the active state stays as it
// was. Otherwise the state is set first and the view refreshed after it, so that the refresh
// already works with the new state.
void MfNavMCSFilter::SetIsActive(bool active) {
  Nav::Navigator* navigator = GetNavigator();
  if (!navigator) return;
  Nav::NavigatorFilter::SetIsActive(active);
  if (Nav::NavigatorView* view = navigator->GetActiveView()) view->Refresh();
}

// True keeps the object, false drops it. Anything that cannot be judged is kept: an object that is
// not a feature, a filter without its MCS object, or an MCS that gives no direction.
bool MfNavMCSFilter::DoFilterObject(OM::Object* object) {
  // Compared with a squared distance, so vectors may lie up to 1e-10 apart.
  constexpr double kSameDirection = 1e-20;
  double v[3] = {0, 0, 0};
  const MFM_filter_mcs* mcs = GetMcsFilter();
  const auto* feature = dynamic_cast<const NCFEAT*>(object);
  // The order of the tests matters: mcs is checked before AskDirection is called on it, and that
  // call fills v for the loop below.
  if (!mcs || !mcs->AskDirection(v) || !feature) return true;
  // One matching direction is enough; a feature without directions is dropped. With v = (0, 0, 1),
  // a direction (0, 0, 1) gives 0 and is kept, while (0, 0, -1) gives dz = -2, so 4, and does not
  // match. Length counts too: (0, 0, 2) gives 1 and does not match either.
  for (const auto& d : feature->GetDirections()) {
    const double dx = d[0] - v[0], dy = d[1] - v[1], dz = d[2] - v[2];
    if (std::fabs(dx * dx + dy * dy + dz * dz) <= kSameDirection) return true;
  }
  return false;
}

// The own part goes first, while the references to the filter object and the navigator can still
// be read; the base class follows.
void MfNavMCSFilter::cascade_disconnect() {
  implement_disconnect();
  Nav::NavigatorFilter::cascade_disconnect();
}

void MfNavMCSFilter::implement_disconnect() {
  MFM_filter_mcs* filter = GetMcsFilter();
  // A repeated call ends here, because the first one cleared the reference.
  if (!filter) return;
  Nav::Navigator* navigator = GetNavigator();
  // Observing stops before SetMcs(0) below, since the MCS to let go of is still asked from the
  // filter object. The step is skipped when the navigator, its module root or its observer
  // interface is not there.
  if (navigator && navigator->GetModuleRoot())
    if (auto* observer = dynamic_cast<UI::IObserver*>(navigator))
      navigator->GetModuleRoot()->StopObservingObject(filter->GetMcs(), observer);
  filter->SetMcs(0);
  if (!IsLogged()) OM__log(this);
  // The reference is cleared before the object is deleted, so the attribute never points to a
  // deleted object. The local pointer keeps it reachable for the delete.
  SetReferencedObject(m_mcsFilterAttId, nullptr);
  OM_delete_object(filter);
}

MfNavBlankedFeatureFilter* MfNavBlankedFeatureFilterFactory::Create() {
  return make_initialised<MfNavBlankedFeatureFilter>([](MfNavBlankedFeatureFilter* f) { f->InitCreate(); });
}

void MfNavBlankedFeatureFilter::InitCreate() {
  // The name is translated when the filter is made; the temporary string lives until the call
  // returns.
  Nav::NavigatorFilter::InitCreate(platform::translate("Hidden Features").c_str());
}

bool MfNavBlankedFeatureFilter::DoFilterObject(OM::Object* object) {
  const auto* feature = dynamic_cast<const NCFEAT*>(object);
  // Only a feature that is blanked gives false and is dropped; objects that are not features pass,
  // as in the MCS filter.
  return !(feature && feature->IsBlanked());
}

}  // namespace ZQS::CamUI
