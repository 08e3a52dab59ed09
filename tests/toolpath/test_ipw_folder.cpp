// The part navigator's folder of in-process workpieces, through the host's
// navigator: its root node, the IPWs under it, the operations (or their
// machining-operation records) under an IPW, the feature-set members under
// a record, the application change that removes and restores the folder,
// names, icons and menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/part.hpp"
#include "host/partnav.hpp"
#include "host/pool.hpp"
#include "host/toolkit/tree_app.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_IpwNode.hpp"

namespace ipw_folder_test {
namespace {

using namespace ZQS::CamUI;
using ZQS::PARTNAV_nav;
using ZQS::PARTNAV_node;

// Copies the label into a std::string before releasing it, because the char buffer belongs to the
// caller and has to go back through SM_free. A null label turns into "(none)", so a table of
// expected names can also state that a node has no name.
std::string NameOf(PARTNAV_node* node) {
  char* name = node->ask_name_label();
  std::string text = name ? name : "(none)";
  SM_free(name);
  return text;
}

// Keeps the order of the nodes, so comparing the result checks the order of the children as well
// as their names.
std::vector<std::string> NamesOf(const std::vector<PARTNAV_node*>& nodes) {
  std::vector<std::string> names;
  for (PARTNAV_node* node : nodes) names.push_back(NameOf(node));
  return names;
}

// Compares nodes by the object they stand for: two nodes made at different times for one record
// give the same tag, whereas their pointers differ.
std::vector<std::uint32_t> TagsOf(const std::vector<PARTNAV_node*>& nodes) {
  std::vector<std::uint32_t> tags;
  for (PARTNAV_node* node : nodes) tags.push_back(node->ask_object_tag());
  return tags;
}

// The menu is an array closed by an entry of type TL_MENU_END, and it must not be null since the
// first entry is read at once. A missing id returns 0, the same value as an entry without flags,
// so the recorded failure is what tells the two apart.
unsigned FlagsOf(const TL_menu_entry_s* menu, int id) {
  for (const TL_menu_entry_s* entry = menu; entry->type != TL_MENU_END; ++entry)
    if (entry->id == id) return entry->flags;
  ADD_FAILURE() << "no entry " << id;
  return 0;
}

// Holds one sample setup with its IPW, the rules under test and at most one kept navigator.
// Members are set up in dependency order and the destructor takes them down in reverse: navigator,
// rules, then the current setup.
class IpwFolder : public host::testing::HostTest {
 protected:
  IpwFolder() {
    // The work part has to be set first: PART_ask_work_part below reads it to find the part that
    // the navigators are made for.
    host::geom::set_work_part("/parts/block.prt");
    objects = host::testing::build_sample_setup(setup);
    // The setup is filled before it becomes the current one, and the sample IPW is added
    // afterwards from the objects that were built into it.
    SETUP_set_current_setup(&setup);
    sample = host::testing::add_sample_ipw(objects);
    part = PART_ask_part_object(PART_ask_work_part());
    rules = IpwRulesFactory::object();
  }
  ~IpwFolder() override {
    // The navigator was given the rules as a plain pointer, so it goes first. The rules are
    // deleted by hand, and the current setup is cleared while the member it points to still
    // exists; members are destroyed after this body.
    navigator.reset();
    OM_delete_object(rules);
    SETUP_set_current_setup(nullptr);
  }
  // A navigator of the work part with the rules, in manufacturing, and a
  // tree list when asked.
  PARTNAV_nav& Navigator(bool with_list = true) {
    if (with_list) {
      manager = ZQTL_create_tree_manager(nullptr);
      list = ZQTL_create_tree_list(manager);
    }
    // On a second call the new navigator is constructed before the assignment destroys the old
    // one, so both exist for a moment. Without a list, null is passed explicitly because the
    // member may still hold the list of an earlier call.
    navigator = std::make_unique<PARTNAV_nav>(part->GetTag(), with_list ? list : nullptr);
    // Registration comes before the change of application, since entering manufacturing is what
    // makes the folder and the rules must be known by then.
    navigator->register_rules(rules);
    navigator->change_application(APP_MANUFACTURING);
    return *navigator;
  }
  // Looks the folder up afresh on each call. It gives null once the folder has been removed, so a
  // pointer kept across a change of application should not be used in its place.
  PARTNAV_node* Folder() { return rules->ask_root_node(navigator.get(), nullptr); }

  SETUP setup;
  host::testing::SampleObjects objects;
  host::testing::SampleIpw sample;
  ZQS::PART_part* part = nullptr;
  IpwRules* rules = nullptr;
  ZQTL_tree_manager_s* manager = nullptr;
  TL_tree_list* list = nullptr;
  std::unique_ptr<PARTNAV_nav> navigator;
};

TEST_F(IpwFolder, ManufacturingBringsTheFolderWithItsRootObject) {
  PARTNAV_nav& nav = Navigator();
  ASSERT_EQ(nav.root_nodes().size(), 1u);
  PARTNAV_node* folder = nav.root_nodes()[0];
  EXPECT_TRUE(OM_is_object_of_class(folder, IpwRootNodeClassId));
  EXPECT_EQ(Folder(), folder);
  // The folder is a pair: a root object kept by the rules, and a node in the navigator that refers
  // to it by tag. Name and icon are checked on both.
  ZQS::PN_root_object* root = rules->GetRootObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(folder->ask_object_tag(), root->GetTag());
  EXPECT_EQ(root->name, "In-Process Workpieces");
  EXPECT_EQ(root->icon, "folder");
  EXPECT_EQ(root->value, 8);
  EXPECT_EQ(NameOf(folder), "In-Process Workpieces");
  EXPECT_EQ(folder->ask_icon(), "folder");
  EXPECT_EQ(folder->ask_selected_icon(), "folder");
  ASSERT_NE(folder->ask_tree_item(), nullptr);
  EXPECT_EQ(std::string(TL_ask_item_icon(list, folder->ask_tree_item(), false)), "folder");
  EXPECT_TRUE(folder->CanExpandNodeForSearch());
  // The parent of any object is the folder's root object.
  int count = -1;
  ZQS::OM::Object** parents = nullptr;
  // The count starts at -1 so that a call which writes nothing would be noticed. The array is
  // released by the caller; the root object inside it is not.
  rules->ask_parent_objects(&nav, objects.workpiece, &count, &parents);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(parents[0], root);
  SM_free(parents);
  // Count and pointer still hold the values of the previous call, so the checks show that a null
  // object resets both outputs.
  rules->ask_parent_objects(&nav, nullptr, &count, &parents);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(parents, nullptr);
}

// Calls the rules directly with a set, without a navigator. The second call must find the root
// object already in the set: the size stays 1 and the rules keep the same object.
TEST_F(IpwFolder, CreateRootNodesTwiceWithTheSameSetMakesOneFolder) {
  ZQS::OM::Set set;
  rules->create_root_nodes(part->GetTag(), 0, &set);
  ASSERT_EQ(set.Members().size(), 1u);
  ZQS::PN_root_object* first_root = rules->GetRootObject();
  rules->create_root_nodes(part->GetTag(), 0, &set);
  EXPECT_EQ(set.Members().size(), 1u);
  EXPECT_EQ(rules->GetRootObject(), first_root);
  // No navigator took these objects, so the test deletes what the calls put into the set.
  for (ZQS::OM::Object* member : set.Members()) OM_delete_object(member);
  // No object, or one the rules do not take: no folder.
  EXPECT_EQ(rules->create_root_node(nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(rules->create_root_node(objects.mill_d12, 0, nullptr), nullptr);
  ZQS::OM::Set other;
  // The tag is that of a tool, which the rules refuse, so the set stays empty.
  rules->create_root_nodes(objects.mill_d12->GetTag(), 0, &other);
  EXPECT_TRUE(other.Members().empty());
  rules->create_root_nodes(part->GetTag(), 0, nullptr);  // no set: nothing
}

TEST_F(IpwFolder, LeavingManufacturingRemovesTheFolderAndReturningRestoresIt) {
  // Both rounds share one fixture, and the second call of Navigator replaces the first navigator.
  // The rules therefore also have to work for a navigator that follows another.
  for (bool with_list : {true, false}) {
    SCOPED_TRACE(with_list ? "in a tree list" : "without a list");
    PARTNAV_nav& nav = Navigator(with_list);
    ASSERT_EQ(nav.root_nodes().size(), 1u);
    // Counted while the folder is present and collapsed, so it takes up one row: leaving
    // manufacturing gives rows - 1, and returning gives rows again. Without a list the count is
    // not compared.
    const int rows = with_list ? TL_ask_item_count(list) : 0;
    nav.change_application(APP_MODELING);
    EXPECT_TRUE(nav.root_nodes().empty());
    EXPECT_EQ(Folder(), nullptr);
    if (with_list) { EXPECT_EQ(TL_ask_item_count(list), rows - 1); }
    nav.change_application(APP_MODELING);  // not manufacturing, no folder: nothing
    EXPECT_TRUE(nav.root_nodes().empty());
    nav.change_application(APP_MANUFACTURING);
    ASSERT_EQ(nav.root_nodes().size(), 1u);
    EXPECT_TRUE(OM_is_object_of_class(nav.root_nodes()[0], IpwRootNodeClassId));
    nav.change_application(APP_MANUFACTURING);  // the folder is there: nothing more
    EXPECT_EQ(nav.root_nodes().size(), 1u);
    if (with_list) { EXPECT_EQ(TL_ask_item_count(list), rows); }
  }
}

TEST_F(IpwFolder, TheFolderListsTheIpwsOfMillingGroupsOnly) {
  // A second milling group without an IPW, and one with an IPW below a
  // geometry group that is no milling group (visited depth first).
  PARAM* second = setup.create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE_2", objects.mcs_mill);
  // The nested group hangs under WORKPIECE_2, which has no IPW of its own, so its IPW is found
  // later only if the search goes on below a group that has none.
  PARAM* nested = setup.create_group(CAM_CLASS_MILL_GEOM, "WORKPIECE_NESTED", second);
  PARAM* plain = setup.create_group(CAM_CLASS_NCGEOM, "PLAIN", objects.mcs_mill);
  const std::uint32_t plain_ipw = host::cam::create_feature_record();
  host::cam::set_ipw_feature(plain, plain_ipw);  // refused: no milling group
  PARTNAV_nav& nav = Navigator();
  PARTNAV_node* folder = Folder();
  ASSERT_NE(folder, nullptr);
  // At this point WORKPIECE_2 and the nested group have no IPW and the plain group was refused
  // one, which leaves the sample's IPW as the single child.
  EXPECT_EQ(TagsOf(nav.expand(folder)), std::vector<std::uint32_t>{sample.ipw});
  EXPECT_TRUE(OM_is_object_of_class(nav.children(folder)[0], IpwNodeClassId));
  EXPECT_EQ(NamesOf(nav.children(folder)), std::vector<std::string>{"WORKPIECE"});
  EXPECT_EQ(nav.children(folder)[0]->ask_icon(), "ipw");
  EXPECT_TRUE(rules->HasChildren(folder->ask_object(), folder, 0));

  // A nested group's IPW comes after its parent group's (depth first).
  navigator.reset();
  // The link is made in both directions: the parameters of the record name the group, and the
  // group is given the record. The parameters must be in place before the navigator below asks for
  // names.
  const std::uint32_t nested_ipw = host::cam::create_feature_record();
  auto parms = std::make_unique<ZQS::Cam::InProcessWorkpieceParms>();
  parms->geometry_group = nested;
  host::cam::set_record_parms(nested_ipw, std::move(parms));
  host::cam::set_ipw_feature(nested, nested_ipw);
  PARTNAV_nav& again = Navigator();
  EXPECT_EQ(TagsOf(again.expand(Folder())), (std::vector<std::uint32_t>{sample.ipw, nested_ipw}));
  EXPECT_EQ(NamesOf(again.children(Folder())), (std::vector<std::string>{"WORKPIECE", "WORKPIECE_NESTED"}));
  // Nothing under the nested IPW: its group has no operations.
  EXPECT_TRUE(again.expand(again.children(Folder())[1]).empty());
}

// Each operation is replaced by the machining-operation records that refer to it, or stands for
// itself when no record does. With the sample this makes 1 + 1 + 2 = 4 nodes from three
// operations.
TEST_F(IpwFolder, AnIpwListsItsOperationsOrTheirMachiningOperationRecords) {
  PARTNAV_nav& nav = Navigator();
  PARTNAV_node* ipw = nav.expand(Folder()).at(0);
  const std::vector<PARTNAV_node*>& under = nav.expand(ipw);
  // CAVITY_MILL itself (no record refers to it), FLOOR_FINISH's record, and
  // DRILLING's two records, in the order of the operations.
  EXPECT_EQ(TagsOf(under),
            (std::vector<std::uint32_t>{objects.cavity_mill->GetTag(), sample.floor_finish_record,
                                        sample.drilling_records[0], sample.drilling_records[1]}));
  // DRILLING appears twice because each of its two records gets a node, and both take the name of
  // the operation.
  EXPECT_EQ(NamesOf(under), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING", "DRILLING"}));
  EXPECT_FALSE(OM_is_object_of_class(under[0], MachiningOperationNodeClassId));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(OM_is_object_of_class(under[i], MachiningOperationNodeClassId));
  EXPECT_EQ(under[1]->ask_icon(), "mill_floor");
  EXPECT_EQ(under[1]->ask_selected_icon(), "mill_floor");
  EXPECT_EQ(under[2]->ask_icon(), "drill");
  // Under a machining-operation record: its feature set's members, in order.
  EXPECT_EQ(TagsOf(nav.expand(under[1])), (std::vector<std::uint32_t>{sample.floor_finish_members[0],
                                                                       sample.floor_finish_members[1]}));
  EXPECT_TRUE(nav.expand(under[2]).empty());
  // A record referring to the operation that is no machining-operation
  // record hides the operation and adds nothing.
  host::om::add_reference(host::cam::create_feature_record(), objects.cavity_mill->GetTag());
  int count = 0;
  ZQS::OM::Object** children = nullptr;
  // Asks the rules directly, since the navigator has already expanded this node. Of the four
  // children before, CAVITY_MILL drops out, leaving one record of FLOOR_FINISH and two of
  // DRILLING: 3.
  rules->AskChildEntities(ipw->ask_object(), ipw, 0, &count, &children);
  EXPECT_EQ(count, 3);
  SM_free(children);
  // Anything else has no children.
  rules->AskChildEntities(objects.workpiece, nullptr, 0, &count, &children);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(children, nullptr);
  EXPECT_FALSE(rules->HasChildren(objects.workpiece, nullptr, 0));
}

TEST_F(IpwFolder, RulesAcceptPartsMillingGroupsOperationsAndTheirRecords) {
  PARTNAV_nav& nav = Navigator();
  const std::uint32_t plain_record = host::cam::create_feature_record();
  struct Case {
    const char* what;
    ZQS::OM::Object* object;
    PARTNAV_node* node;
    bool accepted;
  };
  // The node matters as well as the object: the tool mill_d12 is refused without a node and
  // accepted when the folder is given as its node.
  const Case cases[] = {
      {"part", part, nullptr, true},
      {"milling group", objects.workpiece, nullptr, true},
      {"operation", objects.cavity_mill, nullptr, true},
      {"old-style operation", objects.drilling, nullptr, true},
      {"IPW record", OM_ask_object_of_tag(sample.ipw), nullptr, true},
      {"machining-operation record", OM_ask_object_of_tag(sample.floor_finish_record), nullptr, true},
      {"record without parameters", OM_ask_object_of_tag(plain_record), nullptr, false},
      {"tool", objects.mill_d12, nullptr, false},
      {"method", objects.mill_rough, nullptr, false},
      {"program", objects.program, nullptr, false},
      {"nothing", nullptr, nullptr, false},
      {"any object under the folder", objects.mill_d12, Folder(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(rules->can_apply_rule(c.object, c.node), c.accepted) << c.what;
  EXPECT_TRUE(rules->is_supported_mode(PARTNAV_MODE_MODEL));
  EXPECT_TRUE(rules->is_supported_mode(PARTNAV_MODE_TIMESTAMP));
  EXPECT_FALSE(rules->HasPackableChildren(rules, part, Folder(), 0));
  // Object nodes only for the two kinds of records.
  EXPECT_EQ(rules->create_object_node(objects.cavity_mill, 0), nullptr);
  EXPECT_EQ(rules->create_object_node(OM_ask_object_of_tag(plain_record), 0), nullptr);
  EXPECT_EQ(rules->create_object_node(nullptr, 0), nullptr);
  // The three object calls reach the base.
  rules->on_objects_created(&nav, 2, nullptr);
  rules->on_objects_deleted(&nav, 3, nullptr);
  rules->on_objects_updated(&nav, 1, nullptr);
  // The log holds the count of each call in order, with deletions negative: 2 created, 3 deleted
  // and 1 updated give 2, -3, 1.
  EXPECT_EQ(rules->object_calls(), (std::vector<int>{2, -3, 1}));
}

TEST_F(IpwFolder, NamesOfNodesWhoseObjectIsOfAnotherKindAreNone) {
  const std::uint32_t plain_record = host::cam::create_feature_record();
  struct Case {
    const char* what;
    PARTNAV_node* node;
    std::string name;
  };
  std::vector<PARTNAV_node*> made;
  // These nodes are in no navigator, so they are collected for deletion at the end. The braced
  // table is evaluated from top to bottom, so made has the order of the rows: made[2] is the
  // operation node of an IPW, and the last is the in-process feature.
  auto keep = [&](PARTNAV_node* node) {
    made.push_back(node);
    return node;
  };
  const Case cases[] = {
      {"IPW node of a plain record", keep(IpwNodeFactory::object(plain_record)), "(none)"},
      {"IPW node of a machining record", keep(IpwNodeFactory::object(sample.floor_finish_record)), "(none)"},
      {"operation node of an IPW", keep(MachiningOperationNodeFactory::object(sample.ipw)), "(none)"},
      {"operation node", keep(MachiningOperationNodeFactory::object(sample.drilling_records[1])), "DRILLING"},
      {"in-process feature", keep(InProcessFeatureNodeFactory::object(plain_record)), "In-Process Feature"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.node), c.name) << c.what;
  // The node was made outside a navigator, so the test asks for the icon to be worked out before
  // reading it.
  made.back()->update_icon();
  EXPECT_EQ(made.back()->ask_icon(), "in_process_feature");
  made[2]->update_icon();  // no machining-operation parameters: no icon
  EXPECT_EQ(made[2]->ask_icon(), "");
  for (PARTNAV_node* node : made) OM_delete_object(node);
}

TEST_F(IpwFolder, MenusAndSelection) {
  PARTNAV_nav& nav = Navigator();
  PARTNAV_node* folder = Folder();
  const TL_cell_t cell{folder->ask_tree_item(), 0};
  // Folder with children, collapsed: expand enabled, collapse greyed.
  TL_menu_entry_s* menu = folder->GetContextMenu(list, cell, {});
  EXPECT_EQ(FlagsOf(menu, PARTNAV_MENU_EXPAND) & TL_MENU_INSENSITIVE, 0u);
  EXPECT_NE(FlagsOf(menu, PARTNAV_MENU_COLLAPSE) & TL_MENU_INSENSITIVE, 0u);
  // Expanding swaps the two entries: the same folder, asked again, now has expand greyed and
  // collapse enabled.
  const std::vector<PARTNAV_node*> ipws = nav.expand(folder);
  menu = folder->GetContextMenu(list, cell, {});
  EXPECT_NE(FlagsOf(menu, PARTNAV_MENU_EXPAND) & TL_MENU_INSENSITIVE, 0u);
  EXPECT_EQ(FlagsOf(menu, PARTNAV_MENU_COLLAPSE) & TL_MENU_INSENSITIVE, 0u);

  // Object nodes: the node menu, delete greyed for an object of entity type 15.
  PARTNAV_node* ipw = ipws.at(0);
  EXPECT_EQ(FlagsOf(ipw->GetContextMenu(list, cell, {}), PARTNAV_MENU_DELETE), 0u);
  // A node outside a navigator gets no menu at all, and since no navigator holds it the test
  // deletes it.
  PARTNAV_node* loose = InProcessFeatureNodeFactory::object(host::geom::create_group({}, "GROUP"));
  EXPECT_EQ(loose->GetContextMenu(list, cell, {}), nullptr);  // not in a navigator
  OM_delete_object(loose);
  struct Case {
    const char* what;
    PARTNAV_node* node;
    unsigned delete_flags;
  };
  // Three node classes are given the same kind of object, a group, and all grey delete, while the
  // IPW record does not. The object decides, not the class of the node.
  const Case cases[] = {
      {"IPW node", InProcessFeatureNodeFactory::object(sample.ipw), 0u},
      {"group, in-process feature node", InProcessFeatureNodeFactory::object(host::geom::create_group({}, "G1")),
       TL_MENU_INSENSITIVE},
      {"group, IPW node", IpwNodeFactory::object(host::geom::create_group({}, "G2")), TL_MENU_INSENSITIVE},
      {"group, operation node", MachiningOperationNodeFactory::object(host::geom::create_group({}, "G3")),
       TL_MENU_INSENSITIVE},
  };
  for (const Case& c : cases) {
    // The navigator takes the node over, so it is not deleted here. This must come before the menu
    // is asked for, as a node without a navigator returns null.
    nav.take_node(c.node, ipw);
    TL_menu_entry_s* node_menu = c.node->GetContextMenu(list, cell, {});
    EXPECT_EQ(FlagsOf(node_menu, PARTNAV_MENU_DELETE), c.delete_flags) << c.what;
    EXPECT_EQ(FlagsOf(node_menu, PARTNAV_MENU_PROPERTIES), 0u) << c.what;
  }
  // The IPW node was never expanded in this test, so its children are just the four nodes taken in
  // the loop.
  EXPECT_EQ(nav.children(ipw).size(), 4u);
  // The base node's menu is the node menu as the navigator makes it.
  EXPECT_EQ(FlagsOf(nav.node_menu(), PARTNAV_MENU_DELETE), 0u);

  // Selecting the folder sets its row's selected bit; deselecting leaves it.
  TL_item_s* item = folder->ask_tree_item();
  EXPECT_EQ(TL_ask_item_state(list, item, TL_STATE_SELECTED), 0u);
  // The call with false comes while the bit is still clear, which shows that OnSelected does not
  // set it regardless of the argument.
  folder->OnSelected(list, cell, false);
  EXPECT_EQ(TL_ask_item_state(list, item, TL_STATE_SELECTED), 0u);
  folder->OnSelected(list, cell, true);
  EXPECT_EQ(TL_ask_item_state(list, item, TL_STATE_SELECTED), TL_STATE_SELECTED);
}

TEST_F(IpwFolder, AnEmptyFolderEnablesNeitherMenuEntry) {
  // Giving the group the record 0 detaches the sample's only IPW. It has to happen before the
  // navigator is made, so that the folder is empty from the start.
  host::cam::set_ipw_feature(objects.workpiece, 0);
  PARTNAV_nav& nav = Navigator();
  PARTNAV_node* folder = Folder();
  EXPECT_TRUE(nav.expand(folder).empty());
  TL_menu_entry_s* menu = folder->GetContextMenu(list, {folder->ask_tree_item(), 0}, {});
  // With children exactly one of the two entries is enabled, depending on whether the folder is
  // expanded. Without children both are greyed, even after the call to expand.
  EXPECT_NE(FlagsOf(menu, PARTNAV_MENU_EXPAND) & TL_MENU_INSENSITIVE, 0u);
  EXPECT_NE(FlagsOf(menu, PARTNAV_MENU_COLLAPSE) & TL_MENU_INSENSITIVE, 0u);
}

}  // namespace
}  // namespace ipw_folder_test
