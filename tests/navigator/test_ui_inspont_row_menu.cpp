// The inspection navigator's rows in the inspection application and their
// menu: lock states of inspection paths, the machine for simulation, open
// dialogs, sensitivity and the debug display mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/cam/insp_operations.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/dialog_builder.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "navigator_fixture.hpp"
#include "sample_insp.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamUI::InspOntItem;

// The inspection navigator over the sample inspection setup, in the
// inspection application.
class InspRowMenuTest : public NavigatorTest {
 protected:
  // The order matters. `insp` has a default initializer, so its objects are in the sample setup
  // before this body runs, and the reset at the end can then give them rows. The application is
  // switched before the factory is called, and `app` and `ont` are replaced before any test reads
  // them.
  InspRowMenuTest() : NavigatorTest(false) {
    host::set_current_application(UI_APPLICATION_INSPECTION);
    app = ZQS::CamUI::InspOntFactory::Create(&sample.setup());
    ont = app->Ask_UI_ONT();
    sample.record().ont = ont;
    UI_ONT_reset_setup(ont, &sample.setup());
  }
  // Looks the row up afresh on each call and gives null when the object has no row. The cast is
  // unchecked: it relies on the rows being inspection items, which the first test below
  // establishes.
  InspOntItem* item_of(const PARAM* object) {
    TL_item_s* r = row(0, object);
    return r ? static_cast<InspOntItem*>(UI_ONT__item_of_row(list(0), r)) : nullptr;
  }
  // The row menu of the object's row (selected alone first).
  TL_menu_entry_s* menu_of(const PARAM* object) {
    // The selection comes first because the entries depend on what is selected, not just on the
    // row under the cell. Every call therefore replaces the current selection, and tests that need
    // several rows selected cannot use this helper.
    TL_item_s* r = row(0, object);
    TL_select_item(list(0), r, TL_SELECT_ONLY);
    TL_cell_t cell{r, 0};
    return item_of(object)->GetContextMenu(list(0), &cell, nullptr);
  }
  // A removed entry is still found here; removal is only a flag on it. `gone` and `has`
  // dereference the result without a check, so they must be given ids that the menu contains.
  static const TL_menu_entry_s* entry(TL_menu_entry_s* menu, int id) { return UI_ONT__find_menu_entry(menu, id); }
  static bool gone(TL_menu_entry_s* menu, int id) { return entry(menu, id)->flags & TL_MENU_REMOVED; }
  static bool has(TL_menu_entry_s* menu, int id, unsigned flag) { return (entry(menu, id)->flags & flag) != 0; }

  host::testing::InspectionObjects insp = host::testing::build_inspection_setup(sample.setup());
};

TEST_F(InspRowMenuTest, RowsOfTheInspectionApplicationAreInspectionItems) {
  // The casts give both operations the same pointer type, which the braced list needs.
  for (const PARAM* object : {static_cast<const PARAM*>(insp.path), static_cast<const PARAM*>(insp.circle)}) {
    ASSERT_NE(row(0, object), nullptr);
    EXPECT_TRUE(OM_is_object_of_class(UI_ONT__item_of_row(list(0), row(0, object)), InspOntItem::ThisClassId));
  }
}

TEST_F(InspRowMenuTest, LockFollowsTheSelectedInspectionPaths) {
  // One pass: the object whose row is selected, the lock state given to the inspection path
  // beforehand, and what the menu must then show.
  struct Case {
    const PARAM* object;
    bool locked;
    bool lock_shown;
    bool lock_checked;
    bool rename_shown;
  };
  // The third row selects the circle, so Lock is hidden whatever the path's state is. With the
  // path selected, locking it turns Lock from unchecked to checked and takes Rename away.
  const Case cases[] = {
      {insp.path, false, true, false, true},
      {insp.path, true, true, true, false},
      {insp.circle, false, false, false, true},  // no inspection path selected
  };
  for (const Case& c : cases) {
    // Set before the menu is requested, since the entry flags are worked out during the request.
    // It is always the path that is locked, even when the circle's row is the one selected.
    OPR_lock_path(insp.path, c.locked);
    TL_menu_entry_s* menu = menu_of(c.object);
    SCOPED_TRACE(c.locked);
    EXPECT_EQ(!gone(menu, 312), c.lock_shown);
    // The check marks are compared only while Lock is shown; exactly one of the two flags must
    // then be set.
    if (c.lock_shown) {
      EXPECT_EQ(has(menu, 312, TL_MENU_CHECKED), c.lock_checked);
      EXPECT_EQ(has(menu, 312, TL_MENU_UNCHECKED), !c.lock_checked);
    }
    EXPECT_EQ(!gone(menu, 804), c.rename_shown);
  }
}

// Two inspection paths selected together: Lock shows only when they agree.
TEST_F(InspRowMenuTest, LockOfSeveralPathsShowsOnlyWhenTheyAgree) {
  // Created after the fixture filled the tree, so it has no row until the refresh below; `row(0,
  // second)` depends on that.
  auto* second = static_cast<ZQS::Cam::InspPathOp*>(sample.setup().create_operation(
      ZQS::Cam::InspPathOpClassId, "PATH_2", insp.paths, insp.method, nullptr, nullptr));
  UI_ONT_refresh_all_trees(ont);
  struct Case {
    bool first_locked;
    bool second_locked;
    bool lock_shown;
  };
  // Covers all four combinations. For example, unlocked with locked hides the entry, while locked
  // with locked shows it checked.
  const Case cases[] = {
      {false, true, false},
      {true, false, false},
      {true, true, true},
      {false, false, true},
  };
  for (const Case& c : cases) {
    // Labels a failure with two digits: "01" means the first path is unlocked and the second
    // locked.
    SCOPED_TRACE(std::to_string(c.first_locked) + std::to_string(c.second_locked));
    OPR_lock_path(insp.path, c.first_locked);
    OPR_lock_path(second, c.second_locked);
    // The first call drops the selection left by the previous pass and the second extends it. The
    // count is asserted because with one row selected the agreement rule would not be tested at
    // all.
    TL_select_item(list(0), row(0, insp.path), TL_SELECT_ONLY);
    TL_select_item(list(0), row(0, second), TL_SELECT_ADD);
    ASSERT_EQ(TL_ask_selected_count(list(0)), 2);
    // The menu is requested directly here, as `menu_of` would select the second path alone and
    // lose the first.
    TL_cell_t cell{row(0, second), 0};
    TL_menu_entry_s* menu = item_of(second)->GetContextMenu(list(0), &cell, nullptr);
    EXPECT_EQ(!gone(menu, 312), c.lock_shown);
    if (c.lock_shown) {
      // Shown means both paths agree, so the first one's state stands for both.
      EXPECT_EQ(has(menu, 312, TL_MENU_CHECKED), c.first_locked);
      EXPECT_EQ(has(menu, 312, TL_MENU_UNCHECKED), !c.first_locked);
    }
  }
}

TEST_F(InspRowMenuTest, SimulationEntriesAreGreyedWithoutAMachine) {
  TL_menu_entry_s* menu = menu_of(insp.path);
  EXPECT_TRUE(has(menu, 309, TL_MENU_INSENSITIVE));
  EXPECT_TRUE(has(menu, 62537, TL_MENU_INSENSITIVE));
  // Entry 300 is the control: it stays sensitive without a machine, so the greying is not applied
  // to the whole menu.
  EXPECT_FALSE(has(menu, 300, TL_MENU_INSENSITIVE));
  sample.setup().create_kinematics().set_for_simulation(true);
  // The menu has to be requested again to pick up the machine; the sensitivity is decided per
  // request.
  menu = menu_of(insp.path);
  EXPECT_FALSE(has(menu, 309, TL_MENU_INSENSITIVE)) << "flags are reset on every request";
  EXPECT_FALSE(has(menu, 62537, TL_MENU_INSENSITIVE));
}

TEST_F(InspRowMenuTest, AnOpenDialogLeavesOnlyPostProcessAndDebug) {
  // Turned on so that entry 99 can be expected inside the dialog; without debug display mode it
  // would be removed anyway and prove nothing.
  ctx().setDebugFlag("display_debug", true);
  // Expectations inside a hook that never runs would pass silently. This flag, checked after the
  // dialog returns, proves they were reached.
  bool checked = false;
  host::testing::DialogBuilder dialog;
  dialog.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
    // Requested from within the hook, while the dialog is still open, as that is the state under
    // test.
    TL_menu_entry_s* open = menu_of(insp.circle);
    for (int id : {200, 800, 802, 852, 851, 805, 804, 300, 62537, 309, 160, 110, 202, 902, 62499, 1001, 703})
      EXPECT_TRUE(gone(open, id)) << id;
    EXPECT_FALSE(gone(open, 500));
    EXPECT_FALSE(gone(open, 99));
    checked = true;
    return 1;
  });
  ui.ok();
  dialog.show("Command");
  EXPECT_TRUE(checked);
  ctx().setDebugFlag("display_debug", false);
  // The same row once the dialog has closed: the removals were tied to the open dialog, so 500 is
  // still there and 200 is back as the default entry.
  TL_menu_entry_s* menu = menu_of(insp.circle);
  EXPECT_FALSE(gone(menu, 500));
  EXPECT_TRUE(gone(menu, 99)) << "Debug only in debug display mode";
  EXPECT_TRUE(has(menu, 200, TL_MENU_DEFAULT));
}

TEST_F(InspRowMenuTest, EntriesOfInsensitiveCallbacksAreRemoved) {
  struct Case {
    int index;
    std::vector<int> entries;
  };
  // Each pair is a callback index and the menu entries that vanish with it: making index 19
  // insensitive removes entry 805.
  const Case cases[] = {{2, {200}}, {19, {805}}, {32, {312}}, {48, {309}}, {50, {902}}};
  // An unlocked single path keeps Lock, entry 312, available, so in the third case its removal can
  // come only from the callback's sensitivity.
  OPR_lock_path(insp.path, false);
  for (const Case& c : cases) {
    app->SetMenuEntrySens(c.index, false);
    TL_menu_entry_s* menu = menu_of(insp.path);
    for (int id : c.entries) EXPECT_TRUE(gone(menu, id)) << c.index << " " << id;
    // Restoring the callback shows that the removal is reversible and leaves the next case with
    // only its own callback switched off.
    app->SetMenuEntrySens(c.index, true);
    menu = menu_of(insp.path);
    for (int id : c.entries) EXPECT_FALSE(gone(menu, id)) << c.index << " " << id;
  }
}

TEST_F(InspRowMenuTest, NoMenuOnTheReservedColumn) {
  TL_item_s* r = row(0, insp.path);
  // A valid row with column 4422. The other tests use column 0 of such rows and do get a menu, so
  // the null result comes from the column.
  TL_cell_t cell{r, 4422};
  EXPECT_EQ(item_of(insp.path)->GetContextMenu(list(0), &cell, nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(InspRowMenuTest, RowCommandsRunTheInspectionButtonsWhileTheNavigatorActionIs22) {
  // Each pair is the menu entry id and the menubar button it must activate. Some ids, such as
  // 62491, are passed through unchanged, while others are translated, such as 200 to 62477.
  const std::pair<int, int> cases[] = {
      {200, 62477}, {300, 62486}, {309, 62488}, {500, 62489}, {800, 62478}, {802, 62479}, {804, 62481},
      {805, 62482}, {852, 62480}, {62491, 62491}, {62494, 62494}, {62499, 62499}, {62512, 62512},
      {62537, 62537}, {62538, 62538},
  };
  std::vector<int> actions;
  for (const auto& [id, button] : cases) {
    // Samples the session's action while the button's command is running. The value is 22 only for
    // that time and is 21 again once the row command returns, so reading it afterwards would miss
    // it.
    host::set_menubar_command(button, [&](int) { actions.push_back(session.last_navigator_action); });
    actions.clear();
    const std::size_t before = host::menubar_activations().size();
    item_of(insp.circle)->OnMenuCommand(list(0), row(0, insp.circle), id, nullptr);
    // Asserted rather than expected, because the next line reads the last activation.
    ASSERT_EQ(host::menubar_activations().size(), before + 1) << id;
    EXPECT_EQ(host::menubar_activations().back(), button) << id;
    // Comparing the whole vector checks two things at once: the action was 22, and the command ran
    // exactly once.
    EXPECT_EQ(actions, std::vector<int>{22}) << id;
    EXPECT_EQ(session.last_navigator_action, 21) << id;
  }
}

TEST_F(InspRowMenuTest, CopyingATolerancesRowRemembersTheToleranceName) {
  struct Case {
    const PARAM* object;
    const char* remembered;
  };
  const Case cases[] = {{insp.circle, ""}, {insp.position, "POSITION_1"}};
  for (const Case& c : cases) {
    // The row is selected through the navigator first, so that the copy command acts on this
    // object alone.
    ASSERT_EQ(UI_ONT_select_single_node(ont, const_cast<PARAM*>(c.object)), 0);
    InspOntItem* item = item_of(c.object);
    item->OnMenuCommand(list(0), row(0, c.object), 802, nullptr);
    EXPECT_STREQ(item->GetOrginalStringTolName(), c.remembered);
    // Both rows still go through the copy button; remembering the name happens in addition to
    // that.
    EXPECT_EQ(host::menubar_activations().back(), 62479);
  }
}

}  // namespace

namespace {

TEST_F(InspRowMenuTest, RenamingInPlace) {
  struct Case {
    const char* typed;
    int answer;
    const char* name_after;
  };
  // The cases share one circle and run in order. The first two leave it as CIRCLE_1, and only the
  // third renames it, which is why the cell text is compared with CIRCLE_9 after the loop.
  const Case cases[] = {
      {"circle_1", TL_LABEL_EDIT_DONE, "CIRCLE_1"},   // letter case alone: nothing changes
      {"POINT_1", TL_LABEL_EDIT_REFUSED, "CIRCLE_1"},  // a name in use is refused
      {"CIRCLE_9", TL_LABEL_EDIT_DONE, "CIRCLE_9"},
  };
  for (const Case& c : cases) {
    TL_cell_t cell{row(0, insp.circle), 0};
    InspOntItem* item = item_of(insp.circle);
    // Taken before editing starts, since beginning an edit is what stores the displayed text in
    // the item.
    const std::string shown = TL_ask_cell_text(list(0), cell.item, 0);
    ASSERT_NE(item->OnBeginLabelEdit(list(0), &cell), nullptr) << c.typed;
    EXPECT_EQ(item->GetOrginalStringTolName(), shown);
    EXPECT_EQ(item->OnEndLabelEdit(list(0), &cell, c.typed), c.answer) << c.typed;
    EXPECT_EQ(insp.circle->name(), c.name_after) << c.typed;
  }
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, insp.circle), 0), "CIRCLE_9");
  // The same row with column 1 instead of 0, so the refusal depends on the column.
  TL_cell_t other{row(0, insp.circle), 1};
  EXPECT_EQ(item_of(insp.circle)->OnBeginLabelEdit(list(0), &other), nullptr) << "only the name column";
}

TEST_F(InspRowMenuTest, ALockedInspectionPathIsNotRenamed) {
  OPR_lock_path(insp.path, true);
  TL_cell_t cell{row(0, insp.path), 0};
  EXPECT_EQ(item_of(insp.path)->OnBeginLabelEdit(list(0), &cell), nullptr);
  // Ending an edit checks the lock by itself, even though beginning one was already refused. Each
  // refusal puts up its own message, which makes the two messages counted below.
  EXPECT_EQ(item_of(insp.path)->OnEndLabelEdit(list(0), &cell, "PATH_9"), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(insp.path->name(), "PATH_1");
  ASSERT_EQ(ui.messages().size(), 2u);
  for (const auto& m : ui.messages()) {
    EXPECT_EQ(m.title, "Rename");
    EXPECT_EQ(m.lines, (std::vector<std::string>{"Locked Tool Path", "Could not be renamed"}));
  }
  OPR_lock_path(insp.path, false);
  // After unlocking, the same cell can be edited again, so the refusal came from the lock alone.
  EXPECT_NE(item_of(insp.path)->OnBeginLabelEdit(list(0), &cell), nullptr);
}

}  // namespace

namespace {

TEST_F(InspRowMenuTest, DeletingAToleranceOrAConstructionTakesWhatDependsOnItAlong) {
  // One delete: the row selected, whether the circle may be deleted, and which other rows must or
  // must not be selected by the time Delete runs.
  struct Case {
    PARAM* selected;
    bool circle_deletable;
    std::vector<const PARAM*> joined;  // rows that join the selection
    std::vector<const PARAM*> not_joined;
  };
  // The two extract cases differ only in the circle's flag. When it is deletable the circle joins
  // and Delete sees two selected rows; when it is not, the circle stays out and Delete sees one.
  const Case cases[] = {
      {insp.position, true, {insp.output}, {insp.circle}},
      {insp.extract, true, {insp.circle}, {insp.output}},
      {insp.extract, false, {}, {insp.circle}},
      {insp.point, true, {}, {insp.output, insp.circle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected->name() + (c.circle_deletable ? "" : " (circle kept)"));
    // Set on every pass, because the previous case may have left the other value on the shared
    // circle.
    insp.circle->deletable = c.circle_deletable;
    TL_select_item(list(0), row(0, c.selected), TL_SELECT_ONLY);
    ASSERT_EQ(TL_ask_selected_count(list(0)), 1);
    std::vector<int> seen_selected;
    // The command only records the selection count at the moment Delete runs. The objects stay in
    // the setup, so later cases can use them again.
    host::set_menubar_command(62482, [&](int) { seen_selected.push_back(TL_ask_selected_count(list(0))); });
    item_of(c.selected)->OnMenuCommand(list(0), row(0, c.selected), 805, nullptr);
    // The braces make a vector with one element, not one of that length. For the position case it
    // holds 1 + 1 = 2, and a second run of Delete would add an element and fail.
    EXPECT_EQ(seen_selected, std::vector<int>{1 + static_cast<int>(c.joined.size())}) << "Delete ran once";
    for (const PARAM* p : c.joined) EXPECT_TRUE(TL_ask_item_state(list(0), row(0, p), TL_STATE_SELECTED)) << p->name();
    for (const PARAM* p : c.not_joined)
      EXPECT_FALSE(TL_ask_item_state(list(0), row(0, p), TL_STATE_SELECTED)) << p->name();
  }
}

// The selected objects are un-highlighted before the Delete button runs, so
// their temporary displays do not outlive them.
TEST_F(InspRowMenuTest, DeletingPointsOutNothingOfWhatIsDeleted) {
  const PARAM* const cases[] = {insp.circle, insp.position};
  for (const PARAM* selected : cases) {
    SCOPED_TRACE(selected->name());
    // The baseline is taken before selecting. The display count must first rise above it,
    // otherwise finding it back at the baseline during Delete would show nothing.
    const std::size_t before = host::geom::temp_displays().size();
    TL_select_item(list(0), row(0, selected), TL_SELECT_ONLY);
    ASSERT_GT(host::geom::temp_displays().size(), before) << "the selected object is pointed out";
    std::vector<std::size_t> shown_at_delete;
    host::set_menubar_command(62482, [&](int) { shown_at_delete.push_back(host::geom::temp_displays().size()); });
    item_of(selected)->OnMenuCommand(list(0), row(0, selected), 805, nullptr);
    EXPECT_EQ(shown_at_delete, std::vector<std::size_t>{before});
    // Deselects the row so that the next object's baseline is not affected by this one.
    TL_select_item(list(0), row(0, selected), TL_SELECT_REMOVE);
  }
}

}  // namespace

namespace {

// The objects named `name` in the program order view, in row order.
std::vector<PARAM*> named(ZQS::UI_ONT_app* app, const std::string& name) {
  // Walks the rows, not the setup's objects, so a result also proves that the object is displayed.
  // Rows without an item or without an object are skipped, and no match gives an empty vector.
  std::vector<PARAM*> out;
  TL_tree_list* l = app->AskTreeList(0);
  for (TL_item_s* r = TL_ask_first_item(l); r; r = TL_ask_next_item(l, r))
    if (ZQS::UI_ONT_item* item = UI_ONT__item_of_row(l, r))
      if (PARAM* p = item->AskParamObj(); p && p->name() == name) out.push_back(p);
  return out;
}

TEST_F(InspRowMenuTest, PastingAToleranceBringsItsOutputOperationRenamedToTheNewTolerance) {
  // Only the tolerance is copied. An output operation that turns up after the paste was therefore
  // brought along by the row command, not by the copy.
  sample.setup().copy(0, {insp.position});
  sample.setup().set_copy_buffer({insp.position});
  const std::size_t activations = host::menubar_activations().size();
  TL_select_item(list(0), row(0, insp.point), TL_SELECT_ONLY);
  // The paste is aimed at the last selected node, so this confirms the target before the command
  // runs.
  ASSERT_EQ(UI_ONT_ask_last_selected_node(ont), insp.point);
  item_of(insp.point)->OnMenuCommand(list(0), row(0, insp.point), 852, nullptr);
  EXPECT_EQ(host::menubar_activations().size(), activations) << "the Paste button is not used";
  std::vector<ZQS::Cam::InspOutputOp*> outputs;
  std::vector<std::string> tolerance_names;
  for (PARAM* p : sample.setup().objects())
    if (auto* o = dynamic_cast<ZQS::Cam::InspOutputOp*>(p)) outputs.push_back(o);
  ASSERT_EQ(outputs.size(), 2u) << "the output operation was pasted with its tolerance";
  // Picks whichever output is not the original, so the test does not depend on the order of the
  // setup's objects.
  ZQS::Cam::InspOutputOp* pasted = outputs[0] == insp.output ? outputs[1] : outputs[0];
  EXPECT_NE(pasted->AskToleranceName(), "POSITION_1");
  // Follows the name held by the pasted output back to a row. Exactly one match means the name is
  // unique and leads to a tolerance that is really in the tree.
  const std::vector<PARAM*> new_tolerance = named(app, pasted->AskToleranceName());
  ASSERT_EQ(new_tolerance.size(), 1u) << "it names the pasted tolerance";
  EXPECT_EQ(insp.output->AskToleranceName(), "POSITION_1");

  // The pasted tolerance is a copy of the original's data, its own from now on.
  auto* copy = dynamic_cast<ZQS::Cam::InspTolOp*>(new_tolerance[0]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->AskToleranceType(), insp.position->AskToleranceType());
  EXPECT_EQ(copy->datums, insp.position->datums);
  EXPECT_EQ(copy->feature_names, insp.position->feature_names);
  // Changes the copy and then reads the original: if the two shared their lists, the original's
  // "A" and "CIRCLE_1" would be overwritten.
  copy->datums[0] = "B";
  copy->feature_names[0] = "POINT_1";
  EXPECT_EQ(insp.position->datums[0], "A");
  EXPECT_EQ(insp.position->feature_names[0], "CIRCLE_1");
}

// The setup declines to place the copied tolerance: its output operation is
// still pasted, but nothing is renamed after a tolerance that does not exist.
TEST_F(InspRowMenuTest, AnIncompleteTolerancePasteRenamesNothing) {
  sample.setup().copy(0, {insp.position});
  sample.setup().set_copy_buffer({insp.position});
  // The rule answers true for a tolerance, whatever the target, and that is what makes the setup
  // decline it. For an output operation it answers false, so that one can still be placed.
  sample.setup().set_order_rule(
      [](const PARAM* moved, const PARAM*) { return moved->class_id() == ZQS::Cam::InspTolOpClassId; });
  TL_select_item(list(0), row(0, insp.point), TL_SELECT_ONLY);
  item_of(insp.point)->OnMenuCommand(list(0), row(0, insp.point), 852, nullptr);
  std::vector<ZQS::Cam::InspOutputOp*> outputs;
  int tolerances = 0;
  for (PARAM* p : sample.setup().objects()) {
    if (auto* o = dynamic_cast<ZQS::Cam::InspOutputOp*>(p)) outputs.push_back(o);
    // The count includes the original, so 1 means that no second tolerance was created.
    if (p->class_id() == ZQS::Cam::InspTolOpClassId) ++tolerances;
  }
  EXPECT_EQ(tolerances, 1) << "the tolerance was not pasted";
  ASSERT_EQ(outputs.size(), 2u) << "the output operation was pasted";
  ZQS::Cam::InspOutputOp* pasted = outputs[0] == insp.output ? outputs[1] : outputs[0];
  // What a plain copy of the output operation refers to, untouched by any rename.
  const auto* plain = dynamic_cast<ZQS::Cam::InspOutputOp*>(
      sample.setup().paste(CAM_VIEW_PROGRAM, {insp.output}, insp.output, CAM_PLACE_AFTER).at(0));
  ASSERT_NE(plain, nullptr);
  // Compared with a plain paste instead of a fixed name, so the test holds whatever reference an
  // ordinary copy ends up with.
  EXPECT_EQ(pasted->AskToleranceName(), plain->AskToleranceName());
  EXPECT_EQ(insp.output->AskToleranceName(), "POSITION_1");
}

}  // namespace

namespace {

// What one callback run saw: the application's callback index, the reason on the handle and the
// session's navigator action.
struct InspStatementRun {
  int index;
  int reason;
  int action;
};
// The callback is a plain function and cannot capture the test's vector, so it reaches it through
// this pointer. It must be set before a row command runs, as the callback dereferences it
// unchecked.
std::vector<InspStatementRun>* insp_statement_runs = nullptr;

int record_insp_statement(UI_ONT_s* handle) {
  // The action is read while the callback runs, when it is expected to be 22. Without a session,
  // -1 is recorded, which cannot pass for a real match.
  insp_statement_runs->push_back({handle->app->AskCBIndex(), handle->reason,
                                  UI_CAM_ask_session() ? UI_CAM_ask_session()->last_navigator_action : -1});
  return 0;
}

TEST_F(InspRowMenuTest, RowCommandsWithoutAButtonRunTheirCallbackStatement) {
  // Each pair is a menu entry id and the callback index it must run: entry 312 runs the callback
  // registered at index 32.
  const std::pair<int, int> cases[] = {{202, 7}, {209, 11}, {312, 32}, {902, 50}};
  std::vector<InspStatementRun> runs;
  insp_statement_runs = &runs;
  for (const auto& [id, index] : cases) {
    // The registration takes parallel arrays and a count, so single values are passed by address
    // with a count of 1.
    UI_ONT_app_types_cb_t at = static_cast<UI_ONT_app_types_cb_t>(index);
    UI_ONT_callback_fn fn = &record_insp_statement;
    void* data = nullptr;
    UI_ONT_register_callback(ont, &fn, &at, &data, 1);
    runs.clear();
    const std::size_t activations = host::menubar_activations().size();
    item_of(insp.path)->OnMenuCommand(list(0), row(0, insp.path), id, nullptr);
    // Asserted because the lines below read the first record. The vector is cleared on each pass,
    // so only this command's run is counted.
    ASSERT_EQ(runs.size(), 1u) << id;
    EXPECT_EQ(runs[0].index, index) << id;
    EXPECT_EQ(runs[0].reason, index) << id;
    EXPECT_EQ(runs[0].action, 22) << id;
    EXPECT_EQ(session.last_navigator_action, 21) << id;
    // An unchanged activation count shows that these commands did not go through a menubar button
    // as well.
    EXPECT_EQ(host::menubar_activations().size(), activations) << id;
  }
  // `runs` is about to go out of scope, so the global pointer must not keep referring to it.
  insp_statement_runs = nullptr;
}

}  // namespace

namespace {

// Selecting a feature's row points the feature out in the graphics window
// (its shape from its nominal values); deselecting the row takes it away.
TEST_F(InspRowMenuTest, SelectingARowPointsItsObjectOutAndDeselectingClearsIt) {
  // The counts are compared with this starting value instead of zero, so displays that already
  // exist do not affect the result.
  const std::size_t before = host::geom::temp_displays().size();
  TL_item_s* r = row(0, insp.circle);
  ASSERT_NE(r, nullptr);
  TL_select_item(list(0), r, TL_SELECT_ONLY);
  EXPECT_GT(host::geom::temp_displays().size(), before) << "the circle is drawn from its nominal values";
  TL_select_item(list(0), r, TL_SELECT_REMOVE);
  EXPECT_EQ(host::geom::temp_displays().size(), before) << "deselected: its temporary display is gone";
}

}  // namespace
