/*
 * Keeps the ordered list of points and holes to be machined, shows it, and reorders it for a short
 * tool path. Entries come in through ptpappendnode or pti196 and are edited by 1-based place;
 * single adds and removals pass through count_in, which keeps the same-hole index, the set counts
 * and the ring header in step. Routines act on the current list, the core's own or that of a
 * caller's ring. To reorder, ptpsaveholedata keeps a copy, ptpind restores it and marks the list
 * prepared, ptpshp orders it, and ptpfreeind ends the preparation.
 */
#include "host/cam/ptp.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "host/geom/math.hpp"
#include "host/numbering.hpp"
#include "host/ring.hpp"

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "record_blocks.hpp"

struct PTP_node_s {
  tag_t tag = NULL_TAG;
  // data[0] is the set number counted from 1, data[1] the kind of entry, data[2] the avoid kind
  // written by ptpsetavoid, and data[3] the mark read by ptptmpflag.
  int data[PTP_HOLE_INTS] = {};
  // reals[0] to [2] hold the position, [3] to [5] the axis, [7] the avoid distance, and
  // PTP_DIAMETER indexes the diameter.
  double reals[PTP_HOLE_REALS] = {};
  double rapto = 0.0;
  unsigned char own_rapto = 0;
  // The node's neighbours in its list, so walking the list is constant time
  // per step; set whenever the node is placed in the list (copies held
  // outside the list carry stale ones until they are placed again).
  PTP_node_s* prev = nullptr;
  PTP_node_s* next = nullptr;
};

// Named (not anonymous): the point list record, declared opaque in the public
// header, holds the entries and the same-hole index.
namespace host_ptp_detail {

// The entries of a point list in order, linked both ways. The nodes are made
// in blocks the list owns: entries added one after the other lie side by
// side in that order, so a walk reads neighbouring memory, and an entry is
// no allocation of its own. A node keeps its address until it is removed.
class HoleList {
 public:
  // Serves both iterators, with a const Node for const_iterator. A null pointer is the end.
  // Stepping reads the node's own link, so a node must not be erased before the walk has moved on
  // from it.
  template <class Node>
  class Walk {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PTP_node_s;
    using difference_type = std::ptrdiff_t;
    using pointer = Node*;
    using reference = Node&;
    Walk() = default;
    explicit Walk(Node* at) : at_(at) {}
    reference operator*() const { return *at_; }
    pointer operator->() const { return at_; }
    Walk& operator++() {
      at_ = at_->next;
      return *this;
    }
    Walk operator++(int) {
      Walk was = *this;
      at_ = at_->next;
      return was;
    }
    bool operator==(const Walk&) const = default;

   private:
    Node* at_ = nullptr;
  };
  using iterator = Walk<PTP_node_s>;
  using const_iterator = Walk<const PTP_node_s>;

  HoleList() = default;
  HoleList(const HoleList&) = delete;
  HoleList& operator=(const HoleList&) = delete;

  iterator begin() { return iterator(first_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(first_); }
  const_iterator end() const { return const_iterator(); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  PTP_node_s* first() const { return first_; }
  PTP_node_s* last() const { return last_; }

  // The node at a 1-based place; null when there is none.
  PTP_node_s* at(int place) const {
    // Walks from the front, so the cost grows with the place; loops over the whole list should use
    // the iterators.
    if (place < 1 || place > static_cast<int>(count_)) return nullptr;
    PTP_node_s* node = first_;
    while (--place > 0) node = node->next;
    return node;
  }

  // A copy of `entry` placed before `before` (null: at the end).
  PTP_node_s* insert(PTP_node_s* before, const PTP_node_s& entry) {
    PTP_node_s* node = blocks_.make(entry);
    // The links copied from `entry` are overwritten here, so an entry that was once in a list can
    // be passed as it is. Where there is no neighbour on a side, first_ or last_ takes the part of
    // its link: inserting into an empty list sets both to the new node.
    node->next = before;
    node->prev = before ? before->prev : last_;
    (node->prev ? node->prev->next : first_) = node;
    (before ? before->prev : last_) = node;
    ++count_;
    return node;
  }
  PTP_node_s* push_back(const PTP_node_s& entry) { return insert(nullptr, entry); }

  // Joins the neighbours before releasing the node. Its address is invalid afterwards, so callers
  // copy what they still need first.
  void erase(PTP_node_s* node) {
    (node->prev ? node->prev->next : first_) = node->next;
    (node->next ? node->next->prev : last_) = node->prev;
    --count_;
    blocks_.release(node);
  }

  void clear() {
    for (PTP_node_s* node = first_; node;) {
      // Read before the release, since the node may not be touched afterwards.
      PTP_node_s* next = node->next;
      blocks_.release(node);
      node = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
  }

  void reverse() {
    // After the swap, prev holds the old next, so stepping by prev still goes towards the old end.
    for (PTP_node_s* node = first_; node; node = node->prev) std::swap(node->prev, node->next);
    std::swap(first_, last_);
  }

 private:
  host::cam::RecordBlocks<PTP_node_s> blocks_;
  PTP_node_s* first_ = nullptr;
  PTP_node_s* last_ = nullptr;
  std::size_t count_ = 0;
};

// The same-hole index: an object's tag and its position on a fine grid.
struct HoleKey {
  tag_t tag;
  long long x, y, z;
  bool operator==(const HoleKey&) const = default;
};
struct HoleKeyHash {
  std::size_t operator()(const HoleKey& k) const {
    std::size_t h = k.tag;
    for (long long v : {k.x, k.y, k.z}) h = h * 1000003u ^ std::hash<long long>()(v);
    return h;
  }
};

// The number of entries listed per key. Each key met is numbered in one flat
// table, its count kept by number, so a look-up reads a short run of slots
// and one count, and counting an entry allocates nothing of its own. A key
// whose entries are all removed keeps its number (with no entries) until
// the list is emptied.
class HoleIndex {
 public:
  void count(const HoleKey& key, int delta) {
    if (delta > 0) {
      // This is the number a new key would take. Getting exactly it back means the key is new and
      // needs its slot at once, or the numbers would no longer match the places in keys_.
      const int fresh = static_cast<int>(keys_.size());
      const int number = numbers_.number(HoleKeyHash{}(key), fresh, Same{keys_, key});
      if (number == fresh) keys_.push_back({key, 0});
      keys_[static_cast<std::size_t>(number)].entries += delta;
      return;
    }
    // A removal never makes a key, and the count stops at 0, so removing an entry that is not
    // counted changes nothing.
    if (const int number = number_of(key); number >= 0) {
      int& entries = keys_[static_cast<std::size_t>(number)].entries;
      entries = std::max(0, entries + delta);
    }
  }
  bool contains(const HoleKey& key) const {
    const int number = number_of(key);
    return number >= 0 && keys_[static_cast<std::size_t>(number)].entries > 0;
  }
  // Forgets every key; the table keeps its room for the list filled next.
  void clear() {
    // Both are emptied together, because the numbers are places in keys_.
    numbers_.clear_keeping_room();
    keys_.clear();
  }

 private:
  struct Counted {
    HoleKey key;
    int entries;
  };
  // Whether the key numbered `number` is this one.
  struct Same {
    const std::vector<Counted>& keys;
    const HoleKey& key;
    bool operator()(int number) const { return keys[static_cast<std::size_t>(number)].key == key; }
  };
  int number_of(const HoleKey& key) const { return numbers_.find(HoleKeyHash{}(key), Same{keys_, key}); }

  host::Numbering numbers_;
  std::vector<Counted> keys_;  // by number
};

}  // namespace host_ptp_detail
using host_ptp_detail::HoleIndex;
using host_ptp_detail::HoleKey;
using host_ptp_detail::HoleList;

namespace {

// Rounds each coordinate to steps of 1e-6, so very close positions usually, though not always,
// share a key: 0.0000011 and 0.0000014 both give 1, while 0.0000014 and 0.0000016 give 1 and 2.
HoleKey key_of(tag_t tag, const double reals[3]) {
  auto q = [](double v) { return static_cast<long long>(std::llround(v * 1e6)); };
  return {tag, q(reals[0]), q(reals[1]), q(reals[2])};
}

}  // namespace

struct PTP_ring_s {
  HoleList nodes;
  HoleIndex index;
  std::vector<std::pair<int, PTP_node_s>> omitted;     // 0-based place, entry
  std::vector<PTP_node_s> saved;
  bool has_saved = false;
  bool prepared = false;
  double total_length = 0.0, total_angle = 0.0;
  RING_header_s* handle = nullptr;  // the ring header callers know the list by
};

namespace {

struct PoolState {
  CMEM_pool_s* pool = nullptr;
};

// The point lists: the core's own, and one for each ring header a caller
// made current. The current one is the list every routine here edits, and
// its header is what PTP_ask_current_geom_ring answers.
struct GeometryRings {
  RING_header_s own_header;
  PTP_ring_s own;
  std::unordered_map<RING_header_s*, std::unique_ptr<PTP_ring_s>> given;
  RING_header_s* current = nullptr;  // null: the core's own list
  // `own` keeps a pointer to own_header, so this object must stay at its address.
  GeometryRings() { own.handle = &own_header; }
};

GeometryRings& rings() { return host::context().slot<GeometryRings>(); }

PTP_ring_s& geometry_ring() {
  GeometryRings& r = rings();
  if (r.current)
    if (auto it = r.given.find(r.current); it != r.given.end()) return *it->second;
  return r.own;
}

// The entries are the core's, not nodes of the header: the header's count
// follows them (a header that carries ring nodes of its own is left alone).
void sync_count(PTP_ring_s& ring) {
  if (ring.handle && !ring.handle->first) ring.handle->count = static_cast<int>(ring.nodes.size());
}

// Call this after the list itself has changed, since the point count and the header count are
// taken from its size. For a removal, pass the data the entry had when it was counted, or the
// wrong key and set are reduced. A set number out of range leaves the set counts alone.
void count_in(const PTP_node_s& node, int delta) {
  PTP_ring_s& ring = geometry_ring();
  ring.index.count(key_of(node.tag, node.reals), delta);
  pt2ptt_s& work = pt2ptt();
  const int set = node.data[0];
  if (set >= 1 && set <= PT2PT_SETS) work.set_points[set - 1] = std::max(0, work.set_points[set - 1] + delta);
  work.point_count = static_cast<int>(ring.nodes.size());
  sync_count(ring);
}

// The entry at a 1-based index; null when there is none.
PTP_node_s* ptp_node_at(int index) { return geometry_ring().nodes.at(index); }


// Marker kind of a point shown by pti192.
constexpr int kPointMarker = 2;

}  // namespace

PTP_ring_s* PTPGetRing(int which) { return which == PTP_GEOMETRY_RING ? &geometry_ring() : nullptr; }

PTP_node_s* PTPFirstNode(const PTP_ring_s* ring) {
  return ring ? ring->nodes.first() : nullptr;
}

PTP_node_s* PTPNextNode(const PTP_ring_s* ring, const PTP_node_s* node) {
  return ring && node ? node->next : nullptr;
}

PTP_node_s* PTPLastNode(const PTP_ring_s* ring) {
  return ring ? ring->nodes.last() : nullptr;
}

int PTPRingCount(const PTP_ring_s* ring) { return ring ? static_cast<int>(ring->nodes.size()) : 0; }

// Each output may be null to skip it; a null node leaves all of them untouched.
void PTPGetHoleData(const PTP_node_s* node, tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  if (!node) return;
  if (tag) *tag = node->tag;
  if (data) std::copy_n(node->data, PTP_HOLE_INTS, data);
  if (reals) std::copy_n(node->reals, PTP_HOLE_REALS, reals);
}

// Parts not given are zero, and a set number out of range becomes 1, so that data[0] - 1 can be
// used as an index elsewhere. Duplicates are not looked for here; pti196 asks ptpsameholeselected
// first.
void ptpappendnode(const tag_t* tag, const int data[PTP_HOLE_INTS], const double reals[PTP_HOLE_REALS]) {
  PTP_node_s node;
  if (tag) node.tag = *tag;
  if (data) std::copy_n(data, PTP_HOLE_INTS, node.data);
  if (reals) std::copy_n(reals, PTP_HOLE_REALS, node.reals);
  if (node.data[0] < 1 || node.data[0] > PT2PT_SETS) node.data[0] = 1;
  geometry_ring().nodes.push_back(node);
  count_in(node, +1);
}

int PTP_ask_num_pts() { return PTPRingCount(&geometry_ring()); }

// Copies the parameters of the set before the current one into the current one. Sets count from 1
// and the arrays from 0, so for set 3 `to` is 2 and `from` is 1. Set 1 has none before it, and
// nothing is done.
void pti019() {
  const int set = pt2ptt().current_set;
  if (set < 2 || set > PT2PT_SETS) return;
  pt2ptp_s& p = pt2ptp();
  const int to = set - 1, from = set - 2;
  p.depth_type[to] = p.depth_type[from];
  p.depth_value[to] = p.depth_value[from];
  p.feed_rate[to] = p.feed_rate[from];
  p.feed_unit[to] = p.feed_unit[from];
  p.dwell_flag[to] = p.dwell_flag[from];
  p.dwell_unit[to] = p.dwell_unit[from];
  p.dwell_value[to] = p.dwell_value[from];
  p.increment_type[to] = p.increment_type[from];
  p.constant_increment[to] = p.constant_increment[from];
  std::copy_n(p.step_values[from], 7, p.step_values[to]);
  std::copy_n(p.repeat_counts[from], 6, p.repeat_counts[to]);
  p.option_flag[to] = p.option_flag[from];
  p.entrance_diameter[to] = p.entrance_diameter[from];
  p.cam_number[to] = p.cam_number[from];
  p.rtrcto_value[to] = p.rtrcto_value[from];
  p.rtrcto_auto[to] = p.rtrcto_auto[from];
}

void pti192(const int* mode, const int set_flags[5], int* shown) {
  int drawn = 0;
  const int color = -1, kind = kPointMarker, view = -1, font = 1, width = 0;
  const int m = mode ? *mode : 0;
  for (const PTP_node_s& node : geometry_ring().nodes) {
    // A flagged set is looked up by its number less one; without set_flags this mode draws
    // nothing.
    if (m == PTP_DISPLAY_ALL || (m == PTP_DISPLAY_FLAGGED_SETS && set_flags && set_flags[node.data[0] - 1])) {
      gt502(&color, node.reals, &kind, &view);
      ++drawn;
    } else if (m == PTP_DISPLAY_AXES && (node.data[1] == PTP_KIND_ARC || node.data[1] == PTP_KIND_SHEET_HOLE)) {
      // Runs from the position to the position plus the axis: at (10, 0, 5) with axis (0, 0, 1) it
      // ends at (10, 0, 6).
      const double segment[6] = {node.reals[0], node.reals[1], node.reals[2], node.reals[0] + node.reals[3],
                                 node.reals[1] + node.reals[4], node.reals[2] + node.reals[5]};
      gt503(&color, segment, &font, &width, &view);
      ++drawn;
    }
  }
  if (shown) *shown = drawn;
}

namespace host::cam {

// Empties the current list together with its index, saved copy and omitted entries. Leaving one of
// them filled would let a later restore, reinsert or same-hole test bring back entries of the old
// list.
void ptp_clear() {
  PTP_ring_s& ring = geometry_ring();
  ring.nodes.clear();
  ring.index.clear();
  ring.omitted.clear();
  ring.saved.clear();
  ring.has_saved = ring.prepared = false;
  sync_count(ring);
  pt2ptt_s& work = pt2ptt();
  work.point_count = 0;
  std::fill(std::begin(work.set_points), std::end(work.set_points), 0);
}

}  // namespace host::cam

CMEM_pool_s* PTP_ask_ptp_pool() { return host::context().slot<PoolState>().pool; }
void PTP_set_ptp_pool(CMEM_pool_s* pool) { host::context().slot<PoolState>().pool = pool; }
RING_header_s* PTP_ask_current_geom_ring() { return geometry_ring().handle; }

void PTP_set_current_geom_ring(RING_header_s* ring) {
  GeometryRings& r = rings();
  // Making the core's own header current is the same as making none current, so no second list is
  // made for it.
  if (ring == &r.own_header) ring = nullptr;
  // The list of a caller's ring ends when another becomes current: its
  // header may be freed next, and a new one may come at the same address.
  if (r.current && r.current != ring) r.given.erase(r.current);
  r.current = ring;
  if (!ring || r.given.count(ring)) return;
  auto list = std::make_unique<PTP_ring_s>();
  list->handle = ring;
  sync_count(*list);
  r.given.emplace(ring, std::move(list));
}

namespace {

using host::geom::Entity;
using host::geom::Surface;
using host::geom::Vec3;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAxisTolerance = 1e-6;

void put_vec(const Vec3& v, double* out) { v.to(out); }

// The upper end of a cylindrical face: its centre, outward axis, diameter.
bool hole_of(const Entity* e, Vec3* centre, Vec3* axis, double* diameter) {
  // The centre is the surface origin moved v1 along the unit axis: origin (0, 0, 0), axis +z and
  // v1 20 give (0, 0, 20). The outputs are written only when the entity is a hole.
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE || e->surface.kind != Surface::Kind::Cylinder)
    return false;
  const Surface& s = e->surface;
  *axis = host::geom::unitise(s.axes.z, kAxisTolerance);
  *centre = s.origin + *axis * s.v1;
  *diameter = 2.0 * s.radius;
  return true;
}

// A planar face holds a hole when the hole's upper end lies on it, inside
// its box, with the hole's axis along the plane's normal.
bool face_holds(const Entity* plane, const Vec3& centre, const Vec3& axis) {
  if (!plane || plane->surface.kind != Surface::Kind::Plane) return false;
  const Surface& s = plane->surface;
  const Vec3 local = s.axes.toLocal(centre - s.origin);
  const double tol = 1e-6;
  // The axis may point either way along the normal, hence the absolute value of the dot product.
  // The edges of the box count as inside, within the tolerance.
  return std::abs(local.z) < tol && std::abs(std::abs(host::geom::dot(axis, s.axes.z)) - 1.0) < tol &&
         local.x > s.u0 - tol && local.x < s.u1 + tol && local.y > s.v0 - tol && local.y < s.v1 + tol;
}

}  // namespace

// To be called before pti200, pti201 or ptphole, which fill in the geometry and the kind but leave
// the set number alone.
void ptpiniholedata(const int* set, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  if (data) std::fill_n(data, PTP_HOLE_INTS, 0);
  if (reals) std::fill_n(reals, PTP_HOLE_REALS, 0.0);
  if (data) data[0] = set && *set >= 1 && *set <= PT2PT_SETS ? *set : 1;
}

// data and reals must not be null here or in pti201, unlike in ptphole.
int pti200(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_POINT) return 0;
  data[1] = PTP_KIND_POINT;
  put_vec(e->point, reals);
  std::fill_n(reals + 3, 3, 0.0);
  reals[PTP_DIAMETER] = 0.0;
  return 1;
}

int pti201(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_ARC) return 0;
  data[1] = PTP_KIND_ARC;
  put_vec(e->curve.centre, reals);
  // The cross product of the arc's x and y directions gives the normal of its plane, which serves
  // as the hole axis.
  put_vec(host::geom::unitise(host::geom::cross(e->curve.axis_x, e->curve.axis_y), kAxisTolerance), reals + 3);
  reals[PTP_DIAMETER] = 2.0 * e->curve.radius;
  return 1;
}

int ptphole(const tag_t* tag, int data[PTP_HOLE_INTS], double reals[PTP_HOLE_REALS]) {
  Vec3 centre, axis;
  double diameter = 0.0;
  if (!tag || !hole_of(host::geom::find(*tag), &centre, &axis, &diameter)) return 0;
  if (data) data[1] = PTP_KIND_HOLE;
  if (reals) {
    put_vec(centre, reals);
    put_vec(axis, reals + 3);
    reals[PTP_DIAMETER] = diameter;
  }
  return 1;
}

int ptpentitytype(const tag_t* tag) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e) return 0;
  if (e->type == ENTITY_POINT) return PTP_KIND_POINT;
  if (e->type == ENTITY_ARC) return PTP_KIND_ARC;
  return ptphole(tag, nullptr, nullptr) ? PTP_KIND_HOLE : 0;
}

int pti205(const tag_t* tag) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  return e && e->type == ENTITY_ARC && e->curve.radius > 0 && e->curve.t1 - e->curve.t0 >= kTwoPi - 1e-9 ? 1 : 0;
}

int ptpsameholeselected(const tag_t* tag, const double reals[PTP_HOLE_REALS]) {
  if (!tag || !reals) return 0;
  return geometry_ring().index.contains(key_of(*tag, reals)) ? 1 : 0;
}

void ptpclearring() { host::cam::ptp_clear(); }

void ptpreversering() { geometry_ring().nodes.reverse(); }

int ptpdeletelast() {
  auto& nodes = geometry_ring().nodes;
  if (nodes.empty()) return 0;
  // Copied before the erase, because count_in needs its tag, position and set, and the node is
  // gone by then.
  const PTP_node_s node = *nodes.last();
  nodes.erase(nodes.last());
  count_in(node, -1);
  return 1;
}

int ptpdeletenode(const int* index) {
  PTP_node_s* it = ptp_node_at(index ? *index : 0);
  PTP_ring_s& ring = geometry_ring();
  if (!it) return 0;
  const PTP_node_s node = *it;
  ring.nodes.erase(it);
  ring.omitted.emplace_back(*index - 1, node);
  count_in(node, -1);
  return 1;
}

// Undoes the latest ptpdeletenode. Entries come back in reverse order of removal, so each place
// fits the list again: delete 2 and then 4 of five, and the entry for place 4 returns first, then
// the one for place 2. If the list has become shorter meanwhile, the entry goes at the end.
int ptpreinsertnode() {
  PTP_ring_s& ring = geometry_ring();
  if (ring.omitted.empty()) return 0;
  auto [was_at, node] = ring.omitted.back();
  ring.omitted.pop_back();
  const int at = std::min(was_at, static_cast<int>(ring.nodes.size()));
  // at() counts from 1, so `at + 1` is the entry now in that place; past the end it is null, and
  // insert then appends.
  ring.nodes.insert(ring.nodes.at(at + 1), node);
  count_in(node, +1);
  return 1;
}

// A null or negative `keep` empties the list. ptpreinsertnode cannot bring these entries back, as
// ptpdeletelast does not record them.
void pti165(const int* keep) {
  const int k = keep ? std::max(0, *keep) : 0;
  while (PTP_ask_num_pts() > k) ptpdeletelast();
}

// Mode 1 clears the avoid data of the whole list; mode 2 stores kind and distance on the start
// entry. The end entry has to exist but is not recorded.
void ptpsetavoid(const int* mode, const int* start, const int* end, const int* kind, const double* distance) {
  if (!mode) return;
  if (*mode == 1) {
    for (PTP_node_s& n : geometry_ring().nodes) {
      n.data[2] = 0;
      n.reals[7] = 0.0;
    }
    return;
  }
  if (*mode != 2 || !start || !end || !kind || !distance) return;
  PTP_node_s* from = ptp_node_at(*start);
  if (!from || !ptp_node_at(*end)) return;
  from->data[2] = *kind;
  from->reals[7] = *distance;
}

int ptpupdatedata(const int* index, const tag_t* tag, const int data[PTP_HOLE_INTS],
                  const double reals[PTP_HOLE_REALS]) {
  PTP_node_s* it = ptp_node_at(index ? *index : 0);
  if (!it) return 0;
  count_in(*it, -1);
  // The old entry leaves the index and its set's count; the new one enters.
  if (tag) it->tag = *tag;
  if (data) std::copy_n(data, PTP_HOLE_INTS, it->data);
  if (reals) std::copy_n(reals, PTP_HOLE_REALS, it->reals);
  if (it->data[0] < 1 || it->data[0] > PT2PT_SETS) it->data[0] = 1;
  count_in(*it, +1);
  return 1;
}

int ptptmpflag(const int* mode, const int* index) {
  if (!mode || *mode != 1) return -1;
  const PTP_node_s* it = ptp_node_at(index ? *index : 0);
  return it ? it->data[3] : -1;
}

int ptpanypointpicked() {
  const auto& nodes = geometry_ring().nodes;
  return std::any_of(nodes.begin(), nodes.end(), [](const PTP_node_s& n) { return n.data[3] != 0; }) ? 1 : 0;
}

// With same_face, both holes must have their upper end on one planar face. The search goes over
// all solid faces, because a hole's data does not name the face it lies in.
int PTPSameKindHole(const tag_t* first, const tag_t* second, const int* type_size, const int* same_face) {
  Vec3 c1, a1, c2, a2;
  double d1 = 0, d2 = 0;
  if (!first || !second || !hole_of(host::geom::find(*first), &c1, &a1, &d1) ||
      !hole_of(host::geom::find(*second), &c2, &a2, &d2))
    return 0;
  if (type_size && *type_size && std::abs(d1 - d2) > 1e-6) return 0;
  if (same_face && *same_face) {
    bool shared = false;
    for (tag_t face : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) {
      const Entity* plane = host::geom::find(face);
      if (face_holds(plane, c1, a1) && face_holds(plane, c2, a2)) shared = true;
    }
    if (!shared) return 0;
  }
  return 1;
}

// Adds the picked cylinder itself, or the holes whose upper end lies on the picked planar face. A
// null or negative diameter limit means no limit on that side, and a hole exactly at a limit is
// taken.
void pti196(const tag_t* face, const int* set, const double* min_diameter, const double* max_diameter, int* added) {
  int count = 0;
  const Entity* picked = face ? host::geom::find(*face) : nullptr;
  std::vector<tag_t> holes;
  if (picked && picked->type == ENTITY_SOLID && picked->surface.kind == Surface::Kind::Cylinder) {
    holes.push_back(*face);
  } else if (picked) {
    for (tag_t t : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) {
      Vec3 c, a;
      double d;
      if (hole_of(host::geom::find(t), &c, &a, &d) && face_holds(picked, c, a)) holes.push_back(t);
    }
  }
  for (tag_t t : holes) {
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    ptpiniholedata(set, data, reals);
    if (!ptphole(&t, data, reals)) continue;
    const double d = reals[PTP_DIAMETER];
    if (min_diameter && *min_diameter >= 0 && d < *min_diameter - 1e-9) continue;
    if (max_diameter && *max_diameter >= 0 && d > *max_diameter + 1e-9) continue;
    // Each append enters the index at once, so this also catches a hole met twice in one call.
    if (ptpsameholeselected(&t, reals)) continue;
    ptpappendnode(&t, data, reals);
    ++count;
  }
  if (added) *added = count;
}

// ---- Ordering ----

namespace {

using Path = std::vector<int>;

double gap(const Vec3& a, const Vec3& b) { return std::sqrt(host::geom::distance2(a, b)); }

Vec3 position_of(const PTP_node_s& n) { return {n.reals[0], n.reals[1], n.reals[2]}; }
Vec3 ptp_axis_of(const PTP_node_s& n) { return {n.reals[3], n.reals[4], n.reals[5]}; }

// Greedy path over `members` (indices into p) from `first` (-1: the first
// member), leaving `last` (-1: none) to the end.
Path nearest_neighbour(const std::vector<Vec3>& p, const Path& members, int first, int last) {
  Path path;
  path.reserve(members.size());
  std::vector<int> left;
  for (int m : members)
    if (m != first && m != last) left.push_back(m);
  int at = first >= 0 ? first : -1;
  if (at < 0 && !left.empty()) {
    at = left.front();
    left.erase(left.begin());
  }
  if (at >= 0) path.push_back(at);
  while (!left.empty()) {
    std::size_t best = 0;
    double best_d = gap(p[at], p[left[0]]);
    for (std::size_t i = 1; i < left.size(); ++i) {
      const double d = gap(p[at], p[left[i]]);
      if (d < best_d) best_d = d, best = i;
    }
    at = left[best];
    path.push_back(at);
    // Fills the gap with the last candidate instead of shifting the rest. This changes the order
    // of `left`, which matters only when two distances are equal.
    left[best] = left.back();
    left.pop_back();
  }
  // `first` and `last` were kept out of `left`, so each member comes out once, provided both are
  // members.
  if (last >= 0 && last != first) path.push_back(last);
  return path;
}

// Improves an open path by 2-opt moves between each point and its k nearest
// neighbours, then, when asked, rounds of or-opt and 2-opt again; a fixed
// start or end stays where it is.
void two_opt(const std::vector<Vec3>& p, Path& path, int k, bool fixed_start, bool fixed_end, bool use_or_opt) {
  const int n = static_cast<int>(path.size());
  if (n < 3) return;
  std::vector<std::vector<int>> near(static_cast<std::size_t>(n));  // by place in path at entry: cities
  std::vector<std::pair<double, int>> cand;
  const int kk = std::min(k, n - 1);
  std::vector<Vec3> q(static_cast<std::size_t>(n));
  // `q` holds the points by their place on entry, and the work below uses those local numbers.
  // They are turned back into the caller's indices only when the path is written at the end.
  for (int i = 0; i < n; ++i) q[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(path[static_cast<std::size_t>(i)])];
  for (int i = 0; i < n; ++i) {
    cand.clear();
    for (int j = 0; j < n; ++j)
      if (j != i) cand.emplace_back(host::geom::distance2(q[static_cast<std::size_t>(i)], q[static_cast<std::size_t>(j)]), j);
    // Only the kk nearest are needed in order, so they are split off first and then sorted, which
    // avoids sorting all n - 1.
    std::nth_element(cand.begin(), cand.begin() + (kk - 1), cand.end());
    std::sort(cand.begin(), cand.begin() + kk);
    for (int j = 0; j < kk; ++j) near[static_cast<std::size_t>(i)].push_back(cand[static_cast<std::size_t>(j)].second);
  }
  // Work on local numbers 0..n-1 (path place at entry).
  std::vector<int> tour(static_cast<std::size_t>(n)), pos(static_cast<std::size_t>(n));
  std::iota(tour.begin(), tour.end(), 0);
  std::iota(pos.begin(), pos.end(), 0);
  auto d = [&](int a, int b) { return gap(q[static_cast<std::size_t>(a)], q[static_cast<std::size_t>(b)]); };
  auto at = [&](int place) { return tour[static_cast<std::size_t>(place)]; };
  // `pos` is the inverse of `tour` and is corrected with each swap, since the searches below read
  // places from it.
  auto reverse = [&](int lo, int hi) {
    for (; lo < hi; ++lo, --hi) {
      std::swap(tour[static_cast<std::size_t>(lo)], tour[static_cast<std::size_t>(hi)]);
      pos[static_cast<std::size_t>(at(lo))] = lo;
      pos[static_cast<std::size_t>(at(hi))] = hi;
    }
  };
  // The points still to be tried, at first all of them. `queued` stops a point from being entered
  // twice, and a move wakes the points at the edges it changed.
  std::vector<int> queue(tour);
  std::vector<char> queued(static_cast<std::size_t>(n), 1);
  auto wake = [&](int c) {
    if (!queued[static_cast<std::size_t>(c)]) queued[static_cast<std::size_t>(c)] = 1, queue.push_back(c);
  };
  // A move must gain more than this, so that rounding cannot make two moves undo each other
  // without end.
  constexpr double kGain = 1e-10;
  // Or-opt: moves a run of one to three points between a neighbour of its
  // first point and that neighbour's successor, when that shortens the path.
  auto or_opt = [&]() {
    bool any = false;
    for (int len = 1; len <= 3; ++len)
      for (int i = 0; i + len <= n; ++i) {
        const int j = i + len - 1;  // the run is at places i..j
        if ((i == 0 && fixed_start) || (j == n - 1 && fixed_end) || len >= n - 1) continue;
        const int s0 = at(i), s1 = at(j);
        // What taking the run out saves: its two outer edges less the edge that closes the gap. At
        // an end of the path there is one outer edge and no gap to close.
        const double removed = (i > 0 ? d(at(i - 1), s0) : 0.0) + (j + 1 < n ? d(s1, at(j + 1)) : 0.0) -
                               (i > 0 && j + 1 < n ? d(at(i - 1), at(j + 1)) : 0.0);
        int best_c = -1;
        bool flip = false;
        double best = removed - kGain;
        for (int c : near[static_cast<std::size_t>(s0)]) {
          const int pc = pos[static_cast<std::size_t>(c)];
          // c may not lie in the run, nor just before it, where the run already is. Nothing is
          // placed after the last point either, so a fixed end stays last.
          if ((pc >= i - 1 && pc <= j) || pc + 1 >= n) continue;
          const int e = at(pc + 1);
          const double base = d(c, e);
          // `keep` is the added length with the run in its present sense, `turn` the same with the
          // run reversed.
          const double keep = d(c, s0) + d(s1, e) - base, turn = d(c, s1) + d(s0, e) - base;
          if (keep < best) best = keep, best_c = c, flip = false;
          if (turn < best) best = turn, best_c = c, flip = true;
        }
        if (best_c < 0) continue;
        std::vector<int> run(tour.begin() + i, tour.begin() + j + 1);
        if (flip) std::reverse(run.begin(), run.end());
        tour.erase(tour.begin() + i, tour.begin() + j + 1);
        // The erase has shifted the places, so `pos` is out of date here and c is looked up in
        // `tour` itself; `pos` is rebuilt after the insertion.
        const auto at_c = std::find(tour.begin(), tour.end(), best_c);
        tour.insert(at_c + 1, run.begin(), run.end());
        for (int place = 0; place < n; ++place) pos[static_cast<std::size_t>(at(place))] = place;
        any = true;
      }
    return any;
  };
  // Round 0 is 2-opt alone; up to seven more rounds each begin with or-opt. The loop ends sooner
  // when or-opt finds nothing to move, and otherwise every point is queued again for 2-opt.
  for (int round = 0; round < (use_or_opt ? 8 : 1); ++round) {
    if (round > 0) {
      if (!or_opt()) break;
      for (int c = 0; c < n; ++c) wake(c);
    }
    while (!queue.empty()) {
      const int a = queue.back();
      queue.pop_back();
      queued[static_cast<std::size_t>(a)] = 0;
      bool moved = false;
      for (int dir = 0; dir < 2 && !moved; ++dir) {
        const int pa = pos[static_cast<std::size_t>(a)];
        const int na = dir == 0 ? pa + 1 : pa - 1;  // the neighbour on that side
        if (na < 0 || na >= n) continue;
        const double old_a = d(a, at(na));
        for (int c : near[static_cast<std::size_t>(a)]) {
          const double add_ac = d(a, c);
          // The neighbours are sorted by distance, so once the new edge is no shorter than the old
          // one, the later neighbours cannot be either.
          if (add_ac >= old_a - kGain) break;
          const int pc = pos[static_cast<std::size_t>(c)];
          const int lo = std::min(pa, pc), hi = std::max(pa, pc);
          if (hi - lo < 2) continue;
          double delta;
          if (dir == 0) {  // remove (lo,lo+1),(hi,hi+1); reverse lo+1..hi
            if (hi == n - 1 && fixed_end) continue;
            const double tail_old = hi + 1 < n ? d(at(hi), at(hi + 1)) : 0.0;
            const double tail_new = hi + 1 < n ? d(at(lo + 1), at(hi + 1)) : 0.0;
            // The edges inside the reversed stretch keep their length and are not counted. For
            // (0,0), (1,1), (1,0), (0,1) with a first and c third, this is 1 + 1 - 1.414 - 1.414 =
            // -0.83, and the path goes from 3.83 to 3.
            delta = add_ac + tail_new - d(at(lo), at(lo + 1)) - tail_old;
            if (delta < -kGain) {
              // Taken before the reversal, which changes the points found at these places.
              const int ends[4] = {at(lo), at(lo + 1), at(hi), hi + 1 < n ? at(hi + 1) : at(hi)};
              reverse(lo + 1, hi);
              for (int e : ends) wake(e);
              moved = true;
            }
          } else {  // remove (lo-1,lo),(hi-1,hi); reverse lo..hi-1
            // The reversed stretch begins at lo, so lo = 0 would move a fixed start. It ends at hi
            // - 1, so the last point is not touched on this side.
            if (lo == 0 && fixed_start) continue;
            const double head_old = lo > 0 ? d(at(lo - 1), at(lo)) : 0.0;
            const double head_new = lo > 0 ? d(at(lo - 1), at(hi - 1)) : 0.0;
            delta = add_ac + head_new - head_old - d(at(hi - 1), at(hi));
            if (delta < -kGain) {
              const int ends[4] = {lo > 0 ? at(lo - 1) : at(lo), at(lo), at(hi - 1), at(hi)};
              reverse(lo, hi - 1);
              for (int e : ends) wake(e);
              moved = true;
            }
          }
          if (moved) break;
        }
      }
      if (moved) wake(a);
    }
  }
  Path out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = path[static_cast<std::size_t>(at(i))];
  path = std::move(out);
}

Path order_group(const std::vector<Vec3>& p, const Path& members, int first, int last, int k) {
  Path path = nearest_neighbour(p, members, first, last);
  // Level 1 passes a k of 16 and so also gets or-opt; level 0 passes 8 and gets 2-opt alone.
  two_opt(p, path, k, first >= 0, last >= 0, k > 8);
  return path;
}

// The index of the entry nearest to a point among members.
int nearest_to(const std::vector<Vec3>& p, const Path& members, const Vec3& from) {
  int best = members.front();
  for (int m : members)
    if (host::geom::distance2(p[static_cast<std::size_t>(m)], from) <
        host::geom::distance2(p[static_cast<std::size_t>(best)], from))
      best = m;
  return best;
}

// Compares directions, not lines, so opposite vectors are different axes.
bool same_axis(const Vec3& a, const Vec3& b) { return host::geom::length(a - b) < 1e-6; }

// Rebuilds the list from copies, so node pointers taken before are no longer valid. `path` must
// hold each index once; the same entries then return, and the index and the set counts need no
// change.
void apply_order(const std::vector<PTP_node_s>& entries, const Path& path) {
  auto& nodes = geometry_ring().nodes;
  nodes.clear();
  for (int i : path) nodes.push_back(entries[static_cast<std::size_t>(i)]);
}

// The order of the list: ptpshp's work; answers the status.
int shortest_path(int criterion, int level, tag_t start, tag_t end, const Vec3& start_axis, const Vec3& end_axis) {
  PTP_ring_s& ring = geometry_ring();
  if (criterion < 0 || criterion > 2 || level < 0 || level > 1) return 109;
  // Refuses until ptpind has prepared the list, and again after ptpfreeind or a clear.
  if (!ring.prepared || ring.nodes.empty()) return 106;
  if (start != NULL_TAG && start == end) return 104;
  const std::vector<PTP_node_s> entries(ring.nodes.begin(), ring.nodes.end());
  const int n = static_cast<int>(entries.size());
  std::vector<Vec3> p(static_cast<std::size_t>(n)), axes(static_cast<std::size_t>(n));
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i) {
    p[static_cast<std::size_t>(i)] = position_of(entries[static_cast<std::size_t>(i)]);
    axes[static_cast<std::size_t>(i)] = host::geom::unitise(ptp_axis_of(entries[static_cast<std::size_t>(i)]), kAxisTolerance);
    const tag_t t = entries[static_cast<std::size_t>(i)].tag;
    // When an object is listed more than once, its first entry is taken as the start.
    if (start != NULL_TAG && t == start && first < 0) first = i;
    if (end != NULL_TAG && t == end && last < 0) last = i;
  }
  if (start != NULL_TAG && first < 0) return 100;
  if (end != NULL_TAG && last < 0) return 101;
  const int k = level == 0 ? 8 : 16;
  // Criteria 0 and 1 both order by distance alone, and the start and end axes are then ignored.
  if (criterion != 2) {
    Path all(static_cast<std::size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    apply_order(entries, order_group(p, all, first, last, k));
    return 1;
  }
  // By tool axis, then distance: one group per axis.
  std::vector<Vec3> group_axis;
  std::vector<Path> groups;
  for (int i = 0; i < n; ++i) {
    const Vec3& a = axes[static_cast<std::size_t>(i)];
    // A unit vector has length 1, so anything under 0.5 means that the entry has no axis to be
    // grouped by.
    if (host::geom::length(a) < 0.5) return 107;
    std::size_t g = 0;
    while (g < group_axis.size() && !same_axis(group_axis[g], a)) ++g;
    if (g == group_axis.size()) group_axis.push_back(a), groups.emplace_back();
    groups[g].push_back(i);
  }
  auto group_of_axis = [&](const Vec3& a) -> int {
    for (std::size_t g = 0; g < group_axis.size(); ++g)
      if (same_axis(group_axis[g], host::geom::unitise(a, kAxisTolerance))) return static_cast<int>(g);
    return -1;
  };
  const bool has_start_axis = host::geom::length(start_axis) > kAxisTolerance;
  const bool has_end_axis = host::geom::length(end_axis) > kAxisTolerance;
  int first_group = first >= 0 ? group_of_axis(axes[static_cast<std::size_t>(first)]) : -1;
  int last_group = last >= 0 ? group_of_axis(axes[static_cast<std::size_t>(last)]) : -1;
  // A start or end axis is looked at only when no object was given for that end, and it must then
  // match the axis of some entry.
  if (first < 0 && has_start_axis && (first_group = group_of_axis(start_axis)) < 0) return 102;
  if (last < 0 && has_end_axis && (last_group = group_of_axis(end_axis)) < 0) return 103;
  if (has_start_axis && has_end_axis && first < 0 && last < 0 && same_axis(host::geom::unitise(start_axis, kAxisTolerance),
                                                                          host::geom::unitise(end_axis, kAxisTolerance)))
    return 105;
  // An end object sharing the start's axis ends the path on its own, after
  // the other axes.
  if (last >= 0 && last_group >= 0 && last_group == first_group && groups.size() > 1) {
    Path& shared = groups[static_cast<std::size_t>(last_group)];
    shared.erase(std::find(shared.begin(), shared.end(), last));
    group_axis.push_back(group_axis[static_cast<std::size_t>(last_group)]);
    groups.push_back({last});
    last_group = static_cast<int>(groups.size()) - 1;
  }
  // Groups in order: the start's first, then the nearest axis each time, the
  // end's last.
  const int count = static_cast<int>(groups.size());
  std::vector<char> done(static_cast<std::size_t>(count), 0);
  std::vector<int> group_order;
  // Without a start group the first group begins, unless it has to come last and there is another;
  // then the second begins.
  int current = first_group >= 0 ? first_group : (last_group == 0 && count > 1 ? 1 : 0);
  for (int step = 0; step < count; ++step) {
    group_order.push_back(current);
    done[static_cast<std::size_t>(current)] = 1;
    int next = -1;
    double best = 4.0;
    for (int g = 0; g < count; ++g) {
      // The end's group is held back until it is the only one left: with 3 groups it is skipped at
      // step 0 and allowed at step 1, which picks the third.
      if (done[static_cast<std::size_t>(g)] || (g == last_group && step + 2 < count)) continue;
      // One minus the cosine of the angle between the axes: 0 when equal, 1 at right angles, 2
      // when opposite. The initial `best` of 4 is therefore above any real value.
      const double change = 1.0 - host::geom::dot(group_axis[static_cast<std::size_t>(current)], group_axis[static_cast<std::size_t>(g)]);
      if (change < best) best = change, next = g;
    }
    if (next < 0) break;
    current = next;
  }
  Path path;
  for (std::size_t s = 0; s < group_order.size(); ++s) {
    const Path& members = groups[static_cast<std::size_t>(group_order[s])];
    int from = s == 0 ? (group_order[s] == first_group ? first : -1)
                      : nearest_to(p, members, p[static_cast<std::size_t>(path.back())]);
    const int to = s + 1 == group_order.size() && group_order[s] == last_group ? last : -1;
    // The nearest member can be the end object itself, which cannot be both first and last, so the
    // start of this group is left open.
    if (from == to) from = -1;
    const Path part = order_group(p, members, from, to, k);
    path.insert(path.end(), part.begin(), part.end());
  }
  apply_order(entries, path);
  return 1;
}

}  // namespace

void ptpsaveholedata() {
  PTP_ring_s& ring = geometry_ring();
  ring.saved.assign(ring.nodes.begin(), ring.nodes.end());
  ring.has_saved = true;
}

// Entries are taken off one at a time so that count_in withdraws each from the index and the set
// counts. The saved copy is kept, so restoring can be repeated.
void ptprestoreholedata() {
  PTP_ring_s& ring = geometry_ring();
  if (!ring.has_saved) return;
  while (!ring.nodes.empty()) ptpdeletelast();
  for (const PTP_node_s& n : ring.saved) {
    ring.nodes.push_back(n);
    count_in(n, +1);
  }
}

// Compares each entry with the first one that has an axis and leaves out those without. An empty
// list answers 0.
void pti213(int* result, int* status) {
  int differ = 0;
  const PTP_node_s* seen = nullptr;
  for (const PTP_node_s& n : geometry_ring().nodes) {
    const Vec3 a = host::geom::unitise(ptp_axis_of(n), kAxisTolerance);
    if (host::geom::length(a) < 0.5) continue;
    if (!seen) seen = &n;
    else if (!same_axis(a, host::geom::unitise(ptp_axis_of(*seen), kAxisTolerance))) differ = 1;
  }
  if (result) *result = differ;
  if (status) *status = 1;
}

// Stores the totals for ptprsu, so it has to run again after a change of order. The angle adds up
// the turns between successive axes in degrees and passes over entries without one: +z, none, +x
// add 90.
void ptpsum() {
  PTP_ring_s& ring = geometry_ring();
  ring.total_length = ring.total_angle = 0.0;
  const PTP_node_s* previous = nullptr;
  const PTP_node_s* previous_axis = nullptr;
  for (const PTP_node_s& n : ring.nodes) {
    if (previous) ring.total_length += gap(position_of(*previous), position_of(n));
    previous = &n;
    const Vec3 a = host::geom::unitise(ptp_axis_of(n), kAxisTolerance);
    if (host::geom::length(a) < 0.5) continue;
    if (previous_axis) {
      // Rounding can put the cosine of equal axes just above 1, for which acos gives NaN; hence
      // the clamp.
      const double c = std::clamp(host::geom::dot(host::geom::unitise(ptp_axis_of(*previous_axis), kAxisTolerance), a), -1.0, 1.0);
      ring.total_angle += std::acos(c) * 180.0 / 3.141592653589793;
    }
    previous_axis = &n;
  }
}

void ptprsu(double* length, double* angle) {
  if (length) *length = geometry_ring().total_length;
  if (angle) *angle = geometry_ring().total_angle;
}

void ptpind(int* status) {
  PTP_ring_s& ring = geometry_ring();
  // Goes back to the saved order first, if there is one, so that repeated calls start from the
  // same list.
  ptprestoreholedata();
  ring.prepared = !ring.nodes.empty();
  if (status) *status = ring.prepared ? 1 : 106;
}

void ptpfreeind() {
  PTP_ring_s& ring = geometry_ring();
  ring.prepared = false;
  ring.saved.clear();
  ring.has_saved = false;
}

// A null axis becomes a zero vector, which shortest_path takes as not given. Running out of memory
// is answered with status 108.
void ptpshp(const int* criterion, const int* level, const tag_t* start, const tag_t* end,
            const double start_axis[3], const double end_axis[3], int* status) {
  int result = 109;
  if (criterion && level) {
    try {
      result = shortest_path(*criterion, *level, start ? *start : NULL_TAG, end ? *end : NULL_TAG,
                             start_axis ? Vec3::from(start_axis) : Vec3{}, end_axis ? Vec3::from(end_axis) : Vec3{});
    } catch (const std::bad_alloc&) {
      result = 108;
    }
  }
  if (status) *status = result;
}

void pti181(const int* mode) {
  if (!mode || (*mode != 1 && *mode != 2)) return;
  PTP_ring_s& ring = geometry_ring();
  const std::vector<PTP_node_s> entries(ring.nodes.begin(), ring.nodes.end());
  const int n = static_cast<int>(entries.size());
  if (n < 2) return;
  // Horizontal bands run along x and are stacked in y; vertical the reverse.
  const int along = *mode == 1 ? 0 : 1, across = 1 - along;
  double lo = entries[0].reals[across], hi = lo;
  for (const PTP_node_s& e : entries) lo = std::min(lo, e.reals[across]), hi = std::max(hi, e.reals[across]);
  // The square root gives about as many bands as entries in each: 10 entries give 3.16, so 3
  // bands.
  const int bands = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(n)))));
  const double width = (hi - lo) / bands;
  auto band_of = [&](const PTP_node_s& e) {
    // An entry at `hi` lands one past the last band and is pulled back: with lo 0, hi 30 and 3
    // bands the width is 10, and 30 / 10 = 3 becomes 2. When the entries share one value the width
    // is 0, and all go into band 0 without a division.
    return width > 0 ? std::min(bands - 1, static_cast<int>((e.reals[across] - lo) / width)) : 0;
  };
  Path order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const PTP_node_s& ea = entries[static_cast<std::size_t>(a)];
    const PTP_node_s& eb = entries[static_cast<std::size_t>(b)];
    const int ba = band_of(ea), bb = band_of(eb);
    if (ba != bb) return ba < bb;
    // Alternate bands run back, so the tool zigzags.
    return ba % 2 == 0 ? ea.reals[along] < eb.reals[along] : ea.reals[along] > eb.reals[along];
  });
  apply_order(entries, order);
}

void ptpstd(tag_t* start, tag_t* end, double start_point[3], double end_point[3], double start_axis[3],
            double end_axis[3]) {
  const auto& nodes = geometry_ring().nodes;
  // Takes the part of both ends when the list is empty, so the outputs get NULL_TAG and zeros.
  const PTP_node_s none;
  const PTP_node_s& f = nodes.empty() ? none : *nodes.first();
  const PTP_node_s& l = nodes.empty() ? none : *nodes.last();
  if (start) *start = f.tag;
  if (end) *end = l.tag;
  if (start_point) std::copy_n(f.reals, 3, start_point);
  if (end_point) std::copy_n(l.reals, 3, end_point);
  if (start_axis) std::copy_n(f.reals + 3, 3, start_axis);
  if (end_axis) std::copy_n(l.reals + 3, 3, end_axis);
}

int pxcnvx(const tag_t* tag) {
  const Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_SOLID) return 0;
  switch (e->subtype) {
    case SOLID_BODY: return 1;
    case SOLID_FACE: return 2;
    case SOLID_EDGE: return 3;
    default: return 0;
  }
}

// A zero vector gives a zero `unit` and length 0. The input is copied first, so `unit` may be the
// same array as `v`.
void vunt3(const double v[3], double unit[3], double* length) {
  const Vec3 in = Vec3::from(v);
  const double len = host::geom::length(in);
  (len > 0 ? in * (1.0 / len) : Vec3{}).to(unit);
  if (length) *length = len;
}

void vcru3(const double a[3], const double b[3], double c[3]) {
  host::geom::cross(Vec3::from(a), Vec3::from(b)).to(c);
}

void PTPGetNodeRapto(const PTP_node_s* node, double* offset, int* own) {
  if (!node) return;
  if (offset) *offset = node->rapto;
  if (own) *own = node->own_rapto;
}

void PTPSetNodeRapto(PTP_node_s* node, const double* offset, const int* own) {
  if (!node) return;
  if (offset) node->rapto = *offset;
  // Any value other than 0 is stored as 1.
  if (own) node->own_rapto = *own ? 1 : 0;
}

// The mark is part of neither the index key nor the set counts, so it can be written without
// count_in.
void PTPSetNodeMark(PTP_node_s* node, const int* mark) {
  if (node && mark) node->data[3] = *mark;
}
