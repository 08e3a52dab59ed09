// The "Pocket Id" and "Carrier Id" cells of a tool search's result: 2,000
// result rows over a machine of 500 pockets (10 carriers, one tool in each
// pocket, 100 generic tools, 50 postprocessor preloads), and ten times both.
// The machine is walked once per table and the tools indexed by reference,
// so the cost grows with rows plus pockets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace {

void BM_LocationTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int pockets = rows / 4;
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost scope(ui);
  SETUP setup;
  PARAM* root = setup.machine_root();
  const int carriers = 10;
  const int distinct = rows / 2;  // half the rows ask references the machine holds
  for (int c = 0; c < carriers; ++c) {
    PARAM* carrier = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_" + std::to_string(c), root);
    carrier->set_string(PARAM_ATT_CARRIER, "C" + std::to_string(c));
    for (int p = c; p < pockets; p += carriers) {
      PARAM* pocket = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_" + std::to_string(p), carrier);
      pocket->set_string(PARAM_ATT_POCKET_ID, std::to_string(p));
      PARAM* tool = setup.create_group(CAM_CLASS_CUTTER, "T_" + std::to_string(p), pocket);
      tool->library_object = true;
      tool->library_reference = "REF_" + std::to_string(p % distinct);
    }
  }
  for (int g = 0; g < pockets / 5; ++g) {
    PARAM* tool = setup.create_group(CAM_CLASS_CUTTER, "G_" + std::to_string(g), root);
    tool->library_object = true;
    tool->library_reference = "REF_" + std::to_string((g * 7) % distinct);
  }
  std::vector<ZAD_POST_pocket_preload_s> preloads;
  for (int k = 0; k < pockets / 10; ++k)
    preloads.push_back({"REF_" + std::to_string(k), "P" + std::to_string(k % 3), std::to_string(1000 + k)});
  host::cam::set_machine_preloads(root, preloads);
  std::vector<std::string> librefs;
  for (int r = 0; r < rows; ++r) librefs.push_back("REF_" + std::to_string(r));
  for (auto _ : state) {
    UI_LIB_pool_s pool("NCMCT_tool_search");
    benchmark::DoNotOptimize(ncmct_fill_location_table(root, librefs, &pool));
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_LocationTable)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
