// What the CAM core offers the companions that open new objects' dialogs
// and the delete command: the current session and its current object,
// objects by tag, a group's ordering operations, machining data, turning
// orientations and tools, and the feature-process mediator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/cam/feature_process.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace create_companions_test {

using ::testing::ElementsAre;

// Checks the calls by which companion code finds, orders, equips and displays the objects of a
// setup. The fixture builds a sample session for each test, and setup and o refer into it, so they
// are declared after it. Tests add the groups and operations they need, make a call, then read the
// effect back through the setup, an object's tags, the recorded messages or the display state.
// Where undo matters, the mark is set after the objects are created, so they are still there to be
// asked afterwards.
class CompanionFactsTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(CompanionFactsTest, TheCurrentSessionHoldsACurrentObject) {
  // Building the sample session does not make any session current; that takes the explicit call
  // below.
  EXPECT_EQ(ZID_arssion_ask_current(), nullptr);
  ZID_arssion session;
  ZID_arssion_set_current(&session);
  ASSERT_EQ(ZID_arssion_ask_current(), &session);
  ZQS::Cam::CurrentObjectHolder* holder = session.GetCurrentObjectHolder();
  EXPECT_EQ(holder->GetCurrentObject(), nullptr);
  holder->SetCurrentObject(o.cavity_mill);
  // Goes through the current session once more, showing that the holder and its object belong to
  // the session and not to the pointer fetched earlier.
  EXPECT_EQ(ZID_arssion_ask_current()->GetCurrentObjectHolder()->GetCurrentObject(), o.cavity_mill);
  // The session is a local variable, so it must stop being current before it is destroyed, or the
  // current pointer would dangle.
  ZID_arssion_set_current(nullptr);
}

TEST_F(CompanionFactsTest, ObjectsAreFoundByTheirTag) {
  EXPECT_EQ(CSO_ask_object_of_tag(o.drilling->GetTag()), o.drilling);
  EXPECT_EQ(CSO_ask_object_of_tag(0), nullptr);
  EXPECT_EQ(CSO_ask_object_of_tag(sample.part().body), nullptr) << "a part entity is no parameter object";
}

TEST_F(CompanionFactsTest, AGroupPutsAMemberBeforeOrAfterAnother) {
  PARAM* cm = o.cavity_mill;
  PARAM* ff = o.floor_finish;
  PARAM* dr = o.drilling;
  struct Row {
    bool after;
    PARAM* object;
    PARAM* reference;
    bool done;
    std::vector<PARAM*> members;
  };
  // The rows build on each other, so their order matters: {ff, dr, cm} becomes {cm, ff, dr} when
  // cm goes before ff, then {cm, dr, ff} when dr goes after cm, then {cm, ff, dr} again. The last
  // two rows are refused, for an object moved relative to itself and for one outside the group,
  // and must leave that order as it is.
  const Row rows[] = {
      {true, cm, dr, true, {ff, dr, cm}},   {false, cm, ff, true, {cm, ff, dr}}, {true, dr, cm, true, {cm, dr, ff}},
      {false, ff, dr, true, {cm, ff, dr}},  {true, cm, cm, false, {cm, ff, dr}},
      {true, o.mill_d12, cm, false, {cm, ff, dr}},  // not a member
  };
  for (const Row& row : rows) {
    const bool done = row.after ? NCGRP_move_after(o.program, row.object, row.reference)
                                : NCGRP_move_before(o.program, row.object, row.reference);
    EXPECT_EQ(done, row.done) << row.object->name() << (row.after ? " after " : " before ") << row.reference->name();
    EXPECT_EQ(setup.members(o.program), row.members) << row.object->name();
  }
  // The geometry group orders in the geometry view.
  EXPECT_TRUE(NCGRP_move_after(o.workpiece, cm, dr));
  EXPECT_THAT(setup.members(o.workpiece), ElementsAre(ff, dr, cm));
  EXPECT_THAT(setup.members(o.program), ElementsAre(cm, ff, dr));
  EXPECT_FALSE(NCGRP_move_after(o.workpiece, cm, nullptr));
}

TEST_F(CompanionFactsTest, MachiningDataReportsOnlyWhatCouldNotBeSet) {
  EXPECT_EQ(CP_ask_autoset_machining_data(), 0);
  CP_set_autoset_machining_data(1);
  EXPECT_EQ(CP_ask_autoset_machining_data(), 1);
  // With no error stored the report answers false and stays silent, which is why exactly one
  // message is counted after the second report.
  EXPECT_FALSE(OPR_report_set_mach_data_error(o.drilling));
  OPR_set_mach_data_error(o.drilling, "No cut method matches the tool material.");
  EXPECT_TRUE(OPR_report_set_mach_data_error(o.drilling));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Set Machining Data");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("The machining data was not set for the operation DRILLING.",
                                                  "No cut method matches the tool material."));
  OPR_set_mach_data_error(o.drilling, "");
  EXPECT_FALSE(OPR_report_set_mach_data_error(o.drilling));
}

TEST_F(CompanionFactsTest, ATurningOrientationIsAssignedToTheToolsOfItsOperations) {
  PARAM* orient = setup.create_group(CAM_CLASS_TURN_ORIENT, "MCS_SPINDLE");
  // Placed between the orientation and the operation, so the governing MCS of facing is found two
  // levels up: facing, then avoidance, then orient.
  PARAM* avoidance = setup.create_group(CAM_CLASS_TURN_AVOIDANCE, "AVOIDANCE", orient);
  PARAM* lathe_tool = setup.create_group(CAM_CLASS_CUTTER, "OD_80_L");
  lathe_tool->tool_type = 3;
  PARAM* facing = setup.create_operation(CAM_CLASS_TOPR, "FACING", nullptr, nullptr, avoidance, lathe_tool);
  EXPECT_TRUE(CUTTER_is_turning_tool(lathe_tool));
  EXPECT_FALSE(CUTTER_is_turning_tool(o.mill_d12));
  // Using a turning tool does not make the operation one.
  EXPECT_FALSE(CUTTER_is_turning_tool(facing));
  EXPECT_TRUE(TURN_ORIENT_is_orientation(orient));
  EXPECT_EQ(MCS_ask_governing_mcs(facing), orient);
  EXPECT_EQ(MCS_ask_governing_mcs(lathe_tool), nullptr) << "not assigned yet";
  // Set after the groups and the operation are made, so the undo takes back the assignment and the
  // origin but keeps the tool.
  const int mark = UNDO_set_mark("Edit");
  // Tools are reached through the operations below the orientation: orient holds avoidance,
  // avoidance holds facing, and facing uses lathe_tool. The tool then stores the tag of orient,
  // and from there its governing MCS is found.
  EXPECT_EQ(CUTTER_AssignTurnOrientToAll(orient), 1);
  EXPECT_EQ(lathe_tool->ask_tag(PARAM_ATT_TURN_ORIENTATION), orient->GetTag());
  EXPECT_EQ(MCS_ask_governing_mcs(lathe_tool), orient);
  const double origin[3] = {0, 0, 50};
  // Moved after the assignment. The tool refers to orient by tag, so mapping the WCS through the
  // tool yields the new z of 50.
  MCS_set_origin(orient, origin);
  EXPECT_TRUE(MCS_map_wcs_to_mcs(lathe_tool));
  double wcs[3];
  WCS_ask_origin(wcs);
  EXPECT_DOUBLE_EQ(wcs[2], 50.0);
  EXPECT_EQ(CUTTER_AssignTurnOrientToAll(o.mcs_mill), 0);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(lathe_tool->ask_tag(PARAM_ATT_TURN_ORIENTATION), 0u);
}

TEST_F(CompanionFactsTest, AnObjectsDisplayOperationDrawsAndRemovesIt) {
  EXPECT_TRUE(PARAM_display(o.workpiece, PARAM_DISPLAY_SHOW));
  EXPECT_TRUE(host::geom::is_object_shown(o.workpiece->GetTag()));
  EXPECT_TRUE(PARAM_display(o.workpiece, PARAM_DISPLAY_REMOVE));
  EXPECT_FALSE(host::geom::is_object_shown(o.workpiece->GetTag()));
  // An operation code that is neither show nor remove is refused, just as a null object is.
  EXPECT_FALSE(PARAM_display(o.workpiece, 2));
  EXPECT_FALSE(PARAM_display(nullptr, PARAM_DISPLAY_SHOW));
}

TEST_F(CompanionFactsTest, TheMediatorKnowsFeatureGeometryAndWhatProcessesMade) {
  ZQS::Cam::FeatureProcessMediator* mediator = ZQS::Cam::FeatureProcessMediatorFactory::GetMediator();
  // Repeated calls must give the same mediator, since the notes made on it have to be found again
  // later.
  ASSERT_EQ(mediator, ZQS::Cam::FeatureProcessMediatorFactory::GetMediator());
  PARAM* features = setup.create_group(CAM_CLASS_FBM_GEOM, "FEATURE_GEOMETRY", o.mcs_mill);
  // The feature group is passed as the geometry parent, and that alone makes the operation count
  // as using feature geometry.
  PARAM* pocket = setup.create_operation(CAM_CLASS_PMOP_CV, "POCKET", o.program, nullptr, features, nullptr);
  EXPECT_TRUE(mediator->UsesFeatureGeometry(pocket));
  EXPECT_FALSE(mediator->UsesFeatureGeometry(o.cavity_mill));
  EXPECT_FALSE(mediator->UsesFeatureGeometry(features)) << "the group itself is the feature geometry";
  // Using feature geometry and being made by a feature process are separate facts: pocket already
  // has the first, and gains the second only when it is noted.
  EXPECT_FALSE(mediator->IsMadeByFeatureProcess(pocket));
  mediator->NoteMadeByFeatureProcess(pocket);
  EXPECT_TRUE(mediator->IsMadeByFeatureProcess(pocket));
  EXPECT_FALSE(mediator->IsMadeByFeatureProcess(nullptr));
}

}  // namespace create_companions_test
