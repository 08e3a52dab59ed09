// Boundary objects of boundary lists and their machine data: what a boundary
// and its members carry, and what an object keeps of them when a boundary
// list is written back with the core's writers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adapters.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/recent_records.hpp"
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
  GM_APP_prev_machine_corner_data_s corner;
  corner.stock_corner.type = 3;
  corner.stock_corner.value = 2.0;
  GM_APP_init_prev_machine_corner_data(&corner);
  EXPECT_EQ(corner.stock_corner.type, 0);
  EXPECT_EQ(corner.stock_corner.value, 0.0);
  EXPECT_EQ(corner.fine_finish_stock_corner.type, 1) << "a fine-finish corner starts General";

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

// Each object's machine data is its own record for as long as the object
// lives: records stay where they are while more objects are made (past a
// block of them), a write reaches one object only, and the objects made after
// a list's boundaries were deleted start from the data they are made with,
// not from what the deleted ones held.
TEST_F(GmBoundaries, EachObjectKeepsItsOwnMachineDataWhileOthersComeAndGo) {
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  std::vector<std::uint32_t> tags;
  std::vector<GM_APP_machine_data_s*> records;
  for (int i = 0; i < 100; ++i) {
    tags.push_back(boundary(1, 0.5 * i));
    records.push_back(GM_APP_ask_machine_data(tags.back(), -1));
    CAMGEOM_append_item(list, tags.back());
  }
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(GM_APP_ask_machine_data(tags[i], -1), records[i]) << "object " << i << " kept its record in place";
    EXPECT_EQ(records[i]->stock, 0.5 * i);
  }
  GM_APP_machine_data_s data = *records[40];
  data.stock = 99.0;
  ASSERT_TRUE(GM_APP_set_boundary_machine_data(GM_ask_boundary(tags[40]), data));
  EXPECT_EQ(GM_APP_ask_machine_data(tags[40], -1)->stock, 99.0);
  EXPECT_EQ(GM_APP_ask_machine_data(tags[39], -1)->stock, 19.5);
  EXPECT_EQ(GM_APP_ask_machine_data(tags[41], -1)->stock, 20.5);

  GM_delete_list_boundaries(list);
  for (std::uint32_t tag : tags) {
    EXPECT_EQ(GM_ask_boundary(tag), nullptr);
    EXPECT_EQ(GM_APP_ask_machine_data(tag, -1), nullptr);
  }
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t tag = boundary(2, -1.0 - i);
    ASSERT_EQ(GM_APP_ask_machine_data(tag, -1)->stock, -1.0 - i);
    EXPECT_EQ(GM_APP_ask_machine_data(tag, 1)->stock, -1.0 - i) << "members start from the new object's data";
    EXPECT_EQ(GM_ask_boundary_tag(GM_ask_boundary(tag)), tag);
  }
}

// Boundary and member records of deleted boundaries are made again: a
// boundary or member made after others were deleted starts from its own
// defaults, and deleting one touches none of the records still alive.
TEST_F(GmBoundaries, BoundariesAndMembersMadeAfterOthersWereDeletedStartNew) {
  std::vector<BND_boundary_s*> made;
  for (int i = 0; i < 150; ++i) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    b->from_face = true;
    b->face = static_cast<tag_t>(1000 + i);
    b->type = 1;
    const double start[3] = {double(i), 0, 0}, end[3] = {double(i), 1, 0};
    for (int k = 0; k < 3; ++k) BND_add_extended_item(b, start, end);
    made.push_back(b);
  }
  for (std::size_t i = 0; i < made.size(); i += 2) BND_delete(made[i]);
  for (std::size_t i = 0; i < made.size(); i += 2) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    EXPECT_FALSE(b->from_face);
    EXPECT_EQ(b->face, NULL_TAG);
    EXPECT_EQ(b->type, 0);
    EXPECT_EQ(BND_ask_count_members(b), 0);
    const auto* member = static_cast<const BND_member_s*>(BND_ITEM__append_to_end(b)->app_data);
    EXPECT_FALSE(member->extended);
    EXPECT_EQ(member->start[0], 0.0);
    EXPECT_EQ(member->end_parameter, 1.0);
    made[i] = b;
  }
  for (std::size_t i = 1; i < made.size(); i += 2) {
    ASSERT_EQ(made[i]->face, static_cast<tag_t>(1000 + i));
    ASSERT_EQ(BND_ask_count_members(made[i]), 3);
    for (const RING_node_s* n = made[i]->members->first; n; n = n->next) {
      const auto* member = static_cast<const BND_member_s*>(n->app_data);
      EXPECT_TRUE(member->extended);
      EXPECT_EQ(member->start[0], double(i));
      EXPECT_EQ(member->end[1], 1.0);
    }
  }
  for (BND_boundary_s* b : made) BND_delete(b);
}

// A boundary lives on after the context it was made in: one made while
// another context was installed is still whole after that context ended,
// and its members and ring go with it when it is deleted later; the
// boundaries that context's core kept went with it (a sanitizer build sees
// any use of freed memory and any leak).
TEST_F(GmBoundaries, BoundariesOutliveTheContextTheyWereMadeIn) {
  host::ScriptedDriver other_ui;
  BND_boundary_s* kept = nullptr;
  {
    host::ScopedHost other(other_ui);
    kept = BND_create(BND_plane_s{});
    const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
    for (int k = 0; k < 3; ++k) BND_add_extended_item(kept, start, end);
    // The boundaries the ending context's core keeps are deleted with it,
    // whichever of its parts ends first.
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t core = boundary(4, 1.0);
      ASSERT_NE(GM_ask_boundary(core), nullptr);
    }
  }
  ASSERT_EQ(BND_ask_boundary_of_ring(kept->members), kept);
  ASSERT_EQ(BND_ask_count_members(kept), 3);
  for (const RING_node_s* n = kept->members->first; n; n = n->next)
    EXPECT_EQ(static_cast<const BND_member_s*>(n->app_data)->end[0], 5.0);
  BND_boundary_s* here = BND_create(BND_plane_s{});
  EXPECT_EQ(BND_ask_count_members(here), 0);
  BND_delete(kept);
  BND_delete(here);
}

// A member's custom data goes with the member: a member removed or
// recycled, or its boundary deleted, gives its stock and offset records back
// (a record shared with a member that stays is kept for that one), and a
// member made in its place starts without data.
TEST_F(GmBoundaries, MembersGiveTheirCustomDataBackWhenTheyGo) {
  GM_APP_ofs_s one{}, two{};
  one.on = two.on = 1;
  one.value = 1.0, two.value = 2.0;
  const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
  BND_boundary_s* b = BND_create(BND_plane_s{});
  for (int k = 0; k < 3; ++k) BND_add_extended_item(b, start, end);
  RING_node_s* first = b->members->first;
  RING_node_s* second = first->next;
  RING_node_s* third = second->next;
  const std::size_t held = host::cam::gm_app_member_records_held();
  GM_APP_set_stock_data_to_item(b->members, first, &one);
  GM_APP_set_offset_data_to_item(b->members, second, &two);
  GM_APP_set_stock_data_to_item(b->members, third, GM_APP_stock_data_of_item(first));
  const int ignored = 2;
  GM_APP_set_ignore_member_per_oper_to_item(b->members, third, &ignored);
  ASSERT_EQ(host::cam::gm_app_member_records_held(), held + 2);
  BND_remove_member(b, first);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 2) << "the third member still holds the first's record";
  GM_APP_ofs_s stored{};
  ASSERT_TRUE(GM_APP_ask_stock_data_on_item(third, &stored));
  EXPECT_TRUE(stored == one);
  int ignore = 0;
  ASSERT_TRUE(GM_APP_ask_ignore_member_per_oper_on_item(third, &ignore));
  EXPECT_EQ(ignore, 2);
  RING_recycle_node(b->members, second);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1);
  RING_node_s* added = BND_add_extended_item(b, start, end);
  EXPECT_FALSE(GM_APP_has_any_item_data(added)) << "a new member in a freed place";
  BND_delete(b);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held);
  BND_boundary_s* again = BND_create(BND_plane_s{});
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(GM_APP_has_any_item_data(BND_add_extended_item(again, start, end)));
  BND_delete(again);
}

// The record of members drawn keeps the newest ones only: drawing the
// members of a boundary over and over holds no more memory than its limit.
// Members set one after another from one working record (a chain added
// through a callback) hold one record of those bytes between them; a member
// set to other bytes, or the working record changed, gets a record of its
// own, and every member still reads what was set on it.
TEST_F(GmBoundaries, MembersSetFromOneWorkingRecordShareItsBytes) {
  GM_APP_ofs_s working;
  GM_APP_init_ofs_data(&working);
  working.on = 1, working.mode = 5, working.value = 0.0;
  working.variable.count = 2, working.variable.entries[1].distance = 2.5;
  const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
  BND_boundary_s* b = BND_create(BND_plane_s{});
  std::vector<RING_node_s*> members;
  for (int k = 0; k < 4; ++k) members.push_back(BND_add_extended_item(b, start, end));
  const std::size_t held = host::cam::gm_app_member_records_held();
  for (int k = 0; k < 3; ++k) GM_APP_set_stock_data_to_item(b->members, members[k], &working);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1) << "one record for the three";
  GM_APP_set_stock_data_to_item(b->members, members[1], &working);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1) << "set again to the bytes it holds";

  working.variable.entries[1].distance = 7.0;
  GM_APP_set_stock_data_to_item(b->members, members[1], &working);
  GM_APP_set_offset_data_to_item(b->members, members[3], &working);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 2) << "the changed bytes: one more record";
  const auto distance = [](const GM_APP_ofs_s* record) { return record ? record->variable.entries[1].distance : -1.0; };
  const double expected[][2] = {{2.5, -1.0}, {7.0, -1.0}, {2.5, -1.0}, {-1.0, 7.0}};  // stock, offset per member
  for (std::size_t k = 0; k < members.size(); ++k) {
    EXPECT_EQ(distance(GM_APP_stock_data_of_item(members[k])), expected[k][0]) << k;
    EXPECT_EQ(distance(GM_APP_offset_data_of_item(members[k])), expected[k][1]) << k;
  }

  // -0 and 0 compare equal but are other bytes: a member given -0 does not
  // share the record of 0 made last.
  working.value = -0.0;
  GM_APP_set_stock_data_to_item(b->members, members[3], &working);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 3);
  ASSERT_NE(GM_APP_stock_data_of_item(members[3]), nullptr);
  EXPECT_TRUE(std::signbit(GM_APP_stock_data_of_item(members[3])->value));
  EXPECT_FALSE(std::signbit(GM_APP_stock_data_of_item(members[1])->value));

  for (RING_node_s* m : members) GM_APP_delete_stock_data_on_item(m);
  GM_APP_delete_offset_data_on_item(members[3]);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held) << "every record given back";
  working.value = 1.0;
  GM_APP_set_stock_data_to_item(b->members, members[0], &working);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held + 1) << "a record made again once the shared one went";
  EXPECT_EQ(GM_APP_stock_data_of_item(members[0])->value, 1.0);
  BND_delete(b);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held);
}

TEST_F(GmBoundaries, TheRecordOfMembersDrawnKeepsTheNewest) {
  const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
  BND_boundary_s* b = BND_create(BND_plane_s{});
  RING_node_s* first = BND_add_extended_item(b, start, end);
  RING_node_s* second = BND_add_extended_item(b, start, end);
  constexpr std::size_t kLimit = host::RecentRecords<host::cam::MemberShown>::kDefaultLimit;
  for (std::size_t k = 0; k < kLimit + 10; ++k) BND_ITEM_display(b, k % 2 ? second : first, static_cast<int>(k % 7));
  const auto& shown = host::cam::members_shown();
  ASSERT_EQ(shown.size(), kLimit);
  // The oldest kept is the eleventh drawn, the newest the last.
  EXPECT_EQ(shown.front().member, first);
  EXPECT_EQ(shown.front().colour, 10 % 7);
  EXPECT_EQ(shown.back().member, (kLimit + 9) % 2 ? second : first);
  EXPECT_EQ(shown.back().colour, static_cast<int>((kLimit + 9) % 7));
  BND_delete(b);
}

// Whether a member's stock or offset record is on is answered from the
// member itself: it follows every set (a shared record set again on one
// member leaves the other's answer alone) and a delete, on the members of a
// boundary and on the nodes of any other ring alike.
TEST_F(GmBoundaries, WhetherAMembersStockOrOffsetIsOnFollowsItsRecord) {
  GM_APP_ofs_s on{}, off{};
  on.on = 1, on.value = 1.0;
  off.value = 2.0;
  const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
  BND_boundary_s* b = BND_create(BND_plane_s{});
  RING_node_s* first = BND_add_extended_item(b, start, end);
  RING_node_s* second = BND_add_extended_item(b, start, end);
  EXPECT_FALSE(GM_APP_stock_data_is_on(first));
  GM_APP_set_stock_data_to_item(b->members, first, &on);
  GM_APP_set_stock_data_to_item(b->members, second, GM_APP_stock_data_of_item(first));
  GM_APP_set_offset_data_to_item(b->members, second, &off);
  EXPECT_TRUE(GM_APP_stock_data_is_on(first));
  EXPECT_TRUE(GM_APP_stock_data_is_on(second));
  EXPECT_FALSE(GM_APP_offset_data_is_on(second)) << "present but off";
  EXPECT_FALSE(GM_APP_offset_data_is_on(first)) << "absent";
  GM_APP_set_stock_data_to_item(b->members, first, &off);
  EXPECT_FALSE(GM_APP_stock_data_is_on(first));
  EXPECT_TRUE(GM_APP_stock_data_is_on(second)) << "the copy keeps what was copied";
  GM_APP_set_stock_data_to_item(b->members, first, &on);
  EXPECT_TRUE(GM_APP_stock_data_is_on(first)) << "set again in place";
  GM_APP_delete_stock_data_on_item(second);
  EXPECT_FALSE(GM_APP_stock_data_is_on(second));
  RING_header_s* ring = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  RING_node_s* node = RING_append(ring, 0, nullptr);
  GM_APP_set_offset_data_to_item(ring, node, &on);
  EXPECT_TRUE(GM_APP_offset_data_is_on(node));
  GM_APP_delete_offset_data_on_item(node);
  EXPECT_FALSE(GM_APP_offset_data_is_on(node));
  BND_delete(b);
}

// The custom data of the members of a boundary that outlived the context it
// was made in stays readable and goes with the boundary when it is deleted
// later (a sanitizer build sees any use of freed memory and any leak).
TEST_F(GmBoundaries, MembersOfABoundaryThatOutlivedItsContextKeepTheirData) {
  host::ScriptedDriver other_ui;
  BND_boundary_s* kept = nullptr;
  GM_APP_ofs_s one{};
  one.on = 1, one.value = 1.0;
  const GM_APP_main_corner_data_s corner{3, 1, 2, 0.5};
  {
    host::ScopedHost other(other_ui);
    kept = BND_create(BND_plane_s{});
    const double start[3] = {0, 0, 0}, end[3] = {5, 0, 0};
    for (int k = 0; k < 3; ++k) BND_add_extended_item(kept, start, end);
    for (RING_node_s* n = kept->members->first; n; n = n->next) {
      GM_APP_set_stock_data_to_item(kept->members, n, &one);
      GM_APP_set_stock_corner_data_to_item(kept->members, n, &corner);
    }
  }
  for (const RING_node_s* n = kept->members->first; n; n = n->next) {
    GM_APP_ofs_s stored{};
    ASSERT_TRUE(GM_APP_ask_stock_data_on_item(n, &stored));
    EXPECT_TRUE(stored == one);
    GM_APP_main_corner_data_s read{};
    ASSERT_TRUE(GM_APP_ask_stock_corner_data_on_item(n, &read));
    EXPECT_TRUE(read == corner);
  }
  const std::size_t held = host::cam::gm_app_member_records_held();
  BND_remove_member(kept, kept->members->first);
  EXPECT_EQ(host::cam::gm_app_member_records_held(), held) << "this context's records are not the ended one's";
  BND_delete(kept);
}

TEST_F(GmBoundaries, WritingBackKeepsTheDataOfEveryBoundaryAndMember) {
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  ASSERT_TRUE(GM_is_boundary_list(list));
  EXPECT_FALSE(GM_is_boundary_list(CAMGEOM_create_list_in_pool(pool.get(), pool.get())));
  const std::uint32_t first = boundary(2, 1.0), second = boundary(1, 2.0);
  GM_APP_ask_machine_data(first, 1)->ignore_member_per_oper = 1;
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
  EXPECT_EQ((*kept)[0].members[0].ignore_member_per_oper, 0);
  EXPECT_EQ((*kept)[0].members[1].ignore_member_per_oper, 1);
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

// The custom data the core keeps on a boundary ring and its member nodes:
// each store keeps exactly what it is given until deleted, and a list
// written back keeps every record folded into the boundary's and members' data.
TEST_F(GmBoundaries, CustomDataStoresKeepWhatTheyAreGivenAndTheWritersKeepEveryRecord) {
  const std::uint32_t tag = boundary(2, 0.0);
  RING_header_s* ring = GM_ask_boundary(tag)->members;
  RING_node_s* second = ring->first->next;
  EXPECT_FALSE(GM_APP_has_any_data(ring));
  GM_APP_set_stock_to_list(ring, 0.75);
  GM_APP_set_cut_feedrate_to_list(ring, 120.0, 2);
  GM_APP_main_corner_data_s corner;
  GM_APP_init_main_corner_data(&corner);
  corner.type = 3, corner.control_on = 1, corner.control_type = 8, corner.value = 1.5, corner.angle = 0.5;
  GM_APP_set_stock_corner_data_to_item(ring, second, &corner);
  GM_APP_ofs_s record;
  GM_APP_init_ofs_data(&record);
  record.on = 1, record.mode = 5, record.variable.count = 2, record.variable.entries[1].position = 0.5;
  GM_APP_set_offset_data_to_item(ring, second, &record);
  GM_APP_set_tool_position_to_item(ring, ring->first, 1);

  double stock = 0, rate = 0;
  int unit = 0;
  ASSERT_TRUE(GM_APP_ask_stock_on_list(ring, &stock));
  EXPECT_EQ(stock, 0.75);
  ASSERT_TRUE(GM_APP_ask_cut_feedrate_on_list(ring, &rate, &unit));
  EXPECT_EQ(unit, 2);
  GM_APP_main_corner_data_s back;
  ASSERT_TRUE(GM_APP_ask_stock_corner_data_on_item(second, &back));
  EXPECT_EQ(back.control_type, 8);
  EXPECT_EQ(back.angle, 0.5);
  EXPECT_FALSE(GM_APP_ask_stock_corner_data_on_item(ring->first, &back)) << "per member";
  EXPECT_FALSE(GM_APP_ask_offset_on_list(ring, nullptr));

  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  CAMGEOM_append_item(list, tag);
  ASSERT_EQ(write(workpiece, list, 3003), 1);
  const NCGEOM_bnd_machine_data_s& kept = NCGEOM_ask_bnd_machine_data(&workpiece, 3003)->front();
  EXPECT_EQ(kept.data.stock_on, 1);
  EXPECT_EQ(kept.data.stock, 0.75);
  EXPECT_EQ(kept.data.cut_feed_rate, 120.0);
  ASSERT_EQ(kept.members.size(), 2u);
  EXPECT_EQ(kept.members[0].tool_position, 1);
  EXPECT_EQ(kept.members[1].stock_corner.control_type, 8);
  EXPECT_EQ(kept.members[1].offset_data.variable.entries[1].position, 0.5);
  EXPECT_EQ(kept.members[0].offset_data.mode, 0);

  GM_APP_delete_stock_on_list(ring);
  GM_APP_delete_stock_corner_data_on_item(second);
  EXPECT_FALSE(GM_APP_ask_stock_on_list(ring, nullptr));
  EXPECT_FALSE(GM_APP_ask_stock_corner_data_on_item(second, nullptr));
  EXPECT_TRUE(GM_APP_ask_offset_data_on_item(second, nullptr)) << "the other records stay";
}

// The stock and offset records of members read in place: what was last set,
// each member's own, gone once deleted (and not found again by a member set
// after it, which gets a record of its own values).
TEST_F(GmBoundaries, MemberStockAndOffsetRecordsReadInPlaceHoldWhatWasLastSet) {
  const std::uint32_t tag = boundary(3, 0.0);
  RING_header_s* ring = GM_ask_boundary(tag)->members;
  RING_node_s* first = ring->first;
  RING_node_s* second = first->next;
  RING_node_s* third = second->next;
  EXPECT_EQ(GM_APP_stock_data_of_item(first), nullptr);
  EXPECT_EQ(GM_APP_offset_data_of_item(nullptr), nullptr);

  GM_APP_ofs_s record;
  GM_APP_init_ofs_data(&record);
  record.on = 1, record.mode = 5, record.variable.count = 2, record.variable.entries[1].distance = 2.5;
  GM_APP_set_stock_data_to_item(ring, first, &record);
  record.variable.entries[1].distance = 7.0;
  GM_APP_set_offset_data_to_item(ring, first, &record);
  record.value = 3.0;
  GM_APP_set_stock_data_to_item(ring, second, &record);

  const GM_APP_ofs_s* stock = GM_APP_stock_data_of_item(first);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->variable.entries[1].distance, 2.5);
  EXPECT_EQ(stock->value, 0.0);
  ASSERT_NE(GM_APP_offset_data_of_item(first), nullptr);
  EXPECT_EQ(GM_APP_offset_data_of_item(first)->variable.entries[1].distance, 7.0);
  ASSERT_NE(GM_APP_stock_data_of_item(second), nullptr);
  EXPECT_EQ(GM_APP_stock_data_of_item(second)->value, 3.0);
  EXPECT_EQ(GM_APP_offset_data_of_item(second), nullptr);
  GM_APP_ofs_s copy;
  ASSERT_TRUE(GM_APP_ask_stock_data_on_item(first, &copy));
  EXPECT_EQ(copy.variable.entries[1].distance, 2.5) << "the copy and the record in place agree";

  record.value = 4.0;
  GM_APP_set_stock_data_to_item(ring, first, &record);
  EXPECT_EQ(GM_APP_stock_data_of_item(first)->value, 4.0) << "set again: the last set holds";
  GM_APP_delete_stock_data_on_item(first);
  EXPECT_EQ(GM_APP_stock_data_of_item(first), nullptr);
  EXPECT_FALSE(GM_APP_ask_stock_data_on_item(first, nullptr));
  ASSERT_NE(GM_APP_offset_data_of_item(first), nullptr) << "the offset record stays";

  GM_APP_ofs_s other;
  GM_APP_init_ofs_data(&other);
  other.on = 1, other.value = 0.25;
  GM_APP_set_stock_data_to_item(ring, third, &other);
  ASSERT_NE(GM_APP_stock_data_of_item(third), nullptr);
  EXPECT_EQ(GM_APP_stock_data_of_item(third)->value, 0.25);
  EXPECT_EQ(GM_APP_stock_data_of_item(third)->variable.count, 0) << "nothing of the deleted record";
  EXPECT_EQ(GM_APP_stock_data_of_item(first), nullptr);
  EXPECT_EQ(GM_APP_stock_data_of_item(second)->value, 3.0);
}

// The predicates count a record part as present when it differs from what
// its initialiser gives.
TEST_F(GmBoundaries, PredicatesTellRecordsThatDifferFromTheirInitialValue) {
  GM_APP_machine_data_s data;
  GM_APP_init_machine_data(&data, nullptr, true);
  GM_APP_prev_machine_corner_data_s corner;
  GM_APP_init_prev_machine_corner_data(&corner);
  EXPECT_FALSE(GM_APP_has_stock_machine_data(&data));
  EXPECT_FALSE(GM_APP_has_fine_finish_stock_corner_machine_data(&data));
  EXPECT_FALSE(GM_APP_has_stock_prev_corner_machine_data(&corner));
  EXPECT_FALSE(GM_APP_has_ignore_member_at_operation_level_machine_data(&data));
  data.stock_data.variable.entries[99].feed_unit = 1;
  EXPECT_TRUE(GM_APP_has_stock_machine_data(&data)) << "the last variable entry counts";
  EXPECT_FALSE(GM_APP_has_offset_machine_data(&data));
  data.fine_finish_stock_corner.type = 7;
  EXPECT_TRUE(GM_APP_has_fine_finish_stock_corner_machine_data(&data));
  corner.offset_corner.at_next_segment = 1;
  EXPECT_TRUE(GM_APP_has_offset_prev_corner_machine_data(&corner));
  EXPECT_FALSE(GM_APP_has_stock_prev_corner_machine_data(&corner));
  data.ignore_member_per_geom_group = 2;
  EXPECT_TRUE(GM_APP_has_ignore_member_at_group_level_machine_data(&data));
}


// A deleted boundary gives back all its members at once: their records,
// one a caller hung on a node of the ring itself among them, and their
// stock and offset records (a sanitizer build sees any leak); boundaries
// made after it, and one deleted while they live, are whole.
TEST_F(GmBoundaries, ADeletedBoundaryGivesBackEveryMemberAndItsRecords) {
  GM_APP_ofs_s record{};
  record.on = 1, record.method = 1, record.mode = 1, record.value = 0.5;
  const std::size_t held = host::cam::gm_app_member_records_held();
  BND_boundary_s* kept = BND_create(BND_plane_s{});
  for (int round = 0; round < 2; ++round) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    for (int k = 0; k < 200; ++k) {  // several blocks of members
      const double start[3] = {double(k), 0, 0}, end[3] = {double(k + 1), 0, 0};
      RING_node_s* m = BND_add_extended_item(b, start, end);
      if (k % 3 == 0) GM_APP_set_stock_data_to_item(b->members, m, &record);
      if (k % 5 == 0) GM_APP_set_offset_data_to_item(b->members, m, &record);
    }
    BND_member_s own;
    own.end[0] = 7.0;
    RING_append(b->members, BND_MEMBER_APP_KIND, new BND_member_s(own));
    const double start[3] = {0, 0, 0}, end[3] = {0, 3, 0};
    BND_add_extended_item(kept, start, end);
    EXPECT_GT(host::cam::gm_app_member_records_held(), held);
    BND_delete(b);
    EXPECT_EQ(host::cam::gm_app_member_records_held(), held) << round;
  }
  ASSERT_EQ(BND_ask_count_members(kept), 2);
  for (const RING_node_s* n = kept->members->first; n; n = n->next)
    EXPECT_EQ(static_cast<const BND_member_s*>(n->app_data)->end[1], 3.0);
  BND_delete(kept);
}

}  // namespace gm_boundary_tests
