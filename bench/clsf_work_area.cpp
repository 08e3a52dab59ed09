// The CLSF work area at CL source sizes: loading and saving a file grow
// linearly with its records (a plain line read of the same file is the
// reference); finding a line, inserting and deleting in the middle cost
// O(log n) each, with no renumbering per insertion; filtering a path list
// grows linearly with its paths.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

constexpr int kUnit = 1;

// A CLSF of `records` records (tool paths of 100 records) in the temporary
// directory, made once per size.
std::string sample_file(std::int64_t records) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("clsf-bench-" + std::to_string(::getpid()) + "-" + std::to_string(records) + ".cls"))
                               .string();
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path);
  out << "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n";
  for (std::int64_t i = 1; i < records; ++i) {
    out << (i + 1) * 10 << '\t';
    if (i % 100 == 1)
      out << "TOOL PATH/P" << i << ",TOOL,T" << i % 7 << '\n';
    else if (i % 100 == 0)
      out << "END-OF-PATH\n";
    else
      out << "GOTO/" << i % 1000 << ".1250," << i % 313 << ".5000,-1.0000\n";
  }
  return path;
}

struct RemoveFiles {
  ~RemoveFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("clsf-bench-" + std::to_string(::getpid()) + "-", 0) == 0) std::filesystem::remove(entry.path());
    }
  }
} remove_files;

class Session {
 public:
  Session() : host_(ui_) { ui_.setRecording(false); }
  void load(const std::string& path) {
    FSPEC spec{};
    FSPEC_set(&spec, path);
    const int kind = ED_KIND_CLSF;
    int status = 0;
    ed2000(&kUnit, &spec, &kind, &status);
    if (status != ED_OK) std::abort();
  }

 private:
  host::ScriptedDriver ui_;
  host::ScopedHost host_;
};

void BM_PlainLineRead(benchmark::State& state) {
  const std::string path = sample_file(state.range(0));
  for (auto _ : state) {
    std::ifstream in(path);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainLineRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_LoadClsf(benchmark::State& state) {
  const std::string path = sample_file(state.range(0));
  Session session;
  state.SetLabel("time vs BM_PlainLineRead");
  for (auto _ : state) {
    // Dropping the work area loaded before is the close's cost, not the load's.
    state.PauseTiming();
    host::work_area_close(kUnit);
    state.ResumeTiming();
    session.load(path);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadClsf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SaveClsf(benchmark::State& state) {
  const std::string path = sample_file(state.range(0));
  Session session;
  session.load(path);
  const std::string out = path + ".saved.cls";
  for (auto _ : state) benchmark::DoNotOptimize(host::write_work_area(kUnit, out));
  std::filesystem::remove(out);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveClsf)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Find a line in the middle, insert a line after it and delete it again.
void BM_FindInsertDeleteMidFile(benchmark::State& state) {
  const std::string path = sample_file(state.range(0));
  Session session;
  session.load(path);
  host::legacy_menu_state()[LEGACY_MODE_BITS_WORD] |= 1 << LEGACY_INSERTION_BIT;
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kUnit, &d, &kind);
  double position[2] = {0.0, 1.0};
  const double middle = static_cast<double>(state.range(0)) * 5.0 + 5.0;
  const std::string text = "GOTO/1.0000,2.0000,3.0000";
  const int length = static_cast<int>(text.size());
  const double any = 0.0;
  for (auto _ : state) {
    ED_handle record;
    double exact = 0.0;
    ed31(&kUnit, &middle, &record, &exact, &status);
    ed09(&kUnit, &d, &record, position, &status);
    ed11(&kUnit, &d, &status);
    ed28(&kUnit, &d, position, text.data(), &length, &any, &status);
    ed12(&kUnit, &d, &status);
    ED_handle made = d.current;
    ed35(&kUnit, &d, &made, &made, &status);
    if (status != ED_OK) std::abort();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindInsertDeleteMidFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oLogN);

// Successive insertions at one place: the work area numbers them without
// renumbering the file.
void BM_InsertManyMidFile(benchmark::State& state) {
  const std::string path = sample_file(1000000);
  Session session;
  host::legacy_menu_state()[LEGACY_MODE_BITS_WORD] |= 1 << LEGACY_INSERTION_BIT;
  const std::string text = "GOTO/1.0000,2.0000,3.0000";
  const int length = static_cast<int>(text.size());
  const double any = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    session.load(path);
    ED_descriptor d{};
    int kind = 0, status = 0;
    ed02(&kUnit, &d, &kind);
    double position[2] = {0.0, 1.0};
    const double middle = 5000005.0;
    ED_handle record;
    double exact = 0.0;
    ed31(&kUnit, &middle, &record, &exact, &status);
    ed09(&kUnit, &d, &record, position, &status);
    ed11(&kUnit, &d, &status);
    state.ResumeTiming();
    for (std::int64_t i = 0; i < state.range(0); ++i) ed28(&kUnit, &d, position, text.data(), &length, &any, &status);
    ed12(&kUnit, &d, &status);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InsertManyMidFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

bool every_third(void*, CLSF_TP_t* path) { return path->name[1] % 3 == 0; }

void BM_ApplyFilter(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  CMEM_pool_s* pool = CMEM_private_create_pool("bench", 1 << 16);
  RING_header_s* list = SLIST_create(pool);
  // The paths side by side in one block of the pool, in list order, as a
  // loaded CL source file's are.
  const auto count = static_cast<std::size_t>(state.range(0));
  CLSF_TP_t* paths = host::pool_new_array<CLSF_TP_t>(pool, count, __FILE__, __LINE__);
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(paths[i].name, sizeof paths[i].name, "P%zu", i);
    SLIST_append(list, paths + i);
  }
  SLIST_filter_using(list, nullptr, every_third);
  for (auto _ : state) benchmark::DoNotOptimize(SLIST_apply_filter(list));
  SLIST_free(list);
  CMEM_private_delete_pool(pool);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyFilter)->Arg(500)->Arg(5000)->Arg(50000)->Complexity(benchmark::oN);

}  // namespace
