// Slug-check services of the wire-EDM core: pointer attributes, corner mode
// and stepovers, the need-update switch, and sampling, offsetting and
// combining polygon chains with libpolyclipping (integer coordinates: part
// units scaled by kSlugScale).
#include "host/cam/wire_edm_slug.hpp"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "adapters.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

namespace {

// Samples boundaries into chains of vertices, then offsets or unites those chains with Clipper on
// integer coordinates. Sampling works in the boundary plane's own axes and notes the material side
// in the chain's header, which the offset later reads to choose its direction. Results return as
// closed chains in the output ring's pool. The context's state also holds pointers by object tag
// and attribute, the need-update switch with its count of marks, and the corner modes asked for.
struct WireEdmSlugState {
  std::map<std::pair<std::uint32_t, int>, void*> pointers;
  bool need_update = true;
  int marks = 0;
  std::vector<int> offset_corner_modes;
};
WireEdmSlugState& wire_edm_slug_state() { return host::context().slot<WireEdmSlugState>(); }

// Coordinates are rounded to a millionth of a part unit: 12.3456789 becomes 12345679 and comes
// back as 12.345679.
constexpr double kSlugScale = 1.0e6;        // integer units per part unit
constexpr double kSlugArcTolerance = 1.0e-3;  // part units

const CHAIN_vertex_s* slug_vertex(const RING_node_s* n) { return static_cast<const CHAIN_vertex_s*>(n->app_data); }

// Only the first two coordinates go into the path; the third is dropped, so chains must already
// lie in a common plane.
ClipperLib::Path slug_path_of(const RING_header_s* chain) {
  ClipperLib::Path path;
  path.reserve(static_cast<std::size_t>(RING_count(chain)));
  for (const RING_node_s* n = chain ? chain->first : nullptr; n; n = n->next)
    if (const CHAIN_vertex_s* v = slug_vertex(n))
      path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v->point[0] * kSlugScale)),
                        static_cast<ClipperLib::cInt>(std::llround(v->point[1] * kSlugScale)));
  return path;
}

void slug_append_paths(const ClipperLib::Paths& paths, const CHAIN_header_s& header, RING_header_s* out) {
  for (const ClipperLib::Path& path : paths) {
    // A path with fewer than two points makes no chain.
    if (path.size() < 2) continue;
    RING_header_s* chain = CHAIN_create_in_pool(out->pool, header);
    for (const ClipperLib::IntPoint& p : path) {
      const double xyz[3] = {static_cast<double>(p.X) / kSlugScale, static_cast<double>(p.Y) / kSlugScale, 0.0};
      CHAIN_add_vertex(chain, xyz);
    }
    // Clipper leaves out the repeated end point, so the first vertex is added again: a square's 4
    // corners become 5 vertices. Repeating the stored values lets the exact comparison in
    // CHAIN_is_closed succeed.
    CHAIN_add_vertex(chain, static_cast<const CHAIN_vertex_s*>(chain->first->app_data)->point);  // closed
    CHAIN_add_to_ring(out, chain);
  }
}

}  // namespace

void* OM_ask_pointer(const ZQS::PARAM* object, int attribute) {
  if (!object) return nullptr;
  auto& pointers = wire_edm_slug_state().pointers;
  auto it = pointers.find({object->GetTag(), attribute});
  return it == pointers.end() ? nullptr : it->second;
}

// The pointer is only borrowed and is not freed here. Null removes the entry, so the map holds no
// null pointers.
void OM_set_pointer(ZQS::PARAM* object, int attribute, void* pointer) {
  if (!object) return;
  if (pointer) wire_edm_slug_state().pointers[{object->GetTag(), attribute}] = pointer;
  else wire_edm_slug_state().pointers.erase({object->GetTag(), attribute});
}

double WEOP__ask_burn_width(const ZQS::PARAM* operation) {
  return WEOP_is_wire_edm(operation) ? operation->ask_real(WEOP_ATT_WIRE_DIAMETER) : 0.0;
}

double WE_ask_step_over(const ZQS::PARAM* operation, int pass) {
  if (!WEOP_is_wire_edm(operation) || pass < 1) return 0.0;
  double sizes[WEOP_kStepoverRows] = {};
  int counts[WEOP_kStepoverRows] = {};
  const int rows = WEOP__ask_real_array(operation, WEOP_ATT_STEPOVER_SIZES, sizes, WEOP_kStepoverRows);
  // Without a table the single stepover distance serves every pass.
  if (rows <= 0) return operation->ask_real(WEOP_ATT_STEPOVER_DISTANCE);
  const int counted = WEOP__ask_int_array(operation, WEOP_ATT_STEPOVER_PASSES, counts, WEOP_kStepoverRows);
  int first = 1;
  for (int r = 0; r < rows && r < WEOP_kStepoverRows; ++r) {
    // A row that has no count stands for one pass; a count of 0 or less makes the row serve none.
    const int n = r < counted ? counts[r] : 1;
    if (n > 0 && pass < first + n) return sizes[r];
    first += n > 0 ? n : 0;
  }
  return 0.0;
}

void PARAM_set_need_update(bool on) { wire_edm_slug_state().need_update = on; }
bool PARAM_ask_need_update() { return wire_edm_slug_state().need_update; }
void PARAM_note_need_update(const ZQS::PARAM* object) {
  // Marks are counted only while the switch is on; turning it off does not reset them.
  if (object && wire_edm_slug_state().need_update) ++wire_edm_slug_state().marks;
}

int WE_bnd_ask_material_side(int, const BND_boundary_s* boundary, CMEM_pool_s*) {
  return boundary ? boundary->material_side : 1;
}

bool CHAIN_is_closed(const RING_header_s* chain) {
  // Three vertices are the least that count as closed, since the last must repeat the first. The
  // comparison that follows is exact, without a tolerance.
  if (!chain || RING_count(chain) < 3) return false;
  const CHAIN_vertex_s* a = slug_vertex(chain->first);
  const CHAIN_vertex_s* b = slug_vertex(chain->last);
  return a && b && a->point[0] == b->point[0] && a->point[1] == b->point[1] && a->point[2] == b->point[2];
}

int WE_sample_boundary(const BND_boundary_s* boundary, const double*, int side, int, int direction,
                       const ZQS::PARAM*, RING_header_s* chain) {
  if (!boundary || !boundary->members || !boundary->members->first || !chain || !chain->pool) return 0;
  WE_BND_app_data_s* data = WE_BND_ask_app_data(boundary);
  // A boundary without application data is refused before anything is added to the chain.
  if (!data) return 0;
  // The sampled points stay in this pool, and order holds pointers to them, so the guard must
  // outlive the loops below.
  host::PoolGuard scratch("wedm sample");
  RING_header_s* points = RING_create_in_pool_private(scratch.get(), __FILE__, __LINE__);
  if (!BND_sample(boundary, points)) return 0;
  auto* header = static_cast<CHAIN_header_s*>(chain->record);
  // The offset reads the side back from code1 to tell which way leads from the material.
  if (header) header->code1 = side;
  std::vector<const double*> order;
  for (const RING_node_s* n = points->first; n; n = n->next) order.push_back(static_cast<const double*>(n->app_data));
  if (direction < 0) std::reverse(order.begin(), order.end());
  const BND_plane_s& plane = boundary->plane;
  for (const double* p : order) {
    // In the plane's axes, from its origin.
    double d[3], uv[3] = {0, 0, 0};
    // With origin (10, 0, 5), axes (1, 0, 0) and (0, 1, 0), the point (12, 3, 5) gives the
    // difference (2, 3, 0) and so the vertex (2, 3, 0). The third coordinate stays 0.
    for (int k = 0; k < 3; ++k) d[k] = p[k] - plane.origin[k];
    for (int k = 0; k < 3; ++k) {
      uv[0] += d[k] * plane.axis_u[k];
      uv[1] += d[k] * plane.axis_v[k];
    }
    CHAIN_add_vertex(chain, uv);
  }
  // The chain carries the same data record as the boundary, not a copy, so a change through one
  // shows in the other.
  APP_DATA__set_app_data(&chain->app_list, WE_BND_APP_DATA_KEY, data);
  return 1;
}

int WE_chain_offset_general(const RING_header_s* chain, double distance, int, int corner_mode, RING_header_s* out) {
  // The mode is noted before the checks, so refused calls appear in the list too.
  wire_edm_slug_state().offset_corner_modes.push_back(corner_mode);
  if (!CHAIN_is_chain(chain) || RING_count(chain) < 2 || !std::isfinite(distance) || !out) return -1;
  const auto* header = static_cast<const CHAIN_header_s*>(chain->record);
  ClipperLib::Path path = slug_path_of(chain);
  const bool closed = CHAIN_is_closed(chain);
  // Clipper closes a polygon by itself, so the repeated last vertex is dropped.
  if (closed) path.pop_back();
  const ClipperLib::JoinType join = corner_mode == 1   ? ClipperLib::jtSquare
                                    : corner_mode == 2 ? ClipperLib::jtRound
                                                       : ClipperLib::jtMiter;
  // The miter limit of 2 is a multiple of the offset distance. The arc tolerance is scaled like
  // the coordinates, to 1000 integer units, and matters for round corners.
  ClipperLib::ClipperOffset offset(2.0, kSlugArcTolerance * kSlugScale);
  // The sign of the distance is ignored, since a closed chain takes its direction from the side. A
  // distance of 0.1 gives 100000 units.
  double delta = std::fabs(distance) * kSlugScale;
  if (closed) {
    // Away from the material: side 1 puts it on the chain's right, so the
    // offset goes left (into a counter-clockwise region); side 3 the other way.
    const bool counter_clockwise = ClipperLib::Orientation(path);
    // Left of a counter-clockwise chain is its inside, left of a clockwise one its outside. So
    // side 1 shrinks the first and grows the second, and side 3 does the opposite.
    const bool inward = (header && header->code1 == 1) == counter_clockwise;
    // The direction was settled with the original orientation, so reversing the path now does not
    // alter it. Afterwards a positive delta grows the region and a negative one shrinks it.
    if (!counter_clockwise) ClipperLib::ReversePath(path);
    if (inward) delta = -delta;
    offset.AddPath(path, join, ClipperLib::etClosedPolygon);
  } else {
    // An open chain has no inside, so the side is not used: the result is an outline around both
    // sides of it, cut off flat at the ends.
    offset.AddPath(path, join, ClipperLib::etOpenButt);
  }
  ClipperLib::Paths result;
  offset.Execute(result, delta);
  const int before = RING_count(out);
  slug_append_paths(result, header ? *header : CHAIN_header_s{}, out);
  // Counts the chains added by this call. An offset that shrinks the region to nothing answers 0,
  // while refused input answers -1.
  return RING_count(out) - before;
}

int WE_chains_boolean(const RING_header_s* in, int, const ZQS::PARAM*, RING_header_s* out) {
  if (!in || !out || RING_count(in) == 0) return 0;
  ClipperLib::Clipper clipper;
  const CHAIN_header_s* header = nullptr;
  for (const RING_node_s* n = in->first; n; n = n->next) {
    const RING_header_s* chain = CHAIN_of_node(n);
    if (!chain) continue;
    // The first chain's header goes to all results, so the headers of later chains have no effect.
    if (!header) header = static_cast<const CHAIN_header_s*>(chain->record);
    ClipperLib::Path path = slug_path_of(chain);
    if (CHAIN_is_closed(chain)) path.pop_back();
    // Fewer than three points enclose no area. A chain that is not closed is still taken as a
    // polygon, with its ends joined.
    if (path.size() >= 3) clipper.AddPath(path, ClipperLib::ptSubject, true);
  }
  ClipperLib::Paths result;
  // Under the non-zero rule, overlapping regions of the same orientation merge, and one of
  // opposite orientation inside another cuts a hole, which comes out as a chain of its own.
  // Success answers 1 even if no chain results.
  if (!clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return 0;
  slug_append_paths(result, header ? *header : CHAIN_header_s{}, out);
  return 1;
}

int host::cam::need_update_marks() { return wire_edm_slug_state().marks; }
const std::vector<int>& host::cam::offset_corner_modes() { return wire_edm_slug_state().offset_corner_modes; }
