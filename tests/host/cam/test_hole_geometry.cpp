// The hole geometry of point-to-point operations: only hole lists are made,
// holes read back by 1-based index, ranges removed and counted, and the
// geometry deleted with its attribute.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host_test.hpp"

namespace {

// Builds hole lists numerically marked so that each result shows which holes it came from, then
// counts, reads, trims and deletes them. with_holes appends through et1104 and gives hole k the
// value k as tag, as fourth integer and as first real; holes() reads the tags back in list order.
// The list functions take their arguments by pointer, which is why keys, types and indices stand
// in named variables.
class HoleGeometry : public host::testing::HostTest {
 protected:
  // A geometry holding holes whose tags and first reals are 1..count.
  static tag_t with_holes(int count) {
    const tag_t geometry = NCGEOM_create_geom_tag_of_type(NCGEOM_TYPE_HOLES);
    for (int k = 1; k <= count; ++k) {
      const tag_t hole = static_cast<tag_t>(k);
      int data[PTP_HOLE_INTS] = {1, PTP_KIND_HOLE, 0, k};
      double reals[PTP_HOLE_REALS] = {double(k)};
      et1104(&geometry, &hole, data, reals);
    }
    return geometry;
  }
  static std::vector<int> holes(tag_t geometry) {
    std::vector<int> out;
    for (const auto& h : *host::cam::hole_geometry(geometry)) out.push_back(static_cast<int>(h.hole));
    return out;
  }
};

TEST_F(HoleGeometry, OnlyHoleListsAreMadeAndCounted) {
  EXPECT_EQ(NCGEOM_create_geom_tag_of_type(1), NULL_TAG);
  const tag_t geometry = with_holes(3);
  ASSERT_NE(geometry, NULL_TAG);
  const int key = PTP_HOLE_LIST_KEY, other_key = 7;
  // The count depends on the key as well as the geometry: another key, or a null geometry tag,
  // gives 0.
  EXPECT_EQ(rm503(&geometry, &key), 3);
  EXPECT_EQ(rm503(&geometry, &other_key), 0);
  const tag_t none = NULL_TAG;
  EXPECT_EQ(rm503(&none, &key), 0);
  const tag_t part = 77;
  const int type = NCGEOM_TYPE_HOLES;
  et0103(&part, &type, &geometry);
  EXPECT_EQ(host::cam::hole_geometry_part(geometry), part);
}

TEST_F(HoleGeometry, ReadsByIndex) {
  const tag_t geometry = with_holes(3);
  // 0 and 4 lie just outside the valid indices 1 to 3. The tag starts at 99 to show that a failed
  // read leaves the caller's variable alone.
  for (int index : {0, 4}) {
    tag_t hole = 99;
    EXPECT_EQ(et1134(&geometry, &index, &hole, nullptr, nullptr), 0) << index;
    EXPECT_EQ(hole, 99u);
  }
  const int second = 2;
  tag_t hole = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};
  ASSERT_EQ(et1134(&geometry, &second, &hole, data, reals), 1);
  EXPECT_EQ(hole, 2u);
  EXPECT_EQ(data[3], 2);
  EXPECT_EQ(reals[0], 2.0);
}

TEST_F(HoleGeometry, RemovesARange) {
  // A count past the end is cut off: first 4, count 9 on five holes removes 4 and 5. A zero count,
  // a first index of 0 or 6, or type 1 removes nothing.
  const struct {
    int type, first, count;
    std::vector<int> left;
  } cases[] = {
      {4, 1, 2, {3, 4, 5}}, {4, 4, 9, {1, 2, 3}}, {4, 2, 0, {1, 2, 3, 4, 5}},
      {4, 0, 2, {1, 2, 3, 4, 5}}, {1, 1, 2, {1, 2, 3, 4, 5}}, {4, 6, 1, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.first << " " << c.count);
    const tag_t geometry = with_holes(5);
    et1199(&geometry, &c.type, &c.first, &c.count);
    EXPECT_EQ(holes(geometry), c.left);
  }
}

TEST_F(HoleGeometry, DeletingClearsTheAttribute) {
  ZQS::PARAM op("DRILLING", CAM_CLASS_OLDOPR);
  const tag_t geometry = with_holes(2);
  op.set_tag(PTP_HOLE_GEOMETRY_ATT, geometry);
  // The geometry is found through the operation's attribute, so the tag must be stored before this
  // call.
  PTP_delete_hole_geom(&op);
  EXPECT_EQ(op.ask_tag(PTP_HOLE_GEOMETRY_ATT), NULL_TAG);
  EXPECT_EQ(host::cam::hole_geometry(geometry), nullptr);
}

}  // namespace
