/*
 * Builds the sample setup afresh for each test, changes its trees of programs, methods, geometry
 * and machine tools, and checks what the queries then answer. Most editing tests follow one path:
 * dump the views as text, set an undo mark, change the setup, check it, undo to the mark and
 * compare the dumps. The free functions find their setup through the current one, so tests that
 * switch it have to mind what stays current. Other tests cover the class checks, the collection of
 * operations, the clipboard and the displays kept with tools and operations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

// A view as indented names, each with its position among its parent's members.
std::string dump(const SETUP& setup, int view) {
  std::string out;
  auto walk = [&](auto& self, const PARAM* object, int depth) -> void {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object->name() + "@" +
           std::to_string(setup.position(object, view)) + "\n";
    for (const PARAM* member : setup.members(object)) self(self, member, depth + 1);
  };
  walk(walk, setup.root(view), 0);
  return out;
}

// The "--" line closes each view, so an object that slipped from the end of one view to the start
// of the next would still change the text.
std::string dump_all(const SETUP& setup) {
  std::string out;
  for (int view = 0; view < CAM_VIEW_COUNT; ++view) out += dump(setup, view) + "--\n";
  return out;
}

// Comparing names instead of pointers makes a failed check readable. The entries must not be null.
std::vector<std::string> names(const std::vector<PARAM*>& objects) {
  std::vector<std::string> out;
  for (const PARAM* object : objects) out.push_back(object->name());
  return out;
}

class SetupTest : public host::testing::HostTest {
 protected:
  // The two references below point into this session, so it has to be declared before them.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(SetupTest, EachViewHasItsRootAndItsGroupOfUnusedObjects) {
  struct Row {
    int view;
    const char* root;
    // The class test that the view's root has to pass, kept as a function pointer so that one loop
    // serves the four views.
    bool (*is_class)(const PARAM*);
  };
  const Row rows[] = {{CAM_VIEW_PROGRAM, "NC_PROGRAM", NCTASK_is_program},
                      {CAM_VIEW_METHOD, "METHOD", NCMTHD_is_method},
                      {CAM_VIEW_GEOMETRY, "GEOMETRY", NCGEOM_is_geometry},
                      {CAM_VIEW_MACHINE, "GENERIC_MACHINE", NCMCT_is_machine}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.root);
    // The free function goes through the current setup and the member function through this one.
    // Both must reach the same object, not merely one of the same name.
    PARAM* root = CAM_ask_tree_root(row.view);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, setup.root(row.view));
    EXPECT_EQ(root->name(), row.root);
    EXPECT_TRUE(row.is_class(root));
    EXPECT_TRUE(CAM_is_system_object(root));
    // The unused group is the first member of its root, which is why the sample's own program sits
    // at position 1 and not 0 under the program root.
    PARAM* none = setup.null_group(row.view);
    ASSERT_FALSE(CAM_ask_members(root).empty());
    EXPECT_EQ(CAM_ask_members(root).front(), none);
    EXPECT_EQ(none->name(), "NONE");
    EXPECT_TRUE(CAM_is_null_group(none));
    EXPECT_TRUE(CAM_is_system_object(none));
    EXPECT_EQ(CAM_ask_parent_in_view(none, row.view), root);
  }
  // The clipboard has a root like the other views, but it starts empty and has no group of unused
  // objects.
  EXPECT_EQ(CAM_ask_tree_root(CAM_VIEW_CLIPBOARD), setup.clipboard_root());
  EXPECT_TRUE(CAM_ask_members(setup.clipboard_root()).empty());
  EXPECT_EQ(setup.null_group(CAM_VIEW_CLIPBOARD), nullptr);
  // A view number out of range gives null from the query, whereas the editing calls throw for one.
  for (int bad : {-1, 5, 7}) EXPECT_EQ(CAM_ask_tree_root(bad), nullptr) << bad;
  EXPECT_FALSE(CAM_is_null_group(o.program));
  EXPECT_FALSE(CAM_is_system_object(o.program));
}

TEST_F(SetupTest, TheTreeRootComesFromTheCurrentSetup) {
  SETUP other;
  // Makes an empty second setup current to show that the query follows the current setup, and then
  // none at all, which must give null.
  SETUP_set_current_setup(&other);
  EXPECT_EQ(CAM_ask_tree_root(CAM_VIEW_PROGRAM), other.program_root());
  SETUP_set_current_setup(nullptr);
  EXPECT_EQ(CAM_ask_tree_root(CAM_VIEW_PROGRAM), nullptr);
  // The local setup dies at the end of the test, so it must not be left as the current one. The
  // sample becomes current again.
  SETUP_set_current_setup(&setup);
}

TEST_F(SetupTest, AnOperationHasAParentInEveryView) {
  struct Row {
    PARAM* operation;
    int view;
    PARAM* parent;
  };
  // The null rows matter as much as the others: an operation has no parent in the clipboard until
  // it is cut or copied, and a geometry group has none in the program view.
  const Row rows[] = {
      {o.cavity_mill, CAM_VIEW_PROGRAM, o.program},         {o.cavity_mill, CAM_VIEW_METHOD, o.mill_rough},
      {o.cavity_mill, CAM_VIEW_GEOMETRY, o.workpiece},      {o.cavity_mill, CAM_VIEW_MACHINE, o.mill_d12},
      {o.floor_finish, CAM_VIEW_METHOD, o.mill_finish},     {o.drilling, CAM_VIEW_METHOD, o.drill_method},
      {o.drilling, CAM_VIEW_MACHINE, o.drill_d6},           {o.drilling, CAM_VIEW_CLIPBOARD, nullptr},
      {o.workpiece, CAM_VIEW_GEOMETRY, o.mcs_mill},         {o.workpiece, CAM_VIEW_PROGRAM, nullptr},
      {o.mill_d12, CAM_VIEW_MACHINE, setup.machine_root()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation->name() + " in view " + std::to_string(row.view));
    EXPECT_EQ(CAM_ask_parent_in_view(row.operation, row.view), row.parent);
  }
  // The operation's tool is its parent in the machine tool view.
  EXPECT_EQ(OPR_ask_tool(o.drilling), o.drill_d6);
  // View 9 does not exist, and asking for a parent in it gives null, not an error.
  EXPECT_EQ(CAM_ask_parent_in_view(o.cavity_mill, 9), nullptr);
}

TEST_F(SetupTest, GroupsHoldTheirMembersInOrderWithTheirPositions) {
  EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(names(CAM_ask_members(o.mill_d12)), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH"}));
  // A position belongs to one view. DRILLING is third in its program but first under its tool, and
  // -1 says that it is not in the clipboard at all.
  EXPECT_EQ(CAM_ask_member_position(o.drilling, CAM_VIEW_PROGRAM), 2);
  EXPECT_EQ(CAM_ask_member_position(o.drilling, CAM_VIEW_MACHINE), 0);
  EXPECT_EQ(CAM_ask_member_position(o.drilling, CAM_VIEW_CLIPBOARD), -1);
  EXPECT_TRUE(CAM_ask_members(o.cavity_mill).empty());
  EXPECT_TRUE(CAM_ask_members(nullptr).empty());
  // The test looks through all levels: CAVITY_MILL lies under the workpiece, which lies under the
  // MCS group. It also depends on the view, so the same pair gives false in the program view.
  EXPECT_TRUE(setup.is_below(o.cavity_mill, o.mcs_mill, CAM_VIEW_GEOMETRY));
  EXPECT_FALSE(setup.is_below(o.cavity_mill, o.mcs_mill, CAM_VIEW_PROGRAM));
}

TEST_F(SetupTest, GroupsOfEveryMakingListTheirMembersAndOperationsNone) {
  PARAM* made = setup.create_group(CAM_CLASS_NCTASK, "MADE_GROUP", o.program);
  // Adopting hands the object over to the setup without giving it a place in a view, so the insert
  // below is needed. A group from create_group is placed at once.
  PARAM* adopted = setup.adopt(std::make_unique<ZQS::PARAM>("ADOPTED_GROUP", CAM_CLASS_NCTASK));
  setup.insert(adopted, CAM_VIEW_PROGRAM, o.program);
  for (PARAM* group : {made, adopted}) {
    SCOPED_TRACE(group->name());
    // The list asked for while the group is empty is the group's own: it
    // shows the members given to the group afterwards.
    const std::vector<PARAM*>& members = setup.members(group);
    EXPECT_TRUE(members.empty());
    const UNDO_mark_t mark = UNDO_set_mark("Create");
    PARAM* first = setup.create_operation(CAM_CLASS_MILL_OPER, group->name() + "_OP1", group, nullptr, nullptr, nullptr);
    PARAM* second = setup.create_operation(CAM_CLASS_MILL_OPER, group->name() + "_OP2", group, nullptr, nullptr, nullptr);
    EXPECT_EQ(&setup.members(group), &members);
    EXPECT_EQ(members, (std::vector<PARAM*>{first, second}));
    EXPECT_EQ(CAM_ask_members(group), members);
    for (PARAM* operation : {first, second}) {
      EXPECT_TRUE(setup.members(operation).empty());
      EXPECT_TRUE(CAM_ask_members(operation).empty());
    }
    // Undoing the two creations must empty the group's list again, while the group itself, made
    // before the mark, stays.
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    EXPECT_TRUE(setup.members(group).empty());
  }
  // An operation of the sample, and an object held by no setup.
  EXPECT_TRUE(CAM_ask_members(o.cavity_mill).empty());
  // This object belongs to no setup, so both queries have to answer with an empty list without
  // finding any record for it.
  const ZQS::PARAM loose("LOOSE_GROUP", CAM_CLASS_NCTASK);
  EXPECT_TRUE(CAM_ask_members(&loose).empty());
  EXPECT_TRUE(setup.members(&loose).empty());
}

TEST_F(SetupTest, MovingAnOperationFirstChangesItsPositionAndUndoPutsItBack) {
  const std::string before = dump_all(setup);
  const UNDO_mark_t mark = UNDO_set_mark("Move");
  // DRILLING goes from place 2 to place 0, which pushes the other two back by one. The loop below
  // checks that the three stored positions are 0, 1 and 2 again.
  setup.move(o.drilling, CAM_VIEW_PROGRAM, o.program, 0);
  EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"DRILLING", "CAVITY_MILL", "FLOOR_FINISH"}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(CAM_ask_member_position(CAM_ask_members(o.program)[static_cast<std::size_t>(i)], CAM_VIEW_PROGRAM), i);
  // The other views keep their order.
  EXPECT_EQ(CAM_ask_member_position(o.drilling, CAM_VIEW_GEOMETRY), 2);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(dump_all(setup), before);
  UNDO_delete_mark(mark);
}

TEST_F(SetupTest, MovesWithinAGroupLandAtTheGivenPosition) {
  struct Row {
    PARAM* object;
    int position;
    std::vector<std::string> order;
  };
  // The position counts in the list as it is after the object was taken out. CAVITY_MILL to 2
  // leaves FLOOR_FINISH and DRILLING and then lands behind both. CAM_kLast and a number past the
  // end, such as 99, also mean the end, and moving FLOOR_FINISH to 1 changes nothing.
  const Row rows[] = {
      {o.cavity_mill, 2, {"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}},
      {o.cavity_mill, CAM_kLast, {"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}},
      {o.cavity_mill, 99, {"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}},
      {o.floor_finish, 0, {"FLOOR_FINISH", "CAVITY_MILL", "DRILLING"}},
      {o.drilling, 1, {"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}},
      {o.floor_finish, 1, {"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object->name() + " to " + std::to_string(row.position));
    const UNDO_mark_t mark = UNDO_set_mark("Move");
    setup.move(row.object, CAM_VIEW_PROGRAM, o.program, row.position);
    EXPECT_EQ(names(CAM_ask_members(o.program)), row.order);
    // Each row is undone before the next one, so every row starts from the sample's order and the
    // expected lists do not depend on earlier rows.
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}));
  }
}

// Members leave and join a long group one by one in the orders a deletion or
// a paste takes; after every step each member's position is its index, and
// undo puts every view back as it was.
TEST_F(SetupTest, PositionsFollowMembersTakenOutAndPutBackOneByOne) {
  enum StepKind { TakeOut, PutIn, MoveTo };
  struct Step {
    StepKind kind;
    // Index into the list of created operations, not a place in the group: it names the same
    // operation however the group has been reordered.
    int op;
    // Used when putting in and moving; a step that takes an operation out ignores it.
    int position;
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
  };
  // The fourth row traced: taking out 1, 3 and 5 leaves 0 2 4 6 7. Putting 5 at 1 gives 0 5 2 4 6
  // 7, putting 3 at 0 gives 3 0 5 2 4 6 7, and putting 1 at 4 gives 3 0 5 2 1 4 6 7. In the last
  // row the order ends as 6 1 2 3 4 5 7 0.
  const Row rows[] = {
      {"first ones out, front to back", {{TakeOut, 0, 0}, {TakeOut, 1, 0}, {TakeOut, 2, 0}, {TakeOut, 3, 0}}},
      {"last ones out, back to front", {{TakeOut, 7, 0}, {TakeOut, 6, 0}, {TakeOut, 5, 0}}},
      {"last out, then back in first", {{TakeOut, 7, 0}, {PutIn, 7, 0}, {TakeOut, 0, 0}, {PutIn, 0, CAM_kLast}}},
      {"every other one out, then back in reverse",
       {{TakeOut, 1, 0}, {TakeOut, 3, 0}, {TakeOut, 5, 0}, {PutIn, 5, 1}, {PutIn, 3, 0}, {PutIn, 1, 4}}},
      {"moves across a group with a gap",
       {{TakeOut, 2, 0}, {MoveTo, 6, 0}, {MoveTo, 0, CAM_kLast}, {MoveTo, 4, 3}, {PutIn, 2, 2}}},
  };
  // The group and its eight operations are made before any mark is set, so undoing a row brings
  // back this starting order and does not remove the group.
  PARAM* group = setup.create_group(CAM_CLASS_NCTASK, "LONG");
  std::vector<PARAM*> ops;
  for (int i = 0; i < 8; ++i)
    ops.push_back(setup.create_operation(CAM_CLASS_MILL_OPER, "OP_" + std::to_string(i), group, nullptr, nullptr,
                                         nullptr));
  const std::string before = dump_all(setup);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const UNDO_mark_t mark = UNDO_set_mark("Steps");
    for (const Step& step : row.steps) {
      PARAM* op = ops[static_cast<std::size_t>(step.op)];
      if (step.kind == TakeOut) setup.take_out(op, CAM_VIEW_PROGRAM);
      if (step.kind == PutIn) setup.insert(op, CAM_VIEW_PROGRAM, group, step.position);
      if (step.kind == MoveTo) setup.move(op, CAM_VIEW_PROGRAM, group, step.position);
      // Checked after every single step and not just at the end, because a later step could
      // renumber the members and hide a wrong position.
      const std::vector<PARAM*>& members = setup.members(group);
      for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(setup.position(members[i], CAM_VIEW_PROGRAM), static_cast<int>(i)) << members[i]->name();
      // An operation that is out of the view at this moment must answer -1 and not the position it
      // had before.
      for (PARAM* other : ops)
        if (!setup.parent(other, CAM_VIEW_PROGRAM)) { EXPECT_EQ(setup.position(other, CAM_VIEW_PROGRAM), -1); }
    }
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    EXPECT_EQ(dump_all(setup), before);
  }
}

TEST_F(SetupTest, MovingToAnotherToolOrMethodChangesToolAndInheritance) {
  const UNDO_mark_t mark = UNDO_set_mark("Move");
  // The stock is not set on the operation: it comes from the method above it, so moving the
  // operation to another method is enough to change the value from 0.0 to 1.0.
  EXPECT_DOUBLE_EQ(o.floor_finish->ask_real(PARAM_ATT_PART_STOCK), 0.0);  // part stock from MILL_FINISH
  // The tool changes with the parent in the machine tool view, and position 0 puts the operation
  // ahead of DRILLING. The method move gives no position.
  setup.move(o.floor_finish, CAM_VIEW_MACHINE, o.drill_d6, 0);
  setup.move(o.floor_finish, CAM_VIEW_METHOD, o.mill_rough);
  EXPECT_EQ(OPR_ask_tool(o.floor_finish), o.drill_d6);
  EXPECT_EQ(names(CAM_ask_members(o.drill_d6)), (std::vector<std::string>{"FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(names(CAM_ask_members(o.mill_d12)), (std::vector<std::string>{"CAVITY_MILL"}));
  EXPECT_DOUBLE_EQ(o.floor_finish->ask_real(PARAM_ATT_PART_STOCK), 1.0);  // now from MILL_ROUGH
  // Into the unused group: no tool.
  setup.move(o.floor_finish, CAM_VIEW_MACHINE, setup.null_group(CAM_VIEW_MACHINE));
  EXPECT_EQ(OPR_ask_tool(o.floor_finish), nullptr);
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(OPR_ask_tool(o.floor_finish), o.mill_d12);
  EXPECT_EQ(CAM_ask_parent_in_view(o.floor_finish, CAM_VIEW_MACHINE), o.mill_d12);
  // The undo has to restore the position under the old tool too, not just the parent: FLOOR_FINISH
  // is second there again.
  EXPECT_EQ(CAM_ask_member_position(o.floor_finish, CAM_VIEW_MACHINE), 1);
  EXPECT_DOUBLE_EQ(o.floor_finish->ask_real(PARAM_ATT_PART_STOCK), 0.0);
}

TEST_F(SetupTest, RefusedChangesSayWhyAndChangeNothing) {
  SETUP other;
  PARAM* foreign = other.create_group(CAM_CLASS_NCTASK, "FOREIGN");
  // Adopted but not placed, which is what the row that moves an unplaced object needs. This
  // happens before the dump and the count below, so it belongs to the state that must stay
  // unchanged.
  PARAM* spare = setup.adopt(std::make_unique<ZQS::PARAM>("SPARE", CAM_CLASS_MILL_OPER));
  struct Row {
    const char* what;
    // The change is stored as a function so that the loop can run each one inside the same try
    // block.
    std::function<void()> change;
    // Only a part of the message is given. The loop searches for it, so the object's name and
    // other wording around it may differ.
    const char* message;
  };
  const Row rows[] = {
      {"view above 4", [&] { setup.move(o.drilling, 7, o.program); }, "there is no view 7"},
      {"view below 0", [&] { setup.move(o.drilling, -1, o.program); }, "there is no view -1"},
      {"operation under a method in the program view", [&] { setup.move(o.drilling, CAM_VIEW_PROGRAM, o.mill_rough); },
       "is not a group of the program order view"},
      {"group into another view", [&] { setup.move(o.mcs_mill, CAM_VIEW_PROGRAM, o.program); },
       "has no place in the program order view"},
      {"group below itself", [&] { setup.move(o.mcs_mill, CAM_VIEW_GEOMETRY, o.workpiece); },
       "cannot be placed below itself"},
      {"operation under an operation", [&] { setup.move(o.drilling, CAM_VIEW_GEOMETRY, o.cavity_mill); },
       "is not a group of the geometry view"},
      {"tool under a program", [&] { setup.move(o.mill_d12, CAM_VIEW_MACHINE, o.program); },
       "is not a group of the machine tool view"},
      {"operation under the machine", [&] { setup.move(o.drilling, CAM_VIEW_MACHINE, setup.machine_root()); },
       "cannot hold"},
      {"insert of a placed object", [&] { setup.insert(o.drilling, CAM_VIEW_PROGRAM, o.program); },
       "is in the program order view already"},
      {"move of an unplaced object", [&] { setup.move(spare, CAM_VIEW_PROGRAM, o.program); },
       "is not in the program order view"},
      {"object of another setup", [&] { setup.move(foreign, CAM_VIEW_PROGRAM, o.program); },
       "is not an object of this setup"},
      {"removing a system object", [&] { setup.remove(setup.null_group(CAM_VIEW_PROGRAM)); }, "system object"},
      {"removing a selection with a system object last",
       [&] { setup.remove(std::vector<PARAM*>{o.drilling, o.cavity_mill, setup.null_group(CAM_VIEW_PROGRAM)}); },
       "system object"},
      {"removing a selection with an object of another setup",
       [&] { setup.remove(std::vector<PARAM*>{o.floor_finish, foreign}); }, "is not an object of this setup"},
      {"cutting a root", [&] { setup.cut(CAM_VIEW_PROGRAM, {setup.program_root()}); }, "system object"},
      {"cutting in the clipboard", [&] { setup.cut(CAM_VIEW_CLIPBOARD, {o.drilling}); }, "views 0 to 3"},
      {"creating a group of an operation class", [&] { setup.create_group(CAM_CLASS_MILL_OPER, "X"); },
       "is not of a group class"},
      {"creating an operation under a method in the program view",
       [&] { setup.create_operation(CAM_CLASS_MILL_OPER, "X", o.mill_rough, nullptr, nullptr, nullptr); },
       "is not a group of the program order view"},
  };
  const std::string before = dump_all(setup);
  const std::size_t count = setup.object_count();
  // After each refusal the views, the object count and the tool are compared with the start. The
  // selection rows need this most: their bad object comes last, so the whole list must have been
  // checked before the first object is removed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      row.change();
      // Reached only when the change did not throw. The failure is recorded and the loop goes on,
      // so one accepted change does not hide the rows after it.
      ADD_FAILURE() << "not refused";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), CAM_kSetupError);
      EXPECT_NE(e.message().find(row.message), std::string::npos) << e.message();
    }
    EXPECT_EQ(dump_all(setup), before);
    EXPECT_EQ(setup.object_count(), count);
    EXPECT_EQ(OPR_ask_tool(o.drilling), o.drill_d6);
  }
}

// Objects made plainly, made by their class's maker (inspection operations)
// and adopted, with refused creations between them, over many hundred
// objects: each keeps its own name, class and values, the setup answers them
// in creation order, and a refused creation leaves nothing behind.
TEST_F(SetupTest, ObjectsOfEveryMakingKeepTheirOwnValuesInCreationOrder) {
  // A copy of the list, so that the expected order can be built up here independently of the
  // setup's own list. It begins with the sample's objects, and the new ones start at index
  // sample_objects.
  std::vector<PARAM*> made = setup.objects();
  const std::size_t sample_objects = made.size();
  const std::size_t program_members = CAM_ask_members(o.program).size();
  // Enough objects that the setup's records fill its first blocks and go on
  // in the large chunks a big setup takes its blocks from.
  constexpr int kMade = 6000;
  for (int i = 0; i < kMade; ++i) {
    const std::string name = "MADE_" + std::to_string(i);
    PARAM* object = nullptr;
    // The four ways of making an object take turns: a group, a milling operation, an inspection
    // operation and an adopted object. Each gets 1500 of the 6000, and the checks below recover
    // the way from k % 4.
    switch (i % 4) {
      case 0: object = setup.create_group(CAM_CLASS_NCTASK, name, o.program); break;
      case 1:
        object = setup.create_operation(CAM_CLASS_MILL_OPER, name, o.program, nullptr, nullptr, nullptr);
        break;
      case 2:
        // This class has its own maker, and the cast proves that the result really is the derived
        // type and not a plain object carrying that class id.
        object = setup.create_operation(ZQS::Cam::InspFeatOpClassId, name, o.program, nullptr, nullptr, nullptr);
        EXPECT_NE(dynamic_cast<ZQS::Cam::InspFeatOp*>(object), nullptr) << name;
        break;
      default: object = setup.adopt(std::make_unique<ZQS::PARAM>(name, CAM_CLASS_MILL_OPER)); break;
    }
    made.push_back(object);
    // A refusal is mixed in at every seventh object, 858 times in all, so leftovers of a failed
    // creation would upset the count, the order or the search for the name.
    if (i % 7 == 0) {
      EXPECT_THROW(setup.create_group(CAM_CLASS_MILL_OPER, "REFUSED"), host::Error);
    }
  }
  // The values are written only after all objects exist, and each object gets a different one. If
  // two objects shared storage, the later write would show up as a wrong value in the loop below.
  for (std::size_t i = 0; i < made.size(); ++i) made[i]->set_real(PARAM_ATT_PART_STOCK, static_cast<double>(i));

  EXPECT_EQ(setup.objects(), made);
  EXPECT_EQ(setup.object_count(), made.size());
  EXPECT_EQ(setup.find("REFUSED"), nullptr);
  // Starts behind the sample's objects, so k is the number used in the name and in the choice of
  // how the object was made.
  for (std::size_t i = sample_objects; i < made.size(); ++i) {
    const int k = static_cast<int>(i - sample_objects);
    SCOPED_TRACE(k);
    EXPECT_EQ(made[i]->name(), "MADE_" + std::to_string(k));
    EXPECT_EQ(made[i]->class_id(), k % 4 == 0 ? CAM_CLASS_NCTASK
                                   : k % 4 == 2 ? ZQS::Cam::InspFeatOpClassId
                                                : CAM_CLASS_MILL_OPER);
    EXPECT_TRUE(setup.holds(made[i]));
    // A plain object the setup makes (a group, a milling operation) lies in
    // the second half of a 128-byte pair of lines, its node's walked line in
    // the first.
    if (k % 4 < 2) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made[i]) % 128, 64u);
    }
    EXPECT_EQ(made[i]->ask_real(PARAM_ATT_PART_STOCK), static_cast<double>(i));
    // An adopted object has no parent until somebody inserts it, so every fourth one must give
    // null here.
    EXPECT_EQ(setup.parent(made[i], CAM_VIEW_PROGRAM), k % 4 == 3 ? nullptr : o.program);
  }
  // Three of the four ways place the object under the program, so 6000 / 4 * 3 = 4500 members are
  // added to those the sample had.
  EXPECT_EQ(CAM_ask_members(o.program).size(), program_members + kMade / 4 * 3);  // all but the adopted ones are placed
}

TEST_F(SetupTest, RemovingAProgramTakesItsOperationsOutOfEveryViewUntilUndo) {
  const std::string before = dump_all(setup);
  const std::size_t count = setup.object_count();
  // The two families of undo functions work on the same marks: this one is set and undone through
  // one family and deleted through the other.
  const UNDO_mark_t mark = ZID_arssion_set_mark("Delete");
  setup.remove(o.program);
  EXPECT_FALSE(setup.holds(o.program));
  EXPECT_FALSE(setup.holds(o.drilling));
  // The program and its three operations make four. The operations leave the setup altogether, not
  // just the program view, as the emptied groups below confirm.
  EXPECT_EQ(setup.object_count(), count - 4);
  EXPECT_EQ(setup.find("CAVITY_MILL"), nullptr);
  for (PARAM* group : {o.mill_rough, o.mill_finish, o.drill_method, o.workpiece, o.mill_d12, o.drill_d6})
    EXPECT_TRUE(CAM_ask_members(group).empty()) << group->name();
  // The sample's pointer can still be asked after the removal. It reports no tool until the undo
  // brings the operation back.
  EXPECT_EQ(OPR_ask_tool(o.cavity_mill), nullptr);
  ZID_arssion_undo_mark(mark);
  EXPECT_EQ(dump_all(setup), before);
  EXPECT_EQ(setup.object_count(), count);
  EXPECT_EQ(OPR_ask_tool(o.cavity_mill), o.mill_d12);
  UNDO_delete_mark(mark);
}

TEST_F(SetupTest, RemovingAToolTakesItsOperationsAlong) {
  const std::string before = dump_all(setup);
  const UNDO_mark_t mark = UNDO_set_mark("Delete");
  // CAVITY_MILL and FLOOR_FINISH use this tool and leave with it, so the program keeps only
  // DRILLING, whose tool is the one left in the list.
  setup.remove(o.mill_d12);
  EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"DRILLING"}));
  EXPECT_EQ(names(setup.tools()), (std::vector<std::string>{"DRILL_D6"}));
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(dump_all(setup), before);
}

// A selection removed at once leaves the setup as removing its objects one
// after another does (one that went with an earlier one skipped), with every
// member's position right, and the undo puts each view back as it was.
TEST_F(SetupTest, RemovingASelectionAtOnceEqualsRemovingItsObjectsInTurn) {
  // Some selections overlap on purpose: an operation together with its program, in both orders,
  // and the same object twice. Each overlap must count as one removal.
  struct Row {
    const char* what;
    std::vector<PARAM*> objects;
  };
  const std::vector<Row> rows = {
      {"operations of one program", {o.cavity_mill, o.drilling}},
      {"the first and last members", {o.drilling, o.floor_finish, o.cavity_mill}},
      {"a program and an operation below it", {o.program, o.drilling}},
      {"an operation, then the program above it", {o.drilling, o.program}},
      {"a tool and an operation of another tool", {o.mill_d12, o.drilling}},
      {"a method and a geometry group", {o.mill_finish, o.workpiece}},
      {"one object twice", {o.floor_finish, o.floor_finish}},
  };
  const std::string before = dump_all(setup);
  const std::size_t count = setup.object_count();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const UNDO_mark_t one_by_one = UNDO_set_mark("Delete");
    // An object may have gone already with an earlier one, as DRILLING does when its program is
    // removed first. Asking holds before each removal skips it.
    for (PARAM* object : row.objects)
      if (setup.holds(object)) setup.remove(object);
    const std::string expected = dump_all(setup);
    const std::size_t expected_count = setup.object_count();
    // The dump shows only the places in the trees, so the tools that the operations report are
    // noted separately. An empty string means that the operation has no tool.
    const std::vector<std::string> expected_tools = {OPR_ask_tool(o.cavity_mill) ? "MILL_D12" : "",
                                                     OPR_ask_tool(o.drilling) ? "DRILL_D6" : ""};
    UNDO_undo_to_mark(one_by_one);
    UNDO_delete_mark(one_by_one);
    // Stops the test if the first undo was not complete, since the second way of removing must
    // start from the same state for the comparison to mean anything.
    ASSERT_EQ(dump_all(setup), before);

    const UNDO_mark_t at_once = UNDO_set_mark("Delete");
    // Hands over the whole list in one call, duplicates and covered objects included, without the
    // filter used above.
    setup.remove(row.objects);
    EXPECT_EQ(dump_all(setup), expected);
    EXPECT_EQ(setup.object_count(), expected_count);
    EXPECT_EQ((std::vector<std::string>{OPR_ask_tool(o.cavity_mill) ? "MILL_D12" : "",
                                        OPR_ask_tool(o.drilling) ? "DRILL_D6" : ""}),
              expected_tools);
    for (PARAM* object : row.objects) EXPECT_FALSE(setup.holds(object)) << object->name();
    UNDO_undo_to_mark(at_once);
    UNDO_delete_mark(at_once);
    EXPECT_EQ(dump_all(setup), before);
    EXPECT_EQ(setup.object_count(), count);
    EXPECT_EQ(OPR_ask_tool(o.cavity_mill), o.mill_d12);
    EXPECT_EQ(OPR_ask_tool(o.drilling), o.drill_d6);
  }
}

TEST_F(SetupTest, CreatingRenamingAndExpandingAreUndone) {
  const UNDO_mark_t mark = ZID_arssion_set_mark("Edit");
  EXPECT_STREQ(ZID_arssion_ask_mark_name(mark), "Edit");
  // A null parent puts the group under the program root. At position 1 it comes between NONE at 0
  // and PROGRAM, which moves from 1 to 2.
  PARAM* extra = setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_2", nullptr, 1);
  EXPECT_EQ(CAM_ask_member_position(extra, CAM_VIEW_PROGRAM), 1);
  EXPECT_EQ(CAM_ask_member_position(o.program, CAM_VIEW_PROGRAM), 2);
  // Renaming and the expanded flags are set through other calls than the tree changes, yet one
  // undo to the mark has to take all of them back.
  o.cavity_mill->set_name("ROUGHING");
  NCGRP_set_expanded(o.mill_rough, true);
  NCGRP_set_expanded(o.program, false);
  EXPECT_TRUE(NCGRP_ask_expanded(o.mill_rough));
  EXPECT_FALSE(NCGRP_ask_expanded(o.program));
  ZID_arssion_undo_mark(mark);
  EXPECT_FALSE(setup.holds(extra));
  EXPECT_EQ(names(CAM_ask_members(setup.program_root())), (std::vector<std::string>{"NONE", "PROGRAM"}));
  EXPECT_EQ(o.cavity_mill->name(), "CAVITY_MILL");
  // The two flags start out differently, MILL_ROUGH closed and PROGRAM open, so this checks that
  // each gets its old value and not a common default.
  EXPECT_FALSE(NCGRP_ask_expanded(o.mill_rough));
  EXPECT_TRUE(NCGRP_ask_expanded(o.program));
  UNDO_delete_mark(mark);
}

TEST_F(SetupTest, OnlyGroupsHaveAnExpandedFlag) {
  // Setting the flag on an operation throws, while asking for it simply answers false.
  EXPECT_THROW(setup.set_expanded(o.drilling, true), host::Error);
  EXPECT_FALSE(NCGRP_ask_expanded(o.drilling));
  setup.set_expanded(o.mill_d12, true);  // tools are groups of the machine tool view
  EXPECT_TRUE(NCGRP_ask_expanded(o.mill_d12));
}

TEST_F(SetupTest, ClassTestsFollowTheClassTree) {
  // These objects stand alone and belong to no setup: the class tests look at the object's class
  // id and need no place in a tree.
  ZQS::PARAM turning{"TURN", CAM_CLASS_TTD_TURN};
  ZQS::PARAM meop{"ME", CAM_CLASS_MEOP};
  ZQS::PARAM optimiser{"OPT", CAM_CLASS_NCOPTIM};
  ZQS::PARAM turret{"T1", CAM_CLASS_NCMCT_TURRET};
  ZQS::PARAM pocket{"P1", CAM_CLASS_NCMCT_POCKET};
  ZQS::PARAM assembly{"A1", CAM_CLASS_CUTTER_ASSM};
  // Made through the object model and held by a raw pointer, so it must be given back with
  // OM_delete_object at the end of the test.
  PARAM* inspection = PARAM_create(ZQS::Cam::InspFeatOpClassId);
  struct Row {
    const PARAM* object;
    bool group, program, method, geometry, mcs, tool, operation, turning;
  };
  // Each row gives the eight answers in the order of the fields above. An MCS group is a geometry
  // group as well, while the workpiece is geometry but no MCS, and a null object answers false to
  // every test.
  const Row rows[] = {
      {o.program, true, true, false, false, false, false, false, false},
      {setup.program_root(), true, true, false, false, false, false, false, false},
      {o.mill_rough, true, false, true, false, false, false, false, false},
      {o.mcs_mill, true, false, false, true, true, false, false, false},
      {o.workpiece, true, false, false, true, false, false, false, false},
      {o.mill_d12, true, false, false, false, false, true, false, false},
      {o.cavity_mill, false, false, false, false, false, false, true, false},
      {o.drilling, false, false, false, false, false, false, true, false},
      {&turning, false, false, false, false, false, false, true, true},
      {&meop, false, false, false, false, false, false, false, false},
      {&optimiser, false, false, false, false, false, false, false, false},
      {&turret, true, false, false, false, false, false, false, false},
      {&assembly, true, false, false, false, false, false, false, false},
      {inspection, false, false, false, false, false, false, true, false},
      {nullptr, false, false, false, false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object ? row.object->name() : "null");
    EXPECT_EQ(NCGRP_is_group(row.object), row.group);
    EXPECT_EQ(NCTASK_is_program(row.object), row.program);
    EXPECT_EQ(NCMTHD_is_method(row.object), row.method);
    EXPECT_EQ(NCGEOM_is_geometry(row.object), row.geometry);
    EXPECT_EQ(MILL_ORIENT_is_mcs(row.object), row.mcs);
    EXPECT_EQ(CUTTER_is_tool(row.object), row.tool);
    EXPECT_EQ(OPR_is_operation(row.object), row.operation);
    EXPECT_EQ(OPR_is_turning(row.object), row.turning);
  }
  EXPECT_TRUE(NCOPTIM_is_program(&optimiser));
  EXPECT_TRUE(NCMCT_is_turret(&turret));
  EXPECT_TRUE(NCMCT_is_pocket(&pocket));
  EXPECT_TRUE(CUTTER_is_tool_assembly(&assembly));
  // A tool assembly counts as a group and has a test of its own, but it must not be taken for a
  // tool.
  EXPECT_FALSE(CUTTER_is_tool(&assembly));
  EXPECT_TRUE(NCMCT_is_machine(setup.machine_root()));
  EXPECT_TRUE(CAM_is_of_class(setup.clipboard_root(), CAM_CLASS_CLIPBOARD));
  OM_delete_object(inspection);
}

TEST_F(SetupTest, KindsOfOperationsAndGroupsAreSubclassesOfTheirFamilies) {
  struct Row {
    std::int16_t class_id;
    std::int16_t family;
  };
  // Each class is paired with the family it must belong to. The loop also checks that none of them
  // falls under CAM_CLASS_TTDOPR, so a class hung in the wrong branch of the tree is noticed.
  const Row rows[] = {{CAM_CLASS_FBM_GEOM, CAM_CLASS_MILL_GEOM}, {CAM_CLASS_HMOP, CAM_CLASS_OPR},
                      {CAM_CLASS_PMOP_FC, CAM_CLASS_MILL_OPER},  {CAM_CLASS_PMOP_CV, CAM_CLASS_MILL_OPER},
                      {CAM_CLASS_PMOP_FB, CAM_CLASS_MILL_OPER},  {CAM_CLASS_WEOP, CAM_CLASS_OPR},
                      {CAM_CLASS_TOPR, CAM_CLASS_OPR}};
  for (const Row& row : rows) {
    PARAM* object = PARAM_create(row.class_id);
    EXPECT_TRUE(CAM_is_of_class(object, row.family)) << row.class_id;
    EXPECT_FALSE(CAM_is_of_class(object, CAM_CLASS_TTDOPR)) << row.class_id;
    OM_delete_object(object);
  }
  // Belonging to the milling geometry family is enough to pass as geometry and as a workpiece,
  // although the class id itself is a different one.
  ZQS::PARAM fbm{"FBM", CAM_CLASS_FBM_GEOM};
  EXPECT_TRUE(NCGEOM_is_geometry(&fbm));
  EXPECT_TRUE(MILL_GEOM_is_workpiece(&fbm));
}

// Records the walk as lines of text, so one comparison checks which objects were visited, in what
// order and how the groups nest.
struct Collector : CAM_operation_collector {
  std::vector<std::string> seen;
  std::string skip;  // a group passed over
  // The return value decides whether the walk goes into the group. After false, neither its
  // members nor the matching leave call follow.
  bool enter(PARAM* group) override {
    seen.push_back("enter " + group->name());
    return group->name() != skip;
  }
  void leave(PARAM* group) override { seen.push_back("leave " + group->name()); }
  void take(PARAM* object) override { seen.push_back(object->name()); }
};

TEST_F(SetupTest, TheCollectionOfOperationsLeavesSuppressedOnesOut) {
  PARAM* sub = setup.create_group(CAM_CLASS_NCTASK, "SUB", o.program);
  PARAM* hole = setup.create_operation(CAM_CLASS_HMOP, "HOLES", sub, nullptr, nullptr, nullptr);
  PARAM* hidden = setup.create_operation(CAM_CLASS_MILL_OPER, "HIDDEN", sub, nullptr, nullptr, nullptr);
  // Suppression is part of the operation's path state. The operation stays in its group and is
  // only left out of the collections.
  OPR_edit_path_state(hidden).suppressed = true;
  setup.create_operation(CAM_CLASS_NCOPTIM, "OPTIMISER", o.program, nullptr, nullptr, nullptr);
  EXPECT_EQ(names(SETUP_collect_operations(o.program)),
            (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING", "HOLES", "OPTIMISER"}));
  // Starting from a single operation gives just that operation, or nothing if it is suppressed or
  // null, so callers need not tell groups and operations apart.
  EXPECT_EQ(names(SETUP_collect_operations(hole)), std::vector<std::string>{"HOLES"});
  EXPECT_TRUE(SETUP_collect_operations(hidden).empty());
  EXPECT_TRUE(SETUP_collect_operations(nullptr).empty());
  // A tool holds its operations in the machine tool view.
  EXPECT_EQ(names(SETUP_collect_operations(o.mill_d12)), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH"}));

  Collector collector;
  SETUP_collect_operations(o.program, collector);
  // SUB was created before OPTIMISER, so it is walked first, and its members appear between its
  // enter and leave lines. HIDDEN appears nowhere.
  EXPECT_EQ(collector.seen, (std::vector<std::string>{"enter PROGRAM", "CAVITY_MILL", "FLOOR_FINISH", "DRILLING",
                                                      "enter SUB", "HOLES", "leave SUB", "OPTIMISER",
                                                      "leave PROGRAM"}));
  Collector skipping;
  // The group to skip still gets its enter line, because the walk has to ask before it can be
  // refused. HOLES and the leave line are missing, and the walk goes on with OPTIMISER.
  skipping.skip = "SUB";
  SETUP_collect_operations(o.program, skipping);
  EXPECT_EQ(skipping.seen, (std::vector<std::string>{"enter PROGRAM", "CAVITY_MILL", "FLOOR_FINISH", "DRILLING",
                                                     "enter SUB", "OPTIMISER", "leave PROGRAM"}));
}

TEST_F(SetupTest, GroupsAcceptWhatTheirViewAllows) {
  PARAM* turret = setup.create_group(CAM_CLASS_NCMCT_TURRET, "TURRET");
  PARAM* pocket = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", turret);
  PARAM* optimiser = setup.create_operation(CAM_CLASS_NCOPTIM, "OPTIMISE", o.program, nullptr, nullptr, nullptr);
  struct Row {
    PARAM* group;
    PARAM* object;
    bool accepted;
  };
  // The rules go by view and by kind. Operations go under tools but not straight under the machine
  // root, a pocket goes into a turret but not the reverse, and the unused groups take operations
  // but no groups. The clipboard takes a program but not a root.
  const Row rows[] = {
      {o.program, o.drilling, true},
      {o.program, o.program, false},
      {setup.program_root(), o.program, true},
      {o.program, optimiser, true},
      {o.mill_rough, o.mill_finish, true},
      {o.mill_rough, o.program, false},
      {o.mcs_mill, o.workpiece, true},
      {o.workpiece, o.mill_d12, false},
      {setup.machine_root(), o.mill_d12, true},
      {setup.machine_root(), o.drilling, false},
      {turret, pocket, true},
      {pocket, o.mill_d12, true},
      {pocket, turret, false},
      {o.mill_d12, o.drilling, true},
      {o.mill_d12, o.drill_d6, false},
      {setup.null_group(CAM_VIEW_PROGRAM), o.drilling, true},
      {setup.null_group(CAM_VIEW_PROGRAM), o.program, false},
      {setup.null_group(CAM_VIEW_MACHINE), o.mill_d12, false},
      {setup.clipboard_root(), o.program, true},
      {setup.clipboard_root(), setup.program_root(), false},
      {o.drilling, o.cavity_mill, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(setup.accepts(row.group, row.object), row.accepted) << row.group->name() << " <- " << row.object->name();
  // An NC optimisation program lives in the program order view only.
  EXPECT_EQ(CAM_ask_parent_in_view(optimiser, CAM_VIEW_PROGRAM), o.program);
  // An optimisation program is created with the same call as other operations but gets no parent
  // in the method view.
  EXPECT_EQ(CAM_ask_parent_in_view(optimiser, CAM_VIEW_METHOD), nullptr);
}

TEST_F(SetupTest, CutMovesObjectsIntoTheClipboardUntilUndo) {
  const std::string before = dump_all(setup);
  const UNDO_mark_t mark = UNDO_set_mark("Cut");
  // The clipboard keeps the order of the list handed in. Only the program view loses the objects.
  setup.cut(CAM_VIEW_PROGRAM, {o.floor_finish, o.drilling});
  EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"CAVITY_MILL"}));
  EXPECT_EQ(names(CAM_ask_members(setup.clipboard_root())), (std::vector<std::string>{"FLOOR_FINISH", "DRILLING"}));
  EXPECT_EQ(CAM_ask_parent_in_view(o.drilling, CAM_VIEW_PROGRAM), nullptr);
  EXPECT_EQ(CAM_ask_parent_in_view(o.drilling, CAM_VIEW_MACHINE), o.drill_d6);  // the other views keep it
  // The mode is 1 after a cut and 0 after a copy or with an empty clipboard, so 0 alone does not
  // tell whether there is something to paste.
  EXPECT_EQ(setup.clipboard_mode(), 1);
  EXPECT_EQ(setup.clipboard_source_view(), CAM_VIEW_PROGRAM);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_HOLDS_OBJECTS);
  EXPECT_TRUE(setup.clipboard_can_paste());
  EXPECT_TRUE(setup.clipboard_can_paste_in_view(CAM_VIEW_METHOD));  // operations fit every view
  EXPECT_FALSE(setup.clipboard_can_paste_in_view(CAM_VIEW_CLIPBOARD));
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(dump_all(setup), before);
  EXPECT_EQ(setup.clipboard_mode(), 0);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_EMPTY);
}

TEST_F(SetupTest, CopyKeepsObjectsInPlaceAndGroupsPasteInTheirOwnViewOnly) {
  // After a copy the group has two parents at once, its own in the geometry view and the clipboard
  // root, and the mode stays 0.
  setup.copy(CAM_VIEW_GEOMETRY, {o.workpiece});
  EXPECT_EQ(CAM_ask_parent_in_view(o.workpiece, CAM_VIEW_GEOMETRY), o.mcs_mill);
  EXPECT_EQ(CAM_ask_parent_in_view(o.workpiece, CAM_VIEW_CLIPBOARD), setup.clipboard_root());
  EXPECT_EQ(setup.clipboard_mode(), 0);
  EXPECT_EQ(setup.clipboard_source_view(), CAM_VIEW_GEOMETRY);
  EXPECT_TRUE(setup.clipboard_can_paste_in_view(CAM_VIEW_GEOMETRY));
  // A geometry group has a place in the geometry view only, so the view decides here, unlike for
  // operations, which can be pasted in all four views.
  EXPECT_FALSE(setup.clipboard_can_paste_in_view(CAM_VIEW_PROGRAM));
  // A second copy empties the clipboard first.
  setup.copy(CAM_VIEW_PROGRAM, {o.cavity_mill});
  EXPECT_EQ(names(CAM_ask_members(setup.clipboard_root())), (std::vector<std::string>{"CAVITY_MILL"}));
  EXPECT_EQ(CAM_ask_parent_in_view(o.workpiece, CAM_VIEW_CLIPBOARD), nullptr);
  // Only the link to the clipboard goes. As it was the last one there, the status falls back to
  // empty.
  setup.clipboard_remove(o.cavity_mill);
  EXPECT_FALSE(setup.clipboard_can_paste());
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_EMPTY);
}

TEST_F(SetupTest, ClipboardStatusFromTheCopyBufferAndThePart) {
  PARAM** objects = nullptr;
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int count = -1;
  CAM_clipboard_ask_copy_buffer(&objects, &count);
  EXPECT_EQ(objects, nullptr);
  EXPECT_EQ(count, 0);
  // The copy buffer is a store of its own beside the clipboard's members, with its own status. A
  // program among its objects is enough to rule out the method view.
  setup.set_copy_buffer({o.program, o.drilling});
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_COPY_BUFFER);
  EXPECT_FALSE(setup.clipboard_can_paste_in_view(CAM_VIEW_METHOD));  // a program group is in the buffer
  EXPECT_TRUE(setup.clipboard_can_paste_in_view(CAM_VIEW_PROGRAM));
  CAM_clipboard_ask_copy_buffer(&objects, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(objects[0], o.program);
  EXPECT_EQ(objects[1], o.drilling);
  // The call hands its caller an array to be freed with SM_free. The objects it points to still
  // belong to the setup.
  SM_free(objects);
  // The forced status wins although the buffer still holds two objects.
  setup.force_clipboard_status(CAM_CLIPBOARD_REFUSED);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_REFUSED);
  // The status is read from the current setup, so without one the answer is empty, whatever the
  // sample still holds.
  SETUP_set_current_setup(nullptr);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_EMPTY);
}

TEST_F(SetupTest, ToolsAndOperationsKeepTheDisplaysTheInterfaceMade) {
  // The display is kept as a plain object pointer, so an object already at hand serves for the
  // comparison.
  ZQS::OM::Object* display = OM_ask_object_of_tag(o.program->GetTag());  // any object-model object
  CUTTER_set_tool_display(o.mill_d12, display);
  OPR_set_path_display(o.drilling, display);
  // A call with an object of the wrong kind returns quietly. The two null checks below make sure
  // that it stored nothing.
  CUTTER_set_tool_display(o.drilling, display);  // not a tool: ignored
  OPR_set_path_display(o.mill_d12, display);     // not an operation: ignored
  EXPECT_EQ(CUTTER_ask_tool_display(o.mill_d12), display);
  EXPECT_EQ(OPR_ask_path_display(o.drilling), display);
  EXPECT_EQ(CUTTER_ask_tool_display(o.drilling), nullptr);
  EXPECT_EQ(OPR_ask_path_display(o.mill_d12), nullptr);
  // Passing null clears the stored display.
  CUTTER_set_tool_display(o.mill_d12, nullptr);
  EXPECT_EQ(CUTTER_ask_tool_display(o.mill_d12), nullptr);
}

TEST_F(SetupTest, ObjectTagsNeverNamePartEntities) {
  // Entities and objects are looked up by separate functions. Each must answer null for a tag of
  // the other kind, so that a tag handed to the wrong side is not taken for something else.
  const ZQS::Tag face = sample.part().top;
  EXPECT_EQ(OM_ask_object_of_tag(face), nullptr);
  EXPECT_EQ(host::geom::find(o.program->GetTag()), nullptr);
}

}  // namespace
