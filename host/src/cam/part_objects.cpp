/*
 * Keeps tool path objects as tags mapped to the tags of their operations, and cycles through
 * operations or paths of the work part. A path does not hold its operation, so the orphan check
 * removes paths whose operation is gone.
 */
#include "host/cam/part_objects.hpp"

#include <map>
#include <string>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

struct PathObjects {
  std::map<tag_t, std::uint32_t> operation_of;  // path tag -> operation tag
};
PathObjects& paths() { return host::context().slot<PathObjects>(); }

bool operation_exists(std::uint32_t tag) {
  const PARAM* object = CSO_ask_object_of_tag(tag);
  return object && OPR_is_operation(object);
}

// Passes over objects that are not operations and ends when the object model answers 0.
tag_t next_operation(tag_t previous) {
  for (std::uint32_t tag = OM_ask_next_object_tag(previous); tag != 0; tag = OM_ask_next_object_tag(tag))
    if (operation_exists(tag)) return tag;
  return NULL_TAG;
}

tag_t next_path(tag_t previous) {
  auto& map = paths().operation_of;
  // Looks for the first tag above `previous`, so a cycle goes on even if that path was erased
  // meanwhile. With paths 5 and 9, 5 leads to 9 and 9 to NULL_TAG.
  auto it = map.upper_bound(previous);
  return it == map.end() ? NULL_TAG : it->first;
}

}  // namespace

tag_t ES_cycle_entities_by_type(tag_t part, int type, tag_t previous) {
  if (part == NULL_TAG || part != PART_ask_work_part()) return NULL_TAG;
  switch (type) {
    case CAM_OBJECT_TYPE_OPERATION: return next_operation(previous);
    case CAM_OBJECT_TYPE_TOOL_PATH: return next_path(previous);
    default: return NULL_TAG;
  }
}

int PATH_check_and_del_orphan_path(bool note) {
  auto& map = paths().operation_of;
  int deleted = 0;
  for (auto it = map.begin(); it != map.end();) {
    if (operation_exists(it->second)) {
      ++it;
      continue;
    }
    if (note) ERROR_note(__FILE__, __LINE__, "orphan tool path " + std::to_string(it->first) + " deleted");
    // erase returns the following entry, so the loop must not advance again.
    it = map.erase(it);
    ++deleted;
  }
  return deleted;
}

tag_t PATH_create_object(std::uint32_t operation) {
  tag_t tag = host::new_tag();
  paths().operation_of[tag] = operation;
  return tag;
}

bool PATH_object_exists(tag_t path) { return paths().operation_of.count(path) != 0; }
