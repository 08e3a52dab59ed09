// Assembly components: the per-context store behind host/geom/assembly.hpp.
#include "host/geom/assembly.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "host/context.hpp"

namespace {

struct AssemblyState {
  tag_t root = NULL_TAG;
  std::map<tag_t, host::geom::AssemblyComponent> components;
  std::vector<tag_t> order;
  std::set<tag_t> blanked;
  std::set<tag_t> suppressed_occurrences;
  int display_updates = 0;
};

AssemblyState& assembly_state() { return host::context().slot<AssemblyState>(); }

host::geom::AssemblyComponent* live(tag_t component) {
  auto it = assembly_state().components.find(component);
  if (it == assembly_state().components.end() || it->second.removed) return nullptr;
  return &it->second;
}

}  // namespace

tag_t ASSY_ask_root_part() { return assembly_state().root; }
tag_t CONTEXT_ask_user_root_part() { return assembly_state().root ? assembly_state().root : PART_ask_work_part(); }
void ASSY_set_root_part(tag_t part) { assembly_state().root = part; }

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

void ASSY_place_component(tag_t component, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(component);
  if (!c) return;
  std::memcpy(c->placement, transform, sizeof c->placement);
  std::memcpy(c->display_at, transform, sizeof c->display_at);
  ++c->placements;
  if (assembly_state().blanked.count(c->occurrence)) ++c->placed_while_blanked;
}

void ASSY_move_component_display(tag_t component, const double transform[16]) {
  host::geom::AssemblyComponent* c = live(component);
  if (!c) return;
  std::memcpy(c->display_at, transform, sizeof c->display_at);
  ++c->display_moves;
}

void ASSY_suppress_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) {
    c->suppressed = true;
    ++c->suppressions;
  }
}

void ASSY_unsuppress_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) c->suppressed = false;
}

void ASSY_remove_component(tag_t component) {
  if (host::geom::AssemblyComponent* c = live(component)) c->removed = true;
}

void ASSY_set_component_spin(tag_t component, bool spin) {
  if (host::geom::AssemblyComponent* c = live(component)) c->spin = spin;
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

bool ASSY_is_part_occ_suppressed(tag_t part_occurrence) {
  return assembly_state().suppressed_occurrences.contains(part_occurrence);
}

bool ASSY_is_geom_visible(tag_t occurrence) { return !assembly_state().blanked.contains(occurrence); }

namespace host::geom {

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
