// Assembly components: the per-context store behind host/geom/assembly.hpp.
#include "host/geom/assembly.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "host/context.hpp"
#include "host/geom/math.hpp"
#include "host/geom/occurrence.hpp"

namespace {

// Component records are never erased from the map, only marked removed, and `order` lists their
// tags in the order they were created.
struct AssemblyState {
  tag_t root = NULL_TAG;
  std::map<tag_t, host::geom::AssemblyComponent> components;
  std::vector<tag_t> order;
  // Holds occurrence tags, not component tags; a component is matched through its `occurrence`
  // field.
  std::set<tag_t> blanked;
  std::set<tag_t> suppressed_occurrences;
  int display_updates = 0;
  // Advanced by ASSY_change_root_part only; ASSY_set_root_part changes the root without counting.
  int root_changes = 0;
  int tool_translucency = 0;
  std::map<tag_t, int> translucency;
  std::map<tag_t, int> layers;
  bool in_move_list = false;
  // Entity and requested layer; -1 means no layer has been asked for yet.
  std::vector<std::pair<tag_t, int>> pending_moves;
  int move_lists = 0;
};

AssemblyState& assembly_state() { return host::context().slot<AssemblyState>(); }

// The lookup behind the editing calls: an unknown tag and a removed component both give null, so
// those calls do nothing for either. The pointer leads into a std::map node and stays valid when
// other components are added.
host::geom::AssemblyComponent* live(tag_t component) {
  auto it = assembly_state().components.find(component);
  if (it == assembly_state().components.end() || it->second.removed) return nullptr;
  return &it->second;
}

// Where the component is shown: its placement after its display transformation.
void show_at(host::geom::AssemblyComponent* c) {
  if (c->has_display_transformation)
    MTX4_multiply(c->display_transformation, c->placement, c->display_at);
  else
    std::memcpy(c->display_at, c->placement, sizeof c->display_at);
}

}  // namespace

tag_t ASSY_ask_root_part() { return assembly_state().root; }
tag_t CONTEXT_ask_user_root_part() { return assembly_state().root ? assembly_state().root : PART_ask_work_part(); }
void ASSY_set_root_part(tag_t part) { assembly_state().root = part; }

// Draws two new tags, one for the component and one for its occurrence. Blanking and entity lists
// go by the second, so the two must not be swapped.
tag_t ASSY_add_component(tag_t part, tag_t model) {
  host::geom::AssemblyComponent component;
  component.tag = host::new_tag();
  component.part = part;
  component.model = model;
  component.occurrence = host::new_tag();
  assembly_state().components.emplace(component.tag, component);
  assembly_state().order.push_back(component.tag);
  return component.tag;
}

bool ASSY_is_component_valid(tag_t component) { return live(component) != nullptr; }

// Recomputes the shown position from the placement, which discards any shift made by
// ASSY_move_component_display.
void ASSY_place_component(tag_t component, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(component);
  if (!c) return;
  std::memcpy(c->placement, transform, sizeof c->placement);
  show_at(c);
  ++c->placements;
  if (assembly_state().blanked.count(c->occurrence)) ++c->placed_while_blanked;
}

// A null transform takes the display transformation away, and the component shows at its plain
// placement again. The counter advances in both cases.
void ASSY_set_display_transformation(tag_t component, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(component);
  if (!c) return;
  c->has_display_transformation = transform != nullptr;
  if (transform) std::memcpy(c->display_transformation, transform, sizeof c->display_transformation);
  ++c->display_transformations;
  show_at(c);
}

// Changes only where the component is shown. The placement stays, so the next ASSY_place_component
// or ASSY_set_display_transformation overwrites this position.
void ASSY_move_component_display(tag_t component, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(component);
  if (!c) return;
  std::memcpy(c->display_at, transform, sizeof c->display_at);
  ++c->display_moves;
}

void ASSY_suppress_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) {
    c->suppressed = true;
    // Counts calls, including those on a component that is already suppressed.
    ++c->suppressions;
  }
}

void ASSY_unsuppress_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) c->suppressed = false;
}

// Only marks the record: live() no longer finds it, while find_assembly_component and
// assembly_components still report it.
void ASSY_remove_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) c->removed = true;
}

tag_t ASSY_ask_part_occurrence(tag_t component) {
  const host::geom::AssemblyComponent* c = live(component);
  return c ? c->occurrence : NULL_TAG;
}

void ASSY_blank_occurrence(tag_t occurrence, bool blank) {
  if (blank)
    assembly_state().blanked.insert(occurrence);
  else
    assembly_state().blanked.erase(occurrence);
}

void ASSY_update_display_now() { ++assembly_state().display_updates; }

// Reads the set filled by suppress_part_occurrence, which is separate from the `suppressed` flag
// that ASSY_suppress_component puts on a component.
bool ASSY_is_part_occ_suppressed(tag_t part_occurrence) {
  return assembly_state().suppressed_occurrences.contains(part_occurrence);
}

bool ASSY_is_geom_visible(tag_t occurrence) { return !assembly_state().blanked.contains(occurrence); }

int ASSY_add_part_to_assembly(tag_t parent, tag_t part, const char* /*reference_set*/, const char* name,
                              int /*layer*/, int /*option*/, const double transform[16], tag_t* instance) {
  // Cleared before the first check, so a caller that gets the failure code 1 also reads NULL_TAG.
  if (instance) *instance = NULL_TAG;
  if (!part) return 1;
  // Without a parent the component goes under the current root, which is itself NULL_TAG when none
  // was set.
  const tag_t tag = ASSY_add_component(parent ? parent : ASSY_ask_root_part(), part);
  host::geom::AssemblyComponent* c = live(tag);
  if (name) c->name = name;
  // The new occurrence shows the part's entities (those given to the part as its own occurrence).
  std::vector<tag_t> entities;
  // Passing NULL_TAG starts the cycle and a null result ends it. The tags are gathered first, so
  // the walk is over before the new occurrence receives its entities.
  for (tag_t e = OCC_cycle_ents_in_part_occ(part, NULL_TAG); e; e = OCC_cycle_ents_in_part_occ(part, e))
    entities.push_back(e);
  if (!entities.empty()) host::geom::set_part_occurrence_entities(c->occurrence, std::move(entities));
  // Written directly instead of through ASSY_place_component, so the initial position doesn't
  // count in `placements`.
  std::memcpy(c->placement, transform, sizeof c->placement);
  std::memcpy(c->display_at, transform, sizeof c->display_at);
  if (instance) *instance = tag;
  return 0;
}

// Goes through ASSY_place_component, so one call advances both `placements` and `repositions`.
void ASSY_reposition_component(tag_t instance, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(instance);
  if (!c) return;
  ASSY_place_component(instance, transform);
  ++c->repositions;
}

void ASSY_change_root_part(tag_t part) {
  assembly_state().root = part;
  ++assembly_state().root_changes;
}

// Returns the components whose model is `part`, in creation order; removed ones are left out,
// suppressed ones are not.
std::vector<tag_t> OCC_ask_referencing_instances(tag_t part) {
  std::vector<tag_t> instances;
  if (!part) return instances;
  for (tag_t tag : assembly_state().order)
    if (const host::geom::AssemblyComponent* c = live(tag); c && c->model == part) instances.push_back(tag);
  return instances;
}

int CP_ask_visualize_tool_translucency() { return assembly_state().tool_translucency; }

void BASE_OBJECT_set_translucency(tag_t object, int translucency) {
  // Values outside 0 to 100 are pulled to the nearest end: 150 is stored as 100 and -5 as 0.
  assembly_state().translucency[object] = std::clamp(translucency, 0, 100);
}

int ES_ask_layer(tag_t entity) {
  auto it = assembly_state().layers.find(entity);
  // An entity that was never given a layer is on layer 1.
  return it == assembly_state().layers.end() ? 1 : it->second;
}

void DSS_LAYER_begin_move_list(int /*option*/) {
  assembly_state().in_move_list = true;
  // Starting a list drops whatever an earlier, unfinished list had gathered.
  assembly_state().pending_moves.clear();
}

void DSS_LAYER_add_to_move_list(tag_t entity) {
  if (assembly_state().in_move_list) assembly_state().pending_moves.emplace_back(entity, -1);
}

// Takes effect at once outside a move list. Inside one, the layer waits in the pending entries and
// ES_ask_layer keeps giving the old layer until DSS_LAYER_end_move_list.
void ES_set_layer(tag_t entity, int layer) {
  AssemblyState& state = assembly_state();
  if (!state.in_move_list) {
    state.layers[entity] = layer;
    return;
  }
  for (auto& move : state.pending_moves)
    if (move.first == entity) move.second = layer;
}

// Applies the pending layers. With entities 7 and 8 added and only 7 set to layer 5, 7 moves to 5
// while 8 still holds -1 and keeps its layer. Without an open list nothing happens and the counter
// stays.
void DSS_LAYER_end_move_list() {
  AssemblyState& state = assembly_state();
  if (!state.in_move_list) return;
  // Only entities added to the list move: a layer set on another entity is lost.
  for (const auto& [entity, layer] : state.pending_moves)
    if (layer >= 0) state.layers[entity] = layer;
  state.pending_moves.clear();
  state.in_move_list = false;
  ++state.move_lists;
}

namespace host::geom {

int root_part_changes() { return assembly_state().root_changes; }
void set_tool_translucency(int translucency) { assembly_state().tool_translucency = translucency; }
int translucency_of(tag_t object) {
  auto it = assembly_state().translucency.find(object);
  return it == assembly_state().translucency.end() ? 0 : it->second;
}
int layer_move_lists() { return assembly_state().move_lists; }

// Also finds removed components, unlike live(), so a caller has to look at `removed` itself.
const AssemblyComponent* find_assembly_component(tag_t component) {
  auto it = assembly_state().components.find(component);
  return it == assembly_state().components.end() ? nullptr : &it->second;
}
std::vector<tag_t> assembly_components() { return assembly_state().order; }
bool is_occurrence_blanked(tag_t occurrence) { return assembly_state().blanked.count(occurrence) != 0; }
int assembly_display_updates() { return assembly_state().display_updates; }
tag_t new_solid_model() { return host::new_tag(); }
void suppress_part_occurrence(tag_t part_occurrence, bool suppress) {
  if (suppress)
    assembly_state().suppressed_occurrences.insert(part_occurrence);
  else
    assembly_state().suppressed_occurrences.erase(part_occurrence);
}

}  // namespace host::geom
