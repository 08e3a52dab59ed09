/*
 * Splits the height between a region's top and bottom into ranges and cut levels, and offers this
 * through a table of numbered operations. Ranges are nodes of two rings, one for the Single range
 * type and one for the other types, and both run from the highest range down. CLV_create fills the
 * rings through generate; insert, move and delete_range then edit the ring the range type selects.
 * Each edit ends in renumber, which stores the level counts that range_number reads back, while
 * walk turns one range into level heights for a callback.
 */
#include "host/cam/cut_levels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"

namespace {

using host::geom::Vec3;

// One table is shared by all objects: CLV_create points each object's descriptor at these entries,
// so a changed entry takes effect for objects that already exist.
CLV_descriptor_s g_table;
CLV_geometry_holder_descriptor_s g_holder_table;

double tolerance() { return EQ_ask_length_tolerance(); }
Vec3 axis_of(const CLV_s* o) { return Vec3::from(o->axis); }
double height_of(const CLV_s* o, const double p[3]) { return host::geom::dot(axis_of(o), Vec3::from(p)); }

// The ring the current range type works on. The other ring keeps its ranges meanwhile, so entries
// that go through here leave it alone.
RING_header_s* ring_of(const CLV_s* o) { return o->range_type == CLV_RANGE_SINGLE ? o->single : o->ranges; }

double node_height(const CLV_s* o, RING_node_s* n) {
  const CLV_range_s* r = CLV_range_of(n);
  return r ? height_of(o, r->point) : 0.0;
}

// The depth per cut a range is split by.
double depth_of(const CLV_s* o, const CLV_range_s& r) {
  // A local depth within the tolerance counts as not set, so 0.0 in a record means that the range
  // follows the global depth.
  return r.local_depth > tolerance() ? r.local_depth : o->global_depth;
}

// At least one level, however thin the range. A thickness of 10 at depth 3 gives 3.33, rounded up
// to 4, and walk then spaces four equal cuts of 2.5. The 1e-9 taken off before rounding keeps a
// quotient such as 3.0000000001 at 3 levels.
int levels_between(const CLV_s* o, double above, double below, double depth) {
  const double thickness = above - below;
  if (o->levels_type == CLV_LEVELS_BOTTOM_ONLY || depth <= tolerance() || thickness <= tolerance()) return 1;
  // Compared before the cast: a quotient beyond the count (or not a number)
  // is the most levels the core counts, never an int out of range.
  const double levels = std::ceil(thickness / depth - 1e-9);
  // The test is negated because comparisons with a NaN are false; written the other way round, a
  // NaN would reach the cast.
  if (!(levels < CLV_kMaxLevels)) return CLV_kMaxLevels;
  return std::max(1, static_cast<int>(levels));
}

// One pass from the top, since each range is measured from the one above it. With constant levels,
// ranges at 100, 90 and 85 and a depth of 4 get 1, 3 and 2 levels and last levels of 0, 3 and 5.
// The numbered_ fields record the input used, so that range_number can notice a later change.
void renumber(const CLV_s* o, RING_header_s* ring) {
  int number = 0, last = 0;
  double above = 0.0;
  for (RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next, ++number) {
    CLV_range_s* r = CLV_range_of(n);
    // A node of another kind is passed over but still uses up a number, because the count advances
    // in the loop header.
    if (!r) continue;
    const double h = height_of(o, r->point);
    r->number = number;
    r->numbered_height = h;
    r->numbered_above = number == 0 ? h : above;
    r->numbered_depth = depth_of(o, *r);
    r->levels = number == 0 ? 1 : levels_between(o, above, h, r->numbered_depth);
    // The running total is lowered before the addition, so the sum stops at CLV_kMaxLevels instead
    // of passing it. The top range adds nothing.
    if (number > 0) last = std::min(last, CLV_kMaxLevels - r->levels) + r->levels;
    r->last_level = last;
    above = h;
  }
}

void renumber_all(CLV_s* o) {
  renumber(o, o->ranges);
  renumber(o, o->single);
}

// The point is the origin shifted along the axis until its height is `height`: with the origin at
// height 5 and a height of 20 it moves by 15. This holds for an axis of length one, which
// CLV_create provides.
RING_node_s* append_range(CLV_s* o, RING_header_s* ring, RING_node_s* before, double height, double local) {
  CLV_range_s* r = HOST_POOL_NEW(CLV_range_s, o->pool);
  const Vec3 a = axis_of(o), origin = Vec3::from(o->origin);
  (origin + a * (height - host::geom::dot(a, origin))).to(r->point);
  r->local_depth = local;
  return RING_insert_before(ring, before, CLV_RANGE_KIND, r);
}

// The record is freed before its node is unlinked, as it is reached through the node. The ring
// itself stays usable and empty.
void clear_ring(CLV_s* o, RING_header_s* ring) {
  while (ring && ring->first) {
    CMEM_private_free_in_pool(o->pool, ring->first->app_data);
    RING_disconnect_node(ring, ring->first);
  }
}

double top_height(const CLV_s* o) { return o->region_top + o->top_offset; }
double bottom_height(const CLV_s* o) { return o->region_bottom + o->bottom_offset; }

// The ranges a range type starts with: the top level and the bottom, and
// for Auto Generate a range down to each critical depth between them.
void generate(CLV_s* o, int type) {
  // The ring follows the `type` argument, not o->range_type, so CLV_create can fill the single
  // ring while another type is active.
  RING_header_s* ring = type == CLV_RANGE_SINGLE ? o->single : o->ranges;
  clear_ring(o, ring);
  const double top = top_height(o), bottom = bottom_height(o);
  append_range(o, ring, nullptr, top, 0.0);
  if (type == CLV_RANGE_AUTO) {
    std::vector<double> depths(o->critical, o->critical + o->critical_count);
    // Critical depths may come in any order, but ranges are appended as they are met, so the
    // highest has to come first.
    std::sort(depths.begin(), depths.end(), [](double a, double b) { return a > b; });
    // With top 50, bottom 0 and critical depths 50, 30 and 10, the ranges lie at 50, 30, 10 and 0.
    // The depth at 50 is dropped because it would repeat the top level.
    for (double d : depths)
      if (d < top - tolerance() && d > bottom + tolerance()) append_range(o, ring, nullptr, d, 0.0);
  }
  // A region without thickness gets the top range alone, except for Single, which gets a bottom
  // range too: set_global_depth looks for that second node to carry the depth.
  if (top - bottom > tolerance() || type == CLV_RANGE_SINGLE)
    append_range(o, ring, nullptr, bottom, type == CLV_RANGE_SINGLE ? o->global_depth : 0.0);
  o->user_defined = 0;
  renumber(o, ring);
}

// The node of the ring within the tolerance of a height, other than `skip`.
RING_node_s* node_at(const CLV_s* o, RING_header_s* ring, double h, RING_node_s* skip) {
  for (RING_node_s* n = ring->first; n; n = n->next)
    if (n != skip && std::fabs(node_height(o, n) - h) <= tolerance()) return n;
  return nullptr;
}

// The first node lower than `h` (ranges run from the top down), skipping one.
RING_node_s* first_below(const CLV_s* o, RING_header_s* ring, double h, RING_node_s* skip) {
  // Null means that no range is lower, so the node to be placed belongs at the end of the ring.
  for (RING_node_s* n = ring->first; n; n = n->next)
    if (n != skip && node_height(o, n) < h) return n;
  return nullptr;
}

// Nothing lies above the top range that could be split. An insert, move or delete can bring a
// range with its own depth to the top, so each of them clears it here.
void top_keeps_no_depth(RING_header_s* ring) {
  if (CLV_range_s* r = ring->first ? CLV_range_of(ring->first) : nullptr) r->local_depth = 0.0;
}

// --- entries ---

void list(CLV_s* o) {
  // Both tables are indexed by the stored type value, so their order must match those values. A
  // value outside 0 to 2 prints as "?".
  static const char* const kRangeTypes[] = {"Auto Generate", "User Defined", "Single"};
  static const char* const kLevelsTypes[] = {"Constant", "Only at Range Bottom", "Optimized"};
  base_ListWin_OutputLine("Cut Levels");
  base_ListWin_OutputString("Range Type", o->range_type >= 0 && o->range_type <= 2 ? kRangeTypes[o->range_type] : "?");
  base_ListWin_OutputString("Cut Levels",
                            o->levels_type >= 0 && o->levels_type <= 2 ? kLevelsTypes[o->levels_type] : "?");
  base_ListWin_OutputReal("Global Depth per Cut", o->global_depth);
  base_ListWin_OutputInteger("Top Off Critical Depths", o->top_off);
  RING_header_s* ring = ring_of(o);
  // Numbers are refreshed before printing, so a record written directly is listed with its current
  // level count.
  renumber(o, ring);
  const double top = ring->first ? node_height(o, ring->first) : 0.0;
  for (RING_node_s* n = ring->first; n; n = n->next) {
    const CLV_range_s* r = CLV_range_of(n);
    base_ListWin_OutputLine(host::format("Range %d: depth %.4f, local depth per cut %.4f, levels %d", r->number,
                                         top - node_height(o, n), r->local_depth, r->levels)
                                .c_str());
  }
}

// The object goes last, since clearing and deleting the rings still reads its pool and ring
// pointers.
void destroy(CLV_s* o) {
  clear_ring(o, o->ranges);
  clear_ring(o, o->single);
  RING_delete(o->ranges);
  RING_delete(o->single);
  CMEM_private_free_in_pool(o->pool, o);
}

// Records are made anew in the target's pool, so the two objects share no range. Each source node
// must hold a range, because the result of CLV_range_of is dereferenced.
void copy_ring(CLV_s* target, const RING_header_s* from, RING_header_s* to) {
  clear_ring(target, to);
  for (RING_node_s* n = from ? from->first : nullptr; n; n = n->next) {
    CLV_range_s* r = HOST_POOL_NEW(CLV_range_s, target->pool, *CLV_range_of(n));
    RING_append(to, CLV_RANGE_KIND, r);
  }
}

void copy(const CLV_s* source, CLV_s* target) {
  if (!source || !target || source == target) return;
  // What the target owns is put aside before the structure assignment and put back after it.
  // Otherwise both objects would point to the same rings, and destroying both would free the
  // ranges twice.
  DescriptorWord* table = target->descriptor;
  CMEM_pool_s* pool = target->pool;
  RING_header_s* ranges = target->ranges;
  RING_header_s* single = target->single;
  *target = *source;
  target->descriptor = table;
  target->pool = pool;
  target->ranges = ranges;
  target->single = single;
  copy_ring(target, source->ranges, ranges);
  copy_ring(target, source->single, single);
}

// The descriptor is read before the fields are reset, so it must be a table or null on entry. A
// table already set is kept; null falls back to g_table.
void init(CLV_s* o, CMEM_pool_s* pool) {
  DescriptorWord* table = o->descriptor;
  *o = CLV_s{};
  o->descriptor = table ? table : g_table.entries;
  o->pool = pool;
  o->axis[2] = 1.0;
  o->ranges = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  o->single = RING_create_in_pool_private(pool, __FILE__, __LINE__);
}

bool displayable(const CLV_s* o) {
  return RING_count(ring_of(o)) > 0 && host::geom::length(axis_of(o)) > host::geom::kDefaultNumberTolerance;
}

// Edits made while the type is Auto Generate set user_defined too, but are not reported here.
bool would_remove_user_ranges(const CLV_s* o) {
  return o->user_defined != 0 && (o->range_type == CLV_RANGE_USER || o->range_type == CLV_RANGE_SINGLE);
}

void region(const CLV_s* o, double* top, double* bottom) {
  *top = o->region_top;
  *bottom = o->region_bottom;
}

void offsets(const CLV_s* o, double* top, double* bottom) {
  *top = o->top_offset;
  *bottom = o->bottom_offset;
}

void tool_axis(const CLV_s* o, double axis[3]) { axis_of(o).to(axis); }

void directions(const CLV_s* o, double u[3], double v[3]) {
  const auto frame = host::geom::frame_from_z(axis_of(o));
  frame.x.to(u);
  frame.y.to(v);
}

int node_count(const CLV_s* o) { return RING_count(ring_of(o)); }

// Returns the stored number once it is known to be current. A node without a range gives 0, the
// same number as the top range, and leaves both outputs untouched.
int range_number(const CLV_s* o, RING_node_s* n, int* levels, int* last_level) {
  CLV_range_s* r = CLV_range_of(n);
  if (!r) return 0;
  // A record written directly (not through the entries) is numbered anew.
  const double h = height_of(o, r->point);
  const double above = n->previous ? node_height(o, n->previous) : h;
  // These tests look for a changed value, not for geometric nearness. The level count is worked
  // out again as well, because levels_type can change while heights and depths stay the same.
  if (std::fabs(h - r->numbered_height) > 1e-12 || std::fabs(above - r->numbered_above) > 1e-12 ||
      std::fabs(depth_of(o, *r) - r->numbered_depth) > 1e-12 ||
      (n->previous && r->levels != levels_between(o, above, h, r->numbered_depth)))
    renumber(o, ring_of(o));
  if (levels) *levels = r->levels;
  if (last_level) *last_level = r->last_level;
  return r->number;
}

void range_point(const CLV_s*, RING_node_s* n, double p[3]) {
  const CLV_range_s* r = CLV_range_of(n);
  for (int i = 0; i < 3; ++i) p[i] = r ? r->point[i] : 0.0;
}

double local_depth(const CLV_s*, RING_node_s* n) {
  const CLV_range_s* r = CLV_range_of(n);
  return r ? r->local_depth : 0.0;
}

// A negative depth is ignored, while 0.0 is accepted and puts the range back on the global depth.
void set_local_depth(CLV_s* o, RING_node_s* n, double depth) {
  CLV_range_s* r = CLV_range_of(n);
  if (!r || depth < 0.0) return;
  r->local_depth = depth;
  renumber(o, ring_of(o));
}

// Returns the node at the height of `p`, new or already there; `changed` tells which. A range
// within the tolerance of that height is returned untouched, with the given depth and tag left
// unused.
RING_node_s* insert(CLV_s* o, const double p[3], int kind, double local, unsigned tag, bool, bool* changed) {
  *changed = false;
  RING_header_s* ring = ring_of(o);
  // After remove_all the ring is empty, so the default ranges are built first and the new one is
  // placed among them.
  if (!ring->first) generate(o, o->range_type);
  const double h = height_of(o, p);
  if (RING_node_s* same = node_at(o, ring, h, nullptr)) return same;
  CLV_range_s* r = HOST_POOL_NEW(CLV_range_s, o->pool);
  r->definition = kind;
  // The point is kept as given, even off the line through the origin. Its height along the axis
  // decides the order, and walk places its levels through this point.
  for (int i = 0; i < 3; ++i) r->point[i] = p[i];
  r->local_depth = local < 0.0 ? 0.0 : local;
  r->tag = tag;
  RING_node_s* node = RING_insert_before(ring, first_below(o, ring, h, nullptr), CLV_RANGE_KIND, r);
  top_keeps_no_depth(ring);
  o->user_defined = 1;
  renumber(o, ring);
  *changed = true;
  return node;
}

// The node and its record are reused, so a pointer to either stays valid after the move. `changed`
// stays false when the node holds no range, when another range has that height, or when height and
// depth stay as they were.
RING_node_s* move(CLV_s* o, RING_node_s* n, const double p[3], int kind, double local, unsigned tag, bool* changed) {
  *changed = false;
  CLV_range_s* r = CLV_range_of(n);
  if (!r) return n;
  RING_header_s* ring = ring_of(o);
  const double h = height_of(o, p);
  if (node_at(o, ring, h, n)) return n;  // two ranges never share a level
  // A range that stays at its level with its depth per cut is not changed
  // (nor the object it was picked from).
  const bool same = std::fabs(h - height_of(o, r->point)) <= tolerance() &&
                    std::fabs(r->local_depth - local) <= tolerance();
  if (same) return n;
  r->definition = kind;
  for (int i = 0; i < 3; ++i) r->point[i] = p[i];
  r->local_depth = local < 0.0 ? 0.0 : local;
  r->tag = tag;
  RING_move_before(ring, n, first_below(o, ring, h, n));
  top_keeps_no_depth(ring);
  o->user_defined = 1;
  renumber(o, ring);
  *changed = true;
  return n;
}

// Calls `fn` for each level of the range that ends at `to`, from the highest down. A null `from`
// stands for the top range, which has one level at its own point.
void walk(CLV_s* o, RING_node_s* from, RING_node_s* to, CLV_level_fn fn, bool line, void* data) {
  const CLV_range_s* r = CLV_range_of(to);
  if (!r || !fn) return;
  if (!from) {
    fn(o, r->point, CLV_LEVEL_BOTTOM, line, data);
    return;
  }
  const Vec3 a = axis_of(o), bottom = Vec3::from(r->point);
  const double h = height_of(o, r->point), above = node_height(o, from), thickness = above - h;
  const int n = levels_between(o, above, h, depth_of(o, *r));
  struct Level {
    double height;
    int kind;
  };
  std::vector<Level> levels;
  levels.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(o->critical_count));
  // From 20 down to 10 with four levels the heights are 17.5, 15, 12.5 and 10, and the last is
  // marked as the range bottom.
  for (int j = 1; j <= n; ++j) levels.push_back({above - thickness * j / n, j == n ? CLV_LEVEL_BOTTOM : CLV_LEVEL_CUT});
  if (o->top_off)
    for (int i = 0; i < o->critical_count; ++i) {
      const double c = o->critical[i];
      // A critical depth at either end of the range needs no level of its own: the lower end is
      // already the bottom level, and the upper end belongs to the range above.
      if (c <= h + tolerance() || c >= above - tolerance()) continue;
      // Earlier top-off levels are compared too, so equal critical depths give one level. In the
      // 20 to 10 example a depth of 15 merges with a cut, while 14 adds a level between 15 and
      // 12.5.
      if (std::any_of(levels.begin(), levels.end(), [&](const Level& l) { return std::fabs(l.height - c) <= tolerance(); }))
        continue;
      levels.push_back({c, CLV_LEVEL_TOP_OFF});
    }
  // Top-off levels were added behind the cuts and have to be sorted in among them before the
  // callback sees them.
  std::stable_sort(levels.begin(), levels.end(), [](const Level& x, const Level& y) { return x.height > y.height; });
  for (const Level& l : levels) {
    double point[3];
    (bottom + a * (l.height - h)).to(point);
    fn(o, point, l.kind, line, data);
  }
}

void delete_range(CLV_s* o, RING_node_s* n) {
  RING_header_s* ring = ring_of(o);
  bool found = false;
  // Only addresses are compared until the node is found, so a node of the other ring, or one
  // already removed, is left alone without being read.
  for (RING_node_s* m = ring->first; m && !found; m = m->next) found = m == n;
  if (!found) return;
  CMEM_private_free_in_pool(o->pool, n->app_data);
  RING_disconnect_node(ring, n);
  top_keeps_no_depth(ring);
  o->user_defined = 1;
  renumber(o, ring);
}

void rebuild_defaults(CLV_s* o) { generate(o, o->range_type); }

void remove_all(CLV_s* o) {
  clear_ring(o, o->ranges);
  clear_ring(o, o->single);
  o->user_defined = 0;
}

RING_node_s* top_node(const CLV_s* o) { return ring_of(o)->first; }
RING_node_s* last_node(const CLV_s* o) { return ring_of(o)->last; }
RING_node_s* previous(const CLV_s*, RING_node_s* n) { return n ? n->previous : nullptr; }
RING_node_s* next(const CLV_s*, RING_node_s* n) { return n ? n->next : nullptr; }

// Depth is counted downwards from the top range, so the top gives 0 and lower ranges give positive
// values.
double initial_depth(const CLV_s* o, RING_node_s* n) {
  RING_node_s* top = ring_of(o)->first;
  return top ? node_height(o, top) - node_height(o, n) : 0.0;
}

double point_height(const CLV_s* o, const double p[3]) { return height_of(o, p); }
double range_height(const CLV_s* o, RING_node_s* n) { return node_height(o, n); }

// A point, a line or edge (its lower end along the axis), or a planar face
// square to the axis (its origin) defines a range; other objects do not.
bool accept(const CLV_s* o, unsigned tag, double point[3]) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e) return false;
  const Vec3 a = axis_of(o);
  if (e->type == ENTITY_POINT) {
    e->point.to(point);
    return true;
  }
  if (e->type == ENTITY_LINE || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE)) {
    const Vec3 s = e->curve.evaluate(e->curve.t0).point, t = e->curve.evaluate(e->curve.t1).point;
    (host::geom::dot(s, a) <= host::geom::dot(t, a) ? s : t).to(point);
    return true;
  }
  // The absolute value lets the face normal point along the axis or against it. The limit of 1e-9
  // on the cosine allows a tilt of about 0.0026 degrees.
  if (e->type == ENTITY_SOLID && e->subtype == SOLID_FACE && e->surface.kind == host::geom::Surface::Kind::Plane &&
      std::fabs(std::fabs(host::geom::dot(e->surface.axes.z, a)) - 1.0) <= 1e-9) {
    e->surface.origin.to(point);
    return true;
  }
  return false;
}

// The ring is built anew even when the type stays the same, which discards the ranges in it. A
// caller that wants to warn first can ask would_remove_user_ranges.
void set_range_type(CLV_s* o, int type) {
  if (type < CLV_RANGE_AUTO || type > CLV_RANGE_SINGLE) return;
  o->range_type = type;
  generate(o, type);
}

void set_top_off(CLV_s* o, int on) { o->top_off = on ? 1 : 0; }

void set_global_depth(CLV_s* o, double depth) {
  if (depth < 0.0) return;
  // The new depth is also written into the bottom range of the single ring, which holds its own
  // copy. A lone node there is the top, which keeps no depth.
  o->global_depth = depth;
  // The single range's bottom is cut at the global depth.
  if (o->single->last && o->single->last != o->single->first) CLV_range_of(o->single->last)->local_depth = depth;
  renumber_all(o);
}

RING_header_s* holder_geometry(CLV_geometry_holder_s* holder) { return holder ? holder->geometry : nullptr; }

// The function's type is lost in the table, so a caller must cast the entry back to the exact
// signature. Changing a parameter list here means changing those casts too.
template <class Fn>
void put(int entry, Fn fn) {
  g_table.entries[entry].operation = reinterpret_cast<void (*)()>(fn);
}

}  // namespace

CLV_range_s* CLV_range_of(RING_node_s* node) {
  return node && node->app_kind == CLV_RANGE_KIND ? static_cast<CLV_range_s*>(node->app_data) : nullptr;
}

void CLV_init_class() {
  if (g_table.initialised) return;
  g_table.entries[0].class_number = CLV_kClassNumber;
  put(1, list);
  put(2, destroy);
  put(24, copy);
  put(48, init);
  put(49, displayable);
  put(50, would_remove_user_ranges);
  put(55, region);
  put(56, offsets);
  put(67, tool_axis);
  put(69, directions);
  put(70, node_count);
  put(72, range_number);
  put(76, range_point);
  put(77, local_depth);
  put(78, set_local_depth);
  put(80, insert);
  put(83, rebuild_defaults);
  put(84, move);
  put(86, walk);
  put(87, delete_range);
  put(89, remove_all);
  put(91, top_node);
  put(92, last_node);
  put(95, previous);
  put(96, next);
  put(98, initial_depth);
  put(100, point_height);
  put(101, range_height);
  put(103, accept);
  put(107, set_range_type);
  put(108, set_top_off);
  put(109, set_global_depth);
  g_table.initialised = 1;
}

CLV_descriptor_s* CLV_ask_descriptor() {
  CLV_init_class();
  return &g_table;
}

CLV_geometry_holder_descriptor_s* CLV_geometry_holder_ask_descriptor() {
  if (!g_holder_table.initialised) {
    g_holder_table.entries[0].class_number = 110;
    g_holder_table.entries[55].operation = reinterpret_cast<void (*)()>(holder_geometry);
    g_holder_table.initialised = 1;
  }
  return &g_holder_table;
}

CLV_geometry_holder_s* CLV_create_geometry_holder(CMEM_pool_s* pool, RING_header_s* geometry) {
  auto* holder = HOST_POOL_NEW(CLV_geometry_holder_s, pool);
  if (!holder) return nullptr;
  holder->descriptor = CLV_geometry_holder_ask_descriptor()->entries;
  holder->geometry = geometry;
  return holder;
}

CLV_s* CLV_create(CMEM_pool_s* pool, const CLV_setup_s& setup) {
  auto* o = static_cast<CLV_s*>(CMEM_ALLOC(pool, sizeof(CLV_s)));
  if (!o) return nullptr;
  // The descriptor is set before init, which reads it, and init runs before the setup values are
  // stored, because it clears the fields.
  o->descriptor = CLV_ask_descriptor()->entries;
  init(o, pool);
  o->region_top = setup.region_top;
  o->region_bottom = setup.region_bottom;
  o->top_offset = setup.top_offset;
  o->bottom_offset = setup.bottom_offset;
  // Heights are dot products with the axis, so they are true lengths only when the axis has length
  // one.
  host::geom::unitise(Vec3::from(setup.axis), host::geom::kDefaultNumberTolerance).to(o->axis);
  for (int i = 0; i < 3; ++i) o->origin[i] = setup.origin[i];
  o->global_depth = setup.global_depth;
  o->levels_type = setup.levels_type;
  o->geometry = setup.geometry;
  // A negative count becomes 0 and a large one is cut to CLV_kMaxCriticalDepths, so the loop stays
  // inside the `critical` array.
  o->critical_count = std::min(std::max(setup.critical_count, 0), CLV_kMaxCriticalDepths);
  for (int i = 0; i < o->critical_count; ++i) o->critical[i] = setup.critical[i];
  o->range_type = setup.range_type;
  generate(o, setup.range_type == CLV_RANGE_SINGLE ? CLV_RANGE_SINGLE : setup.range_type);
  if (setup.range_type != CLV_RANGE_SINGLE) generate(o, CLV_RANGE_SINGLE);  // the single ring stands ready
  return o;
}
