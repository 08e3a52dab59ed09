// The Filter editor's criteria list when two feature types are selected: the
// criteria both types' settings share, in the editor's order. Each list is
// sorted once and the two are intersected in one pass (n log n), not
// compared pairwise. 10^4 criteria per type, and 10^5; half of them shared,
// in an order unlike the editor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_filter.hpp"

namespace {

std::vector<UI_MFM_filter_criterion_t> criteria_of(int count, int first, std::uint32_t seed) {
  std::vector<UI_MFM_filter_criterion_t> out;
  for (int i = first; i < first + count; ++i) {
    UI_MFM_filter_criterion_t c;
    c.name = "DEPTH";
    c.value_kind = UI_MFM_VALUE_REAL;
    c.operator_index = UI_MFM_OPERATOR_EQUAL;
    c.real_value = i;
    c.display_text = "DEPTH == " + std::to_string(i);
    out.push_back(std::move(c));
  }
  std::shuffle(out.begin(), out.end(), std::mt19937(seed));
  return out;
}

void BM_MfNavFilterEditorSharedCriteria(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<UI_MFM_filter_criterion_t> holes = criteria_of(count, 0, 1);
  const std::vector<UI_MFM_filter_criterion_t> pockets = criteria_of(count, count / 2, 2);
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::vector<UI_MFM_filter_criterion_t> shared = UI_MFM_filter_common_criteria({&holes, &pockets});
    rows = shared.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = double(rows);
  state.SetComplexityN(count);
}
BENCHMARK(BM_MfNavFilterEditorSharedCriteria)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
