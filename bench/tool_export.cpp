// Cost of exporting one tool into a tool library of n records: the
// reference's status and the new reference come from the library's index,
// the databases are rewritten once. Each iteration exports one drill as a
// new record into a library of n tools (the database is put back first).
#include "host/cam/tool_export.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_cutter_export.hpp"

namespace {

namespace fs = std::filesystem;

std::string export_tool_database(int records) {
  std::string text = "#CLASS END_MILL\nFORMAT LIBRF T ST DIA HLDREF TPREF\n";
  text.reserve(static_cast<std::size_t>(records) * 56 + 200);
  for (int i = 0; i < records; ++i)
    text += "DATA | END_MILL_" + std::to_string(100000 + i) + " | 1 | 1 | 10.00000 | HLD001_00007 |  \n";
  return text + "#END_DATA\n#CLASS DRILL\nFORMAT LIBRF T ST DIA HLDREF TPREF\n#END_DATA\n";
}

void BM_ExportToolIntoLibrary(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  const fs::path dir = host::make_private_directory("bench_tool_export");
  host::ScopedEnv metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", dir.string());
  const std::string database = export_tool_database(records);
  ZID_arssion session;
  ZID_arssion_set_current(&session);
  host::testing::open_sample_tool_library(&session);
  auto tool = std::make_unique<ZQS::PARAM>("DRILL", static_cast<std::uint16_t>(CAM_CLASS_CUTTER));
  tool->tool_type = 2;
  tool->set_length(1000, 6.0);
  for (auto _ : state) {
    state.PauseTiming();
    host::write_file_atomically(dir / "tool_database.dat", database);
    tool->set_string(1067, "END_MILL_" + std::to_string(100000 + records / 2));  // exists: Create
    ui.answer("Create");
    state.ResumeTiming();
    int status[3] = {0, 0, 0};
    benchmark::DoNotOptimize(UI_CUTTER_export_cutter(tool.get(), status));
  }
  state.SetComplexityN(records);
  host::cam::close_session_interpreters(&session);
  ZID_arssion_set_current(nullptr);
  fs::remove_all(dir);
}
BENCHMARK(BM_ExportToolIntoLibrary)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
