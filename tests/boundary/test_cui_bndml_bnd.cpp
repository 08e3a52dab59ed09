// Edit Boundary through the scripted driver: starting, outcomes, the item
// layout, titles and labels, cycling, planes, type changes, propagation,
// removal, custom data checks and the permanent boundary's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "boundary/cui_bndml_bnd_internal.hpp"
#include "host/geom/part.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/plane.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"

namespace cui_bndml_bnd_test {
namespace {

using host::testing::PartGeometryPtr;

// Counts nodes from zero and does not look at the removed flag, so a boundary that is only marked
// removed keeps its index, while one taken out of the ring moves the later ones down by one.
RING_header_s* boundary_at(const RING_header_s* ring, int index) {
  RING_node_s* n = ring->first;
  for (int i = 0; i < index && n; ++i) n = n->next;
  return BND_boundary_of_node(n);
}

// Looks for the whole text as one log entry, so a partial message does not match. The entire log
// is searched, not just its last entry.
bool status_said(const std::string& text) {
  const auto& log = host::status_area_log();
  return std::find(log.begin(), log.end(), text) != log.end();
}

// Each test gets a fresh sample ring: the closed block at 0, the island at 1 and the open boundary
// at 2. Answers are queued on ui first and played back when run opens the dialogs. The dialog
// records pile up over several runs within one test, so an index into ui.dialogs() counts from the
// first run on.
class EditBoundary : public host::testing::HostTest {
 protected:
  // Runs the dialog on the sample geometry; answers the function's result.
  int run(int code, RING_header_s* ring = nullptr) {
    // A null ring stands for the fixture's own sample. The outcome comes back through the member,
    // so it keeps its value from one run to the next.
    return cui_bndml_edit_geometry(ring ? ring : sample.get(), code, 7, &outcome, &defaults);
  }
  // The boundary type is the first entry of the dialog, read here as it stood when the dialog was
  // shown.
  std::string type_shown(std::size_t dialog) const { return ui.dialogs()[dialog].at_show[0].value; }
  PartGeometryPtr sample = host::testing::make_sample_part_geometry();
  RING_header_s* block() const { return boundary_at(sample.get(), 0); }
  RING_header_s* island() const { return boundary_at(sample.get(), 1); }
  RING_header_s* open() const { return boundary_at(sample.get(), 2); }
  // Intol, outtol, cut feed with its unit, and blank distance, in that order. Stock has no default
  // here.
  APP_BND_DEFAULT defaults{0.03, 0.01, 250.0, 1, 2.5};
  int outcome = 0;
};

// All three refusals answer 0 and the first two also set outcome 2. Cancel gives outcome 2 as well
// but answers 1, so only the function's result tells a refusal from a cancelled dialog.
TEST_F(EditBoundary, CannotStartWithoutAValidBoundary) {
  PartGeometryPtr empty(BND_classic_create_part_geometry());
  EXPECT_EQ(run(110, empty.get()), 0);
  EXPECT_EQ(outcome, 2);
  EXPECT_TRUE(status_said("No boundaries in part geometry"));
  // The last argument is the number of valid boundaries. With 0 of 3 the ring has nodes but none
  // that can be edited, which gives a different message from the empty ring.
  PartGeometryPtr invalid = host::testing::make_sized_part_geometry(3, 4, 0);
  // Cleared so that the next check cannot pass on the 2 left by the first run.
  outcome = 0;
  EXPECT_EQ(run(110, invalid.get()), 0);
  EXPECT_EQ(outcome, 2);
  EXPECT_TRUE(status_said("Invalid boundary node in part geometry"));
  // A boundary without application data is not loaded.
  PartGeometryPtr bare(BND_classic_create_part_geometry());
  // Built by hand with a single line as its member and no application data, so that this is the
  // one thing that keeps it from loading.
  RING_header_s* b = BND_classic_create({});
  BND_classic_add_member(b, {0.0, 1.0, static_cast<int>(host::geom::create_line({0, 0, 0}, {1, 0, 0})), 0});
  BNDInsertBoundaryToPartGeom(bare.get(), nullptr, b);
  EXPECT_EQ(run(110, bare.get()), 0);
  EXPECT_TRUE(status_said("Cannot read application data of BND"));
  // The records cover all three runs, so this shows that none of the refusals opened a dialog.
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_TRUE(host::help_stack().empty());
}

// The function answers 1 for each way of leaving the dialog; only the outcome tells them apart,
// with 3 for OK, 2 for Cancel and 1 for Back.
TEST_F(EditBoundary, OutcomeByAnswer) {
  struct Case {
    const char* answer;
    int outcome;
  } cases[] = {{"ok", 3}, {"cancel", 2}, {"back", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ui.script(c.answer);
    EXPECT_EQ(run(110), 1);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(DISP_ask_refresh_callback_count(), 0) << "the refresh callback is taken back";
    EXPECT_TRUE(host::help_stack().empty());
  }
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.help_context, "UI_CAM_EDIT_GEOM");
  EXPECT_EQ(d.cue, "Cycle through boundaries or select one to edit");
}

// The custom data group sits in the middle of the layout. Entries behind it move by 10 when it is
// hidden, so the higher indexes used in other tests hold only while the group is shown, as it is
// for the sample's block.
TEST_F(EditBoundary, ItemLayoutWithCustomDataShownOrHidden) {
  ui.ok();
  run(110);
  const host::DialogRecord& shown = ui.dialogs()[0];
  ASSERT_EQ(shown.at_show.size(), 30u) << "the sample's block uses custom values: shown at once";
  EXPECT_EQ(shown.at_show[8].kind, MT_KIND_LABEL);
  EXPECT_EQ(shown.at_show[9].label, "Tolerances");
  EXPECT_EQ(shown.at_show[10].value, "0.03");
  EXPECT_EQ(shown.at_show[18].choices, (std::vector<std::string>{"None", "Mmpm", "Mmpr"}));
  EXPECT_EQ(shown.at_show[25].pixmap, "smallleftarrow");
  // Without any custom value in use the group starts hidden, 10 entries fewer.
  PartGeometryPtr plain = host::testing::make_sized_part_geometry(2, 4, 2);
  // The button does not end the editing: the dialog is shown again with the group open. Together
  // with the first run above that makes three records, numbered 0 to 2.
  ui.press("Custom Boundary Data").ok();
  run(320, plain.get());
  ASSERT_EQ(ui.dialogs().size(), 3u);
  const host::DialogRecord& hidden = ui.dialogs()[1];
  ASSERT_EQ(hidden.at_show.size(), 20u);
  EXPECT_EQ(hidden.at_show[8].kind, MT_KIND_BUTTON);
  // The arrow that stands at 25 in the full layout: 25 - 10 = 15.
  EXPECT_EQ(hidden.at_show[15].pixmap, "smallleftarrow");
  EXPECT_EQ(ui.dialogs()[2].at_show.size(), 30u) << "the button shows the group";
  EXPECT_EQ(ui.dialogs()[2].at_show[10].value, "0") << "from the boundary's data, not the defaults";
}

// A toolkit error goes on as the host's severe error from the dialog's
// source; the help context, the refresh callback and a propagation's list
// are all taken back on the way out.
TEST_F(EditBoundary, ToolkitErrorLeavesNothingBehind) {
  // Select starts a propagation and the point picks the island, so a list is in being when the
  // unknown button makes the toolkit fail.
  ui.press("Select").point(50, 25, 30).press("No Such Button");
  try {
    run(110);
    // Records the failure without leaving the test, so the checks of the help stack and the
    // callback below still run.
    ADD_FAILURE() << "the error was swallowed";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.file(), "cui_bndml_bnd");
    EXPECT_EQ(e.line(), 913);
  }
  EXPECT_TRUE(host::help_stack().empty());
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
}

// Entry 18 is the feed unit list as long as the custom data group is shown, which the sample's
// block brings about. The units are switched before the dialog opens.
TEST_F(EditBoundary, InchPartOffersInchFeedUnits) {
  host::set_part_units(PART_UNITS_INCH);
  ui.ok();
  run(110);
  EXPECT_EQ(ui.dialogs()[0].at_show[18].choices, (std::vector<std::string>{"None", "Ipm", "Ipr"}));
}

// Title and label are decided separately: a Trim boundary under code 211 keeps the plain title and
// still says Reselect. Neither follows from the kind alone, as Blank shows with 110 against 210.
// The unknown kind 9 falls back to the plain title and Remove.
TEST_F(EditBoundary, TitlesAndRemoveLabelsByKindAndCode) {
  struct Case {
    int kind, code;
    const char* title;
    const char* label;
  } cases[] = {
      {GEOM_TYPE_PART, 110, "Edit Boundary", "Remove"},          {GEOM_TYPE_PART, 210, "Edit Boundary", "Remove"},
      {GEOM_TYPE_PART, 320, "Edit Part Boundary", "Reselect"},   {GEOM_TYPE_ISLAND, 260, "Edit Boundary", "Remove"},
      {GEOM_TYPE_ISLAND, 211, "Edit Island Boundary", "Remove"}, {GEOM_TYPE_ISLAND, 310, "Edit Island Boundary", "Remove"},
      {GEOM_TYPE_BLANK, 110, "Edit Boundary", "Remove"},         {GEOM_TYPE_BLANK, 210, "Edit Blank Boundary", "Reselect"},
      {GEOM_TYPE_BLANK, 310, "Edit Blank Boundary", "Reselect"}, {GEOM_TYPE_TRIM, 260, "Edit Boundary", "Remove"},
      {GEOM_TYPE_TRIM, 211, "Edit Boundary", "Reselect"},        {GEOM_TYPE_CHECK, 320, "Edit Boundary", "Reselect"},
      {9, 320, "Edit Boundary", "Remove"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.code));
    EXPECT_STREQ(cui_bndml_edit_title(c.kind, c.code), c.title);
    EXPECT_STREQ(cui_bndml_remove_label(c.kind, c.code), c.label);
  }
  // The dialog shows them.
  ui.ok();
  // Code 320 with the Part block as the current boundary is a pair where both texts differ from
  // the fallback, so the dialog cannot pass by showing the plain ones.
  run(320);
  EXPECT_EQ(ui.dialogs()[0].title, "Edit Part Boundary");
  EXPECT_EQ(ui.dialogs()[0].at_show[22].choices[1], "Reselect");
}

// Each step closes the dialog and opens it again for the next boundary, so four presses and the OK
// make five records: block, island, open, block, open.
TEST_F(EditBoundary, CyclingWrapsAndSkipsInvalidBoundaries) {
  ui.press("Next").press("Next").press("Next").press("Previous").ok();
  run(320);
  ASSERT_EQ(ui.dialogs().size(), 5u);
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Island Boundary");
  EXPECT_EQ(type_shown(2), "Open");
  EXPECT_EQ(ui.dialogs()[3].title, "Edit Part Boundary");
  EXPECT_EQ(type_shown(3), "Closed") << "Next after the last wraps round to the block";
  EXPECT_EQ(type_shown(4), "Open") << "Previous before the first wraps to the last";
  // A removed boundary is skipped.
  BND_classic_header(island())->removed = 1;
  // This run adds records 5 and 6. It starts on the block, and Next passes over the island, which
  // is marked but still in the ring, to reach the open boundary.
  ui.press("Next").ok();
  run(320);
  EXPECT_EQ(type_shown(6), "Open");
}

// Stepping with the custom data hidden keeps them hidden and writes them
// back unchanged; after another answer a boundary that now uses a custom
// value shows the group.
TEST_F(EditBoundary, CustomDataStayHiddenWhileCyclingAndShowOnceInUse) {
  // Four boundaries of which three are valid; the first is the removed one, so the dialog opens on
  // index 1. The presses then go to 2, to 3, round to 1 and back to 3, which is the boundary
  // changed below.
  PartGeometryPtr plain = host::testing::make_sized_part_geometry(4, 4, 3);
  RING_header_s* last = boundary_at(plain.get(), 3);
  ui.press("Next").press("Next").press("Next").press("Previous");
  // Runs while the dialog is up and changes the stored data behind it. Information is an answer
  // other than stepping, and after it the group appears in the sixth dialog.
  ui.run("a stock in use", [last] { BNDPutBoundaryAppStock(last, 1, 2.5); });
  ui.press("Information").ok();
  run(320, plain.get());
  ASSERT_EQ(ui.dialogs().size(), 6u);
  for (std::size_t d = 0; d < 5; ++d) EXPECT_EQ(ui.dialogs()[d].at_show.size(), 20u) << "dialog " << d;
  EXPECT_EQ(ui.dialogs()[5].at_show.size(), 30u) << "the group shows once a boundary uses custom data";
  // Both were left by stepping while their custom data were hidden, so a write of wrong use flags
  // would show here.
  for (int b = 1; b < 3; ++b) EXPECT_EQ(BND_classic_app_data(boundary_at(plain.get(), b))->use_stock, 0);
  EXPECT_EQ(BND_classic_header(boundary_at(plain.get(), 0))->removed, 1) << "the first is skipped";
}

TEST_F(EditBoundary, UnchangedOkWritesNothing) {
  // Copies by value, as the pointers lead to the live data that the dialog may write. Comparing
  // the whole blocks also covers fields that the dialog does not show.
  const BND_classic_header_s header = *BND_classic_header(block());
  const APP_BND data = *BND_classic_app_data(block());
  ui.ok();
  run(110);
  EXPECT_EQ(std::memcmp(&header, BND_classic_header(block()), sizeof header), 0);
  EXPECT_EQ(std::memcmp(&data, BND_classic_app_data(block()), sizeof data), 0);
  EXPECT_EQ(host::cam::boundary_member_updates(), 0);
}

// Loading a plane and leaving the boundary must not count as a change because of rounding. A
// rewrite would also update the members, hence the check of the counter.
TEST_F(EditBoundary, PlaneWithin1eMinus8IsNotRewritten) {
  BND_classic_header_s* h = BND_classic_header(island());
  // The nudge is made before the dialog loads the plane, so writing back a plane rounded to its
  // old values would show in the byte comparison.
  for (double& v : h->plane_origin) v += 1e-9;
  for (double& v : h->plane_matrix) v += 1e-9;
  const BND_classic_header_s before = *h;
  ui.press("Next").ok();  // shown and left with OK: the plane is the one loaded
  run(110);
  EXPECT_EQ(std::memcmp(&before, h, sizeof before), 0);
  EXPECT_EQ(host::cam::boundary_member_updates(), 0);
  EXPECT_TRUE(cui_bndml_plane_unchanged(before.plane_origin, before.plane_matrix, h->plane_origin, h->plane_matrix));
  // One origin coordinate moved by 2e-8, twice the tolerance, is enough to make the plane a
  // changed one.
  double moved[3] = {before.plane_origin[0] + 2e-8, before.plane_origin[1], before.plane_origin[2]};
  EXPECT_FALSE(cui_bndml_plane_unchanged(moved, before.plane_matrix, h->plane_origin, h->plane_matrix));
}

// Choosing User-Defined opens the plane constructor at once. If that is cancelled there is no
// plane to use, so the second dialog must show Automatic again and the header must keep type 1.
TEST_F(EditBoundary, CancelledPlaneConstructorRestoresThePlaneType) {
  ui.set("Plane", "User-Defined");
  ui.builder(false);
  ui.ok();
  run(110);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].at_show[1].value, "Automatic");
  EXPECT_EQ(BND_classic_header(block())->plane_type, 1);
  EXPECT_EQ(host::cam::boundary_member_updates(), 0);
}

TEST_F(EditBoundary, ConstructedPlaneMakesTheBoundaryUserDefined) {
  ui.set("Plane", "User-Defined");
  // Plays the user's part in the constructor: the builder's object leads to the plane entity,
  // which gets its origin at height 12 and its normal along Z before the OK.
  ui.builder(true, [](ZQS::OM::Object* o) {
    host::geom::Entity* e = host::geom::find(static_cast<ZQS::UICOMP::InitData*>(o)->GetObject());
    e->point = {0, 0, 12};
    e->vector = {0, 0, 1};
  });
  ui.ok();
  run(110);
  const BND_classic_header_s* h = BND_classic_header(block());
  // Type 0 is the user-defined plane and 1 the automatic one. The new plane affects the members
  // too, which are updated once.
  EXPECT_EQ(h->plane_type, 0);
  EXPECT_DOUBLE_EQ(h->plane_origin[2], 12.0);
  EXPECT_EQ(host::cam::boundary_member_updates(), 1);
}

// Only the OK to the warning may delete members. Cancel must leave the type open and all three
// members in place; OK closes the boundary and leaves two, with no extended or trimmed one among
// them.
TEST_F(EditBoundary, ClosingAnOpenBoundaryWithExtensionsAsksFirst) {
  struct Case {
    const char* answer;
    int type;
    int members;
  } cases[] = {{"Cancel", 1, 3}, {"OK", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Made anew for each case, because the accepted warning changes the boundary for good.
    PartGeometryPtr g = host::testing::make_sample_part_geometry();
    // The dialog starts on the block, so Previous wraps straight to the open boundary at the end
    // of the ring.
    ui.press("Previous").set("Type", "Closed").answer(c.answer).ok();
    run(110, g.get());
    RING_header_s* b = boundary_at(g.get(), 2);
    EXPECT_EQ(BND_classic_header(b)->boundary_type, c.type);
    EXPECT_EQ(b->count, c.members);
    EXPECT_EQ(BNDHasTrimmed(b), c.type == 1);
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.lines, std::vector<std::string>{"All Previous Extended/Trimmed Lines Will Be Deleted"});
  }
}

// The first two points hit the island and the third the block, which is the current boundary and
// so the source of the plane.
TEST_F(EditBoundary, PropagationGivesTheCurrentPlaneToPickedBoundaries) {
  // The island: picked twice (listed once), the block itself adds nothing.
  ui.press("Select").point(50, 25, 30).point(50, 25, 30).point(0, 40, 30).press("Complete").ok();
  // The script above is only queued, so this still happens before the dialog loads the block. The
  // height 31 differs from the 30 of the sample's other planes and shows where the plane went.
  BND_classic_header(block())->plane_type = 0;
  BND_classic_header(block())->plane_origin[2] = 31.0;
  run(110);
  const BND_classic_header_s* h = BND_classic_header(island());
  // The island has type 0 in the sample already, so the origin in the next check is what proves
  // that the plane was copied.
  EXPECT_EQ(h->plane_type, 0);
  EXPECT_DOUBLE_EQ(h->plane_origin[2], 31.0);
  EXPECT_EQ(host::cam::boundary_member_updates(), 1) << "the island's plane changed once";
  // The open boundary was not picked and keeps its own height.
  EXPECT_EQ(BND_classic_header(open())->plane_origin[2], 30.0);
}

// During a propagation Back undoes the last pick instead of leaving the dialog. With the island
// off the list nothing is left to receive the plane, and the OK that follows ends the dialog.
TEST_F(EditBoundary, BackTakesTheLastPickedBoundaryOffTheList) {
  ui.press("Select").point(50, 25, 30).back().ok();
  run(110);
  EXPECT_EQ(BND_classic_header(island())->plane_type, 0) << "as the sample has it";
  EXPECT_EQ(host::cam::boundary_member_updates(), 0);
  EXPECT_EQ(ui.dialogs().size(), 1u) << "Back was refused while the list held a boundary";
  EXPECT_FALSE(ui.dialogs()[0].at_close[6].insensitive_choices.empty()) << "the emptied list ended the propagation";
  // OK gives 3; had Back closed the dialog it would be 1.
  EXPECT_EQ(outcome, 3);
}

// Remove has two effects: the boundary leaves the ring, or it stays there and is only marked. The
// ring count and the flag together tell which one happened.
TEST_F(EditBoundary, RemoveByCodeAndKind) {
  struct Case {
    int code;
    int press_next;     // which boundary is current
    int face_association;
    int ring_count;     // boundaries left in the ring
    bool marked;
  } cases[] = {
      {110, 0, 1, 2, false},  // a face boundary that may drop its face goes
      {110, 0, 0, 3, true},   // one that may not is marked removed
      {320, 1, 1, 2, false},  // an island without face goes
      {320, 0, 1, 3, false},  // a Part boundary of code 320 is reselected: nothing here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.face_association));
    PartGeometryPtr g = host::testing::make_sample_part_geometry();
    BND_classic_header_s* h = BND_classic_header(boundary_at(g.get(), 0));
    // Gives the first boundary a face, so that the face association decides whether it can be
    // dropped.
    h->face = host::geom::create_entity(ENTITY_SOLID, 0);
    h->face_association = c.face_association;
    for (int i = 0; i < c.press_next; ++i) ui.press("Next");
    // For a Part boundary under code 320 the button carries the label Reselect, so the script has
    // to press it by that name.
    const bool reselect = c.code == 320 && c.press_next == 0;
    ui.press(reselect ? "Reselect" : "Remove");
    if (reselect) ui.ok();  // Boundary Geometry picks nothing
    ui.ok();
    run(c.code, g.get());
    EXPECT_EQ(g->count, c.ring_count);
    // The header pointer belongs to the first boundary. In the first case that one has left the
    // ring, so the header is read only where all three are still there.
    if (c.ring_count == 3) {
      EXPECT_EQ(h->removed != 0, c.marked);  // still in the ring
    }
  }
}

TEST_F(EditBoundary, ReselectAllByCode) {
  // After the cancelled warning the dialog stays open and needs the OK to end.
  ui.press("Reselect All").answer("Cancel").ok();
  run(110);
  EXPECT_EQ(sample->count, 3) << "the warning cancelled changes nothing";
  EXPECT_EQ(ui.messages().back().title, "Reselect All");
  EXPECT_EQ(ui.messages().back().lines.front(), "All selected geometry will be removed.\nDo you want to continue?");
  // Code 320 removes the island and keeps the Part boundaries (they are reselected).
  ui.press("Reselect All").answer("OK").ok();
  run(320);
  EXPECT_EQ(sample->count, 2);
  // With the island gone the open boundary has moved from index 2 to 1; its type 1 shows that the
  // right one was removed.
  EXPECT_EQ(BND_classic_header(boundary_at(sample.get(), 1))->boundary_type, 1);
  // Code 110 removes them all and goes on as Append (Boundary Geometry,
  // cancelled here): the dialog ends as the last boundary went.
  const std::size_t before = ui.dialogs().size();
  ui.press("Reselect All").answer("OK").cancel();
  EXPECT_EQ(run(110), 1);
  // The last answer was Cancel, but it went to Boundary Geometry. The boundaries are gone by then,
  // so the outcome is 3, as for OK, and not 2.
  EXPECT_EQ(outcome, 3);
  EXPECT_EQ(sample->count, 0);
  // The two new records are the edit dialog and Boundary Geometry; the edit dialog does not come
  // back.
  ASSERT_EQ(ui.dialogs().size(), before + 2);
  EXPECT_EQ(ui.dialogs().back().title, "Boundary Geometry");
}

// Removing the only boundary leaves nothing to edit, so Boundary Geometry opens. Its Cancel does
// not bring the boundary back, and the outcome stays 3.
TEST_F(EditBoundary, LastBoundaryOfCode260RemovedContinuesAsAppend) {
  PartGeometryPtr one = host::testing::make_sized_part_geometry(1, 4, 1);
  ui.press("Remove").cancel();  // Append's Boundary Geometry cancelled
  EXPECT_EQ(run(260, one.get()), 1);
  EXPECT_EQ(outcome, 3);
  EXPECT_EQ(one->count, 0);
}

// Every kind of bad value has its own code. A negative stock is an error for Trim (11) but
// accepted for Part (0). Tolerances may be zero one at a time but not both (6). The text 1e400 is
// beyond the range of a double and gives 3, while a negative outtol gives 5.
TEST_F(EditBoundary, CustomDataChecksByCode) {
  struct Case {
    const char* intol;
    const char* outtol;
    const char* stock;
    const char* feed;
    const char* blank;
    int kind;
    int code;
  } cases[] = {
      {"x", "0.1", "0", "1", "0", GEOM_TYPE_PART, 2},    {"-1", "0.1", "0", "1", "0", GEOM_TYPE_PART, 4},
      {"0.1", "1e400", "0", "1", "0", GEOM_TYPE_PART, 3}, {"0.1", "-0.5", "0", "1", "0", GEOM_TYPE_PART, 5},
      {"0", "0", "0", "1", "0", GEOM_TYPE_PART, 6},      {"0.1", "0.1", "nan", "1", "0", GEOM_TYPE_PART, 7},
      {"0.1", "0.1", "-1", "1", "0", GEOM_TYPE_TRIM, 11}, {"0.1", "0.1", "-1", "1", "0", GEOM_TYPE_PART, 0},
      {"0.1", "0.1", "0", "", "0", GEOM_TYPE_PART, 8},   {"0.1", "0.1", "0", "0", "0", GEOM_TYPE_PART, 9},
      {"0.1", "0.1", "0", "1", "-2", GEOM_TYPE_PART, 10}, {"0.1", "0.1", "0", "1", "b", GEOM_TYPE_PART, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CUI_BNDML_custom_text_s t;
    // All four groups are in use, so no value escapes its check because its group is switched off.
    t.use_tolerances = t.use_stock = t.use_feed = t.use_blank = 1;
    t.intol = c.intol;
    t.outtol = c.outtol;
    t.stock = c.stock;
    t.feed = c.feed;
    t.blank = c.blank;
    // Differs from each typed text, so every value counts as edited; a text left as it was shown
    // would keep the stored number.
    t.shown_intol = t.shown_outtol = t.shown_stock = t.shown_feed = t.shown_blank = "as shown";
    APP_BND data;
    // A marker that no case types. After the accepted case intol is 0.1, and after a failure it
    // must still be 9.
    data.intol = 9.0;
    EXPECT_EQ(cui_bndml_check_custom_data(t, c.kind, &data), c.code);
    EXPECT_EQ(data.intol == 9.0, c.code != 0) << "a failure stores nothing";
  }
  EXPECT_STREQ(cui_bndml_custom_data_message(11),
               "Stock must be greater than or equal to zero for Check or Trim boundary");
  EXPECT_STREQ(cui_bndml_custom_data_message(6), "Both intol and outtol cannot be zero");
}

TEST_F(EditBoundary, BadCustomValueKeepsTheUserOnTheBoundaryAndWritesNothing) {
  const APP_BND data = *BND_classic_app_data(block());
  // The first bad value stops Next and the second stops OK, each with a message. Cancel does not
  // need valid values and is the way out.
  ui.set("Intol", "abc").press("Next").set("Intol", "abc").ok().cancel();
  run(110);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Invalid Parameters");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Non-numeric data has been entered for intol"});
  EXPECT_EQ(ui.dialogs().size(), 1u) << "Next and OK did nothing";
  EXPECT_EQ(outcome, 2);
  EXPECT_EQ(std::memcmp(&data, BND_classic_app_data(block()), sizeof data), 0);
}

TEST_F(EditBoundary, StockTypedIsWrittenWhenTheBoundaryIsLeft) {
  // The toggle is set by its label and the number beside it by its position, entry 13. Next writes
  // the block's data; the OK then leaves the island.
  ui.set("Stock", "1").set("@13", "0.75").press("Next").ok();
  run(110);
  const APP_BND* d = BND_classic_app_data(block());
  EXPECT_EQ(d->use_stock, 1);
  EXPECT_DOUBLE_EQ(d->stock, 0.75);
  // Only texts that were changed are converted, so a number does not lose digits by passing
  // through its displayed form.
  EXPECT_DOUBLE_EQ(d->intol, 0.03) << "values left as shown keep their stored numbers";
}

TEST_F(EditBoundary, PermanentNameFromExistingNames) {
  host::geom::set_work_part("boundaries.prt");
  // The order of creation matters. B2 is met after B7, so the next number is 2 + 1 = 3 and not 8.
  for (const char* name : {"B", "B12x", "B-3", "B99999999999", "B0", "C9", "B7", "B2"})
    host::geom::create_entity(CUI_BNDML_kPermanentType, 0, name);
  EXPECT_EQ(cui_bndml_next_permanent_number(), 3) << "one more than the last B number met";
  ui.press("Create Permanent Boundary").ok();
  run(110);
  const tag_t saved = host::geom::find_by_name("B3");
  ASSERT_NE(saved, NULL_TAG);
  EXPECT_EQ(host::geom::find(saved)->members.size(), 4u) << "the block's members are all tanto";
  // Opens a new dialog on the same block, which shows that the saved state outlives the first
  // dialog.
  ui.ok();
  run(110);
  EXPECT_FALSE(ui.dialogs().back().at_show[20].sensitive) << "saved once";
}

// Without any matching name the count has nothing to go on from and starts at 1.
TEST_F(EditBoundary, PermanentNameStartsAtOne) { EXPECT_EQ(cui_bndml_next_permanent_number(), 1); }

TEST_F(EditBoundary, AppendCancelledAddsNothingAndCancelOfEditMemberEnds) {
  // The four dialogs are the edit dialog, Boundary Geometry, the edit dialog again and Edit
  // Member. Cancelling the append returns to editing, whereas cancelling the member editor does
  // not.
  ui.press("Append").cancel().press("Edit").cancel();
  EXPECT_EQ(run(110), 1);
  EXPECT_EQ(outcome, 3) << "Cancel of the member editor ends the dialog";
  ASSERT_EQ(ui.dialogs().size(), 4u);
  EXPECT_EQ(ui.dialogs()[1].title, "Boundary Geometry");
  EXPECT_EQ(ui.dialogs()[1].at_show[0].value, "Face") << "code 110 appends faces";
  EXPECT_EQ(ui.dialogs()[3].title, "Edit Member");
  EXPECT_EQ(sample->count, 3);
}

TEST_F(EditBoundary, AppendAddsTheBoundariesOfAFaceAfterTheCurrentOne) {
  const host::geom::Frame axes;
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 40}, axes, 0, 10, 0, 10), "APPENDED");
  std::vector<tag_t> loop;
  const host::geom::Vec3 p[4] = {{0, 0, 40}, {10, 0, 40}, {10, 10, 40}, {0, 10, 40}};
  // The modulo closes the loop: the fourth line runs from p[3] back to p[0].
  for (int i = 0; i < 4; ++i) loop.push_back(host::geom::create_line(p[i], p[(i + 1) % 4]));
  host::geom::set_face_loops(face, {loop});
  // The face is picked by the name it was created with. The first OK accepts Boundary Geometry,
  // the second ends the edit dialog.
  ui.press("Append").pick("APPENDED").ok().ok();
  run(110);
  ASSERT_EQ(sample->count, 4);
  // The block at the head of the ring is the current boundary, so the new one must be the second
  // node.
  const RING_header_s* added = BND_boundary_of_node(sample->first->next);
  EXPECT_EQ(BND_classic_header(added)->face, face) << "inserted after the current boundary";
  EXPECT_EQ(added->count, 4);
}

TEST_F(EditBoundary, InformationListsTheCheckedBoundary) {
  ui.press("Information").ok();
  run(110);
  ASSERT_FALSE(host::listing_lines().empty());
  EXPECT_EQ(host::listing_lines().front(), "Part Boundary");
  // Emptied so that the last check sees only what the second run writes.
  host::clear_listing();
  // Ends with Cancel, because the negative intol would hold up an OK as well.
  ui.set("Intol", "-1").press("Information").cancel();
  run(110);
  EXPECT_TRUE(host::listing_lines().empty()) << "a failed check lists nothing";
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Intol must be non-negative"});
}

}  // namespace
}  // namespace cui_bndml_bnd_test
