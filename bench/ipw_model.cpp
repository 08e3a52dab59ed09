// The in-process workpiece at a user's size and ten times it: removal along
// a path of 10^5 and 10^6 short moves over a 200 x 200 mm block (the cost of
// a move follows the columns it covers, not the grid); the memory of a model
// at each resolution (held by the grid alone); the facet dump of 2 x 10^5
// and 2 x 10^6 display facets streamed to a file; a ray query on a facet
// model of 2 x 10^5 and 2 x 10^6 facets (walked in place, never copied).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_sizes.hpp"
#include "heap_counter.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

MKTK_model_s* block(int resolution) {
  const double lower[3] = {0, 0, 0}, upper[3] = {200, 200, 20};
  return MKTK_CreateModel(nullptr, lower, upper, resolution, 0.0);
}

// Zig-zag moves of 1 mm with a 6 mm tool, 0.5 mm deep, over the block.
void BM_IpwRemoval(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  const long moves = static_cast<long>(state.range(0));
  for (auto _ : state) {
    MKTK_model_s* model = block(400);
    MKTK_tool_s tool;
    tool.radius = 3;
    tool.flute_length = 30;
    MKTK_SetTool(model, &tool);
    double from[3] = {5, 5, 19.5};
    double depth = 0;
    for (long k = 0; k < moves; ++k) {
      // 190 mm rows of 190 moves, 4 mm apart; 20 mm lower every 48 rows.
      const long row = k / 190, column = k % 190;
      const double x = (row % 2 == 0) ? 5 + column : 195 - column;
      const double to[3] = {x, 5 + 4.0 * double(row % 48), 19.5 - 0.5 * double(row / 48 % 30)};
      depth = std::max(depth, MKTK_MoveLine(model, from, to).depth);
      from[0] = to[0], from[1] = to[1], from[2] = to[2];
    }
    benchmark::DoNotOptimize(depth);
    MKTK_DeleteModel(model);
  }
  state.counters["moves_per_second"] =
      benchmark::Counter(double(moves) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IpwRemoval)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>)->Unit(benchmark::kMillisecond);

// The memory a model holds at each resolution: the grid's columns and no
// more (bytes per column reported). The argument is the number of columns
// (the work): a square block of side sqrt(columns) cells, from a small
// grid of 10^5 columns (a grid of 10^4 fits the processor's cache, which
// no workpiece a user makes does) to 4·10^6, near the most a grid holds.
void BM_IpwModelMemory(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  const int resolution = int(std::lround(std::sqrt(double(state.range(0)))));
  std::size_t bytes = 0, columns = 0;
  for (auto _ : state) {
    bench_heap::PeakGrowth peak;
    MKTK_model_s* model = block(resolution);
    int nx = 0, ny = 0;
    MKTK_AskGrid(model, &nx, &ny, nullptr);
    columns = std::size_t(nx) * std::size_t(ny);
    MKTK_tool_s tool;
    tool.radius = 3;
    MKTK_SetTool(model, &tool);
    const double a[3] = {0, 100, 19}, b[3] = {200, 100, 19};
    MKTK_MoveLine(model, a, b);
    MKTK_DeleteModel(model);
    bytes = peak.bytes();
  }
  state.counters["columns"] = double(columns);
  state.counters["bytes_per_column"] = columns ? double(bytes) / double(columns) : 0.0;
  state.SetLabel("time vs BM_PlainGridFill");
}
BENCHMARK(BM_IpwModelMemory)->Arg(100000)->Arg(1000000)->Arg(4000000)->ArgName("columns")->Unit(benchmark::kMillisecond);

// The reference beside it: memory of the model's size (9 bytes a column)
// allocated, written once and freed, nothing else. Its time is the first
// touch of new memory: within the processor's cache at 10^5 columns
// (0.9 MB), beyond it at 10^6, so it grows faster than the columns from the
// first size to the next just as the model does; the ratio of the two
// (scripts/run-bench prints it per size) is the model's own work per column.
void BM_PlainGridFill(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(9 * state.range(0));
  for (auto _ : state) {
    std::vector<unsigned char> grid(bytes, 1);
    benchmark::DoNotOptimize(grid.data());
  }
}
BENCHMARK(BM_PlainGridFill)->Arg(100000)->Arg(1000000)->Arg(4000000)->ArgName("columns")->Unit(benchmark::kMillisecond);

struct Dump {
  int file = 0;
  int status = 0;
};

// The display facets of a grid of n columns (2n facets) written to a file
// line by line as the debug dump writes them.
void BM_IpwFacetDump(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  const int side = int(std::lround(std::sqrt(double(state.range(0)))));
  const double lower[3] = {0, 0, 0}, upper[3] = {double(side), double(side), 1};
  MKTK_model_s* model = MKTK_CreateModel(nullptr, lower, upper, side, 0.0);
  const std::string name = (host::temp_directory() / "facets.txt").string();
  for (auto _ : state) {
    Dump dump;
    CFI_open_file(name.c_str(), 4, 79, 2, &dump.file);
    const int count = MKTK_WalkDisplayFacets(
        model,
        [](const float v[9], const float n[3], void* client) {
          auto* d = static_cast<Dump*>(client);
          char line[160];
          for (int k = 0; k < 3 && d->status == 0; ++k) {
            std::snprintf(line, sizeof line, "%g %g %g %g %g %g", v[3 * k], v[3 * k + 1], v[3 * k + 2], n[0], n[1],
                          n[2]);
            d->status = CFI_write_line(d->file, line);
          }
        },
        &dump);
    CFI_close_file(dump.file);
    benchmark::DoNotOptimize(count);
  }
  MKTK_DeleteModel(model);
  state.counters["facets"] = double(2 * side * side);
}
BENCHMARK(BM_IpwFacetDump)->Arg(10000)->Arg(100000)->Apply(bench_sizes::full_only<1000000>)->Unit(benchmark::kMillisecond);

// A ray down through a facet model of a grid's top faces: every facet is
// tested where it lies; the heap grows by the hits only.
void BM_IpwFacetRay(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost host(ui);
  const int side = int(std::lround(std::sqrt(double(state.range(0)))));
  const tag_t model = FACET_create_model(NULL_TAG, "_IPW-BENCH");
  struct Grid {
    int side;
  } grid{side};
  FACET_topol_add_facets_from_mesh_def(
      model, 2 * side * side, (side + 1) * (side + 1), 1,
      [](int i, double p[3], void* c) {
        const int s = static_cast<Grid*>(c)->side + 1;
        if (i >= s * s) return 1;
        p[0] = i % s, p[1] = i / s, p[2] = 1;
        return 0;
      },
      [](int i, double n[3], void*) {
        if (i >= 1) return 1;
        n[0] = 0, n[1] = 0, n[2] = 1;
        return 0;
      },
      [](int i, int v[3], int n[3], void* c) {
        const int s = static_cast<Grid*>(c)->side;
        if (i >= 2 * s * s) return 1;
        const int cell = i / 2, x = cell % s, y = cell / s, base = y * (s + 1) + x;
        if (i % 2 == 0)
          v[0] = base, v[1] = base + 1, v[2] = base + s + 2;
        else
          v[0] = base, v[1] = base + s + 2, v[2] = base + s + 1;
        n[0] = n[1] = n[2] = 0;
        return 0;
      },
      &grid);
  std::vector<FACET_ray_hit_s> hits;
  std::size_t growth = 0;
  for (auto _ : state) {
    bench_heap::PeakGrowth peak;
    const double origin[3] = {side / 3.0 + 0.25, side / 2.0 + 0.3, 5}, down[3] = {0, 0, -1};
    benchmark::DoNotOptimize(FACET_intersect_with_ray(model, origin, down, true, &hits));
    growth = peak.bytes();
  }
  state.counters["facets"] = double(FACET_ask_facet_count(model));
  state.counters["heap_growth_bytes"] = double(growth);
}
BENCHMARK(BM_IpwFacetRay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
