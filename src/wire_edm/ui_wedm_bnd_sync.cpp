// The operation's custom boundary data kept in step with its boundaries: one
// builder entry per boundary, in boundary order, in the operation's list
// object, read and changed through the list's "ObjectList" interface.
#include "wire_edm/ui_wedm_bnd_sync.hpp"

#include <cstdint>
#include <unordered_set>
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
// the ring it was made for, read once and kept in step with the list's
// changes (no interface or object look-up per comparison).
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
  std::vector<SyncEntry> mirror;
  const int count = ol->AskCount(list);
  mirror.reserve(static_cast<std::size_t>(count));
  for (int p = 0; p < count; ++p) mirror.push_back(sync_entry_of(ol->AskTagAt(list, p)));

  // The item tags and rings of the entries placed so far (positions 0 .. i-2).
  std::unordered_set<std::uint32_t> placed_items;
  std::unordered_set<const RING_header_s*> placed_rings;
  const int axis_type = WEOP__ask_axis_type(operation);
  const int n = ring ? RING_count(ring) : 0;
  int i = 1;
  for (RING_node_s* node = ring ? ring->first : nullptr; node && i <= n; node = node->next, ++i) {
    const std::uint32_t k = WE_bnd_item_tag(node, axis_type);
    const RING_header_s* boundary_ring = sync_ring_of(node, axis_type);
    // The scan from position 0 for the first match. Positions before i-1
    // hold the entries of boundaries 1 .. i-1; only when one of those
    // matches too (a tag or ring met before) can the first match lie there.
    // Otherwise the entry at i-1, when it matches, is the first match: the
    // usual case of a list in step costs one comparison per boundary.
    const auto matches = [&](const SyncEntry& e) {
      return k != 0 ? e.item == k : (boundary_ring && e.ring == boundary_ring);
    };
    const bool seen_before = k != 0 ? placed_items.count(k) != 0 : placed_rings.count(boundary_ring) != 0;
    int f = 0;
    if (!seen_before && static_cast<std::size_t>(i - 1) < mirror.size() && matches(mirror[static_cast<std::size_t>(i - 1)])) {
      f = i;
    } else {
      for (std::size_t p = 0; p < mirror.size(); ++p)
        if (matches(mirror[p])) {
          f = static_cast<int>(p) + 1;
          break;
        }
    }
    if (f != 0 && f != i) {
      ol->Reorder(list, i - 1, f - 1);
      const SyncEntry moved = mirror[static_cast<std::size_t>(f - 1)];
      mirror.erase(mirror.begin() + (f - 1));
      mirror.insert(mirror.begin() + (i - 1), moved);
    } else if (f == 0) {
      const std::uint32_t tag =
          ZQS::CamBuilder::WedmCustomBoundaryDataBuilderFactory::Create(operation, k, boundary_ring);
      ol->InsertAt(list, tag, i - 1);
      mirror.insert(mirror.begin() + (i - 1), SyncEntry{tag, k, boundary_ring});
    }
    const SyncEntry& placed = mirror[static_cast<std::size_t>(i - 1)];
    if (placed.item != 0) placed_items.insert(placed.item);
    if (placed.ring) placed_rings.insert(placed.ring);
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
