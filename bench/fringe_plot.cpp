// The thickness plot's tree distance: a workpiece mesh of V vertices
// measured against a part of F facets (the closest-point tree built over
// the facets, then one query per vertex) costs O(F log F + V log F): at
// 2*10^5 and at 10x both, 10x the work costs about 10x (a little more for
// the tree's depth). The kernel distance: V vertices measured against a
// pocketed block (11 planar faces, one with a hole) by the kernel's range
// query, O(V) for the body: at 2*10^5 and 2*10^6 vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_sizes.hpp"
#include "host/cam/facet_tree.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/topol_range.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_topology.hpp"

namespace {

struct FringeBenchGrid {
  int n;  // cells per side: 2 n^2 triangles
};

int fringe_bench_vertex(int i, double p[3], void* c) {
  const int n = static_cast<FringeBenchGrid*>(c)->n;
  if (i < 0 || i >= (n + 1) * (n + 1)) return 1;
  const int x = i % (n + 1), y = i / (n + 1);
  p[0] = x, p[1] = y, p[2] = 3 * std::sin(x * 0.05) * std::cos(y * 0.07);
  return 0;
}
int fringe_bench_normal(int i, double nn[3], void*) {
  if (i != 0) return 1;
  nn[0] = nn[1] = 0, nn[2] = 1;
  return 0;
}
int fringe_bench_facet(int f, int v[3], int nn[3], void* c) {
  const int n = static_cast<FringeBenchGrid*>(c)->n;
  if (f < 0 || f >= 2 * n * n) return 1;
  const int cell = f / 2, a = (cell / n) * (n + 1) + cell % n;
  const int tri[2][3] = {{a, a + 1, a + n + 2}, {a, a + n + 2, a + n + 1}};
  for (int k = 0; k < 3; ++k) v[k] = tri[f % 2][k], nn[k] = 0;
  return 0;
}

void BM_FringeTreeDistance(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("bench_part.prt");
  const int count = static_cast<int>(state.range(0));  // facets of the part and vertices of the workpiece
  FringeBenchGrid grid{static_cast<int>(std::lround(std::sqrt(count / 2.0)))};
  const tag_t part = FACET_create_model(PART_ask_work_part(), "part_body");
  FACET_topol_add_facets_from_mesh_def(part, 2 * grid.n * grid.n, (grid.n + 1) * (grid.n + 1), 1, fringe_bench_vertex,
                                       fringe_bench_normal, fringe_bench_facet, &grid);
  // The workpiece's vertices: a slab above the part, spread over its extent.
  std::vector<double> vertices(3 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    vertices[3 * std::size_t(i)] = std::fmod(i * 0.618034, 1.0) * grid.n;
    vertices[3 * std::size_t(i) + 1] = std::fmod(i * 0.414214, 1.0) * grid.n;
    vertices[3 * std::size_t(i) + 2] = 5 + std::fmod(i * 0.732051, 1.0);
  }
  double total = 0;
  for (auto _ : state) {
    ZQS::ModlFacet::ObbtBuilder tree(part);
    tree.BuildTree(13, 50);
    double closest[3], direction[3];
    for (int i = 0; i < count; ++i) total += tree.ClosestPoint(&vertices[3 * std::size_t(i)], closest, direction);
    benchmark::DoNotOptimize(total);
  }
  if (!(total > 0)) state.SkipWithError("no distance was measured");
  state.SetComplexityN(count);
}
BENCHMARK(BM_FringeTreeDistance)->Arg(20000)->Arg(200000)->Apply(bench_sizes::full_only<2000000>)->Unit(benchmark::kMillisecond)->Iterations(1);

// A block 0..100 x 0..100 x 0..50 with a pocket 40..60 x 40..60 from z 20
// up: the top face has the pocket's rim as its hole loop.
tag_t fringe_bench_pocketed_block() {
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {100, 100, 50}, "BLOCK");
  std::vector<tag_t> faces = host::testing::add_sample_pocket(box, {40, 40, 20}, {60, 60, 50}, "POCKET");
  faces.insert(faces.end(), box.faces.begin(), box.faces.end());
  return host::testing::make_sample_body(faces, "POCKETED");
}

void BM_FringeKernelDistance(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("bench_part.prt");
  const int count = static_cast<int>(state.range(0));  // vertices of the workpiece
  const tag_t body = fringe_bench_pocketed_block();
  // The workpiece's vertices: spread through and above the block.
  std::vector<double> vertices(3 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    vertices[3 * std::size_t(i)] = std::fmod(i * 0.618034, 1.0) * 100;
    vertices[3 * std::size_t(i) + 1] = std::fmod(i * 0.414214, 1.0) * 100;
    vertices[3 * std::size_t(i) + 2] = std::fmod(i * 0.732051, 1.0) * 60;
  }
  double total = 0;
  int inside_count = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      double distance = 0, closest[3];
      bool inside = false;
      if (KJ_TOPOL_range_vector(body, &vertices[3 * std::size_t(i)], &distance, closest, &inside) == 0)
        total += distance, inside_count += inside ? 1 : 0;
    }
    benchmark::DoNotOptimize(total);
  }
  if (!(total > 0) || inside_count == 0) state.SkipWithError("no distance was measured");
  state.SetComplexityN(count);
}
BENCHMARK(BM_FringeKernelDistance)->Arg(20000)->Arg(200000)->Apply(bench_sizes::full_only<2000000>)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
