#include "host/cam/fbm_geom.hpp"

#include <algorithm>
#include <memory>

#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace ZQS {

FBM_geom_data::FBM_geom_data() {
  if (!host::has_context()) return;
  OM_adopt_object(this, OM_ask_class_id("ZQS::OM::TaggedObject"));
  adopted_ = true;
}

// The undo log forgets the mapping changes of data that goes away.
FBM_geom_data::~FBM_geom_data() {
  if (!adopted_) return;
  UNDO_forget_owner(this);
  OM_forget_object(this);
}

void FBM_geom_data::add_feature(unsigned int feature, std::vector<tag_t> members, bool representative) {
  if (feature == 0 || find(feature))
    ERROR_raise(FBM_kBadFeature, __FILE__, __LINE__, "the feature is held already or is no feature");
  for (tag_t member : members)
    if (feature_of_entity_.count(member))
      ERROR_raise(FBM_kBadFeature, __FILE__, __LINE__, "the entity is a member of another feature");
  for (tag_t member : members) feature_of_entity_[member] = feature;
  features_.push_back({feature, std::move(members), representative});
}

const FBM_geom_data::Feature* FBM_geom_data::find(unsigned int feature) const {
  const auto it =
      std::find_if(features_.begin(), features_.end(), [feature](const Feature& f) { return f.tag == feature; });
  return it == features_.end() ? nullptr : &*it;
}

int FBM_geom_data::ask_feature_count(const PARAM*) const { return static_cast<int>(features_.size()); }

std::vector<unsigned int> FBM_geom_data::ask_features(const PARAM*) const {
  std::vector<unsigned int> out;
  for (const Feature& f : features_) out.push_back(f.tag);
  return out;
}

std::vector<unsigned int> FBM_geom_data::ask_representative_features(const PARAM*) const {
  std::vector<unsigned int> out;
  for (const Feature& f : features_)
    if (f.representative) out.push_back(f.tag);
  return out;
}

std::vector<tag_t> FBM_geom_data::ask_members(const PARAM*, unsigned int feature) const {
  const Feature* f = find(feature);
  return f ? f->members : std::vector<tag_t>{};
}

bool FBM_geom_data::contains(unsigned int feature, tag_t entity) const {
  return feature != 0 && ask_feature_of_entity(entity) == feature;
}

unsigned int FBM_geom_data::ask_feature_of_entity(tag_t entity) const {
  const auto it = feature_of_entity_.find(entity);
  return it == feature_of_entity_.end() ? 0 : it->second;
}

tag_t FBM_geom_data::ask_mapped_object(const PARAM*, unsigned int feature, int kind) const {
  const auto it = mappings_.find({feature, kind});
  return it == mappings_.end() ? NULL_TAG : it->second;
}

bool FBM_geom_data::is_mapped(unsigned int feature, int kind) const { return mappings_.count({feature, kind}) != 0; }

// Every change goes through here, so that each is undone as one step.
void FBM_geom_data::set_mapping(const Key& key, bool started, tag_t mapped) {
  if (adopted_) {
    const auto it = mappings_.find(key);
    const bool was = it != mappings_.end();
    const tag_t old = was ? it->second : NULL_TAG;
    UNDO_log_action(this, [this, key, was, old] {
      if (was)
        mappings_[key] = old;
      else
        mappings_.erase(key);
    });
  }
  if (started)
    mappings_[key] = mapped;
  else
    mappings_.erase(key);
}

void FBM_geom_data::start_mapping(PARAM*, unsigned int feature, int kind) {
  if (!find(feature) || is_mapped(feature, kind)) return;
  set_mapping({feature, kind}, true, NULL_TAG);
}

void FBM_geom_data::map_object(PARAM*, unsigned int feature, int kind, tag_t mapped) {
  if (!find(feature)) return;
  set_mapping({feature, kind}, true, mapped);
}

void FBM_geom_data::remove_object(PARAM*, unsigned int feature, int kind, tag_t mapped) {
  if (mapped == NULL_TAG || ask_mapped_object(nullptr, feature, kind) != mapped) return;
  set_mapping({feature, kind}, true, NULL_TAG);
}

void FBM_geom_data::reset_mapping(PARAM*, unsigned int feature, int kind) {
  if (!is_mapped(feature, kind)) return;
  set_mapping({feature, kind}, false, NULL_TAG);
}

tag_t FBM_geom_data::ask_member_mapped_object(tag_t member, int kind) const {
  const Feature* f = find(ask_feature_of_entity(member));
  if (!f) return NULL_TAG;
  if (!f->members.empty() && f->members.front() == member) return ask_mapped_object(nullptr, f->tag, kind);
  const auto it = member_mappings_.find({member, kind});
  return it == member_mappings_.end() ? NULL_TAG : it->second;
}

void FBM_geom_data::set_member_mapping(tag_t member, int kind, tag_t mapped) { member_mappings_[{member, kind}] = mapped; }

}  // namespace ZQS

namespace {
// The data made for the context; they go with it.
struct FbmGeomStore {
  std::vector<std::unique_ptr<ZQS::FBM_geom_data>> data;
  FbmGeomStore() = default;
  FbmGeomStore(const FbmGeomStore&) = delete;
  FbmGeomStore& operator=(const FbmGeomStore&) = delete;
  ~FbmGeomStore() {
    for (auto& d : data) d->leave_host();
  }
};
}  // namespace

ZQS::FBM_geom_data* FBM_ask_geom_data(const ZQS::PARAM* object) {
  if (!object) return nullptr;
  const auto tag = object->ask_tag(FBM_GEOM_DATA_ATT);
  if (tag == 0) return nullptr;
  return dynamic_cast<ZQS::FBM_geom_data*>(OM_ask_object_of_tag(tag));
}

ZQS::FBM_geom_data* FBM_create_geom_data(ZQS::PARAM* object) {
  auto& store = host::context().slot<FbmGeomStore>();
  store.data.push_back(std::make_unique<ZQS::FBM_geom_data>());
  ZQS::FBM_geom_data* data = store.data.back().get();
  if (object) object->set_tag(FBM_GEOM_DATA_ATT, data->GetTag());
  return data;
}
