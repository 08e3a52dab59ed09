// Renaming a navigator row in place, and the drag check of its rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/kinematics.hpp"
#include "host/cam/path.hpp"
#include "host/dialog_builder.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/toolkit/message.hpp"
#include "item_fixture.hpp"

namespace {

using navigator_testing::ItemTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Kept apart from TL_LABEL_EDIT_REFUSED, which is the answer when a text was entered and then
// turned down.
constexpr int kRefusedAtStart = 0;  // the gesture's answer when the edit never began

class RenameTest : public ItemTest {
 protected:
  // Works on the row in view 0. The column is a position in the list, with the name at 0, and not
  // a column id; other columns must go through shown_column first.
  int rename(PARAM* object, const std::string& text, int column = 0) {
    return gestures().rename(row(0, object), text, column);
  }
  // Unlike rename, this takes a column id and translates it for the given view.
  std::string cell(int view, PARAM* object, int id) {
    return TL_ask_cell_text(list(view), row(view, object), shown_column(view, id));
  }
};

TEST_F(RenameTest, ANewNameIsSetThroughTheJournalShownInEveryViewAndLogged) {
  const auto& o = objects();
  EXPECT_EQ(rename(o.drilling, "SPOT_DRILL"), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(o.drilling->name(), "SPOT_DRILL");
  EXPECT_EQ(host::journal().back(), "IQYObject.SetName(" + std::to_string(o.drilling->GetTag()) + ", \"SPOT_DRILL\")");
  // The edit is made in view 0 only, so the other three views show the new name only if the rename
  // refreshes them as well.
  for (int view = 0; view < 4; ++view)
    EXPECT_STREQ(TL_ask_cell_text(list(view), row(view, o.drilling), 0), "SPOT_DRILL");
  ASSERT_FALSE(host::geom::last_updated_objects().empty());
  EXPECT_EQ(host::geom::last_updated_objects().back().object, o.drilling->GetTag());
  EXPECT_EQ(host::geom::last_updated_objects().back().flag, 0x40000);
  // The prompt is written twice: the request when the edit begins and an empty text that clears it
  // when the edit ends.
  EXPECT_THAT(UI_prompt_log(), ElementsAre("Enter new object name", ""));
}

TEST_F(RenameTest, AChangeOfLetterCaseAloneChangesNothing) {
  const auto& o = objects();
  // The journal length is taken before the edit, because an unchanged length is the proof that no
  // name was set.
  const std::size_t lines = host::journal().size();
  // The name differs from DRILLING only in case, so the edit ends as done and not as refused,
  // although nothing is stored, journalled or updated.
  EXPECT_EQ(rename(o.drilling, "drilling"), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(o.drilling->name(), "DRILLING");
  EXPECT_EQ(host::journal().size(), lines);
  EXPECT_TRUE(host::geom::last_updated_objects().empty());
  EXPECT_EQ(host::prompt_area(), "");
}

TEST_F(RenameTest, ANameLongerThan30CharactersIsShortenedAfterAWarning) {
  const auto& o = objects();
  const std::string typed = "DRILLING_OF_THE_FOUR_CORNER_HO";  // 30: taken as it is
  ASSERT_EQ(typed.size(), 30u);
  EXPECT_EQ(rename(o.drilling, typed), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(o.drilling->name(), typed);
  EXPECT_TRUE(ui.messages().empty());
  // Shortened, the name is the one the object has: the name check refuses it as used.
  EXPECT_EQ(rename(o.drilling, "DRILLING_OF_THE_FOUR_CORNER_HOLES"), TL_LABEL_EDIT_REFUSED);
  // One edit gives two messages, in this order: the warning about the length, then the refusal.
  // The 33 typed characters are cut to 30 first, and only the shortened name goes through the name
  // check.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Rename");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("The name exceeds the maximum length.\nIt will be shortened to 30 characters or less."));
  EXPECT_THAT(ui.messages()[1].lines, Contains(HasSubstr("already been used")));
  EXPECT_EQ(o.drilling->name(), typed);
  // Here the shortened name is free, so the edit succeeds. Of the 33 characters the last three,
  // "TOM", are dropped.
  EXPECT_EQ(rename(o.floor_finish, "FLOOR_FINISH_OF_THE_POCKET_BOTTOM"), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(o.floor_finish->name(), "FLOOR_FINISH_OF_THE_POCKET_BOT");
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, o.floor_finish), 0), "FLOOR_FINISH_OF_THE_POCKET_BOT");
}

TEST_F(RenameTest, ARefusedNameKeepsTheOldOne) {
  const auto& o = objects();
  const std::size_t lines = host::journal().size();
  // Three different reasons for a refusal follow: a space in the name, a name another object
  // already has, and an empty name.
  EXPECT_EQ(rename(o.drilling, "SPOT DRILL"), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(rename(o.drilling, "FLOOR_FINISH"), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(rename(o.drilling, ""), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(o.drilling->name(), "DRILLING");
  // The cell is checked as well as the object, since the typed text must not stay in the row after
  // a refusal.
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, o.drilling), 0), "DRILLING");
  EXPECT_EQ(host::journal().size(), lines);
  EXPECT_EQ(ui.messages().size(), 3u) << "each refusal says why";
}

TEST_F(RenameTest, OnlyTheNameColumnOfAnIdleUserObjectCanBeEdited) {
  const auto& o = objects();
  const int description = shown_column(0, UI_ONT_COLUMN_DESCRIPTION);
  EXPECT_EQ(rename(o.drilling, "SPOT_DRILL", description), kRefusedAtStart);
  for (PARAM* system : {setup().program_root(), setup().null_group(CAM_VIEW_PROGRAM)}) {
    // The status area is filled first so that clearing it can be seen; if it were empty from the
    // start, the check below would pass without any clearing.
    mtStatusAreaImmediate("busy");
    EXPECT_EQ(rename(system, "MINE"), kRefusedAtStart) << system->name();
    EXPECT_EQ(host::status_area(), "") << "cleared";
  }
  for (int busy : {CAM_STATUS_WAITING, CAM_STATUS_GENERATING}) {
    CAM_set_status(o.drilling, busy);
    EXPECT_EQ(rename(o.drilling, "SPOT_DRILL"), kRefusedAtStart) << busy;
  }
  EXPECT_EQ(o.drilling->name(), "DRILLING");
  EXPECT_EQ(setup().program_root()->name(), "NC_PROGRAM");
  // The prompt is set when an edit begins, so an empty log shows that each attempt was stopped
  // before the edit and not turned down after it.
  EXPECT_TRUE(UI_prompt_log().empty()) << "no edit began";
}

TEST_F(RenameTest, ARenamedToolNamesItsMachineComponentAndTheRowsOfItsOperations) {
  const auto& o = objects();
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup());
  ZQS::Cam::KinematicComponent* mount = machine->find_component(o.mill_d12);
  ASSERT_NE(mount, nullptr);
  // The count so far is kept because only the difference matters: the rename has to cause exactly
  // one item update in the model.
  const int updates = machine->item_updates();
  ASSERT_EQ(cell(0, o.cavity_mill, UI_ONT_COLUMN_TOOL), "MILL_D12");
  UI_ONT_switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW);
  EXPECT_EQ(gestures(UI_ONT_MACHINE_TOOL_VIEW).rename(row(3, o.mill_d12), "MILL_D12_LONG"), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(mount->name(), "MILL_D12_LONG");
  EXPECT_EQ(machine->item_updates(), updates + 1);
  // The last journal line carries the tag of the mount, not of the tool, so the component's rename
  // is journalled too and comes last.
  EXPECT_EQ(host::journal().back(), "IQYObject.SetName(" + std::to_string(mount->GetTag()) + ", \"MILL_D12_LONG\")");
  // The tool was renamed in the machine tool view, yet its operations' rows in view 0 have to
  // follow, because their tool column shows the tool's name.
  EXPECT_EQ(cell(0, o.cavity_mill, UI_ONT_COLUMN_TOOL), "MILL_D12_LONG");
  EXPECT_EQ(cell(0, o.floor_finish, UI_ONT_COLUMN_TOOL), "MILL_D12_LONG");
  // A group renamed: its members' rows show the new group name.
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_EQ(rename(o.program, "PROGRAM_1"), TL_LABEL_EDIT_DONE);
  EXPECT_EQ(cell(0, o.drilling, UI_ONT_COLUMN_PROGRAM_GROUP), "PROGRAM_1");
}

// ---- drag ------------------------------------------------------------------------------

class DragTest : public ItemTest {
 protected:
  // Asks every selected row of view 0 once, as the tree list does in one pass.
  std::vector<int> pass() {
    std::vector<int> answers;
    // The selected rows are collected before the first one is asked, so walking the selection does
    // not depend on anything the drag check does.
    std::vector<TL_item_s*> rows;
    for (TL_item_s* r = TL_ask_first_selected_item(list(0)); r; r = TL_ask_next_selected_item(list(0), r))
      rows.push_back(r);
    for (TL_item_s* r : rows) {
      TL_cell_t cell{r, 0};
      answers.push_back(UI_ONT__item_of_row(list(0), r)->IsDragAllowed(list(0), &cell));
    }
    return answers;
  }
  // Asks a single row directly, without a gesture. The answer is 1 when the drag is allowed and 0
  // when it is refused.
  int drag_check(int view, PARAM* object) {
    TL_cell_t cell{row(view, object), 0};
    return item(view, object)->IsDragAllowed(list(view), &cell);
  }
  // The plain click drops any earlier selection and the ctrl clicks add the rest. The list must
  // not be empty, because front() is called on it.
  void select(std::vector<PARAM*> objects) {
    host::tl::Gestures g = gestures();
    g.click(row(0, objects.front()));
    for (std::size_t k = 1; k < objects.size(); ++k) g.ctrlClick(row(0, objects[k]));
  }
};

TEST_F(DragTest, OneRowIsRefusedWhenSystemBusyOrBesideAnOpenDialog) {
  const auto& o = objects();
  using host::tl::DragResult;
  // Allowed: the operation is dropped into its program.
  EXPECT_EQ(gestures().drag(row(0, o.cavity_mill), row(0, o.program)), DragResult::Dropped) << "allowed";
  EXPECT_EQ(drag_check(0, setup().null_group(CAM_VIEW_PROGRAM)), 0);
  EXPECT_EQ(drag_check(0, setup().program_root()), 0);
  CAM_set_status(o.drilling, CAM_STATUS_GENERATING);
  EXPECT_EQ(gestures().drag(row(0, o.drilling), row(0, o.program)), DragResult::Refused);
  EXPECT_EQ(drag_check(0, o.program), 0) << "a group with a busy member";
  // The busy state reaches the operation itself and the group that holds it, but not other
  // operations beside it.
  EXPECT_EQ(drag_check(0, o.cavity_mill), 1);
  CAM_set_status(o.drilling, CAM_STATUS_WAITING);
  EXPECT_EQ(drag_check(0, o.drilling), 0);
  // An operation that needs regenerating is not busy, so its group can be dragged again.
  CAM_set_status(o.drilling, CAM_STATUS_REGENERATE);
  EXPECT_EQ(drag_check(0, o.program), 1);
  // Starts at -1, which is no answer of the drag check, so a hook that never ran cannot pass for a
  // refusal.
  int inside = -1;
  host::testing::DialogBuilder dialog;
  dialog.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    inside = drag_check(0, o.cavity_mill);
    return 1;
  });
  ui.ok();
  dialog.show("Command");
  EXPECT_EQ(inside, 0);
}

TEST_F(DragTest, WithAMachineForIntegratedSimulationOwnTurretsAndPocketsStayInPlace) {
  PARAM* turret = setup().create_group(CAM_CLASS_NCMCT_TURRET, "TURRET_1");
  PARAM* library_turret = setup().create_group(CAM_CLASS_NCMCT_TURRET, "TURRET_2");
  library_turret->library_object = true;
  PARAM* pocket = setup().create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", library_turret);
  // The groups were created after the tree was filled, so the machine tool view is refreshed to
  // give them rows before they are looked up.
  UI_ONT_force_refresh_specific_tree(ont, UI_ONT_MACHINE_TOOL_VIEW, nullptr);
  for (PARAM* object : {turret, library_turret, pocket})
    EXPECT_EQ(drag_check(3, object), 1) << object->name() << ": no machine for the simulation";
  // From here on the same three objects are asked again, and the machine's simulation setting is
  // all that has changed.
  SETUP_ask_initial_kinematics(&setup())->set_for_simulation(true);
  EXPECT_EQ(drag_check(3, turret), 0);
  EXPECT_EQ(drag_check(3, library_turret), 1);
  // The pocket is refused although the turret holding it came from the library and may move: the
  // exception belongs to the object marked as a library object and does not pass down to its
  // members.
  EXPECT_EQ(drag_check(3, pocket), 0);
  EXPECT_EQ(drag_check(3, objects().mill_d12), 1);
}

TEST_F(DragTest, OneBusyObjectRefusesEveryRowOfThePassAndTheNextPassStartsAfresh) {
  const auto& o = objects();
  CAM_set_status(o.drilling, CAM_STATUS_GENERATING);
  select({o.cavity_mill, o.floor_finish, o.drilling});
  // Only drilling is busy. The other two rows would be allowed on their own, so their 0 comes from
  // the selection as a whole.
  EXPECT_THAT(pass(), ElementsAre(0, 0, 0));
  EXPECT_THAT(pass(), ElementsAre(0, 0, 0)) << "still busy";
  CAM_set_status(o.drilling, CAM_STATUS_REGENERATE);
  // The same selection is now allowed, so the verdict of the last pass was not kept but worked out
  // anew.
  EXPECT_THAT(pass(), ElementsAre(1, 1, 1));
  // The busy object asked last refuses the rows asked before it too.
  CAM_set_status(o.drilling, CAM_STATUS_WAITING);
  select({o.drilling, o.cavity_mill});
  EXPECT_THAT(pass(), ElementsAre(0, 0));
  select({o.cavity_mill, o.floor_finish});
  // Drilling is still waiting, but it is no longer selected and so has no say in this pass.
  EXPECT_THAT(pass(), ElementsAre(1, 1));
  EXPECT_EQ(gestures().drag(row(0, o.cavity_mill), row(0, o.program)), host::tl::DragResult::Dropped);
}

TEST_F(DragTest, ARowThatRefusesItselfStillEndsItsPass) {
  const auto& o = objects();
  CAM_set_status(o.drilling, CAM_STATUS_GENERATING);
  // The null group is refused as a system object whatever else is selected, while drilling makes
  // the whole pass busy.
  select({setup().null_group(CAM_VIEW_PROGRAM), o.drilling});
  EXPECT_THAT(pass(), ElementsAre(0, 0));
  CAM_set_status(o.drilling, CAM_STATUS_REGENERATE);
  select({o.cavity_mill, o.floor_finish});
  // If a row that refuses itself left the pass unfinished, the busy verdict would carry over and
  // these two idle operations would answer 0, 0.
  EXPECT_THAT(pass(), ElementsAre(1, 1)) << "the refused pass left no verdict behind";
}

}  // namespace
