// The four-axis filter of the boundary-list dialog through the scripted
// toolkit: a Top Face pick on the sample block's pocket, Side Faces of a
// prism, Wire Frame Geometry, the warnings and error lines, and what
// reaches the list and the operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_gm_4axis.hpp"
#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"
#include "sample_prism.hpp"
#include "sample_setup.hpp"

namespace gm_4axis_tests {

using host::testing::item_ids;

// Runs the boundary-list dialog against scripted input. A test queues picks, settings and button
// presses on ui, calls select(), which plays them through the dialog, and then reads the outcome
// from list, op, the message log and the highlighting. list, op and defaults belong to the
// fixture, so a second select() in one test starts from what the first one left. The script has to
// be queued before select(), since the call returns once the dialog has ended.
class GmFourAxis : public host::testing::HostTest {
 protected:
  GmFourAxis() : part(host::testing::make_sample_part()) {
    UI_GM_init_default_data(UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, GM_LIST_TYPE_6, &defaults);
    // Assigned after the init call so that they override what it filled in. Tests start in the
    // Side Faces selection unless they change filter_mode or script a Filter Type.
    defaults.axis_type = 1;
    defaults.filter_mode = UI_GM_MODE_4AXIS_SIDES;
  }
  // list was created from pool and is not released separately, so it must not be read once the
  // pool is gone.
  ~GmFourAxis() override { CMEM_private_delete_pool(pool); }

  // kinds are the item ids the dialog is given. Tests that press Remove Last pass 10 as well, and
  // the one that sets Axis Type passes 0. The item vector is a local that lives until the dialog
  // returns.
  int select(std::initializer_list<int> kinds = {29, 28, 5, 3}) {
    auto items = item_ids(kinds);
    return UI_GM_select_dialog(items.data(), static_cast<int>(items.size()), UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE,
                               list, 5, nullptr, nullptr, nullptr, "Boundaries", &defaults, &op);
  }
  // Filters the whole log of the test, not just the last dialog, so a test with several select()
  // calls sees the earlier messages too.
  std::vector<std::vector<std::string>> messages(const std::string& title) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& m : ui.messages())
      if (m.title == title) out.push_back(m.lines);
    return out;
  }
  // Walks position steps from the head, so 0 is the first entry. The item type is checked before
  // the cast because another kind of item, such as the plain boundary made from wireframe, does
  // not carry this record.
  const GM_four_axis_pair_s* pair(int position) const {
    RING_node_s* n = list->first;
    for (int i = 0; n && i < position; ++i) n = n->next;
    const GM_item_s* item = GM_ask_item(n);
    if (!item || item->type != GM_ITEM_FOUR_AXIS_PAIR) return nullptr;
    return static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record);
  }
  // Keeps the ring order, so comparing the result checks the sequence of the members and not just
  // which ones are there.
  static std::vector<tag_t> entities(const BND_boundary_s* b) {
    std::vector<tag_t> out;
    for (const RING_node_s* m = b->members->first; m; m = m->next) out.push_back(BND_ITEM_ask_entity(m));
    return out;
  }

  host::testing::SamplePart part;
  UI_GM_default_data_s defaults{};
  CMEM_pool_s* pool = CMEM_private_create_pool("four-axis", 1024);
  // Initialised from pool, so it must stay declared after it: members are initialised in
  // declaration order.
  RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
  ZQS::PARAM op{"WEDM", CAM_CLASS_WEDM_EXT};
};

TEST(GmFourAxisTable, ErrorLinesByCode) {
  const char* lines[] = {"Failed in boundary creation",
                         "A face cannot have more than 2 adjacent faces",
                         "Not all faces are adjacently connected",
                         "Side line is not straight",
                         "Upper and lower boundaries do not have same number of members",
                         "Missing side lines",
                         "Missing top edges",
                         "Not all faces are from same body, try to use 4 axis wireframe"};
  // The codes start at one, the array at zero: 997501 gives lines[0] and 997508 gives lines[7].
  for (int n = 1; n <= 8; ++n) EXPECT_STREQ(UI_GM_4axis_error_text(997500 + n), lines[n - 1]) << n;
  // The codes just below and just above the range, 997500 and 997509, get the general line, as do
  // the unrelated 0 and 950002.
  for (int code : {997500, 997509, 0, 950002}) EXPECT_STREQ(UI_GM_4axis_error_text(code), "Failed to create boundary");
}

TEST_F(GmFourAxis, ATopFacePickBuildsThePairOfThePocketWalls) {
  // Needed before the pick: without shaped walls the same pick finds no adjacent faces, as a later
  // test shows.
  host::testing::shape_pocket_walls(part);
  const auto& rim = part.pocket_edges;
  ui.set("Filter Type", "Top Face").pick("TOP", 50, 24, 30).ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  const GM_four_axis_pair_s* p = pair(0);
  ASSERT_NE(p, nullptr);
  // The pick point decides the starting member, so a different point on the same face could rotate
  // this sequence.
  EXPECT_EQ(entities(p->boundaries[0]), (std::vector<tag_t>{rim[0], rim[1], rim[2], rim[3]}))
      << "from the wall nearest the pick on, round the pocket";
  EXPECT_EQ(BND_ask_count_members(p->boundaries[1]), 4);
  EXPECT_EQ(p->boundaries[0]->type, 0);
  // The first boundary lies at the height of the picked face, z = 30, and the second at z = 20, so
  // index 0 is the upper one.
  EXPECT_EQ(p->boundaries[0]->plane.origin[2], 30.0);
  EXPECT_EQ(p->boundaries[1]->plane.origin[2], 20.0);
  EXPECT_EQ(BND_ask_item_display_code(p->boundaries[0]), 962);
  EXPECT_EQ(WEOP__ask_axis_type(&op), 4) << "set before creating";
  // The operation's value is one higher than the one in the defaults. The wireframe test checks
  // the same shift on the boundary itself.
  EXPECT_EQ(WEOP__ask_material_side(&op), defaults.material_side + 1);
  EXPECT_EQ(UI_GM_4axis_cursor_position()[1], 24.0) << "the Top Face's own pick point";
  EXPECT_TRUE(messages("Error").empty());
  const auto& prompts = UI_prompt_log();
  // Searches the whole log, because other prompts may follow the one for the face.
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Select a face"), prompts.end());
}

TEST_F(GmFourAxis, ATopFaceAlreadyUsedWarnsAndAddsNothing) {
  host::testing::shape_pocket_walls(part);
  // Puts the top face on the list as an ordinary face boundary, so the pick below meets a face
  // that is already used.
  GM_add_face_bnd_to_list(list, nullptr, part.top, 0, 0, 0, 1, nullptr, nullptr);
  // Counted rather than assumed, so the check does not depend on how many entries one face adds.
  const int before = RING_count(list);
  // A face boundary current: Top Face can only be where the run starts.
  defaults.filter_mode = UI_GM_MODE_4AXIS_TOP;
  ui.pick("TOP", 50, 24, 30).ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), before);
  // Comparing the complete list also proves that the warning is shown just once.
  EXPECT_EQ(messages("Boundary Warning"),
            (std::vector<std::vector<std::string>>{{"The selected face has already been added to the geometry."}}));
}

TEST_F(GmFourAxis, ANearestLoopWithoutAdjacentFacesEmptiesTheSelection) {
  // The pocket walls have no loops: nothing meets the top face along its rim.
  ui.set("Filter Type", "Top Face").pick("TOP", 50, 24, 30).ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  // The reason is read from the error state here, not from a message box.
  EXPECT_EQ(host::cam::error_state_text(), "there are no adjacent faces");
  EXPECT_FALSE(host::geom::is_highlighted(part.top));
}

TEST_F(GmFourAxis, SideFacesMakeAnOpenPairAndNoneMakeNothing) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // Side Faces started by Class Selection (cancelled), completed with none: nothing is made or left over.
  ui.press("Class Selection").cancel().ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  EXPECT_EQ(host::cam::face_boundaries_alive(), 0);
  // Three neighbours picked out of order, created on OK.
  ui.pick("PR_SIDE_3").pick("PR_SIDE_2").pick("PR_SIDE_4").ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  const GM_four_axis_pair_s* p = pair(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(entities(p->boundaries[0]), (std::vector<tag_t>{prism.top_edges[1], prism.top_edges[2], prism.top_edges[3]}));
  // Three of six sides do not close the loop, so the type is 1, where the full pocket rim gave 0.
  EXPECT_EQ(p->boundaries[0]->type, 1);
  EXPECT_EQ(WEOP__ask_axis_type(&op), 4);
}

TEST_F(GmFourAxis, EachFailureShowsItsLineAndAddsNoPair) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  const host::testing::SamplePrism other = host::testing::make_sample_prism(4, {300, 0, 0}, 5, 0, 10, "OT");
  host::testing::make_faulty_faces(prism);
  const auto& cases = host::testing::face_boundary_failures();
  // An assertion rather than an expectation, since a shorter table would let the loop pass without
  // covering the eight error lines.
  ASSERT_EQ(cases.size(), 8u) << "each of the eight failures of a face boundary";
  std::size_t shown = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const std::string& face : c.picks) ui.pick(face);
    ui.ok();
    EXPECT_EQ(select(), UI_GM_ANSWER_OK);
    // The same list serves all the cases, so a pair left by one failure would also show up in
    // those after it.
    EXPECT_EQ(RING_count(list), 0) << "a pair that was not created stays out of the list";
    const auto errors = messages("Error");
    // The log keeps growing through the loop, so each case has to add exactly one entry to the
    // count taken after the case before.
    ASSERT_EQ(errors.size(), shown + 1);
    EXPECT_EQ(errors.back(), (std::vector<std::string>{c.line}));
    shown = errors.size();
    for (const std::string& face : c.picks)
      EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name(face))) << face << " unhighlighted";
    // Checked inside the loop so that a face boundary left behind is reported for the case that
    // caused it.
    EXPECT_EQ(host::cam::face_boundaries_alive(), 0);
  }
}

TEST_F(GmFourAxis, AnAbortedCreationShowsAbort) {
  host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // The callback runs after the two picks and before OK, so the abort request is already waiting
  // when OK starts the creation.
  ui.pick("PR_SIDE_1").pick("PR_SIDE_2").run("abort", [] { host::request_user_abort_at_poll(1); }).ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  EXPECT_EQ(messages("Abort"), (std::vector<std::vector<std::string>>{{"Abort boundary creation!"}}));
  // An abort has its own title and must not be reported a second time as a failure.
  EXPECT_TRUE(messages("Error").empty());
  EXPECT_FALSE(host::geom::is_highlighted(host::geom::find_by_name("PR_SIDE_1")));
}

TEST_F(GmFourAxis, SwitchingToWireframeDiscardsFacesAndOpenWireIsMadeOpen) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // The two faces are still selected when the filter changes, so this is the moment at which they
  // must be dropped.
  ui.pick("PR_SIDE_1").pick("PR_SIDE_2").set("Filter Type", "Wire Frame Geometry");
  ui.pick("RIM_EDGE_1").pick("RIM_EDGE_2").ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_FALSE(host::geom::is_highlighted(prism.sides[0]));
  ASSERT_EQ(RING_count(list), 1) << "the faces were dropped; the wireframe made one boundary";
  const GM_item_s* item = GM_ask_item(list->first);
  // Wireframe gives a plain boundary item and not a pair, so pair(0) would return nullptr here.
  EXPECT_EQ(item->type, GM_ITEM_BOUNDARY);
  const BND_boundary_s* b = GM_ask_item_boundary(list->first);
  EXPECT_EQ(b->type, 1) << "not closed: made open";
  EXPECT_EQ(b->material_side, defaults.material_side + 1);
  EXPECT_EQ(WEOP__ask_axis_type(&op), 3);
  EXPECT_EQ(host::cam::face_boundaries_alive(), 0);
}

TEST_F(GmFourAxis, UnchangedOkAndEndOfInput) {
  ui.ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  // With nothing created the operation holds 2. Creating from faces gives 4 and from wireframe
  // gives 3.
  EXPECT_EQ(WEOP__ask_axis_type(&op), 2);
  ui.pick("PAD").endOfInput();
  EXPECT_EQ(select(), UI_GM_ANSWER_CANCEL);
  // The count covers both select() calls, one dialog for each.
  EXPECT_EQ(ui.dialogs().size(), 2u) << "shown once more, then cancelled once";
  EXPECT_EQ(host::cam::face_boundaries_alive(), 0) << "the face under construction went with Cancel";
}

TEST_F(GmFourAxis, FilterTypeFollowsTheCurrentItem) {
  host::testing::shape_pocket_walls(part);
  // Both start out opposite to the expected values, so the test fails if the callback does not
  // run.
  bool top = false, wire = true;
  // Sensitivity belongs to the open dialog, so it is read from inside the script and kept in
  // captured variables until select() has returned.
  ui.set("Filter Type", "Top Face").pick("TOP", 50, 24, 30).run("options", [&] {
    MT_dialog_s* dialog = host::open_dialogs().back();
    const int index = host::resolve_selector(*dialog, "Filter Type");
    top = MT_ask_option_sensitivity(dialog, index, 0);
    wire = MT_ask_option_sensitivity(dialog, index, 2);
  });
  ui.ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  EXPECT_TRUE(top) << "a four-axis pair is current";
  EXPECT_FALSE(wire);
}

}  // namespace gm_4axis_tests

namespace gm_4axis_tests {

TEST_F(GmFourAxis, RemoveLastTakesTheLastSideFaceOrThePairWithItsFaces) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // Two picks less one leave PR_SIDE_2, which is index 1 in both sides and top_edges.
  ui.pick("PR_SIDE_2").pick("PR_SIDE_3").press("Remove Last").ok();
  EXPECT_EQ(select({29, 28, 5, 3, 10}), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  EXPECT_EQ(entities(pair(0)->boundaries[0]), (std::vector<tag_t>{prism.top_edges[1]}));
  EXPECT_FALSE(host::geom::is_highlighted(prism.sides[2]));
  EXPECT_EQ(pair(0)->faces, (std::vector<tag_t>{prism.sides[1]}));

  // A pair made in this run goes with Remove Last, its faces deselected.
  host::testing::shape_pocket_walls(part);
  // Runs on the same list, which already holds the pair from the first half. The new pair exists
  // as soon as the face is picked, so Remove Last has it to take.
  ui.set("Filter Type", "Top Face").pick("TOP", 50, 24, 30).press("Remove Last").ok();
  EXPECT_EQ(select({29, 28, 5, 3, 10}), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 1) << "the earlier pair stays";
  for (tag_t wall : part.pocket_walls) EXPECT_FALSE(host::geom::is_highlighted(wall));
}

}  // namespace gm_4axis_tests

namespace gm_4axis_tests {

TEST_F(GmFourAxis, SwitchingToFourAxisHandsTheSelectionToSideFaces) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  defaults.axis_type = 0;
  // Starts in plain face selection, so the four-axis handling can come only from the Axis Type set
  // in the script.
  defaults.filter_mode = UI_GM_MODE_FACE;
  ui.set("Axis Type", "4-Axis").pick("PR_SIDE_1").pick("PR_SIDE_2").ok();
  EXPECT_EQ(select({29, 0, 28, 5, 3}), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  ASSERT_NE(pair(0), nullptr) << "the picks went to the four-axis selection, not to face boundaries";
  EXPECT_EQ(pair(0)->faces, (std::vector<tag_t>{prism.sides[0], prism.sides[1]}));
  EXPECT_EQ(UI_prompt_log().back(), "Select a side face");
}

TEST_F(GmFourAxis, ClassSelectionAppendsTheSelectedSideFaces) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // The first ok() closes Class Selection with its two faces, and the second closes the main
  // dialog and creates the pair.
  ui.press("Class Selection").pick("PR_SIDE_4").pick("PR_SIDE_5").ok().ok();
  EXPECT_EQ(select(), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  // Looks at the lower boundary: sides 4 and 5 give bottom edges 3 and 4, which shows that both
  // halves of the pair follow the same faces.
  EXPECT_EQ(entities(pair(0)->boundaries[1]), (std::vector<tag_t>{prism.bottom_edges[3], prism.bottom_edges[4]}));
}

}  // namespace gm_4axis_tests
