// The "Wire-EDM Feature" item (4044) through the scripted toolkit: what it
// shows by cut type, picks built into the lower (and upper) boundaries and
// written into the operation, chaining, a permanent boundary, side faces
// and the walk round a top face, the warnings of a changed geometry type or
// boundary source, "No Geometry Selected", the error table of a failed
// build, the "Abort" of an aborted one, Cancel and Back, an unchanged OK
// and the end of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/help.hpp"
#include "sample_prism.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace wedm_feature_tests {

using host::EntrySnapshot;
using wedm_test::WedmTest;

// Every test follows one pattern: it queues the whole script on ui first, then calls run_feature,
// which plays the script to the end of the dialog, and only then looks at op, at the recorded
// dialog and at the messages. Steps queued after the run would not be played by it.
class WedmFeature : public WedmTest {
 protected:
  // The result is the answer the item ended with: MT_ANSWER_OK, MT_ANSWER_CANCEL or
  // MT_ANSWER_BACK. An OK that the item refuses does not end the run, so a script with a refused
  // OK needs a further step that closes the dialog.
  int run_feature() { return run({{4044, ""}}); }
  // The entities of a boundary's members, in order.
  static std::vector<tag_t> members_of(const BND_boundary_s* b) {
    // A null boundary, or one without a member ring, gives an empty list. A comparison with a
    // boundary that was never built therefore fails as an ordinary expectation instead of
    // dereferencing null.
    std::vector<tag_t> out;
    for (const RING_node_s* m = b && b->members ? b->members->first : nullptr; m; m = m->next)
      out.push_back(BND_ITEM_ask_entity(m));
    return out;
  }
  // The name is looked up at the moment of the call, so a test must create its solids or lines
  // before asking for them.
  static tag_t named(const char* name) { return host::geom::find_by_name(name); }
  std::vector<tag_t> pocket_edges() {
    return {named("POCKET_EDGE_1"), named("POCKET_EDGE_2"), named("POCKET_EDGE_3"), named("POCKET_EDGE_4")};
  }
  // The message lines of a title, in order.
  std::vector<std::vector<std::string>> messages(const std::string& title) {
    // Each message is one inner vector holding its lines. Comparing the whole result therefore
    // checks how often a title came up and in what order, as well as the texts.
    std::vector<std::vector<std::string>> out;
    for (const auto& m : ui.messages())
      if (m.title == title) out.push_back(m.lines);
    return out;
  }
  // The box is taken from at_show, the entries as they stood when the dialog came up. The pointer
  // goes into the record itself, so it must not be used after the record is gone; without a button
  // box the result is null.
  const EntrySnapshot* buttons(const host::DialogRecord& d) {
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON_BOX) return &e;
    return nullptr;
  }
  // After every run: nothing the item attached or pushed is left.
  void expect_released() {
    // These are global counts, so something left over by one run would also show up in the checks
    // of a later one. Tests that loop over cases call this at the end of each pass, so that a leak
    // is reported under the case that caused it.
    EXPECT_EQ(host::cam::wedm_live_features(), 0);
    EXPECT_TRUE(host::help_stack().empty());
    EXPECT_EQ(host::cam::face_boundaries_alive(), 0);
  }
};

// ---- what the item shows -----------------------------------------------------------------------------

TEST_F(WedmFeature, EntriesAndSensitivitiesByCutType) {
  struct Case {
    int cut_type;
    int material_side;  // as the operation holds it
    std::vector<int> type_insensitive;
    bool material_sensitive;
    std::vector<int> material_insensitive;
    std::string material_shown;
  };
  // The stored side and the shown side are listed apart because the same stored 0 appears
  // differently: cut type 2 shows it as Automatic, while cut type 3 has choice 0 insensitive and
  // shows Left. Cut type 2 also makes type choices 1 and 2 insensitive, which leaves only 2 Axis
  // to choose.
  const Case cases[] = {
      {0, 2, {}, false, {}, "Right"},
      {2, 0, {1, 2}, false, {}, "Automatic"},
      {3, 0, {}, true, {0}, "Left"},  // a stored 0 is shown as Left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut_type);
    op->wire_cut_type = c.cut_type;
    WEOP__set_material_side(op, c.material_side);
    // Cancelling keeps the passes independent: the dialog is only shown and read, and each pass
    // starts from the cut type and side set just above.
    ui.cancel();
    EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
    const host::DialogRecord& d = last();
    EXPECT_EQ(d.help_stack.back(), "UI_WE_ZID_ARL_GEOM");
    // The option menus below are kept as pointers into this list, so it has to be a named variable
    // that lives as long as they do.
    const auto menus = wedm_test::inputs(d.at_show);
    std::vector<const EntrySnapshot*> options;
    for (const auto& e : menus)
      if (e.kind == MT_KIND_OPTION_MENU) options.push_back(&e);
    // This has to be an assertion that stops the test, since the lines below index options up to
    // 3.
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->choices, (std::vector<std::string>{"2 Axis", "4 Axis Wireframe", "4 Axis Solid"}));
    EXPECT_EQ(options[0]->value, "2 Axis");
    EXPECT_EQ(options[0]->insensitive_choices, c.type_insensitive);
    EXPECT_EQ(options[1]->label, "Boundary");
    EXPECT_TRUE(options[1]->sensitive);
    EXPECT_EQ(options[2]->label, "Material Retained");
    EXPECT_EQ(options[2]->sensitive, c.material_sensitive);
    EXPECT_EQ(options[2]->insensitive_choices, c.material_insensitive);
    EXPECT_EQ(options[2]->value, c.material_shown);
    EXPECT_EQ(options[3]->label, "Wire Position");
    const EntrySnapshot* box = buttons(d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->choices, (std::vector<std::string>{"Chaining", "Select Adjacent Faces", "Remove Last Member"}));
    // The numbers are positions in the choices above: 1 is Select Adjacent Faces and 2 is Remove
    // Last Member. With 2 Axis and no picks only Chaining can be pressed.
    EXPECT_EQ(box->insensitive_choices, (std::vector<int>{1, 2})) << "faces off, nothing to remove";
    expect_released();
  }
}

// ---- the main path ---------------------------------------------------------------------------------

TEST_F(WedmFeature, PickedCurvesBecomeTheClosedLowerBoundary) {
  // The position is stored before the run so that the item finds it in the operation. The value 1
  // differs from the 0 that an untouched operation holds, so the member check below cannot pass on
  // a default.
  WEOP__set_wire_pos(op, 1);
  ui.pick("POCKET_EDGE_1").pick("POCKET_EDGE_2").pick("POCKET_EDGE_3").pick("POCKET_EDGE_4").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(members_of(lower), pocket_edges());
  EXPECT_EQ(lower->type, 0) << "closed";
  // The curve boundary is the very same object as the lower one, not a second boundary with equal
  // members. Code that changes one of them through its pointer changes both.
  EXPECT_EQ(WEOP__ask_curve_bnd(op), lower);
  EXPECT_EQ(WEOP__ask_upper_bnd(op), nullptr);
  EXPECT_TRUE(WEOP__ask_face_bnd(op).empty());
  // The stored axis type differs from the position in the menu: 2 Axis is stored as 2, 4 Axis
  // Wireframe as 3 and 4 Axis Solid as 4, while their menu positions are 0, 1 and 2.
  EXPECT_EQ(WEOP__ask_axis_type(op), 2);
  EXPECT_NE(WE_BND_ask_app_data(lower), nullptr);
  for (const RING_node_s* m = lower->members->first; m; m = m->next) {
    ASSERT_NE(WE_MEMBER_ask_app(m), nullptr);
    EXPECT_EQ(WE_MEMBER_ask_app(m)->tool_position, 1) << "the wire position";
  }
  ASSERT_FALSE(host::cam::wedm_displays().empty());
  // The last display must list exactly this boundary. Comparing pointers shows that the boundary
  // drawn is the one the operation holds, not a temporary built for display.
  EXPECT_EQ(host::cam::wedm_displays().back().lower, (std::vector<const BND_boundary_s*>{lower}));
  expect_released();
}

// The chain starts at an edge that is already a member, and the result still has four members and
// not five: the starting edge is not added a second time. The first ok ends the chaining, the
// second the item.
TEST_F(WedmFeature, ChainingAddsTheChainAfterTheLastMember) {
  // One curve picked, then a chain from it: the rest of the pocket's rim follows it.
  ui.pick("POCKET_EDGE_1").press("Chaining").pick("POCKET_EDGE_1").ok().ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(members_of(lower), pocket_edges());
  expect_released();
}

// Chaining joins curves whose ends lie within 0.01 of each other.
TEST_F(WedmFeature, ChainingJoinsEndsWithinItsTolerance) {
  struct Case {
    double gap;
    bool joined;
  };
  // The two gaps lie just either side of the tolerance. In the first pass the first line ends at x
  // 510 and the second starts at 510.009, so both become members; in the second pass the ends are
  // 610 and 610.011, and only the picked line remains.
  const Case cases[] = {{0.009, true}, {0.011, false}};
  double x = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    const std::string tag = std::to_string(static_cast<int>(x));
    const tag_t first = host::geom::create_line({x, 0, 0}, {x + 10, 0, 0}, "GAP_A" + tag);
    const tag_t second = host::geom::create_line({x + 10 + c.gap, 0, 0}, {x + 10 + c.gap, 10, 0}, "GAP_B" + tag);
    const std::string name = "GAP_A" + tag;
    ui.pick(name.c_str()).press("Chaining").pick(name.c_str()).ok().ok();
    EXPECT_EQ(run_feature(), MT_ANSWER_OK);
    const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
    ASSERT_NE(lower, nullptr);
    // In the second pass the operation already holds the boundary of the first. The expected list
    // has only the new line, so fresh picks replace the stored members and are not appended to
    // them.
    EXPECT_EQ(members_of(lower), c.joined ? (std::vector<tag_t>{first, second}) : (std::vector<tag_t>{first}));
    x += 100;
  }
}

TEST_F(WedmFeature, WireframeGivesAnUpperBoundaryToo) {
  // The type is set before the first pick. Once something is picked, the same change raises a
  // warning, and the script would then need an answer for it.
  ui.set("kind:8#1", "4 Axis Wireframe");
  ui.pick("POCKET_EDGE_1").pick("POCKET_EDGE_2").pick("POCKET_EDGE_3").pick("POCKET_EDGE_4").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_axis_type(op), 3);
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  const BND_boundary_s* upper = WEOP__ask_upper_bnd(op);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  // Unlike the curve boundary, which is the lower one under a second role, the upper boundary must
  // be an object of its own, although the same four picks gave both.
  EXPECT_NE(lower, upper);
  EXPECT_EQ(BND_ask_count_members(upper), 4);
  EXPECT_EQ(WEOP__ask_curve_bnd(op), lower);
  expect_released();
}

TEST_F(WedmFeature, APermanentBoundaryGivesItsMembers) {
  RING_header_s* ring = BND_classic_create(BND_classic_header_s{});
  for (const tag_t edge : pocket_edges()) BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(edge), 1});
  BNDSaveAsPermanent(ring, "RIM", nullptr, 0);
  // The ring is only the source for saving. It is deleted before the item runs, so the item has to
  // work from the saved boundary, which the script picks by its name RIM.
  BND_classic_delete(ring);
  ui.set("Boundary", "Permanent").pick("RIM").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(members_of(lower), pocket_edges());
  // Members taken over from a permanent boundary must carry the wire-EDM data just as picked ones
  // do.
  for (const RING_node_s* m = lower->members->first; m; m = m->next) {
    EXPECT_NE(WE_MEMBER_ask_app(m), nullptr);
  }
  expect_released();
}

TEST_F(WedmFeature, SideFacesGiveUpperAndLowerAndAFacePickedTwiceCountsOnce) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  ui.set("kind:8#1", "4 Axis Solid").pick("PR_SIDE_2").pick("PR_SIDE_3").pick("PR_SIDE_2").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  EXPECT_EQ(WEOP__ask_axis_type(op), 4);
  // Names count from 1 and the arrays from 0, so PR_SIDE_2 is sides[1]. The third pick repeats
  // PR_SIDE_2; it neither adds the face again nor takes it away, and the order of the first picks
  // stays.
  EXPECT_EQ(WEOP__ask_face_bnd(op), (std::vector<tag_t>{prism.sides[1], prism.sides[2]}));
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  const BND_boundary_s* upper = WEOP__ask_upper_bnd(op);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  // Each side face gives one bottom edge to the lower boundary and one top edge to the upper, in
  // the order of the faces, so the two boundaries have the same number of members.
  EXPECT_EQ(members_of(lower), (std::vector<tag_t>{prism.bottom_edges[1], prism.bottom_edges[2]}));
  EXPECT_EQ(members_of(upper), (std::vector<tag_t>{prism.top_edges[1], prism.top_edges[2]}));
  // With faces as the source there is no curve boundary, in contrast to the 2 axis and wireframe
  // types, where it equals the lower one.
  EXPECT_EQ(WEOP__ask_curve_bnd(op), nullptr);
  expect_released();
}

TEST_F(WedmFeature, TheAdjacentFaceWalkGoesTowardsTheNearerNeighbour) {
  // The hexagon's sides (radius 10 round 200, 0; side k runs from vertex k-1
  // to vertex k counter-clockwise): PR_SIDE_2 lies along y = 8.66 from x 205
  // to 195, PR_SIDE_3 follows it on the left, PR_SIDE_1 precedes it on the
  // right. With PR_SIDE_3 picked first, a walk from a pick near PR_SIDE_2
  // stops at once when it goes towards PR_SIDE_3 and takes the other four
  // sides when it goes the other way round.
  struct Case {
    const char* prefix;
    double centre;
    double x;  // the pick's offset from the centre
    int faces;
  };
  // At x 196.5 the pick is nearer to the end at 195, where PR_SIDE_3's counterpart joins: the walk
  // adds side 2 and meets side 3, giving 2 faces. At x 403.5 it is nearer to 405: the walk adds
  // sides 2, 1, 6, 5 and 4 before it meets side 3, giving 6.
  const Case cases[] = {{"PA", 200, -3.5, 2}, {"PB", 400, 3.5, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const std::string prefix = c.prefix;
    host::testing::make_sample_prism(6, {c.centre, 0, 0}, 10, 0, 20, prefix);
    ui.set("kind:8#1", "4 Axis Solid").pick(prefix + "_SIDE_3").press("Select Adjacent Faces");
    // The height 20 lies on the top face, and y 9.5 is just beyond side 2 at 8.66, so side 2 is
    // the nearest side in both cases and only the sign of x decides the direction.
    ui.pick(prefix + "_TOP", c.centre + c.x, 9.5, 20).ok();
    EXPECT_EQ(run_feature(), MT_ANSWER_OK);
    const std::vector<tag_t> faces = WEOP__ask_face_bnd(op);
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(c.faces));
    EXPECT_EQ(faces[0], named((prefix + "_SIDE_3").c_str()));
    EXPECT_EQ(BND_ask_count_members(WEOP__ask_lower_bnd(op)), c.faces);
    EXPECT_EQ(host::cam::error_state_text(), "");
    expect_released();
  }
}

// ---- warnings ----------------------------------------------------------------------------------------

TEST_F(WedmFeature, ChangingTheTypeWithPicksAsksAndDecliningKeepsThem) {
  // Declined: the menu, the picks and the filter stay (a line is still taken).
  ui.pick("POCKET_EDGE_1").set("kind:8#1", "4 Axis Solid").answer("Cancel").pick("POCKET_EDGE_2").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  // Exactly one warning is expected: the declined change asks once, and the pick that follows must
  // not ask again.
  EXPECT_EQ(messages("Warning"), (std::vector<std::vector<std::string>>{{"All previous selected geometry will be removed"}}));
  EXPECT_EQ(members_of(WEOP__ask_lower_bnd(op)), (std::vector<tag_t>{named("POCKET_EDGE_1"), named("POCKET_EDGE_2")}));
  EXPECT_EQ(WEOP__ask_axis_type(op), 2);
  expect_released();
}

TEST_F(WedmFeature, ChangingTheTypeWithoutPicksAsksNothingAndResetsTheWirePosition) {
  // The wire position is moved away from On first; otherwise the reset caused by the type change
  // could not be told from a value that was never touched.
  ui.set("Wire Position", "Tanto").set("kind:8#1", "4 Axis Solid").cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  EXPECT_TRUE(messages("Warning").empty());
  // The entry is read as it was at closing, because the values at show time come before the
  // changes made by the script.
  const EntrySnapshot* wire = last().closed("Wire Position");
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->value, "On");
  const EntrySnapshot* boundary = last().closed("Boundary");
  ASSERT_NE(boundary, nullptr);
  EXPECT_FALSE(boundary->sensitive) << "faces come only from picks";
  expect_released();
}

TEST_F(WedmFeature, ChangingTheSourceWarnsByWhatItDrops) {
  RING_header_s* ring = BND_classic_create(BND_classic_header_s{});
  for (const tag_t edge : pocket_edges()) BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(edge), 1});
  BNDSaveAsPermanent(ring, "RIM", nullptr, 0);
  BND_classic_delete(ring);
  // Members picked: the warning; Cancel keeps them and the source.
  ui.pick("POCKET_EDGE_1").set("Boundary", "Permanent").answer("Cancel");
  // OK drops them; a permanent boundary picked, then back to Temporary (OK).
  ui.set("Boundary", "Permanent").answer("OK").pick("RIM").set("Boundary", "Temporary").answer("OK").cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  // The three warnings match the three source changes in order. The first two both concern the
  // picked edge, since the first was declined and left it in place; the third has the other text
  // because by then a permanent boundary was picked instead.
  EXPECT_EQ(messages("Warning"), (std::vector<std::vector<std::string>>{{"All previous selected members will be removed"},
                                                                        {"All previous selected members will be removed"},
                                                                        {"Previous selected permanent boundary will be removed"}}));
  EXPECT_FALSE(host::geom::is_highlighted(named("POCKET_EDGE_1")));
  EXPECT_FALSE(host::geom::is_highlighted(named("RIM")));
  expect_released();
}

// ---- failures --------------------------------------------------------------------------------------------

TEST_F(WedmFeature, AnUnchangedOkShowsNoGeometrySelectedAndWritesNothing) {
  const std::uint32_t geometry = op->ask_tag(WEOP_ATT_GEOMETRY);
  const int side = WEOP__ask_material_side(op);
  // The counter is cleared right before the run, so the zero expected below speaks only of what
  // the item itself writes.
  PARAM_clear_writes();
  ui.ok().endOfInput();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL) << "the dialog stays up; the end of the input cancels it once";
  EXPECT_EQ(messages("Error"), (std::vector<std::vector<std::string>>{{"No Geometry Selected"}}));
  EXPECT_EQ(PARAM_ask_write_count(), 0u);
  EXPECT_EQ(op->ask_tag(WEOP_ATT_GEOMETRY), geometry);
  EXPECT_EQ(WEOP__ask_material_side(op), side);
  // The refused OK leaves the same dialog up. Had the item closed and shown itself again, there
  // would be a second record here.
  EXPECT_EQ(ui.dialogs().size(), 1u);
  expect_released();
}

TEST_F(WedmFeature, CancelAndBackLeaveTheOperationAsItWas) {
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "back" : "cancel");
    PARAM_clear_writes();
    ui.set("Wire Position", "Tanto").pick("POCKET_EDGE_1").pick("POCKET_EDGE_2");
    if (back) ui.back(); else ui.cancel();
    EXPECT_EQ(run_feature(), back ? MT_ANSWER_BACK : MT_ANSWER_CANCEL);
    EXPECT_EQ(PARAM_ask_write_count(), 0u);
    EXPECT_EQ(WEOP__ask_lower_bnd(op), nullptr);
    // The script chose Tanto before leaving, so a 0 here shows that the choice stayed in the
    // dialog and did not reach the operation.
    EXPECT_EQ(WEOP__ask_wire_pos(op), 0);
    EXPECT_FALSE(host::geom::is_highlighted(named("POCKET_EDGE_1"))) << "the picks are shown as before";
    EXPECT_FALSE(host::geom::is_highlighted(named("POCKET_EDGE_2")));
    expect_released();
  }
}

TEST_F(WedmFeature, EachFailedBuildShowsItsLineDropsThePicksAndStaysUp) {
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  const host::testing::SamplePrism other = host::testing::make_sample_prism(4, {300, 0, 0}, 5, 0, 10, "OT");
  // The faults are put into the prism before the script plays, because the picks below name faces
  // that must already exist in their faulty state.
  host::testing::make_faulty_faces(prism);
  const auto& cases = host::testing::face_boundary_failures();
  // All in one dialog: each failed OK leaves it up with nothing picked.
  ui.set("kind:8#1", "4 Axis Solid");
  // The expected lines are gathered while the script is queued, one for each refused OK. The
  // comparison thus covers the order of the messages too, and a new entry in the failure table is
  // picked up without a change here.
  std::vector<std::vector<std::string>> expected;
  for (const auto& c : cases) {
    for (const std::string& face : c.picks) ui.pick(face);
    ui.ok();
    expected.push_back({c.line});
  }
  ui.cancel();
  PARAM_clear_writes();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  EXPECT_EQ(messages("Error"), expected);
  // Every case must end in a refusal. A case that built successfully would close the dialog early
  // and leave the rest of the script unplayed.
  EXPECT_EQ(last().refusals, static_cast<int>(cases.size()));
  for (const auto& c : cases)
    for (const std::string& face : c.picks) {
      EXPECT_FALSE(host::geom::is_highlighted(named(face.c_str()))) << face;
    }
  // A failed build applies the item data all the same: the changed type, no boundaries.
  EXPECT_EQ(WEOP__ask_axis_type(op), 4);
  EXPECT_EQ(WEOP__ask_lower_bnd(op), nullptr);
  EXPECT_EQ(last().at_close.empty(), false);
  expect_released();
}

TEST_F(WedmFeature, TheErrorTableByCode) {
  // The code 997500 has an empty line. A code outside the table, here 66, falls back to the same
  // text as 997509.
  const std::pair<int, const char*> cases[] = {
      {997500, ""},
      {997501, "Failed in boundary creation"},
      {997502, "A face cannot have more than 2 adjacent faces"},
      {997503, "Not all faces are adjacently connected"},
      {997504, "Side line is not straight"},
      {997505, "Upper and lower boundaries do not have same number of members"},
      {997506, "Missing side lines"},
      {997507, "Missing top edges"},
      {997508, "Not all faces are from same body, try to use 4 axis wireframe"},
      {997509, "Failed to create boundary"},
      {66, "Failed to create boundary"},
  };
  for (const auto& [code, line] : cases) EXPECT_STREQ(UI_WEDM_feature_error_text(code), line) << code;
}

TEST_F(WedmFeature, AnAbortedBuildShowsAbortAndWritesNoBoundary) {
  host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  ui.set("kind:8#1", "4 Axis Solid").pick("PR_SIDE_1").pick("PR_SIDE_2");
  // The request is a script step of its own between the picks and the OK, so that it takes effect
  // in the build and not while the faces are being picked. As the dialog stays up after the abort,
  // a cancel has to follow.
  ui.run("abort", [] { host::request_user_abort_at_poll(1); }).ok().cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  EXPECT_EQ(messages("Abort"), (std::vector<std::vector<std::string>>{{"Abort boundary creation!"}}));
  EXPECT_TRUE(messages("Error").empty());
  EXPECT_EQ(WEOP__ask_lower_bnd(op), nullptr);
  EXPECT_FALSE(host::geom::is_highlighted(named("PR_SIDE_1")));
  expect_released();
}

TEST_F(WedmFeature, ACoreErrorWhileBuildingShowsFailedToCreateAndIsReported) {
  host::testing::make_sample_prism(6, {200, 0, 0}, 10, 0, 20, "PR");
  // The length of the log is noted first, and the search below starts there, so an entry written
  // before this run cannot count as the report.
  const std::size_t logged = ctx().log().size();
  ui.set("kind:8#1", "4 Axis Solid").pick("PR_SIDE_1").pick("PR_SIDE_2");
  ui.run("core failure", [] { host::cam::raise_in_face_creation(1234); }).ok().cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL) << "the exception ends in the item; the dialog stays up";
  EXPECT_EQ(messages("Error"), (std::vector<std::vector<std::string>>{{"Failed to create boundary"}}));
  // An exception and a user abort both end the build, but they must stay distinguishable: this one
  // comes up under Error only.
  EXPECT_TRUE(messages("Abort").empty());
  bool reported = false;
  for (std::size_t k = logged; k < ctx().log().size(); ++k)
    reported = reported || ctx().log()[k].find("error 1234") != std::string::npos;
  EXPECT_TRUE(reported) << "the error is reported";
  EXPECT_EQ(WEOP__ask_lower_bnd(op), nullptr);
  EXPECT_FALSE(host::geom::is_highlighted(named("PR_SIDE_1")));
  expect_released();
}

TEST_F(WedmFeature, RemoveLastMemberTakesTheLastPickAtOnce) {
  ui.pick("POCKET_EDGE_1").pick("POCKET_EDGE_2").press("Remove Last Member").ok();
  EXPECT_EQ(run_feature(), MT_ANSWER_OK);
  EXPECT_EQ(members_of(WEOP__ask_lower_bnd(op)), (std::vector<tag_t>{named("POCKET_EDGE_1")}));
  EXPECT_FALSE(host::geom::is_highlighted(named("POCKET_EDGE_2")));
  EXPECT_EQ(ui.dialogs().size(), 1u) << "removing does not end the dialog";
  expect_released();
}

TEST_F(WedmFeature, AnUnchangedOkOverGeometryOfTwoBoundariesKeepsBoth) {
  // Two lower boundaries of the operation (as the Geometry item stores them).
  WEOP_feature_s* f = WEOP_create_feature();
  // The list is made in the feature's own geometry pool, so it belongs to the feature and must not
  // be used after WEOP_delete_feature below.
  f->lower = RING_create_in_pool_private(f->geometry_pool, __FILE__, __LINE__);
  for (int k = 0; k < 2; ++k) {
    BND_boundary_s* b = BND_create(BND_plane_s{});
    BND_add_item(b, named(k == 0 ? "POCKET_EDGE_1" : "POCKET_EDGE_3"), nullptr, nullptr, nullptr, nullptr);
    BND_add_to_list(f->lower, b);
  }
  WE_modify_geometry(op, f);
  WEOP_delete_feature(f);
  // The tag is taken after the geometry has been written, since it must stand for the state with
  // two boundaries, which the refused OK has to leave alone.
  const std::uint32_t geometry = op->ask_tag(WEOP_ATT_GEOMETRY);
  PARAM_clear_writes();
  ui.ok().cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  EXPECT_EQ(messages("Error"), (std::vector<std::vector<std::string>>{{"No Geometry Selected"}}));
  EXPECT_EQ(PARAM_ask_write_count(), 0u);
  EXPECT_EQ(op->ask_tag(WEOP_ATT_GEOMETRY), geometry);
  ASSERT_NE(WE_ask_geometry_record(op), nullptr);
  // The item edits a single lower boundary. The count of 2 shows that an OK without changes does
  // not reduce the stored list to the one it works with.
  EXPECT_EQ(WE_ask_geometry_record(op)->lower.size(), 2u);
  expect_released();
}

// ---- the host's side: boundaries from a permanent one, the operation's single boundaries ------

TEST_F(WedmFeature, ABoundaryFromAPermanentOneTakesItsMembersAndNothingElse) {
  RING_header_s* ring = BND_classic_create(BND_classic_header_s{});
  for (const tag_t edge : pocket_edges()) BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(edge), 1});
  const tag_t rim = BNDSaveAsPermanent(ring, "RIM", nullptr, 0);
  BND_classic_delete(ring);
  struct Case {
    const char* name;
    tag_t tag;
    int made;
  };
  // Only the tag of a permanent boundary gives members, here the 4 edges. A tag of another kind
  // and NULL_TAG both return 0 and leave the boundary empty, so a caller can tell from the count
  // whether anything was taken over.
  const Case cases[] = {{"permanent", rim, 4}, {"a line", named("POCKET_EDGE_1"), 0}, {"no tag", NULL_TAG, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BND_boundary_s* b = BND_create(BND_plane_s{});
    EXPECT_EQ(BND_construct_from_permanent(b, c.tag), c.made);
    EXPECT_EQ(members_of(b), c.made ? pocket_edges() : std::vector<tag_t>{});
    BND_delete(b);
  }
  EXPECT_EQ(BND_construct_from_permanent(nullptr, rim), 0);
}

TEST_F(WedmFeature, TheOperationsSingleBoundariesAreWrittenOneAtATime) {
  BND_boundary_s* lower = BND_create(BND_plane_s{});
  BND_add_item(lower, named("POCKET_EDGE_1"), nullptr, nullptr, nullptr, nullptr);
  BND_boundary_s* upper = BND_create(BND_plane_s{});
  BND_add_item(upper, named("POCKET_EDGE_2"), nullptr, nullptr, nullptr, nullptr);
  // The axis type is set ahead of the boundaries so that the check of the geometry record below
  // shows that writing them one by one does not overwrite it.
  WEOP__set_axis_type(op, 3);
  EXPECT_TRUE(WEOP__set_lower_bnd(op, lower));
  EXPECT_TRUE(WEOP__set_upper_bnd(op, upper));
  EXPECT_TRUE(WEOP__set_curve_bnd(op, lower));
  // The operation gives back the same pointers it was handed, not copies. The test accordingly
  // does not delete these two boundaries after passing them on.
  EXPECT_EQ(WEOP__ask_lower_bnd(op), lower);
  EXPECT_EQ(WEOP__ask_upper_bnd(op), upper);
  EXPECT_EQ(WEOP__ask_curve_bnd(op), lower);
  EXPECT_NE(GM_ask_boundary_tag(lower), 0u) << "the core keeps it";
  ASSERT_NE(WE_ask_geometry_record(op), nullptr);
  EXPECT_EQ(WE_ask_geometry_record(op)->axis_type, 3);
  // Null takes one away and leaves the rest.
  EXPECT_TRUE(WEOP__set_upper_bnd(op, nullptr));
  EXPECT_EQ(WEOP__ask_upper_bnd(op), nullptr);
  EXPECT_EQ(WEOP__ask_lower_bnd(op), lower);
  EXPECT_EQ(WEOP__ask_curve_bnd(op), lower);
  // Faces: a copy of the face boundary's faces; null none.
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(4, {200, 0, 0}, 10, 0, 20, "PF");
  const double origin[3] = {0, 0, 0};
  FBND_face_bnd_s* faces = FBND_create(origin, nullptr);
  FBND_append_item(faces, prism.sides[0], nullptr, nullptr);
  FBND_append_item(faces, prism.sides[1], nullptr, nullptr);
  EXPECT_TRUE(WEOP__set_face_bnd(op, faces));
  // The face boundary is deleted before the faces are asked for, so the answer cannot come from
  // the object that was passed in.
  FBND_delete(faces);
  EXPECT_EQ(WEOP__ask_face_bnd(op), (std::vector<tag_t>{prism.sides[0], prism.sides[1]}));
  EXPECT_TRUE(WEOP__set_face_bnd(op, nullptr));
  EXPECT_TRUE(WEOP__ask_face_bnd(op).empty());
  // Another object is refused and keeps nothing.
  PARAM* other = op->parent();
  EXPECT_FALSE(WEOP__set_lower_bnd(other, lower));
  EXPECT_EQ(WEOP__ask_lower_bnd(other), nullptr);
}

TEST_F(WedmFeature, TheGeometryPoolIsTheAttachedFeaturesAndGoesWithIt) {
  // Without an attached feature there is no pool, and callers must expect null here.
  EXPECT_EQ(WEOP__ask_geometry_memory_pool(op), nullptr);
  WEOP_feature_s* feature = WEOP_create_feature();
  ZQS::Cam::AskWedmFeatureGeom(op)->SetFeature(feature);
  EXPECT_EQ(WEOP__ask_geometry_memory_pool(op), feature->geometry_pool);
  EXPECT_EQ(WEOP__ask_geometry_memory_pool(op->parent()), nullptr) << "no wire-EDM operation";
  WEOP_release_feature(op);
  EXPECT_EQ(ZQS::Cam::AskWedmFeatureGeom(op)->AskFeature(), nullptr);
  // Releasing does more than detach the feature: the live count falls back to 0, so the pointer in
  // feature is dead until it is assigned again below.
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
  WEOP_release_feature(op);  // none attached: nothing
  // An item over an operation with a feature of its own uses that pool and leaves the feature.
  feature = WEOP_create_feature();
  ZQS::Cam::AskWedmFeatureGeom(op)->SetFeature(feature);
  ui.cancel();
  EXPECT_EQ(run_feature(), MT_ANSWER_CANCEL);
  EXPECT_EQ(ZQS::Cam::AskWedmFeatureGeom(op)->AskFeature(), feature);
  // This feature belongs to the test, not to the item, so the test has to release it itself. It
  // must do so before expect_released, which would otherwise count it as left over.
  WEOP_release_feature(op);
  expect_released();
}

}  // namespace wedm_feature_tests
