// The CAM core's point list: the geometry ring, its entries, the per-set
// counts, the copy of the previous parameter set and the display of the
// points of flagged sets.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/om/object_model.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

class PointList : public host::testing::HostTest {
 protected:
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
  append(11, 1, 10);
  append(12, 3, 20);
  append(0, 9, 30);  // a set outside 1-5 is stored as set 1
  EXPECT_EQ(PTP_ask_num_pts(), 3);
  EXPECT_EQ(pt2ptt().point_count, 3);
  const int expected_counts[5] = {2, 0, 1, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(pt2ptt().set_points[k], expected_counts[k]) << "set " << k + 1;

  const struct {
    tag_t tag;
    int set;
    double x;
  } expected[] = {{11, 1, 10}, {12, 3, 20}, {0, 1, 30}};
  int i = 0;
  for (PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node), ++i) {
    ASSERT_LT(i, 3);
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
  p.cam_number[1] = 3;
  pt2ptt().current_set = 1;
  pti019();
  EXPECT_EQ(p.depth_value[0], 7.5) << "set 1 has no previous set";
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
  const struct {
    int mode;
    int flags[5];
    std::vector<double> xs;  // the points drawn
  } cases[] = {
      {2, {1, 0, 0, 0, 0}, {10}}, {2, {0, 1, 0, 0, 0}, {20, 30}}, {2, {1, 1, 1, 1, 1}, {10, 20, 30}},
      {2, {0, 0, 1, 1, 1}, {}},   {1, {1, 1, 1, 1, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs.size());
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

TEST_F(PointList, OperationsAreOfTheOperationClass) {
  host::testing::SampleSession session;
  const auto& o = session.objects();
  EXPECT_TRUE(OM_is_subclass(OM_ask_class_of_tag(o.drilling->GetTag()), OPRClassId));
  EXPECT_FALSE(OM_is_subclass(OM_ask_class_of_tag(o.program->GetTag()), OPRClassId));
}

}  // namespace
