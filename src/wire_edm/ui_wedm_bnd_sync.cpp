// The operation's custom boundary data kept in step with its boundaries: one
// builder entry per boundary, in boundary order, in the operation's list
// object, read and changed through the list's "ObjectList" interface.
#include "wire_edm/ui_wedm_bnd_sync.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/ring.hpp"

namespace {
// The boundary-list dialog reaches the synchronisation through its hook.
[[maybe_unused]] const bool g_registered = (UI_GM_register_wedm_sync(UI_PARAM_wedm_sync_custom_bnd_list), true);

using ZQS::CamBuilder::WedmCustomBoundaryDataBuilder;

// What the scan compares, per list entry: the entry's boundary item tag and
// the ring it was made for, read once (no interface or object look-up per
// comparison).
struct SyncEntry {
  std::uint32_t tag;
  std::uint32_t item;
  const RING_header_s* ring;
};
SyncEntry sync_entry_of(std::uint32_t tag) {
  const WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag);
  return {tag, o ? o->boundary : 0u, o ? o->ring : nullptr};
}

// The boundary ring of a boundary-list item (a four-axis pair: its first
// boundary's) or of a node of a ring of boundaries.
const RING_header_s* sync_ring_of(const RING_node_s* node, int axis_type) {
  if (const BND_boundary_s* b = WE_ring_boundary(node)) return b->members;
  if (axis_type == 4)
    if (const BND_boundary_s* b = WE_pair_boundary(node, 1)) return b->members;
  if (const GM_item_s* item = GM_ask_item(node)) return item->sub_ring;
  return nullptr;
}

// The list as the sync goes through the boundaries. After boundary i, the
// list's positions 0 .. i-1 hold the entries of boundaries 1 .. i (placed:
// taken from the list or made new); behind them the entries not taken yet
// keep the order they had at the start. So the first entry a boundary
// matches is found without a scan: by its key among the entries of the
// start (kept sorted by item tag and by ring), the first not taken; its
// position is i-1 plus the entries not taken before it (a counting tree).
// Only a boundary whose key a placed entry has too (a boundary twice in the
// ring) may match in front; then the sync goes on with the literal scan of
// the list from position 0 (see `Scan`).
class SyncIndex {
 public:
  explicit SyncIndex(std::vector<SyncEntry> start) : start_(std::move(start)), taken_(start_.size(), 0) {
    untaken_.assign(start_.size() + 1, 0);
    for (std::size_t j = 0; j < start_.size(); ++j) add(j, 1);
    for (std::size_t j = 0; j < start_.size(); ++j) {
      if (start_[j].item != 0) by_item_.push_back({start_[j].item, j});
      if (start_[j].ring) by_ring_.push_back({reinterpret_cast<std::uintptr_t>(start_[j].ring), j});
    }
    std::sort(by_item_.begin(), by_item_.end());
    std::sort(by_ring_.begin(), by_ring_.end());
  }

  // Whether an entry placed before has the key (item tag k, or the ring when k is 0).
  bool placed_before(std::uint32_t k, const RING_header_s* ring) const {
    if (k != 0) return made_items_.count(k) != 0 || any_taken(by_item_, k);
    return made_rings_.count(ring) != 0 || any_taken(by_ring_, reinterpret_cast<std::uintptr_t>(ring));
  }
  // The first entry not taken that matches, as an index into the start; -1 when none.
  std::ptrdiff_t first_match(std::uint32_t k, const RING_header_s* ring) const {
    if (k == 0 && !ring) return -1;
    const auto& keys = k != 0 ? by_item_ : by_ring_;
    const std::uintptr_t key = k != 0 ? k : reinterpret_cast<std::uintptr_t>(ring);
    for (auto it = std::lower_bound(keys.begin(), keys.end(), Key{key, 0}); it != keys.end() && it->key == key; ++it)
      if (!taken_[it->index]) return static_cast<std::ptrdiff_t>(it->index);
    return -1;
  }
  // The list position of an entry not taken, before boundary i (1-based).
  int position(std::size_t j, int i) const { return i - 1 + count_before(j); }
  void take(std::size_t j) {
    taken_[j] = 1;
    add(j, -1);
  }
  void made(std::uint32_t k, const RING_header_s* ring) {
    if (k != 0) made_items_.insert(k);
    if (ring) made_rings_.insert(ring);
  }


 private:
  struct Key {
    std::uintptr_t key;
    std::size_t index;
    bool operator<(const Key& o) const { return key != o.key ? key < o.key : index < o.index; }
  };
  bool any_taken(const std::vector<Key>& keys, std::uintptr_t key) const {
    for (auto it = std::lower_bound(keys.begin(), keys.end(), Key{key, 0}); it != keys.end() && it->key == key; ++it)
      if (taken_[it->index]) return true;
    return false;
  }
  void add(std::size_t j, int delta) {
    for (std::size_t x = j + 1; x < untaken_.size(); x += x & (~x + 1)) untaken_[x] += delta;
  }
  int count_before(std::size_t j) const {
    int sum = 0;
    for (std::size_t x = j; x > 0; x -= x & (~x + 1)) sum += untaken_[x];
    return sum;
  }
  std::vector<SyncEntry> start_;
  std::vector<char> taken_;
  std::vector<int> untaken_;  // counting tree over the start's entries not taken
  std::vector<Key> by_item_, by_ring_;
  std::unordered_set<std::uint32_t> made_items_;
  std::unordered_set<const RING_header_s*> made_rings_;
};

// The literal scan, for a ring that holds a boundary twice: the list is
// mirrored entry by entry and changed exactly as the list's own operations
// change it (a position out of the list changes nothing).
struct Scan {
  std::vector<SyncEntry> list;
  int first_match(std::uint32_t k, const RING_header_s* ring) const {
    for (std::size_t p = 0; p < list.size(); ++p)
      if (k != 0 ? list[p].item == k : (ring && list[p].ring == ring)) return static_cast<int>(p) + 1;
    return 0;
  }
  void reorder(int to, int from) {
    const int size = static_cast<int>(list.size());
    if (to < 0 || from < 0 || to >= size || from >= size || to == from) return;
    const SyncEntry moved = list[static_cast<std::size_t>(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, moved);
  }
  void insert(const SyncEntry& entry, int at) {
    if (at >= 0 && at <= static_cast<int>(list.size())) list.insert(list.begin() + at, entry);
  }
};

}  // namespace

void UI_PARAM_wedm_sync_custom_bnd_list(RING_header_s* ring, ZQS::PARAM* operation) {
  ZQS::Cam::IBndCustomData* data = ZQS::Cam::AskBndCustomData(operation);
  if (!data) return;
  auto* ol = dynamic_cast<ZQS::JAM::ObjectListInterface*>(
      ZQS::JAM::ClassInitializer::GetUnjournalledInterface("ObjectList"));
  if (!ol) return;
  ZQS::JAM::ObjectList* list = data->AskList();
  if (!list) {
    list = ZQS::UICOMPJA_listFactory::object(0);
    data->SetList(list);
  }
  std::vector<SyncEntry> start;
  const int count = ol->AskCount(list);
  start.reserve(static_cast<std::size_t>(count));
  for (int p = 0; p < count; ++p) start.push_back(sync_entry_of(ol->AskTagAt(list, p)));
  SyncIndex index(std::move(start));
  std::optional<Scan> scan;  // from the first boundary met twice on

  const int axis_type = WEOP__ask_axis_type(operation);
  const int n = ring ? RING_count(ring) : 0;
  int i = 1;
  for (RING_node_s* node = ring ? ring->first : nullptr; node && i <= n; node = node->next, ++i) {
    const std::uint32_t k = WE_bnd_item_tag(node, axis_type);
    const RING_header_s* boundary_ring = sync_ring_of(node, axis_type);
    if (!scan && index.placed_before(k, boundary_ring)) {
      scan.emplace();
      for (int p = 0, size = ol->AskCount(list); p < size; ++p)
        scan->list.push_back(sync_entry_of(ol->AskTagAt(list, p)));
    }
    int f = 0;  // the first match's position, counted from 1; 0 for none
    if (scan) {
      f = scan->first_match(k, boundary_ring);
      if (f != 0 && f != i) scan->reorder(i - 1, f - 1);
    } else if (const std::ptrdiff_t j = index.first_match(k, boundary_ring); j >= 0) {
      f = index.position(static_cast<std::size_t>(j), i) + 1;
      index.take(static_cast<std::size_t>(j));
    }
    if (f != 0 && f != i) {
      ol->Reorder(list, i - 1, f - 1);
    } else if (f == 0) {
      const std::uint32_t tag =
          ZQS::CamBuilder::WedmCustomBoundaryDataBuilderFactory::Create(operation, k, boundary_ring);
      ol->InsertAt(list, tag, i - 1);
      if (scan)
        scan->insert(SyncEntry{tag, k, boundary_ring}, i - 1);
      else
        index.made(k, boundary_ring);
    }
    if (i == 1) {
      WedmCustomBoundaryDataBuilder first(ol->AskTagAt(list, 0));
      if (f != 0) {
        first.Notify(ZQS::CamBuilder::kWedmNotifyFound);
      } else {
        first.Notify(ZQS::CamBuilder::kWedmNotifyNewFirst);
        first.Notify(ZQS::CamBuilder::kWedmNotifyNewSecond);
      }
    }
  }
  const int length = ol->AskCount(list);
  if (length != n)
    for (int p = length - 1; p >= n; --p) ol->RemoveAt(list, p);
}
