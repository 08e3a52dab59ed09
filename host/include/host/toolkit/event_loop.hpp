// Timeouts of the toolkit's event loop. A timeout calls its function once
// its time has passed, on the interface thread, and again after the same
// interval while the function answers 1; it ends when the function answers
// 0 or it is removed.
//
// The loop's clock is virtual unless the host asks for the real one: tests
// move time forward (host::advance_clock), which runs the timeouts that fall
// due in time order; the demo host runs the loop on the real clock.
#pragma once

using EVT_timeout_fn_t = int (*)(void* data);
using EVT_timeout_id_t = int;

// Adds a timeout of `ms` milliseconds; answers its id (never 0).
EVT_timeout_id_t EVT_add_timeout(int ms, EVT_timeout_fn_t function, void* data);
// Removes a timeout; an unknown id or 0 is ignored.
void EVT_remove_timeout(EVT_timeout_id_t id);

// Work procedures: called one after the other each time the loop is idle,
// until a procedure answers true (done), which removes it. A procedure may
// remove itself or another while it runs.
using EVT_workproc_fn_t = bool (*)(void* data);
using EVT_workproc_id_t = int;
// Adds a work procedure; answers its id (never 0; 0 for a null function).
EVT_workproc_id_t EVT_add_workproc(EVT_workproc_fn_t function, void* data);
// Removes one; an unknown id or 0 is ignored.
void EVT_remove_workproc(EVT_workproc_id_t id);
// The pace of the work procedures: the milliseconds the loop lets pass
// between two idle turns while work procedures are pending (0: the next
// turn at once). An animation sets the pace it plays at; negative is 0.
void EVT_set_workproc_pace(int ms);
int EVT_ask_workproc_pace();

namespace host {

// The loop is idle `times` times: each time every registered work procedure
// runs once, in the order added. Answers how many calls were made; stops
// early when none is left.
int run_idle(int times);
// Work procedures still registered.
int pending_workprocs();
// The loop runs for `ms` milliseconds without waiting: an idle turn at each
// step of the pace (every millisecond at pace 0) while work procedures are
// pending; the virtual clock, when in use, moves on by `ms` in all. Answers
// the calls made.
int run_idle_for(long long ms);

// Milliseconds on the loop's clock.
long long clock_now_ms();
// Virtual clock: moves time forward by `ms`, running each timeout as it falls due.
void advance_clock(long long ms);
// Switches to the real (steady) clock, or back to the virtual one.
void use_real_clock(bool real);
// Runs the loop for `ms` milliseconds: on the real clock it sleeps until each
// timeout falls due; on the virtual one it is advance_clock.
void run_event_loop_for(long long ms);
// Timeouts still registered.
int pending_timeouts();
// One turn of a modal loop that waits for its own end (a modal box): with
// work procedures pending, one idle turn, then the clock moves on by the
// pace (on the virtual clock at least 1 ms; on the real clock the loop waits
// that long, running timeouts as they fall due); with only timeouts pending, the time until
// the next one falls due passes and it runs. False, and nothing done, when
// nothing is pending: the loop could only wait for the user.
bool run_loop_turn();

// The delays the program asked for (EVT_delay): how many and their sum.
int delays_asked();
long long delay_ms_asked();

}  // namespace host

// The host's delay: the program waits `ms` milliseconds without serving
// events. On the real clock it sleeps; on the virtual clock (tests) it only
// records the wait, so that no test ever sleeps. Negative counts as 0.
void EVT_delay(int ms);

// ---- event callbacks -------------------------------------------------------------

// Functions called at each event the loop takes, with their type and data.
// A function may remove itself (or any other) while it runs.
constexpr int EVT_CALLBACK_EVENT = 1;  // every event of the loop
using EVT_event_cb_t = void (*)(int type, void* data);
using EVT_event_cb_id_t = int;
// Adds an event callback; answers its id (0 for a null function).
EVT_event_cb_id_t EVT_add_event_cb(int type, EVT_event_cb_t function, void* data);
void EVT_remove_event_cb(EVT_event_cb_id_t id);
// The context the loop runs in: 1 the main window's loop, 2 a modal
// dialog's, 0 while no loop runs (before the host's loop starts).
int EVT_loop_ask_current_context();
// Whether the toolkit has been initialised (false until the host says so).
bool MT_is_initialized();

namespace host {
// Host side: the toolkit's state, and one event taken by the loop (its
// callbacks of type 1 run, in the order they were added).
void set_toolkit_initialized(bool on);
void set_event_loop_context(int context);
void dispatch_event();
int pending_event_callbacks();
}  // namespace host
