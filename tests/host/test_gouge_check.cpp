// The core's gouge check: statuses from what a path does against the sample
// part (top at z 30, pocket floor at z 20 over x 25-75, y 25-55), the markers
// it inserts and takes away again, counts, the error parameter, the checker
// kind, the warning hook per gouge, and the builder that checks a selection.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/gouge_check.hpp"
#include "host/cam/path.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "path_events.hpp"

namespace {

using host::testing::motion_event;

// What one check leaves on the operation.
struct Outcome {
  int status = 0;
  int gouges = 0;
  int collisions = 0;
  int error = 0;
  std::size_t markers = 0;
  bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{status " << o.status << ", gouges " << o.gouges << ", collisions " << o.collisions << ", error "
             << o.error << ", markers " << o.markers << "}";
}

// The warnings the hook was given.
std::vector<CAM_gouge_warning_s>& warnings() {
  static std::vector<CAM_gouge_warning_s> all;
  return all;
}
int answer_of_hook = MT_ANSWER_OK;
int record_warning(void* data) {
  warnings().push_back(*static_cast<CAM_gouge_warning_s*>(data));
  return answer_of_hook;
}

class GougeCheckTest : public host::testing::HostTest {
 protected:
  GougeCheckTest() {
    warnings().clear();
    answer_of_hook = MT_ANSWER_OK;
    CAM_register_gouge_warning(nullptr);
  }
  ~GougeCheckTest() override { CAM_register_gouge_warning(nullptr); }

  // Into the pocket, along its floor and out again; `dip` ends the cut that far below the floor.
  void give_path(PARAM* operation, double dip = 0.0, bool nurbs = false) {
    auto path = std::make_unique<CAM_tool_path>();
    path->append(motion_event(PATH_MOTION_RAPID, 50, 40, 35));
    path->append(motion_event(PATH_MOTION_ENGAGE, 50, 40, 20));
    path->append(motion_event(PATH_MOTION_CUT, 60, 40, 20 - dip));
    if (nurbs) path->append(motion_event(PATH_MOTION_CUT, 65, 45, 20, PATH_MOTION_NURBS));
    path->append(motion_event(PATH_MOTION_RETRACT, 60, 40, 35));
    OPR_set_tool_path(operation, std::move(path));
  }
  Outcome outcome(PARAM* operation) {
    Outcome out;
    out.status = OPR_ask_gouge_check(operation, &out.gouges, &out.collisions);
    out.error = OPR_ask_gouge_error(operation);
    if (const CAM_tool_path* path = OPR_ask_tool_path(operation)) out.markers = path->count(PATH_EVENT_GOUGE_MARKER);
    return out;
  }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(GougeCheckTest, StatusCountsAndErrorFromWhatThePathDoes) {
  constexpr double kHolder[3] = {5.0, 20.0, 40.0};  // flutes end 5 above the tip: below the top in the pocket
  constexpr double kNoHolder[3] = {5.0, 0.0, 0.0};
  struct Row {
    const char* path;
    const double* holder;
    double dip;
    bool nurbs;
    Outcome expected;
  };
  const Row rows[] = {
      {"along the floor, no holder", kNoHolder, 0.0, false, {OPR_GOUGE_NONE, 0, 0, 0, 0}},
      {"along the floor, the holder collides alone", kHolder, 0.0, false, {OPR_GOUGE_COLLISIONS, 0, 3, 0, 3}},
      {"a dip of 0.5, no holder", kNoHolder, 0.5, false, {OPR_GOUGE_GOUGES, 1, 0, 0, 1}},
      {"a dip of 0.5 and the holder", kHolder, 0.5, false, {OPR_GOUGE_BOTH, 1, 3, 0, 3}},
      {"a NURBS motion is skipped, the rest counted", kNoHolder, 0.5, true,
       {OPR_GOUGE_WARNINGS, 1, 0, CAM_kGougeMotionsSkipped, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    CUTTER_set_holder(o.mill_d12, row.holder[0], row.holder[1], row.holder[2]);
    give_path(o.cavity_mill, row.dip, row.nurbs);
    OPR_gouge_check(o.cavity_mill, 1);
    EXPECT_EQ(outcome(o.cavity_mill), row.expected);
  }
  // A later clean check clears the error the skipped motion left.
  CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
  give_path(o.cavity_mill);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_NONE, 0, 0, 0, 0}));
}

TEST_F(GougeCheckTest, NoPathRecordsItsErrorAndADrillIsNotCheckedForAHolder) {
  ASSERT_FALSE(OPR_has_path(o.drilling));
  EXPECT_EQ(OPR_gouge_check(o.drilling, 1), MT_ANSWER_OK);
  EXPECT_EQ(outcome(o.drilling), (Outcome{OPR_GOUGE_ERRORS, 0, 0, CAM_kGougeNoPath, 0}));

  // A drilling tool has no milling shape: the same motions never collide.
  CUTTER_set_holder(o.drill_d6, 5.0, 20.0, 40.0);
  give_path(o.drilling);
  OPR_gouge_check(o.drilling, 1);
  EXPECT_EQ(outcome(o.drilling), (Outcome{OPR_GOUGE_NONE, 0, 0, 0, 0}));
}

TEST_F(GougeCheckTest, AMarkerFollowsEachHitMotionAndTheNextCheckReplacesThem) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  OPR_gouge_check(o.cavity_mill, 1);
  struct SeenMarker {
    int kind;
    int motion_type;
    bool holder_collision;
    bool operator==(const SeenMarker&) const = default;
  };
  std::vector<SeenMarker> seen;
  const CAM_tool_path* path = OPR_ask_tool_path(o.cavity_mill);
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
    seen.push_back({e->kind, e->kind == PATH_EVENT_MOTION ? e->motion_type : e->gouge.motion_type,
                    e->kind == PATH_EVENT_GOUGE_MARKER && e->gouge.holder_collision});
  const SeenMarker expected[] = {
      {PATH_EVENT_MOTION, PATH_MOTION_RAPID, false},
      {PATH_EVENT_MOTION, PATH_MOTION_ENGAGE, false},  {PATH_EVENT_GOUGE_MARKER, PATH_MOTION_ENGAGE, true},
      {PATH_EVENT_MOTION, PATH_MOTION_CUT, false},     {PATH_EVENT_GOUGE_MARKER, PATH_MOTION_CUT, false},
      {PATH_EVENT_MOTION, PATH_MOTION_RETRACT, false}, {PATH_EVENT_GOUGE_MARKER, PATH_MOTION_RETRACT, true},
  };
  EXPECT_EQ(seen, std::vector<SeenMarker>(std::begin(expected), std::end(expected)));
  // The gouging cut's marker: its distance and both ends.
  const PATH_event_s* cut_marker = CAM_tool_path::next(CAM_tool_path::next(CAM_tool_path::next(
      CAM_tool_path::next(path->first()))));
  ASSERT_EQ(cut_marker->kind, PATH_EVENT_GOUGE_MARKER);
  EXPECT_NEAR(cut_marker->gouge.distance, 0.5, 1e-9);
  EXPECT_EQ(std::vector<double>(cut_marker->gouge.start, cut_marker->gouge.start + 3), (std::vector<double>{50, 40, 20}));
  EXPECT_EQ(std::vector<double>(cut_marker->gouge.end, cut_marker->gouge.end + 3), (std::vector<double>{60, 40, 19.5}));

  // Checked again, the old markers go first: the same three, not six.
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_BOTH, 1, 3, 0, 3}));
  // Without the holder only the gouge is marked.
  CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_GOUGES, 1, 0, 0, 1}));
  EXPECT_EQ(path->count(PATH_EVENT_MOTION), 4u);
}

TEST_F(GougeCheckTest, TheWarningHookHearsOfEachGougeByKind) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_TRUE(warnings().empty()) << "no hook, no warnings";

  CAM_register_gouge_warning(&record_warning);
  EXPECT_EQ(OPR_gouge_check(o.cavity_mill, 1), MT_ANSWER_OK);
  std::vector<int> kinds;
  for (const CAM_gouge_warning_s& w : warnings()) {
    kinds.push_back(w.gouge_kind);
    EXPECT_EQ(w.operation, o.cavity_mill);
  }
  EXPECT_EQ(kinds, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(warnings()[1].motion_type, PATH_MOTION_CUT);
  EXPECT_DOUBLE_EQ(warnings()[1].end[2], 19.5);
}

TEST_F(GougeCheckTest, CheckerKindIsRecordedPerOperationAndTheBuilderChecksInProgramOrder) {
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.cavity_mill), -1) << "never checked";
  give_path(o.cavity_mill, 0.5);
  OPR_gouge_check(o.cavity_mill, 7);
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.cavity_mill), 7);
  EXPECT_EQ(GOUGE_CHECK_ENGINE_ask_checker_type(), 1) << "a single check leaves the engine's kind";

  PARAM* nothing[] = {sample.setup().create_group(CAM_CLASS_NCTASK, "EMPTY"), nullptr};
  EXPECT_EQ(ZQS::CamBuilder::GougeCheckBuilderFactory::Create(nothing, 2), nullptr);
  PARAM* selection[] = {o.drilling, o.program};
  auto* builder = ZQS::CamBuilder::GougeCheckBuilderFactory::Create(selection, 2);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->operations(), (std::vector<PARAM*>{o.drilling, o.cavity_mill, o.floor_finish}));
  builder->checker_kind = 3;
  EXPECT_EQ(builder->Commit(), 3);
  EXPECT_EQ(GOUGE_CHECK_ENGINE_ask_checker_type(), 3);
  for (PARAM* op : {o.drilling, o.cavity_mill, o.floor_finish}) EXPECT_EQ(OPR_ask_gouge_checker_type(op), 3);
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), OPR_GOUGE_GOUGES);
  OM_delete_object(builder);
}

TEST_F(GougeCheckTest, AStopAnswerFinishesTheOperationSilentlyAndChecksNoFurther) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  give_path(o.floor_finish, 0.5);
  CAM_register_gouge_warning(&record_warning);
  answer_of_hook = MT_ANSWER_CANCEL;
  PARAM* selection[] = {o.cavity_mill, o.floor_finish};
  auto* builder = ZQS::CamBuilder::GougeCheckBuilderFactory::Create(selection, 2);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->Commit(), 1);
  OM_delete_object(builder);
  EXPECT_EQ(warnings().size(), 1u);
  // The stopped operation's status and counts still tell the whole path.
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_BOTH, 1, 3, 0, 3}));
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.floor_finish), -1);
  EXPECT_EQ(OPR_ask_tool_path(o.floor_finish)->count(PATH_EVENT_GOUGE_MARKER), 0u);
}

}  // namespace
