// The boundary-list dialog's runs through the scripted toolkit: what the
// user picks in the sample part becomes list items, warnings and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_outline.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"

namespace gm_run_tests {

using host::geom::find_by_name;

using host::testing::item_ids;

// Fixture for runs of the boundary-list dialog on a named sample part. A test first queues its
// picks and button presses on ui, then starts the dialog, which consumes the queue; a lambda given
// to ui.run is called at its place in the queue, so it sees the dialog's state while it is still
// open. The results are read afterwards from list, which the runs of one test share: a second run
// starts with what the first one left.
class GmRuns : public host::testing::HostTest {
 protected:
  GmRuns() : part(host::testing::make_sample_part()) {}
  // The list was created in this pool, so neither it nor anything a test made from the pool may be
  // used after this.
  ~GmRuns() override { CMEM_private_delete_pool(pool); }

  // Item 8 puts the Ignore Chamfers toggle in the dialog, and 5 is the colour in which the list's
  // outlines are drawn. Most tests pass 14 as flags, which offers the face, curve and point
  // filters with Face Boundary shown first.
  int select(int flags, RING_header_s* on, ZQS::PARAM* owner = nullptr) {
    auto items = item_ids({0, 1000, 6, 7, 8, 1000, 4, 11, 3, 1000, 10});
    return UI_GM_select_dialog(items.data(), static_cast<int>(items.size()), flags, on, 5, nullptr, nullptr, nullptr,
                               "Part Boundaries", nullptr, owner);
  }
  int select(int flags) { return select(flags, list); }

  // The face each item was made from, with the item's loop type and member count.
  struct Made {
    std::string face;
    int loop;
    int members;
    // Memberwise equality lets EXPECT_EQ compare whole vectors, so the number and order of the
    // list's items are checked together with their values.
    bool operator==(const Made&) const = default;
  };
  std::vector<Made> made() const {
    std::vector<Made> out;
    for (RING_node_s* n = list->first; n; n = n->next) {
      const GM_item_s* item = GM_ask_item(n);
      const BND_boundary_s* b = GM_ask_item_boundary(n);
      const host::geom::Entity* e = host::geom::find(item->entity);
      // An item without a known entity gives an empty name and one without a boundary gives zeros,
      // so an unexpected item shows up as a mismatch instead of stopping the test on a null
      // pointer.
      out.push_back({e ? e->name : "", b ? b->face_loop_type : 0, b ? BND_ask_count_members(b) : 0});
    }
    return out;
  }
  // Meant for lists in which each item comes from an existing face or body: the looked-up entity
  // is used without a null check. A boundary picked from curves has NULL_TAG as its entity, so
  // those tests read the members instead.
  std::vector<std::string> entity_names() const {
    std::vector<std::string> out;
    for (RING_node_s* n = list->first; n; n = n->next) out.push_back(host::geom::find(GM_ask_item(n)->entity)->name);
    return out;
  }
  // One entry per message, holding all its lines, so a warning of two lines counts once. Messages
  // with another title are left out.
  std::vector<std::vector<std::string>> warnings() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& m : ui.messages())
      if (m.title == "Boundary Warning") out.push_back(m.lines);
    return out;
  }

  host::testing::SamplePart part;
  // Must stay declared before list: members are initialised in the order of declaration, and the
  // list is created from this pool.
  CMEM_pool_s* pool = CMEM_private_create_pool("gm runs", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
};

TEST_F(GmRuns, AFaceWithTwoHolesGivesThreeBoundariesOnceAndNonPlanarFacesAreRefused) {
  ui.pick("PAD").ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  // The pad's outline has four edges and each round hole a single one, hence member counts of 4, 1
  // and 1, with the outline first.
  const std::vector<Made> pad = {{"PAD", BND_LOOP_PERIPHERAL, 4}, {"PAD", BND_LOOP_HOLE, 1}, {"PAD", BND_LOOP_HOLE, 1}};
  EXPECT_EQ(made(), pad);
  const auto& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Part Boundaries");
  ASSERT_NE(shown.shown("Filter Type"), nullptr);
  EXPECT_EQ(shown.shown("Filter Type")->choices,
            (std::vector<std::string>{"Face Boundary", "Curve Boundary", "Point Boundary"}));
  EXPECT_EQ(shown.shown("Filter Type")->value, "Face Boundary");
  // Drawn as the list's outlines: the outline in the list's colour, the current
  // item (the face's last loop) in colour 0.
  const auto& outlines = host::geom::outlines_shown();
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_EQ(outlines[0].points.size(), 5u);
  EXPECT_TRUE(outlines[0].closed);
  EXPECT_EQ(outlines[0].colour, 5);
  EXPECT_EQ(outlines[2].colour, 0);
  for (RING_node_s* n = list->first; n; n = n->next) {
    EXPECT_EQ(GM_ask_item_boundary(n)->material_side, 1);
    EXPECT_EQ(BND_ask_item_display_code(GM_ask_item_boundary(n)), 3003) << "part list: tool position 3003";
  }

  // The same face again, and a face that is not planar: warned, nothing added.
  ui.pick("PAD").pick("HOLE_1").ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  // The second run works on the list filled by the first, which is what makes PAD a duplicate
  // here. Comparing with the same three entries shows that neither refused pick added or replaced
  // anything.
  EXPECT_EQ(made(), pad);
  EXPECT_EQ(warnings(), (std::vector<std::vector<std::string>>{
                            {"The selected face has already been added to the geometry."},
                            {"The selected face is not planar.", "It has not been added to the geometry."}}));
  // A refused face must also lose the highlight it got from being picked, or it would look like
  // part of the geometry.
  EXPECT_FALSE(host::geom::is_highlighted(find_by_name("HOLE_1")));
}

// A face's boundaries carry the Ignore Chamfers toggle's value; a dialog
// without the toggle ignores chamfers, whatever the defaults say.
TEST_F(GmRuns, FaceBoundariesIgnoreChamfersByTheToggleAndWithoutItAlways) {
  struct Case {
    const char* what;
    std::vector<int> ids;
    const char* toggle;  // set before the pick; null: left as shown
    int expected;
  };
  // The first two cases differ only in item 8, the toggle itself. They expect opposite values, so
  // a missing toggle is not treated like one that is off.
  const Case cases[] = {
      {"without the toggle", {0, 1000, 6, 7, 1000, 4, 11, 3}, nullptr, 1},
      {"the toggle as shown (off)", {0, 1000, 6, 7, 8, 1000, 4, 11, 3}, nullptr, 0},
      {"the toggle switched on", {0, 1000, 6, 7, 8, 1000, 4, 11, 3}, "on", 1},
  };
  // The list is emptied before each case because a face already in it is refused: PAD's boundaries
  // from the previous case would stay, with the previous value of the flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (list->first) GM_delete_item(list, list->first);
    if (c.toggle) ui.set("Ignore Chamfers", c.toggle);
    ui.pick("PAD").ok();
    auto items = item_ids(c.ids);
    ASSERT_EQ(UI_GM_select_dialog(items.data(), static_cast<int>(items.size()), 14, list, 5, nullptr, nullptr, nullptr,
                                  "Part Boundaries", nullptr, nullptr),
              UI_GM_ANSWER_OK);
    // Stops the case if the pick did not add PAD's three loops; with an empty list the loop below
    // would check nothing and pass.
    ASSERT_EQ(RING_count(list), 3);
    for (RING_node_s* n = list->first; n; n = n->next) EXPECT_EQ(GM_ask_item_boundary(n)->ignore_chamfers, c.expected);
  }
}

TEST_F(GmRuns, CurvesOfTwoChainsInOnePickAddTheFirstChainInChainOrder) {
  // Names joined by commas form one pick. RIM_EDGE_3 comes first, so its chain is the one kept and
  // STEP_EDGE_1 is dropped; the members then follow the chain, 1, 2, 3, and not the picked order
  // 3, 1, 2.
  ui.set("Filter Type", "Curve Boundary").pick("RIM_EDGE_3,STEP_EDGE_1,RIM_EDGE_1,RIM_EDGE_2");
  ui.run("the boundary is under construction", [] {
    EXPECT_FALSE(host::geom::is_highlighted(find_by_name("STEP_EDGE_1"))) << "not in the first chain";
    EXPECT_TRUE(host::geom::is_highlighted(find_by_name("RIM_EDGE_2")));
  });
  ui.ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  const BND_boundary_s* b = GM_ask_item_boundary(list->first);
  ASSERT_NE(b, nullptr);
  std::vector<std::string> members;
  for (RING_node_s* m = b->members->first; m; m = m->next)
    members.push_back(host::geom::find(BND_ITEM_ask_entity(m))->name);
  EXPECT_EQ(members, (std::vector<std::string>{"RIM_EDGE_1", "RIM_EDGE_2", "RIM_EDGE_3"}));
  EXPECT_TRUE(b->completed) << "OK finished the boundary";
  EXPECT_EQ(b->material_side, 1);
  // A boundary built from several curves has no single source entity, unlike one made from a face.
  EXPECT_EQ(GM_ask_item(list->first)->entity, NULL_TAG);
}

TEST_F(GmRuns, BodiesOfOnePickFollowTheCurrentItemInPickOrderTheFirstCurrent) {
  host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B2");
  host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B3");
  host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B4");
  GM_add_body_to_list(list, nullptr, host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "KEPT"));
  // The second pick goes after the current item: the first body of the first pick.
  ui.pick("B2,BLOCK,0,B3").pick("B4").ok();
  EXPECT_EQ(select(UI_GM_FILTER_BODY), UI_GM_ANSWER_OK);
  // The first pick puts B2, BLOCK and B3 after KEPT and makes B2 current; the 0 in it adds no
  // item. B4 then goes straight after B2, which pushes BLOCK and B3 back and gives KEPT, B2, B4,
  // BLOCK, B3.
  EXPECT_EQ(entity_names(), (std::vector<std::string>{"KEPT", "B2", "B4", "BLOCK", "B3"}));
  EXPECT_EQ(GM_ask_count_of_type_in_list(list, GM_ITEM_BODY), 5);
  EXPECT_EQ(ui.dialogs().back().shown("Filter Type")->choices, (std::vector<std::string>{"Body"}));
}

TEST_F(GmRuns, CancelKeepsTheFacesAddedAndNullListsOpenNothing) {
  ui.pick("PAD").cancel();
  EXPECT_EQ(select(14), UI_GM_ANSWER_CANCEL);
  EXPECT_EQ(RING_count(list), 3);
  ui.pick("TOP").back();
  EXPECT_EQ(select(14), UI_GM_ANSWER_BACK);
  EXPECT_EQ(RING_count(list), 5) << "the top's outline and the pocket's rim";

  const std::size_t dialogs = ui.dialogs().size();
  // No script is queued for the two calls with a null list. A dialog that opened would find no
  // input and raise an error, so the OK answer already shows that the call returned early; the
  // dialog count confirms it.
  EXPECT_EQ(select(14, nullptr), UI_GM_ANSWER_OK);
  auto items = item_ids({2, 9, 60, 1});
  EXPECT_EQ(UI_GM_edit_dialog(items.data(), 4, items.data(), 4, nullptr, 14, nullptr, 5, nullptr, nullptr, nullptr,
                              nullptr, "x"),
            UI_GM_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), dialogs);
  // Selection scopes and refresh callbacks are global to the host, so every way out of a run,
  // including the early return, has to leave none behind.
  EXPECT_TRUE(SEL_ask_scopes().empty());
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
}

TEST_F(GmRuns, EditRunCueAndTitle) {
  auto items = item_ids({2, 9, 60, 1});
  // One OK for each of the two runs below. The first passes a null title and gets the general cue;
  // the second has its title worked into the cue.
  ui.ok().ok();
  EXPECT_EQ(UI_GM_edit_dialog(items.data(), 4, items.data(), 4, nullptr, 0x10, list, 5, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
            UI_GM_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().cue, "Edit Geometry");
  EXPECT_EQ(UI_GM_edit_dialog(items.data(), 4, items.data(), 4, nullptr, 0x10, list, 5, nullptr, nullptr, nullptr,
                              nullptr, "Drive Text"),
            UI_GM_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().cue, "Edit Drive Text");
  EXPECT_EQ(ui.dialogs().back().title, "Drive Text");
}

TEST_F(GmRuns, AModeChangeDropsTheBoundaryUnderConstruction) {
  // The 0 after part.pad keeps the holes, so the list starts with the pad's three boundaries. The
  // final count of 3 therefore means that nothing was added and nothing lost.
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 0, 0, 0, 1, nullptr, nullptr);
  ui.set("Filter Type", "Curve Boundary").pick("RIM_EDGE_1,RIM_EDGE_2");
  ui.run("members picked", [] { EXPECT_TRUE(host::geom::is_highlighted(find_by_name("RIM_EDGE_1"))); });
  ui.set("Filter Type", "Face Boundary");
  ui.run("faces again", [] {
    EXPECT_FALSE(host::geom::is_highlighted(find_by_name("RIM_EDGE_1")));
    EXPECT_FALSE(host::geom::is_highlighted(find_by_name("RIM_EDGE_2")));
    EXPECT_TRUE(host::geom::is_highlighted(find_by_name("PAD"))) << "the list's faces selected again";
  });
  ui.ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 3) << "the dropped boundary never reached the list";
}

TEST_F(GmRuns, APointBoundaryOfOnePointIsDeletedOfThreeKept) {
  host::geom::create_point({0, 0, 0}, "P1");
  host::geom::create_point({10, 0, 0}, "P2");
  host::geom::create_point({10, 10, 0}, "P3");
  // A single point makes no side, so OK discards the boundary, yet the run still answers OK. The
  // list is empty again for the second half of the test.
  ui.set("Filter Type", "Point Boundary").pick("P1").ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 0);
  ui.set("Filter Type", "Point Boundary").pick("P1").pick("P2").pick("P3");
  ui.run("the rubber band", [] {
    ASSERT_FALSE(host::geom::temp_displays().empty());
    EXPECT_EQ(host::geom::temp_displays().back().kind, host::geom::TempDisplay::Kind::Polyline);
    // The band joins just the points picked so far, P1 to P2 to P3. The side back to P1 is added
    // when OK finishes the boundary, which is why three members are counted below.
    EXPECT_EQ(host::geom::temp_displays().back().points.size(), 3u);
  });
  ui.ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  const BND_boundary_s* b = GM_ask_item_boundary(list->first);
  EXPECT_TRUE(b->from_points);
  EXPECT_EQ(BND_ask_count_members(b), 3) << "two sides and the closing one";
  EXPECT_EQ(b->type, 0);
  for (const auto& t : host::geom::temp_displays())
    EXPECT_NE(t.kind, host::geom::TempDisplay::Kind::Polyline) << "the rubber band is erased";
}

TEST_F(GmRuns, ClassSelectionCancelledLeavesJustTheListsFaces) {
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 0, 0, 0, 1, nullptr, nullptr);
  // PAD is in the list beforehand and POCKET_FLOOR is not. Picking both and cancelling checks both
  // directions: the list's face must end up highlighted and the other one must not.
  ui.press("Class Selection").pick("PAD").pick("POCKET_FLOOR").cancel();
  ui.run("after the class selection", [] {
    EXPECT_TRUE(host::geom::is_highlighted(find_by_name("PAD")));
    EXPECT_FALSE(host::geom::is_highlighted(find_by_name("POCKET_FLOOR")));
  });
  ui.ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  EXPECT_EQ(RING_count(list), 3);
}

TEST_F(GmRuns, ClassSelectionDropsDeselectedFacesAndCountsNonPlanarOnes) {
  ui.pick("POCKET_FLOOR").pick("POCKET_WALL_1");
  // Picking a face that is already selected deselects it here, so the floor and wall 1 leave the
  // list while wall 2 joins it. HOLE_1 is not planar; this path reports a count where a direct
  // pick warns about the face itself.
  ui.press("Class Selection").pick("POCKET_FLOOR").pick("POCKET_WALL_1").pick("HOLE_1").pick("POCKET_WALL_2").ok();
  ui.ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  EXPECT_EQ(entity_names(), (std::vector<std::string>{"POCKET_WALL_2"}));
  EXPECT_EQ(warnings(), (std::vector<std::vector<std::string>>{{"Ignored 1 non-planar faces in the selected geometry."}}));
}

TEST_F(GmRuns, ChainingRunsFromThePickedCurve) {
  // The first OK closes the chaining dialog and the second the boundary list. One picked curve is
  // enough: the chain starts there and runs round the closed pocket, so POCKET_EDGE_1 comes last.
  ui.set("Filter Type", "Curve Boundary").press("Chaining").pick("POCKET_EDGE_2").ok().ok();
  EXPECT_EQ(select(14), UI_GM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 1);
  std::vector<std::string> members;
  for (RING_node_s* m = GM_ask_item_boundary(list->first)->members->first; m; m = m->next)
    members.push_back(host::geom::find(BND_ITEM_ask_entity(m))->name);
  EXPECT_EQ(members, (std::vector<std::string>{"POCKET_EDGE_2", "POCKET_EDGE_3", "POCKET_EDGE_4", "POCKET_EDGE_1"}));
}

TEST_F(GmRuns, AnExceptionRunsTheEndStepsOnceAndIsRaised) {
  // Counted beforehand so that only this run's refreshes are compared; a difference above 2 would
  // mean that the end steps ran more than once.
  const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
  EXPECT_THROW(select(14), host::Error);  // the script runs dry while the dialog waits
  EXPECT_TRUE(SEL_ask_scopes().empty());
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh) - refreshes, 2)
      << "one refresh at set-up, one at the end";
}

TEST_F(GmRuns, DeleteWithoutAPoolReleasesWhatLivesOutsideIt) {
  UI_GM_s* gm = UI_GM_create(pool);
  gm->list = list;
  gm->section = ZQS::SC_sectionFactory::object(NULL_TAG, 0.95, 1, 0.5, false);
  // The section, the selected face and its highlight are all set up by hand, because they are the
  // state that deleting the context must undo even when no pool is given.
  SEL_selected_object_s face;
  SEL_initialize_selected_object(&face, part.pad, ENTITY_SOLID, SOLID_FACE);
  SEL_add_to_list(gm->selection, face);
  DISP_highlight(part.pad);
  EXPECT_EQ(host::live_sections(), 1);
  UI_GM_delete(nullptr, gm);
  EXPECT_EQ(host::live_sections(), 0);
  // Reading gm after UI_GM_delete works only because the null pool leaves its memory allocated;
  // the fixture's pool still owns it.
  EXPECT_TRUE(gm->selection->objects.empty());
  EXPECT_FALSE(host::geom::is_highlighted(part.pad));
  EXPECT_GT(host::pool_live_allocations(pool), 0u) << "the memory stays the caller's";
}

TEST_F(GmRuns, WireEdmOwnersShowThePointsOfTheCurrentBoundaryAfterSyncing) {
  ZQS::PARAM wedm{"WEDM", CAM_CLASS_WEDM_EXT};
  GM_add_face_bnd_to_list(list, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);  // one boundary: holes ignored
  GM_add_face_bnd_to_list(list, list->last, part.top, 1, 0, 0, 1, nullptr, nullptr);
  ASSERT_EQ(RING_count(list), 2);
  ZQS::Cam::IBndCustomData* data = ZQS::Cam::AskBndCustomData(&wedm);
  ASSERT_NE(data, nullptr);
  // Only the first boundary gets a wire object here. The dialog has to add one for the second when
  // it syncs, which is why two are expected while the first keeps its place at index 0.
  const std::uint32_t first = WEDM_create_bnd_object(CAMGEOM_ask_item_tag(list->first), 2);
  ZQS::JAM::ObjectList* entries = ZQS::UICOMPJA_listFactory::object(0);
  data->SetList(entries);
  entries->entries.push_back(first);
  WEDM_bnd_object_s* o = WEDM_ask_bnd_object(first);
  o->points[0] = {host::geom::create_point({1, 2, 3}), true};
  o->points[1] = {host::geom::create_point({4, 5, 6}), true};
  // The third point is switched off, so it must give neither text nor marker: two labels and two
  // markers are expected, not three.
  o->points[2] = {host::geom::create_point({7, 8, 9}), false};
  auto items = item_ids({2, 9, 60, 1});
  // This has to run before OK is processed, since the point display exists only while the dialog's
  // context does; after the run its label is 0 again.
  ui.run("points shown", [&] {
    EXPECT_EQ(data->ObjectCount(), 2) << "synced to the list first";
    EXPECT_EQ(data->Object(0), first);
    const int label = UI_GM_points_display_label();
    ASSERT_NE(label, 0);
    std::vector<std::string> texts;
    int markers = 0;
    for (const auto& t : host::geom::temp_displays_of_label(label)) {
      if (t.kind == host::geom::TempDisplay::Kind::Text) {
        texts.push_back(t.text);
        EXPECT_EQ(t.scale, 0.125);
      }
      if (t.kind == host::geom::TempDisplay::Kind::Markers) ++markers;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Thread Point", "Retract Point"}));
    EXPECT_EQ(markers, 2);
  });
  ui.ok();
  EXPECT_EQ(UI_GM_edit_dialog(items.data(), 4, items.data(), 4, nullptr, 14, list, 5, nullptr, nullptr, nullptr,
                              &wedm, "Wire"),
            UI_GM_ANSWER_OK);
  EXPECT_EQ(UI_GM_points_display_label(), 0) << "deleted with the context";
}

}  // namespace gm_run_tests
