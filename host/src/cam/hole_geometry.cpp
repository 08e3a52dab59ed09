/*
 * Keeps hole lists in the current host context, one list per geometry tag, behind C-style calls
 * that take pointers. Creation makes an entity and an empty list under its tag, and calls that
 * read or change a list look it up by that tag, doing nothing or answering zero or null when it is
 * not found. Deletion starts from the parameter that holds the tag and drops list, entity and
 * attribute together.
 */
#include "host/cam/hole_geometry.hpp"

#include <algorithm>
#include <unordered_map>

#include "host/cam/trackpoint.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

// Entity type under which the part knows NC geometry objects.
constexpr int kNcGeometryEntityType = 120;

struct HoleGeometry {
  tag_t part = NULL_TAG;
  std::vector<host::cam::HoleEntry> holes;
};

struct HoleGeometries {
  std::unordered_map<tag_t, HoleGeometry> objects;
};

// The result points into the map itself. Adding other geometries leaves it valid, but erasing this
// one does not.
HoleGeometry* find(const tag_t* geometry) {
  if (!geometry) return nullptr;
  auto& objects = host::context().slot<HoleGeometries>().objects;
  auto it = objects.find(*geometry);
  return it == objects.end() ? nullptr : &it->second;
}

}  // namespace

tag_t NCGEOM_create_geom_tag_of_type(int type) {
  if (type != NCGEOM_TYPE_HOLES) return NULL_TAG;
  const tag_t tag = host::geom::create_entity(kNcGeometryEntityType, type);
  // Indexing alone adds the empty entry. Without it find() would not know the new tag and later
  // calls would ignore it.
  host::context().slot<HoleGeometries>().objects[tag];
  return tag;
}

void et0103(const tag_t* part, const int* type, const tag_t* geometry) {
  HoleGeometry* g = find(geometry);
  if (g && part && type && *type == NCGEOM_TYPE_HOLES) g->part = *part;
}

// A null argument leaves that part of the entry as constructed, and the hole is still appended.
void et1104(const tag_t* geometry, const tag_t* hole, const int data[PTP_HOLE_INTS],
            const double reals[PTP_HOLE_REALS]) {
  HoleGeometry* g = find(geometry);
  if (!g) return;
  host::cam::HoleEntry entry;
  if (hole) entry.hole = *hole;
  if (data) std::copy_n(data, PTP_HOLE_INTS, entry.data);
  if (reals) std::copy_n(reals, PTP_HOLE_REALS, entry.reals);
  g->holes.push_back(entry);
}

// Holes are numbered from 1: with three holes, index 3 reads holes[2], while 0 and 4 return 0 and
// leave the outputs untouched.
int et1134(const tag_t* geometry, const int* index, tag_t* hole, int data[PTP_HOLE_INTS],
           double reals[PTP_HOLE_REALS]) {
  const HoleGeometry* g = find(geometry);
  if (!g || !index || *index < 1 || *index > static_cast<int>(g->holes.size())) return 0;
  const host::cam::HoleEntry& entry = g->holes[static_cast<std::size_t>(*index - 1)];
  if (hole) *hole = entry.hole;
  if (data) std::copy_n(entry.data, PTP_HOLE_INTS, data);
  if (reals) std::copy_n(entry.reals, PTP_HOLE_REALS, reals);
  return 1;
}

void et1199(const tag_t* geometry, const int* type, const int* first, const int* count) {
  HoleGeometry* g = find(geometry);
  if (!g || !type || *type != NCGEOM_TYPE_HOLES || !first || !count || *first < 1 || *count <= 0) return;
  auto& holes = g->holes;
  // Both ends are clamped to the list. With three holes, first 2 and count 5 give from 1 and to 3,
  // so the last two go; a first past the end erases nothing.
  const std::size_t from = std::min(static_cast<std::size_t>(*first - 1), holes.size());
  const std::size_t to = std::min(from + static_cast<std::size_t>(*count), holes.size());
  holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(from), holes.begin() + static_cast<std::ptrdiff_t>(to));
}

int rm503(const tag_t* object, const int* key) {
  if (object && key && *key == RM_TRACKPOINT_REFERRERS)
    return static_cast<int>(TRACKPOINT_ask_referrers(*object).size());
  if (object && key && *key != PTP_HOLE_LIST_KEY) return RM_event_reference_count(*object, *key);
  const HoleGeometry* g = find(object);
  if (!g || !key || *key != PTP_HOLE_LIST_KEY) return 0;
  return static_cast<int>(g->holes.size());
}

// Resetting the attribute last makes a second call stop at the null tag test instead of deleting
// the entity again.
void PTP_delete_hole_geom(ZQS::PARAM* param) {
  if (!param) return;
  const tag_t geometry = param->ask_tag(PTP_HOLE_GEOMETRY_ATT);
  if (geometry == NULL_TAG) return;
  host::context().slot<HoleGeometries>().objects.erase(geometry);
  host::geom::delete_entity(geometry);
  param->set_tag(PTP_HOLE_GEOMETRY_ATT, NULL_TAG);
}

void PTPOP_geom_display(tag_t geometry) {
  const HoleGeometry* g = find(&geometry);
  if (!g) return;
  for (const host::cam::HoleEntry& entry : g->holes) DISP_temp_marker(entry.reals);
}

// The vector is borrowed, so the pointer must not be kept past the deletion of the geometry.
const std::vector<host::cam::HoleEntry>* host::cam::hole_geometry(tag_t geometry) {
  const HoleGeometry* g = find(&geometry);
  return g ? &g->holes : nullptr;
}

tag_t host::cam::hole_geometry_part(tag_t geometry) {
  const HoleGeometry* g = find(&geometry);
  return g ? g->part : NULL_TAG;
}
