// Occurrences: entities of the work part that stand for an entity (their
// prototype) of a component part. A component part may be loaded only as a
// stub, whose objects are then of the stub class.
#pragma once

#include "host/geom/part.hpp"

// The class the object model answers for an object of a part not loaded.
inline constexpr int OM_StubClassId = 999;

bool OCC_is_occurrence_p(tag_t tag);
// The occurrence's prototype; 0 for an entity that is not an occurrence.
tag_t OCC_ask_prototype_of_occ_p(tag_t occurrence);
// The class of the object with the tag: OM_StubClassId for an object of a
// part not loaded, the object model's class of an object-model object, the
// entity type of a part entity; -1 when the tag names nothing.
int OM_ask_class_of_tag(tag_t tag);

namespace host::geom {
// Host side: a new occurrence (a solid body of the work part) of the prototype.
tag_t create_occurrence(tag_t prototype);
// Host side: the prototype's part is unloaded (true) or loaded again; its
// object answers OM_StubClassId while unloaded.
void set_stub(tag_t prototype, bool stub);
}  // namespace host::geom

// The entities of a part occurrence one after the other: the one after
// `previous` (0 starts the cycle); 0 after the last, and for an occurrence
// without entities.
tag_t OCC_cycle_ents_in_part_occ(tag_t part_occurrence, tag_t previous);
namespace host::geom {
// Host side: the entities of a part occurrence, in cycle order.
void set_part_occurrence_entities(tag_t part_occurrence, std::vector<tag_t> entities);
}  // namespace host::geom

// Part occurrences: the components of the assembly of a part, as a tree.
// The root occurrence stands for the assembly part itself; each child stands
// for one component and has the component's part as its prototype (an
// occurrence may have none, when its part could not be found). A component
// part may be loaded or not; only a loaded part answers its display name.
// Each part occurrence is an object of the object model (class
// "ZQS::OCC_part_occurrence") whose tag is the occurrence's tag.
#include <string>
#include <vector>

#include "host/om/object_model.hpp"

inline constexpr int OM_CLASS_OCC_PART_OCCURRENCE = 295;
namespace ZQS {
class OCC_part_occurrence : public OM::TaggedObject {};
}  // namespace ZQS

bool OCC_is_part_occurrence(tag_t tag);
// The child part occurrences: traversal 0 the first level only, any other
// value every level below, depth first; in the order they were added.
std::vector<tag_t> OCC_ask_children_of_part_occ(tag_t part_occurrence, int traversal);
// The parent part occurrence; 0 for a root occurrence or a tag that is none.
tag_t OCC_ask_parent_part_occ(tag_t part_occurrence);
// The occurrence part of a part (the part seen as an assembly: the same tag
// here); 0 for NULL_TAG.
tag_t PART_ask_occ_part_of_part(tag_t part);
// The root occurrence of an occurrence part; 0 when the part has no assembly.
tag_t OCC_ask_root_of_occ_part(tag_t occurrence_part);
// The instances of an occurrence part one after the other (the first-level
// components of its root occurrence): the one after `previous` (0 starts);
// 0 after the last. Any traversal walks the first level.
tag_t OCC_cycle_instances_of_part(tag_t occurrence_part, int traversal, tag_t previous);
// Whether the part of the occurrence (its prototype) is loaded; false
// without a prototype.
bool OCC_is_part_of_part_occ_loaded(tag_t part_occurrence);
// The name of a part as an occurrence records it, loaded or not (kind 2:
// the file name without its directory, any other kind the full name); "" for
// a tag that names no part.
std::string PART_ask_name_of_occ_part(int kind, tag_t part);
// The part an object belongs to: a part is its own; a part object
// (PART_part) its part; an object given to a component part that part; any
// other entity of the work part the work part; 0 for anything else.
tag_t PART_ask_part_of_object(tag_t object);

// Instances: the placements of components in the parts of an assembly.
// Every part occurrence below a root stands for one instance; an instance
// inside a sub-assembly that is used twice has a part occurrence under each
// use. An instance belongs to the part whose root occurrence it lies below
// (PART_ask_part_of_object).
// The instance of a part occurrence; 0 for a root occurrence or a tag that is none.
tag_t OCC_ask_instance_of_part_occ(tag_t part_occurrence);
// The part occurrence of an instance: its first (lowest tag); 0 for none.
tag_t OCC_ask_part_occ_of_instance(tag_t instance);
// Every part occurrence of the instance below the root occurrence of the
// part, in ascending tag order; none for an instance not in that part.
std::vector<tag_t> OCC_ask_part_occs_of_instance_in_part(tag_t instance, tag_t part);

// Call data of the assembly and part events (host/callback.hpp). The
// occurrence events without a record of their own (create part occurrence,
// suppress, unsuppress, mating changed, delete, create component, load
// part) point at one tag.
// A component's display status changed.
struct OCC_display_status_data_s {
  tag_t tag = NULL_TAG;
  int status = 0;
};
// A component part opened as a part of its own: `tag` the part opened,
// `replaced` the instances it replaces (may be null).
struct OCC_replace_data_s {
  tag_t tag = NULL_TAG;
  const OM_tag_set_s* replaced = nullptr;
};
// One component substituted for another.
struct OCC_substitute_data_s {
  tag_t old_tag = NULL_TAG;
  tag_t new_tag = NULL_TAG;
};

namespace host::geom {
// Host side: a component part from its file (a new part tag), loaded or only
// known by name.
tag_t add_component_part(const std::string& file_name, bool loaded = true);
void set_component_part_loaded(tag_t part, bool loaded);
// The file of a component part while it is loaded; "" otherwise.
std::string loaded_component_part_file(tag_t part);
// Host side: a part occurrence under `parent` (NULL_TAG: the root
// occurrence of `part`, the assembly part) whose prototype is `part`
// (NULL_TAG: none). Answers the occurrence's tag; it is displayable. An
// occurrence below a parent stands for `instance`, or for a new instance of
// the assembly's part when that is NULL_TAG.
tag_t add_part_occurrence(tag_t parent, tag_t part, tag_t instance = NULL_TAG);
// Host side: the object belongs to the component part.
void set_part_of_object(tag_t object, tag_t part);
}  // namespace host::geom
