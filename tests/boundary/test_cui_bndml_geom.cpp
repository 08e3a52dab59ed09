// Create Boundary and Boundary Geometry through the scripted driver: members
// from picked curves (a loop sorted, reverse order), chains and points, the
// member data checks, code 310's rebuild, the maximum, Remove Last Member;
// boundaries from permanent boundaries, names and planar faces, the OK
// refusals by code, Remove Last of a face, the way to Create Boundary and
// back, List Boundaries through the registered lister.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/plane.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "legacy/ui_um_boundary.hpp"
#include "platform/vector.hpp"
#include "sample_boundary.hpp"

namespace cui_bndml_geom_test {
namespace {

using host::geom::Vec3;
using host::testing::PartGeometryPtr;

// Corners of a square of side 10 at height z, named PREFIX1..4 round it.
std::vector<tag_t> square(const std::string& prefix, double x0, double y0, double side, double z) {
  const Vec3 p[4] = {{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}};
  std::vector<tag_t> lines;
  for (int i = 0; i < 4; ++i)
    lines.push_back(host::geom::create_line(p[i], p[(i + 1) % 4], prefix + std::to_string(i + 1)));
  return lines;
}

// Evaluates the member's curve at the parameters stored on the member, not at the curve's own
// ends, so a trimmed member gives its trimmed point. The member keeps its entity as an int, hence
// the cast back to a tag.
Vec3 member_point(const RING_node_s* n, bool start) {
  const BND_classic_member_s* m = BND_classic_member(n);
  EVAL_curve_s data;
  EXPECT_EQ(e7009(static_cast<tag_t>(m->eid), &data), 0);
  double p[3];
  e7000(&data, start ? m->start_parameter : m->end_parameter, p);
  return Vec3::from(p);
}

// Holds one part geometry that the dialog under test fills. The script in ui has to be queued
// before run() is called, because the call plays it through and then returns the dialog's answer:
// -2 after OK, -3 after Cancel.
class CreateBoundary : public host::testing::HostTest {
 protected:
  // The defaults ask for a Part boundary picked from curves. A maximum of 0 does not end the run
  // after the first boundary, as the code 310 test shows, while a maximum of 1 does.
  int run(int code, int kind = GEOM_TYPE_PART, int maximum = 0, bool points = false) {
    return cui_bndml_create_boundary(geometry.get(), code, kind, 0, maximum, 0, nullptr, points ? 1 : 0, nullptr);
  }
  // Steps along the ring list from the first node. An index past the end reaches the lookup as a
  // null node, so tests assert the count before they ask for a boundary.
  RING_header_s* boundary(int index) {
    RING_node_s* n = geometry->first;
    for (int i = 0; n && i < index; ++i) n = n->next;
    return BND_boundary_of_node(n);
  }
  // Owns the part geometry and the boundaries put into it. Tests that loop over cases reset it so
  // that counts start at zero again; a pointer got from boundary() must not be kept across such a
  // reset.
  PartGeometryPtr geometry{BND_classic_create_part_geometry()};
};

TEST_F(CreateBoundary, LoopPickedAtOnceIsAddedInReverseLoopOrderEndToEnd) {
  const std::vector<tag_t> lines = square("L", 0, 0, 10, 0);
  // Picked out of loop order: sorted into the loop, added last to first.
  ui.pick("L3,L1,L4,L2").ok();
  // No plane, type or side is set in the script, so the header values checked below are what the
  // dialog gives by default.
  EXPECT_EQ(run(110), -2);
  ASSERT_EQ(geometry->count, 1);
  RING_header_s* b = boundary(0);
  ASSERT_EQ(b->count, 4);
  // The expected loop is worked out with the same sort, fed in pick order L3, L1, L4, L2 (indices
  // 2, 0, 3, 1), so the test does not assume at which line the sorted loop starts.
  const std::vector<std::vector<tag_t>> loops = SC_sort_wireframes({lines[2], lines[0], lines[3], lines[1]}, 0.001);
  ASSERT_EQ(loops.size(), 1u);
  std::vector<tag_t> added;
  for (RING_node_s* n = b->first; n; n = n->next) added.push_back(static_cast<tag_t>(BND_classic_member(n)->eid));
  // Reverse iterators build the loop backwards: its last line must be the first member.
  EXPECT_EQ(added, std::vector<tag_t>(loops[0].rbegin(), loops[0].rend()));
  // Reversing the order of the lines must not break the joints: the end of each member still has
  // to meet the start of the next, which means members run against their lines where needed.
  for (RING_node_s* n = b->first; n && n->next; n = n->next)
    EXPECT_LT(platform::distance2(member_point(n, false), member_point(n->next, true)), 1e-12);
  // Type 0 is a closed boundary and 1 an open one. Material side 1 is the inside, the side a
  // face's outline also gets in the island test below.
  EXPECT_EQ(BND_classic_header(b)->boundary_type, 0);
  EXPECT_EQ(BND_classic_header(b)->material_side, 1);
  EXPECT_EQ(ui.dialogs().back().title, "Create Boundary");
  EXPECT_EQ(ui.dialogs().back().help_context, "UI_CAM_CREATE_BOUND");
  EXPECT_TRUE(host::help_stack().empty()) << "the help context is popped";
}

// Four lines picked one by one that cross each other like a hash sign: the
// finished boundary's members are trimmed to where they meet; a closed
// boundary also joins its last member to its first, an open one keeps its
// free ends where the picks left them.
TEST_F(CreateBoundary, MembersPickedCrossingAreTrimmedWhereTheyMeet) {
  // Each line overshoots the square of side 10 by 2 at both ends. H1 runs to x = 12 but crosses H2
  // at x = 10, so its trimmed end is (10, 0, 0).
  host::geom::create_line({-2, 0, 0}, {12, 0, 0}, "H1");
  host::geom::create_line({10, -2, 0}, {10, 12, 0}, "H2");
  host::geom::create_line({12, 10, 0}, {-2, 10, 0}, "H3");
  host::geom::create_line({0, 12, 0}, {0, -2, 0}, "H4");
  struct Case {
    const char* type;
    Vec3 first_start, last_end;
  };
  // The two types differ in the outer ends alone. Closed brings both to (0, 0, 0), where H4
  // crosses H1; Open leaves H1's start at (-2, 0, 0) and H4's end at (0, -2, 0).
  const Case cases[] = {{"Closed", {0, 0, 0}, {0, 0, 0}}, {"Open", {-2, 0, 0}, {0, -2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    geometry.reset(BND_classic_create_part_geometry());
    // Four separate picks make members in pick order, unlike the single pick of four lines above,
    // which is sorted and added in reverse.
    ui.set("Type", c.type).pick("H1").pick("H2").pick("H3").pick("H4").ok();
    EXPECT_EQ(run(110), -2);
    ASSERT_EQ(geometry->count, 1);
    RING_header_s* b = boundary(0);
    ASSERT_EQ(b->count, 4);
    // Four members have three inner joints, the same for both types. Each is checked from both
    // sides, as the end of one member and as the start of the next, since trimming one of the two
    // would leave a gap.
    const Vec3 corners[] = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    RING_node_s* n = b->first;
    for (const Vec3& corner : corners) {
      EXPECT_LT(platform::distance2(member_point(n, false), corner), 1e-18);
      EXPECT_LT(platform::distance2(member_point(n->next, true), corner), 1e-18);
      n = n->next;
    }
    EXPECT_LT(platform::distance2(member_point(b->first, true), c.first_start), 1e-18);
    EXPECT_LT(platform::distance2(member_point(b->last, false), c.last_end), 1e-18);
  }
}

TEST_F(CreateBoundary, MemberDataChecksRefuseTheMember) {
  square("C", 0, 0, 10, 0);
  // The last column is compared with the number of boundaries in the part geometry: a refused
  // member leaves none, an accepted one gives a boundary. A null message marks the accepted case.
  struct Case {
    const char* toggle;
    const char* field;
    const char* value;
    const char* message;
    int members;
  } cases[] = {
      {"Cut Feed Rate", "@15", "0", "Cut feed rate must be positive", 0},
      {"Tolerances", "Intol", "0", "Both intol and outtol cannot be zero", 0},
      {"Stock", "@12", "-2", nullptr, 1},  // negative stock accepted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    geometry.reset(BND_classic_create_part_geometry());
    // Custom Member Data comes first because it brings up the group that holds these toggles and
    // fields. The values are set before the pick, since the check runs when the pick makes a
    // member.
    ui.press("Custom Member Data").set(c.toggle, "1").set(c.field, c.value);
    // The refusal is for both tolerances at zero and the table holds one field per case, so the
    // second zero is set here.
    if (std::string(c.toggle) == "Tolerances") ui.set("Outtol", "0");
    ui.pick("C1").ok();
    // Messages pile up over the cases. Taking the count before the run keeps a message of an
    // earlier case from passing as this one's.
    const std::size_t messages = ui.messages().size();
    run(110);
    ASSERT_EQ(geometry->count, c.members);
    if (c.message) {
      ASSERT_GT(ui.messages().size(), messages);
      EXPECT_EQ(ui.messages().back().title, "Invalid Parameters");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    } else {
      // The value -2 has an exact binary form, so the stored stock can be compared without a
      // tolerance.
      EXPECT_EQ(BND_classic_member_app_data(boundary(0)->first)->stock, -2);
    }
  }
}

TEST_F(CreateBoundary, PointsOneThenOkAddsNothingAndCreateNextWaitsForTwo) {
  const tag_t a = host::geom::create_point({0, 0, 0}, "PA");
  const tag_t b = host::geom::create_point({10, 0, 0}, "PB");
  // The pick is made inside a scripted step, so its own result can be tested: the point must be
  // accepted even though it does not yet make a boundary.
  ui.run("pick PA", [a] { EXPECT_TRUE(host::gesture_pick(a)); }).ok();
  // OK still answers -2 here: a single point is dropped quietly and is no reason to refuse the OK.
  EXPECT_EQ(run(110, GEOM_TYPE_PART, 0, true), -2);
  EXPECT_EQ(geometry->count, 0) << "one point makes no boundary";
  // Create Next Boundary: insensitive with one point, sensitive with two; the
  // same point twice in a row is refused.
  ui.run("pick PA", [a] { host::gesture_pick(a); })
      .run("pick PA again", [a] { host::gesture_pick(a); })
      .answer("OK")
      .run("pick PB", [b] { host::gesture_pick(b); })
      .ok();
  // The script picks PA twice. The second pick raises the message, which the queued answer closes,
  // and PB then completes the pair before OK.
  run(110, GEOM_TYPE_PART, 0, true);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Point cannot be selected twice in a row"});
  ASSERT_EQ(geometry->count, 1);
  // PA and PB give one member each, so a count of 2 also shows that the refused second PA added
  // nothing.
  EXPECT_EQ(boundary(0)->count, 2);
  EXPECT_EQ(BND_classic_header(boundary(0))->from_points, 1);
  // The record keeps each item as it was when the dialog came up, so the button reads insensitive
  // although two points were picked later.
  const host::EntrySnapshot* next = ui.dialogs().back().shown("Create Next Boundary");
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->sensitive) << "as shown: no point yet";
}

// The point constructor's loop (a Point Method chosen while point selection
// runs) holds a selection scope; a pick the constructor refuses throws, and
// the scope goes with the exception.
TEST_F(CreateBoundary, ARefusedConstructorPickLeavesNoSelectionScopePushed) {
  // Q1 is a line, which the Existing Point method does not take, so the pick is refused inside the
  // constructor's loop while its scope is pushed.
  square("Q", 0, 0, 10, 0);
  ui.set("Point Method", "Existing Point").pick("Q1");
  EXPECT_THROW(run(110, GEOM_TYPE_PART, 0, true), host::UsageError);
  // Asked after the exception has left the call: a scope still listed here would go on filtering
  // the selections that follow.
  EXPECT_TRUE(SEL_ask_scopes().empty()) << "the constructor's scope was popped";
  EXPECT_EQ(geometry->count, 0);
}

TEST_F(CreateBoundary, Code310StartsBlankWithoutStockAndRebuildsForThePart) {
  square("B", 0, 0, 10, 0);
  square("P", 20, 0, 10, 0);
  // Two of these steps bring the dialog up again: Custom Member Data with its group shown, and
  // Create Next Boundary with the items for the second boundary. With the first showing, that
  // makes the three records checked below.
  ui.press("Custom Member Data").pick("B1").press("Create Next Boundary").cancel();
  run(310, 0);
  ASSERT_GE(ui.dialogs().size(), 3u);
  // Record 1 is the Blank boundary's dialog with the group opened, so an absent Stock, feed or
  // post-command item is left out by the kind of boundary and not by a closed group.
  const host::DialogRecord& blank = ui.dialogs()[1];
  EXPECT_NE(blank.shown("Custom Member Data"), nullptr);
  EXPECT_EQ(blank.shown("Stock"), nullptr);
  EXPECT_EQ(blank.shown("Post Commands At Start"), nullptr);
  EXPECT_EQ(blank.shown("Cut Feed Rate"), nullptr);
  const host::DialogRecord& part = ui.dialogs()[2];
  EXPECT_NE(part.shown("Stock"), nullptr) << "rebuilt for the Part boundary";
  // Cancel drops the boundary in progress but keeps the one Create Next Boundary finished, which
  // is the Blank one.
  ASSERT_EQ(geometry->count, 1);
  EXPECT_EQ(BND_classic_header(boundary(0))->geometry_type, GEOM_TYPE_BLANK);
}

TEST_F(CreateBoundary, MaximumReachedByCreateNextEndsAsOk) {
  square("M", 0, 0, 10, 0);
  // No OK is queued. The run has to end by itself when the first boundary reaches the maximum of
  // 1, and it must then answer -2 as if OK had been pressed.
  ui.pick("M1").press("Create Next Boundary");
  EXPECT_EQ(run(110, GEOM_TYPE_PART, 1), -2);
  EXPECT_EQ(geometry->count, 1);
}

TEST_F(CreateBoundary, RemoveLastMemberNeedsItsEntitySelected) {
  square("R", 0, 0, 10, 0);
  // R2's member is last; deselecting R1 takes no member back. Remove Last
  // takes R2's member; then R1 is no longer selected: nothing.
  ui.pick("R1").pick("R2").pick("-R1").press("Remove Last Member").press("Remove Last Member").ok();
  run(110);
  ASSERT_EQ(geometry->count, 1);
  // Two presses took one member of two: the second press must neither empty the boundary nor fail.
  ASSERT_EQ(boundary(0)->count, 1);
  EXPECT_EQ(host::geom::find(static_cast<tag_t>(BND_classic_member(boundary(0)->first)->eid))->name, "R1");
}

TEST_F(CreateBoundary, ChainingAddsTheChainFromItsStart) {
  square("K", 0, 0, 10, 0);
  // K2 is picked first and has to become the first member. Two OKs are queued, where a run of
  // single picks needs one, because the chain selection takes an answer as well.
  ui.press("Chaining").pick("K2").pick("K4").ok().ok();
  run(110);
  ASSERT_EQ(geometry->count, 1);
  RING_header_s* b = boundary(0);
  // Leaves the exact length of the chain open; what matters is that more than the picked start
  // came in and that the members join up.
  ASSERT_GE(b->count, 2);
  EXPECT_EQ(host::geom::find(static_cast<tag_t>(BND_classic_member(b->first)->eid))->name, "K2");
  for (RING_node_s* n = b->first; n && n->next; n = n->next)
    EXPECT_LT(platform::distance2(member_point(n, false), member_point(n->next, true)), 1e-12);
}

TEST_F(CreateBoundary, UserPlaneCancelledRestoresThePlaneTypeAndTakenIsUsed) {
  square("U", 0, 0, 10, 0);
  // Cancelled: the plane type goes back to the boundary's (automatic).
  ui.set("Plane", "User-Defined").builder(false).cancel();
  // The plane was cancelled first and then the dialog itself, hence -3 with two records: the
  // dialog came up again in between.
  EXPECT_EQ(run(110), -3);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].shown("Plane")->value, "Automatic");
  EXPECT_TRUE(host::help_stack().empty()) << "popped after Cancel too";
  // Taken: the boundary made next lies in the plane given.
  ui.set("Plane", "User-Defined").builder(true, [](ZQS::OM::Object* o) {
    // Stands in for the user in the plane builder: it finds the entity behind the builder's data
    // and moves it to z = 12 with its normal along +z.
    host::geom::Entity* e = host::geom::find(static_cast<ZQS::UICOMP::InitData*>(o)->GetObject());
    e->point = {0, 0, 12};
    e->vector = {0, 0, 1};
  });
  // U1 lies at z = 0, so a plane origin at z = 12 shows that the plane given was used and not one
  // taken from the curve.
  ui.pick("U1").ok();
  EXPECT_EQ(run(110), -2);
  ASSERT_EQ(geometry->count, 1);
  EXPECT_EQ(BND_classic_header(boundary(0))->plane_type, 0);
  EXPECT_DOUBLE_EQ(BND_classic_header(boundary(0))->plane_origin[2], 12);
}

TEST_F(CreateBoundary, FeedUnitLabelsFollowThePartUnits) {
  EXPECT_STREQ(cui_bndml_feed_unit_labels(2)[1], "Ipm") << "an inch part shows inches";
  EXPECT_STREQ(cui_bndml_feed_unit_labels(1)[1], "Mmpm");
}

// Every dialog's unit menu comes from one table: its own "None" mnemonic,
// then the part's units per minute and per revolution.
TEST_F(CreateBoundary, FeedUnitLabelsOfEveryDialog) {
  // Unit 2 selects the inch row; 1 and also 0 select the metric one. The number before None
  // differs in all eight rows, so a dialog that took another dialog's row would fail here even
  // though the unit names are the same.
  const struct {
    int dialog, part_unit;
    std::vector<std::string> labels;
  } cases[] = {
      {CUI_BNDML_kFeedUnitsEdit, 2, {"##270None", "Ipm", "Ipr"}},
      {CUI_BNDML_kFeedUnitsEdit, 1, {"##271None", "Mmpm", "Mmpr"}},
      {CUI_BNDML_kFeedUnitsGeometry, 2, {"##272None", "Ipm", "Ipr"}},
      {CUI_BNDML_kFeedUnitsGeometry, 1, {"##273None", "Mmpm", "Mmpr"}},
      {CUI_BNDML_kFeedUnitsMember, 2, {"##274None", "Ipm", "Ipr"}},
      {CUI_BNDML_kFeedUnitsMember, 1, {"##275None", "Mmpm", "Mmpr"}},
      {CUI_BNDML_kFeedUnitsCreate, 2, {"##276None", "Ipm", "Ipr"}},
      {CUI_BNDML_kFeedUnitsCreate, 0, {"##277None", "Mmpm", "Mmpr"}},
  };
  for (const auto& c : cases) {
    const char* const* got = cui_bndml_feed_unit_labels_of(c.dialog, c.part_unit);
    // Copies the three labels into strings so that their text is compared and not the pointers.
    EXPECT_EQ((std::vector<std::string>{got[0], got[1], got[2]}), c.labels) << c.dialog << " unit " << c.part_unit;
  }
  const char* const* create = cui_bndml_feed_unit_labels(2);
  // Here the pointers are compared on purpose: the short form must return the very same row, not
  // an equal copy.
  EXPECT_EQ(create, cui_bndml_feed_unit_labels_of(CUI_BNDML_kFeedUnitsCreate, 2)) << "Create Boundary keeps its row";
}

// --- Boundary Geometry ------------------------------------------------------------------

class BoundaryGeometry : public CreateBoundary {
 protected:
  // Builds a closed square from four whole lines, parameters 0 to 1, saves it under the given name
  // and then deletes the working boundary. The save has to come first; the permanent boundary
  // lives on without it, which is what lets the tests pick or type its name.
  tag_t permanent(const std::string& name, double x0) {
    RING_header_s* b = BND_classic_create(BND_classic_header_s{});
    for (tag_t line : square(name + "_L", x0, 0, 10, 0)) BND_classic_add_member(b, {0.0, 1.0, static_cast<int>(line), 1});
    const tag_t tag = BNDSaveAsPermanent(b, name.c_str(), nullptr, 0);
    BND_classic_delete(b);
    return tag;
  }
  // The planar face lies at z = 5 with a 50 by 50 outline and a 10 by 10 inner loop from (20, 20)
  // to (30, 30). The cylindrical one gets no loops, since it is there to be refused.
  tag_t face(const std::string& name, bool planar) {
    const host::geom::Frame axes;
    const host::geom::Surface s = planar ? host::geom::Surface::plane({0, 0, 5}, axes, 0, 50, 0, 50)
                                         : host::geom::Surface::cylinder({0, 0, 0}, axes, 5, 0, 3, 0, 5);
    const tag_t f = host::geom::create_face(s, name);
    if (planar) {
      std::vector<tag_t> outer, inner;
      for (tag_t t : square(name + "_O", 0, 0, 50, 5)) outer.push_back(t);
      for (tag_t t : square(name + "_I", 20, 20, 10, 5)) inner.push_back(t);
      host::geom::set_face_loops(f, {outer, inner});
    }
    return f;
  }
  // Mode 1, the default, takes permanent boundaries by pick or name; tests that pick faces pass
  // mode 2.
  int geom(int code, int purpose = 0, int mode = 1, int maximum = 0, int flags = 0) {
    return cui_bndml_create_geometry(geometry.get(), code, 0, purpose, mode, maximum, flags, nullptr, nullptr);
  }
};

TEST_F(BoundaryGeometry, ItemLayoutHiddenAndShown) {
  ui.press("Custom Boundary Data").cancel();
  EXPECT_EQ(geom(110), -3);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].title, "Boundary Geometry");
  EXPECT_EQ(ui.dialogs()[0].help_context, "UI_CAM_BOUND_GEOM");
  // Remove Last stands at index 15 with the custom group hidden and at 25 with it shown: the group
  // puts ten items in front of it. Code that reads items by position depends on this shift.
  EXPECT_EQ(ui.dialogs()[1].at_show[25].label, "Remove Last") << "28 items shown";
  EXPECT_EQ(ui.dialogs()[1].at_show[16].choices, (std::vector<std::string>{"None", "Mmpm", "Mmpr"}));
  EXPECT_EQ(ui.dialogs()[0].at_show[15].label, "Remove Last");
  EXPECT_EQ(ui.dialogs()[0].at_show[0].choices,
            (std::vector<std::string>{"Curves/Edges...", "Boundary", "Face", "Points..."}));
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(BoundaryGeometry, OkRefusalsByCode) {
  struct Case {
    int code;
    const char* message;  // null: accepted
  } cases[] = {{110, nullptr}, {260, nullptr}, {210, nullptr}, {211, nullptr}, {320, "No boundaries selected"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    geometry.reset(BND_classic_create_part_geometry());
    const std::size_t messages = ui.messages().size();
    // An accepted OK ends the run. A refused one leaves the dialog up, so a Cancel is queued for
    // that case and the answer becomes -3.
    ui.ok();
    if (c.message) ui.cancel();
    EXPECT_EQ(geom(c.code), c.message ? -3 : -2);
    if (c.message) {
      ASSERT_GT(ui.messages().size(), messages);
      EXPECT_EQ(ui.messages().back().title, "Boundary Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    }
  }
  // Code 310 with one (Blank) boundary: the part boundary is still missing.
  geometry.reset(BND_classic_create_part_geometry());
  // The first boundary picked under code 310 becomes the Blank one. OK is then refused for want of
  // a Part boundary, yet the Blank boundary stays in the geometry after Cancel.
  permanent("BLANK1", 0);
  ui.pick("BLANK1").ok().cancel();
  EXPECT_EQ(geom(310), -3);
  ASSERT_EQ(geometry->count, 1);
  EXPECT_EQ(BND_classic_header(boundary(0))->geometry_type, GEOM_TYPE_BLANK);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"You must select the part boundary"});
}

TEST_F(BoundaryGeometry, MaximumOneEndsAfterTheFirstPermanentBoundary) {
  permanent("PB1", 0);
  // With no OK in the script, the maximum of 1 must end the run right after the pick, without
  // showing the dialog a second time.
  ui.pick("PB1");
  EXPECT_EQ(geom(320, 0, 1, 1), -2);
  ASSERT_EQ(geometry->count, 1);
  EXPECT_EQ(boundary(0)->count, 4);
  EXPECT_EQ(BND_classic_header(boundary(0))->boundary_type, 1) << "code 320 makes it open";
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(BoundaryGeometry, FacesEndTheRunFor320NotFor260AndRemoveLastTakesAllOfAFace) {
  face("TOPF", true);
  ui.pick("TOPF");
  EXPECT_EQ(geom(320, 0, 2), -2);
  EXPECT_EQ(geometry->count, 1) << "code 320 ignores holes by the customer default";
  EXPECT_EQ(ui.dialogs().size(), 1u);
  geometry.reset(BND_classic_create_part_geometry());
  // Looks at the count in the middle of the run, between the pick and Remove Last. The final count
  // of 0 alone could not tell a removed face from one that was never taken.
  ui.pick("TOPF").run("count", [this] { EXPECT_EQ(geometry->count, 2) << "the outer loop and the hole"; });
  ui.press("Remove Last").ok();
  EXPECT_EQ(geom(260, 0, 2), -2);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "shown again for more faces";
  EXPECT_EQ(geometry->count, 0) << "both boundaries of the face went";
}

// A face with a hole and a boss standing on it: the hole's boundary takes
// the material outside it, the island's inside it, as the face's outline;
// each is left out when its Ignore toggle is on.
TEST_F(BoundaryGeometry, FacesGiveTheirHolesAndIslandsAsTheIgnoreTogglesSay) {
  const host::geom::Frame axes;
  const tag_t deck = host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, axes, 0, 30, 0, 30), "DECK");
  const std::vector<tag_t> outline = square("DECK_O", 0, 0, 30, 0);
  const std::vector<tag_t> hole = square("DECK_H", 3, 3, 3, 0);
  const std::vector<tag_t> island = square("DECK_I", 10, 10, 10, 0);
  // Hole and island are handed over in the same way; nothing here says which is which.
  host::geom::set_face_loops(deck, {outline, hole, island});
  // The boss's side stands on the island's edges, above the deck.
  host::geom::Frame upright;
  // Local y points up and z along -y, which is x cross y for x = (1, 0, 0). The side face
  // therefore starts at (10, 10, 0), runs 10 along x and rises 5 above the deck.
  upright.y = {0, 0, 1};
  upright.z = {0, -1, 0};
  const tag_t boss = host::geom::create_face(host::geom::Surface::plane({10, 10, 0}, upright, 0, 10, 0, 5), "BOSS");
  // The boss uses the same edge tags as the deck's inner loop. That shared edge is what makes the
  // loop an island, while the hole's edges belong to the deck alone.
  host::geom::set_face_loops(boss, {island});
  struct Case {
    const char* holes;
    const char* islands;
    std::vector<int> sides;  // each boundary's material side, the outline first
  };
  // Side 1 is material inside, 2 outside. With holes ignored {1, 1} remains, outline and island;
  // with islands ignored {1, 2}, outline and hole.
  const Case cases[] = {
      {"off", "off", {1, 2, 1}},  // outline, hole, island
      {"off", "on", {1, 2}},
      {"on", "off", {1, 1}},
      {"on", "on", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("holes ") + c.holes + ", islands " + c.islands);
    geometry.reset(BND_classic_create_part_geometry());
    // Cancel ends the run but keeps the boundaries the pick has already made, so they can still be
    // read afterwards.
    ui.set("Ignore Holes", c.holes).set("Ignore Islands", c.islands).pick("DECK").cancel();
    geom(260, 0, 2);
    std::vector<int> sides;
    for (RING_node_s* n = geometry->first; n; n = n->next)
      sides.push_back(BND_classic_header(BND_boundary_of_node(n))->material_side);
    EXPECT_EQ(sides, c.sides);
  }
}

TEST_F(BoundaryGeometry, NonPlanarFaceAndNegativeStockOfCheckRefused) {
  face("ROUND", false);
  face("FLAT", true);
  ui.pick("ROUND").cancel();
  geom(260, 0, 2);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Selected face is not planar"});
  EXPECT_EQ(geometry->count, 0);
  // Negative stock: refused on a Check boundary, accepted on a Part one.
  struct Case {
    // FLAT gives two boundaries, its outline and its inner loop, when accepted. A refusal must
    // leave none, not one of the two.
    const char* type;
    int boundaries;
  } cases[] = {{"Check", 0}, {"Part", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    geometry.reset(BND_classic_create_part_geometry());
    ui.press("Custom Boundary Data").set("Geometry Type", c.type).set("Stock", "1").set("@11", "-1").pick("FLAT").cancel();
    geom(260, 0, 2);
    EXPECT_EQ(geometry->count, c.boundaries);
  }
  // Read after both cases: the Check refusal is still the last message, so the Part case with the
  // same negative stock raised none.
  EXPECT_EQ(ui.messages().back().lines,
            std::vector<std::string>{"Stock must be greater than or equal to zero for Check or Trim boundary"});
}

TEST_F(BoundaryGeometry, PointsAndBackShowsFaceForCode110) {
  // Choosing Points opens Create Boundary, Back returns to Boundary Geometry and Cancel ends that,
  // which gives the three records.
  ui.set("Mode", "Points...").back().cancel();
  EXPECT_EQ(geom(110), -3);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Create Boundary");
  EXPECT_NE(ui.dialogs()[1].shown("Point Method"), nullptr);
  EXPECT_EQ(ui.dialogs()[2].at_show[0].value, "Face");
}

TEST_F(BoundaryGeometry, TypedNameTakesTheBoundaryAndUnknownNameNothing) {
  permanent("NAMED", 0);
  // OK with a name typed looks the name up and keeps the dialog open, whether or not it is found.
  // The third OK has no new name to take and ends the run.
  ui.set("Name", "NOSUCH").ok().set("Name", "NAMED").ok().ok();
  EXPECT_EQ(geom(210), -2);
  ASSERT_EQ(geometry->count, 1);
  EXPECT_EQ(boundary(0)->count, 4);
}

TEST_F(BoundaryGeometry, ListBoundariesRunsTheRegisteredLister) {
  // The lister is a lambda without captures, so the counter it raises has to be static. It is set
  // to zero separately because a static keeps its value when the test is repeated in one process.
  static int listed = 0;
  listed = 0;
  cui_bndml_register_list_boundaries([] { ++listed; });
  ui.press("List Boundaries").cancel();
  geom(210);
  // The registration outlives the test, so um0170 is registered afterwards; otherwise later tests
  // would go on running the counting lambda.
  cui_bndml_register_list_boundaries(um0170);
  EXPECT_EQ(listed, 1);
}

}  // namespace
}  // namespace cui_bndml_geom_test
