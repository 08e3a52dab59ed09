/*
 * Keeps one process-wide class descriptor, filled in on first request, and a map from class tables
 * to their parents. Derivation checks climb that map, so they reach only ancestors already noted.
 */
#include "host/object.hpp"

#include <map>

namespace {
OBJECT_descriptor_s g_object_descriptor;

int check_instance_entry(OBJECT_s* instance) { return OBJECT_check_instance(instance); }
}  // namespace

void OBJECT_init_class() {
  if (g_object_descriptor.initialised) return;
  g_object_descriptor.entries[0].class_number = OBJECT_kClassNumber;
  g_object_descriptor.initialised = 1;
  g_object_descriptor.entries[1].operation = reinterpret_cast<void (*)()>(&check_instance_entry);
}

OBJECT_descriptor_s* OBJECT_ask_descriptor() {
  OBJECT_init_class();
  return &g_object_descriptor;
}

int OBJECT_check_instance(OBJECT_s* instance) {
  // Class number 0 in the first entry marks a descriptor not yet set up, so its instances yield 0,
  // as null does.
  return instance && instance->descriptor && instance->descriptor[0].class_number != 0 ? 1 : 0;
}

namespace host {
namespace {

// Class table -> the table it was copied from.
std::map<const DescriptorWord*, const DescriptorWord*>& class_parents() {
  static std::map<const DescriptorWord*, const DescriptorWord*> parents;
  return parents;
}

}  // namespace

void note_class_parent(const DescriptorWord* table, const DescriptorWord* parent) {
  // A later note for the same table replaces its earlier parent.
  if (table && parent && table != parent) class_parents()[table] = parent;
}

bool class_derives_from(const DescriptorWord* table, const DescriptorWord* ancestor) {
  if (!table || !ancestor) return false;
  const auto& parents = class_parents();
  // Each step goes one class up; more steps than noted classes would be a loop.
  for (std::size_t steps = 0; table && steps <= parents.size(); ++steps) {
    // A table counts as derived from itself. With one noted pair, B to A, steps 0 and 1 run,
    // enough to compare both.
    if (table == ancestor) return true;
    auto up = parents.find(table);
    table = up == parents.end() ? nullptr : up->second;
  }
  return false;
}

}  // namespace host
