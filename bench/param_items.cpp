// Cost of a parameter dialog over the tolerance, stock, feed, material and
// orientation items: create, load, build, show (the scripted user answers
// OK) and store of 400 toolkit entries over an operation four groups below
// the group that holds the values, with catalogues of growing size. The
// attribute look-up is indexed, so the time per run stays flat as the
// catalogue grows (o1 against the catalogue's size).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "param_dialog_run.hpp"

namespace {

using ZQS::PARAM;

constexpr int kEntries = 400;
constexpr int kDepth = 4;
constexpr int kFirstAddedIndex = 200000;  // far above the fixed catalogue's indexes

// The items and the toolkit entries each builds.
constexpr std::pair<int, int> kItems[] = {
    {4037, 2}, {4116, 2}, {4080, 1}, {4043, 3}, {4114, 1}, {4163, 1},
    {4039, 1}, {4040, 1}, {4041, 1}, {4042, 1}, {4192, 1},
};

ZQS::AttributeValue zero_real() { return 0.0; }

// Grows the catalogue to `count` added rows (rows stay once added).
void grow_catalogue(int count) {
  static std::vector<std::string> names;
  for (int k = static_cast<int>(ZQS::PARAM_added_att_defs().size()); k < count; ++k) {
    names.push_back("bench_attribute_" + std::to_string(k));
    ZQS::PARAM_add_att_def({kFirstAddedIndex + k, names.back().c_str(), ZQS::PARAM_ATT_LENGTH, true, zero_real});
  }
}

std::vector<CAM_item_id_s> item_list() {
  std::vector<CAM_item_id_s> list;
  for (int entries = 0; entries < kEntries;) {
    for (const auto& [id, built] : kItems) {
      if (entries >= kEntries) break;
      CAM_item_id_s entry{};
      UI_CSTD_set_item_id(&entry, id, "");
      list.push_back(entry);
      entries += built;
    }
  }
  return list;
}

int run_dialog(PARAM* object, std::vector<CAM_item_id_s>& list) {
  return param_dialog::run(object, list.data(), static_cast<int>(list.size()), "Items", "Specify values");
}

void BM_ParamItemsDialog(benchmark::State& state) {
  const int catalogue = static_cast<int>(state.range(0));
  grow_catalogue(catalogue);
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  // The values sit at the top group; the operation reads them four levels up.
  std::vector<std::unique_ptr<PARAM>> groups;
  PARAM* parent = nullptr;
  for (int level = 0; level < kDepth; ++level) {
    groups.push_back(std::make_unique<PARAM>("GROUP_" + std::to_string(level), CAM_CLASS_NCGRP, parent));
    parent = groups.back().get();
  }
  groups.front()->set_pair(109, {0.01, 0.02});
  groups.front()->set_length(264, 0.25);
  groups.front()->set_int(427, 1);
  PARAM operation{"OPERATION", CAM_CLASS_PMOP_CV, parent};
  std::vector<CAM_item_id_s> list = item_list();
  for (auto _ : state) {
    ui.ok();
    benchmark::DoNotOptimize(run_dialog(&operation, list));
  }
  state.SetComplexityN(catalogue);
}

// The attribute look-up alone, for an index of the fixed catalogue and one
// of the added rows.
void BM_FindAttDef(benchmark::State& state) {
  const int catalogue = static_cast<int>(state.range(0));
  grow_catalogue(catalogue);
  const int added = kFirstAddedIndex + catalogue / 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZQS::PARAM_find_att_def(1313));
    benchmark::DoNotOptimize(ZQS::PARAM_find_att_def(added));
  }
  state.SetComplexityN(catalogue);
}

// Ascending sizes: the catalogue only grows.
BENCHMARK(BM_FindAttDef)->Arg(50)->Arg(500)->Arg(5000)->Complexity(benchmark::o1);
BENCHMARK(BM_ParamItemsDialog)->Arg(50)->Arg(500)->Arg(5000)->Complexity(benchmark::o1);

}  // namespace
