/*
 * Keeps the machining features of the session by tag, together with their selection, display
 * colours and the facts known about feature geometry, all in one slot of the host context.
 * Creating a feature makes an object first and files its type and name under that object's tag.
 * Deleting one, or undoing the deletion, only marks the set as changed; a part update step then
 * tells the observers once. Setting machining data walks the groups below a feature geometry and
 * sorts its operations into done and failed.
 */
#include "host/cam/features.hpp"

#include <algorithm>
#include <utility>

#include "host/callback.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"

namespace {

struct Feature {
  std::string type;
  std::string name;
};

struct FeatureState {
  std::map<unsigned int, Feature> features;
  // Kept in the order the caller gave, which is also the order the queries return.
  std::vector<unsigned int> selected;
  std::map<unsigned int, host::cam::FeatureGeometryFacts> geometry;
  std::vector<unsigned int> mach_data_calls;
  // Operations are appended on each successful run, so a tag can occur twice; the reader only asks
  // whether it is present.
  std::vector<unsigned int> mach_data_set;
  std::map<unsigned int, int> display_colors;
  bool set_changed = false;  // features deleted or brought back since the last update
  // The update step is added once per state; without this flag each deletion would add another
  // one.
  bool step_added = false;
};

FeatureState& features_state() { return host::context().slot<FeatureState>(); }

// The part update's step: when the set of features changed, the library's
// observers hear that it observes less.
void announce_feature_set_change() {
  // The flag is cleared before the callbacks run, so a feature deleted by a callback sets it again
  // and is announced by the next update. Several deletions between two updates give one
  // announcement.
  if (!std::exchange(features_state().set_changed, false)) return;
  CALLBACK_call_list(CALLBACK_ask_reason_number(CALLBACK_FEATURE_OBSERVES_LESS), nullptr);
}

void feature_set_changed() {
  FeatureState& s = features_state();
  s.set_changed = true;
  if (!s.step_added) {
    host::geom::add_update_step(&announce_feature_set_change);
    s.step_added = true;
  }
}

// Null stands both for an object of another class and for feature geometry without facts; the
// FBM_geom queries turn it into an empty or false answer.
const host::cam::FeatureGeometryFacts* facts_of(const ZQS::PARAM* geometry) {
  if (!CAM_is_of_class(geometry, CAM_CLASS_FBM_GEOM)) return nullptr;
  return host::cam::feature_geometry_facts(geometry->GetTag());
}

}  // namespace

std::vector<ZQS::NCFEAT*> MFM_ask_features_of_part(std::uint32_t part) {
  (void)part;  // the features of the work part: every feature the session made, oldest first
  std::vector<ZQS::NCFEAT*> features;
  for (const auto& [tag, feature] : features_state().features)
    if (ZQS::NCFEAT* f = MFM_ask_feature(tag)) features.push_back(f);
  return features;
}

bool MFM_delete_feature(unsigned int feature) {
  auto it = features_state().features.find(feature);
  if (it == features_state().features.end()) return false;
  // The entry is copied before the erase, which invalidates the iterator; the undo action needs
  // the copy to put the type and name back.
  Feature kept = it->second;
  features_state().features.erase(it);
  feature_set_changed();
  // The action captures the tag and the copy by value because it runs after this function has
  // returned. It restores the entry under the same tag and marks the set changed, so observers
  // hear of the undo as well.
  UNDO_log_action(MFM_ask_feature(feature), [feature, kept] {
    features_state().features[feature] = kept;
    feature_set_changed();
  });
  return true;
}

ZQS::NCFEAT_in_process* MFM_create_in_process_feature(const std::string& type, const std::string& name,
                                                      ZQS::NCFEAT* source) {
  auto* feature = static_cast<ZQS::NCFEAT_in_process*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NCFEAT_IN_PROCESS, ZQS::OM::kObjectMemory));
  feature->SetType(type, name);
  feature->SetSourceFeature(source);
  // In-process features share the map with ordinary ones, so they can be selected, coloured and
  // deleted by the same calls.
  features_state().features[feature->GetTag()] = Feature{type, name};
  return feature;
}

unsigned int MFM_create_feature(const std::string& type, const std::string& name) {
  // A feature is an object of the object model: its tag is the object's.
  auto* feature =
      static_cast<ZQS::NCFEAT*>(ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NCFEAT, ZQS::OM::kObjectMemory));
  feature->SetType(type, name);
  const unsigned int tag = feature->GetTag();
  features_state().features[tag] = Feature{type, name};
  return tag;
}

// An unknown tag gives an empty type rather than an error.
std::string MFM_ask_feature_type(unsigned int feature) {
  auto it = features_state().features.find(feature);
  return it == features_state().features.end() ? std::string() : it->second.type;
}

void MFM_select_features(const std::vector<unsigned int>& features) {
  for (unsigned int tag : features)
    if (!features_state().features.contains(tag))
      ERROR_raise(MFM_kNotAFeature, __FILE__, __LINE__, "the tag " + std::to_string(tag) + " names no machining feature");
  // The new list replaces the old selection instead of adding to it, and an empty list clears it.
  // The tags are tested before this point, not while storing.
  features_state().selected = features;
}

bool MFM_has_selected_fea_list() { return !features_state().selected.empty(); }

// Either output may be null when the caller doesn't want it. The array is a fresh copy for each
// call, so a later selection doesn't alter it; with nothing selected the count is 0 and the
// pointer is null.
void MFM_ask_selected_fea_list(int* count, unsigned int** features) {
  const auto& selected = features_state().selected;
  if (count) *count = static_cast<int>(selected.size());
  if (!features) return;
  *features = nullptr;
  if (selected.empty()) return;
  auto* out = static_cast<unsigned int*>(
      CMEM_private_alloc_persistent(selected.size() * sizeof(unsigned int), __FILE__, __LINE__));
  std::copy(selected.begin(), selected.end(), out);
  *features = out;
}

std::vector<std::string> MFM_ask_types_of_selected_fea_list() {
  std::vector<std::string> types;
  for (unsigned int tag : features_state().selected) {
    const std::string& type = features_state().features[tag].type;
    // Each type is listed once, at its first appearance: selected types A, B, A give A, B.
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  return types;
}

std::string FBM_geom_ask_type(const ZQS::PARAM* geometry) {
  const auto* facts = facts_of(geometry);
  return facts ? facts->type : std::string();
}

std::vector<std::string> FBM_geom_ask_multiple_types(const ZQS::PARAM* geometry) {
  const auto* facts = facts_of(geometry);
  return facts ? facts->more_types : std::vector<std::string>();
}

bool FBM_geom_is_generic(const ZQS::PARAM* geometry) {
  const auto* facts = facts_of(geometry);
  return facts && facts->generic;
}

bool FBM_geom_needs_features(const ZQS::PARAM* geometry) {
  const auto* facts = facts_of(geometry);
  return facts && facts->needs_features;
}

std::vector<unsigned int> FBM_geom_ask_features(const ZQS::PARAM* geometry) {
  const auto* facts = facts_of(geometry);
  return facts ? facts->features : std::vector<unsigned int>();
}

namespace host::cam {

void set_feature_geometry_facts(unsigned int tag, FeatureGeometryFacts facts) {
  features_state().geometry[tag] = std::move(facts);
}

// The pointer leads into the map, whose entries stay in place when others are added; setting facts
// again for the same tag changes what it points to.
const FeatureGeometryFacts* feature_geometry_facts(unsigned int tag) {
  auto it = features_state().geometry.find(tag);
  return it == features_state().geometry.end() ? nullptr : &it->second;
}

}  // namespace host::cam

void MFM_set_mach_data(unsigned int object, std::map<unsigned int, int>* failed) {
  PARAM* geometry = CSO_ask_object_of_tag(object);
  SETUP* setup = CAM_ask_setup_of_object(geometry);
  if (!setup || !CAM_is_of_class(geometry, CAM_CLASS_FBM_GEOM))
    ERROR_raise(MFM_kNotFeatureGeometry, __FILE__, __LINE__,
                "the tag " + std::to_string(object) + " names no feature geometry of a setup");
  // The call is recorded before the walk, so it counts even if none of the operations gets its
  // data.
  features_state().mach_data_calls.push_back(object);
  // Depth first in member order, a group before its members.
  std::vector<PARAM*> stack{geometry};
  while (!stack.empty()) {
    PARAM* next = stack.back();
    stack.pop_back();
    const std::vector<PARAM*>& members = setup->members(next);
    // Members are pushed in reverse because the stack hands out its last entry first. For members
    // A and B the push order is B, A, so A and everything below it come before B.
    stack.insert(stack.end(), members.rbegin(), members.rend());
    // Groups are skipped only after their members were pushed; testing earlier would lose the
    // operations inside them.
    if (!OPR_is_operation(next)) continue;
    // An operation counts as failed when it still remembers a reason from its last attempt;
    // nothing is computed here. It is reported only if the caller passed a map, and it isn't added
    // to the done list.
    if (!OPR_ask_mach_data_error(next).empty()) {
      if (failed) (*failed)[next->GetTag()] = MFM_kMachDataNotSet;
      continue;
    }
    features_state().mach_data_set.push_back(next->GetTag());
  }
}

const std::vector<unsigned int>& MFM_set_mach_data_calls() { return features_state().mach_data_calls; }

void OPR_dump_set_mach_data_error(const std::map<unsigned int, int>& failed) {
  base_ListWin_OutputLine("Operations whose machining data was not set:");
  for (const auto& [tag, code] : failed) {
    // An operation deleted since the map was filled is named by its tag only.
    const PARAM* operation = CSO_ask_object_of_tag(tag);
    std::string line = operation ? operation->name() : "<" + std::to_string(tag) + ">";
    line += ": error " + std::to_string(code);
    // The map holds only a code, so the reason text is asked from the operation itself and is left
    // off when there is none.
    const std::string reason = operation ? OPR_ask_mach_data_error(operation) : std::string();
    if (!reason.empty()) line += ", " + reason;
    base_ListWin_OutputLine(line.c_str());
  }
}

bool MFM_ask_mach_data_set(const ZQS::PARAM* operation) {
  if (!operation) return false;
  const auto& done = features_state().mach_data_set;
  return std::find(done.begin(), done.end(), operation->GetTag()) != done.end();
}

void MFM_feature_color_display(unsigned int feature, int color) {
  // A tag that names no feature is ignored, so no colour is kept for it.
  if (features_state().features.contains(feature)) features_state().display_colors[feature] = color;
}

void MFM_feature_restore_display(unsigned int feature) { features_state().display_colors.erase(feature); }

// A result of -1 means that no display colour is set for the feature.
int MFM_ask_feature_display_color(unsigned int feature) {
  auto it = features_state().display_colors.find(feature);
  return it == features_state().display_colors.end() ? -1 : it->second;
}
