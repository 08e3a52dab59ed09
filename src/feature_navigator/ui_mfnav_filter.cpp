// The test of a machining feature against a saved filter, the editor's list
// of criterion types, and the filters kept in the part's navigator
// configuration.
#include "feature_navigator/ui_mfnav_filter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/cam/features.hpp"
#include "host/cam/session.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"

namespace {

using ZQS::NCFEAT;

bool same_ignoring_case(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// -1 none, 0 not generated, 1 incomplete, 2 generated; -2 for another word.
int status_of_word(const std::string& word) {
  // -1 is a real status here, which is why an unknown word needs -2 as its own answer. The numbers
  // are compared directly with the machined status of an operation.
  static const struct {
    const char* word;
    int status;
  } kWords[] = {{"None", -1}, {"Generated", 2}, {"Incomplete", 1}, {"Not Generated", 0}};
  for (const auto& w : kWords)
    if (same_ignoring_case(word, w.word)) return w.status;
  return -2;
}

// Passes when at least one operation's status satisfies at least one criterion. Without criteria
// it fails, unlike the other common tests, which pass on an empty list.
bool operation_status_passes(const NCFEAT* feature, const UI_MFM_filter_setting_t& setting) {
  if (setting.criteria.empty()) return false;
  std::vector<std::uint32_t> operations;
  feature->AskOperations(operations);
  std::vector<int> statuses;
  for (std::uint32_t operation : operations) {
    MFM_machined_status_e status = MFM_MACHINED_STATUS_NONE;
    MFM_ask_machined_status(feature, operation, &status);
    statuses.push_back(status);
  }
  // A feature without operations is tested as if it had one with status None, so a criterion
  // "None" can find it.
  if (statuses.empty()) statuses.push_back(MFM_MACHINED_STATUS_NONE);
  for (int status : statuses)
    for (const UI_MFM_filter_criterion_t& c : setting.criteria) {
      const int word = status_of_word(c.string_value);
      // An unknown word is left out; without this, -2 would differ from each status and Not Equal
      // To would always pass.
      if (word == -2) continue;
      // Not Equal To needs just one differing operation: with statuses Generated and Incomplete,
      // "not Generated" passes through the Incomplete one.
      if (c.operator_index == UI_MFM_OPERATOR_EQUAL ? status == word : status != word) return true;
    }
  return false;
}

// Each criterion that reads "Yes" or "No" must agree with the feature; other words are skipped, so
// a list without a usable word passes.
bool overridden_passes(const NCFEAT* feature, const UI_MFM_filter_setting_t& setting) {
  const bool overridden = !feature->GetOverriddenAttributes().empty();
  for (const UI_MFM_filter_criterion_t& c : setting.criteria) {
    bool wanted;
    if (same_ignoring_case(c.string_value, "Yes")) wanted = true;
    else if (same_ignoring_case(c.string_value, "No")) wanted = false;
    else continue;
    // An operator other than Equal To turns the wish round: Not Equal To "Yes" asks for a feature
    // without overridden attributes.
    if (c.operator_index != UI_MFM_OPERATOR_EQUAL) wanted = !wanted;
    if (overridden != wanted) return false;
  }
  return true;
}

// One match between any feature direction and any criterion is enough. The operator is not looked
// at.
bool direction_passes(const NCFEAT* feature, const UI_MFM_filter_setting_t& setting) {
  constexpr double kSameDirection = 1e-10;
  if (setting.criteria.empty()) return true;
  for (const UI_MFM_filter_criterion_t& c : setting.criteria)
    for (const auto& d : feature->GetDirections())
      if (std::hypot(d[0] - c.direction[0], d[1] - c.direction[1], d[2] - c.direction[2]) <= kSameDirection)
        return true;
  return false;
}

bool is_adjacent(tag_t face, tag_t picked_face) {
  if (face == NULL_TAG) return false;
  for (tag_t other : MODL_ask_adjacent_faces(picked_face))
    if (other == face) return true;
  return false;
}

// Tells whether a feature belongs to a picked face or body. For a face the test is mostly one of
// neighbourhood, for a body one of ownership; how the feature's geometry is found depends on its
// class. Picked objects that are neither face nor body never match.
bool geometry_matches(const NCFEAT* feature, tag_t picked) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(picked, &type, &subtype);
  if (type != ENTITY_SOLID) return false;
  const bool standard = NCFEAT_is_of_class(feature, NCFEAT_standardClassId);
  const bool user_defined = NCFEAT_is_of_class(feature, NCFEAT_user_definedClassId);
  const bool manufacturing = NCFEAT_is_of_class(feature, NCFEAT_mfgftrClassId);
  if (subtype == SOLID_FACE) {
    if (standard || user_defined || manufacturing) {
      // The picked face's neighbours once, then a look-up per feature face.
      const std::vector<tag_t> adjacent = MODL_ask_adjacent_faces(picked);
      // The match is with a neighbour of the picked face, not with the picked face itself.
      for (tag_t face : feature->GetFaces())
        if (std::find(adjacent.begin(), adjacent.end(), face) != adjacent.end()) return true;
      return false;
    }
    if (NCFEAT_is_of_class(feature, NCFEAT_edgeClassId)) {
      if (feature->GetFeatureEdge() == NULL_TAG) return false;
      // An edge feature matches when the picked face is one of the faces meeting at its edge.
      const std::vector<tag_t> faces = MODL_ask_edge_faces(feature->GetFeatureEdge());
      return std::find(faces.begin(), faces.end(), picked) != faces.end();
    }
    if (NCFEAT_is_of_class(feature, NCFEAT_faceClassId)) return is_adjacent(feature->GetFeatureFace(), picked);
    return false;
  }
  if (subtype != SOLID_BODY) return false;
  if (standard || user_defined) return feature->GetBody() == picked;
  if (NCFEAT_is_of_class(feature, NCFEAT_edgeClassId))
    return feature->GetFeatureEdge() != NULL_TAG && MODL_ask_body_of(feature->GetFeatureEdge()) == picked;
  if (NCFEAT_is_of_class(feature, NCFEAT_faceClassId))
    return feature->GetFeatureFace() != NULL_TAG && MODL_ask_body_of(feature->GetFeatureFace()) == picked;
  // The body of the first face stands for the whole feature; the empty test must come first, since
  // front() needs an element.
  if (manufacturing) return !feature->GetFaces().empty() && MODL_ask_body_of(feature->GetFaces().front()) == picked;
  return false;
}

// Criteria are alternatives: one matching object is enough, and an empty list sets no condition.
bool geometry_passes(const NCFEAT* feature, const UI_MFM_filter_setting_t& setting) {
  if (setting.criteria.empty()) return true;
  for (const UI_MFM_filter_criterion_t& c : setting.criteria)
    if (geometry_matches(feature, c.object_tag)) return true;
  return false;
}

// Compares the number of feature directions with each criterion, and all usable ones must hold.
// Equal To "1" together with Equal To "2" can therefore never pass, while Not Equal To both leaves
// features with 0 or more than 2 directions.
bool axes_pass(const NCFEAT* feature, const UI_MFM_filter_setting_t& setting) {
  const std::size_t n = feature->GetDirections().size();
  for (const UI_MFM_filter_criterion_t& c : setting.criteria) {
    std::size_t wanted;
    if (same_ignoring_case(c.string_value, "Not Available")) wanted = 0;
    else if (c.string_value == "1") wanted = 1;
    else if (c.string_value == "2") wanted = 2;
    else continue;
    if (c.operator_index == UI_MFM_OPERATOR_EQUAL ? n != wanted : n == wanted) return false;
  }
  return true;
}

// One attribute criterion of a feature-type setting; false when the
// feature cannot give the attribute's value of the criterion's kind.
bool attribute_criterion_holds(const NCFEAT* feature, const UI_MFM_filter_criterion_t& c) {
  // Reals within the margin count as equal, and the ordering tests are shifted to agree with that.
  // For r = 5 and v = 5.00000000001, Equal and Greater Equal hold while Greater does not.
  constexpr double kMargin = 1e-10;
  switch (c.value_kind) {
    case UI_MFM_VALUE_REAL: {
      double v = 0;
      // A missing value fails the criterion whatever the operator, so even Not Equal To does not
      // find features that lack the attribute.
      if (!feature->ask_attribute_double_value(c.name, &v)) return false;
      const double r = c.real_value;
      switch (c.operator_index) {
        case UI_MFM_OPERATOR_EQUAL: return std::fabs(v - r) <= kMargin;
        case UI_MFM_OPERATOR_GREATER: return v > r + kMargin;
        case UI_MFM_OPERATOR_LESS: return v < r - kMargin;
        case UI_MFM_OPERATOR_GREATER_EQUAL: return v > r - kMargin;
        case UI_MFM_OPERATOR_LESS_EQUAL: return v < r + kMargin;
        case UI_MFM_OPERATOR_NOT_EQUAL: return std::fabs(v - r) > kMargin;
        // An operator index outside the six, such as -1 for none, sets no condition once the value
        // could be read.
        default: return true;
      }
    }
    case UI_MFM_VALUE_INTEGER: {
      int v = 0;
      if (!feature->ask_attribute_integer_value(c.name, &v)) return false;
      const int r = c.integer_value;
      switch (c.operator_index) {
        case UI_MFM_OPERATOR_EQUAL: return v == r;
        case UI_MFM_OPERATOR_GREATER: return v > r;
        case UI_MFM_OPERATOR_LESS: return v < r;
        case UI_MFM_OPERATOR_GREATER_EQUAL: return v >= r;
        case UI_MFM_OPERATOR_LESS_EQUAL: return v <= r;
        case UI_MFM_OPERATOR_NOT_EQUAL: return v != r;
        default: return true;
      }
    }
    case UI_MFM_VALUE_LOGICAL: {
      bool v = false;
      // The operator is not consulted for logical values; the two values simply have to agree.
      return feature->ask_attribute_bool_value(c.name, &v) && v == c.logical_value;
    }
    case UI_MFM_VALUE_TEXT: {
      std::string v;
      // The criterion's text goes in first and the feature's value second; the operator index
      // plays no part.
      return feature->ask_attribute_string_value(c.name, &v) &&
             ZQ_STRING_standard_filter(c.string_value.c_str(), v.c_str());
    }
    // Kinds without a test here, such as a direction, do not restrict the feature.
    default: return true;
  }
}

}  // namespace

bool UI_MFM_attribute_less::operator()(const std::pair<std::string, int>& a,
                                       const std::pair<std::string, int>& b) const {
  // The type number is left out of the comparison, so in an ordered container ("Depth", 1) and
  // ("DEPTH", 2) are one entry and the first inserted stays.
  return strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
}

// A strict weak order (std::sort needs one): texts ignoring case, then
// texts that differ only in case by their characters, then equal texts by
// tag. Texts that differ otherwise keep their order ignoring case, and
// equal texts their order by tag.
bool UI_MFM_filter_text_tag_less(const std::string& a_text, tag_t a_tag, const std::string& b_text, tag_t b_tag) {
  if (const int folded = strcasecmp(a_text.c_str(), b_text.c_str()); folded != 0) return folded < 0;
  // "Hole" and "hole" are equal when folded, so the characters decide: "H" comes before "h".
  if (const int exact = a_text.compare(b_text); exact != 0) return exact < 0;
  return a_tag < b_tag;
}

bool UI_MFM_filter_criterion_less(const UI_MFM_filter_criterion_t& a, const UI_MFM_filter_criterion_t& b) {
  return UI_MFM_filter_text_tag_less(a.display_text, a.object_tag, b.display_text, b.object_tag);
}

bool UI_MFM_filter_test_common_attributes(const NCFEAT* feature, const std::vector<UI_MFM_filter_setting_t>& settings) {
  // The common settings are recognised by the first one's name alone. A list that does not begin
  // with it has no common block and passes.
  if (!feature || settings.empty() || settings.front().name != UI_MFM_kOperationStatus) return true;
  // Test i is applied to setting i by position, so this order must stay that of the settings and
  // of the entries made first in UI_MFM_filter_build_ring_types.
  bool (*const kTests[UI_MFM_kCommonSettings])(const NCFEAT*, const UI_MFM_filter_setting_t&) = {
      operation_status_passes, overridden_passes, direction_passes, geometry_passes, axes_pass};
  // A list shorter than the five common settings is tested as far as it goes.
  const std::size_t count = std::min<std::size_t>(settings.size(), UI_MFM_kCommonSettings);
  // Settings switched off are skipped, and each one that is on must pass.
  for (std::size_t i = 0; i < count; ++i)
    if (settings[i].enabled && !kTests[i](feature, settings[i])) return false;
  return true;
}

// Tests a feature against the type setting at the index. The setting must be enabled, the common
// attributes must pass, and then all of its criteria must hold; without criteria the first two
// conditions decide. The caller chooses the index that fits the feature's type, since the type is
// not compared here.
bool UI_MFM_filter_test_feature(const NCFEAT* feature, int index, const std::vector<UI_MFM_filter_setting_t>& settings) {
  if (!feature || index < 0 || static_cast<std::size_t>(index) >= settings.size()) return false;
  const UI_MFM_filter_setting_t& setting = settings[static_cast<std::size_t>(index)];
  if (!setting.enabled) return false;
  if (!UI_MFM_filter_test_common_attributes(feature, settings)) return false;
  for (const UI_MFM_filter_criterion_t& c : setting.criteria)
    if (!attribute_criterion_holds(feature, c)) return false;
  return true;
}

// Appends the five common attributes and then one entry per feature type, in the order the types
// are first met among the work part's features. Each type entry collects its features and the
// union of their attributes. The entries are allocated from the pool, so they must not be used
// after the pool is deleted.
void UI_MFM_filter_build_ring_types(CMEM_pool_s* pool, std::vector<UI_MFM_filter_type_t*>& types) {
  auto entry = [&](const std::string& name) -> UI_MFM_filter_type_t* {
    auto* made = host::pool_new<UI_MFM_filter_type_t>(pool, __FILE__, __LINE__);
    if (!made) return nullptr;
    made->name = name;
    types.push_back(made);
    return made;
  };
  for (const char* name : {UI_MFM_kOperationStatus, UI_MFM_kOverridden, UI_MFM_kDirection, UI_MFM_kGeometry,
                           UI_MFM_kNumberOfAxes})
    if (!entry(name)) return;
  const tag_t part = PART_ask_work_part();
  // Without a CAM session the list ends with the common attributes.
  if (!UI_CAM_ask_session()) return;
  // The search below starts behind the common entries, so a feature type that shares a name with
  // one of them still gets its own entry.
  const std::size_t first_type = types.size();
  for (NCFEAT* feature : MFM_ask_features_of_part(part)) {
    const std::string& type = feature->GetTypeName();
    auto it = std::find_if(types.begin() + static_cast<std::ptrdiff_t>(first_type), types.end(),
                           [&](const UI_MFM_filter_type_t* t) { return t->name == type; });
    UI_MFM_filter_type_t* target = it != types.end() ? *it : entry(type);
    if (!target) return;
    target->features.push_back(feature);
    for (int i = 0; i < feature->GetAttributeCount(); ++i)
      if (const ZQS::Cam::IAttribute* attribute = feature->GetAttribute(i))
        target->attributes.insert({attribute->GetName(), attribute->GetType()});
  }
}

// ---------------------------------------------------------------------------
// Filters kept in the part.

namespace {

SETUP* filter_setup() { return SETUP_ask_current_setup(); }

// Copies the fields into a new setup object; UI_MFM_criterion_from_host is the way back, so a
// field added to one must be added to the other. The selected flag is not carried over. Null means
// the object could not be made, and callers leave that criterion out.
ZQS::MFM_filter_criterion* host_criterion(SETUP* setup, const UI_MFM_filter_criterion_t& c) {
  ZQS::MFM_filter_criterion* made = ZQS::MFM_filter_criterionFactory::object(setup);
  if (!made) return nullptr;
  made->SetName(c.name);
  made->SetValueKind(c.value_kind);
  made->SetOperator(c.operator_index);
  made->SetRealValue(c.real_value);
  made->SetIntegerValue(c.integer_value);
  made->SetLogicalValue(c.logical_value);
  made->SetStringValue(c.string_value);
  made->SetObjectTag(c.object_tag);
  made->SetDisplayText(c.display_text);
  made->SetDirection(c.direction);
  return made;
}

// Builds the stored form of a filter from the inside out: the criteria of a setting, then the
// setting, then the filter that takes the collected settings.
ZQS::MFM_filter_setting* host_filter(SETUP* setup, const UI_MFM_registry_filter_t& filter) {
  ZQS::MFM_filter_setting* made = ZQS::MFM_filter_settingFactory::object(setup);
  if (!made) return nullptr;
  made->SetName(filter.name);
  std::vector<ZQS::MFM_type_filter_setting*> types;
  for (const UI_MFM_filter_setting_t& setting : filter.filter_settings) {
    ZQS::MFM_type_filter_setting* type = ZQS::MFM_type_filter_settingFactory::object(setup);
    if (!type) continue;
    type->SetName(setting.name);
    type->SetYes(setting.enabled);
    std::vector<ZQS::MFM_filter_criterion*> criteria;
    for (const UI_MFM_filter_criterion_t& c : setting.criteria)
      if (ZQS::MFM_filter_criterion* host = host_criterion(setup, c)) criteria.push_back(host);
    type->SetCriteria(static_cast<int>(criteria.size()), criteria.data());
    types.push_back(type);
  }
  made->SetTypeSettings(static_cast<int>(types.size()), types.data());
  return made;
}

const UI_MFM_filter_setting_t* geometry_setting(const UI_MFM_registry_filter_t& filter) {
  // Geometry is the fourth common attribute, counted from 0. The name is checked as well, so a
  // list with another layout gives null instead of a wrong setting.
  constexpr std::size_t kGeometryPosition = 3;
  if (filter.filter_settings.size() <= kGeometryPosition) return nullptr;
  const UI_MFM_filter_setting_t& setting = filter.filter_settings[kGeometryPosition];
  return setting.name == UI_MFM_kGeometry ? &setting : nullptr;
}

// The name of the registry filter whose criteria a holder keeps ("" when
// the holder is not one: no single type setting with criteria).
std::string holder_filter_name(const ZQS::MFM_filter_setting* holder) {
  const auto& types = holder->AskTypeSettings();
  if (types.size() != 1 || types.front()->AskCriteria().empty()) return {};
  // UI_MFM_save_geometry_criteria writes the filter's name into the string value of each
  // criterion, so reading the first one is enough.
  return types.front()->AskCriteria().front()->AskStringValue();
}

}  // namespace

UI_MFM_filter_criterion_t UI_MFM_criterion_from_host(const ZQS::MFM_filter_criterion* criterion) {
  UI_MFM_filter_criterion_t c;
  // A null criterion gives a record with the default values.
  if (!criterion) return c;
  c.name = criterion->AskName();
  c.value_kind = criterion->AskValueKind();
  c.operator_index = criterion->AskOperator();
  c.real_value = criterion->AskRealValue();
  c.integer_value = criterion->AskIntegerValue();
  c.logical_value = criterion->AskLogicalValue();
  c.string_value = criterion->AskStringValue();
  c.object_tag = criterion->AskObjectTag();
  c.display_text = criterion->AskDisplayText();
  criterion->AskDirection(c.direction);
  return c;
}

UI_MFM_registry_filter_t* UI_MFM_part_filter_from_setting(CMEM_pool_s* pool, const ZQS::MFM_filter_setting* setting) {
  if (!setting) return nullptr;
  // The record lies in the caller's pool, and the caller frees it there, as
  // UI_MFM_load_part_filters does.
  auto* filter = host::pool_new<UI_MFM_registry_filter_t>(pool, __FILE__, __LINE__);
  if (!filter) return nullptr;
  filter->name = setting->AskName();
  filter->saved_type = UI_MFM_FILTER_SAVED_PART;
  for (const ZQS::MFM_type_filter_setting* type : setting->AskTypeSettings()) {
    UI_MFM_filter_setting_t s;
    s.name = type->AskName();
    s.enabled = type->AskYes();
    for (const ZQS::MFM_filter_criterion* c : type->AskCriteria()) {
      // A null entry ends the criteria of this setting; those read before it are kept.
      if (!c) break;
      s.criteria.push_back(UI_MFM_criterion_from_host(c));
    }
    filter->filter_settings.push_back(std::move(s));
  }
  return filter;
}

void UI_MFM_clear_filters(UI_MFM_data_t* data, int saved_type) {
  if (!data) return;
  if (saved_type == UI_MFM_FILTER_SAVED_REGISTRY) data->registry_filters.clear();
  else if (saved_type == UI_MFM_FILTER_SAVED_PART) data->part_filters.clear();
}

int UI_MFM_save_part_filters(UI_MFM_data_t* data) {
  ZQS::MFM_config* config = MFM_ask_mfn_configuration();
  if (!data || !config) return 1;
  SETUP* setup = filter_setup();
  // The stored list is emptied first, so saving twice replaces the filters instead of doubling
  // them.
  config->SetPartFilters(0, nullptr);
  for (const UI_MFM_registry_filter_t& filter : data->part_filters)
    config->AddPartFilter(host_filter(setup, filter));
  return 0;
}

// Answers 1 without a data record or configuration, otherwise 0, even when there is no navigator
// or pool and nothing could be loaded.
int UI_MFM_load_part_filters(UI_MFM_data_t* data, ZQS::CamUI::MfNavApp* navigator) {
  ZQS::MFM_config* config = MFM_ask_mfn_configuration();
  if (!data || !config) return 1;
  // Emptied before loading, so a repeated load does not add the same filters again.
  UI_MFM_clear_filters(data, UI_MFM_FILTER_SAVED_PART);
  if (!navigator) navigator = UI_CAM_ask_MFN();
  if (!navigator || !data->pool) return 0;
  // Walks over a copy of the list, so the loop stays valid if adding a filter changes the
  // configuration's own list.
  for (const ZQS::MFM_filter_setting* setting : std::vector(config->AskPartFilters())) {
    UI_MFM_registry_filter_t* record = UI_MFM_part_filter_from_setting(data->pool, setting);
    if (!record) continue;
    navigator->AddFilter(ZQS::CamUI::MfNavPartFilterFactory::Create(record));
    // The record goes back to the pool right after the hand-over, so the navigator's side must not
    // keep a pointer to it.
    CMEM_private_free_in_pool(data->pool, record);
  }
  return 0;
}

// Keeps the geometry criteria of registry filters in the part, one holder per filter. The first
// holder is a reserved slot that names no filter; the loops therefore start at 1. Stale holders
// are dropped first, then each filter's holder is updated or a new one added. With holders
// reserved, A and C, and filters A and B of which only A has geometry criteria, the result is
// reserved and A.
void UI_MFM_save_geometry_criteria(UI_MFM_data_t* data, const std::vector<UI_MFM_registry_filter_t>& filters) {
  (void)data;
  ZQS::MFM_config* config = MFM_ask_mfn_configuration();
  SETUP* setup = filter_setup();
  if (!setup || !config) return;
  // Without filters there is nothing to store, but holders left by earlier
  // filters still go below.
  if (filters.empty() && config->AskGeometryHolders().empty()) return;
  if (config->AskGeometryHolders().empty()) {
    ZQS::MFM_filter_setting* reserved = ZQS::MFM_filter_settingFactory::object(setup);
    config->SetGeometryHolders(1, &reserved);
  }
  // Holders of filters that are gone or have no geometry criteria any more
  // would hand their criteria to a later filter of that name: they go.
  std::vector<ZQS::MFM_filter_setting*> kept{config->AskGeometryHolders().front()};
  for (std::size_t i = 1; i < config->AskGeometryHolders().size(); ++i) {
    ZQS::MFM_filter_setting* holder = config->AskGeometryHolders()[i];
    const std::string name = holder_filter_name(holder);
    const bool wanted = std::any_of(filters.begin(), filters.end(), [&](const UI_MFM_registry_filter_t& f) {
      const UI_MFM_filter_setting_t* geometry = geometry_setting(f);
      // A holder stays when a filter of its name still has geometry criteria. A holder without a
      // readable name is not kept unless a filter has an empty name.
      return f.name == name && geometry && !geometry->criteria.empty();
    });
    if (wanted) kept.push_back(holder);
  }
  config->SetGeometryHolders(static_cast<int>(kept.size()), kept.data());

  for (const UI_MFM_registry_filter_t& filter : filters) {
    const UI_MFM_filter_setting_t* geometry = geometry_setting(filter);
    if (!geometry || geometry->criteria.empty()) continue;
    std::vector<ZQS::MFM_filter_criterion*> criteria;
    // Taken by value, since the operator and the text are overwritten for storage and the caller's
    // filter must keep its own.
    for (UI_MFM_filter_criterion_t c : geometry->criteria) {
      c.operator_index = UI_MFM_OPERATOR_EQUAL;
      // The filter's name is the key by which holder_filter_name finds this holder at the next
      // save.
      c.string_value = filter.name;
      if (ZQS::MFM_filter_criterion* host = host_criterion(setup, c)) criteria.push_back(host);
    }
    bool matched = false;
    for (std::size_t i = 1; i < config->AskGeometryHolders().size(); ++i) {
      ZQS::MFM_filter_setting* holder = config->AskGeometryHolders()[i];
      if (holder_filter_name(holder) != filter.name) continue;
      // Replaces the criteria as a whole, so ones removed from the filter disappear from the part
      // too.
      holder->AskTypeSettings().front()->SetCriteria(static_cast<int>(criteria.size()), criteria.data());
      matched = true;
    }
    if (matched) continue;
    ZQS::MFM_filter_setting* holder = ZQS::MFM_filter_settingFactory::object(setup);
    ZQS::MFM_type_filter_setting* type = ZQS::MFM_type_filter_settingFactory::object(setup);
    type->SetName(UI_MFM_kGeometry);
    type->SetYes(true);
    type->SetCriteria(static_cast<int>(criteria.size()), criteria.data());
    // Exactly one type setting is stored, because holder_filter_name does not recognise a holder
    // with more or fewer.
    holder->SetTypeSettings(1, &type);
    config->AddGeometryHolder(holder);
  }
}
