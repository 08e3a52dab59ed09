// Saved feature filters read from outside: the input's first line is one
// stored registry value, read on its own; the rest is a whole registry key
// (its first line the count "num_filters", each further line the value
// "filter_<n>" from 0) that the navigator loads, and also the text of a
// part's navigator configuration that the part's filters are loaded from.
// What the writer stores must read back the same: a written filter reads
// back with the same name and settings, and once a criterion the writer
// cannot express (an unknown kind) has been dropped, the text written from
// the filter read back is the text that was read.
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void fail_filters(const char* what, const std::string& text) {
  std::fprintf(stderr, "feature filters: %s (%s)\n", what, text.c_str());
  std::abort();
}

void check_one_value(const std::string& value) {
  CMEM_pool_s* pool = CMEM_private_create_pool("fuzz filters", 128);
  std::vector<std::string> problems;
  const UI_MFM_registry_filter_t* first = UI_MFM_registry_filter_from_text(pool, value, &problems);
  if (value.empty() != (first == nullptr)) fail_filters("only an empty value gives no filter", value);
  if (first) {
    const std::string written = UI_MFM_registry_filter_text(*first);
    const UI_MFM_registry_filter_t* again = UI_MFM_registry_filter_from_text(pool, written, &problems);
    // A value of which neither a name nor a setting could be read ("|x")
    // gives a filter holding nothing: it is written as nothing, which reads
    // as no filter, as an empty value does.
    const bool holds_nothing = first->name.empty() && first->filter_settings.empty();
    if (holds_nothing != written.empty()) fail_filters("only a filter holding nothing is written as nothing", written);
    if (holds_nothing) {
      if (again) fail_filters("nothing written read as a filter", value);
    } else {
      if (!again) fail_filters("a written filter does not read", written);
      if (again->name != first->name) fail_filters("the name changed on reading back", written);
      if (again->filter_settings.size() != first->filter_settings.size())
        fail_filters("the settings changed on reading back", written);
      for (std::size_t i = 0; i < first->filter_settings.size(); ++i)
        if (again->filter_settings[i].name != first->filter_settings[i].name ||
            again->filter_settings[i].enabled != first->filter_settings[i].enabled)
          fail_filters("a setting changed on reading back", written);
      // A criterion the writer cannot express is stored as an empty item and
      // read back as nothing; from then on the stored text stays the same.
      const std::string stored = UI_MFM_registry_filter_text(*again);
      const UI_MFM_registry_filter_t* third = UI_MFM_registry_filter_from_text(pool, stored, &problems);
      if (!third || UI_MFM_registry_filter_text(*third) != stored)
        fail_filters("writing again gives another text", stored);
    }
  }
  CMEM_private_delete_pool(pool);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const std::string value = camui::fuzz::take_line(input);
  const std::string rest(input);

  camui::fuzz::Session session;
  session.ui.setRecording(false);
  check_one_value(value);

  // The whole key.
  std::string_view lines = rest;
  int count = 0;
  if (TEXT_atoi(camui::fuzz::take_line(lines), &count)) REG_store_int(UI_MFM_kFiltersKey, "num_filters", count);
  for (int i = 0; !lines.empty() && i < 64; ++i)
    REG_store_binary_string(UI_MFM_kFiltersKey, "filter_" + std::to_string(i), camui::fuzz::take_line(lines));

  // The part's configuration: a text that reads is written back the same.
  std::string error;
  const bool read = host::cam::mfn_configuration_from_text(rest, &error);
  if (read == !error.empty()) fail_filters("a refused configuration says why, a read one does not", error);
  if (read) {
    const std::string written = host::cam::mfn_configuration_text();
    if (!host::cam::mfn_configuration_from_text(written, &error)) fail_filters("a written configuration does not read", error);
    if (host::cam::mfn_configuration_text() != written) fail_filters("the configuration changed on reading back", written);
  }

  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  // Initialising loads the registry's and the part's filters.
  if (!app->Initialize()) fail_filters("the navigator did not open", "");
  app->UpdateRuntimeFilters();
  app->SetFilterActive(true);
  for (int i = 0; i < app->GetNumberOfFilters(); ++i) {
    ZQS::Nav::NavigatorFilter* filter = app->GetFilter(i);
    filter->DoFilterObject(features.pocket);
    filter->DoFilterObject(features.holes[0]);
  }
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
  return 0;
}
