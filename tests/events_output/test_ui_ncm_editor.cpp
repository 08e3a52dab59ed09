// The Edit Non-cutting Moves dialog, the Edit Engage / Edit Retract dialog,
// the End and Intermediate Traverse dialogs and the clearance-geometry
// editor, through the scripted driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "framework/ui_cam_answers.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_noncutting_moves.hpp"
#include "sample_setup.hpp"

namespace ui_ncm_editor_test {
namespace {

// Everything the core holds for a tree that the editors may change.
struct TreeState {
  // One list holds the ten engage/retract statuses, then the two points' and the six transfers',
  // in the order state_of pushes them. Two snapshots compare position by position, so that order
  // must be the same on both sides.
  std::vector<int> statuses;
  // Compared as addresses: a handle linked to a different object counts as changed even if both
  // objects hold equal values.
  std::vector<const HAND_s*> links;
  std::vector<ENGRET_data_s> engrets;
  std::vector<NCM_point_data_s> points;
  std::vector<NCM_move_data_s> moves;
  // The number of items in the clearance list, or -1 when the master has no list at all, so that
  // creating an empty list (0) also shows up as a change.
  int clearance = 0;
  // Memberwise comparison, which needs an == for each of the data structs. Their floating-point
  // fields are compared exactly, so a value stored back with a rounding difference counts as a
  // change.
  bool operator==(const TreeState&) const = default;
};

// Takes copies of the data, so a snapshot made before an edit keeps its old values while the tree
// changes. Each handle is dereferenced unchecked: the master must already have all the engage,
// retract, point and transfer objects asked for here.
TreeState state_of(HAND_s* master) {
  TreeState t;
  for (int code : {2110, 2120, 2130, 2140, 2150, 2210, 2220, 2230, 2240, 2250}) {
    HAND_s* h = NCM_ask_engret(master, code);
    t.statuses.push_back(h->status);
    t.links.push_back(h->link);
    t.engrets.push_back(h->engret);
  }
  // The From and Gohome points are recorded by status and data only, without a link, unlike the
  // engage/retract and transfer handles.
  for (HAND_s* p : {master->master_data.from, master->master_data.gohome}) {
    t.statuses.push_back(p->status);
    t.points.push_back(p->point);
  }
  for (int c : {10, 20, 30, 40, 50, 60}) {
    HAND_s* transfer = NCM_ask_trnsfr(master, c);
    t.statuses.push_back(transfer->status);
    t.links.push_back(transfer->link);
    // Starts at the departure and follows next to the end of the ring, so the traverses after it
    // are included. The moves of all six transfers go into one list, which makes an inserted or
    // deleted traverse change its length.
    for (RING_node_s* n = NCM_ask_departure(transfer); n; n = n->next) t.moves.push_back(*NCM_ask_move_data(n));
  }
  t.clearance = master->master_data.clearance ? master->master_data.clearance->count : -1;
  return t;
}

// The texts the status area showed, without its clearings.
std::vector<std::string> statuses() {
  std::vector<std::string> shown;
  // Empty lines are the clearings. Dropping them lets a test use back() for the last text the user
  // saw, even if the dialog cleared the area on closing.
  for (const std::string& line : host::status_area_log())
    if (!line.empty()) shown.push_back(line);
  return shown;
}

// Each test queues its answers on ui first and then calls an editor, which consumes them dialog by
// dialog. Afterwards the test reads the recorded dialogs, messages and status texts. In these
// tests an editor answers -2 for OK, -3 for Cancel and -4 for Back.
class NcmEditor : public host::testing::HostTest {
 protected:
  NcmEditor() { master = OPR_ask_ncm_master(session.objects().cavity_mill); }

  // Runs the main dialog on the current master with the queued answers. The axis mode is a
  // by-value copy whose address is passed on, so nothing the editor might write to it reaches the
  // caller. The operation passed is cavity_mill even when a test has pointed master at another
  // tree.
  int edit(int axis_mode = 1) {
    FEED_content_s approach;
    approach.value = 100.0;
    FEED_content_s departure;
    departure.value = 200.0;
    return UI_NCM_edit_noncut(session.objects().cavity_mill, &axis_mode, master, approach, departure);
  }
  // The last dialog of that title in the transcript.
  const host::DialogRecord* last(const std::string& title) const {
    // Searches from the end because a dialog is recorded again each time it is shown, for instance
    // after a nested dialog returns. The result is null if no dialog had that title, so callers
    // assert on it before reading.
    for (auto it = ui.dialogs().rbegin(); it != ui.dialogs().rend(); ++it)
      if (it->title == title) return &*it;
    return nullptr;
  }
  // Collects the showings in the order they happened: front() is the first opening and back() the
  // latest, and size() tells how often the dialog came up.
  std::vector<const host::DialogRecord*> all(const std::string& title) const {
    std::vector<const host::DialogRecord*> found;
    for (const auto& d : ui.dialogs())
      if (d.title == title) found.push_back(&d);
    return found;
  }
  RING_header_s* clearance() { return master->master_data.clearance; }
  // Counts from 1, like the "n of m selected" texts: item(1) takes no step and item(4) takes
  // three. There is no end check, so k must not exceed the list's count.
  HAND_s* item(int k) {
    RING_node_s* n = clearance()->first;
    for (int i = 1; i < k; ++i) n = n->next;
    return CLGEOM_ask_list_item(n);
  }

  host::testing::SampleSession session;
  // Tests may point this at another tree; edit(), clearance() and item() read it at each call and
  // follow it.
  HAND_s* master = nullptr;
};

// ---- Edit Non-cutting Moves ---------------------------------------------------------

TEST_F(NcmEditor, OpensOnDefaultEngageAndAnUnchangedOkChangesNothing) {
  // Taken before the run, since OK stores the dialog's fields: the comparison at the end shows
  // that storing unchanged values alters neither data, statuses nor links.
  const TreeState before = state_of(master);
  ui.expect("Non-cutting Moves").ok();
  EXPECT_EQ(edit(), -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.cue, "Edit Non-cutting Moves");
  EXPECT_EQ(d.help_context, "CAM_NONCUTTING_ENGAGERETRACT");
  // The other tests address items by position ("@10", at_close[30]), so adding or removing an item
  // shifts their numbers too. Being an ASSERT, it also stops the test before the indexing below
  // could run past the end.
  ASSERT_EQ(d.at_show.size(), 46u);
  EXPECT_EQ(d.at_show[0].value, "Default");
  EXPECT_EQ(d.at_show[1].value, "Engage");
  // The order matters beyond this test: the insensitive_choices lists give positions in it,
  // counted from 0, so 0 is Gohome, 4 is Traverse and 8 is Engage.
  EXPECT_EQ(d.at_show[1].choices,
            (std::vector<std::string>{"Gohome", "Clearance", "From", "Departure", "Traverse", "Approach", "Retract",
                                      "Info", "Engage"}));
  // Only the engage/retract group is shown.
  EXPECT_FALSE(d.at_show[4].visible);
  EXPECT_TRUE(d.at_show[10].visible);
  EXPECT_FALSE(d.at_show[30].visible);
  EXPECT_EQ(d.at_show[9].label, "Engage ");
  EXPECT_EQ(d.at_show[19].pixmap, "engageangle");
  EXPECT_EQ(state_of(master), before);
  // An empty stack means that the help context pushed for the dialog was popped again on the way
  // out.
  EXPECT_TRUE(host::help_stack().empty());
}

// The case menu moves the row: to Initial Gohome, Retract and Departure
// turn into From, Engage and Approach; to Final the reverse; to any other
// case From and Gohome turn into Approach and Departure.
TEST_F(NcmEditor, ChangingTheCaseMovesTheRow) {
  struct Row {
    const char* first_case;
    const char* row;
    const char* second_case;
    const char* shown;
  };
  const Row rows[] = {
      {"Check", "Retract", "Initial", "Engage"},    {"Default", "Departure", "Initial", "Approach"},
      {"Initial", "From", "Final", "Gohome"},       {"Initial", "Engage", "Final", "Retract"},
      {"Initial", "Approach", "Final", "Departure"}, {"Initial", "From", "Check", "Approach"},
      {"Final", "Gohome", "Default", "Departure"},  {"Check", "Approach", "Local", "Approach"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.first_case) + " " + r.row + " -> " + r.second_case);
    // "@1" picks an item by its position, "Case" by its label. The three settings are made in one
    // showing of the dialog, and Cancel then closes it so that at_close holds the result of the
    // last change. In the first row, Check with Retract goes to Initial and the row must read
    // Engage.
    ui.set("Case", r.first_case).set("@1", r.row).set("Case", r.second_case).cancel();
    EXPECT_EQ(edit(), -3);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.at_close[0].value, r.second_case);
    EXPECT_EQ(d.at_close[1].value, r.shown);
  }
  // Check -> Initial while Retract is shown shows the Initial engage: a
  // helical climb with its ramp angle.
  ui.set("Case", "Check").set("@1", "Retract").set("Case", "Initial").cancel();
  EXPECT_EQ(edit(), -3);
  // Checks the contents as well as the row: item 13 is the movement and item 22 the ramp angle,
  // both of which must have been reloaded from the Initial engage.
  EXPECT_EQ(ui.dialogs().back().at_close[13].value, "Helical: Climb");
  EXPECT_EQ(ui.dialogs().back().at_close[22].value, "3");
}

// Leaving a case or row first stores the fields on show. If a value is refused, the switch must
// not happen, or the user would lose sight of the field to correct.
TEST_F(NcmEditor, AFailedWriteKeepsTheCaseOrRowAndShowsItsMessage) {
  struct Row {
    const char* what;
    // The last step of each list is the attempt to leave, which triggers the store; the steps
    // before it put in the bad value. The limits are probed from both sides: 95 for a latitude of
    // at most 90, then 90.5 and 0 for the ramp angle.
    std::vector<std::pair<std::string, std::string>> steps;
    const char* message;
    int item;  // the case (0) or the row (1) kept
    const char* kept;
  };
  const Row rows[] = {
      {"latitude out of range",
       {{"@18", "Relative to Cut"}, {"(L) Latitude Angle", "95"}, {"Case", "Check"}},
       "The allowed range of Latitude Angle is from -90 to 90 degrees.", 0, "Default"},
      {"ramp angle out of range",
       {{"Case", "Initial"}, {"Max Ramp Angle", "90.5"}, {"@1", "Approach"}},
       "The allowed range of the helical max ramp angle", 1, "Engage"},
      {"ramp angle of 0",
       {{"Case", "Initial"}, {"Max Ramp Angle", "0"}, {"Case", "Final"}},
       "The allowed range of the helical max ramp angle", 0, "Initial"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TreeState before = state_of(master);
    // Messages pile up over the rows of the table, so each row checks for exactly one more than
    // before it ran.
    const std::size_t messages = ui.messages().size();
    for (const auto& [selector, value] : r.steps) ui.set(selector, value);
    ui.cancel();
    EXPECT_EQ(edit(), -3);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Error while storing data");
    EXPECT_EQ(ui.messages().back().lines.at(0), r.message);
    EXPECT_EQ(ui.dialogs().back().at_close[static_cast<std::size_t>(r.item)].value, r.kept);
    // The refused value must not stay behind in the tree, nor may any other field of the same
    // dialog be half stored.
    EXPECT_EQ(state_of(master), before);
  }
}

// The single Cancel answers the vector menu, not the main dialog, and still ends the whole edit
// with -3.
TEST_F(NcmEditor, SpecifyToolAxisAsksTheLegacyVectorMenu) {
  ui.set("Case", "Final").set("@1", "Gohome").press("Specify Tool Axis");
  ui.cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_TRUE(host::help_stack().empty());
  EXPECT_NE(last("Specify Tool Axis"), nullptr) << "the vector menu came up";
}

// Which rows of the picture row can be chosen, by case and row shown.
TEST_F(NcmEditor, MoveRowEntriesFollowTheCase) {
  struct Row {
    const char* ncm_case;
    const char* row;
    // Positions in the picture row's choices that are greyed out. For Default with Engage, {0, 1,
    // 2} means Gohome, Clearance and From are off.
    std::vector<int> insensitive;
  };
  const Row rows[] = {
      {"Default", "Engage", {0, 1, 2}},        // a manual engage: no Clearance row
      {"Check", "Engage", {0, 2}},             // an engage to clearance geometry
      {"Initial", "Engage", {0, 1, 3, 4, 6}},  // Traverse waits for an active From point
      {"Final", "Retract", {1, 2, 4, 5, 8}},   // and for an active Gohome point
      {"Default", "Departure", {0, 2}},        // a departure to clearance geometry
      {"Local", "Approach", {0, 1, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.ncm_case) + " " + r.row);
    ui.set("Case", r.ncm_case).set("@1", r.row).cancel();
    EXPECT_EQ(edit(), -3);
    // Read at closing, because the sensitivity wanted is the one after the case and row were set,
    // not the one the dialog opened with.
    EXPECT_EQ(ui.dialogs().back().at_close[1].insensitive_choices, r.insensitive);
  }
  // Showing the active From (Initial) and Gohome (Final) points offers Traverse.
  ui.set("Case", "Initial").set("@1", "From").set("@1", "Engage").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[1].insensitive_choices, (std::vector<int>{0, 1, 3, 6}));
  ui.set("Case", "Final").set("@1", "Gohome").set("@1", "Retract").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[1].insensitive_choices, (std::vector<int>{1, 2, 5, 8}));
}

// The link entries of the engage/retract and departure/approach status menus.
TEST_F(NcmEditor, LinkEntriesFollowCaseAndRow) {
  struct Row {
    const char* ncm_case;
    const char* row;
    // The status menu to look at: 10 in the engage/retract group, 30 in the departure/approach
    // group.
    int item;
    std::vector<int> insensitive;
  };
  // In this table the Default case, which the others can link to, keeps the fewest link entries:
  // Default Engage has 3 to 9 all off. Entry 9 is off in the Engage rows and on in the Retract
  // rows.
  const Row rows[] = {
      {"Default", "Engage", 10, {3, 4, 5, 6, 7, 8, 9}},
      {"Default", "Retract", 10, {3, 4, 5, 6, 7, 8}},  // "Use Engage" for a retract only
      {"Check", "Engage", 10, {4, 5, 9}},
      {"Check", "Retract", 10, {3, 5}},
      {"Initial", "Engage", 10, {3, 4, 9}},
      {"Final", "Retract", 10, {3, 4}},
      {"Local", "Departure", 30, {4, 5, 7}},
      {"Default", "Departure", 30, {4, 5, 6, 7, 8, 9}},
      {"Initial", "Approach", 30, {4, 5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.ncm_case) + " " + r.row);
    ui.set("Case", r.ncm_case).set("@1", r.row).cancel();
    EXPECT_EQ(edit(), -3);
    EXPECT_EQ(ui.dialogs().back().at_close[static_cast<std::size_t>(r.item)].insensitive_choices, r.insensitive);
  }
  // Axis mode 2 drops "Automatic Clearance".
  ui.set("@1", "Departure").cancel();
  EXPECT_EQ(edit(2), -3);
  // The same menu in axis mode 1 gave {4, 5, 6, 7, 8, 9}; the only difference is the added entry
  // 1.
  EXPECT_EQ(ui.dialogs().back().at_close[30].insensitive_choices, (std::vector<int>{1, 4, 5, 6, 7, 8, 9}));
}

// Each block runs the dialog once and reads the sensitivities at closing. The blocks work on the
// same tree one after the other.
TEST_F(NcmEditor, EngageRetractSensitivity) {
  // A retract offers no helical movement; one showing a helical movement
  // is set back to Linear when its status changes.
  ui.set("@1", "Retract").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[13].insensitive_choices, (std::vector<int>{5, 6}));
  EXPECT_EQ(ui.dialogs().back().at_close[13].choices[4], "Arc:Tangent to Departure");
  // Local engage: a variable radius with a circular movement, no collision check.
  ui.set("Case", "Local").cancel();
  EXPECT_EQ(edit(), -3);
  const host::DialogRecord& local = ui.dialogs().back();
  EXPECT_FALSE(local.at_close[28].sensitive);
  EXPECT_TRUE(local.at_close[16].sensitive) << "minimum radius with Variable";
  EXPECT_FALSE(local.at_close[24].sensitive) << "no distance mode with a variable radius";
  // Linear: radius items off, collision check on again.
  ui.set("Case", "Local").set("@13", "Linear").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_TRUE(ui.dialogs().back().at_close[28].sensitive);
  EXPECT_FALSE(ui.dialogs().back().at_close[14].sensitive);
  // None: only the status menu and its label.
  ui.set("@10", "None").cancel();
  EXPECT_EQ(edit(), -3);
  // The streamed k names the item that failed, since all the loop's checks share one source line.
  for (int k = 11; k <= 28; ++k) EXPECT_FALSE(ui.dialogs().back().at_close[static_cast<std::size_t>(k)].sensitive) << k;
  EXPECT_TRUE(ui.dialogs().back().at_close[10].sensitive);
  // Axis mode 1 keeps the tool-axis items off, axis mode 2 offers them.
  for (int axis : {1, 2}) {
    ui.set("@1", "Approach").cancel();
    EXPECT_EQ(edit(axis), -3);
    // Comparing with axis == 2 checks both directions: the item must be off in the first pass and
    // on in the second.
    EXPECT_EQ(ui.dialogs().back().at_close[39].sensitive, axis == 2);
    EXPECT_EQ(ui.dialogs().back().at_close[40].sensitive, axis == 2);
    EXPECT_EQ(ui.dialogs().back().at_close[41].label, "Post Commands at End");
  }
}

// The first run fixes the starting value, Normal to Clearance. Without it, the Tool Axis found
// after choosing Manual could simply have been there before.
TEST_F(NcmEditor, ManualTurnsNormalToClearanceIntoToolAxis) {
  ui.set("Case", "Check").set("@1", "Approach").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[32].value, "Normal to Clearance");
  ui.set("Case", "Check").set("@1", "Approach").set("@30", "Manual").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[32].value, "Tool Axis");
  EXPECT_EQ(ui.dialogs().back().at_close[32].insensitive_choices, std::vector<int>{1});
}

TEST_F(NcmEditor, InfoPrintsTheListingAndKeepsTheRow) {
  // Empties the listing first, so that front() below is the first line printed by this run.
  host::clear_listing();
  ui.set("@1", "Info").cancel();
  EXPECT_EQ(edit(), -3);
  ASSERT_FALSE(host::listing_lines().empty());
  EXPECT_EQ(host::listing_lines().front(), "Non-cutting Moves Information:");
  // Info is an action and not a row to stay on: after printing, the menu shows the row that was
  // there before.
  EXPECT_EQ(ui.dialogs().back().at_close[1].value, "Engage");
}

TEST_F(NcmEditor, VectorDirectionBackRestoresAndCancelEndsTheChain) {
  // Back from the vector dialog: the direction shown is Tool Axis again.
  ui.set("@18", "Vector").back().cancel();
  EXPECT_EQ(edit(), -3);
  const auto shown = all("Non-cutting Moves");
  // The main dialog closes while the vector dialog is up and is shown anew after Back, hence two
  // records; the restored direction is read from the second.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]->at_show[18].value, "Tool Axis");
  // Cancel in the vector dialog (its answer 2) ends everything with -3.
  ui.set("@18", "Vector").cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_TRUE(host::help_stack().empty());
}

// Uses a master whose clearance list exists but has no items, so there is no current geometry to
// show when the editor opens.
TEST_F(NcmEditor, ClearanceRowWithAnEmptyListOpensTheEditorWithoutAnError) {
  HAND_s* fresh = host::ncm::create_master(session.objects().floor_finish);
  host::ncm::create_clearance_list(fresh);
  master = fresh;
  // The status is set to Clearance first because the Clearance row is greyed out for a manual
  // engage. Back then answers the clearance editor and Cancel the main dialog shown again after
  // it.
  ui.set("@10", "Clearance").set("@1", "Clearance").expect("Clearance Geometry").back().cancel();
  EXPECT_EQ(edit(), -3);
  EXPECT_TRUE(ui.messages().empty());
  const host::DialogRecord* editor = last("Clearance Geometry");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->help_context, "CAM_NONCUTTING_CLEAR");
  // With nothing to count, the status line asks for a new geometry where a filled list would give
  // "n of m selected".
  EXPECT_EQ(statuses().back(), "Create Clearance Geometry");
  EXPECT_EQ(all("Non-cutting Moves").size(), 2u) << "Back from the editor shows the dialog again";
}

// Cancel is given to the traverse dialog, yet edit() returns -3 without showing the main dialog
// again; Back would have returned to it.
TEST_F(NcmEditor, TraverseRowOpensEndTraverseAndCancelEndsTheChain) {
  ui.set("@1", "Traverse").expect("Default End Traverse").cancel();
  EXPECT_EQ(edit(), -3);
  const host::DialogRecord* end = last("Default End Traverse");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->help_context, "CAM_NONCUTTING_ENDTRAV");
  EXPECT_EQ(end->cue, "Specify End Traverse Move");
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(NcmEditor, UndoToTheCallersMarkRestoresALinkedTransfer) {
  HAND_s* linked = host::testing::give_linked_noncutting_moves(session.objects().floor_finish);
  master = linked;
  const TreeState before = state_of(linked);
  // Set after the snapshot and before the edit, so that undoing to the mark must give exactly the
  // snapshot.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "ncm");
  // The Check transfer uses Default's: opening its traverses breaks the link
  // even though the user cancels.
  ui.set("Case", "Check").set("@1", "Traverse").cancel();
  EXPECT_EQ(edit(), -3);
  HAND_s* check = NCM_ask_trnsfr(linked, NCM_TRNSFR_CHECK);
  EXPECT_EQ(check->status, HAND_STATUS_OWN);
  // The ring holds more than the traverses: Final, which counts as "1 of 1", has 3 nodes. Four
  // nodes here therefore stand for two traverses.
  EXPECT_EQ(RING_count(check->transfer.moves), 4) << "a copy of the Default moves";
  // The ring must be a separate one; if both transfers shared it, editing Check would change
  // Default as well.
  EXPECT_NE(check->transfer.moves, NCM_ask_trnsfr(linked, NCM_TRNSFR_DEFAULT)->transfer.moves);
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  // The handle fetched before the undo is read again: undo restores the object in place, so the
  // pointer stays good.
  EXPECT_EQ(check->status, HAND_STATUS_DEFAULT);
  EXPECT_EQ(state_of(linked), before);
}

// Cancel in any dialog opened from the editor ends it with -3, and the help
// contexts are as they were found.
TEST_F(NcmEditor, CancelInANestedDialogEndsTheEditor) {
  struct Row {
    const char* what;
    // An empty string skips that step. The row is set before the button is pressed because the
    // button belongs to the group that row shows.
    std::vector<std::string> steps;  // row first, then the button
    const char* nested;
  };
  const Row rows[] = {
      {"engage collision", {"", "@28"}, "Collision Check"},
      {"approach collision", {"Approach", "@43"}, "Collision Check"},
      {"departure tool control", {"Departure", "@40"}, "Tool Control"},
      {"traverse", {"Traverse", ""}, "Default End Traverse"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (!r.steps[0].empty()) ui.set("@1", r.steps[0]);
    if (!r.steps[1].empty()) ui.press(r.steps[1]);
    ui.expect(r.nested).cancel();
    // Axis mode 2 is needed for the Tool Control row: item 40 is insensitive in mode 1 and could
    // not be pressed.
    EXPECT_EQ(edit(2), -3);
    const host::DialogRecord* nested = last(r.nested);
    ASSERT_NE(nested, nullptr);
    // The stack is recorded with the nested dialog, so two entries show that the editor's own
    // context stayed on it underneath.
    EXPECT_EQ(nested->help_stack.size(), 2u) << "the editor's context and the nested one";
    EXPECT_TRUE(host::help_stack().empty());
  }
}

TEST_F(NcmEditor, SpecifyPointMakesThePointActiveAndPostCommandsAreStoredOnTheMove) {
  // The linked tree's From point is inactive; Specify Point makes it active there.
  HAND_s* linked = host::testing::give_linked_noncutting_moves(session.objects().floor_finish);
  master = linked;
  ui.set("Case", "Initial").set("@1", "From").press("Specify Point");
  // Answers the point prompt opened by Specify Point. The main dialog then comes up a second time,
  // and its at_show values are what the checks below read.
  ui.point(4, 5, 6);
  ui.expect("Non-cutting Moves").cancel();
  EXPECT_EQ(edit(), -3);
  const NCM_point_data_s& from = linked->master_data.from->point;
  EXPECT_EQ(from.kind, NCM_POINT_SPECIFIED);
  EXPECT_EQ(from.active, 1);
  const CLGEOM_data_s* geometry = CLGEOM_ask_data(from.point);
  ASSERT_NE(geometry, nullptr);
  EXPECT_DOUBLE_EQ(geometry->point[0], 4.0);
  EXPECT_DOUBLE_EQ(geometry->point[2], 6.0);
  EXPECT_EQ(ui.dialogs().back().at_show[4].value, "Active");
  EXPECT_EQ(ui.dialogs().back().at_show[3].label, "From  ");
  // The Default departure's post commands: the set made for it is kept on the move.
  master = OPR_ask_ncm_master(session.objects().cavity_mill);
  RING_node_s* departure = NCM_ask_departure(NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT));
  // A precondition: the move starts without a set, so a nonzero value after the run can only come
  // from pressing the button.
  ASSERT_EQ(NCM_ask_move_data(departure)->ude_set, 0u);
  ui.set("@1", "Departure").press("Post Commands at Start").cancel();
  EXPECT_EQ(edit(), -3);
  // The set stays on the move although the dialog was cancelled; Cancel by itself does not take
  // such changes back.
  EXPECT_NE(NCM_ask_move_data(departure)->ude_set, 0u);
}

// Titles and status texts are filled from translated words with fixed
// formats: a translation asking for more than two numbers gets none.
TEST_F(NcmEditor, TranslatedTitlesAndStatusTextsAreFilledSafely) {
  host::set_translation("Check", "Kontrolle");
  host::set_translation("End Traverse", "Endfahrt");
  host::set_translation("%i of %i selected", "%i von %i %s%n%i");
  HAND_s* transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK);
  int axis = 1;
  int result = 0;
  ui.expect("Kontrolle Endfahrt").back();
  // Opens the traverse dialog directly, without the main dialog around it. It starts on the end
  // traverse, the third of Check's three.
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_CHECK, &result, master), -4);
  // The first two %i take the numbers 3 and 3. The rest of the translation is shown as plain text,
  // since no further values exist to fill it.
  EXPECT_EQ(statuses().back(), "3 von 3 %s%n%i");
  // A status text longer than the status line is cut at its 132 characters.
  host::set_translation("%i of %i selected", std::string(300, 'x'));
  ui.expect("Kontrolle Endfahrt").back();
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_CHECK, &result, master), -4);
  EXPECT_EQ(statuses().back(), std::string(132, 'x'));
}

// Leaves the editor while it waits for a kind and opens it again. Item 3, the kind menu, must be
// off at the second opening, so the mode may not be kept between calls.
TEST_F(NcmEditor, TheClearanceEditorStartsAfreshAtEachOpening) {
  HAND_s* chosen = item(4);
  int flag = 0;
  ui.expect("Clearance Geometry").press("Append").back();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), -4);
  EXPECT_TRUE(ui.dialogs().back().at_close[3].sensitive) << "choosing a kind";
  ui.expect("Clearance Geometry").back();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), -4);
  EXPECT_FALSE(ui.dialogs().back().at_show[3].sensitive) << "browsing again";
  EXPECT_TRUE(ui.dialogs().back().at_show[0].sensitive);
  // Append alone creates nothing: the list still counts four items after the Back.
  EXPECT_EQ(statuses().back(), "4 of 4 selected");
  EXPECT_EQ(chosen, item(4));
}

// ---- End Traverse and Intermediate Traverse ---------------------------------------------

TEST_F(NcmEditor, ATransferWithoutIntermediateTraverses) {
  HAND_s* final_transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL);
  int axis = 1;
  int result = 0;
  ui.expect("Final End Traverse").ok();
  EXPECT_EQ(ui_ncm_edit_transfer(final_transfer, &axis, UI_NCM_CASE_FINAL, &result, master), -2);
  // The answer is both returned and written through the pointer; the two must agree.
  EXPECT_EQ(result, -2);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_FALSE(d.at_show[20].sensitive);
  EXPECT_FALSE(d.at_show[21].sensitive);
  EXPECT_EQ(d.at_show[17].insensitive_choices, std::vector<int>{1}) << "Delete never";
  EXPECT_EQ(d.at_show[17].choices, (std::vector<std::string>{"Insert", "Delete"}));
  // Feed units per minute and per revolution for a metric part; the inch fixture at the end
  // expects IPM and IPR at the same item.
  EXPECT_EQ(d.at_show[6].choices, (std::vector<std::string>{"MMPM", "MMPR", "None"}));
  EXPECT_EQ(statuses().back(), "1 of 1 selected");
  EXPECT_TRUE(d.at_show[0].visible);
}

// Insert closes the End dialog and opens the Intermediate one on the new traverse. Delete removes
// that traverse and goes back, so the End dialog is shown twice.
TEST_F(NcmEditor, InsertSwitchesToIntermediateAndDeleteReturns) {
  HAND_s* transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL);
  int axis = 1;
  int result = 0;
  ui.expect("Final End Traverse").press("Insert");
  ui.expect("Final Intermediate Traverse").press("Delete");
  ui.expect("Final End Traverse").ok();
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_FINAL, &result, master), -2);
  const host::DialogRecord* mid = last("Final Intermediate Traverse");
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->help_context, "CAM_NONCUTTING_INTERTRAV");
  EXPECT_EQ(mid->cue, "Specify Intermediate Move Parameters");
  EXPECT_EQ(mid->at_show[1].value, "None");
  EXPECT_TRUE(mid->at_show[28].sensitive) << "two traverses: walking is on";
  // Three nodes is the count of a transfer with one traverse: the inserted one is gone again.
  // After the second Insert, which is accepted, the count is 4.
  EXPECT_EQ(RING_count(transfer->transfer.moves), 3);
  EXPECT_EQ(all("Final End Traverse").size(), 2u);
  // Insert with Accept of a manual traverse keeps it.
  ui.expect("Final End Traverse").press("Insert");
  ui.expect("Final Intermediate Traverse").set("@1", "Manual").set("Distance", "7.5").press("Accept").ok();
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_FINAL, &result, master), -2);
  ASSERT_EQ(RING_count(transfer->transfer.moves), 4);
  // The new traverse is the node right after the departure, ahead of the end traverse.
  const NCM_move_data_s* made = NCM_ask_move_data(NCM_ask_departure(transfer)->next);
  EXPECT_EQ(made->kind, NCM_MOVE_MANUAL);
  EXPECT_DOUBLE_EQ(made->distance, 7.5);
}

TEST_F(NcmEditor, WalkingWrapsAndDropsUnacceptedEdits) {
  HAND_s* transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK);  // two intermediate traverses
  const TreeState before = state_of(master);
  int axis = 1;
  int result = 0;
  // End (3 of 3) -> Next -> 1 of 3; edit, Next (dropped) -> 2 of 3 -> Next
  // -> the end traverse; Previous -> 2 of 3; Previous, Previous -> end again.
  ui.expect("Check End Traverse").press("Next");
  // The 99 is typed but not accepted before Next, so it has to be gone; the snapshot comparison at
  // the end would find it in the move's distance.
  ui.expect("Check Intermediate Traverse").set("Distance", "99").press("Next").press("Next");
  ui.expect("Check End Traverse").press("Previous");
  ui.expect("Check Intermediate Traverse").press("Previous").press("Previous");
  ui.expect("Check End Traverse").back();
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_CHECK, &result, master), -4);
  std::vector<std::string> counts;
  // Keeps only the counting texts, so other prompts in the status area do not disturb the sequence
  // of the walk.
  for (const std::string& line : statuses())
    if (line.find("selected") != std::string::npos) counts.push_back(line);
  EXPECT_EQ(counts, (std::vector<std::string>{"3 of 3 selected", "1 of 3 selected", "2 of 3 selected",
                                              "3 of 3 selected", "2 of 3 selected", "1 of 3 selected",
                                              "3 of 3 selected"}));
  EXPECT_EQ(state_of(master), before);
}

// The fresh master gets no clearance list here, unlike in the tests that call
// create_clearance_list, so a move to clearance geometry has nothing to refer to.
TEST_F(NcmEditor, AcceptToClearanceGeometryWithoutAnyShowsTheError) {
  HAND_s* fresh = host::ncm::create_master(session.objects().floor_finish);
  HAND_s* transfer = NCM_ask_trnsfr(fresh, NCM_TRNSFR_DEFAULT);
  int axis = 2;
  int result = 0;
  ui.expect("Default End Traverse").press("Insert");
  ui.expect("Default Intermediate Traverse").set("@1", "To Clearance Geometry").press("Accept").cancel();
  EXPECT_EQ(ui_ncm_edit_transfer(transfer, &axis, UI_NCM_CASE_DEFAULT, &result, fresh), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error in Transfer ");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"Clearance Geometry is required when From/To Clearance is chosen"});
  // The refused Accept stores nothing in the move. The inserted traverse itself is still in the
  // ring after Cancel, with the kind None it was created with.
  EXPECT_EQ(NCM_ask_move_data(NCM_ask_departure(transfer)->next)->kind, NCM_MOVE_NONE);
  // Axis mode 2: no Movement, no Avoid.
  const host::DialogRecord* end = last("Default End Traverse");
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->at_show[0].visible);
  EXPECT_EQ(end->at_show[9].insensitive_choices, std::vector<int>{2});
}

// ---- Clearance geometry editor -------------------------------------------------------------

TEST_F(NcmEditor, ClearanceEditorWalksAndReturnsTheCurrentGeometry) {
  HAND_s* chosen = item(3);  // the sphere
  // Neither 0 nor 1, the two values the editor gives for a point and for other geometry, so a
  // correct result shows that it was written.
  int flag = -1;
  // 3 of 4; Next, Next: 1 of 4 (wraps); Previous: 4 of 4; Next: 1 of 4 (the point).
  ui.expect("Clearance Geometry").press("Next").press("Next").press("Previous").press("Next").press("Return Current");
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), 0);
  const std::vector<std::string> log = statuses();
  // The size check comes first because end() - 5 is only valid on a log with at least five lines.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()),
            (std::vector<std::string>{"3 of 4 selected", "4 of 4 selected", "1 of 4 selected", "4 of 4 selected",
                                      "1 of 4 selected"}));
  EXPECT_EQ(chosen, item(1));
  EXPECT_EQ(flag, 0) << "a point";
  EXPECT_EQ(ui.dialogs().back().cue, "Choose/Define Clearance Geometry");
  // A plane: the flag is 1.
  ui.expect("Clearance Geometry").press("Next").press("Return Current");
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), 0);
  EXPECT_EQ(chosen, item(2));
  EXPECT_EQ(flag, 1);
}

// The first half deletes a geometry that a move refers to and must be refused. The second half
// deletes one that only the caller's variable points to, which is allowed.
TEST_F(NcmEditor, DeletingUsedGeometryFailsAndDeletingTheCallersClearsIt) {
  HAND_s* chosen = item(1);
  int flag = -1;
  const TreeState before = state_of(master);
  ui.expect("Clearance Geometry").press("Delete").back();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), -4);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Deletion Fail");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Cannot delete a utilized Clearance Geometry"});
  EXPECT_EQ(state_of(master), before);
  // A new point, accepted, chosen by the caller, then deleted: the caller's choice goes.
  ui.expect("Clearance Geometry").press("Append").set("@3", "Point");
  ui.point(5, 6, 7);
  ui.expect("Clearance Geometry").press("Accept").press("Return Current");
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), 0);
  EXPECT_EQ(clearance()->count, 5);
  // Accepted geometry goes to the end of the list: the four existing items keep their positions
  // and the new one is item 5.
  EXPECT_EQ(chosen, item(5));
  const CLGEOM_data_s* d = CLGEOM_ask_data(chosen);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->kind, 10);
  EXPECT_DOUBLE_EQ(d->point[2], 7.0);
  ui.expect("Clearance Geometry").press("Delete").back();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), -4);
  // The caller's pointer is set to null, as it would otherwise refer to a deleted object.
  EXPECT_EQ(chosen, nullptr);
  EXPECT_EQ(clearance()->count, 4);
}

// The list is empty, so the editor starts by asking for a kind and the script needs no Append
// before choosing Sphere.
TEST_F(NcmEditor, ASphereAsksAcceptOrRejectAndRejectRemovesIt) {
  HAND_s* fresh = host::ncm::create_master(session.objects().floor_finish);
  host::ncm::create_clearance_list(fresh);
  HAND_s* chosen = nullptr;
  int flag = -1;
  ui.expect("Clearance Geometry").set("@3", "Sphere");
  ui.expect("Create Sphere").press("Specify Center");
  ui.point(1, 2, 3);
  ui.expect("Create Sphere").set("Radius", "0").ok();  // refused: "Error in Radius"
  // No new expect is needed: after the refused radius the Create Sphere dialog takes further
  // answers, and the second OK, with 4, succeeds.
  ui.set("Radius", "4").ok();
  ui.expect("Clearance Geometry").press("Reject").back();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, fresh), -4);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error in Radius");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Radius must be greater than 0"});
  const host::DialogRecord* first = all("Clearance Geometry").front();
  EXPECT_FALSE(first->at_show[0].sensitive) << "mode 3: no Return Current";
  EXPECT_TRUE(first->at_show[3].sensitive);
  EXPECT_FALSE(first->at_show[7].sensitive);
  // The same dialog after the sphere was made. Comparing it with the first showing tells the two
  // modes apart: item 7 has turned on.
  const host::DialogRecord* second = all("Clearance Geometry").back();
  EXPECT_TRUE(second->at_show[7].sensitive) << "mode 2: Accept/Reject";
  EXPECT_FALSE(second->at_show[6].sensitive);
  // The flag was set when the sphere was made and is not put back by Reject.
  EXPECT_EQ(flag, 1);
  const std::vector<std::string> log = statuses();
  EXPECT_NE(std::find(log.begin(), log.end(), "Accept or Reject Clearance Geometry"), log.end());
  EXPECT_EQ(fresh->master_data.clearance->count, 0) << "Reject removed it";
  EXPECT_EQ(all("Create Sphere").front()->cue, "Select Sphere or Specify New");
}

TEST_F(NcmEditor, NoPointForANewPointEndsWithBack) {
  HAND_s* chosen = item(2);
  // A value the editor does not itself produce, so finding 7 afterwards shows that the flag was
  // left alone.
  int flag = 7;
  ui.expect("Clearance Geometry").press("Append").set("@3", "Point");
  // Answers the point prompt, not the editor's dialog. A missing point ends the editor like Back,
  // with -4, where Cancel in a dialog gives -3.
  ui.cancel();
  EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), -4);
  EXPECT_EQ(chosen, item(2)) << "the caller keeps its geometry";
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(clearance()->count, 4);
  EXPECT_TRUE(host::help_stack().empty());
}

// Create Cylinder and Create Sphere take a face of the part of their kind:
// the geometry becomes the face's, its centre (and axis) and radius, and
// the move goes to it (flag 1).
TEST_F(NcmEditor, AFaceIsPickedInTheCreationDialog) {
  // Adds a spherical face for the Sphere row to pick, centred at (40, 30, 60) with radius 8. The
  // Cylinder row uses the face HOLE_1 by name without creating it here.
  host::geom::create_face(host::geom::Surface::sphere(host::geom::Vec3{40, 30, 60}, host::geom::Frame{}, 8.0), "BALL");
  struct Case {
    const char* kind;
    const char* title;
    const char* face;
    int code;
  };
  const Case cases[] = {{"Cylinder", "Create Cylinder", "HOLE_1", 40}, {"Sphere", "Create Sphere", "BALL", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HAND_s* chosen = nullptr;
    int flag = 0;
    ui.expect("Clearance Geometry").press("Append").set("@3", c.kind);
    ui.expect(c.title).pick(c.face);
    ui.expect("Clearance Geometry").press("Accept").press("Return Current");
    EXPECT_EQ(ui_ncm_edit_clearance_geometry(&flag, &chosen, master), 0);
    ASSERT_NE(chosen, nullptr);
    const CLGEOM_data_s* d = CLGEOM_ask_data(chosen);
    ASSERT_NE(d, nullptr);
    // The expected values are read from the face itself, so the test does not depend on the sizes
    // of the sample part.
    const host::geom::Entity* face = host::geom::find(host::geom::find_by_name(c.face));
    EXPECT_EQ(d->kind, c.code);
    EXPECT_EQ(d->entity, host::geom::find_by_name(c.face));
    EXPECT_DOUBLE_EQ(d->radius, face->surface.radius);
    // Equality alone would also pass if both radii were 0.
    EXPECT_GT(d->radius, 0.0);
    EXPECT_DOUBLE_EQ(d->point[0], face->surface.origin.x);
    EXPECT_DOUBLE_EQ(d->point[2], face->surface.origin.z);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(all(c.title).front()->at_show.empty());
  }
  // Both rows work on the same list, and its four items become six.
  EXPECT_EQ(clearance()->count, 6) << "both appended";
}

// ---- Edit Engage / Edit Retract -----------------------------------------------------------

TEST_F(NcmEditor, EditEngageAndEditRetract) {
  // The two tables of greyed entries are read at showing, before "Use Check" is chosen; the status
  // and link are read from the handle after OK.
  struct Row {
    int code;
    int engage;
    const char* title;
    const char* cue;
    std::vector<int> movement_off;
    std::vector<int> links_off;
    int linked_to;
  };
  const Row rows[] = {
      {NCM_ENGAGE_LOCAL, 1, "Engage", "Edit Engage", {}, {4, 9}, NCM_ENGAGE_CHECK},
      {NCM_RETRACT_LOCAL, 0, "Retract", "Edit Retract", {5, 6}, {3, 9}, NCM_RETRACT_CHECK},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    HAND_s* handle = NCM_ask_engret(master, r.code);
    ui.expect(r.title).set("@2", "Use Check").ok();
    EXPECT_EQ(UI_NCM_edit_engage_retract(handle, r.engage, master), -2);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.cue, r.cue);
    EXPECT_EQ(d.help_context, "CAM_NONCUTTING_ENGAGERETRACT");
    // This dialog numbers its items separately from the main one: status is item 2 here and 10
    // there, movement 5 here and 13 there.
    ASSERT_EQ(d.at_show.size(), 24u);
    EXPECT_EQ(d.at_show[5].insensitive_choices, r.movement_off);
    EXPECT_EQ(d.at_show[2].insensitive_choices, r.links_off);
    EXPECT_FALSE(d.at_show[21].sensitive) << "Clearance Geometry only with Clearance";
    EXPECT_EQ(handle->status, HAND_STATUS_CHECK);
    // Status and link must change together: the status says which case is used, the pointer leads
    // to that case's engage or retract.
    EXPECT_EQ(handle->link, NCM_ask_engret(master, r.linked_to));
  }
  EXPECT_TRUE(host::help_stack().empty());
}

// The editor is opened from a retract that already goes to the plane, so it starts on item 2, and
// Back must leave that reference as it is.
TEST_F(NcmEditor, BackFromTheClearanceEditorOfARetractChangesNothing) {
  HAND_s* retract = NCM_ask_engret(master, NCM_RETRACT_DEFAULT);  // to the plane
  const TreeState before = state_of(master);
  ui.expect("Retract").press("Clearance Geometry");
  ui.expect("Clearance Geometry").back();
  ui.expect("Retract").ok();
  EXPECT_EQ(UI_NCM_edit_engage_retract(retract, 0, master), -2);
  EXPECT_TRUE(all("Retract").front()->at_show[21].sensitive);
  EXPECT_EQ(statuses().back(), "2 of 4 selected");
  EXPECT_EQ(state_of(master), before);
  // Cancel in the editor ends the dialog with -3.
  ui.expect("Retract").press("Clearance Geometry");
  ui.expect("Clearance Geometry").cancel();
  // Back returned to the Retract dialog, which then took an OK; Cancel is passed on and the dialog
  // is not shown again.
  EXPECT_EQ(UI_NCM_edit_engage_retract(retract, 0, master), -3);
  EXPECT_TRUE(host::help_stack().empty());
}

// An inch part: the feed units of both dialogs per inch.
class NcmEditorInch : public host::testing::InchPartTest {
 protected:
  // A member is constructed after the base class, so whatever the base's constructor prepares for
  // an inch part is in place when the session is built.
  host::testing::SampleSession session;
};

TEST_F(NcmEditorInch, FeedUnitsFollowTheUnitSystem) {
  HAND_s* master = OPR_ask_ncm_master(session.objects().cavity_mill);
  int axis = 1;
  int result = 0;
  ui.expect("Final End Traverse").back();
  EXPECT_EQ(ui_ncm_edit_transfer(NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL), &axis, UI_NCM_CASE_FINAL, &result, master),
            -4);
  EXPECT_EQ(ui.dialogs().back().at_show[6].choices, (std::vector<std::string>{"IPM", "IPR", "None"}));
  ui.set("@1", "Approach").cancel();
  // Empty feeds will do, since only the unit names offered by the Approach row are checked.
  EXPECT_EQ(UI_NCM_edit_noncut(session.objects().cavity_mill, &axis, master, FEED_content_s{}, FEED_content_s{}), -3);
  EXPECT_EQ(ui.dialogs().back().at_close[38].choices, (std::vector<std::string>{"IPM", "IPR", "None"}));
}

}  // namespace
}  // namespace ui_ncm_editor_test
