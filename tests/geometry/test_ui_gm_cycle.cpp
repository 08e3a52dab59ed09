// Walking and editing the boundary list through the scripted toolkit:
// "Current Geometry" (Previous/Next and picks), Remove/Append, Edit Member
// with "Current Member", Information and the wire-EDM member dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"

namespace gm_cycle_tests {

using host::testing::item_ids;

// The callback is a plain function without a context of its own, so its answer and the index it
// receives pass through these globals. An index of -1 means it has not been called yet.
bool g_emptied_answer = true;
int g_emptied_index = -1;
bool emptied(ZQS::PARAM*, int index) {
  g_emptied_index = index;
  return g_emptied_answer;
}

// The boundary list and the dialog context live in separate pools. The context outlasts each run,
// so gm->current can be read both from script callbacks and after the dialog has ended.
class GmCycle : public host::testing::HostTest {
 protected:
  GmCycle() : part(host::testing::make_sample_part()) {}
  // The context is deleted before the list's pool, so it is never left pointing at nodes that are
  // already gone.
  ~GmCycle() override {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }

  // The pad's outline and its two holes.
  void add_pad() { GM_add_face_bnd_to_list(list, list->last, part.pad, 0, 0, 0, 1, nullptr, nullptr); }
  // Positions count from 0 and one past the end gives null. They shift when an item is removed, so
  // a node needed later must be fetched before the removal.
  RING_node_s* item(int position) {
    RING_node_s* n = list->first;
    for (int k = 0; k < position && n; ++k) n = n->next;
    return n;
  }
  BND_boundary_s* boundary(int position) { return GM_ask_item_boundary(item(position)); }

  int edit(std::initializer_list<int> kinds, int flags = UI_GM_FILTER_FACE, ZQS::PARAM* owner = nullptr,
           std::initializer_list<int> member_kinds = {}) {
    // The ids are kept in fields, not temporaries, because the dialog receives bare pointers with
    // counts; the arrays must stay in place for the whole run. An empty member list is passed with
    // count 0.
    items = item_ids(kinds);
    members = item_ids(member_kinds);
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), members.data(),
                                     static_cast<int>(members.size()), nullptr, flags, list, 5, nullptr, nullptr,
                                     nullptr, owner, "Boundaries");
  }

  // A boundary through points (closed: with its closing side).
  BND_boundary_s* point_boundary(const std::vector<host::geom::Vec3>& corners, int type) {
    // Type 0 makes the boundary closed and type 1 open. The boundary belongs to no list, so the
    // test that creates it has to delete it.
    BND_boundary_s* b = BND_create(BND_plane_s{});
    b->type = type;
    for (const auto& c : corners) BND_add_point_item(b, host::geom::create_point(c));
    // The points become sides here. Four corners with type 0 give four members, the fourth leading
    // back to the first corner.
    BND_construct_from_points(b);
    return b;
  }

  host::testing::SamplePart part;
  // The declaration order matters from here on: each pool must exist before the list or context
  // that is created in it, and fields are initialised from top to bottom.
  CMEM_pool_s* pool = CMEM_private_create_pool("gm cycle", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  std::vector<CAM_item_id_s> items, members;
};

// ---- Current Geometry ------------------------------------------------------------------------------

TEST_F(GmCycle, StepsWrapBothWaysAndTheItemLeftKeepsTheDialogsSettings) {
  add_pad();
  ASSERT_EQ(RING_count(list), 3);
  RING_node_s* current_after_previous = nullptr;
  std::string side_after_next;
  // What is current has to be noted while the dialog runs, because the later steps move on. From
  // item 0 of three, Previous wraps to item 2; after the change of side, Next wraps back to item
  // 0.
  ui.press("Previous").run("wrapped to the last", [&] { current_after_previous = gm->current; });
  ui.set("Material Side", "Outside").press("Next");
  ui.run("wrapped to the first", [&] {
    MT_dialog_s* dialog = host::open_dialogs().back();
    // The entry holds the position of the choice, which is one below the stored side: choice 0
    // goes with material_side 1, and "Outside" is stored as 2.
    side_after_next = std::to_string(mtAskItemInt(dialog, host::resolve_selector(*dialog, "Material Side")));
  });
  ui.ok();
  EXPECT_EQ(edit({1, 3}), UI_GM_ANSWER_OK);
  EXPECT_EQ(current_after_previous, item(2));
  EXPECT_EQ(gm->current, item(0));
  EXPECT_EQ(boundary(2)->material_side, 2) << "stored on leaving";
  EXPECT_EQ(side_after_next, "0") << "the first boundary's own side loaded on arriving";
  EXPECT_EQ(boundary(0)->material_side, 1);
  EXPECT_EQ(boundary(1)->material_side, 1);
  const auto& shown = host::geometry_shown();
  // The search runs from the newest drawing backwards and looks for any item shown in the system
  // colour.
  const auto last_item = std::find_if(shown.rbegin(), shown.rend(), [](const host::GeometryShown& g) {
    return g.call == "GM_display_item" && g.colour == BND_ask_system_color();
  });
  EXPECT_NE(last_item, shown.rend()) << "the item reached is drawn in the system colour";
  const auto* geometry = ui.dialogs().back().shown("Current Geometry");
  ASSERT_NE(geometry, nullptr);
}

TEST_F(GmCycle, APickMakesTheNearestBoundaryCurrentNeverAFourAxisPair) {
  add_pad();
  // Near the second hole (x 25, y 55 on the pad): the hole boundary wins.
  RING_node_s* after_pick = nullptr;
  double hole[3] = {0, 0, 0};
  const BND_member_s* member = static_cast<const BND_member_s*>(boundary(2)->members->first->app_data);
  // The pick point is the start of one of the hole's own members, so it lies on that boundary up
  // to the rounding of the text.
  std::copy_n(member->start, 3, hole);
  ui.pick(std::to_string(hole[0]) + " " + std::to_string(hole[1]) + " " + std::to_string(hole[2])).run("picked", [&] { after_pick = gm->current; }).ok();
  edit({1, 3});
  EXPECT_EQ(after_pick, item(2));

  // A pair behind the only boundary: a pick on the pair's boundary stays on the boundary; Next reaches the pair.
  while (list->first) GM_delete_item(list, list->first);
  // With 1 as the fourth argument, where add_pad passes 0, the pad gives a single boundary, so the
  // pair added below becomes the second item.
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);
  BND_boundary_s* upper = point_boundary({{200, 200, 0}, {210, 200, 0}, {210, 210, 0}}, 0);
  BND_boundary_s* lower = point_boundary({{200, 200, -5}, {210, 200, -5}, {210, 210, -5}}, 0);
  // The pair is a local variable and the ring only points to it, so it has to stay alive until the
  // dialog run is over.
  GM_four_axis_pair_s pair{{upper, lower}, {}};
  RING_header_s* pair_ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  pair_ring->record = &pair;
  // The pair item is made by adding a body item and then changing it: its type and sub-ring are
  // replaced and its entity is cleared, so that it no longer refers to the body.
  RING_node_s* pair_item = GM_add_body_to_list(list, list->last, part.body);
  GM_ask_item(pair_item)->type = GM_ITEM_FOUR_AXIS_PAIR;
  GM_ask_item(pair_item)->sub_ring = pair_ring;
  GM_ask_item(pair_item)->entity = NULL_TAG;
  RING_node_s* after_pair_pick = nullptr;
  // The point lies 1 away from the upper boundary's side from x 200 to 210 at y 200. Even so close
  // to the pair, the pick stays on the first item, and only Next moves to the pair.
  ui.pick("205 201 0").run("picked at the pair", [&] { after_pair_pick = gm->current; }).press("Next").ok();
  edit({1, 3});
  EXPECT_EQ(after_pair_pick, list->first);
  EXPECT_EQ(gm->current, pair_item) << "the arrows reach the pair";
  // The test created both boundaries itself, so it deletes them, and only after the run that could
  // reach them through the pair.
  BND_delete(upper);
  BND_delete(lower);
}

// The boundary cut feed rate switched on at 0 holds the current item:
// neither the arrows nor a pick move on, and each refusal says why.
TEST_F(GmCycle, ABoundaryCutFeedSwitchedOnAtZeroStopsTheArrowsAndPicks) {
  add_pad();
  const BND_member_s* hole = static_cast<const BND_member_s*>(boundary(2)->members->first->app_data);
  const std::string at_hole =
      std::to_string(hole->start[0]) + " " + std::to_string(hole->start[1]) + " " + std::to_string(hole->start[2]);
  struct Case {
    const char* what;
    const char* rate;
    bool moves;
  };
  const Case cases[] = {{"at 0: held", "0", false}, {"at 5: the steps go on", "5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One node is noted after each of the three moves, so the vector shows where every single move
    // ended.
    std::vector<RING_node_s*> reached;
    auto note = [&] { reached.push_back(gm->current); };
    // The message record keeps growing over both cases, so only the messages from this position on
    // belong to the current one.
    const std::size_t messages = ui.messages().size();
    ui.set("Cut Feed Rate", "on").set("kind:2#1", c.rate);
    ui.press("Previous").run("after Previous", note).press("Next").run("after Next", note);
    ui.pick(at_hole).run("after the pick", note).cancel();
    edit({1, 3, 17});
    int refusals = 0;
    for (std::size_t k = messages; k < ui.messages().size(); ++k)
      if (ui.messages()[k].title == "Invalid Parameters" &&
          ui.messages()[k].lines == std::vector<std::string>{"Cut Feed Rate must be positive."})
        ++refusals;
    if (c.moves) {
      // Starting at item 0, Previous wraps to item 2, Next wraps back to item 0, and the pick on
      // the second hole goes to item 2 again.
      EXPECT_EQ(reached, (std::vector<RING_node_s*>{item(2), item(0), item(2)}));
      EXPECT_EQ(refusals, 0);
    } else {
      EXPECT_EQ(reached, (std::vector<RING_node_s*>{item(0), item(0), item(0)}));
      EXPECT_EQ(refusals, 3) << "one message for each refused move";
    }
  }
}

TEST_F(GmCycle, OneBoundaryCannotBeLeftAndAnUnchangedOkWritesNothing) {
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);
  // This is a copy by value, because the dialog works on the boundary in the list and a pointer
  // would show the same state before and after.
  const BND_boundary_s before = *boundary(0);
  ui.ok();
  EXPECT_EQ(edit({1, 3, 11}, UI_GM_FILTER_CURVE), UI_GM_ANSWER_OK);
  const auto* arrows = ui.dialogs().back().shown("Current Geometry");
  ASSERT_NE(arrows, nullptr);
  EXPECT_FALSE(arrows->sensitive) << "one item: nothing to step to";
  // In a ring of one item both neighbours are the item itself, so a step gives the same node and
  // not null.
  EXPECT_EQ(GM_ask_next_item(list, list->first), list->first);
  EXPECT_EQ(GM_ask_previous_item(list, list->first), list->first);
  const BND_boundary_s* after = boundary(0);
  EXPECT_EQ(after->material_side, before.material_side);
  EXPECT_EQ(after->type, before.type);
  EXPECT_EQ(after->plane_type, before.plane_type);
  EXPECT_FALSE(GM_APP_has_any_data(after->members)) << "no custom data written";

  // Cancel after a change: the current item is the caller's to restore; nothing was committed.
  ui.set("Material Side", "Outside").cancel();
  EXPECT_EQ(edit({1, 3, 11}, UI_GM_FILTER_CURVE), UI_GM_ANSWER_CANCEL);
  EXPECT_EQ(boundary(0)->material_side, 1);
}

// ---- members -------------------------------------------------------------------------------------------

// Stepping walks every boundary's member ring as a circle, an open one's
// too; only an open boundary built from points leaves its last member (the
// closing side it does not use) out. The neighbours a member's corners come
// from stop at an open boundary's ends.
TEST_F(GmCycle, MemberStepsWalkTheRingAsACircleAndNeverReachTheLastOfAnOpenPointBoundary) {
  BND_boundary_s* closed = point_boundary({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0);
  BND_boundary_s* open = point_boundary({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1);
  // Three lines joined end to end from x 0 to x 30 form an open boundary of curves. It has no
  // closing side, so its last member is a real one and can be reached.
  BND_boundary_s* curves = BND_create(BND_plane_s{});
  curves->type = 1;
  for (int k = 0; k < 3; ++k)
    BND_add_item(curves, host::geom::create_line({10.0 * k, 0, 0}, {10.0 * k + 10, 0, 0}), nullptr, nullptr, nullptr,
                 nullptr);
  ASSERT_EQ(BND_ask_count_members(closed), 4);
  // The cases use the last member but one as well as the first, and three members are enough to
  // keep these two apart.
  ASSERT_GE(BND_ask_count_members(open), 3);
  ASSERT_EQ(BND_ask_count_members(curves), 3);
  // Negative positions count from the end: -1 is the last member with no step taken, and -2 takes
  // one step back to the last but one.
  auto at = [](const BND_boundary_s* b, int k) {
    RING_node_s* n = k < 0 ? b->members->last : b->members->first;
    for (int step = 0; step < (k < 0 ? -k - 1 : k); ++step) n = k < 0 ? n->previous : n->next;
    return n;
  };
  struct Case {
    const char* what;
    const BND_boundary_s* b;
    RING_node_s* from;
    bool after;
    RING_node_s* expected;
  };
  // The open point boundary is the special case: its circle closes between the first member and
  // the last but one, in both directions. Without a current member the answer is the first one,
  // even when stepping backwards.
  const Case cases[] = {
      {"closed: after the last, the first", closed, at(closed, -1), true, at(closed, 0)},
      {"closed: before the first, the last", closed, at(closed, 0), false, at(closed, -1)},
      {"closed: an inner step", closed, at(closed, 1), true, at(closed, 2)},
      {"none current: the first", closed, nullptr, false, at(closed, 0)},
      {"open points: after the last but one, the first", open, at(open, -2), true, at(open, 0)},
      {"open points: before the first, the last but one", open, at(open, 0), false, at(open, -2)},
      {"open curves: after the last, the first", curves, at(curves, -1), true, at(curves, 0)},
      {"open curves: before the first, the last", curves, at(curves, 0), false, at(curves, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RING_node_s* got = c.after ? UI_GM_member_after(c.b, c.from) : UI_GM_member_before(c.b, c.from);
    EXPECT_EQ(got, c.expected);
  }
  // These two functions do not walk the circle: they give the neighbour from which a corner is
  // taken. Null means no neighbour, and that occurs only at the ends of an open boundary; a closed
  // one still wraps.
  EXPECT_EQ(UI_GM_previous_member(curves, at(curves, 0)), nullptr) << "an open boundary stops at its start";
  EXPECT_EQ(UI_GM_next_member(curves, at(curves, -1)), nullptr) << "and at its end";
  EXPECT_EQ(UI_GM_next_member(curves, at(curves, 0)), at(curves, 1));
  EXPECT_EQ(UI_GM_previous_member(closed, at(closed, 0)), at(closed, -1));
  EXPECT_EQ(UI_GM_next_member(closed, at(closed, -1)), at(closed, 0));
  BND_delete(closed);
  BND_delete(open);
  BND_delete(curves);
}

TEST_F(GmCycle, EditMemberStepsThroughMembersAndItsUnchangedOkWritesNothing) {
  add_pad();
  std::vector<std::string> prompts;
  ui.press("Edit");
  ui.run("the member dialog", [&] { prompts = UI_prompt_log(); });
  // The first OK closes the member dialog and the second one the boundary dialog beneath it. The
  // steps visit members 0, 1, 2 and 1 again.
  ui.press("Next").press("Next").press("Previous").ok().ok();
  EXPECT_EQ(edit({1, 16}, UI_GM_FILTER_FACE, nullptr, {14}), UI_GM_ANSWER_OK);
  ASSERT_GE(ui.dialogs().size(), 2u);
  const auto& member = ui.dialogs()[1];
  EXPECT_EQ(member.title, "Edit Member");
  ASSERT_NE(member.shown("Current Member"), nullptr);
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Edit member parameters"), prompts.end());
  // Highlighted: the first in the current colour, then each member reached in the system colour.
  const auto& drawn = host::cam::members_shown();
  // Four drawings are expected: one for the member current at the start and one for each of the
  // three steps.
  ASSERT_EQ(drawn.size(), 4u);
  const BND_boundary_s* outline = boundary(0);
  EXPECT_EQ(drawn[0].member, outline->members->first);
  EXPECT_EQ(drawn[1].member, outline->members->first->next);
  EXPECT_EQ(drawn[2].member, outline->members->first->next->next);
  EXPECT_EQ(drawn[3].member, outline->members->first->next);
  EXPECT_EQ(drawn[3].colour, BND_ask_system_color());
  // Stepping stores the member being left, so this also shows that leaving a member without
  // changes creates no data for it.
  for (RING_node_s* m = outline->members->first; m; m = m->next) EXPECT_FALSE(GM_APP_has_any_item_data(m));
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0) << "the list redisplay is taken back with the run";
}

// The loader is called directly, without a dialog. It fills working_data with the member's own
// values and its end corner, and working_corner with the corner at its start, which is kept on the
// member before it.
TEST_F(GmCycle, AMemberWithoutDataLoadsTheDefaultsAndTheStartCornerComesFromItsPredecessor) {
  add_pad();
  BND_boundary_s* b = boundary(0);
  RING_node_s* first = b->members->first;
  RING_node_s* second = first->next;
  // The default stock is off but has a value, so the toggle and the number can be checked
  // separately: a member without its own stock must take over both.
  gm->default_data_custom->stock_on = 0;
  gm->default_data_custom->stock = 0.25;
  gm->default_corner->stock_corner.type = 1;
  GM_APP_set_stock_to_item(b->members, second, 1.5);
  GM_APP_main_corner_data_s corner{};
  corner.type = 3;
  corner.control_on = 1;
  corner.value = 2.0;
  corner.at_next_segment = 1;
  // The corner is stored on the first member only. It serves twice: as that member's own end
  // corner, and as the start corner when the second member is loaded.
  GM_APP_set_stock_corner_data_to_item(b->members, first, &corner);

  UI_GM_load_member_data(gm, b, first);
  EXPECT_EQ(gm->working_data->stock_on, 0) << "no stock of its own: the default's toggle";
  EXPECT_EQ(gm->working_data->stock, 0.25);
  EXPECT_EQ(gm->working_data->stock_corner.type, 3) << "its own end corner";

  UI_GM_load_member_data(gm, b, second);
  EXPECT_EQ(gm->working_data->stock_on, 1) << "its own stock: the toggle on";
  EXPECT_EQ(gm->working_data->stock, 1.5);
  EXPECT_EQ(gm->working_corner->stock_corner.type, 3) << "the predecessor's end corner";
  EXPECT_EQ(gm->working_corner->stock_corner.value, 2.0);
  // The corner was stored with at_next_segment 1. For the second member that next segment is the
  // member itself, so the mark is turned round to 0 while type 3 and value 2.0 stay.
  EXPECT_EQ(gm->working_corner->stock_corner.at_next_segment, 0) << "seen from the other side";

  // The first member of an open boundary has no predecessor: the default record, unchanged.
  b->type = 1;
  UI_GM_load_member_data(gm, b, first);
  EXPECT_EQ(gm->working_corner->stock_corner.type, 1);
  // No turning round takes place here: without a predecessor the mark must equal the one in the
  // default record.
  EXPECT_EQ(gm->working_corner->stock_corner.at_next_segment, gm->default_corner->stock_corner.at_next_segment);
}

// ---- Remove, Append, Information ----------------------------------------------------------------------

TEST_F(GmCycle, RemovingAFaceLoopKeepsTheFacesOtherLoopsConsistent) {
  struct Case {
    const char* what;
    int removed;
    int loop_type;
    int ignore_islands, ignore_holes;
    bool others_keep_face;
  };
  // Removing an inner loop marks the peripheral to ignore loops of that type, and the rest stay
  // tied to the face. Removing the peripheral cuts the remaining loops off from the face.
  const Case cases[] = {
      {"an island", 1, BND_LOOP_ISLAND, 1, 0, true},
      {"a hole", 1, BND_LOOP_HOLE, 0, 1, true},
      {"the peripheral", 0, BND_LOOP_PERIPHERAL, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (list->first) GM_delete_item(list, list->first);
    add_pad();
    // The loop type is set by hand, so that the same pad can serve for the island case as well as
    // for the hole.
    boundary(c.removed)->face_loop_type = c.loop_type;
    // Both pointers are taken before the removal, since the positions shift by one afterwards.
    // Position 2 is never the one removed, so other stays valid in every case.
    BND_boundary_s* peripheral = boundary(0);
    BND_boundary_s* other = boundary(2);
    UI_GM_delete_list_item(list, item(c.removed));
    EXPECT_EQ(RING_count(list), 2);
    // In the last case the peripheral itself has been deleted, so its fields must not be read.
    if (c.removed != 0) {
      EXPECT_EQ(peripheral->ignore_islands, c.ignore_islands);
      EXPECT_EQ(peripheral->ignore_holes, c.ignore_holes);
      EXPECT_TRUE(peripheral->from_face) << "the peripheral stays";
    }
    EXPECT_EQ(other->from_face, c.others_keep_face);
    EXPECT_EQ(other->face, c.others_keep_face ? part.pad : NULL_TAG);
  }
}

TEST_F(GmCycle, RemoveMakesThePreviousItemCurrentAndTheLastRemovalEndsWithBack) {
  add_pad();
  RING_node_s* current_after_remove = nullptr;
  // Next makes item 1 current, so after its removal the item before it, at the head of the list,
  // has to be current.
  ui.press("Next").press("Remove").run("removed", [&] { current_after_remove = gm->current; }).ok();
  EXPECT_EQ(edit({1, 2}), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 2);
  EXPECT_EQ(current_after_remove, list->first) << "the item before the one removed";

  while (list->first->next) GM_delete_item(list, list->first->next);
  // The callback is consulted when the last item goes. It answers true here, and the run then ends
  // by itself with BACK, so no OK is queued after Remove.
  gm->list_emptied = emptied;
  g_emptied_answer = true;
  ui.press("Remove");
  EXPECT_EQ(edit({1, 2}), UI_GM_ANSWER_BACK);
  EXPECT_EQ(RING_count(list), 0);
  EXPECT_EQ(gm->current, nullptr);
  EXPECT_EQ(g_emptied_index, 3003) << "a part list of boundaries";
}

TEST_F(GmCycle, AppendOnAnEmptyListMakesTheLastNewItemCurrent) {
  // The first OK ends the nested select run started by Append, the second one the boundary dialog.
  ui.press("Append").pick("PAD").ok().ok();
  EXPECT_EQ(edit({1, 2}, UI_GM_FILTER_FACE, nullptr, {0, 6, 7, 8}), UI_GM_ANSWER_OK);
  // Picking the pad adds its outline and both holes, so the last new item is a hole and not the
  // outline.
  ASSERT_EQ(RING_count(list), 3);
  EXPECT_EQ(gm->current, list->last);
  ASSERT_GE(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].title, "Boundaries") << "the nested select run";
  // Nothing to remove on an empty list: only Append can be pressed.
  const auto& rows = ui.dialogs()[0].at_show;
  // The row is found by its choices, not by its place in the dialog. Choice 0 in it is Remove, the
  // one that must be insensitive.
  const auto row = std::find_if(rows.begin(), rows.end(), [](const host::EntrySnapshot& e) {
    return e.choices == std::vector<std::string>{"Remove", "Append"};
  });
  ASSERT_NE(row, rows.end());
  EXPECT_EQ(row->insensitive_choices, std::vector<int>{0});
}

TEST_F(GmCycle, InformationListsTheCurrentItemWithoutEndingTheDialog) {
  add_pad();
  // Information must leave the dialog open: the OK that follows is answered by the same run, and a
  // single dialog is recorded.
  ui.press("Information").ok();
  EXPECT_EQ(edit({1, 16}), UI_GM_ANSWER_OK);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Geometry Type = Face Boundary"), lines.end());
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_FALSE(host::listing_device_open());
}

TEST_F(GmCycle, TheWireEdmEditOpensTheMemberDataDialogOfAWireEdmOwnerOnly) {
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);
  ZQS::PARAM wedm{"WEDM", CAM_CLASS_WEDM_EXT};
  // Edit ends the boundary dialog and opens the member data dialog. The first OK closes that one,
  // the boundary dialog is opened anew, and the second OK ends it.
  ui.press("Edit").ok().ok();
  EXPECT_EQ(edit({1, 27}, UI_GM_FILTER_FACE, &wedm), UI_GM_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 3u) << "edit, member data, edit again";
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Member Data");
  // The boundary's help context, and the member dialog's own over it.
  EXPECT_EQ(ui.dialogs()[1].help_context, "UI_WE_CAM_EDIT_MEMB");
  // The end of the stack is the innermost context, so the boundary's own context is expected one
  // place below it.
  const auto& stack = ui.dialogs()[1].help_stack;
  ASSERT_GE(stack.size(), 2u);
  EXPECT_EQ(stack[stack.size() - 2], "UI_WE_CAM_EDIT_BOUND");
  ASSERT_NE(WE_BND_ask_app_data(boundary(0)), nullptr);

  // Tolerances the user never set come back at 0.01.
  WE_BND_app_data_s* data = WE_BND_ask_app_data(boundary(0));
  // The toggle is off and both values are 0.5, so reading 0.01 later can only come from the reset
  // and not from what was there before.
  data->tolerances_on = 0;
  data->intol = data->outtol = 0.5;
  double intol = 0.0, outtol = 0.0;
  // The values are read in the reopened boundary dialog, before its own OK, so it is the member
  // dialog's return that has reset them.
  ui.press("Edit").ok().run("back from the member data", [&] {
    intol = WE_BND_ask_app_data(boundary(0))->intol;
    outtol = WE_BND_ask_app_data(boundary(0))->outtol;
  });
  ui.ok();
  EXPECT_EQ(edit({1, 27}, UI_GM_FILTER_FACE, &wedm), UI_GM_ANSWER_OK);
  EXPECT_EQ(intol, 0.01);
  EXPECT_EQ(outtol, 0.01);

  ZQS::PARAM mill{"MILL", CAM_CLASS_MILL_OPER};
  // No answer is queued after Edit, because the error is expected to end the run before another
  // dialog needs one.
  ui.press("Edit");
  try {
    edit({1, 27}, UI_GM_FILTER_FACE, &mill);
    // Reaching this line means that no error was thrown, which would otherwise pass unnoticed.
    ADD_FAILURE() << "a milling owner is refused";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Class type is incorrect"), std::string::npos) << e.what();
  }
  // The error leaves the dialog in the middle of its run, so this checks that the selection scopes
  // it had opened were closed on the way out as well.
  EXPECT_TRUE(SEL_ask_scopes().empty()) << "the run ended cleanly";
}

}  // namespace gm_cycle_tests
