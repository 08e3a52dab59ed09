// Machining geometry of parameter objects by type: reading and writing
// geometry lists with inheritance from the groups above, boundary lists by
// kind, and the operation flags the geometry row asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"

namespace cam_geometry_tests {

using ZQS::PARAM;

class CamGeometryTest : public host::testing::HostTest {
 protected:
  std::vector<std::uint32_t> read(const PARAM& object, int type) {
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    NCGEOM_read_camgeom_list_wo_app(&object, list, type);
    std::vector<std::uint32_t> tags;
    for (RING_node_s* n = list->first; n; n = n->next) tags.push_back(CAMGEOM_ask_item_tag(n));
    EXPECT_EQ(NCGEOM_ask_camgeom_tags_wo_app(&object, type), tags) << "the same tags without a list, type " << type;
    return tags;
  }
  static std::vector<std::uint32_t> tags_of(const RING_header_s* list) {
    std::vector<std::uint32_t> tags;
    for (const RING_node_s* n = list->first; n; n = n->next) tags.push_back(CAMGEOM_ask_item_tag(n));
    return tags;
  }

  host::PoolGuard pool{"geometry lists"};
  PARAM workpiece{"WORKPIECE", CAM_CLASS_MILL_GEOM};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &workpiece};
};

TEST_F(CamGeometryTest, GeometryIsInheritedUntilTheObjectHoldsItsOwn) {
  workpiece.set_tag_list(3000, {11, 12});
  EXPECT_EQ(read(oper, 3000), (std::vector<std::uint32_t>{11, 12}));
  EXPECT_TRUE(NCGEOM_is_inherited_geom_type(&oper, 3000));
  EXPECT_EQ(NCGEOM_get_tag_of_geom_index(&oper, 3000), 0u);

  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_append_item(list, 21);
  EXPECT_EQ(NCGEOM_write_camgeom_list_of_type(&oper, list, 3000), 1);
  EXPECT_FALSE(NCGEOM_is_inherited_geom_type(&oper, 3000));
  EXPECT_EQ(NCGEOM_get_tag_of_geom_index(&oper, 3000), 21u);
  EXPECT_EQ(read(workpiece, 3000), (std::vector<std::uint32_t>{11, 12}));  // the group keeps its own

  CAMGEOM_delete_list(list);
  EXPECT_EQ(RING_count(list), 0);
  EXPECT_EQ(NCGEOM_write_camgeom_list_of_type(&oper, list, 3000), 0);  // an empty list: inherited again
  EXPECT_TRUE(NCGEOM_is_inherited_geom_type(&oper, 3000));
}

TEST_F(CamGeometryTest, AnUndefinedTypeIsNeitherReadNorWritten) {
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3017);
  workpiece.set_tag_list(3017, {5});
  EXPECT_TRUE(read(oper, 3017).empty());
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_append_item(list, 6);
  EXPECT_EQ(NCGEOM_write_camgeom_list_of_type(&oper, list, 3017), -1);
  EXPECT_FALSE(oper.has_own(3017));
  EXPECT_FALSE(NCGEOM_is_inherited_geom_type(&oper, 3017));
}

TEST_F(CamGeometryTest, BoundaryListsHaveTheirKindAndCount) {
  for (int kind : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
    RING_header_s* list = GM_create_list(pool.get(), kind);
    SCOPED_TRACE(kind);
    if (kind < 0 || kind > 6) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list_type, kind);
    EXPECT_FALSE(GM_list_has_items(list));
  }
  RING_header_s* blank = GM_create_list(pool.get(), GM_LIST_BLANK);
  CAMGEOM_append_item(blank, 31);
  CAMGEOM_append_item(blank, 32);
  EXPECT_TRUE(GM_list_has_items(blank));
  EXPECT_EQ(NCGEOM_write_bnd_list_of_type(&workpiece, blank, 3004), 2);
  EXPECT_EQ(NCGEOM_ask_count_bnds_of_type(&oper, 3004), 2);  // inherited from the workpiece
  NCGEOM_delete_geom_of_type(&oper, 3004);                    // the operation holds none of its own
  EXPECT_EQ(NCGEOM_ask_count_bnds_of_type(&oper, 3004), 2);
  NCGEOM_delete_geom_of_type(&workpiece, 3004);
  EXPECT_EQ(NCGEOM_ask_count_bnds_of_type(&oper, 3004), 0);
}

TEST_F(CamGeometryTest, TheFloorIsOnePlaneOwnOrInherited) {
  EXPECT_EQ(NCGEOM_read_floor(&oper), 0u);
  NCGEOM_write_floor(&workpiece, 41);
  EXPECT_EQ(NCGEOM_read_floor(&oper), 41u);
  NCGEOM_write_floor(&oper, 42);
  EXPECT_EQ(NCGEOM_read_floor(&oper), 42u);
  EXPECT_EQ(oper.ask_tag_list(3007), (std::vector<ZQS::Tag>{42}));
  NCGEOM_write_floor(&oper, 0);
  EXPECT_FALSE(oper.has_own(3007));
  EXPECT_EQ(NCGEOM_read_floor(&oper), 41u);
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3007);
  EXPECT_EQ(NCGEOM_read_floor(&oper), 0u);
}

TEST_F(CamGeometryTest, OperationFlagsHoldOnlyForTheirClasses) {
  PARAM planar{"PLANAR_MILL", CAM_CLASS_PMOP, &workpiece};
  PMOP_set_user_defined_tool(&planar, true);
  PMOP_set_user_defined_tool(&workpiece, true);
  OPR_set_geometry_not_editable(&oper, true);
  OPR_set_geometry_not_editable(&workpiece, true);
  EXPECT_TRUE(PMOP_has_user_defined_tool(&planar));
  EXPECT_FALSE(PMOP_has_user_defined_tool(&workpiece));
  EXPECT_TRUE(OPR_is_geometry_not_editable(&oper));
  EXPECT_FALSE(OPR_is_geometry_not_editable(&workpiece));
  OPR_set_geometry_not_editable(&oper, false);
  EXPECT_FALSE(OPR_is_geometry_not_editable(&oper));
}

// The extents of a list along several directions at once are those along
// each on its own: points, lines, arcs and faces sampled alike, from the
// origin given; a list with nothing measurable answers 1 and zeros.
TEST_F(CamGeometryTest, ExtentsAlongSeveralDirectionsAreThoseAlongEachAlone) {
  using host::geom::Vec3;
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  const double directions[] = {1, 0, 0, 0, 0.6, 0.8, 0, 0, -1, 0.48, -0.6, 0.64};
  double high[4], low[4];
  EXPECT_EQ(CAMGEOM_find_list_extents(list, nullptr, 4, directions, high, low), 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(high[k], 0.0);
    EXPECT_EQ(low[k], 0.0);
  }
  std::fill(high, high + 4, 9.0);
  std::fill(low, low + 4, 9.0);
  EXPECT_EQ(CAMGEOM_find_tags_extents({}, nullptr, 4, directions, high, low), 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(high[k], 0.0);
    EXPECT_EQ(low[k], 0.0);
  }

  CAMGEOM_append_item(list, host::geom::create_point({3, -4, 7}));
  CAMGEOM_append_item(list, host::geom::create_line({-2, 1, 0}, {5, 9, -3}));
  CAMGEOM_append_item(list, host::geom::create_arc({1, 1, 2}, 4, 0, 2));
  CAMGEOM_append_item(list, host::geom::create_face(host::geom::Surface::plane({0, -6, 1}, {}, 0, 2, 0, 3)));
  const double origin[3] = {1, 2, 3};
  ASSERT_EQ(CAMGEOM_find_list_extents(list, origin, 4, directions, high, low), 0);
  double tags_high[4], tags_low[4];
  ASSERT_EQ(CAMGEOM_find_tags_extents(tags_of(list), origin, 4, directions, tags_high, tags_low), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(tags_high[k], high[k]) << "direction " << k << ": the tags measure as their list";
    EXPECT_EQ(tags_low[k], low[k]) << "direction " << k;
  }
  for (int k = 0; k < 4; ++k) {
    // A coordinate system whose Z row is the direction.
    const double orientation[9] = {0, 0, 0, 0, 0, 0, directions[3 * k], directions[3 * k + 1], directions[3 * k + 2]};
    double max_z = 0, min_z = 0;
    ASSERT_EQ(CAMGEOM_find_list_maxmin_z(list, origin, orientation, 2, false, &max_z, &min_z), 0);
    EXPECT_EQ(high[k], max_z) << "direction " << k;
    EXPECT_EQ(low[k], min_z) << "direction " << k;
    EXPECT_LT(low[k], high[k]);
  }
  EXPECT_EQ(high[0], 5.0 - 1) << "the line's far end along x";
  EXPECT_EQ(low[2], -7.0 + 3) << "the point's height, turned";
}

// A long list of points is measured whole, its last items too, and an item
// whose entity was deleted counts for nothing, wherever it stands.
TEST_F(CamGeometryTest, ExtentsOfALongListCountEveryLivingItemOnly) {
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  const tag_t gone_first = host::geom::create_point({500, 500, 500});
  CAMGEOM_append_item(list, gone_first);
  constexpr int kPoints = 40;
  std::vector<tag_t> gone{gone_first};
  for (int i = 0; i < kPoints; ++i) {
    CAMGEOM_append_item(list, host::geom::create_point({double(i), double(-i), double(i % 5)}));
    if (i % 9 == 4) {
      gone.push_back(host::geom::create_point({-500, 500, -500}));
      CAMGEOM_append_item(list, gone.back());
    }
  }
  gone.push_back(host::geom::create_point({900, -900, 900}));
  CAMGEOM_append_item(list, gone.back());
  for (const tag_t tag : gone) host::geom::delete_entity(tag);
  const double directions[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Through the list, and through its tags alone (with a tag 0 among them).
  std::vector<std::uint32_t> tags = tags_of(list);
  tags.insert(tags.begin() + 7, 0);
  for (const bool by_tags : {false, true}) {
    SCOPED_TRACE(by_tags ? "tags" : "list");
    double high[3], low[3];
    ASSERT_EQ(by_tags ? CAMGEOM_find_tags_extents(tags, nullptr, 3, directions, high, low)
                      : CAMGEOM_find_list_extents(list, nullptr, 3, directions, high, low),
              0);
    EXPECT_EQ(high[0], kPoints - 1.0);
    EXPECT_EQ(low[0], 0.0);
    EXPECT_EQ(high[1], 0.0);
    EXPECT_EQ(low[1], 1.0 - kPoints);
    EXPECT_EQ(high[2], 4.0);
    EXPECT_EQ(low[2], 0.0);
  }

  // The furthest point last in the list still counts.
  const tag_t far = host::geom::create_point({1000, -3, 2});
  CAMGEOM_append_item(list, far);
  tags.push_back(far);
  double high[3], low[3];
  ASSERT_EQ(CAMGEOM_find_list_extents(list, nullptr, 3, directions, high, low), 0);
  EXPECT_EQ(high[0], 1000.0);
  ASSERT_EQ(CAMGEOM_find_tags_extents(tags, nullptr, 3, directions, high, low), 0);
  EXPECT_EQ(high[0], 1000.0);
}

// Walls: steep part faces whose boxes touch a cut-area face, appended once
// each in part order however often the part list names them.
TEST_F(CamGeometryTest, WallsAreTheSteepPartFacesTouchingTheCutAreaOnceEach) {
  using host::geom::Surface;
  const host::geom::Frame upright{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};  // normal along x
  const tag_t near = host::geom::create_face(Surface::plane({0, 0, 0}, upright, 0, 1, 0, 1));
  const tag_t other = host::geom::create_face(Surface::plane({2, 0, 0}, upright, 0, 1, 0, 1));
  const tag_t far = host::geom::create_face(Surface::plane({100, 0, 0}, upright, 0, 1, 0, 1));
  const tag_t floor = host::geom::create_face(Surface::plane({-1, -1, 0}, {}, 0, 10, 0, 3));
  RING_header_s* part = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  for (const tag_t face : {near, floor, other, far, near, other}) CAMGEOM_append_item(part, face);
  RING_header_s* cut_area = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_append_item(cut_area, floor);
  RING_header_s* walls = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  EXPECT_EQ(WGEOM_compute_wall(part, cut_area, 0.01, 0.1, walls), 2);
  std::vector<std::uint32_t> tags;
  for (RING_node_s* n = walls->first; n; n = n->next) tags.push_back(CAMGEOM_ask_item_tag(n));
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{near, other})) << "the floor is not steep, the far face touches nothing";
}

TEST_F(CamGeometryTest, ItemsOfAListLiveInItsOwnBlocksAndTheirRecordsStayUntilTheListGoes) {
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  ASSERT_NE(CAMGEOM_create_item(list, line), nullptr);  // the first also gives the list its type
  const std::size_t with_one = host::pool_live_allocations(pool.get());
  for (int i = 1; i < 100; ++i) ASSERT_NE(CAMGEOM_create_item(list, line), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), with_one) << "no block of the pool per item";
  EXPECT_EQ(RING_count(list), 100);

  // The record of an item taken out of the list is still the caller's to read
  // while the list lives: items made after it do not take its place.
  CAMGEOM_item_s* taken = CAMGEOM_ask_item(list->first);
  ASSERT_NE(taken, nullptr);
  taken->hole_status = 7;
  CAMGEOM_delete_item(list, list->first);
  CAMGEOM_delete_list(list);
  for (int i = 0; i < 100; ++i) {
    RING_node_s* node = CAMGEOM_create_item(list, line);
    ASSERT_NE(node, nullptr);
    CAMGEOM_init_item(node, 1, 3, 2);
    EXPECT_EQ(CAMGEOM_ask_item(node)->hole_status, 3);
  }
  EXPECT_EQ(taken->hole_status, 7);
  EXPECT_EQ(CAMGEOM_ask_item_tag(list->last), line);
  RING_delete(list);  // its items, and their data entries, go with it
  EXPECT_EQ(host::pool_live_allocations(pool.get()), with_one - 1) << "the list's block is gone, its type stays";
}

// The custom data of a list's items: a new record is all zero (its corners
// in order), lives in blocks of the list (no pool block per item) and stays
// the caller's to read after its item was taken out, while the items made
// later get records of their own. A ring the list calls did not make keeps
// each record in the pool.
TEST_F(CamGeometryTest, CustomDataOfAListsItemsLivesInTheListsBlocksUntilTheListGoes) {
  using host::geom::Surface;
  const tag_t face = host::geom::create_face(Surface::plane({0, 0, 0}, {}, 0, 1, 0, 1));
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CUTAPP_data_s values;
  values.intol = 0.25;
  values.row = 3;
  RING_node_s* first = CAMGEOM_create_item(list, face);
  CUTAPP_data_s* kept = CAMGEOM_init_item_cutapp(list, first, 2, face, values);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept, CAMGEOM_ask_item_cutapp(first));
  EXPECT_EQ(kept->intol, 0.25);
  EXPECT_EQ(kept->init_flag, 2);
  const std::size_t with_one = host::pool_live_allocations(pool.get());
  std::vector<CUTAPP_data_s*> records{kept};
  for (int i = 1; i < 100; ++i) {
    RING_node_s* node = CAMGEOM_create_item(list, face);
    CUTAPP_data_s fresh;
    fresh.row = i;
    records.push_back(CAMGEOM_init_item_cutapp(list, node, 0, face, fresh));
    ASSERT_NE(records.back(), nullptr);
  }
  EXPECT_EQ(host::pool_live_allocations(pool.get()), with_one) << "no block of the pool per item's data";
  std::sort(records.begin(), records.end());
  EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end()) << "two items share a record";

  CAMGEOM_delete_item(list, first);
  CAMGEOM_delete_list(list);
  RING_node_s* again = CAMGEOM_create_item(list, face);
  CUTAPP_data_s* made = CAMGEOM_init_item_cutapp(list, again, 0, face, CUTAPP_data_s{});
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, kept);
  EXPECT_EQ(made->row, 0);
  EXPECT_EQ(made->corners[3], 3);
  EXPECT_EQ(made->engret[0], nullptr);
  EXPECT_EQ(kept->row, 3) << "the record of an item taken out stays while the list lives";
  EXPECT_EQ(kept->intol, 0.25);

  RING_header_s* plain = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  RING_node_s* node = CAMGEOM_create_item(plain, face);
  const std::size_t before = host::pool_live_allocations(pool.get());
  ASSERT_NE(CAMGEOM_init_item_cutapp(plain, node, 0, face, values), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), before + 1) << "a plain ring's item keeps its data in the pool";
  EXPECT_EQ(CAMGEOM_ask_item_cutapp(node)->intol, 0.25);
  RING_delete(list);
}

}  // namespace cam_geometry_tests
