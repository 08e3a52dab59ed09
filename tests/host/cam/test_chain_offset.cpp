// The core stand-in's machining chains: a boundary copied member by member,
// sampled into a chain with each member's allowance, ignored members taken
// out and the chain offset away from the material with its corners joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/chain_offset.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"

namespace chain_offset_tests {

using host::geom::Vec3;

// Fixture whose helpers form one path: polygon builds a boundary from lines, sample turns it into
// a chain of points, offset moves that chain in place, and points or expect_points read the
// result. Segment records in a chain point back at the boundary's member nodes, so a boundary has
// to outlive the chains whose records a test still reads.
class ChainOffset : public host::testing::HostTest {
 protected:
  // Chains go before boundaries because their segment records refer to boundary members. A test
  // that deletes a chain itself must also take it out of chains, or it would be deleted twice
  // here.
  ~ChainOffset() override {
    for (RING_header_s* c : chains) CHAIN_delete(c);
    for (BND_boundary_s* b : boundaries) BND_delete(b);
  }
  // A closed polygon of lines through the points (counter-clockwise: material inside on the left).
  BND_boundary_s* polygon(const std::vector<Vec3>& points, int type = 0) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    b->type = type;
    const std::size_t n = points.size();
    // Type 0 closes the polygon: n points give n members, the last one running from point n-1 back
    // to point 0 through the modulo below. Another type stays open with n-1 members, so two points
    // make a single line.
    for (std::size_t k = 0; k < (type == 0 ? n : n - 1); ++k) {
      double s[3], e[3], m[3];
      points[k].to(s);
      points[(k + 1) % n].to(e);
      ((points[k] + points[(k + 1) % n]) * 0.5).to(m);
      RING_node_s* member = BND_ITEM__append_to_end(b);
      EXPECT_TRUE(BND_ITEM__set_geometry_data(b, member, NULL_TAG, BND_ITEM_LINE, s, m, e));
    }
    boundaries.push_back(b);
    return b;
  }
  // Samples with both tolerances at 0.0001 and passes on whether the boundary is closed. A null
  // result is handed back but not registered, so callers check it before use.
  RING_header_s* sample(BND_boundary_s* b) {
    const double axis[3] = {0, 0, 1};
    RING_header_s* c = MCHN_sample_one_bnd(b, axis, 0.0001, 0.0001, 1, b->type == 0 ? 1 : 0, 1);
    if (c) chains.push_back(c);
    return c;
  }
  // Changes the given chain rather than returning a new one, so a test that wants the unshifted
  // points again has to sample again. The result is 1 when the offset was done, also for an
  // emptied chain, and 0 for a ring that is not a chain.
  static int offset(RING_header_s* c) {
    return CHAINN__offset_segments_and_process_corners(c, 0, 0, CHAINN_offset_flags_s{}, TURN_assign_seg_to_stocked_seg,
                                                       TURN_merge_segment_app_data);
  }
  static std::vector<Vec3> points(const RING_header_s* c) {
    std::vector<Vec3> out;
    for (const RING_node_s* n = c->first; n; n = n->next) out.push_back(Vec3::from(static_cast<const CHAIN_vertex_s*>(n->app_data)->point));
    return out;
  }
  // Compares x and y but not z. The size assertion leaves just this helper when it fails, which
  // keeps the indexing below within both vectors while the calling test goes on.
  static void expect_points(const RING_header_s* c, const std::vector<Vec3>& expected) {
    const std::vector<Vec3> got = points(c);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x, expected[k].x, 1e-9) << k;
      EXPECT_NEAR(got[k].y, expected[k].y, 1e-9) << k;
    }
  }
  // Counts from 0, whereas member_index in the segment records counts from 1. The walk does not
  // look for the end of the list, so k must be below the member count.
  RING_node_s* member(BND_boundary_s* b, int k) {
    RING_node_s* m = b->members->first;
    while (k-- > 0) m = m->next;
    return m;
  }
  // What the destructor has to release; sample and polygon add to these, and tests that call
  // BND_create directly add their boundary themselves.
  std::vector<RING_header_s*> chains;
  std::vector<BND_boundary_s*> boundaries;
};

TEST_F(ChainOffset, AConstantStockMovesARectangleOutwardWithSharpCorners) {
  BND_boundary_s* b = polygon({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}});
  GM_APP_set_stock_to_list(b->members, 2.0);
  RING_header_s* c = sample(b);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(TURN_chain_data_of(c)->material_left, 1);
  expect_points(c, {{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}, {0, 0, 0}});
  ASSERT_EQ(offset(c), 1);
  expect_points(c, {{-2, -2, 0}, {102, -2, 0}, {102, 42, 0}, {-2, 42, 0}, {-2, -2, 0}});
  // Material on the other side: the same rectangle shrinks.
  b->material_side = 2;
  // A fresh sample is needed because c already holds moved points. The stock of 2 is still on the
  // members, so corner (0, 0) now goes to (2, 2) instead of (-2, -2).
  RING_header_s* inside = sample(b);
  ASSERT_EQ(offset(inside), 1);
  expect_points(inside, {{2, 2, 0}, {98, 2, 0}, {98, 38, 0}, {2, 38, 0}, {2, 2, 0}});
}

// A chain of many segments (their records over several blocks of the
// chain's): each segment keeps its own member, allowances and ignore state
// through the removal of ignored members (bridges made between the kept
// ones) and the offset, and a chain deleted leaves another chain's records
// of the same boundary as they were.
TEST_F(ChainOffset, EverySegmentOfALongChainKeepsItsOwnRecordThroughRemovalAndOffset) {
  constexpr int kSides = 300;
  std::vector<Vec3> corners;
  for (int k = 0; k < kSides; ++k) {
    const double a = 2 * M_PI * k / kSides;
    corners.push_back({100 * std::cos(a), 100 * std::sin(a), 0});
  }
  BND_boundary_s* b = polygon(corners);
  RING_node_s* m = b->members->first;
  for (int k = 0; k < kSides; ++k, m = m->next) {
    GM_APP_ofs_s stock{};
    // Every member gets a different allowance, so a record that ended up on the wrong segment
    // shows in the numbers.
    stock.on = 1, stock.mode = 1, stock.value = 0.001 * k;
    GM_APP_set_stock_data_to_item(b->members, m, &stock);
    const int ignore = 2;
    // Marks members 5, 15, ..., 295 counted from 0: 30 of the 300, never two in a row, so each gap
    // needs its own bridge.
    if (k % 10 == 5) GM_APP_set_ignore_member_per_oper_to_item(b->members, m, &ignore);
  }
  // Two chains of the same boundary: c is changed and deleted below, while kept is compared before
  // and after to show that it was not touched.
  RING_header_s* kept = sample(b);
  RING_header_s* c = sample(b);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(c, nullptr);
  auto expect_sampled = [&](const RING_header_s* chain) {
    ASSERT_EQ(RING_count(chain), kSides + 1);
    int index = 0;
    // A segment's record sits on the vertex where the segment ends, so the walk skips the first
    // vertex and 301 vertices give 300 segments.
    for (const RING_node_s* v = chain->first->next; v; v = v->next) {
      const TURN_segment_data_s* d = TURN_segment_of(v);
      ASSERT_NE(d, nullptr) << index;
      // The increment here sets index for the checks that follow. At the sixth segment it becomes
      // 6, so the member is number 5 from 0, the allowance 0.005 and the ignore state 2.
      EXPECT_EQ(d->member_index, ++index);
      EXPECT_EQ(d->member, member(b, index - 1));
      EXPECT_DOUBLE_EQ(d->start_allowance, 0.001 * (index - 1));
      EXPECT_DOUBLE_EQ(d->end_allowance, 0.001 * (index - 1));
      EXPECT_EQ(d->ignore, (index - 1) % 10 == 5 ? 2 : 0);
    }
  };
  expect_sampled(kept);
  expect_sampled(c);
  EXPECT_NE(TURN_segment_of(kept->last), TURN_segment_of(c->last)) << "each chain has records of its own";

  ASSERT_EQ(CHAINN_remove_ignored_members(c), 1);
  ASSERT_EQ(offset(c), 1);
  // One slot more than there are members because member_index starts at 1. Slots are set, not
  // counted, so a member that spans several segments after the offset still passes.
  std::vector<int> seen(kSides + 1, 0);
  int bridges = 0;
  for (const RING_node_s* v = c->first->next; v; v = v->next) {
    const TURN_segment_data_s* d = TURN_segment_of(v);
    ASSERT_NE(d, nullptr);
    // A bridge belongs to no boundary member, so its null member has to be sorted out before
    // member_index is used.
    if (!d->member) {
      ++bridges;
      continue;
    }
    ASSERT_GE(d->member_index, 1);
    ASSERT_LE(d->member_index, kSides);
    EXPECT_EQ(d->member, member(b, d->member_index - 1));
    EXPECT_DOUBLE_EQ(d->end_allowance, 0.001 * (d->member_index - 1));
    seen[d->member_index] = 1;
  }
  for (int k = 1; k <= kSides; ++k) EXPECT_EQ(seen[k], (k - 1) % 10 == 5 ? 0 : 1) << "member " << k;
  EXPECT_EQ(bridges, kSides / 10);

  CHAIN_delete(c);
  // Keeps the fixture's destructor from deleting c a second time.
  chains.erase(std::find(chains.begin(), chains.end(), c));
  expect_sampled(kept);
}

// A boundary sampled into a ring of a pool: its first member's start, then
// every member's end, in order, whichever ring takes them (an empty one, one
// that holds a node already, one sampled again after it was emptied), with
// the turn of the polygon; a ring without a pool takes no points. The
// pool's deletion takes everything with it.
TEST_F(ChainOffset, SampledPointsFollowTheMembersInAnyRingOfAPool) {
  constexpr int kSides = 150;
  std::vector<Vec3> corners;
  for (int k = 0; k < kSides; ++k) corners.push_back({10 * std::cos(2 * M_PI * k / kSides), 10 * std::sin(2 * M_PI * k / kSides), 0});
  BND_boundary_s* ccw = polygon(corners);
  BND_boundary_s* cw = polygon(std::vector<Vec3>(corners.rbegin(), corners.rend()));
  CMEM_pool_s* pool = CMEM_private_create_pool("sampled", 1024);
  // skip is the number of nodes the ring held before sampling. A closed polygon of 150 members
  // gives 151 points, and the modulo compares the last of them with corner 0 again. Coordinates
  // are compared exactly, since corners are to be passed on and not recomputed.
  auto expect_sampled = [&](const RING_header_s* ring, const std::vector<Vec3>& along, int skip) {
    ASSERT_EQ(RING_count(ring), kSides + 1 + skip);
    const RING_node_s* n = ring->first;
    for (int k = 0; k < skip; ++k) n = n->next;
    for (int k = 0; n; n = n->next, ++k) {
      ASSERT_EQ(n->app_kind, CHAIN_POINT_KIND);
      const Vec3 p = Vec3::from(static_cast<const double*>(n->app_data));
      EXPECT_EQ(p.x, along[k % kSides].x) << k;
      EXPECT_EQ(p.y, along[k % kSides].y) << k;
    }
  };
  RING_header_s* empty = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  ASSERT_TRUE(BND_sample(ccw, empty));
  expect_sampled(empty, corners, 0);
  EXPECT_EQ(CHAIN_direction_of_chain(empty), 1);
  RING_header_s* held = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  double first[3] = {0, 0, 0};
  // A node that was there first must stay in front, which is why the check below skips one.
  RING_append(held, 0, first);
  ASSERT_TRUE(BND_sample(cw, held));
  expect_sampled(held, std::vector<Vec3>(corners.rbegin(), corners.rend()), 1);
  while (empty->first) RING_disconnect_node(empty, empty->first);
  // The emptied ring is filled with the reversed polygon, so points or a direction left from the
  // first sampling would show: the direction has to change from 1 to -1.
  ASSERT_TRUE(BND_sample(cw, empty));
  expect_sampled(empty, std::vector<Vec3>(corners.rbegin(), corners.rend()), 0);
  EXPECT_EQ(CHAIN_direction_of_chain(empty), -1);
  RING_header_s* no_pool = RING_create_private(__FILE__, __LINE__);
  // Sampling still answers true here, so the return value does not tell whether points were
  // stored; the count does.
  EXPECT_TRUE(BND_sample(ccw, no_pool));
  EXPECT_EQ(RING_count(no_pool), 0);
  RING_delete(no_pool);
  // Takes the rings empty and held with it; no_pool does not belong to the pool and is deleted on
  // its own above.
  CMEM_private_delete_pool(pool);
}

TEST_F(ChainOffset, RecordsGiveEachMemberItsOwnAllowanceAlongIt) {
  // An open line 0..100 with material on the left: the stock goes to the right (negative y).
  BND_boundary_s* b = polygon({{0, 0, 0}, {100, 0, 0}}, 1);
  GM_APP_ofs_s variable{};
  // Mode 5 reads the table: each entry pairs a fraction of the member's length with the allowance
  // there, and values between two entries are interpolated.
  variable.on = 1, variable.mode = 5, variable.variable.count = 3;
  variable.variable.entries[0] = {0.0, 0.0};
  variable.variable.entries[1] = {0.25, 1.0};
  variable.variable.entries[2] = {1.0, 3.0};
  GM_APP_set_stock_data_to_item(b->members, member(b, 0), &variable);
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 0.0, 1), 0.0);
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 0.25, 1), 1.0);
  // 0.625 lies halfway between the rows at 0.25 and 1.0, so the allowance is halfway between 1.0
  // and 3.0.
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 0.625, 1), 2.0);
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 1.0, 1), 3.0);
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 0.5, 0), 0.0) << "not a turning list: the plain values only";
  GM_APP_ofs_s constant{};
  constant.on = 1, constant.mode = 1, constant.value = 0.5;
  GM_APP_set_offset_data_to_item(b->members, member(b, 0), &constant);
  EXPECT_DOUBLE_EQ(MCHN_member_allowance(b, member(b, 0), 1.0, 1), 3.5) << "stock and offset add up";
  // The line splits where the table has a row (a quarter of the way along).
  RING_header_s* c = sample(b);
  ASSERT_EQ(offset(c), 1);
  // Each y is the table value plus the constant 0.5, taken to the negative side. Without the split
  // at x = 25 a straight line from -0.5 to -3.5 would pass there at -1.25 instead of -1.5.
  expect_points(c, {{0, -0.5, 0}, {25, -1.5, 0}, {100, -3.5, 0}});
}

TEST_F(ChainOffset, IgnoredMembersAreBridgedByExtendingOrByAStraightLine) {
  // A rectangle with its top right corner chamfered; the chamfer is member 2.
  const std::vector<Vec3> corners = {{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {90, 40, 0}, {0, 40, 0}};
  struct Case {
    int ignore;
    std::vector<Vec3> expected;
  };
  // With 1 the neighbours are extended until they meet: the edges x = 100 and y = 40 cross at
  // (100, 40), which replaces both chamfer points. With 2 a straight line takes the chamfer's
  // place.
  for (const Case& k : {Case{1, {{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}, {0, 0, 0}}},
                        Case{2, {{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {90, 40, 0}, {0, 40, 0}, {0, 0, 0}}}}) {
    SCOPED_TRACE(k.ignore);
    BND_boundary_s* b = polygon(corners);
    GM_APP_set_ignore_member_per_oper_to_item(b->members, member(b, 2), &k.ignore);
    RING_header_s* c = sample(b);
    ASSERT_EQ(CHAINN_remove_ignored_members(c), 1);
    expect_points(c, k.expected);
    // The straight bridge leaves the same points as the ignored chamfer, so the missing member on
    // the segment ending at (90, 40) is what tells them apart.
    if (k.ignore == 2) {
      // The bridge is the core's: no member.
      const RING_node_s* bridge = c->first->next->next->next;
      ASSERT_NE(TURN_segment_of(bridge), nullptr);
      EXPECT_EQ(TURN_segment_of(bridge)->member, nullptr);
    }
  }
  // The first member ignored: the bridge wraps round; its neighbours are
  // parallel and never cross, so a straight line joins them.
  BND_boundary_s* b = polygon(corners);
  const int extend = 1;
  // Uses the geometry group's setting where the cases above use the operation's; removal must
  // honour either.
  GM_APP_set_ignore_member_per_geom_group_to_item(b->members, member(b, 0), &extend);
  RING_header_s* c = sample(b);
  ASSERT_EQ(CHAINN_remove_ignored_members(c), 1);
  // Without the bottom edge the chain starts at (100, 0), and the bridge from (0, 0) becomes its
  // last segment.
  expect_points(c, {{100, 0, 0}, {100, 30, 0}, {90, 40, 0}, {0, 40, 0}, {0, 0, 0}, {100, 0, 0}});
  EXPECT_EQ(TURN_segment_of(c->last)->member, nullptr);
}

TEST_F(ChainOffset, NoMemberIgnoredLeavesTheChainAsItWas) {
  BND_boundary_s* b = polygon({{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {90, 40, 0}, {0, 40, 0}});
  // An ignore setting that is present but 0 must count as not ignored.
  const int kept = 0;
  GM_APP_set_ignore_member_per_oper_to_item(b->members, member(b, 1), &kept);
  RING_header_s* c = sample(b);
  ASSERT_NE(c, nullptr);
  std::vector<const RING_node_s*> nodes;
  std::vector<const TURN_segment_data_s*> records;
  // Node and record addresses are kept as well as points, so a chain rebuilt with equal
  // coordinates would fail too.
  for (const RING_node_s* v = c->first; v; v = v->next) nodes.push_back(v), records.push_back(TURN_segment_of(v));
  const std::vector<Vec3> before = points(c);
  ASSERT_EQ(CHAINN_remove_ignored_members(c), 1);
  expect_points(c, before);
  std::size_t k = 0;
  for (const RING_node_s* v = c->first; v; v = v->next, ++k) {
    ASSERT_LT(k, nodes.size());
    EXPECT_EQ(v, nodes[k]) << k;
    EXPECT_EQ(TURN_segment_of(v), records[k]) << k;
  }
  EXPECT_EQ(k, nodes.size());
}

TEST_F(ChainOffset, EveryMemberIgnoredLeavesAnEmptyChainThatOffsetsAndDrawsNothing) {
  BND_boundary_s* b = polygon({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}});
  const int ignored = 2;
  for (RING_node_s* m = b->members->first; m; m = m->next) GM_APP_set_ignore_member_per_oper_to_item(b->members, m, &ignored);
  RING_header_s* c = sample(b);
  ASSERT_EQ(CHAINN_remove_ignored_members(c), 1);
  // An emptied chain is still a chain: removal and offset both answer 1, unlike the plain ring in
  // the refusals test, which gets 0.
  EXPECT_EQ(RING_count(c), 0);
  EXPECT_EQ(offset(c), 1);
  // Displays are compared with the count just before the call, so earlier entries do not matter.
  const std::size_t before = host::cam::chain_displays().size();
  CHAIN_display_chain(c, -3, 5, 5);
  EXPECT_EQ(host::cam::chain_displays().size(), before);
}

TEST_F(ChainOffset, ArcsAreSampledWithinTheToleranceAndOffsetAlongTheirRadius) {
  // A half circle of radius 10 from (10, 0) over (0, 10) to (-10, 0), closed by its diameter.
  BND_boundary_s* b = BND_create(BND_plane_s{});
  boundaries.push_back(b);
  const double s[3] = {10, 0, 0}, m[3] = {0, 10, 0}, e[3] = {-10, 0, 0}, dm[3] = {0, 0, 0};
  ASSERT_TRUE(BND_ITEM__set_geometry_data(b, BND_ITEM__append_to_end(b), NULL_TAG, BND_ITEM_ARC, s, m, e));
  ASSERT_TRUE(BND_ITEM__set_geometry_data(b, BND_ITEM__append_to_end(b), NULL_TAG, BND_ITEM_LINE, e, dm, s));
  GM_APP_set_stock_to_list(b->members, 1.0);
  RING_header_s* c = sample(b);
  ASSERT_NE(c, nullptr);
  // Holding the chord height to 0.0001 on radius 10 would take about 352 chords for half a turn,
  // so the cap decides: 1 + 256 + 1 = 258 points.
  EXPECT_EQ(RING_count(c), 258) << "the first point, 256 arc segments (the cap), the diameter";
  ASSERT_EQ(offset(c), 1);
  // Every offset arc point lies on radius 11.
  const std::vector<Vec3> pts = points(c);
  // Leaves out the ends and the points low on the arc, where the join with the offset diameter
  // moves them off the radius.
  for (std::size_t k = 1; k + 2 < pts.size(); ++k)
    if (pts[k].y > 1.5) { EXPECT_NEAR(std::hypot(pts[k].x, pts[k].y), 11.0, 1e-3) << k; }
  double dir[3];
  BND_ITEM__ask_dir_vector(b, b->members->first, dir);
  EXPECT_NEAR(dir[0], -1.0, 1e-12) << "the tangent half way round runs towards -x";
  EXPECT_NEAR(dir[1], 0.0, 1e-12);
}

TEST_F(ChainOffset, RefusalsLeaveEverythingAsItWas) {
  BND_boundary_s* b = polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const double a[3] = {0, 0, 0}, mid[3] = {1, 0, 0}, e[3] = {2, 0, 0}, nan[3] = {NAN, 0, 0};
  RING_node_s* m = member(b, 0);
  EXPECT_FALSE(BND_ITEM__set_geometry_data(b, m, NULL_TAG, BND_ITEM_ARC, a, mid, e)) << "three points on one line";
  EXPECT_FALSE(BND_ITEM__set_geometry_data(b, m, NULL_TAG, BND_ITEM_LINE, a, mid, a)) << "no length";
  EXPECT_FALSE(BND_ITEM__set_geometry_data(b, m, NULL_TAG, 4, a, mid, e));
  EXPECT_FALSE(BND_ITEM__set_geometry_data(b, m, NULL_TAG, BND_ITEM_LINE, nan, mid, e));
  BND_ITEM_geometry_s g;
  ASSERT_TRUE(BND_ITEM__ask_geometry_data(m, &g));
  // The member still ends at x = 10 as polygon made it; the refused calls carried end points at 2
  // or 0.
  EXPECT_EQ(g.end[0], 10.0);
  EXPECT_FALSE(BND__set_plane_type(b, 2));
  EXPECT_TRUE(BND__set_plane_type(b, 0));
  EXPECT_EQ(b->plane_type, 0);
  // An origin followed by three axes. The second axis (1, 1, 0) is not perpendicular to the first
  // (1, 0, 0), so the system is refused and the plane stays as it was.
  const double skew[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1};
  EXPECT_FALSE(BND__set_plane_csys(b, skew));
  EXPECT_EQ(b->plane.axis_v[0], 0.0);
  BND_boundary_s* empty = BND_create(BND_plane_s{});
  boundaries.push_back(empty);
  const double axis[3] = {0, 0, 1};
  // Two separate reasons for a null chain: a boundary without members here, and a tolerance of
  // zero in the next call.
  EXPECT_EQ(MCHN_sample_one_bnd(empty, axis, 0.0001, 0.0001, 1, 1, 1), nullptr);
  EXPECT_EQ(MCHN_sample_one_bnd(b, axis, 0.0, 0.0001, 1, 1, 1), nullptr);
  RING_header_s plain_ring;
  EXPECT_EQ(CHAINN_remove_ignored_members(&plain_ring), 0);
  EXPECT_EQ(CHAINN__offset_segments_and_process_corners(&plain_ring, 0, 0, CHAINN_offset_flags_s{},
                                                        TURN_assign_seg_to_stocked_seg, TURN_merge_segment_app_data),
            0);
}

}  // namespace chain_offset_tests
