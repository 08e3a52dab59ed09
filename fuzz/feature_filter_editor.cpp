// Values and names typed into the "Filter" editor over the sample's features:
// the input's first line is typed as the value of each attribute of the
// holes (an integer, a real, a logical and a text attribute) with "And",
// the rest (to its first line end) as the name of a filter made with
// "Save" (a part filter "Taken" exists). A value the attribute's kind does not read is refused and stored
// nowhere; one it reads is a criterion of the holes' setting with that
// value; the filter is stored under the typed name (or a generated one when
// the name exists) and what the registry holds reads back the same.
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "fuzz_common.hpp"
#include "host/env.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/toolkit/script.hpp"
#include "sample_features.hpp"
#include "sample_setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void fail_editor(const char* what, const std::string& detail) {
  std::fprintf(stderr, "feature filter editor: %s (%s)\n", what, detail.c_str());
  std::abort();
}

struct Attribute {
  const char* name;
  int kind;
};
constexpr Attribute kAttributes[] = {{"COUNT", UI_MFM_VALUE_INTEGER},
                                     {"DEPTH", UI_MFM_VALUE_REAL},
                                     {"THRU", UI_MFM_VALUE_LOGICAL},
                                     {"TAG", UI_MFM_VALUE_TEXT}};

host::Action step(host::Action::Verb verb, std::string selector, std::string value = {}) {
  host::Action a;
  a.verb = verb;
  a.selector = std::move(selector);
  a.value = std::move(value);
  return a;
}

const UI_MFM_filter_setting_t* hole_setting(const UI_MFM_registry_filter_t& filter) {
  for (const auto& s : filter.filter_settings)
    if (s.name == "HOLE") return &s;
  return nullptr;
}

// The holes' criteria hold exactly the values that read as their attribute's kind.
void check_criteria(const UI_MFM_registry_filter_t& filter, const std::string& value, const char* where) {
  const UI_MFM_filter_setting_t* holes = hole_setting(filter);
  if (!holes) fail_editor("no HOLE setting", where);
  const std::string upper = UI_MFM_upper_cased(value);
  std::size_t wanted = 0;
  for (const Attribute& a : kAttributes) {
    UI_MFM_filter_criterion_t read;
    const bool reads = !value.empty() && UI_MFM_filter_read_value(upper, a.kind, &read);
    const UI_MFM_filter_criterion_t* found = nullptr;
    for (const auto& c : holes->criteria)
      if (c.name == a.name) found = &c;
    if (reads != (found != nullptr)) fail_editor(reads ? "a value that reads was not stored" : "a refused value was stored", where);
    if (!found) continue;
    ++wanted;
    // The registry keeps the typed text of text criteria only; numbers and logicals by their value.
    const bool text_kept = a.kind == UI_MFM_VALUE_TEXT || std::string(where) == "the data record";
    if (found->value_kind != a.kind || (text_kept && found->string_value != upper))
      fail_editor("a criterion of another kind or text", where);
    if (a.kind == UI_MFM_VALUE_INTEGER && found->integer_value != read.integer_value) fail_editor("integer", where);
    if (a.kind == UI_MFM_VALUE_REAL && found->real_value != read.real_value) fail_editor("real", where);
    if (a.kind == UI_MFM_VALUE_LOGICAL && found->logical_value != read.logical_value) fail_editor("logical", where);
  }
  if (holes->criteria.size() != wanted) fail_editor("criteria beyond those typed", where);
}

void type_into_editor(const std::string& value, const std::string& name) {
  host::ScriptedDriver& ui = static_cast<host::ScriptedDriver&>(host::context().driver());
  ui.then(step(host::Action::Verb::Tree, "Active Filters"));
  ui.then(step(host::Action::Verb::Click, "HOLE"));
  for (const Attribute& a : kAttributes) {
    ui.then(step(host::Action::Verb::Set, "@11", a.name));
    ui.then(step(host::Action::Verb::Set, "@13", value));
    ui.then(step(host::Action::Verb::Press, "And"));
  }
  ui.then(step(host::Action::Verb::Press, "Save"));
  ui.then(step(host::Action::Verb::Tree, "Saved"));
  ui.then(step(host::Action::Verb::Rename, "New Filter 1", name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  // A field hands on its text up to the first NUL.
  const std::string value = camui::fuzz::take_line(input).c_str();
  const std::string name = camui::fuzz::take_line(input).c_str();
  camui::fuzz::Session session;
  session.ui.setRecording(false);
  host::env_unset_overlay(host::kRegistryDirVariable);
  host::testing::SampleSession sample;
  UI_ZID_arssion_s cam_session{};
  cam_session.ui_setup = &sample.record();
  UI_ZID_art_session(&cam_session);
  const host::testing::SampleFeatures features = host::testing::add_sample_features(sample.setup(), sample.objects());
  for (ZQS::NCFEAT* hole : features.holes)
    for (const Attribute& a : kAttributes) hole->AddAttribute(a.name, a.kind);
  ZQS::CamUI::MfNavModuleRoot* root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  ZQS::CamUI::MfNavApp* app = ZQS::CamUI::MfNavAppFactory::Create(root);
  sample.record().mfn = app;
  std::vector<ZQS::OM::Object*> selection(features.holes.begin(), features.holes.end());
  selection.push_back(features.pocket);
  app->SetSelection(selection);
  if (!app->Initialize()) fail_editor("the navigator did not open", "");
  // A part filter whose name a typed one may take: the filter is then made under a generated name.
  app->AddPartFilter("Taken", {{UI_MFM_kOperationStatus, false, {}}});
  UI_MFM_data_t* record = app->GetDialogData();
  type_into_editor(value, name);
  if (!UI_MFNAV_filter()) fail_editor("the editor failed", value + " | " + name);
  if (record->registry_filters.size() != 1) fail_editor("not one filter made", name);
  const UI_MFM_registry_filter_t& made = record->registry_filters[0];
  const std::string expected_name = name == "Taken" ? "New Filter 1" : name;
  if (made.name != expected_name) fail_editor("the filter is not under the typed name", name);
  check_criteria(made, value, "the data record");
  std::string text;
  if (REG_ask_binary_string(UI_MFM_kFiltersKey, "filter_0", "", &text) != 0) fail_editor("nothing in the registry", name);
  CMEM_pool_s* pool = CMEM_private_create_pool("fuzz filter editor", 64);
  UI_MFM_registry_filter_t* back = UI_MFM_registry_filter_from_text(pool, text);
  if (!back) fail_editor("the registry text does not read back", text);
  if (back->name != made.name) fail_editor("the name reads back otherwise", text);
  check_criteria(*back, value, "the registry");
  CMEM_private_free_in_pool(pool, back);
  CMEM_private_delete_pool(pool);
  sample.record().mfn = nullptr;
  OM_delete_object(app);
  OM_delete_object(root);
  UI_ZID_art_session(nullptr);
  return 0;
}
