// The kinematics model of a setup's machine: a tree of components (machine
// base, spindle or turret, tool mounts ...), each possibly standing for an
// object of the setup (a tool, turret or pocket). The machine model display
// selects components; renaming an object renames its component, and the
// machine's kinematics item follows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"

// Kinds of kinematics components, tested bit by bit (IsKindOf).
enum SV_KIM_kind_t : int {
  SV_KIM_KIND_ASSEMBLY = 2,     // its child components are selected with it; in a
                                // tool part's model: the spindle, whose geometry spins
  SV_KIM_KIND_FOREIGN = 32,     // it and its children bring no parts of the machine's own
  SV_KIM_KIND_SHOWABLE = 4096,  // its geometry is shown or hidden as it is selected
};

namespace ZQS::Cam {

// A junction of a component: where another component is mounted, drawn by
// one geometry entity of the part.
class KinematicJunction {
 public:
  explicit KinematicJunction(tag_t geometry) : geometry_(geometry) {}
  tag_t AskGeometry() const { return geometry_; }

 private:
  tag_t geometry_;
};

// A component is a tagged object, so that it can be named through its tag.
class KinematicComponent : public ZQS::OM::TaggedObject {
 public:
  KinematicComponent(std::string name, KinematicComponent* parent, const PARAM* object);
  ~KinematicComponent() override;
  KinematicComponent(const KinematicComponent&) = delete;
  KinematicComponent& operator=(const KinematicComponent&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  KinematicComponent* parent() const { return parent_; }
  // The tag of the setup's object the component stands for; 0 for none.
  ZQS::Tag object() const { return object_; }
  bool selected() const { return selected_; }

  // What the simulation library's component answers: its geometry
  // entities, its kinds, its child components and its junctions.
  int AskEntityCount() const { return static_cast<int>(entities_.size()); }
  tag_t AskEntity(int i) const { return entities_.at(static_cast<std::size_t>(i)); }
  bool IsKindOf(int kind) const { return (kinds_ & kind) != 0; }
  int AskChildCount() const { return static_cast<int>(children_.size()); }
  KinematicComponent* AskChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  int AskJunctionCount() const { return static_cast<int>(junctions_.size()); }
  const KinematicJunction* AskJunction(int i) const { return &junctions_.at(static_cast<std::size_t>(i)); }
  // Host side.
  void AddEntity(tag_t entity) { entities_.push_back(entity); }
  void AddJunction(tag_t geometry) { junctions_.emplace_back(geometry); }
  void SetKinds(int kinds) { kinds_ = kinds; }

 private:
  friend class KinematicModel;
  std::vector<tag_t> entities_;
  std::vector<KinematicComponent*> children_;
  std::vector<KinematicJunction> junctions_;
  int kinds_ = 0;
  std::string name_;
  KinematicComponent* parent_;
  ZQS::Tag object_;
  bool selected_ = false;
  bool adopted_ = false;
};

class KinematicModel {
 public:
  KinematicModel() = default;
  KinematicModel(const KinematicModel&) = delete;
  KinematicModel& operator=(const KinematicModel&) = delete;

  // Adds a component under `parent` (null: a root); `object` may be null.
  KinematicComponent* add_component(std::string name, KinematicComponent* parent = nullptr,
                                    const PARAM* object = nullptr);
  const std::vector<KinematicComponent*>& components() const { return order_; }
  std::vector<KinematicComponent*> children(const KinematicComponent* component) const;
  // The component that stands for the object; null for none.
  KinematicComponent* find_component(const PARAM* object) const;
  // The machine's root component: the first one added without a parent;
  // null for an empty model.
  KinematicComponent* root() const;
  // The components without a parent, in the order they were added.
  std::vector<KinematicComponent*> top_components() const;

  // Geometry the machine tool configurator assigns to the machine's
  // workholding: the blank, the part and the fixture, each a list of the
  // part's entities (empty: not specified).
  enum class Mounted { Blank, Part, Fixture };
  const std::vector<tag_t>& mounted_geometry(Mounted kind) const;
  void set_mounted_geometry(Mounted kind, std::vector<tag_t> entities);  // host side

  // Selection of the machine model display.
  void select_component(KinematicComponent* component, bool select);
  void clear_selection();
  std::vector<KinematicComponent*> selected_components() const;

  // The machine's kinematics item takes the component's current state.
  void update_item(KinematicComponent* component);
  int item_updates() const { return item_updates_; }

  // Whether the model serves the integrated machine simulation.
  bool for_simulation() const { return for_simulation_; }
  void set_for_simulation(bool on) { for_simulation_ = on; }
  // Whether the machine's part (its geometry) is loaded.
  bool machine_part_loaded() const { return machine_part_loaded_; }
  void set_machine_part_loaded(bool on) { machine_part_loaded_ = on; }

 private:
  std::vector<std::unique_ptr<KinematicComponent>> owned_;
  std::vector<KinematicComponent*> order_;
  int item_updates_ = 0;
  std::vector<tag_t> mounted_[3];
  bool for_simulation_ = false;
  bool machine_part_loaded_ = false;
};

}  // namespace ZQS::Cam

namespace ZQS {
// The simulation library's name of a kinematics component.
using SV_KIM_component = Cam::KinematicComponent;
}  // namespace ZQS

// The setup's initial machine kinematics model; null when it has none.
ZQS::Cam::KinematicModel* SETUP_ask_initial_kinematics(const SETUP* setup);
// Whether the setup has a machine model for integrated simulation.
bool NCMCT_has_machine_for_isv(const SETUP* setup);
// Whether that machine's part is loaded (false without such a machine).
bool NCMCT_is_machine_part_loaded(const SETUP* setup);

// The names the simulation library gives these: the setup's initial
// kinematics model, its machine root component, and whether a component
// of the machine's part (an assembly component tag) belongs to the machine
// model: an entity of the root or of a component below it.
inline ZQS::Cam::KinematicModel* NCMCT_ask_initial_kim_of_setup(const SETUP* setup) {
  return SETUP_ask_initial_kinematics(setup);
}
ZQS::SV_KIM_component* SIM_KIM_ask_machine_root_component(const ZQS::Cam::KinematicModel* model);
bool SIM_KIM_is_machine_component(const ZQS::SV_KIM_component* root, tag_t component);
// Asks the machine simulation to show the tool's solid model in the machine anew.
void SIM_KIM_update_solid_display_in_machine(PARAM* tool);
// The machine-tool model a part carries (a tool part may carry its own
// spindle); null for none.
ZQS::Cam::KinematicModel* SV_MTB_find_in_part(tag_t part);
// Builds the kinematics object of a part's model for one instance of the
// part (recorded); answers the model, null for none.
ZQS::Cam::KinematicModel* SV_KIM_create(ZQS::Cam::KinematicModel* model, tag_t instance);
// Blanks (true) or shows the component's spinning geometry: its entities.
void SIM_KIM_BlankSpinningGeometry(ZQS::SV_KIM_component* component, bool blank);

namespace host::cam {
// The tools whose solid display in the machine was updated, oldest first.
const std::vector<PARAM*>& solid_display_updates();
// Host side: gives the part a machine-tool model of its own.
ZQS::Cam::KinematicModel& create_machine_model_in_part(tag_t part);
// The kinematics objects built, oldest first.
struct KinematicsBuild {
  const ZQS::Cam::KinematicModel* model;
  tag_t instance;
};
const std::vector<KinematicsBuild>& kinematics_builds();
}  // namespace host::cam
