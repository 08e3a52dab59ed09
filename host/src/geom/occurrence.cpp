#include "host/geom/occurrence.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {
struct OccurrenceState {
  std::map<tag_t, tag_t> prototypes;  // occurrence -> prototype
  std::set<tag_t> stubs;
};
OccurrenceState& occurrence_state() { return host::context().slot<OccurrenceState>(); }
}  // namespace

bool OCC_is_occurrence_p(tag_t tag) { return occurrence_state().prototypes.contains(tag); }

tag_t OCC_ask_prototype_of_occ_p(tag_t occurrence) {
  auto found = occurrence_state().prototypes.find(occurrence);
  return found == occurrence_state().prototypes.end() ? NULL_TAG : found->second;
}

int OM_ask_class_of_tag(tag_t tag) {
  if (tag == NULL_TAG) return -1;
  if (occurrence_state().stubs.contains(tag)) return OM_StubClassId;
  if (const ZQS::OM::Object* object = OM_ask_object_of_tag(tag)) return object->GetClassId();
  if (const host::geom::Entity* entity = host::geom::find(tag)) return entity->type;
  return -1;
}

namespace host::geom {

tag_t create_occurrence(tag_t prototype) {
  const tag_t occurrence = create_entity(ENTITY_SOLID, SOLID_BODY);
  occurrence_state().prototypes[occurrence] = prototype;
  return occurrence;
}

void set_stub(tag_t prototype, bool stub) {
  if (stub)
    occurrence_state().stubs.insert(prototype);
  else
    occurrence_state().stubs.erase(prototype);
}

}  // namespace host::geom

namespace {
std::map<tag_t, std::vector<tag_t>>& occurrence_entities() {
  return host::context().slot<std::map<tag_t, std::vector<tag_t>>>();
}
}  // namespace

void host::geom::set_part_occurrence_entities(tag_t part_occurrence, std::vector<tag_t> entities) {
  occurrence_entities()[part_occurrence] = std::move(entities);
}

tag_t OCC_cycle_ents_in_part_occ(tag_t part_occurrence, tag_t previous) {
  const auto& all = occurrence_entities();
  auto it = all.find(part_occurrence);
  if (it == all.end() || it->second.empty()) return NULL_TAG;
  const auto& entities = it->second;
  if (previous == NULL_TAG) return entities.front();
  auto at = std::find(entities.begin(), entities.end(), previous);
  if (at == entities.end() || ++at == entities.end()) return NULL_TAG;
  return *at;
}
