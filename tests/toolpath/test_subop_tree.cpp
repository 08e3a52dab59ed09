// The sub-operation tree of the motion editors as a user meets it: the tree
// list it sets up, the moves and folders it lists, its menus and what they
// fire, and what cutting, copying, pasting, deleting and rebuilding do to
// the tree and to the sub-operations behind it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/cam/kinematics.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/uicomp_controls.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"
#include "toolpath/CamUI_ToolPathEditor.hpp"
#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/path_display.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uifw.hpp"
#include "path_events.hpp"
#include "toolpath/CamUI_SubopProc.hpp"

namespace subop_tree_test {
namespace {

using namespace ZQS::CamUI;
using ZQS::Cam::ISubop;
using ZQS::Cam::Subop;
using ZQS::Cam::SubopFactory;
using ZQS::Cam::SubopGroup;

// The cast is unchecked: class_id must name the class T, or the returned pointer has the wrong
// type.
template <class T>
T* make_component(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// The texts of a column of the row's children, in order.
std::vector<std::string> child_texts(TL_tree_list* list, TL_item_s* row, int column = 0) {
  // Reads direct children only. A folder that has not been expanded yet has no child rows, so it
  // gives an empty list even when its group holds sub-operations.
  std::vector<std::string> out;
  for (TL_item_s* c = TL_ask_first_child(list, row); c; c = TL_ask_next_sibling(list, c))
    out.emplace_back(TL_ask_cell_text(list, c, column));
  return out;
}

// Lists the names from the container's side. Tests compare it with child_texts to show that the
// tree and the data behind it changed together.
std::vector<std::string> names_of(ZQS::Cam::ISubopContainer& container) {
  std::vector<std::string> out;
  ISubop** subops = nullptr;
  const int count = container.AskSubops(&subops);
  for (int i = 0; i < count; ++i) {
    char name[ISubop::kTextSize];
    subops[i]->AskName(name);
    out.emplace_back(name);
  }
  // The array is freed by the caller, while the sub-operations it points to stay in the container.
  SM_free(subops);
  return out;
}

// The internal error a call raises: its text and source file; empty when
// the call raises none.
struct RaisedError {
  std::string text;
  std::string file;
};
// Turns an expected internal error into values that a table of cases can compare. A call that
// raises nothing gives two empty strings, which then fail against the expected text.
RaisedError internal_error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const host::Error& e) {
    if (e.code() == host::kInternalErrorCode) return {e.message(), e.file()};
    // An error with another code is not what the caller tests for, so it goes on and fails the
    // test instead of passing as an internal error.
    throw;
  }
  return {};
}

// A generic-motion tree over CAVITY_MILL with five moves (feeds 100 to
// 500), its application bound to a tree control and six buttons, shown in
// a window with the root expanded.
class SubopTree : public host::testing::HostTest {
 protected:
  // The objects are built from the inside out: container, root over it, application over the root,
  // manager over the application, then the list. Columns are made before the first row goes in,
  // and the final expansion lists the moves, so a test starts with six rows.
  SubopTree() {
    container = ZQS::CamBuilder::SubopRootContainerFactory::Create(o.cavity_mill);
    container->SetName("CAVITY_MILL");
    // The generic-motion root allows inserting only while its container has insertable kinds, so
    // the fixture gives it two.
    container->SetInsertableKinds({1, 2});
    // Names and feeds follow the index: i = 3 makes "Move 3" with feed 300, which the tree shows
    // as "300 mmpm".
    for (int i = 1; i <= 5; ++i) container->AppendSubop(SubopFactory::CreateMove("Move " + std::to_string(i), 100.0 * i));
    const CAM_item_id_s kinds[] = {{1, "Linear"}, {2, "Circular"}};
    root = GMCSubopTreeRootFactory::Create(container, CAM_create_subop_kinds_list(kinds, 2));
    tree = make_component<ZQS::UICOMP_tree_control>(OM_CLASS_UICOMP_TREE_CONTROL);
    // Taken by reference to the pointer, so that the new button lands in the array and not in a
    // loop copy.
    for (auto*& b : buttons) b = make_component<ZQS::UICOMP_button>(OM_CLASS_UICOMP_BUTTON);
    // The buttons go in by position: insert, edit, delete, cut, copy, paste. raised() relies on
    // the same order.
    app = SubopTreeAppFactory::Create(root, tree, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4],
                                      buttons[5]);
    manager = ZQTL_create_tree_manager(app);
    list = ZQTL_create_tree_list(manager);
    ZQTL_show_tree_list(manager, list);
    ZQTL_show_window(manager);
    app->CreateTree(list);
    root_node = SubopTreeItemFactory::Create(root);
    // The text is left empty on purpose: the shown name comes from the node, which is why the root
    // row reads CAVITY_MILL.
    TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, "", root_node);
    TL_expand_item(list, first(), TL_EXPAND);
  }
  // Objects go before those they were built over: the application before the root, the buttons and
  // the tree control it was given, and the root before the container.
  ~SubopTree() override {
    OM_delete_object(app);  // its window and rows go with it; the root's node stays the owner's
    OM_delete_object(root_node);
    OM_delete_object(root);
    for (auto* b : buttons) OM_delete_object(b);
    OM_delete_object(tree);
    // The list must hold nothing that the container owns as well, or the same sub-operation would
    // be destroyed twice. Tests take an entry out once it has gone back into the container.
    for (ISubop* s : loose) s->Destroy();
    OM_delete_object(container);
  }

  TL_item_s* first() const { return TL_ask_first_item(list); }
  // Steps n - 1 times from the first child: for n = 3 it moves on twice. Past the last row it
  // returns null. The row is looked up on each call, so the same n can mean another row after an
  // insertion or a cut.
  TL_item_s* move_row(int n) const {  // the n-th child of the root, from 1
    TL_item_s* row = TL_ask_first_child(list, first());
    while (row && --n > 0) row = TL_ask_next_sibling(list, row);
    return row;
  }
  SubopTreeItem* node(TL_item_s* row) const { return SubopTreeItemOfRow(list, row); }
  // The way from a row to its core sub-operation goes through the node and its UI object. Neither
  // is checked for null, so the row must have both; a sub-operation of another type gives null.
  Subop* subop_of(TL_item_s* row) const {
    return dynamic_cast<Subop*>(node(row)->GetSubopUIObject()->GetSubop());
  }
  // Events each component raised, in the order tree, insert, edit,
  // delete, cut, copy, paste.
  std::array<int, 7> raised() const {
    // The initializer fills element 0 from the tree control and leaves the rest zero. The buttons
    // follow shifted by one, so buttons[0], the insert button, is counted in element 1.
    std::array<int, 7> out{static_cast<int>(tree->Raised().size())};
    for (std::size_t i = 0; i < buttons.size(); ++i) out[i + 1] = static_cast<int>(buttons[i]->Raised().size());
    return out;
  }
  // Components collect their events until cleared, so a test calls this after its setup and before
  // the action whose events it counts.
  void clear_raised() {
    tree->ClearRaised();
    for (auto* b : buttons) b->ClearRaised();
  }

  // Must stay declared before o, which binds to this session's objects. Members are initialized in
  // declaration order, and the constructor body already uses o.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  ZQS::CamBuilder::SubopRootContainer* container = nullptr;
  GMCSubopTreeRoot* root = nullptr;
  ZQS::UICOMP_tree_control* tree = nullptr;
  // Insert, edit, delete, cut, copy, paste, in the order the application's factory takes them.
  std::array<ZQS::UICOMP_button*, 6> buttons{};
  SubopTreeApp* app = nullptr;
  ZQTL_tree_manager_s* manager = nullptr;
  TL_tree_list* list = nullptr;
  // The node of the first row. It is deleted separately from the window, and a rebuild of the tree
  // has to keep this same node.
  SubopTreeItem* root_node = nullptr;
  std::vector<ISubop*> loose;  // sub-operations a test holds outside the container
};

// ---- setting the tree up ------------------------------------------------------------

TEST_F(SubopTree, CreateTreeMakesTheNameAndFeedColumnsAndHandsTheOptionsOver) {
  // Fatal, because the loop below asks for columns 0 and 1 by index.
  ASSERT_EQ(TL_ask_column_count(list), 2);
  const struct {
    const char* title;
    int width;
    bool tree_column;
  } columns[] = {{"Name", 250, true}, {"Feed Rate", 80, false}};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_STREQ(TL_ask_column_title(list, c), columns[c].title);
    EXPECT_EQ(TL_ask_column_width(list, c), columns[c].width);
    const TL_column_attributes_s attributes = TL_ask_column_attributes(list, c);
    EXPECT_TRUE(attributes.shown);
    EXPECT_FALSE(attributes.sortable);
    EXPECT_EQ(attributes.tree, columns[c].tree_column);
  }
  TL_options_s options;
  // Fatal, because the structure has no values of its own before the call fills it.
  ASSERT_TRUE(TL_ask_options(list, &options));
  EXPECT_EQ(options.kind, 3);
  EXPECT_TRUE(options.show_header);
  EXPECT_TRUE(options.show_columns);
  EXPECT_FALSE(options.show_tooltips);
  EXPECT_TRUE(options.lines_at_root);
  EXPECT_TRUE(options.multiple_selection);
  EXPECT_FALSE(options.sort_root_nodes);
  EXPECT_EQ(TL_ask_application(list), app);
  EXPECT_STREQ(app->ShortName(), "SONT");
  EXPECT_STREQ(app->LongName(), "CAM SubOp Navigation Tool");
  EXPECT_STREQ(app->Identifier(), "SONT");
}

TEST_F(SubopTree, TheRootListsTheContainersMovesFlatWithTheirFeeds) {
  EXPECT_STREQ(TL_ask_cell_text(list, first(), 0), "CAVITY_MILL");
  EXPECT_EQ(TL_ask_state_image(list, first()), 0);
  EXPECT_EQ(child_texts(list, first()), (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "Move 4", "Move 5"}));
  EXPECT_EQ(child_texts(list, first(), 1),
            (std::vector<std::string>{"100 mmpm", "200 mmpm", "300 mmpm", "400 mmpm", "500 mmpm"}));
  // The link also runs the other way: the core sub-operation knows its row. UpdateColumn depends
  // on such a link, as it is given a sub-operation and no row.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(subop_of(move_row(n))->AskTreeItem(), move_row(n)) << n;
}

TEST_F(SubopTree, TheTreeRootsAnswerTheTreeWideQuestions) {
  // The questions are asked through the interface, as code that knows only ISubopTree would ask
  // them.
  ISubopTree& answers = *root;
  EXPECT_EQ(answers.GetSelectionType(), 1);
  EXPECT_EQ(answers.GetDisplayType(), 1);
  EXPECT_EQ(answers.GetSelectionExtensionType(), 0);
  EXPECT_FALSE(answers.IsAppendSelectionEnabled());
  EXPECT_EQ(answers.GetRootObject(), container);
  // The processor must be the very object held in the root's m_processor attribute, not an equal
  // one made for the caller.
  EXPECT_EQ(answers.GetProcessor(), root->GetReferencedObject(SubopTreeRoot::m_processorAttId));
  EXPECT_EQ(answers.GetAnimationType(), 2) << "no machine for simulation";
  // The same question gets another answer once the setup has kinematics marked for simulation: 2
  // before, 3 after. The answer is thus worked out at the time of asking.
  sample.setup().create_kinematics().set_for_simulation(true);
  EXPECT_EQ(answers.GetAnimationType(), 3);
  // This root passes the update on to its container, which counts it. The tool-path editor's root
  // does not, as its own test shows.
  answers.OnTreeUpdate();
  EXPECT_EQ(container->TreeUpdates(), 1);
}

// The faulty objects are made first and shared by the table. The cases run in order, and the last
// one fills the container's paste list, which is emptied before the move in it is destroyed.
TEST_F(SubopTree, InternalErrorsNameTheirTextAndSource) {
  // A list whose window has no application, and rows whose node is not one
  // of the tree's.
  ZQTL_tree_manager_s* foreign = ZQTL_create_tree_manager(nullptr);
  TL_tree_list* bare = ZQTL_create_tree_list(foreign);
  // The columns are made by hand, because this manager has no application whose CreateTree could
  // make them.
  TL_insert_column(bare, -1, "Name", 0, 100);
  TL_insert_column(bare, 0, "Feed Rate", 1, 100);
  ISubop* lone = SubopFactory::CreateMove("Lone", 10);
  // Two rows will show this move, but no container owns it, so the fixture has to destroy it.
  loose.push_back(lone);
  // Inserted at the top level, so it has no parent item: that is the fault for the menu, kinds and
  // cut cases.
  TL_item_s* top_move = InsertMoveItem(bare, TL_ITEM_ROOT, TL_ITEM_LAST, lone);
  // A row with null data: it has a parent's position in the tree but no node, which makes it the
  // foreign parent of the row inserted below it.
  TL_item_s* plain_parent = TL_insert_item(bare, TL_ITEM_ROOT, TL_ITEM_LAST, "plain", nullptr);
  TL_item_s* under_plain = InsertMoveItem(bare, plain_parent, TL_ITEM_LAST, lone);
  SubopTreeItem* empty_node = SubopTreeItemFactory::Create(nullptr);
  // A move in the role of a tree root. It is a valid sub-operation UI object, but the application
  // needs a root and rejects it when the tree or its names are asked for.
  MoveSubop* move_as_root = MoveSubopFactory::Create(lone);
  SubopTreeApp* bad_app =
      SubopTreeAppFactory::Create(move_as_root, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  const struct {
    const char* what;
    std::function<void()> call;
    const char* text;
    const char* source;
  } cases[] = {
      {"a root that is no tree root", [&] { bad_app->CreateTree(list); }, "Bad TreeData", "CamUI_SubopTreeApp"},
      {"its names too", [&] { bad_app->ShortName(); }, "Bad TreeData", "CamUI_SubopTreeApp"},
      {"a node without UI object", [&] { empty_node->ItemHasChildren(); }, "Bad SubopTreeItem Data",
       "CamUI_SubopTreeItem"},
      {"a menu command without tree app", [&] { SubopTreeItemOfRow(bare, top_move)->OnMenuCommand(bare, top_move, 110, nullptr); },
       "Bad Tree App", "CamUI_SubopTreeItem"},
      {"kinds asked at a top item",
       [&] { SubopTreeItemOfRow(bare, top_move)->GetAvailableSubopList(bare, top_move); }, "Root Subop should override GetAvailableSubopList",
       "CamUI_Subop"},
      {"kinds asked under a foreign parent",
       [&] { SubopTreeItemOfRow(bare, under_plain)->GetAvailableSubopList(bare, under_plain); }, "Bad Parent Subop Item", "CamUI_Subop"},
      {"pasting after a move of a tree whose first item is no root",
       [&] { SubopTreeItemOfRow(bare, under_plain)->PasteSubop(bare, under_plain, false); }, "Bad Subop Tree Interface",
       "CamUI_MoveSubop"},
      {"cutting a move without parent item",
       [&] {
         ZQS::Cam::SubopList cut;
         SubopTreeItemOfRow(bare, top_move)->CutSubop(bare, top_move, &cut);
       },
       "Bad Parent Tree Item", "CamUI_MoveSubop"},
      {"pasting under no item",
       [&] {
         // Something must wait in the paste list, so that the null item and not an empty list is
         // what the call meets.
         container->AskPasteList()->PushBack(lone);
         root->PasteSubop(list, nullptr, false);
       },
       "Bad Parent Subop Tree Item", "CamUI_SubopTreeRoot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RaisedError e = internal_error_of(c.call);
    EXPECT_EQ(e.text, c.text);
    // The extension is part of the search: "CamUI_Subop.cpp" does not occur in
    // "CamUI_SubopTreeRoot.cpp", whereas the bare name would match there too. Directories in front
    // of the name do not matter.
    EXPECT_NE(e.file.find(std::string(c.source) + ".cpp"), std::string::npos) << e.file;
  }
  // Six rows are the root and its five moves.
  EXPECT_EQ(TL_ask_item_count(list), 6) << "the failing paste changed nothing";
  EXPECT_TRUE(TL_is_item(bare, top_move)) << "nor the failing cut";
  // The list still points to the lone move, which the fixture destroys before the container.
  container->AskPasteList()->Clear();
  // The application refers to the move given as its root, so it goes first.
  OM_delete_object(bad_app);
  OM_delete_object(move_as_root);
  OM_delete_object(empty_node);
  ZQTL_delete_tree_manager(foreign);
}

// ---- notifications and menus ------------------------------------------------------

TEST_F(SubopTree, NotifyFiresTheComponentOfEachEvent) {
  // Event 1 belongs to the tree control. Events 3 to 8 fire element event - 2 of raised(), so 3
  // fires insert and 8 fires paste. Events 2 and 9 have no component and must fire nothing.
  const struct {
    SubopTreeApp::TreeEventType event;
    std::array<int, 7> raised;
  } cases[] = {
      {SubopTreeApp::TreeEventType(1), {1, 0, 0, 0, 0, 0, 0}}, {SubopTreeApp::TreeEventType(2), {0, 0, 0, 0, 0, 0, 0}},
      {SubopTreeApp::TreeEventType(3), {0, 1, 0, 0, 0, 0, 0}}, {SubopTreeApp::TreeEventType(4), {0, 0, 1, 0, 0, 0, 0}},
      {SubopTreeApp::TreeEventType(5), {0, 0, 0, 1, 0, 0, 0}}, {SubopTreeApp::TreeEventType(6), {0, 0, 0, 0, 1, 0, 0}},
      {SubopTreeApp::TreeEventType(7), {0, 0, 0, 0, 0, 1, 0}}, {SubopTreeApp::TreeEventType(8), {0, 0, 0, 0, 0, 0, 1}},
      {SubopTreeApp::TreeEventType(9), {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    // Without this the counts of earlier events would add up and the exact comparison below would
    // fail.
    clear_raised();
    app->Notify(c.event);
    EXPECT_EQ(raised(), c.raised);
  }
  EXPECT_EQ(buttons[0]->Raised(), std::vector<int>{}) << "cleared";
  app->Notify(SubopTreeApp::kInsertEvent);
  // Compares the events themselves and not their count: the button must have received the single
  // event 2.
  EXPECT_EQ(buttons[0]->Raised(), std::vector<int>{2}) << "the activation event";
  clear_raised();
  EXPECT_TRUE(app->OnNotify(305, nullptr));
  EXPECT_FALSE(app->OnNotify(304, nullptr));
  EXPECT_FALSE(app->OnNotify(302, nullptr));
  // Counts over all three calls above: 305 fired once, and the two refused codes added nothing.
  EXPECT_EQ(raised()[0], 1) << "only a change of selection fires the tree control";
}

TEST_F(SubopTree, TheItemMenuGreysEachEntryWhoseFlagIsOff) {
  using Setter = void (SubopTreeApp::*)(bool);
  // In menu order, which is also the order of the columns in greyed_without.
  const char* labels[] = {"Edit...", "Add", "Delete", "Cut", "Copy", "Paste"};
  const struct {
    const char* flag;
    Setter set;
    std::array<bool, 6> greyed_without;  // greyed when only this flag is off
  } cases[] = {
      {"edit", &SubopTreeApp::SetAllowEdit, {true, false, false, false, false, false}},
      {"insert", &SubopTreeApp::SetAllowInsert, {false, true, false, false, false, false}},
      {"delete", &SubopTreeApp::SetAllowDelete, {false, false, true, false, false, false}},
      {"move", &SubopTreeApp::SetAllowMove, {false, false, false, true, true, false}},
      {"paste", &SubopTreeApp::SetAllowPaste, {false, false, false, false, false, true}},
  };
  host::tl::Gestures g(list);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    // All flags are switched on first, so a greyed entry can come only from the one flag switched
    // off next. The move flag governs two entries, Cut and Copy.
    for (const auto& other : cases) (app->*other.set)(true);
    (app->*c.set)(false);
    const std::vector<host::tl::MenuEntry> menu = g.contextMenu(move_row(2));
    // Fatal, because the loop and the default check below index the six entries.
    ASSERT_EQ(menu.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(menu[i].label, labels[i]);
      // Tests the one bit, since an entry can carry other flags as well, such as the default flag
      // on the first.
      EXPECT_EQ((menu[i].flags & TL_MENU_INSENSITIVE) != 0, c.greyed_without[i]) << labels[i];
    }
    EXPECT_NE(menu[0].flags & TL_MENU_DEFAULT, 0u) << "Edit... is always the default";
  }
  // A new application refuses all but paste, which starts refused too.
  for (const auto& c : cases) (app->*c.set)(false);
  for (const auto& e : g.contextMenu(move_row(1))) EXPECT_NE(e.flags & TL_MENU_INSENSITIVE, 0u) << e.label;
}

TEST_F(SubopTree, ItemMenuCommandsFireTheirButtonsAndAnyOtherIdEdits) {
  const struct {
    // Five ids have a button of their own; 100 and the unlisted ids 0, 109, 125 and 151 all go to
    // edit. The last four lie around and between the known ids, so a range test in place of exact
    // matches would show up.
    int id;
    int button;  // index into raised()
  } cases[] = {{110, 1}, {120, 3}, {130, 4}, {140, 5}, {150, 6}, {100, 2}, {0, 2}, {109, 2}, {151, 2}, {125, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    clear_raised();
    node(move_row(1))->OnMenuCommand(list, move_row(1), c.id, nullptr);
    std::array<int, 7> expected{};
    // Comparing the whole array proves that the expected button fired once and that the other six
    // components stayed silent.
    expected[static_cast<std::size_t>(c.button)] = 1;
    EXPECT_EQ(raised(), expected);
  }
  // Copy is greyed while moving is not allowed, so the flag has to be on before the entry can be
  // chosen from the menu.
  app->SetAllowMove(true);
  clear_raised();
  // The loop above calls OnMenuCommand directly; here the command takes the user's way through the
  // shown menu.
  host::tl::Gestures(list).contextMenu(move_row(3), "Copy");
  EXPECT_EQ(raised()[5], 1) << "chosen by the user";
}

TEST_F(SubopTree, RightClickSelectsAnUnselectedItemAloneAndKeepsAMultipleSelection) {
  host::tl::Gestures g(list);
  g.click(move_row(1));
  g.ctrlClick(move_row(2));
  // Building the selection raises events of its own, which must not count towards the
  // right-clicks.
  clear_raised();
  g.contextMenu(move_row(2));
  EXPECT_EQ(TL_ask_selected_count(list), 2) << "one item of the selection: kept";
  EXPECT_EQ(raised()[0], 0);
  // Row 4 is outside the selection of rows 1 and 2, so the right-click replaces both with this one
  // and the tree control fires.
  g.contextMenu(move_row(4));
  EXPECT_EQ(TL_ask_selected_count(list), 1);
  EXPECT_EQ(TL_ask_first_selected_item(list), move_row(4));
  EXPECT_EQ(raised()[0], 1) << "the owner hears of the new selection";
}

TEST_F(SubopTree, DoubleClickEditsOnlyAnEditableItem) {
  host::tl::Gestures g(list);
  // The switch is set on the core sub-operation, so the double-click has to ask it and not just
  // the application's flags.
  subop_of(move_row(2))->allow_edit = false;
  clear_raised();
  g.doubleClick(move_row(2));
  EXPECT_EQ(raised()[2], 0);
  g.doubleClick(move_row(3));
  EXPECT_EQ(raised()[2], 1) << "once";
  g.doubleClick(first());
  // Still 1 from row 3: the count was not cleared, so an edit of the root would make it 2.
  EXPECT_EQ(raised()[2], 1) << "the root item does not edit";
}

TEST_F(SubopTree, TheBackgroundMenuExpandsAndCollapsesEveryFolder) {
  // A folder tree: A[ B[ m ], C[ m ] ] next to the root.
  SubopGroup* a = SubopFactory::CreateGroup("A");
  SubopGroup* b = SubopFactory::CreateGroup("B");
  SubopGroup* c = SubopFactory::CreateGroup("C");
  // Both inner folders get a move, so that there is something to list when they are expanded.
  b->AppendSubop(SubopFactory::CreateMove("b1", 1));
  c->AppendSubop(SubopFactory::CreateMove("c1", 1));
  a->AppendSubop(b);
  a->AppendSubop(c);
  container->AppendSubop(a);
  host::tl::Gestures g(list);
  const std::vector<host::tl::MenuEntry> menu = g.backgroundMenu();
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].label, "Expand All");
  EXPECT_EQ(menu[1].label, "Collapse All");
  // The folder row sits under the tree's top item (the generic-motion root
  // lists flat, so it is inserted here by hand).
  TL_item_s* folder = TL_insert_item(list, first(), TL_ITEM_LAST, "",
                                     SubopTreeItemFactory::Create(SubopContainerFactory::Create(a)));
  // Collapsed first, so that Expand All has to open the first item as well and cannot pass because
  // the fixture had opened it.
  TL_expand_item(list, first(), TL_COLLAPSE);
  g.backgroundMenu("Expand All");
  EXPECT_TRUE(TL_ask_item_state(list, first(), TL_STATE_EXPANDED));
  EXPECT_TRUE(TL_ask_item_state(list, folder, TL_STATE_EXPANDED));
  // The rows B and C come into being through the expansion, which means the command also has to
  // reach folders it has just listed.
  EXPECT_EQ(child_texts(list, folder), (std::vector<std::string>{"B", "C"}));
  for (TL_item_s* r = TL_ask_first_child(list, folder); r; r = TL_ask_next_sibling(list, r))
    EXPECT_TRUE(TL_ask_item_state(list, r, TL_STATE_EXPANDED)) << TL_ask_cell_text(list, r, 0);
  g.backgroundMenu("Collapse All");
  // Collapse All spares the first item, or the whole tree would shrink to one line; the folders
  // below it do close.
  EXPECT_TRUE(TL_ask_item_state(list, first(), TL_STATE_EXPANDED)) << "the first item stays expanded";
  EXPECT_FALSE(TL_ask_item_state(list, folder, TL_STATE_EXPANDED));
  for (TL_item_s* r = TL_ask_first_child(list, folder); r; r = TL_ask_next_sibling(list, r))
    EXPECT_FALSE(TL_ask_item_state(list, r, TL_STATE_EXPANDED)) << TL_ask_cell_text(list, r, 0);
}

// ---- folders -------------------------------------------------------------------------

TEST_F(SubopTree, AFolderShowsItsFirstMovesAndFoldersAndBindsLaterMovesToTheLastItem) {
  // Outer holds a move, a folder and another move, in that order. The position matters: the move
  // before the folder gets a row, while the one after it does not.
  SubopGroup* outer = SubopFactory::CreateGroup("Outer");
  Subop* first_move = SubopFactory::CreateMove("First", 10);
  SubopGroup* inner = SubopFactory::CreateGroup("Inner");
  Subop* last_move = SubopFactory::CreateMove("Last", 20);
  inner->AppendSubop(SubopFactory::CreateMove("Deep", 5));
  outer->AppendSubop(first_move);
  outer->AppendSubop(inner);
  outer->AppendSubop(last_move);
  container->AppendSubop(outer);
  TL_item_s* folder = TL_insert_item(list, first(), TL_ITEM_LAST, "",
                                     SubopTreeItemFactory::Create(SubopContainerFactory::Create(outer)));
  EXPECT_STREQ(TL_ask_cell_text(list, folder, 0), "Outer");
  EXPECT_STREQ(TL_ask_item_icon(list, folder, false), "folder_sc");
  EXPECT_STREQ(TL_ask_item_icon(list, folder, true), "folder_sc");
  TL_expand_item(list, folder, TL_EXPAND);
  // Two rows for three entries. "Last" is missing here although the group still holds it.
  EXPECT_EQ(child_texts(list, folder), (std::vector<std::string>{"First", "Inner"}));
  TL_item_s* inner_row = TL_ask_last_child(list, folder);
  EXPECT_EQ(inner->AskTreeItem(), inner_row);
  // The hidden move must still answer with a row, so code that goes from a sub-operation to the
  // tree lands on the folder before it.
  EXPECT_EQ(last_move->AskTreeItem(), inner_row) << "bound to the item made last";
  EXPECT_FALSE(TL_ask_item_state(list, inner_row, TL_STATE_EXPANDED)) << "collapsed, with its own button";
  // Inner holds "Deep", yet has no child rows: they are made when the folder is expanded, as
  // happens next.
  EXPECT_EQ(TL_ask_child_count(list, inner_row), 0);
  // The kinds asked at the deepest item climb to the root's list.
  TL_expand_item(list, inner_row, TL_EXPAND);
  TL_item_s* deep = TL_ask_first_child(list, inner_row);
  CAM_items_list_s* kinds = node(deep)->GetAvailableSubopList(list, deep);
  // The same pointer is expected, so the list is handed up from two folder levels below the root
  // without being copied.
  EXPECT_EQ(kinds, root->GetPointer(SubopTreeRoot::m_availableSubopListAttId));
  // Deleting the inner folder takes it out of the outer one and answers
  // what the outer one still holds.
  EXPECT_EQ(node(inner_row)->DeleteSubop(list, inner_row), 2);
  // These two names are the 2 that the delete answered: it counts the group's entries, including
  // "Last", and not the rows, of which one is left.
  EXPECT_EQ(names_of(*outer), (std::vector<std::string>{"First", "Last"}));
  EXPECT_EQ(child_texts(list, folder), (std::vector<std::string>{"First"}));
  // A folder under the root's item: its parent shows no sub-operation
  // container of the folder kind, so nothing changes.
  EXPECT_EQ(node(folder)->DeleteSubop(list, folder), 0);
  // An answer of 0 here means refused, not emptied, so the row has to be still there.
  EXPECT_TRUE(TL_is_item(list, folder));
}

// ---- moves -------------------------------------------------------------------------------

TEST_F(SubopTree, AMoveShowsNameIconStateAndNoNameWhenItHasNone) {
  Subop* unnamed = SubopFactory::CreateMove("", 50);
  unnamed->icon = "linear_move";
  unnamed->state = 11;
  container->AppendSubop(unnamed);
  // Appending to the container does not touch the tree, so the row has to be made by a rebuild
  // before it can be read.
  root->RebuildTree(list);
  TL_item_s* row = move_row(6);
  EXPECT_STREQ(TL_ask_cell_text(list, row, 0), "NO_NAME");
  EXPECT_STREQ(TL_ask_item_icon(list, row, false), "linear_move");
  EXPECT_EQ(TL_ask_state_image(list, row), 11);
  // States 11 and 12 have icons; the others give an empty string. The result is an allocated
  // string even then, so a caller must free it in either case.
  const struct {
    int state;
    const char* icon;
  } icons[] = {{11, "checkgreen"}, {12, "delete"}, {0, ""}, {13, ""}};
  for (const auto& c : icons) {
    char* name = node(row)->GetStateIconName(c.state);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, c.icon) << c.state;
    // The caller owns the returned name.
    SM_free(name);
  }
  // Just the delete permission is withdrawn. Moving is refused along with it, presumably because a
  // cut removes the move too, while editing stays allowed.
  subop_of(row)->allow_delete = false;
  EXPECT_FALSE(node(row)->AllowDelete());
  EXPECT_FALSE(node(row)->AllowMove()) << "moving follows the delete answer";
  EXPECT_TRUE(node(row)->AllowEdit());
}

TEST_F(SubopTree, CopyListsTheMoveAndCutAlsoTakesItOutOfTreeAndContainer) {
  // One list takes both results. Copy answers 1 and the following cut answers 2, so the answer is
  // the size of the list and not the number added by the call.
  ZQS::Cam::SubopList subops;
  // Remembered before anything changes, to prove that copy lists the move itself and not a
  // duplicate.
  Subop* third = subop_of(move_row(3));
  EXPECT_EQ(node(move_row(3))->CopySubop(list, move_row(3), &subops), 1);
  EXPECT_EQ(TL_ask_child_count(list, first()), 5) << "copy leaves the tree";
  EXPECT_EQ(node(move_row(4))->CutSubop(list, move_row(4), &subops), 2);
  ASSERT_EQ(subops.Size(), 2);
  EXPECT_EQ(subops[0], third);
  // After the cut the move is in no container, so until it is pasted the fixture has to destroy it
  // should the test stop early.
  loose.push_back(subops[1]);
  EXPECT_EQ(child_texts(list, first()), (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "Move 5"}));
  EXPECT_EQ(names_of(*container), (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "Move 5"}))
      << "a cut move no longer stands in its container";
  // Pasting the cut move after the first puts it back once.
  container->AskPasteList()->PushBack(subops[1]);
  // The paste below hands the move back to the container, so it must leave this list first or it
  // would be destroyed twice.
  loose.clear();
  const int selected_before = TL_ask_selected_count(list);
  // Pasted from row 1, so Move 4 becomes row 2, between Move 1 and Move 2, both in the tree and in
  // the container.
  EXPECT_EQ(node(move_row(1))->PasteSubop(list, move_row(1), false), 1);
  EXPECT_EQ(child_texts(list, first()), (std::vector<std::string>{"Move 1", "Move 4", "Move 2", "Move 3", "Move 5"}));
  EXPECT_EQ(names_of(*container), (std::vector<std::string>{"Move 1", "Move 4", "Move 2", "Move 3", "Move 5"}));
  EXPECT_EQ(TL_ask_selected_count(list), selected_before) << "pasting after a move keeps the selection";
  // The row it had before the cut is gone, so the link from the sub-operation must have been set
  // anew.
  EXPECT_EQ(subops[1]->AskTreeItem(), move_row(2));
  container->AskPasteList()->Clear();
  EXPECT_EQ(node(move_row(1))->PasteSubop(list, move_row(1), false), 0) << "nothing waiting";
}

TEST_F(SubopTree, PastingUnderTheRootAppendsTheWaitingMovesAndSelectsTheLast) {
  // The root answers 0 here and also after the successful paste below. Unlike the answer of a
  // move, it tells nothing about the result, so the rows are checked instead.
  EXPECT_EQ(root_node->PasteSubop(list, first(), false), 0);
  EXPECT_EQ(TL_ask_child_count(list, first()), 5) << "an empty paste list inserts nothing";
  // Copies are pasted when the container asks for them.
  container->SetPasteNeedsCopies(true);
  for (int i = 1; i <= 3; ++i) {
    Subop* waiting = SubopFactory::CreateMove("Paste " + std::to_string(i), 10);
    container->AskPasteList()->PushBack(waiting);
    // Copies go into the container, so the three originals remain the test's to destroy.
    loose.push_back(waiting);
  }
  EXPECT_EQ(root_node->PasteSubop(list, first(), false), 0);
  EXPECT_EQ(child_texts(list, first()),
            (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "Move 4", "Move 5", "Paste 1", "Paste 2", "Paste 3"}));
  EXPECT_EQ(names_of(*container).back(), "Paste 3");
  // Row 8 shows the name of the last waiting move but must be another object, or container and
  // fixture would both own it.
  EXPECT_NE(subop_of(move_row(8)), loose.back()) << "a copy went in";
  // Three moves went in, but the selection ends on the last one alone.
  EXPECT_EQ(TL_ask_selected_count(list), 1);
  EXPECT_EQ(TL_ask_first_selected_item(list), move_row(8));
  // The list points to the originals, which the fixture is about to destroy.
  container->AskPasteList()->Clear();
}

TEST_F(SubopTree, RebuildKeepsTheRootNodeAndListsTheContainerAgain) {
  container->AppendSubop(SubopFactory::CreateMove("Move 6", 600));
  // Still five: the tree does not follow the container by itself.
  EXPECT_EQ(TL_ask_child_count(list, first()), 5);
  root->RebuildTree(list);
  // Pointer identity matters, because the fixture deletes root_node itself and other code may hold
  // it across a rebuild.
  EXPECT_EQ(TL_ask_item_data(list, first()), root_node);
  EXPECT_TRUE(TL_ask_item_state(list, first(), TL_STATE_EXPANDED));
  EXPECT_EQ(TL_ask_child_count(list, first()), 6);
  EXPECT_STREQ(TL_ask_cell_text(list, move_row(6), 1), "600 mmpm");
}

TEST_F(SubopTree, TheFeedCellOfAMoveWithoutFeedStaysAsItWas) {
  Subop* move = subop_of(move_row(2));
  // A text that no feed could produce, so a rewritten cell is noticed.
  TL_set_cell_text(list, move_row(2), 1, "kept");
  move->feed.reset();
  // The answer is true although nothing was written, so it cannot be used to tell whether the cell
  // changed.
  EXPECT_TRUE(root->UpdateColumn(list, 1, move));
  EXPECT_STREQ(TL_ask_cell_text(list, move_row(2), 1), "kept");
  move->feed = 250.5;
  // The move now has a feed of 250.5, but asking for column 0 must not write it into the feed
  // cell.
  EXPECT_TRUE(root->UpdateColumn(list, 0, move));
  EXPECT_STREQ(TL_ask_cell_text(list, move_row(2), 1), "kept") << "only column 1";
  EXPECT_TRUE(root->UpdateColumn(list, 1, move));
  EXPECT_STREQ(TL_ask_cell_text(list, move_row(2), 1), "250.5 mmpm");
}

TEST_F(SubopTree, GenericAndTeachModeRootsDifferInWhatMayBeInserted) {
  EXPECT_TRUE(root->AllowInsert());
  // The generic-motion root consults this set and starts refusing, while the teach-mode root over
  // the same container goes on allowing.
  container->SetInsertableKinds({});
  EXPECT_FALSE(root->AllowInsert()) << "no insertable kind";
  TeachmodeSubopTreeRoot* teach = TeachmodeSubopTreeRootFactory::Create(container, nullptr);
  EXPECT_TRUE(teach->AllowInsert());
  EXPECT_TRUE(teach->ItemHasChildren());
  char name[ISubopTreeItem::kNameBufferSize];
  teach->GetName(name);
  EXPECT_STREQ(name, "CAVITY_MILL");
  OM_delete_object(teach);
  // With neither container nor kinds the root must still answer: inserting is allowed, since there
  // is no set of kinds to refuse it, and there are no children to list.
  GMCSubopTreeRoot* bare = GMCSubopTreeRootFactory::Create(nullptr, nullptr);
  EXPECT_TRUE(bare->AllowInsert()) << "without a root container";
  EXPECT_FALSE(bare->ItemHasChildren());
  OM_delete_object(bare);
}

// ---- creating and editing moves ---------------------------------------------------------

// What a move dialog was given, read while it is up.
struct SeenMoveDialog {
  std::string title;
  std::string cue;
  bool undo = false;
  // Whether the special interface state was on while the dialog was up. It has to be sampled in
  // the callback.
  bool bracketed = false;
  // Kept for comparing the address with the root's list; it is not owned here.
  CAM_items_list_s* kinds = nullptr;
};
// The callback holds a reference to seen, so that object must live until the dialog has run. The
// values are copied out while the dialog's data object is there to be asked.
std::function<void(ZQS::OM::Object*)> remember_dialog(SeenMoveDialog& seen) {
  return [&seen](ZQS::OM::Object* data) {
    auto* object = dynamic_cast<CstdBuilderDataObject*>(data);
    // Leaves just the callback when it fails. The test itself runs on with the failure recorded
    // and the fields of seen at their defaults.
    ASSERT_NE(object, nullptr);
    seen.title = object->GetDialogTitle();
    seen.cue = object->GetDialogCue();
    seen.undo = object->IsUndoEnabled();
    seen.bracketed = smUIinState(SM_UI_STATE_SPECIAL);
    seen.kinds = object->GetItemList();
  };
}

TEST_F(SubopTree, TwoMovesCreatedAfterTheThirdOfFiveSitAtFourAndFiveAndTheSecondIsSelected) {
  OPR_generate_path(o.cavity_mill);
  // Name, number of moves, feed and end point. A number of 2 makes "New 1" and "New 2", both with
  // feed 150; with a number of 1 the name is used as it stands.
  host::cam::move_dialog_fields() = {"New", 2, 150.0, {}};
  SeenMoveDialog seen;
  // Prepares the answer OK for the dialog that the next line runs.
  ui.builder(true, remember_dialog(seen));
  EXPECT_EQ(node(move_row(3))->CreateSubop(list, move_row(3), nullptr), UIFW_ANSWER_OK);
  EXPECT_EQ(child_texts(list, first()),
            (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "New 1", "New 2", "Move 4", "Move 5"}));
  EXPECT_EQ(names_of(*container),
            (std::vector<std::string>{"Move 1", "Move 2", "Move 3", "New 1", "New 2", "Move 4", "Move 5"}));
  EXPECT_STREQ(TL_ask_cell_text(list, move_row(5), 1), "150 mmpm");
  EXPECT_EQ(TL_ask_selected_count(list), 1);
  // Row 5 is "New 2": the moves went in behind row 3 in the order they were created, and the later
  // one keeps the selection.
  EXPECT_EQ(TL_ask_first_selected_item(list), move_row(5));
  // The new rows were inserted directly, so the caller has no reason to rebuild the tree.
  EXPECT_FALSE(node(move_row(3))->NeedToRebuildTree());
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::CreateSubopMove");
  EXPECT_TRUE(ui.builders()[0].create);
  EXPECT_EQ(ui.builders()[0].mode, 3);
  EXPECT_EQ(seen.kinds, root->GetPointer(SubopTreeRoot::m_availableSubopListAttId)) << "the root's kinds";
  // A cancelled dialog creates nothing.
  host::cam::move_dialog_fields() = {"Cancelled", 1, {}, {}};
  ui.builder(false);
  EXPECT_EQ(node(move_row(1))->CreateSubop(list, move_row(1), nullptr), UIFW_ANSWER_CANCEL);
  // Five moves from the fixture and two from the first dialog; the cancelled one added none.
  EXPECT_EQ(TL_ask_child_count(list, first()), 7);
  // These fields are reached through a free function and not through the fixture, so the test
  // empties them again rather than leave them for a later dialog.
  host::cam::move_dialog_fields() = {};
}

TEST_F(SubopTree, EachCreateAndEditCommandTitlesItsDialogAsItsOwn) {
  OPR_generate_path(o.cavity_mill);
  // A second root over the same container. Its node is not put into the tree; the command is
  // called on it with the first row of the existing list.
  TeachmodeSubopTreeRoot* teach = TeachmodeSubopTreeRootFactory::Create(container, nullptr);
  SubopTreeItem* teach_node = SubopTreeItemFactory::Create(teach);
  // One row per command, in an order the checks after the loop rely on: builder 0 is the generic
  // root, 1 the teach-mode root and 3 the edit.
  const struct {
    const char* command;
    std::function<int()> run;
    const char* title;
    const char* cue;
    bool undo;
    bool bracketed;
    bool create;
  } cases[] = {
      // The two roots leave undo as a new data object has it (off).
      {"generic-motion root", [&] { return root_node->CreateSubop(list, first(), nullptr); }, "Create Move Subop",
       "Select Move Type to Create", false, false, true},
      {"teach-mode root", [&] { return teach_node->CreateSubop(list, first(), nullptr); }, "Create Teachmode Subop",
       "Select Move Type to Create", false, false, true},
      {"after a move", [&] { return node(move_row(1))->CreateSubop(list, move_row(1), nullptr); }, "Create Subop",
       "Select Subop Type to Create", true, true, true},
      {"editing a move", [&] { return node(move_row(2))->EditSubop(list, move_row(2), nullptr); }, "", "", true, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    SeenMoveDialog seen;
    ui.builder(false, remember_dialog(seen));
    // Puts the mode back to a known value, so that a recorded 3 comes from the command under test
    // and not from the case before it.
    UIFW_set_mode(0);
    c.run();
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.cue, c.cue);
    EXPECT_EQ(seen.undo, c.undo);
    EXPECT_EQ(seen.bracketed, c.bracketed);
    EXPECT_EQ(ui.builders().back().create, c.create);
    // The framework's undo follows from create or edit, and so differs from the data object's own
    // undo: creating after a move has the latter on and the former off.
    EXPECT_EQ(ui.builders().back().with_undo, !c.create);
  }
  EXPECT_EQ(ui.builders()[0].mode, 0) << "the generic-motion root leaves the framework's mode";
  EXPECT_EQ(ui.builders()[1].mode, 3) << "teach mode sets it";
  EXPECT_EQ(ui.builders()[3].class_name, "ZQS::CamUI::EditSubopMove") << "the move's own dialog class";
  EXPECT_EQ(TL_ask_child_count(list, first()), 5) << "every dialog was cancelled";
  OM_delete_object(teach_node);
  OM_delete_object(teach);
}

TEST_F(SubopTree, EditingTheEndPointAsksForARebuildAndEditingTheFeedRefreshesItsCell) {
  OPR_generate_path(o.cavity_mill);
  CAM_tool_path source;
  // Four cuts along x, at 0, 1, 2 and 3, which give the expanded path events for the edited move
  // to own.
  for (int i = 0; i < 4; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
  ZQS::PATH_entity* expanded = OPR_expand_given_path(o.cavity_mill, &source);
  container->SetCurrentPath(expanded);
  Subop* second = subop_of(move_row(2));
  // The move spans the first two events of the path. Editing its end point needs events of the
  // container's current path, so the path is set before.
  second->first_event = PATH_ENTITY_ask_first_event(expanded);
  second->last_event = PATH_ENTITY_ask_next_event(expanded, second->first_event);
  // The rounds build on each other: the feed stays at 175 after the first, and edits_ended is a
  // running total, so the cancelled round still expects 2.
  const struct {
    const char* what;
    bool ok;
    // The third field is the feed and the fourth the end point, whose coordinates may be left
    // empty: {5.0, {}, {}} changes x alone.
    ZQS::CamBuilder::MoveDialogFields fields;
    bool rebuild;
    const char* feed_cell;
    int edits_ended;
  } cases[] = {
      {"the feed only", true, {"", 1, 175.0, {}}, false, "175 mmpm", 1},
      {"the end point", true, {"", 1, {}, {5.0, {}, {}}}, true, "175 mmpm", 2},
      {"cancelled", false, {"", 1, 99.0, {}}, false, "175 mmpm", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Spoils the cell, so the expected text can appear only if the command rewrote it. This
    // matters in the rounds that do not change the feed.
    TL_set_cell_text(list, move_row(2), 1, "stale");
    host::cam::move_dialog_fields() = c.fields;
    ui.builder(c.ok);
    EXPECT_EQ(node(move_row(2))->EditSubop(list, move_row(2), nullptr), c.ok ? UIFW_ANSWER_OK : UIFW_ANSWER_CANCEL);
    // The last round expects false after a round that gave true, so the request for a rebuild does
    // not stick to the node.
    EXPECT_EQ(node(move_row(2))->NeedToRebuildTree(), c.rebuild);
    EXPECT_STREQ(TL_ask_cell_text(list, move_row(2), 1), c.feed_cell) << "refreshed whatever the answer";
    EXPECT_EQ(container->EditsEnded(), c.edits_ended);
    EXPECT_EQ(node(move_row(2))->GetSubopUIObject()->GetSubop(), second);
  }
  // Three edits were begun but two ended: a cancelled dialog begins an edit without ending it this
  // way.
  EXPECT_EQ(container->EditsBegun(), 3);
  host::cam::move_dialog_fields() = {};
  // The container must let go of the expanded path before that path is deleted.
  container->SetCurrentPath(nullptr);
  OPR_delete_path_and_link(expanded);
}

TEST_F(SubopTree, AMoveWithoutCoreSubopCreatesAndEditsNothing) {
  // The row has a node and a UI object, but the latter has no core sub-operation behind it.
  TL_item_s* row = InsertMoveItem(list, first(), TL_ITEM_LAST, nullptr);
  // Empty, unlike the NO_NAME of a move that exists but has no name.
  EXPECT_STREQ(TL_ask_cell_text(list, row, 0), "");
  EXPECT_EQ(node(row)->CreateSubop(list, row, nullptr), 0);
  EXPECT_EQ(node(row)->EditSubop(list, row, nullptr), 0);
  EXPECT_TRUE(ui.builders().empty()) << "no dialog was run";
  // The five moves and the hand-made row; the create command added nothing.
  EXPECT_EQ(TL_ask_child_count(list, first()), 6);
}

// ---- the processor ---------------------------------------------------------------------

TEST_F(SubopTree, TheProcessorBuildsTheInitialNewAndUpdatePaths) {
  OPR_generate_path(o.cavity_mill);
  const CAM_tool_path* operation_path = OPR_ask_tool_path(o.cavity_mill);
  ASSERT_NE(operation_path, nullptr);
  // Counted from the operation's own path, so the test does not depend on how many motions the
  // generator makes.
  const auto motions = static_cast<int>(operation_path->count(PATH_EVENT_MOTION));
  auto* processor = dynamic_cast<SubopProc*>(root->GetProcessor());
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->GetInitialPath(), nullptr) << "made on first use";
  // For appending, the initial path takes in the operation's whole path, and the new path begins
  // with one motion of kind 3 at the point where the initial one ends.
  processor->BuildPathsForAppend();
  ASSERT_NE(processor->GetInitialPath(), nullptr);
  EXPECT_EQ(static_cast<int>(processor->GetInitialPath()->Motions().size()), motions);
  const std::vector<ZQS::Cam::Motion>& started = processor->GetNewPath()->Motions();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].kind, 3);
  double end[3];
  ASSERT_TRUE(processor->GetInitialPath()->AskEndPoint(end));
  // Turns both points into vectors of their three coordinates, since comparing the arrays directly
  // would compare addresses.
  EXPECT_EQ(std::vector<double>(started[0].point, started[0].point + 3), std::vector<double>(end, end + 3));
  // Inserting after the third motion: the initial path ends there.
  PATH_event_s* third = operation_path->first();
  // Walks the events and counts motions, passing over events of other kinds. It stops with third
  // on the third motion, or with null if the path has fewer.
  for (int seen_motions = 0; third; third = CAM_tool_path::next(third)) {
    seen_motions += third->kind == PATH_EVENT_MOTION;
    if (seen_motions == 3) break;
  }
  ASSERT_NE(third, nullptr);
  // Remembered to show that the next build refills the same path object, so pointers to it stay
  // good across builds.
  ZQS::Cam::IMotionPath* initial = processor->GetInitialPath();
  processor->BuildPathsForInsert(third);
  EXPECT_EQ(processor->GetInitialPath(), initial) << "made once, cleared after";
  // Counts the motions up to and including the chosen event, which is what the shortened initial
  // path must hold.
  int upto = 0;
  for (const PATH_event_s* e = operation_path->first(); e; e = CAM_tool_path::next(e)) {
    upto += e->kind == PATH_EVENT_MOTION;
    if (e == third) break;
  }
  EXPECT_EQ(upto, 3);
  EXPECT_EQ(static_cast<int>(processor->GetInitialPath()->Motions().size()), upto);
  // The update path: its start, then the manual moves after the edited one.
  processor->BuildUpdatePath(nullptr);
  // With no edited move there is nothing to follow.
  EXPECT_EQ(processor->GetUpdatePath()->Motions().size(), 1u) << "only its start motion";
  const double to_a[3] = {1, 2, 3};
  const double to_b[3] = {4, 5, 6};
  // A goes directly behind Move 2 and B to the end, so Moves 3 to 5 stand between them. A null
  // predecessor puts "Before" at the front of the container.
  container->InsertSubopAfter(subop_of(move_row(2)), SubopFactory::CreateManualMove("By hand A", to_a));
  container->AppendSubop(SubopFactory::CreateManualMove("By hand B", to_b));
  container->InsertSubopAfter(nullptr, SubopFactory::CreateManualMove("Before", to_a));
  processor->BuildUpdatePath(subop_of(move_row(2)));
  const std::vector<ZQS::Cam::Motion>& update = processor->GetUpdatePath()->Motions();
  // Moves 3 to 5 also come after the edited one but add nothing, since they are not manual moves.
  // Fatal, because the checks below index three motions.
  ASSERT_EQ(update.size(), 3u) << "the start, then A and B; the move before the edited one is not followed";
  EXPECT_EQ(update[0].kind, 3);
  EXPECT_EQ(std::vector<double>(update[1].point, update[1].point + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<double>(update[2].point, update[2].point + 3), (std::vector<double>{4, 5, 6}));
  // Each path goes out through its display, in its colour.
  processor->DisplayInitialPath();
  processor->DisplayNewPath();
  processor->DisplayUpdatePath();
  const struct {
    const ZQS::OM::AttributeId* display;
    ZQS::Cam::IMotionPath* path;
  } shown[] = {{&SubopProc::m_initialPathDisplayAttId, processor->GetInitialPath()},
               {&SubopProc::m_newPathDisplayAttId, processor->GetNewPath()},
               {&SubopProc::m_updatePathDisplayAttId, processor->GetUpdatePath()}};
  // The attributes hold plain pointers, so the cast has to name the right type itself.
  for (const auto& d : shown) {
    auto* output = static_cast<ZQS::Cam::IMotionOutput*>(processor->GetPointer(*d.display));
    EXPECT_EQ(output->Shown().size(), d.path->Motions().size());
  }
  // The initial path is shown a second time. Without a reset its display would hold twice the
  // motions of the path.
  processor->DisplayInitialPath();
  EXPECT_EQ(static_cast<ZQS::Cam::IMotionOutput*>(processor->GetPointer(SubopProc::m_initialPathDisplayAttId))
                ->Shown()
                .size(),
            processor->GetInitialPath()->Motions().size())
      << "reset before each showing";
}

// ---- the tool-path editor ---------------------------------------------------------

TEST_F(SubopTree, TheToolPathEditorListsFoldersCollapsedOrExpandedAsItsToolPathSays) {
  // Both settings run through the same steps, each with objects of its own, so the difference in
  // the folder's state can come only from the setting.
  for (bool collapsed : {true, false}) {
    SCOPED_TRACE(collapsed);
    ZQS::CamBuilder::ToolPath* path = ZQS::CamBuilder::SubopRootContainerFactory::CreateToolPath(o.cavity_mill);
    path->SetName("EDITED");
    SubopGroup* group = SubopFactory::CreateGroup("Group");
    group->AppendSubop(SubopFactory::CreateMove("g1", 1));
    path->AppendSubop(SubopFactory::CreateMove("First", 1));
    path->AppendSubop(group);
    // Set before the tree is expanded, because the folder row gets its state when it is listed.
    path->SetFoldersCollapsed(collapsed);
    ToolPathEditor* editor = ToolPathEditorFactory::Create(path, nullptr);
    EXPECT_EQ(editor->GetSelectionType(), 2);
    EXPECT_EQ(editor->GetSelectionExtensionType(), 1);
    EXPECT_TRUE(editor->IsAppendSelectionEnabled());
    editor->OnTreeUpdate();
    EXPECT_EQ(path->TreeUpdates(), 0) << "the editor updates its tool path itself";
    // The list has no application, so the editor is asked to make the columns directly instead of
    // through CreateTree.
    ZQTL_tree_manager_s* own = ZQTL_create_tree_manager(nullptr);
    TL_tree_list* own_list = ZQTL_create_tree_list(own);
    editor->CreateColumns(own_list);
    SubopTreeItem* editor_node = SubopTreeItemFactory::Create(editor);
    TL_item_s* top = TL_insert_item(own_list, TL_ITEM_ROOT, TL_ITEM_LAST, "", editor_node);
    EXPECT_STREQ(TL_ask_cell_text(own_list, top, 0), "EDITED");
    TL_expand_item(own_list, top, TL_EXPAND);
    EXPECT_EQ(child_texts(own_list, top), (std::vector<std::string>{"First", "Group"}));
    // Group is the last child. The first child is a move and has no such state to compare.
    EXPECT_EQ(TL_ask_item_state(own_list, TL_ask_last_child(own_list, top), TL_STATE_EXPANDED) != 0, !collapsed);
    // The window goes first, then the node, the editor and the tool path, so nothing is left
    // pointing to a deleted object.
    ZQTL_delete_tree_manager(own);
    OM_delete_object(editor_node);
    OM_delete_object(editor);
    OM_delete_object(path);
  }
}

TEST_F(SubopTree, TheToolPathEditorChecksDeletesAndMassEdits) {
  ZQS::CamBuilder::ToolPath* path = ZQS::CamBuilder::SubopRootContainerFactory::CreateToolPath(o.cavity_mill);
  // This path also serves as a source of foreign events: its own events are not among those of the
  // expanded path made from it.
  CAM_tool_path source;
  for (int i = 0; i < 3; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
  ZQS::PATH_entity* expanded = OPR_expand_given_path(o.cavity_mill, &source);
  path->SetCurrentPath(expanded);
  ToolPathEditor* editor = ToolPathEditorFactory::Create(path, nullptr);
  // The limit includes 100; 101 items are refused.
  EXPECT_TRUE(editor->AllowDeleteItems(100));
  EXPECT_FALSE(editor->AllowDeleteItems(101));
  // Moves: in the path, refusing deletion, marked (an event of no path but
  // answer kind 244), and neither.
  Subop* present = SubopFactory::CreateMove("present", 1);
  present->path_event = PATH_ENTITY_ask_first_event(expanded);
  Subop* refusing = SubopFactory::CreateMove("refusing", 1);
  // This event is in the path, so the move's own refusal is the one thing that can forbid its
  // deletion.
  refusing->path_event = PATH_ENTITY_ask_last_event(expanded);
  refusing->allow_delete = false;
  Subop* marked = SubopFactory::CreateMove("marked", 1);
  marked->path_event = source.first();
  // The mark is set for the first event of the source path alone; the last one, used below, stays
  // without it.
  path->SetAnswerKind(source.first(), CAM_ANSWER_KIND_MARKED);
  // A feed of -1 makes a move without feed, which the mass-edit checks further down rely on.
  Subop* neither = SubopFactory::CreateMove("neither", -1);
  neither->path_event = source.last();
  for (Subop* m : {present, refusing, marked, neither}) loose.push_back(m);
  // A single entry must be deletable itself and be in the path or marked. With two entries the
  // refusal is not asked, and one that is in the path or marked is enough.
  const struct {
    const char* what;
    std::vector<ISubop*> entries;
    bool allowed;
  } cases[] = {
      {"nothing selected", {}, false},
      {"one move in the path", {present}, true},
      {"one move that refuses deletion", {refusing}, false},
      {"one marked move", {marked}, true},
      {"one move neither marked nor in the path", {neither}, false},
      {"two: the refusal of one does not count", {refusing, neither}, true},
      {"two: neither marked nor present", {neither, neither}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZQS::Cam::SubopList list_of_moves;
    for (ISubop* e : c.entries) list_of_moves.PushBack(e);
    EXPECT_EQ(editor->AllowDeleteSubops(&list_of_moves), c.allowed);
  }
  ZQS::Cam::SubopList feeds;
  // An empty choice is refused, so having no move without feed is not enough.
  EXPECT_FALSE(editor->AllowMassEdit(&feeds));
  feeds.PushBack(present);
  feeds.PushBack(marked);
  // Both moves have a feed. Adding the one without it turns the answer round for the whole list.
  EXPECT_TRUE(editor->AllowMassEdit(&feeds));
  feeds.PushBack(neither);
  EXPECT_FALSE(editor->AllowMassEdit(&feeds)) << "one move without feed";
  EXPECT_FALSE(root->AllowMassEdit(&feeds)) << "only the tool-path editor mass-edits";
  OM_delete_object(editor);
  OM_delete_object(path);
  // Deleted last, since the tool path used it as its current path.
  OPR_delete_path_and_link(expanded);
}

// A tool-path editor over a tool path of CAVITY_MILL with three moves, the
// last two of them events of its expanded path, in a list of its own.
class ToolPathEditorTree : public SubopTree {
 protected:
  // The base fixture has been built before this runs, so its generic-motion tree exists as well.
  // The tool path, editor and list here are separate from it.
  ToolPathEditorTree() {
    OPR_generate_path(o.cavity_mill);
    for (int i = 0; i < 4; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
    expanded = OPR_expand_given_path(o.cavity_mill, &source);
    path = ZQS::CamBuilder::SubopRootContainerFactory::CreateToolPath(o.cavity_mill);
    path->SetCurrentPath(expanded);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      Subop* move = SubopFactory::CreateMove(names[i], 100.0 * (i + 1));
      // B and C both get the second event of the expanded path as first and last event; A has
      // none.
      if (i > 0) move->last_event = move->first_event = PATH_ENTITY_ask_next_event(expanded, PATH_ENTITY_ask_first_event(expanded));
      path->AppendSubop(move);
      // The tool path owns the move. This list merely remembers it for the tests.
      moves.push_back(move);
    }
    editor = ToolPathEditorFactory::Create(path, nullptr);
    own_manager = ZQTL_create_tree_manager(nullptr);
    own_list = ZQTL_create_tree_list(own_manager);
    editor->CreateColumns(own_list);
    editor_node = SubopTreeItemFactory::Create(editor);
    top = TL_insert_item(own_list, TL_ITEM_ROOT, TL_ITEM_LAST, "", editor_node);
    TL_expand_item(own_list, top, TL_EXPAND);
  }
  // Runs before the base destructor, so the operation is still there when its expanded path is
  // deleted.
  ~ToolPathEditorTree() override {
    ZQTL_delete_tree_manager(own_manager);
    OM_delete_object(editor_node);
    OM_delete_object(editor);
    OM_delete_object(path);
    OPR_delete_path_and_link(expanded);
  }
  // The counterpart of move_row for this fixture's own list, counted from 1 and null past the end.
  // move_row itself still reads the base fixture's tree.
  TL_item_s* own_row(int n) const {
    TL_item_s* row = TL_ask_first_child(own_list, top);
    while (row && --n > 0) row = TL_ask_next_sibling(own_list, row);
    return row;
  }

  CAM_tool_path source;
  ZQS::PATH_entity* expanded = nullptr;
  ZQS::CamBuilder::ToolPath* path = nullptr;
  std::vector<Subop*> moves;
  ToolPathEditor* editor = nullptr;
  ZQTL_tree_manager_s* own_manager = nullptr;
  TL_tree_list* own_list = nullptr;
  SubopTreeItem* editor_node = nullptr;
  TL_item_s* top = nullptr;
};

TEST_F(ToolPathEditorTree, NewMovesGoAfterTheCurrentPositionOrToTheEnd) {
  // The position names both the sub-operation and its row, so the new move can be placed in the
  // container and in the tree.
  path->SetCurrentPosition(moves[1], own_row(2));
  host::cam::move_dialog_fields() = {"At B", 1, 50.0, {}};
  SeenMoveDialog seen;
  ui.builder(true, remember_dialog(seen));
  EXPECT_EQ(editor_node->CreateSubop(own_list, top, nullptr), UIFW_ANSWER_OK);
  // The command was given on the root's row, yet the move lands behind B: the current position
  // decides, not the row.
  EXPECT_EQ(child_texts(own_list, top), (std::vector<std::string>{"A", "B", "At B", "C"}));
  EXPECT_EQ(names_of(*path), (std::vector<std::string>{"A", "B", "At B", "C"}));
  // Row 3 is the new move, which takes the selection.
  EXPECT_EQ(TL_ask_first_selected_item(own_list), own_row(3));
  EXPECT_EQ(seen.title, "Create Move Subop");
  EXPECT_TRUE(seen.undo);
  EXPECT_TRUE(seen.bracketed);
  // Without a current position: at the end.
  path->ClearCurrentPosition();
  // Same command, but with no position set the move goes behind C, the last entry.
  host::cam::move_dialog_fields() = {"At end", 1, 50.0, {}};
  ui.builder(true);
  EXPECT_EQ(editor_node->CreateSubop(own_list, top, nullptr), UIFW_ANSWER_OK);
  EXPECT_EQ(child_texts(own_list, top), (std::vector<std::string>{"A", "B", "At B", "C", "At end"}));
  // Without events either there is no place to insert at.
  path->SetCurrentPath(nullptr);
  // Remembered so that the check below can show that the command gave up before opening a dialog,
  // not after one.
  const std::size_t dialogs = ui.builders().size();
  EXPECT_EQ(editor_node->CreateSubop(own_list, top, nullptr), 0);
  EXPECT_EQ(ui.builders().size(), dialogs);
  EXPECT_EQ(TL_ask_child_count(own_list, top), 5);
  host::cam::move_dialog_fields() = {};
}

TEST_F(ToolPathEditorTree, AMassEditGivesEveryEntryTheFeedAndRefreshesTheirCells) {
  // A and C are chosen and B between them is not, so a refresh of the wrong rows would show.
  ZQS::Cam::SubopList chosen;
  chosen.PushBack(moves[0]);
  chosen.PushBack(moves[2]);
  // Name and number have no part in a mass edit; the feed of 222 is what the chosen moves receive.
  host::cam::move_dialog_fields() = {"", 1, 222.0, {}};
  ui.builder(true);
  EXPECT_TRUE(editor->EditSubops(own_list, &chosen));
  EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::MassEditMoves");
  EXPECT_STREQ(TL_ask_cell_text(own_list, own_row(1), 1), "222 mmpm");
  // B keeps the 200 it was created with.
  EXPECT_STREQ(TL_ask_cell_text(own_list, own_row(2), 1), "200 mmpm") << "not chosen";
  EXPECT_STREQ(TL_ask_cell_text(own_list, own_row(3), 1), "222 mmpm");
  EXPECT_EQ(path->EditsEnded(), 1);
  host::cam::move_dialog_fields() = {"", 1, 333.0, {}};
  ui.builder(false);
  // True again although the dialog was cancelled: the answer tells that the edit was run, not that
  // something changed. The empty list below gives false.
  EXPECT_TRUE(editor->EditSubops(own_list, &chosen));
  // The feed is optional and is read without a check, which holds because the first edit gave this
  // move one.
  EXPECT_EQ(*moves[0]->feed, 222.0) << "a cancelled mass edit changes nothing";
  ZQS::Cam::SubopList none;
  EXPECT_FALSE(editor->EditSubops(own_list, &none));
  host::cam::move_dialog_fields() = {};
}

TEST_F(SubopTree, TeachModeShowsAndSwallowsErrorsOfItsTwoModulesAndPassesOthers) {
  TeachmodeSubopTreeRoot* teach = TeachmodeSubopTreeRootFactory::Create(container, nullptr);
  // Gives the first code a text of its own, so the message can be compared with known words at the
  // end and not just with what ERROR_decode returns.
  ERROR_set_code_text(1575003, "The teach position cannot be reached");
  // 1576642 is swallowed but 1576500 is not, so the decision is finer than the leading digits, and
  // 1574999 lies just below the first swallowed code.
  const struct {
    int code;
    bool swallowed;
  } cases[] = {{1575003, true}, {1576642, true}, {1576500, false}, {1574999, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Messages pile up over the rounds, so each round compares against the number before it.
    const std::size_t shown = ui.messages().size();
    container->FailNextTreeUpdate(c.code);
    if (c.swallowed) {
      EXPECT_NO_THROW(teach->OnTreeUpdate());
      // Fatal, because back() on an empty list would be invalid.
      ASSERT_EQ(ui.messages().size(), shown + 1);
      EXPECT_EQ(ui.messages().back().lines.at(0), ERROR_decode(c.code));
    } else {
      // The exception is caught by hand so that its code can be compared: it must come through
      // unchanged.
      try {
        teach->OnTreeUpdate();
        ADD_FAILURE() << "passed on";
      } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), c.code);
      }
      // An error that is passed on must not be shown as well, or the user could see it twice.
      EXPECT_EQ(ui.messages().size(), shown);
    }
  }
  EXPECT_EQ(ui.messages().front().lines.at(0), "The teach position cannot be reached");
  teach->OnTreeUpdate();
  // The four failed updates were not counted, so this is the first one that reached the
  // container's count.
  EXPECT_EQ(container->TreeUpdates(), 1) << "a tree usable after its errors";
  OM_delete_object(teach);
}

}  // namespace
}  // namespace subop_tree_test
