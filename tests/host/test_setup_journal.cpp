// The setup's journalled interfaces: "CAM.CAMSetup" and "CAM.InspectionSetup"
// cut, move, copy, paste, approve and unapprove with their journal lines;
// placements; the names and contents of pasted copies; the "setup_paste"
// list with the order question; "Update" deleting objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "setup_dump.hpp"

namespace setup_journal_test {

// Keeps the order of the objects, so comparing the result checks both which members a group has
// and how they are ordered. The pointers are dereferenced unchecked, so the list must hold no
// null.
std::vector<std::string> names(const std::vector<PARAM*>& objects) {
  std::vector<std::string> out;
  for (const PARAM* object : objects) out.push_back(object->name());
  return out;
}

// The cast gives null both when the name is not found and when the interface found is of another
// type, so a caller that tries a new name should check the result first. With journalled set to
// false the same operations come from the lookup that writes no journal lines.
ZQS::JAM::SetupOperations* setup_interface(const char* name, bool journalled = true) {
  auto* found = journalled ? ZQS::JAM::ClassInitializer::GetJournalledInterface(name)
                           : ZQS::JAM::ClassInitializer::GetUnjournalledInterface(name);
  return dynamic_cast<ZQS::JAM::SetupOperations*>(found);
}

ZQS::JAM::Update* update_interface() {
  return dynamic_cast<ZQS::JAM::Update*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Update"));
}

// Gives the tag as decimal text, the form in which it stands in the expected journal lines.
std::string tag(const PARAM* object) { return std::to_string(object->GetTag()); }

// Shared fixture of the journal tests. Its members are initialised in the order they are declared:
// setup and o refer into sample, so sample has to stay first.
class SetupJournal : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
  // Comes from the journalled lookup, so successful calls through cam add lines to the journal.
  // Tests that compare lines note the journal's size first and look at what follows it.
  ZQS::JAM::SetupOperations* cam = setup_interface("CAM.CAMSetup");

  // Turns the setup into one text. Tests take it before a change and compare it after undo or
  // after a refused call, which covers far more than checking single parents would.
  std::string dump() { return host::testing::dump_setup(sample.setup()); }
  // Reads the members of PROGRAM afresh on each call. The sample starts with CAVITY_MILL,
  // FLOOR_FINISH, DRILLING, and the expected orders in the tests below are worked out from that.
  std::vector<std::string> program() { return names(CAM_ask_members(o.program)); }
};

TEST_F(SetupJournal, TheSetupIsFoundByItsTag) {
  ASSERT_NE(setup.tag(), 0u);
  EXPECT_EQ(SETUP_ask_setup_of_tag(setup.tag()), &setup);
  EXPECT_EQ(SETUP_ask_tag(SETUP_ask_current_setup()), setup.tag());
  EXPECT_EQ(SETUP_ask_tag(nullptr), 0u);
  EXPECT_EQ(SETUP_ask_setup_of_tag(0), nullptr);
  // Declared outside the block so that the tag outlives its setup. Once the block ends and the
  // other setup is destroyed, looking up the same tag must give null and not a dangling pointer.
  std::uint32_t gone = 0;
  {
    SETUP other;
    gone = other.tag();
    EXPECT_EQ(SETUP_ask_setup_of_tag(gone), &other);
  }
  EXPECT_EQ(SETUP_ask_setup_of_tag(gone), nullptr);
}

// Runs one clipboard sequence through both interface names on the same setup. The undo at the end
// of a pass matters for the next one, which expects the sample's original order again.
TEST_F(SetupJournal, BothSetupInterfacesCutMoveCopyPasteAndApproveWithTheirJournalLines) {
  for (const char* name : {"CAM.CAMSetup", "CAM.InspectionSetup"}) {
    SCOPED_TRACE(name);
    ZQS::JAM::SetupOperations* ops = setup_interface(name);
    ASSERT_NE(ops, nullptr);
    const std::string before = dump();
    // The second pass finds the first pass's lines still in the journal, so the comparison starts
    // at the size noted here.
    const std::size_t first_line = host::journal().size();
    const int mark = ZID_arssion_set_mark("Clipboard");
    const tag_t s = setup.tag();
    const tag_t cut[] = {o.floor_finish->GetTag(), o.drilling->GetTag()};
    // Cutting takes the two operations out of the program at once, not at the later move, and puts
    // the clipboard into mode 1. The move that places them sets the mode back to 0.
    ops->Cut(s, CAM_VIEW_PROGRAM, 2, cut);
    EXPECT_EQ(program(), std::vector<std::string>{"CAVITY_MILL"});
    EXPECT_EQ(setup.clipboard_mode(), 1);
    // The result 0 means the objects were placed; a move declined through the order question
    // returns 1. Both objects land in front of CAVITY_MILL in the order of the list.
    EXPECT_EQ(ops->Move(s, CAM_VIEW_PROGRAM, 2, cut, o.cavity_mill->GetTag(), CAM_PLACE_BEFORE), 0);
    EXPECT_EQ(program(), (std::vector<std::string>{"FLOOR_FINISH", "DRILLING", "CAVITY_MILL"}));
    EXPECT_TRUE(CAM_ask_members(setup.clipboard_root()).empty()) << "the cut objects left the clipboard";
    EXPECT_EQ(setup.clipboard_mode(), 0);
    const tag_t copied[] = {o.cavity_mill->GetTag()};
    ops->Copy(s, CAM_VIEW_PROGRAM, 1, copied);
    EXPECT_EQ(names(CAM_ask_members(setup.clipboard_root())), std::vector<std::string>{"CAVITY_MILL"});
    // The copy goes directly behind the reference DRILLING and so ahead of CAVITY_MILL, its
    // original. Both output pointers may be null when the caller does not want the pasted tags.
    ops->Paste(s, CAM_VIEW_PROGRAM, 1, copied, o.drilling->GetTag(), CAM_PLACE_AFTER, nullptr, nullptr);
    EXPECT_EQ(program(), (std::vector<std::string>{"FLOOR_FINISH", "DRILLING", "CAVITY_MILL_COPY", "CAVITY_MILL"}));
    const tag_t approved[] = {o.cavity_mill->GetTag()};
    ops->Approve(s, 1, approved);
    EXPECT_EQ(CAM_ask_status(o.cavity_mill), CAM_STATUS_APPROVED);
    // CAVITY_MILL was complete before it was approved, and unapproving returns it to that status.
    ops->Unapprove(s, 1, approved);
    EXPECT_EQ(CAM_ask_status(o.cavity_mill), CAM_STATUS_COMPLETE);
    const std::string n(name);
    const std::string st = std::to_string(s);
    const std::string two = "[" + tag(o.floor_finish) + ", " + tag(o.drilling) + "]";
    const std::vector<std::string> lines(host::journal().begin() + static_cast<long>(first_line),
                                         host::journal().end());
    // Views and placements are written as numbers: 0 is the program order view, and the last
    // argument is 0 for before and 2 for after. An array follows its count in square brackets.
    // Paste's two output pointers do not appear in its line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         n + ".Cut(" + st + ", 0, 2, " + two + ")",
                         n + ".Move(" + st + ", 0, 2, " + two + ", " + tag(o.cavity_mill) + ", 0)",
                         n + ".Copy(" + st + ", 0, 1, [" + tag(o.cavity_mill) + "])",
                         n + ".Paste(" + st + ", 0, 1, [" + tag(o.cavity_mill) + "], " + tag(o.drilling) + ", 2)",
                         n + ".Approve(" + st + ", 1, [" + tag(o.cavity_mill) + "])",
                         n + ".Unapprove(" + st + ", 1, [" + tag(o.cavity_mill) + "])",
                     }));
    // Undoing to the mark restores the model, and the mark itself is removed by a separate call.
    // Without that removal the marks of the first pass would still be there in the second.
    ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    EXPECT_EQ(dump(), before) << "the mark took every change back";
  }
}

// Goes through the functions that take the clipboard's root object instead of the setup. The cut
// is made in the machine view, so the source view can be told apart from the program view's 0 and
// the program keeps its members.
TEST_F(SetupJournal, TheClipboardRootAnswersForItsSetup) {
  PARAM* clipboard = SETUP_ask_root(&setup, CAM_VIEW_CLIPBOARD);
  EXPECT_TRUE(CAM_clipboard_is_empty(clipboard));
  EXPECT_FALSE(CAM_clipboard_has_cut_objects(clipboard));
  const tag_t two[] = {o.floor_finish->GetTag(), o.drilling->GetTag()};
  cam->Cut(setup.tag(), CAM_VIEW_MACHINE, 2, two);
  EXPECT_TRUE(CAM_clipboard_has_cut_objects(clipboard));
  EXPECT_FALSE(CAM_clipboard_is_empty(clipboard));
  EXPECT_EQ(CAM_clipboard_ask_count(clipboard), 2);
  EXPECT_EQ(CAM_clipboard_ask_source_view(clipboard), CAM_VIEW_MACHINE);
  // Removing an object that is not in the clipboard is accepted silently. Taking out one of the
  // two cut objects leaves the clipboard in its cut state, as DRILLING still waits there.
  CAM_clipboard_remove(clipboard, o.cavity_mill);  // not in it: nothing
  CAM_clipboard_remove(clipboard, o.floor_finish);
  EXPECT_EQ(names(CAM_ask_members(clipboard)), std::vector<std::string>{"DRILLING"});
  EXPECT_TRUE(CAM_clipboard_has_cut_objects(clipboard));
  CAM_clipboard_set_source_view(clipboard, CAM_VIEW_GEOMETRY);
  EXPECT_EQ(CAM_clipboard_ask_source_view(clipboard), CAM_VIEW_GEOMETRY);
  CAM_clipboard_clear(clipboard);
  EXPECT_TRUE(CAM_clipboard_is_empty(clipboard));
  EXPECT_FALSE(CAM_clipboard_has_cut_objects(clipboard));
  // Anything else is no clipboard.
  for (PARAM* other : {static_cast<PARAM*>(nullptr), o.program, setup.program_root()}) {
    EXPECT_FALSE(CAM_clipboard_is_empty(other));
    EXPECT_EQ(CAM_clipboard_ask_count(other), 0);
    EXPECT_EQ(CAM_clipboard_ask_source_view(other), -1);
    EXPECT_THROW(CAM_clipboard_clear(other), host::Error);
    EXPECT_THROW(CAM_clipboard_set_source_view(other, 0), host::Error);
  }
  EXPECT_EQ(names(CAM_ask_members(o.program)), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}))
      << "the program is untouched";
}

// The copy must reach the clipboard while the journal stays empty. The check is on the whole
// journal, so nothing in the fixture or earlier in this test may write a line.
TEST_F(SetupJournal, TheUnjournalledLookupChangesTheModelWithoutLines) {
  const tag_t copied[] = {o.cavity_mill->GetTag()};
  setup_interface("CAM.CAMSetup", false)->Copy(setup.tag(), CAM_VIEW_PROGRAM, 1, copied);
  EXPECT_EQ(names(CAM_ask_members(setup.clipboard_root())), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_TRUE(host::journal().empty());
}

// Moves objects to each of the three placements and compares the resulting member lists. The
// objects keep the order of the list given, not the order they had in the group.
TEST_F(SetupJournal, PlacementsPutObjectsBeforeAfterOrInsideTheReferenceInTheirOrder) {
  PARAM* second = setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_2");
  struct Row {
    const char* what;
    std::vector<PARAM*> objects;
    // The object the placement refers to. For before and after it is a neighbour and the objects
    // join its parent; for inside it is the group that receives them.
    PARAM* reference;
    int placement;
    // Expected members of PROGRAM after the move; the next field holds those of PROGRAM_2.
    std::vector<std::string> program;
    std::vector<std::string> second;
  };
  const Row rows[] = {
      {"two before the first", {o.drilling, o.floor_finish}, o.cavity_mill, CAM_PLACE_BEFORE,
       {"DRILLING", "FLOOR_FINISH", "CAVITY_MILL"}, {}},
      {"one after the first", {o.drilling}, o.cavity_mill, CAM_PLACE_AFTER,
       {"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}, {}},
      {"two after the last", {o.cavity_mill, o.floor_finish}, o.drilling, CAM_PLACE_AFTER,
       {"DRILLING", "CAVITY_MILL", "FLOOR_FINISH"}, {}},
      {"two before one between them", {o.cavity_mill, o.drilling}, o.floor_finish, CAM_PLACE_BEFORE,
       {"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}, {}},
      {"inside another group", {o.drilling, o.cavity_mill}, second, CAM_PLACE_INSIDE,
       {"FLOOR_FINISH"}, {"DRILLING", "CAVITY_MILL"}},
      {"after a group: into the group's parent", {o.cavity_mill}, second, CAM_PLACE_AFTER,
       {"FLOOR_FINISH", "DRILLING"}, {}},
  };
  // Each row is undone before the next, so all of them start from CAVITY_MILL, FLOOR_FINISH,
  // DRILLING. For example, CAVITY_MILL and FLOOR_FINISH moved after DRILLING give DRILLING,
  // CAVITY_MILL, FLOOR_FINISH: the second object follows the first instead of being squeezed in
  // right behind the reference.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string before = dump();
    const int mark = ZID_arssion_set_mark("Move");
    std::vector<tag_t> tags;
    for (const PARAM* object : row.objects) tags.push_back(object->GetTag());
    cam->Move(setup.tag(), CAM_VIEW_PROGRAM, static_cast<int>(tags.size()), tags.data(), row.reference->GetTag(),
              row.placement);
    EXPECT_EQ(program(), row.program);
    EXPECT_EQ(names(CAM_ask_members(second)), row.second);
    // A move in the program order view must leave the tool alone, so an operation's tool still has
    // to match its parent in view 3, the machine view.
    for (const PARAM* object : row.objects) EXPECT_EQ(OPR_ask_tool(object), CAM_ask_parent_in_view(object, 3));
    ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_mark(mark, nullptr);
    EXPECT_EQ(dump(), before);
  }
  // Placed after a group, an object follows it among its parent's members.
  const tag_t one[] = {o.cavity_mill->GetTag()};
  // This move is made after the loop and is not undone. The reference is a group below the root,
  // so the operation becomes a direct member of the program root, behind PROGRAM_2.
  cam->Move(setup.tag(), CAM_VIEW_PROGRAM, 1, one, second->GetTag(), CAM_PLACE_AFTER);
  EXPECT_EQ(names(CAM_ask_members(setup.program_root())),
            (std::vector<std::string>{"NONE", "PROGRAM", "PROGRAM_2", "CAVITY_MILL"}));
}

// An object cut in one view may be placed in another. It then has no group left in the view it was
// cut from, so it is put under that view's null group and stays reachable there, and it leaves the
// clipboard.
TEST_F(SetupJournal, ACutOperationPastedInAnotherViewIsLeftUnusedInTheViewItWasCutFrom) {
  const tag_t cut[] = {o.drilling->GetTag()};
  cam->Cut(setup.tag(), CAM_VIEW_PROGRAM, 1, cut);
  cam->Move(setup.tag(), CAM_VIEW_METHOD, 1, cut, o.mill_rough->GetTag(), CAM_PLACE_INSIDE);
  EXPECT_EQ(CAM_ask_parent_in_view(o.drilling, CAM_VIEW_METHOD), o.mill_rough);
  EXPECT_EQ(CAM_ask_parent_in_view(o.drilling, CAM_VIEW_PROGRAM), setup.null_group(CAM_VIEW_PROGRAM));
  EXPECT_EQ(CAM_ask_parent_in_view(o.drilling, CAM_VIEW_CLIPBOARD), nullptr);
}

TEST_F(SetupJournal, PastedCopiesGetFreeNamesTheOriginalsValuesAndParentsAndNoPath) {
  // Takes the name FLOOR_FINISH would get for its first copy, but in lower case. The copy is then
  // named FLOOR_FINISH_COPY_1, which shows that names are compared without regard to case.
  PARAM* lower = setup.create_group(CAM_CLASS_NCTASK, "floor_finish_copy");
  o.floor_finish->set_subobject(PARAM_ATT_CUT_FEED, std::make_shared<ZQS::CPARAM_feed_value>(650.0, 1));
  // This name has 29 characters, so with _COPY it would have 34. The expected copy name has 30:
  // the original is cut to its first 25 characters and the suffix is kept whole.
  PARAM* long_named = setup.create_operation(CAM_CLASS_MILL_OPER, "A_VERY_LONG_OPERATION_NAME_28", o.program,
                                             nullptr, nullptr, nullptr);
  // CAVITY_MILL is listed twice on purpose. Paste makes a separate copy for each entry, whereas
  // cut, copy and move refuse a list with a repeated object.
  const tag_t originals[] = {o.cavity_mill->GetTag(), o.cavity_mill->GetTag(), o.floor_finish->GetTag(),
                             long_named->GetTag()};
  // Starts at a value no paste returns, so the check that follows proves that the call wrote the
  // count.
  int count = -1;
  tag_t* pasted = nullptr;
  cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 4, originals, lower->GetTag(), CAM_PLACE_INSIDE, &count, &pasted);
  ASSERT_EQ(count, 4);
  ASSERT_NE(pasted, nullptr);
  std::vector<PARAM*> copies;
  for (int i = 0; i < count; ++i) copies.push_back(dynamic_cast<PARAM*>(OM_ask_object_of_tag(pasted[i])));
  // The tag array belongs to the caller and is released with SM_free. The objects were looked up
  // from it beforehand and are not affected.
  SM_free(pasted);
  EXPECT_EQ(names(copies), (std::vector<std::string>{"CAVITY_MILL_COPY", "CAVITY_MILL_COPY_1", "FLOOR_FINISH_COPY_1",
                                                     "A_VERY_LONG_OPERATION_NAM_COPY"}));
  // The pasted tags come back in the order of the originals, which is also the order of the copies
  // in the group.
  EXPECT_EQ(names(CAM_ask_members(lower)), names(copies));
  PARAM* copy = copies[0];
  EXPECT_EQ(copy->class_id(), o.cavity_mill->class_id());
  EXPECT_DOUBLE_EQ(copy->ask_real(PARAM_ATT_SPINDLE_SPEED), 3000.0);
  // A value set on the original itself is set on the copy too, while an inherited one is not
  // written into it. The copy therefore goes on following its parent groups for part stock.
  EXPECT_TRUE(copy->has_own(PARAM_ATT_SPINDLE_SPEED));
  EXPECT_FALSE(copy->has_own(PARAM_ATT_PART_STOCK)) << "inherited stays inherited";
  EXPECT_EQ(copy->description, "Cavity Mill");
  // The paste names a group for the program order view alone. In the other three views the copy
  // joins the groups of its original.
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_METHOD), o.mill_rough);
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_GEOMETRY), o.workpiece);
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_MACHINE), o.mill_d12);
  EXPECT_EQ(OPR_ask_tool(copy), o.mill_d12);
  // The tool path is not copied, so the copy has to be generated again, and values that come from
  // a path, such as the machining time, must not be carried over either.
  EXPECT_FALSE(OPR_has_path(copy));
  EXPECT_EQ(CAM_ask_status(copy), CAM_STATUS_REGENERATE);
  EXPECT_FALSE(copy->has_own(PARAM_ATT_MACHINING_TIME)) << "path values stay with the original";
  // A sub-object is the copy's own: changing it leaves the original alone.
  auto feed = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(copies[2]->ask_subobject(PARAM_ATT_CUT_FEED));
  ASSERT_NE(feed, nullptr);
  EXPECT_NE(feed, o.floor_finish->ask_subobject(PARAM_ATT_CUT_FEED));
  // CAVITY_MILL_COPY and CAVITY_MILL_COPY_1 are taken by the two pastes, so the next free name has
  // the suffix _COPY_2.
  EXPECT_EQ(setup.copy_name("CAVITY_MILL"), "CAVITY_MILL_COPY_2");
}

// Copies a program holding three operations and a subgroup with one more operation. Copied members
// hang below the copied groups in the pasted view, but share the originals' groups in the other
// views.
TEST_F(SetupJournal, APastedGroupIsCopiedWithEverythingBelowIt) {
  PARAM* sub = setup.create_group(CAM_CLASS_NCTASK, "SUB", o.program);
  setup.create_operation(CAM_CLASS_MILL_OPER, "INNER", sub, o.mill_finish, nullptr, o.drill_d6);
  const tag_t group[] = {o.program->GetTag()};
  int count = 0;
  cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 1, group, o.program->GetTag(), CAM_PLACE_AFTER, &count, nullptr);
  // Counts the listed objects that were pasted, not what came along below them: five further
  // objects are copied here and the count is still 1.
  EXPECT_EQ(count, 1);
  PARAM* copy = setup.find("PROGRAM_COPY");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(names(CAM_ask_members(setup.program_root())), (std::vector<std::string>{"NONE", "PROGRAM", "PROGRAM_COPY"}));
  EXPECT_EQ(names(CAM_ask_members(copy)),
            (std::vector<std::string>{"CAVITY_MILL_COPY", "FLOOR_FINISH_COPY", "DRILLING_COPY", "SUB_COPY"}));
  PARAM* inner = setup.find("INNER_COPY");
  ASSERT_NE(inner, nullptr);
  // The subgroup's member must hang under the copied subgroup. If it kept its original parent, SUB
  // would end up with two members and SUB_COPY with none.
  EXPECT_EQ(CAM_ask_parent_in_view(inner, CAM_VIEW_PROGRAM), setup.find("SUB_COPY"));
  EXPECT_EQ(CAM_ask_parent_in_view(inner, CAM_VIEW_METHOD), o.mill_finish);
  EXPECT_EQ(OPR_ask_tool(inner), o.drill_d6);
  // The copies are appended to the tool's members in the order they were made, so DRILLING_COPY,
  // which lies before the subgroup, precedes INNER_COPY.
  EXPECT_EQ(names(CAM_ask_members(o.drill_d6)), (std::vector<std::string>{"DRILLING", "INNER", "DRILLING_COPY",
                                                                          "INNER_COPY"}));
  // Not into its own subtree.
  EXPECT_THROW(cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 1, group, sub->GetTag(), CAM_PLACE_INSIDE, nullptr, nullptr),
               host::Error);
}

// Pastes objects that are not members of this setup: one handed over through the copy buffer, and
// later one that belongs to no setup. Groups outside this setup cannot serve as parents, so views
// other than the pasted one fall back to this setup's null groups.
TEST_F(SetupJournal, ObjectsOfTheCopyBufferFromAnotherSetupArePastedWithoutItsParents) {
  SETUP other;
  PARAM* foreign = other.create_operation(CAM_CLASS_MILL_OPER, "FOREIGN", nullptr, nullptr, nullptr, nullptr);
  foreign->set_real(PARAM_ATT_STEPOVER_PERCENT, 70.0);
  setup.set_copy_buffer({foreign});
  PARAM** buffer = nullptr;
  int count = 0;
  // Returns an array the caller has to free with SM_free. The tag is read from it before it is
  // released.
  CAM_clipboard_ask_copy_buffer(&buffer, &count);
  ASSERT_EQ(count, 1);
  const tag_t tags[] = {buffer[0]->GetTag()};
  SM_free(buffer);
  cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 1, tags, o.program->GetTag(), CAM_PLACE_INSIDE, nullptr, nullptr);
  PARAM* copy = setup.find("FOREIGN_COPY");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->setup(), &setup);
  EXPECT_DOUBLE_EQ(copy->ask_real(PARAM_ATT_STEPOVER_PERCENT), 70.0);
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_METHOD), setup.null_group(CAM_VIEW_METHOD));
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_MACHINE), setup.null_group(CAM_VIEW_MACHINE));
  EXPECT_EQ(CAM_ask_status(CAM_ask_members(o.program).back()), CAM_STATUS_REGENERATE);
  EXPECT_EQ(CAM_ask_members(other.null_group(CAM_VIEW_PROGRAM)).size(), 1u) << "the original stays where it is";
  // A copy here replaces the other part's buffer, until undo.
  const int mark = ZID_arssion_set_mark("Copy");
  const tag_t here[] = {o.drilling->GetTag()};
  cam->Copy(setup.tag(), CAM_VIEW_PROGRAM, 1, here);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_HOLDS_OBJECTS);
  EXPECT_TRUE(setup.copy_buffer().empty());
  ZID_arssion_undo_mark(mark);
  UNDO_ZQ_delete_mark(mark, nullptr);
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_COPY_BUFFER);
  // An object of no setup at all.
  ZQS::PARAM loose("LOOSE", CAM_CLASS_MILL_OPER);
  const tag_t loose_tag[] = {loose.GetTag()};
  // Pasted in the geometry view this time, so the workpiece becomes the parent there and the
  // program order view is the one that falls back to its null group.
  cam->Paste(setup.tag(), CAM_VIEW_GEOMETRY, 1, loose_tag, o.workpiece->GetTag(), CAM_PLACE_INSIDE, nullptr, nullptr);
  PARAM* loose_copy = setup.find("LOOSE_COPY");
  ASSERT_NE(loose_copy, nullptr);
  EXPECT_EQ(CAM_ask_parent_in_view(loose_copy, CAM_VIEW_GEOMETRY), o.workpiece);
  EXPECT_EQ(CAM_ask_parent_in_view(loose_copy, CAM_VIEW_PROGRAM), setup.null_group(CAM_VIEW_PROGRAM));
}

// Covers three starting states: complete, to be posted again, and without a path. Approving keeps
// the former status so that unapproving can return to it instead of to one fixed value.
TEST_F(SetupJournal, ApprovingAndUnapprovingChangeTheStatusOfOperationsWithAPath) {
  struct Row {
    PARAM* operation;
    // Status before approval, and the one expected again after unapproving.
    int status;
    int approved;
  };
  const Row rows[] = {
      {o.cavity_mill, CAM_STATUS_COMPLETE, CAM_STATUS_APPROVED},
      {o.floor_finish, CAM_STATUS_REPOST, CAM_STATUS_APPROVED},
      {o.drilling, CAM_STATUS_REGENERATE, CAM_STATUS_REGENERATE},  // no path: nothing to approve
  };
  const std::string before = dump();
  const int mark = ZID_arssion_set_mark("Approve");
  const tag_t program[] = {o.program->GetTag()};
  cam->Approve(setup.tag(), 1, program);  // a group stands for its operations
  for (const Row& row : rows) EXPECT_EQ(CAM_ask_status(row.operation), row.approved) << row.operation->name();
  EXPECT_EQ(CAM_ask_status(o.program), CAM_STATUS_REGENERATE) << "the program's own status still says regenerate";
  // The second call must not record approved as the former status. FLOOR_FINISH goes from repost
  // to approved, stays there, and must come back to repost; if the second call overwrote the kept
  // value, it would stay approved.
  cam->Approve(setup.tag(), 1, program);  // twice: the status before approval is kept
  cam->Unapprove(setup.tag(), 1, program);
  for (const Row& row : rows) EXPECT_EQ(CAM_ask_status(row.operation), row.status) << row.operation->name();
  cam->Approve(setup.tag(), 1, program);
  ZID_arssion_undo_mark(mark);
  EXPECT_EQ(dump(), before);
  // Approved before this session knew of it: unapproving makes it complete.
  CAM_set_status(o.drilling, CAM_STATUS_APPROVED);
  const tag_t drilling[] = {o.drilling->GetTag()};
  cam->Unapprove(setup.tag(), 1, drilling);
  EXPECT_EQ(CAM_ask_status(o.drilling), CAM_STATUS_COMPLETE);
  UNDO_ZQ_delete_mark(mark, nullptr);
}

// Runs a table of calls that must be refused. For each, the error code, a fragment of the message,
// the unchanged setup and the unchanged journal are checked.
TEST_F(SetupJournal, RefusedCallsSayWhyChangeNothingAndWriteNoLine) {
  // DRILLING was cut and then a copy emptied the clipboard: it is in no
  // program group and waits nowhere.
  PARAM* cut_away = o.drilling;
  const tag_t cut_tags[] = {cut_away->GetTag()};
  cam->Cut(setup.tag(), CAM_VIEW_PROGRAM, 1, cut_tags);
  const tag_t copy_tags[] = {o.floor_finish->GetTag()};
  cam->Copy(setup.tag(), CAM_VIEW_PROGRAM, 1, copy_tags);
  const tag_t s = setup.tag();
  const tag_t mill = o.cavity_mill->GetTag();
  const tag_t finish = o.floor_finish->GetTag();
  // The null group of the program order view, a system object. The rows use it as a reference
  // nothing may be placed before and as an object that can be neither pasted nor deleted.
  const tag_t none = setup.null_group(CAM_VIEW_PROGRAM)->GetTag();
  const tag_t both[] = {mill, finish};
  const tag_t twice[] = {mill, mill};
  // The first tag is valid and the second is not. The whole list has to be checked before anything
  // is changed, or CAVITY_MILL would already be cut when the bad tag is met.
  const tag_t unknown[] = {mill, 999999};
  ZQS::JAM::Update* update = update_interface();
  int list = 0;
  struct Row {
    const char* what;
    // The calls capture the locals above by reference and run later in the loop, so those locals
    // have to be declared before the table and live as long as it does.
    std::function<void()> call;
    const char* message;
  };
  const Row rows[] = {
      {"an unknown setup", [&] { cam->Copy(s + 1000, 0, 2, both); }, "no setup has the tag"},
      {"an unknown object", [&] { cam->Cut(s, 0, 2, unknown); }, "no object of a setup has the tag 999999"},
      {"a negative count", [&] { cam->Approve(s, -1, both); }, "cannot be negative"},
      {"no tags", [&] { cam->Unapprove(s, 2, nullptr); }, "no tags were given"},
      {"cut in the clipboard view", [&] { cam->Cut(s, CAM_VIEW_CLIPBOARD, 2, both); }, "views 0 to 3"},
      {"move in the clipboard view", [&] { cam->Move(s, CAM_VIEW_CLIPBOARD, 1, both, mill, 1); }, "views 0 to 3"},
      {"an unknown placement", [&] { cam->Move(s, 0, 1, both, finish, 3); }, "placement 3 is not"},
      {"next to itself", [&] { cam->Move(s, 0, 2, both, finish, CAM_PLACE_AFTER); }, "next to or inside itself"},
      {"listed twice", [&] { cam->Move(s, 0, 2, twice, finish, CAM_PLACE_AFTER); }, "is listed twice"},
      {"cut twice", [&] { cam->Cut(s, 0, 2, twice); }, "is listed twice"},
      {"copied twice", [&] { cam->Copy(s, 0, 2, twice); }, "is listed twice"},
      {"next to a root", [&] { cam->Move(s, 0, 1, both, setup.program_root()->GetTag(), 2); }, "next to"},
      {"before the unused objects", [&] { cam->Move(s, 0, 1, both, none, CAM_PLACE_BEFORE); }, "before \"NONE\""},
      {"inside an operation", [&] { cam->Move(s, 0, 1, both, finish, CAM_PLACE_INSIDE); }, "is not a group of"},
      {"a group into another view",
       [&] {
         const tag_t mcs[] = {o.mcs_mill->GetTag()};
         cam->Move(s, 0, 1, mcs, o.program->GetTag(), 1);
       },
       "has no place in the program order view"},
      {"a group below itself",
       [&] {
         const tag_t mcs[] = {o.mcs_mill->GetTag()};
         cam->Move(s, CAM_VIEW_GEOMETRY, 1, mcs, o.workpiece->GetTag(), CAM_PLACE_INSIDE);
       },
       "cannot be placed below itself"},
      {"an object neither in the view nor waiting",
       [&] { cam->Move(s, 0, 1, cut_tags, o.program->GetTag(), CAM_PLACE_INSIDE); }, "nor waiting in the clipboard"},
      {"pasting a system object",
       [&] {
         const tag_t system[] = {none};
         cam->Paste(s, 0, 1, system, o.program->GetTag(), 1, nullptr, nullptr);
       },
       "system object"},
      {"deleting a system object",
       [&] {
         const tag_t system[] = {none};
         update->AddObjectsToDelete(1, system, &list);
       },
       "system object"},
      {"updating an unknown list", [&] { update->DoUpdate(0, 4711); }, "no list 4711"},
  };
  // Taken after the preparing cut and copy, so both the state and the two journal lines they
  // produced belong to the baseline.
  const std::string before = dump();
  const std::size_t lines = host::journal().size();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      row.call();
      // Reached when the call returns normally. Without it, a call that is wrongly accepted could
      // pass this part unnoticed, because the checks in the handler would not run.
      ADD_FAILURE() << "not refused";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), CAM_kSetupError);
      EXPECT_NE(e.message().find(row.message), std::string::npos) << e.message();
    }
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(host::journal().size(), lines);
  }
  // Refused calls may not leave memory behind, such as a result array allocated before the error
  // was found.
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

// What the "setup_paste" list was called with.
struct PasteProbe {
  std::vector<std::string> calls;
  // The reply given to the order question. It defaults to OK, so tests that do not care about the
  // question have their moves carried out.
  int answer = MT_ANSWER_OK;
};
// Lets the plain callback function reach the probe of the running test. It is set only while a
// SetupPasteList fixture exists, and the listener dereferences it unchecked.
PasteProbe* g_paste = nullptr;

// The list is called with two kinds of record: a question about the order, which expects an
// answer, and a report of what was placed. Both are written down as text in the order of the
// calls, so a test can check that the question comes before the report.
void paste_listener(int, const void* data, void*) {
  const auto* record = static_cast<const UI_SETUP_paste_record_s*>(data);
  if (record->kind == UI_SETUP_PASTE_ORDER_QUESTION) {
    g_paste->calls.push_back("order " + record->moved_operation->name() + " after " +
                             record->previous_operation->name());
    // The answer travels back inside the record itself, but the callback receives its data as
    // const, hence the cast.
    const_cast<UI_SETUP_paste_record_s*>(record)->answer = g_paste->answer;
    return;
  }
  std::string line = "placed";
  // Follows the ring from its first node, so the names appear in the order in which the objects
  // were placed.
  for (const RING_node_s* node = record->pasted->first; node; node = node->next)
    line += " " + static_cast<const PARAM*>(node->app_data)->name();
  line += ", reveal " + (record->reveal ? record->reveal->name() : std::string("none"));
  g_paste->calls.push_back(line);
}

class SetupPasteList : public SetupJournal {
 protected:
  // The probe pointer is set before the listener is registered, and the destructor takes the two
  // steps back in reverse. The listener is thus never registered while g_paste is null.
  SetupPasteList() {
    g_paste = &probe;
    registration = CALLBACK_add_function(CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE), paste_listener, nullptr);
  }
  ~SetupPasteList() override {
    CALLBACK_remove_function(registration);
    g_paste = nullptr;
  }
  PasteProbe probe;
  CALLBACK_handle_t registration = nullptr;
};

// One report is expected per call, not one per object. The object to reveal is the first one
// placed, and for a paste the report names the copy, not the original.
TEST_F(SetupPasteList, MoveAndPasteReportWhatTheyPlaced) {
  const tag_t moved[] = {o.drilling->GetTag(), o.floor_finish->GetTag()};
  cam->Move(setup.tag(), CAM_VIEW_PROGRAM, 2, moved, o.cavity_mill->GetTag(), CAM_PLACE_BEFORE);
  const tag_t copied[] = {o.cavity_mill->GetTag()};
  cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 1, copied, o.program->GetTag(), CAM_PLACE_INSIDE, nullptr, nullptr);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"placed DRILLING FLOOR_FINISH, reveal DRILLING",
                                                   "placed CAVITY_MILL_COPY, reveal CAVITY_MILL_COPY"}));
}

TEST_F(SetupPasteList, TheOrderRuleAsksAndADeclinedAnswerTakesTheMoveBack) {
  // Drilling should not follow a milling operation.
  setup.set_order_rule([](const PARAM* moved, const PARAM* previous) {
    return moved->class_id() == CAM_CLASS_OLDOPR && previous->class_id() == CAM_CLASS_MILL_OPER;
  });
  const int mark = ZID_arssion_set_mark("Move");
  const std::string before = dump();
  const tag_t drilling[] = {o.drilling->GetTag()};
  probe.answer = MT_ANSWER_CANCEL;
  // A declined question gives 1, the number of the refused move's result, and there is no placed
  // report: the one recorded call is the question.
  EXPECT_EQ(cam->Move(setup.tag(), CAM_VIEW_PROGRAM, 1, drilling, o.cavity_mill->GetTag(), CAM_PLACE_AFTER), 1);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"order DRILLING after CAVITY_MILL"});
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(UNDO_ask_mark_count(), 1) << "the operation's own mark is gone";
  int count = -1;
  tag_t* pasted = nullptr;
  // A declined paste is no error. It sets the count to 0 and the array to null, overwriting the -1
  // above, so there is nothing to free.
  cam->Paste(setup.tag(), CAM_VIEW_PROGRAM, 1, drilling, o.cavity_mill->GetTag(), CAM_PLACE_AFTER, &count, &pasted);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pasted, nullptr);
  EXPECT_EQ(dump(), before);

  probe.calls.clear();
  probe.answer = MT_ANSWER_OK;
  EXPECT_EQ(cam->Move(setup.tag(), CAM_VIEW_PROGRAM, 1, drilling, o.cavity_mill->GetTag(), CAM_PLACE_AFTER), 0);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"order DRILLING after CAVITY_MILL",
                                                   "placed DRILLING, reveal DRILLING"}));
  EXPECT_EQ(program(), (std::vector<std::string>{"CAVITY_MILL", "DRILLING", "FLOOR_FINISH"}));
  // An accepted move leaves its changes under the mark the caller set earlier, so undoing to that
  // mark takes the move back as well.
  ZID_arssion_undo_mark(mark);
  EXPECT_EQ(dump(), before) << "the kept move belongs to the caller's mark";
  // Only the program order view has an order.
  probe.calls.clear();
  // MILL_ROUGH already holds CAVITY_MILL, so the rule would match this pair too. No question is
  // recorded because the rule is consulted for the program order view alone.
  cam->Move(setup.tag(), CAM_VIEW_METHOD, 1, drilling, o.mill_rough->GetTag(), CAM_PLACE_INSIDE);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"placed DRILLING, reveal DRILLING"});
  UNDO_ZQ_delete_mark(mark, nullptr);
}

// Deletion takes two steps: AddObjectsToDelete collects the objects under a list number, and
// DoUpdate deletes them and runs the update. The copy made first puts CAVITY_MILL into the
// clipboard, so the deletion has to clear that too.
TEST_F(SetupJournal, UpdateDeletesTheListedObjectsInsideTheCallersMark) {
  const tag_t copied[] = {o.cavity_mill->GetTag()};
  cam->Copy(setup.tag(), CAM_VIEW_PROGRAM, 1, copied);
  const std::string before = dump();
  auto* session = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  int mark = 0;
  session->SetUndoMark(ZQS::JAM::Session::kVisible, "Delete", &mark);
  const std::size_t first_line = host::journal().size();
  // CAVITY_MILL is listed along with the program it belongs to. Deleting the program takes its
  // operations with it, and the separate entry must not make the call fail.
  const tag_t doomed[] = {o.program->GetTag(), o.cavity_mill->GetTag(), o.mill_d12->GetTag()};
  ZQS::JAM::Update* update = update_interface();
  int list = 0;
  update->AddObjectsToDelete(3, doomed, &list);
  EXPECT_GT(list, 0);
  EXPECT_TRUE(setup.holds(o.program)) << "listing deletes nothing yet";
  const int updates = host::geom::update_count();
  update->DoUpdate(mark, list);
  // Three listed objects still cause a single update, which matters because an update per object
  // would show up in this count.
  EXPECT_EQ(host::geom::update_count(), updates + 1);
  // FLOOR_FINISH and DRILLING were not listed; they go because their program does.
  for (const PARAM* gone : {o.program, o.cavity_mill, o.floor_finish, o.drilling, o.mill_d12})
    EXPECT_FALSE(setup.holds(gone)) << gone->name();
  EXPECT_TRUE(CAM_ask_members(setup.clipboard_root()).empty());
  EXPECT_EQ(CAM_clipboard_ask_status(), CAM_CLIPBOARD_EMPTY);
  const std::vector<std::string> lines(host::journal().begin() + static_cast<long>(first_line),
                                       host::journal().end());
  // The list number is an output of the first call and is missing from its line, but it is an
  // input of the second and appears there.
  EXPECT_EQ(lines, (std::vector<std::string>{"Update.AddObjectsToDelete(3, [" + tag(o.program) + ", " +
                                                 tag(o.cavity_mill) + ", " + tag(o.mill_d12) + "])",
                                             "Update.DoUpdate(" + std::to_string(mark) + ", " +
                                                 std::to_string(list) + ")"}));
  EXPECT_THROW(update->DoUpdate(mark, list), host::Error) << "a list is used up";
  session->UndoToMark(mark, nullptr);
  EXPECT_EQ(dump(), before) << "undo brings the objects back with their members and the clipboard";
  session->DeleteUndoMark(mark, nullptr, false);
}

// Makes the second of two deletions fail, to check that the first is not left standing. PROGRAM
// can be deleted; DRILL_D6 cannot once it has become a system object.
TEST_F(SetupJournal, AFailedDeletionIsUndoneToTheMarkGiven) {
  const std::string before = dump();
  const int mark = ZID_arssion_set_mark("Delete");
  const tag_t doomed[] = {o.program->GetTag(), o.drill_d6->GetTag()};
  int list = 0;
  update_interface()->AddObjectsToDelete(2, doomed, &list);
  // The flag has to be set after listing, because AddObjectsToDelete itself refuses system objects
  // and the failure is wanted in DoUpdate.
  setup.set_system(o.drill_d6, true);  // made a system object after it was listed
  // Noted after the listing has written its own line, so the comparison shows that the failed
  // DoUpdate added none.
  const std::size_t lines = host::journal().size();
  EXPECT_THROW(update_interface()->DoUpdate(mark, list), host::Error);
  EXPECT_EQ(host::journal().size(), lines);
  // Cleared before the dumps are compared, since the first dump was taken while DRILL_D6 was an
  // ordinary object.
  setup.set_system(o.drill_d6, false);
  EXPECT_TRUE(setup.holds(o.program)) << "the program deleted first came back";
  EXPECT_EQ(dump(), before);
  // The failed call undoes to the mark but does not delete it, so the caller can still use it and
  // has to delete it, as the next line does.
  EXPECT_STREQ(UNDO_ask_mark_name(mark), "Delete") << "the mark stays for the caller";
  UNDO_ZQ_delete_mark(mark, nullptr);
}

}  // namespace setup_journal_test
