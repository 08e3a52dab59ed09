// The wire-EDM feature's geometry: records of lower and upper boundary tags
// under the operation's attribute 962, rings of boundaries, member data 54
// and the displays of the boundaries.
#include "host/cam/wire_edm_feature.hpp"

#include <deque>
#include <map>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

namespace {

// Stores the geometry of wire-EDM operations in state that belongs to the host context, and ties
// it to an operation by a tag held in one of its attributes. Reading turns a record's boundary
// tags into rings in the feature's pool; writing turns rings back into tags, stores them under a
// new tag and points the attribute at it. Earlier records stay in place, so an attribute set back
// to its old tag finds its old geometry. Inner boundaries follow the same scheme with copied
// contents. Member data hangs on the ring nodes and is either pool-owned or kept in this state.
struct WireEdmFeatureState {
  std::map<std::uint32_t, WE_geometry_record_s> records;
  // Ring nodes point straight at these elements. A deque does not move its elements when it grows
  // at the end, whereas a vector would leave those pointers dangling.
  std::deque<WE_MEMBER_app_data_s> member_records;  // records the core keeps (chains)
  // Their pass lists live as long as they do, beyond any caller's pool.
  std::deque<host::RingPtr> pass_lists;
  std::vector<host::cam::WedmDisplay> displays;
  // Inner boundaries by record tag: what each classic boundary holds.
  struct InnerMember {
    BND_classic_member_s member;
    // Tells a member without data from one whose data holds only defaults, so that reading back
    // attaches none where there was none.
    bool has_data = false;
    APP_BND_MEMBER data;
  };
  struct InnerBoundary {
    BND_classic_header_s header;
    bool has_data = false;
    APP_BND data;
    std::vector<InnerMember> members;
  };
  // Keyed by the tag written to WEOP_ATT_INNER_BND, apart from the geometry records.
  std::map<std::uint32_t, std::vector<InnerBoundary>> inner;
};
WireEdmFeatureState& wire_edm_feature_state() { return host::context().slot<WireEdmFeatureState>(); }

constexpr double kWedmMemberTolerance = 0.01;

// A member record the core keeps, from `values`, with a pass list of its own
// unless the values share one.
WE_MEMBER_app_data_s& core_member_record(const WE_MEMBER_app_data_s& values) {
  WireEdmFeatureState& state = wire_edm_feature_state();
  WE_MEMBER_app_data_s& r = state.member_records.emplace_back(values);
  // Copying a record copies only the pointer to its pass list, so records made from values that
  // already have a list all share that one.
  if (!r.pass_list) r.pass_list = state.pass_lists.emplace_back(RING_create_private(__FILE__, __LINE__)).get();
  return r;
}

// The core keeps the boundary from now on (as a boundary list would); answers its tag.
std::uint32_t wedm_keep(BND_boundary_s* boundary) {
  if (!boundary) return 0;
  // A boundary that already has a tag keeps it, so keeping the same boundary twice gives the same
  // answer.
  if (const std::uint32_t tag = GM_ask_boundary_tag(boundary)) return tag;
  host::PoolGuard pool("wedm keep boundary");
  // The list serves only to get the boundary a tag, which is why the tag is asked again
  // afterwards. The list itself goes with the guard's pool when the function returns.
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_TYPE_6);
  GM_add_bnd_to_list(list, nullptr, boundary);
  return GM_ask_boundary_tag(boundary);
}

// A tag that no longer finds a boundary is skipped and leaves no gap. Tags 7, 8 and 9 with 8
// unknown give two nodes, with 9 at position 2.
RING_header_s* wedm_ring_of(CMEM_pool_s* pool, const std::vector<std::uint32_t>& tags) {
  RING_header_s* ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  for (std::uint32_t tag : tags)
    if (BND_boundary_s* b = GM_ask_boundary(tag)) BND_add_to_list(ring, b);
  return ring;
}

// Keeps the ring's order and passes over nodes that carry no boundary. Each boundary is kept on
// the way, so one without a tag receives it here.
std::vector<std::uint32_t> wedm_tags_of(const RING_header_s* ring) {
  std::vector<std::uint32_t> tags;
  for (const RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next)
    if (BND_boundary_s* b = WE_ring_boundary(n)) tags.push_back(wedm_keep(b));
  return tags;
}

}  // namespace

std::uint32_t WE_keep_boundary(BND_boundary_s* boundary) { return wedm_keep(boundary); }

RING_node_s* BND_add_to_list(RING_header_s* ring, BND_boundary_s* boundary) {
  if (!ring || !boundary) return nullptr;
  // The kind set here is what WE_ring_boundary checks before it casts the node's data.
  return RING_append(ring, WE_BND_RING_KIND, boundary);
}

BND_boundary_s* WE_ring_boundary(const RING_node_s* node) {
  return node && node->app_kind == WE_BND_RING_KIND ? static_cast<BND_boundary_s*>(node->app_data) : nullptr;
}

// Positions start at 1 and count every node, also those of another kind. A position that lands on
// such a node, or lies outside the ring, answers null.
BND_boundary_s* WE_ring_boundary_at(const RING_header_s* ring, int position) {
  int k = 1;
  for (const RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next, ++k)
    if (k == position) return WE_ring_boundary(n);
  return nullptr;
}

// Only the lower ring decides; an empty or missing upper ring does not matter.
bool WEOP_feature_has_geometry(const WEOP_feature_s* feature) {
  return feature && feature->lower && feature->lower->count > 0;
}

// The feature takes over the pool and deletes the one it held before, so nothing allocated in the
// earlier pool may be used afterwards. Passing the same pool again is harmless, and a null pool
// leaves the held one in place.
void WEOP_feature_keep_pool(WEOP_feature_s* feature, CMEM_pool_s* pool) {
  if (!feature || !pool) return;
  if (feature->kept_pool && feature->kept_pool != pool) CMEM_private_delete_pool(feature->kept_pool);
  feature->kept_pool = pool;
}

const WE_geometry_record_s* WE_ask_geometry_record(const ZQS::PARAM* operation) {
  if (!WEOP_is_wire_edm(operation)) return nullptr;
  const std::uint32_t tag = operation->ask_tag(WEOP_ATT_GEOMETRY);
  auto& records = wire_edm_feature_state().records;
  auto it = records.find(tag);
  // The pointer leads into the map and stays good while other records are added, since std::map
  // does not move its entries.
  return it == records.end() ? nullptr : &it->second;
}

int WE_new_read_geom(const ZQS::PARAM* operation, WEOP_feature_s* feature) {
  if (!feature || !feature->geometry_pool) return 0;
  // Both rings are cleared first, so an operation without geometry leaves the feature empty and
  // not with the rings of an earlier read.
  feature->lower = feature->upper = nullptr;
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  if (!record || record->lower.empty()) return 0;
  feature->lower = wedm_ring_of(feature->geometry_pool, record->lower);
  feature->upper = wedm_ring_of(feature->geometry_pool, record->upper);
  // This counts the lower boundaries that were found, which can be fewer than the tags in the
  // record.
  return feature->lower->count;
}

bool WE_modify_geometry(ZQS::PARAM* operation, const WEOP_feature_s* feature) {
  if (!WEOP_is_wire_edm(operation) || !feature) return false;
  // The record starts empty and takes only the axis type and the two rings. Curve and faces are
  // not carried over from the present record, as wedm_rewrite does.
  WE_geometry_record_s record;
  record.axis_type = WEOP__ask_axis_type(operation);
  record.lower = wedm_tags_of(feature->lower);
  record.upper = wedm_tags_of(feature->upper);
  // A new tag for each write leaves the former record untouched for any operation or undo step
  // that still names it.
  const std::uint32_t tag = host::new_tag();
  wire_edm_feature_state().records[tag] = std::move(record);
  operation->set_tag(WEOP_ATT_GEOMETRY, tag);
  return true;
}

// The feature owns its edge list and takes a copy of the one given; null removes it. The argument
// must not be the feature's own list, because that is deleted before the copy is made.
void WE_set_side_edges(WEOP_feature_s* feature, const std::vector<std::uint32_t>* edges) {
  if (!feature) return;
  delete feature->side_edges;
  feature->side_edges = edges ? new std::vector<std::uint32_t>(*edges) : nullptr;
}

BND_boundary_s* WE_pair_boundary(const RING_node_s* item, int which) {
  const GM_item_s* record = GM_ask_item(item);
  if (!record || record->type != GM_ITEM_FOUR_AXIS_PAIR || !record->sub_ring || which < 0 || which > 1)
    return nullptr;
  // The cast holds only for a four-axis pair, so the type has to be checked before this line is
  // reached.
  return static_cast<const GM_four_axis_pair_s*>(record->sub_ring->record)->boundaries[which];
}

// Tries the node as a boundary of this module's kind first, then as a GM item, and last as a plain
// camera geometry item. With axis type 4 only a four-axis pair counts, and its boundary at index 1
// gives the tag. With other axis types only a boundary item does. An item of the wrong type
// answers 0.
std::uint32_t WE_bnd_item_tag(const RING_node_s* item, int axis_type) {
  if (const BND_boundary_s* b = WE_ring_boundary(item)) return GM_ask_boundary_tag(b);
  const GM_item_s* record = GM_ask_item(item);
  if (!record) return CAMGEOM_ask_item_tag(item);
  if (axis_type == 4) {
    if (record->type != GM_ITEM_FOUR_AXIS_PAIR) return 0;
    return GM_ask_boundary_tag(WE_pair_boundary(item, 1));
  }
  return record->type == GM_ITEM_BOUNDARY ? record->object : 0;
}

int WE_BND_display_cb() { return WEOP_ATT_GEOMETRY; }

void WE_BND_display(const RING_header_s* lower, const RING_header_s* upper) {
  host::cam::WedmDisplay shown;
  for (const RING_node_s* n = lower ? lower->first : nullptr; n; n = n->next)
    if (const BND_boundary_s* b = WE_ring_boundary(n)) shown.lower.push_back(b);
  for (const RING_node_s* n = upper ? upper->first : nullptr; n; n = n->next)
    if (const BND_boundary_s* b = WE_ring_boundary(n)) shown.upper.push_back(b);
  for (const BND_boundary_s* b : shown.lower) BND_display_polygon(b, BND_kSystemColour);
  for (const BND_boundary_s* b : shown.upper) BND_display_polygon(b, BND_kSystemColour);
  // The entry holds plain pointers to the boundaries, so it is of use only as long as they live.
  wire_edm_feature_state().displays.push_back(std::move(shown));
}

// Members that have data change only their position and keep tolerances and stock. The else
// belongs to the inner if: a member without data gets a record of its own with the default
// tolerances.
void WE_BND_set_tool_position(BND_boundary_s* boundary, int position) {
  for (RING_node_s* m = boundary && boundary->members ? boundary->members->first : nullptr; m; m = m->next)
    if (WE_MEMBER_app_data_s* d = WE_MEMBER_ask_app(m)) d->tool_position = position;
    else {
      WE_MEMBER_app_data_s values;
      values.intol = values.outtol = kWedmMemberTolerance;
      values.tool_position = position;
      WE_MEMBER_attach_app(m, &core_member_record(values));
    }
}

// ---- member data ------------------------------------------------------------------------------

WE_MEMBER_app_data_s* WE_MEMBER_APP_init_data(CMEM_pool_s* pool, const ZQS::PARAM* operation) {
  if (!pool) return nullptr;
  // This record lives in the caller's pool and ends with it, unlike those from core_member_record.
  // It is not attached to a member here and gets no pass list.
  WE_MEMBER_app_data_s* d = HOST_POOL_NEW(WE_MEMBER_app_data_s, pool);
  if (!d) return nullptr;
  d->tool_position = WEOP__ask_wire_pos(operation);
  d->intol = d->outtol = kWedmMemberTolerance;
  return d;
}

WE_MEMBER_app_data_s* WE_MEMBER_ask_app(const RING_node_s* member) {
  return member ? static_cast<WE_MEMBER_app_data_s*>(APP_DATA__ask_app_data(&member->app_list, WE_MEMBER_APP_DATA_KEY))
                : nullptr;
}

void WE_MEMBER_attach_app(RING_node_s* member, WE_MEMBER_app_data_s* data) {
  if (member) APP_DATA__set_app_data(&member->app_list, WE_MEMBER_APP_DATA_KEY, data);
}

// The pool is ignored, so callers may pass null for it. A member that already has data keeps it
// unchanged, which makes repeated calls harmless and preserves edits made in between.
WE_MEMBER_app_data_s* WE_init_member_app_data(CMEM_pool_s*, RING_node_s* member, const ZQS::PARAM* operation,
                                         int /*axis_type*/) {
  if (!member) return nullptr;
  if (WE_MEMBER_app_data_s* d = WE_MEMBER_ask_app(member)) return d;
  // The record lives as long as the member's boundary (which the core keeps
  // beyond any feature's pool), so the core keeps it too.
  WE_MEMBER_app_data_s values;
  values.tool_position = WEOP__ask_wire_pos(operation);
  values.intol = values.outtol = kWedmMemberTolerance;
  WE_MEMBER_app_data_s& d = core_member_record(values);
  WE_MEMBER_attach_app(member, &d);
  return &d;
}

int WE_MEMBER_ask_tool_position(const WE_MEMBER_app_data_s* d) { return d ? d->tool_position : 0; }
void WE_MEMBER_ask_tolerances(const WE_MEMBER_app_data_s* d, int* on, double* intol, double* outtol) {
  // Without data the outputs are left untouched, so the caller has to preset them. Each output may
  // also be null when it is not wanted.
  if (!d) return;
  if (on) *on = d->tolerances_on;
  if (intol) *intol = d->intol;
  if (outtol) *outtol = d->outtol;
}
void WE_MEMBER_ask_stock(const WE_MEMBER_app_data_s* d, int* on, double* stock) {
  if (!d) return;
  if (on) *on = d->stock_on;
  if (stock) *stock = d->stock;
}
void WE_MEMBER_set_tool_position(WE_MEMBER_app_data_s* d, int position) {
  if (d) d->tool_position = position;
}
void WE_MEMBER_set_tolerances(WE_MEMBER_app_data_s* d, int on, double intol, double outtol) {
  if (!d) return;
  d->tolerances_on = on;
  d->intol = intol;
  d->outtol = outtol;
}
void WE_MEMBER_set_stock(WE_MEMBER_app_data_s* d, int on, double stock) {
  if (!d) return;
  d->stock_on = on;
  d->stock = stock;
}

// Gives every member from start to end, both included, the same values. The walk follows the ring
// forward and wraps past its last node: in a ring A, B, C, D with start C and end A it visits C, D
// and A. If start and end are the same node, only that one is set.
void WE_MEMBER_set_chain_app(BND_boundary_s* boundary, RING_node_s* start, RING_node_s* end,
                             const WE_MEMBER_app_data_s* data) {
  RING_header_s* ring = boundary ? boundary->members : nullptr;
  if (!ring || !start || !end || !data) return;
  // The walk below stops only on reaching end, so both nodes must be proved to lie in this ring. A
  // node from another ring would make it run forever.
  bool start_in = false, end_in = false;
  for (RING_node_s* n = ring->first; n; n = n->next) {
    start_in = start_in || n == start;
    end_in = end_in || n == end;
  }
  if (!start_in || !end_in) return;
  const WE_MEMBER_app_data_s copy = *data;
  // Existing records are overwritten whole, including the pass list pointer, so they then share
  // the list of the given data.
  for (RING_node_s* n = start;; n = n->next ? n->next : ring->first) {
    if (WE_MEMBER_app_data_s* d = WE_MEMBER_ask_app(n)) {
      *d = copy;
    } else {
      WE_MEMBER_attach_app(n, &core_member_record(copy));
    }
    if (n == end) break;
  }
}

const std::vector<host::cam::WedmDisplay>& host::cam::wedm_displays() { return wire_edm_feature_state().displays; }
// Counts every record stored so far, also those that no operation points to any more, since each
// write adds one.
int host::cam::wedm_geometry_records() { return static_cast<int>(wire_edm_feature_state().records.size()); }

// The point passes through unchanged and the operation is not consulted.
void WEOP__map_point(const ZQS::PARAM*, const double in[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = in[k];
}

// ---- inner boundaries -------------------------------------------------------------------------------

namespace {
using WedmInner = WireEdmFeatureState::InnerBoundary;

// Copies header, members and their data by value, so the result does not depend on the ring
// afterwards. Members are appended, so out should start empty. A ring without a classic header
// answers false.
bool wedm_inner_of(const RING_header_s* from, WedmInner* out) {
  const BND_classic_header_s* header = BND_classic_header(from);
  if (!header) return false;
  out->header = *header;
  if (const APP_BND* data = BND_classic_app_data(from)) out->has_data = true, out->data = *data;
  for (const RING_node_s* n = from->first; n; n = n->next)
    if (const BND_classic_member_s* m = BND_classic_member(n)) {
      WireEdmFeatureState::InnerMember& member = out->members.emplace_back();
      member.member = *m;
      if (const APP_BND_MEMBER* d = BND_classic_member_app_data(n)) member.has_data = true, member.data = *d;
    }
  return true;
}
}  // namespace

// Builds new rings on each call, so changes made to them reach the operation only through
// WE_write_inner_bnd. The answer is the number of boundaries added, and 0 when the attribute's tag
// has no entry.
int WE_read_inner_bnd(const ZQS::PARAM* operation, RING_header_s* part_geometry) {
  if (!WEOP_is_wire_edm(operation) || !part_geometry) return 0;
  auto& inner = wire_edm_feature_state().inner;
  auto it = inner.find(operation->ask_tag(WEOP_ATT_INNER_BND));
  if (it == inner.end()) return 0;
  for (const WedmInner& b : it->second) {
    RING_header_s* copy = BND_classic_create(b.header);
    if (b.has_data) BND_classic_set_app_data(copy, b.data);
    for (const auto& m : b.members) BND_classic_add_member(copy, m.member, m.has_data ? &m.data : nullptr);
    // The last node is looked up anew each time, so the boundaries follow what is already there in
    // their stored order.
    BNDInsertBoundaryToPartGeom(part_geometry, part_geometry->last, copy);
  }
  return static_cast<int>(it->second.size());
}

bool WE_write_inner_bnd(ZQS::PARAM* operation, const RING_header_s* part_geometry) {
  if (!WEOP_is_wire_edm(operation)) return false;
  std::vector<WedmInner> kept;
  for (const RING_node_s* n = part_geometry ? part_geometry->first : nullptr; n; n = n->next)
    if (const RING_header_s* b = BND_boundary_of_node(n); b && BNDIsValid(b))
      if (WedmInner one; wedm_inner_of(b, &one)) kept.push_back(std::move(one));
  // With nothing to keep, the attribute is set to 0 and no entry is made, which clears the
  // operation's inner boundaries.
  std::uint32_t tag = 0;
  if (!kept.empty()) {
    tag = host::new_tag();
    wire_edm_feature_state().inner[tag] = std::move(kept);
  }
  operation->set_tag(WEOP_ATT_INNER_BND, tag);
  return true;
}

void WEOP_set_default_app_bnd(const ZQS::PARAM* operation, APP_BND_DEFAULT* defaults) {
  if (!defaults) return;
  *defaults = APP_BND_DEFAULT{};
  if (!WEOP_is_wire_edm(operation)) return;
  // The pair holds the inner tolerance first and the outer second. Other operations keep the plain
  // defaults set above.
  const ZQS::Pair tolerances = operation->ask_pair(109);
  defaults->intol = tolerances[0];
  defaults->outtol = tolerances[1];
}

int WEOP_ask_operation_code(const ZQS::PARAM* operation) { return operation ? operation->class_id() : 0; }

// ---- the operation's single boundaries ------------------------------------------------------------

CMEM_pool_s* WEOP__ask_geometry_memory_pool(const ZQS::PARAM* operation) {
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  WEOP_feature_s* feature = geom ? geom->AskFeature() : nullptr;
  return feature ? feature->geometry_pool : nullptr;
}

void WEOP_release_feature(ZQS::PARAM* operation) {
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  if (!geom) return;
  WEOP_feature_s* feature = geom->AskFeature();
  // The feature is detached before it is deleted, so the geometry object does not point at freed
  // memory.
  geom->SetFeature(nullptr);
  WEOP_delete_feature(feature);
}

namespace {

BND_boundary_s* wedm_first_of(const std::vector<std::uint32_t>& tags) {
  return tags.empty() ? nullptr : GM_ask_boundary(tags.front());
}

// Writes a copy of the operation's record changed by `change` as its own
// geometry (a new record; the attribute's write is undone like any).
template <typename Change>
bool wedm_rewrite(ZQS::PARAM* operation, Change change) {
  if (!WEOP_is_wire_edm(operation)) return false;
  const WE_geometry_record_s* now = WE_ask_geometry_record(operation);
  // Starting from a copy keeps the parts that the change does not touch. An operation without
  // geometry starts from an empty record.
  WE_geometry_record_s record = now ? *now : WE_geometry_record_s{};
  // The axis type is taken from the operation again, so a copied record does not carry an outdated
  // one.
  record.axis_type = WEOP__ask_axis_type(operation);
  change(record);
  const std::uint32_t tag = host::new_tag();
  wire_edm_feature_state().records[tag] = std::move(record);
  operation->set_tag(WEOP_ATT_GEOMETRY, tag);
  return true;
}

// Null gives an empty list, so setting a null boundary clears that side.
std::vector<std::uint32_t> wedm_one(BND_boundary_s* boundary) {
  if (!boundary) return {};
  return {wedm_keep(boundary)};
}

}  // namespace

// Only the first of the lower boundaries is answered, even if the record holds several.
BND_boundary_s* WEOP__ask_lower_bnd(const ZQS::PARAM* operation) {
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  return record ? wedm_first_of(record->lower) : nullptr;
}

BND_boundary_s* WEOP__ask_upper_bnd(const ZQS::PARAM* operation) {
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  return record ? wedm_first_of(record->upper) : nullptr;
}

// Replaces the whole lower list with this one boundary; upper, curve and faces stay as they were.
bool WEOP__set_lower_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary) {
  return wedm_rewrite(operation, [&](WE_geometry_record_s& r) { r.lower = wedm_one(boundary); });
}

bool WEOP__set_upper_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary) {
  return wedm_rewrite(operation, [&](WE_geometry_record_s& r) { r.upper = wedm_one(boundary); });
}

BND_boundary_s* WEOP__ask_curve_bnd(const ZQS::PARAM* operation) {
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  // A curve tag of 0 stands for no curve and is not looked up.
  return record && record->curve ? GM_ask_boundary(record->curve) : nullptr;
}

bool WEOP__set_curve_bnd(ZQS::PARAM* operation, BND_boundary_s* boundary) {
  return wedm_rewrite(operation, [&](WE_geometry_record_s& r) { r.curve = boundary ? wedm_keep(boundary) : 0; });
}

std::vector<tag_t> WEOP__ask_face_bnd(const ZQS::PARAM* operation) {
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  if (!record) return {};
  return {record->faces.begin(), record->faces.end()};
}

bool WEOP__set_face_bnd(ZQS::PARAM* operation, const FBND_face_bnd_s* faces) {
  // The old faces are cleared first, so a null argument leaves the operation without any.
  return wedm_rewrite(operation, [&](WE_geometry_record_s& r) {
    r.faces.clear();
    if (faces) r.faces.assign(faces->faces.begin(), faces->faces.end());
  });
}

// The untyped argument must be the operation's PARAM, as it is cast without a check. Answers 1
// when the member has data after the call, whether new or already there, and 0 for a null member.
int WE_bnd_add_item_app_cb(BND_boundary_s*, RING_node_s* member, void* operation) {
  const auto* op = static_cast<const ZQS::PARAM*>(operation);
  return WE_init_member_app_data(nullptr, member, op, WEOP__ask_axis_type(op)) ? 1 : 0;
}
