// Group editing at a real user's size: a machine of up to 5,000 tools, a
// tool library of up to 5,000 records. One Reselect lists the tools that may
// hold the operation, sorts their names once (n log n) and finds the chosen
// tool in one walk of the machine tree; one library retrieval lists the
// records found, and finds the chosen entry's tool by its library reference
// in one walk of the tool tree (linear in the tools).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "operation/ui_oper_group_edit.hpp"
#include "sample_setup.hpp"

namespace {

std::string numbered(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%05d", prefix, i);
  return text;
}

// The sample session with `n` more tools under the machine root, made in
// descending name order so that the list has to be sorted, and an
// operation dialog object on CAVITY_MILL.
struct Session {
  explicit Session(host::ScriptedDriver& ui, int n) : host(ui) {
    SETUP& setup = sample.setup();
    for (int i = n - 1; i >= 0; --i)
      tools.push_back(setup.create_group(CAM_CLASS_CUTTER, numbered("T", i), setup.machine_root()));
    pool = CMEM_private_create_pool("group edit bench", 1024);
    dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, UI_OPER_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param.param = dialog->operation = sample.objects().cavity_mill;
    data.offer_tool = 1;
    data.view = UI_OPER_GROUP_VIEW_TOOL;
  }
  ~Session() {
    UI_OPER__free_group_edit(&data);
    CMEM_private_delete_pool(pool);
  }
  host::ScopedHost host;
  host::testing::SampleSession sample;
  std::vector<PARAM*> tools;
  CMEM_pool_s* pool = nullptr;
  UI_OPER_s* dialog = nullptr;
  UI_OPER_ci_group_edit_data_s data{};
};

void BM_GroupEditReselect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  Session s(ui, n);
  int round = 0;
  for (auto _ : state) {
    // The first and the last name of the sorted list in turn.
    const std::string wanted = numbered("T", (round++ % 2) ? 0 : 200);
    ui.set("Tool", wanted).ok();
    benchmark::DoNotOptimize(UI_OPER_group_edit_reselect_dialog(s.dialog, &s.data));
  }
  state.SetComplexityN(n);
}

void BM_GroupEditLibraryTool(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  host::ScriptedDriver ui;
  ui.setRecording(false);
  Session s(ui, n);
  // Every record is in the machine already: the retrieval finds its tool.
  auto& records = host::cam::tool_library_records();
  for (int i = 0; i < n; ++i) {
    TLIB_record_s record;
    record.libref = numbered("LIB", i);
    record.class_name = "MILLING";
    record.name = numbered("T", i);
    records.push_back(record);
    PARAM* tool = s.tools[static_cast<std::size_t>(n - 1 - i)];
    tool->library_object = true;
    tool->library_reference = record.libref;
  }
  host::cam::set_offers_tool_library_search(s.sample.objects().cavity_mill, true);
  const std::string last = std::to_string(n - 1);
  for (auto _ : state) {
    ui.set("Records", last).ok();
    benchmark::DoNotOptimize(UI_OPER_library_tool(s.sample.objects().cavity_mill, &s.data));
  }
  state.SetComplexityN(n);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1250, 2500, 5000}) b->Arg(n);
  b->ArgName("tools")->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GroupEditReselect)->Apply(sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_GroupEditLibraryTool)->Apply(sizes)->Complexity(benchmark::oN);

}  // namespace
