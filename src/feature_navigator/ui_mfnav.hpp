// The feature navigator's data record: made by MfNavApp::Initialize,
// released by MfNavApp::Close. It holds the navigator's pool for filter
// records and copies of the records of its saved filters.
#pragma once

#include <string>
#include <vector>

using tag_t = unsigned int;
struct CMEM_pool_s;

// Where a saved filter is kept.
enum UI_MFM_filter_saved_type_e : int {
  UI_MFM_FILTER_SAVED_NONE = 0,
  UI_MFM_FILTER_SAVED_REGISTRY = 1,
  UI_MFM_FILTER_SAVED_PART = 2,
};

// One setting of a saved filter: the feature type it tests.
struct UI_MFM_filter_setting_t {
  std::string name;
};

// A saved filter: its name, settings and where it is kept.
struct UI_MFM_registry_filter_t {
  std::string name;
  std::vector<UI_MFM_filter_setting_t> settings;
  UI_MFM_filter_saved_type_e saved_type = UI_MFM_FILTER_SAVED_NONE;
};

struct UI_MFM_data_t {
  CMEM_pool_s* pool = nullptr;
  std::vector<UI_MFM_filter_setting_t> applied_settings;
  tag_t root_part = 0;
  std::vector<UI_MFM_registry_filter_t> registry_filters;
  int current_registry_filter = -1;
  bool saved_filter_applied = false;
  std::vector<UI_MFM_registry_filter_t> part_filters;
  UI_MFM_filter_saved_type_e current_saved_type = UI_MFM_FILTER_SAVED_NONE;
  int current_part_filter = -1;
};

// Prepares a new record: the user's root part, a pool "UI_MFNAV_data", the
// saved-filter flag cleared and the menubar's "Apply Filter" toggle off.
void UI_MFM_prepare_data(UI_MFM_data_t* data);
// Deletes the record's pool, empties its lists and frees it; null is ignored.
void UI_MFM_release_data(UI_MFM_data_t* data);
