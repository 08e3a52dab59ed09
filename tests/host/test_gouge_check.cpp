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
#include "host/cam/mf_list.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/om/object_model.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "path_events.hpp"

namespace {

using host::testing::motion_event;

// What one check leaves on the operation.
struct Outcome {
  // An OPR_GOUGE_ value, read back from the operation rather than taken from the return value of
  // the check.
  int status = 0;
  int gouges = 0;
  int collisions = 0;
  int error = 0;
  // Counted on the path itself, not reported by the check. It need not equal gouges plus
  // collisions: a cut that both gouges and collides adds to the two counts but gets a single
  // marker, so 1 gouge and 3 collisions go with 3 markers.
  std::size_t markers = 0;
  bool operator==(const Outcome&) const = default;
};
// googletest picks this up for failure messages, which then name the fields instead of dumping
// bytes.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{status " << o.status << ", gouges " << o.gouges << ", collisions " << o.collisions << ", error "
             << o.error << ", markers " << o.markers << "}";
}

// The warnings the hook was given.
std::vector<CAM_gouge_warning_s>& warnings() {
  // The hook is a plain function pointer and cannot reach a fixture, so the list is static. It
  // outlives a test, and the fixture has to empty it.
  static std::vector<CAM_gouge_warning_s> all;
  return all;
}
// Returned by record_warning for each warning. A test sets it to MT_ANSWER_CANCEL to ask the check
// to stop.
int answer_of_hook = MT_ANSWER_OK;
int record_warning(void* data) {
  // Stored by value, so tests can read the warnings after the check has returned without relying
  // on the pointer passed in.
  warnings().push_back(*static_cast<CAM_gouge_warning_s*>(data));
  return answer_of_hook;
}

// Runs the checks against a fresh sample session per test. A test sets the tool's holder, gives
// the operation a path, checks it and compares everything left behind through outcome().
class GougeCheckTest : public host::testing::HostTest {
 protected:
  // The warning list, the hook's answer and the registered hook are process-wide, so all three are
  // reset before a test body runs.
  GougeCheckTest() {
    warnings().clear();
    answer_of_hook = MT_ANSWER_OK;
    CAM_register_gouge_warning(nullptr);
  }
  // Unregistered here as well, so that tests of other fixtures do not run with this hook in place.
  ~GougeCheckTest() override { CAM_register_gouge_warning(nullptr); }

  // Into the pocket, along its floor and out again; `dip` ends the cut that far below the floor.
  void give_path(PARAM* operation, double dip = 0.0, bool nurbs = false) {
    // A motion gives just its end point and starts where the one before it ended. With a dip of
    // 0.5 the cut therefore slopes from z 20 down to 19.5, and the retract starts from there.
    auto path = std::make_unique<CAM_tool_path>();
    path->append(motion_event(PATH_MOTION_RAPID, 50, 40, 35));
    path->append(motion_event(PATH_MOTION_ENGAGE, 50, 40, 20));
    path->append(motion_event(PATH_MOTION_CUT, 60, 40, 20 - dip));
    // Ends on the floor and inside the pocket, so its kind, not its position, is what sets this
    // motion apart.
    if (nurbs) path->append(motion_event(PATH_MOTION_CUT, 65, 45, 20, PATH_MOTION_NURBS));
    path->append(motion_event(PATH_MOTION_RETRACT, 60, 40, 35));
    // The operation takes over the path. The new one holds motions alone, so markers of an earlier
    // check do not carry over into the next one.
    OPR_set_tool_path(operation, std::move(path));
  }
  Outcome outcome(PARAM* operation) {
    Outcome out;
    out.status = OPR_ask_gouge_check(operation, &out.gouges, &out.collisions);
    out.error = OPR_ask_gouge_error(operation);
    // An operation without a path keeps the marker count at 0.
    if (const CAM_tool_path* path = OPR_ask_tool_path(operation)) out.markers = path->count(PATH_EVENT_GOUGE_MARKER);
    return out;
  }

  // Must stay declared before `o`, which refers to the objects inside it; members are initialised
  // in the order of declaration.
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
  // The three collisions are the engage, the cut and the retract; the rapid stays at z 35, above
  // the top at 30. In the row with both hits the cut is counted as a gouge and as a collision, yet
  // there are 3 markers, not 4. In the last row the skipped motion makes the status a warning
  // although a gouge was counted.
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
    // The tool is shared by the rows and keeps its last holder, so a row without one has to set
    // the zeros explicitly.
    CUTTER_set_holder(o.mill_d12, row.holder[0], row.holder[1], row.holder[2]);
    give_path(o.cavity_mill, row.dip, row.nurbs);
    OPR_gouge_check(o.cavity_mill, 1);
    EXPECT_EQ(outcome(o.cavity_mill), row.expected);
  }
  // A later clean check clears the error the skipped motion left.
  CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
  // The same path as in the first row. The row before left one gouge, one marker and the error,
  // and all of them have to be gone.
  give_path(o.cavity_mill);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_NONE, 0, 0, 0, 0}));
}

TEST_F(GougeCheckTest, NoPathRecordsItsErrorAndADrillIsNotCheckedForAHolder) {
  // The first half rests on the sample's drilling operation having no path yet.
  ASSERT_FALSE(OPR_has_path(o.drilling));
  // The answer is OK even though nothing could be checked; the failure shows in the status and the
  // error alone.
  EXPECT_EQ(OPR_gouge_check(o.drilling, 1), MT_ANSWER_OK);
  EXPECT_EQ(outcome(o.drilling), (Outcome{OPR_GOUGE_ERRORS, 0, 0, CAM_kGougeNoPath, 0}));

  // A drilling tool has no milling shape: the same motions never collide.
  CUTTER_set_holder(o.drill_d6, 5.0, 20.0, 40.0);
  // With these holder values the milling tool collides three times on this path. The NONE expected
  // below also shows that the error of the missing path was cleared.
  give_path(o.drilling);
  OPR_gouge_check(o.drilling, 1);
  EXPECT_EQ(outcome(o.drilling), (Outcome{OPR_GOUGE_NONE, 0, 0, 0, 0}));
}

TEST_F(GougeCheckTest, AMarkerFollowsEachHitMotionAndTheNextCheckReplacesThem) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  OPR_gouge_check(o.cavity_mill, 1);
  // One entry per event of the path, motions and markers alike. For a marker, motion_type is that
  // of the motion it belongs to.
  struct SeenMarker {
    int kind;
    int motion_type;
    bool holder_collision;
    bool operator==(const SeenMarker&) const = default;
  };
  std::vector<SeenMarker> seen;
  const CAM_tool_path* path = OPR_ask_tool_path(o.cavity_mill);
  // gouge() is read on markers alone: both the conditional and the && test the kind first.
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
    seen.push_back({e->kind, e->kind == PATH_EVENT_MOTION ? e->motion_type : e->gouge().motion_type,
                    e->kind == PATH_EVENT_GOUGE_MARKER && e->gouge().holder_collision});
  // The cut collides too, but its marker has holder_collision false: where a motion does both, the
  // gouge is what gets marked. The rapid, ending above the part, has no marker.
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
  // The cut ends at z 19.5 and the floor is at 20, so it goes 0.5 too deep.
  EXPECT_NEAR(cut_marker->gouge().distance, 0.5, 1e-9);
  // The start is the end point of the engage, since the cut itself was given no start.
  EXPECT_EQ(std::vector<double>(cut_marker->gouge().start, cut_marker->gouge().start + 3), (std::vector<double>{50, 40, 20}));
  EXPECT_EQ(std::vector<double>(cut_marker->gouge().end, cut_marker->gouge().end + 3), (std::vector<double>{60, 40, 19.5}));

  // Checked again, the old markers go first: the same three, not six.
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_BOTH, 1, 3, 0, 3}));
  // Without the holder only the gouge is marked.
  CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_GOUGES, 1, 0, 0, 1}));
  // `path` was taken before the two later checks and is still the operation's path: a check edits
  // the markers in place and leaves the four motions alone.
  EXPECT_EQ(path->count(PATH_EVENT_MOTION), 4u);
}

TEST_F(GougeCheckTest, TheWarningHookHearsOfEachGougeByKind) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  OPR_gouge_check(o.cavity_mill, 1);
  EXPECT_TRUE(warnings().empty()) << "no hook, no warnings";

  CAM_register_gouge_warning(&record_warning);
  // The path still carries the markers of the check above; they are replaced and do not add
  // warnings.
  EXPECT_EQ(OPR_gouge_check(o.cavity_mill, 1), MT_ANSWER_OK);
  std::vector<int> kinds;
  for (const CAM_gouge_warning_s& w : warnings()) {
    kinds.push_back(w.gouge_kind);
    EXPECT_EQ(w.operation, o.cavity_mill);
  }
  // In path order: engage, cut, retract. The engage and the retract are holder collisions and give
  // 2; the cut, which gouges and collides, gives 3. It is one warning per motion, not one per hit.
  EXPECT_EQ(kinds, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(warnings()[1].motion_type, PATH_MOTION_CUT);
  EXPECT_DOUBLE_EQ(warnings()[1].end[2], 19.5);
}

TEST_F(GougeCheckTest, CheckerKindIsRecordedPerOperationAndTheBuilderChecksInProgramOrder) {
  // -1 stands for an operation that has not been checked, which the stop test below relies on too.
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.cavity_mill), -1) << "never checked";
  give_path(o.cavity_mill, 0.5);
  // Differs from the engine's 1, so a check that wrote its kind to the engine as well would be
  // noticed below.
  OPR_gouge_check(o.cavity_mill, 7);
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.cavity_mill), 7);
  EXPECT_EQ(GOUGE_CHECK_ENGINE_ask_checker_type(), 1) << "a single check leaves the engine's kind";

  // A group without operations and a null entry leave nothing to check, and the factory then gives
  // no builder instead of an empty one.
  PARAM* nothing[] = {sample.setup().create_group(CAM_CLASS_NCTASK, "EMPTY"), nullptr};
  EXPECT_EQ(ZQS::CamBuilder::GougeCheckBuilderFactory::Create(nothing, 2), nullptr);
  // A group in the selection stands for its operations: the program brings in cavity_mill and
  // floor_finish, and drilling is listed once.
  PARAM* selection[] = {o.drilling, o.program};
  auto* builder = ZQS::CamBuilder::GougeCheckBuilderFactory::Create(selection, 2);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->operations(), (std::vector<PARAM*>{o.drilling, o.cavity_mill, o.floor_finish}));
  builder->checker_kind = 3;
  // Commit answers the number of operations checked. That it equals the checker kind here is a
  // coincidence; in the stop test it answers 1.
  EXPECT_EQ(builder->Commit(), 3);
  EXPECT_EQ(GOUGE_CHECK_ENGINE_ask_checker_type(), 3);
  // Unlike the single check above, the builder sets the engine's kind and that of the operations.
  // Drilling gets it too, though it has no path.
  for (PARAM* op : {o.drilling, o.cavity_mill, o.floor_finish}) EXPECT_EQ(OPR_ask_gouge_checker_type(op), 3);
  // Both count pointers may be null when the status is all that is wanted.
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), OPR_GOUGE_GOUGES);
  OM_delete_object(builder);
}

TEST_F(GougeCheckTest, AStopAnswerFinishesTheOperationSilentlyAndChecksNoFurther) {
  CUTTER_set_holder(o.mill_d12, 5.0, 20.0, 40.0);
  give_path(o.cavity_mill, 0.5);
  give_path(o.floor_finish, 0.5);
  CAM_register_gouge_warning(&record_warning);
  // The hook gives this answer to the first warning, which comes from the engage of cavity_mill.
  answer_of_hook = MT_ANSWER_CANCEL;
  PARAM* selection[] = {o.cavity_mill, o.floor_finish};
  auto* builder = ZQS::CamBuilder::GougeCheckBuilderFactory::Create(selection, 2);
  ASSERT_NE(builder, nullptr);
  // The operation in which the stop was asked for still counts as checked.
  EXPECT_EQ(builder->Commit(), 1);
  OM_delete_object(builder);
  // The cut and the retract hit as well, but after the stop answer they are no longer announced.
  EXPECT_EQ(warnings().size(), 1u);
  // The stopped operation's status and counts still tell the whole path.
  EXPECT_EQ(outcome(o.cavity_mill), (Outcome{OPR_GOUGE_BOTH, 1, 3, 0, 3}));
  EXPECT_EQ(OPR_ask_gouge_checker_type(o.floor_finish), -1);
  // This path has the same dip and would have been marked had the builder gone on.
  EXPECT_EQ(OPR_ask_tool_path(o.floor_finish)->count(PATH_EVENT_GOUGE_MARKER), 0u);
}

// ---- the gouge-check filter of a motion-filter list ----

// The path of `give_path` along a line of the pocket at `y` and `z`
// (the tip's height over the floor), then fed through a filter list the way
// the visualisation feeds it: each event of the expanded path converted.
class GougeFilterTest : public GougeCheckTest {
 protected:
  // `z` is a height in part coordinates, so 20 puts the tip on the floor and 29 puts it 1 below
  // the top. The dip lowers the end of the cut alone.
  void give_line(PARAM* operation, double y, double z, double dip = 0.0) {
    auto path = std::make_unique<CAM_tool_path>();
    path->append(motion_event(PATH_MOTION_RAPID, 50, y, 35));
    path->append(motion_event(PATH_MOTION_ENGAGE, 50, y, z));
    path->append(motion_event(PATH_MOTION_CUT, 60, y, z - dip));
    path->append(motion_event(PATH_MOTION_RETRACT, 60, y, 35));
    OPR_set_tool_path(operation, std::move(path));
  }
  // Feeds the operation's path; answers the motion types with a marker in front, in order.
  std::vector<int> feed(PARAM* operation, bool holder, bool expanded = true) {
    RING_header_s* list = MF_create_mf_list();
    EXPECT_NE(MF_add_gouge_check(list, operation, nullptr, nullptr, nullptr, holder, false), nullptr);
    // The two ways to feed a list: event by event from an expanded path, or the operation's whole
    // path in one call.
    if (expanded) {
      ZQS::PATH_entity* path = OPR_expand_path(operation, 0, 0);
      for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e)) {
        CEVENT_s record;
        MOTION_s motion;
        // Events that do not convert leave no usable record and are passed over.
        if (PATH_EVENT_convert(path, e, false, &record, &motion)) MF_output_event(&record, list->first);
      }
      // The expanded path is separate from the operation's own and has to be deleted here; the
      // markers are read from the operation's path further down.
      OPR_delete_path_and_link(path);
    } else {
      MF_output_path(operation, list);
    }
    // Asked for while the filter is still in the list, so before the clean-up. It answers true on
    // failure and writes the counts to the operation.
    report_failed = MF_get_gc_report(list, operation);
    MF_cleanup_gouge_check(list);
    MF_delete_mf_list(list);
    std::vector<int> marked;
    const CAM_tool_path* path = OPR_ask_tool_path(operation);
    // The filter puts its marker in front of the motion, while OPR_gouge_check puts it behind. The
    // first event has nothing before it, hence the null test.
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
      if (e->kind == PATH_EVENT_MOTION && CAM_tool_path::previous(e) &&
          CAM_tool_path::previous(e)->kind == PATH_EVENT_GOUGE_MARKER)
        marked.push_back(e->motion_type);
    return marked;
  }
  // Starts as failed, so a test that never fed a path cannot take it for a success.
  bool report_failed = true;
};

TEST_F(GougeFilterTest, TheToolsEnvelopeAgainstThePartMarksTheGougingMotionInFront) {
  // Pocket floor at 20 over y 25-55, top at 30; MILL_D12 (radius 6).
  struct Row {
    const char* what;
    // A lower radius of 0 is a flat cutter, 2 a bull nose, and 6, equal to the tool's radius, a
    // ball.
    double y, z, dip, lower_radius;
    std::vector<int> marked;
    int gouges;
  };
  const std::vector<int> none;
  // At y 30 the wall (y 25) is 5 away and a flat radius of 6 passes it by 1; at y 31 it just
  // reaches it. At 5 out the ball's side is 6 - sqrt(36 - 25) = 2.68 above the tip: from z 26 that
  // is 28.68, under the top at 30, but from z 29 it is 31.68 and clear. The bull nose is flat out
  // to 4, so at 5 its corner is 2 - sqrt(4 - 1) = 0.27 up, or 29.27.
  const Row rows[] = {
      {"clean, in the middle of the floor", 40, 20, 0.0, 0.0, none, 0},
      {"a dip of 0.5 gouges at that motion", 40, 20, 0.5, 0.0, {PATH_MOTION_CUT}, 1},
      {"5 from the wall: the flat cutter's edge reaches the top (also while it leaves)", 30, 20, 0.0, 0.0,
       {PATH_MOTION_ENGAGE, PATH_MOTION_CUT, PATH_MOTION_RETRACT}, 3},
      {"6 from the wall: the edge touches, no gouge", 31, 20, 0.0, 0.0, none, 0},
      {"a ball 5 from the wall, 4 below the top: its side is 2.68 up", 30, 26, 0.0, 6.0,
       {PATH_MOTION_ENGAGE, PATH_MOTION_CUT, PATH_MOTION_RETRACT}, 3},
      {"a ball 5 from the wall, 1 below the top: clear", 30, 29, 0.0, 6.0, none, 0},
      {"a bull nose (corner 2) 5 from the wall, 1 below the top: its corner is 0.27 up", 30, 29, 0.0, 2.0,
       {PATH_MOTION_ENGAGE, PATH_MOTION_CUT, PATH_MOTION_RETRACT}, 3},
      {"the bull nose 6 from the wall: it touches the top face", 31, 29, 0.0, 2.0, none, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The radius stays on the tool from row to row, so the flat rows set their 0 as well.
    o.mill_d12->set_real(PARAM_ATT_TOOL_LOWER_RADIUS, row.lower_radius);
    give_line(o.cavity_mill, row.y, row.z, row.dip);
    EXPECT_EQ(feed(o.cavity_mill, false), row.marked);
    EXPECT_FALSE(report_failed);
    EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_GOUGE_FILTER_GOUGES), row.gouges);
    EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_GOUGE_FILTER_COLLISIONS), 0);
    EXPECT_EQ(OPR_ask_gouge_error(o.cavity_mill), 0);
    EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), row.gouges ? OPR_GOUGE_GOUGES : OPR_GOUGE_NONE);
  }
}

TEST_F(GougeFilterTest, TheHolderCountsOnlyWithToolAndHolderAndAPlainOutputRunWorksAlike) {
  // Flutes end 5 above the tip, a holder 40 wide: on the floor it sits 5 below the top.
  CUTTER_set_holder(o.mill_d12, 5.0, 40.0, 40.0);
  // At y 40 the walls are 15 away on both sides, and half of the holder's width is 20, so it
  // reaches over them.
  give_line(o.cavity_mill, 40, 20);
  EXPECT_EQ(feed(o.cavity_mill, false), std::vector<int>{});
  EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_GOUGE_FILTER_COLLISIONS), 0);
  // The path is the one just fed without the holder; the flag alone makes the difference.
  EXPECT_EQ(feed(o.cavity_mill, true), (std::vector<int>{PATH_MOTION_ENGAGE, PATH_MOTION_CUT, PATH_MOTION_RETRACT}));
  EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_GOUGE_FILTER_COLLISIONS), 3);
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), OPR_GOUGE_COLLISIONS);
  // Fed again, a motion keeps its one marker.
  feed(o.cavity_mill, true);
  EXPECT_EQ(OPR_ask_tool_path(o.cavity_mill)->count(PATH_EVENT_GOUGE_MARKER), 3u);

  // The core's own output (records without a start) sweeps from the previous motion.
  for (PATH_event_s* e = OPR_ask_tool_path(o.cavity_mill)->first(); e;) {
    PATH_event_s* next = CAM_tool_path::next(e);
    if (e->kind == PATH_EVENT_GOUGE_MARKER) OPR_ask_tool_path(o.cavity_mill)->erase(e);
    e = next;
  }
  CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
  give_line(o.cavity_mill, 40, 20, 0.5);
  EXPECT_EQ(feed(o.cavity_mill, false, false), std::vector<int>{PATH_MOTION_CUT});
}

TEST_F(GougeFilterTest, TheReportFailsWithoutAFilterAndNurbsMotionsAreReportedSkipped) {
  RING_header_s* list = MF_create_mf_list();
  EXPECT_TRUE(MF_get_gc_report(list, o.cavity_mill)) << "no gouge filter in the list";
  EXPECT_FALSE(o.cavity_mill->has_own(PARAM_ATT_GOUGE_FILTER_GOUGES)) << "a failed report writes nothing";
  MF_delete_mf_list(list);
  // Without a list, or for a program instead of an operation, no filter is made and null comes
  // back.
  EXPECT_EQ(MF_add_gouge_check(nullptr, o.cavity_mill, nullptr, nullptr, nullptr, false, false), nullptr);
  RING_header_s* other = MF_create_mf_list();
  EXPECT_EQ(MF_add_gouge_check(other, o.program, nullptr, nullptr, nullptr, false, false), nullptr);
  MF_delete_mf_list(other);

  give_path(o.cavity_mill, 0.5, true);
  feed(o.cavity_mill, false);
  EXPECT_EQ(OPR_ask_gouge_error(o.cavity_mill), CAM_kGougeMotionsSkipped);
  // The skipped motion decides the status here too, although the cut of this path dips 0.5 below
  // the floor.
  EXPECT_EQ(OPR_ask_gouge_check(o.cavity_mill, nullptr, nullptr), OPR_GOUGE_WARNINGS);
}

TEST_F(GougeFilterTest, DrawnMotionsAndTheSetUpSwitchAreKept) {
  // The list of drawn motions is shared by the process, so it is emptied before anything is
  // counted.
  host::cam::clear_displayed_motions();
  MOTION_s motion;
  motion.start[0] = 1;
  motion.end[2] = 5;
  MF_DisplayMotion(&motion, 180, true);
  // A null motion is ignored, which the size of 1 below shows.
  MF_DisplayMotion(nullptr, 3, false);
  ASSERT_EQ(host::cam::displayed_motions().size(), 1u);
  EXPECT_EQ(host::cam::displayed_motions()[0].colour, 180);
  EXPECT_EQ(host::cam::displayed_motions()[0].start[0], 1.0);
  EXPECT_EQ(host::cam::displayed_motions()[0].end[2], 5.0);

  EXPECT_EQ(OPR_ask_gouge_setup(o.cavity_mill), 0);
  // Set before the switch changes; undoing to it brings back the 0 read above. The mark outlives
  // the undo and is deleted separately.
  const UNDO_mark_t mark = UNDO_set_mark("gouge set-up");
  OPR_set_gouge_setup(o.cavity_mill, 1);
  EXPECT_EQ(OPR_ask_gouge_setup(o.cavity_mill), 1);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(OPR_ask_gouge_setup(o.cavity_mill), 0) << "the switch is logged for undo";
  UNDO_delete_mark(mark);
}

}  // namespace
