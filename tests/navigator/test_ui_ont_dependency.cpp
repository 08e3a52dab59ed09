// The dependency panel: what it shows for each class of object, when it is
// left alone, how folders behave, how expanding follows the chain (one
// level at a time in the detailed view), the node and root menus and what
// their commands reach (edit, generate, replay, information, properties),
// and the background menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "edit_fixture.hpp"
#include "host/cam/events.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/dialog_builder.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/nav/output.hpp"
#include "host/pool.hpp"
#include "host/properties_dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/web_browser.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_schema.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ZQS::UI_ONT_dependency_item;
using ZQS::UI_ONT_dependency_panel;

// Puts a dependency panel with its own tree list beside the navigator of the base fixture. Tests
// fill it directly through PopulateTree, or by selecting in the navigator, and read it back as
// text through shown() or row by row through prow() and node().
class DependencyTest : public navigator_testing::ItemTest {
 protected:
  // Each step needs the one before: the manager is made from the panel, the list from the manager
  // and the dialog from the list. The panel gets its dialog before the application learns of it,
  // because from then on a navigator selection can fill it.
  DependencyTest() {
    panel = ZQS::UI_ONT_dependency_panelFactory::create(app);
    manager = ZQTL_create_tree_manager(panel);
    panel_list = ZQTL_create_tree_list(manager);
    DLG_cb_data_s cb;
    cb.dialog = TL_create_panel_dialog(panel_list, "Operation Navigator - Dependencies", nullptr, nullptr);
    panel->AddDialog(panel_list, &cb);
    app->SetDependencyWindow(panel);
  }
  // The application lets go of the panel first; otherwise it would keep a pointer to a deleted
  // object.
  ~DependencyTest() override {
    app->SetDependencyWindow(nullptr);
    OM_delete_object(panel);
  }

  // Each row a user can see as "<indent><text> [kind]", two spaces a level.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (TL_item_s* r = TL_ask_first_item(panel_list); r; r = TL_ask_next_item(panel_list, r)) {
      bool hidden = false;
      // Looks at all ancestors and not just the parent: a row below an expanded parent is still
      // out of sight when a grandparent is collapsed.
      for (TL_item_s* up = TL_ask_parent(panel_list, r); up; up = TL_ask_parent(panel_list, up))
        if (!TL_ask_item_state(panel_list, up, TL_STATE_EXPANDED)) hidden = true;
      if (hidden) continue;
      // A tool at depth 2 reads "    MILL_D12 [3]". In the expected rows 0 and 1 are the Parents
      // and Children folders, 2 to 5 the direct program, tool, geometry and method parents, 6 the
      // root, and 7 the children and whatever expansion adds.
      out.push_back(std::string(2 * static_cast<std::size_t>(TL_ask_depth(panel_list, r)), ' ') +
                    TL_ask_cell_text(panel_list, r, 0) + " [" + std::to_string(node(r)->AskKind()) + "]");
    }
    return out;
  }
  UI_ONT_dependency_item* node(TL_item_s* r) const {
    // Gives null when the row's data is of another class.
    return dynamic_cast<UI_ONT_dependency_item*>(TL_ask_item_data(panel_list, r));
  }
  // The panel's row by its text (the first in depth-first order).
  TL_item_s* prow(const std::string& text) const {
    // Searches collapsed rows too, unlike shown(). If two rows share a text, the first is
    // returned.
    for (TL_item_s* r = TL_ask_first_item(panel_list); r; r = TL_ask_next_item(panel_list, r))
      if (text == TL_ask_cell_text(panel_list, r, 0)) return r;
    // Records the failure and goes on, so the caller receives null.
    ADD_FAILURE() << "no row " << text;
    return nullptr;
  }
  host::tl::Gestures pgestures() const { return host::tl::Gestures(panel_list); }

  // Runs `f` while an object dialog is up.
  template <class F>
  void with_dialog_open(F f) {
    // The setup hook runs inside show(), which is what makes the dialog open at the moment f is
    // called.
    host::testing::DialogBuilder dialog;
    dialog.hook(MT_KIND_SETUP_HOOK, [&](DLG_cb_data_s*, MT_call_data_s*) {
      f();
      return 1;
    });
    // The answer has to be queued before show(), which does not return until the dialog has been
    // dealt with.
    ui.ok();
    dialog.show("Object");
  }

  // Collects the command ids and leaves out separators. An entry counts when it has all the bits
  // of with_flags; the default 0 lets each one through. Being a set, the result says nothing about
  // order or repeats.
  static std::set<int> ids(TL_menu_entry_s* menu, unsigned with_flags = 0) {
    std::set<int> out;
    for (const auto& e : host::tl::shown_entries(menu))
      if (e.type != TL_MENU_SEPARATOR && (e.flags & with_flags) == with_flags) out.insert(e.id);
    return out;
  }

  UI_ONT_dependency_panel* panel = nullptr;
  ZQTL_tree_manager_s* manager = nullptr;
  TL_tree_list* panel_list = nullptr;
  const host::testing::SampleObjects& o = objects();
};

// ---- by class
// -----------------------------------------------------------------------

TEST_F(DependencyTest, EachClassShowsItsRootFoldersParentsAndChildren) {
  // An operation in the program root, with the unused groups as geometry
  // and method parent.
  PARAM* loose =
      setup().create_operation(CAM_CLASS_MILL_OPER, "LOOSE_OP", setup().program_root(), nullptr, nullptr, o.mill_d12);
  struct Case {
    PARAM* object;
    std::vector<std::string> rows;
  };
  // Children stands above Parents, and an operation's parents follow in the order program, tool,
  // geometry, method. LOOSE_OP was made without geometry and method, so the unused groups appear
  // under a descriptive label; the same kind of group as the panel's root shows its plain name,
  // NONE.
  const Case cases[] = {
      {o.cavity_mill,
       {"CAVITY_MILL [6]", "  Children [1]", "  Parents [0]", "    PROGRAM [2]", "    MILL_D12 [3]",
        "    WORKPIECE [4]", "    MILL_ROUGH [5]"}},
      {loose,
       {"LOOSE_OP [6]", "  Children [1]", "  Parents [0]", "    NC_PROGRAM (Root) [2]", "    MILL_D12 [3]",
        "    Unused Items (Geometry) [4]", "    Unused Items (Method) [5]"}},
      {o.mill_d12,
       {"MILL_D12 [6]", "  Children [1]", "    CAVITY_MILL [7]", "    FLOOR_FINISH [7]", "    LOOSE_OP [7]",
        "  Parents [0]", "    GENERIC_MACHINE (Root) [3]"}},
      {o.program,
       {"PROGRAM [6]", "  Children [1]", "    CAVITY_MILL [7]", "    FLOOR_FINISH [7]", "    DRILLING [7]",
        "  Parents [0]", "    NC_PROGRAM (Root) [2]"}},
      {o.workpiece,
       {"WORKPIECE [6]", "  Children [1]", "    CAVITY_MILL [7]", "    FLOOR_FINISH [7]", "    DRILLING [7]",
        "  Parents [0]", "    MCS_MILL [4]"}},
      // The unused-items group is a group of its view: its parent is the root.
      {setup().null_group(CAM_VIEW_PROGRAM),
       {"NONE [6]", "  Children [1]", "  Parents [0]", "    NC_PROGRAM (Root) [2]"}},
      // A class the panel does not follow: only the root and its folders.
      {setup().clipboard_root(), {"CLIPBOARD [6]", "  Children [1]", "  Parents [0]"}},
  };
  // One panel serves all the cases, so each comparison also shows that the rows of the object
  // before are gone.
  for (const Case& c : cases) {
    panel->PopulateTree(c.object);
    EXPECT_THAT(shown(), ElementsAreArray(c.rows)) << c.object->name();
  }
  panel->PopulateTree(nullptr);
  EXPECT_EQ(TL_ask_item_count(panel_list), 0) << "no object: an empty panel";
}

TEST_F(DependencyTest, TheNavigatorsSelectionFillsThePanelAndTheSameObjectAgainIsLeftAlone) {
  // PopulateTree is not called here: selecting in the navigator is enough, because the fixture has
  // registered the panel with the application.
  select_in_view(0, {o.cavity_mill});
  EXPECT_EQ(TL_ask_cell_text(panel_list, TL_ask_first_item(panel_list), 0), std::string("CAVITY_MILL"));
  // Counters are set to zero after the first filling, so they measure just what follows.
  TL_reset_counters(panel_list);
  panel->PopulateTree(o.cavity_mill);
  const TL_counters_s same = TL_ask_counters(panel_list);
  EXPECT_EQ(same.inserts, 0);
  EXPECT_EQ(same.deletes, 0);
  panel->PopulateTree(o.drilling);
  // CAVITY_MILL had seven rows: the root, two folders and four parents. The counters still run
  // from the reset, which also confirms that the repeated call removed nothing.
  EXPECT_EQ(TL_ask_counters(panel_list).deletes, 7) << "another object: the rows are made anew";
  select_in_view(0, {o.cavity_mill, o.drilling});
  EXPECT_EQ(TL_ask_item_count(panel_list), 0) << "several selected: nothing to show";
}

// The 120 letters do not fit the label buffer. The label keeps one character less than the
// buffer's size, leaving room for the terminating zero.
TEST_F(DependencyTest, ALongNameIsCutToTheNodeLabel) {
  const std::string long_name(120, 'L');
  PARAM* group = setup().create_group(CAM_CLASS_NCTASK, long_name, setup().program_root());
  char label[ZQS::UI_ONT_kDependencyLabelSize];
  UI_ONT__dependency_node_label(group, label);
  EXPECT_EQ(std::string(label), long_name.substr(0, ZQS::UI_ONT_kDependencyLabelSize - 1));
  // The buffer still holds the long label, so an empty string proves that the null object writes
  // to it and does not leave it as it was.
  UI_ONT__dependency_node_label(nullptr, label);
  EXPECT_STREQ(label, "");
}

// ---- folders
// ------------------------------------------------------------------------

TEST_F(DependencyTest, FoldersNeverStaySelectedShowNoMenuAndIgnoreADoubleClick) {
  // PROGRAM has both children and a parent, so neither folder is empty.
  panel->PopulateTree(o.program);
  host::tl::Gestures g = pgestures();
  for (const char* folder : {"Children", "Parents"}) {
    g.click(prow(folder));
    // The click itself would select the row; the folder has to undo or refuse that.
    EXPECT_EQ(TL_ask_selected_count(panel_list), 0) << folder;
    EXPECT_EQ(node(prow(folder))->GetContextMenu(panel_list, nullptr, nullptr), nullptr) << folder;
    g.doubleClick(prow(folder));  // an edit would want a dialog the script does not answer
    EXPECT_EQ(TL_ask_item_icon(panel_list, prow(folder), false), std::string("folder"));
  }
  g.click(prow("CAVITY_MILL"));
  EXPECT_EQ(TL_ask_selected_count(panel_list), 1) << "other nodes keep the list's selection";
}

// ---- expansion
// ----------------------------------------------------------------------

TEST_F(DependencyTest, ExpandingFollowsParentsUpToTheSetupAndChildrenDown) {
  // Rows get expand buttons in the detailed view alone, so it is switched on before the tree is
  // used.
  panel->SetDetailedView(true);
  panel->PopulateTree(o.cavity_mill);
  host::tl::Gestures g = pgestures();
  // WORKPIECE goes first, since MCS_MILL is reached through it.
  g.expand(prow("WORKPIECE"));
  g.expand(prow("MCS_MILL"));
  // Only the expanded chain grows: PROGRAM's parent shows after its own
  // expansion.
  EXPECT_THAT(shown(), ElementsAre("CAVITY_MILL [6]", "  Children [1]", "  Parents [0]", "    PROGRAM [2]",
                                   "    MILL_D12 [3]", "    WORKPIECE [4]", "      MCS_MILL [7]",
                                   "        GEOMETRY (Root) [7]", "    MILL_ROUGH [5]"));
  EXPECT_FALSE(TL_ask_item_button(panel_list, prow("GEOMETRY (Root)"))) << "a view root's parent is the setup";

  // Now from the top down. Under Children MILL_D12 opens to its operations, whereas under Parents
  // the same tool opens to its own parent. The machine root is labelled without "(Root)" when it
  // is the panel's own root.
  panel->PopulateTree(setup().machine_root());
  g.expand(prow("MILL_D12"));
  EXPECT_THAT(shown(),
              ElementsAre("GENERIC_MACHINE [6]", "  Children [1]", "    Unused Items (Tool) [7]", "    MILL_D12 [7]",
                          "      CAVITY_MILL [7]", "      FLOOR_FINISH [7]", "    DRILL_D6 [7]", "  Parents [0]"));
}

TEST_F(DependencyTest, ExpandNextAddsOneLevelOnlyInTheDetailedView) {
  // A new panel starts outside the detailed view, so this filling has no expand buttons and
  // ExpandNext changes nothing.
  panel->PopulateTree(o.cavity_mill);
  EXPECT_FALSE(TL_ask_item_button(panel_list, prow("WORKPIECE"))) << "no expand buttons outside the detailed view";
  const std::vector<std::string> before = shown();
  panel->ExpandNext();
  EXPECT_EQ(shown(), before);

  // Switching the view does not open anything by itself; the rows stay the same until ExpandNext
  // is called.
  panel->SetDetailedView(true);
  EXPECT_EQ(shown(), before) << "the same object again";
  // Each of the four parents gains its own parent, and seven rows become eleven.
  panel->ExpandNext();
  EXPECT_THAT(shown(),
              ElementsAre("CAVITY_MILL [6]", "  Children [1]", "  Parents [0]", "    PROGRAM [2]",
                          "      NC_PROGRAM (Root) [7]", "    MILL_D12 [3]", "      GENERIC_MACHINE (Root) [7]",
                          "    WORKPIECE [4]", "      MCS_MILL [7]", "    MILL_ROUGH [5]", "      METHOD (Root) [7]"));
  // The program, tool and method chains ended at their view roots in the first step. MCS_MILL
  // alone still has a parent, hence twelve rows.
  panel->ExpandNext();
  EXPECT_THAT(shown(), ::testing::Contains("        GEOMETRY (Root) [7]"));
  EXPECT_EQ(shown().size(), 12u) << "only the geometry chain had a level left";
}

// ---- menus
// --------------------------------------------------------------------------

TEST_F(DependencyTest, NodeMenuEditIsTheDefaultAndAnObjectDialogGreysTheCommands) {
  panel->PopulateTree(o.cavity_mill);
  // The menu is asked for directly, without a gesture, so the selected state checked below comes
  // from GetContextMenu itself.
  UI_ONT_dependency_item* program = node(prow("PROGRAM"));
  TL_menu_entry_s* menu = program->GetContextMenu(panel_list, nullptr, nullptr);
  EXPECT_EQ(ids(menu), (std::set<int>{200, 300, 301, 202, 902}));
  EXPECT_EQ(ids(menu, TL_MENU_DEFAULT), std::set<int>{200});
  EXPECT_TRUE(ids(menu, TL_MENU_INSENSITIVE).empty());
  EXPECT_TRUE(TL_ask_item_state(panel_list, prow("PROGRAM"), TL_STATE_SELECTED)) << "the menu selects its row";

  // Filled while the dialog is open and compared after it has closed.
  std::set<int> greyed;
  with_dialog_open([&] {
    greyed = ids(program->GetContextMenu(panel_list, nullptr, nullptr), TL_MENU_INSENSITIVE);
    pgestures().doubleClick(prow("PROGRAM"));  // nothing: an edit would want an unscripted dialog
  });
  // The same five ids as in the open menu: commands are greyed and not removed.
  EXPECT_EQ(greyed, (std::set<int>{200, 300, 301, 202, 902}));
}

TEST_F(DependencyTest, TheRootsMenuIsTheNavigatorRowsWithoutTheTreeCommandsAndReachesThatRow) {
  // The root's menu is built from the navigator row last selected, so this click has to come
  // first; the assertion on AskLastSelectedItem guards that precondition.
  gestures(0).click(row(0, o.cavity_mill));
  panel->PopulateTree(o.cavity_mill);
  ASSERT_EQ(app->AskLastSelectedItem(), item(0, o.cavity_mill));
  const std::set<int> navigator = ids(item(0, o.cavity_mill)->GetContextMenu(list(0), nullptr, nullptr));
  const std::set<int> root = ids(node(prow("CAVITY_MILL"))->GetContextMenu(panel_list, nullptr, nullptr));
  std::set<int> expected = navigator;
  // Erasing an id the navigator row does not offer has no effect, so this list alone could hide a
  // mistake. The check for 800 and 160 makes sure that something really was taken away.
  for (int hidden : {800, 801, 802, 805, 804, 851, 852, 160, 700, 701, 702, 703, 704}) expected.erase(hidden);
  EXPECT_EQ(root, expected);
  EXPECT_TRUE(navigator.count(800) && navigator.count(160)) << "the navigator row offers what the root hides";

  // Activations are logged across the test, so the count before the command is kept to show that
  // exactly one was added.
  const std::size_t before = host::menubar_activations().size();
  pgestures().contextMenu(prow("CAVITY_MILL"), "Replay");
  ASSERT_EQ(host::menubar_activations().size(), before + 1);
  EXPECT_EQ(host::menubar_activations().back(), 19496) << "the navigator row's Replay button ran";

  // With no navigator row to borrow from, the root has no menu at all.
  app->SetLastSelectedItem(nullptr);
  EXPECT_EQ(node(prow("CAVITY_MILL"))->GetContextMenu(panel_list, nullptr, nullptr), nullptr);
}

TEST_F(DependencyTest, StateIconNames) {
  panel->PopulateTree(o.cavity_mill);
  // The name depends on the code passed in, so one node is enough for the whole table.
  UI_ONT_dependency_item* root = node(TL_ask_first_item(panel_list));
  const std::pair<int, const char*> cases[] = {
      {10, "checkgreen"},
      {11, "exclamationyellow"},
      {12, "none"},
      {15, "cam_incomplete_status"},
      {16, "user_greencheck"},
      {17, "clock"},
      {18, "hourglass"},
      {13, ""},
      {0, ""},
      {19, ""},
  };
  // The string belongs to the caller and is released with SM_free. A code without an icon gives an
  // empty string and not null: EXPECT_STREQ tells the two apart. 13 is such a code although its
  // neighbours 12 and 15 have names.
  for (const auto& [code, name] : cases) {
    char* text = root->GetStateIconName(code);
    EXPECT_STREQ(text, name) << code;
    SM_free(text);
  }
}

TEST_F(DependencyTest, BackgroundMenuExportsAndAnyOtherCommandIsAnInternalError) {
  panel->PopulateTree(o.program);
  EXPECT_EQ(ids(panel->GetContextMenu(panel_list, nullptr, nullptr)), (std::set<int>{12001, 12002}));
  TL_cell_t background;
  for (int command : {12001, 12002}) {
    // Each export must show exactly one page more than before.
    const std::size_t before = host::shown_urls().size();
    panel->OnMenuCommand(panel_list, &background, command, nullptr);
    ASSERT_EQ(host::shown_urls().size(), before + 1) << command;
  }
  // The last address comes from 12002, the second command of the loop.
  EXPECT_THAT(host::shown_urls().back().url, ::testing::EndsWith(".csv"));
  EXPECT_THAT(host::nav::spreadsheet(panel_list, "t"), ::testing::HasSubstr("FLOOR_FINISH"));
  TL_cell_t cell;
  // 12000 and 12003 lie just outside the valid pair. 200 is a command of a node's menu, which the
  // background must refuse all the same.
  for (int command : {0, 12000, 12003, 200}) {
    try {
      panel->OnMenuCommand(panel_list, &cell, command, nullptr);
      ADD_FAILURE() << command << " raised nothing";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), host::kInternalErrorCode);
      EXPECT_THAT(e.message(),
                  ::testing::HasSubstr("background popup given unrecognised command " + std::to_string(command)));
    }
  }
}

TEST_F(DependencyTest, ThePanelTakesItsDialogOnceAndNamesItself) {
  EXPECT_EQ(TL_ask_column_count(panel_list), 1);
  EXPECT_EQ(std::string(TL_ask_column_title(panel_list, 0)), "Name");
  EXPECT_EQ(TL_ask_column_width(panel_list, 0), 500);
  // The panel acts both as the list's application and as its macro handler.
  EXPECT_EQ(TL_ask_application(panel_list), panel);
  EXPECT_EQ(ZQTL_ask_macro_handler(panel_list), panel);
  EXPECT_STREQ(panel->ShortName(), "ONT_DP");
  EXPECT_STREQ(panel->Identifier(), "ONTDP");
  EXPECT_STREQ(panel->LongName(), "Operation Navigator - Dependency Panel");
  panel->PopulateTree(o.program);
  // The icon number is found through the dialog that holds the list, so it is turned back into a
  // name to be compared.
  const int icon = node(prow("PROGRAM"))->GetIcon(panel_list, "folder");
  EXPECT_STREQ(MT_ask_tree_icon_name(icon), "folder") << "the tree icon of the panel's dialog";
  // Shares the manager with the panel's list but has been put into no dialog, which is why the
  // icon lookup ends in 0.
  TL_tree_list* loose = ZQTL_create_tree_list(manager);
  EXPECT_EQ(node(prow("PROGRAM"))->GetIcon(loose, "folder"), 0) << "a list in no dialog has no icons";
  // The dialog in this request belongs to the panel's own list, and it is sent to the loose one to
  // provoke the refusal.
  const TL_request_s other{TL_REQUEST_SET_DIALOG, 1, TL_ask_dialog(panel_list)};
  EXPECT_THROW(TL_send_request(loose, &other), host::Error) << "another list's dialog is refused";
}

// ---- node commands
// ------------------------------------------------------------------

TEST_F(DependencyTest, ReplayRunsTheSetupsReplayOnTheNodesObject) {
  panel->PopulateTree(o.program);
  // Clears what was displayed earlier, so a path that is shown must come from this replay.
  host::geom::clear_display_log();
  pgestures().contextMenu(prow("CAVITY_MILL"), "Replay");
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()));
  EXPECT_FALSE(host::geom::is_tool_path_shown(o.floor_finish->GetTag())) << "only the node's object";
}

TEST_F(DependencyTest, GenerateRunsTheSetupsGenerationOnTheNodesObjectOnly) {
  // Both need a path; only the node's object gets one.
  OPR_edit_path_state(o.cavity_mill) = OPR_path_s{};
  // DRILLING starts without a path, and CAVITY_MILL has just had its path state reset. Both could
  // be generated, so a command that reached too far would show.
  ASSERT_FALSE(OPR_has_path(o.drilling));
  panel->PopulateTree(o.program);
  // Queued before the menu is used, because the generation brings up a message that needs this
  // answer.
  ui.answer("Accept Paths");
  pgestures().contextMenu(prow("DRILLING"), "Generate");
  EXPECT_TRUE(OPR_has_path(o.drilling));
  EXPECT_FALSE(OPR_has_path(o.cavity_mill)) << "only the node's object is generated";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().front().title, "Generate Tool Path");
}

TEST_F(DependencyTest, InformationListsTheNodesObjectWithTheListingDeviceOpenedAroundIt) {
  panel->PopulateTree(o.program);
  host::clear_listing();
  // The counters are not reset by clear_listing, so the test compares against their values from
  // here.
  const int opened = host::listing_device_opened();
  const int closed = host::listing_device_closed();
  pgestures().contextMenu(prow("CAVITY_MILL"), "Information");
  const auto tag = [](ZQS::Tag t) { return std::to_string(t); };
  // The complete listing in order, with the four parents by name ahead of the parameters. The tags
  // are taken from the objects, since their numbers are not fixed by the test.
  EXPECT_THAT(host::listing_lines(),
              ElementsAre(LISTWIN_kSeparator, "Name = CAVITY_MILL", "Class = ZQS::MILL_OPER",
                          "Tag = " + tag(o.cavity_mill->GetTag()), "Description = Cavity Mill", "Program = PROGRAM",
                          "Tool = MILL_D12", "Geometry = WORKPIECE", "Method = MILL_ROUGH", "Parameters = 11",
                          "  mcs = " + tag(o.mcs_mill->ask_tag(PARAM_ATT_MCS)),
                          "  start_events_machine_control = " + tag(o.cavity_mill->ask_tag(PARAM_ATT_START_EVENTS_MC)),
                          "  end_events_machine_control = " + tag(o.cavity_mill->ask_tag(PARAM_ATT_END_EVENTS_MC)),
                          "  machining_time = 12.500000", "  path_length = 3456.780000", "  cutting_time = 10.000000",
                          "  cutting_length = 2890.120000", "  spindle_rpm = 3000.000000", "  operation_type = 501",
                          "  tool = MILL_D12",
                          "  feed_rate_optimized = 1"));
  EXPECT_EQ(host::listing_device_opened(), opened + 1);
  EXPECT_EQ(host::listing_device_closed(), closed + 1);
  EXPECT_FALSE(host::listing_device_open());
  // Information writes to the listing and opens no dialog.
  EXPECT_TRUE(ui.builders().empty());

  // A folder has no object: nothing is listed and the device stays shut.
  host::clear_listing();
  TL_item_s* folder = prow("Children");
  // Sent straight to the node, as a folder has no context menu to choose from.
  node(folder)->OnMenuCommand(panel_list, folder, ZQS::UI_ONT_DEP_INFORMATION, nullptr);
  EXPECT_TRUE(host::listing_lines().empty());
  EXPECT_EQ(host::listing_device_opened(), opened + 1);
}

TEST_F(DependencyTest, PropertiesRenewsTheLabelInTheNodesOwnForm) {
  panel->PopulateTree(o.program);
  // Returns a function that runs later, inside the dialog, so it keeps its own copy of the name.
  const auto rename_to = [](std::string name) {
    return [name](ZQS::OM::Object* data) {
      // ASSERT_NE leaves just this function on failure; the test goes on, but SetName is not
      // called on null.
      auto* properties = dynamic_cast<ZQS::Karvel::PropertiesDialogData*>(data);
      ASSERT_NE(properties, nullptr);
      properties->SetName(name);
    };
  };
  struct Case {
    const char* what;
    const char* row;  // the node's label before
    PARAM* object;
    bool ok;
    std::string name;  // typed into the dialog
    std::string object_name;
    std::string label;  // the node's label after
    std::vector<std::string> errors;
  };
  PARAM* root = setup().program_root();
  // The cases build on each other and must keep their order. The first turns CAVITY_MILL into
  // ROUGHING, the label by which the last two find it. The third types SPOT but cancels, so
  // DRILLING is still in use when the fifth case tries to take it.
  const Case cases[] = {
      {"renamed", "CAVITY_MILL", o.cavity_mill, true, "ROUGHING", "ROUGHING", "ROUGHING", {}},
      {"a view root keeps its form", "NC_PROGRAM (Root)", root, true, "ALL_PROGRAMS", "ALL_PROGRAMS",
       "ALL_PROGRAMS (Root)", {}},
      {"cancelled", "DRILLING", o.drilling, false, "SPOT", "DRILLING", "DRILLING", {}},
      {"invalid name refused", "ROUGHING", o.cavity_mill, true, "bad name!", "ROUGHING", "ROUGHING",
       {"The name \"bad name!\" is not valid."}},
      {"name in use refused", "ROUGHING", o.cavity_mill, true, "DRILLING", "ROUGHING", "ROUGHING",
       {"The name DRILLING already exists."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TL_item_s* r = prow(c.row);
    ASSERT_NE(r, nullptr);
    // Messages pile up over the cases; only those from this index on belong to the present one.
    const std::size_t messages = ui.messages().size();
    ui.builder(c.ok, rename_to(c.name));
    // A refused name brings up an error message, which needs an answer of its own. An answer is
    // queued just for the cases that expect one.
    if (!c.errors.empty()) ui.answer("OK");
    pgestures().contextMenu(r, "Properties");
    ASSERT_FALSE(ui.builders().empty());
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::KarvelUI::Properties");
    EXPECT_TRUE(ui.builders().back().create);
    EXPECT_EQ(c.object->name(), c.object_name);
    // The same row is read again without refilling the panel, so the label has to be renewed in
    // place. The list's cell and the node's stored name are checked separately because both must
    // change.
    EXPECT_EQ(TL_ask_cell_text(panel_list, r, 0), c.label);
    EXPECT_STREQ(node(r)->AskName(), c.label.c_str());
    std::vector<std::string> errors;
    for (std::size_t i = messages; i < ui.messages().size(); ++i)
      for (const std::string& line : ui.messages()[i].lines) errors.push_back(line);
    EXPECT_EQ(errors, c.errors);
  }
}

// A second fixture, built on the edit base class, whose probe records which objects were edited.
// No panel dialog is created here, so tests that need tree icons belong to the fixture above.
class DependencyEditTest : public edit_testing::EditTest {
 protected:
  DependencyEditTest() {
    panel = ZQS::UI_ONT_dependency_panelFactory::create(app);
    panel_list = ZQTL_create_tree_list(ZQTL_create_tree_manager(panel));
    DLG_cb_data_s cb;
    // The callback data carries no dialog set by this fixture; the list is what matters to these
    // tests.
    panel->AddDialog(panel_list, &cb);
    app->SetDependencyWindow(panel);
  }
  ~DependencyEditTest() override {
    app->SetDependencyWindow(nullptr);
    OM_delete_object(panel);
  }
  // Unlike its namesake above, this one returns null without recording a failure.
  TL_item_s* prow(const std::string& text) const {
    for (TL_item_s* r = TL_ask_first_item(panel_list); r; r = TL_ask_next_item(panel_list, r))
      if (text == TL_ask_cell_text(panel_list, r, 0)) return r;
    return nullptr;
  }
  UI_ONT_dependency_panel* panel = nullptr;
  TL_tree_list* panel_list = nullptr;
};

TEST_F(DependencyEditTest, EditAndDoubleClickEditTheNodesObjectThroughTheSetupsEdit) {
  panel->PopulateTree(objects().cavity_mill);
  host::tl::Gestures g(panel_list);
  // The expected dialog is announced before the gesture, because the edit runs within it.
  ui.expect("PROGRAM").ok();
  g.contextMenu(prow("PROGRAM"), "Edit...");
  ui.expect("WORKPIECE").ok();
  g.doubleClick(prow("WORKPIECE"));
  // Names in the order of the two gestures, which shows that the menu command and the double click
  // each edit their object once.
  EXPECT_EQ(probe.edited, (std::vector<std::string>{"PROGRAM", "WORKPIECE"}));
}

}  // namespace

namespace {

// Builds a details panel beside the dependency panel and looks at its OK button from inside an
// edit. The button has to be off for the length of the command and on again after it.
TEST_F(DependencyEditTest, TheDetailsPanelsOkIsOffWhileANodeCommandRuns) {
  ZQS::UI_ONT_inheritance_panel* details = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
  details->SetTreeManager(ZQTL_create_tree_manager(details));
  TL_tree_list* details_list = ZQTL_create_tree_list(details->GetTreeManager());
  ZQTL_show_tree_list(details->GetTreeManager(), details_list);
  TL_create_panel_dialog(details_list, "Operation Navigator - Details", nullptr, nullptr);
  details->SetOkIndex(TL_PANEL_OK_ITEM);
  ASSERT_TRUE(details->Initialize());
  // Starts with OK available; otherwise the "off" seen during the edit would prove nothing.
  details->SetOkAvailability(true);
  app->SetInheritanceWindow(details);
  std::vector<bool> during;
  // The probe calls this in the middle of the edit, the one moment at which the temporary state
  // can be seen.
  probe.edit = [&](PARAM*) { during.push_back(host::tl::ok_sensitive(details_list)); };
  panel->PopulateTree(objects().cavity_mill);
  ui.expect("PROGRAM").ok();
  host::tl::Gestures(panel_list).contextMenu(prow("PROGRAM"), "Edit...");
  // A single false also shows that the edit ran exactly once; an empty vector would mean that it
  // had not run.
  EXPECT_EQ(during, std::vector<bool>{false});
  EXPECT_TRUE(host::tl::ok_sensitive(details_list)) << "sensitive again afterwards";
  // The application drops its pointer before the dialog and the panel are deleted, so it does not
  // keep one to a dead object.
  app->SetInheritanceWindow(nullptr);
  TL_delete_panel_dialog(details_list);
  OM_delete_object(details);
}

}  // namespace
