// Manufacturing output of one long path (10^5 to 10^6 events): the CL source
// file and the NC program of the sample postprocessor (a Tcl event per path
// event) are streamed into their files, so time grows linearly with the
// events and the memory the writers hold stays flat (reported beside the
// path's own); and the output dialog's scan of a definition file for a
// cycle over the selected view, linear in its lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "events_output/ui_zad_internal.hpp"
#include "heap_counter.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "output_fixture.hpp"
#include "sample_setup.hpp"
#include "text_files.hpp"
#include "toolpath_bench.hpp"

namespace {

enum class Writer { cl_output, postprocess };

void run_writer(benchmark::State& state, Writer writer) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  host::testing::OutputFixture files(sample);
  const std::int64_t events = state.range(0);
  PARAM* operation = sample.objects().cavity_mill;
  OPR_set_tool_path(operation, toolpath_bench::make_path(events));
  const std::vector<PARAM*> objects{operation};
  const std::string file = (files.dir() / "bench.out").string();
  // What the writer holds beyond the path: measured from here on.
  const bench_heap::PeakGrowth heap;
  for (auto _ : state) {
    if (writer == Writer::cl_output)
      host::cam::write_cl_output(objects, file, SETUP_PART_UNITS_METRIC);
    else
      host::cam::write_postprocess(objects, files.post_tcl(), files.post_def(), file, SETUP_PART_UNITS_METRIC);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["writer_peak_bytes"] = static_cast<double>(heap.bytes());
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.SetComplexityN(events);
}

void BM_ClOutput(benchmark::State& state) { run_writer(state, Writer::cl_output); }
BENCHMARK(BM_ClOutput)->Apply(toolpath_bench::event_sizes)->Iterations(2);

void BM_Postprocess(benchmark::State& state) { run_writer(state, Writer::postprocess); }
BENCHMARK(BM_Postprocess)->Apply(toolpath_bench::event_sizes)->Iterations(1);

// A definition file of n lines: events with their parameters, and the
// cycle-objects block last, over several lines.
void BM_ScanDefinition(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  const std::int64_t lines = state.range(0);
  std::string text;
  for (std::int64_t i = 0; i + 3 < lines; i += 3)
    text += "event E" + std::to_string(i) + " Event\n  param d Depth = 1.5\nend\n";
  text += "[ZAD_cycle_objects 'quoted SELECTED_VIEW'\n  SELECTED_VIEW]\n";
  const std::filesystem::path file = host::temp_directory() / "scan.def";
  host::testing::write_text_file(file, text);
  for (auto _ : state) benchmark::DoNotOptimize(ui_zad_definition_cycles_selected_view(file.string()));
  state.counters["lines"] = static_cast<double>(lines);
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ScanDefinition)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
