// Locating points on curve and surface members, the remapped-surface search
// and the cut-direction candidates of a surface grid.
#include <gmock/gmock.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

#include "framework/ui_cam_locate.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Curve;
using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;
using host::testing::HostTest;

constexpr double kPi = std::numbers::pi;

// Fixture with a ring of members to locate on. Ring nodes and members hold plain pointers into the
// deques below, and a deque leaves its elements in place when one is appended; a vector could move
// them and invalidate those pointers.
class LocateTest : public HostTest {
 protected:
  // The destructor body runs before the fixture's fields are destroyed, so the ring goes while the
  // members its nodes point to still exist.
  ~LocateTest() override { RING_delete(ring); }
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  std::deque<CAM_member_s> members;
  std::deque<Surface> surfaces;
  std::deque<CAM_remap_s> remaps;

  RING_node_s* add(CAM_member_s m) {
    members.push_back(m);
    return RING_append(ring, CAM_MEMBER_APP_KIND, &members.back());
  }
  RING_node_s* add_line(Vec3 a, Vec3 b) {
    CAM_member_s m;
    m.entity = host::geom::create_line(a, b);
    // A line runs over 0 to 1, so its parameter is the fraction of its length.
    m.range[0] = 0, m.range[1] = 1;
    return add(m);
  }
  RING_node_s* add_face(const Surface& s, bool remapped) {
    // Stored first, because the face's member and its remap entry both point to this copy and not
    // to the caller's surface.
    surfaces.push_back(s);
    CAM_member_s m;
    m.entity = host::geom::create_face(s);
    m.surface = &surfaces.back();
    m.range[0] = s.u0, m.range[1] = s.u1, m.range[2] = s.v0, m.range[3] = s.v1;
    // Only a member with a remap entry reports unit-square parameters; without one the surface's
    // own parameters are given.
    if (remapped) {
      remaps.push_back({m.entity, &surfaces.back()});
      m.remap = &remaps.back();
    }
    return add(m);
  }
};

// ---- curves ---------------------------------------------------------------------

TEST_F(LocateTest, NearestCurveMemberAlongTheViewDirection) {
  add_line({0, 0, 0}, {10, 0, 0});
  RING_node_s* second = add_line({0, 5, 0}, {10, 5, 0});
  // Across the view the point is 0.2 from the second line and 4.8 from the first. The height of 20
  // lies along the view direction and does not count. The foot at x = 3 on a line of length 10
  // gives t = 0.3.
  ui.point(3, 4.8, 20);  // seen from +z: over the second line
  RING_node_s* member = nullptr;
  double p[3] = {0, 0, 0}, t = -1;
  EXPECT_EQ(UI_CAM_locate_pt_on_cv("Locate", ring, &member, p, &t), -2);
  EXPECT_EQ(member, second);
  EXPECT_NEAR(t, 0.3, 1e-12);
  EXPECT_NEAR(p[0], 3, 1e-12);
  EXPECT_NEAR(p[1], 5, 1e-12);
  // Two lines were created as members, so a count of two means the search left no entity of its
  // own behind.
  std::size_t entities = host::geom::entity_count();
  EXPECT_EQ(entities, 2u);  // the temporary line is gone
  EXPECT_EQ(host::geom::update_count(), 1);
}

TEST_F(LocateTest, PeriodicMemberIsTakenInThePeriodAroundItsMiddle) {
  CAM_member_s arc;
  // The arc runs from 270 to 450 degrees, so its middle is 2 pi and the period around it goes from
  // pi to 3 pi. The picked angle of 0.1 lies below that and is raised by one turn to about 6.38,
  // inside the member's range.
  arc.entity = host::geom::create_arc({0, 0, 0}, 10, 1.5 * kPi, 2.5 * kPi);
  arc.kind = CAM_MEMBER_KIND_PERIODIC;
  arc.range[0] = 1.5 * kPi, arc.range[1] = 2.5 * kPi;
  RING_node_s* node = add(arc);
  ui.point(10 * std::cos(0.1), 10 * std::sin(0.1), 3);
  RING_node_s* member = nullptr;
  double p[3], t = 0;
  EXPECT_EQ(UI_CAM_locate_pt_on_cv("Locate", ring, &member, p, &t), -2);
  EXPECT_EQ(member, node);
  EXPECT_NEAR(t, 0.1 + 2 * kPi, 1e-9);
  EXPECT_NEAR(p[0], 10 * std::cos(0.1), 1e-9);
  EXPECT_NEAR(p[2], 0, 1e-12);
}

TEST_F(LocateTest, NonPeriodicMemberOutsideItsRangeFallsBackToTheNearestEnd) {
  CAM_member_s arc;
  // The range is 0 to pi / 2. The angle picked below, -0.5, is about 5.78 after a full turn and so
  // misses the range either way; the ends have to decide.
  arc.entity = host::geom::create_arc({0, 0, 0}, 10, 0.0, kPi / 2);
  arc.range[0] = 0.0, arc.range[1] = kPi / 2;
  add(arc);
  RING_node_s* line = add_line({20, 0, 0}, {30, 0, 0});
  // Under the arc's circle at an angle outside its range, off the line's extent.
  ui.point(10 * std::cos(-0.5), 10 * std::sin(-0.5), 0);
  RING_node_s* member = nullptr;
  double p[3], t = 0;
  UI_CAM_locate_pt_on_cv("Locate", ring, &member, p, &t);
  // The arc's start (10, 0) is at about 4.9, the line's start (20, 0) at about 12: the arc wins.
  EXPECT_NE(member, line);
  EXPECT_NEAR(t, 0.0, 1e-12);
  EXPECT_NEAR(p[0], 10, 1e-12);
}

TEST_F(LocateTest, CurveLocateWithoutMembersOrWhenCancelled) {
  // Used as a recognisable value and never dereferenced: if it is still there after the call, the
  // output was not written.
  RING_node_s* member = reinterpret_cast<RING_node_s*>(this);
  double p[3] = {5, 5, 5}, t = 7;
  ui.point(1, 2, 3).cancel();
  // The ring is empty. The point is accepted and the coordinates are cleared, but the parameter
  // and the member stay as they were, so -2 alone does not mean that a member was found.
  EXPECT_EQ(UI_CAM_locate_pt_on_cv("Locate", ring, &member, p, &t), -2);
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(t, 7.0);
  EXPECT_EQ(member, reinterpret_cast<RING_node_s*>(this));
  EXPECT_EQ(UI_CAM_locate_pt_on_cv("Locate", ring, &member, p, &t), -3);
}

// ---- remapped-surface search ---------------------------------------------------------

TEST_F(LocateTest, RemapSearchStopsAtOnceOnAGridNode) {
  Surface s = Surface::bump({0, 0, 0}, Frame{}, 40, 20, 5);
  Vec3 target = s.evaluateRemapped(0.37, 0.52).point;
  double t[3], uv[2], p[3];
  target.to(t);
  UI_ZID_ararch_remap_surface(&s, t, uv, p);
  EXPECT_DOUBLE_EQ(uv[0], 0.37);
  EXPECT_DOUBLE_EQ(uv[1], 0.52);
  // The grid has 101 nodes each way in steps of 0.01, with v running fastest. Node (37, 52)
  // follows 37 full rows and 52 nodes, which makes it evaluation 3790, and the search ends there
  // without refining.
  EXPECT_EQ(UI_ZID_ararch_remap_surface_evaluations(), 37 * 101 + 52 + 1);
}

// The first pass stops on a node within 1e-6 of the target: a target just
// off the node (0.37, 0.52) of a plane, above it by less or more than that.
TEST_F(LocateTest, RemapSearchStopsWithinAMillionthOfTheTarget) {
  Surface s = Surface::plane({0, 0, 0}, Frame{}, 0, 10, 0, 10);
  const int at_node = 37 * 101 + 52 + 1;
  // An offset of 5e-7 is inside the stopping distance and 2e-6 is outside. The second target makes
  // the search go on, but its nearest point is still the node beneath it, so both give the same
  // parameters.
  for (const auto& [offset, stops] : {std::pair{5e-7, true}, std::pair{2e-6, false}}) {
    SCOPED_TRACE(offset);
    double t[3], uv[2], p[3];
    (s.evaluateRemapped(0.37, 0.52).point + Vec3{0, 0, offset}).to(t);
    UI_ZID_ararch_remap_surface(&s, t, uv, p);
    EXPECT_NEAR(uv[0], 0.37, 1e-9);
    EXPECT_NEAR(uv[1], 0.52, 1e-9);
    if (stops)
      EXPECT_EQ(UI_ZID_ararch_remap_surface_evaluations(), at_node);
    else
      EXPECT_GT(UI_ZID_ararch_remap_surface_evaluations(), at_node);
  }
}

TEST_F(LocateTest, RemapSearchRefinesBetweenGridNodes) {
  const Surface surfaces_[] = {Surface::bump({0, 0, 0}, Frame{}, 40, 20, 5),
                               Surface::cylinder({0, 0, 0}, Frame{}, 8, 0.2, 2.5, -3, 9)};
  // None of these lies on a grid node in both parameters. Two of them are within half a step of an
  // edge of the unit square, where refining must not lose the solution.
  const double cases[][2] = {{0.4233, 0.6071}, {0.0031, 0.9987}, {0.995, 0.5}, {0.5, 0.0049}};
  for (const Surface& s : surfaces_)
    for (const auto& c : cases) {
      double t[3], uv[2], p[3];
      s.evaluateRemapped(c[0], c[1]).point.to(t);
      UI_ZID_ararch_remap_surface(&s, t, uv, p);
      // The result has to come within about 1e-4 of each parameter, a hundred times finer than the
      // 0.01 grid of the first pass.
      EXPECT_NEAR(uv[0], c[0], 1.01e-4) << c[0] << "," << c[1];
      EXPECT_NEAR(uv[1], c[1], 1.01e-4) << c[0] << "," << c[1];
      EXPECT_LT(std::sqrt(platform::distance2(Vec3::from(p), Vec3::from(t))), 0.01);
    }
}

// ---- surfaces ---------------------------------------------------------------------

TEST_F(LocateTest, SurfaceMemberHitByTheLineOfSight) {
  add_face(Surface::plane({0, 0, 0}, Frame{}, 0, 10, 0, 10), false);
  RING_node_s* bump = add_face(Surface::bump({20, 0, 0}, Frame{}, 10, 10, 4), false);
  // Above the centre of the bump, which covers x from 20 to 30 and y from 0 to 10. The parameters
  // are therefore (5, 5), in the surface's own units, as this member has no remap.
  ui.point(25, 5, 50);
  RING_node_s* member = nullptr;
  double p[3], uv[2];
  EXPECT_EQ(UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv), -2);
  EXPECT_EQ(member, bump);
  EXPECT_NEAR(p[0], 25, 1e-9);
  EXPECT_NEAR(p[2], 4, 1e-9);  // the top of the bump
  EXPECT_NEAR(uv[0], 5, 1e-9);
  EXPECT_NEAR(uv[1], 5, 1e-9);
}

TEST_F(LocateTest, RemappedMemberGivesUnitSquareParameters) {
  RING_node_s* node = add_face(Surface::plane({0, 0, 0}, Frame{}, -10, 10, 0, 40), true);
  // The line of sight meets the plane at u = 5 and v = 10. Over the ranges -10 to 10 and 0 to 40
  // that is 15 / 20 = 0.75 and 10 / 40 = 0.25.
  ui.point(5, 10, 3);
  RING_node_s* member = nullptr;
  double p[3], uv[2];
  UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv);
  EXPECT_EQ(member, node);
  EXPECT_NEAR(uv[0], 0.75, 1e-9);
  EXPECT_NEAR(uv[1], 0.25, 1e-9);
  EXPECT_NEAR(p[2], 0, 1e-12);
}

TEST_F(LocateTest, MissedSurfacesUseTheGridAndTheNearestWins) {
  add_face(Surface::plane({0, 0, 0}, Frame{}, 0, 10, 0, 10), false);
  RING_node_s* near = add_face(Surface::plane({0, 12, 0}, Frame{}, 0, 10, 0, 10), true);
  // The point lies in the gap: 1.5 from the first plane's edge at y = 10 and 0.5 from the second's
  // at y = 12. The nearest grid point is on that second edge, where v is 0.
  ui.point(5, 11.5, 0);  // between the two, nearer the second (its edge at y = 12)
  RING_node_s* member = nullptr;
  double p[3], uv[2];
  UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv);
  EXPECT_EQ(member, near);
  EXPECT_NEAR(p[1], 12, 1e-6);
  EXPECT_NEAR(uv[1], 0, 1e-6);
}

// A surface the line of sight misses counts only with a grid point whose
// squared distance across the sight is below 99990 (316.2 units).
TEST_F(LocateTest, SurfaceGridCountsOnlyPointsWithinItsLimit) {
  // The squares are about 99988.8 and 100001.4, one on each side of the limit.
  for (const auto& [gap, counts] : {std::pair{316.21, true}, std::pair{316.23, false}}) {
    SCOPED_TRACE(gap);
    RING_delete(ring);
    // The ring is renewed on each pass; otherwise the plane of the first pass would remain a
    // member and be found in the second.
    ring = RING_create_private(__FILE__, __LINE__);
    RING_node_s* node = add_face(Surface::plane({gap, 0, 0}, Frame{}, 0, 10, 0, 10), false);
    ui.point(0, 5, 0);
    RING_node_s* member = nullptr;
    double p[3] = {1, 1, 1}, uv[2] = {1, 1};
    EXPECT_EQ(UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv), -2);
    EXPECT_EQ(member, counts ? node : nullptr);
    if (counts) {
      EXPECT_NEAR(p[0], gap, 1e-9);
    }
  }
}

TEST_F(LocateTest, SurfaceLocateWithoutMembers) {
  RING_node_s* member = nullptr;
  double p[3] = {1, 1, 1}, uv[2] = {1, 1};
  // Scripts one point and then a step back. Without members the point still gives -2 with the
  // outputs cleared, and the step back gives -4.
  ui.point(4, 4, 4).back();
  EXPECT_EQ(UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv), -2);
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(UI_CAM_locate_pt_on_sf("Locate", ring, &member, p, uv), -4);
}

// ---- cut directions on a planar grid --------------------------------------------------

class CutDirectionTest : public LocateTest {
 protected:
  // N = 3 patches in a row, M = 2 rows, each patch 10 by 10 in the plane z = 0.
  void SetUp() override {
    // The patches are added row by row, with the column running fastest, so the order in the ring
    // matches the grid.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) add_face(Surface::plane({0, 0, 0}, Frame{}, col * 10.0, col * 10.0 + 10, row * 10.0, row * 10.0 + 10), false);
    // The column and row counts are set on the last member only, in that order: three columns, two
    // rows.
    members.back().core_app_data = {3, 2};
    host::geom::View top;
    top.scale = 10.0;  // arrows of 0.4 are 4 long
    host::geom::set_active_view(top);
  }
};

TEST_F(CutDirectionTest, ModeOneChoosesTheCandidateWhoseTipIsNearest) {
  // Corner points 0.1 grid units inside, tips 4 along each direction.
  struct Case {
    Vec3 tip;
    int direction;
  };
  // Each corner offers two directions, an odd number along u and an even one along v, both
  // pointing into the 30 by 20 grid. Corner (1, 1) gives 1 and 2, (29, 1) gives 3 and 4, (1, 19)
  // gives 5 and 6, and (29, 19) gives 7 and 8. Adding 4 along direction 3 from (29, 1), for
  // example, puts its tip at (25, 1).
  const Case cases[] = {{{5, 1, 0}, 1},  {{1, 5, 0}, 2},  {{25, 1, 0}, 3}, {{29, 5, 0}, 4},
                        {{5, 19, 0}, 5}, {{1, 15, 0}, 6}, {{25, 19, 0}, 7}, {{29, 15, 0}, 8}};
  for (const auto& c : cases) {
    int mode = 1, response = 0, direction = 0;
    double picked[3];
    c.tip.to(picked);
    UI_ZID_arlect_cut_dir(&ring, &mode, picked, &response, &direction);
    EXPECT_EQ(response, 3);
    EXPECT_EQ(direction, c.direction);
  }
  EXPECT_EQ(host::cam::member_app_data_fetches(), 1);  // cached in the member
}

TEST_F(CutDirectionTest, ModeTwoShowsTheEightVectorsForSelection) {
  int mode = 2, response = 0, direction = 0;
  double picked[3] = {0, 0, 0};
  // The choice has to be scripted before the call, which asks for it while it runs.
  ui.pick("6");
  UI_ZID_arlect_cut_dir(&ring, &mode, picked, &response, &direction);
  EXPECT_EQ(response, 3);
  EXPECT_EQ(direction, 6);
  EXPECT_EQ(ui.picks()[0].cue, "Select Drive Directions");
  std::vector<host::geom::DisplayRecord> vectors;
  for (const auto& r : host::geom::display_log())
    if (r.kind == host::geom::DisplayRecord::Kind::Vector) vectors.push_back(r);
  ASSERT_EQ(vectors.size(), 8u);
  // Vectors are drawn in direction order, so index 5 is direction 6: it starts at (1, 19) and
  // points down along y. Index 2 is direction 3, from the corner at x = 29 back along x.
  EXPECT_NEAR(vectors[5].point.x, 1, 1e-12);
  EXPECT_NEAR(vectors[5].point.y, 19, 1e-12);
  EXPECT_NEAR(vectors[5].vector.y, -1, 1e-12);
  EXPECT_NEAR(vectors[2].point.x, 29, 1e-12);
  EXPECT_NEAR(vectors[2].vector.x, -1, 1e-12);
}

TEST_F(CutDirectionTest, OtherModesAnswerBackAndCancelledChoicesSetNothing) {
  int mode = 7, response = 0, direction = 0;
  double picked[3] = {0, 0, 0};
  UI_ZID_arlect_cut_dir(&ring, &mode, picked, &response, &direction);
  EXPECT_EQ(response, 1);
  mode = 2;
  int option = 0;
  double value = 0;
  CUT_DIRECTION_t cut = CUT_DIRECTION_NONE, stepover = CUT_DIRECTION_NONE;
  // The first call below meets the cancel and the second the choice of 7, so the order of the
  // script matters.
  ui.cancel().pick("7");
  UI_CAM_display_select_cut_dir(&ring, &option, &value, &mode, picked, &cut, &stepover, &response);
  EXPECT_EQ(response, 2);
  // The preset value survives, so a caller can rely on its earlier choice after a cancel.
  EXPECT_EQ(cut, CUT_DIRECTION_NONE);
  UI_CAM_display_select_cut_dir(&ring, &option, &value, &mode, picked, &cut, &stepover, &response);
  // Direction 7 runs from the corner (29, 19) back along u and becomes the cut. The stepover is
  // the other direction at the same corner, back along v.
  EXPECT_EQ(cut, CUT_DIRECTION_U_NEGATIVE);
  EXPECT_EQ(stepover, CUT_DIRECTION_V_NEGATIVE);
}

TEST_F(LocateTest, MemberAppDataIsFetchedOnce) {
  EXPECT_EQ(UI_CAM_ask_member_app_data(nullptr), nullptr);
  RING_node_s* node = add_line({0, 0, 0}, {1, 0, 0});
  members.back().core_app_data = {4, 5};
  CAM_member_app_data_s* a = UI_CAM_ask_member_app_data(node);
  CAM_member_app_data_s* b = UI_CAM_ask_member_app_data(node);
  ASSERT_NE(a, nullptr);
  // The same pointer twice, with one fetch counted below, means the data is kept with the member
  // and later calls share it.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->rows, 5);
  EXPECT_EQ(host::cam::member_app_data_fetches(), 1);
}

}  // namespace
