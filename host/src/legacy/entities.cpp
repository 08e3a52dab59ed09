/*
 * Keeps the tables that tie legacy entity and record numbers to host objects, in one slot of the
 * context. The setters in host::legacy fill them, and the lookups below only read them, answering
 * with zero, NULL_TAG or false for what was never registered.
 */
#include "host/legacy/entities.hpp"

#include <map>
#include <set>

#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace host::legacy {
namespace {

struct Entity {
  int record = 0;
  int references = 0;
  tag_t object = NULL_TAG;
};

struct Entities {
  std::map<std::uint32_t, int> of_operation;  // by the operation's tag
  std::map<int, Entity> entities;              // by number
  std::map<int, tag_t> object_of_record;
  std::set<tag_t> ref_set_members;
};
Entities& entities() { return context().slot<Entities>(); }

}  // namespace

void set_operation_entity(const ZQS::PARAM* operation, int entity) {
  if (operation) entities().of_operation[operation->GetTag()] = entity;
}

// One call feeds two tables: um0815 looks up by entity number and et0136 by record number. A
// repeated number replaces what it held before, so when two entities share a record, et0136 gives
// the object of the later call.
void set_legacy_entity(int entity, int record, int references, tag_t object) {
  entities().entities[entity] = Entity{record, references, object};
  entities().object_of_record[record] = object;
}

void add_ref_set_member(tag_t object) { entities().ref_set_members.insert(object); }

}  // namespace host::legacy

int OPR_ask_legacy_entity(const ZQS::PARAM* operation) {
  if (!operation) return 0;
  const auto& map = host::legacy::entities().of_operation;
  const auto found = map.find(operation->GetTag());
  return found == map.end() ? 0 : found->second;
}

void um0815(const int* entity, int* record, int* references) {
  // The default entry stands for an unknown or null number, so both outputs become 0 instead of
  // keeping old values.
  host::legacy::Entity e;
  if (entity) {
    const auto& map = host::legacy::entities().entities;
    if (const auto found = map.find(*entity); found != map.end()) e = found->second;
  }
  if (record) *record = e.record;
  if (references) *references = e.references;
}

void et0136(const int* record, tag_t* tag) {
  if (!tag) return;
  *tag = NULL_TAG;
  // The tag has been cleared by now, so a null or unknown record reads as NULL_TAG.
  if (!record) return;
  const auto& map = host::legacy::entities().object_of_record;
  if (const auto found = map.find(*record); found != map.end()) *tag = found->second;
}

bool OCC_ref_set_member(tag_t object) {
  return object != NULL_TAG && host::legacy::entities().ref_set_members.contains(object);
}
