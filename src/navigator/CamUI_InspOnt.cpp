#include "navigator/CamUI_InspOnt.hpp"

#include <new>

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

Object* CreateInspOntCallback(void* memory) { return ::new (memory) InspOnt(); }
// The application adds nothing to its base: it has its base's size.
std::size_t ui_ont_app_size() { return sizeof(ZQS::UI_ONT_app); }
static_assert(sizeof(InspOnt) == sizeof(ZQS::UI_ONT_app), "the inspection navigator adds no data");

Object* CreateInspOntItemCallback(void* memory) { return ::new (memory) InspOntItem(); }
std::size_t inspont_item_size() { return sizeof(InspOntItem); }

constexpr const char* kModule = "ZQS::CamUI::InspOnt";

ClassRegistrant* CreateInspOntRegistrant() {
  return new ClassRegistrant("ZQS::CamUI::InspOnt", 0, nullptr, &InspOnt::ThisClassId,
                             Schema::class_word(kInspOntNumber), kRegistrantVersion, 0, nullptr, "ZQS::UI_ONT_app",
                             kModule, 0, nullptr, 0, CreateInspOntCallback, ui_ont_app_size, nullptr, nullptr);
}

ClassRegistrant* CreateInspOntItemRegistrant() {
  return new ClassRegistrant("ZQS::CamUI::InspOntItem", 0, nullptr, &InspOntItem::ThisClassId,
                             Schema::class_word(kInspOntItemNumber), kRegistrantVersion,
                             static_cast<int>(std::size(kItemAttributes)), kItemAttributes, "ZQS::UI_ONT_item", kModule,
                             0, nullptr, 0, CreateInspOntItemCallback, inspont_item_size, nullptr, nullptr);
}

ClassRegistrant* registrants[2] = {};
constexpr Schema::ClassEntry kClasses[] = {{"ZQS::CamUI::InspOnt", &registrants[0], CreateInspOntRegistrant},
                                           {"ZQS::CamUI::InspOntItem", &registrants[1], CreateInspOntItemRegistrant}};

}  // namespace

constinit const Schema::ModuleEntry Schema::kInspOntModule{kModule, kClasses, static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
