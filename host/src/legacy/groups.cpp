/*
 * Reads the members of a group object for legacy callers: es1530 gives their number and es1510
 * copies out a stretch of them. A tag that is null, unknown or not a group counts as an empty
 * group.
 */
#include "host/legacy/groups.hpp"

#include <algorithm>

namespace {

const host::geom::Entity* group_of(const tag_t* tag) {
  const host::geom::Entity* e = tag ? host::geom::find(*tag) : nullptr;
  return e && e->type == ENTITY_GROUP ? e : nullptr;
}

}  // namespace

void es1530(const tag_t* group, int* count) {
  if (!count) return;
  const host::geom::Entity* e = group_of(group);
  *count = e ? static_cast<int>(e->members.size()) : 0;
}

void es1510(const tag_t* group, const int* first, const int* most, tag_t* members, int* read) {
  int n = 0;
  const host::geom::Entity* e = group_of(group);
  if (e && first && most && members && *first >= 1 && *most >= 1) {
    const auto size = static_cast<long long>(e->members.size());
    // Positions count from 1. With 5 members, first 4 and most 10, from is 3 and the 2 remaining
    // members are copied; a start past the end copies none.
    const long long from = *first - 1;
    if (from < size) {
      n = static_cast<int>(std::min<long long>(*most, size - from));
      std::copy_n(e->members.begin() + from, n, members);
    }
  }
  if (read) *read = n;
}
