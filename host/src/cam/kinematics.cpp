/*
 * Builds and searches trees of machine components, and records for each host context which machine
 * models sit in which parts. A model owns its components and also lists them in the order they
 * were added; the lookups for children, root and selection are scans of that list. The free
 * functions ask a setup for its model, walk a component tree, or change the display of a
 * component's entities. Display updates and builds are only written to context lists, which
 * host::cam hands out.
 */
#include "host/cam/kinematics.hpp"

#include <algorithm>
#include <map>

#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/uicomp.hpp"

namespace ZQS::Cam {

// Only the object's tag is kept, or 0 without an object, so later lookups compare tags and not
// pointers.
KinematicComponent::KinematicComponent(std::string name, KinematicComponent* parent, const PARAM* object)
    : name_(std::move(name)), parent_(parent), object_(object ? object->GetTag() : 0) {
  if (host::has_context()) {
    // Registration needs a host context. adopted_ records that it took place, so the destructor
    // forgets only what was adopted here.
    OM_adopt_object(this, OM_ask_class_id("ZQS::OM::TaggedObject"));
    adopted_ = true;
  }
}

KinematicComponent::~KinematicComponent() {
  if (adopted_) OM_forget_object(this);
}

KinematicComponent* KinematicModel::add_component(std::string name, KinematicComponent* parent, const PARAM* object) {
  // Checked before anything is stored, so a refused parent leaves the model unchanged. A null
  // parent is allowed and makes a top component.
  if (parent && std::find(order_.begin(), order_.end(), parent) == order_.end())
    ERROR_raise(CAM_kSetupError, __FILE__, __LINE__, "the parent component belongs to another model");
  owned_.push_back(std::make_unique<KinematicComponent>(std::move(name), parent, object));
  // order_ borrows what owned_ owns. The components sit behind unique_ptr, so these addresses hold
  // when the vectors grow.
  order_.push_back(owned_.back().get());
  if (parent) parent->children_.push_back(order_.back());
  return order_.back();
}

// A null argument matches the components without a parent, which gives the same list as
// top_components.
std::vector<KinematicComponent*> KinematicModel::children(const KinematicComponent* component) const {
  std::vector<KinematicComponent*> out;
  for (KinematicComponent* c : order_)
    if (c->parent_ == component) out.push_back(c);
  return out;
}

KinematicComponent* KinematicModel::find_component(const PARAM* object) const {
  if (!object) return nullptr;
  for (KinematicComponent* c : order_)
    if (c->object_ == object->GetTag()) return c;
  return nullptr;
}

KinematicComponent* KinematicModel::root() const {
  // The first parentless component added is the root. If A, B under A, and a parentless C are
  // added in turn, the root is A while top_components gives A and C.
  auto it = std::find_if(order_.begin(), order_.end(), [](const KinematicComponent* c) { return !c->parent_; });
  return it == order_.end() ? nullptr : *it;
}

std::vector<KinematicComponent*> KinematicModel::top_components() const {
  std::vector<KinematicComponent*> tops;
  for (KinematicComponent* c : order_)
    if (!c->parent_) tops.push_back(c);
  return tops;
}

const std::vector<tag_t>& KinematicModel::mounted_geometry(Mounted kind) const {
  // The enum value is the array index, so a new Mounted value needs a matching slot in mounted_.
  return mounted_[static_cast<int>(kind)];
}

void KinematicModel::set_mounted_geometry(Mounted kind, std::vector<tag_t> entities) {
  mounted_[static_cast<int>(kind)] = std::move(entities);
}

void KinematicModel::select_component(KinematicComponent* component, bool select) {
  if (component) component->selected_ = select;
}

void KinematicModel::clear_selection() {
  for (KinematicComponent* c : order_) c->selected_ = false;
}

std::vector<KinematicComponent*> KinematicModel::selected_components() const {
  std::vector<KinematicComponent*> out;
  for (KinematicComponent* c : order_)
    if (c->selected_) out.push_back(c);
  return out;
}

void KinematicModel::update_item(KinematicComponent* component) {
  if (component) ++item_updates_;
}

}  // namespace ZQS::Cam

ZQS::Cam::KinematicModel* SETUP_ask_initial_kinematics(const SETUP* setup) {
  return setup ? setup->kinematics() : nullptr;
}

bool NCMCT_has_machine_for_isv(const SETUP* setup) {
  const ZQS::Cam::KinematicModel* model = SETUP_ask_initial_kinematics(setup);
  return model && model->for_simulation();
}

bool NCMCT_is_machine_part_loaded(const SETUP* setup) {
  const ZQS::Cam::KinematicModel* model = SETUP_ask_initial_kinematics(setup);
  return model && model->for_simulation() && model->machine_part_loaded();
}

ZQS::SV_KIM_component* SIM_KIM_ask_machine_root_component(const ZQS::Cam::KinematicModel* model) {
  return model ? model->root() : nullptr;
}

// Searches depth first, a component's own entities before its children, and stops at the first
// hit. The tag is compared with entity tags, and a zero tag never matches.
bool SIM_KIM_is_machine_component(const ZQS::SV_KIM_component* root, tag_t component) {
  if (!root || !component) return false;
  for (int i = 0; i < root->AskEntityCount(); ++i)
    if (root->AskEntity(i) == component) return true;
  for (int i = 0; i < root->AskChildCount(); ++i)
    if (SIM_KIM_is_machine_component(root->AskChild(i), component)) return true;
  return false;
}

namespace {
struct SolidDisplayUpdates {
  std::vector<PARAM*> tools;
};
struct PartMachineModels {
  // The models are held by pointer, so one found in a part keeps its address when other parts are
  // added to the map.
  std::map<tag_t, std::unique_ptr<ZQS::Cam::KinematicModel>> models;
  std::vector<host::cam::KinematicsBuild> builds;
};
PartMachineModels& part_machine_models() { return host::context().slot<PartMachineModels>(); }
}  // namespace

ZQS::Cam::KinematicModel* SV_MTB_find_in_part(tag_t part) {
  const auto& models = part_machine_models().models;
  const auto found = models.find(part);
  return found == models.end() ? nullptr : found->second.get();
}

ZQS::Cam::KinematicModel* SV_KIM_create(ZQS::Cam::KinematicModel* model, tag_t instance) {
  if (!model || !instance) return nullptr;
  // No new model is made: the pair is noted and the model passed in is returned. A null model or
  // zero instance leaves no entry.
  part_machine_models().builds.push_back({model, instance});
  return model;
}

void SIM_KIM_BlankSpinningGeometry(ZQS::SV_KIM_component* component, bool blank) {
  if (!component) return;
  // Children are not visited, so a caller that wants a whole branch changed must call this for
  // each component in it.
  for (int i = 0; i < component->AskEntityCount(); ++i) {
    const tag_t entity = component->AskEntity(i);
    if (blank)
      DSS_ATTR_blank_objects(1, &entity);
    else
      DSS_ATTR_unblank_objects(1, &entity);
  }
}

void SIM_KIM_update_solid_display_in_machine(PARAM* tool) {
  host::context().slot<SolidDisplayUpdates>().tools.push_back(tool);
}

namespace host::cam {
const std::vector<PARAM*>& solid_display_updates() { return host::context().slot<SolidDisplayUpdates>().tools; }
ZQS::Cam::KinematicModel& create_machine_model_in_part(tag_t part) {
  auto& slot = part_machine_models().models[part];
  // A second call for the same part destroys its earlier model, so pointers to that one must no
  // longer be used.
  slot = std::make_unique<ZQS::Cam::KinematicModel>();
  return *slot;
}
const std::vector<KinematicsBuild>& kinematics_builds() { return part_machine_models().builds; }
}  // namespace host::cam
