/*
 * Stores a clearance list per object in a table held by the host context, with setter and getter
 * sharing one key.
 */
#include "host/cam/clearance_geometry.hpp"

#include <cstdint>
#include <map>
#include <utility>

#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

// Objects are known by their tag; objects without one by their address.
using ListKey = std::pair<std::uint32_t, const void*>;

struct ClrgeomLists {
  std::map<ListKey, ZQS::Cam::ClrgeomList> lists;
};

// Tag 7 gives {7, null} at whatever address; tag 0 gives {0, address}, keeping untagged objects
// apart.
ListKey key_of(const ZQS::PARAM* object) {
  const std::uint32_t tag = object ? object->GetTag() : 0;
  return {tag, tag ? nullptr : object};
}

}  // namespace

ZQS::Cam::ClrgeomList CAM_ask_clrgeom_list(const ZQS::PARAM* object) {
  if (!object) return {};
  const auto& lists = host::context().slot<ClrgeomLists>().lists;
  const auto found = lists.find(key_of(object));
  return found == lists.end() ? ZQS::Cam::ClrgeomList{} : found->second;
}

void CAM_set_clrgeom_list(const ZQS::PARAM* object, ZQS::Cam::ClrgeomList list) {
  if (!object) return;
  auto& lists = host::context().slot<ClrgeomLists>().lists;
  // Erasing loses nothing, since a missing entry also reads back as an empty list.
  if (list.empty())
    lists.erase(key_of(object));
  else
    lists[key_of(object)] = std::move(list);
}
