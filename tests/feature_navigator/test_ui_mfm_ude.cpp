// Start and end events of the selected features of one feature group: the
// command's availability, the list of the group's operations with its check
// boxes, the event set made for the checked operations, and undoing every
// event of the run when the list is cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feature_navigator/ui_mfm_ude.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/journal.hpp"
#include "host/toolkit/items.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;

// Runs the commands against a started navigator whose hole group has two operations and whose
// pocket group has none. A test selects rows, queues the user's answers in the order the dialogs
// will come up, executes the command, and then checks the recorded dialogs, event sets and
// journal.
class UdeTest : public MfNavTest {
 protected:
  void SetUp() override {
    first_op = MFM_create_process(features.hole_group);
    second_op = MFM_create_process(features.hole_group);
    Start();
    app->SetActiveView(view(1));
    mfnav_testing::expand_all(list(1));
  }
  // The tag must name a living PARAM, since the result of the cast is used unchecked.
  std::string Name(unsigned int tag) { return dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag))->name(); }
  // Finds the command by its id, 19599 for start events and 19600 for end events. One bound to no
  // view is accepted as well as one bound to view 1; null means there is none.
  ZQS::Nav::NavigatorCommand* Events(bool start) {
    for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
      if (c->GetId() == (start ? 19599 : 19600) && (c->GetView() == nullptr || c->GetView() == view(1))) return c;
    return nullptr;
  }
  // Replaces the selection, adding the rows in the order given. A missing row ends only this
  // helper, not the test that called it.
  void Select(const std::vector<std::string>& rows) {
    app->DeselectAll();
    for (const std::string& name : rows) {
      TL_item_s* row = row_of(list(1), name);
      ASSERT_NE(row, nullptr) << name;
      TL_select_item(list(1), row, TL_SELECT_ADD);
    }
  }
  // The event-set dialog adds an event and is answered.
  void EventDialog(bool ok, const std::string& event) {
    // The event is captured by value because the callback runs later, when the dialog comes up and
    // this function has returned.
    ui.builder(ok, [event](ZQS::OM::Object* data) {
      auto* set = dynamic_cast<ZQS::CamBuilder::UdeSet*>(data);
      ASSERT_NE(set, nullptr) << "the dialog edits the builder's event set";
      set->events.push_back(event);
    });
  }
  // Looks at the button either as the dialog was shown or as it was closed. A button that is not
  // found counts as insensitive.
  bool ButtonSensitive(const host::DialogRecord& dialog, bool at_show) {
    const host::EntrySnapshot* button =
        at_show ? dialog.shown("User Defined Events") : dialog.closed("User Defined Events");
    return button && button->sensitive;
  }
  std::vector<std::string> JournalSince(std::size_t from) {
    return {host::journal().begin() + static_cast<long>(from), host::journal().end()};
  }

  unsigned int first_op = 0;
  unsigned int second_op = 0;
};

TEST_F(UdeTest, AvailabilityWalksTheRowsFromTheFirstGroupWithOperations) {
  ZQS::Nav::NavigatorCommand* start = Events(true);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->GetCommandName(), std::string("Start Events"));
  // With an operation in the pocket group too, the mixed selection below is turned down for having
  // two groups, not for a group that is empty.
  const unsigned int pocket_op = MFM_create_process(features.pocket_group);
  ASSERT_NE(pocket_op, 0u);
  struct Case {
    std::vector<std::string> rows;
    bool available;
  };
  const Case cases[] = {
      {{"HOLE_1"}, true},
      {{"HOLE_1", "HOLE_3"}, true},
      {{"HOLE_GROUP"}, false},              // a group row has no feature
      {{"HOLE_1", "POCKET_1"}, false},      // two groups once a reference is fixed
      {{"HOLE_1", "POCKET_GROUP"}, false},  // a later row without a feature
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.size() == 1 ? c.rows[0] : c.rows[0] + " + " + c.rows[1]);
    Select(c.rows);
    EXPECT_EQ(start->IsAvailable(view(1), -1), c.available);
  }
  // A group without operations passes to the next row: HOLE_GROUP loses
  // its operations, so HOLE_1 is no reference and POCKET_1 becomes one.
  for (unsigned int op : {first_op, second_op}) sample.setup().remove(dynamic_cast<PARAM*>(OM_ask_object_of_tag(op)));
  Select({"HOLE_1"});
  EXPECT_FALSE(start->IsAvailable(view(1), -1));
  Select({"HOLE_1", "POCKET_1"});
  EXPECT_TRUE(start->IsAvailable(view(1), -1));
}

TEST_F(UdeTest, StartEventsForTheCheckedOperationAndTheSelectedFeatures) {
  Select({"HOLE_1", "HOLE_2"});
  const std::size_t journal = host::journal().size();
  // Three answers are queued: the list is shown and its button pressed, the event-set dialog is
  // accepted, and the list, shown again, is closed with OK.
  ui.script("tree \"Operation List\"\ncheck " + Name(first_op) + "\npress \"User Defined Events\"");
  EventDialog(true, "Start_Tool_Check");
  ui.ok();
  EXPECT_TRUE(Events(true)->DoExecute(view(1), -1));

  ASSERT_EQ(ui.dialogs().size(), 2u) << "the list shows again after the event-set dialog";
  const host::DialogRecord& first = ui.dialogs()[0];
  EXPECT_EQ(first.title, "Operation List Dialog");
  EXPECT_EQ(first.cue, "Select operations");
  EXPECT_EQ(first.kinds(), (std::vector<int>{MT_KIND_LABEL, MT_KIND_TREE, MT_KIND_BUTTON, MT_KIND_SETUP_HOOK}));
  EXPECT_FALSE(ButtonSensitive(first, true)) << "nothing checked yet";
  EXPECT_TRUE(ButtonSensitive(first, false)) << "an operation checked";
  EXPECT_TRUE(ButtonSensitive(ui.dialogs()[1], true)) << "the checks are kept";
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::UdeSet");

  // One set covers the whole selection: both features share it instead of getting one each.
  ASSERT_EQ(host::cam::object_event_sets().size(), 1u);
  const host::cam::ObjectEventSet& set = host::cam::object_event_sets()[0];
  EXPECT_EQ(set.operations, (std::vector<unsigned>{first_op}));
  EXPECT_EQ(set.features, (std::vector<unsigned>{features.holes[0]->GetTag(), features.holes[1]->GetTag()}));
  EXPECT_EQ(set.event_end, 0) << "start events";
  EXPECT_EQ(set.events, (std::vector<std::string>{"Start_Tool_Check"}));
  const std::vector<std::string> lines = JournalSince(journal);
  const std::string setup = std::to_string(SETUP_ask_tag(&sample.setup()));
  ASSERT_GE(lines.size(), 5u);
  // The 0 is the event end and the 2 agrees with the two selected features; the end events test,
  // with one feature, expects 1 and 1 in these places.
  EXPECT_EQ(lines[0], "CAM.CAMSetup.CreateObjectsUdeSet(" + setup + ", 1, 0, 2)");
  // rfind from position 0 compares only the beginning of the line, so the arguments may vary.
  // Together the five lines fix the order: create, prepare both objects, commit, destroy.
  EXPECT_EQ(lines[1].rfind("CAM.ObjectsUdeSet.Prepare(", 0), 0u);
  EXPECT_EQ(lines[2].rfind("CAM.UdeSet.Prepare(", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Builder.Commit(", 0), 0u);
  EXPECT_EQ(lines[4].rfind("Builder.Destroy(", 0), 0u);
}

TEST_F(UdeTest, EndEventsAcceptedThenTheListCancelledUndoesThem) {
  Select({"HOLE_3"});
  ui.script("tree \"Operation List\"\ncheck " + Name(second_op) + "\npress \"User Defined Events\"");
  // The event-set dialog itself is accepted, so there is an event to undo by the time the list is
  // cancelled.
  EventDialog(true, "End_Coolant_Off");
  ui.cancel();
  EXPECT_FALSE(Events(false)->DoExecute(view(1), -1)) << "the list was cancelled";
  EXPECT_TRUE(host::cam::object_event_sets().empty()) << "the events made in this run are undone";
  bool end_one = false;
  // An empty list of sets would also result if no event had ever been made. The journal still
  // holds the creation after the undo, and so shows that the event was there.
  for (const std::string& line : host::journal())
    end_one = end_one || (line.find("CreateObjectsUdeSet(") != std::string::npos && line.find(", 1, 1, 1)") != std::string::npos);
  EXPECT_TRUE(end_one) << "end events pass event end 1";
}

TEST_F(UdeTest, ACancelledEventSetDialogCommitsNothingAndUncheckingMakesTheButtonInsensitive) {
  Select({"HOLE_1"});
  ui.script("tree \"Operation List\"\ncheck " + Name(first_op) + "\npress \"User Defined Events\"");
  EventDialog(false, "Not_Kept");
  // Checking the same row a second time takes its mark away, because the mark from the first
  // showing is kept.
  ui.script("tree \"Operation List\"\ncheck " + Name(first_op));
  ui.ok();
  EXPECT_TRUE(Events(true)->DoExecute(view(1), -1));
  EXPECT_TRUE(host::cam::object_event_sets().empty());
  // Both are looked for: leaving out the commit is not enough, as the builder must still be
  // destroyed after a cancel.
  bool committed = false, destroyed = false;
  for (const std::string& line : host::journal()) {
    committed = committed || line.rfind("Builder.Commit(", 0) == 0;
    destroyed = destroyed || line.rfind("Builder.Destroy(", 0) == 0;
  }
  EXPECT_FALSE(committed);
  EXPECT_TRUE(destroyed) << "the builder is destroyed uncommitted";
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_TRUE(ButtonSensitive(ui.dialogs()[1], true));
  EXPECT_FALSE(ButtonSensitive(ui.dialogs()[1], false)) << "the last check taken away";
}

TEST_F(UdeTest, NoGroupNoFeaturesOrNoOperationsAnswerAcceptedAtOnce) {
  // The cases share this one valid feature, so that each goes wrong in a single argument.
  ZQS::NCFEAT* holes[] = {features.holes[0]};
  struct Case {
    const char* what;
    PARAM* group;
    ZQS::NCFEAT** features;
    int count;
  };
  const Case cases[] = {
      {"no group", nullptr, holes, 1},
      {"no features", features.hole_group, nullptr, 1},
      {"a count of 0", features.hole_group, holes, 0},
      {"a group without operations", features.pocket_group, holes, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called directly, without the command, whose availability check would stand in the way of
    // such arguments. No answer is queued, as no dialog may come up.
    EXPECT_EQ(UI_MFM_ude_select_operations(c.group, c.features, c.count, PARAM_MAP_START_UDE), MT_ANSWER_OK);
  }
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace
