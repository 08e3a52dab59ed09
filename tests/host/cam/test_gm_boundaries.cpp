// Boundary objects of boundary lists and their machine data: what a boundary
// and its members carry, and what an object keeps of them when a boundary
// list is written back with the core's writers.
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"

namespace gm_boundary_tests {

using ZQS::PARAM;

class GmBoundaries : public host::testing::HostTest {
 protected:
  // A boundary of `members` point members whose data has that stock.
  std::uint32_t boundary(int members, double stock) {
    GM_APP_machine_data_s data;
    GM_APP_init_machine_data(&data, nullptr, false);
    data.stock = stock;
    const std::uint32_t tag = GM_create_boundary(BND_plane_s{}, data);
    for (int k = 0; k < members; ++k)
      BND_add_point_item(GM_ask_boundary(tag), host::geom::create_point({double(k), double(k % 2), 0}));
    return tag;
  }
  int write(PARAM& object, RING_header_s* list, int type, NCGEOM_item_filter_fn filter = GM_item_of_list_is_bnd) {
    NCGEOM_write_context_s context{&object, false, type};
    return NCGEOM_write_bnd_list_of_type(&object, list, type, filter, GM_APP_write_list_machine_data,
                                         GM_APP_write_item_machine_data, &context);
  }

  host::PoolGuard pool{"boundary lists"};
  PARAM workpiece{"WORKPIECE", CAM_CLASS_MILL_GEOM};
};

TEST_F(GmBoundaries, WorkingDataAndTheDataOfBoundariesAndMembers) {
  GM_APP_machine_data_s data;
  data.mode = 9;
  GM_APP_init_machine_data(&data, &workpiece, true);
  EXPECT_EQ(data.mode, 0);
  EXPECT_EQ(data.intol, GM_APP_kDefaultTolerance);
  EXPECT_EQ(data.outtol, GM_APP_kDefaultTolerance);
  GM_APP_init_machine_data(&data, &workpiece, false);
  EXPECT_EQ(data.intol, 0.0);
  GM_APP_prev_machine_corner_data_s corner{1, 2.0};
  GM_APP_init_prev_machine_corner_data(&corner);
  EXPECT_EQ(corner.corner_type, 0);
  EXPECT_EQ(corner.radius, 0.0);

  const std::uint32_t tag = boundary(3, 1.5);
  ASSERT_NE(GM_ask_boundary(tag), nullptr);
  EXPECT_EQ(BND_ask_count_members(GM_ask_boundary(tag)), 3);
  EXPECT_EQ(GM_APP_ask_machine_data(tag, -1)->stock, 1.5);
  EXPECT_EQ(GM_APP_ask_machine_data(tag, 2)->stock, 1.5) << "a member starts from the boundary's data";
  GM_APP_ask_machine_data(tag, 1)->stock = 4.0;
  EXPECT_EQ(GM_APP_ask_machine_data(tag, 1)->stock, 4.0);
  EXPECT_EQ(GM_APP_ask_machine_data(tag, 3), nullptr);
  EXPECT_EQ(GM_APP_ask_machine_data(tag + 1000, -1), nullptr);
  EXPECT_EQ(GM_ask_boundary(tag + 1000), nullptr);
}

TEST_F(GmBoundaries, WritingBackKeepsTheDataOfEveryBoundaryAndMember) {
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  ASSERT_TRUE(GM_is_boundary_list(list));
  EXPECT_FALSE(GM_is_boundary_list(CAMGEOM_create_list_in_pool(pool.get(), pool.get())));
  const std::uint32_t first = boundary(2, 1.0), second = boundary(1, 2.0);
  GM_APP_ask_machine_data(first, 1)->custom = 1;
  CAMGEOM_append_item(list, first);
  CAMGEOM_append_item(list, 77);  // names no boundary object: its tag is kept, no data
  CAMGEOM_append_item(list, second);
  EXPECT_EQ(write(workpiece, list, 3003), 3);
  EXPECT_EQ(workpiece.ask_tag_list(3003), (std::vector<ZQS::Tag>{first, 77, second}));
  const std::vector<NCGEOM_bnd_machine_data_s>* kept = NCGEOM_ask_bnd_machine_data(&workpiece, 3003);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->size(), 2u);
  EXPECT_EQ((*kept)[0].boundary, first);
  EXPECT_EQ((*kept)[0].data.stock, 1.0);
  ASSERT_EQ((*kept)[0].members.size(), 2u);
  EXPECT_EQ((*kept)[0].members[0].custom, 0);
  EXPECT_EQ((*kept)[0].members[1].custom, 1);
  EXPECT_EQ((*kept)[1].boundary, second);
  EXPECT_EQ((*kept)[1].members.size(), 1u);

  // Written again with fewer boundaries: the data follow the list.
  RING_disconnect_node(list, list->first);
  EXPECT_EQ(write(workpiece, list, 3003), 2);
  ASSERT_EQ(NCGEOM_ask_bnd_machine_data(&workpiece, 3003)->size(), 1u);
  EXPECT_EQ(NCGEOM_ask_bnd_machine_data(&workpiece, 3003)->front().boundary, second);
  EXPECT_EQ(NCGEOM_ask_bnd_machine_data(&workpiece, 3004), nullptr);

  // A filter leaves items out of both the tags and the data; a type the
  // object does not define writes nothing.
  EXPECT_EQ(write(workpiece, list, 3003, [](const RING_node_s*) { return false; }), 0);
  EXPECT_TRUE(workpiece.ask_tag_list(3003).empty());
  EXPECT_TRUE(NCGEOM_ask_bnd_machine_data(&workpiece, 3003)->empty());
  EXPECT_EQ(write(workpiece, list, 1), -1);
}

}  // namespace gm_boundary_tests
