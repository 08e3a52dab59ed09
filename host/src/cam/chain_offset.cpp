/*
 * Turns a boundary into a chain of straight segments that carry allowances, then reshapes such a
 * chain by taking out ignored members or by offsetting its segments. MCHN_sample_one_bnd works in
 * the boundary's plane coordinates and hangs a segment's record on the vertex that ends it, with
 * one further record on the chain for closedness and material side. Both reshaping steps need that
 * chain record and return 0 without it. They change copies of the segments, append the new
 * vertices behind the old ones and drop the old ones last, since the records are still reached
 * through the old nodes.
 */
#include "host/cam/chain_offset.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "record_blocks.hpp"

using host::geom::Vec3;

namespace {

// Allowance of one stock or offset record at a fraction of the member.
double co_record_allowance(const GM_APP_ofs_s& r, double t) {
  if (!r.on) return 0.0;
  switch (r.mode) {
    case 2: return std::max(r.first_distance, r.second_distance);
    // Runs linearly along the member: start 1, end 3 and t 0.25 give 1.5.
    case 4: return r.conical_start + t * (r.conical_end - r.conical_start);
    case 5: {
      // The clamp keeps the reads inside the fixed table whatever count the record states.
      const int count = std::clamp(r.variable.count, 0, GM_APP_kVariableEntries);
      if (count == 0) return 0.0;
      const GM_APP_variable_entry_s* rows = r.variable.entries;
      // The distance is held constant before the first row and after the last one.
      if (t <= rows[0].position) return rows[0].distance;
      for (int i = 1; i < count; ++i)
        if (t <= rows[i].position) {
          const double span = rows[i].position - rows[i - 1].position;
          // The first row at or past t is used, so rows are expected in rising position. Rows
          // (0.2, 1) and (0.6, 3) with t 0.5 give f = 0.75 and a distance of 2.5.
          const double f = span > 0.0 ? (t - rows[i - 1].position) / span : 1.0;
          return rows[i - 1].distance + f * (rows[i].distance - rows[i - 1].distance);
        }
      return rows[count - 1].distance;
    }
    default: return r.value;
  }
}

struct CoSeg {
  Vec3 a, b;
  RING_node_s* node = nullptr;  // the vertex that ended it in the chain as it was
};

TURN_chain_data_s* co_chain_data(const RING_header_s* chain) {
  if (!CHAIN_is_chain(chain)) return nullptr;
  return static_cast<TURN_chain_data_s*>(APP_DATA__ask_app_data(&chain->app_list, APP_DATA_KEY_TURN_SEGMENT));
}

// The vertex must carry its vertex record; there is no null check here.
Vec3 co_point(const RING_node_s* vertex) { return Vec3::from(static_cast<const CHAIN_vertex_s*>(vertex->app_data)->point); }

std::vector<CoSeg> co_segments(const RING_header_s* chain) {
  std::vector<CoSeg> segs;
  segs.reserve(static_cast<std::size_t>(std::max(RING_count(chain) - 1, 0)));
  // Four vertices give three segments. The stored node is the end vertex, because that is where
  // the segment's record hangs.
  for (RING_node_s* v = chain->first; v && v->next; v = v->next) segs.push_back({co_point(v), co_point(v->next), v->next});
  return segs;
}

TURN_segment_data_s* co_data(const RING_node_s* vertex) {
  return vertex ? static_cast<TURN_segment_data_s*>(APP_DATA__ask_app_data(&vertex->app_list, APP_DATA_KEY_TURN_SEGMENT))
                : nullptr;
}

// Null data adds a bare vertex, as for the start of a chain, which ends no segment.
RING_node_s* co_add(RING_header_s* chain, const Vec3& p, TURN_segment_data_s* data) {
  double xyz[3];
  p.to(xyz);
  RING_node_s* node = CHAIN_add_vertex(chain, xyz);
  if (data) APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_TURN_SEGMENT, data);
  return node;
}

// The chain's vertices as they were go once the new ones follow them (the
// new ones are made while the old ones, and the data they carry, are alive).
void co_drop_first(RING_header_s* chain, int count) {
  while (count-- > 0 && chain->first) RING_disconnect_node(chain, chain->first);
}

// The blocks a chain's segment records are made in, in the chain's pool
// under APP_DATA_KEY_TURN_SEGMENT_RECORDS, made with its first record: a
// chain of thousands of segments sampled, cut and offset makes no pool
// allocation per segment, and the records of its segments lie side by side
// in the order they were made.
using CoSegmentRecords = host::cam::RecordBlocks<TURN_segment_data_s>;

TURN_segment_data_s* co_new_data(RING_header_s* chain, const TURN_segment_data_s& d) {
  auto* records =
      static_cast<CoSegmentRecords*>(APP_DATA__ask_app_data(&chain->app_list, APP_DATA_KEY_TURN_SEGMENT_RECORDS));
  if (!records) {
    records = HOST_POOL_NEW(CoSegmentRecords, chain->pool);
    // Without memory for the blocks the result is null, and co_add then adds the vertex with no
    // record.
    if (!records) return nullptr;
    APP_DATA__set_app_data(&chain->app_list, APP_DATA_KEY_TURN_SEGMENT_RECORDS, records);
  }
  return records->make(d);
}

// Where the lines a + s da and b + t db cross (plane coordinates); false when parallel.
bool co_cross(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db, double* s, double* t) {
  // For a = (0,0), da = (4,0), b = (6,-2), db = (0,4) this is 16, so s = 1.5 and t = 0.5: the
  // lines cross at (6,0). s above 1 lies past the end of the first segment, t below 0 before the
  // start of the second. The directions are not unit vectors, so the parallel test depends on
  // their lengths too.
  const double den = da.x * db.y - da.y * db.x;
  if (std::fabs(den) <= 1e-12) return false;
  const Vec3 w = b - a;
  *s = (w.x * db.y - w.y * db.x) / den;
  *t = (w.x * da.y - w.y * da.x) / den;
  return true;
}

// Stepping along a flattened direction keeps the z of the point it starts from.
Vec3 co_flat(const Vec3& v) { return {v.x, v.y, 0.0}; }

}  // namespace

// Adds what the whole list carries to what the member carries. With turning_list the member's
// records are evaluated at the fraction; otherwise its plain stock and offset values are added and
// the fraction plays no part.
double MCHN_member_allowance(const BND_boundary_s* boundary, const RING_node_s* member, double fraction,
                             int turning_list) {
  if (!boundary || !member) return 0.0;
  const RING_header_s* ring = boundary->members;
  double total = 0.0, value = 0.0;
  if (GM_APP_ask_stock_on_list(ring, &value)) total += value;
  if (GM_APP_ask_offset_on_list(ring, &value)) total += value;
  if (turning_list) {
    if (const GM_APP_ofs_s* r = GM_APP_stock_data_of_item(member)) total += co_record_allowance(*r, fraction);
    if (const GM_APP_ofs_s* r = GM_APP_offset_data_of_item(member)) total += co_record_allowance(*r, fraction);
  } else {
    if (GM_APP_ask_stock_on_item(ring, member, &value)) total += value;
    if (GM_APP_ask_offset_on_item(ring, member, &value)) total += value;
  }
  return total;
}

// The chain returned has a pool of its own and belongs to the caller, who releases it with
// CHAIN_delete. Null comes back for a missing or empty boundary, an unusable tolerance or a member
// whose geometry cannot be obtained.
RING_header_s* MCHN_sample_one_bnd(const BND_boundary_s* boundary, const double axis[3], double chord_tolerance,
                                   double point_tolerance, int turning_list, int closed, int geometry_type) {
  // Testing for not greater than zero turns away NaN tolerances as well as zero and negative ones.
  if (!boundary || !boundary->members || !boundary->members->first || !(chord_tolerance > 0.0) ||
      !(point_tolerance > 0.0))
    return nullptr;
  CHAIN_header_s header;
  double csys[12];
  BND__ask_plane_csys(boundary, csys);
  // The twelve numbers are the origin followed by the x, y and z axes.
  std::copy_n(csys, 3, header.csys.origin);
  std::copy_n(csys + 3, 3, header.csys.x_axis);
  std::copy_n(csys + 6, 3, header.csys.y_axis);
  std::copy_n(csys + 9, 3, header.csys.z_axis);
  header.code1 = geometry_type;
  if (axis) std::copy_n(axis, 3, header.vector);
  RING_header_s* chain = CHAIN_create(header);
  const Vec3 origin = Vec3::from(csys), u = Vec3::from(csys + 3), v = Vec3::from(csys + 6), n = Vec3::from(csys + 9);
  // The inverse of chain_point for perpendicular unit axes: vertices are stored in plane
  // coordinates, and the header's csys takes them back to space.
  auto local = [&](const Vec3& p) {
    const Vec3 r = p - origin;
    return Vec3{host::geom::dot(r, u), host::geom::dot(r, v), host::geom::dot(r, n)};
  };
  // The chain already owns a pool by now, so an early exit has to go through here to release it.
  auto fail = [&]() -> RING_header_s* {
    CHAIN_delete(chain);
    return nullptr;
  };
  Vec3 last;
  bool first = true;
  int index = 0;
  // Points of a member after its start, with the fraction of the member each
  // ends, and where a line splits: kept from member to member, not allocated for each.
  std::vector<std::pair<Vec3, double>> points;
  std::vector<double> fractions;
  for (const RING_node_s* m = boundary->members->first; m; m = m->next) {
    ++index;
    BND_ITEM_geometry_s g;
    if (!BND_ITEM__ask_geometry_data(m, &g)) return fail();
    points.clear();
    const Vec3 a = Vec3::from(g.start), b = Vec3::from(g.end);
    if (g.type == BND_ITEM_ARC) {
      double c[3];
      if (!BND_circle_through(g.start, g.through, g.end, c)) return fail();
      const Vec3 centre = Vec3::from(c);
      const Vec3 ra = a - centre;
      const double radius = host::geom::length(ra);
      // Taken from start, through point and end in that order, so a positive angle about this
      // normal runs from the start through the middle point to the end.
      const Vec3 normal = host::geom::unitise(host::geom::cross(Vec3::from(g.through) - a, b - Vec3::from(g.through)), 0.0);
      const Vec3 e1 = ra * (1.0 / radius), e2 = host::geom::cross(normal, e1);
      const Vec3 rb = b - centre;
      double sweep = std::atan2(host::geom::dot(rb, e2), host::geom::dot(rb, e1));
      // atan2 gives the short way round: -90 degrees here means the arc really sweeps 270.
      if (sweep <= 0.0) sweep += 2.0 * M_PI;
      // The angle whose chord strays from the arc by just the tolerance. Radius 10 and tolerance
      // 0.1 give about 0.283 radians, so a quarter circle needs 6 pieces. A tolerance as large as
      // the radius falls back to quarter turns, as the formula no longer fits.
      const double step = chord_tolerance < radius ? 2.0 * std::acos(1.0 - chord_tolerance / radius) : M_PI / 2;
      // The cap of 256 pieces outranks the tolerance on very fine settings.
      const int count = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, 256);
      for (int i = 1; i <= count; ++i) {
        const double f = static_cast<double>(i) / count;
        const double angle = sweep * f;
        // The last point is the member's own end, not a computed one, so rounding opens no gap to
        // the next member.
        points.emplace_back(i == count ? b : centre + e1 * (radius * std::cos(angle)) + e2 * (radius * std::sin(angle)), f);
      }
    } else {
      // A line splits where a variable table of its records has a row, so
      // that the allowance changes there and only there.
      fractions.assign(1, 1.0);
      if (turning_list) {
        for (bool stock : {true, false}) {
          const GM_APP_ofs_s* r = stock ? GM_APP_stock_data_of_item(m) : GM_APP_offset_data_of_item(m);
          if (!r || !r->on || r->mode != 5) continue;
          const int count = std::clamp(r->variable.count, 0, GM_APP_kVariableEntries);
          for (int k = 0; k < count; ++k)
            if (r->variable.entries[k].position > 0.0 && r->variable.entries[k].position < 1.0)
              fractions.push_back(r->variable.entries[k].position);
        }
        // Stock rows and offset rows are mixed at this point, with 1.0 in front. Rows at 0.5 and
        // 0.25 come out as 0.25, 0.5, 1; a repeated fraction adds no segment, because its point
        // falls to the tolerance test below.
        std::sort(fractions.begin(), fractions.end());
      }
      for (double f : fractions) points.emplace_back(f == 1.0 ? b : a + (b - a) * f, f);
    }
    if (first) {
      last = local(a);
      co_add(chain, last, nullptr);
      first = false;
    }
    int ignore = 0;
    // A non-zero flag of the operation decides. If it is absent or 0 the geometry group is asked,
    // and with no answer there the member is not ignored.
    if (!GM_APP_ask_ignore_member_per_oper_on_item(m, &ignore) || ignore == 0)
      if (!GM_APP_ask_ignore_member_per_geom_group_on_item(m, &ignore)) ignore = 0;
    double previous_fraction = 0.0;
    for (const auto& [p, f] : points) {
      const Vec3 q = local(p);
      // A point too close to the last one is skipped without moving previous_fraction, so the next
      // segment takes its start allowance from where it really begins.
      if (host::geom::distance2(q, last) <= point_tolerance * point_tolerance) continue;
      TURN_segment_data_s d;
      d.member = m;
      d.member_index = index;
      d.start_allowance = MCHN_member_allowance(boundary, m, previous_fraction, turning_list);
      d.end_allowance = MCHN_member_allowance(boundary, m, f, turning_list);
      // States other than 1 and 2 are stored as 0, which the later steps read as not ignored.
      d.ignore = ignore == 1 || ignore == 2 ? ignore : 0;
      co_add(chain, q, co_new_data(chain, d));
      last = q;
      previous_fraction = f;
    }
  }
  auto* data = HOST_POOL_NEW(TURN_chain_data_s, chain->pool);
  data->closed = closed ? 1 : 0;
  // No bridge is added when the last point already falls on the start within the tolerance.
  if (closed && chain->first != chain->last) {
    const Vec3 start = co_point(chain->first);
    if (host::geom::distance2(start, last) > point_tolerance * point_tolerance) {
      TURN_segment_data_s d;  // a bridge the core closes the chain with
      co_add(chain, start, co_new_data(chain, d));
    }
  }
  // Material on the left: an open boundary's side 1; a closed one's by its turn.
  if (!closed) {
    data->material_left = boundary->material_side == 1;
  } else {
    double twice_area = 0.0;
    for (const RING_node_s* p = chain->first; p && p->next; p = p->next) {
      const Vec3 s = co_point(p), e = co_point(p->next);
      // Sums twice the signed area: the unit square walked counter-clockwise gives 2, and
      // clockwise -2. Counter-clockwise has the inside on its left, so side 1 then means material
      // on the left, while side 2 does so for a clockwise chain. A zero area leaves the flag
      // false.
      twice_area += s.x * e.y - e.x * s.y;
    }
    const int direction = twice_area > 0.0 ? 1 : (twice_area < 0.0 ? -1 : 0);
    data->material_left = (direction == 1 && boundary->material_side == 1) || (direction == -1 && boundary->material_side == 2);
  }
  APP_DATA__set_app_data(&chain->app_list, APP_DATA_KEY_TURN_SEGMENT, data);
  return chain;
}

const TURN_segment_data_s* TURN_segment_of(const RING_node_s* vertex) { return co_data(vertex); }
const TURN_chain_data_s* TURN_chain_data_of(const RING_header_s* chain) { return co_chain_data(chain); }

// Returns 0 if the chain has no chain record and 1 otherwise, even when all segments were ignored
// and the chain ends up empty.
int CHAINN_remove_ignored_members(RING_header_s* chain) {
  const TURN_chain_data_s* cd = co_chain_data(chain);
  if (!cd) return 0;
  // Nothing ignored, the usual case: the chain stays as it is, and no
  // segment is gathered for it.
  bool ignored = false;
  // Starts at the second vertex, since the first one ends no segment.
  for (const RING_node_s* v = chain->first ? chain->first->next : nullptr; v && !ignored; v = v->next)
    if (const TURN_segment_data_s* d = co_data(v)) ignored = d->ignore != 0;
  if (!ignored) return 1;
  std::vector<CoSeg> segs = co_segments(chain);
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < segs.size(); ++i)
    if (!co_data(segs[i].node) || co_data(segs[i].node)->ignore == 0) kept.push_back(i);
  if (kept.empty()) {
    co_drop_first(chain, RING_count(chain));
    return 1;
  }
  const std::size_t n = segs.size();
  // After each kept segment: nothing, or the bridge to the next kept one.
  struct Out {
    CoSeg seg;
    bool bridge = false;
    TURN_segment_data_s bridge_data;
  };
  std::vector<CoSeg> kept_segs;
  for (std::size_t k : kept) kept_segs.push_back(segs[k]);
  std::vector<int> gap_state(kept.size(), 0);  // the ignore state of the run after each kept segment; 0 none
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const bool last = i + 1 == kept.size();
    if (last && !cd->closed) break;
    // On a closed chain the run after the last kept segment wraps round. With 5 segments and 1, 2
    // and 4 kept, next is 6 rather than 5, which reveals that segment 0 was ignored.
    const std::size_t next = last ? kept[0] + n : kept[i + 1];
    if (next == kept[i] + 1) continue;
    // The first ignored segment of a run speaks for the whole run. It must have a record, because
    // a segment without one is kept.
    gap_state[i] = co_data(segs[(kept[i] + 1) % n].node)->ignore;
  }
  std::vector<Out> out;
  const double tol = host::geom::kDefaultLengthTolerance;
  for (std::size_t i = 0; i < kept_segs.size(); ++i) out.push_back({kept_segs[i], false, {}});
  for (std::size_t i = 0; i < kept_segs.size(); ++i) {
    if (gap_state[i] == 0) continue;
    CoSeg& p = out[i].seg;
    CoSeg& q = out[(i + 1) % out.size()].seg;
    const Vec3 dp = co_flat(p.b - p.a), dq = co_flat(q.b - q.a);
    double s = 0.0, t = 0.0;
    // Lines that are nearly parallel can meet very far away; past ten times the gap, or 10 for a
    // gap below 1, a bridge is used instead.
    const double reach = 10.0 * std::max(1.0, std::sqrt(host::geom::distance2(p.b, q.a)));
    bool extended = false;
    // State 1 lengthens both neighbours to their crossing, which must lie at or past the end of
    // the first (s at least 1) and at or before the start of the second (t at most 0). Any other
    // state gets a bridge.
    if (gap_state[i] == 1 && co_cross(p.a, dp, q.a, dq, &s, &t) && s >= 1.0 - 1e-9 && t <= 1e-9) {
      const Vec3 x = p.a + dp * s;
      if (std::sqrt(host::geom::distance2(x, p.b)) <= reach) {
        p.b = x;
        q.a = x;
        extended = true;
      }
    }
    if (!extended && host::geom::distance2(p.b, q.a) > tol * tol) {
      out[i].bridge = true;
      const TURN_segment_data_s* pd = co_data(p.node);
      const TURN_segment_data_s* qd = co_data(q.node);
      // The bridge takes the allowances of the ends it touches, so the allowance does not jump
      // where it meets its neighbours.
      out[i].bridge_data.start_allowance = pd ? pd->end_allowance : 0.0;
      out[i].bridge_data.end_allowance = qd ? qd->start_allowance : 0.0;
    }
  }
  // Counted before anything is added, so that the drop at the end removes just the old vertices.
  const int old_count = RING_count(chain);
  co_add(chain, out[0].seg.a, nullptr);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool last = i + 1 == out.size();
    // The new vertex takes over the very record of the old one; bridges get a new record.
    co_add(chain, out[i].seg.b, co_data(out[i].seg.node));
    if (out[i].bridge) co_add(chain, last ? out[0].seg.a : out[i + 1].seg.a, co_new_data(chain, out[i].bridge_data));
  }
  co_drop_first(chain, old_count);
  return 1;
}

// Gives the made vertex its own copy of the source's record, so a later merge into one does not
// alter the other. Nothing happens when the source has no record.
void TURN_assign_seg_to_stocked_seg(RING_header_s* chain, const RING_node_s* source, RING_node_s* made) {
  const TURN_segment_data_s* d = co_data(source);
  if (!chain || !made || !d) return;
  APP_DATA__set_app_data(&made->app_list, APP_DATA_KEY_TURN_SEGMENT, co_new_data(chain, *d));
}

void TURN_merge_segment_app_data(RING_header_s*, RING_node_s* kept, const RING_node_s* merged) {
  TURN_segment_data_s* k = co_data(kept);
  const TURN_segment_data_s* m = co_data(merged);
  if (!k || !m) return;
  // A bridge takes the member of what merged into it; a member keeps its own.
  if (!k->member && m->member) {
    k->member = m->member;
    k->member_index = m->member_index;
  }
  // The merged stretch keeps the smaller start allowance: 0.5 and 0.2 give 0.2. The end allowance
  // stays that of the kept segment.
  k->start_allowance = std::min(k->start_allowance, m->start_allowance);
}

// Moves the segments sideways by their allowances, mends the corners, removes collapsed segments
// and rebuilds the chain. Both callbacks are required: assign passes a record to a new vertex,
// merge folds a dropped segment's record into a neighbour. With check_only it reports whether the
// chain and callbacks will do and changes nothing.
int CHAINN__offset_segments_and_process_corners(RING_header_s* chain, int reverse_side, int check_only,
                                                const CHAINN_offset_flags_s& flags, CHAINN_assign_fn assign,
                                                CHAINN_merge_fn merge) {
  const TURN_chain_data_s* cd = co_chain_data(chain);
  if (!cd || !assign || !merge) return 0;
  if (check_only) return 1;
  std::vector<CoSeg> segs = co_segments(chain);
  if (segs.empty()) return 1;
  const double tol = host::geom::kDefaultLengthTolerance;
  // Starting from 1 keeps the corner limit below at 10 or more, however small the allowances are.
  double largest = 1.0;
  // The chain's points as they were: segment i ran from point i to point i + 1.
  std::vector<Vec3> original;
  original.reserve(segs.size() + 1);
  original.push_back(segs.front().a);
  for (const CoSeg& s : segs) original.push_back(s.b);
  if (flags.offset) {
    // A positive allowance moves a segment away from the material, or towards it with
    // reverse_side. With material on the left, a segment along +x has the normal (0,-1), so
    // allowance 0.5 takes its start from (0,0) to (0,-0.5).
    const bool away_right = (cd->material_left != 0) != (reverse_side != 0);
    for (CoSeg& s : segs) {
      const Vec3 d = host::geom::unitise(co_flat(s.b - s.a), 0.0);
      const Vec3 normal = away_right ? Vec3{d.y, -d.x, 0.0} : Vec3{-d.y, d.x, 0.0};
      const TURN_segment_data_s* data = co_data(s.node);
      const double da = data ? data->start_allowance : 0.0, db = data ? data->end_allowance : 0.0;
      largest = std::max({largest, std::fabs(da), std::fabs(db)});
      // Each end moves by its own allowance, so differing values tilt the segment.
      s.a = s.a + normal * da;
      s.b = s.b + normal * db;
    }
  }
  const std::size_t n = segs.size();
  const bool closed = cd->closed && flags.keep_closed;
  if (flags.join) {
    for (std::size_t i = 0; i < n; ++i) {
      const bool last = i + 1 == n;
      if (last && !closed) break;
      CoSeg& p = segs[i];
      CoSeg& q = segs[last ? 0 : i + 1];
      if (host::geom::distance2(p.b, q.a) <= tol * tol) {
        // Ends that already meet within tolerance are made exactly equal, so small differences do
        // not build up.
        q.a = p.b;
        continue;
      }
      double s = 0.0, t = 0.0;
      const Vec3 dp = co_flat(p.b - p.a), dq = co_flat(q.b - q.a);
      if (!co_cross(p.a, dp, q.a, dq, &s, &t)) continue;
      const bool overlap = s < 1.0;  // the crossing lies back on the first segment: a concave corner
      // A corner that its flag leaves alone keeps its two ends apart, and the rebuild below links
      // them with a straight piece.
      if ((overlap && !flags.trim) || (!overlap && !flags.extend)) continue;
      const Vec3 x = p.a + dp * s;
      const Vec3 corner = original[i + 1];
      // Very sharp corners cross far from the original corner; past this limit they are left for a
      // linking piece as well.
      if (std::sqrt(host::geom::distance2(x, corner)) > 10.0 * largest) continue;
      p.b = x;
      q.a = x;
    }
  }
  // Segments left of no length, or turned round by trimming, go (the kept
  // ones by their place in `segs`).
  std::vector<std::size_t> kept_at;
  kept_at.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 d = co_flat(segs[i].b - segs[i].a), d0 = co_flat(original[i + 1] - original[i]);
    // Compared with the original direction: a segment that ran from x 0 to 1 and now runs from 0.8
    // to 0.3 gives -0.5, so it has turned round and counts as empty.
    const bool empty = host::geom::dot(d, d) <= tol * tol || host::geom::dot(d, d0) <= 0.0;
    if (flags.drop_empty && empty && n > 1) {
      // The record goes to the following segment, which hands it on if it is dropped in turn; at
      // the end of the chain the last kept segment takes it. The n > 1 test above spares a sole
      // segment.
      RING_node_s* neighbour = i + 1 < n ? segs[i + 1].node : (kept_at.empty() ? nullptr : segs[kept_at.back()].node);
      if (neighbour) merge(chain, neighbour, segs[i].node);
      continue;
    }
    kept_at.push_back(i);
  }
  const int old_count = RING_count(chain);
  if (kept_at.empty()) {
    co_drop_first(chain, old_count);
    return 1;
  }
  const CoSeg& first = segs[kept_at.front()];
  Vec3 at = first.a;
  co_add(chain, at, nullptr);
  for (std::size_t i : kept_at) {
    const CoSeg& s = segs[i];
    // Where a gap remains, an extra vertex links the pieces, and the link takes the record of the
    // segment it leads into.
    if (host::geom::distance2(s.a, at) > tol * tol) assign(chain, s.node, co_add(chain, s.a, nullptr));
    assign(chain, s.node, co_add(chain, s.b, nullptr));
    at = s.b;
  }
  // The closing link is recorded the same way, under the first kept segment.
  if (closed && host::geom::distance2(at, first.a) > tol * tol)
    assign(chain, first.node, co_add(chain, first.a, nullptr));
  // This has to come last: assign reads its source records from the old nodes.
  co_drop_first(chain, old_count);
  return 1;
}
