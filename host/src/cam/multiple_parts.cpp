#include <map>
#include <set>
#include <string>

#include "host/cam/multiple_parts.hpp"
#include "host/cam/pmi.hpp"
#include "host/context.hpp"

namespace {
struct PartsState {
  int status = 0;
  std::set<std::uint32_t> pmi;
  std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> pmi_facts;  // name, smart model
};

const bool kMultiplePartsRegistered = [] {
  using ZQS::OM::create_in_place;
  using ZQS::OM::size_of_class;
  OM_register_host_class(OM_CLASS_PMI_OBJECT, "ZQS::PMI_object", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::PMI_object>, size_of_class<ZQS::PMI_object>);
  OM_register_host_class(OM_CLASS_RM_ENTITY, "ZQS::RM_entity", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::RM_entity>, size_of_class<ZQS::RM_entity>);
  return true;
}();
PartsState& parts_state() { return host::context().slot<PartsState>(); }
}  // namespace

int MultiplePartsUtils::GetStatus() { return parts_state().status; }
void MultiplePartsUtils::SetStatus(int status) { parts_state().status = status; }

bool PMI_is_pmi(std::uint32_t tag) { return tag && parts_state().pmi.count(tag) != 0; }

std::string PMI_ask_system_name(std::uint32_t pmi, int kind) {
  (void)kind;
  auto it = parts_state().pmi_facts.find(pmi);
  return it == parts_state().pmi_facts.end() ? std::string() : it->second.first;
}

std::uint32_t PMI_ask_pmi_smrt_model(std::uint32_t pmi) {
  auto it = parts_state().pmi_facts.find(pmi);
  return it == parts_state().pmi_facts.end() ? 0u : it->second.second;
}

namespace host::cam {
std::uint32_t create_pmi(const std::string& name, bool smart_model) {
  auto make = [](int class_id) {
    return static_cast<ZQS::OM::TaggedObject*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory))
        ->GetTag();
  };
  const std::uint32_t tag = make(OM_CLASS_PMI_OBJECT);
  parts_state().pmi.insert(tag);
  parts_state().pmi_facts[tag] = {name, smart_model ? make(OM_CLASS_RM_ENTITY) : 0u};
  return tag;
}
}  // namespace host::cam
