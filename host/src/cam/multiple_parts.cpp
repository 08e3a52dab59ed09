/*
 * Keeps the PMI objects of the host, with their names, smart models, details, owners and icons,
 * and answers queries about them by tag. The state sits in one slot of the host context:
 * create_pmi and the setters in host::cam fill it, and the PMI_ask functions read it. Texts and
 * arrays handed out through pointers are persistent copies, so they outlive later changes to the
 * state. A tag counts as a PMI only once create_pmi has entered it.
 */
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/cam/multiple_parts.hpp"
#include "host/cam/pmi.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"

namespace {
struct PartsState {
  int status = 0;
  std::set<std::uint32_t> pmi;
  std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> pmi_facts;  // name, smart model
  // At most one detail per type for each PMI: add_pmi_detail replaces an entry of the same type.
  std::map<std::uint32_t, std::vector<host::cam::PmiDetail>> details;
  std::set<std::uint32_t> displayable;
  // Holds just the owners set explicitly; a PMI with no entry is reported as its own owner.
  std::map<std::uint32_t, std::uint32_t> owners;
  std::map<std::uint32_t, std::string> icons;
  std::map<std::uint32_t, std::vector<std::uint32_t>> instances;  // smart-model instance -> PMI objects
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
// The look-ups compare a find() from one call with an end() from another, so repeated calls within
// a function must give the same object.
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

// Gives 0 both for an unknown tag and for a PMI made without a smart model.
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
  // The smart model is an object of its own with its own tag; 0 stands for none. Its tag enters
  // neither the pmi set nor the instances, so PMI_is_pmi is false for it.
  parts_state().pmi_facts[tag] = {name, smart_model ? make(OM_CLASS_RM_ENTITY) : 0u};
  return tag;
}
}  // namespace host::cam

namespace {
char* persistent_text(const std::string& text) {
  // The extra byte holds the terminating zero: "abc" takes 4 bytes.
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
template <class T>
void copy_to_persistent_array(const std::vector<T>& values, int* count, T** out) {
  // The count is written even when no array is wanted, so a caller can ask for the number alone.
  // With no values the array pointer is null and nothing is allocated.
  if (count) *count = static_cast<int>(values.size());
  if (!out) return;
  *out = nullptr;
  if (values.empty()) return;
  *out = static_cast<T*>(CMEM_private_alloc_persistent(values.size() * sizeof(T), __FILE__, __LINE__));
  std::memcpy(*out, values.data(), values.size() * sizeof(T));
}
// The pointer returned points into the stored list; add_pmi_detail may overwrite or move what it
// points to.
const host::cam::PmiDetail* find_detail(std::uint32_t pmi, int type) {
  auto it = parts_state().details.find(pmi);
  if (it == parts_state().details.end()) return nullptr;
  for (const host::cam::PmiDetail& d : it->second)
    if (d.type == type) return &d;
  return nullptr;
}
int fill_detail(std::uint32_t pmi, int type, PMI_object_detail_s* detail) {
  // The order decides the result: a tag that is no PMI is reported before a missing detail. A null
  // record then still gives 0, which tests whether the detail exists without copying it.
  if (!PMI_is_pmi(pmi)) return PMI_kNotPmi;
  const host::cam::PmiDetail* d = find_detail(pmi, type);
  if (!d) return PMI_kNoDetail;
  if (!detail) return 0;
  detail->kind = d->kind;
  detail->expression = d->expression;
  // Both texts are fresh copies that replace the pointers unread; a record filled before goes
  // through ANN_free_object_detail first.
  detail->title = persistent_text(d->title);
  detail->int_value = d->int_value;
  detail->real_value = d->real_value;
  detail->value_text = persistent_text(d->value_text);
  return 0;
}
}  // namespace

void ANN_free_object_detail(PMI_object_detail_s* detail) {
  if (!detail) return;
  SM_free(detail->title);
  SM_free(detail->value_text);
  // Cleared so that the record, which stays the caller's, no longer points to released texts.
  detail->title = nullptr;
  detail->value_text = nullptr;
}

bool PMI_is_displayable(std::uint32_t pmi) { return PMI_is_pmi(pmi) && parts_state().displayable.count(pmi) != 0; }

std::uint32_t PMI_ask_owner(std::uint32_t pmi) {
  if (!PMI_is_pmi(pmi)) return 0;
  auto it = parts_state().owners.find(pmi);
  return it == parts_state().owners.end() ? pmi : it->second;
}

bool PMI_is_smrt_model_instance(std::uint32_t tag) { return parts_state().instances.count(tag) != 0; }

int PMI_ask_smrt_model_instance_pmi_objects(std::uint32_t instance, int* count, std::uint32_t** pmis) {
  auto it = parts_state().instances.find(instance);
  // An unknown instance is no error: the count is 0, the array null and the result still 0.
  copy_to_persistent_array(it == parts_state().instances.end() ? std::vector<std::uint32_t>{} : it->second, count, pmis);
  return 0;
}

int PMI_ask_pmi_detail_types(std::uint32_t pmi, int* count, int** types) {
  // Cleared before the PMI check, so the outputs are defined when the call fails too.
  if (count) *count = 0;
  if (types) *types = nullptr;
  if (!PMI_is_pmi(pmi)) return PMI_kNotPmi;
  std::vector<int> list;
  if (auto it = parts_state().details.find(pmi); it != parts_state().details.end())
    for (const host::cam::PmiDetail& d : it->second) list.push_back(d.type);
  copy_to_persistent_array(list, count, types);
  return 0;
}

int PMI_ask_pmi_detail(std::uint32_t pmi, int type, PMI_object_detail_s* detail) {
  return fill_detail(pmi, type, detail);
}

int PMI_ask_smrt_model_detail(std::uint32_t model, int type, PMI_object_detail_s* detail) {
  // Finds the PMI that has this model, the lowest tag first, and answers with its detail. The test
  // on model matters because PMIs without a smart model store 0 and would otherwise match a model
  // of 0.
  for (const auto& [pmi, facts] : parts_state().pmi_facts)
    if (model && facts.second == model) return fill_detail(pmi, type, detail);
  return PMI_kNotPmi;
}

std::string PMI_ask_icon_name(std::uint32_t pmi) {
  if (!PMI_is_pmi(pmi)) return {};
  auto it = parts_state().icons.find(pmi);
  return it == parts_state().icons.end() ? std::string("pmi_dimension") : it->second;
}

namespace host::cam {
void add_pmi_detail(std::uint32_t pmi, PmiDetail detail) {
  std::vector<PmiDetail>& list = parts_state().details[pmi];
  for (PmiDetail& d : list)
    if (d.type == detail.type) {
      // Replaced in place, so the order that PMI_ask_pmi_detail_types reports stays as it was.
      d = std::move(detail);
      return;
    }
  list.push_back(std::move(detail));
}
void set_pmi_displayable(std::uint32_t pmi, bool displayable) {
  if (displayable)
    parts_state().displayable.insert(pmi);
  else
    parts_state().displayable.erase(pmi);
}
void set_pmi_owner(std::uint32_t pmi, std::uint32_t owner) { parts_state().owners[pmi] = owner; }
void set_pmi_icon(std::uint32_t pmi, const std::string& icon) { parts_state().icons[pmi] = icon; }
std::uint32_t create_smart_model_instance(const std::vector<std::uint32_t>& pmis) {
  const std::uint32_t tag =
      static_cast<ZQS::OM::TaggedObject*>(ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_RM_ENTITY, ZQS::OM::kObjectMemory))
          ->GetTag();
  // This entry alone makes the tag an instance; the class is the same as that of a smart model
  // from create_pmi.
  parts_state().instances[tag] = pmis;
  return tag;
}
}  // namespace host::cam
