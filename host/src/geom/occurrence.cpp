#include "host/geom/occurrence.hpp"

#include <map>
#include <set>

#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {
struct OccurrenceState {
  std::map<tag_t, tag_t> prototypes;  // occurrence -> prototype
  std::set<tag_t> stubs;
};
OccurrenceState& state() { return host::context().slot<OccurrenceState>(); }
}  // namespace

bool OCC_is_occurrence_p(tag_t tag) { return state().prototypes.contains(tag); }

tag_t OCC_ask_prototype_of_occ_p(tag_t occurrence) {
  auto found = state().prototypes.find(occurrence);
  return found == state().prototypes.end() ? NULL_TAG : found->second;
}

int OM_ask_class_of_tag(tag_t tag) {
  if (tag == NULL_TAG) return -1;
  if (state().stubs.contains(tag)) return OM_StubClassId;
  if (const ZQS::OM::Object* object = OM_ask_object_of_tag(tag)) return object->GetClassId();
  if (const host::geom::Entity* entity = host::geom::find(tag)) return entity->type;
  return -1;
}

namespace host::geom {

tag_t create_occurrence(tag_t prototype) {
  const tag_t occurrence = create_entity(ENTITY_SOLID, SOLID_BODY);
  state().prototypes[occurrence] = prototype;
  return occurrence;
}

void set_stub(tag_t prototype, bool stub) {
  if (stub)
    state().stubs.insert(prototype);
  else
    state().stubs.erase(prototype);
}

}  // namespace host::geom
