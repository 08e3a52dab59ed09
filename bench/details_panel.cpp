// The details panel of an object with many inheritable attributes, filled
// again as the navigator's selection moves between two such objects: each
// population clears the rows and makes one row per attribute, each row's
// entry read and its three cells set in O(1), so the cost grows linearly
// with the number of attributes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont_details.hpp"

namespace {

constexpr int kFirstIndex = 70000;  // above every index of the fixed catalogue
constexpr int kSelectionChanges = 100;

// Inheritable attributes kFirstIndex.. of alternating types, added once.
std::vector<int> attributes(int count) {
  std::vector<int> indexes;
  for (int i = 0; i < count; ++i) {
    const int index = kFirstIndex + i;
    if (!ZQS::PARAM_find_att_def(index)) {
      const bool whole = i % 2 == 0;
      ZQS::PARAM_add_att_def({index, ("bench_attribute_" + std::to_string(i)).c_str(),
                              whole ? ZQS::PARAM_ATT_INT : ZQS::PARAM_ATT_LENGTH, true,
                              whole ? +[] { return ZQS::AttributeValue(1); }
                                    : +[] { return ZQS::AttributeValue(0.5); }});
    }
    indexes.push_back(index);
  }
  return indexes;
}

void BM_DetailsPanelFollowsTheSelection(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  host->setCheckingLevel(1);
  const int count = static_cast<int>(state.range(0));
  const std::vector<int> indexes = attributes(count);
  ZQS::PARAM group("MILL_GEOM", CAM_CLASS_NCGRP);
  ZQS::PARAM first("CAVITY_MILL", CAM_CLASS_MILL_OPER, &group);
  ZQS::PARAM second("FLOOR_FINISH", CAM_CLASS_MILL_OPER, &group);
  for (ZQS::PARAM* object : {&first, &second}) object->components = {{indexes}};
  // Half the values set on the first object, half inherited from the group.
  for (int i = 0; i < count; i += 2) {
    first.set_int(indexes[static_cast<std::size_t>(i)], i);
    group.set_int(indexes[static_cast<std::size_t>(i)], 7);
  }

  ZQS::UI_ONT_inheritance_panel* panel = ZQS::UI_ONT_inheritance_panelFactory::Create(nullptr, 0);
  panel->SetTreeManager(ZQTL_create_tree_manager(panel));
  TL_tree_list* list = ZQTL_create_tree_list(panel->GetTreeManager());
  ZQTL_show_tree_list(panel->GetTreeManager(), list);
  TL_create_panel_dialog(list, "Operation Navigator - Details", nullptr, panel);
  panel->SetOkIndex(TL_PANEL_OK_ITEM);
  panel->Initialize();

  for (auto _ : state)
    for (int change = 0; change < kSelectionChanges; ++change) panel->PopulateTree(change % 2 ? &second : &first);
  state.counters["rows"] = TL_ask_item_count(list);
  state.SetComplexityN(count);
  TL_delete_panel_dialog(list);
  OM_delete_object(panel);
}

BENCHMARK(BM_DetailsPanelFollowsTheSelection)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->ArgName("attributes")
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
