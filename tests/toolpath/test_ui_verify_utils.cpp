// The IPW display of Tool Path Visualization: its creation and tool, the
// replay of path events into it, the facet models and the debug dump made
// of the workpiece, the turning workpiece revolved, the part joined.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/cutter.hpp"
#include "host/geom/xform.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/turning_ipw.hpp"
#include "host/cam/visualize.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "host/ring.hpp"
#include "navigator/navigator_fixture.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "toolpath/Cam_FringePlot.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace {

// Runs the workpiece display end to end on a sample setup and checks it through what the host
// records: display call logs, factory data, facet models, status texts and messages. The fixture
// gives one operation a block as blank and part, and makes a record that holds the current display
// handle. Tests create a display through that record, feed it path events, then read the simulated
// columns or the models made from it. The thickness tests add a shown or selected operation and
// follow the computation through its dialog and its errors. Teardown deletes the stored handle
// before the record, and the pool last.
class IpwDisplayTest : public navigator_testing::NavigatorTest {
 protected:
  // Both facet variables are unset first, so a value in the environment of the test run cannot
  // switch a test into the dump mode. Tests that want that mode set them again in their own scope.
  IpwDisplayTest() {
    host::env_unset_overlay(UI_VERIFY_kUseDispFacets);
    host::env_unset_overlay(UI_VERIFY_kWriteDispFacets);
    // The block is the blank and the part of CAVITY_MILL.
    platform::PoolGuard lists("lists");
    RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(list, sample.part().body);
    // List type 3001 is the blank and 3000 the part. Both get the same body, so the blank fills
    // the pocket that the part leaves open.
    NCGEOM_write_camgeom_list_of_type(o.cavity_mill, list, 3001);
    NCGEOM_write_camgeom_list_of_type(o.cavity_mill, list, 3000);
    v = UI_VERIFY_create(pool);
  }
  // The order matters: the handle is reached through v, so it goes before v is destroyed, and the
  // slot is emptied so that v keeps no dangling pointer. The pool goes last because v was created
  // in it. A handle that was never stored in v is not seen here and must be deleted by its test.
  ~IpwDisplayTest() override {
    if (v) {
      if (auto* handle = static_cast<IpwDspHandle*>(UI_VERIFY_ipw_display(v)))
        IpwDspMillTurn::IpwDspMillTurnDelete(handle);
      UI_VERIFY_ipw_display(v) = nullptr;
      UI_VERIFY_destroy(v);
    }
    for (ZQS::PATH_entity* p : expanded) OPR_delete_path_and_link(p);
    CMEM_private_delete_pool(pool);
  }
  // Returns the display object, or null when there is no handle or the handle has no display. The
  // handle itself stays in v for the destructor, so callers must not delete what they get.
  IPWDSP_display* create(int resolution = 100, int min_box = 1) {
    IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, o.cavity_mill, resolution, min_box, 0, nullptr);
    return handle ? handle->display() : nullptr;
  }
  // The operation's path: the events given, expanded.
  ZQS::PATH_entity* path_of(PARAM* operation, const std::vector<PATH_event_s>& events) {
    auto path = std::make_unique<CAM_tool_path>();
    for (const PATH_event_s& e : events) path->append(e);
    OPR_set_tool_path(operation, std::move(path));
    // The operation takes over the path, while the expanded copy is remembered here for the
    // destructor. Callers only borrow the returned pointer.
    expanded.push_back(OPR_expand_path(operation, 0, 0));
    return expanded.back();
  }
  // Fields other than type and end point keep their defaults, which the tests use as a straight
  // move. An arc needs its kind, centre and radius set afterwards.
  static PATH_event_s motion(int type, host::geom::Vec3 end) {
    PATH_event_s e;
    e.motion_type = type;
    e.end = end;
    return e;
  }
  // Turns a position into a column index by dividing by the cell size and cutting off the
  // fraction: with cells of 2, x 35 falls in column 17. The display must be a milling one because
  // the cast is unchecked, and x and y must lie over the grid. The result stays -1 if the column
  // query writes no top.
  double top_at(IPWDSP_display* display, double x, double y) {
    MKTK_model_s* m = static_cast<IPWDSP_mill*>(display)->ask_simulation();
    double h = 0, bottom = 0, top = -1;
    MKTK_AskGrid(m, nullptr, nullptr, &h);
    MKTK_AskColumn(m, int(x / h), int(y / h), &bottom, &top);
    return top;
  }

  const host::testing::SampleObjects& o = sample.objects();
  // Set up by its initialiser, so it exists before the constructor body creates v in it.
  CMEM_pool_s* pool = CMEM_private_create_pool("Verify_pool", 1024);
  UI_VERIFY_s* v = nullptr;
  std::vector<ZQS::PATH_entity*> expanded;
};

// Each setting gets a value of its own, such as 77 for the colour and 40 for the translucency, so
// that two swapped fields would show up in the creation data or in the call log.
TEST_F(IpwDisplayTest, CreationDataAndTheDisplaysSetUpInOrder) {
  host::cam::visualize_preferences().chordal_tolerance = 0.02;
  host::cam::visualize_preferences().tilt_tolerance = 3.0;
  v->ipw_colour = 77;
  v->ipw_translucency = 40;
  UI_VERIFY_holder_setting(v) = 1;
  UI_VERIFY_blank_axis(v)[0] = 0.5;
  UI_VERIFY_blank_data(v)[3] = 1.0;
  // The nines are markers: after the call the fourth entry must be the axis value 0.5, while the
  // first must still be 9, which shows that the copy starts at the fourth entry.
  double blank_record[6] = {9, 9, 9, 9, 9, 9};
  IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, o.cavity_mill, 50, 2, 4, blank_record);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(UI_VERIFY_ipw_display(v), handle);
  EXPECT_EQ(blank_record[3], 0.5) << "kinds 4 to 6 copy the blank axis into the record's fourth to sixth";
  EXPECT_EQ(blank_record[0], 9);
  const IPW_creation_data_s& data = host::cam::ipw_factory_calls().back();
  EXPECT_EQ(data.reserved, 0);
  EXPECT_EQ(data.resolution, 50);
  EXPECT_EQ(data.min_box, 2);
  EXPECT_EQ(data.chordal_tolerance, 0.02);
  EXPECT_EQ(data.tilt_tolerance, 3.0);
  EXPECT_TRUE(data.show_holder);
  EXPECT_FALSE(data.blank_defined);
  EXPECT_EQ(data.kind, 4);
  EXPECT_EQ(data.blank_record, blank_record);
  EXPECT_EQ(data.blank_data[3], 1.0) << "the blank data as the record keeps it";
  EXPECT_EQ(data.one, 1);
  IPWDSP_display* display = handle->display();
  // The whole log is compared, so an added, missing or reordered set-up call fails. The tool comes
  // before its orientation.
  const std::vector<std::string> expected = {"set_switch_one true",
                                             "set_mode 2",
                                             "set_translucency 40",
                                             "set_colour 77",
                                             "set_switch_two false",
                                             "set_transform",
                                             "set_tool '' 0 holder",
                                             "set_tool_orientation ''"};
  EXPECT_EQ(display->calls(), expected);
  double transform[16];
  display->ask_transform(transform);
  // In a 4 by 4 matrix stored in one row, the diagonal lies at 0, 5, 10 and 15, the indices
  // divisible by 5.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(transform[k], k % 5 == 0 ? 1.0 : 0.0) << "milling: the identity";
  EXPECT_EQ(display->tool(), OPR_ask_tool(o.cavity_mill));
}

TEST_F(IpwDisplayTest, NoHandleOrNoDisplayObjectIsNotStored) {
  // Applies to the next factory call only, so the later call for DRILLING fails for its own
  // reason, the missing geometry.
  host::cam::ipw_factory_without_display_once();
  IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, o.cavity_mill, 50, 1, 0, nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->display(), nullptr);
  EXPECT_EQ(UI_VERIFY_ipw_display(v), nullptr) << "a handle without display object is answered, not kept";
  EXPECT_EQ(UI_VERIFY_create_ipw_display(v, o.drilling, 50, 1, 0, nullptr), nullptr) << "no blank, no part: no model";
  // v never stored this handle, so the fixture's destructor would not delete it.
  IpwDspMillTurn::IpwDspMillTurnDelete(handle);
}

// A step answers true only when a non-cutting move removes material. The block's top is at 30, so
// the engage to 27 removes 3 mm and answers false, while the closing rapid down to 25 removes
// stock and answers true.
TEST_F(IpwDisplayTest, StepReportsNonCuttingRemovalDepthAndTheFirstMove) {
  IPWDSP_display* display = create();
  ASSERT_NE(display, nullptr);
  // The first step starts from the last position. Left at height 0, the rapid would climb through
  // the levels below the block's top at 30 and would no longer be a move in the air.
  UI_VERIFY_last_position(v)[2] = 50;
  ZQS::PATH_entity* path = path_of(o.cavity_mill, {motion(PATH_MOTION_RAPID, {10, 40, 50}),
                                                   motion(PATH_MOTION_ENGAGE, {10, 40, 27}),
                                                   motion(PATH_MOTION_CUT, {60, 40, 27}),
                                                   motion(PATH_MOTION_RAPID, {90, 40, 25})});
  std::vector<PATH_event_s*> events;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
    events.push_back(e);
  // Without a path the replay makes no moves and only resets the state, so the next step counts as
  // the first move.
  UI_VERIFY_replay_ipw_display(v, o.cavity_mill, nullptr);
  EXPECT_EQ(UI_VERIFY_first_move_done(v), 0);
  EXPECT_FALSE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, events[0])) << "a rapid in the air";
  EXPECT_FALSE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, events[1]))
      << "type 2 removes 3 mm but is no non-cutting type";
  EXPECT_NEAR(UI_VERIFY_largest_cut_depth(v), 3.0, 1e-6) << "it still raises the largest depth";
  EXPECT_FALSE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, events[2]));
  // x 35 lies on the cut from x 10 to 60 at height 27, away from both of its ends.
  EXPECT_NEAR(top_at(display, 35, 40), 27.0, 1e-6);
  EXPECT_TRUE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, events[3])) << "a rapid into the stock collides";
  // The depth is measured from the uncut top: 30 less 25 is 5, although the rapid goes only 2 mm
  // below the cut before it.
  EXPECT_NEAR(UI_VERIFY_largest_cut_depth(v), 5.0, 1e-6);
  EXPECT_EQ(UI_VERIFY_last_position(v)[0], 90);
  std::vector<std::string> moves;
  // The log also holds the set-up calls, so only the entries that start with the move prefix are
  // gathered.
  for (const std::string& c : display->calls())
    if (c.rfind("move_", 0) == 0) moves.push_back(c);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0], "move_line 0,0,50 10,40,50 non-cutting first");
  EXPECT_EQ(moves[1], "move_line 10,40,50 10,40,27 cutting");
  EXPECT_EQ(moves[3], "move_line 60,40,27 90,40,25 non-cutting");
  // A replay starts again: its first linear step carries the flag.
  UI_VERIFY_replay_ipw_display(v, o.cavity_mill, path);
  // The display's log keeps growing across the replay, so this second gathering finds the four
  // stepped moves and then the four replayed ones. Index 4 is the first move of the replay and the
  // only one of the last four that may carry the flag.
  moves.clear();
  for (const std::string& c : display->calls())
    if (c.rfind("move_", 0) == 0) moves.push_back(c);
  ASSERT_EQ(moves.size(), 8u);
  EXPECT_NE(moves[4].find(" first"), std::string::npos);
  for (std::size_t k = 5; k < 8; ++k) EXPECT_EQ(moves[k].find(" first"), std::string::npos) << moves[k];
}

// The two arcs run the same quarter circle of radius 10 about (50, 40): first from (60, 40) to
// (50, 50), then back. The second takes its start from the position the first step left behind, so
// they must be stepped in this order. At height 35 they stay above the block's top of 30.
TEST_F(IpwDisplayTest, ArcDirectionCodeBothWaysAndEventsThatAreNoMotion) {
  IPWDSP_display* display = create();
  ASSERT_NE(display, nullptr);
  const double start[3] = {60, 40, 35};
  std::memcpy(UI_VERIFY_last_position(v), start, sizeof start);
  PATH_event_s ccw = motion(PATH_MOTION_CUT, {50, 50, 35});
  ccw.motion_kind = PATH_MOTION_ARC_CCW;
  ccw.centre = {50, 40, 35};
  ccw.radius = 10;
  PATH_event_s cw = motion(PATH_MOTION_CUT, {60, 40, 35});
  cw.motion_kind = PATH_MOTION_ARC_CW;
  cw.centre = {50, 40, 35};
  cw.radius = 10;
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  ZQS::PATH_entity* path = path_of(o.cavity_mill, {ccw, cw, feed});
  PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
  PATH_event_s* second = PATH_ENTITY_ask_next_event(path, first);
  PATH_event_s* third = PATH_ENTITY_ask_next_event(path, second);
  UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, first);
  UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, second);
  // Counted after both arcs, so any display call made for the feed event would change the number.
  const std::size_t before = display->calls().size();
  EXPECT_FALSE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, third)) << "a feed event is no motion";
  EXPECT_EQ(display->calls().size(), before);
  std::vector<std::string> arcs;
  for (const std::string& c : display->calls())
    if (c.rfind("move_arc", 0) == 0) arcs.push_back(c);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].rfind("move_arc 3 ", 0), 0u) << arcs[0];
  // The clockwise arc's axis is turned round: the code keeps its turn about that axis.
  EXPECT_EQ(arcs[1].rfind("move_arc 3 ", 0), 0u) << arcs[1];
  UI_VERIFY_ipw_display(v) = nullptr;
  EXPECT_FALSE(UI_VERIFY_step_ipw_display(v, o.cavity_mill, path, first)) << "no display";
}

// The number is taken for each call, even one that yields no model. The whole workpiece gets the
// first number after the count before, the empty kind 1 uses up the second, and the excess
// therefore gets the third.
TEST_F(IpwDisplayTest, FacetModelsAreNumberedWhateverTheirKind) {
  IPWDSP_display* display = create(50, 2);
  ASSERT_NE(display, nullptr);
  const int before = UI_VERIFY_ipw_models_made();
  // Counted before the first model, so that the one coordinate system made when origin and matrix
  // are both given can be told from those of the sample.
  const std::size_t systems = host::geom::entities_of_type(ENTITY_CSYS).size();
  const tag_t whole = UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 0, nullptr, nullptr, nullptr,
                                                  false, 0.0);
  ASSERT_NE(whole, NULL_TAG);
  // The block's top is the part: nothing stands above it nor lies below it yet.
  EXPECT_EQ(UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 1, nullptr, nullptr, nullptr, false, 0.0),
            NULL_TAG);
  const double origin[3] = {1, 2, 3}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const tag_t excess = UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 2, nullptr, origin, matrix,
                                                   false, 0.0);
  EXPECT_NE(excess, NULL_TAG) << "the pocket of the part is still full of stock";
  EXPECT_EQ(host::geom::find(excess)->name, "_IPW-" + std::to_string(before + 3));
  EXPECT_EQ(host::geom::find(whole)->name, "_IPW-" + std::to_string(before + 1));
  EXPECT_EQ(host::geom::find(whole)->type, ENTITY_FACET_MODEL);
  EXPECT_GT(FACET_ask_facet_count(whole), 0);
  EXPECT_TRUE(MKTK_HasPart(static_cast<IPWDSP_mill*>(display)->ask_simulation()));
  EXPECT_EQ(host::geom::entities_of_type(ENTITY_CSYS).size(), systems + 1) << "a coordinate system only with both given";
  // An origin without a matrix still makes a model but no coordinate system, so the count stays at
  // one more than at the start.
  UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 0, nullptr, origin, nullptr, false, 0.0);
  EXPECT_EQ(host::geom::entities_of_type(ENTITY_CSYS).size(), systems + 1);
}

TEST_F(IpwDisplayTest, FailedFacetingDeletesItsPoolAndPassesTheErrorOn) {
  IPWDSP_display* display = create(50, 2);
  ASSERT_NE(display, nullptr);
  for (const int kind : {0, 1}) {
    // The failure is used up by one export, so it is armed again for each kind. Kind 0 facets the
    // whole workpiece and kind 1 compares it with the part, and both must release their pool
    // before the error leaves the function.
    host::cam::fail_next_facet_export(3295007);
    try {
      UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, kind, nullptr, nullptr, nullptr, false, 0);
      ADD_FAILURE() << "kind " << kind << ": the error was not passed on";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), 3295007);
      EXPECT_FALSE(e.file().empty()) << "stamped with where it was converted";
    }
    for (const std::string& line : host::context().leakReport())
      EXPECT_EQ(line.find("UI_VERIFY faceting pool"), std::string::npos) << line;
  }
}

TEST_F(IpwDisplayTest, DebugDumpOfTwoDisplayFacetsIsEightLines) {
  // A one-column workpiece: its top is two display facets.
  platform::PoolGuard lists("lists");
  // A flat unit face at height 0 makes a box with no thickness. The failed creation also shows
  // that a blank alone is not enough when it has no height.
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 1}, {}, 0, 1, 0, 1), "TINY");
  RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
  CAMGEOM_append_item(list, face);
  NCGEOM_write_camgeom_list_of_type(o.floor_finish, list, 3001);
  IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, o.floor_finish, 1, 1, 0, nullptr);
  EXPECT_EQ(handle, nullptr) << "a face's box has no height: no model";
  const int made = UI_VERIFY_ipw_models_made();
  const auto file = host::temp_directory() / "facets.txt";
  {
    host::ScopedEnv use(UI_VERIFY_kUseDispFacets, "1");
    // With the dump mode on but no file name set, the call writes nothing and makes no model, yet
    // it still takes a number. The name is set further down for the second call.
    host::ScopedEnv write(UI_VERIFY_kWriteDispFacets, std::nullopt);
    // Resolution 1 with a smallest box of 200 leaves a single column over the whole 100 by 80
    // block, which keeps the dump short enough to compare in full.
    IPWDSP_display* display = create(1, 200);
    ASSERT_NE(display, nullptr);
    const std::size_t models = host::cam::facet_models().size();
    EXPECT_EQ(UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 0, nullptr, nullptr, nullptr, false, 0),
              NULL_TAG);
    EXPECT_EQ(host::cam::facet_models().size(), models) << "no model in the dump mode";
    EXPECT_EQ(UI_VERIFY_ipw_models_made(), made + 1) << "the name's number is taken all the same";
    host::ScopedEnv named(UI_VERIFY_kWriteDispFacets, file.string());
    EXPECT_EQ(UI_VERIFY_create_ipw_object(o.cavity_mill, display, NULL_TAG, 0, nullptr, nullptr, nullptr, false, 0),
              NULL_TAG);
  }
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Two leading lines are followed by one line per corner, with its position and its normal. The
  // top at height 30 is split along the diagonal from (0, 0) to (100, 80) into two triangles of
  // three corners each, so 2 + 2 * 3 gives eight lines.
  const std::vector<std::string> golden = {"0 1",         "2 2",         "0 0 30 0 0 1", "100 0 30 0 0 1",
                                           "100 80 30 0 0 1", "0 0 30 0 0 1", "100 80 30 0 0 1", "0 80 30 0 0 1"};
  EXPECT_EQ(lines, golden);
  {
    host::ScopedEnv use(UI_VERIFY_kUseDispFacets, "1");
    // The folder does not exist, so opening the file fails. The call must still return normally,
    // with no model and no error raised.
    host::ScopedEnv named(UI_VERIFY_kWriteDispFacets, (host::temp_directory() / "no-such-dir" / "f.txt").string());
    EXPECT_EQ(UI_VERIFY_create_ipw_object(o.cavity_mill, static_cast<IpwDspHandle*>(UI_VERIFY_ipw_display(v))->display(),
                                          NULL_TAG, 0, nullptr, nullptr, nullptr, false, 0),
              NULL_TAG)
        << "a dump that cannot be opened is only suppressed";
  }
}

TEST_F(IpwDisplayTest, TurningDisplayRevolvesAboutTheSameAxisEveryTime) {
  const host::testing::SampleTurning sample_turning = host::testing::add_sample_turning(sample.setup(), o);
  struct {
    PARAM* rough_turn_od;
  } turning{sample.setup().create_operation(CAM_CLASS_TOPR, "TURN_IPW", o.program, sample_turning.lathe_rough,
                                            sample_turning.mcs_spindle, sample_turning.od_tool)};
  ASSERT_TRUE(TOPR_is_turning(turning.rough_turn_od));
  // The spindle along Z with its origin at x 5; the tool turned a quarter about Z.
  host::cam::ToolPlacementFacts& spindle_facts = host::cam::tool_placement_facts(turning.rough_turn_od);
  spindle_facts.has_spindle = true;
  const double rows[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  std::copy(rows, rows + 9, spindle_facts.spindle);
  spindle_facts.spindle_origin[0] = 5;
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  // The tool and the spindle are turned about different axes, so their two rotations give another
  // matrix when multiplied in the opposite order. A swapped product would therefore fail the
  // orientation check.
  std::copy(turned, turned + 9, host::cam::tool_placement_facts(sample_turning.od_tool).transformation);
  platform::PoolGuard lists("lists");
  RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
  CAMGEOM_append_item(list, sample.part().body);
  NCGEOM_write_camgeom_list_of_type(turning.rough_turn_od, list, 3001);
  IpwDspHandle* handle = UI_VERIFY_create_ipw_display(v, turning.rough_turn_od, 100, 1, 0, nullptr);
  ASSERT_NE(handle, nullptr);
  IPWDSP_display* display = handle->display();
  ASSERT_TRUE(display->is_turning());
  double spindle[9], origin[3], transform[16];
  TURN_ask_spindleCS_matrix(turning.rough_turn_od, spindle);
  TURN_ask_spindleCS_origin(turning.rough_turn_od, origin);
  display->ask_transform(transform);
  for (int r = 0; r < 3; ++r) {
    // The rotation is transposed on its way into the display. For example, row 2, column 0 of the
    // transform is entry 8 and must equal entry 2 of the spindle matrix. The origin fills the
    // fourth column.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(transform[4 * r + c], spindle[3 * c + r]) << "the spindle rows as columns";
    EXPECT_EQ(transform[4 * r + 3], origin[r]);
  }
  // The tool's orientation: the transposed tool transformation times the
  // transposed rotation of the display (whose transpose is the spindle's rows).
  double expected[9];
  double tool_t[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) tool_t[3 * r + c] = turned[3 * c + r];
  MTX3_multiply(tool_t, rows, expected);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(display->tool_orientation()[k], expected[k]) << k;
  // The rows of the record differ from its columns, so a missing transposition shows: the first
  // row as given is 0 0 1, while the transposed one is made of entries 0, 4 and 8, which are 0 1
  // 0.
  const double record[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  const tag_t first = UI_VERIFY_create_ipw_object(turning.rough_turn_od, display, NULL_TAG, 0, record, nullptr,
                                                  nullptr, false, 0);
  // The second call is what reveals a transposition in place. It would turn the record back,
  // giving the axis 0 0 1 instead of 0 1 0, and would leave the record as it began, so looking at
  // the record alone would not show it.
  const tag_t second = UI_VERIFY_create_ipw_object(turning.rough_turn_od, display, NULL_TAG, 0, record, nullptr,
                                                   nullptr, false, 0);
  ASSERT_NE(first, NULL_TAG);
  ASSERT_NE(second, NULL_TAG);
  const auto& parts = host::cam::ipw_parts();
  ASSERT_GE(parts.size(), 2u);
  // The two calls above each added one entry at the end of the list, so the last two are compared
  // and earlier entries do not matter.
  const auto& a = parts[parts.size() - 2];
  const auto& b = parts.back();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.axis[k], b.axis[k]) << "the caller's record is never transposed in place";
  EXPECT_EQ(a.axis[0], 0.0);
  EXPECT_EQ(a.axis[1], 1.0) << "the first row of the transposed record";
  EXPECT_EQ(a.start_angle, "0.0");
  EXPECT_EQ(a.end_angle, "360.0");
  EXPECT_EQ(a.color, display->ask_colour());
  EXPECT_EQ(record[2], 1.0);
}

TEST_F(IpwDisplayTest, ToolOfTypeElevenIsRemovedAndTurningOrientationIsTheProduct) {
  IPWDSP_display* display = create();
  ASSERT_NE(display, nullptr);
  PARAM* tool = OPR_ask_tool(o.cavity_mill);
  // Changes the tool object that the operation refers to, not the operation. DRILLING uses another
  // tool and is therefore still set normally below.
  tool->tool_type = CUTTER_TYPE_SOLID;
  UI_VERIFY_set_ipw_tool(v, o.cavity_mill);
  EXPECT_EQ(display->calls().back(), "remove_tool ''");
  EXPECT_EQ(display->tool(), nullptr);
  const std::size_t calls = display->calls().size();
  UI_VERIFY_set_ipw_tool(v, o.drilling);  // DRILLING's tool is a drill: set, no removal
  EXPECT_GT(display->calls().size(), calls);
  // A null record or a null operation must simply be ignored. The check is that these two calls
  // return.
  UI_VERIFY_set_ipw_tool(nullptr, o.cavity_mill);
  UI_VERIFY_set_ipw_tool(v, nullptr);
}

TEST_F(IpwDisplayTest, PartJoinsTheSimulationOnlyWithPartGeometry) {
  IPWDSP_display* display = create(50, 2);
  ASSERT_NE(display, nullptr);
  MKTK_model_s* sim = static_cast<IPWDSP_mill*>(display)->ask_simulation();
  // Without an operation or without part geometry the answer is false and the simulation is left
  // without a part. These calls come first because the successful one below changes the simulation
  // for good.
  EXPECT_FALSE(UI_VERIFY_add_part_to_simulation(sim, nullptr, false, 0));
  EXPECT_FALSE(UI_VERIFY_add_part_to_simulation(sim, o.drilling, false, 0));
  EXPECT_FALSE(MKTK_HasPart(sim));
  EXPECT_TRUE(UI_VERIFY_add_part_to_simulation(sim, o.cavity_mill, false, 0));
  double h = 0, height = 0;
  MKTK_AskGrid(sim, nullptr, nullptr, &h);
  // The column near the corner (5, 5) lies outside the pocket and reaches the block's top at 30,
  // while (50, 40) lies inside it and stops at the floor, 10 lower.
  ASSERT_TRUE(MKTK_AskPartHeight(sim, int(5 / h), int(5 / h), &height));
  EXPECT_NEAR(height, 30.0, 1e-4) << "the block's top";
  ASSERT_TRUE(MKTK_AskPartHeight(sim, int(50 / h), int(40 / h), &height));
  EXPECT_NEAR(height, 20.0, 1e-4) << "the pocket's floor: the top face's inner loop cuts it away";
}

// ---- Show Thickness by Colour ------------------------------------------------------

class ThicknessTest : public IpwDisplayTest {
 protected:
  // The verification shows the operation (its ring's current node).
  void show(PARAM* operation) {
    // The ring lives in the fixture's pool and is freed with it. Calling this again makes a new
    // ring and moves the current node to it, so the operation given last is the one shown.
    ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
    v->current_node = RING_append(ring, 0, operation);
  }
  // The status log only grows, so a test notes its size before the call and gets back the texts
  // added since then.
  std::vector<std::string> status_texts(std::size_t from) {
    const auto& log = host::status_area_log();
    return {log.begin() + std::ptrdiff_t(from), log.end()};
  }
  bool logged(const std::string& text) {
    const auto& log = host::context().log();
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  RING_header_s* ring = nullptr;
};

TEST_F(ThicknessTest, NoOperationOnlyShowsAndClearsTheStatusText) {
  const std::size_t before = host::status_area_log().size();
  // The function answers 1 even when there is nothing to compute, so its effects have to be read
  // from the status log and the counts of live objects.
  EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
  EXPECT_EQ(status_texts(before), (std::vector<std::string>{"", "Show Thickness by Color", ""}));
  EXPECT_FALSE(host::working_indicator());
  EXPECT_EQ(host::cam::live_applied_ipw_models(), 0);
}

TEST_F(ThicknessTest, NoPathAndNoBlankAreNotedInTheErrorLog) {
  // DRILLING has neither a path nor a blank, and it is the missing path that is noted.
  // FLOOR_FINISH gets an empty path below, which counts as valid and lets the check reach its
  // missing blank.
  show(o.drilling);
  EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
  EXPECT_TRUE(logged("No valid path in operation DRILLING. Cannot create fringe plot."));
  show(o.floor_finish);
  OPR_set_tool_path(o.floor_finish, std::make_unique<CAM_tool_path>());
  EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
  EXPECT_TRUE(logged("No blank defined in operation FLOOR_FINISH. Cannot create fringe plot."));
  EXPECT_EQ(host::cam::live_applied_ipw_models(), 0) << "the model made for the call is destroyed";
  EXPECT_FALSE(host::working_indicator());
}

// What the IPW analysis dialog found shown while it was open.
struct ThicknessShown {
  // Filled by the dialog callback, because the plot and its model are deleted before the function
  // returns and can be examined only while the dialog is open. It stays false if the dialog never
  // runs or gets no data.
  bool opened = false;
  tag_t model = NULL_TAG;
  int facets = 0;
  std::vector<int> legends;
  WJ_SF_LEGEND_attr_s legend;
};

TEST_F(ThicknessTest, OperationsOfTheNavigatorsSelectionGetTheirPlotComputedAndShown) {
  // CAVITY_MILL cuts 3 mm into the block's top along y = 40, across the
  // pocket (floor 20) from x = 50.
  path_of(o.cavity_mill, {motion(PATH_MOTION_RAPID, {10, 40, 50}), motion(PATH_MOTION_ENGAGE, {10, 40, 27}),
                          motion(PATH_MOTION_CUT, {60, 40, 27}), motion(PATH_MOTION_RAPID, {60, 40, 50})});
  o.cavity_mill->set_pair(PARAM_ATT_TOLERANCES, {0.03, 0.05});
  // No current node is set in this test, so the operation can come only from the selected program.
  // The navigator must be given to the record as well.
  select_in_view(0, {o.program});
  v->navigator = ont;
  // Cancel comes second because it leaves its legend shown, and a round expects to find exactly
  // one.
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const std::size_t models_before = host::cam::facet_models().size();
    const int redraws_before = host::cam::facet_model_redraws();
    const std::size_t before = host::status_area_log().size();
    const std::size_t logged_before = host::context().log().size();
    ThicknessShown shown;
    // Runs in the middle of the call, while the dialog is open. A failed assertion leaves only
    // this callback, so the values it gathers are checked again after the call.
    ui.builder(ok, [&](ZQS::OM::Object* data) {
      shown.opened = data != nullptr;
      ASSERT_EQ(host::cam::facet_models().size(), models_before + 1);
      shown.model = host::cam::facet_models().back();
      shown.facets = FACET_ask_facet_count(shown.model);
      shown.legends = host::cam::shown_legends();
      // The attributes are read only when there is exactly one legend, so a wrong count is
      // reported by the later check instead of an access past the end.
      if (shown.legends.size() == 1) shown.legend = *host::cam::legend_attributes(shown.legends[0]);
    });
    EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
    EXPECT_EQ(host::context().log().size(), logged_before) << "CAVITY_MILL, the first operation, has both";
    // The analysis dialog ran once over the shown plot.
    ASSERT_EQ(ui.builders().size(), ok ? 1u : 2u);
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::IpwAnalysis");
    ASSERT_TRUE(shown.opened);
    EXPECT_GT(shown.facets, 0) << "the workpiece faceted into the plot's model";
    EXPECT_GT(host::cam::facet_model_redraws(), redraws_before) << "the model was drawn";
    ASSERT_EQ(shown.legends.size(), 1u);
    // The legend: from the gouge of the cut to the stock over the pocket
    // (top 30 over the floor 20), on size between the operation's tolerances.
    const std::vector<double>& b = shown.legend.boundaries;
    // Seven bands need eight boundaries. The lowest is the cut at 27 less the part's top at 30, so
    // -3, and the highest is the stock at 30 less the pocket floor at 20, so 10. Where the cut
    // crosses the pocket it leaves 7, which lies in between.
    ASSERT_EQ(b.size(), 8u);
    EXPECT_NEAR(b[0], -3.0, 1e-4) << "the cut 3 mm into the part (the blank's bottom lies on the part's)";
    EXPECT_NEAR(b[1], -0.03, 1e-12);
    EXPECT_NEAR(b[2], 0.05, 1e-12);
    EXPECT_NEAR(b[7], 10.0, 1e-4) << "the uncut stock over the pocket";
    // The lowest value found is passed back in because it is known only to within 1e-4, and the
    // boundaries are compared exactly.
    EXPECT_EQ(b, ZQS::Cam::FringePlot_boundaries(b[0], 10.0, 0.03, 0.05, 7)) << "the seven bands";
    EXPECT_TRUE(shown.legend.smooth);
    // Afterwards: the plot deleted with its model, the IPW model made for the
    // call destroyed; OK takes the legend with the plot, Cancel leaves it shown.
    EXPECT_FALSE(host::geom::exists(shown.model));
    EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
    EXPECT_EQ(host::cam::live_applied_ipw_models(), 0);
    // The same call has opposite endings here: after OK no legend may remain, after Cancel the one
    // seen in the dialog must still be listed, although its plot and model are gone in both cases.
    EXPECT_EQ(host::cam::shown_legends(), ok ? std::vector<int>{} : shown.legends);
    EXPECT_EQ(status_texts(before), (std::vector<std::string>{"", "Show Thickness by Color", "", ""}));
    EXPECT_FALSE(host::working_indicator());
  }
  v->navigator = nullptr;
}

TEST_F(ThicknessTest, WithoutPartGeometryOrThicknessNoPlotIsShown) {
  path_of(o.cavity_mill, {motion(PATH_MOTION_RAPID, {10, 40, 50}), motion(PATH_MOTION_CUT, {60, 40, 27})});
  show(o.cavity_mill);
  // An engine error while faceting is reported and keeps what exists: no
  // facet model, no dialog.
  host::cam::fail_next_facet_export(3295001);
  EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
  EXPECT_TRUE(ui.builders().empty());
  EXPECT_EQ(host::cam::live_applied_ipw_models(), 0);
  // Without part geometry the plot warns and computes nothing.
  platform::PoolGuard lists("no part");
  // An empty list replaces the part set by the fixture, while the blank and the path stay valid,
  // so the missing part is the only reason for the call to stop.
  NCGEOM_write_camgeom_list_of_type(o.cavity_mill, CAMGEOM_create_list_in_pool(lists.get(), lists.get()), 3000);
  // Counted after the faceting error above, so that a message shown for that error is not mistaken
  // for the warning about the part.
  const std::size_t messages = ui.messages().size();
  EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1);
  ASSERT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(ui.messages().back().title, "Show Thickness");
  EXPECT_EQ(ui.messages().back().lines[0], "No part geometry has been specified.");
  EXPECT_TRUE(ui.builders().empty());
  EXPECT_EQ(host::cam::live_applied_ipw_models(), 0);
  EXPECT_FALSE(host::working_indicator());
}

TEST_F(ThicknessTest, AnErrorRaisedFromThePlotStillDestroysTheIpwModelOfTheCall) {
  path_of(o.cavity_mill, {motion(PATH_MOTION_RAPID, {10, 40, 50}), motion(PATH_MOTION_CUT, {60, 40, 27})});
  show(o.cavity_mill);
  // This code is passed on to the caller, unlike the faceting code of the test before it, which
  // ends in a normal return. The clean-up must therefore also happen while the error is on its way
  // out.
  host::cam::fail_next_facet_export(1234567);
  try {
    UI_VERIFY_show_thickness_by_color(v);
    ADD_FAILURE() << "the error was not raised again";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 1234567);
  }
  EXPECT_EQ(host::cam::live_applied_ipw_models(), 0);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
  EXPECT_EQ(host::status_area(), "");
  EXPECT_FALSE(host::working_indicator());
}

TEST_F(ThicknessTest, ErrorsEndSilentlyShowTheirDialogOrPassOnWithEverythingReleased) {
  struct Case {
    int code;
    bool dialog;
    bool raised;
  };
  // One code ends silently and 1850013 shows the dialog. 3295000 and 3299999 show it too, while
  // 3300000, one higher, is raised again, which pins the upper edge of that group.
  const Case cases[] = {{950001, false, false},
                        {1850013, true, false},
                        {3295000, true, false},
                        {3299999, true, false},
                        {3300000, false, true},
                        {1335001, false, true}};
  show(o.cavity_mill);
  // An empty path is enough to pass the path check, so the call reaches the step where the failure
  // is armed and no real cutting is needed.
  OPR_set_tool_path(o.cavity_mill, std::make_unique<CAM_tool_path>());
  for (const Case& c : cases) {
    const std::size_t messages = ui.messages().size();
    host::cam::fail_next_apply_tp(c.code);
    if (c.raised) {
      try {
        UI_VERIFY_show_thickness_by_color(v);
        ADD_FAILURE() << c.code << " was not raised again";
      } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), c.code);
      }
    } else {
      EXPECT_EQ(UI_VERIFY_show_thickness_by_color(v), 1) << c.code;
    }
    // Silent and raised errors must add no message at all, and a shown one exactly one. The count
    // is taken anew for each code because messages from earlier codes stay in the list.
    ASSERT_EQ(ui.messages().size(), messages + (c.dialog ? 1u : 0u)) << c.code;
    if (c.dialog) { EXPECT_EQ(ui.messages().back().title, "Show 3d IPW Thickness Error"); }
    EXPECT_EQ(host::status_area(), "") << c.code << ": the status text is cleared on every road";
    EXPECT_FALSE(host::working_indicator()) << c.code;
  }
}

}  // namespace

