// Schemas of the feature navigator's four modules as the object model
// registers them (the registrants are built by the library's schema registry
// at load): "ZQS::CamUI::MfNav" (31 attributes numbered 0 to 30, then 41
// classes 31 to 71), "ZQS::CamUI::MfNavCommands" (one attribute, then 23
// command classes 1 to 23), "ZQS::CamUI::MfNavCamAssemblyView" (9 classes)
// and "ZQS::CamUI::MfNavCamAssemblyCommands" (6 classes). Every number
// carries bit 31.
#include <array>
#include <cstddef>
#include <iterator>
#include <new>
#include <span>
#include <utility>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS::CamUI {

namespace {

using namespace ZQS::OM;

// Type codes of the attribute records.
constexpr int kWideString = 16;
constexpr int kTaggedObjectArray = OM::kKindObjectArray;
// Flags words: bit 0 always; bit 9 an owned value, bit 23 a referenced
// object that is logged with the owner, bit 28 a wide text.
constexpr std::int32_t kBit0 = 0x1;
// Each constant is the sum of its named bits: 0x800001 is bit 23 with bit 0, and 0x10000201 is bit
// 28 with bits 9 and 0.
constexpr std::int32_t kBits0_23 = 0x800001;
constexpr std::int32_t kBits0_9 = 0x201;
constexpr std::int32_t kBits0_9_23 = 0x800201;
constexpr std::int32_t kBits0_9_28 = 0x10000201;
// Default word of a reference.
constexpr std::int32_t kReferenceDefault = kFlagReference;

// The records take the address of these pointers, not the text, so each name has to be an object
// with static storage; a literal in the table would not do. The spelling must match the name under
// which the class is registered, such as MfNavDetailsPanel in the class table below.
const char* const kDetailsPanelClass = "ZQS::CamUI::MfNavDetailsPanel";
const char* const kRegistryFilterClass = "ZQS::CamUI::MfNavRegistryFilter";
const char* const kSetupClass = "ZQS::SETUP";
const char* const kFbmGeomClass = "ZQS::FBM_geom";
const char* const kNcfeatClass = "ZQS::NCFEAT";
const char* const kColumnClass = "ZQS::CamUI::MfNavColumn";
const char* const kTaggedObjectClass = "ZQS::OM::TaggedObject";
const char* const kNavItemClass = "ZQS::Nav::NavigatorItem";
const char* const kMcsFilterClass = "ZQS::MFM_filter_mcs";
const char* const kNavigatorClass = "ZQS::Nav::Navigator";

// The number is the attribute's number in the whole module, the place its position within the
// class, counted from 0. The function is constexpr so that the tables below can be filled at
// compile time.
constexpr ClassAttributeStruct value(const int* owner, AttributeId* id, const char* name, int number, int place, int kind,
                           std::int32_t flags) {
  return Schema::record(owner, id, name, number, place, type_word(kind), flags, 0);
}
// The array length stays 0 for a single reference; only m_attrs passes kArrayVariable. The
// referenced argument is the address of one of the name pointers above.
constexpr ClassAttributeStruct reference(const int* owner, AttributeId* id, const char* name, int number, int place,
                               const char* const* referenced, std::int32_t flags, int array_length = 0) {
  return Schema::record(owner, id, name, number, place, type_word(kKindReference, array_length), flags,
                        kReferenceDefault, nullptr, referenced);
}
constexpr ClassAttributeStruct objects(const int* owner, AttributeId* id, const char* name, int number, int place) {
  // An array of tagged objects is no reference: its default word is 0.
  return Schema::record(owner, id, name, number, place, type_word(kTaggedObjectArray), kBits0_23, 0, nullptr,
                        &kTaggedObjectClass);
}

using App = MfNavApp;
// The rows follow the places, not the numbers: pointers and references come first, then the
// integer, then the logicals. m_currentView, for example, has number 1 and place 6. Of the
// references only m_detailsPanel has bit 23; the current filter and the setup are not logged with
// the navigator. The table is constinit but not const, as ClassRow holds a span of writable
// records.
constinit ClassAttributeStruct kAppAttributes[] = {
    value(&App::ThisClassId, &App::m_dialogDataAttId, "m_dialogData", 0, 0, kKindPointer, kBit0),
    reference(&App::ThisClassId, &App::m_detailsPanelAttId, "m_detailsPanel", 2, 1, &kDetailsPanelClass, kBits0_23),
    value(&App::ThisClassId, &App::m_previewDlgAttId, "m_previewDlg", 3, 2, kKindPointer, kBit0),
    reference(&App::ThisClassId, &App::m_currentFilterAttId, "m_currentFilter", 5, 3, &kRegistryFilterClass, kBit0),
    value(&App::ThisClassId, &App::m_memPoolAttId, "m_memPool", 6, 4, kKindPointer, kBit0),
    reference(&App::ThisClassId, &App::m_setupAttId, "m_setup", 8, 5, &kSetupClass, kBit0),
    value(&App::ThisClassId, &App::m_currentViewAttId, "m_currentView", 1, 6, kKindInt, kBit0),
    value(&App::ThisClassId, &App::m_da1OpenAttId, "m_da1Open", 4, 7, kKindLogical, kBit0),
    value(&App::ThisClassId, &App::m_bShowPMIAttId, "m_bShowPMI", 7, 8, kKindLogical, kBit0),
    value(&App::ThisClassId, &App::m_bShowFeatureDirectionAttId, "m_bShowFeatureDirection", 9, 9, kKindLogical, kBit0),
};
// Numbers run on from the table before, here 10 and 11, while places start again at 0 in each
// class.
constinit ClassAttributeStruct kItemAttributes[] = {
    reference(&MfNavItem::ThisClassId, &MfNavItem::m_fbmGeomAttId, "m_fbmGeom", 10, 0, &kFbmGeomClass, kBits0_23),
    reference(&MfNavItem::ThisClassId, &MfNavItem::m_ncfeatAttId, "m_ncfeat", 11, 1, &kNcfeatClass, kBits0_23),
};
using Panel = MfNavDetailsPanel;
// m_attrs is a list of columns of variable length: an owned value whose objects are also logged
// with the panel, hence bits 9 and 23 together.
constinit ClassAttributeStruct kPanelAttributes[] = {
    value(&Panel::ThisClassId, &Panel::m_featureTypeAttId, "m_featureType", 12, 0, kKindString, kBits0_9),
    reference(&Panel::ThisClassId, &Panel::m_attrsAttId, "m_attrs", 13, 1, &kColumnClass, kBits0_9_23,
              kArrayVariable),
    value(&Panel::ThisClassId, &Panel::m_bHideUndefinedAtributesAttId, "m_bHideUndefinedAtributes", 14, 2,
          kKindLogical, kBit0),
};
using Details = MfNavDetailsItem;
// Numbers 15 to 22 are each used once but out of order: m_valueChanged has number 16 and place 5,
// because the logicals stand last.
constinit ClassAttributeStruct kDetailsItemAttributes[] = {
    objects(&Details::ThisClassId, &Details::m_featuresAttId, "m_features", 15, 0),
    value(&Details::ThisClassId, &Details::m_strEditValueAttId, "m_strEditValue", 17, 1, kWideString, kBits0_9_28),
    value(&Details::ThisClassId, &Details::m_currentValueAttId, "m_currentValue", 19, 2, kKindString, kBits0_9),
    value(&Details::ThisClassId, &Details::m_originalValueAttId, "m_originalValue", 20, 3, kKindString, kBits0_9),
    value(&Details::ThisClassId, &Details::m_attributeTypeAttId, "m_attributeType", 18, 4, kKindInt, kBit0),
    value(&Details::ThisClassId, &Details::m_valueChangedAttId, "m_valueChanged", 16, 5, kKindLogical, kBit0),
    value(&Details::ThisClassId, &Details::m_sameCurrentValueAttId, "m_sameCurrentValue", 21, 6, kKindLogical, kBit0),
    value(&Details::ThisClassId, &Details::m_sameOriginalValueAttId, "m_sameOriginalValue", 22, 7, kKindLogical,
          kBit0),
};
// The integer has the first place although the logical has the lower number: 24 goes with place 0,
// 23 with place 1.
constinit ClassAttributeStruct kColumnAttributes[] = {
    value(&MfNavColumn::ThisClassId, &MfNavColumn::m_indexAttId, "m_index", 24, 0, kKindInt, kBit0),
    value(&MfNavColumn::ThisClassId, &MfNavColumn::m_existAttId, "m_exist", 23, 1, kKindLogical, kBit0),
};
// Without bit 23 the referenced item is not logged along with the view; setUnusedGroupItem logs
// the view itself before it changes the reference.
constinit ClassAttributeStruct kGroupViewAttributes[] = {
    reference(&MfNavFeatureGroupView::ThisClassId, &MfNavFeatureGroupView::m_itemUnusedGroupAttId,
              "m_itemUnusedGroup", 25, 0, &kNavItemClass, kBit0),
};
constinit ClassAttributeStruct kMcsFilterAttributes[] = {
    reference(&MfNavMCSFilter::ThisClassId, &MfNavMCSFilter::m_mcsFilterAttId, "m_mcsFilter", 26, 0, &kMcsFilterClass,
              kBits0_23),
    reference(&MfNavMCSFilter::ThisClassId, &MfNavMCSFilter::m_navigatorAttId, "m_navigator", 27, 1,
              &kNavigatorClass, kBit0),
};
// The registry text is wide and owned, so it carries bits 9 and 28, while m_filter is a bare
// pointer with bit 0 alone.
constinit ClassAttributeStruct kRegistryFilterAttributes[] = {
    value(&MfNavRegistryFilter::ThisClassId, &MfNavRegistryFilter::m_filterAttId, "m_filter", 28, 0, kKindPointer,
          kBit0),
    value(&MfNavRegistryFilter::ThisClassId, &MfNavRegistryFilter::m_filterRegistryAttId, "m_filterRegistry", 29, 1,
          kWideString, kBits0_9_28),
};
// Number 30 is the last attribute number of the module and the classes go on at 31. One more
// attribute at the end would need a number that a class holds now, so the class numbers would have
// to move.
constinit ClassAttributeStruct kPartLevelAttributes[] = {
    objects(&MfNavPartGroupLevel::ThisClassId, &MfNavPartGroupLevel::m_machineComponentsAttId, "m_machineComponents",
            30, 0),
};
// This table belongs to another module, so the count starts again at 0, and that module's classes
// begin at 1.
constinit ClassAttributeStruct kEditEventsAttributes[] = {
    value(&MfNavEditUserDefinedEvents::ThisClassId, &MfNavEditUserDefinedEvents::m_bEditStartEventsAttId,
          "m_bEditStartEvents", 0, 0, kKindLogical, kBit0),
};

// One class of a module.
struct ClassRow {
  const char* name;
  // The base is given by registered name, not by type, so the compiler does not check it against
  // the C++ base class.
  const char* base;
  int number;
  // Points to the static ThisClassId of the class, the variable that the views' commands and
  // columns are created by.
  int* class_id;
  std::span<ClassAttributeStruct> attributes;
  ClassRegistrant::CreateCallback create;
  ClassRegistrant::SizeCallback size;
};

// Construct-in-place: null memory gives null.
template <class T>
Object* create(void* memory) {
  // The caller provides the memory, at least as many bytes as size<T> reports; the object is built
  // in place and returned as its base Object. The leading :: picks the global placement form even
  // if T has an operator new of its own.
  return memory ? ::new (memory) T() : nullptr;
}
template <class T>
std::size_t size() {
  return sizeof(T);
}

// Id, construction and size are all taken from T, so they cannot disagree. The name is only text:
// it must be typed to match the class, since nothing here checks it.
template <class T>
constexpr ClassRow row(const char* name, const char* base, int number, std::span<ClassAttributeStruct> attributes = {}) {
  return ClassRow{name, base, number, &T::ThisClassId, attributes, create<T>, size<T>};
}

// Joins two literals at compile time, so the argument must be a literal: NAV_BASE("NavigatorView")
// becomes "ZQS::Nav::NavigatorView".
#define NAV_BASE(name) "ZQS::Nav::" name

// The number of a row is its index plus 31, so MfNavApp at index 1 has 32. Slots and build
// functions follow the index by themselves, but the number is written by hand.
// MfNavFeatureProcessItem and MfNavPartFilter derive from other classes of this table, and both
// stand after their base. Nine classes bring attribute tables, with 31 records between them.
constexpr ClassRow kMfNav[] = {
    row<MfNavModuleRoot>("ZQS::CamUI::MfNavModuleRoot", NAV_BASE("NavigatorModuleRoot"), 31),
    row<MfNavApp>("ZQS::CamUI::MfNavApp", NAV_BASE("Navigator"), 32, kAppAttributes),
    row<MfNavItem>("ZQS::CamUI::MfNavItem", NAV_BASE("NavigatorItem"), 33, kItemAttributes),
    row<MfNavPartItem>("ZQS::CamUI::MfNavPartItem", NAV_BASE("NavigatorItem"), 34),
    row<MfNavPMIItem>("ZQS::CamUI::MfNavPMIItem", NAV_BASE("NavigatorItem"), 35),
    row<MfNavParamItem>("ZQS::CamUI::MfNavParamItem", NAV_BASE("NavigatorItem"), 36),
    row<MfNavFeatureProcessItem>("ZQS::CamUI::MfNavFeatureProcessItem", "ZQS::CamUI::MfNavParamItem", 37),
    row<MfNavDetailsPanel>("ZQS::CamUI::MfNavDetailsPanel", NAV_BASE("NavigatorDialog"), 38, kPanelAttributes),
    row<MfNavFeatureDetails>("ZQS::CamUI::MfNavFeatureDetails", NAV_BASE("NavigatorView"), 39),
    row<MfNavAttributeNameColumn>("ZQS::CamUI::MfNavAttributeNameColumn", NAV_BASE("NavigatorColumn"), 40),
    row<MfNavAttributeValueColumn>("ZQS::CamUI::MfNavAttributeValueColumn", NAV_BASE("NavigatorColumn"), 41),
    row<MfNavAttributeOverriddenColumn>("ZQS::CamUI::MfNavAttributeOverriddenColumn", NAV_BASE("NavigatorColumn"), 42),
    row<MfNavAttributeOriginalValueColumn>("ZQS::CamUI::MfNavAttributeOriginalValueColumn",
                                           NAV_BASE("NavigatorColumn"), 43),
    row<MfNavDetailsItem>("ZQS::CamUI::MfNavDetailsItem", NAV_BASE("NavigatorItem"), 44, kDetailsItemAttributes),
    row<MfNavColumn>("ZQS::CamUI::MfNavColumn", "ZQS::NAV_column", 45, kColumnAttributes),
    row<MfNavFeatureView>("ZQS::CamUI::MfNavFeatureView", NAV_BASE("NavigatorView"), 46),
    row<MfNavFeatureNameColumn>("ZQS::CamUI::MfNavFeatureNameColumn", NAV_BASE("NavigatorColumn"), 47),
    row<MfNavFeatureTypeColumn>("ZQS::CamUI::MfNavFeatureTypeColumn", NAV_BASE("NavigatorColumn"), 48),
    row<MfNavFeatureOperationStatusColumn>("ZQS::CamUI::MfNavFeatureOperationStatusColumn",
                                           NAV_BASE("NavigatorColumn"), 49),
    row<MfNavFeatureSourceColumn>("ZQS::CamUI::MfNavFeatureSourceColumn", NAV_BASE("NavigatorColumn"), 50),
    row<MfNavFeatureAttributeOverriddenColumn>("ZQS::CamUI::MfNavFeatureAttributeOverriddenColumn",
                                               NAV_BASE("NavigatorColumn"), 51),
    row<MfNavFeatureAttributeColumn>("ZQS::CamUI::MfNavFeatureAttributeColumn", NAV_BASE("NavigatorColumn"), 52),
    row<MfNavFeatureGroupView>("ZQS::CamUI::MfNavFeatureGroupView", NAV_BASE("NavigatorView"), 53,
                               kGroupViewAttributes),
    row<MfNavFeatureGroupNameColumn>("ZQS::CamUI::MfNavFeatureGroupNameColumn", NAV_BASE("NavigatorColumn"), 54),
    row<MfNavStartUDEColumn>("ZQS::CamUI::MfNavStartUDEColumn", NAV_BASE("NavigatorColumn"), 55),
    row<MfNavEndUDEColumn>("ZQS::CamUI::MfNavEndUDEColumn", NAV_BASE("NavigatorColumn"), 56),
    row<MfNavMultiGroupsColumn>("ZQS::CamUI::MfNavMultiGroupsColumn", NAV_BASE("NavigatorColumn"), 57),
    row<MfNavFeatureGroupOperationsColumn>("ZQS::CamUI::MfNavFeatureGroupOperationsColumn",
                                           NAV_BASE("NavigatorColumn"), 58),
    row<MfNavMCSFilter>("ZQS::CamUI::MfNavMCSFilter", NAV_BASE("NavigatorFilter"), 59, kMcsFilterAttributes),
    row<MfNavBlankedFeatureFilter>("ZQS::CamUI::MfNavBlankedFeatureFilter", NAV_BASE("NavigatorFilter"), 60),
    row<MfNavRegistryFilter>("ZQS::CamUI::MfNavRegistryFilter", NAV_BASE("NavigatorFilter"), 61,
                             kRegistryFilterAttributes),
    row<MfNavPartFilter>("ZQS::CamUI::MfNavPartFilter", "ZQS::CamUI::MfNavRegistryFilter", 62),
    row<MfNavPMIDetails>("ZQS::CamUI::MfNavPMIDetails", NAV_BASE("NavigatorView"), 63),
    row<MfNavPMIParameterColumn>("ZQS::CamUI::MfNavPMIParameterColumn", NAV_BASE("NavigatorColumn"), 64),
    row<MfNavPMIValueColumn>("ZQS::CamUI::MfNavPMIValueColumn", NAV_BASE("NavigatorColumn"), 65),
    row<MfNavPMIExpressionColumn>("ZQS::CamUI::MfNavPMIExpressionColumn", NAV_BASE("NavigatorColumn"), 66),
    row<MfNavFeatureGroupLevel>("ZQS::CamUI::MfNavFeatureGroupLevel", NAV_BASE("NavigatorGroupLevel"), 67),
    row<MfNavParamGroupLevel>("ZQS::CamUI::MfNavParamGroupLevel", NAV_BASE("NavigatorGroupLevel"), 68),
    row<MfNavPartGroupLevel>("ZQS::CamUI::MfNavPartGroupLevel", NAV_BASE("NavigatorGroupLevel"), 69,
                             kPartLevelAttributes),
    row<MfNavFeatureLevel>("ZQS::CamUI::MfNavFeatureLevel", NAV_BASE("NavigatorGroupLevel"), 70),
    row<MfNavPMILevel>("ZQS::CamUI::MfNavPMILevel", NAV_BASE("NavigatorGroupLevel"), 71),
};

constexpr const char* kCommand = NAV_BASE("NavigatorCommand");
// Numbers are the index plus 1 because the module's one attribute takes 0: MfNavTeachFeatures at
// index 21 has 22. Only MfNavEditUserDefinedEvents brings an attribute table.
constexpr ClassRow kMfNavCommands[] = {
    row<MfNavApproveChanges>("ZQS::CamUI::MfNavApproveChanges", kCommand, 1),
    row<MfNavDeleteFeatures>("ZQS::CamUI::MfNavDeleteFeatures", kCommand, 2),
    row<MfNavGroupByFeatureGroup>("ZQS::CamUI::MfNavGroupByFeatureGroup", kCommand, 3),
    row<MfNavEditUserDefinedEvents>("ZQS::CamUI::MfNavEditUserDefinedEvents", kCommand, 4, kEditEventsAttributes),
    row<MfNavFindOperations>("ZQS::CamUI::MfNavFindOperations", kCommand, 5),
    row<MfNavFindTools>("ZQS::CamUI::MfNavFindTools", kCommand, 6),
    row<MfNavGroupByNone>("ZQS::CamUI::MfNavGroupByNone", kCommand, 7),
    row<MfNavGroupByPart>("ZQS::CamUI::MfNavGroupByPart", kCommand, 8),
    row<MfNavShowPMI>("ZQS::CamUI::MfNavShowPMI", kCommand, 9),
    row<MfNavToggleFilterCommand>("ZQS::CamUI::MfNavToggleFilterCommand", kCommand, 10),
    row<MfNavActivateFiltersCommand>("ZQS::CamUI::MfNavActivateFiltersCommand", kCommand, 11),
    row<MfNavCreateFeatureProcess>("ZQS::CamUI::MfNavCreateFeatureProcess", kCommand, 12),
    row<MfNavApproveFeatureProcess>("ZQS::CamUI::MfNavApproveFeatureProcess", kCommand, 13),
    row<MfNavRedistributeGeometry>("ZQS::CamUI::MfNavRedistributeGeometry", kCommand, 14),
    row<MfNavRecreateProcess>("ZQS::CamUI::MfNavRecreateProcess", kCommand, 15),
    row<MfNavGenerateFeatureProcesses>("ZQS::CamUI::MfNavGenerateFeatureProcesses", kCommand, 16),
    row<MfNavShowFeatureDirection>("ZQS::CamUI::MfNavShowFeatureDirection", kCommand, 17),
    row<MfNavHideUndefinedAttributes>("ZQS::CamUI::MfNavHideUndefinedAttributes", kCommand, 18),
    row<MfNavEditFeatureCSYS>("ZQS::CamUI::MfNavEditFeatureCSYS", kCommand, 19),
    row<MfNavRefreshNavigator>("ZQS::CamUI::MfNavRefreshNavigator", kCommand, 20),
    row<MfNavShowFeatureVolume>("ZQS::CamUI::MfNavShowFeatureVolume", kCommand, 21),
    row<MfNavTeachFeatures>("ZQS::CamUI::MfNavTeachFeatures", kCommand, 22),
    row<MfNavFlipDirection>("ZQS::CamUI::MfNavFlipDirection", kCommand, 23),
};

constexpr const char* kColumn = NAV_BASE("NavigatorColumn");
// With no attributes in the module the numbers start at 0 and equal the index.
constexpr ClassRow kMfNavCamAssemblyView[] = {
    row<MfNavCamAssemblyView>("ZQS::CamUI::MfNavCamAssemblyView", NAV_BASE("NavigatorView"), 0),
    row<MfNavCamAssemblyItem>("ZQS::CamUI::MfNavCamAssemblyItem", NAV_BASE("NavigatorItem"), 1),
    row<MfNavCamAssemblyNameColumn>("ZQS::CamUI::MfNavCamAssemblyNameColumn", kColumn, 2),
    row<MfNavCamAssemblyFeatureNameColumn>("ZQS::CamUI::MfNavCamAssemblyFeatureNameColumn", kColumn, 3),
    row<MfNavCamAssemblyOperationNameColumn>("ZQS::CamUI::MfNavCamAssemblyOperationNameColumn", kColumn, 4),
    row<MfNavCamAssemblyInstanceColumn>("ZQS::CamUI::MfNavCamAssemblyInstanceColumn", kColumn, 5),
    row<MfNavCamAssemblyMCSColumn>("ZQS::CamUI::MfNavCamAssemblyMCSColumn", kColumn, 6),
    row<MfNavCamAssemblyProgramColumn>("ZQS::CamUI::MfNavCamAssemblyProgramColumn", kColumn, 7),
    row<MfNavCamAssemblyStatusColumn>("ZQS::CamUI::MfNavCamAssemblyStatusColumn", kColumn, 8),
};

constexpr ClassRow kMfNavCamAssemblyCommands[] = {
    row<MfNavAutomaticCreateLinked>("ZQS::CamUI::MfNavAutomaticCreateLinked", kCommand, 0),
    row<ShowCamAssemblyView>("ZQS::CamUI::ShowCamAssemblyView", kCommand, 1),
    row<MfNavCamAssemFilterSetting>("ZQS::CamUI::MfNavCamAssemFilterSetting", kCommand, 2),
    row<MfNavCamAssemGrouping>("ZQS::CamUI::MfNavCamAssemGrouping", kCommand, 3),
    row<MfNavCamAssemApplyFilter>("ZQS::CamUI::MfNavCamAssemApplyFilter", kCommand, 4),
    row<MfNavCamAssemUpdate>("ZQS::CamUI::MfNavCamAssemUpdate", kCommand, 5),
};
#undef NAV_BASE

// The registrant of row I of a module: class word from its number, 4096, its
// attribute table (none when empty), its base and module.
template <const ClassRow* Rows, const char* const* Module, int I>
ClassRegistrant* build() {
  const ClassRow& r = Rows[I];
  // Count and pointer agree for a class without attributes: 0 and null. The registrant is created
  // on the heap and handed to the caller; nothing here frees it.
  return new ClassRegistrant(r.name, 0, nullptr, r.class_id, Schema::class_word(r.number), kRegistrantVersion,
                             static_cast<int>(r.attributes.size()),
                             r.attributes.empty() ? nullptr : r.attributes.data(), r.base, *Module, 0, nullptr, 0,
                             r.create, r.size, nullptr, nullptr);
}

// Expands to one entry per index: name, slot address and build function of the same row. Only
// addresses are taken, so the result is a constant and no registrant is made until an entry's
// function is called.
template <const ClassRow* Rows, const char* const* Module, std::size_t... I>
constexpr std::array<Schema::ClassEntry, sizeof...(I)> entries(ClassRegistrant** slots, std::index_sequence<I...>) {
  return {Schema::ClassEntry{Rows[I].name, &slots[I], build<Rows, Module, static_cast<int>(I)>}...};
}

// These are pointer variables because build takes their address as a template argument, which a
// string literal cannot be. The same texts are written again in the module entries at the end and
// must stay equal.
const char* const kMfNavModule = "ZQS::CamUI::MfNav";
const char* const kCommandsModule = "ZQS::CamUI::MfNavCommands";
const char* const kAssemblyViewModule = "ZQS::CamUI::MfNavCamAssemblyView";
const char* const kAssemblyCommandsModule = "ZQS::CamUI::MfNavCamAssemblyCommands";

// One slot per row, null at load. The size comes from the table, so a new row gets its slot
// without further changes.
ClassRegistrant* mfnav_slots[std::size(kMfNav)] = {};
ClassRegistrant* command_slots[std::size(kMfNavCommands)] = {};
ClassRegistrant* view_slots[std::size(kMfNavCamAssemblyView)] = {};
ClassRegistrant* assembly_command_slots[std::size(kMfNavCamAssemblyCommands)] = {};

// The index sequence runs from 0 to 40 for the 41 rows. Table and module name are paired by hand
// here, and a wrong pair would still compile.
constexpr auto kMfNavEntries =
    entries<kMfNav, &kMfNavModule>(mfnav_slots, std::make_index_sequence<std::size(kMfNav)>());
constexpr auto kCommandEntries =
    entries<kMfNavCommands, &kCommandsModule>(command_slots, std::make_index_sequence<std::size(kMfNavCommands)>());
constexpr auto kViewEntries = entries<kMfNavCamAssemblyView, &kAssemblyViewModule>(
    view_slots, std::make_index_sequence<std::size(kMfNavCamAssemblyView)>());
constexpr auto kAssemblyCommandEntries = entries<kMfNavCamAssemblyCommands, &kAssemblyCommandsModule>(
    assembly_command_slots, std::make_index_sequence<std::size(kMfNavCamAssemblyCommands)>());

}  // namespace

// The entry keeps a pointer into the constexpr array, which has static storage and so stays valid.
// constinit makes sure the entry is filled at compile time, so start-up code in other source files
// can read it whatever their order. Inside this initialiser a bare kMfNavModule would name the
// member itself, not the string above.
constinit const Schema::ModuleEntry Schema::kMfNavModule{"ZQS::CamUI::MfNav", kMfNavEntries.data(),
                                                         static_cast<int>(kMfNavEntries.size())};
constinit const Schema::ModuleEntry Schema::kMfNavCommandsModule{"ZQS::CamUI::MfNavCommands", kCommandEntries.data(),
                                                                 static_cast<int>(kCommandEntries.size())};
constinit const Schema::ModuleEntry Schema::kMfNavCamAssemblyViewModule{
    "ZQS::CamUI::MfNavCamAssemblyView", kViewEntries.data(), static_cast<int>(kViewEntries.size())};
// All four modules have the same shape; a further one needs its table, its slots, its entries and
// a ModuleEntry member declared in Schema.
constinit const Schema::ModuleEntry Schema::kMfNavCamAssemblyCommandsModule{
    "ZQS::CamUI::MfNavCamAssemblyCommands", kAssemblyCommandEntries.data(),
    static_cast<int>(kAssemblyCommandEntries.size())};

}  // namespace ZQS::CamUI
