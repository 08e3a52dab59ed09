// 3D material removal of Tool Path Visualization at a user's size and ten
// times it: the workpiece completed from 20 earlier operations on the same
// blank (their paths run into the model without display: 10^5 and 10^6
// motions in all), and a suppressed 3D run of one operation (the blocking
// loop removes each motion without display: 10^5 and 10^6 motions). Both
// are linear in the motions; the model's memory is its grid's, whatever the
// motions (reported per column). The Static page's workpiece of 20
// operations (every path through the 2D engine's motion list, 10^5 and
// 10^6 motions in all) likewise.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_sizes.hpp"
#include "heap_counter.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "navigator_bench.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_static.hpp"

namespace {

using navigator_bench::Navigator;

// Zig-zag cuts of 1 mm over the sample's 100 x 80 x 30 block, 0.2 mm
// deeper every 8,000 motions, after a rapid to the start.
std::unique_ptr<CAM_tool_path> zigzag(long motions, double depth) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.end = {5, 5, 40};
  path->append(rapid);
  for (long k = 0; k < motions; ++k) {
    const long row = k / 90 % 70, column = k % 90;
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    cut.end = {row % 2 == 0 ? 5.0 + double(column) : 95.0 - double(column), 5.0 + double(row),
               30.0 - depth - 0.2 * double(k / 8000 % 50)};
    path->append(cut);
  }
  PATH_event_s end;
  end.kind = PATH_EVENT_HELPER;
  end.set_text("END");
  path->append(end);
  return path;
}

// A setup of `operations` operations in one program on one geometry group
// whose blank and part are the sample block; each with a zigzag path.
struct RemovalSetup {
  RemovalSetup(int operations, long motions_each) : nav(shape_of(operations)) {
    part = host::testing::make_sample_part();
    platform::PoolGuard lists("lists");
    RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(list, part.body);
    for (int kind : {3000, 3001}) NCGEOM_write_camgeom_list_of_type(nav.objects.geometry_groups[0], list, kind);
    for (PARAM* op : nav.objects.operations) OPR_set_tool_path(op, zigzag(motions_each, 1.0));
    host::cam::visualize_preferences().ipw_res_normal = 200;
    host::cam::visualize_preferences().min_box_normal = 0;
  }
  ~RemovalSetup() {
    for (PARAM* op : nav.objects.operations) OPR_delete_path(op);
  }
  static host::testing::SizedSetupShape shape_of(int operations) {
    host::testing::SizedSetupShape shape;
    shape.operations = operations;
    shape.per_program = operations;
    shape.geometry_groups = 1;
    shape.tools = 1;
    shape.methods = 1;
    return shape;
  }
  // A visualisation of the last operation on the 3D page, loaded.
  UI_VERIFY_s* verify_last(CMEM_pool_s* pool, bool all) {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    if (all)
      for (PARAM* op : nav.objects.operations) UI_VERIFY_add_object(v, op);
    else
      UI_VERIFY_add_object(v, nav.objects.operations.back());
    v->prefs = UI_VERIFY__read_preferences(v);
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->page = UI_VERIFY_3D;
    v->speed = 10;
    v->ipw_resolution = 1;
    v->removal_available = 1;
    UI_VERIFY__make_current(v, all ? v->objects->last : v->objects->first);
    UI_VERIFY__load_operation(v);
    UI_VERIFY__fill_convert_data(v);
    return v;
  }
  Navigator nav;
  host::testing::SamplePart part;
};

// The workpiece of the 21st operation completed from the 20 before it.
void BM_VerifyCompletesIpwFromTwentyOperations(benchmark::State& state) {
  const long total = state.range(0);
  RemovalSetup setup(21, total / 20);
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* v = setup.verify_last(pool.get(), false);
  std::size_t held = 0, peak_bytes = 0;
  int columns = 0;
  for (auto _ : state) {
    const std::size_t before = bench_heap::live_bytes();
    bench_heap::PeakGrowth peak;
    int type = 0;
    bool reused = false;
    if (!UI_VERIFY__ask_ipw_source(v, &type, &reused) || !reused) state.SkipWithError("no workpiece was completed");
    held = bench_heap::live_bytes() - before;
    int nx = 0, ny = 0;
    MKTK_AskGrid(static_cast<IPWDSP_mill*>(UI_VERIFY__current_display(v))->ask_simulation(), &nx, &ny, nullptr);
    columns = nx * ny;
    UI_VERIFY__destroy_models(v);
    peak_bytes = peak.bytes();
  }
  state.counters["motions_per_second"] =
      benchmark::Counter(double(total) * double(state.iterations()), benchmark::Counter::kIsRate);
  // What the completed workpiece holds: its grid, whatever the motions.
  state.counters["bytes_per_column"] = columns ? double(held) / double(columns) : 0.0;
  // The most held while completing: the workpiece and one operation's
  // expanded path at a time (each is deleted before the next is expanded).
  state.counters["peak_bytes_per_motion_of_an_operation"] = double(peak_bytes) / double(total / 20);
  UI_VERIFY__end(v);
  UI_VERIFY_destroy(v);
}
BENCHMARK(BM_VerifyCompletesIpwFromTwentyOperations)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>)->Unit(benchmark::kMillisecond);

// A suppressed 3D run: start, then the blocking loop through every motion.
void BM_VerifySuppressedRunRemoves(benchmark::State& state) {
  const long motions = state.range(0);
  RemovalSetup setup(1, motions);
  platform::PoolGuard pool("Verify_pool");
  for (auto _ : state) {
    UI_VERIFY_s* v = setup.verify_last(pool.get(), true);
    v->suppress_3d = 1;
    if (!UI_VERIFY__start_3d(v)) state.SkipWithError("removal did not start");
    UI_VERIFY__run_blocking(v);
    benchmark::DoNotOptimize(v->cut_depth);
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
  }
  state.counters["motions_per_second"] =
      benchmark::Counter(double(motions) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifySuppressedRunRemoves)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>)->Unit(benchmark::kMillisecond);

// The Static page's Create: the workpiece of 20 operations, every path
// output through the engine's motion list, then faceted.
void BM_VerifyStaticWorkpieceOfTwentyOperations(benchmark::State& state) {
  const long total = state.range(0);
  RemovalSetup setup(20, total / 20);
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* v = setup.verify_last(pool.get(), true);
  UI_VERIFY__create_static_state(v);
  v->page = UI_VERIFY_STATIC;
  v->static_resolution = 200;
  for (auto _ : state) {
    if (!UI_VERIFY__create_static(v)) state.SkipWithError("no static workpiece was made");
    benchmark::DoNotOptimize(host::cam::engine_2d_workpiece());
    UI_VERIFY__static_delete(v, 0);
  }
  state.counters["motions_per_second"] =
      benchmark::Counter(double(total) * double(state.iterations()), benchmark::Counter::kIsRate);
  UI_VERIFY__end(v);
  UI_VERIFY_destroy(v);
}
BENCHMARK(BM_VerifyStaticWorkpieceOfTwentyOperations)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>)->Unit(benchmark::kMillisecond);

}  // namespace
