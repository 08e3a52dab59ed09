/*
 * Keeps facts about features and objects, by tag, in one PartState in the host context: a
 * feature's body, link and references, an object's feature and its blanking. The setters fill the
 * maps and the ask functions look tags up without adding entries, so an unknown tag yields
 * NULL_TAG, false or an empty list. Blanking also announces its changes through the callback list.
 * SetName works differently: it changes the named object itself and then records the call.
 */
#include "host/uicomp.hpp"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

constexpr int kNoObjectError = 1540003;

struct PartState {
  std::map<tag_t, tag_t> bodies;
  std::set<tag_t> blanked;
  std::map<tag_t, tag_t> feature_of_object;
  std::map<tag_t, tag_t> links;  // inter-part link features and the object each reports
  std::map<tag_t, std::vector<tag_t>> references;
};

PartState& uicomp_state() { return host::context().slot<PartState>(); }

// Initialised with the statics, so the factory is registered without a call from elsewhere.
const bool kUicompRegistered =
    host::register_builtin_journal_interface("IQYObject", [] { return std::make_unique<ZQS::JAM::IQYObject>(); });

}  // namespace

LinkSelectionManager* Comp_GetLinkSelectionManager(UICOMP* component) {
  return component ? component->link_selection_manager : nullptr;
}

tag_t FREC_ask_body_eid(tag_t feature) {
  auto it = uicomp_state().bodies.find(feature);
  return it == uicomp_state().bodies.end() ? NULL_TAG : it->second;
}

void FREC_set_body(tag_t feature, tag_t body) { uicomp_state().bodies[feature] = body; }

tag_t MOD_UI_ask_feature_of_gen_obj(tag_t object) {
  auto it = uicomp_state().feature_of_object.find(object);
  return it == uicomp_state().feature_of_object.end() ? NULL_TAG : it->second;
}

void MOD_UI_set_feature_of_gen_obj(tag_t object, tag_t feature) { uicomp_state().feature_of_object[object] = feature; }

bool FREC_is_inter_part_link(tag_t feature) { return uicomp_state().links.contains(feature); }

// A link set with NULL_TAG still counts for FREC_is_inter_part_link, but here it answers false
// like an unknown feature. The output may be null; otherwise it is written in either case.
bool FREC_ask_link_parameters(tag_t feature, tag_t* linked_object) {
  auto it = uicomp_state().links.find(feature);
  const tag_t linked = it == uicomp_state().links.end() ? NULL_TAG : it->second;
  if (linked_object) *linked_object = linked;
  return linked != NULL_TAG;
}

void FREC_set_inter_part_link(tag_t feature, tag_t linked_object) { uicomp_state().links[feature] = linked_object; }

std::vector<tag_t> FREC_ask_referencing_objects(tag_t feature) {
  auto it = uicomp_state().references.find(feature);
  return it == uicomp_state().references.end() ? std::vector<tag_t>{} : it->second;
}

// An object added twice is listed twice, in the order of the calls.
void FREC_add_reference(tag_t feature, tag_t object) { uicomp_state().references[feature].push_back(object); }

namespace {
// Blanks (or unblanks) the objects; those that changed are announced.
void change_blanking(int count, const tag_t* objects, bool blank) {
  std::vector<tag_t> changed;
  for (int i = 0; objects && i < count; ++i) {
    // The set tells whether the state really changed: blanking 5, 5, 7 when 7 is already blanked
    // puts a single 5 in the list.
    const bool done = blank ? uicomp_state().blanked.insert(objects[i]).second
                            : uicomp_state().blanked.erase(objects[i]) > 0;
    if (done) changed.push_back(objects[i]);
  }
  if (changed.empty()) return;
  // Points into the local vector, so the data holds only until this function returns.
  const DSS_blank_data_s data{static_cast<int>(changed.size()), changed.data()};
  CALLBACK_call_list(ZQ_REASON_ask_reason_number(blank ? 18 : 19), &data);
}
}  // namespace

void DSS_ATTR_blank_objects(int count, const tag_t* objects) { change_blanking(count, objects, true); }

void DSS_ATTR_unblank_objects(int count, const tag_t* objects) { change_blanking(count, objects, false); }

bool DSS_ATTR_is_blanked(tag_t object) { return uicomp_state().blanked.contains(object); }

void ZQS::JAM::IQYObject::SetName(tag_t object, const std::string& name) {
  // Objects of the CAM core and components of machine models are named as
  // well as the part's entities.
  ZQS::OM::Object* tagged = OM_ask_object_of_tag(object);
  auto* param = dynamic_cast<ZQS::PARAM*>(tagged);
  auto* component = dynamic_cast<ZQS::Cam::KinematicComponent*>(tagged);
  // Looked up only when both casts gave null, which they also do for a null pointer.
  host::geom::Entity* e = param || component ? nullptr : host::geom::find(object);
  if (!param && !component && !e)
    ERROR_raise(kNoObjectError, __FILE__, __LINE__, "no object has the tag " + std::to_string(object));
  if (param)
    param->set_name(name);
  else if (component)
    component->set_name(name);
  else
    e->name = name;
  // Reached only once a name was set, since the error above does not return.
  Record("IQYObject.SetName(" + std::to_string(object) + ", \"" + name + "\")");
}
