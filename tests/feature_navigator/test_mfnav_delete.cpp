// "Delete" of the feature navigator: the question, the features the update
// rules keep and the message that names them, the deletion under one undo
// mark and the undo of a failed deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/cam/features.hpp"
#include "host/cam/knowledge.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using ZQS::NCFEAT;

// Both texts are compared word for word, down to the space before the line break. Each holds a
// line break yet counts as a single entry of the message's lines, which the line counts in the
// cases below depend on.
const char* const kDeleteKnowledgeText =
    "The following features cannot be deleted because they are referenced by Kandrolith. \nDelete the Kandrolith "
    "references before deleting the machining features.";
const char* const kDeleteReferenceText =
    "The following features cannot be deleted because they are referenced by other objects. \nDelete the "
    "references before deleting the machining features.";

// Tests start on an empty view, so that the rows are exactly those a test adds. A feature is kept
// through refuse_delete; a reference from refer_by_knowledge merely decides which of the two texts
// it is named under.
class MfNavDeleteTest : public MfNavTest {
 protected:
  void SetUp() override {
    v = StartOnEmptyFeatureView();
  }
  // A row of a new feature named so, kept by the update rules when `kept`.
  TL_item_s* feature_row(const std::string& name, bool kept) {
    NCFEAT* feature = MFM_ask_feature(MFM_create_feature("HOLE", name));
    // The rule is set for a free feature too, with false, so the outcome does not rest on a
    // default.
    host::geom::refuse_delete(feature->GetTag(), kept);
    return add_feature(v, feature);
  }
  // The feature is referenced by a knowledge-language value: directly, or
  // through an object whose top object is such a value.
  void refer_by_knowledge(TL_item_s* row, bool through_top) {
    auto* value = static_cast<ZQS::OM::TaggedObject*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_IM_OBJECT_INSTANCE_VALUE, ZQS::OM::kObjectMemory));
    // The fixture keeps the object until its destructor runs, because the reference has to hold
    // while the command looks for who refers to the feature.
    owned.push_back(value);
    std::uint32_t referencer = value->GetTag();
    if (through_top) {
      auto* inner = static_cast<ZQS::OM::TaggedObject*>(
          ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_FEATURE_RECORD, ZQS::OM::kObjectMemory));
      owned.push_back(inner);
      // The inner object is of another class, so the knowledge-language value is found only by
      // going on from the referencer to its top object.
      host::om::set_top_object(inner->GetTag(), value->GetTag());
      referencer = inner->GetTag();
    }
    host::om::add_reference(referencer, tag_of(row));
  }
  // The row must be live and carry a navigator item, as the cast is not checked. Take the tag
  // before a deletion that removes the row.
  std::uint32_t tag_of(TL_item_s* row) {
    return dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(list(0), row))->GetObjectTag();
  }
  // Compares tags while walking the part's features, so it can be asked about a feature that has
  // already been deleted.
  bool in_part(std::uint32_t tag) {
    for (NCFEAT* f : MFM_ask_features_of_part(0))
      if (f->GetTag() == tag) return true;
    return false;
  }
  // The answer is given beforehand because the question is put inside DoExecute. CanExecute is not
  // consulted here; availability has tests of its own.
  bool run_delete(const char* answer = "OK") {
    ui.answer(answer);
    return app->FindCommand(19597)->DoExecute(v, -1);
  }
  // Runs before the base fixture is torn down, so the referencing objects go first.
  ~MfNavDeleteTest() override {
    for (ZQS::OM::Object* o : owned) OM_delete_object(o);
  }

  ZQS::Nav::NavigatorView* v = nullptr;
  std::vector<ZQS::OM::Object*> owned;
};

TEST_F(MfNavDeleteTest, DecliningTheQuestionDeletesNothingAndSetsNoMark) {
  TL_item_s* row = feature_row("H_FREE", false);
  select(0, {row});
  EXPECT_FALSE(run_delete("Cancel"));
  const auto& asked = ui.messages().back();
  EXPECT_EQ(asked.title, "Delete Objects");
  EXPECT_EQ(asked.lines, (std::vector<std::string>{"The selected objects will be deleted.", "Do you want to continue?"}));
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"OK", "Cancel"}));
  // The mark must not be set before the question is answered, or declining would leave one behind.
  EXPECT_EQ(UNDO_ZQ_find_mark("Delete Objects"), UNDO_kNoMark);
  EXPECT_TRUE(in_part(tag_of(row)));
}

TEST_F(MfNavDeleteTest, DeletesTheFeatureFromItsGroupsUnderOneMarkThatUndoTakesBack) {
  NCFEAT* hole = features.holes[0];
  PARAM* group = features.hole_group;
  TL_item_s* row = add_feature(v, hole);
  // The drilling operation is selected along with the feature to show that the command passes over
  // what is neither a feature nor a feature group.
  TL_item_s* operation = add_plain(v, sample.objects().drilling->GetTag(), "DRILLING");
  select(0, {row, operation});
  const std::size_t messages = ui.messages().size();
  EXPECT_TRUE(run_delete());
  // The one added message is the question itself; a second one would be a warning about kept
  // features.
  EXPECT_EQ(ui.messages().size(), messages + 1) << "nothing to report";
  EXPECT_FALSE(in_part(hole->GetTag()));
  // Asks the group afresh on each call, since the same check is made after the deletion and again
  // after the undo.
  const auto in_group = [&] {
    const auto held = FBM_geom_ask_features(group);
    return std::find(held.begin(), held.end(), hole->GetTag()) != held.end();
  };
  EXPECT_FALSE(in_group());
  EXPECT_TRUE(sample.setup().holds(sample.objects().drilling)) << "an operation is left alone";
  // The reports must name the hole but not the operation, although both were selected.
  const auto& deleted = host::deleted_reports();
  EXPECT_NE(std::find(deleted.begin(), deleted.end(), hole->GetTag()), deleted.end());
  EXPECT_EQ(std::find(deleted.begin(), deleted.end(), sample.objects().drilling->GetTag()), deleted.end());
  EXPECT_TRUE(app->GetSelectedTags().empty());
  const UNDO_mark_t mark = UNDO_ZQ_find_mark("Delete Objects");
  ASSERT_NE(mark, UNDO_kNoMark);
  // The mark alone identifies the place to go back to, so no name is passed.
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_TRUE(in_part(hole->GetTag()));
  EXPECT_TRUE(in_group());
}

TEST_F(MfNavDeleteTest, DeletesAFeatureGroup) {
  PARAM* group = features.pocket_group;
  select(0, {add_plain(v, group->GetTag(), "POCKET_GROUP")});
  EXPECT_TRUE(app->FindCommand(19597)->CanExecute(v, -1));
  EXPECT_TRUE(run_delete());
  EXPECT_FALSE(sample.setup().holds(group));
}

// "Delete" may run when any selected row is a feature or a feature group,
// wherever it stands in the selection; rows of other objects alone do not
// make it available.
TEST_F(MfNavDeleteTest, AvailableWhenAnySelectedRowIsAFeatureOrGroup) {
  TL_item_s* operation = add_plain(v, sample.objects().drilling->GetTag(), "DRILLING");
  TL_item_s* feature = add_feature(v, features.holes[0]);
  TL_item_s* group = add_plain(v, features.pocket_group->GetTag(), "POCKET_GROUP");
  struct Case {
    const char* what;
    std::vector<TL_item_s*> selected;
    bool available;
  };
  const Case cases[] = {
      {"nothing selected", {}, false},
      {"an operation only", {operation}, false},
      {"a feature first", {feature, operation}, true},
      {"a feature after an operation", {operation, feature}, true},
      {"a group after an operation", {operation, group}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share three rows, so the selection of the previous case is taken off row by row;
    // otherwise a feature left selected would make a later case available.
    for (TL_item_s* row : {operation, feature, group}) TL_select_item(list(0), row, TL_SELECT_REMOVE);
    for (TL_item_s* row : c.selected) TL_select_item(list(0), row, TL_SELECT_ADD);
    EXPECT_EQ(app->FindCommand(19597)->CanExecute(v, -1), c.available);
  }
}

TEST_F(MfNavDeleteTest, UndeletableFeaturesAreNamedInTheWarningOrTheMessageList) {
  struct Case {
    const char* what;
    int by_knowledge;
    int by_others;
    // Counts text, blank and names per kind, plus a blank between kinds. One of each gives 3 + 1 +
    // 3 = 7, and three of each give 5 + 1 + 5 = 11. Seven of one kind give 9 and still fit the
    // plain warning, while eight give 10 and move to the message list.
    std::size_t lines;
    bool message_list;
    bool alternate = false;  // selected in turns, the first by others; else the knowledge ones first
  };
  const Case cases[] = {
      {"one of each", 1, 1, 7, false},
      {"seven referenced", 0, 7, 9, false},
      {"eight referenced by the knowledge language", 8, 0, 10, true},
      {"selected in turns: each kind keeps its order", 3, 3, 11, true, true},
  };
  // Runs on across the cases, because kept features stay in the part and their names must not
  // repeat.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v->Clear();
    std::vector<std::string> knowledge_names, other_names;
    TL_item_s* free_row = feature_row("FREE_" + std::to_string(made), false);
    for (int i = 0; i < c.by_knowledge + c.by_others; ++i) {
      // In turns, even places are referenced by others and odd ones by the knowledge language:
      // REF_, KBE_, REF_ and so on. Otherwise the first by_knowledge places are the knowledge
      // ones.
      const bool knowledge = c.alternate ? i % 2 == 1 : i < c.by_knowledge;
      const std::string name = (knowledge ? "KBE_" : "REF_") + std::to_string(++made);
      TL_item_s* row = feature_row(name, true);
      // Odd places refer through a top object. The case of eight thus mixes both ways, and the
      // case in turns uses the indirect way for its three.
      if (knowledge) refer_by_knowledge(row, i % 2 == 1);
      (knowledge ? knowledge_names : other_names).push_back(name);
      // Called once per row, and the message must name every one of them, so each call adds to the
      // selection.
      select(0, {row});
    }
    select(0, {free_row});
    // Read now, as the row is gone once the deletion has run.
    const std::uint32_t free_tag = tag_of(free_row);
    EXPECT_TRUE(run_delete());
    const auto& told = ui.messages().back();
    EXPECT_EQ(told.title, "Delete Machining Features");
    EXPECT_EQ(told.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(told.visible_rows, c.message_list ? 10 : 0);
    std::vector<std::string> expected;
    // The knowledge-language part comes first whatever the order of selection; within each part
    // the names keep the order in which they were selected.
    if (!knowledge_names.empty()) {
      expected = {kDeleteKnowledgeText, ""};
      expected.insert(expected.end(), knowledge_names.begin(), knowledge_names.end());
    }
    if (!other_names.empty()) {
      if (!expected.empty()) expected.emplace_back();
      expected.insert(expected.end(), {kDeleteReferenceText, ""});
      expected.insert(expected.end(), other_names.begin(), other_names.end());
    }
    EXPECT_EQ(told.lines, expected);
    EXPECT_EQ(told.lines.size(), c.lines);
    EXPECT_FALSE(in_part(free_tag)) << "what may go goes";
    // The navigator heard of the smaller set of features when the update
    // ended: the deleted feature's row is gone.
    EXPECT_EQ(v->GetItem(OM_ask_object_of_tag(free_tag)), nullptr);
  }
}

TEST_F(MfNavDeleteTest, AdjacentUndeletableFeaturesAreBothKeptAndOnlyUndeletablesLeaveAnEmptyMark) {
  TL_item_s* a = feature_row("KEPT_A", true);
  TL_item_s* b = feature_row("KEPT_B", true);
  TL_item_s* c = feature_row("FREE_C", false);
  std::vector<std::uint32_t> tags{tag_of(a), tag_of(b), tag_of(c)};
  // CanDelete is called directly to see what it does to the tags: it takes the kept features out
  // of the caller's list, names them in a message and answers false.
  auto* command = dynamic_cast<ZQS::CamUI::MfNavDeleteFeatures*>(app->FindCommand(19597));
  ASSERT_NE(command, nullptr);
  // The two kept features are neighbours, so a loop that steps on after removing the first would
  // miss KEPT_B.
  EXPECT_FALSE(command->CanDelete(tags));
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{tag_of(c)}));
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{kDeleteReferenceText, "", "KEPT_A", "KEPT_B"}));

  // What the update rules hold but is no feature (a feature group) is not
  // named and stays in the selection, in its place among the others.
  const std::uint32_t group = features.hole_group->GetTag();
  // The group is put between the two kept features, so the list c, a, group, b, d must come back
  // as c, group, d.
  host::geom::refuse_delete(group, true);
  TL_item_s* d = feature_row("FREE_D", false);
  tags = {tag_of(c), tag_of(a), group, tag_of(b), tag_of(d)};
  EXPECT_FALSE(command->CanDelete(tags));
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{tag_of(c), group, tag_of(d)}));
  EXPECT_EQ(ui.messages().back().lines,
            (std::vector<std::string>{kDeleteReferenceText, "", "KEPT_A", "KEPT_B"}));
  host::geom::refuse_delete(group, false);

  select(0, {a, b});
  // The command succeeds although nothing was deleted.
  EXPECT_TRUE(run_delete());
  EXPECT_TRUE(in_part(tag_of(a)) && in_part(tag_of(b)));
  EXPECT_NE(UNDO_ZQ_find_mark("Delete Objects"), UNDO_kNoMark) << "the mark stays, empty";
  EXPECT_TRUE(app->GetSelectedTags().empty());
}

TEST_F(MfNavDeleteTest, AFailureUndoesToTheMarkAndRaisesWithTheOriginalCode) {
  // Fails in the update, which comes after the feature has left its group, so there is a real
  // change to take back.
  struct FailingFeatureUpdate : ZQS::JAM::Update {
    void DoUpdate(int, int) override { ERROR_raise(4711, __FILE__, __LINE__, "the part cannot be updated"); }
  };
  // The command gets its update through this registered interface, so the replacement makes the
  // deletion itself fail.
  host::register_journal_interface("Update", [] { return std::make_unique<FailingFeatureUpdate>(); });
  NCFEAT* hole = features.holes[1];
  select(0, {add_feature(v, hole)});
  const int marks = UNDO_ask_mark_count();
  ui.answer("OK");
  try {
    app->FindCommand(19597)->DoExecute(v, -1);
    ADD_FAILURE() << "the failure is raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 4711);
    // The text is the command's own while the code stays 4711, so callers can still tell the
    // cause.
    EXPECT_EQ(std::string(e.what()).find("Failed to delete objects") != std::string::npos, true) << e.what();
  }
  // Unlike a run in which every feature was kept, a failed one removes its mark after undoing to
  // it.
  EXPECT_EQ(UNDO_ask_mark_count(), marks) << "no mark left behind";
  const auto held = FBM_geom_ask_features(features.hole_group);
  EXPECT_NE(std::find(held.begin(), held.end(), hole->GetTag()), held.end()) << "taken out of its group, then undone";
  EXPECT_TRUE(in_part(hole->GetTag()));
}

}  // namespace
