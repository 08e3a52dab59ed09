// Export of the selected machining features as XML at a real part's size
// (10^3 features) and at 10^4: each feature with a placement, four
// parameters of the four kinds; ten feature groups of ten features each
// (the host's lookup of a feature's groups walks the setup's objects, which
// stay the same at both sizes). Every attribute is read once per feature,
// so the time grows linearly with the features.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/features.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"

namespace {

void BM_MfNavExportFeatures(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  host::testing::SampleSession sample;
  const int count = static_cast<int>(state.range(0));
  std::vector<unsigned int> tags;
  std::vector<host::cam::FeatureGeometryFacts> facts(10);
  for (int i = 0; i < count; ++i) {
    ZQS::NCFEAT* f = MFM_ask_feature(MFM_create_feature("POCKET", "P" + std::to_string(i)));
    f->SetDirections({{0, 0, 1}});
    f->SetOrigins({{double(i), 2.5, -1}});
    using ZQS::Cam::AttributeValue;
    f->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal)->SetValue(AttributeValue::Real(i % 50 + 0.25));
    f->AddAttribute("COUNT", ZQS::Cam::kAttributeInteger)->SetValue(AttributeValue::Integer(i));
    f->AddAttribute("FLOOR", ZQS::Cam::kAttributeText)->SetValue(AttributeValue::Text("FLAT"));
    f->AddAttribute("OPEN", ZQS::Cam::kAttributeLogical)->SetValue(AttributeValue::Logical(i % 2 == 0));
    tags.push_back(f->GetTag());
    if (i < 100) facts[static_cast<std::size_t>(i / 10)].features.push_back(f->GetTag());
  }
  for (std::size_t g = 0; g < facts.size(); ++g) {
    PARAM* group = sample.setup().create_group(CAM_CLASS_FBM_GEOM, "GROUP_" + std::to_string(g),
                                               sample.objects().workpiece);
    host::cam::set_feature_geometry_facts(group->GetTag(), facts[g]);
  }
  MFM_select_features(tags);
  const std::filesystem::path dir = host::make_private_directory("bench-export-");
  for (auto _ : state) ZQS::CamUI::MfNav_write_feature_export((dir / "features.xml").string(), false);
  std::filesystem::remove_all(dir);
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_MfNavExportFeatures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
