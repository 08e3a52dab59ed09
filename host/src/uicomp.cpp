#include "host/uicomp.hpp"

#include <map>
#include <memory>
#include <set>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {

constexpr int kNoObjectError = 1540003;

struct PartState {
  std::map<tag_t, tag_t> bodies;
  std::set<tag_t> blanked;
};

PartState& state() { return host::context().slot<PartState>(); }

const bool kRegistered =
    host::register_builtin_journal_interface("IQYObject", [] { return std::make_unique<ZQS::JAM::IQYObject>(); });

}  // namespace

LinkSelectionManager* Comp_GetLinkSelectionManager(UICOMP* component) {
  return component ? component->link_selection_manager : nullptr;
}

tag_t FREC_ask_body_eid(tag_t feature) {
  auto it = state().bodies.find(feature);
  return it == state().bodies.end() ? NULL_TAG : it->second;
}

void FREC_set_body(tag_t feature, tag_t body) { state().bodies[feature] = body; }

void DSS_ATTR_blank_objects(int count, const tag_t* objects) {
  for (int i = 0; i < count; ++i) state().blanked.insert(objects[i]);
}

void DSS_ATTR_unblank_objects(int count, const tag_t* objects) {
  for (int i = 0; i < count; ++i) state().blanked.erase(objects[i]);
}

bool DSS_ATTR_is_blanked(tag_t object) { return state().blanked.contains(object); }

void ZQS::JAM::IQYObject::SetName(tag_t object, const std::string& name) {
  host::geom::Entity* e = host::geom::find(object);
  if (!e) ERROR_raise(kNoObjectError, __FILE__, __LINE__, "no object has the tag " + std::to_string(object));
  e->name = name;
  Record("IQYObject.SetName(" + std::to_string(object) + ", \"" + name + "\")");
}
