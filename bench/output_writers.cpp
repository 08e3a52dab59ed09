// Manufacturing output of one long path (10^5 to 10^6 events): the CL source
// file and the NC program of the sample postprocessor (a Tcl event per path
// event) are streamed into their files, so time grows linearly with the
// events and the memory the writers hold stays flat (reported beside the
// path's own); each beside a plain line write of the same lines (its
// throughput is the reference); and the output dialog's scan of a
// definition file for a cycle over the selected view, linear in its lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// A path of `events` motions with a feed in force first (the NC program
// refuses a feed move without one): toolpath_bench::make_path's motions.
std::unique_ptr<CAM_tool_path> writer_path(std::int64_t events) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  feed.number = 1;
  feed.value = 250;
  path->append(feed);
  const std::unique_ptr<CAM_tool_path> motions = toolpath_bench::make_path(events);
  for (const PATH_event_s* motion = motions->first(); motion; motion = CAM_tool_path::next(motion))
    path->append(*motion);
  return path;
}

// A path of `events` events in the sample's CAVITY_MILL, written by one writer.
struct WriterRun {
  WriterRun(std::int64_t events, Writer which) : files(sample), writer(which) {
    operation = sample.objects().cavity_mill;
    OPR_set_tool_path(operation, writer_path(events));
    file = (files.dir() / "bench.out").string();
  }
  void write() {
    const std::vector<PARAM*> objects{operation};
    if (writer == Writer::cl_output)
      host::cam::write_cl_output(objects, file, SETUP_PART_UNITS_METRIC);
    else
      host::cam::write_postprocess(objects, files.post_tcl(), files.post_def(), file, SETUP_PART_UNITS_METRIC);
  }
  std::size_t file_bytes() const { return static_cast<std::size_t>(std::filesystem::file_size(file)); }
  host::testing::SampleSession sample;
  host::testing::OutputFixture files;
  Writer writer;
  PARAM* operation = nullptr;
  std::string file;
};

void run_writer(benchmark::State& state, Writer writer, const char* reference) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const std::int64_t events = state.range(0);
  WriterRun run(events, writer);
  // What the writer holds beyond the path: measured from here on.
  const bench_heap::PeakGrowth heap;
  for (auto _ : state) run.write();
  state.SetLabel(std::string("throughput vs ") + reference);
  state.SetBytesProcessed(static_cast<std::int64_t>(run.file_bytes()) * state.iterations());
  state.counters["events"] = static_cast<double>(events);
  state.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["writer_peak_bytes"] = static_cast<double>(heap.bytes());
  state.counters["file_bytes"] = static_cast<double>(run.file_bytes());
  state.SetComplexityN(events);
}

// The reference of a writer: the lines of the file it writes, written by a
// plain line write (std::ofstream, a line at a time) into a file beside it.
void run_plain_write(benchmark::State& state, Writer writer) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  WriterRun run(state.range(0), writer);
  run.write();
  std::vector<std::string> lines;
  {
    std::ifstream in(run.file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  }
  const std::filesystem::path plain = run.files.dir() / "plain.out";
  for (auto _ : state) {
    std::ofstream out(plain, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(plain)) * state.iterations());
  state.SetComplexityN(state.range(0));
}

void BM_ClOutput(benchmark::State& state) { run_writer(state, Writer::cl_output, "BM_ClOutputPlainWrite"); }
BENCHMARK(BM_ClOutput)->Apply(toolpath_bench::event_sizes)->Iterations(2);
void BM_ClOutputPlainWrite(benchmark::State& state) { run_plain_write(state, Writer::cl_output); }
BENCHMARK(BM_ClOutputPlainWrite)->Apply(toolpath_bench::event_sizes)->Iterations(2);

void BM_Postprocess(benchmark::State& state) { run_writer(state, Writer::postprocess, "BM_PostprocessPlainWrite"); }
BENCHMARK(BM_Postprocess)->Apply(toolpath_bench::event_sizes)->Iterations(1);
void BM_PostprocessPlainWrite(benchmark::State& state) { run_plain_write(state, Writer::postprocess); }
BENCHMARK(BM_PostprocessPlainWrite)->Apply(toolpath_bench::event_sizes)->Iterations(2);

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
