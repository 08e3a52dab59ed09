// 2D Play of Tool Path Visualization at a user's size and ten times it: a
// path of 10^5 and 10^6 cuts of 1 mm over the sample block's pocket played
// on the 2D Dynamic page, each event fed to the 2D engine by the work
// procedure the animation box's loop calls, until the box's timeout closes
// it at the end of the path. The cost per event is constant.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/toolpath.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "navigator_bench.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "toolpath_bench.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

using navigator_bench::Navigator;

// The cuts run at z 25 over the block.
double play_2d_z(long) { return 25.0; }

host::testing::SizedSetupShape play_2d_shape() {
  host::testing::SizedSetupShape shape;
  shape.operations = 1;
  shape.per_program = 1;
  shape.geometry_groups = 1;
  shape.tools = 1;
  shape.methods = 1;
  return shape;
}

void play_2d_geometry(PARAM* operation, int kind, tag_t body) {
  platform::PoolGuard lists("lists");
  RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
  CAMGEOM_append_item(list, body);
  NCGEOM_write_camgeom_list_of_type(operation, list, kind);
}

void BM_VerifyPlay2d(benchmark::State& state) {
  const long motions = state.range(0);
  Navigator nav(play_2d_shape());
  host::testing::SamplePart part = host::testing::make_sample_part();
  PARAM* operation = nav.objects.operations.front();
  play_2d_geometry(operation, 3001, part.body);
  play_2d_geometry(operation, 3000, part.body);
  OPR_set_tool_path(operation, toolpath_bench::make_serpentine_path(motions, play_2d_z));
  long fed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::PoolGuard pool("Verify_pool");
    UI_VERIFY_s* v = UI_VERIFY_create(pool.get());
    UI_VERIFY_add_object(v, operation);
    v->prefs = UI_VERIFY__read_preferences(v);
    UI_VERIFY__create_static_state(v);
    v->vcr_base = UI_VERIFY_kVcrBaseWithoutStatic;
    v->page = UI_VERIFY_2D;
    v->speed = 10;
    v->displayed_level = -1;
    v->removal_available = 1;
    v->menubar_normal = 1;
    UI_VERIFY__make_current(v, v->objects->first);
    UI_VERIFY__load_operation(v);
    UI_VERIFY__enter_2d(v);
    nav.ui().builder(true);
    if (!UI_VERIFY__start_2d(v)) state.SkipWithError("the 2D engine did not start");
    const std::size_t boxes = host::animation_boxes().size();
    state.ResumeTiming();
    UI_VERIFY__play(v, 1);
    state.PauseTiming();
    if (host::animation_boxes().size() != boxes + 1 || host::animation_boxes().back().closed_by != "program")
      state.SkipWithError("the animation box was not closed by its timeout");
    fed = static_cast<long>(host::animation_boxes().back().turns);
    if (v->current_event != v->last_event) state.SkipWithError("the play did not reach the end of the path");
    UI_VERIFY__leave_2d(v);
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    state.ResumeTiming();
  }
  state.counters["box_turns"] = double(fed);
  state.counters["events_per_second"] =
      benchmark::Counter(double(motions) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyPlay2d)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
