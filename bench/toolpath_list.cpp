// Listing a tool path into the listing window: the core writes the path's
// lines into the temporary file and the file is read back line by line, so
// time grows linearly with the path's events.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/cam/toolpath.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "navigator_bench.hpp"

namespace {

using navigator_bench::Navigator;

void BM_ListToolPath(benchmark::State& state) {
  host::testing::SizedSetupShape shape;
  shape.operations = 10;
  Navigator nav(shape);
  PARAM* operation = nav.objects.operations.front();
  auto path = std::make_unique<CAM_tool_path>();
  for (int64_t i = 0; i < state.range(0); ++i) {
    PATH_event_s motion;
    motion.motion_type = i % 50 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    motion.end = {double(i % 1000), double(i / 1000), -1.0};
    path->append(motion);
  }
  OPR_set_tool_path(operation, std::move(path));
  host::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  RING_append(ring.get(), RING_KIND_OBJECT, operation);
  UI_SETUP_list_path_record_s record{ring.get()};
  for (auto _ : state) {
    host::clear_listing();
    UI_SETUP_list_tool_path_cb(0, &record, nullptr);
    benchmark::DoNotOptimize(host::listing_lines().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListToolPath)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
