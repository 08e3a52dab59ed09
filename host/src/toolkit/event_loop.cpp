#include "host/toolkit/event_loop.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "host/context.hpp"

namespace {

struct Timeout {
  long long due = 0;
  int interval = 0;
  EVT_timeout_fn_t function = nullptr;
  void* data = nullptr;
};

struct Workproc {
  EVT_workproc_fn_t function = nullptr;
  void* data = nullptr;
};

struct LoopState {
  std::map<EVT_timeout_id_t, Timeout> timeouts;
  std::map<EVT_workproc_id_t, Workproc> workprocs;  // ordered by id: the order of addition
  EVT_workproc_id_t next_workproc = 1;
  EVT_timeout_id_t next = 1;
  long long virtual_now = 0;
  int pace = 0;  // milliseconds between two idle turns
  bool real = false;
  int delays = 0;        // EVT_delay calls
  long long delayed = 0;  // their milliseconds
};

LoopState& loop() { return host::context().slot<LoopState>(); }

long long real_now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs the earliest timeout due by `until`; false when none is.
bool run_next(long long until) {
  LoopState& l = loop();
  auto it = std::min_element(l.timeouts.begin(), l.timeouts.end(),
                             [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
  if (it == l.timeouts.end() || it->second.due > until) return false;
  const EVT_timeout_id_t id = it->first;
  const Timeout t = it->second;
  if (!l.real) l.virtual_now = std::max(l.virtual_now, t.due);
  const int again = t.function(t.data);
  // The function may have removed or added timeouts.
  auto still = loop().timeouts.find(id);
  if (still == loop().timeouts.end()) return true;
  if (again == 1)
    still->second.due = t.due + t.interval;
  else
    loop().timeouts.erase(still);
  return true;
}

}  // namespace

EVT_timeout_id_t EVT_add_timeout(int ms, EVT_timeout_fn_t function, void* data) {
  LoopState& l = loop();
  const EVT_timeout_id_t id = l.next++;
  const int interval = std::max(ms, 1);
  l.timeouts[id] = {host::clock_now_ms() + interval, interval, function, data};
  return id;
}

void EVT_remove_timeout(EVT_timeout_id_t id) { loop().timeouts.erase(id); }

EVT_workproc_id_t EVT_add_workproc(EVT_workproc_fn_t function, void* data) {
  if (!function) return 0;
  LoopState& l = loop();
  const EVT_workproc_id_t id = l.next_workproc++;
  l.workprocs[id] = {function, data};
  return id;
}

void EVT_remove_workproc(EVT_workproc_id_t id) { loop().workprocs.erase(id); }

void EVT_delay(int ms) {
  LoopState& l = loop();
  const int wait = std::max(ms, 0);
  ++l.delays;
  l.delayed += wait;
  if (l.real && wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

void EVT_set_workproc_pace(int ms) { loop().pace = std::max(ms, 0); }
int EVT_ask_workproc_pace() { return loop().pace; }

namespace host {

long long clock_now_ms() { return loop().real ? real_now() : loop().virtual_now; }

void advance_clock(long long ms) {
  LoopState& l = loop();
  if (l.real) return run_event_loop_for(ms);
  const long long until = l.virtual_now + std::max(ms, 0LL);
  while (run_next(until)) {
  }
  loop().virtual_now = until;
}

void use_real_clock(bool real) { loop().real = real; }

void run_event_loop_for(long long ms) {
  if (!loop().real) return advance_clock(ms);
  const long long until = real_now() + ms;
  for (;;) {
    while (run_next(real_now())) {
    }
    const long long now = real_now();
    if (now >= until) return;
    long long next = until;
    for (const auto& [id, t] : loop().timeouts) next = std::min(next, t.due);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1LL, next - now)));
  }
}

int pending_timeouts() { return static_cast<int>(loop().timeouts.size()); }

int run_idle(int times) {
  int calls = 0;
  for (int round = 0; round < times && !loop().workprocs.empty(); ++round) {
    // Each procedure registered when the round starts runs once, unless an
    // earlier one removed it meanwhile; the map is looked up again after
    // every call because a call may change it.
    EVT_workproc_id_t after = 0;
    for (;;) {
      auto it = loop().workprocs.upper_bound(after);
      if (it == loop().workprocs.end()) break;
      after = it->first;
      const Workproc proc = it->second;
      ++calls;
      if (proc.function(proc.data)) loop().workprocs.erase(after);
    }
  }
  return calls;
}

int pending_workprocs() { return static_cast<int>(loop().workprocs.size()); }

bool run_loop_turn() {
  LoopState& l = loop();
  if (!l.workprocs.empty()) {
    run_idle(1);
    // On the real clock pace 0 means the next turn at once (the timeouts
    // due run); the virtual clock moves on by 1 ms at least, so that the
    // timeouts fall due.
    if (loop().real)
      run_event_loop_for(loop().pace);
    else
      advance_clock(std::max(loop().pace, 1));
    return true;
  }
  if (l.timeouts.empty()) return false;
  long long next = l.timeouts.begin()->second.due;
  for (const auto& [id, t] : l.timeouts) next = std::min(next, t.due);
  run_event_loop_for(std::max(next - clock_now_ms(), 0LL));
  // On the real clock a timeout due now still runs when no time is left.
  if (loop().real) run_event_loop_for(0);
  return true;
}

int delays_asked() { return loop().delays; }
long long delay_ms_asked() { return loop().delayed; }

int run_idle_for(long long ms) {
  int calls = 0;
  long long elapsed = 0;
  for (;;) {
    const long long step = std::max(loop().pace, 1);
    if (loop().workprocs.empty() || elapsed + step > ms) break;
    elapsed += step;
    if (!loop().real) advance_clock(step);
    calls += run_idle(1);
  }
  if (!loop().real && ms > elapsed) advance_clock(ms - elapsed);
  return calls;
}

}  // namespace host

// ---- event callbacks -------------------------------------------------------------

namespace {

struct EventCallback {
  int type = 0;
  EVT_event_cb_t function = nullptr;
  void* data = nullptr;
};

struct EventCallbacks {
  std::map<EVT_event_cb_id_t, EventCallback> callbacks;  // ordered by id: the order of addition
  EVT_event_cb_id_t next = 1;
  bool initialized = false;
  int context = 0;
};

EventCallbacks& events() { return host::context().slot<EventCallbacks>(); }

}  // namespace

EVT_event_cb_id_t EVT_add_event_cb(int type, EVT_event_cb_t function, void* data) {
  if (!function) return 0;
  EventCallbacks& e = events();
  const EVT_event_cb_id_t id = e.next++;
  e.callbacks.emplace(id, EventCallback{type, function, data});
  return id;
}

void EVT_remove_event_cb(EVT_event_cb_id_t id) { events().callbacks.erase(id); }
int EVT_loop_ask_current_context() { return events().context; }
bool MT_is_initialized() { return events().initialized; }

namespace host {

void set_toolkit_initialized(bool on) { events().initialized = on; }
void set_event_loop_context(int context) { events().context = context; }

void dispatch_event() {
  std::vector<EVT_event_cb_id_t> ids;
  for (const auto& [id, callback] : events().callbacks)
    if (callback.type == EVT_CALLBACK_EVENT) ids.push_back(id);
  for (EVT_event_cb_id_t id : ids) {
    auto it = events().callbacks.find(id);
    if (it == events().callbacks.end()) continue;  // removed by an earlier one
    const EventCallback callback = it->second;
    callback.function(callback.type, callback.data);
  }
}

int pending_event_callbacks() { return static_cast<int>(events().callbacks.size()); }

}  // namespace host
