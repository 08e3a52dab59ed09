// Schema of the module ZQS::CamUI::IpwNode: the five classes of the
// in-process workpieces in the part navigator (the library's schema
// registry builds the registrants at load and destroys them at unload).
#include <iterator>

#include "framework/CamUI_Schema.hpp"
#include "framework/CamUI_SchemaModules.hpp"
#include "toolpath/CamUI_IpwNode.hpp"

namespace ZQS::CamUI {

using ZQS::OM::ClassAttributeStruct;
using ZQS::OM::ClassRegistrant;

// The ids are passed on by address, to make_registrant and, for IpwRules, to its attribute record
// as well, so they have to stay variables with static lifetime.
int IpwRulesClassId = 0;
int IpwRootNodeClassId = 0;
int IpwNodeClassId = 0;
int MachiningOperationNodeClassId = 0;
int InProcessFeatureNodeClassId = 0;

ZQS::OM::AttributeId IpwRules::m_workpieceRootObjectAttId;

namespace {

using namespace ZQS::OM;

// The module name goes into each class description and into the module entry at the end; sharing
// one constant keeps the two equal.
constexpr const char* kModule = "ZQS::CamUI::IpwNode";
// The attribute record takes the address of this pointer, not the text itself, so it needs a named
// object that lives as long as the table.
const char* const kRootObject = "ZQS::PN_root_object";
// The rules object refers to the root object of its folder.
constexpr int kRootObjectStorage = 0x404001;

// constinit makes the table a compile-time value, so it is complete before any code that runs at
// load can read it. The elements are not const because the description takes a span of mutable
// records.
constinit ClassAttributeStruct kIpwRulesAttributes[] = {
    Schema::record(&IpwRulesClassId, &IpwRules::m_workpieceRootObjectAttId, "m_workpieceRootObject", 0, 0,
                   type_word(kKindReference), kRootObjectStorage, kFlagReference, nullptr, &kRootObject),
};

// The registration number of each class is its place in the module.
template <class T>
ClassRegistrant* build_ipw_class(const char* name, int* class_id, int number, const char* base,
                       std::span<ClassAttributeStruct> attributes = {}) {
  // The base class is given by name only. Four of the five classes pass no attributes and get the
  // empty span.
  const Schema::ClassDescription description{name, {}, number, attributes, base, kModule, {}};
  // T supplies the in-place constructor and the object size, while the name is a separate string.
  // Nothing ties the two together, so a wrong pairing would compile.
  return Schema::make_registrant(description, class_id, kRegistrantVersion, create_in_place<T>, size_of_class<T>);
}

// IpwRules is the one class here with an attribute table; its number 1 matches its first place in
// kClasses.
ClassRegistrant* CreateIpwRulesRegistrant() {
  return build_ipw_class<IpwRules>("ZQS::CamUI::IpwRules", &IpwRulesClassId, 1, "ZQS::PARTNAV_rules", kIpwRulesAttributes);
}
ClassRegistrant* CreateIpwRootNodeRegistrant() {
  return build_ipw_class<IpwRootNode>("ZQS::CamUI::IpwRootNode", &IpwRootNodeClassId, 2, "ZQS::PARTNAV_root_node");
}
ClassRegistrant* CreateIpwNodeRegistrant() {
  return build_ipw_class<IpwNode>("ZQS::CamUI::IpwNode", &IpwNodeClassId, 3, "ZQS::PARTNAV_node");
}
ClassRegistrant* CreateMachiningOperationNodeRegistrant() {
  return build_ipw_class<MachiningOperationNode>("ZQS::CamUI::MachiningOperationNode", &MachiningOperationNodeClassId, 4,
                                       "ZQS::PARTNAV_node");
}
ClassRegistrant* CreateInProcessFeatureNodeRegistrant() {
  return build_ipw_class<InProcessFeatureNode>("ZQS::CamUI::InProcessFeatureNode", &InProcessFeatureNodeClassId, 5,
                                     "ZQS::PARTNAV_node");
}

// These start as null, and kClasses holds their addresses, so they must not be const or local.
ClassRegistrant* ipw_rules_registrant = nullptr;
ClassRegistrant* ipw_root_node_registrant = nullptr;
ClassRegistrant* ipw_node_registrant = nullptr;
ClassRegistrant* machining_operation_node_registrant = nullptr;
ClassRegistrant* in_process_feature_node_registrant = nullptr;

// The order follows the registration numbers 1 to 5. A further class needs an id, a registrant
// pointer, a create function with number 6 and an entry at the end.
constexpr Schema::ClassEntry kClasses[] = {
    {"ZQS::CamUI::IpwRules", &ipw_rules_registrant, CreateIpwRulesRegistrant},
    {"ZQS::CamUI::IpwRootNode", &ipw_root_node_registrant, CreateIpwRootNodeRegistrant},
    {"ZQS::CamUI::IpwNode", &ipw_node_registrant, CreateIpwNodeRegistrant},
    {"ZQS::CamUI::MachiningOperationNode", &machining_operation_node_registrant,
     CreateMachiningOperationNodeRegistrant},
    {"ZQS::CamUI::InProcessFeatureNode", &in_process_feature_node_registrant, CreateInProcessFeatureNodeRegistrant},
};

}  // namespace

// The class count is taken from the array, so it follows kClasses when an entry is added. Constant
// initialization makes the entry usable from load-time code in other source files, whatever their
// order.
constinit const Schema::ModuleEntry Schema::kIpwNodeModule{kModule, kClasses, static_cast<int>(std::size(kClasses))};

}  // namespace ZQS::CamUI
