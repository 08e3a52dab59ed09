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

// The kinds of a criterion's value.
enum UI_MFM_value_kind_e : int {
  UI_MFM_VALUE_INTEGER = 0,
  UI_MFM_VALUE_REAL = 1,
  UI_MFM_VALUE_TEXT = 2,
  UI_MFM_VALUE_LOGICAL = 3,
  UI_MFM_VALUE_DIRECTION = 5,
};
// Operator indexes of attribute criteria. The common attributes' menus
// have two: 0 Equal To and 1 Not Equal To (any index but 0 tests as Not
// Equal To there).
enum UI_MFM_operator_e : int {
  UI_MFM_OPERATOR_NONE = -1,
  UI_MFM_OPERATOR_EQUAL = 0,
  UI_MFM_OPERATOR_GREATER = 1,
  UI_MFM_OPERATOR_LESS = 2,
  UI_MFM_OPERATOR_GREATER_EQUAL = 3,
  UI_MFM_OPERATOR_LESS_EQUAL = 4,
  UI_MFM_OPERATOR_NOT_EQUAL = 5,
};

// One test of a feature.
struct UI_MFM_filter_criterion_t {
  std::string name;
  int value_kind = UI_MFM_VALUE_TEXT;
  int operator_index = UI_MFM_OPERATOR_NONE;
  double real_value = 0;
  int integer_value = 0;
  bool logical_value = false;
  tag_t object_tag = 0;
  std::string string_value;
  std::string display_text;
  double direction[3] = {0, 0, 0};
  bool selected = false;
};

// One setting of a saved filter: a common attribute or a feature type, its
// Yes/No flag and its criteria.
struct UI_MFM_filter_setting_t {
  std::string name;
  bool enabled = false;
  std::vector<UI_MFM_filter_criterion_t> criteria;
};

// A saved filter: its name, settings (the five common attributes first)
// and where it is kept.
struct UI_MFM_registry_filter_t {
  std::string name;
  std::vector<UI_MFM_filter_setting_t> filter_settings;
  UI_MFM_filter_saved_type_e saved_type = UI_MFM_FILTER_SAVED_REGISTRY;
};

// The navigator's data record. The indexed look-ups answer null outside
// 0 to size - 1 (with an assertion at checking level above 0).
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

  UI_MFM_registry_filter_t* GetRegistryFilter(int nIndex);
  UI_MFM_registry_filter_t* GetPartFilter(int nIndex);
  // Erase the first filter of that name (exact); the current index goes one
  // down when the erased position is the current one and above 0.
  void RemoveRegistryFilter(const std::string& name);
  void RemovePartFilter(const std::string& name);
};

// Prepares a new record: the user's root part, a pool "UI_MFNAV_data", the
// saved-filter flag cleared and the menubar's "Apply Filter" toggle off.
void UI_MFM_prepare_data(UI_MFM_data_t* data);
// Deletes the record's pool, empties its lists and frees it; null is ignored.
void UI_MFM_release_data(UI_MFM_data_t* data);

// A new record (no pool, empty lists, indexes -1, saved type 0).
UI_MFM_data_t* UI_MFM_make_data();
