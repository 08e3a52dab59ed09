// The navigator's saved filters at run time: the registry and part filter
// classes, and the navigator operations that add, load and update them.
#include <algorithm>
#include <cctype>
#include <strings.h>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"

namespace ZQS::CamUI {

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes above 127. The text comes in by value, so the caller's string stays
// unchanged.
std::string upper_cased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

MfNavRegistryFilter* MfNavRegistryFilterFactory::Create(const UI_MFM_registry_filter_t* record) {
  if (!record) return nullptr;
  // The record is only read: InitCreate copies it, so the caller still owns the one passed in and
  // may free it once this returns.
  return UI_CAM_create_initialised<MfNavRegistryFilter>(MfNavRegistryFilter::ThisClassId,
                                                        [record](MfNavRegistryFilter* f) { f->InitCreate(*record); });
}

MfNavRegistryFilter* MfNavRegistryFilterFactory::Create(const char* name) {
  return UI_CAM_create_initialised<MfNavRegistryFilter>(
      MfNavRegistryFilter::ThisClassId, [name](MfNavRegistryFilter* f) { f->InitCreate(name ? name : ""); });
}

MfNavPartFilter* MfNavPartFilterFactory::Create(const UI_MFM_registry_filter_t* record) {
  if (!record) return nullptr;
  return UI_CAM_create_initialised<MfNavPartFilter>(MfNavPartFilter::ThisClassId,
                                                    [record](MfNavPartFilter* f) { f->InitCreate(*record); });
}

// The base class gets the name and the filter a heap copy of the whole record. Later changes to
// the caller's record do not reach the filter and have to be handed over through SetRegistryFilter
// or GetRegistryFilter.
void MfNavRegistryFilter::InitCreate(const UI_MFM_registry_filter_t& record) {
  Nav::NavigatorFilter::InitCreate(record.name.c_str());
  SetRegistryFilter(new UI_MFM_registry_filter_t(record));
}

// The filter owns its record, so it goes here, before the base class tears down the rest. Clearing
// the attribute keeps GetRegistryFilter from returning a dangling pointer afterwards.
void MfNavRegistryFilter::cascade_destroy() {
  delete GetRegistryFilter();
  SetPointer(m_filterAttId, nullptr);
  Nav::NavigatorFilter::cascade_destroy();
}

UI_MFM_registry_filter_t* MfNavRegistryFilter::GetRegistryFilter() const {
  return static_cast<UI_MFM_registry_filter_t*>(GetPointer(m_filterAttId));
}

// Takes ownership of the new record, which must come from new because it is later released with
// delete. The object is logged before its attribute changes, and the old record is deleted once
// the new one is in place.
void MfNavRegistryFilter::SetRegistryFilter(UI_MFM_registry_filter_t* filter) {
  UI_MFM_registry_filter_t* old = GetRegistryFilter();
  // Setting the record already held must stop here, or the delete below would free the record just
  // stored.
  if (old == filter) return;
  if (!IsLogged()) OM__log(this);
  SetPointer(m_filterAttId, filter);
  delete old;
}

// m_filterRegistry is a text of the host's string class (kind 16): read
// and written as such, as the object model requires.
std::string MfNavRegistryFilter::GetRegistryData() const { return GetWideString(m_filterRegistryAttId); }
void MfNavRegistryFilter::SetRegistryData(const std::string& data) {
  if (!IsLogged()) OM__log(this);
  SetWideString(m_filterRegistryAttId, data.c_str());
}

// The type lives in the record, so a filter without one reports UI_MFM_FILTER_SAVED_NONE, a value
// UI_MFNAV_record_saved_filter asserts on.
UI_MFM_filter_saved_type_e MfNavRegistryFilter::GetType() {
  const UI_MFM_registry_filter_t* record = GetRegistryFilter();
  return record ? record->saved_type : UI_MFM_FILTER_SAVED_NONE;
}

bool MfNavRegistryFilter::DoFilterObject(OM::Object* object) {
  const UI_MFM_registry_filter_t* record = GetRegistryFilter();
  HOST_ASSERT_TEXT(record != nullptr, "GetRegistryFilter()");
  // A filter without record has no settings to hide anything by.
  if (!record) return true;
  // Objects that are not features pass, so the filter hides features alone.
  const auto* feature = dynamic_cast<const NCFEAT*>(object);
  if (!feature) return true;
  const std::string type = upper_cased(feature->GetTypeName());
  const std::vector<UI_MFM_filter_setting_t>& settings = record->filter_settings;
  // The first setting named like the feature's type, whatever the case, decides, and its index
  // goes to the test with the full list. With settings "Hole" and "Pocket", a feature of type
  // "POCKET" is tested with index 1. A type without a setting stays visible.
  for (std::size_t i = 0; i < settings.size(); ++i)
    if (upper_cased(settings[i].name) == type) return UI_MFM_filter_test_feature(feature, static_cast<int>(i), settings);
  return true;
}

// ---------------------------------------------------------------------------
// Navigator operations.

namespace {

// Builds a temporary record in the dialog's pool, lets the factory make a filter that copies it,
// then hands the filter to the navigator. Without dialog data or a pool nothing is added and the
// result is null.
MfNavRegistryFilter* add_saved_filter(MfNavApp* app, const std::string& name,
                                      const std::vector<UI_MFM_filter_setting_t>& settings,
                                      UI_MFM_filter_saved_type_e type) {
  HOST_ASSERT_TEXT(!settings.empty(), "!vecFilter.empty()");
  UI_MFM_data_t* data = app->GetDialogData();
  CMEM_pool_s* pool = data ? data->pool : nullptr;
  if (!pool) return nullptr;
  auto* record = host::pool_new<UI_MFM_registry_filter_t>(pool, __FILE__, __LINE__);
  if (!record) return nullptr;
  record->name = name;
  record->filter_settings = settings;
  record->saved_type = type;
  MfNavRegistryFilter* filter = type == UI_MFM_FILTER_SAVED_PART
                                    ? MfNavPartFilterFactory::Create(record)
                                    : MfNavRegistryFilterFactory::Create(record);
  // The filter made its own copy in InitCreate, so the pool record can go before the filter is
  // added.
  CMEM_private_free_in_pool(pool, record);
  app->AddFilter(filter);
  return filter;
}

// The registry filters take their "Geometry" criteria from the holders of
// the part's configuration (the first holder is reserved).
void take_geometry_criteria(MfNavApp* app, UI_MFM_data_t* data) {
  const MFM_config* config = MFM_ask_mfn_configuration();
  if (!config || !data) return;
  const std::vector<MFM_filter_setting*>& holders = config->AskGeometryHolders();
  // With three holders, those at index 1 and 2 are used.
  for (std::size_t i = 1; i < holders.size(); ++i) {
    const auto& types = holders[i]->AskTypeSettings();
    if (types.empty() || types.front()->AskCriteria().empty()) continue;
    const auto& criteria = types.front()->AskCriteria();
    // A holder whose first criterion has a negative operator is skipped, which leaves the matching
    // filter's criteria as they were loaded.
    if (criteria.front()->AskOperator() < 0) continue;
    // The first criterion does double duty: its string value names the registry filter that the
    // holder's criteria belong to, compared below without regard to case.
    const std::string& name = criteria.front()->AskStringValue();
    auto record = std::find_if(data->registry_filters.begin(), data->registry_filters.end(),
                               [&](const UI_MFM_registry_filter_t& f) { return strcasecmp(f.name.c_str(), name.c_str()) == 0; });
    if (record == data->registry_filters.end()) continue;
    for (UI_MFM_filter_setting_t& setting : record->filter_settings) {
      if (strcasecmp(setting.name.c_str(), UI_MFM_kGeometry) != 0) continue;
      // The held criteria replace the old ones, so running this again does not pile up duplicates.
      setting.criteria.clear();
      for (const MFM_filter_criterion* held : criteria) {
        if (!held) continue;
        UI_MFM_filter_criterion_t c;
        c.name = held->AskName();
        c.value_kind = held->AskValueKind();
        c.operator_index = held->AskOperator();
        c.string_value = held->AskStringValue();
        c.display_text = held->AskDisplayText();
        c.object_tag = held->AskObjectTag();
        setting.criteria.push_back(std::move(c));
      }
    }
    // The navigator's filter owns a separate copy of the record, so the settings are copied there
    // too. Otherwise filtering would go on with the old criteria.
    if (auto* filter = dynamic_cast<MfNavRegistryFilter*>(app->FindFilter(record->name.c_str())))
      if (UI_MFM_registry_filter_t* own = filter->GetRegistryFilter()) own->filter_settings = record->filter_settings;
  }
}

}  // namespace

// The order counts: the geometry step looks up records in the dialog data and filters in the
// navigator by name, so the registry filters must be loaded first. The index -1 leaves no registry
// filter current.
void MfNavApp::LoadRuntimeFilters() {
  UI_MFM_data_t* data = GetDialogData();
  if (data) data->current_registry_filter = -1;
  UI_MFM_load_registry_filters(this);
  take_geometry_criteria(this, data);
  UI_MFM_load_part_filters(data, this);
}

MfNavRegistryFilter* MfNavApp::AddRegistryFilter(const std::string& name,
                                                 const std::vector<UI_MFM_filter_setting_t>& settings) {
  return add_saved_filter(this, name, settings, UI_MFM_FILTER_SAVED_REGISTRY);
}

MfNavRegistryFilter* MfNavApp::AddPartFilter(const std::string& name,
                                             const std::vector<UI_MFM_filter_setting_t>& settings) {
  return add_saved_filter(this, name, settings, UI_MFM_FILTER_SAVED_PART);
}

// Rereads the part filters from the configuration and swaps new records into the filters the
// navigator already has. No filter is created here: a converted setting whose name is not found is
// just freed. Without a configuration everything stays as it was, registry filters included.
void MfNavApp::UpdateRuntimeFilters() {
  const MFM_config* config = MFM_ask_mfn_configuration();
  if (!config) return;
  UI_MFM_data_t* data = GetDialogData();
  UI_MFM_clear_filters(data, UI_MFM_FILTER_SAVED_PART);
  CMEM_pool_s* pool = data ? data->pool : nullptr;
  if (pool) {
    for (const MFM_filter_setting* setting : config->AskPartFilters()) {
      UI_MFM_registry_filter_t* converted = UI_MFM_part_filter_from_setting(pool, setting);
      if (!converted) continue;
      if (auto* filter = dynamic_cast<MfNavRegistryFilter*>(FindFilter(converted->name.c_str())))
        filter->SetRegistryFilter(new UI_MFM_registry_filter_t(*converted));
      // The filter was given a separate copy made with new, since this one belongs to the pool and
      // must not reach the delete in SetRegistryFilter.
      CMEM_private_free_in_pool(pool, converted);
    }
  }
  UI_MFM_update_registry_filters(this);
}

}  // namespace ZQS::CamUI

// Keeps the dialog's record lists in step with filters added to or removed from the navigator. The
// result tells whether the filter is a saved one, not whether a list changed: it is true even when
// the data or record is missing.
bool UI_MFNAV_record_saved_filter(ZQS::CamUI::MfNavApp* app, ZQS::Nav::NavigatorFilter* filter, bool added) {
  auto* saved = dynamic_cast<ZQS::CamUI::MfNavRegistryFilter*>(filter);
  if (!saved) return false;
  UI_MFM_data_t* data = app->GetDialogData();
  const UI_MFM_registry_filter_t* record = saved->GetRegistryFilter();
  const UI_MFM_filter_saved_type_e type = saved->GetType();
  if (type != UI_MFM_FILTER_SAVED_REGISTRY && type != UI_MFM_FILTER_SAVED_PART) {
    HOST_ASSERT_TEXT(false, "false");
    return true;
  }
  if (!data || !record) return true;
  const bool registry = type == UI_MFM_FILTER_SAVED_REGISTRY;
  // Adding stores a copy of the record, while removal goes by the filter's name.
  if (added) {
    (registry ? data->registry_filters : data->part_filters).push_back(*record);
  } else if (registry) {
    data->RemoveRegistryFilter(saved->GetName());
  } else {
    data->RemovePartFilter(saved->GetName());
  }
  return true;
}
