#include "navigator/CamUI_InspOnt.hpp"


#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"

namespace ZQS::CamUI {

int InspOnt::ThisClassId = 0;
int InspOntItem::ThisClassId = 0;
ZQS::OM::AttributeId InspOntItem::m_stringOrginalTolNameAttId;

// ---------------------------------------------------------------------------
// Schema of the module ZQS::CamUI::InspOnt: the item's attribute is number 0,
// the application class 1 and the item class 2.

namespace {

using namespace ZQS::OM;
using Schema::attribute;

constinit ClassAttributeStruct kItemAttributes[] = {
    attribute(&InspOntItem::ThisClassId, &InspOntItem::m_stringOrginalTolNameAttId, "m_stringOrginalTolName", 0, 0,
              kKindString),
};
constexpr int kInspOntNumber = 1;
constexpr int kInspOntItemNumber = 2;

// The application adds nothing to its base.
static_assert(sizeof(InspOnt) == sizeof(ZQS::UI_ONT_app), "the inspection navigator adds no data");

constexpr const char* kModule = "ZQS::CamUI::InspOnt";

constexpr Schema::ClassDescription kInspOntDescription{
    "ZQS::CamUI::InspOnt", {}, kInspOntNumber, {}, "ZQS::UI_ONT_app", kModule, {}};
constexpr Schema::ClassDescription kInspOntItemDescription{
    "ZQS::CamUI::InspOntItem", {}, kInspOntItemNumber, kItemAttributes, "ZQS::UI_ONT_item", kModule, {}};

ClassRegistrant* registrants[2] = {};
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::InspOnt", &registrants[0], Schema::registrant_of<InspOnt, kInspOntDescription>},
    {"ZQS::CamUI::InspOntItem", &registrants[1], Schema::registrant_of<InspOntItem, kInspOntItemDescription>}};

}  // namespace

constinit const Schema::ModuleEntry Schema::kInspOntModule{kModule, kClasses, static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
