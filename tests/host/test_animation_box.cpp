// The animation box of the toolkit as both drivers serve it (its own loop
// keeps the work procedures and timeouts going; Stop, idle and wait typed
// for it; the end of input stops it once), one box at a time, the loop's
// turn and the host's delay on the virtual clock, the 3D input switch, and
// the 2D engine's window, speed and workpiece export.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/pool.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace animation_box_test {
namespace {

// A work procedure that counts its calls and, after `steps` of them, arms a
// timeout closing the box 50 ms later (as an animation does at its end).
struct Stepper {
  // Counts every call, including calls made after the box has closed, so the tests compare it
  // before they drain the loop.
  int calls = 0;
  // The call that brings the count up to this number is the last one. With 1, the first call
  // already arms the timeout.
  int steps = 0;
  // Handle of the armed timeout. close_box clears it on firing, so it does not outlast the timeout
  // it names.
  int timeout = 0;
};
// Runs as a timeout from within the box's own loop. Deleting the dialog here is what lets
// MT_create_animation_message return 0 to its caller. If the box was already stopped, the deletion
// finds nothing shown and does no harm.
int close_box(void* data) {
  static_cast<Stepper*>(data)->timeout = 0;
  MT_delete_message_dialog();
  return 0;
}
// Returning false keeps the procedure in the loop and true takes it out. With 3 steps, calls 1 and
// 2 return false, and call 3 arms the timeout and returns true, leaving only the timeout pending.
bool step_once(void* data) {
  auto* s = static_cast<Stepper*>(data);
  if (++s->calls < s->steps) return false;
  s->timeout = EVT_add_timeout(50, close_box, s);
  return true;
}

// One line with a break inside it, not two lines. The record keeps the break, while the console
// prints it as " / ".
const std::vector<std::string> kLines = {"Click Stop to interrupt\nthe animation."};

class AnimationBoxTest : public host::testing::HostTest {
 protected:
  // Play: a stepper of `steps` calls, then the box.
  int play(Stepper& stepper, int steps) {
    // The stepper is registered by address and the call below blocks until the box closes. Steps
    // must therefore be set first, and the stepper must outlive its work procedure and timeout,
    // not just this call.
    stepper.steps = steps;
    EVT_add_workproc(step_once, &stepper);
    return MT_create_animation_message(kLines, 1, 5);
  }
  void TearDown() override {
    // Some tests install drivers that live for one pass of a loop and are gone by now. The context
    // is pointed back at the fixture's driver before the base class tears down, so that it does
    // not name a destroyed one.
    ctx().setDriver(ui);
    HostTest::TearDown();
  }
};

TEST_F(AnimationBoxTest, TheBoxRunsItsLoopUntilTheProgramClosesIt) {
  Stepper stepper;
  // The clock is virtual and other calls may have moved it, so times are measured from here. They
  // can be compared exactly, with no tolerance.
  const long long start = host::clock_now_ms();
  EXPECT_EQ(play(stepper, 30), 0);
  EXPECT_EQ(stepper.calls, 30);
  // An assertion that ends the test, because back() below needs a record to refer to.
  ASSERT_EQ(host::animation_boxes().size(), 1u);
  const host::AnimationBoxRecord& box = host::animation_boxes().back();
  EXPECT_EQ(box.lines, kLines);
  EXPECT_EQ(box.kind, 5);
  EXPECT_EQ(box.closed_by, "program");
  // 30 turns of 1 ms (the last call arms the timeout at 29 ms), then the
  // loop goes straight to the timeout 50 ms later.
  EXPECT_EQ(host::clock_now_ms() - start, 79);
  EXPECT_FALSE(host::animation_box_shown());
  EXPECT_EQ(host::pending_timeouts(), 0);
  EXPECT_EQ(ui.transcript().lines.back(), "--> animation box closed by program");
}

TEST_F(AnimationBoxTest, ScriptedStepsForTheBoxStopItOrRunItsLoop) {
  struct Row {
    const char* what;
    std::function<void(host::ScriptedDriver&)> queue;
    int answer;
    int calls;
    const char* closed_by;
  };
  // The calls column shows how far the loop got: each idle turn makes one call, and at pace 0 a
  // turn lasts 1 ms, so a wait of 5 ms makes 5. The answer is 0 when the program closes the box,
  // and 1 for Stop or the end of input.
  const std::vector<Row> rows = {
      {"Stop at once", [](host::ScriptedDriver& d) { d.press("Stop"); }, 1, 0, "Stop"},
      {"idle 3, then Stop", [](host::ScriptedDriver& d) { d.idle(3).press("stop"); }, 1, 3, "Stop"},
      {"wait 5 ms at pace 0, then Stop", [](host::ScriptedDriver& d) { d.wait(5).press("Stop"); }, 1, 5, "Stop"},
      {"idle past the end: closed by the program", [](host::ScriptedDriver& d) { d.idle(500); }, 0, 20, "program"},
      {"end of input stops it once", [](host::ScriptedDriver& d) { d.idle(2).endOfInput(); }, 1, 2, "end of input"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host::ScriptedDriver driver;
    ctx().setDriver(driver);
    row.queue(driver);
    // Local to this pass but known to the loop by address. A box stopped early leaves it
    // registered, so the drain further down must finish before it goes out of scope.
    Stepper stepper;
    EXPECT_EQ(play(stepper, 20), row.answer);
    EXPECT_EQ(stepper.calls, row.calls);
    EXPECT_EQ(host::animation_boxes().back().closed_by, row.closed_by);
    // Even the idle of 500 is used up, although the box closed long before those turns had passed.
    // Nothing of it is left for a later dialog.
    EXPECT_EQ(driver.pending(), 0u);
    // What the box left behind is the caller's to remove.
    while (host::pending_workprocs() > 0 || host::pending_timeouts() > 0) host::run_loop_turn();
    // Draining makes the stopped steppers finish and fire their timeouts with no box up, which
    // must not bring one back.
    EXPECT_FALSE(host::animation_box_shown());
  }
}

// The queued answer belongs to the dialog opened afterwards. The box leaves it in the queue and
// runs to its end, and the dialog then takes it, giving -2 for its first button.
TEST_F(AnimationBoxTest, AStepMeantForLaterWaitsWhileTheBoxRunsToItsEnd) {
  Stepper stepper;
  ui.answer("Yes");
  EXPECT_EQ(play(stepper, 4), 0);
  EXPECT_EQ(stepper.calls, 4);
  EXPECT_EQ(ui.pending(), 1u);
  EXPECT_EQ(MT_message_dialog(host::MessageKind::Information, "Q", {"?"}, {"Yes", "No"}), -2);
}

// With no work procedure, timeout or scripted step, nothing could ever close the box. The failure
// still takes the box down and records it as closed by "error", so a later box is not blocked.
TEST_F(AnimationBoxTest, ABoxWithNothingRunningAndNoStepForItFailsInsteadOfHanging) {
  EXPECT_THROW(MT_create_animation_message(kLines, 1, 5), host::ScriptExhausted);
  EXPECT_FALSE(host::animation_box_shown());
  EXPECT_EQ(host::animation_boxes().back().closed_by, "error");
  // A step that is not the box's cannot serve it either.
  ui.answer("OK");
  EXPECT_THROW(MT_create_animation_message(kLines, 1, 5), host::UsageError) << "answer is not a box step";
  // The refused step stays queued, and the information dialog below can still use it.
  EXPECT_EQ(ui.pending(), 1u);
  EXPECT_EQ(mtInformationDialog("T", {"x"}), -2);
}

TEST_F(AnimationBoxTest, OneBoxAtATimeWithOneLineAtLeastAndTheStopButtonOnly) {
  EXPECT_THROW(MT_create_animation_message({}, 1, 5), host::UsageError);
  EXPECT_THROW(MT_create_animation_message(kLines, 2, 5), host::UsageError);
  EXPECT_EQ(MT_delete_message_dialog(), 1) << "no box shown";
  EXPECT_TRUE(host::animation_boxes().empty());
  // A work procedure that opens a second box while one is shown is refused.
  bool refused = false;
  // The work procedure is a plain function with a data pointer, so its lambda cannot capture. The
  // flag travels through this struct instead.
  struct Nested {
    bool* refused;
  } nested{&refused};
  EVT_add_workproc(
      [](void* data) {
        // The refusal is caught here because, if it escaped, it would unwind through the loop of
        // the outer box that is calling this procedure.
        try {
          MT_create_animation_message(kLines, 1, 5);
        } catch (const host::UsageError&) {
          *static_cast<Nested*>(data)->refused = true;
        }
        // Closes the outer box. Without it the loop would have nothing left to run once this
        // procedure is removed, and the outer call would fail instead of returning 0.
        MT_delete_message_dialog();
        return true;
      },
      &nested);
  EXPECT_EQ(MT_create_animation_message(kLines, 1, 5), 0);
  EXPECT_TRUE(refused);
  // Refused boxes leave no record: neither the two bad calls above nor the nested one is counted.
  EXPECT_EQ(host::animation_boxes().size(), 1u);
}

TEST_F(AnimationBoxTest, TheConsoleServesTheBoxFromItsInput) {
  struct Row {
    const char* what;
    const char* input;
    int answer;
    int calls;
    const char* closed_by;
    const char* shown;
  };
  // "ok" is no step for the box, so all 6 calls run and the program closes it. "show" prints
  // without turning the loop, hence 0 calls.
  const Row rows[] = {
      {"Stop typed", "idle 2\npress Stop\n", 1, 2, "Stop", "> press Stop\n--> animation box closed by Stop"},
      {"another line waits for the end", "ok\n", 0, 6, "program", "> ok\n--> animation box closed by program"},
      {"show prints the box again", "show\npress Stop\n", 1, 0, "Stop", "> show\nanimation box: Click Stop"},
      {"end of input", "idle 1\n", 1, 1, "end of input", "(end of input: the animation is stopped)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::istringstream in(row.input);
    std::ostringstream out;
    host::ConsoleDriver console(in, out, true);
    ctx().setDriver(console);
    Stepper stepper;
    EXPECT_EQ(play(stepper, 6), row.answer);
    EXPECT_EQ(stepper.calls, row.calls);
    EXPECT_EQ(host::animation_boxes().back().closed_by, row.closed_by);
    EXPECT_NE(out.str().find("animation box: Click Stop to interrupt / the animation. [Stop]"), std::string::npos);
    // Most expected texts span a line break, so they check that the output directly follows the
    // typed line, not merely that both occur.
    EXPECT_NE(out.str().find(row.shown), std::string::npos) << out.str();
    while (host::pending_workprocs() > 0 || host::pending_timeouts() > 0) host::run_loop_turn();
  }
}

// ---- the loop, the delay and the 3D input -------------------------------------------------

TEST_F(AnimationBoxTest, ALoopTurnRunsAWorkProcedureOrTheNextTimeoutAndDelaysNeverSleepInTests) {
  EXPECT_FALSE(host::run_loop_turn()) << "nothing pending";
  Stepper stepper;
  stepper.steps = 1;
  EVT_add_workproc(step_once, &stepper);
  // With a pace of 30 the first turn ends at 30 ms. The timeout counts from the start of that
  // turn, so the second turn moves the clock only 20 ms, to 50.
  EVT_set_workproc_pace(30);
  const long long start = host::clock_now_ms();
  EXPECT_TRUE(host::run_loop_turn());
  EXPECT_EQ(host::clock_now_ms() - start, 30) << "the pace passes";
  EXPECT_EQ(host::pending_timeouts(), 1);
  EVT_set_workproc_pace(0);
  EXPECT_TRUE(host::run_loop_turn());
  // The call armed it at the turn's start: due 50 ms after it.
  EXPECT_EQ(host::clock_now_ms() - start, 50) << "straight to the timeout";
  EXPECT_EQ(host::pending_timeouts(), 0);
  EVT_delay(250);
  EVT_delay(-4);
  // The negative delay counts as a request but adds no time: 2 requests, 250 ms in total.
  EXPECT_EQ(host::delays_asked(), 2);
  EXPECT_EQ(host::delay_ms_asked(), 250);
  EXPECT_EQ(host::clock_now_ms() - start, 50) << "a delay serves no event";
  EXPECT_TRUE(host::input3d_enabled());
  INPUT3D_enable_input(false);
  EXPECT_FALSE(host::input3d_enabled());
  INPUT3D_enable_input(true);
  EXPECT_TRUE(host::input3d_enabled());
  EXPECT_EQ(host::input3d_switches(), 2);
}

// ---- the 2D engine's window and export ------------------------------------------------------

class Engine2dWindowTest : public host::testing::HostTest {
 protected:
  // The members declared at the end of the class are initialised before this body runs, so the
  // sample session is ready to supply the body and the workpiece.
  Engine2dWindowTest() {
    host::PoolGuard lists("lists");
    RING_header_s* part = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(part, sample.part().body);
    NCGEOM_write_camgeom_list_of_type(sample.objects().workpiece, part, 3000);
  }
  // The list goes first, then the engine. This also runs after a test that closed the engine
  // itself, so closing it again must be harmless.
  ~Engine2dWindowTest() override {
    MF_delete_mf_list(list);
    NCHSC_close();
  }
  void make_workpiece() {
    MF_blank_definition_data_t blank;
    blank.type = 2;
    // A failed assertion here returns from this helper only, and the calling test goes on.
    ASSERT_NE(MF_add_hsc_verify_with_blank_data(list, sample.objects().cavity_mill, nullptr, true, 0, 50, &blank,
                                                0.01, 0.01, false, nullptr),
              nullptr);
  }
  // The event only points at the motion, so both stay on the stack until the list has taken the
  // event.
  void move_to(double x, double y, double z) {
    MOTION_s motion;
    motion.end[0] = x, motion.end[1] = y, motion.end[2] = z;
    CEVENT_s event;
    event.type = CEVENT_TYPE_MOTION;
    event.motion = &motion;
    MF_output_to_list(list, &event);
  }
  host::testing::SampleSession sample;
  RING_header_s* list = MF_create_mf_list();
};

TEST_F(Engine2dWindowTest, TheWindowTakesModesZeroToTwoOnlyAndNeedsTheDisplay) {
  EXPECT_EQ(host::cam::engine_2d_window_picture(16), "2D window hidden\n");
  EXPECT_EQ(NCHSC_showWindow(3), 1);
  EXPECT_EQ(NCHSC_showWindow(-1), 1);
  EXPECT_EQ(NCHSC_showWindow(1), 0);
  EXPECT_EQ(host::cam::engine_2d_window_picture(16), "2D window (Display): no workpiece\n");
  host::cam::set_2d_display_supported(false);
  // A refused mode leaves the window as it was: still mode 1, and not counted as a showing below.
  EXPECT_EQ(NCHSC_showWindow(2), 2);
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 1);
  EXPECT_EQ(NCHSC_showWindow(0), 0) << "hiding needs no display";
  // Needed for the last check. Without the display, showing the window again would be refused, and
  // the mode would already be 0 before the engine closes.
  host::cam::set_2d_display_supported(true);
  EXPECT_EQ(host::cam::engine_2d_window_shows(), 1);
  EXPECT_EQ(NCHSC_VisualizeSpeed(0), 1);
  EXPECT_EQ(NCHSC_VisualizeSpeed(11), 1);
  EXPECT_EQ(NCHSC_VisualizeSpeed(4), 0);
  EXPECT_EQ(host::cam::engine_2d_speed(), 4);
  // The engine's end hides the window.
  make_workpiece();
  NCHSC_showWindow(1);
  NCHSC_close();
  EXPECT_EQ(host::cam::engine_2d_window_mode(), 0);
}

TEST_F(Engine2dWindowTest, AnExportRestartsTheEngineAndIsGivenBackOnce) {
  // Starts as a non-null pointer, so the null check below proves that a failed export clears it.
  unsigned char* buffer = reinterpret_cast<unsigned char*>(&list);
  EXPECT_EQ(NCHSC_exportIPW(&buffer), 0) << "no workpiece";
  EXPECT_EQ(buffer, nullptr);
  make_workpiece();
  move_to(40, 40, 50);
  move_to(40, 40, 25);
  NCHSC_showWindow(1);
  // The picture at the moment of export is the reference. Equal pictures later mean the exported
  // workpiece is back.
  const std::string cut = host::cam::engine_2d_window_picture(16);
  EXPECT_NE(cut.find('2'), std::string::npos) << cut;
  const int length = NCHSC_exportIPW(&buffer);
  ASSERT_GT(length, 0);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 1);
  // More cutting, then the export brings the earlier workpiece back; the
  // filter made before goes on cutting it.
  move_to(60, 40, 25);
  EXPECT_NE(host::cam::engine_2d_window_picture(16), cut);
  EXPECT_EQ(NCHSC_initIPW_dynamic(buffer, length, 5, 0.01, 0.02), 1) << "another kind";
  EXPECT_EQ(NCHSC_initIPW_dynamic(buffer, 0, 6, 0.01, 0.02), 1);
  EXPECT_EQ(NCHSC_initIPW_dynamic(nullptr, length, 6, 0.01, 0.02), 1);
  EXPECT_EQ(NCHSC_initIPW_dynamic(buffer, length - 1, 6, 0.01, 0.02), 1) << "not a whole export";
  EXPECT_NE(host::cam::engine_2d_window_picture(16), cut) << "refused: unchanged";
  // Loading does not use up the export. The caller still owns the buffer and gives it back exactly
  // once, below.
  EXPECT_EQ(NCHSC_initIPW_dynamic(buffer, length, 6, 0.01, 0.02), 0);
  EXPECT_EQ(host::cam::engine_2d_window_picture(16), cut);
  move_to(40, 70, 25);
  EXPECT_NE(host::cam::engine_2d_window_picture(16), cut);
  EXPECT_EQ(MKTK_FreeExportBuffer(buffer), 0);
  EXPECT_EQ(MKTK_FreeExportBuffer(buffer), 1) << "given back already";
  EXPECT_EQ(MKTK_FreeExportBuffer(nullptr), 1);
  EXPECT_EQ(host::cam::engine_2d_exports_outstanding(), 0);
}

}  // namespace
}  // namespace animation_box_test
