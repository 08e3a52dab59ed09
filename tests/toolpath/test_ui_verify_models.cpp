// Tool Path Visualization's 3D material removal: the models per blank and
// spindle, removal per motion, moving models between operations and
// spindles, refinement, faceting and Analyze, the workpiece's sources (the
// operations before, saved IPWs, the blank dialog), the 3D options, Reset
// and leaving the page, and the blank boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/parametric_blank.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/navigator_fixture.hpp"
#include "platform/guards.hpp"
#include "verify_fixture.hpp"
#include "path_events.hpp"
#include "host/uifw.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_analyze.hpp"
#include "toolpath/ui_verify_blank.hpp"
#include "host/toolkit/listing.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace verify_models_test {
namespace {

using host::testing::motion_event;

// A null display gives an empty list, so the helpers built on this one can be used before a model
// exists.
std::vector<std::string> calls_of(const IPWDSP_display* display) { return display ? display->calls() : std::vector<std::string>{}; }
// Compares the whole entry with its arguments: "set_colour 7" matches, "set_colour" alone does
// not.
bool has_call(const IPWDSP_display* display, const std::string& call) {
  const auto calls = calls_of(display);
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}
// Counts the tool motions run into the display, lines and arcs, by the start of each recorded
// call. It gives 0 for a null display as well, so a zero alone does not prove that a model exists.
int moves_of(const IPWDSP_display* display) {
  const auto calls = calls_of(display);
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("move_line", 0) == 0 || c.rfind("move_arc", 0) == 0;
  }));
}
// The top of the column under (x, y) of a milling display's model.
double top_at(const IPWDSP_display* display, double x, double y) {
  // The cast is unchecked, so the display must be a milling display and not null.
  MKTK_model_s* model = static_cast<const IPWDSP_mill*>(display)->ask_simulation();
  return verify_testing::column_top(model, x, y);
}

// Builds visualisations that stand on the 3D page without running the dialog, so the tests can
// call the functions for models and removal directly.
class VerifyModelsTest : public verify_testing::VerifyFixture {
 protected:
  // A visualisation of the operations on the 3D page, the first loaded.
  UI_VERIFY_s* on_3d(std::vector<PARAM*> operations) {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    // done() looks the visualisation up in this list, so it has to be entered here before it can
    // be ended by hand.
    made.push_back(v);
    for (PARAM* op : operations) UI_VERIFY_add_object(v, op);
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->prefs = UI_VERIFY__read_preferences(v);
    // Three different pairs, 20 and 3, 100 and 2, 200 and 1, so a test can tell from the numbers
    // which choice was read. The ipw_resolution of 1 set below picks the middle pair.
    v->prefs->ipw_res_fast = 20, v->prefs->min_box_fast = 3;
    v->prefs->ipw_res_normal = 100, v->prefs->min_box_normal = 2;
    v->prefs->ipw_res_fine = 200, v->prefs->min_box_fine = 1;
    v->page = UI_VERIFY_3D;
    v->speed = 10;
    v->ipw_resolution = 1;
    v->displayed_level = -1;
    v->removal_available = 1;
    v->collisions = RING_create_in_pool_private(pool, __FILE__, __LINE__);
    // The order matters: UI_VERIFY__load_operation gets nothing but the visualisation and loads
    // its current operation, so that has to be chosen first.
    UI_VERIFY__make_current(v, v->objects->first);
    // An EXPECT and not an ASSERT, because the ASSERT macros of GoogleTest return without a value
    // and do not compile in a function that returns one.
    EXPECT_EQ(UI_VERIFY__load_operation(v), 1);
    UI_VERIFY__fill_convert_data(v);
    return v;
  }
  // Ends and destroys a visualisation before the next one loads its operation.
  void done(UI_VERIFY_s* v) {
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    // By now the pointer serves just for the comparison. It must be in the list, since erasing the
    // end iterator is undefined.
    made.erase(std::find(made.begin(), made.end(), v));
  }
  // Moves the visualisation to the operation (its node), loaded.
  static void go_to(UI_VERIFY_s* v, PARAM* operation) {
    while (v->current_oper != operation) UI_VERIFY__goto_operation(v, 1, true, true);
  }

};

// ---- models ------------------------------------------------------------------------------

TEST_F(VerifyModelsTest, ResolutionTableAndItsCoarsestFallback) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  // Choices 0 to 2 read the pairs from the preferences, and 3, Extra Fine, gives -1 for both. In
  // the last two rows a fast resolution of 0 or -5 becomes 1, while the smallest box keeps its
  // preference of 3.
  struct Case {
    int choice, fast;
    int resolution, min_box;
  } cases[] = {{0, 20, 20, 3}, {1, 20, 100, 2}, {2, 20, 200, 1}, {3, 20, -1, -1}, {0, 0, 1, 3}, {0, -5, 1, 3}};
  for (const Case& c : cases) {
    v->ipw_resolution = c.choice;
    v->prefs->ipw_res_fast = c.fast;
    int resolution = 0, min_box = 0;
    UI_VERIFY__resolution(v, &resolution, &min_box);
    EXPECT_EQ(resolution, c.resolution) << c.choice << " " << c.fast;
    EXPECT_EQ(min_box, c.min_box) << c.choice << " " << c.fast;
  }
  // The model is made with them.
  v->ipw_resolution = 3;
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  // The factory's log shows what reached it: the -1 values are passed on as they are and not
  // replaced by a preference.
  EXPECT_EQ(host::cam::ipw_factory_calls().back().resolution, -1);
  EXPECT_EQ(host::cam::ipw_factory_calls().back().min_box, -1);
}

TEST_F(VerifyModelsTest, NoBlankWarnsForMillingOnlyAndModelsJoinTheSetWithBlankAndSpindle) {
  // In these tests geometry type 3001 is the blank and 3000 the part. Writing a null tag leaves
  // the group without a blank, which mode 0, the last argument of UI_VERIFY__create_model, depends
  // on.
  write_geometry(o.workpiece, 3001, NULL_TAG);
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  EXPECT_EQ(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "No blank");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Blank required for verification", ""}));
  EXPECT_EQ(v->model_count, 0);
  // Any other blank mode makes the model from the part box without a word.
  host::cam::set_operation_spindle(o.floor_finish, 2);
  IpwDspHandle* handle = UI_VERIFY__create_model(v, o.floor_finish, 2);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(v->model_count, 1);
  EXPECT_EQ(v->model_3d, handle);
  // Blanks and spindles are arrays parallel to the models: entry 0 of both describes model 0. The
  // blank is recorded as the group that provides it, even though that group has no blank geometry
  // here.
  EXPECT_EQ(static_cast<PARAM**>(v->model_blanks)[0], o.workpiece);
  EXPECT_EQ(static_cast<int*>(v->model_spindles)[0], 2);
  // The part bodies: the block, found on the geometry group above.
  EXPECT_EQ(UI_VERIFY__models(v)->part_body_count, 1);
  EXPECT_EQ(UI_VERIFY__models(v)->part_bodies[0], sample.part().body);
  EXPECT_EQ(UI_VERIFY__model_part_body(0, true, v), sample.part().body);
  // Later operations on the same blank and spindle find it.
  EXPECT_EQ(UI_VERIFY__find_model(v, o.floor_finish), 0);
  EXPECT_EQ(UI_VERIFY__find_model(v, o.cavity_mill), -1);  // spindle 0
}

TEST_F(VerifyModelsTest, ASavedWorkpieceWithNothingLeftIsDeletedSilently) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  auto* mill = static_cast<IPWDSP_mill*>(UI_VERIFY__current_display(v));
  std::vector<std::uint8_t> bytes = MKTK_SaveModel(mill->ask_simulation());
  // Every column's top down to its bottom: no material left.
  int nx = 0, ny = 0;
  double side = 0;
  MKTK_AskGrid(mill->ask_simulation(), &nx, &ny, &side);
  const std::size_t n = std::size_t(nx) * std::size_t(ny);
  // The saved bytes end in two arrays of one float per column, the bottoms and then the tops.
  // Copying the bottoms over the tops gives every column the height 0. The two ranges lie side by
  // side without overlapping, as memcpy requires.
  std::memcpy(bytes.data() + bytes.size() - n * sizeof(float), bytes.data() + bytes.size() - 2 * n * sizeof(float),
              n * sizeof(float));
  OPR_ask_ipw_object(o.cavity_mill)->save_for(o.cavity_mill, bytes);
  // Counted after the first model was made, so an equal count below means that the display begun
  // for the empty workpiece was given back.
  const int live = host::cam::live_ipw_displays();
  // Mode 1 starts from the workpiece saved for the operation. An empty one yields no model and no
  // message, and the model made before stays in the set.
  EXPECT_EQ(UI_VERIFY__create_model(v, o.cavity_mill, 1), nullptr);
  EXPECT_EQ(host::cam::live_ipw_displays(), live);
  EXPECT_EQ(v->model_count, 1);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(VerifyModelsTest, SavedModelsLoadOnlyWhenWhole) {
  MKTK_model_s* model = MKTK_CreateModel(nullptr, std::array<double, 3>{0, 0, 0}.data(),
                                         std::array<double, 3>{10, 10, 5}.data(), 10, 0);
  ASSERT_NE(model, nullptr);
  const std::vector<std::uint8_t> bytes = MKTK_SaveModel(model);
  MKTK_model_s* again = MKTK_LoadModel(bytes.data(), bytes.size());
  ASSERT_NE(again, nullptr);
  // Saving the loaded model must give the same bytes again. This covers the whole content without
  // naming its fields.
  EXPECT_EQ(MKTK_SaveModel(again), bytes);
  // Each model that was created or loaded is deleted by the caller. A refused load returns null
  // and leaves nothing to delete.
  MKTK_DeleteModel(again);
  std::vector<std::uint8_t> bad = bytes;
  bad[0] = 'X';
  EXPECT_EQ(MKTK_LoadModel(bad.data(), bad.size()), nullptr);
  // One byte short is enough for a refusal, so a truncated file does not come back as a smaller
  // model.
  EXPECT_EQ(MKTK_LoadModel(bytes.data(), bytes.size() - 1), nullptr);
  // Starts again from the good bytes, so that the number overwritten next is the sole difference.
  bad = bytes;
  const int huge = 1 << 30;
  std::memcpy(bad.data() + 4, &huge, sizeof huge);
  EXPECT_EQ(MKTK_LoadModel(bad.data(), bad.size()), nullptr);
  MKTK_DeleteModel(model);
}

// ---- removal per motion ------------------------------------------------------------------

TEST_F(VerifyModelsTest, RemovalPerMotionReportsDepthAndCollisionsAsATable) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  // The block's top is at 30. A cut down to 20 is therefore 10 deep, a rapid to 25 is 5 deep and
  // an approach to 28 is 2 deep. The last two also count as collisions, because rapids and
  // approaches must not touch material, while a cut at any depth does not.
  struct Case {
    const char* what;
    int type;
    double from[3], to[3];
    bool backward;
    unsigned char collision;
    double depth;
  } cases[] = {
      {"cut down 10 into the block", PATH_MOTION_CUT, {50, 40, 40}, {50, 40, 20}, false, 0, 10.0},
      {"rapid above the block", PATH_MOTION_RAPID, {50, 40, 40}, {80, 40, 40}, false, 0, 0.0},
      {"rapid through the block", PATH_MOTION_RAPID, {80, 20, 40}, {80, 20, 25}, false, 1, 5.0},
      {"approach through the block", PATH_MOTION_APPROACH, {20, 60, 40}, {20, 60, 28}, false, 1, 2.0},
      {"cut after a backward step", PATH_MOTION_CUT, {30, 60, 40}, {30, 60, 0}, true, 0, 0.0},
  };
  for (const Case& c : cases) {
    PATH_event_s event = motion_event(c.type, c.to[0], c.to[1], c.to[2]);
    // UI_VERIFY__remove_material is given just the end of the motion and takes its start from the
    // visualisation, so position and axis are set for each row.
    std::memcpy(v->last_position, c.from, sizeof c.from);
    const double axis[3] = {0, 0, 1};
    std::memcpy(v->last_axis, axis, sizeof axis);
    // Reset for each row, as the motion after a backward step clears it.
    v->model_current = 1;
    v->last_step_backward = c.backward ? 1 : 0;
    v->cut_depth = 0.0;
    // The answer is the collision flag; the depth comes back in cut_depth of the visualisation.
    EXPECT_EQ(UI_VERIFY__remove_material(&event, 0, 0, 1, c.to, axis, nullptr, nullptr, false, v), c.collision)
        << c.what;
    EXPECT_NEAR(v->cut_depth, c.depth, 1e-9) << c.what;
    // After a backward step the model no longer matches the tool's position. The motion is
    // skipped, the depth stays 0 and the model is marked as not current.
    EXPECT_EQ(v->model_current, c.backward ? 0 : 1) << c.what;
  }
  // Nothing was removed after the backward step.
  EXPECT_NEAR(top_at(UI_VERIFY__current_display(v), 30, 60), 30.0, 1e-9);
  // The first row's cut must still be there: the skipped motion leaves earlier removal alone.
  EXPECT_NEAR(top_at(UI_VERIFY__current_display(v), 50, 40), 20.0, 1e-9);
}

TEST_F(VerifyModelsTest, PlayOnThe3dPageStartsRemovalAndCutsAlongThePath) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  UI_VERIFY__prepare_tool(v, false);
  UI_VERIFY__play(v, 1);
  // Play only sets the animation going; the motions run in idle time, so the test has to supply it
  // before looking at the model.
  host::run_idle(50);
  EXPECT_EQ(v->removal_started, 1);
  ASSERT_EQ(v->model_count, 1);
  const IPWDSP_display* display = UI_VERIFY__current_display(v);
  // The cut at z 20 from x 20 to 40 along y 20 (a 12 mm tool).
  EXPECT_NEAR(top_at(display, 30, 20), 20.0, 1e-9);
  // A 12 mm tool along y 20 clears y 14 to 26 and reaches x 46 at the end of the cut. Points at y
  // 40 and at x 70 therefore keep the block's top of 30.
  EXPECT_NEAR(top_at(display, 30, 40), 30.0, 1e-9);
  EXPECT_NEAR(top_at(display, 70, 20), 30.0, 1e-9);
}

TEST_F(VerifyModelsTest, ASuppressedRunRemovesWithoutDisplayAcrossOperationsOnOneModel) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  v->suppress_3d = 1;
  UI_VERIFY__prepare_tool(v, false);
  ASSERT_TRUE(UI_VERIFY__start_3d(v));
  // With the display suppressed Play runs through both operations inside the call, so no idle time
  // is needed, unlike in the test before.
  UI_VERIFY__play(v, 1);
  ASSERT_EQ(v->model_count, 1);
  const IPWDSP_display* display = UI_VERIFY__current_display(v);
  // The pocket at 20 belongs to the first operation and the floor at 25 to the second. Finding
  // both in one model shows that it was carried over and not made anew.
  EXPECT_NEAR(top_at(display, 30, 20), 20.0, 1e-9);
  EXPECT_NEAR(top_at(display, 30, 60), 25.0, 1e-9);
  EXPECT_TRUE(has_call(display, "switch_operation FLOOR_FINISH"));
}

// ---- operations and spindles -----------------------------------------------------------

TEST_F(VerifyModelsTest, ASpindleChangeTransformsBeforeSwitchingAndANegativeSignMirrors) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  host::cam::set_operation_spindle(o.floor_finish, 1);
  // The frame shifts by 5, 6 and 7, and none of these numbers appears in the expected transform:
  // with automatic positioning switched on, the spindle origin of 100 and 10 set below is what
  // counts.
  const double frame[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
  host::cam::set_spindle_frame(1, frame);
  host::cam::set_automatic_positioning(o.floor_finish, true, -1);
  host::cam::tool_placement_facts(o.floor_finish).spindle_origin[0] = 100.0;
  host::cam::tool_placement_facts(o.floor_finish).spindle_origin[2] = 10.0;
  UI_VERIFY__change_model_operation(v, o.cavity_mill, o.floor_finish);
  const auto calls = calls_of(display);
  const auto transform = std::find(calls.begin(), calls.end(), "set_transform");
  const auto switched = std::find(calls.begin(), calls.end(), "switch_operation FLOOR_FINISH");
  // One ASSERT covers both searches. If the transform were absent, its distance would be the
  // length of the list, which is greater than that of the switch, and the comparison below would
  // fail.
  ASSERT_NE(switched, calls.end());
  EXPECT_LT(std::distance(calls.begin(), transform), std::distance(calls.begin(), switched));
  double t[16];
  display->ask_transform(t);
  // Row by row, with the shift in elements 3, 7 and 11. X and Z change sign, so the point (10, 0,
  // 0) goes to (90, 0, 10).
  const double expected[16] = {-1, 0, 0, 100, 0, 1, 0, 0, 0, 0, -1, 10, 0, 0, 0, 1};
  for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(t[k], expected[k]) << k;
  // The same spindle: no transform, only the switch.
  const std::size_t before = display->calls().size();
  UI_VERIFY__change_model_operation(v, o.floor_finish, o.floor_finish);
  // With the same operation on both sides the display's list of calls does not grow.
  EXPECT_EQ(display->calls().size(), before);
}

// ---- refinement and options --------------------------------------------------------------

TEST_F(VerifyModelsTest, ACoarseRunIsRefinedStepByStepByAWorkProcedureThatRemovesItself) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  v->animation_accuracy = 1;
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  // Stands in for a run with coarse accuracy: stopping the animation then has to end the coarse
  // state and install the work procedure.
  display->set_coarse(true);
  UI_VERIFY__stop_animation(v, true);
  EXPECT_FALSE(display->coarse());
  EXPECT_NE(UI_VERIFY__refine_workproc(), 0);
  // Ten rounds for three steps, so there is idle time to spare. The zero handle and the empty list
  // of pending procedures show that the procedure ended itself and was not just cut off.
  host::run_idle(10);
  EXPECT_EQ(UI_VERIFY__refine_workproc(), 0);
  EXPECT_EQ(host::pending_workprocs(), 0);
  std::vector<std::string> steps;
  for (const std::string& c : display->calls())
    if (c.rfind("refine_step", 0) == 0) steps.push_back(c);
  // Both the order and the number of the steps are fixed: 0 first, then 2 and 1, after which
  // nothing is left to refine.
  EXPECT_EQ(steps, (std::vector<std::string>{"refine_step 0", "refine_step 2", "refine_step 1"}));
  EXPECT_EQ(display->refine_steps_left(), 0);
}

TEST_F(VerifyModelsTest, OptionsDialogEditsCopiesAndRecoloursEveryModelOnOk) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  v->motion_count_3d = 10, v->ipw_colour = 3, v->ipw_translucency = 0;
  // Cancel: nothing changes.
  ui.set("Number of Motions", "99").set("@5", "7").cancel();
  EXPECT_EQ(UI_VERIFY__options_3d_cb(v), MT_ANSWER_CANCEL);
  EXPECT_EQ(v->motion_count_3d, 10);
  EXPECT_EQ(v->ipw_colour, 3);
  EXPECT_FALSE(has_call(UI_VERIFY__current_display(v), "set_colour 7"));
  // Extra Fine: Animation Accuracy cannot be chosen.
  v->ipw_resolution = 3;
  ui.cancel();
  UI_VERIFY__options_3d_cb(v);
  EXPECT_FALSE(ui.dialogs().back().at_show[3].sensitive);
  EXPECT_EQ(ui.dialogs().back().at_show[3].label, "Animation Accuracy");
  EXPECT_EQ(v->options_resolution, 3);
  // OK with a new colour: every model takes it.
  v->ipw_resolution = 1;
  ui.set("Number of Motions", "25").set("@5", "7").set("Pause at Each Level", "1").ok();
  EXPECT_EQ(UI_VERIFY__options_3d_cb(v), MT_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().back().at_show[3].sensitive);
  EXPECT_EQ(v->motion_count_3d, 25);
  EXPECT_EQ(v->ipw_colour, 7);
  EXPECT_EQ(v->pause_each_level, 1);
  // Storing the colour is not enough: the model already on the screen has to be told as well, and
  // its list of calls proves it.
  EXPECT_TRUE(has_call(UI_VERIFY__current_display(v), "set_colour 7"));
  EXPECT_EQ(ui.dialogs().back().cue, "Select Options for Dynamic Material Removal");
  EXPECT_EQ(ui.dialogs().back().title, "3D Dynamic Options");
}

// ---- faceting, Analyze, Reset and leaving ------------------------------------------------

TEST_F(VerifyModelsTest, FacetingMakesOneBodyPerModelAndGougeBodiesTakeTheGougeColour) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  EXPECT_TRUE(UI_VERIFY__facet_models(v, 0));
  ASSERT_EQ(v->ipw_facets.count, 1);
  EXPECT_EQ(RM_ask_entity_type(v->ipw_facets.tags[0]), ENTITY_FACET_MODEL);
  const auto& log = host::status_area_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Displaying facets..."), log.end());
  // The message is taken from the log because the status area is already empty again when the call
  // returns.
  EXPECT_EQ(host::status_area(), "");
  // Faceting again replaces the body.
  const tag_t first = v->ipw_facets.tags[0];
  EXPECT_TRUE(UI_VERIFY__facet_models(v, 0));
  EXPECT_NE(v->ipw_facets.tags[0], first);
  EXPECT_FALSE(host::geom::exists(first));
  // Analyze's callbacks: the milling body gives its simulation and the part bodies.
  EXPECT_TRUE(UI_VERIFY__analyze_is_body_cb(v->ipw_facets.tags[0], v));
  // The part's own body is not a workpiece, so Analyze must be able to tell it from the facet body
  // of a model.
  EXPECT_FALSE(UI_VERIFY__analyze_is_body_cb(sample.part().body, v));
  UI_VERIFY_analyze_context_s context;
  UI_VERIFY__analyze_data_cb(v->ipw_facets.tags[0], v, &context);
  EXPECT_EQ(context.dynamic_simulation, static_cast<IPWDSP_mill*>(UI_VERIFY__current_display(v))->ask_simulation());
  ASSERT_EQ(context.part_geometry_count, 1);
  EXPECT_EQ(context.part_geometry[0], sample.part().body);
  // The callback allocates the array and the caller releases it, with std::free.
  std::free(context.part_geometry);
}

TEST_F(VerifyModelsTest, ShowThickness3dPlotsTheModelsWorkpieceWithTheModelHiddenDuringTheDialog) {
  // The part joined to the simulation is the operation's own part geometry.
  write_geometry(o.cavity_mill, 3000, sample.part().body);
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  // A plunge 5 into the block's top (30) beside the pocket.
  PATH_event_s event = motion_event(PATH_MOTION_CUT, 20, 60, 25);
  const double from[3] = {20, 60, 40}, to[3] = {20, 60, 25}, axis[3] = {0, 0, 1};
  std::memcpy(v->last_position, from, sizeof from);
  std::memcpy(v->last_axis, axis, sizeof axis);
  // Marks the model as matching the tool's position, as in the table of removals, so that the
  // plunge from 40 to 25 is really cut.
  v->model_current = 1;
  UI_VERIFY__remove_material(&event, 0, 0, 1, to, axis, nullptr, nullptr, false, v);
  v->intol_min = 0.02;
  v->outtol_min = 0.04;
  // Switched off beforehand, so that the active state found after the dialog must come from the
  // call and not from the start.
  display->activate(false);
  bool hidden_during = false;
  std::vector<double> boundaries;
  std::size_t models_during = 0;
  const std::size_t models_before = host::cam::facet_models().size();
  // The lambda runs while the builder dialog is open. That is the one moment when the workpiece is
  // hidden and the plot and its legend exist, so the values are copied out for checking later.
  ui.builder(true, [&](ZQS::OM::Object*) {
    hidden_during = display->hidden();
    models_during = host::cam::facet_models().size();
    const std::vector<int> legends = host::cam::shown_legends();
    // Without exactly one legend the list stays empty, and the size check fails cleanly instead of
    // an index running out of range.
    if (legends.size() == 1) boundaries = host::cam::legend_attributes(legends[0])->boundaries;
  });
  EXPECT_EQ(UI_VERIFY__show_thickness_3d(v), 0);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::IpwAnalysis");
  EXPECT_TRUE(hidden_during) << "the workpiece is out of the display during the dialog";
  EXPECT_EQ(models_during, models_before + 1) << "the plot's coloured model";
  // The dialog's tolerances make the on-size band; the gouge band reaches
  // the plunge's floor, 5 into the block's top (the block's bottom lies on
  // the part's); the uncut block over the pocket's floor (20) is the most
  // stock.
  ASSERT_EQ(boundaries.size(), 8u);
  // The two outer ends depend on the shape of the model and get a tolerance of 1e-4. The two next
  // to zero are the tolerances themselves and must match almost exactly.
  EXPECT_NEAR(boundaries[0], -5.0, 1e-4);
  EXPECT_NEAR(boundaries[1], -0.02, 1e-12);
  EXPECT_NEAR(boundaries[2], 0.04, 1e-12);
  EXPECT_NEAR(boundaries[7], 10.0, 1e-4);
  // Afterwards the workpiece is back and active; the plot's model and legend went.
  EXPECT_FALSE(display->hidden());
  EXPECT_TRUE(display->active());
  // The list of facet models keeps a tag after its body is deleted, so the last entry can still be
  // asked for and must no longer exist.
  EXPECT_FALSE(host::geom::exists(host::cam::facet_models().back()));
  EXPECT_TRUE(host::cam::shown_legends().empty());
}

TEST_F(VerifyModelsTest, ShowThicknessThroughTheDialogAfterPlayOnThe3dPage) {
  // The part is WORKPIECE's block, inherited by CAVITY_MILL (none of its own).
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  // Made without on_3d(), because the run itself loads the operation and enters the page when the
  // script chooses it.
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  bool hidden_during = false;
  std::vector<double> boundaries;
  // Starting values that the callback overwrites with the tolerances in force while the dialog is
  // open. They are compared with the bands after the run.
  double intol = -1, outtol = -1;
  std::size_t models_during = 0;
  const std::size_t models_before = host::cam::facet_models().size();
  // The idle time lets the animation finish before the thickness is asked for; otherwise the plot
  // would show a partly cut workpiece. The last OK closes the main dialog after the builder was
  // cancelled.
  ui.page("3D Dynamic")
      .press("Play")
      .idle(3000)
      .press("Show Thickness by Color")
      .builder(false,
               [&](ZQS::OM::Object*) {
                 const IPWDSP_display* display = UI_VERIFY__current_display(v);
                 hidden_during = display && display->hidden();
                 models_during = host::cam::facet_models().size();
                 intol = v->intol_min;
                 outtol = v->outtol_min;
                 const std::vector<int> legends = host::cam::shown_legends();
                 if (legends.size() == 1) boundaries = host::cam::legend_attributes(legends[0])->boundaries;
               })
      .ok();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::IpwAnalysis");
  EXPECT_TRUE(hidden_during) << "the workpiece is out of the display during the analysis";
  EXPECT_EQ(models_during, models_before + 1) << "the plot's coloured model";
  // The bands: the dialog's smallest tolerances round zero; the plunge
  // into the block's top (30) down to 20 beside the pocket is the deepest
  // gouge, 10 under the top.
  ASSERT_EQ(boundaries.size(), 8u);
  EXPECT_NEAR(boundaries[1], -intol, 1e-12);
  EXPECT_NEAR(boundaries[2], outtol, 1e-12);
  EXPECT_NEAR(boundaries[0], -10.0, 1e-4);
  // Cancelled: the legend stays; the plot's model went with the plot.
  EXPECT_EQ(host::cam::shown_legends().size(), 1u);
  // The first model made after the count was taken is the plot's. Its index is used because it
  // does not depend on what is added later.
  EXPECT_FALSE(host::geom::exists(host::cam::facet_models()[models_before]));
}

TEST_F(VerifyModelsTest, ShowThickness3dWithoutAModelRunsTheOperationsCommand) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  ASSERT_EQ(UI_VERIFY__current_display(v), nullptr);
  const std::size_t before = host::status_area_log().size();
  EXPECT_EQ(UI_VERIFY__show_thickness_3d(v), 1) << "the IPW display item's command answers 1";
  const auto& log = host::status_area_log();
  // The search starts at the entries added by this call, so the same words written earlier cannot
  // satisfy it.
  EXPECT_NE(std::find(log.begin() + std::ptrdiff_t(before), log.end(), "Show Thickness by Color"), log.end());
}

TEST_F(VerifyModelsTest, ResetWithModelsDeletesBodiesAndModelsAndPromptsWhenSuppressed) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  ASSERT_NE(UI_VERIFY__create_model(v, o.cavity_mill, 0), nullptr);
  ASSERT_TRUE(UI_VERIFY__facet_models(v, 0));
  // Kept now, since Reset empties the list the tag is read from.
  const tag_t body = v->ipw_facets.tags[0];
  // Moves to the second operation, so that ending at the first one shows that Reset rewound.
  go_to(v, o.floor_finish);
  v->removal_started = 1;
  v->suppress_3d = 1;
  const int live = host::cam::live_ipw_displays();
  UI_VERIFY__reset_3d(v);
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->model_count, 0);
  EXPECT_EQ(v->model_3d, nullptr);
  EXPECT_EQ(v->models, nullptr);
  EXPECT_EQ(v->removal_started, 0);
  EXPECT_EQ(v->ipw_facets.count, 0);
  EXPECT_FALSE(host::geom::exists(body));
  // The body in the part and the display behind the model are separate things, and both have to
  // go: one display fewer than before is alive.
  EXPECT_EQ(host::cam::live_ipw_displays(), live - 1);
  EXPECT_EQ(host::prompt_area(), "Choose Forward to Next Operation to start dynamic material removal");
  // Without models Reset only rewinds, leaves and enters the page.
  v->suppress_3d = 0;
  UI_VERIFY__reset_3d(v);
  EXPECT_EQ(host::prompt_area(), "Choose Step or Play to start dynamic material removal");
  ASSERT_NE(v->collisions, nullptr);
}

TEST_F(VerifyModelsTest, ResetFromALineAwayFromTheStartStillReachesTheFirstOperation) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  go_to(v, o.floor_finish);
  // The position is inside the second operation and not at its start. Reset must still go back to
  // the first operation and not stop at the beginning of the current one.
  v->listing_line = 2;
  UI_VERIFY__reset_3d(v);
  EXPECT_EQ(v->current_oper, o.cavity_mill);
}

// ---- workpiece sources -----------------------------------------------------------------

TEST_F(VerifyModelsTest, WorkpieceSourcesAsATable) {
  // FLOOR_FINISH needs the workpiece CAVITY_MILL leaves. It comes from CAVITY_MILL's saved
  // workpiece if there is one, otherwise from running its path into the blank. Extra Fine ignores
  // the saved one, and a blank of its own makes the earlier operation irrelevant.
  struct Case {
    const char* what;
    bool saved_before;       // CAVITY_MILL's IPW saved
    int resolution;
    bool own_blank;          // FLOOR_FINISH holds its own blank geometry
    bool answer;
    int cavity_moves_at_least;  // the earlier path run into the model
    bool starts_from_saved;
  } cases[] = {
      {"nearest earlier operation from its blank", false, 1, false, true, 1, false},
      {"nearest earlier operation from its saved IPW: no path runs", true, 1, false, true, 0, true},
      {"Extra Fine never uses a saved IPW", true, 3, false, true, 1, false},
      {"status 0: its own blank, no path runs", true, 1, true, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
    v->ipw_resolution = c.resolution;
    go_to(v, o.floor_finish);
    auto* ipw = OPR_ask_ipw_object(o.cavity_mill);
    if (c.saved_before) {
      // The saved workpiece is a full block without the pocket. A model that starts from it and
      // shows no motions has therefore not run the earlier path.
      MKTK_model_s* cut = MKTK_CreateModel(nullptr, std::array<double, 3>{0, 0, 0}.data(),
                                           std::array<double, 3>{100, 80, 30}.data(), 20, 0);
      ipw->save_for(o.cavity_mill, MKTK_SaveModel(cut));
      MKTK_DeleteModel(cut);
    }
    if (c.own_blank) write_geometry(o.floor_finish, 3001, sample.part().body);
    // The number of factory calls so far is also the index of the next one, so the entry read
    // below is the first model this request made.
    const int factory_calls = static_cast<int>(host::cam::ipw_factory_calls().size());
    int type = -1;
    bool reused = false;
    EXPECT_EQ(UI_VERIFY__ask_ipw_source(v, &type, &reused), c.answer);
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(reused);
    ASSERT_EQ(v->model_count, 1);
    const IPWDSP_display* display = UI_VERIFY__current_display(v);
    // The model belongs to the operation about to be shown, even where another operation's path
    // was run into it.
    EXPECT_EQ(display->operation(), o.floor_finish);
    EXPECT_GE(moves_of(display), c.cavity_moves_at_least);
    // "At least 0" would hold for any count, so rows without a path to run are checked for exactly
    // 0.
    if (c.cavity_moves_at_least == 0) { EXPECT_EQ(moves_of(display), 0); }
    // Kind 1 is a model begun from a saved workpiece, kind 0 one from the blank. The row with its
    // own blank expects 0 although a saved workpiece exists.
    EXPECT_EQ(host::cam::ipw_factory_calls()[static_cast<std::size_t>(factory_calls)].kind,
              c.starts_from_saved ? 1 : 0);
    if (c.cavity_moves_at_least > 0) { EXPECT_NEAR(top_at(display, 30, 20), 20.0, 1e-9); }
    const auto& log = host::status_area_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "Completing IPW..."), log.end());
    // The indicator and the abort lock are changed while the workpiece is completed and must be
    // back to normal afterwards; otherwise the session would look busy or ignore interrupts.
    EXPECT_FALSE(host::working_indicator());
    EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel);
    // The operations outlive the row, so the saved workpiece and the extra blank are taken away
    // again. Otherwise the next row would start from them.
    ipw->save_for(o.cavity_mill, {});
    if (c.own_blank) NCGEOM_delete_geom_of_type(o.floor_finish, 3001);
    done(v);
  }
}

TEST_F(VerifyModelsTest, AnotherBlankIsNeverASourceAndNoPartGeometryWarns) {
  // FLOOR_FINISH has a blank kind of its own: its provider differs from CAVITY_MILL's.
  o.floor_finish->set_int(CAM_ATT_BLANK_KIND, 3);
  write_geometry(o.workpiece, 3001, NULL_TAG);
  write_geometry(o.workpiece, 3000, NULL_TAG);
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  go_to(v, o.floor_finish);
  int type = -1;
  // Starts as true, so the false found below must have been written by the call.
  bool reused = true;
  EXPECT_FALSE(UI_VERIFY__ask_ipw_source(v, &type, &reused));
  EXPECT_FALSE(reused);
  // A refusal leaves no half-made model in the set.
  EXPECT_EQ(v->model_count, 0);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Tool Path Visualization");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"No part and blank geometry has been specified.",
                                      "At least a part geometry must be specified\nfor visualization."}));
}

// Play, or Forward to Next Operation with Suppress Animation, when the
// workpiece's source cannot be decided: the warning, no removal, and the
// dialog back as it was before (player and pages usable, OK and Cancel
// sensitive, Stop not), not left looking as if it played.
TEST_F(VerifyModelsTest, ARefusedStartLeavesTheDialogAsBeforePlay) {
  write_geometry(o.workpiece, 3001, NULL_TAG);
  write_geometry(o.workpiece, 3000, NULL_TAG);
  // What the user can press at one moment. The defaulted comparison lets the look before and after
  // the refused start be compared as a whole.
  struct Look {
    bool play, forward, stop, replay_page, ok, cancel;
    bool operator==(const Look&) const = default;
  };
  for (const bool suppressed : {false, true}) {
    SCOPED_TRACE(suppressed ? "Suppress Animation" : "Play");
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    UI_VERIFY_set_object(v, o.cavity_mill);
    std::vector<Look> looks;
    // Reads the live dialog, so it works only as a step of the script, while UI_VERIFY_run has the
    // dialog open.
    auto look = [&] {
      const host::DialogSession& d = *v->dialog;
      looks.push_back({d.widget(v->vcr_base + UI_VERIFY_VCR_PLAY).sensitive,
                       d.widget(v->vcr_base + UI_VERIFY_VCR_FORWARD).sensitive,
                       d.widget(v->vcr_base + UI_VERIFY_VCR_STOP).sensitive,
                       d.widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_REPLAY)).sensitive,
                       d.navigationSensitive(MT_NAV_OK), d.navigationSensitive(MT_NAV_CANCEL)});
    };
    // Messages add up over both rounds, so the check is for one more than at the start of the
    // round.
    const std::size_t messages = ui.messages().size();
    ui.page("3D Dynamic");
    if (suppressed) ui.set("Suppress Animation", "on");
    ui.run("before", look)
        .press(suppressed ? "Forward to Next Operation" : "Play")
        .run("refused", look)
        .ok();
    EXPECT_EQ(UI_VERIFY_run(v), 1);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().lines[0], "No part and blank geometry has been specified.");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[1], looks[0]);
    // Two equal looks could both be wrong, so the single states are checked as well.
    EXPECT_TRUE(looks[1].forward);
    EXPECT_FALSE(looks[1].stop);
    EXPECT_TRUE(looks[1].replay_page);
    EXPECT_TRUE(looks[1].ok);
    EXPECT_TRUE(looks[1].cancel);
    EXPECT_NE(looks[1].play, suppressed) << "Play is the player's only while nothing is suppressed";
    EXPECT_FALSE(UI_VERIFY__running());
    EXPECT_EQ(v->removal_started, 0);
    EXPECT_EQ(v->model_count, 0);
    // No work procedure may stay installed, or idle time would drive an animation that was
    // refused.
    EXPECT_EQ(UI_VERIFY__animation_workproc(), 0);
  }
}

TEST_F(VerifyModelsTest, AnInterruptWhileCompletingAnswersFalseWithEverythingGivenBack) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  go_to(v, o.floor_finish);
  platform::PoolGuard lists("operations");
  RING_header_s* list = RING_create_in_pool_private(lists.get(), __FILE__, __LINE__);
  // The list runs from the operation to be shown back to the earlier one, so its first node is the
  // target and its last the operation whose path has to run.
  RING_append(list, RING_KIND_OBJECT, o.floor_finish);
  RING_append(list, RING_KIND_OBJECT, o.cavity_mill);
  // The request is made before the call, so the completion meets it while working. The second call
  // succeeds without the request being withdrawn here: one request stops one completion.
  host::request_user_abort(true);
  const std::size_t logged = ctx().log().size();
  EXPECT_FALSE(UI_VERIFY__complete_ipw(v, list->first, list->last, false));
  EXPECT_FALSE(host::working_indicator());
  EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel);
  EXPECT_EQ(host::status_area(), "");
  ASSERT_GT(ctx().log().size(), logged);
  EXPECT_NE(ctx().log().back().find("error 950001"), std::string::npos) << ctx().log().back();
  // No path ran into the model.
  EXPECT_EQ(moves_of(UI_VERIFY__current_display(v)), 0);
  // Without the interrupt the same completion runs CAVITY_MILL's path.
  EXPECT_TRUE(UI_VERIFY__complete_ipw(v, list->first, list->last, false));
  // Motions after the second call show that the interrupted one left the model usable.
  EXPECT_GT(moves_of(UI_VERIFY__current_display(v)), 0);
}

TEST_F(VerifyModelsTest, StatusTwoLetsTheBlankDialogDecide) {
  write_geometry(o.workpiece, 3001, NULL_TAG);
  // The kind is removed from the operation and from its group. Left on the group, it would be
  // inherited and decide the blank without a dialog.
  for (PARAM* object : {o.cavity_mill, o.workpiece}) object->remove_own(CAM_ATT_BLANK_KIND);
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  v->blank_choice = 3;
  int opened_type = 0;
  // Plays the user: it notes the type the dialog opened with, then changes the type, three values
  // and the axis before the builder is confirmed.
  ui.builder(true, [&](ZQS::OM::Object* data) {
    auto* blank = dynamic_cast<ZQS::CamBuilder::ParametricBlank*>(data);
    ASSERT_NE(blank, nullptr);
    opened_type = blank->type();
    blank->set_type(5);
    blank->values().values[0] = 4, blank->values().values[1] = 6, blank->values().values[2] = 8;
    blank->values().axis[0] = 1, blank->values().axis[2] = 0;
  });
  int type = -1;
  bool reused = true;
  EXPECT_TRUE(UI_VERIFY__ask_ipw_source(v, &type, &reused));
  EXPECT_FALSE(reused);
  EXPECT_EQ(opened_type, 2);  // a block opens as parametric type 2
  EXPECT_EQ(type, 5);
  // The type confirmed in the dialog replaces the earlier choice of 3, so the next opening starts
  // from 5.
  EXPECT_EQ(v->blank_choice, 5);
  EXPECT_EQ(v->blank_def.offsets[0], 4.0);
  EXPECT_EQ(v->blank_def.offsets[1], 6.0);
  EXPECT_EQ(v->blank_def.offsets[2], 8.0);
  EXPECT_EQ(v->blank_def.direction[0], 1.0);
  EXPECT_EQ(v->blank_def.defined, 1);
  // Cancel on the 3D page deletes the object; on the Replay page it cancels the visualization.
  ui.builder(false);
  EXPECT_EQ(UI_VERIFY__blank_dialog(v), UIFW_ANSWER_CANCEL);
  EXPECT_EQ(v->blank_object, nullptr);
  EXPECT_EQ(host::cam::live_parametric_blanks(), 0);
  v->page = UI_VERIFY_REPLAY;
  ui.builder(false);
  // On the Replay page Cancel leaves by an exception, so the failure below the call is reached
  // only if none was thrown.
  try {
    UI_VERIFY__blank_dialog(v);
    ADD_FAILURE() << "Cancel on the Replay page did not cancel the visualization";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 3230000);
    EXPECT_EQ(error.message(), "Cancel Visualize");
  }
}

// ---- blank types, data and boxes -----------------------------------------------------------

TEST_F(VerifyModelsTest, BlankTypeMapsBothWaysAndByTheBlankKind) {
  // The two mappings use different numbers for the same blank, and what they do not know becomes 0
  // one way and 2 the other. They are therefore not exact inverses: blank type 0 opens as 2, and 2
  // comes back as 3.
  const int to_blank[][2] = {{1, 2}, {2, 3}, {3, 0}, {4, 4}, {5, 5}, {6, 6}, {0, 0}, {7, 0}, {-1, 0}};
  for (const auto& c : to_blank) EXPECT_EQ(UI_VERIFY__blank_type(c[0]), c[1]) << c[0];
  const int to_parametric[][2] = {{2, 1}, {4, 4}, {5, 5}, {6, 6}, {0, 2}, {3, 2}, {1, 2}, {99, 2}};
  for (const auto& c : to_parametric) EXPECT_EQ(UI_VERIFY__parametric_type(c[0]), c[1]) << c[0];
  write_geometry(o.workpiece, 3001, NULL_TAG);
  // Without blank geometry the kind attribute decides. Several kinds may share a type, as 4 and
  // 381 both give 2, and kinds not provided for, such as 1 and 42, give 0.
  const int by_kind[][2] = {{3, 3}, {4, 2}, {5, 7}, {6, 4}, {7, 5}, {8, 6}, {381, 2}, {1, 0}, {42, 0}};
  for (const auto& c : by_kind) {
    o.cavity_mill->set_int(CAM_ATT_BLANK_KIND, c[0]);
    EXPECT_EQ(UI_VERIFY__source_blank_type(o.cavity_mill, false), c[1]) << c[0];
  }
  write_geometry(o.workpiece, 3001, sample.part().body);
  EXPECT_EQ(UI_VERIFY__source_blank_type(o.cavity_mill, false), 0);
}

TEST_F(VerifyModelsTest, BlankDataComesFromTheObjectOnlyForItsOperationAndType) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  v->blank_def.part_offset = 1.5;
  for (int k = 0; k < 6; ++k) v->blank_def.offsets[k] = k + 1.0;
  // The origin is moved and the axes turned a quarter about Z: the X axis points along absolute Y,
  // and the Y axis along negative absolute X.
  const double origin[3] = {10, 20, 30}, axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  MCS_set_position(o.mcs_mill, origin, axes);
  MF_blank_definition_data_t data;
  UI_VERIFY__blank_data(v, o.cavity_mill, 3, &data);
  EXPECT_EQ(data.type, 3);
  EXPECT_EQ(data.first_value, 1.5);
  EXPECT_EQ(data.offsets[5], 6.0);
  // The frame is the origin followed by the three axes, twelve numbers in a row.
  const double frame[12] = {10, 20, 30, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(data.frame[k], frame[k]) << k;
  UI_VERIFY__blank_data(v, o.cavity_mill, 4, &data);
  EXPECT_EQ(data.axis[2], 1.0);
  // The object's own data, for its operation and type only.
  ui.builder(true, [](ZQS::OM::Object* d) {
    auto* blank = dynamic_cast<ZQS::CamBuilder::ParametricBlank*>(d);
    // Parametric type 1 is blank type 2, so the object answers for type 2 and not for type 1.
    blank->set_type(1);
    blank->set_first_value(9.0);
  });
  ASSERT_EQ(UI_VERIFY__blank_dialog(v), UIFW_ANSWER_OK);
  // Three different values keep the sources apart: 9.0 is the object's, 2.5 the definition's now,
  // and 1.5 what the definition held before. Another operation or another type must fall back to
  // 2.5.
  v->blank_def.part_offset = 2.5;
  UI_VERIFY__blank_data(v, o.cavity_mill, 2, &data);
  EXPECT_EQ(data.first_value, 9.0);
  UI_VERIFY__blank_data(v, o.floor_finish, 2, &data);
  EXPECT_EQ(data.first_value, 2.5);
  UI_VERIFY__blank_data(v, o.cavity_mill, 3, &data);
  EXPECT_EQ(data.first_value, 2.5);
}

TEST_F(VerifyModelsTest, BlankBoxesPerTypeInTheMcsSortedAndTheirOverlap) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill});
  write_geometry(o.workpiece, 3001, NULL_TAG);
  // The MCS turned a quarter about Z: the box comes back sorted in absolute coordinates.
  const double origin[3] = {0, 0, 0}, axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  MCS_set_position(o.mcs_mill, origin, axes);
  o.cavity_mill->set_real(CAM_ATT_BLANK_PART_OFFSET, 2.0);
  o.cavity_mill->set_real_list(CAM_ATT_BLANK_BLOCK_OFFSETS, {1, 2, 3, 4, 5, 6});
  // The block measures 100 by 80 by 30. For kind 3 the offsets 1 to 6 are X+, X-, Y+, Y-, Z+ and
  // Z- in the turned system. X+ 1 raises absolute Y to 81, Y+ 3 lowers absolute X to -3, Y- 4
  // raises it to 104, and Z runs from -6 to 35. Unsorted, minimum and maximum of X would be
  // swapped.
  struct Case {
    int kind;
    double box[6];
  } cases[] = {
      {2, {-2, -2, -2, 102, 82, 32}},   // every side by the part offset
      {3, {-3, -2, -6, 104, 81, 35}},   // X+ 1, X- 2 along the MCS X (absolute Y) ...
      {4, {-2, -2, 0, 102, 82, 30}},    // X and Y by 381 (Z by 7416 and 7417, not offered here)
      {6, {-2, -2, 0, 102, 82, 30}},
  };
  for (const Case& c : cases) {
    o.cavity_mill->set_int(CAM_ATT_BLANK_KIND, c.kind);
    double box[6];
    ASSERT_TRUE(UI_VERIFY__blank_box(o.cavity_mill, box, v)) << c.kind;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(box[k], c.box[k], 1e-9) << c.kind << " " << k;
  }
  const double a[6] = {0, 0, 0, 10, 10, 10};
  // A gap of half the length tolerance still counts as overlap, a gap of 0.1 does not. A box is
  // its three minima followed by its three maxima.
  const double touching[6] = {10 + 0.5 * EQ_ask_length_tolerance(), 0, 0, 20, 10, 10};
  const double apart[6] = {10.1, 0, 0, 20, 10, 10};
  EXPECT_TRUE(UI_VERIFY__boxes_overlap(a, touching));
  EXPECT_FALSE(UI_VERIFY__boxes_overlap(a, apart));
}

TEST_F(VerifyModelsTest, NeedsNewWorkpieceAsATable) {
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  // A blank kind on the group and no blank geometry: the same provider needs
  // another workpiece only on another spindle.
  write_geometry(o.workpiece, 3001, NULL_TAG);
  o.workpiece->set_int(CAM_ATT_BLANK_KIND, 3);
  EXPECT_FALSE(UI_VERIFY__needs_new_workpiece(v, o.cavity_mill, o.floor_finish));
  host::cam::set_operation_spindle(o.floor_finish, 1);
  EXPECT_TRUE(UI_VERIFY__needs_new_workpiece(v, o.cavity_mill, o.floor_finish));
  // Back on the same spindle, so that the next answer depends on the blank boxes alone.
  host::cam::set_operation_spindle(o.floor_finish, 0);
  // A blank of its own: the box grows while the blanks overlap.
  write_geometry(o.floor_finish, 3001, sample.part().body);
  // Starting from an empty box, the maxima of 100 and 30 found below must come from the call,
  // which extends box_2d as well as answering.
  for (double& b : v->box_2d) b = 0.0;
  EXPECT_FALSE(UI_VERIFY__needs_new_workpiece(v, o.cavity_mill, o.floor_finish));
  EXPECT_NEAR(v->box_2d[3], 100.0, 1e-9);
  EXPECT_NEAR(v->box_2d[5], 30.0, 1e-9);
  // A facet body as blank never needs one, even on another spindle.
  write_geometry(o.floor_finish, 3001, FACET_create_model(PART_ask_work_part(), "_IPW-blank"));
  host::cam::set_operation_spindle(o.floor_finish, 1);
  EXPECT_FALSE(UI_VERIFY__needs_new_workpiece(v, o.cavity_mill, o.floor_finish));
}

// ---- the checks while playing --------------------------------------------------------------

TEST_F(VerifyModelsTest, PlayingRecordsARapidsCollisionAndTheCutDepthViolationsAndListsThem) {
  // A rapid down into the block (a collision), then a cut along X: each 5 deep.
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_RAPID, 20, 20, 50));
  path->append(host::testing::feed_event(250));
  path->append(motion_event(PATH_MOTION_RAPID, 20, 20, 25));
  path->append(motion_event(PATH_MOTION_CUT, 40, 20, 25));
  OPR_set_tool_path(o.cavity_mill, std::move(path));
  // Collisions and cut depths are checked independently. Depth 5 violates a maximum of 2 in both
  // motions, which gives "2 gouges found", while a maximum of 5 is met exactly and lists nothing.
  struct Row {
    const char* what;
    int check_collision, check_cut_depth;
    double max_cut_depth;
    int collisions;
    std::vector<std::string> listing;
  };
  const Row rows[] = {
      {"checks off", 0, 0, 2.0, 0, {}},
      {"collisions only", 1, 0, 2.0, 1, {}},
      {"a maximum of 0 never violates", 0, 1, 0.0, 0, {}},
      {"depth 5 against 2: both motions", 1, 1, 2.0, 1,
       {"========= Beginning Cut Depth Violations for Operation CAVITY_MILL ===========", "2 gouges found"}},
      {"depth 5 against 5: none", 0, 1, 5.0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UI_VERIFY_s* v = on_3d({o.cavity_mill});
    v->suppress_3d = 1;
    v->check_collision = row.check_collision;
    v->check_cut_depth = static_cast<unsigned char>(row.check_cut_depth);
    // Without the pause no question comes up, so the run needs no scripted answer and reaches the
    // end of the path.
    v->pause_on_cut_depth = 0;
    UI_VERIFY__prepare_tool(v, false);
    ASSERT_TRUE(UI_VERIFY__start_3d(v));
    v->max_cut_depth = row.max_cut_depth;
    host::clear_listing();
    UI_VERIFY__play(v, 1);
    // The ring may be missing when nothing was recorded, which counts as 0.
    EXPECT_EQ(v->collisions ? RING_count(v->collisions) : 0, row.collisions);
    if (row.collisions) {
      const auto* c = static_cast<const UI_VERIFY_collision_t*>(v->collisions->first->app_data);
      EXPECT_EQ(c->kind, 0);
      EXPECT_STREQ(c->first, "CAVITY_MILL");
      EXPECT_EQ(c->operation, o.cavity_mill);
      ASSERT_NE(c->event, nullptr);
      EXPECT_EQ(c->event->motion_type, PATH_MOTION_RAPID);
      // The display "Collision" shows that event alone.
      EXPECT_TRUE(UI_VERIFY__display_collisions(v));
      ASSERT_NE(v->path_display, nullptr);
      // First and last event are the same one, so the display is limited to the colliding motion.
      EXPECT_EQ(PTHDSP_ask_first_event(v->path_display), c->event);
      EXPECT_EQ(PTHDSP_ask_last_event(v->path_display), c->event);
    } else {
      EXPECT_FALSE(UI_VERIFY__display_collisions(v));
    }
    // Only the headings and the totals are kept, so the text of the single violations is not fixed
    // here.
    std::vector<std::string> heads;
    for (const std::string& line : host::listing_lines())
      if (line.rfind("=========", 0) == 0 || line.find("gouges found") != std::string::npos) heads.push_back(line);
    EXPECT_EQ(heads, row.listing);
    // The next row loads the same operation into a new visualisation with an uncut block, so this
    // one has to be ended first.
    done(v);
  }
}

TEST_F(VerifyModelsTest, ACutDepthStopFromThePlayerEndsTheRun) {
  // Two operations, so a run that ignored the answer would go on and end in the second one.
  UI_VERIFY_s* v = on_3d({o.cavity_mill, o.floor_finish});
  v->suppress_3d = 1;
  v->check_cut_depth = 1;
  v->pause_on_cut_depth = 1;
  UI_VERIFY__prepare_tool(v, false);
  ASSERT_TRUE(UI_VERIFY__start_3d(v));
  // The cut in the first operation goes 10 deep, from 30 to 20, well over this maximum, so the
  // question comes up before the second operation is reached.
  v->max_cut_depth = 1.0;
  // Queued before Play, because the question is asked and answered inside that call. The two
  // buttons checked below are the player's form of the question.
  ui.answer("Stop &Animation");
  UI_VERIFY__play(v, 1);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Visualize");
  EXPECT_EQ(ui.messages().back().buttons.size(), 2u);
  EXPECT_EQ(v->current_oper, o.cavity_mill) << "the run stopped in the first operation";
  EXPECT_FALSE(UI_VERIFY__running());
}

}  // namespace
}  // namespace verify_models_test
