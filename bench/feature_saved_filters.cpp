// A saved feature filter run over every feature of a large part, as the
// navigator does when it refreshes: 10^4 and 10^5 features on a part of 10^4
// faces, the filter's five common settings all on (operation status,
// overridden attributes, direction, geometry by a picked face, number of
// axes) and two attribute criteria on the features' type. Each feature costs
// the same whatever the part's size (the picked face's neighbours come from
// the kernel's edge index, not a scan of the faces), so the time grows
// linearly with the features.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/cam/features.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"

namespace {

constexpr int kPartFaces = 10000;

// A strip of faces: face i is bounded by edges i and i + 1, so each face
// touches the one before and the one after.
std::vector<tag_t> strip_of_faces(int count) {
  std::vector<tag_t> edges, faces;
  for (int i = 0; i <= count; ++i)
    edges.push_back(host::geom::create_edge(host::geom::Curve::line({double(i), 0, 0}, {double(i), 1, 0}),
                                            PX_CURVE_LINE));
  for (int i = 0; i < count; ++i) {
    faces.push_back(host::geom::create_face(host::geom::Surface::plane({double(i), 0, 0}, {}, 0, 1, 0, 1)));
    host::geom::set_face_loops(faces.back(), {{edges[std::size_t(i)], edges[std::size_t(i) + 1]}});
  }
  return faces;
}

UI_MFM_filter_criterion_t saved_word(const char* name, int op, const char* word) {
  UI_MFM_filter_criterion_t c;
  c.name = name;
  c.operator_index = op;
  c.string_value = word;
  return c;
}

void BM_MfNavSavedFilterRefresh(benchmark::State& state) {
  host::ScriptedDriver ui;
  ui.setRecording(false);
  host::ScopedHost host(ui);
  host::testing::SampleSession sample;
  const std::vector<tag_t> faces = strip_of_faces(kPartFaces);
  const int count = static_cast<int>(state.range(0));
  std::vector<ZQS::NCFEAT*> features;
  for (int i = 0; i < count; ++i) {
    ZQS::NCFEAT* f = MFM_ask_feature(MFM_create_feature("POCKET", "P" + std::to_string(i)));
    const std::size_t at = std::size_t(i) % faces.size();
    f->SetFaces({faces[at], faces[(at + 1) % faces.size()]});
    f->SetDirections({{0, 0, 1}});
    f->AddOperation(1000000u + std::uint32_t(i));
    f->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(i % 50));
    f->AddAttribute("FLOOR", ZQS::Cam::kAttributeText)->SetValue(ZQS::Cam::AttributeValue::Text("FLAT"));
    features.push_back(f);
  }
  UI_MFM_filter_criterion_t up;
  up.name = "Direction";
  up.value_kind = UI_MFM_VALUE_DIRECTION;
  up.direction[2] = 1;
  UI_MFM_filter_criterion_t picked;
  picked.name = "Geometry";
  picked.object_tag = faces[kPartFaces / 2];
  UI_MFM_filter_criterion_t deep;
  deep.name = "DEPTH";
  deep.value_kind = UI_MFM_VALUE_REAL;
  deep.operator_index = UI_MFM_OPERATOR_GREATER_EQUAL;
  deep.real_value = 0;
  UI_MFM_filter_criterion_t flat = saved_word("FLOOR", 0, "F*");
  UI_MFM_registry_filter_t record{"Bench",
                                  {{"Operation Status", true, {saved_word("Operation Status", 1, "Generated")}},
                                   {"Overridden", true, {saved_word("Overridden", 0, "No")}},
                                   {"Direction", true, {up}},
                                   {"Geometry", true, {picked}},
                                   {"Number of Axes", true, {saved_word("Number of Axes", 0, "1")}},
                                   {"POCKET", true, {deep, flat}}},
                                  UI_MFM_FILTER_SAVED_REGISTRY};
  ZQS::CamUI::MfNavRegistryFilter* filter = ZQS::CamUI::MfNavRegistryFilterFactory::Create(&record);
  std::int64_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (ZQS::NCFEAT* f : features) kept += filter->DoFilterObject(f);
    benchmark::DoNotOptimize(kept);
  }
  state.counters["kept"] = double(kept);
  state.SetComplexityN(count);
  OM_delete_object(filter);
}
BENCHMARK(BM_MfNavSavedFilterRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
