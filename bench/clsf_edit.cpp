// The CLSF text editor's commands on a CLSF of 10^4 and 10^5 lines: MOVE of
// 100 lines and typed insertion of 100 lines cost O(log n) a line; FIND
// TEXT over the whole file, READ TEXT and WRITE TEXT of the whole file grow
// linearly (10x the lines may cost at most 12x the time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "legacy/ui_clsf_edit.hpp"
#include "legacy/ui_clsf_insert.hpp"

namespace {

constexpr int kEditBenchUnit = 1;

std::string edit_bench_path(const std::string& what, std::int64_t lines) {
  return (std::filesystem::temp_directory_path() /
          ("clsf-edit-bench-" + std::to_string(::getpid()) + "-" + what + "-" + std::to_string(lines)))
      .string();
}

// A text of `lines` motion lines, one a line (no numbers), made once per size.
std::string edit_bench_text(std::int64_t lines) {
  const std::string path = edit_bench_path("text", lines) + ".txt";
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path);
  for (std::int64_t i = 0; i < lines; ++i) out << "GOTO/" << i % 1000 << ".1250," << i % 313 << ".5000,-1.0000\n";
  return path;
}

struct EditBenchCleanup {
  ~EditBenchCleanup() {
    std::error_code ec;
    const std::string prefix = "clsf-edit-bench-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
  }
} edit_bench_cleanup;

// A host context with a work file of `lines` lines numbered by `step`.
class EditBenchSession {
 public:
  explicit EditBenchSession(std::int64_t lines, double step = 10.0) : host_(ui) {
    ui.setRecording(false);
    char field[ED_NAME_CHARS];
    std::memset(field, ' ', sizeof field);
    const int kind = ED_KIND_CLSF;
    int status = 0;
    ed01(&kEditBenchUnit, field, &kind, &status);
    int opened = 0;
    ed02(&kEditBenchUnit, &descriptor, &opened);
    ed11(&kEditBenchUnit, &descriptor, &status);
    double number = step;
    for (std::int64_t i = 0; i < lines; ++i, number += step) {
      const std::string text = "GOTO/" + std::to_string(i % 1000) + ".1250,1.0000,-1.0000";
      const int length = static_cast<int>(text.size());
      ed28(&kEditBenchUnit, &descriptor, position, text.data(), &length, &number, &status);
    }
    ed12(&kEditBenchUnit, &descriptor, &status);
    ed03(&kEditBenchUnit, &descriptor, &status);
  }
  ED_handle at(double number) const {
    ED_handle record{};
    double exact = 0.0;
    int status = 0;
    ed31(&kEditBenchUnit, &number, &record, &exact, &status);
    return record;
  }

  host::ScriptedDriver ui;
  ED_descriptor descriptor{};
  double position[2] = {0.0, 10.0};

 private:
  host::ScopedHost host_;
};

// MOVE of 100 lines from the middle to the start of the file, and back.
void clsf_edit_bench_move(EditBenchSession& session, double start, double end, double to) {
  ED_handle found[3] = {session.at(start), session.at(end), session.at(to)};
  double values[3] = {start, end, to}, current = 0.0, saved = 0.0;
  const int command = CLSF_EDIT_MOVE;
  clsf_edit_move_copy(&session.descriptor, session.position, &command, found, values, &current, &saved);
}

void BM_ClsfEditMove100(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const double step = 1000.0;
  EditBenchSession session(lines, step);
  const double before = static_cast<double>(lines / 2) * step;
  // The block moved is the 100 lines after `before`, numbered before + 1 ...
  clsf_edit_bench_move(session, before + step, before + 100 * step, before);
  for (auto _ : state) {
    clsf_edit_bench_move(session, before + 1, before + 100, step);
    clsf_edit_bench_move(session, step + 1, step + 100, before);
  }
  if (host::work_area_size(kEditBenchUnit) != static_cast<std::size_t>(lines)) state.SkipWithError("lines lost");
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ClsfEditMove100)->Arg(10000)->Arg(100000)->Complexity(benchmark::oLogN);

// FIND TEXT of a text that no line holds, over the whole file.
void BM_ClsfEditFindText(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  EditBenchSession session(lines);
  C_MSG_PTR search{};
  std::memcpy(search.text, "NOWHERE", 7);
  search.length = 7;
  const int kind = ED_KIND_CLSF;
  int scratch = 0;
  for (auto _ : state) {
    ED_handle first = session.at(10.0);
    const double end = static_cast<double>(lines) * 10.0;
    int found_state = 0, answer = 0;
    double found_line = 0.0;
    session.ui.ok();  // the "TEXT NOT FOUND" message
    benchmark::DoNotOptimize(clsf_edit_find_line(&kEditBenchUnit, &session.descriptor, session.position, &first,
                                                 &end, &search, &kind, &scratch, &found_state, &answer, &found_line));
  }
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ClsfEditFindText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// READ TEXT of a file of as many lines as the work file, appended at its end.
void BM_ClsfEditReadText(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const std::string path = edit_bench_text(lines);
  for (auto _ : state) {
    state.PauseTiming();
    {
      EditBenchSession session(lines);
      ed07(&kEditBenchUnit, &session.descriptor, session.position);
      session.ui.text(path);
      int status = 0;
      ed11(&kEditBenchUnit, &session.descriptor, &status);
      state.ResumeTiming();
      int read = 0;
      clsf_edit_read_file(&kEditBenchUnit, &session.descriptor, session.position, &read);
      state.PauseTiming();
      if (read != 0) state.SkipWithError("the file was not read");
      ed12(&kEditBenchUnit, &session.descriptor, &status);
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ClsfEditReadText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// WRITE TEXT of the whole work file (through a temporary file and a rename).
void BM_ClsfEditWriteText(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  EditBenchSession session(lines);
  const std::string path = edit_bench_path("written", lines);
  const int kind = ED_KIND_TEXT;
  const double end = static_cast<double>(lines) * 10.0;
  for (auto _ : state) {
    ed06(&kEditBenchUnit, &session.descriptor, session.position);
    session.ui.text(path);
    clsf_edit_write_text(&kEditBenchUnit, &session.descriptor, session.position, &end, &kind);
  }
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ClsfEditWriteText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 100 typed commands inserted after a line in the middle of the file.
void BM_ClsfEditKeyIn100(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  EditBenchSession session(lines);
  int bit = LEGACY_INSERTION_BIT, width = 1, on = 1;
  mbtin(&bit, &width, &on);
  // Lines numbered by 1/16 after a line in the middle: 100 of them fit the
  // gap of 10, and every number is exact.
  const double base = static_cast<double>(lines / 2) * 10.0, increment = 0.0625;
  for (auto _ : state) {
    state.PauseTiming();
    const ED_handle after = session.at(base);
    int status = 0;
    ed09(&kEditBenchUnit, &session.descriptor, &after, session.position, &status);
    session.position[1] = increment;
    for (int i = 0; i < 100; ++i) session.ui.text("RAPID");
    session.ui.ok();
    state.ResumeTiming();
    clsf_edit_key_in(&kEditBenchUnit, &session.descriptor, session.position);
    state.PauseTiming();
    // The lines go again, so that every round inserts into the same file.
    const ED_handle first = session.at(base + increment), last = session.at(base + 100 * increment);
    ed35(&kEditBenchUnit, &session.descriptor, &first, &last, &status);
    if (host::work_area_size(kEditBenchUnit) != static_cast<std::size_t>(lines)) state.SkipWithError("lines left");
    state.ResumeTiming();
  }
  state.SetComplexityN(lines);
}
BENCHMARK(BM_ClsfEditKeyIn100)->Arg(10000)->Arg(100000)->Complexity(benchmark::oLogN);

}  // namespace
