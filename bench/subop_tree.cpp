// The sub-operation tree of the motion editors at a long tool path's size:
// a folder of many moves is expanded and collapsed again (each row costs
// the same, so the time grows linearly with the moves), and a path display
// takes a long span of events into a thousand shown ranges (each event
// finds its range by t-value in O(log r), not by a walk of the ranges).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "path_events.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace {

namespace camui = ZQS::CamUI;

void BM_SubopFolderExpandedAndCollapsed(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  auto* container = ZQS::CamBuilder::SubopRootContainerFactory::Create(sample.objects().cavity_mill);
  ZQS::Cam::SubopGroup* folder = ZQS::Cam::SubopFactory::CreateGroup("Moves");
  for (int64_t i = 0; i < state.range(0); ++i)
    folder->AppendSubop(ZQS::Cam::SubopFactory::CreateMove("Move " + std::to_string(i), 100.0));
  container->AppendSubop(folder);
  camui::GMCSubopTreeRoot* root = camui::GMCSubopTreeRootFactory::Create(container, nullptr);
  camui::SubopTreeApp* app = camui::SubopTreeAppFactory::Create(root, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ZQTL_tree_manager_s* manager = ZQTL_create_tree_manager(app);
  TL_tree_list* list = ZQTL_create_tree_list(manager);
  app->CreateTree(list);
  camui::SubopTreeItem* root_node = camui::SubopTreeItemFactory::Create(root);
  TL_item_s* top = TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, "", root_node);
  for (auto _ : state) {
    TL_item_s* row = TL_insert_item(list, top, TL_ITEM_LAST, "",
                                    camui::SubopTreeItemFactory::Create(camui::SubopContainerFactory::Create(folder)));
    TL_expand_item(list, row, TL_EXPAND);
    app->OnMenuCommand(list, nullptr, camui::SubopTreeApp::kCollapseAllId, nullptr);
    benchmark::DoNotOptimize(TL_ask_item_count(list));
    TL_delete_item(list, row);
  }
  OM_delete_object(app);
  OM_delete_object(root_node);
  OM_delete_object(root);
  OM_delete_object(container);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SubopFolderExpandedAndCollapsed)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

constexpr int kSubopBenchShownRanges = 1000;

void BM_PathDisplaySpanIntoRanges(benchmark::State& state) {
  host::ScriptedDriver ui;
  host::ScopedHost scope(ui);
  host::testing::SampleSession sample;
  PARAM* operation = sample.objects().cavity_mill;
  const int64_t span = state.range(0);
  CAM_tool_path source;
  for (int64_t i = 0; i < span; ++i)
    source.append(host::testing::motion_event(PATH_MOTION_CUT, double(i % 1000), double(i / 1000), 0));
  ZQS::PATH_entity* path = OPR_expand_given_path(operation, &source);
  auto* owner = ZQS::CamBuilder::SubopRootContainerFactory::Create(operation);
  camui::PathDisplay* display = camui::PathDisplayFactory::Create(owner, path, 1, false, false, nullptr, false);
  std::vector<PATH_event_s*> events;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
    events.push_back(e);
  const std::size_t gap = events.size() / kSubopBenchShownRanges;
  for (auto _ : state) {
    state.PauseTiming();
    display->EmptyDisplay();
    // A thousand single events, each two or more away from the next: a
    // thousand ranges.
    for (std::size_t k = 0; k < kSubopBenchShownRanges; ++k) display->InsertSingleEvent(events[k * gap + gap / 2]);
    state.ResumeTiming();
    display->InsertEvents(events.front(), events.back());
    benchmark::DoNotOptimize(display->RangeCount());
  }
  OM_delete_object(display);
  OM_delete_object(owner);
  OPR_delete_path_and_link(path);
  state.SetComplexityN(span);
}
BENCHMARK(BM_PathDisplaySpanIntoRanges)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
