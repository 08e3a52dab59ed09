// The boundary-list dialog's custom data: which callbacks its kinds choose,
// what the callbacks put on real boundary rings and take off again, the
// reading tables and the value queries.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"

namespace gm_app_data_tests {

// A context holding a chosen set of kinds, and boundaries of lines.
class GmAppData : public host::testing::HostTest {
 protected:
  // pool is declared before gm, so it already exists when this initialiser uses it.
  GmAppData() : gm(UI_GM_create(pool)) {}
  // The boundaries come from BND_create and are deleted one by one. boundary() has to record each
  // one it makes for that to work.
  ~GmAppData() override {
    for (BND_boundary_s* b : boundaries) BND_delete(b);
    UI_GM_delete(pool, gm);
  }

  // Makes the dialog context hold exactly these kinds, replacing an earlier set. gm is left
  // pointing into the fixture's own vectors, so they must not be resized without setting the
  // pointer and count again.
  void hold(std::initializer_list<int> kinds) {
    // Both vectors get their full size before the loop because the items store addresses of ids
    // elements, and growing ids afterwards would leave those addresses dangling.
    ids.assign(kinds.size(), CAM_item_id_s{});
    items.assign(kinds.size(), UI_CSTD_custom_item_s{});
    std::size_t k = 0;
    for (int kind : kinds) {
      ids[k].id = kind;
      items[k].id = &ids[k];
      ++k;
    }
    gm->base.items = items.data();
    // hold({}) gives a count of 0, which is how the tests express that no kind is held.
    gm->base.item_count = static_cast<int>(items.size());
  }

  // Type 0 is a closed boundary and 1 an open one. This decides whether the first and last members
  // are neighbours, and so where the corner data goes.
  BND_boundary_s* boundary(int type) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    b->type = type;
    boundaries.push_back(b);
    return b;
  }
  // Members along a square's sides, each through the callback, as chaining adds them.
  std::vector<RING_node_s*> chain(BND_boundary_s* b, int count, BND_member_cb_fn callback) {
    static const host::geom::Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<RING_node_s*> out;
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The corners wrap round modulo 4: a count of 1 gives the side from (0,0,0) to (10,0,0), and a
    // fourth line would run from (0,10,0) back to the start.
    for (int k = 0; k < count; ++k) {
      const tag_t line = host::geom::create_line(corners[k % 4], corners[(k + 1) % 4]);
      // gm goes along as the callback's context. A null callback adds bare members, which tests
      // use when they want to place data by hand or call the callback themselves.
      out.push_back(BND_add_item(b, line, at, view, callback, gm));
    }
    return out;
  }

  // A reference into the context, so what a test assigns here is what the member callbacks read
  // through gm.
  GM_APP_machine_data_s& W() { return *gm->working_data; }
  // Holds the corner at the start of a member. The callbacks store it on the member before, while
  // the corner in W() describes the member's own end.
  GM_APP_prev_machine_corner_data_s& P() { return *gm->working_corner; }
  // The default custom data, from which the value queries answer. It is separate from the working
  // data that the callbacks put on rings.
  GM_APP_machine_data_s& D() { return *gm->default_data_custom; }

  CMEM_pool_s* pool = CMEM_private_create_pool("gm app data", 1024);
  UI_GM_s* gm;
  std::vector<CAM_item_id_s> ids;
  std::vector<UI_CSTD_custom_item_s> items;
  std::vector<BND_boundary_s*> boundaries;
};

// The returned corner means something only when *present is true, so callers check that flag first
// or ignore the corner altogether.
GM_APP_main_corner_data_s stock_corner_of(const RING_node_s* member, bool* present) {
  GM_APP_main_corner_data_s corner;
  *present = GM_APP_ask_stock_corner_data_on_item(member, &corner);
  return corner;
}

TEST_F(GmAppData, HeldKindsChooseTheCallbacksStockSideFirst) {
  const BND_member_cb_fn stock = UI_GM_stock_member_app_data_cb, offset = UI_GM_offset_member_app_data_cb;
  const GM_APP_bnd_cb_fn bnd_stock = UI_GM_stock_bnd_app_data_cb, bnd_offset = UI_GM_offset_bnd_app_data_cb;
  struct Case {
    std::vector<int> kinds;
    BND_member_cb_fn member;
    GM_APP_bnd_cb_fn bnd;
  };
  // The member and the boundary callback are chosen independently: {13} sets just the boundary
  // one, and {19, 20, 13, 14} sets both. Within each choice a stock-side kind beats an offset-side
  // kind whatever the order, so {13, 17} gives the stock callback although 13 comes first.
  const Case cases[] = {
      {{}, nullptr, nullptr},
      {{25}, nullptr, nullptr},  // member tolerances alone choose no callback
      {{24, 25, 26, 43}, nullptr, nullptr},
      {{20}, stock, nullptr},
      {{32}, stock, nullptr},
      {{42}, stock, nullptr},
      {{14}, offset, nullptr},
      {{56}, offset, nullptr},
      {{55}, offset, nullptr},
      {{14, 21}, stock, nullptr},  // a stock-side kind wins
      {{13}, nullptr, bnd_offset},
      {{41}, nullptr, bnd_stock},
      {{13, 17}, nullptr, bnd_stock},
      {{19, 20, 13, 14}, stock, bnd_stock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kinds));
    // Filled here rather than through hold(), which takes an initializer list and cannot accept
    // the vector in the table.
    ids.assign(c.kinds.size(), CAM_item_id_s{});
    items.assign(c.kinds.size(), UI_CSTD_custom_item_s{});
    for (std::size_t k = 0; k < c.kinds.size(); ++k) ids[k].id = c.kinds[k], items[k].id = &ids[k];
    gm->base.items = items.data();
    gm->base.item_count = static_cast<int>(items.size());
    EXPECT_EQ(UI_GM_ask_member_app_data_cb(gm), c.member);
    EXPECT_EQ(UI_GM_ask_bnd_app_data_cb(gm), c.bnd);
  }
}

TEST_F(GmAppData, ChainingAfterOneReadStoresTheSameCornerOnEveryPreviousMember) {
  hold({20});
  P().stock_corner.type = 3;
  // The two at_next_segment flags start out different, 0 here and 1 for fine finish, so the test
  // sees the flip in both directions.
  P().stock_corner.at_next_segment = 0;
  P().fine_finish_stock_corner.type = 6;
  P().fine_finish_stock_corner.at_next_segment = 1;
  W().stock_corner.type = 4;
  BND_boundary_s* b = boundary(0);
  // With the boundary closed, each added member is last for a moment and gets the end corner, type
  // 4. Adding the next one overwrites that with type 3. After three members the types read 3, 3,
  // 4.
  const std::vector<RING_node_s*> m = chain(b, 3, UI_GM_ask_member_app_data_cb(gm));
  ASSERT_EQ(m.size(), 3u);
  // These two have a successor whose callback wrote to them. The last member follows a different
  // rule and is checked after the loop.
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    bool present = false;
    const GM_APP_main_corner_data_s corner = stock_corner_of(m[k], &present);
    ASSERT_TRUE(present);
    EXPECT_EQ(corner.type, 3) << "the first-corner data of the member after it";
    EXPECT_EQ(corner.at_next_segment, 1) << "seen from the previous member";
    GM_APP_fine_finish_corner_data_s fine;
    ASSERT_TRUE(GM_APP_ask_fine_finish_stock_corner_data_on_item(m[k], &fine));
    EXPECT_EQ(fine.type, 6);
    EXPECT_EQ(fine.at_next_segment, 0);
  }
  bool present = false;
  EXPECT_EQ(stock_corner_of(m[2], &present).type, 4) << "the last member of a closed boundary keeps its own end";
  EXPECT_TRUE(present);
  // The flag has to be flipped on a copy. A flip in place would alternate the value from one added
  // member to the next, and the members would no longer agree.
  EXPECT_EQ(P().stock_corner.at_next_segment, 0) << "the working record stays as read";
  EXPECT_EQ(P().fine_finish_stock_corner.at_next_segment, 1);
}

TEST_F(GmAppData, NeighboursOfOpenAndOneMemberBoundaries) {
  hold({20});
  P().stock_corner.type = 3;
  W().stock_corner.type = 4;
  W().fine_finish_stock_corner.type = 7;
  // Closed with one member: it is its own previous and next; the end corner is stored last.
  BND_boundary_s* single = boundary(0);
  // Both writes land on the same member: first type 3 as its own previous, then type 4 as the end
  // corner. The 4 remains, so the order of the two writes matters.
  const std::vector<RING_node_s*> one = chain(single, 1, UI_GM_stock_member_app_data_cb);
  bool present = false;
  EXPECT_EQ(stock_corner_of(one[0], &present).type, 4);
  EXPECT_TRUE(present);
  GM_APP_fine_finish_corner_data_s fine;
  ASSERT_TRUE(GM_APP_ask_fine_finish_stock_corner_data_on_item(one[0], &fine));
  EXPECT_EQ(fine.type, 7);

  // Open: the first member has no previous, the last no next.
  BND_boundary_s* open = boundary(1);
  // Adding the first member stores no corner, as it has no neighbour yet. Adding the second stores
  // type 3 on the first, and the end corner of type 4 finds no next member.
  const std::vector<RING_node_s*> two = chain(open, 2, UI_GM_stock_member_app_data_cb);
  EXPECT_EQ(stock_corner_of(two[0], &present).type, 3) << "the second member's first corner";
  EXPECT_TRUE(present);
  // Called just for the presence flag; the returned corner is ignored.
  stock_corner_of(two[1], &present);
  EXPECT_FALSE(present) << "the last member's second corner is stored nowhere";
  EXPECT_FALSE(GM_APP_ask_fine_finish_stock_corner_data_on_item(two[1], &fine));
}

TEST_F(GmAppData, StockMemberCallbackWritesWhatIsOnDeletesWhatIsOffAndAlwaysTheToolPosition) {
  BND_boundary_s* b = boundary(0);  // closed, one member: it is its own neighbour
  // Added without a callback so that the member starts bare and what it carries below was put
  // there on purpose.
  RING_node_s* member = chain(b, 1, nullptr)[0];
  RING_header_s* ring = b->members;
  // What an earlier callback left there.
  GM_APP_set_stock_to_item(ring, member, 9.0);
  // Cut feed, start post and ignore flag are seeded here but stay off in the working data, so the
  // callback has something to delete for each of them.
  GM_APP_set_cut_feedrate_to_item(ring, member, 100.0, 1);
  GM_APP_set_start_post_to_item(ring, member, 1, 77);
  GM_APP_set_tolerances_to_item(ring, member, 0.1, 0.2);
  int ignore = 2;
  GM_APP_set_ignore_member_per_oper_to_item(ring, member, &ignore);
  W().tool_position = 0;
  // The end post has both its switch and a set, so it is written. The start post has no set and is
  // removed.
  W().end_on = 1;
  W().end_set = 88;
  W().stock_data.on = 1;
  W().stock_data.mode = 1;
  W().stock_data.value = 0.25;
  W().fine_finish_stock.on = 1;
  W().fine_finish_stock.value = 0.05;
  W().ignore_fine_finish_offset = 1;
  EXPECT_EQ(UI_GM_stock_member_app_data_cb(b, member, gm), 1);

  // stock_on was not set in the working data, so the earlier 9.0 is taken off. The stock data
  // record with 0.25 is a separate datum and stays on the member.
  EXPECT_FALSE(GM_APP_ask_stock_on_item(ring, member, nullptr));
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_item(ring, member, nullptr, nullptr));
  EXPECT_FALSE(GM_APP_ask_start_post_on_item(ring, member, nullptr, nullptr)) << "no set: deleted";
  int on = 0, position = -1;
  std::uint32_t set = 0;
  ASSERT_TRUE(GM_APP_ask_end_post_on_item(ring, member, &on, &set));
  EXPECT_EQ(set, 88u);
  ASSERT_TRUE(GM_APP_ask_tool_position_on_item(ring, member, &position));
  EXPECT_EQ(position, 0);
  double intol = 0, outtol = 0;
  // Differs from the boundary callback, which does delete tolerances that are off. Here the
  // earlier 0.1 and 0.2 remain.
  ASSERT_TRUE(GM_APP_ask_tolerances_on_item(ring, member, &intol, &outtol)) << "tolerances off delete nothing";
  EXPECT_EQ(outtol, 0.2);
  GM_APP_ofs_s record;
  ASSERT_TRUE(GM_APP_ask_stock_data_on_item(member, &record));
  EXPECT_EQ(record.value, 0.25);
  GM_APP_ffnsh_ofs_s fine;
  ASSERT_TRUE(GM_APP_ask_fine_finish_stock_data_on_item(member, &fine));
  EXPECT_EQ(fine.value, 0.05);
  unsigned char flag = 0;
  ASSERT_TRUE(GM_APP_ask_ignore_fine_finish_offset_on_item(member, &flag));
  EXPECT_EQ(flag, 1);
  // The working value is 0, which counts as off, so the 2 left by the earlier callback goes.
  EXPECT_FALSE(GM_APP_ask_ignore_member_per_oper_on_item(member, &ignore));
  EXPECT_FALSE(GM_APP_ask_offset_data_on_item(member, &record)) << "the offset side is left alone";

  // Deleting takes off every stock-side datum the callback may put on, not the tool position.
  W().stock = 1.0, W().stock_on = 1, W().cut_feed_on = 1, W().start_set = 5, W().ignore_member_per_oper = 1;
  W().stock_corner.type = 2, W().fine_finish_stock_corner.type = 5;
  UI_GM_stock_member_app_data_cb(b, member, gm);
  // A null output asks for presence alone. The corner lands on this member because, closed and
  // single, it is its own next.
  ASSERT_TRUE(GM_APP_ask_stock_corner_data_on_item(member, nullptr));
  ASSERT_TRUE(GM_APP_ask_fine_finish_stock_corner_data_on_item(member, nullptr));
  // The deleter gets no context: it removes the data whatever the working values are at the time.
  EXPECT_EQ(UI_GM_stock_member_delete_cb(b, member), 1);
  EXPECT_FALSE(GM_APP_ask_stock_on_item(ring, member, nullptr));
  EXPECT_FALSE(GM_APP_ask_stock_data_on_item(member, &record));
  EXPECT_FALSE(GM_APP_ask_stock_corner_data_on_item(member, nullptr));
  EXPECT_FALSE(GM_APP_ask_fine_finish_stock_data_on_item(member, &fine));
  EXPECT_FALSE(GM_APP_ask_fine_finish_stock_corner_data_on_item(member, nullptr));
  EXPECT_FALSE(GM_APP_ask_ignore_fine_finish_offset_on_item(member, &flag));
  EXPECT_FALSE(GM_APP_ask_ignore_member_per_oper_on_item(member, &ignore));
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_item(ring, member, nullptr, nullptr));
  EXPECT_FALSE(GM_APP_ask_start_post_on_item(ring, member, nullptr, nullptr));
  EXPECT_FALSE(GM_APP_ask_end_post_on_item(ring, member, nullptr, nullptr));
  // The tool position is written whether the other data are on or off, and the deleter leaves it
  // in place.
  EXPECT_TRUE(GM_APP_ask_tool_position_on_item(ring, member, nullptr));
}

TEST_F(GmAppData, OffsetSideCallbacksAndTheirDeleters) {
  BND_boundary_s* b = boundary(0);
  // Two bare members, with the callback then called by hand for the second one. That makes it
  // clear which data reach the member itself and which reach its neighbour.
  const std::vector<RING_node_s*> m = chain(b, 2, nullptr);
  RING_header_s* ring = b->members;
  W().offset_on = 1, W().offset = 0.4;
  W().offset_data.on = 1, W().offset_data.method = 3;
  W().fine_finish_offset.on = 1;
  W().ignore_member_per_geom_group = 2;
  W().offset_corner.type = 6;
  W().offset_corner.feed_on = 1;
  // Types 5 and 7 go to the member before, m[0], and type 6 goes to the end of m[1]. Distinct
  // numbers show which record was stored where.
  P().offset_corner.type = 5;
  P().fine_finish_offset_corner.type = 7;
  EXPECT_EQ(UI_GM_offset_member_app_data_cb(b, m[1], gm), 1);
  double offset = 0;
  ASSERT_TRUE(GM_APP_ask_offset_on_item(ring, m[1], &offset));
  EXPECT_EQ(offset, 0.4);
  GM_APP_main_corner_data_s corner;
  ASSERT_TRUE(GM_APP_ask_offset_corner_data_on_item(m[0], &corner));
  EXPECT_EQ(corner.type, 5);
  // Turned to the previous member's point of view, as on the stock side.
  EXPECT_EQ(corner.at_next_segment, 1);
  ASSERT_TRUE(GM_APP_ask_offset_corner_data_on_item(m[1], &corner));
  EXPECT_EQ(corner.type, 6) << "closed: the last member has the first as its next";
  GM_APP_fine_finish_corner_data_s fine;
  ASSERT_TRUE(GM_APP_ask_fine_finish_offset_corner_data_on_item(m[0], &fine));
  EXPECT_EQ(fine.type, 7);
  int ignore = 0;
  ASSERT_TRUE(GM_APP_ask_ignore_member_per_geom_group_on_item(m[1], &ignore));
  EXPECT_EQ(ignore, 2);
  EXPECT_FALSE(GM_APP_ask_stock_on_item(ring, m[1], nullptr));
  EXPECT_FALSE(GM_APP_ask_tool_position_on_item(ring, m[1], nullptr)) << "the offset side writes no tool position";

  EXPECT_EQ(UI_GM_offset_member_delete_cb(b, m[1]), 1);
  // Covers data of every sort at once, so a datum the deleter missed would show here without being
  // named.
  EXPECT_FALSE(GM_APP_has_any_item_data(m[1]));
  // The corner that the callback for m[1] stored on m[0] is still there. Deleting a member's data
  // does not reach back to its neighbour, so clearing a boundary completely means calling the
  // deleter for each member.
  EXPECT_TRUE(GM_APP_has_any_item_data(m[0])) << "only the member given";

  // Boundary: offset and tolerances; the deleter takes the offset only.
  W().tolerances_on = 1, W().intol = 0.01, W().outtol = 0.02;
  // Boundary callbacks take the machine data directly, where the member callbacks take the whole
  // context.
  EXPECT_EQ(UI_GM_offset_bnd_app_data_cb(b, &W()), 1);
  ASSERT_TRUE(GM_APP_ask_offset_on_list(ring, &offset));
  EXPECT_TRUE(GM_APP_ask_tolerances_on_list(ring, nullptr, nullptr));
  EXPECT_FALSE(GM_APP_ask_tool_position_on_list(ring, nullptr));
  UI_GM_offset_bnd_delete_cb(b);
  EXPECT_FALSE(GM_APP_ask_offset_on_list(ring, nullptr));
  // The offset deleter therefore does not undo its callback completely: tolerances once written
  // stay until something else removes them.
  EXPECT_TRUE(GM_APP_ask_tolerances_on_list(ring, nullptr, nullptr));
}

TEST_F(GmAppData, StockBoundaryCallbackAndItsDeleter) {
  BND_boundary_s* b = boundary(0);
  RING_header_s* ring = b->members;
  // Feed and tolerances are placed beforehand because both are off in the working data. Their
  // absence after the callback then shows a deletion and not just a missing write.
  GM_APP_set_cut_feedrate_to_list(ring, 50.0, 2);
  GM_APP_set_tolerances_to_list(ring, 0.5, 0.5);
  W().stock_on = 1, W().stock = 1.25;
  W().ignore_fine_finish_offset = 1;
  W().tool_position = 1;
  EXPECT_EQ(UI_GM_stock_bnd_app_data_cb(b, &W()), 1);
  double stock = 0;
  ASSERT_TRUE(GM_APP_ask_stock_on_list(ring, &stock));
  EXPECT_EQ(stock, 1.25);
  EXPECT_TRUE(GM_APP_ask_ignore_fine_finish_offset_on_list(ring, nullptr));
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_list(ring, nullptr, nullptr)) << "feed off: deleted";
  EXPECT_FALSE(GM_APP_ask_tolerances_on_list(ring, nullptr, nullptr)) << "tolerances off: deleted on a boundary";
  int position = 0;
  ASSERT_TRUE(GM_APP_ask_tool_position_on_list(ring, &position));
  EXPECT_EQ(position, 1);
  // Switched on and written again so that the deleter has a feed and tolerances to remove.
  W().cut_feed_on = 1, W().tolerances_on = 1;
  UI_GM_stock_bnd_app_data_cb(b, &W());
  UI_GM_stock_bnd_delete_cb(b);
  EXPECT_FALSE(GM_APP_ask_stock_on_list(ring, nullptr));
  EXPECT_FALSE(GM_APP_ask_ignore_fine_finish_offset_on_list(ring, nullptr));
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_list(ring, nullptr, nullptr));
  // Unlike the offset deleter, this one takes the tolerances as well.
  EXPECT_FALSE(GM_APP_ask_tolerances_on_list(ring, nullptr, nullptr));
  // As with the member deleter, the tool position outlives the delete.
  EXPECT_TRUE(GM_APP_ask_tool_position_on_list(ring, nullptr));
}

// Until the custom kinds' own items read their values, every query answers
// from the default custom data and says so (0); the reads then reset what
// the held kinds target, and leave the rest.
TEST_F(GmAppData, ValueQueriesAnswerTheDefaultCustomData) {
  // Neighbouring fields get different values, such as stock 2.0 and offset 3.0, so a query that
  // reads the wrong field fails.
  D().stock_on = 1, D().stock = 2.0;
  D().offset_on = 1, D().offset = 3.0;
  D().cut_feed_on = 1, D().cut_feed_rate = 40.0, D().cut_feed_unit = 2;
  D().tolerances_on = 1, D().intol = 0.1, D().outtol = 0.2;
  D().tool_position = 1;
  D().start_on = 1, D().start_set = 11, D().end_on = 1, D().end_set = 12;
  D().stock_corner.type = 3, D().stock_corner.feed_on = 1, D().stock_corner.feed_rate = 9.0;
  D().offset_corner.type = 4, D().offset_corner.feed_on = 1, D().offset_corner.feed_rate = 8.0;
  D().fine_finish_stock_corner.type = 5, D().fine_finish_offset_corner.type = 6;
  D().ignore_member_per_oper = 1, D().ignore_member_per_geom_group = 2;
  D().stock_data.variable.count = 2;
  // Set in the second entry, so the check below shows that the table behind the count is handed
  // over and not just its first row.
  D().stock_data.variable.entries[1].distance = 0.5;
  // Kind 56 is held and 32 is not, which decides the two UI_GM_ask_member_ignore results at the
  // end. The other queries also answer for kinds outside this set, for example 14 and 17.
  hold({20, 33, 52, 56});
  int on = 0, unit = 0, position = 0, ignore = 0;
  double value = 0, rate = 0, intol = 0, outtol = 0;
  std::uint32_t set = 0;
  // The 0 returned tells the caller that the value is a default and was not read from an item.
  EXPECT_EQ(UI_GM_ask_stock_value(nullptr, gm, 20, &on, &value), 0);
  EXPECT_EQ(value, 2.0);
  EXPECT_EQ(UI_GM_ask_offset_value(nullptr, gm, 14, &on, &value), 0);
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(UI_GM_ask_cut_feedrate_value(nullptr, gm, 17, &on, &rate, &unit), 0);
  EXPECT_EQ(rate, 40.0);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(UI_GM_ask_tolerances_value(nullptr, gm, 24, &on, &intol, &outtol), 0);
  EXPECT_EQ(outtol, 0.2);
  EXPECT_EQ(UI_GM_ask_tool_position_value(nullptr, gm, 21, &position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(UI_GM_ask_start_value(nullptr, gm, 22, &on, &set), 0);
  EXPECT_EQ(set, 11u);
  EXPECT_EQ(UI_GM_ask_end_value(nullptr, gm, 23, &on, &set), 0);
  EXPECT_EQ(set, 12u);
  GM_APP_ofs_s record;
  EXPECT_EQ(UI_GM_ask_turn_stock_value(nullptr, gm, 31, &record), 0);
  EXPECT_EQ(record.variable.count, 2);
  EXPECT_EQ(record.variable.entries[1].distance, 0.5);
  GM_APP_main_corner_data_s corner;
  UI_GM_ask_corner_value(nullptr, gm, 33, &corner);
  EXPECT_EQ(corner.type, 3);
  EXPECT_EQ(corner.feed_rate, 9.0) << "a stock corner with its feed";
  // corner still holds the feed rate 9.0 from the stock query, so the zeros checked below must
  // have been written by this call.
  UI_GM_ask_corner_value(nullptr, gm, 53, &corner);
  EXPECT_EQ(corner.type, 4);
  EXPECT_EQ(corner.feed_on, 0) << "an offset corner without feed";
  EXPECT_EQ(corner.feed_rate, 0.0);
  GM_APP_fine_finish_corner_data_s fine;
  UI_GM_ask_finefinish_corner_value(nullptr, gm, 37, &fine);
  EXPECT_EQ(fine.type, 5);
  UI_GM_ask_finefinish_corner_value(nullptr, gm, 55, &fine);
  EXPECT_EQ(fine.type, 6);
  UI_GM_ask_ignore_member_value(nullptr, gm, 32, &ignore);
  EXPECT_EQ(ignore, 1);
  UI_GM_ask_ignore_member_value(nullptr, gm, 56, &ignore);
  EXPECT_EQ(ignore, 2);

  *gm->turning = UI_GM_turning_mode_t{1, 1};
  // The turning mode picks the side: {1, 1} asks the offset side through kind 56, which is held,
  // and the answer is the default 2.
  EXPECT_EQ(UI_GM_ask_member_ignore(nullptr, gm), 2) << "the offset side's Ignore Member";
  *gm->turning = UI_GM_turning_mode_t{1, 0};
  // The default for kind 32 is 1, so this 0 comes from the kind not being held.
  // UI_GM_ask_ignore_member_value did answer 1 for the same kind, as it does not look at what is
  // held.
  EXPECT_EQ(UI_GM_ask_member_ignore(nullptr, gm), 0) << "kind 32 is not held";
}

TEST_F(GmAppData, ReadingTablesResetWhatTheHeldKindsTargetAndNothingElse) {
  // Member kinds: each target set away from its reset value first.
  struct Case {
    int kind;
    // Plain function pointers are enough because the lambdas in the table capture nothing. Both
    // records are passed since some kinds target the working data and others the previous-corner
    // record.
    void (*set)(GM_APP_machine_data_s& w, GM_APP_prev_machine_corner_data_s& p);
    bool (*is_reset)(const GM_APP_machine_data_s& w, const GM_APP_prev_machine_corner_data_s& p);
  };
  using M = GM_APP_machine_data_s;
  using C = GM_APP_prev_machine_corner_data_s;
  // Reset does not mean zero everywhere: the tool position goes back to 1, and so do the four
  // fine-finish corner types, while the remaining targets go back to 0. A new kind needs a setter
  // that moves its target away from its own reset value.
  const Case cases[] = {
      {20, [](M& w, C&) { w.stock_on = 1, w.stock = 2; }, [](const M& w, const C&) { return !w.stock_on && !w.stock; }},
      {18, [](M& w, C&) { w.cut_feed_on = 1, w.cut_feed_unit = 2; },
       [](const M& w, const C&) { return !w.cut_feed_on && !w.cut_feed_unit; }},
      {14, [](M& w, C&) { w.offset_on = 1; }, [](const M& w, const C&) { return !w.offset_on; }},
      {21, [](M& w, C&) { w.tool_position = 0; }, [](const M& w, const C&) { return w.tool_position == 1; }},
      {26, [](M& w, C&) { w.tool_position = 0; }, [](const M& w, const C&) { return w.tool_position == 1; }},
      {22, [](M& w, C&) { w.start_on = 1, w.start_set = 4; },
       [](const M& w, const C&) { return !w.start_on && !w.start_set; }},
      {23, [](M& w, C&) { w.end_set = 4; }, [](const M& w, const C&) { return !w.end_set; }},
      {24, [](M& w, C&) { w.tolerances_on = 1, w.intol = 1; },
       [](const M& w, const C&) { return !w.tolerances_on && !w.intol && !w.outtol; }},
      {31, [](M& w, C&) { w.stock_data.mode = 5, w.stock_data.variable.count = 3; },
       [](const M& w, const C&) { return !w.stock_data.mode && !w.stock_data.variable.count; }},
      {33, [](M&, C& p) { p.stock_corner.type = 2; }, [](const M&, const C& p) { return !p.stock_corner.type; }},
      {34, [](M& w, C&) { w.stock_corner.type = 2; }, [](const M& w, const C&) { return !w.stock_corner.type; }},
      {36, [](M& w, C&) { w.fine_finish_stock.on = 1; }, [](const M& w, const C&) { return !w.fine_finish_stock.on; }},
      {37, [](M&, C& p) { p.fine_finish_stock_corner.type = 6; },
       [](const M&, const C& p) { return p.fine_finish_stock_corner.type == 1; }},
      {38, [](M& w, C&) { w.fine_finish_stock_corner.type = 6; },
       [](const M& w, const C&) { return w.fine_finish_stock_corner.type == 1; }},
      {42, [](M& w, C&) { w.ignore_fine_finish_offset = 1; },
       [](const M& w, const C&) { return !w.ignore_fine_finish_offset; }},
      {32, [](M& w, C&) { w.ignore_member_per_oper = 2; }, [](const M& w, const C&) { return !w.ignore_member_per_oper; }},
      {30, [](M& w, C&) { w.offset_data.on = 1; }, [](const M& w, const C&) { return !w.offset_data.on; }},
      {35, [](M& w, C&) { w.fine_finish_offset.on = 1; }, [](const M& w, const C&) { return !w.fine_finish_offset.on; }},
      {54, [](M&, C& p) { p.fine_finish_offset_corner.type = 7; },
       [](const M&, const C& p) { return p.fine_finish_offset_corner.type == 1; }},
      {55, [](M& w, C&) { w.fine_finish_offset_corner.type = 7; },
       [](const M& w, const C&) { return w.fine_finish_offset_corner.type == 1; }},
      {56, [](M& w, C&) { w.ignore_member_per_geom_group = 1; },
       [](const M& w, const C&) { return !w.ignore_member_per_geom_group; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both records are initialised again for each case, so a value set for one kind cannot
    // influence the next.
    GM_APP_init_machine_data(&W(), nullptr, true);
    GM_APP_init_prev_machine_corner_data(&P());
    // The first reading runs with no kinds held. It shows that the setter really moved the value
    // and that reading leaves targets of kinds not held alone.
    hold({});
    c.set(W(), P());
    UI_GM_read_member_items(nullptr, gm);
    EXPECT_FALSE(c.is_reset(W(), P())) << "not held: left";
    hold({c.kind});
    // The same reading as before, with the held kind as the sole difference, so the reset can be
    // put down to that kind.
    UI_GM_read_member_items(nullptr, gm);
    EXPECT_TRUE(c.is_reset(W(), P()));
  }

  // The offset corners are reset without their feed; member tolerances are
  // not read by the boundary reading.
  hold({52, 53, 25});
  W().offset_corner.type = 3, W().offset_corner.feed_rate = 7.0;
  P().offset_corner.type = 3, P().offset_corner.feed_rate = 6.0;
  W().tolerances_on = 1;
  UI_GM_read_member_items(nullptr, gm);
  EXPECT_EQ(W().offset_corner.type, 0);
  // Just the type is reset. The feed rates 7.0 and 6.0 survive, in line with the offset corner
  // query, which answers without feed.
  EXPECT_EQ(W().offset_corner.feed_rate, 7.0);
  EXPECT_EQ(P().offset_corner.type, 0);
  EXPECT_EQ(P().offset_corner.feed_rate, 6.0);
  UI_GM_read_bnd_items(nullptr, gm);
  // Set before the member reading and still 1 after both readings, so holding 25 clears it in
  // neither. In the table above it is kind 24 that resets the tolerances.
  EXPECT_EQ(W().tolerances_on, 1);

  // Boundary kinds: 19, 41, 17, 13, 43, 24.
  hold({19, 41, 17, 13, 43});
  // Three switches set in one chain, together with the two fields below, give each of the five
  // held kinds something to reset.
  W().stock_on = W().offset_on = W().cut_feed_on = 1;
  W().ignore_fine_finish_offset = 1;
  W().tool_position = 0;
  UI_GM_read_bnd_items(nullptr, gm);
  // A sum of 0 stands for four cleared switches, as they are set to 0 or 1.
  EXPECT_EQ(W().stock_on + W().offset_on + W().cut_feed_on + W().ignore_fine_finish_offset, 0);
  EXPECT_EQ(W().tool_position, 1);
  // The value still comes from the member part above, so it has now passed three readings without
  // being touched.
  EXPECT_EQ(W().tolerances_on, 1) << "kind 24 not held";
}

TEST_F(GmAppData, PuttingBoundaryDataSetsUpWireEdmDataOnlyForWireEdmOwners) {
  ZQS::PARAM wedm{"WEDM", CAM_CLASS_WEDM_EXT};
  ZQS::PARAM mill{"MILL", CAM_CLASS_MILL_GEOM};
  WE_BND_points_s points;
  points.points[0] = {host::geom::create_point({1, 2, 3}), true};
  // The points are stored on the wire-EDM owner alone, so point data on a boundary can have come
  // from nowhere else.
  WE__put_points_to_param(&wedm, &points);
  struct Case {
    const char* what;
    ZQS::PARAM* owner;
    std::vector<int> kinds;
    bool wedm_data, point_data;
  };
  // Wire-EDM data needs a wire-EDM owner, and points also need a point kind. The first row holds
  // point kind 46 without an owner and gets neither; the third has the owner but no point kind and
  // gets the data without points.
  const Case cases[] = {
      {"no owner", nullptr, {19, 46}, false, false},
      {"milling owner", &mill, {19}, false, false},
      {"wire-EDM owner", &wedm, {19}, true, false},
      {"wire-EDM owner with point kinds", &wedm, {19, 47}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ids.assign(c.kinds.size(), CAM_item_id_s{});
    items.assign(c.kinds.size(), UI_CSTD_custom_item_s{});
    for (std::size_t k = 0; k < c.kinds.size(); ++k) ids[k].id = c.kinds[k], items[k].id = &ids[k];
    gm->base.items = items.data();
    gm->base.item_count = static_cast<int>(items.size());
    gm->owner = c.owner;
    // Starts each owner from fresh working data, so the stock and tolerance values below are the
    // same in each case.
    GM_APP_init_machine_data(&W(), nullptr, true);
    W().stock_on = 1;
    W().tolerances_on = 1;
    W().intol = 0.07;
    BND_boundary_s* b = boundary(0);
    // Reads the held items into the working data first and then runs the boundary callback. In the
    // other order the stock_on set above would have reached the ring.
    UI_GM_put_bnd_data(nullptr, gm, b);
    EXPECT_FALSE(GM_APP_ask_stock_on_list(b->members, nullptr)) << "kind 19 read: its query reset the stock";
    EXPECT_TRUE(GM_APP_ask_tool_position_on_list(b->members, nullptr)) << "the stock-side callback ran";
    const WE_BND_app_data_s* we = WE_BND_ask_app_data(b);
    EXPECT_EQ(we != nullptr, c.wedm_data);
    // Kind 24 is not among the held kinds, so the 0.07 survives the reading and reaches the
    // wire-EDM data.
    if (we) { EXPECT_EQ(we->intol, 0.07) << "from the boundary's tolerances"; }
    EXPECT_EQ(we && we->has_points, c.point_data);
    EXPECT_EQ(W().wedm_points != nullptr, c.point_data);
    // wedm_points needs the cast before its entries can be read. Equal tags mean that the boundary
    // refers to the very point stored on the owner and not to a new one at the same place.
    if (c.point_data) { EXPECT_EQ(static_cast<WE_BND_points_s*>(W().wedm_points)->points[0].point, points.points[0].point); }
  }
}

}  // namespace gm_app_data_tests
