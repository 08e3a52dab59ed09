// CL output at a real user's size (10^5 and 10^6 records): the copy of the
// active CLSF that the converter reads, the conversion by the converter the
// build makes, and the listing of a generated file; the copy beside a plain
// line write of the same lines, the listing beside the plain line read of
// the work-file benchmarks (BM_PlainLineRead, clsf_work_area.cpp). Each
// grows linearly with the records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_clsf_postproc.hpp"

namespace {

namespace fs = std::filesystem;

// A directory of its own for each benchmark, removed after it.
struct ClsfOutputBenchDirectory {
  ClsfOutputBenchDirectory() : path(host::make_private_directory("clsf-output-bench-")) {}
  ~ClsfOutputBenchDirectory() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// A CLSF of n records: tool paths of a start, 98 motions and an end.
std::string clsf_output_line(int i) {
  const int in_path = i % 100;
  const std::string text = in_path == 0    ? "TOOL PATH/P" + std::to_string(i / 100) + ",TOOL,T1"
                           : in_path == 99 ? std::string("END-OF-PATH")
                                           : "GOTO/" + std::to_string(i) + ".5000,1.2500,-3.0000";
  return std::to_string(10 * (i + 1)) + "\t" + text + "\n";
}
void clsf_output_write(const fs::path& path, int records) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < records; ++i) out << clsf_output_line(i);
}
void clsf_output_load(const fs::path& path) {
  FSPEC spec{};
  FSPEC_set(&spec, path.string());
  const int unit = 1, kind = ED_KIND_CLSF;
  int status = 0;
  ed2000(&unit, &spec, &kind, &status);
}

void BM_ClsfCopyForConverter(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  ClsfOutputBenchDirectory dir;
  clsf_output_write(dir.path / "big.cls", static_cast<int>(state.range(0)));
  clsf_output_load(dir.path / "big.cls");
  FSPEC copy{};
  FSPEC_set(&copy, (dir.path / "copy.cls").string());
  const int unit = 1, type = 49, mode = 17;
  for (auto _ : state) {
    int status = 0;
    ed2010(&unit, &copy, &type, &mode, &status);
    benchmark::DoNotOptimize(status);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClsfCopyForConverter)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ClsfOutputPlainLineWrite(benchmark::State& state) {
  ClsfOutputBenchDirectory dir;
  const int records = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::ofstream out(dir.path / "plain.txt", std::ios::binary);
    for (int i = 0; i < records; ++i) out << clsf_output_line(i);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClsfOutputPlainLineWrite)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ClsfConversion(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  ClsfOutputBenchDirectory dir;
  host::env_set_overlay("ZQII_UTIL", CAMHOST_PROGRAM_DIR);
  host::env_set_overlay("ZQII_TMP_DIR", dir.path.string());
  host::env_unset_overlay("ZQII_CAM_AUXILIARY_DIR");
  clsf_output_write(dir.path / "big.cls", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FSPEC output{}, input{};
    FSPEC_set(&output, (dir.path / "big.clf").string());
    FSPEC_set(&input, (dir.path / "big.cls").string());
    int output_type = 0, feed = 0;
    runclfgen(&output, &input, &output_type, &feed, 0);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClsfConversion)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ClsfIsoListing(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  ClsfOutputBenchDirectory dir;
  clsf_output_write(dir.path / "big.iso", static_cast<int>(state.range(0)));
  int iso = 2, output = 0, feed = 0;
  m154(&iso, &output, &feed);
  FSPEC_set(&postproc_state()->input, (dir.path / "big.cls").string());
  // A first listing outside the timing: the window keeps the memory of its
  // text when cleared, so what is timed is the listing itself, not the
  // first touch of fresh memory (page faults, which on some virtual
  // machines cost more than reading the file).
  ui.ok();
  postproc_list_file();
  for (auto _ : state) {
    host::clear_listing();
    ui.ok();
    postproc_list_file();
    benchmark::DoNotOptimize(host::listing_line_count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClsfIsoListing)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
