// The operation's custom boundary data kept in step with its boundaries: one
// builder entry per boundary, in boundary order, in the operation's list
// object, read and changed through the list's "ObjectList" interface.
#include "wire_edm/ui_wedm_bnd_sync.hpp"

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
// matches is found without a scan: by its key (item tag, or ring) in a hash
// of the start's entries, each key's entries chained in list order, the
// first not taken; its position is i-1 plus the entries not taken before it
// (a counting tree). Only a boundary whose key a placed entry has too (a
// boundary twice in the ring) may match in front; then the sync goes on with
// the literal scan of the list from position 0 (see `Scan`).
// A key's entries in a SyncIndex: the first not taken (kNoEntry when all
// are), and whether any was taken.
constexpr std::uint32_t kNoEntry = static_cast<std::uint32_t>(-1);
struct SyncChain {
  std::uint32_t first = kNoEntry;
  bool any_taken = false;
};

// Keys (item tags, ring addresses; never 0) to their chains, in one block
// probed in turn from the key's hash: no allocation per key, and a look-up
// reads one or two neighbouring slots.
class SyncKeys {
 public:
  explicit SyncKeys(std::size_t keys) {
    while ((std::size_t{3} << bits_) < 4 * keys) ++bits_;  // at most three quarters full
    slots_.resize(std::size_t{1} << bits_);
  }
  SyncChain& operator[](std::uintptr_t key) {
    Slot& slot = slots_[probe(key)];
    slot.key = key;
    return slot.chain;
  }
  SyncChain* find(std::uintptr_t key) {
    Slot& slot = slots_[probe(key)];
    return slot.key == key ? &slot.chain : nullptr;
  }
  const SyncChain* find(std::uintptr_t key) const {
    const Slot& slot = slots_[probe(key)];
    return slot.key == key ? &slot.chain : nullptr;
  }

 private:
  struct Slot {
    std::uintptr_t key = 0;
    SyncChain chain;
  };
  // The key's slot, or the empty slot where it would go (the table is at
  // most three quarters full, so there always is one). The hash is the top bits of
  // the key times the golden ratio: tags in sequence spread evenly.
  std::size_t probe(std::uintptr_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & mask;
    return at;
  }
  int bits_ = 4;
  std::vector<Slot> slots_;
};

class SyncIndex {
 public:
  explicit SyncIndex(std::vector<SyncEntry> start)
      : start_(std::move(start)), taken_(start_.size(), 0), next_item_(start_.size(), kNoEntry),
        by_item_(start_.size()) {
    // Chained from the back, so that each key's chain runs in list order.
    for (std::size_t j = start_.size(); j-- > 0;)
      if (start_[j].item != 0) chain_in(by_item_, next_item_, start_[j].item, j);
  }

  // A boundary's key looked up once: whether an entry placed before has it
  // (item tag k, or the ring when k is 0), and the first entry not taken
  // that matches, as an index into the start (-1 when none). Entries taken
  // are stepped over once: the chain's head moves past them.
  struct Match {
    bool placed_before = false;
    std::ptrdiff_t first = -1;
  };
  Match match(std::uint32_t k, const RING_header_s* ring) {
    Match m;
    if (k != 0 ? made_items_.count(k) != 0 : made_rings_.count(ring) != 0) m.placed_before = true;
    if (k == 0 && !ring) return m;
    if (k == 0) index_rings();
    auto& keys = k != 0 ? by_item_ : *by_ring_;
    const auto& next = k != 0 ? next_item_ : next_ring_;
    SyncChain* chain = keys.find(k != 0 ? k : ring_key(ring));
    if (!chain) return m;
    m.placed_before = m.placed_before || chain->any_taken;
    std::uint32_t& head = chain->first;
    while (head != kNoEntry && taken_[head]) head = next[head];
    if (head != kNoEntry) m.first = static_cast<std::ptrdiff_t>(head);
    return m;
  }
  // The list position of an entry not taken, before boundary i (1-based).
  int position(std::size_t j, int i) const {
    return i - 1 + (untaken_.empty() ? static_cast<int>(j - taken_prefix_) : count_before(j));
  }
  void take(std::size_t j) {
    taken_[j] = 1;
    if (untaken_.empty() && j == taken_prefix_)
      ++taken_prefix_;
    else
      count_untaken(j);
    if (start_[j].item != 0) by_item_.find(start_[j].item)->any_taken = true;
    if (start_[j].ring && by_ring_) by_ring_->find(ring_key(start_[j].ring))->any_taken = true;
  }
  void made(std::uint32_t k, const RING_header_s* ring) {
    if (k != 0) made_items_.insert(k);
    if (ring) made_rings_.insert(ring);
  }

 private:
  using Keys = SyncKeys;
  static std::uintptr_t ring_key(const RING_header_s* ring) { return reinterpret_cast<std::uintptr_t>(ring); }
  static void chain_in(Keys& keys, std::vector<std::uint32_t>& next, std::uintptr_t key, std::size_t j) {
    SyncChain& chain = keys[key];
    next[j] = chain.first;
    chain.first = static_cast<std::uint32_t>(j);
  }
  // The entries by ring, made when a boundary without an item tag first
  // asks (most boundaries have one; the rings' keys would double the work).
  void index_rings() {
    if (by_ring_) return;
    by_ring_.emplace(start_.size());
    next_ring_.assign(start_.size(), kNoEntry);
    for (std::size_t j = start_.size(); j-- > 0;)
      if (start_[j].ring) chain_in(*by_ring_, next_ring_, ring_key(start_[j].ring), j);
    for (std::size_t j = 0; j < start_.size(); ++j)
      if (taken_[j] && start_[j].ring) by_ring_->find(ring_key(start_[j].ring))->any_taken = true;
  }
  // While the entries are taken in list order (the list already in step, the
  // usual case) the entries not taken are those from taken_prefix_ on; the
  // counting tree is made, in one pass over the entries, only when one is
  // taken out of order (j, already marked taken).
  void count_untaken(std::size_t j) {
    if (untaken_.empty()) {
      untaken_.assign(start_.size() + 1, 0);
      for (std::size_t x = 1; x < untaken_.size(); ++x) {
        untaken_[x] += taken_[x - 1] ? 0 : 1;
        if (const std::size_t up = x + (x & (~x + 1)); up < untaken_.size()) untaken_[up] += untaken_[x];
      }
      return;
    }
    for (std::size_t x = j + 1; x < untaken_.size(); x += x & (~x + 1)) untaken_[x] -= 1;
  }
  int count_before(std::size_t j) const {
    int sum = 0;
    for (std::size_t x = j; x > 0; x -= x & (~x + 1)) sum += untaken_[x];
    return sum;
  }
  std::vector<SyncEntry> start_;
  std::vector<char> taken_;
  std::size_t taken_prefix_ = 0;  // the entries 0 .. taken_prefix_-1 taken, none after (no tree yet)
  std::vector<int> untaken_;      // counting tree over the start's entries not taken, once one is taken out of order
  std::vector<std::uint32_t> next_item_, next_ring_;  // the next entry of the same key, in list order
  Keys by_item_;
  std::optional<Keys> by_ring_;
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
    SyncIndex::Match match;
    if (!scan) {
      match = index.match(k, boundary_ring);
      if (match.placed_before) {
        scan.emplace();
        for (int p = 0, size = ol->AskCount(list); p < size; ++p)
          scan->list.push_back(sync_entry_of(ol->AskTagAt(list, p)));
      }
    }
    int f = 0;  // the first match's position, counted from 1; 0 for none
    if (scan) {
      f = scan->first_match(k, boundary_ring);
      if (f != 0 && f != i) scan->reorder(i - 1, f - 1);
    } else if (match.first >= 0) {
      f = index.position(static_cast<std::size_t>(match.first), i) + 1;
      index.take(static_cast<std::size_t>(match.first));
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
