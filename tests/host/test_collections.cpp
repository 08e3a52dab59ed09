// The CAM core's collections that make operations and groups from template
// objects, its next default names, the groups' parent and insertion tests,
// and the feature geometry made from selected machining features with the
// machining data of its operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/names.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace collections_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture shared by the tests. It makes one session current and reaches the operation and group
// collections the way a journal does, by interface name. The tests then act on the sample setup's
// objects through those collections or straight on the setup.
class CollectionTest : public host::testing::HostTest {
 protected:
  // The body runs after all members below are built, so the sample session and its setup already
  // exist when the sample templates are put in use and the session becomes current.
  CollectionTest() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
  }
  // Runs before the members are destroyed. Without it the current-session pointer would outlive
  // the session object it points to.
  ~CollectionTest() override { ZID_arssion_set_current(nullptr); }

  // The lookup returns a general interface, and the cast gives null when the name belongs to some
  // other kind of collection.
  ZQS::JAM::OperationCollectionBase* operations(const char* name = "CAM.OperationCollection") {
    return dynamic_cast<ZQS::JAM::OperationCollectionBase*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  }
  ZQS::JAM::GroupCollectionBase* groups(const char* name = "CAM.NCGroupCollection") {
    return dynamic_cast<ZQS::JAM::GroupCollectionBase*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  }
  // Reads the object, so it must not be null; a call that wants no object passes a zero tag
  // instead.
  tag_t tag(const PARAM* object) { return object->GetTag(); }
  // Makes a FACE_MILLING operation in the sample's groups.
  tag_t face_milling(bool name_is_default, const char* name) {
    tag_t made = NULL_TAG;
    // The four parents go in the order program, method, machine, geometry. All are plain tags, so
    // the compiler can't notice two that are swapped; the setup refuses a parent of the wrong view
    // at run time, as the refusal table below shows.
    operations()->CreateOperation(setup.tag(), tag(o.program), tag(o.mill_rough), tag(o.mill_d12), tag(o.workpiece),
                                  "general", "FACE_MILLING", name_is_default, name, &made);
    return made;
  }
  // Turns a refusal into a value that table rows can compare: the code of the host::Error, or 0
  // when the call returns normally. Exceptions of other types pass through and fail the test.
  int error_code(const std::function<void()>& call) {
    try {
      call();
    } catch (const host::Error& e) {
      return e.code();
    }
    return 0;
  }

  // Declaration order matters here: the two references at the end are taken from the sample, so
  // the sample has to be declared before them.
  ZID_arssion session;
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(CollectionTest, AnOperationIsMadeUnderItsFourParentsAndUndoTakesItBack) {
  char name[CAM_kDefaultNameSize];
  ASSERT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, "FACE_MILLING", name), 0);
  EXPECT_STREQ(name, "FACE_MILLING");
  // Both the count and the mark are taken before the first creation, so one undo has to remove
  // both operations made below and bring the count back to this number.
  const std::size_t count = setup.object_count();
  const UNDO_mark_t mark = UNDO_set_mark("Create Operation");
  // The name just offered is handed back as an explicit one, which shows that a default name is
  // accepted by the creation call.
  PARAM* op = CSO_ask_object_of_tag(face_milling(false, name));
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->name(), "FACE_MILLING");
  EXPECT_EQ(PARAM_ask_class_id(op), CAM_CLASS_PMOP_FC);
  EXPECT_EQ(setup.parent(op, CAM_VIEW_PROGRAM), o.program);
  EXPECT_EQ(setup.parent(op, CAM_VIEW_METHOD), o.mill_rough);
  EXPECT_EQ(setup.parent(op, CAM_VIEW_GEOMETRY), o.workpiece);
  EXPECT_EQ(setup.parent(op, CAM_VIEW_MACHINE), o.mill_d12);
  EXPECT_EQ(setup.members(o.program).back(), op) << "last in its program";
  EXPECT_THAT(host::journal().back(), HasSubstr("CAM.OperationCollection.CreateOperation("));
  // The core's next default name follows what the setup holds (letter case ignored).
  ASSERT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, "face_milling", name), 0);
  EXPECT_STREQ(name, "face_milling_1");
  // With the default flag set, the passed name plays no part. The base is the template subtype
  // FACE_MILLING, which is taken, so the result is FACE_MILLING_1.
  PARAM* second = CSO_ask_object_of_tag(face_milling(true, "ignored"));
  EXPECT_EQ(second->name(), "FACE_MILLING_1") << "a default name is the core's own";

  UNDO_undo_to_mark(mark);
  EXPECT_EQ(setup.object_count(), count);
  EXPECT_FALSE(setup.holds(op));
  ASSERT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, "FACE_MILLING", name), 0);
  EXPECT_STREQ(name, "FACE_MILLING");
  // The buffer still holds FACE_MILLING from the call above, so finding it empty proves that a
  // refused request clears it rather than leaving the old answer.
  EXPECT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, "", name), CAM_kCreateError);
  EXPECT_STREQ(name, "");
}

// The next default name is the first of base, base_1, base_2 ... that no
// object has, letter case ignored; each candidate keeps its suffix whole and
// cuts the base to fit the name length. Names that only look like a
// candidate do not take its place.
TEST_F(CollectionTest, TheDefaultNameIsTheFirstFreeOfTheBaseAndItsNumberedNames) {
  // 26 letters and 2 digits make 28 characters, which leaves exactly two for a suffix such as _1
  // within a 30-character name.
  const std::string cut28 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";  // a 30-character base cut for "_n"
  const std::string base30 = cut28 + "23";
  // Each case creates the held names, asks for the default of base and compares it with expected.
  // Numbers count as numbers: with P and P_1 to P_11 held, the answer is P_12. The suffix decides
  // the cut: _9 leaves 28 characters of the base, _10 only 27. A 33-character base is cut to 30
  // even without a suffix.
  struct Case {
    const char* what;
    std::string base;
    std::vector<std::string> held;
    std::string expected;
  } cases[] = {
      {"nothing held", "FACE_MILLING", {}, "FACE_MILLING"},
      {"the base held in another case", "FACE_MILLING", {"face_milling"}, "FACE_MILLING_1"},
      {"a run held", "FACE_MILLING", {"FACE_MILLING", "Face_Milling_1", "FACE_MILLING_2"}, "FACE_MILLING_3"},
      {"a gap in the run", "FACE_MILLING", {"FACE_MILLING", "FACE_MILLING_2"}, "FACE_MILLING_1"},
      {"look-alikes",
       "FACE_MILLING",
       {"FACE_MILLING", "FACE_MILLING_01", "FACE_MILLING_1X", "XFACE_MILLING_1", "FACE_MILLING__1", "FACE_MILLIN_1"},
       "FACE_MILLING_1"},
      {"the numbered name only", "FACE_MILLING", {"FACE_MILLING_1"}, "FACE_MILLING"},
      {"two-digit numbers",
       "P",
       {"P", "P_1", "P_2", "P_3", "P_4", "P_5", "P_6", "P_7", "P_8", "P_9", "P_10", "P_11"},
       "P_12"},
      {"a long base cut for the suffix", base30, {base30}, cut28 + "_1"},
      {"a cut base held whole", base30, {base30, cut28 + "_1", cut28 + "_2"}, cut28 + "_3"},
      {"the base is its own first numbered name", cut28 + "_1", {cut28 + "_1"}, cut28 + "_2"},
      {"a longer suffix cuts one more",
       base30,
       {base30, cut28 + "_1", cut28 + "_2", cut28 + "_3", cut28 + "_4", cut28 + "_5", cut28 + "_6", cut28 + "_7",
        cut28 + "_8", cut28 + "_9"},
       cut28.substr(0, 27) + "_10"},
      {"a base longer than a name", base30 + "XYZ", {}, base30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UNDO_mark_t mark = UNDO_set_mark("held names");
    // Held names must differ by more than letter case within one case, because creating an
    // operation under a name in use is refused.
    for (const std::string& name : c.held) ASSERT_NE(face_milling(false, name.c_str()), NULL_TAG) << name;
    char name[CAM_kDefaultNameSize];
    ASSERT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, c.base.c_str(), name), 0);
    EXPECT_EQ(std::string(name), c.expected);
    // An operation made with the default name takes exactly that name.
    if (c.base == "FACE_MILLING") {
      PARAM* made = CSO_ask_object_of_tag(face_milling(true, ""));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->name(), c.expected);
    }
    // Undoing to the mark removes the held operations and the one made by default, so the next
    // case starts from the plain sample again.
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
  }
}

// The names in use follow every change of what the setup holds and what its
// objects are called: a name goes free when its object is deleted (with the
// group above it too), renamed or its creation undone, and is taken again
// when that is undone; a name two objects share stays taken while one has
// it; pasted copies take theirs. The next default name follows each change.
TEST_F(CollectionTest, NamesInUseFollowDeleteRenamePasteAndUndo) {
  const auto exists = [](const std::string& name) { return CAM_name_exists(CAM_CLASS_OPR, name.c_str()); };
  const auto default_name = [] {
    char name[CAM_kDefaultNameSize];
    EXPECT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, "FACE_MILLING", name), 0);
    return std::string(name);
  };
  // The change functions below capture this vector by reference and index it when they run, so
  // they see the operations made for the current case. The index equals the name's number: ops[2]
  // is FACE_MILLING_2.
  std::vector<PARAM*> ops;  // FACE_MILLING, FACE_MILLING_1 ... FACE_MILLING_3
  // After change runs, the freed names must be gone, the taken ones present, and next_default the
  // answer for base FACE_MILLING. Pasting one operation twice gives two copies with different
  // names, and neither has the form FACE_MILLING_n, so the next default stays FACE_MILLING_4.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> freed;
    std::vector<std::string> taken;
    std::string next_default;
  } cases[] = {
      {"delete", [&] { setup.remove(ops[1]); }, {"FACE_MILLING_1"}, {"FACE_MILLING", "FACE_MILLING_2"}, "FACE_MILLING_1"},
      {"delete of the group above",
       [&] { setup.remove(o.program); },
       {"FACE_MILLING", "FACE_MILLING_3", "PROGRAM", "CAVITY_MILL"},
       {"MILL_ROUGH"},
       "FACE_MILLING"},
      {"rename", [&] { ops[2]->set_name("Renamed"); }, {"FACE_MILLING_2"}, {"RENAMED"}, "FACE_MILLING_2"},
      {"rename to a default name",
       [&] { ops[0]->set_name("face_milling_4"); },
       {"FACE_MILLING"},
       {"FACE_MILLING_4"},
       "FACE_MILLING"},
      {"rename in another case", [&] { ops[3]->set_name("face_milling_3"); }, {}, {"FACE_MILLING_3"}, "FACE_MILLING_4"},
      {"a shared name stays while one object has it",
       [&] {
         // Renaming, unlike creation, lets two objects end up with one name, here differing only
         // in case. Removing the first must not free TWIN, since the second still carries it.
         ops[1]->set_name("TWIN");
         ops[2]->set_name("twin");
         setup.remove(ops[1]);
       },
       {"FACE_MILLING_1", "FACE_MILLING_2"},
       {"TWIN"},
       "FACE_MILLING_1"},
      {"paste",
       [&] { setup.paste(CAM_VIEW_PROGRAM, {ops[3], ops[3]}, o.program, CAM_PLACE_INSIDE); },
       {},
       {"FACE_MILLING_3_COPY", "FACE_MILLING_3_COPY_1"},
       "FACE_MILLING_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two marks are nested: this one lies before the four creations, the later one between them
    // and the change. That lets the change be undone and checked on its own before the creations
    // are undone too.
    const UNDO_mark_t made = UNDO_set_mark("made");
    ops.clear();
    for (int i = 0; i < 4; ++i) ops.push_back(CSO_ask_object_of_tag(face_milling(true, "")));
    // Guards the link between index and number that the change functions rely on.
    ASSERT_EQ(ops.back()->name(), "FACE_MILLING_3");
    // Some of the taken names, such as FACE_MILLING in the first case, were in use before the
    // change as well. Undo is therefore checked against the recorded state, not against the
    // opposite of what the change did.
    std::map<std::string, bool> before;
    for (const auto* names : {&c.freed, &c.taken})
      for (const std::string& name : *names) before[name] = exists(name);
    const UNDO_mark_t changed = UNDO_set_mark("changed");
    c.change();
    for (const std::string& name : c.freed) EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : c.taken) EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(default_name(), c.next_default);
    // Undo takes every name back where it was.
    UNDO_undo_to_mark(changed);
    for (const auto& [name, held] : before) EXPECT_EQ(exists(name), held) << name << " after undo";
    // All four operations are back under their first names, so the base and numbers 1 to 3 are
    // taken and 4 is next.
    EXPECT_EQ(default_name(), "FACE_MILLING_4") << "after undo";
    UNDO_undo_to_mark(made);
    UNDO_delete_mark(made);
    // The first undo already took back any rename, so each object is called what it was created
    // as, and that is the name that must now be free.
    for (const PARAM* op : ops) EXPECT_FALSE(exists(op->name())) << op->name() << ": its creation was undone";
    EXPECT_EQ(default_name(), "FACE_MILLING");
  }
}

// A name held as long as a name may be is a numbered default name of every
// base it begins: when it goes free, each of those looks at it again.
TEST_F(CollectionTest, AFullLengthNumberedNameGoingFreeIsTheNextDefaultOfTheLongerBases) {
  const std::string cut28 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";
  const std::string base30 = cut28 + "23";
  const auto default_name = [](const std::string& base) {
    char name[CAM_kDefaultNameSize];
    EXPECT_EQ(CAM_ask_default_name(CAM_CLASS_OPR, base.c_str(), name), 0);
    return std::string(name);
  };
  // Shares its first 28 characters with the other long base, so both run through the same numbered
  // names once they are cut.
  const std::string other30 = cut28 + "XY";
  face_milling(false, base30.c_str());
  face_milling(false, other30.c_str());
  PARAM* first = CSO_ask_object_of_tag(face_milling(false, (cut28 + "_1").c_str()));
  face_milling(false, (cut28 + "_2").c_str());
  // The third base is itself 30 characters long and is cut to the same 28, so all three find _1
  // and _2 held and stop at _3. Asking before the removal matters: an answer remembered from here
  // would show up below as a stale _3.
  for (const std::string& base : {base30, other30, cut28 + "_1"}) ASSERT_EQ(default_name(base), cut28 + "_3") << base;
  setup.remove(first);
  // The freed name is reached in two ways: for the two long bases it is the first numbered
  // candidate, for the third it is the base itself.
  for (const std::string& base : {base30, other30, cut28 + "_1"}) EXPECT_EQ(default_name(base), cut28 + "_1") << base;
}

// The names are looked at first after objects were renamed and deleted:
// what the setup holds then is what counts.
TEST_F(CollectionTest, ChangesBeforeTheFirstLookUpCount) {
  // Nothing in this test asks about names before these two changes; a query placed above them
  // would defeat its purpose.
  o.cavity_mill->set_name("ROUGHING");
  setup.remove(o.drilling);
  EXPECT_FALSE(CAM_name_exists(CAM_CLASS_OPR, "CAVITY_MILL"));
  EXPECT_TRUE(CAM_name_exists(CAM_CLASS_OPR, "roughing"));
  EXPECT_FALSE(CAM_name_exists(CAM_CLASS_OPR, "DRILLING"));
  EXPECT_TRUE(CAM_name_exists(CAM_CLASS_OPR, "floor_finish"));
}

// A creation the setup refuses after making the object leaves its name free.
TEST_F(CollectionTest, ARefusedCreationLeavesItsNameFree) {
  // Makes sure the name is free to begin with, so that finding it in use after the refusal could
  // only come from the refused creation.
  ASSERT_FALSE(CAM_name_exists(CAM_CLASS_NCTASK, "REFUSED"));
  EXPECT_THROW(setup.create_group(CAM_CLASS_MILL_OPER, "REFUSED"), host::Error);
  EXPECT_FALSE(CAM_name_exists(CAM_CLASS_NCTASK, "REFUSED"));
  // The same name with a class the setup accepts now goes through, so the refusal has not blocked
  // it for later use either.
  setup.create_group(CAM_CLASS_NCTASK, "REFUSED");
  EXPECT_TRUE(CAM_name_exists(CAM_CLASS_NCTASK, "refused"));
}

TEST_F(CollectionTest, RefusalsMakeNothingAndSayWhy) {
  // The object count and the journal length are fixed before any row runs. The rows share one
  // setup without undo, which works only because each of them must leave it unchanged.
  const std::size_t count = setup.object_count();
  const std::size_t lines = host::journal().size();
  // One refused call with the code it must throw. The name-in-use row asks for cavity_mill against
  // the sample's CAVITY_MILL, and the message repeats the caller's spelling.
  struct Row {
    const char* what;
    std::function<void()> call;
    int code;
    const char* message;  // noted failure message ("" for none)
  };
  tag_t out = 0;
  const Row rows[] = {
      {"name in use", [&] { face_milling(false, "cavity_mill"); }, CAM_kNameExists, "The name cavity_mill already exists."},
      {"invalid name", [&] { face_milling(false, "_X"); }, CAM_kCreateError, ""},
      {"unknown subtype",
       [&] {
         operations()->CreateOperation(setup.tag(), tag(o.program), tag(o.mill_rough), tag(o.mill_d12),
                                       tag(o.workpiece), "general", "NO_SUCH", false, "X", &out);
       },
       CAM_kCreateError, ""},
      {"parent of another view",
       [&] {
         operations()->CreateOperation(setup.tag(), tag(o.workpiece), tag(o.mill_rough), tag(o.mill_d12),
                                       tag(o.workpiece), "general", "FACE_MILLING", false, "X", &out);
       },
       CAM_kCreateError, ""},
      {"no work part",
       [&] { groups()->CreateGeometry(setup.tag(), tag(o.mcs_mill), "hole_making", "PART_HOLES", false, "H", &out); },
       CAM_kPartGeometry, "none is loaded"},
      {"unknown setup", [&] { groups()->CreateProgram(0, tag(o.program), "general", "PROGRAM", true, "", &out); },
       CAM_kCreateError, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(error_code(row.call), row.code) << row.what;
    if (*row.message) { EXPECT_THAT(ERROR_ask_fail_message(row.code), HasSubstr(row.message)) << row.what; }
    EXPECT_EQ(setup.object_count(), count) << row.what;
  }
  EXPECT_EQ(host::journal().size(), lines) << "refused calls write no journal line";
  // Once a work part is set, the hole geometry call that was refused above succeeds with the same
  // parent and template, which pins that refusal on the work part alone.
  host::geom::set_work_part("block.prt");
  groups()->CreateGeometry(setup.tag(), tag(o.mcs_mill), "hole_making", "PART_HOLES", false, "HOLES", &out);
  EXPECT_EQ(setup.parent(CSO_ask_object_of_tag(out), CAM_VIEW_GEOMETRY), o.mcs_mill);
}

TEST_F(CollectionTest, EachGroupMethodMakesItsClassUnderTheParent) {
  struct Row {
    const char* collection;
    // The four creation methods share one signature, so a pointer to member lets a single loop
    // drive them all on whichever collection the row names.
    void (ZQS::JAM::GroupCollectionBase::*method)(tag_t, tag_t, const char*, const char*, bool, const char*, tag_t*);
    PARAM* parent;
    const char* subtype;
    int view;
    std::int16_t class_id;
  };
  using G = ZQS::JAM::GroupCollectionBase;
  const Row rows[] = {
      {"CAM.NCGroupCollection", &G::CreateProgram, o.program, "PROGRAM", CAM_VIEW_PROGRAM, CAM_CLASS_NCTASK},
      {"CAM.NCGroupCollection", &G::CreateMethod, o.mill_rough, "MILL_FINISH", CAM_VIEW_METHOD, CAM_CLASS_NCMTHD},
      {"CAM.NCGroupCollection", &G::CreateTool, setup.machine_root(), "MILL", CAM_VIEW_MACHINE, CAM_CLASS_CUTTER},
      {"CAM.NCGroupCollection", &G::CreateGeometry, o.mcs_mill, "WORKPIECE", CAM_VIEW_GEOMETRY, CAM_CLASS_MILL_GEOM},
      {"CAM.InspectionGroupCollection", &G::CreateProgram, o.program, "PROGRAM", CAM_VIEW_PROGRAM, CAM_CLASS_NCTASK},
  };
  for (const Row& row : rows) {
    // Reset for each row, so a method that leaves its output untouched can't pass with the
    // previous row's group.
    tag_t made = NULL_TAG;
    (groups(row.collection)->*row.method)(setup.tag(), tag(row.parent), "general", row.subtype, true, "", &made);
    PARAM* group = CSO_ask_object_of_tag(made);
    ASSERT_NE(group, nullptr) << row.subtype;
    EXPECT_EQ(PARAM_ask_class_id(group), row.class_id) << row.subtype;
    EXPECT_EQ(setup.parent(group, row.view), row.parent) << row.subtype;
    // Two collections share the same base class methods, so the journal line has to name the one
    // the call came through.
    EXPECT_THAT(host::journal().back(), HasSubstr(std::string(row.collection) + ".Create")) << row.subtype;
  }
  // The tool row above was made with a default name from subtype MILL, so that is the name to look
  // it up by.
  EXPECT_EQ(CUTTER_ask_description(setup.find("MILL")), "Milling Tool-5 Parameters");
  // A method of one class refuses a template of another.
  tag_t out = 0;
  // PROGRAM is a valid template, as the first row shows, and the parent is a proper method group,
  // so only the mismatch between method and template class can cause the refusal.
  EXPECT_EQ(error_code([&] { groups()->CreateMethod(setup.tag(), tag(o.mill_rough), "general", "PROGRAM", true, "", &out); }),
            CAM_kCreateError);
}

TEST_F(CollectionTest, ParentAndInsertionTestsJudgeTemplateObjectsByKind) {
  ZQS::Cam::OptionSet& options = *ZID_arssion_ask_option_set(&session);
  // This and the tool below are the objects held by the templates, not members of the setup, so
  // the tests judge what could be created, before anything is.
  PARAM* op = OPT_ask_template_object(options.AskTemplateObject("general", "FACE_MILLING", CAM_CLASS_OPR));
  PARAM* tool = OPT_ask_template_object(options.AskTemplateObject("general", "MILL", CAM_CLASS_NCMCT));
  PARAM* turret = setup.create_group(CAM_CLASS_NCMCT_TURRET, "TURRET_1", setup.machine_root());
  PARAM* pocket = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", turret);
  // The two answers agree in every row here; they part only in the library pocket check after the
  // loop.
  struct Row {
    PARAM* group;
    PARAM* object;
    bool parent;
    bool insert;
  };
  const Row rows[] = {
      {o.program, op, true, true},           {setup.null_group(CAM_VIEW_PROGRAM), op, true, true},
      {o.mill_d12, op, true, true},          {o.workpiece, tool, false, false},
      {setup.machine_root(), tool, true, true}, {pocket, tool, true, true},
      {o.program, nullptr, false, false},    {nullptr, op, false, false},
  };
  for (const Row& row : rows) {
    const std::string what = (row.group ? row.group->name() : "null") + " / " + (row.object ? row.object->name() : "null");
    EXPECT_EQ(NCGRP_can_be_parent(row.group, row.object), row.parent) << what;
    EXPECT_EQ(NCGRP_can_insert(row.group, row.object), row.insert) << what;
  }
  // Being a possible parent depends on the kinds of the two objects and stays true, while
  // insertion also looks at this flag and turns false.
  pocket->library_object = true;  // a library machine's pocket takes no new tools in the setup
  EXPECT_TRUE(NCGRP_can_be_parent(pocket, tool));
  EXPECT_FALSE(NCGRP_can_insert(pocket, tool));
}

TEST_F(CollectionTest, ANewOperationRunsItsUserExitThroughTheCreationList) {
  // The exit reports through its return code argument. The library name given here must match the
  // one set on the next line for the creation to find it.
  host::register_user_function("site", "wjnopr", [](FSPEC*, int* rc) { *rc = 1; });
  host::cam::set_new_operation_user_library("site");
  // Starts from values that neither check expects, so a callback that never ran can't look like a
  // success.
  struct Seen {
    int answer = -99;
    int status = -99;
  } seen;
  const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA);
  CALLBACK_handle_t handle = CALLBACK_add_function(
      reason,
      [](int, const void* call, void* client) {
        // The call data arrives untyped; this cast is right only because the function is
        // registered for the operation creation reason. The client pointer is the local record
        // passed at registration.
        const auto* data = static_cast<const OPR_creation_call_data_s*>(call);
        static_cast<Seen*>(client)->answer = data->user_exit_answer;
        static_cast<Seen*>(client)->status = data->user_exit_status;
      },
      &seen);
  face_milling(true, "");
  EXPECT_EQ(seen.answer, 1);
  EXPECT_EQ(seen.status, 0);
  // The registration holds the address of a local variable, so it has to go before the test
  // returns.
  CALLBACK_remove_function(handle);
}

TEST_F(CollectionTest, FeatureGeometryIsMadeFromSelectedFeaturesAndSetsMachiningData) {
  const unsigned int pocket = MFM_create_feature("POCKET", "POCKET_1");
  const unsigned int hole = MFM_create_feature("HOLE", "HOLE_1");
  const unsigned int hole2 = MFM_create_feature("HOLE", "HOLE_2");
  EXPECT_FALSE(MFM_has_selected_fea_list());
  // One known and one unknown feature: the whole selection must be refused, not cut down to the
  // valid part.
  EXPECT_THROW(MFM_select_features({hole, 12345}), host::Error);
  EXPECT_FALSE(MFM_has_selected_fea_list()) << "a refused selection selects nothing";
  MFM_select_features({hole, pocket, hole2});
  // Three features are selected but two are holes, so each type is listed once.
  EXPECT_THAT(MFM_ask_types_of_selected_fea_list(), ElementsAre("HOLE", "POCKET"));
  int count = 0;
  unsigned int* features = nullptr;
  MFM_ask_selected_fea_list(&count, &features);
  ASSERT_EQ(count, 3);
  tag_t made = NULL_TAG;
  groups()->CreateFeatureGeometryGroup(setup.tag(), tag(o.workpiece), count, features, "general", "POCKET_GEOMETRY",
                                       true, "", &made);
  // The list was allocated for the caller, who must free it, and only after the creation call has
  // read it.
  SM_free(features);
  PARAM* geometry = CSO_ask_object_of_tag(made);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(PARAM_ask_class_id(geometry), CAM_CLASS_FBM_GEOM);
  // The group keeps the order of selection, which differs from the order in which the features
  // were created.
  EXPECT_THAT(FBM_geom_ask_features(geometry), ElementsAre(hole, pocket, hole2));
  // The first selected feature is a hole, so the type does not come from it.
  EXPECT_EQ(FBM_geom_ask_type(geometry), "POCKET");
  EXPECT_THAT(FBM_geom_ask_multiple_types(geometry), ElementsAre("CLOSED_POCKET", "OPEN_POCKET"));
  EXPECT_TRUE(FBM_geom_needs_features(geometry));
  EXPECT_FALSE(FBM_geom_is_generic(geometry));
  EXPECT_FALSE(FBM_geom_needs_features(o.workpiece)) << "not feature geometry";

  PARAM* good = setup.create_operation(CAM_CLASS_HMOP, "DRILL_A", o.program, o.drill_method, geometry, o.drill_d6);
  PARAM* bad = setup.create_operation(CAM_CLASS_HMOP, "DRILL_B", o.program, o.drill_method, geometry, o.drill_d6);
  // Gives one of two otherwise alike operations an error, so a single call has to produce both a
  // success and a failure.
  OPR_set_mach_data_error(bad, "no machining data for this material");
  std::map<unsigned int, int> failed;
  // Called on the geometry group, it works on the operations beneath it. The map gets the tag and
  // code of those that failed, so the good operation must not appear there.
  MFM_set_mach_data(made, &failed);
  EXPECT_TRUE(MFM_ask_mach_data_set(good));
  EXPECT_FALSE(MFM_ask_mach_data_set(bad));
  EXPECT_THAT(failed, ElementsAre(std::pair<const unsigned int, int>(bad->GetTag(), MFM_kMachDataNotSet)));
  EXPECT_THAT(MFM_set_mach_data_calls(), ElementsAre(made));
  EXPECT_THROW(MFM_set_mach_data(tag(o.workpiece), &failed), host::Error) << "not feature geometry";
  // The list of calls is unchanged, so a refused call is not recorded.
  EXPECT_THAT(MFM_set_mach_data_calls(), ElementsAre(made));

  // Only feature geometry is made from features, and only of features.
  const unsigned int no_feature = 999999;
  // The template is right and the feature unknown; the check after it turns this round, with a
  // real feature and a template that is not feature geometry.
  EXPECT_EQ(error_code([&] {
              groups()->CreateFeatureGeometryGroup(setup.tag(), tag(o.workpiece), 1, &no_feature, "general",
                                                   "POCKET_GEOMETRY", true, "", &made);
            }),
            CAM_kCreateError);
  EXPECT_EQ(error_code([&] {
              groups()->CreateFeatureGeometryGroup(setup.tag(), tag(o.workpiece), 1, &hole, "general", "WORKPIECE",
                                                   true, "", &made);
            }),
            CAM_kCreateError);
}

}  // namespace collections_test
