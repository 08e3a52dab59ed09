// Tool Path Visualization's 2D Dynamic page: Play and Reverse Play in the
// animation box (closed by its timeout or by Stop), the steps, the collision
// pause, Suppress Animation, the main-menubar states, one 2D workpiece per
// blank, the window's buttons, Reset and leaving the page; no way out
// leaves a box, timeout, work procedure or menubar state behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/display.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "path_events.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "host/cam/facets.hpp"
#include "toolpath/ui_verify_static.hpp"
#include "verify_fixture.hpp"

namespace verify_2d_test {
namespace {

constexpr const char* kBoxLine = "Click Stop to interrupt\nthe animation.";

double top_2d(double x, double y) {
  const MKTK_model_s* model = host::cam::engine_2d_workpiece();
  return model ? verify_testing::column_top(model, x, y) : -2.0;
}

int failing_filter(CEVENT_s*, RING_node_s*) { throw host::Error(42, "the filter failed"); }

bool any_state_entered() {
  for (int state : UI_VERIFY_kMenubarStates)
    if (smUIinState(state)) return true;
  return false;
}

bool all_states_entered() {
  for (int state : UI_VERIFY_kMenubarStates)
    if (!smUIinState(state)) return false;
  return true;
}

bool called(const std::string& call) {
  const auto& calls = host::cam::engine_2d_calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class Verify2dTest : public verify_testing::VerifyFixture {
 protected:
  // A visualisation on the 2D page over the operations, the page entered.
  UI_VERIFY_s* on_2d(std::vector<PARAM*> operations) {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    for (PARAM* op : operations) UI_VERIFY_add_object(v, op);
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->prefs = UI_VERIFY__read_preferences(v);
    v->prefs->ipw_res_fast = 100;
    UI_VERIFY__create_static_state(v);
    v->page = UI_VERIFY_2D;
    v->speed = 10;
    v->displayed_level = -1;
    v->removal_available = 1;
    v->dynamic_2d_available = 1;
    v->menubar_normal = 1;
    v->restart_at_first = 1;
    UI_VERIFY__make_current(v, v->objects->first);
    EXPECT_EQ(UI_VERIFY__load_operation(v), 1);
    UI_VERIFY__fill_convert_data(v);
    UI_VERIFY__enter_2d(v);
    return v;
  }
  // Nothing of an animation is left: no box, timeout, work procedure or running flag.
  static void expect_nothing_running() {
    EXPECT_FALSE(host::animation_box_shown());
    EXPECT_EQ(host::pending_workprocs(), 0);
    EXPECT_EQ(host::pending_timeouts(), 0);
    EXPECT_EQ(UI_VERIFY__animation_workproc(), 0);
    EXPECT_FALSE(UI_VERIFY__box_timeout_armed());
    EXPECT_FALSE(UI_VERIFY__running());
  }
  // And once the page is left, no menubar state either.
  void expect_left_clean(UI_VERIFY_s* v) {
    expect_nothing_running();
    UI_VERIFY__leave_2d(v);
    EXPECT_FALSE(any_state_entered());
    EXPECT_TRUE(host::input3d_enabled());
    EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
    EXPECT_EQ(host::cam::engine_2d_window_mode(), 0);
  }
};

// ---- entering the page -----------------------------------------------------------------

TEST_F(Verify2dTest, EnteringRewindsToTheFirstOperationAndRegistersTheRefreshCallbackOnce) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish});
  UI_VERIFY__goto_operation(v, 1, false, false);
  ASSERT_EQ(v->current_oper, o.floor_finish);
  v->restart_at_first = 0;
  v->restart_at_last = 1;
  UI_VERIFY__enter_2d(v);
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->restart_at_first, 1);
  EXPECT_EQ(v->restart_at_last, 0);
  EXPECT_EQ(v->removal_started, 0);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 1);
  EXPECT_EQ(host::prompt_area(), "Choose Step or Play to start dynamic material removal");
  ASSERT_NE(v->collisions, nullptr);
  // "Display" and "Compare" before the engine started do nothing.
  const int shows = host::cam::engine_2d_window_shows();
  UI_VERIFY__show_window_2d(v, 2);
  EXPECT_EQ(host::cam::engine_2d_window_shows(), shows);
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 0);
  // Leaving gives everything back.
  expect_left_clean(v);
  EXPECT_EQ(v->collisions, nullptr);
}

// ---- Play in the animation box ------------------------------------------------------------

TEST_F(Verify2dTest, PlayCutsBothOperationsInTheBoxWhichItsTimeoutClosesAtTheEndOfTheLastOperation) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish});
  const std::size_t boxes = host::animation_boxes().size();
  UI_VERIFY__play(v, 1);
  ASSERT_EQ(host::animation_boxes().size(), boxes + 1);
  const host::AnimationBoxRecord& box = host::animation_boxes().back();
  EXPECT_EQ(box.lines, (std::vector<std::string>{kBoxLine}));
  EXPECT_EQ(box.closed_by, "program");
  EXPECT_EQ(box.kind, 5);
  // Both paths cut the one workpiece (12 mm tool, z 20 and z 25), the rest stays.
  EXPECT_EQ(v->removal_started, 1);
  EXPECT_EQ(v->current_oper, o.floor_finish);
  EXPECT_EQ(v->current_event, v->last_event);
  EXPECT_NEAR(top_2d(30, 20), 20.0, 1e-9);
  EXPECT_NEAR(top_2d(30, 60), 25.0, 1e-9);
  EXPECT_NEAR(top_2d(80, 40), 30.0, 1e-9);
  // The window shows the workpiece; the engine got its speed and the operation's tool.
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 1);
  EXPECT_EQ(host::cam::engine_2d_speed(), 10);
  EXPECT_TRUE(called("reset_last_position"));
  EXPECT_TRUE(all_states_entered());
  EXPECT_FALSE(host::input3d_enabled());
  EXPECT_EQ(v->window_2d_shown, 1);
  // Compare: the plunges outside the pocket go below the part, the pocket
  // (its floor at 20) is still above it.
  EXPECT_EQ(NCHSC_showWindow(2), 0);
  const std::string compare = host::cam::engine_2d_window_picture(16);
  EXPECT_EQ(compare.substr(0, compare.find('\n')), "2D window (Compare): 16 x 16 cells of a 100 x 80 grid");
  EXPECT_EQ(std::count(compare.begin(), compare.end(), '\n'), 17);
  EXPECT_NE(compare.find("==------========"), std::string::npos);
  EXPECT_NE(compare.find("====++++++++===="), std::string::npos);
  expect_left_clean(v);
}

TEST_F(Verify2dTest, StopInTheBoxEndsPlayWherItIsAndTheNextPlayGoesOnFromThere) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish});
  ui.idle(2).press("Stop");
  UI_VERIFY__play(v, 1);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "Stop");
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_NE(v->current_event, v->last_event);
  expect_nothing_running();
  EXPECT_NEAR(top_2d(30, 60), 30.0, 1e-9) << "FLOOR_FINISH was not reached";
  UI_VERIFY__play(v, 1);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "program");
  EXPECT_EQ(v->current_oper, o.floor_finish);
  EXPECT_NEAR(top_2d(30, 60), 25.0, 1e-9);
  expect_left_clean(v);
}

TEST_F(Verify2dTest, ReversePlayStoppingAtTheFirstEventSetsRestartAtFirst) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  UI_VERIFY__play(v, 1);
  ASSERT_EQ(v->current_event, v->last_event);
  v->restart_at_first = 0;
  UI_VERIFY__play(v, -1);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "program");
  EXPECT_EQ(v->current_event, v->first_event);
  EXPECT_EQ(v->restart_at_first, 1);
  expect_nothing_running();
  // The next forward step begins again at the first event.
  PATH_event_s* first_motion = PATH_ENTITY_ask_motion_k_away(v->path, v->first_event, 1);
  UI_VERIFY__step(v);
  EXPECT_EQ(v->restart_at_first, 0);
  EXPECT_EQ(v->current_event, v->first_event->kind == PATH_EVENT_MOTION ? v->first_event : first_motion);
  expect_left_clean(v);
}

TEST_F(Verify2dTest, AFailingWorkProcedureRaisesAnimationErrorAfterTheBoxCloses) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  ASSERT_TRUE(UI_VERIFY__start_2d(v));
  // A filter behind the engine's fails on the first motion fed.
  MF__add_filter(static_cast<RING_header_s*>(v->mf_2d), failing_filter);
  EXPECT_THROW(UI_VERIFY__play(v, 1), host::Error);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "program");
  expect_nothing_running();
  expect_left_clean(v);
}

// ---- collisions ---------------------------------------------------------------------------

// A rapid down through the block's top (a collision), then cuts along X and Y.
std::unique_ptr<CAM_tool_path> colliding_path() {
  using host::testing::motion_event;
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_RAPID, 20, 20, 50));
  path->append(motion_event(PATH_MOTION_RAPID, 20, 20, 22));
  path->append(motion_event(PATH_MOTION_CUT, 40, 20, 22));
  path->append(motion_event(PATH_MOTION_CUT, 40, 40, 22));
  return path;
}

TEST_F(Verify2dTest, ACollisionPausesAfterTheBoxClosesAndContinueOrStopDecides) {
  OPR_set_tool_path(o.cavity_mill, colliding_path());
  struct Row {
    const char* answer;
    bool at_end;
  };
  for (const Row& row : {Row{"&Continue Animation", true}, Row{"&Stop Animation", false}}) {
    SCOPED_TRACE(row.answer);
    UI_VERIFY_s* v = on_2d({o.cavity_mill});
    v->check_collision = 1;
    v->pause_on_collision = 1;
    ui.answer(row.answer);
    const std::size_t messages = ui.messages().size();
    UI_VERIFY__play(v, 1);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Tool Path Visualization");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"An IPW collision has been detected."}));
    EXPECT_EQ(ui.messages().back().buttons,
              (std::vector<std::string>{"&Continue Animation", "&Stop Animation"}));
    EXPECT_EQ(v->current_event == v->last_event, row.at_end);
    EXPECT_EQ(RING_count(v->collisions), 1);
    EXPECT_EQ(v->collision_pause_2d, 0);
    expect_nothing_running();
    UI_VERIFY__play_2d(v, 1);  // nothing pending: plays on or ends at once
    expect_left_clean(v);
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    made.pop_back();
  }
}

// A run that recorded a collision leaves it listable: on the 3D and the 2D
// page the Options / List row keeps List once collisions were found
// (Options waits for the next start of removal), and the status area
// counts the one collision.
TEST_F(Verify2dTest, AfterARunThatRecordedACollisionItsListingIsReachable) {
  OPR_set_tool_path(o.cavity_mill, colliding_path());
  host::cam::visualize_preferences().check_collision = 1;
  host::cam::visualize_preferences().pause_on_collision = 0;
  // Cells of 1 mm for the 3D model at the resolution the visualisation
  // starts with, and for the 2D engine.
  host::cam::visualize_preferences().ipw_res_normal = 100;
  host::cam::visualize_preferences().min_box_normal = 0;
  host::cam::visualize_preferences().ipw_res_fast = 100;
  host::cam::visualize_preferences().min_box_fast = 0;
  struct Row {
    const char* page;
    int row_id;
  };
  for (const Row& row : {Row{"3D Dynamic", UI_VERIFY_ITEM_COLLISION_ROW_3D},
                         Row{"2D Dynamic", UI_VERIFY_ITEM_COLLISION_ROW_2D}}) {
    SCOPED_TRACE(row.page);
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    UI_VERIFY_set_object(v, o.cavity_mill);
    struct Look {
      bool row = false, options = false, list = false;
    };
    std::vector<Look> looks;
    auto look = [&] {
      const host::Widget& w = v->dialog->widget(UI_VERIFY__index(v, row.row_id));
      auto offered = [&](int choice) {
        return std::find(w.extras().insensitive_options.begin(), w.extras().insensitive_options.end(), choice) ==
               w.extras().insensitive_options.end();
      };
      looks.push_back({w.sensitive, offered(0), offered(1)});
    };
    std::string status;
    host::clear_listing();
    ui.page(row.page)
        .run("before", look)
        .press("Play")
        .idle(3000)
        .run("after", [&] {
          look();
          status = host::status_area();
        })
        .press("List")
        .ok();
    EXPECT_EQ(UI_VERIFY_run(v), 1);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(looks[0].row);
    EXPECT_TRUE(looks[0].options);
    EXPECT_TRUE(looks[1].row);
    EXPECT_FALSE(looks[1].options) << "the options are fixed while removal runs";
    EXPECT_TRUE(looks[1].list);
    ASSERT_FALSE(host::listing_lines().empty());
    EXPECT_EQ(host::listing_lines().back(), "1 collision found");
    if (std::string(row.page) == "2D Dynamic") {
      EXPECT_EQ(status, "1 collision found");
    }
  }
}

TEST_F(Verify2dTest, TheRedisplayWorkProcedureWaitsShowsTheWindowAndIsCalledAgain) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  v->removal_started = 1;
  v->static_state->window_mode = 2;
  const int delays = host::delays_asked();
  const long long waited = host::delay_ms_asked();
  EXPECT_FALSE(UI_VERIFY__redisplay_window_cb(v));
  EXPECT_EQ(host::delays_asked(), delays + 1);
  EXPECT_EQ(host::delay_ms_asked(), waited + 250);
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 2);
  // The refresh callback keeps the window in front only while it is shown.
  NCHSC_showWindow(0);
  v->window_2d_shown = 0;
  DSS_REFRSH_refresh_display();
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 0);
  v->window_2d_shown = 1;
  DSS_REFRSH_refresh_display();
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 2);
  expect_left_clean(v);
}

// ---- Suppress Animation ----------------------------------------------------------------

TEST_F(Verify2dTest, SuppressAnimationRunsWithoutBoxOrWindowAndGenerateIpwEndsByCreatingTheBody) {
  struct Row {
    int generate;
    int window_mode;
    bool body;
    bool states;
  };
  for (const Row& row : {Row{0, 1, false, true}, Row{1, 0, true, false}}) {
    SCOPED_TRACE(row.generate);
    UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish});
    v->suppress_2d = 1;
    v->generate_ipw_2d = row.generate;
    const std::size_t boxes = host::animation_boxes().size();
    const int shows = host::cam::engine_2d_window_shows();
    UI_VERIFY__play(v, 1);
    EXPECT_EQ(host::animation_boxes().size(), boxes) << "no box";
    EXPECT_EQ(host::cam::engine_2d_window_shows(), shows + (row.generate ? 0 : 1)) << "shown once, at the end";
    EXPECT_EQ(host::cam::engine_2d_window_mode(), row.window_mode);
    EXPECT_NEAR(top_2d(30, 60), 25.0, 1e-9);
    EXPECT_EQ(v->facets_2d[0] != 0, row.body);
    if (row.body) { EXPECT_TRUE(host::geom::exists(v->facets_2d[0])); }
    EXPECT_EQ(all_states_entered(), row.states);
    expect_nothing_running();
    const tag_t body = v->facets_2d[0];
    expect_left_clean(v);
    // Leaving the page deleted the body shown.
    if (row.body) { EXPECT_FALSE(host::geom::exists(body)); }
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    made.pop_back();
  }
}

// ---- the menubar states ------------------------------------------------------------------

TEST_F(Verify2dTest, MenubarStatesAreEnteredInOrderAndOnlyThoseEnteredHereAreLeft) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  EXPECT_EQ(UI_VERIFY_kMenubarStates[0], 3);
  EXPECT_EQ(UI_VERIFY_kMenubarStates[11], 12);
  smUIenterState(24);  // entered before the engine started
  UI_VERIFY__set_menubar_states(v, 0);
  EXPECT_EQ(v->menubar_normal, 0);
  EXPECT_TRUE(all_states_entered());
  EXPECT_EQ(smUIstateDepth(24), 2);
  EXPECT_FALSE(host::input3d_enabled());
  const int switches = host::input3d_switches();
  UI_VERIFY__set_menubar_states(v, 0);  // already entered: nothing
  EXPECT_EQ(smUIstateDepth(3), 1);
  EXPECT_EQ(host::input3d_switches(), switches);
  UI_VERIFY__set_menubar_states(v, 1);
  EXPECT_EQ(v->menubar_normal, 1);
  EXPECT_TRUE(host::input3d_enabled());
  for (int state : UI_VERIFY_kMenubarStates) EXPECT_EQ(smUIstateDepth(state), state == 24 ? 2 : 0) << state;
  smUIexitState(24);
  smUIexitState(24);
}

TEST_F(Verify2dTest, CreateHidesTheWindowAndLeavesTheStatesDeleteEntersThemAgain) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  // Before the engine has a workpiece nothing is made and the status says so.
  EXPECT_FALSE(UI_VERIFY__create_2d_facets(v, 0));
  EXPECT_EQ(host::status_area(), "No In Process Part found");
  EXPECT_FALSE(any_state_entered());
  UI_VERIFY__play(v, 1);
  ASSERT_TRUE(all_states_entered());
  const bool triad = v->prefs->triad_visible != 0;
  // The plunge outside the pocket goes below the part: a gouge body.
  ASSERT_TRUE(UI_VERIFY__create_2d_facets(v, 1));
  EXPECT_NE(v->facets_2d[1], 0u);
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 0);
  EXPECT_EQ(v->window_2d_shown, 0);
  EXPECT_EQ(DISPLAY_ask_view_triad_visibility(), triad);
  EXPECT_FALSE(any_state_entered());
  EXPECT_TRUE(host::input3d_enabled());
  // Display shows the window again, in its mode.
  UI_VERIFY__show_window_2d(v, 2);
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 2);
  EXPECT_EQ(v->static_state->window_mode, 2);
  EXPECT_FALSE(DISPLAY_ask_view_triad_visibility());
  const tag_t body = v->facets_2d[1];
  UI_VERIFY__delete_2d_body(v, 1);
  EXPECT_EQ(v->facets_2d[1], 0u);
  EXPECT_FALSE(host::geom::exists(body));
  EXPECT_TRUE(all_states_entered());
  expect_left_clean(v);
}

// ---- one workpiece per blank -------------------------------------------------------------

TEST_F(Verify2dTest, AnotherBlankAndBackRestoresTheFirstBlanksWorkpieceFromItsExport) {
  // FLOOR_FINISH gets a blank of its own; DRILLING shares WORKPIECE's with CAVITY_MILL.
  write_geometry(o.floor_finish, 3001, sample.part().body);
  OPR_set_tool_path(o.drilling, verify_testing::plunge_path(60, 40, 24));
  UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish, o.drilling});
  UI_VERIFY__play(v, 1);
  EXPECT_EQ(v->current_oper, o.drilling);
  // Back on WORKPIECE's blank the engine started again from its export (kind 6).
  EXPECT_TRUE(std::any_of(host::cam::engine_2d_calls().begin(), host::cam::engine_2d_calls().end(),
                          [](const std::string& c) { return c.rfind("init_ipw ", 0) == 0 && c.ends_with(" 6"); }));
  // The restored workpiece has CAVITY_MILL's cut and not FLOOR_FINISH's.
  EXPECT_NEAR(top_2d(30, 20), 20.0, 1e-9);
  EXPECT_NEAR(top_2d(30, 60), 30.0, 1e-9);
  // FLOOR_FINISH's workpiece waits in the saved list until the page is reset.
  ASSERT_NE(v->saved_2d_ipws, nullptr);
  const auto* saved = static_cast<const UI_VERIFY_ipw_snapshot_t*>(v->saved_2d_ipws);
  EXPECT_EQ(saved->blank, o.floor_finish);
  EXPECT_EQ(saved->next, nullptr);
  EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 1);
  UI_VERIFY__reset_2d(v);
  EXPECT_EQ(v->saved_2d_ipws, nullptr);
  EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 0);
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->removal_started, 0);
  expect_left_clean(v);
}

TEST_F(Verify2dTest, SuppressAnimationSwitchedOnResetsThePageAndItsSavedWorkpieces) {
  write_geometry(o.floor_finish, 3001, sample.part().body);
  UI_VERIFY_s* v = on_2d({o.cavity_mill, o.floor_finish});
  UI_VERIFY__play(v, 1);
  ASSERT_EQ(v->current_oper, o.floor_finish);
  ASSERT_NE(v->saved_2d_ipws, nullptr) << "CAVITY_MILL's blank was kept";
  DLG_cb_data_s cb;
  MT_call_data_s call;
  call.int_value = 1;
  UI_VERIFY__suppress_changed(&cb, v, &call);
  EXPECT_EQ(v->suppress_2d, 1);
  EXPECT_EQ(v->removal_started, 0);
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->saved_2d_ipws, nullptr);
  EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 0);
  EXPECT_EQ(host::cam::engine_2d_workpiece(), nullptr) << "the engine closed";
  EXPECT_EQ(v->mf_2d, nullptr);
  EXPECT_FALSE(any_state_entered());
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 1) << "the page was entered again";
  EXPECT_EQ(host::prompt_area(), "Choose Forward to Next Operation to start dynamic material removal");
  expect_left_clean(v);
}

// ---- through the dialog ------------------------------------------------------------------

TEST_F(Verify2dTest, ThroughTheDialogStepStepBackwardAndPlayOnThe2dPage) {
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  UI_VERIFY_add_object(v, o.floor_finish);
  bool started = false, states = false, stop_offered = true, generate_offered = true;
  PATH_event_s* after_step = nullptr;
  PATH_event_s* after_back = nullptr;
  int step_kind = -1;
  const std::size_t boxes = host::animation_boxes().size();
  ui.page("2D Dynamic")
      .press("Step")
      .run("after the step",
           [&] {
             started = v->removal_started != 0;
             states = all_states_entered();
             after_step = v->current_event;
             step_kind = after_step ? after_step->kind : -1;
             stop_offered = v->dialog->widget(v->vcr_base + UI_VERIFY_VCR_STOP).sensitive;
             generate_offered = v->dialog->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_GENERATE_2D)).sensitive;
           })
      .press("Step")
      .press("Step Backward")
      .run("after the step backward", [&] { after_back = v->current_event; })
      .press("Play")
      .ok();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  EXPECT_TRUE(started);
  EXPECT_TRUE(states);
  EXPECT_FALSE(stop_offered) << "the box has the Stop of the 2D page";
  EXPECT_FALSE(generate_offered) << "Generate IPW is fixed once the engine started";
  ASSERT_NE(after_step, nullptr);
  EXPECT_EQ(step_kind, PATH_EVENT_MOTION);
  EXPECT_EQ(after_back, after_step) << "back where the first step ended";
  ASSERT_EQ(host::animation_boxes().size(), boxes + 1);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "program");
  EXPECT_NEAR(top_2d(30, 60), -2.0, 1e-9) << "the dialog's end closed the engine";
  // The dialog's end leaves nothing behind.
  expect_nothing_running();
  EXPECT_FALSE(any_state_entered());
  EXPECT_TRUE(host::input3d_enabled());
  EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
}

TEST_F(Verify2dTest, AnUnchangedOkOnThe2dPageStartsNothingAndTheEndOfInputStopsTheBoxOnce) {
  {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    UI_VERIFY_set_object(v, o.cavity_mill);
    ui.page("2D Dynamic").ok();
    EXPECT_EQ(UI_VERIFY_run(v), 1);
    EXPECT_TRUE(host::animation_boxes().empty());
    EXPECT_EQ(host::cam::engine_2d_window_shows(), 0);
    EXPECT_EQ(host::cam::engine_2d_workpiece(), nullptr);
    EXPECT_FALSE(any_state_entered());
    EXPECT_EQ(host::input3d_switches(), 0);
    EXPECT_EQ(DISP_ask_refresh_callback_count(), 0);
  }
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  UI_VERIFY_add_object(v, o.floor_finish);
  ui.page("2D Dynamic").press("Play").endOfInput();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  ASSERT_EQ(host::animation_boxes().size(), 1u);
  EXPECT_EQ(host::animation_boxes().back().closed_by, "end of input");
  EXPECT_EQ(std::count(ui.transcript().lines.begin(), ui.transcript().lines.end(),
                       "(end of input: the animation is stopped)"),
            1);
  EXPECT_EQ(std::count(ui.transcript().lines.begin(), ui.transcript().lines.end(),
                       "(end of input: the dialog is cancelled)"),
            1);
  expect_nothing_running();
  EXPECT_FALSE(any_state_entered());
}

// ---- Show Thickness by Color --------------------------------------------------------------

TEST_F(Verify2dTest, ShowThicknessHidesTheWindowAndLeavesTheStatesWhileThePlotIsUp) {
  UI_VERIFY_s* v = on_2d({o.cavity_mill});
  // Without the engine's workpiece: the IPW display item's command; the
  // window and the states as they were.
  ASSERT_EQ(host::cam::engine_2d_workpiece(), nullptr);
  const std::size_t status = host::status_area_log().size();
  EXPECT_EQ(UI_VERIFY__show_thickness_2d(v), 0);
  const auto& log = host::status_area_log();
  EXPECT_NE(std::find(log.begin() + std::ptrdiff_t(status), log.end(), "Show Thickness by Color"), log.end());
  EXPECT_FALSE(any_state_entered());
  // After Play: the plot of the engine's workpiece against the part.
  UI_VERIFY__play(v, 1);
  ASSERT_TRUE(all_states_entered());
  ASSERT_NE(host::cam::engine_2d_workpiece(), nullptr);
  v->intol_min = 0.03;
  v->outtol_min = 0.06;
  int window_during = -1;
  bool states_during = true;
  std::vector<double> boundaries;
  ui.builder(false, [&](ZQS::OM::Object*) {
    window_during = host::cam::engine_2d_window_mode();
    states_during = any_state_entered();
    const std::vector<int> legends = host::cam::shown_legends();
    if (legends.size() == 1) boundaries = host::cam::legend_attributes(legends[0])->boundaries;
  });
  const std::size_t models = host::cam::facet_models().size();
  EXPECT_EQ(UI_VERIFY__show_thickness_2d(v), 0);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::IpwAnalysis");
  EXPECT_EQ(window_during, 0) << "the 2D window is hidden while the dialog runs";
  EXPECT_FALSE(states_during) << "the menubar is back to normal while the dialog runs";
  ASSERT_EQ(boundaries.size(), 8u);
  EXPECT_NEAR(boundaries[1], -0.03, 1e-12);
  EXPECT_NEAR(boundaries[2], 0.06, 1e-12);
  // The plunge 10 into the pocket's floor is the deepest gouge.
  EXPECT_LE(boundaries[0], -10.0 + 1e-6);
  // Afterwards: the window shown again, the states entered again, the triad
  // off, the plot's model gone; the legend stays (the dialog was cancelled).
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 1);
  EXPECT_TRUE(all_states_entered());
  EXPECT_FALSE(DISPLAY_ask_view_triad_visibility());
  ASSERT_EQ(host::cam::facet_models().size(), models + 1);
  EXPECT_FALSE(host::geom::exists(host::cam::facet_models().back()));
  EXPECT_EQ(host::cam::shown_legends().size(), 1u);
  expect_left_clean(v);
}

}  // namespace
}  // namespace verify_2d_test
