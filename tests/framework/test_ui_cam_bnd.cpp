// Finding, adding and removing boundary members while geometry is picked.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "framework/ui_cam_bnd.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::DisplayRecord;
using host::geom::Vec3;
using host::testing::HostTest;

// Pairs BND_create with BND_delete, also when a test replaces the boundary through reset.
struct BoundaryDeleter {
  void operator()(BND_boundary_s* b) const { BND_delete(b); }
};

class BndTest : public HostTest {
 protected:
  std::unique_ptr<BND_boundary_s, BoundaryDeleter> boundary{BND_create(BND_plane_s{})};
  std::vector<RING_node_s*> added;

  // Static, so that it can be passed as a plain function pointer; the fixture travels through the
  // data argument, and a test must therefore pass `this` along with it.
  static int on_added(BND_boundary_s*, RING_node_s* member, void* data) {
    static_cast<BndTest*>(data)->added.push_back(member);
    return 1;
  }

  RING_node_s* add_segment(Vec3 a, Vec3 b) {
    tag_t line = host::geom::create_line(a, b);
    // The line serves as its own start entity, so the segment is added without reference to an
    // earlier member.
    return BND_add_chain_item(boundary.get(), line, line);
  }
};

TEST_F(BndTest, NearestMemberByMappedMidPoint) {
  add_segment({0, 0, 0}, {10, 0, 0});    // mid (5, 0)
  RING_node_s* up = add_segment({10, 0, 0}, {10, 10, 0});  // mid (10, 5)
  // The point is about 1.41 from (10, 5) but about 7.21 from (5, 0), so the second member wins
  // clearly.
  double point[2] = {9, 6}, distance = -1;
  EXPECT_EQ(BND_ask_nearest_member(boundary.get(), 0, point, &distance), up);
  EXPECT_NEAR(distance, std::hypot(1.0, 1.0), 1e-12);
}

TEST_F(BndTest, NearestMemberUsesTheBoundaryPlaneAndTheView) {
  // A plane lifted to z = 5 with its axes swapped, seen from the side (screen x = y, screen y = z).
  BND_plane_s plane;
  // In the plane's own axes the mid point is (2, 0). Taking those numbers for world coordinates
  // would put it at screen (0, 0), about 5.39 from the picked point, so a distance of zero needs
  // both the plane and the view applied.
  plane.origin[2] = 5;
  plane.axis_u[0] = 0, plane.axis_u[1] = 1;
  plane.axis_v[0] = 1, plane.axis_v[1] = 0;
  // The plane is handed over at creation, so the fixture's default boundary has to be replaced
  // before a member is added.
  boundary.reset(BND_create(plane));
  host::geom::View side;
  side.orientation.x = {0, 1, 0};
  side.orientation.y = {0, 0, 1};
  side.orientation.z = {1, 0, 0};
  host::geom::set_active_view(side);
  RING_node_s* m = add_segment({0, 0, 5}, {0, 4, 5});  // mid (0, 2, 5) -> screen (2, 5)
  double point[2] = {2, 5}, distance = -1;
  EXPECT_EQ(BND_ask_nearest_member(boundary.get(), 0, point, &distance), m);
  EXPECT_NEAR(distance, 0.0, 1e-12);
}

TEST_F(BndTest, EqualDistancesKeepTheEarlierMember) {
  RING_node_s* first = add_segment({-1, -1, 0}, {-1, 1, 0});  // mid (-1, 0)
  add_segment({1, 1, 0}, {1, -1, 0});                         // mid (1, 0)
  // Both mid points are exactly 1 away, so only a strictly smaller distance may replace the member
  // found first. The distance starts at 0 here and is still overwritten, which shows it is output
  // and not a limit.
  double point[2] = {0, 0}, distance = 0;
  EXPECT_EQ(BND_ask_nearest_member(boundary.get(), 0, point, &distance), first);
  EXPECT_DOUBLE_EQ(distance, 1.0);
}

TEST_F(BndTest, ExtendedMembersAreNeverNearest) {
  double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  BND_add_extended_item(boundary.get(), a, b);
  BND_add_extended_item(boundary.get(), b, a);
  // The point lies exactly on the mid point of both extended items, so distance alone would select
  // one. The 7 shows that the output is reset even when nothing is found.
  double point[2] = {0.5, 0}, distance = 7;
  EXPECT_EQ(BND_ask_nearest_member(boundary.get(), 0, point, &distance), nullptr);
  EXPECT_EQ(distance, 0.0);
}

TEST_F(BndTest, MembersFartherThanTheLimitAreNotFound) {
  // The mid point is about 2e7 away. As a miss gives distance 0, which an exact hit gives too,
  // callers must test the returned member and not the distance.
  add_segment({2e7, 0, 0}, {2e7, 1, 0});
  double point[2] = {0, 0}, distance = 7;
  EXPECT_EQ(BND_ask_nearest_member(boundary.get(), 0, point, &distance), nullptr);
  EXPECT_EQ(distance, 0.0);
}

TEST_F(BndTest, DeselectLastUnhighlightsAndRemoves) {
  tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  BND_add_chain_item(boundary.get(), line, line);
  DISP_highlight(line);
  BND_deselect_last_item(boundary.get());
  EXPECT_EQ(BND_ask_count_members(boundary.get()), 0);
  EXPECT_FALSE(host::geom::is_highlighted(line));
  // Drops the records of the first removal, so that an empty log afterwards speaks for the second
  // call alone.
  host::geom::clear_display_log();
  BND_deselect_last_item(boundary.get());  // empty: left alone
  EXPECT_TRUE(host::geom::display_log().empty());
}

TEST_F(BndTest, DeselectAllUnhighlightsInOneBatch) {
  tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  tag_t b = host::geom::create_line({1, 0, 0}, {1, 1, 0});
  BND_add_chain_item(boundary.get(), a, a);
  // The second argument is the start entity and the third the entity of the new member, as the
  // tags in the log below confirm.
  BND_add_chain_item(boundary.get(), a, b);
  host::geom::clear_display_log();
  BND_deselect_all_items(boundary.get());
  EXPECT_EQ(BND_ask_count_members(boundary.get()), 0);
  const auto& log = host::geom::display_log();
  // Two members give four records: one batch opened, one record for each member in boundary order,
  // and the batch closed. A batch per member would give six.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, DisplayRecord::Kind::BeginBatch);
  EXPECT_EQ(log[1].tag, a);
  EXPECT_EQ(log[2].tag, b);
  EXPECT_EQ(log[3].kind, DisplayRecord::Kind::EndBatch);
}

TEST_F(BndTest, ChainItemsFollowTheLastMemberInTheSelection) {
  tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  tag_t b = host::geom::create_line({1, 0, 0}, {1, 1, 0});
  tag_t c = host::geom::create_line({1, 1, 0}, {0, 1, 0});
  SEL_list_s selection{{a}};
  // The result is false although a member was added, so the callback list is what tells a test how
  // much was added.
  EXPECT_FALSE(BND_add_selected_chain_items(&selection, boundary.get(), on_added, this));
  ASSERT_EQ(added.size(), 1u);
  // The last member belongs to `a`, which is found at the front of the list, so adding resumes
  // with `b`. Starting over would add `a` again and leave four members instead of three.
  selection.objects = {a, b, c};
  BND_add_selected_chain_items(&selection, boundary.get(), on_added, this);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(BND_ITEM_ask_entity(added[1]), b);
  EXPECT_EQ(BND_ITEM_ask_entity(added[2]), c);
  EXPECT_EQ(BND_ask_count_members(boundary.get()), 3);
}

// A closed loop chained from its first edge: each member starts where the
// one before it ended, the last one too (it touches the start entity at
// both ends, and must not be turned away from it).
TEST_F(BndTest, ChainedClosedLoopRunsEndToStart) {
  tag_t a = host::geom::create_line({0, 0, 0}, {4, 0, 0});
  tag_t b = host::geom::create_line({4, 0, 0}, {4, 3, 0});
  tag_t c = host::geom::create_line({0, 3, 0}, {4, 3, 0});  // drawn against the loop
  tag_t d = host::geom::create_line({0, 3, 0}, {0, 0, 0});
  // Selection order is chain order. `d` meets `c` at (0, 3) and the start entity `a` at (0, 0), so
  // its direction has to come from the member before it.
  SEL_list_s selection{{a, b, c, d}};
  BND_add_selected_chain_items(&selection, boundary.get(), on_added, this);
  ASSERT_EQ(added.size(), 4u);
  // The third pair is the reverse of how `c` was drawn: the member has to run from (4, 3) to (0,
  // 3) to continue from `b`.
  const Vec3 expected[][2] = {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 3, 0}}, {{4, 3, 0}, {0, 3, 0}}, {{0, 3, 0}, {0, 0, 0}}};
  for (std::size_t k = 0; k < added.size(); ++k) {
    const auto* m = static_cast<const BND_member_s*>(added[k]->app_data);
    // Compared without a tolerance: an end must coincide exactly with the start of the next
    // member.
    EXPECT_EQ(platform::distance2(Vec3::from(m->start), expected[k][0]), 0.0) << "start of member " << k;
    EXPECT_EQ(platform::distance2(Vec3::from(m->end), expected[k][1]), 0.0) << "end of member " << k;
  }
}

TEST_F(BndTest, ChainItemsStartFromTheListWhenTheLastMemberIsNotSelected) {
  tag_t other = host::geom::create_line({5, 5, 0}, {6, 5, 0});
  // This member's entity is absent from the selection below, so there is no place to resume from
  // and the list is taken from its head.
  BND_add_chain_item(boundary.get(), other, other);
  tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  tag_t p = host::geom::create_point({3, 3, 0});  // not a curve: no member, no callback
  SEL_list_s selection{{a, p}};
  BND_add_selected_chain_items(&selection, boundary.get(), on_added, this);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(BND_ITEM_ask_entity(added[0]), a);
}

TEST_F(BndTest, PointMembersAndTheTwiceInARowError) {
  tag_t p = host::geom::create_point({1, 2, 0});
  tag_t q = host::geom::create_point({4, 6, 0});
  // A missing boundary or point is refused silently; the single message counted at the end belongs
  // to the repeated point.
  EXPECT_EQ(BND_add_point_member(nullptr, p, on_added, this), nullptr);
  EXPECT_EQ(BND_add_point_member(boundary.get(), NULL_TAG, on_added, this), nullptr);
  ASSERT_NE(BND_add_point_member(boundary.get(), p, on_added, this), nullptr);
  ASSERT_NE(BND_add_point_member(boundary.get(), q, on_added, this), nullptr);
  EXPECT_EQ(host::cam::polygon_redraws(), 2);
  // A refused point leaves everything as it was: no member, no callback and no further redraw, so
  // the counts below stay at two.
  EXPECT_EQ(BND_add_point_member(boundary.get(), q, on_added, this), nullptr);
  EXPECT_EQ(BND_ask_count_members(boundary.get()), 2);
  EXPECT_EQ(added.size(), 2u);
  EXPECT_EQ(host::cam::polygon_redraws(), 2);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "Boundary Error");
  EXPECT_THAT(ui.messages()[0].lines, ::testing::ElementsAre("Point cannot be selected twice in a row"));
}

TEST_F(BndTest, ConstructedPointsAreAddedUntilTheUserStops) {
  // Five picks give three members: the second (3, 0, 0) is refused with a message, yet the loop
  // goes on and accepts (3, 4, 0). Only the cancel ends it.
  ui.point(0, 0, 0).point(3, 0, 0).point(3, 0, 0).point(3, 4, 0).cancel();
  BND_construct_point_members(boundary.get(), on_added, this);
  EXPECT_EQ(added.size(), 3u);
  EXPECT_EQ(BND_ask_count_members(boundary.get()), 3);
  EXPECT_EQ(ui.messages().size(), 1u);  // the repeated point
  EXPECT_EQ(ui.pending(), 0u);
  EXPECT_EQ(ui.picks().size(), 5u);
}

}  // namespace
