// The CAM core's point list: the geometry ring, its entries, the per-set
// counts, the copy of the previous parameter set and the display of the
// points of flagged sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "adapters.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

// The tags of the current list, walked from its first entry.
std::vector<tag_t> listed_tags() {
  std::vector<tag_t> out;
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
    tag_t t = 0;
    // The null arguments skip the integers and the reals; only the tag is wanted.
    PTPGetHoleData(n, &t, nullptr, nullptr);
    out.push_back(t);
  }
  return out;
}

class PointList : public host::testing::HostTest {
 protected:
  // Appends directly, without the ptpsameholeselected test that add makes further down, so a test
  // can list one object twice at the same place. Each entry sits at (x, 2, 3) with the axis (0, 0,
  // 1).
  void append(tag_t tag, int set, double x) {
    const int data[PTP_HOLE_INTS] = {set, 0, 0, 0};
    const double reals[PTP_HOLE_REALS] = {x, 2, 3, 0, 0, 1, 0, 0};
    ptpappendnode(&tag, data, reals);
  }
};

TEST_F(PointList, RingKeepsEntriesInOrderAndCountsSets) {
  EXPECT_EQ(PTPGetRing(2), nullptr);
  PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(PTPFirstNode(ring), nullptr);
  EXPECT_EQ(PTPLastNode(ring), nullptr);
  append(11, 1, 10);
  append(12, 3, 20);
  append(0, 9, 30);  // a set outside 1-5 is stored as set 1
  EXPECT_EQ(PTP_ask_num_pts(), 3);
  EXPECT_EQ(pt2ptt().point_count, 3);
  // Index k holds set k + 1. The sets passed were 1, 3 and 9; the 9 is stored as 1, which gives
  // set 1 two entries and set 3 one.
  const int expected_counts[5] = {2, 0, 1, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(pt2ptt().set_points[k], expected_counts[k]) << "set " << k + 1;

  const struct {
    tag_t tag;
    int set;
    double x;
  } expected[] = {{11, 1, 10}, {12, 3, 20}, {0, 1, 30}};
  int i = 0;
  for (PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node), ++i) {
    // Stops before expected is read past its end, should the walk yield more than three entries.
    ASSERT_LT(i, 3);
    // Starts at 99 because the third entry's tag is 0: a start of 0 could not show whether the
    // call wrote it.
    tag_t tag = 99;
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    PTPGetHoleData(node, &tag, data, reals);
    EXPECT_EQ(tag, expected[i].tag);
    EXPECT_EQ(data[0], expected[i].set);
    EXPECT_EQ(reals[0], expected[i].x);
    EXPECT_EQ(reals[5], 1.0);
  }
  EXPECT_EQ(i, 3);
  tag_t last = 0;
  PTPGetHoleData(PTPLastNode(ring), &last, nullptr, nullptr);
  EXPECT_EQ(last, 0u) << "the last entry is the point without an object";
  // The entry removed was passed with set 9 but stored with set 1, so it is the count of set 1
  // that drops from 2 to 1, while set 3 keeps its entry.
  ptpdeletelast();
  PTPGetHoleData(PTPLastNode(ring), &last, nullptr, nullptr);
  EXPECT_EQ(last, 12u);
  EXPECT_EQ(pt2ptt().set_points[0], 1) << "the deleted entry's set counts one less";
  EXPECT_EQ(pt2ptt().set_points[2], 1);
  host::cam::ptp_clear();
  EXPECT_EQ(PTP_ask_num_pts(), 0);
  EXPECT_EQ(pt2ptt().set_points[0], 0);
}

TEST_F(PointList, CopyPreviousSetOnlyFromTheSecondSet) {
  pt2ptp_s& p = pt2ptp();
  p.depth_type[0] = 2;
  p.depth_value[0] = 7.5;
  p.feed_rate[0] = 120;
  p.step_values[0][6] = 0.25;
  p.repeat_counts[0][5] = 4;
  p.rtrcto_auto[0] = 1;
  // Set 2 gets a value where set 1 has zero, so that copying the zero can be seen at all.
  p.cam_number[1] = 3;
  pt2ptt().current_set = 1;
  pti019();
  EXPECT_EQ(p.depth_value[0], 7.5) << "set 1 has no previous set";
  // With set 2 current, index 0 is copied to index 1. Set 3, at index 2, must stay untouched.
  pt2ptt().current_set = 2;
  pti019();
  EXPECT_EQ(p.depth_type[1], 2);
  EXPECT_EQ(p.depth_value[1], 7.5);
  EXPECT_EQ(p.feed_rate[1], 120.0);
  EXPECT_EQ(p.step_values[1][6], 0.25);
  EXPECT_EQ(p.repeat_counts[1][5], 4);
  EXPECT_EQ(p.rtrcto_auto[1], 1);
  EXPECT_EQ(p.cam_number[1], 0) << "every value is copied, a zero too";
  EXPECT_EQ(p.feed_rate[2], 0.0);
  pt2ptt().current_set = 6;
  pti019();
  EXPECT_EQ(p.feed_rate[4], 0.0);
}

TEST_F(PointList, DisplaysThePointsOfFlaggedSets) {
  append(0, 1, 10);
  append(0, 2, 20);
  append(0, 2, 30);
  // Mode 2 draws the points of the sets whose flag is 1, flag k standing for set k + 1: flags {0,
  // 1, 0, 0, 0} give the two points of set 2, at 20 and 30. Mode 1 draws all three although no
  // flag is set, and mode 4 draws none although all are.
  const struct {
    int mode;
    int flags[5];
    std::vector<double> xs;  // the points drawn
  } cases[] = {
      {2, {1, 0, 0, 0, 0}, {10}}, {2, {0, 1, 0, 0, 0}, {20, 30}}, {2, {1, 1, 1, 1, 1}, {10, 20, 30}},
      {2, {0, 0, 1, 1, 1}, {}},   {1, {0, 0, 0, 0, 0}, {10, 20, 30}}, {4, {1, 1, 1, 1, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs.size());
    // The displays of earlier cases stay in the list, so only those added from this index on
    // belong to the call being checked.
    const std::size_t before = host::geom::temp_displays().size();
    int shown = -1;
    pti192(&c.mode, c.flags, &shown);
    EXPECT_EQ(shown, static_cast<int>(c.xs.size()));
    std::vector<double> xs;
    for (std::size_t i = before; i < host::geom::temp_displays().size(); ++i)
      for (const auto& point : host::geom::temp_displays()[i].points) xs.push_back(point.x);
    EXPECT_EQ(xs, c.xs);
  }
}

// A point list filled from the sample part's holes and a few points/arcs.
class PointListOnPart : public PointList {
 protected:
  void SetUp() override {
    PointList::SetUp();
    part = host::testing::make_sample_part();
  }
  // Appends an object as the selection would: 1 when it became an entry.
  int add(tag_t tag, int set = 1) {
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    // Must run before the routines below: the arrays are declared without values, and this call
    // puts the set into data[0], where ptpappendnode reads it.
    ptpiniholedata(&set, data, reals);
    int ok = 0;
    switch (ptpentitytype(&tag)) {
      case PTP_KIND_POINT: ok = pti200(&tag, data, reals); break;
      // Both calls must agree. ptpentitytype gives the arc kind to an open arc too, and pti205 is
      // what turns it away.
      case PTP_KIND_ARC: ok = pti201(&tag, data, reals) && pti205(&tag); break;
      case PTP_KIND_HOLE: ok = ptphole(&tag, data, reals); break;
      default: break;
    }
    // The search goes by tag and position, so reals must be filled by now. It must also come
    // before the append, or the new entry would find itself.
    if (!ok || ptpsameholeselected(&tag, reals)) return 0;
    ptpappendnode(&tag, data, reals);
    return 1;
  }
  std::vector<tag_t> tags() const { return listed_tags(); }
  std::vector<int> counts() const { return {std::begin(pt2ptt().set_points), std::end(pt2ptt().set_points)}; }
  host::testing::SamplePart part;
};

TEST_F(PointListOnPart, RecognisesHolesWithDiameterAndAxis) {
  const tag_t point = host::geom::create_point({1, 2, 3});
  const tag_t circle = host::geom::create_arc({5, 5, 0}, 2, 0, 6.283185307179586);
  const tag_t half = host::geom::create_arc({5, 5, 0}, 2, 0, 3.14);
  // The full circle and the half arc are both kind 3, but only the full circle counts as a hole
  // for pti205. A face that is no hole and a tag of no object both give 0 from both calls.
  const struct {
    tag_t tag;
    int kind, is_arc_hole;
  } kinds[] = {{point, 2, 0}, {circle, 3, 1}, {half, 3, 0}, {part.holes[0], 4, 0}, {part.top, 0, 0}, {9999, 0, 0}};
  for (const auto& k : kinds) {
    EXPECT_EQ(ptpentitytype(&k.tag), k.kind) << k.tag;
    EXPECT_EQ(pti205(&k.tag), k.is_arc_hole) << k.tag;
  }
  int data[PTP_HOLE_INTS];
  double reals[PTP_HOLE_REALS];
  const int set = 3;
  ptpiniholedata(&set, data, reals);
  // An ASSERT, because the checks below read data and reals, which hold the hole's values only if
  // the call succeeded.
  ASSERT_EQ(ptphole(&part.holes[0], data, reals), 1);
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(data[1], PTP_KIND_HOLE);
  EXPECT_NEAR(reals[2], 30.0, 1e-9) << "the hole's upper end on the top face";
  EXPECT_NEAR(reals[5], 1.0, 1e-9);
  EXPECT_NEAR(reals[PTP_DIAMETER], 6.0, 1e-9);
  EXPECT_EQ(ptphole(&part.top, data, reals), 0);
  // The circle was made with radius 2, and what is stored is the diameter, 4.
  ASSERT_EQ(pti201(&circle, data, reals), 1);
  EXPECT_NEAR(reals[PTP_DIAMETER], 4.0, 1e-9);
  EXPECT_EQ(pti200(&circle, data, reals), 0);
}

TEST_F(PointListOnPart, SameHoleIsFoundAndForgottenWithItsEntry) {
  ASSERT_EQ(add(part.holes[0]), 1);
  EXPECT_EQ(add(part.holes[0]), 0) << "already selected";
  ASSERT_EQ(add(part.holes[1]), 1);
  ASSERT_EQ(ptpdeletelast(), 1);
  EXPECT_EQ(add(part.holes[1]), 1) << "a deleted entry is no longer selected";
  const int first = 1;
  // Entries are numbered from 1, so this removes holes[0] and leaves holes[1] as the only entry.
  ASSERT_EQ(ptpdeletenode(&first), 1);
  EXPECT_EQ(tags(), std::vector<tag_t>{part.holes[1]});
  ASSERT_EQ(ptpreinsertnode(), 1);
  EXPECT_EQ(tags(), (std::vector<tag_t>{part.holes[0], part.holes[1]})) << "back at its place";
  EXPECT_EQ(add(part.holes[0]), 0);
  // Two entries were deleted above, but only the one taken by ptpdeletenode comes back. The one
  // taken by ptpdeletelast, whose hole has been listed again since, does not.
  EXPECT_EQ(ptpreinsertnode(), 0) << "nothing left to put back";
  // Clearing must also forget which holes were selected; otherwise the add below would be refused
  // for a hole no longer in the list.
  ptpclearring();
  EXPECT_EQ(add(part.holes[0]), 1);
}

TEST_F(PointListOnPart, RemovingEntriesLowersTheirSetsCounts) {
  add(part.holes[0], 1);
  add(part.holes[1], 2);
  add(part.holes[2], 2);
  add(part.holes[3], 4);
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0, 1, 0}));
  const int second = 2, bad = 9;
  // Index 9 is past the four entries. The call returns 0 and changes no count, as the counts after
  // the next deletion show.
  EXPECT_EQ(ptpdeletenode(&bad), 0);
  ASSERT_EQ(ptpdeletenode(&second), 1);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 1, 0}));
  ASSERT_EQ(ptpreinsertnode(), 1);
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0, 1, 0}));
  const int keep = 1;
  // Keeps the first entries, as many as the argument says, and drops the rest. With 1, only
  // holes[0] in set 1 is left, so the counts of sets 2 and 4 go to 0 and the total to 1.
  pti165(&keep);
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(pt2ptt().point_count, 1);
  // An entry rewritten with a set outside 1-5 is stored in set 1; the
  // counts follow the rewrite.
  int data[PTP_HOLE_INTS] = {3, PTP_KIND_HOLE, 0, 0};
  double reals[PTP_HOLE_REALS] = {};
  const int one = 1;
  tag_t t = part.holes[0];
  // The entry moves from set 1 to set 3, so one count falls and the other rises while the total
  // stays at one entry.
  ASSERT_EQ(ptpupdatedata(&one, &t, data, reals), 1);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1, 0, 0}));
  ptpclearring();
  EXPECT_EQ(counts(), (std::vector<int>(5, 0)));
  EXPECT_EQ(ptpdeletelast(), 0);
}

TEST_F(PointListOnPart, ReverseAvoidAndMarks) {
  for (tag_t h : part.holes) add(h);
  ptpreversering();
  EXPECT_EQ(tags(), (std::vector<tag_t>{part.holes[3], part.holes[2], part.holes[1], part.holes[0]}));
  const int two = 2, start = 1, end = 3, kind = 2, ask = 1, third = 3;
  const double dist = 12.5;
  // The leading 2 sets the avoidance for entries 1 to 3: the kind goes into data[2] and the
  // distance into reals[7] of an entry, as read back from the first one.
  ptpsetavoid(&two, &start, &end, &kind, &dist);
  tag_t t;
  int data[PTP_HOLE_INTS];
  double reals[PTP_HOLE_REALS];
  PTPGetHoleData(PTPFirstNode(PTPGetRing(PTP_GEOMETRY_RING)), &t, data, reals);
  EXPECT_EQ(data[2], 2);
  EXPECT_EQ(reals[7], 12.5);
  const int reset = 1;
  // The leading 1 clears the avoidance and needs none of the other arguments, so they may be null.
  ptpsetavoid(&reset, nullptr, nullptr, nullptr, nullptr);
  PTPGetHoleData(PTPFirstNode(PTPGetRing(PTP_GEOMETRY_RING)), &t, data, reals);
  EXPECT_EQ(data[2], 0);
  EXPECT_EQ(reals[7], 0.0);
  EXPECT_EQ(ptpanypointpicked(), 0);
  EXPECT_EQ(ptptmpflag(&ask, &third), 0);
  // Walks two steps to the third entry and reads all its values, because ptpupdatedata below
  // rewrites the entry as a whole. Only data[3], the mark, is changed in between.
  PTPGetHoleData(PTPNextNode(PTPGetRing(PTP_GEOMETRY_RING), PTPNextNode(PTPGetRing(PTP_GEOMETRY_RING),
                                                                      PTPFirstNode(PTPGetRing(PTP_GEOMETRY_RING)))),
                 &t, data, reals);
  data[3] = 3;
  ASSERT_EQ(ptpupdatedata(&third, &t, data, reals), 1);
  EXPECT_EQ(ptptmpflag(&ask, &third), 3);
  EXPECT_EQ(ptpanypointpicked(), 1);
  const int nine = 9;
  // An index past the end gives -1, which keeps it apart from the 0 of an entry without a mark.
  EXPECT_EQ(ptptmpflag(&ask, &nine), -1);
}

TEST_F(PointListOnPart, FaceHolesWithinDiameterLimitsAndSameKind) {
  const host::geom::Frame flat;
  // A fifth hole with radius 5, so diameter 10, running up to z = 30, the height of the top face.
  // It has to exist before the searches below, which find holes by the face they end on.
  const tag_t wide = host::geom::create_face(
      host::geom::Surface::cylinder({50, 40, 0}, flat, 5, 0, 6.283185307179586, 0, 30), "WIDE");
  // A limit of -1 means no limit. The part's four holes pass 0 to 7, the wide one of diameter 10
  // alone passes a minimum of 8, and a minimum of 11 leaves none.
  const struct {
    double min, max;
    int added;
  } limits[] = {{-1, -1, 5}, {0, 7, 4}, {8, -1, 1}, {11, -1, 0}};
  const int set = 2;
  for (const auto& l : limits) {
    ptpclearring();
    int added = -1;
    pti196(&part.top, &set, &l.min, &l.max, &added);
    EXPECT_EQ(added, l.added) << l.min << " " << l.max;
    EXPECT_EQ(pt2ptt().set_points[1], l.added);
  }
  // The last case above added nothing after clearing, so the list is empty and this search finds
  // all five holes again.
  int added = -1;
  const double none = -1;
  pti196(&part.top, &set, &none, &none, &added);
  EXPECT_EQ(added, 5);
  pti196(&part.top, &set, &none, &none, &added);
  EXPECT_EQ(added, 0) << "holes already listed are not added twice";
  pti196(&part.pocket_floor, &set, &none, &none, &added);
  EXPECT_EQ(added, 0) << "no hole ends on the pocket floor";
  // The third argument of PTPSameKindHole asks for an equal diameter, the fourth for the same
  // face. With both off, the two objects must still be holes.
  const int on = 1, off = 0;
  EXPECT_EQ(PTPSameKindHole(&part.holes[0], &part.holes[1], &on, &on), 1);
  EXPECT_EQ(PTPSameKindHole(&part.holes[0], &wide, &on, &off), 0) << "another diameter";
  EXPECT_EQ(PTPSameKindHole(&part.holes[0], &wide, &off, &on), 1) << "both on the top face";
  EXPECT_EQ(PTPSameKindHole(&part.holes[0], &part.top, &off, &off), 0) << "not a hole";
}

TEST_F(PointList, DisplaysTheAxesOfArcsAndSheetHoles) {
  const int kinds[] = {PTP_KIND_POINT, PTP_KIND_ARC, PTP_KIND_HOLE, PTP_KIND_SHEET_HOLE};
  for (int k = 0; k < 4; ++k) {
    const tag_t tag = static_cast<tag_t>(k + 1);
    const int data[PTP_HOLE_INTS] = {1, kinds[k], 0, 0};
    // The entries stand at x = 0, 10, 20 and 30 in the order of kinds, so the x of a drawn point
    // tells which entry it came from.
    const double reals[PTP_HOLE_REALS] = {10.0 * k, 0, 0, 0, 0, 1, 0, 0};
    ptpappendnode(&tag, data, reals);
  }
  const std::size_t before = host::geom::temp_displays().size();
  const int mode = PTP_DISPLAY_AXES;
  int shown = -1;
  pti192(&mode, nullptr, &shown);
  // This counts entries, not points. The axes run along z, so both ends of a segment share the
  // entry's x, and two segments give 10, 10, 30, 30.
  EXPECT_EQ(shown, 2);
  std::vector<double> xs;
  for (std::size_t i = before; i < host::geom::temp_displays().size(); ++i)
    for (const auto& point : host::geom::temp_displays()[i].points) xs.push_back(point.x);
  EXPECT_EQ(xs, (std::vector<double>{10, 10, 30, 30})) << "a segment along each axis from the arc and the sheet hole";
}

TEST_F(PointList, KeepsThePoolItIsGiven) {
  EXPECT_EQ(PTP_ask_ptp_pool(), nullptr);
  int pool_stand_in = 0;
  // Only the address is compared, so the address of a plain int can serve as the pool.
  PTP_set_ptp_pool(reinterpret_cast<CMEM_pool_s*>(&pool_stand_in));
  EXPECT_EQ(PTP_ask_ptp_pool(), reinterpret_cast<CMEM_pool_s*>(&pool_stand_in));
}

TEST_F(PointList, CurrentGeometryRingIsTheListEdited) {
  RING_header_s* own = PTP_ask_current_geom_ring();
  ASSERT_NE(own, nullptr);
  append(11, 1, 10);
  EXPECT_EQ(RING_count(own), 1);

  // A caller's ring made current: an empty list that the routines edit.
  host::RingPtr mine(RING_create_private(__FILE__, __LINE__));
  PTP_set_current_geom_ring(mine.get());
  EXPECT_EQ(PTP_ask_current_geom_ring(), mine.get());
  EXPECT_EQ(PTP_ask_num_pts(), 0);
  append(21, 2, 20);
  append(22, 2, 30);
  EXPECT_EQ(PTP_ask_num_pts(), 2);
  EXPECT_EQ(RING_count(mine.get()), 2);
  EXPECT_EQ(RING_count(own), 1) << "the core's own list is left alone";
  ptpdeletelast();
  EXPECT_EQ(RING_count(mine.get()), 1);

  // Back to the core's own list, which kept its entry; the caller frees its ring.
  PTP_set_current_geom_ring(nullptr);
  // Freed only after the core has gone back to its own list; the other way round, the current ring
  // would for a moment be one that no longer exists.
  mine.reset();
  EXPECT_EQ(PTP_ask_current_geom_ring(), own);
  ASSERT_EQ(PTP_ask_num_pts(), 1);
  tag_t tag = 0;
  PTPGetHoleData(PTPFirstNode(PTPGetRing(PTP_GEOMETRY_RING)), &tag, nullptr, nullptr);
  EXPECT_EQ(tag, 11u);

  // A new ring made current starts empty, even at a reused address.
  host::RingPtr again(RING_create_private(__FILE__, __LINE__));
  PTP_set_current_geom_ring(again.get());
  EXPECT_EQ(PTP_ask_num_pts(), 0);
  // The ring is freed when again goes out of scope at the end of the test, so it must stop being
  // current before that.
  PTP_set_current_geom_ring(nullptr);
}

TEST_F(PointList, OperationsAreOfTheOperationClass) {
  host::testing::SampleSession session;
  const auto& o = session.objects();
  EXPECT_TRUE(OM_is_subclass(OM_ask_class_of_tag(o.drilling->GetTag()), OPRClassId));
  // The counterexample: a class test that accepted any object would pass the check above and fail
  // here.
  EXPECT_FALSE(OM_is_subclass(OM_ask_class_of_tag(o.program->GetTag()), OPRClassId));
}

}  // namespace

namespace {

// The ordering of the list: entries at given positions and axes.
class PointOrder : public host::testing::HostTest {
 protected:
  struct Entry {
    tag_t tag;
    host::geom::Vec3 at, axis;
  };
  // Clears first, so a test can call it again to get the starting order back. Each entry goes into
  // set 1 as a hole; the axis is stored as given, even one of zero length.
  void fill(const std::vector<Entry>& entries) {
    host::cam::ptp_clear();
    for (const Entry& e : entries) {
      int data[PTP_HOLE_INTS] = {1, PTP_KIND_HOLE, 0, 0};
      double reals[PTP_HOLE_REALS] = {e.at.x, e.at.y, e.at.z, e.axis.x, e.axis.y, e.axis.z, 0, 0};
      ptpappendnode(&e.tag, data, reals);
    }
  }
  std::vector<tag_t> order() const {
    std::vector<tag_t> out;
    PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t t = 0;
      PTPGetHoleData(n, &t, nullptr, nullptr);
      out.push_back(t);
    }
    return out;
  }
  // Prepares the list with ptpind, then orders it with ptpshp. Status 1 means success; if
  // preparing fails, its status is returned and no ordering is tried. A start or end tag of 0
  // leaves that end free, and the default zero axes ask for no particular axis. Preparing again
  // puts back the order from before the last run, unless ptpfreeind has accepted it.
  int run(int criterion, int level, tag_t start, tag_t end, host::geom::Vec3 start_axis = {},
          host::geom::Vec3 end_axis = {}) {
    int status = 0;
    ptpind(&status);
    if (status != 1) return status;
    double sa[3], ea[3];
    start_axis.to(sa);
    end_axis.to(ea);
    ptpshp(&criterion, &level, &start, &end, sa, ea, &status);
    return status;
  }
  // Scattered points that are the same on each run: the seed is fixed and unsigned arithmetic
  // wraps by definition. With a 32-bit unsigned, the first step gives 3429651764, so entry 1 lies
  // at (764, 651). Tags run from 1 to side * side.
  static std::vector<Entry> grid(int side) {
    std::vector<Entry> out;
    unsigned seed = 7;
    for (int i = 0; i < side * side; ++i) {
      seed = seed * 1103515245u + 12345u;
      out.push_back({static_cast<tag_t>(i + 1), {double(seed % 1000), double((seed / 1000) % 1000), 0}, {0, 0, 1}});
    }
    return out;
  }
};

TEST_F(PointOrder, StatusesOfTheShortestPath) {
  const host::geom::Vec3 z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0}, none{};
  const std::vector<Entry> mixed = {{1, {0, 0, 0}, z}, {2, {5, 0, 0}, z}, {3, {9, 0, 0}, x}, {4, {2, 2, 0}, x}};
  // Criterion 3 and level 2 are out of range and give 109. A start or end tag that is not listed
  // gives 100 or 101, an axis that no entry has gives 102 or 103, and the same object at both ends
  // gives 104. Asking for x at both ends gives 105, because the z entries would have to come
  // between two groups of x.
  const struct {
    int criterion, level;
    tag_t start, end;
    host::geom::Vec3 start_axis, end_axis;
    int status;
  } cases[] = {
      {1, 0, 0, 0, none, none, 1},  {2, 1, 1, 3, none, none, 1}, {3, 0, 0, 0, none, none, 109},
      {1, 2, 0, 0, none, none, 109}, {1, 0, 2, 2, none, none, 104}, {1, 0, 77, 0, none, none, 100},
      {1, 0, 0, 77, none, none, 101}, {2, 0, 0, 0, y, none, 102},   {2, 0, 0, 0, none, y, 103},
      {2, 0, 0, 0, x, x, 105},       {2, 0, 0, 0, z, x, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Filled again for each case, because a successful run leaves the list reordered.
    fill(mixed);
    EXPECT_EQ(run(c.criterion, c.level, c.start, c.end, c.start_axis, c.end_axis), c.status);
    if (c.status != 1) { EXPECT_EQ(order(), (std::vector<tag_t>{1, 2, 3, 4})) << "a failed run keeps the order"; }
  }
  fill({{1, {0, 0, 0}, z}, {2, {1, 0, 0}, none}});
  EXPECT_EQ(run(2, 0, 0, 0), 107) << "an entry without an axis under the axis criterion";
  int status = 0;
  const int criterion = 1, level = 0;
  const tag_t free = 0;
  const double zero[3] = {};
  // Drops what the last ptpind prepared, so ptpshp must report 106 and not work on it. An empty
  // list gets the same status from ptpind itself.
  ptpfreeind();
  ptpshp(&criterion, &level, &free, &free, zero, zero, &status);
  EXPECT_EQ(status, 106) << "not prepared";
  host::cam::ptp_clear();
  ptpind(&status);
  EXPECT_EQ(status, 106) << "empty list";
}

TEST_F(PointOrder, FindsTheStraightRunOfPointsOnALine) {
  const host::geom::Vec3 z{0, 0, 1};
  fill({{3, {3, 0, 0}, z}, {1, {1, 0, 0}, z}, {5, {5, 0, 0}, z}, {2, {2, 0, 0}, z}, {4, {4, 0, 0}, z}});
  // ptpsum measures the list as it stands and ptprsu hands out the result, so it must be called
  // again after each reordering. The order 3, 1, 5, 2, 4 has steps of 2, 4, 3 and 2.
  ptpsum();
  double before = 0, angle = -1;
  ptprsu(&before, &angle);
  EXPECT_DOUBLE_EQ(before, 2 + 4 + 3 + 2);
  ASSERT_EQ(run(1, 0, 0, 0), 1);
  const std::vector<tag_t> got = order();
  // Both directions have length 4, and with free ends either one is a right answer.
  const std::vector<tag_t> up = {1, 2, 3, 4, 5}, down = {5, 4, 3, 2, 1};
  EXPECT_TRUE(got == up || got == down);
  ptpsum();
  double after = 0;
  ptprsu(&after, &angle);
  EXPECT_DOUBLE_EQ(after, 4.0);
  EXPECT_DOUBLE_EQ(angle, 0.0);
  // With 4 fixed as the end, 1, 2, 3, 5, 4 costs 1 + 1 + 2 + 1 = 5; starting at 5 and coming back
  // through 1, 2 and 3 would cost 4 + 1 + 1 + 1 = 7.
  ASSERT_EQ(run(1, 0, 0, 4), 1);
  EXPECT_EQ(order(), (std::vector<tag_t>{1, 2, 3, 5, 4})) << "the shortest run that ends at 4";
}

TEST_F(PointOrder, StartAndEndAreHonoured) {
  const std::vector<Entry> points = grid(10);
  const struct {
    tag_t start, end;
  } cases[] = {{0, 0}, {17, 0}, {0, 42}, {99, 3}, {50, 51}};
  for (const auto& c : cases) {
    for (int level = 0; level < 2; ++level) {
      SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " level " << level);
      fill(points);
      ASSERT_EQ(run(1, level, c.start, c.end), 1);
      std::vector<tag_t> got = order();
      ASSERT_EQ(got.size(), points.size());
      if (c.start) { EXPECT_EQ(got.front(), c.start); }
      if (c.end) { EXPECT_EQ(got.back(), c.end); }
      ptpsum();
      double length = 0;
      ptprsu(&length, nullptr);
      // Brings back the unordered list to measure it for comparison. The result of the run is
      // already held in got and length.
      fill(points);
      ptpsum();
      double entry_length = 0;
      ptprsu(&entry_length, nullptr);
      EXPECT_LT(length, entry_length / 2) << "a random order is far longer";
      // Sorting destroys the order, so it has to follow the checks of the first and last entry.
      // Afterwards index i must hold tag i + 1, which shows a lost entry as well as a doubled one.
      std::sort(got.begin(), got.end());
      for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], i + 1) << "every entry once";
    }
  }
}

TEST_F(PointOrder, ToolAxisThenDistanceGroupsByAxis) {
  const host::geom::Vec3 z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
  const std::vector<Entry> mixed = {{1, {0, 0, 0}, z}, {2, {1, 0, 0}, x}, {3, {2, 0, 0}, z},
                                    {4, {3, 0, 0}, x}, {5, {4, 0, 0}, z}, {6, {5, 0, 0}, y}};
  int result = -1, status = 0;
  fill(mixed);
  // The result is 1 when the list holds more than one tool axis and 0 when it holds just one, as
  // the end of this test shows; the status is separate from it.
  pti213(&result, &status);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(status, 1);
  // Asks for x first and y last, so the z entries 1, 3 and 5 must fall between the x entries 2 and
  // 4 and the y entry 6. The axis then turns twice by 90 degrees.
  ASSERT_EQ(run(2, 0, 0, 0, x, y), 1);
  std::vector<tag_t> got = order();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ((std::vector<tag_t>(got.begin(), got.begin() + 2)), (std::vector<tag_t>{2, 4}));
  EXPECT_EQ(got.back(), 6u);
  ptpsum();
  double length = 0, angle = 0;
  ptprsu(&length, &angle);
  EXPECT_NEAR(angle, 180.0, 1e-9) << "x to z to y: two right angles";
  // Start and end objects of the same axis with another axis between.
  fill(mixed);
  // Start and end given as tags may share an axis even though others lie between, whereas the same
  // axis asked for at both ends is refused with 105.
  ASSERT_EQ(run(2, 0, 1, 5), 1);
  got = order();
  EXPECT_EQ(got.front(), 1u);
  EXPECT_EQ(got.back(), 5u);
  EXPECT_EQ(std::set<tag_t>(got.begin(), got.end()).size(), 6u);
  fill({{1, {0, 0, 0}, z}, {2, {1, 0, 0}, z}});
  pti213(&result, &status);
  EXPECT_EQ(result, 0) << "one axis only";
}

TEST_F(PointOrder, RejectAndRestoreGiveTheOrderAtEntry) {
  fill(grid(4));
  const std::vector<tag_t> entry = order();
  // Taken before the run, so that ptprestoreholedata has the starting order to go back to.
  ptpsaveholedata();
  ASSERT_EQ(run(1, 0, 0, 0), 1);
  const std::vector<tag_t> optimised = order();
  // Without a real change of order, the checks of the way back would prove nothing.
  ASSERT_NE(optimised, entry);
  int status = 0;
  ptpind(&status);  // Reject: prepare again
  EXPECT_EQ(status, 1);
  EXPECT_EQ(order(), entry);
  ASSERT_EQ(run(1, 0, 0, 0), 1);
  ptprestoreholedata();
  EXPECT_EQ(order(), entry);
  // Restoring must not count entries twice: the 4 by 4 grid has 16, all in set 1.
  EXPECT_EQ(pt2ptt().set_points[0], 16);
  ASSERT_EQ(run(1, 0, 0, 0), 1);
  // From here on there is nothing to go back to, so the restore below must leave the list as it
  // is.
  ptpfreeind();  // Accept: the new order stays
  ptprestoreholedata();
  EXPECT_EQ(order(), optimised);
}

TEST_F(PointOrder, BandsZigzag) {
  std::vector<Entry> cells;
  const int shuffled[9] = {4, 0, 8, 2, 6, 1, 7, 3, 5};
  // Cell i has tag i + 1 and lies at column i % 3, row i / 3. The list starts with i = 4, so tag 5
  // comes first.
  for (int i : shuffled) cells.push_back({static_cast<tag_t>(i + 1), {double(i % 3), double(i / 3), 0}, {0, 0, 1}});
  // Mode 1 runs along the rows and turns round at each end: 1, 2, 3, then 6, 5, 4, then 7, 8, 9.
  // Mode 2 does the same along the columns, starting with 1, 4, 7 and coming back through 8, 5, 2.
  const struct {
    int mode;
    std::vector<tag_t> expected;
  } cases[] = {{1, {1, 2, 3, 6, 5, 4, 7, 8, 9}}, {2, {1, 4, 7, 8, 5, 2, 3, 6, 9}}};
  for (const auto& c : cases) {
    fill(cells);
    pti181(&c.mode);
    EXPECT_EQ(order(), c.expected) << "mode " << c.mode;
  }
  fill(cells);
  const int other = 3;
  pti181(&other);
  EXPECT_EQ(order().front(), 5u) << "other modes leave the order";
}

TEST_F(PointOrder, EndsClassesAndUnitVectors) {
  fill({{7, {1, 2, 3}, {0, 0, 2}}, {8, {4, 5, 6}, {1, 0, 0}}});
  tag_t s = 0, e = 0;
  double sp[3], ep[3], sa[3], ea[3];
  // Reads tag, position and axis of the first and last entry. The axis comes back as stored: the
  // length of 2 given to entry 7 is not reduced to 1.
  ptpstd(&s, &e, sp, ep, sa, ea);
  EXPECT_EQ(s, 7u);
  EXPECT_EQ(e, 8u);
  EXPECT_EQ(sp[2], 3.0);
  EXPECT_EQ(ep[0], 4.0);
  EXPECT_EQ(sa[2], 2.0);
  EXPECT_EQ(ea[0], 1.0);
  const host::geom::Frame flat;
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY);
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, flat, 0, 1, 0, 1));
  const tag_t edge = host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {1, 0, 0}), PX_CURVE_LINE);
  const tag_t point = host::geom::create_point({0, 0, 0});
  // A body, a face and an edge have classes of their own; a point and a tag of no object share 0.
  const struct {
    tag_t tag;
    int cls;
  } classes[] = {{body, 1}, {face, 2}, {edge, 3}, {point, 0}, {12345, 0}};
  for (const auto& c : classes) EXPECT_EQ(pxcnvx(&c.tag), c.cls) << c.tag;
  const double v[3] = {0, 3, 4}, zero[3] = {};
  double u[3], len = 0;
  vunt3(v, u, &len);
  EXPECT_DOUBLE_EQ(len, 5.0);
  EXPECT_DOUBLE_EQ(u[1], 0.6);
  EXPECT_DOUBLE_EQ(u[2], 0.8);
  // A zero vector has no direction. Length and components must come back as 0, where dividing by
  // the length would give NaN.
  vunt3(zero, u, &len);
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(u[0], 0.0);
}

TEST_F(PointList, EditsKeepTheOrderAndTheNodesOfALongList) {
  // More entries than one block of nodes holds, so the list spans blocks.
  constexpr int kEntries = 150;
  for (int i = 1; i <= kEntries; ++i) append(static_cast<tag_t>(i), 1, i);
  PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  // This node is held through all the edits below, none of which removes entry 100, and is read
  // again at the end.
  PTP_node_s* hundredth = PTPFirstNode(ring);
  for (int i = 1; i < 100; ++i) hundredth = PTPNextNode(ring, hundredth);
  std::vector<tag_t> expected;
  for (int i = 1; i <= kEntries; ++i) expected.push_back(static_cast<tag_t>(i));

  // Removing by index in the middle, then at the front; each goes back to its place.
  for (const int index : {70, 1}) {
    ASSERT_EQ(ptpdeletenode(&index), 1);
    expected.erase(expected.begin() + (index - 1));
    EXPECT_EQ(listed_tags(), expected) << "entry " << index << " removed";
  }
  // The entry deleted last comes back first: 1 returns to the front, and only then is place 70
  // again the place of entry 70, index 69 of the vector.
  ASSERT_EQ(ptpreinsertnode(), 1);
  expected.insert(expected.begin(), 1);
  ASSERT_EQ(ptpreinsertnode(), 1);
  expected.insert(expected.begin() + 69, 70);
  EXPECT_EQ(listed_tags(), expected);
  // The last entry removed by index and put back after the list shrank
  // below its place goes at the end.
  const int last = kEntries;
  // Leaves 149 entries, which pti165 cuts to 120. Place 150 no longer exists when the entry is put
  // back, so it becomes entry 121.
  ASSERT_EQ(ptpdeletenode(&last), 1);
  const int keep = 120;
  pti165(&keep);
  ASSERT_EQ(ptpreinsertnode(), 1);
  expected.resize(keep);
  expected.push_back(static_cast<tag_t>(kEntries));
  EXPECT_EQ(listed_tags(), expected);
  EXPECT_EQ(PTP_ask_num_pts(), keep + 1);

  // Reversed, the walk from the first entry reads the list backwards, the
  // last entry is the old first, and removing it leaves the old second last.
  ptpreversering();
  std::vector<tag_t> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(listed_tags(), reversed);
  tag_t tag = 0;
  PTPGetHoleData(PTPLastNode(ring), &tag, nullptr, nullptr);
  EXPECT_EQ(tag, 1u) << "entry 1 was put back at the front, so it is last now";
  ASSERT_EQ(ptpdeletelast(), 1);
  reversed.pop_back();
  EXPECT_EQ(listed_tags(), reversed);
  PTPGetHoleData(PTPLastNode(ring), &tag, nullptr, nullptr);
  EXPECT_EQ(tag, 2u);

  // Entries not removed stayed where they were: the nodes callers hold
  // (the RAPTO dialog keeps them) still read their own entries.
  PTPGetHoleData(hundredth, &tag, nullptr, nullptr);
  EXPECT_EQ(tag, 100u);
  int index = 0;
  // Reading the node alone would not show that it is still linked in, so the walk must also reach
  // it. The reversed list starts 150, 120, 119, which puts entry 100 at index 21.
  for (const PTP_node_s* n = PTPFirstNode(ring); n && n != hundredth; n = PTPNextNode(ring, n)) ++index;
  EXPECT_EQ(index, static_cast<int>(std::find(reversed.begin(), reversed.end(), 100u) - reversed.begin()));
}

TEST_F(PointList, SameHoleCountsEveryEntryOfAKey) {
  const tag_t hole = 7;
  const double at[PTP_HOLE_REALS] = {5, 2, 3, 0, 0, 1, 0, 0};
  const double moved[PTP_HOLE_REALS] = {6, 2, 3, 0, 0, 1, 0, 0};
  // The same object at the same place listed twice (appended without the test).
  append(hole, 1, 5);
  append(hole, 2, 5);
  append(8, 1, 5);
  // Anything found counts as 1, however many entries share the key.
  EXPECT_EQ(ptpsameholeselected(&hole, at), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, moved), 0) << "another place is another key";
  const int first = 1;
  ASSERT_EQ(ptpdeletenode(&first), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, at), 1) << "one entry of the key is still listed";
  // The remaining entry moves: the old place is free, the new one taken.
  const int data[PTP_HOLE_INTS] = {1, PTP_KIND_POINT, 0, 0};
  // After the deletion the entry of set 2 has moved up to index 1, so this is the one that moves
  // to x = 6.
  ASSERT_EQ(ptpupdatedata(&first, &hole, data, moved), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, at), 0);
  EXPECT_EQ(ptpsameholeselected(&hole, moved), 1);
  // The deleted entry comes back: its key is listed again; moved back, the
  // other entry counts under it too, and both must go before it is free.
  ASSERT_EQ(ptpreinsertnode(), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, at), 1);
  // The entry put back took place 1 again and pushed the moved one to index 2.
  const int second = 2;
  ASSERT_EQ(ptpupdatedata(&second, &hole, data, at), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, moved), 0);
  ASSERT_EQ(ptpdeletenode(&first), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, at), 1);
  // The same index removes the other entry, which moved up to place 1 with the deletion before.
  ASSERT_EQ(ptpdeletenode(&first), 1);
  EXPECT_EQ(ptpsameholeselected(&hole, at), 0);
  const tag_t other = 8;
  EXPECT_EQ(ptpsameholeselected(&other, at), 1) << "an entry of another object at the same place is its own key";
  // Emptied, nothing is selected; filled again, a long list finds each entry.
  host::cam::ptp_clear();
  EXPECT_EQ(ptpsameholeselected(&other, at), 0);
  for (int i = 0; i < 500; ++i) append(static_cast<tag_t>(1000 + i), 1, i);
  for (int i = 0; i < 500; ++i) {
    const tag_t t = static_cast<tag_t>(1000 + i);
    const double here[PTP_HOLE_REALS] = {double(i), 2, 3, 0, 0, 1, 0, 0};
    // This is where the next entry lies, except on the last pass, so a search that compared only
    // the position and ignored the tag would wrongly find something.
    const double there[PTP_HOLE_REALS] = {double(i + 1), 2, 3, 0, 0, 1, 0, 0};
    ASSERT_EQ(ptpsameholeselected(&t, here), 1) << i;
    ASSERT_EQ(ptpsameholeselected(&t, there), 0) << i;
  }
}

TEST_F(PointList, RaptoOffsetsAndMarksTravelWithTheirEntries) {
  append(11, 1, 10);
  append(12, 1, 20);
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  PTP_node_s* second = PTPNextNode(ring, PTPFirstNode(ring));
  const double offset = 1.75;
  const int own = 1, marked = 3;
  // The offset and its flag are kept with the node and read back by PTPGetNodeRapto, while the
  // mark shows up as data[3] in PTPGetHoleData. Reversing the list must carry all three along to
  // what is then the first entry.
  PTPSetNodeRapto(second, &offset, &own);
  PTPSetNodeMark(second, &marked);
  PTPSetNodeRapto(nullptr, &offset, &own);  // no node: nothing happens
  EXPECT_EQ(ptpanypointpicked(), 1);
  ptpreversering();
  const PTP_node_s* first = PTPFirstNode(ring);
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double got = 0;
  int got_own = 0;
  PTPGetHoleData(first, &tag, data, nullptr);
  PTPGetNodeRapto(first, &got, &got_own);
  EXPECT_EQ(tag, 12u);
  EXPECT_EQ(data[3], marked);
  EXPECT_EQ(got, offset);
  EXPECT_EQ(got_own, 1);
  // Both variables still hold 1.75 and 1 from the read above, so the zeros must really be written
  // for an entry that was never given an offset.
  PTPGetNodeRapto(PTPNextNode(ring, first), &got, &got_own);
  EXPECT_EQ(got, 0.0);
  EXPECT_EQ(got_own, 0);
}

}  // namespace
