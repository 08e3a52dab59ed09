// The current sub-operations of a sub-operation tree: what each option of
// group, leaf and root items collects from the selected rows, in order.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/cam/subop_editor.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/uicomp_controls.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/ui_subop_tree_current.hpp"
#include "host/uifw.hpp"

namespace subop_current_test {
namespace {

using namespace ZQS::CamUI;
using ZQS::Cam::ISubop;
using ZQS::Cam::SubopFactory;
using ZQS::Cam::SubopGroup;
using ZQS::Cam::SubopList;
using Names = std::vector<std::string>;

// The cast is unchecked, so the caller must pair T with the class id that creates it.
template <class T>
T* make_control(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

Names names_in(const SubopList& list) {
  Names out;
  for (int i = 0; i < list.Size(); ++i) {
    // A null entry keeps its place in the result as a visible name, so a comparison shows where it
    // stood instead of crashing on it.
    if (!list[i]) {
      out.emplace_back("(none)");
      continue;
    }
    char name[ISubop::kTextSize];
    list[i]->AskName(name);
    out.emplace_back(name);
  }
  return out;
}

// A generic-motion tree over CAVITY_MILL with five moves m1..m5 and, under
// the root, a folder F holding a move x and a folder G of the moves g1, g2.
class CurrentSubops : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  // Builds from the inside out: the container, the root over it, the controls, the application,
  // then the list window. The rows come last, because they need the list to be shown and the tree
  // created.
  CurrentSubops() {
    container = ZQS::CamBuilder::SubopRootContainerFactory::Create(o.cavity_mill);
    container->SetName("CAVITY_MILL");
    for (int i = 1; i <= 5; ++i) container->AppendSubop(SubopFactory::CreateMove("m" + std::to_string(i), 10.0 * i));
    const CAM_item_id_s kinds[] = {{1, "Linear"}};
    root = GMCSubopTreeRootFactory::Create(container, CAM_create_subop_kinds_list(kinds, 1));
    tree = make_control<ZQS::UICOMP_tree_control>(OM_CLASS_UICOMP_TREE_CONTROL);
    // Taken by reference to the pointer, so that the new button is stored in the array itself.
    for (auto*& b : buttons) b = make_control<ZQS::UICOMP_button>(OM_CLASS_UICOMP_BUTTON);
    app = SubopTreeAppFactory::Create(root, tree, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4],
                                      buttons[5]);
    manager = ZQTL_create_tree_manager(app);
    list = ZQTL_create_tree_list(manager);
    ZQTL_show_tree_list(manager, list);
    ZQTL_show_window(manager);
    app->CreateTree(list);
    root_node = SubopTreeItemFactory::Create(root);
    TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, "", root_node);
    // Done before the folder is inserted, so that TL_ITEM_LAST places F behind m5. The expected
    // order m1 to m5, F depends on it.
    TL_expand_item(list, first(), TL_EXPAND);
    // The folder row sits under the root (the generic-motion root lists flat).
    f = SubopFactory::CreateGroup("F");
    SubopGroup* g = SubopFactory::CreateGroup("G");
    g->AppendSubop(SubopFactory::CreateMove("g1", 1));
    g->AppendSubop(SubopFactory::CreateMove("g2", 1));
    // The move x goes in before G, which makes G the second child; row_in(folder, 2) relies on
    // that.
    f->AppendSubop(SubopFactory::CreateMove("x", 1));
    f->AppendSubop(g);
    // Only a row for F is added here. F is not appended to the container, so the fixture keeps it
    // and destroys it itself.
    folder = TL_insert_item(list, first(), TL_ITEM_LAST, "", SubopTreeItemFactory::Create(SubopContainerFactory::Create(f)));
    TL_expand_item(list, folder, TL_EXPAND);
    // The folder must be expanded first, as G's row is looked up among its children. Expanding G
    // in turn gives access to the rows of g1 and g2.
    TL_expand_item(list, row_in(folder, 2), TL_EXPAND);
  }
  // The application and the items go before the controls and the container they were built on. F
  // needs its own Destroy, since the container does not hold it.
  ~CurrentSubops() override {
    OM_delete_object(app);
    OM_delete_object(root_node);
    OM_delete_object(root);
    for (auto* b : buttons) OM_delete_object(b);
    OM_delete_object(tree);
    f->Destroy();
    OM_delete_object(container);
  }
  // The first item is the root's row, and the moves and the folder are its children.
  TL_item_s* first() const { return TL_ask_first_item(list); }
  // The n-th child of a row, from 1.
  TL_item_s* row_in(TL_item_s* parent, int n) const {
    // Takes n - 1 steps along the siblings: for n = 3 it passes two rows and stops on the third.
    // The result is null when the parent has fewer than n children.
    TL_item_s* row = TL_ask_first_child(list, parent);
    while (row && --n > 0) row = TL_ask_next_sibling(list, row);
    return row;
  }
  TL_item_s* move(int n) const { return row_in(first(), n); }
  // The first row replaces the old selection and the rest are added in the order given, which is
  // the order the results are checked in. An empty list would leave the old selection standing.
  void select(std::initializer_list<TL_item_s*> rows) {
    bool only = true;
    for (TL_item_s* r : rows) {
      TL_select_item(list, r, only ? TL_SELECT_ONLY : TL_SELECT_ADD);
      only = false;
    }
  }
  struct Outcome {
    bool answer;
    Names names;
  };
  // Takes plain integers so that a test can also pass values outside the enumerations, such as 9
  // or -1. Each call collects into a new list, so nothing carries over between rows.
  Outcome collect(int group, int leaf, int root_option) {
    SubopList out;
    const bool answer = SUBOP_TREE_get_current_subops(list, static_cast<SUBOP_TREE_group_item_opt_t>(group),
                                                      static_cast<SUBOP_TREE_leaf_item_opt_t>(leaf),
                                                      static_cast<SUBOP_TREE_root_item_opt_t>(root_option), &out);
    return {answer, names_in(out)};
  }

  ZQS::CamBuilder::SubopRootContainer* container = nullptr;
  GMCSubopTreeRoot* root = nullptr;
  ZQS::UICOMP_tree_control* tree = nullptr;
  std::array<ZQS::UICOMP_button*, 6> buttons{};
  SubopTreeApp* app = nullptr;
  ZQTL_tree_manager_s* manager = nullptr;
  TL_tree_list* list = nullptr;
  SubopTreeItem* root_node = nullptr;
  // Owned by the fixture, together with the job of destroying it.
  SubopGroup* f = nullptr;
  TL_item_s* folder = nullptr;
};

TEST_F(CurrentSubops, LeafOptionsOnOneSelectedMove) {
  // Confirms that the third child really is m3 before the expected names are built on it.
  ASSERT_EQ(TL_ask_cell_text(list, move(3), 0), std::string("m3"));
  select({move(3)});
  struct Row {
    int leaf;
    bool answer;
    Names names;
  };
  // An option outside the known values, here 9, answers like NONE: false, with nothing collected.
  const Row rows[] = {
      {SUBOP_TREE_LEAF_ITEM_SELF, true, {"m3"}},
      // Itself, those after it, then those before it nearest first (the
      // folder F is a sibling too: its own sub-operation).
      {SUBOP_TREE_LEAF_ITEM_SIBLINGS, true, {"m3", "m4", "m5", "F", "m2", "m1"}},
      {SUBOP_TREE_LEAF_ITEM_NONE, false, {}},
      {9, false, {}},
  };
  for (const Row& r : rows) {
    // Only the leaf option varies; the selected row is a move, so the group and root options stay
    // fixed.
    const Outcome got = collect(SUBOP_TREE_GROUP_ITEM_SELF, r.leaf, SUBOP_TREE_ROOT_ITEM_NONE);
    EXPECT_EQ(got.answer, r.answer) << r.leaf;
    EXPECT_EQ(got.names, r.names) << r.leaf;
  }
}

TEST_F(CurrentSubops, GroupOptionsOnASelectedFolder) {
  select({folder});
  struct Row {
    int group;
    bool answer;
    Names names;
  };
  // F holds x and G. CHILDREN goes one level down and returns G itself as a group, while
  // ALL_LEAVES replaces G by its moves g1 and g2.
  const Row rows[] = {
      {SUBOP_TREE_GROUP_ITEM_SELF, true, {"F"}},
      {SUBOP_TREE_GROUP_ITEM_CHILDREN, true, {"x", "G"}},
      {SUBOP_TREE_GROUP_ITEM_ALL_LEAVES, true, {"x", "g1", "g2"}},  // depth first, in tree order
      {-1, false, {}},
  };
  for (const Row& r : rows) {
    const Outcome got = collect(r.group, SUBOP_TREE_LEAF_ITEM_SELF, SUBOP_TREE_ROOT_ITEM_NONE);
    EXPECT_EQ(got.answer, r.answer) << r.group;
    EXPECT_EQ(got.names, r.names) << r.group;
  }
}

TEST_F(CurrentSubops, RootOptions) {
  select({first()});
  // The root may have no sub-operation of its own, so the row for the SELF option is chosen below
  // to match.
  ISubop* own = root->GetSubop();
  struct Row {
    int root_option;
    int group;
    bool answer;
    Names names;
  };
  // The first two rows show that a known root option overrules the group option: NONE collects
  // nothing despite CHILDREN, and FIRST_CHILD gives m1 despite SELF.
  std::vector<Row> rows = {
      {SUBOP_TREE_ROOT_ITEM_NONE, SUBOP_TREE_GROUP_ITEM_CHILDREN, false, {}},
      {SUBOP_TREE_ROOT_ITEM_FIRST_CHILD, SUBOP_TREE_GROUP_ITEM_SELF, true, {"m1"}},
      // Outside 0 to 2: the root is an ordinary group item.
      {3, SUBOP_TREE_GROUP_ITEM_CHILDREN, true, {"m1", "m2", "m3", "m4", "m5", "F"}},
  };
  if (own) {
    char name[ISubop::kTextSize];
    own->AskName(name);
    rows.push_back({SUBOP_TREE_ROOT_ITEM_SELF, SUBOP_TREE_GROUP_ITEM_CHILDREN, true, {name}});
  } else {
    // With nothing to collect, the answer is false, just as for NONE.
    rows.push_back({SUBOP_TREE_ROOT_ITEM_SELF, SUBOP_TREE_GROUP_ITEM_CHILDREN, false, {}});
  }
  for (const Row& r : rows) {
    const Outcome got = collect(r.group, SUBOP_TREE_LEAF_ITEM_SELF, r.root_option);
    EXPECT_EQ(got.answer, r.answer) << r.root_option;
    EXPECT_EQ(got.names, r.names) << r.root_option;
  }
}

TEST_F(CurrentSubops, ASubopReachedTwiceIsListedTwiceInSelectionOrder) {
  // G is the folder's second row and g1 is G's first.
  TL_item_s* g1 = row_in(row_in(folder, 2), 1);
  ASSERT_EQ(TL_ask_cell_text(list, g1, 0), std::string("g1"));
  // The move m2 stands above the folder in the tree but is selected last, so its place at the end
  // shows that selection order counts, not tree order.
  select({g1, folder, move(2)});
  const Outcome got = collect(SUBOP_TREE_GROUP_ITEM_ALL_LEAVES, SUBOP_TREE_LEAF_ITEM_SELF, SUBOP_TREE_ROOT_ITEM_NONE);
  EXPECT_TRUE(got.answer);
  // One name from g1's own row, three from the folder's leaves and one from m2: five in all, with
  // g1 in there twice.
  EXPECT_EQ(got.names, (Names{"g1", "x", "g1", "g2", "m2"}));
}

TEST_F(CurrentSubops, NoListOrNoSelectionAnswersFalseAndLeavesTheListAlone) {
  SubopList out;
  // Any real sub-operation will do as a marker; F steps in when the root has none.
  ISubop* kept = root->GetSubop() ? root->GetSubop() : f;
  out.PushBack(kept);
  TL_select_item(list, move(1), TL_SELECT_ONLY);
  // The select helper cannot produce an empty selection, so a row is selected alone and then taken
  // out again.
  TL_select_item(list, move(1), TL_SELECT_REMOVE);
  ASSERT_EQ(TL_ask_selected_count(list), 0);
  EXPECT_FALSE(SUBOP_TREE_get_current_subops(list, SUBOP_TREE_GROUP_ITEM_SELF, SUBOP_TREE_LEAF_ITEM_SELF,
                                             SUBOP_TREE_ROOT_ITEM_SELF, &out));
  EXPECT_FALSE(SUBOP_TREE_get_current_subops(nullptr, SUBOP_TREE_GROUP_ITEM_SELF, SUBOP_TREE_LEAF_ITEM_SELF,
                                             SUBOP_TREE_ROOT_ITEM_SELF, &out));
  // From here a row is selected, so the missing output list is the only reason left for the false
  // answer.
  select({move(1)});
  EXPECT_FALSE(SUBOP_TREE_get_current_subops(list, SUBOP_TREE_GROUP_ITEM_SELF, SUBOP_TREE_LEAF_ITEM_SELF,
                                             SUBOP_TREE_ROOT_ITEM_SELF, nullptr));
  // Both failed calls that were given this list must have left it with just the marker.
  ASSERT_EQ(out.Size(), 1);
  EXPECT_EQ(out[0], kept);
  // A list that holds entries already keeps them and gets the new ones after.
  EXPECT_TRUE(SUBOP_TREE_get_current_subops(list, SUBOP_TREE_GROUP_ITEM_SELF, SUBOP_TREE_LEAF_ITEM_SELF,
                                            SUBOP_TREE_ROOT_ITEM_NONE, &out));
  // The marker plus m1: the results are appended, so a caller who wants only the new ones has to
  // start with an empty list.
  ASSERT_EQ(out.Size(), 2);
  EXPECT_EQ(out[0], kept);
  EXPECT_EQ(names_in(out)[1], "m1");
}

}  // namespace
}  // namespace subop_current_test
