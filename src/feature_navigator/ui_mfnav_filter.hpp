// Saved feature filters of the feature navigator: the test of a feature
// against a filter's settings, the editor's list of criterion types, and the
// storage of filters in the user's registry and in the part.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "feature_navigator/ui_mfnav.hpp"

namespace ZQS {
class NCFEAT;
class MFM_filter_setting;
class MFM_filter_criterion;
class FeatureRecognitionBuilder;
namespace CamUI {
class MfNavApp;
}
}  // namespace ZQS

// The common-attribute settings, by position.
inline constexpr const char* UI_MFM_kOperationStatus = "Operation Status";
inline constexpr const char* UI_MFM_kOverridden = "Overridden";
inline constexpr const char* UI_MFM_kDirection = "Direction";
inline constexpr const char* UI_MFM_kGeometry = "Geometry";
inline constexpr const char* UI_MFM_kNumberOfAxes = "Number of Axes";
inline constexpr int UI_MFM_kCommonSettings = 5;

// Attribute (name, value kind) pairs ordered by name ignoring case.
struct UI_MFM_attribute_less {
  bool operator()(const std::pair<std::string, int>& a, const std::pair<std::string, int>& b) const;
};

// One entry of the editor's list of criterion types.
struct UI_MFM_filter_type_t {
  bool selected = false;
  bool checked = false;
  std::string name;
  std::vector<ZQS::NCFEAT*> features;  // empty for the five common attributes
  std::set<std::pair<std::string, int>, UI_MFM_attribute_less> attributes;
};

// Appends the five common-attribute entries, then one entry per feature type
// of the work part's features (in the order types first occur), each with
// its features and their attributes (the first value kind of a name wins).
// Entries live in the pool (nothing is appended when it cannot allocate).
void UI_MFM_filter_build_ring_types(CMEM_pool_s* pool, std::vector<UI_MFM_filter_type_t*>& types);

// The test of a feature against the feature-type setting at `index`: the
// setting must be enabled, the common attributes must pass and every
// criterion of the setting must hold. A criterion whose attribute the
// feature cannot give (missing, another type, unset) does not hold.
bool UI_MFM_filter_test_feature(const ZQS::NCFEAT* feature, int index,
                                const std::vector<UI_MFM_filter_setting_t>& settings);
// The common-attribute part of that test (passes when the first setting is
// not "Operation Status").
bool UI_MFM_filter_test_common_attributes(const ZQS::NCFEAT* feature,
                                          const std::vector<UI_MFM_filter_setting_t>& settings);
// The editor's order of criteria, a strict weak order: by display text
// ignoring case; texts differing only in case by their characters (byte
// order); equal texts by object tag (unsigned).
bool UI_MFM_filter_criterion_less(const UI_MFM_filter_criterion_t& a, const UI_MFM_filter_criterion_t& b);
// The same order over a criterion's display text and tag alone.
bool UI_MFM_filter_text_tag_less(const std::string& a_text, tag_t a_tag, const std::string& b_text, tag_t b_tag);

// ---------------------------------------------------------------------------
// Registry storage.

// The key of the saved filters and of the Find Features dialog's state.
inline constexpr const char* UI_MFM_kFiltersKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\MFN\\Filters\\";
inline constexpr const char* UI_MFM_kFindFeaturesKey =
    "HKEY_CURRENT_USER\\Software\\Kelvantrope Solutions\\###\\@@@\\General\\MFN\\Find_Features_Dlg_State\\";
inline constexpr const char* UI_MFM_kWriteFailed = "Couldn't write Machining Feature Navigator filters to registry";

// Writes "num_filters", "cur_filter_index" and one "filter_%d" per filter;
// a filter that cannot be stored is logged and the others still written.
void UI_MFM_write_registry_filters(const std::vector<UI_MFM_registry_filter_t>& filters, int current);
// The stored text of a filter. "*", "|", "$" and the backslash in names,
// values and display texts are escaped with a backslash; reals are written
// with the digits that read back the same value.
std::string UI_MFM_registry_filter_text(const UI_MFM_registry_filter_t& filter);
// Encodes the filter and stores it under the value name; true on success.
bool UI_MFM_registry_filter_to_text(const UI_MFM_registry_filter_t& filter, const std::string& value_name);
// Parses one stored value into a new filter of saved type 1 in the pool
// (null for an empty text or when the pool cannot allocate). What cannot be
// read is skipped; each skipped piece is described in `problems` when given.
UI_MFM_registry_filter_t* UI_MFM_registry_filter_from_text(CMEM_pool_s* pool, const std::string& text,
                                                           std::vector<std::string>* problems = nullptr);
// One runtime registry filter per stored value, handed to the navigator.
void UI_MFM_load_registry_filters(ZQS::CamUI::MfNavApp* navigator);
// The navigator's registry filters of the stored names take the stored records.
void UI_MFM_update_registry_filters(ZQS::CamUI::MfNavApp* navigator);
// Removes from the builder's parametric types those unchecked in the Find
// Features dialog (the registry's "UncheckedParametricTypes").
void UI_MFM_update_builder_from_registry(ZQS::FeatureRecognitionBuilder* builder);

// ---------------------------------------------------------------------------
// Part storage (the features library's navigator configuration).

// Replaces the configuration's part filters by the record's part filters;
// 1 (nothing done) without record or configuration, else 0.
int UI_MFM_save_part_filters(UI_MFM_data_t* data);
// Empties the record's part filters and makes one runtime part filter per
// part filter of the configuration, handed to the navigator (null: the
// session's feature navigator); 1 without record or configuration.
int UI_MFM_load_part_filters(UI_MFM_data_t* data, ZQS::CamUI::MfNavApp* navigator = nullptr);
// Stores the "Geometry" criteria of the registry filters in the
// configuration's geometry holders. Holders (after the reserved first) whose
// filter is no longer among `filters` or has no "Geometry" criteria go.
void UI_MFM_save_geometry_criteria(UI_MFM_data_t* data, const std::vector<UI_MFM_registry_filter_t>& filters);
// A new filter of saved type 2 in the pool from a configuration filter.
UI_MFM_registry_filter_t* UI_MFM_part_filter_from_setting(CMEM_pool_s* pool, const ZQS::MFM_filter_setting* setting);
// Empties the record's registry filters (1) or part filters (2).
void UI_MFM_clear_filters(UI_MFM_data_t* data, int saved_type);
// A copy of a host criterion.
UI_MFM_filter_criterion_t UI_MFM_criterion_from_host(const ZQS::MFM_filter_criterion* criterion);

// ---------------------------------------------------------------------------
// The "Filter" editor.

// Runs the editor of the saved filters; false when there is no feature
// navigator (or the editor failed), true when the dialog was closed.
bool UI_MFNAV_filter();

// "New Filter " followed by one more than the largest number that follows
// "New Filter " in the names (read from the twelfth character on); 1 when
// none does.
std::string UI_MFM_filter_new_name(const std::vector<const UI_MFM_registry_filter_t*>& filters);
// The editor's settings before a filter is chosen: one per type, the feature
// types enabled, no criteria; the first feature type (or the first type) is
// marked selected.
std::vector<UI_MFM_filter_setting_t> UI_MFM_filter_default_settings(std::vector<UI_MFM_filter_type_t*>& types);
// The criteria every list shares, in the editor's order (each list sorted,
// then intersected), those without display text left out.
std::vector<UI_MFM_filter_criterion_t> UI_MFM_filter_common_criteria(
    const std::vector<const std::vector<UI_MFM_filter_criterion_t>*>& lists);
// Reads an upper-cased value text as a value of the kind into the criterion
// (its string value becomes the text): an integer of up to nine digits, a
// finite written real, TRUE or FALSE, or any text. False when the text does
// not read as the kind (the criterion's value is then not to be used).
bool UI_MFM_filter_read_value(const std::string& text, int kind, UI_MFM_filter_criterion_t* criterion);
std::string UI_MFM_upper_cased(const std::string& text);
