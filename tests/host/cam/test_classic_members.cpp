// Classic boundary members: each member's record and application data made
// with its node and gone with it, a member inserted or appended keeping the
// order, application data made once, and a boundary deleted with members in
// it freeing them all (the sanitizers check that nothing leaks or is freed
// twice).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/classic_boundary.hpp"
#include "host/context.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host_test.hpp"

namespace {

class ClassicMembers : public host::testing::HostTest {};

std::vector<int> eids(const RING_header_s* boundary) {
  std::vector<int> out;
  for (const RING_node_s* n = boundary->first; n; n = n->next) out.push_back(BND_classic_member(n)->eid);
  return out;
}

TEST_F(ClassicMembers, RecordsAndDataAreCopiedInAndKeptInOrder) {
  RING_header_s* b = BND_classic_create(BND_classic_header_s{});
  BND_classic_member_s member{0.25, 0.75, 11, 1};
  APP_BND_MEMBER data;
  data.intol = 0.5;
  data.eid = 11;
  RING_node_s* first = BND_classic_add_member(b, member, &data);
  member.eid = 13;
  BND_classic_add_member(b, member);
  member.eid = 12;
  RING_node_s* middle = BND_classic_insert_member(b, b->last, member, nullptr);
  EXPECT_EQ(eids(b), (std::vector<int>{11, 12, 13}));

  const BND_classic_member_s* record = BND_classic_member(first);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->start_parameter, 0.25);
  EXPECT_EQ(record->end_parameter, 0.75);
  EXPECT_EQ(record->tool_location, 1);
  ASSERT_NE(BND_classic_member_app_data(first), nullptr);
  EXPECT_NE(BND_classic_member_app_data(first), &data) << "a copy";
  EXPECT_EQ(BND_classic_member_app_data(first)->intol, 0.5);

  // Data made when missing, once; then the same record answered.
  EXPECT_EQ(BND_classic_member_app_data(middle), nullptr);
  APP_BND_MEMBER* made = BND_classic_member_app_data_made(b, middle);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tool_position, 1);
  EXPECT_EQ(made->eid, 12);
  EXPECT_EQ(BND_classic_member_app_data_made(b, middle), made);
  EXPECT_EQ(BND_classic_member_app_data(middle), made);
  EXPECT_EQ(BND_classic_member_app_data(first)->intol, 0.5) << "the neighbour's data untouched";

  BNDRemoveMember(b, middle);
  EXPECT_EQ(eids(b), (std::vector<int>{11, 13}));
  EXPECT_EQ(BND_classic_member(first)->eid, 11);
  BND_classic_delete(b);
  EXPECT_TRUE(ctx().leakReport().empty());
}

TEST_F(ClassicMembers, ABoundaryOfManyMembersRemovedAndMadeAgainKeepsEveryRecord) {
  RING_header_s* b = BND_classic_create(BND_classic_header_s{});
  APP_BND_MEMBER data;
  for (int i = 1; i <= 300; ++i) {
    data.eid = i;
    BND_classic_add_member(b, {0.0, 1.0, i, 0}, i % 2 ? &data : nullptr);
  }
  // Every other member removed, then as many added again at the front.
  for (RING_node_s* n = b->first; n;) {
    RING_node_s* next = n->next;
    if (BND_classic_member(n)->eid % 2 == 0) BNDRemoveMember(b, n);
    n = next;
  }
  for (int i = 1; i <= 150; ++i) BND_classic_insert_member(b, b->first, {0.0, 1.0, 1000 + i, 2}, &data);
  ASSERT_EQ(BNDGetNumberOfMembers(b), 300);
  int expected = 1150;
  for (const RING_node_s* n = b->first; n; n = n->next) {
    const BND_classic_member_s* m = BND_classic_member(n);
    const APP_BND_MEMBER* d = BND_classic_member_app_data(n);
    ASSERT_NE(d, nullptr);
    if (expected > 1000) {
      EXPECT_EQ(m->eid, expected);
      EXPECT_EQ(m->tool_location, 2);
      expected = expected == 1001 ? 1 : expected - 1;
    } else {
      EXPECT_EQ(m->eid, expected);
      EXPECT_EQ(d->eid, expected);
      expected += 2;
    }
  }
  BND_classic_delete(b);  // with its 300 members in it
  EXPECT_TRUE(ctx().leakReport().empty());
}

// Boundaries drawn one after another (and one drawn again after an edit)
// each show the outline through their own members' ends, however many
// members the boundary drawn before had.
TEST_F(ClassicMembers, EachBoundaryDrawnShowsTheOutlineThroughItsOwnMembers) {
  const auto line = [](double x0, double x1) { return static_cast<int>(host::geom::create_line({x0, 0, 0}, {x1, 0, 0})); };
  BND_classic_header_s header;
  header.eid = 7001;
  RING_header_s* wide = BND_classic_create(header);
  for (int i = 0; i < 4; ++i) BND_classic_add_member(wide, {0.0, 1.0, line(i, i + 1), 0});
  header.eid = 7002;
  RING_header_s* short_one = BND_classic_create(header);
  BND_classic_add_member(short_one, {0.0, 0.5, line(10, 12), 0});
  const auto xs_shown = [](tag_t object) {
    std::vector<double> xs;
    for (const host::geom::DisplayOutline& o : host::geom::outlines_shown())
      if (o.object == object)
        for (const host::geom::Vec3& p : o.points) xs.push_back(p.x);
    return xs;
  };
  BNDDrawBoundary(wide, 1);
  BNDDrawBoundary(short_one, 1);
  EXPECT_EQ(xs_shown(7001), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(xs_shown(7002), (std::vector<double>{10, 11}));
  BNDRemoveMember(wide, wide->last);
  BNDDrawBoundary(wide, 1);
  EXPECT_EQ(xs_shown(7001), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(xs_shown(7002), (std::vector<double>{10, 11}));
  BNDDrawBoundary(short_one, 1);
  EXPECT_EQ(xs_shown(7002), (std::vector<double>{10, 11}));
  BND_classic_delete(wide);
  BND_classic_delete(short_one);
}

// The boundaries of a part geometry, some deleted out of the middle and as
// many made again, each keep their own header and members, and the walks
// over the part geometry see exactly the valid ones in ring order.
TEST_F(ClassicMembers, PartGeometryBoundariesDeletedAndMadeAgainKeepTheirOwnRecords) {
  RING_header_s* part = BND_classic_create_part_geometry();
  const auto make = [part](int eid, bool removed) {
    BND_classic_header_s header;
    header.eid = eid;
    header.removed = removed ? 1 : 0;
    header.geometry_type = GEOM_TYPE_ISLAND;
    RING_header_s* b = BND_classic_create(header);
    for (int k = 0; k < eid % 3 + 1; ++k) BND_classic_add_member(b, {0.0, 1.0, 100 * eid + k, 0});
    BNDInsertBoundaryToPartGeom(part, part->last, b);
  };
  for (int i = 1; i <= 40; ++i) make(i, i % 4 == 0);
  for (RING_node_s* n = part->first; n;) {
    RING_node_s* next = n->next;
    if (BND_classic_header(BND_boundary_of_node(n))->eid % 5 == 0) {
      BND_classic_delete(BND_boundary_of_node(n));
      RING_disconnect_node(part, n);
    }
    n = next;
  }
  for (int i = 41; i <= 48; ++i) make(i, false);
  std::vector<int> valid;
  for (const RING_node_s* n = part->first; n; n = n->next) {
    const RING_header_s* b = BND_boundary_of_node(n);
    const BND_classic_header_s* h = BND_classic_header(b);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(BNDGetNumberOfMembers(b), h->eid % 3 + 1) << h->eid;
    EXPECT_EQ(BND_classic_member(b->first)->eid, 100 * h->eid) << h->eid;
    EXPECT_EQ(h->geometry_type, GEOM_TYPE_ISLAND);
    if (BNDIsValid(b)) valid.push_back(h->eid);
  }
  std::vector<int> expected;
  for (int i = 1; i <= 48; ++i)
    if (i > 40 || (i % 5 != 0 && i % 4 != 0)) expected.push_back(i);  // those made last all valid
  EXPECT_EQ(valid, expected);
  EXPECT_EQ(BNDGetNumberOfValidBoundaries(part), static_cast<int>(expected.size()));
  BND_classic_delete_part_geometry(part);
  EXPECT_TRUE(ctx().leakReport().empty());
}

// A classic boundary never deleted goes with its pool when its context ends,
// after the context's own records are gone (a sanitizer build sees any use
// of freed memory and any leak); until then its pool is reported.
TEST_F(ClassicMembers, ABoundaryNeverDeletedGoesWithItsContext) {
  host::ScriptedDriver other_ui;
  host::ScopedHost other(other_ui);
  RING_header_s* left = BND_classic_create(BND_classic_header_s{});
  for (int k = 0; k < 5; ++k) BND_classic_add_member(left, {0.0, 1.0, k + 1, 0});
  RING_header_s* deleted = BND_classic_create(BND_classic_header_s{});
  BND_classic_delete(deleted);
  int reported = 0;
  for (const std::string& line : host::context().leakReport())
    if (line.find("\"classic boundary\"") != std::string::npos) ++reported;
  EXPECT_EQ(reported, 1) << "the boundary left, not the one deleted";
  EXPECT_EQ(BNDGetNumberOfMembers(left), 5);
}

// A member's geometry as a boundary copied from it takes it: the ends from
// its entity's curve at its parameters, an arc's member an arc through the
// point half way along it, anything else a line through the middle, and a
// member without a curve (a point, an entity deleted, none) from the origin.
// A walk's reader answers the same, bit for bit, as the question alone.
TEST_F(ClassicMembers, AMemberGeometryComesFromItsEntityAndTheWalkReaderAnswersTheSame) {
  const double kHalfPi = 1.5707963267948966;
  const tag_t line = host::geom::create_line({0, 0, 0}, {10, 0, 0});
  const tag_t arc = host::geom::create_arc({0, 0, 0}, 10, 0, kHalfPi);
  const tag_t point = host::geom::create_point({4, 5, 6});
  const tag_t gone = host::geom::create_line({1, 1, 1}, {2, 2, 2});
  host::geom::delete_entity(gone);
  struct Case {
    const char* what;
    BND_classic_member_s member;
    int type;
    double start[3], through[3], end[3];
  };
  const double r = 10 * std::sqrt(0.5);
  const Case cases[] = {
      {"a line's part", {0.25, 0.75, static_cast<int>(line), 0}, BND_ITEM_LINE, {2.5, 0, 0}, {5, 0, 0}, {7.5, 0, 0}},
      {"an arc", {0.0, kHalfPi, static_cast<int>(arc), 0}, BND_ITEM_ARC, {10, 0, 0}, {r, r, 0}, {0, 10, 0}},
      {"an arc backwards", {kHalfPi, 0.0, static_cast<int>(arc), 0}, BND_ITEM_ARC, {0, 10, 0}, {r, r, 0}, {10, 0, 0}},
      {"an extension of an arc", {0.0, kHalfPi, static_cast<int>(arc), 0, 1}, BND_ITEM_LINE, {10, 0, 0}, {5, 5, 0},
       {0, 10, 0}},
      {"a point", {0.0, 1.0, static_cast<int>(point), 0}, BND_ITEM_LINE, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"a deleted entity", {0.0, 1.0, static_cast<int>(gone), 0}, BND_ITEM_LINE, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"no entity", {0.0, 1.0, 0, 0}, BND_ITEM_LINE, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  RING_header_s* b = BND_classic_create(BND_classic_header_s{});
  const host::geom::PartReader part;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RING_node_s* node = BND_classic_add_member(b, c.member);
    BND_ITEM_geometry_s alone, walked;
    bool alone_extended = false, walked_extended = true;
    ASSERT_TRUE(BND_classic_ask_member_geometry_data(node, &alone, &alone_extended));
    ASSERT_TRUE(BND_classic_ask_member_geometry_data(part, node, &walked, &walked_extended));
    EXPECT_EQ(alone.entity, static_cast<tag_t>(c.member.eid));
    EXPECT_EQ(alone_extended, c.member.extended != 0);
    EXPECT_EQ(alone.type, c.type);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(alone.start[k], c.start[k], 1e-12) << k;
      EXPECT_NEAR(alone.through[k], c.through[k], 1e-12) << k;
      EXPECT_NEAR(alone.end[k], c.end[k], 1e-12) << k;
    }
    EXPECT_EQ(walked.entity, alone.entity);
    EXPECT_EQ(walked_extended, alone_extended);
    EXPECT_EQ(walked.type, alone.type);
    EXPECT_EQ(std::memcmp(walked.start, alone.start, sizeof alone.start), 0);
    EXPECT_EQ(std::memcmp(walked.through, alone.through, sizeof alone.through), 0);
    EXPECT_EQ(std::memcmp(walked.end, alone.end, sizeof alone.end), 0);
  }
  BND_ITEM_geometry_s untouched;
  bool extended = false;
  EXPECT_FALSE(BND_classic_ask_member_geometry_data(part, nullptr, &untouched, &extended));
  BND_classic_delete(b);
}

}  // namespace
