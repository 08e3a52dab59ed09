// Boundary objects of boundary lists and the machine data the core keeps
// with them: host/cam/cam_geometry.hpp.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "record_blocks.hpp"
#include "ring_cells.hpp"

namespace {

struct BoundaryDeleter {
  void operator()(BND_boundary_s* boundary) const { BND_delete(boundary); }
};

struct BoundaryObject {
  std::unique_ptr<BND_boundary_s, BoundaryDeleter> shape;
  // Its machine data (6.9 KB, read only when asked or written) in blocks of
  // its own: held inline it put 7 KB between the objects, list items and
  // rings made one after the other, so 10,000 boundaries spanned 74 MB.
  GM_APP_machine_data_s* data = nullptr;
  std::vector<GM_APP_machine_data_s> members;  // grown to the members when asked or written
};

struct Boundaries {
  host::cam::RecordBlocks<GM_APP_machine_data_s> machine_data;  // before the objects: they name its records
  std::unordered_map<std::uint32_t, BoundaryObject> objects;
  std::unordered_map<const BND_boundary_s*, std::uint32_t> tag_of;  // the object of each boundary the core keeps
  std::deque<GM_item_s> items;                                      // the items of boundary lists
  std::deque<GM_four_axis_pair_s> pairs;                            // the records of four-axis pair items
  std::deque<RING_header_s> pair_rings;  // their sub-rings (no nodes; the record names the pair)
  std::map<std::pair<std::uint32_t, int>, std::vector<NCGEOM_bnd_machine_data_s>> written;  // (object, type)
};

Boundaries& boundaries() { return host::context().slot<Boundaries>(); }

BoundaryObject* find(std::uint32_t tag) {
  auto it = boundaries().objects.find(tag);
  return it == boundaries().objects.end() ? nullptr : &it->second;
}

// The member records, one per member of the boundary: new members take the
// boundary's data.
std::vector<GM_APP_machine_data_s>& member_data(BoundaryObject& b) {
  const std::size_t count = static_cast<std::size_t>(BND_ask_count_members(b.shape.get()));
  if (b.members.size() != count) b.members.resize(count, *b.data);
  return b.members;
}

}  // namespace

namespace {
// The core keeps the boundary as an object from now on.
std::uint32_t adopt(BND_boundary_s* shape, const GM_APP_machine_data_s& data) {
  if (auto it = boundaries().tag_of.find(shape); it != boundaries().tag_of.end()) return it->second;
  const std::uint32_t tag = host::new_tag();
  BoundaryObject& b = boundaries().objects[tag];
  b.shape.reset(shape);
  b.data = boundaries().machine_data.make(data);
  boundaries().tag_of[shape] = tag;
  return tag;
}
}  // namespace

std::uint32_t GM_create_boundary(const BND_plane_s& plane, const GM_APP_machine_data_s& data) {
  return adopt(BND_create(plane), data);
}

BND_boundary_s* GM_ask_boundary(std::uint32_t tag) {
  BoundaryObject* b = find(tag);
  return b ? b->shape.get() : nullptr;
}

std::uint32_t GM_ask_boundary_tag(const BND_boundary_s* boundary) {
  auto it = boundaries().tag_of.find(boundary);
  return it == boundaries().tag_of.end() ? 0 : it->second;
}

GM_APP_machine_data_s* GM_APP_ask_machine_data(std::uint32_t tag, int member) {
  BoundaryObject* b = find(tag);
  if (!b) return nullptr;
  if (member < 0) return b->data;
  std::vector<GM_APP_machine_data_s>& members = member_data(*b);
  return static_cast<std::size_t>(member) < members.size() ? &members[static_cast<std::size_t>(member)] : nullptr;
}

bool GM_APP_set_boundary_machine_data(const BND_boundary_s* boundary, const GM_APP_machine_data_s& data) {
  auto it = boundaries().tag_of.find(boundary);
  if (it == boundaries().tag_of.end()) return false;
  BoundaryObject* b = find(it->second);
  *b->data = data;
  b->members.clear();  // the members take the boundary's data until they get their own
  return true;
}

bool GM_item_of_list_is_bnd(const RING_node_s* node) {
  const GM_item_s* item = GM_ask_item(node);
  return item ? item->type == GM_ITEM_BOUNDARY && item->object != 0 : CAMGEOM_ask_item_tag(node) != 0;
}

// ---- items of boundary lists ----------------------------------------------------------------

namespace {

// The header record of boundary lists: it tells them from other rings.
const char kBoundaryListMark = 0;

// A boundary list as GM_create_list makes it: the ring and the home of its
// items (each item's node and record side by side, in blocks of the list),
// one block of the pool. Made one after the other as the boundaries are
// added, the items lie in list order instead of each node in a block of the
// pool between the boundaries' members and index entries. A caller may
// still read the record of an item taken out of the list.
using BoundaryItemHome = host::cam::KeptRecordCells<GM_item_s>;
using BoundaryList = host::cam::RingWithCells<BoundaryItemHome>;

RING_node_s* insert_item(RING_header_s* list, RING_node_s* after, const GM_item_s& record) {
  if (!list) return nullptr;
  RING_node_s* node = RING_insert_before(list, after ? after->next : list->first, GM_ITEM_KIND, nullptr);
  // A list of another kind given a boundary item keeps the record with the core.
  GM_item_s* item = GM_is_boundary_list(list) ? BoundaryItemHome::record_of(node)
                                              : &boundaries().items.emplace_back();
  *item = record;
  node->app_data = item;
  return node;
}

}  // namespace

RING_header_s* GM_create_list(CMEM_pool_s* pool, int kind) {
  if (kind < 0 || kind > GM_LIST_TYPE_6) return nullptr;
  if (!pool) return RING_create_in_pool_private(pool, __FILE__, __LINE__);  // raises: no pool
  RING_header_s* list = HOST_POOL_NEW(BoundaryList, pool);
  if (list) {
    list->pool = pool;
    list->list_type = kind;
    list->record = const_cast<char*>(&kBoundaryListMark);
  }
  return list;
}

bool GM_is_boundary_list(const RING_header_s* list) { return list && list->record == &kBoundaryListMark; }

GM_item_s* GM_ask_item(const RING_node_s* node) {
  return node && node->app_kind == GM_ITEM_KIND ? static_cast<GM_item_s*>(node->app_data) : nullptr;
}

BND_boundary_s* GM_ask_item_boundary(const RING_node_s* node) {
  const GM_item_s* item = GM_ask_item(node);
  return item && item->type == GM_ITEM_BOUNDARY ? BND_ask_boundary_of_ring(item->sub_ring) : nullptr;
}

void GM_ask_item_ahead(const RING_node_s* node) {
  const GM_item_s* item = GM_ask_item(node);
  if (!item || !item->sub_ring) return;
  // The ring's header and the boundary after it are one block's first two lines.
  const auto* ring = reinterpret_cast<const char*>(item->sub_ring);
  host::ask_line_ahead(ring);
  host::ask_line_ahead(ring + 64);
}

RING_node_s* GM_add_body_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t body) {
  return body ? insert_item(list, after, {body, GM_ITEM_BODY, nullptr, 0}) : nullptr;
}

RING_node_s* GM_add_note_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t note) {
  return note ? insert_item(list, after, {note, GM_ITEM_NOTE, nullptr, 0}) : nullptr;
}

RING_node_s* GM_add_bnd_to_list(RING_header_s* list, RING_node_s* after, BND_boundary_s* boundary) {
  if (!list || !boundary) return nullptr;
  GM_APP_machine_data_s data;
  GM_APP_init_machine_data(&data, nullptr, false);
  const std::uint32_t object = adopt(boundary, data);
  return insert_item(list, after, {boundary->from_face ? boundary->face : 0, GM_ITEM_BOUNDARY, boundary->members, object});
}

RING_node_s* GM_add_face_bnd_to_list(RING_header_s* list, RING_node_s* after, std::uint32_t face, int ignore_holes,
                                     int ignore_islands, int ignore_chamfers, int material_side,
                                     GM_APP_bnd_cb_fn callback, void* client_data) {
  if (!list || !face) return nullptr;
  RING_node_s* last = nullptr;
  for (BND_boundary_s* boundary :
       BND_create_face_boundaries(face, ignore_holes, ignore_islands, ignore_chamfers, material_side)) {
    last = GM_add_bnd_to_list(list, last ? last : after, boundary);
    if (callback) callback(boundary, client_data);
  }
  return last;
}

RING_node_s* GM_add_fbnd_to_list(RING_header_s* list, RING_node_s* after, FBND_face_bnd_s* fbnd) {
  if (!list || !fbnd || !fbnd->upper || !fbnd->lower) return nullptr;
  GM_APP_machine_data_s data;
  GM_APP_init_machine_data(&data, nullptr, false);
  GM_four_axis_pair_s& pair = boundaries().pairs.emplace_back();
  pair.boundaries[0] = fbnd->upper;
  pair.boundaries[1] = fbnd->lower;
  pair.faces = fbnd->faces;
  // The core keeps both boundaries from now on; the face boundary lets go of them.
  adopt(fbnd->upper, data);
  adopt(fbnd->lower, data);
  fbnd->upper = fbnd->lower = nullptr;
  RING_header_s& ring = boundaries().pair_rings.emplace_back();
  ring.record = &pair;
  return insert_item(list, after, {0, GM_ITEM_FOUR_AXIS_PAIR, &ring, 0});
}

void GM_delete_list_boundaries(RING_header_s* list) {
  for (RING_node_s* node = list ? list->first : nullptr; node; node = node->next) {
    GM_item_s* item = GM_ask_item(node);
    if (!item || item->type != GM_ITEM_BOUNDARY || item->object == 0) continue;
    if (BoundaryObject* b = find(item->object)) {
      boundaries().tag_of.erase(b->shape.get());
      boundaries().machine_data.release(b->data);
      boundaries().objects.erase(item->object);
    }
    item->object = 0;
    item->sub_ring = nullptr;
  }
}

void GM_delete_item(RING_header_s* list, RING_node_s* item) {
  if (list && item) RING_disconnect_node(list, item);
}

RING_node_s* GM_ask_previous_item(const RING_header_s* list, const RING_node_s* item) {
  if (!list || !item) return nullptr;
  return item->previous ? item->previous : list->last;
}

RING_node_s* GM_ask_next_item(const RING_header_s* list, const RING_node_s* item) {
  if (!list || !item) return nullptr;
  return item->next ? item->next : list->first;
}

int GM_ask_count_of_type_in_list(const RING_header_s* list, int type) {
  int count = 0;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (const GM_item_s* item = GM_ask_item(n); item && item->type == type) ++count;
  return count;
}

// Items named by tag, as lists read from objects and older callers give them:
// a boundary object, else a drafting note, else a body.
RING_node_s* GM_append_tag_item(RING_header_s* list, std::uint32_t tag) {
  if (BoundaryObject* b = find(tag))
    return insert_item(list, list->last,
                       {b->shape->from_face ? b->shape->face : 0, GM_ITEM_BOUNDARY, b->shape->members, tag});
  const host::geom::Entity* e = host::geom::find(tag);
  if (e && e->type == ENTITY_DRAFTING) return insert_item(list, list->last, {tag, GM_ITEM_NOTE, nullptr, 0});
  if (e && e->type == ENTITY_SOLID && e->subtype == SOLID_BODY)
    return insert_item(list, list->last, {tag, GM_ITEM_BODY, nullptr, 0});
  // Any other tag stands for a boundary the core keeps by tag alone (no shape, no data).
  return insert_item(list, list->last, {0, GM_ITEM_BOUNDARY, nullptr, tag});
}

int NCGEOM_write_bnd_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type,
                                  NCGEOM_item_filter_fn filter, NCGEOM_list_writer_fn list_writer,
                                  NCGEOM_item_writer_fn item_writer, void* context) {
  if (!object || !object->defines(type) || object->ask_att_type(type) != ZQS::PARAM_ATT_TAG_LIST) return -1;
  std::vector<ZQS::Tag> tags;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (const std::uint32_t tag = CAMGEOM_ask_item_tag(n); tag && (!filter || filter(n))) tags.push_back(tag);
  if (tags.empty())
    object->remove_own(type);
  else
    object->set_tag_list(type, tags);
  if (list_writer) list_writer(list, context);
  if (item_writer)
    for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
      if (CAMGEOM_ask_item_tag(n) && (!filter || filter(n))) item_writer(n, context);
  return static_cast<int>(tags.size());
}

void GM_APP_write_list_machine_data(const RING_header_s*, void* context) {
  const auto* c = static_cast<const NCGEOM_write_context_s*>(context);
  if (!c || !c->object) return;
  boundaries().written[{c->object->GetTag(), c->type}].clear();
}

void GM_APP_write_item_machine_data(const RING_node_s* node, void* context) {
  const auto* c = static_cast<const NCGEOM_write_context_s*>(context);
  const std::uint32_t tag = CAMGEOM_ask_item_tag(node);
  BoundaryObject* b = find(tag);
  if (!c || !c->object || !b) return;
  // The boundary's record and one per member, each with the custom data the
  // core holds on the boundary ring and on the member's node folded in.
  NCGEOM_bnd_machine_data_s kept{tag, *b->data, member_data(*b)};
  const RING_header_s* ring = b->shape->members;
  GM_APP_fold_list_data(ring, &kept.data);
  std::size_t k = 0;
  for (const RING_node_s* m = ring ? ring->first : nullptr; m && k < kept.members.size(); m = m->next, ++k)
    GM_APP_fold_item_data(m, &kept.members[k]);
  boundaries().written[{c->object->GetTag(), c->type}].push_back(std::move(kept));
}

const std::vector<NCGEOM_bnd_machine_data_s>* NCGEOM_ask_bnd_machine_data(const ZQS::PARAM* object, int type) {
  if (!object) return nullptr;
  auto it = boundaries().written.find({object->GetTag(), type});
  return it == boundaries().written.end() ? nullptr : &it->second;
}
