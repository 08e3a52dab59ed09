// The point list of point-to-point operations: bulk hole adds, each after
// the same-hole test, and the shortest-path order of many holes against a
// nearest-neighbour pass and a full 2-opt tour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

// Fixed pseudo-random points feed two separate paths. One loads them into the host's own hole
// list, which stays in the host between calls, so each load begins by clearing it. The other works
// on index vectors here and never touches that list. The last benchmark joins the two, dividing
// the length the host reports by the length of the local tour over the same points.
struct Point {
  double x, y;
};

// The fixed seed makes equal counts give equal points. The shift leaves 24 bits, so coordinates
// lie in [0, 1000), and the braces evaluate x before y.
std::vector<Point> scattered(int count) {
  std::vector<Point> points;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24) * 1000.0;
  };
  for (int i = 0; i < count; ++i) points.push_back({next(), next()});
  return points;
}

double gap(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void fill(const std::vector<Point>& points) {
  host::cam::ptp_clear();
  const int set = 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    int data[PTP_HOLE_INTS];
    double reals[PTP_HOLE_REALS];
    ptpiniholedata(&set, data, reals);
    reals[0] = points[i].x;
    reals[1] = points[i].y;
    reals[5] = 1.0;
    // Tags start at 1, so no hole carries the 0 that BM_ShortestPathOrder passes as free.
    const tag_t tag = static_cast<tag_t>(i + 1);
    if (!ptpsameholeselected(&tag, reals)) ptpappendnode(&tag, data, reals);
  }
}

double list_length() {
  ptpsum();
  double length = 0;
  ptprsu(&length, nullptr);
  return length;
}

// The nearest-neighbour pass over all points from the first.
std::vector<int> nearest_neighbour(const std::vector<Point>& p) {
  const int n = static_cast<int>(p.size());
  std::vector<int> path{0}, left;
  for (int i = 1; i < n; ++i) left.push_back(i);
  while (!left.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < left.size(); ++i)
      if (gap(p[path.back()], p[left[i]]) < gap(p[path.back()], p[left[best]])) best = i;
    path.push_back(left[best]);
    // Overwriting the taken entry with the last one removes it without shifting; the order of what
    // is left matters only for ties.
    left[best] = left.back();
    left.pop_back();
  }
  return path;
}

// A full 2-opt of an open path over all pairs, until no move gains.
double two_opt_length(const std::vector<Point>& p) {
  std::vector<int> t = nearest_neighbour(p);
  const int n = static_cast<int>(t.size());
  // Takes positions in the tour, not point indices, and reads t by reference, so it follows each
  // reversal.
  auto d = [&](int i, int j) { return gap(p[t[i]], p[t[j]]); };
  for (bool improved = true; improved;) {
    improved = false;
    for (int i = 0; i + 2 < n; ++i)
      for (int j = i + 2; j < n; ++j) {
        // The path is open: with j at the last position no edge follows, and both tails are 0.
        const double tail_old = j + 1 < n ? d(j, j + 1) : 0.0, tail_new = j + 1 < n ? d(i + 1, j + 1) : 0.0;
        // The margin keeps rounding noise from counting as a gain, which could keep the loop
        // running forever.
        if (d(i, j) + tail_new < d(i, i + 1) + tail_old - 1e-9) {
          // With i = 0 and j = 2, the order 0 1 2 3 becomes 0 2 1 3: edges 0-1 and 2-3 give way to
          // 0-2 and 1-3.
          std::reverse(t.begin() + i + 1, t.begin() + j + 1);
          improved = true;
        }
      }
  }
  double length = 0;
  for (int i = 1; i < n; ++i) length += d(i - 1, i);
  return length;
}

void BM_BulkHoleAdds(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const std::vector<Point> points = scattered(static_cast<int>(state.range(0)));
  for (auto _ : state) fill(points);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BulkHoleAdds)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_NearestNeighbourPass(benchmark::State& state) {
  const std::vector<Point> points = scattered(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nearest_neighbour(points));
}
BENCHMARK(BM_NearestNeighbourPass)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ShortestPathOrder(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const std::vector<Point> points = scattered(static_cast<int>(state.range(0)));
  const int criterion = 1, level = static_cast<int>(state.range(1));
  const tag_t free = 0;
  const double zero[3] = {};
  double length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fill(points);
    int status = 0;
    ptpind(&status);
    state.ResumeTiming();
    ptpshp(&criterion, &level, &free, &free, zero, zero, &status);
    state.PauseTiming();
    length = list_length();
    state.ResumeTiming();
  }
  // Computed once per process, after the timed loop, and shared by both levels. This holds only
  // while every registration uses the same number of points.
  static const double reference = two_opt_length(points);
  state.counters["length"] = length;
  state.counters["two_opt_length"] = reference;
  state.counters["ratio_to_two_opt"] = length / reference;
}
BENCHMARK(BM_ShortestPathOrder)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
