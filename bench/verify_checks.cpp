// The checks of Tool Path Visualization at a user's size and ten times it:
// the gouge filter over a path of 10^5 and 10^6 motions in the sample's
// pocket (every 1000th dipping 0.5 below its floor), output through a
// motion-filter list as the core outputs a path, and the listing of 10^4
// and 10^5 cut-depth violations. Both are linear in their size.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_gouge.hpp"
#include "navigator_bench.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "toolpath_bench.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

using navigator_bench::Navigator;

// The cuts run over the pocket's floor (z 20), every 1000th 0.5 below it.
double checks_floor_z(long k) { return k % 1000 == 999 ? 19.5 : 20.0; }

// With one operation in the setup, operations.front() is the same operation in both benchmarks.
host::testing::SizedSetupShape checks_shape() {
  host::testing::SizedSetupShape shape;
  shape.operations = 1;
  shape.per_program = 1;
  shape.geometry_groups = 1;
  shape.tools = 1;
  shape.methods = 1;
  return shape;
}

// Keeps the session and the sample part alive for a benchmark. The destructor's body runs before
// nav is destroyed, so the operation still exists when its path is deleted.
struct ChecksSetup {
  ChecksSetup() : nav(checks_shape()) { part = host::testing::make_sample_part(); }
  ~ChecksSetup() { OPR_delete_path(operation()); }
  PARAM* operation() { return nav.objects.operations.front(); }
  Navigator nav;
  host::testing::SamplePart part;
};

void BM_VerifyGougeFilterOverAPath(benchmark::State& state) {
  const long motions = state.range(0);
  ChecksSetup setup;
  PARAM* operation = setup.operation();
  // checks_floor_z lowers k = 999, 1999 and so on, which makes 100 dips for k from 0 to 99,999.
  OPR_set_tool_path(operation, toolpath_bench::make_serpentine_path(motions, checks_floor_z));
  int gouges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Cleared before each run and outside the timing, so that no iteration starts with the markers
    // of the one before.
    UI_SETUP__remove_gouged_markers(operation);
    state.ResumeTiming();
    RING_header_s* list = MF_create_mf_list();
    MF_add_gouge_check(list, operation, nullptr, nullptr, nullptr, false, false);
    MF_output_path(operation, list);
    // A nonzero report counts as failure. SkipWithError does not leave the body, so the clean-up
    // below still runs; it takes the list and so has to come before the list's deletion.
    if (MF_get_gc_report(list, operation)) state.SkipWithError("the gouge check was not made");
    MF_cleanup_gouge_check(list);
    MF_delete_mf_list(list);
    // Read from the operation, not from the list, which is gone by now; the counter shows the last
    // iteration's value.
    gouges = operation->ask_int(PARAM_ATT_GOUGE_FILTER_GOUGES);
  }
  state.counters["gouges"] = gouges;
  state.counters["motions_per_second"] =
      benchmark::Counter(double(motions) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyGougeFilterOverAPath)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_VerifyCutDepthViolationListing(benchmark::State& state) {
  const long violations = state.range(0);
  ChecksSetup setup;
  PARAM* operation = setup.operation();
  OPR_set_tool_path(operation, toolpath_bench::make_serpentine_path(violations, checks_floor_z));
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* v = UI_VERIFY_create(pool.get());
  UI_VERIFY_add_object(v, operation);
  v->prefs = UI_VERIFY__read_preferences(v);
  v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
  v->page = UI_VERIFY_3D;
  // The order matters: the object is added before it is made current, and the operation is loaded
  // before first_event is read below.
  UI_VERIFY__make_current(v, v->objects->first);
  UI_VERIFY__load_operation(v);
  long recorded = 0;
  // Ends at the requested number or at the end of the path, whichever comes first, so the rate
  // below uses recorded and not violations.
  for (PATH_event_s* e = v->first_event; e && recorded < violations; e = PATH_ENTITY_ask_next_event(v->path, e))
    if (e->kind == PATH_EVENT_MOTION && e->motion_type == PATH_MOTION_CUT) {
      // Each cut gets the same two values whatever its z, so the dips do not change the number of
      // records.
      UI_VERIFY__record_cut_depth(v, operation, e, 2.0, 3.0);
      ++recorded;
    }
  for (auto _ : state) {
    // Without this the lines would pile up over the iterations, and the lines counter would grow
    // with their number. Its cost is part of the measured time.
    host::clear_listing();
    UI_VERIFY__list_cut_depth_violations(v);
  }
  state.counters["lines"] = double(host::listing_lines().size());
  state.counters["violations_per_second"] =
      benchmark::Counter(double(recorded) * double(state.iterations()), benchmark::Counter::kIsRate);
  host::clear_listing();
  // v is ended and destroyed while its pool and the path still exist: on return the pool goes
  // first, then setup deletes the path.
  UI_VERIFY__end(v);
  UI_VERIFY_destroy(v);
}
BENCHMARK(BM_VerifyCutDepthViolationListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
