#include "host/cam/classic_boundary.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/boundary.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "large_pages.hpp"
#include "record_blocks.hpp"
#include "ring_cells.hpp"

namespace host::cam {
namespace {
struct ClassicBoundaryState {
  std::vector<BoundaryDisplay> displays;
  // Display objects of boundaries without an entity of their own.
  std::map<const RING_header_s*, tag_t> display_tags;
  tag_t next_display_tag = 0x70000000u;
  BoundaryDefaults defaults;
  std::vector<PartGeometryDraw> draws;
  int member_updates = 0;
  int mid_points = 0;
  std::vector<MemberDisplay> member_displays;
  // The room for the points of the next boundary drawn (see classic_draw).
  std::vector<host::geom::Vec3> outline_points;
};
ClassicBoundaryState& classic_boundary_state() { return context().slot<ClassicBoundaryState>(); }
}  // namespace

const std::vector<BoundaryDisplay>& boundary_displays() { return classic_boundary_state().displays; }
void set_boundary_defaults(const BoundaryDefaults& defaults) { classic_boundary_state().defaults = defaults; }
const std::vector<PartGeometryDraw>& part_geometry_draws() { return classic_boundary_state().draws; }
void clear_part_geometry_draws() { classic_boundary_state().draws.clear(); }
int boundary_member_updates() { return classic_boundary_state().member_updates; }
int boundary_member_mid_points() { return classic_boundary_state().mid_points; }
const std::vector<MemberDisplay>& member_displays() { return classic_boundary_state().member_displays; }

}  // namespace host::cam

namespace {

// A member of a classic boundary in one piece: its ring node, its record and
// room for its application data. A walk over the members (a drawing, a pick)
// reads the node and the record of each, side by side; the members of a
// boundary lie one after the other in blocks of the boundary, not between
// the pool's books and whatever else was allocated with them.
struct ClassicMemberCell : RING_node_s {
  BND_classic_member_s record;
  APP_BND_MEMBER data;
};

ClassicMemberCell* classic_cell(RING_node_s* node) { return static_cast<ClassicMemberCell*>(node); }

// The boundary's members' cells, the home of its ring's nodes.
class ClassicMemberHome final : public RING_node_home_s {
 public:
  // The cells' blocks from the context's areas (host::cam::context_block_areas).
  explicit ClassicMemberHome(std::shared_ptr<host::LargePageAreas> areas) : cells_(std::move(areas)) {}
  ClassicMemberHome(const ClassicMemberHome&) = delete;
  ClassicMemberHome& operator=(const ClassicMemberHome&) = delete;

  RING_node_s* take() override { return cells_.make(); }
  void give(RING_node_s* node) override { cells_.release(classic_cell(node)); }

 private:
  host::cam::RecordBlocks<ClassicMemberCell, 4> cells_;  // most boundaries have few members
};

struct ClassicBoundaryBlock;
// The classic boundaries of a context in blocks of their own, side by side
// in the order they were made: a walk over the boundaries of a part
// geometry (to the next valid one, a drawing) reads each one's first two
// lines one block after the other, not one boundary per page between its
// members' cells, its pool's books and its machine data.
using ClassicBoundaryStore = host::cam::ContextRecordBlocks<ClassicBoundaryBlock, 8>;

// A classic boundary: the ring header first (on a line of its own), the
// header record beside it (a walk over the boundaries of a part geometry
// reads the ring's count and the header's first fields: the first two
// lines), the home of its members and the store it was made in.
struct alignas(64) ClassicBoundaryBlock {
  RING_header_s ring;
  BND_classic_header_s header;
  ClassicMemberHome members;
  ClassicBoundaryStore* store = nullptr;

  ClassicBoundaryBlock(const BND_classic_header_s& h, std::shared_ptr<host::LargePageAreas> cell_areas)
      : header(h), members(std::move(cell_areas)) {}
  ClassicBoundaryBlock(const ClassicBoundaryBlock&) = delete;
  ClassicBoundaryBlock& operator=(const ClassicBoundaryBlock&) = delete;
  // The cells still in the ring go back before their blocks do (a node's
  // keyed data list is freed with it).
  ~ClassicBoundaryBlock() {
    while (RING_node_s* node = ring.first) {
      ring.first = node->next;
      members.give(node);
    }
    ring.last = nullptr;
    ring.count = 0;
  }
};

// The cell of a member of a boundary made by BND_classic_create; null for
// another ring.
ClassicMemberCell* classic_member_cell(const RING_header_s* boundary, RING_node_s* node) {
  if (!boundary || !node || !boundary->home || boundary->list_type != BND_CLASSIC_RING_LIST_TYPE) return nullptr;
  return classic_cell(node);
}

// The member's application data: the cell's room when it is the boundary's.
APP_BND_MEMBER* classic_member_data_made(RING_header_s* boundary, RING_node_s* node, const APP_BND_MEMBER& data) {
  ClassicMemberCell* cell = classic_member_cell(boundary, node);
  APP_BND_MEMBER* made = cell ? &cell->data : HOST_POOL_NEW(APP_BND_MEMBER, boundary->pool);
  if (!made) return nullptr;
  *made = data;
  APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_BOUNDARY, made);
  return made;
}

// A member node placed before `before` (null: at the end) with the record,
// and the application data when given, in its cell.
RING_node_s* classic_member_made(RING_header_s* boundary, RING_node_s* before, const BND_classic_member_s& member,
                                 const APP_BND_MEMBER* data) {
  RING_node_s* node = RING_insert_before(boundary, before, BND_CLASSIC_MEMBER_APP_KIND, nullptr);
  if (ClassicMemberCell* cell = classic_member_cell(boundary, node)) {
    cell->record = member;
    node->app_data = &cell->record;
  } else {
    node->app_data = HOST_POOL_NEW(BND_classic_member_s, boundary->pool, member);
  }
  if (data) classic_member_data_made(boundary, node, *data);
  return node;
}

}  // namespace

namespace {

// A classic boundary's hold on its block, the first allocation of its pool:
// the block goes back to its store when the pool goes (with the boundary,
// or at the end of the context for one never deleted).
struct ClassicBlockLease {
  ClassicBoundaryBlock* block = nullptr;
  ClassicBlockLease() = default;
  ClassicBlockLease(const ClassicBlockLease&) = delete;
  ClassicBlockLease& operator=(const ClassicBlockLease&) = delete;
  ~ClassicBlockLease() {
    if (block) ClassicBoundaryStore::release(block);
  }
};

}  // namespace

RING_header_s* BND_classic_create(const BND_classic_header_s& header) {
  CMEM_pool_s* pool = CMEM_private_create_pool("classic boundary", 1024);
  auto* lease = HOST_POOL_NEW(ClassicBlockLease, pool);
  if (!lease) {
    CMEM_private_delete_pool(pool);
    return nullptr;
  }
  ClassicBoundaryBlock* block =
      host::context().slot<host::cam::ContextRecordsSlot<ClassicBoundaryStore>>().store->make(
          header, host::cam::context_block_areas());
  lease->block = block;
  RING_header_s* ring = &block->ring;
  ring->pool = pool;
  ring->record = &block->header;
  ring->list_type = BND_CLASSIC_RING_LIST_TYPE;
  ring->home = &block->members;
  return ring;
}

bool BND_is_classic_boundary(const RING_header_s* ring) {
  return ring && ring->list_type == BND_CLASSIC_RING_LIST_TYPE && ring->record;
}

void BND_classic_set_app_data(RING_header_s* boundary, const APP_BND& data) {
  if (!BND_is_classic_boundary(boundary)) return;
  APP_DATA__set_app_data(&boundary->app_list, APP_DATA_KEY_BOUNDARY, HOST_POOL_NEW(APP_BND, boundary->pool, data));
}

RING_node_s* BND_classic_add_member(RING_header_s* boundary, const BND_classic_member_s& member,
                                    const APP_BND_MEMBER* data) {
  if (!BND_is_classic_boundary(boundary)) return nullptr;
  return classic_member_made(boundary, nullptr, member, data);
}

void BND_classic_delete(RING_header_s* boundary) {
  if (!boundary) return;
  host::cam::classic_boundary_state().display_tags.erase(boundary);
  CMEM_private_delete_pool(boundary->pool);
}

void BNDDisplayBoundary(RING_header_s* boundary, int erase, int* value1, int* value2, int* value3, int* value4,
                        int tool_position_display) {
  host::cam::BoundaryDisplay d;
  d.boundary = boundary;
  d.erase = erase;
  int* values[4] = {value1, value2, value3, value4};
  for (int i = 0; i < 4; ++i) d.values[i] = values[i] ? *values[i] : 0;
  d.tool_position_display = tool_position_display;
  host::cam::classic_boundary_state().displays.push_back(d);
}

int BNDGetNumberOfMembers(const RING_header_s* boundary) { return RING_count(boundary); }

int BNDMemberIsSolidBcurveEdge(const RING_node_s* member, tag_t* bcurve) {
  if (bcurve) *bcurve = NULL_TAG;
  if (!member || !member->app_data || !bcurve || member->app_kind != BND_CLASSIC_MEMBER_APP_KIND) return 0;
  auto* record = static_cast<const BND_classic_member_s*>(member->app_data);
  const host::geom::Entity* e = host::geom::find(static_cast<tag_t>(record->eid));
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_EDGE || e->curve_class != PX_CURVE_BCURVE) return 0;
  // The temporary curve follows the edge's geometry.
  host::geom::Curve curve = e->curve;
  *bcurve = host::geom::create_edge(curve, PX_CURVE_BCURVE);
  host::geom::find(*bcurve)->state = ENTITY_STATE_TEMPORARY;
  return 1;
}

// --- part geometry ------------------------------------------------------------

namespace {
constexpr int kClassicPartGeometryListType = 19;
// Members drawn by the host per curve when it measures a pick's distance.
constexpr int kClassicPickSamples = 8;
constexpr int kClassicPermanentEntityType = 14;

bool classic_member_ends(const RING_node_s* member, double start[3], double end[3]);

// Asks memory for the lines of a member's entity that classic_member_ends
// reads, without waiting for them.
void classic_ask_curve_ahead(const RING_node_s* member) {
  const BND_classic_member_s* m = BND_classic_member(member);
  if (m && m->eid != 0) host::geom::ask_curve_ahead(static_cast<tag_t>(m->eid));
}

// The members' curves lie in the part's store, not beside the members, so a
// walk over the members asks each member's curve from memory this many
// members before it reads it (RING_walk_asking_ahead).
constexpr std::size_t kCurvesAhead = 8;

// Each drawing is kept, and shown in the graphics window as the outline
// through the members' end points (-1 takes it away).
void classic_draw(const RING_header_s* boundary, int color) {
  auto& state = host::cam::classic_boundary_state();
  state.draws.push_back({boundary, color});
  const BND_classic_header_s* h = BND_classic_header(boundary);
  tag_t object = h && h->eid != 0 ? static_cast<tag_t>(h->eid) : NULL_TAG;
  if (object == NULL_TAG) {
    auto [it, made] = state.display_tags.try_emplace(boundary, state.next_display_tag);
    if (made) ++state.next_display_tag;
    object = it->second;
  }
  if (color < 0) {
    DISP_remove_outline(object);
    return;
  }
  // The points are filled into the room of an earlier drawing's and handed
  // to the display without a copy (a boundary is drawn again on every edit
  // of a member, and a large one's points do not fit the cache twice).
  std::vector<host::geom::Vec3>& points = state.outline_points;
  points.clear();
  points.reserve(static_cast<std::size_t>(boundary->count) + 1);  // one array, not a chain of ever larger copies
  RING_walk_asking_ahead(boundary, kCurvesAhead, classic_ask_curve_ahead, [&points](const RING_node_s* n) {
    double s[3], e[3];
    if (!classic_member_ends(n, s, e)) return;
    if (points.empty()) points.push_back({s[0], s[1], s[2]});
    points.push_back({e[0], e[1], e[2]});
  });
  if (points.size() >= 2) DISP_show_outline(object, color, h && h->boundary_type == 0, std::move(points));
}

int classic_kind_color(int kind) {
  switch (kind) {
    case GEOM_TYPE_PART: return CP_ask_part_geom_color();
    case GEOM_TYPE_ISLAND:
    case GEOM_TYPE_BLANK: return CP_ask_blank_geom_color();
    case GEOM_TYPE_TRIM: return CP_ask_trim_geom_color();
    case GEOM_TYPE_CHECK: return CP_ask_check_geom_color();
    default: return 0;
  }
}

bool classic_member_ends(const RING_node_s* member, double start[3], double end[3]) {
  const BND_classic_member_s* m = BND_classic_member(member);
  if (!m || m->eid == 0) return false;
  // Evaluated in place: a drawing walks every member, and copying each
  // curve would read the whole curve record, not only a line's ends.
  const host::geom::Curve* curve = host::geom::find_curve(static_cast<tag_t>(m->eid));
  if (!curve) return false;
  curve->evaluate(m->start_parameter).point.to(start);
  curve->evaluate(m->end_parameter).point.to(end);
  return true;
}

void classic_delete_members_if(RING_header_s* boundary, bool (*test)(const RING_node_s*)) {
  for (RING_node_s* node = boundary ? boundary->first : nullptr; node;) {
    RING_node_s* next = node->next;
    if (test(node)) RING_disconnect_node(boundary, node);
    node = next;
  }
}
}  // namespace

namespace {

// The nodes of a part geometry, one per boundary, in blocks of the part
// geometry in the order they were inserted: every walk over the boundaries
// (a step to the next valid one, a drawing, a check of their data) reads
// the nodes side by side instead of one allocation each between the
// boundaries' own records.
class ClassicPartGeometryNodes final : public RING_node_home_s {
 public:
  RING_node_s* take() override { return nodes_.make(); }
  void give(RING_node_s* node) override { nodes_.release(node); }

 private:
  host::cam::RecordBlocks<RING_node_s, 8> nodes_;  // a part of few boundaries keeps a small block
};
using ClassicPartGeometry = host::cam::RingWithCells<ClassicPartGeometryNodes>;

}  // namespace

RING_header_s* BND_classic_create_part_geometry() {
  auto* ring = new ClassicPartGeometry;
  ring->list_type = kClassicPartGeometryListType;
  return ring;
}

void BND_classic_delete_part_geometry(RING_header_s* part_geometry) {
  if (!part_geometry) return;
  for (RING_node_s* node = part_geometry->first; node; node = node->next) BND_classic_delete(BND_boundary_of_node(node));
  // A part geometry made here goes as what it was made; any other ring of
  // boundaries as a plain ring.
  if (dynamic_cast<ClassicPartGeometryNodes*>(part_geometry->home)) {
    delete static_cast<ClassicPartGeometry*>(part_geometry);
    return;
  }
  RING_delete(part_geometry);
}

RING_header_s* BND_boundary_of_node(const RING_node_s* node) {
  if (!node || node->app_kind != BND_PART_GEOM_NODE_KIND) return nullptr;
  return static_cast<RING_header_s*>(node->app_data);
}

BND_classic_header_s* BND_classic_header(const RING_header_s* boundary) {
  return BND_is_classic_boundary(boundary) ? static_cast<BND_classic_header_s*>(boundary->record) : nullptr;
}

APP_BND* BND_classic_app_data(const RING_header_s* boundary) {
  if (!BND_is_classic_boundary(boundary)) return nullptr;
  return static_cast<APP_BND*>(APP_DATA__ask_app_data(&boundary->app_list, APP_DATA_KEY_BOUNDARY));
}

APP_BND_MEMBER* BND_classic_member_app_data(const RING_node_s* member) {
  if (!member) return nullptr;
  return static_cast<APP_BND_MEMBER*>(APP_DATA__ask_app_data(&member->app_list, APP_DATA_KEY_BOUNDARY));
}

BND_classic_member_s* BND_classic_member(const RING_node_s* member) {
  if (!member || member->app_kind != BND_CLASSIC_MEMBER_APP_KIND) return nullptr;
  return static_cast<BND_classic_member_s*>(member->app_data);
}

bool BND_classic_ask_member_geometry_data(const RING_node_s* member, BND_ITEM_geometry_s* data, bool* extended) {
  return BND_classic_ask_member_geometry_data(host::geom::PartReader(), member, data, extended);
}

bool BND_classic_ask_member_geometry_data(const host::geom::PartReader& part, const RING_node_s* member,
                                          BND_ITEM_geometry_s* data, bool* extended) {
  const BND_classic_member_s* m = BND_classic_member(member);
  if (!m || !data || !extended) return false;
  *data = BND_ITEM_geometry_s{};
  data->entity = static_cast<tag_t>(m->eid);
  *extended = m->extended;
  // The entity found once for its ends and its kind of curve; a member
  // without a curve runs from the origin to the origin.
  const host::geom::FoundEntity found = m->eid ? part.find(static_cast<tag_t>(m->eid)) : host::geom::FoundEntity{};
  const host::geom::Entity* e = found.entity;
  if (e && host::geom::has_curve(found.type, found.subtype)) {
    e->curve.evaluate(m->start_parameter).point.to(data->start);
    e->curve.evaluate(m->end_parameter).point.to(data->end);
  }
  for (int k = 0; k < 3; ++k) data->through[k] = 0.5 * (data->start[k] + data->end[k]);
  if (e && !m->extended && e->curve.kind == host::geom::Curve::Kind::Arc) {
    data->type = BND_ITEM_ARC;
    e->curve.evaluate(0.5 * (m->start_parameter + m->end_parameter)).point.to(data->through);
  }
  return true;
}

void BND_classic_ask_member_ahead(const host::geom::PartReader& part, const RING_node_s* member) {
  const BND_classic_member_s* m = BND_classic_member(member);
  if (m && m->eid != 0) part.ask_ahead(static_cast<tag_t>(m->eid));
}

bool BNDIsValid(const RING_header_s* boundary) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  return h && h->removed == 0 && boundary->count > 0;
}

int BNDGetNumberOfValidBoundaries(const RING_header_s* part_geometry) {
  int n = 0;
  for (RING_node_s* node = part_geometry ? part_geometry->first : nullptr; node; node = node->next)
    if (BNDIsValid(BND_boundary_of_node(node))) ++n;
  return n;
}

RING_header_s* BNDCreateInitBoundaryRing(const RING_header_s* /*part_geometry*/, tag_t face, int kind, int loop_type,
                                         int /*flag*/) {
  BND_classic_header_s header;
  header.geometry_type = kind;
  header.face = face;
  header.boundary_type = loop_type == 1 ? 0 : header.boundary_type;
  return BND_classic_create(header);
}

void BNDCreateInitBoundaryAppData(RING_header_s* boundary, const APP_BND_DEFAULT* defaults) {
  APP_BND data;
  if (defaults) {
    data.intol = defaults->intol;
    data.outtol = defaults->outtol;
    data.cut_feed = {defaults->cut_feed_value, defaults->cut_feed_unit};
    data.blank_distance = defaults->blank_distance;
  }
  BND_classic_set_app_data(boundary, data);
}

RING_node_s* BNDInsertBoundaryToPartGeom(RING_header_s* part_geometry, RING_node_s* after, RING_header_s* boundary) {
  if (!part_geometry || !boundary) return nullptr;
  RING_node_s* before = after ? after->next : part_geometry->first;
  return RING_insert_before(part_geometry, before, BND_PART_GEOM_NODE_KIND, boundary);
}

bool BNDPutBoundaryAppTolerances(RING_header_s* boundary, int use, double intol, double outtol) {
  APP_BND* d = BND_classic_app_data(boundary);
  if (!d) return false;
  d->use_tolerances = use;
  d->intol = intol;
  d->outtol = outtol;
  return true;
}
bool BNDPutBoundaryAppStock(RING_header_s* boundary, int use, double stock) {
  APP_BND* d = BND_classic_app_data(boundary);
  if (!d) return false;
  d->use_stock = use;
  d->stock = stock;
  return true;
}
bool BNDPutBoundaryAppCutFeed(RING_header_s* boundary, int use, BND_feed_s feed) {
  APP_BND* d = BND_classic_app_data(boundary);
  if (!d) return false;
  d->use_cut_feed = use;
  d->cut_feed = feed;
  return true;
}
bool BNDPutBoundaryAppBlankDist(RING_header_s* boundary, int use, double distance) {
  APP_BND* d = BND_classic_app_data(boundary);
  if (!d) return false;
  d->use_blank_distance = use;
  d->blank_distance = distance;
  return true;
}

bool BNDIsFromFace(const RING_header_s* boundary) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  return h && h->face != NULL_TAG;
}

bool BNDMemberIsExtended(const RING_node_s* member) {
  // A member of a boundary of the newer kind (host/cam/boundary.hpp) answers its own flag.
  if (member && member->app_kind == BND_MEMBER_APP_KIND) return BND_ITEM_is_extended(member);
  const BND_classic_member_s* m = BND_classic_member(member);
  return m && m->extended != 0;
}
bool BNDMemberIsTrimmed(const RING_node_s* member) {
  const BND_classic_member_s* m = BND_classic_member(member);
  return m && m->trimmed != 0;
}
bool BNDHasExtended(const RING_header_s* boundary) {
  for (RING_node_s* n = boundary ? boundary->first : nullptr; n; n = n->next)
    if (BNDMemberIsExtended(n)) return true;
  return false;
}
bool BNDHasTrimmed(const RING_header_s* boundary) {
  for (RING_node_s* n = boundary ? boundary->first : nullptr; n; n = n->next)
    if (BNDMemberIsTrimmed(n)) return true;
  return false;
}
void BNDDelExtended(RING_header_s* boundary) { classic_delete_members_if(boundary, BNDMemberIsExtended); }
void BNDDelTrimmed(RING_header_s* boundary) {
  // A trimmed member goes back to its whole curve: the trim is deleted.
  for (RING_node_s* n = boundary ? boundary->first : nullptr; n; n = n->next)
    if (BND_classic_member_s* m = BND_classic_member(n)) m->trimmed = 0;
}

void BNDFindBoundaryPlane(const RING_header_s* boundary, int plane_type, const double origin[3],
                          const double matrix[9], double out_origin[3], double out_matrix[9]) {
  std::copy(origin, origin + 3, out_origin);
  std::copy(matrix, matrix + 9, out_matrix);
  if (plane_type != 1 || !boundary) return;
  // Newell's normal of the members' start points.
  using host::geom::Vec3;
  std::vector<Vec3> points;
  for (RING_node_s* n = boundary->first; n; n = n->next) {
    double s[3], e[3];
    if (classic_member_ends(n, s, e)) points.push_back({s[0], s[1], s[2]});
  }
  if (points.size() < 3) return;
  Vec3 normal{0, 0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[(i + 1) % points.size()];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  const double len = host::geom::length(normal);
  if (len < 1e-12) return;
  normal = {normal.x / len, normal.y / len, normal.z / len};
  if (normal.z < 0) normal = {-normal.x, -normal.y, -normal.z};
  Vec3 x{matrix[0], matrix[1], matrix[2]};
  x = x - normal * host::geom::dot(x, normal);
  if (host::geom::length(x) < 1e-9) x = host::geom::cross(Vec3{0, 1, 0}, normal);
  const double xl = host::geom::length(x);
  x = {x.x / xl, x.y / xl, x.z / xl};
  const Vec3 y = host::geom::cross(normal, x);
  const double m[9] = {x.x, x.y, x.z, y.x, y.y, y.z, normal.x, normal.y, normal.z};
  std::copy(m, m + 9, out_matrix);
  out_origin[0] = points[0].x;
  out_origin[1] = points[0].y;
  out_origin[2] = points[0].z;
}

void BNDUpdateBoundaryPlane(RING_header_s* boundary, int plane_type, const double origin[3], const double matrix[9]) {
  BND_classic_header_s* h = BND_classic_header(boundary);
  if (!h) return;
  h->plane_type = plane_type;
  std::copy(origin, origin + 3, h->plane_origin);
  std::copy(matrix, matrix + 9, h->plane_matrix);
}

void BNDML_update_bnd_midpt_dirvec(RING_header_s* boundary) {
  if (BND_is_classic_boundary(boundary)) ++host::cam::classic_boundary_state().member_updates;
}

void BNDDrawBoundary(const RING_header_s* boundary, int color) {
  if (BND_is_classic_boundary(boundary)) classic_draw(boundary, color);
}

void BNDResetColorBndFromDataBase(RING_header_s* boundary) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  if (h) classic_draw(boundary, h->color != 0 ? h->color : classic_kind_color(h->geometry_type));
}

void BND_remove_bnd_data(RING_header_s* boundary) {
  if (BND_is_classic_boundary(boundary)) APP_DATA__set_app_data(&boundary->app_list, APP_DATA_KEY_BOUNDARY, nullptr);
}

void BNDRemoveFaceAssociativity(RING_header_s* boundary) {
  if (BND_classic_header_s* h = BND_classic_header(boundary)) {
    h->face = NULL_TAG;
    h->face_association = 0;
  }
}

void BNDRemoveSolidFaceAssociativity(RING_header_s* part_geometry) {
  for (RING_node_s* node = part_geometry ? part_geometry->first : nullptr; node; node = node->next)
    BNDRemoveFaceAssociativity(BND_boundary_of_node(node));
}

void BNDDisplayPartGeometry(RING_header_s* part_geometry, const RING_header_s* highlight, int color) {
  for (RING_node_s* node = part_geometry ? part_geometry->first : nullptr; node; node = node->next) {
    const RING_header_s* b = BND_boundary_of_node(node);
    if (!BNDIsValid(b)) continue;
    classic_draw(b, b == highlight ? CP_ask_highlight_color() : (color != 0 ? color : classic_kind_color(BND_classic_header(b)->geometry_type)));
  }
}

namespace {

// The square of the distance in the screen plane (x, y) from `position` to
// the chord from a to b.
double screen_distance2_to_chord(const double a[3], const double b[3], const double position[3]) {
  const double ax = a[0], ay = a[1], bx = b[0] - ax, by = b[1] - ay;
  const double len2 = bx * bx + by * by;
  const double t = std::clamp(len2 > 0 ? ((position[0] - ax) * bx + (position[1] - ay) * by) / len2 : 0.0, 0.0, 1.0);
  const double dx = ax + t * bx - position[0], dy = ay + t * by - position[1];
  return dx * dx + dy * dy;
}

// The square of a member's distance in the screen plane to `position`: to
// the chord of a member of the newer kind, to the nearest chord between
// samples of a classic member's curve; negative for a member without one.
double member_screen_distance2(const RING_node_s* n, const double position[3]) {
  if (n->app_kind == BND_MEMBER_APP_KIND) {
    const auto* bm = static_cast<const BND_member_s*>(n->app_data);
    return !bm || bm->extended ? -1.0 : screen_distance2_to_chord(bm->start, bm->end, position);
  }
  const BND_classic_member_s* m = BND_classic_member(n);
  if (!m || m->eid == 0) return -1.0;
  // Evaluated in place: a copy of each curve would read its whole record.
  const host::geom::Curve* curve = host::geom::find_curve(static_cast<tag_t>(m->eid));
  if (!curve) return -1.0;
  double d2 = -1.0;
  double previous[3] = {0, 0, 0};
  for (int i = 0; i <= kClassicPickSamples; ++i) {
    double p[3];
    curve->evaluate(m->start_parameter + (m->end_parameter - m->start_parameter) * i / kClassicPickSamples).point.to(p);
    if (i > 0) {
      const double d = screen_distance2_to_chord(previous, p, position);
      if (d2 < 0 || d < d2) d2 = d;
    }
    std::copy(p, p + 3, previous);
  }
  return d2;
}

}  // namespace

RING_node_s* BNDFindClosestMember(const RING_header_s* boundary, const double position[3], double* distance) {
  RING_node_s* best = nullptr;
  double best_d = 0.0;
  RING_walk_asking_ahead(boundary, kCurvesAhead, classic_ask_curve_ahead, [&](RING_node_s* n) {
    const double d = member_screen_distance2(n, position);
    if (d >= 0 && (!best || d < best_d)) {
      best = n;
      best_d = d;
    }
  });
  if (distance) *distance = best ? std::sqrt(best_d) : 0.0;
  return best;
}

tag_t BNDSaveAsPermanent(const RING_header_s* boundary, const char* name, BND_member_filter_fn filter, int /*flag*/) {
  if (!BND_is_classic_boundary(boundary) || !name) return NULL_TAG;
  const tag_t tag = host::geom::create_entity(kClassicPermanentEntityType, 0, name);
  host::geom::Entity* e = host::geom::find(tag);
  for (RING_node_s* n = boundary->first; n; n = n->next) {
    const BND_classic_member_s* m = BND_classic_member(n);
    if (m && (!filter || filter(n))) e->members.push_back(static_cast<tag_t>(m->eid));
  }
  return tag;
}

int BNDCurrentPartUnit() { return PART_ask_units() == PART_UNITS_INCH ? 2 : 1; }

void bndwcs(double origin[3], double matrix[9]) {
  WCS_ask_origin(origin);
  WCS_ask_matrix(matrix);
}

int CCD_ask_bnd_pln_typ() { return host::cam::classic_boundary_state().defaults.plane_type; }
int CCD_ask_bnd_typ() { return host::cam::classic_boundary_state().defaults.boundary_type; }
int CCD_ask_bnd_fce_hol() { return host::cam::classic_boundary_state().defaults.face_holes; }
int CCD_ask_bnd_fce_iln() { return host::cam::classic_boundary_state().defaults.face_islands; }

int BNDML_GetBoundaryListColor(int operation_code) {
  // Drive boundaries of the surface-contouring codes are listed in the
  // trim colour; others in the part colour.
  return operation_code == 210 || operation_code == 211 ? CP_ask_trim_geom_color() : CP_ask_part_geom_color();
}

// --- members one by one ---------------------------------------------------------

RING_node_s* BND_classic_insert_member(RING_header_s* boundary, RING_node_s* before,
                                       const BND_classic_member_s& member, const APP_BND_MEMBER* data) {
  if (!BND_is_classic_boundary(boundary)) return nullptr;
  return classic_member_made(boundary, before, member, data);
}

APP_BND_MEMBER* BND_classic_member_app_data_made(RING_header_s* boundary, RING_node_s* member) {
  if (!BND_is_classic_boundary(boundary) || !BND_classic_member(member)) return nullptr;
  if (APP_BND_MEMBER* d = BND_classic_member_app_data(member)) return d;
  APP_BND_MEMBER fresh;
  fresh.tool_position = 1;
  fresh.eid = BND_classic_member(member)->eid;
  return classic_member_data_made(boundary, member, fresh);
}

void BNDRemoveMember(RING_header_s* boundary, RING_node_s* member) {
  if (BND_is_classic_boundary(boundary) && member) RING_disconnect_node(boundary, member);
}

void BNDUpdateMemberMidPoint(RING_node_s* member) {
  if (BND_classic_member(member)) ++host::cam::classic_boundary_state().mid_points;
}

void BNDSetFirstMemberOfBoundary(RING_header_s* boundary, RING_node_s* member) {
  if (!BND_is_classic_boundary(boundary) || !member) return;
  // The members before it go to the end, in their order.
  RING_rotate_to_first(boundary, member);
}

void BNDCreateTrimmedMember(RING_header_s* boundary, int at_start) {
  if (!BND_is_classic_boundary(boundary)) return;
  if (BND_classic_member_s* m = BND_classic_member(at_start ? boundary->first : boundary->last)) m->trimmed = 1;
}

void BNDRemovePostCommand(RING_node_s* member) {
  if (APP_BND_MEMBER* d = BND_classic_member_app_data(member)) {
    d->start_post_set = d->end_post_set = 0;
    d->use_start_post = d->use_end_post = 0;
  }
}

void BNDSharePostCommand(RING_header_s* boundary, const RING_node_s* from, RING_node_s* to) {
  const APP_BND_MEMBER* source = BND_classic_member_app_data(from);
  APP_BND_MEMBER* target = BND_classic_member_app_data_made(boundary, to);
  if (!source || !target) return;
  target->start_post_set = source->start_post_set;
  target->end_post_set = source->end_post_set;
  target->use_start_post = source->use_start_post;
  target->use_end_post = source->use_end_post;
}

int BNDFindClosestEndPointsMember(const RING_header_s* /*boundary*/, const RING_node_s* member,
                                  const double position[3]) {
  double s[3], e[3];
  if (!position || !classic_member_ends(member, s, e)) return 0;
  const double ds = std::hypot(s[0] - position[0], s[1] - position[1]);
  const double de = std::hypot(e[0] - position[0], e[1] - position[1]);
  return ds <= de ? 1 : 0;
}

void BNDPutMemberAppToolPosition(RING_header_s* boundary, RING_node_s* member, int position) {
  if (APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member)) d->tool_position = position;
  if (BND_classic_member_s* m = BND_classic_member(member)) m->tool_location = position;
}
void BNDPutMemberAppTolerances(RING_header_s* boundary, RING_node_s* member, int use, double intol, double outtol) {
  if (APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member)) {
    d->use_tolerances = use;
    d->intol = intol;
    d->outtol = outtol;
  }
}
void BNDPutMemberAppStock(RING_header_s* boundary, RING_node_s* member, int use, double stock) {
  if (APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member)) {
    d->use_stock = use;
    d->stock = stock;
  }
}
void BNDPutMemberAppCutFeed(RING_header_s* boundary, RING_node_s* member, int use, BND_feed_s feed) {
  if (APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member)) {
    d->use_cut_feed = use;
    d->cut_feed = feed;
  }
}
void BNDPutMemberAppPostSet(RING_header_s* boundary, RING_node_s* member, int kind, unsigned set, int use) {
  APP_BND_MEMBER* d = BND_classic_member_app_data_made(boundary, member);
  if (!d) return;
  if (kind == 1) {
    d->start_post_set = set;
    d->use_start_post = use;
  } else if (kind == 2) {
    d->end_post_set = set;
    d->use_end_post = use;
  }
}

void BNDPutSeqMembersAppData(RING_header_s* boundary, RING_node_s* start, RING_node_s* end,
                             const APP_BND_MEMBER* data) {
  if (!BND_is_classic_boundary(boundary) || !start || !end || !data) return;
  RING_node_s* n = start;
  for (int guard = 0; n && guard < boundary->count; ++guard) {
    BNDPutMemberAppToolPosition(boundary, n, data->tool_position);
    if (data->use_tolerances != 2) BNDPutMemberAppTolerances(boundary, n, data->use_tolerances, data->intol, data->outtol);
    if (data->use_stock != 2) BNDPutMemberAppStock(boundary, n, data->use_stock, data->stock);
    if (data->use_cut_feed != 2) BNDPutMemberAppCutFeed(boundary, n, data->use_cut_feed, data->cut_feed);
    if (n == end) break;
    n = n->next ? n->next : boundary->first;
  }
}

void BNDClearDisplayOnTantoOfBnd(const RING_header_s* boundary) {
  host::cam::MemberDisplay d;
  d.boundary = boundary;
  d.clear_tanto = true;
  host::cam::classic_boundary_state().member_displays.push_back(d);
}

void BNDDisplayBoundaryAndMember(const RING_header_s* boundary, const RING_node_s* member, int color,
                                 int /*tool_position_display*/) {
  host::cam::classic_boundary_state().member_displays.push_back({boundary, member, member, color, false});
  classic_draw(boundary, color);
}

void BNDDisplayBoundaryAndSeqMember(const RING_header_s* boundary, const RING_node_s* first, const RING_node_s* last,
                                    int color, int /*tool_position_display*/) {
  host::cam::classic_boundary_state().member_displays.push_back({boundary, first, last, color, false});
  classic_draw(boundary, color);
}

int BND_get_tool_position_display(int code) {
  // The contouring codes show where the tool stands on each member.
  return code == 210 || code == 211 ? 1 : 0;
}
