/*
 * Keeps track of occurrences, which are tags standing for a prototype placed elsewhere, and of the
 * assembly tree built from them. A prototype map serves both entity occurrences and part
 * occurrences, for which it gives the part. The tree grows from the root down through
 * add_part_occurrence, which also records instances, roots and the owners of instances. The
 * queries read those maps, and an unknown tag gives NULL_TAG, an empty result or false in most of
 * them.
 */
#include "host/geom/occurrence.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "host/context.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/om/object_model.hpp"

namespace {
struct OccurrenceState {
  std::map<tag_t, tag_t> prototypes;  // occurrence -> prototype
  std::set<tag_t> stubs;
};
OccurrenceState& occurrence_state() { return host::context().slot<OccurrenceState>(); }
}  // namespace

// A part occurrence added without a part has no entry here and gives false, although
// OCC_is_part_occurrence gives true for it.
bool OCC_is_occurrence_p(tag_t tag) { return occurrence_state().prototypes.contains(tag); }

tag_t OCC_ask_prototype_of_occ_p(tag_t occurrence) {
  auto found = occurrence_state().prototypes.find(occurrence);
  return found == occurrence_state().prototypes.end() ? NULL_TAG : found->second;
}

int OM_ask_class_of_tag(tag_t tag) {
  if (tag == NULL_TAG) return -1;
  // The stub test comes first, so a tag marked as a stub reports the stub class even when its
  // object exists. After that an object's class wins over an entity's type.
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

// Replaces the whole list. The tags should be distinct, because the cycle resumes after the first
// match: {7, 9, 7} would run 7, 9, 7, 9 without end.
void host::geom::set_part_occurrence_entities(tag_t part_occurrence, std::vector<tag_t> entities) {
  occurrence_entities()[part_occurrence] = std::move(entities);
}

// Passing NULL_TAG starts the cycle: over {7, 9} it gives 7, then 9, then NULL_TAG. A previous tag
// that isn't in the list also ends it.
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

// ---------------------------------------------------------------------------
// Part occurrences and component parts.

namespace {

// Exists for its initialiser, which registers the class during static initialisation, so that the
// object factory knows it when add_part_occurrence asks for one.
const bool kPartOccurrencesRegistered = [] {
  OM_register_host_class(OM_CLASS_OCC_PART_OCCURRENCE, "ZQS::OCC_part_occurrence", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ZQS::OCC_part_occurrence>,
                         ZQS::OM::size_of_class<ZQS::OCC_part_occurrence>);
  return true;
}();

struct ComponentPart {
  std::string file;
  bool loaded = true;
};
struct PartOccurrence {
  tag_t parent = NULL_TAG;
  tag_t instance = NULL_TAG;
  std::vector<tag_t> children;
};
struct PartOccurrenceState {
  std::map<tag_t, ComponentPart> parts;
  std::map<tag_t, PartOccurrence> occurrences;
  std::map<tag_t, tag_t> roots;          // assembly part -> its root occurrence
  std::map<tag_t, tag_t> part_of_object;  // objects of component parts
  std::map<tag_t, std::vector<tag_t>> instances;  // instance -> its part occurrences, in tag order
};
PartOccurrenceState& part_occurrence_state() { return host::context().slot<PartOccurrenceState>(); }

// Lists a child before its own children and leaves out the starting occurrence. With children A
// and B, and A1 under A, a deep walk gives A, A1, B and a shallow one A, B.
void collect_child_occurrences(const PartOccurrenceState& s, tag_t occurrence, bool deep, std::vector<tag_t>& out) {
  auto it = s.occurrences.find(occurrence);
  if (it == s.occurrences.end()) return;
  for (tag_t child : it->second.children) {
    out.push_back(child);
    if (deep) collect_child_occurrences(s, child, deep, out);
  }
}

std::string occurrence_part_file_name(const std::string& file) {
  // Both separators count, and a name without any is returned whole.
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

bool OCC_is_part_occurrence(tag_t tag) { return part_occurrence_state().occurrences.contains(tag); }

std::vector<tag_t> OCC_ask_children_of_part_occ(tag_t part_occurrence, int traversal) {
  std::vector<tag_t> children;
  collect_child_occurrences(part_occurrence_state(), part_occurrence, traversal != 0, children);
  return children;
}

// NULL_TAG means either a root or an unknown tag.
tag_t OCC_ask_parent_part_occ(tag_t part_occurrence) {
  const auto& all = part_occurrence_state().occurrences;
  auto it = all.find(part_occurrence);
  return it == all.end() ? NULL_TAG : it->second.parent;
}

tag_t PART_ask_occ_part_of_part(tag_t part) { return part; }

tag_t OCC_ask_instance_of_part_occ(tag_t part_occurrence) {
  const auto& all = part_occurrence_state().occurrences;
  auto it = all.find(part_occurrence);
  return it == all.end() ? NULL_TAG : it->second.instance;
}

tag_t OCC_ask_part_occ_of_instance(tag_t instance) {
  const auto& instances = part_occurrence_state().instances;
  auto it = instances.find(instance);
  return it == instances.end() || it->second.empty() ? NULL_TAG : it->second.front();
}

// One instance can have occurrences in several assemblies, so each is followed up through its
// parents and kept only if it ends at this part's root.
std::vector<tag_t> OCC_ask_part_occs_of_instance_in_part(tag_t instance, tag_t part) {
  const PartOccurrenceState& s = part_occurrence_state();
  std::vector<tag_t> found;
  auto it = s.instances.find(instance);
  const tag_t root = OCC_ask_root_of_occ_part(part);
  // A missing root must stop here: the upward walk ends at NULL_TAG, which would then equal the
  // root and let every occurrence through.
  if (it == s.instances.end() || root == NULL_TAG) return found;
  for (tag_t occurrence : it->second) {
    tag_t up = occurrence;
    while (up != NULL_TAG && up != root) up = OCC_ask_parent_part_occ(up);
    if (up == root) found.push_back(occurrence);
  }
  std::sort(found.begin(), found.end());
  return found;
}

tag_t OCC_ask_root_of_occ_part(tag_t occurrence_part) {
  const auto& roots = part_occurrence_state().roots;
  auto it = roots.find(occurrence_part);
  return it == roots.end() ? NULL_TAG : it->second;
}

// Steps through the direct children of the part's root; the tags returned are those of the child
// occurrences. The traversal argument has no effect.
tag_t OCC_cycle_instances_of_part(tag_t occurrence_part, int traversal, tag_t previous) {
  (void)traversal;
  const std::vector<tag_t> instances = OCC_ask_children_of_part_occ(OCC_ask_root_of_occ_part(occurrence_part), 0);
  if (instances.empty()) return NULL_TAG;
  if (previous == NULL_TAG) return instances.front();
  auto at = std::find(instances.begin(), instances.end(), previous);
  return at == instances.end() || ++at == instances.end() ? NULL_TAG : *at;
}

bool OCC_is_part_of_part_occ_loaded(tag_t part_occurrence) {
  if (!OCC_is_part_occurrence(part_occurrence)) return false;
  const tag_t part = OCC_ask_prototype_of_occ_p(part_occurrence);
  if (part == NULL_TAG) return false;
  // The work part counts as loaded without needing an entry among the component parts.
  if (part == PART_ask_work_part()) return true;
  const auto& parts = part_occurrence_state().parts;
  auto it = parts.find(part);
  return it != parts.end() && it->second.loaded;
}

std::string PART_ask_name_of_occ_part(int kind, tag_t part) {
  if (part != NULL_TAG && part == PART_ask_work_part()) return PART_ask_display_name(part, kind);
  const auto& parts = part_occurrence_state().parts;
  auto it = parts.find(part);
  if (it == parts.end()) return "";
  return kind == PART_DISPLAY_FILE_NAME ? occurrence_part_file_name(it->second.file) : it->second.file;
}

// A part is its own owner. For other tags a recorded owner comes first, then the part the object
// itself reports, and last the work part for an entity that is merely known to exist.
tag_t PART_ask_part_of_object(tag_t object) {
  if (object == NULL_TAG) return NULL_TAG;
  const PartOccurrenceState& s = part_occurrence_state();
  if (object == PART_ask_work_part() || s.parts.contains(object)) return object;
  if (auto it = s.part_of_object.find(object); it != s.part_of_object.end()) return it->second;
  if (auto* part = dynamic_cast<const ZQS::PART_part*>(OM_ask_object_of_tag(object))) return part->GetPart();
  return host::geom::find(object) ? PART_ask_work_part() : NULL_TAG;
}

namespace host::geom {

tag_t add_component_part(const std::string& file_name, bool loaded) {
  const tag_t part = host::new_tag();
  part_occurrence_state().parts[part] = ComponentPart{file_name, loaded};
  return part;
}

// An unknown part is ignored, not added.
void set_component_part_loaded(tag_t part, bool loaded) {
  auto& parts = part_occurrence_state().parts;
  if (auto it = parts.find(part); it != parts.end()) it->second.loaded = loaded;
}

// An empty string covers both an unknown part and one that isn't loaded.
std::string loaded_component_part_file(tag_t part) {
  const auto& parts = part_occurrence_state().parts;
  auto it = parts.find(part);
  return it != parts.end() && it->second.loaded ? it->second.file : std::string();
}

// Adds a root when parent is NULL_TAG, otherwise a child. A child without an instance gets a new
// one; a given instance must already be known, which is how several occurrences come to share it.
tag_t add_part_occurrence(tag_t parent, tag_t part, tag_t instance) {
  PartOccurrenceState& s = part_occurrence_state();
  // Both checks run before anything is created, so a rejected call leaves the tree unchanged.
  if (parent != NULL_TAG && !s.occurrences.contains(parent))
    throw std::invalid_argument("the parent is no part occurrence");
  if (instance != NULL_TAG && (parent == NULL_TAG || !s.instances.contains(instance)))
    throw std::invalid_argument("the instance is none, or the occurrence has no parent");
  auto* object = ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_OCC_PART_OCCURRENCE, ZQS::OM::kObjectMemory);
  const tag_t occurrence = object->GetTag();
  s.occurrences[occurrence].parent = parent;
  if (parent != NULL_TAG) {
    s.occurrences[parent].children.push_back(occurrence);
    if (instance == NULL_TAG) {
      instance = host::new_tag();
      // The instance belongs to the part of the assembly's root.
      tag_t root = parent;
      while (s.occurrences[root].parent != NULL_TAG) root = s.occurrences[root].parent;
      // The owner is found by searching the roots map backwards, from occurrence to part. A root
      // added without a part isn't in it, so the instance then gets no recorded owner.
      for (const auto& [assembly, top] : s.roots)
        if (top == root) s.part_of_object[instance] = assembly;
    }
    s.occurrences[occurrence].instance = instance;
    s.instances[instance].push_back(occurrence);
  } else if (part != NULL_TAG) {
    // A later root for the same part replaces the earlier one in this map, though the earlier
    // occurrence stays in the tree.
    s.roots[part] = occurrence;
  }
  if (part != NULL_TAG) occurrence_state().prototypes[occurrence] = part;
  set_displayable(occurrence, ENTITY_COMPONENT, 0);
  return occurrence;
}

// Overwrites an earlier owner. PART_ask_part_of_object reads this before it falls back to the work
// part.
void set_part_of_object(tag_t object, tag_t part) { part_occurrence_state().part_of_object[object] = part; }

}  // namespace host::geom
