/*
 * Stores CAM geometry as tag lists in object parameters and works on it as ring lists whose nodes
 * can carry item records, custom data and hole lists. Reads and writes meet in read_tags and
 * write_tags. What a tag list cannot hold goes into maps of the host context, keyed by object tag
 * and type, and NCGEOM_read_camgeom_list puts it back on the nodes. An item needs its record
 * before its hole list can be asked for. The remaining functions measure, sample, display and
 * select the entities behind the tags.
 */
#include "host/cam/cam_geometry.hpp"
#include "host/cam/setup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/topology.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/tag_set.hpp"
#include "host/geom/xform.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "record_blocks.hpp"
#include "ring_cells.hpp"

namespace {

// Operations flagged host side, by tag.
struct GeometryFlags {
  std::set<std::uint32_t> user_defined_tool;
  std::set<std::uint32_t> not_editable;
  // Holds positive widths only; an operation with no entry answers 0.0.
  std::map<std::uint32_t, double> max_cut_width;
  // The custom data of geometry items an object keeps, by (object, type) and item tag.
  std::map<std::pair<std::uint32_t, int>, std::map<std::uint32_t, CUTAPP_data_s>> custom_data;
  // The statuses of the loops in the hole lists of face items, likewise:
  // each loop's first edge and status.
  std::map<std::pair<std::uint32_t, int>, std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, int>>>>
      loop_statuses;
};

// The maps live in a slot of the host context, not in a static of this file, so they belong to
// that context.
GeometryFlags& flags() { return host::context().slot<GeometryFlags>(); }

void set_flag(std::set<std::uint32_t>& set, const ZQS::PARAM* object, bool on) {
  if (!object) return;
  if (on)
    set.insert(object->GetTag());
  else
    set.erase(object->GetTag());
}

bool has_flag(const std::set<std::uint32_t>& set, const ZQS::PARAM* object) {
  return object && set.count(object->GetTag()) != 0;
}

// Guards the tag list calls below. The order matters: the attribute's type is asked for only once
// the object is known to define the index.
bool is_geometry_list(const ZQS::PARAM* object, int index) {
  return object && object->defines(index) && object->ask_att_type(index) == ZQS::PARAM_ATT_TAG_LIST;
}

}  // namespace

bool NCGEOM_is_inherited_geom_type(const ZQS::PARAM* object, int type) {
  if (!is_geometry_list(object, type)) return false;
  // Both tests are needed: an attribute may be in the inherited state and still have no source to
  // inherit from.
  return object->ask_state(type) == ZQS::PARAM_STATE_INHERITED && object->ask_inheritance_source(type) != nullptr;
}

std::uint32_t NCGEOM_get_tag_of_geom_index(const ZQS::PARAM* object, int index) {
  // An inherited list answers 0 here, because only the object's own value counts.
  // NCGEOM_read_floor differs in that it accepts an inherited one.
  if (!is_geometry_list(object, index) || !object->has_own(index)) return 0;
  const std::vector<ZQS::Tag> tags = object->ask_tag_list(index);
  return tags.empty() ? 0 : tags.front();
}

bool PMOP_has_user_defined_tool(const ZQS::PARAM* operation) {
  // The class is tested on reading, not on setting: a flag set on an object of another class is
  // stored but answers false.
  return CAM_is_of_class(operation, CAM_CLASS_PMOP) && has_flag(flags().user_defined_tool, operation);
}
void PMOP_set_user_defined_tool(ZQS::PARAM* operation, bool on) { set_flag(flags().user_defined_tool, operation, on); }

double PMOP_ask_actual_max_cut_width(const ZQS::PARAM* operation) {
  if (!operation) return 0.0;
  const auto& widths = flags().max_cut_width;
  const auto found = widths.find(operation->GetTag());
  return found == widths.end() ? 0.0 : found->second;
}
void PMOP_set_actual_max_cut_width(ZQS::PARAM* operation, double width) {
  if (!operation) return;
  // A width of zero or less clears the entry, so asking afterwards gives 0.0 again.
  if (width > 0.0)
    flags().max_cut_width[operation->GetTag()] = width;
  else
    flags().max_cut_width.erase(operation->GetTag());
}

bool OPR_is_geometry_not_editable(const ZQS::PARAM* operation) {
  return CAM_is_of_class(operation, OPRClassId) && has_flag(flags().not_editable, operation);
}
void OPR_set_geometry_not_editable(ZQS::PARAM* operation, bool on) { set_flag(flags().not_editable, operation, on); }

// ---- Geometry lists -----------------------------------------------------------------------

namespace {

constexpr int kCamGeometryListType = 30;
// Where an item keeps the pool of its list (for what it makes later, its hole list).
constexpr int kItemPoolKey = 3119;

// Packs the tag itself into the pointer-sized data field of a node. The result is a number in
// disguise and must never be dereferenced; CAMGEOM_ask_item_tag unpacks it.
void* tag_data(std::uint32_t tag) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(tag)); }

// Appends after whatever the list already holds and returns the number of tags the object gave,
// not the length of the list.
int read_tags(const ZQS::PARAM* object, RING_header_s* list, int type) {
  if (!list) return 0;
  const std::vector<ZQS::Tag> tags = NCGEOM_ask_camgeom_tags_wo_app(object, type);
  for (ZQS::Tag tag : tags) CAMGEOM_append_item(list, tag);
  return static_cast<int>(tags.size());
}

// Replaces the object's tag list, its custom data and its loop statuses for one type together.
// Returns -1 when the type is no geometry list of the object, otherwise the number of tags kept;
// nodes without a tag are dropped.
int write_tags(ZQS::PARAM* object, const RING_header_s* list, int type) {
  if (!is_geometry_list(object, type)) return -1;
  std::vector<ZQS::Tag> tags;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (std::uint32_t tag = CAMGEOM_ask_item_tag(n)) tags.push_back(tag);
  if (tags.empty())
    object->remove_own(type);
  else
    object->set_tag_list(type, tags);
  // The items' custom data goes with the list.
  std::map<std::uint32_t, CUTAPP_data_s> kept;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (const auto* data = static_cast<const CUTAPP_data_s*>(RING_ask_node_app_data(n, CUTAPP_APP_KIND)))
    {
      // Works on a copy, so clearing the handles for storage leaves the live node's handles alone.
      CUTAPP_data_s copy = *data;
      // The pairs' handles live in the list's pool: the object keeps whether each pair is on.
      std::fill(copy.engret, copy.engret + 6, nullptr);
      kept[CAMGEOM_ask_item_tag(n)] = copy;
    }
  auto& custom = flags().custom_data;
  // The entry is replaced or erased as a whole, so data of items that have left the list does not
  // linger.
  if (kept.empty())
    custom.erase({object->GetTag(), type});
  else
    custom[{object->GetTag(), type}] = std::move(kept);
  // So do the statuses of the loops in the face items' hole lists.
  std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, int>>> loops;
  // Reads hole lists already hanging on the nodes and builds none. A loop is identified by its
  // first edge, the same key NCGEOM_read_camgeom_list matches on.
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const auto* holes = static_cast<const RING_header_s*>(RING_ask_node_app_data(n, CAMGEOM_HOLE_LOOP_KIND));
    for (const RING_node_s* h = holes ? holes->first : nullptr; h; h = h->next)
      if (const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(h))
        loops[CAMGEOM_ask_item_tag(n)].emplace_back(loop->entity, loop->status);
  }
  auto& statuses = flags().loop_statuses;
  if (loops.empty())
    statuses.erase({object->GetTag(), type});
  else
    statuses[{object->GetTag(), type}] = std::move(loops);
  return static_cast<int>(tags.size());
}

}  // namespace

namespace {

// An item in one piece: its ring node and its item record side by side, in
// blocks of its list. A list of many items then makes no allocation of its
// own per item, and a walk over the items reads them one after the other.
struct ItemCell : RING_node_s {
  // Constructed with the node, but it counts as the item's record only after record_of has handed
  // it out. Until then CAMGEOM_ask_item finds none.
  CAMGEOM_item_s cell_item;
  bool item_handed_out = false;  // the record was hung on the node
};

// The list's cells, the home of its ring's nodes. An item's record goes
// with the list, not with its node (a caller may still read the record of
// an item taken out of the list): the cell of a node that carried its
// record is not taken again; the others are.
class ItemHome final : public RING_node_home_s {
 public:
  RING_node_s* take() override { return cells_.make(); }
  void give(RING_node_s* node) override {
    // The downcast holds because the nodes given back here were made by take(), as whole cells.
    auto* cell = static_cast<ItemCell*>(node);
    if (!cell->item_handed_out) {
      cells_.release(cell);
      return;
    }
    node->~RING_node_s();  // its data entries go; the record stays where it is
  }
  // The record of a node taken from this home.
  static CAMGEOM_item_s* record_of(RING_node_s* node) {
    auto* cell = static_cast<ItemCell*>(node);
    // Set for good: from now on give() keeps the cell's memory for the list's lifetime, since a
    // caller may still hold the record.
    cell->item_handed_out = true;
    return &cell->cell_item;
  }
  // New custom data of an item (all zero), in blocks of its own: many items
  // have none (a list of tags read from an object), so it is not in the
  // cell; the items a dialog appends get theirs one after the other, side by
  // side in list order, with no pool block (header, guard, book entry) each.
  // It goes with the list, as the item records do.
  CUTAPP_data_s* make_custom_data() { return custom_.make(); }

 private:
  host::cam::RecordBlocks<ItemCell, 8> cells_;
  host::cam::RecordBlocks<CUTAPP_data_s, 8> custom_;
};

// A geometry list as CAMGEOM_create_list_in_pool makes it: the ring and the
// home of its items, one block of the pool.
using GeometryList = host::cam::RingWithCells<ItemHome>;

// Tells lists made by CAMGEOM_create_list_in_pool from rings with another home or none. Test this
// before casting list->home to ItemHome.
bool is_item_home(const RING_header_s* list) { return list->home && dynamic_cast<ItemHome*>(list->home); }

}  // namespace

// The second pool is not used. The header's pool is filled in here because item records, hole
// lists and list data are all allocated through list->pool.
RING_header_s* CAMGEOM_create_list_in_pool(CMEM_pool_s* pool, CMEM_pool_s*) {
  if (!pool) return RING_create_in_pool_private(pool, __FILE__, __LINE__);  // raises: no pool
  RING_header_s* list = HOST_POOL_NEW(GeometryList, pool);
  if (list) {
    list->pool = pool;
    list->list_type = kCamGeometryListType;
  }
  CTP_free(list);  // a topology left by an earlier list at this address is not this one's
  return list;
}

// Only the keeps-holes bit is acted on, and the bool is ignored. The parameter flags hides the
// function flags() inside this body.
void CAMGEOM_init_list_custom(RING_header_s* list, bool, int flags) {
  if (flags & CAMGEOM_LIST_KEEPS_HOLES) CAMGEOM_set_list_keeps_holes(list, true);
}

// Empties the list but does not free its header, which is pool memory. Nodes leave one by one
// through the ring, so a list with its own home gets its cells back.
void CAMGEOM_delete_list(RING_header_s* list) {
  if (!list) return;
  CTP_free(list);
  while (list->first) RING_disconnect_node(list, list->first);
}

// Appends a bare tag without an item record, so CAMGEOM_ask_item answers null for the node until
// the longer CAMGEOM_init_item gives it one. Boundary lists have their own node form and go to
// GM_append_tag_item.
RING_node_s* CAMGEOM_append_item(RING_header_s* list, std::uint32_t tag) {
  if (GM_is_boundary_list(list)) return GM_append_tag_item(list, tag);
  return list ? RING_append(list, CAMGEOM_ITEM_KIND, tag_data(tag)) : nullptr;
}

std::uint32_t CAMGEOM_ask_item_tag(const RING_node_s* node) {
  // In a boundary list the tag depends on the item: a boundary item answers its boundary object,
  // other items the entity. Nodes of neither form answer 0.
  if (const GM_item_s* item = GM_ask_item(node)) return item->type == GM_ITEM_BOUNDARY ? item->object : item->entity;
  if (!node || node->app_kind != CAMGEOM_ITEM_KIND) return 0;
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node->app_data));
}

// Appends a tag together with its item record, unlike CAMGEOM_append_item. Returns null for a null
// list, a zero tag or when no record can be had, and then the list keeps no half-made node.
RING_node_s* CAMGEOM_create_item(RING_header_s* list, std::uint32_t tag) {
  if (!list || !tag) return nullptr;
  // Must be asked before the append: a list with items but no stored type answers as geometry, so
  // afterwards the first item could no longer be recognised.
  const bool untyped = CAMGEOM_ask_list_type(list) == 0;
  RING_node_s* node = RING_append(list, CAMGEOM_ITEM_KIND, tag_data(tag));
  if (!node) return nullptr;
  CAMGEOM_item_s* item = nullptr;
  // The record comes from the node's own cell where the list has an item home, else from the
  // list's pool. A list with neither leaves item null, and the node is taken out again below.
  if (is_item_home(list))
    item = ItemHome::record_of(node);
  else if (list->pool)
    item = HOST_POOL_NEW(CAMGEOM_item_s, list->pool);
  if (!item) {
    RING_disconnect_node(list, node);
    return nullptr;
  }
  // Room for the record, the pool and the custom data (and one more) at once.
  node->app_list.entries.reserve(4);
  RING_put_node_app_data(node, CAMGEOM_ITEM_KIND, item);
  // CAMGEOM_ask_solid_hole has only the node to go by, so the pool has to travel with it.
  RING_put_node_app_data(node, kItemPoolKey, list->pool);
  // The first item of an untyped list gives it its type: features or geometry.
  if (untyped) {
    const host::geom::Entity* e = host::geom::find(tag);
    const bool feature = e && e->type == ENTITY_SOLID && e->subtype == SOLID_BODY && e->detail > 0;
    CAMGEOM_set_list_type(list, feature ? CAMGEOM_LIST_FEATURES : CAMGEOM_LIST_GEOMETRY);
  }
  return node;
}

// Fills in a record that exists and silently does nothing for a node without one. The overload
// that takes the list creates the record when needed.
void CAMGEOM_init_item(RING_node_s* node, int option, int hole_status, int material_side) {
  CAMGEOM_item_s* item = CAMGEOM_ask_item(node);
  if (!item) return;
  item->init_option = option;
  item->hole_status = hole_status;
  item->material_side = material_side;
}

// Null has two meanings here: the node is of another kind, or it is a geometry node that was
// appended as a bare tag.
CAMGEOM_item_s* CAMGEOM_ask_item(const RING_node_s* node) {
  if (!node || node->app_kind != CAMGEOM_ITEM_KIND) return nullptr;
  return static_cast<CAMGEOM_item_s*>(RING_ask_node_app_data(node, CAMGEOM_ITEM_KIND));
}

void CAMGEOM_delete_item(RING_header_s* list, RING_node_s* node) {
  // An item of a non-cutting moves clearance list leaves through the undo log.
  if (host::ncm::delete_clearance_item(list, node)) return;
  if (list && node) RING_disconnect_node(list, node);
}

// The position counts from 0 and is written only on a match. A zero tag never matches, so nodes
// without a tag are not found by it.
bool CAMGEOM_is_eid_in_list(const RING_header_s* list, std::uint32_t tag, int* position) {
  int at = 0;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next, ++at)
    if (tag && CAMGEOM_ask_item_tag(n) == tag) {
      if (position) *position = at;
      return true;
    }
  return false;
}

void CAMGEOM_highlight_item(const RING_node_s* node, bool on) {
  const tag_t tag = CAMGEOM_ask_item_tag(node);
  if (!tag) return;
  if (on)
    DISP_highlight(tag);
  else
    DISP_unhighlight(tag);
}

void CAMGEOM_highlight_list(const RING_header_s* list, bool on) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) CAMGEOM_highlight_item(n, on);
}

// Brings in the bare tags only. NCGEOM_read_camgeom_list is the variant that also restores custom
// data and loop statuses.
int NCGEOM_read_camgeom_list_wo_app(const ZQS::PARAM* object, RING_header_s* list, int type) {
  return read_tags(object, list, type);
}

std::vector<std::uint32_t> NCGEOM_ask_camgeom_tags_wo_app(const ZQS::PARAM* object, int type) {
  if (!is_geometry_list(object, type)) return {};
  return object->ask_tag_list(type);
}

// Finds whose list applies: the object itself if its list has tags, else the nearest group above
// it in the geometry view with a non-empty list of its own. Null means nobody has one.
ZQS::PARAM* NCGEOM_ask_geometry_holder(const ZQS::PARAM* object, int type) {
  if (!object) return nullptr;
  if (is_geometry_list(object, type) && !object->ask_tag_list(type).empty()) return const_cast<ZQS::PARAM*>(object);
  for (ZQS::PARAM* group = CAM_ask_parent_in_view(object, CAM_VIEW_GEOMETRY); group;
       group = CAM_ask_parent_in_view(group, CAM_VIEW_GEOMETRY))
    if (is_geometry_list(group, type) && group->has_own(type) && !group->ask_tag_list(type).empty()) return group;
  return nullptr;
}

int NCGEOM_read_geometry_of_groups(const ZQS::PARAM* object, RING_header_s* list, int type) {
  const ZQS::PARAM* holder = NCGEOM_ask_geometry_holder(object, type);
  return holder ? read_tags(holder, list, type) : 0;
}

int NCGEOM_write_camgeom_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type) {
  return write_tags(object, list, type);
}

void NCGEOM_delete_geom_of_type(ZQS::PARAM* object, int type) {
  if (is_geometry_list(object, type)) object->remove_own(type);
}

bool GM_list_has_items(const RING_header_s* list) { return list && RING_count(list) > 0; }

// Boundary and note lists share the storage of the other geometry lists; the type number alone
// keeps them apart.
int NCGEOM_read_all_bnds_of_type(const ZQS::PARAM* object, RING_header_s* list, int type) {
  return read_tags(object, list, type);
}

int NCGEOM_write_bnd_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type) {
  return write_tags(object, list, type);
}

int NCGEOM_ask_count_bnds_of_type(const ZQS::PARAM* object, int type) {
  // Counts inherited tags too, since it does not ask whether the list is the object's own.
  return is_geometry_list(object, type) ? static_cast<int>(object->ask_tag_list(type).size()) : 0;
}

namespace {
constexpr int kFloorType = 3007;
}

// The floor is kept as a tag list of which only the first tag is read. An inherited floor counts,
// and 0 means none.
std::uint32_t NCGEOM_read_floor(const ZQS::PARAM* object) {
  if (!is_geometry_list(object, kFloorType)) return 0;
  const std::vector<ZQS::Tag> tags = object->ask_tag_list(kFloorType);
  return tags.empty() ? 0 : tags.front();
}

void NCGEOM_write_floor(ZQS::PARAM* object, std::uint32_t plane) {
  if (!is_geometry_list(object, kFloorType)) return;
  // Plane 0 removes the object's own floor rather than storing a zero tag, so an inherited floor
  // can show through again.
  if (plane == 0)
    object->remove_own(kFloorType);
  else
    object->set_tag_list(kFloorType, {plane});
}

std::uint32_t CAM_GEOMETRY_TYPE_create_plane_from_xform(std::uint32_t xform) {
  const host::geom::Entity* e = host::geom::find(xform);
  // Only a transform entity has the point and vector wanted here as origin and normal; any other
  // tag gives 0.
  if (!e || e->type != ENTITY_XFORM) return 0;
  return host::geom::create_plane(e->point, e->vector);
}

std::uint32_t CAM_GEOMETRY_TYPE_create_plane() {
  double origin[3], matrix[9];
  WCS_ask_origin(origin);
  WCS_ask_matrix(matrix);
  // Elements 6 to 8 of the matrix are its third axis, so the plane passes through the WCS origin
  // with the WCS Z axis as its normal.
  return host::geom::create_plane(host::geom::Vec3::from(origin), host::geom::Vec3::from(matrix + 6));
}

std::uint32_t CAM_GEOMETRY_TYPE_create_plane_from_point_and_direction(const double point[3], const double direction[3]) {
  const host::geom::Vec3 normal = host::geom::Vec3::from(direction);
  // A direction no longer than the number tolerance defines no normal, so the answer is 0 and no
  // plane is created.
  if (host::geom::length(normal) <= EQ_ask_number_tolerance()) return 0;
  return host::geom::create_plane(host::geom::Vec3::from(point), normal);
}

namespace {
struct AutoBlockPrefs {
  // In the order XC plus, XC minus, YC plus, YC minus, ZC plus, ZC minus, as the functions below
  // index it.
  double offsets[6] = {0, 0, 0, 0, 0, 0};
  double part_offset = 0;
};
// One set of values for the whole process, unlike the flags above, which belong to the host
// context.
AutoBlockPrefs& auto_block_prefs() {
  static AutoBlockPrefs prefs;
  return prefs;
}
}  // namespace

double CP_ask_visualize_auto_block_xc_plus_offset() { return auto_block_prefs().offsets[0]; }
double CP_ask_visualize_auto_block_xc_minus_offset() { return auto_block_prefs().offsets[1]; }
double CP_ask_visualize_auto_block_yc_plus_offset() { return auto_block_prefs().offsets[2]; }
double CP_ask_visualize_auto_block_yc_minus_offset() { return auto_block_prefs().offsets[3]; }
double CP_ask_visualize_auto_block_zc_plus_offset() { return auto_block_prefs().offsets[4]; }
double CP_ask_visualize_auto_block_zc_minus_offset() { return auto_block_prefs().offsets[5]; }
double CP_ask_visualize_part_offset() { return auto_block_prefs().part_offset; }

// Copies six offsets, so the caller's array must have that many. There is no partial update.
void CP_set_visualize_auto_block(const double offsets[6], double part_offset) {
  for (int k = 0; k < 6; ++k) auto_block_prefs().offsets[k] = offsets[k];
  auto_block_prefs().part_offset = part_offset;
}

namespace {
constexpr int kAutoBlockColour = 186;

// Display calls are logged here in call order, and host::geometry_shown gives out this same
// vector. Later calls append to it, so references to its elements do not stay valid.
std::vector<host::GeometryShown>& shown() {
  static std::vector<host::GeometryShown> records;
  return records;
}
void record(const char* call, int objects, int colour, int mode) { shown().push_back({call, objects, colour, mode}); }
}  // namespace

namespace {
// A boundary item drawn as its outline: the first member's start, then every member's end.
void draw_boundary(std::uint32_t key, const BND_boundary_s* b, int colour) {
  if (!b || !b->members || !b->members->first) return;
  std::vector<host::geom::Vec3> points;
  points.reserve(static_cast<std::size_t>(RING_count(b->members)) + 1);
  const auto* first = static_cast<const BND_member_s*>(b->members->first->app_data);
  points.push_back(host::geom::Vec3::from(first->start));
  for (const RING_node_s* m = b->members->first; m; m = m->next)
    points.push_back(host::geom::Vec3::from(static_cast<const BND_member_s*>(m->app_data)->end));
  DISP_show_outline(key, colour, b->type == 0, std::move(points));  // handed over, not copied
}

// A boundary item shows its boundary; a four-axis pair both of its boundaries.
void draw_item(const RING_node_s* node, int colour) {
  const GM_item_s* item = GM_ask_item(node);
  if (!item) return;
  // Each boundary of a pair is drawn under its own tag. Sharing the item's key would leave the two
  // outlines with nothing to tell them apart.
  if (item->type == GM_ITEM_FOUR_AXIS_PAIR && item->sub_ring && item->sub_ring->record) {
    for (const BND_boundary_s* b : static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record)->boundaries)
      draw_boundary(GM_ask_boundary_tag(b), b, colour);
    return;
  }
  draw_boundary(item->object, GM_ask_item_boundary(node), colour);
}
}  // namespace

void GM_display_list(const RING_header_s* list, int colour, int mode) {
  // Logged even for a null or empty list, with a count of 0, so the log shows that the call was
  // made.
  record("GM_display_list", list ? RING_count(list) : 0, colour, mode);
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) draw_item(n, colour);
}
void GM_display_item(const RING_node_s* item, int colour, int mode) {
  record("GM_display_item", item ? 1 : 0, colour, mode);
  draw_item(item, colour);
}
// Logs the call and draws nothing; so do the floor, auto block and colour change functions below.
void GM_display_all_draft_note_items(const RING_header_s* list, int colour, int mode) {
  record("GM_display_all_draft_note_items", list ? RING_count(list) : 0, colour, mode);
}
void NCGEOM_display_floor(const ZQS::PARAM* object, int mode) {
  record("NCGEOM_display_floor", NCGEOM_read_floor(object) != 0 ? 1 : 0, 0, mode);
}
void NCGEOM_display_auto_block(const ZQS::PARAM* object, int colour) {
  record("NCGEOM_display_auto_block", object ? 1 : 0, colour, 0);
}
// This function and CAMGEOM_change_item_color take mode before colour, the reverse of
// GM_display_list. Swapped arguments would compile unnoticed, as both are int.
void CAMGEOM_change_list_color(const RING_header_s* list, int mode, int colour) {
  record("CAMGEOM_change_list_color", list ? RING_count(list) : 0, colour, mode);
}
void CAMGEOM_change_item_color(const RING_node_s* node, int mode, int colour) {
  record("CAMGEOM_change_item_color", node ? 1 : 0, colour, mode);
}
int CP_ask_visualize_auto_block_color() { return kAutoBlockColour; }

const std::vector<host::GeometryShown>& host::geometry_shown() { return shown(); }

void NCGEOM_debug_info_geom(const ZQS::PARAM* object) {
  if (!object) return;
  static const int kTypes[] = {856, 857, 3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3010, 3017, 3030};
  host::context().appendLog("geometry of " + object->name());
  for (int type : kTypes) {
    if (!is_geometry_list(object, type)) continue;
    const std::size_t count = object->ask_tag_list(type).size();
    // An own list is marked even when empty, an inherited one only when it has tags. Two own tags
    // of type 3000 log as "type 3000: 2 own".
    host::context().appendLog("  type " + std::to_string(type) + ": " + std::to_string(count) +
                              (object->has_own(type) ? " own" : count ? " inherited" : ""));
  }
}

int NCGEOM_read_note_list_of_type(const ZQS::PARAM* object, RING_header_s* list, int type) {
  return read_tags(object, list, type);
}

int NCGEOM_write_note_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type) {
  return write_tags(object, list, type);
}

namespace {

using host::geom::Frame;
using host::geom::Vec3;

// Points enough to bound an entity of that type and subtype: a face sampled
// over its parameter box, a curve along its parameter range. The kind comes
// from the caller, so that a point's record is read only where its point is.
void sample_entity(const host::geom::Entity& e, int type, int subtype, std::vector<Vec3>& points) {
  // Sixteen steps give 17 points on a curve and 17 x 17 = 289 on a face. A line needs just its two
  // ends. Bounds taken from curved shapes are therefore approximate, as an extreme may lie between
  // two samples.
  constexpr int kSteps = 16;
  if (type == ENTITY_SOLID && subtype == SOLID_FACE) {
    const auto& s = e.surface;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j)
        points.push_back(s.evaluate(s.u0 + (s.u1 - s.u0) * i / kSteps, s.v0 + (s.v1 - s.v0) * j / kSteps).point);
    return;
  }
  if (type == ENTITY_LINE || type == ENTITY_ARC || (type == ENTITY_SOLID && subtype == SOLID_EDGE)) {
    const auto& c = e.curve;
    const int steps = c.kind == host::geom::Curve::Kind::Line ? 1 : kSteps;
    for (int i = 0; i <= steps; ++i) points.push_back(c.evaluate(c.t0 + (c.t1 - c.t0) * i / steps).point);
    return;
  }
  if (type == ENTITY_POINT) points.push_back(e.point);
}

void sample_entity(const host::geom::Entity& e, std::vector<Vec3>& points) {
  sample_entity(e, e.type, e.subtype, points);
}

}  // namespace

// Builds the hole list of a face item on first use and hangs it on the node, so later calls return
// the same list with the statuses set on it. Null means the node has no item record.
RING_header_s* CAMGEOM_ask_solid_hole(RING_node_s* face_item) {
  CAMGEOM_item_s* item = CAMGEOM_ask_item(face_item);
  if (!item) return nullptr;
  auto* holes = static_cast<RING_header_s*>(RING_ask_node_app_data(face_item, CAMGEOM_HOLE_LOOP_KIND));
  if (holes) return holes;
  CMEM_pool_s* pool = static_cast<CMEM_pool_s*>(RING_ask_node_app_data(face_item, kItemPoolKey));
  holes = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  holes->record = face_item;
  const host::geom::Entity* face = host::geom::find(CAMGEOM_ask_item_tag(face_item));
  if (face && face->type == ENTITY_SOLID && face->subtype == SOLID_FACE)
    for (std::size_t i = 1; i < face->loops.size(); ++i) {
      if (face->loops[i].empty()) continue;
      auto* loop = HOST_POOL_NEW(CAMGEOM_hole_loop_s, pool);
      // The loop's first edge stands for the whole loop, both in status queries and in what
      // write_tags stores.
      loop->entity = face->loops[i].front();
      loop->face_item = face_item;
      RING_append(holes, CAMGEOM_HOLE_LOOP_KIND, loop);
    }
  // Done for items that are not faces as well: they keep an empty list, and the next call finds it
  // instead of building another.
  RING_put_node_app_data(face_item, CAMGEOM_HOLE_LOOP_KIND, holes);
  return holes;
}

CAMGEOM_hole_loop_s* CAMGEOM_ask_hole_loop(const RING_node_s* loop_node) {
  if (!loop_node || loop_node->app_kind != CAMGEOM_HOLE_LOOP_KIND) return nullptr;
  return static_cast<CAMGEOM_hole_loop_s*>(loop_node->app_data);
}

// Matches a loop's first edge only. Another edge of the same loop gives -1, just like an edge that
// is in no hole.
int CAMGEOM_ask_solid_hole_status(const RING_header_s* hole_list, std::uint32_t edge) {
  for (const RING_node_s* n = hole_list ? hole_list->first : nullptr; n; n = n->next)
    if (const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(n); loop && loop->entity == edge) return loop->status;
  return -1;
}

void CAMGEOM_display_entity(std::uint32_t entity, int colour, int mode) {
  if (!entity) return;
  record("CAMGEOM_display_entity", 1, colour, mode);
  // Any other mode is logged without a change on the display.
  if (mode == 2) DISP_highlight(entity);
}

int CAMGEOM_find_list_maxmin_z(const RING_header_s* list, const double origin[3], const double orientation[9],
                               int /*option*/, bool /*flag*/, double* max_z, double* min_z) {
  const double z[3] = {0, 0, 1};
  double high = 0.0, low = 0.0;
  // Height is a single direction: the third axis of the orientation, or plain Z when none is
  // given. With nothing to measure the answer is 1 and both heights are 0.
  const int answer = CAMGEOM_find_list_extents(list, origin, 1, orientation ? orientation + 6 : z, &high, &low);
  if (max_z) *max_z = high;
  if (min_z) *min_z = low;
  return answer;
}

namespace {

// The extents of the entities whose tags `for_each_tag` gives, in one pass
// (see CAMGEOM_find_list_extents). It calls its argument with each tag and
// asks the part reader ahead for the tags a few places on.
template <class ForEachTag>
int find_extents(ForEachTag for_each_tag, const double origin[3], int count, const double* directions, double* max,
                 double* min) {
  const Vec3 base = origin ? Vec3::from(origin) : Vec3{};
  // Callers get zeros when nothing can be measured. These are not starting values for the
  // comparison, which the measured flag takes care of.
  std::fill(max, max + count, 0.0);
  std::fill(min, min + count, 0.0);
  // Each object's points are measured as they are sampled, in one short
  // buffer: the list is read once, whatever the number of directions.
  std::vector<Vec3> points;
  bool measured = false;
  auto measure_point = [&](const Vec3& p) {
    const Vec3 from_base = p - base;
    for (int k = 0; k < count; ++k) {
      const double h = host::geom::dot(from_base, Vec3::from(directions + 3 * k));
      // The first point sets both ends. Comparing with the initial zeros instead would turn
      // heights 5 and 9 into a range of 0 to 9 rather than 5 to 9.
      if (!measured || h > max[k]) max[k] = h;
      if (!measured || h < min[k]) min[k] = h;
    }
    // Raised after the loop over the directions, not inside it, so that the first point seeds each
    // direction and not just the first.
    measured = measured || count > 0;
  };
  auto measure = [&](const host::geom::FoundEntity& found) {
    // A point is its own sample: no buffer to fill and read back.
    if (found.type == ENTITY_POINT) return measure_point(found.entity->point);
    points.clear();
    sample_entity(*found.entity, found.type, found.subtype, points);
    for (const Vec3& p : points) measure_point(p);
  };
  // The part is found once for the walk.
  const host::geom::PartReader part;
  for_each_tag(part, [&](tag_t tag) {
    const host::geom::FoundEntity found = part.find(tag);
    // A tag whose entity no longer exists is skipped and does not make the whole measurement fail.
    if (!found.entity) return;
    if (found.type == ENTITY_SOLID && found.subtype == SOLID_BODY) {
      for (tag_t face : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) measure(part.find(face));
    } else {
      measure(found);
    }
  });
  return measured ? 0 : 1;
}

// The entities of a list lie in no order of the part's: the walks ask for
// those of the items this many places on while they measure the current one.
constexpr std::size_t kItemsAhead = 8;

}  // namespace

int CAMGEOM_find_list_extents(const RING_header_s* list, const double origin[3], int count, const double* directions,
                              double* max, double* min) {
  auto for_each_tag = [list](const host::geom::PartReader& part, auto visit) {
    // Both callbacks turn nodes into tags, so find_extents needs to know nothing about rings and
    // also serves the plain vector below.
    RING_walk_asking_ahead(
        list, kItemsAhead, [&part](const RING_node_s* n) { part.ask_ahead(CAMGEOM_ask_item_tag(n)); },
        [&visit](const RING_node_s* n) { visit(CAMGEOM_ask_item_tag(n)); });
  };
  return find_extents(for_each_tag, origin, count, directions, max, min);
}

int CAMGEOM_find_tags_extents(const std::vector<std::uint32_t>& tags, const double origin[3], int count,
                              const double* directions, double* max, double* min) {
  auto for_each_tag = [&tags](const host::geom::PartReader& part, auto visit) {
    for (std::size_t i = 0; i < tags.size(); ++i) {
      // The bound keeps the look-ahead inside the vector. With ten tags, steps 0 and 1 ask for
      // tags 8 and 9, and the later steps ask for nothing.
      if (i + kItemsAhead < tags.size()) part.ask_ahead(tags[i + kItemsAhead]);
      visit(tags[i]);
    }
  };
  return find_extents(for_each_tag, origin, count, directions, max, min);
}

// Projects sample points on three axes and takes the middle and half the spread along each.
// Returns 1 when there are no points, with all half sizes 0.
int CAMGEOM_calc_non_aligned_box(const RING_node_s* node, int /*option*/, double centre[3], double axes[9],
                                 double half_sizes[3]) {
  Frame frame;
  std::vector<Vec3> points;
  const host::geom::Entity* entity = host::geom::find(CAMGEOM_ask_item_tag(node));
  if (entity && entity->type == ENTITY_SOLID && entity->subtype == SOLID_BODY) {
    for (tag_t face : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE))
      sample_entity(*host::geom::find(face), points);
  } else if (entity) {
    // A face is boxed along the axes of its own surface; other entities keep the default frame.
    if (entity->type == ENTITY_SOLID && entity->subtype == SOLID_FACE) frame = entity->surface.axes;
    sample_entity(*entity, points);
  }
  const Vec3 axis[3] = {frame.x, frame.y, frame.z};
  Vec3 mid;
  for (int i = 0; i < 3; ++i) {
    axis[i].to(axes + 3 * i);
    double lo = 0.0, hi = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double d = host::geom::dot(points[k], axis[i]);
      if (k == 0 || d < lo) lo = d;
      if (k == 0 || d > hi) hi = d;
    }
    half_sizes[i] = (hi - lo) / 2;
    // The centre is put together from its coordinate along each axis: a span from 2 to 6 gives
    // half size 2 and adds 4 times the axis. This relies on the axes being perpendicular unit
    // vectors.
    mid = mid + axis[i] * ((hi + lo) / 2);
  }
  mid.to(centre);
  return points.empty() ? 1 : 0;
}

bool CAMGEOM_eval_surf(std::uint32_t face, double s, double t, double point[3], double normal[3]) {
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE) return false;
  // Takes the remapped parameters, which callers here give from 0 to 1 across the face.
  // sample_entity calls evaluate with the surface's own u and v instead.
  const host::geom::SurfacePoint p = e->surface.evaluateRemapped(s, t);
  if (point) p.point.to(point);
  // The normal is the cross product of the two surface derivatives, so its direction follows the
  // parametrisation.
  if (normal) host::geom::unitise(host::geom::cross(p.du, p.dv), 1e-12).to(normal);
  return true;
}

// The parameter is the curve's own, not a fraction, and is not checked against the range. Ask for
// the range to scale it: t0 is the start and t1 the end. Each output may be null.
bool CAMGEOM_eval_curve(std::uint32_t curve, double parameter, double point[3], double tangent[3],
                        double range[2]) {
  const host::geom::Entity* e = host::geom::find(curve);
  const bool is_curve = e && (e->type == ENTITY_LINE || e->type == ENTITY_ARC ||
                              (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE));
  if (!is_curve) return false;
  const host::geom::CurvePoint p = e->curve.evaluate(parameter);
  if (point) p.point.to(point);
  if (tangent) p.tangent.to(tangent);
  if (range) {
    range[0] = e->curve.t0;
    range[1] = e->curve.t1;
  }
  return true;
}

std::vector<std::uint32_t> CAMGEOM_ask_edges(std::uint32_t face) {
  std::vector<std::uint32_t> edges;
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE) return edges;
  // Loops are joined in order, outer loop and holes alike, so the result no longer shows where one
  // ends and the next begins.
  for (const std::vector<tag_t>& loop : e->loops) edges.insert(edges.end(), loop.begin(), loop.end());
  return edges;
}

// ---- Custom data, time stamps and the body gouge check of geometry lists ----------------------

namespace {

// List application data: the time stamp and the body gouge check (3120, 3121).
constexpr int kTimeStampKey = 3120;
constexpr int kBodyGougeKey = 3121;
struct ListStamp {
  long stamp = 0;
};
struct ListBodyGouge {
  int on = 0;
  int action = 0;
};

struct CamGeometryStamps {
  long last = 0;
};
// One counter serves all lists of the context, so a later stamp is larger whichever list it was
// given to.
long& stamp_counter() { return host::context().slot<CamGeometryStamps>().last; }

// Finds the list's record under a key, or creates it in the list's pool. Null means the list is
// null or has no pool. The cast is unchecked, so a key must always be used with the same T.
template <typename T>
T* list_record(RING_header_s* list, int key) {
  if (!list || !list->pool) return nullptr;
  auto* record = static_cast<T*>(APP_DATA__ask_app_data(&list->app_list, key));
  if (!record) {
    record = HOST_POOL_NEW(T, list->pool);
    APP_DATA__set_app_data(&list->app_list, key, record);
  }
  return record;
}

}  // namespace

bool CAMGEOM_init_item(RING_header_s* list, RING_node_s* node, std::uint32_t tag, double, int hole_status,
                       int material_side) {
  // The tag must be the one the node carries, which catches a node and a tag that do not belong
  // together.
  if (!list || !node || !list->pool || CAMGEOM_ask_item_tag(node) != tag) return false;
  int type = 0, subtype = 0;
  // The kind alone: the entity's record is not read.
  if (!host::geom::find_kind(tag, &type, &subtype)) return false;  // nothing to set up for an object that is gone
  CAMGEOM_item_s* item = CAMGEOM_ask_item(node);
  // Nodes appended as bare tags arrive here without a record. They get one with the pool beside
  // it, as CAMGEOM_create_item would have given them, so their hole list can be built later.
  if (!item) {
    item = HOST_POOL_NEW(CAMGEOM_item_s, list->pool);
    RING_put_node_app_data(node, CAMGEOM_ITEM_KIND, item);
    RING_put_node_app_data(node, kItemPoolKey, list->pool);
  }
  item->kind = type;
  item->hole_status = hole_status;
  item->material_side = material_side;
  return true;
}

// Gives an item its custom data, or overwrites the values of data it already has. An existing
// record keeps its address, so pointers to it stay good. Null means a missing argument, a list
// without a pool or a tag that is not the node's.
CUTAPP_data_s* CAMGEOM_init_item_cutapp(RING_header_s* list, RING_node_s* item, int flag, std::uint32_t tag,
                                        const CUTAPP_data_s& values) {
  if (!list || !item || !list->pool || CAMGEOM_ask_item_tag(item) != tag) return nullptr;
  auto* record = CAMGEOM_ask_item_cutapp(item);
  if (!record) {
    record = is_item_home(list) ? static_cast<ItemHome*>(list->home)->make_custom_data()
                                : CUTAPP_create_data_pool(list->pool);
    RING_put_node_app_data(item, CUTAPP_APP_KIND, record);
  }
  // The engage/retract pairs are the record's own: setting the values keeps them.
  unsigned char engret_on[3];
  // Saved because the assignment below overwrites the entire record, and values read from an
  // object come with null handles.
  HAND_s* engret[6];
  std::copy(record->engret_on, record->engret_on + 3, engret_on);
  std::copy(record->engret, record->engret + 6, engret);
  *record = values;
  // Set after the assignment, which would otherwise leave the flag that came with the values.
  record->init_flag = flag;
  std::copy(engret_on, engret_on + 3, record->engret_on);
  std::copy(engret, engret + 6, record->engret);
  return record;
}

CUTAPP_data_s* CAMGEOM_ask_item_cutapp(const RING_node_s* item) {
  return item ? static_cast<CUTAPP_data_s*>(RING_ask_node_app_data(item, CUTAPP_APP_KIND)) : nullptr;
}

void CAMGEOM_set_item_drive_range(RING_header_s* list, RING_node_s* item, const double range[4]) {
  if (!list || !item || !list->pool || !range) return;
  auto* kept = static_cast<double*>(RING_ask_node_app_data(item, CAMGEOM_DRIVE_RANGE_KIND));
  // The array is allocated once per item. A second call writes into the same four doubles, and a
  // pointer taken earlier sees the new range.
  if (!kept) {
    kept = HOST_POOL_NEW_ARRAY(double, list->pool, 4);
    RING_put_node_app_data(item, CAMGEOM_DRIVE_RANGE_KIND, kept);
  }
  std::copy(range, range + 4, kept);
}

void CAMGEOM_new_list_time_stamp(RING_header_s* list) {
  // Counts up before storing, so the first stamp is 1 and 0 is left to mean a list that was never
  // stamped.
  if (auto* stamp = list_record<ListStamp>(list, kTimeStampKey)) stamp->stamp = ++stamp_counter();
}

long CAMGEOM_ask_list_time_stamp(const RING_header_s* list) {
  const auto* stamp =
      list ? static_cast<const ListStamp*>(APP_DATA__ask_app_data(&list->app_list, kTimeStampKey)) : nullptr;
  return stamp ? stamp->stamp : 0;
}

void CAMGEOM_set_list_body_gck(RING_header_s* list, int on, int action) {
  if (auto* gck = list_record<ListBodyGouge>(list, kBodyGougeKey)) {
    gck->on = on;
    gck->action = action;
  }
}

// A list without a record answers 0 for both, the same as a check that is switched off. Asking
// creates no record.
void CAMGEOM_ask_list_body_gck(const RING_header_s* list, int* on, int* action) {
  const auto* gck =
      list ? static_cast<const ListBodyGouge*>(APP_DATA__ask_app_data(&list->app_list, kBodyGougeKey)) : nullptr;
  if (on) *on = gck ? gck->on : 0;
  if (action) *action = gck ? gck->action : 0;
}

namespace {
// List application data: whether the list keeps hole lists for its face items.
constexpr int kKeepsHolesKey = 3122;
struct ListKeepsHoles {
  unsigned char on = 0;
};
}  // namespace

namespace {
// List application data: the list's type (unset for a list read from an object).
constexpr int kListTypeKey = 3123;
struct ListType {
  int type = 0;
};
}  // namespace

void CAMGEOM_set_list_type(RING_header_s* list, int type) {
  if (auto* kept = list_record<ListType>(list, kListTypeKey)) kept->type = type;
}

// A stored type wins. Without one, a list with items answers as geometry and an empty list 0,
// which CAMGEOM_create_item takes as its cue to set the type.
int CAMGEOM_ask_list_type(const RING_header_s* list) {
  if (!list) return 0;
  if (const auto* kept = static_cast<const ListType*>(APP_DATA__ask_app_data(&list->app_list, kListTypeKey)))
    return kept->type;
  return list->first ? CAMGEOM_LIST_GEOMETRY : 0;
}

// Set this before reading a list from an object: NCGEOM_read_camgeom_list restores loop statuses
// only where it is already on.
void CAMGEOM_set_list_keeps_holes(RING_header_s* list, bool on) {
  if (auto* keeps = list_record<ListKeepsHoles>(list, kKeepsHolesKey)) keeps->on = on ? 1 : 0;
}

bool CAMGEOM_ask_list_keeps_holes(const RING_header_s* list) {
  const auto* keeps =
      list ? static_cast<const ListKeepsHoles*>(APP_DATA__ask_app_data(&list->app_list, kKeepsHolesKey)) : nullptr;
  return keeps && keeps->on;
}

int NCGEOM_read_camgeom_list(const ZQS::PARAM* object, RING_header_s* list, int type) {
  // The read appends, so the old last node is remembered and only the nodes after it are filled
  // in. Items that were in the list before stay as they are.
  RING_node_s* before = list ? list->last : nullptr;
  const int count = read_tags(object, list, type);
  const auto& kept_loops = flags().loop_statuses;
  // A count above zero proves that the object is not null, so its tag is asked for in that case
  // only.
  const auto loops = count > 0 ? kept_loops.find({object->GetTag(), type}) : kept_loops.end();
  for (RING_node_s* n = before ? before->next : list ? list->first : nullptr; n; n = n->next) {
    const std::uint32_t tag = CAMGEOM_ask_item_tag(n);
    const CUTAPP_data_s* data = NCGEOM_ask_item_custom_data(object, type, tag);
    const auto* statuses =
        loops != kept_loops.end() && loops->second.count(tag) ? &loops->second.at(tag) : nullptr;
    // Items with nothing stored remain bare tags, which keeps the reading of long plain lists
    // cheap.
    if (!data && !statuses) continue;
    // Comes first because CAMGEOM_ask_solid_hole answers null without an item record. If the
    // entity is gone the node stays in the list as a bare tag.
    if (!CAMGEOM_init_item(list, n, tag, 0.0, data ? data->hole_status : 0, data ? data->material_side : 0)) continue;
    if (data) CAMGEOM_init_item_cutapp(list, n, 0, tag, *data);
    if (!statuses || !CAMGEOM_ask_list_keeps_holes(list)) continue;
    RING_header_s* holes = CAMGEOM_ask_solid_hole(n);
    // Stored statuses are matched by first edge, not by position. Loops without a stored status
    // keep the one they have, and stored ones without a matching loop are passed over.
    for (RING_node_s* h = holes ? holes->first : nullptr; h; h = h->next)
      if (CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(h))
        for (const auto& [entity, status] : *statuses)
          if (entity == loop->entity) loop->status = status;
  }
  return count;
}

// Answers from the stored statuses alone, without building a ring or a hole list. Status 1 marks
// an ignored loop, and each is given by its first edge.
std::vector<std::uint32_t> NCGEOM_ask_item_ignored_loops(const ZQS::PARAM* object, int type, std::uint32_t tag) {
  std::vector<std::uint32_t> ignored;
  if (!object) return ignored;
  const auto& kept = flags().loop_statuses;
  const auto list = kept.find({object->GetTag(), type});
  if (list == kept.end()) return ignored;
  const auto item = list->second.find(tag);
  if (item == list->second.end()) return ignored;
  for (const auto& [entity, status] : item->second)
    if (status == 1) ignored.push_back(entity);
  return ignored;
}

// The pointer leads into the stored map. Writing this object's list of the same type again
// replaces that map, so copy the data if it has to outlive such a write.
const CUTAPP_data_s* NCGEOM_ask_item_custom_data(const ZQS::PARAM* object, int type, std::uint32_t tag) {
  if (!object) return nullptr;
  const auto& custom = flags().custom_data;
  const auto list = custom.find({object->GetTag(), type});
  if (list == custom.end()) return nullptr;
  const auto item = list->second.find(tag);
  return item == list->second.end() ? nullptr : &item->second;
}

namespace {

struct FaceBox {
  double low[3];
  double high[3];
};

// The box of a face's surface over the corners and centre of its parameter square.
bool face_box(std::uint32_t face, FaceBox* box) {
  // Five samples make a quick estimate, not a true bound: a bulge between them is missed. The
  // first sample seeds the box, and any failed evaluation makes the whole box fail.
  static const double kAt[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}};
  for (int k = 0; k < 5; ++k) {
    double p[3], n[3];
    if (!CAMGEOM_eval_surf(face, kAt[k][0], kAt[k][1], p, n)) return false;
    for (int a = 0; a < 3; ++a) {
      box->low[a] = k == 0 ? p[a] : std::min(box->low[a], p[a]);
      box->high[a] = k == 0 ? p[a] : std::max(box->high[a], p[a]);
    }
  }
  return true;
}

// Flattens a list to faces, with a body replaced by its faces. A face listed beside its own body
// comes out twice, so callers that need it once must filter.
std::vector<std::uint32_t> faces_of_list(const RING_header_s* list) {
  std::vector<std::uint32_t> faces;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const std::uint32_t tag = CAMGEOM_ask_item_tag(n);
    int type = 0, subtype = 0;
    if (!host::geom::find_kind(tag, &type, &subtype) || type != ENTITY_SOLID) continue;
    if (subtype == SOLID_FACE) faces.push_back(tag);
    if (subtype == SOLID_BODY)
      for (tag_t face : KJ_BODY_ask_faces(tag)) faces.push_back(face);
  }
  return faces;
}

}  // namespace

namespace {
// Boxes touch unless a gap along some axis exceeds the distance. If one ends at 10 and the other
// starts at 12, a distance of 2 touches and 1 does not.
bool boxes_touch(const FaceBox& a, const FaceBox& b, double distance) {
  for (int k = 0; k < 3; ++k)
    if (a.low[k] > b.high[k] + distance || b.low[k] > a.high[k] + distance) return false;
  return true;
}

// The drive surface item of the list at (row, surface); null when none is.
const RING_node_s* grid_item(const RING_header_s* list, const RING_node_s* besides, int row, int surface) {
  for (const RING_node_s* n = list->first; n; n = n->next) {
    const CUTAPP_data_s* c = n == besides ? nullptr : CAMGEOM_ask_item_cutapp(n);
    if (c && c->row == row && c->surface == surface) return n;
  }
  return nullptr;
}
}  // namespace

// Checks a drive surface against its neighbour in the grid and moves it to the front of the list
// when their boxes lie apart. Returns 0 if it was moved and 1 otherwise, including when there is
// no neighbour or a box cannot be computed.
int DPMSA_build_grid(RING_header_s* list, RING_node_s* item, double tolerance) {
  const CUTAPP_data_s* c = CAMGEOM_ask_item_cutapp(item);
  if (!list || !c) return 1;
  // The neighbour is the previous surface of the row, or for a row's first surface the first one
  // of the row before. Row 2 surface 3 looks at (2, 2), row 2 surface 1 at (1, 1), and row 1
  // surface 1 has none.
  const RING_node_s* neighbour = c->surface > 1 ? grid_item(list, item, c->row, c->surface - 1)
                                 : c->row > 1   ? grid_item(list, item, c->row - 1, 1)
                                                : nullptr;
  FaceBox mine, theirs;
  if (!neighbour || !face_box(CAMGEOM_ask_item_tag(item), &mine) ||
      !face_box(CAMGEOM_ask_item_tag(neighbour), &theirs) || boxes_touch(mine, theirs, std::max(tolerance, 0.0)))
    return 1;
  RING_move_before(list, item, list->first);  // out of the grid's order
  return 0;
}

void SGRID_drive_list_delete_item(RING_header_s* list, RING_node_s* item) { CAMGEOM_delete_item(list, item); }

// Appends to walls the part's faces that are steep enough and whose box comes within the distance
// of a cut area face's box. Returns the number appended; walls must have a pool.
int WGEOM_compute_wall(const RING_header_s* part, const RING_header_s* cut_area, double distance, double angle,
                       RING_header_s* walls) {
  if (!walls || !walls->pool) return 0;
  std::vector<FaceBox> floors;
  for (std::uint32_t face : faces_of_list(cut_area)) {
    FaceBox box;
    if (face_box(face, &box)) floors.push_back(box);
  }
  // The angle is in radians and measures the lean from vertical. A wall's unit normal has a Z part
  // of at most its sine: 0 admits only vertical faces, 0.1 a Z part up to about 0.0998. Negative
  // angles count as 0.
  const double steep = std::sin(std::max(angle, 0.0));
  // The faces appended so far, in one flat array: no tree node per face.
  host::TagSet taken;
  int appended = 0;
  const std::vector<std::uint32_t> faces = faces_of_list(part);
  // The faces lie apart in the part, and each is evaluated as soon as it is
  // reached: their surfaces are asked for some faces ahead, so that the
  // reads of several are on their way at once.
  const host::geom::PartReader reader;
  constexpr std::size_t kAhead = 8;
  // Asks for the first eight faces up front. The loop then asks for one more at each step, which
  // keeps the lead constant until the faces run out.
  for (std::size_t k = 0; k < std::min(kAhead, faces.size()); ++k) reader.ask_ahead(faces[k]);
  for (std::size_t at = 0; at < faces.size(); ++at) {
    if (at + kAhead < faces.size()) reader.ask_ahead(faces[at + kAhead]);
    const std::uint32_t face = faces[at];
    double p[3], n[3];
    FaceBox box;
    // Steepness is judged by the normal at the face's centre alone. The cheap tests come first, so
    // the five-point box is computed just for faces that pass them.
    if (taken.contains(face) || !CAMGEOM_eval_surf(face, 0.5, 0.5, p, n) || std::abs(n[2]) > steep ||
        !face_box(face, &box))
      continue;
    const bool touches =
        std::any_of(floors.begin(), floors.end(), [&](const FaceBox& f) { return boxes_touch(box, f, distance); });
    if (!touches) continue;
    taken.insert(face);
    if (CAMGEOM_create_item(walls, face)) ++appended;
  }
  return appended;
}

// A body without faces is refused as well, so an expansion that goes ahead has at least one face
// to add.
bool CAMGEOM_is_item_valid_for_exp(const RING_node_s* item) {
  const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(item));
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_BODY && !KJ_BODY_ask_faces(e->tag).empty();
}

// Adds a body's faces right behind its item, which itself stays in the list. Returns the number of
// items made, or 0 when the item cannot be expanded.
int CAMGEOM_expand_item(RING_header_s* list, RING_node_s* item) {
  if (!list || !list->pool || !CAMGEOM_is_item_valid_for_exp(item)) return 0;
  // Taken before anything is appended, as new nodes go to the end first. For a body B followed by
  // X, faces f1 and f2 are each moved before X, giving B f1 f2 X. When B is last this is null and
  // the end is already the right place.
  RING_node_s* before = item->next;
  int made = 0;
  for (tag_t face : KJ_BODY_ask_faces(CAMGEOM_ask_item_tag(item))) {
    RING_node_s* node = CAMGEOM_create_item(list, face);
    if (!node) continue;
    if (before) RING_move_before(list, node, before);
    ++made;
  }
  return made;
}
