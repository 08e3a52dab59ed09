// The context menu of a navigator row: the tables, what the callback
// sensitivities, an open command dialog and the debug display take away,
// how opening it selects, and what each command runs. The availability
// rules by object kind are the menubar's (UI_ONT_hide_by_type): the cases
// here hold whatever those rules remove.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/dialog_builder.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace {

using navigator_testing::CallbackRun;
using navigator_testing::ItemTest;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// The ids a menu shows (commands and submenus; separators left out).
std::set<int> shown_ids(const std::vector<host::tl::MenuEntry>& entries) {
  // A set drops the order and any repeated id, and its sorted order is what std::set_difference
  // needs in the sensitivity test below.
  std::set<int> ids;
  for (const auto& e : entries)
    if (e.type != TL_MENU_SEPARATOR) ids.insert(e.id);
  return ids;
}

// Two ways into a row's menu: menu_of and ids_of open it by gesture and so see what the row
// offers, while command hands an id straight to the item. A command can therefore be run here even
// when the row's menu would not offer it.
class MenuTest : public ItemTest {
 protected:
  // Not a plain query: opening the menu on an unselected row selects that row alone, so a test
  // that cares about the selection must set it up before the call and expect it to change.
  std::vector<host::tl::MenuEntry> menu_of(PARAM* object, int view = 0) {
    return gestures(view).contextMenu(row(view, object));
  }
  // Works on the program order view only, since it leaves the view of menu_of at 0.
  std::set<int> ids_of(PARAM* object) { return shown_ids(menu_of(object)); }

  // Runs `f` while a command dialog is up.
  template <class F>
  void with_dialog_open(F f) {
    // The setup hook runs `f` from inside show(), which is what makes the dialog count as open
    // during the call. `f` may capture locals by reference, because the dialog has ended by the
    // time this function returns.
    host::testing::DialogBuilder dialog;
    dialog.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
      f();
      return 1;
    });
    // The OK has to be queued before show(), which runs the dialog through to its answer; after it
    // there would be no dialog left to answer.
    ui.ok();
    dialog.show("Command");
  }

  // Goes past the menu, so neither the availability rules nor the callback sensitivities filter
  // the id on the way. The row and item are looked up anew at each call, in view 0.
  void command(PARAM* object, int id) { item(0, object)->OnMenuCommand(list(0), row(0, object), id, nullptr); }
};

// ---- tables -----------------------------------------------------------------------------

TEST_F(MenuTest, TheItemMenuLoadsWithItsFiveSubmenusLinkedAndEveryFlagCleared) {
  TL_menu_entry_s* menu = UI_ONT__load_item_menu();
  // Dirties one entry inside a submenu and the very first entry. The second load must clear both:
  // the removed entry 405 would otherwise be missing from the rendered text, and the flag count
  // would not be 0.
  UI_ONT__find_menu_entry(menu, 405)->flags = TL_MENU_REMOVED | TL_MENU_CHECKED;
  menu->flags = TL_MENU_DEFAULT;
  menu = UI_ONT__load_item_menu();
  const std::string expected =
      "  Edit...\n  Cut\n  Copy\n  Paste\n  Paste Inside\n  Delete\n  Rename\n  ----\n  Generate\n"
      "  Parallel Generate\n  Stop Parallel Generate\n  Replay\n  ----\n  Post Process\n  ----\n  Insert >\n"
      "    Operation...\n    Program Group...\n    Tool...\n    Geometry...\n    Method...\n  ----\n  Object >\n"
      "    Transform...\n    Delete Transformation\n    Display\n    Adopt\n    Approve\n    Unapprove\n"
      "    Update Suppressed Status\n    Alternate Groups of Operations\n    Feature Status...\n    Optimize\n"
      "    ----\n    Find Related Features\n    Teach Operations...\n    ----\n    Customize...\n"
      "    Customize from...\n    Template Settings...\n    Switch Layer/Layout\n    Set Machining Data\n"
      "    Update Tool from Library\n    ----\n    Update List...\n    ----\n    Start Events...\n"
      "    End Events...\n    Feed Rates...\n  ----\n  Tool Path >\n    Edit...\n    Lock\n    Divide...\n"
      "    Tilt Tool Axis...\n    Divide by Holder...\n    Delete\n    List\n    Optimize Feed Rate\n"
      "    Verify...\n    Simulate...\n    Gouge Check...\n    List Gouges...\n    Synchronize...\n"
      "    Remove Synchronization\n    Report Shortest Tool\n    Calculate Swept Volume\n    ----\n"
      "    Load...\n    Unload\n  ----\n  Workpiece >\n    Show 2D\n    Show Previous 2D\n"
      "    Show Resulting 2D\n    Show Filled 2D\n    Show Previous Filled 2D\n    Show Resulting Filled 2D\n"
      "    Show 3D\n    Show Spinning 3D\n    Show Thickness by Color\n    Save As...\n  ----\n"
      "  Information\n  Properties\n  Debug >\n    Update node\n    Tool Path AutoQC\n    Reconvert node\n"
      "    Set View to Toolaxis\n    Set View to MCS\n    Dump Param Set\n    Dump Required List\n";
  EXPECT_EQ(host::tl::render_menu(host::tl::shown_entries(menu)), expected);
  // One walk reaches every record of the five submenus and ends after the table.
  int records = 0;
  int flagged = 0;
  for (TL_menu_entry_s* e = menu; e; e = TL_menu_next(e)) {
    ++records;
    flagged += e->flags != 0;
  }
  // The rendered text has 26 top-level lines, separators included, and 26, 19, 10, 5 and 7 lines
  // for Object, Tool Path, Workpiece, Insert and Debug. Each of the six tables adds one record
  // that is not rendered, so the walk counts 93 + 6 = 99. An entry added to a table changes both
  // this sum and the expected text.
  EXPECT_EQ(records, 26 + 1 + 26 + 1 + 19 + 1 + 10 + 1 + 5 + 1 + 7 + 1);
  EXPECT_EQ(flagged, 0);
  EXPECT_STREQ(UI_ONT__find_menu_entry(menu, 200)->bitmap, "ont_o_edit.bmp");
  EXPECT_STREQ(UI_ONT__find_menu_entry(menu, 406)->bitmap, "workpiece_show_2d_in");
  // The stored label carries a prefix that the rendering leaves out: this entry appears above as
  // plain "Cut".
  EXPECT_STREQ(UI_ONT__find_menu_entry(menu, 800)->label, "##46Cut");
  EXPECT_EQ(UI_ONT__find_menu_entry(menu, 12345), nullptr);
}

TEST_F(MenuTest, TheDependencyPanelsRowMenuIsATableOfItsOwn) {
  TL_menu_entry_s* menu = UI_ONT__load_dependency_item_menu();
  // If the flag survived the second load, Edit would be missing from the ids and from the text
  // below.
  menu[0].flags = TL_MENU_REMOVED;
  menu = UI_ONT__load_dependency_item_menu();
  const auto entries = host::tl::shown_entries(menu);
  std::vector<int> ids;
  for (const auto& e : entries) ids.push_back(e.id);
  // The zeros are the separators, which this list keeps, unlike shown_ids.
  EXPECT_THAT(ids, ElementsAre(200, 0, 300, 301, 0, 202, 902));
  EXPECT_EQ(host::tl::render_menu(entries),
            "  Edit...\n  ----\n  Generate\n  Replay\n  ----\n  Information\n  Properties\n");
  EXPECT_STREQ(menu[6].bitmap, "ont_o_properties.bmp");
  // Removing both commands between two separators leaves the separators next to each other; they
  // are not merged, as the expected text shows.
  UI_ONT__remove_menu_entries(menu, {300, 301});
  EXPECT_EQ(host::tl::render_menu(host::tl::shown_entries(menu)),
            "  Edit...\n  ----\n  ----\n  Information\n  Properties\n");
}

// ---- what a row's menu offers ---------------------------------------------------------

TEST_F(MenuTest, EditIsTheDefaultEntryAndDebugIsOfferedOnlyInTheDebugDisplayMode) {
  const auto& o = objects();
  const auto entries = menu_of(o.cavity_mill);
  auto edit = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == 200; });
  ASSERT_NE(edit, entries.end());
  EXPECT_NE(edit->flags & TL_MENU_DEFAULT, 0u);
  EXPECT_EQ(shown_ids(entries).count(UI_ONT_MENU_DEBUG), 0u);
  // The flag takes effect at the next opening, with no rebuild of the navigator: the same row now
  // offers 99 and the seven entries 5001 to 5007.
  ctx().setDebugFlag("display_debug", true);
  EXPECT_THAT(ids_of(o.cavity_mill), IsSupersetOf({99, 5001, 5002, 5003, 5004, 5005, 5006, 5007}));
}

TEST_F(MenuTest, AnEntryGoesWhileItsCallbackIsNotSensitive) {
  const auto& o = objects();
  // Something to paste into the program order view, so that Paste is offered.
  setup().copy(CAM_VIEW_PROGRAM, {o.drilling});
  struct Case {
    int index;
    std::vector<int> entries;
  };
  // Each row pairs a callback index with the menu ids that depend on it. The pairing is mostly one
  // to one, but index 18 governs both 851 and 852, so switching it off takes two entries away.
  const Case cases[] = {
      {2, {200}},  {4, {211}},  {5, {205}},  {6, {201}},  {7, {202}},  {8, {206}},       {9, {901}},  {10, {207}},
      {11, {209}}, {13, {908}}, {14, {912}}, {15, {800}}, {17, {802}}, {18, {851, 852}}, {19, {805}}, {20, {900}},
      {21, {904}}, {23, {300}}, {24, {301}}, {25, {316}}, {26, {317}}, {27, {302}},      {28, {303}}, {29, {306}},
      {30, {307}}, {31, {308}}, {32, {312}}, {33, {500}}, {43, {304}}, {44, {400}},      {45, {401}}, {46, {402}},
      {47, {305}}, {48, {309}}, {50, {902}}, {51, {910}}, {52, {913}}, {53, {903}},      {54, {905}}, {55, {212}},
      {56, {906}}, {57, {909}}, {58, {403}}, {59, {907}}, {60, {404}}, {61, {310}},      {62, {311}}, {63, {318}},
      {64, {405}}, {65, {313}}, {66, {406}}, {67, {407}}, {68, {408}}, {69, {409}},      {70, {911}}, {71, {314}},
      {72, {315}}, {73, {319}}, {74, {213}},
  };
  for (const Case& c : cases) {
    // Taken anew for every case, so that the comparison covers this one index and nothing left
    // over from the case before.
    const std::set<int> before = ids_of(o.program);
    app->SetMenuEntrySens(c.index, false);
    const std::set<int> after = ids_of(o.program);
    // Restored before anything is checked; otherwise the next case would start with this entry
    // already gone and its difference would prove nothing.
    app->SetMenuEntrySens(c.index, true);
    std::set<int> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    std::set<int> expected;
    // An entry the availability rules had already removed cannot go a second time, so only those
    // present before count. If a row offered 851 but not 852, index 18 would be expected to take
    // away {851} alone.
    for (int entry : c.entries)
      if (before.count(entry)) expected.insert(entry);
    EXPECT_EQ(gone, expected) << "index " << c.index;
    // Catches what the difference cannot: an entry absent before must not turn up once its
    // callback is off.
    for (int entry : c.entries) EXPECT_EQ(after.count(entry), 0u) << "index " << c.index << " entry " << entry;
  }
  // Entries the program's row offers with every callback sensitive.
  EXPECT_THAT(ids_of(o.program), IsSupersetOf({200, 800, 802, 851, 852, 805, 300}));
  // Indices without an entry take nothing away.
  const std::set<int> before = ids_of(o.program);
  // All of these are switched off together and stay off, so the one comparison below covers the
  // whole group.
  for (int index : {0, 1, 3, 12, 16, 22, 35, 36, 49}) app->SetMenuEntrySens(index, false);
  EXPECT_EQ(ids_of(o.program), before);
}

TEST_F(MenuTest, WithACommandDialogOpenOnlyTheWorkpieceDisplaysAndDebugStay) {
  const auto& o = objects();
  ctx().setDebugFlag("display_debug", true);
  // 405 is left out on purpose: it sits in the Workpiece submenu with 400 to 409 but goes while a
  // dialog is open. An id belongs here only if it may stay.
  const std::set<int> allowed = {130, 400, 406,  407,  403,  408,  409,  401,  404,
                                 402, 99,  5001, 5002, 5003, 5004, 5005, 5006, 5007};
  struct Case {
    int view;
    PARAM* object;
    std::vector<PARAM*> also_selected;
  };
  const Case cases[] = {
      {0, o.cavity_mill, {}},
      {0, o.drilling, {o.floor_finish}},
      {0, o.program, {}},
      {0, setup().program_root(), {}},
      {3, o.mill_d12, {}},
      {1, o.mill_rough, {}},
  };
  for (const Case& c : cases) {
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(c.view));
    host::tl::Gestures g = gestures(c.view);
    // The selection is built before the dialog opens. The menu is then opened on a row already
    // selected, so the second case keeps both of its operations selected and tests the menu of a
    // multiple selection.
    g.click(row(c.view, c.object));
    for (PARAM* other : c.also_selected) g.ctrlClick(row(c.view, other));
    std::set<int> shown;
    with_dialog_open([&] { shown = shown_ids(g.contextMenu(row(c.view, c.object))); });
    // Checked as a subset, not as equality, because the availability rules may remove more of the
    // allowed ids for some objects, such as a tool or a method.
    for (int id : shown) EXPECT_EQ(allowed.count(id), 1u) << c.object->name() << ": " << id;
    EXPECT_EQ(shown.count(405), 0u) << c.object->name() << ": Show Thickness by Color goes too";
    EXPECT_THAT(shown, IsSupersetOf({99, 5001})) << c.object->name();
    // The same row is opened again once the dialog has ended: submenus 110 and 160 must be back,
    // so what the dialog took away does not stick to later openings.
    const std::set<int> closed = shown_ids(g.contextMenu(row(c.view, c.object)));
    EXPECT_THAT(closed, IsSupersetOf({99, 110, 160})) << c.object->name() << ": dialog closed";
  }
  // An operation keeps its workpiece displays.
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  std::set<int> shown;
  with_dialog_open([&] { shown = ids_of(o.cavity_mill); });
  EXPECT_THAT(shown, IsSupersetOf({130, 400, 401}));
  EXPECT_THAT(ids_of(o.cavity_mill), IsSupersetOf({200, 800, 802, 805, 110, 120, 160, 300})) << "dialog closed";
}

TEST_F(MenuTest, AMenuOnAnUnselectedRowSelectsItAloneWithoutShowingItOnASelectedRowKeepsTheSelection) {
  const auto& o = objects();
  host::tl::Gestures g = gestures();
  g.click(row(0, o.floor_finish));
  g.ctrlClick(row(0, o.drilling));
  menu_of(o.drilling);
  EXPECT_THAT(selected_names(), ElementsAre("FLOOR_FINISH", "DRILLING"));
  menu_of(o.cavity_mill);
  EXPECT_THAT(selected_names(), ElementsAre("CAVITY_MILL"));
  EXPECT_EQ(UI_ONT_ask_last_selected_node(ont), o.cavity_mill);
  auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(o.cavity_mill));
  // The operation may have no display object of this type, in which case the cast gives null and
  // there is nothing that could be shown.
  EXPECT_TRUE(!display || !display->IsShown()) << "the row's path is not displayed";
  // The suppression holds for the opening only; if it stayed set, a later ordinary selection of
  // the row could be affected.
  EXPECT_FALSE(item(0, o.cavity_mill)->IsTemporarySuppressDisplay());
  // Column 4422 shows no menu, after the row was selected all the same.
  TL_cell_t cell{row(0, o.program), 4422};
  // Called on the item directly because the cell has to name the column. The null result means no
  // menu, yet PROGRAM replaces CAVITY_MILL in the selection, so the selecting comes before the
  // column is allowed to end the call.
  EXPECT_EQ(item(0, o.program)->GetContextMenu(list(0), &cell, nullptr), nullptr);
  EXPECT_THAT(selected_names(), ElementsAre("PROGRAM"));
}

// ---- commands ---------------------------------------------------------------------------

TEST_F(MenuTest, EachCommandActivatesItsMenubarButtonWhileTheNavigatorActionIs22) {
  const auto& o = objects();
  const std::pair<int, int> cases[] = {
      {200, 19467}, {201, 19478}, {202, 19479}, {205, 19484}, {206, 19473}, {207, 19489}, {209, 19488}, {211, 19483},
      {212, 19630}, {213, 19635}, {250, 19486}, {251, 19487}, {252, 19477}, {300, 19497}, {301, 19496}, {302, 19495},
      {303, 19494}, {304, 19502}, {305, 19500}, {306, 19508}, {307, 19509}, {308, 19503}, {309, 19501}, {310, 19573},
      {311, 19504}, {313, 19506}, {314, 19632}, {315, 19633}, {316, 19498}, {318, 19505}, {400, 19490}, {401, 19491},
      {402, 19493}, {403, 19567}, {404, 19571}, {405, 19492}, {406, 19626}, {407, 19627}, {408, 19628}, {409, 19629},
      {500, 19512}, {800, 19468}, {802, 19469}, {804, 19471}, {805, 19472}, {852, 19470}, {902, 19480}, {905, 19485},
      {906, 19565}, {907, 19569}, {909, 19566}, {911, 19631},
  };
  std::vector<int> actions;
  for (const auto& [id, button] : cases) {
    // The handler notes the navigator action at the moment the button runs. That is the only time
    // 22 can be seen, since it is back to 21 once the command returns.
    host::set_menubar_command(button, [&](int) { actions.push_back(session.last_navigator_action); });
    // Whatever the selection allows, the button can be chosen here.
    MB_set_availability(MB_ask_main_menubar(), button, true);
    actions.clear();
    // Activations pile up over the loop, so each case compares with the count before it: exactly
    // one more, and the last one is its own button.
    const std::size_t before = host::menubar_activations().size();
    command(o.cavity_mill, id);
    ASSERT_EQ(host::menubar_activations().size(), before + 1) << id;
    EXPECT_EQ(host::menubar_activations().back(), button) << id;
    EXPECT_THAT(actions, ElementsAre(22)) << id;
    EXPECT_EQ(session.last_navigator_action, 21) << id;
  }
}

TEST_F(MenuTest, CommandsWithoutAButtonRunTheirCallbackStatement) {
  const auto& o = objects();
  struct Case {
    int id;
    int index;
    int reason;
    bool modal;
  };
  // The reason equals the index except for 851, which runs index 18 with reason 76. Its neighbour
  // 852 shares index 18 for sensitivity but runs through button 19470, so it is in the table of
  // the test above.
  const Case cases[] = {
      {312, 32, 32, true}, {317, 26, 26, true}, {319, 73, 73, true}, {801, 16, 16, false}, {851, 18, 76, false},
      {900, 20, 20, true}, {901, 9, 9, true},   {903, 53, 53, true}, {904, 21, 21, true},  {908, 13, 13, true},
      {910, 51, 51, true}, {912, 14, 14, true}, {913, 52, 52, true},
  };
  std::vector<UI_ONT_app_types_cb_t> indices;
  for (const Case& c : cases) indices.push_back(static_cast<UI_ONT_app_types_cb_t>(c.index));
  record_callbacks(indices);
  for (const Case& c : cases) {
    // Leaves runs[0] as the run of this case; without it the size check would fail from the second
    // case on.
    runs.clear();
    const std::size_t activations = host::menubar_activations().size();
    command(o.cavity_mill, c.id);
    ASSERT_EQ(runs.size(), 1u) << c.id;
    EXPECT_EQ(runs[0].index, c.index) << c.id;
    EXPECT_EQ(runs[0].reason, c.reason) << c.id;
    EXPECT_EQ(runs[0].value, UI_ONT_VALUE_COMMAND) << c.id;
    EXPECT_EQ(runs[0].modal, c.modal) << c.id;
    EXPECT_EQ(runs[0].navigator_action, 22) << c.id;
    EXPECT_EQ(session.last_navigator_action, 21) << c.id;
    // The command must take one route only: a menubar activation on top of the callback would run
    // it twice.
    EXPECT_EQ(host::menubar_activations().size(), activations) << c.id;
  }
}

TEST_F(MenuTest, EditAndSynchronizeDoNothingWhileACommandDialogIsOpenOtherCommandsRun) {
  const auto& o = objects();
  // The commands act on the selection, as they do from the row's menu.
  ASSERT_EQ(UI_ONT_select_single_node(ont, o.cavity_mill), 0);
  with_dialog_open([&] {
    command(o.cavity_mill, 200);
    command(o.cavity_mill, 906);
    command(o.cavity_mill, 201);
  });
  // Of the three commands only 201 arrives, as button 19478. The buttons of 200 and 906, 19467 and
  // 19565, must be absent, and the exact match proves that along with the order.
  EXPECT_THAT(host::menubar_activations(), ElementsAre(19478));
}

TEST_F(MenuTest, UpdateNodeRefreshesTheRowAndUnknownIdsDoNothing) {
  const auto& o = objects();
  // Recorded so that an unhandled id which fell through to one of these callbacks would show up in
  // `runs`.
  record_callbacks({UI_ONT_CB_EDIT, UI_ONT_CB_PASTE, UI_ONT_CB_PASTE_INSIDE});
  o.cavity_mill->set_name("ROUGHING");
  // The row keeps its own copy of the text, so renaming the object alone leaves the old name in
  // the cell. That stale cell is what tells whether a command refreshed the row.
  ASSERT_STREQ(TL_ask_cell_text(list(0), row(0, o.cavity_mill), 0), "CAVITY_MILL");
  // 0 is the id separators carry, 99, 110 and 160 open submenus, and 12345 is in no table. None of
  // them may refresh the row either.
  for (int id : {0, 99, 110, 160, 12345})
    command(o.cavity_mill, id);
  EXPECT_TRUE(host::menubar_activations().empty());
  EXPECT_TRUE(runs.empty());
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, o.cavity_mill), 0), "CAVITY_MILL");
  command(o.cavity_mill, UI_ONT_MENU_DEBUG_UPDATE_NODE);
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, o.cavity_mill), 0), "ROUGHING");
  EXPECT_EQ(session.last_navigator_action, 21);
}

TEST_F(MenuTest, AChosenEntryRunsThroughTheRowsMenuAsAUserChoosesIt) {
  const auto& o = objects();
  int edits = 0;
  host::set_menubar_command(19467, [&](int) { ++edits; });
  // Returns the id of the entry chosen by its label. Here the entry must really be offered, unlike
  // with command(), and a slash leads into a submenu, as in "Workpiece/Show 2D" below.
  EXPECT_EQ(gestures().contextMenu(row(0, o.cavity_mill), "Edit..."), 200);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(gestures().contextMenu(row(0, o.cavity_mill), "Workpiece/Show 2D"), 400);
  EXPECT_EQ(host::menubar_activations().back(), 19490);
}

}  // namespace
