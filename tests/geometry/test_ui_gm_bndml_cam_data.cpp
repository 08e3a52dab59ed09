// The boundary manager's boundaries edited for their CAM data in the
// boundary-list dialog: the item lists per geometry index, the copy of the
// boundaries with their data, and what reaches the operation by answer,
// through the scripted toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_gm.hpp"
#include "geometry/ui_gm_bndml_cam_data.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/transcript.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"

namespace gm_bndml_cam_data_tests {

// A count of zero or below gives an empty vector. The label check is an EXPECT, so a filled label
// is reported without cutting the id list short.
std::vector<int> ids_of(const CAM_item_id_s* items, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(items[i].id);
    EXPECT_EQ(items[i].label[0], '\0') << "labels are empty";
  }
  return out;
}

// Indices 3003 and 3004 share one pair of lists, and 3005 and 3006 share a shorter one without
// member items. They differ by list type, 1 to 4. The last two rows, 3007 and 0, show what an
// index outside the four gets: the items 1000 and 1, and list type 0.
TEST(GmBndmlItems, ItemListsFollowTheGeometryIndex) {
  struct Row {
    int index;
    int list_type;
    std::vector<int> items, members;
  };
  const Row rows[] = {
      {3003, 1, {19, 17, 1000, 16, 1}, {21, 20, 18, 22, 23}},
      {3004, 2, {19, 17, 1000, 16, 1}, {21, 20, 18, 22, 23}},
      {3005, 3, {19, 1000, 9, 1}, {}},
      {3006, 4, {19, 1000, 9, 1}, {}},
      {3007, 0, {1000, 1}, {}},
      {0, 0, {1000, 1}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    // The caller owns both arrays and sizes them by the shared capacity; the function fills them
    // from the front and reports the used lengths through the two counts.
    CAM_item_id_s items[UI_GM_kBndmlItemCapacity];
    CAM_item_id_s members[UI_GM_kBndmlItemCapacity];
    int count = -1, member_count = -1;
    UI_GM_bndml_cam_data_items(r.index, items, &count, members, &member_count);
    EXPECT_EQ(ids_of(items, count), r.items);
    EXPECT_EQ(ids_of(members, member_count), r.members);
    EXPECT_EQ(UI_GM_bndml_list_type(r.index), r.list_type);
  }
}

constexpr tag_t kTopFace = 7001;

// The source geometry is shared by the dialog runs of a test, so a test can compare it before and
// after. The constructor body can already edit it, because member initialisers run first.
class GmBndmlCamData : public host::testing::HostTest {
 protected:
  GmBndmlCamData() {
    // The block's second member: contact, its own feed and both post sets;
    // the third: tanto without data of its own beyond stock.
    RING_header_s* block = BND_boundary_of_node(geometry->first);
    RING_node_s* second = host::testing::boundary_member_at(block, 1);
    APP_BND_MEMBER* data = BND_classic_member_app_data(second);
    // The value 2 matters here: position 1 counts as the default and is left out of the copy, so
    // it could not show that the member's data came across.
    data->tool_position = 2;
    data->use_cut_feed = 1;
    data->cut_feed = {7.5, 2};
    data->start_post_set = 41;
    data->use_start_post = 1;
    data->end_post_set = 42;
    // The end post set is given with its flag off, so that the copy has to carry a set number that
    // is not in use.
    data->use_end_post = 0;
    BNDPutBoundaryAppStock(block, 1, 0.5);
    BND_classic_header(block)->face = kTopFace;
  }
  // The pool is held by a raw pointer and needs this explicit deletion, while the geometry is
  // released by its own smart pointer afterwards.
  ~GmBndmlCamData() override { CMEM_private_delete_pool(pool); }

  // Positions count from 0, and a position past the end gives null. The list itself must not be
  // null, because its first node is read at once.
  static const BND_boundary_s* nth(const RING_header_s* list, int n) {
    const RING_node_s* node = list->first;
    for (int i = 0; i < n && node; ++i) node = node->next;
    return node ? GM_ask_item_boundary(node) : nullptr;
  }
  // The script has to be queued on ui before this call, since the dialog runs to its answer inside
  // it.
  int run(PARAM* operation, int index) {
    return UI_GM_bndml_edit_cam_data_dialog(operation, geometry.get(), index, 31, "Part Boundary");
  }
  // The call record is common to all operations, so it is filtered by tag. The order is kept, and
  // each entry becomes text such as "path status 2".
  std::vector<std::string> calls_of(const PARAM& operation) const {
    std::vector<std::string> out;
    for (const auto& call : host::cam::operation_calls())
      if (call.tag == operation.GetTag()) out.push_back(call.what + " " + std::to_string(call.code));
    return out;
  }

  host::testing::PartGeometryPtr geometry = host::testing::make_sample_part_geometry();
  CMEM_pool_s* pool = CMEM_private_create_pool("bndml copy", 1024);
  // The two operations differ by class: the planar one gets a geometry update after the dialog,
  // the wire one does not.
  PARAM planar{"PLANAR", CAM_CLASS_PMOP_PM};
  PARAM wire{"WIRE", CAM_CLASS_WEDM_EXT};
};

TEST_F(GmBndmlCamData, TheCopyCarriesGeometryAndData) {
  RING_header_s* list = UI_GM_copy_bndml_list(pool, geometry.get(), 3003);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->list_type, GM_LIST_PART);
  ASSERT_EQ(RING_count(list), 3);
  const BND_boundary_s* block = nth(list, 0);
  const BND_boundary_s* island = nth(list, 1);
  const BND_boundary_s* open = nth(list, 2);
  ASSERT_TRUE(block && island && open);
  EXPECT_EQ(BND_ask_count_members(block), 4);
  EXPECT_EQ(BND_ask_count_members(open), 3);
  EXPECT_EQ(block->type, 0);
  EXPECT_EQ(open->type, 1);
  EXPECT_EQ(block->plane_type, 1);
  EXPECT_EQ(island->plane_type, 0);
  EXPECT_EQ(open->plane.origin[2], 30.0);
  // The face tag set by the fixture comes across together with the from_face mark; the island
  // arrives with the mark off.
  EXPECT_TRUE(block->from_face);
  EXPECT_EQ(block->face, kTopFace);
  EXPECT_FALSE(island->from_face);
  // The index given to the copy, 3003, can be read back from each copied boundary's display code;
  // the block stands for them here.
  EXPECT_EQ(BND_ask_item_display_code(block), 3003);
  // Member end points computed from the entities; the open boundary's
  // trimmed line runs from 10 to 90, its extension keeps its kind.
  const RING_node_s* trimmed = open->members->first->next;
  const auto* m = static_cast<const BND_member_s*>(trimmed->app_data);
  EXPECT_DOUBLE_EQ(m->start[0], 10.0);
  EXPECT_DOUBLE_EQ(m->end[0], 90.0);
  EXPECT_DOUBLE_EQ(m->start[1], -10.0);
  EXPECT_TRUE(BND_ITEM_is_extended(open->members->first));
  EXPECT_FALSE(BND_ITEM_is_extended(trimmed));
  // Boundary data: stock and feed only when on.
  double stock = 0, rate = 0;
  int unit = 0;
  EXPECT_TRUE(GM_APP_ask_stock_on_list(block->members, &stock));
  EXPECT_EQ(stock, 0.5);
  // The boundary's own feed, 12.5 in unit 1, stays apart from the 7.5 in unit 2 that the fixture
  // gives the second member.
  EXPECT_TRUE(GM_APP_ask_cut_feedrate_on_list(block->members, &rate, &unit));
  EXPECT_EQ(rate, 12.5);
  EXPECT_EQ(unit, 1);
  EXPECT_FALSE(GM_APP_ask_stock_on_list(island->members, &stock));
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_list(island->members, &rate, &unit));
}

TEST_F(GmBndmlCamData, MemberDataToolPositionOneIsNotCopied) {
  RING_header_s* list = UI_GM_copy_bndml_list(pool, geometry.get(), 3003);
  const BND_boundary_s* block = nth(list, 0);
  ASSERT_NE(block, nullptr);
  RING_node_s* first = block->members->first;
  RING_node_s* second = first->next;
  int position = -1, on = -1;
  std::uint32_t set = 0;
  double stock = 0, rate = 0;
  int unit = 0;
  EXPECT_FALSE(GM_APP_ask_tool_position_on_item(block->members, first, &position)) << "tool position 1 is the default";
  EXPECT_TRUE(GM_APP_ask_tool_position_on_item(block->members, second, &position));
  EXPECT_EQ(position, 2);
  // The first member's 0.25 must not be mixed up with the boundary stock of 0.5, which is read by
  // the list query instead.
  EXPECT_TRUE(GM_APP_ask_stock_on_item(block->members, first, &stock));
  EXPECT_EQ(stock, 0.25);
  EXPECT_FALSE(GM_APP_ask_cut_feedrate_on_item(block->members, first, &rate, &unit));
  EXPECT_TRUE(GM_APP_ask_cut_feedrate_on_item(block->members, second, &rate, &unit));
  EXPECT_EQ(rate, 7.5);
  EXPECT_EQ(unit, 2);
  EXPECT_TRUE(GM_APP_ask_start_post_on_item(block->members, second, &on, &set));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(set, 41u);
  // The answer tells that post data is present, not that it is switched on: it is true although
  // the flag is 0. Before this call the variable still holds 1 from the start post, so reading 0
  // shows that it was written.
  EXPECT_TRUE(GM_APP_ask_end_post_on_item(block->members, second, &on, &set));
  EXPECT_EQ(on, 0) << "the flag is copied as it is";
  EXPECT_EQ(set, 42u);
  EXPECT_FALSE(GM_APP_ask_start_post_on_item(block->members, first, &on, &set));
}

TEST_F(GmBndmlCamData, InvalidSourceBoundariesAreSkipped) {
  host::testing::PartGeometryPtr sized = host::testing::make_sized_part_geometry(5, 3, 2);
  RING_header_s* list = UI_GM_copy_bndml_list(pool, sized.get(), 3005);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->list_type, GM_LIST_CHECK);
  EXPECT_EQ(RING_count(list), 2);
  // An empty boundary is no valid one either.
  RING_header_s* empty = BND_classic_create(BND_classic_header_s{});
  BNDInsertBoundaryToPartGeom(sized.get(), nullptr, empty);
  EXPECT_EQ(RING_count(UI_GM_copy_bndml_list(pool, sized.get(), 9999)), 2);
  // A missing pool gives no list at all, whereas a missing geometry merely gives a count of zero.
  EXPECT_EQ(UI_GM_copy_bndml_list(nullptr, sized.get(), 3003), nullptr);
  EXPECT_EQ(RING_count(UI_GM_copy_bndml_list(pool, nullptr, 3003)), 0);
}

// The button rows and labelled entries the run showed.
std::vector<std::string> button_rows(const host::DialogRecord& dialog) {
  std::vector<std::string> rows;
  // The entries are those recorded when the dialog was shown. A button box is one entry whose
  // value joins its buttons, as in "<Edit> <Information>".
  for (const auto& entry : dialog.at_show)
    if (entry.kind == MT_KIND_BUTTON_BOX) rows.push_back(entry.value);
  return rows;
}

TEST_F(GmBndmlCamData, CheckGeometryShowsStockInformationAndCurrentGeometryOnly) {
  // Each cancel answers one run, so the two runs leave two dialog records in the order they were
  // made: check geometry first, part geometry second.
  ui.cancel();
  EXPECT_EQ(run(&wire, 3005), UI_GM_ANSWER_CANCEL);
  ui.cancel();
  EXPECT_EQ(run(&wire, 3003), UI_GM_ANSWER_CANCEL);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  const auto& check = ui.dialogs()[0];
  EXPECT_NE(check.shown("Stock"), nullptr);
  EXPECT_NE(check.shown("Current Geometry"), nullptr);
  EXPECT_EQ(check.shown("Cut Feed Rate"), nullptr);
  EXPECT_EQ(button_rows(check), (std::vector<std::string>{"<Information>", "<Previous> <Next>"}));
  // The part geometry: boundary stock, cut feed, Edit/Information.
  const auto& part = ui.dialogs()[1];
  EXPECT_NE(part.shown("Stock"), nullptr);
  EXPECT_NE(part.shown("Cut Feed Rate"), nullptr);
  EXPECT_EQ(button_rows(part), (std::vector<std::string>{"<Edit> <Information>", "<Previous> <Next>"}));
}

TEST_F(GmBndmlCamData, AnEditedStockReachesTheOperationNotTheSource) {
  RING_header_s* island = BND_boundary_of_node(geometry->first->next);
  // The dialog starts on the block, so Next has to come first for the stock to land on the island.
  // That is why the edit is expected in entry 1 of the saved data and not in entry 0.
  ui.press("Next").set("Stock", "on").set("@2", "0.75").ok();
  EXPECT_EQ(run(&planar, 3003), UI_GM_ANSWER_OK);
  const auto* saved = host::cam::saved_inherited_machine_data(&planar, 3003);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->size(), 3u);
  EXPECT_EQ((*saved)[1].boundary.stock_on, 1);
  EXPECT_EQ((*saved)[1].boundary.stock, 0.75);
  EXPECT_EQ((*saved)[0].boundary.stock, 0.5) << "the block keeps its own";
  EXPECT_EQ(BND_classic_app_data(island)->use_stock, 0);
  EXPECT_EQ(BND_classic_app_data(island)->stock, 0.0);
}

TEST_F(GmBndmlCamData, TheCopiedBoundariesGoWithTheList) {
  RING_header_s* list = UI_GM_copy_bndml_list(pool, geometry.get(), 3003);
  const BND_boundary_s* block = nth(list, 0);
  // The tag is taken before the deletion because the block pointer cannot be used afterwards; the
  // tag can still be looked up and must then give null.
  const std::uint32_t tag = GM_ask_boundary_tag(block);
  ASSERT_NE(tag, 0u);
  EXPECT_EQ(GM_ask_boundary(tag), block);
  GM_delete_list_boundaries(list);
  EXPECT_EQ(GM_ask_boundary(tag), nullptr);
  // The list's nodes outlive their boundaries: the first node can still be asked and answers null.
  EXPECT_EQ(GM_ask_item_boundary(list->first), nullptr);
}

TEST_F(GmBndmlCamData, CancelStoresNothingButThePlanarUpdateStillRuns) {
  ui.cancel();
  EXPECT_EQ(run(&planar, 3003), UI_GM_ANSWER_CANCEL);
  EXPECT_EQ(calls_of(planar), (std::vector<std::string>{"geometry update 3003"}));
  EXPECT_EQ(host::cam::saved_inherited_machine_data(&planar, 3003), nullptr);
  // Not a planar-milling operation: nothing at all.
  ui.cancel();
  EXPECT_EQ(run(&wire, 3004), UI_GM_ANSWER_CANCEL);
  EXPECT_TRUE(calls_of(wire).empty());
  // Without an operation the run is the same and nothing is called.
  const std::size_t before = host::cam::operation_calls().size();
  ui.ok();
  EXPECT_EQ(run(nullptr, 3003), UI_GM_ANSWER_OK);
  EXPECT_EQ(host::cam::operation_calls().size(), before);
}

TEST_F(GmBndmlCamData, OkStoresTheEditedDataAndMarksTheOperationChanged) {
  RING_header_s* block = BND_boundary_of_node(geometry->first);
  const double source_stock = BND_classic_app_data(block)->stock;
  const int source_members = RING_count(block);
  ui.ok();
  EXPECT_EQ(run(&planar, 3003), UI_GM_ANSWER_OK);
  // The order counts: the data is saved first, then the path status is set, and the geometry
  // update comes last, as it also does after a cancel.
  EXPECT_EQ(calls_of(planar), (std::vector<std::string>{"save inherited machine data 3003", "path status 2",
                                                        "geometry update 3003"}));
  const auto* saved = host::cam::saved_inherited_machine_data(&planar, 3003);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->size(), 3u);
  EXPECT_EQ((*saved)[0].boundary.stock_on, 1);
  EXPECT_EQ((*saved)[0].boundary.stock, 0.5);
  EXPECT_EQ((*saved)[0].boundary.feed_rate, 12.5);
  // The size is asserted before member 1 is read. That member is the one the fixture gave tool
  // position 2 and start set 41.
  ASSERT_EQ((*saved)[0].members.size(), 4u);
  EXPECT_EQ((*saved)[0].members[1].tool_position, 2);
  EXPECT_EQ((*saved)[0].members[1].start_set, 41u);
  EXPECT_EQ((*saved)[1].boundary.stock_on, 0);
  // The source list is never changed.
  EXPECT_EQ(BND_classic_app_data(block)->stock, source_stock);
  EXPECT_EQ(RING_count(block), source_members);
  EXPECT_EQ(RING_count(geometry.get()), 3);
  // Boundaries not inherited: the core keeps nothing, the call is made.
  host::cam::set_boundaries_inherited(&wire, 3004, false);
  ui.ok();
  EXPECT_EQ(run(&wire, 3004), UI_GM_ANSWER_OK);
  EXPECT_EQ(calls_of(wire), (std::vector<std::string>{"save inherited machine data 3004", "path status 2"}));
  EXPECT_EQ(host::cam::saved_inherited_machine_data(&wire, 3004), nullptr);
}

}  // namespace gm_bndml_cam_data_tests
