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

namespace host {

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

}  // namespace host
